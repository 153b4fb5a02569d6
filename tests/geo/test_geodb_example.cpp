// The example of docs/GEO.md (geographic database), run as written.

#include <gtest/gtest.h>

#include "geo/Vexa_geodb.h"
#include "platform/Vexa_dateutils.h"
#include "support/TempDir.h"

using namespace vexa;

TEST(GeoDBExample, RunsAsDocumented) {
  vexa::testing::TempDir Dir;
  TGeoDB db(nullptr);
  db.SetDBName(Dir.File("austria"));
  // The Add methods return the new entry number, which the lookups below use.
  int32_t graz = db.AddTown("Graz", Now(), 0, {47.07f, 15.44f}, 353, 1, 0);
  int32_t mur = db.AddRiver("Mur", {{47.20f, 14.90f}, {47.07f, 15.43f}, {46.70f, 15.90f}}, Now(), 0, 0, 0, 0, 0, 0,
                            2, 0);
  const char text[] = "Landhaus";
  TMetaInfo meta;
  meta.Caption = "a note";
  // sizeof text - 1 leaves out the terminating NUL, so the BLOB holds the 8 bytes of "Landhaus"
  // that the size check below expects.
  int32_t note = db.AddBLOB("note.txt", Now(), 0, 47.07f, 47.07f, 15.44f, 15.44f, 0, 0, 0, meta, text,
                            sizeof text - 1);
  // Lowercase "graz" finds "Graz", so the name search ignores case.
  EXPECT_EQ(db.SearchData("graz"), graz);
  EXPECT_EQ(db.SearchForItemID(db.GetSumdata(mur).ItemId), mur);
  TgdbPolygon river;
  ASSERT_TRUE(db.RetrievePolygon(mur, river));
  EXPECT_EQ(river.size(), 3u);
  TMemoryStream blob;
  // Reset here so that the caption checked below can only come from the stored BLOB.
  meta = TMetaInfo();
  ASSERT_TRUE(db.RetrieveBLOB(note, meta, blob));
  EXPECT_EQ(blob.Size(), 8);
  EXPECT_EQ(meta.Caption, "a note");
  // The river's low bound is the smallest latitude among its three points.
  EXPECT_EQ(db.GetSumdata(mur).LatLow, 46.70f);
}
