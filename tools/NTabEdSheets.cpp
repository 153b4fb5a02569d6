// The sheet of the numeric table editor: six editors on forms of their own,
// side by side: the cell texts and marks with a range selection and the
// attribute lines, the pick list of a nominal column dropped, the data popup
// with a submenu open and an item hidden, the header popup with its
// outline, the name editor and the comment editor.

#include "tools/NTabEdSheets.h"

#include <functional>
#include <memory>
#include <vector>

#include "controls/Vexa_ntabed.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_headless.h"
#include "platform/ui/Vexa_input.h"

namespace {

using namespace vexa;

constexpr int32_t kPanelW = 380;
constexpr int32_t kPanelH = 290;

/// An editor over a small table of measurements: precisions 0, 2 and
/// scientific, a nominal column, a blank and a "-nan-" cell, marks A, B and
/// both.
TNTabEd* SampleEditor(TForm& Form) {
  auto* ed = new TNTabEd(&Form);
  ed->SetParent(&Form);
  ed->SetBounds(0, 0, kPanelW, kPanelH);
  ed->Redimension(4, 6);
  TDataTable& t = *ed->Data();
  t.SetColName(1, "count");
  t.SetColName(2, "mass");
  t.SetColName(3, "rate");
  t.SetColName(4, "site");
  t.AddNominalID(4, "north");
  t.AddNominalID(4, "south");
  t.AddNominalID(4, "east");
  ed->SetPrecision(1, 0);
  ed->SetPrecision(2, 2);
  ed->SetPrecision(3, -1);
  for (int32_t r = 1; r <= 6; ++r) {
    t.SetRowName(r, "probe " + std::to_string(r));
    t.SetRowAttrib(r, r % 3);
    ed->SetElem(1, r, 10 * r + 3);
    ed->SetElem(2, r, 1.25 * r - 0.5);
    ed->SetElem(3, r, 3.5e-4 * r * r);
    ed->SetElem(4, r, r % 3);
  }
  ed->SetCellState(2, 3, csEmpty);
  ed->SetCellState(3, 4, csNoNumber);
  ed->SetElemMarkedA(1, 2, true);
  ed->SetElemMarkedB(2, 5, true);
  ed->SetElemMarkedA(3, 6, true);
  ed->SetElemMarkedB(3, 6, true);
  ed->SetColWidths(0, 64);
  for (int32_t c = 1; c <= 4; ++c) ed->AutoColWidth(c, true, 6);
  return ed;
}

/// Places a panel's picture on the sheet.
void Blit(TBitmap& Sheet, int32_t Index, TForm& Form) {
  TBitmap shot;
  Form.PaintTo(shot);
  Sheet.Canvas().Draw((Index % 2) * (kPanelW + 8) + 4, (Index / 2) * (kPanelH + 8) + 4, shot);
}

void NTabEdSheet(TBitmap& Picture) {
  Picture.SetSize(2 * (kPanelW + 8), 3 * (kPanelH + 8));
  Picture.Canvas().Brush().SetColor(clWhite);
  Picture.Canvas().FillRect(Rect(0, 0, Picture.Width(), Picture.Height()));
  const std::vector<std::function<void(TForm&, TNTabEd&, TInputSimulator&)>> panels = {
      // Range selection, attribute lines, marks.
      [](TForm&, TNTabEd& ed, TInputSimulator&) {
        ed.SetAttribColVisible(true);
        ed.SetColAttrib(2, 5);
        ed.SetSelection({2, 2, 3, 4});
      },
      // The pick list of the nominal column, dropped.
      [](TForm&, TNTabEd& ed, TInputSimulator& sim) {
        ed.SetSelection({4, 2, 4, 2});
        sim.PressKey(VK_F2);
        if (auto* list = dynamic_cast<TInplaceEditList*>(ed.InplaceEditor())) list->DropDown();
      },
      // The data popup with the marking submenu open and "Unmark type B" hidden.
      [](TForm& form, TNTabEd& ed, TInputSimulator& sim) {
        ed.SetPopupDMask(~(1 << 3));
        const TRect cell = ed.CellRect(3, 3);
        sim.MoveTo(ed, cell.Left + 8, cell.Top + 60);
        sim.Click(mbRight);
        const TRect item = ed.DataPopup().ItemScreenRect(ed.DataPopup().ItemByName("DIt1"));
        const TPoint at = form.ScreenToClient(Point(item.Left + 10, item.Top + 5));
        sim.MoveTo(form, at.X, at.Y);
      },
      // The header popup of a column with its outline.
      [](TForm&, TNTabEd& ed, TInputSimulator& sim) {
        const TRect head = ed.CellRect(3, 0);
        sim.MoveTo(ed, head.Left + 5, head.Top + 5);
        sim.Click(mbRight);
      },
      // The name editor over a heading.
      [](TForm& form, TNTabEd& ed, TInputSimulator& sim) {
        const TRect head = ed.CellRect(3, 0);
        sim.MoveTo(ed, head.Left + 5, head.Top + 5);
        sim.Click(mbRight);
        const TRect item = ed.HeaderPopup().ItemScreenRect(ed.HeaderPopup().ItemByName("HIt1"));
        const TPoint at = form.ScreenToClient(Point(item.Left + 10, item.Top + 5));
        sim.MoveTo(form, at.X, at.Y);
        sim.Click();
      },
      // The comment editor.
      [](TForm&, TNTabEd& ed, TInputSimulator& sim) {
        ed.SetComment("Field survey, spring");
        sim.MoveTo(ed, 10, 6);
        sim.Click(mbRight);
      },
  };
  for (size_t i = 0; i < panels.size(); ++i) {
    TForm form(nullptr);
    form.SetBounds(0, 0, kPanelW, kPanelH);
    form.SetColor(clWhite);
    TNTabEd* ed = SampleEditor(form);
    form.Show();
    ed->SetFocus();
    TInputSimulator sim;
    panels[i](form, *ed, sim);
    Blit(Picture, static_cast<int32_t>(i), form);
  }
}

}  // namespace

namespace vexa::tools {

std::span<const TSheet> NTabEdSheets() {
  static const TSheet sheets[] = {{"ntabed.png", NTabEdSheet}};
  return sheets;
}

}  // namespace vexa::tools
