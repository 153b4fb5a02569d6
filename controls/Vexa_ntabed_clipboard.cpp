// TNTabEd: copying blocks, pasting the last copied block, and reading
// numbers from clipboard text.

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "controls/Vexa_ntabed.h"
#include "controls/internal/Vexa_ntabed_text.h"
#include "platform/graphics/Vexa_clipbrd.h"

namespace vexa {

namespace {

// Clamps before narrowing, so a 64-bit value past the int32 range ends at the nearest limit
// instead of wrapping; for example 3,000,000,000 becomes INT32_MAX.
int32_t ToInt32(int64_t Value) { return static_cast<int32_t>(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX)); }

}  // namespace

// ---------------------------------------------------------------- copy

std::string TNTabEd::BlockText(const TGridRect& Block) const {
  std::string text;
  // Cell count in 64 bits, so a very wide and tall block cannot overflow the product.
  const int64_t cells = (int64_t{Block.Right} - Block.Left + 1) * (int64_t{Block.Bottom} - Block.Top + 1);
  // Reserves about 24 characters per cell with full precision and 8 without, capped at INT32_MAX;
  // a 3 by 2 block at normal precision reserves 48 bytes.
  text.reserve(static_cast<size_t>(std::min<int64_t>(cells * (FClipboardUseFullPrec ? 24 : 8), INT32_MAX)));
  for (int32_t r = Block.Top; r <= Block.Bottom; ++r) {
    // Every line of the text begins with one space before its first cell.
    text += ' ';
    for (int32_t c = Block.Left; c <= Block.Right; ++c) {
      if (c > Block.Left) text += '\t';
      // A cell without a number still takes a field, so each line keeps the block's column count.
      if (!FData->IsNumber(c, r)) text += "####";
      else ntabed_detail::AppendCopyText(text, FData->Elem(c, r), FClipboardUseFullPrec, Precision(c), FNumWidth);
    }
    // Every row ends with CR LF, the last one included.
    text += "\r\n";
  }
  return text;
}

void TNTabEd::CopyToClipboard() {
  // The selection in data coordinates fixes both the numeric copy and the clipboard text.
  const TGridRect b = DataSelection();
  Guarded([&] {
    // FCopyTable takes the block's size; columns 2..4 of row 3 give 3 columns by 1 row, filled
    // from its cell 1,1.
    FCopyTable->Resize(b.Right - b.Left + 1, b.Bottom - b.Top + 1);
    FCopyTable->CopyFrom(FData, b.Left, b.Top, b.Right, b.Bottom, 1, 1);
    Clipboard().SetAsText(BlockText(b));
  });
  // PasteFromCopy and the enabled state of the Paste menu item both depend on this flag.
  FHasCopy = true;
}

// ---------------------------------------------------------------- paste

void TNTabEd::PasteFromCopy() {
  // With no copy or a read-only table, nothing is written and no event fires.
  if (!FHasCopy || FDataReadOnly) return;
  const TGridRect s = DataSelection();
  const int32_t c0 = s.Left, r0 = s.Top;
  // Clipped to the table: nothing grows.
  const int32_t w = std::min(FCopyTable->NrOfColumns(), FData->NrOfColumns() - c0 + 1);
  // The copy is cut to what fits from the selection's corner, so nothing grows: 5 copied columns,
  // 6 table columns and a start at column 4 give min(5, 3) = 3.
  const int32_t h = std::min(FCopyTable->NrOfRows(), FData->NrOfRows() - r0 + 1);
  const TMatrix& source = *FCopyTable->NumericData();
  Guarded([&] {
    // Indexed [column][row] from 0, matching the source range 0..w-1, 0..h-1 passed to
    // CopyDataFromArray.
    TDouble2DArray values(static_cast<size_t>(w), std::vector<double>(static_cast<size_t>(h)));
    for (int32_t i = 0; i < w; ++i)
      for (int32_t j = 0; j < h; ++j) {
        const int32_t c = c0 + i, r = r0 + j;
        auto& v = values[static_cast<size_t>(i)][static_cast<size_t>(j)];
        // A protected cell is given its own stored value, so the single block write leaves it as
        // it was; other cells take the copied value limited by ClampToRange.
        v = Protected(c, r) ? FData->NumericData()->Elem(c, r) : ClampToRange(source.Elem(i + 1, j + 1));
      }
    TQuiet quiet(*this);
    FData->CopyDataFromArray(values, 0, 0, w - 1, h - 1, c0, r0);
    // Cell states come from the copy as well, except on protected cells, which keep theirs.
    for (int32_t i = 0; i < w; ++i)
      for (int32_t j = 0; j < h; ++j)
        if (!Protected(c0 + i, r0 + j)) FData->SetCellState(c0 + i, r0 + j, FCopyTable->CellState(i + 1, j + 1));
  });
  SelectData(c0, r0, c0 + w - 1, r0 + h - 1);
  // Each handler may destroy the control, so self is checked before each later event.
  const TControlRef self(this);
  FireChange();
  if (self) FireCellState();
  if (self) Fire(OnPaste);
}

// ---------------------------------------------------------------- extract

bool TNTabEd::GetClipMatrixSize(int32_t& NCols, int32_t& NRows) const {
  if (!Clipboard().HasFormat(CF_TEXT)) {
    // Without text on the clipboard the size is reported as 1 by 1 and the result is false.
    NCols = 1;
    NRows = 1;
    return false;
  }
  const ntabed_detail::TClipShape shape = ntabed_detail::MeasureClipText(Clipboard().AsText(), true);
  NCols = shape.Cols;
  NRows = shape.Rows;
  return true;
}

namespace {

/// What Extract read for the cells of one column of the covered block: the
/// values (the stored ones where nothing was read) and per cell 0 nothing,
/// 1 a number, 2 a cell without a number. Grown as rows are met.
struct TReadColumn {
  // Values for the rows read so far, from the block's top row down.
  std::vector<double> Values;
  // Per cell 0, 1 or 2 as described above; kept the same length as Values.
  std::vector<uint8_t> Kinds;
};

}  // namespace

bool TNTabEd::ExtractFromClipboard() {
  // Only text is read, and nothing is read into a read-only table.
  if (!Clipboard().HasFormat(CF_TEXT) || FDataReadOnly) return false;
  const std::string text = Clipboard().AsText();
  const TGridRect s = DataSelection();
  // 64-bit coordinates, so counting columns and lines of long text cannot overflow.
  const int64_t c0 = s.Left, r0 = s.Top;
  const int64_t nc = FData->NrOfColumns(), nr = FData->NrOfRows();
  const TMatrix& stored = *FData->NumericData();
  // col and row are the table cell for the next token; widest is the most cells on one line;
  // lineEnds counts line breaks.
  int64_t col = c0, row = r0, widest = 0, lineEnds = 0;
  bool lineHasCells = false, anyCell = false;
  Guarded([&] {
    // Only the columns a line reaches are kept, each only as far down as read.
    std::vector<TReadColumn> block;
    ntabed_detail::ForEachClipToken(text, false, [&](ntabed_detail::TClipTokenKind Kind, double Value) {
      if (Kind == ntabed_detail::ctLineEnd) {
        // A line end moves to the next row and back to the block's left column.
        ++row;
        ++lineEnds;
        col = c0;
        lineHasCells = false;
        return;
      }
      lineHasCells = true;
      // widest also counts cells beyond the table, so the later selection follows the text's
      // shape.
      widest = std::max(widest, col - c0 + 1);
      // Tokens outside the table are counted but not stored.
      if (col <= nc && row <= nr) {
        const auto i = static_cast<size_t>(col - c0), j = static_cast<size_t>(row - r0);
        if (i >= block.size()) block.resize(i + 1);
        TReadColumn& column = block[i];
        // Pads the column down to row j with stored values of kind 0; a first token at row r0+2
        // pushes the stored values of rows r0, r0+1 and r0+2.
        for (size_t k = column.Values.size(); k <= j; ++k) {
          column.Values.push_back(stored.Elem(static_cast<int32_t>(col), static_cast<int32_t>(r0 + static_cast<int64_t>(k))));
          column.Kinds.push_back(0);
        }
        // A token without a number keeps the stored value but is still marked kind 2.
        if (Kind == ntabed_detail::ctNumber) column.Values[j] = ClampToRange(Value);
        column.Kinds[j] = Kind == ntabed_detail::ctNumber ? 1 : 2;
        anyCell = true;
      }
      ++col;
    });
    // With nothing inside the table no data or state changes; the selection and events below still
    // follow.
    if (!anyCell) return;
    // Protected cells keep what they hold; then the block goes in at once.
    size_t height = 0;
    for (size_t i = 0; i < block.size(); ++i) {
      TReadColumn& column = block[i];
      height = std::max(height, column.Values.size());
      for (size_t j = 0; j < column.Values.size(); ++j) {
        const auto c = static_cast<int32_t>(c0 + static_cast<int64_t>(i)), r = static_cast<int32_t>(r0 + static_cast<int64_t>(j));
        // Protected cells get back their stored value and kind 0, so neither their value nor their
        // state changes.
        if (column.Kinds[j] != 0 && Protected(c, r)) {
          column.Values[j] = stored.Elem(c, r);
          column.Kinds[j] = 0;
        }
      }
    }
    TDouble2DArray values(block.size());
    // The values move out by swap; Kinds stays in block and sets the state loop's length.
    for (size_t i = 0; i < block.size(); ++i) values[i].swap(block[i].Values);
    TQuiet quiet(*this);
    FData->CopyDataFromArray(values, 0, 0, static_cast<int32_t>(block.size()) - 1, static_cast<int32_t>(height) - 1,
                             static_cast<int32_t>(c0), static_cast<int32_t>(r0));
    for (size_t i = 0; i < block.size(); ++i)
      for (size_t j = 0; j < block[i].Kinds.size(); ++j) {
        const uint8_t kind = block[i].Kinds[j];
        if (kind == 0) continue;
        const auto c = static_cast<int32_t>(c0 + static_cast<int64_t>(i)), r = static_cast<int32_t>(r0 + static_cast<int64_t>(j));
        const uint8_t state = FData->CellState(c, r);
        // A number clears csNoNumber and csEmpty; a field without a number sets csNoNumber; other
        // bits stay.
        FData->SetCellState(c, r, kind == 1 ? static_cast<uint8_t>(state & ~(csNoNumber | csEmpty))
                                            : static_cast<uint8_t>(state | csNoNumber));
      }
  });
  // The covered block, as GetClipMatrixSize counts it, becomes the selection.
  const int64_t lines = lineEnds + ((lineEnds == 0 || lineHasCells) ? 1 : 0);
  // Lines counted as GetClipMatrixSize does: "1\t2\r\n3" gives 1 line end plus a last line with
  // cells, 2 lines; "1\r\n" gives 1; empty text gives 1, so the selection is at least 1 by 1.
  SelectData(s.Left, s.Top, ToInt32(c0 + std::max<int64_t>(widest, 1) - 1),
             ToInt32(r0 + std::max<int64_t>(lines, 1) - 1));
  const TControlRef self(this);
  FireChange();
  // Cell states changed only if some token fell inside the table.
  if (self && anyCell) FireCellState();
  if (self) Fire(OnPaste);
  // True whenever text was present, even if no cell was written.
  return true;
}

}  // namespace vexa
