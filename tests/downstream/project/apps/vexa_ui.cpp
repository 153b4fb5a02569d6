// Uses vexa_ui: a form with an edit on the headless backend.
#include <cstdio>

#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_stdctrls.h"

int main() {
  vexa::TForm form(nullptr);
  auto* edit = new vexa::TEdit(&form);
  edit->SetParent(&form);
  edit->SetText("12.5");
  if (edit->Text() != "12.5") return 1;
  std::printf("downstream ok\n");
  return 0;
}
