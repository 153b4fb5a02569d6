// Data table: dividing the rows or columns into parts, and writing the
// parts as table XML files.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "arrays/internal/Vexa_arrayshapes.h"
#include "datatable/Vexa_datatable.h"
#include "platform/Vexa_fileutils.h"
#include "platform/Vexa_numtext.h"

namespace vexa {

namespace {

/// File names of a split: the template's "%d" (or, without one, the end of
/// the name before its extension) takes the part number, and a suffix goes
/// before the extension.
class TSplitNames {
public:
  /// False for a template that names no file, has more than one "%d" or
  /// one outside the file name, or lies in a folder that does not exist.
  bool Init(const std::string& Template) {
    const std::string Folder = ExtractFilePath(Template);
    const std::string Name = ExtractFileName(Template);
    // Pct is the first "%d" in the file name; a second one after it makes the template invalid.
    const size_t Pct = Name.find("%d");
    if (Name.empty() || Folder.find("%d") != std::string::npos ||
        (Pct != std::string::npos && Name.find("%d", Pct + 2) != std::string::npos) ||
        (!Folder.empty() && !DirectoryExists(Folder))) {
      return false;
    }
    FFolder = Folder;
    const size_t Dot = Name.rfind('.');
    // A dot at position 0, as in ".xml", counts as no extension. "data_%d.xml" gives the stem
    // "data_%d" and the extension ".xml".
    FStem = Dot == std::string::npos || Dot == 0 ? Name : Name.substr(0, Dot);
    FExt = Name.substr(FStem.size());
    FPct = FStem.find("%d");
    // A "%d" that is in the name but not in the stem lies in the extension.
    if (FPct == std::string::npos && Pct != std::string::npos) {
      return false;  // "%d" inside the extension
    }
    return !(FPct == std::string::npos && FStem.empty());
  }
  std::string Name(int32_t Number, const std::string& Suffix) const {
    std::string Stem = FStem;
    if (FPct == std::string::npos) {
      // Without a placeholder the number is appended: "data.xml", part 3 and suffix "_test" give
      // "data3_test.xml".
      Stem += IntToStr(Number);
    } else {
      Stem.replace(FPct, 2, IntToStr(Number));
    }
    return FFolder + Stem + Suffix + FExt;
  }

private:
  std::string FFolder, FStem, FExt;
  size_t FPct = std::string::npos;
};

}  // namespace

int32_t TDataTable::PrepareSplitCounts(TDataSetSplitMode SplitMode, int32_t SplitSize, bool CreateAllPairs,
                                       TIntArray& DataCnts) const {
  if (SplitMode > splitTstTrn) {
    return -1;
  }
  // n counts columns for splitColumns and rows otherwise; k parts need 2 <= k <= n.
  const int32_t n = SplitMode == splitColumns ? FNrOfCols : FNrOfRows;
  const int32_t k = SplitSize;
  if (k < 2 || k > n) {
    return -1;
  }
  // Every part gets n / k, and the first n % k parts get one more: n = 10 and k = 3 give 4, 3, 3.
  TIntArray Parts(static_cast<size_t>(k), n / k);
  for (int32_t i = 0; i < n % k; ++i) {
    ++Parts[static_cast<size_t>(i)];
  }
  TIntArray Counts;
  if (SplitMode != splitTstTrn) {
    Counts = Parts;
  } else {
    // Each pair lists the test size, then the rest: sizes 4, 3, 3 and one pair give the counts 4
    // and 6.
    const int32_t Pairs = CreateAllPairs ? k : 1;
    for (int32_t i = 0; i < Pairs; ++i) {
      Counts.push_back(Parts[static_cast<size_t>(i)]);
      Counts.push_back(n - Parts[static_cast<size_t>(i)]);
    }
  }
  DataCnts.swap(Counts);
  return static_cast<int32_t>(DataCnts.size());
}

int32_t TDataTable::SplitDataSet(TDataSetSplitMode SplitMode, TDataSelMode SelMode, int32_t SplitSize,
                                 bool CreateAllPairs, const std::string& FNameTemplate, bool AllowOverWrite,
                                 TStrArray& FileNames) {
  FileNames.clear();
  FollowMatrix();
  TIntArray Sizes;
  if (SelMode > selmInterleave ||
      PrepareSplitCounts(SplitMode == splitColumns ? splitColumns : splitRows, SplitSize, false, Sizes) < 0) {
    return -1;
  }
  TSplitNames Names;
  if (!Names.Init(FNameTemplate)) {
    return -3;
  }
  const bool Rows = SplitMode != splitColumns;
  const int32_t n = Rows ? FNrOfRows : FNrOfCols;
  const auto k = static_cast<size_t>(SplitSize);
  // The members of every part (0-based, ascending).
  std::vector<std::vector<int32_t>> Parts(k);
  // Member i goes to part i mod k, so each part comes out ascending, with the sizes
  // PrepareSplitCounts gives: n = 10 and k = 3 give 4, 3, 3.
  if (SelMode == selmInterleave) {
    for (int32_t i = 0; i < n; ++i) {
      Parts[static_cast<size_t>(i) % k].push_back(i);
    }
  } else {
    std::vector<int64_t> Order;
    if (SelMode == selmRandSel) {
      arraycore_detail::DrawWithoutRepetition(0, n - 1, static_cast<size_t>(n), Order);
    } else {
      for (int32_t i = 0; i < n; ++i) {
        Order.push_back(i);
      }
    }
    // Parts take consecutive runs of Order of the sizes in Sizes and are sorted, so the kept lines
    // keep their table order.
    size_t Next = 0;
    for (size_t p = 0; p < k; ++p) {
      for (int32_t j = 0; j < Sizes[p]; ++j) {
        Parts[p].push_back(static_cast<int32_t>(Order[Next++]));
      }
      std::sort(Parts[p].begin(), Parts[p].end());
    }
  }
  // The files: (name, members).
  std::vector<std::pair<std::string, std::vector<int32_t>>> Files;
  if (SplitMode != splitTstTrn) {
    for (size_t p = 0; p < k; ++p) {
      Files.emplace_back(Names.Name(static_cast<int32_t>(p + 1), ""), std::move(Parts[p]));
    }
  } else {
    const size_t Pairs = CreateAllPairs ? k : 1;
    for (size_t p = 0; p < Pairs; ++p) {
      // The train set of pair p is every other part, merged and sorted.
      std::vector<int32_t> Train;
      for (size_t q = 0; q < k; ++q) {
        if (q != p) {
          Train.insert(Train.end(), Parts[q].begin(), Parts[q].end());
        }
      }
      std::sort(Train.begin(), Train.end());
      const auto Number = static_cast<int32_t>(p + 1);
      // Parts[p] is copied, not moved, because the train sets of the other pairs still need it.
      Files.emplace_back(Names.Name(Number, "_test"), Parts[p]);
      Files.emplace_back(Names.Name(Number, "_train"), std::move(Train));
    }
  }
  // Every name is checked before any file is written, so a clash writes nothing.
  if (!AllowOverWrite) {
    for (const auto& File : Files) {
      if (FileExists(File.first) || DirectoryExists(File.first)) {
        return -4;
      }
    }
  }
  if (OnPercentDone) {
    OnPercentDone(this, 0);
  }
  for (size_t f = 0; f < Files.size(); ++f) {
    try {
      TDataTable Part(nullptr);
      Part.Clone(this);
      if (Rows) {
        Part.KeepRows(Files[f].second);
      } else {
        Part.KeepCols(Files[f].second);
      }
      // A failure returns -5 with the earlier files already written and listed in FileNames.
      if (!Part.SaveAsXMLFile(Files[f].first, -1, "")) {
        return -5;
      }
    } catch (const EVexaError&) {
      return -5;  // the part could not be allocated
    }
    FileNames.push_back(Files[f].first);
    if (OnPercentDone) {
      // Progress counts written files: with 6 files the reports after the initial 0 are 16, 33,
      // 50, 66, 83 and 100.
      OnPercentDone(this, static_cast<int32_t>((f + 1) * 100 / Files.size()));
    }
  }
  return static_cast<int32_t>(Files.size());
}

}  // namespace vexa
