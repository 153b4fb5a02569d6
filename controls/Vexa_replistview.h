#pragma once
/// @file
/// TReportListView, the grid that shows a TRLData as a report: an optional
/// common header, column headers that sort on click, shaded row bands,
/// per-row selection and enabling, per-column selection, check boxes and
/// radio buttons, password columns, a highlighted row or column, an
/// empty-list message, an indicator between rows, automatic column widths, a
/// display order of the columns and in-place editing. A topic header of the
/// unit Vexa_replist (controls/Vexa_replist.h includes it); the rules are
/// described in docs/REPORT_LIST.md.
///
/// Indices: data columns and rows are 1-based, as in TRLData. The grid has
/// h header rows (0, 1 or 2: the common header when CommonHeaderVisible,
/// the column headers when ColumnHeadersVisible); data row r is grid row
/// r + h - 1, and grid column g shows data column ColumnOrder(g + 1).
///
/// @code
/// auto* view = new vexa::TReportListView(form);
/// view->SetParent(form);
/// view->SetNrOfColumns(3);
/// view->SetHeader(1, "Channel");
/// view->SetColumnCheckMode(2, vexa::cmBox);
/// const int32_t r = view->AddRow();
/// view->SetElem(1, r, "T1");
/// view->SetElemChecked(2, r, true);
/// @endcode

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/Vexa_replist.h"
#include "fundora/Vexa_dstruct.h"
#include "fundora/Vexa_vexabase.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_grids.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// Error class of the report list view.
VEXA_DECLARE_EXCEPTION(EVexaRepListError, EVexaError);

/// A click changes (Before...) or changed a check cell; State may be changed
/// before the change.
using TCheckStateChangeEvent = std::function<void(TObject* Sender, bool& State, int32_t Col, int32_t Row)>;
/// The row editor asks for a column's edit format; Format may be replaced.
using TRequestEditFormatEvent =
    std::function<void(TObject* Sender, int32_t Col, int32_t Row, std::string& Format)>;
/// Filtering asks for each row: Found (initially false) is combined with the
/// internal result by CombineWithInternalSearch (initially loOr).
using TBeforeFilterEvent =
    std::function<void(TObject* Sender, int32_t Row, bool& Found, TLogicOp& CombineWithInternalSearch)>;
/// Before a data cell is drawn or measured: colours, font style and text
/// may be changed.
using TRenderCellEvent =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, TColor& PenColor, TColor& BrushColor,
                       TColor& FontColor, TFontStyles& FontStyles, std::string& Text)>;
/// After Elem was read; the text may be changed.
using TReadCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, std::string& Text)>;
/// After a cursor key moved the selection.
using TCursorKeyActionEvent = std::function<void(TObject* Sender, uint16_t Key)>;

/// Reading order of the platform's texts; stored only.
enum TBiDiMode : uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

/// A report list on a grid: the rows and columns of its TRLData (Data())
/// shown as texts, check boxes and radio buttons, with sortable columns,
/// row selection, filters and a form that edits one row (EditRowEntries).
class VEXA_API TReportListView : public TCustomDrawGrid {
public:
  /// Five columns and four rows, column headers shown, painting suppressed
  /// until the window exists. Raises EVexaRepListError "Component
  /// \"<Name>\": failed to initialize table editor (out of memory)" when
  /// its storage cannot be had.
  explicit TReportListView(TComponent* AOwner);
  ~TReportListView() override;

  /// The list shown (owned by the view, never null).
  TRLData* Data() const { return FData; }

  // ---------------------------------------------------------------- dimensions

  /// Number of data columns.
  int32_t NrOfColumns() const { return FData->NrOfColumns(); }
  /// Resizes the data and the grid; new columns take the width of the old
  /// last one and left-aligned, not editable, not password flags; the
  /// display order becomes the identity; OnChangeSetup. A refused
  /// allocation raises EVexaRepListError "Component \"<Name>\": not enough
  /// memory on heap" with nothing changed.
  void SetNrOfColumns(int32_t Value);
  /// Number of data rows.
  int32_t NrOfRows() const { return FData->NrOfRows(); }
  /// The same for rows (negative values become 0); the grid selection goes
  /// to the first cell.
  void SetNrOfRows(int32_t Value);

  // ---------------------------------------------------------------- behaviour

  /// Enter moves the selection one row down.
  ///@{
  bool AutoAdvance() const { return FAutoAdvance; }
  void SetAutoAdvance(bool Value) { FAutoAdvance = Value; }
  ///@}
  /// 0 no row selection, 1 a single row, 2 several rows.
  ///@{
  int32_t RowSelectMode() const { return FRowSelectMode; }
  void SetRowSelectMode(int32_t Value) { FRowSelectMode = Value; }
  ///@}
  /// In row selection mode 2: a click selects its row alone, Ctrl toggles it, Shift extends from the anchor (true); every click toggles its row (false).
  ///@{
  bool UseCtrlForMultiSel() const { return FUseCtrlForMultiSel; }
  void SetUseCtrlForMultiSel(bool Value) { FUseCtrlForMultiSel = Value; }
  ///@}
  /// A click on a column header sorts by that column.
  ///@{
  bool SortEnabled() const { return FSortEnabled; }
  void SetSortEnabled(bool Value) { FSortEnabled = Value; }
  ///@}
  /// Empty cells of check columns show an unchecked box or circle and can be clicked (false: they stay blank).
  ///@{
  bool ShowEmptyCheckBoxes() const { return FShowEmptyCheckBoxes; }
  void SetShowEmptyCheckBoxes(bool Value);
  ///@}
  /// Clicks do not change check marks.
  ///@{
  bool CheckMarksReadOnly() const { return FCheckMarksReadOnly; }
  void SetCheckMarksReadOnly(bool Value);
  ///@}
  /// Height of a shading band in rows; 0 for no shading.
  ///@{
  int32_t RowColPattern() const { return FRowColPattern; }
  void SetRowColPattern(int32_t Value);
  ///@}
  /// The first grid column is fixed (does not scroll).
  bool FixedFirstColumn() const { return FFixedFirstColumn; }
  /// Makes the first grid column fixed; fires OnChange.
  void SetFixedFirstColumn(bool Value);
  /// Enables or disables the control and repaints.
  void SetEnabled(bool Value) override;
  /// While true nothing is painted; switching it off repaints.
  ///@{
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool Value);
  ///@}

  // ---------------------------------------------------------------- headers

  /// Text of the common header.
  const std::string& CommonHeader() const { return FData->CommonHeader(); }
  /// Lines separated by line feeds; fires OnChange.
  void SetCommonHeader(const std::string& Value) { FData->SetCommonHeader(Value); }
  /// Alignment of the common header's lines.
  ///@{
  TAlignment CommonHeaderAlignment() const { return FCommonHeaderAlignment; }
  void SetCommonHeaderAlignment(TAlignment Value);
  ///@}
  /// Shows the common header as the first grid row.
  ///@{
  bool CommonHeaderVisible() const { return FCommonHeaderVisible; }
  void SetCommonHeaderVisible(bool Value);
  ///@}
  /// Height of the common header row in pixels.
  ///@{
  int32_t CommonHeaderHeight() const { return FCommonHeaderHeight; }
  void SetCommonHeaderHeight(int32_t Value);
  ///@}
  /// Shows the column headers as a grid row.
  ///@{
  bool ColumnHeadersVisible() const { return FColumnHeadersVisible; }
  void SetColumnHeadersVisible(bool Value);
  ///@}
  /// Height of the column header row in pixels.
  ///@{
  int32_t ColumnHeadersHeight() const { return FColumnHeadersHeight; }
  void SetColumnHeadersHeight(int32_t Value);
  ///@}
  /// Header rows of the grid (0, 1 or 2).
  int32_t HeaderRows() const { return (FCommonHeaderVisible ? 1 : 0) + (FColumnHeadersVisible ? 1 : 0); }
  /// Also reapplies the header heights.
  void SetDefaultRowHeight(int32_t Value);
  /// Shown centred below the headers while the list has no rows.
  const std::string& EmptyMessage() const { return FEmptyMessage; }
  /// Lines separated by "|"; fires OnChangeSetup.
  void SetEmptyMessage(const std::string& Value);

  // ---------------------------------------------------------------- colours

  /// Background of the highlighted row or column (HighLightRow, HighLightColumn).
  ///@{
  TColor ColorHigh() const { return FColorHigh; }
  void SetColorHigh(TColor Value) { SetLook(FColorHigh, Value); }
  ///@}
  /// Text colour of the highlighted row or column.
  ///@{
  TColor ColorHighText() const { return FColorHighText; }
  void SetColorHighText(TColor Value) { SetLook(FColorHighText, Value); }
  ///@}
  /// Text colour of normal cells.
  ///@{
  TColor ColorText() const { return FColorText; }
  void SetColorText(TColor Value) { SetLook(FColorText, Value); }
  ///@}
  /// Background of unshaded rows.
  ///@{
  TColor ColorBkgdNormal() const { return FColorBkgdNormal; }
  void SetColorBkgdNormal(TColor Value) { SetLook(FColorBkgdNormal, Value); }
  ///@}
  /// Background of shaded row bands (RowColPattern).
  ///@{
  TColor ColorBkgdShaded() const { return FColorBkgdShaded; }
  void SetColorBkgdShaded(TColor Value) { SetLook(FColorBkgdShaded, Value); }
  ///@}
  /// The column header row and a fixed first column; the grid's FixedColor.
  ///@{
  TColor ColorColumnHd() const { return FixedColor(); }
  void SetColorColumnHd(TColor Value) { SetFixedColor(Value); }
  ///@}
  /// Text colour of the column headers.
  ///@{
  TColor ColorColumnHdText() const { return FColorColumnHdText; }
  void SetColorColumnHdText(TColor Value) { SetLook(FColorColumnHdText, Value); }
  ///@}
  /// Background of the common header.
  ///@{
  TColor ColorCommonHd() const { return FColorCommonHd; }
  void SetColorCommonHd(TColor Value) { SetLook(FColorCommonHd, Value); }
  ///@}
  /// Text colour of the common header.
  ///@{
  TColor ColorCommonHdText() const { return FColorCommonHdText; }
  void SetColorCommonHdText(TColor Value) { SetLook(FColorCommonHdText, Value); }
  ///@}
  /// Background of disabled rows.
  ///@{
  TColor ColorDisabledBkgd() const { return FColorDisabledBkgd; }
  void SetColorDisabledBkgd(TColor Value) { SetLook(FColorDisabledBkgd, Value); }
  ///@}
  /// Text colour of disabled rows.
  ///@{
  TColor ColorDisabledText() const { return FColorDisabledText; }
  void SetColorDisabledText(TColor Value) { SetLook(FColorDisabledText, Value); }
  ///@}
  /// Text colour of the empty-list message.
  ///@{
  TColor ColorEmptyMsg() const { return FColorEmptyMsg; }
  void SetColorEmptyMsg(TColor Value) { SetLook(FColorEmptyMsg, Value); }
  ///@}
  /// Background of selected rows.
  ///@{
  TColor ColorSelectedRow() const { return FColorSelectedRow; }
  void SetColorSelectedRow(TColor Value) { SetLook(FColorSelectedRow, Value); }
  ///@}
  /// Text colour of selected rows.
  ///@{
  TColor ColorSelectedRowText() const { return FColorSelectedRowText; }
  void SetColorSelectedRowText(TColor Value) { SetLook(FColorSelectedRowText, Value); }
  ///@}
  /// Background of selected columns.
  ///@{
  TColor ColorSelectedCol() const { return FColorSelectedCol; }
  void SetColorSelectedCol(TColor Value) { SetLook(FColorSelectedCol, Value); }
  ///@}
  /// Text colour of selected columns.
  ///@{
  TColor ColorSelectedColText() const { return FColorSelectedColText; }
  void SetColorSelectedColText(TColor Value) { SetLook(FColorSelectedColText, Value); }
  ///@}
  /// Background of cells whose row and column are both selected.
  ///@{
  TColor ColorSelectedBoth() const { return FColorSelectedBoth; }
  void SetColorSelectedBoth(TColor Value) { SetLook(FColorSelectedBoth, Value); }
  ///@}
  /// Text colour of cells whose row and column are both selected.
  ///@{
  TColor ColorSelectedBothText() const { return FColorSelectedBothText; }
  void SetColorSelectedBothText(TColor Value) { SetLook(FColorSelectedBothText, Value); }
  ///@}
  /// The highlighted row or column is drawn in bold.
  ///@{
  bool HighLightBold() const { return FHighLightBold; }
  void SetHighLightBold(bool Value);
  ///@}
  /// Data row (column) drawn in ColorHigh; 0 for none.
  ///@{
  int32_t HighLightRow() const { return FHighLightRow; }
  void SetHighLightRow(int32_t Value) { SetLook(FHighLightRow, Value); }
  ///@}
  /// Data column drawn in ColorHigh; 0 for none.
  ///@{
  int32_t HighLightColumn() const { return FHighLightColumn; }
  void SetHighLightColumn(int32_t Value) { SetLook(FHighLightColumn, Value); }
  ///@}
  /// Colour of the line between rows (InterRowIndicatorPos).
  ///@{
  TColor InterRowIndicatorColor() const { return FInterRowIndicatorColor; }
  void SetInterRowIndicatorColor(TColor Value) { SetLook(FInterRowIndicatorColor, Value); }
  ///@}
  /// Width in pixels of the line between rows.
  ///@{
  int32_t InterRowIndicatorWidth() const { return FInterRowIndicatorWidth; }
  void SetInterRowIndicatorWidth(int32_t Value) { SetLook(FInterRowIndicatorWidth, Value); }
  ///@}
  /// The line marks the gap above data row k (0 for none).
  ///@{
  int32_t InterRowIndicatorPos() const { return FInterRowIndicatorPos; }
  void SetInterRowIndicatorPos(int32_t Value) { SetLook(FInterRowIndicatorPos, Value); }
  ///@}

  // ---------------------------------------------------------------- scrolling (data indices)

  /// First visible data column (grid column + 1).
  int32_t LeftCol() const { return TCustomGrid::LeftCol() + 1; }
  /// Limited to NrOfColumns, raised to the fixed column count + 1.
  void SetLeftCol(int32_t Value);
  /// First visible data row.
  int32_t TopRow() const { return TCustomGrid::TopRow() - HeaderRows() + 1; }
  /// Limited to the last row, raised to 1.
  void SetTopRow(int32_t Value);

  // ---------------------------------------------------------------- platform looks, stored only

  /// Reading order; stored only, the view draws left to right.
  ///@{
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value) { FBiDiMode = Value; }
  ///@}
  /// Takes BiDiMode from the parent; stored only.
  ///@{
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value) { FParentBiDiMode = Value; }
  ///@}
  /// Takes the 3-D look from the parent; stored only.
  ///@{
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value) { FParentCtl3D = Value; }
  ///@}

  // ---------------------------------------------------------------- cells (forwarded)

  /// The visible text, passed through OnReadCell.
  ///@{
  std::string Elem(int32_t ACol, int32_t ARow);
  void SetElem(int32_t ACol, int32_t ARow, const std::string& Value) { FData->SetElem(ACol, ARow, Value); }
  ///@}
  /// Check mark of a data cell (column, row).
  ///@{
  bool ElemChecked(int32_t ACol, int32_t ARow) const { return FData->ElemChecked(ACol, ARow); }
  void SetElemChecked(int32_t ACol, int32_t ARow, bool Value) { FData->SetElemChecked(ACol, ARow, Value); }
  ///@}
  /// As TRLData::AsNumber; the error reads "Class TReportListView: invalid
  /// numeric string: [<col>,<row>]: <stored cell>".
  double AsNumber(int32_t ACol, int32_t ARow) const;
  /// Default text of a cell from its column format (see TRLData::DefaultValue).
  std::string DefaultValue(int32_t ACol, int32_t ARow) const { return FData->DefaultValue(ACol, ARow); }
  /// Header text of data column ColNr.
  ///@{
  TNameStrType Header(int32_t ColNr) const { return FData->Header(ColNr); }
  void SetHeader(int32_t ColNr, const TNameStrType& Value) { FData->SetHeader(ColNr, Value); }
  ///@}
  /// Edit format of a column, used by the row editor (see TRLData::ColumnFormat).
  ///@{
  TColFmtString ColumnFormat(int32_t ColNr) const { return FData->ColumnFormat(ColNr); }
  void SetColumnFormat(int32_t ColNr, const TColFmtString& Value) { FData->SetColumnFormat(ColNr, Value); }
  ///@}
  /// How a column's cells show check marks (see TRLData::ColumnCheckMode).
  ///@{
  TCheckMode ColumnCheckMode(int32_t ColNr) const { return FData->ColumnCheckMode(ColNr); }
  void SetColumnCheckMode(int32_t ColNr, TCheckMode Value) { FData->SetColumnCheckMode(ColNr, Value); }
  ///@}
  /// The column shows check boxes: cmBox (true) or cmNone (false).
  ///@{
  bool IsCheckedColumn(int32_t ColNr) const { return FData->IsCheckedColumn(ColNr); }
  void SetIsCheckedColumn(int32_t ColNr, bool Value) { FData->SetIsCheckedColumn(ColNr, Value); }
  ///@}
  /// Free comment stored with the list in its XML file.
  ///@{
  const std::string& Comment() const { return FData->Comment(); }
  void SetComment(const std::string& Value) { FData->SetComment(Value); }
  ///@}
  /// Identifier of the list in XML files.
  ///@{
  const std::string& DataID() const { return FData->DataID(); }
  void SetDataID(const std::string& Value) { FData->SetDataID(Value); }
  ///@}
  /// Primary column of the last sort (-1 when unsorted).
  int32_t LastSortColumn() const { return FData->LastSortColumn(); }
  /// Secondary column of the last sort (-1 for none).
  int32_t LastSortColumnSec() const { return FData->LastSortColumnSec(); }
  /// The last sort was ascending in its primary column.
  bool LastSortOrder() const { return FData->LastSortOrder(); }
  /// The last sort was ascending in its secondary column.
  bool LastSortOrderSec() const { return FData->LastSortOrderSec(); }
  /// Highest column whose header equals Head (contains it, with PartialMatch), ignoring ASCII case; -1 when none.
  int32_t ColumnIndex(const std::string& Head, bool PartialMatch) const {
    return FData->ColumnIndex(Head, PartialMatch);
  }
  /// First checked row of the column (see TRLData::FirstCheckedElemInCol).
  int32_t FirstCheckedElemInCol(int32_t ColNr) const { return FData->FirstCheckedElemInCol(ColNr); }
  /// First checked column of the row (see TRLData::FirstCheckedElemInRow).
  int32_t FirstCheckedElemInRow(int32_t RowNr) const { return FData->FirstCheckedElemInRow(RowNr); }
  /// Checked cells of the row.
  int32_t CountCheckedElemsInRow(int32_t Row) const { return FData->CountCheckedElemsInRow(Row); }
  /// Checked cells of the column in enabled rows.
  int32_t CountCheckedElemsInCol(int32_t Column) const;
  /// Sets the mark of every row of the column (see TRLData::SetAllCheckmarksOfCol).
  void SetAllCheckmarksOfCol(int32_t Column, bool Checked) { FData->SetAllCheckmarksOfCol(Column, Checked); }
  /// Inverts every check mark of the column.
  void InvertAllCheckmarksOfCol(int32_t Column) { FData->InvertAllCheckmarksOfCol(Column); }
  /// Copies the cell range as text to the clipboard: tab-separated or blank-padded, or with the given separator; the names first with AddHeader (see TRLData::CopyToClipBoard).
  void CopyToClipBoard(int32_t LeftCol, int32_t TopRow, int32_t RightCol, int32_t BottomRow, bool AddHeader,
                       bool UseTabs) {
    FData->CopyToClipBoard(LeftCol, TopRow, RightCol, BottomRow, AddHeader, UseTabs);
  }
  /// Copies the cell range as text to the clipboard: tab-separated or blank-padded, or with the given separator; the names first with AddHeader (see TRLData::CopyToClipBoard).
  void CopyToClipBoard(int32_t LeftCol, int32_t TopRow, int32_t RightCol, int32_t BottomRow, bool AddHeader,
                       const std::string& Separator) {
    FData->CopyToClipBoard(LeftCol, TopRow, RightCol, BottomRow, AddHeader, Separator);
  }

  // ---------------------------------------------------------------- files (forwarded; the view adjusts to the data)

  /// Reads a CSV file into the list (TRLData::ImportCSV) and adjusts the view; returns its code.
  [[nodiscard]] int32_t ImportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders);
  /// Writes the cell range to a CSV file (TRLData::ExportCSV); returns its code.
  [[nodiscard]] int32_t ExportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                    bool IncludeCommonHeader, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                    int32_t LastRow) {
    return FData->ExportCSV(FName, Delimiter, IncludeColHeaders, IncludeCommonHeader, FirstCol, FirstRow, LastCol,
                            LastRow);
  }
  /// One line of the file per cell of Column from row FirstRow on, rows added as needed; returns TRLData::LoadLinesFromFile's code and adjusts the view.
  [[nodiscard]] int32_t LoadLinesFromFile(int32_t Column, int32_t FirstRow, const std::string& FName);
  /// Writes the cell range as an HTML table (TRLData::ExportHTMLTable); false when the file cannot be written.
  [[nodiscard]] bool ExportHTMLTable(const std::string& FName, int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR,
                       std::span<const int32_t> ColumnSelection, int32_t Border, int32_t CellSpacing,
                       int32_t Cellpadding, bool IncludeHeader, const std::string& HeadClass,
                       const std::string& CellClass, const std::string& TableClass) {
    return FData->ExportHTMLTable(FName, LoC, LoR, HiC, HiR, ColumnSelection, Border, CellSpacing, Cellpadding,
                                  IncludeHeader, HeadClass, CellClass, TableClass);
  }
  /// Reads the list with the given DataID (any when empty) from XML text and adjusts the view; false and nothing changed on failure.
  [[nodiscard]] bool ReadFromXMLString(const std::string& InString, const std::string& DataID);
  /// The same from a stream.
  [[nodiscard]] bool ReadFromXMLStream(TStream* InStream, const std::string& DataID);
  /// The same from an open text file, from its current line.
  [[nodiscard]] bool ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID);
  /// The same from a file.
  [[nodiscard]] bool LoadFromXMLFile(const std::string& FName, const std::string& DataID);
  /// Writes the list as XML to a stream, with the XML header when CreateHeader.
  [[nodiscard]] bool WriteToXMLStream(TStream* OutStream, bool CreateHeader, const std::string& DataID) {
    return FData->WriteToXMLStream(OutStream, CreateHeader, DataID);
  }
  /// The same to an open text file.
  [[nodiscard]] bool WriteToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID) {
    return FData->WriteToOpenXMLFile(OutFile, CreateHeader, DataID);
  }
  /// Writes the list as an XML file.
  [[nodiscard]] bool SaveAsXMLFile(const std::string& FName, const std::string& DataID) {
    return FData->SaveAsXMLFile(FName, DataID);
  }

  // ---------------------------------------------------------------- columns of the view

  /// Data column shown at display position i (1-based); 0 outside.
  int32_t ColumnOrder(int32_t i) const;
  /// Width of data column c; 0 outside.
  int32_t ColWidths(int32_t c) const;
  /// Fires OnChangeSetup.
  void SetColWidths(int32_t c, int32_t Value);
  /// Selection state of data column c (outside: false, ignored).
  ///@{
  bool ColumnSelected(int32_t c) const;
  void SetColumnSelected(int32_t c, bool Value);
  ///@}
  /// Text alignment of data column c.
  ///@{
  TAlignment ColumnAlignment(int32_t c) const;
  void SetColumnAlignment(int32_t c, TAlignment Value);
  ///@}
  /// Data column c may be edited in place.
  ///@{
  bool ColumnEditable(int32_t c) const;
  void SetColumnEditable(int32_t c, bool Value);
  ///@}
  /// Data column c shows "******" instead of its text.
  ///@{
  bool ColumnIsPwd(int32_t c) const;
  void SetColumnIsPwd(int32_t c, bool Value);
  ///@}
  /// Column that orders ties when a header click sorts (-1 or 0: none).
  int32_t SecondarySortColumn() const { return FSecondarySortColumn; }
  /// Accepts -1..NrOfColumns; fires OnChangeSetup.
  void SetSecondarySortColumn(int32_t Value);
  /// Each entry (1..NrOfColumns) becomes the data column of its display
  /// position. False, nothing changed, unless the list has NrOfColumns
  /// entries; false when an entry was out of range (the others are taken).
  bool SetColumnOrder(std::span<const int32_t> ColList);

  // ---------------------------------------------------------------- rows of the view

  /// Selection state of data row r (outside: false, ignored).
  ///@{
  bool RowSelected(int32_t r) const;
  void SetRowSelected(int32_t r, bool Value);
  ///@}
  /// Enabled state of data row r; disabled rows are drawn in the disabled colours and cannot be selected.
  ///@{
  bool RowEnabled(int32_t r) const;
  void SetRowEnabled(int32_t r, bool Value);
  ///@}

  // ---------------------------------------------------------------- structure

  /// Appends a row and returns its index.
  int32_t AddRow();
  /// Inserts a row before r (appends one for r above NrOfRows); forgets the
  /// sort columns; returns r (the appended row's index).
  int32_t InsertRow(int32_t r);
  /// Inserts a column before c (1..NrOfColumns); the view's flags shift; the
  /// display order becomes the identity. Returns c.
  int32_t InsertColumn(int32_t c);
  /// The only row (column) is emptied instead and the count becomes 0.
  void RemoveRow(int32_t r);
  /// The display order becomes the identity.
  void RemoveColumn(int32_t c);
  /// Removes every selected row in one pass; OnSelectedChange.
  void RemoveSelectedRows();
  /// Removes every row whose cells are all empty, in one pass.
  void RemoveEmptyRows();
  /// Every data cell gets s; check columns keep each cell's state.
  void Fill(const std::string& s);
  /// Also resets the column flags and the display order.
  void Clear();
  /// Sorts by PrimCol in the given order and equal rows by SecCol (see TRLData::Sort); the grid selection stays on its record.
  void Sort(int32_t PrimCol, int32_t SecCol, bool Ascending);
  /// Sorts by PrimCol in the given order and equal rows by SecCol (see TRLData::Sort); the grid selection stays on its record.
  void Sort(int32_t PrimCol, int32_t SecCol, bool AscendPrim, bool AscendSec);
  /// Back to the unsorted order (see TRLData::UnSort).
  void UnSort();

  // ---------------------------------------------------------------- widths

  /// Width := DetermineMaxColWidth + Addon, at least 4.
  void AutoColWidth(int32_t ColNr, bool IncludeHeader, int32_t Addon);
  /// The same, then limited to MaxWidth.
  void AutoColWidth(int32_t ColNr, bool IncludeHeader, int32_t Addon, int32_t MaxWidth);
  /// AutoColWidth with MaxWidth for every column but ExpandColumn, which then gets the rest of the width (ExpandColWidth).
  void FitAllColWidths(int32_t ExpandColumn, bool IncludeHeader, int32_t Addon, int32_t MaxWidth,
                       int32_t RightMargin);
  /// Column ColIx gets the client width less RightMargin and the other
  /// columns, at least 16; OnChangeSetup.
  void ExpandColWidth(int32_t ColIx, int32_t RightMargin);
  /// Widest text of the column (after OnBeforeRenderCell) + 10.
  int32_t DetermineMaxColWidth(int32_t ColNr, bool IncludeHeader);

  // ---------------------------------------------------------------- selection and enabling

  /// Enables every row; OnSelectedChange.
  void EnableAllRows();
  /// Disables every row; OnSelectedChange.
  void DisableAllRows();
  /// Selects every row; OnSelectedChange.
  void SelectAllRows();
  /// Deselects every row; OnSelectedChange.
  void DeselectAllRows();
  /// Selects every column; OnSelectedChange.
  void SelectAllColumns();
  /// Deselects every column; OnSelectedChange.
  void DeselectAllColumns();
  /// Selects only this row; OnSelectedChange.
  void SelectRow(int32_t RowNr);
  /// Selects only this column; OnSelectedChange.
  void SelectColumn(int32_t ColNr);
  /// Selects data row Row alone and scrolls it to the middle of the view (nothing for a row outside).
  void CenterScrollAndSelect(int32_t Row);
  /// First selected row; 0 when none or when it is disabled.
  int32_t FirstSelectedRow() const;
  /// First selected column; 0 when none.
  int32_t FirstSelectedColumn() const;
  /// Number of enabled rows.
  int32_t NumEnabledRows() const;
  /// Number of selected rows.
  int32_t NumSelectedRows() const;
  /// Number of selected columns.
  int32_t NumSelectedColumns() const;
  /// The selected rows in ascending order.
  TIntArray GetSelectedRows() const;
  /// Entries outside 1..NrOfRows are skipped; OnSelectedChange.
  void SetSelectedRows(const TIntArray& SelList);
  /// Data column and row under a client point: row 0 outside the rows, -1 on
  /// the column headers, -2 on the common header; column 0 outside.
  TGridCoord MouseCell(int32_t X, int32_t Y) const;

  // ---------------------------------------------------------------- filtering

  /// Enables the rows that match FilterExp in FilterColumns (all when empty)
  /// and disables the others, consulting OnBeforeFilter, then
  /// SortEnabledState(SortColumn, -1, Ascending). fmSimple: a substring;
  /// fmBoolean: alternatives split at "|", each blank-separated terms that
  /// must all occur ("-" negates, quotes make a phrase); fmGrep: a POSIX
  /// extended regular expression. An empty, invalid or over-1024-byte
  /// expression matches every row.
  void FilterAndSort(const std::string& FilterExp, std::span<const int32_t> FilterColumns, bool IgnoreCase,
                     TFilterMode FilterMode, int32_t SortColumn, bool Ascending);
  /// Stable sort: enabled rows first, then by the two columns (a column
  /// outside gives no key) in the given order; the sort columns remembered.
  void SortEnabledState(int32_t SortColumn1, int32_t SortColumn2, bool Ascending);

  // ---------------------------------------------------------------- row editor

  /// Edits data row Row in a modal dialog ("Editing Row <Row>", "OK",
  /// "Cancel"); returns the modal result (mrNone when nothing was shown).
  TModalResult EditRowEntries(int32_t Row, int32_t PosLeft, int32_t PosTop);
  /// The same with the dialog's caption and the buttons' captions given.
  TModalResult EditRowEntries(int32_t Row, int32_t PosLeft, int32_t PosTop, const std::string& FormCaption,
                              const std::string& ButOKCaption, const std::string& ButCancelCaption);
  /// The fields are placed on ContainerForm at (PosLeft, PosTop).
  TModalResult EditRowEntries(int32_t Row, TForm* ContainerForm, int32_t PosLeft, int32_t PosTop);

  // ---------------------------------------------------------------- events

  /// After a click changed a check cell.
  TCheckStateChangeEvent OnCheckedChange;
  /// Before a click changes a check cell; State may be changed.
  TCheckStateChangeEvent OnBeforeCheckedChange;
  /// Asked for each row by FilterAndSort.
  TBeforeFilterEvent OnBeforeFilter;
  /// Asked by the row editor for a column's edit format.
  TRequestEditFormatEvent OnRequestEditFormat;
  /// After a change of row or column selection or enabling.
  TNotifyEvent OnSelectedChange;
  /// Before a data cell is drawn or measured.
  TRenderCellEvent OnBeforeRenderCell;
  /// After a cursor key moved the selection.
  TCursorKeyActionEvent OnCursorKeyAction;
  /// After Elem read a cell.
  TReadCellEvent OnReadCell;
  /// Before two rows are exchanged while sorting (TRLData::OnBeforeSortExchange).
  TBeforeSortExchgEvent OnBeforeSortExchange;
  /// Before each cell is written by ExportHTMLTable.
  TBeforeHTMLExportEvent OnBeforeHTMLExport;
  /// After the contents or column properties changed.
  TNotifyEvent OnChange;
  /// After dimensions, column widths or the empty message changed.
  TNotifyEvent OnChangeSetup;
  /// Progress of long operations of the list, in percent.
  TOnPercentDoneEvent OnPercentDone;

protected:
  void CreateWnd() override;
  void Paint() override;
  void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
  bool SelectCell(int32_t ACol, int32_t ARow) override;
  std::string GetEditText(int32_t ACol, int32_t ARow) override;
  void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
  bool CanEditShow() override;
  /// A header click sorts, a click near a check cell's left edge toggles it, and rows are selected by RowSelectMode.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// In row selection mode 2, a release right of the columns or below the rows deselects every row.
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// A double click within 4 pixels of a column border in the header fits the column left of it.
  void DblClick() override;
  /// Cursor keys select the grid's row in every mode and fire OnCursorKeyAction.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  /// With AutoAdvance, Enter moves one row down.
  void KeyPress(char32_t& Key) override;
  /// Unhandled by OnMouseWheelDown, scrolls three rows; the selection stays.
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  /// Unhandled by OnMouseWheelUp, scrolls three rows; the selection stays.
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

private:
  /// Suppresses painting for a bulk operation and repaints once after it.
  class TBulk {
  public:
    explicit TBulk(TReportListView& View);
    ~TBulk();
    TBulk(const TBulk&) = delete;
    TBulk& operator=(const TBulk&) = delete;

  private:
    TReportListView& FView;
    bool FWasSuppressed;
  };

  /// Keeps the data's change notifications from firing OnChange while the
  /// view changes attribute bytes.
  class TMuteChange {
  public:
    explicit TMuteChange(TReportListView& View) : FView(View) { ++FView.FMuteDataChange; }
    ~TMuteChange() { --FView.FMuteDataChange; }
    TMuteChange(const TMuteChange&) = delete;
    TMuteChange& operator=(const TMuteChange&) = delete;

  private:
    TReportListView& FView;
  };

  template <class T>
  void SetLook(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  void ConnectData();
  [[noreturn]] void NoMemory() const;
  void Changed();
  void ChangedSetup();
  void SelectedChanged();
  bool ValidCol(int32_t c) const { return c >= 1 && c <= NrOfColumns(); }
  bool ValidRow(int32_t r) const { return r >= 1 && r <= NrOfRows(); }
  /// Grid row of data row r and back.
  int32_t GridRow(int32_t r) const { return r + HeaderRows() - 1; }
  int32_t DataRow(int32_t GRow) const { return GRow - HeaderRows() + 1; }
  /// Data column shown in grid column g (0 outside); grid column of data column c (-1 outside).
  int32_t DataCol(int32_t g) const;
  int32_t GridCol(int32_t c) const;
  /// Grid row of the column headers (-1 when hidden) and of the common header.
  int32_t ColumnHeaderRow() const { return FColumnHeadersVisible ? (FCommonHeaderVisible ? 1 : 0) : -1; }
  bool IsCheckCol(int32_t c) const { return ColumnCheckMode(c) != cmNone; }
  const std::string& Stored(int32_t c, int32_t r) const;
  void SetRowBit(int32_t r, uint8_t Bit, bool Value);
  void SetAllRowBits(uint8_t Bit, bool Value);
  void SetAllColBits(bool Value);

  /// Grid counts, fixed rows and columns and header heights after a change
  /// of dimensions or headers.
  void UpdateGridRows();
  void UpdateGridCols();
  void ApplyHeaderHeights();
  void ResetColumnOrder();
  /// Follows the data's dimensions: column flags (new ones default), the
  /// display order (identity when the count changed), grid counts.
  void SyncWithData();

  // Painting (Vexa_replistview_paint.cpp).
  void DrawDataCell(TCanvas& Canvas, int32_t GCol, int32_t r, const TRect& R);
  void DrawCheckMark(TCanvas& Canvas, int32_t c, int32_t r, const TRect& R, TColor Fore, TColor Back);
  void DrawCommonHeader(TCanvas& Canvas);
  void DrawColumnHeader(TCanvas& Canvas, int32_t GCol, const TRect& R);
  void DrawSortMark(TCanvas& Canvas, int32_t X, int32_t Y, bool Ascending);
  void DrawEmptyMessage(TCanvas& Canvas);
  void DrawInterRowIndicator(TCanvas& Canvas);
  /// Client y below the header rows.
  int32_t HeaderBottom() const;
  /// Client y of the indicator line; -1 when none is shown.
  int32_t IndicatorY() const;
  /// Texts, colours and style of a data cell before OnBeforeRenderCell.
  struct TCellLook {
    TColor Pen;
    TColor Brush;
    TColor Font;
    TFontStyles Style;
    std::string Text;
  };
  TCellLook CellLook(int32_t GCol, int32_t r);

  // Mouse and keys (Vexa_replistview_input.cpp).
  void HeaderClickSort(int32_t c);
  bool CheckClick(int32_t c, int32_t r, int32_t X, const TRect& Cell);
  void SelectByClick(int32_t r, TShiftState Shift);
  /// Grid column left of the border near a point of the column headers; -1 when none.
  int32_t BorderColumnAt(int32_t X, int32_t Y) const;
  void SetEditingOption(bool Value);

  // Row editor (Vexa_replistview_editor.cpp).
  TModalResult RunRowEditor(int32_t Row, TForm& Form, bool Created, int32_t PosLeft, int32_t PosTop,
                            const std::string& OKCaption, const std::string& CancelCaption);

  TRLData* FData = nullptr;
  std::vector<TAlignment> FAlignment;  ///< index 1..NrOfColumns
  std::vector<bool> FEditable;
  std::vector<bool> FIsPwd;
  std::vector<int32_t> FColOrder;  ///< display position (0-based) -> data column (0-based)

  bool FAutoAdvance = false;
  int32_t FRowSelectMode = 1;
  bool FUseCtrlForMultiSel = true;
  bool FSortEnabled = true;
  bool FShowEmptyCheckBoxes = true;
  bool FCheckMarksReadOnly = false;
  int32_t FRowColPattern = 1;
  bool FFixedFirstColumn = false;
  bool FSuppressPaint = true;
  TAlignment FCommonHeaderAlignment = taCenter;
  bool FCommonHeaderVisible = false;
  int32_t FCommonHeaderHeight = 20;
  bool FColumnHeadersVisible = true;
  int32_t FColumnHeadersHeight = 20;
  std::string FEmptyMessage;
  int32_t FSecondarySortColumn = -1;

  TColor FColorHigh = 0xCC9966;
  TColor FColorHighText = 0xFFFFFF;
  TColor FColorText = 0x002000;
  TColor FColorBkgdNormal = 0xFFFFFF;
  TColor FColorBkgdShaded = 0xF0F0E8;
  TColor FColorColumnHdText = clBlack;
  TColor FColorCommonHd = clBtnFace;
  TColor FColorCommonHdText = clBlack;
  TColor FColorDisabledBkgd = 0xF0F0F0;
  TColor FColorDisabledText = clSilver;
  TColor FColorEmptyMsg = clBlack;
  TColor FColorSelectedRow = 0x94BAED;
  TColor FColorSelectedRowText = 0x800000;
  TColor FColorSelectedCol = 0;
  TColor FColorSelectedColText = 0;
  TColor FColorSelectedBoth = 0;
  TColor FColorSelectedBothText = 0;
  bool FHighLightBold = false;
  int32_t FHighLightRow = 0;
  int32_t FHighLightColumn = 0;
  TColor FInterRowIndicatorColor = clRed;
  int32_t FInterRowIndicatorWidth = 3;
  int32_t FInterRowIndicatorPos = 0;

  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  bool FParentCtl3D = true;

  int32_t FMuteDataChange = 0;
  int32_t FAnchorRow = 1;
  TPoint FLastMouse{0, 0};
  TForm* FEditorForm = nullptr;
};

}  // namespace vexa
