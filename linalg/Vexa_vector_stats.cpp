// Vectors: descriptive statistics and the normalisations of TVector, on the
// shared rules of the statistics family.

#include <algorithm>
#include <cmath>

#include "foundation/internal/Vexa_statcore.h"
#include "linalg/internal/Vexa_vector_detail.h"

namespace vexa {

using namespace vector_detail;

namespace {

/// Skewness and kurtosis of a vector are computed only for more than three values.
constexpr int64_t kVectorSkewKurtMinCount = 4;

}  // namespace

// Copies the range into doubles for the order-based statistics below. They work on the copy, so
// the vector's order is kept. GuardedCopy receives the vector and the exception type it raises,
// EVexaVectorError.
template <class Self, class TElem>
std::vector<double> TVectorBase<Self, TElem>::SortableCopy(int32_t LowElem, int32_t HighElem) const {
  return statcore_detail::GuardedCopy<EVexaVectorError>(*this, RangeValues(LowElem, HighElem));
}

template <class Self, class TElem>
void TVectorBase<Self, TElem>::MeanVar(int32_t LowElem, int32_t HighElem, double& Mean, double& Variance) const {
  statcore_detail::MeanVar(RangeValues(LowElem, HighElem), Mean, Variance);
}

// TAccum comes from the vector's traits. The double sum or the wrapped integer sum is chosen at
// compile time from the element type.
template <class Self, class TElem>
typename TVectorBase<Self, TElem>::TAccum TVectorBase<Self, TElem>::Sum(int32_t LowElem, int32_t HighElem) const {
  if constexpr (kIsReal<TElem>) {
    return statcore_detail::SumDouble(RangeValues(LowElem, HighElem));
  } else {
    return statcore_detail::SumWrapped(RangeValues(LowElem, HighElem));
  }
}

// The method's name and the vector are handed to the shared helper together with EVexaVectorError,
// the exception type it raises.
template <class Self, class TElem>
double TVectorBase<Self, TElem>::GeometricMean(int32_t LowElem, int32_t HighElem) const {
  return statcore_detail::GeometricMean<EVexaVectorError>(*this, "GeometricMean", RangeValues(LowElem, HighElem));
}

template <class Self, class TElem>
double TVectorBase<Self, TElem>::HarmonicMean(int32_t LowElem, int32_t HighElem) const {
  return statcore_detail::HarmonicMean<EVexaVectorError>(*this, "HarmonicMean", RangeValues(LowElem, HighElem));
}

// Mode is computed on the double copy from SortableCopy.
template <class Self, class TElem>
typename TVectorBase<Self, TElem>::TAccum TVectorBase<Self, TElem>::Mode(int32_t LowElem, int32_t HighElem) const {
  std::vector<double> Copy = SortableCopy(LowElem, HighElem);
  // The mode is one of the values, so the conversion back is exact.
  return static_cast<TAccum>(statcore_detail::Mode(Copy));
}

// The result is always true; anything the shared helper does on bad input is not turned into false
// here.
template <class Self, class TElem>
bool TVectorBase<Self, TElem>::Quartiles(int32_t LowElem, int32_t HighElem, double& Q1, double& Q2,
                                         double& Q3) const {
  std::vector<double> Copy = SortableCopy(LowElem, HighElem);
  statcore_detail::Quartiles(Copy, Q1, Q2, Q3);
  return true;
}

// prob is on the percent scale: QNormalize passes 50.0 for the median.
template <class Self, class TElem>
double TVectorBase<Self, TElem>::Percentile(double prob, int32_t LowElem, int32_t HighElem) const {
  std::vector<double> Copy = SortableCopy(LowElem, HighElem);
  return statcore_detail::InterpolatingPercentile(Copy, prob);
}

// The count threshold is kVectorSkewKurtMinCount, that is 4 values. The count of values used is
// discarded here.
template <class Self, class TElem>
void TVectorBase<Self, TElem>::SkewKurt(int32_t LowElem, int32_t HighElem, double& Skewness,
                                        double& Kurtosis) const {
  int64_t NumData = 0;
  statcore_detail::SkewKurtIntern(RangeValues(LowElem, HighElem), kVectorSkewKurtMinCount, Skewness, Kurtosis,
                           NumData);
}

// The population results are corrected to sample ones, using whether they were computed and how
// many values took part.
template <class Self, class TElem>
void TVectorBase<Self, TElem>::SkewKurtSample(int32_t LowElem, int32_t HighElem, double& Skewness,
                                              double& Kurtosis) const {
  int64_t NumData = 0;
  const bool Computed = statcore_detail::SkewKurtIntern(RangeValues(LowElem, HighElem), kVectorSkewKurtMinCount,
                                                 Skewness, Kurtosis, NumData);
  statcore_detail::SampleCorrection(Computed, NumData, Skewness, Kurtosis);
}

// ---------------------------------------------------------------- histograms

template <class Self, class TElem>
bool TVectorBase<Self, TElem>::Histogram(int32_t FirstElem, int32_t LastElem, TBin FirstBin, TBin LastBin,
                                         TBin BinWidth, TIntArray& Histo, int32_t& Underflow,
                                         int32_t& Overflow, int32_t& MaxCnt) const {
  using TBins = std::conditional_t<kIsReal<TElem>, statcore_detail::TDoubleBins, statcore_detail::TIntBins>;
  // For reals, bins that cannot be set up give false; for integers they raise EVexaVectorError
  // with the component's message.
  TBins Bins;
  if (!Bins.Setup(FirstBin, LastBin, BinWidth)) {
    if constexpr (kIsReal<TElem>) {
      return false;
    } else {
      throw EVexaVectorError(ComponentMessage(*this, ".Histogram\": invalid number of bins"));
    }
  }
  statcore_detail::THistoCounts Counts(Bins.NrBins());
  // The element range is taken as given: the part inside the vector is
  // counted value by value, the indices outside it all read as the value 0.
  const int64_t First = FirstElem, Last = LastElem;
  // The bounds are 64-bit, so Last−First+1 cannot overflow. For example, FirstElem −1 and LastElem
  // 5 on a 3-element vector count elements 1..3 one by one, then 7−3 = 4 zeros in one call.
  // Reversed bounds count nothing, and every count stays zero.
  if (Last >= First) {
    const int64_t Inside0 = std::max<int64_t>(First, 1);
    const int64_t Inside1 = std::min<int64_t>(Last, FNElem);
    const int64_t InsideCount = Inside1 >= Inside0 ? Inside1 - Inside0 + 1 : 0;
    for (int64_t i = Inside0; i <= Inside1; ++i) {
      statcore_detail::CountValue(Bins, FVec[static_cast<size_t>(i - 1)], 1, Counts);
    }
    const int64_t OutsideCount = (Last - First + 1) - InsideCount;
    if (OutsideCount > 0) {
      statcore_detail::CountValue(Bins, TElem{0}, OutsideCount, Counts);
    }
  }
  // WriteOut fills the bin counts, the values below and above the bins, and the largest bin count.
  Counts.WriteOut(Histo, Underflow, Overflow, MaxCnt);
  return true;
}

template <class Self, class TElem>
bool TVectorBase<Self, TElem>::Histogram(int32_t FirstElem, int32_t LastElem, TBin FirstBin, TBin LastBin,
                                         TBin BinWidth, TIntVector* Histo, int32_t& Underflow,
                                         int32_t& Overflow, int32_t& MaxCnt) const {
  // A null Histo gives false. The results are gathered in locals first, so a failure leaves Histo
  // and the three counters unchanged. On success Histo is resized to the bin count and filled from
  // element 1.
  if (Histo == nullptr) {
    return false;
  }
  TIntArray Bins;
  int32_t Under = 0, Over = 0, Max = 0;
  if (!Histogram(FirstElem, LastElem, FirstBin, LastBin, BinWidth, Bins, Under, Over, Max)) {
    return false;
  }
  Histo->SetNrOfElem(static_cast<int32_t>(Bins.size()));
  for (size_t i = 0; i < Bins.size(); ++i) {
    Histo->SetElem(static_cast<int32_t>(i + 1), Bins[i]);
  }
  Underflow = Under;
  Overflow = Over;
  MaxCnt = Max;
  return true;
}

// ---------------------------------------------------------------- TVector normalisations

void TVector::Standardize(double& Mean, double& StdDev) {
  // A zero StdDev, for example when all values are equal, leaves the vector unchanged instead of
  // dividing by zero. A NaN StdDev also fails the test. Mean and StdDev are returned in every
  // case.
  double Variance = 0.0;
  MeanVar(0, 0, Mean, Variance);
  StdDev = std::sqrt(Variance);
  if (StdDev > 0.0) {
    for (double& x : FVec) {
      x = (x - Mean) / StdDev;
    }
  }
}

// For example, median 10 and RefQuant 25 giving a 25th percentile of 6 give QuantDiff 4, and the
// value 14 becomes 1. A zero QuantDiff leaves the values as they are.
void TVector::QNormalize(double RefQuant, double& Median, double& QuantDiff) {
  const double Quantile = Percentile(RefQuant, 0, 0);
  Median = Percentile(50.0, 0, 0);
  QuantDiff = std::fabs(Median - Quantile);
  if (QuantDiff > 0.0) {
    for (double& x : FVec) {
      x = (x - Median) / QuantDiff;
    }
  }
}

// The mean is subtracted from every element without any condition, and returned.
double TVector::MeanCenter() {
  double Mean = 0.0, Variance = 0.0;
  MeanVar(0, 0, Mean, Variance);
  for (double& x : FVec) {
    x -= Mean;
  }
  return Mean;
}

// Instantiates each statistics member for both vector classes. The signatures here must match the
// declarations exactly, including the traits' Accum and Bin types.
#define VEXA_VECTOR_STATS(Self, TElem)                                                                 \
  template std::vector<double> TVectorBase<Self, TElem>::SortableCopy(int32_t, int32_t) const;         \
  template void TVectorBase<Self, TElem>::MeanVar(int32_t, int32_t, double&, double&) const;           \
  template TVectorTraits<TElem>::Accum TVectorBase<Self, TElem>::Sum(int32_t, int32_t) const;          \
  template double TVectorBase<Self, TElem>::GeometricMean(int32_t, int32_t) const;                     \
  template double TVectorBase<Self, TElem>::HarmonicMean(int32_t, int32_t) const;                      \
  template TVectorTraits<TElem>::Accum TVectorBase<Self, TElem>::Mode(int32_t, int32_t) const;         \
  template bool TVectorBase<Self, TElem>::Quartiles(int32_t, int32_t, double&, double&, double&) const; \
  template double TVectorBase<Self, TElem>::Percentile(double, int32_t, int32_t) const;                \
  template void TVectorBase<Self, TElem>::SkewKurt(int32_t, int32_t, double&, double&) const;          \
  template void TVectorBase<Self, TElem>::SkewKurtSample(int32_t, int32_t, double&, double&) const;    \
  template bool TVectorBase<Self, TElem>::Histogram(int32_t, int32_t, TVectorTraits<TElem>::Bin,       \
                                                    TVectorTraits<TElem>::Bin, TVectorTraits<TElem>::Bin, \
                                                    TIntArray&, int32_t&, int32_t&, int32_t&) const;   \
  template bool TVectorBase<Self, TElem>::Histogram(int32_t, int32_t, TVectorTraits<TElem>::Bin,       \
                                                    TVectorTraits<TElem>::Bin, TVectorTraits<TElem>::Bin, \
                                                    TIntVector*, int32_t&, int32_t&, int32_t&) const;

VEXA_FOR_BOTH_VECTORS(VEXA_VECTOR_STATS)

}  // namespace vexa
