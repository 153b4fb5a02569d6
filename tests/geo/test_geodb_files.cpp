// The geographic database's files: what a new database holds, databases
// built byte by byte opening with the expected records, what the component
// writes decoded independently, and the checks made at opening.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <functional>
#include <filesystem>
#include <limits>

#include "foundation/Vexa_storage.h"
#include "geo/Vexa_geodb.h"
#include "platform/Vexa_exceptions.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"
#include "GeoDBBytes.h"

using namespace vexa;
using namespace vexa::testing::geodb_bytes;

namespace {

class GeoDBFiles : public ::testing::Test {
protected:
  vexa::testing::TempDir Dir;
  std::string Base() const { return Dir.File("db"); }
  // Reads the file with extension number i: 0 is the 120-byte summaries, 1 the data file with its
  // 260-byte header, and 2 to 6 the five indexes.
  TBytes File(int i) const { return ReadFile(Base() + kExts[i]); }
};

// A town summary: a single point, so each low bound equals its high bound. Kind 1 is read back as
// gitTown.
TRawSum Town(int32_t Id, const std::string& Name, float Lat, float Lon) {
  TRawSum R;
  R.ItemId = Id;
  R.Name = Name;
  R.LatLow = R.LatHigh = Lat;
  R.LongLow = R.LongHigh = Lon;
  R.ItemKind = 1;
  return R;
}

/// Checks that the five index files of Base hold one sorted record per
/// summary, their positions a permutation and their keys the summary fields.
void ExpectSoundIndexes(const std::string& Base) {
  const TBytes S = ReadFile(Base + ".vexagds");
  // Summaries are 120-byte records, and any remainder would fail the check here.
  ASSERT_EQ(S.size() % 120, 0u);
  const size_t N = S.size() / 120;
  for (int w = 0; w < 5; ++w) {
    const TBytes Ix = ReadFile(Base + kExts[2 + w]);
    // Every index holds one 8-byte record per summary: a 4-byte key and then a 4-byte zero-based
    // position.
    ASSERT_EQ(Ix.size(), 8 * N) << w;
    std::vector<int> Seen(N, 0);
    for (size_t k = 0; k < N; ++k) {
      const int32_t p = GetI32(Ix, 8 * k + 4);
      ASSERT_GE(p, 0);
      ASSERT_LT(static_cast<size_t>(p), N);
      ++Seen[static_cast<size_t>(p)];
      // Byte offset of the summary that this index record points to.
      const size_t Rec = 120 * static_cast<size_t>(p);
      if (w == 0) {
        // Index 0 is keyed by the 32-bit integer at the start of each record, the item number, and
        // is sorted ascending.
        EXPECT_EQ(GetI32(Ix, 8 * k), GetI32(S, Rec));
        if (k > 0) {
          EXPECT_LE(GetI32(Ix, 8 * k - 8), GetI32(Ix, 8 * k));
        }
      } else {
        // Indexes 1 to 4 take their keys from offsets 92, 96, 100 and 104, the LatLow, LatHigh,
        // LongLow and LongHigh floats. The raw bits must match and the float order must be
        // ascending.
        const size_t Field = std::array<size_t, 4>{92, 96, 100, 104}[static_cast<size_t>(w - 1)];
        EXPECT_EQ(Get32(Ix, 8 * k), Get32(S, Rec + Field));
        if (k > 0) {
          EXPECT_LE(GetF32(Ix, 8 * k - 8), GetF32(Ix, 8 * k));
        }
      }
    }
    // Each position appears exactly once, so the index is a permutation of the summaries.
    for (int c : Seen) EXPECT_EQ(c, 1);
  }
}

TEST_F(GeoDBFiles, NewDatabaseHasSevenFiles) {
  TGeoDB DB(nullptr);
  // The extension given is dropped and replaced by the component's own seven extensions.
  DB.SetDBName(Base() + ".anything");
  EXPECT_TRUE(DB.IsOpen());
  EXPECT_EQ(DB.NumEntries(), 0);
  EXPECT_EQ(DB.GetDBVersion(), 4);
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(std::filesystem::exists(Base() + kExts[i])) << kExts[i];
  // A new data file holds only the header, with highest item number 0, version 4, an empty
  // description and revision 0.
  EXPECT_EQ(File(1), Header(0, 4, "", 0));
  for (int i : {0, 2, 3, 4, 5, 6}) EXPECT_TRUE(File(i).empty());
  // On an empty database, the closest-LatLow lookup answers 1, and a search for an item number
  // answers 0 for "not found".
  EXPECT_EQ(DB.GetClosestLatLowIx(10), 1);
  EXPECT_EQ(DB.SearchForItemID(1), 0);
}

TEST_F(GeoDBFiles, OnlyTheLastNameLosesItsExtension) {
  // The folder's dot is not taken as an extension. Only the last path element is stripped.
  const std::string Folder = Dir.File("maps.v1");
  std::filesystem::create_directory(Folder);
  TGeoDB DB(nullptr);
  DB.SetDBName(Folder + "/alps");
  EXPECT_TRUE(std::filesystem::exists(Folder + "/alps.vexagdd"));
  // "alps.old.db" loses only ".db". DBName still reports the name exactly as given.
  DB.SetDBName(Folder + "/alps.old.db");
  EXPECT_TRUE(std::filesystem::exists(Folder + "/alps.old.vexagds"));
  EXPECT_EQ(DB.DBName(), Folder + "/alps.old.db");
  // An empty name closes the database.
  DB.SetDBName("");
  EXPECT_FALSE(DB.IsOpen());
  EXPECT_EQ(DB.DBName(), "");
}

TEST_F(GeoDBFiles, ByteBuiltDatabaseOpens) {
  TRawSum R1 = Town(7, "Graz", 47.07f, 15.44f);
  R1.Altitude = 353;
  R1.ClassFlag = 3;
  R1.Tag = -5;
  R1.Date = 45000.25;
  R1.StateFlag = 0x12345678;
  TRawSum R2;
  R2.ItemId = 9;
  R2.Name = "Mur";
  R2.ItemKind = 4;
  // The payload starts at byte 260, right after the header, where Pts is appended below. Its four
  // floats are two points, each stored latitude first.
  R2.BlobOffset = 260;
  R2.NumPoints = 2;
  R2.LatLow = 46.5f;
  R2.LatHigh = 47.5f;
  R2.LongLow = 14.0f;
  R2.LongHigh = 16.0f;
  TBytes Pts(16, 0);
  PutF32(Pts, 0, 46.5f);
  PutF32(Pts, 4, 14.0f);
  PutF32(Pts, 8, 47.5f);
  PutF32(Pts, 12, 16.0f);
  WriteDB(Base(), WithIndexes({R1, R2}, Concat({Header(9, 4, "Styria", 3), Pts})));
  // Kept so the check at the end can show that indexes which agree with the summaries are left as
  // they are.
  const TBytes Before = File(2);

  TGeoDB DB(nullptr);
  DB.SetDBName(Base());
  ASSERT_EQ(DB.NumEntries(), 2);
  EXPECT_EQ(DB.GetDescription(), "Styria");
  EXPECT_EQ(DB.GetRevision(), 3);
  const TgdbData A = DB.GetSumdata(1);
  EXPECT_EQ(A.ItemId, 7);
  EXPECT_EQ(A.Name, "Graz");
  EXPECT_EQ(A.Altitude, 353.0f);
  EXPECT_EQ(A.ClassFlag, 3);
  EXPECT_EQ(A.Tag, -5);
  EXPECT_EQ(A.Date, 45000.25);
  EXPECT_EQ(A.StateFlag, 0x12345678);
  EXPECT_EQ(A.ItemKind, gitTown);
  // R1 sets no payload, and it reads back as offset -1.
  EXPECT_EQ(A.BlobOffset, -1);
  EXPECT_EQ(DB.SearchForItemID(9), 2);
  TgdbPolygon P;
  ASSERT_TRUE(DB.RetrievePolygon(2, P));
  ASSERT_EQ(P.size(), 2u);
  EXPECT_EQ(P[1].Latit, 47.5f);
  EXPECT_EQ(P[1].Longit, 16.0f);
  EXPECT_EQ(File(2), Before);  // agreeing indexes are not rewritten
}

TEST_F(GeoDBFiles, WrittenBytesDecodeIndependently) {
  {
    TGeoDB DB(nullptr);
    DB.SetDBName(Base());
    // AddTown arguments in order: name, date, state flag, point, altitude, class flag and tag. The
    // byte checks below find each one at its own offset.
    EXPECT_EQ(DB.AddTown("Linz", 45001.5, 11, {48.3f, 14.3f}, 266, 2, 99), 1);
    EXPECT_EQ(DB.AddRiver("Enns", {{47.0f, 13.5f}, {48.2f, 14.5f}, {47.5f, 14.0f}}, 1, 0, 0, 0, 0, 0, 0, 0, 0), 2);
    EXPECT_EQ(DB.AddTown("Wels", 1, 0, {48.16f, 14.03f}, 0, 0, 0), 3);
    DB.SetDescription("Upper Austria");
  }
  const TBytes S = File(0);
  // Three records of 120 bytes.
  ASSERT_EQ(S.size(), 360u);
  // the town
  EXPECT_EQ(GetI32(S, 0), 1);
  EXPECT_EQ(S[4], 4);
  // Byte 4 holds the name length, 4. The name follows from byte 5 and is padded with spaces up to
  // byte 64.
  EXPECT_EQ(std::string(S.begin() + 5, S.begin() + 9), "Linz");
  for (size_t i = 9; i < 64; ++i) EXPECT_EQ(S[i], 0x20) << i;
  EXPECT_EQ(GetF32(S, 64), 266.0f);
  EXPECT_EQ(S[68], 2);
  for (size_t i : {69u, 70u, 71u, 109u, 110u, 111u, 117u, 118u, 119u}) EXPECT_EQ(S[i], 0) << i;
  EXPECT_EQ(GetI32(S, 72), 99);
  // Offset 76 is the payload offset, and -1 means the town has no payload.
  EXPECT_EQ(GetI32(S, 76), -1);
  EXPECT_EQ(GetF64(S, 80), 45001.5);
  EXPECT_EQ(GetI32(S, 88), 11);
  EXPECT_EQ(GetF32(S, 92), 48.3f);
  EXPECT_EQ(GetF32(S, 96), 48.3f);
  EXPECT_EQ(GetF32(S, 100), 14.3f);
  EXPECT_EQ(GetF32(S, 104), 14.3f);
  EXPECT_EQ(S[108], 1);
  EXPECT_EQ(GetI32(S, 112), 0);
  // the river: payload right after the header, bounds from the points
  EXPECT_EQ(GetI32(S, 120 + 76), 260);
  EXPECT_EQ(S[120 + 108], 4);
  EXPECT_EQ(GetI32(S, 120 + 112), 3);
  EXPECT_EQ(S[120 + 116], 0);
  // The river's bounds are the min and max of its points: latitudes 47.0 to 48.2 and longitudes
  // 13.5 to 14.5.
  EXPECT_EQ(GetF32(S, 120 + 92), 47.0f);
  EXPECT_EQ(GetF32(S, 120 + 96), 48.2f);
  EXPECT_EQ(GetF32(S, 120 + 100), 13.5f);
  EXPECT_EQ(GetF32(S, 120 + 104), 14.5f);
  const TBytes D = File(1);
  // The data file is the 260-byte header plus 3 points of 8 bytes each (24 bytes). The header
  // records highest item number 3 and the description that was set.
  ASSERT_EQ(D.size(), 260u + 24u);
  EXPECT_EQ(TBytes(D.begin(), D.begin() + 260), Header(3, 4, "Upper Austria", 0));
  // The second point sits at 260 + 8, stored as latitude, then longitude.
  EXPECT_EQ(GetF32(D, 260 + 8), 48.2f);
  EXPECT_EQ(GetF32(D, 260 + 12), 14.5f);
  ExpectSoundIndexes(Base());
}

TEST_F(GeoDBFiles, OneTownDatabaseAsDocumented) {
  {
    TGeoDB DB(nullptr);
    DB.SetDBName(Base());
    DB.AddTown("Graz", 45000.5, 7, {47.07f, 15.44f}, 353, 2, 99);
  }
  TRawSum R = Town(1, "Graz", 47.07f, 15.44f);
  R.Date = 45000.5;
  R.StateFlag = 7;
  R.Altitude = 353;
  R.ClassFlag = 2;
  R.Tag = 99;
  // The expected files are built independently from one raw summary, and all seven must match byte
  // for byte.
  const TRawDB Want = WithIndexes({R}, Header(1, 4, "", 0));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(File(i), Want.Files[i]) << kExts[i];
  // Offset 0x58 (88) is the state flag, whose low byte 7 comes first, so the layout is
  // little-endian. Offset 0x5C (92) begins LatLow.
  EXPECT_EQ(File(0)[0x58], 0x07);
  EXPECT_EQ(File(0)[0x5C], 0xAE);  // the dump in docs/FORMATS.md
}

TEST_F(GeoDBFiles, ExistingFileThatCannotBeOpenedIsNotTruncated) {
  {
    TGeoDB DB(nullptr);
    DB.SetDBName(Base());
    DB.AddTown("A", 0, 0, {1, 2}, 0, 0, 0);
  }
  const TBytes Before = File(0);
  // Root opens every file: the opening runs in a child as an ordinary user.
  ::chmod(Dir.Path().c_str(), 0777);
  // Only the summary file is made unreadable. The folder and the other files stay open to the
  // child after it drops its privileges.
  for (int i = 1; i < 7; ++i) ::chmod((Base() + kExts[i]).c_str(), 0666);
  ::chmod((Base() + ".vexagds").c_str(), 0);
  const pid_t Pid = ::fork();
  if (Pid == 0) {
    // Root ignores file permissions, so a root child switches to uid/gid 65534. Exit code 3 means
    // the switch failed, 0 means the expected EFOpenError, 1 means no error and 2 means any other
    // exception.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    int Code = 1;
    try {
      TGeoDB DB(nullptr);
      DB.SetDBName(Base());
    } catch (const EFOpenError&) {
      Code = 0;
    } catch (...) {
      Code = 2;
    }
    ::_exit(Code);
  }
  int Status = -1;
  ::waitpid(Pid, &Status, 0);
  // The summary file is made readable again before its contents are compared.
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0);
  ::chmod((Base() + ".vexagds").c_str(), 0644);
  // The failed opening must not have truncated or rewritten the unreadable summary file.
  EXPECT_EQ(File(0), Before);
}

TEST_F(GeoDBFiles, ExistingFolderInPlaceOfAFileIsRefusedAndKeepsTheOpenDatabase) {
  // A folder named like a file cannot be opened for reading (works as root too).
  TGeoDB DB(nullptr);
  DB.SetDBName(Base());
  DB.AddTown("A", 0, 0, {1, 2}, 0, 0, 0);
  const std::string Other = Dir.File("other");
  // A folder named like the summary file makes the new opening fail. The database that was open
  // keeps its name and its entries, and the folder stays.
  std::filesystem::create_directory(Other + ".vexagds");
  EXPECT_ANY_THROW(DB.SetDBName(Other));
  EXPECT_EQ(DB.DBName(), Base());
  EXPECT_EQ(DB.NumEntries(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(Other + ".vexagds"));
}

TEST_F(GeoDBFiles, FileAboveTheStorageLimitIsRefusedBeforeReading) {
  std::vector<TRawSum> Sums;
  // 100 summaries of 120 bytes make 12000 bytes, above the 4000-byte limit set below, so the
  // opening is refused before reading.
  for (int i = 0; i < 100; ++i) Sums.push_back(Town(i + 1, "T", 1, 1));
  WriteDB(Base(), WithIndexes(Sums, Header(100, 4, "", 0)));
  const uint64_t Old = StorageLimit();
  SetStorageLimit(4000);
  TGeoDB DB(nullptr);
  DB.SetName("GeoDB1");
  EXPECT_THROW_MSG(DB.SetDBName(Base()), EVexaGeoDBError, "Component \"GeoDB1\": not enough memory on heap");
  SetStorageLimit(Old);
  EXPECT_FALSE(DB.IsOpen());
  // With the old limit restored, the same files open with all 100 entries.
  DB.SetDBName(Base());
  EXPECT_EQ(DB.NumEntries(), 100);
}

TEST_F(GeoDBFiles, DamagedSummariesAndHeaderReadAsRuled) {
  TRawSum A = Town(5, "Abcdef", 1, 2);
  // A name length past the field reads as 59 characters, starting with the stored name.
  A.NameLength = 200;  // clamped to 59
  A.ItemKind = 17;     // unknown kind
  A.Closed = 7;        // any non-zero byte
  TRawSum B = Town(42, "B", 3, 4);
  // Header(highest item number 3, version 9, description, revision 1, ...). The description reads
  // back as 63 characters, and version 9 is accepted as it is.
  TRawDB Raw = WithIndexes({A, B}, Header(3, 9, "Description that is long", 1, 250));
  Raw.Files[0].resize(Raw.Files[0].size() + 50, 0xEE);  // partial record at the end
  WriteDB(Base(), Raw);
  TGeoDB DB(nullptr);
  DB.SetDBName(Base());
  // The trailing 50 bytes are less than one record and are not counted.
  ASSERT_EQ(DB.NumEntries(), 2);
  const TgdbData R = DB.GetSumdata(1);
  EXPECT_EQ(R.Name.size(), 59u);
  EXPECT_EQ(R.Name.substr(0, 6), "Abcdef");
  EXPECT_EQ(R.ItemKind, gitUndefined);
  EXPECT_TRUE(R.Closed);
  EXPECT_EQ(DB.GetDBVersion(), 9);                    // accepted and reported
  // The header's highest number 3 is below item 42, so it is raised to 42.
  EXPECT_EQ(DB.SystemData().HighestID, 42);           // raised to the largest item number
  EXPECT_EQ(DB.GetDescription().size(), 63u);          // clamped to the field
  // the next item is written at 120 * NumEntries, over the partial record
  EXPECT_EQ(DB.AddTown("C", 0, 0, {5, 6}, 0, 0, 0), 3);
  // The new item is written at 120 * 2 = 240, over the partial record, so the file ends at 360
  // bytes rather than growing past the garbage. It takes item number 43.
  EXPECT_EQ(DB.GetSumdata(3).ItemId, 43);
  EXPECT_EQ(File(0).size(), 360u);
}

TEST_F(GeoDBFiles, ShortDataFileGetsTheDefaultHeader) {
  TRawSum A = Town(1, "A", 1, 2);
  // Data files of 0, 1 or 259 bytes are all shorter than the 260-byte header. Each falls back to
  // version 4, with the highest item number raised to 1 from the one summary.
  for (size_t Len : {0u, 1u, 259u}) {
    TRawDB Raw = WithIndexes({A}, TBytes(Len, 0x55));
    WriteDB(Base(), Raw);
    TGeoDB DB(nullptr);
    DB.SetDBName(Base());
    EXPECT_EQ(DB.GetDBVersion(), 4) << Len;
    EXPECT_EQ(DB.SystemData().HighestID, 1) << Len;
    ASSERT_EQ(DB.AddRiver("R", {{1, 1}}, 0, 0, 0, 0, 0, 0, 0, 0, 0), 2);
    // The default header is written, so the first payload again lands at 260.
    EXPECT_EQ(DB.GetSumdata(2).BlobOffset, 260) << Len;
  }
}

TEST_F(GeoDBFiles, DisagreeingIndexesAreRebuiltAndWritten) {
  // Summaries are stored in item order 3, 1, 2, so item 1 is entry 2. LatLow 10 is the smallest
  // key, so it sits first in the LatLow index at zero-based position 1.
  const std::vector<TRawSum> Sums = {Town(3, "C", 30, 3), Town(1, "A", 10, 1), Town(2, "B", 20, 2)};
  struct TCase {
    const char* What;
    int File;
    std::function<void(TBytes&)> Damage;
  };
  // Each case damages one index file: too few records, a trailing byte, position 3 out of range
  // for 3 entries, a negative position, a repeated position, a wrong key, swapped records, or an
  // emptied file.
  const std::vector<TCase> Cases = {
      {"count", 2, [](TBytes& B) { B.resize(16); }},
      {"partial record", 3, [](TBytes& B) { B.push_back(0); }},
      {"index out of range", 4, [](TBytes& B) { PutI32(B, 4, 3); }},
      {"negative index", 5, [](TBytes& B) { PutI32(B, 12, -1); }},
      {"repeated index", 6, [](TBytes& B) { PutI32(B, 4, GetI32(B, 12)); }},
      {"key bits", 3, [](TBytes& B) { PutF32(B, 0, 10.5f); }},
      {"order", 2, [](TBytes& B) {
         // Swaps the first two 8-byte records, so the keys are out of order.
         TBytes C = B;
         std::copy(C.begin(), C.begin() + 8, B.begin() + 8);
         std::copy(C.begin() + 8, C.begin() + 16, B.begin());
       }},
      {"empty file", 6, [](TBytes& B) { B.clear(); }},
  };
  for (const TCase& C : Cases) {
    TRawDB Raw = WithIndexes(Sums, Header(3, 4, "", 0));
    C.Damage(Raw.Files[C.File]);
    WriteDB(Base(), Raw);
    TGeoDB DB(nullptr);
    DB.SetDBName(Base());
    // After opening with any one of these damages, lookups answer as with sound indexes, and all
    // five index files are rewritten to equal the sound ones.
    EXPECT_EQ(DB.SearchForItemID(1), 2) << C.What;
    EXPECT_EQ(DB.GetIxLatLow(1).index, 1) << C.What;
    ExpectSoundIndexes(Base());
    const TRawDB Sound = WithIndexes(Sums, Header(3, 4, "", 0));
    for (int f = 2; f < 7; ++f) EXPECT_EQ(File(f), Sound.Files[f]) << C.What << " " << f;
  }
}

TEST_F(GeoDBFiles, NaNKeysSortLast) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  // LatLow keys are NaN, 5 and -5 for entries 1, 2 and 3.
  std::vector<TRawSum> Sums = {Town(1, "A", NaN, 3), Town(2, "B", 5, NaN), Town(3, "C", -5, 1)};
  TRawDB Raw = WithIndexes(Sums, Header(3, 4, "", 0));
  // The LatLow index is emptied so that the opening must rebuild it.
  Raw.Files[3].clear();  // rebuilt
  WriteDB(Base(), Raw);
  TGeoDB DB(nullptr);
  DB.SetDBName(Base());
  // The rebuilt order is -5 (entry 3), then 5 (entry 2), then NaN (entry 1) at position 3.
  EXPECT_EQ(DB.GetIxLatLow(1).index, 2);
  EXPECT_EQ(DB.GetIxLatLow(2).index, 1);
  EXPECT_TRUE(std::isnan(DB.GetIxLatLow(3).LLValue));
  // Here the lookup answers position 2 for 0, and position 3, the NaN slot, both for 100 and for
  // NaN.
  EXPECT_EQ(DB.GetClosestLatLowIx(0), 2);
  EXPECT_EQ(DB.GetClosestLatLowIx(100), 3);
  EXPECT_EQ(DB.GetClosestLatLowIx(NaN), 3);
  EXPECT_EQ(DB.AddTown("D", 0, 0, {NaN, NaN}, 0, 0, 0), 4);
  // Entry 4's NaN joins entry 1's at the end. Positions 3 and 4 hold zero-based indexes 0 and 3 in
  // either order, and these sum to 3.
  EXPECT_EQ(DB.GetIxLatLow(3).index + DB.GetIxLatLow(4).index, 3);  // both NaN at the end
}

TEST_F(GeoDBFiles, ReadSystemInformationWithoutOpening) {
  WriteDB(Base(), WithIndexes({}, Header(17, 4, "Info", 8)));
  // The header is read from the data file, although the summary file's name is given. The four
  // header fields come back as written.
  const TgdbSystemData S = ReadSystemInformation(Base() + ".vexagds");
  EXPECT_EQ(S.HighestID, 17);
  EXPECT_EQ(S.DBVersion, 4);
  EXPECT_EQ(S.Description, "Info");
  EXPECT_EQ(S.Revision, 8);
  // A missing database raises EFOpenError. A data file shorter than the 260-byte header raises
  // EReadError.
  EXPECT_THROW(ReadSystemInformation(Dir.File("missing")), EFOpenError);
  WriteFile(Dir.File("short.vexagdd"), TBytes(259, 0));
  EXPECT_THROW(ReadSystemInformation(Dir.File("short")), EReadError);
}

}  // namespace
