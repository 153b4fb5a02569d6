#pragma once
/// @file
/// Start-up and shut-down of the controls package dialora_rt: a static
/// initialiser runs InitializeDialora when the library is loaded (the
/// seven-segment display registers its segment pictures, the on/off button
/// its switch pictures, the table editor its check boxes as bitmap
/// resources) and FinalizeDialora when it is
/// unloaded (the pictures are removed). Calls are counted as for calcora_rt
/// (foundation/Vexa_package.h).

#include <span>

#include "foundation/Vexa_package.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// Runs the unit initialisations of dialora_rt that have not run yet (the
/// bitmap resources are registered once).
VEXA_API void InitializeDialora();
/// Undoes one InitializeDialora: in reverse order, a unit's finalisation runs
/// when its last initialisation is undone.
VEXA_API void FinalizeDialora();
/// The start-up table of dialora_rt, in initialisation order.
VEXA_API std::span<const TPackageUnit> DialoraUnits() noexcept;

}  // namespace vexa
