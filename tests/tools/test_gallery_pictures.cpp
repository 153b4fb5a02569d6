// The gallery's sheets against their reference pictures (tests/pictures/gallery).

#include <gtest/gtest.h>

#include <string>

#include "support/Pictures.h"
#include "tools/GallerySheets.h"

namespace vexa::testing {
namespace {

class GalleryPictures : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override { PinTestFont(); }
  void TearDown() override { SetFontFileOverride(""); }
};

TEST_P(GalleryPictures, MatchesReference) {
  const std::string name = GetParam();
  for (const tools::TSheet& sheet : tools::GallerySheets()) {
    if (name + ".png" != sheet.Name) continue;
    TBitmap picture;
    sheet.Draw(picture);
    ExpectMatchesPicture(picture, "gallery/" + name);
    return;
  }
  FAIL() << "no sheet " << name;
}

// The file dialog lists the current folder, so it has no fixed picture.
INSTANTIATE_TEST_SUITE_P(Sheets, GalleryPictures, ::testing::Values("controls", "popup", "grid", "tree"));

}  // namespace
}  // namespace vexa::testing
