#pragma once
// The test kit every test program links: exact error checks, an event
// recorder, a fixture for the global progress state and relative tolerances,
// in units of machine epsilon or as a plain bound.
//
//   EXPECT_THROW_MSG(m.Invert(), EVexaMatrixError, "Component \"M\": matrix is singular");
//   EXPECT_REL_NEAR(Erf(0.5), 0.52049987781304654, 4);   // within 4 ulps
//   EXPECT_REL_WITHIN(Fit.R2(), 0.9873, 1e-10);          // within 1e-10 · |reference|
//   TEventRecorder events(m);  m.Resize(3, 3);  EXPECT_EQ(events.Text(), "CR");

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_classes.h"

namespace vexa::testing {

/// Runs Statement and checks that it throws exactly ErrorClass (not a class
/// derived from it) with exactly the text Expected.
template <class ErrorClass, class Statement>
::testing::AssertionResult ThrowsWithMessage(Statement&& Run, const char* ClassName,
                                             const std::string& Expected) {
  try {
    Run();
  } catch (const ErrorClass& e) {
    if (typeid(e) != typeid(ErrorClass)) {
      return ::testing::AssertionFailure()
             << "threw " << typeid(e).name() << ", a class derived from " << ClassName
             << ", with \"" << e.what() << "\"";
    }
    if (std::string(e.what()) != Expected) {
      return ::testing::AssertionFailure()
             << "threw " << ClassName << " with \"" << e.what() << "\"\n  expected \"" << Expected << "\"";
    }
    return ::testing::AssertionSuccess();
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure()
           << "threw " << typeid(e).name() << " with \"" << e.what() << "\", expected " << ClassName;
  } catch (...) {
    return ::testing::AssertionFailure() << "threw something that is no std::exception";
  }
  return ::testing::AssertionFailure() << "threw nothing, expected " << ClassName;
}

/// |Actual − Reference| ≤ Ulps · ε · |Reference| (an absolute Ulps · ε · min
/// normal when the reference is 0). NaN matches only NaN; infinities match
/// only themselves.
inline ::testing::AssertionResult RelNear(const char* ActualText, const char* ReferenceText,
                                          const char*, double Actual, double Reference, double Ulps) {
  if (std::isnan(Reference) || std::isnan(Actual) || std::isinf(Reference) || std::isinf(Actual)) {
    const bool same = (std::isnan(Reference) && std::isnan(Actual)) || Actual == Reference;
    if (same) return ::testing::AssertionSuccess();
  } else {
    const double eps = std::numeric_limits<double>::epsilon();
    const double scale = Reference != 0 ? std::fabs(Reference) : std::numeric_limits<double>::min();
    if (std::fabs(Actual - Reference) <= Ulps * eps * scale) return ::testing::AssertionSuccess();
  }
  const double ulpsOff = Reference != 0 ? std::fabs(Actual - Reference) /
                                              (std::numeric_limits<double>::epsilon() * std::fabs(Reference))
                                        : std::numeric_limits<double>::infinity();
  return ::testing::AssertionFailure()
         << ActualText << " = " << ::testing::PrintToString(Actual) << " is " << ulpsOff
         << " ulps from " << ReferenceText << " = " << ::testing::PrintToString(Reference)
         << " (allowed " << Ulps << ")";
}

/// |Actual − Reference| ≤ Bound · |Reference|: the tolerance of a reference
/// known to a few digits, stated as a relative bound (1e-10) rather than in
/// ulps. Same NaN, infinity and zero rules as RelNear.
inline ::testing::AssertionResult RelWithin(const char* ActualText, const char* ReferenceText,
                                            const char*, double Actual, double Reference, double Bound) {
  const double eps = std::numeric_limits<double>::epsilon();
  if (RelNear(ActualText, ReferenceText, "", Actual, Reference, Bound / eps)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << ActualText << " = " << ::testing::PrintToString(Actual) << " differs from " << ReferenceText
         << " = " << ::testing::PrintToString(Reference) << " by "
         << std::fabs(Actual - Reference) / std::fabs(Reference) << " relative (allowed " << Bound << ")";
}

/// Records the notification events of a component as one letter each, in
/// firing order: C OnChange, R OnResize, S OnSortExchange, P OnPercentDone.
/// Attaches to whichever of these events the component has, and keeps the
/// arguments of the last two: the percentages and the exchanges (kind,
/// first index, second index, first and last line).
class TEventRecorder {
public:
  TEventRecorder() = default;
  template <class Component>
  explicit TEventRecorder(Component& C) {
    Attach(C);
  }

  template <class Component>
  void Attach(Component& C) {
    if constexpr (requires { C.OnChange = TNotifyEvent{}; }) {
      C.OnChange = [this](TObject*) { FText += 'C'; };
    }
    if constexpr (requires { C.OnResize = TNotifyEvent{}; }) {
      C.OnResize = [this](TObject*) { FText += 'R'; };
    }
    if constexpr (requires { C.OnSortExchange; }) {
      C.OnSortExchange = [this](auto&&... Args) {
        FText += 'S';
        KeepExchange(Args...);
      };
    }
    if constexpr (requires { C.OnPercentDone; }) {
      C.OnPercentDone = [this](auto&&... Args) {
        FText += 'P';
        KeepPercent(Args...);
      };
    }
  }

  using TExchange = std::tuple<int, int, int, int, int>;

  /// Appends a letter of the test's own (for events the recorder does not know).
  void Add(char Letter) { FText += Letter; }
  const std::string& Text() const { return FText; }
  /// The letters without those of one event (the progress reports 'P').
  std::string TextWithout(char Letter) const {
    std::string Rest = FText;
    std::erase(Rest, Letter);
    return Rest;
  }
  /// How many times the event of Letter fired.
  int Count(char Letter) const { return static_cast<int>(std::count(FText.begin(), FText.end(), Letter)); }
  const std::vector<int32_t>& Percents() const { return FPercents; }
  const std::vector<TExchange>& Exchanges() const { return FExchanges; }
  void Clear() {
    FText.clear();
    FPercents.clear();
    FExchanges.clear();
  }

private:
  template <class... TArgs>
  void KeepPercent(TObject*, TArgs... Args) {
    if constexpr (sizeof...(Args) == 1) FPercents.push_back(static_cast<int32_t>(Args)...);
  }
  template <class... TArgs>
  void KeepExchange(TObject*, TArgs... Args) {
    if constexpr (sizeof...(Args) == 5) FExchanges.emplace_back(static_cast<int>(Args)...);
  }

  std::string FText;
  std::vector<int32_t> FPercents;
  std::vector<TExchange> FExchanges;
};

/// Resets the progress counter, the feedback procedure and the abort flag
/// before and after each test, so that a test stopping on a throwing call
/// cannot leave the abort flag set for the next one.
class TMathStateTest : public ::testing::Test {
protected:
  void SetUp() override { ResetMathState(); }
  void TearDown() override { ResetMathState(); }

public:
  static void ResetMathState() {
    ProcStat = 0;
    MathFeedBackProc = nullptr;
    AbortMathProc = false;
  }
};

}  // namespace vexa::testing

/// Statement throws exactly ErrorClass with exactly the text Message.
#define EXPECT_THROW_MSG(Statement, ErrorClass, Message)                                   \
  EXPECT_TRUE((::vexa::testing::ThrowsWithMessage<ErrorClass>([&] { (void)(Statement); }, \
                                                               #ErrorClass, (Message))))
#define ASSERT_THROW_MSG(Statement, ErrorClass, Message)                                   \
  ASSERT_TRUE((::vexa::testing::ThrowsWithMessage<ErrorClass>([&] { (void)(Statement); }, \
                                                               #ErrorClass, (Message))))

/// Actual within Ulps units of machine epsilon of Reference, relative to |Reference|.
#define EXPECT_REL_NEAR(Actual, Reference, Ulps) \
  EXPECT_PRED_FORMAT3(::vexa::testing::RelNear, Actual, Reference, Ulps)
#define ASSERT_REL_NEAR(Actual, Reference, Ulps) \
  ASSERT_PRED_FORMAT3(::vexa::testing::RelNear, Actual, Reference, Ulps)

/// Actual within Bound · |Reference| of Reference.
#define EXPECT_REL_WITHIN(Actual, Reference, Bound) \
  EXPECT_PRED_FORMAT3(::vexa::testing::RelWithin, Actual, Reference, Bound)
#define ASSERT_REL_WITHIN(Actual, Reference, Bound) \
  ASSERT_PRED_FORMAT3(::vexa::testing::RelWithin, Actual, Reference, Bound)
