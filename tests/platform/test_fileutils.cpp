/*
 * Checks the path and file helpers against fixed expectations. Name splitting, extension changes
 * and mask matching work on strings alone. ExpandFileName resolves relative names against the
 * process's working directory. The file system calls run inside a TempDir that each test creates.
 * The listing functions are expected to return bare names in sorted order, with files and folders
 * kept apart.
 */
#include "platform/Vexa_fileutils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace vexa {
namespace {

using testing::TempDir;

TEST(FileUtilsTest, FileNameParts) {
  // The extension comes only from the file part, so "/a.d/readme" has none and "c.tar.gz" gives
  // ".gz". A leading-dot name such as ".profile" is all extension, so changing it leaves just
  // ".csv". In "file." the lone dot is the extension, and it is replaced.
  struct Case {
    const char* name;
    const char* path;
    const char* file;
    const char* ext;
    const char* asCsv;  // ChangeFileExt(name, ".csv")
  };
  const Case cases[] = {
      {"/a/b/c.txt", "/a/b/", "c.txt", ".txt", "/a/b/c.csv"},
      {"c.tar.gz", "", "c.tar.gz", ".gz", "c.tar.csv"},
      {"/a.d/readme", "/a.d/", "readme", "", "/a.d/readme.csv"},
      {"dir/", "dir/", "", "", "dir/.csv"},
      {"file.", "", "file.", ".", "file.csv"},
      {".profile", "", ".profile", ".profile", ".csv"},
      {"", "", "", "", ".csv"},
  };
  for (const Case& c : cases) {
    // The four checks share one loop, so the trace tags each failure with the name of its case.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractFilePath(c.name), c.path);
    EXPECT_EQ(ExtractFileName(c.name), c.file);
    EXPECT_EQ(ExtractFileExt(c.name), c.ext);
    EXPECT_EQ(ChangeFileExt(c.name, ".csv"), c.asCsv);
  }
  // An empty new extension just strips the old one.
  EXPECT_EQ(ChangeFileExt("/x/y.txt", ""), "/x/y");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  // Even an empty string gets the delimiter, which gives the root.
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
  // Every trailing delimiter goes, but a lone "/" stays so the root is still a path.
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a//"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
  EXPECT_EQ(PathDelim, '/');
}

TEST(FileUtilsTest, ExpandFileNameResolvesRelativeParts) {
  // The working directory is read at run time, so the expectation holds wherever the test starts.
  // "x" does not have to exist, because ".." and "." are folded on the text alone.
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(ExpandFileName("x/../y.txt"), cwd + "/y.txt");
  EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
  EXPECT_EQ(ExpandFileName(""), "");
}

TEST(FileUtilsTest, FilesAndFolders) {
  TempDir dir;
  // With a delimiter at the end, names below can be appended directly.
  const std::string root = IncludeTrailingPathDelimiter(dir.Path().string());
  const std::string nested = root + "a/b/c/";
  EXPECT_FALSE(DirectoryExists(nested));
  // All three missing levels are created in one call, and a second call on existing folders
  // succeeds too.
  EXPECT_TRUE(ForceDirectories(nested));
  EXPECT_TRUE(ForceDirectories(nested));  // already there
  EXPECT_TRUE(DirectoryExists(nested));
  EXPECT_FALSE(ForceDirectories(""));

  // Write puts the file under the "a" folder made above and returns its full name.
  const std::string file = dir.Write("a/data.bin", "12345");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(nested));  // a folder is not a file
  EXPECT_FALSE(FileExists(root + "none"));
  EXPECT_FALSE(ForceDirectories(file + "/sub"));  // a file is in the way
  // FileSize gives -1 both for a missing name and for a folder.
  EXPECT_EQ(FileSize(file), 5);
  EXPECT_EQ(FileSize(root + "none"), -1);
  EXPECT_EQ(FileSize(nested), -1);

  const std::string other = dir.Write("other.bin", "x");
  // An existing target makes the rename fail and leaves both files untouched.
  EXPECT_FALSE(RenameFile(file, other));  // never overwrites
  EXPECT_EQ(TempDir::Read(other), "x");
  const std::string moved = root + "moved.bin";
  EXPECT_TRUE(RenameFile(file, moved));
  EXPECT_FALSE(FileExists(file));
  EXPECT_EQ(FileSize(moved), 5);
  EXPECT_FALSE(RenameFile(root + "none", root + "none2"));

  EXPECT_FALSE(DeleteFile(nested));  // never a folder
  EXPECT_TRUE(DirectoryExists(nested));
  EXPECT_TRUE(DeleteFile(moved));
  EXPECT_FALSE(DeleteFile(moved));
}

TEST(FileUtilsTest, WildcardMasks) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"data.txt", "*.txt", true},     {"data.txt", "*", true},        {"", "*", true},
      {"", "", true},                  {"a", "", false},               {"data.txt", "d?ta.*", true},
      {"data.txt", "?", false},        {"abc", "a*b*c", true},         {"abxc", "a*b?c", true},
      {"abc", "a*b*c*d", false},       {"Data.TXT", "*.txt", false},   {"x.tar.gz", "*.gz", true},
      {"mississippi", "*sip*", true},  {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*c", false},
      {"*ab", "*b", true},  // a '*' in the name is no wildcard
  };
  // The long run of 'a's against many stars and a final 'c' that never appears checks that the
  // matcher gives up with false. Matching is case-sensitive unless mcIgnoreCase is passed.
  for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  // Ignoring ASCII case: letters of either case match, other bytes exactly.
  struct NoCase {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // Only ASCII letters fold. '@' and '`' differ by the same bit as a case pair, but they are not
  // letters, so they stay unequal. Bytes above ASCII are compared exactly.
  const NoCase folded[] = {
      {"Data.TXT", "*.txt", true},  {"DATA.txt", "d?ta.*", true},  {"\xc3\x89t\xc3\xa9", "\xc3\xa9*", false},
      {"a[1]", "A[1]", true},       {"@", "`", false},             {"Z", "z", true},
  };
  for (const NoCase& c : folded)
    EXPECT_EQ(MatchesMask(c.name, c.pattern, mcIgnoreCase), c.matches) << c.name << " " << c.pattern;
  EXPECT_FALSE(MatchesMask("Z", "z"));
}

TEST(FileUtilsTest, FindFilesAndFolders) {
  TempDir dir;
  // The "sub.txt" folder matches "*.txt" but is left out of FindFiles. "a.txt.bak" fails "*.txt"
  // because the mask must cover the whole name, yet it passes "?.*".
  for (const char* name : {"b.txt", "a.txt", "c.dat", "a.txt.bak"}) dir.Write(name, "x");
  ForceDirectories(dir.File("sub.txt"));
  ForceDirectories(dir.File("other"));
  const std::string path = dir.Path().string();
  EXPECT_EQ(FindFiles(path, "*.txt"), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(FindFiles(path, "?.*"), (std::vector<std::string>{"a.txt", "a.txt.bak", "b.txt", "c.dat"}));
  EXPECT_EQ(FindDirectories(path, "*"), (std::vector<std::string>{"other", "sub.txt"}));
  // A missing folder yields an empty list rather than an error.
  EXPECT_TRUE(FindFiles(dir.File("missing"), "*").empty());
  const std::string temp = GetTempDir();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), PathDelim);
  EXPECT_TRUE(DirectoryExists(temp));
}

}  // namespace
}  // namespace vexa
