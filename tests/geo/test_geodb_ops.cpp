// TGeoDB's operations: the documented edge cases and messages, BLOB round
// trips, a random sequence against an independent model, LazyWrite, and the
// rulings on hostile or failing cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <tuple>

#include "foundation/Vexa_math1.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_vexabase.h"
#include "geo/Vexa_geodb.h"
#include "platform/Vexa_dateutils.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_fileutils.h"
#include "GeoDBBytes.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

using namespace vexa;
using namespace vexa::testing::geodb_bytes;

namespace {

// Fixture giving each test a fresh database in its own temporary folder. The component name "Geo1"
// is what every expected error message quotes. File(i) reads the raw bytes of one of the
// database's files, chosen by its index into kExts. Tests compare those bytes to prove an
// operation left the disk unchanged.
class GeoDBOps : public ::testing::Test {
protected:
  // SetDBName runs in the constructor so that every test body starts with an open, empty database
  // at Dir/db.
  GeoDBOps() {
    DB.SetName("Geo1");
    DB.SetDBName(Base());
  }
  std::string Base() const { return Dir.File("db"); }
  TBytes File(int i) const { return ReadFile(Base() + kExts[i]); }
  // Adds a town at one point and returns the new entry's one-based position, or -1 when the
  // database is not open.
  int32_t Town(const std::string& Name, float Lat, float Lon) { return DB.AddTown(Name, 1, 0, {Lat, Lon}, 0, 0, 0); }
  // Adds a BLOB from memory. The size is narrowed to int32_t, so callers keep Data well under 2
  // GiB. The default TMetaInfo gives empty meta fields.
  int32_t Blob(const std::string& Name, const TBytes& Data, const TMetaInfo& M = TMetaInfo()) {
    return DB.AddBLOB(Name, 2, 0, 1, 2, 3, 4, 0, 0, 0, M, Data.data(), static_cast<int32_t>(Data.size()));
  }

  vexa::testing::TempDir Dir;
  // No owner is passed, so the destructor's behaviour is the only thing that writes pending state
  // when the fixture is torn down.
  TGeoDB DB{nullptr};
};

TBytes Pattern(size_t N, uint32_t Seed) {
  TBytes B(N);
  std::mt19937 G(Seed);
  for (auto& b : B) b = static_cast<uint8_t>(G());
  return B;
}

// The stored bounds are the min/max over the three points: latitudes 47.1, 46.9 and 47.4 give
// 46.9..47.4, and longitudes 15.2, 15.9 and 15.5 give 15.2..15.9. The numeric bound-like arguments
// passed to AddRiver (-10, 99, -170, 170) do not show up in the summary.
TEST_F(GeoDBOps, AddRiverTakesBoundsFromThePoints) {
  const TgdbPolygon P = {{47.1f, 15.2f}, {46.9f, 15.9f}, {47.4f, 15.5f}};
  ASSERT_EQ(DB.AddRiver("Mur", P, 3, 0, -10, 99, -170, 170, 300, 0, 0), 1);
  const TgdbData R = DB.GetSumdata(1);
  EXPECT_EQ(R.ItemKind, gitRiver);
  EXPECT_EQ(R.NumPoints, 3);
  EXPECT_FALSE(R.Closed);
  EXPECT_EQ(R.LatLow, 46.9f);
  EXPECT_EQ(R.LatHigh, 47.4f);
  EXPECT_EQ(R.LongLow, 15.2f);
  EXPECT_EQ(R.LongHigh, 15.9f);
  TgdbPolygon Back;
  ASSERT_TRUE(DB.RetrievePolygon(1, Back));
  ASSERT_EQ(Back.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Back[i].Latit, P[i].Latit);
    EXPECT_EQ(Back[i].Longit, P[i].Longit);
  }
  // The same points as a lake come back Closed. A border built with false stays open, so Closed
  // follows the kind and the flag, not the shape.
  ASSERT_EQ(DB.AddLake("See", P, 3, 0, 0, 0, 0, 0, 0, 0, 0), 2);
  EXPECT_TRUE(DB.GetSumdata(2).Closed);
  ASSERT_EQ(DB.AddBorder("B", P, false, 3, 0, 0, 0, 0, 0, 0, 0, 0), 3);
  EXPECT_FALSE(DB.GetSumdata(3).Closed);
}

// A town stores only its summary. BlobOffset stays -1 and all four bounds collapse onto its single
// point.
TEST_F(GeoDBOps, TownHasNoPayload) {
  ASSERT_EQ(Town("Graz", 47.07f, 15.44f), 1);
  const TgdbData R = DB.GetSumdata(1);
  EXPECT_EQ(R.BlobOffset, -1);
  EXPECT_EQ(R.LatLow, 47.07f);
  EXPECT_EQ(R.LatHigh, 47.07f);
  EXPECT_EQ(R.LongLow, 15.44f);
  EXPECT_EQ(R.LongHigh, 15.44f);
  EXPECT_EQ(ExtractLocation(R).Longit, 15.44f);
  TgdbPolygon P = {{1, 2}};
  // RetrievePolygon fails for a payload-less entry and leaves the caller's polygon as it was (one
  // point), instead of clearing it.
  EXPECT_FALSE(DB.RetrievePolygon(1, P));
  EXPECT_EQ(P.size(), 1u);
}

// Deletion moves the last entry into the freed slot. After deleting entry 1, the town with ID 3
// sits at position 1, ID 2 stays at 2, and ID 1 is no longer found (0).
TEST_F(GeoDBOps, SearchForItemIDAfterDelete) {
  Town("A", 1, 1);
  Town("B", 2, 2);
  Town("C", 3, 3);
  DB.DeleteData(1);
  EXPECT_EQ(DB.NumEntries(), 2);
  EXPECT_EQ(DB.SearchForItemID(3), 1);
  EXPECT_EQ(DB.SearchForItemID(1), 0);
  EXPECT_EQ(DB.SearchForItemID(2), 2);
  // The summary file is checked directly after the delete: its size, and the first int32 holding
  // 3, the ID now at position 1.
  EXPECT_EQ(File(0).size(), 240u);
  EXPECT_EQ(GetI32(File(0), 0), 3);
  // the indexes on disk follow
  TGeoDB Again(nullptr);
  Again.SetDBName(Base());
  EXPECT_EQ(Again.SearchForItemID(3), 1);
  // Index records hold a zero-based entry number. Index 1 is entry 2, town B, the lowest latitude
  // (2) now that A is gone.
  EXPECT_EQ(Again.GetIxLatLow(1).index, 1);
}

// An empty database answers every lookup with defaults instead of failing. GetSumdata beyond the
// end returns a cleared record, index reads return zeros, and every GetClosest search returns 1,
// one past the zero entries.
TEST_F(GeoDBOps, EmptyAndClosedDatabaseLookups) {
  const TgdbData R = DB.GetSumdata(5);
  EXPECT_EQ(R.BlobOffset, -1);
  EXPECT_EQ(R.ItemKind, gitUndefined);
  EXPECT_EQ(R.Date, 0);
  EXPECT_EQ(R.Name, "");
  EXPECT_EQ(DB.GetIxItemID(1).ItemID, 0);
  EXPECT_EQ(DB.GetIxLongHigh(0).index, 0);
  for (float V : {-1e30f, 0.0f, 1e30f}) {
    EXPECT_EQ(DB.GetClosestLatLowIx(V), 1);
    EXPECT_EQ(DB.GetClosestLongHighIx(V), 1);
  }
  EXPECT_EQ(DB.GetClosestItemIDIx(7), 1);
  EXPECT_EQ(DB.SearchForItemID(0), 0);
  // Without SetDBName there is nothing open: adds, replaces and GarbageCollection return -1,
  // retrieval fails, and DeleteData and SetDescription are silent no-ops.
  TGeoDB Closed(nullptr);
  EXPECT_EQ(Closed.AddTown("x", 0, 0, {0, 0}, 0, 0, 0), -1);
  EXPECT_EQ(Closed.ReplaceTown(1, "x", 0, 0, {0, 0}, 0, 0, 0), -1);
  EXPECT_EQ(Closed.GarbageCollection(), -1);
  TgdbPolygon P;
  EXPECT_FALSE(Closed.RetrievePolygon(1, P));
  Closed.DeleteData(1);
  Closed.SetDescription("x");
  EXPECT_EQ(Closed.GetDescription(), "");
}

// The latitudes 5, 1, 3, 3 and 9 sort to 1, 3, 3, 5, 9. The result is the first one-based position
// whose key is not below V: 3 gives 2 (the first of the ties), 3.5 gives 4, 9 gives 5, and 10
// gives 6, one past the end.
TEST_F(GeoDBOps, GetClosestIsTheFirstPositionNotBelow) {
  for (float V : {5.0f, 1.0f, 3.0f, 3.0f, 9.0f}) Town("T", V, -V);
  EXPECT_EQ(DB.GetClosestLatLowIx(0), 1);
  EXPECT_EQ(DB.GetClosestLatLowIx(3), 2);
  EXPECT_EQ(DB.GetClosestLatLowIx(3.5f), 4);
  EXPECT_EQ(DB.GetClosestLatLowIx(9), 5);
  EXPECT_EQ(DB.GetClosestLatLowIx(10), 6);
  // Longitudes are the negated values, sorted as -9, -5, -3, -3, -1, so -3 first appears at
  // position 3. Item IDs 1..5 put 4 at 4 and 99 at one past the end, 6.
  EXPECT_EQ(DB.GetClosestLongHighIx(-3), 3);
  EXPECT_EQ(DB.GetClosestItemIDIx(4), 4);
  EXPECT_EQ(DB.GetClosestItemIDIx(99), 6);
}

// A 100-byte BLOB is read into a 99-byte buffer. The call throws, but the meta information has
// already been copied into Got by then.
TEST_F(GeoDBOps, RetrieveIntoSmallBufferRaisesWithMetaRead) {
  TMetaInfo M;
  M.Keywords = "kw";
  M.Caption = "cap";
  ASSERT_EQ(Blob("b.bin", Pattern(100, 1), M), 1);
  TMetaInfo Got;
  TBytes Buf(99);
  EXPECT_THROW_MSG(DB.RetrieveBLOB(1, Got, Buf.data(), 99), EVexaGeoDBError,
                   "Component \"Geo1\": RetrieveBLOB: BLOB to be retrieved is larger than SizeOfBlobData.");
  EXPECT_EQ(Got.Keywords, "kw");
  EXPECT_EQ(Got.Caption, "cap");
  TMetaInfo Null;
  EXPECT_THROW(DB.RetrieveBLOB(1, Null, nullptr, 1000), EVexaGeoDBError);  // a null buffer holds nothing
}

// Latitudes are clamped to ±90 and longitudes to ±180. The magnitude is formatted by DegreeToStr
// and the sign becomes an S/N or W/E suffix, with zero counting as N.
TEST(GeoDBUnit, GeoLatitudeAndLongitude) {
  EXPECT_EQ(GeoLatitude(-95, dfDecDeg, 2), DegreeToStr(90, dfDecDeg, 2) + " S");
  EXPECT_EQ(GeoLatitude(-95, dfDecDeg, 2), "90.00\xC2\xB0 S");
  EXPECT_EQ(GeoLatitude(95, dfDecDeg, 1), "90.0\xC2\xB0 N");
  EXPECT_EQ(GeoLatitude(-12.5, dfDegMin, 1), DegreeToStr(12.5, dfDegMin, 1) + " S");
  EXPECT_EQ(GeoLatitude(0, dfPlain, 0), DegreeToStr(0, dfPlain, 0) + " N");
  EXPECT_EQ(GeoLongitude(-200, dfDecDeg, 0), DegreeToStr(180, dfDecDeg, 0) + " W");
  EXPECT_EQ(GeoLongitude(15.25, dfDegMinSec, 1), DegreeToStr(15.25, dfDegMinSec, 1) + " E");
}

// The clock is pinned so that ClearGdbData's Date can be compared exactly. ResetClock runs before
// the asserts, so a failing check cannot leave the fixed clock in place for later tests.
TEST(GeoDBUnit, ClearRoutinesAndNames) {
  SetClock([] { return 44000.75; });
  TgdbData R;
  R.ItemId = 5;
  R.Name = "x";
  R.Closed = true;
  R.ItemKind = gitRiver;
  ClearGdbData(R);
  ResetClock();
  EXPECT_EQ(R.ItemId, 0);
  EXPECT_EQ(R.Name, "");
  EXPECT_EQ(R.BlobOffset, -1);
  EXPECT_EQ(R.ItemKind, gitUndefined);
  EXPECT_FALSE(R.Closed);
  EXPECT_EQ(R.Date, 44000.75);
  // ClearMetaInfo empties all five string fields, so their concatenation is empty.
  TMetaInfo M{"a", "b", "c", "d", "e"};
  ClearMetaInfo(M);
  EXPECT_EQ(M.Keywords + M.Caption + M.FilePath + M.Descriptor + M.Comment, "");
  EXPECT_STREQ(GDB_ITEMNAMES[gitBLOB], "BLOB");
  EXPECT_STREQ(GDB_ITEMNAMES[gitUndefined], "Undefined");
}

// Each size goes in by all three entry routes (memory, stream and file path) and comes out by all
// three exit routes. The sizes include 0, 1, and 16383..16385 around a power of two.
TEST_F(GeoDBOps, BlobsRoundTripThroughFileMemoryAndStream) {
  for (size_t N : {0u, 1u, 16383u, 16384u, 16385u, 40000u}) {
    const TBytes Data = Pattern(N, static_cast<uint32_t>(N));
    TMetaInfo M;
    M.Comment = "n=" + std::to_string(N);
    // from memory
    const int32_t E1 = Blob("mem" + std::to_string(N), Data, M);
    // from a stream
    TMemoryStream S;
    // WriteBuffer is skipped for N = 0, because Data.data() may be null for an empty vector.
    if (N) S.WriteBuffer(Data.data(), static_cast<int64_t>(N));
    const int32_t E2 = DB.AddBLOB("stream", 0, 0, 0, 0, 0, 0, 0, 0, 0, M, S);
    // from a file
    const std::string Src = Dir.File("src.bin");
    WriteFile(Src, Data);
    const int32_t E3 = DB.AddBLOB(Src, 0, 0, 0, 0, 0, 0, 0, 0, 0, M);
    // When the BLOB is added from a file, the entry name is the file's base name, not the full
    // path.
    EXPECT_EQ(DB.GetSumdata(E3).Name, "src.bin");
    for (int32_t E : {E1, E2, E3}) {
      ASSERT_GT(E, 0);
      EXPECT_EQ(DB.GetSumdata(E).Size(), static_cast<int32_t>(N));
      TMetaInfo Got;
      // The buffer is one byte longer and filled with 0xAA, so the check at Buf[N] proves
      // retrieval writes no byte past the BLOB's size.
      TBytes Buf(N + 1, 0xAA);
      ASSERT_TRUE(DB.RetrieveBLOB(E, Got, Buf.data(), static_cast<int32_t>(Buf.size())));
      EXPECT_EQ(TBytes(Buf.begin(), Buf.begin() + static_cast<long>(N)), Data) << N;
      EXPECT_EQ(Buf[N], 0xAA);
      EXPECT_EQ(Got.Comment, M.Comment);
      TMemoryStream Out;
      // The four bytes written first must not survive. The stream is expected to end up holding
      // exactly the BLOB, rewound to position 0.
      Out.WriteLE<int32_t>(77);
      ASSERT_TRUE(DB.RetrieveBLOB(E, Got, Out));
      EXPECT_EQ(Out.Size(), static_cast<int64_t>(N));
      EXPECT_EQ(Out.Position(), 0);
      // For N = 0 the stream's memory is not read at all, because Memory() may not point at
      // anything.
      EXPECT_TRUE(N == 0 || std::equal(Data.begin(), Data.end(), Out.Memory()));
      const std::string Target = Dir.File("out.bin");
      ASSERT_TRUE(DB.RetrieveBLOB(E, Target, Got));
      EXPECT_EQ(ReadFile(Target), Data);
    }
  }
}

// Nested 70-character folders push the source path past 127 characters. The stored FilePath is cut
// to its first 127 characters, while reading still uses the full path.
TEST_F(GeoDBOps, BlobFromFileStoresTheLongPathCutAndReadsTheWholeName) {
  std::string Sub = Dir.File(std::string(70, 'd'));
  std::filesystem::create_directories(Sub + "/" + std::string(70, 'e'));
  const std::string Src = Sub + "/" + std::string(70, 'e') + "/data.bin";
  ASSERT_GT(Src.size(), 127u);
  WriteFile(Src, Pattern(500, 3));
  double Age = 0;
  ASSERT_TRUE(FileAge(Src, Age));
  TMetaInfo M;
  const int32_t E = DB.AddBLOB(Src, 5, 0, 0, 0, 0, 0, 0, 0, 0, M);
  ASSERT_EQ(E, 1);
  // A BLOB added from a file takes the file's age as its Date instead of the current time.
  EXPECT_EQ(DB.GetSumdata(E).Date, Age);
  EXPECT_EQ(DB.GetSumdata(E).Size(), 500);
  TMetaInfo Got;
  ASSERT_TRUE(DB.GetMetaInfo(E, Got));
  EXPECT_EQ(Got.FilePath, Src.substr(0, 127));
  TMemoryStream Out;
  ASSERT_TRUE(DB.RetrieveBLOB(E, Got, Out));
  EXPECT_TRUE(std::equal(Out.Memory(), Out.Memory() + 500, Pattern(500, 3).begin()));
  // three names: content from the file, the stored path as given, meta read back
  TMetaInfo M3;
  M3.Keywords = "k";
  // This overload reads the content from Src, takes the entry name from the base name of the
  // second path, and writes the third path into the caller's TMetaInfo. Keywords already set there
  // stay as they were.
  const int32_t E3 = DB.AddBLOB(Src, "/x/y/Name.dat", "C:/orig/path.dat", 0, 0, 0, 0, 0, 0, 0, 0, 0, M3);
  EXPECT_EQ(DB.GetSumdata(E3).Name, "Name.dat");
  EXPECT_EQ(M3.FilePath, "C:/orig/path.dat");
  EXPECT_EQ(M3.Keywords, "k");
}

// A source file that cannot be opened throws EFOpenError before anything changes. Entry count,
// both database files and HighestID are unchanged, so no ID is used up.
TEST_F(GeoDBOps, MissingBlobSourceChangesNothing) {
  Town("A", 1, 1);
  const TBytes D = File(1), S = File(0);
  EXPECT_THROW(DB.AddBLOB(Dir.File("none.bin"), 0, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo()), EFOpenError);
  EXPECT_EQ(DB.NumEntries(), 1);
  EXPECT_EQ(File(1), D);
  EXPECT_EQ(File(0), S);
  EXPECT_EQ(DB.SystemData().HighestID, 1);
}

TEST_F(GeoDBOps, BadBlobArgumentsWriteNothing) {
  const TBytes D = File(1);
  uint8_t One = 1;
  // A negative size, or a null pointer with a positive size, returns -1 and writes nothing. A null
  // pointer with size 0 is accepted as an empty BLOB.
  EXPECT_EQ(DB.AddBLOB("x", 0, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo(), &One, -1), -1);
  EXPECT_EQ(DB.AddBLOB("x", 0, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo(), nullptr, 5), -1);
  EXPECT_EQ(DB.NumEntries(), 0);
  EXPECT_EQ(File(1), D);
  EXPECT_EQ(DB.AddBLOB("x", 0, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo(), nullptr, 0), 1);  // an empty BLOB
}

TEST_F(GeoDBOps, AddPastTwoGigabytesIsRefused) {
  Town("A", 1, 1);
  {
    TFileStream F(Base() + ".vexagdd", fmOpenReadWrite);
    // The data file is grown to just under the int32 limit so that the size check triggers without
    // writing real data.
    F.SetSize(int64_t{0x7FFFFFFF} - 1030);  // sparse
  }
  const TBytes S = File(0);
  const std::string Msg = "Component \"Geo1\": AddData: database too large.";
  // Both a 10-byte BLOB and a 200-point river would pass the limit. They are refused with the same
  // AddData message, and the summary file and data-file size stay unchanged.
  EXPECT_THROW_MSG(Blob("b", TBytes(10)), EVexaGeoDBError, Msg);
  EXPECT_THROW_MSG(DB.AddRiver("r", TgdbPolygon(200), 0, 0, 0, 0, 0, 0, 0, 0, 0), EVexaGeoDBError, Msg);
  EXPECT_EQ(DB.NumEntries(), 1);
  EXPECT_EQ(File(0), S);
  EXPECT_EQ(FileSize(Base() + ".vexagdd"), int64_t{0x7FFFFFFF} - 1030);
  // A 1-byte BLOB still fits. A town needs no payload space and is accepted whatever the data
  // file's size.
  EXPECT_EQ(Blob("b", TBytes(1)), 2);  // ends at 2^31 - 5
  EXPECT_EQ(Town("T", 0, 0), 3);       // no payload
}

// Stored names are reduced to a plain file name inside the target folder. "../x" is written as
// Folder/x and nothing appears in the parent folder.
TEST_F(GeoDBOps, RetrieveBlobNamesStayInsideTheFolder) {
  const TBytes Data = Pattern(10, 9);
  ASSERT_EQ(Blob("../x", Data), 1);
  ASSERT_EQ(Blob("..", Data), 2);
  const std::string Folder = Dir.File("out") + "/";
  std::filesystem::create_directory(Folder);
  TMetaInfo M;
  ASSERT_TRUE(DB.RetrieveBLOB(1, Folder, M));
  EXPECT_EQ(ReadFile(Folder + "x"), Data);
  EXPECT_FALSE(std::filesystem::exists(Dir.File("x")));
  TMetaInfo Keep;
  Keep.Caption = "keep";
  // ".." leaves no usable name, so the call throws and leaves the caller's meta untouched.
  EXPECT_THROW_MSG(DB.RetrieveBLOB(2, Folder, Keep), EVexaGeoDBError, "Component \"Geo1\": RetrieveBLOB: invalid filename.");
  EXPECT_EQ(Keep.Caption, "keep");
  EXPECT_FALSE(DB.RetrieveBLOB(3, Folder, Keep));  // out of range
  Town("T", 0, 0);
  EXPECT_FALSE(DB.RetrieveBLOB(3, Folder, Keep));  // not a BLOB
  // A failed retrieval to a stream leaves the stream's size and position as they were (4 and 4
  // after the int32 written just before).
  TMemoryStream S;
  S.WriteLE<int32_t>(5);
  EXPECT_FALSE(DB.RetrieveBLOB(3, Keep, S));
  EXPECT_EQ(S.Size(), 4);
  EXPECT_EQ(S.Position(), 4);
}

// Out-of-range positions read nothing, and writes to them are no-ops. An index below 1 is an
// exception: RetrievePolygon treats it as entry 1, which here is the two-point road.
TEST_F(GeoDBOps, OutOfRangeEntriesReadNothing) {
  const TgdbPolygon P = {{1, 1}, {2, 2}};
  DB.AddRoad("r", P, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  Blob("b", TBytes(3));
  TgdbPolygon Q = {{9, 9}};
  EXPECT_FALSE(DB.RetrievePolygon(3, Q));
  EXPECT_EQ(Q.size(), 1u);
  EXPECT_TRUE(DB.RetrievePolygon(-4, Q));  // below 1 reads entry 1
  EXPECT_EQ(Q.size(), 2u);
  TMetaInfo M;
  M.Caption = "c";
  EXPECT_FALSE(DB.GetMetaInfo(0, M));
  EXPECT_FALSE(DB.GetMetaInfo(3, M));
  // UpdateMetaInfo on a road fails because only BLOBs carry meta information, and the caller's M
  // stays unchanged.
  EXPECT_FALSE(DB.UpdateMetaInfo(1, M));  // not a BLOB
  EXPECT_EQ(M.Caption, "c");
  EXPECT_EQ(DB.ReplaceTown(0, "x", 0, 0, {0, 0}, 0, 0, 0), -1);
  EXPECT_EQ(DB.ReplaceTown(3, "x", 0, 0, {0, 0}, 0, 0, 0), -1);
  const TBytes S = File(0);
  DB.DeleteData(0);
  DB.DeleteData(3);
  DB.UpdateBasicData(3, TgdbData());
  EXPECT_EQ(File(0), S);
  EXPECT_EQ(DB.NumEntries(), 2);
}

// Replacing the data file with a folder makes every open fail. ReplaceTown reports the failure
// under the AddData name. The getters fall back to defaults, and the in-memory entry count is not
// touched.
TEST_F(GeoDBOps, MessagesOfTheFailingOpens) {
  Town("A", 1, 1);
  std::filesystem::remove(Base() + ".vexagdd");
  std::filesystem::create_directory(Base() + ".vexagdd");
  EXPECT_THROW_MSG(Town("B", 1, 1), EVexaGeoDBError, "Component \"Geo1\": AddData: cannot open database.");
  EXPECT_THROW_MSG(DB.ReplaceTown(1, "B", 0, 0, {0, 0}, 0, 0, 0), EVexaGeoDBError,
                   "Component \"Geo1\": AddData: cannot open database.");
  EXPECT_THROW_MSG(DB.SetDescription("d"), EVexaGeoDBError, "Component \"Geo1\": SetDescription: cannot open database.");
  EXPECT_THROW_MSG(DB.SetRevision(3), EVexaGeoDBError, "Component \"Geo1\": SetRevision: cannot open database.");
  EXPECT_EQ(DB.GetDescription(), "");
  EXPECT_EQ(DB.GetRevision(), 0);
  EXPECT_EQ(DB.NumEntries(), 1);
}

TEST_F(GeoDBOps, DescriptionRevisionAndSearchData) {
  // The description is cut to 60 characters. The revision is read back straight from the file
  // through ReadSystemInformation.
  DB.SetDescription(std::string(70, 'x'));
  DB.SetRevision(12);
  EXPECT_EQ(DB.GetDescription(), std::string(60, 'x'));
  EXPECT_EQ(ReadSystemInformation(Base()).Revision, 12);
  DB.AddTown("Wien", 0, 0, {48, 16}, 0, 2, 0);
  DB.AddRiver("wien", {{1, 1}}, 0, 0, 0, 0, 0, 0, 0, 1, 0);
  DB.AddTown("WIEN", 0, 0, {48, 16}, 0, 1, 0);
  DB.AddTown(std::string(59, 'a') + "zzz", 0, 0, {48, 16}, 0, 1, 0);
  // Name matching ignores case. A start of 2 skips entry 1. gitUndefined accepts any kind, and
  // gitTown passes over the river at 2 to reach entry 3.
  EXPECT_EQ(DB.SearchData("wIEN"), 1);
  EXPECT_EQ(DB.SearchData("Wien", gitUndefined, 2, 0), 2);
  EXPECT_EQ(DB.SearchData("Wien", gitTown, 2, 0), 3);
  // A start of -5 acts like 1. The last argument 1 skips entry 1, which was added with 2 in that
  // position, and finds entry 3. Zero there matched entries that carry 1.
  EXPECT_EQ(DB.SearchData("Wien", gitTown, -5, 1), 3);
  EXPECT_EQ(DB.SearchData("Wien", gitRiver, 1, 2), 0);
  EXPECT_EQ(DB.SearchData("Graz"), 0);
  // The tails "zzz" and "yy" fall beyond the cut, so the comparison, ignoring case, matches entry
  // 4.
  EXPECT_EQ(DB.SearchData(std::string(59, 'A') + "yy"), 4);  // both cut to 59
}

// UpdateBasicData keeps the fields tied to the payload: ID, BlobOffset, kind, point count and the
// route's bounds (LatLow stays 1). It does take the name and the tag.
TEST_F(GeoDBOps, UpdatesKeepWhatDescribesThePayload) {
  const TgdbPolygon P = {{1, 2}, {3, 4}};
  DB.AddRoute("route", P, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  Town("town", 50, 10);
  TgdbData U = DB.GetSumdata(1);
  const TgdbData Old = U;
  U.ItemId = 99;
  U.BlobOffset = 7;
  U.ItemKind = gitTown;
  U.NumPoints = 1000;
  U.LatLow = -80;
  U.Name = "renamed";
  U.Tag = 5;
  DB.UpdateBasicData(1, U);
  TgdbData R = DB.GetSumdata(1);
  EXPECT_EQ(R.ItemId, Old.ItemId);
  EXPECT_EQ(R.BlobOffset, Old.BlobOffset);
  EXPECT_EQ(R.ItemKind, gitRoute);
  EXPECT_EQ(R.NumPoints, 2);
  EXPECT_EQ(R.LatLow, 1.0f);
  EXPECT_EQ(R.Name, "renamed");
  EXPECT_EQ(R.Tag, 5);
  // For a town the bounds do change. Lowering its LatLow to -60 re-sorts the index so that
  // zero-based entry 1 comes first, and a fresh instance sees the same order from disk.
  TgdbData T = DB.GetSumdata(2);
  T.LatLow = -60;
  DB.UpdateBasicData(2, T);
  EXPECT_EQ(DB.GetIxLatLow(1).index, 1);  // re-sorted
  TGeoDB Again(nullptr);
  Again.SetDBName(Base());
  EXPECT_EQ(Again.GetSumdata(1).Name, "renamed");
  EXPECT_EQ(Again.GetIxLatLow(1).index, 1);
  // meta information in place
  Blob("b", TBytes(5, 1));
  // UpdateMetaInfo rewrites all five meta fields of a BLOB, which GetMetaInfo then returns.
  TMetaInfo M{"k", "c", "p", "d", "comment"};
  EXPECT_TRUE(DB.UpdateMetaInfo(3, M));
  TMetaInfo Got;
  EXPECT_TRUE(DB.GetMetaInfo(3, Got));
  EXPECT_EQ(Got.Comment, "comment");
  EXPECT_EQ(Got.FilePath, "p");
}

// The lambda checks that the sender is the database itself and collects each reported percentage
// in order.
TEST_F(GeoDBOps, ProgressRisesFromZeroToHundredOncePerChange) {
  std::vector<int32_t> Seen;
  DB.OnPercentDone = [&](TObject* Sender, int32_t P) {
    EXPECT_EQ(Sender, &DB);
    Seen.push_back(P);
  };
  // Every operation reports 0 first, 100 last, and each percentage once.
  const auto Expect = [&](const char* What, size_t AtLeast) {
    SCOPED_TRACE(What);
    ASSERT_GE(Seen.size(), AtLeast);
    EXPECT_EQ(Seen.front(), 0);
    EXPECT_EQ(Seen.back(), 100);
    // adjacent_find with greater_equal finds the first pair that does not rise, so a result of
    // end() means the values are strictly increasing, with no repeats.
    EXPECT_EQ(std::adjacent_find(Seen.begin(), Seen.end(), std::greater_equal<>()), Seen.end());
    Seen.clear();
  };
  TgdbPolygon P(1000, {1, 1});
  DB.AddRiver("r", P, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  Expect("AddRiver", 3);
  TgdbPolygon Q;
  ASSERT_TRUE(DB.RetrievePolygon(1, Q));
  Expect("RetrievePolygon", 2);
  const TBytes Data = Pattern(40000, 3);
  Blob("b", Data);
  Expect("AddBLOB", 3);
  TMetaInfo M;
  TBytes Back(Data.size());
  ASSERT_TRUE(DB.RetrieveBLOB(2, M, Back.data(), static_cast<int32_t>(Back.size())));
  Expect("RetrieveBLOB to memory", 3);
  TMemoryStream S;
  ASSERT_TRUE(DB.RetrieveBLOB(2, M, S));
  Expect("RetrieveBLOB to a stream", 3);
  Blob("empty", TBytes());
  Expect("AddBLOB without bytes", 2);
  DB.DeleteData(1);
  DB.GarbageCollection();
  Expect("GarbageCollection", 3);
  // With progress disabled, even a 100000-byte add reports nothing.
  DB.SetPercDoneEnabled(false);
  Blob("b", TBytes(100000));
  EXPECT_TRUE(Seen.empty());
}

// ReplaceBLOB writes a new 100-byte payload, and the old 3000-byte one becomes dead. DeleteData
// kills the 5000-byte one. GarbageCollection returns the bytes it removed, and the file shrinks by
// exactly that amount.
TEST_F(GeoDBOps, GarbageCollectionReclaimsDeadPayloads) {
  const TBytes A = Pattern(3000, 1), B = Pattern(5000, 2);
  Blob("a", A);
  Blob("b", B);
  DB.AddRoad("r", {{1, 1}, {2, 2}}, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  DB.ReplaceBLOB(1, "a2", 0, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo(), B.data(), 100);
  DB.DeleteData(2);
  const int64_t Before = FileSize(Base() + ".vexagdd");
  const int64_t Freed = DB.GarbageCollection();
  EXPECT_EQ(Freed, 1024 + 3000 + 1024 + 5000);
  EXPECT_EQ(FileSize(Base() + ".vexagdd"), Before - Freed);
  EXPECT_EQ(FileSize(Base() + ".vexagdd"), 260 + 1024 + 100 + 16);
  // A fresh instance still reads the moved BLOB and road correctly. A second collection finds
  // nothing to free and returns 0.
  TGeoDB Again(nullptr);
  Again.SetDBName(Base());
  TMemoryStream S;
  TMetaInfo M;
  ASSERT_TRUE(Again.RetrieveBLOB(1, M, S));
  EXPECT_TRUE(std::equal(B.begin(), B.begin() + 100, S.Memory()));
  TgdbPolygon P;
  ASSERT_TRUE(Again.RetrievePolygon(2, P));
  EXPECT_EQ(P[1].Latit, 2.0f);
  EXPECT_EQ(Again.GarbageCollection(), 0);
}

// The summary file is patched behind the database's back so that a stored size runs past the data
// file. A second instance that opens it gets EReadError from GarbageCollection, and both files
// stay byte-identical.
TEST_F(GeoDBOps, GarbageCollectionRefusesPayloadsThatDoNotFit) {
  Blob("a", TBytes(10));
  TgdbData R = DB.GetSumdata(1);
  {  // a size beyond the file
    TBytes S = File(0);
    PutI32(S, 112, 1 << 20);
    WriteFile(Base() + ".vexagds", S);
  }
  TGeoDB Other(nullptr);
  Other.SetDBName(Base());
  const TBytes D = File(1), S = File(0);
  EXPECT_THROW(Other.GarbageCollection(), EReadError);
  EXPECT_EQ(File(1), D);
  EXPECT_EQ(File(0), S);
  TMemoryStream M;
  TMetaInfo Meta;
  EXPECT_FALSE(Other.RetrieveBLOB(1, Meta, M));
  (void)R;
}

// ---------------------------------------------------------------- against a model

struct TModelItem {
  int32_t Id;
  float Keys[4];
};

// Model[i] must describe entry i + 1. The checks cover the summaries in order, the item-ID index
// (IDs are unique, so the multimap iterates in ID order with zero-based entry numbers), and each
// coordinate index.
void ExpectMatchesModel(const TGeoDB& DB, const std::vector<TModelItem>& Model) {
  ASSERT_EQ(DB.NumEntries(), static_cast<int32_t>(Model.size()));
  std::multimap<int32_t, int32_t> ById;
  std::array<std::multimap<float, int32_t>, 4> ByKey;
  for (size_t i = 0; i < Model.size(); ++i) {
    const TgdbData R = DB.GetSumdata(static_cast<int32_t>(i) + 1);
    EXPECT_EQ(R.ItemId, Model[i].Id);
    EXPECT_EQ(R.LatLow, Model[i].Keys[0]);
    EXPECT_EQ(R.LongHigh, Model[i].Keys[3]);
    ById.insert({Model[i].Id, static_cast<int32_t>(i)});
    for (size_t w = 0; w < 4; ++w) ByKey[w].insert({Model[i].Keys[w], static_cast<int32_t>(i)});
  }
  auto It = ById.begin();
  for (int32_t k = 1; k <= DB.NumEntries(); ++k, ++It) {
    EXPECT_EQ(DB.GetIxItemID(k).ItemID, It->first);
    EXPECT_EQ(DB.GetIxItemID(k).index, It->second);
    EXPECT_EQ(DB.SearchForItemID(It->first), It->second + 1);
  }
  for (int32_t w = 1; w <= 4; ++w) {
    const auto& Ix = DB.IxLL(w);
    std::vector<std::pair<float, int32_t>> Got, Want(ByKey[static_cast<size_t>(w) - 1].begin(),
                                                     ByKey[static_cast<size_t>(w) - 1].end());
    for (const TIxLLRec& R : Ix) Got.push_back({R.LLValue, R.index});
    // equal keys in any order
    std::sort(Got.begin(), Got.end());
    std::sort(Want.begin(), Want.end());
    EXPECT_EQ(Got, Want) << w;
    for (size_t k = 1; k < Ix.size(); ++k) EXPECT_LE(Ix[k - 1].LLValue, Ix[k].LLValue);
  }
}

// Three hundred seeded random operations are mirrored in a simple vector model: 40% adds (always
// when empty), 20% town replacements that keep the ID, 20% deletes and 20% basic-data updates. The
// model is compared after the run, after reopening, and after RecalcIndexes.
TEST_F(GeoDBOps, RandomSequenceMatchesAModel) {
  std::mt19937 G(2026);
  std::vector<TModelItem> Model;
  int32_t NextId = 0;
  // Integer coordinates from -10 to 10 give 21 possible values, so the indexes see many equal
  // keys.
  auto Coord = [&G] { return static_cast<float>(static_cast<int>(G() % 21) - 10); };  // many ties
  for (int step = 0; step < 300; ++step) {
    const int Op = static_cast<int>(G() % 10);
    const int32_t N = static_cast<int32_t>(Model.size());
    if (Op < 4 || N == 0) {
      const float La = Coord(), Lo = Coord();
      if (G() % 2) {
        ASSERT_EQ(DB.AddTown("t", 0, 0, {La, Lo}, 0, 0, 0), N + 1);
        Model.push_back({++NextId, {La, La, Lo, Lo}});
      } else {
        const float La2 = Coord(), Lo2 = Coord();
        ASSERT_EQ(DB.AddRoad("r", {{La, Lo}, {La2, Lo2}}, 0, 0, 0, 0, 0, 0, 0, 0, 0), N + 1);
        Model.push_back({++NextId, {std::min(La, La2), std::max(La, La2), std::min(Lo, Lo2), std::max(Lo, Lo2)}});
      }
    } else if (Op < 6) {
      const int32_t E = static_cast<int32_t>(G() % static_cast<uint32_t>(N)) + 1;
      const float La = Coord(), Lo = Coord();
      ASSERT_EQ(DB.ReplaceTown(E, "rt", 0, 0, {La, Lo}, 0, 0, 0), E);
      Model[static_cast<size_t>(E) - 1] = {Model[static_cast<size_t>(E) - 1].Id, {La, La, Lo, Lo}};
    } else if (Op < 8) {
      const int32_t E = static_cast<int32_t>(G() % static_cast<uint32_t>(N)) + 1;
      DB.DeleteData(E);
      // The model's delete copies the last item into the freed slot, the same move
      // SearchForItemIDAfterDelete shows for the database.
      Model[static_cast<size_t>(E) - 1] = Model.back();
      Model.pop_back();
    } else {
      const int32_t E = static_cast<int32_t>(G() % static_cast<uint32_t>(N)) + 1;
      TgdbData R = DB.GetSumdata(E);
      // Only towns are updated. A road's bounds survive UpdateBasicData, as
      // UpdatesKeepWhatDescribesThePayload shows, so the model could not follow a change there.
      if (R.ItemKind == gitTown) {
        R.LatLow = Coord();
        R.LongHigh = Coord();
        DB.UpdateBasicData(E, R);
        Model[static_cast<size_t>(E) - 1].Keys[0] = R.LatLow;
        Model[static_cast<size_t>(E) - 1].Keys[3] = R.LongHigh;
      }
    }
    // LazyWrite is flipped every 50 steps, so the run alternates between eager and lazy index
    // writing.
    if (step % 50 == 49) DB.SetLazyWrite(!DB.LazyWrite());
  }
  ExpectMatchesModel(DB, Model);
  // Turning LazyWrite off writes any pending indexes before the index file is captured and a
  // second instance opens the database.
  DB.SetLazyWrite(false);
  TGeoDB Again(nullptr);
  const TBytes Ix1 = File(3);
  Again.SetDBName(Base());
  ExpectMatchesModel(Again, Model);
  EXPECT_EQ(File(3), Ix1);  // the written indexes agreed: not rewritten
  Again.RecalcIndexes();
  ExpectMatchesModel(Again, Model);
}

// Running the same sequence eagerly in a second folder gives reference files. The lazy run must
// produce the same summary file at once and the same index files once lazy writing ends.
TEST_F(GeoDBOps, LazyWriteDelaysTheIndexFilesNotTheirContent) {
  // the same mixed sequence (many equal keys) eagerly and lazily
  auto Sequence = [](TGeoDB& D, bool Lazy) {
    auto Add = [&D](int i) {
      D.AddTown("t", 0, 0, {static_cast<float>(i % 7), static_cast<float>(-(i % 5))}, 0, 0, 0);
    };
    for (int i = 0; i < 20; ++i) Add(i);
    D.DeleteData(3);
    for (int i = 20; i < 30; ++i) Add(i);
    (void)D.SearchForItemID(5);  // a lookup between lazy adds
    for (int i = 30; i < 40; ++i) Add(i);
    D.ReplaceTown(2, "r", 0, 0, {3, -2}, 0, 0, 0);
    TgdbData R = D.GetSumdata(6);
    R.LatLow = 4;
    D.UpdateBasicData(6, R);
    for (int i = 40; i < 50; ++i) Add(i);
    if (Lazy) {
      // Midway through the lazy run the in-memory index is already current: the lowest LatLow is
      // 0, although nothing has been written yet.
      EXPECT_EQ(D.GetIxLatLow(1).LLValue, 0.0f);
    }
    for (int i = 50; i < 60; ++i) Add(i);
  };
  vexa::testing::TempDir Dir2;
  const std::string Base2 = Dir2.File("db");
  {
    TGeoDB Eager(nullptr);
    Eager.SetDBName(Base2);
    Sequence(Eager, false);
  }
  DB.SetLazyWrite(true);
  Sequence(DB, true);
  EXPECT_TRUE(File(2).empty());  // not written yet
  EXPECT_EQ(File(0), ReadFile(Base2 + ".vexagds"));
  DB.SetLazyWrite(false);
  // Turning LazyWrite off writes the pending index files. Files 2 to 6 then equal the eager run's
  // byte for byte.
  for (int i = 2; i < 7; ++i) EXPECT_EQ(File(i), ReadFile(Base2 + kExts[i])) << i;
  // the destructor writes what LazyWrite holds
  {
    TGeoDB Lazy(nullptr);
    Lazy.SetDBName(Base());
    Lazy.SetLazyWrite(true);
    Lazy.AddTown("late", 0, 0, {100, 100}, 0, 0, 0);
  }
  // The destructor wrote the pending adds. The sequence left 60 - 1 = 59 entries, and "late" makes
  // 60 records.
  EXPECT_EQ(File(2).size(), 60u * 8u);
}

}  // namespace

namespace {

// Two hand-built summaries point at the same one-gigabyte payload. Each fits alone, but copying
// both would pass 2 GiB, so GarbageCollection refuses and leaves the data file's size unchanged.
TEST_F(GeoDBOps, GarbageCollectionPastTwoGigabytesIsRefused) {
  // two BLOBs over one sparse gigabyte region: each fits, both copied would not
  const int64_t Size = int64_t{1} << 30;
  {
    TFileStream F(Base() + ".vexagdd", fmOpenReadWrite);
    F.SetSize(260 + 1024 + Size);
  }
  TRawSum B;
  B.ItemKind = 7;
  B.BlobOffset = 260;
  B.NumPoints = static_cast<int32_t>(Size);
  B.Name = "a";
  B.ItemId = 1;
  TRawSum C = B;
  C.ItemId = 2;
  WriteFile(Base() + ".vexagds", Concat({SumRecord(B), SumRecord(C)}));
  TGeoDB Other(nullptr);
  // A second component name shows that the message quotes the instance's own name.
  Other.SetName("Geo2");
  Other.SetDBName(Base());
  ASSERT_EQ(Other.NumEntries(), 2);
  EXPECT_THROW_MSG(Other.GarbageCollection(), EVexaGeoDBError, "Component \"Geo2\": GarbageCollection: database too large.");
  EXPECT_EQ(FileSize(Base() + ".vexagdd"), 260 + 1024 + Size);
}

// A folder blocks the rename over the index file, so the lazy destructor's write fails, and the
// error is swallowed rather than thrown.
TEST_F(GeoDBOps, DestructorDropsIndexWriteErrors) {
  {
    TGeoDB Lazy(nullptr);
    Lazy.SetDBName(Dir.File("lazy"));
    Lazy.SetLazyWrite(true);
    Lazy.AddTown("a", 0, 0, {1, 1}, 0, 0, 0);
    Lazy.AddTown("b", 0, 0, {0, 0}, 0, 0, 0);
    // a folder in place of an index file: the rename over it fails
    std::filesystem::remove(Dir.File("lazy.vexagi1"));
    std::filesystem::create_directories(Dir.File("lazy.vexagi1/x"));
  }  // no exception escapes
  std::filesystem::remove_all(Dir.File("lazy.vexagi1"));
  TGeoDB Again(nullptr);
  // After the folder is removed, opening rebuilds the indexes from the summaries. Town b (latitude
  // 0, zero-based entry 1) comes first.
  Again.SetDBName(Dir.File("lazy"));  // stale indexes rebuilt
  EXPECT_EQ(Again.NumEntries(), 2);
  EXPECT_EQ(Again.GetIxLatLow(1).index, 1);
  EXPECT_EQ(ReadFile(Dir.File("lazy.vexagi1")).size(), 16u);
}

// The export is tab-separated text: header fields, one summary line per entry with position, ID,
// name and kind, then each index as value and zero-based entry. An unwritable path throws
// EInOutError.
TEST_F(GeoDBOps, ExportDataDebugListsHeaderSummariesAndIndexes) {
  DB.SetDescription("Export");
  Town("Graz", 47.5f, 15.25f);
  DB.AddRiver("Mur", {{46.5f, 15.5f}, {47, 16}}, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const std::string Out = Dir.File("export.txt");
  DB.ExportDataDebug(Out);
  const std::string T = vexa::testing::TempDir::Read(Out);
  EXPECT_NE(T.find("Description\tExport\n"), std::string::npos);
  EXPECT_NE(T.find("NumEntries\t2\n"), std::string::npos);
  EXPECT_NE(T.find("1\t1\tGraz\tTown\t"), std::string::npos);
  EXPECT_NE(T.find("2\t2\tMur\tRiver\t"), std::string::npos);
  EXPECT_NE(T.find("Index LatLow\n46.5\t1\n47.5\t0\n"), std::string::npos);
  EXPECT_NE(T.find("Index ItemID\n1\t0\n2\t1\n"), std::string::npos);
  EXPECT_THROW(DB.ExportDataDebug(Dir.File("no/such/folder/x.txt")), EInOutError);
}

}  // namespace
