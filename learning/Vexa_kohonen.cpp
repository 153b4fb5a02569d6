// The self-organising map: settings, training schedule, mapping of inputs
// and the XML form. Storage for a new size, sensor count or data set is
// built aside and swapped in at the end, so a memory error leaves the map as
// it was; the XML reader parses into a temporary and commits only a
// complete, consistent map.

#include "learning/Vexa_kohonen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_streams.h"
#include "fundora/Vexa_stringl.h"
#include "fundora/Vexa_xmlcore.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_random.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

namespace {


// Builds a new weight block of Nx × Ny × Ns and hands it back by pointer, so the setters can build
// storage aside and swap it in only after every allocation has succeeded.
std::unique_ptr<TMat3D> NewWeights(int32_t Nx, int32_t Ny, int32_t Ns) {
  auto W = std::make_unique<TMat3D>(nullptr);
  W->Resize(Nx, Ny, Ns);  // new cells are 0
  return W;
}

// A vector of N elements all set to Value. Means start at 0 and standard deviations at 1, so
// ApplyIt and GetWeight leave data unchanged until StandardizeData runs.
std::unique_ptr<TVector> NewFilledVector(int32_t N, double Value) {
  auto V = std::make_unique<TVector>(nullptr);
  V->Resize(N);
  V->Fill(Value);
  return V;
}

// Training matrix with columns first (Nc sensors) and rows second (Nr objects), matching how
// TMatrix's Elem(column, row) is used in this file.
std::unique_ptr<TMatrix> NewZeroMatrix(int32_t Nc, int32_t Nr) {
  auto M = std::make_unique<TMatrix>(nullptr);
  M->Resize(Nc, Nr);
  return M;
}

/// Index of cell (x, y) (1-based) among the SizeY-major cells.
size_t CellNo(int32_t x, int32_t y, int32_t SizeY) {
  // Cells are numbered x-major, with y varying fastest. For SizeY = 3, cell (2, 1) gives 1·3 + 0 =
  // 3. Multiplied by the sensor count, this is the offset of that cell's contiguous weights in the
  // TMat3D data.
  return static_cast<size_t>(x - 1) * static_cast<size_t>(SizeY) + static_cast<size_t>(y - 1);
}

// ---------------------------------------------------------------- XML text

/// Comment text of the element: the entities of EscapeXml, line ends as
/// character references so that they survive text-file reading.
std::string EscapeComment(const std::string& S) {
  // Escapes one character at a time, so "a\nb" becomes "a&#10;b" and every '&' of the text becomes
  // an entity.
  std::string Result;
  for (const char c : S) {
    if (c == '\n') {
      Result += "&#10;";
    } else if (c == '\r') {
      Result += "&#13;";
    } else {
      Result += xmlcore::EscapeXml(std::string(1, c));
    }
  }
  return Result;
}

/// Inverse of EscapeComment. A raw '&' in the written text always starts an
/// entity, so "&#10;" and "&#13;" are found only where they were written.
std::string UnescapeComment(const std::string& S) {
  // Finds the earlier of the two line-end references, unescapes the text before it, then appends
  // the line end. For "x&#13;&#10;" this gives "x", then '\r', then '\n'. The loop stops once no
  // reference is left; when Pos reaches the end, an empty tail is unescaped.
  std::string Result;
  size_t Pos = 0;
  while (Pos <= S.size()) {
    const size_t Lf = S.find("&#10;", Pos);
    const size_t Cr = S.find("&#13;", Pos);
    const size_t Next = std::min(Lf, Cr);
    Result += xmlcore::UnescapeXml(std::string_view(S).substr(Pos, Next == std::string::npos ? std::string::npos
                                                                                         : Next - Pos));
    if (Next == std::string::npos) {
      break;
    }
    // Lf and Cr can only be equal when both are npos, which has already been handled, so the
    // earlier one decides the character.
    Result += Next == Lf ? '\n' : '\r';
    // Skips the five characters of the reference.
    Pos = Next + 5;
  }
  return Result;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// Reads exactly Count real values separated by blanks and line ends into
/// Out (which has room for them); false for another count or an unreadable
/// value.
bool ParseValues(const std::string& Text, double* Out, size_t Count) {
  // Splits the text on blanks and line ends. The n >= Count test comes before any write, so an
  // extra token returns false instead of writing past Out. For example, "1 2 3" with Count 2 fails
  // at the third token, and "1" with Count 2 fails at the final count check.
  size_t n = 0;
  size_t Pos = 0;
  while (true) {
    while (Pos < Text.size() && IsBlank(Text[Pos])) {
      ++Pos;
    }
    if (Pos >= Text.size()) {
      break;
    }
    size_t End = Pos;
    while (End < Text.size() && !IsBlank(Text[End])) {
      ++End;
    }
    if (n >= Count || !xmlcore::ParseXmlReal(Text.substr(Pos, End - Pos), Out[n])) {
      return false;
    }
    ++n;
    Pos = End;
  }
  return n == Count;
}

const std::array<std::string, 2> kRootNames{"kohonen", "invalidtag"};

}  // namespace

// ---------------------------------------------------------------- construction

TKohonen::TKohonen(TComponent* AOwner) : TComponent(AOwner) {
  // Builds the default 1 × 1 map with one sensor and one training row, then randomises its only
  // weight.
  FKohMat = NewWeights(FSizeX, FSizeY, FNrInSens);
  FMeanVec = NewFilledVector(FNrInSens, 0.0);
  FStdDevVec = NewFilledVector(FNrInSens, 1.0);
  FDataMat = NewZeroMatrix(FNrInSens, FNrTrnObj);
  FReserved = true;
  SetWeigtsToRandom();
}

TKohonen::~TKohonen() = default;

// A negative or zero alpha is accepted; only NaN and infinities are refused.
void TKohonen::SetInitialAlpha(double Value) {
  if (std::isfinite(Value)) {
    FMaxAlpha = Value;
  }
}

// Keeping FMaxSteps at 1 or more lets ContinueTraining divide by it. The XML reader applies the
// same lower bound.
void TKohonen::SetNrOfTrnSteps(int32_t Value) {
  if (Value >= 1) {
    FMaxSteps = Value;
  }
}

// The new weights are built before anything is assigned, so a failed allocation leaves FKohMat and
// FSizeX as they were. The weights come back as zeros, not random values, until Trainit runs.
void TKohonen::SetSizeX(int32_t Value) {
  if (Value <= 0) {
    return;
  }
  auto W = NewWeights(Value, FSizeY, FNrInSens);
  FKohMat = std::move(W);
  FSizeX = Value;
}

void TKohonen::SetSizeY(int32_t Value) {
  if (Value <= 0) {
    return;
  }
  auto W = NewWeights(FSizeX, Value, FNrInSens);
  FKohMat = std::move(W);
  FSizeY = Value;
}

// All four blocks are allocated before the first move, so a failure in any of them leaves the map
// whole. The training matrix keeps FNrTrnObj rows but loses its data.
void TKohonen::SetNumInsens(int32_t Value) {
  if (Value <= 0) {
    return;
  }
  auto W = NewWeights(FSizeX, FSizeY, Value);
  auto D = NewZeroMatrix(Value, FNrTrnObj);
  auto M = NewFilledVector(Value, 0.0);
  auto S = NewFilledVector(Value, 1.0);
  FKohMat = std::move(W);
  FDataMat = std::move(D);
  FMeanVec = std::move(M);
  FStdDevVec = std::move(S);
  FNrInSens = Value;
}

// The clone and the three new blocks are made before any member changes. The sensor count follows
// the clone's columns, and the object count follows its rows.
void TKohonen::SetDataMat(const TMatrix* Value) {
  if (Value == nullptr) {
    return;
  }
  const int32_t Ns = Value->NrOfColumns();
  auto D = std::make_unique<TMatrix>(nullptr);
  D->Clone(Value);
  auto W = NewWeights(FSizeX, FSizeY, Ns);
  auto M = NewFilledVector(Ns, 0.0);
  auto S = NewFilledVector(Ns, 1.0);
  FKohMat = std::move(W);
  FDataMat = std::move(D);
  FMeanVec = std::move(M);
  FStdDevVec = std::move(S);
  FNrInSens = Ns;
  FNrTrnObj = Value->NrOfRows();
}

// ---------------------------------------------------------------- operations

void TKohonen::StandardizeData() {
  // StandardizeColumns rescales FDataMat in place and fills Means and StdDevs, one element per
  // column.
  TVector Means(nullptr), StdDevs(nullptr);
  FDataMat->StandardizeColumns(&Means, &StdDevs);
  // A column without spread is left as it is by StandardizeColumns; ApplyIt
  // centres such a sensor, so the training data must be centred as well.
  for (int32_t c = 1; c <= FNrInSens; ++c) {
    // The negated test is true for a zero, a negative or a NaN deviation. Example: a column of all
    // 5 has deviation 0 and mean 5, so every entry becomes 0.
    if (!(StdDevs.Elem(c) > 0.0)) {
      const double Mean = Means.Elem(c);
      for (int32_t r = 1; r <= FNrTrnObj; ++r) {
        FDataMat->SetElem(c, r, FDataMat->Elem(c, r) - Mean);
      }
    }
  }
  // ApplyIt and GetWeight use these values to move between data units and standardised units.
  FMeanVec->Clone(&Means);
  FStdDevVec->Clone(&StdDevs);
}

// Runs over the data in storage order. For example, r = 0.75 gives (0.75 − 0.5)·0.2 = 0.05.
void TKohonen::SetWeigtsToRandom() {
  for (double& w : FKohMat->Data()) {
    w = (Random() - 0.5) * 0.2;
  }
}

// Resets the schedule to its start, so the radius and alpha begin at their maxima.
void TKohonen::Trainit() {
  FCurStep = 1;
  SetWeigtsToRandom();
  ContinueTraining();
}

void TKohonen::ContinueTraining() {
  FAbort = false;
  // Row and Dist are allocated once per call and reused for every row of every pass.
  const auto Ns = static_cast<size_t>(FNrInSens);
  const size_t NCells = static_cast<size_t>(FSizeX) * static_cast<size_t>(FSizeY);
  std::vector<double> Row(Ns);
  std::vector<double> Dist(NCells);
  // Cell c's weights occupy Ns consecutive values starting at c·Ns (see CellNo).
  const std::span<double> W = FKohMat->Data();
  do {
    // q is the share of the steps still to go, floored at 0 once CurStep passes MaxSteps. With 200
    // steps at step 50, q = 0.75 and q² = 0.5625. A radius of 2 then gives round(1.5625) = 2, and
    // alpha becomes 0.5625·MaxAlpha. At step 200 the radius is 1 and alpha is 0.
    const double q =
        std::max(0.0, (static_cast<double>(FMaxSteps) - static_cast<double>(FCurStep)) / FMaxSteps);
    const double q2 = q * q;
    FCurNeighb = std::max(0, RoundToInt32((static_cast<double>(FMaxNeighb) - 1.0) * q2 + 1.0));
    FCurAlpha = FMaxAlpha * q2;
    int32_t Rx = FCurNeighb;
    int32_t Ry = FCurNeighb;
    // On a torus the radius stays under half the grid, so the window of 2R + 1 cells does not
    // reach a cell twice. For a width of 10, a radius of 7 becomes 4, giving a window of 9 cells.
    // A width of 1 gives −1, which is clamped to 0.
    if (FCyclic) {
      Rx = std::max(0, Rx < FSizeX / 2 ? Rx : FSizeX / 2 - 1);
      Ry = std::max(0, Ry < FSizeY / 2 ? Ry : FSizeY / 2 - 1);
    }
    for (int32_t r = 1; r <= FNrTrnObj; ++r) {
      for (size_t s = 0; s < Ns; ++s) {
        Row[s] = FDataMat->Elem(static_cast<int32_t>(s) + 1, r);
      }
      // winner search, keeping every cell's squared distance for the update
      double Best = std::numeric_limits<double>::infinity();
      int32_t Wx = 0, Wy = 0;
      for (size_t Cell = 0; Cell < NCells; ++Cell) {
        const double* w = W.data() + Cell * Ns;
        double d = 0.0;
        for (size_t s = 0; s < Ns; ++s) {
          const double Diff = w[s] - Row[s];
          d += Diff * Diff;
        }
        Dist[Cell] = d;
        // The strict comparison keeps the lowest-numbered cell among ties. A NaN distance never
        // wins.
        if (d < Best) {
          Best = d;
          // Reverses CellNo. For SizeY = 3, cell 4 gives Wx = 2 and Wy = 2.
          Wx = static_cast<int32_t>(Cell / static_cast<size_t>(FSizeY)) + 1;
          Wy = static_cast<int32_t>(Cell % static_cast<size_t>(FSizeY)) + 1;
        }
      }
      if (Wx == 0) {
        continue;  // no cell at a finite distance (NaN or infinite data)
      }
      // 64-bit bounds, so a large radius cannot overflow Wx ± Rx before clamping.
      int64_t X0 = int64_t{Wx} - Rx, X1 = int64_t{Wx} + Rx;
      int64_t Y0 = int64_t{Wy} - Ry, Y1 = int64_t{Wy} + Ry;
      // Without wrapping, the window is cut at the grid edges. With wrapping, the capped radius
      // means one shift of SizeX or SizeY is enough to bring a coordinate back into 1..Size.
      if (!FCyclic) {
        X0 = std::max<int64_t>(X0, 1);
        X1 = std::min<int64_t>(X1, FSizeX);
        Y0 = std::max<int64_t>(Y0, 1);
        Y1 = std::min<int64_t>(Y1, FSizeY);
      }
      for (int64_t xx = X0; xx <= X1; ++xx) {
        int64_t x = xx;
        if (x < 1) {
          x += FSizeX;
        } else if (x > FSizeX) {
          x -= FSizeX;
        }
        for (int64_t yy = Y0; yy <= Y1; ++yy) {
          int64_t y = yy;
          if (y < 1) {
            y += FSizeY;
          } else if (y > FSizeY) {
            y -= FSizeY;
          }
          const size_t Cell = CellNo(static_cast<int32_t>(x), static_cast<int32_t>(y), FSizeY);
          const double d = Dist[Cell];
          // Skips cells whose distance overflowed or is NaN, so they keep their weights.
          if (!std::isfinite(d)) {
            continue;
          }
          // d ≥ Best, because Best is the minimum, so the root is real. The winner learns at the
          // full alpha. A cell with d − Best = 9 gets g = 3 and learns at alpha/4.
          const double g = std::sqrt(d - Best);
          const double Rate = FCurAlpha * (1.0 / (g + 1.0));
          double* w = W.data() + Cell * Ns;
          for (size_t s = 0; s < Ns; ++s) {
            // Moves each weight a Rate share of the way towards the input.
            w[s] = w[s] + Rate * (Row[s] - w[s]);
          }
        }
      }
    }
    if (OnFeedback) {
      // Percent of the schedule done. Step 50 of 200 reports 25.
      OnFeedback(this, RoundToInt32(static_cast<double>(FCurStep) * 100.0 / FMaxSteps));
    }
    // Stops the counter at the int32 maximum instead of letting it overflow.
    if (FCurStep < std::numeric_limits<int32_t>::max()) {
      ++FCurStep;
    }
  } while (!FAbort && FCurStep < FMaxSteps);
  FAbort = false;
}

// The input is standardised with the stored means and deviations, then compared with every cell.
// Distance starts at the largest double, so an infinite or NaN distance never wins and the result
// stays at 0, 0.
void TKohonen::ApplyIt(const TVector* InData, int32_t& BestIx, int32_t& BestIy, double& Distance) const {
  BestIx = 0;
  BestIy = 0;
  Distance = std::numeric_limits<double>::max();
  if (InData == nullptr) {
    return;
  }
  const auto Ns = static_cast<size_t>(FNrInSens);
  std::vector<double> Std(Ns);
  for (int32_t s = 1; s <= FNrInSens; ++s) {
    const double v = InData->Elem(s);  // 0 beyond its length
    const double Mean = FMeanVec->Elem(s);
    const double Sd = FStdDevVec->Elem(s);
    // A zero deviation only centres the value, matching what StandardizeData does to a column
    // without spread.
    Std[static_cast<size_t>(s - 1)] = Sd == 0.0 ? v - Mean : (v - Mean) / Sd;
  }
  const std::span<const double> W = std::as_const(*FKohMat).Data();
  for (int32_t x = 1; x <= FSizeX; ++x) {
    for (int32_t y = 1; y <= FSizeY; ++y) {
      const double* w = W.data() + CellNo(x, y, FSizeY) * Ns;
      double d = 0.0;
      for (size_t s = 0; s < Ns; ++s) {
        const double Diff = w[s] - Std[s];
        d += Diff * Diff;
      }
      if (d < Distance) {
        Distance = d;
        BestIx = x;
        BestIy = y;
      }
    }
  }
}

// Reverses the standardisation. A weight of 0.5 with deviation 2 and mean 10 gives 0.5·2 + 10 =
// 11.
double TKohonen::GetWeight(int32_t ix, int32_t iy, int32_t wi) const {
  if (ix < 1 || ix > FSizeX || iy < 1 || iy > FSizeY || wi < 1 || wi > FNrInSens) {
    return 0.0;
  }
  const double Sd = FStdDevVec->Elem(wi);
  return FKohMat->Elem(ix, iy, wi) * (Sd == 0.0 ? 1.0 : Sd) + FMeanVec->Elem(wi);
}

// ---------------------------------------------------------------- XML writing

void TKohonen::WriteLines(const std::function<void(const std::string&)>& Emit, bool CreateHeader,
                          const std::string& DataID) const {
  // One emitter serves all three writers. The sizes must come before any meanstddev or cell
  // element, because the reader fixes its storage at the first of those.
  if (CreateHeader) {
    Emit("<?xml version=\"1.0\"?>");
  }
  Emit("<kohonen id=\"" + xmlcore::EscapeXml(DataID) + "\">");
  auto Int = [&](TKohonenXMLTag Tag, int32_t Value) {
    const std::string& Name = kKohonenXMLTagNames[Tag];
    Emit("  <" + Name + ">" + IntToStr(Value) + "</" + Name + ">");
  };
  Int(xmlSizeX, FSizeX);
  Int(xmlSizeY, FSizeY);
  Int(xmlNrInsens, FNrInSens);
  // Line ends inside the comment become references, so the element stays on one line.
  Emit("  <comment>" + EscapeComment(FComment) + "</comment>");
  Int(xmlMaxNeighb, FMaxNeighb);
  Int(xmlMaxSteps, FMaxSteps);
  Emit("  <maxalpha>" + xmlcore::XmlValueText(FMaxAlpha, -1) + "</maxalpha>");
  // The current step is saved so that ContinueTraining can go on after a reload.
  Int(xmlCurStep, FCurStep);
  Emit(std::string("  <cyclic>") + (FCyclic ? "true" : "false") + "</cyclic>");
  for (int32_t s = 1; s <= FNrInSens; ++s) {
    // The mean and the deviation are separated by a blank, which is the two-value form that
    // ParseValues reads back.
    Emit("  <meanstddev ix=\"" + IntToStr(s) + "\">" + xmlcore::XmlValueText(FMeanVec->Elem(s), -1) + " " +
         xmlcore::XmlValueText(FStdDevVec->Elem(s), -1) + "</meanstddev>");
  }
  const auto Ns = static_cast<size_t>(FNrInSens);
  const std::span<const double> W = std::as_const(*FKohMat).Data();
  for (int32_t x = 1; x <= FSizeX; ++x) {
    for (int32_t y = 1; y <= FSizeY; ++y) {
      // One line per cell, with its weights blank-separated, in the same x-major order CellNo
      // uses.
      std::string Line = "  <cell ix=\"" + IntToStr(x) + "\" iy=\"" + IntToStr(y) + "\">";
      const double* w = W.data() + CellNo(x, y, FSizeY) * Ns;
      for (size_t s = 0; s < Ns; ++s) {
        if (s > 0) {
          Line += ' ';
        }
        Line += xmlcore::XmlValueText(w[s], -1);
      }
      Emit(Line + "</cell>");
    }
  }
  Emit("</kohonen>");
}

bool TKohonen::WriteToXMLStream(TStream* OutStream, bool CreateHeader, const std::string& DataID) const {
  if (OutStream == nullptr) {
    return false;
  }
  try {
    // Only stream errors turn into false; any other exception passes to the caller.
    WriteLines([&](const std::string& Line) { WriteLnStream(*OutStream, Line); }, CreateHeader, DataID);
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

bool TKohonen::WriteToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID) const {
  try {
    WriteLines([&](const std::string& Line) { OutFile.WriteLn(Line); }, CreateHeader, DataID);
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}

bool TKohonen::SaveAsXMLFile(const std::string& FName, const std::string& DataID) const {
  TTextWriter OutFile;
  try {
    OutFile.Rewrite(FName);
    WriteLines([&](const std::string& Line) { OutFile.WriteLn(Line); }, true, DataID);
    OutFile.Close();
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}

// ---------------------------------------------------------------- XML reading

namespace {

/// What a map's XML gives: sizes, training settings, the comment, the
/// weights (storage order of TMat3D) and the sensor scaling.
struct TKohonenFile {
  // These defaults match the constructor's, so a setting missing from the file takes its default
  // rather than the map's current value.
  int32_t SizeX = 0, SizeY = 0, NrInSens = 0;
  int32_t MaxNeighb = 2, MaxSteps = 200, CurStep = 1;
  double MaxAlpha = 1.0;
  bool Cyclic = false;
  std::string Comment;
  std::vector<double> Weights;
  std::vector<double> Means, StdDevs;
};

/// Reads the elements of a map's XML into a TKohonenFile, one at a time:
/// the sizes first, then the cells and sensors, each once; storage for them
/// is taken at the first one, after checking it against the text's length
/// and the storage limit.
class TKohonenXmlParser {
public:
  // Keeps references only: Content and Out must outlive the parser.
  TKohonenXmlParser(const std::string& Content, TKohonenFile& Out) : FContent(Content), FOut(Out) {}

  /// False for an element that is unknown, malformed or out of place.
  bool Element(int32_t Tag, const std::string& Attr, const std::string& Text) {
    switch (Tag) {
      case xmlSizeX:
      case xmlSizeY:
      case xmlNrInsens:
        return Size(Tag, Text);
      case xmlMaxNeighb:
      case xmlMaxSteps:
      case xmlCurStep: {
        int32_t v = 0;
        // The radius may be zero or negative. The step count and the current step must be at least
        // 1.
        if (!xmlcore::ParseXmlInt(Text, v) || (Tag != xmlMaxNeighb && v < 1)) {
          return false;
        }
        (Tag == xmlMaxNeighb ? FOut.MaxNeighb : (Tag == xmlMaxSteps ? FOut.MaxSteps : FOut.CurStep)) = v;
        return true;
      }
      case xmlMaxAlpha:
        return xmlcore::ParseXmlReal(Text, FOut.MaxAlpha) && std::isfinite(FOut.MaxAlpha);
      case xmlCyclic: {
        // Only an exact, case-sensitive "true" or "false" is accepted once blanks are trimmed.
        const std::string v = Trim(Text);
        FOut.Cyclic = v == "true";
        return v == "true" || v == "false";
      }
      case xmlComment:
        FOut.Comment = UnescapeComment(Text);
        return true;
      case xmlMeanStdDev:
        return Sensor(Attr, Text);
      case xmlCell:
        return Cell(Attr, Text);
      default:
        return false;  // unknown, malformed or truncated element
    }
  }

  /// True when the sizes came and every cell and sensor once.
  bool Complete() {
    // Calls Start, so a map with all three sizes but no cells still takes its storage and then
    // fails on the unseen cells. Missing sizes fail at once.
    return Start() && std::find(FCellSeen.begin(), FCellSeen.end(), 0) == FCellSeen.end() &&
           std::find(FSensorSeen.begin(), FSensorSeen.end(), 0) == FSensorSeen.end();
  }

private:
  bool Size(int32_t Tag, const std::string& Text) {
    int32_t v = 0;
    // A size is refused once the storage has been taken. A repeated size before that point simply
    // replaces the earlier one.
    if (FStarted || !xmlcore::ParseXmlInt(Text, v) || v <= 0) {
      return false;
    }
    (Tag == xmlSizeX ? FOut.SizeX : (Tag == xmlSizeY ? FOut.SizeY : FOut.NrInSens)) = v;
    (Tag == xmlSizeX ? FHaveX : (Tag == xmlSizeY ? FHaveY : FHaveN)) = true;
    return true;
  }

  bool Sensor(const std::string& Attr, const std::string& Text) {
    int32_t s = 0;
    // The index must lie in 1..NrInSens and must not have been seen before.
    if (!Start() || !xmlcore::IntAttribute(Attr, "ix", s) || s < 1 || s > FOut.NrInSens ||
        FSensorSeen[static_cast<size_t>(s - 1)] != 0) {
      return false;
    }
    double v[2];
    if (!ParseValues(Text, v, 2)) {
      return false;
    }
    FOut.Means[static_cast<size_t>(s - 1)] = v[0];
    FOut.StdDevs[static_cast<size_t>(s - 1)] = v[1];
    FSensorSeen[static_cast<size_t>(s - 1)] = 1;
    return true;
  }

  bool Cell(const std::string& Attr, const std::string& Text) {
    int32_t x = 0, y = 0;
    if (!Start() || !xmlcore::IntAttribute(Attr, "ix", x) || !xmlcore::IntAttribute(Attr, "iy", y) || x < 1 ||
        x > FOut.SizeX || y < 1 || y > FOut.SizeY) {
      return false;
    }
    const size_t Cell = CellNo(x, y, FOut.SizeY);
    // Rejects a repeated cell, and any cell whose text does not hold exactly one value per sensor.
    if (FCellSeen[Cell] != 0 || !ParseValues(Text, FOut.Weights.data() + Cell * FNs, FNs)) {
      return false;
    }
    FCellSeen[Cell] = 1;
    return true;
  }

  /// Fixes the sizes at the first cell or sensor and takes the storage.
  bool Start() {
    if (FStarted) {
      return true;
    }
    if (!FHaveX || !FHaveY || !FHaveN) {
      return false;
    }
    // at least two characters of text per value, and within the storage limit
    const uint64_t NCells = static_cast<uint64_t>(FOut.SizeX) * static_cast<uint64_t>(FOut.SizeY);
    // NrInSens is known to be positive, and this test keeps NCells · NrInSens from overflowing.
    if (NCells > std::numeric_limits<uint64_t>::max() / static_cast<uint64_t>(FOut.NrInSens)) {
      return false;
    }
    const uint64_t NValues = NCells * static_cast<uint64_t>(FOut.NrInSens);
    // Each value takes at least a digit and a separator, so a map of 1000 × 1000 × 10 (10⁷ values)
    // needs content of at least 2·10⁷ characters. Sizes the text cannot hold are refused before
    // any allocation.
    if (NValues > FContent.size() / 2 || NValues > StorageLimit() / sizeof(double) ||
        NValues > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      return false;
    }
    FNs = static_cast<size_t>(FOut.NrInSens);
    try {
      FOut.Weights.assign(static_cast<size_t>(NValues), 0.0);
      FOut.Means.assign(FNs, 0.0);
      FOut.StdDevs.assign(FNs, 1.0);
      FCellSeen.assign(static_cast<size_t>(NCells), 0);
      FSensorSeen.assign(FNs, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    FStarted = true;
    return true;
  }

  const std::string& FContent;
  TKohonenFile& FOut;
  bool FStarted = false;  // a cell or sensor has come: sizes are fixed
  bool FHaveX = false, FHaveY = false, FHaveN = false;
  std::vector<uint8_t> FCellSeen, FSensorSeen;
  size_t FNs = 0;
};

}  // namespace

// The parsed values plus the component storage, all built while the map itself is untouched.
struct TKohonen::TLoaded : TKohonenFile {
  std::unique_ptr<TMat3D> KohMat;
  std::unique_ptr<TVector> MeanVec, StdDevVec;
  std::unique_ptr<TMatrix> DataMat;
};

// Pos is 1-based and advanced by ReadNextTagInString. Any element that is rejected ends the whole
// read.
bool TKohonen::ParseXml(const std::string& Content, TLoaded& Out) const {
  TKohonenXmlParser Parser(Content, Out);
  int32_t Pos = 1;
  std::string Attr, Text;
  while (!xmlcore::NoFurtherElement(Content, static_cast<size_t>(Pos - 1))) {
    const int32_t Tag = ReadNextTagInString(Content, Pos, kKohonenXMLTagNames, Attr, Text);
    if (!Parser.Element(Tag, Attr, Text)) {
      return false;
    }
  }
  if (!Parser.Complete()) {
    return false;
  }
  // the component storage, still aside
  try {
    Out.KohMat = NewWeights(Out.SizeX, Out.SizeY, Out.NrInSens);
    Out.MeanVec = NewFilledVector(Out.NrInSens, 0.0);
    Out.StdDevVec = NewFilledVector(Out.NrInSens, 1.0);
    // The training data is not stored in the file: the matrix keeps the map's current row count,
    // filled with zeros.
    Out.DataMat = NewZeroMatrix(Out.NrInSens, FNrTrnObj);
  } catch (const EVexaError&) {
    return false;
  }
  // The file's weights are already in TMat3D storage order, so they copy straight across.
  std::copy(Out.Weights.begin(), Out.Weights.end(), Out.KohMat->Data().begin());
  for (int32_t s = 1; s <= Out.NrInSens; ++s) {
    Out.MeanVec->SetElem(s, Out.Means[static_cast<size_t>(s - 1)]);
    Out.StdDevVec->SetElem(s, Out.StdDevs[static_cast<size_t>(s - 1)]);
  }
  return true;
}

// Only moves and assignments, run after everything has been checked. FNrTrnObj, the current radius
// and the current alpha keep their values.
void TKohonen::Commit(TLoaded& In) {
  FKohMat = std::move(In.KohMat);
  FMeanVec = std::move(In.MeanVec);
  FStdDevVec = std::move(In.StdDevVec);
  FDataMat = std::move(In.DataMat);
  FSizeX = In.SizeX;
  FSizeY = In.SizeY;
  FNrInSens = In.NrInSens;
  FMaxNeighb = In.MaxNeighb;
  FMaxSteps = In.MaxSteps;
  FCurStep = In.CurStep;
  FMaxAlpha = In.MaxAlpha;
  FCyclic = In.Cyclic;
  FComment = std::move(In.Comment);
}

bool TKohonen::ReadFromXMLStream(TStream* InStream, const std::string& DataID) {
  TLoaded L;
  // The finder passes each candidate root's content to ParseXml. The map changes only after it
  // reports success.
  if (!xmlcore::FindRootInStream(InStream, kRootNames, 0, DataID,
                            [&](const std::string&, const std::string& Content) { return ParseXml(Content, L); })) {
    return false;
  }
  Commit(L);
  return true;
}

bool TKohonen::ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID) {
  TLoaded L;
  if (!xmlcore::FindRootInTextFile(InFile, kRootNames, 0, DataID,
                              [&](const std::string&, const std::string& Content) { return ParseXml(Content, L); })) {
    return false;
  }
  Commit(L);
  return true;
}

bool TKohonen::LoadFromXMLFile(const std::string& FName, const std::string& DataID) {
  TTextReader InFile;
  // A file that cannot be opened gives false, with the map unchanged.
  if (!InFile.Open(FName)) {
    return false;
  }
  return ReadFromOpenXMLFile(InFile, DataID);
}

}  // namespace vexa
