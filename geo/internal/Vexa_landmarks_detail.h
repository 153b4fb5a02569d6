#pragma once
// Internal to the geographic package (not installed): the block storage of
// the landmark list and the helpers its files share.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geo/Vexa_landmarks.h"

namespace vexa::landmarks_detail {

/// Suffix of the message for storage that cannot be had.
extern const char* const sInsufficientMemory;

/// One block of landmarks.
using TLandMarkBlock = std::array<TLandMark, kLandMarkBlock>;

/// Landmarks in blocks: position p lives in block p / kLandMarkBlock. A new
/// block never moves the landmarks already stored.
struct TBlocks {
  std::vector<std::unique_ptr<TLandMarkBlock>> Blocks;
  int32_t Count = 0;

  /// Appends a landmark, adding a block when the last one is full.
  void Append(const TComponent& Owner, TLandMark&& Mark);
  /// Adds one block (guarded: EVexaGeoMapError "...insufficient memory",
  /// nothing changed, when it cannot be had).
  void AddBlock(const TComponent& Owner);
  /// The landmark at a 0-based position below Count.
  TLandMark& At(int32_t Pos);
};

/// Cuts identifier and caption text to their capacities.
void CutTexts(TLandMark& Mark);
/// Whether a class argument means any class (outside 0..255).
bool AnyClass(int32_t ClassFlag);
/// Whether the landmark belongs to the class argument.
bool OfClass(const TLandMark& Mark, int32_t ClassFlag);

// ---------------------------------------------------------------- file values

/// Calls Visit with each name="value" (or 'value') pair of a start tag's
/// attribute text, in order; the value as it stands (not unescaped). A name
/// without '=' and a quoted value is passed over.
void ForEachAttribute(std::string_view Attr,
                      const std::function<void(std::string_view Name, std::string_view Value)>& Visit);
/// An attribute value unescaped (UnescapeXmlText).
std::string TextValue(std::string_view Value);
/// The scanners on an attribute value: 0 when it does not start with a
/// number (ScanDecimal, ScanHex, ScanFPNum with exponent and either
/// separator, ScanDateTime with "yyyymmddHHMMSS").
int32_t IntValue(std::string_view Value);
TColor ColorValue(std::string_view Value);
double RealValue(std::string_view Value);
TDateTime DateValue(std::string_view Value);
/// True when the value contains "true" in any case.
bool ContainsTrue(std::string_view Value);
uint8_t LowByte(int32_t Value);
/// "capfst": a '1' in place 1, 2, 3, 4 adds bold, italic, underline,
/// strike-out; and the four 0/1 characters written for a style set.
TFontStyles FontStylesValue(std::string_view Value);
std::string FontStylesText(TFontStyles Styles);
/// A colour as 8 hexadecimal digits.
std::string ColorText(TColor Color);
/// A time as "yyyymmddHHMMSS" (to the second); empty for a value outside
/// the calendar.
std::string DateText(TDateTime Time);
/// The lower-case symbol name of the landmark files (a kind outside the
/// table as "cross").
std::string ElementName(TLandMarkElement Kind);

/// A landmark from the attributes of a landmark element: every field zero or
/// empty unless given, texts cut.
TLandMark LandMarkFromAttributes(std::string_view Attr);
/// The landmark element the writer puts on one line.
std::string LandMarkElementText(const TLandMark& Mark);

}  // namespace vexa::landmarks_detail
