#include "platform/Vexa_filesearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/Vexa_fileutils.h"

namespace vexa {

namespace fs = std::filesystem;

/// An open search: the folder, the name pattern, the attributes to skip and
/// the position in the folder ("." and ".." come before the listing).
struct TFindState {
  std::string Folder;   // with a trailing delimiter, or empty for the working folder
  std::string Pattern;  // MatchesMask pattern
  int32_t ExcludeAttr = 0;
  int32_t DotEntriesDone = 0;  // 0, 1 or 2 of ".", ".." reported or passed
  bool Listing = false;        // the iterator's current entry has been taken
  fs::directory_iterator It;
};

namespace {

constexpr int32_t kExcludableAttr = faHidden | faSysFile | faDirectory | faSymLink;

bool IsHiddenName(std::string_view Name) { return Name.size() > 1 && Name[0] == '.' && Name != ".."; }

/// The fa* bits, size and time of an entry from its lstat record; for a
/// link, IsDirTarget tells whether it leads to a folder (a broken link or a
/// loop does not).
template <typename TEntry>
void FillEntry(const struct stat& entry, bool IsDirTarget, const std::string& Name, TEntry& F) {
  int32_t attr = 0;
  int64_t size = 0;
  if (S_ISDIR(entry.st_mode)) {
    attr = faDirectory;
  } else if (S_ISREG(entry.st_mode)) {
    attr = faArchive;
    size = entry.st_size;
  } else if (S_ISLNK(entry.st_mode)) {
    attr = faSymLink;
    size = entry.st_size;
    if (IsDirTarget) attr |= faDirectory;
  } else {
    attr = faSysFile;
  }
  if (IsHiddenName(Name)) attr |= faHidden;
  if (!S_ISLNK(entry.st_mode) && (entry.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attr |= faReadOnly;
  F.Name = Name;
  F.Attr = attr;
  F.Size = size;
  F.Time = LocalDateTimeFromUnix(entry.st_mtim.tv_sec, entry.st_mtim.tv_nsec);
}

/// Attributes, size and time of the entry Path (named Name) from lstat, and
/// stat for a link's target; false when the entry cannot be examined.
bool DescribeEntry(const std::string& Path, const std::string& Name, TSearchRec& F) {
  struct stat entry {};
  if (::lstat(Path.c_str(), &entry) != 0) return false;
  struct stat target {};
  // A broken link or a loop (ELOOP) is a plain link.
  const bool dirTarget = S_ISLNK(entry.st_mode) && ::stat(Path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
  FillEntry(entry, dirTarget, Name, F);
  return true;
}

/// The next name of the folder: ".", "..", then the listing. False at the
/// end; Error is set when reading the folder failed.
bool NextName(TFindState& State, std::string& Name, std::error_code& Error) {
  if (State.DotEntriesDone < 2) {
    Name = State.DotEntriesDone == 0 ? "." : "..";
    ++State.DotEntriesDone;
    return true;
  }
  if (State.Listing) State.It.increment(Error);
  State.Listing = true;
  if (Error || State.It == fs::directory_iterator()) return false;
  Name = State.It->path().filename().native();
  return true;
}

/// Moves to the next entry that matches the pattern and the attribute mask.
int32_t FindMatchingEntry(TSearchRec& F) {
  if (!F.FindHandle) return FindNoMoreFiles;
  TFindState& state = *F.FindHandle;
  std::string name;
  std::error_code error;
  while (NextName(state, name, error)) {
    if (!MatchesMask(name, state.Pattern)) continue;
    TSearchRec found;
    if (!DescribeEntry(state.Folder + name, name, found)) continue;  // vanished meanwhile
    if ((found.Attr & state.ExcludeAttr) != 0) continue;
    F.Name = std::move(found.Name);
    F.Attr = found.Attr;
    F.Size = found.Size;
    F.Time = found.Time;
    return 0;
  }
  return error ? error.value() : FindNoMoreFiles;
}

}  // namespace

int32_t FindFirst(const std::string& Path, int32_t Attr, TSearchRec& F) {
  auto state = std::make_shared<TFindState>();
  state->Folder = ExtractFilePath(Path);
  state->Pattern = ExtractFileName(Path);
  if (state->Pattern == "*.*") state->Pattern = "*";
  state->ExcludeAttr = ~Attr & kExcludableAttr;
  std::error_code error;
  state->It = fs::directory_iterator(state->Folder.empty() ? "." : state->Folder, error);
  F.FindHandle.reset();
  if (error) return error.value() > 0 ? error.value() : FindNoMoreFiles;
  F.FindHandle = std::move(state);
  const int32_t result = FindMatchingEntry(F);
  if (result != 0) F.FindHandle.reset();  // nothing to continue: close the folder now
  return result;
}

int32_t FindNext(TSearchRec& F) { return FindMatchingEntry(F); }

void FindClose(TSearchRec& F) { F.FindHandle.reset(); }

// ------------------------------------------------------------ folder lists

namespace {

/// An open folder, closed with the object.
class TDirHandle {
public:
  TDirHandle(int Parent, const char* Name) {
    const int fd = ::openat(Parent, Name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      FError = errno;
      return;
    }
    FDir = ::fdopendir(fd);
    if (!FDir) {
      FError = errno;
      ::close(fd);
    }
  }
  ~TDirHandle() {
    if (FDir) ::closedir(FDir);
  }
  TDirHandle(const TDirHandle&) = delete;
  TDirHandle& operator=(const TDirHandle&) = delete;

  /// 0, or the system error number of opening.
  int Error() const { return FError; }
  int Fd() const { return ::dirfd(FDir); }
  /// The next entry other than "." and ".."; nullptr at the end or on a
  /// reading error (then Error() is set).
  const struct dirent* Next() {
    for (;;) {
      errno = 0;
      const struct dirent* entry = ::readdir(FDir);
      if (!entry) {
        FError = errno;
        return nullptr;
      }
      const char* n = entry->d_name;
      if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
      return entry;
    }
  }

private:
  DIR* FDir = nullptr;
  int FError = 0;
};

/// Whether an entry of the folder Dir with the given listing type and name
/// is one the mask selects as a folder; stats only where the type leaves it open.
bool SelectedFolderEntry(int Dir, const struct dirent& Entry, int32_t ExcludeAttr) {
  if ((ExcludeAttr & faHidden) != 0 && IsHiddenName(Entry.d_name)) return false;
  unsigned char type = Entry.d_type;
  if (type == DT_UNKNOWN) {
    struct stat entry {};
    if (::fstatat(Dir, Entry.d_name, &entry, AT_SYMLINK_NOFOLLOW) != 0) return false;
    type = S_ISDIR(entry.st_mode) ? DT_DIR : S_ISLNK(entry.st_mode) ? DT_LNK : DT_REG;
  }
  if (type == DT_DIR) return true;
  if (type != DT_LNK || (ExcludeAttr & faSymLink) != 0) return false;
  struct stat target {};
  return ::fstatat(Dir, Entry.d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
}

/// True when the folder Name of Parent holds a folder the mask selects.
bool HoldsSubFolder(int Parent, const std::string& Name, int32_t ExcludeAttr) {
  TDirHandle dir(Parent, Name.c_str());
  if (dir.Error() != 0) return false;
  while (const struct dirent* entry = dir.Next())
    if (SelectedFolderEntry(dir.Fd(), *entry, ExcludeAttr)) return true;
  return false;
}

char LowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

}  // namespace

bool FolderNameLess(const std::string& A, const std::string& B) noexcept {
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(LowerAscii(A[i]));
    const auto b = static_cast<unsigned char>(LowerAscii(B[i]));
    if (a != b) return a < b;
  }
  if (A.size() != B.size()) return A.size() < B.size();
  return A < B;  // std::string compares bytes as unsigned char
}

int32_t ListFolder(const std::string& Dir, int32_t Attr, bool ProbeSubFolders, std::vector<TFolderEntry>& Entries) {
  try {
    TDirHandle dir(AT_FDCWD, Dir.empty() ? "." : Dir.c_str());
    if (dir.Error() != 0) return dir.Error();
    const int32_t exclude = ~Attr & kExcludableAttr;
    std::vector<TFolderEntry> list;
    while (const struct dirent* entry = dir.Next()) {
      struct stat info {};
      if (::fstatat(dir.Fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished meanwhile
      struct stat target {};
      const bool dirTarget =
          S_ISLNK(info.st_mode) && ::fstatat(dir.Fd(), entry->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
      TFolderEntry found;
      FillEntry(info, dirTarget, entry->d_name, found);
      if ((found.Attr & exclude) != 0) continue;
      if (ProbeSubFolders && (found.Attr & faDirectory) != 0)
        found.HasSubFolder = HoldsSubFolder(dir.Fd(), found.Name, exclude);
      list.push_back(std::move(found));
    }
    if (dir.Error() != 0) return dir.Error();
    std::sort(list.begin(), list.end(),
              [](const TFolderEntry& A, const TFolderEntry& B) { return FolderNameLess(A.Name, B.Name); });
    Entries = std::move(list);
    return 0;
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
}

}  // namespace vexa
