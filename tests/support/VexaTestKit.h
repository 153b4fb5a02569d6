#pragma once
// The test kit every test program links: exact error checks, an event
// recorder, a fixture for the global progress state and a relative tolerance
// in units of machine epsilon.
//
//   EXPECT_THROW_MSG(m.Invert(), EVexaMatrixError, "Component \"M\": matrix is singular");
//   EXPECT_REL_NEAR(Erf(0.5), 0.52049987781304654, 4);   // within 4 ulps
//   TEventRecorder events(m);  m.Resize(3, 3);  EXPECT_EQ(events.Text(), "CR");

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <typeinfo>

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

/// Records the notification events of a component as one letter each, in
/// firing order: C OnChange, R OnResize, S OnSortExchange, P OnPercentDone.
/// Attaches to whichever of these events the component has.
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
      C.OnSortExchange = [this](auto&&...) { FText += 'S'; };
    }
    if constexpr (requires { C.OnPercentDone; }) {
      C.OnPercentDone = [this](auto&&...) { FText += 'P'; };
    }
  }

  /// Appends a letter of the test's own (for events the recorder does not know).
  void Add(char Letter) { FText += Letter; }
  const std::string& Text() const { return FText; }
  void Clear() { FText.clear(); }

private:
  std::string FText;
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
