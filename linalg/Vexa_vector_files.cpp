// Vectors: the binary stream format, the plain numeric text file, the ASC
// text format and the CRC fingerprint. Everything read is treated as
// hostile: counts are checked against what the input holds before the vector
// is resized, and a short input ends the reading.

#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "foundation/Vexa_math1.h"
#include "fundora/Vexa_asccore.h"
#include "fundora/Vexa_dstruct.h"
#include "fundora/Vexa_filesys.h"
#include "fundora/Vexa_streams.h"
#include "fundora/Vexa_stringl.h"
#include "linalg/internal/Vexa_fileio_detail.h"
#include "linalg/internal/Vexa_vector_detail.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_fileutils.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_textfile.h"

namespace vexa {

using namespace vector_detail;
using namespace fileio_detail;
using namespace asccore;

// ---------------------------------------------------------------- streams

template <class Self, class TElem>
void TVectorBase<Self, TElem>::SaveRange(TStream& OutStream, int32_t LowElem, int32_t HighElem) const {
  // The bounds are written with the element's own stream writer, as extended reals for double
  // vectors and as 32-bit integers otherwise, so LoadFromStream must read them back with
  // ReadStreamIndex of the same element type. The layout is the low bound, the high bound, then
  // one value per element of that range.
  MakeValidElemRange(LowElem, HighElem);
  WriteStreamValue(OutStream, static_cast<TElem>(LowElem));
  WriteStreamValue(OutStream, static_cast<TElem>(HighElem));
  for (const TElem x : RangeValues(LowElem, HighElem)) {
    WriteStreamValue(OutStream, x);
  }
}

// When OutStream is null, a new memory stream is allocated and handed back through the reference.
// The caller then owns it and must delete it.
template <class Self, class TElem>
void TVectorBase<Self, TElem>::SaveToStream(TMemoryStream*& OutStream, int32_t LowElem, int32_t HighElem) const {
  if (OutStream == nullptr) {
    OutStream = new TMemoryStream();  // the caller owns it
  }
  SaveRange(*OutStream, LowElem, HighElem);
}

// A null file stream writes nothing, and nothing tells the caller, because there is no result.
template <class Self, class TElem>
void TVectorBase<Self, TElem>::SaveToStream(TFileStream* OutStream, int32_t LowElem, int32_t HighElem) const {
  if (OutStream != nullptr) {
    SaveRange(*OutStream, LowElem, HighElem);
  }
}

// Reads what SaveRange wrote. Low must be at least 1 and not above High; any other header returns
// false.
template <class Self, class TElem>
bool TVectorBase<Self, TElem>::LoadFromStream(TStream* InStream, bool AdjustVectorSize) {
  if (InStream == nullptr) {
    return false;
  }
  int32_t Low = 0, High = 0;
  if (!ReadStreamIndex(*InStream, TElem{}, Low) || !ReadStreamIndex(*InStream, TElem{}, High) || Low < 1 ||
      Low > High) {
    return false;  // a bad header changes nothing
  }
  // The values are read aside (the stream must hold all of them) and taken
  // only when everything succeeded: a failure changes nothing.
  const int64_t Count = static_cast<int64_t>(High) - Low + 1;
  // Count is 64-bit, so High−Low+1 cannot overflow. For example, Low 1 and High 2147483647 give
  // 2147483647. Checking the remaining bytes first means a forged High fails here, before the loop
  // or the vector grows past what the stream can supply.
  if (InStream->Remaining() < Count * kStreamValueBytes<TElem>) {
    return false;
  }
  std::vector<TElem> Values;
  for (int64_t i = 0; i < Count; ++i) {
    TElem Value{};
    if (!ReadStreamValue(*InStream, Value)) {
      return false;
    }
    Values.push_back(Value);
  }
  return CommitLoadedValues(Low, High, AdjustVectorSize, Values);
}

// Values holds High−Low+1 entries for the indices Low..High. With AdjustVectorSize the vector is
// resized to exactly High, so it may also shrink, and a refused resize returns false. Without
// AdjustVectorSize the vector must already reach High. Only the indices Low..High are written.
template <class Self, class TElem>
bool TVectorBase<Self, TElem>::CommitLoadedValues(int32_t Low, int32_t High, bool AdjustVectorSize,
                                                  const std::vector<TElem>& Values) {
  if (AdjustVectorSize && High != FNElem && !TryResize(High)) {
    return false;
  }
  // Also reached when no adjusting was asked for. For example, a 5-element vector with High 8
  // fails here, with no element changed.
  if (FNElem < High) {
    return false;
  }
  for (int32_t i = Low; i <= High; ++i) {
    // Values[0] goes to element Low. With Low 3, element 3 takes Values[0] and element 5 takes
    // Values[2].
    SetElem(i, Values[static_cast<size_t>(i - Low)]);
  }
  Changed();
  return true;
}

// ---------------------------------------------------------------- plain text

template <class Self, class TElem>
bool TVectorBase<Self, TElem>::StoreOnFileImpl(int32_t FirstElem, int32_t LastElem, int32_t Precision,
                                               const std::string& FileName) const {
  // Reversed bounds are accepted, so (9, 4) writes elements 4..9.
  if (FirstElem > LastElem) {
    std::swap(FirstElem, LastElem);
  }
  MakeValidElemRange(FirstElem, LastElem);
  // A precision below −2 falls back to 2 decimals, and one above 20 is capped at 20. −1 and −2
  // select the two exponent forms whose widths are set below; width 1 lets the fixed forms take
  // only the room they need.
  if (Precision < -2) {
    Precision = 2;
  }
  Precision = std::min(Precision, 20);
  // The exponent forms fill their width: 13 gives 5 significant digits, 26
  // gives 18, enough for every double to read back exactly.
  const int32_t Width = Precision == -2 ? 26 : (Precision == -1 ? 13 : 1);
  // An EInOutError raised while opening or writing turns into false.
  try {
    TTextWriter Writer;
    Writer.Rewrite(FileName);
    // The first line holds the two bounds that LoadFromFile reads as integers; one value per line
    // follows.
    Writer.WriteLn(IntToStr(FirstElem) + " " + IntToStr(LastElem));
    for (const TElem x : RangeValues(FirstElem, LastElem)) {
      // Integer vectors ignore Precision and are written as plain integers.
      if constexpr (kIsReal<TElem>) {
        Writer.WriteLn(PlainTextValue(x, Width, Precision));
      } else {
        Writer.WriteLn(IntToStr(x));
      }
    }
    Writer.Close();
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}

// Reads the plain text form: two integers First and Last with 1 ≤ First ≤ Last, then Last−First+1
// words, each parsed as a value of the element type.
template <class Self, class TElem>
bool TVectorBase<Self, TElem>::LoadFromFile(const std::string& FileName, bool AdjustVectorSize) {
  TTextReader Reader;
  if (!Reader.Open(FileName)) {
    return false;
  }
  int32_t First = 0, Last = 0;
  if (!Reader.ReadInteger(First) || !Reader.ReadInteger(Last) || First < 1 || First > Last) {
    return false;
  }
  // Read aside, grown as values arrive; taken only when all are there.
  const int64_t Count = static_cast<int64_t>(Last) - First + 1;
  std::vector<TElem> Values;
  std::string Word;
  // Values grows one word at a time, so a forged Last cannot allocate more than the file's words.
  // A missing or non-numeric word fails the whole load, and the vector is not touched. Words after
  // the last needed value are not read.
  while (static_cast<int64_t>(Values.size()) < Count) {
    TElem Value{};
    if (!Reader.ReadWord(Word) || !ParseTextValue(Word, Value)) {
      return false;
    }
    Values.push_back(Value);
  }
  return CommitLoadedValues(First, Last, AdjustVectorSize, Values);
}

bool TVector::StoreOnFile(int32_t FirstElem, int32_t LastElem, int32_t Precision,
                          const std::string& FileName) const {
  return StoreOnFileImpl(FirstElem, LastElem, Precision, FileName);
}

// Integer vectors have no precision; the 0 passed here is ignored for integers.
bool TIntVector::StoreOnFile(int32_t FirstElem, int32_t LastElem, const std::string& FileName) const {
  return StoreOnFileImpl(FirstElem, LastElem, 0, FileName);
}

// With AutoDetect the file is read twice. The first pass counts the lines that contain "//dig";
// the second takes numbers in order, starting at element 1.
bool TVector::LoadFromFile(const std::string& FileName, bool AdjustVectorSize, bool AutoDetect) {
  if (!AutoDetect) {
    return LoadFromFile(FileName, AdjustVectorSize);
  }
  TTextReader Reader;
  if (!Reader.Open(FileName)) {
    return false;
  }
  int64_t MarkedLines = 0;
  std::string Line;
  while (Reader.ReadLine(Line)) {
    if (Line.find("//dig") != std::string::npos) {
      ++MarkedLines;
    }
  }
  // At most one element per marked line of the file.
  const bool Grow = AdjustVectorSize && MarkedLines >= 1 && MarkedLines <= INT32_MAX;
  // For example, 3 marked lines with AdjustVectorSize give Wanted 3, and the vector is resized to
  // 3. Without AdjustVectorSize, or with no marked line, a 10-element vector needs 10 numbers. A
  // zero-length vector then reads nothing and returns true.
  const int32_t Wanted = Grow ? static_cast<int32_t>(MarkedLines) : FNElem;
  // Reopening restarts the reader at the top for the second pass.
  Reader.Close();
  if (!Reader.Open(FileName)) {
    return false;
  }
  // Words that are not numbers ("//dig") are skipped without using an
  // element. The values are read aside and taken only when all are there.
  std::vector<double> Values;
  std::string Word;
  while (static_cast<int64_t>(Values.size()) < Wanted && Reader.ReadWord(Word)) {
    double Value = 0.0;
    if (ParseTextValue(Word, Value)) {
      Values.push_back(Value);
    }
  }
  // Fewer numbers than wanted fail here, and the vector is not touched.
  if (static_cast<int64_t>(Values.size()) < Wanted) {
    return false;
  }
  // Grow is passed as the adjust flag, so a resize happens only when the marked-line count set
  // Wanted.
  return CommitLoadedValues(1, Wanted, Grow, Values);
}

// ---------------------------------------------------------------- ASC

template <class Self, class TElem>
int32_t TVectorBase<Self, TElem>::ExportAsASCImpl(const std::string& FName, int32_t Precision,
                                                  const std::string& Comment) const {
  // Line breaks in the comment become blanks, so the comment stays on the first line of the file.
  // An empty comment is replaced by a default that names the class and the file.
  std::string FirstLine = ReplaceCharInString(ReplaceCharInString(Comment, '\n', ' '), '\r', ' ');
  if (FirstLine.empty()) {
    FirstLine = std::string("Exported by Vexa ") + Traits::kClassName + " component: " + FName;
  }
  try {
    TTextWriter Writer;
    Writer.Rewrite(FName);
    Writer.WriteLn(FirstLine);
    // The column count is always 1. The four FALSE flags declare that the file has no row
    // attributes, no column names, no row names and no nominal variables.
    Writer.WriteLn("1\t;nr. of columns");
    Writer.WriteLn(IntToStr(FNElem) + "\t;nr. of rows");
    Writer.WriteLn("FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal variables");
    // Every element is written, not a range. Reals go through strff with width 12 and Precision
    // decimals.
    for (const TElem x : FVec) {
      if constexpr (kIsReal<TElem>) {
        Writer.WriteLn(strff(x, 12, Precision));
      } else {
        Writer.WriteLn(IntToStr(x));
      }
    }
    Writer.Close();
    // Returns 0 on success, or −1 when an EInOutError is raised while writing.
    return 0;
  } catch (const EInOutError&) {
    return -1;
  }
}

int32_t TVector::ExportAsASC(const std::string& FName, int32_t Precision, const std::string& Comment) const {
  return ExportAsASCImpl(FName, Precision, Comment);
}

int32_t TIntVector::ExportAsASC(const std::string& FName, const std::string& Comment) const {
  return ExportAsASCImpl(FName, 0, Comment);
}

// Turns a refused size (EVexaVectorError) into false. Exceptions of any other type still propagate
// to the caller.
template <class Self, class TElem>
bool TVectorBase<Self, TElem>::TryResize(int32_t NE) {
  try {
    return Resize(NE);
  } catch (const EVexaVectorError&) {
    return false;  // the readers report a refused size through their result
  }
}

// Returns 0, or a negative code: ascFileNotFound, the header reader's code, ascTooManyColumns for
// any count other than one column, ascBadValue for no rows or an unreadable value,
// ascBadRowAttribute, or ascCannotOpen.
template <class Self, class TElem>
int32_t TVectorBase<Self, TElem>::ImportASC(const std::string& FName, std::string& Comment) {
  if (!FileExists(FName)) {
    return ascFileNotFound;
  }
  TASCHeader Header;
  const int32_t HeaderCode = ReadHeaderOfASC(FName, Header);
  if (HeaderCode < 0) {
    return HeaderCode;
  }
  if (Header.NrColumns != 1) {
    return ascTooManyColumns;
  }
  if (Header.NrRows < 1) {
    return ascBadValue;
  }
  TTextReader Reader;
  // ReadHeaderOfASC works from the file name, so the file is opened again here and the header
  // lines are skipped.
  if (!Reader.Open(FName) || !SkipLines(Reader, kASCHeaderLines)) {
    return ascCannotOpen;
  }
  // The values are read aside, growing as they arrive (a forged row count
  // allocates nothing), and taken only when every row was read: a failure
  // changes neither the vector nor Comment.
  std::vector<TElem> Values;
  std::string Name;
  // A column name is parsed only to pass over it; Name is never used afterwards. Row names are
  // handled the same way.
  if (Header.ColumnNames && !ParseQuotedName(Reader, '"', Name)) {
    return ascBadValue;
  }
  for (int32_t Row = 1; Row <= Header.NrRows; ++Row) {
    if (Header.RowAttributes) {
      double Attribute = 0.0;
      // A row attribute must parse as a number with '.' as the decimal point, and is then dropped.
      if (!TryStrToFloat(ReadNextWordInTextFile(Reader), Attribute, '.')) {
        return ascBadRowAttribute;
      }
    }
    if (Header.RowNames && !ParseQuotedName(Reader, '"', Name)) {
      return ascBadValue;
    }
    TElem Value{};
    if (!ParseASCValue(ReadNextWordInTextFile(Reader), Value)) {
      return ascBadValue;
    }
    Values.push_back(Value);
  }
  // The resize happens only after every row has parsed. A 3-row file read into a 10-element vector
  // resizes it to 3.
  if (!TryResize(Header.NrRows)) {
    return ascBadValue;
  }
  for (int32_t Row = 1; Row <= Header.NrRows; ++Row) {
    SetElem(Row, Values[static_cast<size_t>(Row - 1)]);
  }
  // Comment is assigned only here, after everything has succeeded.
  Comment = Header.Comment;
  Changed();
  return 0;
}

// ---------------------------------------------------------------- CRC

template <class Self, class TElem>
std::string TVectorBase<Self, TElem>::CRCofData() const {
  using TBits = std::conditional_t<kIsReal<TElem>, uint64_t, uint32_t>;
  // One CRC-32 runs per byte position of the value: 8 lanes for doubles and 4 for 32-bit integers,
  // with the static_assert tying kCRCLanes to that width. Lane j sees byte j of every element, in
  // element order.
  constexpr int Lanes = Traits::kCRCLanes;
  static_assert(sizeof(TBits) == Lanes);
  std::array<uint32_t, Lanes> CRC;
  CRC.fill(0xFFFFFFFFu);
  for (const TElem x : FVec) {
    // Byte j of the value's bit pattern (0 = least significant), whatever the
    // host's byte order.
    const auto Bits = std::bit_cast<TBits>(x);
    // Shifting the integer instead of reading memory makes lane 0 the low byte, so hosts of either
    // byte order give the same result.
    for (int j = 0; j < Lanes; ++j) {
      CRC[static_cast<size_t>(j)] =
          CalcNextCRC32(static_cast<uint8_t>(Bits >> (8 * j)), CRC[static_cast<size_t>(j)]);
    }
  }
  std::string Result;
  // Each lane is complemented and appended as 8 hex digits. An empty vector leaves every lane at
  // the complement of 0xFFFFFFFF, that is 0.
  for (const uint32_t Lane : CRC) {
    Result += Hex(static_cast<int32_t>(~Lane), 8);
  }
  return Result;
}

// The template bodies live only in this file, so each member must be instantiated here for both
// vector classes. A member used elsewhere without an entry here fails to link.
#define VEXA_VECTOR_FILES(Self, TElem)                                                               \
  template void TVectorBase<Self, TElem>::SaveRange(TStream&, int32_t, int32_t) const;                \
  template void TVectorBase<Self, TElem>::SaveToStream(TMemoryStream*&, int32_t, int32_t) const;      \
  template void TVectorBase<Self, TElem>::SaveToStream(TFileStream*, int32_t, int32_t) const;         \
  template bool TVectorBase<Self, TElem>::LoadFromStream(TStream*, bool);                             \
  template bool TVectorBase<Self, TElem>::StoreOnFileImpl(int32_t, int32_t, int32_t, const std::string&) const; \
  template bool TVectorBase<Self, TElem>::LoadFromFile(const std::string&, bool);                     \
  template int32_t TVectorBase<Self, TElem>::ExportAsASCImpl(const std::string&, int32_t,             \
                                                             const std::string&) const;              \
  template bool TVectorBase<Self, TElem>::TryResize(int32_t);                                         \
  template bool TVectorBase<Self, TElem>::CommitLoadedValues(int32_t, int32_t, bool,                  \
                                                            const std::vector<TElem>&);            \
  template int32_t TVectorBase<Self, TElem>::ImportASC(const std::string&, std::string&);             \
  template std::string TVectorBase<Self, TElem>::CRCofData() const;

VEXA_FOR_BOTH_VECTORS(VEXA_VECTOR_FILES)

}  // namespace vexa
