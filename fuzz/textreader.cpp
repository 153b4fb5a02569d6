// TTextReader from a file and from text: lines and characters against a
// plain model of the three line ends, then a mix of word and number reads
// that must always make progress. Contract: nothing throws; the results
// match the model; every loop ends within the input's length.

#include <string>
#include <vector>

#include "FuzzContract.h"
#include "platform/Vexa_textfile.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

/// The text with CRLF and CR made LF.
std::string Normalized(const std::string& S) {
  // Each CR becomes LF, and a CR directly followed by LF takes both bytes, so "a\r\nb\rc" becomes
  // "a\nb\nc".
  std::string N;
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] == '\r') {
      N += '\n';
      if (i + 1 < S.size() && S[i + 1] == '\n') {
        ++i;
      }
    } else {
      N += S[i];
    }
  }
  return N;
}

// Splits at LF. A final LF adds no empty last line: "a\n" gives {"a"}, "a\n\nb" gives {"a", "",
// "b"}, and empty text gives no lines.
std::vector<std::string> ModelLines(const std::string& N) {
  std::vector<std::string> Lines;
  size_t Start = 0;
  while (Start < N.size()) {
    const size_t End = N.find('\n', Start);
    if (End == std::string::npos) {
      Lines.push_back(N.substr(Start));
      break;
    }
    Lines.push_back(N.substr(Start, End - Start));
    Start = End + 1;
  }
  return Lines;
}

// The later checks expect each call to start reading again from the first character.
void Open(TTextReader& R, bool FromFile, const TScratchFile& F, const std::string& Text) {
  if (FromFile) {
    Require(R.Open(F.Path()), "TTextReader: cannot open the scratch file");
  } else {
    R.OpenText(Text);
  }
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const std::string Text = Bytes(Data, Size);
  const TScratchFile F("textreader_in");
  F.Write(Text);
  const std::string N = Normalized(Text);
  const std::vector<std::string> Model = ModelLines(N);
  for (const bool FromFile : {false, true}) {
    CallGuarded<>("TTextReader", [&] {
      TTextReader R;
      Open(R, FromFile, F, Text);
      std::vector<std::string> Lines;
      std::string Line;
      while (R.ReadLine(Line)) {
        Lines.push_back(Line);
        // Every line takes at least one byte, its text or its line end, so more lines than bytes
        // means ReadLine is looping.
        Require(Lines.size() <= Size, "TTextReader::ReadLine: more lines than bytes");
      }
      Require(Lines == Model, "TTextReader::ReadLine differs from the model");
      Require(R.Eof(), "TTextReader: not at the end after the last line");

      Open(R, FromFile, F, Text);
      std::string Chars;
      // A negative value ends the loop. The characters must equal the normalized text, so every
      // kind of line end must come through as a single LF.
      for (int c = R.ReadChar(); c >= 0; c = R.ReadChar()) {
        Chars += static_cast<char>(c);
        Require(Chars.size() <= Size, "TTextReader::ReadChar: more characters than bytes");
      }
      Require(Chars == N, "TTextReader::ReadChar differs from the model");

      Open(R, FromFile, F, Text);
      // A linear congruential step seeded from the first byte; bits 16 and up choose one of six
      // reads, so a given input always replays the same mix of reads.
      uint32_t Plan = Size > 0 ? Data[0] : 0;
      // Stops at the end of the input or after Size + 2 steps, whichever comes first.
      for (size_t Step = 0; Step <= Size + 1 && !R.Eof(); ++Step) {
        const int64_t Was = R.Offset();
        Plan = Plan * 1103515245u + 12345u;
        std::string Word;
        int32_t I = 77;
        int64_t L = 77;
        double D = 0.5;
        long double E = 0.5L;
        switch ((Plan >> 16) % 6) {
          case 0: R.ReadWord(Word); break;
          // A failed number read must leave the sentinel 77 or 0.5 in place.
          case 1: if (!R.ReadInteger(I)) Require(I == 77, "ReadInteger: failure changed Value"); break;
          case 2: if (!R.ReadInt64(L)) Require(L == 77, "ReadInt64: failure changed Value"); break;
          case 3: if (!R.ReadReal(D)) Require(D == 0.5, "ReadReal: failure changed Value"); break;
          case 4: if (!R.ReadReal(E)) Require(E == 0.5L, "ReadReal: failure changed Value"); break;
          default: R.SkipLine(); break;
        }
        // The offset may never move back, nor pass the number of bytes in the input.
        Require(R.Offset() >= Was && R.Offset() <= static_cast<int64_t>(Size), "TTextReader: offset out of order");
        if (R.Offset() == Was) {
          Require(R.SeekEof(), "TTextReader: a read made no progress before the end");
        }
      }
      // Size + 2 steps are enough only because each step before the end has to make progress.
      Require(R.SeekEof(), "TTextReader: reads did not reach the end");
    });
  }
  return 0;
}
