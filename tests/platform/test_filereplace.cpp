// TFileStream::SetSize, FileAge and WriteFileThroughTemporary.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_dateutils.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_fileutils.h"
#include "support/TempDir.h"

using namespace vexa;

namespace {

// Writing "x" at position 3 moves the position to 4. SetSize(6) must then cut the file to "012x45"
// while keeping position 4, and the x survives only if the buffered byte reached the file before
// the cut. Growing to 8 pads with two zero bytes, and the read at position 4 still returns '4'.
TEST(FileStreamSetSize, CutsAndExtendsKeepingThePosition) {
  vexa::testing::TempDir Dir;
  const std::string Path = Dir.Write("f.bin", "0123456789");
  {
    TFileStream F(Path, fmOpenReadWrite);
    F.SetPosition(3);
    F.WriteBuffer("x", 1);  // buffered: SetSize flushes first
    F.SetSize(6);
    EXPECT_EQ(F.Position(), 4);
    EXPECT_EQ(F.Size(), 6);
    F.SetSize(8);
    EXPECT_EQ(F.Size(), 8);
    char C = 0;
    F.ReadBuffer(&C, 1);
    EXPECT_EQ(C, '4');
    // A negative size is refused with EWriteError and the stream stays usable.
    EXPECT_THROW(F.SetSize(-1), EWriteError);
  }
  EXPECT_EQ(vexa::testing::TempDir::Read(Path), std::string("012x45") + std::string(2, '\0'));
  TFileStream R(Path, fmOpenRead);
  EXPECT_THROW(R.SetSize(2), EWriteError);  // read only
  // The refused call left the file at its 8 bytes.
  EXPECT_EQ(FileSize(Path), 8);
}

TEST(FileAge, LocalModificationTime) {
  vexa::testing::TempDir Dir;
  const std::string Path = Dir.Write("f.txt", "a");
  // utimensat takes the access time first and the modification time second. Only the modification
  // time carries the half second, so the match below shows that FileAge reads that one.
  timespec Times[2] = {{1700000000, 0}, {1700000000, 500000000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Path.c_str(), Times, 0), 0);
  double Age = -1;
  ASSERT_TRUE(FileAge(Path, Age));
  EXPECT_EQ(Age, LocalDateTimeFromUnix(1700000000, 500000000));
  double Kept = 7;
  EXPECT_FALSE(FileAge(Dir.File("missing"), Kept));
  EXPECT_FALSE(FileAge(Dir.Path().string(), Kept));  // a folder
  // Neither failed call wrote to its output value.
  EXPECT_EQ(Kept, 7);
}

TEST(WriteFileThroughTemporary, ReplacesOnSuccessAndKeepsTheOldFileOnFailure) {
  vexa::testing::TempDir Dir;
  const std::string Path = Dir.Write("t.bin", "old");
  WriteFileThroughTemporary(Path, [](TStream& S) { S.WriteBuffer("new!", 4); });
  EXPECT_EQ(vexa::testing::TempDir::Read(Path), "new!");
  // A writer that throws after writing some bytes must leave the old contents in place and let its
  // exception reach the caller.
  EXPECT_THROW(WriteFileThroughTemporary(Path,
                                         [](TStream& S) {
                                           S.WriteBuffer("partial", 7);
                                           throw EWriteError("Stream write error");
                                         }),
               EWriteError);
  EXPECT_EQ(vexa::testing::TempDir::Read(Path), "new!");
  size_t Files = 0;
  // Only regular files are counted, so leftover folders would not change the count; one file means
  // the partial temporary was removed.
  for (const auto& E : std::filesystem::directory_iterator(Dir.Path())) Files += E.is_regular_file();
  EXPECT_EQ(Files, 1u);  // the temporary is gone
  // a new file, and a folder in the way
  WriteFileThroughTemporary(Dir.File("n.bin"), [](TStream& S) { S.WriteBuffer("n", 1); });
  EXPECT_EQ(vexa::testing::TempDir::Read(Dir.File("n.bin")), "n");
  std::filesystem::create_directories(Dir.File("d/sub"));
  // A folder at the target path is not replaced: the call throws EFCreateError and the folder's
  // contents survive.
  EXPECT_THROW(WriteFileThroughTemporary(Dir.File("d"), [](TStream& S) { S.WriteBuffer("n", 1); }), EFCreateError);
  EXPECT_TRUE(std::filesystem::is_directory(Dir.File("d/sub")));
}

}  // namespace
