// TNumLab: the numeric label.

#include "controls/Vexa_NumLab.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "controls/internal/Vexa_NumIO_paint.h"
#include "controls/internal/Vexa_NumIO_text.h"
#include "controls/internal/Vexa_paintkit.h"
#include "foundation/Vexa_math1.h"
#include "fundora/Vexa_vexadraw.h"
#include "platform/Vexa_dateutils.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"
#include "platform/graphics/Vexa_bitmap.h"

namespace vexa {

using namespace numio_paint_detail;

namespace {

// Upper bound of LabelWidth and LeftSpace; with both at most 32767, their sum used throughout
// painting stays at most 65534 and cannot overflow int32_t.
constexpr int32_t MaxBoxSize = 32767;

// C style "%.*e": P decimals, "e", sign, at least two exponent digits.
std::string CExponent(double V, int32_t Precision) {
  // Precision comes from FPrecision, which stays within 0 to 15, so a sign, 16 digits, the point
  // and the exponent fit the 64 bytes; 1234.5 with 2 gives "1.23e+03".
  char buffer[64];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, V, std::chars_format::scientific, Precision);
  return std::string(buffer, res.ptr);
}

}  // namespace

TNumLab::TNumLab(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 160, 28); }

// Each generated setter returns before Refresh when the new value equals the stored one (strings
// compare by content), so setting a property to its current value does not repaint.
#define VEXA_NUMLAB_SETTER(Name, Type)   \
  void TNumLab::Set##Name(Type Value) {  \
    if (Value == F##Name) return;        \
    F##Name = Value;                     \
    Refresh();                           \
  }

VEXA_NUMLAB_SETTER(Alignment, TAlignment)
VEXA_NUMLAB_SETTER(ColorLabBakG, TColor)
VEXA_NUMLAB_SETTER(ColorLabText, TColor)
VEXA_NUMLAB_SETTER(ColorOutBakG, TColor)
VEXA_NUMLAB_SETTER(ColorOutText, TColor)
VEXA_NUMLAB_SETTER(ColorScheme, TColorScheme)
VEXA_NUMLAB_SETTER(Comma, bool)
VEXA_NUMLAB_SETTER(DisplayType, TDisplay)
VEXA_NUMLAB_SETTER(DTFormat, const std::string&)
VEXA_NUMLAB_SETTER(Empty, bool)
VEXA_NUMLAB_SETTER(ForcePlusSign, bool)
VEXA_NUMLAB_SETTER(FrameStyle, TFrameStyle)
VEXA_NUMLAB_SETTER(LeftText, const std::string&)
VEXA_NUMLAB_SETTER(RightText, const std::string&)
VEXA_NUMLAB_SETTER(LeftTextAlignment, TAlignment)
VEXA_NUMLAB_SETTER(RightTextAlignment, TAlignment)
VEXA_NUMLAB_SETTER(OverflowIndicator, const std::string&)
VEXA_NUMLAB_SETTER(StateText, const std::string&)
VEXA_NUMLAB_SETTER(Transparent, bool)

#undef VEXA_NUMLAB_SETTER

void TNumLab::SetLabelWidth(int32_t Value) {
  Value = std::clamp(Value, 0, MaxBoxSize);
  if (Value == FLabelWidth) return;
  FLabelWidth = Value;
  Refresh();
}

void TNumLab::SetLeftSpace(int32_t Value) {
  Value = std::clamp(Value, 0, MaxBoxSize);
  if (Value == FLeftSpace) return;
  FLeftSpace = Value;
  Refresh();
}

void TNumLab::SetPrecision(int32_t Value) {
  // The comparison uses the unclamped value: 20 while 15 is stored passes, stores 15 again and
  // repaints; negative values are dropped without a change.
  if (Value < 0 || Value == FPrecision) return;
  FPrecision = std::min(Value, 15);
  Refresh();
}

void TNumLab::SetValue(double Value) {
  // NaN never equals itself, so the explicit NaN test keeps a repeated NaN from repainting.
  if (Value == FValue || (std::isnan(Value) && std::isnan(FValue))) return;
  FValue = Value;
  Refresh();
}

std::string TNumLab::FormattedText() const {
  const double v = FValue;
  const int32_t p = FPrecision;
  // dtState returns before the NaN tests and before the separator and plus-sign step, so StateText
  // is shown exactly as set.
  if (FDisplayType == dtState) return FStateText;
  std::string text;
  if (std::isnan(v)) {
    text = "NAN";
  } else if (std::isinf(v)) {
    text = v > 0 ? "INF" : "-INF";
  } else {
    switch (FDisplayType) {
      case dtFloat: text = FormatGeneral(v, p, 1); break;
      case dtFixP: text = numio_detail::WriteFixed(v, p); break;
      case dtExp: text = CExponent(v, p); break;
      // WriteDigits takes the low 32 bits of the value rounded half to even: 255 with Precision 4
      // gives "00FF", and -1 gives "FFFFFFFF".
      case dtHex: text = numio_detail::WriteDigits(v, 16, std::max(p, 1)); break;
      case dtOct: text = numio_detail::WriteDigits(v, 8, std::max(p, 1)); break;
      case dtBin: text = numio_detail::WriteDigits(v, 2, std::max(p, 1)); break;
      case dtInt: text = numio_detail::WriteDecimalInteger(v); break;
      case dtZeroInt: {
        text = numio_detail::WriteDecimalInteger(v);
        // Zeros go after a leading minus: -7 with Precision 3 is "-7", one digit, so two zeros are
        // inserted at index 1 to give "-007".
        const size_t sign = text[0] == '-' ? 1 : 0;
        const auto digits = static_cast<int32_t>(text.size() - sign);
        if (digits < p) text.insert(sign, static_cast<size_t>(p - digits), '0');
        break;
      }
      case dtDateTime:
        try {
          text = FormatDateTime(FDTFormat, v);
        } catch (const EConvertError&) {
          return FOverflowIndicator;
        }
        break;
      case dtDeg: text = DegreeToStr(v, dfDecDeg, p); break;
      case dtDegMin: text = DegreeToStr(v, dfDegMin, p); break;
      case dtDegMinSec: text = DegreeToStr(v, dfDegMinSec, p); break;
      case dtEEng: text = EEngStr(v, p); break;
      case dtEEngNoDP: text = EEngStr(v, -p); break;
      default: break;
    }
  }
  // Both directions are replaced: with Comma every '.' becomes ',', without it every ',' becomes
  // '.'. dtOct is not excluded, so it can get a "+"; v > 0 is false for NaN and zero but true for
  // plus infinity, which shows "+INF".
  if (FDisplayType != dtHex && FDisplayType != dtBin && FDisplayType != dtDateTime) {
    const char from = FComma ? '.' : ',';
    const char to = FComma ? ',' : '.';
    std::replace(text.begin(), text.end(), from, to);
    if (FForcePlusSign && v > 0) text.insert(0, "+");
  }
  return text;
}

std::string TNumLab::DisplayText() {
  if (FEmpty) return "";
  std::string text = FormattedText();
  // The event runs before the width test, so a text it lengthens can still be replaced by
  // OverflowIndicator.
  if (OnBeforeDisplay) OnBeforeDisplay(this, text);
  if (FDisplayType != dtState) {
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    if (canvas.TextWidth(text) > FLabelWidth - 6) text = FOverflowIndicator;
  }
  return text;
}

void TNumLab::PaintInto(TCanvas& C, bool WhiteBackground) {
  C.Font().Assign(Font());
  TColor gray = 0, light = 0;
  paintkit_detail::SchemeLineColors(FColorScheme, gray, light);
  const bool enabled = EffectivelyEnabled();
  const int32_t W = Width(), H = Height();

  C.Brush().SetStyle(bsSolid);
  C.Brush().SetColor(WhiteBackground ? clWhite : FColorOutBakG);
  C.FillRect(Rect(0, 0, W, H));

  if (!FLeftText.empty())
    DrawCaption(C, FLeftText, LeftCaptionX(FLeftTextAlignment, C.TextWidth(FLeftText), FLeftSpace), H, FColorOutText,
                enabled);
  if (!FRightText.empty())
    DrawCaption(C, FRightText,
                RightCaptionX(FRightTextAlignment, C.TextWidth(FRightText), FLeftSpace + FLabelWidth, W), H,
                FColorOutText, enabled);

  const TRect box = Rect(FLeftSpace + 1, 0, FLeftSpace + FLabelWidth, H - 2);
  TColor pen = gray;
  if (FFrameStyle == fsEmbossed) pen = light;
  else if (FFrameStyle == fsNone) pen = FColorLabBakG;
  DrawRectangle(C, box, pen, FColorLabBakG);
  DrawFrame(C, FFrameStyle, box, 0xFFFFFF, 0xC0C0C0, 0x808080, clBlack, clBlack);

  const std::string text = DisplayText();
  if (!text.empty()) {
    const int32_t w = C.TextWidth(text);
    // Centred by default: LeftSpace 35, LabelWidth 80 and a 40 pixel text give x = 35 + 20 + 2 =
    // 57; left justify gives 39 and right justify 35 + 80 - 40 - 2 = 73.
    int32_t x = FLeftSpace + (FLabelWidth - w) / 2 + 2;
    if (FAlignment == taLeftJustify) x = FLeftSpace + 4;
    else if (FAlignment == taRightJustify) x = FLeftSpace + FLabelWidth - w - 2;
    const int32_t y = (H - C.TextHeight(CaptionSample)) / 2;
    C.Brush().SetStyle(bsClear);
    C.Font().SetColor(enabled ? FColorLabText : clBtnShadow);
    // TextRect clips to the box interior, so a dtState text, which skips the overflow test, is cut
    // at the box edge and does not spill over the captions.
    C.TextRect(Rect(FLeftSpace + 3, 1, FLeftSpace + FLabelWidth, H - 2), x, y, text);
    C.Brush().SetStyle(bsSolid);
  }
}

void TNumLab::Paint() {
  TCanvas& C = Canvas();
  if (!FTransparent) {
    PaintInto(C, false);
    return;
  }
  // The box interior is filled on the control; the picture (white around
  // the box) is then ANDed over it, so the parent shows where it is white.
  TBitmap picture;
  picture.SetSize(Width(), Height());
  PaintInto(picture.Canvas(), true);
  C.Brush().SetStyle(bsSolid);
  // ANDing keeps the fill only where the picture is white. With black value text the fill is the
  // box background, so the box keeps its colour and the text stays black; otherwise the fill is
  // white and the picture's own box colours come through unchanged.
  C.Brush().SetColor(FColorLabText == clBlack ? FColorLabBakG : clWhite);
  C.FillRect(Rect(FLeftSpace + 2, 2, FLeftSpace + FLabelWidth, Height() - 2));
  const TCopyMode mode = C.CopyMode();
  C.SetCopyMode(cmSrcAnd);
  C.Draw(0, 0, picture);
  C.SetCopyMode(mode);
}

void TNumLab::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  FMouseAreaCode = 0;
  // With LeftSpace 35 and LabelWidth 80, x up to 35 gives 0, 36 to 115 gives 1 and 116 or more
  // gives 2; the code is only recorded, nothing repaints.
  if (X > FLeftSpace) FMouseAreaCode = 1;
  if (X > FLeftSpace + FLabelWidth) FMouseAreaCode = 2;
  TGraphicControl::MouseMove(Shift, X, Y);
}

void TNumLab::Assign(const TPersistent& Source) {
  const auto* s = dynamic_cast<const TNumLab*>(&Source);
  if (!s) {
    TGraphicControl::Assign(Source);
    return;
  }
  // Every property field is copied directly, without the setters' clamping or repaint checks, and
  // one Refresh follows; OnBeforeDisplay and MouseAreaCode are not copied.
  FAlignment = s->FAlignment;
  FColorLabBakG = s->FColorLabBakG;
  FColorLabText = s->FColorLabText;
  FColorOutBakG = s->FColorOutBakG;
  FColorOutText = s->FColorOutText;
  FColorScheme = s->FColorScheme;
  FComma = s->FComma;
  FDisplayType = s->FDisplayType;
  FDTFormat = s->FDTFormat;
  FEmpty = s->FEmpty;
  FForcePlusSign = s->FForcePlusSign;
  FFrameStyle = s->FFrameStyle;
  FLabelWidth = s->FLabelWidth;
  FLeftSpace = s->FLeftSpace;
  FLeftText = s->FLeftText;
  FRightText = s->FRightText;
  FLeftTextAlignment = s->FLeftTextAlignment;
  FRightTextAlignment = s->FRightTextAlignment;
  FOverflowIndicator = s->FOverflowIndicator;
  FPrecision = s->FPrecision;
  FStateText = s->FStateText;
  FTransparent = s->FTransparent;
  FValue = s->FValue;
  Refresh();
}

void TNumLab::AssignTo(TPersistent& Dest) const {
  if (auto* d = dynamic_cast<TNumLab*>(&Dest)) {
    // Copying into another TNumLab goes through its Assign, so the list of fields lives in one
    // place.
    d->Assign(*this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

}  // namespace vexa
