// The text scanners of Vexa_math1 (ScanDecimal, ScanHex, ScanOctal, ScanBin,
// ScanFPNum, ScanDegrees, ScanDateTime), their validators, the platform's
// number parsing (TryStrToInt, TryStrToInt64, TryStrToFloat) and its reader
// of date-time picker texts (ScanPickerDateTime).
// Input: one option byte, then the text; for ScanDateTime and
// ScanPickerDateTime the text up to the first line end is the layout.
// Contract: nothing throws; a failure returns 0 and keeps the position; a
// success moves the position forward within the text; the integer
// validators accept exactly what the scanners read whole; the Try
// conversions keep Value on failure; ScanPickerDateTime returns 0, -1 or -2,
// keeps Value on failure and gives a value the picker's writer can write.

#include <cmath>
#include <string>

#include "FuzzContract.h"
#include "foundation/Vexa_math1.h"
#include "platform/Vexa_dateutils.h"
#include "platform/Vexa_numtext.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

template <class TScan>
void CheckScan(const char* Name, const std::string& S, int32_t Start, TScan&& Scan) {
  int32_t Pos = Start;
  double Value = 0;
  CallGuarded<>(Name, [&] { Value = static_cast<double>(Scan(S, Pos)); });
  const int32_t Len = static_cast<int32_t>(S.size());
  if (Pos == Start) {
    Require(Value == 0, std::string(Name) + ": failure with a value");
    return;
  }
  Require(Start >= 1 && Start <= Len && Pos > Start && Pos <= Len + 1,
          std::string(Name) + ": position moved from " + std::to_string(Start) + " to " + std::to_string(Pos));
  Require(!std::isnan(Value) && !std::isinf(Value), std::string(Name) + ": value not finite");
}

template <class TScan, class TValid>
void CheckWhole(const char* Name, const std::string& S, TScan&& Scan, TValid&& Valid) {
  if (S.empty() || S.find_first_of(" \t") != std::string::npos) {
    return;
  }
  int32_t Pos = 1;
  Scan(S, Pos);
  const bool ReadWhole = Pos == static_cast<int32_t>(S.size()) + 1;
  Require(ReadWhole == Valid(S), std::string(Name) + ": scanner and validator disagree on '" + S + "'");
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  if (Size == 0) {
    return 0;
  }
  const uint8_t Options = Data[0];
  const std::string S = Bytes(Data + 1, Size - 1);
  const int32_t Len = static_cast<int32_t>(S.size());
  const int32_t SepMode = Options & 7;  // 4..7 must fail
  const bool AllowExp = (Options & 8) != 0;
  const bool AllowSign = (Options & 16) != 0;
  const int32_t Starts[] = {0, 1, 2, Len, Len + 1, 1 + (Options >> 5)};
  for (const int32_t Start : Starts) {
    CheckScan("ScanDecimal", S, Start, [](const std::string& T, int32_t& P) { return ScanDecimal(T, P); });
    CheckScan("ScanHex", S, Start, [](const std::string& T, int32_t& P) { return ScanHex(T, P); });
    CheckScan("ScanOctal", S, Start, [](const std::string& T, int32_t& P) { return ScanOctal(T, P); });
    CheckScan("ScanBin", S, Start, [](const std::string& T, int32_t& P) { return ScanBin(T, P); });
    CheckScan("ScanFPNum", S, Start,
              [&](const std::string& T, int32_t& P) { return ScanFPNum(T, AllowExp, SepMode, P); });
    int32_t Format = -1;
    CheckScan("ScanDegrees", S, Start,
              [&](const std::string& T, int32_t& P) { return ScanDegrees(T, Format, AllowSign, P); });
  }
  if (SepMode > 3) {
    int32_t Pos = 1;
    Require(ScanFPNum(S, AllowExp, SepMode, Pos) == 0 && Pos == 1, "ScanFPNum: unknown separator mode read");
  }
  const size_t Eol = S.find('\n');
  if (Eol != std::string::npos) {
    const std::string Layout = S.substr(0, Eol), Text = S.substr(Eol + 1);
    for (const int32_t Start : {1, 2}) {
      CheckScan("ScanDateTime", Text, Start,
                [&](const std::string& T, int32_t& P) { return ScanDateTime(T, Layout, TLanguage{}, P); });
    }
    CallGuarded<>("ScanPickerDateTime", [&] {
      TDateTime Value = -7.5;
      const int32_t Code = ScanPickerDateTime(Text, Layout, Value);
      Require(Code == 0 || Code == -1 || Code == -2, "ScanPickerDateTime: code " + std::to_string(Code));
      if (Code != 0) {
        Require(Value == -7.5, "ScanPickerDateTime: failure changed Value");
        return;
      }
      Require(std::isfinite(Value), "ScanPickerDateTime: value not finite");
      (void)FormatPickerDateTime(Layout, Value);
    });
  }

  CheckWhole("ScanDecimal", S, [](const std::string& T, int32_t& P) { return ScanDecimal(T, P); },
             [](const std::string& T) { return IsValidDecInt(T); });
  CheckWhole("ScanHex", S, [](const std::string& T, int32_t& P) { return ScanHex(T, P); },
             [](const std::string& T) { return IsValidHex(T); });
  CheckWhole("ScanOctal", S, [](const std::string& T, int32_t& P) { return ScanOctal(T, P); },
             [](const std::string& T) { return IsValidOct(T); });
  CheckWhole("ScanBin", S, [](const std::string& T, int32_t& P) { return ScanBin(T, P); },
             [](const std::string& T) { return IsValidBin(T); });
  CallGuarded<>("IsValidDouble", [&] {
    (void)IsValidDouble(S, AllowExp, static_cast<TDecPSep>(SepMode & 3));
    (void)IsValidFPNum(S, static_cast<TDecPSep>(SepMode & 3));
  });

  CallGuarded<>("TryStrToInt", [&] {
    int32_t I = 12345;
    if (!TryStrToInt(S, I)) {
      Require(I == 12345, "TryStrToInt: failure changed Value");
    }
    int64_t L = 12345;
    if (!TryStrToInt64(S, L)) {
      Require(L == 12345, "TryStrToInt64: failure changed Value");
    }
    double D = 0.25;
    if (!TryStrToFloat(S, D)) {
      Require(D == 0.25, "TryStrToFloat: failure changed Value");
    } else {
      Require(std::isfinite(D), "TryStrToFloat: not finite");
    }
    long double E = 0.25L;
    if (!TryStrToFloat(S, E, ',')) {
      Require(E == 0.25L, "TryStrToFloat(long double): failure changed Value");
    } else {
      Require(std::isfinite(E), "TryStrToFloat(long double): not finite");
    }
  });
  return 0;
}
