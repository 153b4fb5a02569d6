/*
 * Keeps one process-wide registry of message windows and their timers, and drives WM_TIMER
 * delivery for the event loop. AllocateHWnd stores a procedure under a fresh handle. SetTimer
 * records each timer in a map keyed by window and id, and mirrors it in a set ordered by deadline
 * and then arming order, so the set's first entry is the next tick due. FireNextTimer takes that
 * entry and reschedules it before sending the message, and sets InTick so that nested loops fire
 * nothing meanwhile. RemoveTimer erases the map record and its queue entry together, which keeps
 * the two in step.
 */
#include "platform/ui/Vexa_timers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "platform/ui/Vexa_backend.h"
#include "platform/ui/Vexa_forms.h"

namespace vexa {

namespace {

// Ordered by window, then id, so all timers of one window sit together in the map, as
// DeallocateHWnd needs.
struct TTimerKey {
  HWND Wnd;
  uintptr_t Id;
  auto operator<=>(const TTimerKey&) const = default;
};

struct TTimer {
  uint32_t Period;
  // Tick-count milliseconds at which the next tick is due.
  int64_t Deadline;
  uint64_t ArmOrder;  // ties of equal deadlines go in arming order
};

/// Queue entry: ordered by deadline, then arming order.
using TQueueEntry = std::tuple<int64_t, uint64_t, HWND, uintptr_t>;

struct TTimerState {
  // Shared pointers let SendWindowMessage keep a procedure alive while that procedure frees its
  // own window.
  std::map<HWND, std::shared_ptr<TWndMethod>> Windows;
  std::map<TTimerKey, TTimer> Timers;
  std::set<TQueueEntry> Queue;
  // Starts at 1 because handle 0 means none.
  HWND NextHandle = 1;
  uint64_t NextArmOrder = 0;
  bool Refused = false;
  // Set while a tick's message is being delivered; NextTimerDeadline and FireNextTimer then report
  // nothing due.
  bool InTick = false;
};

TTimerState& State() {
  static TTimerState* state = new TTimerState();  // lives until exit; controls may outlive statics
  return *state;
}

// Built from the timer's current Deadline and ArmOrder, so a timer's entry must be erased before
// either field changes, or the erase misses it.
TQueueEntry EntryOf(const TTimerKey& Key, const TTimer& Timer) {
  return {Timer.Deadline, Timer.ArmOrder, Key.Wnd, Key.Id};
}

void RemoveTimer(TTimerState& S, std::map<TTimerKey, TTimer>::iterator It) {
  S.Queue.erase(EntryOf(It->first, It->second));
  S.Timers.erase(It);
}

}  // namespace

HWND AllocateHWnd(TWndMethod Method) {
  TTimerState& s = State();
  const HWND handle = s.NextHandle++;
  s.Windows[handle] = std::make_shared<TWndMethod>(std::move(Method));
  return handle;
}

void DeallocateHWnd(HWND Wnd) {
  TTimerState& s = State();
  if (s.Windows.erase(Wnd) == 0) return;
  // Id 0 is the smallest id, so this is the window's first timer.
  auto it = s.Timers.lower_bound(TTimerKey{Wnd, 0});
  while (it != s.Timers.end() && it->first.Wnd == Wnd) {
    auto next = std::next(it);
    RemoveTimer(s, it);
    it = next;
  }
}

bool SetTimer(HWND Wnd, uintptr_t IDEvent, uint32_t Elapse) {
  TTimerState& s = State();
  if (s.Refused || !s.Windows.contains(Wnd)) return false;
  const TTimerKey key{Wnd, IDEvent};
  // Re-arming drops the old entry; the timer gets a fresh deadline and a new arming order.
  if (auto it = s.Timers.find(key); it != s.Timers.end()) RemoveTimer(s, it);
  // An Elapse of 3 runs with a period of 10.
  const uint32_t period = std::max(Elapse, MinTimerPeriod);
  const TTimer timer{period, Backend().TickCount() + period, s.NextArmOrder++};
  s.Timers.emplace(key, timer);
  s.Queue.insert(EntryOf(key, timer));
  return true;
}

bool KillTimer(HWND Wnd, uintptr_t IDEvent) {
  TTimerState& s = State();
  auto it = s.Timers.find(TTimerKey{Wnd, IDEvent});
  if (it == s.Timers.end()) return false;
  RemoveTimer(s, it);
  return true;
}

void SetTimersRefused(bool Refuse) { State().Refused = Refuse; }
bool TimersRefused() { return State().Refused; }

void SendWindowMessage(HWND Wnd, TMessage& Message) {
  TTimerState& s = State();
  auto it = s.Windows.find(Wnd);
  if (it == s.Windows.end()) return;
  // A copy keeps the procedure alive when it deallocates its own window.
  const std::shared_ptr<TWndMethod> method = it->second;
  // An empty procedure receives nothing.
  if (*method) (*method)(Message);
}

int32_t ActiveTimerCount() { return static_cast<int32_t>(State().Timers.size()); }

int64_t NextTimerDeadline() {
  const TTimerState& s = State();
  // -1 while a tick runs tells a nested loop that no timer will fire.
  if (s.InTick || s.Queue.empty()) return -1;
  return std::get<0>(*s.Queue.begin());
}

bool FireNextTimer(int64_t UpTo) {
  TTimerState& s = State();
  if (s.InTick || s.Queue.empty()) return false;
  const auto [deadline, order, wnd, id] = *s.Queue.begin();
  if (deadline > UpTo) return false;
  // Schedule the next tick before this one runs, so that a kill or re-arm
  // inside the tick acts on the timer as it will stand afterwards.
  auto it = s.Timers.find(TTimerKey{wnd, id});
  s.Queue.erase(s.Queue.begin());
  // Ticks stay on the t0 + k * period grid. With deadline 100, period 10 and the clock at 135,
  // next starts at 110 and moves up by (25 / 10 + 1) * 10 to 140; the missed ticks are not
  // delivered.
  int64_t next = deadline + it->second.Period;
  const int64_t now = Backend().TickCount();
  if (next <= now) next += ((now - next) / it->second.Period + 1) * it->second.Period;  // late real clock
  it->second.Deadline = next;
  s.Queue.insert(EntryOf(it->first, it->second));

  // WParam carries the timer id.
  TMessage message{WM_TIMER, static_cast<intptr_t>(id), 0, 0};
  s.InTick = true;
  try {
    SendWindowMessage(wnd, message);
  } catch (...) {
    s.InTick = false;
    // A timer did fire, so true is returned even when its handler threw.
    Application().HandleException(nullptr);
    return true;
  }
  s.InTick = false;
  return true;
}

}  // namespace vexa
