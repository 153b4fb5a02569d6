#pragma once
// Shared pieces of the table editor tests: an editor on a shown form, the
// mouse and keys of a user, and a recorder of the editor's events.

#include <gtest/gtest.h>

#include <string>

#include "controls/Vexa_ntabed.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "support/ControlTest.h"
#include "support/Pictures.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {

class NTabEdTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    PinTestFont();
    Clipboard().Clear();
  }
  void TearDown() override {
    Clipboard().Clear();
    SetFontFileOverride("");
    FormTest::TearDown();
  }
  /// An editor filling a shown form of W x H at the screen's origin (so
  /// that screen and client coordinates agree).
  TNTabEd* Make(int32_t W = 400, int32_t H = 240) {
    Form.SetBounds(0, 0, W, H);
    Form.SetColor(clWhite);
    Ed = Place(&Form, new TNTabEd(&Form), 0, 0, W, H);
    Form.Show();
    Ed->SetFocus();
    return Ed;
  }
  /// The client rectangle of a data cell (grid cell for names with 0).
  TRect DataCell(int32_t c, int32_t r) const {
    return Ed->CellRect(c + (Ed->AttribRowVisible() ? 1 : 0), r + (Ed->AttribColVisible() ? 1 : 0));
  }
  /// A click of its own (time passes first, so that no click counts as
  /// the second of a double click).
  void ClickAt(int32_t X, int32_t Y, TMouseButton Button = mbLeft) {
    TestClock().Advance(1000);
    Sim.MoveTo(*Ed, X, Y);
    Sim.Click(Button);
  }
  void ClickCell(int32_t c, int32_t r, TMouseButton Button = mbLeft) {
    const TRect cell = DataCell(c, r);
    ClickAt(cell.Left + 5, cell.Top + 5, Button);
  }
  /// Chooses an entry of an open menu by its component name.
  void Choose(TPopupMenu& Menu, const std::string& Name) {
    TestClock().Advance(1000);
    TMenuItem* item = Menu.ItemByName(Name);
    ASSERT_NE(item, nullptr) << Name;
    // A submenu entry opens by hovering its parent first.
    if (TMenuItem* parent = item->Parent(); parent && parent != &Menu.Items()) {
      const TRect p = Menu.ItemScreenRect(parent);
      ASSERT_FALSE(p.IsEmpty()) << Name;
      Sim.MoveTo(Form, p.Left + 5, p.Top + 5);
    }
    const TRect r = Menu.ItemScreenRect(item);
    ASSERT_FALSE(r.IsEmpty()) << Name;
    Sim.MoveTo(Form, r.Left + 5, r.Top + 5);
    Sim.Click();
  }
  /// Letters for the editor's events: C change, U setup, M cell states, E
  /// empty states, V paste, H heading, A attribute, L layout, s selection.
  void Record(TEventRecorder& Rec) {
    Ed->OnChange = [&Rec](TObject*) { Rec.Add('C'); };
    Ed->OnChangeSetup = [&Rec](TObject*) { Rec.Add('U'); };
    Ed->OnCellStateChanged = [&Rec](TObject*) { Rec.Add('M'); };
    Ed->OnEmptyStChanged = [&Rec](TObject*) { Rec.Add('E'); };
    Ed->OnPaste = [&Rec](TObject*) { Rec.Add('V'); };
    Ed->OnHeadingChanged = [&Rec](TObject*) { Rec.Add('H'); };
    Ed->OnAttributeChanged = [&Rec](TObject*) { Rec.Add('A'); };
    Ed->OnLayoutChanged = [&Rec](TObject*) { Rec.Add('L'); };
    Ed->OnSelectionChanged = [&Rec](TObject*) { Rec.Add('s'); };
  }

  TNTabEd* Ed = nullptr;
  TInputSimulator Sim;
};

}  // namespace vexa::testing
