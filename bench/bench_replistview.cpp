// The report list view next to the plain references of its jobs:
//  - repainting 800 x 600 with 1e6 rows next to 100 rows (the view visits
//    only the rows it shows) and next to a TDrawGrid drawing the same texts
//    in OnDrawCell;
//  - AutoColWidth over 2e5 rows next to a TextWidth loop over the texts;
//  - RemoveSelectedRows of 1e5 of 2e5 rows next to std::remove_if on a
//    vector of rows;
//  - a header-click sort next to TRLData::Sort of the same rows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/Vexa_replist.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_grids.h"
#include "platform/ui/Vexa_headless.h"

namespace {

using namespace vexa;

// Column count used by the paint, remove and sort benchmarks; the width benchmarks use a single
// column.
constexpr int32_t kColumns = 6;

// The text depends on column and row; for example, CellText(2, 1) is "c2 r7919". The number after
// r stays below 100003, so a text has at most ten characters.
std::string CellText(int32_t Col, int32_t Row) { return "c" + std::to_string(Col) + " r" + std::to_string(Row * 7919 % 100003); }

/// A shown 800 x 600 form.
struct TSetup {
  TForm Form{nullptr};
  // Form and control share the 800 × 600 size, so one repaint covers the whole visible control.
  TSetup() { Form.SetBounds(0, 0, 800, 600); }
  template <class T>
  T* Show(T* Control) {
    // Parenting to the form places the control on it before it is sized and before the form is
    // shown.
    Control->SetParent(&Form);
    Control->SetBounds(0, 0, 800, 600);
    Form.Show();
    return Control;
  }
};

TReportListView* MakeView(TSetup& Setup, int32_t Rows) {
  // Created with the form as owner and sized to fill it.
  auto* view = Setup.Show(new TReportListView(&Setup.Form));
  view->SetNrOfColumns(kColumns);
  view->SetNrOfRows(Rows);
  // Only the rows on screen need texts for painting; widths and sorts fill all.
  for (int32_t r = 1; r <= std::min(Rows, 60); ++r)
    for (int32_t c = 1; c <= kColumns; ++c) view->SetElem(c, r, CellText(c, r));
  return view;
}

void BM_ViewPaint(benchmark::State& State) {
  TSetup setup;
  TReportListView* view = MakeView(setup, static_cast<int32_t>(State.range(0)));
  for (auto _ : State) view->Repaint();
}

void BM_DrawGridPaint(benchmark::State& State) {
  TSetup setup;
  auto* grid = setup.Show(new TDrawGrid(&setup.Form));
  grid->SetColCount(kColumns);
  // One extra row, because row 0 is drawn as the header.
  grid->SetRowCount(static_cast<int32_t>(State.range(0)) + 1);
  // Without a fixed column, grid column 0 holds data column 1, hence ACol + 1 below.
  grid->SetFixedCols(0);
  grid->OnDrawCell = [grid](TObject*, int32_t ACol, int32_t ARow, TRect R, TGridDrawState) {
    TCanvas& canvas = grid->Canvas();
    canvas.Brush().SetColor(ARow == 0 ? clBtnFace : clWhite);
    canvas.FillRect(R);
    // The text starts 4 px right of and 2 px below the cell's corner. Header row 0 shows "C-"
    // followed by the 1-based column number.
    canvas.TextRect(R, R.Left + 4, R.Top + 2, ARow == 0 ? "C-" + std::to_string(ACol + 1) : CellText(ACol + 1, ARow));
  };
  for (auto _ : State) grid->Repaint();
}

constexpr int32_t kWidthRows = 200000;

void BM_ViewAutoColWidth(benchmark::State& State) {
  TSetup setup;
  auto* view = setup.Show(new TReportListView(&setup.Form));
  view->SetNrOfColumns(1);
  view->SetNrOfRows(kWidthRows);
  // Unlike MakeView, all 200,000 rows get a text, so the width is computed over every one of them.
  for (int32_t r = 1; r <= kWidthRows; ++r) view->SetElem(1, r, CellText(1, r));
  for (auto _ : State) view->AutoColWidth(1, true, 0);
}

void BM_TextWidthLoop(benchmark::State& State) {
  TSetup setup;
  auto* view = setup.Show(new TReportListView(&setup.Form));
  std::vector<std::string> texts;
  for (int32_t r = 1; r <= kWidthRows; ++r) texts.push_back(CellText(1, r));
  // The texts are measured with the view's own canvas, so the font is the view's font.
  TCanvas& canvas = view->Canvas();
  for (auto _ : State) {
    int32_t widest = 0;
    for (const std::string& text : texts) widest = std::max(widest, canvas.TextWidth(text));
    benchmark::DoNotOptimize(widest);
  }
}

constexpr int32_t kRemoveRows = 200000;

void BM_ViewRemoveSelectedRows(benchmark::State& State) {
  TSetup setup;
  auto* view = setup.Show(new TReportListView(&setup.Form));
  TRLData source(nullptr);
  source.SetNrOfColumns(kColumns);
  source.SetNrOfRows(kRemoveRows);
  for (int32_t r = 1; r <= kRemoveRows; ++r) {
    for (int32_t c = 1; c <= kColumns; ++c) source.SetElem(c, r, CellText(c, r));
    // Even rows are selected, which is 100,000 of the 200,000 rows.
    if (r % 2 == 0) source.SetRowAttrib(r, kRLRowSelected);
  }
  for (auto _ : State) {
    State.PauseTiming();
    // Restoring all rows is untimed, so each RemoveSelectedRows call sees the same 100,000
    // selections.
    view->Data()->Assign(source);
    State.ResumeTiming();
    view->RemoveSelectedRows();
  }
}

void BM_RemoveIf(benchmark::State& State) {
  struct TRow {
    std::vector<std::string> Cells;
    bool Selected;
  };
  std::vector<TRow> source;
  for (int32_t r = 1; r <= kRemoveRows; ++r) {
    // Uses the same pattern as the view benchmark: even rows are selected.
    TRow row{{}, r % 2 == 0};
    for (int32_t c = 1; c <= kColumns; ++c) row.Cells.push_back(CellText(c, r));
    source.push_back(std::move(row));
  }
  for (auto _ : State) {
    State.PauseTiming();
    std::vector<TRow> rows = source;
    State.ResumeTiming();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const TRow& Row) { return Row.Selected; }), rows.end());
    benchmark::DoNotOptimize(rows.data());
  }
}

constexpr int32_t kSortRows = 100000;

// Fills all 100,000 rows in all six columns, so the sort sees full data.
void FillSortRows(TRLData& Data) {
  Data.SetNrOfColumns(kColumns);
  Data.SetNrOfRows(kSortRows);
  for (int32_t r = 1; r <= kSortRows; ++r)
    for (int32_t c = 1; c <= kColumns; ++c) Data.SetElem(c, r, CellText(c, r));
}

void BM_ViewHeaderClickSort(benchmark::State& State) {
  TSetup setup;
  auto* view = setup.Show(new TReportListView(&setup.Form));
  FillSortRows(*view->Data());
  TInputSimulator sim;
  // Row 0 of column 1 is that column's header cell; the click lands at its horizontal centre, 5 px
  // below its top.
  const TRect head = view->CellRect(1, 0);
  int64_t tick = 0;
  for (auto _ : State) {
    State.PauseTiming();
    // The reset is untimed, so each click sorts from the original order.
    view->UnSort();
    TestClock().Advance(1000);  // no click counts as the second of a double click
    ++tick;
    State.ResumeTiming();
    sim.MoveTo(*view, (head.Left + head.Right) / 2, head.Top + 5);
    sim.Click();
  }
  benchmark::DoNotOptimize(tick);
}

void BM_DataSort(benchmark::State& State) {
  TRLData data(nullptr);
  FillSortRows(data);
  bool ascending = true;
  for (auto _ : State) {
    State.PauseTiming();
    data.UnSort();
    State.ResumeTiming();
    // The flag flips before the sort, so the first round sorts with false and the direction
    // alternates from then on.
    ascending = !ascending;
    data.Sort(2, -1, ascending);
  }
}

// Paint runs with 100 and with 1,000,000 rows; comparing the two shows whether the paint cost
// grows with the row count. The grid reference runs only at 100 rows.
BENCHMARK(BM_ViewPaint)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawGridPaint)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewAutoColWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextWidthLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRemoveSelectedRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveIf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewHeaderClickSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSort)->Unit(benchmark::kMillisecond);

}  // namespace
