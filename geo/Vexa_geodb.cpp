/*
 * Keeps a database of geographic items in a set of files. Fixed-size summary records sit in entry
 * order in the .vexagds file. The .vexagdd data file holds a header followed by the payloads:
 * polygon coordinates, or a metadata block plus BLOB bytes. Five index files sort entry positions
 * by ItemID and by the four bounds of each item's box. TGeoDB holds summaries and indexes in
 * memory; SetDBName loads them, checks the indexes against the summaries and rebuilds them on
 * disagreement. Each store writes the header, the payload and the summary record, then updates the
 * indexes. Under lazy write, additions are appended unsorted as pending records that Settle merges
 * in before any index is read or changed, and the index files are saved later.
 */
#include "geo/Vexa_geodb.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <system_error>

#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_math1.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_filesys.h"
#include "fundora/Vexa_stringl.h"
#include "geo/internal/Vexa_geodbcodec.h"
#include "platform/Vexa_dateutils.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_fileutils.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"
#include "platform/Vexa_textfile.h"

namespace vexa {

namespace geodb_detail {
void (*WriteStepHook)(const char* Step) = nullptr;
}  // namespace geodb_detail

using namespace geodb_detail;

// ExportDataDebug indexes this array by ItemKind, so the names follow the TgdbItem enumerators in
// order, with gitUndefined last.
const std::array<const char*, 9> GDB_ITEMNAMES = {"Border", "Town",  "City", "Lake",     "River",
                                                  "Road",   "Route", "BLOB", "Undefined"};

namespace {

const char* const kExtGDS = ".vexagds";
const char* const kExtGDD = ".vexagdd";
// Extension i names index file i: 0 holds the ItemID index, and 1 to 4 hold LatLow, LatHigh,
// LongLow and LongHigh (FIxLL[i − 1]).
const std::array<const char*, 5> kExtIX = {".vexagi0", ".vexagi1", ".vexagi2", ".vexagi3", ".vexagi4"};

// Payload offsets are stored in the int32 BlobOffset, so the data file may not grow beyond the
// int32 range.
constexpr int64_t kMaxFileOffset = std::numeric_limits<int32_t>::max();

// Of the kinds in GDB_ITEMNAMES, only Town, BLOB and Undefined have no coordinate payload.
bool IsPolygonKind(TgdbItem Kind) {
  return Kind == gitBorder || Kind == gitCity || Kind == gitLake || Kind == gitRiver || Kind == gitRoad ||
         Kind == gitRoute;
}

/// The key of an entry in latitude/longitude index Which (0..3).
float LLKey(const TgdbData& R, int32_t Which) {
  // Which 0..3 is the slot in FIxLL and the index file Which + 1; any other value reads LongHigh.
  switch (Which) {
    case 0: return R.LatLow;
    case 1: return R.LatHigh;
    case 2: return R.LongLow;
    default: return R.LongHigh;
  }
}


// Keeps the first N bytes; used for names and descriptions, which have fixed stored lengths.
std::string Cut(const std::string& S, size_t N) { return S.size() > N ? S.substr(0, N) : S; }

/// The five indexes of Sums, each a stable sort by key (ties in entry order).
void BuildIndexes(const std::vector<TgdbData>& Sums, std::vector<TIxItemIDRec>& Ix0,
                  std::array<std::vector<TIxLLRec>, 4>& IxLL) {
  // Each index record pairs a key with the 0-based entry position; entry numbers seen by callers
  // are position + 1.
  const size_t N = Sums.size();
  std::vector<TIxItemIDRec> I0(N);
  for (size_t i = 0; i < N; ++i) I0[i] = {Sums[i].ItemId, static_cast<int32_t>(i)};
  std::stable_sort(I0.begin(), I0.end(), [](const TIxItemIDRec& A, const TIxItemIDRec& B) { return A.ItemID < B.ItemID; });
  std::array<std::vector<TIxLLRec>, 4> L;
  for (int32_t w = 0; w < 4; ++w) {
    L[static_cast<size_t>(w)].resize(N);
    for (size_t i = 0; i < N; ++i) L[static_cast<size_t>(w)][i] = {LLKey(Sums[i], w), static_cast<int32_t>(i)};
    std::stable_sort(L[static_cast<size_t>(w)].begin(), L[static_cast<size_t>(w)].end(),
                     [](const TIxLLRec& A, const TIxLLRec& B) { return KeyLess(A.LLValue, B.LLValue); });
  }
  // The indexes are built into locals and swapped in at the end, so an allocation failure part way
  // leaves the outputs as they were.
  Ix0.swap(I0);
  IxLL.swap(L);
}

/// True when an index read from a file agrees with the summaries: one record
/// per entry, its positions a permutation, keys bitwise equal, keys sorted.
/// Keys holds the summaries' keys in entry order (ItemId, or the bits of a
/// bound), so the random accesses stay within a compact array.
template <class TRec, class TKeyOf, class TLess>
bool IndexAgrees(const std::vector<uint32_t>& Keys, const std::vector<TRec>& Ix, TKeyOf KeyBits, TLess Less) {
  // Size equality plus the Seen marks make the positions a permutation of 0..N−1. For example,
  // with keys {7, 3}, the records (3, 1), (7, 0) agree, while (3, 1), (3, 1) fail at the repeated
  // position.
  if (Ix.size() != Keys.size()) return false;
  std::vector<uint8_t> Seen(Keys.size(), 0);
  for (size_t k = 0; k < Ix.size(); ++k) {
    const int32_t p = Ix[k].index;
    if (p < 0 || static_cast<size_t>(p) >= Keys.size() || Seen[static_cast<size_t>(p)]) return false;
    Seen[static_cast<size_t>(p)] = 1;
    if (KeyBits(Ix[k]) != Keys[static_cast<size_t>(p)]) return false;
    // Equal keys may come in any entry order; only a descending step is refused.
    if (k > 0 && Less(Ix[k], Ix[k - 1])) return false;
  }
  return true;
}

/// Sorted insertion: the first position whose key is not less than the new
/// one (before equal keys); later records move up.
template <class TRec, class TLess>
void SortedInsert(std::vector<TRec>& Ix, const TRec& Rec, TLess Less) {
  // lower_bound puts the record before existing equal keys, the same tie rule SettleIndex
  // reproduces for pending records.
  const auto At = std::lower_bound(Ix.begin(), Ix.end(), Rec, Less);
  Ix.insert(At, Rec);
}

bool LessID(const TIxItemIDRec& A, const TIxItemIDRec& B) { return A.ItemID < B.ItemID; }
bool LessLL(const TIxLLRec& A, const TIxLLRec& B) { return KeyLess(A.LLValue, B.LLValue); }

template <class TRec>
void RemovePosition(std::vector<TRec>& Ix, int32_t Pos) {
  // A linear scan that removes only the first record with this position.
  const auto It = std::find_if(Ix.begin(), Ix.end(), [Pos](const TRec& R) { return R.index == Pos; });
  if (It != Ix.end()) Ix.erase(It);
}

template <class TRec>
void RenamePosition(std::vector<TRec>& Ix, int32_t From, int32_t To) {
  for (TRec& R : Ix) {
    if (R.index == From) {
      R.index = To;
      return;
    }
  }
}

/// Writes Bytes at Offset of the open stream and flushes.
void WriteAt(TFileStream& F, int64_t Offset, const uint8_t* Bytes, int64_t Count) {
  // A seek that does not land on Offset becomes EWriteError before anything is written; callers
  // flush themselves.
  if (F.Seek(Offset, soBeginning) != Offset) throw EWriteError("Stream write error");
  F.WriteBuffer(Bytes, Count);
}

}  // namespace

// ---------------------------------------------------------------- unit routines

TSCoords ExtractLocation(const TgdbData& GdbData) { return {GdbData.LatLow, GdbData.LongLow}; }

// BlobOffset −1 marks an entry without payload, which GarbageCollection skips; the date is the
// current time.
void ClearGdbData(TgdbData& GdbData) {
  GdbData = TgdbData();
  GdbData.BlobOffset = -1;
  GdbData.ItemKind = gitUndefined;
  GdbData.Date = Now();
}

void ClearMetaInfo(TMetaInfo& MetaInfo) { MetaInfo = TMetaInfo(); }

TgdbSystemData ReadSystemInformation(const std::string& FName) {
  // Needs no open database: it reads the header of the data file next to FName, whatever extension
  // FName has.
  TFileStream F(StripExtension(FName) + kExtGDD, fmOpenRead);
  uint8_t B[kSysSize];
  F.ReadBuffer(B, kSysSize);
  TgdbSystemData S;
  DecodeSystemData(B, S);
  return S;
}

std::string GeoLatitude(double Latit, TDegreeFormat Format, int32_t Decimals) {
  // The latitude is clamped to ±90 and written unsigned with a hemisphere suffix. For example,
  // −33.5 gives DegreeToStr(33.5) followed by " S", and 0 counts as north.
  const double V = Latit > 90 ? 90 : (Latit < -90 ? -90 : Latit);
  return DegreeToStr(std::fabs(V), Format, Decimals) + (V < 0 ? " S" : " N");
}

std::string GeoLongitude(double Longit, TDegreeFormat Format, int32_t Decimals) {
  // Longitude works the same way, clamped to ±180, with W for negative values and E otherwise.
  const double V = Longit > 180 ? 180 : (Longit < -180 ? -180 : Longit);
  return DegreeToStr(std::fabs(V), Format, Decimals) + (V < 0 ? " W" : " E");
}

// ---------------------------------------------------------------- component

struct TGeoDB::TLoaded {
  // Holds everything a load produces, so SetDBName can read and check all files before it changes
  // any member.
  std::string GDS, GDD;
  std::array<std::string, 5> IX;
  std::vector<TgdbData> Sums;
  std::vector<TIxItemIDRec> Ix0;
  std::array<std::vector<TIxLLRec>, 4> IxLL;
  TgdbSystemData Sys;
  // Set when the data file is shorter than a header; SetDBName then writes the default header.
  bool WriteHeader = false;
  // Set when the indexes were rebuilt; SetDBName saves them after committing.
  bool Rebuilt = false;
};

TGeoDB::TGeoDB(TComponent* AOwner) : TComponent(AOwner) {}

TGeoDB::~TGeoDB() {
  // Under lazy write the index files lag behind memory, so they are saved on destruction; no
  // exception may leave the destructor.
  if (FOpen && FLazyWrite) {
    try {
      SaveIndexes();
    } catch (...) {
      // dropped: the next opening finds the stale indexes and rebuilds them
    }
  }
}

void TGeoDB::Fail(const std::string& Suffix) const { throw EVexaGeoDBError(ComponentMessage(*this, Suffix)); }

void TGeoDB::Percent(int32_t Pct) {
  // Reported only when reporting is enabled and a handler is assigned.
  if (FOnPercDoneEnabled && OnPercentDone) OnPercentDone(this, Pct);
}

// The walk reports 100 when it reaches the end; the close of the operation
// reports it only when the walk did not (no payload, or an empty one).
void TGeoDB::ProgressEnd(int32_t& Last) {
  // Last holds the highest percentage reported so far in this operation.
  if (Last < 100) {
    Last = 100;
    Percent(100);
  }
}

void TGeoDB::ProgressOf(int64_t Done, int64_t Total, int32_t& Last) {
  if (Total <= 0) return;
  // The percentage is an integer capped at 100 and is reported only when it rises: Done 3 of Total
  // 8 gives 37, and a repeated 3 of 8 reports nothing. A Total of 0 reports nothing and leaves 100
  // to ProgressEnd.
  const int32_t Pct = static_cast<int32_t>(std::min<int64_t>(100, Done * 100 / Total));
  if (Pct > Last) {
    Last = Pct;
    Percent(Pct);
  }
}

const std::vector<TIxLLRec>& TGeoDB::IxLL(int32_t Which) const {
  Settle();
  // Which is clamped to 1..4, and pending records are settled first, so the returned index is
  // sorted.
  return FIxLL[static_cast<size_t>(std::clamp(Which, 1, 4) - 1)];
}

// ---------------------------------------------------------------- opening

namespace {

/// The whole file, refused before reading when it does not fit the storage limit.
std::vector<uint8_t> ReadWholeFile(const TComponent& Owner, const std::string& FileName) {
  // The size is checked against StorageFits before any allocation, and an allocation that still
  // fails becomes the same heap error.
  TFileStream F(FileName, fmOpenReadWrite);
  const int64_t Size = F.Size();
  if (Size < 0 || !StorageFits(static_cast<uint64_t>(Size))) {
    throw EVexaGeoDBError(ComponentMessage(Owner, "\": not enough memory on heap"));
  }
  std::vector<uint8_t> Bytes;
  try {
    Bytes.resize(static_cast<size_t>(Size));
  } catch (const std::bad_alloc&) {
    throw EVexaGeoDBError(ComponentMessage(Owner, "\": not enough memory on heap"));
  } catch (const std::length_error&) {
    throw EVexaGeoDBError(ComponentMessage(Owner, "\": not enough memory on heap"));
  }
  F.SetPosition(0);
  F.ReadBuffer(Bytes.data(), Size);
  return Bytes;
}

void CreateIfMissing(const std::string& FileName, bool DataFile) {
  // An existing file is left untouched.
  if (FileExists(FileName)) return;
  TFileStream F(FileName, fmCreate);
  // A new data file gets a default header, so it always holds kSysSize bytes for the header read.
  if (DataFile) {
    uint8_t B[kSysSize];
    EncodeSystemData(TgdbSystemData(), B);
    F.WriteBuffer(B, kSysSize);
  }
  F.Flush();
}

}  // namespace

void TGeoDB::LoadAll(const std::string& Name, TLoaded& L) {
  const std::string Base = StripExtension(Name);
  // All seven names derive from Name without its extension.
  for (size_t i = 0; i < 5; ++i) L.IX[i] = Base + kExtIX[i];
  L.GDS = Base + kExtGDS;
  L.GDD = Base + kExtGDD;
  // Missing files are created, so a new name opens as an empty database.
  for (size_t i : {1u, 2u, 3u, 4u, 0u}) CreateIfMissing(L.IX[i], false);
  CreateIfMissing(L.GDS, false);
  CreateIfMissing(L.GDD, true);

  // summaries (a partial record at the end is ignored)
  {
    const std::vector<uint8_t> B = ReadWholeFile(*this, L.GDS);
    // Integer division drops a partial trailing record.
    const size_t N = B.size() / static_cast<size_t>(kSumRecSize);
    // The limit keeps entry numbers, which are position + 1, within int32.
    if (N > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 1)) Fail("\": not enough memory on heap");
    L.Sums.reserve(N);
    for (size_t i = 0; i < N; ++i) DecodeSumRec(B.data() + i * static_cast<size_t>(kSumRecSize), L.Sums.emplace_back());
  }
  // header of the data file
  {
    TFileStream F(L.GDD, fmOpenReadWrite);
    // A header shorter than kSysSize is replaced by defaults and written later by SetDBName.
    if (F.Size() < kSysSize) {
      L.Sys = TgdbSystemData();
      L.WriteHeader = true;
    } else {
      uint8_t B[kSysSize];
      F.ReadBuffer(B, kSysSize);
      DecodeSystemData(B, L.Sys);
    }
  }
  // HighestID is raised to the largest stored ItemId, so the next id handed out is above every
  // ItemId already present, even when the header lags.
  for (const TgdbData& R : L.Sums) L.Sys.HighestID = std::max(L.Sys.HighestID, R.ItemId);

  // indexes: taken when they agree with the summaries, else all five rebuilt
  const size_t N = L.Sums.size();
  // Keys is refilled for each index with the summaries' keys in entry order.
  std::vector<uint32_t> Keys(N);
  bool Agree = true;
  {
    const std::vector<uint8_t> B = ReadWholeFile(*this, L.IX[0]);
    // An index file of any length other than one record per summary counts as disagreement.
    if (B.size() == N * static_cast<size_t>(kIxRecSize)) {
      L.Ix0.resize(N);
      for (size_t k = 0; k < N; ++k) DecodeIxItemID(B.data() + 8 * k, L.Ix0[k]);
      for (size_t i = 0; i < N; ++i) Keys[i] = static_cast<uint32_t>(L.Sums[i].ItemId);
      Agree = IndexAgrees(
          Keys, L.Ix0, [](const TIxItemIDRec& R) { return static_cast<uint32_t>(R.ItemID); }, LessID);
    } else {
      Agree = false;
    }
  }
  // Checking stops at the first index that disagrees.
  for (int32_t w = 0; w < 4 && Agree; ++w) {
    const std::vector<uint8_t> B = ReadWholeFile(*this, L.IX[static_cast<size_t>(w) + 1]);
    auto& Ix = L.IxLL[static_cast<size_t>(w)];
    if (B.size() != N * static_cast<size_t>(kIxRecSize)) {
      Agree = false;
      break;
    }
    Ix.resize(N);
    for (size_t k = 0; k < N; ++k) DecodeIxLL(B.data() + 8 * k, Ix[k]);
    static constexpr std::array<float TgdbData::*, 4> kFields = {&TgdbData::LatLow, &TgdbData::LatHigh,
                                                                 &TgdbData::LongLow, &TgdbData::LongHigh};
    const float TgdbData::*Field = kFields[static_cast<size_t>(w)];
    // Float keys are compared by bit pattern, so 0.0 against −0.0, or NaNs with different bits,
    // also count as disagreement.
    for (size_t i = 0; i < N; ++i) Keys[i] = std::bit_cast<uint32_t>(L.Sums[i].*Field);
    Agree = IndexAgrees(
        Keys, Ix, [](const TIxLLRec& R) { return std::bit_cast<uint32_t>(R.LLValue); }, LessLL);
  }
  // All five indexes are rebuilt from the summaries even when only one disagreed.
  if (!Agree) {
    BuildIndexes(L.Sums, L.Ix0, L.IxLL);
    L.Rebuilt = true;
  }
}

void TGeoDB::SetDBName(const std::string& Name) {
  // An empty name closes the database: lazily kept indexes are saved, then every name, summary and
  // index is cleared.
  if (Name.empty()) {
    if (FOpen && FLazyWrite) SaveIndexes();
    FLazyWrite = false;
    FSystemData = TgdbSystemData();
    FDBName.clear();
    FNameGDS.clear();
    FNameGDD.clear();
    for (auto& N : FNameIX) N.clear();
    FSumData.clear();
    FIx0ItemId.clear();
    for (auto& Ix : FIxLL) Ix.clear();
    FPending = 0;
    FOpen = false;
    return;
  }
  // The open database's indexes are saved before another is loaded; if the load then throws, the
  // members still describe the old database.
  if (FOpen && FLazyWrite) SaveIndexes();
  TLoaded L;
  LoadAll(Name, L);
  // The header is written before the commit, so a write failure leaves the members unchanged.
  if (L.WriteHeader) {
    TFileStream F(L.GDD, fmOpenReadWrite);
    uint8_t B[kSysSize];
    EncodeSystemData(L.Sys, B);
    WriteAt(F, 0, B, kSysSize);
    F.Flush();
  }
  // commit
  FDBName = Name;
  FNameGDS = L.GDS;
  FNameGDD = L.GDD;
  FNameIX = L.IX;
  FSumData.swap(L.Sums);
  FIx0ItemId.swap(L.Ix0);
  FIxLL.swap(L.IxLL);
  FPending = 0;
  FSystemData = L.Sys;
  FOpen = true;
  // Rebuilt indexes are saved only after the commit, since SaveIndex needs FOpen and the new
  // FNameIX.
  if (L.Rebuilt) SaveIndexes();
}

void TGeoDB::SetLazyWrite(bool Value) {
  // Turning lazy write off brings the index files up to date with memory.
  if (FLazyWrite && !Value && FOpen) SaveIndexes();
  FLazyWrite = Value;
}

// ---------------------------------------------------------------- writing indexes and header

void TGeoDB::SaveIndex(int32_t Which) {
  // Pending records are settled so the file receives the sorted index.
  if (!FOpen) return;
  Settle();
  std::vector<uint8_t> B;
  // Which selects the file: 0 is the ItemID index, and 1 to 4 are FIxLL[Which − 1].
  if (Which == 0) {
    B.resize(FIx0ItemId.size() * static_cast<size_t>(kIxRecSize));
    for (size_t k = 0; k < FIx0ItemId.size(); ++k) EncodeIxItemID(FIx0ItemId[k], B.data() + 8 * k);
  } else {
    const auto& Ix = FIxLL[static_cast<size_t>(Which) - 1];
    B.resize(Ix.size() * static_cast<size_t>(kIxRecSize));
    for (size_t k = 0; k < Ix.size(); ++k) EncodeIxLL(Ix[k], B.data() + 8 * k);
  }
  WriteFileThroughTemporary(FNameIX[static_cast<size_t>(Which)], [&B](TStream& S) {
    S.WriteBuffer(B.data(), static_cast<int64_t>(B.size()) / 2);
    BeforeWrite("index");
    S.WriteBuffer(B.data() + B.size() / 2, static_cast<int64_t>(B.size() - B.size() / 2));
  });
}

void TGeoDB::SaveIndexes() {
  // Saves all five indexes, the ItemID index first.
  for (int32_t w = 0; w < 5; ++w) SaveIndex(w);
}

void TGeoDB::WriteSystemData(const TgdbSystemData& Sys, const std::string& FailSuffix) {
  std::unique_ptr<TFileStream> F;
  try {
    // A failure to open becomes EVexaGeoDBError with FailSuffix; callers update FSystemData only
    // after this returns.
    F = std::make_unique<TFileStream>(FNameGDD, fmOpenReadWrite);
  } catch (const EStreamError&) {
    Fail(FailSuffix);
  }
  uint8_t B[kSysSize];
  EncodeSystemData(Sys, B);
  WriteAt(*F, 0, B, kSysSize);
  F->Flush();
}

void TGeoDB::SetDescription(const std::string& Text) {
  if (!FOpen) return;
  // Works on a copy, so FSystemData changes only when the header write succeeds; the text is cut
  // to kGdbDescriptionLength.
  TgdbSystemData Sys = FSystemData;
  Sys.Description = Cut(Text, kGdbDescriptionLength);
  WriteSystemData(Sys, "\": SetDescription: cannot open database.");
  FSystemData = Sys;
}

void TGeoDB::SetRevision(int32_t Value) {
  if (!FOpen) return;
  // Follows the same copy-then-write order as SetDescription.
  TgdbSystemData Sys = FSystemData;
  Sys.Revision = Value;
  WriteSystemData(Sys, "\": SetRevision: cannot open database.");
  FSystemData = Sys;
}

// ---------------------------------------------------------------- adding and replacing

namespace {

/// What an add or replace stores: the summary and where its payload comes from.
struct TPayloadSource {
  const TgdbPolygon* Polygon = nullptr;
  const TMetaInfo* Meta = nullptr;
  const uint8_t* Bytes = nullptr;
  int64_t Size = 0;
  TFileStream* File = nullptr;
};

}  // namespace

int32_t TGeoDB::AddData(const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed, TgdbItem ItemKind,
                        uint8_t ClassFlag, double Date, int32_t StateFlag, float LatLow, float LatHigh,
                        float LongLow, float LongHigh, float Altitude, int32_t Tag, const TMetaInfo& MetaInfo,
                        const void* PBLOBData, int32_t SizeOfBLOBData, bool FromFile) {
  // With FromFile set, MetaInfo.FilePath names the source file whose content is stored.
  return StoreData(0, Name, Polygon, Closed, ItemKind, ClassFlag, Date, StateFlag, LatLow, LatHigh, LongLow,
                   LongHigh, Altitude, Tag, MetaInfo, PBLOBData, SizeOfBLOBData, FromFile ? &MetaInfo.FilePath : nullptr);
}

int32_t TGeoDB::ReplaceData(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                            TgdbItem ItemKind, uint8_t ClassFlag, double Date, int32_t StateFlag, float LatLow,
                            float LatHigh, float LongLow, float LongHigh, float Altitude, int32_t Tag,
                            const TMetaInfo& MetaInfo, const void* PBLOBData, int32_t SizeOfBLOBData,
                            bool FromFile) {
  // An entry number outside the database returns −1 without writing anything.
  if (!ValidEntry(DBEntry)) return -1;
  return StoreData(DBEntry, Name, Polygon, Closed, ItemKind, ClassFlag, Date, StateFlag, LatLow, LatHigh, LongLow,
                   LongHigh, Altitude, Tag, MetaInfo, PBLOBData, SizeOfBLOBData, FromFile ? &MetaInfo.FilePath : nullptr);
}

int32_t TGeoDB::StoreData(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                          TgdbItem ItemKind, uint8_t ClassFlag, double Date, int32_t StateFlag, float LatLow,
                          float LatHigh, float LongLow, float LongHigh, float Altitude, int32_t Tag,
                          const TMetaInfo& MetaInfo, const void* PBLOBData, int32_t SizeOfBLOBData,
                          const std::string* SourceFile) {
  // DBEntry 0 adds a new entry; any other value replaces that 1-based entry. Returns the entry
  // number, or −1 for a closed database, an invalid entry or invalid BLOB arguments.
  const bool Adding = DBEntry == 0;
  const bool FromFile = SourceFile != nullptr;
  if (!FOpen) return -1;
  if (!Adding && !ValidEntry(DBEntry)) return -1;
  // Kinds past gitUndefined are stored as gitUndefined.
  if (ItemKind > gitUndefined) ItemKind = gitUndefined;
  const bool Blob = ItemKind == gitBLOB;
  // A memory BLOB needs a non-negative size, and data unless the size is 0.
  if (Blob && !FromFile && (SizeOfBLOBData < 0 || (PBLOBData == nullptr && SizeOfBLOBData > 0))) return -1;

  TgdbData Rec;
  // A replacement keeps the item's ItemId; an addition gets its id when the header is written.
  Rec.ItemId = Adding ? 0 : FSumData[static_cast<size_t>(DBEntry) - 1].ItemId;
  Rec.Name = Cut(Name, kGdbNameLength);
  Rec.Altitude = Altitude;
  Rec.ClassFlag = ClassFlag;
  Rec.Tag = Tag;
  Rec.BlobOffset = -1;
  Rec.Date = Date;
  Rec.StateFlag = StateFlag;
  Rec.LatLow = LatLow;
  Rec.LatHigh = LatHigh;
  Rec.LongLow = LongLow;
  Rec.LongHigh = LongHigh;
  Rec.ItemKind = ItemKind;
  Rec.NumPoints = 0;
  Rec.Closed = false;

  // the source file is opened before anything is written
  std::unique_ptr<TFileStream> Source;
  int64_t PayloadSize = 0;
  if (Blob && FromFile) {
    Source = std::make_unique<TFileStream>(*SourceFile, fmOpenRead);
    const int64_t S = Source->Size();
    // The content must fit an int32 size and offset.
    if (S < 0 || S > kMaxFileOffset) Fail("\": AddData: database too large.");
    Rec.SetSize(static_cast<int32_t>(S));
    double Age = 0;
    // The source file's age replaces Date when it can be read.
    if (FileAge(*SourceFile, Age)) Rec.Date = Age;
    // A BLOB payload is the metadata block followed by the content.
    PayloadSize = kMetaSize + S;
  } else if (Blob) {
    Rec.SetSize(SizeOfBLOBData);
    PayloadSize = kMetaSize + SizeOfBLOBData;
  } else if (IsPolygonKind(ItemKind)) {
    if (Polygon.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      Fail("\": AddData: database too large.");
    }
    Rec.Closed = Closed;
    Rec.NumPoints = static_cast<int32_t>(Polygon.size());
    // For polygon kinds the box is computed from the points and the passed bounds are ignored. An
    // empty polygon keeps the inverted box 90, −90, 180, −180.
    Rec.LatLow = 90;
    Rec.LatHigh = -90;
    Rec.LongLow = 180;
    Rec.LongHigh = -180;
    for (const TSCoords& P : Polygon) {
      if (P.Latit < Rec.LatLow) Rec.LatLow = P.Latit;
      if (P.Latit > Rec.LatHigh) Rec.LatHigh = P.Latit;
      if (P.Longit < Rec.LongLow) Rec.LongLow = P.Longit;
      if (P.Longit > Rec.LongHigh) Rec.LongHigh = P.Longit;
    }
    PayloadSize = kCoordSize * static_cast<int64_t>(Polygon.size());
  } else if (ItemKind == gitTown) {
    // A town keeps the passed bounds and its Closed flag but stores no payload.
    Rec.Closed = Closed;
  }
  const bool HasPayload = Blob || IsPolygonKind(ItemKind);
  // Incrementing HighestID past this value would overflow int32.
  if (Adding && FSystemData.HighestID == std::numeric_limits<int32_t>::max()) {
    Fail("\": AddData: database too large.");
  }

  std::unique_ptr<TFileStream> Data;
  try {
    Data = std::make_unique<TFileStream>(FNameGDD, fmOpenReadWrite);
  } catch (const EStreamError&) {
    Fail("\": AddData: cannot open database.");
  }
  // The payload goes at the end of the data file but never before kSysSize, so the header is not
  // overwritten even in a short file.
  const int64_t End = std::max<int64_t>(Data->Size(), kSysSize);
  // Checked as PayloadSize > max − End so the sum cannot overflow. For example, End 2000000000
  // with a 200000000-byte payload exceeds the int32 limit and fails before anything is written.
  if (HasPayload && (End > kMaxFileOffset || PayloadSize > kMaxFileOffset - End)) {
    Fail("\": AddData: database too large.");
  }

  Percent(0);
  int32_t Last = 0;
  // the item number
  if (Adding) {
    // The incremented HighestID goes to disk before the payload and into memory only after its
    // write. If a later step fails, that id stays used and is not issued again.
    TgdbSystemData Sys = FSystemData;
    ++Sys.HighestID;
    uint8_t H[kSysSize];
    EncodeSystemData(Sys, H);
    BeforeWrite("header");
    WriteAt(*Data, 0, H, kSysSize);
    Data->Flush();
    FSystemData.HighestID = Sys.HighestID;
    Rec.ItemId = Sys.HighestID;
  }
  // the payload
  if (HasPayload) {
    // The offset fits int32 by the check above.
    Rec.BlobOffset = static_cast<int32_t>(End);
    if (Data->Seek(End, soBeginning) != End) throw EWriteError("Stream write error");
    if (Blob) {
      uint8_t MB[kMetaSize];
      EncodeMetaInfo(MetaInfo, MB);
      Data->WriteBuffer(MB, kMetaSize);
      BeforeWrite("payload");
      const int64_t Total = Rec.Size();
      // The block is at most kCopyBlock bytes, and empty for empty content, in which case the loop
      // does not run.
      std::vector<uint8_t> Block(static_cast<size_t>(std::min(Total, kCopyBlock)));
      const uint8_t* Mem = static_cast<const uint8_t*>(PBLOBData);
      for (int64_t Done = 0; Done < Total;) {
        const int64_t N = std::min(kCopyBlock, Total - Done);
        // Content comes from the source file when one was opened, otherwise from the caller's
        // memory.
        if (Source) {
          Source->ReadBuffer(Block.data(), N);
          Data->WriteBuffer(Block.data(), N);
        } else {
          Data->WriteBuffer(Mem + Done, N);
        }
        Done += N;
        ProgressOf(Done, Total, Last);
      }
    } else {
      const int64_t Total = static_cast<int64_t>(Polygon.size());
      std::vector<uint8_t> Block(static_cast<size_t>(kCopyBlock));
      // Coordinates are encoded into one block, which is written when full and after the last
      // point; progress counts points.
      int64_t Fill = 0;
      for (int64_t k = 0; k < Total; ++k) {
        EncodeCoords(Polygon[static_cast<size_t>(k)], Block.data() + Fill);
        Fill += kCoordSize;
        if (k == 0) BeforeWrite("payload");
        if (Fill == kCopyBlock || k + 1 == Total) {
          Data->WriteBuffer(Block.data(), Fill);
          Fill = 0;
        }
        ProgressOf(k + 1, Total, Last);
      }
    }
    Data->Flush();
  }
  // The data file is closed before the summary is written.
  Data.reset();

  // the summary record
  const int32_t Pos = Adding ? NumEntries() : DBEntry - 1;
  {
    uint8_t B[kSumRecSize];
    EncodeSumRec(Rec, B);
    TFileStream S(FNameGDS, fmOpenReadWrite);
    BeforeWrite("summary");
    // For an addition, this write extends the summary file by one record.
    WriteAt(S, kSumRecSize * static_cast<int64_t>(Pos), B, kSumRecSize);
    S.Flush();
  }
  // memory and indexes
  if (Adding) {
    FSumData.push_back(Rec);
  } else {
    // The old index records are removed before the summary in memory changes, so no record is left
    // pointing at old keys.
    RemoveFromIndexes(Pos);
    FSumData[static_cast<size_t>(Pos)] = Rec;
  }
  // A lazy addition is appended unsorted and counts as pending. A replacement always goes in
  // sorted, which settles the pending records first.
  if (Adding && FLazyWrite) {
    AppendToIndexes(Rec, Pos);
  } else {
    InsertIntoIndexes(Rec, Pos);
  }
  // Without lazy write, all five index files are rewritten on every store.
  if (!FLazyWrite) SaveIndexes();
  ProgressEnd(Last);
  // Converts back to the 1-based entry number.
  return Pos + 1;
}

namespace {

/// Sorts the last Pending records of Ix in: the same order as inserting them
/// one after the other, each before the equal keys already there (so among
/// equal keys the later added come first, all before the older records).
template <class TRec, class TLess>
void SettleIndex(std::vector<TRec>& Ix, size_t Pending, TLess Less) {
  // For example, take an existing [A:5] and pending p1:5, p2:3, p3:5 appended in that order.
  // Reversing gives p3, p2, p1, and the stable sort gives p2:3, p3:5, p1:5. The merge yields p2,
  // p3, p1, A, exactly what three lower_bound insertions would give.
  const auto Mid = Ix.end() - static_cast<std::ptrdiff_t>(Pending);
  std::vector<TRec> Tail(Mid, Ix.end());
  std::reverse(Tail.begin(), Tail.end());
  std::stable_sort(Tail.begin(), Tail.end(), Less);
  std::vector<TRec> Out;
  Out.reserve(Ix.size());
  std::merge(Tail.begin(), Tail.end(), Ix.begin(), Mid, std::back_inserter(Out), Less);  // ties: Tail first
  Ix.swap(Out);
}

}  // namespace

void TGeoDB::Settle() const {
  // Declared const because readers call it, yet FPending and the indexes change through it. Each
  // append pushed one record into all five indexes, so the same tail length applies to each.
  if (FPending == 0) return;
  const size_t Pending = FPending;
  SettleIndex(FIx0ItemId, Pending, LessID);
  for (auto& Ix : FIxLL) SettleIndex(Ix, Pending, LessLL);
  FPending = 0;
}

void TGeoDB::AppendToIndexes(const TgdbData& Rec, int32_t Pos) {
  // Takes constant time per addition; Settle restores the order later.
  FIx0ItemId.push_back(TIxItemIDRec{Rec.ItemId, Pos});
  for (int32_t w = 0; w < 4; ++w) FIxLL[static_cast<size_t>(w)].push_back(TIxLLRec{LLKey(Rec, w), Pos});
  ++FPending;
}

void TGeoDB::InsertIntoIndexes(const TgdbData& Rec, int32_t Pos) {
  // SortedInsert's binary search needs a sorted index, so pending records are merged first.
  Settle();
  SortedInsert(FIx0ItemId, TIxItemIDRec{Rec.ItemId, Pos}, LessID);
  for (int32_t w = 0; w < 4; ++w) SortedInsert(FIxLL[static_cast<size_t>(w)], TIxLLRec{LLKey(Rec, w), Pos}, LessLL);
}

void TGeoDB::RemoveFromIndexes(int32_t Pos) {
  // Pending records are settled first; removing one from the unsorted tail would otherwise leave
  // FPending counting a record that is gone.
  Settle();
  RemovePosition(FIx0ItemId, Pos);
  for (auto& Ix : FIxLL) RemovePosition(Ix, Pos);
}

// ---------------------------------------------------------------- the typed forms

int32_t TGeoDB::AddBorder(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, double Date,
                          int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                          float Altitude, uint8_t ClassNumber, int32_t UserTag) {
  // Borders and cities take ClosedLine. StoreData recomputes the bounds of every polygon kind from
  // the points, so the bounds passed here are replaced.
  return AddData(Name, Polygon, ClosedLine, gitBorder, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                 LongHigh, Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::AddCity(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, double Date,
                        int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                        float Altitude, uint8_t ClassNumber, int32_t UserTag) {
  return AddData(Name, Polygon, ClosedLine, gitCity, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                 LongHigh, Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::AddLake(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag,
                        float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                        uint8_t ClassNumber, int32_t UserTag) {
  // Lakes are always stored closed; rivers, roads and routes are stored open.
  return AddData(Name, Polygon, true, gitLake, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                 Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::AddRiver(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag,
                         float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                         uint8_t ClassNumber, int32_t UserTag) {
  return AddData(Name, Polygon, false, gitRiver, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                 Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::AddRoad(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag,
                        float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                        uint8_t ClassNumber, int32_t UserTag) {
  return AddData(Name, Polygon, false, gitRoad, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                 Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::AddRoute(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag,
                         float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                         uint8_t ClassNumber, int32_t UserTag) {
  return AddData(Name, Polygon, false, gitRoute, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                 Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::AddTown(const TgdbName& Name, double Date, int32_t StateFlag, TSCoords Location, float Altitude,
                        uint8_t ClassNumber, int32_t UserTag) {
  // A town is one point: its location is both its low and its high bound, and it has no polygon.
  return AddData(Name, TgdbPolygon(), false, gitTown, ClassNumber, Date, StateFlag, Location.Latit, Location.Latit,
                 Location.Longit, Location.Longit, Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}

int32_t TGeoDB::AddBLOB(const std::string& FileName, double Date, int32_t StateFlag, float LatLow, float LatHigh,
                        float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag,
                        TMetaInfo MInfo) {
  // FileName serves both as the source of the content and as the stored name.
  return AddBLOB(FileName, FileName, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh, Altitude, ClassNumber,
                 UserTag, std::move(MInfo));
}

int32_t TGeoDB::AddBLOB(const std::string& FileName, const std::string& FNameInDB, double Date, int32_t StateFlag,
                        float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                        uint8_t ClassNumber, int32_t UserTag, TMetaInfo MInfo) {
  MInfo.FilePath = FileName;  // read whole; only the stored copy is cut
  // The entry's name is FNameInDB without its path.
  return AddData(StripPath(FNameInDB), TgdbPolygon(), false, gitBLOB, ClassNumber, Date, StateFlag, LatLow,
                 LatHigh, LongLow, LongHigh, Altitude, UserTag, MInfo, nullptr, 0, true);
}

int32_t TGeoDB::AddBLOB(const std::string& FileName, const std::string& FNameInDB, const std::string& OrgFilePath,
                        double Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                        float Altitude, uint8_t ClassNumber, int32_t UserTag, TMetaInfo& MInfo) {
  // the content from FileName, the stored path OrgFilePath
  TMetaInfo M = MInfo;
  M.FilePath = OrgFilePath;
  const int32_t Entry = StoreData(0, StripPath(FNameInDB), TgdbPolygon(), false, gitBLOB, ClassNumber, Date,
                                  StateFlag, LatLow, LatHigh, LongLow, LongHigh, Altitude, UserTag, M, nullptr, 0,
                                  &FileName);
  // MInfo is refreshed from the stored metadata, so it shows what was actually encoded.
  if (Entry >= 1) GetMetaInfo(Entry, MInfo);
  return Entry;
}

int32_t TGeoDB::AddBLOB(const TgdbName& Name, double Date, int32_t StateFlag, float LatLow, float LatHigh,
                        float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag,
                        const TMetaInfo& MInfo, const void* PBLOBData, int32_t SizeOfBLOBData) {
  return AddData(Name, TgdbPolygon(), false, gitBLOB, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                 LongHigh, Altitude, UserTag, MInfo, PBLOBData, SizeOfBLOBData, false);
}

int32_t TGeoDB::AddBLOB(const TgdbName& Name, double Date, int32_t StateFlag, float LatLow, float LatHigh,
                        float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag,
                        const TMetaInfo& MInfo, TMemoryStream& Data) {
  if (!FOpen) return -1;
  // The size is checked before it narrows to int32.
  if (Data.Size() > kMaxFileOffset) Fail("\": AddData: database too large.");
  return AddData(Name, TgdbPolygon(), false, gitBLOB, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                 LongHigh, Altitude, UserTag, MInfo, Data.Memory(), static_cast<int32_t>(Data.Size()), false);
}

int32_t TGeoDB::ReplaceBorder(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                              double Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                              float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag) {
  return ReplaceData(DBEntry, Name, Polygon, ClosedLine, gitBorder, ClassNumber, Date, StateFlag, LatLow, LatHigh,
                     LongLow, LongHigh, Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::ReplaceCity(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                            double Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                            float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag) {
  return ReplaceData(DBEntry, Name, Polygon, ClosedLine, gitCity, ClassNumber, Date, StateFlag, LatLow, LatHigh,
                     LongLow, LongHigh, Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::ReplaceLake(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                            int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                            float Altitude, uint8_t ClassNumber, int32_t UserTag) {
  return ReplaceData(DBEntry, Name, Polygon, true, gitLake, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                     LongHigh, Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::ReplaceRiver(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                             int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                             float Altitude, uint8_t ClassNumber, int32_t UserTag) {
  return ReplaceData(DBEntry, Name, Polygon, false, gitRiver, ClassNumber, Date, StateFlag, LatLow, LatHigh,
                     LongLow, LongHigh, Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::ReplaceRoad(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                            int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                            float Altitude, uint8_t ClassNumber, int32_t UserTag) {
  return ReplaceData(DBEntry, Name, Polygon, false, gitRoad, ClassNumber, Date, StateFlag, LatLow, LatHigh, LongLow,
                     LongHigh, Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::ReplaceRoute(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                             int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                             float Altitude, uint8_t ClassNumber, int32_t UserTag) {
  return ReplaceData(DBEntry, Name, Polygon, false, gitRoute, ClassNumber, Date, StateFlag, LatLow, LatHigh,
                     LongLow, LongHigh, Altitude, UserTag, TMetaInfo(), nullptr, 0, false);
}
int32_t TGeoDB::ReplaceTown(int32_t DBEntry, const TgdbName& Name, double Date, int32_t StateFlag,
                            TSCoords Location, float Altitude, uint8_t ClassNumber, int32_t UserTag) {
  return ReplaceData(DBEntry, Name, TgdbPolygon(), false, gitTown, ClassNumber, Date, StateFlag, Location.Latit,
                     Location.Latit, Location.Longit, Location.Longit, Altitude, UserTag, TMetaInfo(), nullptr, 0,
                     false);
}
int32_t TGeoDB::ReplaceBLOB(int32_t DBEntry, const std::string& FileName, double Date, int32_t StateFlag,
                            float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                            uint8_t ClassNumber, int32_t UserTag, TMetaInfo MInfo) {
  // The stored path comes from FileName, and so does the name, without its directory.
  MInfo.FilePath = FileName;
  return ReplaceData(DBEntry, StripPath(FileName), TgdbPolygon(), false, gitBLOB, ClassNumber, Date, StateFlag,
                     LatLow, LatHigh, LongLow, LongHigh, Altitude, UserTag, MInfo, nullptr, 0, true);
}
int32_t TGeoDB::ReplaceBLOB(int32_t DBEntry, const TgdbName& Name, double Date, int32_t StateFlag, float LatLow,
                            float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                            int32_t UserTag, const TMetaInfo& MInfo, const void* PBLOBData,
                            int32_t SizeOfBLOBData) {
  return ReplaceData(DBEntry, Name, TgdbPolygon(), false, gitBLOB, ClassNumber, Date, StateFlag, LatLow, LatHigh,
                     LongLow, LongHigh, Altitude, UserTag, MInfo, PBLOBData, SizeOfBLOBData, false);
}
int32_t TGeoDB::ReplaceBLOB(int32_t DBEntry, const TgdbName& Name, double Date, int32_t StateFlag, float LatLow,
                            float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                            int32_t UserTag, const TMetaInfo& MInfo, TMemoryStream& Data) {
  if (!ValidEntry(DBEntry)) return -1;
  if (Data.Size() > kMaxFileOffset) Fail("\": AddData: database too large.");
  return ReplaceData(DBEntry, Name, TgdbPolygon(), false, gitBLOB, ClassNumber, Date, StateFlag, LatLow, LatHigh,
                     LongLow, LongHigh, Altitude, UserTag, MInfo, Data.Memory(), static_cast<int32_t>(Data.Size()),
                     false);
}

// ---------------------------------------------------------------- deleting

void TGeoDB::DeleteData(int32_t DbEntry) {
  // Deletion is a swap-remove: the last entry moves into the freed slot and the summary file
  // shrinks by one record, so the last entry's number becomes DbEntry. The deleted payload stays
  // in the data file until GarbageCollection.
  if (!ValidEntry(DbEntry)) return;
  const int32_t N = NumEntries();
  const int32_t Pos = DbEntry - 1;
  {
    TFileStream S(FNameGDS, fmOpenReadWrite);
    uint8_t Moved[kSumRecSize] = {}, Old[kSumRecSize] = {};
    if (Pos != N - 1) {
      EncodeSumRec(FSumData[static_cast<size_t>(N) - 1], Moved);
      // The deleted record is kept encoded so the slot can be restored if shortening fails.
      EncodeSumRec(FSumData[static_cast<size_t>(Pos)], Old);
      WriteAt(S, kSumRecSize * static_cast<int64_t>(Pos), Moved, kSumRecSize);
      S.Flush();
    }
    try {
      BeforeWrite("shorten");
      S.SetSize(kSumRecSize * static_cast<int64_t>(N - 1));
    } catch (...) {
      // Restoring the slot keeps the file equal to memory. A failure while restoring is ignored so
      // that the original error is rethrown.
      if (Pos != N - 1) {
        try {
          WriteAt(S, kSumRecSize * static_cast<int64_t>(Pos), Old, kSumRecSize);
          S.Flush();
        } catch (...) {
        }
      }
      throw;
    }
  }
  // Settled before positions change, so the renames below see every record.
  Settle();
  FSumData[static_cast<size_t>(Pos)] = FSumData[static_cast<size_t>(N) - 1];
  FSumData.pop_back();
  // Removal comes before renaming; otherwise the moved entry's renamed records would be removed
  // with the deleted ones. For example, with N = 5 and DbEntry 2, the records of position 1 go and
  // those of position 4 become position 1.
  RemoveFromIndexes(Pos);
  if (Pos != N - 1) {
    RenamePosition(FIx0ItemId, N - 1, Pos);
    for (auto& Ix : FIxLL) RenamePosition(Ix, N - 1, Pos);
  }
  if (!FLazyWrite) SaveIndexes();
}

// ---------------------------------------------------------------- reading

TgdbData TGeoDB::GetSumdata(int32_t ix) const {
  // An empty database gives a cleared record with date 0. Other numbers are clamped to 1..N, so an
  // out-of-range number reads the first or last entry.
  if (FSumData.empty()) {
    TgdbData R;
    ClearGdbData(R);
    R.Date = 0;
    return R;
  }
  return FSumData[static_cast<size_t>(std::clamp(ix, 1, NumEntries()) - 1)];
}

TIxItemIDRec TGeoDB::GetIxItemID(int32_t ix) const {
  Settle();
  // Applies the same clamp; an empty index gives a default record.
  if (FIx0ItemId.empty()) return {};
  return FIx0ItemId[static_cast<size_t>(std::clamp(ix, 1, static_cast<int32_t>(FIx0ItemId.size())) - 1)];
}

namespace {
TIxLLRec GetLL(const std::vector<TIxLLRec>& Ix, int32_t ix) {
  if (Ix.empty()) return {};
  return Ix[static_cast<size_t>(std::clamp(ix, 1, static_cast<int32_t>(Ix.size())) - 1)];
}
int32_t ClosestLL(const std::vector<TIxLLRec>& Ix, float Value) {
  // NaN keys sort last, so for a number the plain comparison finds the place
  // (a NaN key is never less than it); a NaN value goes to the first NaN key.
  const auto It = Value == Value ? std::lower_bound(Ix.begin(), Ix.end(), Value,
                                                    [](const TIxLLRec& R, float V) { return R.LLValue < V; })
                                 : std::partition_point(Ix.begin(), Ix.end(),
                                                        [](const TIxLLRec& R) { return R.LLValue == R.LLValue; });
  // Returns the 1-based position of the first key not less than Value, or N + 1 when every key is
  // less.
  return static_cast<int32_t>(It - Ix.begin()) + 1;
}
}  // namespace

TIxLLRec TGeoDB::GetIxLatLow(int32_t ix) const {
  // Each reader settles first, so the records it returns come in sorted order.
  Settle();
  return GetLL(FIxLL[0], ix);
}
TIxLLRec TGeoDB::GetIxLatHigh(int32_t ix) const {
  Settle();
  return GetLL(FIxLL[1], ix);
}
TIxLLRec TGeoDB::GetIxLongLow(int32_t ix) const {
  Settle();
  return GetLL(FIxLL[2], ix);
}
TIxLLRec TGeoDB::GetIxLongHigh(int32_t ix) const {
  Settle();
  return GetLL(FIxLL[3], ix);
}

int32_t TGeoDB::GetClosestItemIDIx(int32_t ItemID) const {
  Settle();
  // Returns the 1-based index position of the first ItemID not less than the one asked for, or N +
  // 1 when all are smaller.
  const auto It = std::lower_bound(FIx0ItemId.begin(), FIx0ItemId.end(), ItemID,
                                   [](const TIxItemIDRec& R, int32_t V) { return R.ItemID < V; });
  return static_cast<int32_t>(It - FIx0ItemId.begin()) + 1;
}
int32_t TGeoDB::GetClosestLatLowIx(float Latit) const {
  Settle();
  return ClosestLL(FIxLL[0], Latit);
}
int32_t TGeoDB::GetClosestLatHighIx(float Latit) const {
  Settle();
  return ClosestLL(FIxLL[1], Latit);
}
int32_t TGeoDB::GetClosestLongLowIx(float Longit) const {
  Settle();
  return ClosestLL(FIxLL[2], Longit);
}
int32_t TGeoDB::GetClosestLongHighIx(float Longit) const {
  Settle();
  return ClosestLL(FIxLL[3], Longit);
}

int32_t TGeoDB::SearchForItemID(int32_t ItemID) const {
  Settle();
  const auto It = std::lower_bound(FIx0ItemId.begin(), FIx0ItemId.end(), ItemID,
                                   [](const TIxItemIDRec& R, int32_t V) { return R.ItemID < V; });
  // Returns 0 when absent; otherwise the entry number, not the index position.
  if (It == FIx0ItemId.end() || It->ItemID != ItemID) return 0;
  return It->index + 1;
}

int32_t TGeoDB::SearchData(const TgdbName& Name, TgdbItem ItemType, int32_t StartSearchAt,
                           uint8_t ClassNumber) const {
  // A linear scan of the summaries from StartSearchAt (at least 1). gitUndefined and ClassNumber 0
  // match anything, and names compare with SameText after both are cut to the stored length.
  // Calling again with the result + 1 finds the next match; 0 means none.
  const std::string Wanted = Cut(Name, kGdbNameLength);
  for (int32_t e = std::max(StartSearchAt, 1); e <= NumEntries(); ++e) {
    const TgdbData& R = FSumData[static_cast<size_t>(e) - 1];
    if (ItemType != gitUndefined && R.ItemKind != ItemType) continue;
    if (ClassNumber != 0 && R.ClassFlag != ClassNumber) continue;
    if (SameText(Cut(R.Name, kGdbNameLength), Wanted)) return e;
  }
  return 0;
}

int32_t TGeoDB::SearchData(const TgdbName& Name) const { return SearchData(Name, gitUndefined, 1, 0); }

bool TGeoDB::RetrievePolygon(int32_t DBEntry, TgdbPolygon& Polygon) {
  if (!FOpen) return false;
  // Numbers below 1 read the first entry; numbers past the end fail.
  if (DBEntry < 1) DBEntry = 1;
  if (!ValidEntry(DBEntry)) return false;
  const TgdbData& R = FSumData[static_cast<size_t>(DBEntry) - 1];
  if (!IsPolygonKind(R.ItemKind) || R.BlobOffset < kSysSize || R.NumPoints < 0) return false;
  TFileStream F(FNameGDD, fmOpenRead);
  const int64_t Count = R.NumPoints;
  // The file must hold every point at the offset before anything is allocated.
  if (!HoldsBytes(F.Size(), R.BlobOffset, Count, kCoordSize)) return false;
  if (!StorageFits(static_cast<uint64_t>(Count) * sizeof(TSCoords))) Fail("\": not enough memory on heap");
  Percent(0);
  TgdbPolygon P(static_cast<size_t>(Count));
  F.SetPosition(R.BlobOffset);
  int32_t Last = 0;
  // Blocks hold at least 2048 points, or a hundredth of the polygon, so progress moves about one
  // percent per block.
  const int64_t kPointsPerBlock = std::max<int64_t>(Count / 100, 2048);  // progress by the percent
  if constexpr (std::endian::native == std::endian::little && sizeof(TSCoords) == kCoordSize &&
                std::is_trivially_copyable_v<TSCoords>) {
    // the stored points have the memory layout of TSCoords: read them in place
    uint8_t* Bytes = reinterpret_cast<uint8_t*>(P.data());
    for (int64_t k = 0; k < Count;) {
      const int64_t N = std::min(kPointsPerBlock, Count - k);
      F.ReadBuffer(Bytes + k * kCoordSize, N * kCoordSize);
      k += N;
      ProgressOf(k, Count, Last);
    }
  } else {
    std::vector<uint8_t> Block(static_cast<size_t>(kCopyBlock));
    for (int64_t k = 0; k < Count;) {
      const int64_t N = std::min(kCopyBlock / kCoordSize, Count - k);
      F.ReadBuffer(Block.data(), N * kCoordSize);
      for (int64_t j = 0; j < N; ++j) DecodeCoords(Block.data() + j * kCoordSize, P[static_cast<size_t>(k + j)]);
      k += N;
      ProgressOf(k, Count, Last);
    }
  }
  // Polygon changes only after every point has been read.
  Polygon.swap(P);
  ProgressEnd(Last);
  return true;
}

// The metadata block lies at BlobOffset and the content right after it; both must lie inside the
// data file. Offset and Size describe the content only.
bool TGeoDB::ReadBlobHead(int32_t DBEntry, TMetaInfo& MetaInfo, int64_t& Offset, int64_t& Size) {
  if (!ValidEntry(DBEntry)) return false;
  const TgdbData& R = FSumData[static_cast<size_t>(DBEntry) - 1];
  if (R.ItemKind != gitBLOB || R.BlobOffset < kSysSize || R.Size() < 0) return false;
  TFileStream F(FNameGDD, fmOpenRead);
  if (!HoldsBytes(F.Size(), R.BlobOffset, 1, kMetaSize + static_cast<int64_t>(R.Size()))) return false;
  uint8_t B[kMetaSize];
  F.SetPosition(R.BlobOffset);
  F.ReadBuffer(B, kMetaSize);
  DecodeMetaInfo(B, MetaInfo);
  Offset = R.BlobOffset + kMetaSize;
  Size = R.Size();
  return true;
}

bool TGeoDB::GetMetaInfo(int32_t DBEntry, TMetaInfo& MetaInfo) {
  TMetaInfo M;
  int64_t Off = 0, Size = 0;
  if (!ReadBlobHead(DBEntry, M, Off, Size)) return false;
  MetaInfo = std::move(M);
  return true;
}

bool TGeoDB::UpdateMetaInfo(int32_t DBEntry, const TMetaInfo& MetaInfo) {
  TMetaInfo M;
  int64_t Off = 0, Size = 0;
  if (!ReadBlobHead(DBEntry, M, Off, Size)) return false;
  uint8_t B[kMetaSize];
  EncodeMetaInfo(MetaInfo, B);
  TFileStream F(FNameGDD, fmOpenReadWrite);
  // Only the metadata block is rewritten in place; the content and the summary stay as they were.
  WriteAt(F, Off - kMetaSize, B, kMetaSize);
  F.Flush();
  return true;
}

namespace {
/// Copies Size bytes from Offset of From into To, in blocks.
template <class TProgress>
void CopyBlocks(TStream& From, int64_t Offset, int64_t Size, TStream& To, TProgress&& Progress) {
  From.SetPosition(Offset);
  // The buffer is no larger than the copy, and Progress receives the number of bytes done so far.
  std::vector<uint8_t> Block(static_cast<size_t>(std::min(Size, kCopyBlock)));
  for (int64_t Done = 0; Done < Size;) {
    const int64_t N = std::min(kCopyBlock, Size - Done);
    From.ReadBuffer(Block.data(), N);
    To.WriteBuffer(Block.data(), N);
    Done += N;
    Progress(Done);
  }
}
}  // namespace

bool TGeoDB::RetrieveBLOB(int32_t DBEntry, const std::string& Filepath, TMetaInfo& MetaInfo) {
  TMetaInfo M;
  int64_t Off = 0, Size = 0;
  if (!ReadBlobHead(DBEntry, M, Off, Size)) return false;
  std::string Target = Filepath;
  // An empty path, or one ending in a delimiter, gets the entry's name reduced to FN83-compliant
  // characters as its file name.
  if (Target.empty() || Target.back() == PathDelim) {
    Target += ReduceStringToFN83CompliantChars(FSumData[static_cast<size_t>(DBEntry) - 1].Name);
  }
  if (ExtractFileName(Target).empty()) Fail("\": RetrieveBLOB: invalid filename.");
  Percent(0);
  int32_t Last = 0;
  TFileStream F(FNameGDD, fmOpenRead);
  WriteFileThroughTemporary(Target, [&](TStream& Out) {
    CopyBlocks(F, Off, Size, Out, [&](int64_t Done) { ProgressOf(Done, Size, Last); });
    BeforeWrite("blob-target");
  });
  // MetaInfo is set only after the copy has succeeded.
  MetaInfo = std::move(M);
  ProgressEnd(Last);
  return true;
}

bool TGeoDB::RetrieveBLOB(int32_t DBEntry, TMetaInfo& MetaInfo, void* PBLOBData, int32_t SizeOfBLOBData) {
  TMetaInfo M;
  int64_t Off = 0, Size = 0;
  if (!ReadBlobHead(DBEntry, M, Off, Size)) return false;
  // MetaInfo is set before the size check, so it is filled even when the buffer turns out too
  // small.
  MetaInfo = std::move(M);
  // A null buffer has no room; a zero-size BLOB still succeeds.
  const int64_t Room = PBLOBData == nullptr ? 0 : std::max<int32_t>(SizeOfBLOBData, 0);
  if (Size > Room) Fail("\": RetrieveBLOB: BLOB to be retrieved is larger than SizeOfBlobData.");
  Percent(0);
  TFileStream F(FNameGDD, fmOpenRead);
  F.SetPosition(Off);
  int32_t Last = 0;
  uint8_t* Out = static_cast<uint8_t*>(PBLOBData);
  for (int64_t Done = 0; Done < Size;) {
    const int64_t N = std::min(kCopyBlock, Size - Done);
    F.ReadBuffer(Out + Done, N);
    Done += N;
    ProgressOf(Done, Size, Last);
  }
  ProgressEnd(Last);
  return true;
}

bool TGeoDB::RetrieveBLOB(int32_t DBEntry, TMetaInfo& MetaInfo, TMemoryStream& BlobStream) {
  TMetaInfo M;
  int64_t Off = 0, Size = 0;
  if (!ReadBlobHead(DBEntry, M, Off, Size)) return false;
  if (!StorageFits(static_cast<uint64_t>(Size))) Fail("\": not enough memory on heap");
  Percent(0);
  // The content is read into Tmp first, so BlobStream changes only after the whole content has
  // been read; BlobStream is left positioned at 0.
  TMemoryStream Tmp;
  Tmp.SetSize(Size);
  TFileStream F(FNameGDD, fmOpenRead);
  F.SetPosition(Off);
  int32_t Last = 0;
  for (int64_t Done = 0; Done < Size;) {
    const int64_t N = std::min(kCopyBlock, Size - Done);
    F.ReadBuffer(Tmp.Memory() + Done, N);
    Done += N;
    ProgressOf(Done, Size, Last);
  }
  BlobStream.SetSize(0);
  BlobStream.SetPosition(0);
  if (Size > 0) BlobStream.WriteBuffer(Tmp.Memory(), Size);
  BlobStream.SetPosition(0);
  MetaInfo = std::move(M);
  ProgressEnd(Last);
  return true;
}

// ---------------------------------------------------------------- updates

void TGeoDB::UpdateBasicData(int32_t DbEntry, const TgdbData& GdbData) {
  if (!ValidEntry(DbEntry)) return;
  const int32_t Pos = DbEntry - 1;
  const TgdbData& Old = FSumData[static_cast<size_t>(Pos)];
  // ItemId, payload offset, kind and point count come from the stored record, and so does a
  // polygon's box, since it is derived from the points. Other fields, including a town's or BLOB's
  // bounds, come from GdbData.
  TgdbData Rec = GdbData;
  Rec.Name = Cut(Rec.Name, kGdbNameLength);
  Rec.ItemId = Old.ItemId;
  Rec.BlobOffset = Old.BlobOffset;
  Rec.ItemKind = Old.ItemKind;
  Rec.NumPoints = Old.NumPoints;
  if (IsPolygonKind(Old.ItemKind)) {
    Rec.LatLow = Old.LatLow;
    Rec.LatHigh = Old.LatHigh;
    Rec.LongLow = Old.LongLow;
    Rec.LongHigh = Old.LongHigh;
  }
  {
    uint8_t B[kSumRecSize];
    EncodeSumRec(Rec, B);
    TFileStream S(FNameGDS, fmOpenReadWrite);
    WriteAt(S, kSumRecSize * static_cast<int64_t>(Pos), B, kSumRecSize);
    S.Flush();
  }
  Settle();
  // ItemId is unchanged, so only the four bound indexes are updated.
  for (auto& Ix : FIxLL) RemovePosition(Ix, Pos);
  FSumData[static_cast<size_t>(Pos)] = Rec;
  for (int32_t w = 0; w < 4; ++w) SortedInsert(FIxLL[static_cast<size_t>(w)], TIxLLRec{LLKey(Rec, w), Pos}, LessLL);
  if (!FLazyWrite) SaveIndexes();
}

void TGeoDB::RecalcIndexes() {
  if (!FOpen) return;
  // The indexes are rebuilt from the summaries, which discards any pending order.
  BuildIndexes(FSumData, FIx0ItemId, FIxLL);
  FPending = 0;
  if (!FLazyWrite) SaveIndexes();
}

// ---------------------------------------------------------------- garbage collection

int64_t TGeoDB::GarbageCollection() {
  namespace fs = std::filesystem;
  // Returns the number of bytes reclaimed, or −1 when the database is closed.
  if (!FOpen) return -1;
  TFileStream Old(FNameGDD, fmOpenRead);
  const int64_t OldSize = Old.Size();
  // every live payload must lie within the file
  std::vector<TgdbData> Sums = FSumData;
  // The first pass checks, before anything is written, that every payload lies inside the old file
  // and that the compacted size fits int32.
  int64_t NewEnd = kSysSize;
  for (const TgdbData& R : Sums) {
    const bool Blob = R.ItemKind == gitBLOB;
    if (R.BlobOffset < 0 || (!Blob && !IsPolygonKind(R.ItemKind))) continue;
    const int64_t Bytes = Blob ? kMetaSize + static_cast<int64_t>(R.Size()) : kCoordSize * int64_t{R.NumPoints};
    if (R.BlobOffset < kSysSize || R.NumPoints < 0 || !HoldsBytes(OldSize, R.BlobOffset, Bytes, 1)) {
      throw EReadError("Stream read error");
    }
    if (Bytes > kMaxFileOffset - NewEnd) Fail("\": GarbageCollection: database too large.");
    NewEnd += Bytes;
  }
  Percent(0);
  int32_t Last = 0;
  const int64_t Total = NewEnd - kSysSize;
  int64_t Copied = 0;
  std::random_device Random;
  // A random suffix for the temporary and backup names, so they do not coincide with the
  // database's existing files.
  const std::string Tag = ".tmp" + std::to_string(Random());
  const std::string TmpD = FNameGDD + Tag, TmpS = FNameGDS + Tag;
  const std::string BakD = FNameGDD + ".bak" + Tag, BakS = FNameGDS + ".bak" + Tag;
  try {
    {
      TFileStream D(TmpD, fmCreate);
      uint8_t H[kSysSize];
      EncodeSystemData(FSystemData, H);
      D.WriteBuffer(H, kSysSize);
      int64_t At = kSysSize;
      // Payloads are copied in entry order and packed right after the header, and their new
      // offsets are written into the copy Sums.
      for (TgdbData& R : Sums) {
        const bool Blob = R.ItemKind == gitBLOB;
        if (R.BlobOffset < 0 || (!Blob && !IsPolygonKind(R.ItemKind))) continue;
        const int64_t Bytes = Blob ? kMetaSize + static_cast<int64_t>(R.Size()) : kCoordSize * int64_t{R.NumPoints};
        const int64_t Base = Copied;
        CopyBlocks(Old, R.BlobOffset, Bytes, D, [&](int64_t Done) { ProgressOf(Base + Done, Total, Last); });
        Copied += Bytes;
        R.BlobOffset = static_cast<int32_t>(At);
        At += Bytes;
      }
      D.Flush();
      TFileStream S(TmpS, fmCreate);
      std::vector<uint8_t> B(Sums.size() * static_cast<size_t>(kSumRecSize));
      for (size_t i = 0; i < Sums.size(); ++i) EncodeSumRec(Sums[i], B.data() + i * static_cast<size_t>(kSumRecSize));
      S.WriteBuffer(B.data(), static_cast<int64_t>(B.size()));
      S.Flush();
    }
    // swap both files by renames; undo what was done on failure
    const std::array<std::pair<std::string, std::string>, 4> Steps = {
        std::pair{FNameGDD, BakD}, std::pair{TmpD, FNameGDD}, std::pair{FNameGDS, BakS}, std::pair{TmpS, FNameGDS}};
    size_t Done = 0;
    auto Undo = [&] {
      for (size_t k = Done; k-- > 0;) {
        std::error_code Ignored;
        fs::rename(Steps[k].second, Steps[k].first, Ignored);
      }
    };
    for (; Done < Steps.size(); ++Done) {
      std::error_code Error;
      try {
        if (Done > 0) BeforeWrite("gc-swap");
      } catch (...) {
        Undo();
        throw;
      }
      fs::rename(Steps[Done].first, Steps[Done].second, Error);
      if (Error) {
        Undo();
        throw EFCreateError("Cannot create file \"" + Steps[Done].second + "\". " + Error.message());
      }
    }
  } catch (...) {
    // Temporary files are removed on any failure; after Undo the original files are back in place.
    std::error_code Ignored;
    fs::remove(TmpD, Ignored);
    fs::remove(TmpS, Ignored);
    throw;
  }
  // Backups are removed only after all four renames have succeeded.
  std::error_code Ignored;
  fs::remove(BakD, Ignored);
  fs::remove(BakS, Ignored);
  // Memory takes the new offsets; the indexes stay valid because positions and keys are unchanged.
  FSumData.swap(Sums);
  ProgressEnd(Last);
  // For example, a 10000-byte file whose header and live payloads take 7000 bytes reports 3000.
  return OldSize - NewEnd;
}

// ---------------------------------------------------------------- export

namespace {
// 17 significant digits for dates and 9 for floats are enough to write a double and a float
// without loss.
std::string Real(double X, int32_t Digits) { return FormatGeneral(X, Digits); }
}  // namespace

void TGeoDB::ExportDataDebug(const std::string& FName) {
  // Writes a tab-separated dump: the header values, every summary in entry order, then the five
  // indexes, settled first so they list in sorted order.
  Settle();
  TTextWriter W;
  W.Rewrite(FName);
  W.WriteLn("Database\t" + FDBName);
  W.WriteLn("HighestID\t" + std::to_string(FSystemData.HighestID));
  W.WriteLn("DBVersion\t" + std::to_string(FSystemData.DBVersion));
  W.WriteLn("Description\t" + FSystemData.Description);
  W.WriteLn("Revision\t" + std::to_string(FSystemData.Revision));
  W.WriteLn("NumEntries\t" + std::to_string(NumEntries()));
  W.WriteLn();
  W.WriteLn(
      "Entry\tItemId\tName\tKind\tClass\tTag\tBlobOffset\tDate\tStateFlag\tLatLow\tLatHigh\tLongLow\tLongHigh\t"
      "Altitude\tNumPoints\tClosed");
  for (int32_t e = 1; e <= NumEntries(); ++e) {
    const TgdbData& R = FSumData[static_cast<size_t>(e) - 1];
    W.WriteLn(std::to_string(e) + "\t" + std::to_string(R.ItemId) + "\t" + R.Name + "\t" +
              GDB_ITEMNAMES[R.ItemKind] + "\t" + std::to_string(R.ClassFlag) + "\t" + std::to_string(R.Tag) +
              "\t" + std::to_string(R.BlobOffset) + "\t" + Real(R.Date, 17) + "\t" + std::to_string(R.StateFlag) +
              "\t" + Real(R.LatLow, 9) + "\t" + Real(R.LatHigh, 9) + "\t" + Real(R.LongLow, 9) + "\t" +
              Real(R.LongHigh, 9) + "\t" + Real(R.Altitude, 9) + "\t" + std::to_string(R.NumPoints) + "\t" +
              (R.Closed ? "1" : "0"));
  }
  W.WriteLn();
  W.WriteLn("Index ItemID");
  for (const TIxItemIDRec& R : FIx0ItemId) W.WriteLn(std::to_string(R.ItemID) + "\t" + std::to_string(R.index));
  const std::array<const char*, 4> Names = {"LatLow", "LatHigh", "LongLow", "LongHigh"};
  for (size_t w = 0; w < 4; ++w) {
    W.WriteLn();
    W.WriteLn(std::string("Index ") + Names[w]);
    for (const TIxLLRec& R : FIxLL[w]) W.WriteLn(Real(R.LLValue, 9) + "\t" + std::to_string(R.index));
  }
  W.Close();
}

}  // namespace vexa
