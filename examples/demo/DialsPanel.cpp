// The demo's instrument panel (DialsPanel.h).

#include "DialsPanel.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "PicturesWindow.h"
#include "ReportPage.h"
#include "platform/Vexa_dateutils.h"
#include "platform/ui/Vexa_timers.h"

namespace vexa::demo {

namespace {

/// Calls Tick every Interval ms from the loop, until it is freed.
class TTicker : public TComponent {
public:
  TTicker(TComponent* AOwner, uint32_t Interval, std::function<void()> Tick)
      : TComponent(AOwner), FTick(std::move(Tick)) {
    FWnd = AllocateHWnd([this](TMessage& Message) {
      if (Message.Msg == WM_TIMER) FTick();
    });
    SetTimer(FWnd, 1, Interval);
  }
  ~TTicker() override { DeallocateHWnd(FWnd); }

private:
  std::function<void()> FTick;
  HWND FWnd = 0;
};

std::string ClockText() {
  uint16_t h = 0, m = 0, s = 0, ms = 0;
  DecodeTime(Now(), h, m, s, ms);
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned{h}, unsigned{m}, unsigned{s});
  return text;
}

}  // namespace

TDialsPanel BuildDialsPanel(TForm& Form) {
  TDialsPanel panel;
  Form.SetBounds(60, 40, 560, 420);
  Form.SetCaption("Vexa instrument panel");
  Form.SetColor(0x00E8E0D8);

  auto* meter = new TMeter(&Form);
  meter->SetParent(&Form);
  meter->SetBounds(10, 10, 297, 209);
  meter->SetMeterMaxValue(100);
  meter->SetMeterDecPlaces(0);
  meter->SetMeterNrTicks(5);
  meter->SetThresholdLow(15);
  meter->SetThresholdHigh(85);
  meter->SetScaleBkVisible(true);
  meter->SetScaleBkWidth(10);
  meter->SetCaption("pressure");
  meter->NeedleLayout().SetColorBody(clRed);
  meter->NeedleLayout().SetThickness(3);
  meter->NeedleLayout().SetShadowDx(-2);
  meter->NeedleLayout().SetShadowDy(-2);
  meter->NeedleLayoutSec().SetVisible(true);
  meter->NeedleLayoutSec().SetColorBody(clNavy);
  meter->NeedleLayoutSec().SetPercentNeedleLength(70);
  meter->SetValue(50);
  meter->SetValueSec(50);
  meter->OnMouseMoveInMeter = [meter](TObject*, bool Within, TShiftState, double Value) {
    if (Within) meter->SetValueSec(Value);
  };
  panel.Meter = meter;

  auto* clock = new TSevenSeg(&Form);
  clock->SetParent(&Form);
  clock->SetBounds(320, 10, 230, 70);
  clock->SetNumDigits(8);
  clock->SetInterDigDist(3);
  clock->SetColorText(clLime);
  clock->SetColorBackGnd(0x202020);
  clock->SetCaption(ClockText());
  panel.Clock = clock;

  auto* fill = new TGradFill(&Form);
  fill->SetParent(&Form);
  fill->SetBounds(320, 90, 230, 129);
  fill->SetFillType(gtMidBandHoriz);
  fill->SetNrColors(24);
  fill->SetColorFirst(0x402000);
  fill->SetColorLast(0xF0C080);
  fill->SetFrameStyle(fsLowered);
  panel.Fill = fill;

  auto* bar = new TProgBar(&Form);
  bar->SetParent(&Form);
  bar->SetBounds(10, 235, 540, 34);
  bar->SetShowColorGradient(true);
  bar->SetColorMapMode(cgmCover);
  bar->SetColorMin(clLime);
  bar->SetColorMax(clRed);
  bar->SetGridDist(27);
  bar->SetColorGrid(0x404040);
  bar->SetValue(0);
  bar->SetTextPosX(270);
  bar->SetTextPosY(17);
  bar->SetAutoIncStep(2);
  bar->SetStartInterval(300);
  bar->SetRepeatInterval(120);
  bar->OnAutoInc = [bar](TObject*) {
    if (bar->Value() > bar->Max()) bar->SetValue(bar->Min());
  };
  bar->SetAutoInc(true);
  panel.Bar = bar;

  auto* under = new TGradFill(&Form);
  under->SetParent(&Form);
  under->SetBounds(10, 280, 540, 40);
  under->SetFillType(gtVert);
  under->SetColorFirst(0x603000);
  under->SetColorLast(0x00C0FF);
  under->SetGridMode(gmVert);
  under->SetGridColor(0x404040);
  under->SetNrColors(20);

  auto* run = new TOnOffBut(&Form);
  run->SetParent(&Form);
  run->SetBounds(10, 330, 130, 40);
  run->SetButtonStyle(oobsSlideLR);
  run->SetRightText("bar runs");
  run->SetOnOff(true);
  run->OnClick = [bar, run](TObject*) { bar->SetAutoInc(run->OnOff()); };
  panel.Run = run;

  auto* threshold = new TNumIO2(&Form);
  threshold->SetParent(&Form);
  threshold->SetBounds(160, 335, 240, 30);
  threshold->SetLeftText("high limit");
  threshold->SetLeftSpace(70);
  threshold->SetRangeLow(50);
  threshold->SetRangeHigh(100);
  threshold->SetValue(meter->ThresholdHigh());
  threshold->OnChange = [meter, threshold](TObject*) { meter->SetThresholdHigh(threshold->Value()); };
  panel.Threshold = threshold;

  // Held down, the buttons step the limit again and again.
  const auto stepper = [&Form, threshold](int32_t Left, const char* Caption, double Step) {
    auto* button = new TRepSpeedButton(&Form);
    button->SetParent(&Form);
    button->SetBounds(Left, 338, 24, 24);
    button->SetCaption(Caption);
    const auto nudge = [threshold, Step](TObject*) {
      threshold->SetValue(threshold->Value() + Step);
      if (threshold->OnChange) threshold->OnChange(threshold);
    };
    button->OnClick = nudge;
    button->OnRepeatClick = nudge;
    return button;
  };
  panel.Down = stepper(410, "-", -1);
  panel.Up = stepper(438, "+", +1);

  auto* report = new TButton(&Form);
  report->SetParent(&Form);
  report->SetBounds(470, 286, 80, 28);  // over the band below the bar
  report->SetCaption("Report list\u2026");
  report->OnClick = [&Form](TObject*) {
    auto* window = dynamic_cast<TForm*>(Form.FindComponent("ReportWindow"));
    if (!window) {
      window = new TForm(&Form);
      window->SetName("ReportWindow");
      BuildReportPage(*window);
    }
    window->Show();
  };
  panel.ReportList = report;

  auto* ticker = new TRasterLab(&Form);
  ticker->SetParent(&Form);
  ticker->SetBounds(10, 378, 540, 34);
  ticker->SetDotSize(2);
  ticker->SetColorLabBakG(0x202020);
  ticker->SetColorDotOn(clYellow);
  ticker->SetColorDotOff(0x303030);
  ticker->SetCaption("Vexa: numerics, controls and maps for scientific applications  ");
  ticker->SetScrollLoop(true);
  ticker->SetScrollInterval(60);
  ticker->SetScrollMode(rdsmLeft);
  panel.Ticker = ticker;

  // The Pictures window: the demo's pictures (this panel among them) in a
  // folder tree and thumbnails.
  auto* pictures = new TButton(&Form);
  pictures->SetParent(&Form);
  pictures->SetBounds(470, 338, 80, 24);
  pictures->SetCaption("Pictures...");
  pictures->OnClick = [&Form](TObject*) {
    auto* window = dynamic_cast<TForm*>(Form.FindComponent("PicturesForm"));
    if (!window) {
      TBitmap panelPicture;
      Form.PaintTo(panelPicture);
      WriteDemoPictures(DemoPicturesFolder(), panelPicture);
      window = new TForm(&Form);
      window->SetName("PicturesForm");
      BuildPicturesWindow(*window, DemoPicturesFolder());
    }
    window->Show();
  };
  panel.Pictures = pictures;

  int32_t step = 0;
  panel.Driver = new TTicker(&Form, 50, [meter, clock, step]() mutable {
    ++step;
    meter->SetValue(50 + 48 * std::sin(step * 0.04));
    clock->SetCaption(ClockText());
  });
  return panel;
}

void FreezeDialsPanel(TDialsPanel& Panel) {
  delete Panel.Driver;
  Panel.Driver = nullptr;
  if (Panel.Bar) Panel.Bar->SetAutoInc(false);
  if (Panel.Ticker) Panel.Ticker->SetScrollMode(rdsmOff);
}

}  // namespace vexa::demo
