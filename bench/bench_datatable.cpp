// Speed of the data table's structural operations and fingerprint, each next
// to a plain reference doing the same work: per-column std::vector insert and
// erase of values and states, std::remove_if per column, and zlib's crc32
// over the same bytes. BM_ColumnOverhead reports the heap bytes a column
// costs beyond its values and states.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"

namespace {

constexpr int32_t kCols = 1000;
constexpr int32_t kRows = 10'000;

/// A table of kCols × kRows with distinct values and some states.
std::unique_ptr<vexa::TDataTable> MakeTable() {
  auto t = std::make_unique<vexa::TDataTable>(nullptr);
  t->Resize(kCols, kRows);
  for (int32_t c = 1; c <= kCols; ++c) {
    for (int32_t r = 1; r <= kRows; ++r) {
      t->NumericData()->SetElem(c, r, c + r * 1e-5);
      t->SetCellState(c, r, static_cast<uint8_t>((c + r) & 0x3F));
    }
  }
  return t;
}

/// The reference: one vector of values and one of states per column.
struct TPlainTable {
  std::vector<std::vector<double>> Values;
  std::vector<std::vector<uint8_t>> States;
};

TPlainTable MakePlain() {
  TPlainTable p;
  p.Values.assign(kCols, std::vector<double>(kRows));
  p.States.assign(kCols, std::vector<uint8_t>(kRows));
  for (int32_t c = 0; c < kCols; ++c) {
    for (int32_t r = 0; r < kRows; ++r) {
      p.Values[c][r] = c + 1 + (r + 1) * 1e-5;
      p.States[c][r] = static_cast<uint8_t>((c + r + 2) & 0x3F);
    }
  }
  return p;
}

void BM_InsertRow1_Table(benchmark::State& state) {
  auto t = MakeTable();
  for (auto _ : state) {
    t->InsertRow(1);
  }
  benchmark::DoNotOptimize(t->NrOfRows());
}
BENCHMARK(BM_InsertRow1_Table)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_InsertRow1_VectorInsert(benchmark::State& state) {
  TPlainTable p = MakePlain();
  for (auto _ : state) {
    for (int32_t c = 0; c < kCols; ++c) {
      p.Values[c].insert(p.Values[c].begin(), 0.0);
      p.States[c].insert(p.States[c].begin(), uint8_t{0});
    }
  }
  benchmark::DoNotOptimize(p.Values[0].size());
}
BENCHMARK(BM_InsertRow1_VectorInsert)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_RemoveRow1_Table(benchmark::State& state) {
  auto t = MakeTable();
  for (auto _ : state) {
    t->RemoveRow(1);
  }
  benchmark::DoNotOptimize(t->NrOfRows());
}
BENCHMARK(BM_RemoveRow1_Table)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_RemoveRow1_VectorErase(benchmark::State& state) {
  TPlainTable p = MakePlain();
  for (auto _ : state) {
    for (int32_t c = 0; c < kCols; ++c) {
      p.Values[c].erase(p.Values[c].begin());
      p.States[c].erase(p.States[c].begin());
    }
  }
  benchmark::DoNotOptimize(p.Values[0].size());
}
BENCHMARK(BM_RemoveRow1_VectorErase)->Unit(benchmark::kMillisecond)->Iterations(100);

/// Every second row gets the first mark in one column.
void MarkEverySecondRow(vexa::TDataTable& t) {
  for (int32_t r = 2; r <= kRows; r += 2) {
    t.SetCellState(1 + r % kCols, r, 64);
  }
}

void BM_RemoveMarkedRows_Table(benchmark::State& state) {
  const auto proto = MakeTable();
  proto->SetAllCellStates(0);
  MarkEverySecondRow(*proto);
  vexa::TDataTable t(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    t.Assign(*proto);
    state.ResumeTiming();
    benchmark::DoNotOptimize(t.RemoveMarkedRows(0, 0, 64));
  }
}
BENCHMARK(BM_RemoveMarkedRows_Table)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RemoveMarkedRows_RemoveIf(benchmark::State& state) {
  TPlainTable proto = MakePlain();
  for (auto& s : proto.States) std::fill(s.begin(), s.end(), uint8_t{0});
  for (int32_t r = 2; r <= kRows; r += 2) proto.States[r % kCols][r - 1] = 64;
  TPlainTable p;
  for (auto _ : state) {
    state.PauseTiming();
    p = proto;
    state.ResumeTiming();
    // The rows to remove: any state of the row shares a bit with the mask.
    std::vector<uint8_t> Any(kRows, 0);
    for (const auto& s : p.States)
      for (int32_t r = 0; r < kRows; ++r) Any[r] |= s[r];
    for (int32_t c = 0; c < kCols; ++c) {
      auto& v = p.Values[c];
      const double* v0 = v.data();
      v.erase(std::remove_if(v.begin(), v.end(), [&](const double& x) { return (Any[&x - v0] & 64) != 0; }),
              v.end());
      auto& s = p.States[c];
      const uint8_t* s0 = s.data();
      s.erase(std::remove_if(s.begin(), s.end(), [&](const uint8_t& x) { return (Any[&x - s0] & 64) != 0; }),
              s.end());
    }
    benchmark::DoNotOptimize(p.Values[0].size());
  }
}
BENCHMARK(BM_RemoveMarkedRows_RemoveIf)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CRCofCellStates_Table(benchmark::State& state) {
  const auto t = MakeTable();
  for (auto _ : state) {
    benchmark::DoNotOptimize(t->CRCofCellStates());
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kCols} * kRows);
}
BENCHMARK(BM_CRCofCellStates_Table)->Unit(benchmark::kMillisecond);

void BM_CRCofCellStates_ZlibCrc32(benchmark::State& state) {
  const TPlainTable p = MakePlain();
  for (auto _ : state) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const auto& s : p.States) {
      crc = crc32(crc, s.data(), static_cast<uInt>(s.size()));
    }
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kCols} * kRows);
}
BENCHMARK(BM_CRCofCellStates_ZlibCrc32)->Unit(benchmark::kMillisecond);

/// Heap bytes of a 10⁵-row table per column beyond its values and states:
/// the heap grown by columns 2..10, less their values and states, over 9.
void BM_ColumnOverhead(benchmark::State& state) {
  constexpr int32_t Rows = 100'000;
  double PerColumn = 0;
  for (auto _ : state) {
    vexa::TDataTable t(nullptr);
    t.Resize(1, Rows);
    const size_t Before = mallinfo2().uordblks + mallinfo2().hblkhd;
    t.Resize(10, Rows);
    const size_t After = mallinfo2().uordblks + mallinfo2().hblkhd;
    const double Cells = 9.0 * Rows * (sizeof(double) + sizeof(uint8_t));
    PerColumn = (static_cast<double>(After - Before) - Cells) / 9.0;
  }
  state.counters["bytes_per_column"] = PerColumn;
}
BENCHMARK(BM_ColumnOverhead)->Iterations(1);

}  // namespace
