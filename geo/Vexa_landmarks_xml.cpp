// Vexa_geomap, landmarks: the landmark XML file (docs/FORMATS.md, "Landmark
// XML"). The reader finds the set's header line, reads its landmark elements
// aside up to "/gmlandmarks" and only then replaces the list; the writer
// writes every attribute the reader knows, escaped, so that a written set
// reads back as the same records.

#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/Vexa_math1.h"
#include "fundora/Vexa_streams.h"
#include "fundora/Vexa_xmlcore.h"
#include "geo/Vexa_geomap.h"
#include "geo/Vexa_landmarks.h"
#include "geo/internal/Vexa_geomap_detail.h"
#include "geo/internal/Vexa_landmarks_detail.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

namespace landmarks_detail {

namespace {

/// The layout of the "date" attribute (ScanDateTime) and the same for
/// FormatDateTime.
constexpr const char* kDateScanLayout = "yyyymmddHHMMSS";
// The writer's spelling of the same layout for FormatDateTime, which names minutes "nn". It gives
// the fourteen digits that kDateScanLayout reads back.
constexpr const char* kDateFormat = "yyyymmddhhnnss";
/// TDecPSep ordinal of the scanners: a point or a comma.
constexpr int32_t kEitherSeparator = 3;

/// Lower-case ASCII copy of a short name.
std::string Lower(std::string_view S) {
  // Only ASCII 'A'..'Z' change, so bytes of other encodings pass through unchanged. Attribute
  // names are compared through this copy, which makes "LAT" match "lat".
  std::string L(S);
  for (char& c : L) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return L;
}

// Only the four whitespace characters XML allows between attributes count here. The test does not
// depend on the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Walks the attribute text once and calls Visit for each name="value" pair in order, repeated
// names included. Names keep their case, and values are passed raw, before unescaping. For
// example, `lat="1" x /` visits ("lat", "1"), and the bare "x" is dropped.
void ForEachAttribute(std::string_view Attr,
                      const std::function<void(std::string_view Name, std::string_view Value)>& Visit) {
  size_t p = 0;
  const size_t n = Attr.size();
  while (p < n) {
    // Skipping '/' as well keeps the slash of a self-closing "/>" from being read as a name.
    while (p < n && (IsSpace(Attr[p]) || Attr[p] == '/')) {
      ++p;
    }
    const size_t NameStart = p;
    while (p < n && !IsSpace(Attr[p]) && Attr[p] != '=' && Attr[p] != '/') {
      ++p;
    }
    const std::string_view Name = Attr.substr(NameStart, p - NameStart);
    while (p < n && IsSpace(Attr[p])) {
      ++p;
    }
    // A name with no '=' after it is dropped. When no character was consumed, p is advanced so
    // that every pass of the outer loop makes progress.
    if (p >= n || Attr[p] != '=') {
      if (p == NameStart) {
        ++p;  // a stray character: move on
      }
      continue;
    }
    ++p;
    while (p < n && IsSpace(Attr[p])) {
      ++p;
    }
    // The position stays where it is, so an unquoted value's characters are read next as a name.
    // With `a=1 b="2"`, "1" is dropped as a bare name and b is still visited.
    if (p >= n || (Attr[p] != '"' && Attr[p] != '\'')) {
      continue;  // a value without quotes is no value
    }
    const char Quote = Attr[p++];
    // With no closing quote, find returns npos and the value runs to the end of the text. p then
    // becomes n + 1, which ends the loop.
    const size_t End = std::min(Attr.find(Quote, p), n);
    // An empty name, as in `="x"`, consumes its value without a visit.
    if (!Name.empty()) {
      Visit(Name, Attr.substr(p, End - p));
    }
    p = End + 1;
  }
}

// The test ignores case and looks for a substring, so "TRUE" and "True" read as true. Empty text,
// or text without "true", reads as false.
bool ContainsTrue(std::string_view Value) { return Lower(Value).find("true") != std::string::npos; }

std::string TextValue(std::string_view Value) {
  // Text without '&' is copied as it is; only text holding an entity goes through the unescaper.
  return Value.find('&') == std::string_view::npos ? std::string(Value) : xmlcore::UnescapeXmlText(Value);
}

// The scanners take 1-based positions, so Pos = 1 starts at the first character.
int32_t IntValue(std::string_view Value) {
  int32_t Pos = 1;
  return ScanDecimal(TextValue(Value), Pos);
}

TColor ColorValue(std::string_view Value) {
  int32_t Pos = 1;
  // The scanned number is taken as its unsigned 32-bit pattern. All eight hex digits that
  // ColorText writes come back as the same colour.
  return static_cast<TColor>(static_cast<uint32_t>(ScanHex(TextValue(Value), Pos)));
}

double RealValue(std::string_view Value) {
  int32_t Pos = 1;
  // kEitherSeparator lets "1.5" and "1,5" scan alike.
  return ScanFPNum(TextValue(Value), true, kEitherSeparator, Pos);
}

// Keeps the low 8 bits: 300 gives 44 and -1 gives 255.
uint8_t LowByte(int32_t Value) { return static_cast<uint8_t>(static_cast<uint32_t>(Value) & 0xFFu); }

TDateTime DateValue(std::string_view Value) {
  int32_t Pos = 1;
  return ScanDateTime(TextValue(Value), kDateScanLayout, lgNone, Pos);
}

// Characters 0 to 3 stand for bold, italic, underline and strikeout, and only '1' sets a style.
// "0101" gives italic and strikeout. A shorter text such as "1" gives bold only.
TFontStyles FontStylesValue(std::string_view Value) {
  TFontStyles Styles = 0;
  const TFontStyle Order[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
  for (size_t i = 0; i < 4 && i < Value.size(); ++i) {
    if (Value[i] == '1') {
      Styles |= FontStyleBit(Order[i]);
    }
  }
  return Styles;
}

std::string FontStylesText(TFontStyles Styles) {
  // Always four characters, the inverse of FontStylesValue. Style bits outside these four are not
  // written.
  std::string T = "0000";
  const TFontStyle Order[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
  for (size_t i = 0; i < 4; ++i) {
    if ((Styles & FontStyleBit(Order[i])) != 0) {
      T[i] = '1';
    }
  }
  return T;
}

std::string ColorText(TColor Color) { return Hex(static_cast<int32_t>(Color), 8); }

std::string DateText(TDateTime Time) {
  // The negated range test also sends NaN to the empty text.
  if (!(Time >= MinDateTime && Time < MaxDateTime + 1)) {
    return "";  // no date: reads back as 0
  }
  // A time the formatter rejects is written as an empty date too.
  try {
    return FormatDateTime(kDateFormat, Time);
  } catch (const EConvertError&) {
    return "";
  }
}

std::string ElementName(TLandMarkElement Kind) {
  // A Kind outside the name table is written as lmCross's name. All element names are written in
  // lower case.
  return Lower(LMTypeNames[Kind < LMTypeNames.size() ? static_cast<size_t>(Kind) : size_t{lmCross}]);
}

namespace {

/// The attributes of a landmark element, in the order the writer puts them.
enum TLandMarkAttr : uint8_t {
  // The order is both the writer's attribute order and the bit index in LandMarkFromAttributes'
  // Seen mask. There are 26 attributes, so the mask fits in 32 bits.
  laLat, laLong, laAlti, laClass, laUserTag, laElement, laSize, laDir, laLeng, laColorFG, laColorBG, laTransp,
  laId, laDate, laCapText, laCapSize, laCapFnm, laCapFst, laCapFGCol, laCapBGCol, laCapTransp, laCapDir,
  laCapDx, laCapDy, laCapHAl, laCapVAl, laCount
};

// Indexed by TLandMarkAttr, so entries must stay in the enum's order and in lower case. The
// longest is "captransp", nine characters.
constexpr std::array<const char*, laCount> kAttrNames{
    "lat",    "long",   "alti",     "class",    "usertag",   "element", "size",  "dir",   "leng",
    "colorfg", "colorbg", "transp", "id",       "date",      "captext", "capsize", "capfnm", "capfst",
    "capfgcol", "capbgcol", "captransp", "capdir", "capdx",  "capdy",   "caphal", "capval"};

int AttrIndex(std::string_view Name) {
  // A name longer than nine characters cannot match any entry, so it is refused before the
  // lower-case copy is made.
  if (Name.size() > 9) {
    return -1;
  }
  const std::string L = Lower(Name);
  for (size_t k = 0; k < kAttrNames.size(); ++k) {
    if (L == kAttrNames[k]) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

// V arrives raw from ForEachAttribute; each value helper unescapes it before parsing.
void SetField(TLandMark& M, int Attr, std::string_view V) {
  TSymbolProperties& S = M.SymbolProps;
  TLMTextProperties& C = M.Caption;
  switch (Attr) {
    case laLat: M.Latitude = RealValue(V); break;
    case laLong: M.Longitude = RealValue(V); break;
    case laAlti: M.Altitude = RealValue(V); break;
    case laClass: M.ClassFlag = LowByte(IntValue(V)); break;
    case laUserTag: M.Tag = IntValue(V); break;
    case laElement: S.Kind = LandMarkElementFromName(TextValue(V)); break;
    case laSize: S.Size = IntValue(V); break;
    case laDir: S.Direction = IntValue(V); break;
    case laLeng: S.Length = IntValue(V); break;
    case laColorFG: S.FGColor = ColorValue(V); break;
    case laColorBG: S.BGColor = ColorValue(V); break;
    case laTransp: S.Transparent = ContainsTrue(TextValue(V)); break;
    case laId: M.Identifier = TextValue(V); break;
    case laDate: M.Time = DateValue(V); break;
    case laCapText: C.Text = TextValue(V); break;
    case laCapSize: C.Size = IntValue(V); break;
    case laCapFnm: C.FontName = TextValue(V); break;
    case laCapFst: C.FontStyles = FontStylesValue(TextValue(V)); break;
    case laCapFGCol: C.FGColor = ColorValue(V); break;
    case laCapBGCol: C.BGColor = ColorValue(V); break;
    case laCapTransp: C.Transparent = ContainsTrue(TextValue(V)); break;
    case laCapDir: C.Direction = IntValue(V); break;
    case laCapDx: C.dx = IntValue(V); break;
    case laCapDy: C.dy = IntValue(V); break;
    case laCapHAl: {
      const uint8_t A = LowByte(IntValue(V));
      // The low byte is compared, so 256 reads as 0. Any byte above taCenter becomes
      // taLeftJustify.
      C.HAlignment = A <= taCenter ? static_cast<TAlignment>(A) : taLeftJustify;
      break;
    }
    case laCapVAl: {
      const uint8_t A = LowByte(IntValue(V));
      // The same rule as HAlignment: any byte above vaBottom becomes vaTop.
      C.VAlignment = A <= vaBottom ? static_cast<TVerticalAlignment>(A) : vaTop;
      break;
    }
    default: break;
  }
}

}  // namespace

// Starts from a default TLandMark, so absent attributes keep their defaults and unknown names are
// ignored.
TLandMark LandMarkFromAttributes(std::string_view Attr) {
  TLandMark M;
  uint32_t Seen = 0;  // the first of repeated attributes counts
  ForEachAttribute(Attr, [&M, &Seen](std::string_view Name, std::string_view Value) {
    const int k = AttrIndex(Name);
    // AttrIndex ignores case, so with `lat="1" LAT="2"` the latitude is 1.
    if (k >= 0 && (Seen & (1u << k)) == 0) {
      Seen |= 1u << k;
      SetField(M, k, Value);
    }
  });
  // CutTexts runs only after every attribute has been set.
  CutTexts(M);
  return M;
}

std::string LandMarkElementText(const TLandMark& M) {
  const auto Real = [](double v) { return xmlcore::XmlValueText(v, -1); };
  const auto Text = [](const std::string& s) { return xmlcore::EscapeXmlText(s); };
  const TSymbolProperties& S = M.SymbolProps;
  const TLMTextProperties& C = M.Caption;
  // Values[k] must pair with kAttrNames[k]. Reordering one array without the other writes values
  // under the wrong names.
  const std::string Values[laCount] = {
      Real(M.Latitude), Real(M.Longitude), Real(M.Altitude), IntToStr(M.ClassFlag), IntToStr(M.Tag),
      ElementName(S.Kind), IntToStr(S.Size), IntToStr(S.Direction), IntToStr(S.Length), ColorText(S.FGColor),
      ColorText(S.BGColor), S.Transparent ? "TRUE" : "FALSE", Text(M.Identifier), DateText(M.Time),
      Text(C.Text), IntToStr(C.Size), Text(C.FontName), FontStylesText(C.FontStyles), ColorText(C.FGColor),
      ColorText(C.BGColor), C.Transparent ? "TRUE" : "FALSE", IntToStr(C.Direction), IntToStr(C.dx),
      IntToStr(C.dy), IntToStr(C.HAlignment), IntToStr(C.VAlignment)};
  // A single self-closing element carrying all 26 attributes, whatever their values.
  std::string T = "<" + GeoMapXmlTagNames[gmxLandmark];
  for (size_t k = 0; k < laCount; ++k) {
    T += ' ';
    T += kAttrNames[k];
    T += "=\"";
    T += Values[k];
    T += '"';
  }
  T += " />";
  return T;
}

}  // namespace landmarks_detail

using namespace landmarks_detail;

// Builds the whole set in memory, each line ending in sLineBreak. The lines are an optional
// declaration, a blank line, a comment, the opening tag with the escaped DataID, one element per
// landmark, and the end tag the reader stops at.
std::string TLandMarkList::XmlText(bool CreateHeader, const std::string& DataID) const {
  std::string T;
  const auto Line = [&T](const std::string& S) {
    T += S;
    T += sLineBreak;
  };
  // Without CreateHeader no declaration is written, as for WriteToOpenXMLFile, which writes into a
  // file that is already open.
  if (CreateHeader) {
    Line("<?xml version=\"1.0\"?>");
  }
  Line("");
  Line("<!-- TGeoMap Landmarks / Corvel -->");
  Line("<" + GeoMapXmlTagNames[gmxLandmarks] + " sig=\"Corvel\" vers=\"1.0\" id=\"" +
       xmlcore::EscapeXmlText(DataID) + "\">");
  for (int32_t Pos = 0; Pos < Count(); ++Pos) {
    Line(LandMarkElementText((*this)[Pos]));
  }
  Line("<" + GeoMapXmlTagNames[gmxLandmarksEnd] + ">");
  return T;
}

void TLandMarkList::WriteToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID) const {
  // The text is built completely before a single write.
  OutFile.Write(XmlText(CreateHeader, DataID));
}

// A saved file always starts with the declaration.
void TLandMarkList::SaveToFile(const std::string& FileName, const std::string& DataID) const {
  const std::string Text = XmlText(true, DataID);
  WriteFileThroughTemporary(FileName, [&Text](TStream& File) {
    File.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
  });
}

// Reads from the reader's current position. On false the list is left as it was.
bool TLandMarkList::ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID) {
  std::string Header;
  if (!xmlcore::FindHeaderLineInTextFile(InFile, GeoMapXmlTagNames[gmxLandmarks], DataID, Header)) {
    return false;
  }
  // Landmarks gather in Read, and the list is replaced only after the loop. An exception while
  // reading therefore leaves the list unchanged.
  TBlocks Read;
  xmlcore::TXmlTextFileSource Source(InFile, GeoMapXmlTagNames);
  std::string Attr, Content;
  for (;;) {
    const int32_t Tag = Source.Next(Attr, Content);
    // A set without its end tag still ends at the end of the input and replaces the list. Tags
    // other than landmarks are passed over.
    if (Tag == gmxLandmarksEnd || (Tag == gmxInvalid && Source.AtEnd())) {
      break;
    }
    if (Tag == gmxLandmark) {
      Read.Append(FOwner, LandMarkFromAttributes(Attr));
    }
  }
  Replace(std::move(Read));
  return true;
}

bool TLandMarkList::LoadFromFile(const std::string& FName, const std::string& DataID) {
  TTextReader File;
  // Refusing anything but a regular file comes before the open, so a directory never reaches the
  // reader.
  if (!geomap_detail::IsRegularFile(FName) || !File.Open(FName)) {
    return false;
  }
  return ReadFromOpenXMLFile(File, DataID);
}

}  // namespace vexa
