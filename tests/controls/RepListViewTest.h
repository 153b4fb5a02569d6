#pragma once
// Shared pieces of the report list view tests: a view on a shown form at the
// screen's origin, clicks of a user, and a small table filler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Vexa_replist.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "support/ControlTest.h"
#include "support/Pictures.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {

class RepListViewTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    PinTestFont();
    Screen().SetCursor(crDefault);
    Screen().ClearCursorLog();
  }
  void TearDown() override {
    SetFontFileOverride("");
    FormTest::TearDown();
  }
  /// A view named View1 filling a shown form of W x H.
  TReportListView* Make(int32_t W = 400, int32_t H = 240) {
    Form.SetBounds(0, 0, W, H);
    Form.SetColor(clWhite);
    View = Place(&Form, new TReportListView(&Form), 0, 0, W, H);
    View->SetName("View1");
    Form.Show();
    View->SetFocus();
    return View;
  }
  /// Fills an n x m table with Rows[r - 1][c - 1].
  void Fill(const std::vector<std::vector<std::string>>& Rows) {
    View->SetNrOfColumns(static_cast<int32_t>(Rows.at(0).size()));
    View->SetNrOfRows(static_cast<int32_t>(Rows.size()));
    for (size_t r = 0; r < Rows.size(); ++r)
      for (size_t c = 0; c < Rows[r].size(); ++c)
        View->SetElem(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), Rows[r][c]);
  }
  /// The client rectangle of data cell (c, r) (c a display position + 1).
  TRect DataCell(int32_t g, int32_t r) const {
    return View->CellRect(g - 1, r + View->HeaderRows() - 1);
  }
  /// A click of its own (time passes first, so that no click counts as
  /// the second of a double click).
  void ClickAt(int32_t X, int32_t Y, TShiftState Modifiers = 0) {
    TestClock().Advance(1000);
    Sim.SetModifiers(Modifiers);
    Sim.MoveTo(*View, X, Y);
    Sim.Click();
    Sim.SetModifiers(0);
  }
  void ClickCell(int32_t g, int32_t r, TShiftState Modifiers = 0, int32_t Dx = 30) {
    const TRect cell = DataCell(g, r);
    ClickAt(cell.Left + Dx, cell.Top + 5, Modifiers);
  }
  /// Clicks the middle of a column header (display position g).
  void ClickHeader(int32_t g) {
    const TRect cell = View->CellRect(g - 1, View->HeaderRows() - 1);
    ClickAt((cell.Left + cell.Right) / 2, cell.Top + 5);
  }
  std::vector<std::string> Column(int32_t c) {
    std::vector<std::string> texts;
    for (int32_t r = 1; r <= View->NrOfRows(); ++r) texts.push_back(View->Elem(c, r));
    return texts;
  }

  TReportListView* View = nullptr;
  TInputSimulator Sim;
};

}  // namespace vexa::testing
