// Vexa_geomap, landmarks: the default records and the ten symbols. The list
// is in Vexa_landmarks_list.cpp, its files in Vexa_landmarks_xml.cpp, the
// landmark layer of the painting in Vexa_landmarks_draw.cpp.

#include "geo/Vexa_landmarks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "fundora/Vexa_xmlcore.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

namespace {

/// Largest half size and shaft length drawn.
constexpr int32_t kMaxSymbolExtent = 10000;
/// Half angle of the arrowheads and of the triangle's tip.
constexpr double kHeadAngle = 20.0;

int32_t Extent(int32_t Value) { return std::clamp(Value, 0, kMaxSymbolExtent); }

/// The point at Distance pixels from (x, y) in the direction Degrees
/// (counter-clockwise from east; y grows downward).
TPoint Toward(int32_t x, int32_t y, double Distance, double Degrees) {
  const double a = Degrees * std::numbers::pi / 180.0;
  return Point(RoundToInt32(x + Distance * std::cos(a)), RoundToInt32(y - Distance * std::sin(a)));
}

/// A line including both end points.
void Line(TCanvas& Canvas, const TPoint& From, const TPoint& To) {
  Canvas.MoveTo(From.X, From.Y);
  Canvas.LineTo(To.X, To.Y);
  Canvas.SetPixels(To.X, To.Y, Canvas.Pen().Color());
}

/// The plus (Diagonal false) or the cross of half size d at (x, y).
void PlusLines(TCanvas& Canvas, int32_t x, int32_t y, int32_t d, bool Diagonal) {
  if (Diagonal) {
    Line(Canvas, Point(x - d, y - d), Point(x + d, y + d));
    Line(Canvas, Point(x - d, y + d), Point(x + d, y - d));
  } else {
    Line(Canvas, Point(x, y - d), Point(x, y + d));
    Line(Canvas, Point(x - d, y), Point(x + d, y));
  }
}

/// The plus or cross with, unless transparent, a halo: the same lines in the
/// background colour moved by one pixel in each of the eight directions.
void HaloedLines(TCanvas& Canvas, int32_t x, int32_t y, int32_t d, bool Diagonal, TColor FG, TColor BG,
                 bool Transparent) {
  if (!Transparent) {
    Canvas.Pen().SetColor(BG);
    for (int32_t oy = -1; oy <= 1; ++oy) {
      for (int32_t ox = -1; ox <= 1; ++ox) {
        if (ox != 0 || oy != 0) {
          PlusLines(Canvas, x + ox, y + oy, d, Diagonal);
        }
      }
    }
  }
  Canvas.Pen().SetColor(FG);
  PlusLines(Canvas, x, y, d, Diagonal);
}

/// An arrowhead of size d with its tip at Tip, its sides going off in the
/// direction Back ± 20°.
void ArrowHead(TCanvas& Canvas, const TPoint& Tip, int32_t d, double Back) {
  Line(Canvas, Tip, Toward(Tip.X, Tip.Y, d, Back + kHeadAngle));
  Line(Canvas, Tip, Toward(Tip.X, Tip.Y, d, Back - kHeadAngle));
}

}  // namespace

TLandMark DefaultLandMark() {
  TLandMark M;
  M.SymbolProps = TSymbolProperties{lmCross, 7, clBlue, clWhite, false, 0, 10};
  M.Caption.Size = 8;
  M.Caption.FontName = "MS Sans Serif";
  M.Caption.FGColor = clBlack;
  M.Caption.BGColor = clWhite;
  M.Caption.Transparent = true;
  M.Caption.dy = 8;
  M.Caption.HAlignment = taCenter;
  M.Caption.VAlignment = vaTop;
  return M;
}

TSymbol DefaultSymbolRecord() {
  TSymbol S;
  S.Properties = DefaultLandMark().SymbolProps;
  return S;
}

TLandMarkElement LandMarkElementFromName(const std::string& Name) {
  const std::string Word(xmlcore::TrimXml(Name));
  for (size_t k = 0; k < LMTypeNames.size(); ++k) {
    if (SameText(Word, LMTypeNames[k])) {
      return static_cast<TLandMarkElement>(k);
    }
  }
  return lmCross;
}

void DrawLandMarkSymbolOnCanvas(TCanvas& Canvas, int32_t x, int32_t y, TLandMarkElement Element, TColor ColorFG,
                                TColor ColorBG, int32_t Size, int32_t Direction, int32_t Length,
                                bool Transparent) {
  const int32_t d = Extent(Size);
  const double Dir = static_cast<double>(Direction % 360);
  Canvas.Pen().SetWidth(1);
  Canvas.Pen().SetStyle(psSolid);
  Canvas.Pen().SetMode(pmCopy);
  Canvas.Pen().SetColor(ColorFG);
  Canvas.Brush().SetColor(ColorBG);
  Canvas.Brush().SetStyle(Transparent ? bsClear : bsSolid);
  // Coordinates far outside the canvas are clipped by it; keep their sums
  // inside int32.
  x = std::clamp(x, -(1 << 24), 1 << 24);
  y = std::clamp(y, -(1 << 24), 1 << 24);
  switch (Element) {
    case lmPlus:
      HaloedLines(Canvas, x, y, d, false, ColorFG, ColorBG, Transparent);
      break;
    case lmCross:
      HaloedLines(Canvas, x, y, d, true, ColorFG, ColorBG, Transparent);
      break;
    case lmSquare:
      Canvas.Rectangle(x - d, y - d, x + d + 1, y + d + 1);
      break;
    case lmCrossBox:
      Canvas.Rectangle(x - d, y - d, x + d + 1, y + d + 1);
      PlusLines(Canvas, x, y, d, true);
      break;
    case lmCircle:
      Canvas.Ellipse(x - d, y - d, x + d + 1, y + d + 1);
      break;
    case lmSpade:
      Canvas.Polygon({Point(x, y - d), Point(x + d, y), Point(x, y + d), Point(x - d, y)});
      break;
    case lmTriangle: {
      // The tip d pixels out in the direction; its sides, 2d long, leave
      // it at ±20° from the opposite direction.
      const TPoint Tip = Toward(x, y, d, Dir);
      Canvas.Polygon({Tip, Toward(Tip.X, Tip.Y, 2.0 * d, Dir + 180 + kHeadAngle),
                      Toward(Tip.X, Tip.Y, 2.0 * d, Dir + 180 - kHeadAngle)});
      break;
    }
    case lmArrowFrom: {
      const TPoint End = Toward(x, y, Extent(Length), Dir);
      Line(Canvas, Point(x, y), End);
      ArrowHead(Canvas, End, d, Dir + 180);
      break;
    }
    case lmArrowTo: {
      const TPoint Start = Toward(x, y, Extent(Length), Dir);
      Line(Canvas, Start, Point(x, y));
      ArrowHead(Canvas, Point(x, y), d, Dir);
      break;
    }
    case lmUserDef:
      PlusLines(Canvas, x, y, 2, false);
      break;
    default:
      break;  // not a symbol
  }
}

}  // namespace vexa
