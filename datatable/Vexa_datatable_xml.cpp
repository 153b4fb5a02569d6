// Data table: XML files. The writer puts one element per line; the readers
// find the datatable element with the shared root search of the XML core,
// parse its content into a temporary table and commit it with Clone.
// Everything read is hostile: the size comes first and is checked against
// the input before anything is allocated, indices outside the table are
// skipped, unreadable values and malformed elements of the layout fail.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "datatable/internal/Vexa_datatable_detail.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_streams.h"
#include "fundora/Vexa_stringl.h"
#include "fundora/Vexa_xmlcore.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

using datatable_detail::Ix;
using xmlcore::IsXmlSpace;

namespace {

/// Element names in the order of TDTxmlTags; the last stands for every
/// other element.
const std::array<std::string, 15> kDTXmlTagNames{"datatable", "/datatable", "comment",   "size",  "colnames",
                                                 "rownames",  "colattrib",  "rowattrib", "colid", "rowid",
                                                 "datacells", "cell",       "vartype",   "varid", "invalidtag"};

/// Attribute values per line of the colattrib and rowattrib lists.
constexpr int32_t kAttribsPerLine = 16;

/// Whitespace-separated int32 values of a list element: the k-th (0-based)
/// goes to Store(k). False for a word that is not an int32.
template <class TStore>
bool ParseIntList(std::string_view Text, TStore Store) {
  size_t Pos = 0;
  size_t k = 0;
  while (true) {
    while (Pos < Text.size() && IsXmlSpace(Text[Pos])) {
      ++Pos;
    }
    if (Pos >= Text.size()) {
      return true;
    }
    size_t End = Pos;
    while (End < Text.size() && !IsXmlSpace(Text[End])) {
      ++End;
    }
    int32_t Value = 0;
    const char* First = Text.data() + Pos;
    const char* Last = Text.data() + End;
    if (*First == '+' && End - Pos > 1 && First[1] != '-') {
      ++First;
    }
    const auto [Ptr, Ec] = std::from_chars(First, Last, Value);
    if (Ec != std::errc{} || Ptr != Last) {
      return false;
    }
    Store(k++, Value);
    Pos = End;
  }
}

std::string Attr(const char* Name, int32_t Value) {
  return std::string(" ") + Name + "=\"" + IntToStr(Value) + "\"";
}

}  // namespace

// ---------------------------------------------------------------- writing

void TDataTable::WriteXmlLines(const std::function<void(const std::string&)>& Emit, bool CreateHeader,
                               int32_t Precision, const std::string& DataID) {
  FollowMatrix();
  if (OnPercentDone) {
    OnPercentDone(this, 0);
  }
  if (CreateHeader) {
    Emit("<?xml version=\"1.0\"?>");
  }
  Emit("<datatable id=\"" + xmlcore::EscapeXmlText(DataID) + "\">");
  Emit("  <comment>" + xmlcore::EscapeXmlText(FComment) + "</comment>");
  Emit("  <size" + Attr("nc", FNrOfCols) + Attr("nr", FNrOfRows) + "/>");
  Emit("  <colnames>");
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    Emit("    <colid" + Attr("ix", c) + ">" + xmlcore::EscapeXmlText(FColName[Ix(c)]) + "</colid>");
  }
  Emit("  </colnames>");
  Emit("  <rownames>");
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    Emit("    <rowid" + Attr("ix", r) + ">" + xmlcore::EscapeXmlText(FRowName[Ix(r)]) + "</rowid>");
  }
  Emit("  </rownames>");
  const auto List = [&](const char* Name, const std::vector<int32_t>& Values) {
    std::string Line = std::string("  <") + Name + ">";
    for (size_t i = 0; i < Values.size(); ++i) {
      if (i > 0) {
        if (i % kAttribsPerLine == 0) {
          Emit(Line);
          Line = "   ";
        }
        Line += ' ';
      }
      Line += IntToStr(Values[i]);
    }
    Emit(Line + "</" + Name + ">");
  };
  List("colattrib", FColAtt);
  List("rowattrib", FRowAtt);
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    const TVTypeSpec& VType = FVType[Ix(c)];
    Emit("  <vartype" + Attr("ix", c) + ">" + MScaleTypeNames[VType.MScaleType] + "</vartype>");
    for (size_t o = 0; o < VType.IDs.size(); ++o) {
      if (!VType.IDs[o].empty()) {
        Emit("  <varid" + Attr("ix", c) + Attr("ord", static_cast<int32_t>(o)) + ">" +
             xmlcore::EscapeXmlText(VType.IDs[o]) + "</varid>");
      }
    }
  }
  Emit("  <datacells>");
  const std::span<const double> Values = FNumData->Cells();
  const auto nr = static_cast<size_t>(FNrOfRows);
  int32_t LastPercent = 0;
  std::string Line;
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    const std::string ColPart = "    <cell" + Attr("ix", c) + " iy=\"";
    for (int32_t r = 1; r <= FNrOfRows; ++r) {
      Line = ColPart;
      Line += IntToStr(r);
      Line += '"';
      if (const uint8_t St = State(c, r); St != 0) {
        Line += Attr("st", St);
      }
      Line += '>';
      Line += xmlcore::XmlValueText(Values[Ix(c) * nr + Ix(r)], Precision);
      Line += "</cell>";
      Emit(Line);
    }
    const auto Percent = static_cast<int32_t>(int64_t{c} * 99 / FNrOfCols);
    if (OnPercentDone && Percent != LastPercent) {
      OnPercentDone(this, Percent);
      LastPercent = Percent;
    }
  }
  Emit("  </datacells>");
  Emit("</datatable>");
  if (OnPercentDone) {
    OnPercentDone(this, 100);
  }
}

bool TDataTable::WriteToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, int32_t Precision,
                                    const std::string& DataID) {
  if (!OutFile.IsOpen()) {
    return false;
  }
  try {
    WriteXmlLines([&](const std::string& Line) { OutFile.WriteLn(Line); }, CreateHeader, Precision, DataID);
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}

bool TDataTable::WriteToXMLStream(TStream* OutStream, bool CreateHeader, int32_t Precision,
                                  const std::string& DataID) {
  if (OutStream == nullptr) {
    return false;
  }
  try {
    WriteXmlLines([&](const std::string& Line) { WriteLnStream(*OutStream, Line); }, CreateHeader, Precision,
                  DataID);
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

bool TDataTable::SaveAsXMLFile(const std::string& FName, int32_t Precision, const std::string& DataID) {
  TTextWriter OutFile;
  try {
    OutFile.Rewrite(FName);
    WriteXmlLines([&](const std::string& Line) { OutFile.WriteLn(Line); }, true, Precision, DataID);
    OutFile.Close();
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}

// ---------------------------------------------------------------- reading

int32_t TDataTable::ProcessXmlTag(TDTxmlTags Tag, const std::string& Attr, const std::string& Content) {
  int32_t c = 0, r = 0;
  switch (Tag) {
    case xmlDataTableEndId:
      return 1;
    case xmlComment:
      SetComment(xmlcore::UnescapeXmlText(Content));
      return 0;
    case xmlSize:
      if (!xmlcore::IntAttribute(Attr, "nc", c) || !xmlcore::IntAttribute(Attr, "nr", r) || c < 1 || r < 1) {
        return -1;
      }
      Resize(c, r);
      return 0;
    case xmlColId:
    case xmlRowId:
      if (xmlcore::IntAttribute(Attr, "ix", c)) {
        if (Tag == xmlColId ? ValidCol(c) : ValidRow(c)) {
          (Tag == xmlColId ? FColName : FRowName)[Ix(c)] = CutDTText(xmlcore::UnescapeXmlText(Content), kDTNameCapacity);
        }
      }
      return 0;
    case xmlColAttrib:
    case xmlRowAttrib: {
      std::vector<int32_t>& Att = Tag == xmlColAttrib ? FColAtt : FRowAtt;
      return ParseIntList(Content,
                          [&Att](size_t k, int32_t Value) {
                            if (k < Att.size()) {
                              Att[k] = Value;
                            }
                          })
                 ? 0
                 : -1;
    }
    case xmlVarType: {
      const std::string Name = Trim(Content);
      const auto Found = std::find_if(MScaleTypeNames.begin(), MScaleTypeNames.end(),
                                      [&Name](const char* Known) { return SameText(Name, Known); });
      if (Found == MScaleTypeNames.end()) {
        return -1;
      }
      if (xmlcore::IntAttribute(Attr, "ix", c) && ValidCol(c)) {
        FVType[Ix(c)].MScaleType = static_cast<TMScaleType>(Found - MScaleTypeNames.begin());
      }
      return 0;
    }
    case xmlVarIdentifier: {
      int32_t Ord = 0;
      if (xmlcore::IntAttribute(Attr, "ix", c) && xmlcore::IntAttribute(Attr, "ord", Ord) && ValidCol(c) && Ord >= 0 &&
          Ord < kNrOfNominalIDs) {
        TVTypeSpec& VType = FVType[Ix(c)];
        std::string ID = CutDTText(xmlcore::UnescapeXmlText(Content), kNominalIDCapacity);
        if (VType.IDs.empty() && !ID.empty()) {
          VType.IDs.assign(static_cast<size_t>(kNrOfNominalIDs), TNominalIDStr{});
        }
        if (!VType.IDs.empty()) {
          VType.IDs[static_cast<size_t>(Ord)] = std::move(ID);
        }
      }
      return 0;
    }
    case xmlCellID: {
      int32_t St = 0;
      double Value = 0.0;
      if (!xmlcore::IntAttribute(Attr, "ix", c) || !xmlcore::IntAttribute(Attr, "iy", r) || !ValidCol(c) || !ValidRow(r)) {
        return 0;  // outside the table: skipped
      }
      std::string StateText;
      if (xmlcore::AttributeText(Attr, "st", StateText) && (!xmlcore::ParseXmlInt(StateText, St) || St < 0 || St > 255)) {
        return -1;  // a state, when given, is a byte
      }
      if (!xmlcore::ParseXmlReal(Content, Value)) {
        return -1;
      }
      FollowMatrix();
      {
        TEventGuard Guard(*this, egMatChange);  // a cell read from a file fires nothing
        FNumData->WriteCells([&](std::span<double> Cells) {
          Cells[Ix(c) * static_cast<size_t>(FNrOfRows) + Ix(r)] = Value;
        });
      }
      State(c, r) = static_cast<uint8_t>(St);
      return 0;
    }
    case xmlDataTableId:
    case xmlColNames:
    case xmlRowNames:
    case xmlDataCells:
    case xmlInvalid:
      return 0;  // the readers hand over the elements inside the sections
  }
  return 0;
}

bool TDataTable::ReadXmlContent(const std::string& Content) {
  try {
    TDataTable Tmp(nullptr);
    bool Sized = false;
    int32_t LastPercent = 0;
    const auto Progress = [&](int32_t Pos) {
      const auto Percent =
          static_cast<int32_t>(static_cast<int64_t>(Pos) * 90 / static_cast<int64_t>(Content.size() + 1));
      if (OnPercentDone && Percent > LastPercent) {
        OnPercentDone(this, Percent);
        LastPercent = Percent;
      }
    };
    // The elements of S (the datatable's content or a section's); Item is
    // the element a section holds (xmlInvalid at the top level).
    std::function<bool(const std::string&, int32_t, int32_t)> ReadElements;
    ReadElements = [&](const std::string& S, int32_t Item, int32_t Base) -> bool {
      int32_t Pos = 1;
      std::string TagAttr, Text;
      while (!xmlcore::NoFurtherElement(S, static_cast<size_t>(Pos - 1))) {
        const int32_t Before = Pos;
        const auto Tag = static_cast<TDTxmlTags>(ReadNextTagInString(S, Pos, kDTXmlTagNames, TagAttr, Text));
        if (Tag == xmlInvalid) {
          if (!xmlcore::SkippableElement(S, static_cast<size_t>(Before - 1), static_cast<size_t>(Pos - 1),
                                         std::span(kDTXmlTagNames).first(kDTXmlTagNames.size() - 1))) {
            return false;
          }
          continue;
        }
        if (Item != xmlInvalid) {
          // inside a section only its items count; other elements are skipped
          if (Tag == Item && Tmp.ProcessXmlTag(Tag, TagAttr, Text) < 0) {
            return false;
          }
          if (Item == xmlCellID) {
            Progress(Base + Pos);
          }
          continue;
        }
        if (Tag == xmlSize) {
          int32_t Nc = 0, Nr = 0;
          if (Sized || !xmlcore::IntAttribute(TagAttr, "nc", Nc) || !xmlcore::IntAttribute(TagAttr, "nr", Nr) || Nc < 1 ||
              Nr < 1) {
            return false;
          }
          // no more cells than the input has bytes (at least 2^20), within the storage
          const uint64_t Cells = static_cast<uint64_t>(Nc) * static_cast<uint64_t>(Nr);
          if (Cells > std::max<uint64_t>(uint64_t{1} << 20, Content.size()) ||
              !StorageFits(Cells * (sizeof(double) + 1))) {
            return false;
          }
          Sized = true;
        } else if (Tag == xmlDataTableId || Tag == xmlDataTableEndId) {
          continue;  // a table inside the table is not part of it
        } else if (Tag != xmlComment && !Sized) {
          return false;  // the size comes before the contents
        }
        const TDTxmlTags Section = Tag == xmlColNames    ? xmlColId
                                   : Tag == xmlRowNames  ? xmlRowId
                                   : Tag == xmlDataCells ? xmlCellID
                                                         : xmlInvalid;
        if (Section != xmlInvalid) {
          if (!ReadElements(Text, Section, Base + Before)) {
            return false;
          }
        } else if (Tmp.ProcessXmlTag(Tag, TagAttr, Text) < 0) {
          return false;
        }
      }
      return true;
    };
    if (!ReadElements(Content, xmlInvalid, 0) || !Sized || Tmp.ProcessXmlTag(xmlDataTableEndId, "", "") != 1) {
      return false;
    }
    Clone(&Tmp);
  } catch (const EVexaError&) {
    return false;  // the temporary or the commit could not be allocated
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (OnPercentDone) {
    OnPercentDone(this, 100);
  }
  return true;
}

bool TDataTable::ReadFromXMLString(const std::string& InString, int32_t& StartAt, const std::string& DataID) {
  if (OnPercentDone) {
    OnPercentDone(this, 0);
  }
  const xmlcore::TRootHandler Read = [this](const std::string&, const std::string& Content) {
    return ReadXmlContent(Content);
  };
  return xmlcore::FindRootInString(InString, StartAt, kDTXmlTagNames, xmlDataTableId, DataID, Read);
}

bool TDataTable::ReadFromXMLStream(TStream* InStream, const std::string& DataID) {
  if (OnPercentDone) {
    OnPercentDone(this, 0);
  }
  const xmlcore::TRootHandler Read = [this](const std::string&, const std::string& Content) {
    return ReadXmlContent(Content);
  };
  return xmlcore::FindRootInStream(InStream, kDTXmlTagNames, xmlDataTableId, DataID, Read);
}

bool TDataTable::ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID) {
  if (OnPercentDone) {
    OnPercentDone(this, 0);
  }
  const xmlcore::TRootHandler Read = [this](const std::string&, const std::string& Content) {
    return ReadXmlContent(Content);
  };
  return xmlcore::FindRootInTextFile(InFile, kDTXmlTagNames, xmlDataTableId, DataID, Read);
}

bool TDataTable::LoadFromXMLFile(const std::string& FName, const std::string& DataID) {
  TTextReader InFile;
  if (!InFile.Open(FName)) {
    return false;
  }
  return ReadFromOpenXMLFile(InFile, DataID);
}

}  // namespace vexa
