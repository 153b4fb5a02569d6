#pragma once
/// @file
/// Data structures of the base package: a bit field with logical combination,
/// a table of strings with a sortable row order (the store of the report
/// list), one step of the CRC-32 checksum and the unit's error class.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// Error class of the data-structure unit.
VEXA_DECLARE_EXCEPTION(EVexaDStructError, EVexaError);

/// Logical operation combining a bit field with an operand: AND, OR, XOR, and
/// the same three with the complemented operand (a AND NOT b, ...).
enum TLogicOp : uint8_t { loAnd, loOr, loXor, loAndNot, loOrNot, loXorNot };

/// Called by the string array before it exchanges two rows while sorting
/// (row indices as the array counts them).
using TBeforeSortExchgEvent = std::function<void(TObject* Sender, int32_t Row1, int32_t Row2)>;

/// Capacity of one cell of the string array, in bytes.
inline constexpr size_t kStringArrayCellCapacity = 256;

/// A table of strings indexed [column][row], columns 0..NrOfColumns() and
/// rows 0..NrOfRows() (both counts at least 1), with one attribute byte per
/// column and per row and a row order that sorts without moving the cells.
///
/// Rows are records: a shown row r is the record GetSortOrder(r) of the
/// unsorted order, and its cells and attribute byte travel with it through
/// sorts. Row 0 is a header row that never moves; sorts order rows
/// 1..NrOfRows(). Structure changes (row insertion and removal) first commit
/// the shown order (CommitSorting). Column operations keep it.
///
/// Cells hold at most kStringArrayCellCapacity bytes; longer texts are cut
/// without splitting a UTF-8 sequence. Every allocation is checked against
/// StorageLimit() first; when it is refused or fails, EVexaDStructError
/// "TStringArray.Resize: not enough memory" is raised and the array is left
/// as it was. Out-of-range indices are ignored by setters and give "", 0 or
/// -1 from getters. Each call that changes the array fires OnChange once.
class VEXA_API TStringArray : public TObject {
public:
  /// Strict order of two rows for SortRows (row numbers as shown when the
  /// sort starts): true when RowA comes before RowB.
  using TRowLess = std::function<bool(int32_t RowA, int32_t RowB)>;

  /// An array of Cols x Rows (values below 1 count as 1), cells empty,
  /// attributes 0, unsorted.
  explicit TStringArray(int32_t Cols = 1, int32_t Rows = 1);

  /// Highest column and row index (columns 0..NrOfColumns(), rows
  /// 0..NrOfRows()); see Resize.
  ///@{
  int32_t NrOfColumns() const { return FNrOfCols; }
  int32_t NrOfRows() const { return FNrOfRows; }
  ///@}
  /// New dimensions (values below 1 count as 1). Cells, attributes and the
  /// order of the rows that remain are kept; new cells are empty, new
  /// attributes 0, new rows come last in the shown order. When rows go, the
  /// shown order is committed first, so the rows shown last go.
  void Resize(int32_t Cols, int32_t Rows);
  /// Growth step of the row storage: room for rows is reserved in multiples
  /// of Count (values below 1 count as 1).
  ///@{
  void SetAllocRowsBy(int32_t Count);
  int32_t AllocRowsBy() const { return FAllocRowsBy; }
  ///@}
  /// Empties every cell, sets every attribute to 0 and forgets the sort; the
  /// dimensions stay.
  void Clear();
  /// Copies dimensions, cells, attributes, shown order and growth step of
  /// Source (not its handlers).
  void Assign(const TStringArray& Source);

  /// The text of a cell; "" outside the array.
  const std::string& GetString(int32_t Col, int32_t Row) const;
  /// Stores Text, cut to kStringArrayCellCapacity bytes.
  void SetString(int32_t Col, int32_t Row, const std::string& Text);

  /// Inserts an empty row before Row (1..NrOfRows() + 1, the last appends).
  void InsertRow(int32_t Row);
  /// Removes Row (1..NrOfRows()); the only row is emptied instead (cells and
  /// attribute).
  void RemoveRow(int32_t Row);
  /// Removes, in one pass, every row r in 1..NrOfRows() with Remove[r] true
  /// (entries beyond Remove count as false); when every row goes, one empty
  /// row stays.
  void RemoveRows(const std::vector<bool>& Remove);
  /// Inserts an empty column before Col (1..NrOfColumns() + 1).
  void InsertColumn(int32_t Col);
  /// Removes Col (1..NrOfColumns()); the only column is emptied instead.
  void RemoveColumn(int32_t Col);

  /// Orders rows 1..NrOfRows() by the cells of PrimCol and, for equal ones,
  /// by those of SecCol. Cells compare byte by byte with ASCII letters
  /// folded to lower case, then, when equal so, by their raw bytes; rows
  /// still equal keep their unsorted order. Nothing happens for a PrimCol
  /// outside 0..NrOfColumns(); a SecCol outside gives no second key. The new
  /// order is reached by exchanges of two shown rows, each announced by
  /// OnBeforeSortExchange.
  void Sort(int32_t PrimCol, int32_t SecCol, bool AscendPrim, bool AscendSec);
  /// The same by one column.
  void Sort(int32_t PrimCol, bool Ascending);
  /// Orders rows 1..NrOfRows() by the caller's comparison, rows it finds
  /// equal in their unsorted order; exchanges announced as by Sort.
  void SortRows(const TRowLess& Less);
  /// Back to the unsorted order.
  void UnSort();
  /// Makes the shown order the unsorted one (moves the records).
  void CommitSorting();
  /// The unsorted row number of the row shown at Row (0 for row 0); -1
  /// outside 0..NrOfRows().
  int32_t GetSortOrder(int32_t Row) const;
  /// Shows the record Unsorted at Row; the row that showed it takes Row's
  /// former record, so the order stays a permutation. Ignored outside
  /// 1..NrOfRows().
  void SetSortOrder(int32_t Row, int32_t Unsorted);
  /// Whether the shown order differs from the unsorted one.
  bool IsSorted() const;

  /// The attribute byte of the row shown at Row (it belongs to the record).
  /// Outside 0..NrOfRows() it reads 0 and the writer does nothing; else the
  /// writer fires OnChange.
  ///@{
  uint8_t GetRowAttrib(int32_t Row) const;
  void SetRowAttrib(int32_t Row, uint8_t Value);
  ///@}
  /// The attribute byte of a column; outside 0..NrOfColumns() it reads 0 and
  /// the writer does nothing; else the writer fires OnChange.
  ///@{
  uint8_t GetColAttrib(int32_t Col) const;
  void SetColAttrib(int32_t Col, uint8_t Value);
  ///@}

  /// After each call that changed the array.
  TNotifyEvent OnChange;
  /// Progress of sorts, 0 to 100.
  TOnPercentDoneEvent OnPercentDone;
  /// Before each exchange of two shown rows while sorting.
  TBeforeSortExchgEvent OnBeforeSortExchange;

private:
  /// Reserves room for Cols x Rows (checked against the storage limit);
  /// raises the memory error and changes nothing on failure.
  void Reserve(int32_t Cols, int32_t Rows);
  /// Takes the new shown order Target (records for rows 0..NrOfRows()),
  /// announcing each exchange when a handler is assigned.
  void ApplyOrder(const std::vector<int32_t>& Target);
  /// Sorts the records 1..NrOfRows() stably by Less (on record numbers) and
  /// shows them in that order.
  template <class TLess>
  void SortRecords(TLess&& Less);
  void Changed();
  void PercentDone(int32_t Percent);
  /// The record shown at a valid Row.
  size_t Rec(int32_t Row) const { return static_cast<size_t>(FOrder[static_cast<size_t>(Row)]); }

  std::vector<std::vector<std::string>> FCells;  ///< [column][record]
  std::vector<uint8_t> FRowAttr;                 ///< per record
  std::vector<uint8_t> FColAttr;
  std::vector<int32_t> FOrder;                   ///< shown row -> record
  int32_t FNrOfCols = 1;
  int32_t FNrOfRows = 1;
  int32_t FAllocRowsBy = 1;
};

/// A field of bits, indexed from 0 to Size() - 1, all false when created.
/// Bounds-safe: GetBit outside the field gives false, SetBit outside it is ignored.
class VEXA_API TBitFld : public TObject {
public:
  TBitFld() = default;
  /// A field of NumBits false bits (negative counts as 0).
  explicit TBitFld(int32_t NumBits);

  /// Number of bits.
  int32_t Size() const { return FSize; }
  /// Resizes the field; bits below the new size keep their values, new bits
  /// are false; a negative size counts as 0. Raises EVexaDStructError
  /// "TBitFld.SetSize: not enough memory" when the storage cannot be had (the
  /// field is then unchanged).
  void SetSize(int32_t NumBits);
  /// Sets every bit to false.
  void Clear();
  /// The bit at Ix; false outside the field.
  bool GetBit(int32_t Ix) const;
  /// Sets the bit at Ix; ignored outside the field.
  void SetBit(int32_t Ix, bool Value);
  /// A new field of the same size and bits.
  std::unique_ptr<TBitFld> Clone() const;
  /// Complements every bit.
  void Invert();
  /// Number of true bits.
  int32_t CountTrueBits() const;
  /// Index of the lowest true bit; -1 when no bit is true.
  int32_t FirstTrueBit() const;
  /// Combines every bit of this field with the bit of Operand at the same
  /// index: bit := bit Op operand-bit. Bits beyond Operand's size count as
  /// false (as true when complemented). The size of this field is kept.
  void CombineWith(const TBitFld& Operand, TLogicOp Op);

private:
  using TWord = uint64_t;
  static constexpr int32_t kWordBits = 64;
  /// Word WordIx of the storage; 0 beyond its end.
  TWord WordAt(size_t WordIx) const { return WordIx < FWords.size() ? FWords[WordIx] : 0; }
  /// Clears the unused bits of the last word, so counting and searching see none.
  void MaskTail();

  std::vector<TWord> FWords;
  int32_t FSize = 0;
};

/// One step of the standard reflected CRC-32 (polynomial $EDB88320, as used by
/// zlib, PNG and Ethernet): feeds the byte Data into the register CRC and
/// returns the new register, CRC := Table[(CRC xor Data) and $FF] xor (CRC shr 8).
///
/// The step does no conditioning: the caller starts the register at $FFFFFFFF
/// and complements it after the last byte. Feeding the bytes b1 ... bn that way,
///   not CalcNextCRC32(bn, ... CalcNextCRC32(b1, $FFFFFFFF))
/// is the CRC-32 of the sequence (zlib's crc32()).
VEXA_API uint32_t CalcNextCRC32(uint8_t Data, uint32_t CRC) noexcept;

}  // namespace vexa
