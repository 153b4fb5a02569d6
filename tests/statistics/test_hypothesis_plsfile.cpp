// LoadPLSModelComment: the layout of docs/FORMATS.md, hostile files.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "statistics/Vexa_statis.h"
#include "support/TempDir.h"

namespace {

using namespace vexa;
using vexa::testing::TempDir;

// Signature line that accepted files begin with. The "signature with blank" and NUL cases show it
// must match byte for byte.
const std::string kHead = "VexaPLSModel 1\n";

// After "CommentLines n" the next n lines are joined with newline characters. Both LF and CRLF
// endings are accepted, and every CR right before a line end is dropped while an inner CR stays.
// The last line may end at the end of the file, and bytes after line n are ignored. 1024 empty
// lines join to 1023 newlines. The 64 KiB case joins 65535 x's, a newline and an empty line into
// 65536 characters.
TEST(LoadPLSModelComment, ReadsTheCommentLines) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    std::string Comment;
  };
  const TCase Cases[] = {
      {"two lines and model data", kHead + "CommentLines 2\nfirst line\nsecond: é\n\x01\x02model", "first line\nsecond: é"},
      {"CR LF", "VexaPLSModel 1\r\nCommentLines 2\r\nfirst\r\n\r\n", "first\n"},
      {"no comment", kHead + "CommentLines 0\n", ""},
      {"no comment, count at the end", kHead + "CommentLines 0", ""},
      {"last line at the end of the file", kHead + "CommentLines 1\nonly", "only"},
      {"inner CR kept", kHead + "CommentLines 1\na\rb\n", "a\rb"},
      {"every CR at a line end dropped", kHead + "CommentLines 2\na\r\r\nb\r", "a\nb"},
      {"1024 lines", kHead + "CommentLines 1024\n" + std::string(1024, '\n'), std::string(1023, '\n')},
      {"64 KiB", kHead + "CommentLines 2\n" + std::string(65535, 'x') + "\n\n", std::string(65535, 'x') + "\n"},
  };
  TempDir Dir;
  for (const auto& c : Cases) {
    // Preset to "old" so a success must replace the whole comment.
    std::string Comment = "old";
    EXPECT_EQ(LoadPLSModelComment(Dir.Write("m.pls", c.Bytes), Comment), 0) << c.Name;
    EXPECT_EQ(Comment, c.Comment) << c.Name;
  }
}

// Content that breaks the layout gives -2. This includes a count of 1025 or the five-character
// "00001", and a joined comment of 65537 characters. A path that cannot be opened, whether
// missing, a folder or empty, gives -1. In every case the old comment stays.
TEST(LoadPLSModelComment, RejectsOtherFilesAndLeavesTheComment) {
  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  const TCase Cases[] = {
      {"empty", ""},
      {"signature only", "VexaPLSModel 1"},
      {"other signature", "VexaPLSModel 2\nCommentLines 0\n"},
      {"signature with blank", "VexaPLSModel 1 \nCommentLines 0\n"},
      {"no count line", kHead},
      {"count word", kHead + "Lines 1\nx\n"},
      {"count not a number", kHead + "CommentLines x\n"},
      {"count negative", kHead + "CommentLines -1\n"},
      {"count empty", kHead + "CommentLines \n"},
      {"count over 1024", kHead + "CommentLines 1025\n" + std::string(1025, '\n')},
      {"count too long", kHead + "CommentLines 00001\nx\n"},
      {"count line ends the file", kHead + "CommentLines 1"},
      {"a line missing", kHead + "CommentLines 3\na\nb\n"},
      {"over 64 KiB", kHead + "CommentLines 2\n" + std::string(65535, 'x') + "\nx\n"},
      {"one endless line", kHead + "CommentLines 1\n" + std::string(200000, 'x')},
      {"NUL in the signature", std::string("VexaPLS\0Model 1\nCommentLines 0\n", 31)},
  };
  TempDir Dir;
  for (const auto& c : Cases) {
    std::string Comment = "old";
    EXPECT_EQ(LoadPLSModelComment(Dir.Write("m.pls", c.Bytes), Comment), -2) << c.Name;
    EXPECT_EQ(Comment, "old") << c.Name;
  }
  std::string Comment = "old";
  EXPECT_EQ(LoadPLSModelComment(Dir.File("missing.pls"), Comment), -1);
  EXPECT_EQ(LoadPLSModelComment(Dir.Path().string(), Comment), -1);  // a folder
  EXPECT_EQ(LoadPLSModelComment("", Comment), -1);
  EXPECT_EQ(Comment, "old");
}

TEST(LoadPLSModelComment, RandomBytesGiveACode) {
  TempDir Dir;
  // A fixed seed makes the 300 random files the same on every run.
  std::mt19937 Gen(18);
  for (int k = 0; k < 300; ++k) {
    // Even k keep a valid head so the random bytes reach the count parser. When k is divisible by
    // 3, bytes are drawn from a seven-character set of digits, line breaks and 'x' to hit the
    // count and line paths more often. Random bytes must never give -1, since the file always
    // exists.
    std::string Bytes = k % 2 == 0 ? kHead + "CommentLines " : std::string();
    const auto Len = Gen() % 200;
    for (uint32_t i = 0; i < Len; ++i) {
      Bytes += static_cast<char>(k % 3 == 0 ? "0123\n\rx"[Gen() % 7] : static_cast<char>(Gen() & 0xFF));
    }
    std::string Comment = "old";
    const int32_t Status = LoadPLSModelComment(Dir.Write("r.pls", Bytes), Comment);
    EXPECT_TRUE(Status == 0 || Status == -2) << k;
    if (Status != 0) {
      EXPECT_EQ(Comment, "old") << k;
    }
  }
}

}  // namespace
