// TNTabEd: the in-place editor (texts in and out, the pick list of nominal
// columns), keys and mouse.

#include <string>
#include <vector>

#include "controls/Vexa_ntabed.h"
#include "controls/internal/Vexa_ntabed_text.h"
#include "foundation/Vexa_math1.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

// ---------------------------------------------------------------- editor texts

bool TNTabEd::CanEditShow() {
  // No cell editor while the base grid refuses it, the data is read-only, or the name or comment
  // editor is open.
  if (!TCustomGrid::CanEditShow() || FDataReadOnly || NameEditing() || CommentEditing()) return false;
  return ValidCell(CurrentCol(), CurrentRow()) && !Protected(CurrentCol(), CurrentRow());
}

// ACol is a grid column; subtracting ColOffset gives the data column, and nominal columns edit
// through a pick list.
TEditStyle TNTabEd::GetEditStyle(int32_t ACol, int32_t ARow) {
  (void)ARow;
  return IsNominalColumn(ACol - ColOffset()) ? esPickList : esSimple;
}

TInplaceEdit* TNTabEd::CreateEditor() {
  auto* editor = new TInplaceEditList(this, *this);
  editor->SetDropDownRows(FNomEditDropDownCount);
  // The list is rebuilt on each request from the column's nominal IDs in slot order
  // 0..kNrOfNominalIDs-1, leaving out empty ones.
  editor->OnGetPickListItems = [this](int32_t ACol, int32_t ARow, std::vector<std::string>& Items) {
    (void)ARow;
    Items.clear();
    const int32_t c = ACol - ColOffset();
    for (int32_t k = 0; k < kNrOfNominalIDs; ++k)
      if (std::string id = FData->NominalID(c, k); !id.empty()) Items.push_back(id);
  };
  return editor;
}

std::string TNTabEd::GetEditText(int32_t ACol, int32_t ARow) {
  // Grid coordinates turned into data coordinates by removing the header offsets.
  const int32_t c = ACol - ColOffset(), r = ARow - RowOffset();
  std::string text;
  if (ValidCell(c, r)) {
    const double x = FData->NumericData()->Elem(c, r);
    // Nominal columns show the ID text for the value, others the number at the column's precision.
    text = IsNominalColumn(c) ? ntabed_detail::NominalText(*FData, c, x, false)
                              : ntabed_detail::NumberText(x, Precision(c), FNumWidth);
  }
  // The handler gets data coordinates and may replace the text, also for an invalid cell, whose
  // text starts empty.
  if (OnGetEditText) OnGetEditText(this, c, r, text);
  return text;
}

void TNTabEd::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
  const int32_t c = ACol - ColOffset(), r = ARow - RowOffset();
  // Writes are dropped for cells outside the data, read-only data and protected cells.
  if (!ValidCell(c, r) || FDataReadOnly || Protected(c, r)) return;
  // Saved so that FireCellState runs only when storing changed the state.
  const uint8_t oldState = FData->CellState(c, r);
  {
    // The quiet scope ends before the events below fire.
    TQuiet quiet(*this);
    if (IsNominalColumn(c)) StoreNominal(c, r, Value);
    else StoreNumber(c, r, Value);
  }
  const TControlRef self(this);
  FireChange();
  // The handler may destroy the control, so self is tested before each later event.
  if (self && oldState != FData->CellState(c, r)) FireCellState();
  if (self && OnSetEditText) OnSetEditText(this, c, r, Value);
}

namespace {

/// A stored number is valid and present: bits 1 and 2 go, the others stay.
uint8_t ValidState(uint8_t State) { return static_cast<uint8_t>(State & ~(csNoNumber | csEmpty)); }

}  // namespace

void TNTabEd::StoreNumber(int32_t c, int32_t r, const std::string& Text) {
  std::string s = Text;
  // Commas become points, so "3,5" and "3.5" both store 3.5.
  for (char& ch : s)
    if (ch == ',') ch = '.';
  double value = 0;
  const uint8_t state = FData->CellState(c, r);
  // Text that is not a number keeps the old value and only sets csNoNumber.
  if (!TryStrToFloat(Trim(s), value, '.')) {
    FData->SetCellState(c, r, static_cast<uint8_t>(state | csNoNumber));
    return;
  }
  // The parsed number is limited by ClampToRange before it is stored.
  FData->SetElem(c, r, ClampToRange(value));
  FData->SetCellState(c, r, ValidState(state));
}

void TNTabEd::StoreNominal(int32_t c, int32_t r, const std::string& Text) {
  const std::string s = Trim(Text);
  const uint8_t state = FData->CellState(c, r);
  // An ID known to the column wins; only otherwise is the text read as a decimal integer, so "3"
  // that is no ID stores ordinal 3.
  int32_t ordinal = FData->OrdinalOfNominalID(c, s, true);
  if (ordinal < 0) {
    if (!IsValidDecInt(s)) {
      // Neither an ID nor a decimal integer: the value stays and csNoNumber is set.
      FData->SetCellState(c, r, static_cast<uint8_t>(state | csNoNumber));
      return;
    }
    int32_t pos = 1;
    ordinal = ScanDecimal(s, pos);
  }
  // The ordinal is limited by ClampOrdinal before storing.
  FData->SetElem(c, r, ClampOrdinal(ordinal));
  FData->SetCellState(c, r, ValidState(state));
}

// ---------------------------------------------------------------- notifications

void TNTabEd::TopLeftChanged() { Fire(OnTopLeftChanged); }

void TNTabEd::SelectionMoved(const TGridRect& OldSel) {
  TCustomGrid::SelectionMoved(OldSel);
  // The cursor text always follows the selection; the event fires only while no quiet scope is
  // open.
  UpdateCursorText();
  if (FQuiet == 0) Fire(OnSelectionChanged);
}

// ---------------------------------------------------------------- keys

void TNTabEd::AdvanceAfterEnter() {
  const TControlRef self(this);
  // Hiding the editor runs handlers that may destroy the control.
  if (EditorMode()) HideEditor();
  if (!self) return;
  // Moves one column right or one row down by FAutoAdvanceDir; at the last column or row the
  // cursor stays.
  if (FAutoAdvanceDir == orHorizontal) {
    if (Col() < ColCount() - 1) MoveCurrent(Col() + 1, Row(), true, true);
  } else if (Row() < RowCount() - 1) {
    MoveCurrent(Col(), Row() + 1, true, true);
  }
}

void TNTabEd::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Arrows and Enter keep moving over locked cells; any other key first closes an open editor
  // there.
  const bool locked = FDataReadOnly || Protected(CurrentCol(), CurrentRow());
  const bool moves = Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT;
  const TControlRef self(this);
  if (locked && !moves && EditorMode()) {
    HideEditor();
    if (!self) return;
  }
  TCustomGrid::KeyDown(Key, Shift);
}

void TNTabEd::KeyPress(char32_t& Key) {
  // With auto advance Enter moves the cursor and is consumed.
  if (Key == U'\r' && FAutoAdvance) {
    AdvanceAfterEnter();
    Key = 0;
    return;
  }
  // Typing reaches no editor on a protected cell or while read-only.
  if (Key != U'\r' && (FDataReadOnly || Protected(CurrentCol(), CurrentRow()))) {
    // Clearing Key keeps the character from the base grid.
    Key = 0;
    return;
  }
  TCustomGrid::KeyPress(Key);
}

// ---------------------------------------------------------------- mouse

void TNTabEd::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // A click on the top-left cell while the comment is open closes it without storing.
  if (CommentEditing() && MouseCoord(X, Y) == TGridCoord{0, 0}) {
    CloseCommentEditor(false);
    // Remembers a right press so the context popup that follows it is swallowed.
    FSwallowContext = Button == mbRight;
    return;
  }
  // While the name editor is open presses are ignored; the base grid does not see them.
  if (NameEditing()) {
    FSwallowContext = Button == mbRight;
    return;
  }
  TCustomGrid::MouseDown(Button, Shift, X, Y);
}

void TNTabEd::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (FSwallowContext) {
    // The press closed an editor or was ignored: no menu for it.
    FSwallowContext = false;
    Handled = true;
    return;
  }
  const TControlRef self(this);
  TCustomGrid::DoContextPopup(MousePos, Handled);
  // A handler in the base grid or FBlockInternalPopup turns off the built-in menus.
  if (!self || Handled || FBlockInternalPopup) return;
  const TGridCoord cell = MouseCoord(MousePos.X, MousePos.Y);
  // Negative coordinates mean the point is on no cell.
  if (cell.X < 0 || cell.Y < 0) return;
  // The top-left cell opens the comment editor, if allowed and created.
  if (cell.X == 0 && cell.Y == 0) {
    if (!FCommentEditingAllowed || !FCommentEditor) return;
    OpenCommentEditor();
    Handled = true;
    return;
  }
  // Cells past both header offsets are data cells and get the data popup.
  if (cell.X > ColOffset() && cell.Y > RowOffset()) {
    OpenDataPopup(MousePos);
    Handled = true;
    return;
  }
  // The remaining header cells get the header popup; other fixed cells get no menu.
  if (HeaderKindAt(cell.X, cell.Y) != hkNone) {
    OpenHeaderPopup(cell.X, cell.Y);
    Handled = true;
  }
}

}  // namespace vexa
