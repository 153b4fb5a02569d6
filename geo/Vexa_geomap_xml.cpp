// Vexa_geomap: the calibration XML files (docs/FORMATS.md, "Map calibration
// XML") — the writer, the reader of the map and ParseCalibData. Both readers
// read a calibration aside and hand it over only when it is complete.

#include <algorithm>
#include <functional>
#include <span>
#include <string>

#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_math1.h"
#include "fundora/Vexa_stringl.h"
#include "fundora/Vexa_streams.h"
#include "fundora/Vexa_xmlcore.h"
#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geocalib.h"
#include "geo/internal/Vexa_geomap_detail.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

namespace {

/// TDecPSep ordinals of the scanners: a point, or a point or a comma.
constexpr int32_t kPointSeparator = 1;
constexpr int32_t kEitherSeparator = 3;

/// The next element after the header line: its tag index, attributes, content.
using TNextElement = std::function<int32_t(std::string& Attr, std::string& Content)>;

/// What the map's reader and ParseCalibData do differently.
struct TReadRules {
  // When false, lines with fewer than 3 points are read and counted but not stored.
  bool KeepShortLines;       ///< keep graticule lines of fewer than 3 points
  // A model attribute whose name is unknown gives cmUndefined, not this value.
  TCalibModel MissingModel;  ///< the model when the header names none
  /// Raises the format error with Text.
  std::function<void(const std::string& Text)> Fail;
};

// Builds the opening tag from the tag table; ElementEnd builds the matching closing tag.
std::string ElementStart(TGeoMapXmlTag Tag) { return "<" + GeoMapXmlTagNames[Tag] + ">"; }
std::string ElementEnd(TGeoMapXmlTag Tag) { return "</" + GeoMapXmlTagNames[Tag] + ">"; }

// ---------------------------------------------------------------- scanning

/// A real number filling the whole field (blanks around it allowed).
bool ScanRealField(const std::string& Field, bool AllowExp, int32_t SepMode, double& Value) {
  // Positions are 1-based. Pos still being 1 means no number was read, and any non-blank text
  // after the number rejects the field: " 12.5 " is accepted, but "12.5x" and "" are rejected.
  // Value is changed only on success.
  int32_t Pos = 1;
  const double v = ScanFPNum(Field, AllowExp, SepMode, Pos);
  if (Pos == 1 || !xmlcore::TrimXml(std::string_view(Field).substr(static_cast<size_t>(Pos - 1))).empty()) {
    return false;
  }
  Value = v;
  return true;
}

/// An int32 filling the whole field (blanks around it allowed).
bool ScanIntField(const std::string& Field, int32_t& Value) {
  int32_t Pos = 1;
  // Uses the same whole-field rule as ScanRealField, but for a decimal integer.
  const int32_t v = ScanDecimal(Field, Pos);
  if (Pos == 1 || !xmlcore::TrimXml(std::string_view(Field).substr(static_cast<size_t>(Pos - 1))).empty()) {
    return false;
  }
  Value = v;
  return true;
}

/// The bracketed items "[a,b,...]" of Content with exactly Fields fields
/// each. Read gets the fields of every item and tells whether they are
/// well formed; the result is the number of well-formed items. An item
/// without its closing bracket ends the scan; every step moves on.
int64_t ScanItems(const std::string& Content, size_t Fields,
                  const std::function<bool(const std::vector<std::string>& Parts)>& Read) {
  int64_t Count = 0;
  std::vector<std::string> Parts;
  size_t Pos = 0;
  for (;;) {
    const size_t Open = Content.find('[', Pos);
    if (Open == std::string::npos) {
      break;
    }
    const size_t Close = Content.find(']', Open + 1);
    if (Close == std::string::npos) {
      break;
    }
    Pos = Close + 1;
    const std::string_view Inner = std::string_view(Content).substr(Open + 1, Close - Open - 1);
    // An item with the wrong number of commas is skipped, but scanning resumes after its ']'. With
    // Fields 2, "[1,2] [3] [4,5]" passes two items to Read and skips "[3]".
    if (static_cast<size_t>(std::count(Inner.begin(), Inner.end(), ',')) != Fields - 1) {
      continue;
    }
    Parts.clear();
    size_t From = 0;
    for (size_t f = 0; f < Fields; ++f) {
      // The last field runs to the end of the item, so the field count always equals Fields.
      const size_t Comma = f + 1 < Fields ? Inner.find(',', From) : Inner.size();
      Parts.emplace_back(Inner.substr(From, Comma - From));
      From = Comma + 1;
    }
    // Only items that Read accepts are counted, so malformed items lower the count that the
    // callers compare with npoints.
    if (Read(Parts)) {
      ++Count;
    }
  }
  return Count;
}

/// The text of attribute Name (the name in any case, as the element
/// names), unescaped; empty when absent.
std::string Attribute(const std::string& Attr, std::string_view Name) {
  std::string Text;
  // A missing attribute and an empty one both give an empty string.
  return xmlcore::HeaderAttribute(Attr, Name, Text) ? xmlcore::UnescapeXmlText(Text) : std::string();
}

/// The npoints attribute; 0 when absent or unreadable.
int64_t DeclaredCount(const std::string& Attr) {
  const std::string Text = Attribute(Attr, "npoints");
  int32_t Pos = 1;
  return Text.empty() ? 0 : ScanDecimal(Text, Pos);
}

std::string Trimmed(const std::string& Content) { return std::string(xmlcore::TrimXml(Content)); }

// ---------------------------------------------------------------- reading

/// Model, map and caption of the header line.
void ReadHeader(const std::string& Line, const TReadRules& Rules, TCalibData& Data, TCalibModel& Model) {
  std::string Text;
  // The rule's default applies only when the header has no model attribute.
  Model = Rules.MissingModel;
  if (xmlcore::HeaderAttribute(Line, "model", Text)) {
    const std::string Name(xmlcore::TrimXml(xmlcore::UnescapeXmlText(Text)));
    const int32_t Ix = StringIx(Name, std::span<const char* const>(CalibModelNames));
    // StringIx is 1-based, with 0 meaning the name was not found, so the enum value is Ix-1.
    Model = Ix > 0 ? static_cast<TCalibModel>(Ix - 1) : cmUndefined;
  }
  if (xmlcore::HeaderAttribute(Line, "map", Text)) {
    Data.MapFName = xmlcore::UnescapeXmlText(Text);
  }
  if (xmlcore::HeaderAttribute(Line, "caption", Text)) {
    Data.Caption = xmlcore::UnescapeXmlText(Text);
  }
}

void ReadCalLine(const std::string& Attr, const std::string& Content, const TReadRules& Rules, TCalibData& Data) {
  std::string Type;
  // A missing type attribute leaves Type empty, and the check below then raises the error.
  xmlcore::HeaderAttribute(Attr, "type", Type);
  // The kind is trimmed and lowercased first, so the type name matches in any case.
  const std::string Kind = LowerCase(Trimmed(xmlcore::UnescapeXmlText(Type)));
  if (Kind != GratLineKindNames[gtlParallel] && Kind != GratLineKindNames[gtlMeridian]) {
    Rules.Fail("invalid type of graticule line: type=\"" + Type + "\"");
  }
  TCalibLine Line;
  Line.LineType = Kind == GratLineKindNames[gtlParallel] ? gtlParallel : gtlMeridian;
  const std::string Value = Attribute(Attr, "value");
  int32_t Pos = 1;
  // A missing value attribute gives 0.0. A present value may use an exponent and either decimal
  // separator.
  Line.LineValue = Value.empty() ? 0.0 : ScanFPNum(Value, true, kEitherSeparator, Pos);
  const int64_t Found = ScanItems(Content, 2, [&Line](const std::vector<std::string>& F) {
    int32_t x = 0, y = 0;
    if (!ScanIntField(F[0], x) || !ScanIntField(F[1], y)) {
      return false;
    }
    // Points beyond MaxCalibLinePoints are counted but not stored, so Found can exceed NumPoints.
    if (Line.NumPoints < MaxCalibLinePoints) {
      Line.CalPoints[static_cast<size_t>(Line.NumPoints++)] = TPoint{x, y};
    }
    return true;
  });
  // An absent npoints attribute counts as 0, so any point then causes the error. A line with no
  // points and no npoints passes this check.
  if (Found != DeclaredCount(Attr)) {
    Rules.Fail("specified number of calibration points and actual number does not match");
  }
  // Lines of fewer than 3 points are kept only under KeepShortLines, and lines beyond
  // MaxCalibLines are dropped without an error.
  if ((Found >= 3 || Rules.KeepShortLines) && Data.NumCalLines < MaxCalibLines) {
    Data.CalLines[static_cast<size_t>(Data.NumCalLines++)] = Line;
  }
}

void ReadCalQuads(const std::string& Attr, const std::string& Content, const TReadRules& Rules, TCalibData& Data) {
  const int64_t Found = ScanItems(Content, 4, [&Data](const std::vector<std::string>& F) {
    TCalQuad Q;
    // Latitude and longitude accept only a decimal point and no exponent, unlike the graticule
    // line's value.
    if (!ScanRealField(F[0], false, kPointSeparator, Q.Latitude) ||
        !ScanRealField(F[1], false, kPointSeparator, Q.Longitude) || !ScanIntField(F[2], Q.MapX) ||
        !ScanIntField(F[3], Q.MapY)) {
      return false;
    }
    if (Data.NumCalQuads < MaxCalQuads) {
      Data.CalQuads[static_cast<size_t>(Data.NumCalQuads++)] = Q;
    }
    return true;
  });
  // The same count check as for graticule lines; quads beyond MaxCalQuads are counted here but not
  // stored.
  if (Found != DeclaredCount(Attr)) {
    Rules.Fail("specified number of calibration points and actual number does not match");
  }
}

void ReadCorners(const std::string& Content, TCalibData& Data) {
  // Corners fill Data.Corners in order. Extra items are ignored, and malformed ones are skipped
  // without an error, because no count is checked.
  size_t Corner = 0;
  ScanItems(Content, 2, [&](const std::vector<std::string>& F) {
    TCoords C;
    if (!ScanRealField(F[0], false, kPointSeparator, C.Latit) ||
        !ScanRealField(F[1], false, kPointSeparator, C.Longit)) {
      return false;
    }
    if (Corner < Data.Corners.size()) {
      Data.Corners[Corner++] = C;
    }
    return true;
  });
}

/// The elements after the header line up to "/geomap" or the first unknown
/// or malformed element (or the end of the input).
void ReadElements(const TNextElement& Next, const TReadRules& Rules, TCalibData& Data) {
  std::string Attr, Content;
  for (;;) {
    const int32_t Tag = Next(Attr, Content);
    // A negative tag, the closing geomap tag or an invalid element ends the read, which keeps
    // whatever has been read so far.
    if (Tag < 0 || Tag == gmxGeoMapEnd || Tag == gmxInvalid) {
      return;
    }
    switch (Tag) {
      case gmxCalLine:
        ReadCalLine(Attr, Content, Rules, Data);
        break;
      case gmxCorners:
        ReadCorners(Content, Data);
        break;
      case gmxResolution: {
        double Value = 0;
        // An unreadable resolution is stored as 0, the same value for which the writer omits the
        // element.
        Data.Resolution = ScanRealField(Content, true, kPointSeparator, Value) ? Value : 0.0;
        break;
      }
      case gmxUTMZone: {
        int32_t Zone = 0;
        // A zone that is unreadable or outside 1 to 60 is stored as -1, which the writer treats as
        // "no zone".
        Data.UTMZone = ScanIntField(Content, Zone) && Zone >= 1 && Zone <= 60 ? Zone : -1;
        break;
      }
      case gmxUTMSouth:
        // Only "true" in any case, with blanks around it, gives true; any other content gives
        // false.
        Data.UTMSouth = SameText(Trimmed(Content), "true");
        break;
      case gmxEllipsoid: {
        const int32_t Ix = StringIx(Trimmed(Content), std::span<const char* const>(GeoEllipsoidId));
        // An unknown ellipsoid name falls back to WGS84.
        Data.Ellipsoid = Ix > 0 ? static_cast<TGeoEllipsoid>(Ix - 1) : gelWGS84;
        break;
      }
      case gmxCalQuads:
        ReadCalQuads(Attr, Content, Rules, Data);
        break;
      default:
        break;  // other elements of the map's files are skipped
    }
  }
}

/// Reads a whole calibration after its header line into a fresh record.
void ReadCalibration(const std::string& HeaderLine, const TNextElement& Next, const TReadRules& Rules,
                     TCalibData& Data, TCalibModel& Model) {
  // The record is reset first, so nothing from an earlier calibration survives in it.
  Data = TCalibData{};
  ReadHeader(HeaderLine, Rules, Data, Model);
  ReadElements(Next, Rules, Data);
}

TReadRules ParseRules() {
  // ParseCalibData's rules: short lines are kept, a missing model means biquadratic, and errors
  // are thrown with the routine's name.
  return {true, cmBiquadraticPn,
          [](const std::string& Text) { throw EVexaGeoMapError(RoutineMessage("ParseCalibData", Text)); }};
}

bool ParseAfterHeader(const std::string& HeaderLine, const TNextElement& Next, TCalibData& CalData,
                      TCalibModel& CalibModel) {
  // The calibration is read into a separate record, and the caller's CalData and CalibModel are
  // assigned only after ReadCalibration returns. A format error therefore leaves them unchanged.
  // Once a header has been found, the result is always true.
  auto Data = std::make_unique<TCalibData>();
  TCalibModel Model = cmUndefined;
  ReadCalibration(HeaderLine, Next, ParseRules(), *Data, Model);
  CalData = std::move(*Data);
  CalibModel = Model;
  return true;
}

}  // namespace

// ====================================================================== writer

namespace geomap_detail {

std::string CalibrationXmlText(bool CreateHeader, const std::string& DataID, const TCalibData& CalData,
                               TCalibModel CalibModel) {
  const auto& Tags = GeoMapXmlTagNames;
  std::string T;
  const auto Line = [&T](const std::string& S) {
    T += S;
    T += sLineBreak;
  };
  if (CreateHeader) {
    Line("<?xml version=\"1.0\"?>");
  }
  Line("");
  Line("<!-- TGeoMap Calibration / Corvel -->");
  // A model value past cmUndefined is written under cmUndefined's name.
  const size_t Model = std::min<size_t>(CalibModel, cmUndefined);
  Line("<" + Tags[gmxGeoMap] + " sig=\"Corvel\" vers=\"1.0\" id=\"" + xmlcore::EscapeXmlText(DataID) +
       "\" model=\"" + CalibModelNames[Model] + "\" map=\"" + xmlcore::EscapeXmlText(CalData.MapFName) +
       "\" caption=\"" + xmlcore::EscapeXmlText(CalData.Caption) + "\">");
  Line(ElementStart(gmxCorners));
  std::string Items;
  // All corners are written with 5 decimals, whether or not they were set.
  for (const TCoords& C : CalData.Corners) {
    Items += "[" + xmlcore::XmlValueText(C.Latit, 5) + "," + xmlcore::XmlValueText(C.Longit, 5) + "] ";
  }
  Line(Items);
  Line(ElementEnd(gmxCorners));
  // Resolution is written only when it is positive, which matches the reader's 0 for "absent".
  if (CalData.Resolution > 0) {
    Line(ElementStart(gmxResolution) + xmlcore::XmlValueText(CalData.Resolution, 3) + ElementEnd(gmxResolution));
  }
  // UTMSouth is written only together with a valid zone.
  if (CalData.UTMZone >= 1 && CalData.UTMZone <= 60) {
    Line(ElementStart(gmxUTMZone) + IntToStr(CalData.UTMZone) + ElementEnd(gmxUTMZone));
    Line(ElementStart(gmxUTMSouth) + (CalData.UTMSouth ? "TRUE" : "FALSE") + ElementEnd(gmxUTMSouth));
  }
  const auto Ellipsoid = static_cast<size_t>(CalData.Ellipsoid);
  // An out-of-range ellipsoid is written as WGS84, the same fallback the reader uses.
  Line(ElementStart(gmxEllipsoid) + GeoEllipsoidId[Ellipsoid < GeoEllipsoidId.size() ? Ellipsoid : size_t{gelWGS84}] +
       ElementEnd(gmxEllipsoid));
  // The counts are clamped to the array sizes, so a corrupt count cannot read beyond the stored
  // lines or points.
  const int32_t NumLines = std::clamp(CalData.NumCalLines, 0, MaxCalibLines);
  for (size_t l = 0; l < static_cast<size_t>(NumLines); ++l) {
    const TCalibLine& L = CalData.CalLines[l];
    const int32_t Points = std::clamp(L.NumPoints, 0, MaxCalibLinePoints);
    Line("<" + Tags[gmxCalLine] + " type=\"" + GratLineKindNames[L.LineType == gtlMeridian ? 0 : 1] +
         "\" value=\"" + xmlcore::XmlValueText(L.LineValue, -1) + "\" npoints=\"" + IntToStr(Points) + "\">");
    Items.clear();
    for (size_t p = 0; p < static_cast<size_t>(Points); ++p) {
      Items += "[" + IntToStr(L.CalPoints[p].X) + "," + IntToStr(L.CalPoints[p].Y) + "] ";
    }
    Line(Items);
    Line(ElementEnd(gmxCalLine));
  }
  const int32_t NumQuads = std::clamp(CalData.NumCalQuads, 0, MaxCalQuads);
  // The quads element is omitted when there are none; the reader then leaves NumCalQuads at 0.
  if (NumQuads > 0) {
    Line("<" + Tags[gmxCalQuads] + " npoints=\"" + IntToStr(NumQuads) + "\">");
    Items.clear();
    for (size_t i = 0; i < static_cast<size_t>(NumQuads); ++i) {
      const TCalQuad& Q = CalData.CalQuads[i];
      Items += "[" + xmlcore::XmlValueText(Q.Latitude, 5) + "," + xmlcore::XmlValueText(Q.Longitude, 5) + "," +
               IntToStr(Q.MapX) + "," + IntToStr(Q.MapY) + "] ";
    }
    Line(Items);
    Line(ElementEnd(gmxCalQuads));
  }
  Line("<" + Tags[gmxGeoMapEnd] + ">");
  return T;
}

}  // namespace geomap_detail

void WriteRawCalDataToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID,
                                  const TCalibData& CalData, TCalibModel CalibModel) {
  OutFile.Write(geomap_detail::CalibrationXmlText(CreateHeader, DataID, CalData, CalibModel));
}

std::string TGeoMap::CalibrationText(bool CreateHeader, const std::string& DataID) {
  // Recomputes the extents and resolution and stores the current image name in the live
  // calibration before writing, so calling this changes FCal->Data.
  CalcExtentsAndResolution();
  FCal->Data.MapFName = FMapImgName;
  return geomap_detail::CalibrationXmlText(CreateHeader, DataID, FCal->Data, FCal->Model);
}

void TGeoMap::WriteCalDataToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID) {
  OutFile.Write(CalibrationText(CreateHeader, DataID));
}

void TGeoMap::SaveCalDataAsXML(const std::string& FileName, const std::string& DataID) {
  const std::string Text = CalibrationText(true, DataID);
  // The whole text is built before the file is touched, so any failure while building it happens
  // before any write.
  WriteFileThroughTemporary(FileName, [&Text](TStream& File) {
    File.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
  });
}

void TGeoMap::SaveCalDataAsXML(TStream* OutStream, const std::string& DataID) {
  // A null stream is ignored, and nothing is written.
  if (OutStream == nullptr) {
    return;
  }
  const std::string Text = CalibrationText(true, DataID);
  OutStream->WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
}

// ====================================================================== readers

bool ParseCalibData(const std::string& FName, const std::string& DataID, TCalibData& CalData,
                    TCalibModel& CalibModel) {
  TTextReader File;
  // A path that is not a regular file, or that cannot be opened, returns false and leaves CalData
  // unchanged.
  if (!geomap_detail::IsRegularFile(FName) || !File.Open(FName)) {
    return false;
  }
  std::string Header;
  // Returns false when no geomap header with a matching DataID is found.
  if (!xmlcore::FindHeaderLineInTextFile(File, GeoMapXmlTagNames[gmxGeoMap], DataID, Header)) {
    return false;
  }
  return ParseAfterHeader(
      Header,
      [&File](std::string& Attr, std::string& Content) {
        return ReadNextTagInTextFile(File, GeoMapXmlTagNames, Attr, Content);
      },
      CalData, CalibModel);
}

bool ParseCalibData(TStream* InStream, const std::string& DataID, TCalibData& CalData, TCalibModel& CalibModel) {
  std::string Header;
  if (InStream == nullptr ||
      !xmlcore::FindHeaderLineInStream(*InStream, GeoMapXmlTagNames[gmxGeoMap], DataID, Header)) {
    return false;
  }
  return ParseAfterHeader(
      Header,
      [InStream](std::string& Attr, std::string& Content) {
        return ReadNextTagInStream(*InStream, GeoMapXmlTagNames, Attr, Content);
      },
      CalData, CalibModel);
}

bool TGeoMap::ReadCalibrationAfterHeader(const std::string& HeaderLine, const TNextElement& NextElement) {
  // The map's own rules: lines under 3 points are dropped, a missing model is cmUndefined, and
  // errors are thrown with the component's message.
  const TReadRules Rules{false, cmUndefined, [this](const std::string& Text) {
                           throw EVexaGeoMapError(ComponentMessage(*this, "\": " + Text));
                         }};
  auto Data = std::make_unique<TCalibData>();
  TCalibModel Model = cmUndefined;
  // If reading throws, FCal is left exactly as it was.
  ReadCalibration(HeaderLine, NextElement, Rules, *Data, Model);
  // Complete: hand it over, then its image.
  FCal->Data = std::move(*Data);
  FCal->Model = Model;
  FRestoreBiQuadOK = false;
  FRestoreParaIpOK = false;
  if (!FCal->Data.MapFName.empty()) {
    try {
      // If loading the image throws, the image is forgotten and the calibration recalculated
      // before rethrowing, so the new calibration data stays without an image.
      SetMapImgName(FCal->Data.MapFName);
    } catch (...) {
      ForgetMapImage();
      RecalcCalibration();
      throw;
    }
  }
  RecalcCalibration();
  // For cmParabolicIp the result tells whether the graticule could be fitted; for every other
  // model it is true.
  return Model == cmParabolicIp ? FCal->GraticuleFitted() : true;
}

bool TGeoMap::ReadCalDataFromOpenXMLFile(TTextReader& InFile, const std::string& DataID) {
  std::string Header;
  if (!xmlcore::FindHeaderLineInTextFile(InFile, GeoMapXmlTagNames[gmxGeoMap], DataID, Header)) {
    return false;
  }
  return ReadCalibrationAfterHeader(Header, [&InFile](std::string& Attr, std::string& Content) {
    return ReadNextTagInTextFile(InFile, GeoMapXmlTagNames, Attr, Content);
  });
}

bool TGeoMap::LoadCalDataFromXML(const std::string& FName, const std::string& DataID) {
  TTextReader File;
  if (!geomap_detail::IsRegularFile(FName) || !File.Open(FName)) {
    return false;
  }
  return ReadCalDataFromOpenXMLFile(File, DataID);
}

bool TGeoMap::LoadCalDataFromXML(TStream* InStream, const std::string& DataID) {
  std::string Header;
  if (InStream == nullptr ||
      !xmlcore::FindHeaderLineInStream(*InStream, GeoMapXmlTagNames[gmxGeoMap], DataID, Header)) {
    return false;
  }
  return ReadCalibrationAfterHeader(Header, [InStream](std::string& Attr, std::string& Content) {
    return ReadNextTagInStream(*InStream, GeoMapXmlTagNames, Attr, Content);
  });
}

void TGeoMap::SetCalDatName(const std::string& Name) {
  // The name is stored even if the file holds no readable calibration.
  if (geomap_detail::IsRegularFile(Name)) {
    FCalDatName = Name;
    // A file without a readable calibration keeps the calibration the map
    // had; only the name changes.
    static_cast<void>(LoadCalDataFromXML(Name, ""));
  } else {
    // A name that is not a regular file discards the image and leaves FCalDatName unchanged.
    ForgetMapImage();
  }
  Invalidate();
}

}  // namespace vexa
