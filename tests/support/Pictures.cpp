/*
 * Compares rendered bitmaps with PNG reference pictures and, on a mismatch, writes the actual,
 * expected and difference pictures into an artifacts folder for inspection. MatchesPicture loads
 * the reference and sends the actual bitmap through a PNG save and load, so both sides hold only
 * what a PNG file keeps. A mismatch goes to BitmapsEqual, which reports through FirstDifference
 * and saves through SavePng and DifferencePicture. Reference files are written only when
 * VEXA_UPDATE_PICTURES is set. The pixel-set helpers stand apart from this comparison path.
 */
#include "support/Pictures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/Vexa_datastreams.h"
#include "platform/graphics/Vexa_fonts.h"
#include "platform/graphics/Vexa_imagefiles.h"

namespace vexa::testing {

namespace {

namespace fs = std::filesystem;

fs::path ReferenceFile(const std::string& GroupAndName) {
  return fs::path(VEXA_TEST_PICTURES_DIR) / (GroupAndName + ".png");
}

bool UpdateRequested() {
  const char* value = std::getenv("VEXA_UPDATE_PICTURES");
  // Only the exact text "1" turns updating on: "true", "yes" or an empty value leave it off.
  return value != nullptr && std::string_view(value) == "1";
}

/// "group/name" → "group_name", a file name for the artifacts folder.
std::string FlatName(std::string Name) {
  for (char& c : Name) {
    // Both separators are replaced, so "gallery/tree" becomes "gallery_tree" on any platform and
    // the artifacts stay in one flat folder.
    if (c == '/' || c == '\\') c = '_';
  }
  return Name;
}

void SavePng(const TBitmap& Bitmap, const fs::path& File) {
  // Missing parent folders are made first, so a reference in a new group folder can be written;
  // this overload throws on failure.
  fs::create_directories(File.parent_path());
  TPNGImage png;
  png.Assign(Bitmap);
  png.SaveToFile(File.string());
}

/// Red where the pixels differ, a faded copy of the reference elsewhere.
void DifferencePicture(const TBitmap& Actual, const TBitmap& Expected, TBitmap& diff) {
  // The difference picture covers both sizes; a cell outside either bitmap stays red.
  const int32_t w = std::max(Actual.Width(), Expected.Width());
  const int32_t h = std::max(Actual.Height(), Expected.Height());
  diff.SetSize(w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const bool inA = x < Actual.Width() && y < Actual.Height();
      const bool inE = x < Expected.Width() && y < Expected.Height();
      TColor c = clRed;
      if (inA && inE && Actual.ScanLine(y)[x] == Expected.ScanLine(y)[x]) {
        const TColor e = PixelToColor(Expected.ScanLine(y)[x]);
        // Maps a channel 0…255 onto 192…255 (0 → 192, 255 → 192 + 63 = 255), a light copy against
        // which red stands out.
        const auto fade = [](uint32_t v) { return 192 + v / 4; };
        // Rebuilds the three low bytes from the faded channels, leaving the top byte zero.
        c = static_cast<TColor>(fade(e & 0xFF) | fade((e >> 8) & 0xFF) << 8 | fade((e >> 16) & 0xFF) << 16);
      }
      diff.ScanLine(y)[x] = ColorToPixel(c);
    }
  }
}

/// Where the two differ, as a sentence; empty when they are equal.
std::string FirstDifference(const TBitmap& Actual, const TBitmap& Expected) {
  // Sizes are checked before any pixel, since comparing scan lines of unequal bitmaps would index
  // past the smaller one.
  if (Actual.Width() != Expected.Width() || Actual.Height() != Expected.Height()) {
    return "size " + std::to_string(Actual.Width()) + "x" + std::to_string(Actual.Height()) +
           " instead of " + std::to_string(Expected.Width()) + "x" + std::to_string(Expected.Height());
  }
  int64_t count = 0;
  std::string first;
  for (int32_t y = 0; y < Actual.Height(); ++y) {
    for (int32_t x = 0; x < Actual.Width(); ++x) {
      if (Actual.ScanLine(y)[x] == Expected.ScanLine(y)[x]) continue;
      // Only the first difference is described; later ones are only counted, e.g. one changed
      // pixel at (3, 2) gives "first difference at (3, 2), 1 pixels differ".
      if (count++ == 0) {
        first = "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  // An empty result means equal; SamePixels relies on this.
  return count == 0 ? std::string() : first + ", " + std::to_string(count) + " pixels differ";
}

}  // namespace

std::string ReferencePicturesFolder() { return VEXA_TEST_PICTURES_DIR; }

void PinTestFont() { SetFontFileOverride(kPinnedFontFile); }

TPixelSet PixelsOf(const TBitmap& Bitmap, TColor Color) {
  TPixelSet set;
  for (int32_t y = 0; y < Bitmap.Height(); ++y)
    for (int32_t x = 0; x < Bitmap.Width(); ++x)
      if (ColorAt(Bitmap, x, y) == Color) set.insert({x, y});
  return set;
}

TPixelSet PixelsNot(const TBitmap& Bitmap, TColor Background) {
  TPixelSet set;
  for (int32_t y = 0; y < Bitmap.Height(); ++y)
    for (int32_t x = 0; x < Bitmap.Width(); ++x)
      if (ColorAt(Bitmap, x, y) != Background) set.insert({x, y});
  return set;
}

bool SamePixels(const TBitmap& A, const TBitmap& B) {
  return FirstDifference(A, B).empty();
}

std::string ArtifactsFolder() {
  const char* folder = std::getenv("VEXA_TEST_ARTIFACTS");
  const fs::path dir = folder ? fs::path(folder) : fs::temp_directory_path() / "vexa_test_artifacts";
  // The error code keeps a failed folder creation from throwing; the path is returned either way.
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir.string();
}

::testing::AssertionResult BitmapsEqual(const TBitmap& Actual, const TBitmap& Expected,
                                        const std::string& Name) {
  const std::string difference = FirstDifference(Actual, Expected);
  if (difference.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << Name << ": " << difference;
  const fs::path dir = ArtifactsFolder();
  const std::string flat = FlatName(Name);
  // Saving can throw; the comparison failure is still returned, with a note on why no pictures
  // were saved.
  try {
    if (!Actual.Empty()) SavePng(Actual, dir / (flat + "_actual.png"));
    if (!Expected.Empty()) SavePng(Expected, dir / (flat + "_expected.png"));
    // A difference picture needs both bitmaps, so it is drawn only when neither is empty.
    if (!Actual.Empty() && !Expected.Empty()) {
      TBitmap diff;
      DifferencePicture(Actual, Expected, diff);
      SavePng(diff, dir / (flat + "_diff.png"));
    }
    failure << "\n  pictures saved in " << dir.string() << " as " << flat << "_{actual,expected,diff}.png";
  } catch (const std::exception& e) {
    failure << "\n  (pictures not saved: " << e.what() << ")";
  }
  return failure;
}

::testing::AssertionResult MatchesPicture(const TBitmap& Actual, const std::string& GroupAndName) {
  const fs::path reference = ReferenceFile(GroupAndName);
  TBitmap expected;
  bool loaded = false;
  // A missing reference leaves loaded false, which is handled after the round trip below.
  if (fs::exists(reference)) {
    try {
      TPNGImage png;
      png.LoadFromFile(reference.string());
      expected.Assign(png.Bitmap());
      loaded = true;
    } catch (const std::exception& e) {
      // When updating is requested, an unreadable reference is not an error: the code goes on and
      // overwrites it.
      if (!UpdateRequested()) {
        return ::testing::AssertionFailure() << GroupAndName << ": reference unreadable: " << e.what();
      }
    }
  }
  // PNG files hold no alpha for pf24bit pictures: compare what a save and load keeps.
  TBitmap actual;
  {
    TPNGImage png;
    png.Assign(Actual);
    TMemoryStream stream;
    png.SaveToStream(stream);
    stream.SetPosition(0);
    TPNGImage back;
    back.LoadFromStream(stream);
    actual.Assign(back.Bitmap());
  }
  // Compares the round-tripped copy, not Actual, so pixels a PNG file cannot keep do not count as
  // differences.
  if (loaded && SamePixels(actual, expected)) return ::testing::AssertionSuccess();
  // In update mode any missing or differing reference is replaced and the check passes.
  if (UpdateRequested()) {
    SavePng(Actual, reference);
    std::printf("wrote reference picture %s\n", reference.string().c_str());
    return ::testing::AssertionSuccess();
  }
  // Without a reference only the actual picture is saved, since there is nothing to compare or
  // diff.
  if (!loaded) {
    const fs::path dir = ArtifactsFolder();
    SavePng(Actual, dir / (FlatName(GroupAndName) + "_actual.png"));
    return ::testing::AssertionFailure()
           << GroupAndName << ": no reference picture " << reference.string()
           << " (the actual picture is in " << dir.string()
           << "; run the test with VEXA_UPDATE_PICTURES=1 to write the reference)";
  }
  return BitmapsEqual(actual, expected, GroupAndName);
}

}  // namespace vexa::testing
