#pragma once
/// @file
/// Unit Vexa_membl: a memory-based learner (k nearest neighbours).
///
/// The examples live in a data table, one row per object and one column per
/// variable. The column attribute says what a variable is for: 1
/// (mblVarIndep) measures similarity, 2 (mblVarTarget) is estimated, any
/// other value is ignored. ApplyModel finds the k stored rows nearest to an
/// object and replaces the object's target values by a local estimate.
///
/// ```cpp
/// vexa::TMemBasedLearner mbl(nullptr);
/// mbl.ModelData()->Resize(3, 100);         // 2 inputs, 1 target, 100 examples
/// // ... fill the table ...
/// mbl.SetVarType(1, vexa::mblVarIndep);
/// mbl.SetVarType(2, vexa::mblVarIndep);
/// mbl.SetVarType(3, vexa::mblVarTarget);
/// mbl.SetNumNearestNb(5);
/// mbl.SetLocalModel(vexa::mblLMWgtGauss);
/// vexa::TDoubleArray x{0.3, 1.2, 0.0};
/// int32_t rc = mbl.ApplyModel(x, 0, 0);    // x[2] := the estimate
/// ```
///
/// Neighbour lists have 100 slots of (distance, row), sorted by distance;
/// among equal distances the later row ranks nearer. Rows whose distance is
/// not finite are never listed. An unused slot holds row 0 and the largest
/// double.
///
/// Files: a binary model file over TMixedFStream and an XML model file
/// (docs/FORMATS.md). Both loaders read into a temporary table and
/// settings and change the learner only when the whole file was read.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "fundora/Vexa_vexabase.h"
#include "linalg/Vexa_matrix.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// What a column of the model data is used for (its column attribute).
enum TMBLVarType : uint8_t { mblVarIgnore, mblVarIndep, mblVarTarget };
/// Distance between objects. mblDistMahalanobis gives the Euclidean
/// distance (the covariance is not used).
enum TMBLDistMode : uint8_t { mblDistEuclid, mblDistManhattan, mblDistMahalanobis };
/// Scaling of the independent variables before the distance is taken.
enum TMBLScalingMode : uint8_t { mblUnscaled, mblStandardized };
/// How the estimate is formed from the nearest rows.
enum TMBLLocalModel : uint8_t { mblLMAverage, mblLMWgtGauss, mblLMMajority, mblLMRegress };
/// Elements of the XML model file. The comment and catch-all members carry
/// the MBL prefix: xmlComment and xmlInvalid already name members of the
/// map's and the matrices' tags in the same namespace.
enum TMBLxmlTags : uint8_t {
  xmlMBLId,
  xmlMBLComment,
  xmlModelName,
  xmlModelData,
  xmlDistMode,
  xmlSclMode,
  xmlLocalModel,
  xmlNumNNb,
  xmlMBLInvalid
};

/// Names of the distance modes, scaling modes and local models, indexed by
/// their ordinals.
///@{
inline const std::array<std::string, 3> MBLDistModeID{"Euclidean", "Manhattan", "Mahalanobis"};
inline const std::array<std::string, 2> MBLScalingModeID{"Unscaled", "Standardized"};
inline const std::array<std::string, 4> MBLLocalModelID{"Average", "Weighted Average", "Majority Vote",
                                                        "Regression"};
///@}
/// Element names of the XML model file, indexed by TMBLxmlTags.
inline const std::array<std::string, 9> kMBLxmlTagNames{"membasedlearner", "comment", "modelname",
                                                        "modeldata",       "distmode", "scaling",
                                                        "locmodel",        "numnnb",   "$invalidtag$"};

/// Number of slots of a neighbour list (the largest k).
inline constexpr int32_t kMBLNumSlots = 100;

/// OnModelApplied: the 100-slot row and distance lists of the object and
/// the result of ApplyModel (0, −1 or −2).
using TOnMBLModelApplied = std::function<void(TObject* Sender, int32_t Tag, const TIntArray& NearNix,
                                              const TDoubleArray& NearNDist, int32_t errnum)>;

/// Memory-based learning: estimates the target columns of an object from
/// its k nearest rows of the model data.
class VEXA_API TMemBasedLearner : public TComponent {
public:
  /// ModelName "undefined", k 3, Euclidean distance, unscaled, average.
  explicit TMemBasedLearner(TComponent* AOwner);
  ~TMemBasedLearner() override;

  // ------------------------------------------------------------ settings

  /// Name of the model ("undefined" initially), kept in the model files.
  ///@{
  const std::string& ModelName() const { return FModelName; }
  void SetModelName(const std::string& Value) { FModelName = Value; }
  ///@}
  /// Free text kept in the model files.
  ///@{
  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& Value) { FComment = Value; }
  ///@}
  /// k, the number of neighbours an estimate uses.
  int32_t NumNearestNb() const { return FNumNearestNb; }
  /// k := min(Value, rows of the model data, 100), at least 1.
  void SetNumNearestNb(int32_t Value);
  /// How an estimate is formed from the neighbours (initially the average);
  /// a value outside the enumeration is ignored.
  ///@{
  TMBLLocalModel LocalModel() const { return FLocModel; }
  void SetLocalModel(TMBLLocalModel Value);
  ///@}
  /// Distance between objects (initially Euclidean); a value outside the
  /// enumeration is ignored.
  ///@{
  TMBLDistMode DistMode() const { return FDistMode; }
  void SetDistMode(TMBLDistMode Value);
  ///@}
  /// Scaling of the independent variables (initially unscaled); a value
  /// outside the enumeration is ignored.
  ///@{
  TMBLScalingMode ScalingMode() const { return FScalingMode; }
  void SetScalingMode(TMBLScalingMode Value);
  ///@}

  /// The model data's OnPercentDone, with the learner as Sender.
  TOnPercentDoneEvent OnPercentDone;
  /// Fired by ApplyModel (not for a Sensor of the wrong length).
  TOnMBLModelApplied OnModelApplied;

  /// The examples (owned; never null). Column attributes are variable types.
  TDataTable* ModelData() const { return FModelData.get(); }

  // ------------------------------------------------------------ variables

  /// The type of column ix; mblVarIgnore outside 1..columns or for an
  /// attribute other than 1 and 2.
  TMBLVarType GetVarType(int32_t ix) const;
  /// Nothing outside 1..columns.
  void SetVarType(int32_t ix, TMBLVarType Value);
  /// Every column of the model data gets the type VarType.
  void SetAllVars(TMBLVarType VarType);
  /// Number of columns of type mblVarIndep, of type mblVarTarget.
  ///@{
  int32_t CountIndependentVars() const;
  int32_t CountTargetVars() const;
  ///@}

  // ------------------------------------------------------------ estimation

  /// Estimates the target variables of the object Sensor (one value per
  /// column) from its k nearest rows, leaving the other values alone; row
  /// ExcludeObj (0: none) is not a candidate. 0 success; −1 a regression
  /// failed (that column got the plain average); −2 k ≥ rows or fewer than
  /// k rows at a finite distance (Sensor all 0); −3 Sensor's length is not
  /// the column count (Sensor all 0, no event).
  int32_t ApplyModel(TDoubleArray& Sensor, int32_t ExcludeObj, int32_t Tag);
  /// The 100-slot neighbour list of every stored row (itself included).
  /// Raises EVexaError "...\": not enough memory on heap" with the old lists
  /// kept when they cannot be allocated.
  void CalcNNOfModelData();
  /// Row of the k-th nearest neighbour of row obj (0 for an unused slot);
  /// −1 for k outside 1..100 or obj outside the computed lists.
  int32_t GetkNNofModelData(int32_t k, int32_t obj) const;
  /// Its distance (the largest double for an unused slot); −1 likewise.
  double GetkNNDistofModelData(int32_t k, int32_t obj) const;
  /// Table of the values of the nominal or ordinal column VarIx (rows)
  /// against those of each row's NumNb nearest neighbours (columns), with
  /// the margins in the last row and column. −1 bad index, −2 another scale
  /// type, −3 no valid cell or a category count outside 2..100, −4 the
  /// smallest category below 1.
  int32_t CalcContingencyTable(int32_t VarIx, int32_t NumNb, TInt2DArray& ContTab);

  // ------------------------------------------------------------ files

  /// Binary model file; raises the stream's exceptions.
  void StoreModelBin(const std::string& FName, const std::string& DataID) const;
  /// 0 loaded; −1 another signature; −2 unreadable, truncated or
  /// inconsistent. The learner changes only on 0. DataId receives the
  /// file's data id once it was read.
  [[nodiscard]] int32_t LoadModelBin(const std::string& FName, std::string& DataId);
  /// XML model file; raises EInOutError when the file cannot be written.
  void StoreModelXML(const std::string& FName, const std::string& DataID) const;
  /// 0 loaded; −1 no root element, a bad element or value, or the end
  /// before the model data (the learner unchanged). DataId: the root's id.
  /// Raises EInOutError when the file cannot be opened.
  [[nodiscard]] int32_t LoadModelXML(const std::string& FName, std::string& DataId);

protected:
  /// A model being loaded: the settings and the table, applied to the
  /// learner together when the file was read completely.
  struct TMBLModel {
    /// Comment, ModelName, NumNearestNb, DistMode, ScalingMode and
    /// LocalModel to be applied.
    ///@{
    std::string Comment;
    std::string ModelName;
    int32_t NumNearestNb = 3;
    TMBLDistMode DistMode = mblDistEuclid;
    TMBLScalingMode ScalingMode = mblUnscaled;
    TMBLLocalModel LocModel = mblLMAverage;
    ///@}
    /// The model data read.
    std::unique_ptr<TDataTable> Data;
  };
  /// Applies one element of the XML model file to Model: 0 to go on, −1
  /// for an invalid element or an unreadable value.
  virtual int32_t ProcessXmlTag(TMBLxmlTags Tag, const std::string& Value, TMBLModel& Model);

private:
  /// The model with the learner's settings and an empty table.
  TMBLModel NewModel() const;
  void Commit(TMBLModel& Model);
  /// Mean and variance of every column, recomputed when stale.
  const TMatrix& MeanVarRange() const;
  void ModelDataChanged(TObject* Sender);
  void ModelDataPercentDone(TObject* Sender, int32_t Percent);
  void HookModelData();
  /// The columns of a type, in order.
  std::vector<int32_t> ColumnsOfType(TMBLVarType VarType) const;
  /// Local regression estimate from the neighbours' rows; Failed when
  /// MultiLinReg reports an error.
  double Regression(std::span<const double> v, std::span<const int32_t> Rows, const std::vector<int32_t>& Indep,
                    const TDoubleArray& Sensor, bool& Failed) const;
  [[nodiscard]] int32_t LoadBin(const std::string& FName, std::string& DataId, TMBLModel& Model) const;

  std::string FModelName;
  std::string FComment;
  std::unique_ptr<TMatrix> FMeanVarRange;
  mutable bool FMeanVarStale = true;
  mutable int32_t FMeanVarRows = 0;  ///< rows of the table when the statistics were computed
  int32_t FNumNearestNb = 3;
  TMBLLocalModel FLocModel = mblLMAverage;
  TMBLDistMode FDistMode = mblDistEuclid;
  TMBLScalingMode FScalingMode = mblUnscaled;
  TOnCheckAbortEvent FOnCheckCVDAbort;
  TInt2DArray FNNList;      ///< [slot][row − 1]
  TDouble2DArray FNNDist;   ///< [slot][row − 1]
  std::unique_ptr<TDataTable> FModelData;
};

}  // namespace vexa
