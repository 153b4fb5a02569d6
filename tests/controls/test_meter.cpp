// TMeter: geometry of the layouts, angle and pixel conversions against
// mpmath (make_meter_reference.py), ticks and labels, range, value and
// threshold rules with their events, loading, degenerate ranges, lamps,
// zones, needles, rims and anchor pictures in the pixels.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DialsTest.h"
#include "controls/Vexa_Meter.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

#include "meter_reference.inc"

class MeterTest : public DialsTest {
protected:
  TMeter* Meter() { return Make<TMeter>(297, 209); }
  struct TLabel {
    std::string Text;
    int32_t X, Y;
  };
  /// The labels of one paint, with the corners the event reports.
  std::vector<TLabel> Labels(TMeter* M) {
    std::vector<TLabel> labels;
    M->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas&, std::string& Label, int32_t X, int32_t Y) {
      labels.push_back({Label, X, Y});
    };
    Shot();
    M->OnBeforeDrawScaleLabel = nullptr;
    return labels;
  }
  static std::vector<std::string> Texts(const std::vector<TLabel>& Labels) {
    std::vector<std::string> texts;
    for (const TLabel& l : Labels) texts.push_back(l.Text);
    return texts;
  }
};

TEST_F(MeterTest, GeometryOfTheLayouts) {
  auto* m = Meter();
  struct TCase {
    TMeterLayout Layout;
    double Radius;
    int32_t Cy;
  };
  const double k270 = 175 / (1 + std::sqrt(0.5));
  const TCase cases[] = {
      {mlCirc90, 175, 191},          {mlCirc120, (148.5 - 18) * 1.1547, 191},
      {mlCirc180, 130.5, 191},       {mlCirc270, k270, static_cast<int32_t>(std::lround(16 + k270))},
      {mlCirc300, 175 / 1.866, 110}, {mlCirc360, 87.5, 104},
  };
  for (const TCase& c : cases) {
    m->SetMeterLayout(c.Layout);
    EXPECT_NEAR(m->ScaleRadius(), c.Radius, 1e-9) << int(c.Layout);
    EXPECT_EQ(m->OriginX(), 148);
    EXPECT_EQ(m->OriginY(), c.Cy) << int(c.Layout);
    const double span = std::array{90, 120, 180, 270, 300, 360}[c.Layout];
    EXPECT_DOUBLE_EQ(m->CalcNeedleAngle(0), 180 - span / 2);
    EXPECT_DOUBLE_EQ(m->CalcNeedleAngle(1), 180 + span / 2);
    EXPECT_DOUBLE_EQ(m->CalcNeedleAngle(-5), 180 - span / 2);  // clamped
  }
  m->SetBounds(0, 0, 400, 300);
  m->SetMeterLayout(mlCirc90);
  EXPECT_EQ(m->OriginX(), 200);
  EXPECT_EQ(m->OriginY(), 282);
  EXPECT_DOUBLE_EQ(m->ScaleRadius(), 266);
}

TEST_F(MeterTest, ConversionsAgainstHighPrecision) {
  auto* m = Meter();
  for (const TMeterRef& r : kMeterRef) {
    m->SetMeterLayout(r.Span == 90 ? mlCirc90 : mlCirc300);
    m->SetLogarithmic(false);
    m->SetMeterMaxValue(r.Max);
    m->SetMeterMinValue(r.Min);
    m->SetLogarithmic(r.Log != 0);
    ASSERT_EQ(m->Logarithmic(), r.Log != 0);
    EXPECT_REL_NEAR(m->CalcNeedleAngle(r.Value), r.Angle, 8);
    int32_t x = 0, y = 0;
    m->ConvertToPixelCoords(r.Value, r.Pct, x, y);
    EXPECT_EQ(x, r.X) << r.Span << " " << r.Value << " " << r.Pct;
    EXPECT_EQ(y, r.Y) << r.Span << " " << r.Value << " " << r.Pct;
  }
}

TEST_F(MeterTest, PixelToValueAboveAndBelowTheCentre) {
  auto* m = Meter();
  m->SetMeterMaxValue(100);
  double v = -1;
  EXPECT_TRUE(m->ConvertPixelToValue(148, 50, v));  // straight up: the middle
  EXPECT_DOUBLE_EQ(v, 50);
  EXPECT_FALSE(m->ConvertPixelToValue(148, 200, v));  // below the centre of a 90-degree dial
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(m->ConvertPixelToValue(148 - 100, 191 - 100, v));  // 45 degrees left: the minimum
  EXPECT_NEAR(v, 0, 1e-12);
  EXPECT_FALSE(m->ConvertPixelToValue(148 - 100, 191 - 10, v));
  m->SetMeterLayout(mlCirc360);
  EXPECT_TRUE(m->ConvertPixelToValue(148, 200, v));  // below the centre of a full circle
  EXPECT_NEAR(v, 0, 1e-12);
  m->SetMeterLayout(mlCirc90);
  m->SetMeterMinValue(1);
  m->SetMeterMaxValue(1000);
  m->SetLogarithmic(true);
  EXPECT_TRUE(m->ConvertPixelToValue(148, 50, v));
  EXPECT_NEAR(v, std::sqrt(1000.0), 1e-9);
  std::vector<std::string> moves;
  m->OnMouseMoveInMeter = [&](TObject*, bool Within, TShiftState, double Value) {
    moves.push_back(std::string(Within ? "in " : "out ") + std::to_string(std::lround(Value)));
  };
  TInputSimulator input;
  input.MoveTo(*m, 148, 50);
  input.MoveTo(*m, 148, 205);
  EXPECT_EQ(moves, (std::vector<std::string>{"in 32", "out 0"}));
}

TEST_F(MeterTest, TicksAndLabels) {
  auto* m = Meter();
  m->SetMeterDecPlaces(0);
  m->SetMeterMaxValue(100);
  m->SetMeterNrTicks(3);
  EXPECT_EQ(Texts(Labels(m)), (std::vector<std::string>{"0", "20", "40", "60", "80", "100"}));
  m->SetMeterMaxValue(10);
  m->SetMeterNrTicks(5);
  EXPECT_EQ(Texts(Labels(m)),
            (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  m->SetMeterMaxValue(1000);
  m->SetMeterMinValue(1);
  m->SetLogarithmic(true);
  EXPECT_EQ(Texts(Labels(m)), (std::vector<std::string>{"1", "2", "5", "10", "20", "50", "100", "200", "500",
                                                         "1000"}));
  // Positions: the label centre sits at R - (wl/2 + 15) across and
  // R - (hl/2 + 15) up along its angle, wl x hl the size of the maximum's label.
  m->SetLogarithmic(false);
  m->SetMeterMinValue(0);
  m->SetMeterMaxValue(120);
  m->SetMeterNrTicks(2);  // raw step 60: step 50
  const auto labels = Labels(m);
  ASSERT_EQ(Texts(labels), (std::vector<std::string>{"0", "50", "100"}));
  TBitmap probe;
  probe.Canvas().Font().Assign(m->Font());
  const TSize maxLabel = probe.Canvas().TextExtent("120");
  for (size_t i = 0; i < labels.size(); ++i) {
    const double value = 50.0 * static_cast<double>(i);
    const double phi = (135 - 90 * value / 120) * std::acos(-1.0) / 180;
    const TSize size = probe.Canvas().TextExtent(labels[i].Text);
    const double cx = 148 + std::cos(phi) * (175 - (maxLabel.cx / 2.0 + 15));
    const double cy = 191 - std::sin(phi) * (175 - (maxLabel.cy / 2.0 + 15));
    EXPECT_EQ(labels[i].X, static_cast<int32_t>(std::nearbyint(cx)) - size.cx / 2) << labels[i].Text;
    EXPECT_EQ(labels[i].Y, static_cast<int32_t>(std::nearbyint(cy)) - size.cy / 2) << labels[i].Text;
  }
  // A handler may rename or drop labels.
  m->OnBeforeDrawScaleLabel = [](TObject*, TCanvas&, std::string& Label, int32_t, int32_t) {
    if (Label == "50") Label.clear();
  };
  Shot();
}

TEST_F(MeterTest, RangeSetters) {
  auto* m = Meter();
  m->SetMeterMaxValue(10);
  m->SetValue(8);
  m->SetMeterMaxValue(5);
  EXPECT_EQ(m->Value(), 5);
  EXPECT_EQ(m->ThresholdHigh(), 1);
  m->SetMeterMaxValue(-3);  // at or below the minimum
  EXPECT_EQ(m->MeterMinValue(), -4);
  EXPECT_EQ(m->Value(), -3);
  m->SetMeterMinValue(7);
  EXPECT_EQ(m->MeterMaxValue(), 8);
  EXPECT_EQ(m->Value(), 7);
  EXPECT_EQ(m->ThresholdLow(), 7);
  // Logarithmic: max / 10 when max - 1 would not be positive; tiny bounds ignored.
  m->SetMeterMinValue(0.5);
  m->SetMeterMaxValue(2);
  m->SetLogarithmic(true);
  EXPECT_TRUE(m->Logarithmic());
  m->SetMeterMaxValue(0.4);
  EXPECT_DOUBLE_EQ(m->MeterMinValue(), 0.04);
  m->SetMeterMinValue(0);
  EXPECT_DOUBLE_EQ(m->MeterMinValue(), 0.04);
  m->SetLogarithmic(false);
  m->SetMeterMinValue(0);
  m->SetLogarithmic(true);
  EXPECT_FALSE(m->Logarithmic());
  // Beyond 2^53 the other bound moves by one step of the doubles.
  m->SetMeterMaxValue(1e17);
  m->SetMeterMinValue(1e17);
  EXPECT_EQ(m->MeterMaxValue(), std::nextafter(1e17, 1e300));
  m->SetMeterMaxValue(-1e300);
  EXPECT_EQ(m->MeterMinValue(), std::nextafter(-1e300, -HUGE_VAL));
  m->SetMeterMinValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(m->MeterMinValue(), std::nextafter(-1e300, -HUGE_VAL));
}

TEST_F(MeterTest, ValueAndThresholdEvents) {
  auto* m = Meter();
  m->SetMeterMaxValue(100);
  m->SetThresholdHigh(80);
  m->SetThresholdLow(20);
  std::string events;
  m->OnOverFlow = [&](TObject*) { events += "O"; };
  m->OnUnderFlow = [&](TObject*) { events += "U"; };
  m->OnNormalRange = [&](TObject*) { events += "N"; };
  for (double v : {50.0, 90.0, 95.0, 80.0, 20.0, 10.0, 10.0, 150.0, 30.0}) m->SetValue(v);
  EXPECT_EQ(events, "NOOOUUON");  // 10 twice: unchanged; 150 clamps to 100
  EXPECT_EQ(m->Value(), 30);
  EXPECT_FALSE(m->OverflowLit());
  events.clear();
  m->SetThresholdHigh(30);  // the value reaches it: overflow
  EXPECT_EQ(events, "O");
  EXPECT_TRUE(m->OverflowLit());
  m->SetThresholdLow(40);  // above the high one: both move, underflow
  EXPECT_EQ(m->ThresholdHigh(), 40);
  EXPECT_TRUE(m->UnderflowLit());
  EXPECT_EQ(events, "OU");
  m->SetThresholdLow(10);
  EXPECT_FALSE(m->UnderflowLit());
  // The hidden second needle stores its value and leaves the lamps lit.
  m->SetValue(95);
  events.clear();
  m->SetValueSec(5);
  EXPECT_EQ(m->ValueSec(), 5);
  EXPECT_TRUE(m->OverflowLit());
  EXPECT_EQ(events, "");
  m->NeedleLayoutSec().SetVisible(true);
  m->SetValueSec(6);
  EXPECT_EQ(events, "U");
  EXPECT_FALSE(m->OverflowLit());
  // A hidden main needle: no events, lamps dark.
  m->NeedleLayout().SetVisible(false);
  m->SetValue(99);
  EXPECT_EQ(events, "U");
  EXPECT_FALSE(m->OverflowLit());
  m->SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(m->Value(), 99);
}

TEST_F(MeterTest, LoadingStoresThenLoadedClamps) {
  auto* m = Meter();
  m->BeginLoading();
  m->SetLogarithmic(true);
  m->SetMeterMinValue(0);
  m->SetMeterMaxValue(100);
  m->SetValue(500);
  m->SetBackGroundImg("/nonexistent/picture.bmp");
  EXPECT_EQ(m->Value(), 500);
  EXPECT_TRUE(m->Logarithmic());
  m->EndLoading();
  EXPECT_FALSE(m->Logarithmic());  // min 0: the decade loop would never end
  EXPECT_EQ(m->Value(), 100);
  EXPECT_EQ(m->BackGroundImg(), "");
  Shot();
}

TEST_F(MeterTest, DegenerateRangesPaintAndReturn) {
  auto* m = Meter();
  m->SetMeterMaxValue(10);
  m->SetMeterMinValue(2297158285400159.0);
  Shot();
  EXPECT_EQ(m->CalcNeedleAngle(m->Value()), 135);
  m->SetMeterMinValue(1e17 + 1e17);
  m->SetMeterMaxValue(1e17);  // 1e17 above the maximum: min becomes the next lower double
  m->SetValue(5e16);
  Shot();
  m->SetMeterMaxValue(1e308);
  m->SetMeterMinValue(-1e308);
  m->SetMeterNrTicks(21);
  Shot();
  m->SetBounds(0, 0, 30, 30);  // no room for a dial
  EXPECT_LE(m->ScaleRadius(), 0);
  Shot();
  m->SetBounds(0, 0, 100000, 80000);  // far beyond the form: only the visible corner is drawn
  m->SetScaleBkVisible(true);
  m->SetMeterLayout(mlCirc300);
  Shot();
  m->SetScaleBkWidth(std::numeric_limits<double>::quiet_NaN());  // ignored
  EXPECT_EQ(m->ScaleBkWidth(), 0);
}

TEST_F(MeterTest, LampsZonesNeedleAndRimsInThePixels) {
  auto* m = Meter();
  m->SetFrameStyle(fsNone);
  m->SetColorCover(clSilver);
  m->SetScaleVisible(false);
  m->SetAnchorCovered(false);
  m->SetMeterMaxValue(100);
  m->SetThresholdLow(25);
  m->SetThresholdHigh(75);
  m->SetScaleBkVisible(true);
  m->SetScaleBkWidth(10);
  m->SetValue(90);  // overflow: the high lamp is lit
  m->NeedleLayout().SetColorBody(clFuchsia);
  m->NeedleLayout().SetThickness(6);
  const TBitmap& shot = Shot();
  EXPECT_EQ(ColorAt(shot, 297 - 10 - 18 + 5, 8 + 8 + 5), 0x0000FFu);  // high lamp lit
  EXPECT_EQ(ColorAt(shot, 10 + 8 + 5, 8 + 8 + 5), 0x808080u);         // low lamp dark
  EXPECT_EQ(ColorAt(shot, 297 - 10 - 18, 8 + 8), clBlack);            // lamp outline
  EXPECT_EQ(ColorAt(shot, 3, 100), clSilver);                         // side rim
  EXPECT_EQ(ColorAt(shot, 150, 205), clSilver);                       // bottom rim
  // Zones: 2 pixels inside the ring's outer edge at 10, 50 and 90 percent.
  const auto zone = [&](double Value) {
    const double phi = (135 - 90 * Value / 100) * std::acos(-1.0) / 180;
    return ColorAt(shot, static_cast<int32_t>(std::lround(148 + std::cos(phi) * 177)),
                   static_cast<int32_t>(std::lround(191 - std::sin(phi) * 177)));
  };
  EXPECT_EQ(zone(10), 0x00FF00u);
  EXPECT_EQ(zone(50), 0x0080FFu);
  EXPECT_EQ(zone(90), 0x0000FFu);
  // The needle body on its way to 90: halfway out along its angle.
  const double phi = (135 - 81) * std::acos(-1.0) / 180;
  EXPECT_EQ(ColorAt(shot, static_cast<int32_t>(std::lround(148 + std::cos(phi) * 90)),
                    static_cast<int32_t>(std::lround(191 - std::sin(phi) * 90))),
            clFuchsia);
  // A handler that draws its own needle suppresses the built-in one.
  m->OnBeforeDrawNeedle = [](TObject*, TCanvas&, bool& Drawn) { Drawn = true; };
  m->Invalidate();
  EXPECT_EQ(PixelsOf(Shot(), clFuchsia).size(), 0u);
}

TEST_F(MeterTest, AnchorPicturesWithAndWithoutPalette) {
  TempDir dir;
  // 8-bit: index 0 transparent, index 1 red. 24-bit: black transparent.
  TBitmap indexed;
  indexed.SetSize(4, 4);
  indexed.SetPixelFormat(pf8bit);
  indexed.SetPalette({clBlack, clRed});
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) indexed.SetPaletteIndex(x, y, x < 2 ? 1 : 0);
  const std::string file8 = dir.File("anchor8.bmp");
  indexed.SaveToFile(file8);
  TBitmap rgb;
  rgb.SetSize(5, 3);  // odd width: rows shorter than their padding
  rgb.SetPixelFormat(pf24bit);
  rgb.Canvas().Brush().SetColor(clBlack);
  rgb.Canvas().FillRect(Rect(0, 0, 5, 3));
  rgb.Canvas().Brush().SetColor(clBlue);
  rgb.Canvas().FillRect(Rect(0, 0, 5, 1));
  const std::string file24 = dir.File("anchor24.bmp");
  rgb.SaveToFile(file24);

  auto* m = Meter();
  m->SetScaleVisible(false);
  m->SetColorBakG(clYellow);
  m->NeedleLayout().SetPercentNeedleLength(0);
  m->NeedleLayout().SetHeadSize(0);
  m->SetAnchorImage(file8);
  EXPECT_EQ(m->AnchorImage(), file8);
  const TBitmap& shot = Shot();
  // Centred on (148, 191): columns 146, 147 red, 148, 149 the dial.
  EXPECT_EQ(ColorAt(shot, 146, 190), clRed);
  EXPECT_EQ(ColorAt(shot, 147, 192), clRed);
  EXPECT_EQ(ColorAt(shot, 149, 190), clYellow);
  m->SetAnchorImage(file24);
  const TBitmap& shot2 = Shot();
  EXPECT_EQ(ColorAt(shot2, 146, 190), clBlue);
  EXPECT_EQ(ColorAt(shot2, 150, 190), clBlue);
  EXPECT_EQ(ColorAt(shot2, 146, 191), clYellow);
  m->SetAnchorImage(dir.Write("broken.bmp", "BM not a picture"));
  EXPECT_EQ(m->AnchorImage(), "");
  m->SetAnchorImage(dir.File("missing.bmp"));
  EXPECT_EQ(m->AnchorImage(), "");
  Shot();
}

}  // namespace
}  // namespace vexa::testing
