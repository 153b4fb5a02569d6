// Data table: construction, the matrix hooks, element and header accessors,
// nominal identifiers and ranges. Cell states, attributes and fingerprints
// are in Vexa_datatable_states.cpp, structural operations in
// Vexa_datatable_structure.cpp.

#include "datatable/Vexa_datatable.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "datatable/internal/Vexa_datatable_detail.h"
#include "foundation/Vexa_ranges.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_stringl.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

using datatable_detail::Ix;

namespace {

constexpr char sFailedToInit[] = "\": failed to initialize (out of memory)";
constexpr char sNominalExceeded[] = "\": number of available nominal values exceeded";

bool IsCategorial(TMScaleType t) { return t == stNominal || t == stOrdinal; }

const TNominalIDStr kNoID;

/// Gives a column its identifier slots on its first identifier (guarded).
void EnsureIDSlots(const TComponent& Owner, TVTypeSpec& VType) {
  // Identifier slots are created only once per column, all kNrOfNominalIDs of them together. Later
  // calls find IDs non-empty and do nothing, so identifiers already there are kept. The resize
  // runs inside GuardedAllocation with EVexaDataTableError as its error type.
  if (VType.IDs.empty()) {
    GuardedAllocation<EVexaDataTableError>(Owner, true, kNrOfNominalIDs * sizeof(TNominalIDStr),
                                           [&] { VType.IDs.resize(kNrOfNominalIDs); });
  }
}

}  // namespace

// ---------------------------------------------------------------- helpers

std::string CutDTText(const std::string& S, size_t Capacity) { return CutToCapacity(S, Capacity); }

// An ordinal outside 0 ... kNrOfNominalIDs - 1, or a column that never got slots, gives the shared
// empty kNoID. Callers receive a reference, so kNoID must live outside every call.
const TNominalIDStr& TVTypeSpec::ID(int32_t OrdVal) const {
  if (OrdVal < 0 || OrdVal >= kNrOfNominalIDs || IDs.empty()) {
    return kNoID;
  }
  return IDs[static_cast<size_t>(OrdVal)];
}

namespace datatable_detail {

// Builds a default header name from the prefix, a hyphen and the index: DefaultName('C', 3) gives
// "C-3".
std::string DefaultName(char Prefix, int64_t Index) {
  std::string Name(1, Prefix);
  Name += '-';
  Name += IntToStr(Index);
  return Name;
}

}  // namespace datatable_detail

// ---------------------------------------------------------------- construction

TDataTable::TDataTable(TComponent* AOwner) : TComponent(AOwner) {
  // The table starts on a matrix it owns, and FNumData points into FOwnedMat. FExtMatAssigned
  // stays false, so the destructor leaves this matrix to the unique_ptr.
  FOwnedMat = std::make_unique<TMatrix>(nullptr);
  FNumData = FOwnedMat.get();
  // A failure to build the 1 × 1 arrays is rethrown with a message naming this component.
  try {
    TArrays A = ResizedArrays(1, 1);
    CommitArrays(A, 1, 1);
  } catch (const EVexaDataTableError&) {
    throw EVexaDataTableError(ComponentMessage(*this, sFailedToInit));
  }
  // The matrix is hooked only after the arrays exist, so its events always reach a table whose
  // arrays are built.
  HookMatrix(*FNumData);
}

TDataTable::~TDataTable() {
  // Only an adopted matrix outlives the table, so only it needs its handlers cleared and its free
  // notification removed. The owned matrix dies together with FOwnedMat.
  if (FExtMatAssigned && FNumData != nullptr) {
    UnhookMatrix(*FNumData);
    RemoveFreeNotification(FNumData);
  }
}

void TDataTable::Fire(const TNotifyEvent& Event) {
  // An unassigned handler is skipped, so every Fire call is harmless without a listener.
  if (Event) {
    Event(this);
  }
}

void TDataTable::FireResize(int32_t OldCols, int32_t OldRows, int32_t NewCols, int32_t NewRows) {
  if (OnResize) {
    OnResize(this, OldCols, OldRows, NewCols, NewRows);
  }
}

void TDataTable::HookMatrix(TMatrix& M) {
  // The lambdas capture this. A matrix that outlives the table must therefore be unhooked first,
  // as the destructor does for an adopted one.
  M.OnChange = [this](TObject*) { Fire(OnChange); };
  M.OnSortExchange = [this](TObject*, uint8_t Kind, int32_t Index1, int32_t Index2, int32_t First,
                            int32_t Last) { SortExchangeHandler(Kind, Index1, Index2, First, Last); };
  M.OnResize = [this](TObject*) { MatrixResized(); };
}

void TDataTable::UnhookMatrix(TMatrix& M) {
  M.OnChange = nullptr;
  M.OnSortExchange = nullptr;
  M.OnResize = nullptr;
}

void TDataTable::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Only the removal of the adopted matrix is handled. Every other notification, and any removal
  // while the table uses its own matrix, passes through untouched.
  if (Operation != opRemove || AComponent == nullptr || AComponent != FNumData || !FExtMatAssigned) {
    return;
  }
  // The application freed the adopted matrix: continue with an own one of the
  // same size (values 0). This runs inside the matrix's destructor, so
  // nothing may escape from here.
  FNumData = nullptr;
  // The adopted state is dropped before anything else, so the code below never touches the matrix
  // being destroyed.
  FExtMatAssigned = false;
  const int32_t OldC = FNrOfCols;
  const int32_t OldR = FNrOfRows;
  bool Shrunk = false;
  try {
    auto Own = std::make_unique<TMatrix>(nullptr);
    // The new matrix takes the old column and row counts, so every per-cell and header array still
    // matches it and nothing needs rebuilding.
    Own->Resize(FNrOfCols, FNrOfRows);
    FOwnedMat = std::move(Own);
  } catch (const std::exception&) {
    // No room for a matrix of this size: the table becomes 1 × 1 (shrinking
    // the arrays allocates nothing).
    FOwnedMat = std::make_unique<TMatrix>(nullptr);
    // Every array is cut to one entry, the inner state vector of the remaining column included.
    // This keeps them consistent with the new 1 × 1 size.
    FRowAtt.resize(1);
    FColAtt.resize(1);
    FVType.resize(1);
    FCState.resize(1);
    FCState[0].resize(1);
    FColName.resize(1);
    FRowName.resize(1);
    FNrOfCols = 1;
    FNrOfRows = 1;
    Shrunk = true;
  }
  // Both branches end with FOwnedMat set, so FNumData is never left null after this point.
  FNumData = FOwnedMat.get();
  HookMatrix(*FNumData);
  try {
    // A resize is reported only when the table shrank. Otherwise the counts are unchanged and only
    // OnChange fires, because the values are now 0.
    if (Shrunk) {
      FireResize(OldC, OldR, 1, 1);
    }
    Fire(OnChange);
  } catch (...) {
    // A handler's exception cannot leave the matrix's destructor.
  }
}

// ---------------------------------------------------------------- arrays and the matrix

TDataTable::TArrays TDataTable::ResizedArrays(int32_t Nc, int32_t Nr) const {
  using EE = EVexaDataTableError;
  // New arrays for Nc × Nr are built beside the current ones, with CState indexed [column][row]. A
  // failed allocation therefore leaves the table untouched. Where the old arrays overlap, entries
  // are copied. New headers get default names: growing from 2 to 4 columns names columns 3 and 4
  // "C-3" and "C-4".
  TArrays A;
  A.CState = NewStorage<EE, std::vector<std::vector<uint8_t>>>(*this, {Nc, Nr});
  A.RowAtt = NewStorage<EE, std::vector<int32_t>>(*this, {Nr});
  A.ColAtt = NewStorage<EE, std::vector<int32_t>>(*this, {Nc});
  A.VType = NewStorage<EE, std::vector<TVTypeSpec>>(*this, {Nc});
  A.ColName = NewStorage<EE, std::vector<TDTNameStr>>(*this, {Nc});
  A.RowName = NewStorage<EE, std::vector<TDTNameStr>>(*this, {Nr});
  // Copies of strings and identifier lists allocate too.
  GuardedAllocation<EE>(*this, true, 0, [&] {
    storage_detail::CopyOverlap(FCState, A.CState);
    storage_detail::CopyOverlap(FRowAtt, A.RowAtt);
    storage_detail::CopyOverlap(FColAtt, A.ColAtt);
    storage_detail::CopyOverlap(FVType, A.VType);
    storage_detail::CopyOverlap(FColName, A.ColName);
    storage_detail::CopyOverlap(FRowName, A.RowName);
    for (size_t c = FColName.size(); c < A.ColName.size(); ++c) {
      A.ColName[c] = datatable_detail::DefaultName('C', static_cast<int64_t>(c) + 1);
    }
    for (size_t r = FRowName.size(); r < A.RowName.size(); ++r) {
      A.RowName[r] = datatable_detail::DefaultName('R', static_cast<int64_t>(r) + 1);
    }
  });
  return A;
}

void TDataTable::CommitArrays(TArrays& A, int32_t Nc, int32_t Nr) noexcept {
  // Only swaps happen here, so the commit cannot fail halfway. The old arrays end up in A and are
  // freed when the caller's A goes out of scope.
  FRowAtt.swap(A.RowAtt);
  FColAtt.swap(A.ColAtt);
  FVType.swap(A.VType);
  FCState.swap(A.CState);
  FColName.swap(A.ColName);
  FRowName.swap(A.RowName);
  FNrOfCols = Nc;
  FNrOfRows = Nr;
}

void TDataTable::ResizeTable(int32_t Nc, int32_t Nr, bool Rehook) {
  // The table first catches up with any size change the matrix made on its own. Then non-positive
  // sizes and the current size are ignored.
  FollowMatrix();
  if (Nc <= 0 || Nr <= 0 || (Nc == FNrOfCols && Nr == FNrOfRows)) {
    return;
  }
  const int32_t OldC = FNrOfCols;
  const int32_t OldR = FNrOfRows;
  {
    TEventGuard Guard(*this, egMatChange | egMatResize);
    // The arrays are built before the matrix is resized. An allocation failure therefore throws
    // while the matrix still has its old size. The guard covers the matrix's change and resize
    // events during the step.
    TArrays A = ResizedArrays(Nc, Nr);
    // False for its current size: nothing to do for the matrix then.
    FNumData->Resize(Nc, Nr);
    CommitArrays(A, Nc, Nr);
  }
  // Re-installing the handlers is left to the caller's choice.
  if (Rehook) {
    HookMatrix(*FNumData);
  }
  FireResize(OldC, OldR, Nc, Nr);
}

void TDataTable::MatrixResized() { FollowMatrix(); }

void TDataTable::FollowMatrix() {
  // The matrix's counts are taken as the new size.
  const int32_t Nc = FNumData->NrOfColumns();
  const int32_t Nr = FNumData->NrOfRows();
  if (Nc == FNrOfCols && Nr == FNrOfRows) {
    return;
  }
  const int32_t OldC = FNrOfCols;
  const int32_t OldR = FNrOfRows;
  try {
    TArrays A = ResizedArrays(Nc, Nr);
    CommitArrays(A, Nc, Nr);
  } catch (const EVexaDataTableError&) {
    // The arrays cannot follow: the matrix goes back to the table's size.
    TEventGuard Guard(*this, egMatChange | egMatResize);
    // The arrays were not committed, so FNrOfCols and FNrOfRows still hold the old size. The
    // matrix is put back to it, and the error then propagates to the caller.
    FNumData->Resize(FNrOfCols, FNrOfRows);
    throw;
  }
  FireResize(OldC, OldR, Nc, Nr);
}

double TDataTable::Stored(int32_t c, int32_t r) const {
  const TMatrix& M = *FNumData;
  // The bounds come from the matrix itself, not from FNrOfCols and FNrOfRows. A position outside
  // them reads as 0.
  if (c < 1 || r < 1 || c > M.NrOfColumns() || r > M.NrOfRows()) {
    return 0;
  }
  // Cells are stored column by column: each column's block of NrOfRows values, then the row's
  // offset within it.
  return M.Cells()[Ix(c) * static_cast<size_t>(M.NrOfRows()) + Ix(r)];
}

// ---------------------------------------------------------------- properties

void TDataTable::SetComment(const std::string& Value) {
  // Control characters are stripped before the comment is kept.
  FComment = RemoveControlChars(Value);
  Fire(OnChangeSetup);
}

// ---------------------------------------------------------------- element accessors

double TDataTable::Elem(int32_t ACol, int32_t ARow) const {
  if (!ValidCol(ACol) || !ValidRow(ARow)) {
    return 0;
  }
  const double v = Stored(ACol, ARow);
  // Values of nominal and ordinal columns read back rounded half to even (2.5 gives 2, 3.5 gives
  // 4). Other scales return the stored double unchanged.
  return IsCategorial(FVType[Ix(ACol)].MScaleType) ? RoundHalfEven(v) : v;
}

void TDataTable::SetElem(int32_t ACol, int32_t ARow, double Value) {
  if (!ValidCol(ACol) || !ValidRow(ARow)) {
    return;
  }
  // The value is stored unrounded, even in a categorial column. Rounding happens only when it is
  // read.
  FNumData->SetElem(ACol, ARow, Value);
  Fire(OnChange);
}

TNominalIDStr TDataTable::ElemNominal(int32_t ACol, int32_t ARow) const {
  if (!ValidCol(ACol) || !ValidRow(ARow) || !IsCategorial(FVType[Ix(ACol)].MScaleType)) {
    return {};
  }
  // A rounded value inside the identifier range returns its slot, which may be empty. Other values
  // give their decimal text, cut to the identifier capacity.
  const double d = RoundHalfEven(Stored(ACol, ARow));
  if (d >= 0 && d <= kNrOfNominalIDs - 1) {
    return FVType[Ix(ACol)].ID(static_cast<int32_t>(d));
  }
  if (std::isnan(d)) {
    return "NAN";
  }
  if (std::isinf(d)) {
    return d > 0 ? "INF" : "-INF";
  }
  return FormatReal(d, 0, 0).substr(0, kNominalIDCapacity);
}

void TDataTable::SetElemNominal(int32_t ACol, int32_t ARow, const TNominalIDStr& Value) {
  if (!ValidCol(ACol) || !ValidRow(ARow)) {
    return;
  }
  // The identifier is cut to capacity before the lookup, so it compares equal to the stored, cut
  // form.
  const TNominalIDStr ID = CutDTText(Value, kNominalIDCapacity);
  if (ID.empty()) {
    return;
  }
  // An existing identifier is matched regardless of case. Otherwise the first empty slot takes it,
  // and a column with every slot taken throws.
  int32_t Ord = OrdinalOfNominalID(ACol, ID, true);
  if (Ord < 0) {
    TVTypeSpec& VType = FVType[Ix(ACol)];
    EnsureIDSlots(*this, VType);
    const auto Free = std::find_if(VType.IDs.begin(), VType.IDs.end(), [](const auto& s) { return s.empty(); });
    if (Free == VType.IDs.end()) {
      throw EVexaDataTableError(ComponentMessage(*this, sNominalExceeded));
    }
    *Free = ID;
    Ord = static_cast<int32_t>(Free - VType.IDs.begin());
  }
  {
    // The matrix write happens under the guard. The table then fires a single OnChange of its own.
    TEventGuard Guard(*this, egMatChange);
    FNumData->SetElem(ACol, ARow, Ord);
  }
  Fire(OnChange);
}

uint8_t TDataTable::CellState(int32_t ACol, int32_t ARow) const {
  return ValidCol(ACol) && ValidRow(ARow) ? State(ACol, ARow) : 0;
}

void TDataTable::SetCellState(int32_t ACol, int32_t ARow, uint8_t Value) {
  // Writing an unchanged state fires nothing.
  if (!ValidCol(ACol) || !ValidRow(ARow) || State(ACol, ARow) == Value) {
    return;
  }
  State(ACol, ARow) = Value;
  Fire(OnChangeCellState);
}

bool TDataTable::IsEmpty(int32_t ACol, int32_t ARow) const { return (CellState(ACol, ARow) & csEmpty) != 0; }

void TDataTable::SetIsEmpty(int32_t ACol, int32_t ARow, bool Value) {
  if (!ValidCol(ACol) || !ValidRow(ARow)) {
    return;
  }
  const uint8_t s = State(ACol, ARow);
  // The flag is changed through SetCellState, which fires OnChangeCellState only on a real change.
  // OnChange below fires in either case.
  SetCellState(ACol, ARow, Value ? static_cast<uint8_t>(s | csEmpty) : static_cast<uint8_t>(s & ~csEmpty));
  Fire(OnChange);
}

bool TDataTable::IsImputed(int32_t ACol, int32_t ARow) const { return (CellState(ACol, ARow) & csImputed) != 0; }

void TDataTable::SetIsImputed(int32_t ACol, int32_t ARow, bool Value) {
  if (!ValidCol(ACol) || !ValidRow(ARow)) {
    return;
  }
  const uint8_t s = State(ACol, ARow);
  SetCellState(ACol, ARow, Value ? static_cast<uint8_t>(s | csImputed) : static_cast<uint8_t>(s & ~csImputed));
  Fire(OnChange);
}

bool TDataTable::IsNumber(int32_t ACol, int32_t ARow) const {
  // A cell counts as a number only when neither its no-number bit nor its empty bit is set.
  // Invalid positions are never numbers.
  return ValidCol(ACol) && ValidRow(ARow) && (State(ACol, ARow) & (csNoNumber | csEmpty)) == 0;
}

// ---------------------------------------------------------------- header accessors

TDTNameStr TDataTable::ColName(int32_t ColNr) const { return ValidCol(ColNr) ? FColName[Ix(ColNr)] : TDTNameStr(); }

void TDataTable::SetColName(int32_t ColNr, const TDTNameStr& HLine) {
  if (!ValidCol(ColNr)) {
    return;
  }
  // Names are cut to kDTNameCapacity. An invalid column is ignored without error.
  FColName[Ix(ColNr)] = CutDTText(HLine, kDTNameCapacity);
  Fire(OnChangeNames);
}

TDTNameStr TDataTable::RowName(int32_t RowNr) const { return ValidRow(RowNr) ? FRowName[Ix(RowNr)] : TDTNameStr(); }

void TDataTable::SetRowName(int32_t RowNr, const TDTNameStr& HLine) {
  if (!ValidRow(RowNr)) {
    return;
  }
  FRowName[Ix(RowNr)] = CutDTText(HLine, kDTNameCapacity);
  Fire(OnChangeNames);
}

int32_t TDataTable::ColAttrib(int32_t ColNr) const { return ValidCol(ColNr) ? FColAtt[Ix(ColNr)] : 0; }

void TDataTable::SetColAttrib(int32_t ColNr, int32_t Attrib) {
  if (!ValidCol(ColNr)) {
    return;
  }
  FColAtt[Ix(ColNr)] = Attrib;
  Fire(OnChangeAttrib);
}

int32_t TDataTable::RowAttrib(int32_t RowNr) const { return ValidRow(RowNr) ? FRowAtt[Ix(RowNr)] : 0; }

void TDataTable::SetRowAttrib(int32_t RowNr, int32_t Attrib) {
  if (!ValidRow(RowNr)) {
    return;
  }
  FRowAtt[Ix(RowNr)] = Attrib;
  Fire(OnChangeAttrib);
}

TMScaleType TDataTable::MScaleType(int32_t ColNr) const {
  return ValidCol(ColNr) ? FVType[Ix(ColNr)].MScaleType : stUnknown;
}

void TDataTable::SetMScaleType(int32_t ColNr, TMScaleType Value) {
  // Values beyond stRatio are rejected, which makes stRatio the highest level, as FindLowestMLevel
  // assumes.
  if (!ValidCol(ColNr) || Value > stRatio) {
    return;
  }
  FVType[Ix(ColNr)].MScaleType = Value;
  Fire(OnChangeSetup);
}

TNominalIDStr TDataTable::NominalID(int32_t ColIx, int32_t OrdVal) const {
  // Non-categorial columns report no identifiers, even when slots are still stored.
  if (!ValidCol(ColIx) || !IsCategorial(FVType[Ix(ColIx)].MScaleType)) {
    return {};
  }
  return FVType[Ix(ColIx)].ID(OrdVal);
}

void TDataTable::SetNominalID(int32_t ColIx, int32_t OrdVal, const TNominalIDStr& MScaleID) {
  if (!ValidCol(ColIx) || OrdVal < 0 || OrdVal >= kNrOfNominalIDs) {
    return;
  }
  TVTypeSpec& VType = FVType[Ix(ColIx)];
  const TNominalIDStr ID = CutDTText(MScaleID, kNominalIDCapacity);
  if (ID.empty()) {
    // Clearing works on any column that has slots, but setting only works on categorial ones.
    // OnChangeSetup fires in every case that reaches this point.
    if (!VType.IDs.empty()) {
      VType.IDs[static_cast<size_t>(OrdVal)].clear();
    }
  } else if (IsCategorial(VType.MScaleType)) {
    EnsureIDSlots(*this, VType);
    VType.IDs[static_cast<size_t>(OrdVal)] = ID;
  }
  Fire(OnChangeSetup);
}

// ---------------------------------------------------------------- nominal identifiers

int32_t TDataTable::OrdinalOfNominalID(int32_t Col, const TNominalIDStr& ID, bool IgnoreCase) const {
  if (!ValidCol(Col)) {
    return -1;
  }
  const TVTypeSpec& VType = FVType[Ix(Col)];
  const TNominalIDStr Key = CutDTText(ID, kNominalIDCapacity);
  // No match is possible for an empty key, a non-categorial column or a column without slots, and
  // each gives -1.
  if (Key.empty() || !IsCategorial(VType.MScaleType) || VType.IDs.empty()) {
    return -1;
  }
  const std::string Folded = IgnoreCase ? LowerCase(Key) : Key;
  // A linear scan over the slots that skips empty ones. With IgnoreCase both sides are
  // lower-cased, and the lowest matching ordinal wins.
  for (int32_t i = 0; i < kNrOfNominalIDs; ++i) {
    const std::string& s = VType.IDs[static_cast<size_t>(i)];
    if (s.empty()) {
      continue;
    }
    if (IgnoreCase ? LowerCase(s) == Folded : s == Key) {
      return i;
    }
  }
  return -1;
}

int32_t TDataTable::AddNominalID(int32_t Col, const TNominalIDStr& MScaleID) {
  if (!ValidCol(Col)) {
    return -1;
  }
  const TNominalIDStr ID = CutDTText(MScaleID, kNominalIDCapacity);
  if (ID.empty()) {
    return -1;
  }
  // An identifier already present returns its ordinal and changes nothing.
  const int32_t Found = OrdinalOfNominalID(Col, ID, true);
  if (Found >= 0) {
    return Found;
  }
  TVTypeSpec& VType = FVType[Ix(Col)];
  EnsureIDSlots(*this, VType);
  const auto Free = std::find_if(VType.IDs.begin(), VType.IDs.end(), [](const auto& s) { return s.empty(); });
  // Full slots give -1 here, while SetElemNominal throws in the same case.
  if (Free == VType.IDs.end()) {
    return -1;
  }
  // Adding an identifier makes the column nominal.
  VType.MScaleType = stNominal;
  *Free = ID;
  Fire(OnChangeSetup);
  return static_cast<int32_t>(Free - VType.IDs.begin());
}

void TDataTable::ClearNominalIDs(int32_t Col) {
  if (!ValidCol(Col)) {
    return;
  }
  // Swapping with an empty vector releases the slots' memory. EnsureIDSlots recreates them on the
  // next identifier.
  std::vector<TNominalIDStr>().swap(FVType[Ix(Col)].IDs);
  Fire(OnChangeSetup);
}

int32_t TDataTable::CountNominalIDs(int32_t Col) const {
  if (!ValidCol(Col)) {
    return 0;
  }
  const auto& IDs = FVType[Ix(Col)].IDs;
  // Only filled slots are counted, not the slot capacity.
  return static_cast<int32_t>(std::count_if(IDs.begin(), IDs.end(), [](const auto& s) { return !s.empty(); }));
}

TIntArray TDataTable::ListOfCategorialVars() const {
  TIntArray List;
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    if (IsCategorial(FVType[Ix(c)].MScaleType)) {
      List.push_back(c);
    }
  }
  return List;
}

TMScaleType TDataTable::FindHighestMLevel(int32_t FirstCol, int32_t LastCol) const {
  MakeValidColRange(FirstCol, LastCol);
  // Starting at stNominal means the result is never below stNominal. The range is adjusted first
  // by MakeValidColRange.
  TMScaleType Level = stNominal;
  for (int32_t c = FirstCol; c <= LastCol; ++c) {
    Level = std::max(Level, FVType[Ix(c)].MScaleType);
  }
  return Level;
}

TMScaleType TDataTable::FindLowestMLevel(int32_t FirstCol, int32_t LastCol) const {
  MakeValidColRange(FirstCol, LastCol);
  // The mirror of FindHighestMLevel: starting at stRatio means the result is never above it.
  TMScaleType Level = stRatio;
  for (int32_t c = FirstCol; c <= LastCol; ++c) {
    Level = std::min(Level, FVType[Ix(c)].MScaleType);
  }
  return Level;
}

// ---------------------------------------------------------------- ranges

int32_t TDataTable::MakeValidColRange(int32_t& LowCol, int32_t& HighCol) const {
  // Gives -1 when MakeValidAxisRange reports true, otherwise 0.
  return MakeValidAxisRange(LowCol, HighCol, FNrOfCols) ? -1 : 0;
}

int32_t TDataTable::MakeValidRowRange(int32_t& LowRow, int32_t& HighRow) const {
  return MakeValidAxisRange(LowRow, HighRow, FNrOfRows) ? -1 : 0;
}

// ---------------------------------------------------------------- sort exchanges

void TDataTable::SortExchangeHandler(uint8_t Kind, int32_t Index1, int32_t Index2, int32_t First, int32_t Last) {
  // Keeps cell states, and with FSortIncludeHd the headers, in step with the matrix's own
  // exchange. Only states inside the clamped First ... Last range are swapped. Any kind other than
  // sekCols is handled as a row exchange.
  if (Kind == sekCols) {
    if (ValidCol(Index1) && ValidCol(Index2)) {
      const size_t a = Ix(Index1);
      const size_t b = Ix(Index2);
      if (FSortIncludeHd) {
        std::swap(FColAtt[a], FColAtt[b]);
        std::swap(FVType[a], FVType[b]);
        std::swap(FColName[a], FColName[b]);
      }
      int32_t Lo = First;
      int32_t Hi = Last;
      MakeValidAxisRange(Lo, Hi, FNrOfRows);
      for (int32_t r = Lo; r <= Hi; ++r) {
        std::swap(FCState[a][Ix(r)], FCState[b][Ix(r)]);
      }
    }
  } else if (ValidRow(Index1) && ValidRow(Index2)) {
    const size_t a = Ix(Index1);
    const size_t b = Ix(Index2);
    if (FSortIncludeHd) {
      std::swap(FRowAtt[a], FRowAtt[b]);
      std::swap(FRowName[a], FRowName[b]);
    }
    int32_t Lo = First;
    int32_t Hi = Last;
    MakeValidAxisRange(Lo, Hi, FNrOfCols);
    for (int32_t c = Lo; c <= Hi; ++c) {
      std::swap(FCState[Ix(c)][a], FCState[Ix(c)][b]);
    }
  }
  // The exchange is passed on to the table's listener after the table's own arrays have been
  // swapped.
  if (OnSortExchange) {
    OnSortExchange(this, Kind, Index1, Index2, First, Last);
  }
}

}  // namespace vexa
