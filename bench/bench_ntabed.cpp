// The numeric table editor (TNTabEd) against plain baselines in the same run:
// - Copy of 10^6 cells at full precision against std::to_chars writing the
//   same layout from a plain array;
// - Extract of that text against std::from_chars over its tokens;
// - Repaint of a 700 x 450 editor over 10^2 and 10^6 rows against a
//   TDrawGrid of the same geometry drawing the same texts (bench_grid's
//   grid), both formatting each shown cell;
// - AutoColWidth over 10^5 rows against TextWidth of the pre-formatted texts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "controls/Vexa_ntabed.h"
#include "controls/internal/Vexa_ntabed_text.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_grids.h"

namespace {

using namespace vexa;

constexpr int32_t kCopyCols = 10;
constexpr int32_t kCopyRows = 100000;

/// The value of a cell: varied mantissas and exponents.
double CellValue(int32_t c, int32_t r) {
  // Scales the row term by a factor from -3.1 to 2.9 that is never zero, and divides every third
  // row by 1e5 to vary the exponents; for c = 1, r = 1 it gives (7919 + 104729) / 997 × (1 − 3.1)
  // ≈ 112.99 × −2.1 ≈ −237.27.
  return (c * 7919.0 + r * 104729.0) / 997.0 * ((r % 7) - 3.1) * (r % 3 == 0 ? 1e-5 : 1.0);
}

/// An editor of Cols x Rows holding CellValue, not on a form.
std::unique_ptr<TNTabEd> FilledEditor(int32_t Cols, int32_t Rows) {
  auto ed = std::make_unique<TNTabEd>(nullptr);
  // The loops below write 1-based column and row indices up to Cols and Rows, so the table is
  // sized before it is filled.
  ed->Redimension(Cols, Rows);
  TMatrix& m = *ed->Data()->NumericData();
  for (int32_t c = 1; c <= Cols; ++c)
    for (int32_t r = 1; r <= Rows; ++r) m.SetElem(c, r, CellValue(c, r));
  return ed;
}

/// The copy layout written from a plain [column][row] array with to_chars.
std::string ToCharsLayout(const std::vector<std::vector<double>>& Cells) {
  std::string out;
  // Assumes Cells is non-empty and every column as long as Cells[0]; about 24 bytes per cell (sign
  // or space, 17 digits, point, exponent, separator) covers the 10^6 cells without regrowth.
  out.reserve(Cells.size() * Cells[0].size() * 24);
  // One leading space plus a 16-digit scientific double needs at most 24 characters, for example
  // "-1.2345678901234567e-308".
  char buffer[40];
  // Rows are outer and columns inner, so the text is row-major although the array is
  // [column][row].
  for (size_t r = 0; r < Cells[0].size(); ++r) {
    out += ' ';
    for (size_t c = 0; c < Cells.size(); ++c) {
      if (c > 0) out += '\t';
      buffer[0] = ' ';
      const auto res = std::to_chars(buffer + 1, buffer + sizeof buffer, Cells[c][r], std::chars_format::scientific, 16);
      // A non-negative value keeps the space in buffer[0] where a minus sign would be, so 5
      // becomes " 5.0000000000000000E+00" and −5 becomes "-5.0000000000000000E+00", both of the
      // same width.
      char* first = buffer[1] == '-' ? buffer + 1 : buffer;
      // Scientific output always holds one 'e' near its end, so scanning back from the end finds
      // it after a few characters.
      for (char* p = res.ptr - 1; p > first; --p)
        if (*p == 'e') {
          *p = 'E';
          break;
        }
      out.append(first, res.ptr);
    }
    out += "\r\n";
  }
  return out;
}

// Holds the same values as FilledEditor, 0-based, so cell [c][r] is CellValue(c + 1, r + 1).
std::vector<std::vector<double>> PlainCells() {
  std::vector<std::vector<double>> cells(kCopyCols, std::vector<double>(kCopyRows));
  for (int32_t c = 0; c < kCopyCols; ++c)
    for (int32_t r = 0; r < kCopyRows; ++r) cells[c][r] = CellValue(c + 1, r + 1);
  return cells;
}

void BM_NTabEdCopy(benchmark::State& State) {
  auto ed = FilledEditor(kCopyCols, kCopyRows);
  // The selection is set once outside the loop, so each iteration times only CopyToClipboard.
  ed->SetSelection({1, 1, kCopyCols, kCopyRows});
  for (auto _ : State) {
    ed->CopyToClipboard();
    benchmark::DoNotOptimize(Clipboard().LocalText());
  }
  State.SetItemsProcessed(State.iterations() * kCopyCols * kCopyRows);
}

void BM_ToCharsCopy(benchmark::State& State) {
  const auto cells = PlainCells();
  for (auto _ : State) {
    std::string text = ToCharsLayout(cells);
    benchmark::DoNotOptimize(text.data());
  }
  State.SetItemsProcessed(State.iterations() * kCopyCols * kCopyRows);
}

void BM_NTabEdExtract(benchmark::State& State) {
  // The clipboard gets the to_chars layout once, so the editor parses the same text that
  // BM_FromCharsExtract parses.
  Clipboard().SetAsText(ToCharsLayout(PlainCells()));
  auto ed = FilledEditor(kCopyCols, kCopyRows);
  for (auto _ : State) {
    // The selection is reset before every extract, so each iteration starts from the same state.
    ed->SetSelection({1, 1, 1, 1});
    benchmark::DoNotOptimize(ed->ExtractFromClipboard());
  }
  State.SetItemsProcessed(State.iterations() * kCopyCols * kCopyRows);
}

void BM_FromCharsExtract(benchmark::State& State) {
  const std::string text = ToCharsLayout(PlainCells());
  std::vector<std::vector<double>> cells(kCopyCols, std::vector<double>(kCopyRows));
  for (auto _ : State) {
    size_t col = 0, row = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    // '\n' moves to the next row, spaces, tabs and '\r' are skipped, and anything else is read as
    // a number; the row " 1.2E+02\t-3.4E-05\r\n" fills columns 0 and 1 of one row.
    while (p < end) {
      if (*p == '\n') {
        ++row;
        col = 0;
        ++p;
      } else if (*p == ' ' || *p == '\t' || *p == '\r') {
        ++p;
      } else {
        double x = 0;
        const auto res = std::from_chars(p, end, x);
        // Tokens past the table's columns or rows are parsed but not stored.
        if (col < cells.size() && row < cells[col].size()) cells[col][row] = x;
        ++col;
        p = res.ptr;
      }
    }
    benchmark::DoNotOptimize(cells.data());
  }
  State.SetItemsProcessed(State.iterations() * kCopyCols * kCopyRows);
}

// ---------------------------------------------------------------- painting

constexpr int32_t kPaintCols = 8;

struct TPaintForm {
  TForm Form{nullptr};
  // The form has the same 700 × 450 size as the control placed on it.
  TPaintForm() { Form.SetBounds(0, 0, 700, 450); }
};

void BM_NTabEdRepaint(benchmark::State& State) {
  TPaintForm setup;
  auto* ed = new TNTabEd(&setup.Form);
  ed->Redimension(kPaintCols, static_cast<int32_t>(State.range(0)));
  TMatrix& m = *ed->Data()->NumericData();
  for (int32_t c = 1; c <= kPaintCols; ++c)
    for (int32_t r = 1; r <= std::min<int32_t>(40, ed->NrOfRows()); ++r) m.SetElem(c, r, CellValue(c, r));
  ed->SetParent(&setup.Form);
  ed->SetBounds(0, 0, 700, 450);
  setup.Form.Show();
  for (auto _ : State) ed->Repaint();
}

void BM_DrawGridRepaint(benchmark::State& State) {
  TPaintForm setup;
  auto* grid = new TDrawGrid(&setup.Form);
  // The editor's geometry: names 80, attributes 32, data columns 64, rows 24.
  grid->SetColCount(kPaintCols + 2);
  // The extra row is the header and the two extra columns are the fixed name and attribute
  // columns.
  grid->SetRowCount(static_cast<int32_t>(State.range(0)) + 1);
  grid->SetFixedCols(2);
  grid->SetDefaultRowHeight(24);
  grid->SetColWidths(0, 80);
  grid->SetColWidths(1, 32);
  // Index 0 of each column is unused, so a grid row indexes the array directly; rows past 40 draw
  // 0.0.
  std::vector<std::vector<double>> cells(kPaintCols, std::vector<double>(41, 0.0));
  for (int32_t c = 0; c < kPaintCols; ++c)
    for (int32_t r = 1; r <= 40; ++r) cells[c][r] = CellValue(c + 1, r);
  grid->OnDrawCell = [grid, &cells](TObject*, int32_t ACol, int32_t ARow, TRect R, TGridDrawState) {
    std::string text;
    // The header row shows "C-1" over the first data column (ACol 2), the name column shows
    // "R-<row>" and the attribute column "0".
    if (ARow == 0) text = "C-" + std::to_string(ACol - 1);
    else if (ACol == 0) text = "R-" + std::to_string(ARow);
    else if (ACol == 1) text = "0";
    else text = ntabed_detail::NumberText(ARow <= 40 ? cells[ACol - 2][ARow] : 0.0, 3, 1);
    // Fixed columns and the header row get clBtnFace, data cells clWindow.
    grid->Canvas().Brush().SetColor(ACol < 2 || ARow == 0 ? clBtnFace : clWindow);
    grid->Canvas().TextRect(R, R.Left + 2, R.Top + 1, text);
  };
  grid->SetParent(&setup.Form);
  grid->SetBounds(0, 0, 700, 450);
  setup.Form.Show();
  for (auto _ : State) grid->Repaint();
}

// ---------------------------------------------------------------- column width

constexpr int32_t kWidthRows = 100000;

void BM_NTabEdAutoColWidth(benchmark::State& State) {
  auto ed = FilledEditor(1, kWidthRows);
  for (auto _ : State) benchmark::DoNotOptimize(ed->AutoColWidth(1, true, 0));
  State.SetItemsProcessed(State.iterations() * kWidthRows);
}

void BM_TextWidthOfTexts(benchmark::State& State) {
  auto ed = FilledEditor(1, kWidthRows);
  std::vector<std::string> texts;
  // The texts are formatted before timing, so the baseline measures only TextWidth.
  for (int32_t r = 1; r <= kWidthRows; ++r) texts.push_back(ed->CellText(1, r));
  TBitmap scratch;
  scratch.SetSize(1, 1);
  TCanvas& canvas = scratch.Canvas();
  // The scratch canvas takes the editor's font, so widths are measured with the same font.
  canvas.Font().Assign(ed->Font());
  for (auto _ : State) {
    // The column name starts the maximum, so it is measured along with the cells.
    int32_t widest = canvas.TextWidth(ed->ColName(1));
    for (const std::string& t : texts) widest = std::max(widest, canvas.TextWidth(t));
    benchmark::DoNotOptimize(widest);
  }
  State.SetItemsProcessed(State.iterations() * kWidthRows);
}

// MeasureProcessCPUTime counts the CPU time of every thread in the process.
BENCHMARK(BM_NTabEdCopy)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ToCharsCopy)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_NTabEdExtract)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FromCharsExtract)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_NTabEdRepaint)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DrawGridRepaint)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_NTabEdAutoColWidth)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TextWidthOfTexts)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
