// Number text of the table editor (controls/internal/Vexa_ntabed_text.h).

#include "controls/internal/Vexa_ntabed_text.h"

#include <array>
#include <charconv>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/Vexa_intmath.h"

namespace vexa::ntabed_detail {

namespace {

/// Largest and smallest magnitude shown in fixed notation with d decimals:
/// 10^(9-d) - 10^(-d) and 10^(-d), as the compiler rounds the decimals.
constexpr std::array<double, 9> kFixedHigh = {999999999.0, 99999999.9, 9999999.99, 999999.999, 99999.9999,
                                              9999.99999,  999.999999, 99.9999999, 9.99999999};
constexpr std::array<double, 9> kFixedLow = {1.0, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001, 0.0000001, 0.00000001};

// The width that full-precision copy text is padded to on the left.
constexpr size_t kFullPrecisionWidth = 22;

// Right-aligns the text in Width with spaces. Longer text is returned whole, never cut.
std::string PadLeft(std::string Text, size_t Width) {
  if (Text.size() < Width) Text.insert(0, Width - Text.size(), ' ');
  return Text;
}

}  // namespace

// Negative values and kScientific give kScientific, and other values are capped at 10. Example: -3
// gives kScientific, 12 gives 10, 4 stays 4.
uint8_t NormalizePrecision(int32_t Value) {
  if (Value < 0 || Value == kScientific) return kScientific;
  return static_cast<uint8_t>(Value > 10 ? 10 : Value);
}

// Only finite values with 0 to 8 decimals qualify, and zero always fits. Example with d 2:
// 12345.678 fits (up to 9999999.99), while 0.004 is below 0.01 and is shown in scientific form.
bool FitsFixed(double x, int32_t d) {
  if (d < 0 || d > 8 || !std::isfinite(x)) return false;
  const double a = std::fabs(x);
  const auto k = static_cast<size_t>(d);
  return a <= kFixedHigh[k] && (a >= kFixedLow[k] || a == 0);
}

// Non-finite values use WriteDecimalInteger, values that fit use fixed notation, and all others
// use scientific text for the width. A negative NumWidth means no padding.
std::string NumberText(double x, int32_t Precision, int32_t NumWidth) {
  std::string text;
  if (!std::isfinite(x)) text = numio_detail::WriteDecimalInteger(x);
  else if (FitsFixed(x, Precision)) text = numio_detail::WriteFixed(x, Precision);
  else text = numio_detail::WriteScientificDisplay(x, NumWidth);
  return PadLeft(std::move(text), NumWidth < 0 ? 0 : static_cast<size_t>(NumWidth));
}

// Non-finite values become "####". Full precision writes 17 significant digits. Precision 0 to 10
// gives fixed text, and anything else gives scientific text.
void AppendCopyText(std::string& Out, double x, bool FullPrecision, int32_t Precision, int32_t NumWidth) {
  if (!std::isfinite(x)) {
    Out += "####";
  } else if (FullPrecision) {
    // " d.dddddddddddddddde+XX" from to_chars, the marker in upper case:
    // the same text as WriteScientific(x, 17), at least 23 characters.
    char buffer[40];
    buffer[0] = ' ';
    // Maps -0.0 to 0.0, so zero never prints with a minus sign.
    const auto res = std::to_chars(buffer + 1, buffer + sizeof buffer, x == 0 ? 0.0 : x,
                                   std::chars_format::scientific, 16);
    // For a negative number the leading space is dropped and the minus takes its place, so
    // positive and negative text have the same length.
    char* first = buffer[1] == '-' ? buffer + 1 : buffer;
    // Scans back from the end for the exponent marker and upper-cases only that one character.
    for (char* p = res.ptr - 1; p > first; --p)
      if (*p == 'e') {
        *p = 'E';
        break;
      }
    const auto length = static_cast<size_t>(res.ptr - first);
    if (length < kFullPrecisionWidth) Out.append(kFullPrecisionWidth - length, ' ');
    Out.append(first, length);
  } else if (Precision >= 0 && Precision <= 10) {
    Out += numio_detail::WriteFixed(x, Precision);
  } else {
    Out += numio_detail::WriteScientific(x, NumWidth);
  }
}

std::string CopyText(double x, bool FullPrecision, int32_t Precision, int32_t NumWidth) {
  std::string text;
  AppendCopyText(text, x, FullPrecision, Precision, NumWidth);
  return text;
}

std::string NominalText(const TDataTable& Table, int32_t c, double x, bool ForCell) {
  if (std::isfinite(x)) {
    // The value is rounded with RoundToInt32. A column ID is used only for a result from 0 to
    // kNrOfNominalIDs - 1 whose ID is not empty.
    const int32_t n = RoundToInt32(x);
    if (n >= 0 && n < kNrOfNominalIDs) {
      std::string id = Table.NominalID(c, n);
      if (!id.empty()) return id;
    }
  }
  std::string digits = numio_detail::WriteDecimalInteger(x);
  if (!ForCell) return digits;
  // In a cell, an unnamed value is prefixed with the column's scale type name and a colon.
  return std::string(MScaleTypeNames[Table.MScaleType(c)]) + ":" + digits;
}

// Cols is the largest cell count on any line, and Rows is the number of lines. Example: cells 3,
// line end, cells 1, line end gives Cols 3 and Rows 2. Text with no line end is one row, and empty
// text is 1 row and 0 columns.
TClipShape MeasureClipText(std::string_view Text, bool CommaIsSeparator) {
  TClipShape shape;
  int64_t cells = 0;      // on the current line
  int64_t lineEnds = 0;
  int64_t widest = 0;
  ForEachClipToken(Text, CommaIsSeparator, [&](TClipTokenKind Kind, double) {
    if (Kind == ctLineEnd) {
      ++lineEnds;
      cells = 0;
    } else {
      widest = std::max(widest, ++cells);
    }
  });
  // The line after the final line end counts only when it holds cells.
  const int64_t lines = lineEnds + ((lineEnds == 0 || cells > 0) ? 1 : 0);
  shape.Cols = static_cast<int32_t>(std::min<int64_t>(widest, INT32_MAX));
  shape.Rows = static_cast<int32_t>(std::min<int64_t>(lines, INT32_MAX));
  return shape;
}

}  // namespace vexa::ntabed_detail
