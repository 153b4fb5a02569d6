// The sheet of the numeric fields: TNumIO2 in telling states, a TNumIO and
// TNumLab in every display type.

#include "tools/NumIOSheets.h"

#include "controls/Vexa_NumIO.h"
#include "controls/Vexa_NumLab.h"
#include "tools/PlaceControl.h"
#include "platform/ui/Vexa_extctrls.h"
#include "platform/ui/Vexa_forms.h"

namespace {

using namespace vexa;

using tools::Place;

// The form is shown before the controls are placed. The left column stacks TNumIO2 fields with a
// TNumIO below them, x 270 holds one TNumLab per display type, and x 420 holds the special labels.
void NumIOSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 560, 420);
  form.SetColor(clWhite);
  form.Show();
  int32_t y = 4;
  // Each call places a 250-wide field at y and moves y down by its height plus 4. Traced through,
  // the fields land at y 4, 36, 80, 112, 144, 176, 208 and 240, and the TNumIO goes at 272.
  auto field = [&](int32_t H = 28) {
    auto* f = Place<TNumIO2>(form, form, 4, y, 250, H);
    y += H + 4;
    return f;
  };
  field()->SetValue(12.5);  // plain
  auto* full = field(40);   // captions, buttons, checked freeze box, gauge
  full->SetLeftText("f");
  full->SetRightText("Hz");
  full->SetButVisible(true);
  full->SetFreezeBoxVisible(true);
  full->SetGaugeVisible(true);
  full->SetGaugeWidth(150);
  full->SetValue(640);
  full->SetFreezeBoxChecked(true);
  auto* out = field();  // out of range
  out->SetLeftText("out");
  out->SetValue(2000);
  auto* disabled = field();
  disabled->SetLeftText("off");
  disabled->SetValue(3);
  disabled->SetEnabled(false);
  auto* selected = field();  // a selection, shown without focus
  selected->SetHideSelection(false);
  selected->SetValue(123.25);
  selected->SetSelBegin(1);
  selected->SetSelEnd(4);
  const TAlignment alignments[] = {taLeftJustify, taCenter, taRightJustify};
  for (TAlignment a : alignments) {
    auto* f = field();
    f->SetAlignment(a);
    f->SetLeftText("L");
    f->SetLeftTextAlignment(a);
    f->SetInputFormat(itInt);
    f->SetValue(42);
  }
  auto* edit = Place<TNumIO>(form, form, 4, y, 150, 24);
  edit->SetRangeHigh(100);
  edit->SetInputFormat(itFixPoint);
  edit->SetValue(42.5);

  // labels, one per display type
  const TDisplay types[] = {dtFloat, dtFixP, dtExp, dtHex, dtZeroInt, dtInt, dtDateTime, dtState,
                            dtBin, dtOct, dtDeg, dtDegMin, dtDegMinSec, dtEEng, dtEEngNoDP};
  // With fifteen types stepped 24 apart from y 4, the last label starts at 340 and ends at 362,
  // inside the 420-high form.
  int32_t ly = 4;
  for (TDisplay t : types) {
    auto* label = Place<TNumLab>(form, form, 270, ly, 140, 22);
    label->SetLabelWidth(90);
    label->SetLeftSpace(10);
    label->SetDisplayType(t);
    label->SetPrecision(t == dtZeroInt ? 5 : 2);
    label->SetValue(t == dtDateTime ? 46000.5 : 47.25);
    ly += 24;
  }
  auto* overflow = Place<TNumLab>(form, form, 420, 4, 130, 22);
  overflow->SetLeftSpace(10);
  overflow->SetValue(1e20);
  auto* empty = Place<TNumLab>(form, form, 420, 28, 130, 22);
  empty->SetLeftSpace(10);
  empty->SetEmpty(true);
  auto* off = Place<TNumLab>(form, form, 420, 52, 130, 22);
  off->SetLeftSpace(30);
  off->SetLeftText("off");
  off->SetValue(1);
  off->SetEnabled(false);
  auto* panel = Place<TPanel>(form, form, 420, 80, 130, 40);
  panel->SetColor(clAqua);
  // This label is parented on the panel but owned by the form, so its position 4,8 is measured
  // inside the panel. Being transparent, it lets the panel's aqua colour show through.
  auto* clear = Place<TNumLab>(*panel, form, 4, 8, 120, 24);
  clear->SetLeftText("T");
  clear->SetLeftSpace(25);
  clear->SetTransparent(true);
  clear->SetValue(-1.5);
  form.PaintTo(Picture);
}

}  // namespace

namespace vexa::tools {

// The same static array keeps the returned span valid after the call.
std::span<const TSheet> NumIOSheets() {
  static const TSheet sheets[] = {{"numio.png", NumIOSheet}};
  return sheets;
}

}  // namespace vexa::tools
