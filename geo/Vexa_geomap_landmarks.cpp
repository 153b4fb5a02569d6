// TGeoMap: the landmark members, forwarded to the map's TLandMarkList
// (geo/Vexa_landmarks.h); every change that shows repaints.

#include "geo/Vexa_geomap.h"

namespace vexa {

// Starts from a copy of the default landmark, so every field but position and altitude comes from
// LandMarkDefault.
void TGeoMap::AddLandMark(double Lat, double Long, double Altitude) {
  TLandMark M = FLandMarks.Default();
  M.Latitude = Lat;
  M.Longitude = Long;
  M.Altitude = Altitude;
  FLandMarks.Add(M);
  Invalidate();
}

// Caption text, size and colour come from the default landmark; the rest goes through the full
// overload.
void TGeoMap::AddLandMark(double Lat, double Long, double Altitude, const TLMIdentifier& Identifier,
                          TDateTime Time) {
  AddLandMark(Lat, Long, Altitude, Identifier, Time, FLandMarks.Default().Caption.Text,
              FLandMarks.Default().Caption.Size, FLandMarks.Default().Caption.FGColor);
}

// Identifier and time come from the default landmark.
void TGeoMap::AddLandMark(double Lat, double Long, double Altitude, const std::string& CaptionText,
                          int32_t CaptionSize, TColor CaptionColor) {
  AddLandMark(Lat, Long, Altitude, FLandMarks.Default().Identifier, FLandMarks.Default().Time, CaptionText,
              CaptionSize, CaptionColor);
}

// Every field not set here stays as in the default landmark, including its symbol and class flag.
void TGeoMap::AddLandMark(double Lat, double Long, double Altitude, const TLMIdentifier& Identifier,
                          TDateTime Time, const std::string& CaptionText, int32_t CaptionSize,
                          TColor CaptionColor) {
  TLandMark M = FLandMarks.Default();
  M.Latitude = Lat;
  M.Longitude = Long;
  M.Altitude = Altitude;
  M.Identifier = Identifier;
  M.Time = Time;
  M.Caption.Text = CaptionText;
  M.Caption.Size = CaptionSize;
  M.Caption.FGColor = CaptionColor;
  FLandMarks.Add(M);
  Invalidate();
}

// The symbol properties are replaced as a whole from the arguments, while the caption stays that
// of the default landmark.
void TGeoMap::AddLandMark(double Lat, double Long, double Altitude, TLandMarkElement Element, uint8_t ClassFlag,
                          const TLMIdentifier& Identifier, TDateTime Time, int32_t Tag, TColor ColorFG,
                          TColor ColorBG, int32_t Size, bool Transparent, int32_t Direction, int32_t Length) {
  TLandMark M = FLandMarks.Default();
  M.Latitude = Lat;
  M.Longitude = Long;
  M.Altitude = Altitude;
  M.ClassFlag = ClassFlag;
  M.Identifier = Identifier;
  M.Time = Time;
  M.Tag = Tag;
  M.SymbolProps = TSymbolProperties{Element, Size, ColorFG, ColorBG, Transparent, Direction, Length};
  FLandMarks.Add(M);
  Invalidate();
}

// Each removal returns the count FLandMarks reports, and it repaints even when nothing was
// removed.
int32_t TGeoMap::RemoveLandMark(double Lat, double Long, int32_t ClassFlag, double Radius) {
  const int32_t Removed = FLandMarks.RemoveNear(Lat, Long, ClassFlag, Radius);
  Invalidate();
  return Removed;
}

int32_t TGeoMap::RemoveLandMark(const TRectDouble& Rect, int32_t ClassFlag) {
  const int32_t Removed = FLandMarks.RemoveInRect(Rect, ClassFlag);
  Invalidate();
  return Removed;
}

int32_t TGeoMap::RemoveLandMark(double Lat, double Long, int32_t ClassFlag) {
  const int32_t Removed = FLandMarks.RemoveNearest(Lat, Long, ClassFlag);
  Invalidate();
  return Removed;
}

int32_t TGeoMap::RemoveLandMark(int32_t LmIndex) {
  const int32_t Removed = FLandMarks.RemoveAt(LmIndex);
  Invalidate();
  return Removed;
}

// Repaints whether or not the list held a landmark.
void TGeoMap::RemoveLastLandMark() {
  FLandMarks.RemoveLast();
  Invalidate();
}

void TGeoMap::RemoveAllLandMarks() {
  FLandMarks.RemoveAll();
  Invalidate();
}

// Removes only landmarks of the given class flag, then repaints.
void TGeoMap::RemoveAllLandMarks(int32_t ClassFlag) {
  FLandMarks.RemoveAll(ClassFlag);
  Invalidate();
}

// Lookup only, so there is no repaint.
int32_t TGeoMap::FindLandMark(double Lat, double Long, int32_t ClassFlag) const {
  return FLandMarks.FindNearest(Lat, Long, ClassFlag);
}

int32_t TGeoMap::NumLandMarks() const { return FLandMarks.Count(); }

TLandMark TGeoMap::GetLandMarkData(int32_t i) const { return FLandMarks.Get(i); }

// Replaces the landmark at i and repaints.
void TGeoMap::SetLandMarkData(int32_t i, const TLandMark& LandMark) {
  FLandMarks.Set(i, LandMark);
  Invalidate();
}

bool TGeoMap::GetClassVisibility(uint8_t i) const { return FLandMarks.ClassVisible(i); }

// Visibility is kept per class; the repaint makes the class appear or disappear.
void TGeoMap::SetClassVisibility(uint8_t i, bool Value) {
  FLandMarks.SetClassVisible(i, Value);
  Invalidate();
}

void TGeoMap::SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent) {
  FLandMarks.SetHighLightProperties(ColorFG, ColorBG, Transparent);
  Invalidate();
}

int32_t TGeoMap::HighLightLandMark() const { return FLandMarks.HighLight(); }

// Setting the highlighted landmark repaints; reading it doesn't.
void TGeoMap::SetHighLightLandMark(int32_t Value) {
  FLandMarks.SetHighLight(Value);
  Invalidate();
}

const TLandMark& TGeoMap::LandMarkDefault() const { return FLandMarks.Default(); }

// Changes only what later AddLandMark calls start from; nothing shown changes, so there is no
// repaint.
void TGeoMap::SetLandMarkDefault(const TLandMark& Value) { FLandMarks.SetDefault(Value); }

int32_t TGeoMap::LMRandomDisplayThreshold() const { return FLandMarks.RandomDisplayThreshold(); }

// The threshold affects drawing, hence the repaint.
void TGeoMap::SetLMRandomDisplayThreshold(int32_t Value) {
  FLandMarks.SetRandomDisplayThreshold(Value);
  Invalidate();
}

// Repaints whether or not reading succeeded, and returns the list's result.
bool TGeoMap::LoadLandMarks(const std::string& FName, const std::string& DataID) {
  const bool Read = FLandMarks.LoadFromFile(FName, DataID);
  Invalidate();
  return Read;
}

bool TGeoMap::ReadLandMarksFromOpenXMLFile(TTextReader& InFile, const std::string& DataID) {
  const bool Read = FLandMarks.ReadFromOpenXMLFile(InFile, DataID);
  Invalidate();
  return Read;
}

// Writing changes nothing shown, so neither save repaints.
void TGeoMap::SaveLandmarks(const std::string& FileName, const std::string& DataID) const {
  FLandMarks.SaveToFile(FileName, DataID);
}

void TGeoMap::WriteLandMarksToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID) const {
  FLandMarks.WriteToOpenXMLFile(OutFile, CreateHeader, DataID);
}

}  // namespace vexa
