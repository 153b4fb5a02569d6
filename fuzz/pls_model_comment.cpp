// LoadPLSModelComment. Contract: nothing escapes; the status is 0 or −2
// (the file exists and is readable); a failure leaves the comment as it
// was; a comment that loads is within the layout's limits, and written
// again in the layout (LF line ends) it loads as the same text.

#include <string>

#include "FuzzContract.h"
#include "statistics/Vexa_statis.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

/// The file of the layout (docs/FORMATS.md) holding Comment.
std::string PLSFileWith(const std::string& Comment) {
  size_t Lines = 1;
  for (char c : Comment) {
    Lines += c == '\n' ? 1 : 0;
  }
  return "VexaPLSModel 1\nCommentLines " + std::to_string(Lines) + "\n" + Comment + "\nmodel data";
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("pls_in");
  In.Write(Bytes(Data, Size));
  const std::string Before = "comment before the load";
  std::string Comment = Before;
  int32_t Code = 0;
  CallGuarded("LoadPLSModelComment", [&] { Code = LoadPLSModelComment(In.Path(), Comment); });
  if (Code != 0) {
    Require(Code == -2, "LoadPLSModelComment: undocumented code " + std::to_string(Code));
    Require(Comment == Before, "LoadPLSModelComment: a failed load changed the comment");
    return 0;
  }
  Require(Comment.size() <= 65536, "LoadPLSModelComment: comment beyond 64 KiB");
  // An empty comment of one line and of no lines read alike; write it as
  // one empty line.
  const TScratchFile Again("pls_again");
  Again.Write(PLSFileWith(Comment));
  std::string Reloaded;
  Require(LoadPLSModelComment(Again.Path(), Reloaded) == 0, "LoadPLSModelComment: rewritten comment refused");
  Require(Reloaded == Comment, "LoadPLSModelComment: rewritten comment differs");
  return 0;
}
