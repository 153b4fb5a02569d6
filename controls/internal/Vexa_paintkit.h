#pragma once
// Paint routines shared by the numeric controls: the line colours of a
// colour scheme, the bar frame rule and the tolerant picture loader (the
// anchor rule of rotated text is RotatedTextOffset in platform/ui/Vexa_stdctrls.h).

#include <cstdint>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa::paintkit_detail {

/// Gray and light line colours: $808080 / $FFFFFF for csFixedGray (ordinal
/// 0), the button shadow and highlight colours for every other value.
void SchemeLineColors(TColorScheme Scheme, TColor& Gray, TColor& Light);

/// The frame rule of the bars (styles 0 ... 5) around the rectangle
/// (L, T, R, B) with right and bottom exclusive: lines end one pixel before
/// their end point, outlines cover x = L ... R-1 and y = T ... B-1. For
/// styles 2 ... 5 the corner pixels (L, B-1) and (R-1, T) then get Corner.
void DrawBarFrame(TCanvas& Canvas, TFrameStyle Style, const TRect& R, TColor Black, TColor Gray,
                  TColor Light, TColor Corner);

/// Loads a BMP, PNG or JPEG file (chosen by content) into Picture; false
/// (Picture unchanged) when the file is missing or cannot be read.
bool TryLoadPicture(const std::string& FileName, TBitmap& Picture);

/// Clamps a double to [Lo, Hi]; NaN gives Lo.
double ClampReal(double X, double Lo, double Hi);

}  // namespace vexa::paintkit_detail
