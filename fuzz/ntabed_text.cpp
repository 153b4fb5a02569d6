// Clipboard text and typed text in the numeric table editor (TNTabEd).
// Input: an option byte (bits 0-2 the start column, 3-5 the start row of
// an 8 x 8 editor, 6 a value range of -1000 .. 1000, 7 the attribute row
// shown), then the text, which goes to the clipboard.
// Contract:
// - GetClipMatrixSize succeeds with counts >= 0;
// - Extract changes no cell outside the block it selects (the block its
//   reading covers, clipped to the table), no protected cell, no state bit
//   other than 1 and 2, never grows the table; every value it writes is
//   within the active range;
// - the first line, typed into a numeric cell, a nominal cell and a column
//   heading: bit 1 of a cell is set exactly when the text does not convert
//   (numbers: "," as ".", blanks trimmed; nominal cells: an identifier in
//   any case, or a decimal integer); a converted value lies in the range;
//   the heading becomes the line cut to 50 bytes;
// - nothing throws.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzContract.h"
#include "controls/Vexa_ntabed.h"
#include "controls/internal/Vexa_ntabed_text.h"
#include "foundation/Vexa_math1.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_headless.h"
#include "platform/ui/Vexa_input.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

constexpr int32_t kSize = 8;
constexpr double kRange = 1000;
/// Typed lines longer than this are cut (typing is the slow part).
constexpr size_t kMaxTyped = 4096;

bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

/// The editor on a shown form, made once.
struct TBench {
  TForm Form{nullptr};
  TNTabEd* Ed = nullptr;
  TBench() {
    Form.SetBounds(0, 0, 600, 300);
    Ed = new TNTabEd(&Form);
    Ed->SetParent(&Form);
    Ed->SetBounds(0, 0, 600, 300);
    Form.Show();
  }
};

/// The prefilled table: values c * 10 + r, a protected diagonal, marks, a
/// nominal column 8 with two identifiers.
void Prefill(TNTabEd& Ed) {
  Ed.SetAttribRowVisible(true);
  Ed.SetVRangeLow(0);
  Ed.SetVRangeHigh(0);
  Ed.Redimension(kSize, kSize);
  TDataTable& t = *Ed.Data();
  t.Clear();
  t.ClearNominalIDs(kSize);
  t.SetMScaleType(kSize, stInterval);
  for (int32_t c = 1; c <= kSize; ++c)
    for (int32_t r = 1; r <= kSize; ++r) {
      t.NumericData()->SetElem(c, r, c * 10 + r);
      uint8_t state = static_cast<uint8_t>(((c + r) % 3 == 0 ? csMark1 : 0) | (c == r ? csProtected : 0));
      if ((c * r) % 5 == 0) state = static_cast<uint8_t>(state | csEmpty);
      t.SetCellState(c, r, state);
    }
  t.AddNominalID(kSize, "alpha");
  t.AddNominalID(kSize, "Beta");
}

struct TCellCopy {
  double Values[kSize + 1][kSize + 1];
  uint8_t States[kSize + 1][kSize + 1];
};

TCellCopy Snapshot(const TNTabEd& Ed) {
  TCellCopy s{};
  for (int32_t c = 1; c <= kSize; ++c)
    for (int32_t r = 1; r <= kSize; ++r) {
      s.Values[c][r] = Ed.Data()->NumericData()->Elem(c, r);
      s.States[c][r] = Ed.CellState(c, r);
    }
  return s;
}

bool InRange(double x, bool Active) { return !Active || (x >= -kRange && x <= kRange); }

void CheckExtract(TNTabEd& Ed, bool RangeActive) {
  const TCellCopy before = Snapshot(Ed);
  const TGridRect start = Ed.Selection();
  const bool ok = Ed.ExtractFromClipboard();
  Require(ok, "Extract refused clipboard text");
  Require(Ed.NrOfColumns() == kSize && Ed.NrOfRows() == kSize, "Extract changed the table's size");
  const TGridRect block = Ed.Selection();
  Require(block.Left == start.Left && block.Top == start.Top, "Extract moved the block's corner");
  const ntabed_detail::TClipShape shape = ntabed_detail::MeasureClipText(Clipboard().AsText(), false);
  Require(block.Right == std::min<int64_t>(kSize, int64_t{start.Left} + std::max(shape.Cols, 1) - 1) &&
              block.Bottom == std::min<int64_t>(kSize, int64_t{start.Top} + std::max(shape.Rows, 1) - 1),
          "Extract selected another block than it read");
  for (int32_t c = 1; c <= kSize; ++c)
    for (int32_t r = 1; r <= kSize; ++r) {
      const double v = Ed.Data()->NumericData()->Elem(c, r);
      const uint8_t s = Ed.CellState(c, r);
      const bool inside = c >= block.Left && c <= block.Right && r >= block.Top && r <= block.Bottom;
      const bool same = SameBits(v, before.Values[c][r]) && s == before.States[c][r];
      if (!inside || (before.States[c][r] & csProtected)) {
        Require(same, "Extract changed cell " + std::to_string(c) + "," + std::to_string(r) + " outside its block");
        continue;
      }
      Require((s & ~(csNoNumber | csEmpty)) == (before.States[c][r] & ~(csNoNumber | csEmpty)),
              "Extract changed a state bit other than 1 and 2");
      if (!SameBits(v, before.Values[c][r]))
        Require(std::isfinite(v) && InRange(v, RangeActive), "Extract wrote a value outside the range");
    }
}

/// Types Line into the cell through the in-place editor and commits it.
void TypeInto(TNTabEd& Ed, int32_t c, int32_t r, const std::string& Line) {
  Ed.SetCellState(c, r, 0);
  Ed.SetSelection({c, r, c, r});
  Ed.ShowEditor();
  Require(Ed.EditorMode(), "the editor did not open on an unprotected cell");
  Ed.InplaceEditor()->SelectAll();
  Ed.InplaceEditor()->InsertText(Line.empty() ? std::string(" ") : Line);
  Ed.HideEditor();
}

void CheckTyping(TNTabEd& Ed, const std::string& Line, bool RangeActive) {
  // A numeric cell.
  const double before = Ed.Data()->NumericData()->Elem(2, 1);
  TypeInto(Ed, 2, 1, Line);
  std::string s = Line.empty() ? std::string(" ") : Line;
  for (char& ch : s)
    if (ch == ',') ch = '.';
  double x = 0;
  const bool converts = TryStrToFloat(Trim(s), x, '.');
  const double after = Ed.Data()->NumericData()->Elem(2, 1);
  Require(((Ed.CellState(2, 1) & csNoNumber) != 0) == !converts, "numeric cell: bit 1 does not match the text");
  if (converts) Require(InRange(after, RangeActive), "numeric cell: value outside the range");
  else Require(SameBits(after, before), "numeric cell: a text that does not convert changed the value");
  // A nominal cell.
  TypeInto(Ed, kSize, 3, Line);
  const std::string t = Trim(Line.empty() ? std::string(" ") : Line);
  const bool nominal = Ed.Data()->OrdinalOfNominalID(kSize, t, true) >= 0 || IsValidDecInt(t);
  Require(((Ed.CellState(kSize, 3) & csNoNumber) != 0) == !nominal, "nominal cell: bit 1 does not match the text");
  // A heading, through the header popup's name editor.
  TInputSimulator sim;
  const TRect head = Ed.CellRect(3 + (Ed.AttribRowVisible() ? 1 : 0), 0);
  sim.MoveTo(Ed, head.Left + 3, head.Top + 3);
  sim.Click(mbRight);
  Require(Ed.HeaderPopup().IsOpen(), "heading: no header popup");
  Ed.HeaderPopup().CloseMenu();
  Ed.HeaderPopup().ItemByName("HIt1")->Click();
  Require(Ed.NameEditing(), "heading: no name editor");
  Ed.NameEditor()->SetText(Line);
  sim.PressKey(VK_RETURN);
  Require(!Ed.NameEditing(), "heading: Enter did not close the name editor");
  Require(Ed.ColName(3) == CutDTText(Line, kDTNameCapacity), "heading: not the line cut to 50 bytes");
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  if (Size < 1) return 0;
  static TBench bench;
  TNTabEd& ed = *bench.Ed;
  const uint8_t option = Data[0];
  const std::string text = Bytes(Data + 1, Size - 1);
  const bool rangeActive = (option & 0x40) != 0;
  CallGuarded<>("the editor", [&] {
    Prefill(ed);
    ed.SetAttribRowVisible((option & 0x80) != 0);
    if (rangeActive) {
      ed.SetVRangeLow(kRange);  // reversed on purpose: exchanged at use
      ed.SetVRangeHigh(-kRange);
    }
    Clipboard().SetAsText(text);
    int32_t nc = 0, nr = 0;
    Require(ed.GetClipMatrixSize(nc, nr) && nc >= 0 && nr >= 0, "GetClipMatrixSize");
    const int32_t c0 = (option & 7) + 1, r0 = ((option >> 3) & 7) + 1;
    ed.SetSelection({c0, r0, c0, r0});
    CheckExtract(ed, rangeActive);
    const size_t end = text.find_first_of("\r\n");
    const std::string line = text.substr(0, std::min(end == std::string::npos ? text.size() : end, kMaxTyped));
    CheckTyping(ed, line, rangeActive);
  });
  Clipboard().Clear();
  return 0;
}
