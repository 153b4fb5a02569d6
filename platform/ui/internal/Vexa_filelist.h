#pragma once
// The file list of the file dialogs ("FileList"): a row-select grid of one
// folder's entries with the header Name, Size, Modified. Internal to the
// control framework; tests reach the rows through Items().

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Vexa_filesearch.h"
#include "platform/Vexa_strutils.h"
#include "platform/ui/Vexa_grids.h"
#include "platform/ui/Vexa_headless.h"
#include "platform/ui/Vexa_input.h"
#include "platform/ui/internal/Vexa_dialogtext.h"

namespace vexa::dialogs_detail {

inline bool HasShift(TShiftState Shift, TShiftStateItem Item) { return (Shift & ShiftBit(Item)) != 0; }

/// One row of the file list.
struct TListItem {
  TFolderEntry Entry;
  bool Folder = false;
  bool Selected = false;
};

enum TListColumn : int32_t { lcName, lcSize, lcModified };

/// The file list: a row-select grid with the header Name, Size, Modified,
/// folders first, sorted by a clicked header (a second click reverses);
/// its own selection of rows (several with MultiSelect: Ctrl toggles, Shift
/// extends from the anchor, Ctrl+A selects all).
class TFileListGrid : public TCustomDrawGrid {
public:
  explicit TFileListGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {
    SetColCount(3);
    SetFixedCols(0);
    SetRowCount(2);
    SetFixedRows(1);
    SetDefaultRowHeight(20);
    SetColWidths(lcName, 250);
    SetColWidths(lcSize, 80);
    SetColWidths(lcModified, 120);
    SetOptions(GridOptionBit(goFixedVertLine) | GridOptionBit(goFixedHorzLine) | GridOptionBit(goRowSelect) |
               GridOptionBit(goColSizing));
    SetDefaultDrawing(false);
    SetTabStop(true);
    SetColor(clWindow);
  }

  bool MultiSelect = false;
  /// Enter or a double click on a row.
  std::function<void(const TListItem&)> OnOpenItem;
  /// Backspace.
  std::function<void()> OnGoUp;
  /// The selected rows changed.
  std::function<void()> OnSelectionChanged;

  const std::vector<TListItem>& Items() const { return FItems; }

  /// Shows new items; rows whose names are in Keep stay selected, the row
  /// named Focus becomes current.
  void SetItems(std::vector<TListItem> Items, const std::vector<std::string>& Keep, const std::string& Focus) {
    for (TListItem& item : Items)
      item.Selected = std::find(Keep.begin(), Keep.end(), item.Entry.Name) != Keep.end();
    FItems = std::move(Items);
    Sort();
    SetRowCount(std::max<int32_t>(2, RowCountFor(FItems.size())));
    int32_t row = 1;
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i].Entry.Name == Focus) row = static_cast<int32_t>(i) + 1;
    FApplying = true;
    SetTopRow(1);
    SetRow(row);
    FApplying = false;
    Invalidate();
    SelectionChanged();
  }

  /// The current row's item, or nullptr for an empty list.
  const TListItem* FocusedItem() const { return ItemAt(Row()); }

  /// Selects the item at a 0-based index alone and makes it current.
  void SelectOnly(size_t Index) {
    if (Index >= FItems.size()) return;
    FApplying = true;
    SetRow(static_cast<int32_t>(Index) + 1);
    FApplying = false;
    ChooseRow(static_cast<int32_t>(Index) + 1, 0, false);
  }

  /// Sorts by a column; the same column again reverses.
  void SortBy(TListColumn Column) {
    const std::string focus = FocusedItem() ? FocusedItem()->Entry.Name : std::string();
    FDescending = Column == FSortColumn ? !FDescending : false;
    FSortColumn = Column;
    Sort();
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i].Entry.Name == focus) {
        FApplying = true;
        SetRow(static_cast<int32_t>(i) + 1);
        FApplying = false;
      }
    Invalidate();
  }
  TListColumn SortColumn() const { return FSortColumn; }
  bool Descending() const { return FDescending; }

protected:
  void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override {
    (void)AState;
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    if (ARow == 0) {
      DrawHeader(canvas, ACol, ARect);
      return;
    }
    const TListItem* item = ItemAt(ARow);
    const bool selected = item && item->Selected;
    canvas.Brush().SetColor(selected ? clHighlight : clWindow);
    canvas.FillRect(ARect);
    if (item) {
      canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
      canvas.Brush().SetStyle(bsClear);
      const int32_t textTop = ARect.Top + (static_cast<int32_t>(ARect.Height()) - canvas.TextHeight("Ag")) / 2;
      int32_t textLeft = ARect.Left + 4;
      if (ACol == lcName) {
        DrawKindMark(canvas, *item, ARect);
        textLeft += 18;
      }
      canvas.TextRect(ARect, textLeft, textTop, CellText(*item, ACol));
      canvas.Brush().SetStyle(bsSolid);
    }
    if (ARow == Row() && Focused()) {
      // One focus frame around the whole row, drawn piece by piece.
      const TRect row = Rect(ACol == 0 ? ARect.Left : ARect.Left - 1, ARect.Top,
                             ACol == ColCount() - 1 ? ARect.Right : ARect.Right + 1, ARect.Bottom);
      canvas.DrawFocusRect(row);
    }
  }

  void SelectionMoved(const TGridRect& OldSel) override {
    TCustomDrawGrid::SelectionMoved(OldSel);
    if (FApplying) return;
    FMoved = true;
    ChooseRow(Row(), FMoveShift, FMoveByMouse);
  }

  bool ClaimsKey(uint16_t Key, TShiftState Shift) const override {
    return Key == VK_RETURN || TCustomDrawGrid::ClaimsKey(Key, Shift);
  }

  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    if (Key == VK_RETURN) {
      Key = 0;
      if (const TListItem* item = FocusedItem(); item && OnOpenItem) OnOpenItem(*item);
      return;
    }
    if (Key == VK_BACK) {
      Key = 0;
      if (OnGoUp) OnGoUp();
      return;
    }
    if (Key == 'A' && HasShift(Shift, ssCtrl)) {
      Key = 0;
      if (MultiSelect) SelectAll();
      return;
    }
    FMoveShift = Shift;
    FMoveByMouse = false;
    TCustomDrawGrid::KeyDown(Key, Shift);
    FMoveShift = 0;
  }

  void KeyPress(char32_t& Key) override {
    if (Key >= 32 && Key != 127) {
      JumpToLetter(Key);
      Key = 0;
      return;
    }
    TCustomDrawGrid::KeyPress(Key);
  }

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
    const TControlRef self(this);
    const TGridCoord cell = MouseCoord(X, Y);
    FMoveShift = Shift;
    FMoveByMouse = true;
    FMoved = false;
    TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
    if (!self) return;
    FMoveShift = 0;
    if (Button != mbLeft || GridState() == gsColSizing) return;
    if (cell.Y == 0 && cell.X >= 0) {
      SortBy(static_cast<TListColumn>(cell.X));  // a second quick press sorts again
      return;
    }
    // A press on the current row moves nothing, yet Ctrl toggles it and a
    // plain press selects it alone.
    if (!FMoved && !HasShift(Shift, ssDouble) && cell.Y >= 1 && ItemAt(cell.Y)) ChooseRow(cell.Y, Shift, true);
  }

  void DblClick() override {
    const TControlRef self(this);
    TCustomDrawGrid::DblClick();
    if (!self) return;
    const TPoint p = ScreenToClient(CursorPos());
    if (MouseCoord(p.X, p.Y).Y < FixedRows()) return;  // the header sorts, it opens nothing
    if (const TListItem* item = FocusedItem(); item && OnOpenItem) OnOpenItem(*item);
  }

  void FocusGained() override {
    TCustomDrawGrid::FocusGained();
    Invalidate();
  }
  void FocusLost() override {
    TCustomDrawGrid::FocusLost();
    Invalidate();
  }

private:
  static int32_t RowCountFor(size_t Items) {
    return static_cast<int32_t>(std::min<size_t>(Items, INT32_MAX - 1)) + 1;
  }

  const TListItem* ItemAt(int32_t ARow) const {
    return ARow >= 1 && static_cast<size_t>(ARow) <= FItems.size() ? &FItems[static_cast<size_t>(ARow) - 1] : nullptr;
  }

  /// Applies a move to a row: Ctrl (mouse) toggles, Shift selects from the
  /// anchor, Ctrl (keys) only moves, otherwise the row alone is selected.
  void ChooseRow(int32_t ARow, TShiftState Shift, bool ByMouse) {
    if (!ItemAt(ARow)) return;
    const size_t index = static_cast<size_t>(ARow) - 1;
    const bool ctrl = MultiSelect && HasShift(Shift, ssCtrl);
    const bool shift = MultiSelect && HasShift(Shift, ssShift);
    if (ctrl && !shift && !ByMouse) return;
    if (ctrl && !shift) {
      FItems[index].Selected = !FItems[index].Selected;
      FAnchor = index;
    } else if (shift) {
      const size_t anchor = std::min(FAnchor, FItems.size() - 1);
      for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i].Selected = (i >= std::min(anchor, index) && i <= std::max(anchor, index)) ||
                             (ctrl && FItems[i].Selected);
    } else {
      for (TListItem& item : FItems) item.Selected = false;
      FItems[index].Selected = true;
      FAnchor = index;
    }
    Invalidate();
    SelectionChanged();
  }

  void SelectAll() {
    for (TListItem& item : FItems) item.Selected = true;
    Invalidate();
    SelectionChanged();
  }

  void SelectionChanged() {
    if (OnSelectionChanged) OnSelectionChanged();
  }

  /// The next row after the current one whose name starts with the letter
  /// (ASCII case ignored), wrapping around.
  void JumpToLetter(char32_t Letter) {
    if (FItems.empty()) return;
    const std::string typed = LowerCase(EncodeUtf8(Letter));
    const size_t start = static_cast<size_t>(std::max(Row(), 1)) - 1;
    for (size_t step = 1; step <= FItems.size(); ++step) {
      const size_t i = (start + step) % FItems.size();
      if (LowerCase(FItems[i].Entry.Name.substr(0, typed.size())) == typed) {
        SelectOnly(i);
        return;
      }
    }
  }

  void Sort() {
    const TListColumn column = FSortColumn;
    const bool descending = FDescending;
    std::stable_sort(FItems.begin(), FItems.end(), [column, descending](const TListItem& A, const TListItem& B) {
      if (A.Folder != B.Folder) return A.Folder;  // folders first in either direction
      const TListItem& x = descending ? B : A;
      const TListItem& y = descending ? A : B;
      if (column == lcSize && x.Entry.Size != y.Entry.Size) return x.Entry.Size < y.Entry.Size;
      if (column == lcModified && x.Entry.Time != y.Entry.Time) return x.Entry.Time < y.Entry.Time;
      return FolderNameLess(x.Entry.Name, y.Entry.Name);
    });
  }

  static std::string CellText(const TListItem& Item, int32_t ACol) {
    switch (ACol) {
      case lcName: return DisplayText(Item.Entry.Name);
      case lcSize: return Item.Folder ? std::string() : FormatFileSize(Item.Entry.Size);
      default: return FormatFileTime(Item.Entry.Time);
    }
  }

  /// A small folder (yellow tab and body) or page (white sheet) before the name.
  static void DrawKindMark(TCanvas& Canvas, const TListItem& Item, const TRect& R) {
    const int32_t x = R.Left + 4, y = R.Top + (static_cast<int32_t>(R.Height()) - 12) / 2;
    Canvas.Pen().SetColor(clGray);
    if (Item.Folder) {
      Canvas.Brush().SetColor(0x4CC8F0);
      Canvas.Rectangle(x, y + 1, x + 6, y + 4);
      Canvas.Rectangle(x, y + 3, x + 14, y + 12);
    } else {
      Canvas.Brush().SetColor(clWhite);
      Canvas.Rectangle(x + 2, y, x + 12, y + 12);
    }
    Canvas.Brush().SetStyle(bsClear);
  }

  void DrawHeader(TCanvas& Canvas, int32_t ACol, const TRect& R) {
    static const char* const captions[] = {"Name", "Size", "Modified"};
    Canvas.Brush().SetColor(clBtnFace);
    Canvas.FillRect(R);
    Canvas.Font().SetColor(clWindowText);
    Canvas.Brush().SetStyle(bsClear);
    const int32_t textTop = R.Top + (static_cast<int32_t>(R.Height()) - Canvas.TextHeight("Ag")) / 2;
    Canvas.TextRect(R, R.Left + 4, textTop, captions[std::clamp(ACol, 0, 2)]);
    Canvas.Brush().SetStyle(bsSolid);
    if (ACol != FSortColumn || R.Width() < 16) return;
    // The sort direction: a small triangle at the right, up for ascending.
    const int32_t cx = R.Right - 10, cy = R.Top + static_cast<int32_t>(R.Height()) / 2;
    Canvas.Pen().SetColor(clGray);
    Canvas.Brush().SetColor(clGray);
    if (FDescending)
      Canvas.Polygon({Point(cx - 4, cy - 2), Point(cx + 4, cy - 2), Point(cx, cy + 2)});
    else
      Canvas.Polygon({Point(cx - 4, cy + 2), Point(cx + 4, cy + 2), Point(cx, cy - 2)});
  }

  std::vector<TListItem> FItems;
  TListColumn FSortColumn = lcName;
  bool FDescending = false;
  size_t FAnchor = 0;
  TShiftState FMoveShift = 0;
  bool FMoveByMouse = false;
  bool FMoved = false;
  bool FApplying = false;  // moves made by the list itself select nothing
};

}  // namespace vexa::dialogs_detail
