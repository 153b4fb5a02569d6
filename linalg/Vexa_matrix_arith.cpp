// TMatrix: element-wise arithmetic and the matrix and matrix-vector products.
//
// The products keep the library's summation order (each result cell is the
// plain sum over k = 1, 2, ... of its products, without compensation). Small
// products walk the column-major storage contiguously (result column, then k,
// then rows); larger ones go through the blocked kernel of the array
// routines, which keeps the same order per cell. A result container that is
// also an operand, or whose OnChange handler must see every cell, receives
// the result through a temporary; any other is resized first and the
// product is computed straight into its cells.

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "arrays/internal/Vexa_arraycore.h"
#include "arrays/internal/Vexa_kernels.h"
#include "linalg/internal/Vexa_matrix_access.h"
#include "linalg/internal/Vexa_matrix_detail.h"

namespace vexa {

namespace {

/// Σ a[i]·b[i] in index order.
double Dot(std::span<const double> a, std::span<const double> b) noexcept {
  double Sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    Sum += a[i] * b[i];
  }
  return Sum;
}

/// Acc[i] += a[i]·Factor, with the vectorised kernel of the array routines
/// (Acc is always a temporary, so the two never overlap).
void AddScaled(std::span<double> Acc, std::span<const double> a, double Factor) noexcept {
  arraycore_detail::AddScaled(Acc.data(), a.data(), Factor, Acc.size());
}

/// Writes Values to the elements 1.. of Vec, resized first (its own events),
/// through the element setter.
void StoreVector(TVector& Vec, std::span<const double> Values) {
  Vec.Resize(static_cast<int32_t>(Values.size()));
  for (size_t i = 0; i < Values.size(); ++i) {
    Vec.SetElem(static_cast<int32_t>(i + 1), Values[i]);
  }
}

/// The elements of Vec in a guarded buffer.
std::vector<double> VectorValues(const TMatrix& Owner, const TVector& Vec) {
  std::vector<double> Values = NewFlatStorage<EVexaMatrixError, double>(Owner, {Vec.NrOfElem()});
  for (int32_t i = 1; i <= Vec.NrOfElem(); ++i) {
    Values[static_cast<size_t>(i - 1)] = Vec.Elem(i);
  }
  return Values;
}

/// The product A·B (M × K times K × N) into the column-major buffer Out of
/// M·N cells: through the blocked kernel on Threads threads, or, when it is
/// small enough, by Direct(Out) on a zeroed Out (the direct loops, the same
/// sums).
class TMatrixProduct {
public:
  TMatrixProduct(const TMatrix& Owner, size_t M, size_t N, size_t K, const arraycore_detail::TMatView& A,
                 const arraycore_detail::TMatView& B, int32_t Threads = 1)
      : FM(M), FN(N), FK(K), FA(A), FB(B) {
    if (!arraycore_detail::UseDirectProduct(M, N, K)) {
      // Taken before any result is touched: a refused buffer changes nothing.
      const auto Words = static_cast<int64_t>(arraycore_detail::ProductWorkspace(M, N, K));
      FProducts.emplace(Threads, M, N, K, [&] { return NewFlatStorage<EVexaMatrixError, double>(Owner, {Words}); });
    }
  }

  template <class TDirect>
  void Compute(double* Out, TDirect&& Direct) {
    if (FProducts) {
      FProducts->Store(FM, FN, FK, FA, FB, arraycore_detail::OutView(Out, FM));
      return;
    }
    std::fill(Out, Out + FM * FN, 0.0);
    Direct(Out);
  }

  /// Computes the Nc × Nr product into MatRes: straight into its cells when
  /// DirectTarget allows, else through a buffer of Owner's and StoreResult.
  template <class TDirect>
  void Store(const TMatrix& Owner, TMatrix& MatRes, int32_t Nc, int32_t Nr, bool IsOperand, TDirect&& Direct);

private:
  size_t FM, FN, FK;
  arraycore_detail::TMatView FA, FB;
  std::optional<arraycore_detail::TProductTeam> FProducts;
};

/// The cells of MatRes to compute a product of Nc × Nr straight into, after
/// resizing it (its own events), when it is neither operand and has no
/// OnChange handler to see each cell; nullptr otherwise (the product then
/// goes through a temporary and StoreResult).
double* DirectTarget(TMatrix& MatRes, int32_t Nc, int32_t Nr, bool IsOperand) {
  if (IsOperand || MatRes.OnChange) {
    return nullptr;
  }
  MatRes.Resize(Nc, Nr);
  return matrix_detail::TMatrixStorageAccess::Cells(MatRes).data();
}

template <class TDirect>
void TMatrixProduct::Store(const TMatrix& Owner, TMatrix& MatRes, int32_t Nc, int32_t Nr, bool IsOperand,
                           TDirect&& Direct) {
  if (double* Out = DirectTarget(MatRes, Nc, Nr, IsOperand)) {
    Compute(Out, Direct);
    return;
  }
  std::vector<double> Result = matrix_detail::TMatrixStorageAccess::NewBuffer(Owner, Nc, Nr);
  Compute(Result.data(), Direct);
  matrix_detail::TMatrixStorageAccess::StoreResult(MatRes, Nc, Nr, Result);
}

}  // namespace

// ---------------------------------------------------------------- element-wise

bool TMatrix::Add(const TMatrix* MatB) {
  if (MatB == nullptr || MatB->FNCol != FNCol || MatB->FNRow != FNRow) {
    return false;
  }
  for (size_t i = 0; i < FData.size(); ++i) {
    FData[i] += MatB->FData[i];
  }
  Changed();
  return true;
}

bool TMatrix::Subtract(const TMatrix* MatB) {
  if (MatB == nullptr || MatB->FNCol != FNCol || MatB->FNRow != FNRow) {
    return false;
  }
  for (size_t i = 0; i < FData.size(); ++i) {
    FData[i] -= MatB->FData[i];
  }
  Changed();
  return true;
}

void TMatrix::SMult(double Scalar) {
  for (double& x : FData) {
    x *= Scalar;
  }
  Changed();
}

void TMatrix::SAdd(double Scalar) {
  for (double& x : FData) {
    x += Scalar;
  }
  Changed();
}

bool TMatrix::EMult(const TMatrix* MatB, TMatrix* MatRes) {
  if (MatB == nullptr || MatRes == nullptr || MatB->FNCol != FNCol || MatB->FNRow != FNRow) {
    return false;
  }
  std::vector<double> Result = NewBuffer(FNCol, FNRow);
  for (size_t i = 0; i < FData.size(); ++i) {
    Result[i] = FData[i] * MatB->FData[i];
  }
  MatRes->StoreResult(FNCol, FNRow, Result);
  Changed();
  return true;
}

// ---------------------------------------------------------------- products

bool TMatrix::Multiply(const TMatrix* MatB, TMatrix* MatRes) {
  return Multiply(MatB, MatRes, arraycore_detail::DefaultThreadCount());
}

bool TMatrix::Multiply(const TMatrix* MatB, TMatrix* MatRes, int32_t NThreads) {
  if (MatB == nullptr || MatRes == nullptr || FNCol != MatB->FNRow) {
    return false;
  }
  const int32_t ResCols = MatB->FNCol;
  const auto Rows = static_cast<size_t>(FNRow);
  TMatrixProduct Product(*this, Rows, static_cast<size_t>(ResCols), static_cast<size_t>(FNCol),
                         arraycore_detail::ColumnsView(FData.data(), Rows),
                         arraycore_detail::ColumnsView(MatB->FData.data(), static_cast<size_t>(MatB->FNRow)), NThreads);
  auto Direct = [&](double* Out) {
    for (int32_t j = 1; j <= ResCols; ++j) {
      const std::span<double> Acc(Out + static_cast<size_t>(j - 1) * Rows, Rows);
      const auto ColB = MatB->Column(j);
      for (int32_t k = 1; k <= FNCol; ++k) {
        AddScaled(Acc, Column(k), ColB[static_cast<size_t>(k - 1)]);
      }
    }
  };
  Product.Store(*this, *MatRes, ResCols, FNRow, MatRes == this || MatRes == MatB, Direct);
  Changed();
  return true;
}

bool TMatrix::MultiplyTransposed(const TMatrix* MatB, TMatrix* MatRes) {
  if (MatB == nullptr || MatRes == nullptr || FNCol != MatB->FNCol) {
    return false;
  }
  const int32_t ResCols = MatB->FNRow;
  const auto Rows = static_cast<size_t>(FNRow);
  // Cell (k, j) of MatBᵀ is row j of MatB's column k.
  TMatrixProduct Product(*this, Rows, static_cast<size_t>(ResCols), static_cast<size_t>(FNCol),
                         arraycore_detail::ColumnsView(FData.data(), Rows),
                         arraycore_detail::TransposedView(MatB->FData.data(), static_cast<size_t>(MatB->FNRow)));
  auto Direct = [&](double* Out) {
    for (int32_t j = 1; j <= ResCols; ++j) {
      const std::span<double> Acc(Out + static_cast<size_t>(j - 1) * Rows, Rows);
      for (int32_t k = 1; k <= FNCol; ++k) {
        AddScaled(Acc, Column(k), MatB->Cell(k, j));
      }
    }
  };
  Product.Store(*this, *MatRes, ResCols, FNRow, MatRes == this || MatRes == MatB, Direct);
  Changed();
  return true;
}

bool TMatrix::TransposeAndMultiply(const TMatrix* MatB, TMatrix* MatRes) const {
  if (MatB == nullptr || MatRes == nullptr || FNRow != MatB->FNRow) {
    return false;
  }
  const int32_t ResCols = MatB->FNCol;
  const auto Rows = static_cast<size_t>(FNRow);
  TMatrixProduct Product(*this, static_cast<size_t>(FNCol), static_cast<size_t>(ResCols), Rows,
                         arraycore_detail::TransposedView(FData.data(), Rows),
                         arraycore_detail::ColumnsView(MatB->FData.data(), Rows));
  auto Direct = [&](double* Out) {
    for (int32_t j = 1; j <= ResCols; ++j) {
      const auto ColB = MatB->Column(j);
      for (int32_t i = 1; i <= FNCol; ++i) {
        *Out++ = Dot(Column(i), ColB);
      }
    }
  };
  Product.Store(*this, *MatRes, ResCols, FNCol, MatRes == this || MatRes == MatB, Direct);
  return true;
}

bool TMatrix::Multiply(const TVector* VecB, TVector* VecRes) {
  if (VecB == nullptr || VecRes == nullptr || FNCol != VecB->NrOfElem()) {
    return false;
  }
  const std::vector<double> B = VectorValues(*this, *VecB);
  std::vector<double> Result = NewFlatStorage<EVexaMatrixError, double>(*this, {FNRow});
  for (int32_t k = 1; k <= FNCol; ++k) {
    AddScaled(Result, Column(k), B[static_cast<size_t>(k - 1)]);
  }
  StoreVector(*VecRes, Result);
  Changed();
  return true;
}

bool TMatrix::TransposeAndMultiply(const TVector* VecB, TVector* VecRes) const {
  if (VecB == nullptr || VecRes == nullptr || FNRow != VecB->NrOfElem()) {
    return false;
  }
  const std::vector<double> B = VectorValues(*this, *VecB);
  std::vector<double> Result = NewFlatStorage<EVexaMatrixError, double>(*this, {FNCol});
  for (int32_t i = 1; i <= FNCol; ++i) {
    Result[static_cast<size_t>(i - 1)] = Dot(Column(i), B);
  }
  StoreVector(*VecRes, Result);
  return true;
}

double TMatrix::Trace() const {
  if (FNCol != FNRow) {
    return 0.0;
  }
  double Sum = 0.0;
  for (int32_t i = 1; i <= FNCol; ++i) {
    Sum += Cell(i, i);
  }
  return Sum;
}

}  // namespace vexa
