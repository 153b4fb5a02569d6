// The corruption corpus (GeoDBCorpus.h) opened case by case under a lowered
// storage limit: each gives its ruled result, the indexes afterwards agree
// with the summaries, and refused payload reads leave the outputs untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "foundation/Vexa_storage.h"
#include "geo/Vexa_geodb.h"
#include "GeoDBCorpus.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

using namespace vexa;
using namespace vexa::testing::geodb_bytes;

namespace {

// Sets the global storage limit for its lifetime and restores the previous value on destruction,
// so leaving the scope by `continue` or a failed assertion never carries the lowered limit into
// the next case.
struct ScopedLimit {
  explicit ScopedLimit(uint64_t Bytes) : Old(StorageLimit()) { SetStorageLimit(Bytes); }
  ~ScopedLimit() { SetStorageLimit(Old); }
  uint64_t Old;
};

// Maps an index number to the summary key that index sorts: 1 is LatLow, 2 LatHigh, 3 LongLow, and
// any other value LongHigh.
float KeyOf(const TgdbData& R, int w) {
  return w == 1 ? R.LatLow : w == 2 ? R.LatHigh : w == 3 ? R.LongLow : R.LongHigh;
}

TEST(GeoDBCorpus, EveryCaseGivesItsRuledResult) {
  for (const TCorpusCase& C : GeoDBCorpus()) {
    SCOPED_TRACE(C.Name);
    vexa::testing::TempDir Dir;
    const std::string Base = Dir.File("db");
    WriteDB(Base, C.DB);
    TGeoDB DB(nullptr);
    DB.SetName("Corpus");
    {
      // A case without its own limit opens under 1 MiB (1 << 20 = 1048576 bytes). The limit covers
      // only the opening, because the scope closes before the checks.
      ScopedLimit Limit(C.StorageLimit ? C.StorageLimit : uint64_t{1} << 20);
      if (C.StorageLimit) {
        EXPECT_THROW_MSG(DB.SetDBName(Base), EVexaGeoDBError, "Component \"Corpus\": not enough memory on heap");
        EXPECT_FALSE(DB.IsOpen());
        // Leaving the block runs the ScopedLimit destructor, so the old limit is back before the
        // next case starts.
        continue;
      }
      DB.SetDBName(Base);
    }
    ASSERT_EQ(DB.NumEntries(), C.Entries);
    // indexes: sorted permutations with the summaries' keys, also on disk
    for (int w = 1; w <= 4; ++w) {
      const auto& Ix = DB.IxLL(w);
      ASSERT_EQ(static_cast<int32_t>(Ix.size()), C.Entries);
      std::vector<int> Seen(Ix.size(), 0);
      for (size_t k = 0; k < Ix.size(); ++k) {
        ++Seen.at(static_cast<size_t>(Ix[k].index));
        // Index positions are zero-based, while GetSumdata takes a one-based entry number, hence
        // the + 1.
        const float Key = KeyOf(DB.GetSumdata(Ix[k].index + 1), w);
        // Compared bit for bit, so a NaN key still matches its summary's NaN.
        EXPECT_EQ(std::memcmp(&Key, &Ix[k].LLValue, 4), 0);
        // Keys that are not NaN must never decrease, and after a NaN every later key must be NaN.
        // Together these keep NaNs only at the end.
        if (k > 0 && !std::isnan(Ix[k].LLValue)) {
          EXPECT_LE(Ix[k - 1].LLValue, Ix[k].LLValue);
        }
        if (k > 0 && std::isnan(Ix[k - 1].LLValue)) {
          EXPECT_TRUE(std::isnan(Ix[k].LLValue));
        }
      }
      for (int s : Seen) EXPECT_EQ(s, 1);
      // Each index file holds 8 bytes per entry, which shows the index was also written to disk.
      EXPECT_EQ(ReadFile(Base + kExts[2 + w]).size(), 8 * Ix.size());
    }
    for (int32_t e = 1; e <= DB.NumEntries(); ++e) {
      EXPECT_EQ(DB.SearchForItemID(DB.GetSumdata(e).ItemId), e);
      EXPECT_LE(DB.GetSumdata(e).Name.size(), 59u);
      EXPECT_LE(DB.GetSumdata(e).ItemId, DB.SystemData().HighestID);
    }
    EXPECT_LE(DB.GetDescription().size(), 63u);
    // Sentinels: a one-point polygon, a caption, a 2-byte stream and a buffer whose first byte is
    // 0xEE. Every refused read must leave each of them as it was.
    TgdbPolygon P = {{7, 7}};
    TMetaInfo M;
    M.Caption = "kept";
    TMemoryStream S;
    S.WriteLE<int16_t>(1);
    uint8_t Buf[8] = {0xEE};
    if (C.PayloadRefused) {
      EXPECT_FALSE(DB.RetrievePolygon(1, P));
      EXPECT_FALSE(DB.RetrieveBLOB(1, M, S));
      EXPECT_FALSE(DB.RetrieveBLOB(1, M, Buf, 8));
      EXPECT_FALSE(DB.RetrieveBLOB(1, Dir.File("out"), M));
      EXPECT_FALSE(DB.GetMetaInfo(1, M));
      EXPECT_FALSE(DB.UpdateMetaInfo(1, M));
      EXPECT_EQ(P.size(), 1u);
      EXPECT_EQ(M.Caption, "kept");
      EXPECT_EQ(S.Size(), 2);
      EXPECT_EQ(Buf[0], 0xEE);
      EXPECT_FALSE(std::filesystem::exists(Dir.File("out")));
      // GarbageCollection succeeds when the first entry has no payload, but raises EReadError when
      // it would have to copy an unreadable one.
      if (DB.GetSumdata(1).BlobOffset < 0) {
        EXPECT_GE(DB.GarbageCollection(), 0);  // a negative offset means no payload
      } else {
        EXPECT_THROW(DB.GarbageCollection(), EReadError);
      }
    } else if (C.Name == "sound") {
      ASSERT_TRUE(DB.RetrievePolygon(1, P));
      EXPECT_EQ(P.size(), 2u);
      ASSERT_TRUE(DB.RetrieveBLOB(2, M, Buf, 8));
      EXPECT_EQ(Buf[4], 50);
      EXPECT_EQ(M.FilePath, "/path/blob.bin");
      EXPECT_EQ(DB.GarbageCollection(), 0);
    }
    // the database stays usable
    const int32_t N = DB.NumEntries();
    // Adding returns entry N + 1, and the new item takes the highest item number.
    EXPECT_EQ(DB.AddTown("new", 0, 0, {1, 1}, 0, 0, 0), N + 1);
    EXPECT_EQ(DB.GetSumdata(N + 1).ItemId, DB.SystemData().HighestID);
  }
}

}  // namespace
