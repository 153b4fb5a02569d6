#pragma once
// Picture checks shared by every test folder: pixel reads, pixel sets,
// bitmap comparison and reference pictures.
//
// Reference pictures live in tests/pictures/<group>/<name>.png.
// ExpectMatchesPicture(bitmap, "group/name") compares pixel for pixel; on a
// mismatch the actual picture, the reference and a difference picture are
// written to the artifacts folder (VEXA_TEST_ARTIFACTS, else a folder
// "vexa_test_artifacts" in the temporary folder). A missing or changed
// reference is written only when the test run is started with
// VEXA_UPDATE_PICTURES=1, so that no run approves a picture by itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "platform/graphics/Vexa_bitmap.h"

namespace vexa::testing {

using TPixelSet = std::set<std::pair<int32_t, int32_t>>;  // (x, y)

/// The font file every picture test draws its text with (Debian 12's
/// fonts-dejavu-core), so that glyph pixels do not depend on the machine's
/// font configuration.
inline constexpr const char* kPinnedFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
/// Maps every font name to the pinned font file.
void PinTestFont();

inline TColor ColorAt(const TBitmap& Bitmap, int32_t X, int32_t Y) {
  return PixelToColor(Bitmap.ScanLine(Y)[X]);
}

/// The pixels that have the colour.
TPixelSet PixelsOf(const TBitmap& Bitmap, TColor Color);
/// The pixels that do not have the background colour.
TPixelSet PixelsNot(const TBitmap& Bitmap, TColor Background);
/// All pixels (with alpha) equal, and the sizes.
bool SamePixels(const TBitmap& A, const TBitmap& B);

/// Compares two bitmaps; on a difference the actual and expected pictures
/// are saved as <Name>_actual.png and <Name>_expected.png into the artifacts
/// folder and the first differing pixel is reported.
::testing::AssertionResult BitmapsEqual(const TBitmap& Actual, const TBitmap& Expected,
                                        const std::string& Name);

/// Compares Actual with the reference picture tests/pictures/<GroupAndName>.png.
::testing::AssertionResult MatchesPicture(const TBitmap& Actual, const std::string& GroupAndName);

/// The folder failing picture checks write into (created on demand).
std::string ArtifactsFolder();
/// The folder of the reference pictures (tests/pictures).
std::string ReferencePicturesFolder();

}  // namespace vexa::testing

#define EXPECT_MATCHES_PICTURE(Bitmap, GroupAndName) \
  EXPECT_TRUE(::vexa::testing::MatchesPicture((Bitmap), (GroupAndName)))

namespace vexa::testing {
/// Function form of EXPECT_MATCHES_PICTURE.
inline void ExpectMatchesPicture(const TBitmap& Actual, const std::string& GroupAndName) {
  EXPECT_MATCHES_PICTURE(Actual, GroupAndName);
}
}  // namespace vexa::testing
