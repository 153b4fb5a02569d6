// The grid's in-place editors: a one-line edit over the current cell and
// its pick-list variant with a drop-down list on the form.

#include <algorithm>

#include "platform/ui/Vexa_grids.h"
#include "platform/ui/Vexa_headless.h"

namespace vexa {

namespace {

// True when Item's bit is set in Shift.
bool HasShift(TShiftState Shift, TShiftStateItem Item) { return (Shift & ShiftBit(Item)) != 0; }

}  // namespace

// ---------------------------------------------------------------- TInplaceEdit

TInplaceEdit::TInplaceEdit(TComponent* AOwner, TCustomGrid& Grid) : TCustomEdit(AOwner), FGrid(Grid) {
  // The editor sits inside a grid cell, so it draws no border and stays out of the form's tab
  // order.
  SetTabStop(false);
  SetBorderStyle(bsNone);
  SetAutoSelect(true);
}

// Loads a cell value with Modified cleared and the whole text selected, so typing replaces the
// value and Modified reflects only later edits.
void TInplaceEdit::LoadText(const std::string& Value) {
  SetText(Value);
  SetModified(false);
  SelectAll();
}

// Keys the editor keeps for itself: Enter and Escape always, Tab only when the grid has goTabs.
bool TInplaceEdit::ClaimsKey(uint16_t Key, TShiftState Shift) const {
  (void)Shift;
  if (Key == VK_TAB) return FGrid.HasOption(goTabs);
  return Key == VK_RETURN || Key == VK_ESCAPE;
}

// Navigation keys go to the grid instead of the text. Left/Home pass on only with Ctrl or when the
// caret is at 0 with nothing selected, and Right/End likewise at the end. Example: "abc" with the
// caret at 3 sends Right to the grid, but with "bc" selected Right stays in the edit. Tab goes to
// the grid unless Alt is held.
void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  const bool noSelection = FBuffer.SelLength() == 0;
  const bool atStart = FBuffer.Caret() == 0 && noSelection;
  const bool atEnd = FBuffer.Caret() == FBuffer.Length() && noSelection;
  bool toGrid = false;
  switch (Key) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_ESCAPE: toGrid = true; break;
    case VK_TAB: toGrid = !HasShift(Shift, ssAlt); break;
    case VK_LEFT: case VK_HOME: toGrid = HasShift(Shift, ssCtrl) || atStart; break;
    case VK_RIGHT: case VK_END: toGrid = HasShift(Shift, ssCtrl) || atEnd; break;
    default: break;
  }
  if (toGrid) {
    // The grid may close (or free) this editor: nothing is touched afterwards.
    FGrid.KeyDown(Key, Shift);
    // Key is the caller's variable, not editor state; 0 tells the caller the key was consumed.
    Key = 0;
    return;
  }
  // The grid's OnKeyDown handler may destroy the editor, which makes self false, or may clear Key
  // to stop the edit's own handling.
  const TControlRef self(this);
  if (FGrid.OnKeyDown) FGrid.OnKeyDown(&FGrid, Key, Shift);
  if (self && Key != 0) TCustomEdit::KeyDown(Key, Shift);
}

// The grid sees each character first and may consume it or destroy the editor. Tab, Enter and
// Escape are then swallowed so they never go into the text.
void TInplaceEdit::KeyPress(char32_t& Key) {
  const TControlRef self(this);
  FGrid.KeyPress(Key);
  if (!self || Key == 0) return;
  if (Key == U'\t' || Key == U'\r' || Key == 0x1B) {
    Key = 0;
    return;
  }
  TCustomEdit::KeyPress(Key);
}

// ---------------------------------------------------------------- drop-down list

/// The list a pick-list editor drops below its cell: a child of the form,
/// drawn over the other controls; it never takes the focus.
class TPickListBox : public TCustomControl {
public:
  // Owned by the editor but parented to the form in DropDown, so it can extend past the cell and
  // the grid.
  TPickListBox(TInplaceEditList& Editor) : TCustomControl(&Editor), FEditor(Editor) {
    SetColor(clWindow);
    SetTabStop(false);
  }

  // The canvas font is synced first so that measuring matches painting. Rows are the text height
  // plus 2 pixels, at least 4.
  int32_t ItemHeight() {
    Canvas().Font().Assign(Font());
    return std::max(Canvas().TextHeight("Wg") + 2, 4);
  }
  // Rows fit inside a 1-pixel frame at top and bottom, at least 1. Example: Height 62 and
  // ItemHeight 15 give 60 / 15 = 4 rows.
  int32_t Rows() { return std::max((Height() - 2) / ItemHeight(), 1); }
  // Scrolls FTop just enough to show Index: an item above the window becomes the top row, one
  // below becomes the bottom row. Example: FTop 0, 4 rows and Index 6 give FTop 3. -1 leaves the
  // scroll as it is.
  void ShowItem(int32_t Index) {
    if (Index < 0) return;
    if (Index < FTop) FTop = Index;
    else if (Index >= FTop + Rows()) FTop = Index - Rows() + 1;
    Invalidate();
  }
  // Skips the 1-pixel top frame; the sum is done in 64 bits. Example: FTop 2, ItemHeight 15 and Y
  // 31 give 2 + 30 / 15 = 4. The result is -1 above the frame or past the last item.
  int32_t ItemAt(int32_t Y) {
    if (Y < 1) return -1;
    const int64_t index = int64_t{FTop} + (Y - 1) / ItemHeight();
    return index < static_cast<int64_t>(FEditor.FPickList.size()) ? static_cast<int32_t>(index) : -1;
  }

protected:
  // Paints only rows that both fit and have an item, highlighting FItemIndex, then frames the
  // client area in black.
  void Paint() override {
    TCanvas& canvas = Canvas();
    const int32_t h = ItemHeight();
    const auto& items = FEditor.FPickList;
    for (int32_t row = 0; row < Rows() && static_cast<size_t>(FTop + row) < items.size(); ++row) {
      const int32_t index = FTop + row;
      const bool chosen = index == FEditor.FItemIndex;
      canvas.Brush().SetStyle(bsSolid);
      canvas.Brush().SetColor(chosen ? clHighlight : Color());
      canvas.Font().SetColor(chosen ? clHighlightText : Font().Color());
      canvas.TextRect(Rect(1, 1 + row * h, Width() - 1, 1 + (row + 1) * h), 3, 1 + row * h + 1,
                      items[static_cast<size_t>(index)]);
    }
    canvas.Brush().SetColor(clBlack);
    canvas.FrameRect(ClientRect());
  }
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override {
    // Hovering selects the item under the pointer, so Enter or a release accepts what is shown
    // highlighted.
    if (const int32_t index = ItemAt(Y); index >= 0 && index != FEditor.FItemIndex) FEditor.SetItemIndex(index);
    TCustomControl::MouseMove(Shift, X, Y);
  }
  // The base MouseUp may destroy the list, hence the self check. A release beside the list's width
  // selects nothing.
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
    const TControlRef self(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!self || Button != mbLeft || X < 0 || X >= Width()) return;
    if (const int32_t index = ItemAt(Y); index >= 0) {
      FEditor.SetItemIndex(index);
      FEditor.CloseUp(true);  // frees this list: nothing is touched afterwards
    }
  }
  // Each 120-unit notch scrolls one row, positive deltas upwards. FTop is clamped to the last top
  // that still fills the window. Example: 10 items and 4 rows give maxTop 6, so FTop 5 with delta
  // -240 gives 7, clamped to 6. Returning true keeps the wheel from being passed on.
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override {
    (void)Shift;
    (void)MousePos;
    const int64_t maxTop = std::max<int64_t>(0, static_cast<int64_t>(FEditor.FPickList.size()) - Rows());
    FTop = static_cast<int32_t>(std::clamp<int64_t>(int64_t{FTop} - WheelDelta / 120, 0, maxTop));
    Invalidate();
    return true;
  }

private:
  // The list reads the editor's FPickList and FItemIndex directly at each paint and hit test.
  TInplaceEditList& FEditor;
  // Index of the item shown in the first row.
  int32_t FTop = 0;
};

// ---------------------------------------------------------------- TInplaceEditList

TInplaceEditList::TInplaceEditList(TComponent* AOwner, TCustomGrid& Grid) : TInplaceEdit(AOwner, Grid) {}

// Destroys a list that is still dropped down; FList is null when none is shown.
TInplaceEditList::~TInplaceEditList() { delete FList.Get(); }

// Leaving esPickList closes an open list without accepting. The repaint is needed because the
// button glyph depends on the style.
void TInplaceEditList::SetEditStyle(TEditStyle Value) {
  if (Value == FEditStyle) return;
  if (Value != esPickList) CloseUp(false);
  FEditStyle = Value;
  Invalidate();
}

bool TInplaceEditList::ListVisible() const { return static_cast<bool>(FList); }

// -1 means no item. With an empty list every value becomes -1. Example: 3 items and Value 7 give
// 2. An open list scrolls to the new item.
void TInplaceEditList::SetItemIndex(int32_t Value) {
  FItemIndex = std::clamp(Value, -1, static_cast<int32_t>(FPickList.size()) - 1);
  if (auto* list = static_cast<TPickListBox*>(FList.Get())) list->ShowItem(FItemIndex);
}

// Only a pick-list editor with no list open drops down. OnGetPickListItems, when set, refills the
// list for the current cell and may destroy the editor. Nothing is shown for an empty list or an
// editor without a form.
void TInplaceEditList::DropDown() {
  if (FEditStyle != esPickList || ListVisible()) return;
  const TControlRef self(this);
  if (OnGetPickListItems) {
    FPickList.clear();
    OnGetPickListItems(Grid().Col(), Grid().Row(), FPickList);
    if (!self) return;
  }
  TForm* form = GetParentForm(this);
  if (FPickList.empty() || !form) return;
  auto* list = new TPickListBox(*this);
  // At most FDropDownRows items plus the 2-pixel frame. Example: FDropDownRows 8, 3 items and
  // ItemHeight 15 give 3 * 15 + 2 = 47.
  const int64_t rows = std::min<int64_t>(FDropDownRows, static_cast<int64_t>(FPickList.size()));
  const int64_t height = rows * list->ItemHeight() + 2;
  const TRect cell = FormRect();
  // Below the cell, or above it when the form has no room below.
  int64_t top = cell.Bottom;
  // Flips above only when the list overflows below and fits above; otherwise it stays below even
  // if clipped.
  if (top + height > form->ClientHeight() && cell.Top - height >= 0) top = cell.Top - height;
  list->SetBounds(cell.Left, static_cast<int32_t>(top), Width(), static_cast<int32_t>(height));
  list->SetParent(form);
  // Raised so it paints over the grid and its siblings.
  list->BringToFront();
  FList = TControlRef(list);
  // Preselects the item that exactly equals the current text; none when the text is not in the
  // list.
  const auto it = std::find(FPickList.begin(), FPickList.end(), Text());
  SetItemIndex(it == FPickList.end() ? -1 : static_cast<int32_t>(it - FPickList.begin()));
  Invalidate();
}

void TInplaceEditList::CloseUp(bool Accept) {
  TControl* list = FList.Get();
  if (!list) return;
  // FList is cleared before the delete, so ListVisible is already false while the list is
  // destroyed.
  FList = TControlRef();
  delete list;
  // The index is rechecked against the current list size. Accepting replaces the whole text with
  // the item and leaves it selected, like a freshly loaded value.
  if (Accept && FItemIndex >= 0 && static_cast<size_t>(FItemIndex) < FPickList.size()) {
    SelectAll();
    InsertText(FPickList[static_cast<size_t>(FItemIndex)]);
    SelectAll();
  }
  Invalidate();
}

// F4 or Alt+Down toggles the list. While the list is open, Up and Down move the choice, stopping
// at the ends, and Escape closes without accepting. Example: FItemIndex -1 with Up gives max(-2,
// 0) = 0. Other keys take the in-place edit's path to the grid.
void TInplaceEditList::KeyDown(uint16_t& Key, TShiftState Shift) {
  const bool toggle = FEditStyle == esPickList &&
                      (Key == VK_F4 || (Key == VK_DOWN && HasShift(Shift, ssAlt)));
  if (toggle) {
    if (ListVisible()) CloseUp(false);
    else DropDown();
    Key = 0;
    return;
  }
  if (ListVisible()) {
    const auto last = static_cast<int32_t>(FPickList.size()) - 1;
    switch (Key) {
      case VK_UP: SetItemIndex(std::max(FItemIndex - 1, 0)); Key = 0; return;
      case VK_DOWN: SetItemIndex(std::min(FItemIndex + 1, last)); Key = 0; return;
      case VK_ESCAPE: CloseUp(false); Key = 0; return;
      default: break;
    }
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditList::KeyPress(char32_t& Key) {
  // Enter with the list open accepts the chosen item instead of reaching the grid.
  if (ListVisible() && Key == U'\r') {
    CloseUp(true);
    Key = 0;
    return;
  }
  TInplaceEdit::KeyPress(Key);
}

void TInplaceEditList::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // A left press on the right ButtonWidth pixels hits the button. Example: Width 100 and
  // ButtonWidth 16 hit for X 84..99. Taking focus first may destroy the editor. The press then
  // runs the ellipsis handler or toggles the list.
  if (Button == mbLeft && ButtonWidth() > 0 && X >= Width() - ButtonWidth()) {
    const TControlRef self(this);
    if (!Focused() && CanFocus()) SetFocus();
    if (!self) return;
    if (FEditStyle == esEllipsis) {
      if (OnEditButtonClick) OnEditButtonClick(this);
    } else if (ListVisible()) {
      CloseUp(false);
    } else {
      DropDown();
    }
    return;
  }
  TInplaceEdit::MouseDown(Button, Shift, X, Y);
}

void TInplaceEditList::Paint() {
  TInplaceEdit::Paint();
  if (ButtonWidth() == 0) return;
  TCanvas& canvas = Canvas();
  const TRect button = Rect(Width() - ButtonWidth(), 0, Width(), Height());
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clBtnFace);
  canvas.FillRect(button);
  canvas.Pen().SetColor(clBlack);
  canvas.Brush().SetColor(clBlack);
  // A down triangle for pick lists; otherwise three 2-pixel dots at cx-4, cx and cx+4.
  const int32_t cx = (button.Left + button.Right) / 2, cy = Height() / 2;
  if (FEditStyle == esPickList) {
    canvas.Polygon({Point(cx - 3, cy - 1), Point(cx + 3, cy - 1), Point(cx, cy + 2)});
  } else {
    for (int32_t dx : {-4, 0, 4}) canvas.FillRect(Rect(cx + dx - 1, cy, cx + dx + 1, cy + 2));
  }
}

// Losing focus closes the list without accepting.
void TInplaceEditList::FocusLost() {
  CloseUp(false);
  TInplaceEdit::FocusLost();
}

}  // namespace vexa
