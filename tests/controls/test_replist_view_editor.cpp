// The report list view's row editor, scripted through the modal handler:
// fields of each kind filled from cells and defaults, names and places,
// Enter, Cancel, untouched unreadable fields, the container form, the
// format request and the freeing of the run-time parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RepListViewTest.h"
#include "controls/Vexa_NumIO.h"
#include "platform/Vexa_dateutils.h"
#include "platform/ui/Vexa_datetimepicker.h"

namespace vexa::testing {
namespace {

// Every test starts with a view of six columns and seven rows, where each column's format gives
// one kind of field and some cells of row 7 are filled.
class RowEditorTest : public RepListViewTest {
protected:
  void SetUp() override {
    RepListViewTest::SetUp();
    Make();
    View->SetNrOfColumns(6);
    View->SetNrOfRows(7);
    const char* names[] = {"Name", "Kind", "Range", "Date", "Index", "Key"};
    // As the expectations below show, these formats give a plain edit, an editable combo box 120
    // wide, a pick-only list, a date picker, an integer NumIO and a read-only edit.
    const char* formats[] = {"[s]", "[c][120]x|y|z", "[l:3]a|b|c", "[dyyyy-MM-dd]2024-02-29", "[i]rix3", "[#s]fixed"};
    for (int32_t c = 1; c <= 6; ++c) {
      View->SetHeader(c, names[c - 1]);
      View->SetColumnFormat(c, formats[c - 1]);
    }
    View->SetElem(1, 7, "abc");
    View->SetElem(3, 7, "b");
  }
  // Looks up a run-time field by its name with the "runtime_rlre_" prefix and checks that it has
  // the expected type.
  template <class T>
  static T* Field(TForm& Form, const std::string& Name) {
    auto* field = dynamic_cast<T*>(Form.FindComponent("runtime_rlre_" + Name));
    EXPECT_NE(field, nullptr) << Name;
    return field;
  }
  /// The widest column name, measured with the view's font.
  int32_t WidestName() {
    TCanvas& canvas = View->Canvas();
    canvas.Font().Assign(View->Font());
    int32_t widest = 0;
    for (int32_t c = 1; c <= View->NrOfColumns(); ++c) widest = std::max(widest, canvas.TextWidth(View->Header(c)));
    return widest;
  }
  // Counts the components that still carry the run-time prefix, to see whether the editor removed
  // its parts.
  static int32_t RuntimeParts(const TComponent& Owner) {
    int32_t count = 0;
    for (int32_t i = 0; i < Owner.ComponentCount(); ++i)
      count += Owner.Components(i)->Name().starts_with("runtime_rlre_") ? 1 : 0;
    return count;
  }
};

// The modal handler checks placement and values, changes the name field and presses Enter in it,
// which closes the form with mrOk and writes all fields back.
TEST_F(RowEditorTest, FieldsAreFilledPlacedAndWrittenOnEnter) {
  int32_t shown = 0;
  std::string numText;
  SetModalHandler([&](TForm& F) {
    ++shown;
    EXPECT_EQ(F.Caption(), "Editing Row 7");
    EXPECT_EQ(F.BorderStyle(), bsDialog);
    const int32_t e = WidestName();
    auto* label = Field<TLabel>(F, "Label4");
    EXPECT_EQ(label->Caption(), "Date:");
    EXPECT_EQ(label->Left(), 8);
    // Field rows step by 25 from 45. Each label sits 3 pixels below the top of its field, so for
    // row 4 the top is 45 + 100 - 22.
    EXPECT_EQ(label->Top(), 45 + 4 * 25 - 22);
    EXPECT_EQ(label->Width(), e + 8);
    auto* edit = Field<TEdit>(F, "Edit1");
    EXPECT_EQ(edit->Text(), "abc");
    // Fields start 20 pixels right of the widest name, and labels are 8 pixels wider than that
    // name.
    EXPECT_EQ(edit->Left(), e + 20);
    EXPECT_EQ(edit->Top(), 45 + 25 - 25);
    EXPECT_EQ(edit->Width(), 200);
    auto* kind = Field<TComboBox>(F, "CBox2");
    EXPECT_EQ(kind->Style(), csDropDown);
    EXPECT_EQ(kind->Text(), "x");  // the default of an empty cell
    EXPECT_EQ(kind->Width(), 120);
    EXPECT_EQ(kind->Items().Count(), 3);
    auto* range = Field<TComboBox>(F, "CBox3");
    EXPECT_EQ(range->Style(), csDropDownList);
    // "b" is the second of a, b and c.
    EXPECT_EQ(range->ItemIndex(), 1);
    EXPECT_EQ(range->DropDownCount(), 3);
    EXPECT_EQ(Field<TDateTimePicker>(F, "DtPick4")->DateTime(), 45351.0);  // 2024-02-29
    auto* num = Field<TNumIO>(F, "NumIO5");
    EXPECT_EQ(num->InputFormat(), itInt);
    EXPECT_EQ(num->RangeLow(), -1.7e308);
    // The NumIO text is saved here to compare with what gets written back.
    numText = num->Text();
    auto* key = Field<TEdit>(F, "Edit6");
    EXPECT_FALSE(key->Enabled());
    EXPECT_EQ(key->Color(), 0xE0E0E0u);
    const int32_t widest = 200;
    // The form fits the widest field (200), the labels and the margins. Its height is 45, plus 25
    // for each of the six fields, plus 38 for the buttons.
    EXPECT_EQ(F.Width(), widest + e + 20 + 16);
    EXPECT_EQ(F.Height(), 45 + 6 * 25 + 38);
    auto* ok = Field<TButton>(F, "OK");
    auto* cancel = Field<TButton>(F, "Cancel");
    // Cancel sits 81 pixels left of the field edge, and OK sits 85 pixels left of Cancel.
    EXPECT_EQ(cancel->Left(), widest + e + 20 - 81);
    EXPECT_EQ(ok->Left(), cancel->Left() - 85);
    EXPECT_EQ(ok->Caption(), "OK");
    edit->SetText("new");
    F.SetActiveControl(edit);
    Sim.PressKey(VK_RETURN);
  });
  EXPECT_EQ(View->EditRowEntries(7, 10, 20), mrOk);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(View->Elem(1, 7), "new");
  EXPECT_EQ(View->Elem(2, 7), "x");           // default written
  EXPECT_EQ(View->Elem(3, 7), "b");
  EXPECT_EQ(View->Elem(4, 7), "2024-02-29");  // default written
  // The integer field shows "007" for the empty cell, and that same text is written back.
  EXPECT_EQ(numText, "007");
  EXPECT_EQ(View->Elem(5, 7), "007");
  EXPECT_EQ(View->Elem(6, 7), "");            // read-only: no default
}

// Given captions replace the defaults. Cancel leaves every cell unchanged, including empty cells
// whose fields showed defaults.
TEST_F(RowEditorTest, CancelWritesNothingAndCaptionsAreGiven) {
  SetModalHandler([&](TForm& F) {
    EXPECT_EQ(F.Caption(), "Row");
    EXPECT_EQ(Field<TButton>(F, "OK")->Caption(), "Take");
    Field<TEdit>(F, "Edit1")->SetText("changed");
    Sim.ClickControl(*Field<TButton>(F, "Cancel"));
  });
  EXPECT_EQ(View->EditRowEntries(7, 0, 0, "Row", "Take", "Drop"), mrCancel);
  EXPECT_EQ(View->Elem(1, 7), "abc");
  EXPECT_EQ(View->Elem(2, 7), "");
}

// Fields whose cell text cannot be read are not written back when they are left untouched.
TEST_F(RowEditorTest, UntouchedUnreadableFieldsKeepTheirCells) {
  View->SetElem(4, 7, "not a date");
  View->SetElem(5, 7, "abc");
  SetModalHandler([&](TForm& F) { Sim.ClickControl(*Field<TButton>(F, "OK")); });
  EXPECT_EQ(View->EditRowEntries(7, 0, 0), mrOk);
  EXPECT_EQ(View->Elem(4, 7), "not a date");
  EXPECT_EQ(View->Elem(5, 7), "abc");
  EXPECT_EQ(View->Elem(1, 7), "abc");
}

// A date changed in the picker is written back using the column's date pattern.
TEST_F(RowEditorTest, ChangedDatesAreWrittenInThePickersFormat) {
  View->SetElem(4, 7, "2026-07-04");
  SetModalHandler([&](TForm& F) {
    auto* picker = Field<TDateTimePicker>(F, "DtPick4");
    EXPECT_EQ(picker->DateTime(), 46207.0);
    // The new value is one day after the value read from the cell.
    picker->SetDateTime(46208.0);
    Sim.ClickControl(*Field<TButton>(F, "OK"));
  });
  View->EditRowEntries(7, 0, 0);
  EXPECT_EQ(View->Elem(4, 7), "2026-07-05");
}

// With a container form, the fields are placed at the given offsets inside it, no buttons are
// created, and all run-time parts are removed afterwards.
TEST_F(RowEditorTest, ContainerFormTakesTheFieldsAndIsLeftClean) {
  TForm container(nullptr);
  container.SetBounds(0, 0, 100, 50);
  View->OnRequestEditFormat = [](TObject*, int32_t Col, int32_t Row, std::string& Format) {
    // Asks for the largest possible width, which is capped at 4096.
    if (Col == 1 && Row == 7) Format = "[s][2147483647]";
  };
  SetModalHandler([&](TForm& F) {
    EXPECT_EQ(&F, &container);
    const int32_t e = WidestName();
    auto* label = Field<TLabel>(F, "Label1");
    EXPECT_EQ(label->Left(), 30 + 8);
    // The first field row starts 40 below the offset: 40 + 25 - 22.
    EXPECT_EQ(label->Top(), 25 + 40 - 22);
    auto* edit = Field<TEdit>(F, "Edit1");
    EXPECT_EQ(edit->Left(), e + 30 + 20);
    EXPECT_EQ(edit->Width(), 4096);  // widths are limited
    EXPECT_EQ(F.FindComponent("runtime_rlre_OK"), nullptr);
    EXPECT_GE(F.Width(), 4096 + e + 36);
    EXPECT_GE(F.Height(), 6 * 25 + 38);
    edit->SetText("from container");
    // The container has no buttons, so the handler closes it by setting the modal result.
    F.SetModalResult(mrOk);
  });
  EXPECT_EQ(View->EditRowEntries(7, &container, 30, 40), mrOk);
  EXPECT_EQ(View->Elem(1, 7), "from container");
  EXPECT_EQ(RuntimeParts(container), 0);
  EXPECT_EQ(RuntimeParts(*View), 0);
}

// A row outside 1 to 7, a null container or having no columns each mean no form is shown and the
// result is mrNone.
TEST_F(RowEditorTest, NoFormForAnInvalidRowOrNoColumns) {
  int32_t shown = 0;
  SetModalHandler([&](TForm&) { ++shown; });
  EXPECT_EQ(View->EditRowEntries(0, 0, 0), mrNone);
  EXPECT_EQ(View->EditRowEntries(8, 0, 0), mrNone);
  EXPECT_EQ(View->EditRowEntries(7, nullptr, 0, 0), mrNone);
  for (int32_t c = 6; c >= 1; --c) View->RemoveColumn(c);
  EXPECT_EQ(View->EditRowEntries(7, 0, 0), mrNone);
  EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace vexa::testing
