// Data table: clipboard text. Text with an ASC header is read as ASC, any
// other text as tab-separated rows (what spreadsheets and the table editor
// copy).

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "datatable/internal/Vexa_datatable_asc.h"
#include "datatable/internal/Vexa_datatable_detail.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_filesys.h"
#include "platform/Vexa_numtext.h"
#include "platform/graphics/Vexa_clipbrd.h"

namespace vexa {

using datatable_detail::TrimBlanks;

namespace {

/// The lines of Text (LF, CRLF and CR end a line); a last line end starts
/// no further line.
std::vector<std::string_view> LinesOf(std::string_view Text) {
  std::vector<std::string_view> Lines;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Start;
    while (End < Text.size() && Text[End] != '\n' && Text[End] != '\r') {
      ++End;
    }
    Lines.push_back(Text.substr(Start, End - Start));
    if (End < Text.size() && Text[End] == '\r' && End + 1 < Text.size() && Text[End + 1] == '\n') {
      ++End;
    }
    Start = End + 1;
  }
  return Lines;
}

/// A number with '.' or ',' as decimal separator.
bool ParseTSVNumber(std::string_view Field, double& Value) {
  if (Field.empty() || Field.size() > 400) {
    return false;
  }
  const std::string Text(Field);
  return TryStrToFloat(Text, Value, '.') || TryStrToFloat(Text, Value, ',');
}

/// The text of the clipboard, or false when there is none.
bool ClipboardText(const TClipboard* ClipBd, std::string& Text) {
  if (ClipBd == nullptr || !ClipBd->HasFormat(CF_TEXT)) {
    return false;
  }
  Text = ClipBd->AsText();
  return !Text.empty();
}

}  // namespace

int32_t TDataTable::TASCAccess::ReadTSV(std::string_view Text, TDataTable& Out) {
  if (Text.substr(0, 3) == "\xEF\xBB\xBF") {
    Text.remove_prefix(3);
  }
  std::vector<std::string_view> Lines = LinesOf(Text);
  while (!Lines.empty() && TrimBlanks(Lines.back()).empty()) {
    Lines.pop_back();  // blank lines at the end are no rows
  }
  if (Lines.empty()) {
    return ascNoInput;
  }
  size_t Nc = 1;
  for (const std::string_view Line : Lines) {
    Nc = std::max(Nc, static_cast<size_t>(std::count(Line.begin(), Line.end(), '\t')) + 1);
  }
  const size_t Nr = Lines.size();
  // Padding short lines must not make the table larger than the text allows.
  const uint64_t Cells = static_cast<uint64_t>(Nc) * Nr;
  if (Nc > INT32_MAX || Nr > INT32_MAX || Cells > std::max<uint64_t>(kASCCellsAlwaysAccepted, Text.size()) ||
      !StorageFits(Cells * (sizeof(double) + 1))) {
    return ascBadRowCount;
  }
  try {
    Out.Resize(static_cast<int32_t>(Nc), static_cast<int32_t>(Nr));
  } catch (const EVexaError&) {
    return ascBadRowCount;
  }
  // Out is a table nobody watches: the one OnChange of its matrix reaches no handler.
  Out.FNumData->WriteCells([&](std::span<double> Values) {
    for (size_t r = 0; r < Nr; ++r) {
      const std::string_view Line = Lines[r];
      size_t Start = 0;
      for (size_t c = 0; c < Nc; ++c) {
        uint8_t State = csEmpty;  // also the padding of short lines
        if (Start <= Line.size()) {
          const size_t End = std::min(Line.find('\t', Start), Line.size());
          const std::string_view Field = TrimBlanks(Line.substr(Start, End - Start));
          Start = End + 1;
          double v = 0.0;
          if (Field.empty()) {
            State = csEmpty;
          } else if (ParseTSVNumber(Field, v)) {
            Values[c * Nr + r] = v;
            State = 0;
          } else {
            State = csNoNumber;  // text, or the editor's #### for a missing number
          }
        }
        Out.FCState[c][r] = State;
      }
    }
  });
  return 0;
}

int32_t TDataTable::ImportASC(TClipboard* ClipBd) {
  std::string Text;
  if (!ClipboardText(ClipBd, Text)) {
    return ascNoInput;
  }
  return TASCAccess::ReadText(*this, Text, true, false, 1, 1, true);
}

int32_t TDataTable::ReadFromASC(TClipboard* ClipBd, int32_t PosX, int32_t PosY, bool ReplaceIDs) {
  std::string Text;
  if (!ClipboardText(ClipBd, Text)) {
    return ascNoInput;
  }
  if (PosX < 1 || PosY < 1) {
    return ascBadPosition;
  }
  return TASCAccess::ReadText(*this, Text, true, true, PosX, PosY, ReplaceIDs);
}

}  // namespace vexa
