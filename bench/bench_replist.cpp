// The report list data next to the plain references of its jobs:
//  - a two-key sort of 2e5 rows x 8 cells next to std::stable_sort of row
//    indices with the same comparison;
//  - reading an XML list of 1e6 cells next to libxml2's xmlReadMemory and a
//    walk over the cells;
//  - importing a CSV file of 1e6 fields next to libcsv storing the fields;
//  - RemoveEmptyRows with half of 2e5 rows empty next to std::remove_if on a
//    vector of rows.

#include <benchmark/benchmark.h>
#include <csv.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "controls/Vexa_replist.h"

namespace {

using vexa::TRLData;

// Column count shared by every table here; FillList sizes each list with it and RandomColumns
// makes one vector per column.
constexpr int kCols = 8;
// Row count for the sort and empty-row benchmarks; 2e5 rows × 8 columns gives 1.6e6 cells.
constexpr int kSortRows = 200000;
constexpr int kFileRows = 125000;  // x 8 columns = 1e6 cells

/// Random words of mixed case with many ties in the first key.
std::vector<std::vector<std::string>> RandomColumns(int Rows) {
  // With a fixed seed every call yields the same table, so the TRLData benchmarks and their
  // references work on identical cells.
  std::mt19937 Gen(36);
  const char* Pieces[] = {"a", "B", "c", "D", "\xC3\xA4", "e", "F", "g"};
  std::vector<std::vector<std::string>> Cols(kCols, std::vector<std::string>(static_cast<size_t>(Rows)));
  for (int c = 0; c < kCols; ++c) {
    for (auto& Cell : Cols[static_cast<size_t>(c)]) {
      // Column 0 is the first sort key and gets exactly two of the eight pieces, so it holds at
      // most 64 distinct values and roughly 3,000 rows share each one. The other columns get 1 to
      // 6 pieces, because Gen() % 6 is 0 to 5.
      const int n = c == 0 ? 2 : 1 + static_cast<int>(Gen() % 6);
      for (int i = 0; i < n; ++i) Cell += Pieces[Gen() % 8];
    }
  }
  return Cols;
}

void FillList(TRLData& L, const std::vector<std::vector<std::string>>& Cols) {
  // Rows is taken from the first column, so Cols must not be empty and every column must have the
  // same length.
  const int Rows = static_cast<int>(Cols[0].size());
  L.SetNrOfColumns(kCols);
  L.SetNrOfRows(Rows);
  // TRLData is addressed 1-based by (column, row), so vector column c - 1 and row r - 1 feed list
  // cell (c, r).
  for (int c = 1; c <= kCols; ++c) {
    for (int r = 1; r <= Rows; ++r) L.SetElem(c, r, Cols[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)]);
  }
}

/// The sort's order, written independently: ASCII-folded bytes, then raw.
int FoldedCompare(const std::string& A, const std::string& B) {
  // Compares the common prefix byte by byte with A–Z folded to a–z. A shorter string that matches
  // the prefix sorts first. Only strings that are equal after folding and of equal length fall
  // back to the raw comparison, so "aB" and "Ab" still get a fixed order: 'a' (97) is above 'A'
  // (65), which makes "aB" the larger.
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
    // Unsigned wrap-around turns this into a single test for 'A'..'Z'. A byte below 'A' wraps to a
    // huge value and fails, so only capital ASCII letters get the +32.
    if (a - 'A' < 26) a += 32;
    if (b - 'A' < 26) b += 32;
    if (a != b) return a < b ? -1 : 1;
  }
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  return A.compare(B);
}

void BM_RLDataTwoKeySort(benchmark::State& State) {
  const auto Cols = RandomColumns(kSortRows);
  TRLData L(nullptr);
  FillList(L, Cols);
  for (auto _ : State) {
    // Column 1 is the first key and column 3 breaks ties, the same columns the reference orders by
    // through Cols[0] and Cols[2].
    L.Sort(1, 3, true, false);
    // UnSort runs outside the timing, so each timed Sort starts from the original row order.
    State.PauseTiming();
    L.UnSort();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_RLDataTwoKeySort)->Unit(benchmark::kMillisecond);

void BM_StableSortOfRowIndices(benchmark::State& State) {
  const auto Cols = RandomColumns(kSortRows);
  const auto& Prim = Cols[0];
  const auto& Sec = Cols[2];
  std::vector<int32_t> Order(kSortRows);
  for (auto _ : State) {
    // The indices are reset every round so that each sort starts from the same unsorted order;
    // this reset is included in the timing.
    std::iota(Order.begin(), Order.end(), 0);
    std::stable_sort(Order.begin(), Order.end(), [&](int32_t a, int32_t b) {
      if (const int c = FoldedCompare(Prim[static_cast<size_t>(a)], Prim[static_cast<size_t>(b)]); c != 0) return c < 0;
      // The second key decides only on a first-key tie, and it orders descending because of the >
      // 0. On full ties the stable sort keeps the input order.
      return FoldedCompare(Sec[static_cast<size_t>(a)], Sec[static_cast<size_t>(b)]) > 0;
    });
    benchmark::DoNotOptimize(Order.data());
  }
}
BENCHMARK(BM_StableSortOfRowIndices)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- XML

std::string ListXml() {
  // Built from the same seeded table, so both XML benchmarks parse identical text.
  TRLData L(nullptr);
  FillList(L, RandomColumns(kFileRows));
  vexa::TMemoryStream S;
  L.WriteToXMLStream(&S, true, "bench");
  // Copies the stream's bytes into a string, so the returned document no longer depends on the
  // stream, which is destroyed on return.
  return std::string(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
}

void BM_RLDataReadXml(benchmark::State& State) {
  const std::string Xml = ListXml();
  TRLData L(nullptr);
  for (auto _ : State) {
    // The same list object is refilled every round; a failed read marks the run as an error
    // instead of timing it.
    if (!L.ReadFromXMLString(Xml, "bench")) State.SkipWithError("not read");
  }
  // Reports throughput as XML bytes per second over all rounds.
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Xml.size()));
}
BENCHMARK(BM_RLDataReadXml)->Unit(benchmark::kMillisecond);

int AttrInt(xmlNodePtr n, const char* Name) {
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(Name));
  // A missing attribute gives 0, as does any text that atoi cannot read as a number.
  const int x = v != nullptr ? std::atoi(reinterpret_cast<const char*>(v)) : 0;
  xmlFree(v);
  return x;
}

void BM_Libxml2ReadAndWalk(benchmark::State& State) {
  const std::string Xml = ListXml();
  // Indexed by column × kFileRows + row - 1, with room for columns 0 to 8; for example, column 2,
  // row 1 lands at 250000. Columns start at 1, so the first kFileRows slots stay empty.
  std::vector<std::string> Cells(static_cast<size_t>(kCols + 1) * kFileRows);
  for (auto _ : State) {
    // XML_PARSE_HUGE lifts libxml2's default size and depth limits, so the 1e6-cell document is
    // accepted.
    xmlDocPtr Doc = xmlReadMemory(Xml.data(), static_cast<int>(Xml.size()), "l.xml", nullptr, XML_PARSE_HUGE);
    for (xmlNodePtr n = xmlDocGetRootElement(Doc)->children; n != nullptr; n = n->next) {
      // Only direct element children of the root named cell are read; text nodes, comments and
      // other elements are skipped.
      if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>("cell")) != 0) continue;
      const int c = AttrInt(n, "col"), r = AttrInt(n, "row");
      xmlChar* v = xmlNodeGetContent(n);
      // The text is copied into the string before the node's buffer is freed on the next line.
      Cells[static_cast<size_t>(c) * kFileRows + static_cast<size_t>(r - 1)] = reinterpret_cast<const char*>(v);
      xmlFree(v);
    }
    xmlFreeDoc(Doc);
    benchmark::DoNotOptimize(Cells.data());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Xml.size()));
}
BENCHMARK(BM_Libxml2ReadAndWalk)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- CSV

std::string CsvFile() {
  // The file is written once per process on the first call, and every later call returns the same
  // path.
  static const std::string Path = [] {
    const std::string P = (std::filesystem::temp_directory_path() / "vexa_bench_replist.csv").string();
    TRLData L(nullptr);
    FillList(L, RandomColumns(kFileRows));
    // These two cells contain a comma and a double quote, so the export and both importers meet
    // quoted fields.
    L.SetElem(2, 7, "with, comma");
    L.SetElem(3, 9, "with \"quote\"");
    L.ExportCSV(P, vexa::csvComma, false, false, 0, 0, 0, 0);
    return P;
  }();
  return Path;
}

void BM_RLDataImportCSV(benchmark::State& State) {
  const std::string Path = CsvFile();
  TRLData L(nullptr);
  for (auto _ : State) {
    // A read counts as a success only when the return equals the written row count; the same list
    // is reused between rounds.
    if (L.ImportCSV(Path, vexa::csvComma, false) != kFileRows) State.SkipWithError("not read");
  }
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * kFileRows * kCols);
}
BENCHMARK(BM_RLDataImportCSV)->Unit(benchmark::kMillisecond);

void BM_LibcsvFields(benchmark::State& State) {
  const std::string Path = CsvFile();
  struct TSink {
    std::vector<std::vector<std::string>> Rows;
    std::vector<std::string> Fields;
  };
  for (auto _ : State) {
    std::ifstream In(Path, std::ios::binary);
    // Reading the file is part of each timed round, just as ImportCSV reads from the path inside
    // its timing.
    const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    TSink Sink;
    csv_parser P;
    // CSV_APPEND_NULL makes libcsv end every field buffer with a null byte; the field callback
    // still copies by the length n.
    csv_init(&P, CSV_APPEND_NULL);
    const auto Field = [](void* s, size_t n, void* d) { static_cast<TSink*>(d)->Fields.emplace_back(static_cast<char*>(s), n); };
    const auto Record = [](int, void* d) {
      auto* k = static_cast<TSink*>(d);
      // Moving out leaves Fields valid but in an unspecified state, so it is cleared before the
      // next record's fields arrive.
      k->Rows.push_back(std::move(k->Fields));
      k->Fields.clear();
    };
    csv_parse(&P, Text.data(), Text.size(), Field, Record, &Sink);
    // csv_fini delivers a last field and record when the text does not end in a line break;
    // without it the row count could fall short by one.
    csv_fini(&P, Field, Record, &Sink);
    csv_free(&P);
    // Only the record count is checked, not the eight fields of each row.
    if (Sink.Rows.size() != kFileRows) State.SkipWithError("not read");
    benchmark::DoNotOptimize(Sink.Rows.data());
  }
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * kFileRows * kCols);
}
BENCHMARK(BM_LibcsvFields)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- empty rows

void BM_RLDataRemoveEmptyRows(benchmark::State& State) {
  const auto Cols = RandomColumns(kSortRows);
  TRLData Full(nullptr);
  FillList(Full, Cols);
  // Blanks every even row in all columns, so 100,000 of the 200,000 rows become empty, alternating
  // with full rows.
  for (int r = 2; r <= kSortRows; r += 2) {
    for (int c = 1; c <= kCols; ++c) Full.SetElem(c, r, "");
  }
  TRLData L(nullptr);
  for (auto _ : State) {
    State.PauseTiming();
    // Restoring the full list is untimed, so each round measures RemoveEmptyRows alone on an
    // identical list.
    L.Assign(Full);
    State.ResumeTiming();
    L.RemoveEmptyRows();
  }
}
BENCHMARK(BM_RLDataRemoveEmptyRows)->Unit(benchmark::kMillisecond);

void BM_RemoveIfOnRows(benchmark::State& State) {
  const auto Cols = RandomColumns(kSortRows);
  std::vector<std::vector<std::string>> Full(kSortRows);
  for (size_t r = 0; r < Full.size(); ++r) {
    // Each row gets kCols + 1 cells and cell 0 is always empty. Rows with an odd 0-based index,
    // which are the even 1-based rows blanked above, are empty in every cell, so exactly half of
    // the rows are removed.
    for (int c = 0; c <= kCols; ++c) Full[r].push_back(c == 0 || r % 2 == 1 ? "" : Cols[static_cast<size_t>(c - 1)][r]);
  }
  std::vector<std::vector<std::string>> Rows;
  for (auto _ : State) {
    State.PauseTiming();
    // The copy is untimed, so each removal starts from the full vector.
    Rows = Full;
    State.ResumeTiming();
    Rows.erase(std::remove_if(Rows.begin(), Rows.end(),
                              [](const std::vector<std::string>& Row) {
                                // A row is removed only when every cell, including the
                                // always-empty cell 0, is empty.
                                return std::all_of(Row.begin(), Row.end(), [](const std::string& s) { return s.empty(); });
                              }),
               Rows.end());
    benchmark::DoNotOptimize(Rows.data());
  }
}
BENCHMARK(BM_RemoveIfOnRows)->Unit(benchmark::kMillisecond);

}  // namespace
