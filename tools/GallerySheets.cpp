// The gallery's sheets: forms of the standard controls in telling states,
// drawn under the headless backend as PaintTo shows them. Used by the gallery
// tool and by the reference-picture tests.

#include <functional>
#include <string>

#include "platform/ui/Vexa_buttons.h"
#include "platform/ui/Vexa_datetimepicker.h"
#include "platform/ui/Vexa_extctrls.h"
#include "platform/ui/Vexa_grids.h"
#include "platform/ui/Vexa_headless.h"
#include "platform/ui/Vexa_menus.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "platform/ui/Vexa_treeview.h"
#include "platform/graphics/Vexa_imagefiles.h"
#include "tools/GallerySheets.h"

namespace {

using namespace vexa;

// Unlike the creating version, this takes a control the caller has already constructed, so the
// caller picks its owner. It returns the same pointer, so calls can chain, as the unchecked check
// box below does.
template <typename T>
T* Place(TWinControl& Parent, T* Control, int32_t X, int32_t Y, int32_t W, int32_t H) {
  Control->SetParent(&Parent);
  Control->SetBounds(X, Y, W, H);
  return Control;
}

/// A small picture for a speed button: a filled disc on a white ground
/// (white, the bottom-left colour, is transparent).
void DrawDiscGlyph(TBitmap& glyph, TColor Color) {
  // The white fill comes first so the corners, the bottom-left pixel among them, stay white. The
  // disc spans 2 to 14, leaving a 2-pixel margin; it is filled with the brush colour and outlined
  // with the black pen.
  glyph.SetSize(16, 16);
  glyph.Canvas().Brush().SetColor(clWhite);
  glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
  glyph.Canvas().Brush().SetColor(Color);
  glyph.Canvas().Pen().SetColor(clBlack);
  glyph.Canvas().Ellipse(2, 2, 14, 14);
}

// All controls are placed before form.Show(). The focus, the selection in the edit and the dropped
// list are set after it, so PaintTo captures that state.
void ControlsSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 520, 330);
  form.SetCaption("Standard controls");
  auto* panel = Place(form, new TPanel(&form), 0, 0, 520, 40);
  panel->SetCaption("TPanel with a raised bevel");
  auto* label = Place(form, new TLabel(&form), 10, 55, 0, 0);
  label->SetCaption("TLabel: name");
  auto* edit = Place(form, new TEdit(&form), 110, 50, 180, 24);
  edit->SetText("H\xC3\xA9llo, w\xC3\xB6rld");
  auto* memo = Place(form, new TMemo(&form), 10, 85, 280, 70);
  memo->Lines().Add("A memo keeps lines,");
  memo->Lines().Add("one below the other.");
  memo->Lines().Add("\xC3\x9C" "nicode too: \xE2\x82\xAC \xCE\xB1\xCE\xB2");
  auto* ok = Place(form, new TButton(&form), 310, 280, 90, 28);
  ok->SetCaption("OK");
  ok->SetDefault(true);
  auto* cancel = Place(form, new TButton(&form), 410, 280, 90, 28);
  cancel->SetCaption("Cancel");
  const TColor colors[] = {clRed, clLime, clBlue};
  // The three buttons sit at x 10, 40 and 70, each 28 wide, and each shows a disc in its own
  // colour. All three share group index 1, and only the middle one, where i == 1, is set down.
  for (int32_t i = 0; i < 3; ++i) {
    auto* button = Place(form, new TSpeedButton(&form), 10 + i * 30, 170, 28, 28);
    DrawDiscGlyph(button->Glyph(), colors[i]);
    button->SetGroupIndex(1);
    if (i == 1) button->SetDown(true);
  }
  auto* flat = Place(form, new TSpeedButton(&form), 110, 170, 70, 28);
  flat->SetFlat(true);
  flat->SetCaption("Flat");
  auto* ticked = Place(form, new TCheckBox(&form), 200, 175, 100, 20);
  ticked->SetCaption("Grid lines");
  ticked->SetChecked(true);
  // The returned pointer is used directly, and with no SetChecked call this box is left at its
  // default state.
  Place(form, new TCheckBox(&form), 200, 217, 100, 20)->SetCaption("Labels");
  auto* picker = Place(form, new TDateTimePicker(&form), 10, 215, 180, 24);
  picker->SetFormat("dddd, d MMMM yyyy");
  picker->SetDateTime(EncodeDate(2026, 12, 11));
  auto* combo = Place(form, new TComboBox(&form), 310, 50, 190, 24);
  combo->SetStyle(csDropDownList);
  for (const char* item : {"Linear", "Quadratic", "Cubic", "Spline", "Exponential", "Logarithmic"})
    combo->Items().Add(item);
  combo->SetItemIndex(2);
  // Five is one fewer than the six items added above.
  combo->SetDropDownCount(5);
  form.Show();
  edit->SetFocus();
  edit->SetSelStart(7);
  edit->SetSelLength(5);
  combo->SetDroppedDown(true);
  TInputSimulator sim;  // the pointer over the fourth row highlights it
  const TRect list = combo->DropDownRect();
  // The 20 moves the pointer inside the list horizontally. Vertically, 3 * ItemHeight skips the
  // first three rows and the 1 and 5 put the point inside the fourth. For example, with Top 74 and
  // ItemHeight 16, y = 74 + 1 + 48 + 5 = 128.
  sim.MoveTo(form, list.Left + 20, list.Top + 1 + 3 * combo->ItemHeight() + 5);
  form.PaintTo(Picture);
}

void PopupSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 360, 240);
  auto* label = Place(form, new TLabel(&form), 10, 10, 0, 0);
  label->SetCaption("Right click: the popup menu");
  auto* menu = new TPopupMenu(&form);
  // Each item is owned by the form and appended to the given parent, either the menu's top-level
  // items or a submenu item. It is returned so the caller can set Enabled or Checked on it, or
  // keep it as a parent.
  auto add = [&](TMenuItem& parent, const std::string& caption) {
    auto* item = new TMenuItem(&form);
    item->SetCaption(caption);
    parent.Add(item);
    return item;
  };
  add(menu->Items(), "Copy");
  add(menu->Items(), "Paste")->SetEnabled(false);
  add(menu->Items(), "-");
  TMenuItem* view = add(menu->Items(), "View");
  add(*view, "Grid lines")->SetChecked(true);
  add(*view, "Labels");
  add(menu->Items(), "Properties...");
  label->SetPopupMenu(menu);
  form.Show();
  TInputSimulator sim;
  sim.MoveTo(*label, 20, 5);
  sim.Click(mbRight);
  const TRect viewRect = menu->ItemScreenRect(view);  // hovering opens the submenu
  // ItemScreenRect gives screen coordinates, while MoveTo takes coordinates relative to the
  // control passed in, so the form's Left and Top are subtracted. With the form at 0,0 the
  // subtraction changes nothing, but it keeps the point correct if the form moves.
  sim.MoveTo(form, viewRect.Left + 10 - form.Left(), viewRect.Top + 5 - form.Top());
  form.PaintTo(Picture);
}

void GridSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 340, 160);
  auto* grid = Place(form, new TDrawGrid(&form), 5, 5, 330, 150);
  grid->SetColCount(5);
  grid->SetRowCount(6);
  // The editing bit is ORed in, so the grid's other options are kept and ShowEditor below can open
  // an editor.
  grid->SetOptions(grid->Options() | GridOptionBit(goEditing));
  // The text depends on the cell. Row 0 gives headings "Col A" to "Col D" for columns 1 to 4 and
  // nothing at column 0. Column 0 gives "Row n". Any other cell gives ACol * 10 + ARow followed by
  // ".5"; for example, column 2, row 3 gives "23.5".
  auto cellText = [](int32_t ACol, int32_t ARow) -> std::string {
    if (ARow == 0) return ACol == 0 ? "" : std::string("Col ") + static_cast<char>('A' + ACol - 1);
    if (ACol == 0) return "Row " + std::to_string(ARow);
    return std::to_string(ACol * 10 + ARow) + ".5";
  };
  // The clear brush keeps TextOut from painting a background box over the cell. The brush is set
  // back to solid so later painting on the same canvas still fills.
  grid->OnDrawCell = [grid, cellText](TObject*, int32_t ACol, int32_t ARow, TRect R, TGridDrawState) {
    TCanvas& canvas = grid->Canvas();
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(R.Left + 4, R.Top + 4, cellText(ACol, ARow));
    canvas.Brush().SetStyle(bsSolid);
  };
  // Because the editor uses the same cellText as the drawing, the opened editor shows the cell's
  // own text.
  grid->OnGetEditText = [cellText](TObject*, int32_t ACol, int32_t ARow, std::string& Value) {
    Value = cellText(ACol, ARow);
  };
  form.Show();
  grid->SetFocus();
  grid->SetCol(2);
  grid->SetRow(3);
  // The editor opens at column 2, row 3, so by the cellText rule it starts with "23.5".
  grid->ShowEditor();
  form.PaintTo(Picture);
}

void TreeSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 260, 220);
  auto* tree = Place(form, new TTreeView(&form), 5, 5, 250, 210);
  TTreeNodes& nodes = tree->Items();
  TTreeNode* data = nodes.Add(nullptr, "Data");
  TTreeNode* series = nodes.AddChild(data, "Series");
  nodes.AddChild(series, "Temperature");
  TTreeNode* pressure = nodes.AddChild(series, "Pressure");
  nodes.AddChild(data, "Matrices");
  TTreeNode* maps = nodes.Add(nullptr, "Maps");
  nodes.AddChild(maps, "Alps");
  nodes.Add(nullptr, "Reports");
  // Pressure sits two levels under Data, the node expanded here, so the selection set next falls
  // inside the expanded part.
  data->Expand(true);
  tree->SetSelected(pressure);
  form.Show();
  tree->SetFocus();
  form.PaintTo(Picture);
}

}  // namespace

namespace vexa::tools {

// The same static array pattern keeps the returned span valid after the call.
std::span<const TSheet> GallerySheets() {
  static const TSheet sheets[] = {{"controls.png", ControlsSheet},
                                  {"popup.png", PopupSheet},
                                  {"grid.png", GridSheet},
                                  {"tree.png", TreeSheet}};
  return sheets;
}

}  // namespace vexa::tools
