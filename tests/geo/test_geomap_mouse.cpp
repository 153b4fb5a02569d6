// TGeoMap's mouse modes through the input simulator: the three pans, the
// rubber band with Ctrl, the zoom window and its cancel, zooming by
// dragging within the range, the select rectangle with positions and with
// pixels, the trace with its strokes and capacity, MouseBox and its abort,
// and the zoom-history pushes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeoMapViewTest.h"
#include "geo/Vexa_geomap.h"
#include "platform/ui/Vexa_headless.h"

namespace vexa::testing {
namespace {

class GeoMapMouseTest : public GeoMapViewTest {
protected:
  void SetUp() override {
    GeoMapViewTest::SetUp();
    LoadCoordImage(400, 300);
    Map->OnZoomPan = [this](TObject*) { ++ZoomPans; };
  }
  void Drag(TPoint From, TPoint To, TMouseButton Button = mbLeft) {
    Input.MoveTo(*Map, From.X, From.Y);
    Input.ButtonDown(Button);
    Input.MoveTo(*Map, (From.X + To.X) / 2, (From.Y + To.Y) / 2);
    Input.MoveTo(*Map, To.X, To.Y);
    Input.ButtonUp(Button);
  }
  TInputSimulator Input;
  int32_t ZoomPans = 0;
};

TEST_F(GeoMapMouseTest, ThreePans) {
  struct Case {
    TMouseActMode Mode;
    TPoint Expected;
  };
  for (const Case& c : {Case{maPan, {40, 20}}, Case{maPanHorizontal, {40, 0}}, Case{maPanVertical, {0, 20}}}) {
    Map->SetTopLeft(TPoint{0, 0});
    Map->SetMouseAction(c.Mode);
    ZoomPans = 0;
    Drag(TPoint{100, 100}, TPoint{60, 80});
    EXPECT_EQ(Map->TopLeft(), c.Expected) << int(c.Mode);
    EXPECT_EQ(ZoomPans, 2);
  }
  // Releases pushed each state: the last three entries after the first.
  EXPECT_EQ(Map->GetZoomStackEntry(2), (TgmZoomStackEntry{40, 20, 1.0}));
  EXPECT_EQ(Map->GetZoomStackEntry(4), (TgmZoomStackEntry{0, 20, 1.0}));
  // Panning stays inside the image while ConfinePanToMapImage is set.
  Map->SetMouseAction(maPan);
  Drag(TPoint{10, 10}, TPoint{190, 140});
  EXPECT_EQ(Map->TopLeft(), (TPoint{0, 0}));
  Map->SetConfinePanToMapImage(false);
  Drag(TPoint{10, 10}, TPoint{190, 140});
  EXPECT_EQ(Map->TopLeft(), (TPoint{-180, -130}));
  EXPECT_EQ(Map->LastClickPosX(), 10);  // pressed before the view moved
  EXPECT_EQ(Map->LastMousePosX(), 190 - 180);
}

TEST_F(GeoMapMouseTest, RubberBandWithCtrl) {
  Map->SetMouseAction(maRubberBand);
  Map->SetMagnification(2);
  std::vector<std::string> Log;
  const auto Rec = [&](const char* What) {
    return [&, What](TObject*, TPointDouble P) {
      Log.push_back(std::string(What) + " " + std::to_string(int(P.X)) + "," + std::to_string(int(P.Y)));
    };
  };
  Map->OnBeginRubberBand = Rec("begin");
  Map->OnContinueRubberBand = Rec("continue");
  Map->OnEndRubberBand = Rec("end");
  Input.MoveTo(*Map, 20, 20);
  Input.Click();
  const TColor Before = ColorAt(Form.Surface(), 40, 30);
  Input.MoveTo(*Map, 60, 40);
  // The band line follows the pointer in inverted pixels.
  EXPECT_EQ(ColorAt(Form.Surface(), 40, 30), Before ^ 0xFFFFFFu);
  Input.SetModifiers(ShiftBit(ssCtrl));
  Input.Click();
  Input.SetModifiers(0);
  Input.MoveTo(*Map, 100, 40);
  Input.Click();
  EXPECT_EQ(Log, (std::vector<std::string>{"begin 10,10", "continue 30,20", "end 50,20"}));
}

TEST_F(GeoMapMouseTest, ZoomWindowAndItsCancel) {
  Map->SetMouseAction(maZoomWindow);
  Input.MoveTo(*Map, 20, 20);
  Input.ButtonDown();
  Input.MoveTo(*Map, 80, 50);
  EXPECT_EQ(Map->ZoomState(), 1);
  Input.ButtonDown(mbRight);  // cancels
  Input.ButtonUp(mbRight);
  Input.ButtonUp();
  EXPECT_EQ(Map->Magnification(), 1.0);
  EXPECT_EQ(ZoomPans, 0);
  EXPECT_EQ(Map->ZoomState(), 0);
  Drag(TPoint{20, 20}, TPoint{120, 70});  // 100 x 50 image pixels, the width longer
  EXPECT_EQ(Map->Magnification(), 2.0);
  EXPECT_EQ(Map->TopLeft(), (TPoint{20, 7}));  // centre (70, 45) − (50, round(37.5))
  EXPECT_EQ(ZoomPans, 1);
  EXPECT_EQ(Map->GetZoomStackEntry(2), (TgmZoomStackEntry{20, 7, 2.0}));
}

TEST_F(GeoMapMouseTest, ZoomByDraggingWithinTheRange) {
  Map->SetMouseAction(maZoomDrag);
  Map->SetConfinePanToMapImage(false);
  Input.MoveTo(*Map, 100, 100);
  Input.ButtonDown();
  Input.MoveTo(*Map, 100, 70);  // up by a fifth of the height: × 1.2
  EXPECT_DOUBLE_EQ(Map->Magnification(), 1.2);
  Input.MoveTo(*Map, 100, 500);  // factor ≤ 0: the step is skipped
  EXPECT_DOUBLE_EQ(Map->Magnification(), 1.2);
  Input.MoveTo(*Map, 60, 100);  // left by 40: 1 − 0.05 · 40 / 200 = 0.99
  EXPECT_DOUBLE_EQ(Map->Magnification(), 0.99);
  Input.ButtonUp();
  EXPECT_EQ(Map->GetZoomStackEntry(2).MagF, 0.99);
  EXPECT_EQ(ZoomPans, 2);
}

TEST_F(GeoMapMouseTest, SelectRectangleWithPositionsOrPixels) {
  Map->SetMouseAction(maSelectRect);
  std::vector<std::pair<bool, std::pair<TPointDouble, TPointDouble>>> Got;
  Map->OnSelectRect = [&](TObject*, bool WithPositions, TPointDouble A, TPointDouble B) {
    Got.push_back({WithPositions, {A, B}});
  };
  Drag(TPoint{10, 20}, TPoint{110, 70});
  Map->SetCalibModel(cmEquiRect);
  Map->AddCalibPoint(50.0, 10.0, 0, 0);
  Map->AddCalibPoint(50.0, 14.0, 400, 0);
  Map->AddCalibPoint(47.0, 10.0, 0, 300);
  Drag(TPoint{10, 20}, TPoint{110, 70});
  ASSERT_EQ(Got.size(), 2u);
  EXPECT_FALSE(Got[0].first);
  EXPECT_EQ(Got[0].second.first, (TPointDouble{10, 20}));
  EXPECT_EQ(Got[0].second.second, (TPointDouble{110, 70}));
  EXPECT_TRUE(Got[1].first);
  EXPECT_NEAR(Got[1].second.first.X, 10.1, 1e-9);  // longitude
  EXPECT_NEAR(Got[1].second.first.Y, 49.8, 1e-9);  // latitude
  EXPECT_NEAR(Got[1].second.second.X, 11.1, 1e-9);
  EXPECT_NEAR(Got[1].second.second.Y, 49.3, 1e-9);
}

TEST_F(GeoMapMouseTest, TraceWithStrokesUpToItsCapacity) {
  Map->SetMouseAction(maMouseTrace);
  Map->SetMouseTraceColor(clRed);
  Map->SetMouseTraceInvert(false);
  Input.MoveTo(*Map, 10, 10);
  Input.ButtonDown();
  for (int32_t i = 1; i <= 10; ++i) Input.MoveTo(*Map, 10 + 5 * i, 10);
  Input.ButtonUp();
  EXPECT_EQ(Map->NumMTracePoints(), 11);
  EXPECT_EQ(Map->GetMTracePoint(11), (TColoredPoint{60, 10, clRed}));
  EXPECT_EQ(Map->GetMTracePoint(12), TColoredPoint{});
  EXPECT_EQ(ColorAt(Shot(), 30, 10), clRed);
  // A second stroke is not joined to the first.
  Input.MoveTo(*Map, 60, 100);
  Input.ButtonDown();
  Input.MoveTo(*Map, 80, 100);
  Input.ButtonUp();
  EXPECT_EQ(ColorAt(Shot(), 70, 100), clRed);
  EXPECT_NE(ColorAt(Shot(), 60, 55), clRed);
  Input.ButtonDown();
  for (int32_t i = 0; i < 6000; ++i) Input.MoveTo(*Map, 20 + i % 100, 20 + i % 7);
  Input.ButtonUp();
  EXPECT_EQ(Map->NumMTracePoints(), MaxMouseTracePoints);
  Map->ClearMouseTrace();
  EXPECT_EQ(Map->NumMTracePoints(), 0);
}

TEST_F(GeoMapMouseTest, MouseBoxAndItsAbort) {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  EXPECT_FALSE(Map->MouseBox(x1, y1, x2, y2));  // armed
  Drag(TPoint{120, 90}, TPoint{20, 30});
  EXPECT_EQ(Map->TopLeft(), (TPoint{0, 0}));  // the box, not a pan
  EXPECT_TRUE(Map->MouseBox(x1, y1, x2, y2));
  EXPECT_EQ((std::vector<int32_t>{x1, y1, x2, y2}), (std::vector<int32_t>{20, 30, 120, 90}));
  // Disarmed: the next drag pans again.
  Drag(TPoint{120, 90}, TPoint{100, 90});
  EXPECT_EQ(Map->TopLeft(), (TPoint{20, 0}));
  // The right button and MouseBoxAbort cancel.
  EXPECT_FALSE(Map->MouseBox(x1, y1, x2, y2));
  Input.MoveTo(*Map, 10, 10);
  Input.Click(mbRight);
  Drag(TPoint{10, 10}, TPoint{50, 50});
  EXPECT_FALSE(Map->MouseBox(x1, y1, x2, y2));  // arms anew
  Map->MouseBoxAbort();
  Drag(TPoint{10, 10}, TPoint{50, 50});
  EXPECT_FALSE(Map->MouseBox(x1, y1, x2, y2));
}

}  // namespace
}  // namespace vexa::testing
