/*
 * Implements a tree of owned nodes and the control that lists, paints and navigates its expanded
 * part. Each node owns its children through unique_ptrs, and TTreeNodes owns the roots and keeps a
 * running node count; structural changes call Changed, which repaints the view unless updates are
 * suspended. The view rebuilds its rows on demand from ShownNodes, a depth-first list of the nodes
 * whose ancestors are all expanded, and FTopIndex indexes into that list. Expanding, collapsing,
 * changing and deletion handlers may delete nodes or the control itself, so methods hold
 * TTreeNodeRef and TControlRef tokens and re-check them after every call that can run handler
 * code.
 */
#include "platform/ui/Vexa_treeview.h"

#include <algorithm>
#include <cstdlib>

namespace vexa {

namespace {

// Saturates a 64-bit value into the int32 range.
int32_t Clamp32(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

// Counts the node and all its descendants, used to keep FCount right when a whole subtree is
// removed.
int32_t SubtreeSize(const TTreeNode& Node) {
  int32_t size = 1;
  for (int32_t i = 0; i < Node.Count(); ++i) size += SubtreeSize(*Node.Item(i));
  return size;
}

// Side of the square expand/collapse button.
constexpr int32_t ButtonSize = 9;
// Free space around a node's text.
constexpr int32_t TextMargin = 2;
// Wheel delta reported for one notch.
constexpr int32_t WheelNotch = 120;
constexpr int32_t LinesPerNotch = 3;

}  // namespace

// ---------------------------------------------------------------- TTreeNode

TTreeNodeRef::TTreeNodeRef(const TTreeNode* Node) : FToken(Node ? Node->FSelf : nullptr) {}

// FSelf is a shared token every TTreeNodeRef copies; the destructor nulls it, so a reference
// outliving the node reads null.
TTreeNode::TTreeNode(TTreeNodes& Owner, TTreeNode* Parent, const std::string& Text, void* Data)
    : FOwner(Owner), FParent(Parent), FText(Text), FData(Data), FSelf(std::make_shared<TTreeNode*>(this)) {}

TTreeNode::~TTreeNode() { *FSelf = nullptr; }

TCustomTreeView& TTreeNode::TreeView() const { return FOwner.Owner(); }

void TTreeNode::SetText(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  FOwner.Changed();
}

// Roots are level 0.
int32_t TTreeNode::Level() const {
  int32_t level = 0;
  for (const TTreeNode* p = FParent; p; p = p->FParent) ++level;
  return level;
}

// Out-of-range indexes give null rather than throwing.
TTreeNode* TTreeNode::Item(int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FChildren[static_cast<size_t>(Index)].get();
}

std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const { return FOwner.ChildList(FParent); }

// Linear search of the sibling list; -1 when the node is not found there.
int32_t TTreeNode::Index() const {
  const auto& siblings = Siblings();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int32_t>(i);
  return -1;
}

// Pre-order position counted through GetNext, walking from the first root.
int32_t TTreeNode::AbsoluteIndex() const {
  int32_t index = 0;
  for (const TTreeNode* n = FOwner.GetFirstNode(); n && n != this; n = n->GetNext()) ++index;
  return index;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& siblings = Siblings();
  const size_t next = static_cast<size_t>(Index()) + 1;
  return next < siblings.size() ? siblings[next].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const int32_t index = Index();
  return index > 0 ? Siblings()[static_cast<size_t>(index) - 1].get() : nullptr;
}

// Pre-order successor ignoring expansion: the first child, else the next sibling of the node or of
// its nearest ancestor that has one.
TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front().get();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* sibling = n->GetNextSibling()) return sibling;
  return nullptr;
}

// Pre-order predecessor: the deepest last descendant of the previous sibling, or the parent for a
// first child.
TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* prev = GetPrevSibling();
  if (!prev) return FParent;
  while (prev->Count() > 0) prev = prev->GetLastChild();
  return prev;
}

bool TTreeNode::HasAsParent(const TTreeNode* Node) const {
  if (!Node) return false;
  for (const TTreeNode* p = FParent; p; p = p->FParent)
    if (p == Node) return true;
  return false;
}

void TTreeNode::SetHasChildren(bool Value) {
  if (Value == FHasChildren) return;
  FHasChildren = Value;
  FOwner.Changed();
}

// Expands or collapses this node alone, with the usual handlers.
void TTreeNode::SetExpanded(bool Value) {
  if (Value) Expand(false);
  else Collapse(false);
}

void TTreeNode::Expand(bool Recurse) {
  const TTreeNodeRef self(this);
  TCustomTreeView& view = TreeView();
  // Only a closed node reporting children can open.
  if (!FExpanded && HasChildren()) {
    // OnExpanding can veto or delete the node; either ends the call.
    if (!view.CanExpand(this) || !self) return;
    // A node whose expanding handler left it without children stays closed.
    if (!FChildren.empty()) {
      FExpanded = true;
      view.Expand(this);
      if (!self) return;
    }
    // Repaints even when the node stays closed.
    FOwner.Changed();
  }
  if (!Recurse) return;
  // Children are expanded whether or not this node opened; the loop stops once this node is
  // deleted.
  for (int32_t i = 0; self && i < Count(); ++i) Item(i)->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
  const TTreeNodeRef self(this);
  TCustomTreeView& view = TreeView();
  if (FExpanded) {
    // OnCollapsing can veto, or delete the node.
    if (!view.CanCollapse(this) || !self) return;
    // The flag is cleared before the handlers run, so they already see the node closed.
    FExpanded = false;
    // A selection inside the closing subtree moves to this node through SetSelected, so OnChanging
    // can still refuse it.
    if (TTreeNode* selected = view.Selected(); selected && selected->HasAsParent(this)) view.SetSelected(this);
    if (!self) return;
    view.Collapse(this);
    if (!self) return;
    FOwner.Changed();
  }
  if (!Recurse) return;
  for (int32_t i = 0; self && i < Count(); ++i) Item(i)->Collapse(true);
}

bool TTreeNode::Selected() const { return TreeView().Selected() == this; }

void TTreeNode::SetSelected(bool Value) {
  if (Value) TreeView().SetSelected(this);
  else if (Selected()) TreeView().SetSelected(nullptr);
}

bool TTreeNode::IsVisible() const {
  for (const TTreeNode* p = FParent; p; p = p->FParent)
    if (!p->FExpanded) return false;
  return true;
}

void TTreeNode::MakeVisible() {
  const TTreeNodeRef self(this);
  std::vector<TTreeNodeRef> ancestors;
  // Ancestors are held by reference because an expanding handler may delete them.
  for (TTreeNode* p = FParent; p; p = p->FParent) ancestors.emplace_back(p);
  // Expands outermost first; a vetoed or deleted ancestor leaves the node hidden, and ScrollTo
  // then does nothing.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
    if (TTreeNode* p = it->Get()) p->Expand(false);
  if (self) TreeView().ScrollTo(this);
}

TRect TTreeNode::DisplayRect(bool TextOnly) const {
  TCustomTreeView& view = TreeView();
  const std::vector<TTreeNode*> shown = view.ShownNodes();
  const auto it = std::find(shown.begin(), shown.end(), this);
  // A node hidden by a closed ancestor gets an empty rectangle.
  if (it == shown.end()) return TRect{};
  // Row relative to the top visible row.
  const int64_t line = (it - shown.begin()) - int64_t{view.FTopIndex};
  const int32_t height = view.ItemHeight();
  // Rows above the top or below the client area also give an empty rectangle.
  if (line < 0 || line * height >= view.ClientHeight()) return TRect{};
  const int32_t top = Clamp32(line * height);
  // Without TextOnly the rectangle spans the full client width.
  if (!TextOnly) return Rect(0, top, view.ClientWidth(), Clamp32(int64_t{top} + height));
  view.Canvas().Font().Assign(view.Font());
  const int32_t left = view.TextLeft(this);
  // The text rectangle adds TextMargin on each side of the text width.
  return Rect(left, top, Clamp32(int64_t{left} + view.Canvas().TextWidth(FText) + 2 * TextMargin),
              Clamp32(int64_t{top} + height));
}

void TTreeNode::DeleteChildren() {
  // A leaf that claims no children and is closed needs no work.
  if (FChildren.empty() && !FHasChildren && !FExpanded) return;
  const TTreeNodeRef self(this);
  TCustomTreeView& view = TreeView();
  // The selection leaves the doomed subtree before the children go, by the same possibly-vetoed
  // SetSelected. Children are removed last first, each with its deletion notices, which may delete
  // this node too.
  if (TTreeNode* selected = view.Selected(); selected && selected->HasAsParent(this)) view.SetSelected(this);
  while (self && !FChildren.empty()) FOwner.Remove(FChildren.back().get(), true);
  if (!self) return;
  // With the children gone, the node stops reporting children and is closed.
  FHasChildren = false;
  FExpanded = false;
  FOwner.Changed();
}

void TTreeNode::Delete() { FOwner.Delete(this); }

// ---------------------------------------------------------------- TTreeNodes

TTreeNodes::~TTreeNodes() = default;

// A null parent means the root list.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::ChildList(TTreeNode* Parent) {
  return Parent ? Parent->FChildren : FRoots;
}

// Walks the tree in pre-order, so reaching Index takes Index steps.
TTreeNode* TTreeNodes::Item(int32_t Index) const {
  if (Index < 0 || Index >= FCount) return nullptr;
  TTreeNode* node = GetFirstNode();
  for (int32_t i = 0; i < Index && node; ++i) node = node->GetNext();
  return node;
}

TTreeNode* TTreeNodes::GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }

TTreeNode* TTreeNodes::InsertAt(TTreeNode* Parent, size_t Position, const std::string& S, void* Ptr) {
  auto& list = ChildList(Parent);
  auto node = std::unique_ptr<TTreeNode>(new TTreeNode(*this, Parent, S, Ptr));
  TTreeNode* result = node.get();
  // Positions past the end append.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(Position, list.size())), std::move(node));
  // FCount counts every node in the tree, not only roots.
  ++FCount;
  Changed();
  return result;
}

// Appends after the last sibling of Sibling; a null Sibling appends a root.
TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr) {
  TTreeNode* parent = Sibling ? Sibling->Parent() : nullptr;
  return InsertAt(parent, ChildList(parent).size(), S, Ptr);
}

// Inserts before the first sibling of Sibling, or as the first root when Sibling is null.
TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* Sibling, const std::string& S, void* Ptr) {
  return InsertAt(Sibling ? Sibling->Parent() : nullptr, 0, S, Ptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr) {
  return InsertAt(Parent, ChildList(Parent).size(), S, Ptr);
}

TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* Parent, const std::string& S, void* Ptr) {
  return InsertAt(Parent, 0, S, Ptr);
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const std::string& S, void* Ptr) {
  if (!Sibling) return AddObject(nullptr, S, Ptr);
  // The new node takes Sibling's place, just before it.
  return InsertAt(Sibling->Parent(), static_cast<size_t>(Sibling->Index()), S, Ptr);
}

void TTreeNodes::Delete(TTreeNode* Node) {
  if (!Node) return;
  TCustomTreeView& view = FOwner;
  TTreeNode* selected = view.Selected();
  // The selection is lost when it is the node itself or any of its descendants.
  const bool losesSelection = selected && (selected == Node || selected->HasAsParent(Node));
  TTreeNodeRef next;
  if (losesSelection) {
    // Heir order: next sibling, then previous sibling, then parent; with none, the selection ends
    // up null.
    TTreeNode* heir = Node->GetNextSibling();
    if (!heir) heir = Node->GetPrevSibling();
    if (!heir) heir = Node->Parent();
    next = TTreeNodeRef(heir);
  }
  const TControlRef viewAlive(&view);
  Remove(Node, true);
  // Handlers run during Remove may free the view, so it is checked first.
  if (!viewAlive || !losesSelection) return;
  // The deleted node held the selection: its heir takes it without a veto.
  view.FSelected = next;
  // The heir was set on FSelected directly, skipping OnChanging; it is read through a reference
  // because a deletion handler may have freed it.
  if (TTreeNode* heir = next.Get()) view.ScrollTo(heir);
  view.Invalidate();
  view.Change(next.Get());
}

void TTreeNodes::Remove(TTreeNode* Node, bool NotifyView) {
  const TTreeNodeRef alive(Node);
  // OnDeletion runs for every node of the subtree, children first, before anything is unlinked; a
  // handler may delete Node itself.
  if (NotifyView) FOwner.NodeRemoving(Node);
  if (!alive) return;
  // A node missing from its parent's list, already taken out during the notices, is left alone.
  auto& list = ChildList(Node->Parent());
  const auto it = std::find_if(list.begin(), list.end(), [Node](const auto& p) { return p.get() == Node; });
  if (it == list.end()) return;
  // The count drops by the whole subtree at once.
  FCount -= SubtreeSize(*Node);
  // The subtree is destroyed when doomed goes out of scope, after Changed has run.
  const std::unique_ptr<TTreeNode> doomed = std::move(*it);
  list.erase(it);
  Changed();
}

void TTreeNodes::Clear() {
  std::vector<std::unique_ptr<TTreeNode>> doomed;
  // Swapped out first so FRoots is already empty while nodes are destroyed; no deletion notices
  // are sent.
  doomed.swap(FRoots);
  FCount = 0;
  doomed.clear();
  // Scrolling resets to the top.
  FOwner.FTopIndex = 0;
  Changed();
}

void TTreeNodes::EndUpdate() {
  // Only the call that brings FUpdateCount from 1 to 0 fires Changed; at 0 the call does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TTreeNodes::Changed() {
  // While FUpdateCount is above 0, changes are not passed to the view.
  if (FUpdateCount == 0) FOwner.NodesChanged();
}

// ---------------------------------------------------------------- TCustomTreeView

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TTreeNodes>(*this)) {
  SetColor(clWindow);
  SetTabStop(true);
  // Default size 121 x 97.
  StoreBounds(0, 0, 121, 97);
}

TCustomTreeView::~TCustomTreeView() {
  // FDestroying makes NodesChanged and NodeRemoving return at once while the nodes are destroyed.
  FDestroying = true;
  FItems.reset();
}

void TCustomTreeView::NodesChanged() {
  if (!FDestroying) Invalidate();
}

// Announces a subtree's removal through OnDeletion, once per node.
void TCustomTreeView::NodeRemoving(TTreeNode* Node) {
  if (FDestroying) return;
  // Children are announced before their parent.
  std::vector<TTreeNodeRef> doomed;
  // Post-order collection, so every child is announced before its parent.
  const auto collect = [&doomed](const auto& self, TTreeNode* N) -> void {
    for (int32_t i = 0; i < N->Count(); ++i) self(self, N->Item(i));
    doomed.emplace_back(N);
  };
  collect(collect, Node);
  const TControlRef alive(this);
  // Each node is re-checked because an earlier handler may have deleted it or freed the control.
  // The Delete call here is the view's OnDeletion hook, not node removal.
  for (const TTreeNodeRef& ref : doomed)
    if (TTreeNode* n = ref.Get(); n && alive) Delete(n);
}

void TCustomTreeView::SetSelected(TTreeNode* Node) {
  if (Node == Selected()) return;
  const TControlRef self(this);
  const TTreeNodeRef target(Node);
  // Nothing changes when OnChanging vetoes, or when a handler freed the control or deleted the
  // target.
  if (!CanChange(Node) || !self || (Node && !target)) return;
  FSelected = target;
  if (Node) {
    // Expands the ancestors and scrolls the node into view.
    Node->MakeVisible();
    if (!self) return;
  }
  Invalidate();
  // target.Get() is null if MakeVisible's handlers deleted the node.
  Change(target.Get());
}

// Null when FTopIndex is past the shown rows.
TTreeNode* TCustomTreeView::TopItem() const {
  const std::vector<TTreeNode*> shown = ShownNodes();
  return static_cast<size_t>(FTopIndex) < shown.size() ? shown[static_cast<size_t>(FTopIndex)] : nullptr;
}

void TCustomTreeView::SetTopItem(TTreeNode* Node) {
  const std::vector<TTreeNode*> shown = ShownNodes();
  const auto it = std::find(shown.begin(), shown.end(), Node);
  // Only a node currently shown can become the top row.
  if (it == shown.end()) return;
  FTopIndex = static_cast<int32_t>(it - shown.begin());
  // The top row is clamped so the list never scrolls past its last full page.
  ClampTop(shown.size());
  Invalidate();
}

void TCustomTreeView::SetShowButtons(bool Value) {
  FShowButtons = Value;
  Invalidate();
}

void TCustomTreeView::SetShowLines(bool Value) {
  FShowLines = Value;
  Invalidate();
}

void TCustomTreeView::SetShowRoot(bool Value) {
  FShowRoot = Value;
  Invalidate();
}

// Indent is kept within 0 to 1000 pixels.
void TCustomTreeView::SetIndent(int32_t Value) {
  FIndent = std::clamp(Value, 0, 1000);
  Invalidate();
}

void TCustomTreeView::SetHideSelection(bool Value) {
  FHideSelection = Value;
  Invalidate();
}

int32_t TCustomTreeView::ItemHeight() {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  // Text height plus 2 pixels, at least 16.
  return std::max(16, canvas.TextHeight("Wg") + 2);
}

void TCustomTreeView::FullCollapse() {
  // Indexed by position and re-sized on each pass, because collapsing handlers may change the root
  // list.
  for (int32_t i = 0; i < static_cast<int32_t>(FItems->FRoots.size()); ++i) {
    const TControlRef self(this);
    FItems->FRoots[static_cast<size_t>(i)]->Collapse(true);
    if (!self) return;
  }
}

void TCustomTreeView::FullExpand() {
  for (int32_t i = 0; i < static_cast<int32_t>(FItems->FRoots.size()); ++i) {
    const TControlRef self(this);
    FItems->FRoots[static_cast<size_t>(i)]->Expand(true);
    if (!self) return;
  }
}

std::vector<TTreeNode*> TCustomTreeView::ShownNodes() const {
  std::vector<TTreeNode*> shown;
  // Depth first through the expanded nodes, with an explicit stack (deep
  // trees must not exhaust the call stack).
  std::vector<TTreeNode*> stack;
  // Roots are pushed in reverse so the first root is popped first.
  for (auto it = FItems->FRoots.rbegin(); it != FItems->FRoots.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    TTreeNode* node = stack.back();
    stack.pop_back();
    shown.push_back(node);
    // Children are pushed last first, so they come out in order: roots A (expanded, children A1
    // and A2) and B give A, A1, A2, B.
    if (node->Expanded())
      for (int32_t i = node->Count() - 1; i >= 0; --i) stack.push_back(node->Item(i));
  }
  return shown;
}

// At least one row, even in a very short control.
int32_t TCustomTreeView::LinesFit() { return std::max(1, ClientHeight() / ItemHeight()); }

void TCustomTreeView::ClampTop(size_t ShownCount) {
  // With 10 shown rows and 4 that fit, the top row stays within 0 to 6.
  const int64_t maxTop = std::max<int64_t>(0, static_cast<int64_t>(ShownCount) - LinesFit());
  FTopIndex = static_cast<int32_t>(std::clamp<int64_t>(FTopIndex, 0, maxTop));
}

void TCustomTreeView::ScrollTo(const TTreeNode* Node) {
  const std::vector<TTreeNode*> shown = ShownNodes();
  const auto it = std::find(shown.begin(), shown.end(), Node);
  if (it == shown.end()) return;
  const auto index = static_cast<int32_t>(it - shown.begin());
  const int32_t fit = LinesFit();
  // With 4 rows fitting and the top at 0, index 6 moves the top to 3, showing rows 3 to 6.
  if (index < FTopIndex) FTopIndex = index;
  else if (index >= FTopIndex + fit) FTopIndex = index - fit + 1;
  ClampTop(shown.size());
  Invalidate();
}

// With ShowRoot off, roots get no line or button column.
bool TCustomTreeView::HasButtonColumn(const TTreeNode* Node) const { return FShowRoot || Node->Parent() != nullptr; }

int32_t TCustomTreeView::TextLeft(const TTreeNode* Node) const {
  // With FIndent 19, a level 1 node under ShowRoot starts its text at (1 + 1) * 19 + 2 = 40.
  return Clamp32((int64_t{Node->Level()} + (FShowRoot ? 1 : 0)) * FIndent + TextMargin);
}

// ---------------------------------------------------------------- painting

void TCustomTreeView::Paint() {
  const std::vector<TTreeNode*> shown = ShownNodes();
  // Repairs a top row left past the end by collapses or deletions.
  ClampTop(shown.size());
  const int32_t height = ItemHeight();
  TCanvas& canvas = Canvas();
  int64_t top = 0;
  // top is 64-bit so that adding row heights cannot overflow.
  for (size_t i = static_cast<size_t>(FTopIndex); i < shown.size() && top < ClientHeight(); ++i, top += height) {
    if (FShowLines) DrawLines(canvas, shown[i], static_cast<int32_t>(top), height);
    if (FShowButtons) DrawButton(canvas, shown[i], static_cast<int32_t>(top), height);
    DrawText(canvas, shown[i], static_cast<int32_t>(top), height);
  }
}

void TCustomTreeView::DrawLines(TCanvas& Canvas, const TTreeNode* Node, int32_t Top, int32_t Height) {
  Canvas.Pen().SetColor(clGray);
  Canvas.Pen().SetStyle(psDot);
  Canvas.Pen().SetWidth(1);
  const int32_t mid = Top + Height / 2;
  // Centre of the node's indent column: text left 40 and indent 19 give 40 - 2 - 9 - 1 = 28.
  const auto column = [this](const TTreeNode* N) { return TextLeft(N) - TextMargin - FIndent / 2 - 1; };
  if (HasButtonColumn(Node)) {
    const int32_t x = column(Node);
    Canvas.MoveTo(x, mid);
    Canvas.LineTo(TextLeft(Node) - TextMargin, mid);
    // The very first root starts its vertical line at the row's middle, so nothing sticks out
    // above it.
    const bool firstOfAll = !Node->Parent() && Node->Index() == 0;
    Canvas.MoveTo(x, firstOfAll ? mid : Top);
    // The line runs on to the next sibling, else stops at the middle, forming an elbow.
    Canvas.LineTo(x, Node->GetNextSibling() ? Top + Height : mid);
  }
  // Each ancestor with a later sibling draws a pass-through line in its own column.
  for (const TTreeNode* a = Node->Parent(); a; a = a->Parent())
    if (HasButtonColumn(a) && a->GetNextSibling()) {
      const int32_t x = column(a);
      Canvas.MoveTo(x, Top);
      Canvas.LineTo(x, Top + Height);
    }
  Canvas.Pen().SetStyle(psSolid);
}

void TCustomTreeView::DrawButton(TCanvas& Canvas, const TTreeNode* Node, int32_t Top, int32_t Height) {
  // Only nodes that have a button column and report children get a button.
  if (!HasButtonColumn(Node) || !Node->HasChildren()) return;
  const int32_t cx = TextLeft(Node) - TextMargin - FIndent / 2 - 1;
  const int32_t cy = Top + Height / 2;
  const int32_t half = ButtonSize / 2;
  Canvas.Pen().SetColor(clGray);
  Canvas.Pen().SetStyle(psSolid);
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(clWhite);
  // A 9-pixel square centred on (cx, cy), its right and bottom edges exclusive.
  Canvas.Rectangle(cx - half, cy - half, cx + half + 1, cy + half + 1);
  Canvas.Pen().SetColor(clBlack);
  Canvas.MoveTo(cx - 2, cy);
  Canvas.LineTo(cx + 3, cy);
  // The vertical bar turns the minus into a plus on a closed node.
  if (!Node->Expanded()) {
    Canvas.MoveTo(cx, cy - 2);
    Canvas.LineTo(cx, cy + 3);
  }
}

void TCustomTreeView::DrawText(TCanvas& Canvas, const TTreeNode* Node, int32_t Top, int32_t Height) {
  Canvas.Font().Assign(Font());
  const int32_t left = TextLeft(Node);
  // An empty text is measured as "Wg" so vertical centring stays the same.
  const int32_t textHeight = Canvas.TextHeight(Node->Text().empty() ? "Wg" : Node->Text());
  const TRect box = Rect(left, Top, Clamp32(int64_t{left} + Canvas.TextWidth(Node->Text()) + 2 * TextMargin),
                         Top + Height);
  const bool selected = Node == Selected();
  // The highlight follows the same rule as the edit: when focused, or at all times with
  // HideSelection off.
  const bool showSelection = selected && (Focused() || !FHideSelection);
  if (showSelection) {
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(clHighlight);
    Canvas.FillRect(box);
    Canvas.Font().SetColor(clHighlightText);
  }
  Canvas.Brush().SetStyle(bsClear);
  Canvas.TextOut(left + TextMargin, Top + (Height - textHeight) / 2, Node->Text());
  Canvas.Brush().SetStyle(bsSolid);
  // The focus rectangle is drawn only while focused.
  if (selected && Focused()) Canvas.DrawFocusRect(box);
}

// ---------------------------------------------------------------- input

void TCustomTreeView::Toggle(TTreeNode* Node) {
  // Expands or collapses through the node, so the handlers can veto.
  if (Node->Expanded()) Node->Collapse(false);
  else Node->Expand(false);
}

void TCustomTreeView::MoveSelection(const std::vector<TTreeNode*>& Shown, int64_t Index) {
  if (Shown.empty()) return;
  // The target index is clamped to the shown rows.
  SetSelected(Shown[static_cast<size_t>(std::clamp<int64_t>(Index, 0, static_cast<int64_t>(Shown.size()) - 1))]);
}

void TCustomTreeView::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // The base handler (OnKeyDown) may zero Key to consume it.
  if (Key == 0) return;
  const std::vector<TTreeNode*> shown = ShownNodes();
  TTreeNode* node = Selected();
  const auto found = std::find(shown.begin(), shown.end(), node);
  // -1 when nothing is selected or the selection is hidden; Up and Down then both select the first
  // row.
  const int64_t index = found == shown.end() ? -1 : found - shown.begin();
  // A page is one row fewer than fit, at least 1.
  const int64_t page = std::max(LinesFit() - 1, 1);
  switch (Key) {
    case VK_UP: MoveSelection(shown, index < 0 ? 0 : index - 1); break;
    case VK_DOWN: MoveSelection(shown, index + 1); break;
    case VK_HOME: MoveSelection(shown, 0); break;
    case VK_END: MoveSelection(shown, static_cast<int64_t>(shown.size()) - 1); break;
    case VK_PRIOR: MoveSelection(shown, index - page); break;
    case VK_NEXT: MoveSelection(shown, index + page); break;
    case VK_RIGHT:
      // Right opens a closed node, or moves to the first child of an open one.
      if (!node) break;
      if (!node->Expanded()) node->Expand(false);
      else if (node->Count() > 0) SetSelected(node->GetFirstChild());
      break;
    case VK_LEFT:
      if (!node) break;
      if (node->Expanded()) node->Collapse(false);
      else if (node->Parent()) SetSelected(node->Parent());
      break;
    case VK_ADD:
      if (node) node->Expand(false);
      break;
    case VK_SUBTRACT:
      if (node) node->Collapse(false);
      break;
    // Unhandled keys are left for others; handled ones are zeroed below.
    default: return;
  }
  Key = 0;
}

void TCustomTreeView::KeyPress(char32_t& Key) {
  TCustomControl::KeyPress(Key);
  // Only '+' and '-' are handled here, and they are zeroed even when nothing is selected.
  if (Key != U'+' && Key != U'-') return;
  if (TTreeNode* node = Selected()) {
    if (Key == U'+') node->Expand(false);
    else node->Collapse(false);
  }
  Key = 0;
}

THitTests TCustomTreeView::GetHitTestInfoAt(int32_t X, int32_t Y) {
  // Y below 0 is above the list; the checks after it rely on Y >= 0.
  if (Y < 0) return HitTestBit(htAbove);
  const std::vector<TTreeNode*> shown = ShownNodes();
  // Row under Y, counted from the top row.
  const int64_t index = int64_t{FTopIndex} + Y / ItemHeight();
  if (index >= static_cast<int64_t>(shown.size())) return HitTestBit(htNowhere);
  const TTreeNode* node = shown[static_cast<size_t>(index)];
  const int64_t textLeft = TextLeft(node) - TextMargin;
  // X is only tested once the row is known to exist.
  if (X < 0) return HitTestBit(htToLeft);
  if (X < textLeft) {
    // The button zone is the indent-wide strip left of the text: with text left 40, margin 2 and
    // indent 19, X from 19 to 37 hits the button.
    const bool onButton = FShowButtons && HasButtonColumn(node) && node->HasChildren() && X >= textLeft - FIndent;
    return HitTestBit(onButton ? htOnButton : htOnIndent);
  }
  Canvas().Font().Assign(Font());
  // Text width plus a margin on each side, matching DrawText's box.
  const int64_t textRight = textLeft + Canvas().TextWidth(node->Text()) + 2 * TextMargin;
  if (X < textRight) return HitTestBit(htOnItem) | HitTestBit(htOnLabel);
  return HitTestBit(htOnRight);
}

TTreeNode* TCustomTreeView::GetNodeAt(int32_t X, int32_t Y) {
  (void)X;
  if (Y < 0) return nullptr;
  const std::vector<TTreeNode*> shown = ShownNodes();
  // Rows past the last shown node give null.
  const int64_t index = int64_t{FTopIndex} + Y / ItemHeight();
  return index < static_cast<int64_t>(shown.size()) ? shown[static_cast<size_t>(index)] : nullptr;
}

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  // Focus is taken first, as the text does on a click; focus handlers may free the control.
  if (!Focused() && CanFocus()) SetFocus();
  if (self && Button == mbLeft) {
    TTreeNode* node = GetNodeAt(X, Y);
    const THitTests hit = GetHitTestInfoAt(X, Y);
    // A click on the button toggles without selecting.
    if (node && (hit & HitTestBit(htOnButton))) {
      Toggle(node);
    } else if (node && (hit & HitTestBit(htOnItem))) {
      // SetSelected's handlers may delete the node, so the double-click toggle checks both tokens
      // first.
      const TTreeNodeRef ref(node);
      SetSelected(node);
      if ((Shift & ShiftBit(ssDouble)) && self && ref) Toggle(node);
    }
  }
  // OnMouseDown runs after the view has acted on the click.
  if (self) TCustomControl::MouseDown(Button, Shift, X, Y);
}

bool TCustomTreeView::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  // The base handler (OnMouseWheel) may take the wheel event itself.
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // One notch of +120 scrolls 3 rows toward the top, -120 three rows down; smaller deltas may
  // round to 0.
  const int64_t lines = int64_t{-WheelDelta} * LinesPerNotch / WheelNotch;
  FTopIndex = Clamp32(int64_t{FTopIndex} + lines);
  ClampTop(ShownNodes().size());
  Invalidate();
  return true;
}

// ---------------------------------------------------------------- hooks

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
  // Handlers start from allow = true and may clear it to veto.
  bool allow = true;
  if (OnExpanding) OnExpanding(this, Node, allow);
  return allow;
}

void TCustomTreeView::Expand(TTreeNode* Node) {
  if (OnExpanded) OnExpanded(this, Node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, Node, allow);
  return allow;
}

void TCustomTreeView::Collapse(TTreeNode* Node) {
  if (OnCollapsed) OnCollapsed(this, Node);
}

bool TCustomTreeView::CanChange(TTreeNode* Node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, Node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* Node) {
  if (OnChange) OnChange(this, Node);
}

// OnDeletion hook, called by NodeRemoving for each node being removed.
void TCustomTreeView::Delete(TTreeNode* Node) {
  if (OnDeletion) OnDeletion(this, Node);
}

// Ignores its arguments and always returns 0.
int32_t SetWindowTheme(TWinControl* Control, const std::string& SubAppName, const std::string& SubIdList) {
  (void)Control;
  (void)SubAppName;
  (void)SubIdList;
  return 0;
}

}  // namespace vexa
