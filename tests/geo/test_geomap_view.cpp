// TGeoMap's view: constructor values, the control/image conversions,
// magnification limits, fitting, panning back into the image, centring and
// the zoom history.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeoMapViewTest.h"
#include "geo/Vexa_geomap.h"

namespace vexa::testing {
namespace {

// The control is created at 500 × 400, with the graticule off, antialiasing on, pan as the mouse
// action and CacheMagLimit at 2/3.
TEST(GeoMapView, ConstructorValues) {
  TGeoMap Map(nullptr);
  EXPECT_EQ(Map.Width(), 500);
  EXPECT_EQ(Map.Height(), 400);
  EXPECT_EQ(Map.TopLeft(), (TPoint{0, 0}));
  EXPECT_EQ(Map.Magnification(), 1.0);
  EXPECT_TRUE(Map.ConfinePanToMapImage());
  EXPECT_EQ(Map.GratLineDist(), 0.0);
  EXPECT_EQ(Map.ShowGraticule(), sgNone);
  EXPECT_TRUE(Map.AntiAlias());
  EXPECT_EQ(Map.EmptyMsg(), "GeoMap: empty");
  EXPECT_EQ(Map.ColorGraticule(), clBlue);
  EXPECT_EQ(Map.ColorCalibPoints(), clRed);
  EXPECT_EQ(Map.ColorBackGnd(), clSilver);
  EXPECT_EQ(Map.ColorFrame(), clBlack);
  EXPECT_EQ(Map.FrameStyle(), fsSimple);
  EXPECT_EQ(Map.MouseAction(), maPan);
  EXPECT_TRUE(Map.AllowPan());
  EXPECT_EQ(Map.MouseTraceColor(), clWhite);
  EXPECT_TRUE(Map.MouseTraceInvert());
  EXPECT_DOUBLE_EQ(Map.CacheMagLimit(), 2.0 / 3.0);
  EXPECT_EQ(Map.CalibModel(), cmUndefined);
  EXPECT_EQ(Map.ZoomState(), 0);
  EXPECT_FALSE(Map.SuppressPaint());
  // The history holds the starting state as its first entry.
  EXPECT_EQ(Map.GetZoomStackEntry(1), (TgmZoomStackEntry{0, 0, 1.0}));
  EXPECT_EQ(Map.GetZoomStackEntry(2), TgmZoomStackEntry{});
}

TEST(GeoMapView, ControlAndImagePixels) {
  TGeoMap Map(nullptr);
  Map.SetMagnification(2);
  Map.SetTopLeft(TPoint{10, 20});
  // An image pixel is TopLeft + control / Mag: (10 + 100/2, 20 + 50/2) = (60, 45), and
  // MapImageToControl inverts it.
  EXPECT_EQ(Map.ControlToMapImage(TPoint{100, 50}), (TPoint{60, 45}));
  EXPECT_EQ(Map.MapImageToControl(TPoint{60, 45}), (TPoint{100, 50}));
  // Ties round to even; far points saturate instead of overflowing.
  EXPECT_EQ(Map.ControlToMapImage(TPoint{5, 7}), (TPoint{12, 24}));
  Map.SetMagnification(1000);
  Map.SetTopLeft(TPoint{-2000000000, 0});
  // (2e9 − (−2e9)) × 1000 far exceeds int32, so X is pinned at the maximum.
  EXPECT_EQ(Map.MapImageToControl(TPoint{2000000000, 0}).X, std::numeric_limits<int32_t>::max());
}

TEST(GeoMapView, MagnificationIsKeptInItsRange) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double Inf = std::numeric_limits<double>::infinity();
  struct Case {
    double Value;
    double Expected;
  };
  // Zero, NaN, negative and infinite values leave the previous 3; finite values are clamped to
  // [1e-3, 1000].
  for (const Case& c : {Case{0, 3}, Case{NaN, 3}, Case{-1, 3}, Case{Inf, 3}, Case{1e6, 1000}, Case{1e-9, 1e-3},
                        Case{0.25, 0.25}}) {
    TGeoMap Map(nullptr);
    Map.SetMagnification(3);
    Map.SetMagnification(c.Value);
    EXPECT_EQ(Map.Magnification(), c.Expected) << c.Value;
  }
}

TEST(GeoMapView, PropertiesClampTheirValues) {
  TGeoMap Map(nullptr);
  // Values above the limit give 2/3 and negative ones give 0; GratLineDist is capped at 60 and
  // keeps its value on NaN; UTMGridDist is clamped to [0, 10000000].
  Map.SetCacheMagLimit(5);
  EXPECT_DOUBLE_EQ(Map.CacheMagLimit(), 2.0 / 3.0);
  Map.SetCacheMagLimit(-1);
  EXPECT_EQ(Map.CacheMagLimit(), 0.0);
  Map.SetGratLineDist(100);
  EXPECT_EQ(Map.GratLineDist(), 60.0);
  Map.SetGratLineDist(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(Map.GratLineDist(), 60.0);
  Map.SetUTMGridDist(-5);
  EXPECT_EQ(Map.UTMGridDist(), 0);
  Map.SetUTMGridDist(2000000000);
  EXPECT_EQ(Map.UTMGridDist(), 10000000);
  // AllowPan and MouseAction follow each other: refusing pan sets maNone, picking another action
  // clears AllowPan, and allowing pan again restores maPan.
  Map.SetAllowPan(false);
  EXPECT_EQ(Map.MouseAction(), maNone);
  Map.SetMouseAction(maZoomWindow);
  EXPECT_FALSE(Map.AllowPan());
  Map.SetAllowPan(true);
  EXPECT_EQ(Map.MouseAction(), maPan);
  Map.SetShowGraticule(static_cast<TShowGrat>(9));
  EXPECT_EQ(Map.ShowGraticule(), sgNone);
}

TEST_F(GeoMapViewTest, FitPanAndCentre) {
  // Without an image nothing is fitted; the fixture's control is 200 × 150 pixels.
  Map->ZoomFitPage();  // no image: nothing
  EXPECT_EQ(Map->Magnification(), 1.0);
  LoadCoordImage(400, 600);
  Map->ZoomFitPage();
  EXPECT_DOUBLE_EQ(Map->Magnification(), 0.25);  // min(200/400, 150/600)
  Map->SetMagnification(2);
  // The view of 100 x 75 image pixels is pulled back inside the image.
  Map->SetTopLeft(TPoint{350, -20});
  Map->PanMapToFillWindow();
  EXPECT_EQ(Map->TopLeft(), (TPoint{300, 0}));
  Map->BringMapPixelToCenter(TPoint{200, 300});
  EXPECT_EQ(Map->TopLeft(), (TPoint{150, 262}));  // 300 − round(37.5) = 262
  // 5 − 50 is clamped to 0, and 599 − 37.5 lies beyond 600 − 75 = 525, so it stops at 525.
  Map->BringMapPixelToCenter(TPoint{5, 599});
  EXPECT_EQ(Map->TopLeft(), (TPoint{0, 525}));
  // A position centres through the calibration.
  Map->SetCalibModel(cmEquiRect);
  // Both axes come out at 0.01° per pixel (4° over 400 px, 6° over 600 px), so 7° N 22° E is pixel
  // (200, 300), which gives the same view as before.
  Map->AddCalibPoint(10.0, 20.0, 0, 0);
  Map->AddCalibPoint(10.0, 24.0, 400, 0);
  Map->AddCalibPoint(4.0, 20.0, 0, 600);
  Map->BringLocationToCenter(7.0, 22.0);  // pixel (200, 300)
  EXPECT_EQ(Map->TopLeft(), (TPoint{150, 262}));
}

TEST(GeoMapView, ZoomHistory) {
  TGeoMap Map(nullptr);
  // Push i lands in entry i mod 16 + 1, so push 16 overwrote entry 1 and pushes 17 to 20 filled
  // entries 2 to 5.
  for (int32_t i = 1; i <= 20; ++i) {  // wraps after 16 entries
    Map.SetTopLeft(TPoint{i, 2 * i});
    Map.SetMagnification(i);
    Map.ZoomStateOnStack();
  }
  // Entry 1 held the starting state; the 16th push wrapped to it.
  EXPECT_EQ(Map.GetZoomStackEntry(5), (TgmZoomStackEntry{20, 40, 20.0}));
  EXPECT_EQ(Map.GetZoomStackEntry(6), (TgmZoomStackEntry{5, 10, 5.0}));
  // Entries are numbered 1 to 16; 0 and 17 give empty entries.
  EXPECT_EQ(Map.GetZoomStackEntry(0), TgmZoomStackEntry{});
  EXPECT_EQ(Map.GetZoomStackEntry(17), TgmZoomStackEntry{});
  Map.SetTopLeft(TPoint{0, 0});
  Map.SetMagnification(1);
  // Steps are counted back from the latest push, from 0 to −15; −16, 1 and −1000 leave the view
  // unchanged.
  for (const int32_t Outside : {-16, 1, -1000}) {
    Map.ZoomHistory(Outside);
    EXPECT_EQ(Map.TopLeft(), (TPoint{0, 0})) << Outside;
    EXPECT_EQ(Map.Magnification(), 1.0);
  }
  Map.ZoomHistory(0);
  EXPECT_EQ(Map.TopLeft(), (TPoint{20, 40}));
  Map.ZoomHistory(-15);
  EXPECT_EQ(Map.TopLeft(), (TPoint{5, 10}));
  EXPECT_EQ(Map.Magnification(), 5.0);
  // An all-zero entry is not restored.
  Map.ClearZoomHistory();
  // After the clear, entry −3 is all-zero and is skipped, so the view stays.
  Map.ZoomHistory(-3);
  EXPECT_EQ(Map.TopLeft(), (TPoint{5, 10}));
  // Nothing is stored while the component is being loaded.
  Map.BeginLoading();
  Map.ZoomStateOnStack();
  // While loading, the push is ignored and entry 2 stays empty.
  EXPECT_EQ(Map.GetZoomStackEntry(2), TgmZoomStackEntry{});
}

}  // namespace
}  // namespace vexa::testing
