// The CLIPBOARD selection of the X11 backend, served to and read from other
// programs (platform/x11/internal/Vexa_x11_clipboard.h).

#include "platform/x11/internal/Vexa_x11_clipboard.h"

#include <algorithm>
#include <climits>

#include "platform/graphics/Vexa_clipbrd.h"
#include "platform/Vexa_strutils.h"

// Xlib defines macros named like framework members: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace vexa::x11_detail {

std::string Latin1Of(const std::string& Utf8) {
  std::string out;
  for (const uint32_t c : DecodeUtf8(Utf8)) out += static_cast<char>(c <= 0xFF ? c : '?');
  return out;
}

namespace {

/// UTF-8 of Latin-1 bytes.
std::string Utf8OfLatin1(const std::string& Latin1) {
  std::string out;
  out.reserve(Latin1.size());
  for (const char ch : Latin1) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

/// Outgoing transfers idle this long are dropped (the requestor is gone).
constexpr auto kStaleTransfer = std::chrono::seconds(10);

/// The event the helper waits for: a SelectionNotify to it, or a new value
/// of its transfer property.
struct TWaitFor {
  Window Helper;
  int Type;
  Atom Property;
};

Bool MatchesWait(Display*, XEvent* E, XPointer Arg) {
  const auto& w = *reinterpret_cast<const TWaitFor*>(Arg);
  if (E->type != w.Type || E->xany.window != w.Helper) return False;
  if (w.Type == PropertyNotify) return E->xproperty.atom == w.Property && E->xproperty.state == PropertyNewValue;
  return True;
}

}  // namespace

TX11Clipboard::TX11Clipboard(Display* Dpy, TXID Helper) : FDpy(Dpy), FHelper(Helper) {
  FClipboardAtom = XInternAtom(Dpy, "CLIPBOARD", False);
  FTargets = XInternAtom(Dpy, "TARGETS", False);
  FUtf8String = XInternAtom(Dpy, "UTF8_STRING", False);
  FIncr = XInternAtom(Dpy, "INCR", False);
  FTransferProperty = XInternAtom(Dpy, "VEXA_CLIPBOARD", False);
  // New values of the transfer property arrive as events on the helper.
  XSelectInput(Dpy, Helper, PropertyChangeMask);
}

size_t TX11Clipboard::MaxPropertyBytes() const {
  long units = XExtendedMaxRequestSize(FDpy);
  if (units <= 0) units = XMaxRequestSize(FDpy);
  // Request size in 4-byte units, less room for the request's header.
  return units > 64 ? static_cast<size_t>(units - 64) * 4 : 0;
}

// ---------------------------------------------------------------- serving

void TX11Clipboard::Offer() {
  const TClipboard& clipboard = Clipboard();
  if (FOfferedChange == clipboard.ChangeCount()) return;  // offered already (or taken over since)
  FOfferedChange = clipboard.ChangeCount();
  if (!clipboard.LocalText()) {
    if (FOwns) XSetSelectionOwner(FDpy, FClipboardAtom, None, CurrentTime);
    FOwns = false;
    return;
  }
  XSetSelectionOwner(FDpy, FClipboardAtom, FHelper, CurrentTime);
  FOwns = XGetSelectionOwner(FDpy, FClipboardAtom) == FHelper;
}

bool TX11Clipboard::HandleEvent(XEvent& E) {
  switch (E.type) {
    case SelectionRequest:
      Serve(E);
      return true;
    case SelectionClear:
      if (E.xselectionclear.selection == FClipboardAtom) FOwns = false;
      return true;
    case PropertyNotify:
      if (E.xproperty.state == PropertyDelete) Continue(E);
      return true;
    default:
      return false;
  }
}

void TX11Clipboard::Serve(XEvent& Event) {
  const XSelectionRequestEvent& e = Event.xselectionrequest;
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = FDpy;
  reply.xselection.requestor = e.requestor;
  reply.xselection.selection = e.selection;
  reply.xselection.target = e.target;
  reply.xselection.time = e.time;
  reply.xselection.property = None;  // refused unless served below
  const Atom property = e.property != None ? e.property : e.target;  // old clients name no property
  const std::optional<std::string> local = Clipboard().LocalText();
  const bool serving = e.selection == FClipboardAtom && FOwns && local;
  if (serving && e.target == FTargets) {
    const Atom targets[] = {FTargets, FUtf8String, XA_STRING};
    XChangeProperty(FDpy, e.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets), 3);
    reply.xselection.property = property;
  } else if (serving && (e.target == FUtf8String || e.target == XA_STRING)) {
    std::string text = e.target == FUtf8String ? *local : Latin1Of(*local);
    const size_t chunk = std::min(kIncrChunkBytes, MaxPropertyBytes());
    if (text.size() <= chunk) {
      XChangeProperty(FDpy, e.requestor, property, e.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
      reply.xselection.property = property;
    } else if (text.size() <= static_cast<size_t>(LONG_MAX)) {
      // Incremental: the size first; each deletion of the property by the
      // requestor asks for the next chunk, an empty one ends it.
      const auto now = std::chrono::steady_clock::now();
      std::erase_if(FOutgoing, [&](const TOutgoing& t) { return now - t.LastStep > kStaleTransfer; });
      XSelectInput(FDpy, e.requestor, PropertyChangeMask);
      const long size = static_cast<long>(text.size());
      XChangeProperty(FDpy, e.requestor, property, FIncr, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&size), 1);
      FOutgoing.push_back({e.requestor, property, e.target, std::move(text), 0, now});
      reply.xselection.property = property;
    }
  }
  XSendEvent(FDpy, e.requestor, False, NoEventMask, &reply);
}

void TX11Clipboard::Continue(XEvent& Event) {
  const XPropertyEvent& e = Event.xproperty;
  const auto it = std::find_if(FOutgoing.begin(), FOutgoing.end(), [&](const TOutgoing& t) {
    return t.Requestor == e.window && t.Property == e.atom;
  });
  if (it == FOutgoing.end()) return;
  const size_t chunk = std::min({kIncrChunkBytes, MaxPropertyBytes(), it->Data.size() - it->Offset});
  XChangeProperty(FDpy, it->Requestor, it->Property, it->Target, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(it->Data.data() + it->Offset), static_cast<int>(chunk));
  it->Offset += chunk;
  it->LastStep = std::chrono::steady_clock::now();
  if (chunk > 0) return;
  // The empty chunk went out: the transfer is complete.
  const Window requestor = it->Requestor;
  FOutgoing.erase(it);
  const bool more = std::any_of(FOutgoing.begin(), FOutgoing.end(),
                                [&](const TOutgoing& t) { return t.Requestor == requestor; });
  if (!more) XSelectInput(FDpy, requestor, NoEventMask);
}

// ---------------------------------------------------------------- reading

bool TX11Clipboard::ForeignText(std::optional<std::string>& Text) {
  Offer();  // text set here since the last pass claims the selection first
  const Window owner = XGetSelectionOwner(FDpy, FClipboardAtom);
  if (owner == None || owner == FHelper) return false;
  std::string bytes;
  if (Read(FUtf8String, bytes)) {
    Text = std::move(bytes);
  } else if (!FTimedOut && Read(XA_STRING, bytes)) {
    Text = Utf8OfLatin1(bytes);
  } else {
    Text.reset();
  }
  return true;
}

bool TX11Clipboard::AwaitHelperEvent(int Type, XEvent& Out) {
  TWaitFor what{FHelper, Type, FTransferProperty};
  const auto limit = std::chrono::steady_clock::now() + kSelectionStepWait;
  XFlush(FDpy);
  while (true) {
    if (XCheckIfEvent(FDpy, &Out, MatchesWait, reinterpret_cast<XPointer>(&what))) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Other events stay queued for the loop; only the wait reads the connection.
    pollfd p{ConnectionNumber(FDpy), POLLIN, 0};
    if (XEventsQueued(FDpy, QueuedAfterFlush) == 0) poll(&p, 1, static_cast<int>(left.count()));
    XEventsQueued(FDpy, QueuedAfterReading);
  }
}

void TX11Clipboard::DropStaleValues(bool Answers) {
  XEvent e{};
  TWaitFor values{FHelper, PropertyNotify, FTransferProperty};
  while (XCheckIfEvent(FDpy, &e, MatchesWait, reinterpret_cast<XPointer>(&values))) {
  }
  TWaitFor answers{FHelper, SelectionNotify, FTransferProperty};
  while (Answers && XCheckIfEvent(FDpy, &e, MatchesWait, reinterpret_cast<XPointer>(&answers))) {
  }
}

bool TX11Clipboard::Read(TXID Target, std::string& Text) {
  // Late answers to a request that timed out are old news too.
  DropStaleValues(true);
  XDeleteProperty(FDpy, FHelper, FTransferProperty);
  XConvertSelection(FDpy, FClipboardAtom, Target, FTransferProperty, FHelper, CurrentTime);
  XEvent e{};
  FTimedOut = !AwaitHelperEvent(SelectionNotify, e);
  if (FTimedOut || e.xselection.property == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, rest = 0;
  unsigned char* data = nullptr;
  const long capUnits = static_cast<long>(kMaxForeignTextBytes / 4 + 1);
  if (XGetWindowProperty(FDpy, FHelper, FTransferProperty, 0, capUnits, False, AnyPropertyType, &type, &format,
                         &count, &rest, &data) != Success)
    return false;
  const bool incremental = type == FIncr;
  const bool whole = format == 8 && rest == 0 && count <= kMaxForeignTextBytes;
  if (whole && !incremental) Text.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  // The new values seen so far are old news; deleting the property asks an
  // incremental sender for its first chunk.
  DropStaleValues(false);
  XDeleteProperty(FDpy, FHelper, FTransferProperty);
  if (incremental) return ReadIncremental(Text);
  return whole;
}

bool TX11Clipboard::ReadIncremental(std::string& Text) {
  Text.clear();
  while (true) {
    XEvent e{};
    if (!AwaitHelperEvent(PropertyNotify, e)) {
      FTimedOut = true;
      return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    const long capUnits = static_cast<long>((kMaxForeignTextBytes - Text.size()) / 4 + 1);
    if (XGetWindowProperty(FDpy, FHelper, FTransferProperty, 0, capUnits, True, AnyPropertyType, &type, &format,
                           &count, &rest, &data) != Success)
      return false;
    const bool fits = format == 8 && rest == 0 && count <= kMaxForeignTextBytes - Text.size();
    if (fits) Text.append(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (!fits) {
      XDeleteProperty(FDpy, FHelper, FTransferProperty);
      return false;  // too large (or not text): the rest is not read
    }
    if (count == 0) return true;  // the empty chunk ends the transfer
  }
}

}  // namespace vexa::x11_detail
