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

/// The numeric table editor: a grid over a TDataTable with marks, popups and the clipboard.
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

  /// With AutoAdvance Enter stores the text and moves to the next cell (default true).
  ///@{
  bool AutoAdvance() const { return FAutoAdvance; }
  void SetAutoAdvance(bool Value) { FAutoAdvance = Value; }
  ///@}
  /// orVertical: Enter moves down; orHorizontal: right.
  ///@{
  TOrientation AutoAdvanceDir() const { return FAutoAdvanceDir; }
  void SetAutoAdvanceDir(TOrientation Value) { FAutoAdvanceDir = Value; }
  ///@}
  /// Shows or hides the row-attribute column (grid column 1, default shown);
  /// sizes stay with their lines; OnChangeSetup.
  ///@{
  bool AttribRowVisible() const { return FAttribRowVisible; }
  void SetAttribRowVisible(bool Value);
  ///@}
  /// Shows or hides the column-attribute row (grid row 1, default hidden);
  /// sizes stay with their lines; OnChangeSetup.
  ///@{
  bool AttribColVisible() const { return FAttribColVisible; }
  void SetAttribColVisible(bool Value);
  ///@}
  /// True opens neither built-in popup nor the comment editor on a right
  /// click (the control's PopupMenu opens instead).
  ///@{
  bool BlockInternalPopup() const { return FBlockInternalPopup; }
  void SetBlockInternalPopup(bool Value) { FBlockInternalPopup = Value; }
  ///@}
  /// A right click on the top-left cell opens the comment editor (default true).
  ///@{
  bool CommentEditingAllowed() const { return FCommentEditingAllowed; }
  void SetCommentEditingAllowed(bool Value) { FCommentEditingAllowed = Value; }
  ///@}
  /// The table's comment.
  ///@{
  std::string Comment() const { return FData->Comment(); }
  void SetComment(const std::string& Value);
  ///@}
  /// True hides the in-place editor, switches editing off and swallows typed keys.
  ///@{
  bool DataReadOnly() const { return FDataReadOnly; }
  void SetDataReadOnly(bool Value);
  ///@}
  /// Copy writes numbers with 17 significant digits (true, default) instead
  /// of the column's precision.
  ///@{
  bool ClipboardUseFullPrec() const { return FClipboardUseFullPrec; }
  void SetClipboardUseFullPrec(bool Value) { FClipboardUseFullPrec = Value; }
  ///@}
  /// Lines of the pick list of nominal and ordinal columns (at least 1, default 8).
  ///@{
  int32_t NomEditDropDownCount() const { return FNomEditDropDownCount; }
  void SetNomEditDropDownCount(int32_t Value);
  ///@}
  /// Field width of numbers (and significant digits in scientific
  /// notation), default 1; values outside 1..20 are ignored.
  ///@{
  int32_t NumWidth() const { return FNumWidth; }
  void SetNumWidth(int32_t Value);
  ///@}
  /// Each paint sets the default row height to AutoRowHeight(-1, 2) when it differs.
  ///@{
  bool OptimizeRowHeight() const { return FOptimizeRowHeight; }
  void SetOptimizeRowHeight(bool Value);
  ///@}
  /// The top-left cell shows the current cell as "column:row" (default true).
  ///@{
  bool ShowCellCursor() const { return FShowCellCursor; }
  void SetShowCellCursor(bool Value);
  ///@}
  /// Lower bound of the value range that typed, set and pasted values are
  /// clamped to; the range is inactive while both bounds are 0 (default).
  ///@{
  double VRangeLow() const { return FVRangeLow; }
  void SetVRangeLow(double Value) { FVRangeLow = Value; }
  ///@}
  /// Upper bound of the value range (a reversed pair is exchanged at use).
  ///@{
  double VRangeHigh() const { return FVRangeHigh; }
  void SetVRangeHigh(double Value) { FVRangeHigh = Value; }
  ///@}
  /// Text shown centred when the table has no rows, its lines split at "|".
  ///@{
  const std::string& EmptyMessage() const { return FEmptyMessage; }
  void SetEmptyMessage(const std::string& Value);
  ///@}
  /// Marked cells are drawn in bold (default true).
  ///@{
  bool BoldMarks() const { return FBoldMarks; }
  void SetBoldMarks(bool Value);
  ///@}
  /// The headers of the selected lines are drawn in bold (default true).
  ///@{
  bool BoldSelHeads() const { return FBoldSelHeads; }
  void SetBoldSelHeads(bool Value);
  ///@}
  /// While true nothing is painted; setting it false repaints.
  ///@{
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool Value);
  ///@}

  // ------------------------------------------------------------ colours

  /// Background of the control (the control's Color, default clWindow).
  ///@{
  TColor ColorBackground() const { return Color(); }
  void SetColorBackground(TColor Value) { SetColor(Value); }
  ///@}
  /// Colour of EmptyMessage (default clBlack).
  ///@{
  TColor ColorEmptyMsg() const { return FColorEmptyMsg; }
  void SetColorEmptyMsg(TColor Value);
  ///@}
  /// Background of the header cells (the grid's FixedColor, default clBtnFace).
  ///@{
  TColor ColorFixed() const { return FixedColor(); }
  void SetColorFixed(TColor Value) { SetFixedColor(Value); }
  ///@}
  /// Text colour of unmarked data cells (default 0x002000).
  ///@{
  TColor ColorNormal() const { return FColorNormal; }
  void SetColorNormal(TColor Value);
  ///@}
  /// Text colour of the headers of the selected lines (default 0x404040).
  ///@{
  TColor ColorSelected() const { return FColorSelected; }
  void SetColorSelected(TColor Value);
  ///@}
  /// Text colour of cells with mark A only (default clRed).
  ///@{
  TColor ColorMarkedA() const { return FColorMarkedA; }
  void SetColorMarkedA(TColor Value);
  ///@}
  /// Text colour of cells with mark B only (default clBlue).
  ///@{
  TColor ColorMarkedB() const { return FColorMarkedB; }
  void SetColorMarkedB(TColor Value);
  ///@}
  /// Text colour of cells with both marks (default 0xCC00BB).
  ///@{
  TColor ColorMarkedBoth() const { return FColorMarkedBoth; }
  void SetColorMarkedBoth(TColor Value);
  ///@}
  /// Text colour of a selected block of cells (default 0x80552C).
  ///@{
  TColor ColorRangeSelFG() const { return FColorRangeSelFG; }
  void SetColorRangeSelFG(TColor Value);
  ///@}
  /// Background of a selected block of cells (default 0xF8E8E0).
  ///@{
  TColor ColorRangeSelBG() const { return FColorRangeSelBG; }
  void SetColorRangeSelBG(TColor Value);
  ///@}

  // ------------------------------------------------------------ layout (data indices)

  /// Number of data columns.
  int32_t NrOfColumns() const { return FData->NrOfColumns(); }
  /// Resizes the table (rows kept); new columns copy the last column's
  /// precision and width; OnChangeSetup. n < 1 is ignored. A refused
  /// allocation raises "...\": not enough memory on heap" with nothing changed.
  void SetNrOfColumns(int32_t n);
  /// Number of data rows.
  int32_t NrOfRows() const { return FData->NrOfRows(); }
  /// The same for rows (columns kept); n < 1 is ignored; OnChangeSetup.
  void SetNrOfRows(int32_t n);
  /// Both in one step (one OnChangeSetup).
  void Redimension(int32_t NrCols, int32_t NrRows);
  /// First data column shown.
  ///@{
  int32_t LeftCol() const;
  void SetLeftCol(int32_t Value);
  ///@}
  /// First data row shown.
  ///@{
  int32_t TopRow() const;
  void SetTopRow(int32_t Value);
  ///@}
  /// Width in pixels: c > 0 a data column, 0 the name column, -1 the
  /// attribute column (kept while it is hidden); other columns read
  /// DefaultColWidth and are not written. Changes fire OnLayoutChanged.
  ///@{
  int32_t ColWidths(int32_t c) const;
  void SetColWidths(int32_t c, int32_t Value);
  ///@}
  /// Height in pixels: r > 0 a data row, 0 the name row, -1 the attribute
  /// row (kept while it is hidden); other rows read DefaultRowHeight and are
  /// not written. Changes fire OnLayoutChanged.
  ///@{
  int32_t RowHeights(int32_t r) const;
  void SetRowHeights(int32_t r, int32_t Value);
  ///@}
  /// The selected block in data coordinates.
  TGridRect Selection() const;
  /// Selects a block of data cells (clamped to the table).
  void SetSelection(const TGridRect& Value);
  /// The current data column.
  int32_t CurrentCol() const { return Col() - ColOffset(); }
  /// The current data row.
  int32_t CurrentRow() const { return Row() - RowOffset(); }

  /// Precision of a column: 0..8 decimals in fixed notation; 9, 10 and 255
  /// scientific (0 outside the table).
  int32_t Precision(int32_t c) const;
  /// Negative or 255 stores 255, 11..254 (and more) store 10; repaints and
  /// fires OnLayoutChanged.
  void SetPrecision(int32_t c, int32_t Value) { SetDecPlaces(c, Value); }
  /// The same as SetPrecision; columns outside the table are ignored.
  void SetDecPlaces(int32_t ColNr, int32_t Dp);

  // ------------------------------------------------------------ cells (data indices)

  /// The stored value of a cell.
  double Elem(int32_t ACol, int32_t ARow) const { return FData->Elem(ACol, ARow); }
  /// Stores the value, clamped to the value range when it is active; OnChange.
  void SetElem(int32_t ACol, int32_t ARow, double Value);
  /// The state byte of a cell (bits listed at the top of this header).
  uint8_t CellState(int32_t ACol, int32_t ARow) const { return FData->CellState(ACol, ARow); }
  /// Stores the byte as given; OnCellStateChanged (OnEmptyStChanged too when
  /// bit 2 changed). Cells outside the table are ignored.
  void SetCellState(int32_t ACol, int32_t ARow, uint8_t Value);
  /// Mark A (state bit 64); setting repaints and fires OnCellStateChanged,
  /// cells outside the table are ignored.
  ///@{
  bool ElemMarkedA(int32_t ACol, int32_t ARow) const { return (CellState(ACol, ARow) & csMark1) != 0; }
  void SetElemMarkedA(int32_t ACol, int32_t ARow, bool Value);
  ///@}
  /// Mark B (state bit 128); setting repaints and fires OnCellStateChanged,
  /// cells outside the table are ignored.
  ///@{
  bool ElemMarkedB(int32_t ACol, int32_t ARow) const { return (CellState(ACol, ARow) & csMark2) != 0; }
  void SetElemMarkedB(int32_t ACol, int32_t ARow, bool Value);
  ///@}
  /// The table's test whether the cell holds a usable number.
  bool IsNumber(int32_t ACol, int32_t ARow) const { return FData->IsNumber(ACol, ARow); }
  /// Whether the cell is empty (state bit 2).
  bool IsEmpty(int32_t ACol, int32_t ARow) const { return FData->IsEmpty(ACol, ARow); }
  /// Sets or clears bit 2; OnEmptyStChanged.
  void SetIsEmpty(int32_t ACol, int32_t ARow, bool Value);
  /// Attribute of a data row (the table's; a change fires OnAttributeChanged).
  ///@{
  int32_t RowAttrib(int32_t r) const { return FData->RowAttrib(r); }
  void SetRowAttrib(int32_t r, int32_t Value);
  ///@}
  /// Attribute of a data column (the table's; a change fires OnAttributeChanged).
  ///@{
  int32_t ColAttrib(int32_t c) const { return FData->ColAttrib(c); }
  void SetColAttrib(int32_t c, int32_t Value);
  ///@}
  /// Name of a data column (the table's; a change fires OnHeadingChanged).
  ///@{
  TDTNameStr ColName(int32_t c) const { return FData->ColName(c); }
  void SetColName(int32_t c, const TDTNameStr& Value);
  ///@}
  /// Name of a data row (the table's; a change fires OnHeadingChanged).
  ///@{
  TDTNameStr RowName(int32_t r) const { return FData->RowName(r); }
  void SetRowName(int32_t r, const TDTNameStr& Value);
  ///@}
  /// The text a data cell shows (before OnBeforeRenderCell).
  std::string CellText(int32_t ACol, int32_t ARow) const;

  // ------------------------------------------------------------ popups

  /// Captions of the data popup's items 1..13, cut to 50 bytes; "" outside.
  ///@{
  std::string PopupDCaptions(int32_t k) const;
  void SetPopupDCaptions(int32_t k, const std::string& Value);
  ///@}
  /// Captions of the header popup's items 1..5, cut to 50 bytes; "" outside
  /// (items 3..5 are renamed for columns or rows when the popup opens).
  ///@{
  std::string PopupHCaptions(int32_t k) const;
  void SetPopupHCaptions(int32_t k, const std::string& Value);
  ///@}
  /// Captions of the items 1..4 ("Range", "Column", "Row", "All") of both
  /// mark submenus, cut to 50 bytes; "" outside.
  ///@{
  std::string PopupMCaptions(int32_t k) const;
  void SetPopupMCaptions(int32_t k, const std::string& Value);
  ///@}
  /// The same for both unmark submenus.
  ///@{
  std::string PopupUCaptions(int32_t k) const;
  void SetPopupUCaptions(int32_t k, const std::string& Value);
  ///@}
  /// Item k of the data popup is shown and enabled only when bit 2^(k-1) is
  /// set (default -1: all).
  ///@{
  int32_t PopupDMask() const { return FPopupDMask; }
  void SetPopupDMask(int32_t Value) { FPopupDMask = Value; }
  ///@}
  /// Item k of the header popup is enabled only when bit 2^(k-1) is set
  /// (default -1: all).
  ///@{
  int32_t PopupHMask() const { return FPopupHMask; }
  void SetPopupHMask(int32_t Value) { FPopupHMask = Value; }
  ///@}
  /// The built-in data popup ("PopupDTAction").
  TPopupMenu& DataPopup() const { return *FPopupD; }
  /// The built-in header popup ("PopupHTAction").
  TPopupMenu& HeaderPopup() const { return *FPopupH; }
  /// The name editor (nullptr in the form designer).
  TEdit* NameEditor() const { return FNameEditor; }
  /// The comment editor (nullptr in the form designer).
  TMemo* CommentEditor() const { return FCommentEditor; }
  /// Whether the name editor is open.
  bool NameEditing() const;
  /// Whether the comment editor is open.
  bool CommentEditing() const;

  // ------------------------------------------------------------ structure

  /// Inserts before ix (1 <= ix <= count + 1); the new column copies the
  /// precision of its left neighbour (the right one at 1). OnChangeSetup.
  void InsertRow(int32_t ix);
  /// The same for a column.
  void InsertColumn(int32_t ix);
  /// Removes when 1 <= ix <= count and at least two exist. OnChangeSetup.
  void RemoveRow(int32_t ix);
  /// The same for a column (its precision goes with it).
  void RemoveColumn(int32_t ix);
  /// Reverses the order of the columns, precisions included; OnChange, OnChangeSetup.
  void MirrorColumns();
  /// Reverses the order of the rows; OnChange, OnChangeSetup.
  void MirrorRows();
  /// The table's Clear (names, attributes, states and values to defaults).
  void Clear();
  /// Every value of the table becomes Value; OnChange.
  void Fill(double Value);
  /// Writes Value into every cell whose state shares a bit with Statemask;
  /// the number written (OnChange when it is not 0).
  int32_t FillMarkedCells(double Value, uint8_t Statemask);

  // ------------------------------------------------------------ marks

  /// Whether a cell of the row carries mark A or B.
  bool IfRowMarked(int32_t Row) const;
  /// Whether a cell of the column carries mark A or B.
  bool IfColumnMarked(int32_t Col) const;
  /// Whether a cell of the table carries mark A or B.
  bool IfAnyMarked() const;
  /// Number of cells with mark A.
  int32_t NrOfMarkedDataA() const;
  /// Number of cells with mark B.
  int32_t NrOfMarkedDataB() const;
  /// Clears both marks of every cell; OnCellStateChanged.
  void UnMarkAllElems();
  /// Sets mark A on every cell; OnCellStateChanged.
  void MarkAllElemsA();
  /// Sets mark B on every cell; OnCellStateChanged.
  void MarkAllElemsB();
  /// Inverts the state bits of StateMask in every cell; OnCellStateChanged
  /// (and OnEmptyStChanged for a mask with bit 2).
  void InvertCellStates(uint8_t StateMask);
  /// Swaps marks A and B of every cell; OnCellStateChanged.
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

  /// Orders the columns LowCol..HighCol of the block by the values of row
  /// SortRowIx (states follow; with IncludeHeaders names, attributes and
  /// precisions too); painted once; OnChange (and OnChangeSetup with headers).
  void SortCols(int32_t SortRowIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                bool IncludeHeaders);
  /// Orders the rows LowRow..HighRow of the block by the values of column
  /// SortColIx (states follow; with IncludeHeaders names and attributes too);
  /// OnChange (and OnChangeSetup with headers).
  void SortRows(int32_t SortColIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                bool IncludeHeaders);
  /// Orders the rows LowRow..HighRow by their attributes, moving names and the
  /// values and states of the columns LowCol..HighCol; OnChange, OnChangeSetup.
  void SortRowAttributes(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  /// Orders the columns LowCol..HighCol by their attributes, moving names,
  /// precisions and the values and states of the rows LowRow..HighRow;
  /// OnChange, OnChangeSetup.
  void SortColAttributes(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  /// Orders the columns LowCol..HighCol by name (bytes, or ASCII letters
  /// folded with IgnoreCase), moving attributes, precisions and the values
  /// and states of the rows LowRow..HighRow; OnChange, OnChangeSetup.
  void SortColNames(bool Ascending, bool IgnoreCase, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                    int32_t HighRow);
  /// The same comparing names as bytes.
  void SortColNames(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  /// Orders the rows LowRow..HighRow by name (bytes, or ASCII letters folded
  /// with IgnoreCase), moving attributes and the values and states of the
  /// columns LowCol..HighCol; OnChange, OnChangeSetup.
  void SortRowNames(bool Ascending, bool IgnoreCase, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                    int32_t HighRow);
  /// The same comparing names as bytes.
  void SortRowNames(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  /// First column whose name, trimmed and upper-cased, equals ColID treated
  /// the same way; 0 when none.
  int32_t FindColIndex(const TDTNameStr& ColID) const { return FData->FindColIndex(ColID); }
  /// The same for rows.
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

  /// The current cell or the selected block moved.
  TNotifyEvent OnSelectionChanged;
  /// Before a built-in popup opens; the handler may change the menu.
  TBeforePopupEvent OnBeforePopup;
  /// Values changed.
  TNotifyEvent OnChange;
  /// The structure or setup changed (dimensions, lines, attribute lines shown
  /// or hidden, another table, the popup's "Data Read-Only").
  TNotifyEvent OnChangeSetup;
  /// Assigned: the "Clear" command calls it instead of clearing.
  TNotifyEvent OnClear;
  /// After PasteFromCopy and ExtractFromClipboard.
  TNotifyEvent OnPaste;
  /// Progress of long table operations, forwarded from the table.
  TOnPercentDoneEvent OnPercentDone;
  /// A row or column name was changed (or a header edited in the name editor).
  TNotifyEvent OnHeadingChanged;
  /// A row or column attribute was changed.
  TNotifyEvent OnAttributeChanged;
  /// Cell states (marks, protection, validity) changed.
  TNotifyEvent OnCellStateChanged;
  /// The empty bit (2) of cells changed.
  TNotifyEvent OnEmptyStChanged;
  /// A precision, column width or row height changed.
  TNotifyEvent OnLayoutChanged;
  /// Before each data cell is drawn; see TBeforeRenderCellEvent.
  TBeforeRenderCellEvent OnBeforeRenderCell;
  /// The editor's text of a cell (data coordinates) may be changed.
  TGetEditEvent OnGetEditText;
  /// A text was stored (data coordinates).
  TSetEditEvent OnSetEditText;
  /// The first shown column or row changed.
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
  /// On a protected cell or while read-only, keys other than Enter and the
  /// arrows close the in-place editor first.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  /// Enter with AutoAdvance moves on; typing on a protected cell or while
  /// read-only is swallowed.
  void KeyPress(char32_t& Key) override;
  /// A click on the top-left cell closes an open comment editor; clicks are
  /// ignored while the name editor is open.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  /// Fires OnLayoutChanged.
  void ColWidthsChanged() override;
  /// Fires OnLayoutChanged.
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
