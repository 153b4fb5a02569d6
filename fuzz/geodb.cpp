// The geographic database (TGeoDB): the input is split into its seven files
// (.vexagds, .vexagdd, .vexagi0 ... .vexagi4; each a 4-byte little-endian
// length and its bytes, the last one taking what is left), which are opened,
// read entry by entry, changed and opened again.
// Contract: only the documented errors escape (EVexaGeoDBError for memory,
// EReadError for payloads that fall short); the opened indexes are sorted
// permutations that agree with the summaries; a reader that returns false
// leaves its output untouched; adds, replaces, deletes, RecalcIndexes and
// GarbageCollection keep the database consistent across a reopening.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "FuzzContract.h"
#include "geo/Vexa_geodb.h"
#include "platform/Vexa_exceptions.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

// The input is split into files in this order, so file i of the loop in FuzzOneInput gets
// extension i, and the seventh takes whatever bytes are left.
const char* const kExts[7] = {".vexagds", ".vexagdd", ".vexagi0", ".vexagi1", ".vexagi2", ".vexagi3", ".vexagi4"};
// Caps the entries ReadEverything visits so that a database claiming many entries stays quick per
// input, while RequireSoundIndexes still checks every entry.
constexpr int32_t kMaxEntriesRead = 512;

// Owns a per-process scratch directory that is emptied on construction and removed on destruction,
// so no file from an earlier input is left behind; copying is deleted so that only one owner
// removes it.
class TScratchDir {
public:
  TScratchDir() {
    // The process id keeps fuzzing processes running in parallel out of each other's directories.
    FPath = (std::filesystem::temp_directory_path() / ("vexa_fuzz_" + std::to_string(getpid()) + "_geodb")).string();
    std::error_code Ec;
    std::filesystem::remove_all(FPath, Ec);
    std::filesystem::create_directories(FPath, Ec);
  }
  ~TScratchDir() {
    std::error_code Ec;
    std::filesystem::remove_all(FPath, Ec);
  }
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;
  std::string File(const std::string& Name) const { return FPath + "/" + Name; }

private:
  std::string FPath;
};

void WriteBytes(const std::string& Path, const uint8_t* Data, size_t Size) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
  Out.close();
  // The stream is checked after close, so a failed flush is caught as well as a failed write.
  Require(static_cast<bool>(Out), "cannot write " + Path);
}

// Compares bit patterns, so a NaN key matches its own copy and -0 is told apart from +0, which ==
// would not do.
bool SameBits(float A, float B) { return std::memcmp(&A, &B, sizeof(float)) == 0; }

// Maps the index number 1 to 4 to the summary field that index is keyed on; any other number falls
// through to LongHigh.
float Key(const TgdbData& R, int32_t Which) {
  switch (Which) {
    case 1: return R.LatLow;
    case 2: return R.LatHigh;
    case 3: return R.LongLow;
    default: return R.LongHigh;
  }
}

/// The five indexes are permutations of the entries, with their keys, sorted.
void RequireSoundIndexes(const TGeoDB& DB, const char* When) {
  const int32_t N = DB.NumEntries();
  const auto& I0 = DB.IxItemID();
  Require(static_cast<int32_t>(I0.size()) == N, std::string(When) + ": item index count");
  // Seen marks positions already met; together with the size check equal to N, this proves each
  // index is a permutation with no duplicate.
  std::vector<uint8_t> Seen(static_cast<size_t>(N), 0);
  for (size_t k = 0; k < I0.size(); ++k) {
    const int32_t p = I0[k].index;
    Require(p >= 0 && p < N && !Seen[static_cast<size_t>(p)], std::string(When) + ": item index permutation");
    Seen[static_cast<size_t>(p)] = 1;
    // Index positions are 0-based, while GetSumdata counts entries from 1, hence p + 1.
    Require(I0[k].ItemID == DB.GetSumdata(p + 1).ItemId, std::string(When) + ": item index key");
    Require(k == 0 || I0[k - 1].ItemID <= I0[k].ItemID, std::string(When) + ": item index order");
  }
  for (int32_t w = 1; w <= 4; ++w) {
    const auto& Ix = DB.IxLL(w);
    Require(static_cast<int32_t>(Ix.size()) == N, std::string(When) + ": index count");
    std::fill(Seen.begin(), Seen.end(), 0);
    for (size_t k = 0; k < Ix.size(); ++k) {
      const int32_t p = Ix[k].index;
      Require(p >= 0 && p < N && !Seen[static_cast<size_t>(p)], std::string(When) + ": index permutation");
      Seen[static_cast<size_t>(p)] = 1;
      Require(SameBits(Ix[k].LLValue, Key(DB.GetSumdata(p + 1), w)), std::string(When) + ": index key");
      // Keys must ascend, with every NaN at the end: keys 1, 3, NaN, NaN pass, while 1, NaN, 2
      // fails the NaN last check at the 2.
      if (k > 0 && !std::isnan(Ix[k - 1].LLValue)) {
        Require(std::isnan(Ix[k].LLValue) || Ix[k - 1].LLValue <= Ix[k].LLValue, std::string(When) + ": index order");
      }
      if (k > 0 && std::isnan(Ix[k - 1].LLValue)) Require(std::isnan(Ix[k].LLValue), std::string(When) + ": NaN last");
    }
  }
}

void ReadEverything(TGeoDB& DB, const TScratchDir& Dir) {
  const int32_t N = std::min(DB.NumEntries(), kMaxEntriesRead);
  for (int32_t e = 1; e <= N; ++e) {
    const TgdbData R = DB.GetSumdata(e);
    Require(R.Name.size() <= 59, "name longer than 59");
    Require(R.ItemKind <= gitUndefined, "item kind out of range");
    const int32_t Found = DB.SearchForItemID(R.ItemId);
    Require(Found >= 1 && DB.GetSumdata(Found).ItemId == R.ItemId, "SearchForItemID misses an item");

    // A one-point sentinel: if RetrievePolygon returns false without raising, that point must
    // still be there.
    TgdbPolygon P = {{1.5f, 2.5f}};
    bool Ok = false;
    // CallGuarded returns true when a listed error was raised, so the untouched check runs only
    // for a plain false.
    if (!CallGuarded<EReadError, EVexaGeoDBError>("RetrievePolygon", [&] { Ok = DB.RetrievePolygon(e, P); }) && !Ok) {
      Require(P.size() == 1 && P[0].Latit == 1.5f, "RetrievePolygon false changed the polygon");
    }
    if (Ok) Require(static_cast<int64_t>(P.size()) == R.NumPoints, "RetrievePolygon count");

    TMetaInfo M;
    M.Caption = "untouched";
    TMemoryStream S;
    // Four written bytes leave both size and position at 4, which a false return must keep.
    S.WriteLE<int32_t>(42);
    Ok = false;
    if (!CallGuarded<EReadError, EVexaGeoDBError>("RetrieveBLOB stream", [&] { Ok = DB.RetrieveBLOB(e, M, S); }) &&
        !Ok) {
      Require(M.Caption == "untouched" && S.Size() == 4 && S.Position() == 4, "RetrieveBLOB false changed its outputs");
    }
    // On success the stream holds exactly the entry's bytes and has been rewound to the start.
    if (Ok) Require(S.Size() == R.Size() && S.Position() == 0, "RetrieveBLOB stream size");

    // The 0xCD fill shows whether a false return wrote into the buffer.
    std::vector<uint8_t> Buf(256, 0xCD);
    TMetaInfo M2;
    M2.Caption = "untouched";
    Ok = false;
    const bool Raised = CallGuarded<EReadError, EVexaGeoDBError>(
        "RetrieveBLOB buffer", [&] { Ok = DB.RetrieveBLOB(e, M2, Buf.data(), static_cast<int32_t>(Buf.size())); });
    if (!Raised && !Ok) Require(M2.Caption == "untouched" && Buf[0] == 0xCD, "RetrieveBLOB false changed the buffer");

    TMetaInfo M3;
    M3.Caption = "untouched";
    Ok = false;
    const std::string Target = Dir.File("out.bin");
    if (!CallGuarded<EReadError, EVexaGeoDBError>("RetrieveBLOB file", [&] { Ok = DB.RetrieveBLOB(e, Target, M3); }) &&
        !Ok) {
      Require(M3.Caption == "untouched", "RetrieveBLOB false changed the meta information");
    }
    TMetaInfo M4;
    // Only checks that GetMetaInfo lets no error other than EReadError escape.
    CallGuarded<EReadError>("GetMetaInfo", [&] { DB.GetMetaInfo(e, M4); });
  }
  (void)DB.SearchData("x");
  (void)DB.GetClosestLatLowIx(0.0f);
  (void)DB.GetClosestLongHighIx(std::numeric_limits<float>::quiet_NaN());
  (void)DB.GetClosestItemIDIx(1);
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  TScratchDir Dir;
  const std::string Base = Dir.File("db");
  size_t At = 0;
  for (int i = 0; i < 7; ++i) {
    size_t Len = 0;
    // Trace for Size 10 with prefix 03 00 00 00: file 0 gets bytes 4 to 6 and At becomes 7; with 3
    // bytes left there is no prefix, so files 1 to 6 are empty.
    if (i < 6 && Size - At >= 4) {
      Len = static_cast<size_t>(Data[At]) | static_cast<size_t>(Data[At + 1]) << 8 |
            static_cast<size_t>(Data[At + 2]) << 16 | static_cast<size_t>(Data[At + 3]) << 24;
      At += 4;
    } else if (i < 6) {
      At = Size;
    } else {
      if (Size - At >= 4) At += 4;
      Len = Size - At;
    }
    // A declared length past the end is cut to what remains, so Size - At never wraps.
    Len = std::min(Len, Size - At);
    WriteBytes(Base + kExts[i], Data + At, Len);
    At += Len;
  }

  TGeoDB DB(nullptr);
  DB.SetName("GeoDB1");
  // When the opening raised, the database must not count as open, and nothing more can be checked.
  if (CallGuarded<EVexaGeoDBError>("open", [&] { DB.SetDBName(Base); })) {
    Require(!DB.IsOpen(), "a failed opening left the database open");
    return 0;
  }
  RequireSoundIndexes(DB, "open");
  ReadEverything(DB, Dir);

  // changes
  const int32_t Before = DB.NumEntries();
  // Only adds that return a positive number are counted, so the entry count must grow by exactly
  // that many even if a later add raised.
  int32_t Added = 0;
  const uint8_t Blob[3] = {1, 2, 3};
  // (a forged HighestID of 2^31 - 1 leaves no item number: "database too large")
  CallGuarded<EVexaGeoDBError>("adds", [&] {
    if (DB.AddTown("fuzz town", 1, 2, {10.5f, 20.5f}, 3, 4, 5) > 0) ++Added;
    if (DB.AddRiver("fuzz river", {{1, 2}, {3, 4}}, 0, 0, 0, 0, 0, 0, 0, 0, 0) > 0) ++Added;
    if (DB.AddBLOB("fuzz blob", 0, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo(), Blob, 3) > 0) ++Added;
  });
  Require(DB.NumEntries() == Before + Added, "adds");
  DB.ReplaceTown(1, "replaced", 0, 0, {1, 1}, 0, 0, 0);
  TgdbData U = DB.GetSumdata(2);
  U.LatLow = -1;
  DB.UpdateBasicData(2, U);
  DB.DeleteData(1);
  // Indexes are recalculated after the replace, update and delete, and only then checked.
  DB.RecalcIndexes();
  RequireSoundIndexes(DB, "changed");
  CallGuarded<EReadError, EVexaGeoDBError>("GarbageCollection", [&] { DB.GarbageCollection(); });
  // Taken after GarbageCollection; the reopened database must report this same count.
  const int32_t After = DB.NumEntries();
  // An empty name is set before the second instance opens the same base path.
  DB.SetDBName("");

  TGeoDB Again(nullptr);
  Again.SetName("GeoDB2");
  Again.SetDBName(Base);
  Require(Again.NumEntries() == After, "reopening lost entries");
  RequireSoundIndexes(Again, "reopened");
  ReadEverything(Again, Dir);
  return 0;
}
