// The console tour: every line is computed here from the data sets of
// tour/ (compiled in as TourData.h) or from the library's own tables.
#include "NumericsTour.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>

#include "TourData.h"
#include "analysis/Vexa_cluster.h"
#include "analysis/Vexa_math2.h"
#include "arrays/Vexa_openarrays.h"
#include "datatable/Vexa_datatable.h"
#include "foundation/Vexa_math1.h"
#include "geo/Vexa_geobasics.h"
#include "geo/Vexa_geodb.h"
#include "learning/Vexa_membl.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_random.h"
#include "statistics/Vexa_statis_tests.h"
#include "transforms/Vexa_fourier.h"

namespace vexa::demo {
namespace {

// Runs a fixed sequence of demonstrations, each reading a compiled-in CSV text or the country
// table, calling one library subsystem, storing its figures in the shared TTourFigures and
// appending printf-formatted lines to Text through Say. RunNumericsTour calls them in the order in
// which the figures struct lists them, and all state passes through F and Text. A failed import,
// fit, test, prediction or learner run throws EVexaError, so the sections after it do not run.
// ShowImage leaves a PNG in Folder, while ShowCapital builds a database directory there and
// removes it again.
__attribute__((format(printf, 2, 3))) void Say(std::string& Text, const char* Format, ...) {
  char Line[512];
  va_list Args;
  va_start(Args, Format);
  // vsnprintf cuts anything past 511 characters, so an overlong line is truncated instead of
  // overrunning Line.
  std::vsnprintf(Line, sizeof Line, Format, Args);
  va_end(Args);
  Text += Line;
  Text += '\n';
}

/// A table read from one of the tour's CSV texts; a failed import is a
/// broken demo, not a case to handle.
void ReadCsv(TDataTable& Table, std::string_view Csv, bool RowNames) {
  // Any non-zero import code is raised as an exception that carries the code in its message.
  const int32_t Code = Table.ImportCSVText(Csv, csvComma, 0, 0, true, RowNames);
  if (Code != 0) {
    throw EVexaError("demo: CSV import failed with code " + std::to_string(Code));
  }
}

void ShowNumberText(TTourFigures& F, std::string& Text) {
  F.PiText = FormatReal(3.14159265358979, 12, 5);
  F.Rounded125 = Round125(347.0);
  F.PrimeFound = IsPrime(46337);
  Say(Text, "FormatReal(pi, 12, 5) = \"%s\"; Round125(347) = %g; IsPrime(46337) = %s", F.PiText.c_str(),
      F.Rounded125, F.PrimeFound ? "true" : "false");
}

void ShowVector(TTourFigures& F, std::string& Text) {
  TVector v(nullptr);
  v.Resize(1000);
  // Seeding right before the fill makes the 1000 draws, and so every figure from them, the same on
  // each run.
  SetRandSeed(42);
  v.FillRandomGauss(10.0, 2.0);
  v.MeanVar(0, 0, F.VecMean, F.VecVariance);
  v.Quartiles(0, 0, F.VecQ1, F.VecMedian, F.VecQ3);
  Say(Text, "Vector: 1000 Gaussian draws (mean 10, sd 2): mean %.3f, variance %.3f, quartiles %.3f %.3f %.3f",
      F.VecMean, F.VecVariance, F.VecQ1, F.VecMedian, F.VecQ3);
}

void ShowMatrix(TTourFigures& F, std::string& Text) {
  TComponent form(nullptr);  // owns the matrices below and frees them
  auto* a = new TMatrix(&form);
  a->SetName("A");
  a->Resize(3, 3);
  // The array is indexed [column][row] and the matrix is 1-based, so cells[c][r] lands at column c
  // + 1, row r + 1; A is symmetric, so the order does not change it here.
  const double cells[3][3] = {{4, 1, 2}, {1, 5, 3}, {2, 3, 6}};  // [column][row]
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) a->SetElem(c + 1, r + 1, cells[c][r]);
  auto* inverse = new TMatrix(&form);
  // The inverse is computed on a copy, so A stays intact for the determinant and the product.
  inverse->Assign(*a);
  F.Determinant = a->Determinant();
  // If Invert fails, TraceOfProduct keeps its 0 and that is what gets printed.
  if (inverse->Invert()) {
    auto* product = new TMatrix(&form);
    a->Multiply(inverse, product);
    F.TraceOfProduct = product->Trace();
  }
  Say(Text, "Matrix: det(A) = %.6f; A * inverse(A) has trace %.12f (3 expected)", F.Determinant, F.TraceOfProduct);
}

void ShowImage(TTourFigures& F, const std::string& Folder, std::string& Text) {
  // A 3 x 2 colour map, each cell drawn as a 10 x 10 pixel square.
  const TInt2DArray colours = {{0x0000FF, 0x00FF00}, {0xFF0000, 0xFFFFFF}, {0x000000, 0x00FFFF}};
  const std::string file = (std::filesystem::path(Folder) / "vexa_demo.png").string();
  // The return code is stored and printed but not checked, so the tour goes on even if no image
  // was written.
  F.ImageCode = SaveArrayAsImg(file, colours, 10);
  Say(Text, "Arrays: SaveArrayAsImg(\"%s\") returned %d", file.c_str(), F.ImageCode);
}

/// The trial's group (column 1) against its outcome (column 2), then the
/// blood-pressure drop (columns 3 − 4) of the two groups.
void ShowTrial(TTourFigures& F, std::string& Text) {
  TDataTable t(nullptr);
  ReadCsv(t, kTrialCsv, true);
  F.Patients = t.NrOfRows();
  // The codes of the file become named categories.
  t.SetMScaleType(1, stNominal);
  t.SetNominalID(1, 1, "drug");
  t.SetNominalID(1, 2, "placebo");
  t.SetMScaleType(2, stNominal);
  t.SetNominalID(2, 1, "improved");
  t.SetNominalID(2, 2, "unchanged");
  t.SetNominalID(2, 3, "worse");
  // The table's rows are the groups and its columns the outcomes, which the printing loop relies
  // on when it reads Row[0] to Row[2].
  const int32_t Code = t.CreateContingencyTable(1, 2, 0, 0, F.ContTab);
  // Through short-circuiting, the chi-square is computed only once the table has been built.
  if (Code != 0 || Chi2OfContTab(F.ContTab, F.Chi2, F.Chi2P) != 0) {
    throw EVexaError("demo: the trial's contingency table failed");
  }
  Say(Text, "Data table: %d patients, %d variables read from trial.csv", F.Patients, t.NrOfColumns());
  Say(Text, "  %-9s %9s %9s %9s", "", t.NominalID(2, 1).c_str(), t.NominalID(2, 2).c_str(),
      t.NominalID(2, 3).c_str());
  for (int32_t g = 1; g <= 2; ++g) {
    const TIntArray& Row = F.ContTab[static_cast<size_t>(g - 1)];
    Say(Text, "  %-9s %9d %9d %9d", t.NominalID(1, g).c_str(), Row[0], Row[1], Row[2]);
  }
  Say(Text, "  chi-square = %.3f on 2 degrees of freedom, p = %.4f", F.Chi2, F.Chi2P);

  TDoubleArray Drug, Placebo;
  // Each row whose group code is not 1 goes to Placebo; the drop is column 3 minus column 4, so a
  // fall in pressure is positive.
  for (int32_t r = 1; r <= t.NrOfRows(); ++r) {
    (t.Elem(1, r) == 1 ? Drug : Placebo).push_back(t.Elem(3, r) - t.Elem(4, r));
  }
  double Var1 = 0, Var2 = 0, MeanDiff = 0;
  // ttHeteroScedastic selects the unequal-variance (Welch) test; the variances and the mean
  // difference are required out-parameters that F does not keep.
  if (Perform2SampleTTest(Drug, Placebo, ttHeteroScedastic, false, F.TValue, F.TP, F.MeanDropDrug,
                          F.MeanDropPlacebo, Var1, Var2, MeanDiff, F.TDf) != 0) {
    throw EVexaError("demo: the t-test failed");
  }
  Say(Text, "t-test (Welch): blood pressure fell by %.2f mmHg on the drug, %.2f on placebo: t = %.3f, df = %d, "
            "p = %.5f",
      F.MeanDropDrug, F.MeanDropPlacebo, F.TValue, F.TDf, F.TP);
}

/// A quadratic through the ball's heights: h = k0 + k1·t + k2·t², g = −2·k2.
void ShowBall(TTourFigures& F, std::string& Text) {
  TDataTable t(nullptr);
  ReadCsv(t, kBallCsv, false);
  TCurveFit fit(nullptr);
  // Column 1 is the time and column 2 the height, entered as x, y pairs.
  for (int32_t r = 1; r <= t.NrOfRows(); ++r) fit.EnterStatValue(t.Elem(1, r), t.Elem(2, r));
  TDoubleArray k, Alpha;
  bool NearSingular = false;
  if (!fit.CalcPolyFit(2, k, Alpha, F.FitR2, NearSingular)) {
    throw EVexaError("demo: the ball's fit failed");
  }
  // The three coefficients of the degree-2 fit go into F.Fit in the order t^0, t^1, t^2.
  std::copy(k.begin(), k.end(), F.Fit);
  // Matching h = h0 + v0·t − g·t²/2 gives k2 = −g/2; for example, k2 = −4.9 yields g = 9.8.
  F.Gravity = -2.0 * k[2];
  F.PredT = 0.5;
  double ConfIv = 0;
  // The prediction is for t = 0.5 s at 95 %; ConfIv is discarded and only the prediction
  // half-width is reported.
  if (fit.Predict(rmPolynomial, F.PredT, 0.95, 2, F.PredHeight, F.PredHalfWidth, ConfIv) != 0) {
    throw EVexaError("demo: the ball's prediction failed");
  }
  Say(Text, "Curve fit: a thrown ball, %d heights: h = %.4f + %.4f t - %.4f t^2 (r^2 = %.6f), so g = %.3f m/s^2",
      fit.NumData(), k[0], k[1], -k[2], F.FitR2, F.Gravity);
  Say(Text, "  at t = %.2f s: h = %.4f m +- %.4f m (95 %% prediction interval)", F.PredT, F.PredHeight,
      F.PredHalfWidth);
}

/// The line of highest power in the spectrum of the hum (Hann window).
void ShowHum(TTourFigures& F, std::string& Text) {
  TDataTable t(nullptr);
  ReadCsv(t, kHumCsv, false);
  constexpr double SampleTime = 0.001;  // 1 kHz
  TFastFourier ft(nullptr);
  // The spectrum has exactly as many lines as the file has samples, and SetRealSpec is 1-based
  // like the table rows.
  ft.SetSpectrumSize(t.NrOfRows());
  for (int32_t i = 1; i <= t.NrOfRows(); ++i) ft.SetRealSpec(i, t.Elem(1, i));
  ft.SetWeightingWindow(fwCos2);
  ft.Transform();
  // Only the first half of the lines is scanned, since a real signal's spectrum mirrors above it;
  // PeakPower starts at 0, so PeakLine stays 0 if no line has positive power.
  for (int32_t Line = 1; Line <= ft.SpectrumSize() / 2; ++Line) {
    if (ft.PowerSpec(Line) > F.PeakPower) {
      F.PeakPower = ft.PowerSpec(Line);
      F.PeakLine = Line;
    }
  }
  F.PeakHz = ft.FreqOfLine(F.PeakLine, SampleTime);
  F.LineSpacingHz = ft.FreqOfLine(1, SampleTime);
  Say(Text, "FFT: %d samples at 1 kHz of a hum in noise: peak at %.2f Hz (line %d, lines %.3f Hz apart), power %.2f",
      ft.SpectrumSize(), F.PeakHz, F.PeakLine, F.LineSpacingHz, F.PeakPower);
}

/// k-means of the points, then how well the clusters match the clouds the
/// points came from (the third column, which k-means does not see).
void ShowClouds(TTourFigures& F, std::string& Text) {
  TDataTable t(nullptr);
  ReadCsv(t, kCloudsCsv, false);
  const int32_t n = t.NrOfRows();
  TMatrix Points(nullptr);
  // The two coordinates become the matrix's columns, with one row per point.
  Points.Resize(2, n);
  for (int32_t r = 1; r <= n; ++r) {
    Points.SetElem(1, r, t.Elem(1, r));
    Points.SetElem(2, r, t.Elem(2, r));
  }
  TMatrix Centres(nullptr);
  TIntVector Ix(nullptr), Sizes(nullptr);
  // The call asks for 2 clusters and returns the within-cluster sum of squares; Ix receives each
  // point's cluster number and Sizes each cluster's count.
  F.WithinSS = kMeansClustering(&Points, 0, 0, 2, 0, &Centres, &Ix, &Sizes);
  Say(Text, "k-means: %d points in 2 clusters, within-cluster sum of squares %.4f", n, F.WithinSS);
  for (int32_t c = 1; c <= 2; ++c) {
    // For each cluster, this counts how many of its points came from each named cloud in column 3;
    // the most frequent cloud is its match.
    std::map<std::string, int32_t> Clouds;
    for (int32_t r = 1; r <= n; ++r)
      if (Ix.Elem(r) == c) ++Clouds[t.ElemNominal(3, r)];
    // On a tie, max_element keeps the first largest, which is the alphabetically smaller name
    // because std::map iterates in key order.
    const auto Main = std::max_element(Clouds.begin(), Clouds.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    F.CentreX[c - 1] = Centres.Elem(1, c);
    F.CentreY[c - 1] = Centres.Elem(2, c);
    F.ClusterSize[c - 1] = Sizes.Elem(c);
    // An empty cluster has no match and adds 0; summed over both clusters, this equals n when the
    // clusters reproduce the clouds exactly.
    F.PointsInTheirCloud += Main == Clouds.end() ? 0 : Main->second;
    Say(Text, "  cluster %d: %d points around (%.4f, %.4f), %d of them from cloud %s", c, Sizes.Elem(c),
        F.CentreX[c - 1], F.CentreY[c - 1], Main == Clouds.end() ? 0 : Main->second,
        Main == Clouds.end() ? "-" : Main->first.c_str());
  }
}

/// The memory-based learner on the same points: the mean cloud of the five
/// nearest neighbours of a point between the clouds.
void ShowLearner(TTourFigures& F, std::string& Text) {
  TMemBasedLearner mbl(nullptr);
  // The CSV is read into the learner's own model table, so the variable types set below refer to
  // those columns.
  TDataTable& t = *mbl.ModelData();
  ReadCsv(t, kCloudsCsv, false);
  mbl.SetVarType(1, mblVarIndep);
  mbl.SetVarType(2, mblVarIndep);
  mbl.SetVarType(3, mblVarTarget);
  mbl.SetNumNearestNb(5);
  mbl.SetLocalModel(mblLMAverage);
  // The target column is nominal, so the learner works on ordinals; those of "A" and "B" are
  // looked up to rescale its averaged result.
  const double OrdA = t.OrdinalOfNominalID(3, "A", false);
  const double OrdB = t.OrdinalOfNominalID(3, "B", false);
  F.LearnerX = 4.2;
  F.LearnerY = 2.0;
  // The third slot is the target, which ApplyModel overwrites with the prediction read back below.
  TDoubleArray Object{F.LearnerX, F.LearnerY, 0.0};
  if (mbl.ApplyModel(Object, 0, 0) != 0) {
    throw EVexaError("demo: the learner failed");
  }
  // Averaging the 5 neighbours' ordinals and mapping OrdA to 0 and OrdB to 1 gives B's share; with
  // ordinals 1 and 2 and three neighbours from B, the mean is 1.6 and (1.6 − 1) / (2 − 1) = 0.6.
  F.LearnerShareB = (Object[2] - OrdA) / (OrdB - OrdA);
  Say(Text, "Learner: of the 5 points nearest to (%.1f, %.1f), a share of %.2f came from cloud B", F.LearnerX,
      F.LearnerY, F.LearnerShareB);
}

/// A capital in UTM, then all capitals in a geographic database: the capital
/// found by name and its nearest neighbour.
void ShowCapital(TTourFigures& F, const std::string& Folder, std::string& Text) {
  // Austria has to be in CountryData, because the result is dereferenced without comparing it to
  // end().
  const auto Austria = std::find_if(CountryData.begin(), CountryData.end(),
                                    [](const TCountryData& c) { return std::string_view(c.Name) == "Austria"; });
  F.Country = Austria->Name;
  F.Capital = Austria->Capital;
  F.CapitalLat = Austria->CapLat;
  F.CapitalLong = Austria->CapLong;
  int32_t Zone = 0;
  // The zone number from LatLongToUTM goes unused; the printed zone is the text from GeoToUTMZone.
  LatLongToUTM(F.CapitalLat, F.CapitalLong, gelWGS84, Zone, F.East, F.North);
  F.UTMZone = GeoToUTMZone(F.CapitalLat, F.CapitalLong);
  Say(Text, "Geodesy: %s (%.4f N, %.4f E) is UTM %s %.3f E %.3f N (WGS 84)", F.Capital.c_str(), F.CapitalLat,
      F.CapitalLong, F.UTMZone.c_str(), F.East, F.North);

  const std::filesystem::path Dir = std::filesystem::path(Folder) / "vexa_tour_capitals";
  std::filesystem::create_directories(Dir);
  {
    TGeoDB db(nullptr);
    db.SetDBName((Dir / "capitals").string());
    db.SetLazyWrite(true);  // the indexes are written once, when it closes
    for (const TCountryData& c : CountryData) {
      // Countries with an empty capital name are skipped.
      if (*c.Capital != '\0') {
        db.AddTown(c.Capital, 0.0, 0, {static_cast<float>(c.CapLat), static_cast<float>(c.CapLong)},
                   static_cast<float>(c.CapAlt), 0, 0);
      }
    }
    F.Capitals = db.NumEntries();
    F.FoundEntry = db.SearchData(F.Capital);
    // The found capital's position is read back from the database, stored as float, not taken from
    // CountryData.
    const TgdbData Found = db.GetSumdata(F.FoundEntry);
    F.FoundLat = Found.LatLow;
    F.FoundLong = Found.LongLow;
    // HUGE_VAL as the start means any real distance replaces it; the found entry itself is left
    // out of the comparison.
    F.NearestKm = HUGE_VAL;
    for (int32_t e = 1; e <= db.NumEntries(); ++e) {
      const TgdbData Other = db.GetSumdata(e);
      // The great-circle distance on a sphere of radius 6371 km, so NearestKm is in kilometres.
      const double Km = SphereGreatCircleDist(6371.0, Found.LatLow, Found.LongLow, Other.LatLow, Other.LongLow);
      if (e != F.FoundEntry && Km < F.NearestKm) {
        F.NearestKm = Km;
        F.NearestCapital = Other.Name;
      }
    }
    db.SetDBName("");
  }
  // The directory is removed only after the block has ended the TGeoDB's lifetime, so the database
  // is no longer in use when its files are deleted.
  std::filesystem::remove_all(Dir);
  Say(Text, "Geographic database: %d capitals; \"%s\" is entry %d at %.4f N, %.4f E; the nearest capital is %s, "
            "%.1f km away",
      F.Capitals, F.Capital.c_str(), F.FoundEntry, F.FoundLat, F.FoundLong, F.NearestCapital.c_str(), F.NearestKm);
}

}  // namespace

TTourFigures RunNumericsTour(const std::string& Folder, std::string& Text) {
  TTourFigures F;
  ShowNumberText(F, Text);
  ShowVector(F, Text);
  ShowMatrix(F, Text);
  ShowImage(F, Folder, Text);
  ShowTrial(F, Text);
  ShowBall(F, Text);
  ShowHum(F, Text);
  ShowClouds(F, Text);
  ShowLearner(F, Text);
  ShowCapital(F, Folder, Text);
  return F;
}

}  // namespace vexa::demo
