#pragma once
/// @file
/// Unit Vexa_statis: the random generator with an arbitrary distribution.
///
/// TRandGen holds a table of R relative weights over [LowBorder, HighBorder]
/// (point k at λ_k = LowBorder + (k − 1)·(HighBorder − LowBorder)/R) and draws
/// from the piecewise-linear density through them, the last segment falling
/// to 0 at HighBorder, by acceptance–rejection on the platform generator
/// (platform/Vexa_random.h; seed it with SetRandSeed for reproducible runs).
///
/// @code
/// vexa::TRandGen gen(nullptr);
/// gen.SetLowBorder(-5);
/// gen.SetHighBorder(5);
/// gen.tDistri(4);       // Student's t with 4 degrees of freedom
/// gen.Standardize();    // largest weight 1: every weight is a probability
/// double x = gen.Random();
/// @endcode

#include <cstdint>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// Random numbers with the distribution given by a table of weights over
/// [LowBorder, HighBorder], drawn by acceptance–rejection.
class VEXA_API TRandGen : public TComponent {
public:
  /// Resolution 500, every weight 1, both borders 0. Raises EVexaStatisError
  /// "Component \"<Name>\": not enough memory on heap" when the table cannot
  /// be had.
  explicit TRandGen(TComponent* AOwner);

  /// Lower end of the range of the numbers drawn (table point 1), initially 0.
  ///@{
  double LowBorder() const { return FLowBorder; }
  void SetLowBorder(double Value) { FLowBorder = Value; }
  ///@}
  /// Upper end of the range, where the density falls to 0; initially 0.
  ///@{
  double HighBorder() const { return FHighBorder; }
  void SetHighBorder(double Value) { FHighBorder = Value; }
  ///@}

  /// Number of table points R.
  int32_t Resolution() const { return FResolution; }
  /// Clamps to 10…4000, resizes the table and sets every weight to 1 (also
  /// when R does not change). Raises EVexaStatisError "Component
  /// \"<Name>\": not enough memory" when the table cannot be had; the old
  /// table and resolution stay.
  void SetResolution(int32_t Value);

  /// Weight of point Idx (1…R); 0 outside.
  double Probability(int32_t Idx) const;
  /// Stores Value clamped to [0, 1] (NaN stores 0); ignored outside 1…R.
  void SetProbability(int32_t Idx, double Value);

  /// λ_ix for 1 ≤ ix ≤ R; LowBorder for ix ≤ 0, HighBorder above R.
  double Lambda(int32_t ix) const;
  /// The table point whose segment holds Lambda: 0 below LowBorder, R + 1
  /// at or above HighBorder, else ⌊(Lambda − LowBorder)·R/(HighBorder −
  /// LowBorder)⌋ + 1 (at most R). With equal borders, Lambda equal to them
  /// gives 1; NaN gives 0.
  int32_t IndexOfLambda(double Lambda) const;

  /// The next random number: candidates a + b (a uniform in 0…R − 1, b in
  /// [0, 1)) are accepted with the interpolated weight (always when it is ≥ 1),
  /// at most 100001 candidates, the last one returned when none was
  /// accepted. The result is LowBorder + (a + b)·(HighBorder − LowBorder)/R.
  double Random();

  /// Rescales linearly so that the smallest weight becomes 0 and the largest
  /// 1; nothing when all are equal.
  void Normalize();
  /// Divides every weight by the largest; nothing when the largest is 0.
  void Standardize();

  // Fills: weight i (0-based) is the density at x = LowBorder + i·(HighBorder
  // − LowBorder)/R. A density that is not finite there (χ² with 1 degree of
  // freedom at 0, a normal with s = 0 at its mean) stores 0, so the table
  // always holds finite weights ≥ 0. Weights above 1 are stored as they are
  // (and always accepted by Random): apply Standardize after a fill.

  /// exp(−(x − m)²/(2s²)).
  void NormalDistri(double m, double s);
  /// tDistriDensity(x, df).
  void tDistri(int32_t df);
  /// Chi2DistriDensity(x, df), 0 for x < 0.
  void Chi2Distri(int32_t df);
  /// FDistriDensity(x, df1, df2), 0 for x ≤ 0.
  void FDistri(int32_t df1, int32_t df2);
  /// WeibullDensity(x, beta, eta): beta the shape, eta the scale.
  void WeibullDistri(double beta, double eta);
  /// Every weight 1.
  void UniformDistri();

private:
  /// Position of point i (0-based) on the axis.
  double GridX(int32_t i) const;
  /// Stores Density(x) of every grid point, non-finite values as 0.
  template <class TDensity>
  void FillFrom(TDensity Density);

  double FLowBorder = 0.0;
  double FHighBorder = 0.0;
  int32_t FResolution = 500;
  TDoubleArray FDistVec;
};

}  // namespace vexa
