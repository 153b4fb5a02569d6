// The selectors: a calendar repaint with 10,000 holidays next to the same
// calendar with none and next to an 8 x 8 draw grid whose OnDrawCell fills
// and writes the same texts; the colour selector's dropped list of 47
// entries next to a plain combo box with the 47 names; and a mark selector
// repaint next to DrawMarkOnCanvas of the 52 marks on a bitmap.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "controls/Vexa_Colsel.h"
#include "controls/Vexa_MiniCal.h"
#include "controls/Vexa_marksel.h"
#include "fundora/Vexa_vexacolors.h"
#include "fundora/Vexa_vexadraw.h"
#include "platform/graphics/Vexa_fonts.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_grids.h"

namespace {

using namespace vexa;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// A shown form of W x H holding one control at (0, 0).
struct TFormWith {
  TForm Form{nullptr};
  TFormWith(int32_t W, int32_t H) {
    SetFontFileOverride(kFont);
    Form.SetBounds(0, 0, W, H);
  }
  template <typename T>
  T* Add(int32_t W, int32_t H) {
    auto* control = new T(&Form);
    control->SetParent(&Form);
    control->SetBounds(0, 0, W, H);
    return control;
  }
};

/// A calendar on 20 May 2024 with Count more holidays spread over the year.
TMiniCal* Calendar(TFormWith& F, int64_t Count) {
  auto* cal = F.Add<TMiniCal>(300, 180);
  cal->SetDate(EncodeDate(2024, 5, 20));
  for (int64_t i = 0; i < Count; ++i)
    cal->AddHoliday(static_cast<int32_t>(i % 28 + 1), static_cast<int32_t>(i / 28 % 12 + 1),
                    i % 3 == 0 ? RepeatingHolidayYear : static_cast<int32_t>(1990 + i % 50), "Holiday " + std::to_string(i));
  F.Form.Show();
  F.Form.SetActiveControl(nullptr);
  return cal;
}

void BM_MiniCalRepaint(benchmark::State& State) {
  TFormWith f(300, 180);
  TMiniCal* cal = Calendar(f, State.range(0));
  for (auto _ : State) cal->Repaint();
  State.SetLabel(std::to_string(cal->NumHolidays()) + " holidays");
}
BENCHMARK(BM_MiniCalRepaint)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// The reference: a plain draw grid of the calendar's geometry whose
/// OnDrawCell fills each cell and writes the text the calendar shows there.
void BM_DrawGridSameTexts(benchmark::State& State) {
  TFormWith f(300, 180);
  TFormWith source(300, 180);
  TMiniCal* cal = Calendar(source, 0);
  std::array<std::array<std::string, 8>, 8> texts;
  std::array<std::array<TColor, 8>, 8> colours;
  for (int32_t c = 0; c < 8; ++c)
    for (int32_t r = 0; r < 8; ++r) {
      texts[c][r] = cal->CellText(c, r);
      colours[c][r] = r == 0 || (c == 0 && r == 1) ? clBtnFace : r == 1 || c == 0 ? clSilver : 0xF8F8F8;
    }
  auto* grid = f.Add<TDrawGrid>(300, 180);
  grid->SetColCount(8);
  grid->SetRowCount(8);
  grid->SetFixedRows(2);
  for (int32_t i = 0; i < 8; ++i) {
    grid->SetColWidths(i, cal->ColWidths(i));
    grid->SetRowHeights(i, cal->RowHeights(i));
  }
  grid->OnDrawCell = [&](TObject*, int32_t ACol, int32_t ARow, TRect R, TGridDrawState) {
    TCanvas& canvas = grid->Canvas();
    canvas.Brush().SetColor(colours[ACol][ARow]);
    canvas.FillRect(R);
    canvas.Brush().SetStyle(bsClear);
    const std::string& text = texts[ACol][ARow];
    canvas.TextOut(R.Left + (R.Width() - canvas.TextWidth(text)) / 2, R.Top + (R.Height() - canvas.TextHeight(text)) / 2,
                   text);
    canvas.Brush().SetStyle(bsSolid);
  };
  f.Form.Show();
  f.Form.SetActiveControl(nullptr);
  for (auto _ : State) grid->Repaint();
}
BENCHMARK(BM_DrawGridSameTexts)->Unit(benchmark::kMicrosecond);

/// A combo box with its list of 47 rows dropped; the loop draws the overlay.
template <typename Combo>
void DroppedList(benchmark::State& State, Combo* Box, TForm& Form) {
  Box->SetDropDownCount(47);
  Form.Show();
  Form.SetActiveControl(nullptr);
  Box->SetDroppedDown(true);
  TBitmap picture;
  Form.PaintTo(picture);
  for (auto _ : State) PaintOverlays(Form, picture);
  State.SetLabel(std::to_string(Box->Items().Count()) + " rows");
}

void BM_ColSelDroppedList(benchmark::State& State) {
  TFormWith f(200, 800);
  auto* sel = f.Add<TColSel>(180, 21);
  sel->LoadStandardPalette();
  sel->SetAllColorEditFlags();
  DroppedList(State, sel, f.Form);
}
BENCHMARK(BM_ColSelDroppedList)->Unit(benchmark::kMicrosecond);

void BM_ComboBoxDroppedList(benchmark::State& State) {
  TFormWith f(200, 800);
  auto* box = f.Add<TComboBox>(180, 21);
  box->SetStyle(csDropDownList);
  for (const TColor c : PredefinedColors) box->Items().Add(ColorToString(c));
  box->SetItemIndex(0);
  DroppedList(State, box, f.Form);
}
BENCHMARK(BM_ComboBoxDroppedList)->Unit(benchmark::kMicrosecond);

/// Seven rows: all 52 marks are shown.
void BM_MarkSelRepaint(benchmark::State& State) {
  TFormWith f(236, 207);
  auto* sel = f.Add<TMarkSel>(236, 207);
  sel->SetNrOfRows(7);
  f.Form.Show();
  for (auto _ : State) sel->Repaint();
}
BENCHMARK(BM_MarkSelRepaint)->Unit(benchmark::kMicrosecond);

void BM_DrawMarkOnCanvas52(benchmark::State& State) {
  TBitmap bitmap;
  bitmap.SetSize(236, 207);
  TCanvas& canvas = bitmap.Canvas();
  for (auto _ : State) {
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(Rect(0, 0, 236, 207));
    for (int32_t mark = 0; mark < 52; ++mark)
      DrawMarkOnCanvas(canvas, mark, 16 + 29 * (mark % 8), 16 + 29 * (mark / 8), clBlack);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
}
BENCHMARK(BM_DrawMarkOnCanvas52)->Unit(benchmark::kMicrosecond);

}  // namespace
