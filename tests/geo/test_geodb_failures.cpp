// Failed writes of the geographic database: a failure injected before each
// write step (the test hook of the codec), and real short writes under a
// file-size limit in a child process. The error is raised, and after
// reopening every earlier item is intact, in its old or its new state.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <cstring>
#include <string>

#include "geo/Vexa_geodb.h"
#include "geo/internal/Vexa_geodbcodec.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_fileutils.h"
#include "GeoDBBytes.h"
#include "support/TempDir.h"

using namespace vexa;
using namespace vexa::testing::geodb_bytes;

namespace {

const char* GFailAt = nullptr;
int GSkip = 0;

void FailingHook(const char* Step) {
  if (GFailAt && std::strcmp(Step, GFailAt) == 0 && GSkip-- == 0) throw EWriteError("Stream write error");
}

struct ScopedHook {
  ScopedHook(const char* Step, int Skip) {
    GFailAt = Step;
    GSkip = Skip;
    geodb_detail::WriteStepHook = FailingHook;
  }
  ~ScopedHook() {
    geodb_detail::WriteStepHook = nullptr;
    GFailAt = nullptr;
  }
};

class GeoDBFailures : public ::testing::Test {
protected:
  std::string Base() const { return Dir.File("db"); }

  /// Three items whose state the checks know: a town, a BLOB, a river.
  void Fill() {
    TGeoDB DB(nullptr);
    DB.SetDBName(Base());
    DB.AddTown("town", 1, 0, {10, 20}, 0, 0, 0);
    const TBytes B(20000, 7);
    DB.AddBLOB("blob", 2, 0, 1, 2, 3, 4, 0, 0, 0, TMetaInfo(), B.data(), 20000);
    DB.AddRiver("river", {{1, 1}, {2, 2}, {3, 3}}, 3, 0, 0, 0, 0, 0, 0, 0, 0);
  }

  /// Every earlier item is there with its payload; the indexes agree.
  void ExpectEarlierItemsIntact(const std::string& What) {
    TGeoDB DB(nullptr);
    DB.SetDBName(Base());
    ASSERT_GE(DB.NumEntries(), 2) << What;
    for (int32_t Id = 1; Id <= 3; ++Id) {
      const int32_t E = DB.SearchForItemID(Id);
      if (E == 0) {
        EXPECT_TRUE(What.rfind("delete", 0) == 0 || What.rfind("gc", 0) == 0) << What << ": item " << Id << " lost";
        continue;
      }
      const TgdbData R = DB.GetSumdata(E);
      if (R.Name == "town") {
        EXPECT_TRUE(R.LatLow == 10.0f || (What.rfind("update", 0) == 0 && R.LatLow == -50.0f)) << What;
      } else if (R.Name == "blob") {
        TMemoryStream S;
        TMetaInfo M;
        ASSERT_TRUE(DB.RetrieveBLOB(E, M, S)) << What;
        ASSERT_EQ(S.Size(), 20000) << What;
        EXPECT_EQ(S.Memory()[19999], 7) << What;
      } else if (R.Name == "river") {
        TgdbPolygon P;
        ASSERT_TRUE(DB.RetrievePolygon(E, P)) << What;
        ASSERT_EQ(P.size(), 3u) << What;
        EXPECT_EQ(P[2].Latit, 3.0f) << What;
      } else if (R.Name == "new") {
        TgdbPolygon P;
        ASSERT_TRUE(DB.RetrievePolygon(E, P)) << What;  // the new item complete, when present
        EXPECT_EQ(P.size(), 5000u) << What;
      } else {
        ADD_FAILURE() << What << ": unexpected item " << R.Name;
      }
    }
    for (int32_t k = 1; k <= DB.NumEntries(); ++k) {
      EXPECT_EQ(DB.SearchForItemID(DB.GetSumdata(k).ItemId), k) << What;
    }
  }

  vexa::testing::TempDir Dir;
};

TEST_F(GeoDBFailures, InjectedAtEachStep) {
  struct TCase {
    const char* Op;
    const char* Step;
    int Skip;
  };
  const TCase Cases[] = {
      {"add", "header", 0},         {"add", "payload", 0},      {"add", "summary", 0},
      {"add", "index", 0},          {"add", "index", 3},        {"replace", "payload", 0},
      {"replace", "summary", 0},    {"replace", "index", 1},    {"delete", "shorten", 0},
      {"delete", "index", 0},       {"gc", "gc-swap", 0},       {"gc", "gc-swap", 2},
      {"update", "index", 2},
  };
  for (const TCase& C : Cases) {
    const std::string What = std::string(C.Op) + "/" + C.Step + "/" + std::to_string(C.Skip);
    Fill();
    {
      TGeoDB DB(nullptr);
      DB.SetDBName(Base());
      if (std::string(C.Op) == "gc") DB.DeleteData(2);
      const TgdbPolygon P(5000, TSCoords{5, 5});
      ScopedHook Hook(C.Step, C.Skip);
      const std::string Op = C.Op;
      EXPECT_THROW(
          {
            if (Op == "add") DB.AddRiver("new", P, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            if (Op == "replace") DB.ReplaceRiver(3, "new", P, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            if (Op == "delete") DB.DeleteData(1);
            if (Op == "gc") DB.GarbageCollection();
            if (Op == "update") {
              TgdbData R = DB.GetSumdata(1);
              R.LatLow = -50;
              DB.UpdateBasicData(1, R);
            }
          },
          EWriteError)
          << What;
    }
    ExpectEarlierItemsIntact(What);
    for (const char* Ext : kExts) std::filesystem::remove(Base() + Ext);
  }
}

TEST_F(GeoDBFailures, RetrieveBlobKeepsAnExistingTarget) {
  Fill();
  const std::string Target = Dir.File("target.bin");
  WriteFile(Target, TBytes(5, 1));
  TGeoDB DB(nullptr);
  DB.SetDBName(Base());
  TMetaInfo M;
  M.Caption = "before";
  {
    ScopedHook Hook("blob-target", 0);
    EXPECT_THROW(DB.RetrieveBLOB(2, Target, M), EWriteError);
  }
  EXPECT_EQ(ReadFile(Target), TBytes(5, 1));
  EXPECT_EQ(M.Caption, "before");
  int Files = 0;
  for (const auto& E : std::filesystem::directory_iterator(Dir.Path())) Files += E.path().string().find(".tmp") != std::string::npos;
  EXPECT_EQ(Files, 0);  // no temporary left behind
}

/// Runs Op in a child whose files may not grow past Limit bytes; the child
/// exits 0 when Op raised, 1 when it did not.
int RunLimited(rlim_t Limit, const std::function<void()>& Op) {
  const pid_t Pid = ::fork();
  if (Pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit L{Limit, Limit};
    ::setrlimit(RLIMIT_FSIZE, &L);
    int Code = 1;
    try {
      Op();
    } catch (const vexa::Exception&) {
      Code = 0;
    }
    ::_exit(Code);
  }
  int Status = 0;
  ::waitpid(Pid, &Status, 0);
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

TEST_F(GeoDBFailures, ShortWritesUnderAFileSizeLimit) {
  Fill();
  const int64_t DataSize = FileSize(Base() + ".vexagdd");
  // the payload cut short at several points, then the summary cut short
  for (int64_t Extra : {int64_t{0}, int64_t{100}, int64_t{20000}, int64_t{39999}}) {
    const int Code = RunLimited(static_cast<rlim_t>(DataSize + Extra), [this] {
      TGeoDB DB(nullptr);
      DB.SetDBName(Base());
      DB.AddRiver("new", TgdbPolygon(5000, TSCoords{5, 5}), 0, 0, 0, 0, 0, 0, 0, 0, 0);
    });
    EXPECT_EQ(Code, 0) << Extra;
    ExpectEarlierItemsIntact("limit " + std::to_string(Extra));
  }
}

}  // namespace
