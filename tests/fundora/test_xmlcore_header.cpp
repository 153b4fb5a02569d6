/*
 * Checks two header-line searches, one over a memory stream and one over a text reader, on the
 * same texts for the root name "geomap". Each reports whether a line counted and hands that line
 * back as read, without its line end. Both out-strings start as "old", so a search that finds
 * nothing must leave its output unchanged. The cases pin the signature and id rules, whole-name
 * attribute matching in HeaderAttribute, and a stream line longer than kMaxStreamLineLength, which
 * stops the stream search.
 */
#include "fundora/Vexa_xmlcore.h"

#include <gtest/gtest.h>

#include <string>

#include "fundora/Vexa_streams.h"

namespace vexa::xmlcore {
namespace {

// One parameter set: the input text, the id searched for (empty accepts any id), and the expected
// flag and line; Name becomes the generated test's suffix.
struct THeaderCase {
  const char* Name;
  std::string Text;
  const char* DataID;
  bool Found;
  const char* Line;  // the line that counted, as read
};

class HeaderLineSearch : public ::testing::TestWithParam<THeaderCase> {};

// The same bytes go into both readers, so any difference in flag or line is a disagreement between
// the two searches.
TEST_P(HeaderLineSearch, StreamAndTextFileAgree) {
  const THeaderCase& Case = GetParam();
  TMemoryStream Stream;
  Stream.WriteBuffer(Case.Text.data(), static_cast<int64_t>(Case.Text.size()));
  // Writing leaves the position at the end; without the rewind the stream search would start past
  // every line.
  Stream.SetPosition(0);
  std::string FromStream = "old";
  EXPECT_EQ(FindHeaderLineInStream(Stream, "geomap", Case.DataID, FromStream), Case.Found);

  TTextReader Reader;
  Reader.OpenText(Case.Text);
  std::string FromFile = "old";
  EXPECT_EQ(FindHeaderLineInTextFile(Reader, "geomap", Case.DataID, FromFile), Case.Found);
  if (Case.Found) {
    EXPECT_EQ(FromStream, Case.Line);
    EXPECT_EQ(FromFile, Case.Line);
  } else {
    EXPECT_EQ(FromStream, "old");  // untouched when nothing counted
    EXPECT_EQ(FromFile, "old");
  }
}

// In the first case the mixed-case root and signature still count and the first line wins; in the
// second, "a" does not equal "map b", while the second line's id matches once its character
// reference is read and its outer blanks and case are ignored; "mapid" is no "id"; a lone CR ends
// a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderLineSearch,
    ::testing::Values(
        THeaderCase{"AnyIdTakesTheFirst", "<?xml?>\n<GeoMap sig=\"Corvel\" id=\"A\">\n<geomap sig=\"corvel\" id=\"b\">\n",
                    "", true, "<GeoMap sig=\"Corvel\" id=\"A\">"},
        THeaderCase{"IdIgnoresCaseAndBlanks", "<geomap sig=\"Corvel\" id=\"a\">\r\n<geomap corvel id=\" Map&#32;B \">\r\n",
                    "map b", true, "<geomap corvel id=\" Map&#32;B \">"},
        THeaderCase{"SignatureMissing", "<geomap sig=\"other\" id=\"a\">\n", "", false, ""},
        THeaderCase{"OtherRootName", "<gmlandmarks sig=\"Corvel\" id=\"a\">\n", "a", false, ""},
        THeaderCase{"IdMissingWithDataID", "<geomap sig=\"Corvel\">\n", "a", false, ""},
        THeaderCase{"WholeAttributeNameOnly", "<geomap sig=\"Corvel\" mapid=\"a\">\n", "a", false, ""},
        THeaderCase{"CrOnlyLineEnds", "x\r<geomap Corvel id=\"z\">\ry", "Z", true, "<geomap Corvel id=\"z\">"},
        THeaderCase{"EmptyInput", "", "", false, ""}),
    [](const ::testing::TestParamInfo<THeaderCase>& Info) { return std::string(Info.param.Name); });

// Names match whole and ignoring case ("map" finds "MAP", "ap" finds nothing), while the value
// comes back byte for byte, including its case.
TEST(HeaderAttribute, NameIgnoresCaseValueKeepsIt) {
  const std::string Line = "<geomap sig=\"Corvel\" MAP=\"Maps/Alps.JPG\" caption=\"A &amp; B\" >";
  std::string Value;
  ASSERT_TRUE(HeaderAttribute(Line, "map", Value));
  EXPECT_EQ(Value, "Maps/Alps.JPG");
  ASSERT_TRUE(HeaderAttribute(Line, "Caption", Value));
  EXPECT_EQ(Value, "A &amp; B");  // escaping is the caller's to undo
  EXPECT_FALSE(HeaderAttribute(Line, "ap", Value));
  EXPECT_FALSE(HeaderAttribute(Line, "model", Value));
}

// The header sits on the second line, yet the search returns false: an over-long first line ends
// the search instead of being skipped.
TEST(HeaderLineSearch, OverLongStreamLineEndsTheSearch) {
  std::string Text(kMaxStreamLineLength + 1, 'x');
  Text += "\n<geomap corvel id=\"a\">\n";
  TMemoryStream Stream;
  Stream.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
  Stream.SetPosition(0);
  std::string Line;
  EXPECT_FALSE(FindHeaderLineInStream(Stream, "geomap", "", Line));
}

}  // namespace
}  // namespace vexa::xmlcore
