// Writes the seed corpora of the fuzz targets with our own writers, plus a
// few hand-made hostile inputs:  fuzz_make_seeds <fuzz/corpus folder>
// Run by scripts/fuzz.sh --seeds; the output is committed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "arrays/Vexa_openarrays.h"
#include "controls/Vexa_ntabed.h"
#include "controls/Vexa_replist.h"
#include "datatable/Vexa_datatable.h"
#include "fundora/Vexa_streams.h"
#include "geo/Vexa_geomap.h"
#include "learning/Vexa_kohonen.h"
#include "learning/Vexa_membl.h"
#include "linalg/Vexa_intmatrix.h"
#include "linalg/Vexa_mat3d.h"
#include "linalg/Vexa_mat4d.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_random.h"
#include "platform/Vexa_textfile.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "platform/graphics/Vexa_imagefiles.h"
#include "tests/geo/GeoDBCorpus.h"

using namespace vexa;
namespace fs = std::filesystem;

namespace {

// Folder that every seed path is built under; main sets it from its only argument before any
// writer runs, and each helper below reads it.
fs::path Root;

// Returns the path of one seed file, Root/Target/Name, creating the target folder first on every
// call, so no writer has to prepare folders and the order of the writers does not matter for
// folders.
std::string Seed(const std::string& Target, const std::string& Name) {
  fs::create_directories(Root / Target);
  return (Root / Target / Name).string();
}

// Writes the bytes as they are; the binary mode keeps CR, LF and zero bytes unchanged on every
// platform, which several hand-made seeds rely on.
void Raw(const std::string& Target, const std::string& Name, const std::string& Bytes) {
  std::ofstream(Seed(Target, Name), std::ios::binary) << Bytes;
}

// Reads a whole file into a string, zero bytes included; a path that cannot be opened gives an
// empty string.
std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

/// The first Keep bytes of a written seed, as another seed.
void Truncated(const std::string& Target, const std::string& From, const std::string& Name, size_t Keep) {
  // Cuts an already written seed, for example matrix_full at 50 bytes, so readers meet a file that
  // stops inside its data; the source seed must have been written earlier in the same run.
  Raw(Target, Name, ReadAll(Seed(Target, From)).substr(0, Keep));
}

void StreamToFile(TMemoryStream& S, const std::string& Path) { S.SaveToFile(Path); }

/// A seed that could not be written would leave the corpus silently short.
void Written(bool Ok) {
  // Turns a failed writer into an exception that escapes main, so the program stops with an error
  // instead of exiting 0 with a short corpus.
  if (!Ok) throw std::runtime_error("make_seeds: a seed could not be written");
}
/// The same for the writers that return 0 (or a count) and a negative code.
void Written(int32_t Code) { Written(Code >= 0); }

// Infinity and quiet NaN are placed in matrices, vectors and tables so that the readers meet
// special values their own writers can produce.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fills a 3 × 2 matrix column by column: value i goes to column 1 + i / 2, row 1 + i % 2, so i = 3
// puts -inf at (2, 2) and i = 4 puts NaN at (3, 1).
void FillSpecial(TMatrix& M) {
  M.Resize(3, 2);
  // Negative zero, a subnormal 1e-310 (below the smallest normal double) and the two specials test
  // that text and binary forms keep each value exactly.
  const double V[6] = {1.5, -0.0, 1e-310, -kInf, kNaN, 0.1};
  for (int i = 0; i < 6; ++i) {
    M.SetElem(1 + i / 2, 1 + i % 2, V[i]);
  }
}

// Writes the seeds of the matrix targets: binary streams, plain text, ASC, sparse integer files,
// XML, the self-organising map, the memory-based learner and block files, each from the library's
// own writers plus hand-made hostile variants.
void Matrices() {
  TMatrix M(nullptr);
  FillSpecial(M);
  TMatrix Plain(nullptr);
  Plain.Resize(4, 3);
  for (int c = 1; c <= 4; ++c) {
    for (int r = 1; r <= 3; ++r) {
      // Plain values follow c * 1.25 - r, so column 2, row 3 holds -0.5; all are exact in binary,
      // which keeps the text seeds short.
      Plain.SetElem(c, r, c * 1.25 - r);
    }
  }
  TIntMatrix I(nullptr);
  I.Resize(3, 4);
  for (int c = 1; c <= 3; ++c) {
    for (int r = 1; r <= 4; ++r) {
      // Column 1 gets negative values, column 2 zeros and column 3 positive ones; at c = 3, r = 4
      // the value is 4000012, which still fits in int32.
      I.SetElem(c, r, (c - 2) * 1000003 * r);
    }
  }
  // The most negative int32 has no positive counterpart, so a reader that negates or parses it as
  // a magnitude meets an overflow case.
  I.SetElem(1, 1, std::numeric_limits<int32_t>::min());

  // streams
  for (const auto& [Name, Rect] : {std::pair{"matrix_full", std::array{1, 1, 3, 2}},
                                   std::pair{"matrix_part", std::array{2, 1, 3, 2}}}) {
    // The pointer is passed null, used after the call and deleted here, so this code takes
    // ownership of whatever stream the call leaves in S.
    TMemoryStream* S = nullptr;
    // The two rectangles differ only in their first corner, 1 or 2, so matrix_part holds a
    // sub-block and its header no longer starts at the matrix origin.
    M.SaveToStream(S, Rect[0], Rect[1], Rect[2], Rect[3]);
    StreamToFile(*S, Seed("matrix_stream", Name));
    delete S;
  }
  {
    TMemoryStream* S = nullptr;
    I.SaveToStream(S, 1, 1, 3, 4);
    StreamToFile(*S, Seed("matrix_stream", "intmatrix_full"));
    delete S;
  }
  Truncated("matrix_stream", "matrix_full", "matrix_truncated", 50);

  // plain text
  M.SetPrecision(1, -2);
  // A negative precision is written for column 1; the seed name labels this form full precision.
  Written(M.StoreOnFile(1, 1, 3, 2, Seed("matrix_text", "matrix_full_precision")));
  Plain.SetPrecision(1, 3);
  Written(Plain.StoreOnFile(1, 1, 4, 3, Seed("matrix_text", "matrix_decimals")));
  // Columns 2 to 3 and rows 2 to 3 of Plain, so the file's region does not start at 1.
  Written(Plain.StoreOnFile(2, 2, 3, 3, Seed("matrix_text", "matrix_part")));
  Written(I.StoreOnFile(1, 1, 3, 4, Seed("matrix_text", "intmatrix")));
  // Hand-made text with mixed separators, a trailing comment, an empty line and a CRLF ending, for
  // the reader that detects the layout itself.
  Raw("matrix_text", "autodetect", "1 2 3\n4.5 -6 7e3 // comment\n\n8 9 10\r\n");
  // The header promises a 100000 × 100000 region but two values follow, so a reader must not trust
  // the size before allocating.
  Raw("matrix_text", "forged_size", "1 1 100000 100000\n1 2\n");
  Raw("matrix_text", "extremes", "1 1 2 1\nNan +Inf\n");

  // ASC
  const TStr2DArray Cust = {{"name", "two \"quoted\""}, {"x", ""}};
  // Writes with 4 decimals and no custom data; the next call adds the two custom rows of Cust, one
  // with an embedded quote and one with an empty value.
  Written(Plain.ExportAsASC(Seed("matrix_asc", "matrix"), 4, "a comment"));
  Written(Plain.ExportAsASC(Seed("matrix_asc", "matrix_custdata"), 2, "with custom data", Cust));
  Written(M.ExportAsASC(Seed("matrix_asc", "matrix_extremes"), 3, "extremes"));
  Written(I.ExportAsASC(Seed("matrix_asc", "intmatrix"), "integers"));
  Raw("matrix_asc", "names",
      "names and attributes\n2\n2\nTRUE TRUE TRUE FALSE\t; flags\n\"a\"\t\"b\"\n1\t\"r1\"\t1.5\t2\n"
      "2\t\"r2\"\t3\t4\n");
  // Claims 100000 × 100000 cells with a single value present.
  Raw("matrix_asc", "forged_size", "c\n100000\n100000\nFALSE FALSE FALSE\n1\n");

  // sparse
  TIntMatrix Sp(nullptr, SparseForm, 4);
  // A 6 × 5 sparse matrix with three non-zero entries, one at the last corner (6, 5) holding the
  // largest int32, so both the index range and the value range are reached.
  Sp.Resize(6, 5);
  Sp.SetElem(1, 2, 7);
  Sp.SetElem(4, 4, -9);
  Sp.SetElem(6, 5, 2147483647);
  Written(Sp.StoreSparseMat(Seed("intmatrix_sparse", "sparse")));
  Written(I.StoreSparseMat(Seed("intmatrix_sparse", "dense")));
  // Promises a billion entries and gives one, so the count must be checked against the data
  // actually present.
  Raw("intmatrix_sparse", "forged_count", "3 3 1000000000\n1 1 1\n");
  // Entries listed in descending order, for readers that might expect them sorted.
  Raw("intmatrix_sparse", "unsorted", "3 3 2\n2 2 1\n1 1 1\n");

  // XML
  Written(M.SaveAsXMLFile(Seed("matrix_xml", "matrix"), "a"));
  Written(I.SaveAsXMLFile(Seed("matrix_xml", "intmatrix"), "b"));
  TMat3D M3(nullptr);
  M3.Resize(2, 3, 2);
  M3.Fill(0.5);
  M3.SetElem(2, 3, 2, -kInf);
  // One cell of the 3-D matrix is -inf among 0.5 values, and the 4-D matrix below gets one NaN
  // among -2.25, so a misplaced index shows up as a changed value.
  Written(M3.SaveAsXMLFile(Seed("matrix_xml", "mat3d"), "a"));
  TMat4D M4(nullptr);
  M4.Resize(2, 2, 2, 3);
  M4.Fill(-2.25);
  M4.SetElem(1, 2, 2, 3, kNaN);
  Written(M4.SaveAsXMLFile(Seed("matrix_xml", "mat4d"), ""));
  // A forged 100000 × 100000 size with a single cell.
  Raw("matrix_xml", "forged_dims",
      "<matrix id=\"a\"><numcols>100000</numcols><numrows>100000</numrows>"
      "<cell ix=\"1\" iy=\"1\">2</cell></matrix>");
  // The matrix sits inside another element after a comment, so the reader has to find it instead
  // of starting at the first tag.
  Raw("matrix_xml", "nested", "<doc><!-- c --><matrix><numcols>1</numcols><numrows>2</numrows>"
                              "<cell ix=\"1\" iy=\"2\">1e-3</cell></matrix></doc>");

  // self-organising map XML
  {
    // Serialises a map to a string: writes into a memory stream, rewinds it and copies exactly
    // Size bytes, so the result can be written as a seed or spliced into a larger document.
    auto Xml = [](const TKohonen& K, bool Header, const std::string& Id) {
      TMemoryStream S;
      Written(K.WriteToXMLStream(&S, Header, Id));
      S.Seek(0, soBeginning);
      std::string T(static_cast<size_t>(S.Size()), '\0');
      S.Read(T.data(), S.Size());
      return T;
    };
    // Fixes the random seed before the map is built and trained, so the weights in these seeds do
    // not vary from run to run.
    SetRandSeed(17);
    TKohonen K(nullptr);
    // The untouched map, written before any size or data is set.
    Raw("kohonen_xml", "new_map.xml", Xml(K, true, ""));
    K.SetSizeX(3);
    K.SetSizeY(2);
    TMatrix D(nullptr);
    D.Resize(2, 4);
    // Four rows of two values: row r gets V[2r - 2] and V[2r - 1], so row 3 is (3, 4); the second
    // column is 4 in every row and has no spread when the data are standardised.
    const double V[] = {1, 4, 2, 4, 3, 4, 6, 4};
    for (int r = 1; r <= 4; ++r) {
      D.SetElem(1, r, V[2 * r - 2]);
      D.SetElem(2, r, V[2 * r - 1]);
    }
    K.SetDataMat(&D);
    K.StandardizeData();
    K.SetNrOfTrnSteps(5);
    K.SetCyclic(true);
    // The comment holds <, &, quotes and a CRLF so the written XML must escape them and the reader
    // must restore them.
    K.SetComment("a < b & \"c\"\r\nline 2");
    K.Trainit();
    Raw("kohonen_xml", "trained_id_a.xml", Xml(K, true, "a"));
    // Written without the header and with an id containing &, which needs escaping inside an
    // attribute.
    Raw("kohonen_xml", "trained_no_header.xml", Xml(K, false, "x&y"));
    // Map b comes before map a inside an enclosing element, so a reader asked for id a must skip a
    // whole map first.
    Raw("kohonen_xml", "nested_two_maps.xml", "<doc>\n" + Xml(K, false, "b") + Xml(K, false, "a") + "</doc>\n");
    TKohonen W(nullptr);
    W.SetSizeX(1);
    W.SetSizeY(4);
    W.SetNumInsens(3);
    Raw("kohonen_xml", "zero_weights_1x4x3.xml", Xml(W, true, "a"));
    // A size that cannot be allocated is spliced into a valid file; 16 is the length of
    // "<sizex>1</sizex>", so only that element is replaced.
    std::string T = Xml(W, true, "");
    T.replace(T.find("<sizex>1</sizex>"), 16, "<sizex>2147483647</sizex>");
    Raw("kohonen_xml", "forged_size.xml", T);
  }

  // memory-based learner model files (binary and XML)
  {
    TMemBasedLearner L(nullptr);
    // T is the learner's own model table, so the settings below land in the model that
    // StoreModelBin and StoreModelXML write.
    TDataTable& T = *L.ModelData();
    T.Resize(3, 4);
    T.SetComment("examples");
    T.SetMScaleType(3, stNominal);
    T.SetNominalID(3, 1, "low");
    T.SetNominalID(3, 2, "high");
    for (int32_t r = 1; r <= 4; ++r) {
      T.SetElem(1, r, 0.5 * r);
      // Even rows get NaN and odd rows 1 / r (1 and 0.333...), so the column mixes missing and
      // ordinary values.
      T.SetElem(2, r, r % 2 == 0 ? std::numeric_limits<double>::quiet_NaN() : 1.0 / r);
      // Alternates 2, 1, 2, 1, so the target column uses both nominal ids defined above.
      T.SetElem(3, r, 1 + r % 2);
    }
    // Cell (2, 2) is already NaN; marking it empty as well gives a cell with both a missing value
    // and a state.
    T.SetCellState(2, 2, csEmpty);
    L.SetVarType(1, mblVarIndep);
    L.SetVarType(2, mblVarIndep);
    L.SetVarType(3, mblVarTarget);
    L.SetComment("two\nlines & <tags>");
    L.SetModelName("seed");
    L.SetLocalModel(mblLMWgtGauss);
    L.SetScalingMode(mblStandardized);
    L.StoreModelBin(Seed("membl_bin", "model.mbl"), "set");
    L.StoreModelXML(Seed("membl_xml", "model.xml"), "set \"1\"");
    // A learner left at its defaults, for the smallest files the two writers produce.
    TMemBasedLearner One(nullptr);
    One.StoreModelBin(Seed("membl_bin", "one_cell.mbl"), "");
    One.StoreModelXML(Seed("membl_xml", "one_cell.xml"), "");
    // An old file (identifiers from ordinal 1) and a forged cell count.
    const auto Counted = [](TMixedFStream& S, const std::string& Text) {
      // Each counted text is its length as an integer followed by the line itself.
      S.WriteInteger(static_cast<int32_t>(Text.size()));
      S.WriteLn(Text);
    };
    for (const bool Forged : {false, true}) {
      TMixedFStream S(Seed("membl_bin", Forged ? "forged_rows.mbl" : "version_1000.mbl"), fmCreate);
      for (const char* Line : {"TMemBasedLearner/Mirovane", "vers=1.000", "DataID=old", "c", "m"}) {
        Counted(S, Line);
      }
      for (const int32_t v : {2, 1, 0, 2}) {
        S.WriteInteger(v);
      }
      Counted(S, "");
      S.WriteInteger(1);
      // The only value that differs between the two hand-made files: 2 in version_1000.mbl, 1 <<
      // 30 = 1073741824 in forged_rows.mbl.
      S.WriteInteger(Forged ? 1 << 30 : 2);
      S.WriteInteger(2);
      S.WriteInteger(stOrdinal);
      S.WriteLn("first");
      S.WriteLn("second");
      for (const char* Line : {"col", "r1", "r2"}) {
        Counted(S, Line);
      }
      for (const int32_t v : {1, 0, 0}) {
        S.WriteInteger(v);
      }
      S.WriteDouble(1.0);
      S.WriteDouble(2.0);
      S.WriteByte(0);
      S.WriteByte(0);
    }
    // Starts from the XML model just written, so both variants below differ from a valid file in
    // one place.
    std::ifstream In(Seed("membl_xml", "model.xml"), std::ios::binary);
    std::string Xml((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    std::string Bad = Xml;
    // 18 is the length of "<numnnb>3</numnnb>"; the replacement puts a non-digit in front of the
    // number.
    Bad.replace(Bad.find("<numnnb>3</numnnb>"), 18, "<numnnb>x3</numnnb>");
    Raw("membl_xml", "garbage_numnnb.xml", Bad);
    // Cuts the document before the model data and closes the root element, so the file is well
    // formed but has no data.
    Raw("membl_xml", "no_modeldata.xml", Xml.substr(0, Xml.find("<modeldata>")) + "</membasedlearner>\n");
  }

  // block files
  Written(M.SaveBinary(Seed("blockfile", "matrix")));
  Written(I.SaveBinary(Seed("blockfile", "intmatrix")));
  Written(M3.SaveBinary(Seed("blockfile", "mat3d")));
  // Block files of every container kind; mat4d is then cut at 300 bytes for a file that ends
  // inside its values.
  Written(M4.SaveBinary(Seed("blockfile", "mat4d"), 0, 0));
  TMat4D Small(nullptr);
  Small.Resize(2, 2, 2, 2);
  Small.Fill(1.0);
  // A 2 × 2 × 2 × 2 matrix holds 16 values of 1.0.
  Written(Small.SaveBinary(Seed("blockfile", "mat4d_2x2x2x2"), 0, 0));
  Truncated("blockfile", "mat4d", "mat4d_truncated", 300);
}

// Writes the vector seeds: binary streams, text files and ASC, from the library's writers plus
// hand-made variants.
void Vectors() {
  TVector V(nullptr);
  V.Resize(5);
  // The same special values as in the matrices, in one 5-element vector.
  const double X[5] = {1.5, -0.0, 1e-310, kInf, kNaN};
  for (int i = 0; i < 5; ++i) {
    V.SetElem(i + 1, X[i]);
  }
  TIntVector I(nullptr);
  I.Resize(4);
  for (int i = 1; i <= 4; ++i) {
    // Gives -700001, 0, 700001 and 1400002, so the values have both signs.
    I.SetElem(i, (i - 2) * 700001);
  }
  TMemoryStream* S = nullptr;
  V.SaveToStream(S, 1, 5);
  StreamToFile(*S, Seed("vector_stream", "vector"));
  delete S;
  // S is reset after each delete, so every SaveToStream call again receives a null pointer.
  S = nullptr;
  // Elements 2 to 3 only, for a stream whose range does not start at 1.
  V.SaveToStream(S, 2, 3);
  StreamToFile(*S, Seed("vector_stream", "vector_part"));
  delete S;
  S = nullptr;
  I.SaveToStream(S, 1, 4);
  StreamToFile(*S, Seed("vector_stream", "intvector"));
  delete S;
  Truncated("vector_stream", "vector", "vector_truncated", 20);

  // A negative precision and a precision of 3 give two text forms of the same vector.
  Written(V.StoreOnFile(1, 5, -2, Seed("vector_text", "vector_full_precision")));
  Written(V.StoreOnFile(1, 3, 3, Seed("vector_text", "vector_decimals")));
  Written(I.StoreOnFile(1, 4, Seed("vector_text", "intvector")));
  // Layout left to the reader's detection, with a comment line, a CRLF and an exponent.
  Raw("vector_text", "autodetect", "1.5\n//dig\n-2\r\n3e4\n");
  // A header that promises 100 million elements and gives one.
  Raw("vector_text", "forged_size", "1 100000000\n1\n");

  Written(V.ExportAsASC(Seed("vector_asc", "vector"), 4, "comment"));
  Written(I.ExportAsASC(Seed("vector_asc", "intvector"), "integers"));
  Raw("vector_asc", "row_attributes", "c\n1\n2\nTRUE FALSE TRUE\n1\t\"a\"\t2.5\n2\t\"b\"\t3\n");
}

// Copies ASC files written by Matrices into the header target, so it must run after Matrices.
void Headers() {
  for (const char* Name : {"matrix", "matrix_custdata", "names", "forged_size"}) {
    Raw("asc_header", Name, ReadAll(Seed("matrix_asc", Name)));
  }
  // A header with a fourth flag, lowercase values and a trailing comment after ;, and the next one
  // with an unknown flag word.
  Raw("asc_header", "four_flags", "comment\n3 columns\n2\ntrue false TRUE false;x\n");
  Raw("asc_header", "bad_flags", "comment\n3\n2\nTRUE MAYBE\n");
}

// Copies three XML seeds from Matrices and adds tag-scanner edge cases.
void Tags() {
  for (const char* Name : {"matrix", "mat4d", "nested"}) {
    Raw("tags", Name, ReadAll(Seed("matrix_xml", Name)));
  }
  // A > inside a quoted attribute, single quotes, a < in an attribute value, a DOCTYPE and a
  // processing instruction, all in one element.
  Raw("tags", "quotes", "<a x=\"1>2\" y='3'/>text<cell ix=\"<\">1</cell><!DOCTYPE x><?pi ?></a>");
  // Same-named nested elements, an empty element and a line break inside a start tag.
  Raw("tags", "nesting", "<a><a><a>x</a></a></a><numcols/><matrix\r\nid=\"q\">\r\n</matrix>");
  // A comment that never closes, so the scanner reaches the end of input while inside it.
  Raw("tags", "unterminated", "<a><!-- never ends");
}

void Mixed() {
  // One value of each type the mixed stream can write, in the order the target reads them back.
  TMixedFStream S(Seed("mixedfstream", "all_types"), fmCreate);
  S.WriteByte(0);  // the plan byte of the target
  S.WriteInteger(-5);
  S.WriteInt64(1234567890123);
  S.WriteSingle(1.5f);
  S.WriteDouble(-0.0);
  S.WriteExtended(3.25L);
  // Contains a CRLF inside a string value, and the final empty string tests a length of zero.
  S.WriteString("text\r\nwith line ends");
  S.WriteLn("a line");
  S.WriteString(std::string());
}

void Texts() {
  // Each seed starts with one byte ahead of the text; std::string with length 1 is needed so that
  // a zero byte is kept, since a plain literal would give an empty string.
  Raw("scanners", "decimal", std::string("\x00", 1) + "  -2147483648 rest");
  Raw("scanners", "hex", std::string("\x00", 1) + "$ff00FF00");
  Raw("scanners", "octal_bin", std::string("\x20", 1) + "37777777777 1011");
  Raw("scanners", "real_point", std::string("\x09", 1) + "-1.25e-0003x");
  Raw("scanners", "real_comma", std::string("\x0b", 1) + "3,5E+10");
  // The two degree seeds encode the mark after the degrees differently, two bytes in one and a
  // single byte in the other.
  Raw("scanners", "degrees", std::string("\x10", 1) + "-12\xC2\xB0 30' 15.5\"");
  Raw("scanners", "degrees_minutes", std::string("\x10", 1) + "48\xB0 7.25'");
  Raw("scanners", "datetime", std::string("\x00", 1) + "yyyy-mm-dd HH:MM:SS\n2024-02-29 23:59:59");
  Raw("scanners", "time", std::string("\x00", 1) + "HH:MM\n07:30");
  Raw("scanners", "picker_datetime", std::string("\x00", 1) + "dddd, MMMM d, yyyy h:mm:ss tt\nThursday, February 29, 2024 1:05:09 PM");
  Raw("scanners", "picker_quoted", std::string("\x00", 1) + "'on' dd.MM.yy 'at' HH''mm\non 31.12.99 at 23'59");
  Raw("scanners", "platform_numbers", std::string("\x00", 1) + " -$10");
  // 1e400 is beyond the largest double, about 1.8e308, so parsing it overflows.
  Raw("scanners", "huge", std::string("\x08", 1) + "1e400");
  // LF, CR and CRLF line ends mixed, plus an empty line and a last line without an end.
  Raw("textreader", "line_ends", "one\r\ntwo\rthree\n\nfour");
  // 9223372036854775807 is the largest int64; the line also has a hex number and an exponent with
  // leading zeros.
  Raw("textreader", "numbers", "12 -3.5e2\t$1F\n 9223372036854775807 x 1.5E+0003\r");
  Raw("textreader", "blank", "  \t \r\n");
}

void Arrays() {
  // One text seed for each rank and element type; double3_labels passes the extra true flag of
  // that writer.
  Written(StoreArray(Seed("arrays_text", "double1"), TDoubleArray{1.5, -0.0, 1e-310}, "one"));
  Written(StoreArray(Seed("arrays_text", "double2"), TDouble2DArray{{1, 2, 3}, {4, 5, 6}}, "two"));
  Written(StoreArray(Seed("arrays_text", "double3"), TDouble3DArray{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}, "three"));
  Written(StoreArray(Seed("arrays_text", "double3_labels"), TDouble3DArray{{{1, 2}}, {{5, 6}}}, true, "labels"));
  Written(StoreArray(Seed("arrays_text", "int1"), TIntArray{1, -2, 2147483647}, "int one"));
  Written(StoreArray(Seed("arrays_text", "int2"), TInt2DArray{{1, 2}, {3, 4}}, "int two"));
  Written(StoreArray(Seed("arrays_text", "int3"), TInt3DArray{{{1}, {2}}, {{3}, {4}}}, "int three"));
  // Binary array files, one of them holding a NaN.
  Written(SaveBinaryArray(Seed("arrays_binary", "int2"), TInt2DArray{{1, 2}, {3, 4}}, "int two"));
  Written(SaveBinaryArray(Seed("arrays_binary", "double2"), TDouble2DArray{{1.5, 2}, {3, kNaN}}, "two"));
  Written(SaveBinaryArray(Seed("arrays_binary", "double3"), TDouble3DArray{{{1, 2}, {3, 4}}}, "three"));
  Written(SaveBinaryArray(Seed("arrays_binary", "double4"), TDouble4DArray{{{{1, 2}}, {{3, 4}}}}, "four"));
}

// Writes picture seeds in BMP, PNG and JPEG from one small generated image, plus truncated copies.
void Pictures() {
  TBitmap B;
  B.SetPixelFormat(pf24bit);
  B.SetSize(5, 3);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      // Each pixel is a 32-bit word with a full top byte; x * 50 and y * 80 stay below 256, so at
      // x = 4, y = 2 the word is 0xFFC8A040.
      B.ScanLine(y)[x] = 0xFF000000u | static_cast<uint32_t>((x * 50) << 16 | (y * 80) << 8 | 0x40);
    }
  }
  // Copies the 5 × 3 image into every pixel format and names each file by its bit count, for
  // example bits8.bmp; the 8- and 24-bit files also go to the picture target.
  for (const TPixelFormat F : {pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit}) {
    TBitmap C;
    C.Assign(B);
    C.SetPixelFormat(F);
    TMemoryStream S;
    C.SaveToStream(S);
    const std::string Name = "bits" + std::to_string(PixelFormatBits(F));
    S.SaveToFile(Seed("bmp", Name + ".bmp"));
    if (F == pf24bit || F == pf8bit) {
      S.SaveToFile(Seed("picture", Name + ".bmp"));
    }
  }
  TPNGImage P;
  P.Assign(B);
  TMemoryStream PS;
  P.SaveToStream(PS);
  PS.SaveToFile(Seed("png", "rgb.png"));
  PS.SaveToFile(Seed("picture", "rgb.png"));
  TBitmap A;
  A.Assign(B);
  A.SetPixelFormat(pf32bit);
  // Gives one pixel a top byte of 0x80 instead of 0xFF, so the 32-bit image differs from the
  // opaque ones before it is saved as PNG.
  A.ScanLine(1)[2] = 0x80112233u;
  TPNGImage PA;
  PA.Assign(A);
  TMemoryStream PAS;
  PA.SaveToStream(PAS);
  PAS.SaveToFile(Seed("png", "rgba.png"));
  // A baseline JPEG at quality 90 and a progressive one at 50, both also copied to the picture
  // target.
  for (const bool Progressive : {false, true}) {
    TJPEGImage J;
    J.Assign(B);
    J.SetProgressiveEncoding(Progressive);
    J.SetCompressionQuality(Progressive ? 50 : 90);
    TMemoryStream JS;
    J.SaveToStream(JS);
    const std::string Name = Progressive ? "progressive.jpg" : "baseline.jpg";
    JS.SaveToFile(Seed("jpeg", Name));
    JS.SaveToFile(Seed("picture", Name));
  }
  // Truncated copies of one file of each format cut at fixed byte counts.
  Truncated("png", "rgb.png", "truncated.png", 60);
  Truncated("jpeg", "baseline.jpg", "truncated.jpg", 200);
  Truncated("bmp", "bits24.bmp", "truncated.bmp", 60);
}

// Writes the curve-fit ASC seeds: three points with extreme values and hand-made files with extra
// columns, short rows and a forged row count.
void CurveFits() {
  TCurveFit Fit(nullptr);
  Fit.EnterStatValue(1.25, -2.5);
  // 1e-300 and 1e300 sit near the ends of the double range, and -0.0 tests the sign of zero.
  Fit.EnterStatValue(1e-300, 1e300);
  Fit.EnterStatValue(-0.0, 3.0);
  Fit.ExportAsASC(Seed("curvefit_asc", "points"), "three points", 4);
  Raw("curvefit_asc", "bare_names", "old file\n2\n2\nTRUE TRUE TRUE\nx   y\n1\t\"a\"\t1.5\t2\n2\t\"b\"\t-3\t4e2\n");
  Raw("curvefit_asc", "three_columns", "c\n3\n1\nFALSE FALSE FALSE\n1 2 3\n");
  // The header promises 3 rows but the second row has one value and the third is missing.
  Raw("curvefit_asc", "short_row", "c\n2\n3\nFALSE FALSE FALSE\n1 2\n3\n");
  Raw("curvefit_asc", "forged_rows", "c\n2\n2000000000\nFALSE FALSE FALSE\n1 2\n");
}

/// The data table's ASC files (with and without custom data, nominal
/// columns and states), the family's files it reads, clipboard text, and
/// hostile inputs of the tests.
void DataTables() {
  TDataTable T(nullptr);
  T.Resize(3, 3);
  T.SetComment("table seed");
  T.SetColName(1, "a \"quoted\" name");
  T.SetColAttrib(2, -7);
  T.SetMScaleType(2, stOrdinal);
  T.SetElemNominal(2, 1, "low");
  T.SetElemNominal(2, 2, "high");
  T.SetRowName(2, "tab\there");
  T.SetRowAttrib(3, 12);
  T.NumericData()->SetElem(1, 1, 1.25);
  T.NumericData()->SetElem(1, 2, kNaN);
  T.NumericData()->SetElem(3, 3, -kInf);
  T.NumericData()->SetElem(3, 1, 1e300);
  T.SetCellState(3, 2, csEmpty);
  T.SetCellState(1, 3, csMark1 | csImputed);
  T.ExportAsASC(Seed("datatable_asc", "table"), 4);
  T.ExportAsASC(Seed("datatable_asc", "table_custdata"), 2, TStr2DArray{{"k", "v \"w\""}, {"x"}});
  // Drops the last 9 bytes of the table file, so the reader meets an incomplete final line.
  Truncated("datatable_asc", "table", "table_truncated", ReadAll(Seed("datatable_asc", "table")).size() - 9);
  Raw("datatable_asc", "matrix_custdata", ReadAll(Seed("matrix_asc", "matrix_custdata")));
  Raw("datatable_asc", "vector", ReadAll(Seed("vector_asc", "vector")));
  // CRLF lines with spaces between names and NAN and #### as cell texts.
  Raw("datatable_asc", "bare_names", "old file\r\n2\r\n2\r\nTRUE TRUE TRUE\r\nx   y\r\n1\t\"a\"\t1.5\t2\r\n2\t\"b\"\tNAN\t###\r\n");
  Raw("datatable_asc", "forged_rows", "c\n2\n2000000000\nFALSE FALSE FALSE\n1 2\n");
  // A block header announces 151 nominal ids while one line follows, and the cell-state block is
  // empty.
  Raw("datatable_asc", "forged_block_counts",
      "c\n1\n1\nFALSE FALSE FALSE FALSE\n1\nDATATABLE\t1\nCOLATTRIB\t0\nSCALETYPES\t1\nNOMINALIDS\t151\n"
      "1\t0\t\"x\"\nCELLSTATES\t1\n");
  // Comma decimals, an empty field, #### and a text cell in tab-separated lines of unequal length.
  Raw("datatable_tsv", "tsv", "1\t2,5\t\n####\t-3e2\ttext\r\n\n7\n");
  Raw("datatable_tsv", "asc", ReadAll(Seed("datatable_asc", "table")));
  // Refusals by the size rule are in the tests: inputs near 2^20 cells make
  // every mutation a table of a million cells.
  Raw("datatable_tsv", "wide", std::string(200, '\t') + "\n1\n2\n");
}

/// The data table's XML: a table with every kind of content, one inside an
/// enclosing element after another, and hostile documents of the tests.
void DataTableXml() {
  TDataTable T(nullptr);
  T.Resize(3, 2);
  T.SetComment("xml <seed> & 'quotes'");
  T.SetColName(1, "a&b");
  T.SetColName(2, "ctl\x01\tend");
  T.SetRowName(2, "\"r\"");
  // Column 3 does not hold a name in this table; only its attribute is set.
  T.SetColAttrib(3, -5);
  T.SetRowAttrib(1, 9);
  T.SetElemNominal(2, 1, "low");
  T.SetElemNominal(2, 2, "<high>");
  T.NumericData()->SetElem(1, 1, 0.1);
  T.NumericData()->SetElem(1, 2, kNaN);
  T.NumericData()->SetElem(3, 1, -kInf);
  // 5e-324 is the smallest positive subnormal double, so its text form must read back as the same
  // value.
  T.NumericData()->SetElem(3, 2, 5e-324);
  T.SetCellState(3, 2, csEmpty | csMark2);
  Written(T.SaveAsXMLFile(Seed("datatable_xml", "table.xml"), -1, "a"));
  // Serialises a table without a header into a string, so that it can be placed inside an
  // enclosing document.
  const auto Xml = [](TDataTable& Table, const std::string& Id) {
    TMemoryStream S;
    Written(Table.WriteToXMLStream(&S, false, 3, Id));
    return std::string(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
  };
  TDataTable Small(nullptr);
  Small.Resize(1, 1);
  Small.SetElem(1, 1, 2.5);
  // A comment containing <datatable> precedes the tables, then table b inside another element
  // before table a, so the reader must ignore the comment and pick the table by id.
  Raw("datatable_xml", "nested.xml",
      "<model><!-- <datatable> -->\n<modeldata>\n" + Xml(Small, "b") + "</modeldata>\n" + Xml(T, "a") + "</model>\n");
  Truncated("datatable_xml", "table.xml", "table_truncated.xml", ReadAll(Seed("datatable_xml", "table.xml")).size() / 2);
  // 65536 × 65536 is 4294967296 cells, more than a 32-bit count holds.
  Raw("datatable_xml", "forged_size.xml", "<datatable><size nc=\"65536\" nr=\"65536\"/></datatable>");
  // A cell inside an unknown element, a cell in column 3 of a two-column table and a variable id
  // of 150 with escaped text.
  Raw("datatable_xml", "outside_and_unknown.xml",
      "<datatable><size nc=\"2\" nr=\"1\"/><future><cell ix=\"1\" iy=\"1\">9</cell></future>"
      "<datacells><cell ix=\"3\" iy=\"1\">1</cell><cell ix=\"2\" iy=\"1\" st=\"4\">-0</cell></datacells>"
      "<varid ix=\"1\" ord=\"150\">&#1;&apos;</varid></datatable>");
}

/// The controls' picture files: the loader's seeds and a 1-bit glyph sheet.
void ControlPictures() {
  // Copies picture seeds written by Pictures, so this must run after Pictures.
  for (const char* Name : {"baseline.jpg", "bits24.bmp", "bits8.bmp", "rgb.png"}) {
    Raw("control_pictures", Name, ReadAll(Seed("picture", Name)));
  }
  Raw("control_pictures", "bits1.bmp", ReadAll(Seed("bmp", "bits1.bmp")));
}

/// Report lists: our XML and CSV writing of a list with check columns, a
/// hidden key, formats and awkward texts, and hostile variants.
void ReportLists() {
  // A 3 × 4 list with format strings, a common header, a comment and a non-ASCII header.
  TRLData L(nullptr);
  L.SetNrOfColumns(3);
  L.SetNrOfRows(4);
  L.SetCommonHeader("Results & <notes>");
  L.SetComment("line 1\nline 2");
  L.SetHeader(2, "N\xC3\xA4me");
  L.SetColumnFormat(1, "[e][80]rix3");
  L.SetColumnFormat(2, "[c:4][90]a|b|");
  L.SetColumnFormat(3, "[s]$pwd$8");
  const char* Texts[] = {"z", "  lead", "a & b < c", "\"q\" 'a'", "", "\xE2\x82\xAC\x01", "x", "tab\there", "cr\r\nlf", "B", "", "y"};
  for (int i = 0; i < 12; ++i) {
    // Text i goes to column i % 3 + 1, row i / 3 + 1, so "tab\there" (i = 7) lands in column 2,
    // row 3.
    L.SetElem(i % 3 + 1, i / 3 + 1, Texts[i]);
  }
  // Column 0 holds the hidden key named in the comment above this function.
  L.SetElem(0, 2, "key");
  L.SetColumnCheckMode(2, cmBox);
  L.SetColumnCheckMode(3, cmRadio);
  L.SetElemChecked(2, 1, true);
  L.SetElemChecked(3, 4, true);
  // The list is sorted before writing, so the written row order differs from the insertion order.
  L.Sort(1, 2, true);
  Written(L.SaveAsXMLFile(Seed("replist_xml", "list.xml"), "List-1"));
  // Serialises a list without a header into a string for embedding.
  const auto Xml = [](TRLData& List, const std::string& Id) {
    TMemoryStream S;
    Written(List.WriteToXMLStream(&S, false, Id));
    return std::string(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
  };
  TRLData Small(nullptr);
  Small.SetNrOfRows(1);
  Small.SetElem(1, 1, "small");
  // A comment containing <replist>, then list b inside another element before list A.
  Raw("replist_xml", "two_lists.xml", "<lists><!-- <replist> -->\n<box>\n" + Xml(Small, "b") + "</box>\n" + Xml(L, "A") + "</lists>\n");
  Truncated("replist_xml", "list.xml", "list_truncated.xml", ReadAll(Seed("replist_xml", "list.xml")).size() / 2);
  // Every hand-made list below starts with this root element and id x.
  const std::string Head = "<replist id=\"x\" signature=\"corvel\">";
  Raw("replist_xml", "forged_sizes.xml", Head + "<numcols>65536</numcols><numrows>65536</numrows></replist>");
  // A cell before the sizes that define the list's bounds.
  Raw("replist_xml", "cell_first.xml", Head + "<cell col=\"1\" row=\"1\">a</cell><numcols>1</numcols><numrows>1</numrows></replist>");
  Raw("replist_xml", "outside_and_unknown.xml",
      Head + "<numcols>2</numcols><numrows>1</numrows><future><cell col=\"1\" row=\"1\">9</cell></future>"
             "<cell col=\"3\" row=\"1\">out</cell><cell col=\"0\" row=\"1\">&#1;&apos;</cell>"
             "<checkedcolumn col=\"2\">2</checkedcolumn><columnformat col=\"2\">[h]rix99</columnformat></replist>");
  // The same list written with each of the four delimiters, then once more with the common header
  // included.
  for (const auto& [Delim, Name] : {std::pair{csvComma, "comma.csv"}, {csvSemicolon, "semicolon.csv"},
                                    {csvTab, "tab.csv"}, {csvSpace, "space.csv"}}) {
    Written(L.ExportCSV(Seed("replist_csv", Name), Delim, true, false, 0, 0, 0, 0));
  }
  Written(L.ExportCSV(Seed("replist_csv", "common_header.csv"), csvComma, true, true, 0, 0, 0, 0));
  // A byte-order mark, CR-only line ends, a quoted field that contains a CRLF, trailing empty
  // fields and an empty last line.
  Raw("replist_csv", "bom_ragged_cr.csv", "\xEF\xBB\xBF" "a,b,c\rd\r\"e\r\nf\",,,\r\n\n");
  // A quote that is never closed before the end of input.
  Raw("replist_csv", "open_quote.csv", "a,\"b\nc");
  Raw("replist_csv", "lines.txt", "one\ntwo\r\nthree\rfour");
}

}  // namespace

/// The geographic database: the corruption corpus of tests/geo, each case
/// bundled into the target's input form; and data-file headers.
void GeoDB() {
  using namespace vexa::testing::geodb_bytes;
  // Each corpus case is bundled into one byte string and written under its own name.
  for (const TCorpusCase& C : GeoDBCorpus()) {
    const TBytes B = Bundle(C.DB);
    Raw("geodb", C.Name, std::string(B.begin(), B.end()));
    // For three named cases the second file of the database is also written alone, as a seed of
    // the system-info target.
    if (C.Name == "sound" || C.Name == "data_version_7" || C.Name == "description_length_255") {
      Raw("geodb_sysinfo", C.Name, std::string(C.DB.Files[1].begin(), C.DB.Files[1].end()));
    }
  }
  // A short file of 259 bytes, all 0x01.
  Raw("geodb_sysinfo", "short", std::string(259, '\x01'));
}

/// Clipboard texts for the table editor (an option byte, then the text):
/// our own Copy at full and at fixed precision, spreadsheet text with ","
/// decimals, CR-only lines, "N/A - n/a", signs and points, a 100 kB digit run.
void NTabEdTexts() {
  TNTabEd ed(nullptr);
  ed.Redimension(4, 3);
  // Value i goes to column i % 4 + 1, row i / 4 + 1, so 123456.789 (i = 5) is at (2, 2), the cell
  // marked by the next state call.
  const double values[] = {1.5, -2.25e-7, 1e300, 0, 5e-324, 123456.789, -0.1, 7, 3.25, 1.0 / 3, -1e-300, 42};
  for (int32_t i = 0; i < 12; ++i) ed.SetElem(i % 4 + 1, i / 4 + 1, values[i]);
  ed.SetCellState(2, 2, 2);  // empty: "####"
  ed.SetSelection({1, 1, 4, 3});
  const std::string t = "ntabed_text";
  // Goes through the real clipboard: the editor copies, the text is read back and saved with a
  // leading option byte, and the clipboard is cleared at the end.
  ed.CopyToClipboard();
  Raw(t, "copy_full", std::string(1, '\x09') + Clipboard().AsText());
  // The second copy uses fixed precision, 2 for column 2 and -1 for column 3, instead of full
  // precision.
  ed.SetClipboardUseFullPrec(false);
  ed.SetPrecision(2, 2);
  ed.SetPrecision(3, -1);
  ed.CopyToClipboard();
  Raw(t, "copy_fixed", std::string(1, '\x52') + Clipboard().AsText());
  Raw(t, "spreadsheet_commas", std::string(1, '\x40') + "1,5\t2,25\t-3,125\r\n4,0\t\t6,5\r\n");
  Raw(t, "cr_only", std::string(1, '\x1b') + "1 2 3\r4 5 6\r7 8 9\r");
  Raw(t, "not_available", std::string(1, '\x00') + "N/A - n/a\r\n1 N/A 3\r\n");
  Raw(t, "signs_points", std::string(1, '\x3f') + "+-.-++-.-+ 1.2.3 1e 2 1e+x .5 5. -nan- alpha");
  // 100000 digits in one run, with no separator.
  Raw(t, "digit_run_100k", std::string(1, '\xc0') + std::string(100000, '7'));
  Raw(t, "typed_nominal", std::string(1, '\x08') + "BETA\r\n1 2");
  Clipboard().Clear();
}

/// The file dialogs' texts: option byte (bit 0 multi-selection, bits 1-7 the
/// filter index + 8), Filter, a zero byte, the typed text.
void FileDialogTexts() {
  // Builds the option byte, the filter, a zero byte and the typed text, in the layout given above.
  const auto seed = [](const std::string& Name, uint8_t Options, const std::string& Filter, const std::string& Typed) {
    Raw("file_dialog_text", Name, std::string(1, static_cast<char>(Options)) + Filter + std::string(1, '\0') + Typed);
  };
  // 9 << 1 stores 9 in bits 1-7, which is filter index 1 without multi-selection; the next seed
  // uses 10 with bit 0 set, filter index 2 with multi-selection.
  seed("plain_name", 9 << 1, "Text files (*.txt)|*.txt|All|*.*", "report");
  seed("quoted_list", (10 << 1) | 1, "Data| *.csv ; *.TSV |All|*", "\"a b.csv\" \"c.tsv\"  d \"open");
  seed("relative_path", 9 << 1, "Pictures|*.png;*.jpg", "../up/./down//file");
  // Option byte 0 puts the filter index at -8, below any filter in the list.
  seed("pattern", 0, "odd|*.x|last", "*.T?T");
  // The length 14 takes the literal's 13 characters and its terminating zero byte, so the typed
  // text holds a zero byte before the 255 letters.
  seed("byte_names", 1, "", std::string("line\nbreak\xff\xfe\x7f", 14) + std::string(255, 'n'));
  seed("dangerous_extension", 9 << 1, "Up|*.x/../../etc|Dots|*.a.b", "name");
}

/// Map calibrations: every model, two calibrations in one file, CRLF line
/// ends, escaped texts and a few hostile variants.
void GeoMapCalib() {
  // Writes several maps' calibrations into one file; First is true only for the first map written.
  const auto Write = [](const std::string& Name, const std::vector<std::pair<std::string, TGeoMap*>>& Maps) {
    TTextWriter Out;
    Out.Rewrite(Seed("geomap_calib", Name));
    bool First = true;
    for (const auto& [ID, Map] : Maps) {
      Map->WriteCalDataToOpenXMLFile(Out, First, ID);
      First = false;
    }
    Out.Close();
  };
  TGeoMap Rect(nullptr), Para(nullptr), UTM(nullptr), Conic(nullptr);
  Rect.SetCalibModel(cmEquiRect);
  Rect.AddCalibPoint(10.0, 20.0, 0, 0);
  Rect.AddCalibPoint(10.0, 21.0, 100, 0);
  Rect.AddCalibPoint(9.0, 20.0, 0, 100);
  Rect.SetCaption("Tom & \"Jerry\" <1:25000>");
  Write("equirect.xml", {{"a", &Rect}});
  Para.SetCalibModel(cmParabolicIp);
  for (const double Value : {46.0, 47.0}) {
    // Parallels 46 and 47 at x = 0, 200 and 400 get y = value * 10 - x / 100, so 46 gives 460, 458
    // and 456.
    for (const int32_t x : {0, 200, 400}) Para.AddCalibPoint(gtlParallel, Value, x, static_cast<int32_t>(Value) * 10 - x / 100);
  }
  for (const double Value : {14.5, 1e-3}) {
    // Meridians at 14.5 and 1e-3 get x = y / 50 + 7, that is 7, 11 and 15.
    for (const int32_t y : {0, 200, 400}) Para.AddCalibPoint(gtlMeridian, Value, y / 50 + 7, y);
  }
  Write("parabolicip.xml", {{"a", &Para}});
  UTM.SetCalibModel(cmUTM);
  UTM.SetUTMZone(33);
  UTM.SetUTMHemisphere(hemiSouth);
  UTM.AddCalibPoint(6e6, 4e5, 33, hemiSouth, 0, 0);
  UTM.AddCalibPoint(6e6, 5e5, 33, hemiSouth, 100, 0);
  UTM.AddCalibPoint(5.9e6, 4e5, 33, hemiSouth, 0, 100);
  Conic.SetCalibModel(cmConicConformal);
  // Five points along a curve: i = 2 gives latitude 41.4, longitude -98.8 and pixel (180, 360).
  for (int32_t i = 0; i < 5; ++i) Conic.AddCalibPoint(40.0 + i * 0.7, -100.0 + i * i * 0.3, i * 90, 400 - i * i * 10);
  Write("two.xml", {{"b", &UTM}, {"a", &Conic}});
  std::string CRLF;
  // Replaces each LF of the written file with CRLF, leaving other bytes as they are.
  for (const char c : ReadAll(Seed("geomap_calib", "equirect.xml"))) {
    CRLF += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  Raw("geomap_calib", "equirect_crlf.xml", CRLF);
  std::string Lines = "<geomap sig=\"Corvel\" id=\"a\" model=\"parabolicip\">\n";
  for (int32_t l = 0; l < 26; ++l) {
    // 26 calibration lines, alternating parallels and meridians, each with a comma decimal value
    // and 11 points.
    Lines += "<calline type=\"" + std::string(l % 2 ? "meridian" : "parallel") + "\" value=\"" + std::to_string(l) +
             ",5\" npoints=\"11\">[0,0] [1,1] [2,4] [3,9] [4,16] [5,25] [6,36] [7,49] [8,64] [9,81] [10,100]</calline>\n";
  }
  Raw("geomap_calib", "lines26.xml", Lines + "</geomap>\n");
  // The element promises 3 points but gives two, the second with a non-numeric field.
  Raw("geomap_calib", "count_mismatch.xml",
      "<geomap sig=\"corvel\" id=\"a\" model=\"biquadraticpn\">\n<calquads npoints=\"3\">[1.5,2.5,1,1] "
      "[1.5,2.5,x,1]</calquads>\n</geomap>\n");
  // Uppercase names, an unknown model and unknown values, an empty line element and no closing
  // root element.
  Raw("geomap_calib", "unknown_names.xml",
      "<GEOMAP SIG=\"CORVEL\" ID=\"A\" MODEL=\"mercator\"><ellipsoid>gelMars</ellipsoid>\n<utmzone>61</utmzone>"
      "<corners>[1,2] [3,4] [5,6] [7,8] [9,10]</corners>\n<calline type=\"equator\" npoints=\"0\"/>\n");
}

/// Landmark and symbol files from our writers (every field, escaping, two
/// sets in one file) and hand-made ones of the readers' edge cases.
void GeoMapLandmarks() {
  TGeoMap Map(nullptr);
  Map.AddLandMark(48.2085, 16.3725, 171.5, "Wien", 46370.25, "Tom & \"Jerry\" <1:25000>", 12, clRed);
  // The second landmark uses the long overload, setting every field the writer stores.
  Map.AddLandMark(-33.5, 151.25, 0, lmArrowTo, 7, "sydney", 0, -4, clBlue, clYellow, 9, true, 45, 30);
  TLandMark M = DefaultLandMark();
  M.Caption.Text = "rotated\tcaption";
  M.Caption.Direction = 270;
  M.Caption.HAlignment = taRightJustify;
  M.Caption.VAlignment = vaBottom;
  M.Caption.FontStyles = 5;
  Map.AddLandMark(0, 0, 0);
  // The landmark added at 0, 0, 0 is replaced as a whole by the default record with a changed
  // caption.
  Map.SetLandMarkData(3, M);
  Map.SaveLandmarks(Seed("geomap_landmarks", "three.xml"), "a");
  {
    TTextWriter Out;
    Out.Rewrite(Seed("geomap_landmarks", "two_sets.xml"));
    // The same map written twice into one file: all three landmarks as set a, then, after removing
    // the first, the remaining two as set b.
    Map.WriteLandMarksToOpenXMLFile(Out, true, "a");
    Map.RemoveLandMark(1);
    Map.WriteLandMarksToOpenXMLFile(Out, false, "b");
    Out.Close();
  }
  Raw("geomap_landmarks", "mixed_case.xml",
      "<GMLANDMARKS SIG=\"CORVEL\" ID=\"A\">\r\n<LandMark LAT=\"1,5\" capsize=\"3\" size=\"4\" element=\"plus\" "
      "date=\"20260230000000\" caphal=\"300\" class=\"-1\"/>\r\n<other/>\r\n<landmark/>\r\n</gmlandmarks>\r\n");
  // Stops inside an attribute value, without closing tags.
  Raw("geomap_landmarks", "no_end.xml", "<gmlandmarks sig=\"Corvel\" id=\"a\">\n<landmark lat=\"1\" long=\"2");
  TSymbolRepository Repo(nullptr);
  Repo.SetNumEntries(10);
  // Ten symbols, one per element kind 0 to 9; the category k - 2 runs from -2 to 7, and symbol 3
  // has a name that needs escaping.
  for (int32_t k = 0; k < 10; ++k) {
    TSymbol S = DefaultSymbolRecord();
    S.Properties.Kind = static_cast<TLandMarkElement>(k);
    S.Name = k == 3 ? std::string("Wind & \"rain\" <strong>") : "Sym" + std::to_string(k);
    S.Category = k - 2;
    Repo.SetValues(k + 1, S);
  }
  Repo.StoreOnFile(Seed("geomap_symbols", "ten.xml"), "a");
  // Uppercase names, a comma decimal and a second set after the first, with its own id.
  Raw("geomap_symbols", "mixed_case.xml",
      "<LMSYMBOLS sig=\"corvel\" id=\"A\">\n<Symbol NAME=\"x\" element=\"USER-DEFINED\"/>\n<symbol size=\"3,5\"/>\n"
      "</lmsymbols>\n<lmsymbols sig=\"Corvel\" id=\"b\">\n<symbol name=\"b\"/>\n</lmsymbols>\n");
}

/// Block files of every header shape, written byte by byte (the writers
/// make only the shapes a container can have): each axis 0, 1 or INT32_MAX,
/// doubles and (2-D) integers. A header whose values fit in a few bytes
/// gets them (zeros); one promising more is left without them. Seeds of the
/// block-file and array-file targets, so that the fuzzer starts from every
/// shape a reader accepts or refuses instead of having to find the header
/// fields among 8 KiB of values.
void BlockFileShapes() {
  // Every axis takes 0, 1 or INT32_MAX, so format 1 gives 3^4 = 81 headers and format 2 gives 9,
  // each written to both targets.
  const int32_t Sizes[] = {0, 1, INT32_MAX};
  const auto Label = [](int32_t v) { return v == INT32_MAX ? std::string("max") : std::to_string(v); };
  // Stores v little-endian at byte At: INT32_MAX gives FF FF FF 7F.
  const auto Put = [](std::string& Bytes, size_t At, int32_t v) {
    for (int k = 0; k < 4; ++k) {
      Bytes[At + static_cast<size_t>(k)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFFu);
    }
  };
  for (const int32_t Format : {1, 2}) {
    for (const int32_t c : Sizes) {
      for (const int32_t r : Sizes) {
        for (const int32_t l : Sizes) {
          for (const int32_t t : Sizes) {
            if (Format == 2 && (l != 0 || t != 0)) {
              continue;  // integer files hold matrices only
            }
            // A 4096-byte header of zeros; the four axis sizes go at bytes 0, 4, 8 and 12, and the
            // format code at byte 272.
            std::string Bytes(4096, '\0');
            Put(Bytes, 0, c);
            Put(Bytes, 4, r);
            Put(Bytes, 8, l);
            Put(Bytes, 12, t);
            Put(Bytes, 272, Format);
            // Values promised: columns x rows x layers x slots (absent ones
            // count 1): none when a factor is 0, one when all are 1, else
            // more than a seed holds (the header alone, a truncated file).
            const int32_t Factors[] = {c, r, std::max(l, 1), std::max(t, 1)};
            // Only when every factor is 1 is exactly one value promised, so one zero double (8
            // bytes) or one zero integer (4 bytes) follows; other headers promise none or more
            // than the file holds.
            if (std::all_of(std::begin(Factors), std::end(Factors), [](int32_t f) { return f == 1; })) {
              Bytes.append(Format == 2 ? 4 : 8, '\0');
            }
            const std::string Name = "shape_" + Label(c) + "_" + Label(r) + "_" + Label(l) + "_" + Label(t) +
                                     (Format == 2 ? "_int" : "_double");
            Raw("blockfile", Name, Bytes);
            Raw("arrays_binary", Name, Bytes);
          }
        }
      }
    }
  }
}

int main(int argc, char** argv) {
  // Any other argument count prints the usage and exits with code 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder>\n");
    return 2;
  }
  Root = argv[1];
  // The order matters: Headers, Tags, ControlPictures and DataTables copy files that Matrices,
  // Vectors and Pictures have written.
  Matrices();
  Vectors();
  Headers();
  Tags();
  Mixed();
  Texts();
  Arrays();
  Pictures();
  CurveFits();
  ControlPictures();
  DataTables();
  DataTableXml();
  ReportLists();
  GeoDB();
  NTabEdTexts();
  FileDialogTexts();
  GeoMapCalib();
  GeoMapLandmarks();
  BlockFileShapes();
  return 0;
}
