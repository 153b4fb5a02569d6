// TGeoMap's graticule: the fitted graticule lines of cmParabolicIp, the
// parallels and meridians of the other models from their corners, the
// calibration point markers and the UTM grid of cmUTM. Every line count is
// bounded: an empty or non-finite range draws nothing, and a direction with
// more lines than image pixels across it is left out.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/Vexa_math1.h"
#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geocalib.h"
#include "geo/internal/Vexa_geomap_detail.h"
#include "learning/Vexa_sline.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

using geomap_detail::TViewFrame;

namespace {

/// Smallest control points a model needs before its graticule is drawn.
int32_t MinControlPoints(TCalibModel Model) { return Model == cmBiquadraticPn ? 6 : 3; }

/// Automatic graticule spacing: 1/10^k degrees, k the fewest decimal shifts
/// that make Range at least 1. 0 when no shift count up to 300 does.
double AutomaticSpacing(double Range) {
  double Spacing = 1;
  for (int k = 0; k <= 300; ++k) {
    if (Range * std::pow(10.0, k) >= 1) {
      return Spacing;
    }
    Spacing /= 10;
  }
  return 0;
}

/// The values start, start + spacing, ... below High, where start is Low
/// truncated to a multiple of Spacing; empty when they would be more than
/// MaxCount or the range is empty or not finite.
std::vector<double> LineValues(double Low, double High, double Spacing, int64_t MaxCount) {
  std::vector<double> Values;
  if (!std::isfinite(Low) || !std::isfinite(High) || !std::isfinite(Spacing) || Spacing <= 0 || !(High > Low)) {
    return Values;
  }
  const double Start = std::trunc(Low / Spacing) * Spacing;
  const double Count = std::ceil((High - Start) / Spacing);
  if (!std::isfinite(Count) || Count > static_cast<double>(MaxCount)) {
    return Values;
  }
  for (int64_t i = 0; i < static_cast<int64_t>(Count) + 1; ++i) {
    const double Value = Start + static_cast<double>(i) * Spacing;
    if (!(Value < High)) {
      break;
    }
    Values.push_back(Value);
  }
  return Values;
}

void Diamond(TCanvas& Canvas, TPoint P, int32_t d) {
  Canvas.Polyline({TPoint{P.X, P.Y - d}, TPoint{P.X + d, P.Y}, TPoint{P.X, P.Y + d}, TPoint{P.X - d, P.Y},
                   TPoint{P.X, P.Y - d}});
}

/// The calibration point marker: a plus and a diamond of 8 in Color, a white
/// diamond of 9 and a diamond of 10 in Color.
void CalibPointMarker(TCanvas& Canvas, TPoint P, TColor Color) {
  Canvas.Pen().SetColor(Color);
  Canvas.MoveTo(P.X - 8, P.Y);
  Canvas.LineTo(P.X + 9, P.Y);
  Canvas.MoveTo(P.X, P.Y - 8);
  Canvas.LineTo(P.X, P.Y + 9);
  Diamond(Canvas, P, 8);
  Canvas.Pen().SetColor(clWhite);
  Diamond(Canvas, P, 9);
  Canvas.Pen().SetColor(Color);
  Diamond(Canvas, P, 10);
}

/// Draws a polyline through the points that have a pixel; a point without
/// one breaks the line.
class TPolylineDrawer {
public:
  TPolylineDrawer(TCanvas& Canvas, const TViewFrame& View) : FCanvas(Canvas), FView(View) {}
  void Add(bool Valid, double x, double y) {
    if (!Valid) {
      FOpen = false;
      return;
    }
    const TPoint P = FView.ToControl(x, y);
    if (FOpen) {
      FCanvas.LineTo(P.X, P.Y);
    } else {
      FCanvas.MoveTo(P.X, P.Y);
    }
    FOpen = true;
  }
  void Break() { FOpen = false; }

private:
  TCanvas& FCanvas;
  const TViewFrame& FView;
  bool FOpen = false;
};

}  // namespace

void TGeoMap::PaintGraticule(TCanvas& Canvas, const TViewFrame& View) {
  if (FShowGrat == sgNone) {
    return;
  }
  Canvas.Pen().SetColor(FColorGraticule);
  Canvas.Pen().SetStyle(psSolid);
  Canvas.Pen().SetMode(pmCopy);
  Canvas.Pen().SetWidth(1);
  const bool Lines = FShowGrat == sgLines || FShowGrat == sgPointsAndLines;
  const bool Points = FShowGrat == sgPoints || FShowGrat == sgPointsAndLines;
  const TCalibModel Model = FCal->Model;
  if (Model == cmParabolicIp) {
    if (Lines) {
      PaintParabolicGraticule(Canvas, View);
    }
    if (Points) {
      for (int32_t i = 0; i < FCal->Data.NumCalLines; ++i) {
        const TCalibLine& Line = FCal->Data.CalLines[static_cast<size_t>(i)];
        for (int32_t j = 0; j < Line.NumPoints; ++j) {
          const TPoint& P = Line.CalPoints[static_cast<size_t>(j)];
          CalibPointMarker(Canvas, View.ToControl(P.X, P.Y), FColorCalibPoints);
        }
      }
    }
    return;
  }
  if (Model == cmUndefined || FCal->Data.NumCalQuads < MinControlPoints(Model)) {
    return;
  }
  if (Lines) {
    PaintModelGraticule(Canvas, View);
  }
  const bool UTMGrid = Model == cmUTM && (FShowGrat == sgUTMGrid || FShowGrat == sgPointsAndUTMGrid);
  if (UTMGrid) {
    Canvas.Pen().SetColor(FColorGraticule);
    PaintUTMGrid(Canvas, View);
  }
  if (Points || (Model == cmUTM && FShowGrat == sgPointsAndUTMGrid)) {
    PaintCalibPoints(Canvas, View);
  }
}

void TGeoMap::PaintCalibPoints(TCanvas& Canvas, const TViewFrame& View) {
  for (int32_t i = 0; i < FCal->Data.NumCalQuads; ++i) {
    const TCalQuad& Q = FCal->Data.CalQuads[static_cast<size_t>(i)];
    CalibPointMarker(Canvas, View.ToControl(Q.MapX, Q.MapY), FColorCalibPoints);
  }
}

void TGeoMap::PaintParabolicGraticule(TCanvas& Canvas, const TViewFrame& View) {
  // One point per control pixel (at least one per image pixel) across the
  // visible part of the image.
  const double Step = std::max(1.0, std::floor(1.0 / View.Mag));
  for (int32_t r = 0; r < FCal->NumGratRows(); ++r) {
    const geocalib_detail::TGratRow& Row = FCal->GratRow(r);
    if (!Row.Fitted) {
      continue;
    }
    const bool Parallel = Row.Kind == gtlParallel;
    const double First = std::max(0.0, Parallel ? View.Left : View.Top);
    const double Last = std::min(Parallel ? View.Left + View.Width / View.Mag : View.Top + View.Height / View.Mag,
                                 static_cast<double>(Parallel ? FMapImgWidth : FMapImgHeight));
    TPolylineDrawer Line(Canvas, View);
    for (double t = First; t < Last; t += Step) {
      const double Across = RoundHalfEven(Row.At(t));
      const bool Valid = std::isfinite(Across);
      Parallel ? Line.Add(Valid, t, Across) : Line.Add(Valid, Across, t);
    }
  }
}

void TGeoMap::PaintModelGraticule(TCanvas& Canvas, const TViewFrame& View) {
  const TCornerArray& C = FCal->Data.Corners;
  const double LatLow = std::min(C[gcoBottomLeft].Latit, C[gcoBottomRight].Latit);
  const double LatHigh = std::max(C[gcoTopLeft].Latit, C[gcoTopRight].Latit);
  const double LongWest = std::min(C[gcoTopLeft].Longit, C[gcoBottomLeft].Longit);
  const double LongEast = std::max(C[gcoTopRight].Longit, C[gcoBottomRight].Longit);
  const auto Spacing = [this](double Range) { return FGratLineDist > 0 ? FGratLineDist : AutomaticSpacing(Range); };
  const TCalibModel Model = FCal->Model;
  const int32_t Steps = (Model == cmEquiRect || Model == cmUTM) ? 10 : 100;
  const auto Trace = [&](bool Parallel, double Value, double From, double To, int32_t NumSteps) {
    TPolylineDrawer Line(Canvas, View);
    for (int32_t j = 0; j <= NumSteps; ++j) {
      const double Along = From + (To - From) * j / NumSteps;
      int32_t x = 0, y = 0;
      const bool Valid = Parallel ? CalcPixelCoords(Value, Along, x, y) : CalcPixelCoords(Along, Value, x, y);
      Line.Add(Valid, x, y);
    }
  };
  for (const double Lat : LineValues(LatLow, LatHigh, Spacing(LatHigh - LatLow), FMapImgHeight)) {
    Trace(true, Lat, LongWest, LongEast, Steps);
  }
  // Meridians of a cone are straight lines.
  const int32_t MeridianSteps = Model == cmConicConformal ? 1 : Steps;
  for (const double Long : LineValues(LongWest, LongEast, Spacing(LongEast - LongWest), FMapImgWidth)) {
    Trace(false, Long, LatLow, LatHigh, MeridianSteps);
  }
}

void TGeoMap::PaintUTMGrid(TCanvas& Canvas, const TViewFrame& View) {
  const TCornerArray& C = FCal->Data.Corners;
  double ETopLeft = 0, NTopLeft = 0, EBottomLeft = 0, NBottomLeft = 0, EBottomRight = 0, NBottomRight = 0;
  FCal->UTMOf(C[gcoTopLeft].Latit, C[gcoTopLeft].Longit, ETopLeft, NTopLeft);
  FCal->UTMOf(C[gcoBottomLeft].Latit, C[gcoBottomLeft].Longit, EBottomLeft, NBottomLeft);
  FCal->UTMOf(C[gcoBottomRight].Latit, C[gcoBottomRight].Longit, EBottomRight, NBottomRight);
  const double Spacing =
      FUTMGridDist >= 1 ? FUTMGridDist : std::max(1.0, Round125((NTopLeft - NBottomLeft) / 10));
  // The image's rectangle in control coordinates.
  const double BoxLeft = View.ControlX(0), BoxTop = View.ControlY(0);
  const double BoxRight = View.ControlX(FMapImgWidth), BoxBottom = View.ControlY(FMapImgHeight);
  const auto DrawClipped = [&](double x1, double y1, double x2, double y2) {
    TSLine Line(nullptr);
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    if (Line.LineFrom2Points(View.ControlX(x1), View.ControlY(y1), View.ControlX(x2), View.ControlY(y2)) &&
        Line.ClipBox(BoxLeft, BoxTop, BoxRight, BoxBottom, cx1, cy1, cx2, cy2)) {
      Canvas.MoveTo(RoundToInt32(cx1), RoundToInt32(cy1));
      Canvas.LineTo(RoundToInt32(cx2), RoundToInt32(cy2));
    }
  };
  for (const double N : LineValues(NBottomLeft, NTopLeft + Spacing, Spacing, FMapImgHeight)) {
    DrawClipped(0, CalcUTMyFromNorthingX(N, 0), FMapImgWidth, CalcUTMyFromNorthingX(N, FMapImgWidth));
  }
  for (const double E : LineValues(EBottomLeft, EBottomRight, Spacing, FMapImgWidth)) {
    DrawClipped(CalcUTMxFromEastingY(E, 0), 0, CalcUTMxFromEastingY(E, FMapImgHeight), FMapImgHeight);
  }
}

}  // namespace vexa
