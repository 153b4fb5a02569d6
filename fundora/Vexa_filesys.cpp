/*
 * Reads the four header lines of an ASC text, in order, through ReadHeaderLines: the comment, the
 * column count, the row count and the flags. It stops at the first bad line with that line's code
 * and then checks the announced cell count against the bytes remaining after the header. Both
 * ReadHeaderOfASC forms fill a local header and copy it out only on success. The other routines
 * read blank-separated words, pass file names and folders to the platform helpers, and draw random
 * passwords from a fixed character set.
 */
#include "fundora/Vexa_filesys.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/Vexa_fileutils.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_random.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

namespace {

bool IsBlankOrTab(int c) { return c == ' ' || c == '\t'; }
bool IsWordEnd(int c) { return c < 0 || c == ' ' || c == '\t' || c == '\n'; }

enum class THeaderLine { Read, TooLong, Missing };

/// Reads one line of at most kMaxASCHeaderLine bytes; the rest of a longer
/// line is skipped and reported.
THeaderLine ReadHeaderLine(TTextReader& InFile, std::string& Line) {
  Line.clear();
  // The end-of-file check comes first, so a missing line is told apart from an empty one.
  if (InFile.Eof()) return THeaderLine::Missing;
  bool tooLong = false;
  for (int c = InFile.ReadChar(); c >= 0 && c != '\n'; c = InFile.ReadChar()) {
    // Bytes past the limit are still read to the line end but are not kept, so the next call
    // starts on the following line.
    if (Line.size() < kMaxASCHeaderLine)
      Line += static_cast<char>(c);
    else
      tooLong = true;
  }
  return tooLong ? THeaderLine::TooLong : THeaderLine::Read;
}

/// The count at the start of a count line ("12\t;nr. of rows"): at least 1.
bool ParseCountLine(const std::string& Line, int32_t& Count) {
  // Example: "  12\t;nr. of rows" skips the leading blanks and stops at the tab, so TryStrToInt
  // sees "12".
  const auto first = std::find_if_not(Line.begin(), Line.end(), IsBlankOrTab);
  const auto last = std::find_if(first, Line.end(), [](char c) { return IsBlankOrTab(c) || c == ';'; });
  int32_t value = 0;
  if (!TryStrToInt(std::string(first, last), value) || value < 1) return false;
  Count = value;
  return true;
}

/// The three or four TRUE/FALSE words before the tab or ';' of the flags line.
bool ParseFlagsLine(const std::string& Line, TASCHeader& Header) {
  // Only the text before the first tab or ';' is split, and only blanks separate words there.
  // Example: "TRUE false TRUE\t;flags" gives three flags, with NominalVars false.
  const std::string flagsPart = Line.substr(0, Line.find_first_of("\t;"));
  std::vector<bool> flags;
  size_t pos = 0;
  while (pos < flagsPart.size()) {
    if (flagsPart[pos] == ' ') {
      ++pos;
      continue;
    }
    const size_t end = std::min(flagsPart.find(' ', pos), flagsPart.size());
    const std::string word = flagsPart.substr(pos, end - pos);
    if (SameText(word, "TRUE"))
      flags.push_back(true);
    else if (SameText(word, "FALSE"))
      flags.push_back(false);
    else
      return false;
    // A fifth word fails at once rather than after the whole line is scanned.
    if (flags.size() > 4) return false;
    pos = end;
  }
  if (flags.size() < 3) return false;
  Header.RowAttributes = flags[0];
  Header.ColumnNames = flags[1];
  Header.RowNames = flags[2];
  Header.NominalVars = flags.size() == 4 && flags[3];
  return true;
}

/// Whether the file can hold the cells the header announces (see kASCCellsAlwaysAccepted).
bool CellCountPlausible(const TASCHeader& Header, int64_t BytesAfterHeader) {
  // Both counts are int32, so their product always fits int64. Example: 2000 columns and 1000 rows
  // make 2,000,000 cells, above 1,048,576, so at least 2,000,000 bytes must follow the header.
  const int64_t cells = static_cast<int64_t>(Header.NrColumns) * Header.NrRows;
  return cells <= kASCCellsAlwaysAccepted || cells <= BytesAfterHeader;
}

int32_t ReadHeaderLines(TTextReader& InFile, TASCHeader& Header) {
  std::string line;
  const THeaderLine comment = ReadHeaderLine(InFile, Header.Comment);
  // A too-long comment is accepted as cut; only a missing first line fails, and it is reported as
  // a bad column count.
  if (comment == THeaderLine::Missing) return ascBadColumnCount;
  if (ReadHeaderLine(InFile, line) != THeaderLine::Read || !ParseCountLine(line, Header.NrColumns))
    return ascBadColumnCount;
  if (ReadHeaderLine(InFile, line) != THeaderLine::Read || !ParseCountLine(line, Header.NrRows))
    return ascBadRowCount;
  if (ReadHeaderLine(InFile, line) != THeaderLine::Read || !ParseFlagsLine(line, Header))
    return ascBadFlags;
  return ascOK;
}

constexpr std::string_view kPasswordChars =
    "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";

}  // namespace

int32_t ReadHeaderOfASC(const std::string& FName, TASCHeader& Header) {
  TTextReader reader;
  if (!reader.Open(FName)) return ascCannotOpen;
  TASCHeader header;
  const int32_t result = ReadHeaderLines(reader, header);
  if (result != ascOK) return result;
  const int64_t fileSize = FileSize(FName);
  // The bytes after the header are the file size minus the reader's position after the fourth
  // line.
  if (!CellCountPlausible(header, fileSize - reader.Offset())) return ascBadRowCount;
  Header = std::move(header);
  return ascOK;
}

int32_t ReadHeaderOfASC(TTextReader& InFile, int64_t TextBytes, TASCHeader& Header) {
  if (!InFile.IsOpen()) return ascCannotOpen;
  const int64_t start = InFile.Offset();
  TASCHeader header;
  const int32_t result = ReadHeaderLines(InFile, header);
  if (result != ascOK) return result;
  // The header's length is taken as the distance the reader moved, so TextBytes need not start at
  // offset 0.
  if (!CellCountPlausible(header, TextBytes - (InFile.Offset() - start))) return ascBadRowCount;
  Header = std::move(header);
  return ascOK;
}

std::string ReadNextWordInTextFile(TTextReader& InFile) {
  while (InFile.PeekChar() >= 0 && IsWordEnd(InFile.PeekChar())) InFile.ReadChar();
  std::string word;
  bool tooLong = false;
  while (!IsWordEnd(InFile.PeekChar())) {
    const int c = InFile.ReadChar();
    if (word.size() < kMaxWordLength)
      word += static_cast<char>(c);
    else
      tooLong = true;
  }
  // A too-long word has been read to its end, so the next call starts after it.
  return tooLong ? std::string() : word;
}

std::string StripExtension(const std::string& FName) { return ChangeFileExt(FName, ""); }

std::string StripPath(const std::string& FName) { return ExtractFileName(FName); }

bool DirExists(const std::string& Dir) { return DirectoryExists(Dir); }

std::string ParentDir(const std::string& Dir) {
  const std::string trimmed = ExcludeTrailingPathDelimiter(Dir);
  // A trimmed path that is empty or only the delimiter is the root, which has no parent.
  if (trimmed.empty() || trimmed == std::string(1, PathDelim)) return std::string();
  const std::string folder = ExtractFilePath(trimmed);
  return folder.empty() ? std::string() : ExcludeTrailingPathDelimiter(folder);
}

std::string InventPassword(int32_t NumChars) {
  // The length is clamped to 0 through kMaxPasswordLength before reserving, so a negative count
  // gives an empty string.
  const int32_t length = std::clamp(NumChars, 0, kMaxPasswordLength);
  std::string password;
  password.reserve(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i)
    password += kPasswordChars[static_cast<size_t>(Random(static_cast<int32_t>(kPasswordChars.size())))];
  return password;
}

}  // namespace vexa
