// TNumIO: the edit that checks its number text after every change.

#include "controls/Vexa_NumIO.h"

#include <cmath>

#include "controls/internal/Vexa_NumIO_text.h"
#include "fundora/Vexa_univconst.h"
#include "platform/Vexa_numtext.h"
#include "platform/ui/Vexa_backend.h"

namespace vexa {

using namespace numio_detail;

namespace {

// Reports design state when the control itself or its owner is being designed; the constructor,
// Change and RunCheck use it so designer edits bypass the number check.
bool DesignTime(const TComponent& C) {
  return C.InState(csDesigning) || (C.Owner() && C.Owner()->InState(csDesigning));
}

// Maps +inf to uc_MaxDouble and -inf to -uc_MaxDouble so the writers always get a finite number;
// NaN passes through, so callers filter it first.
double FiniteValue(double V) {
  if (std::isinf(V)) return V > 0 ? uc_MaxDouble : -uc_MaxDouble;
  return V;
}

// Lowercases ASCII letters only, so "E" and hex digits "A".."F" match the lowercase tests in
// ConvertNumString.
std::string ToLower(std::string S) {
  for (char& c : S)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return S;
}

// Reads a digit text of Base to its end with at least one digit.
bool ReadWholeDigits(std::string_view Text, int32_t Base, double& Value) {
  // Fails unless the read reached the end of the text and found at least one digit; on failure
  // Value keeps whatever the caller set.
  const TWrappedRead r = ReadWrapped(Text, Base);
  if (!r.Whole || r.Digits == 0) return false;
  Value = r.Value;
  return true;
}

}  // namespace

// At run time the member defaults 0 ... 0 stay, so RunCheck accepts only 0 until both bounds are
// set.
TNumIO::TNumIO(TComponent* AOwner) : TCustomEdit(AOwner) {
  if (DesignTime(*this)) {
    FRangeLow = -uc_MaxDouble;
    FRangeHigh = uc_MaxDouble;
  }
}

void TNumIO::SetDecPlaceSep(TDecPSep Value) {
  if (Value == FDecPlaceSep) return;
  FDecPlaceSep = Value;
  // Forgetting the last accepted text means a text refused under the new choice falls back to
  // empty text, not to text accepted under the old one.
  FLastText.clear();
  RunCheck();
}

// The new count is only stored; the shown text keeps its decimals until the next change runs the
// check.
void TNumIO::SetFixPointDecPlaces(int32_t Value) { FFixPointDecPlaces = std::clamp(Value, 1, 8); }

void TNumIO::SetInputFormat(TInFormat Value) {
  if (Value == FInputFormat) return;
  FInputFormat = Value;
  FLastText.clear();
  RunCheck();
}

void TNumIO::SetRangeLow(double Value) {
  if (std::isnan(Value)) return;
  // Example: with range 0 ... 10, SetRangeLow(20) gives 10 ... 20, and SetRangeLow(10) also takes
  // this branch, giving 10 ... 10.
  if (Value < FRangeHigh) {
    FRangeLow = Value;
  } else {
    FRangeLow = FRangeHigh;
    FRangeHigh = Value;
  }
  FLastText.clear();
  RunCheck();
}

void TNumIO::SetRangeHigh(double Value) {
  if (std::isnan(Value)) return;
  if (Value > FRangeLow) {
    FRangeHigh = Value;
  } else {
    FRangeHigh = FRangeLow;
    FRangeLow = Value;
  }
  FLastText.clear();
  RunCheck();
}

bool TNumIO::ConvertNumString(const std::string& Instr, double& Value) {
  if (Instr.empty()) return false;
  Value = 0;
  const int32_t mode = ResolveSepMode(FDecPlaceSep);
  const size_t first = Instr.find_first_not_of(' ');
  // A text of blanks only reads as 0 and succeeds.
  if (first == std::string::npos) return true;  // blanks only read 0
  std::string text = ToLower(Instr.substr(first));
  // Leading blanks are already cut, so any blank here is inner or trailing and fails.
  if (text.find(' ') != std::string::npos) return false;
  TInFormat format = FInputFormat;
  if (format == itDynamic) {
    switch (text[0]) {
      case '$': return ReadWholeDigits(std::string_view(text).substr(1), 16, Value);
      case '%': return ReadWholeDigits(std::string_view(text).substr(1), 2, Value);
      case '&': return ReadWholeDigits(std::string_view(text).substr(1), 8, Value);
      // Any first character other than the three prefixes is read as itExp.
      default: format = itExp; break;
    }
  }
  switch (format) {
    case itExp: {
      // Example: "1.5e" and "1.5e-" are both cut to "1.5", so a half-typed exponent is accepted;
      // only the first "e" is considered.
      const size_t e = text.find('e');
      if (e != std::string::npos &&
          (e + 1 == text.size() || (e + 2 == text.size() && (text[e + 1] == '+' || text[e + 1] == '-'))))
        text.erase(e);
      if (text.empty()) return false;
      // The scan position is 1-based, so the whole text was read only when it ends one past the
      // last character.
      const TDecimalScan scan = ScanDecimalText(text, 1, true, mode);
      Value = scan.Value;
      return scan.Pos == text.size() + 1;
    }
    case itFloat:
    case itFixPoint: {
      const TDecimalScan scan = ScanDecimalText(text, 1, false, mode);
      Value = scan.Value;
      return scan.Pos == text.size() + 1;
    }
    case itInt: {
      size_t i = 0;
      bool negative = false;
      if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
      }
      const size_t digits = i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
      if (i != text.size()) return false;
      // A lone "+" or "-" succeeds with Value 0.
      if (digits == text.size()) return true;  // a lone sign reads 0
      double v = 0;
      // A failed read of the digits is taken as too large and saturates to plus or minus
      // uc_MaxDouble.
      if (!TryStrToFloat(text.substr(digits), v, '.')) v = uc_MaxDouble;
      Value = negative ? -v : v;
      return true;
    }
    case itHex: return ReadWholeDigits(text, 16, Value);
    case itOct: return ReadWholeDigits(text, 8, Value);
    case itBin: return ReadWholeDigits(text, 2, Value);
    default: return false;
  }
}

double TNumIO::Value() {
  double v = 0;
  if (!ConvertNumString(Text(), v)) return 0;
  return v;
}

void TNumIO::SetValue(double Value) {
  if (std::isnan(Value)) return;
  Value = FiniteValue(Value);
  const char sep = OutputSeparator(ResolveSepMode(FDecPlaceSep));
  std::string text;
  switch (FInputFormat) {
    case itFloat: text = WithSeparator(WriteFixed(Value, 8), sep); break;
    case itFixPoint: text = WithSeparator(WriteFixed(Value, FFixPointDecPlaces), sep); break;
    case itInt: text = WriteDecimalInteger(Value); break;
    case itHex: text = WriteDigits(Value, 16, 8); break;
    case itOct: text = WriteDigits(Value, 8, 8); break;
    case itBin: text = WriteDigits(Value, 2, 8); break;
    default: text = WithSeparator(WriteScientific(Value, 6), sep); break;
  }
  // What the program writes stands: a later refused edit comes back to it.
  FLastText = text;
  // The caret stays at its current position; WriteInternal clamps it to the new text.
  WriteInternal(text, SelStart());
}

void TNumIO::WriteInternal(const std::string& Text, int32_t Caret) {
  // FInternal is raised only when the text really changes, because only then does SetText call
  // Change, which lowers the flag again; an unchanged text would otherwise leave the flag raised.
  if (Text != this->Text()) {
    FInternal = true;
    TCustomEdit::SetText(Text);
    FInternal = false;
  }
  SetSelStart(std::clamp(Caret, 0, static_cast<int32_t>(FBuffer.Length())));
}

void TNumIO::Change() {
  // Own writes skip the check and do not fire OnChange.
  if (FInternal) {
    FInternal = false;
    return;
  }
  if (DesignTime(*this)) {
    TCustomEdit::Change();
    return;
  }
  RunCheck();
}

void TNumIO::RunCheck() {
  if (DesignTime(*this)) return;
  std::string text = Text();
  int32_t caret = SelStart();
  const int32_t mode = ResolveSepMode(FDecPlaceSep);
  if (FInputFormat == itFixPoint) {
    size_t p = std::string::npos;
    size_t q = std::string::npos;
    // p is the first separator and q the second; one separator is required.
    for (size_t i = 0; i < text.size(); ++i)
      if (IsSeparator(text[i], mode)) {
        if (p == std::string::npos) p = i;
        else if (q == std::string::npos) q = i;
      }
    if (p == std::string::npos || q != std::string::npos) {
      // No separator, or a second one: the last accepted text comes back.
      size_t at = 0;
      // The caret goes to the first separator of the restored text, or to 0 when it has none.
      for (size_t i = 0; i < FLastText.size(); ++i)
        if (IsSeparator(FLastText[i], mode)) {
          at = i;
          break;
        }
      if (FBeep) vexa::Beep();
      WriteInternal(FLastText, static_cast<int32_t>(at));
      return;
    }
    // Example: with 2 decimals, "3.14159" has p = 1 and 5 decimals, so it is cut to "3.14".
    if (text.size() - p - 1 > static_cast<size_t>(FFixPointDecPlaces))
      text.erase(p + 1 + static_cast<size_t>(FFixPointDecPlaces));
  }
  double v = 0;
  bool ok = ConvertNumString(text, v);
  if (!ok && FInputFormat == itDynamic) {
    // A lone prefix is the beginning of a number, like a lone sign.
    const size_t first = text.find_first_not_of(' ');
    ok = first != std::string::npos && first + 1 == text.size() &&
         (text[first] == '$' || text[first] == '%' || text[first] == '&');
    // Zeroing v lets the lone prefix pass the range test below.
    v = 0;
  }
  // 0 passes whatever the range is. Example: with range 5 ... 10, "3" is refused but "0" is
  // accepted.
  if (ok && !(v == 0 || (v >= FRangeLow && v <= FRangeHigh))) ok = false;
  if (!ok) {
    Invalidate();
    if (FBeep) vexa::Beep();
    // The caret steps one character left, the position before a single typed character.
    WriteInternal(FLastText, std::max(caret - 1, 0));
    return;
  }
  // The accepted fixed-point text is written back with exactly FFixPointDecPlaces decimals and the
  // output separator, so "3.1" becomes "3.10".
  if (FInputFormat == itFixPoint) text = WithSeparator(WriteFixed(v, FFixPointDecPlaces), OutputSeparator(mode));
  FLastText = text;
  WriteInternal(text, caret);
  TCustomEdit::Change();
}

void TNumIO::Assign(const TPersistent& Source) {
  // Copies the format, beep, range and separator choice only; neither the text nor the fixed-point
  // decimals are copied, and no check runs.
  if (const auto* src = dynamic_cast<const TNumIO*>(&Source)) {
    FInputFormat = src->FInputFormat;
    FBeep = src->FBeep;
    FRangeLow = src->FRangeLow;
    FRangeHigh = src->FRangeHigh;
    FDecPlaceSep = src->FDecPlaceSep;
    return;
  }
  TCustomEdit::Assign(Source);
}

void TNumIO::AssignTo(TPersistent& Dest) const {
  // A TNumIO target copies through its own Assign.
  if (auto* dest = dynamic_cast<TNumIO*>(&Dest)) {
    dest->Assign(*this);
    return;
  }
  TCustomEdit::AssignTo(Dest);
}

}  // namespace vexa
