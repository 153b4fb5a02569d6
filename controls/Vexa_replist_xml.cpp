// Report list data: XML files. One element per line; the readers find the
// replist element with the root search of the XML core, read its content
// aside and commit it in one step. Everything read is hostile: the sizes
// come before the cells and are checked against the input before anything
// is allocated, cells outside the sizes and unknown elements are skipped,
// malformed elements of the layout fail the read.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "controls/Vexa_replist.h"
#include "controls/internal/Vexa_replist_loaded.h"
#include "fundora/Vexa_storagelimit.h"
#include "fundora/Vexa_streams.h"
#include "fundora/Vexa_stringl.h"
#include "fundora/Vexa_xmlcore.h"
#include "platform/Vexa_exceptions.h"

namespace vexa {

namespace {

/// Element names in the order of TRLData::TRepListXmlTag; the last stands
/// for every other element.
const std::array<std::string, 10> kRLXmlTagNames{"numcols", "numrows", "colname", "checkedcolumn", "commonheader",
                                                 "columnformat", "cell", "comment", "/replist", "invalidtag"};
/// The root element for the root search.
const std::array<std::string, 2> kRLRootNames{"replist", "invalidtag"};
/// The word the header line carries beside the root name (the header-line
/// search of the XML core looks for it).
constexpr char kSignature[] = "corvel";

// Writes the report list as one-element-per-line XML and reads it back. WriteXmlLines produces
// every line through an Emit callback. The stream, open-file and whole-file writers share it and
// turn stream, I/O and memory errors into false. Each reader gives ReadXml a root search;
// ReadXmlContent fills a TLoaded inside the handler, and Commit runs only when the search reports
// success. CheckIfValidReplist only looks for the header line and leaves the stream where it found
// it.
std::string ColAttr(int32_t c) { return " col=\"" + std::to_string(c) + "\""; }

// Each element is indented two spaces and kept on one line.
std::string Element(const char* Name, const std::string& Attr, const std::string& Text) {
  return std::string("  <") + Name + Attr + ">" + Text + "</" + Name + ">";
}

}  // namespace

// ---------------------------------------------------------------- writing

void TRLData::WriteXmlLines(const std::function<void(const std::string&)>& Emit, bool CreateHeader,
                            const std::string& DataID) {
  PercentDone(0);
  if (CreateHeader) {
    Emit("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  }
  // The header line: root, id and signature on one line, as
  // CheckIfValidReplist looks for them.
  Emit("<replist id=\"" + xmlcore::EscapeXmlText(DataID) + "\" signature=\"" + kSignature + "\">");
  Emit(Element("numcols", "", std::to_string(FNrOfCols)));
  Emit(Element("numrows", "", std::to_string(FNrOfRows)));
  Emit(Element("commonheader", "", xmlcore::EscapeXmlText(FCommonHeader)));
  Emit(Element("comment", "", xmlcore::EscapeXmlText(FComment)));
  // Every column name is written, even the default ones.
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    Emit(Element("colname", ColAttr(c), xmlcore::EscapeXmlText(Header(c))));
  }
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    // Only non-empty formats and check modes other than cmNone are written. The reader gives
    // absent ones exactly these defaults: an empty format and cmNone.
    if (!ColumnFormat(c).empty()) {
      Emit(Element("columnformat", ColAttr(c), xmlcore::EscapeXmlText(ColumnFormat(c))));
    }
  }
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    if (ColumnCheckMode(c) != cmNone) {
      // The mode is written as its integer value, which the reader accepts from cmNone to cmRadio.
      Emit(Element("checkedcolumn", ColAttr(c), std::to_string(static_cast<int>(ColumnCheckMode(c)))));
    }
  }
  // Stored texts (marks included) of the non-empty cells, rows as shown.
  int64_t Done = 0;
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    const std::string RowAttr = "\" row=\"" + std::to_string(r) + "\"";
    // Column 0 is written too. Empty cells are left out and read back as empty.
    for (int32_t c = 0; c <= FNrOfCols; ++c) {
      if (const std::string& s = Stored(c, r); !s.empty()) {
        Emit("  <cell col=\"" + std::to_string(c) + RowAttr + ">" + xmlcore::EscapeXmlText(s) + "</cell>");
      }
      // Progress is reported every FReportStep cells against FReportCells and capped at 99 until
      // the end.
      if (++Done % FReportStep == 0) {
        PercentDone(static_cast<int32_t>(std::min<int64_t>(Done * 100 / FReportCells, 99)));
      }
    }
  }
  Emit("</replist>");
  PercentDone(100);
}

bool TRLData::WriteToXMLStream(TStream* OutStream, bool CreateHeader, const std::string& DataID) {
  // A null stream gives false without writing.
  if (OutStream == nullptr) {
    return false;
  }
  try {
    // Stream and memory errors become false. Other exceptions from the writer pass through.
    WriteXmlLines([&](const std::string& Line) { WriteLnStream(*OutStream, Line); }, CreateHeader, DataID);
    return true;
  } catch (const EStreamError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TRLData::WriteToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID) {
  // A file that is not open gives false without writing.
  if (!OutFile.IsOpen()) {
    return false;
  }
  try {
    WriteXmlLines([&](const std::string& Line) { OutFile.WriteLn(Line); }, CreateHeader, DataID);
    return true;
  } catch (const EInOutError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TRLData::SaveAsXMLFile(const std::string& FName, const std::string& DataID) {
  try {
    // The whole-file save always writes the XML declaration.
    WriteFileThroughTemporary(FName, [&](TStream& Out) {
      WriteXmlLines([&](const std::string& Line) { WriteLnStream(Out, Line); }, true, DataID);
    });
    return true;
  } catch (const EStreamError&) {
    return false;
  } catch (const EInOutError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// ---------------------------------------------------------------- reading

bool TRLData::ReadXmlContent(const std::string& Attr, const std::string& Content, replist_detail::TLoaded& L) {
  // -1 means the count has not been seen yet, which is how a second numcols or numrows is
  // detected.
  int32_t NC = -1, NR = -1;
  bool Sized = false;
  std::map<int32_t, std::string> Names, Formats;
  std::map<int32_t, TCheckMode> Modes;
  L.DataID = xmlcore::IdAttribute(Attr);
  // This common header stays when the content has no commonheader element.
  L.CommonHeader = "Vexa Report Listview";
  // The known names exclude the catch-all "invalidtag", so SkippableElement compares only against
  // real element names.
  const auto Known = std::span(kRLXmlTagNames).first(kRLXmlTagNames.size() - 1);
  int32_t Pos = 1;
  std::string TagAttr, Text;
  // Pos counts from 1, while the xmlcore scans take 0-based offsets.
  while (!xmlcore::NoFurtherElement(Content, static_cast<size_t>(Pos - 1))) {
    const int32_t Before = Pos;
    const auto Tag = static_cast<TRepListXmlTag>(ReadNextTagInString(Content, Pos, kRLXmlTagNames, TagAttr, Text));
    int32_t c = 0, r = 0, Value = 0;
    switch (Tag) {
      case xmlInvalid:
        if (!xmlcore::SkippableElement(Content, static_cast<size_t>(Before - 1), static_cast<size_t>(Pos - 1),
                                       Known)) {
          return false;
        }
        break;
      case xmlNumCols:
      case xmlNumRows: {
        int32_t& Size = Tag == xmlNumCols ? NC : NR;
        if (Size >= 0 || !xmlcore::ParseXmlInt(Text, Value) || Value < 0) {
          return false;  // given twice, or no count
        }
        Size = Value;
        if (NC >= 0 && NR >= 0) {
          // no more cells than the content has bytes (at least 2^20), within the storage
          const uint64_t Cells = (static_cast<uint64_t>(NC) + 1) * (static_cast<uint64_t>(std::max(NR, 1)) + 1);
          if (NC >= std::numeric_limits<int32_t>::max() - 1 || NR >= std::numeric_limits<int32_t>::max() - 1 ||
              Cells > std::max<uint64_t>(uint64_t{1} << 20, Content.size()) ||
              !StorageFits(Cells * sizeof(std::string))) {
            return false;
          }
          // The grid is at least 1 × 1 even when a count is 0.
          L.Cells = std::make_unique<TStringArray>(std::max(NC, 1), std::max(NR, 1));
          Sized = true;
        }
        break;
      }
      case xmlCommonHd: L.CommonHeader = xmlcore::UnescapeXmlText(Text); break;
      case xmlComment: L.Comment = xmlcore::UnescapeXmlText(Text); break;
      case xmlColName:
      case xmlColumnFormat:
        // Elements without a col attribute are ignored. A later element for the same column
        // replaces an earlier one.
        if (xmlcore::IntAttribute(TagAttr, "col", c)) {
          (Tag == xmlColName ? Names : Formats)[c] = xmlcore::UnescapeXmlText(Text);
        }
        break;
      case xmlCheckedColumn:
        // The value is checked before the col attribute, so a bad mode fails the read even without
        // a column.
        if (!xmlcore::ParseXmlInt(Text, Value) || Value < cmNone || Value > cmRadio) {
          return false;
        }
        if (xmlcore::IntAttribute(TagAttr, "col", c)) {
          Modes[c] = static_cast<TCheckMode>(Value);
        }
        break;
      case xmlCell:
        if (!Sized) {
          return false;  // the sizes come before the cells
        }
        // Column 0 is accepted. Cells outside the counts are dropped without failing.
        if (xmlcore::IntAttribute(TagAttr, "col", c) && xmlcore::IntAttribute(TagAttr, "row", r) && c >= 0 &&
            c <= NC && r >= 1 && r <= NR) {
          L.Cells->SetString(c, r, xmlcore::UnescapeXmlText(Text));
        }
        break;
      case xmlEndReplist: break;  // a stray end tag
    }
  }
  if (!Sized) {
    return false;
  }
  L.NrOfCols = NC;
  L.NrOfRows = NR;
  // Entries keyed outside 1..NC are never used.
  const auto n = static_cast<size_t>(std::max(NC, 1)) + 1;
  L.Names.assign(n, "");
  L.Formats.assign(n, "");
  L.Modes.assign(n, cmNone);
  for (int32_t k = 1; k <= NC; ++k) {
    const auto i = static_cast<size_t>(k);
    const auto Name = Names.find(k);
    L.Names[i] = Name == Names.end() ? "C-" + std::to_string(k) : CutToCapacity(Name->second, kNameStrCapacity);
    if (const auto Format = Formats.find(k); Format != Formats.end()) {
      L.Formats[i] = CutToCapacity(Format->second, kColFmtCapacity);
    }
    if (const auto Mode = Modes.find(k); Mode != Modes.end()) {
      L.Modes[i] = Mode->second;
    }
  }
  // A plain column keeps at most the visible capacity; a check column holds
  // the mark as well.
  for (int32_t k = 0; k <= NC; ++k) {
    // Check columns are left whole. Column 0 and plain columns are cut to kRLCellCapacity.
    if (k > 0 && L.Modes[static_cast<size_t>(k)] != cmNone) {
      continue;
    }
    for (int32_t Row = 1; Row <= NR; ++Row) {
      if (L.Cells->GetString(k, Row).size() > kRLCellCapacity) {
        L.Cells->SetString(k, Row, CutToCapacity(L.Cells->GetString(k, Row), kRLCellCapacity));
      }
    }
  }
  return true;
}

bool TRLData::ReadXml(const std::function<bool(const xmlcore::TRootHandler&)>& FindRoot) {
  // L lives outside the handler so that the filled result survives the search and can be
  // committed.
  replist_detail::TLoaded L;
  const xmlcore::TRootHandler Read = [&](const std::string& Attr, const std::string& Content) {
    // Only allocation failures inside the content read become false.
    try {
      return ReadXmlContent(Attr, Content, L);
    } catch (const EVexaDStructError&) {
      return false;  // the cells could not be allocated
    } catch (const std::bad_alloc&) {
      return false;
    }
  };
  PercentDone(0);
  // When the root is not found or the handler fails, nothing is committed.
  if (!FindRoot(Read)) {
    return false;
  }
  Commit(L);
  PercentDone(100);
  return true;
}

bool TRLData::ReadFromXMLString(const std::string& InString, const std::string& DataID) {
  return ReadXml([&](const xmlcore::TRootHandler& Read) {
    // The search starts at the beginning of the string.
    int32_t StartAt = 1;
    return xmlcore::FindRootInString(InString, StartAt, kRLRootNames, 0, DataID, Read, true);
  });
}

bool TRLData::ReadFromXMLStream(TStream* InStream, const std::string& DataID) {
  return ReadXml([&](const xmlcore::TRootHandler& Read) {
    return xmlcore::FindRootInStream(InStream, kRLRootNames, 0, DataID, Read, true);
  });
}

bool TRLData::ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID) {
  return ReadXml([&](const xmlcore::TRootHandler& Read) {
    return xmlcore::FindRootInTextFile(InFile, kRLRootNames, 0, DataID, Read, true);
  });
}

bool TRLData::LoadFromXMLFile(const std::string& FName, const std::string& DataID) {
  TTextReader InFile;
  // A file that cannot be opened gives false.
  if (!InFile.Open(FName)) {
    return false;
  }
  return ReadFromOpenXMLFile(InFile, DataID);
}

// ---------------------------------------------------------------- recognising

bool CheckIfValidReplist(TStream& InStream, const std::string& DataID) {
  // The position is restored whether the header line is found, missing or unreadable.
  const int64_t Start = InStream.Position();
  std::string Line;
  bool Found = false;
  try {
    Found = xmlcore::FindHeaderLineInStream(InStream, "replist", DataID, Line);
  } catch (const EStreamError&) {
    Found = false;
  }
  InStream.SetPosition(Start);
  return Found;
}

bool CheckIfValidReplist(const std::string& FName, const std::string& DataID) {
  try {
    // Open errors become false.
    TFileStream In(FName, fmOpenRead);
    return CheckIfValidReplist(In, DataID);
  } catch (const EStreamError&) {
    return false;  // missing or unreadable
  }
}

}  // namespace vexa
