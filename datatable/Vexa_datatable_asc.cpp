// Data table: the ASC format (the family's header and data lines, then the
// table's own block of attributes, scale types, identifiers and states).

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "datatable/internal/Vexa_datatable_asc.h"
#include "datatable/internal/Vexa_datatable_detail.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_asccore.h"
#include "fundora/Vexa_filesys.h"
#include "fundora/Vexa_streams.h"
#include "fundora/Vexa_stringl.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_fileutils.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

using datatable_detail::Ix;
using namespace asccore;

namespace {

// Reads and writes a data table in the ASC text format and merges a read table into an existing
// one. Write emits the shared header, a column-name line, one line per row with attribute, name
// and values, an optional custom-data block, and then the table block of column attributes, scale
// types, nominal identifiers and nonzero cell states. Read parses that layout into a separate
// table Out, collecting the rows row-major and then transposing them into column-major cell
// storage. Commit then either hands Out's contents to the table or places Out at PosX, PosY in a
// merged copy. The public overloads choose the file, stream or writer and report failure as text
// or as an asc code.
constexpr const char* kClassName = "TDataTable";

// Only these two scales make a cell's value an ordinal that is looked up in its column's
// identifier list, so the writer and Commit treat them separately from the other scales.
bool IsCategorialScale(TMScaleType s) { return s == stNominal || s == stOrdinal; }

/// The first two tab- or blank-separated words of Line as integers, and the
/// position after the second.
bool TwoLeadingInts(const std::string& Line, int32_t& a, int32_t& b, size_t& After) {
  // Pos skips blanks and tabs, then each word runs to the next blank or tab. For "3\t1 \"abc\""
  // the result is a=3, b=1 and After=3, which is the blank before the quote. A word with no text,
  // as at the end of the line, fails.
  size_t Pos = 0;
  int32_t* Targets[2] = {&a, &b};
  for (int32_t* Target : Targets) {
    while (Pos < Line.size() && (Line[Pos] == ' ' || Line[Pos] == '\t')) {
      ++Pos;
    }
    // find_first_of gives npos when no blank follows, so min clamps End to the line's end and the
    // last word runs to the end of the line.
    const size_t End = std::min(Line.find_first_of(" \t", Pos), Line.size());
    if (End == Pos || !TryStrToInt(Line.substr(Pos, End - Pos), *Target)) {
      return false;
    }
    Pos = End;
  }
  After = Pos;
  return true;
}

/// A keyword line "<Keyword> v1 v2 ...": exactly Count integers in [Lo, Hi].
bool KeywordInts(const std::string& Line, const char* Keyword, size_t Count, int64_t Lo, int64_t Hi,
                 std::vector<int32_t>& Values) {
  // The word count is checked first, so a line with extra or missing values fails; for example
  // "SCALETYPES 1 2" fails when Count is 3. Lo and Hi are inclusive and are int64 so that the full
  // int32 range can be passed.
  const std::vector<std::string> Words = WordsOf(Line);
  if (Words.size() != Count + 1 || Words[0] != Keyword) {
    return false;
  }
  Values.resize(Count);
  for (size_t i = 0; i < Count; ++i) {
    int32_t v = 0;
    if (!TryStrToInt(Words[i + 1], v) || v < Lo || v > Hi) {
      return false;
    }
    Values[i] = v;
  }
  return true;
}

/// What the table block after the rows holds.
struct TTableBlock {
  // One entry per column. Scales holds values in stUnknown..stRatio. In IDs, Col is 1-based and
  // Ord is 0-based below kNrOfNominalIDs. In States, Col and Row are 1-based.
  std::vector<int32_t> ColAttrib;
  std::vector<int32_t> Scales;
  struct TID {
    int32_t Col, Ord;
    std::string Text;
  };
  std::vector<TID> IDs;
  struct TState {
    int32_t Col, Row;
    uint8_t State;
  };
  std::vector<TState> States;
};

/// Reads the table block whose first line ("DATATABLE 1") is Line. Counts
/// are checked against the table's size before lines are read; the lines
/// themselves bound what is allocated.
bool ReadTableBlock(TTextReader& Reader, const std::string& Line, int32_t Nc, int32_t Nr, TTableBlock& Block) {
  // The order is fixed: the version line (only 1 is accepted), COLATTRIB, SCALETYPES, the
  // NOMINALIDS count with its lines, and then the CELLSTATES count with its lines. Any mismatch
  // returns false, and Read turns that into ascBadTableBlock.
  std::vector<int32_t> Version;
  if (!KeywordInts(Line, kASCTableBlock, 1, 1, 1, Version)) {
    return false;
  }
  std::string Next;
  const auto C = static_cast<size_t>(Nc);
  if (!NextNonBlankLine(Reader, Next) ||
      !KeywordInts(Next, "COLATTRIB", C, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                   Block.ColAttrib) ||
      !NextNonBlankLine(Reader, Next) || !KeywordInts(Next, "SCALETYPES", C, stUnknown, stRatio, Block.Scales)) {
    return false;
  }
  std::vector<int32_t> Count;
  // The count is capped at Nc times kNrOfNominalIDs, computed in int64 so that a large Nc cannot
  // overflow the bound.
  if (!NextNonBlankLine(Reader, Next) ||
      !KeywordInts(Next, "NOMINALIDS", 1, 0, int64_t{Nc} * kNrOfNominalIDs, Count)) {
    return false;
  }
  for (int32_t i = 0; i < Count[0]; ++i) {
    TTableBlock::TID ID{};
    size_t After = 0;
    // Identifier lines are read with ReadLine, so blank lines are not skipped here. Each line
    // needs a column in 1..Nc, an ordinal in range and a quoted text, with only blanks after it.
    if (!Reader.ReadLine(Next) || !TwoLeadingInts(Next, ID.Col, ID.Ord, After) || ID.Col < 1 || ID.Col > Nc ||
        ID.Ord < 0 || ID.Ord >= kNrOfNominalIDs || !ParseQuotedField(Next, After, ID.Text) ||
        !StripLTBlanks(Next.substr(After)).empty()) {
      return false;
    }
    ID.Text = CutDTText(ID.Text, kNominalIDCapacity);
    Block.IDs.push_back(std::move(ID));
  }
  if (!NextNonBlankLine(Reader, Next) ||
      !KeywordInts(Next, "CELLSTATES", 1, 0, int64_t{Nc} * Nr, Count)) {
    return false;
  }
  std::vector<int32_t> Triple;
  for (int32_t i = 0; i < Count[0]; ++i) {
    if (!Reader.ReadLine(Next)) {
      return false;
    }
    const std::vector<std::string> Words = WordsOf(Next);
    int32_t Col = 0, Row = 0, State = 0;
    if (Words.size() != 3 || !TryStrToInt(Words[0], Col) || !TryStrToInt(Words[1], Row) ||
        !TryStrToInt(Words[2], State) || Col < 1 || Col > Nc || Row < 1 || Row > Nr || State < 0 || State > 255) {
      return false;
    }
    Block.States.push_back({Col, Row, static_cast<uint8_t>(State)});
  }
  return true;
}

/// Bytes left in a stream, read into Text: 0, ascCannotOpen when the
/// stream cannot give them, ascBadRowCount when the text and what is read
/// from it (about four times its size) would exceed the storage limit.
int32_t ReadRestOfStream(TStream& InStream, std::string& Text) {
  // A negative Remaining means the stream cannot tell its size. The factor 4 is checked against
  // the int64 limit before multiplying; for example, 1000 bytes left asks StorageFits for 4000.
  const int64_t Left = InStream.Remaining();
  if (Left < 0) {
    return ascCannotOpen;
  }
  if (Left > std::numeric_limits<int64_t>::max() / 4 || !StorageFits(static_cast<uint64_t>(Left) * 4)) {
    return ascBadRowCount;
  }
  // The buffer is sized first, and a short read counts as ascCannotOpen.
  Text.assign(static_cast<size_t>(Left), '\0');
  return InStream.Read(Text.data(), Left) == Left ? 0 : ascCannotOpen;
}

}  // namespace

// ---------------------------------------------------------------- writer

void TDataTable::TASCAccess::Write(TDataTable& Self, const TWriteLn& WriteLn, int32_t Precision,
                                   const TStr2DArray* CustData, const std::string& FName) {
  TDataTable& T = Self;
  const int32_t Nc = T.FNrOfCols;
  const int32_t Nr = T.FNrOfRows;
  // Lets OnExportText rewrite every text before it is written. Column names are passed with row 0,
  // row names with column 0, and cells with both indices.
  const auto Shown = [&T](int32_t c, int32_t r, std::string Text) {
    if (T.OnExportText) {
      T.OnExportText(&T, c, r, Text);
    }
    return Text;
  };
  if (T.OnPercentDone) {
    T.OnPercentDone(&T, 0);
  }
  // The fourth flag word is TRUE only when some column has a nominal or ordinal scale.
  WriteASCHeader(WriteLn, T.FComment, kClassName, FName, Nc, Nr,
                 std::string("TRUE TRUE TRUE ") + (T.HasCategorialColumn() ? "TRUE" : "FALSE"));
  std::string Line;
  // Quoted names separated by tabs, with no tab after the last one.
  for (int32_t c = 1; c <= Nc; ++c) {
    Line += QuoteField(Shown(c, 0, T.FColName[Ix(c)])) + (c < Nc ? "\t" : "");
  }
  WriteLn(Line);
  int32_t LastPercent = 0;
  for (int32_t r = 1; r <= Nr; ++r) {
    Line = IntToStr(T.FRowAtt[Ix(r)]) + "\t" + QuoteField(Shown(0, r, T.FRowName[Ix(r)]));
    for (int32_t c = 1; c <= Nc; ++c) {
      // Nominal and ordinal cells as their ordinals.
      const double v = IsCategorialScale(T.FVType[Ix(c)].MScaleType) ? T.Elem(c, r) : T.Stored(c, r);
      Line += "\t" + Shown(c, r, strff(v, 12, Precision));
    }
    WriteLn(Line);
    // Computed in int64 so that r*100 cannot overflow. A value is reported only when it changes
    // and stays below 100; with Nr=3 the calls are 33 and 66, and 100 is left to the caller after
    // success. With Nr=0 the loop body never runs, so there is no division by zero.
    const auto Percent = static_cast<int32_t>(int64_t{r} * 100 / Nr);
    if (T.OnPercentDone && Percent != LastPercent && Percent < 100) {
      T.OnPercentDone(&T, Percent);
      LastPercent = Percent;
    }
  }
  if (CustData != nullptr) {
    WriteCustDataBlock(WriteLn, *CustData);
  }
  // Version 1 is the only version ReadTableBlock accepts.
  WriteLn(std::string(kASCTableBlock) + "\t1");
  Line = "COLATTRIB";
  for (int32_t c = 1; c <= Nc; ++c) {
    Line += "\t" + IntToStr(T.FColAtt[Ix(c)]);
  }
  WriteLn(Line);
  Line = "SCALETYPES";
  for (int32_t c = 1; c <= Nc; ++c) {
    Line += "\t" + IntToStr(T.FVType[Ix(c)].MScaleType);
  }
  WriteLn(Line);
  // Only non-empty identifiers are counted, matching the lines written below, because the reader
  // expects exactly this many identifier lines.
  int64_t NrIDs = 0;
  for (const TVTypeSpec& V : T.FVType) {
    NrIDs += std::count_if(V.IDs.begin(), V.IDs.end(), [](const std::string& s) { return !s.empty(); });
  }
  WriteLn("NOMINALIDS\t" + IntToStr(NrIDs));
  for (int32_t c = 1; c <= Nc; ++c) {
    const TVTypeSpec& V = T.FVType[Ix(c)];
    for (size_t k = 0; k < V.IDs.size(); ++k) {
      if (!V.IDs[k].empty()) {
        WriteLn(IntToStr(c) + "\t" + IntToStr(static_cast<int64_t>(k)) + "\t" + QuoteField(V.IDs[k]));
      }
    }
  }
  // Only nonzero states are written; a cell left out reads back as state 0 unless its value is
  // missing.
  int64_t NrStates = 0;
  for (const auto& Column : T.FCState) {
    NrStates += std::count_if(Column.begin(), Column.end(), [](uint8_t s) { return s != 0; });
  }
  WriteLn("CELLSTATES\t" + IntToStr(NrStates));
  for (int32_t c = 1; c <= Nc; ++c) {
    for (int32_t r = 1; r <= Nr; ++r) {
      // Written column by column, with the rows inside each column.
      if (T.State(c, r) != 0) {
        WriteLn(IntToStr(c) + "\t" + IntToStr(r) + "\t" + IntToStr(T.State(c, r)));
      }
    }
  }
}

// ---------------------------------------------------------------- reader

int32_t TDataTable::TASCAccess::Read(TDataTable& Self, TTextReader& Reader, int64_t TextBytes,
                                     TStr2DArray* CustData, TDataTable& Out, THeads& Heads) {
  if (Self.OnPercentDone) {
    Self.OnPercentDone(&Self, 0);
  }
  TASCHeader Header;
  // Header errors are returned as they are, before any row is read.
  const int32_t HeaderCode = ReadHeaderOfASC(Reader, TextBytes, Header);
  if (HeaderCode != ascOK) {
    return HeaderCode;
  }
  const int32_t Nc = Header.NrColumns;
  const int32_t Nr = Header.NrRows;
  std::string Line;
  std::vector<std::string> ColNames;
  // The column-name line exists only when the header says so. Without it, ColNames stays empty and
  // Out keeps the names that Resize gave it.
  if (Header.ColumnNames &&
      (!NextNonBlankLine(Reader, Line) || !ParseASCColumnNames(Line, Nc, true, ColNames))) {
    return ascBadValue;
  }
  // The rows are collected as they are read, so the text bounds the memory.
  std::vector<double> RowMajor;
  std::vector<uint8_t> MissingAll;
  std::vector<int32_t> RowAtt;
  std::vector<std::string> RowNames;
  std::vector<double> Row;
  std::vector<uint8_t> Missing;
  TASCRowHeads RowHeads;
  for (int32_t r = 0; r < Nr; ++r) {
    if (!NextNonBlankLine(Reader, Line)) {
      return ascBadValue;
    }
    const int32_t Code = ParseASCRow(Line, Header, Row, &RowHeads, &Missing);
    if (Code != 0) {
      return Code;
    }
    int32_t Attribute = 0;
    // A row attribute must round to an int32; otherwise the whole read fails.
    if (Header.RowAttributes && !TryRoundToInt32(RowHeads.Attribute, Attribute)) {
      return ascBadRowAttribute;
    }
    // Cells are appended row-major; with Nc=2 the order is r1c1, r1c2, r2c1 and so on. Missing
    // holds one flag per cell in the same order.
    RowMajor.insert(RowMajor.end(), Row.begin(), Row.end());
    MissingAll.insert(MissingAll.end(), Missing.begin(), Missing.end());
    RowAtt.push_back(Attribute);
    if (Header.RowNames) {
      RowNames.push_back(CutDTText(RowHeads.Name, kDTNameCapacity));
    }
  }
  // After the rows: the custom-data block, then the table block; text that
  // is neither is not read (the matrices' files may end in anything).
  TStr2DArray Custom;
  bool HaveLine = NextNonBlankLine(Reader, Line);
  std::string FirstWord = HaveLine ? WordsOf(Line).front() : std::string();
  // A CUSTDATA block is read even when the caller passed no CustData; in that case its contents
  // are dropped.
  if (HaveLine && FirstWord == "CUSTDATA") {
    if (ReadCustDataBlock(Reader, Line, Custom) != 0) {
      return ascBadCustData;
    }
    HaveLine = NextNonBlankLine(Reader, Line);
    FirstWord = HaveLine ? WordsOf(Line).front() : std::string();
  } else if (CustData != nullptr && HaveLine && FirstWord != kASCTableBlock) {
    return ascBadCustData;
  }
  TTableBlock Block;
  // The table block is optional; without it, column attributes, scale types, identifiers and
  // states keep Out's values.
  const bool HaveBlock = HaveLine && FirstWord == kASCTableBlock;
  if (HaveBlock && !ReadTableBlock(Reader, Line, Nc, Nr, Block)) {
    return ascBadTableBlock;
  }
  // Every cell was read, so the table is no larger than the text.
  const uint64_t Cells = static_cast<uint64_t>(Nc) * static_cast<uint64_t>(Nr);
  // Each cell needs one double and one state byte. The product is taken in uint64, so it cannot
  // overflow for int32 sizes.
  if (!StorageFits(Cells * (sizeof(double) + 1))) {
    return ascBadRowCount;
  }
  try {
    // Resize can throw EVexaError, and the catch maps that to ascBadRowCount.
    Out.Resize(Nc, Nr);
  } catch (const EVexaError&) {
    return ascBadRowCount;
  }
  const auto Rows = static_cast<size_t>(Nr);
  const auto Cols = static_cast<size_t>(Nc);
  // Out is a table nobody watches: the one OnChange of its matrix reaches no handler.
  Out.FNumData->WriteCells([&](std::span<double> Values) {
    for (size_t r = 0; r < Rows; ++r) {
      for (size_t c = 0; c < Cols; ++c) {
        // Transposes into column-major storage. With Nc=2 and Nr=3, the 0-based cell row 1, column
        // 1 moves from RowMajor[1*2+1=3] to Values[1*3+1=4]. A missing cell gets csNoNumber; every
        // other cell gets 0.
        Values[c * Rows + r] = RowMajor[r * Cols + c];
        Out.FCState[c][r] = MissingAll[r * Cols + c] != 0 ? csNoNumber : 0;
      }
    }
  });
  for (size_t c = 0; c < ColNames.size(); ++c) {
    Out.FColName[c] = CutDTText(ColNames[c], kDTNameCapacity);
  }
  for (size_t r = 0; r < Rows; ++r) {
    Out.FRowAtt[r] = RowAtt[r];
    // RowNames is empty when the header has no row names, so the names Resize gave stay.
    if (r < RowNames.size()) {
      Out.FRowName[r] = RowNames[r];
    }
  }
  if (HaveBlock) {
    for (size_t c = 0; c < Cols; ++c) {
      Out.FColAtt[c] = Block.ColAttrib[c];
      Out.FVType[c].MScaleType = static_cast<TMScaleType>(Block.Scales[c]);
    }
    for (const TTableBlock::TID& ID : Block.IDs) {
      std::vector<TNominalIDStr>& IDs = Out.FVType[Ix(ID.Col)].IDs;
      // A column's identifier list is created only when a non-empty text arrives, so empty texts
      // for a column without identifiers change nothing. A later line for the same column and
      // ordinal overwrites an earlier one.
      if (IDs.empty() && !ID.Text.empty()) {
        IDs.resize(kNrOfNominalIDs);
      }
      if (!IDs.empty()) {
        IDs[static_cast<size_t>(ID.Ord)] = ID.Text;
      }
    }
    for (const TTableBlock::TState& S : Block.States) {
      // A value written as NAN or ### stays missing whatever state is listed.
      uint8_t& State = Out.State(S.Col, S.Row);
      // For a listed state s on a cell already marked csNoNumber, the result is s | csNoNumber.
      State = static_cast<uint8_t>(S.State | (State & csNoNumber));
    }
  }
  Out.FComment = RemoveControlChars(Header.Comment);
  // Records what the file held, so that Commit copies only those heads into the target table.
  Heads = {Header.ColumnNames, Header.RowNames, Header.RowAttributes, HaveBlock};
  // CustData is assigned only after everything above has succeeded.
  if (CustData != nullptr) {
    *CustData = std::move(Custom);
  }
  return 0;
}

// ---------------------------------------------------------------- commit

int32_t TDataTable::TASCAccess::Commit(TDataTable& Self, TDataTable& Out, bool Place, int32_t PosX, int32_t PosY,
                                       bool ReplaceIDs, const THeads& Heads, int64_t InputBytes) {
  if (!Place) {
    // The whole table takes Out's contents through Clone; PosX, PosY and ReplaceIDs play no part
    // in this case.
    Self.Clone(&Out);
  } else {
    // The result covers both tables. With Self at 5×10 and Out at 3×4 placed at PosX=4, PosY=9,
    // Nc=max(5, 6)=6 and Nr=max(10, 12)=12, so Added=72−50=22.
    const int64_t Nc = std::max<int64_t>(Self.FNrOfCols, int64_t{PosX} + Out.FNrOfCols - 1);
    const int64_t Nr = std::max<int64_t>(Self.FNrOfRows, int64_t{PosY} + Out.FNrOfRows - 1);
    const int64_t Added = Nc * Nr - int64_t{Self.FNrOfCols} * Self.FNrOfRows;
    // Growth is limited to the larger of kASCCellsAlwaysAccepted and the input's size in bytes, so
    // a small input placed far out cannot make the table grow without bound.
    if (Nc > std::numeric_limits<int32_t>::max() || Nr > std::numeric_limits<int32_t>::max() ||
        Added > std::max<int64_t>(kASCCellsAlwaysAccepted, InputBytes) ||
        !StorageFits(static_cast<uint64_t>(Nc * Nr) * (sizeof(double) + 1))) {
      return ascBadRowCount;
    }
    // All work happens on Merged; Self changes only at the final Clone, so any failure on the way
    // leaves Self as it was.
    TDataTable Merged(nullptr);
    try {
      Merged.Clone(&Self);
      Merged.Resize(static_cast<int32_t>(Nc), static_cast<int32_t>(Nr));
      const auto Rows = static_cast<size_t>(Nr);
      // Merged is a table nobody watches: the one OnChange of its matrix reaches no handler.
      Merged.FNumData->WriteCells([&](std::span<double> Values) {
        for (int32_t c = 1; c <= Out.FNrOfCols; ++c) {
          const int32_t tc = PosX + c - 1;
          const TVTypeSpec& VType = Out.FVType[Ix(c)];
          // With ReplaceIDs, the name is taken only if the file had column names and the attribute
          // only if it had a table block, but the whole type spec is always taken.
          if (ReplaceIDs) {
            if (Heads.ColNames) {
              Merged.FColName[Ix(tc)] = Out.FColName[Ix(c)];
            }
            if (Heads.Block) {
              Merged.FColAtt[Ix(tc)] = Out.FColAtt[Ix(c)];
            }
            Merged.FVType[Ix(tc)] = VType;
          }
          for (int32_t r = 1; r <= Out.FNrOfRows; ++r) {
            const int32_t tr = PosY + r - 1;
            double v = Out.Elem(c, r);
            uint8_t State = Out.State(c, r);
            // Without ReplaceIDs, Merged keeps its own identifiers, so a categorial cell holding a
            // number is turned into Out's identifier text and then into the ordinal that
            // AddNominalID gives in Merged. A negative result stores 0 and marks the cell as
            // missing. An ordinal whose identifier is empty keeps its raw value.
            if (!ReplaceIDs && IsCategorialScale(VType.MScaleType) && (State & (csNoNumber | csEmpty)) == 0) {
              // Nominal cells keep their identifier text, not their ordinal.
              int32_t Ord = 0;
              const std::string ID = TryRoundToInt32(v, Ord) ? VType.ID(Ord) : std::string();
              if (!ID.empty()) {
                const int32_t Target = Merged.AddNominalID(tc, ID);
                if (Target < 0) {
                  v = 0;
                  State |= csNoNumber;
                } else {
                  v = Target;
                }
              }
            }
            // Column-major index into the merged size, whose column height is Rows.
            Values[Ix(tc) * Rows + Ix(tr)] = v;
            Merged.State(tc, tr) = State;
          }
        }
      });
      // ReplaceIDs is part of the loop condition, so without it no row name or attribute is
      // touched.
      for (int32_t r = 1; ReplaceIDs && r <= Out.FNrOfRows; ++r) {
        if (Heads.RowNames) {
          Merged.FRowName[Ix(PosY + r - 1)] = Out.FRowName[Ix(r)];
        }
        if (Heads.RowAttributes) {
          Merged.FRowAtt[Ix(PosY + r - 1)] = Out.FRowAtt[Ix(r)];
        }
      }
    } catch (const EVexaError&) {
      return ascBadRowCount;
    }
    Self.Clone(&Merged);
  }
  // 100 is reported only on success, in both branches.
  if (Self.OnPercentDone) {
    Self.OnPercentDone(&Self, 100);
  }
  return 0;
}

// Reads an ASC table from text held in memory. With AllowTSV, text whose header does not parse as
// ASC goes to ReadTSV instead; the result keeps Self's comment and is committed with all heads
// false.
int32_t TDataTable::TASCAccess::ReadText(TDataTable& Self, const std::string& Text, bool AllowTSV, bool Place,
                                         int32_t PosX, int32_t PosY, bool ReplaceIDs) {
  TDataTable Out(nullptr);
  TTextReader Reader;
  Reader.OpenText(Text);
  const auto Bytes = static_cast<int64_t>(Text.size());
  if (AllowTSV) {
    TASCHeader Header;
    if (ReadHeaderOfASC(Reader, Bytes, Header) != ascOK) {
      if (Self.OnPercentDone) {
        Self.OnPercentDone(&Self, 0);
      }
      const int32_t Code = ReadTSV(Text, Out);
      if (Code != 0) {
        return Code;
      }
      Out.FComment = Self.FComment;
      return Commit(Self, Out, Place, PosX, PosY, ReplaceIDs, THeads{}, Bytes);
    }
    // Reopened so that Read starts again at the header that the probe consumed.
    Reader.OpenText(Text);
  }
  THeads Heads;
  const int32_t Code = Read(Self, Reader, Bytes, nullptr, Out, Heads);
  if (Code != 0) {
    return Code;
  }
  return Commit(Self, Out, Place, PosX, PosY, ReplaceIDs, Heads, Bytes);
}

// ---------------------------------------------------------------- entry points

namespace {

/// Writes the file through Write; "" or the error text.
template <class TWrite>
std::string WriteASCFile(const std::string& FName, TWrite&& Write) {
  // Exceptions from opening, writing or closing become the returned message; the empty string
  // means success.
  try {
    TTextWriter Writer;
    Writer.Rewrite(FName);
    Write([&Writer](const std::string& Line) { Writer.WriteLn(Line); });
    Writer.Close();
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

std::string TDataTable::ExportAsASC(const std::string& FName, int32_t Precision) {
  const std::string Result = WriteASCFile(FName, [&](const TASCAccess::TWriteLn& WriteLn) {
    TASCAccess::Write(*this, WriteLn, Precision, nullptr, FName);
  });
  // 100 is reported only after the whole file has been written.
  if (Result.empty() && OnPercentDone) {
    OnPercentDone(this, 100);
  }
  return Result;
}

std::string TDataTable::ExportAsASC(const std::string& FName, int32_t Precision, const TStr2DArray& CustData) {
  const std::string Result = WriteASCFile(FName, [&](const TASCAccess::TWriteLn& WriteLn) {
    TASCAccess::Write(*this, WriteLn, Precision, &CustData, FName);
  });
  if (Result.empty() && OnPercentDone) {
    OnPercentDone(this, 100);
  }
  return Result;
}

// A null stream gives a message instead of an exception. The header gets the word "stream" in
// place of a file name.
std::string TDataTable::ExportAsASC(TStream* OutStream, int32_t Precision) {
  if (OutStream == nullptr) {
    return "no stream to write to";
  }
  try {
    TASCAccess::Write(
        *this, [OutStream](const std::string& Line) { WriteLnStream(*OutStream, Line); }, Precision, nullptr,
        "stream");
  } catch (const Exception& e) {
    return e.what();
  }
  if (OnPercentDone) {
    OnPercentDone(this, 100);
  }
  return "";
}

// The writer stays open; only lines are added to it.
std::string TDataTable::ExportAsASC(TTextWriter& OutFile, int32_t Precision) {
  try {
    TASCAccess::Write(
        *this, [&OutFile](const std::string& Line) { OutFile.WriteLn(Line); }, Precision, nullptr,
        OutFile.FileName());
  } catch (const Exception& e) {
    return e.what();
  }
  if (OnPercentDone) {
    OnPercentDone(this, 100);
  }
  return "";
}

namespace {

/// Opens an ASC file: 0 with the reader open and the file's size, or −8
/// (no such file), −1 (cannot be opened).
int32_t OpenASCFile(const std::string& FName, TTextReader& Reader, int64_t& Bytes) {
  // Existence is checked first so that a missing file gets its own code. A negative size counts as
  // cannot open.
  if (!FileExists(FName)) {
    return ascFileNotFound;
  }
  Bytes = FileSize(FName);
  if (Bytes < 0 || !Reader.Open(FName)) {
    return ascCannotOpen;
  }
  return 0;
}

}  // namespace

// Replaces the whole table: Place is false and identifiers are always taken from the file.
int32_t TDataTable::ImportASC(const std::string& FName) {
  TTextReader Reader;
  int64_t Bytes = 0;
  if (const int32_t Code = OpenASCFile(FName, Reader, Bytes); Code != 0) {
    return Code;
  }
  TDataTable Out(nullptr);
  TASCAccess::THeads Heads;
  const int32_t Code = TASCAccess::Read(*this, Reader, Bytes, nullptr, Out, Heads);
  return Code != 0 ? Code : TASCAccess::Commit(*this, Out, false, 1, 1, true, Heads, Bytes);
}

int32_t TDataTable::ImportASC(const std::string& FName, TStr2DArray& CustData) {
  TTextReader Reader;
  int64_t Bytes = 0;
  if (const int32_t Code = OpenASCFile(FName, Reader, Bytes); Code != 0) {
    return Code;
  }
  TDataTable Out(nullptr);
  TStr2DArray Custom;
  TASCAccess::THeads Heads;
  const int32_t Code = TASCAccess::Read(*this, Reader, Bytes, &Custom, Out, Heads);
  if (Code != 0) {
    return Code;
  }
  // With Place false, Commit has no failing path in the code shown, so its result is not checked.
  // CustData is set only after Read has succeeded.
  TASCAccess::Commit(*this, Out, false, 1, 1, true, Heads, Bytes);
  CustData = std::move(Custom);
  return 0;
}

// The stream is read whole into memory first, within the storage limit that ReadRestOfStream
// checks.
int32_t TDataTable::ImportASC(TStream* InStream) {
  if (InStream == nullptr) {
    return ascNoInput;
  }
  std::string Text;
  if (const int32_t Code = ReadRestOfStream(*InStream, Text); Code != 0) {
    return Code;
  }
  return TASCAccess::ReadText(*this, Text, false, false, 1, 1, true);
}

// Positions are 1-based and are checked before the file is opened.
int32_t TDataTable::ReadFromASC(const std::string& FName, int32_t PosX, int32_t PosY, bool ReplaceIDs) {
  if (PosX < 1 || PosY < 1) {
    return ascBadPosition;
  }
  TTextReader Reader;
  int64_t Bytes = 0;
  if (const int32_t Code = OpenASCFile(FName, Reader, Bytes); Code != 0) {
    return Code;
  }
  TDataTable Out(nullptr);
  TASCAccess::THeads Heads;
  const int32_t Code = TASCAccess::Read(*this, Reader, Bytes, nullptr, Out, Heads);
  return Code != 0 ? Code : TASCAccess::Commit(*this, Out, true, PosX, PosY, ReplaceIDs, Heads, Bytes);
}

// The stream is checked before the position, so a null stream reports ascNoInput even when the
// position is also bad.
int32_t TDataTable::ReadFromASC(TStream* InStream, int32_t PosX, int32_t PosY, bool ReplaceIDs) {
  if (InStream == nullptr) {
    return ascNoInput;
  }
  if (PosX < 1 || PosY < 1) {
    return ascBadPosition;
  }
  std::string Text;
  if (const int32_t Code = ReadRestOfStream(*InStream, Text); Code != 0) {
    return Code;
  }
  return TASCAccess::ReadText(*this, Text, false, true, PosX, PosY, ReplaceIDs);
}

}  // namespace vexa
