// The matrix XML of the matrix classes: tag handling, the reading loop with
// its checks and the writer, on the XML text core of the base package.
// Everything read is hostile: counts and indices are parsed with overflow
// checks, dimensions must come before the first cell, and allocation
// failures of the temporary give false.

#include "linalg/internal/Vexa_matxml.h"


#include "foundation/Vexa_errors.h"
#include "fundora/Vexa_streams.h"
#include "fundora/Vexa_stringl.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_numtext.h"

namespace vexa::matxml_detail {

namespace {

/// Cell attribute names of each rank.
const char* const* CellAttributes(int Rank) {
  static constexpr const char* Two[] = {"ix", "iy"};
  static constexpr const char* Three[] = {"ix", "iy", "iz"};
  static constexpr const char* Four[] = {"ix", "iy", "il", "it"};
  return Rank == 2 ? Two : (Rank == 3 ? Three : Four);
}

/// A dimension element's count: the integer, or 0 when it is unreadable or
/// not positive.
int32_t DimCount(const std::string& Content) {
  int32_t Value = 0;
  size_t End = 0;
  return xmlcore::ReadXmlInteger(Content, 0, Value, End) && Value > 0 ? Value : 0;
}

/// The cell at the first cell of a matrix (and at its end without cells):
/// resizes to the pending dimensions and zero-fills.
bool StartCells(TXmlPending& State, TXmlTarget& Target, int Rank) {
  TXmlIndex Dims{};
  if (!EffectiveDims(State.Dims, Rank, Dims)) {
    return false;
  }
  Target.ResizeZeroed(Dims);
  State.FirstCell = false;
  return true;
}

void ProcessCell(TXmlPending& State, TXmlTarget& Target, int Rank, const std::string& Attr,
                 const std::string& Content) {
  if (State.FirstCell && !StartCells(State, Target, Rank)) {
    return;  // no dimensions to place the cell in
  }
  TXmlIndex Dims{};
  EffectiveDims(State.Dims, Rank, Dims);
  TXmlIndex Ix{1, 1, 1, 1};
  const char* const* Names = CellAttributes(Rank);
  for (int Axis = 0; Axis < Rank; ++Axis) {
    const auto a = static_cast<size_t>(Axis);
    if (!xmlcore::IntAttribute(Attr, Names[Axis], Ix[a]) || Ix[a] < 1 || Ix[a] > Dims[a]) {
      return;  // missing, overflowing or outside: the cell is skipped
    }
  }
  Target.SetCell(Ix, Content);
}

bool IsDimTag(int32_t Tag) {
  return Tag == xmlMatNumCols || Tag == xmlMatNumRows || Tag == xmlMatNumLayers || Tag == xmlMatNumTimeSlots;
}

/// Feeds the content of one matrix element to Handler with the reader's
/// checks: dimensions before the first cell and valid for Rank, only known
/// elements inside.
bool ReadMatrixContent(const std::string& Attr, const std::string& Content, int Rank,
                       const TTagHandler& Handler) {
  Handler(xmlMatBegin, Attr, "");
  TXmlIndex Pending{kDimNotGiven, kDimNotGiven, kDimNotGiven, kDimNotGiven};
  TXmlIndex Dims{};
  bool CellsStarted = false;
  int32_t Pos = 1;
  std::string TagAttr, TagContent;
  while (!xmlcore::NoFurtherElement(Content, static_cast<size_t>(Pos - 1))) {
    const int32_t Tag = ReadNextTagInString(Content, Pos, kMatXmlTagNames, TagAttr, TagContent);
    if (IsDimTag(Tag)) {
      if (CellsStarted) {
        return false;  // a dimension after the cells would not describe them
      }
      Pending[static_cast<size_t>(Tag - xmlMatNumCols)] = DimCount(TagContent);
    } else if (Tag == xmlMatCell) {
      if (!CellsStarted && !EffectiveDims(Pending, Rank, Dims)) {
        return false;
      }
      CellsStarted = true;
    } else {
      return false;  // unknown, malformed, truncated or nested matrix
    }
    Handler(Tag, TagAttr, TagContent);
  }
  if (!CellsStarted && !EffectiveDims(Pending, Rank, Dims)) {
    return false;
  }
  return Handler(xmlMatEnd, "", "") == 1;
}

void WriteLines(const TXmlMatrixWriter::TEmitLine& Emit, bool CreateHeader, const std::string& ID, int Rank,
                const TXmlIndex& Dims, const TCellWriter& Cells) {
  TXmlMatrixWriter Writer(Emit, Rank);
  Writer.Begin(CreateHeader, ID, Dims);
  Cells(Writer);
  Writer.End();
}

}  // namespace

// ---------------------------------------------------------------- tag handling

bool EffectiveDims(const TXmlIndex& Pending, int Rank, TXmlIndex& Dims) {
  for (size_t Axis = 0; Axis < Pending.size(); ++Axis) {
    const int32_t Given = Pending[Axis];
    const bool Owned = static_cast<int>(Axis) < Rank;
    if (Axis < 2) {
      if (Given <= 0) {
        return false;  // columns and rows must be given
      }
    } else if (Given == 0 || (!Owned && Given > 1)) {
      return false;
    }
    Dims[Axis] = Given == kDimNotGiven ? 1 : Given;
  }
  return true;
}

int32_t ProcessTag(TXmlPending& State, TXmlTarget& Target, int Rank, int32_t Tag, const std::string& Attr,
                   const std::string& Content) {
  switch (Tag) {
    case xmlMatNumCols:
    case xmlMatNumRows:
    case xmlMatNumLayers:
    case xmlMatNumTimeSlots:
      State.Dims[static_cast<size_t>(Tag - xmlMatNumCols)] = DimCount(Content);
      return 0;
    case xmlMatCell:
      ProcessCell(State, Target, Rank, Attr, Content);
      return 0;
    case xmlMatBegin:
      State = TXmlPending{};
      return 0;
    case xmlMatEnd: {
      if (State.FirstCell) {
        StartCells(State, Target, Rank);  // a matrix without cells is all zeros
      }
      TXmlIndex Dims{};
      if (!State.FirstCell && EffectiveDims(State.Dims, Rank, Dims)) {
        Target.Finish(Dims);
      }
      State.FirstCell = true;
      return 1;
    }
    case xmlInvalid:
      return -1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- reading

bool ReadMatrix(TXmlElementSource& Source, const std::string& DataID, int Rank, const TTagHandler& Handler,
                std::string& FoundID) {
  try {
    return xmlcore::FindRoot(
        Source, xmlMatBegin, DataID,
        [&](const std::string& Attr, const std::string& Content) {
          return ReadMatrixContent(Attr, Content, Rank, Handler);
        },
        FoundID);
  } catch (const EVexaMatrixError&) {
    return false;  // the temporary could not take the dimensions
  }
}

bool ReadXmlFromStream(TStream* InStream, const TMatrixReader& ReadOne) {
  if (InStream == nullptr) {
    return false;
  }
  xmlcore::TXmlStreamSource Source(*InStream, kMatXmlTagNames);
  return ReadOne(Source);
}

bool ReadXmlFromTextFile(TTextReader& InFile, const TMatrixReader& ReadOne) {
  if (!InFile.IsOpen()) {
    return false;
  }
  xmlcore::TXmlTextFileSource Source(InFile, kMatXmlTagNames);
  return ReadOne(Source);
}

// ---------------------------------------------------------------- writing

void TXmlMatrixWriter::Begin(bool CreateHeader, const std::string& ID, const TXmlIndex& Dims) {
  if (CreateHeader) {
    FEmit("<?xml version=\"1.0\"?>");
  }
  FEmit("<matrix id=\"" + xmlcore::EscapeXml(ID) + "\">");
  static constexpr std::array<TMatXmlTag, 4> DimTags{xmlMatNumCols, xmlMatNumRows, xmlMatNumLayers,
                                                     xmlMatNumTimeSlots};
  for (int Axis = 0; Axis < FRank; ++Axis) {
    const std::string& Name = kMatXmlTagNames[DimTags[static_cast<size_t>(Axis)]];
    FEmit("  <" + Name + ">" + IntToStr(Dims[static_cast<size_t>(Axis)]) + "</" + Name + ">");
  }
}

void TXmlMatrixWriter::Cell(const TXmlIndex& Ix, const std::string& ValueText) {
  std::string Line = "  <cell";
  const char* const* Names = CellAttributes(FRank);
  for (int Axis = 0; Axis < FRank; ++Axis) {
    Line += std::string(" ") + Names[Axis] + "=\"" + IntToStr(Ix[static_cast<size_t>(Axis)]) + "\"";
  }
  FEmit(Line + ">" + ValueText + "</cell>");
}

void TXmlMatrixWriter::End() { FEmit("</matrix>"); }

bool WriteXmlToStream(TStream* OutStream, bool CreateHeader, const std::string& ID, int Rank,
                   const TXmlIndex& Dims, const TCellWriter& Cells) {
  if (OutStream == nullptr) {
    return false;
  }
  try {
    WriteLines([&](const std::string& Line) { WriteLnStream(*OutStream, Line); }, CreateHeader, ID, Rank, Dims,
               Cells);
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

bool WriteXmlToTextFile(TTextWriter& OutFile, bool CreateHeader, const std::string& ID, int Rank,
                     const TXmlIndex& Dims, const TCellWriter& Cells) {
  try {
    WriteLines([&](const std::string& Line) { OutFile.WriteLn(Line); }, CreateHeader, ID, Rank, Dims, Cells);
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}

bool SaveXmlFile(const std::string& FName, const std::string& ID, int Rank, const TXmlIndex& Dims,
                const TCellWriter& Cells) {
  TTextWriter OutFile;
  try {
    OutFile.Rewrite(FName);
    WriteLines([&](const std::string& Line) { OutFile.WriteLn(Line); }, true, ID, Rank, Dims, Cells);
    OutFile.Close();
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}

}  // namespace vexa::matxml_detail
