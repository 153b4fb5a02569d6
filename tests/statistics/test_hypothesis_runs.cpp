/*
 * Checks the exact runs distribution, the runs test on TBoolArray and TBitFld, and the serial runs
 * test about the median against hypothesis_reference.inc. RunsTest and RunsTestSerial write p and
 * return whether it is below 0.05. The two bit containers must give identical p.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "fundora/Vexa_dstruct.h"
#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"
#include "support/VexaTestKit.h"

namespace {

#include "hypothesis_reference.inc"

using namespace vexa;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ExactRunsTest, MatchesArrangementCounts) {
  for (const auto& Ref : kExactRunsRef) {
    // Beyond about 1 030 items C(n1 + n2, n1) is +∞ in doubles; the terms
    // are formed in logarithms.
    EXPECT_NEAR(ExactRunsTest(Ref.n1, Ref.n2, Ref.R), Ref.p, 1e-11 * Ref.p + 1e-300)
        << Ref.n1 << " " << Ref.n2 << " " << Ref.R;
  }
  // The edge values fit P(at most R runs): no items make one run certain, zero runs of five items
  // is impossible, INT32_MAX runs give 1 and INT32_MIN runs give 0. A negative count gives NaN.
  EXPECT_EQ(ExactRunsTest(0, 0, 1), 1.0);
  EXPECT_EQ(ExactRunsTest(5, 0, 0), 0.0);
  EXPECT_NEAR(ExactRunsTest(5, 5, INT32_MAX), 1.0, 1e-14);
  EXPECT_EQ(ExactRunsTest(5, 5, INT32_MIN), 0.0);
  EXPECT_TRUE(std::isnan(ExactRunsTest(-1, 5, 3)));
}

TEST(RunsTest, BoolArrayAndBitFieldAgreeWithReference) {
  for (const auto& Ref : kRunsRef) {
    TBoolArray Bits;
    TBitFld Fld(static_cast<int32_t>(Ref.Bits.size()));
    for (size_t i = 0; i < Ref.Bits.size(); ++i) {
      Bits.push_back(Ref.Bits[i] != 0);
      Fld.SetBit(static_cast<int32_t>(i), Ref.Bits[i] != 0);
    }
    double p = -7, pf = -7;
    const bool Sig = RunsTest(Bits, p);
    EXPECT_NEAR(p, Ref.p, 1e-7 * Ref.p + 1e-300) << Ref.Bits.size();
    EXPECT_EQ(Sig, p < 0.05);
    EXPECT_EQ(RunsTest(Fld, pf), Sig);
    EXPECT_EQ(pf, p);
  }
}

TEST(RunsTest, EdgeSequences) {
  // 30 alternating pairs: normal approximation (60 runs, far above μ = 31).
  TBoolArray Alt;
  for (int i = 0; i < 60; ++i) {
    Alt.push_back(i % 2 == 0);
  }
  double p = -7;
  EXPECT_TRUE(RunsTest(Alt, p));
  EXPECT_LT(p, 1e-10);
  EXPECT_GT(p, 0.0);
  // One kind only, exact branch: R = 1 is certain.
  EXPECT_FALSE(RunsTest(TBoolArray(10, true), p));
  EXPECT_EQ(p, 1.0);
  // One kind only, normal branch: σ = 0 gives p = 0 (kept).
  EXPECT_TRUE(RunsTest(TBoolArray(30, false), p));
  EXPECT_EQ(p, 0.0);
  // An empty sequence is not significant, with p = 1, in either container.
  EXPECT_FALSE(RunsTest(TBoolArray(), p));
  EXPECT_EQ(p, 1.0);
  TBitFld Empty;
  EXPECT_FALSE(RunsTest(Empty, p));
}

TEST(RunsTestSerial, ArrayAndVectorMedians) {
  for (const auto& Ref : kSerialRef) {
    double p = -7;
    const bool Sig = RunsTestSerial(Ref.x, p);
    // The array and TVector forms are checked against separate references, pArray and pVector,
    // since their p values may differ.
    EXPECT_NEAR(p, Ref.pArray, 1e-7 * Ref.pArray) << Ref.x.size();
    EXPECT_EQ(Sig, p < 0.05);
    TVector v(nullptr);
    v.Resize(static_cast<int32_t>(Ref.x.size()));
    v.WriteValues(1, Ref.x);
    p = -7;
    EXPECT_EQ(RunsTestSerial(v, p), Ref.pVector < 0.05);
    EXPECT_NEAR(p, Ref.pVector, 1e-7 * Ref.pVector) << Ref.x.size();
  }
  double p = -7;
  // An empty array is not significant and reports p = -1.
  EXPECT_FALSE(RunsTestSerial(TDoubleArray(), p));
  EXPECT_EQ(p, -1.0);
  // NaN values are not above the median.
  EXPECT_FALSE(RunsTestSerial(TDoubleArray{1, kNaN, 3, 2, kNaN}, p));
  EXPECT_GE(p, 0.0);
}

}  // namespace
