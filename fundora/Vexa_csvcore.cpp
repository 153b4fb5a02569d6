// The CSV text core: record splitting and field quoting.

#include "fundora/Vexa_csvcore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace vexa::csvcore {

uint64_t SplitOverheadBytes(std::string_view Text, char Delim) {
  const bool SpaceDelim = Delim == ' ';
  // With the blank delimiter, tabs count as separators too, as they do in SplitRecords.
  const auto Separators = std::count_if(Text.begin(), Text.end(), [&](char ch) {
    return ch == '\n' || ch == '\r' || (SpaceDelim ? IsBlank(ch) : ch == Delim);
  });
  // For example, a,b then LF then c has 2 separators and so at most 3 fields.
  const uint64_t Fields = 1 + static_cast<uint64_t>(Separators);
  // The factor 2 covers the vectors' growth beyond their size.
  return 2 * Fields * (sizeof(TCSVField) + sizeof(TCSVRecord));
}

int32_t SplitRecords(std::string_view Text, char Delim, std::vector<TCSVRecord>& Records) {
  const bool SpaceDelim = Delim == ' ';
  size_t i = 0;
  const size_t n = Text.size();
  // Each outer pass builds one record, so an empty text adds no records.
  while (i < n) {
    TCSVRecord Rec;
    TCSVField Cur;
    bool HaveField = false;
    bool EndOfRecord = false;
    if (SpaceDelim) {
      while (i < n && IsBlank(Text[i])) {
        ++i;
      }
    }
    while (i < n && !EndOfRecord) {
      const char ch = Text[i];
      // A quote opens a quoted field only when what has been gathered so far is blanks; those are
      // discarded, while a quote later in unquoted text, as in ab"c, stays literal.
      if (ch == '"' && TrimBlanks(Cur.Text).empty() && !Cur.Quoted) {
        // A quoted field: up to the closing quote, "" as one quote.
        Cur.Text.clear();
        Cur.Quoted = true;
        HaveField = true;
        ++i;
        bool Closed = false;
        while (i < n) {
          if (Text[i] == '"') {
            if (i + 1 < n && Text[i + 1] == '"') {
              Cur.Text += '"';
              i += 2;
              continue;
            }
            ++i;
            Closed = true;
            break;
          }
          Cur.Text += Text[i++];
        }
        if (!Closed) {
          return csvOpenQuote;
        }
        // Characters after the closing quote up to the next delimiter are skipped by the Quoted
        // check below.
        continue;
      }
      if (ch == '\r' || ch == '\n') {
        ++i;
        // CRLF counts as one record end, and a lone CR ends a record as well.
        if (ch == '\r' && i < n && Text[i] == '\n') {
          ++i;
        }
        EndOfRecord = true;
        break;
      }
      if (SpaceDelim ? IsBlank(ch) : ch == Delim) {
        Rec.push_back(std::move(Cur));
        Cur = TCSVField{};
        HaveField = false;
        ++i;
        if (SpaceDelim) {
          // A run of blanks is one separator; when it reaches the line end, HaveField stays false,
          // so no trailing empty field is added.
          while (i < n && IsBlank(Text[i])) {
            ++i;
          }
          // Blanks before the end of the line separate nothing.
        } else {
          // With "a," this gives two fields, the second one empty.
          HaveField = true;  // a delimiter always opens one more field
        }
        continue;
      }
      if (!Cur.Quoted) {
        Cur.Text += ch;
      }
      HaveField = true;
      ++i;
    }
    // A line with no characters gives a record without fields.
    if (HaveField || !Cur.Text.empty()) {
      Rec.push_back(std::move(Cur));
    }
    Records.push_back(std::move(Rec));
  }
  return 0;
}

std::string QuoteCSV(const std::string& Text, char Delim) {
  // Blank-separated files cannot show an empty field without quotes, and
  // there a tab separates fields as well.
  const std::string Special = Delim == ' ' ? std::string{' ', '\t', '"', '\r', '\n'} : std::string{Delim, '"', '\r', '\n'};
  // With ',' the text " a" is quoted for its leading blank, and a"b becomes "a""b".
  const bool Quote = (Delim == ' ' && Text.empty()) || Text.find_first_of(Special) != std::string::npos ||
                     (!Text.empty() && (IsBlank(Text.front()) || IsBlank(Text.back())));
  if (!Quote) {
    return Text;
  }
  std::string Out = "\"";
  for (char ch : Text) {
    if (ch == '"') {
      Out += '"';
    }
    Out += ch;
  }
  Out += '"';
  return Out;
}

int32_t ReadWholeFile(const std::string& FName, uint64_t MaxBytes, std::string& Text) {
  std::error_code Ec;
  // Folders are refused before opening, and the error code is ignored.
  if (std::filesystem::is_directory(FName, Ec)) {
    return -1;
  }
  std::ifstream In(FName, std::ios::binary);
  if (!In) {
    return -1;
  }
  In.seekg(0, std::ios::end);
  const std::streamoff Size = In.tellg();
  In.seekg(0, std::ios::beg);
  if (Size < 0) {
    return -1;
  }
  // The size is checked before anything is allocated, so a file that is too large costs no memory.
  if (static_cast<uint64_t>(Size) > MaxBytes) {
    return -6;
  }
  Text.assign(static_cast<size_t>(Size), '\0');
  // A short read gives -1, and Text then keeps its full size with whatever was read.
  if (!In.read(Text.data(), Size)) {
    return -1;
  }
  return 0;
}

}  // namespace vexa::csvcore
