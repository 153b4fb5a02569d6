/*
 * Tests folder search (FindFirst, FindNext, FindClose), ListFolder with its sort order and
 * subfolder probe, FolderNameLess, CreateDir, RemoveDir and GetCurrentDir against one prepared
 * folder. The fixture fills a temporary folder in SetUp with regular, hidden, read-only and
 * byte-named files, folders, several kinds of symbolic link and a pipe, then restores the locked
 * folder's permissions in TearDown. Its Search helper runs a complete FindFirst/FindNext loop,
 * checks that the loop ended with FindNoMoreFiles, closes the search and returns the entries in a
 * map keyed by name, so results come out in byte order and duplicates are caught. The ListFolder
 * tests use Search as the reference for which entries a mask selects.
 */
#include "platform/Vexa_filesearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Vexa_fileutils.h"
#include "support/TempDir.h"

namespace vexa {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

const std::string kByteName = "\xff\xfe.bin";  // not valid UTF-8: names are bytes

/// A folder with files, hidden entries, sub-folders, links (to a file, to a
/// folder, to the parent, dangling and looping), a pipe, a read-only file and
/// a folder without permissions.
class FileSearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    FDir.Write("a.txt", "12345");
    FDir.Write("b.dat", "");
    FDir.Write("ro.txt", "xy");
    FDir.Write(".hidden", "h");
    FDir.Write(kByteName, "b");
    fs::create_directory(FDir.Path() / "sub");
    fs::create_directory(FDir.Path() / ".hiddendir");
    fs::create_directory(FDir.Path() / "locked");
    // Link targets are relative, so they resolve against the fixture folder: link_file reaches
    // a.txt, link_dir reaches sub, and up reaches the folder's parent.
    fs::create_symlink("a.txt", FDir.Path() / "link_file");
    fs::create_directory_symlink("sub", FDir.Path() / "link_dir");
    fs::create_directory_symlink("..", FDir.Path() / "up");
    // A link whose target is its own name can never be resolved, unlike dangling, whose target is
    // simply absent.
    fs::create_symlink("loop", FDir.Path() / "loop");
    fs::create_symlink("missing", FDir.Path() / "dangling");
    // The pipe is the only entry that is neither a file, a folder nor a link, which is why only
    // faSysFile selects it.
    ASSERT_EQ(::mkfifo(FDir.File("pipe").c_str(), 0644), 0);
    fs::permissions(FDir.Path() / "ro.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Removing every permission from locked makes it unreadable, except to root; it also has no
    // write bit, which shows as faReadOnly.
    fs::permissions(FDir.Path() / "locked", fs::perms::none);
  }
  // Gives the owner full access to locked again, undoing SetUp, before the TempDir member is
  // destroyed.
  void TearDown() override { fs::permissions(FDir.Path() / "locked", fs::perms::owner_all); }

  std::string Pattern(const std::string& mask) const { return IncludeTrailingPathDelimiter(FDir.Path().string()) + mask; }

  /// Every entry a search returns, by name; fails the test on an error code.
  std::map<std::string, TSearchRec> Search(const std::string& mask, int32_t attr) const {
    std::map<std::string, TSearchRec> found;
    TSearchRec rec;
    // The loop stops at the first nonzero code, and the check below requires that code to be
    // FindNoMoreFiles, so an error cannot pass for the end of the listing.
    int32_t result = FindFirst(Pattern(mask), attr, rec);
    for (; result == 0; result = FindNext(rec)) {
      EXPECT_EQ(found.count(rec.Name), 0u) << "reported twice: " << rec.Name;
      found[rec.Name] = rec;
    }
    EXPECT_EQ(result, FindNoMoreFiles);
    FindClose(rec);
    return found;
  }

  std::vector<std::string> Names(const std::string& mask, int32_t attr) const {
    std::vector<std::string> names;
    for (const auto& [name, rec] : Search(mask, attr)) names.push_back(name);
    return names;
  }

  TempDir FDir;
};

using TNames = std::vector<std::string>;

// Each mask bit adds one group to the plain regular files. faHidden adds dot-names, faSysFile adds
// the pipe, and faDirectory adds folders that are not hidden and not links, including "." and
// "..". faSymLink adds only links that do not resolve to a folder; link_dir and up also need
// faDirectory. .hiddendir needs both faDirectory and faHidden. faAnyFile returns all sixteen
// entries.
TEST_F(FileSearchTest, AttributeMaskSelectsEntries) {
  // std::map order: bytes ascending ('.' < letters < 0xFF).
  struct TMaskCase {
    int32_t attr;
    TNames names;
  };
  const TNames files = {"a.txt", "b.dat", "ro.txt", kByteName};
  const TMaskCase cases[] = {
      {0, files},
      {faReadOnly | faArchive, files},  // these bits never exclude
      {faHidden, {".hidden", "a.txt", "b.dat", "ro.txt", kByteName}},
      {faSysFile, {"a.txt", "b.dat", "pipe", "ro.txt", kByteName}},
      {faDirectory, {".", "..", "a.txt", "b.dat", "locked", "ro.txt", "sub", kByteName}},
      {faSymLink, {"a.txt", "b.dat", "dangling", "link_file", "loop", "ro.txt", kByteName}},
      {faDirectory | faSymLink,
       {".", "..", "a.txt", "b.dat", "dangling", "link_dir", "link_file", "locked", "loop", "ro.txt", "sub", "up",
        kByteName}},
      {faDirectory | faHidden, {".", "..", ".hidden", ".hiddendir", "a.txt", "b.dat", "locked", "ro.txt", "sub", kByteName}},
      {faAnyFile,
       {".", "..", ".hidden", ".hiddendir", "a.txt", "b.dat", "dangling", "link_dir", "link_file", "locked", "loop",
        "pipe", "ro.txt", "sub", "up", kByteName}},
  };
  for (const TMaskCase& c : cases) {
    SCOPED_TRACE(c.attr);
    EXPECT_EQ(Names("*", c.attr), c.names);
  }
}

TEST_F(FileSearchTest, EntryAttributesSizesAndLinks) {
  struct TEntryCase {
    std::string name;
    int32_t attr;
    int64_t size;
  };
  // A link's size is the length of its target text: "a.txt" gives 5, "sub" 3, ".." 2, "loop" 4 and
  // "missing" 7. Folders report 0. Regular files carry faArchive, but links do not.
  const TEntryCase cases[] = {
      {"a.txt", faArchive, 5},
      {"b.dat", faArchive, 0},
      {"ro.txt", faArchive | faReadOnly, 2},
      {".hidden", faArchive | faHidden, 1},
      {".hiddendir", faDirectory | faHidden, 0},
      {".", faDirectory, 0},
      {"..", faDirectory, 0},
      {"sub", faDirectory, 0},
      {"locked", faDirectory | faReadOnly, 0},  // no write permission bit
      {"pipe", faSysFile, 0},
      {"link_file", faSymLink, 5},               // size of the link: its target text "a.txt"
      {"link_dir", faSymLink | faDirectory, 3},  // "sub"
      {"up", faSymLink | faDirectory, 2},        // "..": a link to an ancestor
      {"loop", faSymLink, 4},                    // a link to itself never resolves
      {"dangling", faSymLink, 7},
  };
  // The mask "*.*" also matches names without a dot, so every entry is reached.
  const auto found = Search("*.*", faAnyFile);
  for (const TEntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto it = found.find(c.name);
    ASSERT_NE(it, found.end());
    EXPECT_EQ(it->second.Attr, c.attr);
    EXPECT_EQ(it->second.Size, c.size);
  }
}

// faHidden | faSysFile leaves out folders and links, so only files and the pipe can match. "?"
// stands for exactly one character, so ro.txt fails "?.txt". An empty mask matches nothing.
TEST_F(FileSearchTest, NamePatterns) {
  struct TPatternCase {
    std::string mask;
    TNames names;
  };
  const TPatternCase cases[] = {
      {"*.txt", {"a.txt", "ro.txt"}},
      {"?.txt", {"a.txt"}},
      {"*.*", {".hidden", "a.txt", "b.dat", "pipe", "ro.txt", kByteName}},  // also names without a dot
      {"*.bin", {kByteName}},
      {".*", {".hidden"}},  // "." and ".." are folders, which the mask leaves out
      {"b.dat", {"b.dat"}},
      {"*.none", {}},
      {"", {}},
  };
  for (const TPatternCase& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(Names(c.mask, faHidden | faSysFile), c.names);
  }
}

TEST_F(FileSearchTest, FolderErrorsAndClosedSearches) {
  TSearchRec rec;
  // A missing folder and a file used as a folder give their errno values, while an existing folder
  // with no match gives FindNoMoreFiles.
  EXPECT_EQ(FindFirst(Pattern("missing/*"), faAnyFile, rec), ENOENT);
  EXPECT_EQ(FindFirst(Pattern("a.txt/*"), faAnyFile, rec), ENOTDIR);
  EXPECT_EQ(FindFirst(Pattern("*.none"), faAnyFile, rec), FindNoMoreFiles);
  // The failed FindFirst left no search open, so FindNext only reports that it has nothing more.
  EXPECT_EQ(FindNext(rec), FindNoMoreFiles);  // nothing open
  // After FindClose the search is over; the last entry stays in the record.
  ASSERT_EQ(FindFirst(Pattern("*"), faAnyFile, rec), 0);
  const std::string first = rec.Name;
  FindClose(rec);
  EXPECT_EQ(FindNext(rec), FindNoMoreFiles);
  EXPECT_EQ(rec.Name, first);
}

/// FindFirst's result for Path in a child process running as the user
/// "nobody" (65534), for tests run as root; -1000 when the child cannot
/// drop its privileges. The child first checks that it can search Parent, so
/// that the error comes from Path itself.
int32_t FindFirstAsNobody(const std::string& Parent, const std::string& Path) {
  // Inside the child, setgid must come before setuid, because a process that has given up root can
  // no longer change its group. _exit ends the child without running the test framework's exit
  // handlers.
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
    TSearchRec rec;
    if (FindFirst(Parent, faAnyFile, rec) != 0) ::_exit(2);
    ::_exit(FindFirst(Path, faAnyFile, rec) == EACCES ? 0 : 1);
  }
  int status = 0;
  // Failure to fork, a failed wait or an abnormal child exit all count as unable to test, like
  // exit status 255. Status 1 or 2 becomes -1, which fails the EACCES expectation.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1000;
  if (WEXITSTATUS(status) == 255) return -1000;
  return WEXITSTATUS(status) == 0 ? EACCES : -1;
}

TEST_F(FileSearchTest, UnreadableFolderGivesErrorCode) {
  const std::string locked = FDir.File("locked");
  // If opendir fails, permissions bind this user, so FindFirst is checked directly. Success means
  // the test runs as root.
  DIR* probe = ::opendir(locked.c_str());
  if (probe == nullptr) {
    TSearchRec rec;
    EXPECT_EQ(FindFirst(locked + "/*", faAnyFile, rec), EACCES);
    return;
  }
  ::closedir(probe);
  // Permissions do not bind root: try again as an ordinary user.
  fs::permissions(FDir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const int32_t result = ::geteuid() == 0 ? FindFirstAsNobody(Pattern("*"), locked + "/*") : -1000;
  if (result == -1000) {
    GTEST_SKIP() << "the folder without permissions is readable for this user (root) and no ordinary user is available";
  }
  EXPECT_EQ(result, EACCES);
}

TEST_F(FileSearchTest, ModificationTimeIsLocalDateTime) {
  ::setenv("TZ", "UTC0", 1);  // each test runs in its own process
  ::tzset();
  const timespec times[2] = {{1700000000, 500000000}, {1700000000, 500000000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, FDir.File("a.txt").c_str(), times, 0), 0);
  const auto found = Search("a.txt", 0);
  ASSERT_EQ(found.count("a.txt"), 1u);
  // 2023-11-14 22:13:20.5 UTC, computed with Python's fractions.
  EXPECT_NEAR(found.at("a.txt").Time, 45244.92593171296, 1e-9);
  ::unsetenv("TZ");
  ::tzset();
}

TEST_F(FileSearchTest, PatternWithoutFolderSearchesWorkingFolder) {
  // The working folder is restored before any check can fail. Names are then sorted because
  // FindNext returns entries in no particular order.
  const fs::path previous = fs::current_path();
  fs::current_path(FDir.Path());
  TSearchRec rec;
  TNames names;
  for (int32_t r = FindFirst("*.txt", 0, rec); r == 0; r = FindNext(rec)) names.push_back(rec.Name);
  FindClose(rec);
  fs::current_path(previous);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (TNames{"a.txt", "ro.txt"}));
}

TEST_F(FileSearchTest, CreateAndRemoveFolders) {
  const std::string fresh = FDir.File("fresh");
  EXPECT_TRUE(CreateDir(fresh));
  EXPECT_TRUE(DirectoryExists(fresh));
  EXPECT_FALSE(CreateDir(fresh));                       // exists already
  // CreateDir makes only the last level, so a missing parent fails it.
  EXPECT_FALSE(CreateDir(FDir.File("no/such/parent")));  // one level only
  EXPECT_FALSE(CreateDir(""));
  FDir.Write("fresh/file", "x");
  EXPECT_FALSE(RemoveDir(fresh));  // not empty
  EXPECT_TRUE(DeleteFile(FDir.File("fresh/file")));
  // A link to a folder is refused and its target sub survives. A trailing delimiter on the path is
  // accepted.
  EXPECT_FALSE(RemoveDir(FDir.File("link_dir")));  // a link, not a folder
  EXPECT_TRUE(DirectoryExists(FDir.File("sub")));
  EXPECT_FALSE(RemoveDir(FDir.File("a.txt")));
  EXPECT_TRUE(RemoveDir(fresh + "/"));
  EXPECT_FALSE(DirectoryExists(fresh));
  EXPECT_FALSE(RemoveDir(fresh));
  EXPECT_FALSE(RemoveDir(""));
}

// For each mask, ListFolder must return the same entries and the same Attr, Size and Time as
// FindFirst, apart from "." and "..". With the probe flag false, HasSubFolder stays false.
TEST_F(FileSearchTest, ListFolderSelectsAsFindFirstWithoutDotEntries) {
  for (const int32_t attr : {0, faHidden, faDirectory, faDirectory | faSymLink, faAnyFile}) {
    SCOPED_TRACE(attr);
    std::vector<TFolderEntry> entries;
    ASSERT_EQ(ListFolder(FDir.Path().string(), attr, false, entries), 0);
    auto expected = Search("*", attr);
    expected.erase(".");
    expected.erase("..");
    ASSERT_EQ(entries.size(), expected.size());
    for (const TFolderEntry& e : entries) {
      SCOPED_TRACE(e.Name);
      ASSERT_EQ(expected.count(e.Name), 1u);
      const TSearchRec& rec = expected.at(e.Name);
      EXPECT_EQ(e.Attr, rec.Attr);
      EXPECT_EQ(e.Size, rec.Size);
      EXPECT_EQ(e.Time, rec.Time);
      EXPECT_FALSE(e.HasSubFolder);  // not probed
    }
  }
  // ASCII lower-cased order: '.' < letters < 0xFF.
  std::vector<TFolderEntry> all;
  // A trailing delimiter on the folder is accepted, and the result is in ListFolder's own order
  // rather than map order.
  ASSERT_EQ(ListFolder(IncludeTrailingPathDelimiter(FDir.Path().string()), faAnyFile, false, all), 0);
  TNames names;
  for (const TFolderEntry& e : all) names.push_back(e.Name);
  EXPECT_EQ(names, (TNames{".hidden", ".hiddendir", "a.txt", "b.dat", "dangling", "link_dir", "link_file", "locked",
                           "loop", "pipe", "ro.txt", "sub", "up", kByteName}));
}

TEST(FolderListTest, OrderIgnoresAsciiCaseThenBytes) {
  TempDir dir;
  // Sorted by hand: lower-cased "_" (5F) < "a" < "b" (B before b by bytes)
  // < "z" < "\xc3\xa9" (bytes above ASCII are not folded).
  const TNames expected = {"_", "a", "B", "b", "Z", "\xc3\xa9"};
  for (const char* name : {"b", "Z", "\xc3\xa9", "B", "_", "a"}) dir.Write(name, "");
  std::vector<TFolderEntry> entries;
  ASSERT_EQ(ListFolder(dir.Path().string(), faAnyFile, false, entries), 0);
  TNames names;
  for (const TFolderEntry& e : entries) names.push_back(e.Name);
  EXPECT_EQ(names, expected);
  // Names that are equal once ASCII is lower-cased are ordered by their raw bytes: "B" (0x42)
  // comes before "b" (0x62). "ab" is a prefix of lower-cased "AbC", so it sorts first.
  EXPECT_TRUE(FolderNameLess("B", "b"));
  EXPECT_FALSE(FolderNameLess("b", "B"));
  EXPECT_FALSE(FolderNameLess("a", "a"));
  EXPECT_TRUE(FolderNameLess("ab", "AbC"));
}

// HasSubFolder is true only when the folder holds a child that the same mask selects as a folder.
// dotonly counts only with faHidden, for its .git. linkonly counts only with faSymLink, for its
// folder link. link_to_nested is probed through the link into nested, which holds inner.
TEST(FolderListTest, ProbeFindsFoldersTheMaskSelects) {
  TempDir dir;
  const fs::path root = dir.Path();
  fs::create_directories(root / "empty");
  fs::create_directories(root / "files");
  dir.Write("files/x.txt", "x");
  fs::create_directories(root / "nested" / "inner");
  fs::create_directories(root / "dotonly" / ".git");
  fs::create_directories(root / "linkonly");
  fs::create_directory_symlink("../nested", root / "linkonly" / "to_nested");
  fs::create_directory_symlink("nested", root / "link_to_nested");
  struct TProbeCase {
    std::string name;
    bool plain, hidden, links;  // HasSubFolder with faDirectory, + faHidden, + faSymLink
  };
  const TProbeCase cases[] = {
      {"empty", false, false, false},   {"files", false, false, false},     {"nested", true, true, true},
      {"dotonly", false, true, false},  {"linkonly", false, false, true},
  };
  const auto probe = [&](int32_t attr) {
    std::vector<TFolderEntry> entries;
    EXPECT_EQ(ListFolder(root.string(), attr, true, entries), 0);
    std::map<std::string, TFolderEntry> byName;
    for (const TFolderEntry& e : entries) byName[e.Name] = e;
    return byName;
  };
  const auto plain = probe(faDirectory), hidden = probe(faDirectory | faHidden), links = probe(faDirectory | faSymLink);
  for (const TProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plain.at(c.name).HasSubFolder, c.plain);
    EXPECT_EQ(hidden.at(c.name).HasSubFolder, c.hidden);
    EXPECT_EQ(links.at(c.name).HasSubFolder, c.links);
  }
  EXPECT_EQ(plain.count("link_to_nested"), 0u);  // links only with faSymLink
  EXPECT_TRUE(links.at("link_to_nested").HasSubFolder);
}

TEST_F(FileSearchTest, ListFolderErrorsKeepEntries) {
  std::vector<TFolderEntry> entries(1);
  entries[0].Name = "kept";
  // On failure, entries is left untouched.
  EXPECT_EQ(ListFolder(FDir.File("missing"), faAnyFile, true, entries), ENOENT);
  EXPECT_EQ(ListFolder(FDir.File("a.txt"), faAnyFile, true, entries), ENOTDIR);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, "kept");
  // The working folder when Dir is empty.
  const fs::path previous = fs::current_path();
  fs::current_path(FDir.Path() / "sub");
  FDir.Write("sub/only", "1");
  // An empty folder name lists the working folder. On success the vector is replaced rather than
  // appended to, so "kept" is gone afterwards.
  EXPECT_EQ(ListFolder("", faAnyFile, false, entries), 0);
  // GetCurrentDir gives no trailing delimiter, except for the root itself.
  EXPECT_EQ(GetCurrentDir(), (FDir.Path() / "sub").string());
  fs::current_path("/");
  EXPECT_EQ(GetCurrentDir(), "/");
  fs::current_path(previous);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, "only");
}

}  // namespace
}  // namespace vexa
