// The number text of the numeric fields (controls/internal/Vexa_NumIO_text.h)
// and the fields that read it: TNumIO::ConvertNumString, TNumIO2's
// CheckValidity, Text := and a clipboard paste into a focused TNumIO2.
// Input: one option byte (bits 0-1 the separator choice, 2-4 the input
// format, 5 exponent allowed, 6-7 a further start position), then the text.
// Contract:
// - the decimal scanner never throws; a failure gives 0; a success moves at
//   least one character within the text and gives a finite value within
//   +-MaxDouble; read from the start (no exponent digits dropped) it equals
//   the platform's correctly rounded conversion of the text it consumed
//   (TryStrToFloat; beyond the double range +-MaxDouble, no mantissa digit 0);
// - the validity rules nest: an integer text is exponent text, fixed-point
//   text is plain decimal text, plain decimal text with a digit is exponent
//   text; digit texts are read whole by the wrapping readers;
// - the writers round-trip through the scanner and the readers: 17 significant
//   digits and 1000 decimals give the double back, integers their rounded
//   value, hex/octal/binary the 32-bit pattern; every written text passes
//   the validity rule of its format;
// - the fields: ConvertNumString gives a finite value (empty text: false,
//   value untouched); TNumIO2 takes a Text exactly when it is valid or
//   empty; after a paste its text passes the online check; no field throws
//   except IntegerValue ("integer overflow").

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzContract.h"
#include "controls/Vexa_NumIO.h"
#include "controls/internal/Vexa_NumIO_text.h"
#include "fundora/Vexa_univconst.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_headless.h"

using namespace vexa;
using namespace vexa::fuzz;
using namespace vexa::numio_detail;

namespace {

bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

std::string Quoted(const std::string& S) { return "'" + (S.size() > 80 ? S.substr(0, 80) + "..." : S) + "'"; }

/// The platform's conversion of the text the scanner consumed from position 1.
double ReferenceOf(const std::string& Consumed) {
  std::string t;
  for (const char c : Consumed) {
    if (c == ' ') continue;  // only leading blanks reach here
    t.push_back(c == ',' ? '.' : c);
  }
  const size_t e = t.find_first_of("Ee");
  if (e != std::string::npos &&
      (e + 1 == t.size() || (e + 2 == t.size() && (t[e + 1] == '+' || t[e + 1] == '-'))))
    t.erase(e);
  const bool negative = !t.empty() && t[0] == '-';
  if (t.substr(0, t.find_first_of("Ee")).find_first_of("0123456789") == std::string::npos)
    return negative ? -0.0 : 0.0;  // no digit before the exponent
  if (t.back() == '.') t.push_back('0');
  double value = 0;
  if (!TryStrToFloat(t, value, '.')) return negative ? -uc_MaxDouble : uc_MaxDouble;
  return value;
}

void CheckScanner(const std::string& S, size_t Extra, bool AllowExp) {
  const size_t len = S.size();
  const size_t starts[] = {0, 1, 2, len, len + 1, 1 + Extra};
  for (int32_t mode = 1; mode <= 3; ++mode) {
    for (const size_t start : starts) {
      TDecimalScan scan;
      CallGuarded<>("ScanDecimalText", [&] { scan = ScanDecimalText(S, start, AllowExp, mode); });
      const size_t from = start == 0 ? 1 : start;
      if (scan.Failed) {
        Require(SameBits(scan.Value, 0.0), "ScanDecimalText: failure with a value");
        continue;
      }
      Require(std::isfinite(scan.Value) && std::fabs(scan.Value) <= uc_MaxDouble,
              "ScanDecimalText: value not finite for " + Quoted(S));
      Require(scan.Pos > from && scan.Pos <= len + 1, "ScanDecimalText: stop position " + std::to_string(scan.Pos) +
                                                           " from " + std::to_string(from) + " in " + Quoted(S));
      if (from == 1 && !scan.ExponentCut) {
        const double ref = ReferenceOf(S.substr(0, scan.Pos - 1));
        Require(SameBits(scan.Value, ref), "ScanDecimalText: " + Quoted(S) + " in mode " + std::to_string(mode) +
                                               " differs from the platform's conversion");
      }
    }
  }
}

void CheckValidityRules(const std::string& S) {
  for (int32_t mode = 1; mode <= 3; ++mode) {
    const bool exp = IsValidExpText(S, mode);
    const bool plain = IsValidFloatText(S, mode);
    if (IsValidIntText(S)) Require(exp && plain, "validity: integer text " + Quoted(S) + " refused as decimal");
    if (plain && S.find_first_of("0123456789") != std::string::npos)
      Require(exp, "validity: plain decimal " + Quoted(S) + " refused as exponent text");
    for (const int32_t d : {1, 2, 8})
      if (IsValidFixPointText(S, mode, d)) Require(plain, "validity: fixed point " + Quoted(S) + " not plain decimal");
  }
  for (const int32_t base : {16, 8, 2}) {
    const TWrappedRead r = ReadWrapped(S, base);
    Require(r.Digits <= S.size(), "ReadWrapped: more digits than characters");
    if (IsValidDigitText(S, base)) Require(r.Whole && r.Digits == S.size(), "ReadWrapped: digit text not read whole");
  }
}

void CheckWriters(double x, int32_t Decimals) {
  if (!std::isfinite(x)) return;
  // 17 significant digits give the double back.
  const std::string sci = WriteScientific(x, 17);
  const TDecimalScan back = ScanDecimalText(sci, 1, true, 1);
  Require(!back.Failed && back.Pos == sci.size() + 1 && back.Value == x && IsValidExpText(sci, 1),
          "WriteScientific: " + sci + " does not read back");
  for (const int32_t n : {2, 6}) {
    const std::string s = WriteScientific(x, n);
    const std::string shown = WriteScientificDisplay(x, n);
    const size_t e = s.find('E');
    Require(e == static_cast<size_t>(n) + 2 && s.size() >= e + 4, "WriteScientific: shape of " + s);
    // A third exponent digit does not fit: the two-digit width in stars.
    Require(s.size() == e + 4 ? shown == s : shown == std::string(e + 4, '*'),
            "WriteScientificDisplay: " + shown + " for " + s);
  }
  // Fixed: exactly the decimals asked for; 1000 decimals hold every double
  // of at least 2^-948 exactly.
  const std::string fixed = WriteFixed(x, Decimals);
  const size_t point = fixed.find('.');
  Require(Decimals == 0 ? point == std::string::npos : point == fixed.size() - static_cast<size_t>(Decimals) - 1,
          "WriteFixed: " + fixed + " with " + std::to_string(Decimals) + " decimals");
  Require(IsValidFloatText(fixed, 1) && (Decimals == 0 || IsValidFixPointText(fixed, 1, Decimals)),
          "WriteFixed: " + fixed + " refused by the validity rules");
  const std::string comma = WithSeparator(fixed, ',');
  Require(SameBits(ScanDecimalText(comma, 1, true, 2).Value, ScanDecimalText(fixed, 1, true, 1).Value),
          "WriteFixed: comma text reads differently: " + comma);
  if (x == 0 || std::fabs(x) >= 0x1p-948) {
    const std::string full = WriteFixed(x, 1000);
    Require(ScanDecimalText(full, 1, false, 1).Value == x, "WriteFixed: 1000 decimals do not read back");
  }
  // Integers and 32-bit patterns.
  const std::string integer = WriteDecimalInteger(x);
  Require(IsValidIntText(integer) && integer != "-0", "WriteDecimalInteger: " + integer);
  Require(ScanDecimalText(integer, 1, false, 1).Value == RoundHalfEven(x), "WriteDecimalInteger: " + integer);
  const auto pattern = static_cast<int32_t>(Low32Bits(x));
  for (const int32_t base : {16, 8, 2}) {
    const std::string digits = WriteDigits(x, base, Decimals);
    const TWrappedRead r = ReadWrapped(digits, base);
    Require(r.Whole && r.Value == pattern && digits.size() >= static_cast<size_t>(std::max(Decimals, 1)),
            "WriteDigits: " + digits + " in base " + std::to_string(base));
  }
}

/// The fields, made once on a hidden form of the headless backend.
struct TFields {
  TForm* Form = nullptr;
  TNumIO* Edit = nullptr;
  TNumIO2* Field = nullptr;
};

TFields& Fields() {
  static TFields fields = [] {
    TFields f;
    f.Form = new TForm(nullptr);  // kept for the whole run
    f.Form->SetBounds(0, 0, 400, 120);
    f.Edit = new TNumIO(f.Form);
    f.Edit->SetParent(f.Form);
    f.Edit->SetBounds(0, 0, 160, 24);
    f.Edit->SetRangeLow(-uc_MaxDouble);
    f.Edit->SetRangeHigh(uc_MaxDouble);
    f.Field = new TNumIO2(f.Form);
    f.Field->SetParent(f.Form);
    f.Field->SetBounds(0, 40, 300, 40);
    f.Field->SetGaugeVisible(true);
    f.Field->SetButVisible(true);
    f.Form->Show();
    return f;
  }();
  return fields;
}

bool PassesOnlineCheck(const TNumIO2& Field, const std::string& Text) {
  if (Text.empty() || Text == "+" || Text == "-") return true;
  if (Field.InputFormat() == itDynamic && (Text == "$" || Text == "%" || Text == "&")) return true;
  return Field.CheckValidity(Text);
}

void CheckFields(const std::string& S, TInFormat Format, TDecPSep Sep) {
  TFields& f = Fields();
  CallGuarded<>("TNumIO", [&] {
    f.Edit->SetInputFormat(Format);
    f.Edit->SetDecPlaceSep(Sep);
    double v = 12345;
    const bool ok = f.Edit->ConvertNumString(S, v);
    if (S.empty()) Require(!ok && v == 12345, "ConvertNumString: empty text converted or value changed");
    Require(std::isfinite(v), "ConvertNumString: value not finite for " + Quoted(S));
    f.Edit->SetText(S);
    Require(std::isfinite(f.Edit->Value()), "TNumIO: value not finite");
  });
  CallGuarded<>("TNumIO2", [&] {
    TNumIO2& field = *f.Field;
    field.SetInputFormat(Format);
    field.SetDecPlaceSep(Sep);
    field.SetText("");
    const bool valid = field.CheckValidity(S);
    field.SetText(S);
    Require(field.Text() == ((valid || S.empty()) ? S : std::string()),
            "TNumIO2: Text := " + Quoted(S) + " gave " + Quoted(field.Text()));
    Require(!std::isnan(field.Value()), "TNumIO2: value NaN");
    CallGuarded<EVexaNumIO2Error>("IntegerValue", [&] { (void)field.IntegerValue(); });
    // A paste into the focused field at the end of a valid text.
    field.SetText("1");
    field.SetFocus();
    Clipboard().SetAsText(S);
    TInputSimulator sim;
    sim.KeyDown(VK_END);
    sim.KeyUp(VK_END);
    sim.SetModifiers(ShiftBit(ssCtrl));
    sim.PressKey('V');
    sim.SetModifiers(0);
    Require(PassesOnlineCheck(field, field.Text()), "TNumIO2: paste of " + Quoted(S) + " left " + Quoted(field.Text()));
    Require(!std::isnan(field.Value()), "TNumIO2: value NaN after a paste");
    TBitmap picture;
    if (field.Text().size() < 4096) f.Form->PaintTo(picture);
  });
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  if (Size == 0) return 0;
  const uint8_t options = Data[0];
  const std::string S = Bytes(Data + 1, Size - 1);
  const auto sep = static_cast<TDecPSep>(options & 3);
  const auto format = static_cast<TInFormat>((options >> 2) & 7);
  const bool allowExp = (options & 32) != 0;
  const size_t extra = options >> 6;

  CheckScanner(S, extra, allowExp);
  CheckValidityRules(S);

  // The writers with the value of the text and the bit patterns of its bytes.
  const int32_t decimals = static_cast<int32_t>(options % 21);
  CheckWriters(ScanDecimalText(S, 1, true, 3).Value, decimals);
  for (size_t i = 0; i + 8 <= S.size() && i < 64; i += 8) {
    double x = 0;
    std::memcpy(&x, S.data() + i, sizeof x);
    CheckWriters(x, decimals);
  }
  CheckFields(S, format, sep);
  return 0;
}
