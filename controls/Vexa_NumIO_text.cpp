// Number text of the numeric input fields (controls/internal/Vexa_NumIO_text.h).

#include "controls/internal/Vexa_NumIO_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "fundora/Vexa_univconst.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"

namespace vexa::numio_detail {

namespace {

// What the scanner found, as positions in the text: the number is converted
// straight from the text without collecting it into a copy first.
struct TScanRun {
  int EndState = -1;
  size_t Pos = 1;             // 1-based position of the character that stopped it
  size_t MantBegin = 0;       // 0-based: the sign, first digit or separator
  size_t MantEnd = 0;         // one past the last digit or separator
  size_t ExpEnd = 0;          // one past the last exponent digit taken
  int32_t Exponent = 0;       // magnitude of the exponent digits taken (at most 4200)
  bool Negative = false;
  bool HasComma = false;      // the separator in the number is ','
  bool MantissaDigit = false; // at least one digit before the exponent
  bool HasExponent = false;   // an exponent marker followed by digits
  bool ExpNegative = false;
  bool ExponentCut = false;
};

// The eight-state scanner written out: 1 blanks, 2 sign, 3 integer digits,
// 4 separator, 5 fraction digits, 6 exponent marker, 7 exponent sign, 8
// exponent digits. The number ends (state 9) at the first character no
// state takes; it fails (-1) where a state needs more: nothing after the
// blanks or the sign, a second separator, a blank, separator or marker after
// the exponent marker or its sign.
TScanRun RunScanner(std::string_view Text, size_t Start, bool AllowExp, int32_t SepMode) {
  TScanRun run;
  const size_t n = Text.size();
  size_t i = (Start == 0 ? 1 : Start) - 1;  // 0-based index of the current character
  const auto digitAt = [Text, n](size_t k) { return k < n && Text[k] >= '0' && Text[k] <= '9'; };
  const auto separatorAt = [Text, n, SepMode](size_t k) { return k < n && IsSeparator(Text[k], SepMode); };
  const auto signAt = [Text, n](size_t k) { return k < n && (Text[k] == '+' || Text[k] == '-'); };
  const auto markerAt = [Text, n](size_t k) { return k < n && (Text[k] == 'E' || Text[k] == 'e'); };
  // A character of no class (or the end) ends the number; any other fails it.
  const auto endsAt = [&](size_t k) {
    return k >= n || !(separatorAt(k) || Text[k] == ' ' || signAt(k) || digitAt(k) || markerAt(k));
  };
  const auto stop = [&run, &i](int State) {
    run.EndState = State;
    run.Pos = i + 1;
    return run;
  };
  while (i < n && Text[i] == ' ') ++i;
  run.MantBegin = i;
  if (signAt(i)) {
    run.Negative = Text[i] == '-';
    ++i;
  }
  if (!digitAt(i) && !separatorAt(i)) return stop(-1);
  const size_t integerStart = i;
  while (digitAt(i)) ++i;
  run.MantissaDigit = i > integerStart;
  if (separatorAt(i)) {
    run.HasComma = Text[i] == ',';
    ++i;
    const size_t fractionStart = i;
    while (digitAt(i)) ++i;
    run.MantissaDigit = run.MantissaDigit || i > fractionStart;
    if (separatorAt(i)) return stop(-1);
  }
  run.MantEnd = i;
  if (!AllowExp || !markerAt(i)) return stop(9);
  ++i;
  if (signAt(i)) {
    run.ExpNegative = Text[i] == '-';
    ++i;
  }
  if (!digitAt(i)) return stop(endsAt(i) ? 9 : -1);
  int32_t expDigits = 0;  // magnitude of the exponent digits, saturated
  for (; digitAt(i); ++i) {
    expDigits = std::min(expDigits * 10 + (Text[i] - '0'), 100000);
    if (expDigits <= MaxExponentDigitsValue) {
      run.Exponent = expDigits;
      run.HasExponent = true;
      run.ExpEnd = i + 1;
    } else {
      run.ExponentCut = true;
    }
  }
  return stop(9);
}

// Decimal magnitude of the leading digit of a number the conversion found
// out of range: positive beyond the largest double, negative below the
// smallest.
int64_t LeadingExponent(std::string_view Mantissa, const TScanRun& Run) {
  int64_t integerDigits = 0;   // digits from the first non-zero one to the separator
  int64_t fractionZeros = 0;   // zeros after the separator before the first non-zero digit
  bool inInteger = false, fraction = false;
  for (const char c : Mantissa) {
    if (c == '.' || c == ',') {
      if (inInteger) break;
      fraction = true;
    } else if (c >= '0' && c <= '9') {
      if (!fraction) {
        if (inInteger || c != '0') {
          inInteger = true;
          ++integerDigits;
        }
      } else if (c != '0') {
        break;
      } else {
        ++fractionZeros;
      }
    }
  }
  const int64_t lead = inInteger ? integerDigits - 1 : -(fractionZeros + 1);
  const int64_t exponent = Run.HasExponent ? Run.Exponent : 0;
  return lead + (Run.ExpNegative ? -exponent : exponent);
}

// The double of the number the scanner found (Run.EndState 9).
double ConvertScanned(std::string_view Text, const TScanRun& Run) {
  const double zero = Run.Negative ? -0.0 : 0.0;
  if (!Run.MantissaDigit) return zero;  // "." or "-." alone
  size_t begin = Run.MantBegin;
  if (Text[begin] == '+') ++begin;
  const std::string_view mantissa = Text.substr(begin, Run.MantEnd - begin);
  double value = 0;
  std::from_chars_result result{};
  std::string composed;
  if (!Run.HasComma && !Run.ExponentCut) {
    // The text itself is what from_chars reads: the scanner has checked it.
    const char* first = Text.data() + begin;
    const char* last = Text.data() + (Run.HasExponent ? Run.ExpEnd : Run.MantEnd);
    result = std::from_chars(first, last, value);
    if (result.ec == std::errc() && result.ptr != last) result.ec = std::errc::invalid_argument;
  } else {
    composed.assign(mantissa);
    for (char& c : composed)
      if (c == ',') c = '.';
    if (Run.HasExponent) {
      composed += Run.ExpNegative ? "e-" : "e";
      composed += std::to_string(Run.Exponent);
    }
    result = std::from_chars(composed.data(), composed.data() + composed.size(), value);
    if (result.ec == std::errc() && result.ptr != composed.data() + composed.size())
      result.ec = std::errc::invalid_argument;
  }
  if (result.ec == std::errc()) return value;
  if (result.ec == std::errc::result_out_of_range && LeadingExponent(mantissa, Run) < 0) return zero;
  if (result.ec == std::errc::result_out_of_range) return Run.Negative ? -uc_MaxDouble : uc_MaxDouble;
  return zero;  // not reached: the scanner only passes well-formed numbers
}

}  // namespace

int32_t ResolveSepMode(int32_t DecPSep) {
  switch (DecPSep) {
    case dpsSystem: return DecimalSeparator() == ',' ? 2 : 1;
    case dpsPoint: return 1;
    case dpsComma: return 2;
    default: return 3;
  }
}

char OutputSeparator(int32_t SepMode) { return SepMode == 2 ? ',' : '.'; }

bool IsSeparator(char Ch, int32_t SepMode) {
  if (Ch == '.') return SepMode != 2;
  if (Ch == ',') return SepMode == 2 || SepMode == 3;
  return false;
}

TDecimalScan ScanDecimalText(std::string_view Text, size_t Start, bool AllowExp, int32_t SepMode) {
  const TScanRun run = RunScanner(Text, Start, AllowExp, SepMode);
  TDecimalScan result;
  result.Pos = run.Pos;
  result.ExponentCut = run.ExponentCut;
  if (run.EndState != 9) {
    result.Failed = true;
    return result;
  }
  result.Value = ConvertScanned(Text, run);
  return result;
}

bool IsValidExpText(std::string_view Text, int32_t SepMode) {
  if (Text.empty()) return false;
  const TScanRun run = RunScanner(Text, 1, true, SepMode);
  return run.EndState == 9 && run.Pos == Text.size() + 1 && !run.ExponentCut;
}

bool IsValidFloatText(std::string_view Text, int32_t SepMode) {
  if (Text.empty()) return false;
  int state = 0;
  for (const char c : Text) {
    const bool sep = IsSeparator(c, SepMode);
    const bool digit = c >= '0' && c <= '9';
    switch (state) {
      case 0: state = (c == '+' || c == '-') ? 1 : sep ? 2 : digit ? 3 : 5; break;
      case 1:
      case 3: state = sep ? 2 : digit ? 3 : 5; break;
      default: state = digit ? 4 : 5; break;  // 2 and 4
    }
    if (state == 5) return false;
  }
  return true;
}

bool IsValidFixPointText(std::string_view Text, int32_t SepMode, int32_t DecPlaces) {
  if (!IsValidFloatText(Text, SepMode)) return false;
  size_t first = 0;  // 1-based, 0 when none
  for (size_t i = 0; i < Text.size(); ++i)
    if (IsSeparator(Text[i], SepMode)) {
      first = i + 1;
      break;
    }
  return static_cast<int64_t>(first) == static_cast<int64_t>(Text.size()) - DecPlaces;
}

bool IsValidIntText(std::string_view Text) {
  if (Text.empty()) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (Text.size() == 1) return digit(Text[0]);
  if (!(digit(Text[0]) || Text[0] == '+' || Text[0] == '-')) return false;
  for (size_t i = 1; i < Text.size(); ++i)
    if (!digit(Text[i])) return false;
  return true;
}

int32_t DigitValue(char Ch, int32_t Base) {
  int32_t d = -1;
  if (Ch >= '0' && Ch <= '9') d = Ch - '0';
  else if (Ch >= 'A' && Ch <= 'F') d = Ch - 'A' + 10;
  else if (Ch >= 'a' && Ch <= 'f') d = Ch - 'a' + 10;
  return d < Base ? d : -1;
}

bool IsValidDigitText(std::string_view Text, int32_t Base) {
  if (Text.empty()) return false;
  for (const char c : Text)
    if (DigitValue(c, Base) < 0) return false;
  return true;
}

TWrappedRead ReadWrapped(std::string_view Text, int32_t Base) {
  TWrappedRead result;
  size_t i = 0;
  while (i + 1 < Text.size() && Text[i] == ' ') ++i;
  if (Base == 16 && i < Text.size() && Text[i] == '$') ++i;
  uint32_t value = 0;
  const auto base = static_cast<uint32_t>(Base);
  for (; i < Text.size(); ++i) {
    const int32_t d = DigitValue(Text[i], Base);
    if (d < 0) break;
    value = value * base + static_cast<uint32_t>(d);  // unsigned: wraps
    ++result.Digits;
  }
  result.Value = static_cast<int32_t>(value);
  result.Whole = i == Text.size();
  return result;
}

uint32_t Low32Bits(double x) {
  if (!std::isfinite(x)) return 0;
  const double r = RoundHalfEven(x);
  double m = std::fmod(r, 4294967296.0);  // exact
  if (m < 0) m += 4294967296.0;
  if (!(m >= 0 && m < 4294967296.0)) return 0;
  return static_cast<uint32_t>(m);
}

std::string WriteDigits(double x, int32_t Base, int32_t MinDigits) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  uint32_t v = Low32Bits(x);
  const auto base = static_cast<uint32_t>(Base);
  std::string reversed;
  do {
    reversed.push_back(Digits[v % base]);
    v /= base;
  } while (v != 0);
  const int32_t pad = std::min(MinDigits, 64);
  while (static_cast<int32_t>(reversed.size()) < pad) reversed.push_back('0');
  return std::string(reversed.rbegin(), reversed.rend());
}

std::string WriteDecimalInteger(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  double r = RoundHalfEven(x);
  if (r == 0) r = 0;  // no "-0"
  char buffer[400];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, r, std::chars_format::fixed, 0);
  return std::string(buffer, res.ptr);
}

std::string WriteFixed(double x, int32_t Decimals) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0) x = 0;  // no "-0"; a negative value that rounds to zero keeps its "-"
  const int32_t d = std::clamp(Decimals, 0, 1000);
  // 309 integer digits, the point, 1000 decimals and the sign fit.
  char buffer[1400];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, d);
  if (res.ec != std::errc()) return FormatReal(x, 1, d);
  return std::string(buffer, res.ptr);
}

std::string WriteScientific(double x, int32_t Significant) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0) x = 0;  // no "-0"
  const int32_t decimals = std::clamp(Significant, 2, 20) - 1;
  // to_chars writes "-1.2345e+03" / "1.2345e+03" (at least two exponent
  // digits) after the sign position.
  char buffer[64];
  buffer[0] = ' ';
  const auto res = std::to_chars(buffer + 1, buffer + sizeof buffer, x, std::chars_format::scientific, decimals);
  char* first = buffer[1] == '-' ? buffer + 1 : buffer;
  for (char* p = res.ptr; p != first; --p)
    if (p[-1] == 'e') {
      p[-1] = 'E';
      break;
    }
  return std::string(first, res.ptr);
}

std::string WriteScientificDisplay(double x, int32_t Significant) {
  std::string text = WriteScientific(x, Significant);
  const size_t e = text.find('E');
  if (e != std::string::npos && text.size() - e > 4) text.assign(e + 4, '*');
  return text;
}

std::string WithSeparator(std::string Text, char Separator) {
  if (Separator != '.')
    for (char& c : Text)
      if (c == '.') c = Separator;
  return Text;
}

std::string RewriteSeparators(std::string Text, int32_t OldChoice, int32_t NewChoice) {
  if (NewChoice == dpsBoth || NewChoice > dpsBoth) return Text;
  auto charOf = [](int32_t Choice) {
    if (Choice == dpsSystem) return DecimalSeparator() == ',' ? ',' : '.';
    return Choice == dpsComma ? ',' : '.';
  };
  const char to = charOf(NewChoice);
  if (OldChoice >= dpsBoth) {
    for (char& c : Text)
      if (c == '.' || c == ',') c = to;
    return Text;
  }
  const char from = charOf(OldChoice);
  if (from != to)
    for (char& c : Text)
      if (c == from) c = to;
  return Text;
}

}  // namespace vexa::numio_detail
