// TMatrix: block files of doubles (linalg/internal/Vexa_matbinary_detail.h).

#include "linalg/Vexa_matrix.h"
#include "linalg/internal/Vexa_matbinary_detail.h"

namespace vexa {

namespace mb = matbinary_detail;

// Fills the dimensions, identifier and format from a block file's header in the double format,
// through the reference arguments.
bool TMatrix::ReadBinaryHeader(const std::string& FName, int32_t& NrColumns, int32_t& NrRows, std::string& DataID,
                               int32_t& Format) {
  return mb::ReadHeader2D(FName, blockfile_detail::kFormatDouble, NrColumns, NrRows, DataID, Format);
}

bool TMatrix::SaveBinary(const std::string& FName) const {
  return mb::Save2D(FName, FNCol, FNRow, FDataID, blockfile_detail::kFormatDouble,
                    [this](int32_t Col, int32_t Row) { return Cell(Col, Row); });
}

int32_t TMatrix::LoadBinary(const std::string& FName) {
  std::vector<double> Cells;
  blockfile_detail::TBlockHeader Header;
  // A nonzero code from Load2D is returned as it is, and the matrix stays untouched because
  // nothing is assigned before this check.
  if (const int32_t Code = mb::Load2D(FName, blockfile_detail::kFormatDouble, Cells, Header); Code != 0) {
    return Code;
  }
  FData.swap(Cells);
  FNCol = Header.NrColumns;
  FNRow = Header.NrRows;
  FDataID = Header.Identifier;
  // Both events fire only after data, dimensions and identifier are all set, so handlers see a
  // consistent matrix.
  Changed();
  Resized();
  return 0;
}

}  // namespace vexa
