#pragma once
// A PROJ transformation held for a whole benchmark run (the geodesy and map
// calibration benchmarks' reference).

#include <proj.h>

#include <stdexcept>

namespace vexa::bench {

class TProj {
public:
  explicit TProj(const char* Definition) : FCtx(proj_context_create()), FP(proj_create(FCtx, Definition)) {
    if (FP == nullptr) throw std::runtime_error(Definition);
  }
  ~TProj() {
    proj_destroy(FP);
    proj_context_destroy(FCtx);
  }
  TProj(const TProj&) = delete;
  TProj& operator=(const TProj&) = delete;
  PJ* P() const { return FP; }

private:
  PJ_CONTEXT* FCtx;
  PJ* FP;
};

}  // namespace vexa::bench
