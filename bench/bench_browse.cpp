// The browsing controls next to their references in the same run:
// - a 600 x 600 thumbnail paint (16 slides of 120 pixels from 2000 x 1500
//   pictures) next to pixman scaling the same pictures into the same slots
//   (nearest; a box filter for AntiAlias, as bench_dials);
// - TFolderTree::GetSubDirs of a folder of 10,000 folders that hold one
//   folder each next to a std::filesystem listing, probe and sort;
// - the file dialog over 100,000 files (listing, sort, first paint of the
//   list) next to directory_iterator + stat + sort.
// The fixture folders are made once in the temporary folder and removed at exit.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pixman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "controls/Vexa_FolderTree.h"
#include "controls/Vexa_Thumbnails.h"
#include "platform/Vexa_fileutils.h"
#include "platform/ui/Vexa_dialogs.h"
#include "platform/ui/Vexa_forms.h"

namespace {

using namespace vexa;
namespace fs = std::filesystem;

constexpr int32_t kPictureW = 2000, kPictureH = 1500, kPictures = 4, kSlides = 16;

/// Four 2000 x 1500 pictures of smooth colour ramps with noise.
const std::vector<TBitmap*>& Pictures() {
  static const std::vector<TBitmap*> pictures = [] {
    std::vector<TBitmap*> list;
    uint32_t seed = 12345;
    for (int32_t k = 0; k < kPictures; ++k) {
      auto* p = new TBitmap();  // kept for the whole run
      p->SetSize(kPictureW, kPictureH);
      for (int32_t y = 0; y < kPictureH; ++y) {
        uint32_t* row = p->ScanLine(y);
        for (int32_t x = 0; x < kPictureW; ++x) {
          seed = seed * 1664525u + 1013904223u;
          row[x] = 0xFF000000u | ((static_cast<uint32_t>(x / 8 + k * 40) & 255) << 16) |
                   ((static_cast<uint32_t>(y / 6) & 255) << 8) | (seed >> 24);
        }
      }
      list.push_back(p);
    }
    return list;
  }();
  return pictures;
}

/// A 600 x 600 paint of 16 slides; range(0): 0 nearest, 1 AntiAlias.
void BM_ThumbnailsPaint(benchmark::State& state) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 600, 600);
  auto* thumbs = new TThumbnails(&form);
  thumbs->SetParent(&form);
  thumbs->SetBounds(0, 0, 600, 600);
  thumbs->SetMax(kSlides);
  thumbs->SetAntiAlias(state.range(0) == 1);
  thumbs->OnImageRequest = [](TObject*, int32_t Id, TImageRequestProcessing& How, int32_t&, TBitmap*& Buffer) {
    How = irpShowSlide;
    Buffer = Pictures()[static_cast<size_t>(Id) % kPictures];
  };
  form.Show();
  for (auto _ : state) thumbs->Repaint();
  state.SetLabel(state.range(0) == 1 ? "AntiAlias" : "nearest");
}
BENCHMARK(BM_ThumbnailsPaint)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

/// Reference: pixman scales the same pictures into 16 slots of 120 x 90
/// (nearest, or a separable box filter).
void BM_PixmanThumbnails(benchmark::State& state) {
  const bool box = state.range(0) == 1;
  std::vector<uint32_t> target(600u * 600u);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, 600, 600, target.data(), 600 * 4);
  std::vector<pixman_image_t*> sources;
  std::vector<pixman_fixed_t*> filters;
  const double sx = double(kPictureW) / 120, sy = double(kPictureH) / 90;
  for (TBitmap* p : Pictures()) {
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kPictureW, kPictureH, p->ScanLine(0), kPictureW * 4);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    pixman_image_set_transform(src, &transform);
    if (box) {
      int params = 0;
      pixman_fixed_t* filter =
          pixman_filter_create_separable_convolution(&params, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy),
                                                     PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX,
                                                     PIXMAN_KERNEL_BOX, 1, 1);
      pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, filter, params);
      filters.push_back(filter);
    } else {
      pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    sources.push_back(src);
  }
  for (auto _ : state)
    for (int32_t k = 0; k < kSlides; ++k)
      pixman_image_composite32(PIXMAN_OP_SRC, sources[static_cast<size_t>(k) % kPictures], nullptr, dst, 0, 0, 0, 0,
                               17 + (k % 4) * 136, 34 + (k / 4) * 136, 120, 90);
  for (auto* src : sources) pixman_image_unref(src);
  for (auto* filter : filters) std::free(filter);
  pixman_image_unref(dst);
  state.SetLabel(box ? "box filter" : "nearest");
}
BENCHMARK(BM_PixmanThumbnails)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ folders

/// A folder made once in the temporary folder, filled, and removed at exit.
class TFixtureFolder {
public:
  template <typename TFill>
  TFixtureFolder(const std::string& Name, TFill Fill)
      : FPath(GetTempDir() + Name + "_" + std::to_string(::getpid())) {
    fs::create_directories(FPath);
    Fill(FPath);
  }
  ~TFixtureFolder() {
    std::error_code error;
    fs::remove_all(FPath, error);
  }
  TFixtureFolder(const TFixtureFolder&) = delete;
  TFixtureFolder& operator=(const TFixtureFolder&) = delete;
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

/// 10,000 folders named with mixed case, each holding one folder.
const std::string& TenThousandFolders() {
  static const TFixtureFolder folder("vexa_bench_folders", [](const std::string& Path) {
    for (int32_t i = 0; i < 10000; ++i) {
      const std::string name = (i % 2 ? "Folder_" : "folder_") + std::to_string(i * 7919 % 10000);
      fs::create_directories(fs::path(Path) / name / "inner");
    }
  });
  return folder.Path();
}

void BM_FolderTreeGetSubDirs(benchmark::State& state) {
  const std::string& path = TenThousandFolders();
  TFolderTree tree(nullptr);
  std::vector<TSubDir> dirs;
  for (auto _ : state) {
    tree.GetSubDirs(path, dirs);
    benchmark::DoNotOptimize(dirs.data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FolderTreeGetSubDirs)->Unit(benchmark::kMillisecond);

/// Reference: directory_iterator, a probe of each folder for a folder, and a
/// sort by lower-cased name.
void BM_FilesystemSubDirs(benchmark::State& state) {
  const std::string& path = TenThousandFolders();
  for (auto _ : state) {
    std::vector<std::tuple<std::string, std::string, bool>> dirs;
    for (const auto& entry : fs::directory_iterator(path)) {
      if (!entry.is_directory()) continue;
      bool hasSub = false;
      for (const auto& inner : fs::directory_iterator(entry.path()))
        if (inner.is_directory()) {
          hasSub = true;
          break;
        }
      std::string name = entry.path().filename().string();
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      dirs.emplace_back(std::move(lower), std::move(name), hasSub);
    }
    std::sort(dirs.begin(), dirs.end());
    benchmark::DoNotOptimize(dirs.data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FilesystemSubDirs)->Unit(benchmark::kMillisecond);

/// 100,000 empty files.
const std::string& HundredThousandFiles() {
  static const TFixtureFolder folder("vexa_bench_files", [](const std::string& Path) {
    for (int32_t i = 0; i < 100000; ++i) {
      const std::string name = Path + "/" + (i % 3 ? "Data_" : "data_") + std::to_string(i * 7919 % 100000) + ".csv";
      const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd >= 0) ::close(fd);
    }
  });
  return folder.Path();
}

/// The file dialog opened on 100,000 files: listing, sort, first paint.
void BM_FileDialogList(benchmark::State& state) {
  const std::string& path = HundredThousandFiles();
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(path);
  TBitmap picture;
  SetModalHandler([&picture](TForm& Form) {
    Form.PaintTo(picture);
    Form.SetModalResult(mrCancel);
  });
  for (auto _ : state) dialog.Execute();
  SetModalHandler(nullptr);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_FileDialogList)->Unit(benchmark::kMillisecond);

/// Reference: directory_iterator, stat of each entry, sort by lower-cased name.
void BM_FilesystemList(benchmark::State& state) {
  const std::string& path = HundredThousandFiles();
  for (auto _ : state) {
    std::vector<std::tuple<std::string, std::string, off_t, time_t>> files;
    for (const auto& entry : fs::directory_iterator(path)) {
      struct stat info {};
      if (::lstat(entry.path().c_str(), &info) != 0) continue;
      std::string name = entry.path().filename().string();
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      files.emplace_back(std::move(lower), std::move(name), info.st_size, info.st_mtime);
    }
    std::sort(files.begin(), files.end());
    benchmark::DoNotOptimize(files.data());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_FilesystemList)->Unit(benchmark::kMillisecond);

}  // namespace
