#pragma once
// Shared pieces of the numeric control tests: a form to place one control
// on and a shot of what the form shows.

#include <gtest/gtest.h>

#include "support/ControlTest.h"
#include "support/Pictures.h"

namespace vexa::testing {

class DialsTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    PinTestFont();
  }
  void TearDown() override {
    SetFontFileOverride("");
    FormTest::TearDown();
  }
  /// A control of W x H at the top-left of a form of the same size.
  template <typename T>
  T* Make(int32_t W, int32_t H) {
    Form.SetBounds(0, 0, W, H);
    Form.SetColor(clWhite);
    auto* control = new T(&Form);
    control->SetParent(&Form);
    control->SetBounds(0, 0, W, H);
    return control;
  }
};

}  // namespace vexa::testing
