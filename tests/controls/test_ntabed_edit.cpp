// TNTabEd as a user meets it: typing into cells, the pick list, keys, the
// popups with their masks, captions and commands, the name and comment
// editors, and the clipboard.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "NTabEdTest.h"
#include "platform/ui/Vexa_headless.h"

namespace vexa::testing {
namespace {

// Drives the table editor the way a user would and checks what it stores, shows and reports. Each
// test calls Make() first and then acts through simulated keys, clicks and popup choices, or calls
// the clipboard methods directly. The tests check cell values, cell states, the selection and the
// popup captions. Where a TEventRecorder is attached, it also checks the letters logged for each
// fired event, in order. The fixture adds two helpers: TypeInto commits text through the normal
// Enter path, and RightClickCell opens the data popup over a cell.
class NTabEdEditTest : public NTabEdTest {
protected:
  /// Types Text into the current cell and presses Enter.
  void TypeInto(int32_t c, int32_t r, const std::string& Text) {
    // A one-cell selection makes (c, r) the current cell, so the typed characters open the
    // in-place editor there; Enter then commits, and may also move the current cell if
    // auto-advance is on.
    Ed->SetSelection({c, r, c, r});
    Sim.Type(Text);
    Sim.PressKey(VK_RETURN);
  }
  void RightClickCell(int32_t c, int32_t r) { ClickCell(c, r, mbRight); }
};

// ---------------------------------------------------------------- typing

TEST_F(NTabEdEditTest, TypedNumbersByTheStoringRules) {
  Make();
  // Each case resets the cell to 1.0, sets StateBefore and the Low/High value range, types Text,
  // then expects Stored and StateAfter. "3,5" shows a comma read as the decimal point. Text that
  // does not parse keeps 1.0 and adds csNoNumber. With Low 0 and High 10, typing 12 stores 10.
  // With Low 10 and High 0, 12 also stores 10. With both 0, -12 is stored unchanged.
  const struct {
    const char* Text;
    uint8_t StateBefore;
    double Low, High;
    double Stored;
    uint8_t StateAfter;
  } cases[] = {
      {"3,5", 0, 0, 0, 3.5, 0},
      {" -2.25e1 ", 0, 0, 0, -22.5, 0},
      {"abc", 0, 0, 0, 1.0, csNoNumber},                        // value kept
      {"7", csEmpty | csNoNumber | csMark1, 0, 0, 7, csMark1},  // bits 1, 2 go, marks stay
      {"12", 0, 0, 10, 10, 0},
      {"12", 0, 10, 0, 10, 0},
      {"-12", 0, 0, 0, -12, 0},
      {"", 0, 0, 0, 1.0, csNoNumber},
  };
  for (const auto& c : cases) {
    // Reset before every case, so the cases where the value is kept can be checked against 1.0
    // whatever an earlier case stored.
    Ed->Data()->NumericData()->SetElem(1, 1, 1.0);
    Ed->Data()->SetCellState(1, 1, c.StateBefore);
    Ed->SetVRangeLow(c.Low);
    Ed->SetVRangeHigh(c.High);
    // Backspace empties the editor's text for the empty case.
    Ed->SetSelection({1, 1, 1, 1});
    // An empty Text cannot start the editor by typing, so F2 opens it on the cell's shown text
    // instead; committing the emptied text keeps 1.0 and sets csNoNumber.
    if (*c.Text == 0) {
      Sim.PressKey(VK_F2);
      Sim.PressKey(VK_BACK);
      Sim.PressKey(VK_RETURN);
    } else {
      TypeInto(1, 1, c.Text);
    }
    // Streaming c.Text names the failing case in the test output.
    EXPECT_EQ(Ed->Elem(1, 1), c.Stored) << c.Text;
    EXPECT_EQ(Ed->CellState(1, 1), c.StateAfter) << c.Text;
  }
}

TEST_F(NTabEdEditTest, EnterAdvancesByTheDirectionAndFiresOnce) {
  Make();
  TEventRecorder rec;
  // The recorder logs one letter per editor event; rec.Text() returns the whole log.
  Record(rec);
  TypeInto(1, 1, "4");
  EXPECT_EQ(Ed->CurrentRow(), 2);
  EXPECT_EQ(Ed->CurrentCol(), 1);
  // After a single commit the log is exactly "Cs", so no event fires twice for one Enter.
  EXPECT_EQ(rec.Text(), "Cs");
  // Horizontal advance moves from (1,1) to column 2 and leaves the row alone.
  Ed->SetAutoAdvanceDir(orHorizontal);
  TypeInto(1, 1, "5");
  EXPECT_EQ(Ed->CurrentCol(), 2);
  EXPECT_EQ(Ed->Elem(1, 1), 5);
  // With auto-advance off, Enter stores 6 and closes the editor, but the current cell stays at
  // (2,2).
  Ed->SetAutoAdvance(false);
  TypeInto(2, 2, "6");
  EXPECT_EQ(Ed->Elem(2, 2), 6);
  EXPECT_EQ(Ed->CurrentCol(), 2);
  EXPECT_EQ(Ed->CurrentRow(), 2);
  EXPECT_FALSE(Ed->EditorMode());
}

TEST_F(NTabEdEditTest, EscapeCancelsAndProtectionAndReadOnlyStopTyping) {
  Make();
  Ed->SetSelection({1, 1, 1, 1});
  Sim.Type("9");
  ASSERT_TRUE(Ed->EditorMode());
  // Escape closes the editor without storing, so (1,1) keeps its initial 0.
  Sim.PressKey(VK_ESCAPE);
  EXPECT_FALSE(Ed->EditorMode());
  EXPECT_EQ(Ed->Elem(1, 1), 0);
  // A protected cell refuses both typed text and F2.
  Ed->SetCellState(2, 2, csProtected);
  TypeInto(2, 2, "9");
  EXPECT_EQ(Ed->Elem(2, 2), 0);
  Ed->SetSelection({2, 2, 2, 2});
  Sim.PressKey(VK_F2);
  EXPECT_FALSE(Ed->EditorMode());
  // Read-only applies to every cell, including the unprotected (1,1).
  Ed->SetDataReadOnly(true);
  TypeInto(1, 1, "9");
  EXPECT_EQ(Ed->Elem(1, 1), 0);
  Sim.PressKey(VK_F2);
  EXPECT_FALSE(Ed->EditorMode());
}

TEST_F(NTabEdEditTest, ASecondClickOnTheSameCellOpensTheEditor) {
  Make();
  // The first click only makes (2,3) current; a click on the already current cell opens the
  // editor, and a click elsewhere closes it.
  ClickCell(2, 3);
  EXPECT_FALSE(Ed->EditorMode());
  ClickCell(2, 3);
  EXPECT_TRUE(Ed->EditorMode());
  ClickCell(1, 1);
  EXPECT_FALSE(Ed->EditorMode());
}

TEST_F(NTabEdEditTest, NominalCellsPickFromTheIdentifiers) {
  Make();
  TDataTable& t = *Ed->Data();
  // Identifiers get numbers: red 0 and green 1 in the order they were added, and blue 5 set
  // explicitly. So the value 1 shows "green".
  t.AddNominalID(2, "red");
  t.AddNominalID(2, "green");
  t.SetNominalID(2, 5, "blue");
  Ed->SetNomEditDropDownCount(3);
  Ed->SetElem(2, 1, 1);
  Ed->SetSelection({2, 1, 2, 1});
  Sim.PressKey(VK_F2);
  auto* editor = dynamic_cast<TInplaceEditList*>(Ed->InplaceEditor());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Text(), "green");
  EXPECT_EQ(editor->EditStyle(), esPickList);
  EXPECT_EQ(editor->DropDownRows(), 3);
  // Choosing list position 2 ("blue") stores 5, not 2: the stored value is the identifier's
  // number, not its place in the list.
  editor->DropDown();
  EXPECT_EQ(editor->PickList(), (std::vector<std::string>{"red", "green", "blue"}));
  editor->SetItemIndex(2);
  editor->CloseUp(true);
  Sim.PressKey(VK_RETURN);
  EXPECT_EQ(t.Elem(2, 1), 5);
  // "RED" matches "red" regardless of case and stores 0. Plain digits store the number itself.
  // "x7" neither matches nor parses, so -3 from the previous case stays. With range 0.6..2.4 the
  // limits round to 1..2 and 9 becomes 2. With range 1.5..3, "red" (0) is raised to 2.
  const struct {
    const char* Text;
    double Low, High;
    double Stored;
    bool Converts;
  } cases[] = {
      {"RED", 0, 0, 0, true},  {"7", 0, 0, 7, true},       {"-3", 0, 0, -3, true}, {"x7", 0, 0, -3, false},
      {"9", 0.6, 2.4, 2, true}, {"red", 1.5, 3, 2, true},  // ordinals clamped to the rounded range
  };
  for (const auto& c : cases) {
    Ed->SetVRangeLow(c.Low);
    Ed->SetVRangeHigh(c.High);
    // The same starting state for every case makes the expected states comparable.
    Ed->Data()->SetCellState(2, 2, csEmpty | csMark2);
    TypeInto(2, 2, c.Text);
    EXPECT_EQ(t.Elem(2, 2), c.Stored) << c.Text;
    const uint8_t state = Ed->CellState(2, 2);
    if (c.Converts) EXPECT_EQ(state, csMark2) << c.Text;  // bits 1 and 2 go, the mark stays
    else EXPECT_EQ(state, csEmpty | csMark2 | csNoNumber) << c.Text;
  }
  // Both limits zero turn clamping off again for the following check.
  Ed->SetVRangeLow(0);
  Ed->SetVRangeHigh(0);
  // An out-of-range ordinal is edited as its digits.
  Ed->SetElem(2, 3, 300);
  Ed->SetSelection({2, 3, 2, 3});
  Sim.PressKey(VK_F2);
  EXPECT_EQ(Ed->InplaceEditor()->Text(), "300");
  // Escape leaves the stored 300 untouched.
  Sim.PressKey(VK_ESCAPE);
}

TEST_F(NTabEdEditTest, EditTextEventsSpeakDataCoordinates) {
  Make();
  Ed->SetAttribColVisible(true);
  int32_t gotC = 0, gotR = 0;
  std::string stored;
  // OnGetEditText replaces the editor's starting text, so the editor shows "8" instead of the
  // cell's own text.
  Ed->OnGetEditText = [&](TObject*, int32_t c, int32_t r, std::string& Text) {
    gotC = c;
    gotR = r;
    Text = "8";
  };
  // OnSetEditText receives the committed text with the same data column and row used for
  // SetSelection.
  Ed->OnSetEditText = [&](TObject*, int32_t c, int32_t r, const std::string& Text) {
    stored = std::to_string(c) + "," + std::to_string(r) + ":" + Text;
  };
  Ed->SetSelection({3, 2, 3, 2});
  Sim.PressKey(VK_F2);
  EXPECT_EQ(gotC, 3);
  EXPECT_EQ(gotR, 2);
  EXPECT_EQ(Ed->InplaceEditor()->Text(), "8");
  // Typing after F2 replaces the "8": the stored text is "1", not "81".
  Sim.Type("1");
  Sim.PressKey(VK_RETURN);
  EXPECT_EQ(stored, "3,2:1");
  // The value is still stored after OnSetEditText has run.
  EXPECT_EQ(Ed->Elem(3, 2), 1);
}

// ---------------------------------------------------------------- popups

TEST_F(NTabEdEditTest, DataPopupPositionMasksCaptionsAndStates) {
  Make();
  TPopupMenu* shown = nullptr;
  Ed->OnBeforePopup = [&](TObject*, TPopupMenu* Menu) { shown = Menu; };
  // Clearing only bit 3 hides and disables the fourth data item, DIt4, so bit n controls item n +
  // 1.
  Ed->SetPopupDMask(~(1 << 3));  // item 4 hidden
  // A 60-character caption reads back as 50 characters.
  Ed->SetPopupDCaptions(2, std::string(60, 'b'));
  Ed->SetPopupMCaptions(2, "Whole column");
  const TRect cell = DataCell(2, 2);
  ClickAt(cell.Left + 5, cell.Top + 6, mbRight);
  TPopupMenu& menu = Ed->DataPopup();
  ASSERT_TRUE(menu.IsOpen());
  EXPECT_EQ(shown, &menu);
  // The menu opens 10 pixels right of and 20 pixels above the click point.
  EXPECT_EQ(menu.PopupPoint(), Point(cell.Left + 5 + 10, cell.Top + 6 - 20));
  EXPECT_EQ(menu.Name(), "PopupDTAction");
  EXPECT_EQ(Ed->PopupDCaptions(1), "Mark as type A");
  EXPECT_EQ(Ed->PopupDCaptions(2), std::string(50, 'b'));
  EXPECT_EQ(Ed->PopupMCaptions(2), "Whole column");
  EXPECT_EQ(menu.ItemByName("M2It2")->Caption(), "Whole column");
  EXPECT_EQ(Ed->PopupUCaptions(4), "All");
  EXPECT_FALSE(menu.ItemByName("DIt4")->Visible());
  EXPECT_FALSE(menu.ItemByName("DIt4")->Enabled());
  EXPECT_TRUE(menu.ItemByName("DIt6")->Enabled());
  EXPECT_FALSE(menu.ItemByName("DIt8")->Enabled());  // nothing copied yet
  // DIt10 carries a 16-pixel-wide bitmap.
  EXPECT_EQ(menu.ItemByName("DIt10")->Bitmap().Width(), 16);
  menu.CloseMenu();
  // After a copy, DIt8 becomes enabled, but read-only (set next) disables it again, together with
  // DIt6 and DIt9.
  Ed->CopyToClipboard();
  Ed->SetDataReadOnly(true);
  ClickAt(cell.Left + 5, cell.Top + 6, mbRight);
  EXPECT_FALSE(menu.ItemByName("DIt6")->Enabled());
  EXPECT_FALSE(menu.ItemByName("DIt8")->Enabled());
  EXPECT_FALSE(menu.ItemByName("DIt9")->Enabled());
  Choose(menu, "DIt10");  // Data Read-Only toggles
  EXPECT_FALSE(Ed->DataReadOnly());
  // With read-only toggled off, the earlier copy makes DIt8 enabled.
  ClickAt(cell.Left + 5, cell.Top + 6, mbRight);
  EXPECT_TRUE(menu.ItemByName("DIt8")->Enabled());
  menu.CloseMenu();
}

TEST_F(NTabEdEditTest, MarkingAColumnThroughThePopup) {
  Make();
  // The right-clicks below do not change this selection, so every command acts on column 2, rows 2
  // to 3.
  Ed->SetSelection({2, 2, 2, 3});
  TEventRecorder rec;
  Record(rec);
  RightClickCell(2, 2);
  // Marking the whole column covers all 4 rows of the table, and the command logs one "M".
  Choose(Ed->DataPopup(), "M1It2");
  EXPECT_EQ(rec.Text(), "M");
  for (int32_t r = 1; r <= 4; ++r) EXPECT_TRUE(Ed->ElemMarkedA(2, r)) << r;
  EXPECT_EQ(Ed->NrOfMarkedDataA(), 4);
  rec.Clear();
  RightClickCell(1, 1);
  Choose(Ed->DataPopup(), "M2It1");  // Range: the selection only
  EXPECT_EQ(Ed->NrOfMarkedDataB(), 2);
  RightClickCell(1, 1);
  Choose(Ed->DataPopup(), "U1It4");  // unmark A everywhere
  EXPECT_EQ(Ed->NrOfMarkedDataA(), 0);
  RightClickCell(1, 1);
  Choose(Ed->DataPopup(), "M1It3");  // rows of the selection
  // Rows 2 and 3 across all 3 columns make 6 cells.
  EXPECT_EQ(Ed->NrOfMarkedDataA(), 6);
  RightClickCell(1, 1);
  Choose(Ed->DataPopup(), "DIt5");
  EXPECT_FALSE(Ed->IfAnyMarked());
  // Each of the four marking commands after the clear logs exactly one "M".
  EXPECT_EQ(rec.Text(), "MMMM");
}

TEST_F(NTabEdEditTest, ClearSelectAllAndEmptyStateCommands) {
  Make();
  Ed->Fill(5);
  Ed->SetCellState(1, 2, csProtected);
  Ed->SetCellState(2, 2, csMark1);
  Ed->SetSelection({1, 1, 2, 2});
  TEventRecorder rec;
  Record(rec);
  // DIt6 zeroes the selected cells and resets their states (csMark1 on (2,2) goes to 0). The
  // protected (1,2) keeps 5, and (3,1) outside the selection keeps 5.
  RightClickCell(1, 1);
  Choose(Ed->DataPopup(), "DIt6");
  EXPECT_EQ(rec.Text(), "CM");
  EXPECT_EQ(Ed->Elem(1, 1), 0);
  EXPECT_EQ(Ed->Elem(1, 2), 5);  // protected: skipped
  EXPECT_EQ(Ed->CellState(2, 2), 0);
  EXPECT_EQ(Ed->Elem(3, 1), 5);
  int cleared = 0;
  // Once OnClear is assigned, one DIt6 choice calls it exactly once.
  Ed->OnClear = [&](TObject*) { ++cleared; };
  RightClickCell(1, 1);
  Choose(Ed->DataPopup(), "DIt6");
  EXPECT_EQ(cleared, 1);
  rec.Clear();
  RightClickCell(1, 1);
  // DIt12 makes the selected cells empty; (3,1) lies outside the selection and stays non-empty.
  Choose(Ed->DataPopup(), "DIt12");
  EXPECT_TRUE(Ed->IsEmpty(1, 1));
  EXPECT_TRUE(Ed->IsEmpty(2, 2));
  EXPECT_FALSE(Ed->IsEmpty(3, 1));
  RightClickCell(1, 1);
  Choose(Ed->DataPopup(), "DIt11");
  // Select-all spans the whole 3 x 4 table.
  EXPECT_EQ(Ed->Selection(), (TGridRect{1, 1, 3, 4}));
  RightClickCell(1, 1);
  Choose(Ed->DataPopup(), "DIt13");
  EXPECT_FALSE(Ed->IsEmpty(1, 1));
  // DIt12, DIt11 and DIt13 log one letter each: E, s, E.
  EXPECT_EQ(rec.Text(), "EsE");
}

TEST_F(NTabEdEditTest, HeaderPopupAndThePrecisionCycle) {
  Make();
  Ed->SetPrecision(2, 0);
  Ed->SetElem(2, 1, 0.25);
  // CellRect takes grid coordinates, which are offset by one from data columns because of the
  // row-name column.
  const TRect head = Ed->CellRect(3, 0);  // the name of data column 2
  ClickAt(head.Left + 4, head.Top + 4, mbRight);
  TPopupMenu& menu = Ed->HeaderPopup();
  ASSERT_TRUE(menu.IsOpen());
  // The header menu opens 20 pixels right of and below the header cell's top-left corner.
  EXPECT_EQ(menu.PopupPoint(), Point(head.Left + 20, head.Top + 20));
  EXPECT_EQ(menu.ItemByName("HIt3")->Caption(), "Select Column");
  EXPECT_EQ(menu.ItemByName("HIt5")->Caption(), "Delete Column");
  EXPECT_TRUE(menu.ItemByName("HIt2")->Enabled());
  // The header is outlined by inversion while the menu is open.
  const TColor outlined = ColorAt(Shot(), head.Left, head.Top + 5);
  // While the menu is open, the header edge pixel is the button-face colour with all 24 colour
  // bits inverted.
  EXPECT_EQ(outlined, ColorToRGB(clBtnFace) ^ 0xFFFFFFu);
  // Starting from precision 0, each HIt2 choice steps the precision through 255, 10, 9 and 8. The
  // first three show 0.25 as " 2.5E-01", and 8 shows "0.25000000".
  const int32_t expected[] = {255, 10, 9, 8};
  const char* texts[] = {" 2.5E-01", " 2.5E-01", " 2.5E-01", "0.25000000"};
  for (int i = 0; i < 4; ++i) {
    Choose(menu, "HIt2");
    EXPECT_EQ(Ed->Precision(2), expected[i]);
    EXPECT_EQ(Ed->CellText(2, 1), texts[i]);
    // HIt2 reopens the menu, so the loop can choose it again without another click.
    ASSERT_TRUE(menu.IsOpen());  // opens again
  }
  Sim.PressKey(VK_ESCAPE);
  EXPECT_FALSE(menu.IsOpen());
  // Closing the menu restores the plain button-face colour.
  EXPECT_EQ(ColorAt(Shot(), head.Left, head.Top + 5), ColorToRGB(clBtnFace));
  // A row header: row captions, no precision.
  const TRect rowHead = Ed->CellRect(0, 3);
  ClickAt(rowHead.Left + 4, rowHead.Top + 4, mbRight);
  EXPECT_EQ(menu.ItemByName("HIt4")->Caption(), "Insert Row");
  // Precision applies only to columns, so HIt2 is disabled on a row header.
  EXPECT_FALSE(menu.ItemByName("HIt2")->Enabled());
  // Clearing bit 2 masks HIt3. Read-only then disables HIt4 and HIt5 as well, while HIt1 (the name
  // editor) stays enabled.
  Ed->SetPopupHMask(~(1 << 2));
  menu.CloseMenu();
  Ed->SetDataReadOnly(true);
  ClickAt(rowHead.Left + 4, rowHead.Top + 4, mbRight);
  EXPECT_FALSE(menu.ItemByName("HIt3")->Enabled());
  EXPECT_FALSE(menu.ItemByName("HIt4")->Enabled());
  EXPECT_FALSE(menu.ItemByName("HIt5")->Enabled());
  EXPECT_TRUE(menu.ItemByName("HIt1")->Enabled());
  menu.CloseMenu();
}

TEST_F(NTabEdEditTest, HeaderCommandsInsertDeleteSelect) {
  Make();
  Ed->SetPrecision(2, 6);
  TEventRecorder rec;
  Record(rec);
  const TRect head = Ed->CellRect(3, 0);
  ClickAt(head.Left + 4, head.Top + 4, mbRight);
  // Inserting at data column 2 makes 4 columns. The new column is named "(...)" with precision 3;
  // the old column moves to 3, keeping its name and precision 6. The whole operation logs one "U".
  Choose(Ed->HeaderPopup(), "HIt4");
  EXPECT_EQ(rec.Text(), "U");
  EXPECT_EQ(Ed->NrOfColumns(), 4);
  EXPECT_EQ(Ed->ColName(2), "(...)");
  EXPECT_EQ(Ed->ColName(3), "C-2");
  EXPECT_EQ(Ed->Precision(2), 3);
  EXPECT_EQ(Ed->Precision(3), 6);
  rec.Clear();
  ClickAt(head.Left + 4, head.Top + 4, mbRight);
  // Deleting the inserted column brings "C-2" back to position 2.
  Choose(Ed->HeaderPopup(), "HIt5");
  EXPECT_EQ(rec.Text(), "U");
  EXPECT_EQ(Ed->ColName(2), "C-2");
  rec.Clear();
  const TRect rowHead = Ed->CellRect(0, 3);
  ClickAt(rowHead.Left + 4, rowHead.Top + 4, mbRight);
  Choose(Ed->HeaderPopup(), "HIt3");
  // On a row header HIt3 selects the whole row, columns 1 to 3.
  EXPECT_EQ(Ed->Selection(), (TGridRect{1, 3, 3, 3}));
  ClickAt(rowHead.Left + 4, rowHead.Top + 4, mbRight);
  Choose(Ed->HeaderPopup(), "HIt4");
  // Inserting a row names it "(...)" and grows the table from 4 to 5 rows.
  EXPECT_EQ(Ed->RowName(3), "(...)");
  EXPECT_EQ(Ed->NrOfRows(), 5);
}

TEST_F(NTabEdEditTest, NameEditorEditsNamesAndAttributes) {
  Make();
  Ed->SetAttribColVisible(true);
  TEventRecorder rec;
  Record(rec);
  const TRect head = Ed->CellRect(2, 0);  // name of data column 1
  ClickAt(head.Left + 4, head.Top + 4, mbRight);
  Choose(Ed->HeaderPopup(), "HIt1");
  ASSERT_TRUE(Ed->NameEditing());
  // The name editor sits 30 pixels right of and 5 pixels below the header cell's top-left corner,
  // and starts with the current name.
  EXPECT_EQ(Ed->NameEditor()->Left(), head.Left + 30);
  EXPECT_EQ(Ed->NameEditor()->Top(), head.Top + 5);
  EXPECT_EQ(Ed->NameEditor()->Text(), "C-1");
  // Clicks do not reach the grid while the name editor is open, so the current column stays 1.
  ClickCell(3, 3);  // clicks are ignored while it is open
  EXPECT_EQ(Ed->CurrentCol(), 1);
  Sim.Type("mass");
  Sim.PressKey(VK_RETURN);
  EXPECT_FALSE(Ed->NameEditing());
  EXPECT_EQ(Ed->ColName(1), "mass");
  EXPECT_EQ(Ed->CurrentRow(), 1);  // the Enter went to the name editor only
  EXPECT_EQ(rec.Text(), "H");
  // Attributes are rounded and kept within 0..255. 300 becomes 255, 12.6 becomes 13, -4 becomes 0,
  // and "12,4" is read as 12.4 and becomes 12. "abc" leaves the previous 12.
  const struct {
    const char* Text;
    int32_t Attribute;
  } cases[] = {{"300", 255}, {"12.6", 13}, {"-4", 0}, {"12,4", 12}, {"abc", 12}};
  const TRect attr = Ed->CellRect(3, 1);  // attribute of data column 2
  for (const auto& c : cases) {
    ClickAt(attr.Left + 4, attr.Top + 4, mbRight);
    Choose(Ed->HeaderPopup(), "HIt1");
    ASSERT_TRUE(Ed->NameEditing());
    // SelectAll makes the typed text replace the current attribute instead of being added to it.
    Ed->NameEditor()->SelectAll();
    Sim.Type(c.Text);
    Sim.PressKey(VK_RETURN);
    EXPECT_EQ(Ed->ColAttrib(2), c.Attribute) << c.Text;
  }
  // Escape cancels.
  const TRect rowName = Ed->CellRect(0, 2);
  ClickAt(rowName.Left + 4, rowName.Top + 4, mbRight);
  Choose(Ed->HeaderPopup(), "HIt1");
  Sim.Type("zzz");
  Sim.PressKey(VK_ESCAPE);
  EXPECT_FALSE(Ed->NameEditing());
  EXPECT_EQ(Ed->RowName(1), "R-1");
}

TEST_F(NTabEdEditTest, CommentEditor) {
  Make(400, 240);
  Ed->SetComment("first");
  TEventRecorder rec;
  Record(rec);
  // (10, 5) lies in the top-left cell, where a right-click opens the comment memo instead of the
  // data popup.
  ClickAt(10, 5, mbRight);
  ASSERT_TRUE(Ed->CommentEditing());
  TMemo* memo = Ed->CommentEditor();
  EXPECT_EQ(memo->Text(), "first");
  EXPECT_EQ(memo->Left(), 80);
  // With Make(400, 240), the memo is 300 pixels wide: 400 - 20 - 80.
  EXPECT_EQ(memo->Width(), 400 - 20 - 80);
  EXPECT_EQ(memo->Height(), 80);
  EXPECT_EQ(memo->Color(), clTeal);
  // Without WantReturns, Enter commits the comment instead of adding a line break, and it does not
  // move the current row.
  EXPECT_FALSE(memo->WantReturns());
  EXPECT_FALSE(Ed->DataPopup().IsOpen());
  Sim.Type(" second");
  Sim.PressKey(VK_RETURN);
  EXPECT_FALSE(Ed->CommentEditing());
  EXPECT_EQ(Ed->Comment(), "first second");
  EXPECT_EQ(rec.Text(), "C");
  EXPECT_EQ(Ed->CurrentRow(), 1);
  // Escape and a click on the top-left cell close it without storing.
  ClickAt(10, 5, mbRight);
  Sim.Type("x");
  Sim.PressKey(VK_ESCAPE);
  EXPECT_EQ(Ed->Comment(), "first second");
  ClickAt(10, 5, mbRight);
  Sim.Type("y");
  // A second right-click on the top-left cell closes the memo, discards "y" and opens no popup.
  ClickAt(10, 5, mbRight);
  EXPECT_FALSE(Ed->CommentEditing());
  EXPECT_FALSE(Ed->DataPopup().IsOpen());
  EXPECT_EQ(Ed->Comment(), "first second");
  Ed->SetCommentEditingAllowed(false);
  ClickAt(10, 5, mbRight);
  EXPECT_FALSE(Ed->CommentEditing());
}

TEST_F(NTabEdEditTest, BlockedBuiltInPopupsLeaveThePopupMenu) {
  Make();
  TPopupMenu own(&Form);
  auto* item = new TMenuItem(&own);
  item->SetCaption("Own");
  own.Items().Add(item);
  // An assigned PopupMenu is ignored while the built-in popups are allowed.
  Ed->SetPopupMenu(&own);
  RightClickCell(1, 1);
  EXPECT_TRUE(Ed->DataPopup().IsOpen());
  EXPECT_FALSE(own.IsOpen());
  Ed->DataPopup().CloseMenu();
  // Blocking the built-in popups shows the own menu instead, even on the top-left cell where the
  // comment editor would otherwise open.
  Ed->SetBlockInternalPopup(true);
  RightClickCell(1, 1);
  EXPECT_FALSE(Ed->DataPopup().IsOpen());
  EXPECT_TRUE(own.IsOpen());
  own.CloseMenu();
  ClickAt(10, 5, mbRight);
  EXPECT_FALSE(Ed->CommentEditing());
  EXPECT_TRUE(own.IsOpen());
  own.CloseMenu();
  // OnContextPopup may keep every menu closed.
  Ed->OnContextPopup = [](TObject*, TPoint, bool& Handled) { Handled = true; };
  RightClickCell(1, 1);
  EXPECT_FALSE(own.IsOpen());
}

TEST_F(NTabEdEditTest, ARightClickKeepsTheSelectionAndHeaders) {
  Make();
  const TRect rowHead = Ed->CellRect(0, 3);
  TBitmap before;
  before.Assign(Shot());
  const TGridRect selection = Ed->Selection();
  RightClickCell(2, 3);
  EXPECT_EQ(Ed->Selection(), selection);
  Ed->DataPopup().CloseMenu();
  const TBitmap& after = Shot();
  // The row 3 header is compared pixel by pixel against the earlier shot; ASSERT stops at the
  // first differing pixel.
  for (int32_t y = rowHead.Top; y < rowHead.Bottom; ++y)
    for (int32_t x = rowHead.Left; x < rowHead.Right; ++x)
      ASSERT_EQ(ColorAt(after, x, y), ColorAt(before, x, y)) << x << "," << y;
}

// ---------------------------------------------------------------- clipboard

TEST_F(NTabEdEditTest, CopyWritesTheBlockText) {
  Make();
  Ed->SetElem(1, 1, 1);
  Ed->SetElem(2, 1, 2);
  Ed->SetElem(1, 2, 3);
  Ed->SetElem(2, 2, 4);
  Ed->SetPrecision(1, 1);
  Ed->SetPrecision(2, 1);
  Ed->SetClipboardUseFullPrec(false);
  Ed->SetSelection({1, 1, 2, 2});
  RightClickCell(1, 1);
  Choose(Ed->DataPopup(), "DIt7");
  // Cells are separated by tabs and each row ends with CRLF, the last row included.
  EXPECT_EQ(Clipboard().AsText(), " 1.0\t2.0\r\n 3.0\t4.0\r\n");
  Ed->SetClipboardUseFullPrec(true);
  // With full precision every value is written with 17 significant digits, so 0.1 appears as
  // 1.0000000000000001E-01. The empty cell is written as "####".
  Ed->SetCellState(2, 1, csEmpty);
  Ed->SetElem(1, 2, 0.1);
  Ed->CopyToClipboard();
  EXPECT_EQ(Clipboard().AsText(),
            "  1.0000000000000000E+00\t####\r\n  1.0000000000000001E-01\t 4.0000000000000000E+00\r\n");
}

TEST_F(NTabEdEditTest, PasteClipsSkipsProtectedCellsAndSelectsTheBlock) {
  Make();
  Ed->Redimension(3, 3);
  // The copied block: 2 x 2 with a marked cell.
  Ed->SetElem(1, 1, 1);
  Ed->SetElem(2, 1, 2);
  Ed->SetElem(1, 2, 3);
  Ed->SetElem(2, 2, 4);
  Ed->SetCellState(2, 2, csMark2);
  Ed->SetSelection({1, 1, 2, 2});
  Ed->CopyToClipboard();
  // The paste target (2,2)..(3,3) includes the protected (3,3), and the 0..2.5 range clamps the
  // values that are written.
  Ed->SetCellState(3, 3, csProtected);
  Ed->SetVRangeLow(0);
  Ed->SetVRangeHigh(2.5);
  Ed->SetSelection({2, 2, 2, 2});
  TEventRecorder rec;
  Record(rec);
  Ed->PasteFromCopy();
  // Source 1 and 2 land at (2,2) and (3,2). Source 3 is clamped to 2.5 at (2,3). Source 4 meets
  // the protected (3,3), which keeps 0. Cell states are copied too: (2,2) takes the state of
  // source (1,1) and loses csMark2.
  EXPECT_EQ(rec.Text(), "sCMV");
  // The table by hand: rows 1..3 of columns 1..3.
  const double expected[3][3] = {{1, 2, 0}, {3, 1, 2}, {0, 2.5, 0}};
  const uint8_t states[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, csProtected}};
  for (int32_t r = 1; r <= 3; ++r)
    for (int32_t c = 1; c <= 3; ++c) {
      EXPECT_EQ(Ed->Elem(c, r), expected[r - 1][c - 1]) << c << "," << r;
      EXPECT_EQ(Ed->CellState(c, r), states[r - 1][c - 1]) << c << "," << r;
    }
  // Afterwards the selection covers the pasted block.
  EXPECT_EQ(Ed->Selection(), (TGridRect{2, 2, 3, 3}));
  // Nothing grows; read-only pastes nothing.
  EXPECT_EQ(Ed->NrOfColumns(), 3);
  Ed->SetDataReadOnly(true);
  Ed->SetSelection({1, 1, 1, 1});
  Ed->PasteFromCopy();
  EXPECT_EQ(Ed->Elem(1, 1), 1);
}

TEST_F(NTabEdEditTest, ExtractFillsTheCoveredBlock) {
  Make();
  Ed->Redimension(5, 5);
  Ed->SetCellState(3, 3, csEmpty | csMark1);
  Ed->SetCellState(4, 3, csProtected);
  Ed->SetElem(4, 3, 9);
  Ed->SetSelection({2, 2, 2, 2});
  Clipboard().SetAsText("1 2,5\t3\r\n-4e1 x 5.5 6\n");
  int32_t nc = 0, nr = 0;
  // Only the first line's three items set the width here.
  ASSERT_TRUE(Ed->GetClipMatrixSize(nc, nr));
  EXPECT_EQ(nc, 3);  // "2,5" is one number here
  EXPECT_EQ(nr, 2);
  TEventRecorder rec;
  Record(rec);
  ASSERT_TRUE(Ed->ExtractFromClipboard());
  EXPECT_EQ(rec.Text(), "sCMV");
  const double row2[] = {1, 2, 5, 3}, row3[] = {-40, 5.5, 9, 0};  // (4, 3) is protected
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Ed->Elem(2 + i, 2), row2[i]) << i;
    EXPECT_EQ(Ed->Elem(2 + i, 3), row3[i]) << i;
  }
  // Storing 5.5 in (3,3) removes csEmpty and keeps csMark1.
  EXPECT_EQ(Ed->CellState(3, 3), csMark1);  // bits 1 and 2 cleared, the mark kept
  EXPECT_EQ(Ed->Selection(), (TGridRect{2, 2, 5, 3}));
  // Nothing beyond the table; "N/A - n/a" gives no number.
  Ed->SetSelection({4, 5, 4, 5});
  // From (4,5), only 7 and 8 fit in the last row. The rest of the first clipboard line and the
  // whole second line fall outside the table, which does not grow.
  Clipboard().SetAsText("7 8 9 10\r\n11");
  ASSERT_TRUE(Ed->ExtractFromClipboard());
  EXPECT_EQ(Ed->Elem(4, 5), 7);
  EXPECT_EQ(Ed->Elem(5, 5), 8);
  EXPECT_EQ(Ed->NrOfColumns(), 5);
  EXPECT_EQ(Ed->NrOfRows(), 5);
  EXPECT_EQ(Ed->Selection(), (TGridRect{4, 5, 5, 5}));
  Clipboard().SetAsText("N/A - n/a");
  Ed->SetSelection({1, 1, 1, 1});
  ASSERT_TRUE(Ed->ExtractFromClipboard());
  // Text with no number leaves (1,1) at 0 and does not set csNoNumber.
  EXPECT_EQ(Ed->Elem(1, 1), 0);
  EXPECT_EQ(Ed->CellState(1, 1), 0);
  Clipboard().Clear();
  // With an empty clipboard both calls return false, and the size call still sets 1 x 1.
  EXPECT_FALSE(Ed->ExtractFromClipboard());
  EXPECT_FALSE(Ed->GetClipMatrixSize(nc, nr));
  EXPECT_EQ(nc, 1);
  EXPECT_EQ(nr, 1);
}

TEST_F(NTabEdEditTest, ExtractReadsOurCopyBack) {
  Make();
  Ed->Redimension(3, 2);
  // The values include -1e300, the smallest subnormal double and 1/3; each must come back
  // bit-for-bit from the copied text.
  const double values[2][3] = {{0.1, -1e300, 5e-324}, {1.0 / 3, 0, 12345.678}};
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t c = 1; c <= 3; ++c) Ed->SetElem(c, r, values[r - 1][c - 1]);
  Ed->SetCellState(2, 1, csNoNumber);  // copied as "####"
  Ed->SetSelection({1, 1, 3, 2});
  Ed->CopyToClipboard();
  int32_t nc = 0, nr = 0;
  ASSERT_TRUE(Ed->GetClipMatrixSize(nc, nr));
  EXPECT_EQ(nc, 3);
  EXPECT_EQ(nr, 2);
  // A second editor without a parent reads the text, so nothing comes from the first editor's own
  // state.
  TNTabEd other(nullptr);
  other.Redimension(3, 2);
  other.Fill(9);
  ASSERT_TRUE(other.ExtractFromClipboard());
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t c = 1; c <= 3; ++c) {
      if (c == 2 && r == 1) continue;
      EXPECT_EQ(other.Elem(c, r), values[r - 1][c - 1]) << c << "," << r;
    }
  // The "####" item still fills its column, so the values after it keep their positions.
  EXPECT_EQ(other.Elem(2, 1), 9);  // the "####" cell keeps its value, marked as no number
  EXPECT_EQ(other.CellState(2, 1), csNoNumber);
  EXPECT_EQ(other.Elem(3, 1), 5e-324);  // later numbers stay in their columns
}

TEST_F(NTabEdEditTest, HugeClipboardTexts) {
  Make();
  std::string text;
  // 50 MiB holds 5,242,880 repetitions of the 10-character item; reserving first avoids repeated
  // reallocation.
  text.reserve(50u << 20);
  while (text.size() < (50u << 20)) text += "+-.-+12.5\t";
  Clipboard().SetAsText(text);
  int32_t nc = 0, nr = 0;
  ASSERT_TRUE(Ed->GetClipMatrixSize(nc, nr));
  EXPECT_EQ(nr, 1);
  // Each repetition counts as one column on a single row.
  EXPECT_GT(nc, 5000000);
  ASSERT_TRUE(Ed->ExtractFromClipboard());
  // The third item reads as 12.5 despite the "+-.-+" before it, and only the table's 3 columns
  // receive values.
  EXPECT_EQ(Ed->Elem(3, 1), 12.5);
  EXPECT_EQ(Ed->NrOfColumns(), 3);
}

}  // namespace
}  // namespace vexa::testing
