// Speed of the data table's operations next to plain references doing the
// same work: CalcCovar (covariance and correlation of every pair of
// columns) against GSL's per-pair gsl_stats_covariance and
// gsl_stats_correlation over the same columns; PercentileOfNumCells against
// a copy and std::nth_element; SortRows with headers against std::sort of a
// row permutation applied to values, states, names and attributes; the XML
// import of 10^6 cells (ReadFromXMLString) against libxml2 parsing the same
// document into its tree and reading every cell's indices and value.

#include <benchmark/benchmark.h>
#include <gsl/gsl_statistics_double.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "platform/Vexa_datastreams.h"

namespace {

using vexa::TDataTable;

// Returns Nc columns of Nr normal values with mean 10 and standard deviation 3. Paired benchmarks
// pass the same seed (1, 2, 3 or 4) and so get identical columns.
std::vector<std::vector<double>> RandomColumns(int32_t Nc, int32_t Nr, uint32_t Seed) {
  std::mt19937_64 Gen(Seed);
  std::normal_distribution<double> N(10.0, 3.0);
  std::vector<std::vector<double>> Cols(static_cast<size_t>(Nc), std::vector<double>(static_cast<size_t>(Nr)));
  for (auto& c : Cols) {
    for (double& x : c) x = N(Gen);
  }
  return Cols;
}

// Cols must be non-empty and all columns as long as Cols[0], since the row count is taken from the
// first column alone.
std::unique_ptr<TDataTable> TableOf(const std::vector<std::vector<double>>& Cols) {
  auto t = std::make_unique<TDataTable>(nullptr);
  const auto Nc = static_cast<int32_t>(Cols.size());
  const auto Nr = static_cast<int32_t>(Cols[0].size());
  t->Resize(Nc, Nr);
  vexa::TDouble2DArray A(Cols.begin(), Cols.end());
  // The source block spans array indices 0..Nc-1 by 0..Nr-1 and is placed at table position 1, 1.
  t->CopyDataFromArray(A, 0, 0, Nc - 1, Nr - 1, 1, 1);
  return t;
}

// ---------------------------------------------------------------- covariance: 200 variables × 20 000 rows

constexpr int32_t kCovCols = 200;
// 200 columns give 200·201/2 = 20 100 distinct column pairs, diagonal included.
constexpr int32_t kCovRows = 20'000;

// Mode comes from the Arg list (1 or 2), the same values BM_GslCovar reads, where 2 selects
// correlation. M is sized once outside the loop.
void BM_CalcCovar(benchmark::State& State) {
  const auto Cols = RandomColumns(kCovCols, kCovRows, 1);
  auto t = TableOf(Cols);
  vexa::TMatrix M(nullptr);
  M.Resize(kCovCols, kCovCols);
  const auto Mode = static_cast<int32_t>(State.range(0));
  for (auto _ : State) {
    benchmark::DoNotOptimize(t->CalcCovar(&M, 1, kCovCols, 1, kCovRows, Mode));
  }
}
BENCHMARK(BM_CalcCovar)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_GslCovar(benchmark::State& State) {
  const auto Cols = RandomColumns(kCovCols, kCovRows, 1);
  std::vector<double> M(static_cast<size_t>(kCovCols) * kCovCols);
  const bool Corr = State.range(0) == 2;
  for (auto _ : State) {
    for (size_t j = 0; j < Cols.size(); ++j) {
      // Only k ≤ j is computed and then mirrored, so each iteration makes 20 100 GSL calls instead
      // of 40 000.
      for (size_t k = 0; k <= j; ++k) {
        const double v = Corr ? gsl_stats_correlation(Cols[j].data(), 1, Cols[k].data(), 1, kCovRows)
                              : gsl_stats_covariance(Cols[j].data(), 1, Cols[k].data(), 1, kCovRows);
        // M is row-major: entry (j, k) sits at j·200 + k, and its mirror (k, j) gets the same
        // value.
        M[j * kCovCols + k] = M[k * kCovCols + j] = v;
      }
    }
    benchmark::DoNotOptimize(M.data());
  }
}
BENCHMARK(BM_GslCovar)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- percentile of 10^6 cells

void BM_PercentileOfNumCells(benchmark::State& State) {
  // 100 columns × 10 000 rows give the 10^6 cells. Seed 2 gives the reference the same values.
  auto t = TableOf(RandomColumns(100, 10'000, 2));
  int32_t n = 0;
  for (auto _ : State) {
    // n is passed to the call on every iteration and is never read here.
    benchmark::DoNotOptimize(t->PercentileOfNumCells(37.5, 0, 0, 0, 0, n));
  }
}
BENCHMARK(BM_PercentileOfNumCells)->Unit(benchmark::kMillisecond);

// The gathering copy of all 10^6 cells happens inside the timed loop, so the reference pays for
// its own copy.
void BM_NthElementPercentile(benchmark::State& State) {
  const auto Cols = RandomColumns(100, 10'000, 2);
  for (auto _ : State) {
    std::vector<double> Copy;
    Copy.reserve(1'000'000);
    for (const auto& c : Cols) Copy.insert(Copy.end(), c.begin(), c.end());
    // With N = 10^6, Pos = 999 999 × 0.375 = 374 999.625. That gives k = 374 999 and an
    // interpolation weight of 0.625.
    const double Pos = static_cast<double>(Copy.size() - 1) * 0.375;
    const auto k = static_cast<size_t>(Pos);
    // After nth_element the k-th smallest value is at k and every later element is no smaller. The
    // next order statistic is therefore the minimum of the tail.
    std::nth_element(Copy.begin(), Copy.begin() + static_cast<std::ptrdiff_t>(k), Copy.end());
    const double Lo = Copy[k];
    const double Hi = *std::min_element(Copy.begin() + static_cast<std::ptrdiff_t>(k) + 1, Copy.end());
    // Interpolates between the two neighbours: Lo + (Hi − Lo) × 0.625 for the numbers above.
    benchmark::DoNotOptimize(Lo + (Hi - Lo) * (Pos - static_cast<double>(k)));
  }
}
BENCHMARK(BM_NthElementPercentile)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- sorting 10^5 rows × 20 columns with headers

constexpr int32_t kSortCols = 20;
constexpr int32_t kSortRows = 100'000;

// Building the table and destroying it both run with timing paused, so only SortRows is measured.
void BM_SortRows(benchmark::State& State) {
  const auto Cols = RandomColumns(kSortCols, kSortRows, 3);
  for (auto _ : State) {
    State.PauseTiming();
    auto t = TableOf(Cols);
    State.ResumeTiming();
    t->SortRows(1, true, 0, 0, 0, 0, true);
    benchmark::DoNotOptimize(t->NumericData()->Elem(1, 1));
    State.PauseTiming();
    t.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_SortRows)->Unit(benchmark::kMillisecond);

void BM_StdSortPermutation(benchmark::State& State) {
  const auto Cols = RandomColumns(kSortCols, kSortRows, 3);
  std::vector<std::string> Names(kSortRows);
  for (int32_t r = 0; r < kSortRows; ++r) Names[static_cast<size_t>(r)] = "R-" + std::to_string(r + 1);
  for (auto _ : State) {
    State.PauseTiming();
    // Values, zeroed states, names and zeroed attributes are copied with timing paused. The timed
    // part then starts from unsorted data of the same shape as the table.
    auto Values = Cols;
    std::vector<std::vector<uint8_t>> States(kSortCols, std::vector<uint8_t>(kSortRows));
    auto RowNames = Names;
    std::vector<int32_t> Attrib(kSortRows);
    State.ResumeTiming();
    std::vector<int32_t> Perm(kSortRows);
    std::iota(Perm.begin(), Perm.end(), 0);
    const auto& Key = Values[0];
    // Rows are ordered by ascending value of the first column, the key the permutation is built
    // from.
    std::sort(Perm.begin(), Perm.end(), [&](int32_t a, int32_t b) { return Key[static_cast<size_t>(a)] < Key[static_cast<size_t>(b)]; });
    // Each column is gathered through the permutation into new vectors and swapped in, so reading
    // and writing never overlap.
    for (size_t c = 0; c < Values.size(); ++c) {
      std::vector<double> V(kSortRows);
      std::vector<uint8_t> S(kSortRows);
      for (size_t i = 0; i < Perm.size(); ++i) {
        V[i] = Values[c][static_cast<size_t>(Perm[i])];
        S[i] = States[c][static_cast<size_t>(Perm[i])];
      }
      Values[c].swap(V);
      States[c].swap(S);
    }
    std::vector<std::string> N2(kSortRows);
    std::vector<int32_t> A2(kSortRows);
    for (size_t i = 0; i < Perm.size(); ++i) {
      // Names are moved rather than copied; RowNames is rebuilt from Names on every iteration
      // anyway.
      N2[i] = std::move(RowNames[static_cast<size_t>(Perm[i])]);
      A2[i] = Attrib[static_cast<size_t>(Perm[i])];
    }
    benchmark::DoNotOptimize(N2.data());
    benchmark::DoNotOptimize(A2.data());
  }
}
BENCHMARK(BM_StdSortPermutation)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- XML import of 10^6 cells (20 × 50 000)

constexpr int32_t kXmlCols = 20;
constexpr int32_t kXmlRows = 50'000;

/// The table's XML with shortest exact numbers (random values, a few states).
std::string TableXml() {
  // Every seventh row from row 1 gets csMark1 in the column 1 + r mod 20. Row 1 marks column 2 and
  // row 8 marks column 9, so the states spread over all columns.
  auto t = TableOf(RandomColumns(kXmlCols, kXmlRows, 4));
  for (int32_t r = 1; r <= kXmlRows; r += 7) t->SetCellState(1 + r % kXmlCols, r, vexa::csMark1);
  vexa::TMemoryStream S;
  t->WriteToXMLStream(&S, true, -1, "bench");
  // The stream's bytes are copied into the string once; both XML benchmarks parse this same text.
  return std::string(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
}

// The same table object is read into on every iteration, and StartAt is set to 1 anew for each
// read.
void BM_ReadFromXMLString(benchmark::State& State) {
  const std::string Xml = TableXml();
  TDataTable t(nullptr);
  for (auto _ : State) {
    int32_t StartAt = 1;
    if (!t.ReadFromXMLString(Xml, StartAt, "")) State.SkipWithError("not read");
    // Reads the last cell, column 20 and row 50 000, to keep the imported data alive.
    benchmark::DoNotOptimize(t.NumericData()->Elem(kXmlCols, kXmlRows));
  }
  // Bytes processed are the document size per iteration, so the throughput compares directly with
  // BM_Libxml2Tree.
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Xml.size()));
}
BENCHMARK(BM_ReadFromXMLString)->Unit(benchmark::kMillisecond);

// Returns 0 when the attribute is missing or not an integer, because from_chars leaves x unchanged
// on failure. The string from xmlGetProp is freed after parsing.
int AttrInt(xmlNodePtr n, const char* Name) {
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(Name));
  int x = 0;
  if (v != nullptr) {
    const char* s = reinterpret_cast<const char*>(v);
    std::from_chars(s, s + std::strlen(s), x);
    xmlFree(v);
  }
  return x;
}

void BM_Libxml2Tree(benchmark::State& State) {
  const std::string Xml = TableXml();
  std::vector<double> Cells(static_cast<size_t>(kXmlCols) * kXmlRows);
  for (auto _ : State) {
    // XML_PARSE_HUGE lifts libxml2's default size limits, which a document of 10^6 cells can
    // exceed.
    xmlDocPtr Doc = xmlReadMemory(Xml.data(), static_cast<int>(Xml.size()), "t.xml", nullptr, XML_PARSE_HUGE);
    // Only child elements named datacells are scanned; text nodes and other sections are skipped.
    for (xmlNodePtr Sec = xmlDocGetRootElement(Doc)->children; Sec != nullptr; Sec = Sec->next) {
      if (Sec->type != XML_ELEMENT_NODE || xmlStrcmp(Sec->name, reinterpret_cast<const xmlChar*>("datacells")) != 0) {
        continue;
      }
      for (xmlNodePtr c = Sec->children; c != nullptr; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        const int ix = AttrInt(c, "ix"), iy = AttrInt(c, "iy");
        xmlChar* v = xmlNodeGetContent(c);
        const char* s = reinterpret_cast<const char*>(v);
        double x = 0;
        std::from_chars(s, s + std::strlen(s), x);
        xmlFree(v);
        // Cells are stored column-major with 1-based indices: ix = 2, iy = 1 lands at 50 000.
        Cells[static_cast<size_t>(ix - 1) * kXmlRows + static_cast<size_t>(iy - 1)] = x;
      }
    }
    // Freeing the tree is inside the timed loop, so teardown counts against the reference.
    xmlFreeDoc(Doc);
    benchmark::DoNotOptimize(Cells.data());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Xml.size()));
}
BENCHMARK(BM_Libxml2Tree)->Unit(benchmark::kMillisecond);

}  // namespace
