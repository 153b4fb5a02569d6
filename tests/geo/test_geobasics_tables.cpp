// The tables of Vexa_geobasics: ellipsoids, datums, countries, capacities,
// and the ellipsoid helpers with their errors.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "fundora/Vexa_stringl.h"
#include "geo/Vexa_geobasics.h"
#include "geo/internal/Vexa_geodatums.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

using geobasics_detail::GeoDatums;

// One expected row of the ellipsoid catalogue: the enum member, its identifier as held in
// GeoEllipsoidId, its display name from GeoEllipsoidName, and the semi-major axis A and semi-minor
// axis B in metres.
struct TEllipsoidCase {
  // Compared with the row's position in kEllipsoids, so the list must follow the enumeration's
  // order.
  TGeoEllipsoid Member;
  const char* Id;
  const char* Name;
  // A and B are compared with EXPECT_EQ, so these literals must be the same decimal values as the
  // library's table; the same literal always parses to the same double.
  double A;
  double B;
};

// The published catalogue, row by row.
const TEllipsoidCase kEllipsoids[] = {
    {gelWGS84, "gelWGS84", "WGS 1984", 6378137.0, 6356752.314245},
    {gelWGS72, "gelWGS72", "WGS 1972", 6378135.0, 6356750.519915},
    {gelWGS66, "gelWGS66", "WGS 1966", 6378145.0, 6356759.769356},
    {gelWGS60, "gelWGS60", "WGS 1960", 6378165.0, 6356783.286959},
    {gelClrk80RGS, "gelClrk80RGS", "Clarke 1880 RGS", 6378249.145, 6356514.86955},
    {gelClrk66, "gelClrk66", "Clarke 1866", 6378206.4, 6356583.8},
    {gelBess41, "gelBess41", "Bessel 1841", 6377397.155, 6356078.96284},
    {gelBess41Jap, "gelBess41Jap", "Bessel 1841 (Japan)", 6377397.155, 6356078.963},
    {gelBess41Nam, "gelBess41Nam", "Bessel 1841 (Namibia)", 6377483.865, 6356165.382966},
    {gelNewInt67, "gelNewInt67", "New International 1967", 6378157.5, 6356772.2},
    {gelInt24, "gelInt24", "International 1924", 6378388.0, 6356911.94613},
    {gelEver69, "gelEver69", "Everest 1969 (Malaysia)", 6377295.664, 6356094.667915},
    {gelEver56, "gelEver56", "Everest 1956 (India)", 6377301.243, 6356100.228368},
    {gelEver48, "gelEver48", "Everest 1948", 6377304.063, 6356103.039},
    {gelEver30Ind, "gelEver30Ind", "Everest 1830 (India 1937 adj.)", 6377276.3452, 6356075.4133},
    {gelEverPak, "gelEverPak", "Everest (Pakistan)", 6377309.613, 6356108.570542},
    {gelEverest, "gelEverest", "Everest (1967 Definition)", 6377298.556, 6356097.550301},
    {gelGRS80, "gelGRS80", "GRS 1980", 6378137.0, 6356752.31414},
    {gelAiry30, "gelAiry30", "Airy 1830", 6377563.396, 6356256.91},
    {gelModifAiry, "gelModifAiry", "Modified Airy", 6377340.189, 6356034.448},
    {gelFish68, "gelFish68", "Fisher 1968", 6378150.0, 6356768.337303},
    {gelFish60, "gelFish60", "Fisher 1960", 6378166.0, 6356784.283666},
    {gelModifFish60, "gelModifFish60", "Modified Fisher 1960", 6378155.0, 6356773.3205},
    {gelAuNat65, "gelAuNat65", "Australian Nat 1965", 6378160.0, 6356774.719},
    {gelKrass40, "gelKrass40", "Krassovsky 1940", 6378245.0, 6356863.0188},
    {gelHough60, "gelHough60", "Hough 1960", 6378270.0, 6356794.343479},
    {gelSphere, "gelSphere", "Normal Sphere", 6370997.0, 6370997.0},
    {gelIndo74, "gelIndo74", "Indonesian 1974", 6378160.0, 6356774.504086},
    {gelHelm06, "gelHelm06", "Helmert 1906", 6378200.0, 6356818.169628},
    {gelSGS85, "gelSGS85", "SGS 1985", 6378136.0, 6356751.301569},
    {gelSAm69, "gelSAm69", "South American 1969", 6378160.0, 6356774.719},
    {gelATS77, "gelATS77", "ATS77", 6378135.0, 6356750.304922},
    {gelAuthSph, "gelAuthSph", "Authalic Sphere", 6371000.0, 6371000.0},
    {gelBesselMod, "gelBesselMod", "Bessel Modified", 6377492.018, 6356173.508713},
    {gelCGCS2000, "gelCGCS2000", "CGCS2000", 6378137.0, 6356752.31414},
    {gelClrk58, "gelClrk58", "Clarke 1858", 6378293.6452, 6356617.987671},
    {gelClrk66Mich, "gelClrk66Mich", "Clarke 1866 Michigan", 6378450.0475, 6356826.62144},
    {gelClrk80, "gelClrk80", "Clarke 1880", 6378249.1448, 6356514.966196},
    {gelClrk80Arc, "gelClrk80Arc", "Clarke 1880 (Arc)", 6378249.145, 6356514.966399},
    {gelClrk80Benoit, "gelClrk80Benoit", "Clarke 1880 (Benoit)", 6378300.789, 6356566.435},
    {gelClrk80IGN, "gelClrk80IGN", "Clarke 1880 (IGN)", 6378249.2, 6356515.0},
    {gelClrk80intfoot, "gelClrk80intfoot", "Clarke 1880 (international foot)", 6378306.3696, 6356571.996},
    {gelClrk80SGA22, "gelClrk80SGA22", "Clarke 1880 (SGA 1922)", 6378249.2, 6356514.996942},
    {gelDan76, "gelDan76", "Danish 1876", 6377019.2567, 6355762.525844},
    {gelEver30, "gelEver30", "Everest (1830 Definition)", 6377299.3656, 6356098.35901},
    {gelEver75, "gelEver75", "Everest 1830 (1975 Definition)", 6377299.151, 6356098.14512},
    {gelGEM10C, "gelGEM10C", "GEM 10C", 6378137.0, 6356752.314245},
    {gelGRS67, "gelGRS67", "GRS 1967", 6378160.0, 6356774.516091},
    {gelGRS67Mod, "gelGRS67Mod", "GRS 1967 Modified", 6378160.0, 6356774.719195},
    {gelHughes80, "gelHughes80", "Hughes 1980", 6378273.0, 6356889.449},
    {gelIAG75, "gelIAG75", "IAG 1975", 6378140.0, 6356755.288158},
    {gelInt24AuthSph, "gelInt24AuthSph", "International 1924 Authalic Sphere", 6371228.0, 6371228.0},
    {gelOSU86F, "gelOSU86F", "OSU86F", 6378136.2, 6356751.516927},
    {gelOSU91A, "gelOSU91A", "OSU91A", 6378136.3, 6356751.616592},
    {gelPlessis17, "gelPlessis17", "Plessis 1817", 6376523.0, 6355862.933256},
    {gelPopVisSphere, "gelPopVisSphere", "Popular Visualisation Sphere", 6378137.0, 6378137.0},
    {gelPZ90, "gelPZ90", "PZ-90", 6378136.0, 6356751.361746},
    {gelStruve60, "gelStruve60", "Struve 1860", 6378298.3, 6356657.14267},
    {gelWarOffice, "gelWarOffice", "War Office", 6378300.0, 6356751.689189},
    {gelHongKong63, "gelHongKong63", "Hong Kong 1963", 6378235.6, 6356560.13971},
    {gelNahrwan29, "gelNahrwan29", "Nahrwan 1929", 6378300.782, 6356566.42744},
};

// Names and regions of the datum rows 1..271, as published (stray commas and
// spellings included).
const std::array<std::pair<const char*, const char*>, 271> kDatumNames = {{
    {"ACCRA", "Ghana"},  // 1
    {"ADINDAN", "Burkina Faso"},  // 2
    {"ADINDAN", "Cameroon"},  // 3
    {"ADINDAN", "Ethiopa"},  // 4
    {"ADINDAN", "Mali"},  // 5
    {"ADINDAN", "Mean"},  // 6
    {"ADINDAN", "Senegal"},  // 7
    {"ADINDAN", "Sudan"},  // 8
    {"ANTIGUA ISLAND ASTRO 1943", "Antigua"},  // 9
    {"AIN EL ABD 1970", "Bahrain"},  // 10
    {"AIN EL ABD 1970", "Saudi Arabia"},  // 11
    {"AMERICAN SAMOA 1962", "Samoa Islands"},  // 12
    {"RD, AMERSFOORT", "Netherlands"},  // 13
    {"ANNA 1 ASTRO 1965", "Cocos Islands"},  // 14
    {"ARC 1950", "Southern Africa"},  // 15
    {"ARC 1950", "Botswana"},  // 16
    {"ARC 1950", "Burundi"},  // 17
    {"ARC 1950", "Lesotho"},  // 18
    {"ARC 1950", "Malawi"},  // 19
    {"ARC 1950", "Swaziland"},  // 20
    {"ARC 1950", "Zaire"},  // 21
    {"ARC 1950", "Zambia"},  // 22
    {"ARC 1950", "Zimbabwe"},  // 23
    {"ARC 1960", "Kenya"},  // 24
    {"ARC 1960", "Tanzania"},  // 25
    {"ASCENSION ISLAND 1958", "Ascension"},  // 26
    {"MONTSERRAT IS. ASTRO 1958", "Montserrat"},  // 27
    {"ASTRO STATION 1952", "Marcus Islands"},  // 28
    {"ASTRO BACON E 1845", "Iwo Jima"},  // 29
    {"AUSTRALIAN GEODETIC 1966", "Australia"},  // 30
    {"AUSTRALIAN GEODETIC 1984", "Australia"},  // 31
    {"DJAKARTA", "Indonesia"},  // 32
    {"BEKAA BASE SOUTH END", "Lebanon"},  // 33
    {"BERMUDA 1957", "Bermuda"},  // 34
    {"BISSAU", "Guinea Bissau"},  // 35
    {"BOGOTA OBSERVATORY", "Colombia"},  // 36
    {"BERNE (1898),", "Switzerland"},  // 37
    {"BUKIT RIMPAH", "Indonesia"},  // 38
    {"CAPE CANAVERAL", "Florida & Bahamas"},  // 39
    {"CAMPO INCHAUSPE 1969", "Argentina"},  // 40
    {"CANTON ASTRO 1966", "Phoenix Islands"},  // 41
    {"CAPE", "South Africa"},  // 42
    {"CAMP AREA ASTRO", "Antarctica"},  // 43
    {"S-JTSK", "Czech Republic"},  // 44
    {"S-JTSK", "Slovakia"},  // 45
    {"CARTHAGE", "Tunisia"},  // 46
    {"CHATHAM ISLAND ASTRO 1971", "New Zealand"},  // 47
    {"CHUA ASTRO", "Paraguay"},  // 48
    {"CH1903+", "Switzerland"},  // 49
    {"CORREGO ALEGRE", "Brazil"},  // 50
    {"OBSERVATOROI", "Mozambique South"},  // 51
    {"CYPRUS 1935", "Cyprus"},  // 52
    {"ESTONIA 1937", "Estonia"},  // 53
    {"DABOLA", "Guinea"},  // 54
    {"DECEPTION ISLAND", "Antarctica"},  // 55
    {"GUX 1 ASTRO", "Guadalcanal Island"},  // 56
    {"EASTER ISLAND 1967", "Easter Island"},  // 57
    {"WAKE-ENIWETOK 1960", "Marshall Islands"},  // 58
    {"EUROPEAN DATUM 1950", "Europe"},  // 59
    {"EUROPEAN DATUM 1950", "Western Europe"},  // 60
    {"EUROPEAN DATUM 1950", "Norway & Finland"},  // 61
    {"EUROPEAN DATUM 1950", "Denmark"},  // 62
    {"EUROPEAN DATUM 1950", "Channel Islands"},  // 63
    {"EUROPEAN DATUM 1950", "Portugal and Spain"},  // 64
    {"EUROPEAN DATUM 1950", "Portugal"},  // 65
    {"EUROPEAN DATUM 1950", "Balearic Islands"},  // 66
    {"EUROPEAN DATUM 1950", "Spain (except NW),"},  // 67
    {"EUROPEAN DATUM 1950", "Spain NW"},  // 68
    {"EUROPEAN DATUM 1950", "Gibraltar"},  // 69
    {"EUROPEAN DATUM 1950", "Italy - Sardinia"},  // 70
    {"EUROPEAN DATUM 1950", "Italy - Sicily"},  // 71
    {"EUROPEAN DATUM 1950", "Malta"},  // 72
    {"EUROPEAN DATUM 1950", "Former Yugoslavia N"},  // 73
    {"EUROPEAN DATUM 1950", "Greece"},  // 74
    {"EUROPEAN DATUM 1950", "Cyprus"},  // 75
    {"EUROPEAN DATUM 1950", "Turkey"},  // 76
    {"EUROPEAN DATUM 1950", "Algeria"},  // 77
    {"EUROPEAN DATUM 1950", "Tunisia"},  // 78
    {"EUROPEAN DATUM 1950", "Egypt"},  // 79
    {"EUROPEAN DATUM 1950", "Lebanon"},  // 80
    {"EUROPEAN DATUM 1950", "Iran"},  // 81
    {"EUROPEAN DATUM 1950", "Middle East"},  // 82
    {"EUROPEAN DATUM 1950", "Oman"},  // 83
    {"EUROPEAN 1979", "Europe"},  // 84
    {"EUROPEAN 1979", "Portugal"},  // 85
    {"ETRF89", "Europe"},  // 86
    {"FAHUD", "Oman"},  // 87
    {"OBSERVATORIO MET. 1939", "Flores"},  // 88
    {"FORT THOMAS 1955", "St Kitts-Nevis"},  // 89
    {"GAN 1970", "Rep. of Maldives"},  // 90
    {"GEOCENTRIC DATUM AUSTRALIA", "Australia"},  // 91
    {"GEODETIC DATUM 1949", "New Zealand"},  // 92
    {"DOS 1968", "Gizo Islands"},  // 93
    {"GRACIOSA BASE SW 1948", "Azores"},  // 94
    {"GGRS87", "Greece"},  // 95
    {"GUNUNG SEGARA", "Indonesia"},  // 96
    {"GUAM 1963", "Guam"},  // 97
    {"HARTEBEESTHOCK 1994", "South Africa"},  // 98
    {"HELSINKI, KALLIO CHURCH", "Finland"},  // 99
    {"HERAT NORTH", "Afghanistan"},  // 100
    {"MGI DATUM/HERMANNSKOGEL", "Austria"},  // 101
    {"HERMANNSKOGEL", "Former Yugoslavia"},  // 102
    {"HITO XVIII 1963", "Chile"},  // 103
    {"HJORSEY 1955", "Iceland"},  // 104
    {"HONG KONG 1963", "Hong Kong"},  // 105
    {"HONG KONG 1980", "Hong Kong"},  // 106
    {"HU-TZU-SHAN", "Taiwan"},  // 107
    {"HUNGARIAN DATUM 1972", "Hungary"},  // 108
    {"BELLEVUE (IGN),", "Efate Island"},  // 109
    {"INDONESIAN 1974", "Indonesia"},  // 110
    {"IRAQ-KUWAIT BOUNDARY 1992", "Iraq/ Kuwait"},  // 111
    {"INDIAN", "Bangladesh"},  // 112
    {"INDIAN", "India & Nepal"},  // 113
    {"INDIAN", "Pakistan"},  // 114
    {"INDIAN 1954", "Thailand"},  // 115
    {"INDIAN 1960", "Con Son Island"},  // 116
    {"INDIAN 1960", "Vietnam"},  // 117
    {"1 INDIAN 1975", "Thailand"},  // 118
    {"IRELAND 1965", "Ireland"},  // 119
    {"ISTS 061 ASTRO 1968", "South Georgia"},  // 120
    {"ISTS 073 ASTRO 1969", "Diego Garcia"},  // 121
    {"JOHNSTON ISLAND 1961", "Johnston Island"},  // 122
    {"KANDAWALA JACKSON?", "Sri Lanka"},  // 123
    {"KERTAU 1948", "Malaysia W & Sing."},  // 124
    {"KERGUELEN ISLAND 1949", "Kerguelen Island"},  // 125
    {"KOREAN GEODETIC SYSTEM 1995", "South Korea"},  // 126
    {"KKJ", "Finland"},  // 127
    {"KUSAIE ASTRO 1951", "Caroline Island"},  // 128
    {"LC5 ASTRO 1961", "Cayman Brac"},  // 129
    {"LEIGON", "Ghana"},  // 130
    {"LIBERIA 1964", "Liberia"},  // 131
    {"LISBON (Castelo di Sao Jorge), D7", "Portugal"},  // 132
    {"LKS94", "Lithuania"},  // 133
    {"LUXEMBOURG NT", "Luxembourg"},  // 134
    {"LUZON", "Philipines - Mindanao"},  // 135
    {"LUZON", "Philipines"},  // 136
    {"MASSAWA", "Eritrea"},  // 137
    {"MERCHICH", "Morroco"},  // 138
    {"MIDWAY ASTRO 1961", "Midway Islands"},  // 139
    {"MAHE 1971", "Seychelles - Mahe Is."},  // 140
    {"MINNA", "Cameroon"},  // 141
    {"MINNA", "Nigeria"},  // 142
    {"ROME 1940", "Italy mainland"},  // 143
    {"ROME 1940", "Italy - Sardinia"},  // 144
    {"ROME 1940", "Italy - Sicily"},  // 145
    {"M'PORALOKO", "Gabon"},  // 146
    {"VITI LEVU 1916", "Fiji - Viti Levu"},  // 147
    {"NAHRWAN", "Oman - Masirah Island"},  // 148
    {"NAHRWAN", "Saudi Arabia"},  // 149
    {"NAHRWAN", "United Arab Emirates"},  // 150
    {"NAPARIMA", "Trinidad & Tobago"},  // 151
    {"NORTH AMERICAN 1983", "US - Alaska"},  // 152
    {"NORTH AMERICAN 1983", "US - Aleutian"},  // 153
    {"NORTH AMERICAN 1983", "Canada"},  // 154
    {"NORTH AMERICAN 1983", "US - CONUS"},  // 155
    {"NORTH AMERICAN 1983", "US - Hawaii"},  // 156
    {"NORTH AMERICAN 1983", "Mexico"},  // 157
    {"NORTH AMERICAN 1927", "US - Alaska"},  // 158
    {"NORTH AMERICAN 1927", "Canada"},  // 159
    {"NORTH AMERICAN 1927", "Canada-Alberta/British Columbia"},  // 160
    {"NORTH AMERICAN 1927", "US - Aleutian East"},  // 161
    {"NORTH AMERICAN 1927", "US - Aleutian West"},  // 162
    {"NORTH AMERICAN 1927", "Bahamas"},  // 163
    {"NORTH AMERICAN 1927", "Canal Zone"},  // 164
    {"NORTH AMERICAN 1927", "Caribbean"},  // 165
    {"NORTH AMERICAN 1927", "Central America"},  // 166
    {"NORTH AMERICAN 1927", "US - CONUS"},  // 167
    {"NORTH AMERICAN 1927", "Cuba"},  // 168
    {"NORTH AMERICAN 1927", "CanadaEast"},  // 169
    {"NORTH AMERICAN 1927", "US - Eastern"},  // 170
    {"NORTH AMERICAN 1927", "Greenland"},  // 171
    {"NORTH AMERICAN 1927", "Canada - Manitoba/Ontario"},  // 172
    {"NORTH AMERICAN 1927", "Mexico"},  // 173
    {"NORTH AMERICAN 1927", "Canada - NW Territory"},  // 174
    {"NORTH AMERICAN 1927", "San Salvador"},  // 175
    {"NORTH AMERICAN 1927", "US - Western"},  // 176
    {"NORTH AMERICAN 1927", "Canada - Yukon"},  // 177
    {"NTF", "France"},  // 178
    {"NGO 1948", "Norway"},  // 179
    {"NORTH SAHARA 1959", "Algeria"},  // 180
    {"BELGIUM DATUM 1972", "Belgium"},  // 181
    {"OLD EGYPTIAN 1907", "Egypt"},  // 182
    {"ORDNANCE GB 1936", "GB - Great Britain"},  // 183
    {"OLD HAWAI'IAN", "US - Hawaii Mean"},  // 184
    {"OLD HAWAI'IAN", "US - Hawaii"},  // 185
    {"OLD HAWAI'IAN", "US - Kauai"},  // 186
    {"OLD HAWAI'IAN", "US - Maui"},  // 187
    {"OLD HAWAI'IAN", "US - Oahu"},  // 188
    {"OLD HAWAI'IAN", "US - Hawaii"},  // 189
    {"OLD HAWAI'IAN", "US - Hawaii"},  // 190
    {"OLD HAWAI'IAN", "US - Kauai"},  // 191
    {"OLD HAWAI'IAN", "US - Maui"},  // 192
    {"OLD HAWAI'IAN", "US - Oahu"},  // 193
    {"PALESTINE 1928", "Israel"},  // 194
    {"AYABELLA LIGHTHOUSE", "Djibouti"},  // 195
    {"PITCAIRN ASTRO 1967", "Pitcairn Island"},  // 196
    {"PICO DE LAS NIEVES.", "Spain - Canary Islands"},  // 197
    {"PORTO SANTO 1936.", "Portugal - Maderia"},  // 198
    {"PROV. S AMERICAN 1956", "Bolivia"},  // 199
    {"PROV. S AMERICAN 1956", "Colombia"},  // 200
    {"PROV. S AMERICAN 1956", "Ecuador"},  // 201
    {"PROV. S AMERICAN 1956", "Guyana"},  // 202
    {"PROV. S AMERICAN 1956", "Chile North"},  // 203
    {"PROV. S AMERICAN 1956", "Peru"},  // 204
    {"PROV. S AMERICAN 1956", "South America"},  // 205
    {"PROV. S AMERICAN 1956", "Chile South"},  // 206
    {"PROV. S AMERICAN 1956", "Venezuela"},  // 207
    {"POINT 58", "Burkina Faso & Niger"},  // 208
    {"POINT NOIRE 1948", "Congo"},  // 209
    {"PULKOVO 1942", "Russia"},  // 210
    {"PULKOVO 1942", "Germany"},  // 211
    {"PULKOVO 1942", "Estonia"},  // 212
    {"PUERTO RICO & Virgin Is.", "Puerto Rico & Virgin Islands"},  // 213
    {"QATAR NATIONAL 1974", "Qatar"},  // 214
    {"QATAR NATIONAL 1995", "Qatar"},  // 215
    {"QORNOQ", "Greenland South"},  // 216
    {"DHDN (RAUENBERG),", "Germany"},  // 217
    {"REUNION", "Mascarene Is"},  // 218
    {"RT90", "Sweden"},  // 219
    {"SANTO(DOS), 1965", "Vanuatu - Espirito Santo"},  // 220
    {"SOUTH AMERICAN 1969", "Argentina"},  // 221
    {"SOUTH AMERICAN 1969", "Galapagos"},  // 222
    {"SOUTH AMERICAN 1969", "Bolivia"},  // 223
    {"SOUTH AMERICAN 1969", "Brazil"},  // 224
    {"SOUTH AMERICAN 1969", "Chile"},  // 225
    {"SOUTH AMERICAN 1969", "Colombia"},  // 226
    {"SOUTH AMERICAN 1969", "Ecuador"},  // 227
    {"SOUTH AMERICAN 1969", "Guyana"},  // 228
    {"SOUTH AMERICAN 1969", "Paraguay"},  // 229
    {"SOUTH AMERICAN 1969", "Peru"},  // 230
    {"SOUTH AMERICAN 1969", "South America"},  // 231
    {"SOUTH AMERICAN 1969", "Trinidad"},  // 232
    {"SOUTH AMERICAN 1969", "Venezuela"},  // 233
    {"SAO BRAZ", "Santa Maria Islands"},  // 234
    {"SAPPER HILL 1943 (2000 adj),", "Falkland Islands"},  // 235
    {"SCHWARZECK", "Namibia"},  // 236
    {"SOUTH EAST ISLAND", "Seychelles"},  // 237
    {"SOVIET GEODETIC SYSTEM 85", "Russia"},  // 238
    {"PZ90 (GLONASS),", "Russia"},  // 239
    {"SELVAGEM GRANDE 1938", "Salvage Island"},  // 240
    {"DOS 71/4", "St Helena"},  // 241
    {"SIERRA LEONE DATUM 1960", "Sierra Leone"},  // 242
    {"SIRGAS", "South America"},  // 243
    {"SOUTH ASIA", "Singapore"},  // 244
    {"S-42 (PULKOVO 1942),", "Albania"},  // 245
    {"S-42 (PK42),", "Czechoslavakia"},  // 246
    {"S-42 (PULKOVO 1942),", "Hungary"},  // 247
    {"S-42 (PULKOVO 1942),", "Latvia"},  // 248
    {"S-42 (PK 1942),", "Kazakhstan"},  // 249
    {"SYSTEM 1942/58 (PULKOVO 1942),", "Poland"},  // 250
    {"S-42 (PULKOVO 1942),", "Poland"},  // 251
    {"S-42 (PULKOVO 1942),", "Romania"},  // 252
    {"S-42 (PULKOVO 1942),", "Romania"},  // 253
    {"S-42 (PULKOVO 1942),", "Afghanistan"},  // 254
    {"TANANARIVE OBSERVATORY", "Madagascar"},  // 255
    {"TRISTAN ASTRO 1968", "Tristan da Cunha"},  // 256
    {"TETE", "Mozambique"},  // 257
    {"TIMBALAI 1948 (Everest),", "Malaysia E & Brunei"},  // 258
    {"TIMBALAI 1968,Adj of 1948", "Malaysia E & Brunei"},  // 259
    {"TIMBALAI 1968, Adj of 1948", "Malaysia E & Brunei"},  // 260
    {"TIMBALAI 1948 (Bessel),", "Malaysia E & Brunei"},  // 261
    {"TOKYO", "Japan"},  // 262
    {"TOKYO", "South Korea"},  // 263
    {"TOKYO", "Japan - Okinawa"},  // 264
    {"TERN ISLAND (FRIG), 1961", "Antarctica"},  // 265
    {"VOIROL 1875", "Algeria"},  // 266
    {"WAKE ISLAND ASTRO 1952", "Wake Island"},  // 267
    {"WORLD GEODETIC SYSTEM 1972", "World"},  // 268
    {"WORLD GEODETIC SYSTEM 1984", "World"},  // 269
    {"YACARE", "Uruguay"},  // 270
    {"ZANDERIJ", "Suriname"},  // 271
}};

// Country names in table order.
const std::array<const char*, 231> kCountryNames = {
    "Afghanistan", "Albania", "Algeria", "American Samoa", "Andorra", "Angola", "Anguilla",
    "Antarctica", "Antigua and Barbuda", "Argentina", "Armenia", "Aruba", "Australia", "Austria",
    "Azerbaijan", "Bahamas", "Bahrain", "Bangladesh", "Barbados", "Belarus", "Belgium", "Belize",
    "Benin", "Bermuda", "Bhutan", "Bolivia", "Bosnia and Herzegovina", "Botswana", "Brazil",
    "British Virgin Islands", "Brunei", "Bulgaria", "Burkina Faso", "Burma;Myanmar", "Burundi",
    "Cambodia", "Cameroon", "Canada", "Cape Verde", "Cayman Islands", "Central African Republic",
    "Chad", "Chile", "China", "Christmas Island", "Cocos Islands", "Colombia", "Comoros",
    "Congo, Democratic Republic of the", "Congo, Republic of the", "Cook Islands", "Costa Rica",
    "Cote d'Ivoire", "Croatia", "Cuba", "Cyprus", "Czech Republic", "Denmark", "Djibouti",
    "Dominica", "Dominican Republic", "East Timor;Timor Lestre", "Ecuador", "Egypt", "El Salvador",
    "Equatorial Guinea", "Eritrea", "Estonia", "Ethiopia", "Falkland Islands; Malvinas",
    "Faroe Islands", "Fiji", "Finland", "France", "French Guiana", "French Polynesia", "Gabon",
    "Gambia", "Georgia", "Germany", "Ghana", "Gibraltar", "Greece", "Greenland", "Grenada",
    "Guadeloupe", "Guam", "Guatemala", "Guernsey", "Guinea", "Guinea-Bissau", "Guyana", "Haiti",
    "Honduras", "Hungary", "Iceland", "India", "Indonesia", "Iran", "Iraq", "Ireland", "Israel",
    "Italy", "Jamaica", "Japan", "Jersey", "Jordan", "Kazakhstan", "Kenya", "Kiribati",
    "Korea, North", "Korea, South", "Kuwait", "Kyrgyzstan", "Laos", "Latvia", "Lebanon", "Lesotho",
    "Liberia", "Libya", "Liechtenstein", "Lithuania", "Luxembourg", "Macedonia", "Madagascar",
    "Malawi", "Malaysia", "Maldives", "Mali", "Malta", "Marshall Islands", "Martinique",
    "Mauritania", "Mauritius", "Mayotte", "Mexico", "Micronesia", "Moldova", "Monaco", "Mongolia",
    "Montenegro", "Montserrat", "Morocco", "Mozambique", "Namibia", "Nauru", "Nepal", "Netherlands",
    "Netherlands Antilles", "New Caledonia", "New Zealand", "Nicaragua", "Niger", "Nigeria", "Niue",
    "Norfolk Island", "Northern Mariana Islands", "Norway", "Oman", "Pakistan", "Palau", "Panama",
    "Papua New Guinea", "Paraguay", "Peru", "Philippines", "Poland", "Portugal", "Puerto Rico",
    "Qatar", "Reunion", "Romania", "Russia", "Rwanda", "Saint Helena", "Saint Kitts and Nevis",
    "Saint Lucia", "Saint Pierre and Miquelon", "Saint Vincent and the Grenadines", "Samoa",
    "San Marino", "Sao Tome and Principe", "Saudi Arabia", "Senegal", "Serbia and Montenegro",
    "Seychelles", "Sierra Leone", "Singapore", "Slovakia", "Slovenia", "Solomon Islands", "Somalia",
    "South Africa", "Spain", "Sri Lanka", "Sudan", "Suriname", "Svalbard", "Swaziland", "Sweden",
    "Switzerland", "Syria", "Taiwan", "Tajikistan", "Tanzania", "Thailand", "Togo", "Tonga",
    "Trinidad and Tobago", "Tunisia", "Turkey", "Turkmenistan", "Turks and Caicos Islands",
    "Tuvalu", "Uganda", "Ukraine", "United Arab Emirates", "United Kingdom", "United States",
    "Uruguay", "Uzbekistan", "Vanuatu", "Vatican", "Venezuela", "Vietnam", "Virgin Islands",
    "Wallis and Futuna", "Western Sahara", "Yemen", "Zambia", "Zimbabwe",
};

// Position i must equal the member's ordinal, and each of the three library tables must hold this
// row at that ordinal. A reordered or missing member therefore shifts every later row and fails.
TEST(GeoTables, EveryEllipsoidRowInOrder) {
  // A one-byte enumeration holds ordinals up to 255, the value used as the worst out-of-range
  // ordinal in OrdinalOutsideTheTableRaises.
  static_assert(sizeof(TGeoEllipsoid) == 1);
  // 61 rows take ordinals 0 to 60, so 61 is the first invalid ordinal.
  ASSERT_EQ(std::size(kEllipsoids), 61u);
  for (size_t i = 0; i < std::size(kEllipsoids); ++i) {
    const TEllipsoidCase& c = kEllipsoids[i];
    // SCOPED_TRACE adds the identifier to every failure inside the loop body, so a failure names
    // its row.
    SCOPED_TRACE(c.Id);
    EXPECT_EQ(static_cast<size_t>(c.Member), i);
    EXPECT_STREQ(GeoEllipsoidId[c.Member], c.Id);
    EXPECT_STREQ(GeoEllipsoidName[c.Member], c.Name);
    // Exact comparisons, so A and B must match the table bit for bit.
    EXPECT_EQ(GeoEllipsoidData[c.Member].a, c.A);
    EXPECT_EQ(GeoEllipsoidData[c.Member].b, c.B);
  }
  // The four spheres, and only they, have a = b.
  int spheres = 0;
  // Counts over the library's GeoEllipsoidData rather than the list above, so a sphere added to
  // the library without a matching list row is still caught.
  for (const auto& axes : GeoEllipsoidData) spheres += axes.a == axes.b ? 1 : 0;
  // The four are Normal Sphere, Authalic Sphere, International 1924 Authalic Sphere and Popular
  // Visualisation Sphere.
  EXPECT_EQ(spheres, 4);
}

// StringIx returns the 1-based position of the match and 0 when there is none. The second call
// shows that the match ignores case.
TEST(GeoTables, NamesAreFoundWithStringIx) {
  EXPECT_EQ(StringIx("gelBess41", GeoEllipsoidId), gelBess41 + 1);
  EXPECT_EQ(StringIx("GELWGS84", GeoEllipsoidId), 1);
  // Works on the name table too, with the same +1 offset against the member.
  EXPECT_EQ(StringIx("Clarke 1880 (IGN)", GeoEllipsoidName), gelClrk80IGN + 1);
  EXPECT_EQ(StringIx("gelNone", GeoEllipsoidId), 0);
}

// Row i + 1 of the library's datum table is compared with entry i of kDatumNames byte for byte,
// including the published typos and stray commas.
TEST(GeoTables, DatumNamesAndRegions) {
  for (size_t i = 0; i < GeoDatums.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_STREQ(GeoDatums[i].Name, kDatumNames[i].first);
    EXPECT_STREQ(GeoDatums[i].Region, kDatumNames[i].second);
    // Each datum's ellipsoid must be a valid ordinal, so indexing GeoEllipsoidData with it stays
    // in range.
    EXPECT_LT(static_cast<int>(GeoDatums[i].Ellipsoid), GeoEllipsoidCount);
    // strlen counts no terminator, so a name exactly as long as the capacity passes.
    EXPECT_LE(std::strlen(GeoDatums[i].Name), size_t{geobasics_detail::DatumNameCapacity});
    EXPECT_LE(std::strlen(GeoDatums[i].Region), size_t{geobasics_detail::DatumRegionCapacity});
    // Every row but WGS 84 itself names the EPSG transformation its values come from.
    if (i + 1 != 269) {
      // Epsg holds the positive EPSG code of the transformation the row's values come from.
      EXPECT_GT(GeoDatums[i].Epsg, 0);
    }
  }
}

// GeoDatumRow takes the 1-based row number and returns nullptr for anything outside 1 to 271.
TEST(GeoTables, DatumRowsAreOneBased) {
  // Row 0 lies below the 1-based range.
  EXPECT_EQ(geobasics_detail::GeoDatumRow(0), nullptr);
  // 272 is one past the last row.
  EXPECT_EQ(geobasics_detail::GeoDatumRow(272), nullptr);
  // The lowest int32 value is written as -2147483647 - 1 because the literal 2147483648 does not
  // fit in int. It probes the lower end of the range check.
  EXPECT_EQ(geobasics_detail::GeoDatumRow(-2147483647 - 1), nullptr);
  // ASSERT, so the dereferences below never see nullptr.
  ASSERT_NE(geobasics_detail::GeoDatumRow(1), nullptr);
  EXPECT_STREQ(geobasics_detail::GeoDatumRow(1)->Name, "ACCRA");
  EXPECT_STREQ(geobasics_detail::GeoDatumRow(271)->Name, "ZANDERIJ");
}

// Expected datum row: the 1-based row number, the ellipsoid, translations DX, DY, DZ in metres,
// scale S, and rotations RX, RY, RZ in arcseconds, as the fixtures test converts them.
struct TDatumCase {
  int Row;
  TGeoEllipsoid Ellipsoid;
  double DX, DY, DZ, S, RX, RY, RZ;
};

TEST(GeoTables, PublishedDatumRows) {
  // Spot rows: two three-parameter shifts, the seven-parameter Amersfoort row used in the docs
  // example, WGS 72, the all-zero WGS 84 identity row, and the last row.
  const TDatumCase cases[] = {
      {1, gelWarOffice, -199, 32, 322, 0, 0, 0, 0},
      {2, gelClrk80, -118, -14, 218, 0, 0, 0, 0},
      {13, gelBess41, 565, 49.9, 465.8, 4.08, -0.409, 0.36, -1.869},
      {268, gelWGS72, 0, 0, 4.5, 0.219, 0, 0, 0.554},
      {269, gelWGS84, 0, 0, 0, 0, 0, 0, 0},
      {271, gelInt24, -265, 120, -358, 0, 0, 0, 0},
  };
  for (const TDatumCase& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.Row));
    // Rows are 1-based and the array is 0-based, so row 13 is GeoDatums[12].
    const auto& d = GeoDatums[static_cast<size_t>(c.Row - 1)];
    // Every comparison is exact, so the table must hold these literals.
    EXPECT_EQ(d.Ellipsoid, c.Ellipsoid);
    EXPECT_EQ(d.DX, c.DX);
    EXPECT_EQ(d.DY, c.DY);
    EXPECT_EQ(d.DZ, c.DZ);
    // The expected S is checked against the table's Scale field.
    EXPECT_EQ(d.Scale, c.S);
    EXPECT_EQ(d.RX, c.RX);
    EXPECT_EQ(d.RY, c.RY);
    EXPECT_EQ(d.RZ, c.RZ);
  }
  // Rows taken from EPSG. DHDN to WGS 84 (1) is a coordinate-frame shift
  // with rotations (-1.04, -0.35, 3.08)″: the table keeps position-vector
  // rotations, so their signs change.
  const auto& dhdn = GeoDatums[216];
  EXPECT_EQ(dhdn.Epsg, 1673);
  EXPECT_EQ(dhdn.Ellipsoid, gelBess41);
  EXPECT_EQ(dhdn.DX, 582.0);
  EXPECT_EQ(dhdn.Scale, 8.3);
  // The published coordinate-frame rotations (-1.04, -0.35, 3.08) are stored here as (1.04, 0.35,
  // -3.08).
  EXPECT_EQ(dhdn.RX, 1.04);
  EXPECT_EQ(dhdn.RY, 0.35);
  EXPECT_EQ(dhdn.RZ, -3.08);
  // S-42/58 Poland, a position-vector shift, keeps its signs.
  const auto& poland = GeoDatums[249];
  EXPECT_EQ(poland.Epsg, 1645);
  // The published position-vector values are stored unchanged, including the negative scale.
  EXPECT_EQ(poland.Scale, -0.84);
  EXPECT_EQ(poland.RX, -0.359);
  EXPECT_EQ(poland.RZ, 0.844);
  // Index 58 is row 59.
  const auto& ed50 = GeoDatums[58];  // EUROPEAN DATUM 1950, Europe: the DMA mean
  EXPECT_EQ(ed50.Epsg, 1133);
  EXPECT_EQ(ed50.Ellipsoid, gelInt24);
  EXPECT_EQ(ed50.DX, -87.0);
  EXPECT_EQ(ed50.DY, -98.0);
  EXPECT_EQ(ed50.DZ, -121.0);
}

// Checks the country table against kCountryNames: the same count, the same name at each index,
// string lengths within the capacities, coordinates in range, and strictly ascending names.
TEST(GeoTables, CountryNamesInOrderAndCapacities) {
  ASSERT_EQ(CountryData.size(), kCountryNames.size());
  for (size_t i = 0; i < CountryData.size(); ++i) {
    const TCountryData& c = CountryData[i];
    SCOPED_TRACE(std::to_string(i) + " " + kCountryNames[i]);
    EXPECT_STREQ(c.Name, kCountryNames[i]);
    EXPECT_LE(std::strlen(c.Name), size_t{geobasics_detail::CountryNameCapacity});
    EXPECT_LE(std::strlen(c.Fips10), size_t{geobasics_detail::CountryFipsCapacity});
    // The ISO codes must fill their capacity exactly, two characters for alpha-2 and three for
    // alpha-3, while the other strings only have to fit.
    EXPECT_EQ(std::strlen(c.ISO3166_2), size_t{geobasics_detail::CountryIso2Capacity});
    EXPECT_EQ(std::strlen(c.ISO3166_3), size_t{geobasics_detail::CountryIso3Capacity});
    EXPECT_LE(std::strlen(c.Capital), size_t{geobasics_detail::CountryCapitalCapacity});
    // Both the country centre and the capital must lie within ±90° latitude and ±180° longitude.
    EXPECT_TRUE(c.CLat >= -90 && c.CLat <= 90 && c.CLong >= -180 && c.CLong <= 180);
    EXPECT_TRUE(c.CapLat >= -90 && c.CapLat <= 90 && c.CapLong >= -180 && c.CapLong <= 180);
    // Skipped for index 0, which has no predecessor. strcmp orders by byte value, so the order is
    // case-sensitive, and the strict < rejects duplicate names. For example, "Congo, Democratic
    // Republic of the" sorts before "Congo, Republic of the" because 'D' < 'R'.
    if (i > 0) {
      EXPECT_LT(std::strcmp(CountryData[i - 1].Name, c.Name), 0);
    }
  }
}

// Full rows at five indexes. TCountryData is built by aggregate initialization, so each
// initializer follows the field order: Name, Fips10, ISO3166_2, ISO3166_3, CLat, CLong, Capital,
// CapLat, CapLong, CapAlt.
TEST(GeoTables, PublishedCountryRows) {
  struct TCase {
    size_t Index;
    TCountryData Row;
  };
  // The United Kingdom row shows a FIPS code ("uk") that differs from its ISO alpha-2 code ("gb"),
  // and Algeria's CapAlt is 0.
  const TCase cases[] = {
      {0, {"Afghanistan", "af", "af", "afg", 33.0, 65.0, "Kabul", 34.5309, 69.1368, 1807}},
      {2, {"Algeria", "ag", "dz", "dza", 28.0, 3.0, "Algiers", 36.7658, 3.0319, 0}},
      {81, {"Gibraltar", "gi", "gi", "gib", 36.13, -5.35, "Gibraltar", 36.1293, -5.352, 447}},
      {217, {"United Kingdom", "uk", "gb", "gbr", 54.0, -2.0, "London", 51.5275, -0.119, 14}},
      {230, {"Zimbabwe", "zi", "zw", "zwe", -20.0, 30.0, "Harare", -17.8292, 31.054, 1480}},
  };
  // Floating-point fields are compared exactly, so the table must hold these literals.
  for (const TCase& c : cases) {
    const TCountryData& r = CountryData[c.Index];
    SCOPED_TRACE(c.Row.Name);
    EXPECT_STREQ(r.Name, c.Row.Name);
    EXPECT_STREQ(r.Fips10, c.Row.Fips10);
    EXPECT_STREQ(r.ISO3166_2, c.Row.ISO3166_2);
    EXPECT_STREQ(r.ISO3166_3, c.Row.ISO3166_3);
    EXPECT_EQ(r.CLat, c.Row.CLat);
    EXPECT_EQ(r.CLong, c.Row.CLong);
    EXPECT_STREQ(r.Capital, c.Row.Capital);
    EXPECT_EQ(r.CapLat, c.Row.CapLat);
    EXPECT_EQ(r.CapLong, c.Row.CapLong);
    EXPECT_EQ(r.CapAlt, c.Row.CapAlt);
  }
}

// Reference values computed with mpmath at 40 digits from the table's axes.
// 1 − b²/a² and 1 − b/a cancel about two and a half digits, hence the
// tolerance of 1024 ulps (2·10⁻¹³ relative).
TEST(GeoEllipsoidHelpers, EccentricityAndFlatteningOfTableEllipsoids) {
  // The third argument is the tolerance in ulps. For WGS 84, a − b = 21384.685755 m, so 1/f = a/(a
  // − b) = 6378137/21384.685755 ≈ 298.257.
  EXPECT_REL_NEAR(GeoEllEccSquared(gelWGS84), 0.006694379990197413546781986, 1024);
  EXPECT_REL_NEAR(RecipFlattening(gelWGS84), 298.2572235604965054114727, 1024);
  EXPECT_REL_NEAR(GeoEllEccSquared(gelGRS80), 0.006694380023011997140497291, 1024);
  EXPECT_REL_NEAR(RecipFlattening(gelGRS80), 298.2572220960369066651326, 1024);
  // A sphere has a = b, so e² is 0, and RecipFlattening returns 0 instead of an infinite 1/f.
  EXPECT_EQ(GeoEllEccSquared(gelSphere), 0.0);
  EXPECT_EQ(RecipFlattening(gelSphere), 0.0);
  EXPECT_EQ(RecipFlattening(gelPopVisSphere), 0.0);
  // Also within 5e-9 of the commonly quoted rounded value 0.00669438.
  EXPECT_NEAR(GeoEllEccSquared(gelWGS84), 0.00669438, 5e-9);
}

TEST(GeoEllipsoidHelpers, NumericOverloads) {
  // The enumeration overload wins for a member, double for a number.
  EXPECT_REL_NEAR(GeoEllEccSquared(gelInt24), GeoEllEccSquared(6378388.0, 6356911.94613), 1024);
  // The one-argument double overload reads its number as a reciprocal flattening; here the
  // tolerance is tighter, 64 ulps.
  EXPECT_REL_NEAR(GeoEllEccSquared(298.257223563), 0.006694379990141316996137234, 64);
  // The int 298 does not convert implicitly to the enumeration, so the double overload runs. With
  // f = 1/298, e² = 2f − f².
  EXPECT_REL_NEAR(GeoEllEccSquared(298), 2.0 / 298 - 1.0 / (298.0 * 298.0), 4);
  // A reciprocal flattening of 0 stands for a sphere and gives e² = 0.
  EXPECT_EQ(GeoEllEccSquared(0.0), 0.0);
  // Either argument may be the larger axis.
  EXPECT_REL_NEAR(GeoEllEccSquared(6378137.0, 6356752.314245), 0.006694379990197413546781986, 1024);
  // With the axes swapped, the result is the same WGS 84 value.
  EXPECT_REL_NEAR(GeoEllEccSquared(6356752.314245, 6378137.0), 0.006694379990197413546781986, 1024);
  // From two axes, 1/f = a/(a − b), the same value as the table case above.
  EXPECT_REL_NEAR(RecipFlattening(6378137.0, 6356752.314245), 298.2572235604965054114727, 1024);
  EXPECT_EQ(RecipFlattening(6371000.0, 6371000.0), 0.0);
  // The one-argument double overload of RecipFlattening reads its number as e²; WGS 84's e² to 14
  // digits gives 1/f near 298.2572235631.
  EXPECT_REL_NEAR(RecipFlattening(0.00669437999014), 298.2572235630587753197801, 1e5);
  EXPECT_EQ(RecipFlattening(0.0), 0.0);
  // e² = 1 means f = 1, so 1/f = 1; e² = 0 above is a sphere and gives 0.
  EXPECT_EQ(RecipFlattening(1.0), 1.0);
  // b = a(1 − 1/rf): 6378137·(1 − 1/298.257223563) ≈ 6356752.3142.
  EXPECT_REL_NEAR(EllipsoidMinAxFlat(6378137.0, 298.257223563), 6356752.314245179497563967, 4);
  // rf = 0 follows the sphere convention and returns a; rf = 1 on the next line means f = 1 and b
  // = 0.
  EXPECT_EQ(EllipsoidMinAxFlat(6378137.0, 0.0), 6378137.0);
  EXPECT_EQ(EllipsoidMinAxFlat(6378137.0, 1.0), 0.0);
  // b = a√(1 − e²); given WGS 84's e², it reaches nearly the same minor axis as the flattening
  // form.
  EXPECT_REL_NEAR(EllipsoidMinAxEcc(6378137.0, 0.00669437999014), 6356752.314245183711684009, 4);
  // e² = 0 gives b = a, and e² = 1 on the next line gives b = 0.
  EXPECT_EQ(EllipsoidMinAxEcc(6378137.0, 0.0), 6378137.0);
  EXPECT_EQ(EllipsoidMinAxEcc(6378137.0, 1.0), 0.0);
}

TEST(GeoEllipsoidHelpers, InvalidArgumentsRaise) {
  const double nan = std::nan("");
  // -1, 0.5, 1e-300 and NaN are rejected, while 0 and 1 are accepted in NumericOverloads. The
  // value 0.5 would mean f = 2 and b = −a.
  for (double rf : {-1.0, 0.5, 1e-300, nan}) {
    SCOPED_TRACE(rf);
    EXPECT_THROW_MSG(EllipsoidMinAxFlat(6378137.0, rf), EVexaGeoBasicsError,
                     "invalid reciprocal flattening");
  }
  // e² below 0, above 1, or NaN is rejected by both functions that take e²; the bounds 0 and 1
  // themselves pass in NumericOverloads.
  for (double e2 : {-0.1, 1.5, nan}) {
    SCOPED_TRACE(e2);
    EXPECT_THROW_MSG(EllipsoidMinAxEcc(6378137.0, e2), EVexaGeoBasicsError, "invalid eccentricity");
    EXPECT_THROW_MSG(RecipFlattening(e2), EVexaGeoBasicsError, "invalid eccentricity");
  }
}

TEST(GeoEllipsoidHelpers, OrdinalOutsideTheTableRaises) {
  // 61 is the first ordinal past the 61 rows; 255 on the next line is the largest value a one-byte
  // enumeration can hold.
  const auto bad = static_cast<TGeoEllipsoid>(61);
  const auto worst = static_cast<TGeoEllipsoid>(255);
  // The outputs start at sentinel values, so a write before a throw shows up in the checks at the
  // end.
  double x = 1, y = 2, z = 3;
  int32_t zone = 7;
  EXPECT_THROW_MSG(GeoEllEccSquared(bad), EVexaGeoBasicsError, "invalid ellipsoid");
  EXPECT_THROW_MSG(RecipFlattening(worst), EVexaGeoBasicsError, "invalid ellipsoid");
  EXPECT_THROW_MSG(GeoToCartesian(0, 0, 0, bad, x, y, z), EVexaGeoBasicsError, "invalid ellipsoid");
  EXPECT_THROW_MSG(CartesianToGeo(1, 2, 3, bad, x, y, z), EVexaGeoBasicsError, "invalid ellipsoid");
  EXPECT_THROW_MSG(ArcLengthOfMeridian(0.5, bad), EVexaGeoBasicsError, "invalid ellipsoid");
  EXPECT_THROW_MSG(LatLongToTM(0.5, 0.1, 0, bad, x, y), EVexaGeoBasicsError, "invalid ellipsoid");
  EXPECT_THROW_MSG(TMToLatLong(1, 2, 0, bad, x, y), EVexaGeoBasicsError, "invalid ellipsoid");
  // LatLongToUTM is the only call here with a zone output, which starts at 7.
  EXPECT_THROW_MSG(LatLongToUTM(48, 16, bad, zone, x, y), EVexaGeoBasicsError, "invalid ellipsoid");
  // The coordinates are ordinary values, so only the ellipsoid can cause the throw.
  EXPECT_THROW_MSG(UTMToLatLong(5e5, 5e6, 33, false, bad, x, y), EVexaGeoBasicsError, "invalid ellipsoid");
  EXPECT_THROW_MSG(LatLongToUPS(88, 0, bad, x, y), EVexaGeoBasicsError, "invalid ellipsoid");
  EXPECT_THROW_MSG(UPSToLatLong(2e6, 2e6, false, bad, x, y), EVexaGeoBasicsError, "invalid ellipsoid");
  // The outputs were not touched.
  EXPECT_EQ(zone, 7);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 2.0);
  EXPECT_EQ(z, 3.0);
}

}  // namespace
}  // namespace vexa
