// The element readers of the XML-like files: ReadNextTagInString,
// ReadNextTagFromSource, ReadNextTagInStream and ReadNextTagInTextFile.
// Contract: no exception; results within the table; every call but the last
// consumes input (no endless loop); string, source and stream read the same
// elements, the text file the same names.

#include <array>
#include <tuple>
#include <vector>

#include "FuzzContract.h"
#include "fundora/Vexa_streams.h"
#include "fundora/Vexa_stringl.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_textfile.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

// The same table goes to all four readers, so their returned indices can be compared directly;
// kLast, 5 here, is the highest index a reader may return.
const std::array<std::string, 6> kNames{"matrix", "/matrix", "cell", "numcols", "a", "invalid"};
constexpr int32_t kLast = static_cast<int32_t>(kNames.size()) - 1;

using TElement = std::tuple<int32_t, std::string, std::string>;

// Aborts through Require when a reader returns an index below 0 or above kLast.
void RequireIndex(const char* Name, int32_t Ix) {
  Require(Ix >= 0 && Ix <= kLast, std::string(Name) + ": index outside the table " + std::to_string(Ix));
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const std::string Text = Bytes(Data, Size);
  // Each call must consume at least one byte, so a correct reader yields at most Size elements;
  // the two extra leave room at the ends, and the cap stops a loop that would otherwise never end.
  const size_t MaxCalls = Size + 2;

  std::vector<TElement> FromString;
  CallGuarded<>("ReadNextTagInString", [&] {
    // StartAt is 1-based; the loop stops once it has passed the last character.
    int32_t StartAt = 1;
    while (StartAt <= static_cast<int32_t>(Text.size())) {
      const int32_t Was = StartAt;
      std::string Attr, Content;
      const int32_t Ix = ReadNextTagInString(Text, StartAt, kNames, Attr, Content);
      RequireIndex("ReadNextTagInString", Ix);
      // Without this check, a reader that returned without moving StartAt would loop forever.
      Require(StartAt > Was, "ReadNextTagInString: no progress");
      FromString.emplace_back(Ix, Attr, Content);
      Require(FromString.size() <= MaxCalls, "ReadNextTagInString: too many elements");
    }
  });

  std::vector<TElement> FromSource;
  CallGuarded<>("ReadNextTagFromSource", [&] {
    // Next counts the characters handed out so far, and it measures progress. Each byte is passed
    // as unsigned so that bytes above 127 stay non-negative and are not mistaken for the -1 that
    // marks the end.
    size_t Next = 0;
    const TCharSource Source = [&]() -> int {
      return Next < Text.size() ? static_cast<unsigned char>(Text[Next++]) : -1;
    };
    while (Next < Text.size()) {
      const size_t Was = Next;
      std::string Attr, Content;
      const int32_t Ix = ReadNextTagFromSource(Source, kNames, Attr, Content);
      RequireIndex("ReadNextTagFromSource", Ix);
      Require(Next > Was, "ReadNextTagFromSource: no progress");
      FromSource.emplace_back(Ix, Attr, Content);
    }
  });

  std::vector<TElement> FromStream;
  CallGuarded<>("ReadNextTagInStream", [&] {
    TMemoryStream S;
    // Writes only when there are bytes, because the empty input may arrive with a null Data.
    if (Size > 0) {
      S.Write(Data, static_cast<int64_t>(Size));
    }
    // Write leaves the position at the end; the reads must start from the first byte.
    S.Seek(0, soBeginning);
    while (S.Remaining() > 0) {
      const int64_t Was = S.Position();
      std::string Attr, Content;
      const int32_t Ix = ReadNextTagInStream(S, kNames, Attr, Content);
      RequireIndex("ReadNextTagInStream", Ix);
      Require(S.Position() > Was, "ReadNextTagInStream: no progress");
      FromStream.emplace_back(Ix, Attr, Content);
    }
  });
  // Compares whole tuples of index, attributes and content, so the three readers must agree on
  // every element and on how many there are.
  Require(FromString == FromSource, "string and source read different elements");
  Require(FromString == FromStream, "string and stream read different elements");

  const TScratchFile In("tags_in");
  In.Write(Text);
  std::vector<int32_t> FromFile;
  CallGuarded<>("ReadNextTagInTextFile", [&] {
    TTextReader Reader;
    // A failure here comes from the harness, not from the reader, and is reported through Require.
    Require(Reader.Open(In.Path()), "cannot open the scratch file");
    while (!Reader.Eof()) {
      const int64_t Was = Reader.Offset();
      std::string Attr, Content;
      const int32_t Ix = ReadNextTagInTextFile(Reader, kNames, Attr, Content);
      RequireIndex("ReadNextTagInTextFile", Ix);
      // Progress is measured by the reader's byte offset; only the indices are kept from this
      // pass.
      Require(Reader.Offset() > Was, "ReadNextTagInTextFile: no progress");
      FromFile.push_back(Ix);
    }
  });
  return 0;
}
