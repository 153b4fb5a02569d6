// String list, one-line edit and memo.

#include <algorithm>

#include "platform/ui/Vexa_headless.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "platform/graphics/Vexa_clipbrd.h"

namespace vexa {

namespace {

// Id of the caret blink timer on each edit's own message window; RestartCaret arms it and
// StopCaret kills it.
constexpr uintptr_t kBlinkTimer = 1;

// True when Item's bit is set in Shift.
bool Has(TShiftState Shift, TShiftStateItem Item) { return (Shift & ShiftBit(Item)) != 0; }

/// Splits at LF, CRLF and CR; a last line without an end counts.
std::vector<std::string> SplitAtLineEnds(const std::string& Text) {
  // Feeds TStringItems::SetText; memo text is split by MemoLines instead, which keeps CR and
  // trailing empty lines.
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c != '\n' && c != '\r') {
      line += c;
      continue;
    }
    // A CR directly followed by LF is one line end, so the LF is skipped; "a\r\nb" gives
    // {"a","b"}, while "a\r\rb" gives {"a","","b"}.
    if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  // An empty piece after the last line end is dropped, so "a\n" gives one line and an empty text
  // gives none.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

// ------------------------------------------------------------ TStringItems

void TStringItems::CheckIndex(int32_t Index, int32_t Limit) const {
  // Limit is exclusive; Insert passes Count() + 1 so that inserting at Count() appends.
  if (Index < 0 || Index >= Limit) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

// Called after each mutation that changes the list; TMemo hooks OnChange to rebuild its text from
// the lines.
void TStringItems::Changed() {
  if (OnChange) OnChange();
}

const std::string& TStringItems::Strings(int32_t Index) const {
  CheckIndex(Index, Count());
  return FItems[static_cast<size_t>(Index)];
}

void TStringItems::SetStrings(int32_t Index, const std::string& Value) {
  CheckIndex(Index, Count());
  FItems[static_cast<size_t>(Index)] = Value;
  Changed();
}

// The index is read after Insert's notification has run.
int32_t TStringItems::Add(const std::string& Value) {
  Insert(Count(), Value);
  return Count() - 1;
}

void TStringItems::Insert(int32_t Index, const std::string& Value) {
  CheckIndex(Index, Count() + 1);
  FItems.insert(FItems.begin() + Index, Value);
  Changed();
}

void TStringItems::Delete(int32_t Index) {
  CheckIndex(Index, Count());
  FItems.erase(FItems.begin() + Index);
  Changed();
}

// Clearing an already empty list fires no OnChange.
void TStringItems::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

// Exact, case-sensitive comparison; the first match wins, -1 when absent.
int32_t TStringItems::IndexOf(const std::string& Value) const {
  const auto it = std::find(FItems.begin(), FItems.end(), Value);
  return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

// Every line gets a trailing LF, the last one included, so SetText(Text()) gives back the same
// lines: {"a",""} becomes "a\n\n", which splits back into {"a",""}.
std::string TStringItems::Text() const {
  std::string text;
  for (const std::string& line : FItems) text += line + "\n";
  return text;
}

// All lines are replaced in one Assign, so OnChange fires once.
void TStringItems::SetText(const std::string& Value) { Assign(SplitAtLineEnds(Value)); }

// Notifies even when Values equals the current lines.
void TStringItems::Assign(const std::vector<std::string>& Values) {
  FItems = Values;
  Changed();
}

// ------------------------------------------------------------- TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetCursor(crIBeam);
  SetBounds(0, 0, 121, 21);
  // Each edit owns a message window whose procedure forwards to BlinkTick; the destructor frees
  // it, which also kills its blink timer.
  FBlinkWindow = AllocateHWnd([this](TMessage& Message) { BlinkTick(Message); });
}

TCustomEdit::~TCustomEdit() { DeallocateHWnd(FBlinkWindow); }

// Programmatic text drops any caret a user edit staged, so TextChanged puts the caret at 0.
void TCustomEdit::SetText(const std::string& Value) {
  FHasPendingCaret = false;
  TCustomControl::SetText(Value);
}

void TCustomEdit::TextChanged() {
  TCustomControl::TextChanged();
  // The buffer is rebuilt from the control's text; the caret goes to the position staged by
  // UserEdit or SetSelText, else to 0.
  FBuffer.Reset(Text(), FHasPendingCaret ? FPendingCaret : 0);
  FHasPendingCaret = false;
  RestartCaret();
  Change();  // last: the handler may set Text again or free the control
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// Common path for the user's typing, deleting, cutting and pasting; nothing happens while
// ReadOnly.
void TCustomEdit::UserEdit(const std::string& NewText, size_t NewCaret) {
  if (FReadOnly) return;
  // MaxLength counts code points and only blocks edits that grow the byte length, so deletions
  // still work on a text already over the limit. With MaxLength 3 and text "abc", typing "d" gives
  // 4 code points and is refused.
  if (FMaxLength > 0 && NewText.size() > Text().size() &&
      editbuffer_detail::CodePointCount(NewText) > static_cast<size_t>(FMaxLength))
    return;
  // Set before the equality test, so an edit that leaves the text as it was still marks the
  // control modified.
  FModified = true;
  // An unchanged text triggers no TextChanged, so only the caret is moved here.
  if (NewText == Text()) {
    FBuffer.MoveCaret(NewCaret, false);
    RestartCaret();
    return;
  }
  // The staged caret is consumed by TextChanged, which the base SetText runs when the text
  // differs.
  FHasPendingCaret = true;
  FPendingCaret = NewCaret;
  TCustomControl::SetText(NewText);
}

void TCustomEdit::UserInsert(const std::string& Inserted) {
  size_t caret = 0;
  // The buffer gives the text with the selection replaced by Inserted and fills caret with the
  // position it reports for after the replacement; the result still passes UserEdit's checks.
  const std::string text = FBuffer.ReplacedSelection(Inserted, caret);
  UserEdit(text, caret);
}

// Negative values count as 0.
void TCustomEdit::SetSelStart(int32_t Value) {
  FBuffer.MoveCaret(static_cast<size_t>(std::max(Value, 0)), false);
  RestartCaret();
  Invalidate();
}

// Keeps the current start and only changes the length; negative lengths count as 0.
void TCustomEdit::SetSelLength(int32_t Value) {
  FBuffer.Select(FBuffer.SelStart(), static_cast<size_t>(std::max(Value, 0)));
  Invalidate();
}

std::string TCustomEdit::SelText() const { return FBuffer.SelText(); }

// Unlike UserInsert, this ignores ReadOnly and MaxLength and leaves Modified alone.
void TCustomEdit::SetSelText(const std::string& Value) {
  size_t caret = 0;
  const std::string text = FBuffer.ReplacedSelection(Value, caret);
  // An unchanged result returns early and leaves the caret and selection where they were.
  if (text == Text()) return;
  FHasPendingCaret = true;
  FPendingCaret = caret;
  TCustomControl::SetText(text);
}

void TCustomEdit::SelectAll() {
  FBuffer.Select(0, FBuffer.Length());
  Invalidate();
}

// Without a selection nothing is replaced.
void TCustomEdit::ClearSelection() {
  if (FBuffer.SelLength() > 0) SetSelText("");
}

// An empty selection leaves the clipboard untouched.
void TCustomEdit::CopyToClipboard() const {
  if (FBuffer.SelLength() > 0) Clipboard().SetAsText(FBuffer.SelText());
}

void TCustomEdit::CutToClipboard() {
  if (FBuffer.SelLength() == 0) return;
  // The copy comes first so the clipboard holds the text before it is removed; under ReadOnly the
  // removal is refused and only the copy happens.
  CopyToClipboard();
  UserInsert("");
}

// Text is taken only when the clipboard offers CF_TEXT; PasteText shapes it before it replaces the
// selection.
void TCustomEdit::PasteFromClipboard() {
  if (FReadOnly || !Clipboard().HasFormat(CF_TEXT)) return;
  UserInsert(PasteText(Clipboard().AsText()));
}

// The one-line edit keeps only what comes before the first CR or LF: "ab\ncd" pastes "ab", and a
// clip without line ends pastes whole. TMemo overrides this.
std::string TCustomEdit::PasteText(const std::string& Clip) const {
  return Clip.substr(0, Clip.find_first_of("\r\n"));
}

void TCustomEdit::SetHideSelection(bool Value) {
  FHideSelection = Value;
  Invalidate();
}

void TCustomEdit::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  Invalidate();
}

// The selection is painted while focused, or at all times when HideSelection is off.
bool TCustomEdit::SelectionShown() const { return Focused() || !FHideSelection; }

// Handles shortcuts and editing keys; other keys go to the virtual NavigationKey, which TMemo
// extends with lines.
void TCustomEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // The base handler (OnKeyDown) may zero Key to consume it.
  if (Key == 0) return;
  // Ctrl held together with Alt is not treated as Ctrl.
  const bool ctrl = Has(Shift, ssCtrl) && !Has(Shift, ssAlt);
  const bool shift = Has(Shift, ssShift);
  // Delete removes the selection when there is one, else the code point after the caret, which
  // stays in place.
  if (ctrl && Key == 'A') SelectAll();
  else if ((ctrl && Key == 'C') || (ctrl && Key == VK_INSERT)) CopyToClipboard();
  else if ((ctrl && Key == 'X') || (shift && Key == VK_DELETE)) CutToClipboard();
  else if ((ctrl && Key == 'V') || (shift && Key == VK_INSERT)) PasteFromClipboard();
  else if (Key == VK_DELETE && FBuffer.SelLength() > 0) UserInsert("");
  else if (Key == VK_DELETE) UserEdit(FBuffer.Removed(FBuffer.Caret(), FBuffer.Caret() + 1), FBuffer.Caret());
  else if (NavigationKey(Key, Shift)) {
    RestartCaret();
    Invalidate();
  }
}

bool TCustomEdit::NavigationKey(uint16_t Key, TShiftState Shift) {
  const bool extend = Has(Shift, ssShift);
  const size_t caret = FBuffer.Caret();
  switch (Key) {
    case VK_LEFT:
      // Left without Shift on a selection collapses it to its start instead of moving one further.
      if (FBuffer.SelLength() > 0 && !extend) FBuffer.MoveCaret(FBuffer.SelStart(), false);
      else FBuffer.MoveCaret(caret > 0 ? caret - 1 : 0, extend);
      return true;
    case VK_RIGHT:
      // Right without Shift on a selection collapses it to its end.
      if (FBuffer.SelLength() > 0 && !extend) FBuffer.MoveCaret(FBuffer.SelStart() + FBuffer.SelLength(), false);
      else FBuffer.MoveCaret(caret + 1, extend);
      return true;
    case VK_HOME: FBuffer.MoveCaret(0, extend); return true;
    case VK_END: FBuffer.MoveCaret(FBuffer.Length(), extend); return true;
    default: return false;
  }
}

void TCustomEdit::KeyPress(char32_t& Key) {
  TCustomControl::KeyPress(Key);
  // OnKeyPress may zero Key to swallow the character.
  if (Key == 0) return;
  if (Key == U'\b') {
    const size_t caret = FBuffer.Caret();
    // Backspace removes the selection, else the code point before the caret, which then moves back
    // one; at position 0 it does nothing.
    if (FBuffer.SelLength() > 0) UserInsert("");
    else if (caret > 0) UserEdit(FBuffer.Removed(caret - 1, caret), caret - 1);
    return;
  }
  if (Key < 32 || Key == 127) return;  // control characters are commands, not text
  // The character goes into the text as its UTF-8 encoding.
  UserInsert(EncodeUtf8(Key));
}

// Copies the control's font onto the canvas so that measured widths match the painted text.
TCanvas& TCustomEdit::MeasureCanvas() {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  return canvas;
}

// Text inset in pixels: 1 without a border, 3 with one.
int32_t TCustomEdit::TextLeft() const { return FBorderStyle == bsNone ? 1 : 3; }

size_t TCustomEdit::PositionAt(int32_t X, int32_t Y) {
  (void)Y;
  TCanvas& canvas = MeasureCanvas();
  // Client X turned into a pixel offset within the text, adding the horizontal scroll of the last
  // paint.
  const int32_t target = X - TextLeft() + FScrollX;
  size_t best = 0;
  int32_t bestDistance = INT32_MAX;
  for (size_t pos = 0; pos <= FBuffer.Length(); ++pos) {
    const int32_t distance = std::abs(canvas.TextWidth(FBuffer.Slice(0, pos)) - target);
    // Scanning stops at the first position whose distance no longer shrinks; with prefix widths 0,
    // 7, 14 and target 9, the distances are 9, 2, 5, so position 1 is returned.
    if (distance >= bestDistance) break;  // widths grow with the position
    bestDistance = distance;
    best = pos;
  }
  return best;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The base MouseDown (OnMouseDown) and SetFocus can run handlers that free the control, so self
  // is checked after each.
  const TControlRef self(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!self || Button != mbLeft) return;
  SetFocus();
  if (!self) return;
  // Shift-click extends the selection from the anchor instead of placing the caret.
  FBuffer.MoveCaret(PositionAt(X, Y), Has(Shift, ssShift));
  RestartCaret();
  Invalidate();
}

void TCustomEdit::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TCustomControl::MouseMove(Shift, X, Y);
  // Drag-selection needs the left button held and the mouse captured.
  if (!self || !Has(Shift, ssLeft) || !MouseCapture()) return;
  const size_t pos = PositionAt(X, Y);
  // Skips the repaint when the drag has not crossed a character boundary.
  if (pos == FBuffer.Caret()) return;
  FBuffer.MoveCaret(pos, true);
  Invalidate();
}

void TCustomEdit::FocusGained() {
  TCustomControl::FocusGained();
  // With AutoSelect, gaining focus selects the whole text.
  if (FAutoSelect) FBuffer.Select(0, FBuffer.Length());
  RestartCaret();
}

void TCustomEdit::FocusLost() {
  TCustomControl::FocusLost();
  StopCaret();
}

// Shows the caret at once and re-arms the timer, which replaces the running one, so each edit or
// move restarts the blink phase.
void TCustomEdit::RestartCaret() {
  if (!Focused()) return;
  FCaretShown = true;
  SetTimer(FBlinkWindow, kBlinkTimer, CaretBlinkTime);  // a refused timer leaves the caret shown
  Invalidate();
}

// Kills the blink timer and hides the caret; FocusLost calls it.
void TCustomEdit::StopCaret() {
  KillTimer(FBlinkWindow, kBlinkTimer);
  FCaretShown = false;
}

// Only WM_TIMER toggles the caret; a tick arriving after focus went elsewhere stops the blinking.
void TCustomEdit::BlinkTick(TMessage& Message) {
  if (Message.Msg != WM_TIMER) return;
  if (!Focused()) {
    StopCaret();
    return;
  }
  FCaretShown = !FCaretShown;
  Invalidate();
}

void TCustomEdit::Paint() {
  TCanvas& canvas = Canvas();
  if (FBorderStyle != bsNone) {
    canvas.Pen().SetColor(clBtnShadow);
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(ClientRect());
  }
  const int32_t left = TextLeft();
  // Visible text width, at least 1 pixel.
  const int32_t inner = std::max(Width() - 2 * left, 1);
  const int32_t textHeight = canvas.TextHeight("Ag");
  // Centres one line of text vertically in the field.
  const int32_t top = (Height() - textHeight) / 2;
  // Scroll so that the caret stays inside the field.
  const int32_t caretX = canvas.TextWidth(FBuffer.Slice(0, FBuffer.Caret()));
  // With inner 100, caretX 150 and FScrollX 0, FScrollX becomes 51 and the caret lands on the last
  // inner pixel, left + 99.
  if (caretX - FScrollX > inner - 1) FScrollX = caretX - inner + 1;
  if (caretX < FScrollX) FScrollX = caretX;
  // Scrolling never goes left of the text start.
  FScrollX = std::max(FScrollX, 0);
  // Clips to inside the border so scrolled text does not paint over it.
  canvas.IntersectClipRect(Rect(left - 1, 1, Width() - left + 1, Height() - 1));
  const int32_t origin = left - FScrollX;
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(Enabled() ? clWindowText : clGrayText);
  // The whole text is drawn first, then the selected slice is painted over it in the highlight
  // colours.
  canvas.TextOut(origin, top, Text());
  if (FBuffer.SelLength() > 0 && SelectionShown()) {
    const size_t from = FBuffer.SelStart(), to = from + FBuffer.SelLength();
    const int32_t x0 = origin + canvas.TextWidth(FBuffer.Slice(0, from));
    const int32_t x1 = origin + canvas.TextWidth(FBuffer.Slice(0, to));
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clHighlight);
    canvas.FillRect(Rect(x0, top, x1, top + textHeight));
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetColor(clHighlightText);
    canvas.TextOut(x0, top, FBuffer.Slice(from, to));
  }
  // The caret is drawn only while focused and in the shown blink phase.
  if (Focused() && FCaretShown) {
    canvas.Pen().SetColor(clWindowText);
    canvas.MoveTo(origin + caretX, top);
    canvas.LineTo(origin + caretX, top + textHeight);
  }
  canvas.Brush().SetStyle(bsSolid);
}

// -------------------------------------------------------------------- TMemo

namespace {

/// The memo's lines: the text split at every line feed; an empty text has none.
std::vector<std::string> MemoLines(const std::string& Text) {
  // Unlike SplitAtLineEnds, a CR stays inside its line and a trailing LF gives an empty last line:
  // "a\n" gives {"a",""}, which JoinLines turns back into "a\n".
  std::vector<std::string> lines;
  if (Text.empty()) return lines;
  size_t from = 0;
  for (size_t lf = Text.find('\n'); lf != std::string::npos; lf = Text.find('\n', from)) {
    lines.push_back(Text.substr(from, lf - from));
    from = lf + 1;
  }
  lines.push_back(Text.substr(from));
  return lines;
}

// Joins with an LF between lines and none after the last, the inverse of MemoLines.
std::string JoinLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) text += (i ? "\n" : "") + Lines[i];
  return text;
}

}  // namespace

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
  // A memo does not select its whole text on focus.
  SetAutoSelect(false);
  SetBounds(0, 0, 185, 89);
  // An edit made through Lines rebuilds the text; FSyncingLines stops this while TextChanged is
  // filling Lines from the text, which would otherwise loop back into SetText.
  FLines.OnChange = [this] {
    // Goes through TCustomEdit::SetText, so a Lines edit puts the caret at 0.
    if (!FSyncingLines) TCustomEdit::SetText(JoinLines(FLines.Items()));
  };
}

void TMemo::TextChanged() {
  FSyncingLines = true;
  // The flag is cleared even when Assign or an OnChange handler throws, so later edits through
  // Lines still reach the text.
  try {
    FLines.Assign(MemoLines(Text()));
  } catch (...) {
    FSyncingLines = false;
    throw;
  }
  FSyncingLines = false;
  // Runs after Lines matches the text, so the edit's OnChange sees both in step.
  TCustomEdit::TextChanged();
}

bool TMemo::ClaimsKey(uint16_t Key, TShiftState Shift) const {
  (void)Shift;
  // Return and Tab are kept by the memo only when WantReturns or WantTabs is set.
  return (Key == VK_RETURN && FWantReturns) || (Key == VK_TAB && FWantTabs);
}

void TMemo::KeyPress(char32_t& Key) {
  // The base handler may alter or zero Key, so the inserts below test it again.
  if ((Key == U'\r' && FWantReturns) || (Key == U'\t' && FWantTabs)) {
    TCustomControl::KeyPress(Key);  // OnKeyPress may still take it
    // Enter inserts an LF, the memo's only line end.
    if (Key == U'\r') UserInsert("\n");
    else if (Key == U'\t') UserInsert("\t");
    return;
  }
  TCustomEdit::KeyPress(Key);
}

// "a\r\nb\rc" becomes "a\nb\nc"; an LF already present stays as it is.
std::string TMemo::PasteText(const std::string& Clip) const {
  // CRLF and CR become the memo's line feed.
  std::string text;
  for (size_t i = 0; i < Clip.size(); ++i) {
    if (Clip[i] != '\r') text += Clip[i];
    else if (i + 1 < Clip.size() && Clip[i + 1] == '\n') continue;
    else text += '\n';
  }
  return text;
}

std::vector<size_t> TMemo::LineStarts() const {
  // Starts are code point positions, and each start after the first follows an LF: "ab\nc" gives
  // {0, 3}.
  std::vector<size_t> starts{0};
  // A line feed byte is never part of a longer UTF-8 sequence.
  const std::string& text = FBuffer.Text();
  for (size_t pos = 0; pos < FBuffer.Length(); ++pos)
    if (text[FBuffer.ByteOffset(pos)] == '\n') starts.push_back(pos + 1);
  return starts;
}

size_t TMemo::LineOf(const std::vector<size_t>& Starts, size_t Pos) const {
  return static_cast<size_t>(std::upper_bound(Starts.begin(), Starts.end(), Pos) - Starts.begin()) - 1;
}

size_t TMemo::LineEnd(const std::vector<size_t>& Starts, size_t Line) const {
  // Position of the LF that ends the line, or the text length for the last line.
  return Line + 1 < Starts.size() ? Starts[Line + 1] - 1 : FBuffer.Length();
}

bool TMemo::NavigationKey(uint16_t Key, TShiftState Shift) {
  const bool extend = Has(Shift, ssShift);
  const std::vector<size_t> starts = LineStarts();
  const size_t line = LineOf(starts, FBuffer.Caret());
  const size_t column = FBuffer.Caret() - starts[line];
  const bool ctrl = Has(Shift, ssCtrl);
  switch (Key) {
    case VK_UP:
    case VK_DOWN: {
      // Up on the first line and Down on the last are consumed without moving.
      if ((Key == VK_UP && line == 0) || (Key == VK_DOWN && line + 1 >= starts.size())) return true;
      const size_t target = Key == VK_UP ? line - 1 : line + 1;
      // The column is kept and clamped to the target line's end: with starts {0, 10, 13} and the
      // caret at 8, Down goes to min(18, 12) = 12.
      FBuffer.MoveCaret(std::min(starts[target] + column, LineEnd(starts, target)), extend);
      break;
    }
    // Ctrl+Home and Ctrl+End go to the start and end of the whole text instead of the line.
    case VK_HOME: FBuffer.MoveCaret(ctrl ? 0 : starts[line], extend); break;
    case VK_END: FBuffer.MoveCaret(ctrl ? FBuffer.Length() : LineEnd(starts, line), extend); break;
    default:
      // Left and Right fall back to the single-line moves.
      if (!TCustomEdit::NavigationKey(Key, Shift)) return false;
      break;
  }
  ScrollToCaret();
  return true;
}

// At least 1 so row divisions never divide by zero.
int32_t TMemo::LineHeight() { return std::max(MeasureCanvas().TextHeight("Ag"), 1); }

void TMemo::ScrollToCaret() {
  const std::vector<size_t> starts = LineStarts();
  const auto line = static_cast<int32_t>(LineOf(starts, FBuffer.Caret()));
  // Rows start 2 pixels down, and 4 pixels are kept for the margins; at least one row counts as
  // visible.
  const int32_t visible = std::max((Height() - 4) / LineHeight(), 1);
  if (line < FTopLine) FTopLine = line;
  if (line >= FTopLine + visible) FTopLine = line - visible + 1;
}

size_t TMemo::PositionAt(int32_t X, int32_t Y) {
  const std::vector<size_t> starts = LineStarts();
  // A Y above the first row counts as the top row; rows past the text clamp to the last line.
  const int32_t row = FTopLine + std::max(Y - 2, 0) / LineHeight();
  const size_t line = std::min(static_cast<size_t>(std::max(row, 0)), starts.size() - 1);
  TCanvas& canvas = MeasureCanvas();
  // The memo keeps no horizontal scroll, so X maps straight onto the line's prefix widths.
  const int32_t target = X - TextLeft();
  size_t best = starts[line];
  int32_t bestDistance = INT32_MAX;
  for (size_t pos = starts[line]; pos <= LineEnd(starts, line); ++pos) {
    const int32_t distance = std::abs(canvas.TextWidth(FBuffer.Slice(starts[line], pos)) - target);
    if (distance >= bestDistance) break;
    bestDistance = distance;
    best = pos;
  }
  return best;
}

void TMemo::Paint() {
  // Keeps FTopLine following the caret before rows are laid out.
  ScrollToCaret();
  TCanvas& canvas = Canvas();
  if (BorderStyle() != bsNone) {
    canvas.Pen().SetColor(clBtnShadow);
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(ClientRect());
  }
  canvas.IntersectClipRect(Rect(1, 1, Width() - 1, Height() - 1));
  const int32_t lineHeight = std::max(canvas.TextHeight("Ag"), 1);
  const int32_t left = TextLeft();
  const std::vector<size_t> starts = LineStarts();
  const size_t selFrom = FBuffer.SelStart(), selTo = selFrom + FBuffer.SelLength();
  const bool showSelection = FBuffer.SelLength() > 0 && SelectionShown();
  // Rows are painted from FTopLine down until one starts below the control.
  for (size_t line = static_cast<size_t>(FTopLine); line < starts.size(); ++line) {
    const int32_t y = 2 + static_cast<int32_t>(line - static_cast<size_t>(FTopLine)) * lineHeight;
    if (y >= Height()) break;
    const size_t from = starts[line], to = LineEnd(starts, line);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetColor(Enabled() ? clWindowText : clGrayText);
    canvas.TextOut(left, y, FBuffer.Slice(from, to));
    // Part of the selection lying on this line; empty when a >= b.
    const size_t a = std::max(from, selFrom), b = std::min(to, selTo);
    if (showSelection && a < b) {
      const int32_t x0 = left + canvas.TextWidth(FBuffer.Slice(from, a));
      const int32_t x1 = left + canvas.TextWidth(FBuffer.Slice(from, b));
      canvas.Brush().SetStyle(bsSolid);
      canvas.Brush().SetColor(clHighlight);
      canvas.FillRect(Rect(x0, y, x1, y + lineHeight));
      canvas.Brush().SetStyle(bsClear);
      canvas.Font().SetColor(clHighlightText);
      canvas.TextOut(x0, y, FBuffer.Slice(a, b));
    }
    // The caret is drawn on the row of the line that holds it.
    if (Focused() && CaretVisible() && LineOf(starts, FBuffer.Caret()) == line) {
      const int32_t x = left + canvas.TextWidth(FBuffer.Slice(from, FBuffer.Caret()));
      canvas.Pen().SetColor(clWindowText);
      canvas.MoveTo(x, y);
      canvas.LineTo(x, y + lineHeight);
    }
  }
  canvas.Brush().SetStyle(bsSolid);
}

}  // namespace vexa
