// TMatrix: the XML tag handler, readers and writers over the shared XML core
// (linalg/internal/Vexa_matxml.h).

#include "linalg/Vexa_matrix.h"
#include "linalg/internal/Vexa_matxml.h"

namespace vexa {

using namespace matxml_detail;

namespace {

// Columns and rows only; the dimensions for layers and time slots are written as 1.
constexpr int kRank = 2;

/// The tag handler's view of a TMatrix.
class TMatrixXmlTarget : public TXmlTarget {
public:
  explicit TMatrixXmlTarget(TMatrix& Matrix) : FMatrix(Matrix) {}
  void ResizeZeroed(const TXmlIndex& Dims) override {
    // The first dimension is the columns and the second the rows. Every cell starts at 0, so cells
    // missing from the file read as zero.
    FMatrix.Resize(Dims[0], Dims[1]);
    FMatrix.Fill(0.0);
  }
  void SetCell(const TXmlIndex& Ix, const std::string& Text) override {
    double Value = 0.0;
    // Text that does not parse as a real leaves the cell at its zero fill.
    if (xmlcore::ParseXmlReal(Text, Value)) {
      FMatrix.SetElem(Ix[0], Ix[1], Value);
    }
  }

private:
  TMatrix& FMatrix;
};

}  // namespace

int32_t TMatrix::ProcessXmlTag(TMatXmlTag xmlTag, const std::string& attr, const std::string& cellcontents) {
  // The target is rebuilt on each call. What must persist between tags, such as the dimensions and
  // whether the first cell is still pending, lives in FXmlPending.
  TMatrixXmlTarget Target(*this);
  return ProcessTag(FXmlPending, Target, kRank, xmlTag, attr, cellcontents);
}

namespace {

/// Reads one matrix element into a temporary; Commit takes it on success.
template <class TCommit>
TMatrixReader MatrixReader(const std::string& DataID, TCommit Commit) {
  return [DataID, Commit](TXmlElementSource& Source) {
    // Reading goes into this temporary so that a failing read leaves the destination matrix and
    // its ID unchanged.
    TMatrix Loaded(nullptr);
    std::string ID;
    const TTagHandler Handler = [&Loaded](int32_t Tag, const std::string& Attr, const std::string& Content) {
      return Loaded.ProcessXmlTag(static_cast<TMatXmlTag>(Tag), Attr, Content);
    };
    if (!ReadMatrix(Source, DataID, kRank, Handler, ID)) {
      return false;
    }
    // Commit runs only after ReadMatrix has succeeded.
    Commit(Loaded, ID);
    return true;
  };
}

}  // namespace

bool TMatrix::ReadFromXMLStream(TStream* InStream, const std::string& DataID) {
  return ReadXmlFromStream(InStream, MatrixReader(DataID, [this](TMatrix& Loaded, const std::string& ID) {
                             // The loaded dimensions and cells replace the matrix's own before the
                             // ID found in the file is stored.
                             CommitLoaded(Loaded.FNCol, Loaded.FNRow, Loaded.FData);
                             FDataID = ID;
                           }));
}

bool TMatrix::ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID) {
  return ReadXmlFromTextFile(InFile, MatrixReader(DataID, [this](TMatrix& Loaded, const std::string& ID) {
                               CommitLoaded(Loaded.FNCol, Loaded.FNRow, Loaded.FData);
                               FDataID = ID;
                             }));
}

bool TMatrix::LoadFromXMLFile(const std::string& FName, const std::string& DataID) {
  TTextReader InFile;
  // A file that cannot be opened gives false without any reading.
  return InFile.Open(FName) && ReadFromOpenXMLFile(InFile, DataID);
}

namespace {

TCellWriter MatrixCells(const TMatrix& Matrix) {
  return [&Matrix](TXmlMatrixWriter& Writer) {
    // Every cell is written with the same number of decimals.
    const int32_t Decimals = Matrix.Precision(2);
    for (int32_t c = 1; c <= Matrix.NrOfColumns(); ++c) {
      for (int32_t r = 1; r <= Matrix.NrOfRows(); ++r) {
        // Cells are written column by column, top to bottom. Every cell is written, including
        // zeros, and the indices for layer and time slot are fixed at 1.
        Writer.Cell({c, r, 1, 1}, xmlcore::XmlValueText(Matrix.Elem(c, r), Decimals));
      }
    }
  };
}

}  // namespace

bool TMatrix::WriteToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID) const {
  // The stream writer and the file writers below share these dimensions and the same cell writer.
  return WriteXmlToTextFile(OutFile, CreateHeader, DataID, kRank, {FNCol, FNRow, 1, 1}, MatrixCells(*this));
}

bool TMatrix::WriteToXMLStream(TStream* OutStream, bool CreateHeader, const std::string& DataID) const {
  return WriteXmlToStream(OutStream, CreateHeader, DataID, kRank, {FNCol, FNRow, 1, 1}, MatrixCells(*this));
}

bool TMatrix::SaveAsXMLFile(const std::string& FName, const std::string& DataID) const {
  return SaveXmlFile(FName, DataID, kRank, {FNCol, FNRow, 1, 1}, MatrixCells(*this));
}

}  // namespace vexa
