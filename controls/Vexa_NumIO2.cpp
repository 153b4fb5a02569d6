// TNumIO2: the self-drawn numeric field with captions, buttons, freeze box and gauge.

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/Vexa_NumIO.h"
#include "controls/internal/Vexa_NumIO_paint.h"
#include "controls/internal/Vexa_NumIO_text.h"
#include "controls/internal/Vexa_paintkit.h"
#include "foundation/Vexa_errors.h"
#include "fundora/Vexa_univconst.h"
#include "platform/Vexa_intmath.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "platform/Vexa_numtext.h"
#include "platform/ui/Vexa_backend.h"

namespace vexa {

using namespace numio_detail;
using namespace numio_paint_detail;

namespace {

// Runs a self-drawn numeric input field: the text buffer lives in the control's own Text, and
// every edit path (keys, clipboard, spin buttons, gauge clicks, SetValue) writes it back through
// SetBuffer or the base SetText. Value() parses that text according to FInputFormat, and
// SetValue() formats a number back into it. A hidden window's timer blinks the caret, and mouse
// handlers split the client area into value box, spin buttons, freeze box and a gauge band below.
// Paint draws all of these from the same geometry fields that MouseDown hit-tests, so the two must
// change together.
constexpr uintptr_t CaretTimerId = 1;
constexpr uint32_t CaretPeriod = 500;
constexpr int32_t MaxBoxWidth = 32767;
// Maps infinities to ±uc_MaxDouble so stored numbers stay finite; NaN passes through unchanged, so
// every caller rejects NaN before calling this.
double FiniteValue(double V) {
  if (std::isinf(V)) return V > 0 ? uc_MaxDouble : -uc_MaxDouble;
  return V;
}

}  // namespace

TNumIO2::TNumIO2(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(false);
  TCustomControl::SetBounds(0, 0, 160, 28);
  FButHeight = 28;
  // The timer window routes WM_TIMER to TimerTick; the caret timer is started on it right away.
  FTimerWindow = AllocateHWnd([this](TMessage& Message) { TimerTick(Message); });
  try {
    RestartCaretTimer();
  } catch (...) {
    // If no timer can be had, the hidden window is released before rethrowing, because the
    // destructor will not run for a half-built object.
    DeallocateHWnd(FTimerWindow);
    FTimerWindow = 0;
    throw;
  }
}

TNumIO2::~TNumIO2() { DeallocateHWnd(FTimerWindow); }

// ----------------------------------------------------------------- helpers

int32_t TNumIO2::SepMode() const { return ResolveSepMode(FDecPlaceSep); }

// Capped at INT32_MAX so caret and selection indices, which are int32_t, can always hold any
// position in the buffer.
int32_t TNumIO2::BufferLength() const { return static_cast<int32_t>(std::min<size_t>(Text().size(), INT32_MAX)); }

// Central write path for the text: the new text may be shorter than the old, so caret and
// selection are clamped before the repaint.
void TNumIO2::SetBuffer(const std::string& Value) {
  TCustomControl::SetText(Value);
  ClampCaret();
  Refresh();
}

void TNumIO2::ClampCaret() {
  const int32_t n = BufferLength();
  FCaretPos = std::clamp(FCaretPos, 0, n);
  FSelBegin = std::clamp(FSelBegin, 0, n);
  FSelEnd = std::clamp(FSelEnd, 0, n);
}

void TNumIO2::Refresh() {
  // While FPaintSuppressed is set, Refresh and Paint do nothing; CreateWnd clears it once the
  // window exists.
  if (!FPaintSuppressed) Invalidate();
}

int32_t TNumIO2::TextWidthOf(const std::string& S) {
  TCanvas& canvas = Canvas();
  // The control's font is copied into the canvas first so that measured widths match what Paint
  // draws.
  canvas.Font().Assign(Font());
  return canvas.TextWidth(S);
}

void TNumIO2::CreateWnd() {
  TCustomControl::CreateWnd();
  FPaintSuppressed = false;
  // Re-applies the height rules now that a canvas exists to measure the font for AutoSize.
  ApplyHeightRules();
}

// ------------------------------------------------------------ caret timer

void TNumIO2::RestartCaretTimer() {
  // Killing first makes a restart reset the blink phase, and the caret is shown at once instead of
  // after the first half period.
  KillTimer(FTimerWindow, CaretTimerId);
  FCaretVisible = true;
  if (!SetTimer(FTimerWindow, CaretTimerId, CaretPeriod))
    throw EVexaNumIO2Error(ComponentMessage(*this, "\": no timer available"));
  Refresh();
}

void TNumIO2::StopCaretTimer() {
  KillTimer(FTimerWindow, CaretTimerId);
  FCaretVisible = false;
  Refresh();
}

void TNumIO2::TimerTick(TMessage& Message) {
  // Only the caret timer's own WM_TIMER messages are handled here; all others are ignored.
  if (Message.Msg != WM_TIMER || static_cast<uintptr_t>(Message.WParam) != CaretTimerId) return;
  if (Focused()) {
    FCaretVisible = !FCaretVisible;
  } else {
    // Losing focus is handled lazily here: the first tick after focus is gone stops the timer and
    // leaves the caret hidden.
    KillTimer(FTimerWindow, CaretTimerId);
    FCaretVisible = false;
  }
  Refresh();
}

void TNumIO2::FocusGained() {
  TCustomControl::FocusGained();
  // The caret blinks only when typing is allowed; a read-only or keyboard-blocked field gets focus
  // without a caret.
  if (!FReadOnly && !FBlockKbdInput) RestartCaretTimer();
  Refresh();
}

void TNumIO2::FocusLost() {
  TCustomControl::FocusLost();
  Refresh();  // the next tick stops the timer and hides the caret
}

void TNumIO2::SetFocus() {
  TCustomControl::SetFocus();
  if (!FReadOnly && !FBlockKbdInput) RestartCaretTimer();
}

void TNumIO2::Click() {
  // A click takes focus directly and restarts the blink, then runs the base click handling, which
  // fires OnClick.
  TCustomControl::SetFocus();
  if (!FReadOnly && !FBlockKbdInput) RestartCaretTimer();
  TCustomControl::Click();
}

// ------------------------------------------------------------- geometry

void TNumIO2::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // 18 px is the floor height. With AutoSize the requested height is replaced by the font's height
  // plus 6, e.g. a 15 px font gives 21.
  AHeight = std::max(AHeight, 18);
  if (FAutoSize) {
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    AHeight = std::max(canvas.TextHeight("E0") + 6, 18);
  }
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The button height shrinks to fit a lower control but is not raised again when the control
  // grows.
  if (Height() < FButHeight) FButHeight = Height();
}

void TNumIO2::ApplyHeightRules() { SetBounds(Left(), Top(), Width(), Height()); }

void TNumIO2::FontChanged() {
  TCustomControl::FontChanged();
  if (FAutoSize) ApplyHeightRules();
}

void TNumIO2::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  ApplyHeightRules();
  Refresh();
}

void TNumIO2::SetEnabled(bool Value) {
  TCustomControl::SetEnabled(Value);
  if (FBlockKbdInput) StopCaretTimer();
  Refresh();
}

// ------------------------------------------------------------ properties

#define VEXA_NUMIO2_SETTER(Name, Type)   \
  void TNumIO2::Set##Name(Type Value) {  \
    if (Value == F##Name) return;        \
    F##Name = Value;                     \
    Refresh();                           \
  }

// Each generated setter ignores an unchanged value and otherwise stores it and repaints.
VEXA_NUMIO2_SETTER(Alignment, TAlignment)
VEXA_NUMIO2_SETTER(ButVisible, bool)
VEXA_NUMIO2_SETTER(But3D, bool)
VEXA_NUMIO2_SETTER(ButColor, TColor)
VEXA_NUMIO2_SETTER(ColorBoxBG, TColor)
VEXA_NUMIO2_SETTER(ColorBoxText, TColor)
VEXA_NUMIO2_SETTER(ColorOutBG, TColor)
VEXA_NUMIO2_SETTER(ColorOutText, TColor)
VEXA_NUMIO2_SETTER(ColorScheme, TColorScheme)
VEXA_NUMIO2_SETTER(ColorWarnBG, TColor)
VEXA_NUMIO2_SETTER(ColorWarnText, TColor)
VEXA_NUMIO2_SETTER(FrameStyle, TFrameStyle)
VEXA_NUMIO2_SETTER(FreezeBoxLeft, int32_t)
VEXA_NUMIO2_SETTER(FreezeBoxTop, int32_t)
VEXA_NUMIO2_SETTER(FreezeBoxVisible, bool)
VEXA_NUMIO2_SETTER(GaugeColor, TColor)
VEXA_NUMIO2_SETTER(GaugeColorBg, TColor)
VEXA_NUMIO2_SETTER(GaugeColorFrame, TColor)
VEXA_NUMIO2_SETTER(GaugeFrameStyle, TFrameStyle)
VEXA_NUMIO2_SETTER(GaugeVisible, bool)
VEXA_NUMIO2_SETTER(HideInputEditor, bool)
VEXA_NUMIO2_SETTER(HideSelection, bool)
VEXA_NUMIO2_SETTER(LeftText, const std::string&)
VEXA_NUMIO2_SETTER(LeftTextAlignment, TAlignment)
VEXA_NUMIO2_SETTER(RightText, const std::string&)
VEXA_NUMIO2_SETTER(RightTextAlignment, TAlignment)

#undef VEXA_NUMIO2_SETTER

void TNumIO2::SetBlockKbdInput(bool Value) {
  // Toggling keyboard blocking also stops or restarts the caret timer; RestartCaretTimer can throw
  // if no timer is available.
  FBlockKbdInput = Value;
  if (Value) StopCaretTimer();
  else RestartCaretTimer();
}

void TNumIO2::SetReadOnly(bool Value) {
  FReadOnly = Value;
  if (Value) StopCaretTimer();
  else RestartCaretTimer();
}

void TNumIO2::SetButHeight(int32_t Value) {
  // Kept between 18 and the control height. The upper bound never drops below 18, so std::clamp
  // keeps its lo <= hi precondition; e.g. with Height 24 a request of 30 gives 24.
  Value = std::clamp(Value, 18, std::max(Height(), 18));
  if (Value == FButHeight) return;
  FButHeight = Value;
  Refresh();
}

void TNumIO2::SetButWidth(int32_t Value) {
  FButWidth = std::clamp(Value, 8, 50);
  Refresh();
}

void TNumIO2::SetButIncrem(double Value) {
  if (std::isnan(Value)) return;
  FButIncrem = FiniteValue(Value);
}

void TNumIO2::SetButSpace(int32_t Value) {
  FButSpace = std::clamp(Value, 0, 50);
  Refresh();
}

void TNumIO2::SetDecPlaceSep(TDecPSep Value) {
  if (Value == FDecPlaceSep) return;
  // The current text is rewritten from the old separator convention to the new one before the new
  // setting is stored, so the number keeps its meaning.
  const std::string rewritten = RewriteSeparators(Text(), FDecPlaceSep, Value);
  FDecPlaceSep = Value;
  SetBuffer(rewritten);
}

void TNumIO2::SetFixPointDecPlaces(int32_t Value) {
  // Zero and negative counts are ignored. The number is read under the old format and written back
  // under the new one (at most 15 places), while empty text stays empty.
  if (Value <= 0 || Value == FFixPointDecPlaces) return;
  const double v = this->Value();
  FFixPointDecPlaces = std::min(Value, 15);
  if (!Text().empty()) SetValue(v);
  Refresh();
}

void TNumIO2::SetSignificantDigits(int32_t Value) {
  if (Value <= 0 || Value == FSignificantDigits) return;
  const double v = this->Value();
  FSignificantDigits = std::min(Value, 15);
  if (!Text().empty()) SetValue(v);
  Refresh();
}

// Same read-then-rewrite order as the digit setters: the value must be parsed with the old format
// before FInputFormat changes.
void TNumIO2::SetInputFormat(TInFormat Value) {
  if (Value == FInputFormat) return;
  const double v = this->Value();
  FInputFormat = Value;
  if (!Text().empty()) SetValue(v);
  Refresh();
}

void TNumIO2::SetFreezeBoxChecked(bool Value) {
  FFreezeBoxChecked = Value;
  // Checking the freeze box makes the field read-only through SetReadOnly, which also stops the
  // caret.
  SetReadOnly(Value);
}

void TNumIO2::SetFreezeBoxSize(int32_t Value) {
  FFreezeBoxSize = std::clamp(Value, 12, 25);
  // Centers the box vertically in the height left after the gauge strip, e.g. Height 40, gauge 6,
  // margin 2, size 15 gives (40 - 24) / 2 = 8.
  FFreezeBoxTop = (Height() - (FGaugeHeight + FGaugeTopMargin + FFreezeBoxSize + 1)) / 2;
  Refresh();
}

void TNumIO2::SetGaugeHeight(int32_t Value) {
  // The upper bound leaves 18 px above the gauge for the field, but the minimum of 3 is applied
  // last and wins on a control that is too low.
  FGaugeHeight = std::max(std::min(Value, Height() - FGaugeTopMargin - 18), 3);
  Refresh();
}

void TNumIO2::SetGaugeLeftMargin(int32_t Value) {
  // The margin is limited so that the gauge still ends inside the control's width; negative
  // results become 0.
  FGaugeLeftMargin = std::max(std::min(Value, Width() - FGaugeWidth), 0);
  Refresh();
}

void TNumIO2::SetGaugeTopMargin(int32_t Value) {
  FGaugeTopMargin = std::max(std::min(Value, Height() - FGaugeHeight - 18), 0);
  Refresh();
}

void TNumIO2::SetGaugeWidth(int32_t Value) {
  // At least 10 px wide, then cut so that margin plus width fit in the control; on a narrow
  // control the cut can go below 10.
  FGaugeWidth = std::min(std::max(Value, 10), Width() - FGaugeLeftMargin);
  Refresh();
}

void TNumIO2::SetLeftSpace(int32_t Value) {
  if (Value < 0 || Value == FLeftSpace) return;
  FLeftSpace = std::min(Value, Width());
  Refresh();
}

void TNumIO2::SetTextBoxWidth(int32_t Value) {
  FTextBoxWidth = std::clamp(Value, 0, MaxBoxWidth);
  Refresh();
}

void TNumIO2::SetRangeHigh(double Value) {
  if (std::isnan(Value)) return;
  FRangeHigh = FiniteValue(Value);
  // Moving one bound past the other drags the other with it, so FRangeLow <= FRangeHigh always
  // holds.
  if (FRangeHigh < FRangeLow) FRangeLow = FRangeHigh;
  Refresh();
}

void TNumIO2::SetRangeLow(double Value) {
  if (std::isnan(Value)) return;
  FRangeLow = FiniteValue(Value);
  if (FRangeLow > FRangeHigh) FRangeHigh = FRangeLow;
  Refresh();
}

void TNumIO2::SetSelBegin(int32_t Value) {
  const int32_t n = std::clamp(Value, 0, BufferLength());
  FSelBegin = n;
  // The caret follows the moved end, and the other end is pushed along if needed so that begin <=
  // end holds.
  FCaretPos = n;
  if (FSelEnd < n) FSelEnd = n;
  Refresh();
}

void TNumIO2::SetSelEnd(int32_t Value) {
  const int32_t n = std::clamp(Value, 0, BufferLength());
  FSelEnd = n;
  FCaretPos = n;
  if (FSelBegin > n) FSelBegin = n;
  Refresh();
}

void TNumIO2::SetText(const std::string& Value) {
  // Non-empty text that is not valid for the current format is dropped without notice; empty text
  // is always accepted and means "no value".
  if (!Value.empty() && !CheckValidity(Value)) return;
  FCaretPos = FSelBegin = FSelEnd = 0;
  SetBuffer(Value);
}

// ------------------------------------------------------------ the value

bool TNumIO2::CheckValidity(const std::string& Instring) const {
  if (Instring.empty()) return false;
  const int32_t mode = SepMode();
  // Computed before the switch for the prefixed dynamic forms; the empty check above keeps
  // substr(1) in range.
  const std::string_view rest = std::string_view(Instring).substr(1);
  switch (FInputFormat) {
    case itExp: return IsValidExpText(Instring, mode);
    case itFloat: return IsValidFloatText(Instring, mode);
    case itFixPoint: return IsValidFixPointText(Instring, mode, FFixPointDecPlaces);
    case itInt: return IsValidIntText(Instring);
    case itHex: return IsValidDigitText(Instring, 16);
    case itOct: return IsValidDigitText(Instring, 8);
    case itBin: return IsValidDigitText(Instring, 2);
    default:
      // Dynamic format picks the base by its first character: '$' hex, '%' binary, '&' octal, and
      // anything else is read as a decimal or exponent number.
      switch (Instring[0]) {
        case '$': return IsValidDigitText(rest, 16);
        case '%': return IsValidDigitText(rest, 2);
        case '&': return IsValidDigitText(rest, 8);
        default: return IsValidExpText(Instring, mode);
      }
  }
}

bool TNumIO2::OnlineCheck(const std::string& Buffer) const {
  // Accepts the incomplete entries that a user passes through while typing, such as a lone sign
  // or, in dynamic format, a lone base prefix, which CheckValidity would reject.
  if (Buffer.empty() || Buffer == "-" || Buffer == "+") return true;
  if (FInputFormat == itDynamic && (Buffer == "$" || Buffer == "%" || Buffer == "&")) return true;
  return CheckValidity(Buffer);
}

double TNumIO2::Value() const {
  const std::string& buffer = Text();
  auto decimal = [&buffer]() {
    const TDecimalScan scan = ScanDecimalText(buffer, 1, true, 3);
    // Unparsable decimal text reads as 0, so Value() never throws for the float formats.
    return scan.Failed ? 0.0 : scan.Value;
  };
  switch (FInputFormat) {
    case itExp:
    case itFloat:
    case itFixPoint: return decimal();
    case itInt: {
      if (!IsValidIntText(buffer)) return 0;
      int32_t v = 0;
      if (TryStrToInt(buffer, v)) return v;
      // Valid integer text that does not fit int32 saturates by sign, e.g. "-99999999999" gives
      // INT32_MIN.
      return buffer[0] == '-' ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    case itHex: return ReadWrapped(buffer, 16).Value;
    case itOct: return ReadWrapped(buffer, 8).Value;
    case itBin: return ReadWrapped(buffer, 2).Value;
    default:
      if (buffer.empty()) return 0;
      switch (buffer[0]) {
        case '$': return ReadWrapped(std::string_view(buffer).substr(1), 16).Value;
        case '%': return ReadWrapped(std::string_view(buffer).substr(1), 2).Value;
        case '&': return ReadWrapped(std::string_view(buffer).substr(1), 8).Value;
        default: return decimal();
      }
  }
}

void TNumIO2::SetValue(double Value) {
  if (std::isnan(Value)) return;
  Value = FiniteValue(Value);
  // The decimal separator written is chosen by the same SepMode that the checks use, so formatted
  // text passes CheckValidity.
  const char sep = OutputSeparator(SepMode());
  std::string text;
  switch (FInputFormat) {
    case itExp: text = WithSeparator(WriteScientific(Value, FSignificantDigits), sep); break;
    case itInt:
    // Dynamic format is written back as a plain decimal integer, with no base prefix.
    case itDynamic: text = WriteDecimalInteger(Value); break;
    // The digit-count arguments 8, 11 and 32 are the counts that cover 32 bits in base 16, 8 and
    // 2.
    case itHex: text = WriteDigits(Value, 16, 8); break;
    case itOct: text = WriteDigits(Value, 8, 11); break;
    case itBin: text = WriteDigits(Value, 2, 32); break;
    // itFloat and itFixPoint both land here and are written with FFixPointDecPlaces decimals.
    default: text = WithSeparator(WriteFixed(Value, FFixPointDecPlaces), sep); break;
  }
  SetBuffer(text);
}

int32_t TNumIO2::IntegerValue() const {
  int32_t v = 0;
  // Rounds Value() to int32 and throws instead of wrapping when the number does not fit.
  if (!TryRoundToInt32(Value(), v)) throw EVexaNumIO2Error(ComponentMessage(*this, "\": integer overflow"));
  return v;
}

bool TNumIO2::OutOfRange() const {
  const double v = Value();
  return v < FRangeLow || v > FRangeHigh;
}

void TNumIO2::Changed() {
  if (OnChange) OnChange(this);
}

// ------------------------------------------------------------- keyboard

void TNumIO2::DeleteSelection(std::string& Buffer) {
  // An empty or inverted selection leaves the buffer untouched; otherwise the caret collapses to
  // the start of the removed range.
  if (FSelBegin >= FSelEnd) return;
  Buffer.erase(static_cast<size_t>(FSelBegin), static_cast<size_t>(FSelEnd - FSelBegin));
  FCaretPos = FSelEnd = FSelBegin;
}

void TNumIO2::InsertText(std::string& Buffer, const std::string& Inserted) {
  DeleteSelection(Buffer);
  Buffer.insert(static_cast<size_t>(FCaretPos), Inserted);
  // Typed or pasted text replaces any selection. The caret advance is capped so that it cannot
  // overflow int32.
  FCaretPos += static_cast<int32_t>(std::min<size_t>(Inserted.size(), INT32_MAX - static_cast<size_t>(FCaretPos)));
}

void TNumIO2::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The base call runs OnKeyDown first; a handler that sets Key to 0 consumes the key.
  TCustomControl::KeyDown(Key, Shift);  // OnKeyDown first; a zeroed key is done
  if (Key == 0) return;
  FShiftHeld = (Shift & ShiftBit(ssShift)) != 0;
  FCtrlHeld = (Shift & ShiftBit(ssCtrl)) != 0;
  if (Key == VK_SHIFT || Key == VK_CONTROL) return;
  if (Key == VK_TAB) return;  // the form moves the focus
  const bool ctrl = FCtrlHeld;
  // Read-only and blocked fields still allow Ctrl+C so their value can be copied.
  if ((FReadOnly || FBlockKbdInput) && !(ctrl && Key == 'C')) return;

  // Editing works on a copy; the control's text changes only after the result passes OnlineCheck
  // below.
  const std::string before = Text();
  const int32_t caretBefore = FCaretPos;
  std::string buffer = before;
  bool selectionDeleted = false;
  auto noKey = [this]() {
    if (FBeep) vexa::Beep();
  };

  if (ctrl) {
    const bool selected = FSelBegin < FSelEnd;
    const auto from = static_cast<size_t>(FSelBegin), count = static_cast<size_t>(FSelEnd - FSelBegin);
    switch (Key) {
      case 'C':
        if (selected) Clipboard().SetAsText(before.substr(from, count));
        // Copy from a locked field ends here, before the caret and selection logic.
        if (FReadOnly || FBlockKbdInput) return;
        break;
      case 'X':
        if (selected) {
          Clipboard().SetAsText(before.substr(from, count));
          DeleteSelection(buffer);
          selectionDeleted = true;
        }
        break;
      case 'V':
        if (Clipboard().HasFormat(CF_TEXT)) {
          const std::string clip = Clipboard().AsText();
          InsertText(buffer, clip);
          // After a paste the selection is cleared and the caret stays at the end of the pasted
          // text.
          FSelBegin = FSelEnd = 0;
        }
        break;
      default: noKey(); break;
    }
  } else {
    // Shift with 4, 5 or 6 types the base prefixes '$', '%' and '&', matching the shifted digits
    // of a US layout.
    auto digitFor = [this](char Ch) -> char {
      if (FShiftHeld) {
        if (Ch == '4') return '$';
        if (Ch == '5') return '%';
        if (Ch == '6') return '&';
      }
      return Ch;
    };
    switch (Key) {
      case VK_BACK:
        if (FSelBegin < FSelEnd) {
          DeleteSelection(buffer);
          selectionDeleted = true;
        } else if (FCaretPos > 0) {
          buffer.erase(static_cast<size_t>(FCaretPos - 1), 1);
          --FCaretPos;
        }
        break;
      case VK_END: FCaretPos = BufferLength(); break;
      case VK_HOME: FCaretPos = 0; break;
      case VK_LEFT:
      case VK_UP:
        if (FCaretPos > 0) --FCaretPos;
        break;
      case VK_RIGHT:
      case VK_DOWN:
        if (FCaretPos < BufferLength()) ++FCaretPos;
        break;
      case VK_DELETE:
        if (FSelBegin < FSelEnd) {
          DeleteSelection(buffer);
          selectionDeleted = true;
        } else if (FCaretPos < BufferLength()) {
          buffer.erase(static_cast<size_t>(FCaretPos), 1);
        }
        break;
      case VK_ADD:
      case VK_OEM_PLUS: InsertText(buffer, "+"); break;
      case VK_SUBTRACT:
      case VK_OEM_MINUS: InsertText(buffer, "-"); break;
      case VK_DECIMAL:
      // The numeric keypad's decimal key always types a comma; SepMode decides later whether that
      // comma is accepted.
      case VK_OEM_COMMA: InsertText(buffer, ","); break;
      case VK_OEM_PERIOD: InsertText(buffer, "."); break;
      default:
        // Letters A-F are let through so hex digits can be typed; whether they are valid is left
        // to OnlineCheck.
        if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'F'))
          InsertText(buffer, std::string(1, digitFor(static_cast<char>(Key))));
        else if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9)
          InsertText(buffer, std::string(1, static_cast<char>('0' + (Key - VK_NUMPAD0))));
        else
          noKey();
        break;
    }
  }

  if (buffer != before) {
    // A rejected edit restores the old caret and beeps if FBeep is set; the old text is never
    // replaced.
    if (!OnlineCheck(buffer)) {
      buffer = before;
      FCaretPos = caretBefore;
      noKey();
    } else {
      TCustomControl::SetText(buffer);
      if (selectionDeleted && buffer.empty()) {
        // Deleting a selection that covered all the text writes the formatted zero instead of
        // leaving the field blank.
        SetValue(0);
        FCaretPos = FSelBegin = FSelEnd = 0;
      }
    }
  }
  ClampCaret();
  // In fixed-point format the character after the caret is selected once the caret reaches the
  // decimal digits, so the next digit overwrites it. E.g. "12.50" with 2 places: the limit is 5 -
  // 2 - 1 = 2, so a caret at 3 selects the '5'.
  if (FInputFormat == itFixPoint) {
    const int32_t n = BufferLength();
    if (FCaretPos > n - FFixPointDecPlaces - 1) {
      // the decimal under the caret is overwritten by the next digit; at the end nothing is
      FSelBegin = FCaretPos;
      FSelEnd = std::min(FCaretPos + 1, n);
    } else {
      FSelBegin = FSelEnd;
    }
    ClampCaret();
  }
  FCaretVisible = true;
  // OnChange fires only when the text really changed, not for caret moves.
  if (Text() != before) Changed();
  Refresh();
}

void TNumIO2::KeyUp(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  // Releasing a modifier clears the flag that KeyDown set, so digitFor stops typing prefixes.
  if (Key == VK_SHIFT) FShiftHeld = false;
  if (Key == VK_CONTROL) FCtrlHeld = false;
}

// ---------------------------------------------------------------- mouse

int32_t TNumIO2::GaugeBand() const { return FGaugeVisible ? FGaugeHeight + FGaugeTopMargin + 1 : 0; }

// Maps a text index to an x pixel using the same alignment offsets that Paint uses to place the
// text. E.g. left-justified, FLeftSpace 10 and 30 px of text before Pos give 44.
int32_t TNumIO2::CaretX(int32_t Pos) {
  const std::string& buffer = Text();
  Pos = std::clamp(Pos, 0, BufferLength());
  const int32_t w = TextWidthOf(buffer);
  const int32_t head = TextWidthOf(buffer.substr(0, static_cast<size_t>(Pos)));
  switch (FAlignment) {
    case taLeftJustify: return head + FLeftSpace + 4;
    case taRightJustify: return head + FLeftSpace + FTextBoxWidth - w - 2;
    default: return head + FLeftSpace + (FTextBoxWidth - w) / 2 + 2;
  }
}

int32_t TNumIO2::PositionAtX(int32_t X) {
  const int32_t n = BufferLength();
  if (n == 0) return 0;
  const int32_t w = TextWidthOf(Text());
  // Uses the average character width instead of measuring each glyph; the divisor is at least 1.
  const int32_t a = std::max(w / n, 1);
  int64_t c = 0;
  switch (FAlignment) {
    // 64-bit arithmetic keeps large X offsets from overflowing before the clamp. E.g. w 60, n 6 (a
    // 10), left-justified, FLeftSpace 0, X 28: c 25, then (25 + 5) / 10 = 3.
    case taLeftJustify: c = int64_t{X} - FLeftSpace - 3; break;
    case taRightJustify: c = int64_t{X} + w - FLeftSpace - FTextBoxWidth + 3; break;
    default: c = int64_t{X} - FLeftSpace - (FTextBoxWidth - w) / 2 - 1; break;
  }
  c = std::clamp<int64_t>(c, 0, std::max(w, 0));
  return std::clamp(static_cast<int32_t>((c + a / 2) / a), 0, n);
}

double TNumIO2::GaugeValueAt(int32_t X) const {
  // Linear map across the gauge, e.g. range 0..100, margin 10, width 200 and X 110 give 50. If
  // pivots exist, the result snaps to the nearest one and is then clamped to the range.
  double v = FRangeLow + (X - FGaugeLeftMargin) / static_cast<double>(FGaugeWidth) * (FRangeHigh - FRangeLow);
  if (!ButtonPivots.empty()) {
    const int32_t i = NearestPivot(v);
    if (i >= 0) v = ButtonPivots[static_cast<size_t>(i)];
  }
  return paintkit_detail::ClampReal(v, FRangeLow, FRangeHigh);
}

// Returns the index of the closest non-NaN pivot; a tie keeps the earlier index, and -1 means that
// no usable pivot exists.
int32_t TNumIO2::NearestPivot(double V) const {
  int32_t best = -1;
  double bestDistance = 0;
  for (size_t i = 0; i < ButtonPivots.size(); ++i) {
    const double p = ButtonPivots[i];
    if (std::isnan(p)) continue;
    const double d = std::fabs(p - V);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int32_t>(i);
      bestDistance = d;
    }
  }
  return best;
}

void TNumIO2::StepButton(bool Up) {
  const double v = Value();
  double result = v;
  const int32_t i = NearestPivot(v);
  if (ButtonPivots.empty() || i < 0) {
    // Without pivots a button press adds or subtracts FButIncrem and clamps the result to the
    // range.
    result = Up ? v + FButIncrem : v - FButIncrem;
    result = std::min(std::max(result, FRangeLow), FRangeHigh);
  } else {
    // Tolerance of one unit in the last fixed-point place (0.01 for 2 places), so a value just
    // short of its nearest pivot counts as being on it and steps to the next one.
    const double e = std::pow(10.0, -FFixPointDecPlaces);
    const auto last = static_cast<int32_t>(ButtonPivots.size()) - 1;
    const double p = ButtonPivots[static_cast<size_t>(i)];
    int32_t target = i;
    if (Up) {
      if (v >= p - e && i < last) target = i + 1;
    } else {
      if (v <= p + e && i > 0) target = i - 1;
    }
    // NaN entries are skipped while stepping
    while (target != i && std::isnan(ButtonPivots[static_cast<size_t>(target)]))
      target += Up ? (target < last ? 1 : 0) : (target > 0 ? -1 : 0);
    // If stepping ended on a NaN entry, the value stays on the current pivot.
    if (std::isnan(ButtonPivots[static_cast<size_t>(target)])) target = i;
    result = ButtonPivots[static_cast<size_t>(target)];
  }
  SetValue(result);
  // Button steps report OnChange at once, unlike gauge drags, which wait for MouseUp.
  Changed();
}

void TNumIO2::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const int32_t g = GaugeBand();
  // h is the height of the field band; rows at or below it belong to the gauge.
  const int32_t h = Height() - g;
  if (Button == mbLeft) {
    if (!FReadOnly && !FBlockKbdInput) FCaretVisible = true;
    if (Y > 0 && Y < h) {
      FCaretPos = FSelBegin = FSelEnd = PositionAtX(X);
      Refresh();
    }
    if (FGaugeVisible && !FReadOnly && FGaugeWidth > 0 && Y >= h && X >= FGaugeLeftMargin &&
        X <= FGaugeLeftMargin + FGaugeWidth) {
      SetValue(GaugeValueAt(X));
      FGaugeChanged = true;
    }
    // The button column starts right after the value box plus the gap; the upper half of the
    // column steps up and the lower half steps down.
    const int32_t b0 = FLeftSpace + FTextBoxWidth + FButSpace;
    if (FButVisible && !FReadOnly && X > b0 && X < b0 + FButWidth && Y > 0 && Y < FButHeight)
      StepButton(!(Y > FButHeight / 2));
    if (FFreezeBoxVisible) {
      // Same x origin as in Paint: the button column is skipped only when the buttons are shown.
      int32_t x0 = FLeftSpace + FTextBoxWidth + FFreezeBoxLeft + 8;
      if (FButVisible) x0 += FButWidth + FButSpace;
      if (X > x0 && X < x0 + FFreezeBoxSize && Y > FFreezeBoxTop && Y < FFreezeBoxTop + FFreezeBoxSize) {
        const bool checked = !FFreezeBoxChecked;
        FFreezeBoxChecked = checked;
        // The input text is hidden while frozen only if FHideInputOnFreeze is set; unfreezing
        // always shows it again.
        FHideInputEditor = FHideInputOnFreeze ? checked : false;
        SetReadOnly(checked);
        Changed();
      }
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TNumIO2::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // Records which column the pointer is over: 0 the left caption, 1 the value box, 2 right of the
  // box.
  FMouseAreaCode = 0;
  if (X > FLeftSpace) FMouseAreaCode = 1;
  if (X > FLeftSpace + FTextBoxWidth) FMouseAreaCode = 2;
  if ((Shift & ShiftBit(ssLeft)) != 0) {
    const int32_t h = Height() - GaugeBand();
    if (Y > 0 && Y < h) {
      const int32_t p = PositionAtX(X);
      // Dragging moves the selection end that lies on the pointer's side of FSelBegin, and the
      // caret follows it.
      if (p > FSelBegin) SetSelEnd(p);
      else SetSelBegin(p);
    } else if (FGaugeVisible && !FReadOnly && FGaugeWidth > 0 && Y >= h && X >= FGaugeLeftMargin - 1 &&
               X <= FGaugeLeftMargin + FGaugeWidth + 1) {
      const double v = GaugeValueAt(X);
      SetValue(v);
      FGaugeChanged = true;
      if (OnGaugeChange) OnGaugeChange(this, Shift, v);
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TNumIO2::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // Gauge clicks and drags set this flag, so OnChange fires once on release instead of on every
  // move.
  if (FGaugeChanged) {
    FGaugeChanged = false;
    Changed();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

// -------------------------------------------------------------- painting

void TNumIO2::Paint() {
  if (FPaintSuppressed) return;
  TCanvas& C = Canvas();
  C.Font().Assign(Font());
  TColor gray = 0, light = 0;
  paintkit_detail::SchemeLineColors(FColorScheme, gray, light);
  const bool enabled = EffectivelyEnabled();
  const int32_t W = Width();
  const int32_t g = GaugeBand();
  const int32_t h = Height() - g;
  const int32_t b = FButVisible ? FButWidth + FButSpace : 0;
  const double value = Value();
  // Same test as OutOfRange, done on the already parsed value so the text is not parsed again.
  const bool out = value < FRangeLow || value > FRangeHigh;

  // 1. background
  C.Brush().SetStyle(bsSolid);
  C.Brush().SetColor(FColorOutBG);
  // The whole client area, gauge band included, starts in the outside color; later steps paint
  // over it.
  C.FillRect(Rect(0, 0, W, Height()));

  // 2. left caption
  if (!FLeftText.empty())
    DrawCaption(C, FLeftText, LeftCaptionX(FLeftTextAlignment, C.TextWidth(FLeftText), FLeftSpace), h,
                FColorOutText, enabled);

  // 3. buttons
  if (FButVisible) {
    const int32_t x0 = FLeftSpace + FTextBoxWidth + FButSpace;
    const int32_t x1 = x0 + FButWidth - 1;
    const int32_t y1 = FButHeight - 1;
    const int32_t mid = FButHeight / 2;
    C.Brush().SetColor(FButColor);
    C.FillRect(Rect(x0, 0, x1 + 1, FButHeight));
    Outline(C, x0, 0, x1, y1, gray);
    HLine(C, x0, x1, mid, gray);
    if (FBut3D) {
      // Each button half gets a white top-left edge and a black bottom-right edge, which makes it
      // look raised.
      for (const auto& [top, bottom] : {std::pair{1, mid - 1}, std::pair{mid + 1, y1 - 1}}) {
        HLine(C, x0 + 1, x1 - 1, top, clWhite);
        VLine(C, x0 + 1, top, bottom, clWhite);
        HLine(C, x0 + 1, x1 - 1, bottom, clBlack);
        VLine(C, x1 - 1, top, bottom, clBlack);
      }
    }
    const TColor arrow = (!enabled || FReadOnly) ? gray : clBlack;
    const int32_t cx = (x0 + x1) / 2;
    const int32_t upY = mid / 2 - 1;
    const int32_t downY = mid + (FButHeight - mid) / 2 - 1;
    // Three rows 1, 3 and 5 px wide: the up arrow widens downward from its tip, and the down arrow
    // widens upward toward its base.
    for (int32_t r = 0; r < 3; ++r) {
      HLine(C, cx - r, cx + r, upY + r, arrow);
      HLine(C, cx - r, cx + r, downY + 2 - r, arrow);
    }
  }

  // 4. right caption
  if (!FRightText.empty())
    DrawCaption(C, FRightText,
                RightCaptionX(FRightTextAlignment, C.TextWidth(FRightText), FLeftSpace + b + FTextBoxWidth, W), h,
                FColorOutText, enabled);

  // 5. freeze box
  if (FFreezeBoxVisible) {
    // Same x origin as the hit test in MouseDown.
    const int32_t x0 = FLeftSpace + b + FTextBoxWidth + FFreezeBoxLeft + 8;
    const int32_t y0 = FFreezeBoxTop;
    const int32_t s = FFreezeBoxSize;
    C.Brush().SetColor(enabled ? FColorBoxBG : clSilver);
    C.FillRect(Rect(x0, y0, x0 + s, y0 + s));
    FieldFrame(C, FFrameStyle, x0, y0, x0 + s - 1, y0 + s - 1, gray, gray, light);
    if (FFreezeBoxChecked) {
      const int32_t cx = x0 + s / 2, cy = y0 + s / 2;
      // Two strokes 3 px tall form a check mark: a short one going down to the right, then a
      // longer one rising to the right.
      for (int32_t i = 0; i < 3; ++i) VLine(C, cx - 3 + i, cy - 1 + i, cy + 1 + i, clBlack);
      for (int32_t i = 0; i < 5; ++i) VLine(C, cx + i, cy + 1 - i, cy + 3 - i, clBlack);
    }
  }

  // 6. gauge
  if (FGaugeVisible && FGaugeWidth > 0) {
    const int32_t x0 = FGaugeLeftMargin;
    const int32_t y0 = h + FGaugeTopMargin;
    C.Brush().SetColor(FGaugeColorBg);
    C.FillRect(Rect(x0, y0, x0 + FGaugeWidth, y0 + FGaugeHeight));
    double f = 1;
    // An empty range (low equals high) draws the gauge full; otherwise the fraction is clamped to
    // 0..1. E.g. range 0..200, value 50 and width 100 give a fill of 25 px.
    if (FRangeHigh != FRangeLow) f = paintkit_detail::ClampReal((value - FRangeLow) / (FRangeHigh - FRangeLow), 0, 1);
    const int32_t fill = RoundToInt32(FGaugeWidth * f);
    C.Brush().SetColor((!enabled || FReadOnly) ? gray : FGaugeColor);
    if (fill > 0) C.FillRect(Rect(x0, y0, x0 + fill, y0 + FGaugeHeight));
    FieldFrame(C, FGaugeFrameStyle, x0, y0, x0 + FGaugeWidth - 1, y0 + FGaugeHeight - 1, FGaugeColorFrame, gray,
               light);
  }

  // 7. value box
  const int32_t bx0 = FLeftSpace;
  const int32_t bx1 = FLeftSpace + FTextBoxWidth + 1;
  TColor fill = out ? FColorWarnBG & 0xFFFFFF : FColorBoxBG;
  // Disabled or frozen fields are always drawn silver, which overrides the warning color.
  if (!enabled || FFreezeBoxChecked) fill = clSilver;
  C.Brush().SetColor(fill);
  C.FillRect(Rect(bx0, 0, bx1 + 1, h));
  if (FFrameStyle == fsNone) Outline(C, bx0, 0, bx1, h - 1, enabled ? fill : clSilver);
  else FieldFrame(C, FFrameStyle, bx0, 0, bx1, h - 1, gray, gray, light);

  // 8. value text, caret, selection
  if (!FHideInputEditor) {
    const std::string& buffer = Text();
    const int32_t ty = (h - C.TextHeight(CaptionSample)) / 2;
    // The text is drawn from the caret x of index 0, so glyph positions agree with CaretX and
    // PositionAtX.
    const int32_t x = CaretX(0);
    C.Brush().SetStyle(bsClear);
    TColor textColor = out ? FColorWarnText : FColorBoxText;
    if (!enabled || FFreezeBoxChecked) textColor = clGray;
    C.Font().SetColor(textColor);
    // Clips the text to the inside of the value box so long numbers do not draw over the buttons.
    const TRect clip = Rect(FLeftSpace + 3, 2, FLeftSpace + FTextBoxWidth, h + 2);
    C.TextRect(clip, x, ty, buffer);
    C.Brush().SetStyle(bsSolid);
    if (FCaretVisible && Focused()) {
      const int32_t cx = CaretX(FCaretPos);
      // The caret is drawn only while it is inside the box.
      if (cx > bx0 && cx < bx1) VLine(C, cx, 3, h - 3, clBlack);
    }
    // A selection stays visible when unfocused unless FHideSelection is set; it is drawn by
    // inverting pixels, clipped to the box.
    if (FSelBegin < FSelEnd && (Focused() || !FHideSelection)) {
      const int32_t sx0 = std::max(CaretX(FSelBegin), bx0 + 1);
      const int32_t sx1 = std::min(CaretX(FSelEnd), bx1);
      if (sx1 > sx0) C.InvertRect(Rect(sx0, 3, sx1, h - 2));
    }
  }
}

// ------------------------------------------------------------ assignment

void TNumIO2::Assign(const TPersistent& Source) {
  const auto* s = dynamic_cast<const TNumIO2*>(&Source);
  if (!s) {
    // A source of another type is handed to the base class.
    TCustomControl::Assign(Source);
    return;
  }
  FLeftSpace = s->FLeftSpace;
  FTextBoxWidth = s->FTextBoxWidth;
  FFixPointDecPlaces = s->FFixPointDecPlaces;
  FSignificantDigits = s->FSignificantDigits;
  FLeftText = s->FLeftText;
  FRightText = s->FRightText;
  FFrameStyle = s->FFrameStyle;
  FFreezeBoxChecked = s->FFreezeBoxChecked;
  FFreezeBoxLeft = s->FFreezeBoxLeft;
  FFreezeBoxSize = s->FFreezeBoxSize;
  FFreezeBoxTop = s->FFreezeBoxTop;
  FFreezeBoxVisible = s->FFreezeBoxVisible;
  FHideInputOnFreeze = s->FHideInputOnFreeze;
  FAlignment = s->FAlignment;
  FLeftTextAlignment = s->FLeftTextAlignment;
  FRightTextAlignment = s->FRightTextAlignment;
  FColorBoxBG = s->FColorBoxBG;
  FColorBoxText = s->FColorBoxText;
  FColorOutBG = s->FColorOutBG;
  FColorOutText = s->FColorOutText;
  FColorScheme = s->FColorScheme;
  FInputFormat = s->FInputFormat;
  // Text is set through the base class, skipping the validity check in SetText; the caret is
  // clamped after all fields are copied.
  TCustomControl::SetText(s->Text());
  FCaretPos = s->FCaretPos;
  FCaretVisible = s->FCaretVisible;
  FMouseAreaCode = s->FMouseAreaCode;
  FColorWarnBG = s->FColorWarnBG;
  FColorWarnText = s->FColorWarnText;
  FSelBegin = s->FSelBegin;
  FSelEnd = s->FSelEnd;
  FDecPlaceSep = s->FDecPlaceSep;
  FShiftHeld = s->FShiftHeld;
  FCtrlHeld = s->FCtrlHeld;
  FHideSelection = s->FHideSelection;
  FHideInputEditor = s->FHideInputEditor;
  FRangeLow = s->FRangeLow;
  FRangeHigh = s->FRangeHigh;
  FOnlineCheck = s->FOnlineCheck;
  FBeep = s->FBeep;
  FReadOnly = s->FReadOnly;
  FAutoSize = s->FAutoSize;
  ClampCaret();
  // Re-runs the height rules, since AutoSize and the font metrics may differ from the source's.
  ApplyHeightRules();
  Refresh();
}

void TNumIO2::AssignTo(TPersistent& Dest) const {
  if (auto* d = dynamic_cast<TNumIO2*>(&Dest)) {
    // Copying into another TNumIO2 runs the destination's Assign; any other destination is handed
    // to the base class.
    d->Assign(*this);
    return;
  }
  TCustomControl::AssignTo(Dest);
}

}  // namespace vexa
