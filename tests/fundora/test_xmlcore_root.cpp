// The root search of the XML core: ids with control bytes, ids compared
// ignoring case on request, and the test whether an unknown element may be
// skipped.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fundora/Vexa_xmlcore.h"

namespace vexa::xmlcore {
namespace {

const std::array<std::string, 2> kNames{"list", "invalidtag"};

TEST(XmlCoreRoot, IdsComeBackWithTheirControlBytesAndMatchIgnoringCaseOnRequest) {
  const std::string Text = "<box><list id=\"" + EscapeXmlText("A\tb") + "\">first</list></box><list id=\"a\tB\">second</list>";
  EXPECT_EQ(IdAttribute("id=\"a&#9;b&amp;c\""), "a\tb&c");
  std::string Read;
  const TRootHandler Take = [&](const std::string&, const std::string& Content) {
    Read = Content;
    return true;
  };
  int32_t StartAt = 1;
  EXPECT_TRUE(FindRootInString(Text, StartAt, kNames, 0, "A\tb", Take));
  EXPECT_EQ(Read, "first");
  StartAt = 1;
  EXPECT_TRUE(FindRootInString(Text, StartAt, kNames, 0, "a\tB", Take));  // exact: the second
  EXPECT_EQ(Read, "second");
  StartAt = 1;
  EXPECT_TRUE(FindRootInString(Text, StartAt, kNames, 0, "a\tb", Take, true));  // ignoring case: the first
  EXPECT_EQ(Read, "first");
  StartAt = 1;
  EXPECT_FALSE(FindRootInString(Text, StartAt, kNames, 0, "a\tb", Take));
}

TEST(XmlCoreRoot, SkippableElements) {
  const std::array<std::string, 2> Known{"cell", "size"};
  struct Case {
    std::string Text;
    bool Skippable;
  };
  for (const Case& k : {Case{"<extra>1</extra>", true}, {"<extra/>", true}, {"</extra>", true},
                        {"<cell>1</cell>", false}, {"<CELL>1", false}, {"<extra>1", false},
                        {"<!-- open", false}, {"plain text", true}}) {
    EXPECT_EQ(SkippableElement(k.Text, 0, k.Text.size(), Known), k.Skippable) << k.Text;
  }
}

}  // namespace
}  // namespace vexa::xmlcore
