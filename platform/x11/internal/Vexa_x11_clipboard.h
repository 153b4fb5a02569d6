#pragma once
// The CLIPBOARD selection of the X11 backend, both ways:
// - serving: while the in-process clipboard holds text, the backend owns
//   the selection and answers TARGETS, UTF8_STRING and STRING (Latin-1);
//   a text larger than one chunk goes by the incremental protocol (INCR);
// - reading: while another program owns the selection, the clipboard's
//   text queries get that program's text (UTF8_STRING, else STRING read as
//   Latin-1; INCR followed), each step waiting a bounded time, the text
//   capped in size.
// Xlib's macros stay inside Vexa_x11_clipboard.cpp: this header names the
// X types by their integer kinds.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace vexa::x11_detail {

/// Latin-1 bytes of UTF-8 text; characters beyond Latin-1 become '?'.
std::string Latin1Of(const std::string& Utf8);

/// Largest text read from another program.
inline constexpr size_t kMaxForeignTextBytes = size_t{64} << 20;
/// Longest wait for one step of a transfer from another program.
inline constexpr std::chrono::milliseconds kSelectionStepWait{2000};
/// Bytes per step of an incremental transfer.
inline constexpr size_t kIncrChunkBytes = size_t{256} << 10;

class TX11Clipboard {
public:
  using TXID = unsigned long;
  /// Helper: an unmapped window of the connection that owns the selection
  /// and receives what is read.
  TX11Clipboard(_XDisplay* Dpy, TXID Helper);
  TX11Clipboard(const TX11Clipboard&) = delete;
  TX11Clipboard& operator=(const TX11Clipboard&) = delete;

  /// Claims (or gives up) the selection when the in-process content changed.
  void Offer();
  /// Handles selection events and the property events of transfers; false
  /// for other events.
  bool HandleEvent(_XEvent& E);
  /// True when another program owns the selection; Text is then its text
  /// (nullopt when none could be read).
  bool ForeignText(std::optional<std::string>& Text);

private:
  /// An incremental transfer to another program.
  struct TOutgoing {
    TXID Requestor;
    TXID Property;
    TXID Target;
    std::string Data;
    size_t Offset = 0;
    std::chrono::steady_clock::time_point LastStep;
  };

  void Serve(_XEvent& E);
  void Continue(_XEvent& E);
  size_t MaxPropertyBytes() const;
  /// Asks the owner for the selection as Target; false when refused or
  /// timed out; Text holds the bytes.
  bool Read(TXID Target, std::string& Text);
  bool ReadIncremental(std::string& Text);
  /// Waits for an event of the helper window: a SelectionNotify, or a new
  /// value of the transfer property.
  bool AwaitHelperEvent(int Type, _XEvent& Out);
  /// Drops queued notices of new values of the transfer property (and with
  /// Answers late answers to earlier requests).
  void DropStaleValues(bool Answers);

  _XDisplay* FDpy;
  TXID FHelper;
  TXID FClipboardAtom, FTargets, FUtf8String, FIncr, FTransferProperty;
  bool FOwns = false;
  bool FTimedOut = false;  // the last read waited in vain
  std::optional<uint64_t> FOfferedChange;  // the clipboard change last offered
  std::vector<TOutgoing> FOutgoing;
};

}  // namespace vexa::x11_detail
