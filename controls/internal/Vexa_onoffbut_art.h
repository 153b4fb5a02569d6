#pragma once
// The switch pictures of the on/off button (controls/Vexa_onoffbut_pictures.cpp).

#include <cstdint>

#include "platform/graphics/Vexa_colors.h"

namespace vexa::onoffbut_detail {

/// Background colour of the switch pictures: replaced when drawn.
constexpr TColor KeyColor = 0xEBBEEB;

/// Resource name of a picture style (1 ... 23), nullptr for others.
const char* SwitchResourceName(int32_t Style);

}  // namespace vexa::onoffbut_detail
