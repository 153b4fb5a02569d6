// TGeoMap's painting: which image pixel lands on which control pixel
// (stretched and cached), the frame, the empty message, SuppressPaint, the
// graticule and UTM grid against pixels computed apart (pyproj/numpy,
// make_geomap_grid_reference.py), the bounds on line counts, and the
// printer and clipboard copies, which equal CopyToBMP.

#include <gtest/gtest.h>

#include <vector>

#include "GeoMapViewTest.h"
#include "geo/Vexa_geomap.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "platform/ui/Vexa_dialogs.h"

namespace vexa::testing {
namespace {

#include "geomap_grid_reference.inc"

/// What CopyToBMP composes of a view.
struct TView : TBitmap {
  TView(TGeoMap& Map, TPoint TopLeft, double Mag, int32_t W, int32_t H) {
    Map.CopyToBMP(this, TopLeft, Mag, 0, 0, W, H);
  }
};

TEST_F(GeoMapViewTest, ImagePixelsLandWhereTheViewSays) {
  LoadCoordImage(300, 200);
  Map->SetAntiAlias(false);
  // Magnification 2: control pixel x shows image pixel 10 + x div 2.
  const TView Big(*Map, TPoint{10, 20}, 2, 200, 150);
  for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {2, 3}, {199, 149}, {57, 88}}) {
    EXPECT_EQ(ColorAt(Big, x, y), CoordColor(10 + x / 2, 20 + y / 2)) << x << "," << y;
  }
  // Magnification 0.5 through the cache and stretched directly: the same
  // nearest pixels, 2x + 11.
  const TView Cached(*Map, TPoint{10, 20}, 0.5, 100, 80);
  Map->SetCacheMagLimit(0);
  const TView Direct(*Map, TPoint{10, 20}, 0.5, 100, 80);
  EXPECT_TRUE(SamePixels(Cached, Direct));
  EXPECT_EQ(ColorAt(Direct, 0, 0), CoordColor(11, 21));
  EXPECT_EQ(ColorAt(Direct, 30, 40), CoordColor(71, 101));
  // Beyond the image the background shows, cached or not.
  EXPECT_EQ(ColorAt(TView(*Map, TPoint{250, 150}, 0.5, 100, 80), 99, 79), clSilver);
  Map->SetCacheMagLimit(1);
  EXPECT_EQ(ColorAt(TView(*Map, TPoint{250, 150}, 0.5, 100, 80), 99, 79), clSilver);
}

TEST_F(GeoMapViewTest, HalftoneSmoothsAndTheCacheFollowsChanges) {
  TBitmap Checker;
  Checker.SetSize(100, 100);
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 100; ++x) Checker.Canvas().SetPixels(x, y, ((x + y) & 1) ? clWhite : clBlack);
  Map->SetMapBitMap(&Checker);
  const TView Smooth(*Map, TPoint{0, 0}, 0.5, 50, 50);  // cached, halftone
  const TColor Grey = ColorAt(Smooth, 20, 20);  // half black, half white
  EXPECT_NEAR(static_cast<double>(Grey & 0xFF), 127.5, 1.0);
  Map->SetAntiAlias(false);
  const TView Nearest(*Map, TPoint{0, 0}, 0.5, 50, 50);
  const TColor c = ColorAt(Nearest, 20, 20);
  EXPECT_TRUE(c == clBlack || c == clWhite);
  // A new image replaces the cached one.
  LoadCoordImage(100, 100);
  EXPECT_EQ(ColorAt(TView(*Map, TPoint{0, 0}, 0.5, 50, 50), 3, 4), CoordColor(7, 9));
}

TEST_F(GeoMapViewTest, FrameEmptyMessageAndSuppressPaint) {
  const TBitmap& Empty = Shot();
  EXPECT_EQ(ColorAt(Empty, 0, 0), clBlack);  // the simple frame in ColorFrame
  EXPECT_EQ(ColorAt(Empty, 199, 149), clBlack);
  EXPECT_EQ(ColorAt(Empty, 5, 5), clSilver);
  int32_t MessagePixels = 0;
  for (int32_t y = 60; y < 90; ++y)
    for (int32_t x = 40; x < 160; ++x) MessagePixels += ColorAt(Empty, x, y) != clSilver;
  EXPECT_GT(MessagePixels, 50);
  ExpectMatchesPicture(Empty, "geomap/empty_map");
  // Suppressed, a change of the frame is not painted; clearing it repaints.
  Map->SetSuppressPaint(true);
  Map->SetFrameStyle(fsNone);
  EXPECT_NE(ColorAt(Shot(), 0, 0), clSilver);
  Map->SetSuppressPaint(false);
  EXPECT_EQ(ColorAt(Shot(), 0, 0), clSilver);
}

TEST_F(GeoMapViewTest, ScreenPrinterAndClipboardShowTheSamePixels) {
  LoadCoordImage(300, 200);
  Map->SetMagnification(1.5);
  Map->SetTopLeft(TPoint{7, 9});
  std::vector<std::string> Events;
  Map->OnBeforeRenderData = [&](TObject*, TCanvas&) { Events.push_back("before"); };
  Map->OnDataRendered = [&](TObject*, TCanvas& C) {
    Events.push_back("after");
    C.SetPixels(50, 50, clRed);
  };
  const TView Expected(*Map, TPoint{7, 9}, 1.5, 200, 150);
  EXPECT_EQ(Events, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(ColorAt(Expected, 50, 50), clRed);
  const TBitmap& Screen = Shot();
  for (int32_t y = 1; y < 149; ++y)
    for (int32_t x = 1; x < 199; ++x) ASSERT_EQ(ColorAt(Screen, x, y), ColorAt(Expected, x, y)) << x << "," << y;

  // CopyToBMP at an offset grows the bitmap.
  TBitmap Grown;
  Map->CopyToBMP(&Grown, TPoint{7, 9}, 1.5, 30, 40, 200, 150);
  EXPECT_EQ(Grown.Width(), 230);
  EXPECT_EQ(Grown.Height(), 190);
  EXPECT_EQ(ColorAt(Grown, 30 + 60, 40 + 70), ColorAt(Expected, 60, 70));

  Map->PrintIt(1.0);
  ASSERT_EQ(Printer().PageCount(), 1);
  const TBitmap& Page = Printer().Pages(0);
  for (int32_t y = 0; y < 150; ++y)
    for (int32_t x = 0; x < 200; ++x) ASSERT_EQ(ColorAt(Page, x, y), ColorAt(Expected, x, y)) << x << "," << y;

  // A map window at 200 %: CalcExtentsOfPrint gives its printed size.
  int32_t W = 0, H = 0;
  Map->CalcExtentsOfPrint(Rect(20, 10, 70, 40), 200, W, H);
  EXPECT_EQ(W, 100);
  EXPECT_EQ(H, 60);
  const TView Window(*Map, TPoint{20, 10}, 2, 100, 60);
  Printer().BeginDoc();
  Map->CopyToOpenPrinter(Rect(20, 10, 70, 40), 200, 5, 6);
  int32_t x = 300, y = 400;
  Map->CopyToOpenPrinter(x, y, 0.5);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 475);
  Printer().EndDoc();
  const TBitmap& Page2 = Printer().Pages(0);
  for (int32_t py = 0; py < 60; ++py)
    for (int32_t px = 0; px < 100; ++px) ASSERT_EQ(ColorAt(Page2, px + 5, py + 6), ColorAt(Window, px, py));

  Map->CopyEntireMapToClipboard();
  TBitmap Clip;
  Clip.Assign(Clipboard());
  EXPECT_TRUE(SamePixels(Clip, TView(*Map, TPoint{0, 0}, 1, 300, 200)));
  Map->CopyToClipboard();
  Clip.Assign(Clipboard());
  ASSERT_EQ(Clip.Width(), 200);
  EXPECT_EQ(ColorAt(Clip, 1, 1), clBlack);
  EXPECT_EQ(ColorAt(Clip, 198, 100), clBlack);
  EXPECT_EQ(ColorAt(Clip, 0, 0), ColorAt(Expected, 0, 0));
  EXPECT_EQ(ColorAt(Clip, 2, 2), ColorAt(Expected, 2, 2));
}

TEST_F(GeoMapViewTest, NothingToCopyOrPrintWithoutAMap) {
  TBitmap B;
  Map->CopyToBMP(&B, TPoint{0, 0}, 1, 0, 0, 10, 10);
  EXPECT_EQ(B.Width(), 0);
  const int32_t Pages = Printer().PageCount();
  Map->PrintIt(1);
  EXPECT_EQ(Printer().PageCount(), Pages);
}

/// A white map of W x H with a calibration, drawn by CopyToBMP at 1.
class GeoMapGridTest : public GeoMapViewTest {
protected:
  void WhiteMap(int32_t W, int32_t H) {
    TBitmap B;
    B.SetSize(W, H);
    B.Canvas().Brush().SetColor(clWhite);
    B.Canvas().FillRect(Rect(0, 0, W, H));
    Map->SetMapBitMap(&B);
  }
  void ExpectLines(const std::vector<TPoint>& On, const std::vector<TPoint>& Off) {
    const TView B(*Map, TPoint{0, 0}, 1, Map->MapImgWidth(), Map->MapImgHeight());
    ASSERT_GT(On.size(), 50u);
    ASSERT_GT(Off.size(), 50u);
    for (const TPoint& P : On) EXPECT_EQ(ColorAt(B, P.X, P.Y), clBlue) << "on " << P.X << "," << P.Y;
    for (const TPoint& P : Off) EXPECT_NE(ColorAt(B, P.X, P.Y), clBlue) << "off " << P.X << "," << P.Y;
  }
  int32_t BluePixels() {
    return static_cast<int32_t>(
        PixelsOf(TView(*Map, TPoint{0, 0}, 1, Map->MapImgWidth(), Map->MapImgHeight()), clBlue).size());
  }
};

TEST_F(GeoMapGridTest, EquiRectGraticuleWhereTheReferencePutsIt) {
  WhiteMap(kEquiRectWidth, kEquiRectHeight);
  Map->SetCalibModel(cmEquiRect);
  for (const TCalQuad& Q : kEquiRectQuads) Map->AddCalibPoint(Q.Latitude, Q.Longitude, Q.MapX, Q.MapY);
  Map->SetGratLineDist(kEquiRectGratDist);
  Map->SetShowGraticule(sgLines);
  ExpectLines(kEquiRectOn, kEquiRectOff);
}

TEST_F(GeoMapGridTest, UTMGridWhereTheReferencePutsIt) {
  WhiteMap(kUTMWidth, kUTMHeight);
  Map->SetCalibModel(cmUTM);
  Map->SetUTMZone(33);
  Map->SetUTMHemisphere(hemiNorth);
  for (const TCalQuad& Q : kUTMQuads) Map->AddCalibPoint(Q.Latitude, Q.Longitude, 33, hemiNorth, Q.MapX, Q.MapY);
  Map->SetShowGraticule(sgUTMGrid);
  ExpectLines(kUTMOn, kUTMOff);
  Map->SetShowGraticule(sgNone);
  EXPECT_EQ(BluePixels(), 0);
}

TEST_F(GeoMapGridTest, EndlessOrHugeLineCountsDrawNothing) {
  WhiteMap(200, 150);
  Map->SetCalibModel(cmEquiRect);
  Map->SetShowGraticule(sgLines);
  // Three control points at one position: a zero range, no lines.
  for (const auto& [x, y] : {std::pair{0, 0}, {100, 0}, {0, 100}}) Map->AddCalibPoint(10.0, 20.0, x, y);
  EXPECT_EQ(BluePixels(), 0);
  Map->ClearCalibData();
  Map->AddCalibPoint(10.0, 20.0, 0, 0);
  Map->AddCalibPoint(10.0, 21.0, 100, 0);
  Map->AddCalibPoint(9.0, 20.0, 0, 100);
  EXPECT_GT(BluePixels(), 100);
  // Lines every 1e-9 degrees would be more than pixels: left out.
  Map->SetGratLineDist(1e-9);
  EXPECT_EQ(BluePixels(), 0);
  // A UTM grid of 1 m on a map of kilometres is left out as well.
  Map->SetCalibModel(cmUTM);
  Map->SetUTMZone(33);
  Map->ClearCalibData();
  Map->SetUTMZone(33);
  Map->AddCalibPoint(5500000.0, 400000.0, 33, hemiNorth, 0, 0);
  Map->AddCalibPoint(5500000.0, 420000.0, 33, hemiNorth, 200, 0);
  Map->AddCalibPoint(5485000.0, 400000.0, 33, hemiNorth, 0, 150);
  Map->SetUTMGridDist(1);
  Map->SetShowGraticule(sgUTMGrid);
  EXPECT_EQ(BluePixels(), 0);
  Map->SetUTMGridDist(5000);
  EXPECT_GT(BluePixels(), 100);
}

TEST_F(GeoMapGridTest, ParabolicGraticuleDrawsFittedRowsOnly) {
  WhiteMap(200, 150);
  Map->SetCalibModel(cmParabolicIp);
  Map->SetShowGraticule(sgLines);
  for (const int32_t x : {20, 60, 100}) {
    for (const int32_t y : {30, 110}) Map->AddCalibPoint(gtlParallel, y == 30 ? 50.0 : 49.0, x, y);
  }
  for (const int32_t y : {10, 70, 130}) {
    for (const int32_t x : {40, 160}) Map->AddCalibPoint(gtlMeridian, x == 40 ? 8.0 : 9.0, x, y);
  }
  const TView B(*Map, TPoint{0, 0}, 1, 200, 150);
  EXPECT_EQ(ColorAt(B, 150, 30), clBlue);  // the parallel y = 30 across the image
  EXPECT_EQ(ColorAt(B, 160, 140), clBlue);  // the meridian x = 160
  EXPECT_NE(ColorAt(B, 150, 32), clBlue);
  // A new line's first point is not fitted and not drawn; nothing raises.
  Map->AddCalibPoint(gtlParallel, 48.0, 10, 140);
  const TView After(*Map, TPoint{0, 0}, 1, 200, 150);
  EXPECT_NE(ColorAt(After, 100, 140), clBlue);
  // Points: the marker of a point at its pixel.
  Map->SetShowGraticule(sgPoints);
  const TView Points(*Map, TPoint{0, 0}, 1, 200, 150);
  EXPECT_EQ(ColorAt(Points, 60 + 8, 30), clRed);
  EXPECT_EQ(ColorAt(Points, 60 + 9, 30), clWhite);
  EXPECT_EQ(ColorAt(Points, 60 + 10, 30), clRed);
  EXPECT_EQ(ColorAt(Points, 150, 30), clWhite);
}

}  // namespace
}  // namespace vexa::testing

namespace vexa::testing {
namespace {

/// Reference pictures of the map as the form shows it: the graticule with
/// its control points, the UTM grid with its points, and a trace.
TEST_F(GeoMapViewTest, ReferencePictures) {
  Map->CreateEmptyMapInMemory(40, 0, 50, 16, 5, 4, 200, 150, true, nullptr);
  Map->SetGratLineDist(2);
  Map->SetShowGraticule(sgPointsAndLines);
  ExpectMatchesPicture(Shot(), "geomap/graticule_points");

  TBitmap Paper;
  Paper.SetSize(200, 150);
  Paper.Canvas().Brush().SetColor(0xE8F4F0);
  Paper.Canvas().FillRect(Rect(0, 0, 200, 150));
  Map->SetMapBitMap(&Paper);
  Map->SetCalibModel(cmUTM);
  Map->ClearCalibData();
  Map->SetUTMZone(33);
  Map->AddCalibPoint(5500000.0, 400000.0, 33, hemiNorth, 10, 10);
  Map->AddCalibPoint(5500200.0, 404000.0, 33, hemiNorth, 190, 16);
  Map->AddCalibPoint(5497000.0, 400300.0, 33, hemiNorth, 14, 140);
  Map->SetShowGraticule(sgPointsAndUTMGrid);
  ExpectMatchesPicture(Shot(), "geomap/utm_grid");

  Map->SetShowGraticule(sgNone);
  Map->SetMouseAction(maMouseTrace);
  Map->SetMouseTraceInvert(false);
  Map->SetMouseTraceColor(clRed);
  TInputSimulator Input;
  Input.MoveTo(*Map, 20, 120);
  Input.ButtonDown();
  for (int32_t i = 1; i <= 8; ++i) Input.MoveTo(*Map, 20 + 20 * i, 120 - (i % 3) * 25);
  Input.ButtonUp();
  Map->SetMouseTraceInvert(true);
  Input.MoveTo(*Map, 30, 30);
  Input.ButtonDown();
  Input.MoveTo(*Map, 170, 60);
  Input.ButtonUp();
  ExpectMatchesPicture(Shot(), "geomap/trace");
}

}  // namespace
}  // namespace vexa::testing
