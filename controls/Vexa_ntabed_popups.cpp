// TNTabEd: the data and header popups and their commands, the name editor
// over a header and the comment editor.

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <functional>
#include <string>

#include "controls/Vexa_ntabed.h"
#include "controls/internal/Vexa_ntabed_text.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

namespace {

// Number of data popup items; their captions and DItem numbers follow the order in kDataCaptions.
constexpr int32_t kDataItems = 13;
constexpr int32_t kHeaderItems = 5;

// DItem numbers used below: 6 Clear, 8 Paste, 9 Extract, 10 Data Read-Only.
constexpr const char* kDataCaptions[kDataItems] = {
    "Mark as type A", "Mark as type B", "Unmark type A", "Unmark type B", "Unmark All",
    "Clear",          "Copy",           "Paste",         "Extract from Clipboard",
    "Data Read-Only", "Select All",     "Toggle Empty State", "Reset All Empty States"};
// HItem numbers 1 to 5; the captions of 3 to 5 are replaced by column or row captions each time
// the header popup opens.
constexpr const char* kHeaderCaptions[kHeaderItems] = {"Edit Heading", "Change Precision", "Select Column",
                                                       "Insert Column", "Delete Column"};
constexpr const char* kColumnCaptions[3] = {"Select Column", "Insert Column", "Delete Column"};
constexpr const char* kRowCaptions[3] = {"Select Row", "Insert Row", "Delete Row"};
// Submenu item j (1..4) calls MarkCommand with What = j - 1.
constexpr const char* kSubCaptions[4] = {"Range", "Column", "Row", "All"};
/// The submenus of data items 1..4: their name prefixes.
constexpr const char* kSubPrefixes[4] = {"M1It", "M2It", "U1It", "U2It"};

/// Name of the line inserted from the header popup.
constexpr char kInsertedName[] = "(...)";

// Item k is controlled by bit k-1: a mask of 5 (binary 101) turns on items 1 and 3.
bool MaskBit(int32_t Mask, int32_t k) { return (static_cast<uint32_t>(Mask) >> (k - 1) & 1u) != 0; }

/// The small editors take Enter and Escape themselves: the character ends
/// the edit (so that it reaches neither the form nor the grid).
template <class TBase>
class TSmallEditor : public TBase {
public:
  explicit TSmallEditor(TComponent* AOwner) : TBase(AOwner) {}
  /// Called with true for Enter, false for Escape.
  std::function<void(bool)> OnDone;
  // Claiming Enter and Escape makes them reach this editor rather than the form.
  bool ClaimsKey(uint16_t Key, TShiftState Shift) const override {
    return Key == VK_RETURN || Key == VK_ESCAPE || TBase::ClaimsKey(Key, Shift);
  }

protected:
  void KeyPress(char32_t& Key) override {
    // Key is cleared before OnDone, which hides the editor, so the character goes nowhere else.
    if ((Key == U'\r' || Key == 0x1B) && OnDone) {
      const bool store = Key == U'\r';
      Key = 0;
      OnDone(store);
      return;
    }
    TBase::KeyPress(Key);
  }
};

}  // namespace

// ---------------------------------------------------------------- building

TMenuItem* TNTabEd::DItem(int32_t k) const { return FPopupD->Items().Items(k - 1); }
// DItem and HItem take item numbers from 1; the menus index from 0.
TMenuItem* TNTabEd::HItem(int32_t k) const { return FPopupH->Items().Items(k - 1); }

void TNTabEd::CreatePopups() {
  FPopupD = new TPopupMenu(this);
  FPopupD->SetName("PopupDTAction");
  // Items are owned by the menu; an item gets a click handler only when an action is given.
  const auto add = [](TPopupMenu& Menu, TMenuItem& Parent, const std::string& Name, const std::string& Caption,
                      std::function<void()> Action) {
    auto* item = new TMenuItem(&Menu);
    item->SetName(Name);
    item->SetCaption(Caption);
    if (Action) item->OnClick = [Action = std::move(Action)](TObject*) { Action(); };
    Parent.Add(item);
    return item;
  };
  for (int32_t k = 1; k <= kDataItems; ++k) {
    std::function<void()> action;
    switch (k) {
      // Items 1 to 4 have no action of their own: their submenus carry it.
      case 5: action = [this] { UnMarkAllElems(); }; break;
      case 6: action = [this] { ClearCommand(); }; break;
      case 7: action = [this] { CopyToClipboard(); }; break;
      case 8: action = [this] { PasteFromCopy(); }; break;
      case 9: action = [this] { ExtractFromClipboard(); }; break;
      case 10: action = [this] { ToggleReadOnlyCommand(); }; break;
      case 11: action = [this] { SelectAllCommand(); }; break;
      case 12: action = [this] { ToggleEmptyCommand(); }; break;
      case 13: action = [this] { ResetEmptyCommand(); }; break;
      default: break;
    }
    // Data items are named "DIt1" to "DIt13".
    TMenuItem* item = add(*FPopupD, FPopupD->Items(), "DIt" + IntToStr(k), kDataCaptions[k - 1], action);
    if (k > 4) continue;
    // Odd items work on mark A (csMark1), even on mark B; items 1 and 2 set, 3 and 4 clear, so
    // item 3 clears csMark1.
    const uint8_t bit = (k % 2 == 1) ? csMark1 : csMark2;
    const bool set = k <= 2;
    // Submenu names join the prefix and j, such as "U1It2", which clears mark A in the selected
    // columns.
    for (int32_t j = 1; j <= 4; ++j)
      add(*FPopupD, *item, kSubPrefixes[k - 1] + IntToStr(j), kSubCaptions[j - 1],
          [this, bit, set, j] { MarkCommand(bit, set, j - 1); });
  }
  FPopupH = new TPopupMenu(this);
  FPopupH->SetName("PopupHTAction");
  const std::function<void()> headerActions[kHeaderItems] = {
      [this] { EditHeadingCommand(); }, [this] { ChangePrecisionCommand(); }, [this] { SelectLineCommand(); },
      [this] { InsertLineCommand(); }, [this] { DeleteLineCommand(); }};
  for (int32_t k = 1; k <= kHeaderItems; ++k)
    add(*FPopupH, FPopupH->Items(), "HIt" + IntToStr(k), kHeaderCaptions[k - 1], headerActions[k - 1]);
  // Closing the header popup removes the outline drawn around its header.
  FPopupH->OnClose = [this](TObject*) { HeaderPopupClosed(); };
}

void TNTabEd::CreateSmallEditors() {
  auto* name = new TSmallEditor<TEdit>(this);
  name->SetVisible(false);
  name->SetParent(this);
  name->OnDone = [this](bool Store) { CloseNameEditor(Store); };
  FNameEditor = name;
  auto* comment = new TSmallEditor<TMemo>(this);
  comment->SetVisible(false);
  // Enter is not taken as a new line, so TSmallEditor's KeyPress ends the edit with it.
  comment->SetWantReturns(false);
  comment->SetColor(clTeal);
  comment->Font().SetColor(clWhite);
  comment->SetParent(this);
  comment->OnDone = [this](bool Store) { CloseCommentEditor(Store); };
  FCommentEditor = comment;
}

// ---------------------------------------------------------------- captions

namespace {

// A missing item gives an empty caption.
std::string CaptionOf(const TMenuItem* Item) { return Item ? Item->Caption() : std::string(); }

}  // namespace

// Numbers outside 1..kDataItems read as empty and are ignored on writing; new captions are cut by
// CutDTText.
std::string TNTabEd::PopupDCaptions(int32_t k) const {
  return k >= 1 && k <= kDataItems ? CaptionOf(DItem(k)) : std::string();
}

void TNTabEd::SetPopupDCaptions(int32_t k, const std::string& Value) {
  if (k >= 1 && k <= kDataItems) DItem(k)->SetCaption(CutDTText(Value, kDTNameCapacity));
}

std::string TNTabEd::PopupHCaptions(int32_t k) const {
  return k >= 1 && k <= kHeaderItems ? CaptionOf(HItem(k)) : std::string();
}

void TNTabEd::SetPopupHCaptions(int32_t k, const std::string& Value) {
  if (k >= 1 && k <= kHeaderItems) HItem(k)->SetCaption(CutDTText(Value, kDTNameCapacity));
}

// The mark captions are read from item 1's submenu; the setter writes items 1 and 2 alike, so both
// stay the same.
std::string TNTabEd::PopupMCaptions(int32_t k) const {
  return k >= 1 && k <= 4 ? CaptionOf(DItem(1)->Items(k - 1)) : std::string();
}

void TNTabEd::SetPopupMCaptions(int32_t k, const std::string& Value) {
  if (k < 1 || k > 4) return;
  for (int32_t item : {1, 2}) DItem(item)->Items(k - 1)->SetCaption(CutDTText(Value, kDTNameCapacity));
}

// The unmark captions work the same way on items 3 and 4.
std::string TNTabEd::PopupUCaptions(int32_t k) const {
  return k >= 1 && k <= 4 ? CaptionOf(DItem(3)->Items(k - 1)) : std::string();
}

void TNTabEd::SetPopupUCaptions(int32_t k, const std::string& Value) {
  if (k < 1 || k > 4) return;
  for (int32_t item : {3, 4}) DItem(item)->Items(k - 1)->SetCaption(CutDTText(Value, kDTNameCapacity));
}

// ---------------------------------------------------------------- opening

void TNTabEd::OpenDataPopup(TPoint Client) {
  // Kept so that later commands know where the popup was opened.
  FLastPoint = Client;
  FLastCell = MouseCoord(Client.X, Client.Y);
  for (int32_t k = 1; k <= kDataItems; ++k) {
    TMenuItem* item = DItem(k);
    // The mask sets both visibility and enabled state for each item.
    const bool on = MaskBit(FPopupDMask, k);
    item->SetVisible(on);
    item->SetEnabled(on);
  }
  DItem(6)->SetEnabled(MaskBit(FPopupDMask, 6) && !FDataReadOnly);
  // Paste also needs a copy made before; Clear, Paste and Extract are off while read-only.
  DItem(8)->SetEnabled(MaskBit(FPopupDMask, 8) && FHasCopy && !FDataReadOnly);
  DItem(9)->SetEnabled(MaskBit(FPopupDMask, 9) && !FDataReadOnly);
  try {
    // The check box shows the read-only state; if the pictures are not registered, the item gets
    // an empty bitmap.
    DItem(10)->Bitmap().LoadFromResourceName(FDataReadOnly ? "CHECKEDBOX" : "EMPTYBOX");
  } catch (const std::exception&) {
    DItem(10)->Bitmap().SetSize(0, 0);  // the package's pictures are not there
  }
  const TControlRef self(this);
  // The handler may change the items or destroy the control before the menu shows.
  if (OnBeforePopup) OnBeforePopup(this, FPopupD);
  if (!self) return;
  FPopupD->SetPopupComponent(this);
  // The menu opens 10 pixels right of and 20 above the click.
  const TPoint at = ClientToScreen(Point(Client.X + 10, Client.Y - 20));
  FPopupD->Popup(at.X, at.Y);
}

TNTabEd::THeaderKind TNTabEd::HeaderKindAt(int32_t GCol, int32_t GRow) const {
  const int32_t co = ColOffset(), ro = RowOffset();
  // Name row 0 with data columns, then the attribute row, row names in column 0, and the attribute
  // column; anything else is no header.
  if (GCol > co && GRow == 0) return hkColName;
  if (GCol > co && ro == 1 && GRow == 1) return hkColAttrib;
  if (GRow > ro && GCol == 0) return hkRowName;
  if (GRow > ro && co == 1 && GCol == 1) return hkRowAttrib;
  return hkNone;
}

void TNTabEd::OpenHeaderPopup(int32_t GCol, int32_t GRow) {
  FLastCell = {GCol, GRow};
  FHeaderKind = HeaderKindAt(GCol, GRow);
  const bool column = FHeaderKind == hkColName || FHeaderKind == hkColAttrib;
  HItem(1)->SetEnabled(MaskBit(FPopupHMask, 1));
  // Precision applies only to columns.
  HItem(2)->SetEnabled(MaskBit(FPopupHMask, 2) && column);
  for (int32_t k = 3; k <= 5; ++k) HItem(k)->SetCaption((column ? kColumnCaptions : kRowCaptions)[k - 3]);
  HItem(3)->SetEnabled(MaskBit(FPopupHMask, 3));
  HItem(4)->SetEnabled(MaskBit(FPopupHMask, 4) && !FDataReadOnly);
  HItem(5)->SetEnabled(MaskBit(FPopupHMask, 5) && !FDataReadOnly);
  const TRect cell = CellRect(GCol, GRow);
  // Paint inverts a frame around this rectangle until HeaderPopupClosed clears it.
  FOutline = cell;
  Invalidate();
  const TControlRef self(this);
  if (OnBeforePopup) OnBeforePopup(this, FPopupH);
  if (!self) return;
  FPopupH->SetPopupComponent(this);
  const TPoint at = ClientToScreen(Point(cell.Left + 20, cell.Top + 20));
  FPopupH->Popup(at.X, at.Y);
}

void TNTabEd::HeaderPopupClosed() {
  FOutline = TRect{};
  Invalidate();
}

void TNTabEd::PopupHeaderAgain() {
  // Opens the popup again on the same header, when that cell is still a header.
  if (HeaderKindAt(FLastCell.X, FLastCell.Y) != hkNone) OpenHeaderPopup(FLastCell.X, FLastCell.Y);
}

// ---------------------------------------------------------------- data commands

void TNTabEd::MarkCommand(uint8_t Bit, bool Set, int32_t What) {
  const TGridRect s = DataSelection();
  const int32_t nc = FData->NrOfColumns(), nr = FData->NrOfRows();
  TGridRect block = s;
  // What 0 is the selection, 1 the selected columns in all rows, 2 the selected rows in all
  // columns, 3 the whole table.
  if (What == 1) block = {s.Left, 1, s.Right, nr};
  else if (What == 2) block = {1, s.Top, nc, s.Bottom};
  else if (What == 3) block = {1, 1, nc, nr};
  {
    TQuiet quiet(*this);
    // Mode 1 when setting and 3 when clearing the bit.
    FData->SetCellStates(block.Left, block.Top, block.Right, block.Bottom, Bit, Set ? 1 : 3);
  }
  FireCellState();
}

void TNTabEd::ClearCommand() {
  // An OnClear handler replaces the built-in clearing entirely, even while read-only.
  if (OnClear) {
    OnClear(this);
    return;
  }
  if (FDataReadOnly) return;
  const TGridRect s = DataSelection();
  {
    TQuiet quiet(*this);
    for (int32_t c = s.Left; c <= s.Right; ++c)
      for (int32_t r = s.Top; r <= s.Bottom; ++r) {
        if (Protected(c, r)) continue;
        // Unprotected cells get value 0 and state 0, which also drops marks and the empty state.
        FData->NumericData()->SetElem(c, r, 0);
        FData->SetCellState(c, r, 0);
      }
  }
  const TControlRef self(this);
  FireChange();
  if (self) FireCellState();
}

void TNTabEd::ToggleReadOnlyCommand() {
  SetDataReadOnly(!FDataReadOnly);
  // Read-only counts as setup, so FireChangeSetup fires instead of FireChange.
  FireChangeSetup();
}

void TNTabEd::SelectAllCommand() { SelectData(1, 1, FData->NrOfColumns(), FData->NrOfRows()); }

void TNTabEd::ToggleEmptyCommand() {
  const TGridRect s = DataSelection();
  {
    TQuiet quiet(*this);
    // Mode 2 on csEmpty, for the selection only.
    FData->SetCellStates(s.Left, s.Top, s.Right, s.Bottom, csEmpty, 2);
  }
  Fire(OnEmptyStChanged);
}

void TNTabEd::ResetEmptyCommand() {
  {
    TQuiet quiet(*this);
    // Mode 3 on csEmpty over the whole table, whatever is selected.
    FData->SetCellStates(1, 1, FData->NrOfColumns(), FData->NrOfRows(), csEmpty, 3);
  }
  Fire(OnEmptyStChanged);
}

// ---------------------------------------------------------------- header commands

void TNTabEd::EditHeadingCommand() {
  if (!FNameEditor) return;
  const int32_t co = ColOffset(), ro = RowOffset();
  // Data coordinates of the header cell from the last popup.
  const int32_t c = FLastCell.X - co, r = FLastCell.Y - ro;
  std::string text;
  switch (FHeaderKind) {
    case hkColName: text = FData->ColName(c); break;
    case hkColAttrib: text = IntToStr(FData->ColAttrib(c)); break;
    case hkRowName: text = FData->RowName(r); break;
    case hkRowAttrib: text = IntToStr(FData->RowAttrib(r)); break;
    case hkNone: return;
  }
  const TRect cell = CellRect(FLastCell.X, FLastCell.Y);
  // The editor is at least 120 wide and one text line plus 8 high.
  const int32_t width = std::max(static_cast<int32_t>(cell.Width()), 120);
  Canvas().Font().Assign(Font());
  const int32_t height = Canvas().TextHeight("Wg") + 8;
  // Placed 30 right and 5 below the cell but kept inside the client area: cell.Left 500,
  // ClientWidth 560 and width 120 give min(530, 440) = 440.
  const int32_t left = std::max(0, std::min(cell.Left + 30, ClientWidth() - width));
  const int32_t top = std::max(0, std::min(cell.Top + 5, ClientHeight() - height));
  FNameEditor->SetBounds(left, top, width, height);
  FNameEditor->SetText(text);
  FNameEditor->SelectAll();
  FNameEditor->Show();
  FNameEditor->BringToFront();
  FNameEditor->SetFocus();
}

void TNTabEd::CloseNameEditor(bool Store) {
  if (!NameEditing()) return;
  // The text is taken before hiding, and Escape hides without storing.
  const std::string text = FNameEditor->Text();
  FNameEditor->Hide();
  if (CanFocus()) SetFocus();
  if (!Store) return;
  const int32_t c = FLastCell.X - ColOffset(), r = FLastCell.Y - RowOffset();
  int32_t attribute = 0;
  // Attributes accept a comma as decimal point and are limited to 0..255 and rounded: "300" stores
  // 255, "12,6" stores 13.
  if (FHeaderKind == hkColAttrib || FHeaderKind == hkRowAttrib) {
    std::string s = Trim(text);
    std::replace(s.begin(), s.end(), ',', '.');
    double value = 0;
    // A text that is no number leaves the attribute unchanged and fires nothing.
    if (!TryStrToFloat(s, value, '.')) return;  // not a number: nothing changes
    attribute = RoundToInt32(std::clamp(value, 0.0, 255.0));
  }
  {
    TQuiet quiet(*this);
    switch (FHeaderKind) {
      case hkColName: FData->SetColName(c, text); break;
      case hkColAttrib: FData->SetColAttrib(c, attribute); break;
      case hkRowName: FData->SetRowName(r, text); break;
      case hkRowAttrib: FData->SetRowAttrib(r, attribute); break;
      case hkNone: return;
    }
  }
  FireHeading();
}

void TNTabEd::ChangePrecisionCommand() {
  const int32_t c = FLastCell.X - ColOffset();
  const int32_t p = Precision(c);
  // Each call lowers the precision by one; 0 becomes -1 and kScientific becomes 10.
  SetDecPlaces(c, p == 0 ? -1 : p == ntabed_detail::kScientific ? 10 : p - 1);
  // Reopens the header popup so the next step can be chosen at once.
  PopupHeaderAgain();
}

void TNTabEd::SelectLineCommand() {
  const int32_t c = FLastCell.X - ColOffset(), r = FLastCell.Y - RowOffset();
  // A column header selects the whole column, a row header the whole row.
  if (FHeaderKind == hkColName || FHeaderKind == hkColAttrib) SelectData(c, 1, c, FData->NrOfRows());
  else SelectData(1, r, FData->NrOfColumns(), r);
}

void TNTabEd::InsertLineCommand() {
  const bool column = FHeaderKind == hkColName || FHeaderKind == hkColAttrib;
  // The new column or row is inserted at the header's position with the name "(...)".
  InsertLine(column, column ? FLastCell.X - ColOffset() : FLastCell.Y - RowOffset(), kInsertedName);
}

void TNTabEd::DeleteLineCommand() {
  if (FHeaderKind == hkColName || FHeaderKind == hkColAttrib) RemoveColumn(FLastCell.X - ColOffset());
  else RemoveRow(FLastCell.Y - RowOffset());
}

// ---------------------------------------------------------------- comment editor

bool TNTabEd::NameEditing() const { return FNameEditor && FNameEditor->Visible(); }
bool TNTabEd::CommentEditing() const { return FCommentEditor && FCommentEditor->Visible(); }

void TNTabEd::OpenCommentEditor() {
  if (!FCommentEditor || CommentEditing()) return;
  // An open cell editor is closed first so only one editor is visible.
  if (EditorMode()) HideEditor();
  const int32_t left = TCustomGrid::ColWidths(0);
  // Spans from the right edge of column 0 to 20 pixels short of the client's right edge, 80 pixels
  // high.
  FCommentEditor->SetBounds(left, 0, std::max(ClientWidth() - 20 - left, 0), 80);
  FCommentEditor->SetText(FData->Comment());
  FCommentEditor->Show();
  FCommentEditor->BringToFront();
  FCommentEditor->SetFocus();
  // Placing the caret past the end puts it after the text.
  FCommentEditor->SetSelStart(INT32_MAX);  // typing goes on after the text
  Invalidate();
}

void TNTabEd::CloseCommentEditor(bool Store) {
  if (!CommentEditing()) return;
  const std::string text = FCommentEditor->Text();
  FCommentEditor->Hide();
  if (CanFocus()) SetFocus();
  Invalidate();
  // Escape drops the edit; only Enter stores the comment and fires FireChange.
  if (!Store) return;
  {
    TQuiet quiet(*this);
    FData->SetComment(text);
  }
  FireChange();
}

}  // namespace vexa
