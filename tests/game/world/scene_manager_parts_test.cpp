/*
 * Tests the separate parts used by the scene manager: scene-table lookup in msoul.res, the fade
 * cover, the locate marker, the portal markers and the near-object list. Resources are written
 * into a scratch folder with ResWriter and then read back through CMsoulResource. Fades and
 * markers need the started engine session, and the checks read their nodes back through
 * QxNodeLookup. Hardware3DValue is a global that chooses the drawing path, so every test that
 * changes it sets it back to 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/pools.h"
#include "engine/scene/node.h"
#include "engine_session.h"
#include "game/data/msoul_resource.h"
#include "game/flow/game_object.h"
#include "game/flow/game_services.h"
#include "game/world/scene_manager_fade.h"
#include "game/world/scene_manager_markers.h"
#include "game/world/scene_manager_table.h"
#include "temp_folder.h"
#include "tools/formats/res_writer.h"

namespace {

// A scene-table record: the name in the 12 bytes from 12, the flag byte at 24.
std::vector<std::uint8_t> SceneTableRecordBytes(const std::string& name, std::uint8_t flags = 0) {
  // Zero-filled, so a name shorter than 12 bytes is terminated, while a 12-byte name fills its
  // field without a terminator. Names over 12 bytes would run into the flag byte.
  std::vector<std::uint8_t> record(120, 0);
  std::copy(name.begin(), name.end(), record.begin() + 12);
  record[24] = flags;
  return record;
}

// The records are packed back to back. Lookup indices run from 1: A001 is 1, A004 is 2, B002 is 3,
// ABCDEFGHIJKL is 4, and 0 means no match.
std::vector<std::uint8_t> SceneTableBytes(const std::vector<std::string>& names) {
  std::vector<std::uint8_t> bytes;
  for (const std::string& name : names) {
    const auto record = SceneTableRecordBytes(name);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

TEST(SceneTable, NamesMatchUpToTheirFirstDotWithoutRegardToCase) {
  testing_support::TempFolder folder(true);
  struct Case {
    const char* what;
    std::int16_t counted;
    std::string name;
    int index;
  };
  // Resource 23 is `counted` zero bytes, and its count bounds the search. With a count of 2, B002
  // (index 3) is not reached and the result is 0. A count of 9 over 4 records stops at the
  // records.
  const Case cases[] = {
      {"a file name finds the bare record", 3, "a004.SB", 2},
      {"the bare name", 3, "A004", 2},
      {"the first dot ends the name", 3, "b002.sb.old", 3},
      {"a prefix is no match", 3, "a00", 0},
      {"a name filling its field", 4, "abcdefghijkl.sb", 4},
      {"the count bounds the search", 2, "B002", 0},
      {"a count beyond the records is bounded by them", 9, "zzz", 0},
  };
  for (const Case& c : cases) {
    // The file is rewritten for each case because the count in resource 23 changes.
    folder.write("resource/msoul.res",
                 formats::ResWriter()
                     .plain(23, c.counted, std::vector<std::uint8_t>(static_cast<std::size_t>(c.counted), 0))
                     .plain(24, 4, SceneTableBytes({"A001", "A004", "B002", "ABCDEFGHIJKL"}))
                     .build());
    // Built after the write, so it reads this case's file.
    const game::CMsoulResource resource("msoul.res");
    EXPECT_EQ(game::FindSceneTableIndex(resource, c.name), c.index) << c.what;
  }
  const game::CMsoulResource resource("msoul.res");
  // Records exist only for indices 1 to 4; index 5 lies beyond the table and 0 names none, so both
  // give an empty record.
  EXPECT_EQ(game::SceneTableRecord(resource, 2).size(), 120u);
  EXPECT_EQ(game::SceneTableRecord(resource, 5).size(), 0u);
  EXPECT_EQ(game::SceneTableRecord(resource, 0).size(), 0u);
}

class SceneManagerParts : public ::testing::Test {
 protected:
  testing_support::TempFolder folder{true};
  testing_support::EngineSession session;
};

TEST_F(SceneManagerParts, AFadeOutRunsThirtyTicksToExactlyZero) {
  ASSERT_TRUE(session.started);
  // Starts fully covered (opacity 1) and is not held, so it ends on its own.
  auto fade = std::make_unique<game::SceneFade>(1, game::SceneFade::kTicks, 0);
  const QxNodeHandle cover = fade->Cover();
  ASSERT_NE(QxNodeLookup(cover), nullptr);
  EXPECT_FLOAT_EQ(QxNodeLookup(cover)->options.opacity, 1.0f);
  // Each step lowers the opacity by 1/30. After 29 steps 1/30 remains, and only the 30th step
  // returns 1.
  for (int tick = 1; tick < 30; ++tick) ASSERT_EQ(fade->Step(), 0) << tick;
  EXPECT_NEAR(fade->Opacity(), 1.0f / 30, 1e-5);
  EXPECT_EQ(fade->Step(), 1);
  // The last step sets exactly 0 rather than leaving a small float remainder.
  EXPECT_EQ(fade->Opacity(), 0.0f);
  EXPECT_EQ(QxNodeLookup(cover)->options.opacity, 0.0f);
  // Destroying the fade removes its cover node from the engine.
  fade.reset();
  EXPECT_EQ(QxNodeLookup(cover), nullptr);
}

TEST_F(SceneManagerParts, AHeldFadeInStaysCoveredAndAHeldFadeOutStaysClear) {
  ASSERT_TRUE(session.started);
  // Held fade-in: it climbs by 1/30 a step but stops at 29/30, and Step keeps returning 0 even
  // after 40 steps.
  game::SceneFade in(0, game::SceneFade::kTicks, 1);
  EXPECT_EQ(in.Opacity(), 0.0f);
  for (int tick = 0; tick < 40; ++tick) ASSERT_EQ(in.Step(), 0);
  EXPECT_NEAR(in.Opacity(), 29.0f / 30, 1e-5);
  // A held fade-out reaches 0 and keeps returning 0, so it never reports that it is done.
  game::SceneFade out(1, game::SceneFade::kTicks, 1);
  for (int tick = 0; tick < 40; ++tick) ASSERT_EQ(out.Step(), 0);
  EXPECT_EQ(out.Opacity(), 0.0f);
}

// The software rasteriser draws anything below full opacity as a checkerboard: there a fade's
// cover is whole for its first quarter, the checkerboard for its middle half and gone for its
// last quarter; on the 3D device it takes every opacity as it runs.
TEST_F(SceneManagerParts, OnTheSoftwarePathAFadeShowsTheNearestCoverItsCheckerboardCanDraw) {
  ASSERT_TRUE(session.started);
  for (const int hardware : {0, 1}) {
    game::Hardware3DValue = hardware;
    game::SceneFade fade(1, game::SceneFade::kTicks, 0);
    const auto drawn = [&fade] { return QxNodeLookup(fade.Cover())->options.opacity; };
    for (int tick = 0; tick < game::SceneFade::kTicks; ++tick) {
      const float opacity = fade.Opacity();
      // On software 0.8 draws as 1, 0.5 as the 0.5 checkerboard and 0.2 as 0. The boundaries 0.75
      // and 0.25 go to the higher value. On hardware the drawn value equals the fade's opacity.
      const float expected = hardware ? opacity : opacity >= 0.75f ? 1.0f : opacity >= 0.25f ? 0.5f : 0.0f;
      ASSERT_NEAR(drawn(), expected, 1e-6) << hardware << " at " << opacity;
      fade.Step();
    }
    EXPECT_EQ(drawn(), 0.0f) << hardware;
  }
  // Reset so that the global does not carry the software/hardware choice into later tests.
  game::Hardware3DValue = 0;
}

TEST_F(SceneManagerParts, TheLocateMarkerSinksThenFadesAndStops) {
  ASSERT_TRUE(session.started);
  // A new marker is inactive and its node hidden, and Update does nothing until Start.
  game::LocateMarker marker;
  EXPECT_FALSE(marker.Active());
  EXPECT_EQ(QxNodeLookup(marker.Node())->visible, 0);
  marker.Update();  // inactive: nothing
  // The first value passed to Start becomes local[3] of the node's matrix after the first Update.
  marker.Start(2.5f, 0.1f);
  marker.SetVisible(1);
  marker.Update();
  float local[12];
  QxNodeGetMatrix(marker.Node(), local, 1);
  EXPECT_FLOAT_EQ(local[3], 2.5f);
  EXPECT_NEAR(marker.FirstValue(), 1.3f, 1e-5);
  marker.Update();
  // The third Update takes the value below 0.01, and the opacity drops to 0.03. One more Update
  // ends the marker and hides it.
  marker.Update();  // below 0.01: the fade starts
  EXPECT_NEAR(marker.Opacity(), 0.03f, 1e-5);
  EXPECT_TRUE(marker.Active());
  marker.Update();
  EXPECT_FALSE(marker.Active());
  EXPECT_EQ(QxNodeLookup(marker.Node())->visible, 0);
}

TEST_F(SceneManagerParts, PortalMarkersShowWithin200UnitsWhileEnabled) {
  ASSERT_TRUE(session.started);
  // A resource holding only its end lets CGameMain be built. The markers list themselves in its
  // nearObjects, so it has to exist before UpdateNearby.
  folder.write("resource/msoul.res", formats::ResWriter().end().build());
  std::optional<game::CGameMain> gameMain;
  gameMain.emplace();
  std::vector<game::ScenePortal> portals(2);
  // Portal 0 spans x 90 to 110 and y -10 to 10, centred on (100, 0), heights 0 to 40. Portal 1 is
  // centred on (1000, 1000), far from every point used here.
  portals[0].region.corners = {90, 10, 110, 10, 110, -10, 90, -10};
  portals[0].region.zMin = 0;
  portals[0].region.zMax = 40;
  portals[1].region.corners = {990, 1010, 1010, 1010, 1010, 990, 990, 990};
  game::PortalMarkerSet markers(4.0f, portals, 0);
  ASSERT_EQ(markers.Count(), 2);
  EXPECT_EQ(QxNodeLookup(markers.Marker(0))->visible, 0);

  // 199 units from portal 0's centre, inside the 200 limit, so its marker shows and the near list
  // holds index 0 with the portal's region.
  const float near[3] = {100 + 199, 0, 0};
  EXPECT_EQ(markers.UpdateNearby(near), 2);
  EXPECT_TRUE(markers.IsNear(0));
  EXPECT_FALSE(markers.IsNear(1));
  EXPECT_EQ(QxNodeLookup(markers.Marker(0))->visible, 1);
  ASSERT_EQ(gameMain->nearObjects.Entries().size(), 1u);
  EXPECT_EQ(gameMain->nearObjects.Entries()[0].index, 0);
  EXPECT_EQ(gameMain->nearObjects.Entries()[0].object, markers.Region(0));

  // The near marker bobs about the middle of the portal's heights.
  markers.Animate();
  float local[12];
  QxNodeGetMatrix(markers.Marker(0), local, 1);
  // The middle of heights 0 and 40 is 20. Each Animate call moves the marker 0.5 lower: 20 - 0.5
  // after one call, 20 - 5 after ten.
  EXPECT_FLOAT_EQ(local[11], 20.0f - 0.5f);
  for (int i = 0; i < 9; ++i) markers.Animate();
  QxNodeGetMatrix(markers.Marker(0), local, 1);
  EXPECT_FLOAT_EQ(local[11], 20.0f - 5.0f);  // step 10
  for (int i = 0; i < 21; ++i) markers.Animate();
  // After 31 calls in all, the cycle counter reads 0 again.
  EXPECT_EQ(markers.Cycle(), 0);

  // SetVisible hides every marker. Turning it back on shows again the one that is near.
  markers.SetVisible(0);
  EXPECT_EQ(QxNodeLookup(markers.Marker(0))->visible, 0);
  markers.SetVisible(1);
  EXPECT_EQ(QxNodeLookup(markers.Marker(0))->visible, 1);

  // Exactly 200 units is not near: the marker hides and the near list empties.
  const float atLimit[3] = {100 + 200, 0, 0};
  markers.UpdateNearby(atLimit);
  EXPECT_FALSE(markers.IsNear(0));
  EXPECT_EQ(QxNodeLookup(markers.Marker(0))->visible, 0);
  EXPECT_TRUE(gameMain->nearObjects.Entries().empty());

  // A disabled portal's marker stays hidden even with the point at its centre.
  markers.SetPortalEnabled(0, 0);
  EXPECT_FALSE(markers.IsPortalEnabled(0));
  const float onTop[3] = {100, 0, 0};
  markers.UpdateNearby(onTop);
  EXPECT_FALSE(markers.IsNear(0));
  EXPECT_EQ(QxNodeLookup(markers.Marker(0))->visible, 0);
}

// Drawn in hardware the markers show their own yellow vertex colours (at the markers' 0.6
// opacity); on the software path the lights shade them by their normals.
TEST_F(SceneManagerParts, PortalMarkersCarryTheirColoursOnTheHardwarePathAndNormalsOtherwise) {
  ASSERT_TRUE(session.started);
  std::vector<game::ScenePortal> portals(2);
  portals[1].region.corners = {990, 1010, 1010, 1010, 1010, 990, 990, 990};
  // Yellow at the markers' 0.6 opacity, packed the way the vertex colour is read back.
  const std::uint32_t yellow = QxPackColor(1.0f, 0.9f, 0.2f, 0.6f);
  for (const int hardware : {1, 0}) {
    SCOPED_TRACE(hardware);
    game::Hardware3DValue = hardware;
    game::PortalMarkerSet markers(4.0f, portals, 0);
    for (int i = 0; i < markers.Count(); ++i) {
      QxMeshPayload* mesh = QxNodeMesh(QxNodeLookup(markers.Marker(i)));
      ASSERT_NE(mesh, nullptr);
      // Marker meshes carry the kQxMeshLit flag only when built for hardware.
      EXPECT_EQ((mesh->flags & kQxMeshLit) != 0, hardware != 0);
      const float* tip = mesh->frameVertices(0) + 3 * kQxVertexFloats;  // the upper tip
      if (hardware) {
        EXPECT_EQ(QxVertexColour(tip), yellow) << i;
      } else {
        // On the software path, floats 3 to 5 of the tip vertex are checked as its normal.
        EXPECT_NEAR(tip[3], 0.0f, 1e-4f) << i;  // its normal points straight up
        EXPECT_NEAR(tip[4], 0.0f, 1e-4f) << i;
        EXPECT_GT(tip[5], 0.0f) << i;
      }
    }
  }
  // Reset for the same reason as in the software fade test.
  game::Hardware3DValue = 0;
}

// The list holds 12 entries, and later adds are dropped: of 15 adds, the last kept entry has index
// 11.
TEST(NearObjects, TheListKeepsAtMostTwelve) {
  game::NearObjectList list;
  for (int i = 0; i < 15; ++i) list.Add(i, static_cast<QxHandle>(100 + i));
  ASSERT_EQ(list.Entries().size(), 12u);
  EXPECT_EQ(list.Entries()[11].index, 11);
  list.Clear();
  EXPECT_TRUE(list.Entries().empty());
}

}  // namespace
