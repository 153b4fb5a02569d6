// The report list view: filtering by plain text, Boolean terms and regular
// expressions, the handler's combinations, and sorting enabled rows first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "RepListViewTest.h"

namespace vexa::testing {
namespace {

class RepListFilterTest : public RepListViewTest {
protected:
  void SetUp() override {
    RepListViewTest::SetUp();
    Make();
    Fill({{"Temp sensor A", "ok"},
          {"temp probe B", "fail"},
          {"Pressure A", "ok"},
          {"Flow meter", "drift"},
          {"pressure B", "fail"}});
    // Column 3 keeps the original row number through the sorts.
    View->SetNrOfColumns(3);
    for (int32_t r = 1; r <= 5; ++r) View->SetElem(3, r, std::to_string(r));
  }
  /// The original numbers of the enabled rows, ascending.
  std::vector<int32_t> Enabled() {
    std::vector<int32_t> rows;
    for (int32_t r = 1; r <= View->NrOfRows(); ++r)
      if (View->RowEnabled(r)) rows.push_back(std::stoi(View->Elem(3, r)));
    std::sort(rows.begin(), rows.end());
    return rows;
  }
};

TEST_F(RepListFilterTest, EachModeSelectsItsRows) {
  const std::vector<int32_t> all = {1, 2, 3, 4, 5}, nameOnly = {1};
  const struct {
    const char* Expression;
    TFilterMode Mode;
    bool IgnoreCase;
    std::vector<int32_t> Columns;
    std::vector<int32_t> Want;
  } cases[] = {
      {"temp", fmSimple, true, {}, {1, 2}},
      {"temp", fmSimple, false, {}, {2}},
      {"a", fmSimple, false, nameOnly, {}},
      {"A", fmSimple, false, {1, 9, -1}, {1, 3}},  // columns outside are skipped
      {"ok", fmSimple, false, nameOnly, {}},
      {"temp -fail", fmBoolean, true, {}, {1}},
      {"pressure fail | flow", fmBoolean, true, {}, {4, 5}},
      {"\"sensor a\"", fmBoolean, true, {}, {1}},
      {"\"sensor a\"", fmBoolean, false, {}, {}},
      {"-ok -fail", fmBoolean, false, {}, {4}},
      {"^[Pp]ressure (A|B)$", fmGrep, false, nameOnly, {3, 5}},
      {"fail|drift", fmGrep, false, {}, {2, 4, 5}},
      {"^TEMP", fmGrep, true, {}, {1, 2}},
      {"(", fmGrep, false, {}, all},   // invalid: every row
      {"", fmSimple, false, {}, all},  // empty: every row
      {"| |", fmBoolean, false, {}, all},
  };
  for (const auto& k : cases) {
    View->FilterAndSort(k.Expression, k.Columns, k.IgnoreCase, k.Mode, -1, true);
    EXPECT_EQ(Enabled(), k.Want) << k.Expression;
  }
  const std::string longExpression(1025, 'x');
  View->FilterAndSort(longExpression, {}, false, fmSimple, -1, true);
  EXPECT_EQ(Enabled(), all);
}

TEST_F(RepListFilterTest, TheHandlersFoundIsCombinedByItsOperation) {
  // Internal: "fail" matches rows 2 and 5; the handler finds rows 1 and 2.
  const struct {
    TLogicOp Op;
    std::vector<int32_t> Want;
  } cases[] = {
      {loAnd, {2}}, {loOr, {1, 2, 5}}, {loXor, {1, 5}}, {loAndNot, {5}}, {loOrNot, {2, 3, 4, 5}}, {loXorNot, {2, 3, 4}},
  };
  for (const auto& k : cases) {
    std::vector<std::pair<bool, TLogicOp>> seen;
    View->OnBeforeFilter = [&](TObject*, int32_t Row, bool& Found, TLogicOp& Op) {
      seen.push_back({Found, Op});
      const int32_t original = std::stoi(View->Elem(3, Row));
      Found = original == 1 || original == 2;
      Op = k.Op;
    };
    View->FilterAndSort("fail", {}, false, fmSimple, -1, true);
    EXPECT_EQ(Enabled(), k.Want) << int(k.Op);
    ASSERT_EQ(seen.size(), 5u);
    for (const auto& s : seen) EXPECT_EQ(s, std::make_pair(false, loOr));
  }
}

TEST_F(RepListFilterTest, FilteringSortsEnabledRowsFirstAndFiresOnce) {
  int32_t selected = 0;
  View->OnSelectedChange = [&selected](TObject*) { ++selected; };
  int32_t exchanges = 0;
  View->OnBeforeSortExchange = [&exchanges](TObject*, int32_t, int32_t) { ++exchanges; };
  const std::vector<int32_t> names = {1};
  View->FilterAndSort("a", names, true, fmSimple, 1, false);
  EXPECT_EQ(selected, 1);
  EXPECT_GT(exchanges, 0);
  // The enabled rows descending, then the disabled ones descending.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Temp sensor A", "Pressure A", "temp probe B", "pressure B",
                                                  "Flow meter"}));
  EXPECT_EQ(View->LastSortColumn(), 1);
  EXPECT_FALSE(View->LastSortOrder());
}

TEST_F(RepListFilterTest, SortEnabledStateIsStableByTwoKeys) {
  View->SetElem(2, 3, "fail");
  View->SetRowEnabled(2, false);
  View->SetRowEnabled(4, false);
  // Model: (enabled, key column 2, key column 1, original), stable.
  struct TRow {
    bool Enabled;
    std::string K2, K1, Id;
  };
  std::vector<TRow> model;
  for (int32_t r = 1; r <= 5; ++r) model.push_back({View->RowEnabled(r), View->Elem(2, r), View->Elem(1, r), View->Elem(3, r)});
  const auto lower = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  std::stable_sort(model.begin(), model.end(), [&](const TRow& a, const TRow& b) {
    if (a.Enabled != b.Enabled) return a.Enabled;
    if (lower(a.K2) != lower(b.K2)) return lower(a.K2) < lower(b.K2);
    return lower(a.K1) < lower(b.K1);
  });
  View->SortEnabledState(2, 1, true);
  std::vector<std::string> want;
  for (const TRow& row : model) want.push_back(row.Id);
  EXPECT_EQ(Column(3), want);
  EXPECT_EQ(View->LastSortColumn(), 2);
  EXPECT_EQ(View->LastSortColumnSec(), 1);
  // Columns outside give no key: enabled first, otherwise unsorted order.
  View->SortEnabledState(-5, 99, true);
  EXPECT_EQ(Column(3), (std::vector<std::string>{"1", "3", "5", "2", "4"}));
}

}  // namespace
}  // namespace vexa::testing
