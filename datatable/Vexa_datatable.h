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
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "fundora/Vexa_vexabase.h"
#include "linalg/Vexa_matrix.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"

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
struct VEXA_API TVTypeSpec {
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

/// Comparison of FindCells.
enum TCompareMode : uint8_t { cmLT, cmGT, cmLE, cmGE, cmEQ, cmNE, cmInRange, cmOutOfRange };
/// How SplitDataSet assigns rows (columns) to the parts.
enum TDataSelMode : uint8_t { selmRandSel, selmBlocked, selmInterleave };
/// What SplitDataSet splits: columns, rows, or test and training sets.
enum TDataSetSplitMode : uint8_t { splitColumns, splitRows, splitTstTrn };

class TClipboard;

class VEXA_API TDataTable : public TComponent {
public:
  /// The elements of the table's XML layout.
  enum TDTxmlTags : uint8_t {
    xmlDataTableId,
    xmlDataTableEndId,
    xmlComment,
    xmlSize,
    xmlColNames,
    xmlRowNames,
    xmlColAttrib,
    xmlRowAttrib,
    xmlColId,
    xmlRowId,
    xmlDataCells,
    xmlCellID,
    xmlVarType,
    xmlVarIdentifier,
    xmlInvalid
  };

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

  // ------------------------------------------------------------ transfers
  // Codes: 0 success, negative otherwise (see docs/DATATABLE.md). Transfers
  // into the table suspend the matrix's change hook and fire OnChange once
  // (the column and row writes from arrays and vectors: once per cell);
  // transfers out of the table fire nothing. Absent vectors and matrices
  // give −4 where an empty destination gives −4, else −1.

  /// Dest := the whole column (row), resized; −1 invalid index.
  int32_t CopyDataColumnToArray(int32_t Col, TDoubleArray& Dest) const;
  int32_t CopyDataColumnToVector(int32_t Col, TVector* Dest) const;
  int32_t CopyDataRowToArray(int32_t Row, TDoubleArray& Dest) const;
  int32_t CopyDataRowToVector(int32_t Row, TVector* Dest) const;
  /// Rows FirstRow..LastRow ((0, 0): all; reversed swapped) of column Col
  /// into Dest from DestElem on (0-based; vectors 1-based), cut to fit,
  /// values as Elem gives them (integers rounded): −1 invalid Col, −2 bound
  /// outside, −3 DestElem outside, −4 Dest empty or absent. Elements of Dest
  /// outside the block keep their values.
  int32_t CopyDataColumnToArray(TDoubleArray& Dest, int32_t Col, int32_t FirstRow, int32_t LastRow,
                                int32_t DestElem) const;
  int32_t CopyDataColumnToArray(TIntArray& Dest, int32_t Col, int32_t FirstRow, int32_t LastRow,
                                int32_t DestElem) const;
  int32_t CopyDataColumnToVector(TVector* Dest, int32_t Col, int32_t FirstRow, int32_t LastRow,
                                 int32_t DestElem) const;
  int32_t CopyDataColumnToVector(TIntVector* Dest, int32_t Col, int32_t FirstRow, int32_t LastRow,
                                 int32_t DestElem) const;
  int32_t CopyDataRowToArray(TDoubleArray& Dest, int32_t Row, int32_t FirstCol, int32_t LastCol,
                             int32_t DestElem) const;
  int32_t CopyDataRowToArray(TIntArray& Dest, int32_t Row, int32_t FirstCol, int32_t LastCol,
                             int32_t DestElem) const;
  int32_t CopyDataRowToVector(TVector* Dest, int32_t Row, int32_t FirstCol, int32_t LastCol,
                              int32_t DestElem) const;
  int32_t CopyDataRowToVector(TIntVector* Dest, int32_t Row, int32_t FirstCol, int32_t LastCol,
                              int32_t DestElem) const;
  /// The first min(extent, source length) values into the column (row),
  /// cell by cell (OnChange per cell); −1 invalid index or absent vector.
  int32_t CopyDataColumnFromArray(int32_t Col, const TDoubleArray& SrcArray);
  int32_t CopyDataColumnFromVector(int32_t Col, const TVector* SrcVec);
  int32_t CopyDataRowFromArray(int32_t Row, const TDoubleArray& SrcArray);
  int32_t CopyDataRowFromVector(int32_t Row, const TVector* SrcVec);
  /// Elements FirstElem..LastElem ((0, 0): all; reversed swapped) down
  /// column Col from row Row (AsColumn) or along row Row from column Col;
  /// cells outside the table skipped: −1 empty or absent source, −4 bound
  /// outside the source, −5 (Col, Row) outside the table. Vectors 1-based.
  int32_t CopyDataFromArray(const TDoubleArray& Src, int32_t FirstElem, int32_t LastElem, int32_t Col,
                            int32_t Row, bool AsColumn);
  int32_t CopyDataFromArray(const TIntArray& Src, int32_t FirstElem, int32_t LastElem, int32_t Col, int32_t Row,
                            bool AsColumn);
  int32_t CopyDataFromVector(const TVector* Src, int32_t FirstElem, int32_t LastElem, int32_t Col, int32_t Row,
                             bool AsColumn);
  int32_t CopyDataFromVector(const TIntVector* Src, int32_t FirstElem, int32_t LastElem, int32_t Col,
                             int32_t Row, bool AsColumn);
  /// Block of stored values into Dest at (DestCol, DestRow), cut to fit:
  /// −1 absent, −2 (−3) column (row) range corrected, −4 destination outside.
  /// NumericData() as Dest works as if the block had been read first.
  int32_t CopyDataToMatrix(TMatrix* Dest, int32_t SrcColLo, int32_t SrcRowLo, int32_t SrcColHi, int32_t SrcRowHi,
                           int32_t DestCol, int32_t DestRow) const;
  /// The same into an existing [column][row] array (0-based destination); −1 empty.
  int32_t CopyDataToArray(TDouble2DArray& Dest, int32_t SrcColLo, int32_t SrcRowLo, int32_t SrcColHi,
                          int32_t SrcRowHi, int32_t DestCol, int32_t DestRow) const;
  int32_t CopyDataToArray(TInt2DArray& Dest, int32_t SrcColLo, int32_t SrcRowLo, int32_t SrcColHi,
                          int32_t SrcRowHi, int32_t DestCol, int32_t DestRow) const;
  /// Dest := all values [column][row]; −1 (Dest untouched) when Dest is empty on entry.
  int32_t DuplicateDataAsArray(TDouble2DArray& Dest) const;
  /// The normalised block of MatSrc with its top-left cell on (DstCol,
  /// DstRow), cells outside the table skipped: −1 absent source or
  /// destination outside the table.
  int32_t CopyDataFromMatrix(const TMatrix* MatSrc, int32_t SrcColLo, int32_t SrcRowLo, int32_t SrcColHi,
                             int32_t SrcRowHi, int32_t DstCol, int32_t DstRow);
  /// The same from a [column][row] array with 0-based source bounds; a
  /// ragged array is read only where its columns reach.
  int32_t CopyDataFromArray(const TDouble2DArray& Src, int32_t SrcColLo, int32_t SrcRowLo, int32_t SrcColHi,
                            int32_t SrcRowHi, int32_t Col, int32_t Row);
  int32_t CopyDataFromArray(const TInt2DArray& Src, int32_t SrcColLo, int32_t SrcRowLo, int32_t SrcColHi,
                            int32_t SrcRowHi, int32_t Col, int32_t Row);
  /// Every Step-th stored value from the first bound to the last; the number
  /// taken, −1 invalid index, −2 bound outside, −3 Step ≤ 0.
  int32_t SliceCol(int32_t Col, int32_t FirstRow, int32_t LastRow, int32_t Step, TDoubleArray& DstVec) const;
  int32_t SliceRow(int32_t Row, int32_t FirstCol, int32_t LastCol, int32_t Step, TDoubleArray& DstVec) const;
  /// Values of the valid cells of the range (column by column) whose state
  /// shares a bit with CellState (255: every valid cell); DestVect sized to
  /// the count (left alone when there is none); the count, −1 for nullptr.
  int32_t CopyCellsToVector(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, uint8_t CellState,
                            TVector* DestVect) const;

  // ------------------------------------------------------------ sorting and search

  /// Orders columns LowCol..HighCol by row SortRowIx through the matrix's
  /// sort; states follow (also those of the key row outside the range),
  /// with IncludeHeaders names, attributes and column types too;
  /// OnSortExchange per exchange, OnChange, then with IncludeHeaders
  /// OnChangeNames and OnChangeAttrib.
  void SortCols(int32_t SortRowIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                int32_t HighRow, bool IncludeHeaders);
  void SortRows(int32_t SortColIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                int32_t HighRow, bool IncludeHeaders);
  /// Comb sorts of rows (columns) by name, byte order or ASCII case folded;
  /// names, attributes (column types), values and states of the
  /// other axis's range move; OnSortExchange per exchange, then OnChange and
  /// OnChangeNames.
  void SortRowNames(bool Ascending, bool IgnoreCase, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                    int32_t HighRow);
  void SortRowNames(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  void SortColNames(bool Ascending, bool IgnoreCase, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                    int32_t HighRow);
  void SortColNames(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  /// The same keyed by the signed attributes; OnChange and OnChangeAttrib.
  void SortRowAttributes(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  void SortColAttributes(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow);
  /// First column (row) whose trimmed, upper-cased name equals ColID
  /// treated the same way; 0 when none.
  int32_t FindColIndex(const TDTNameStr& ColID) const;
  int32_t FindRowIndex(const TDTNameStr& RowID) const;
  /// Cells whose stored value satisfies the comparison, column by column:
  /// CellList[0] the columns, CellList[1] the rows. The number of hits; −2
  /// when a hit beyond kMaxFoundCells was met (the list keeps the first
  /// kMaxFoundCells); −1 and an empty list for an unknown CompareOp.
  int32_t FindCells(double Limit, double Limit2, TCompareMode CompareOp, int32_t LowCol, int32_t LowRow,
                    int32_t HighCol, int32_t HighRow, TInt2DArray& CellList) const;
  static constexpr int32_t kMaxFoundCells = 10000;

  // ------------------------------------------------------------ statistics of cells
  // Numeric cells: valid cells of interval and ratio columns. Marked cells:
  // numeric cells whose state bits 2..7 share a bit with those of CellState.
  // Ranges are normalised; stored values are used.

  /// Mean (0 for no cell) and the family's variance (1 for n ≤ 2); the count.
  int32_t MeanVarOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Mean,
                            double& Variance) const;
  int32_t MeanVarOfMarkedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, uint8_t CellState,
                               double& Mean, double& Variance) const;
  double SumOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, int32_t& NumData) const;
  double SumOfMarkedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, uint8_t CellState,
                          int32_t& NumData) const;
  double SumOfSquaredNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                              int32_t& NumData) const;
  double SumOfSquaredMarkedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                 uint8_t CellState, int32_t& NumData) const;
  /// The count; with no cell Minimum is the largest double, Maximum its negative.
  int32_t MinMaxOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Minimum,
                           double& Maximum) const;
  int32_t MinMaxOfMarkedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, uint8_t CellState,
                              double& Minimum, double& Maximum) const;
  /// Valid cells of any scale type, nominal and ordinal values rounded.
  int32_t MinMaxOfValidCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Minimum,
                             double& Maximum) const;
  /// exp(mean ln x) of the non-zero cells, 0 when a cell is 0 or there is
  /// none; NumData the non-zero cells. A negative cell raises EVexaMatrixError.
  double GeometricMeanOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                 int32_t& NumData) const;
  /// n / Σ(1/x) (0 for no cell); a cell ≤ 0 raises EVexaMatrixError.
  double HarmonicMeanOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                int32_t& NumData) const;
  /// Interpolating percentile (prob in percent, clamped; NaN gives NaN; no
  /// cell gives 0).
  double PercentileOfNumCells(double prob, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                              int32_t& NumData) const;
  double PercentileOfMarkedCells(double prob, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                 uint8_t CellState, int32_t& NumData) const;
  /// Quartiles by the (n + 1)·q rule; all 0 and false when there is no cell.
  bool QuartilesOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Q1,
                           double& Q2, double& Q3, int32_t& NumData) const;
  bool QuartilesOfMarkedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Q1,
                              double& Q2, double& Q3, uint8_t CellState, int32_t& NumData) const;
  /// Numeric cells of every interval or ratio column become (x − mean)/sd
  /// where the column's variance is > 0; Means and StdDevs (optional) are
  /// resized to the column count, element ColNr the column's mean and sd.
  /// OnChange when a column changed.
  void StandardizeNumCellColumns(TVector* Means, TVector* StdDevs);
  /// The same per row; EVexaDataTableError when a column is nominal or ordinal.
  void StandardizeNumCellRows(TVector* Means, TVector* StdDevs);
  void MeanCenterNumCellColumns(TVector* Means);
  void MeanCenterNumCellRows(TVector* Means);

  // ------------------------------------------------------------ categorial data, covariance, reshaping

  /// OrdList := 151 counters of the rounded values 0..150 of a nominal or
  /// ordinal column over the rows; the number of rows outside 0..150. −1
  /// invalid column; 0 with OrdList untouched for other scale types.
  int32_t ScanForCatValues(int32_t ACol, int32_t LowRow, int32_t HighRow, TIntArray& OrdList) const;
  /// Counts of the valid pairs (b, c) of ordinals 1..150 of two nominal or
  /// ordinal columns: ContTab[b − 1][c − 1], cut to (B + 1) × (C + 1) with
  /// the column sums in row B, the row sums in column C and the total at
  /// [B][C]. −1 invalid column, −2 other scale type, −3 when a row had an
  /// ordinal outside 1..150 (table built anyway), else 0.
  int32_t CreateContingencyTable(int32_t Col1, int32_t Col2, int32_t LowRow, int32_t HighRow,
                                 TInt2DArray& ContTab) const;
  /// Mode 0 Σxy/(m − 1), 1 covariance, 2 correlation, 3 its square, 4
  /// Σ(x − y)²/(m − 1) of columns LoC..HiC over rows LoR..HiR, pairwise over
  /// the rows where both cells are valid, into CovarMat (at least n × n).
  /// Progress through ProcStat and MathFeedBackProc; false (nothing
  /// written) for nullptr, a bad Mode, a small matrix or an abort.
  bool CalcCovar(TMatrix* CovarMat, int32_t LoC, int32_t HiC, int32_t LoR, int32_t HiR, int32_t Mode);
  /// The table as one value per row (see docs/DATATABLE.md).
  void Serialize(bool ColHeadsAsVar, bool IncludeColRowNumbers);

  // ------------------------------------------------------------ ASC files and clipboard text
  // Layout and codes: docs/FORMATS.md ("Data table ASC"). Readers fill a
  // temporary table and commit it as Clone does (its events, the
  // NumericData() object kept); a failing code changes nothing and fires
  // nothing but OnPercentDone 0. Exports give "" or the error text and
  // show every name and cell text to OnExportText before writing it.

  std::string ExportAsASC(const std::string& FName, int32_t Precision);
  /// The same with the custom-data block ([column][row]).
  std::string ExportAsASC(const std::string& FName, int32_t Precision, const TStr2DArray& CustData);
  /// Writes at the stream's position (lines end with LF).
  std::string ExportAsASC(TStream* OutStream, int32_t Precision);
  /// Writes into an open text file, which stays open.
  std::string ExportAsASC(TTextWriter& OutFile, int32_t Precision);
  /// 0, the header's codes −1 … −4, −5 a row attribute that is not a
  /// number in the int32 range, −6 a name or value missing or unreadable, −8 no such file,
  /// −9 a malformed custom-data block, −11 a malformed table block. The
  /// comment becomes the file's first line.
  [[nodiscard]] int32_t ImportASC(const std::string& FName);
  /// The same, also reading the custom-data block (empty when absent).
  [[nodiscard]] int32_t ImportASC(const std::string& FName, TStr2DArray& CustData);
  /// Reads the stream from its position to its end; −12 for nullptr.
  [[nodiscard]] int32_t ImportASC(TStream* InStream);
  /// Clipboard text with an ASC header is read as ASC, other text as
  /// tab-separated rows; −12 for nullptr or no text.
  [[nodiscard]] int32_t ImportASC(TClipboard* ClipBd);
  /// Places the file's block with its top-left cell on (PosX, PosY), the
  /// table grown to hold it; with ReplaceIDs the target columns and rows
  /// take the file's scale types, identifiers and the headers it holds, else
  /// only values and states move (nominal cells by identifier text). The
  /// comment is kept. −13 for PosX or PosY < 1, else the codes of ImportASC.
  [[nodiscard]] int32_t ReadFromASC(const std::string& FName, int32_t PosX, int32_t PosY, bool ReplaceIDs);
  [[nodiscard]] int32_t ReadFromASC(TStream* InStream, int32_t PosX, int32_t PosY, bool ReplaceIDs);
  [[nodiscard]] int32_t ReadFromASC(TClipboard* ClipBd, int32_t PosX, int32_t PosY, bool ReplaceIDs);

  // ------------------------------------------------------------ CSV files
  // Layout and codes: docs/FORMATS.md. File operations fire OnPercentDone
  // 0..100; a failed import changes nothing and fires nothing else.

  /// "" or the error text. Optional comment line, header record, per row
  /// name, attribute and cells (empty when not valid, identifiers in
  /// nominal and ordinal columns, else Precision decimals; a negative
  /// Precision gives the shortest exact text). OnExportText sees every name
  /// and cell text before quoting.
  std::string ExportAsCSV(const std::string& FName, int32_t Precision, TCSVDelimiters Delimiter,
                          bool IncludeColHeaders, bool IncludeRowHeaders);
  std::string ExportAsCSV(const std::string& FName, int32_t Precision, TCSVDelimiters Delimiter,
                          bool IncludeColHeaders, bool IncludeRowHeaders, bool IncludeRowAttributes);
  std::string ExportAsCSV(const std::string& FName, int32_t Precision, TCSVDelimiters Delimiter,
                          bool IncludeColHeaders, bool IncludeRowHeaders, bool IncludeRowAttributes,
                          bool IncludeComment);
  /// 0, or −1 cannot open, −2 no data, −3 bad line limits, −4 open quote,
  /// −5 more than 151 identifiers in a column, −6 too large.
  [[nodiscard]] int32_t ImportFromCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                        bool IncludeRowHeaders);
  /// Lines NLinesSkip + 1 .. LastImportLine (LastImportLine < 1: to the end).
  [[nodiscard]] int32_t ImportFromCSV(const std::string& FName, TCSVDelimiters Delimiter, int32_t NLinesSkip,
                        int32_t LastImportLine, bool IncludeColHeaders, bool IncludeRowHeaders);
  // ------------------------------------------------------------ XML files
  // Layout: docs/FORMATS.md ("Data table XML"). Writers give false for a
  // nullptr stream or a failed write. Readers take the first datatable
  // element whose id equals DataID (any when DataID is empty), also inside
  // enclosing elements; they fill a temporary table and commit it as Clone
  // does (its events, the NumericData() object kept). A failed read changes
  // nothing and fires nothing but progress. OnPercentDone 0..100.

  /// Writes the file with the XML declaration. Precision: decimals of the
  /// values, a negative one the shortest text that reads back exactly.
  [[nodiscard]] bool SaveAsXMLFile(const std::string& FName, int32_t Precision, const std::string& DataID);
  [[nodiscard]] bool WriteToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, int32_t Precision, const std::string& DataID);
  [[nodiscard]] bool WriteToXMLStream(TStream* OutStream, bool CreateHeader, int32_t Precision, const std::string& DataID);
  [[nodiscard]] bool LoadFromXMLFile(const std::string& FName, const std::string& DataID);
  /// Reads on from the file's position, up to the end of the element read.
  [[nodiscard]] bool ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID);
  /// Reads on from the stream's position, up to the end of the element read.
  [[nodiscard]] bool ReadFromXMLStream(TStream* InStream, const std::string& DataID);
  /// Searches InString from the 1-based StartAt; on success StartAt is
  /// moved just past the element's end tag, otherwise it is unchanged.
  [[nodiscard]] bool ReadFromXMLString(const std::string& InString, int32_t& StartAt, const std::string& DataID);

  // ------------------------------------------------------------ splitting

  /// Rows (columns for splitColumns) per file of a split into SplitSize
  /// parts k (2..n, else −1 with DataCnts untouched): the first n mod k
  /// parts get ⌈n/k⌉, the others ⌊n/k⌋. splitColumns, splitRows: k files;
  /// splitTstTrn: the test part 1 and the training rest (2 files), or with
  /// CreateAllPairs the k pairs (test i, training i). The file count.
  int32_t PrepareSplitCounts(TDataSetSplitMode SplitMode, int32_t SplitSize, bool CreateAllPairs,
                             TIntArray& DataCnts) const;
  /// Writes the parts of a split (see PrepareSplitCounts) as table XML
  /// files named by FNameTemplate (docs/DATATABLE.md, "Splitting"); the
  /// names written go to FileNames. The file count, or −1 bad SplitSize or
  /// mode, −3 bad template or folder, −4 a file exists and AllowOverWrite
  /// is false (nothing written), −5 a write failed.
  int32_t SplitDataSet(TDataSetSplitMode SplitMode, TDataSelMode SelMode, int32_t SplitSize, bool CreateAllPairs,
                       const std::string& FNameTemplate, bool AllowOverWrite, TStrArray& FileNames);

  /// The import from text in memory (the file's bytes).
  [[nodiscard]] int32_t ImportCSVText(std::string_view Text, TCSVDelimiters Delimiter, int32_t NLinesSkip, int32_t LastImportLine,
                        bool IncludeColHeaders, bool IncludeRowHeaders);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

  /// Exchange handler of a matrix sort: moves states (and with
  /// FSortIncludeHd the headers) in step, then OnSortExchange.
  void SortExchangeHandler(uint8_t Kind, int32_t Index1, int32_t Index2, int32_t First, int32_t Last);

  /// Whether the sort in progress also moves names, attributes and column types.
  bool FSortIncludeHd = false;

  /// Applies one element of the XML layout to this table (the readers call
  /// it on the temporary they fill, after checking the element order):
  /// xmlSize resizes, the other elements set what they name; indices
  /// outside the table are skipped. 1 for xmlDataTableEndId, −1 for an
  /// element whose value cannot be read, else 0.
  virtual int32_t ProcessXmlTag(TDTxmlTags Tag, const std::string& Attr, const std::string& Content);

private:
  class TEventGuard;
  struct TArrays;
  struct TASCAccess;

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
  /// Cells of the box (made valid) whose state has a bit of Mask (Set true)
  /// or none of them (Set false).
  int32_t CountStatesOfBox(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, uint8_t Mask,
                           bool Set) const;
  /// SliceRow (Row true) or SliceCol: every Step-th stored value of the line
  /// between First and Last of the other axis.
  int32_t SliceLine(bool Row, int32_t Line, int32_t First, int32_t Last, int32_t Step, TDoubleArray& DstVec) const;
  /// Sorts the rows (Rows true) or columns of the box by their names or
  /// attributes, exchanging whole lines of the box, and fires OnChange and
  /// OnChangeNames or OnChangeAttrib.
  void SortLines(bool Rows, bool ByName, bool Ascending, bool IgnoreCase, int32_t LowCol, int32_t LowRow,
                 int32_t HighCol, int32_t HighRow);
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
  /// One exchange of the header sorts: names, attributes (column types),
  /// values and states of the other axis's range; then
  /// OnSortExchange.
  void ExchangeRowsOfRange(int32_t r1, int32_t r2, int32_t LowCol, int32_t HighCol);
  void ExchangeColsOfRange(int32_t c1, int32_t c2, int32_t LowRow, int32_t HighRow);
  /// SortRows without exchange events: the matrix's comb sort on the keys,
  /// its order then applied to values, states and (IncludeHeaders) row
  /// headers. False, with nothing changed, when the working lists cannot be
  /// allocated.
  bool SortRowsByPermutation(int32_t SortColIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                             int32_t HighRow, bool IncludeHeaders, bool KeyOutside);
  /// Standardising (Scale) or centring of the numeric cells per column or row.
  void StandardizeLines(bool Rows, bool Scale, TVector* Means, TVector* StdDevs);
  /// Whether a column is nominal or ordinal.
  bool HasCategorialColumn() const;
  /// The XML writer (one call of Emit per line) and the reader of a
  /// datatable element's content (fills a temporary, commits on success).
  void WriteXmlLines(const std::function<void(const std::string&)>& Emit, bool CreateHeader, int32_t Precision,
                     const std::string& DataID);
  bool ReadXmlContent(const std::string& Content);
  /// The 1-D copies into the table; Base is the index of Src's first element.
  int32_t CopyDataFromVectorOrArray(std::span<const double> Src, int32_t FirstElem, int32_t LastElem, int32_t Col,
                                    int32_t Row, bool AsColumn, int32_t Base);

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

/// Text cut to Capacity bytes without splitting a UTF-8 sequence
/// (CutToCapacity of fundora/Vexa_stringl.h).
VEXA_API std::string CutDTText(const std::string& S, size_t Capacity);

}  // namespace vexa
