// The gallery's sheets against their reference pictures (tests/pictures/gallery).

#include <gtest/gtest.h>

#include <string>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/graphics/Vexa_canvas.h"
#include "support/Pictures.h"
#include "tools/BrowseSheets.h"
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
  std::vector<tools::TSheet> sheets(tools::GallerySheets().begin(), tools::GallerySheets().end());
  sheets.push_back(tools::BrowseSheets()[0]);  // thumbnails.png: no file system in it
  for (const tools::TSheet& sheet : sheets) {
    if (name + ".png" != sheet.Name) continue;
    TBitmap picture;
    sheet.Draw(picture);
    ExpectMatchesPicture(picture, "gallery/" + name);
    return;
  }
  FAIL() << "no sheet " << name;
}

INSTANTIATE_TEST_SUITE_P(Sheets, GalleryPictures,
                         ::testing::Values("controls", "popup", "grid", "tree", "thumbnails"));

/// The part of a picture inside R.
void Crop(const TBitmap& Picture, const TRect& R, TBitmap& Part) {
  Part.SetSize(R.Width(), R.Height());
  for (int32_t y = R.Top; y < R.Bottom; ++y)
    for (int32_t x = R.Left; x < R.Right; ++x) Part.Canvas().SetPixels(x - R.Left, y - R.Top, ColorAt(Picture, x, y));
}

// The folder tree and the file dialog show a fixture folder made in the
// temporary folder: only the fixture's rows and the file list are the same
// on every machine (times shown in UTC).
class FixtureFolderPictures : public ::testing::Test {
protected:
  void SetUp() override { PinTestFont(); }
  void TearDown() override { SetFontFileOverride(""); }
};

TEST_F(FixtureFolderPictures, TreeRowsAndFileList) {
  ::setenv("TZ", "UTC0", 1);  // each test runs in its own process
  ::tzset();
  TBitmap picture, part;
  TRect fixed;
  tools::DrawFolderTreeSheet(picture, fixed);
  ASSERT_GT(fixed.Height(), 100);
  Crop(picture, fixed, part);
  ExpectMatchesPicture(part, "gallery/foldertree_fixture");
  tools::DrawFileDialogSheet(picture, fixed);
  ASSERT_GT(fixed.Height(), 100);
  Crop(picture, fixed, part);
  ExpectMatchesPicture(part, "gallery/filedialog_list");
}

}  // namespace
}  // namespace vexa::testing
