#pragma once
// Number text of the numeric input fields (TNumIO, TNumIO2) and of the
// tabular controls that edit numbers: the decimal scanner, the validity
// rules of the input formats, the wrapping hex/octal/binary readers, the
// digit writers and the fixed and scientific output.
//
// Separator modes are the resolved TDecPSep ordinals: 1 point, 2 comma,
// 3 either (ResolveSepMode turns 0, the system's choice, into 1 or 2).
// Positions are 1-based as the scanners of Vexa_math1 count.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fundora/Vexa_vexabase.h"

namespace vexa::numio_detail {

/// Largest absolute exponent the scanner collects; further exponent digits
/// are read but not taken.
constexpr int32_t MaxExponentDigitsValue = 4200;

/// 1 (point) or 2 (comma) for dpsSystem by the system's decimal separator
/// (platform/Vexa_numtext.h); 1, 2, 3 for the others (out-of-range
/// ordinals count as 3).
int32_t ResolveSepMode(int32_t DecPSep);

/// The character values are written with in a resolved mode: ',' in mode 2,
/// '.' otherwise.
char OutputSeparator(int32_t SepMode);

/// Whether Ch is a decimal separator in the mode.
bool IsSeparator(char Ch, int32_t SepMode);

/// Result of the decimal scanner.
struct TDecimalScan {
  double Value = 0;     ///< clamped to +-MaxDouble; 0 when the scan failed
  size_t Pos = 1;       ///< 1-based position of the character that stopped it
  bool Failed = false;  ///< the scan ended in the failure state
  bool ExponentCut = false;  ///< exponent digits beyond 4200 were dropped
};

/// The eight-state decimal scanner from the 1-based position Start: blanks
/// before the number, sign, digits with one separator of the mode, and an
/// exponent when AllowExp ("E" or "e", sign, digits; digits that would make
/// the exponent exceed 4200 in magnitude are dropped). A dangling exponent
/// marker ("1E", "1E+") is ignored; a value beyond the double range gives
/// +-MaxDouble. Never reads outside Text.
TDecimalScan ScanDecimalText(std::string_view Text, size_t Start, bool AllowExp, int32_t SepMode);

/// Validity of exponent text (itExp, decimal branch of itDynamic): non-empty,
/// read by the scanner to its end, and no exponent beyond 4200. Accepts the
/// beginnings of numbers ("5.", ".", "1E", "1E-").
bool IsValidExpText(std::string_view Text, int32_t SepMode);
/// Validity of plain decimal text (itFloat): sign, digits, one separator;
/// "+", "-", "." and "5." count as valid partial input.
bool IsValidFloatText(std::string_view Text, int32_t SepMode);
/// itFixPoint: plain decimal text whose first separator stands at the
/// 1-based position length - DecPlaces (a text without separator is valid
/// only when its length is DecPlaces).
bool IsValidFixPointText(std::string_view Text, int32_t SepMode, int32_t DecPlaces);
/// itInt: a digit, or a sign or digit followed by digits.
bool IsValidIntText(std::string_view Text);
/// Non-empty and every character a digit of Base (16, 8 or 2; hex in either case).
bool IsValidDigitText(std::string_view Text, int32_t Base);

/// Value of a digit character in Base, -1 when it is none.
int32_t DigitValue(char Ch, int32_t Base);

/// Result of a wrapping reader.
struct TWrappedRead {
  int32_t Value = 0;
  size_t Digits = 0;  ///< digits read
  bool Whole = false; ///< the text was read to its end
};

/// Reads digits of Base (16, 8, 2): blanks at the start are skipped (a blank
/// in the last position is not), a "$" first is skipped when Base is 16;
/// the value is accumulated as a 32-bit pattern, wrapping ("FFFFFFFF" is -1).
TWrappedRead ReadWrapped(std::string_view Text, int32_t Base);

/// The low 32 bits of x rounded to the nearest integer (ties to even); exact
/// for every finite x; 0 for NaN and infinities.
uint32_t Low32Bits(double x);

/// The 32-bit pattern of x (as Low32Bits) in Base (16, 8, 2), upper-case
/// digits, zero-padded to at least MinDigits digits (at least one); no digit
/// is ever dropped.
std::string WriteDigits(double x, int32_t Base, int32_t MinDigits);

/// x rounded to the nearest integer (ties to even) as a plain decimal integer
/// of any size: "0" for zero, never "-0". NaN and infinities give "NAN",
/// "INF", "-INF".
std::string WriteDecimalInteger(double x);

/// Fixed form: x rounded to Decimals (0 ... 1000) decimals, '.' separator,
/// "-" only for negative values, no padding ("3.14").
std::string WriteFixed(double x, int32_t Decimals);

/// Scientific form with Significant (2 ... 20 are written) significant
/// digits: a sign position (blank or "-"), d.ddd, "E", the exponent's sign
/// and at least two exponent digits (" 1.23450E+03", " 1.00000E-120").
std::string WriteScientific(double x, int32_t Significant);

/// Display form of the scientific text: an exponent of 100 or more in
/// magnitude does not fit two digits and every character becomes "*".
std::string WriteScientificDisplay(double x, int32_t Significant);

/// Replaces every '.' by Separator (when it is not '.').
std::string WithSeparator(std::string Text, char Separator);

/// Rewrites the separators of Text when the separator choice changes from
/// OldChoice to NewChoice (TDecPSep ordinals): nothing when NewChoice is
/// dpsBoth; from dpsBoth every '.' and ',' becomes the new character;
/// otherwise the old character becomes the new one.
std::string RewriteSeparators(std::string Text, int32_t OldChoice, int32_t NewChoice);

}  // namespace vexa::numio_detail
