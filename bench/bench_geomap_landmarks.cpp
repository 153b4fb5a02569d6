// Landmark files (TGeoMap::LoadLandMarks) against libxml2 in the same run:
// a file of 10^5 landmarks with every attribute, read by the map (header
// search, element reader, scanners, the list in blocks) and by libxml2
// (xmlReadFile, then every attribute of every element: numbers converted
// with std::from_chars, colours and dates as integers, texts copied).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "geo/Vexa_geomap.h"

namespace {

using namespace vexa;

// Both readers must end with exactly this many landmarks, or their benchmark stops with an error.
constexpr int32_t kLandMarks = 100000;

/// The landmark file, written once by the map's writer.
const std::string& LandMarkFile() {
  // Written once per process by the map's own SaveLandmarks, and left in the temporary directory.
  static const std::string Path = [] {
    const std::string P = (std::filesystem::temp_directory_path() / "vexa_bench_landmarks.xml").string();
    TGeoMap Map(nullptr);
    for (int32_t i = 0; i < kLandMarks; ++i) {
      TLandMark M = DefaultLandMark();
      // Latitude cycles every 997 landmarks over 120 degrees from −60, and longitude every 1009
      // over 360 from −180. Since 997·1009 exceeds 10^5, no two landmarks share both values.
      M.Latitude = -60 + 120.0 * (i % 997) / 997.0;
      M.Longitude = -180 + 360.0 * (i % 1009) / 1009.0;
      M.Altitude = i * 0.25;
      M.ClassFlag = static_cast<uint8_t>(i % 7);
      M.Tag = i;
      M.SymbolProps.Kind = static_cast<TLandMarkElement>(i % 10);
      M.Identifier = "ID" + std::to_string(i);
      // Successive landmarks are 1/86400 of a day apart.
      M.Time = 46000 + i / 86400.0;
      M.Caption.Text = "Place number " + std::to_string(i);
      // Appends a landmark, then passes the count after the append to SetLandMarkData as the
      // index.
      Map.AddLandMark(0, 0, 0);
      Map.SetLandMarkData(Map.NumLandMarks(), M);
    }
    Map.SaveLandmarks(P, "bench");
    return P;
  }();
  return Path;
}

void Bytes(benchmark::State& State) {
  // file_size is read once, after the timed loop.
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(LandMarkFile())));
}

void BM_LoadLandMarks_Vexa(benchmark::State& State) {
  const std::string& Path = LandMarkFile();
  TGeoMap Map(nullptr);
  for (auto _ : State) {
    // A failed load or a wrong count stops the benchmark with an error rather than timing a
    // partial read.
    if (!Map.LoadLandMarks(Path, "bench") || Map.NumLandMarks() != kLandMarks) {
      State.SkipWithError("the landmark file did not load");
      break;
    }
    benchmark::DoNotOptimize(Map.LandMarks().Count());
  }
  Bytes(State);
}
// Process CPU time counts every thread of the process.
BENCHMARK(BM_LoadLandMarks_Vexa)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

/// What a reader keeps of one landmark.
struct TRecord {
  // Three reals, 22 integers and three texts. The indices below wrap modulo these sizes, so extra
  // attributes overwrite earlier slots instead of running past the arrays.
  double Reals[3];
  long long Ints[22];
  std::string Texts[3];
};

void BM_LoadLandMarks_Libxml2(benchmark::State& State) {
  const std::string& Path = LandMarkFile();
  std::vector<TRecord> Records;
  for (auto _ : State) {
    Records.clear();
    xmlDocPtr Doc = xmlReadFile(Path.c_str(), nullptr, XML_PARSE_NONET);
    xmlNodePtr Root = xmlDocGetRootElement(Doc);
    for (xmlNodePtr N = Root->children; N != nullptr; N = N->next) {
      if (N->type != XML_ELEMENT_NODE) continue;
      TRecord R{};
      int Real = 0, Int = 0, Text = 0;
      for (xmlAttrPtr A = N->properties; A != nullptr; A = A->next) {
        // With inLine set, the attribute's text children are joined into one newly allocated
        // string, which is freed below.
        xmlChar* V = xmlNodeListGetString(Doc, A->children, 1);
        const char* v = reinterpret_cast<const char*>(V);
        const char* Name = reinterpret_cast<const char*>(A->name);
        const size_t Len = std::strlen(v);
        if (std::strcmp(Name, "lat") == 0 || std::strcmp(Name, "long") == 0 || std::strcmp(Name, "alti") == 0) {
          std::from_chars(v, v + Len, R.Reals[Real++ % 3]);
        } else if (std::strcmp(Name, "id") == 0 || std::strcmp(Name, "captext") == 0 ||
                   std::strcmp(Name, "capfnm") == 0) {
          R.Texts[Text++ % 3] = v;
        } else {
          // Attributes whose name contains "col" are read as base-16 integers; every other
          // unlisted attribute is read in base 10.
          const bool HexValue = std::strstr(Name, "col") != nullptr;
          std::from_chars(v, v + Len, R.Ints[Int++ % 22], HexValue ? 16 : 10);
        }
        xmlFree(V);
      }
      Records.push_back(std::move(R));
    }
    xmlFreeDoc(Doc);
    if (Records.size() != static_cast<size_t>(kLandMarks)) {
      State.SkipWithError("libxml2 read another number of landmarks");
      break;
    }
    benchmark::DoNotOptimize(Records.data());
  }
  Bytes(State);
}
BENCHMARK(BM_LoadLandMarks_Libxml2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
