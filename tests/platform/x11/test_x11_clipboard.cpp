// The CLIPBOARD selection between the X11 backend and another program on a
// real X server, both ways: the backend serving a 20 MB text incrementally,
// and the clipboard's text queries answered with another program's text
// (UTF8_STRING, STRING as Latin-1, 20 MB incrementally, an owner that never
// answers). The other program is a second connection; when it must answer
// while the backend waits, it runs on a thread of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/Vexa_clipbrd.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/x11/Vexa_x11.h"
#include "X11PeerTest.h"

// Xlib's macros (KeyPress, None, ...) must come after the framework's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace vexa {
namespace {

using testing::WaitUntil;

// The other program's thread and the backend use Xlib at the same time.
const Status kXlibThreads = XInitThreads();

/// A text of about Bytes bytes with a varying pattern (UTF-8 throughout).
std::string BigText(size_t Bytes) {
  std::string text;
  text.reserve(Bytes + 64);
  for (size_t line = 0; text.size() < Bytes; ++line)
    text += std::to_string(line) + "\t\xC3\xBC" + std::string(line % 37, 'x') + "\r\n";
  return text;
}

/// Another program owning CLIPBOARD on its own connection and thread. It
/// offers Text as UTF8_STRING (unless Utf8 is false) and as STRING (the
/// bytes as they are), incrementally in 64 kB chunks when larger; with
/// Answer false it never replies.
class TOtherOwner {
public:
  TOtherOwner(const std::string& DisplayName, std::string Text, bool Utf8, bool Answer)
      : FText(std::move(Text)), FUtf8(Utf8), FAnswer(Answer) {
    FDpy = XOpenDisplay(DisplayName.c_str());
    if (!FDpy) return;
    FWindow = XCreateSimpleWindow(FDpy, DefaultRootWindow(FDpy), 0, 0, 1, 1, 0, 0, 0);
    FClipboard = XInternAtom(FDpy, "CLIPBOARD", False);
    FUtf8Atom = XInternAtom(FDpy, "UTF8_STRING", False);
    FIncr = XInternAtom(FDpy, "INCR", False);
    XSetSelectionOwner(FDpy, FClipboard, FWindow, CurrentTime);
    XSync(FDpy, False);
    FThread = std::thread([this] { Serve(); });
  }
  ~TOtherOwner() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
    if (FDpy) {
      XDestroyWindow(FDpy, FWindow);
      XCloseDisplay(FDpy);
    }
  }
  bool Ok() const { return FDpy != nullptr; }
  int Requests() const { return FRequests.load(); }

private:
  struct TTransfer {
    Window Requestor;
    Atom Property, Type;
    size_t Offset;
  };
  static constexpr size_t kChunk = 64 * 1024;

  void Serve() {
    while (!FStop) {
      while (XPending(FDpy) > 0) {
        XEvent e;
        XNextEvent(FDpy, &e);
        if (e.type == SelectionRequest) Answer(e.xselectionrequest);
        else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) Continue(e.xproperty);
      }
      XFlush(FDpy);
      pollfd p{ConnectionNumber(FDpy), POLLIN, 0};
      poll(&p, 1, 10);
    }
  }
  void Answer(const XSelectionRequestEvent& R) {
    ++FRequests;
    if (!FAnswer) return;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = R.requestor;
    reply.xselection.selection = R.selection;
    reply.xselection.target = R.target;
    reply.xselection.time = R.time;
    reply.xselection.property = None;
    if ((R.target == FUtf8Atom && FUtf8) || R.target == XA_STRING) {
      if (FText.size() <= kChunk) {
        XChangeProperty(FDpy, R.requestor, R.property, R.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(FText.data()), static_cast<int>(FText.size()));
      } else {
        XSelectInput(FDpy, R.requestor, PropertyChangeMask);
        const long size = static_cast<long>(FText.size());
        XChangeProperty(FDpy, R.requestor, R.property, FIncr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        FTransfers.push_back({R.requestor, R.property, R.target, 0});
      }
      reply.xselection.property = R.property;
    }
    XSendEvent(FDpy, R.requestor, False, NoEventMask, &reply);
  }
  void Continue(const XPropertyEvent& E) {
    for (auto it = FTransfers.begin(); it != FTransfers.end(); ++it) {
      if (it->Requestor != E.window || it->Property != E.atom) continue;
      const size_t n = std::min(kChunk, FText.size() - it->Offset);
      XChangeProperty(FDpy, it->Requestor, it->Property, it->Type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(FText.data() + it->Offset), static_cast<int>(n));
      it->Offset += n;
      if (n == 0) FTransfers.erase(it);
      return;
    }
  }

  std::string FText;
  bool FUtf8, FAnswer;
  Display* FDpy = nullptr;
  Window FWindow = 0;
  Atom FClipboard = 0, FUtf8Atom = 0, FIncr = 0;
  std::vector<TTransfer> FTransfers;
  std::atomic<bool> FStop{false};
  std::atomic<int> FRequests{0};
  std::thread FThread;
};

class X11ClipboardTest : public testing::X11PeerTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(kXlibThreads);
    X11PeerTest::SetUp();
    if (IsSkipped()) return;
    Clipboard().Clear();
  }
  void TearDown() override {
    Clipboard().Clear();
    X11PeerTest::TearDown();
  }
};

TEST_F(X11ClipboardTest, LargeTextGoesIncrementallyToOtherPrograms) {
  const int64_t errors = TX11Backend::ProtocolErrorCount();
  const std::string text = BigText(20u << 20);
  Clipboard().SetAsText(text);
  const Atom clipboard = XInternAtom(Peer, "CLIPBOARD", False);
  const Atom property = XInternAtom(Peer, "VEXA_TEST", False);
  const Atom utf8 = XInternAtom(Peer, "UTF8_STRING", False);
  const Atom incr = XInternAtom(Peer, "INCR", False);
  ASSERT_TRUE(WaitUntil([&] { return XGetSelectionOwner(Peer, clipboard) != None; }));
  const Window requestor = XCreateSimpleWindow(Peer, DefaultRootWindow(Peer), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(Peer, requestor, PropertyChangeMask);
  XConvertSelection(Peer, clipboard, utf8, property, requestor, CurrentTime);
  XFlush(Peer);
  XEvent e{};
  ASSERT_TRUE(WaitUntil([&] { return XCheckTypedWindowEvent(Peer, requestor, SelectionNotify, &e) != 0; }));
  ASSERT_EQ(e.xselection.property, property);
  // Reads one value of the property (deleting it asks for the next).
  auto take = [&](Atom& Type) {
    int format = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(Peer, requestor, property, 0, 1 << 24, True, AnyPropertyType, &Type, &format, &count, &rest,
                       &data);
    std::string bytes;
    if (data) {
      bytes.assign(reinterpret_cast<const char*>(data), format == 32 ? count * sizeof(long) : count);
      XFree(data);
    }
    return bytes;
  };
  // The notice of the header's value came with the answer: old news.
  while (XCheckTypedWindowEvent(Peer, requestor, PropertyNotify, &e)) {
  }
  Atom type = None;
  const std::string header = take(type);
  ASSERT_EQ(type, incr);
  ASSERT_EQ(header.size(), sizeof(long));
  EXPECT_EQ(static_cast<size_t>(*reinterpret_cast<const long*>(header.data())), text.size());
  std::string received;
  for (int chunks = 0;; ++chunks) {
    ASSERT_LT(chunks, 100000);
    ASSERT_TRUE(WaitUntil([&] {
      while (XCheckTypedWindowEvent(Peer, requestor, PropertyNotify, &e))
        if (e.xproperty.state == PropertyNewValue) return true;
      return false;
    }));
    const std::string chunk = take(type);
    EXPECT_EQ(type, utf8);
    if (chunk.empty()) break;
    received += chunk;
  }
  EXPECT_EQ(received.size(), text.size());
  EXPECT_TRUE(received == text);
  XDestroyWindow(Peer, requestor);
  EXPECT_EQ(TX11Backend::ProtocolErrorCount(), errors);
}

TEST_F(X11ClipboardTest, TextQueriesAnswerWithAnotherProgramsText) {
  const int64_t errors = TX11Backend::ProtocolErrorCount();
  Clipboard().SetAsText("ours");
  ASSERT_TRUE(WaitUntil([&] { return XGetSelectionOwner(Peer, XInternAtom(Peer, "CLIPBOARD", False)) != None; }));
  EXPECT_EQ(Clipboard().AsText(), "ours");  // owned here: the in-process text
  {
    TOtherOwner other(DisplayName, "Gr\xC3\xBC\xC3\x9F" "e", true, true);
    ASSERT_TRUE(other.Ok());
    EXPECT_TRUE(Clipboard().HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard().AsText(), "Gr\xC3\xBC\xC3\x9F" "e");
  }
  {
    // Only STRING: Latin-1 bytes come back as UTF-8.
    TOtherOwner other(DisplayName, "Gr\xFC\xDF" "e", false, true);
    ASSERT_TRUE(other.Ok());
    EXPECT_EQ(Clipboard().AsText(), "Gr\xC3\xBC\xC3\x9F" "e");
  }
  {
    const std::string big = BigText(20u << 20);
    TOtherOwner other(DisplayName, big, true, true);
    ASSERT_TRUE(other.Ok());
    const std::string got = Clipboard().AsText();
    EXPECT_EQ(got.size(), big.size());
    EXPECT_TRUE(got == big);
  }
  {
    // An owner that never answers: the wait ends, no text.
    TOtherOwner other(DisplayName, "silent", true, false);
    ASSERT_TRUE(other.Ok());
    EXPECT_EQ(Clipboard().AsText(), "");
    EXPECT_GE(other.Requests(), 1);
  }
  // Text set here claims the clipboard back at once.
  Clipboard().SetAsText("mine again");
  EXPECT_EQ(Clipboard().AsText(), "mine again");
  EXPECT_EQ(TX11Backend::ProtocolErrorCount(), errors);
}

}  // namespace
}  // namespace vexa
