/*
 * Wraps std::filesystem and a few POSIX calls into file helpers that report failure as false, -1
 * or an empty string instead of throwing, because every filesystem call takes a std::error_code.
 * The name-part functions work on text alone and share LastDelimiter and ExtensionDot. FindFiles
 * and FindDirectories share FindEntries, which filters one folder listing by entry kind and by
 * MatchesMask. No state is kept between calls.
 */
#include "platform/Vexa_fileutils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Vexa_dateutils.h"

namespace vexa {

namespace fs = std::filesystem;

namespace {

// Chooses which entries FindEntries keeps: ekDirectory keeps only folders, and ekFile keeps every
// other kind of entry.
enum TEntryKind : uint8_t { ekFile, ekDirectory };

// Lists Dir (the working folder when Dir is empty) and keeps the names whose kind fits Kind and
// that match Pattern case-sensitively, sorted by bytes. An unreadable Dir gives an empty result,
// and a failing iteration step ends the listing with the names collected so far.
std::vector<std::string> FindEntries(const std::string& Dir, const std::string& Pattern, TEntryKind Kind) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(Dir.empty() ? "." : Dir, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code statusError;
    // is_directory follows links, so a link to a folder counts as a folder; an entry whose status
    // cannot be read is skipped.
    const bool isDirectory = it->is_directory(statusError);
    if (statusError || isDirectory != (Kind == ekDirectory)) continue;
    std::string name = it->path().filename().string();
    if (MatchesMask(name, Pattern)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

size_t LastDelimiter(const std::string& FileName) { return FileName.rfind(PathDelim); }

// Position of the extension's dot, or npos when the name part has none.
size_t ExtensionDot(const std::string& FileName) {
  const size_t dot = FileName.rfind('.');
  const size_t delimiter = LastDelimiter(FileName);
  // A dot before the last delimiter belongs to a folder name, so "/a.b/c" has no extension.
  if (dot == std::string::npos || (delimiter != std::string::npos && dot < delimiter)) return std::string::npos;
  return dot;
}

}  // namespace

bool FileExists(const std::string& FileName) {
  std::error_code error;
  const fs::file_status status = fs::status(FileName, error);
  // fs::status follows links, so a link to a file counts as a file; any status error reads as
  // absent.
  return !error && fs::exists(status) && !fs::is_directory(status);
}

bool DirectoryExists(const std::string& Dir) {
  std::error_code error;
  return fs::is_directory(Dir, error);
}

bool ForceDirectories(const std::string& Dir) {
  if (Dir.empty()) return false;
  std::error_code error;
  // The error is ignored and the outcome is judged by checking afterwards, so a folder that
  // already existed also gives true.
  fs::create_directories(ExcludeTrailingPathDelimiter(Dir), error);
  return DirectoryExists(Dir);
}

bool CreateDir(const std::string& Dir) {
  if (Dir.empty()) return false;
  std::error_code error;
  // create_directory returns false when Dir already exists, so an existing folder gives false.
  return fs::create_directory(Dir, error) && !error;
}

bool RemoveDir(const std::string& Dir) {
  // rmdir removes only empty folders and refuses links and files.
  return !Dir.empty() && ::rmdir(Dir.c_str()) == 0;
}

bool DeleteFile(const std::string& FileName) {
  std::error_code error;
  // symlink_status does not follow links, so a link to a folder is removed as a link while a real
  // folder is refused.
  if (fs::is_directory(fs::symlink_status(FileName, error))) return false;
  return fs::remove(FileName, error) && !error;
}

bool RenameFile(const std::string& OldName, const std::string& NewName) {
  std::error_code error;
  // The check does not follow links, so even a broken link at NewName blocks the move; rename
  // itself would replace an existing file.
  if (fs::exists(fs::symlink_status(NewName, error))) return false;
  fs::rename(OldName, NewName, error);
  return !error;
}

std::string ExtractFilePath(const std::string& FileName) {
  const size_t delimiter = LastDelimiter(FileName);
  // The delimiter is kept: "/a/b/c.txt" gives "/a/b/".
  return delimiter == std::string::npos ? std::string() : FileName.substr(0, delimiter + 1);
}

std::string ExtractFileName(const std::string& FileName) {
  const size_t delimiter = LastDelimiter(FileName);
  return delimiter == std::string::npos ? FileName : FileName.substr(delimiter + 1);
}

std::string ExtractFileExt(const std::string& FileName) {
  const size_t dot = ExtensionDot(FileName);
  return dot == std::string::npos ? std::string() : FileName.substr(dot);
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Extension) {
  const size_t dot = ExtensionDot(FileName);
  // ChangeFileExt("/a/c.txt", ".bak") gives "/a/c.bak"; "/a.b/c" has no extension, so it becomes
  // "/a.b/c.bak".
  return (dot == std::string::npos ? FileName : FileName.substr(0, dot)) + Extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& S) {
  // An empty S becomes "/".
  return (!S.empty() && S.back() == PathDelim) ? S : S + PathDelim;
}

std::string ExcludeTrailingPathDelimiter(const std::string& S) {
  // Stops at one character, so "/" stays as it is and "///" shrinks to "/".
  std::string result = S;
  while (result.size() > 1 && result.back() == PathDelim) result.pop_back();
  return result;
}

std::string ExpandFileName(const std::string& FileName) {
  if (FileName.empty()) return std::string();
  std::error_code error;
  const fs::path absolute = fs::absolute(FileName, error);
  if (error) return std::string();
  // lexically_normal resolves "." and ".." by text without touching the disk ("/a/b/../c" becomes
  // "/a/c"); links are not resolved.
  return absolute.lexically_normal().string();
}

int64_t FileSize(const std::string& FileName) {
  std::error_code error;
  // is_regular_file follows links and is false for a missing name, so folders, devices and absent
  // names all give -1.
  if (!fs::is_regular_file(FileName, error)) return -1;
  const uintmax_t size = fs::file_size(FileName, error);
  return error ? -1 : static_cast<int64_t>(size);
}

bool FileAge(const std::string& FileName, double& FileDateTime) {
  struct stat Info {};
  // stat follows links, so a link to a file reports its target's time; folders are refused.
  if (::stat(FileName.c_str(), &Info) != 0 || S_ISDIR(Info.st_mode)) return false;
  FileDateTime = LocalDateTimeFromUnix(Info.st_mtim.tv_sec, Info.st_mtim.tv_nsec);
  return true;
}

bool MatchesMask(const std::string& Name, const std::string& Pattern, TMaskCase Case) {
  const auto same = [Case](char A, char B) {
    if (A == B) return true;
    if (Case == mcExact) return false;
    const auto lower = [](char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; };
    return lower(A) == lower(B);
  };
  // Greedy matching with one backtrack point (the last '*'): linear in
  // practice, never exponential.
  size_t n = 0, p = 0;
  // starPattern is the index of the last '*' seen, and starName is the name position where that
  // '*' currently stops. For "ab.txt" against "*.txt", the '*' first takes nothing, then 'a', then
  // "ab", after which ".txt" matches.
  size_t starPattern = std::string::npos, starName = 0;
  while (n < Name.size()) {
    if (p < Pattern.size() && (Pattern[p] == '?' || (Pattern[p] != '*' && same(Pattern[p], Name[n])))) {
      ++n;
      ++p;
    } else if (p < Pattern.size() && Pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (starPattern != std::string::npos) {
      p = starPattern + 1;
      // On a mismatch after a '*', that '*' takes one more name byte and the rest of the pattern
      // is retried from just after it.
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < Pattern.size() && Pattern[p] == '*') ++p;
  // Once the name is used up, only trailing '*'s may be left in the pattern: "a*" matches "a", but
  // "a?" does not.
  return p == Pattern.size();
}

std::vector<std::string> FindFiles(const std::string& Dir, const std::string& Pattern) {
  return FindEntries(Dir, Pattern, ekFile);
}

std::vector<std::string> FindDirectories(const std::string& Dir, const std::string& Pattern) {
  return FindEntries(Dir, Pattern, ekDirectory);
}

std::string GetCurrentDir() {
  std::error_code error;
  const fs::path dir = fs::current_path(error);
  // The root "/" survives ExcludeTrailingPathDelimiter unchanged.
  return error ? std::string() : ExcludeTrailingPathDelimiter(dir.string());
}

std::string GetTempDir() {
  std::error_code error;
  const fs::path dir = fs::temp_directory_path(error);
  // Unlike GetCurrentDir, the result ends with a delimiter, so a file name can be appended
  // directly.
  return error ? std::string() : IncludeTrailingPathDelimiter(dir.string());
}

}  // namespace vexa
