// The geographic database against plain file access and SQLite, each pair in
// the same run:
//  - adding towns with LazyWrite (10^4 and 10^5) against appending the same
//    bytes with one open/append/close per item, and against SQLite (a table
//    with five indexes, one transaction);
//  - 2 000 adds without LazyWrite (every add rewrites the five index files)
//    against the same plain appends;
//  - opening a database of 10^5 entries against a plain read of its files;
//  - 10^6 SearchForItemID and GetClosestLatLowIx against std::lower_bound;
//  - RetrievePolygon of 10^5 points and RetrieveBLOB of 16 MiB against a
//    plain read of the same bytes.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "geo/Vexa_geodb.h"

namespace {

using namespace vexa;
namespace fs = std::filesystem;

// Position 0 is the record file and 1 the data file; positions 2..6 are the five index files,
// which PlainAppends reaches as kExts[2 + w]. Clear and the plain open read iterate all seven.
const char* const kExts[7] = {".vexagds", ".vexagdd", ".vexagi0", ".vexagi1", ".vexagi2", ".vexagi3", ".vexagi4"};

// Owns a temporary directory with a random suffix. It is created on construction and removed
// recursively on destruction.
class TBenchDir {
public:
  TBenchDir() {
    std::random_device R;
    FPath = fs::temp_directory_path() / ("vexa_bench_geodb_" + std::to_string(R()));
    fs::create_directories(FPath);
  }
  ~TBenchDir() {
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::error_code Ec;
    fs::remove_all(FPath, Ec);
  }
  std::string File(const std::string& Name) const { return (FPath / Name).string(); }
  void Clear(const std::string& Base) const {
    // fs::remove returns false rather than throwing for a file that does not exist, so clearing a
    // fresh base is harmless.
    for (const char* E : kExts) fs::remove(Base + E);
  }

private:
  fs::path FPath;
};

// A function-local static, so the directory is made on first use, shared by every benchmark, and
// removed at program exit.
TBenchDir& Dir() {
  static TBenchDir D;
  return D;
}

// A deterministic spread with latitude in [−90, 89.99] and longitude in [−180, 179.99]. For i = 1,
// 7919 gives −10.81 and 104729 % 36000 = 32729 gives 147.29. Unsigned products wrap modulo 2^32.
TSCoords Place(uint32_t i) {
  return {static_cast<float>((i * 7919u) % 18000u) / 100.0f - 90.0f,
          static_cast<float>((i * 104729u) % 36000u) / 100.0f - 180.0f};
}

// ---------------------------------------------------------------- adds

void BM_AddTownLazy(benchmark::State& State) {
  const int32_t N = static_cast<int32_t>(State.range(0));
  const std::string Base = Dir().File("lazy");
  for (auto _ : State) {
    // Only the file removal is untimed. Opening, every add and the closing SetLazyWrite(false) are
    // all measured.
    State.PauseTiming();
    Dir().Clear(Base);
    State.ResumeTiming();
    TGeoDB DB(nullptr);
    DB.SetDBName(Base);
    DB.SetLazyWrite(true);
    for (int32_t i = 0; i < N; ++i) DB.AddTown("Town", 45000, 0, Place(static_cast<uint32_t>(i)), 100, 1, i);
    // Switching lazy writing off is inside the timed region, so whatever it writes is charged to
    // this row.
    DB.SetLazyWrite(false);
  }
  State.SetItemsProcessed(State.iterations() * N);
}
BENCHMARK(BM_AddTownLazy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// The bytes an add writes, appended with one open/append/close per item:
/// the header rewritten, the 120-byte record appended; the five index files
/// written once at the end.
void PlainAppends(const std::string& Base, int32_t N, bool IndexesEachTime) {
  // Rec is a 120-byte record, Head a 260-byte header, and Ix grows by 8 bytes per item.
  std::vector<uint8_t> Rec(120, 0x20), Head(260, 0), Ix;
  for (int32_t i = 0; i < N; ++i) {
    // The first item opens with "wb" to create or truncate the file. Later items use "r+b", which
    // overwrites the header in place without truncating.
    if (std::FILE* D = std::fopen((Base + ".vexagdd").c_str(), i == 0 ? "wb" : "r+b")) {
      std::fwrite(Head.data(), 1, Head.size(), D);
      std::fclose(D);
    }
    if (std::FILE* S = std::fopen((Base + ".vexagds").c_str(), "ab")) {
      Rec[0] = static_cast<uint8_t>(i);
      std::fwrite(Rec.data(), 1, Rec.size(), S);
      std::fclose(S);
    }
    // Each index file models 8 bytes per entry, 8(i + 1) bytes after item i.
    Ix.resize(8 * (static_cast<size_t>(i) + 1));
    // With IndexesEachTime, all five files are rewritten on every item: 2000 items write 5 · 8 ·
    // (1 + … + 2000) = 80 040 000 bytes. Without it, only the last item writes them, at 8N bytes
    // each.
    if (IndexesEachTime || i + 1 == N) {
      for (int w = 0; w < 5; ++w) {
        if (std::FILE* F = std::fopen((Base + kExts[2 + w]).c_str(), "wb")) {
          std::fwrite(Ix.data(), 1, Ix.size(), F);
          std::fclose(F);
        }
      }
    }
  }
}

void BM_AddTownPlainAppend(benchmark::State& State) {
  const int32_t N = static_cast<int32_t>(State.range(0));
  const std::string Base = Dir().File("plain");
  for (auto _ : State) {
    State.PauseTiming();
    Dir().Clear(Base);
    State.ResumeTiming();
    PlainAppends(Base, N, false);
  }
  State.SetItemsProcessed(State.iterations() * N);
}
BENCHMARK(BM_AddTownPlainAppend)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Any code other than OK, DONE or ROW aborts the benchmark with SQLite's message.
void Check(int Rc, sqlite3* Db) {
  if (Rc != SQLITE_OK && Rc != SQLITE_DONE && Rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(Db));
}

void BM_AddTownSQLite(benchmark::State& State) {
  const int32_t N = static_cast<int32_t>(State.range(0));
  const std::string Path = Dir().File("towns.sqlite");
  for (auto _ : State) {
    State.PauseTiming();
    // Only deleting the old file is untimed. Opening, schema creation and the committed inserts
    // are measured.
    fs::remove(Path);
    State.ResumeTiming();
    sqlite3* Db = nullptr;
    Check(sqlite3_open(Path.c_str(), &Db), Db);
    Check(sqlite3_exec(Db,
                       "CREATE TABLE item(id INTEGER PRIMARY KEY, name TEXT, altitude REAL, class INT, tag INT,"
                       " blob INT, date REAL, state INT, latlow REAL, lathigh REAL, longlow REAL, longhigh REAL,"
                       " kind INT, npoints INT, closed INT);"
                       "CREATE INDEX i1 ON item(latlow); CREATE INDEX i2 ON item(lathigh);"
                       "CREATE INDEX i3 ON item(longlow); CREATE INDEX i4 ON item(longhigh);"
                       "CREATE UNIQUE INDEX i0 ON item(id);",
                       nullptr, nullptr, nullptr),
          Db);
    // One explicit transaction around all N inserts, committed once after the loop.
    Check(sqlite3_exec(Db, "BEGIN", nullptr, nullptr, nullptr), Db);
    sqlite3_stmt* St = nullptr;
    // Prepared once and rebound per row. The fixed literals set blob, state, kind, npoints and
    // closed; parameters 1..10 are id, name, altitude, class, tag, date and the four bounds.
    Check(sqlite3_prepare_v2(Db, "INSERT INTO item VALUES(?,?,?,?,?,-1,?,0,?,?,?,?,1,0,0)", -1, &St, nullptr), Db);
    for (int32_t i = 0; i < N; ++i) {
      const TSCoords P = Place(static_cast<uint32_t>(i));
      // ids start at 1 because item i is stored as i + 1.
      sqlite3_bind_int(St, 1, i + 1);
      // SQLITE_STATIC is valid here because the string literal outlives the statement.
      sqlite3_bind_text(St, 2, "Town", -1, SQLITE_STATIC);
      sqlite3_bind_double(St, 3, 100);
      sqlite3_bind_int(St, 4, 1);
      sqlite3_bind_int(St, 5, i);
      sqlite3_bind_double(St, 6, 45000);
      // Low and high bounds get the same point, since each town is a single place.
      sqlite3_bind_double(St, 7, P.Latit);
      sqlite3_bind_double(St, 8, P.Latit);
      sqlite3_bind_double(St, 9, P.Longit);
      sqlite3_bind_double(St, 10, P.Longit);
      Check(sqlite3_step(St), Db);
      // Reset makes the statement reusable for the next row while keeping its preparation.
      sqlite3_reset(St);
    }
    sqlite3_finalize(St);
    Check(sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr), Db);
    sqlite3_close(Db);
  }
  State.SetItemsProcessed(State.iterations() * N);
}
BENCHMARK(BM_AddTownSQLite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AddTownEager(benchmark::State& State) {
  const std::string Base = Dir().File("eager");
  for (auto _ : State) {
    State.PauseTiming();
    Dir().Clear(Base);
    State.ResumeTiming();
    TGeoDB DB(nullptr);
    DB.SetDBName(Base);
    // Lazy writing is never switched on, so each add goes through the database's default write
    // path.
    for (int32_t i = 0; i < 2000; ++i) DB.AddTown("Town", 45000, 0, Place(static_cast<uint32_t>(i)), 100, 1, i);
  }
  State.SetItemsProcessed(State.iterations() * 2000);
}
BENCHMARK(BM_AddTownEager)->Unit(benchmark::kMillisecond);

void BM_AddTownEagerPlainAppend(benchmark::State& State) {
  const std::string Base = Dir().File("eagerplain");
  for (auto _ : State) {
    State.PauseTiming();
    Dir().Clear(Base);
    State.ResumeTiming();
    PlainAppends(Base, 2000, true);
  }
  State.SetItemsProcessed(State.iterations() * 2000);
}
BENCHMARK(BM_AddTownEagerPlainAppend)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- a database of 10^5 towns

const std::string& BigBase() {
  // The 10^5-entry database is built once, on the first call. Each benchmark calls this before its
  // loop, so construction is never timed. It is shared by the open and lookup rows.
  static const std::string Base = [] {
    const std::string B = Dir().File("big");
    TGeoDB DB(nullptr);
    DB.SetDBName(B);
    DB.SetLazyWrite(true);
    for (int32_t i = 0; i < 100000; ++i) DB.AddTown("Town", 45000, 0, Place(static_cast<uint32_t>(i)), 100, 1, i);
    DB.SetLazyWrite(false);
    return B;
  }();
  return Base;
}

void BM_Open100k(benchmark::State& State) {
  const std::string& Base = BigBase();
  for (auto _ : State) {
    TGeoDB DB(nullptr);
    DB.SetDBName(Base);
    // Opening is measured by constructing the database and naming it. Reading NumEntries keeps
    // that work observable.
    benchmark::DoNotOptimize(DB.NumEntries());
  }
}
BENCHMARK(BM_Open100k)->Unit(benchmark::kMillisecond);

void BM_Open100kPlainRead(benchmark::State& State) {
  const std::string& Base = BigBase();
  for (auto _ : State) {
    size_t Total = 0;
    for (const char* E : kExts) {
      std::FILE* F = std::fopen((Base + E).c_str(), "rb");
      // The file size comes from seeking to the end, and the whole file is read into a fresh
      // buffer.
      std::fseek(F, 0, SEEK_END);
      std::vector<uint8_t> B(static_cast<size_t>(std::ftell(F)));
      std::fseek(F, 0, SEEK_SET);
      Total += std::fread(B.data(), 1, B.size(), F);
      std::fclose(F);
      benchmark::DoNotOptimize(B.data());
    }
    benchmark::DoNotOptimize(Total);
  }
}
BENCHMARK(BM_Open100kPlainRead)->Unit(benchmark::kMillisecond);

// Holds an open database with 10^6 probe ids and latitudes, plus the database's own index arrays
// copied out for std::lower_bound. Those arrays must already be sorted for the comparison to hold.
struct TLookups {
  TGeoDB DB{nullptr};
  std::vector<int32_t> Ids;
  std::vector<float> Lats;
  std::vector<int32_t> SortedIds;
  std::vector<float> SortedLats;
  TLookups() {
    DB.SetDBName(BigBase());
    // Seed 1 makes the probes identical on every run. Ids and latitudes alternate draws from the
    // same generator.
    std::mt19937 G(1);
    for (int i = 0; i < 1000000; ++i) {
      // Ids come from 0..109999, a range wider than the 10^5 stored entries.
      Ids.push_back(static_cast<int32_t>(G() % 110000u));
      Lats.push_back(static_cast<float>(G() % 18000u) / 100.0f - 90.0f);
    }
    for (const TIxItemIDRec& R : DB.IxItemID()) SortedIds.push_back(R.ItemID);
    for (const TIxLLRec& R : DB.IxLL(1)) SortedLats.push_back(R.LLValue);
  }
};

TLookups& Lookups() {
  static TLookups L;
  return L;
}

void BM_SearchForItemID(benchmark::State& State) {
  TLookups& L = Lookups();
  for (auto _ : State) {
    int64_t Sum = 0;
    for (int32_t Id : L.Ids) Sum += L.DB.SearchForItemID(Id);
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * 1000000);
}
BENCHMARK(BM_SearchForItemID)->Unit(benchmark::kMillisecond);

void BM_SearchLowerBound(benchmark::State& State) {
  TLookups& L = Lookups();
  for (auto _ : State) {
    int64_t Sum = 0;
    for (int32_t Id : L.Ids) {
      const auto It = std::lower_bound(L.SortedIds.begin(), L.SortedIds.end(), Id);
      // Adds the 1-based position on a hit and 0 on a miss.
      Sum += (It != L.SortedIds.end() && *It == Id) ? It - L.SortedIds.begin() + 1 : 0;
    }
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * 1000000);
}
BENCHMARK(BM_SearchLowerBound)->Unit(benchmark::kMillisecond);

void BM_GetClosestLatLowIx(benchmark::State& State) {
  TLookups& L = Lookups();
  for (auto _ : State) {
    int64_t Sum = 0;
    for (float V : L.Lats) Sum += L.DB.GetClosestLatLowIx(V);
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * 1000000);
}
BENCHMARK(BM_GetClosestLatLowIx)->Unit(benchmark::kMillisecond);

void BM_ClosestLowerBound(benchmark::State& State) {
  TLookups& L = Lookups();
  for (auto _ : State) {
    int64_t Sum = 0;
    // Adds the 1-based position of the first latitude not below V, which is count + 1 when V
    // exceeds them all.
    for (float V : L.Lats) Sum += std::lower_bound(L.SortedLats.begin(), L.SortedLats.end(), V) - L.SortedLats.begin() + 1;
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * 1000000);
}
BENCHMARK(BM_ClosestLowerBound)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- payloads

const std::string& PayloadBase() {
  // Built once, on first call: item 1 is a river of 10^5 points and item 2 a 16 MiB blob whose
  // byte i is (31i) mod 256.
  static const std::string Base = [] {
    const std::string B = Dir().File("payload");
    TGeoDB DB(nullptr);
    DB.SetDBName(B);
    TgdbPolygon P(100000);
    for (uint32_t i = 0; i < P.size(); ++i) P[i] = Place(i);
    DB.AddRiver("river", P, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    std::vector<uint8_t> Blob(16u << 20);
    for (size_t i = 0; i < Blob.size(); ++i) Blob[i] = static_cast<uint8_t>(i * 31);
    DB.AddBLOB("blob", 0, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo(), Blob.data(), static_cast<int32_t>(Blob.size()));
    return B;
  }();
  return Base;
}

void BM_RetrievePolygon100k(benchmark::State& State) {
  TGeoDB DB(nullptr);
  DB.SetDBName(PayloadBase());
  for (auto _ : State) {
    TgdbPolygon P;
    // A fresh polygon per iteration, so its allocation is timed along with the read.
    DB.RetrievePolygon(1, P);
    benchmark::DoNotOptimize(P.data());
  }
}
BENCHMARK(BM_RetrievePolygon100k)->Unit(benchmark::kMicrosecond);

void PlainRead(const std::string& Path, long Offset, std::vector<uint8_t>& B) {
  std::FILE* F = std::fopen(Path.c_str(), "rb");
  // Seeks to Offset and reads exactly B.size() bytes, then closes the file.
  std::fseek(F, Offset, SEEK_SET);
  benchmark::DoNotOptimize(std::fread(B.data(), 1, B.size(), F));
  std::fclose(F);
  benchmark::DoNotOptimize(B.data());
}

void BM_RetrievePolygon100kPlainRead(benchmark::State& State) {
  const std::string Path = PayloadBase() + ".vexagdd";
  for (auto _ : State) {
    std::vector<uint8_t> B(800000);  // allocated per call, as the polygon is
    // 800000 bytes is 10^5 points at 8 bytes each, read after 260 bytes, the header size
    // PlainAppends also writes.
    PlainRead(Path, 260, B);
  }
}
BENCHMARK(BM_RetrievePolygon100kPlainRead)->Unit(benchmark::kMicrosecond);

void BM_RetrieveBLOB16MiB(benchmark::State& State) {
  TGeoDB DB(nullptr);
  DB.SetDBName(PayloadBase());
  std::vector<uint8_t> Buf(16u << 20);
  for (auto _ : State) {
    TMetaInfo M;
    // The buffer is allocated once, outside the loop, so only retrieval into it is measured.
    DB.RetrieveBLOB(2, M, Buf.data(), static_cast<int32_t>(Buf.size()));
    benchmark::DoNotOptimize(Buf.data());
  }
}
BENCHMARK(BM_RetrieveBLOB16MiB)->Unit(benchmark::kMillisecond);

void BM_RetrieveBLOB16MiBPlainRead(benchmark::State& State) {
  const std::string Path = PayloadBase() + ".vexagdd";
  std::vector<uint8_t> B(16u << 20);
  // The offset adds a further 1024 bytes to the 260 + 800000 bytes before the blob, and 16 MiB is
  // read from there.
  for (auto _ : State) PlainRead(Path, 260 + 800000 + 1024, B);
}
BENCHMARK(BM_RetrieveBLOB16MiBPlainRead)->Unit(benchmark::kMillisecond);

}  // namespace
