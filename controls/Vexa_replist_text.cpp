// Report list data: clipboard text, CSV files, line files and the HTML table.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Vexa_replist.h"
#include "controls/internal/Vexa_replist_loaded.h"
#include "foundation/Vexa_ranges.h"
#include "fundora/Vexa_csvcore.h"
#include "fundora/Vexa_storagelimit.h"
#include "fundora/Vexa_stringl.h"
#include "fundora/Vexa_xmlcore.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_strutils.h"
#include "platform/Vexa_textfile.h"
#include "platform/graphics/Vexa_clipbrd.h"

namespace vexa {

namespace {

// Moves the report list's cells between TRLData and text: clipboard text (padded or separated),
// CSV export and import, the lines of a file into one column, and an HTML table. Every range is
// first made valid with MakeValidAxisRange. The writers build the whole text in memory and hand it
// to WriteWholeFile, which writes through a temporary. ImportCSV fills a TLoaded aside and commits
// it in one step, while LoadLinesFromFile stores into the existing grid. Running out of memory
// turns into -1, -6 or false rather than an exception.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// csvComma, and any value outside the switch, gives ','.
char DelimiterChar(TCSVDelimiters d) {
  switch (d) {
    case csvSemicolon: return ';';
    case csvTab: return '\t';
    case csvSpace: return ' ';
    case csvComma: break;
  }
  return ',';
}

/// Code points of a text, as the clipboard's reader sees its columns.
size_t CodePoints(const std::string& Text) { return DecodeUtf8(Text).size(); }

/// Text followed by blanks up to Width code points.
std::string Padded(const std::string& Text, size_t Width) {
  // The width counts code points, so a multibyte character counts once. A text already wider is
  // returned uncut.
  const size_t n = CodePoints(Text);
  return n >= Width ? Text : Text + std::string(Width - n, ' ');
}

/// Writes Text as the whole file FName through a temporary; false on failure.
bool WriteWholeFile(const std::string& FName, const std::string& Text) {
  // Only stream and I/O errors become false; any other exception passes through.
  try {
    WriteFileThroughTemporary(FName, [&](TStream& Out) { Out.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size())); });
    return true;
  } catch (const EStreamError&) {
    return false;
  } catch (const EInOutError&) {
    return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- clipboard

std::string TRLData::ClipboardText(int32_t LeftCol, int32_t TopRow, int32_t RightCol, int32_t BottomRow,
                                   bool AddHeader, const std::string& Separator, bool Pad) const {
  MakeValidAxisRange(LeftCol, RightCol, FNrOfCols);
  MakeValidAxisRange(TopRow, BottomRow, FNrOfRows);
  std::vector<size_t> Width;
  // Each column's width is the widest header (when one is added) or stored text, plus one blank.
  // For example, "Name" with cells "Al" and "Bertha" gives 7.
  if (Pad) {
    for (int32_t c = LeftCol; c <= RightCol; ++c) {
      size_t w = AddHeader ? CodePoints(Header(c)) : 0;
      for (int32_t r = TopRow; r <= BottomRow; ++r) {
        w = std::max(w, CodePoints(Stored(c, r)));  // marks included
      }
      Width.push_back(w + 1);
    }
  }
  std::string Text;
  const auto AddLine = [&](auto&& FieldOf) {
    for (int32_t c = LeftCol; c <= RightCol; ++c) {
      const std::string Field = FieldOf(c);
      // Padded mode pads every field, the last one too, and never uses Separator. The separator
      // goes only between the fields of unpadded lines.
      if (Pad) {
        Text += Padded(Field, Width[static_cast<size_t>(c - LeftCol)]);
      } else {
        Text += c > LeftCol ? Separator + Field : Field;
      }
    }
  };
  if (AddHeader) {
    AddLine([&](int32_t c) { return Header(c); });
    // The header is followed by an empty line before the rows.
    Text += "\n\n";
  }
  for (int32_t r = TopRow; r <= BottomRow; ++r) {
    // Rows take the shown text from Elem, while the widths were measured on Stored.
    AddLine([&](int32_t c) { return Elem(c, r); });
    Text += '\n';
  }
  return Text;
}

void TRLData::CopyToClipBoard(int32_t LeftCol, int32_t TopRow, int32_t RightCol, int32_t BottomRow, bool AddHeader,
                              bool UseTabs) {
  // UseTabs gives tab-separated fields. Otherwise the columns are padded and the tab is not used.
  Clipboard().SetAsText(ClipboardText(LeftCol, TopRow, RightCol, BottomRow, AddHeader, "\t", !UseTabs));
}

void TRLData::CopyToClipBoard(int32_t LeftCol, int32_t TopRow, int32_t RightCol, int32_t BottomRow, bool AddHeader,
                              const std::string& Separator) {
  // This overload never pads.
  Clipboard().SetAsText(ClipboardText(LeftCol, TopRow, RightCol, BottomRow, AddHeader, Separator, false));
}

// ---------------------------------------------------------------- CSV

std::string TRLData::ExportedText(int32_t c, int32_t r, std::string Text) {
  // The text is passed through OnExportText, when one is set, before it is returned.
  if (OnExportText) {
    OnExportText(this, c, r, Text);
  }
  return Text;
}

int32_t TRLData::ExportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                           bool IncludeCommonHeader, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                           int32_t LastRow) {
  // Any delimiter value not handled by DelimiterChar is written as a comma.
  const char Delim = DelimiterChar(Delimiter);
  MakeValidAxisRange(FirstCol, LastCol, FNrOfCols);
  MakeValidAxisRange(FirstRow, LastRow, FNrOfRows);
  std::string Text;
  const auto AddLine = [&](int32_t r, auto&& TextOf) {
    const size_t Start = Text.size();
    for (int32_t c = FirstCol; c <= LastCol; ++c) {
      if (c > FirstCol) {
        Text += Delim;
      }
      // Every field goes through the export handler and then through QuoteCSV with the chosen
      // delimiter.
      Text += csvcore::QuoteCSV(ExportedText(c, r, TextOf(c)), Delim);
    }
    if (Text.size() == Start && FirstCol <= LastCol) {
      Text += "\"\"";  // one empty field: an empty line would be no record
    }
    // Records end with CR LF.
    Text += "\r\n";
  };
  try {
    if (IncludeCommonHeader) {
      // The common header is a single field on its own line. It reaches the handler as column 0
      // and row 0, the same row the column headers use.
      Text += csvcore::QuoteCSV(ExportedText(0, 0, FCommonHeader), Delim) + "\r\n";
    }
    if (IncludeColHeaders) {
      AddLine(0, [&](int32_t c) { return Header(c); });
    }
    for (int32_t r = FirstRow; r <= LastRow; ++r) {
      AddLine(r, [&](int32_t c) { return Elem(c, r); });
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (std::string_view(Text).starts_with(kUtf8Bom)) {
    // The reader drops one byte order mark: a text that begins with one
    // keeps it behind another.
    Text.insert(0, kUtf8Bom);
  }
  // Returns 0 on success, or -1 when memory runs out or the file cannot be written.
  return WriteWholeFile(FName, Text) ? 0 : -1;
}

// Returns the number of rows read. On failure it returns the nonzero code of ReadWholeFile or
// SplitRecords, or -6 when memory or the size limits are exceeded.
int32_t TRLData::ImportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders) {
  std::string Text;
  // The text and its split fields stay below the storage limit.
  if (const int32_t Read = csvcore::ReadWholeFile(FName, StorageLimit() / 4, Text); Read != 0) {
    return Read;
  }
  std::string_view Body(Text);
  // Only one leading byte order mark is dropped, which matches the doubled mark ExportCSV writes.
  if (Body.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    Body.remove_prefix(kUtf8Bom.size());
  }
  const char Delim = DelimiterChar(Delimiter);
  std::vector<csvcore::TCSVRecord> Records;
  try {
    if (const int32_t Split = csvcore::SplitRecords(Body, Delim, Records); Split != 0) {
      return Split;
    }
  } catch (const std::bad_alloc&) {
    return -6;
  }
  // Lines without any field are no rows.
  std::erase_if(Records, [](const csvcore::TCSVRecord& R) { return R.empty(); });
  const csvcore::TCSVRecord* Names = nullptr;
  size_t First = 0;
  // With headers, the first non-empty record names the columns and is not a row.
  if (IncludeColHeaders && !Records.empty()) {
    Names = &Records.front();
    First = 1;
  }
  // The column count is the widest record, at least 1. Shorter records get empty cells.
  size_t Cols = 1;
  for (const auto& R : Records) {
    Cols = std::max(Cols, R.size());
  }
  // Rows can be 0 (only a header, or no records). The grid still gets one row, but NrOfRows is 0.
  const size_t Rows = Records.size() - First;
  // The count includes column 0 and row 0: 3 columns and 10 rows give 4 × 11 = 44 cells. It may
  // not exceed 2^20 or the body size, whichever is larger.
  const uint64_t Cells = static_cast<uint64_t>(Cols + 1) * (std::max<size_t>(Rows, 1) + 1);
  if (Cols >= static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
      Rows >= static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
      Cells > std::max<uint64_t>(uint64_t{1} << 20, Body.size()) || !StorageFits(Cells * sizeof(std::string))) {
    return -6;
  }
  // Unquoted fields lose their edge blanks; quoted ones keep their text.
  const auto FieldText = [](const csvcore::TCSVField& f) {
    return CutToCapacity(f.Quoted ? f.Text : std::string(csvcore::TrimBlanks(f.Text)), kRLCellCapacity);
  };
  const auto NC = static_cast<int32_t>(Cols);
  const auto NR = static_cast<int32_t>(Rows);
  try {
    replist_detail::TLoaded L;
    L.Cells = std::make_unique<TStringArray>(NC, std::max(NR, 1));
    L.Cells->SetAllocRowsBy(FData->AllocRowsBy());
    L.NrOfCols = NC;
    L.NrOfRows = NR;
    L.Names.assign(Cols + 1, "");
    L.Formats.assign(Cols + 1, "");
    L.Modes.assign(Cols + 1, cmNone);
    for (int32_t c = 1; c <= NC; ++c) {
      const auto i = static_cast<size_t>(c);
      // Columns that already exist keep their name, format and check mode; new ones are named
      // "C-n". A header record then replaces every name, leaving empty names where it is short.
      const bool Existing = c <= FNrOfCols;
      L.Names[i] = Existing ? FColName[i] : "C-" + std::to_string(c);
      L.Formats[i] = Existing ? FColFormat[i] : "";
      L.Modes[i] = Existing ? FCheckMode[i] : cmNone;
      if (Names != nullptr) {
        L.Names[i] = i <= Names->size() ? CutToCapacity(FieldText((*Names)[i - 1]), kNameStrCapacity) : "";
      }
    }
    for (int32_t r = 1; r <= NR; ++r) {
      const auto& R = Records[First + static_cast<size_t>(r) - 1];
      for (int32_t c = 1; c <= NC; ++c) {
        const auto i = static_cast<size_t>(c);
        std::string Cell = i <= R.size() ? FieldText(R[i - 1]) : "";
        // Check columns get a leading blank as their mark, so the loaded text stays the shown
        // text.
        if (L.Modes[i] != cmNone) {
          Cell.insert(Cell.begin(), ' ');  // as Elem writes into an empty cell
        }
        L.Cells->SetString(c, r, Cell);
      }
      // Progress is reported every 1024 rows and stays below 100: row 2048 of 4096 gives 49. It
      // reaches 100 only after the commit.
      if (r % 1024 == 0) {
        PercentDone(static_cast<int32_t>(int64_t{r} * 99 / NR));
      }
    }
    // The data id, comment and common header are kept from the current data.
    L.DataID = FDataID;
    L.Comment = FComment;
    L.CommonHeader = FCommonHeader;
    // Nothing in the list is replaced before this point, so an earlier failure leaves the current
    // data as it was.
    Commit(L);
  } catch (const EVexaDStructError&) {
    return -6;
  } catch (const std::bad_alloc&) {
    return -6;
  }
  PercentDone(100);
  return NR;
}

// ---------------------------------------------------------------- lines

int32_t TRLData::LoadLinesFromFile(int32_t Column, int32_t FirstRow, const std::string& FName) {
  // Returns -1 for a bad column or a first row below 1, -2 when the file cannot be opened, and -6
  // for memory or size.
  if (!ValidCol(Column) || FirstRow < 1) {
    return -1;
  }
  TTextReader In;
  if (!In.Open(FName)) {
    return -2;
  }
  // Lines are cut while read: a line never holds more than one byte beyond
  // the capacity, which the cut needs to see where a sequence ends.
  std::vector<std::string> Lines;
  uint64_t Bytes = 0;
  try {
    std::string Line;
    bool Ended = true;
    for (int ch = In.ReadChar();; ch = In.ReadChar()) {
      if (ch < 0 || ch == '\n') {
        // A file that ends with a newline gives no extra empty line, and an empty file gives no
        // lines.
        if (ch < 0 && Ended) {
          break;  // no last line without its end
        }
        // Only the first line loses a byte order mark. That is why it may collect three more bytes
        // before cutting.
        if (Lines.empty() && Line.starts_with(kUtf8Bom)) {
          Line.erase(0, kUtf8Bom.size());
        }
        Bytes += sizeof(std::string) + Line.size();
        // Twice the counted bytes must fit the storage limit, or the load stops with -6 before
        // anything is stored.
        if (!StorageFits(Bytes * 2)) {
          return -6;
        }
        Lines.push_back(CutToCapacity(Line, kRLCellCapacity));
        Line.clear();
        Ended = true;
        if (ch < 0) {
          break;
        }
        continue;
      }
      Ended = false;
      if (Line.size() <= kRLCellCapacity + (Lines.empty() ? kUtf8Bom.size() : 0)) {
        Line += static_cast<char>(ch);
      }
    }
  } catch (const std::bad_alloc&) {
    return -6;
  }
  const int64_t LastRow = int64_t{FirstRow} + static_cast<int64_t>(Lines.size()) - 1;
  // For example, 1000 lines from row 2147483000 would pass the int32 maximum, so the load fails
  // with -6.
  if (LastRow >= std::numeric_limits<int32_t>::max()) {
    return -6;
  }
  // The grid only grows; rows beyond the loaded lines are kept. Resize gets at least one column.
  const auto NeededRows = static_cast<int32_t>(std::max<int64_t>(LastRow, FNrOfRows));
  if (NeededRows > FNrOfRows) {
    try {
      FData->Resize(std::max(1, FNrOfCols), NeededRows);
    } catch (const EVexaDStructError&) {
      return -6;
    }
    FNrOfRows = NeededRows;
    UpdateReportFigures();
  }
  const bool Check = IsCheckCol(Column);
  for (size_t i = 0; i < Lines.size(); ++i) {
    const auto r = static_cast<int32_t>(FirstRow + static_cast<int64_t>(i));
    if (Check) {
      const std::string& Old = Stored(Column, r);
      // In a check column the first stored character is the mark. The old mark is kept, and an
      // empty cell gets a blank.
      Lines[i].insert(Lines[i].begin(), Old.empty() ? ' ' : Old[0]);
    }
    Store(Column, r, Lines[i]);
  }
  Changed();
  // Returns the number of lines stored, which may be 0.
  return static_cast<int32_t>(Lines.size());
}

// ---------------------------------------------------------------- HTML

bool TRLData::ExportHTMLTable(const std::string& FName, int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR,
                              std::span<const int32_t> ColumnSelection, int32_t Border, int32_t CellSpacing,
                              int32_t Cellpadding, bool IncludeHeader, const std::string& HeadClass,
                              const std::string& CellClass, const std::string& TableClass) {
  MakeValidAxisRange(LoC, HiC, FNrOfCols);
  MakeValidAxisRange(LoR, HiR, FNrOfRows);
  std::vector<int32_t> Columns;
  if (ColumnSelection.empty()) {
    for (int32_t c = LoC; c <= HiC; ++c) {
      Columns.push_back(c);
    }
  } else {
    // Selected columns keep the given order and duplicates. Columns that ValidDataCol rejects are
    // dropped without notice.
    std::copy_if(ColumnSelection.begin(), ColumnSelection.end(), std::back_inserter(Columns),
                 [this](int32_t c) { return ValidDataCol(c); });
  }
  const auto ClassAttr = [](const std::string& Class) {
    // An empty class gives no attribute. Any other class is escaped.
    return Class.empty() ? std::string() : " class=\"" + xmlcore::EscapeXml(Class) + "\"";
  };
  // The escaped text goes to the handler; what it leaves is written as it
  // stands, so a handler may add markup on purpose.
  const auto CellText = [&](const std::string& Plain, int32_t c, int32_t r) {
    std::string Text = xmlcore::EscapeXml(Plain);
    if (OnBeforeHTMLExport) {
      OnBeforeHTMLExport(this, Text, c, r);
    }
    return Text;
  };
  PercentDone(0);
  std::string Html;
  try {
    Html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + xmlcore::EscapeXml(FCommonHeader) +
           "</title>\n</head>\n<body>\n<table border=\"" + std::to_string(Border) + "\" cellspacing=\"" +
           std::to_string(CellSpacing) + "\" cellpadding=\"" + std::to_string(Cellpadding) + "\"" +
           ClassAttr(TableClass) + ">\n";
    if (IncludeHeader) {
      Html += "<tr>";
      for (const int32_t c : Columns) {
        // Header cells reach the handler with row 0.
        Html += "<th" + ClassAttr(HeadClass) + ">" + CellText(Header(c), c, 0) + "</th>";
      }
      Html += "</tr>\n";
    }
    int64_t Done = 0;
    for (int32_t r = LoR; r <= HiR; ++r) {
      Html += "<tr>";
      for (const int32_t c : Columns) {
        Html += "<td" + ClassAttr(CellClass) + ">" + CellText(Elem(c, r), c, r) + "</td>";
        // Progress counts only the selected cells against FReportCells, so it may never come near
        // 99 before the final 100.
        if (++Done % FReportStep == 0) {
          PercentDone(static_cast<int32_t>(std::min<int64_t>(Done * 100 / FReportCells, 99)));
        }
      }
      Html += "</tr>\n";
    }
    Html += "</table>\n</body>\n</html>\n";
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Returns false when memory runs out or the file cannot be written. 100 is reported only on
  // success.
  if (!WriteWholeFile(FName, Html)) {
    return false;
  }
  PercentDone(100);
  return true;
}

}  // namespace vexa
