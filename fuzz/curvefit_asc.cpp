// TCurveFit::ImportASC. Contract: only EVexaMath2Error escapes (the column
// count); any failure leaves the points as they were; what loads, exported
// and imported again, exports to the same text (the file keeps Precision
// decimals, so the text is what must be stable, not the bits).

#include "FuzzContract.h"
#include "analysis/Vexa_math2.h"
#include "foundation/Vexa_errors.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

constexpr int32_t kPrecision = 6;

TShape ShapeOf(const TCurveFit& Fit) {
  TShape S;
  S.Dims = {Fit.NumData()};
  for (int32_t i = 1; i <= Fit.NumData(); ++i) {
    S.Add(Fit.DataX(i));
    S.Add(Fit.DataY(i));
  }
  return S;
}

void Prefill(TCurveFit& Fit) {
  Fit.EnterStatValue(1.5, -2.25);
  Fit.EnterStatValue(3.0, 7.125);
  Fit.EnterStatValue(-4.75, 0.5);
}

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

/// Exports Fit to Path and returns the file's text.
std::string ExportedText(const TCurveFit& Fit, const std::string& Path) {
  const std::string Error = Fit.ExportAsASC(Path, "fuzz", kPrecision);
  Require(Error.empty(), "TCurveFit::ExportAsASC failed: " + Error);
  return ReadAll(Path);
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("curvefit_in");
  const TScratchFile Out("curvefit_out");
  In.Write(Bytes(Data, Size));

  TCurveFit Fit(nullptr);
  Prefill(Fit);
  const TShape Before = ShapeOf(Fit);
  int32_t Code = 0;
  const bool Raised = CallGuarded<EVexaMath2Error>("TCurveFit::ImportASC", [&] { Code = Fit.ImportASC(In.Path()); });
  if (Raised || Code != 0) {
    Require(Raised || (Code >= -7 && Code <= -1), "TCurveFit::ImportASC: undocumented code " + std::to_string(Code));
    RequireUnchanged("TCurveFit::ImportASC", Before, ShapeOf(Fit));
    return 0;
  }
  const std::string First = ExportedText(Fit, Out.Path());
  TCurveFit Again(nullptr);
  Require(Again.ImportASC(Out.Path()) == 0, "TCurveFit: exported file does not import");
  Require(ExportedText(Again, Out.Path()) == First, "TCurveFit: export, import, export changes the text");
  return 0;
}
