// TMatrix::Square (the cross-product matrix SelfᵀSelf / Norm) on the blocked
// product kernel, and the column worker pool behind it.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "arrays/internal/Vexa_kernels.h"
#include "foundation/Vexa_progress.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/internal/Vexa_matrix_square.h"

namespace vexa {

namespace matrix_detail {

namespace {

/// How long the calling thread sleeps at most before it looks at the abort
/// flag again while no column finishes.
constexpr std::chrono::milliseconds kPollInterval{10};

TColumnPoolResult RunOnCallingThread(int32_t NrColumns, const std::function<void(int32_t)>& Kernel,
                                     const TColumnProgress& Progress) {
  TColumnPoolResult Result;
  for (int32_t c = 0; c < NrColumns; ++c) {
    if (Progress(1)) {
      return Result;
    }
    Kernel(c);
    Result.ColumnsStarted = c + 1;
  }
  Result.Completed = true;
  return Result;
}

/// State shared between the calling thread and the workers.
class TColumnQueue {
public:
  TColumnQueue(int32_t NrColumns, const std::function<void(int32_t)>& Kernel)
      : FNrColumns(NrColumns), FKernel(Kernel) {}

  /// Body of one worker: takes columns until none is left or Stop was called.
  void Work() {
    while (!FStop.load()) {
      const int32_t c = FNext.fetch_add(1);
      if (c >= FNrColumns) {
        return;
      }
      FKernel(c);
      {
        std::lock_guard Lock(FMutex);
        ++FFinished;
      }
      FFinishedChanged.notify_one();
    }
  }

  /// Waits until more than AlreadyReported columns have finished or the poll
  /// interval has passed; returns the number finished.
  int32_t WaitForMoreThan(int32_t AlreadyReported) {
    std::unique_lock Lock(FMutex);
    FFinishedChanged.wait_for(Lock, kPollInterval, [&] { return FFinished > AlreadyReported; });
    return FFinished;
  }

  void Stop() { FStop.store(true); }
  /// Columns handed out (each of them is complete once the workers are joined).
  int32_t ColumnsStarted() const { return std::min(FNext.load(), FNrColumns); }

private:
  const int32_t FNrColumns;
  const std::function<void(int32_t)>& FKernel;
  std::atomic<int32_t> FNext{0};
  std::atomic<bool> FStop{false};
  std::mutex FMutex;
  std::condition_variable FFinishedChanged;
  int32_t FFinished = 0;
};

/// Reports finished columns after every wake-up until all are done or
/// Progress asks to stop; true when all are done.
bool ReportProgress(TColumnQueue& Queue, int32_t NrColumns, const TColumnProgress& Progress) {
  int32_t Reported = 0;
  while (Reported < NrColumns) {
    const int32_t Finished = Queue.WaitForMoreThan(Reported);
    const int32_t NewlyFinished = Finished - Reported;
    Reported = Finished;
    if (Progress(NewlyFinished)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool StepPerColumn(int32_t Columns) {
  for (int32_t c = 0; c < Columns; ++c) {
    if (ProgressStep()) {
      return true;
    }
  }
  return AbortMathProc.load();
}

TColumnPoolResult RunColumnPool(int32_t NrColumns, int32_t NrWorkers, const std::function<void(int32_t)>& Kernel) {
  return RunColumnPool(NrColumns, NrWorkers, Kernel, StepPerColumn);
}

TColumnPoolResult RunColumnPool(int32_t NrColumns, int32_t NrWorkers, const std::function<void(int32_t)>& Kernel,
                                const TColumnProgress& Progress) {
  const int32_t k = std::min(std::max(NrWorkers, 1), NrColumns);
  if (k <= 1) {
    return RunOnCallingThread(NrColumns, Kernel, Progress);
  }
  TColumnQueue Queue(NrColumns, Kernel);
  std::vector<std::thread> Workers;
  Workers.reserve(static_cast<size_t>(k));
  try {
    for (int32_t w = 0; w < k; ++w) {
      Workers.emplace_back([&Queue] { Queue.Work(); });
    }
  } catch (const std::system_error&) {
    // Fewer threads than asked for: the ones that started do all the work
    // (and if none started, this thread does it below).
  }
  TColumnPoolResult Result;
  Result.WorkersStarted = static_cast<int32_t>(Workers.size());
  if (Workers.empty()) {
    return RunOnCallingThread(NrColumns, Kernel, Progress);
  }
  Result.Completed = ReportProgress(Queue, NrColumns, Progress);
  if (!Result.Completed) {
    Queue.Stop();
  }
  for (std::thread& Worker : Workers) {
    Worker.join();
  }
  Result.ColumnsStarted = Queue.ColumnsStarted();
  return Result;
}

int32_t DefaultWorkerCount() {
  const unsigned Processors = std::thread::hardware_concurrency();
  return Processors > 1 ? static_cast<int32_t>(std::min(Processors - 1, 1024u)) : 1;
}

}  // namespace matrix_detail

namespace {

// SelfᵀSelf by blocks of result columns. Cell (i, j) is, as it has always
// been, Σ over the rows in four interleaved partial sums (row r goes to sum
// r mod 4, for the rows of the complete groups of four), each taken in
// increasing row order from 0, combined as (s0 + s1) + (s2 + s3), then the
// remaining rows added in order, then divided by Norm. The partial sums are
// products of the blocked kernel over every fourth row; how the result is
// cut into blocks does not change any cell's order, so every thread count
// gives the same bits.

/// Rows of X handled per pass over the four partial sums (in groups of four),
/// so the pass's rows stay in the cache for the four of them.
constexpr size_t kGroupsPerPass = 256;
/// Block widths are multiples of this (the widest register block's columns).
constexpr size_t kBlockGrain = 12;

/// Boundaries of the result's column blocks: Blocks + 1 increasing values
/// from 0 to n, each block about the same share of the upper triangle.
std::vector<size_t> BlockBounds(size_t n, size_t Blocks) {
  std::vector<size_t> Bounds{0};
  for (size_t b = 1; b < Blocks; ++b) {
    const double Share = static_cast<double>(b) / static_cast<double>(Blocks);
    const auto Edge = static_cast<size_t>(static_cast<double>(n) * std::sqrt(Share) /
                                          static_cast<double>(kBlockGrain) + 0.5) * kBlockGrain;
    if (Edge > Bounds.back() && Edge + kBlockGrain / 2 <= n) {
      Bounds.push_back(Edge);
    }
  }
  Bounds.push_back(n);
  return Bounds;
}

/// How many blocks: one per 128 columns at least, two per worker with
/// several workers, never narrower than the grain.
size_t BlockCount(size_t n, int32_t NThreads) {
  const size_t PerWidth = (n + 127) / 128;
  const size_t PerWorker = NThreads > 1 ? 2 * static_cast<size_t>(NThreads) : 1;
  return std::max<size_t>(1, std::min(std::max(PerWidth, PerWorker), n / kBlockGrain));
}

/// Working storage of one worker: four partial-sum blocks and the kernel's panels.
struct TSquareBuffers {
  std::vector<double> Lanes;
  std::vector<double> Work;
};

/// Buffer sets handed to whichever worker starts a block.
class TBufferPool {
public:
  explicit TBufferPool(std::vector<TSquareBuffers>& Sets) : FSets(Sets) {
    for (size_t s = 0; s < Sets.size(); ++s) {
      FFree.push_back(s);
    }
  }
  TSquareBuffers& Take() {
    std::lock_guard Lock(FMutex);
    const size_t s = FFree.back();
    FFree.pop_back();
    return FSets[s];
  }
  void Give(TSquareBuffers& Set) {
    std::lock_guard Lock(FMutex);
    FFree.push_back(static_cast<size_t>(&Set - FSets.data()));
  }

private:
  std::vector<TSquareBuffers>& FSets;
  std::vector<size_t> FFree;
  std::mutex FMutex;
};

/// The cells (i, j), i ≤ j, of the columns j0 … j1 − 1 of XᵀX / Norm, and
/// their mirrors, into Result (n × n). X has Rows rows, column c at X + c·Rows.
void SquareBlock(const double* X, size_t Rows, size_t n, size_t j0, size_t j1, double Norm,
                 TSquareBuffers& Buf, double* Result) {
  const size_t w = j1 - j0;
  const size_t Groups = Rows / 4;
  double* Lane[4];
  for (size_t l = 0; l < 4; ++l) {
    Lane[l] = Buf.Lanes.data() + l * j1 * w;
    std::fill(Lane[l], Lane[l] + j1 * w, 0.0);
  }
  for (size_t g0 = 0; g0 < Groups; g0 += kGroupsPerPass) {
    const size_t g = std::min(kGroupsPerPass, Groups - g0);
    for (size_t l = 0; l < 4; ++l) {
      // Row t of this pass is row 4·(g0 + t) + l of X.
      arraycore_detail::TMatView A = arraycore_detail::TransposedView(X, Rows);
      A.Offset = 4 * g0 + l;
      A.Stride = 4;
      arraycore_detail::TMatView B = arraycore_detail::ColumnsView(X + j0 * Rows, Rows);
      B.Offset = 4 * g0 + l;
      B.Stride = 4;
      arraycore_detail::ProductAccumulate(j1, w, g, A, B, arraycore_detail::OutView(Lane[l], j1), false,
                                   Buf.Work.data(), static_cast<int64_t>(j0));
    }
  }
  for (size_t jj = 0; jj < w; ++jj) {
    const size_t j = j0 + jj;
    const double* Xj = X + j * Rows;
    for (size_t i = 0; i <= j; ++i) {
      const size_t Cell = jj * j1 + i;
      double Sum = (Lane[0][Cell] + Lane[1][Cell]) + (Lane[2][Cell] + Lane[3][Cell]);
      const double* Xi = X + i * Rows;
      for (size_t r = 4 * Groups; r < Rows; ++r) {
        Sum += Xi[r] * Xj[r];
      }
      const double Value = Sum / Norm;
      Result[j * n + i] = Value;
      Result[i * n + j] = Value;
    }
  }
}

}  // namespace

bool TMatrix::Square(TMatrix* MatRes, double Norm) const {
  return Square(MatRes, Norm, matrix_detail::DefaultWorkerCount());
}

bool TMatrix::Square(TMatrix* MatRes, double Norm, int32_t NThreads) const {
  if (MatRes == nullptr || Norm == 0.0) {
    return false;
  }
  const int32_t n = FNCol;
  const size_t Rows = static_cast<size_t>(FNRow);
  const size_t Order = static_cast<size_t>(n);
  const std::vector<size_t> Bounds = BlockBounds(Order, BlockCount(Order, NThreads));
  const size_t Blocks = Bounds.size() - 1;
  const size_t Workers = static_cast<size_t>(std::clamp<int64_t>(NThreads, 1, static_cast<int64_t>(Blocks)));
  size_t Widest = 0;
  for (size_t b = 0; b < Blocks; ++b) {
    Widest = std::max(Widest, Bounds[b + 1] - Bounds[b]);
  }
  // Everything is allocated before the first cell is computed.
  std::vector<double> Result = NewBuffer(n, n);
  const size_t PassRows = std::min(kGroupsPerPass, std::max<size_t>(Rows / 4, 1));
  std::vector<TSquareBuffers> Sets(Workers);
  for (TSquareBuffers& Set : Sets) {
    Set.Lanes = NewBuffer(4 * static_cast<int64_t>(Widest), n);
    Set.Work = NewBuffer(static_cast<int64_t>(arraycore_detail::ProductWorkspace(Order, Widest, PassRows)), 1);
  }
  TBufferPool Pool(Sets);
  const double* Cells = FData.data();
  // Task c is block Blocks − 1 − c (the largest work first, which evens out
  // the workers' loads); block b writes the columns Bounds[b] … Bounds[b + 1]
  // − 1 above the diagonal and their mirrors: no two blocks share a cell,
  // so the workers need no lock.
  auto Kernel = [&](int32_t c) {
    const size_t b = Blocks - 1 - static_cast<size_t>(c);
    TSquareBuffers& Buf = Pool.Take();
    SquareBlock(Cells, Rows, Order, Bounds[b], Bounds[b + 1], Norm, Buf, Result.data());
    Pool.Give(Buf);
  };
  // One progress step per result column: the tasks reported so far, in
  // hand-out order, give the columns to step.
  size_t TasksReported = 0;
  auto Progress = [&](int32_t NewTasks) {
    const size_t Before = Bounds[Blocks - TasksReported];
    TasksReported = std::min(Blocks, TasksReported + static_cast<size_t>(std::max(NewTasks, 0)));
    return matrix_detail::StepPerColumn(static_cast<int32_t>(Before - Bounds[Blocks - TasksReported]));
  };
  const auto Run = matrix_detail::RunColumnPool(static_cast<int32_t>(Blocks), static_cast<int32_t>(Workers),
                                                Kernel, Progress);
  if (!Run.Completed && MatRes == this) {
    return false;  // an aborted result would overwrite the input
  }
  MatRes->Resize(n, n);
  MatRes->FData.swap(Result);
  MatRes->Changed();
  return Run.Completed;
}

}  // namespace vexa
