/*
 * Builds the start-up table of dialora_rt and ties it to a static object, so InitializeDialora
 * runs when this unit's static objects are constructed and FinalizeDialora when they are
 * destroyed. Only the seven-segment display, the on/off button and the table editor have hooks;
 * the other entries carry null hooks.
 */
#include "controls/Vexa_dialora.h"

namespace vexa {

// Hooks of the units with start-up work; see foundation/Vexa_package.cpp for
// the rules (constant-initialised state only, never throw).
namespace package_hooks {
void InitializeSevenSeg();  // controls/Vexa_sevenseg_pictures.cpp
void FinalizeSevenSeg();
void InitializeOnOffBut();  // controls/Vexa_onoffbut_pictures.cpp
void FinalizeOnOffBut();
void InitializeNTabEd();  // controls/Vexa_ntabed_pictures.cpp
void FinalizeNTabEd();
}  // namespace package_hooks

namespace {

// Order here is initialisation order; InitializeUnits and FinalizeUnits both walk this same table,
// and DialoraUnits exposes it read-only.
TPackageUnit DialoraUnitTable[] = {
    {"Vexa_sevenseg", package_hooks::InitializeSevenSeg, package_hooks::FinalizeSevenSeg, 0},
    {"Vexa_Meter", nullptr, nullptr, 0},
    {"Vexa_ProgBar", nullptr, nullptr, 0},
    {"Vexa_gradfl", nullptr, nullptr, 0},
    {"Vexa_onoffbut", package_hooks::InitializeOnOffBut, package_hooks::FinalizeOnOffBut, 0},
    {"Vexa_RotLab", nullptr, nullptr, 0},
    {"Vexa_RasterLab", nullptr, nullptr, 0},
    {"Vexa_repsbut", nullptr, nullptr, 0},
    {"Vexa_NumIO", nullptr, nullptr, 0},
    {"Vexa_NumLab", nullptr, nullptr, 0},
    {"Vexa_MiniCal", nullptr, nullptr, 0},
    {"Vexa_Colsel", nullptr, nullptr, 0},
    {"Vexa_Thumbnails", nullptr, nullptr, 0},
    {"Vexa_FolderTree", nullptr, nullptr, 0},
    {"Vexa_marksel", nullptr, nullptr, 0},
    {"Vexa_ntabed", package_hooks::InitializeNTabEd, package_hooks::FinalizeNTabEd, 0},
};

// Copying is deleted so the one static instance alone pairs each InitializeDialora with its
// FinalizeDialora.
struct TDialoraLifetime {
  TDialoraLifetime() { InitializeDialora(); }
  ~TDialoraLifetime() { FinalizeDialora(); }
  TDialoraLifetime(const TDialoraLifetime&) = delete;
  TDialoraLifetime& operator=(const TDialoraLifetime&) = delete;
};
const TDialoraLifetime DialoraLifetime;

}  // namespace

void InitializeDialora() { InitializeUnits(DialoraUnitTable); }
void FinalizeDialora() { FinalizeUnits(DialoraUnitTable); }
std::span<const TPackageUnit> DialoraUnits() noexcept { return DialoraUnitTable; }

}  // namespace vexa
