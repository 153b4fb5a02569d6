// Number text of the numeric input fields (controls/internal/Vexa_NumIO_text.h).

#include "controls/internal/Vexa_NumIO_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "fundora/Vexa_univconst.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"

namespace vexa::numio_detail {

namespace {

enum TCharClass { ccSeparator, ccBlank, ccSign, ccDigit, ccExp, ccOther };

TCharClass ClassOf(int Ch, int32_t SepMode) {
  if (Ch < 0) return ccOther;  // the virtual character past the end
  const char c = static_cast<char>(Ch);
  if (IsSeparator(c, SepMode)) return ccSeparator;
  if (c == ' ') return ccBlank;
  if (c == '+' || c == '-') return ccSign;
  if (c >= '0' && c <= '9') return ccDigit;
  if (c == 'E' || c == 'e') return ccExp;
  return ccOther;
}

// The transition table; -1 failure, 9 end. E is resolved by AllowExp.
int NextState(int State, TCharClass Class, bool AllowExp) {
  const int e = AllowExp ? 6 : 9;
  switch (State) {
    case 1:
      switch (Class) {
        case ccSeparator: return 4;
        case ccBlank: return 1;
        case ccSign: return 2;
        case ccDigit: return 3;
        default: return -1;
      }
    case 2:
      if (Class == ccSeparator) return 4;
      if (Class == ccDigit) return 3;
      return -1;
    case 3:
      switch (Class) {
        case ccSeparator: return 4;
        case ccDigit: return 3;
        case ccExp: return e;
        default: return 9;
      }
    case 4:
    case 5:
      switch (Class) {
        case ccSeparator: return -1;
        case ccDigit: return 5;
        case ccExp: return e;
        default: return 9;
      }
    case 6:
      switch (Class) {
        case ccSign: return 7;
        case ccDigit: return 8;
        case ccOther: return 9;
        default: return -1;
      }
    case 7:
      if (Class == ccDigit) return 8;
      if (Class == ccOther) return 9;
      return -1;
    case 8:
      return Class == ccDigit ? 8 : 9;
    default:
      return -1;
  }
}

struct TScanRun {
  int EndState = -1;
  size_t Pos = 1;
  std::string Collected;
  bool ExponentCut = false;
};

TScanRun RunScanner(std::string_view Text, size_t Start, bool AllowExp, int32_t SepMode) {
  TScanRun run;
  int state = 1;
  int32_t expDigits = 0;  // magnitude of the exponent digits, saturated
  size_t pos = Start == 0 ? 1 : Start;
  for (;;) {
    const int ch = pos <= Text.size() ? static_cast<unsigned char>(Text[pos - 1]) : -1;
    ++pos;
    const TCharClass cls = ClassOf(ch, SepMode);
    const int next = NextState(state, cls, AllowExp);
    if (cls == ccDigit && (next == 8) && (state == 6 || state == 7 || state == 8))
      expDigits = std::min(expDigits * 10 + (ch - '0'), 100000);
    state = next;
    if (state < 1 || state > 8) break;
    if (expDigits <= MaxExponentDigitsValue) {
      run.Collected.push_back(cls == ccSeparator ? '.' : static_cast<char>(ch));
    } else {
      run.ExponentCut = true;
    }
  }
  run.EndState = state;
  run.Pos = pos - 1;
  return run;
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
  TScanRun run = RunScanner(Text, Start, AllowExp, SepMode);
  TDecimalScan result;
  result.Pos = run.Pos;
  result.ExponentCut = run.ExponentCut;
  if (run.EndState != 9) {
    result.Failed = true;
    return result;
  }
  std::string& text = run.Collected;
  // A dangling exponent marker ("1E", "1E-") is not part of the number.
  const size_t e = text.find_first_of("Ee");
  if (e != std::string::npos && (e + 1 == text.size() || (e + 2 == text.size() && (text[e + 1] == '+' || text[e + 1] == '-'))))
    text.erase(e);
  if (!text.empty() && text.back() == '.') text.push_back('0');
  double value = 0;
  if (!TryStrToFloat(text, value, '.')) {
    // The collected text is a well-formed number; the conversion fails only
    // when it lies beyond the double range. A lone sign reads 0.
    const size_t digit = text.find_first_of("0123456789");
    if (digit == std::string::npos) {
      value = 0;
    } else {
      const size_t sign = text.find_first_of("+-");
      value = (sign != std::string::npos && sign < digit && text[sign] == '-') ? -uc_MaxDouble : uc_MaxDouble;
    }
  }
  result.Value = value;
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
  const int32_t d = std::clamp(Decimals, 0, 1000);
  std::string text = FormatReal(x, 1, d);
  return text;
}

std::string WriteScientific(double x, int32_t Significant) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0) x = 0;  // no "-0"
  const int32_t decimals = std::clamp(Significant, 2, 18) - 1;
  char buffer[64];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, decimals);
  std::string text(buffer, res.ptr);  // "-1.2345e+03"
  const size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  const char expSign = text[e + 1];
  std::string expDigits = text.substr(e + 2);
  while (expDigits.size() > 2 && expDigits[0] == '0') expDigits.erase(0, 1);
  while (expDigits.size() < 2) expDigits.insert(0, "0");
  if (mantissa[0] != '-') mantissa.insert(0, " ");
  return mantissa + "E" + expSign + expDigits;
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
