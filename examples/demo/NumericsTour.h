#pragma once
// The demo's console tour of the numerics and the geographic package: a few
// lines per subsystem, each computed from the data sets in tour/ (compiled
// into the demo). The figures are returned as well as printed so that a test
// can hold them against an independent computation.

#include <cstdint>
#include <string>

#include "fundora/Vexa_vexabase.h"

namespace vexa::demo {

/// What the tour computed, in the order it prints it.
struct TTourFigures {
  // Number text, scalar math.
  std::string PiText;
  double Rounded125 = 0;
  bool PrimeFound = false;
  // A vector of 1000 Gaussian draws (seed 42).
  double VecMean = 0, VecVariance = 0, VecQ1 = 0, VecMedian = 0, VecQ3 = 0;
  // A 3 x 3 matrix: determinant and the trace of A times its inverse.
  double Determinant = 0, TraceOfProduct = 0;
  // An integer array written as an image: SaveArrayAsImg's code.
  int32_t ImageCode = -1;
  // Data table of the trial: group x outcome and Pearson's chi-square.
  int32_t Patients = 0;
  TInt2DArray ContTab;
  double Chi2 = 0, Chi2P = 0;
  // Welch's t-test of the blood-pressure drop, drug against placebo.
  double MeanDropDrug = 0, MeanDropPlacebo = 0, TValue = 0, TP = 0;
  int32_t TDf = 0;
  // Quadratic fit of the ball's height: coefficients of t^0, t^1, t^2.
  double Fit[3] = {0, 0, 0};
  double FitR2 = 0, Gravity = 0;
  double PredT = 0, PredHeight = 0, PredHalfWidth = 0;
  // FFT of the hum: the line of highest power and its frequency.
  int32_t PeakLine = 0;
  double PeakHz = 0, LineSpacingHz = 0, PeakPower = 0;
  // k-means of the two clouds (cluster 1 the larger one).
  double CentreX[2] = {0, 0}, CentreY[2] = {0, 0};
  int32_t ClusterSize[2] = {0, 0};
  double WithinSS = 0;
  int32_t PointsInTheirCloud = 0;
  // The memory-based learner's share of cloud B among 5 neighbours of a point.
  double LearnerX = 0, LearnerY = 0, LearnerShareB = 0;
  // UTM of a capital, and the capitals in a geographic database.
  std::string Capital, Country, UTMZone;
  double CapitalLat = 0, CapitalLong = 0, East = 0, North = 0;
  int32_t Capitals = 0, FoundEntry = 0;
  float FoundLat = 0, FoundLong = 0;
  std::string NearestCapital;
  double NearestKm = 0;
};

/// Runs the tour, appends its lines to Text and returns the figures. The
/// image and the geographic database are written into Folder (which must
/// exist); the database is removed again.
TTourFigures RunNumericsTour(const std::string& Folder, std::string& Text);

}  // namespace vexa::demo
