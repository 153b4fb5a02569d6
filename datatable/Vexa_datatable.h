#pragma once
/// @file
/// TDataTable: a rectangular table of measurements as a statistician sees
/// it. Columns are variables, rows are objects, both 1-based. Every cell has
/// a value (kept in a TMatrix, NumericData()) and a state byte; every column
/// and row has a name and a 32-bit attribute; every column has a measurement
/// scale type and, for nominal and ordinal columns, up to 151 identifiers of
/// its nominal values (ordinals 0..150).
///
/// Cell state bits: 1 no usable number, 2 empty, 32 imputed, 64 and 128 the
/// two user marks, 4, 8 and 16 further marks of the application. A cell is a
/// number (valid) when bits 1 and 2 are clear; numeric cells are valid cells
/// of interval and ratio columns.
///
/// Events: OnChange (values), OnChangeSetup (structure, scale types,
/// identifiers, comment), OnChangeNames, OnChangeCellState, OnChangeAttrib,
/// OnResize (old and new dimensions), OnSortExchange. Bulk operations fire
/// each of their events once at the end; docs/DATATABLE.md lists the order
/// per operation.
///
/// The table owns its matrix unless the application handed one over with
/// AssignAnotherDataMatrix. The table hooks the matrix's OnChange,
/// OnSortExchange and OnResize: applications leave these three alone and
/// give a matrix to one table only. A matrix resized directly is followed
/// (the table's arrays take the new size and OnResize fires).
///
/// @code
/// vexa::TDataTable t(nullptr);
/// t.Resize(2, 3);                         // 2 variables, 3 objects
/// t.SetColName(1, "weight");
/// t.SetElem(1, 1, 71.5);
/// t.AddNominalID(2, "red");               // column 2 becomes nominal
/// t.SetElemNominal(2, 2, "green");        // identifier 1, stored as 1.0
/// t.SetIsEmpty(1, 3, true);
/// std::string id = t.ElemNominal(2, 2);   // "green"
/// @endcode

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "fundora/Vexa_vexabase.h"
#include "linalg/Vexa_matrix.h"
#include "platform/Vexa_classes.h"

namespace vexa {

/// Name of a column or row: at most kDTNameCapacity bytes (longer texts are
/// cut when stored; a cut never splits a UTF-8 sequence).
using TDTNameStr = std::string;
/// Identifier of a nominal value: at most kNominalIDCapacity bytes.
using TNominalIDStr = std::string;
inline constexpr size_t kDTNameCapacity = 50;
inline constexpr size_t kNominalIDCapacity = 10;
/// Number of identifier slots of a column (ordinals 0..150).
inline constexpr int32_t kNrOfNominalIDs = 151;

/// Measurement scale of a variable; a higher ordinal is a higher level.
enum TMScaleType : uint8_t { stUnknown, stNominal, stOrdinal, stInterval, stRatio };

/// Names of the scale types, indexed by TMScaleType.
inline constexpr std::array<const char*, 5> MScaleTypeNames = {"unknown", "nominal", "ordinal", "interval",
                                                               "ratio"};

/// Scale type and nominal identifiers of a column. IDs is empty while the
/// column has no identifier, otherwise it has kNrOfNominalIDs entries; an
/// empty entry is a free slot.
struct TVTypeSpec {
  TMScaleType MScaleType = stInterval;
  std::vector<TNominalIDStr> IDs;

  /// Identifier of slot OrdVal (0..150); empty for a free slot or an invalid ordinal.
  const TNominalIDStr& ID(int32_t OrdVal) const;
  friend bool operator==(const TVTypeSpec&, const TVTypeSpec&) = default;
};

/// OnResize of the data table: the dimensions before and after.
using TDataTableResizeEvent = std::function<void(TObject* Sender, int32_t OldColumns, int32_t OldRows,
                                                 int32_t NewColumns, int32_t NewRows)>;

/// Cell state bits.
inline constexpr uint8_t csNoNumber = 1;
inline constexpr uint8_t csEmpty = 2;
inline constexpr uint8_t csImputed = 32;
inline constexpr uint8_t csMark1 = 64;
inline constexpr uint8_t csMark2 = 128;

class TDataTable : public TComponent {
public:
  /// One column and one row: value 0, state 0, names C-1 and R-1, attributes
  /// 0, interval scale without identifiers, empty comment. Raises
  /// EVexaDataTableError "...\": failed to initialize (out of memory)" when
  /// its arrays cannot be allocated.
  explicit TDataTable(TComponent* AOwner);
  /// Frees an owned matrix; an adopted one is unhooked and left alive.
  ~TDataTable() override;

  // ------------------------------------------------------------ events

  TNotifyEvent OnChange;
  TNotifyEvent OnChangeSetup;
  TNotifyEvent OnChangeNames;
  TNotifyEvent OnChangeCellState;
  TNotifyEvent OnChangeAttrib;
  TOnPercentDoneEvent OnPercentDone;
  TDataTableResizeEvent OnResize;
  TSortExchgEvent OnSortExchange;
  TExportTextEvent OnExportText;

  // ------------------------------------------------------------ properties

  const std::string& Comment() const { return FComment; }
  /// Stores the text without control characters; OnChangeSetup.
  void SetComment(const std::string& Value);
  int32_t NrOfColumns() const { return FNrOfCols; }
  int32_t NrOfRows() const { return FNrOfRows; }
  /// The matrix of the values (never null).
  TMatrix* NumericData() const { return FNumData; }
  /// True while NumericData is the application's matrix (not owned).
  bool ExtMatAssigned() const { return FExtMatAssigned; }

  // ------------------------------------------------------------ accessors
  // Out-of-range indices: setters are ignored, getters give 0, false or "".

  /// The value; in nominal and ordinal columns rounded to an integer (ties to even).
  double Elem(int32_t ACol, int32_t ARow) const;
  /// Stores the value (the matrix's hook fires OnChange), then fires OnChange.
  void SetElem(int32_t ACol, int32_t ARow, double Value);
  /// Identifier of the cell's ordinal in nominal and ordinal columns; a
  /// value outside 0..150 gives its decimal text cut to 10 characters (NaN,
  /// ±infinity: "NAN", "INF", "-INF"); other columns give "".
  TNominalIDStr ElemNominal(int32_t ACol, int32_t ARow) const;
  /// Finds the identifier in the column (ignoring case) or puts it into the
  /// first free slot, stores the ordinal and fires OnChange. An empty
  /// identifier is ignored. Raises EVexaDataTableError "...\": number of
  /// available nominal values exceeded" when no slot is free.
  void SetElemNominal(int32_t ACol, int32_t ARow, const TNominalIDStr& Value);
  uint8_t CellState(int32_t ACol, int32_t ARow) const;
  /// OnChangeCellState when the state changes.
  void SetCellState(int32_t ACol, int32_t ARow, uint8_t Value);
  bool IsEmpty(int32_t ACol, int32_t ARow) const;
  /// Bit 2 through SetCellState, then OnChange.
  void SetIsEmpty(int32_t ACol, int32_t ARow, bool Value);
  bool IsImputed(int32_t ACol, int32_t ARow) const;
  /// Bit 32 through SetCellState, then OnChange.
  void SetIsImputed(int32_t ACol, int32_t ARow, bool Value);
  /// Bits 1 and 2 clear.
  bool IsNumber(int32_t ACol, int32_t ARow) const;
  TDTNameStr ColName(int32_t ColNr) const;
  /// Cut to 50 bytes; OnChangeNames.
  void SetColName(int32_t ColNr, const TDTNameStr& HLine);
  TDTNameStr RowName(int32_t RowNr) const;
  void SetRowName(int32_t RowNr, const TDTNameStr& HLine);
  int32_t ColAttrib(int32_t ColNr) const;
  /// OnChangeAttrib.
  void SetColAttrib(int32_t ColNr, int32_t Attrib);
  int32_t RowAttrib(int32_t RowNr) const;
  void SetRowAttrib(int32_t RowNr, int32_t Attrib);
  /// stUnknown for an invalid column.
  TMScaleType MScaleType(int32_t ColNr) const;
  /// OnChangeSetup; a value beyond stRatio is ignored.
  void SetMScaleType(int32_t ColNr, TMScaleType Value);
  /// Identifier OrdVal (0..150) of a nominal or ordinal column, else "".
  TNominalIDStr NominalID(int32_t ColIx, int32_t OrdVal) const;
  /// Stores a non-empty identifier in nominal and ordinal columns only; an
  /// empty one clears the slot in any column; OnChangeSetup for valid indices.
  void SetNominalID(int32_t ColIx, int32_t OrdVal, const TNominalIDStr& MScaleID);

  // ------------------------------------------------------------ nominal identifiers

  /// Slot of ID in a nominal or ordinal column (exact bytes, or ASCII case
  /// folded with IgnoreCase); −1 when absent, for an empty ID or another scale.
  int32_t OrdinalOfNominalID(int32_t Col, const TNominalIDStr& ID, bool IgnoreCase) const;
  /// The slot of the identifier, or a new one (the column becomes nominal,
  /// OnChangeSetup); −1 for an invalid column, an empty identifier or no free slot.
  int32_t AddNominalID(int32_t Col, const TNominalIDStr& MScaleID);
  /// Empties every slot; OnChangeSetup.
  void ClearNominalIDs(int32_t Col);
  int32_t CountNominalIDs(int32_t Col) const;
  /// 1-based indices of the nominal and ordinal columns.
  TIntArray ListOfCategorialVars() const;
  /// Highest scale type of the range, at least stNominal.
  TMScaleType FindHighestMLevel(int32_t FirstCol, int32_t LastCol) const;
  /// Lowest scale type of the range, at most stRatio.
  TMScaleType FindLowestMLevel(int32_t FirstCol, int32_t LastCol) const;

  // ------------------------------------------------------------ ranges

  /// (0, 0): the whole axis, 0. Otherwise bounds clamped and ordered; −1 if
  /// anything changed, else 0.
  int32_t MakeValidColRange(int32_t& LowCol, int32_t& HighCol) const;
  int32_t MakeValidRowRange(int32_t& LowRow, int32_t& HighRow) const;

  // ------------------------------------------------------------ cell states
  // Every setter fires OnChangeCellState once at the end.

  void SetAllCellStates(uint8_t CellState);
  /// state := state op CellState over the range; LogicOp is a TLogicOp
  /// ordinal (0 AND, 1 OR, 2 XOR, 3..5 the same with NOT CellState); another
  /// value does nothing.
  void SetCellStates(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, uint8_t CellState,
                     int32_t LogicOp);
  /// Clears both user marks.
  void UnmarkAllCells();
  void InvertCellStates(uint8_t StateMask);
  /// Swaps the two user marks of every cell.
  void ExchangeMarkings();
  bool IfRowHasCellState(int32_t Row, uint8_t CellState) const;
  bool IfColHasCellState(int32_t Col, uint8_t CellState) const;
  bool IfAnyCellHasCellState(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                             uint8_t CellState) const;
  int32_t CountMarkedCellsInRow(int32_t Row, uint8_t StateMask) const;
  int32_t CountMarkedCellsInColumn(int32_t Col, uint8_t StateMask) const;
  int32_t CountEmptyCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const;
  int32_t CountImputedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const;
  int32_t CountValidCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const;
  int32_t CountNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const;
  /// Writes Value into every cell whose state shares a bit with StateMask;
  /// OnChange once if a cell was written; the number written.
  int32_t FillMarkedCells(double Value, uint8_t StateMask);
  /// Copies all states of a table of the same dimensions; false otherwise or for nullptr.
  bool CopyCellStatesFrom(const TDataTable* ExtTab);

  // ------------------------------------------------------------ attributes, column tests

  void SetRowAttributes(int32_t Attrib);
  /// In every row attribute the bits of Mask take those of Attrib.
  void SetRowAttributes(int32_t Attrib, uint32_t Mask);
  void SetColAttributes(int32_t Attrib);
  void SetColAttributes(int32_t Attrib, uint32_t Mask);
  /// Extreme attribute of the range and the first row (column) holding it.
  int32_t MaxRowAttrib(int32_t FirstRow, int32_t LastRow, int32_t& Row) const;
  int32_t MinRowAttrib(int32_t FirstRow, int32_t LastRow, int32_t& Row) const;
  int32_t MaxColAttrib(int32_t FirstCol, int32_t LastCol, int32_t& Col) const;
  int32_t MinColAttrib(int32_t FirstCol, int32_t LastCol, int32_t& Col) const;
  /// Number of distinct attribute values among 0..255.
  int32_t RowAttribLevels() const;
  int32_t ColAttribLevels() const;
  /// Longest name, in bytes.
  int32_t MaxRowNameLength() const;
  int32_t MaxColNameLength() const;
  /// Every stored value equals the first (exact comparison); false for an invalid index.
  bool IsConstantColumn(int32_t ColIx) const;
  bool IsConstantColumn(int32_t ColIx, double& ConstVal) const;
  bool IsConstantRow(int32_t RowIx) const;
  bool IsConstantRow(int32_t RowIx, double& ConstVal) const;
  /// Column of exactly two distinct values, v1 < v2; false (v1 = v2 = 0 for
  /// an invalid column or a single row) otherwise.
  bool CheckDichotomousColumn(int32_t Nc, double& v1, double& v2) const;
  bool IsDichotomousColumn(int32_t ColIx) const;

  // ------------------------------------------------------------ structure
  // Dimension changes: a value ≤ 0 is ignored. A refused allocation leaves
  // the table (dimensions, matrix, every array) unchanged and raises
  // EVexaDataTableError "...\": not enough memory on heap" (arrays) or the
  // matrix's EVexaMatrixError.

  void SetNrCols(int32_t n);
  void SetNrRows(int32_t n);
  /// The property setters of NrOfColumns and NrOfRows.
  void SetNrOfColumns(int32_t n) { SetNrCols(n); }
  void SetNrOfRows(int32_t n) { SetNrRows(n); }
  /// Keeps the entries inside both shapes; new cells 0 with state 0, new
  /// columns C-<i>, interval, attribute 0, new rows R-<i>; OnResize.
  void Resize(int32_t NrCols, int32_t NrRows);
  /// Empty row (column) at ix in 1..count + 1; OnResize, OnChangeSetup.
  void InsertRow(int32_t ix);
  void InsertColumn(int32_t ix);
  /// Nothing on a one-row (one-column) table; OnResize, OnChangeSetup.
  void RemoveRow(int32_t ix);
  void RemoveColumn(int32_t ix);
  /// Removes rows FirstRow..LastRow ((0, 0): all; reversed bounds are
  /// swapped); −1 for a bound outside the table, else the number removed.
  /// Removing every row keeps one cleared row.
  int32_t RemoveRows(int32_t FirstRow, int32_t LastRow);
  /// Removes every row (column) of the table that has (has not) a cell
  /// sharing a bit with CSMask; the bounds are only checked (−1 outside).
  /// The number removed; removing every line keeps one cleared line.
  int32_t RemoveMarkedRows(int32_t FirstRow, int32_t LastRow, uint8_t CSMask);
  int32_t RemoveUnmarkedRows(int32_t FirstRow, int32_t LastRow, uint8_t CSMask);
  int32_t RemoveMarkedColumns(int32_t FirstCol, int32_t LastCol, uint8_t CSMask);
  int32_t RemoveUnmarkedColumns(int32_t FirstCol, int32_t LastCol, uint8_t CSMask);
  /// Defaults everywhere, dimensions kept; OnChangeNames, OnChangeAttrib,
  /// OnChangeCellState, OnChangeSetup.
  void Clear();
  /// Swap everything of two columns (rows); invalid indices do nothing.
  /// OnChange, OnChangeCellState, OnChangeAttrib, OnChangeNames, OnChangeSetup.
  void ExchangeColumns(int32_t c1, int32_t c2);
  void ExchangeRows(int32_t r1, int32_t r2);
  void MirrorColumns();
  void MirrorRows();
  /// Adopts the application's matrix (see docs/DATATABLE.md); nothing for nullptr.
  void AssignAnotherDataMatrix(TMatrix* NewDMat);
  /// Copies another table: comment, dimensions, contents, headers, states
  /// and event slots (never the ownership of its matrix); fires nothing.
  void Assign(const TPersistent& Source) override;
  void AssignTo(TPersistent& Dest) const override;
  /// Becomes a copy of ExtTab (nominal and ordinal values rounded); nothing for nullptr.
  void Clone(const TDataTable* ExtTab);
  void CopyContentsFrom(const TDataTable* ExtTab) { Clone(ExtTab); }
  /// Copies values and states of a block of ExtTab (may be this table) so
  /// that its top-left cell lands on (DestCol, DestRow).
  void CopyFrom(const TDataTable* ExtTab, int32_t SourceColLo, int32_t SourceRowLo, int32_t SourceColHi,
                int32_t SourceRowHi, int32_t DestCol, int32_t DestRow);
  /// Copies a column with its header: 0, −3 other row counts (copied
  /// anyway), −1 invalid SrcCol, −2 invalid DestCol, −4 nullptr.
  int32_t CopyColumnFrom(const TDataTable* ExtTab, int32_t SrcCol, int32_t DestCol);

  // ------------------------------------------------------------ fingerprints

  /// 64 hex digits: eight CRC-32 lanes over comment, names, attributes,
  /// scale types and identifiers.
  std::string CRCofNamesAndAttributes() const;
  /// 64 hex digits: eight CRC-32 lanes over the states, column by column.
  std::string CRCofCellStates() const;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

  /// Exchange handler of a matrix sort: moves states (and with
  /// FSortIncludeHd the headers) in step, then OnSortExchange.
  void SortExchangeHandler(uint8_t Kind, int32_t Index1, int32_t Index2, int32_t First, int32_t Last);

  /// Whether the sort in progress also moves names, attributes and column specifications.
  bool FSortIncludeHd = false;

private:
  class TEventGuard;
  struct TArrays;

  void Fire(const TNotifyEvent& Event);
  void FireResize(int32_t OldCols, int32_t OldRows, int32_t NewCols, int32_t NewRows);
  void HookMatrix(TMatrix& M);
  static void UnhookMatrix(TMatrix& M);
  /// Follows a resize made on the matrix itself.
  void MatrixResized();
  /// Brings the arrays to the matrix's dimensions when they differ.
  void FollowMatrix();
  /// New arrays of Nc × Nr keeping the current entries (guarded).
  TArrays ResizedArrays(int32_t Nc, int32_t Nr) const;
  void CommitArrays(TArrays& A, int32_t Nc, int32_t Nr) noexcept;
  /// Resize with the matrix hook handling of the callers.
  void ResizeTable(int32_t Nc, int32_t Nr, bool Rehook);
  bool ValidCol(int32_t c) const { return c >= 1 && c <= FNrOfCols; }
  bool ValidRow(int32_t r) const { return r >= 1 && r <= FNrOfRows; }
  /// The stored value (0 outside the matrix).
  double Stored(int32_t c, int32_t r) const;
  uint8_t& State(int32_t c, int32_t r) { return FCState[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)]; }
  uint8_t State(int32_t c, int32_t r) const {
    return FCState[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)];
  }
  /// Structural helpers (Vexa_datatable_structure.cpp); they fire nothing
  /// and allocate nothing. Indices are 0-based.
  void DropRowBlock(size_t First, size_t Count);
  void DropColBlock(size_t First, size_t Count);
  /// Keeps the listed lines (ascending, at least one) in their order.
  void KeepRows(const std::vector<int32_t>& Keep);
  void KeepCols(const std::vector<int32_t>& Keep);
  /// Row 1 (column 1) back to the defaults of a new line, values 0.
  void ClearFirstLine(bool Rows);
  int32_t RemoveMarkedLines(bool Rows, bool Marked, int32_t First, int32_t Last, uint8_t CSMask);
  void FireAfterExchange();

  std::string FComment;
  std::vector<int32_t> FRowAtt;
  std::vector<int32_t> FColAtt;
  std::vector<TVTypeSpec> FVType;
  std::vector<std::vector<uint8_t>> FCState;  ///< [column][row]
  std::vector<TDTNameStr> FColName;
  std::vector<TDTNameStr> FRowName;
  int32_t FNrOfCols = 1;
  int32_t FNrOfRows = 1;
  bool FExtMatAssigned = false;
  TMatrix* FNumData = nullptr;
  std::unique_ptr<TMatrix> FOwnedMat;
};

/// Text cut to Capacity bytes without splitting a UTF-8 sequence.
std::string CutDTText(const std::string& S, size_t Capacity);

}  // namespace vexa
