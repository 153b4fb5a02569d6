// TFolderTree on fixture folders: listing order and flags against a
// std::filesystem listing, lazy loading, selecting paths, making and
// removing folders, refreshing, events and colours.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "controls/Vexa_FolderTree.h"
#include "platform/ui/Vexa_forms.h"
#include "support/ControlTest.h"
#include "support/TempDir.h"

namespace vexa::testing {
namespace {

namespace fs = std::filesystem;
using TNames = std::vector<std::string>;

/// The reference listing: std::filesystem, the dot-name and link rules, and
/// the order (ASCII lower-cased, then bytes) written out here once more.
std::vector<TSubDir> ReferenceSubDirs(const fs::path& Dir, bool Hidden, bool Links) {
  // Applies the listing rules to one entry. A dot-name counts only with Hidden. A symlink counts
  // only with Links and only when it resolves to a folder without error, so a link to a file or a
  // pair of links pointing at each other drops out. Anything else counts only if it is itself a
  // folder. The error_code overloads report failures instead of throwing.
  const auto selected = [&](const fs::directory_entry& e) {
    const std::string name = e.path().filename().string();
    if (!Hidden && name[0] == '.') return false;
    std::error_code ec;
    if (e.is_symlink(ec)) return Links && fs::is_directory(e.path(), ec) && !ec;
    return e.is_directory(ec) && !ec;
  };
  std::vector<TSubDir> dirs;
  std::error_code ec;
  // Uses the error_code overload, so an unreadable or missing Dir gives an empty range and an
  // empty result instead of an exception.
  for (const auto& e : fs::directory_iterator(Dir, ec)) {
    if (!selected(e)) continue;
    // HasSubDirs starts false and turns true at the first child that passes the same rule, so it
    // follows the same Hidden and Links choices; the inner loop stops at that child.
    TSubDir d{e.path().filename().string(), false};
    std::error_code inner;
    for (const auto& c : fs::directory_iterator(e.path(), inner))
      if (selected(c)) {
        d.HasSubDirs = true;
        break;
      }
    dirs.push_back(d);
  }
  // Lower-cases ASCII A to Z only and breaks ties on the original bytes. For example, "Data" and
  // "data" both lower to "data", then 'D' (0x44) before 'd' (0x64) puts "Data" first. "_u" (0x5F)
  // sorts before "a" but after "B", since "B" is compared as "b".
  const auto key = [](const std::string& s) {
    std::string lower = s;
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return std::make_tuple(lower, s);
  };
  // The key includes the name itself, so two different names never compare equal and the unstable
  // sort still gives one fixed order.
  std::sort(dirs.begin(), dirs.end(), [&](const TSubDir& a, const TSubDir& b) { return key(a.Name) < key(b.Name); });
  return dirs;
}

// Texts of the direct children only, in tree order. A node not yet loaded shows its single
// placeholder "Child".
TNames ChildTexts(const TTreeNode* Node) {
  TNames names;
  for (int32_t i = 0; i < Node->Count(); ++i) names.push_back(Node->Item(i)->Text());
  return names;
}

class FolderTreeTest : public ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The expectations build paths from Root and compare them with what the tree reports, so Root
    // is taken with links and dots in the temporary path resolved.
    Root = fs::weakly_canonical(FDir.Path()).string();
    Form.SetBounds(0, 0, 300, 400);
    Tree = Place(&Form, new TFolderTree(&Form), 0, 0, 300, 400);
    Form.Show();
  }
  // create_directories makes every missing level, so "alpha/sub" makes alpha too; existing folders
  // are no error.
  void Make(const std::string& Path) { fs::create_directories(fs::path(Root) / Path); }
  // Joins as text, not as fs::path, so a trailing slash or ".." segment reaches SelectPath
  // unchanged.
  std::string P(const std::string& Path) const { return Root + "/" + Path; }
  /// The node of the folder shown last on the selected path with that name.
  TTreeNode* Child(TTreeNode* Parent, const std::string& Name) {
    // Only direct children are searched, comparing exact, case-sensitive text; returns the first
    // match, or nullptr.
    for (int32_t i = 0; i < Parent->Count(); ++i)
      if (Parent->Item(i)->Text() == Name) return Parent->Item(i);
    return nullptr;
  }

  // Members are destroyed in reverse order, so Form goes before FDir removes the folder.
  TempDir FDir;
  std::string Root;
  TForm Form{nullptr};
  TFolderTree* Tree = nullptr;
};

TEST_F(FolderTreeTest, StartsAtTheRootAndListsLazily) {
  EXPECT_EQ(Tree->Directory(), "/");  // Reset when the window was made
  // Right after construction the tree lists the root folder, with a placeholder item second.
  ASSERT_EQ(Tree->Items().Count(), 2);
  EXPECT_EQ(Tree->Items().Item(1)->Text(), "Child");
  for (const char* f : {"gamma", "Beta", "alpha/sub", "filesonly", ".dot"}) Make(f);
  FDir.Write("filesonly/a.txt", "x");
  FDir.Write("plain.txt", "x");
  // The fixture folders are made before this call, so the loaded listing includes them. ".dot" is
  // hidden by default.
  ASSERT_TRUE(Tree->SelectPath(Root));
  TTreeNode* root = Tree->Selected();
  EXPECT_EQ(Tree->Directory(), Root + "/");
  EXPECT_EQ(Tree->PathOfNode(root), Root + "/");
  EXPECT_EQ(root->Data(), FolderTreeLoaded);
  EXPECT_EQ(ChildTexts(root), (TNames{"alpha", "Beta", "filesonly", "gamma"}));
  TTreeNode* alpha = Child(root, "alpha");
  EXPECT_EQ(alpha->Data(), nullptr);             // not loaded yet
  EXPECT_EQ(ChildTexts(alpha), TNames{"Child"});  // the placeholder gives the button
  // filesonly holds only a file, so it gets no placeholder and no expand button. Expanding it
  // (665) leaves it collapsed.
  EXPECT_FALSE(Child(root, "filesonly")->HasChildren());
  alpha->Expand(false);
  EXPECT_EQ(alpha->Data(), FolderTreeLoaded);
  EXPECT_EQ(ChildTexts(alpha), TNames{"sub"});
  Child(root, "filesonly")->Expand(false);
  EXPECT_FALSE(Child(root, "filesonly")->Expanded());
  // Options: dot-names with fotHidden; a change reads the tree again.
  Tree->SetOptions(FolderOptionBit(fotHidden));
  EXPECT_EQ(Tree->Directory(), Root + "/");
  EXPECT_EQ(ChildTexts(Tree->Selected()), (TNames{".dot", "alpha", "Beta", "filesonly", "gamma"}));
}

TEST_F(FolderTreeTest, SubDirsEqualAFilesystemListingOfARandomTree) {
  // Mixed case, dot-names, files, links to folders and files, a dangling
  // link, a loop and a link to an ancestor, in a tree three levels deep.
  std::mt19937 random(20240611);
  const char* names[] = {"a", "B", "c", "Data", "data", ".hid", "x.y", "Zeta", "_u", ".git", "M"};
  std::vector<fs::path> folders = {Root}, level = {Root};
  for (int depth = 0; depth < 3; ++depth) {
    std::vector<fs::path> next;
    for (const fs::path& folder : level)
      for (const char* name : names) {
        // Rolls 0 to 2 make a folder, 3 to 4 a file, 5 a link to a folder, and 6 two links naming
        // each other. Roll 7 leaves the name unused.
        const unsigned roll = random() % 8;
        const fs::path p = folder / name;
        if (roll < 3) {
          fs::create_directory(p);
          next.push_back(p);
        } else if (roll < 5) {
          std::ofstream(p) << "file";
        } else if (roll == 5) {
          // The target is Root or a folder from an earlier level, since this level's folders join
          // the list only after the loop.
          fs::create_directory_symlink(folders[random() % folders.size()], p);
        } else if (roll == 6) {
          fs::create_symlink(p.filename().string() + "_loop", p);
          fs::create_symlink(p.filename(), p.string() + "_loop");
        }
      }
    // folders collects every folder made, for comparison; level holds only the new ones, to be
    // filled at the next depth.
    folders.insert(folders.end(), next.begin(), next.end());
    level = next;
  }
  int32_t compared = 0;
  for (const TFolderOptions options : {0u, FolderOptionBit(fotHidden), FolderOptionBit(fotSymLinks),
                                       FolderOptionBit(fotHidden) | FolderOptionBit(fotSymLinks)}) {
    Tree->SetOptions(options);
    for (const fs::path& folder : folders) {
      std::vector<TSubDir> got;
      const bool any = Tree->GetSubDirs(folder.string(), got);
      // The reference reads the hidden choice from bit value 2 and the link choice from bit value
      // 1 of options.
      const std::vector<TSubDir> expected = ReferenceSubDirs(folder, (options & 2) != 0, (options & 1) != 0);
      ASSERT_EQ(got.size(), expected.size()) << folder;
      EXPECT_EQ(any, !expected.empty());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Name, expected[i].Name) << folder;
        EXPECT_EQ(got[i].HasSubDirs, expected[i].HasSubDirs) << folder / got[i].Name;
      }
      ++compared;
    }
  }
  // Each folder counts once per option set, four times in all. This guards against a seed that
  // makes too few folders for the comparison to mean much.
  EXPECT_GT(compared, 40);
  // The prefilled entry checks that GetSubDirs empties its output even when it fails.
  std::vector<TSubDir> none{{"stale", true}};
  EXPECT_FALSE(Tree->GetSubDirs(P("missing"), none));
  EXPECT_TRUE(none.empty());
}

TEST_F(FolderTreeTest, SelectPathMatchesPartsExactly) {
  // On a case-sensitive file system "Data" and "data" are two folders, and SelectPath must pick
  // the one with the exact case.
  for (const char* f : {"Data/x", "data/y", ".hid/sub", "real"}) Make(f);
  fs::create_directory_symlink(P("real"), P("link"));
  ASSERT_TRUE(Tree->SelectPath(P("data")));
  EXPECT_EQ(Tree->Selected()->Text(), "data");
  EXPECT_EQ(ChildTexts(Tree->Selected()), TNames{"y"});  // the selected folder is expanded
  ASSERT_TRUE(Tree->SelectPath(P("Data/")));
  EXPECT_EQ(Tree->Directory(), P("Data/"));
  ASSERT_TRUE(Tree->SelectPath(P("data/../Data/x")));  // made absolute by text
  EXPECT_EQ(Tree->Directory(), P("Data/x/"));
  // Existing but not shown: the deepest node reached, false.
  EXPECT_FALSE(Tree->SelectPath(P(".hid/sub")));
  EXPECT_EQ(Tree->Directory(), Root + "/");
  // Without fotSymLinks the link is not listed, so the path stops short and the call returns
  // false.
  EXPECT_FALSE(Tree->SelectPath(P("link")));
  Tree->SetOptions(FolderOptionBit(fotSymLinks) | FolderOptionBit(fotHidden));
  EXPECT_TRUE(Tree->SelectPath(P("link")));
  EXPECT_TRUE(Tree->SelectPath(P(".hid/sub")));
  // A missing folder changes nothing.
  int32_t events = 0;
  Tree->OnDirChanged = [&](TObject*) { ++events; };
  const int32_t count = Tree->Items().Count();
  EXPECT_FALSE(Tree->SelectPath(P("nowhere")));
  // The selection stays where the previous call left it.
  EXPECT_EQ(Tree->Directory(), P(".hid/sub/"));
  EXPECT_EQ(Tree->Items().Count(), count);
  EXPECT_EQ(events, 0);
}

TEST_F(FolderTreeTest, EventOrderOnSelection) {
  Make("one");
  Make("two");
  ASSERT_TRUE(Tree->SelectPath(Root));
  std::vector<std::string> log;
  Tree->OnClick = [&](TObject*) { log.push_back("click " + Tree->Directory()); };
  Tree->OnChange = [&](TObject*, TTreeNode*) { log.push_back("change " + Tree->Directory()); };
  Tree->OnDirChanged = [&](TObject*) { log.push_back("dir " + Tree->Directory()); };
  Tree->SetSelected(Child(Tree->Selected(), "two"));
  // OnClick sees the old directory; OnChange and OnDirChanged already see the new one.
  EXPECT_EQ(log, (TNames{"click " + Root + "/", "change " + P("two/"), "dir " + P("two/")}));
  log.clear();
  ASSERT_TRUE(Tree->SelectPath(P("one")));  // many selections inside, one event
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("dir ", 0) == 0; }), 1);
  EXPECT_EQ(log.back(), "dir " + P("one/"));
}

TEST_F(FolderTreeTest, MakeSubFolderRefusesUnsafeNames) {
  Make("base");
  ASSERT_TRUE(Tree->SelectPath(P("base")));
  EXPECT_TRUE(Tree->MakeSubFolder("a/b"));
  EXPECT_EQ(Tree->Directory(), P("base/a/b/"));
  EXPECT_TRUE(fs::is_directory(P("base/a/b")));
  ASSERT_TRUE(Tree->SelectPath(P("base")));
  // Two segments are made under base, and the new deepest folder becomes the selection.
  EXPECT_TRUE(Tree->MakeSubFolder("\\c\\d\\"));  // backslashes separate too; outer ones stripped
  EXPECT_EQ(Tree->Directory(), P("base/c/d/"));
  ASSERT_TRUE(Tree->SelectPath(P("base")));
  // Built from Root's own name so that it exists nowhere; the checks after the loop look for it
  // both inside Root and beside it.
  const std::string escape = fs::path(Root).filename().string() + "_escape";  // no such name anywhere
  const std::vector<std::string> bad_names = {"a|b",  "a\"b", "a<b", "a>b", "a\nb", "t\x1f", "../" + escape,
                                              "a/../../" + escape, "./x", "a//b", "", "///", ".dot", "a/.git"};
  for (const std::string& bad : bad_names) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Tree->MakeSubFolder(bad));
    // A refused name leaves the selection on base.
    EXPECT_EQ(Tree->Directory(), P("base/"));
  }
  EXPECT_FALSE(fs::exists(P("x")));
  EXPECT_FALSE(fs::exists(P(escape)));
  EXPECT_FALSE(fs::exists(fs::path(Root).parent_path() / escape));
  Tree->SetOptions(FolderOptionBit(fotHidden));
  ASSERT_TRUE(Tree->SelectPath(P("base")));
  EXPECT_TRUE(Tree->MakeSubFolder(".dot"));
  EXPECT_EQ(Tree->Directory(), P("base/.dot/"));
  // With no items nothing is selected, so there is no folder to make one in.
  Tree->Items().Clear();
  EXPECT_FALSE(Tree->MakeSubFolder("nothing selected"));
}

TEST_F(FolderTreeTest, RemoveSelectedFolder) {
  Make("full");
  Make("empty");
  Make("target");
  FDir.Write("full/keep.txt", "x");
  fs::create_directory_symlink(P("target"), P("link"));
  Tree->SetOptions(FolderOptionBit(fotSymLinks));
  ASSERT_TRUE(Tree->SelectPath(P("full")));
  // A folder holding a file is refused and stays selected.
  EXPECT_FALSE(Tree->RemoveSelectedFolder());
  EXPECT_EQ(Tree->Directory(), P("full/"));
  ASSERT_TRUE(Tree->SelectPath(P("link")));
  EXPECT_FALSE(Tree->RemoveSelectedFolder());  // a link is never removed, nor its target
  EXPECT_TRUE(fs::is_directory(P("target")));
  EXPECT_TRUE(fs::is_symlink(P("link")));
  ASSERT_TRUE(Tree->SelectPath(P("empty")));
  EXPECT_TRUE(Tree->RemoveSelectedFolder());
  EXPECT_FALSE(fs::exists(P("empty")));
  // After removal the parent is selected and reloaded without the removed folder.
  EXPECT_EQ(Tree->Directory(), Root + "/");
  EXPECT_EQ(ChildTexts(Tree->Selected()), (TNames{"full", "link", "target"}));
  Tree->Reset();
  EXPECT_FALSE(Tree->RemoveSelectedFolder());  // never the root
}

TEST_F(FolderTreeTest, RefreshAfterOutsideRemovalSelectsNearestParent) {
  Make("x/y/z");
  ASSERT_TRUE(Tree->SelectPath(P("x/y/z")));
  int32_t events = 0;
  Tree->OnDirChanged = [&](TObject*) { ++events; };
  fs::remove_all(P("x/y"));
  Tree->RefreshTree();
  // The climb stops at x, the nearest ancestor still on disk, with one event. A second refresh
  // finds nothing changed and fires none.
  EXPECT_EQ(Tree->Directory(), P("x/"));
  EXPECT_EQ(events, 1);
  Tree->RefreshTree();
  EXPECT_EQ(events, 1);
}

TEST_F(FolderTreeTest, UnreadableFolders) {
  // The root user is not held back by permission bits, so the test would see the locked folder's
  // contents.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  Make("locked/inner");
  Make("open");
  fs::permissions(P("locked"), fs::perms::none);
  ASSERT_TRUE(Tree->SelectPath(Root));
  EXPECT_FALSE(Child(Tree->Selected(), "locked")->HasChildren());
  std::vector<TSubDir> dirs;
  EXPECT_FALSE(Tree->GetSubDirs(P("locked"), dirs));
  // Restores access so the temporary folder can be removed.
  fs::permissions(P("locked"), fs::perms::owner_all);
}

TEST_F(FolderTreeTest, ColoursCursorAndDesignTime) {
  Tree->SetColor(clYellow);
  Tree->SetEnabled(false);
  // A disabled tree shows clBtnFace; a colour set meanwhile is kept and shown once it is enabled
  // again.
  EXPECT_EQ(Tree->Color(), clBtnFace);
  Tree->SetColor(clAqua);  // kept for later
  EXPECT_EQ(Tree->Color(), clBtnFace);
  Tree->SetEnabled(true);
  EXPECT_EQ(Tree->Color(), clAqua);
  Tree->BeginLoading();
  Tree->SetColor(clBlack);
  Tree->EndLoading();
  // A colour set between BeginLoading and EndLoading does not show; the tree ends up white.
  EXPECT_EQ(Tree->Color(), clWhite);

  Make("sub/inner");
  Screen().ClearCursorLog();
  ASSERT_TRUE(Tree->SelectPath(P("sub")));
  const std::vector<TCursor>& log = Screen().CursorLog();
  ASSERT_GE(log.size(), 2u);
  // Loading during SelectPath shows the hourglass first and restores the default cursor last.
  EXPECT_EQ(log[0], crHourGlass);
  EXPECT_EQ(log.back(), crDefault);
  // Designing: nothing is loaded, the placeholders stay.
  Tree->SetState(csDesigning, true);
  Tree->Reset();
  Tree->Items().GetFirstNode()->Expand(false);
  EXPECT_EQ(ChildTexts(Tree->Items().GetFirstNode()), TNames{"Child"});
  Tree->SetState(csDesigning, false);
}

}  // namespace
}  // namespace vexa::testing
