/*
 * Draws a bar whose length shows where Value lies between Min and Max inside the area left by the
 * four margins. Paint fills the margins, fills the inner area with the background colour or
 * stretches the picture over it, then DrawBar adds the bar, the two frames follow and the value
 * text goes last. The bar uses one colour, FColors[0], or picks a colour per line from FColors,
 * whose ends come from ColorMin and ColorMax and whose interior RecomputeColors fills.
 * Auto-increment runs on a timer of a hidden window: the first tick comes after StartInterval,
 * later ones every RepeatInterval, and each tick adds AutoIncStep to the value.
 */
#include "controls/Vexa_ProgBar.h"

#include <algorithm>
#include <cmath>

#include "controls/internal/Vexa_paintkit.h"
#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_math1.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"
#include "platform/graphics/Vexa_canvas.h"

namespace vexa {

using namespace paintkit_detail;

namespace {

constexpr uintptr_t kTimerId = 1;
/// Coordinates are kept inside this range before they reach the canvas, so
/// that no sum of margins and sizes overflows.
constexpr int64_t kCoordLimit = int64_t{1} << 28;

// Margins are unrestricted int32_t values, so sums such as W - MarginRight are done in int64_t and
// clamped here before narrowing: W 300 with MarginRight -2147483648 gives 2147483948, which is
// drawn as 268435456.
int32_t Coord(int64_t X) { return static_cast<int32_t>(std::clamp(X, -kCoordLimit, kCoordLimit)); }

}  // namespace

// Both end colours are set before RecomputeColors fills the entries between them; the hidden
// window's callback captures this, so the destructor releases the window.
TProgBar::TProgBar(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TBitmap>()) {
  FColors[0] = 0xFF0000;
  FColors[ProgBarColorCount - 1] = 0x0000FF;
  RecomputeColors();
  FPicture->SetSize(10, 10);
  FTimerWnd = AllocateHWnd([this](TMessage& Message) { TimerMessage(Message); });
  SetBounds(0, 0, 300, 28);
}

TProgBar::~TProgBar() { DeallocateHWnd(FTimerWnd); }

void TProgBar::RecomputeColors() {
  // Per channel trunc(c0 + (c1 - c0) * i / 1023) in exact integers: the
  // value is never negative, so truncation is the floor of one quotient
  // (a double t = i / 1023 would land just below whole results).
  const TColor c0 = ColorToRGB(FColors[0]);
  const TColor c1 = ColorToRGB(FColors[ProgBarColorCount - 1]);
  for (int32_t i = 1; i < ProgBarColorCount - 1; ++i) {
    TColor color = 0;
    for (int32_t shift = 0; shift <= 16; shift += 8) {
      const int32_t a = static_cast<int32_t>((c0 >> shift) & 0xFF);
      const int32_t b = static_cast<int32_t>((c1 >> shift) & 0xFF);
      // Example: a 0, b 255, i 512 give 130560 / 1023 = 127; a 255, b 0, i 1 give 260610 / 1023 =
      // 254. The numerator equals a(1023 - i) + b i, so it is not negative for i up to 1023.
      const int32_t c = (1023 * a + (b - a) * i) / 1023;
      color |= static_cast<TColor>(c) << shift;
    }
    FColors[static_cast<size_t>(i)] = color;
  }
}

// ---------------------------------------------------------------- timer

void TProgBar::ArmTimer(uint32_t Interval) {
  // On failure the timer id is killed and both flags are cleared before the throw, so the control
  // ends up switched off and a tick that still arrives is discarded by TimerMessage.
  if (SetTimer(FTimerWnd, kTimerId, Interval)) return;
  KillTimer(FTimerWnd, kTimerId);
  FAutoInc = false;
  FStartPhase = false;
  throw EVexaProgBar(ComponentMessage(*this, "\": no timer available"));
}

void TProgBar::SetAutoInc(bool Value) {
  if (Value == FAutoInc) return;
  FAutoInc = Value;
  // When TimerAllowed() is false the flag is still stored, but no timer is started or killed.
  if (!TimerAllowed()) return;
  if (Value) {
    FStartPhase = true;
    ArmTimer(static_cast<uint32_t>(FStartInterval));
  } else {
    FStartPhase = false;
    KillTimer(FTimerWnd, kTimerId);
  }
}

void TProgBar::SetStartInterval(int32_t Value) {
  // Values below 10 become 10; a running auto-increment restarts its start phase from now, whereas
  // SetRepeatInterval switches straight to the repeat phase.
  FStartInterval = std::max(Value, 10);
  if (FAutoInc && TimerAllowed()) {
    FStartPhase = true;
    ArmTimer(static_cast<uint32_t>(FStartInterval));
  }
}

void TProgBar::SetRepeatInterval(int32_t Value) {
  FRepeatInterval = std::max(Value, 10);
  if (FAutoInc && TimerAllowed()) {
    FStartPhase = false;
    ArmTimer(static_cast<uint32_t>(FRepeatInterval));
  }
}

void TProgBar::TimerMessage(TMessage& Message) {
  if (Message.Msg != WM_TIMER || Message.WParam != static_cast<intptr_t>(kTimerId)) return;
  if (!FAutoInc) {  // a stray tick after switching off
    KillTimer(FTimerWnd, kTimerId);
    return;
  }
  // The first tick ends the start phase and re-arms the timer with RepeatInterval; this tick still
  // increments.
  if (FStartPhase) {
    FStartPhase = false;
    KillTimer(FTimerWnd, kTimerId);
    if (FRepeatInterval > 0 && FAutoInc) ArmTimer(static_cast<uint32_t>(FRepeatInterval));
  }
  // The value is not limited to Max: it keeps growing and DrawBar caps what is drawn; SetValue
  // drops the change when the sum equals the old value.
  SetValue(FValue + FAutoIncStep);
  if (OnAutoInc) OnAutoInc(this);
}

void TProgBar::SetAutoIncStep(double Value) {
  // Zero and NaN are ignored, so the previous step stays.
  if (Value == 0 || std::isnan(Value)) return;
  FAutoIncStep = Value;
}

// ---------------------------------------------------------------- properties

void TProgBar::SetBackGroundImg(const std::string& Value) {
  // An empty name clears the image name and a name whose load fails is not stored; Changed runs in
  // every case.
  if (Value.empty()) {
    FBackGroundImg.clear();
  } else if (TryLoadPicture(Value, *FPicture)) {
    FBackGroundImg = Value;
  }
  Changed();
}

#define VEXA_PROGBAR_SETTER(Name, Type, Field) \
  void TProgBar::Set##Name(Type Value) {       \
    if (Field == Value) return;                \
    Field = Value;                             \
    Changed();                                 \
  }

VEXA_PROGBAR_SETTER(ColorBackGnd, TColor, FColorBackGnd)
VEXA_PROGBAR_SETTER(ColorGrid, TColor, FColorGrid)
VEXA_PROGBAR_SETTER(ColorMapMode, TColorMapping, FColorMapMode)
VEXA_PROGBAR_SETTER(ColorMargin, TColor, FColorMargin)
VEXA_PROGBAR_SETTER(Direction, TDirection, FDirection)
VEXA_PROGBAR_SETTER(FrameStyleInner, TFrameStyle, FFrameStyleInner)
VEXA_PROGBAR_SETTER(FrameStyleOuter, TFrameStyle, FFrameStyleOuter)
VEXA_PROGBAR_SETTER(GridDist, int32_t, FGridDist)
VEXA_PROGBAR_SETTER(MarginBottom, int32_t, FMarginBottom)
VEXA_PROGBAR_SETTER(MarginLeft, int32_t, FMarginLeft)
VEXA_PROGBAR_SETTER(MarginRight, int32_t, FMarginRight)
VEXA_PROGBAR_SETTER(MarginTop, int32_t, FMarginTop)
VEXA_PROGBAR_SETTER(ShowColorGradient, bool, FShowColorGradient)
VEXA_PROGBAR_SETTER(TextAlignment, TAlignment, FTextAlignment)
VEXA_PROGBAR_SETTER(TextVisible, bool, FTextVisible)

#undef VEXA_PROGBAR_SETTER

void TProgBar::SetColorMax(TColor Value) {
  // RecomputeColors runs on every call and overwrites any interior entries set through
  // SetBarColors.
  FColors[ProgBarColorCount - 1] = Value;
  RecomputeColors();
  Changed();
}

void TProgBar::SetColorMin(TColor Value) {
  FColors[0] = Value;
  RecomputeColors();
  Changed();
}

void TProgBar::SetColorScheme(TColorScheme Value) {
  FColorScheme = Value;
  SchemeLineColors(Value, FGray, FLight);
  Changed();
}

void TProgBar::SetMax(double Value) {
  // Min and Max are stored as given, even with Min above Max; only SetRange orders its two
  // arguments.
  if (std::isnan(Value) || Value == FMax) return;
  FMax = Value;
  Changed();
}

void TProgBar::SetMin(double Value) {
  if (std::isnan(Value) || Value == FMin) return;
  FMin = Value;
  Changed();
}

void TProgBar::SetRange(double AMin, double AMax) {
  if (std::isnan(AMin) || std::isnan(AMax)) return;
  FMin = std::min(AMin, AMax);
  FMax = std::max(AMin, AMax);
  Changed();
}

void TProgBar::SetTextAngle(int32_t Value) {
  // Degrees 0 to 360; DrawText passes the angle to the font in tenths of a degree.
  Value = std::clamp(Value, 0, 360);
  if (Value == FTextAngle) return;
  FTextAngle = Value;
  Changed();
}

void TProgBar::SetTextDecPlaces(int32_t Value) {
  // -1 and -2 select the two special forms in ValueText; 0 to 10 are passed on to FormatReal.
  Value = std::clamp(Value, -2, 10);
  if (Value == FTextDecPlaces) return;
  FTextDecPlaces = Value;
  Changed();
}

void TProgBar::SetTextPosX(int32_t Value) {
  // Clamped to the width at the time of the call; a later resize does not clamp it again.
  Value = std::clamp(Value, 0, std::max(Width(), 0));
  if (Value == FTextPosX) return;
  FTextPosX = Value;
  Changed();
}

void TProgBar::SetTextPosY(int32_t Value) {
  Value = std::clamp(Value, 0, std::max(Height(), 0));
  if (Value == FTextPosY) return;
  FTextPosY = Value;
  Changed();
}

void TProgBar::SetValue(double Value) {
  if (std::isnan(Value) || Value == FValue) return;
  FValue = Value;
  Changed();
}

TColor TProgBar::BarColors(int32_t Index) const {
  if (Index < 0 || Index >= ProgBarColorCount) return 0;
  return FColors[static_cast<size_t>(Index)];
}

void TProgBar::SetBarColors(int32_t Index, TColor Color) {
  if (Index < 0 || Index >= ProgBarColorCount) return;
  FColors[static_cast<size_t>(Index)] = Color;
  Changed();
}

std::string TProgBar::ValueText() const {
  if (FTextDecPlaces == -1) return strf(FValue, 0, -2);
  if (FTextDecPlaces == -2) return FormatReal(FValue, 0, -1);
  return FormatReal(FValue, 0, FTextDecPlaces);
}

// ---------------------------------------------------------------- assignment

void TProgBar::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TProgBar*>(&Source);
  if (!other) {
    TGraphicControl::Assign(Source);
    return;
  }
  // Assigning to itself returns early, which keeps FPicture from being assigned to itself.
  if (other == this) return;
  FFrameStyleInner = other->FFrameStyleInner;
  FFrameStyleOuter = other->FFrameStyleOuter;
  FValue = other->FValue;
  FColorMargin = other->FColorMargin;
  FBlack = other->FBlack;
  FGray = other->FGray;
  FLight = other->FLight;
  FColorScheme = other->FColorScheme;
  FMin = other->FMin;
  FMax = other->FMax;
  FDirection = other->FDirection;
  FColors = other->FColors;
  FPicture->Assign(*other->FPicture);
  FColorBackGnd = other->FColorBackGnd;
  FShowColorGradient = other->FShowColorGradient;
  FColorGrid = other->FColorGrid;
  FGridDist = other->FGridDist;
  FColorMapMode = other->FColorMapMode;
  FMarginBottom = other->FMarginBottom;
  FMarginLeft = other->FMarginLeft;
  FMarginRight = other->FMarginRight;
  FMarginTop = other->FMarginTop;
  FBackGroundImg = other->FBackGroundImg;
  FTextPosX = other->FTextPosX;
  FTextPosY = other->FTextPosY;
  FTextDecPlaces = other->FTextDecPlaces;
  FTextAngle = other->FTextAngle;
  FTextAlignment = other->FTextAlignment;
  // OnShowValue is copied, but OnAutoInc and the auto-increment state (flag, intervals, step) are
  // not, so no timer starts on the target.
  OnShowValue = other->OnShowValue;
  FTextVisible = other->FTextVisible;
  Changed();
}

void TProgBar::AssignTo(TPersistent& Dest) const {
  if (auto* target = dynamic_cast<TProgBar*>(&Dest)) {
    target->Assign(*this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

// ---------------------------------------------------------------- painting

void TProgBar::DrawBar(TCanvas& Canvas, int32_t W, int32_t H) {
  const int64_t innerL = FMarginLeft;
  const int64_t innerT = FMarginTop;
  const int64_t innerR = int64_t{W} - FMarginRight;
  const int64_t innerB = int64_t{H} - FMarginBottom;
  const bool vertical = FDirection == drBottomUp || FDirection == drTopDown;
  const int64_t size = vertical ? innerB - innerT : innerR - innerL;
  if (size <= 0) return;
  double f = 0;
  // An empty range draws a full bar once the value reaches Max, and nothing below it.
  if (FMax == FMin)
    f = FValue >= FMax ? 1 : 0;
  else
    f = (FValue - FMin) / (FMax - FMin);
  if (std::isnan(f)) f = 0;
  // Size 200 and f 0.3 give 60 lines; a negative f gives a negative length and the next line
  // returns; an f above 1 gives more lines than the inner area holds, up to infinity.
  const double length = RoundHalfEven(static_cast<double>(size) * f);
  if (!(length >= 1)) return;
  // Room from the bar's start to the control's far edge: lines beyond it
  // are not visible.
  int64_t room = 0;
  switch (FDirection) {
    case drBottomUp: room = innerB; break;
    case drTopDown: room = int64_t{H} - innerT; break;
    case drRightToLeft: room = innerR; break;
    default: room = int64_t{W} - innerL; break;
  }
  if (room <= 0) return;
  // A bar longer than the inner area continues over the margin up to the control edge; an infinite
  // length is cut to room.
  const int64_t visible = length < static_cast<double>(room) ? static_cast<int64_t>(length) : room;
  // The rectangle of line k (or of lines 0 ... k-1 when Count = k).
  const auto lineRect = [&](int64_t k, int64_t count) {
    switch (FDirection) {
      case drBottomUp:
        return Rect(Coord(innerL), Coord(innerB - k - count), Coord(innerR), Coord(innerB - k));
      case drTopDown:
        return Rect(Coord(innerL), Coord(innerT + k), Coord(innerR), Coord(innerT + k + count));
      case drRightToLeft:
        return Rect(Coord(innerR - k - count), Coord(innerT), Coord(innerR - k), Coord(innerB));
      default:
        return Rect(Coord(innerL + k), Coord(innerT), Coord(innerL + k + count), Coord(innerB));
    }
  };
  Canvas.Brush().SetStyle(bsSolid);
  if (!FShowColorGradient) {
    Canvas.Brush().SetColor(FColors[0]);
    Canvas.FillRect(lineRect(0, visible));
  } else {
    const double s = static_cast<double>(size);
    const double shift = RoundHalfEven(1023.0 * (length - 1) / s);
    for (int64_t k = 0; k < visible; ++k) {
      const double kd = static_cast<double>(k);
      double j = 0;
      switch (FColorMapMode) {
        // Cover ties the colour to the absolute position in the inner area; stretch spreads the
        // table's range over the current length.
        case cgmCover: j = RoundHalfEven(1023.0 * kd / s); break;
        case cgmStretch: j = RoundHalfEven(1023.0 * kd / length); break;
        default: j = RoundHalfEven(1023.0 * kd / s) - shift + 1023.0; break;
      }
      // The clamp keeps the index within 0 to 1023 for lines beyond size and for the negative
      // values the default mode gives when the bar is longer than size.
      Canvas.Brush().SetColor(FColors[static_cast<size_t>(RoundToInt32(ClampReal(j, 0, 1023)))]);
      Canvas.FillRect(lineRect(k, 1));
    }
  }
  // Grid lines fall every GridDist lines from the bar start and only over the drawn part; 0 or 1
  // turns them off.
  if (FGridDist > 1) {
    Canvas.Brush().SetColor(FColorGrid);
    for (int64_t k = 0; k < visible; k += FGridDist) Canvas.FillRect(lineRect(k, 1));
  }
}

void TProgBar::DrawText(TCanvas& Canvas) {
  TFont& font = Canvas.Font();
  font.Assign(Font());
  font.SetOrientation(FTextAngle * 10);
  font.SetCharSet(DEFAULT_CHARSET);
  font.SetQuality(fqDefault);
  font.SetPitch(fpDefault);
  Canvas.Brush().SetStyle(bsClear);
  std::string text = ValueText();
  if (OnShowValue) OnShowValue(this, text);
  const int32_t w = Canvas.TextWidth(text);
  const int32_t h = Canvas.TextHeight(text);
  const TPoint offset = RotatedTextOffset(FTextAlignment, w, h, FTextAngle);
  Canvas.TextOut(FTextPosX + offset.X, FTextPosY + offset.Y, text);
  Canvas.Brush().SetStyle(bsSolid);
}

void TProgBar::Paint() {
  const int32_t w = Width();
  const int32_t h = Height();
  if (w <= 0 || h <= 0) return;
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FColorMargin);
  canvas.FillRect(Rect(0, 0, w, h));
  const TRect inner = Rect(Coord(FMarginLeft), Coord(FMarginTop), Coord(int64_t{w} - FMarginRight),
                           Coord(int64_t{h} - FMarginBottom));
  if (!inner.IsEmpty()) {
    canvas.Brush().SetColor(FColorBackGnd);
    canvas.FillRect(inner);
    if (!FBackGroundImg.empty() && !FPicture->Empty()) {
      try {
        canvas.StretchDraw(inner, *FPicture);
      } catch (const std::exception&) {
        // If stretching the picture throws, the inner area is filled again with the current brush.
        canvas.FillRect(inner);
      }
    }
  }
  // The bar goes over the background, the frames over the bar's edges and the text last on top.
  DrawBar(canvas, w, h);
  DrawBarFrame(canvas, FFrameStyleInner, inner, FBlack, FGray, FLight, FColorMargin);
  DrawBarFrame(canvas, FFrameStyleOuter, Rect(0, 0, w, h), FBlack, FGray, FLight, FColorMargin);
  if (FTextVisible) DrawText(canvas);
}

}  // namespace vexa
