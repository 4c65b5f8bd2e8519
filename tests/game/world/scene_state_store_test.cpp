/*
 * Checks that SceneStateStore keeps every scene's entries in one shared list and finds each
 * scene's slice through cumulative 16-bit end offsets, kept in the order scenes were first saved.
 * It also checks that the store's body bytes read back as written. The fixture saves scenes 4, 7
 * and 2 with 2, 3 and 1 entries, so each test starts from ends {2, 5, 6}. Refused saves and
 * refused bodies must leave the store unchanged, which the tests check by comparing WriteBody
 * output before and after.
 */
#include "game/world/scene_state_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/formats/scene_state_writer.h"

namespace {

using game::SceneStateEntry;
using game::SceneStateStore;

// Entry i gets frame firstFrame + i and small repeating values in its other fields, so two calls
// of the same length with different firstFrame never compare equal, and a test can tell which save
// a slice came from.
std::vector<SceneStateEntry> SampleStateEntries(int count, std::int16_t firstFrame) {
  std::vector<SceneStateEntry> entries;
  for (int i = 0; i < count; ++i)
    entries.push_back({static_cast<std::int16_t>(firstFrame + i), static_cast<std::int16_t>(i % 3),
                       static_cast<std::uint8_t>(i % 2), static_cast<std::uint8_t>(2 + i % 2)});
  return entries;
}

// A scene that Find does not know gives an empty vector, just like a stored scene with no entries;
// a test that must tell the two apart calls Find directly.
std::vector<SceneStateEntry> StoredStateSlice(const SceneStateStore& store, int scene) {
  const auto slice = store.Find(scene);
  if (!slice) return {};
  return {slice->begin(), slice->end()};
}

std::vector<std::int16_t> StoredSliceEnds(const SceneStateStore& store) {
  return {store.SliceEnds().begin(), store.SliceEnds().end()};
}

class SceneStateSlices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.Save(4, SampleStateEntries(2, 10)));
    ASSERT_TRUE(store.Save(7, SampleStateEntries(3, 20)));
    ASSERT_TRUE(store.Save(2, SampleStateEntries(1, 30)));
  }
  SceneStateStore store;
};

TEST_F(SceneStateSlices, ScenesAreStoredInSlicesInTheOrderFirstSaved) {
  // The ends are running totals in first-save order, not sorted by id: 2 for scene 4, then 2 + 3 =
  // 5 for scene 7, then 5 + 1 = 6 for scene 2.
  EXPECT_EQ(StoredSliceEnds(store), (std::vector<std::int16_t>{2, 5, 6}));
  EXPECT_EQ(StoredStateSlice(store, 7), SampleStateEntries(3, 20));
  EXPECT_EQ(StoredStateSlice(store, 2), SampleStateEntries(1, 30));
  EXPECT_FALSE(store.Find(5).has_value());
  // Saving a scene again with as many entries replaces its slice in place.
  ASSERT_TRUE(store.Save(4, SampleStateEntries(2, 50)));
  EXPECT_EQ(StoredSliceEnds(store), (std::vector<std::int16_t>{2, 5, 6}));
  EXPECT_EQ(StoredStateSlice(store, 4), SampleStateEntries(2, 50));
}

TEST_F(SceneStateSlices, AShrinkingSliceMovesTheLaterOnesDownAndAGrowingOneUp) {
  // Scene 7 shrinks from 3 entries to 1, so scene 2's slice moves down by two: the ends become 2,
  // 3, 4 and the list holds 4 entries.
  ASSERT_TRUE(store.Save(7, SampleStateEntries(1, 40)));
  EXPECT_EQ(StoredSliceEnds(store), (std::vector<std::int16_t>{2, 3, 4}));
  EXPECT_EQ(store.Entries().size(), 4u);
  EXPECT_EQ(StoredStateSlice(store, 2), SampleStateEntries(1, 30));
  EXPECT_EQ(StoredStateSlice(store, 4), SampleStateEntries(2, 10));

  // Scene 7 grows from 1 entry to 4, so scene 2's slice moves up by three to give ends 2, 6, 7;
  // scene 4's slice before it is untouched.
  ASSERT_TRUE(store.Save(7, SampleStateEntries(4, 60)));
  EXPECT_EQ(StoredSliceEnds(store), (std::vector<std::int16_t>{2, 6, 7}));
  EXPECT_EQ(store.Entries().size(), 7u);
  EXPECT_EQ(StoredStateSlice(store, 7), SampleStateEntries(4, 60));
  EXPECT_EQ(StoredStateSlice(store, 2), SampleStateEntries(1, 30));

  store.Clear();
  EXPECT_EQ(store.SceneCount(), 0);
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_TRUE(store.WriteBody().empty());
}

TEST_F(SceneStateSlices, TheBodyReadsBackAsWritten) {
  const std::vector<std::uint8_t> body = store.WriteBody();
  // Each scene costs four bytes, a two-byte id and a two-byte end, and each entry costs eight
  // bytes, so the body is 3 × 4 + 6 × 8 = 60 bytes.
  ASSERT_EQ(body.size(), 4u * 3 + 8u * 6);
  // All ids come first, then all ends, then the entries, each value low byte first; the ends
  // therefore start after three two-byte ids, at byte 6, and the entries start at byte 12.
  EXPECT_EQ(body[0], 4);    // first id
  EXPECT_EQ(body[6], 2);    // first end
  EXPECT_EQ(body[12], 10);  // first entry's frame
  EXPECT_EQ(body[18], 0);   // padding
  SceneStateStore read;
  // ReadBody takes the scene count apart from the bytes, and writing the read store again must
  // give back the very same bytes.
  ASSERT_TRUE(read.ReadBody(3, body));
  EXPECT_EQ(read.WriteBody(), body);
  EXPECT_EQ(StoredStateSlice(read, 7), SampleStateEntries(3, 20));
  // A zero count with an empty body is accepted and empties a store that held three scenes.
  EXPECT_TRUE(read.ReadBody(0, {}));
  EXPECT_EQ(read.SceneCount(), 0);
}

TEST_F(SceneStateSlices, LimitsAreRefusedAndLeaveTheStoreAsItWas) {
  const std::vector<std::uint8_t> before = store.WriteBody();
  // Scene 9 would add 32762 entries to the 6 already stored, 32768 in all, one past the largest
  // 16-bit end.
  EXPECT_FALSE(store.Save(9, SampleStateEntries(32767 - 6 + 1, 0)));
  // Replacing scene 7's 3 entries with 32765 gives 6 − 3 + 32765 = 32768, again one too many.
  EXPECT_FALSE(store.Save(7, SampleStateEntries(32767 - 3 + 1, 0)));
  // 70000 does not fit the 16-bit id fields that the body is written with.
  EXPECT_FALSE(store.Save(70000, SampleStateEntries(1, 0)));
  EXPECT_EQ(store.WriteBody(), before);
  // 6 − 3 + 32764 = 32767.
  EXPECT_TRUE(store.Save(7, SampleStateEntries(32767 - 3, 0)));  // exactly the limit

  SceneStateStore full;
  // Every scene here is saved empty, so only the scene count reaches its limit, not the entry
  // total.
  for (int scene = 1; scene <= SceneStateStore::kMaxScenes; ++scene) ASSERT_TRUE(full.Save(scene, {}));
  EXPECT_FALSE(full.Save(601, SampleStateEntries(1, 0)));
  EXPECT_EQ(full.SceneCount(), 600);
  EXPECT_TRUE(full.Save(600, SampleStateEntries(1, 0)));  // stored scenes may still change
}

TEST_F(SceneStateSlices, DamagedBodiesAreRefusedAndLeaveTheStoreAsItWas) {
  const std::vector<std::uint8_t> before = store.WriteBody();
  const formats::SceneStateEntryBytes e{3, 1, 0, 2};
  struct Case {
    const char* what;
    int count;
    std::vector<std::uint8_t> body;
  };
  // Every case must fail and leave the fixture's three scenes byte for byte as before; the formats
  // helper takes ids, then ends, then entries.
  const Case cases[] = {
      {"a count above 600", 601, formats::sceneStateBody({std::vector<std::int16_t>(601, 1),
                                                          std::vector<std::int16_t>(601, 0), {}})},
      {"a negative count", -1, {}},
      {"decreasing ends", 2, formats::sceneStateBody({{1, 2}, {2, 1}, {e, e}})},
      {"a negative end", 2, formats::sceneStateBody({{1, 2}, {-1, 1}, {e}})},
      {"entries missing", 1, formats::sceneStateBody({{1}, {2}, {e}})},
      {"entries left over", 1, formats::sceneStateBody({{1}, {1}, {e, e}})},
      {"ends cut off", 2, {1, 0, 2, 0, 1}},
      {"a body for no scene", 0, formats::sceneStateBody({{}, {}, {e}})},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(store.ReadBody(c.count, c.body)) << c.what;
    EXPECT_EQ(store.WriteBody(), before) << c.what;
  }
  // Scenes 5 and 6 both end at 1, so scene 5 holds the single entry and scene 6 has an empty slice
  // that still counts as stored.
  EXPECT_TRUE(store.ReadBody(2, formats::sceneStateBody({{5, 6}, {1, 1}, {e}})));
  EXPECT_EQ(StoredStateSlice(store, 5), (std::vector<SceneStateEntry>{{3, 1, 0, 2}}));
  EXPECT_TRUE(StoredStateSlice(store, 6).empty());
  EXPECT_TRUE(store.Find(6).has_value());
}

}  // namespace
