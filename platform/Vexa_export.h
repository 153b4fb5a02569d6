#pragma once
/// @file
/// VEXA_API marks what a shared library of Vexa exports: the classes,
/// functions and variables of its installed headers. The libraries are built
/// with -fvisibility=hidden and -fvisibility-inlines-hidden, so everything
/// else — the `vexa::<unit>_detail` namespaces, the helpers of the .cpp files —
/// stays inside its library (docs/CONVENTIONS.md, "Exported symbols").
///
/// @code
/// class VEXA_API TVector : public TVectorBase<TVector, double> { /* ... */ };
/// VEXA_API double LnGamma(double x);
/// extern VEXA_API double CpxNearZero;
/// @endcode

#if defined(__GNUC__) || defined(__clang__)
#define VEXA_API __attribute__((visibility("default")))
#else
#define VEXA_API
#endif
