// The text rules of the file dialogs: filters, typed names, paths, the
// default extension and the texts of the file list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Vexa_dateutils.h"
#include "platform/ui/internal/Vexa_dialogtext.h"

namespace vexa::dialogs_detail {
namespace {

using TNames = std::vector<std::string>;

TEST(DialogText, FilterEntriesAndIndex) {
  struct TCase {
    std::string filter;
    std::vector<TFilterEntry> entries;
  };
  const TCase cases[] = {
      {"", {{"All files", {"*"}}}},
      {"Text (*.txt)|*.txt", {{"Text (*.txt)", {"*.txt"}}}},
      {"Data| *.csv ; *.TSV ;;|All|*.*", {{"Data", {"*.csv", "*.TSV"}}, {"All", {"*.*"}}}},
      {"A|*.a|odd", {{"A", {"*.a"}}}},         // an odd last description is dropped
      {"only a description", {{"All files", {"*"}}}},
      {"Empty|", {{"Empty", {}}}},            // no pattern: every name
      {"|*.x||", {{"", {"*.x"}}, {"", {}}}},  // empty descriptions count
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.filter);
    const std::vector<TFilterEntry> got = ParseFilter(c.filter);
    ASSERT_EQ(got.size(), c.entries.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Description, c.entries[i].Description);
      EXPECT_EQ(got[i].Patterns, c.entries[i].Patterns);
    }
  }
  EXPECT_EQ(ValidFilterIndex(2, 3), 2);
  for (const int32_t outside : {0, -1, 4, INT32_MIN, INT32_MAX}) EXPECT_EQ(ValidFilterIndex(outside, 3), 1);
}

TEST(DialogText, PatternsIgnoreAsciiCase) {
  struct TCase {
    std::string name;
    TNames patterns;
    bool matches;
  };
  const TCase cases[] = {
      {"DATA.CSV", {"*.csv"}, true},  {"data.tsv", {"*.csv", "*.TSV"}, true}, {"README", {"*.*"}, true},
      {"README", {"*"}, true},        {"README", {}, true},                   {"a.txt", {"*.csv"}, false},
      {"x.JPEG", {"*.jp?g"}, true},   {"\xc3\x89.png", {"\xc3\xa9.*"}, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(MatchesAnyPattern(c.name, c.patterns), c.matches) << c.name;
}

TEST(DialogText, TypedNames) {
  struct TCase {
    std::string text;
    bool multi;
    TNames names;
  };
  const TCase cases[] = {
      {"", false, {}},
      {"report.csv", false, {"report.csv"}},
      {"my file.txt", true, {"my file.txt"}},  // no quote: one name, blanks kept
      {"\"quoted.txt\"", false, {"quoted.txt"}},
      {"\"\"", false, {}},  // an empty quoted name is no name
      {"\"a\" \"b\"", false, {"\"a\" \"b\""}},  // several names need multi-select
      {"\"a\" \"b c\"", true, {"a", "b c"}},
      {"\"a\"  b\t\"c", true, {"a", "b", "c"}},  // unquoted runs split at blanks; an open quote runs to the end
      {"\"\" \"x\"", true, {"x"}},               // empty names dropped
      {"\"line\nbreak\" \"\xff\xfe\"", true, {"line\nbreak", "\xff\xfe"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(SplitTypedNames(c.text, c.multi), c.names) << c.text;
  const TNames names = {"a b", "c"};
  EXPECT_EQ(QuoteNames(names), "\"a b\" \"c\"");
  EXPECT_EQ(SplitTypedNames(QuoteNames(names), true), names);
  EXPECT_TRUE(HasWildcard("*.txt"));
  EXPECT_TRUE(HasWildcard("a?"));
  EXPECT_FALSE(HasWildcard("plain"));
}

TEST(DialogText, PathsJoinedAndNormalisedByText) {
  struct TCase {
    std::string folder, name, path;
  };
  const TCase cases[] = {
      {"/data", "a.csv", "/data/a.csv"},     {"/data", "../x", "/x"},
      {"/data", "/abs//b/./c", "/abs/b/c"},  {"/", "..", "/"},
      {"/a/b", "../../../..", "/"},          {"/a/b", "sub/", "/a/b/sub"},
      {"/a", ".", "/a"},                     {"/a", "..c", "/a/..c"},
  };
  for (const TCase& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.path) << c.folder << " + " << c.name;
  EXPECT_EQ(NormalizePath(""), "/");
  EXPECT_EQ(NormalizePath("rel/x"), "/rel/x");
}

TEST(DialogText, DefaultExtension) {
  struct TCase {
    std::string name;
    TNames patterns;
    std::string defaultExt, result;
  };
  const TCase cases[] = {
      {"/d/report", {"*.csv"}, "txt", "/d/report.csv"},   // the filter's *.ext first
      {"/d/report", {"*.*"}, "txt", "/d/report.txt"},     // no *.ext: DefaultExt
      {"/d/report", {"*.c?v"}, ".txt", "/d/report.txt"},  // a wildcard in ext
      {"/d/report", {"*.tar.gz"}, "txt", "/d/report.txt"},
      {"/d/report", {}, "txt", "/d/report.txt"},
      {"/d/report.dat", {"*.csv"}, "txt", "/d/report.dat"},  // an extension typed
      {"/d.x/report", {"*.csv"}, "", "/d.x/report"},         // no DefaultExt: nothing
      {"/d.x/report", {"*.csv"}, "txt", "/d.x/report.csv"},  // the folder's dot is no extension
      {"/d/report", {"*.x/../../etc"}, "txt", "/d/report.txt"},  // never into another folder
      {"/d/report", {}, "../up", "/d/report"},
      {"/d/report", {}, ".", "/d/report"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ApplyDefaultExt(c.name, c.patterns, c.defaultExt), c.result) << c.name;
}

TEST(DialogText, ListTexts) {
  EXPECT_EQ(DisplayText("a\nb\tc\x7f" "d\xff"), "a?b?c?d\xff");
  struct TSize {
    int64_t size;
    std::string text;
  };
  // Worked by hand: tenths of the unit, ties to the even tenth.
  const TSize sizes[] = {
      {0, "0 bytes"},          {1, "1 byte"},          {999, "999 bytes"},       {1000, "1.0 kB"},
      {1050, "1.0 kB"},        {1150, "1.2 kB"},       {1549, "1.5 kB"},         {999949, "999.9 kB"},
      {999950, "1.0 MB"},      {2500000, "2.5 MB"},    {1234567890, "1.2 GB"},   {-5, "0 bytes"},
      {INT64_MAX, "9223372036.9 GB"},
  };
  for (const TSize& s : sizes) EXPECT_EQ(FormatFileSize(s.size), s.text) << s.size;
  EXPECT_EQ(FormatFileTime(EncodeDateTime(2024, 2, 29, 7, 5, 59, 999)), "2024-02-29 07:05");
  EXPECT_EQ(FormatFileTime(-1e300), "");
}

}  // namespace
}  // namespace vexa::dialogs_detail
