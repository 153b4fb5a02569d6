/*
 * Tests how components own one another: freeing an owner frees its direct children, and each child
 * frees its own in turn. A component deleted first leaves its owner's list. Names must be
 * identifiers and unique under one owner regardless of case. A component told of another's freeing
 * gets an opRemove notification. Assign raises unless a class supports it.
 */
#include "platform/Vexa_classes.h"

#include <gtest/gtest.h>

#include "platform/Vexa_exceptions.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

TEST(ComponentTest, OwnerFreesItsComponents) {
  static int destroyed = 0;
  struct Counted : TComponent {
    using TComponent::TComponent;
    ~Counted() override { ++destroyed; }
  };
  destroyed = 0;
  {
    TComponent owner(nullptr);
    auto* a = new Counted(&owner);
    new Counted(a);  // grandchild, freed by a
    new Counted(&owner);
    // ComponentCount counts direct children only: the grandchild belongs to a, so the count is 2,
    // not 3.
    EXPECT_EQ(owner.ComponentCount(), 2);
  }
  // Leaving the scope destroys owner, which frees its two children, and a frees the grandchild:
  // three Counted destructors run.
  EXPECT_EQ(destroyed, 3);
}

TEST(ComponentTest, ComponentFreedFirstLeavesOwnersList) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  // Deleting a child directly removes it from its owner's list, so the owner won't free it a
  // second time at scope end.
  delete a;
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  EXPECT_EQ(b->Owner(), &owner);
}

TEST(ComponentTest, NamesMustBeUniqueIdentifiers) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Matrix1");
  // Names are compared without regard to case, so "matrix1" clashes with "Matrix1".
  EXPECT_THROW(b->SetName("matrix1"), EComponentError);
  EXPECT_THROW(b->SetName("1abc"), EComponentError);
  EXPECT_THROW(b->SetName("a b"), EComponentError);
  b->SetName("Matrix2");
  // FindComponent matches names the same case-blind way.
  EXPECT_EQ(owner.FindComponent("MATRIX2"), b);
  a->SetName("");
  EXPECT_EQ(a->Name(), "");
}

TEST(ComponentTest, FreeNotificationReachesWatcher) {
  struct Watcher : TComponent {
    using TComponent::TComponent;
    TComponent* removed = nullptr;
    void Notification(TComponent* c, TOperation op) override {
      if (op == opRemove) removed = c;
    }
  };
  Watcher watcher(nullptr);
  auto* watched = new TComponent(nullptr);
  // The two components are unrelated by ownership; the link comes only from FreeNotification.
  watcher.FreeNotification(watched);
  delete watched;
  EXPECT_EQ(watcher.removed, watched);
}

TEST(PersistentTest, DefaultAssignRaisesConvertError) {
  TComponent a(nullptr), b(nullptr);
  // The message names the classes of both source and target.
  EXPECT_THROW_MSG(a.Assign(b), EConvertError, "Cannot assign a TComponent to a TComponent");
}

}  // namespace
}  // namespace vexa
