// Data table: CSV export and import (RFC 4180 quoting).

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "datatable/internal/Vexa_datatable_detail.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_csvcore.h"

namespace vexa {

using datatable_detail::IsBlank;
using datatable_detail::Ix;
using datatable_detail::TrimBlanks;

namespace {

constexpr uint8_t kNotValid = csNoNumber | csEmpty;

char DelimiterChar(TCSVDelimiters d) {
  switch (d) {
    case csvSemicolon: return ';';
    case csvTab: return '\t';
    case csvSpace: return ' ';
    case csvComma: break;
  }
  return ',';
}

/// A value with Precision decimals ('.'), shortest exact text for a
/// negative Precision; NAN, INF, -INF for the non-finite values.
std::string NumberText(double v, int32_t Precision) {
  if (std::isnan(v)) {
    return "NAN";
  }
  if (std::isinf(v)) {
    return v > 0 ? "INF" : "-INF";
  }
  char Buf[400];
  if (Precision < 0) {
    const auto Res = std::to_chars(Buf, Buf + sizeof(Buf), v);
    return std::string(Buf, Res.ptr);
  }
  const int n = std::snprintf(Buf, sizeof(Buf), "%.*f", std::min(Precision, 30), v);
  return n > 0 && static_cast<size_t>(n) < sizeof(Buf) ? std::string(Buf, static_cast<size_t>(n)) : "0";
}

/// Whether the trimmed text is one of the words for a missing number.
bool IsMissingWord(std::string_view t) {
  std::string u(t);
  for (char& ch : u) {
    if (ch >= 'a' && ch <= 'z') {
      ch = static_cast<char>(ch - 'a' + 'A');
    }
  }
  return u == "NA" || u == "NAN" || u == "N/A" || u == "NULL" || u == "###" || u == "INF" || u == "+INF" ||
         u == "-INF";
}

/// Parses a finite number: optional sign, digits with '.' (or ',' when
/// allowed) as decimal separator, optional exponent; the whole text.
bool ParseNumber(std::string_view t, bool CommaDecimal, double& Value) {
  if (t.empty() || t.size() > 400) {
    return false;
  }
  std::string s(t);
  if (CommaDecimal) {
    std::replace(s.begin(), s.end(), ',', '.');
  }
  size_t b = 0;
  if (s[0] == '+') {
    b = 1;
  }
  // Only digits, one sign, '.', exponent letters: no "inf", "nan" or hex.
  for (size_t i = b; i < s.size(); ++i) {
    const char ch = s[i];
    if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == 'e' || ch == 'E' || ch == '-' || ch == '+')) {
      return false;
    }
  }
  double v = 0.0;
  const auto Res = std::from_chars(s.data() + b, s.data() + s.size(), v);
  if (Res.ec != std::errc() || Res.ptr != s.data() + s.size() || !std::isfinite(v)) {
    return false;
  }
  Value = v;
  return true;
}

/// Text cut to Capacity; unless it came quoted, without edge blanks before
/// and after the cut (a cut may end in blanks). Quotes are what keeps edge
/// blanks in a name or an identifier, so a quoted text stays as written.
std::string CutText(std::string_view Text, bool Quoted, size_t Capacity) {
  if (Quoted) {
    return CutDTText(std::string(Text), Capacity);
  }
  return std::string(TrimBlanks(CutDTText(std::string(TrimBlanks(Text)), Capacity)));
}

/// A name as stored.
std::string NameOf(std::string_view Field, bool Quoted) { return CutText(Field, Quoted, kDTNameCapacity); }

/// An identifier as stored.
std::string IdentifierOf(std::string_view t, bool Quoted) { return CutText(t, Quoted, kNominalIDCapacity); }

enum TCellKind { ckEmpty, ckMissing, ckNumber, ckText, ckUnusable };

/// What a cell text is (trimmed unless it came quoted). Text whose stored
/// identifier would be empty, a missing word or a number (after the cut)
/// cannot be kept as text and counts as no number.
TCellKind ClassifyCell(std::string_view t, bool Quoted, bool CommaDecimal, double& Value, std::string& Id) {
  if (t.empty()) {
    return ckEmpty;
  }
  if (IsMissingWord(t)) {
    return ckMissing;
  }
  if (ParseNumber(t, CommaDecimal, Value)) {
    return ckNumber;
  }
  Id = IdentifierOf(t, Quoted);
  double Ignored = 0.0;
  if (Id.empty() || IsMissingWord(Id) || ParseNumber(Id, CommaDecimal, Ignored)) {
    return ckUnusable;
  }
  return ckText;
}

/// The records NLinesSkip + 1 … LastImportLine (all when LastImportLine < 1)
/// that hold a field (blank lines are not rows); with IncludeColHeaders the
/// first of them is the header, returned and not listed.
const csvcore::TCSVRecord* SelectLines(std::vector<csvcore::TCSVRecord>& Records, int32_t NLinesSkip,
                                       int32_t LastImportLine, bool IncludeColHeaders,
                                       std::vector<csvcore::TCSVRecord*>& Lines) {
  size_t Last = Records.size();
  if (LastImportLine >= 1) {
    Last = std::min(Last, static_cast<size_t>(LastImportLine));
  }
  for (size_t i = static_cast<size_t>(NLinesSkip); i < Last; ++i) {
    if (!Records[i].empty()) {
      Lines.push_back(&Records[i]);
    }
  }
  const csvcore::TCSVRecord* Header = nullptr;
  if (IncludeColHeaders && !Lines.empty()) {
    Header = Lines.front();
    Lines.erase(Lines.begin());
  }
  return Header;
}

/// The widest line (or header) without its Skip leading name fields.
size_t ColumnCount(const std::vector<csvcore::TCSVRecord*>& Lines, const csvcore::TCSVRecord* Header, size_t Skip) {
  size_t NCols = 0;
  for (const auto* L : Lines) {
    NCols = std::max(NCols, L->size() > Skip ? L->size() - Skip : 0);
  }
  if (Header != nullptr) {
    NCols = std::max(NCols, Header->size() > Skip ? Header->size() - Skip : 0);
  }
  return NCols;
}

/// A table of NCols × NRows fits: 32-bit dimensions, no more cells than
/// the larger of 2^20 and the text's length, values and states within the
/// storage limit.
bool TableFits(size_t NCols, size_t NRows, size_t TextSize) {
  const uint64_t Cells = static_cast<uint64_t>(NCols) * NRows;
  const uint64_t Allowed = std::max<uint64_t>(uint64_t{1} << 20, TextSize);
  return NCols <= static_cast<size_t>(std::numeric_limits<int32_t>::max()) &&
         NRows <= static_cast<size_t>(std::numeric_limits<int32_t>::max()) && Cells <= Allowed &&
         StorageFits(Cells * (sizeof(double) + 1));
}

}  // namespace

// ---------------------------------------------------------------- export

std::string TDataTable::ExportAsCSV(const std::string& FName, int32_t Precision, TCSVDelimiters Delimiter,
                                    bool IncludeColHeaders, bool IncludeRowHeaders) {
  return ExportAsCSV(FName, Precision, Delimiter, IncludeColHeaders, IncludeRowHeaders, false, false);
}

std::string TDataTable::ExportAsCSV(const std::string& FName, int32_t Precision, TCSVDelimiters Delimiter,
                                    bool IncludeColHeaders, bool IncludeRowHeaders, bool IncludeRowAttributes) {
  return ExportAsCSV(FName, Precision, Delimiter, IncludeColHeaders, IncludeRowHeaders, IncludeRowAttributes,
                     false);
}

std::string TDataTable::ExportAsCSV(const std::string& FName, int32_t Precision, TCSVDelimiters Delimiter,
                                    bool IncludeColHeaders, bool IncludeRowHeaders, bool IncludeRowAttributes,
                                    bool IncludeComment) {
  std::ofstream Out(FName, std::ios::binary | std::ios::trunc);
  if (!Out) {
    return "cannot create file \"" + FName + "\"";
  }
  const char Delim = DelimiterChar(Delimiter);
  const std::string Sep(1, Delim);
  const auto Exported = [&](int32_t c, int32_t r, std::string Text) {
    if (OnExportText) {
      OnExportText(this, c, r, Text);
    }
    return csvcore::QuoteCSV(Text, Delim);
  };
  if (OnPercentDone) {
    OnPercentDone(this, 0);
  }
  std::string Line;
  if (IncludeComment) {
    Out << csvcore::QuoteCSV(FComment, Delim) << "\r\n";
  }
  if (IncludeColHeaders) {
    Line.clear();
    bool First = true;
    const auto Add = [&](const std::string& f) {
      if (!First) {
        Line += Sep;
      }
      Line += f;
      First = false;
    };
    if (IncludeRowHeaders) {
      Add(csvcore::QuoteCSV("", Delim));
    }
    if (IncludeRowAttributes) {
      Add("attribute");
    }
    for (int32_t c = 1; c <= FNrOfCols; ++c) {
      Add(Exported(c, 0, FColName[Ix(c)]));
    }
    Out << Line << "\r\n";
  }
  int32_t LastPercent = 0;
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    Line.clear();
    bool First = true;
    const auto Add = [&](const std::string& f) {
      if (!First) {
        Line += Sep;
      }
      Line += f;
      First = false;
    };
    if (IncludeRowHeaders) {
      Add(Exported(0, r, FRowName[Ix(r)]));
    }
    if (IncludeRowAttributes) {
      Add(std::to_string(FRowAtt[Ix(r)]));
    }
    for (int32_t c = 1; c <= FNrOfCols; ++c) {
      std::string Cell;
      const TMScaleType s = FVType[Ix(c)].MScaleType;
      if ((State(c, r) & kNotValid) != 0) {
        Cell.clear();
      } else if (s == stNominal || s == stOrdinal) {
        Cell = ElemNominal(c, r);
      } else {
        Cell = NumberText(Stored(c, r), Precision);
      }
      Add(Exported(c, r, Cell));
    }
    Out << Line << "\r\n";
    const auto Percent = static_cast<int32_t>(int64_t{r} * 100 / FNrOfRows);
    if (OnPercentDone && Percent != LastPercent && Percent < 100) {
      OnPercentDone(this, Percent);
      LastPercent = Percent;
    }
  }
  Out.flush();
  if (!Out) {
    return "cannot write file \"" + FName + "\"";
  }
  if (OnPercentDone) {
    OnPercentDone(this, 100);
  }
  return "";
}

// ---------------------------------------------------------------- import

int32_t TDataTable::ImportFromCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                                  bool IncludeRowHeaders) {
  return ImportFromCSV(FName, Delimiter, 0, 0, IncludeColHeaders, IncludeRowHeaders);
}

int32_t TDataTable::ImportFromCSV(const std::string& FName, TCSVDelimiters Delimiter, int32_t NLinesSkip,
                                  int32_t LastImportLine, bool IncludeColHeaders, bool IncludeRowHeaders) {
  if (NLinesSkip < 0 || (LastImportLine >= 1 && LastImportLine <= NLinesSkip)) {
    return -3;
  }
  // The text and its split fields stay below the storage limit.
  std::string Text;
  if (const int32_t Read = csvcore::ReadWholeFile(FName, StorageLimit() / 4, Text); Read != 0) {
    return Read;
  }
  return ImportCSVText(Text, Delimiter, NLinesSkip, LastImportLine, IncludeColHeaders, IncludeRowHeaders);
}

int32_t TDataTable::ImportCSVText(std::string_view Text, TCSVDelimiters Delimiter, int32_t NLinesSkip,
                                  int32_t LastImportLine, bool IncludeColHeaders, bool IncludeRowHeaders) {
  if (NLinesSkip < 0 || (LastImportLine >= 1 && LastImportLine <= NLinesSkip)) {
    return -3;
  }
  if (OnPercentDone) {
    OnPercentDone(this, 0);
  }
  if (Text.size() >= 3 && Text.substr(0, 3) == "\xEF\xBB\xBF") {
    Text.remove_prefix(3);
  }
  const char Delim = DelimiterChar(Delimiter);
  // A text of delimiters alone would split into many times its own size.
  if (!StorageFits(csvcore::SplitOverheadBytes(Text, Delim))) {
    return -6;
  }
  std::vector<csvcore::TCSVRecord> Records;
  const int32_t Split = csvcore::SplitRecords(Text, Delim, Records);
  if (Split != 0) {
    return Split;
  }
  std::vector<csvcore::TCSVRecord*> Lines;
  const csvcore::TCSVRecord* Header = SelectLines(Records, NLinesSkip, LastImportLine, IncludeColHeaders, Lines);
  if (Lines.empty()) {
    return -2;
  }
  const size_t Skip = IncludeRowHeaders ? 1 : 0;
  const size_t NCols = ColumnCount(Lines, Header, Skip);
  if (NCols == 0) {
    return -2;
  }
  const size_t NRows = Lines.size();
  if (!TableFits(NCols, NRows, Text.size())) {
    return -6;
  }
  const auto Nc = static_cast<int32_t>(NCols);
  const auto Nr = static_cast<int32_t>(NRows);
  const bool CommaDecimal = Delim != ',';
  TDataTable Tmp(nullptr);
  try {
    Tmp.Resize(Nc, Nr);
  } catch (const EVexaError&) {
    return -6;
  }
  const auto FieldOf = [&](size_t Row, size_t Col) -> const csvcore::TCSVField* {
    const auto& L = *Lines[Row];
    return Col + Skip < L.size() ? &L[Col + Skip] : nullptr;
  };
  // A quoted field keeps its text exactly, an unquoted one loses its edge
  // blanks; a missing field is empty.
  const auto CellText = [](const csvcore::TCSVField* f) {
    return f == nullptr ? std::string_view{} : f->Quoted ? std::string_view(f->Text) : TrimBlanks(f->Text);
  };
  const auto IsQuoted = [](const csvcore::TCSVField* f) { return f != nullptr && f->Quoted; };
  int32_t LastPercent = 0;
  // Tmp is a table nobody watches: the one OnChange of its matrix reaches no handler.
  int32_t Code = 0;
  Tmp.FNumData->WriteCells([&](std::span<double> Values) {
    for (size_t c = 0; c < NCols; ++c) {
      // A column is nominal when a cell holds text that is neither a number
      // nor a word for a missing value; its cells then hold identifiers.
      bool Nominal = false;
      for (size_t r = 0; r < NRows && !Nominal; ++r) {
        const csvcore::TCSVField* f = FieldOf(r, c);
        std::string Id;
        double v = 0.0;
        Nominal = ClassifyCell(CellText(f), IsQuoted(f), CommaDecimal, v, Id) == ckText;
      }
      if (Nominal) {
        Tmp.FVType[c].MScaleType = stNominal;
      }
      const auto Col = static_cast<int32_t>(c + 1);
      for (size_t r = 0; r < NRows; ++r) {
        const csvcore::TCSVField* f = FieldOf(r, c);
        const std::string_view t = CellText(f);
        std::string Id;
        double v = 0.0;
        uint8_t State = 0;
        switch (ClassifyCell(t, IsQuoted(f), CommaDecimal, v, Id)) {
          case ckEmpty: State = csEmpty; break;
          case ckMissing:
          case ckUnusable: State = csNoNumber; break;
          case ckNumber:
            if (Nominal) {
              Id = IdentifierOf(t, IsQuoted(f));
              break;
            }
            Values[c * NRows + r] = v;
            break;
          case ckText: break;
        }
        if (State == 0 && Nominal) {
          const int32_t Ord = Tmp.AddNominalID(Col, Id);
          if (Ord < 0) {
            Code = -5;
            return;
          }
          Values[c * NRows + r] = Ord;
        }
        Tmp.FCState[c][r] = State;
      }
      if (Header != nullptr && c + Skip < Header->size()) {
        const csvcore::TCSVField& Name = (*Header)[c + Skip];
        Tmp.FColName[c] = NameOf(Name.Text, Name.Quoted);
      }
      const auto Percent = static_cast<int32_t>((c + 1) * 90 / NCols);
      if (OnPercentDone && Percent != LastPercent) {
        OnPercentDone(this, Percent);
        LastPercent = Percent;
      }
    }
  });
  if (Code != 0) {
    return Code;
  }
  if (IncludeRowHeaders) {
    for (size_t r = 0; r < NRows; ++r) {
      const auto& L = *Lines[r];
      Tmp.FRowName[r] = L.empty() ? "" : NameOf(L[0].Text, L[0].Quoted);
    }
  }
  Tmp.FComment = FComment;
  Clone(&Tmp);
  if (OnPercentDone) {
    OnPercentDone(this, 100);
  }
  return 0;
}

}  // namespace vexa
