#pragma once
/// @file
/// The report list unit: TRLData, the store behind a report list (text cells
/// with named columns, check-box and radio columns, edit formats, sorting by
/// two keys, clipboard copy, CSV, line, HTML and XML files). The rules are
/// described in docs/REPORT_LIST.md, the file layouts in docs/FORMATS.md.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fundora/Vexa_dstruct.h"
#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_textfile.h"
#include "platform/Vexa_export.h"

namespace vexa {

namespace replist_detail {
struct TLoaded;
}

/// Capacity of a column name, in bytes.
inline constexpr size_t kNameStrCapacity = 50;
/// Capacity of a column's edit format, in bytes.
inline constexpr size_t kColFmtCapacity = 80;
/// Capacity of the visible text of a cell, in bytes.
inline constexpr size_t kRLCellCapacity = 255;

/// A column name (at most kNameStrCapacity bytes).
using TNameStrType = std::string;
/// A column's edit format (at most kColFmtCapacity bytes):
/// "[" type "]" "[" width "]" rest, see docs/REPORT_LIST.md.
using TColFmtString = std::string;

/// Check marks of a column: none, check boxes, radio buttons (one checked row).
enum TCheckMode : uint8_t { cmNone, cmBox, cmRadio };
/// How the view filters rows: plain text, Boolean expression, regular expression.
enum TFilterMode : uint8_t { fmSimple, fmBoolean, fmGrep };

/// Called for each cell text the HTML export writes (after escaping); the
/// handler may change it, and what it leaves is written as it stands.
using TBeforeHTMLExportEvent =
    std::function<void(TObject* Sender, std::string& Text, int32_t Col, int32_t Row)>;

/// Error class of the report list data.
VEXA_DECLARE_EXCEPTION(EVexaRLDataError, EVexaError);

/// Row attribute bit of a disabled row.
inline constexpr uint8_t kRLRowDisabled = 0x40;
/// Row attribute bit of a row selected in the view.
inline constexpr uint8_t kRLRowSelected = 0x80;

/// The contents of a report list.
///
/// Columns 1..NrOfColumns() and rows 1..NrOfRows() hold data; column 0 is a
/// hidden plain column (a key the application may keep per row) that the row
/// operations copy and clear with the rest. Indices are 1-based; out-of-range
/// indices are ignored by setters and give "", false, 0 or -1 from getters.
///
/// In a check column (mode cmBox or cmRadio) the first byte of a stored cell
/// is its mark, "X" checked or " " unchecked, and Elem shows the rest; an
/// empty stored cell is unchecked with empty text. Visible texts hold at
/// most kRLCellCapacity bytes, cut without splitting a UTF-8 sequence.
///
/// Each call that changes the contents fires OnChange once. A resize that
/// cannot get its storage raises EVexaRLDataError
/// "Component \"<Name>\": not enough memory on heap" and changes nothing.
class VEXA_API TRLData : public TComponent {
public:
  /// Elements of the XML layout, in the order of their names "numcols",
  /// "numrows", "colname", "checkedcolumn", "commonheader", "columnformat",
  /// "cell", "comment", "/replist" ("invalidtag" for any other).
  enum TRepListXmlTag : uint8_t {
    xmlNumCols,
    xmlNumRows,
    xmlColName,
    xmlCheckedColumn,
    xmlCommonHd,
    xmlColumnFormat,
    xmlCell,
    xmlComment,
    xmlEndReplist,
    xmlInvalid
  };

  /// One column named "C-1", no rows, header "Vexa Report Listview". Raises
  /// EVexaRLDataError "Component \"<Name>\": failed to initialize (out of
  /// memory)" when the storage cannot be had.
  explicit TRLData(TComponent* AOwner);
  ~TRLData() override;

  // ---------------------------------------------------------------- dimensions

  /// Number of data columns. Values below 1 become 1; new columns are named
  /// "C-<n>", with an empty format and cmNone.
  ///@{
  int32_t NrOfColumns() const { return FNrOfCols; }
  void SetNrOfColumns(int32_t Value);
  ///@}
  /// Number of data rows. Negative values become 0; 0 empties the remaining row
  /// (cells and attribute). Rows shown last go when the count shrinks.
  ///@{
  int32_t NrOfRows() const { return FNrOfRows; }
  void SetNrOfRows(int32_t Value);
  ///@}

  // ---------------------------------------------------------------- cells

  /// The visible text (without the mark in check columns); column 0 allowed.
  std::string Elem(int32_t ACol, int32_t ARow) const;
  /// Stores Value cut to kRLCellCapacity, after the cell's mark in check
  /// columns (a blank mark for an empty cell).
  void SetElem(int32_t ACol, int32_t ARow, const std::string& Value);
  /// True in a check column whose stored cell is non-empty and does not
  /// start with a blank.
  bool ElemChecked(int32_t ACol, int32_t ARow) const;
  /// Check columns only: in a cmRadio column every row is unchecked first;
  /// then the mark becomes "X" or " " (an empty cell becomes the mark).
  void SetElemChecked(int32_t ACol, int32_t ARow, bool Value);
  /// The visible text as a number: trimmed, every "," read as ".", 0 when
  /// empty. Raises EVexaDStructError "Class TRLData: invalid numeric string:
  /// [<col>,<row>]: <stored cell>" when it is no number.
  double AsNumber(int32_t ACol, int32_t ARow) const;
  /// The text the column's edit format gives for an empty cell of row ARow;
  /// "" when the format is empty or read-only ("#").
  std::string DefaultValue(int32_t ACol, int32_t ARow) const;

  // ---------------------------------------------------------------- columns

  /// Name of data column ColNr ("" and ignored outside 1 ... NrOfColumns());
  /// stored cut to kNameStrCapacity.
  ///@{
  TNameStrType Header(int32_t ColNr) const;
  void SetHeader(int32_t ColNr, const TNameStrType& Value);
  ///@}
  /// Edit format of a data column (docs/REPORT_LIST.md, "Edit formats"); stored
  /// cut to kColFmtCapacity.
  ///@{
  TColFmtString ColumnFormat(int32_t ColNr) const;
  void SetColumnFormat(int32_t ColNr, const TColFmtString& Value);
  ///@}
  /// Check mode of a data column (cmNone outside). Switching to a check mode puts
  /// a blank mark before every non-empty cell, switching back removes the first
  /// byte; cmBox to cmRadio unchecks every cell.
  ///@{
  TCheckMode ColumnCheckMode(int32_t ColNr) const;
  void SetColumnCheckMode(int32_t ColNr, TCheckMode Value);
  ///@}
  /// True only for cmBox.
  bool IsCheckedColumn(int32_t ColNr) const;
  /// cmBox (true) or cmNone (false).
  void SetIsCheckedColumn(int32_t ColNr, bool Value);
  /// Highest column whose name equals Head (contains it, with PartialMatch),
  /// ignoring ASCII case; -1 when none.
  int32_t ColumnIndex(const std::string& Head, bool PartialMatch) const;

  // ---------------------------------------------------------------- texts

  /// The header line over all columns (default "Vexa Report Listview"); OnChange.
  ///@{
  const std::string& CommonHeader() const { return FCommonHeader; }
  void SetCommonHeader(const std::string& Value);
  ///@}
  /// A free comment stored with the list (XML files keep it); OnChange.
  ///@{
  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& Value);
  ///@}
  /// The list's id in XML files; OnChange.
  ///@{
  const std::string& DataID() const { return FDataID; }
  void SetDataID(const std::string& Value);
  ///@}

  // ---------------------------------------------------------------- whole table

  void Assign(const TPersistent& Source) override;
  /// Every data cell gets s; check columns keep each cell's state (an empty
  /// cell counts as unchecked).
  void Fill(const std::string& s);
  /// Empties every cell and attribute, forgets the sort, resets names,
  /// formats and modes; the dimensions stay.
  void Clear();
  /// Copies every cell of row Source (column 0 included) and its attribute
  /// to row Target.
  void CopyRow(int32_t Source, int32_t Target);

  // ---------------------------------------------------------------- check marks

  /// First checked row of a check column; 0 when none (or not a check column).
  int32_t FirstCheckedElemInCol(int32_t ColNr) const;
  /// First checked column of a row; 0 when none.
  int32_t FirstCheckedElemInRow(int32_t RowNr) const;
  /// Number of checked cells of a check column (0 for other columns).
  int32_t CountCheckedElemsInCol(int32_t Column) const;
  /// Number of checked cells of a row.
  int32_t CountCheckedElemsInRow(int32_t Row) const;
  /// Sets the mark of every row; allowed for cmBox columns, and for any check
  /// column when Checked is false.
  void SetAllCheckmarksOfCol(int32_t Column, bool Checked);
  /// The same, skipping disabled rows when EnabledRowsOnly is set.
  void SetAllCheckmarksOfCol(int32_t Column, bool Checked, bool EnabledRowsOnly);
  /// cmBox columns: "X" becomes " ", every other cell (an empty one too)
  /// becomes checked.
  void InvertAllCheckmarksOfCol(int32_t Column);

  // ---------------------------------------------------------------- structure

  /// 1 <= c <= NrOfColumns(): a column with an empty name, empty format and
  /// cmNone before c.
  void InsertColumn(int32_t c);
  /// 1 <= c <= NrOfColumns(): the sort is committed and the column removed;
  /// the only column is emptied instead and NrOfColumns() becomes 0.
  void RemoveColumn(int32_t c);
  /// 1 <= r <= NrOfRows(): the sort is committed and an empty row inserted
  /// before r.
  void InsertRow(int32_t r);
  /// 1 <= r <= NrOfRows(): the sort is committed and the row removed; the
  /// only row is emptied instead and NrOfRows() becomes 0.
  void RemoveRow(int32_t r);
  /// Removes every row whose stored cells in columns 0..NrOfColumns() are all
  /// empty (one pass; the sort is committed).
  void RemoveEmptyRows();

  // ---------------------------------------------------------------- sorting

  /// Sorts by PrimCol (0..NrOfColumns()) in the given order and equal rows
  /// by SecCol ascending; nothing for a PrimCol outside.
  ///@{
  void Sort(int32_t PrimCol, int32_t SecCol, bool Ascending);
  void Sort(int32_t PrimCol, int32_t SecCol, bool AscendPrim, bool AscendSec);
  ///@}
  /// Back to the unsorted order; both remembered columns become -1.
  void UnSort();
  /// Primary column of the last sort; -1 while unsorted (initially, after UnSort and Clear).
  int32_t LastSortColumn() const { return FLastSortCol; }
  /// Secondary column of the last sort; -1 when it had none or while unsorted.
  int32_t LastSortColumnSec() const { return FLastSortColSec; }
  /// Whether the last sort's primary key ascended.
  bool LastSortOrder() const { return FLastSortOrder; }
  /// Whether the last sort's secondary key ascended.
  bool LastSortOrderSec() const { return FLastSortOrderSec; }

  // ---------------------------------------------------------------- for the view

  /// The attribute byte of row ARow (kRLRowDisabled, kRLRowSelected); it
  /// belongs to the row's record and follows it through sorts.
  ///@{
  uint8_t RowAttrib(int32_t ARow) const;
  void SetRowAttrib(int32_t ARow, uint8_t Value);
  ///@}
  /// The attribute byte of a column (the view keeps its selection there); 0
  /// and ignored outside 0 ... NrOfColumns(); OnChange.
  ///@{
  uint8_t ColAttrib(int32_t ACol) const;
  void SetColAttrib(int32_t ACol, uint8_t Value);
  ///@}
  /// The unsorted row number of the row shown at ARow; -1 outside.
  int32_t SortOrder(int32_t ARow) const;
  /// Shows the record Unsorted at ARow (exchanging with the row that showed it).
  void SetSortOrder(int32_t ARow, int32_t Unsorted);
  /// The stored text of a cell, mark included ("" outside).
  const std::string& StoredCell(int32_t ACol, int32_t ARow) const;
  /// Removes, in one pass, every row r in 1..NrOfRows() with Remove[r] set
  /// (the sort is committed); removing every row leaves NrOfRows() = 0.
  void RemoveRows(const std::vector<bool>& Remove);
  /// Orders the rows by the caller's comparison (rows as shown); the
  /// remembered sort columns stay.
  void SortRows(const TStringArray::TRowLess& Less);
  /// Sets the remembered sort columns and orders (after SortRows).
  void RememberSort(int32_t PrimCol, int32_t SecCol, bool AscendPrim, bool AscendSec);
  /// The view's header-click toggle (initially true).
  ///@{
  bool SortToggle() const { return FSortToggle; }
  void SetSortToggle(bool Value) { FSortToggle = Value; }
  ///@}
  /// Cells a long operation reports on, max(1, rows) * (columns + 1), and the
  /// step between its reports.
  ///@{
  int64_t ReportCellCount() const { return FReportCells; }
  int64_t ReportStep() const { return FReportStep; }
  ///@}

  // ---------------------------------------------------------------- clipboard

  /// Columns LeftCol..RightCol and rows TopRow..BottomRow (ranges made valid:
  /// (0, 0) the whole axis, clamped, a reversed pair exchanged) as text to
  /// the clipboard: tab-separated with UseTabs, else each field padded with
  /// blanks to its column's widest stored text + 1 (widths in code points);
  /// with AddHeader the names first, then LF LF; every row ends with LF.
  void CopyToClipBoard(int32_t LeftCol, int32_t TopRow, int32_t RightCol, int32_t BottomRow, bool AddHeader,
                       bool UseTabs);
  /// The same with Separator between the fields and no padding.
  void CopyToClipBoard(int32_t LeftCol, int32_t TopRow, int32_t RightCol, int32_t BottomRow, bool AddHeader,
                       const std::string& Separator);

  // ---------------------------------------------------------------- text files

  /// Reads a CSV file (RFC 4180, see docs/FORMATS.md) into the list: rows
  /// read (>= 0), -1 cannot open, -4 open quote, -6 too large; a failure
  /// changes nothing.
  [[nodiscard]] int32_t ImportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders);
  /// Writes the visible texts of a range (range rule) as CSV with CRLF: 0,
  /// or -1 when the file cannot be written.
  [[nodiscard]] int32_t ExportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                    bool IncludeCommonHeader, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                    int32_t LastRow);
  /// One line of the file per cell of Column (0..NrOfColumns()) from row
  /// FirstRow on, rows added as needed: lines stored, -1 bad column or
  /// FirstRow < 1, -2 cannot open, -6 too large; a failure changes nothing.
  [[nodiscard]] int32_t LoadLinesFromFile(int32_t Column, int32_t FirstRow, const std::string& FName);
  /// A UTF-8 HTML document with one table of the range (range rule), the
  /// columns of ColumnSelection in that order (empty: LoC..HiC); texts and
  /// classes escaped. False when the file cannot be written.
  [[nodiscard]] bool ExportHTMLTable(const std::string& FName, int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR,
                       std::span<const int32_t> ColumnSelection, int32_t Border, int32_t CellSpacing,
                       int32_t Cellpadding, bool IncludeHeader, const std::string& HeadClass,
                       const std::string& CellClass, const std::string& TableClass);

  // ---------------------------------------------------------------- XML

  /// The readers look for the first replist element whose id equals DataID
  /// ignoring case (any when DataID is empty), also inside other elements,
  /// and read it aside; true when one was found and read (DataID() then
  /// holds its id), false otherwise with the list unchanged.
  ///@{
  [[nodiscard]] bool ReadFromXMLString(const std::string& InString, const std::string& DataID);
  [[nodiscard]] bool ReadFromXMLStream(TStream* InStream, const std::string& DataID);
  [[nodiscard]] bool ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID);
  [[nodiscard]] bool LoadFromXMLFile(const std::string& FName, const std::string& DataID);
  ///@}
  /// The writers: false for nullptr or a failed write. CreateHeader puts the
  /// XML declaration first.
  ///@{
  [[nodiscard]] bool WriteToXMLStream(TStream* OutStream, bool CreateHeader, const std::string& DataID);
  [[nodiscard]] bool WriteToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID);
  ///@}
  /// Writes the whole file through a temporary, so a failure leaves an
  /// existing file as it was.
  [[nodiscard]] bool SaveAsXMLFile(const std::string& FName, const std::string& DataID);

  // ---------------------------------------------------------------- events

  /// Forwarded from the cell store while sorting (Sender is this list).
  TBeforeSortExchgEvent OnBeforeSortExchange;
  /// Called by ExportHTMLTable for each text.
  TBeforeHTMLExportEvent OnBeforeHTMLExport;
  /// Called by ExportCSV for each text: (0, 0) the common header, (c, 0) a
  /// column name, (c, r) a cell.
  TExportTextEvent OnExportText;
  /// Progress in percent of long operations (the cell store's, HTML export,
  /// XML writing).
  TOnPercentDoneEvent OnPercentDone;
  /// After each call that changed the contents.
  TNotifyEvent OnChange;

protected:
  void AssignTo(TPersistent& Dest) const override;

private:
  bool ValidCol(int32_t c) const { return c >= 0 && c <= FNrOfCols; }
  bool ValidDataCol(int32_t c) const { return c >= 1 && c <= FNrOfCols; }
  bool ValidRow(int32_t r) const { return r >= 1 && r <= FNrOfRows; }
  bool IsCheckCol(int32_t c) const;
  const std::string& Stored(int32_t c, int32_t r) const { return FData->GetString(c, r); }
  void Store(int32_t c, int32_t r, const std::string& Text) { FData->SetString(c, r, Text); }
  /// The visible text of a stored cell of column c.
  std::string Visible(int32_t c, const std::string& StoredText) const;
  /// Sets the mark of a stored cell (an empty cell becomes the mark).
  void SetMark(int32_t c, int32_t r, bool Checked);
  void Changed();
  void PercentDone(int32_t Percent);
  void UpdateReportFigures();
  [[noreturn]] void NoMemory() const;
  /// Runs a change of the cell store, turning its memory error into ours.
  template <class TAction>
  void Guarded(TAction&& Action);
  void ConnectStore();
  /// Visible text of a range for the text exports, with OnExportText.
  std::string ExportedText(int32_t c, int32_t r, std::string Text);
  std::string ClipboardText(int32_t LeftCol, int32_t TopRow, int32_t RightCol, int32_t BottomRow,
                            bool AddHeader, const std::string& Separator, bool Pad) const;
  void WriteXmlLines(const std::function<void(const std::string&)>& Emit, bool CreateHeader,
                     const std::string& DataID);
  /// Reads the content of a replist element aside into L.
  bool ReadXmlContent(const std::string& Attr, const std::string& Content, replist_detail::TLoaded& L);
  using TRootReader = std::function<bool(const std::string& Attr, const std::string& Content)>;
  /// Runs a root search with a reader of the content; commits what it read.
  bool ReadXml(const std::function<bool(const TRootReader&)>& FindRoot);
  /// Takes over a list read aside; the sort is forgotten.
  void Commit(replist_detail::TLoaded& L);

  std::unique_ptr<TStringArray> FData;
  std::vector<TNameStrType> FColName;  ///< index 1..FNrOfCols
  std::vector<TColFmtString> FColFormat;
  std::vector<TCheckMode> FCheckMode;
  int32_t FNrOfCols = 1;
  int32_t FNrOfRows = 0;
  std::string FCommonHeader = "Vexa Report Listview";
  std::string FComment;
  std::string FDataID;
  int32_t FLastSortCol = -1;
  int32_t FLastSortColSec = -1;
  bool FLastSortOrder = true;
  bool FLastSortOrderSec = true;
  bool FSortToggle = true;
  int64_t FReportCells = 2;
  int64_t FReportStep = 1;
};

/// Whether the file holds a stored report list with the id DataID (ignoring
/// case; any when empty): a line containing "<replist" and "corvel" whose id
/// attribute matches. False for a missing file.
VEXA_API bool CheckIfValidReplist(const std::string& FName, const std::string& DataID);
/// The same over a stream's lines from its position, which is restored.
VEXA_API bool CheckIfValidReplist(TStream& InStream, const std::string& DataID);

}  // namespace vexa

#include "controls/Vexa_replistview.h"
