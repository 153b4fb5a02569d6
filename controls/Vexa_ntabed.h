#pragma once
/// @file
/// TNTabEd: a grid that shows and edits a data table (TDataTable). Numeric
/// cells are shown in a precision per column, nominal and ordinal cells by
/// their identifiers (edited from a pick list); the headers hold the row and
/// column names and, optionally, the row and column attributes. Cells carry
/// the table's state bits: 1 no usable number ("-nan-"), 2 empty (blank),
/// 16 write-protected, 64 mark A, 128 mark B. The editor copies blocks to
/// the clipboard, pastes the last copied block, extracts numbers from text
/// another program copied, and offers two built-in popup menus (data cells
/// and headers) whose items can be hidden and renamed.
///
/// Layout: grid column 0 holds the row names; with AttribRowVisible grid
/// column 1 holds the row attributes. Grid row 0 holds the column names;
/// with AttribColVisible grid row 1 holds the column attributes. Every
/// member of the editor speaks data indices (1-based): Selection,
/// LeftCol/TopRow, ColWidths/RowHeights (0 the name line, -1 the attribute
/// line), DisplayCellCursor and the events.
///
/// Events fire once per operation; docs/TABULAR_CONTROLS.md lists them.
///
/// @code
/// auto* ed = new vexa::TNTabEd(form);
/// ed->SetParent(form);
/// ed->Redimension(3, 100);
/// ed->Data()->SetColName(1, "site");
/// ed->Data()->AddNominalID(1, "north");     // column 1 becomes nominal
/// ed->SetPrecision(2, 1);                   // one decimal in column 2
/// ed->SetElem(2, 1, 3.25);                  // shows "3.2"
/// int32_t marked = ed->NrOfMarkedDataA();
/// @endcode

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "fundora/Vexa_vexabase.h"
#include "platform/ui/Vexa_grids.h"
#include "platform/ui/Vexa_menus.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "platform/Vexa_export.h"

namespace vexa {

VEXA_DECLARE_EXCEPTION(EVexaNTabedError, EVexaError);

/// Before a built-in popup opens; the handler may change the menu.
using TBeforePopupEvent = std::function<void(TObject* Sender, TPopupMenu* PMenu)>;
/// Before a data cell is drawn (data coordinates); the handler may change
/// the text, its colour, the background and the font style.
using TBeforeRenderCellEvent =
    std::function<void(TObject* Sender, int32_t colix, int32_t rowix, std::string& Text, TColor& ColorText,
                       TColor& ColorBakg, TFontStyles& FontStyles)>;

/// State bit of a write-protected cell.
inline constexpr uint8_t csProtected = 16;

class VEXA_API TNTabEd : public TCustomGrid {
public:
  /// Creates its own table (3 columns, 4 rows, values 0) and the table
  /// holding the last copied block. Raises EVexaNTabedError "Component
  /// \"...\": failed to initialize table editor (out of memory)" when they
  /// cannot be allocated.
  explicit TNTabEd(TComponent* AOwner);
  /// Frees what it created; a supplied table gets its handlers back.
  ~TNTabEd() override;

  /// The table being edited (never null).
  TDataTable* Data() const { return FData; }

  // ------------------------------------------------------------ behaviour

  bool AutoAdvance() const { return FAutoAdvance; }
  void SetAutoAdvance(bool Value) { FAutoAdvance = Value; }
  /// orVertical: Enter moves down; orHorizontal: right.
  TOrientation AutoAdvanceDir() const { return FAutoAdvanceDir; }
  void SetAutoAdvanceDir(TOrientation Value) { FAutoAdvanceDir = Value; }
  bool AttribRowVisible() const { return FAttribRowVisible; }
  /// Shows or hides the row-attribute column; sizes stay with their lines.
  void SetAttribRowVisible(bool Value);
  bool AttribColVisible() const { return FAttribColVisible; }
  void SetAttribColVisible(bool Value);
  bool BlockInternalPopup() const { return FBlockInternalPopup; }
  void SetBlockInternalPopup(bool Value) { FBlockInternalPopup = Value; }
  bool CommentEditingAllowed() const { return FCommentEditingAllowed; }
  void SetCommentEditingAllowed(bool Value) { FCommentEditingAllowed = Value; }
  /// The table's comment.
  std::string Comment() const { return FData->Comment(); }
  void SetComment(const std::string& Value);
  bool DataReadOnly() const { return FDataReadOnly; }
  /// True hides the in-place editor and switches editing off.
  void SetDataReadOnly(bool Value);
  bool ClipboardUseFullPrec() const { return FClipboardUseFullPrec; }
  void SetClipboardUseFullPrec(bool Value) { FClipboardUseFullPrec = Value; }
  int32_t NomEditDropDownCount() const { return FNomEditDropDownCount; }
  void SetNomEditDropDownCount(int32_t Value);
  int32_t NumWidth() const { return FNumWidth; }
  /// Field width of numbers (and significant digits in scientific
  /// notation); values outside 1..20 are ignored.
  void SetNumWidth(int32_t Value);
  bool OptimizeRowHeight() const { return FOptimizeRowHeight; }
  void SetOptimizeRowHeight(bool Value);
  bool ShowCellCursor() const { return FShowCellCursor; }
  void SetShowCellCursor(bool Value);
  double VRangeLow() const { return FVRangeLow; }
  void SetVRangeLow(double Value) { FVRangeLow = Value; }
  double VRangeHigh() const { return FVRangeHigh; }
  void SetVRangeHigh(double Value) { FVRangeHigh = Value; }
  const std::string& EmptyMessage() const { return FEmptyMessage; }
  void SetEmptyMessage(const std::string& Value);
  bool BoldMarks() const { return FBoldMarks; }
  void SetBoldMarks(bool Value);
  bool BoldSelHeads() const { return FBoldSelHeads; }
  void SetBoldSelHeads(bool Value);
  /// While true nothing is painted; setting it false repaints.
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool Value);

  // ------------------------------------------------------------ colours

  TColor ColorBackground() const { return Color(); }
  void SetColorBackground(TColor Value) { SetColor(Value); }
  TColor ColorEmptyMsg() const { return FColorEmptyMsg; }
  void SetColorEmptyMsg(TColor Value);
  TColor ColorFixed() const { return FixedColor(); }
  void SetColorFixed(TColor Value) { SetFixedColor(Value); }
  TColor ColorNormal() const { return FColorNormal; }
  void SetColorNormal(TColor Value);
  TColor ColorSelected() const { return FColorSelected; }
  void SetColorSelected(TColor Value);
  TColor ColorMarkedA() const { return FColorMarkedA; }
  void SetColorMarkedA(TColor Value);
  TColor ColorMarkedB() const { return FColorMarkedB; }
  void SetColorMarkedB(TColor Value);
  TColor ColorMarkedBoth() const { return FColorMarkedBoth; }
  void SetColorMarkedBoth(TColor Value);
  TColor ColorRangeSelFG() const { return FColorRangeSelFG; }
  void SetColorRangeSelFG(TColor Value);
  TColor ColorRangeSelBG() const { return FColorRangeSelBG; }
  void SetColorRangeSelBG(TColor Value);

  // ------------------------------------------------------------ layout (data indices)

  int32_t NrOfColumns() const { return FData->NrOfColumns(); }
  /// Resizes the table (rows kept); new columns copy the last column's
  /// precision and width; OnChangeSetup. n < 1 is ignored. A refused
  /// allocation raises "...\": not enough memory on heap" with nothing changed.
  void SetNrOfColumns(int32_t n);
  int32_t NrOfRows() const { return FData->NrOfRows(); }
  void SetNrOfRows(int32_t n);
  /// Both in one step (one OnChangeSetup).
  void Redimension(int32_t NrCols, int32_t NrRows);
  /// First data column (row) shown.
  int32_t LeftCol() const;
  void SetLeftCol(int32_t Value);
  int32_t TopRow() const;
  void SetTopRow(int32_t Value);
  /// c > 0 a data column, 0 the name column, -1 the attribute column.
  int32_t ColWidths(int32_t c) const;
  void SetColWidths(int32_t c, int32_t Value);
  /// r > 0 a data row, 0 the name row, -1 the attribute row.
  int32_t RowHeights(int32_t r) const;
  void SetRowHeights(int32_t r, int32_t Value);
  /// The selected block in data coordinates.
  TGridRect Selection() const;
  /// Selects a block of data cells (clamped to the table).
  void SetSelection(const TGridRect& Value);
  /// The current data cell.
  int32_t CurrentCol() const { return Col() - ColOffset(); }
  int32_t CurrentRow() const { return Row() - RowOffset(); }

  /// Precision of a column: 0..8 decimals in fixed notation; 9, 10 and 255
  /// scientific (0 outside the table).
  int32_t Precision(int32_t c) const;
  /// Negative or 255 stores 255, 11..254 (and more) store 10; repaints and
  /// fires OnLayoutChanged.
  void SetPrecision(int32_t c, int32_t Value) { SetDecPlaces(c, Value); }
  void SetDecPlaces(int32_t ColNr, int32_t Dp);

  // ------------------------------------------------------------ cells (data indices)

  double Elem(int32_t ACol, int32_t ARow) const { return FData->Elem(ACol, ARow); }
  /// Stores the value, clamped to the value range when it is active; OnChange.
  void SetElem(int32_t ACol, int32_t ARow, double Value);
  uint8_t CellState(int32_t ACol, int32_t ARow) const { return FData->CellState(ACol, ARow); }
  /// Stores the byte as given; OnCellStateChanged (OnEmptyStChanged too when
  /// bit 2 changed). Cells outside the table are ignored.
  void SetCellState(int32_t ACol, int32_t ARow, uint8_t Value);
  bool ElemMarkedA(int32_t ACol, int32_t ARow) const { return (CellState(ACol, ARow) & csMark1) != 0; }
  void SetElemMarkedA(int32_t ACol, int32_t ARow, bool Value);
  bool ElemMarkedB(int32_t ACol, int32_t ARow) const { return (CellState(ACol, ARow) & csMark2) != 0; }
  void SetElemMarkedB(int32_t ACol, int32_t ARow, bool Value);
  bool IsNumber(int32_t ACol, int32_t ARow) const { return FData->IsNumber(ACol, ARow); }
  bool IsEmpty(int32_t ACol, int32_t ARow) const { return FData->IsEmpty(ACol, ARow); }
  /// Sets or clears bit 2; OnEmptyStChanged.
  void SetIsEmpty(int32_t ACol, int32_t ARow, bool Value);
  int32_t RowAttrib(int32_t r) const { return FData->RowAttrib(r); }
  void SetRowAttrib(int32_t r, int32_t Value);
  int32_t ColAttrib(int32_t c) const { return FData->ColAttrib(c); }
  void SetColAttrib(int32_t c, int32_t Value);
  TDTNameStr ColName(int32_t c) const { return FData->ColName(c); }
  void SetColName(int32_t c, const TDTNameStr& Value);
  TDTNameStr RowName(int32_t r) const { return FData->RowName(r); }
  void SetRowName(int32_t r, const TDTNameStr& Value);
  /// The text a data cell shows (before OnBeforeRenderCell).
  std::string CellText(int32_t ACol, int32_t ARow) const;

  // ------------------------------------------------------------ popups

  /// Captions of the data popup's items 1..13, the header popup's 1..5,
  /// and the mark (M) and unmark (U) submenus' 1..4 (both submenus of a
  /// kind); texts are cut to 50 bytes. "" outside.
  std::string PopupDCaptions(int32_t k) const;
  void SetPopupDCaptions(int32_t k, const std::string& Value);
  std::string PopupHCaptions(int32_t k) const;
  void SetPopupHCaptions(int32_t k, const std::string& Value);
  std::string PopupMCaptions(int32_t k) const;
  void SetPopupMCaptions(int32_t k, const std::string& Value);
  std::string PopupUCaptions(int32_t k) const;
  void SetPopupUCaptions(int32_t k, const std::string& Value);
  /// Item k of the data popup is shown and enabled only when bit 2^(k-1) is set.
  int32_t PopupDMask() const { return FPopupDMask; }
  void SetPopupDMask(int32_t Value) { FPopupDMask = Value; }
  /// Item k of the header popup is enabled only when bit 2^(k-1) is set.
  int32_t PopupHMask() const { return FPopupHMask; }
  void SetPopupHMask(int32_t Value) { FPopupHMask = Value; }
  /// The built-in menus ("PopupDTAction", "PopupHTAction").
  TPopupMenu& DataPopup() const { return *FPopupD; }
  TPopupMenu& HeaderPopup() const { return *FPopupH; }
  /// The name and comment editors (nullptr in the form designer).
  TEdit* NameEditor() const { return FNameEditor; }
  TMemo* CommentEditor() const { return FCommentEditor; }
  /// Whether the name (comment) editor is open.
  bool NameEditing() const;
  bool CommentEditing() const;

  // ------------------------------------------------------------ structure

  /// Inserts before ix (1 <= ix <= count + 1); the new column copies the
  /// precision of its left neighbour (the right one at 1). OnChangeSetup.
  void InsertRow(int32_t ix);
  void InsertColumn(int32_t ix);
  /// Removes when 1 <= ix <= count and at least two exist. OnChangeSetup.
  void RemoveRow(int32_t ix);
  void RemoveColumn(int32_t ix);
  void MirrorColumns();
  void MirrorRows();
  /// The table's Clear (names, attributes, states and values to defaults).
  void Clear();
  /// Every value of the table becomes Value; OnChange.
  void Fill(double Value);
  int32_t FillMarkedCells(double Value, uint8_t Statemask);

  // ------------------------------------------------------------ marks

  bool IfRowMarked(int32_t Row) const;
  bool IfColumnMarked(int32_t Col) const;
  bool IfAnyMarked() const;
  int32_t NrOfMarkedDataA() const;
  int32_t NrOfMarkedDataB() const;
  void UnMarkAllElems();
  void MarkAllElemsA();
  void MarkAllElemsB();
  void InvertCellStates(uint8_t StateMask);
  void ExchangeMarkings();

  // ------------------------------------------------------------ sizes

  /// Fits a column: -1 the attribute column ("Attrib" with header, else
  /// "255"), 0 the name column ("999:9999" and the row names), a data
  /// column its name (with header), attribute and cell texts; the widest +
  /// Addon + 8 (at least 4; 4 when the sum leaves the int32 range) is
  /// applied and returned.
  int32_t AutoColWidth(int32_t ColNr, bool IncludeHeader, int32_t Addon);
  /// Height of "9GMgÜ$§[{|" + Addon + 2 (8 when that leaves the int32
  /// range), applied to RowHeights(RowNr) and returned.
  int32_t AutoRowHeight(int32_t RowNr, int32_t Addon);
  /// Writes "ACol:ARow" into the top-left cell when ShowCellCursor.
  void DisplayCellCursor(int32_t ACol, int32_t ARow);

  // ------------------------------------------------------------ clipboard

  /// Copies the selected block: values and states into the copy table, the
  /// text to the clipboard (rows begin with a blank, cells separated by TAB,
  /// rows end with CR LF; "####" for cells that are not numbers).
  void CopyToClipboard();
  /// Writes the last copied block at the selection's top-left cell (clipped
  /// to the table, protected cells skipped); OnChange, OnCellStateChanged,
  /// OnPaste. Nothing before a copy or while read-only.
  void PasteFromCopy();
  /// Reads numbers from the clipboard text into the table from the
  /// selection's top-left cell; OnChange, OnPaste. False without text.
  bool ExtractFromClipboard();
  /// Columns (largest count per line) and rows of numbers in the clipboard
  /// text; false (and 1 x 1) without text.
  bool GetClipMatrixSize(int32_t& NCols, int32_t& NRows) const;
  /// Whether a block was copied (Paste is possible).
  bool HasCopiedBlock() const { return FHasCopy; }

  // ------------------------------------------------------------ sorting, search, other tables

  void SortCols(int32_t SortRowIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                bool IncludeHeaders);
  void SortRows(int32_t SortColIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                bool IncludeHeaders);
  void SortRowAttributes(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  void SortColAttributes(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  void SortColNames(bool Ascending, bool IgnoreCase, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                    int32_t HighRow);
  void SortColNames(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  void SortRowNames(bool Ascending, bool IgnoreCase, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                    int32_t HighRow);
  void SortRowNames(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  int32_t FindColIndex(const TDTNameStr& ColID) const { return FData->FindColIndex(ColID); }
  int32_t FindRowIndex(const TDTNameStr& RowID) const { return FData->FindRowIndex(RowID); }
  /// Edits the application's table instead of the own one (nullptr: the own
  /// one again). Its handlers are kept and called after the editor's, and
  /// given back when it is released, when the editor is freed, or left alone
  /// when the table is freed first (the editor then edits its own table).
  void AssignAnotherDataMatrix(TDataTable* NewDTab);
  /// Clone of ExtTab's table and its precisions; nothing for nullptr.
  void CopyContentsFrom(const TNTabEd* ExtTab);
  /// The table's copy of ExtTab's states (same dimensions); false otherwise.
  bool CopyCellStatesFrom(const TNTabEd* ExtTab);

  // ------------------------------------------------------------ events

  TNotifyEvent OnSelectionChanged;
  TBeforePopupEvent OnBeforePopup;
  TNotifyEvent OnChange;
  TNotifyEvent OnChangeSetup;
  /// Assigned: the "Clear" command calls it instead of clearing.
  TNotifyEvent OnClear;
  TNotifyEvent OnPaste;
  TOnPercentDoneEvent OnPercentDone;
  TNotifyEvent OnHeadingChanged;
  TNotifyEvent OnAttributeChanged;
  TNotifyEvent OnCellStateChanged;
  TNotifyEvent OnEmptyStChanged;
  TNotifyEvent OnLayoutChanged;
  TBeforeRenderCellEvent OnBeforeRenderCell;
  /// The editor's text of a cell (data coordinates) may be changed.
  TGetEditEvent OnGetEditText;
  /// A text was stored (data coordinates).
  TSetEditEvent OnSetEditText;
  TNotifyEvent OnTopLeftChanged;

protected:
  void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
  void Paint() override;
  std::string GetEditText(int32_t ACol, int32_t ARow) override;
  void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
  bool CanEditShow() override;
  TEditStyle GetEditStyle(int32_t ACol, int32_t ARow) override;
  TInplaceEdit* CreateEditor() override;
  void TopLeftChanged() override;
  void SelectionMoved(const TGridRect& OldSel) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  void ColWidthsChanged() override;
  void RowHeightsChanged() override;

private:
  /// While one lives the table's events are not forwarded; its end repaints.
  class TQuiet {
  public:
    explicit TQuiet(TNTabEd& Editor);
    ~TQuiet();
    TQuiet(const TQuiet&) = delete;
    TQuiet& operator=(const TQuiet&) = delete;

  private:
    TNTabEd& FEditor;
  };
  struct THandlers;
  enum THeaderKind : uint8_t { hkNone, hkColName, hkColAttrib, hkRowName, hkRowAttrib };

  int32_t ColOffset() const { return FAttribRowVisible ? 1 : 0; }
  int32_t RowOffset() const { return FAttribColVisible ? 1 : 0; }
  bool ValidCell(int32_t c, int32_t r) const {
    return c >= 1 && c <= FData->NrOfColumns() && r >= 1 && r <= FData->NrOfRows();
  }
  bool Protected(int32_t c, int32_t r) const { return (FData->CellState(c, r) & csProtected) != 0; }
  bool RangeActive() const { return !(FVRangeLow == 0 && FVRangeHigh == 0); }
  /// The value clamped to the value range when it is active (reversed
  /// bounds exchanged, NaN bounds ignored, NaN values unclamped).
  double ClampToRange(double x) const;
  int32_t ClampOrdinal(int32_t n) const;
  bool IsNominalColumn(int32_t c) const;

  // Table binding (Vexa_ntabed.cpp).
  void HookTable(TDataTable& Table);
  void UnhookTable(TDataTable& Table, bool Restore);
  void BindTable(TDataTable* Table);
  void TableChanged(void (TNTabEd::*Fire)());
  void TableResized(int32_t OldCols, int32_t OldRows, int32_t NewCols, int32_t NewRows);
  /// Brings the grid and the precisions to the table's dimensions.
  void FollowTable(int32_t OldCols, int32_t NewCols);
  void ResizePrecisions(int32_t NewCols);
  void SyncGridSize();
  void Fire(const TNotifyEvent& Event);
  void FireChange() { Fire(OnChange); }
  void FireChangeSetup() { Fire(OnChangeSetup); }
  void FireHeading() { Fire(OnHeadingChanged); }
  void FireAttribute() { Fire(OnAttributeChanged); }
  void FireCellState() { Fire(OnCellStateChanged); }
  /// Runs a table operation that may allocate; a refusal raises the
  /// editor's message with nothing changed.
  template <class F>
  void Guarded(F&& Operation) {
    try {
      Operation();
    } catch (const EVexaDataTableError&) {
      RaiseOutOfMemory();
    } catch (const EVexaMatrixError&) {
      RaiseOutOfMemory();
    } catch (const std::bad_alloc&) {
      RaiseOutOfMemory();
    } catch (const std::length_error&) {
      RaiseOutOfMemory();
    }
  }
  /// EVexaNTabedError "...\": not enough memory on heap".
  [[noreturn]] void RaiseOutOfMemory() const;
  /// The current data selection clipped to the table.
  TGridRect DataSelection() const;
  void SelectData(int32_t LeftC, int32_t TopR, int32_t RightC, int32_t BottomR);
  /// Shows or hides the attribute column (GridColumn) or row.
  void ShowAttributeLine(bool GridColumn, bool Value);
  /// The selection's corner opposite the current cell (data coordinates).
  TGridCoord DataAnchor() const;
  void RestoreSelection(TGridCoord Anchor, TGridCoord Current);

  /// The text of a data cell of a column whose kind and precision are known.
  std::string CellTextIn(int32_t c, int32_t r, bool Nominal, int32_t ColPrecision) const;

  // Painting and sizes (Vexa_ntabed_paint.cpp).
  void DrawHeaderCell(TCanvas& Canvas, int32_t GCol, int32_t GRow, const TRect& R);
  void DrawDataCell(TCanvas& Canvas, int32_t c, int32_t r, const TRect& R, bool Selected);
  void PaintEmptyMessage();
  std::string HeaderText(int32_t GCol, int32_t GRow) const;
  std::string CursorText() const;

  // Editing and mouse (Vexa_ntabed_edit.cpp).
  void StoreNominal(int32_t c, int32_t r, const std::string& Text);
  void StoreNumber(int32_t c, int32_t r, const std::string& Text);
  void AdvanceAfterEnter();
  void UpdateCursorText();

  // Popups and small editors (Vexa_ntabed_popups.cpp).
  void CreatePopups();
  void CreateSmallEditors();
  void OpenDataPopup(TPoint Client);
  void OpenHeaderPopup(int32_t GCol, int32_t GRow);
  void PopupHeaderAgain();
  void HeaderPopupClosed();
  void MarkCommand(uint8_t Bit, bool Set, int32_t What);
  void ClearCommand();
  void ToggleReadOnlyCommand();
  void SelectAllCommand();
  void ToggleEmptyCommand();
  void ResetEmptyCommand();
  void EditHeadingCommand();
  void ChangePrecisionCommand();
  void SelectLineCommand();
  void InsertLineCommand();
  void DeleteLineCommand();
  void OpenCommentEditor();
  void CloseCommentEditor(bool Store);
  void CloseNameEditor(bool Store);
  void InvertHeaderOutline();
  THeaderKind HeaderKindAt(int32_t GCol, int32_t GRow) const;
  TMenuItem* DItem(int32_t k) const;
  TMenuItem* HItem(int32_t k) const;

  // Clipboard (Vexa_ntabed_clipboard.cpp).
  std::string BlockText(const TGridRect& Block) const;

  // Structure and sorting (Vexa_ntabed_structure.cpp).
  template <class F>
  void SortMovingColumns(F&& Sort);
  /// Runs a state operation of the table quietly, then OnCellStateChanged.
  template <class F>
  void ChangeStates(F&& Operation);
  /// Inserts a column (row) before ix; Name, when given, names it.
  void InsertLine(bool Column, int32_t ix, const std::string& Name);
  void RemoveLine(bool Column, int32_t ix);

  TDataTable* FData = nullptr;
  std::unique_ptr<TDataTable> FOwnTable;
  std::unique_ptr<TDataTable> FCopyTable;
  std::unique_ptr<THandlers> FSupplied;  ///< the supplied table's own handlers
  std::vector<uint8_t> FPrecision;       ///< per data column: 0..10 or 255
  int32_t FQuiet = 0;                    ///< >0: table events are not forwarded
  bool FHasCopy = false;

  bool FAutoAdvance = true;
  TOrientation FAutoAdvanceDir = orVertical;
  bool FAttribRowVisible = true;
  bool FAttribColVisible = false;
  bool FBlockInternalPopup = false;
  bool FCommentEditingAllowed = true;
  bool FDataReadOnly = false;
  bool FClipboardUseFullPrec = true;
  int32_t FNomEditDropDownCount = 8;
  int32_t FNumWidth = 1;
  bool FOptimizeRowHeight = false;
  bool FShowCellCursor = true;
  double FVRangeLow = 0;
  double FVRangeHigh = 0;
  std::string FEmptyMessage;
  bool FBoldMarks = true;
  bool FBoldSelHeads = true;
  bool FSuppressPaint = false;
  TColor FColorEmptyMsg = clBlack;
  TColor FColorNormal = 0x002000;
  TColor FColorSelected = 0x404040;
  TColor FColorMarkedA = clRed;
  TColor FColorMarkedB = clBlue;
  TColor FColorMarkedBoth = 0xCC00BB;
  TColor FColorRangeSelFG = 0x80552C;
  TColor FColorRangeSelBG = 0xF8E8E0;
  int32_t FAttribColWidth = 32;   ///< kept while the attribute column is hidden
  int32_t FAttribRowHeight = 24;  ///< kept while the attribute row is hidden
  std::string FCursorText;

  TPopupMenu* FPopupD = nullptr;
  TPopupMenu* FPopupH = nullptr;
  int32_t FPopupDMask = -1;
  int32_t FPopupHMask = -1;
  TEdit* FNameEditor = nullptr;
  TMemo* FCommentEditor = nullptr;
  TGridCoord FLastCell{-1, -1};  ///< grid cell of the last right click
  TPoint FLastPoint;             ///< client point of the last right click
  THeaderKind FHeaderKind = hkNone;
  TRect FOutline;                ///< inverted header outline (empty: none)
  bool FSwallowContext = false;  ///< the last right press was used up
};

}  // namespace vexa
