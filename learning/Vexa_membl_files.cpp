// The learner's model files: the binary file over TMixedFStream and the XML
// file around the data table's XML. Both loaders read into a temporary
// table and settings (TMBLModel) and commit only a completely read model.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <utility>

#include "fundora/Vexa_streams.h"
#include "fundora/Vexa_stringl.h"
#include "fundora/Vexa_xmlcore.h"
#include "learning/Vexa_membl.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_textfile.h"

namespace vexa {

namespace {

const std::string kSignature = "TMemBasedLearner/Mirovane";
// Exactly this version line selects the current layout of the nominal IDs in LoadBin, and so does
// any other line except kOldVersionLine. The old layout stores each ID one ordinal higher.
const std::string kVersionLine = "vers=1.001";
const std::string kOldVersionLine = "vers=1.000";

/// Bytes per cell in the binary file: a double and a state byte.
constexpr int64_t kBytesPerCell = 9;

/// Raised inside the binary reader for a file that cannot be a model file.
class EBadModelFile : public std::exception {
public:
  const char* what() const noexcept override { return "bad model file"; }
};

/// The length, the bytes and a line feed. The count keeps texts with line
/// breaks whole.
void WriteCountedLine(TMixedFStream& S, const std::string& Text) {
  // The count is written as an int32, so a longer text cannot be counted. The exception is raised
  // before any byte of this line is written.
  if (Text.size() > static_cast<size_t>(INT32_MAX)) {
    throw EWriteError("Stream write error");
  }
  S.WriteInteger(static_cast<int32_t>(Text.size()));
  S.WriteLn(Text);
}

/// Exactly the counted bytes (the count checked against the file first),
/// then one line end (LF, CRLF or CR).
std::string ReadCountedLine(TMixedFStream& S) {
  const int32_t Len = S.ReadInteger();
  // The count is checked against the bytes still in the file before the buffer is allocated, so a
  // corrupt count cannot ask for more memory than the file holds.
  if (Len < 0 || Len > S.Remaining()) {
    throw EBadModelFile();
  }
  std::string Text(static_cast<size_t>(Len), '\0');
  S.ReadBuffer(Text.data(), Len);
  const uint8_t End = S.ReadByte();
  // After a CR, the next byte is consumed only if it is an LF. Any other byte is put back by
  // seeking one byte back, so the next read starts at it. A CR at the very end of the file reads
  // nothing more.
  if (End == '\r') {
    if (S.Remaining() > 0 && S.ReadByte() != '\n') {
      S.Seek(-1, soCurrent);
    }
  } else if (End != '\n') {
    throw EBadModelFile();
  }
  return Text;
}

/// Text without its first occurrence of "dataid=" (any case).
std::string WithoutDataIdKey(const std::string& S) {
  static const std::string Key = "dataid=";
  // Only the character taken from S is folded to lower case and then compared with the lower-case
  // key. For example, "DataID=abc" becomes "abc". The key is removed wherever it first occurs, not
  // only at the start.
  const auto It = std::search(S.begin(), S.end(), Key.begin(), Key.end(),
                              [](char a, char b) { return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b; });
  if (It == S.end()) {
    return S;
  }
  std::string R = S;
  R.erase(static_cast<size_t>(It - S.begin()), Key.size());
  return R;
}

// Only nominal and ordinal columns carry a list of nominal IDs in the binary file.
bool IsCategorial(TMScaleType St) { return St == stNominal || St == stOrdinal; }


std::string LowerAscii(std::string S) {
  for (char& c : S) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return S;
}

// Value goes between the tags unchanged, so callers escape it first where needed.
std::string Element(TMBLxmlTags Tag, const std::string& Value) {
  const std::string& Name = kMBLxmlTagNames[Tag];
  return "<" + Name + ">" + Value + "</" + Name + ">";
}

/// 1-based index of a mode name (any case, blanks around it ignored); 0 when unknown.
template <size_t N>
int32_t ModeIndex(const std::string& Value, const std::array<std::string, N>& Names) {
  // The value is unescaped before the surrounding blanks are stripped.
  return StringIx(StripLTBlanks(xmlcore::UnescapeXmlText(Value)), std::span<const std::string>(Names));
}

}  // namespace

// ---------------------------------------------------------------- loaded models

TMemBasedLearner::TMBLModel TMemBasedLearner::NewModel() const {
  // The model starts from the learner's current settings, so an XML file that lacks a setting
  // element keeps the current value. The table starts empty and has no owner.
  TMBLModel M;
  M.Comment = FComment;
  M.ModelName = FModelName;
  M.NumNearestNb = FNumNearestNb;
  M.DistMode = FDistMode;
  M.ScalingMode = FScalingMode;
  M.LocModel = FLocModel;
  M.Data = std::make_unique<TDataTable>(nullptr);
  return M;
}

void TMemBasedLearner::Commit(TMBLModel& Model) {
  // The handlers are copied onto the loaded table first because Assign copies the source's event
  // slots. This way T keeps its own handlers after Assign. The steps after Assign only move or
  // copy settings, so a failure in Assign leaves the learner unchanged.
  TDataTable& T = *FModelData;
  TDataTable& L = *Model.Data;
  // Assign copies the source's event slots: the loaded table gets ours.
  L.OnChange = T.OnChange;
  L.OnChangeSetup = T.OnChangeSetup;
  L.OnChangeNames = T.OnChangeNames;
  L.OnChangeCellState = T.OnChangeCellState;
  L.OnChangeAttrib = T.OnChangeAttrib;
  L.OnPercentDone = T.OnPercentDone;
  L.OnResize = T.OnResize;
  L.OnSortExchange = T.OnSortExchange;
  L.OnExportText = T.OnExportText;
  T.Assign(L);  // the last step that can fail
  FComment = std::move(Model.Comment);
  FModelName = std::move(Model.ModelName);
  FDistMode = Model.DistMode;
  FScalingMode = Model.ScalingMode;
  FLocModel = Model.LocModel;
  SetNumNearestNb(Model.NumNearestNb);
  FMeanVarStale = true;
}

// ---------------------------------------------------------------- binary file

void TMemBasedLearner::StoreModelBin(const std::string& FName, const std::string& DataID) const {
  // The write order here must match the read order in LoadBin field by field. Any change to one
  // needs the same change to the other.
  const TDataTable& T = *FModelData;
  const TMatrix& Data = *T.NumericData();
  TMixedFStream S(FName, fmCreate);
  WriteCountedLine(S, kSignature);
  WriteCountedLine(S, kVersionLine);
  WriteCountedLine(S, "DataID=" + DataID);
  WriteCountedLine(S, FComment);
  WriteCountedLine(S, FModelName);
  // The enum values are written as int32. LoadBin checks them against their ranges before it casts
  // them back.
  S.WriteInteger(FNumNearestNb);
  S.WriteInteger(FDistMode);
  S.WriteInteger(FScalingMode);
  S.WriteInteger(FLocModel);
  WriteCountedLine(S, T.Comment());
  const int32_t Nc = T.NrOfColumns();
  const int32_t Nr = T.NrOfRows();
  S.WriteInteger(Nc);
  S.WriteInteger(Nr);
  // The number of ID lines written per categorial column. LoadBin reads that many lines whatever
  // its own constant is.
  S.WriteInteger(kNrOfNominalIDs);
  for (int32_t c = 1; c <= Nc; ++c) {
    const TMScaleType St = T.MScaleType(c);
    S.WriteInteger(St);
    if (IsCategorial(St)) {
      for (int32_t j = 0; j < kNrOfNominalIDs; ++j) {
        // The IDs are written without a count, so control characters are removed to keep each ID
        // on a single line.
        S.WriteLn(RemoveControlChars(T.NominalID(c, j)));
      }
    }
  }
  for (int32_t c = 1; c <= Nc; ++c) {
    WriteCountedLine(S, StripLTBlanks(T.ColName(c)));
  }
  for (int32_t r = 1; r <= Nr; ++r) {
    WriteCountedLine(S, StripLTBlanks(T.RowName(r)));
  }
  for (int32_t c = 1; c <= Nc; ++c) {
    S.WriteInteger(T.ColAttrib(c));
  }
  for (int32_t r = 1; r <= Nr; ++r) {
    S.WriteInteger(T.RowAttrib(r));
  }
  // The cells are written row by row with the column varying fastest, as doubles. The state bytes
  // follow in the same order, which gives kBytesPerCell bytes per cell.
  for (int32_t r = 1; r <= Nr; ++r) {
    for (int32_t c = 1; c <= Nc; ++c) {
      S.WriteDouble(Data.Elem(c, r));
    }
  }
  for (int32_t r = 1; r <= Nr; ++r) {
    for (int32_t c = 1; c <= Nc; ++c) {
      S.WriteByte(T.CellState(c, r));
    }
  }
}

// Fills only Model, and DataId as soon as its line is read. The result is −1 for a wrong
// signature, −2 for out-of-range settings, sizes or scale types, and 0 on success. Stream and
// EBadModelFile exceptions pass on to the caller.
int32_t TMemBasedLearner::LoadBin(const std::string& FName, std::string& DataId, TMBLModel& Model) const {
  TMixedFStream S(FName, fmOpenRead);
  if (ReadCountedLine(S) != kSignature) {
    return -1;
  }
  const bool OldVersion = ReadCountedLine(S) == kOldVersionLine;
  DataId = WithoutDataIdKey(ReadCountedLine(S));
  Model.Comment = ReadCountedLine(S);
  Model.ModelName = ReadCountedLine(S);
  Model.NumNearestNb = S.ReadInteger();
  const int32_t Dist = S.ReadInteger();
  const int32_t Scaling = S.ReadInteger();
  const int32_t Local = S.ReadInteger();
  if (Dist < mblDistEuclid || Dist > mblDistMahalanobis || Scaling < mblUnscaled || Scaling > mblStandardized ||
      Local < mblLMAverage || Local > mblLMRegress) {
    return -2;
  }
  Model.DistMode = static_cast<TMBLDistMode>(Dist);
  Model.ScalingMode = static_cast<TMBLScalingMode>(Scaling);
  Model.LocModel = static_cast<TMBLLocalModel>(Local);
  const std::string TableComment = ReadCountedLine(S);
  const int32_t Nc = S.ReadInteger();
  const int32_t Nr = S.ReadInteger();
  const int32_t NumIDs = S.ReadInteger();
  // The product is formed in 64 bits so that large counts cannot overflow. For example, Nc = Nr =
  // 1000 needs at least 9,000,000 bytes left in the file. This check only bounds the size; the
  // names and attributes are not counted in it.
  if (Nc < 1 || Nr < 1 || NumIDs < 0 || int64_t{Nc} * int64_t{Nr} > S.Remaining() / kBytesPerCell) {
    return -2;
  }
  TDataTable& T = *Model.Data;
  T.Resize(Nc, Nr);
  T.SetComment(TableComment);
  for (int32_t c = 1; c <= Nc; ++c) {
    const int32_t St = S.ReadInteger();
    if (St < stUnknown || St > stRatio) {
      return -2;
    }
    T.SetMScaleType(c, static_cast<TMScaleType>(St));
    if (!IsCategorial(static_cast<TMScaleType>(St))) {
      continue;
    }
    // All NumIDs lines are consumed to stay in step with the file. IDs whose ordinal reaches
    // kNrOfNominalIDs, and empty IDs, are dropped. For example, with NumIDs = 3 a current file
    // fills ordinals 0, 1 and 2, while an old file fills 1, 2 and 3.
    for (int32_t j = 1; j <= NumIDs; ++j) {
      const std::string ID = RemoveControlChars(S.ReadLn());
      const int32_t Ordinal = OldVersion ? j : j - 1;
      if (Ordinal < kNrOfNominalIDs && !ID.empty()) {
        T.SetNominalID(c, Ordinal, ID);
      }
    }
  }
  for (int32_t c = 1; c <= Nc; ++c) {
    T.SetColName(c, ReadCountedLine(S));
  }
  for (int32_t r = 1; r <= Nr; ++r) {
    T.SetRowName(r, ReadCountedLine(S));
  }
  for (int32_t c = 1; c <= Nc; ++c) {
    T.SetColAttrib(c, S.ReadInteger());
  }
  for (int32_t r = 1; r <= Nr; ++r) {
    T.SetRowAttrib(r, S.ReadInteger());
  }
  // T is a table nobody watches: the one OnChange of its matrix reaches no handler.
  TMatrix& Data = *T.NumericData();
  const auto Rows = static_cast<size_t>(Data.NrOfRows());
  Data.WriteCells([&](std::span<double> Cells) {
    for (int32_t r = 1; r <= Nr; ++r) {
      for (int32_t c = 1; c <= Nc; ++c) {
        // The matrix storage is column by column, while the file is row by row, so each cell goes
        // to index (c−1)·Rows + (r−1). With Rows = 3, cell (2, 1) lands at index 3.
        Cells[static_cast<size_t>(c - 1) * Rows + static_cast<size_t>(r - 1)] = S.ReadDouble();
      }
    }
  });
  for (int32_t r = 1; r <= Nr; ++r) {
    for (int32_t c = 1; c <= Nc; ++c) {
      T.SetCellState(c, r, S.ReadByte());
    }
  }
  return 0;
}

int32_t TMemBasedLearner::LoadModelBin(const std::string& FName, std::string& DataId) {
  try {
    TMBLModel Model = NewModel();
    // Commit runs only after LoadBin has read everything, so the learner stays unchanged on any
    // failure. DataId, however, may already hold the value from the file.
    const int32_t Result = LoadBin(FName, DataId, Model);
    if (Result != 0) {
      return Result;
    }
    Commit(Model);
    return 0;
  } catch (const std::exception&) {
    // Every exception, such as a short file, a bad line end or an allocation failure, is reported
    // as −2.
    return -2;
  }
}

// ---------------------------------------------------------------- XML file

void TMemBasedLearner::StoreModelXML(const std::string& FName, const std::string& DataID) const {
  TTextWriter F;
  F.Rewrite(FName);
  F.WriteLn("<?xml version=\"1.0\"?>");
  // The DataID is escaped because it becomes an attribute value.
  F.WriteLn("<" + kMBLxmlTagNames[xmlMBLId] + " sig=\"Corvel\" vers=\"1.001\" id=\"" + xmlcore::EscapeXmlText(DataID) +
            "\">");
  F.WriteLn("<!-- TMemBasedLearner / Mirovane -->");
  F.WriteLn(Element(xmlMBLComment, xmlcore::EscapeXmlText(FComment)));
  F.WriteLn(Element(xmlModelName, xmlcore::EscapeXmlText(FModelName)));
  F.WriteLn(Element(xmlNumNNb, std::to_string(FNumNearestNb)));
  // The mode names are written in lower case. ModeIndex accepts them in any case when reading.
  F.WriteLn(Element(xmlDistMode, xmlcore::EscapeXmlText(LowerAscii(MBLDistModeID[FDistMode]))));
  F.WriteLn(Element(xmlSclMode, xmlcore::EscapeXmlText(LowerAscii(MBLScalingModeID[FScalingMode]))));
  F.WriteLn(Element(xmlLocalModel, xmlcore::EscapeXmlText(LowerAscii(MBLLocalModelID[FLocModel]))));
  F.WriteLn("<" + kMBLxmlTagNames[xmlModelData] + ">");
  // The table's own XML is nested inside the model-data element. A failed write raises
  // EInOutError.
  if (!FModelData->WriteToOpenXMLFile(F, false, 10, "MBLModel")) {
    throw EInOutError("Cannot write file \"" + FName + "\"");
  }
  F.WriteLn("</" + kMBLxmlTagNames[xmlModelData] + ">");
  F.WriteLn("</" + kMBLxmlTagNames[xmlMBLId] + ">");
  F.Close();
}

// Returns 0 to go on reading and −1 to stop. A mode name that does not match any entry leaves the
// earlier value (from NewModel) in place. Tags that are not handled here are ignored.
int32_t TMemBasedLearner::ProcessXmlTag(TMBLxmlTags Tag, const std::string& Value, TMBLModel& Model) {
  switch (Tag) {
    case xmlMBLComment:
      Model.Comment = xmlcore::UnescapeXmlText(Value);
      return 0;
    case xmlModelName:
      Model.ModelName = xmlcore::UnescapeXmlText(Value);
      return 0;
    case xmlModelData: {
      int32_t StartAt = 1;
      // StartAt is the 1-based position in Value where the table's XML starts.
      return Model.Data->ReadFromXMLString(Value, StartAt, "") ? 0 : -1;
    }
    case xmlDistMode:
      if (const int32_t Ix = ModeIndex(Value, MBLDistModeID); Ix > 0) {
        Model.DistMode = static_cast<TMBLDistMode>(Ix - 1);
      }
      return 0;
    case xmlSclMode:
      if (const int32_t Ix = ModeIndex(Value, MBLScalingModeID); Ix > 0) {
        Model.ScalingMode = static_cast<TMBLScalingMode>(Ix - 1);
      }
      return 0;
    case xmlLocalModel:
      if (const int32_t Ix = ModeIndex(Value, MBLLocalModelID); Ix > 0) {
        Model.LocModel = static_cast<TMBLLocalModel>(Ix - 1);
      }
      return 0;
    case xmlNumNNb: {
      int32_t k = 0;
      if (!xmlcore::ParseXmlInt(Value, k)) {
        return -1;
      }
      Model.NumNearestNb = k;
      return 0;
    }
    case xmlMBLInvalid:
      return -1;
    default:
      return 0;
  }
}

int32_t TMemBasedLearner::LoadModelXML(const std::string& FName, std::string& DataId) {
  // Unlike LoadModelBin, a file that cannot be opened raises EInOutError instead of returning a
  // code. The first line, the XML declaration, is skipped.
  DataId.clear();
  TTextReader F;
  if (!F.Open(FName)) {
    throw EInOutError("Cannot open file \"" + FName + "\"");
  }
  F.SkipLine();
  TMBLModel Model = NewModel();
  const bool Read = xmlcore::FindRootInTextFile(
      F, kMBLxmlTagNames, xmlMBLId, "", [&](const std::string& Attr, const std::string& Content) {
        std::string IdText;
        // A missing id attribute gives an empty DataId.
        DataId = xmlcore::AttributeText(Attr, "id", IdText) ? xmlcore::UnescapeXmlText(IdText) : std::string();
        int32_t Pos = 1;
        while (true) {
          std::string ElemAttr, Value;
          const int32_t Tag = ReadNextTagInString(Content, Pos, kMBLxmlTagNames, ElemAttr, Value);
          // The end of the content reads as an invalid element: stop there
          // whatever a handler makes of it.
          if (Tag < 0 || ProcessXmlTag(static_cast<TMBLxmlTags>(Tag), Value, Model) != 0 || Tag == xmlMBLInvalid) {
            return false;
          }
          // The model-data element ends the read successfully. Elements after it are never
          // processed, so the settings must come before it, as StoreModelXML writes them.
          if (Tag == xmlModelData) {
            return true;
          }
        }
      });
  F.Close();
  // −1 covers a missing root element, a failed element and content without a model-data element.
  // In all these cases the learner is unchanged.
  if (!Read) {
    return -1;
  }
  Commit(Model);
  return 0;
}

}  // namespace vexa
