// TColSel: slots and their indices, selecting by colour, the palettes and
// the names they offer, the colour dialog scripted through the modal
// handler, and the pixels of an entry.

#include <functional>

#include "DialsTest.h"
#include "controls/Vexa_Colsel.h"
#include "fundora/Vexa_vexacolors.h"
#include "platform/ui/Vexa_dialogs.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa::testing {
namespace {

class ColSelTest : public DialsTest {
protected:
  void SetUp() override {
    DialsTest::SetUp();
    Form.SetBounds(0, 0, 300, 260);
    Form.SetColor(clWhite);
    Sel = new TColSel(&Form);
    Sel->SetParent(&Form);
    Sel->SetBounds(10, 10, 160, 21);
    Sel->OnColorNameChange = [this](TObject*, std::string& Name) { Offered.push_back(Name); };
    Sel->OnChange = [this](TObject*) { ++Changes; };
    Form.Show();
    Form.SetActiveControl(nullptr);
  }
  void TearDown() override {
    Sim.Leave();
    DialsTest::TearDown();
  }
  std::vector<std::string> Names() const { return Sel->Items().Items(); }
  TColSel* Sel = nullptr;
  std::vector<std::string> Offered;
  int32_t Changes = 0;
  TInputSimulator Sim;
};

TEST_F(ColSelTest, SlotsAndTheirIndices) {
  // The constructor: 47 predefined colours named by their identifiers, 20
  // offered, none editable, no name offered to the handler (it came later).
  EXPECT_EQ(Sel->NumColors(), 20);
  EXPECT_EQ(Sel->Items().Count(), 20);
  EXPECT_EQ(Sel->ItemIndex(), 0);
  EXPECT_EQ(Sel->SelColor(), clBlack);
  EXPECT_EQ(Sel->SelColorID(), "clBlack");
  EXPECT_EQ(Sel->Style(), csOwnerDrawFixed);
  EXPECT_EQ(Sel->ColorBarWidth(), 30);
  EXPECT_EQ(Names()[9], "clRed");
  EXPECT_EQ(Names()[19], "clMedGray");
  struct Case {
    int32_t Index;
    TColor Color;
    const char* Name;
    bool Editable;
  };
  const Case cases[] = {
      {-1, 0, "", false}, {0, 0, "", false}, {1, clBlack, "clBlack", false}, {10, clRed, "clRed", false},
      {20, clMedGray, "clMedGray", false}, {21, 0, "", false}, {47, 0, "", false}, {48, 0, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sel->Colors(c.Index), c.Color) << c.Index;
    EXPECT_EQ(Sel->ColorNames(c.Index), c.Name) << c.Index;
    EXPECT_EQ(Sel->ColorEditAllowed(c.Index), c.Editable) << c.Index;
  }
  // Writes outside 1 ... NumColors change nothing.
  for (const int32_t index : {0, 21, 48}) {
    Sel->SetColors(index, clRed);
    Sel->SetColorNames(index, "x");
    Sel->SetColorEditAllowed(index, true);
  }
  Sel->SetNumColors(47);
  EXPECT_EQ(Sel->Colors(21), clScrollBar);
  EXPECT_EQ(Sel->ColorNames(21), "clScrollBar");
  EXPECT_FALSE(Sel->ColorEditAllowed(21));
  EXPECT_TRUE(Offered.empty());
  // NumColors: 0 and 48 ignored; a change selects slot 1 and refills the list.
  Sel->SetSelColor(clLime);
  Sel->SetNumColors(0);
  Sel->SetNumColors(48);
  EXPECT_EQ(Sel->NumColors(), 47);
  EXPECT_EQ(Sel->SelectedSlot(), 11);
  Sel->SetNumColors(5);
  EXPECT_EQ(Sel->SelectedSlot(), 1);
  EXPECT_EQ(Sel->ItemIndex(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy"}));
  // Writing a colour names the slot after it (offered to the handler); the entry follows.
  Sel->SetColors(2, clTeal);
  EXPECT_EQ(Sel->ColorNames(2), "clTeal");
  EXPECT_EQ(Names()[1], "clTeal");
  EXPECT_EQ(Offered, std::vector<std::string>{"clTeal"});
  Sel->SetColors(3, RGB(1, 2, 3));
  EXPECT_EQ(Sel->ColorNames(3), "$00030201");
  // Writing a name stores it as given, without an event; the entry follows.
  Offered.clear();
  Sel->SetColorNames(1, "Ink");
  EXPECT_EQ(Sel->ColorNames(1), "Ink");
  EXPECT_EQ(Names()[0], "Ink");
  EXPECT_EQ(Sel->SelColorID(), "Ink");
  EXPECT_EQ(Sel->ItemIndex(), 0);  // the renamed entry stays selected
  EXPECT_TRUE(Offered.empty());
  Sel->SetItemIndex(-1);
  EXPECT_EQ(Sel->SelColorID(), "");
  // Edit flags.
  Sel->SetColorEditAllowed(4, true);
  EXPECT_TRUE(Sel->ColorEditAllowed(4));
  Sel->SetAllColorEditFlags();
  EXPECT_TRUE(Sel->ColorEditAllowed(5));
  Sel->SetNumColors(47);
  EXPECT_TRUE(Sel->ColorEditAllowed(47));  // all 47 slots, not only the offered ones
  Sel->ResetAllColorEditFlags();
  EXPECT_FALSE(Sel->ColorEditAllowed(1));
  Sel->SetColorBarWidth(-4);
  EXPECT_EQ(Sel->ColorBarWidth(), 30);
}

TEST_F(ColSelTest, SelColorAndFindColorEntry) {
  Sel->SetSelColor(clRed);
  EXPECT_EQ(Sel->SelectedSlot(), 10);
  EXPECT_EQ(Sel->ItemIndex(), 9);
  EXPECT_EQ(Sel->SelColorID(), "clRed");
  // Compared as RGB: the 24-bit value of a named colour finds it.
  Sel->SetSelColor(0x00FFFF);
  EXPECT_EQ(Sel->SelColorID(), "clYellow");
  // A colour that no offered slot has redefines the selected slot.
  Sel->SetSelColor(RGB(10, 20, 30));
  EXPECT_EQ(Sel->SelectedSlot(), 12);
  EXPECT_EQ(Sel->Colors(12), RGB(10, 20, 30));
  EXPECT_EQ(Sel->SelColor(), RGB(10, 20, 30));
  EXPECT_EQ(Sel->SelColorID(), "$001E140A");
  EXPECT_EQ(Names()[11], "$001E140A");
  EXPECT_EQ(Sel->Items().Count(), 20);
  EXPECT_EQ(Offered, std::vector<std::string>{"$001E140A"});
  EXPECT_EQ(Changes, 0);  // code changes fire nothing
  // FindColorEntry: exact colours over all 47 slots, past NumColors too.
  EXPECT_EQ(Sel->FindColorEntry(clRed), 10);
  EXPECT_EQ(Sel->FindColorEntry(clScrollBar), 21);
  EXPECT_EQ(Sel->FindColorEntry(clInfoBk), 45);
  EXPECT_EQ(Sel->FindColorEntry(clGradientActiveCaption), 47);
  EXPECT_EQ(Sel->FindColorEntry(ColorToRGB(clInfoBk)), 0);  // exact: the RGB value is not the system colour
  EXPECT_EQ(Sel->FindColorEntry(RGB(10, 20, 30)), 12);
  EXPECT_EQ(Sel->FindColorEntry(clYellow), 0);  // slot 12 was yellow
}

TEST_F(ColSelTest, PalettesOfferEachNameOnce) {
  Sel->OnColorNameChange = [this](TObject*, std::string& Name) {
    Offered.push_back(Name);
    Name = "*" + Name;
  };
  struct Palette {
    std::function<void()> Load;
    int32_t First;  // 1-based entry of PredefinedColors in slot 1
    int32_t Count;
  };
  const Palette palettes[] = {
      {[this] { Sel->LoadBasicVGAPalette(); }, 1, 16},
      {[this] { Sel->LoadExtendedPalette(); }, 1, 20},
      {[this] { Sel->LoadStandardPalette(); }, 1, 47},
      {[this] { Sel->LoadWindowsSystemPalette(); }, 21, 27},
  };
  for (const Palette& p : palettes) {
    Sel->SetSelColor(clNavy);
    Offered.clear();
    p.Load();
    std::vector<std::string> expected, shown;
    for (int32_t i = 0; i < p.Count; ++i) {
      const TColor c = PredefinedColors[static_cast<size_t>(p.First - 1 + i)];
      expected.push_back(ColorToString(c));
      shown.push_back("*" + ColorToString(c));
      EXPECT_EQ(Sel->Colors(i + 1), c);
    }
    EXPECT_EQ(Offered, expected);
    EXPECT_EQ(Names(), shown);
    EXPECT_EQ(Sel->NumColors(), p.Count);
    EXPECT_EQ(Sel->SelectedSlot(), 1);
    EXPECT_EQ(Sel->ItemIndex(), 0);
  }
  EXPECT_EQ(Sel->ColorNames(1), "*clScrollBar");
}

class ColSelDialogTest : public ColSelTest {
protected:
  void SetUp() override {
    ColSelTest::SetUp();
    Sel->LoadStandardPalette();
    Sel->SetAllColorEditFlags();
    Sel->SetSelColor(clRed);
    Offered.clear();
    SetModalHandler([this](TForm& Dialog) {
      ++Dialogs;
      DialogName = Dialog.Name();
      StartHex = dynamic_cast<TEdit*>(Dialog.FindComponent("HexEdit"))->Text();
      if (Script) Script(Dialog);
    });
  }
  /// Presses and releases the left button at x of the field.
  void PressAt(int32_t X) {
    Sim.MoveTo(*Sel, X, 10);
    Sim.ButtonDown();
    Sim.ButtonUp();
  }
  static void Click(TForm& Dialog, const char* Name) {
    TInputSimulator inner;
    inner.ClickControl(*dynamic_cast<TControl*>(Dialog.FindComponent(Name)));
  }
  int32_t Dialogs = 0;
  std::string DialogName, StartHex;
  std::function<void(TForm&)> Script;
};

TEST_F(ColSelDialogTest, ConfirmRedefinesTheSlot) {
  Script = [](TForm& Dialog) {
    TInputSimulator inner;
    inner.ClickControl(*dynamic_cast<TControl*>(Dialog.FindComponent("HexEdit")));
    inner.Type("\b\b\b\b\b\b336699");
    Click(Dialog, "OKButton");
  };
  PressAt(12);
  EXPECT_EQ(Dialogs, 1);
  EXPECT_EQ(DialogName, "ColorDialog");
  EXPECT_EQ(StartHex, "FF0000");
  EXPECT_EQ(Sel->Colors(10), RGB(0x33, 0x66, 0x99));
  EXPECT_EQ(Sel->SelColor(), RGB(0x33, 0x66, 0x99));
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Offered, std::vector<std::string>{"$00996633"});
  EXPECT_EQ(Sel->ColorNames(10), "$00996633");
  EXPECT_EQ(Sel->SelColorID(), "$00996633");
  EXPECT_TRUE(Sel->DroppedDown());  // then the list opens as usual
  EXPECT_EQ(Sel->HoverIndex(), 9);
  // The dialog took the clicks: nothing is left captured.
  EXPECT_EQ(CaptureControl(), nullptr);
}

TEST_F(ColSelDialogTest, WhatOpensNoDialogOrChangesNothing) {
  // Cancel.
  Script = [](TForm& Dialog) {
    Click(Dialog, "Color12");
    Click(Dialog, "CancelButton");
  };
  PressAt(12);
  EXPECT_EQ(Dialogs, 1);
  EXPECT_EQ(Sel->Colors(10), clRed);
  EXPECT_EQ(Changes, 0);
  EXPECT_TRUE(Offered.empty());
  EXPECT_TRUE(Sel->DroppedDown());
  Sim.PressKey(VK_ESCAPE);
  EXPECT_FALSE(Sel->DroppedDown());
  // The name part of an editable entry.
  TestClock().Advance(600);
  PressAt(80);
  EXPECT_EQ(Dialogs, 1);
  EXPECT_TRUE(Sel->DroppedDown());
  Sim.PressKey(VK_ESCAPE);
  // A non-editable entry.
  Sel->SetColorEditAllowed(10, false);
  TestClock().Advance(600);
  PressAt(12);
  EXPECT_EQ(Dialogs, 1);
  Sim.PressKey(VK_ESCAPE);
  Sel->SetColorEditAllowed(10, true);
  // F4 with the pointer over the bar opens it; after the pointer left, not.
  Sim.MoveTo(*Sel, 12, 10);
  EXPECT_EQ(Sel->MouseArea(), 1);
  Sel->SetFocus();
  Sim.PressKey(VK_F4);
  EXPECT_EQ(Dialogs, 2);
  EXPECT_TRUE(Sel->DroppedDown());
  Sim.PressKey(VK_F4);
  Sim.MoveTo(Form, 250, 200);
  EXPECT_EQ(Sel->MouseArea(), 0);
  Sim.PressKey(VK_F4);
  EXPECT_EQ(Dialogs, 2);
  EXPECT_TRUE(Sel->DroppedDown());
  EXPECT_EQ(Sel->Colors(10), clRed);
}

TEST_F(ColSelTest, PixelsOfAnEntry) {
  Sel->SetNumColors(3);
  Sel->SetColors(1, RGB(181, 181, 181));
  Sel->SetColors(2, RGB(180, 180, 180));
  Sel->SetColors(3, RGB(20, 200, 90));
  Sel->SetAllColorEditFlags();
  Sel->SetDroppedDown(true);
  const TRect list = Sel->DropDownRect();
  ASSERT_FALSE(list.IsEmpty());
  TBitmap shot;
  Form.PaintTo(shot);
  const int32_t rowHeight = Sel->ItemHeight();
  for (int32_t row = 0; row < 3; ++row) {
    const int32_t l = list.Left + 1, t = list.Top + 1 + row * rowHeight, b = t + rowHeight;
    const TColor colour = Sel->Colors(row + 1);
    // The bar: a black line around the slot's colour.
    EXPECT_EQ(ColorAt(shot, l + 3, t + 2), clBlack);
    EXPECT_EQ(ColorAt(shot, l + 32, b - 3), clBlack);
    EXPECT_EQ(ColorAt(shot, l + 20, t + 8), colour);
    // The page outline: black from gray 181 on, white at 180.
    const TColor glyph = ColorAt(shot, l + 5, t + 6);
    if (row < 2) {
      EXPECT_EQ(glyph, row == 0 ? clBlack : clWhite) << row;
    }
    EXPECT_EQ(ColorAt(shot, l + 6, t + 6), colour);
    // The margins in the row's brush: the highlight on the selected row.
    EXPECT_EQ(ColorAt(shot, l + 1, t + 1), row == 0 ? ColorToRGB(clHighlight) : ColorToRGB(clWindow)) << row;
  }
  // A disabled selector: silver and gray, no outline.
  Sel->SetDroppedDown(false);
  Sel->SetColorBarWidth(40);
  Sel->SetEnabled(false);
  Form.PaintTo(shot);
  const TRect field = Rect(12, 12, 10 + 160 - 19, 29);  // the field inside the selector
  EXPECT_EQ(ColorAt(shot, field.Left + 3, field.Top + 2), ColorToRGB(clGray));
  EXPECT_EQ(ColorAt(shot, field.Left + 20, field.Top + 8), ColorToRGB(clSilver));
  EXPECT_EQ(ColorAt(shot, field.Left + 6, field.Top + 6), ColorToRGB(clSilver));
  EXPECT_EQ(ColorAt(shot, field.Left + 1, field.Top + 1), ColorToRGB(clSilver));
  EXPECT_FALSE(PixelsOf(shot, ColorToRGB(clGray)).empty());
}

TEST_F(ColSelTest, TinyAndHugeBarsPaint) {
  Sel->SetAllColorEditFlags();
  TBitmap shot;
  for (const int32_t bar : {0, 1, 11, 12, 1000, INT32_MAX}) {
    Sel->SetColorBarWidth(bar);
    Sel->SetDroppedDown(true);
    Form.PaintTo(shot);
    Sel->SetDroppedDown(false);
  }
  for (const int32_t w : {0, 1, 2, 5}) {
    Sel->SetBounds(10, 10, w, w);
    Form.PaintTo(shot);
  }
  EXPECT_TRUE(Application().HandledExceptions().empty());
}

TEST_F(ColSelTest, LooksLikeItsReferencePicture) {
  Sel->LoadStandardPalette();
  Sel->SetColorEditAllowed(1, true);
  Sel->SetColorEditAllowed(3, true);
  Sel->SetColorEditAllowed(16, true);
  Sel->SetSelColor(clGreen);
  Sel->SetDroppedDown(true);
  TBitmap shot;
  Form.PaintTo(shot);
  ExpectMatchesPicture(shot, "selectors/colsel");
}

}  // namespace
}  // namespace vexa::testing
