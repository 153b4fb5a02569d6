/*
 * A two-state picture button: the on/off flag and the enabled state pick one of four pictures.
 * Those pictures are cut as quadrants from a resource sheet or from user images. Optional captions
 * sit left, right, above or below the picture. Paint draws captions, picture and frame into an
 * off-screen buffer and a matching mask; in transparent mode the mask and buffer are combined so
 * the parent shows through. Buttons sharing a nonzero group index on one parent broadcast
 * CM_BUTTONPRESSED when switched on, and the other buttons in the group that are on switch off.
 * Property setters end with Changed.
 */
#include "controls/Vexa_onoffbut.h"

#include <algorithm>
#include <exception>

#include "controls/internal/Vexa_onoffbut_art.h"
#include "fundora/Vexa_vexadraw.h"
#include "platform/graphics/Vexa_canvas.h"

namespace vexa {

using onoffbut_detail::KeyColor;

namespace {

/// The sample text whose height places the captions.
constexpr const char* kSampleText = "(8g]}\xC3\x9C\xC3\x84\xC2\xA7";

// Clamps 64-bit layout results to plus or minus 2^28 so they fit int32 drawing coordinates.
int32_t Coord(int64_t X) { return static_cast<int32_t>(std::clamp<int64_t>(X, -(int64_t{1} << 28), int64_t{1} << 28)); }

/// Copies the W x H cell at (X, Y) of Source into Target.
void CopyCell(const TBitmap& Source, int32_t X, int32_t Y, int32_t W, int32_t H, TBitmap& Target) {
  // Copies row by row into a fresh W x H bitmap, then moves it into Target. The cell must lie
  // inside Source.
  TBitmap cell;
  cell.SetSize(W, H);
  for (int32_t y = 0; y < H; ++y) std::copy_n(Source.ScanLine(Y + y) + X, W, cell.ScanLine(y));
  Target.TakePixelsFrom(cell);
}

/// The four pictures of a sheet in the resource layout, by picture index
/// (2 * on + enabled): on is the left column, enabled the top row.
void SplitSheet(const TBitmap& Sheet, std::array<TBitmap, 4>& Pictures) {
  // Example: a 40 x 20 sheet gives 20 x 10 pictures. With an odd size, the last pixel column or
  // row is dropped.
  const int32_t cw = Sheet.Width() / 2, ch = Sheet.Height() / 2;
  std::array<TBitmap, 4> cells;
  CopyCell(Sheet, cw, ch, cw, ch, cells[0]);
  CopyCell(Sheet, cw, 0, cw, ch, cells[1]);
  CopyCell(Sheet, 0, ch, cw, ch, cells[2]);
  CopyCell(Sheet, 0, 0, cw, ch, cells[3]);
  for (size_t i = 0; i < 4; ++i) Pictures[i].TakePixelsFrom(cells[i]);
}

void BlankPicture(TBitmap& Picture) {
  // A 20 x 20 square in KeyColor, which DrawPicture treats as see-through. The pen is set to black
  // for the drawings that follow.
  Picture.SetSize(20, 20);
  TCanvas& canvas = Picture.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(KeyColor);
  canvas.FillRect(Rect(0, 0, 20, 20));
  canvas.Pen().SetColor(clBlack);
}

}  // namespace

TOnOffBut::TOnOffBut(TComponent* AOwner) : TGraphicControl(AOwner) {
  for (TBitmap& picture : FUserPictures) BlankPicture(picture);
  // Off: a cross of the two diagonals; on: a circle.
  TCanvas& cross = FUserPictures[1].Canvas();
  cross.MoveTo(0, 0);
  cross.LineTo(20, 20);
  cross.MoveTo(19, 0);
  cross.LineTo(-1, 20);
  TCanvas& circle = FUserPictures[3].Canvas();
  circle.Brush().SetStyle(bsClear);
  circle.Ellipse(5, 5, 15, 15);
  circle.Brush().SetStyle(bsSolid);
  LoadPictures();
  SetBounds(0, 0, 100, 50);
  OnResize = [this](TObject* Sender) { ProcessResize(Sender); };
}

TOnOffBut::~TOnOffBut() = default;

const TBitmap& TOnOffBut::Picture(int32_t Index) const { return FPictures[static_cast<size_t>(std::clamp(Index, 0, 3))]; }

const TBitmap& TOnOffBut::UserPicture(int32_t Index) const {
  return FUserPictures[static_cast<size_t>(std::clamp(Index, 0, 3))];
}

// ---------------------------------------------------------------- pictures

void TOnOffBut::LoadPictures() {
  if (FButtonStyle == oobsUser) {
    for (size_t i = 0; i < 4; ++i) FPictures[i].Assign(FUserPictures[i]);
    return;
  }
  const char* name = onoffbut_detail::SwitchResourceName(FButtonStyle);
  TBitmap sheet;
  // Only std::exception is caught. A missing sheet stays empty, so the glyph size becomes 0 and
  // all four pictures are empty.
  try {
    if (name) sheet.LoadFromResourceName(name);
  } catch (const std::exception&) {
    // Pictures missing from the package: an empty picture.
  }
  FGlyphWidth = sheet.Width() / 2;
  FGlyphHeight = sheet.Height() / 2;
  SplitSheet(sheet, FPictures);
}

void TOnOffBut::SetUserGlyph(const TBitmap& Img) {
  // Each quadrant needs at least one pixel, so images under 2 x 2 are ignored. The user pictures
  // are always replaced, but the shown pictures change only in the user style.
  if (Img.Width() < 2 || Img.Height() < 2) return;
  std::array<TBitmap, 4> pictures;
  SplitSheet(Img, pictures);
  for (size_t i = 0; i < 4; ++i) FUserPictures[i].TakePixelsFrom(pictures[i]);
  if (FButtonStyle != oobsUser) return;
  LoadPictures();
  // The glyph size is set here because LoadPictures does not set it for the user style.
  FGlyphWidth = Img.Width() / 2;
  FGlyphHeight = Img.Height() / 2;
  if (FAutoCenter) Center();
  Changed();
}

void TOnOffBut::LoadUserGlyph(const std::string& FName) {
  TBitmap image;
  image.LoadFromFile(FName);
  SetUserGlyph(image);
}

void TOnOffBut::Center() {
  // Centring is computed in 64 bits and may go negative when the glyph is wider than the control.
  // Example: width 100 and glyph 40 give 30.
  FLeftSpace = Coord((int64_t{Width()} - FGlyphWidth) / 2);
  FTopSpace = Coord((int64_t{Height()} - FGlyphHeight) / 2);
}

void TOnOffBut::ProcessResize(TObject*) {
  // Centring needs a parent, but Changed is always raised.
  if (Parent() && FAutoCenter) Center();
  Changed();
}

// ---------------------------------------------------------------- properties

void TOnOffBut::SetCaptionText(TCaption Which, const std::string& Value) {
  if (FCaptions[Which] == Value) return;
  FCaptions[Which] = Value;
  Changed();
}

void TOnOffBut::SetCaptionAlignment(TCaption Which, TAlignment Value) {
  if (FAlignments[Which] == Value) return;
  FAlignments[Which] = Value;
  Changed();
}

#define VEXA_ONOFFBUT_SETTER(Name, Type, Field) \
  void TOnOffBut::Set##Name(Type Value) {       \
    if (Field == Value) return;                 \
    Field = Value;                              \
    Changed();                                  \
  }

VEXA_ONOFFBUT_SETTER(ColorBackgnd, TColor, FColorBackgnd)
VEXA_ONOFFBUT_SETTER(ColorText, TColor, FColorText)
VEXA_ONOFFBUT_SETTER(FrameStyle, TFrameStyle, FFrameStyle)
VEXA_ONOFFBUT_SETTER(MouseAction, TOOButMouseAction, FMouseAction)
VEXA_ONOFFBUT_SETTER(Transparent, bool, FTransparent)

#undef VEXA_ONOFFBUT_SETTER

void TOnOffBut::SetAutoCenter(bool Value) {
  if (Value == FAutoCenter) return;
  FAutoCenter = Value;
  if (Value) Center();
  Changed();
}

void TOnOffBut::SetButtonStyle(TOnOffButStyle Value) {
  // Styles after oobsUser5 are ignored. An equal style still reloads the pictures.
  if (Value > oobsUser5) return;
  FButtonStyle = Value;
  LoadPictures();
  if (FAutoCenter) Center();
  Changed();
}

void TOnOffBut::SetColorScheme(TColorScheme Value) {
  FColorScheme = Value;
  if (Value == csFixedGray) {
    FGray = 0x808080;
    FLight = 0xFFFFFF;
  } else {
    FGray = clBtnShadow;
    FLight = clBtnHighlight;
  }
  Changed();
}

void TOnOffBut::SetLeftSpace(int32_t Value) {
  // Negative values are ignored. With AutoCenter the value is discarded and the picture is
  // recentred; otherwise it is capped at the control's width.
  if (Value < 0) return;
  if (FAutoCenter)
    Center();
  else
    FLeftSpace = std::min(Value, std::max(Width(), 0));
  Changed();
}

void TOnOffBut::SetTopSpace(int32_t Value) {
  if (Value < 0) return;
  if (FAutoCenter)
    Center();
  else
    FTopSpace = std::min(Value, std::max(Height(), 0));
  Changed();
}

void TOnOffBut::SetMode(TOOButMode Value) {
  FMode = Value;
  // The speed-button mode switches an on button off at once.
  if (Value == oobmSpeedBut && FOnOff) {
    FOnOff = false;
    Changed();
  }
}

void TOnOffBut::SetOnOff(bool Value) {
  if (Value == FOnOff) return;
  // In a group without AllowAllOff, a button cannot be switched off directly. It goes off only
  // when another group member turns on.
  if (FGroupIndex != 0 && !FAllowAllOff && !Value) return;
  FOnOff = Value;
  Changed();
  if (Value) InformGroup();
}

void TOnOffBut::SetGroupIndex(int32_t Value) {
  FGroupIndex = Value;
  InformGroup();
}

void TOnOffBut::SetAllowAllOff(bool Value) {
  FAllowAllOff = Value;
  InformGroup();
}

// ---------------------------------------------------------------- groups

void TOnOffBut::InformGroup() {
  // No broadcast happens for group 0, without a parent, or while loading; Loaded sends it once
  // loading ends. WParam carries the group, LParam this button as a TControl pointer.
  if (FGroupIndex == 0 || !Parent() || InState(csLoading)) return;
  TMessage message{CM_BUTTONPRESSED, FGroupIndex, reinterpret_cast<intptr_t>(static_cast<TControl*>(this)), 0};
  Parent()->Broadcast(message);
}

void TOnOffBut::ButtonPressed(const TMessage& Message) {
  if (FGroupIndex == 0 || Message.WParam != FGroupIndex) return;
  // LParam is the sending control; only on/off buttons are heard.
  auto* sender = dynamic_cast<TOnOffBut*>(reinterpret_cast<TControl*>(Message.LParam));
  if (!sender || sender == this) return;
  // Two buttons that are both on cannot coexist: the receiver turns itself off.
  if (sender->FOnOff && FOnOff) {
    FOnOff = false;
    Changed();
  }
  // The sender's AllowAllOff is copied even when the sender is off, which is how SetAllowAllOff
  // spreads the flag through the group.
  FAllowAllOff = sender->FAllowAllOff;
}

void TOnOffBut::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_BUTTONPRESSED) {
    ButtonPressed(Message);
    return;
  }
  TGraphicControl::Dispatch(Message);
}

void TOnOffBut::Loaded() {
  TGraphicControl::Loaded();
  InformGroup();
}

// ---------------------------------------------------------------- mouse

bool TOnOffBut::Counts(int32_t X, int32_t Y) const {
  // Focused mode counts points strictly inside the glyph rectangle offset by the spaces, with its
  // left and top edges excluded. Plain mode counts the whole client area, and other actions count
  // nothing.
  switch (FMouseAction) {
    case oomaFocused:
      return FLeftSpace < X && int64_t{X} < int64_t{FLeftSpace} + FGlyphWidth && FTopSpace < Y &&
             int64_t{Y} < int64_t{FTopSpace} + FGlyphHeight;
    case oomaPlain:
      return PointInRect(ClientRect(), X, Y);
    default:
      return false;
  }
}

// Click does nothing; OnClick is raised from MouseUp.
void TOnOffBut::Click() {}

void TOnOffBut::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // The base handler may free the button, so self is checked before any field is used.
  if (!self || Button != mbLeft || !Counts(X, Y)) return;
  // Records the press so MouseUp acts only on releases of presses that began here.
  FPress.Begin();
  if (FGroupIndex != 0 && !FAllowAllOff && FOnOff) return;
  // The state toggles on press, not on release.
  FOnOff = !FOnOff;
  Changed();
  if (FOnOff) InformGroup();
}

void TOnOffBut::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // Whether the press began here is read before the base handler, which may free the button.
  const bool pressed = Button == mbLeft && FPress.End();
  const TControlRef self(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!self || !pressed) return;
  // A speed button turns off on release, so it is on only while held down.
  if (FMode == oobmSpeedBut && FOnOff) {
    FOnOff = false;
    Changed();
  }
  if (Counts(X, Y) && OnClick) OnClick(this);  // last: the handler may free the button
}

// ---------------------------------------------------------------- painting

void TOnOffBut::DrawCaptions(TCanvas& Canvas, TCanvas& Mask, int32_t W) {
  Canvas.Font().Assign(Font());
  Mask.Font().Assign(Font());
  // Captions are drawn black into the mask, which makes their pixels opaque in transparent mode.
  Mask.Font().SetColor(clBlack);
  Canvas.Brush().SetStyle(bsClear);
  Mask.Brush().SetStyle(bsClear);
  // The height of the fixed sample text places every caption, whatever characters it holds.
  const int64_t h = Canvas.TextHeight(kSampleText);
  const int64_t gw = FGlyphWidth, gh = FGlyphHeight, ls = FLeftSpace, ts = FTopSpace;
  for (const TCaption which : {kLeft, kRight, kTop, kBottom}) {
    const std::string& text = FCaptions[which];
    if (text.empty()) continue;
    const int64_t wt = Canvas.TextWidth(text);
    const TAlignment align = FAlignments[which];
    int64_t x = 0, y = 0;
    switch (which) {
      case kLeft:
        y = ts + (gh - h) / 2;
        // Example with space 40 and text width 20: left alignment gives x 4, right gives 17,
        // centre gives 10.
        x = align == taLeftJustify ? 4 : align == taRightJustify ? ls - wt - 3 : (ls - wt) / 2;
        break;
      case kRight:
        y = ts + (gh - h) / 2;
        x = align == taLeftJustify    ? ls + gw + 4
            : align == taRightJustify ? W - wt - 4
                                      : (W - wt - ls - gw) / 2 + ls + gw + 1;
        break;
      default:
        y = which == kTop ? ts - h - 4 : ts + gh + 4;
        x = align == taLeftJustify ? 4 : align == taRightJustify ? W - wt - 4 : ls + (gw - wt) / 2;
        break;
    }
    const int32_t cx = Coord(x), cy = Coord(y);
    if (Enabled()) {
      Canvas.Font().SetColor(FColorText);
      Canvas.TextOut(cx, cy, text);
    } else {
      // Embossed: white one pixel right and down, then gray.
      Canvas.Font().SetColor(clWhite);
      Canvas.TextOut(cx + 1, cy + 1, text);
      Canvas.Font().SetColor(clGray);
      Canvas.TextOut(cx, cy, text);
      Mask.TextOut(cx + 1, cy + 1, text);
    }
    Mask.TextOut(cx, cy, text);
  }
  Canvas.Brush().SetStyle(bsSolid);
  Mask.Brush().SetStyle(bsSolid);
}

void TOnOffBut::DrawPicture(TBitmap& Buffer, TBitmap& Mask) {
  // The index 2 * on + enabled matches the quadrant order of SplitSheet.
  const TBitmap& picture = FPictures[static_cast<size_t>(2 * int32_t{FOnOff} + int32_t{Enabled()})];
  const uint32_t key = ColorToPixel(KeyColor);
  // In transparent mode the background is black, which leaves the parent's pixels unchanged when
  // the buffer is OR-ed onto them.
  const uint32_t background = ColorToPixel(FTransparent ? clBlack : ColorToRGB(FColorBackgnd));
  const uint32_t white = ColorToPixel(clWhite);
  const uint32_t black = ColorToPixel(clBlack);
  // The picture starts one pixel right of and below the spaces and is clipped to the buffer.
  // Points beyond the picture count as key colour.
  const int64_t left = int64_t{FLeftSpace} + 1, top = int64_t{FTopSpace} + 1;
  const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + FGlyphWidth, Buffer.Width());
  const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(top + FGlyphHeight, Buffer.Height());
  for (int64_t y = y0; y < y1; ++y) {
    uint32_t* out = Buffer.ScanLine(static_cast<int32_t>(y));
    uint32_t* mask = Mask.ScanLine(static_cast<int32_t>(y));
    const int64_t py = y - top;
    const uint32_t* in = py < picture.Height() ? picture.ScanLine(static_cast<int32_t>(py)) : nullptr;
    for (int64_t x = x0; x < x1; ++x) {
      const int64_t px = x - left;
      const uint32_t pixel = in && px < picture.Width() ? in[px] : key;
      // Only the low 24 bits are compared, so any higher byte does not affect the key match.
      if ((pixel & 0xFFFFFF) == (key & 0xFFFFFF)) {
        out[x] = background;
        mask[x] = white;
      } else {
        out[x] = pixel;
        mask[x] = black;
      }
    }
  }
}

void TOnOffBut::Paint() {
  const int32_t w = Width();
  const int32_t h = Height();
  // An empty control paints nothing.
  if (w <= 0 || h <= 0) return;
  FBuffer.SetSize(w, h);
  FMask.SetSize(w, h);
  TCanvas& buffer = FBuffer.Canvas();
  TCanvas& mask = FMask.Canvas();
  mask.Brush().SetStyle(bsSolid);
  mask.Brush().SetColor(clWhite);
  mask.FillRect(Rect(0, 0, w, h));
  buffer.Brush().SetStyle(bsSolid);
  buffer.Brush().SetColor(FTransparent ? clBlack : FColorBackgnd);
  buffer.FillRect(Rect(0, 0, w, h));
  DrawCaptions(buffer, mask, w);
  DrawPicture(FBuffer, FMask);
  const TRect frame = Rect(0, 0, w - 1, h - 1);
  vexa::DrawFrame(buffer, FFrameStyle, frame, 0xFFFFFF, 0xC0C0C0, 0x808080, clBlack, clBlack);
  // The frame is drawn all black in the mask, so it stays opaque.
  vexa::DrawFrame(mask, FFrameStyle, frame, clBlack, clBlack, clBlack, clBlack, clBlack);
  TCanvas& canvas = Canvas();
  if (!FTransparent) {
    canvas.SetCopyMode(cmSrcCopy);
    canvas.Draw(0, 0, FBuffer);
    return;
  }
  // The mask clears the picture's pixels, then the picture fills them: the
  // parent stays visible where the mask is white.
  canvas.SetCopyMode(cmSrcAnd);
  canvas.Draw(0, 0, FMask);
  canvas.SetCopyMode(cmSrcPaint);
  canvas.Draw(0, 0, FBuffer);
  canvas.SetCopyMode(cmSrcCopy);
}

// ---------------------------------------------------------------- assignment

void TOnOffBut::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TOnOffBut*>(&Source);
  // Any other source is passed to the base class, and assigning to itself does nothing.
  if (!other) {
    TGraphicControl::Assign(Source);
    return;
  }
  if (other == this) return;
  FLeftSpace = other->FLeftSpace;
  FTopSpace = other->FTopSpace;
  FAutoCenter = other->FAutoCenter;
  FCaptions = other->FCaptions;
  FAlignments = other->FAlignments;
  FFrameStyle = other->FFrameStyle;
  FColorBackgnd = other->FColorBackgnd;
  FBlack = other->FBlack;
  FGray = other->FGray;
  FLight = other->FLight;
  FColorScheme = other->FColorScheme;
  // The state is copied without informing the group. The group index, AllowAllOff and mode stay as
  // they were.
  FOnOff = other->FOnOff;
  for (size_t i = 0; i < 4; ++i) {
    FPictures[i].Assign(other->FPictures[i]);
    FUserPictures[i].Assign(other->FUserPictures[i]);
  }
  FButtonStyle = other->FButtonStyle;
  FMouseAction = other->FMouseAction;
  FColorText = other->FColorText;
  FGlyphWidth = other->FGlyphWidth;
  FGlyphHeight = other->FGlyphHeight;
  FTransparent = other->FTransparent;
  SetEnabled(other->Enabled());
  Changed();
}

void TOnOffBut::AssignTo(TPersistent& Dest) const {
  // Copying into another on/off button uses the target's Assign.
  if (auto* target = dynamic_cast<TOnOffBut*>(&Dest)) {
    target->Assign(*this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

}  // namespace vexa
