#pragma once
/// @file
/// The ASC text core: the pieces of the family's ASC files that the vectors,
/// the matrices, the data table and the curve fit share — the header lines a
/// writer puts out, quoted names with doubled quotes, the row parser and the
/// custom-data block. The header reader (ReadHeaderOfASC) and the layout are
/// in Vexa_filesys.h and docs/FORMATS.md ("ASC text files", "The ASC text
/// core").
///
/// A detail, installed so that every library can use it: it carries no
/// compatibility promise, and applications use the classes' own ImportASC
/// and ExportAsASC instead.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fundora/Vexa_filesys.h"
#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/Vexa_textfile.h"

namespace vexa::asccore {

/// The number of lines of the ASC header.
inline constexpr int kASCHeaderLines = 4;
/// The keyword that opens the data table's block after the rows.
inline constexpr const char* kASCTableBlock = "DATATABLE";

// ---------------------------------------------------------------- lines and words

/// Skips Count lines; false when the text ends first.
VEXA_API bool SkipLines(TTextReader& Reader, int Count);
/// The next line that holds more than blanks and tabs; false at the end.
VEXA_API bool NextNonBlankLine(TTextReader& Reader, std::string& Line);
/// The words of a text separated by blanks and tabs.
VEXA_API std::vector<std::string> WordsOf(const std::string& Text);

// ---------------------------------------------------------------- quoted fields

/// A field in double quotes, quotes doubled, line ends as blanks.
VEXA_API std::string QuoteField(const std::string& Field);
/// Reads a field as QuoteField writes it, from Pos: blanks and tabs before
/// the opening quote are skipped, a doubled quote inside stands for one.
/// Pos moves past the closing quote; false (Pos unchanged) when the next
/// other character is not a quote or the quote is not closed.
VEXA_API bool ParseQuotedField(const std::string& Line, size_t& Pos, std::string& Field);
/// Splits a custom-data line into exactly Count quoted fields separated by
/// single tabs; false for anything else.
VEXA_API bool SplitQuotedFields(const std::string& Line, size_t Count, std::vector<std::string>& Fields);

// ---------------------------------------------------------------- writing

/// Takes one line of output at a time.
using TWriteLn = std::function<void(const std::string& Line)>;

/// The header lines a writer puts out: the comment (CR and LF as blanks;
/// when empty "Exported by Vexa <ClassName> component: <FName>"), the counts
/// and the flags line (the flag words, then the legend).
VEXA_API void WriteASCHeader(const TWriteLn& WriteLn, const std::string& Comment, const char* ClassName,
                             const std::string& FName, int32_t NrColumns, int32_t NrRows, const std::string& Flags);
/// The custom-data block: "CUSTDATA<tab>cols<tab>rows" and one line of
/// quoted fields per row (shorter columns padded with empty fields).
VEXA_API void WriteCustDataBlock(const TWriteLn& WriteLn, const TStr2DArray& CustData);

// ---------------------------------------------------------------- reading

/// A value of a data line: "NAN" and "###" stand for missing values and
/// give 0; integers are rounded ties to even, saturating.
///@{
VEXA_API bool ParseASCValue(const std::string& Word, double& Value);
VEXA_API bool ParseASCValue(const std::string& Word, int32_t& Value);
///@}

/// The column names line: Count quoted names (quotes inside doubled), or
/// with AllowBare also Count words separated by blanks and tabs. False for
/// another number of names.
VEXA_API bool ParseASCColumnNames(const std::string& Line, int32_t Count, bool AllowBare,
                                  std::vector<std::string>& Names);

/// The row attribute and row name of a data line (when the header announces
/// them).
struct VEXA_API TASCRowHeads {
  /// The row attribute (0 when the header announces none).
  double Attribute = 0.0;
  /// The row name (empty when the header announces none).
  std::string Name;
};

/// The heads of a data line from its start: the row attribute (ascBadRowAttribute
/// when not a number) and the quoted row name (ascBadValue when missing),
/// each when the header announces it. Pos moves past them. 0 or the code.
VEXA_API int32_t ParseASCRowHeads(const std::string& Line, const TASCHeader& Header, size_t& Pos, TASCRowHeads& Heads);

/// One data line: optional row attribute (ascBadRowAttribute when not a
/// number), optional quoted row name, then exactly Header.NrColumns values
/// (ascBadValue otherwise). Heads, when given, receives attribute and name;
/// Missing, when given, flags the values written as NAN or ###.
template <class TElem>
int32_t ParseASCRow(const std::string& Line, const TASCHeader& Header, std::vector<TElem>& Row,
                    TASCRowHeads* Heads = nullptr, std::vector<uint8_t>* Missing = nullptr) {
  size_t Pos = 0;
  TASCRowHeads Read;
  if (const int32_t Code = ParseASCRowHeads(Line, Header, Pos, Read); Code != 0) {
    return Code;
  }
  const std::vector<std::string> Words = WordsOf(Line.substr(Pos));
  if (Words.size() != static_cast<size_t>(Header.NrColumns)) {
    return ascBadValue;
  }
  Row.resize(Words.size());
  if (Missing != nullptr) {
    Missing->assign(Words.size(), 0);
  }
  for (size_t c = 0; c < Words.size(); ++c) {
    if (!ParseASCValue(Words[c], Row[c])) {
      return ascBadValue;
    }
    if (Missing != nullptr && (Words[c] == "NAN" || Words[c] == "###")) {
      (*Missing)[c] = 1;
    }
  }
  if (Heads != nullptr) {
    *Heads = std::move(Read);
  }
  return 0;
}

/// Reads the custom-data block whose first line ("CUSTDATA cols rows") is
/// Line: rows lines of cols quoted fields follow; ascBadCustData otherwise.
/// CustData is set only on success.
VEXA_API int32_t ReadCustDataBlock(TTextReader& Reader, const std::string& Line, TStr2DArray& CustData);
/// Reads the custom-data block after the rows: absent (nothing but blank
/// lines left, or the data table's block next) gives an empty CustData;
/// otherwise "CUSTDATA cols rows" and rows lines of cols quoted fields, else
/// ascBadCustData.
VEXA_API int32_t ReadCustData(TTextReader& Reader, TStr2DArray& CustData);

}  // namespace vexa::asccore
