#pragma once
/// @file
/// Start-up and shut-down of the numerics package calcora_rt.
///
/// The package initialises its units in a fixed order the first time it is
/// loaded (a static initialiser calls InitializeCalcora) and finalises them
/// in reverse order when it is unloaded. Calling InitializeCalcora again does
/// nothing but count: every unit initialises once, and its finalisation runs
/// when FinalizeCalcora has been called as often as InitializeCalcora (as
/// when a package is loaded and unloaded twice).

#include <cstdint>
#include <span>

#include "platform/Vexa_export.h"

namespace vexa {

/// One row of a start-up table: a unit, its hooks (null when the unit has
/// nothing to do) and how often it was initialised without being finalised.
struct VEXA_API TPackageUnit {
  /// Name of the unit.
  const char* Name;
  /// Its initialisation; null when it has nothing to do.
  void (*Initialize)();
  /// Its finalisation; null when it has nothing to do.
  void (*Finalize)();
  /// Initialisations not yet undone.
  int32_t InitCount;
};

/// Runs the unit initialisations of calcora_rt that have not run yet.
VEXA_API void InitializeCalcora();
/// Undoes one InitializeCalcora: in reverse order, a unit's finalisation
/// runs when its last initialisation is undone (each once).
VEXA_API void FinalizeCalcora();
/// The start-up table of calcora_rt, in initialisation order.
VEXA_API std::span<const TPackageUnit> CalcoraUnits() noexcept;

/// Initialises Units in table order. Each unit counts the calls; its hook
/// runs only on the first one.
VEXA_API void InitializeUnits(std::span<TPackageUnit> Units);
/// Finalises Units in reverse table order. Each call undoes one
/// initialisation; the hook runs when the last one is undone. Units that are
/// not initialised are left alone.
VEXA_API void FinalizeUnits(std::span<TPackageUnit> Units);

}  // namespace vexa
