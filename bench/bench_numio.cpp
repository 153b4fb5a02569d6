// The numeric fields: scanning number texts next to std::from_chars, fixed
// and scientific output next to std::to_chars, and keystrokes into a
// TNumIO2 with repaint next to the same keys into a TEdit.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "controls/Vexa_NumIO.h"
#include "controls/internal/Vexa_NumIO_text.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_headless.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace {

using namespace vexa;

std::vector<double> Values() {
  // The fixed seed gives the same 1000 values in every run and every benchmark.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::vector<double> v(1000);
  // Mantissas in [-10, 10) times 10^e with e from −30 to 30 give magnitudes up to about 1e31.
  for (double& x : v) x = mantissa(rng) * std::pow(10.0, exponent(rng));
  return v;
}

std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  for (double x : Values()) {
    char buffer[64];
    // Fourteen digits after the point need at most 21 characters, for example
    // "-9.99999999999999e-30".
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
    texts.emplace_back(buffer, res.ptr);
  }
  return texts;
}

void BM_ScanNumIO(benchmark::State& state) {
  const std::vector<std::string> texts = Texts();
  for (auto _ : state)
    for (const std::string& t : texts) benchmark::DoNotOptimize(numio_detail::ScanDecimalText(t, 1, true, 1));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_ScanNumIO);

void BM_ScanFromChars(benchmark::State& state) {
  const std::vector<std::string> texts = Texts();
  for (auto _ : state)
    for (const std::string& t : texts) {
      double v = 0;
      std::from_chars(t.data(), t.data() + t.size(), v);
      benchmark::DoNotOptimize(v);
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_ScanFromChars);

void BM_WriteNumIO(benchmark::State& state) {
  const std::vector<double> values = Values();
  // range(0) 0 times fixed output, 1 scientific.
  const bool scientific = state.range(0) == 1;
  for (auto _ : state)
    for (double x : values)
      benchmark::DoNotOptimize(scientific ? numio_detail::WriteScientific(x, 6) : numio_detail::WriteFixed(x, 8));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_WriteNumIO)->Arg(0)->Arg(1);

void BM_WriteToChars(benchmark::State& state) {
  const std::vector<double> values = Values();
  const bool scientific = state.range(0) == 1;
  // A fixed value near 1e31 with 8 decimals takes about 42 characters, well within the buffer.
  char buffer[400];
  for (auto _ : state)
    for (double x : values) {
      const auto res = scientific
                           ? std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 5)
                           : std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 8);
      // Building a std::string makes the baseline produce one string per value.
      benchmark::DoNotOptimize(std::string(buffer, res.ptr));
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_WriteToChars)->Arg(0)->Arg(1);

/// Keystrokes with a repaint each: range(0) 0 a TNumIO2, 1 a TEdit. The keys
/// type "12.5" and delete it again.
void BM_Keystrokes(benchmark::State& state) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 40);
  TWinControl* field = nullptr;
  if (state.range(0) == 0) field = new TNumIO2(&form);
  else field = new TEdit(&form);
  field->SetParent(&form);
  field->SetBounds(0, 0, 160, 28);
  form.Show();
  field->SetFocus();
  TInputSimulator sim;
  TBitmap picture;
  // Four keys type "12.5" and four backspaces delete it, so every iteration starts from an empty
  // field.
  const uint16_t keys[] = {'1', '2', VK_OEM_PERIOD, '5', VK_BACK, VK_BACK, VK_BACK, VK_BACK};
  for (auto _ : state)
    for (uint16_t k : keys) {
      // The TNumIO2 gets every key as a key press; the TEdit gets characters through TypeChar,
      // with VK_OEM_PERIOD sent as '.', and only backspaces as key presses.
      if (state.range(0) == 0 || k == VK_BACK) sim.PressKey(k);
      else sim.TypeChar(k == VK_OEM_PERIOD ? U'.' : static_cast<char32_t>(k));
      // Painting after every key puts a repaint into each timed keystroke.
      form.PaintTo(picture);
    }
  // The count 8 is the number of entries in keys.
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_Keystrokes)->Arg(0)->Arg(1);

}  // namespace
