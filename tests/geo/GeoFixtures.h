#pragma once
// Reading the reference fixtures of tests/geo/fixtures (written once by
// fixtures/make_geodesy_reference.py from GeographicLib and PROJ): one case a line, fields
// separated by blanks, '#' starts a comment line.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace vexa::testing {

/// The folder of the fixtures. __FILE__ may be relative to the folder the
/// compiler ran in (ccache rewrites paths), so the folders above the working
/// directory and above the test program are tried too.
inline std::filesystem::path GeoFixtureDir() {
  namespace fs = std::filesystem;
  const fs::path here = fs::path(__FILE__).parent_path() / "fixtures";
  std::vector<fs::path> candidates;
  if (here.is_absolute()) candidates.push_back(here);
  std::error_code ec;
  std::vector<fs::path> bases{fs::current_path(ec)};
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) bases.push_back(exe.parent_path());
  for (fs::path base : bases) {
    while (!base.empty()) {
      if (!here.is_absolute()) candidates.push_back(base / here);
      candidates.push_back(base / "tests" / "geo" / "fixtures");
      if (base == base.root_path()) break;
      base = base.parent_path();
    }
  }
  for (const fs::path& dir : candidates) {
    if (fs::exists(dir / "utm.txt", ec)) return dir;
  }
  return here;
}

/// One line of a fixture, split into its fields.
struct TFixtureLine {
  int Number = 0;
  std::vector<std::string> Fields;

  /// Field i as a double (locale-independent); a malformed field fails the test.
  double Num(size_t i) const {
    double value = 0;
    if (i >= Fields.size()) {
      ADD_FAILURE() << "line " << Number << " has no field " << i;
      return 0;
    }
    const std::string& text = Fields[i];
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size()) {
      ADD_FAILURE() << "line " << Number << ": bad number \"" << text << "\"";
    }
    return value;
  }
  int Int(size_t i) const {
    int value = 0;
    if (i >= Fields.size()) return 0;
    const std::string& text = Fields[i];
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
};

/// All case lines of a fixture file; an absent or empty file fails the test.
inline std::vector<TFixtureLine> ReadGeoFixture(const std::string& Name) {
  std::vector<TFixtureLine> lines;
  const auto path = GeoFixtureDir() / Name;
  std::ifstream in(path);
  if (!in) {
    ADD_FAILURE() << "cannot open " << path;
    return lines;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (text.empty() || text[0] == '#') continue;
    TFixtureLine line;
    line.Number = number;
    size_t pos = 0;
    while (pos < text.size()) {
      const size_t start = text.find_first_not_of(' ', pos);
      if (start == std::string::npos) break;
      const size_t end = text.find(' ', start);
      line.Fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      pos = end == std::string::npos ? text.size() : end;
    }
    lines.push_back(std::move(line));
  }
  if (lines.empty()) ADD_FAILURE() << path << " has no cases";
  return lines;
}

}  // namespace vexa::testing
