// The switch pictures of the on/off button, drawn by code and registered as
// bitmap resources when dialora_rt is loaded. Each is a 2 x 2 grid of equal
// cells (top row enabled, bottom row disabled; left column on, right column
// off) on the key colour $EBBEEB; the disabled cells are the enabled ones in
// pale grays.

#include <cmath>
#include <exception>
#include <numbers>
#include <vector>

#include "controls/internal/Vexa_onoffbut_art.h"
#include "platform/Vexa_intmath.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/graphics/Vexa_resources.h"

namespace vexa {

namespace {

using onoffbut_detail::KeyColor;

/// One cell: its canvas, the cell's top-left and size.
struct TCell {
  // Canvas shared by both cells of a sheet; every shape of the cell is drawn on it.
  TCanvas& C;
  // Pixel top-left and size of the cell within the sheet; the fractional coordinates of the shapes
  // are scaled by W and H.
  int32_t X, Y, W, H;
  // True for the left (on) column; painters use it to choose shapes and colours.
  bool On;

  // Maps a fraction of the cell width to an absolute x, e.g. X = 16, W = 16, Fx = 0.5 gives 16 + 8
  // = 24; Py does the same for y with H.
  int32_t Px(double Fx) const { return X + RoundToInt32(Fx * W); }
  int32_t Py(double Fy) const { return Y + RoundToInt32(Fy * H); }
  // Width is reset to 1 for each shape, so every outline is one pixel wide, whatever an earlier
  // shape left on the canvas.
  void Pen(TColor Color) const {
    C.Pen().SetColor(Color);
    C.Pen().SetWidth(1);
  }
  // A solid brush is needed so that Rectangle, Ellipse and Polygon fill the inside with Color.
  void Fill(TColor Color) const {
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(Color);
  }
  // Corners are fractions of the cell, converted with Px and Py.
  void Box(double L, double T, double R, double B, TColor Line, TColor Inside) const {
    Pen(Line);
    Fill(Inside);
    C.Rectangle(Px(L), Py(T), Px(R), Py(B));
  }
  void Round(double L, double T, double R, double B, TColor Line, TColor Inside) const {
    Pen(Line);
    Fill(Inside);
    C.Ellipse(Px(L), Py(T), Px(R), Py(B));
  }
  // Each fractional point is converted with Px/Py, and the polygon is outlined in Line and filled
  // with Inside.
  void Shape(const std::vector<std::pair<double, double>>& Points, TColor Line, TColor Inside) const {
    std::vector<TPoint> p;
    for (const auto& [fx, fy] : Points) p.push_back(Point(Px(fx), Py(fy)));
    Pen(Line);
    Fill(Inside);
    C.Polygon(p);
  }
};

constexpr TColor kDark = 0x202020;
constexpr TColor kFace = 0xD8D8D8;
constexpr TColor kGreen = 0x20C020;
constexpr TColor kDarkGreen = 0x105010;
constexpr TColor kRed = 0x2020E0;
constexpr TColor kDarkRed = 0x101060;
constexpr TColor kYellow = 0x20E0F0;
constexpr TColor kBlue = 0xE08020;

void CheckBox(const TCell& c) {
  c.Box(0.1, 0.1, 0.9, 0.9, kDark, clWhite);
  // The frame is drawn in both cells; the check mark only in the on cell.
  if (c.On) c.Shape({{0.22, 0.5}, {0.42, 0.72}, {0.8, 0.25}, {0.42, 0.55}}, kDark, kDark);
}

void RadioBut(const TCell& c) {
  c.Round(0.08, 0.08, 0.92, 0.92, kDark, clWhite);
  if (c.On) c.Round(0.32, 0.32, 0.68, 0.68, kDark, kDark);
}

void Slide(const TCell& c, bool Vertical, bool Coloured) {
  // Coloured styles show a green groove when on and a red one when off; plain styles always show a
  // gray groove.
  const TColor groove = Coloured ? (c.On ? kGreen : kRed) : 0x808080;
  if (Vertical) {
    c.Box(0.4, 0.08, 0.6, 0.92, kDark, groove);
    // Vertical knob: at the top when on, at the bottom when off; it spans 0.38 of the cell, with a
    // dark bar across its middle (t + 0.17 to t + 0.21). For the 36 x 60 sheet (18 x 30 cells) the
    // on knob runs from y 2 to 13.
    const double t = c.On ? 0.06 : 0.56;
    c.Box(0.12, t, 0.88, t + 0.38, kDark, kFace);
    c.Box(0.2, t + 0.17, 0.8, t + 0.21, kDark, kDark);
  } else {
    c.Box(0.08, 0.4, 0.92, 0.6, kDark, groove);
    // Horizontal knob: on the right when on, on the left when off.
    const double l = c.On ? 0.56 : 0.06;
    c.Box(l, 0.12, l + 0.38, 0.88, kDark, kFace);
    c.Box(l + 0.17, 0.2, l + 0.21, 0.8, kDark, kDark);
  }
}

void LedRedGreen(const TCell& c) { c.Round(0.1, 0.1, 0.9, 0.9, kDark, c.On ? kGreen : kRed); }

void Arrow(const TCell& c, double AngleDeg) {
  // An arrow pointing in the direction AngleDeg (counter-clockwise from right).
  const double a = AngleDeg * std::numbers::pi / 180;
  // The sine is negated because screen y grows downwards, so a positive angle turns
  // counter-clockwise on screen.
  const double ca = std::cos(a), sa = -std::sin(a);
  // Rotates a point (u along the arrow, v across it) about the cell centre. At 90 degrees ca is 0
  // and sa is -1, so the tip at(0.4, 0) lands at (0.5, 0.1), the top middle of the cell.
  const auto at = [&](double u, double v) {
    return std::pair<double, double>{0.5 + u * ca - v * sa, 0.5 + u * sa + v * ca};
  };
  // Seven points: the tip, the two barbs, then the shaft back to its tail and forward again to the
  // other barb.
  c.Shape({at(0.4, 0), at(0.02, -0.36), at(0.02, -0.14), at(-0.4, -0.14), at(-0.4, 0.14), at(0.02, 0.14),
           at(0.02, 0.36)},
          kDark, c.On ? kGreen : 0x909090);
}

void TrafficLight(const TCell& c) {
  c.Box(0.25, 0.04, 0.75, 0.96, kDark, 0x303030);
  // On: dark red lamp and bright green lamp; off: bright red and dark green.
  c.Round(0.33, 0.1, 0.67, 0.46, kDark, c.On ? kDarkRed : kRed);
  c.Round(0.33, 0.54, 0.67, 0.9, kDark, c.On ? kGreen : kDarkGreen);
}

void BeveledLed(const TCell& c) {
  c.Round(0.04, 0.04, 0.96, 0.96, 0x808080, 0xC0C0C0);
  c.Round(0.16, 0.16, 0.84, 0.84, kDark, c.On ? kYellow : 0x206060);
  if (c.On) c.Round(0.3, 0.3, 0.45, 0.45, clWhite, clWhite);
}

void Smiley(const TCell& c, TColor OnFace, TColor OffFace) {
  c.Round(0.05, 0.05, 0.95, 0.95, kDark, c.On ? OnFace : OffFace);
  c.Box(0.3, 0.3, 0.4, 0.42, kDark, kDark);
  c.Box(0.6, 0.3, 0.7, 0.42, kDark, kDark);
  if (c.On)
    c.Shape({{0.25, 0.6}, {0.75, 0.6}, {0.5, 0.78}}, kDark, kDark);
  else
    c.Shape({{0.25, 0.76}, {0.75, 0.76}, {0.5, 0.6}}, kDark, kDark);
}

void Bulb(const TCell& c) {
  const TColor glass = c.On ? kYellow : 0xB0B0B0;
  c.Round(0.1, 0.04, 0.9, 0.66, kDark, glass);
  c.Box(0.32, 0.6, 0.68, 0.8, kDark, glass);
  c.Box(0.3, 0.78, 0.7, 0.96, kDark, 0x808080);
  c.Box(0.3, 0.84, 0.7, 0.86, kDark, kDark);
  if (c.On) c.Box(0.45, 0.3, 0.55, 0.62, 0x2090C0, 0x2090C0);
}

void ButLamp(const TCell& c) {
  c.Box(0.04, 0.08, 0.96, 0.92, kDark, kFace);
  c.Box(0.1, 0.2, 0.55, 0.8, c.On ? 0x808080 : clWhite, c.On ? 0xB8B8B8 : kFace);
  c.Round(0.66, 0.22, 0.9, 0.78, kDark, c.On ? kRed : kDarkRed);
}

void Lever(const TCell& c, bool PointsLeft) {
  c.Box(0.35, 0.2, 0.65, 0.8, kDark, kFace);
  // The handle lies on the left when PointsLeft equals On. HDLeft puts it left when on and right
  // when off; HDRight does the reverse.
  const bool left = PointsLeft == c.On;
  if (left)
    c.Shape({{0.05, 0.35}, {0.5, 0.35}, {0.5, 0.65}, {0.05, 0.65}}, kDark, c.On ? kBlue : 0x909090);
  else
    c.Shape({{0.5, 0.35}, {0.95, 0.35}, {0.95, 0.65}, {0.5, 0.65}}, kDark, c.On ? kBlue : 0x909090);
  c.Round(0.42, 0.3, 0.58, 0.7, kDark, kDark);
}

void UserShape(const TCell& c, int32_t Kind) {
  const TColor fill = c.On ? kBlue : clWhite;
  // Kinds 1 to 4 draw a square, diamond, triangle and ten-point star; any other kind draws the
  // plus-shaped cross.
  switch (Kind) {
    case 1: c.Box(0.15, 0.15, 0.85, 0.85, kDark, fill); break;
    case 2: c.Shape({{0.5, 0.08}, {0.92, 0.5}, {0.5, 0.92}, {0.08, 0.5}}, kDark, fill); break;
    case 3: c.Shape({{0.5, 0.1}, {0.9, 0.88}, {0.1, 0.88}}, kDark, fill); break;
    case 4:
      c.Shape({{0.5, 0.05}, {0.62, 0.38}, {0.95, 0.4}, {0.68, 0.6}, {0.78, 0.94}, {0.5, 0.72}, {0.22, 0.94},
               {0.32, 0.6}, {0.05, 0.4}, {0.38, 0.38}},
              kDark, fill);
      break;
    default:
      c.Shape({{0.38, 0.1}, {0.62, 0.1}, {0.62, 0.38}, {0.9, 0.38}, {0.9, 0.62}, {0.62, 0.62}, {0.62, 0.9},
               {0.38, 0.9}, {0.38, 0.62}, {0.1, 0.62}, {0.1, 0.38}, {0.38, 0.38}},
              kDark, fill);
      break;
  }
}

using TCellPainter = void (*)(const TCell&);

/// Draws both enabled cells with Paint, then the disabled row as their
/// pale gray copy.
void MakeSheet(TBitmap& Picture, int32_t W, int32_t H, TCellPainter Paint) {
  Picture.SetSize(W, H);
  TCanvas& canvas = Picture.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(KeyColor);
  // Everything not painted stays in the key colour, which the button treats as background.
  canvas.FillRect(Rect(0, 0, W, H));
  // Integer halves; an odd size would leave the last column or row in key colour.
  const int32_t cw = W / 2, ch = H / 2;
  // Top-left cell is on-enabled, top-right off-enabled; the bottom row is derived from them below.
  Paint(TCell{canvas, 0, 0, cw, ch, true});
  Paint(TCell{canvas, cw, 0, cw, ch, false});
  // ScanLine yields raw pixels, so the key is compared in pixel form rather than as a TColor.
  const uint32_t key = ColorToPixel(KeyColor);
  for (int32_t y = 0; y < ch; ++y) {
    const uint32_t* src = Picture.ScanLine(y);
    uint32_t* dst = Picture.ScanLine(y + ch);
    for (int32_t x = 0; x < 2 * cw; ++x) {
      const uint32_t p = src[x];
      // Key pixels are copied unchanged so the background stays transparent in the disabled row.
      if (p == key) {
        dst[x] = key;
        continue;
      }
      const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Weighted luminance (30/59/11 per hundred) halved and lifted by 128, so results span 128 to
      // 255: black gives 128, white 255, and mid gray (128, 128, 128) gives 192.
      const uint32_t gray = 128 + (r * 30 + g * 59 + b * 11) / 100 / 2;
      // Alpha is forced to fully opaque and the gray is written to all three channels.
      dst[x] = 0xFF000000u | (gray << 16) | (gray << 8) | gray;
    }
  }
}

// Bakes size and painter into a plain function, so each entry fits the void(TBitmap&) signature of
// TSwitchResource::Draw.
template <int32_t W, int32_t H, TCellPainter Paint>
void Sheet(TBitmap& Picture) {
  MakeSheet(Picture, W, H, Paint);
}

void SlideTB(const TCell& c) { Slide(c, true, false); }
void SlideLR(const TCell& c) { Slide(c, false, false); }
void ColSlideTB(const TCell& c) { Slide(c, true, true); }
void ColSlideLR(const TCell& c) { Slide(c, false, true); }
void ArrowTR(const TCell& c) { Arrow(c, c.On ? 90 : 0); }
void ArrowUD(const TCell& c) { Arrow(c, c.On ? 90 : 270); }
void ArrowLR(const TCell& c) { Arrow(c, c.On ? 0 : 180); }
void SmileyYellow(const TCell& c) { Smiley(c, kYellow, kYellow); }
void SmileyRG(const TCell& c) { Smiley(c, kGreen, kRed); }
void HDLeft(const TCell& c) { Lever(c, true); }
void HDRight(const TCell& c) { Lever(c, false); }
void User1(const TCell& c) { UserShape(c, 1); }
void User2(const TCell& c) { UserShape(c, 2); }
void User3(const TCell& c) { UserShape(c, 3); }
void User4(const TCell& c) { UserShape(c, 4); }
void User5(const TCell& c) { UserShape(c, 5); }

struct TSwitchResource {
  const char* Name;
  void (*Draw)(TBitmap&);
};

// Order follows the TOnOffButStyle ordinals from oobsCheckbox (1) to oobsUser5 (23), so entry
// Style - 1 belongs to Style. Each glyph is half the sheet, e.g. BULB gives 39 x 49 pictures.
constexpr TSwitchResource kSwitchResources[] = {
    {"CHECKBOX", Sheet<32, 32, CheckBox>},
    {"RADIOBUT", Sheet<28, 28, RadioBut>},
    {"SLIDETOPBOT", Sheet<36, 60, SlideTB>},
    {"SLIDELFTRGT", Sheet<60, 36, SlideLR>},
    {"COLSLIDETB", Sheet<36, 60, ColSlideTB>},
    {"COLSLIDELR", Sheet<60, 36, ColSlideLR>},
    {"LEDREDGREEN", Sheet<28, 28, LedRedGreen>},
    {"ARROWTR", Sheet<50, 50, ArrowTR>},
    {"ARROWUD", Sheet<50, 50, ArrowUD>},
    {"ARROWLR", Sheet<50, 50, ArrowLR>},
    {"TRAFFICLGT", Sheet<62, 62, TrafficLight>},
    {"BEVELEDLED", Sheet<34, 34, BeveledLed>},
    {"SMILEYS", Sheet<36, 36, SmileyYellow>},
    {"SMILEYRG", Sheet<36, 36, SmileyRG>},
    {"BULB", Sheet<78, 98, Bulb>},
    {"BUTLAMP", Sheet<98, 48, ButLamp>},
    {"HDLEFT", Sheet<96, 32, HDLeft>},
    {"HDRIGHT", Sheet<96, 32, HDRight>},
    {"USER1", Sheet<48, 48, User1>},
    {"USER2", Sheet<48, 48, User2>},
    {"USER3", Sheet<48, 48, User3>},
    {"USER4", Sheet<48, 48, User4>},
    {"USER5", Sheet<48, 48, User5>},
};

}  // namespace

namespace onoffbut_detail {

const char* SwitchResourceName(int32_t Style) {
  // oobsUser (0) has no resource and gets nullptr, as does any value out of range; e.g. oobsBulb
  // (15) returns entry 14, "BULB".
  if (Style < 1 || Style > 23) return nullptr;
  return kSwitchResources[Style - 1].Name;
}

}  // namespace onoffbut_detail

namespace package_hooks {

void InitializeOnOffBut() {
  try {
    // Only the drawing functions are handed over here; an exception ends the loop, leaving the
    // names before it registered.
    for (const TSwitchResource& r : kSwitchResources) RegisterBitmapResource(r.Name, r.Draw);
  } catch (const std::exception&) {
    // Out of memory at load time: the buttons then show empty pictures.
  }
}

void FinalizeOnOffBut() {
  try {
    // Any exception ends the loop and is swallowed, so finalization never throws.
    for (const TSwitchResource& r : kSwitchResources) UnregisterBitmapResource(r.Name);
  } catch (const std::exception&) {
  }
}

}  // namespace package_hooks

}  // namespace vexa
