// Array files of Vexa_openarrays: the text format of StoreArray / LoadArray
// and the block file (foundation/internal/Vexa_blockfile.h, shared with the
// matrices) of SaveBinaryArray / LoadBinaryArray. Both readers treat the file
// as hostile: sizes are checked against the file's size before anything is
// allocated, truncation is detected, and the destination changes only on
// success.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "arrays/Vexa_openarrays.h"
#include "arrays/internal/Vexa_arrayshapes.h"
#include "foundation/internal/Vexa_blockfile.h"
#include "platform/Vexa_fileutils.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"
#include "platform/Vexa_textfile.h"

namespace vexa {

namespace {

using namespace arraycore_detail;
using blockfile_detail::TBlockHeader;

// ---------------------------------------------------------------- text format

/// Value text: shortest text that reads back to the same double, '.' as
/// separator; NaN and infinities as NaN, Inf, -Inf.
std::string ValueText(double x) {
  // NaN is tested first because it compares unequal to everything, and both it and the infinities
  // get the fixed words that ParseValue checks before any number parsing.
  if (std::isnan(x)) {
    return "NaN";
  }
  if (std::isinf(x)) {
    return x > 0 ? "Inf" : "-Inf";
  }
  // std::to_chars without a format gives the shortest text that reads back to the same double;
  // that text never exceeds 24 characters (e.g. -2.2250738585072014e-308), so 32 bytes suffice and
  // Result.ptr marks its end.
  char Buffer[32];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), x);
  return std::string(Buffer, Result.ptr);
}
std::string ValueText(int32_t x) { return IntToStr(x); }

/// Parses a value; 0, -2 malformed, -3 a real text where an integer belongs.
int32_t ParseValue(const std::string& Word, double& Value) {
  // The special words are matched before TryStrToFloat, so they load whatever that routine makes
  // of them; "+Inf" is accepted here although ValueText never writes it.
  if (SameText(Word, "NaN")) {
    Value = std::numeric_limits<double>::quiet_NaN();
  } else if (SameText(Word, "Inf") || SameText(Word, "+Inf")) {
    Value = std::numeric_limits<double>::infinity();
  } else if (SameText(Word, "-Inf")) {
    Value = -std::numeric_limits<double>::infinity();
  } else if (!TryStrToFloat(Word, Value, '.')) {
    return -2;
  }
  return 0;
}
// When integer parsing fails, the word is tried as a real to tell the two failures apart: "3.5"
// gives -3, "abc" gives -2.
int32_t ParseValue(const std::string& Word, int32_t& Value) {
  if (TryStrToInt(Word, Value)) {
    return 0;
  }
  double Real = 0;
  return ParseValue(Word, Real) == 0 ? -3 : -2;
}

/// The comment as one line: control characters become blanks.
std::string CommentLine(const std::string& Comment) {
  // Codes 0 to 31 and 127 become blanks so the comment cannot spill onto a second line, which
  // LoadText would take as the size line.
  std::string Line = Comment;
  for (char& c : Line) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      c = ' ';
    }
  }
  return Line;
}

/// Writes the cells of Arr below the indices in Prefix: one line per
/// innermost array, and with Labels a "#" line before each 2-D block of a
/// 3-D or 4-D array.
template <class A>
void WriteCells(TTextWriter& Out, const A& Arr, bool Labels, const std::string& Prefix) {
  // Rank 1 is where the recursion ends: the values go on one line, separated by single blanks.
  if constexpr (RankOf<A> == 1) {
    std::string Line;
    for (const auto Value : Arr) {
      if (!Line.empty()) {
        Line += ' ';
      }
      Line += ValueText(Value);
    }
    Out.WriteLn(Line);
  } else {
    // Higher ranks recurse into each sub-array, extending the index text; with Prefix "[2]" and k
    // = 1 the child sees "[2][1]".
    for (size_t k = 0; k < Arr.size(); ++k) {
      const std::string Index = Prefix + "[" + IntToStr(static_cast<int64_t>(k)) + "]";
      // The label is written only at the rank-3 level: a 3-D array gets "# [k]" before each 2-D
      // block, and a 4-D array, recursing into its 3-D parts, gets "# [t][k]".
      if constexpr (RankOf<A> == 3) {
        if (Labels) {
          Out.WriteLn("# " + Index);
        }
      }
      WriteCells(Out, Arr[k], Labels, Index);
    }
  }
}

// The file holds the comment line, then a line with the rank and the sizes in Shape order (a 2 × 3
// array gives "2 2 3"), then the cells; an array without cells gives -1 and nothing is written.
template <class A>
int32_t StoreText(const std::string& FileName, const A& Arr, bool Labels, const std::string& Comment) {
  TShape<RankOf<A>> Shape{};
  if (!NonEmptyShape(Arr, Shape)) {
    return -1;
  }
  std::string SizeLine = IntToStr(static_cast<int64_t>(RankOf<A>));
  for (const int64_t Size : Shape) {
    SizeLine += " " + IntToStr(Size);
  }
  TTextWriter Out;
  Out.Rewrite(FileName);
  Out.WriteLn(CommentLine(Comment));
  Out.WriteLn(SizeLine);
  WriteCells(Out, Arr, Labels, "");
  Out.Close();
  return 0;
}

/// The words of a text file after its first line, skipping lines that begin
/// with '#'.
class TWordSource {
public:
  // Reading starts wherever Reader stands, so LoadText reads the comment line before building the
  // source; the reader must outlive it.
  explicit TWordSource(TTextReader& Reader) : FReader(Reader) {}
  // The loop runs past lines that yield no words (blank or '#' lines), so false means only that
  // the file has ended; each word is handed out once.
  bool Next(std::string& Word) {
    while (FPos >= FWords.size()) {
      std::string Line;
      if (!FReader.ReadLine(Line)) {
        return false;
      }
      FWords = SplitWords(Line);
      FPos = 0;
    }
    Word = FWords[FPos++];
    return true;
  }

private:
  // The '#' test looks at the left-trimmed text, so indented label lines are skipped too; only
  // blanks and tabs separate words, and any other character stays inside a word.
  static std::vector<std::string> SplitWords(const std::string& Line) {
    std::vector<std::string> Words;
    const std::string Trimmed = TrimLeft(Line);
    if (!Trimmed.empty() && Trimmed[0] == '#') {
      return Words;
    }
    size_t k = 0;
    while (k < Line.size()) {
      while (k < Line.size() && (Line[k] == ' ' || Line[k] == '\t')) {
        ++k;
      }
      const size_t Start = k;
      while (k < Line.size() && Line[k] != ' ' && Line[k] != '\t') {
        ++k;
      }
      if (k > Start) {
        Words.push_back(Line.substr(Start, k - Start));
      }
    }
    return Words;
  }

  // FWords holds the words of the current line and FPos the next one to hand out; FPos at or past
  // the end makes Next read another line.
  TTextReader& FReader;
  std::vector<std::string> FWords;
  size_t FPos = 0;
};

/// Reads rank and sizes: 0, -2 malformed or larger than the file, -3 another rank.
template <size_t R>
int32_t ReadTextShape(TWordSource& Words, int64_t FileBytes, TShape<R>& Shape) {
  std::string Word;
  int32_t Rank = 0;
  // A rank outside 1 to 4 is malformed (-2); a valid rank that differs from R is -3, so callers
  // can tell a file of another kind from a broken one.
  if (!Words.Next(Word) || !TryStrToInt(Word, Rank) || Rank < 1 || Rank > 4) {
    return -2;
  }
  if (static_cast<size_t>(Rank) != R) {
    return -3;
  }
  // Every size must be a positive 32-bit integer; zero, a negative size or a missing word gives
  // -2.
  for (int64_t& Size : Shape) {
    int32_t Value = 0;
    if (!Words.Next(Word) || !TryStrToInt(Word, Value) || Value < 1) {
      return -2;
    }
    Size = Value;
  }
  // Values are separated by blanks, so a file of FileBytes bytes cannot hold more than FileBytes
  // values; a claimed 1000 × 1000 array in a 50 000-byte file (10^6 > 50 000) fails here, before
  // NewArray allocates anything.
  uint64_t Count = 0;
  // Every value takes at least one character of the file.
  if (!TryMultiplyDims(Shape, Count) || Count > static_cast<uint64_t>(FileBytes)) {
    return -2;
  }
  return 0;
}

// It returns -1 when the file cannot be opened and -2 when even the comment line is missing; Arr
// and Comment change only on success.
template <class A>
int32_t LoadText(const std::string& FileName, A& Arr, std::string& Comment) {
  TTextReader Reader;
  if (!Reader.Open(FileName)) {
    return -1;
  }
  std::string FileComment;
  if (!Reader.ReadLine(FileComment)) {
    return -2;
  }
  TWordSource Words(Reader);
  TShape<RankOf<A>> Shape{};
  // The file's size caps the cell count that ReadTextShape accepts.
  if (const int32_t Status = ReadTextShape(Words, FileSize(FileName), Shape); Status != 0) {
    return Status;
  }
  // Values are read into a separate array, so a failure part-way leaves Arr as it was.
  auto Loaded = NewArray<A>("LoadArray", Shape);
  int32_t Status = 0;
  // Status keeps the first failure; later cells skip reading, because the visitor has no way to
  // stop ForEachCell.
  ForEachCell(WholeBox(Shape), [&](auto& Cell) {
    std::string Word;
    if (Status != 0) {
      return;
    }
    // Running out of words means the file is truncated (-2); a bad word gives ParseValue's status.
    Status = Words.Next(Word) ? ParseValue(Word, Cell) : -2;
  }, Loaded);
  // A word left over after the last cell means the sizes understate the data, and the load fails.
  std::string Extra;
  if (Status == 0 && Words.Next(Extra)) {
    Status = -2;  // more values than the sizes promise
  }
  if (Status != 0) {
    return Status;
  }
  // Swap and comment assignment happen only after every check, so the destination is replaced
  // whole or not at all.
  Arr.swap(Loaded);
  Comment = FileComment;
  return 0;
}

// ---------------------------------------------------------------- block file

/// Visits the indices of Shape in the order of the block file: the first
/// index (column) fastest, the last slowest.
template <size_t R, class TVisit>
void ForEachInFileOrder(const TShape<R>& Shape, TVisit&& Visit) {
  // The index is stepped like an odometer, with axis 0 turning fastest: shape {2, 3} gives (0,0),
  // (1,0), (0,1), (1,1), (0,2), (1,2). After the last cell every axis has wrapped back to zero.
  const int64_t Count = CellCount(Shape);
  TShape<R> Index{};
  for (int64_t k = 0; k < Count; ++k) {
    // Visit sees the counter only as const, so it cannot disturb the iteration.
    Visit(static_cast<const TShape<R>&>(Index));
    for (size_t d = 0; d < R; ++d) {
      if (++Index[d] < Shape[d]) {
        break;
      }
      Index[d] = 0;
    }
  }
}

/// The cell of Arr at Index.
template <size_t Level = 0, class A, size_t R>
auto& CellAt(A& Arr, const TShape<R>& Index) {
  // Each level indexes one axis, and the recursion stops at the rank-1 sub-array, so index {i, j}
  // reaches Arr[i][j].
  auto& Sub = Arr[static_cast<size_t>(Index[Level])];
  // The const is stripped so that the rank test also works when a const array is passed, as
  // SaveBlocks does.
  if constexpr (RankOf<std::remove_const_t<A>> == 1) {
    return Sub;
  } else {
    return CellAt<Level + 1>(Sub, Index);
  }
}

template <class T>
constexpr int32_t FormatOf() {
  // int32_t elements map to the integer format; every other element type maps to double.
  return std::is_same_v<T, int32_t> ? blockfile_detail::kFormatInt32 : blockfile_detail::kFormatDouble;
}

template <class A>
int32_t SaveBlocks(const std::string& FileName, const A& Arr, const std::string& Comment) {
  TShape<RankOf<A>> Shape{};
  if (!NonEmptyShape(Arr, Shape)) {
    return -1;
  }
  // The header holds 32-bit sizes, so a larger axis is rejected before the file is created.
  for (const int64_t Size : Shape) {
    if (Size > INT32_MAX) {
      return -2;  // the header holds 32-bit sizes
    }
  }
  using T = ElemOf<A>;
  TBlockHeader Header;
  // Shape[0] goes to columns and Shape[1] to rows; a 2-D array leaves layers and time slots as
  // TBlockHeader sets them, and a 3-D array leaves time slots.
  Header.NrColumns = static_cast<int32_t>(Shape[0]);
  Header.NrRows = static_cast<int32_t>(Shape[1]);
  if constexpr (RankOf<A> > 2) {
    Header.NrLayers = static_cast<int32_t>(Shape[2]);
  }
  if constexpr (RankOf<A> > 3) {
    Header.NrTimeSlots = static_cast<int32_t>(Shape[3]);
  }
  Header.Identifier = Comment;
  Header.Format = FormatOf<T>();
  // The file is created only after every check has passed; values go out in file order through
  // Values, and Finish runs before Flush.
  TFileStream Out(FileName, fmCreate);
  blockfile_detail::WriteHeader(Out, Header);
  blockfile_detail::TValueWriter Values(Out, Header.Format);
  ForEachInFileOrder(Shape, [&](const auto& Index) { Values.Put(static_cast<T>(CellAt(Arr, Index))); });
  Values.Finish();
  Out.Flush();
  return 0;
}

/// Rank of the data a header describes: 2, 3 (layers) or 4 (time slots).
size_t HeaderRank(const TBlockHeader& Header) {
  // Time slots decide first: NrLayers 0 with NrTimeSlots 5 still counts as rank 4.
  return Header.NrTimeSlots > 0 ? 4 : (Header.NrLayers > 0 ? 3 : 2);
}

// It returns -1 when the file cannot be opened, -2 for an unreadable header or zero columns or
// rows, and -3 when the file's rank exceeds R or, with Strict, when the rank or value format
// differs.
template <class A>
int32_t LoadBlocks(const std::string& FileName, A& Arr, std::string& Comment, bool Strict) {
  using T = ElemOf<A>;
  constexpr size_t R = RankOf<A>;
  const auto In = blockfile_detail::TryOpen(FileName, fmOpenRead);
  if (!In) {
    return -1;
  }
  TBlockHeader Header;
  if (!blockfile_detail::ReadHeader(*In, Header) || Header.NrColumns == 0 || Header.NrRows == 0) {
    return -2;
  }
  const size_t FileRank = HeaderRank(Header);
  // Without Strict, a file of lower rank loads into a higher-rank array, and the element format
  // may differ from T.
  if (FileRank > R || (Strict && (FileRank != R || Header.Format != FormatOf<T>()))) {
    return -3;
  }
  const std::array<int64_t, 4> FileSizes{Header.NrColumns, Header.NrRows, Header.NrLayers, Header.NrTimeSlots};
  TShape<R> Shape{};
  for (size_t d = 0; d < R; ++d) {
    // For example, a 10 × 20 block file loaded into a 3-D array gets shape {10, 20, 1}.
    Shape[d] = d < FileRank ? FileSizes[d] : 1;  // absent axes hold one index
  }
  auto Loaded = NewArray<A>("LoadBinaryArray", Shape);
  // ReadHeader checked that the file holds every value.
  blockfile_detail::TValueReader Values(*In, FileName, Header.Format, 0, CellCount(Shape));
  ForEachInFileOrder(Shape, [&](const auto& Index) {
    T& Cell = CellAt(Loaded, Index);
    // The destination type chooses which reader call is made.
    if constexpr (std::is_same_v<T, int32_t>) {
      Cell = Values.NextInt32();
    } else {
      Cell = Values.NextDouble();
    }
  });
  // Nothing is written to Arr or Comment before this point, so every earlier return leaves them
  // unchanged.
  Arr.swap(Loaded);
  Comment = Header.Identifier;
  return 0;
}

}  // namespace

// The 1-D and 2-D overloads never write labels, and the 3-D and 4-D overloads without a Labels
// argument pass false.
int32_t StoreArray(const std::string& FileName, const TDoubleArray& A, const std::string& Comment) {
  return StoreText(FileName, A, false, Comment);
}
int32_t StoreArray(const std::string& FileName, const TDouble2DArray& A, const std::string& Comment) {
  return StoreText(FileName, A, false, Comment);
}
int32_t StoreArray(const std::string& FileName, const TIntArray& A, const std::string& Comment) {
  return StoreText(FileName, A, false, Comment);
}
int32_t StoreArray(const std::string& FileName, const TInt2DArray& A, const std::string& Comment) {
  return StoreText(FileName, A, false, Comment);
}
int32_t StoreArray(const std::string& FileName, const TDouble3DArray& A, bool Labels, const std::string& Comment) {
  return StoreText(FileName, A, Labels, Comment);
}
int32_t StoreArray(const std::string& FileName, const TDouble4DArray& A, bool Labels, const std::string& Comment) {
  return StoreText(FileName, A, Labels, Comment);
}
int32_t StoreArray(const std::string& FileName, const TInt3DArray& A, bool Labels, const std::string& Comment) {
  return StoreText(FileName, A, Labels, Comment);
}
int32_t StoreArray(const std::string& FileName, const TInt4DArray& A, bool Labels, const std::string& Comment) {
  return StoreText(FileName, A, Labels, Comment);
}
int32_t StoreArray(const std::string& FileName, const TDouble3DArray& A, const std::string& Comment) {
  return StoreText(FileName, A, false, Comment);
}
int32_t StoreArray(const std::string& FileName, const TDouble4DArray& A, const std::string& Comment) {
  return StoreText(FileName, A, false, Comment);
}
int32_t StoreArray(const std::string& FileName, const TInt3DArray& A, const std::string& Comment) {
  return StoreText(FileName, A, false, Comment);
}
int32_t StoreArray(const std::string& FileName, const TInt4DArray& A, const std::string& Comment) {
  return StoreText(FileName, A, false, Comment);
}

// Each overload forwards to LoadText, so the rank in the file must equal the destination's rank.
int32_t LoadArray(const std::string& FileName, TDoubleArray& A, std::string& Comment) {
  return LoadText(FileName, A, Comment);
}
int32_t LoadArray(const std::string& FileName, TDouble2DArray& A, std::string& Comment) {
  return LoadText(FileName, A, Comment);
}
int32_t LoadArray(const std::string& FileName, TDouble3DArray& A, std::string& Comment) {
  return LoadText(FileName, A, Comment);
}
int32_t LoadArray(const std::string& FileName, TIntArray& A, std::string& Comment) {
  return LoadText(FileName, A, Comment);
}
int32_t LoadArray(const std::string& FileName, TInt2DArray& A, std::string& Comment) {
  return LoadText(FileName, A, Comment);
}
int32_t LoadArray(const std::string& FileName, TInt3DArray& A, std::string& Comment) {
  return LoadText(FileName, A, Comment);
}

// Each overload forwards to SaveBlocks; the element type chooses the format recorded in the
// header.
int32_t SaveBinaryArray(const std::string& FileName, const TInt2DArray& A, const std::string& Comment) {
  return SaveBlocks(FileName, A, Comment);
}
int32_t SaveBinaryArray(const std::string& FileName, const TDouble2DArray& A, const std::string& Comment) {
  return SaveBlocks(FileName, A, Comment);
}
int32_t SaveBinaryArray(const std::string& FileName, const TDouble3DArray& A, const std::string& Comment) {
  return SaveBlocks(FileName, A, Comment);
}
int32_t SaveBinaryArray(const std::string& FileName, const TDouble4DArray& A, const std::string& Comment) {
  return SaveBlocks(FileName, A, Comment);
}

// Each overload forwards to LoadBlocks; Strict decides whether a lower-rank or other-format file
// is accepted.
int32_t LoadBinaryArray(const std::string& FileName, TInt2DArray& A, std::string& Comment, bool Strict) {
  return LoadBlocks(FileName, A, Comment, Strict);
}
int32_t LoadBinaryArray(const std::string& FileName, TDouble2DArray& A, std::string& Comment, bool Strict) {
  return LoadBlocks(FileName, A, Comment, Strict);
}
int32_t LoadBinaryArray(const std::string& FileName, TDouble3DArray& A, std::string& Comment, bool Strict) {
  return LoadBlocks(FileName, A, Comment, Strict);
}
int32_t LoadBinaryArray(const std::string& FileName, TDouble4DArray& A, std::string& Comment, bool Strict) {
  return LoadBlocks(FileName, A, Comment, Strict);
}

// Only the header is read, with no check on zero sizes; the outputs keep their old values when
// false is returned.
bool ReadBinaryArrayHeader(const std::string& FileName, int32_t& NrColumns, int32_t& NrRows, int32_t& NrLayers,
                           int32_t& NrTimeSlots, std::string& Comment, int32_t& Format) {
  const auto In = blockfile_detail::TryOpen(FileName, fmOpenRead);
  TBlockHeader Header;
  if (!In || !blockfile_detail::ReadHeader(*In, Header)) {
    return false;
  }
  NrColumns = Header.NrColumns;
  NrRows = Header.NrRows;
  NrLayers = Header.NrLayers;
  NrTimeSlots = Header.NrTimeSlots;
  Comment = Header.Identifier;
  Format = Header.Format;
  return true;
}

}  // namespace vexa
