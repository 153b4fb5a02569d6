#pragma once
#include "platform/Vexa_export.h"
/// @file
/// The CSV text core: the record splitter and the field quoting of the
/// family's CSV files (RFC 4180 quoting, LF, CRLF or CR record ends, any
/// one-character delimiter, runs of blanks as the blank delimiter). The data
/// table reads and writes its CSV files through it, and so do the libraries
/// above it; its contract is in docs/FORMATS.md ("The CSV text core").
///
/// A detail, installed so that every library can use it: it carries no
/// compatibility promise, and applications use the classes' own CSV members
/// instead.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::csvcore {

/// Blank or tab: what the text readers trim from fields.
inline bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

/// t without leading and trailing blanks and tabs.
inline std::string_view TrimBlanks(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) {
    t.remove_prefix(1);
  }
  while (!t.empty() && IsBlank(t.back())) {
    t.remove_suffix(1);
  }
  return t;
}

/// One field of a record: its text and whether it was quoted (quoted texts
/// keep their blanks).
struct VEXA_API TCSVField {
  /// The field's text (quotes removed, doubled quotes made single).
  std::string Text;
  /// True when the field was quoted.
  bool Quoted = false;
};

/// A record: its fields in order.
using TCSVRecord = std::vector<TCSVField>;

/// Result of SplitRecords for a quote left open at the end of the text.
inline constexpr int32_t csvOpenQuote = -4;

/// Splits Text into records of fields, appended to Records. Returns 0, or
/// csvOpenQuote for a quote left open at the end. A record ends at LF, CRLF
/// or CR outside quotes; a line without any character is a record without
/// fields. A field is quoted when its first character other than blanks and
/// tabs is '"': it runs to the closing quote, "" standing for one quote, and
/// characters after the closing quote up to the next delimiter are dropped.
/// With the blank as Delim, runs of blanks (and tabs) separate the fields
/// and blanks at the ends of a line are ignored; otherwise every delimiter
/// opens one more field.
VEXA_API int32_t SplitRecords(std::string_view Text, char Delim, std::vector<TCSVRecord>& Records);

/// An upper bound of what SplitRecords of Text holds besides the fields'
/// texts: a TCSVField per field and a TCSVRecord per record (at most one
/// more than the delimiters and line ends), twice for the vectors' growth.
/// A text of delimiters alone needs many times its own size, so a reader
/// checks this against its storage limit before splitting.
VEXA_API uint64_t SplitOverheadBytes(std::string_view Text, char Delim);

/// A field as RFC 4180 writes it: quoted when it holds the delimiter, a
/// quote, CR or LF, or blanks at either end (with the blank as delimiter
/// also when empty or holding a tab, which separates fields there too);
/// quotes doubled.
VEXA_API std::string QuoteCSV(const std::string& Text, char Delim);

/// Reads a whole CSV file no larger than MaxBytes into Text: 0, -1 when it
/// cannot be opened (or is a folder) or read, -6 when it is too large.
[[nodiscard]] VEXA_API int32_t ReadWholeFile(const std::string& FName, uint64_t MaxBytes, std::string& Text);

}  // namespace vexa::csvcore
