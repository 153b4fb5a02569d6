#pragma once
/// @file
/// Unit Vexa_kohonen: a self-organising (Kohonen) feature map.
///
/// A grid of SizeX × SizeY cells, each with one weight per input ("sensor"),
/// is trained on the rows of a data matrix; afterwards ApplyIt maps any input
/// to its best-matching cell. Learning rate and neighbourhood shrink with
/// the square of the remaining share of the training steps, and a cell in
/// the neighbourhood learns the less the worse it matches the input compared
/// with the winner.
///
/// ```cpp
/// vexa::TKohonen map(nullptr);
/// map.SetSizeX(10);
/// map.SetSizeY(10);
/// map.SetDataMat(&data);      // one column per sensor, one row per object
/// map.StandardizeData();
/// map.Trainit();
/// int32_t ix, iy;
/// double dist;
/// map.ApplyIt(&input, ix, iy, dist);
/// ```
///
/// Weights live in a TMat3D with columns x, rows y and layers = sensors, so
/// the weights of one cell are contiguous; they are kept in standardised
/// units (GetWeight gives data units).
///
/// The XML form (docs/FORMATS.md): `<kohonen id="…">` with the settings,
/// one `<meanstddev ix="s">` per sensor and one `<cell ix="x" iy="y">` per
/// cell; the training data is not stored. A failed read leaves the map
/// unchanged.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "linalg/Vexa_mat3d.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"
#include "platform/Vexa_textfile.h"

namespace vexa {

/// Elements of the map's XML form.
enum TKohonenXMLTag : uint8_t {
  xmlSizeX,
  xmlSizeY,
  xmlComment,
  xmlNrInsens,
  xmlMaxNeighb,
  xmlMaxSteps,
  xmlMaxAlpha,
  xmlCurStep,
  xmlCyclic,
  xmlCell,
  xmlMeanStdDev,
  xmlEndKohonen,
  xmlKohInvalid  ///< "invalidtag": anything else (xmlInvalid is the matrix tag's)
};

/// Element names in the order of TKohonenXMLTag.
inline const std::array<std::string, 13> kKohonenXMLTagNames{
    "sizex",    "sizey", "comment", "nrinsens",   "maxneighb", "maxsteps",  "maxalpha",
    "currentstep", "cyclic", "cell", "meanstddev", "/kohonen",  "invalidtag"};

/// A self-organising feature map of SizeX × SizeY cells over NrOfInSens
/// sensors, trained on the rows of a data matrix.
class VEXA_API TKohonen : public TComponent {
public:
  /// A 1 × 1 map with one sensor and a random weight in [−0.1, 0.1); 200
  /// steps, radius 2, alpha 1, current step 1; one training object of zeros.
  explicit TKohonen(TComponent* AOwner);
  ~TKohonen() override;

  // ------------------------------------------------------------ settings

  /// Free text kept with the map (and in its XML form).
  ///@{
  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& Value) { FComment = Value; }
  ///@}
  /// The grid wraps around at its edges (a torus).
  ///@{
  bool Cyclic() const { return FCyclic; }
  void SetCyclic(bool Value) { FCyclic = Value; }
  ///@}
  /// Learning rate at the start; a non-finite value is ignored.
  ///@{
  double InitialAlpha() const { return FMaxAlpha; }
  void SetInitialAlpha(double Value);
  ///@}
  /// Neighbourhood radius at the start.
  ///@{
  int32_t InitialNeighbors() const { return FMaxNeighb; }
  void SetInitialNeighbors(int32_t Value) { FMaxNeighb = Value; }
  ///@}
  /// Number of training steps; a value below 1 is ignored.
  ///@{
  int32_t NrOfTrnSteps() const { return FMaxSteps; }
  void SetNrOfTrnSteps(int32_t Value);
  ///@}
  /// Number of sensors (inputs, weights per cell), initially 1.
  ///@{
  int32_t NrOfInSens() const { return FNrInSens; }
  /// New sensor count (ignored for n ≤ 0): weights 0, training matrix of n
  /// columns × the current objects (0), MeanVec 0 and StdDevVec 1.
  void SetNumInsens(int32_t Value);
  ///@}
  /// Number of cells along x, initially 1.
  int32_t SizeX() const { return FSizeX; }
  /// Number of cells along y, initially 1.
  int32_t SizeY() const { return FSizeY; }
  /// New grid size (ignored for n ≤ 0); the weights become 0.
  ///@{
  void SetSizeX(int32_t Value);
  void SetSizeY(int32_t Value);
  ///@}
  /// Number of training objects (rows of the training matrix).
  int32_t NrOfTrnObj() const { return FNrTrnObj; }

  /// Progress after each pass, in percent of the steps.
  TOnPercentDoneEvent OnFeedback;

  // ------------------------------------------------------------ state

  /// Current training step (1-based), its radius and its learning rate.
  ///@{
  int32_t CurrentStep() const { return FCurStep; }
  int32_t CurrentNeighbors() const { return FCurNeighb; }
  double CurrentAlpha() const { return FCurAlpha; }
  ///@}
  /// The weights in standardised units (x columns, y rows, sensor layers).
  const TMat3D& Weights() const { return *FKohMat; }
  /// Per-sensor mean and standard deviation of the standardisation.
  ///@{
  const TVector& MeanVec() const { return *FMeanVec; }
  const TVector& StdDevVec() const { return *FStdDevVec; }
  ///@}
  /// The training data (one column per sensor, one row per object).
  const TMatrix& TrainData() const { return *FDataMat; }
  /// Copies Value's cells as training data: NrOfInSens := its columns, the
  /// objects := its rows; weights 0, MeanVec 0, StdDevVec 1. Nothing for
  /// nullptr. Raises EVexaMatrixError / EVexaVectorError "...not enough
  /// memory" with the map unchanged.
  ///@{
  void SetDataMat(const TMatrix* Value);
  void SetTrainData(const TMatrix* Value) { SetDataMat(Value); }
  ///@}

  // ------------------------------------------------------------ operations

  /// Standardises the training columns and keeps their means and standard
  /// deviations; a column without spread is only centred.
  void StandardizeData();
  /// Step 1, random weights, then ContinueTraining.
  void Trainit();
  /// Trains from the current step on: at least one pass, then further passes
  /// while the current step is below NrOfTrnSteps and no abort came.
  void ContinueTraining();
  /// Stops training after the pass in progress (callable from OnFeedback).
  void AbortTraining() { FAbort = true; }
  /// Best-matching cell (1-based) and its squared distance for an input in
  /// data units; sensors beyond InData's length count as 0. Without a cell
  /// at a finite distance (nullptr, NaN input): 0, 0 and the largest double.
  void ApplyIt(const TVector* InData, int32_t& BestIx, int32_t& BestIy, double& Distance) const;
  /// Weight wi of cell (ix, iy) in data units (a sensor without spread
  /// counts with standard deviation 1); 0 outside the map.
  double GetWeight(int32_t ix, int32_t iy, int32_t wi) const;
  /// Every weight := (r − 0.5)·0.2, r from Random(), in storage order.
  void SetWeigtsToRandom();

  // ------------------------------------------------------------ XML

  /// Write the map as one `<kohonen>` element (with `<?xml version="1.0"?>`
  /// before it when CreateHeader). False for nullptr or a failed write.
  ///@{
  [[nodiscard]] bool WriteToXMLStream(TStream* OutStream, bool CreateHeader, const std::string& DataID) const;
  [[nodiscard]] bool WriteToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID) const;
  [[nodiscard]] bool SaveAsXMLFile(const std::string& FName, const std::string& DataID) const;
  ///@}
  /// Read the first `<kohonen>` element whose id equals DataID (any when
  /// empty); false, map unchanged, when none comes or it is not complete
  /// and consistent. The training matrix becomes NrOfInSens columns of
  /// zeros with the current number of objects.
  ///@{
  [[nodiscard]] bool ReadFromXMLStream(TStream* InStream, const std::string& DataID);
  [[nodiscard]] bool ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID);
  [[nodiscard]] bool LoadFromXMLFile(const std::string& FName, const std::string& DataID);
  ///@}

private:
  struct TLoaded;
  bool ParseXml(const std::string& Content, TLoaded& Out) const;
  void Commit(TLoaded& In);
  void WriteLines(const std::function<void(const std::string&)>& Emit, bool CreateHeader,
                  const std::string& DataID) const;

  int32_t FMaxNeighb = 2;
  std::string FComment;
  int32_t FCurNeighb = 2;
  int32_t FMaxSteps = 200;
  int32_t FCurStep = 1;
  double FMaxAlpha = 1.0;
  double FCurAlpha = 1.0;
  std::unique_ptr<TMat3D> FKohMat;
  int32_t FSizeX = 1;
  int32_t FSizeY = 1;
  int32_t FNrInSens = 1;
  int32_t FNrTrnObj = 1;
  std::unique_ptr<TVector> FMeanVec;
  std::unique_ptr<TVector> FStdDevVec;
  bool FCyclic = false;
  bool FAbort = false;
  bool FReserved = true;
  std::unique_ptr<TMatrix> FDataMat;
};

}  // namespace vexa
