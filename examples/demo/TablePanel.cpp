// The demo's "Data table" window (TablePanel.h).

#include "TablePanel.h"

#include <cstdint>
#include <string>

namespace vexa::demo {

namespace {

constexpr int32_t kRows = 1000;
constexpr TColor kProtectedText = 0x808080;
constexpr TColor kProtectedBack = 0xE8E8E8;

/// A fixed pseudo-random sequence, so that the window looks the same on
/// every run (and in the test).
class TSampleSource {
public:
  /// Uniform in [0, 1).
  double Next() {
    FState = FState * 6364136223846793005ull + 1442695040888963407ull;
    // Shifting out 11 bits keeps the top 53 bits of the state, which a double holds exactly;
    // dividing by the constant gives a value in [0, 1).
    return static_cast<double>(FState >> 11) / 9007199254740992.0;
  }

private:
  // The fixed seed makes the table the same on every run.
  uint64_t FState = 20240613;
};

void FillSamples(TNTabEd& Editor) {
  TDataTable& t = *Editor.Data();
  // The table is sized to 4 columns and kRows rows before any names or values are set on it.
  Editor.Redimension(4, kRows);
  t.SetComment("Water samples of a field survey");
  t.SetColName(1, "site");
  t.SetColName(2, "temperature");
  t.SetColName(3, "depth");
  t.SetColName(4, "conductivity");
  for (const char* site : {"north", "south", "east", "west"}) t.AddNominalID(1, site);
  Editor.SetPrecision(1, 0);
  Editor.SetPrecision(2, 1);
  Editor.SetPrecision(3, 2);
  Editor.SetPrecision(4, -1);
  TSampleSource random;
  TMatrix& values = *t.NumericData();
  for (int32_t r = 1; r <= kRows; ++r) {
    t.SetRowName(r, "sample " + std::to_string(r));
    // r % 4 cycles through 1, 2, 3, 0, one value for each of the four site names.
    values.SetElem(1, r, static_cast<double>(r % 4));
    // Temperature lies in [8, 20), depth in [0.5, 40.5) and conductivity in [1e-4, 1e-3).
    values.SetElem(2, r, 8 + 12 * random.Next());
    values.SetElem(3, r, 0.5 + 40 * random.Next());
    values.SetElem(4, r, 1e-4 * (1 + 9 * random.Next()));
    // Rows 40, 80, ..., 1000 are protected, 25 rows in all.
    if (r % 40 == 0) t.SetCellState(2, r, csProtected);
  }
}

void ShowMeanOfMarkedCells(TTablePanel& Panel) {
  double mean = 0, variance = 0;
  const int32_t n =
      Panel.Editor->Data()->MeanVarOfMarkedCells(0, 0, 0, 0, csMark1, mean, variance);
  // With no marked cells, n is 0 and the label shows as empty. The mean is still passed on.
  Panel.MeanA->SetEmpty(n == 0);
  Panel.MeanA->SetValue(mean);
}

}  // namespace

TTablePanel BuildTablePanel(TForm& Form) {
  TTablePanel panel;
  Form.SetBounds(640, 40, 640, 460);
  Form.SetCaption("Data table");
  Form.SetColor(0x00E8E0D8);

  panel.Editor = new TNTabEd(&Form);
  panel.Editor->SetParent(&Form);
  panel.Editor->SetBounds(8, 8, 624, 400);
  panel.Editor->SetName("Table");
  FillSamples(*panel.Editor);
  // Column 0 holds the row names ("sample 1000" is the longest).
  panel.Editor->SetColWidths(0, 90);
  for (int32_t c = 1; c <= 4; ++c) panel.Editor->AutoColWidth(c, true, 12);
  TNTabEd* editor = panel.Editor;
  panel.Editor->OnBeforeRenderCell = [editor](TObject*, int32_t c, int32_t r, std::string&, TColor& Text,
                                              TColor& Back, TFontStyles&) {
    // Only protected cells have their colours changed; all other cells keep the colours they came
    // with.
    if (editor->CellState(c, r) & csProtected) {
      Text = kProtectedText;
      Back = kProtectedBack;
    }
  };

  panel.MeanA = new TNumLab(&Form);
  panel.MeanA->SetParent(&Form);
  panel.MeanA->SetBounds(8, 420, 300, 28);
  panel.MeanA->SetLeftText("mean of A");
  panel.MeanA->SetLeftSpace(90);
  panel.MeanA->SetLabelWidth(120);
  panel.MeanA->SetPrecision(3);
  // The label follows every change of values and marks.
  const auto follow = [panel](TObject*) mutable { ShowMeanOfMarkedCells(panel); };
  panel.Editor->OnChange = follow;
  panel.Editor->OnCellStateChanged = follow;
  panel.Editor->OnPaste = follow;
  // Called once so that the label is right before any change event fires.
  ShowMeanOfMarkedCells(panel);
  panel.Editor->SetFocus();
  return panel;
}

}  // namespace vexa::demo
