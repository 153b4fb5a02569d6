// The CSV text core: every field QuoteCSV writes is split back to itself by
// SplitRecords, for each delimiter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fundora/Vexa_csvcore.h"

namespace vexa::csvcore {
namespace {

// For each delimiter, the quoted fields are joined into one line, split back, and must give one
// record with every field restored, including edge blanks, embedded delimiters, quotes and line
// breaks.
TEST(CSVCore, QuotedFieldsSplitBackToThemselves) {
  const std::vector<std::string> Fields{"plain", "", " lead", "trail ", "in side", "tab\tin", "\tedge",
                                        "a,b", "a;b", "q\"q", "\"", "cr\rlf\n", "\xC3\xA4"};
  for (const char Delim : {',', ';', '\t', ' '}) {
    std::string Line;
    for (size_t i = 0; i < Fields.size(); ++i) {
      Line += (i > 0 ? std::string(1, Delim) : std::string()) + QuoteCSV(Fields[i], Delim);
    }
    std::vector<TCSVRecord> Records;
    ASSERT_EQ(SplitRecords(Line + "\r\n", Delim, Records), 0);
    ASSERT_EQ(Records.size(), 1u) << "delimiter " << int(Delim);
    ASSERT_EQ(Records[0].size(), Fields.size()) << "delimiter " << int(Delim);
    for (size_t i = 0; i < Fields.size(); ++i) {
      const TCSVField& f = Records[0][i];
      // Unquoted fields come back with their surrounding blanks, so they are trimmed before
      // comparing; quoted fields must match byte for byte.
      EXPECT_EQ(f.Quoted ? f.Text : std::string(TrimBlanks(f.Text)), Fields[i]) << "delimiter " << int(Delim);
    }
  }
  // A tab forces quoting only when the delimiter is a blank.
  EXPECT_EQ(QuoteCSV("tab\tin", ' '), "\"tab\tin\"");
  EXPECT_EQ(QuoteCSV("tab\tin", ','), "tab\tin");
}

}  // namespace
}  // namespace vexa::csvcore
