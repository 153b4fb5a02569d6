/*
 * Shows the file system's folders as a read-only tree and keeps the selected folder's path in
 * FDirectory. Nodes are loaded one level at a time: a node that may hold folders gets a
 * placeholder child, and CanExpand swaps that placeholder for the real sub-folders the first time
 * the node is expanded. Selection methods (Reset, SelectPath, RefreshTree) rebuild the tree from
 * the root and then walk down by name. They run inside WithOneDirEvent, whose shared counter
 * FHoldDirEvents holds back OnDirChanged until the outermost call ends, so a nested sequence fires
 * it at most once. Making or removing a folder ends by selecting the affected path again.
 */
#include "controls/Vexa_FolderTree.h"

#include "fundora/Vexa_filesys.h"
#include "platform/Vexa_filesearch.h"
#include "platform/Vexa_fileutils.h"
#include "platform/ui/Vexa_forms.h"

namespace vexa {

namespace {

// Text of the dummy child that gives an unloaded node its expand button; CanExpand deletes it
// before adding the real folders.
constexpr char kPlaceholder[] = "Child";

bool IsSeparator(char C) { return C == '/' || C == '\\'; }

/// The parts of a folder name to make, or false when the name is refused.
bool SplitNewFolderName(const std::string& Name, bool AllowDotNames, std::vector<std::string>& Parts) {
  // Any byte from 0 to 31, or one of " < > |, refuses the whole name before it is split.
  for (const char c : Name)
    if (static_cast<unsigned char>(c) <= 31 || c == '"' || c == '<' || c == '>' || c == '|') return false;
  // Outer separators are trimmed, so "/a/b/" is split like "a/b"; a name made only of separators
  // leaves first == last and is refused.
  size_t first = 0, last = Name.size();
  while (first < last && IsSeparator(Name[first])) ++first;
  while (last > first && IsSeparator(Name[last - 1])) --last;
  if (first == last) return false;
  Parts.clear();
  std::string part;
  // i also takes the value last, which flushes the final part; for "a//b" the empty part between
  // the two slashes is refused.
  for (size_t i = first; i <= last; ++i) {
    if (i < last && !IsSeparator(Name[i])) {
      part += Name[i];
      continue;
    }
    // A leading dot is allowed only with AllowDotNames (fotHidden), so ".cache" is refused without
    // it and "a/./b" is always refused.
    if (part.empty() || part == "." || part == ".." || (part[0] == '.' && !AllowDotNames)) return false;
    Parts.push_back(part);
    part.clear();
  }
  return true;
}

}  // namespace

TFolderTree::TFolderTree(TComponent* AOwner) : TCustomTreeView(AOwner) {
  SetTabStop(false);
  SetReadOnly(true);
  SetMultiSelect(false);
  SetDoubleBuffered(true);
  // This colour is what SetEnabled(true) brings back.
  FStoredColor = Color();
}

// ------------------------------------------------------------ properties

void TFolderTree::SetOldTreeStyle(bool Value) {
  if (Value == FOldTreeStyle) return;
  FOldTreeStyle = Value;
  ApplyTheme();
}

void TFolderTree::ApplyTheme() {
  // The themed look exists only where visual styles are active.
  if (StyleServices().Enabled()) SetWindowTheme(this, FOldTreeStyle ? "" : "explorer", "");
}

void TFolderTree::SetOptions(TFolderOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  RefreshTree();
}

void TFolderTree::ColorChanged() {
  // FApplyingColor is set only while this class itself paints the grey or restored colour, so
  // those calls do not overwrite FStoredColor.
  if (!FApplyingColor) {
    FStoredColor = Color();
    if (!Enabled()) {
      // A colour set while disabled is kept for later; the grey stays.
      FApplyingColor = true;
      SetColor(clBtnFace);
      FApplyingColor = false;
    }
  }
  TCustomTreeView::ColorChanged();
}

void TFolderTree::SetEnabled(bool Value) {
  // The guard keeps the SetColor below from being stored as the user's colour, so disabling and
  // then enabling brings back the earlier colour.
  FApplyingColor = true;
  SetColor(Value ? FStoredColor : clBtnFace);
  FApplyingColor = false;
  TCustomTreeView::SetEnabled(Value);
}

void TFolderTree::Loaded() {
  TCustomTreeView::Loaded();
  // A streamed black colour is replaced by white once loading has finished.
  if (Color() == clBlack) SetColor(clWhite);
}

void TFolderTree::CreateWnd() {
  TCustomTreeView::CreateWnd();
  // Only the classic look is applied again on a new window. Reset then gives the new window its
  // root node.
  if (FOldTreeStyle) ApplyTheme();
  Reset();
}

// ------------------------------------------------------------ listing

std::string TFolderTree::PathOfNode(const TTreeNode* Node) const {
  std::vector<const TTreeNode*> chain;
  // Walks up to the root and then appends from the root down, so the nodes "/", "home" and "user"
  // give "/home/user/".
  for (const TTreeNode* n = Node; n; n = n->Parent()) chain.push_back(n);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += IncludeTrailingPathDelimiter((*it)->Text());
  return path;
}

bool TFolderTree::GetSubDirs(const std::string& Path, std::vector<TSubDir>& DirList) const {
  DirList.clear();
  // Links and dot-named entries reach the listing only when their option bits are set.
  const int32_t attr =
      faDirectory | (HasOption(fotSymLinks) ? faSymLink : 0) | (HasOption(fotHidden) ? faHidden : 0);
  std::vector<TFolderEntry> entries;
  // An empty path or a non-zero result from ListFolder counts as an unreadable folder and leaves
  // DirList empty.
  if (Path.empty() || ListFolder(Path, attr, true, entries) != 0) return false;
  for (TFolderEntry& entry : entries)
    if ((entry.Attr & faDirectory) != 0) DirList.push_back({std::move(entry.Name), entry.HasSubFolder});
  // True only when at least one folder was listed, so an empty folder and a failed listing give
  // the same result.
  return !DirList.empty();
}

bool TFolderTree::GetSubDirs(const TTreeNode* Node, std::vector<TSubDir>& DirList) const {
  if (!Node) {
    DirList.clear();
    return false;
  }
  return GetSubDirs(PathOfNode(Node), DirList);
}

bool TFolderTree::CanExpand(TTreeNode* Node) {
  // The loaded marker makes loading happen once per node; while designing nothing is listed.
  if (Node->Data() != FolderTreeLoaded && !InState(csDesigning)) {
    const TCursor previous = Screen().Cursor();
    Screen().SetCursor(crHourGlass);
    std::vector<TSubDir> dirs;
    GetSubDirs(Node, dirs);
    // Removes the placeholder. When nothing was listed the node gets no marker and no children, so
    // a later expand lists it again.
    Node->DeleteChildren();
    if (!dirs.empty()) {
      Node->SetData(FolderTreeLoaded);
      for (const TSubDir& dir : dirs) {
        TTreeNode* child = Items().AddChild(Node, dir.Name);
        // Each sub-folder that holds folders gets a placeholder of its own, so it can be expanded
        // later.
        if (dir.HasSubDirs) Items().AddChild(child, kPlaceholder);
      }
    }
    Screen().SetCursor(previous);
  }
  return TCustomTreeView::CanExpand(Node);
}

// ------------------------------------------------------------ selection

template <typename TWork>
auto TFolderTree::WithOneDirEvent(TWork Work) {
  const std::string before = FDirectory;
  // The counter is raised for nested calls too; the TRelease destructor lowers it again even when
  // Work throws.
  ++FHoldDirEvents;
  struct TRelease {
    int32_t& Count;
    ~TRelease() { --Count; }
  } release{FHoldDirEvents};
  auto result = Work();
  // Still 1 only in the outermost call, so a RefreshTree that calls SelectPath and Reset fires
  // OnDirChanged once, and only if the path differs from the one before.
  if (FHoldDirEvents == 1 && FDirectory != before && OnDirChanged) OnDirChanged(this);
  return result;
}

void TFolderTree::Change(TTreeNode* Node) {
  // OnClick may destroy the control; self is checked afterwards so no member is touched once it is
  // gone.
  const TControlRef self(this);
  const std::string before = FDirectory;
  Click();
  if (!self) return;
  // Directory is updated before the inherited Change, so an OnChange handler already reads the new
  // path.
  FDirectory = Node ? PathOfNode(Node) : std::string();
  TCustomTreeView::Change(Node);
  if (self && FHoldDirEvents == 0 && FDirectory != before && OnDirChanged) OnDirChanged(this);
}

void TFolderTree::Rebuild() {
  Items().Clear();
  // The root's text is "/", which PathOfNode keeps as the first part of every path.
  TTreeNode* root = Items().Add(nullptr, "/");
  Items().AddChild(root, kPlaceholder);
}

void TFolderTree::Reset() {
  WithOneDirEvent([this] {
    Rebuild();
    TTreeNode* root = Items().GetFirstNode();
    SetSelected(root);
    return true;
  });
}

bool TFolderTree::SelectPath(const std::string& Path) {
  // The trailing delimiter is dropped so the split below yields no empty last part; a missing
  // folder returns before the tree is rebuilt.
  const std::string full = ExcludeTrailingPathDelimiter(ExpandFileName(Path));
  if (full.empty() || !DirectoryExists(full)) return false;
  return WithOneDirEvent([this, &full] {
    Rebuild();
    TTreeNode* node = Items().GetFirstNode();
    bool reached = true;
    // Starts after the leading delimiter, which the root node stands for.
    size_t from = 1;
    while (from < full.size()) {
      // For "/home/user" the first pass takes "home" (from 1 to 5) and the second takes "user",
      // where find fails and min limits end to the size.
      const size_t end = std::min(full.find(PathDelim, from), full.size());
      const std::string part = full.substr(from, end - from);
      from = end + 1;
      // Expanding goes through CanExpand, which loads the node's children before they are
      // searched.
      node->Expand(false);
      TTreeNode* next = nullptr;
      // Only loaded children are folders (a placeholder may read "Child" too).
      for (int32_t i = 0; node->Data() == FolderTreeLoaded && i < node->Count() && !next; ++i)
        if (node->Item(i)->Text() == part) next = node->Item(i);
      if (!next) {
        reached = false;
        break;
      }
      node = next;
    }
    // Reached means every part matched; otherwise the deepest matched node is selected and false
    // is returned.
    if (reached) node->Expand(false);
    SetSelected(node);
    return reached;
  });
}

void TFolderTree::RefreshTree() {
  WithOneDirEvent([this] {
    std::string dir = FDirectory.empty() ? std::string("/") : FDirectory;
    // Climbs one parent at a time while selection fails; when ParentDir gives an empty or
    // unchanged path, the tree falls back to the root alone.
    while (!SelectPath(dir)) {
      const std::string parent = ParentDir(ExcludeTrailingPathDelimiter(dir));
      if (parent.empty() || parent == ExcludeTrailingPathDelimiter(dir)) {
        Reset();
        break;
      }
      dir = parent;
    }
    return true;
  });
}

// ------------------------------------------------------------ folders

bool TFolderTree::MakeSubFolder(const std::string& FolderName) {
  if (!Selected()) return false;
  std::vector<std::string> parts;
  if (!SplitNewFolderName(FolderName, HasOption(fotHidden), parts)) return false;
  std::string path = PathOfNode(Selected());
  // Each part is followed by a delimiter, so "a/b" under "/home/" gives "/home/a/b/";
  // ForceDirectories also makes any missing intermediate folders.
  for (const std::string& part : parts) path += part + PathDelim;
  if (!ForceDirectories(path)) return false;
  // The result of selecting is ignored: once the folder exists the call counts as a success.
  SelectPath(path);
  return true;
}

bool TFolderTree::RemoveSelectedFolder() {
  TTreeNode* node = Selected();
  // The root has no parent and is never removed.
  if (!node || !node->Parent()) return false;
  const std::string parent = PathOfNode(node->Parent());
  // Without the final delimiter, so that a link is refused rather than followed.
  const bool removed = RemoveDir(ExcludeTrailingPathDelimiter(PathOfNode(node)));
  Application().ProcessMessages();
  // On success the parent is selected, which rebuilds the tree without the removed folder.
  if (removed) SelectPath(parent);
  return removed;
}

}  // namespace vexa
