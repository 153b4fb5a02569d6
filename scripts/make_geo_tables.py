#!/usr/bin/python3
"""Writes geo/Vexa_geotables.cpp: the ellipsoid, datum and country tables of
Vexa_geobasics. The build never runs this script; its output is committed.

Sources (Debian packages, only needed to run this script):
  proj-data            /usr/share/proj/proj.db, the EPSG dataset: datum shifts
  iso-codes            /usr/share/iso-codes/json/iso_3166-*.json: ISO 3166 codes
  libgweather-4-common /usr/share/libgweather-4/Locations.xml: FIPS 10-4 codes,
                       capitals and city positions
  tzdata               /usr/share/zoneinfo/zone.tab: positions of capitals the
                       locations list lacks

    apt-get install proj-data iso-codes libgweather-4-common tzdata
    /usr/bin/python3 scripts/make_geo_tables.py            # writes the .cpp
    /usr/bin/python3 scripts/make_geo_tables.py --report   # also lists the datum choices

Datum rows: each row names the EPSG transformation to WGS 84 whose source datum
and area of use match the row's name and region. Its ellipsoid is mapped to a
TGeoEllipsoid by the axes (both within 5 mm), and its parameters are turned
into the position-vector convention (arc seconds, parts per million):
rotations of coordinate-frame transformations change sign. Six rows keep the
values they were published with. Rows whose datum or region EPSG lacks take the
transformation named in SUBSTITUTES; docs/GEO.md lists them.
"""
import json
import math
import os
import re
import sqlite3
import sys
import unicodedata
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROJ_DB = '/usr/share/proj/proj.db'
ISO_DIR = '/usr/share/iso-codes/json'
LOCATIONS = '/usr/share/libgweather-4/Locations.xml'

# (enumeration member, display name, a, b), in enumeration order.
ELLIPSOIDS = [
    ('gelWGS84', 'WGS 1984', 6378137.0, 6356752.314245),
    ('gelWGS72', 'WGS 1972', 6378135.0, 6356750.519915),
    ('gelWGS66', 'WGS 1966', 6378145.0, 6356759.769356),
    ('gelWGS60', 'WGS 1960', 6378165.0, 6356783.286959),
    ('gelClrk80RGS', 'Clarke 1880 RGS', 6378249.145, 6356514.86955),
    ('gelClrk66', 'Clarke 1866', 6378206.4, 6356583.8),
    ('gelBess41', 'Bessel 1841', 6377397.155, 6356078.96284),
    ('gelBess41Jap', 'Bessel 1841 (Japan)', 6377397.155, 6356078.963),
    ('gelBess41Nam', 'Bessel 1841 (Namibia)', 6377483.865, 6356165.382966),
    ('gelNewInt67', 'New International 1967', 6378157.5, 6356772.2),
    ('gelInt24', 'International 1924', 6378388.0, 6356911.94613),
    ('gelEver69', 'Everest 1969 (Malaysia)', 6377295.664, 6356094.667915),
    ('gelEver56', 'Everest 1956 (India)', 6377301.243, 6356100.228368),
    ('gelEver48', 'Everest 1948', 6377304.063, 6356103.039),
    ('gelEver30Ind', 'Everest 1830 (India 1937 adj.)', 6377276.3452, 6356075.4133),
    ('gelEverPak', 'Everest (Pakistan)', 6377309.613, 6356108.570542),
    ('gelEverest', 'Everest (1967 Definition)', 6377298.556, 6356097.550301),
    ('gelGRS80', 'GRS 1980', 6378137.0, 6356752.31414),
    ('gelAiry30', 'Airy 1830', 6377563.396, 6356256.91),
    ('gelModifAiry', 'Modified Airy', 6377340.189, 6356034.448),
    ('gelFish68', 'Fisher 1968', 6378150.0, 6356768.337303),
    ('gelFish60', 'Fisher 1960', 6378166.0, 6356784.283666),
    ('gelModifFish60', 'Modified Fisher 1960', 6378155.0, 6356773.3205),
    ('gelAuNat65', 'Australian Nat 1965', 6378160.0, 6356774.719),
    ('gelKrass40', 'Krassovsky 1940', 6378245.0, 6356863.0188),
    ('gelHough60', 'Hough 1960', 6378270.0, 6356794.343479),
    ('gelSphere', 'Normal Sphere', 6370997.0, 6370997.0),
    ('gelIndo74', 'Indonesian 1974', 6378160.0, 6356774.504086),
    ('gelHelm06', 'Helmert 1906', 6378200.0, 6356818.169628),
    ('gelSGS85', 'SGS 1985', 6378136.0, 6356751.301569),
    ('gelSAm69', 'South American 1969', 6378160.0, 6356774.719),
    ('gelATS77', 'ATS77', 6378135.0, 6356750.304922),
    ('gelAuthSph', 'Authalic Sphere', 6371000.0, 6371000.0),
    ('gelBesselMod', 'Bessel Modified', 6377492.018, 6356173.508713),
    ('gelCGCS2000', 'CGCS2000', 6378137.0, 6356752.31414),
    ('gelClrk58', 'Clarke 1858', 6378293.6452, 6356617.987671),
    ('gelClrk66Mich', 'Clarke 1866 Michigan', 6378450.0475, 6356826.62144),
    ('gelClrk80', 'Clarke 1880', 6378249.1448, 6356514.966196),
    ('gelClrk80Arc', 'Clarke 1880 (Arc)', 6378249.145, 6356514.966399),
    ('gelClrk80Benoit', 'Clarke 1880 (Benoit)', 6378300.789, 6356566.435),
    ('gelClrk80IGN', 'Clarke 1880 (IGN)', 6378249.2, 6356515.0),
    ('gelClrk80intfoot', 'Clarke 1880 (international foot)', 6378306.3696, 6356571.996),
    ('gelClrk80SGA22', 'Clarke 1880 (SGA 1922)', 6378249.2, 6356514.996942),
    ('gelDan76', 'Danish 1876', 6377019.2567, 6355762.525844),
    ('gelEver30', 'Everest (1830 Definition)', 6377299.3656, 6356098.35901),
    ('gelEver75', 'Everest 1830 (1975 Definition)', 6377299.151, 6356098.14512),
    ('gelGEM10C', 'GEM 10C', 6378137.0, 6356752.314245),
    ('gelGRS67', 'GRS 1967', 6378160.0, 6356774.516091),
    ('gelGRS67Mod', 'GRS 1967 Modified', 6378160.0, 6356774.719195),
    ('gelHughes80', 'Hughes 1980', 6378273.0, 6356889.449),
    ('gelIAG75', 'IAG 1975', 6378140.0, 6356755.288158),
    ('gelInt24AuthSph', 'International 1924 Authalic Sphere', 6371228.0, 6371228.0),
    ('gelOSU86F', 'OSU86F', 6378136.2, 6356751.516927),
    ('gelOSU91A', 'OSU91A', 6378136.3, 6356751.616592),
    ('gelPlessis17', 'Plessis 1817', 6376523.0, 6355862.933256),
    ('gelPopVisSphere', 'Popular Visualisation Sphere', 6378137.0, 6378137.0),
    ('gelPZ90', 'PZ-90', 6378136.0, 6356751.361746),
    ('gelStruve60', 'Struve 1860', 6378298.3, 6356657.14267),
    ('gelWarOffice', 'War Office', 6378300.0, 6356751.689189),
    ('gelHongKong63', 'Hong Kong 1963', 6378235.6, 6356560.13971),
    ('gelNahrwan29', 'Nahrwan 1929', 6378300.782, 6356566.42744),
]
assert len(ELLIPSOIDS) == 61
ELL_INDEX = {e[0]: i for i, e in enumerate(ELLIPSOIDS)}

# (name, region, EPSG code of the transformation to WGS 84), rows 1..271.
DATUM_ROWS = [
    ('ACCRA', 'Ghana', 1569),  # 1
    ('ADINDAN', 'Burkina Faso', 1101),  # 2
    ('ADINDAN', 'Cameroon', 1102),  # 3
    ('ADINDAN', 'Ethiopa', 1103),  # 4
    ('ADINDAN', 'Mali', 1104),  # 5
    ('ADINDAN', 'Mean', 1100),  # 6
    ('ADINDAN', 'Senegal', 1105),  # 7
    ('ADINDAN', 'Sudan', 1106),  # 8
    ('ANTIGUA ISLAND ASTRO 1943', 'Antigua', 1441),  # 9
    ('AIN EL ABD 1970', 'Bahrain', 1110),  # 10
    ('AIN EL ABD 1970', 'Saudi Arabia', 1111),  # 11
    ('AMERICAN SAMOA 1962', 'Samoa Islands', 1577),  # 12
    ('RD, AMERSFOORT', 'Netherlands', 1672),  # 13
    ('ANNA 1 ASTRO 1965', 'Cocos Islands', 15794),  # 14
    ('ARC 1950', 'Southern Africa', 1113),  # 15
    ('ARC 1950', 'Botswana', 1114),  # 16
    ('ARC 1950', 'Burundi', 1115),  # 17
    ('ARC 1950', 'Lesotho', 1116),  # 18
    ('ARC 1950', 'Malawi', 1117),  # 19
    ('ARC 1950', 'Swaziland', 1118),  # 20
    ('ARC 1950', 'Zaire', 1119),  # 21
    ('ARC 1950', 'Zambia', 1120),  # 22
    ('ARC 1950', 'Zimbabwe', 1121),  # 23
    ('ARC 1960', 'Kenya', 1284),  # 24
    ('ARC 1960', 'Tanzania', 1285),  # 25
    ('ASCENSION ISLAND 1958', 'Ascension', 15797),  # 26
    ('MONTSERRAT IS. ASTRO 1958', 'Montserrat', 1444),  # 27
    ('ASTRO STATION 1952', 'Marcus Islands', 15799),  # 28
    ('ASTRO BACON E 1845', 'Iwo Jima', 15796),  # 29
    ('AUSTRALIAN GEODETIC 1966', 'Australia', 1108),  # 30
    ('AUSTRALIAN GEODETIC 1984', 'Australia', 1109),  # 31
    ('DJAKARTA', 'Indonesia', 8452),  # 32
    ('BEKAA BASE SOUTH END', 'Lebanon', 6911),  # 33
    ('BERMUDA 1957', 'Bermuda', 1124),  # 34
    ('BISSAU', 'Guinea Bissau', 1547),  # 35
    ('BOGOTA OBSERVATORY', 'Colombia', 1125),  # 36
    ('BERNE (1898),', 'Switzerland', 1753),  # 37
    ('BUKIT RIMPAH', 'Indonesia', 1126),  # 38
    ('CAPE CANAVERAL', 'Florida & Bahamas', 15804),  # 39
    ('CAMPO INCHAUSPE 1969', 'Argentina', 1127),  # 40
    ('CANTON ASTRO 1966', 'Phoenix Islands', 15803),  # 41
    ('CAPE', 'South Africa', 1128),  # 42
    ('CAMP AREA ASTRO', 'Antarctica', 15802),  # 43
    ('S-JTSK', 'Czech Republic', 1623),  # 44
    ('S-JTSK', 'Slovakia', 4836),  # 45
    ('CARTHAGE', 'Tunisia', 1130),  # 46
    ('CHATHAM ISLAND ASTRO 1971', 'New Zealand', 1080),  # 47
    ('CHUA ASTRO', 'Paraguay', 1131),  # 48
    ('CH1903+', 'Switzerland', 1676),  # 49
    ('CORREGO ALEGRE', 'Brazil', 1132),  # 50
    ('OBSERVATOROI', 'Mozambique South', 6900),  # 51
    ('CYPRUS 1935', 'Cyprus', 1136),  # 52
    ('ESTONIA 1937', 'Estonia', 1334),  # 53
    ('DABOLA', 'Guinea', 1518),  # 54
    ('DECEPTION ISLAND', 'Antarctica', 15812),  # 55
    ('GUX 1 ASTRO', 'Guadalcanal Island', 15807),  # 56
    ('EASTER ISLAND 1967', 'Easter Island', 15806),  # 57
    ('WAKE-ENIWETOK 1960', 'Marshall Islands', 15822),  # 58
    ('EUROPEAN DATUM 1950', 'Europe', 1133),  # 59
    ('EUROPEAN DATUM 1950', 'Western Europe', 1134),  # 60
    ('EUROPEAN DATUM 1950', 'Norway & Finland', 1139),  # 61
    ('EUROPEAN DATUM 1950', 'Denmark', 1627),  # 62
    ('EUROPEAN DATUM 1950', 'Channel Islands', 1138),  # 63
    ('EUROPEAN DATUM 1950', 'Portugal and Spain', 1145),  # 64
    ('EUROPEAN DATUM 1950', 'Portugal', 1985),  # 65
    ('EUROPEAN DATUM 1950', 'Balearic Islands', 1631),  # 66
    ('EUROPEAN DATUM 1950', 'Spain (except NW),', 1633),  # 67
    ('EUROPEAN DATUM 1950', 'Spain NW', 1635),  # 68
    ('EUROPEAN DATUM 1950', 'Gibraltar', 1629),  # 69
    ('EUROPEAN DATUM 1950', 'Italy - Sardinia', 1142),  # 70
    ('EUROPEAN DATUM 1950', 'Italy - Sicily', 1143),  # 71
    ('EUROPEAN DATUM 1950', 'Malta', 1144),  # 72
    ('EUROPEAN DATUM 1950', 'Former Yugoslavia N', 1133),  # 73
    ('EUROPEAN DATUM 1950', 'Greece', 1140),  # 74
    ('EUROPEAN DATUM 1950', 'Cyprus', 1136),  # 75
    ('EUROPEAN DATUM 1950', 'Turkey', 1784),  # 76
    ('EUROPEAN DATUM 1950', 'Algeria', 1133),  # 77
    ('EUROPEAN DATUM 1950', 'Tunisia', 1245),  # 78
    ('EUROPEAN DATUM 1950', 'Egypt', 1137),  # 79
    ('EUROPEAN DATUM 1950', 'Lebanon', 1135),  # 80
    ('EUROPEAN DATUM 1950', 'Iran', 1141),  # 81
    ('EUROPEAN DATUM 1950', 'Middle East', 1135),  # 82
    ('EUROPEAN DATUM 1950', 'Oman', 1133),  # 83
    ('EUROPEAN 1979', 'Europe', 15752),  # 84
    ('EUROPEAN 1979', 'Portugal', 15752),  # 85
    ('ETRF89', 'Europe', 1149),  # 86
    ('FAHUD', 'Oman', 1256),  # 87
    ('OBSERVATORIO MET. 1939', 'Flores', 1887),  # 88
    ('FORT THOMAS 1955', 'St Kitts-Nevis', 1445),  # 89
    ('GAN 1970', 'Rep. of Maldives', 15713),  # 90
    ('GEOCENTRIC DATUM AUSTRALIA', 'Australia', 1150),  # 91
    ('GEODETIC DATUM 1949', 'New Zealand', 1151),  # 92
    ('DOS 1968', 'Gizo Islands', 15805),  # 93
    ('GRACIOSA BASE SW 1948', 'Azores', 1886),  # 94
    ('GGRS87', 'Greece', 1272),  # 95
    ('GUNUNG SEGARA', 'Indonesia', 1897),  # 96
    ('GUAM 1963', 'Guam', 1070),  # 97
    ('HARTEBEESTHOCK 1994', 'South Africa', 1505),  # 98
    ('HELSINKI, KALLIO CHURCH', 'Finland', 1639),  # 99
    ('HERAT NORTH', 'Afghanistan', 1246),  # 100
    ('MGI DATUM/HERMANNSKOGEL', 'Austria', 1618),  # 101
    ('HERMANNSKOGEL', 'Former Yugoslavia', 3962),  # 102
    ('HITO XVIII 1963', 'Chile', 1892),  # 103
    ('HJORSEY 1955', 'Iceland', 1951),  # 104
    ('HONG KONG 1963', 'Hong Kong', 15842),  # 105
    ('HONG KONG 1980', 'Hong Kong', 1825),  # 106
    ('HU-TZU-SHAN', 'Taiwan', 1152),  # 107
    ('HUNGARIAN DATUM 1972', 'Hungary', 1242),  # 108
    ('BELLEVUE (IGN),', 'Efate Island', 15801),  # 109
    ('INDONESIAN 1974', 'Indonesia', 1248),  # 110
    ('IRAQ-KUWAIT BOUNDARY 1992', 'Iraq/ Kuwait', 1993),  # 111
    ('INDIAN', 'Bangladesh', 1155),  # 112
    ('INDIAN', 'India & Nepal', 1156),  # 113
    ('INDIAN', 'Pakistan', 1247),  # 114
    ('INDIAN 1954', 'Thailand', 1153),  # 115
    ('INDIAN 1960', 'Con Son Island', 1543),  # 116
    ('INDIAN 1960', 'Vietnam', 1542),  # 117
    ('1 INDIAN 1975', 'Thailand', 1154),  # 118
    ('IRELAND 1965', 'Ireland', 1641),  # 119
    ('ISTS 061 ASTRO 1968', 'South Georgia', 15813),  # 120
    ('ISTS 073 ASTRO 1969', 'Diego Garcia', 15808),  # 121
    ('JOHNSTON ISLAND 1961', 'Johnston Island', 15809),  # 122
    ('KANDAWALA JACKSON?', 'Sri Lanka', 1157),  # 123
    ('KERTAU 1948', 'Malaysia W & Sing.', 1158),  # 124
    ('KERGUELEN ISLAND 1949', 'Kerguelen Island', 15850),  # 125
    ('KOREAN GEODETIC SYSTEM 1995', 'South Korea', 1558),  # 126
    ('KKJ', 'Finland', 1639),  # 127
    ('KUSAIE ASTRO 1951', 'Caroline Island', 15810),  # 128
    ('LC5 ASTRO 1961', 'Cayman Brac', 15814),  # 129
    ('LEIGON', 'Ghana', 1159),  # 130
    ('LIBERIA 1964', 'Liberia', 1160),  # 131
    ('LISBON (Castelo di Sao Jorge), D7', 'Portugal', 1656),  # 132
    ('LKS94', 'Lithuania', 1283),  # 133
    ('LUXEMBOURG NT', 'Luxembourg', 1643),  # 134
    ('LUZON', 'Philipines - Mindanao', 1162),  # 135
    ('LUZON', 'Philipines', 1161),  # 136
    ('MASSAWA', 'Eritrea', 1165),  # 137
    ('MERCHICH', 'Morroco', 1166),  # 138
    ('MIDWAY ASTRO 1961', 'Midway Islands', 15817),  # 139
    ('MAHE 1971', 'Seychelles - Mahe Is.', 1164),  # 140
    ('MINNA', 'Cameroon', 1167),  # 141
    ('MINNA', 'Nigeria', 1168),  # 142
    ('ROME 1940', 'Italy mainland', 1660),  # 143
    ('ROME 1940', 'Italy - Sardinia', 1169),  # 144
    ('ROME 1940', 'Italy - Sicily', 1664),  # 145
    ("M'PORALOKO", 'Gabon', 1163),  # 146
    ('VITI LEVU 1916', 'Fiji - Viti Levu', 6895),  # 147
    ('NAHRWAN', 'Oman - Masirah Island', 1189),  # 148
    ('NAHRWAN', 'Saudi Arabia', 1190),  # 149
    ('NAHRWAN', 'United Arab Emirates', 1191),  # 150
    ('NAPARIMA', 'Trinidad & Tobago', 1192),  # 151
    ('NORTH AMERICAN 1983', 'US - Alaska', 1188),  # 152
    ('NORTH AMERICAN 1983', 'US - Aleutian', 1251),  # 153
    ('NORTH AMERICAN 1983', 'Canada', 1188),  # 154
    ('NORTH AMERICAN 1983', 'US - CONUS', 1188),  # 155
    ('NORTH AMERICAN 1983', 'US - Hawaii', 1252),  # 156
    ('NORTH AMERICAN 1983', 'Mexico', 1188),  # 157
    ('NORTH AMERICAN 1927', 'US - Alaska', 1176),  # 158
    ('NORTH AMERICAN 1927', 'Canada', 1172),  # 159
    ('NORTH AMERICAN 1927', 'Canada-Alberta/British Columbia', 1179),  # 160
    ('NORTH AMERICAN 1927', 'US - Aleutian East', 1249),  # 161
    ('NORTH AMERICAN 1927', 'US - Aleutian West', 1250),  # 162
    ('NORTH AMERICAN 1927', 'Bahamas', 1177),  # 163
    ('NORTH AMERICAN 1927', 'Canal Zone', 1184),  # 164
    ('NORTH AMERICAN 1927', 'Caribbean', 1170),  # 165
    ('NORTH AMERICAN 1927', 'Central America', 1171),  # 166
    ('NORTH AMERICAN 1927', 'US - CONUS', 1173),  # 167
    ('NORTH AMERICAN 1927', 'Cuba', 1185),  # 168
    ('NORTH AMERICAN 1927', 'CanadaEast', 1181),  # 169
    ('NORTH AMERICAN 1927', 'US - Eastern', 1174),  # 170
    ('NORTH AMERICAN 1927', 'Greenland', 1186),  # 171
    ('NORTH AMERICAN 1927', 'Canada - Manitoba/Ontario', 1180),  # 172
    ('NORTH AMERICAN 1927', 'Mexico', 1187),  # 173
    ('NORTH AMERICAN 1927', 'Canada - NW Territory', 1182),  # 174
    ('NORTH AMERICAN 1927', 'San Salvador', 1178),  # 175
    ('NORTH AMERICAN 1927', 'US - Western', 1175),  # 176
    ('NORTH AMERICAN 1927', 'Canada - Yukon', 1183),  # 177
    ('NTF', 'France', 1193),  # 178
    ('NGO 1948', 'Norway', 1654),  # 179
    ('NORTH SAHARA 1959', 'Algeria', 1253),  # 180
    ('BELGIUM DATUM 1972', 'Belgium', 1609),  # 181
    ('OLD EGYPTIAN 1907', 'Egypt', 1148),  # 182
    ('ORDNANCE GB 1936', 'GB - Great Britain', 1195),  # 183
    ("OLD HAWAI'IAN", 'US - Hawaii Mean', 15824),  # 184
    ("OLD HAWAI'IAN", 'US - Hawaii', 15825),  # 185
    ("OLD HAWAI'IAN", 'US - Kauai', 15826),  # 186
    ("OLD HAWAI'IAN", 'US - Maui', 15827),  # 187
    ("OLD HAWAI'IAN", 'US - Oahu', 15828),  # 188
    ("OLD HAWAI'IAN", 'US - Hawaii', 15824),  # 189
    ("OLD HAWAI'IAN", 'US - Hawaii', 15825),  # 190
    ("OLD HAWAI'IAN", 'US - Kauai', 15826),  # 191
    ("OLD HAWAI'IAN", 'US - Maui', 15827),  # 192
    ("OLD HAWAI'IAN", 'US - Oahu', 15828),  # 193
    ('PALESTINE 1928', 'Israel', 1074),  # 194
    ('AYABELLA LIGHTHOUSE', 'Djibouti', 6907),  # 195
    ('PITCAIRN ASTRO 1967', 'Pitcairn Island', 15819),  # 196
    ('PICO DE LAS NIEVES.', 'Spain - Canary Islands', 9743),  # 197
    ('PORTO SANTO 1936.', 'Portugal - Maderia', 1888),  # 198
    ('PROV. S AMERICAN 1956', 'Bolivia', 1202),  # 199
    ('PROV. S AMERICAN 1956', 'Colombia', 1205),  # 200
    ('PROV. S AMERICAN 1956', 'Ecuador', 1206),  # 201
    ('PROV. S AMERICAN 1956', 'Guyana', 1207),  # 202
    ('PROV. S AMERICAN 1956', 'Chile North', 1203),  # 203
    ('PROV. S AMERICAN 1956', 'Peru', 1208),  # 204
    ('PROV. S AMERICAN 1956', 'South America', 1201),  # 205
    ('PROV. S AMERICAN 1956', 'Chile South', 1204),  # 206
    ('PROV. S AMERICAN 1956', 'Venezuela', 1209),  # 207
    ('POINT 58', 'Burkina Faso & Niger', 1880),  # 208
    ('POINT NOIRE 1948', 'Congo', 1200),  # 209
    ('PULKOVO 1942', 'Russia', 1254),  # 210
    ('PULKOVO 1942', 'Germany', 1675),  # 211
    ('PULKOVO 1942', 'Estonia', 1334),  # 212
    ('PUERTO RICO & Virgin Is.', 'Puerto Rico & Virgin Islands', 1893),  # 213
    ('QATAR NATIONAL 1974', 'Qatar', 1561),  # 214
    ('QATAR NATIONAL 1995', 'Qatar', 1840),  # 215
    ('QORNOQ', 'Greenland South', 1211),  # 216
    ('DHDN (RAUENBERG),', 'Germany', 1673),  # 217
    ('REUNION', 'Mascarene Is', 15751),  # 218
    ('RT90', 'Sweden', 1680),  # 219
    ('SANTO(DOS), 1965', 'Vanuatu - Espirito Santo', 15820),  # 220
    ('SOUTH AMERICAN 1969', 'Argentina', 1865),  # 221
    ('SOUTH AMERICAN 1969', 'Galapagos', 1871),  # 222
    ('SOUTH AMERICAN 1969', 'Bolivia', 1866),  # 223
    ('SOUTH AMERICAN 1969', 'Brazil', 1877),  # 224
    ('SOUTH AMERICAN 1969', 'Chile', 1868),  # 225
    ('SOUTH AMERICAN 1969', 'Colombia', 1869),  # 226
    ('SOUTH AMERICAN 1969', 'Ecuador', 1870),  # 227
    ('SOUTH AMERICAN 1969', 'Guyana', 1872),  # 228
    ('SOUTH AMERICAN 1969', 'Paraguay', 1873),  # 229
    ('SOUTH AMERICAN 1969', 'Peru', 1874),  # 230
    ('SOUTH AMERICAN 1969', 'South America', 1864),  # 231
    ('SOUTH AMERICAN 1969', 'Trinidad', 1875),  # 232
    ('SOUTH AMERICAN 1969', 'Venezuela', 1876),  # 233
    ('SAO BRAZ', 'Santa Maria Islands', 1885),  # 234
    ('SAPPER HILL 1943 (2000 adj),', 'Falkland Islands', 1225),  # 235
    ('SCHWARZECK', 'Namibia', 1226),  # 236
    ('SOUTH EAST ISLAND', 'Seychelles', 6914),  # 237
    ('SOVIET GEODETIC SYSTEM 85', 'Russia', 1244),  # 238
    ('PZ90 (GLONASS),', 'Russia', 1244),  # 239
    ('SELVAGEM GRANDE 1938', 'Salvage Island', 1965),  # 240
    ('DOS 71/4', 'St Helena', 7894),  # 241
    ('SIERRA LEONE DATUM 1960', 'Sierra Leone', 1614),  # 242
    ('SIRGAS', 'South America', 1581),  # 243
    ('SOUTH ASIA', 'Singapore', 1158),  # 244
    ('S-42 (PULKOVO 1942),', 'Albania', 1292),  # 245
    ('S-42 (PK42),', 'Czechoslavakia', 1289),  # 246
    ('S-42 (PULKOVO 1942),', 'Hungary', 1287),  # 247
    ('S-42 (PULKOVO 1942),', 'Latvia', 1290),  # 248
    ('S-42 (PK 1942),', 'Kazakhstan', 1291),  # 249
    ('SYSTEM 1942/58 (PULKOVO 1942),', 'Poland', 1645),  # 250
    ('S-42 (PULKOVO 1942),', 'Poland', 1288),  # 251
    ('S-42 (PULKOVO 1942),', 'Romania', 1293),  # 252
    ('S-42 (PULKOVO 1942),', 'Romania', 15496),  # 253
    ('S-42 (PULKOVO 1942),', 'Afghanistan', 1254),  # 254
    ('TANANARIVE OBSERVATORY', 'Madagascar', 1227),  # 255
    ('TRISTAN ASTRO 1968', 'Tristan da Cunha', 15816),  # 256
    ('TETE', 'Mozambique', 1683),  # 257
    ('TIMBALAI 1948 (Everest),', 'Malaysia E & Brunei', 1228),  # 258
    ('TIMBALAI 1968,Adj of 1948', 'Malaysia E & Brunei', 1228),  # 259
    ('TIMBALAI 1968, Adj of 1948', 'Malaysia E & Brunei', 1228),  # 260
    ('TIMBALAI 1948 (Bessel),', 'Malaysia E & Brunei', 1228),  # 261
    ('TOKYO', 'Japan', 1231),  # 262
    ('TOKYO', 'South Korea', 1232),  # 263
    ('TOKYO', 'Japan - Okinawa', 1233),  # 264
    ('TERN ISLAND (FRIG), 1961', 'Antarctica', 15795),  # 265
    ('VOIROL 1875', 'Algeria', 1294),  # 266
    ('WAKE ISLAND ASTRO 1952', 'Wake Island', 15823),  # 267
    ('WORLD GEODETIC SYSTEM 1972', 'World', 1238),  # 268
    ('WORLD GEODETIC SYSTEM 1984', 'World', 0),  # 269
    ('YACARE', 'Uruguay', 1234),  # 270
    ('ZANDERIJ', 'Suriname', 1235),  # 271
]
assert len(DATUM_ROWS) == 271
COUNTRY_NAMES = [
    'Afghanistan',
    'Albania',
    'Algeria',
    'American Samoa',
    'Andorra',
    'Angola',
    'Anguilla',
    'Antarctica',
    'Antigua and Barbuda',
    'Argentina',
    'Armenia',
    'Aruba',
    'Australia',
    'Austria',
    'Azerbaijan',
    'Bahamas',
    'Bahrain',
    'Bangladesh',
    'Barbados',
    'Belarus',
    'Belgium',
    'Belize',
    'Benin',
    'Bermuda',
    'Bhutan',
    'Bolivia',
    'Bosnia and Herzegovina',
    'Botswana',
    'Brazil',
    'British Virgin Islands',
    'Brunei',
    'Bulgaria',
    'Burkina Faso',
    'Burma;Myanmar',
    'Burundi',
    'Cambodia',
    'Cameroon',
    'Canada',
    'Cape Verde',
    'Cayman Islands',
    'Central African Republic',
    'Chad',
    'Chile',
    'China',
    'Christmas Island',
    'Cocos Islands',
    'Colombia',
    'Comoros',
    'Congo, Democratic Republic of the',
    'Congo, Republic of the',
    'Cook Islands',
    'Costa Rica',
    "Cote d'Ivoire",
    'Croatia',
    'Cuba',
    'Cyprus',
    'Czech Republic',
    'Denmark',
    'Djibouti',
    'Dominica',
    'Dominican Republic',
    'East Timor;Timor Lestre',
    'Ecuador',
    'Egypt',
    'El Salvador',
    'Equatorial Guinea',
    'Eritrea',
    'Estonia',
    'Ethiopia',
    'Falkland Islands; Malvinas',
    'Faroe Islands',
    'Fiji',
    'Finland',
    'France',
    'French Guiana',
    'French Polynesia',
    'Gabon',
    'Gambia',
    'Georgia',
    'Germany',
    'Ghana',
    'Gibraltar',
    'Greece',
    'Greenland',
    'Grenada',
    'Guadeloupe',
    'Guam',
    'Guatemala',
    'Guernsey',
    'Guinea',
    'Guinea-Bissau',
    'Guyana',
    'Haiti',
    'Honduras',
    'Hungary',
    'Iceland',
    'India',
    'Indonesia',
    'Iran',
    'Iraq',
    'Ireland',
    'Israel',
    'Italy',
    'Jamaica',
    'Japan',
    'Jersey',
    'Jordan',
    'Kazakhstan',
    'Kenya',
    'Kiribati',
    'Korea, North',
    'Korea, South',
    'Kuwait',
    'Kyrgyzstan',
    'Laos',
    'Latvia',
    'Lebanon',
    'Lesotho',
    'Liberia',
    'Libya',
    'Liechtenstein',
    'Lithuania',
    'Luxembourg',
    'Macedonia',
    'Madagascar',
    'Malawi',
    'Malaysia',
    'Maldives',
    'Mali',
    'Malta',
    'Marshall Islands',
    'Martinique',
    'Mauritania',
    'Mauritius',
    'Mayotte',
    'Mexico',
    'Micronesia',
    'Moldova',
    'Monaco',
    'Mongolia',
    'Montenegro',
    'Montserrat',
    'Morocco',
    'Mozambique',
    'Namibia',
    'Nauru',
    'Nepal',
    'Netherlands',
    'Netherlands Antilles',
    'New Caledonia',
    'New Zealand',
    'Nicaragua',
    'Niger',
    'Nigeria',
    'Niue',
    'Norfolk Island',
    'Northern Mariana Islands',
    'Norway',
    'Oman',
    'Pakistan',
    'Palau',
    'Panama',
    'Papua New Guinea',
    'Paraguay',
    'Peru',
    'Philippines',
    'Poland',
    'Portugal',
    'Puerto Rico',
    'Qatar',
    'Reunion',
    'Romania',
    'Russia',
    'Rwanda',
    'Saint Helena',
    'Saint Kitts and Nevis',
    'Saint Lucia',
    'Saint Pierre and Miquelon',
    'Saint Vincent and the Grenadines',
    'Samoa',
    'San Marino',
    'Sao Tome and Principe',
    'Saudi Arabia',
    'Senegal',
    'Serbia and Montenegro',
    'Seychelles',
    'Sierra Leone',
    'Singapore',
    'Slovakia',
    'Slovenia',
    'Solomon Islands',
    'Somalia',
    'South Africa',
    'Spain',
    'Sri Lanka',
    'Sudan',
    'Suriname',
    'Svalbard',
    'Swaziland',
    'Sweden',
    'Switzerland',
    'Syria',
    'Taiwan',
    'Tajikistan',
    'Tanzania',
    'Thailand',
    'Togo',
    'Tonga',
    'Trinidad and Tobago',
    'Tunisia',
    'Turkey',
    'Turkmenistan',
    'Turks and Caicos Islands',
    'Tuvalu',
    'Uganda',
    'Ukraine',
    'United Arab Emirates',
    'United Kingdom',
    'United States',
    'Uruguay',
    'Uzbekistan',
    'Vanuatu',
    'Vatican',
    'Venezuela',
    'Vietnam',
    'Virgin Islands',
    'Wallis and Futuna',
    'Western Sahara',
    'Yemen',
    'Zambia',
    'Zimbabwe',
]
assert len(COUNTRY_NAMES) == 231

# Rows whose EPSG transformation belongs to another datum or region than the
# row names, or is deprecated in EPSG (docs/GEO.md lists them).
SUBSTITUTES = {
    17: 'deprecated in EPSG; the only one for Burundi',
    21: 'deprecated in EPSG; the only one for Zaire',
    52: 'EPSG has no Cyprus 1935; ED50 for Cyprus',
    53: 'EPSG has no Estonia 1937; Pulkovo 1942 for Estonia',
    73: 'no ED50 shift for former Yugoslavia; the ED50 mean for western Europe',
    77: 'no ED50 shift for Algeria; the ED50 mean for western Europe',
    81: 'ED50(1977), the Iranian realisation of ED50',
    83: 'no ED50 shift for Oman; the ED50 mean for western Europe',
    85: 'no ED79 shift for Portugal alone; the one for western Europe',
    99: 'EPSG has no Helsinki datum; KKJ, on the same ellipsoid',
    147: 'EPSG names the datum Viti Levu 1912',
    157: 'no NAD83 shift for Mexico; the one for Canada and the USA',
    189: 'second Old Hawaiian set; EPSG has one set, on Clarke 1866',
    190: 'second Old Hawaiian set; EPSG has one set, on Clarke 1866',
    191: 'second Old Hawaiian set; EPSG has one set, on Clarke 1866',
    192: 'second Old Hawaiian set; EPSG has one set, on Clarke 1866',
    193: 'second Old Hawaiian set; EPSG has one set, on Clarke 1866',
    211: 'Pulkovo 1942(83), the East German realisation',
    216: 'deprecated in EPSG; the only one for southern Greenland on Qornoq',
    238: 'EPSG has no SGS 85 shift; PZ-90 for Russia',
    242: 'EPSG names the datum Sierra Leone 1968',
    244: 'EPSG has no South Asia datum; Kertau 1968 (Malaysia and Singapore)',
    245: 'deprecated in EPSG; the only Pulkovo 1942 one for Albania',
    246: 'deprecated in EPSG; the only Pulkovo 1942 one for Czechoslovakia',
    247: 'deprecated in EPSG; the only Pulkovo 1942 one for Hungary',
    251: 'deprecated in EPSG; the only Pulkovo 1942 one for Poland',
    252: 'deprecated in EPSG; the only Pulkovo 1942 one for Romania',
    254: 'no Pulkovo 1942 shift for Afghanistan; the one for Russia',
    259: 'EPSG has one Timbalai 1948 datum; its DMA shift',
    260: 'EPSG has one Timbalai 1948 datum; its DMA shift',
    261: 'EPSG has one Timbalai 1948 datum (on Everest); its DMA shift',
    265: 'EPSG places Tern Island 1961 in Hawaii',
}

# Rows published with their values: (ellipsoid, dX, dY, dZ, s, rx, ry, rz).
FIXED = {
    1: ('gelWarOffice', -199.0, 32.0, 322.0, 0.0, 0.0, 0.0, 0.0),
    2: ('gelClrk80', -118.0, -14.0, 218.0, 0.0, 0.0, 0.0, 0.0),
    13: ('gelBess41', 565.0, 49.9, 465.8, 4.08, -0.409, 0.36, -1.869),
    268: ('gelWGS72', 0.0, 0.0, 4.5, 0.219, 0.0, 0.0, 0.554),
    269: ('gelWGS84', 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0),
    271: ('gelInt24', -265.0, 120.0, -358.0, 0.0, 0.0, 0.0, 0.0),
}

ROTATION_TO_ARCSEC = {
    '9104': 1.0,                                  # arc-second
    '9109': 648000.0 / math.pi * 1e-6,            # microradian
    '9101': 648000.0 / math.pi,                   # radian
    '9113': 0.324,                                # centesimal second
    '1031': 1e-3,                                 # milliarc-second
}
SCALE_TO_PPM = {'9202': 1.0, '9201': 1e6, '1028': 1e-3}
TRANSLATION_TO_M = {'9001': 1.0, '1025': 1e-3}
POSITION_VECTOR, COORDINATE_FRAME, TRANSLATIONS = '9606', '9607', '9603'


# EPSG ellipsoids whose axes equal those of several members: the one by name.
ELLIPSOID_OF_EPSG = {'7003': 'gelAuNat65'}  # Australian National Spheroid


def ellipsoid_member(a, b, epsg_code=None):
    """The TGeoEllipsoid closest to (a, b), both axes within 5 mm (the first of equals)."""
    if str(epsg_code) in ELLIPSOID_OF_EPSG:
        name = ELLIPSOID_OF_EPSG[str(epsg_code)]
        _, _, ea, eb = ELLIPSOIDS[ELL_INDEX[name]]
        if max(abs(ea - a), abs(eb - b)) <= 0.005:
            return name
    best = min(ELLIPSOIDS, key=lambda e: max(abs(e[2] - a), abs(e[3] - b)))
    if max(abs(best[2] - a), abs(best[3] - b)) > 0.005:
        raise SystemExit(f'no TGeoEllipsoid with a = {a!r}, b = {b!r}')
    return best[0]


def read_datums():
    """The 271 rows as dicts (name, region, ellipsoid, dx..rz, epsg, note, area)."""
    db = sqlite3.connect(PROJ_DB)
    rows = []
    for index, (name, region, code) in enumerate(DATUM_ROWS, 1):
        row = {'name': name, 'region': region, 'epsg': code, 'note': SUBSTITUTES.get(index, ''),
               'area': None, 'tfm': ''}
        if code:
            h = db.execute(
                """select h.name, h.method_code, h.tx, h.ty, h.tz, h.translation_uom_code,
                          h.rx, h.ry, h.rz, h.rotation_uom_code, h.scale_difference,
                          h.scale_difference_uom_code, h.source_crs_auth_name, h.source_crs_code,
                          h.target_crs_code, h.deprecated
                   from helmert_transformation_table h where h.auth_name = 'EPSG' and h.code = ?""",
                (str(code),)).fetchone()
            if h is None:
                raise SystemExit(f'row {index}: EPSG:{code} is no Helmert transformation')
            (tname, method, tx, ty, tz, tunit, rx, ry, rz, runit, s, sunit, sauth, scode,
             target, deprecated) = h
            method = str(method)
            if str(target) != '4326' or method not in (POSITION_VECTOR, COORDINATE_FRAME, TRANSLATIONS):
                raise SystemExit(f'row {index}: EPSG:{code} is not a Helmert shift to WGS 84')
            t = TRANSLATION_TO_M[str(tunit)]
            rot = [0.0, 0.0, 0.0]
            scale = 0.0
            if method != TRANSLATIONS:
                r = ROTATION_TO_ARCSEC[str(runit)]
                sign = -1.0 if method == COORDINATE_FRAME else 1.0
                rot = [sign * r * v for v in (rx, ry, rz)]
                scale = SCALE_TO_PPM[str(sunit)] * s
            # The source datum's ellipsoid, in metres.
            a, inv_f, b_given, factor, ell_code = db.execute(
                """select e.semi_major_axis, e.inv_flattening, e.semi_minor_axis, u.conv_factor,
                          e.code
                   from geodetic_crs g
                   join geodetic_datum d on d.auth_name = g.datum_auth_name and d.code = g.datum_code
                   join ellipsoid e on e.auth_name = d.ellipsoid_auth_name and e.code = d.ellipsoid_code
                   join unit_of_measure u on u.auth_name = e.uom_auth_name and u.code = e.uom_code
                   where g.auth_name = ? and g.code = ?""", (sauth, scode)).fetchone()
            a *= factor
            b = b_given * factor if b_given is not None else a * (1.0 - 1.0 / inv_f)
            area = db.execute(
                """select x.name, x.south_lat, x.north_lat, x.west_lon, x.east_lon from usage u
                   join extent x on x.auth_name = u.extent_auth_name and x.code = u.extent_code
                   where u.object_table_name = 'helmert_transformation'
                     and u.object_auth_name = 'EPSG' and u.object_code = ?""", (str(code),)).fetchone()
            row.update(ellipsoid=ellipsoid_member(a, b, ell_code), dx=t * tx, dy=t * ty, dz=t * tz,
                       s=scale, rx=rot[0], ry=rot[1], rz=rot[2], area=area, tfm=tname,
                       deprecated=bool(deprecated))
        if index in FIXED:
            ell, dx, dy, dz, s, rx, ry, rz = FIXED[index]
            row.update(ellipsoid=ell, dx=dx, dy=dy, dz=dz, s=s, rx=rx, ry=ry, rz=rz)
            if index == 269:
                row['area'] = ('World', -90.0, 90.0, -180.0, 180.0)
        rows.append(row)
    return rows


# --- Countries -------------------------------------------------------------

# Five rows published with their values: fips, iso2, iso3, clat, clong, capital, caplat, caplong, capalt.
COUNTRY_FIXED = {
    'Afghanistan': ('af', 'af', 'afg', 33.0, 65.0, 'Kabul', 34.5309, 69.1368, 1807),
    'Algeria': ('ag', 'dz', 'dza', 28.0, 3.0, 'Algiers', 36.7658, 3.0319, 0),
    'Gibraltar': ('gi', 'gi', 'gib', 36.13, -5.35, 'Gibraltar', 36.1293, -5.352, 447),
    'United Kingdom': ('uk', 'gb', 'gbr', 54.0, -2.0, 'London', 51.5275, -0.119, 14),
    'Zimbabwe': ('zi', 'zw', 'zwe', -20.0, 30.0, 'Harare', -17.8292, 31.054, 1480),
}
# Names that do not match an ISO 3166 name: the ISO two-letter code.
ISO_OF_NAME = {
    'Bolivia': 'BO', 'British Virgin Islands': 'VG', 'Brunei': 'BN', 'Burma;Myanmar': 'MM',
    'Cape Verde': 'CV', 'Cocos Islands': 'CC', 'Congo, Democratic Republic of the': 'CD',
    'Congo, Republic of the': 'CG', "Cote d'Ivoire": 'CI', 'Czech Republic': 'CZ',
    'East Timor;Timor Lestre': 'TL', 'Falkland Islands; Malvinas': 'FK', 'Iran': 'IR',
    'Korea, North': 'KP', 'Korea, South': 'KR', 'Laos': 'LA', 'Macedonia': 'MK',
    'Micronesia': 'FM', 'Moldova': 'MD', 'Netherlands Antilles': 'AN', 'Reunion': 'RE',
    'Russia': 'RU', 'Saint Helena': 'SH', 'Serbia and Montenegro': 'CS', 'Svalbard': 'SJ',
    'Swaziland': 'SZ', 'Syria': 'SY', 'Taiwan': 'TW', 'Tanzania': 'TZ', 'Turkey': 'TR',
    'United States': 'US', 'Vatican': 'VA', 'Venezuela': 'VE', 'Vietnam': 'VN',
    'Virgin Islands': 'VI', 'Wallis and Futuna': 'WF',
}
# Countries the weather locations list no longer has: the code whose entry stands in.
LOCATION_STAND_IN = {'CS': 'RS'}
# FIPS 10-4 codes the locations list lacks or gives as its parent's.
FIPS_EXTRA = {'AN': 'NT', 'CS': 'YI', 'AS': 'AQ', 'GU': 'GQ', 'MP': 'CQ', 'PR': 'RQ', 'VI': 'VQ'}
# Capitals the locations list does not mark, with the time zone whose
# position (tzdata's zone.tab) stands in when the list has no such city; three
# capitals neither package places are given by their position (degrees).
CAPITALS = {
    'American Samoa': ('Pago Pago', 'Pacific/Pago_Pago'), 'Andorra': ('Andorra la Vella', 'Europe/Andorra'),
    'Angola': ('Luanda', 'Africa/Luanda'), 'Belize': ('Belmopan', (17.25, -88.767)),
    'Cape Verde': ('Praia', 'Atlantic/Cape_Verde'), 'Cocos Islands': ('West Island', 'Indian/Cocos'),
    "Cote d'Ivoire": ('Yamoussoukro', (6.817, -5.283)), 'East Timor;Timor Lestre': ('Dili', 'Asia/Dili'),
    'Eritrea': ('Asmara', 'Africa/Asmara'), 'Ethiopia': ('Addis Ababa', 'Africa/Addis_Ababa'),
    'Georgia': ('Tbilisi', 'Asia/Tbilisi'), 'Guam': ('Hagatna', 'Pacific/Guam'),
    'Guinea-Bissau': ('Bissau', 'Africa/Bissau'), 'Haiti': ('Port-au-Prince', 'America/Port-au-Prince'),
    'Iraq': ('Baghdad', 'Asia/Baghdad'), 'Ireland': ('Dublin', 'Europe/Dublin'),
    'Israel': ('Jerusalem', 'Asia/Jerusalem'), 'Kiribati': ('Tarawa', 'Pacific/Tarawa'),
    'Lesotho': ('Maseru', 'Africa/Maseru'), 'Liberia': ('Monrovia', 'Africa/Monrovia'),
    'Malawi': ('Lilongwe', (-13.983, 33.783)), 'Mali': ('Bamako', 'Africa/Bamako'),
    'Montenegro': ('Podgorica', 'Europe/Podgorica'), 'Montserrat': ('Brades', 'America/Montserrat'),
    'Namibia': ('Windhoek', 'Africa/Windhoek'), 'Nauru': ('Yaren', 'Pacific/Nauru'),
    'Netherlands Antilles': ('Willemstad', 'America/Curacao'), 'Nigeria': ('Abuja', 'Africa/Lagos'),
    'Norfolk Island': ('Kingston', 'Pacific/Norfolk'), 'Northern Mariana Islands': ('Saipan', 'Pacific/Saipan'),
    'Puerto Rico': ('San Juan', 'America/Puerto_Rico'), 'Rwanda': ('Kigali', 'Africa/Kigali'),
    'Saint Helena': ('Jamestown', 'Atlantic/St_Helena'), 'Sao Tome and Principe': ('Sao Tome', 'Africa/Sao_Tome'),
    'Somalia': ('Mogadishu', 'Africa/Mogadishu'), 'Turks and Caicos Islands': ('Cockburn Town', 'America/Grand_Turk'),
    'Vanuatu': ('Port Vila', 'Pacific/Efate'), 'Vatican': ('Vatican City', 'Europe/Vatican'),
    'Virgin Islands': ('Charlotte Amalie', 'America/St_Thomas'), 'Wallis and Futuna': ('Mata-Utu', 'Pacific/Wallis'),
    'Western Sahara': ('El Aaiun', 'Africa/El_Aaiun'),
}
ZONE_TAB = '/usr/share/zoneinfo/zone.tab'


def read_zone_tab():
    """zone name -> (lat, lon) and country code -> [positions], from tzdata."""
    zones, by_country = {}, {}
    for line in open(ZONE_TAB):
        if line.startswith('#') or not line.strip():
            continue
        code, coords, zone = line.split('\t')[:3]
        m = re.match(r'([+-])(\d{2})(\d{2})(\d{2})?([+-])(\d{3})(\d{2})(\d{2})?$', coords)
        lat = (int(m[2]) + int(m[3]) / 60 + int(m[4] or 0) / 3600) * (-1 if m[1] == '-' else 1)
        lon = (int(m[6]) + int(m[7]) / 60 + int(m[8] or 0) / 3600) * (-1 if m[5] == '-' else 1)
        zones[zone.strip()] = (lat, lon)
        by_country.setdefault(code, []).append((lat, lon))
    return zones, by_country


def ascii_text(s):
    """s in plain ASCII (accents dropped), as the single-byte strings keep it."""
    text = unicodedata.normalize('NFKD', s).encode('ascii', 'ignore').decode('ascii')
    return text.strip()


def norm(s):
    return re.sub(r'[^a-z]', '', s.lower())


def read_iso():
    by_name, by_a2 = {}, {}
    for entry in json.load(open(os.path.join(ISO_DIR, 'iso_3166-1.json')))['3166-1']:
        by_a2[entry['alpha_2']] = entry
        for key in ('name', 'common_name', 'official_name'):
            if key in entry:
                by_name[norm(entry[key])] = entry['alpha_2']
    for entry in json.load(open(os.path.join(ISO_DIR, 'iso_3166-3.json')))['3166-3']:
        if entry['alpha_2'] in ('AN',) or entry.get('alpha_3') == 'SCG':
            by_a2[entry['alpha_2']] = entry
    return by_name, by_a2


def read_locations():
    """iso2 -> {fips, capital, (lat, lon) of the capital, list of positions}."""
    parser = ET.XMLParser(target=ET.TreeBuilder(insert_comments=True))
    tree = ET.parse(LOCATIONS, parser)
    result = {}
    for country in tree.iter('country'):
        iso = country.findtext('iso-code')
        if not iso:
            continue
        info = {'fips': country.findtext('fips-code') or '', 'capital': None, 'points': [], 'cities': {}}
        for elem in country.iter():
            coords = elem.findtext('coordinates') if elem.tag in ('city', 'location') else None
            if coords:
                lat, lon = (float(v) for v in coords.split())
                info['points'].append((lat, lon))
            if coords and elem.tag in ('city', 'location'):
                label = elem.findtext('_name') or elem.findtext('name') or ''
                info['cities'].setdefault(norm(ascii_text(label)), (lat, lon))
            if elem.tag == 'city' and info['capital'] is None:
                comments = [c.text for c in elem if c.tag is ET.Comment]
                if any(re.search(r'\bcapital of\b', c or '') for c in comments) and coords:
                    name = elem.findtext('_name') or elem.findtext('name')
                    info['capital'] = (ascii_text(name), lat, lon)
        result[iso] = info
    return result


def centre(points):
    """Mean direction of the points (degrees), or (0, 0) without points."""
    if not points:
        return 0.0, 0.0
    x = y = z = 0.0
    for lat, lon in points:
        p, l = math.radians(lat), math.radians(lon)
        x += math.cos(p) * math.cos(l)
        y += math.cos(p) * math.sin(l)
        z += math.sin(p)
    return math.degrees(math.atan2(z, math.hypot(x, y))), math.degrees(math.atan2(y, x))


def read_countries():
    by_name, by_a2 = read_iso()
    locations = read_locations()
    zones, zone_points = read_zone_tab()
    rows = []
    for name in COUNTRY_NAMES:
        if name in COUNTRY_FIXED:
            fips, iso2, iso3, clat, clon, cap, caplat, caplon, alt = COUNTRY_FIXED[name]
        else:
            a2 = ISO_OF_NAME.get(name) or by_name.get(norm(name))
            if a2 is None:
                raise SystemExit(f'no ISO 3166 code for {name!r}')
            iso = by_a2[a2]
            iso2, iso3 = a2.lower(), iso['alpha_3'].lower()
            loc = locations.get(LOCATION_STAND_IN.get(a2, a2),
                                {'fips': '', 'capital': None, 'points': [], 'cities': {}})
            fips = (FIPS_EXTRA.get(a2) or loc['fips']).lower()
            cap, caplat, caplon = loc['capital'] or ('', 0.0, 0.0)
            if name in CAPITALS:
                cap, zone = CAPITALS[name]
                if norm(cap) in loc['cities']:
                    caplat, caplon = loc['cities'][norm(cap)]
                elif isinstance(zone, tuple):
                    caplat, caplon = zone
                elif zone:
                    caplat, caplon = zones[zone]
                else:
                    raise SystemExit(f'no position for the capital of {name!r}')
            points = loc['points'] or zone_points.get(a2, []) or ([(caplat, caplon)] if cap else [])
            clat, clon = centre(points)
            clat, clon = round(clat, 2), round(clon, 2)
            caplat, caplon, alt = round(caplat, 4), round(caplon, 4), 0
        rows.append({'name': name[:40], 'fips': fips[:2], 'iso2': iso2[:2], 'iso3': iso3[:3],
                     'clat': clat, 'clon': clon, 'capital': cap[:31], 'caplat': caplat,
                     'caplon': caplon, 'alt': alt})
    return rows


# --- Output ----------------------------------------------------------------

def num(v):
    """A C++ double literal that reads back as v."""
    v = float(v)
    if v == 0.0:
        return '0.0'
    text = repr(v)
    return text if ('.' in text or 'e' in text or 'inf' in text) else text + '.0'


def cstr(s):
    assert all(32 <= ord(ch) < 127 for ch in s), s
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def write_cpp(datums, countries):
    out = []
    w = out.append
    w('// Generated by scripts/make_geo_tables.py from proj.db (EPSG), iso-codes and\n')
    w('// libgweather\'s Locations.xml. Do not edit; run the script instead.\n\n')
    w('#include "geo/Vexa_geobasics.h"\n#include "geo/internal/Vexa_geodatums.h"\n\n')
    w('namespace vexa {\n\n')
    w('constexpr std::array<const char*, 61> GeoEllipsoidId = {\n')
    for e in ELLIPSOIDS:
        w(f'    {cstr(e[0])},\n')
    w('};\n\nconstexpr std::array<const char*, 61> GeoEllipsoidName = {\n')
    for e in ELLIPSOIDS:
        w(f'    {cstr(e[1])},\n')
    w('};\n\nconstexpr std::array<TGeoEllipsoidAxes, 61> GeoEllipsoidData = {{\n')
    for e in ELLIPSOIDS:
        w(f'    {{{num(e[2])}, {num(e[3])}}},  // {e[0]}\n')
    w('}};\n\n')
    w('// Name (capacity 40), FIPS 10-4, ISO 3166 alpha-2 and alpha-3, centre, capital\n')
    w('// (capacity 31) with its position and altitude.\n')
    w('constexpr std::array<TCountryData, 231> CountryData = {{\n')
    for c in countries:
        w(f'    {{{cstr(c["name"])}, {cstr(c["fips"])}, {cstr(c["iso2"])}, {cstr(c["iso3"])}, '
          f'{num(c["clat"])}, {num(c["clon"])}, {cstr(c["capital"])}, {num(c["caplat"])}, '
          f'{num(c["caplon"])}, {c["alt"]}}},\n')
    w('}};\n\n')
    w('namespace geobasics_detail {\n\n')
    w('// Name, region, ellipsoid, dX, dY, dZ (m), s (ppm), rx, ry, rz (arc seconds,\n')
    w('// position vector), EPSG code of the source transformation.\n')
    w('constexpr std::array<TGeoDatum, 271> GeoDatums = {{\n')
    for i, d in enumerate(datums, 1):
        w(f'    {{{cstr(d["name"])}, {cstr(d["region"])}, {d["ellipsoid"]}, {num(d["dx"])}, '
          f'{num(d["dy"])}, {num(d["dz"])}, {num(d["s"])}, {num(d["rx"])}, {num(d["ry"])}, '
          f'{num(d["rz"])}, {d["epsg"]}}},  // {i}\n')
    w('}};\n\n}  // namespace geobasics_detail\n\n}  // namespace vexa\n')
    path = os.path.join('geo', 'Vexa_geotables.cpp')
    with open(path, 'w') as f:
        f.write(''.join(out))
    return path


def main():
    datums = read_datums()
    for d in datums:
        assert len(d['name']) <= 33 and len(d['region']) <= 35, d
    countries = read_countries()
    path = write_cpp(datums, countries)
    print('wrote', path)
    if '--report' in sys.argv:
        for i, d in enumerate(datums, 1):
            area = d['area'][0] if d['area'] else '-'
            flag = ' DEPRECATED' if d.get('deprecated') else ''
            print(f'{i:3} {d["name"]} / {d["region"]} <- EPSG:{d["epsg"]} {d["tfm"]} [{area}] '
                  f'{d["ellipsoid"]}{flag} {d["note"]}')
        for c in countries:
            if not c['capital'] or not c['fips']:
                print('country without capital or FIPS:', c)


if __name__ == '__main__':
    main()
