// TMat4D: the XML tag handler, readers and writers over the shared XML core
// (linalg/internal/Vexa_matxml.h).

#include <utility>

#include "linalg/Vexa_mat4d.h"
#include "linalg/internal/Vexa_matxml.h"

namespace vexa {

using namespace matxml_detail;

namespace {

// Passed to every shared-core call below, and it matches the four indices that the target, DimsOf
// and the cell writer use, ordered column, row, layer, time slot.
constexpr int kRank = 4;

/// The tag handler's view of a TMat4D.
class TMat4DXmlTarget : public TXmlTarget {
public:
  explicit TMat4DXmlTarget(TMat4D& Matrix) : FMatrix(Matrix) {}
  // Fill runs after Resize so that every cell starts at 0, including any kept from before, and
  // cells the file omits read as 0.
  void ResizeZeroed(const TXmlIndex& Dims) override {
    FMatrix.Resize(Dims[0], Dims[1], Dims[2], Dims[3]);
    FMatrix.Fill(0.0);
  }
  // Text that ParseXmlReal rejects is skipped, so that cell keeps the 0 that ResizeZeroed gave it.
  void SetCell(const TXmlIndex& Ix, const std::string& Text) override {
    double Value = 0.0;
    if (xmlcore::ParseXmlReal(Text, Value)) {
      FMatrix.SetElem(Ix[0], Ix[1], Ix[2], Ix[3], Value);
    }
  }

private:
  TMat4D& FMatrix;
};

/// Reads one matrix element into a temporary; Commit takes it on success.
template <class TCommit>
TMatrixReader Mat4DReader(const std::string& DataID, TCommit Commit) {
  // The element is read into the fresh matrix Loaded, so a failed read leaves the target
  // untouched. Commit runs only after ReadMatrix succeeds, and it receives the id that ReadMatrix
  // found.
  return [DataID, Commit](TXmlElementSource& Source) {
    TMat4D Loaded(nullptr);
    std::string ID;
    // The core's int tag is cast back to TMatXmlTag and handled by Loaded's own ProcessXmlTag, so
    // the pending dimensions live in Loaded's FXmlPending and not in the target's.
    const TTagHandler Handler = [&Loaded](int32_t Tag, const std::string& Attr, const std::string& Content) {
      return Loaded.ProcessXmlTag(static_cast<TMatXmlTag>(Tag), Attr, Content);
    };
    if (!ReadMatrix(Source, DataID, kRank, Handler, ID)) {
      return false;
    }
    Commit(Loaded, ID);
    return true;
  };
}

/// The cells in storage order (column fastest, then row, layer, time slot).
TCellWriter Mat4DCells(const TMat4D& Matrix) {
  // The lambda captures Matrix by reference, so the writer must run while the matrix exists. For a
  // 2×1×1×1 matrix, it writes {1,1,1,1} and then {2,1,1,1}.
  return [&Matrix](TXmlMatrixWriter& Writer) {
    for (int32_t t = 1; t <= Matrix.NrOfTimeSlots(); ++t) {
      for (int32_t l = 1; l <= Matrix.NrOfLayers(); ++l) {
        for (int32_t r = 1; r <= Matrix.NrOfRows(); ++r) {
          for (int32_t c = 1; c <= Matrix.NrOfColumns(); ++c) {
            Writer.Cell({c, r, l, t}, xmlcore::XmlValueText(Matrix.Elem(c, r, l, t), -1));
          }
        }
      }
    }
  };
}

TXmlIndex DimsOf(const TMat4D& Matrix) {
  return {Matrix.NrOfColumns(), Matrix.NrOfRows(), Matrix.NrOfLayers(), Matrix.NrOfTimeSlots()};
}

}  // namespace

// Buffers and dimensions are swapped rather than copied, so Loaded ends up holding the old
// contents. Changed always fires; Resized fires only if a dimension differed, so loading 2×3×1×1
// into a 2×3×1×1 matrix fires Changed alone.
void TMat4D::TakeLoaded(TMat4D& Loaded, const std::string& ID) {
  const bool Resizing =
      Loaded.FNumX != FNumX || Loaded.FNumY != FNumY || Loaded.FNumZ != FNumZ || Loaded.FNumT != FNumT;
  FData.swap(Loaded.FData);
  std::swap(FNumX, Loaded.FNumX);
  std::swap(FNumY, Loaded.FNumY);
  std::swap(FNumZ, Loaded.FNumZ);
  std::swap(FNumT, Loaded.FNumT);
  FDataID = ID;
  Changed();
  if (Resizing) {
    Resized();
  }
}

// Each call builds a new target over this matrix. The state carried between tags lives only in
// FXmlPending, so the tags of one element must all reach the same matrix, in order.
int32_t TMat4D::ProcessXmlTag(TMatXmlTag xmlTag, const std::string& attr, const std::string& cellcontents) {
  TMat4DXmlTarget Target(*this);
  return ProcessTag(FXmlPending, Target, kRank, xmlTag, attr, cellcontents);
}

bool TMat4D::ReadFromXMLStream(TStream* InStream, const std::string& DataID) {
  return ReadXmlFromStream(
      InStream, Mat4DReader(DataID, [this](TMat4D& Loaded, const std::string& ID) { TakeLoaded(Loaded, ID); }));
}

bool TMat4D::ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID) {
  return ReadXmlFromTextFile(
      InFile, Mat4DReader(DataID, [this](TMat4D& Loaded, const std::string& ID) { TakeLoaded(Loaded, ID); }));
}

bool TMat4D::LoadFromXMLFile(const std::string& FName, const std::string& DataID) {
  TTextReader InFile;
  // If Open fails, the && short-circuits and false is returned without reading anything.
  return InFile.Open(FName) && ReadFromOpenXMLFile(InFile, DataID);
}

bool TMat4D::WriteToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID) const {
  return WriteXmlToTextFile(OutFile, CreateHeader, DataID, kRank, DimsOf(*this), Mat4DCells(*this));
}

bool TMat4D::WriteToXMLStream(TStream* OutStream, bool CreateHeader, const std::string& DataID) const {
  return WriteXmlToStream(OutStream, CreateHeader, DataID, kRank, DimsOf(*this), Mat4DCells(*this));
}

bool TMat4D::SaveAsXMLFile(const std::string& FName, const std::string& DataID) const {
  return SaveXmlFile(FName, DataID, kRank, DimsOf(*this), Mat4DCells(*this));
}

}  // namespace vexa
