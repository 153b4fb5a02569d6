// The threads of the dense kernels (arrays/internal/Vexa_kernels.h): a team
// of workers for one routine call and the products shared among them.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "arrays/internal/Vexa_kernels.h"

namespace vexa::arraycore_detail {

namespace {

/// Block widths: whole register blocks of the widest path.
constexpr size_t kColumnGrain = 12;
constexpr size_t kRowGrain = 16;

/// The operand and result views from column (row) First on.
TMatView FromColumn(TMatView V, size_t First) {
  if (V.Transposed) {
    V.Offset += First * V.Stride;
  } else if (V.Cols != nullptr) {
    V.Cols += First;
  } else {
    V.Base += First * V.Ld;
  }
  return V;
}
TMatView FromRow(TMatView V, size_t First) {
  if (!V.Transposed) {
    V.Offset += First * V.Stride;
  } else if (V.Cols != nullptr) {
    V.Cols += First;
  } else {
    V.Base += First * V.Ld;
  }
  return V;
}
TOutView FromColumn(TOutView V, size_t First) {
  if (V.Cols != nullptr) {
    V.Cols += First;
  } else {
    V.Base += First * V.Ld;
  }
  return V;
}
TOutView FromRow(TOutView V, size_t First) {
  V.Offset += First;
  return V;
}

}  // namespace

int32_t DefaultThreadCount() noexcept {
  const unsigned Processors = std::thread::hardware_concurrency();
  return Processors > 1 ? static_cast<int32_t>(std::min(Processors - 1, 1024u)) : 1;
}

// ---------------------------------------------------------------- team

struct TKernelTeam::TState {
  std::mutex Mutex;
  std::condition_variable Wake, Done;
  const std::function<void(size_t, size_t)>* Task = nullptr;
  size_t Parts = 0;
  size_t Finished = 0;
  size_t Active = 0;
  uint64_t Generation = 0;
  bool Quit = false;
  std::atomic<size_t> Next{0};
  std::vector<std::thread> Helpers;
  bool Started = false;

  /// Runs parts of the current generation until none is left.
  void TakeParts(size_t Member) {
    for (size_t p = Next.fetch_add(1); p < Parts; p = Next.fetch_add(1)) {
      (*Task)(p, Member);
      std::lock_guard Lock(Mutex);
      if (++Finished == Parts) {
        Done.notify_all();
      }
    }
  }

  void Helper(size_t Member) {
    uint64_t Seen = 0;
    std::unique_lock Lock(Mutex);
    while (true) {
      Wake.wait(Lock, [&] { return Quit || Generation != Seen; });
      if (Quit) {
        return;
      }
      Seen = Generation;
      ++Active;
      Lock.unlock();
      TakeParts(Member);
      Lock.lock();
      if (--Active == 0) {
        Done.notify_all();
      }
    }
  }
};

TKernelTeam::TKernelTeam(int32_t Threads)
    : FMembers(static_cast<size_t>(std::clamp<int32_t>(Threads, 1, 1024))), FState(std::make_unique<TState>()) {}

TKernelTeam::~TKernelTeam() {
  {
    std::lock_guard Lock(FState->Mutex);
    FState->Quit = true;
  }
  FState->Wake.notify_all();
  for (std::thread& Helper : FState->Helpers) {
    Helper.join();
  }
}

void TKernelTeam::Start() {
  FState->Started = true;
  try {
    for (size_t m = 1; m < FMembers; ++m) {
      FState->Helpers.emplace_back([this, m] { FState->Helper(m); });
    }
  } catch (const std::system_error&) {
    // Fewer helpers than asked for: the others share their parts.
  }
  FMembers = 1 + FState->Helpers.size();
}

void TKernelTeam::Run(size_t Parts, const std::function<void(size_t, size_t)>& Task) {
  if (!FState->Started && FMembers > 1 && Parts > 1) {
    Start();
  }
  if (FMembers == 1 || Parts == 1) {
    for (size_t p = 0; p < Parts; ++p) {
      Task(p, 0);
    }
    return;
  }
  TState& S = *FState;
  {
    std::lock_guard Lock(S.Mutex);
    S.Task = &Task;
    S.Parts = Parts;
    S.Finished = 0;
    S.Next.store(0);
    ++S.Generation;
  }
  S.Wake.notify_all();
  S.TakeParts(0);
  // Every part done and no helper still looking for one (the next Run
  // resets the counters).
  std::unique_lock Lock(S.Mutex);
  S.Done.wait(Lock, [&] { return S.Finished == S.Parts && S.Active == 0; });
}

// ---------------------------------------------------------------- shared products

void TProductTeam::Accumulate(size_t M, size_t N, size_t K, const TMatView& A, const TMatView& B,
                              const TOutView& C, bool Subtract) {
  Share(M, N, K, A, B, C, Subtract, false);
}

void TProductTeam::Store(size_t M, size_t N, size_t K, const TMatView& A, const TMatView& B,
                         const TOutView& C) {
  Share(M, N, K, A, B, C, false, true);
}

void TProductTeam::Share(size_t M, size_t N, size_t K, const TMatView& A, const TMatView& B,
                         const TOutView& C, bool Subtract, bool Fresh) {
  auto Product = [&](size_t m, size_t n, const TMatView& a, const TMatView& b, const TOutView& c, size_t Member) {
    if (Fresh) {
      ProductStore(m, n, K, a, b, c, FWork[Member]);
    } else {
      ProductAccumulate(m, n, K, a, b, c, Subtract, FWork[Member]);
    }
  };
  const size_t Members = FTeam.Members();
  const uint64_t Work = static_cast<uint64_t>(M) * N * K;
  const bool ByColumns = N >= 2 * kColumnGrain;
  if (Members == 1 || Work < kShareWork || (!ByColumns && M < 2 * kRowGrain)) {
    Product(M, N, A, B, C, 0);
    return;
  }
  // Two parts per member, so that a member slowed down by other work on the
  // machine leaves more of them to the others.
  const size_t Extent = ByColumns ? N : M, Grain = ByColumns ? kColumnGrain : kRowGrain;
  const size_t Parts = std::min(2 * Members, (Extent + Grain - 1) / Grain);
  const size_t Width = (Extent / Parts + Grain - 1) / Grain * Grain;
  const size_t Used = (Extent + Width - 1) / Width;
  FTeam.Run(Used, [&](size_t Part, size_t Member) {
    const size_t First = Part * Width, Count = std::min(Width, Extent - First);
    if (ByColumns) {
      Product(M, Count, A, FromColumn(B, First), FromColumn(C, First), Member);
    } else {
      Product(Count, N, FromRow(A, First), B, FromRow(C, First), Member);
    }
  });
}

}  // namespace vexa::arraycore_detail
