/*
 * Keeps a tree of menu items and shows one popup menu at a time as an overlay on a form. Items own
 * their children: inserting moves an item from its old parent, deleting one deletes its subtree
 * and detaches it. Popup lays out the root level near the point in the form's client coordinates
 * and stores it in a single open-menu state; each hovered entry with visible children adds a
 * deeper level beside it. While a menu is open, the input router hands mouse moves, presses and
 * keys to the framework_detail functions, which take them from the form, and painting draws every
 * open level through PaintMenuOverlays. Choosing a leaf closes the whole menu first and then
 * clicks the item, through a reference in case the item is destroyed by OnClose.
 */
#include "platform/ui/Vexa_menus.h"

#include <algorithm>

#include "platform/Vexa_strutils.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/internal/Vexa_framework.h"
#include "platform/graphics/Vexa_canvas.h"

namespace vexa {

// --------------------------------------------------------------- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FSelf(std::make_shared<TMenuItem*>(this)) {}

// The shared self slot is cleared first, so references to this item resolve to nothing from here
// on. Each child's destructor removes it from FItems, which shrinks the vector and ends the loop.
TMenuItem::~TMenuItem() {
  *FSelf = nullptr;
  while (!FItems.empty()) delete FItems.back();  // a child removes itself
  if (FParent) FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int32_t Index, TMenuItem* Item) {
  if (!Item) return;
  // Rejects an item that is this one or any ancestor of it, since inserting it would make a cycle.
  for (const TMenuItem* p = this; p; p = p->FParent)
    if (p == Item) throw EComponentError("A menu item cannot contain itself");
  if (Item->FParent) Item->FParent->Remove(Item);
  // The index is clamped after any removal: -1 inserts at the front, anything past Count appends.
  const auto at = static_cast<size_t>(std::clamp(Index, 0, Count()));
  FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(at), Item);
  Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
  // Every occurrence is erased; the parent link is cleared only when it points here.
  std::erase(FItems, Item);
  if (Item && Item->FParent == this) Item->FParent = nullptr;
}

TMenuItem* TMenuItem::FindByName(const std::string& AName) const {
  // Depth first through all descendants, names compared with SameText; Find below looks only at
  // direct children and compares captions exactly.
  for (TMenuItem* item : FItems) {
    if (SameText(item->Name(), AName)) return item;
    if (TMenuItem* inner = item->FindByName(AName)) return inner;
  }
  return nullptr;
}

TMenuItem* TMenuItem::Find(const std::string& ACaption) const {
  for (TMenuItem* item : FItems)
    if (item->FCaption == ACaption) return item;
  return nullptr;
}

void TMenuItem::Click() {
  // A disabled item, or one without OnClick, does nothing.
  if (FEnabled && OnClick) OnClick(this);
}

// -------------------------------------------------------- the open menu

namespace {

/// One open level: the entry that opened it (the root for level 0), its
/// rectangle on the form and the shown entries with their rectangles.
struct TLevel {
  TMenuRef Opener;
  TRect Bounds;
  std::vector<std::pair<TMenuRef, TRect>> Entries;
  // Index into Entries, or -1 when no entry is hovered.
  int32_t Hover = -1;
};

struct TOpenMenu {
  TPopupMenu* Menu = nullptr;
  TControlRef Form;
  std::vector<TLevel> Levels;
  // Set by a press outside the menu, so its release reaches no control.
  bool SwallowUp = false;  // the release of the press that closed the menu
};

TOpenMenu& Open() {
  static TOpenMenu* open = new TOpenMenu();  // lives until exit
  return *open;
}

constexpr int32_t kTextIndent = 22;
constexpr int32_t kArrowSpace = 20;

int32_t EntryHeight(const TMenuItem& Item) { return Item.IsLine() ? MenuLineHeight : MenuItemHeight; }

/// Lays out a level of Opener's visible children with its top-left near
/// (X, Y), moved so that it fits the form where possible.
TLevel LayoutLevel(TMenuItem& Opener, int32_t X, int32_t Y, const TForm& Form) {
  TLevel level;
  level.Opener = TMenuRef(&Opener);
  TBitmap scratch;
  TCanvas& canvas = scratch.Canvas();
  // Width is at least 100 px; height starts at 4 for the 2 px border above and below, which also
  // insets every entry.
  int32_t width = 100, height = 4;
  for (int32_t i = 0; i < Opener.Count(); ++i) {
    const TMenuItem* item = Opener.Items(i);
    if (!item->Visible()) continue;
    width = std::max(width, canvas.TextWidth(item->Caption()) + kTextIndent + kArrowSpace);
    height += EntryHeight(*item);
  }
  // min then max: example form 300 px wide, width 120, X = 250 gives 180; a form narrower than the
  // level puts it at 0.
  X = std::max(0, std::min(X, Form.Width() - width));
  Y = std::max(0, std::min(Y, Form.Height() - height));
  level.Bounds = Rect(X, Y, X + width, Y + height);
  int32_t top = Y + 2;
  for (int32_t i = 0; i < Opener.Count(); ++i) {
    TMenuItem* item = Opener.Items(i);
    if (!item->Visible()) continue;
    const int32_t h = EntryHeight(*item);
    level.Entries.emplace_back(TMenuRef(item), Rect(X + 2, top, X + width - 2, top + h));
    top += h;
  }
  return level;
}

bool Inside(const TRect& R, TPoint P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

bool HasVisibleChildren(const TMenuItem& Item) {
  for (int32_t i = 0; i < Item.Count(); ++i)
    if (Item.Items(i)->Visible()) return true;
  return false;
}

TForm* OpenForm() { return static_cast<TForm*>(Open().Form.Get()); }

void RefreshOverlay() {
  if (TForm* form = OpenForm(); form && form->Visible())
    Backend().FormPainted(*form, Rect(0, 0, form->Width(), form->Height()));
}

/// Closes everything; OnClose fires when Notify is set.
void CloseAll(bool Notify) {
  TOpenMenu& open = Open();
  TPopupMenu* menu = open.Menu;
  if (!menu) return;
  // Forget the menu first: the window then shows the form without it.
  const TControlRef form = open.Form;
  open.Menu = nullptr;
  open.Levels.clear();
  open.Form = TControlRef();
  if (auto* shown = static_cast<TForm*>(form.Get()); shown && shown->Visible())
    Backend().FormPainted(*shown, Rect(0, 0, shown->Width(), shown->Height()));
  if (Notify && menu->OnClose) menu->OnClose(menu);
}

/// Opens the submenu of the hovered entry of a level (closing deeper ones).
void OpenSubmenu(size_t LevelIndex, TForm& Form) {
  TOpenMenu& open = Open();
  // Levels below this one are closed first, even when no submenu opens.
  open.Levels.resize(LevelIndex + 1);
  TLevel& level = open.Levels[LevelIndex];
  if (level.Hover < 0) return;
  const auto& [ref, rect] = level.Entries[static_cast<size_t>(level.Hover)];
  TMenuItem* item = ref.Get();
  if (!item || !item->Enabled() || !HasVisibleChildren(*item)) return;
  // The submenu overlaps the level's border by 2 px and starts 2 px above the entry, so its first
  // entry lines up with the entry that opened it.
  open.Levels.push_back(LayoutLevel(*item, level.Bounds.Right - 2, rect.Top - 2, Form));
  RefreshOverlay();
}

/// Finds the level and entry under a form point; false when outside all levels.
bool EntryAt(TPoint P, size_t& LevelIndex, int32_t& Entry) {
  const TOpenMenu& open = Open();
  // Deeper levels are tested first, because they are drawn over their parents; Entry stays -1 on a
  // level's border.
  for (size_t l = open.Levels.size(); l-- > 0;) {
    const TLevel& level = open.Levels[l];
    if (!Inside(level.Bounds, P)) continue;
    LevelIndex = l;
    Entry = -1;
    for (size_t e = 0; e < level.Entries.size(); ++e)
      if (Inside(level.Entries[e].second, P)) Entry = static_cast<int32_t>(e);
    return true;
  }
  return false;
}

/// Chooses an entry: a submenu opens, a leaf closes the menu and clicks.
void Choose(size_t LevelIndex, int32_t Entry, TForm& Form) {
  TOpenMenu& open = Open();
  TLevel& level = open.Levels[LevelIndex];
  level.Hover = Entry;
  TMenuItem* item = level.Entries[static_cast<size_t>(Entry)].first.Get();
  if (!item || item->IsLine() || !item->Enabled()) return;
  if (HasVisibleChildren(*item)) {
    OpenSubmenu(LevelIndex, Form);
    return;
  }
  // The reference outlives CloseAll, whose OnClose may destroy the item.
  const TMenuRef chosen(item);
  CloseAll(true);
  if (TMenuItem* still = chosen.Get()) still->Click();
}

/// Moves the hover of the deepest level by Step over selectable entries.
void MoveHover(int32_t Step) {
  TLevel& level = Open().Levels.back();
  const auto count = static_cast<int32_t>(level.Entries.size());
  int32_t index = level.Hover;
  for (int32_t tries = 0; tries < count; ++tries) {
    // Steps wrap around: with 4 entries, index 3 and step +1 gives 0; from no hover, +1 starts at
    // 0 and -1 at the last entry. After count tries with nothing selectable the hover stays as it
    // was.
    index = index < 0 ? (Step > 0 ? 0 : count - 1) : (index + Step + count) % count;
    const TMenuItem* item = level.Entries[static_cast<size_t>(index)].first.Get();
    if (item && !item->IsLine() && item->Enabled()) {
      level.Hover = index;
      RefreshOverlay();
      return;
    }
  }
}

bool IsOpenOn(const TForm& Form) { return Open().Menu && OpenForm() == &Form; }

void DrawLevel(TCanvas& Canvas, const TLevel& Level) {
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(clMenu);
  Canvas.Pen().SetColor(clBtnShadow);
  Canvas.Rectangle(Level.Bounds);
  for (size_t e = 0; e < Level.Entries.size(); ++e) {
    const TMenuItem* item = Level.Entries[e].first.Get();
    const TRect r = Level.Entries[e].second;
    if (!item) continue;
    if (item->IsLine()) {
      const int32_t y = (r.Top + r.Bottom) / 2;
      Canvas.Pen().SetColor(clBtnShadow);
      Canvas.MoveTo(r.Left + 2, y);
      Canvas.LineTo(r.Right - 2, y);
      continue;
    }
    const bool hover = static_cast<int32_t>(e) == Level.Hover && item->Enabled();
    Canvas.Brush().SetColor(hover ? clHighlight : clMenu);
    Canvas.FillRect(r);
    Canvas.Brush().SetStyle(bsClear);
    Canvas.Font().SetColor(!item->Enabled() ? clGrayText : hover ? clHighlightText : clMenuText);
    // Text is centred in an ordinary entry's height, and a bitmap takes the place of the check
    // mark.
    const int32_t textTop = r.Top + (MenuItemHeight - Canvas.TextHeight(item->Caption())) / 2;
    Canvas.TextOut(r.Left + kTextIndent, textTop, item->Caption());
    if (!item->Bitmap().Empty())
      Canvas.Draw(r.Left + 3, r.Top + 2, item->Bitmap());
    else if (item->Checked())
      Canvas.TextOut(r.Left + 6, textTop, "\xE2\x9C\x93");  // check mark
    if (HasVisibleChildren(*item)) Canvas.TextOut(r.Right - kArrowSpace + 6, textTop, "\xE2\x96\xB8");
    Canvas.Brush().SetStyle(bsSolid);
  }
}

}  // namespace

namespace framework_detail {

bool MenuMouseMove(TForm& Form, TPoint P) {
  if (!IsOpenOn(Form)) return false;
  size_t levelIndex = 0;
  int32_t entry = -1;
  // Moves over a border or outside all levels change nothing, but the move is still taken from the
  // form.
  if (EntryAt(P, levelIndex, entry) && entry >= 0) {
    TLevel& level = Open().Levels[levelIndex];
    if (level.Hover != entry) {
      level.Hover = entry;
      OpenSubmenu(levelIndex, Form);
    }
  }
  return true;
}

bool MenuMouseButton(TForm& Form, TMouseButton Button, bool Down, TPoint P) {
  (void)Button;
  // The release of the press that closed the menu is taken even when no menu is open any more.
  if (!Down && Open().SwallowUp) {
    Open().SwallowUp = false;
    return true;
  }
  if (!IsOpenOn(Form)) return false;
  size_t levelIndex = 0;
  int32_t entry = -1;
  const bool inside = EntryAt(P, levelIndex, entry);
  if (!inside) {
    // A press outside closes the whole menu; a release outside only ends the event.
    if (Down) {
      CloseAll(true);
      Open().SwallowUp = true;
    }
    return true;
  }
  // Entries are chosen on release, not on press.
  if (!Down && entry >= 0) Choose(levelIndex, entry, Form);
  return true;
}

bool MenuKeyDown(TForm& Form, uint16_t Key) {
  if (!IsOpenOn(Form)) return false;
  TOpenMenu& open = Open();
  switch (Key) {
    case VK_ESCAPE:
    case VK_LEFT:
      // Escape and Left close the deepest submenu; at the root level only Escape closes the menu.
      if (open.Levels.size() > 1) {
        open.Levels.pop_back();
        RefreshOverlay();
      } else if (Key == VK_ESCAPE) {
        CloseAll(true);
      }
      break;
    case VK_UP: MoveHover(-1); break;
    case VK_DOWN: MoveHover(1); break;
    // Opens the submenu of the hovered entry of the deepest level.
    case VK_RIGHT: OpenSubmenu(open.Levels.size() - 1, Form); break;
    case VK_RETURN:
      if (open.Levels.back().Hover >= 0) Choose(open.Levels.size() - 1, open.Levels.back().Hover, Form);
      break;
    default: break;
  }
  // While a menu is open every key goes to it, and the form never sees the key.
  return true;
}

void PaintMenuOverlays(const TForm& Form, TBitmap& Dest) {
  if (!Open().Menu || OpenForm() != &Form) return;
  TCanvas canvas(Dest);
  // Levels are drawn in order, so submenus cover their parents.
  for (const TLevel& level : Open().Levels) DrawLevel(canvas, level);
}

bool MenuOpenOn(const TForm& Form) { return IsOpenOn(Form); }

void CloseMenusOf(const TForm& Form) {
  if (IsOpenOn(Form)) CloseAll(true);
}

}  // namespace framework_detail

// -------------------------------------------------------------- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() {
  // A destroyed menu closes without calling its own OnClose.
  if (Open().Menu == this) CloseAll(false);
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (Value == FPopupComponent) return;
  // The free notification lets Notification clear the pointer when that component goes away.
  if (FPopupComponent) RemoveFreeNotification(FPopupComponent);
  FPopupComponent = Value;
  if (FPopupComponent) FreeNotification(FPopupComponent);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  // Any open menu, this one included, closes with its OnClose before the new one opens.
  CloseAll(true);  // one menu open at a time
  FPopupPoint = Point(X, Y);
  // OnPopup runs before the check for visible items, so it can add or show items.
  if (OnPopup) OnPopup(this);
  TForm* form = GetParentForm(dynamic_cast<TControl*>(FPopupComponent));
  if (!form) form = Screen().ActiveForm();
  // With no form or nothing to show, OnClose follows OnPopup at once and nothing opens.
  if (!form || !HasVisibleChildren(*FItems)) {
    if (OnClose) OnClose(this);
    return;
  }
  TOpenMenu& open = Open();
  open.Menu = this;
  open.Form = TControlRef(form);
  const TPoint origin = form->ClientOrigin();
  // X and Y are screen coordinates; levels are kept in the form's client coordinates.
  open.Levels.push_back(LayoutLevel(*FItems, X - origin.X, Y - origin.Y, *form));
  RefreshOverlay();
}

bool TPopupMenu::IsOpen() const { return Open().Menu == this; }

void TPopupMenu::CloseMenu() {
  if (IsOpen()) CloseAll(true);
}

TRect TPopupMenu::ItemScreenRect(const TMenuItem* Item) const {
  // An empty rectangle means the menu is closed or the item is in no open level.
  if (!IsOpen() || !Item) return TRect{};
  const TPoint origin = OpenForm()->ClientOrigin();
  for (const TLevel& level : Open().Levels)
    for (const auto& [ref, rect] : level.Entries)
      if (ref.Get() == Item)
        return Rect(rect.Left + origin.X, rect.Top + origin.Y, rect.Right + origin.X, rect.Bottom + origin.Y);
  return TRect{};
}

}  // namespace vexa
