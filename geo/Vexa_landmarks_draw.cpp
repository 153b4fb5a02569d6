// Vexa_geomap, landmarks: the landmark layer of the map's painting — the
// random subset above the display threshold, OnDrawLandmark, symbols,
// rotated captions and the highlighted landmark.

#include <algorithm>

#include "foundation/Vexa_math1.h"
#include "geo/Vexa_landmarks.h"

namespace vexa {

namespace {

/// Largest caption font size and offset drawn.
constexpr int32_t kMaxCaptionExtent = 10000;

/// Whether a pixel lies where landmarks are drawn: 1 ≤ x < Width, 1 ≤ y < Height.
bool DrawablePixel(const TPoint& P, const TLandMarkView& View) {
  // Row 0 and column 0 are excluded: with Width 640, x from 1 through 639 is drawn and x 0 or 640
  // is not.
  return P.X >= 1 && P.X < View.Width && P.Y >= 1 && P.Y < View.Height;
}

// An unassigned InView callback counts every position as in view. DrawLandMarks uses this test
// only to count landmarks for the sampling probability, not to skip drawing.
bool InView(const TLandMarkView& View, const TLandMark& M) {
  return !View.InView || View.InView(M.Latitude, M.Longitude);
}

void DrawLandMark(TCanvas& Canvas, const TPoint& P, const TSymbolProperties& S, const TLMTextProperties& C) {
  DrawLandMarkSymbolOnCanvas(Canvas, P.X, P.Y, S.Kind, S.FGColor, S.BGColor, S.Size, S.Direction, S.Length,
                             S.Transparent);
  if (!C.Text.empty()) {
    DrawLandMarkCaption(Canvas, P.X, P.Y, C);
  }
}

}  // namespace

// The font and brush settings made here stay on the canvas afterwards. An empty FontName keeps
// whatever font the previous caption or the caller left.
void DrawLandMarkCaption(TCanvas& Canvas, int32_t x, int32_t y, const TLMTextProperties& Caption) {
  TFont& Font = Canvas.Font();
  if (!Caption.FontName.empty()) {
    Font.SetName(Caption.FontName);
  }
  Font.SetSize(std::clamp(Caption.Size, 0, kMaxCaptionExtent));
  Font.SetStyle(Caption.FontStyles);
  Font.SetColor(Caption.FGColor);
  // C++ % keeps the sign, so −90 stays −90 and 450 becomes 90. The orientation is set in tenths of
  // a degree, so 45° gives 450.
  const int32_t Direction = Caption.Direction % 360;
  Font.SetOrientation(Direction * 10);
  Canvas.Brush().SetColor(Caption.BGColor);
  Canvas.Brush().SetStyle(Caption.Transparent ? bsClear : bsSolid);
  // An alignment outside its members counts as the first.
  const TAlignment H = Caption.HAlignment <= taCenter ? Caption.HAlignment : taLeftJustify;
  // The vertical alignment is passed to RotatedTextOffset by its ordinal, as a text layout.
  const TTextLayout V = Caption.VAlignment <= vaBottom ? static_cast<TTextLayout>(Caption.VAlignment) : tlTop;
  const TSize Extent = Canvas.TextExtent(Caption.Text);
  const TPoint Offset = RotatedTextOffset(H, Extent.cx, Extent.cy, Direction, V);
  // The sum is done in 64 bits because x near INT32_MAX plus a 10 000 offset would overflow int32.
  const int64_t ax = int64_t{x} + std::clamp(Caption.dx, -kMaxCaptionExtent, kMaxCaptionExtent) + Offset.X;
  const int64_t ay = int64_t{y} + std::clamp(Caption.dy, -kMaxCaptionExtent, kMaxCaptionExtent) + Offset.Y;
  const int64_t Far = int64_t{1} << 24;  // beyond every canvas; keeps the text's arithmetic in int32
  Canvas.TextOut(static_cast<int32_t>(std::clamp(ax, -Far, Far)), static_cast<int32_t>(std::clamp(ay, -Far, Far)),
                 Caption.Text);
}

void DrawLandMarks(TCanvas& Canvas, const TLandMarkList& Marks, const TLandMarkView& View, TObject* Sender,
                   const TDrawLandMarkEvent& OnDrawLandmark) {
  int64_t Visible = 0;
  for (int32_t Pos = 0; Pos < Marks.Count(); ++Pos) {
    const TLandMark& M = Marks[Pos];
    if (Marks.ClassVisible(M.ClassFlag) && InView(View, M)) {
      ++Visible;
    }
  }
  const int32_t Threshold = Marks.RandomDisplayThreshold();
  // Sampling starts only when strictly more visible landmarks than the threshold exist. With
  // threshold 20000 and 50000 visible, each is kept with probability 0.4, about 20000 on average.
  const bool Sample = Threshold < Visible;
  const double Probability = Sample ? static_cast<double>(Threshold) / static_cast<double>(Visible) : 1.0;
  for (int32_t Pos = 0; Pos < Marks.Count(); ++Pos) {
    const TLandMark& M = Marks[Pos];
    // BRandom is drawn once for each visible-class landmark in list order, before its pixel is
    // known. Out-of-view landmarks that passed are still drawn when they get a drawable pixel.
    if (!Marks.ClassVisible(M.ClassFlag) || (Sample && !BRandom(Probability))) {
      continue;
    }
    TPoint P;
    if (!View.ToPixel || !View.ToPixel(M.Latitude, M.Longitude, P)) {
      continue;
    }
    // Handled is reset for each landmark. A handler may move P, and the drawable test and the
    // default drawing then use the moved pixel.
    bool Handled = false;
    if (OnDrawLandmark) {
      OnDrawLandmark(Sender, Handled, Canvas, P, M);
    }
    if (!Handled && DrawablePixel(P, View)) {
      DrawLandMark(Canvas, P, M.SymbolProps, M.Caption);
    }
  }
  // The highlight is drawn after the layer, so it lies on top. It is drawn even when sampling
  // skipped it, and the handler is not asked.
  const int32_t High = Marks.HighLight();
  if (High >= 1 && High <= Marks.Count()) {
    const TLandMark& M = Marks[High - 1];
    TPoint P;
    if (Marks.ClassVisible(M.ClassFlag) && View.ToPixel && View.ToPixel(M.Latitude, M.Longitude, P) &&
        DrawablePixel(P, View)) {
      // Copies are used so that the stored landmark keeps its own colours. The caption takes the
      // same highlight colours and transparency as the symbol.
      TSymbolProperties S = M.SymbolProps;
      S.FGColor = Marks.HighLightColorFG();
      S.BGColor = Marks.HighLightColorBG();
      S.Transparent = Marks.HighLightTransparent();
      TLMTextProperties C = M.Caption;
      C.FGColor = S.FGColor;
      C.BGColor = S.BGColor;
      C.Transparent = S.Transparent;
      DrawLandMark(Canvas, P, S, C);
    }
  }
}

}  // namespace vexa
