#pragma once
// Test helpers of the data table: a plain copy of everything a table holds
// (built through the public accessors), a filler that makes every value,
// state, name, attribute, scale type and identifier distinct, and a recorder
// of the table's events.
//
// Structural operations are checked by doing the same operation on the plain
// copy with std::vector insert/erase and comparing the two.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "datatable/Vexa_datatable.h"

namespace vexa::testing {

struct TColModel {
  std::string Name;
  int32_t Attrib = 0;
  TMScaleType Scale = stInterval;
  std::vector<std::string> IDs;  // 151 entries, as NominalID shows them
  std::vector<double> Values;    // stored values (NumericData)
  std::vector<uint8_t> States;
  friend bool operator==(const TColModel&, const TColModel&) = default;
};

struct TRowModel {
  std::string Name;
  int32_t Attrib = 0;
  friend bool operator==(const TRowModel&, const TRowModel&) = default;
};

struct TTableModel {
  std::vector<TColModel> Cols;
  std::vector<TRowModel> Rows;
  friend bool operator==(const TTableModel&, const TTableModel&) = default;

  /// A new line as InsertRow/InsertColumn makes it: empty name, zeros.
  void InsertRow(int32_t ix) {
    Rows.insert(Rows.begin() + (ix - 1), TRowModel{});
    for (auto& c : Cols) {
      c.Values.insert(c.Values.begin() + (ix - 1), 0.0);
      c.States.insert(c.States.begin() + (ix - 1), uint8_t{0});
    }
  }
  void InsertColumn(int32_t ix) {
    TColModel c;
    c.IDs.assign(151, "");
    c.Values.assign(Rows.size(), 0.0);
    c.States.assign(Rows.size(), 0);
    Cols.insert(Cols.begin() + (ix - 1), c);
  }
  void EraseRow(int32_t ix) {
    Rows.erase(Rows.begin() + (ix - 1));
    for (auto& c : Cols) {
      c.Values.erase(c.Values.begin() + (ix - 1));
      c.States.erase(c.States.begin() + (ix - 1));
    }
  }
  void EraseColumn(int32_t ix) { Cols.erase(Cols.begin() + (ix - 1)); }
};

inline TTableModel Capture(const TDataTable& t) {
  TTableModel m;
  for (int32_t c = 1; c <= t.NrOfColumns(); ++c) {
    TColModel col;
    col.Name = t.ColName(c);
    col.Attrib = t.ColAttrib(c);
    col.Scale = t.MScaleType(c);
    for (int32_t k = 0; k < 151; ++k) col.IDs.push_back(t.NominalID(c, k));
    for (int32_t r = 1; r <= t.NrOfRows(); ++r) {
      col.Values.push_back(t.NumericData()->Elem(c, r));
      col.States.push_back(t.CellState(c, r));
    }
    m.Cols.push_back(col);
  }
  for (int32_t r = 1; r <= t.NrOfRows(); ++r) m.Rows.push_back({t.RowName(r), t.RowAttrib(r)});
  return m;
}

inline void PrintTo(const TTableModel& m, std::ostream* os) {
  *os << m.Cols.size() << " x " << m.Rows.size() << " {";
  for (const auto& c : m.Cols) {
    *os << " [" << c.Name << " a" << c.Attrib << " s" << int(c.Scale) << " ids:";
    for (size_t k = 0; k < c.IDs.size(); ++k)
      if (!c.IDs[k].empty()) *os << k << "=" << c.IDs[k] << ",";
    *os << " v:";
    for (double v : c.Values) *os << v << ",";
    *os << " st:";
    for (int s : c.States) *os << s << ",";
    *os << "]";
  }
  *os << " rows:";
  for (const auto& r : m.Rows) *os << " " << r.Name << "/" << r.Attrib;
  *os << " }";
}

/// Every value, state, name and attribute distinct (tables up to 15 × 15);
/// columns cycle through ordinal, nominal, interval and ratio, and the
/// categorial ones get identifiers of their own.
inline void FillDistinct(TDataTable& t, int32_t nc, int32_t nr) {
  t.Resize(nc, nr);
  for (int32_t c = 1; c <= nc; ++c) {
    t.SetColName(c, "col" + std::to_string(c));
    t.SetColAttrib(c, 1000 + c);
    static const TMScaleType kScales[] = {stOrdinal, stNominal, stInterval, stRatio};
    t.SetMScaleType(c, kScales[(c - 1) % 4]);
    for (int32_t r = 1; r <= nr; ++r) {
      t.NumericData()->SetElem(c, r, c * 100 + r + 0.25);
      t.SetCellState(c, r, static_cast<uint8_t>(c * 16 + r));
    }
    if (t.MScaleType(c) == stNominal || t.MScaleType(c) == stOrdinal) {
      t.SetNominalID(c, 0, "z" + std::to_string(c));
      t.SetNominalID(c, c, "id" + std::to_string(c));
    }
  }
  for (int32_t r = 1; r <= nr; ++r) {
    t.SetRowName(r, "row" + std::to_string(r));
    t.SetRowAttrib(r, -r * 7);
  }
}

/// Records the table's events as letters: C OnChange, U OnChangeSetup,
/// N OnChangeNames, T OnChangeCellState, A OnChangeAttrib, R OnResize,
/// S OnSortExchange; the resize arguments are kept as well.
class TTableEvents {
public:
  explicit TTableEvents(TDataTable& t) {
    t.OnChange = [this](TObject*) { Text += 'C'; };
    t.OnChangeSetup = [this](TObject*) { Text += 'U'; };
    t.OnChangeNames = [this](TObject*) { Text += 'N'; };
    t.OnChangeCellState = [this](TObject*) { Text += 'T'; };
    t.OnChangeAttrib = [this](TObject*) { Text += 'A'; };
    t.OnResize = [this](TObject*, int32_t oc, int32_t orr, int32_t nc, int32_t nr) {
      Text += 'R';
      Resizes.emplace_back(oc, orr, nc, nr);
    };
    t.OnSortExchange = [this](TObject*, uint8_t, int32_t, int32_t, int32_t, int32_t) { Text += 'S'; };
  }
  std::string Text;
  std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> Resizes;
};

}  // namespace vexa::testing
