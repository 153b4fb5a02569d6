#pragma once
// Number text of the table editor: the text a numeric cell shows, the
// clipboard texts of numbers, and the tokens of clipboard text that Extract
// and GetClipMatrixSize read (numbers, "#" runs standing for cells without
// a number, and line ends).

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "controls/internal/Vexa_NumIO_text.h"
#include "datatable/Vexa_datatable.h"

namespace vexa::ntabed_detail {

/// Precision stored for scientific notation ("negative").
inline constexpr uint8_t kScientific = 255;

/// A precision as stored: negative or 255 give 255, above 10 gives 10.
uint8_t NormalizePrecision(int32_t Value);

/// Whether |x| shows in fixed notation with d decimals (0 <= d <= 8): at
/// most 10^(9-d) - 10^(-d) and at least 10^(-d) (or zero), both bounds the
/// correctly rounded doubles of those decimals. False for NaN and infinities.
bool FitsFixed(double x, int32_t d);

/// The text of a numeric cell: fixed notation with d decimals when it
/// fits, otherwise scientific notation with NumWidth significant digits
/// (2 at least), its exponent in two digits or all "*"; "NAN", "INF",
/// "-INF" for the others. Padded with blanks at the left to NumWidth.
std::string NumberText(double x, int32_t Precision, int32_t NumWidth);

/// The clipboard text of a number: with FullPrecision 17 significant digits
/// in scientific notation (every double reads back exactly; the exponent in
/// full), at least 22 wide; otherwise fixed with Precision decimals
/// (scientific with NumWidth digits for a precision above 10). "####" for
/// NaN and infinities.
std::string CopyText(double x, bool FullPrecision, int32_t Precision, int32_t NumWidth);
/// CopyText appended to Out.
void AppendCopyText(std::string& Out, double x, bool FullPrecision, int32_t Precision, int32_t NumWidth);

/// The text of a value x in a nominal or ordinal column c: the identifier of
/// its rounded value when that is 0..150 and the slot is not empty;
/// otherwise the decimal text of the rounded value ("NAN", "INF", "-INF"),
/// with ForCell after the scale type's name and ":" ("nominal:200").
std::string NominalText(const TDataTable& Table, int32_t c, double x, bool ForCell);

/// What the clipboard reader found.
enum TClipTokenKind : uint8_t { ctNumber, ctNoNumber, ctLineEnd };

/// Whether a number's text has an exponent above 4200 in magnitude, whose
/// further digits the decimal scanner drops (such a number is left to it).
inline bool ExponentBeyondScanner(std::string_view Number) {
  size_t k = Number.size();
  while (k > 0 && Number[k - 1] >= '0' && Number[k - 1] <= '9') --k;
  const size_t digitsEnd = Number.size();
  if (k == digitsEnd) return false;
  size_t marker = k;
  if (marker > 0 && (Number[marker - 1] == '+' || Number[marker - 1] == '-')) --marker;
  if (marker == 0 || (Number[marker - 1] != 'e' && Number[marker - 1] != 'E')) return false;
  int32_t exponent = 0;
  for (size_t d = k; d < digitsEnd; ++d) {
    exponent = exponent * 10 + (Number[d] - '0');
    if (exponent > numio_detail::MaxExponentDigitsValue) return true;
  }
  return false;
}

/// Reads Text token by token: numbers (the decimal scanner of the input
/// fields, exponent allowed; a token needs a mantissa digit, otherwise one
/// character is skipped), runs of "#" (a cell without a number) and line
/// ends (CR LF, LF or a lone CR). With CommaIsSeparator "," is a decimal
/// separator, otherwise it separates like a blank. Every other character is
/// skipped. Visit(kind, value) is called for each token.
template <class F>
void ForEachClipToken(std::string_view Text, bool CommaIsSeparator, F&& Visit) {
  const int32_t sepMode = CommaIsSeparator ? 3 : 1;
  const size_t n = Text.size();
  const auto digitAt = [&](size_t k) { return k < n && Text[k] >= '0' && Text[k] <= '9'; };
  const auto separatorAt = [&](size_t k) { return k < n && numio_detail::IsSeparator(Text[k], sepMode); };
  size_t i = 0;
  while (i < n) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      i += (c == '\r' && i + 1 < n && Text[i + 1] == '\n') ? 2 : 1;
      Visit(ctLineEnd, 0.0);
      continue;
    }
    if (c == '#') {
      while (i < n && Text[i] == '#') ++i;
      Visit(ctNoNumber, 0.0);
      continue;
    }
    // A number needs a mantissa digit: [sign] digit, or [sign] separator digit.
    size_t p = i;
    if (c == '+' || c == '-') ++p;
    if (!(digitAt(p) || (separatorAt(p) && digitAt(p + 1)))) {
      ++i;
      continue;
    }
    if (!CommaIsSeparator) {
      // The usual case: the standard reader takes what the scanner would
      // take ("+" skipped; it stops where the scanner stops or fails), and
      // gives the same value. Out of range, the scanner decides.
      const size_t from = c == '+' ? i + 1 : i;
      double value = 0;
      const auto res = std::from_chars(Text.data() + from, Text.data() + n, value);
      if (res.ec == std::errc() && !ExponentBeyondScanner(Text.substr(from, static_cast<size_t>(res.ptr - (Text.data() + from))))) {
        i = static_cast<size_t>(res.ptr - Text.data());
        Visit(ctNumber, value);
        continue;
      }
    }
    numio_detail::TDecimalScan scan = numio_detail::ScanDecimalText(Text, i + 1, true, sepMode);
    if (scan.Failed) {
      // A second separator or a broken exponent: the number is what came before.
      scan = numio_detail::ScanDecimalText(Text.substr(0, scan.Pos - 1), i + 1, true, sepMode);
    }
    i = scan.Pos - 1;
    Visit(ctNumber, scan.Value);
  }
}

/// Lines and the largest number of cells on a line, counted as Extract
/// reads them; a last line without cells after the final line end does not count.
struct TClipShape {
  int32_t Cols = 0;
  int32_t Rows = 0;
};
TClipShape MeasureClipText(std::string_view Text, bool CommaIsSeparator);

}  // namespace vexa::ntabed_detail
