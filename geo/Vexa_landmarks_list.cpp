// Vexa_geomap, landmarks: TLandMarkList, the landmarks in blocks of
// kLandMarkBlock records, with the veto of OnLandMarkAction on every
// addition and removal.

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_stringl.h"
#include "geo/Vexa_geomap.h"
#include "geo/Vexa_landmarks.h"
#include "geo/internal/Vexa_landmarks_detail.h"

namespace vexa {

namespace landmarks_detail {

// This text is appended to the owner's message in every out-of-memory EVexaGeoMapError raised
// here.
const char* const sInsufficientMemory = "\": insufficient memory";

// Texts within capacity are left untouched, so a 15-byte identifier is stored as given.
void CutTexts(TLandMark& Mark) {
  if (Mark.Identifier.size() > kLMIdentifierLength) {
    Mark.Identifier = CutToCapacity(Mark.Identifier, kLMIdentifierLength);
  }
  if (Mark.Caption.Text.size() > kLMTextLength) {
    Mark.Caption.Text = CutToCapacity(Mark.Caption.Text, kLMTextLength);
  }
}

// Any value outside 0..255 selects every class, for example −1 or 256.
bool AnyClass(int32_t ClassFlag) { return ClassFlag < 0 || ClassFlag > 255; }

bool OfClass(const TLandMark& Mark, int32_t ClassFlag) { return AnyClass(ClassFlag) || Mark.ClassFlag == ClassFlag; }

// A new block is added exactly when Count fills all blocks. With 2 blocks and Count 2000, a third
// block is made and the mark goes to block 2, slot 0. The INT32_MAX check comes first, so Count
// never wraps.
void TBlocks::Append(const TComponent& Owner, TLandMark&& Mark) {
  if (Count == INT32_MAX) {
    throw EVexaGeoMapError(ComponentMessage(Owner, sInsufficientMemory));
  }
  if (static_cast<int64_t>(Count) == static_cast<int64_t>(Blocks.size()) * kLandMarkBlock) {
    AddBlock(Owner);
  }
  (*Blocks[static_cast<size_t>(Count / kLandMarkBlock)])[static_cast<size_t>(Count % kLandMarkBlock)] =
      std::move(Mark);
  ++Count;
}

void TBlocks::AddBlock(const TComponent& Owner) {
  // The block and its place in the block table, both guarded; the table
  // grows before the block is made so that nothing is lost on a failure.
  const uint64_t Bytes = sizeof(TLandMarkBlock) + (Blocks.size() + 1) * sizeof(Blocks[0]);
  GuardedAllocation<EVexaGeoMapError>(
      Owner, true, Bytes,
      [this] {
        Blocks.reserve(Blocks.size() + 1);
        Blocks.push_back(std::make_unique<TLandMarkBlock>());
        return 0;
      },
      sInsufficientMemory);
}

// There is no range check. Pos 1234 reads block 1, slot 234.
TLandMark& TBlocks::At(int32_t Pos) {
  return (*Blocks[static_cast<size_t>(Pos / kLandMarkBlock)])[static_cast<size_t>(Pos % kLandMarkBlock)];
}

}  // namespace landmarks_detail

using namespace landmarks_detail;

// The list always starts with one block (capacity 1000). AddBlock can throw from the constructor.
TLandMarkList::TLandMarkList(TComponent& Owner, const TLandMarkActionEvent* Action)
    : FOwner(Owner), FAction(Action), FStore(std::make_unique<TBlocks>()), FDefault(DefaultLandMark()) {
  FClassVisible.fill(true);
  FStore->AddBlock(FOwner);
}

TLandMarkList::~TLandMarkList() = default;

int32_t TLandMarkList::Count() const { return FStore->Count; }

int64_t TLandMarkList::Capacity() const { return static_cast<int64_t>(FStore->Blocks.size()) * kLandMarkBlock; }

// There is no range check; callers loop below Count().
const TLandMark& TLandMarkList::operator[](int32_t Pos) const { return FStore->At(Pos); }

TLandMark& TLandMarkList::At(int32_t Pos) { return FStore->At(Pos); }

// Without a handler, or with an empty function, every action is allowed.
bool TLandMarkList::Allowed(TLandMarkAction Action, const TLandMark& Mark) const {
  bool Allow = true;
  if (FAction != nullptr && *FAction) {
    (*FAction)(&FOwner, Allow, Action, Mark);
  }
  return Allow;
}

// Texts are cut before the handler is asked, so it sees the record as it would be stored.
bool TLandMarkList::Add(const TLandMark& Mark) {
  TLandMark Stored = Mark;
  CutTexts(Stored);
  if (!Allowed(lmaAdd, Stored)) {
    return false;
  }
  FStore->Append(FOwner, std::move(Stored));
  return true;
}

// Removing position 1 of 5 moves position 4 into slot 1 and leaves Count at 4. The old last slot
// is reset to a zero record.
void TLandMarkList::RemovePos(int32_t Pos) {
  const int32_t Last = FStore->Count - 1;
  if (Pos != Last) {
    At(Pos) = std::move(At(Last));
  }
  At(Last) = TLandMark{};
  --FStore->Count;
}

// At least one block is kept, so Capacity never drops below kLandMarkBlock.
void TLandMarkList::ShrinkWhenEmpty() {
  if (FStore->Count == 0 && FStore->Blocks.size() > 1) {
    FStore->Blocks.resize(1);
    FStore->Blocks.shrink_to_fit();
  }
}

// The highlight is reset even when nothing matches. A vetoed landmark stays, and the scan moves
// past it.
int32_t TLandMarkList::RemoveWhere(const std::function<bool(const TLandMark&)>& Match) {
  FHighLight = 0;
  int32_t Removed = 0;
  int32_t Pos = 0;
  while (Pos < FStore->Count) {
    // The last landmark moves into a removed one's place and is tested there.
    if (Match(At(Pos)) && Allowed(lmaRemove, At(Pos))) {
      RemovePos(Pos);
      ++Removed;
    } else {
      ++Pos;
    }
  }
  ShrinkWhenEmpty();
  return Removed;
}

// Distance is the squared difference in degrees. A negative Radius acts like its absolute value,
// and Radius 0 removes nothing because the test is strict.
int32_t TLandMarkList::RemoveNear(double Lat, double Long, int32_t ClassFlag, double Radius) {
  const double R2 = Radius * Radius;
  return RemoveWhere([=](const TLandMark& M) {
    const double dLat = M.Latitude - Lat, dLong = M.Longitude - Long;
    return OfClass(M, ClassFlag) && dLat * dLat + dLong * dLong < R2;
  });
}

// All bounds are strict: landmarks on an edge stay, and a rectangle with Left ≥ Right removes
// nothing.
int32_t TLandMarkList::RemoveInRect(const TRectDouble& Rect, int32_t ClassFlag) {
  return RemoveWhere([&Rect, ClassFlag](const TLandMark& M) {
    return OfClass(M, ClassFlag) && Rect.Left < M.Longitude && M.Longitude < Rect.Right &&
           Rect.Bottom < M.Latitude && M.Latitude < Rect.Top;
  });
}

// When no landmark matches, FindNearest gives 0 and RemoveAt returns 0, but it still clears the
// highlight.
int32_t TLandMarkList::RemoveNearest(double Lat, double Long, int32_t ClassFlag) {
  return RemoveAt(FindNearest(Lat, Long, ClassFlag));
}

// The highlight is cleared before the checks, so an invalid index or a vetoed removal also clears
// it.
int32_t TLandMarkList::RemoveAt(int32_t Index) {
  FHighLight = 0;
  if (Index < 1 || Index > FStore->Count || !Allowed(lmaRemove, At(Index - 1))) {
    return 0;
  }
  RemovePos(Index - 1);
  ShrinkWhenEmpty();
  return 1;
}

// On an empty list this is RemoveAt(0), which returns 0.
int32_t TLandMarkList::RemoveLast() { return RemoveAt(FStore->Count); }

int32_t TLandMarkList::RemoveAll() {
  return RemoveWhere([](const TLandMark&) { return true; });
}

int32_t TLandMarkList::RemoveAll(int32_t ClassFlag) {
  return RemoveWhere([ClassFlag](const TLandMark& M) { return OfClass(M, ClassFlag); });
}

int32_t TLandMarkList::FindNearest(double Lat, double Long, int32_t ClassFlag) const {
  int32_t Best = 0;
  double BestDist = std::numeric_limits<double>::infinity();
  for (int32_t Pos = 0; Pos < FStore->Count; ++Pos) {
    const TLandMark& M = FStore->At(Pos);
    if (!OfClass(M, ClassFlag)) {
      continue;
    }
    const double dLat = M.Latitude - Lat, dLong = M.Longitude - Long;
    // A NaN distance counts as infinitely far (the first landmark still
    // answers when no distance is a number).
    double Dist = dLat * dLat + dLong * dLong;
    if (std::isnan(Dist)) {
      Dist = std::numeric_limits<double>::infinity();
    }
    // Best == 0 takes the first matching landmark even at infinite distance. The strict < keeps
    // the first of equal distances.
    if (Best == 0 || Dist < BestDist) {
      Best = Pos + 1;
      BestDist = Dist;
    }
  }
  return Best;
}

// The record is returned as a copy; changing it does not touch the list.
TLandMark TLandMarkList::Get(int32_t Index) const {
  if (Index < 1 || Index > FStore->Count) {
    return TLandMark{};
  }
  return FStore->At(Index - 1);
}

// Set does not ask OnLandMarkAction and keeps the highlight.
void TLandMarkList::Set(int32_t Index, const TLandMark& Mark) {
  if (Index < 1 || Index > FStore->Count) {
    return;
  }
  TLandMark Stored = Mark;
  CutTexts(Stored);
  At(Index - 1) = std::move(Stored);
}

// Index 0 clears the highlight; an index above Count is ignored.
void TLandMarkList::SetHighLight(int32_t Index) {
  if (Index >= 0 && Index <= FStore->Count) {
    FHighLight = Index;
  }
}

void TLandMarkList::SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent) {
  FHighColorFG = ColorFG;
  FHighColorBG = ColorBG;
  FHighTransparent = Transparent;
}

void TLandMarkList::SetDefault(const TLandMark& Value) {
  FDefault = Value;
  CutTexts(FDefault);
}

// A Value of 1000 is ignored and 1001 is accepted.
void TLandMarkList::SetRandomDisplayThreshold(int32_t Value) {
  if (Value > kMinLMRandomThreshold) {
    FRandomThreshold = Value;
  }
}

// A read with no blocks is given one, so the list keeps at least one block. After the swap, the
// old landmarks sit in Read.
void TLandMarkList::Replace(TBlocks&& Read) {
  if (Read.Blocks.empty()) {
    Read.AddBlock(FOwner);
  }
  std::swap(*FStore, Read);
  FHighLight = 0;
}

}  // namespace vexa
