// The picture files of the numeric controls: the meter's background and
// anchor, the progress bar's background (BMP, PNG or JPEG) and the on/off
// button's user glyph (BMP), each painted after loading.
// Contract: the meter and the bar never raise (a file they cannot use
// clears the file name); the button raises only EFOpenError or
// EInvalidGraphic and then keeps its pictures; every control paints what it
// took.

#include "FuzzImages.h"
#include "controls/Vexa_Meter.h"
#include "controls/Vexa_ProgBar.h"
#include "controls/Vexa_onoffbut.h"
#include "platform/ui/Vexa_forms.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

constexpr int32_t kWidth = 48;
constexpr int32_t kHeight = 36;

template <class TCtl>
TCtl* Place(TForm& Form) {
  auto* Control = new TCtl(&Form);
  Control->SetParent(&Form);
  Control->SetBounds(0, 0, kWidth, kHeight);
  return Control;
}

void Paint(TForm& Form) {
  TBitmap Shot;
  Form.PaintTo(Shot);
}

void Meter(const std::string& Path) {
  TForm Form(nullptr);
  Form.SetBounds(0, 0, kWidth, kHeight);
  TMeter* M = Place<TMeter>(Form);
  CallGuarded<>("TMeter::SetBackGroundImg", [&] { M->SetBackGroundImg(Path); });
  CallGuarded<>("TMeter::SetAnchorImage", [&] { M->SetAnchorImage(Path); });
  Require(M->BackGroundImg().empty() || M->BackGroundImg() == Path, "TMeter: background file name");
  CallGuarded<>("TMeter paint", [&] { Paint(Form); });
}

void ProgBar(const std::string& Path) {
  TForm Form(nullptr);
  Form.SetBounds(0, 0, kWidth, kHeight);
  TProgBar* P = Place<TProgBar>(Form);
  CallGuarded<>("TProgBar::SetBackGroundImg", [&] { P->SetBackGroundImg(Path); });
  CallGuarded<>("TProgBar paint", [&] { Paint(Form); });
}

void OnOffButton(const std::string& Path) {
  TForm Form(nullptr);
  Form.SetBounds(0, 0, kWidth, kHeight);
  TOnOffBut* B = Place<TOnOffBut>(Form);
  B->SetButtonStyle(oobsUser);
  const TShape Before = ShapeOf(B->UserPicture(1));
  if (CallGuarded<EFOpenError, EInvalidGraphic>("TOnOffBut::LoadUserGlyph", [&] { B->LoadUserGlyph(Path); })) {
    RequireUnchanged("TOnOffBut::LoadUserGlyph", Before, ShapeOf(B->UserPicture(1)));
    return;
  }
  CallGuarded<>("TOnOffBut paint", [&] { Paint(Form); });
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  ImageSetup();
  const TScratchFile In("control_picture");
  const std::string& Path = In.Write(Bytes(Data, Size));
  Meter(Path);
  ProgBar(Path);
  OnOffButton(Path);
  return 0;
}
