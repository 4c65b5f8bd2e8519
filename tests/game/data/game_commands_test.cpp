/*
 * Tests the game-command executor the talk scripts call. Mode 0 answers a query from the game
 * state. Mode 1 changes attributes, money, items or flags by the value passed. Mode 2 runs actions
 * such as events, shops, rest and mini-games. Every call goes through the run helper, which hands
 * over a writable copy of the text and checks the shape of the answer. The fixture gives a full
 * game object a party led by soul 4, so each effect is read back through the database, item pool,
 * event runner and flags. A last test plays the find and hint sounds in a real engine session.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/audio/qx_sound.h"
#include "engine_session.h"
#include "game/data/game_commands.h"
#include "game/data/item_pool.h"
#include "game/flow/cd_music.h"
#include "game_object_fixture.h"
#include "sound_slots.h"
#include "tools/formats/wave_writer.h"

using game::g_gameDataBase;

namespace {

// Runs a command as the talk scripts do: on a writable copy of the text.
int run(int mode, const std::string& command, int value = 0) {
  // The text is copied with its terminator because the executor takes a writable char pointer. The
  // check below then shows it upper-cases without changing the caller's text.
  std::vector<char> text(command.begin(), command.end());
  text.push_back('\0');
  // The record starts at 7s so the check below shows the executor writing the answer's first field
  // into it.
  game::SystemCallResult record{7, 7, 7};
  const game::SystemCallResult answer = game::ExecuteGameCommand(&record, mode, text.data(), value);
  // Every command answers with selector and second at 0, so only first carries a result.
  EXPECT_EQ(answer.selector, 0);
  EXPECT_EQ(answer.second, 0);
  EXPECT_EQ(record.first, answer.first);
  EXPECT_STREQ(text.data(), command.c_str());  // the caller's text is left as it was
  return answer.first;
}

// A leader (soul 4) with values 6 and 8 below their maximums 5 and 7 and a money of 1000. The
// notices and screens the commands open are the interface's: the flow's game-command tests see
// them in a whole game object.
class GameCommands : public data_test::GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
    // Attributes 5 and 7 are the maximums of 6 and 8. Each entry's first number is the attribute
    // id and the second its base value.
    game::CGDMainManSoul leader = data_test::SoulWith({{5, 100, 0}, {6, 50, 0}, {7, 40, 0}, {8, 10, 0}, {12, 20, 0}});
    leader.id = 4;
    g_gameDataBase.heroSouls.push_back(leader);
    // Only soul 4 has a record, and the commands act on the leader. Clearing the members later
    // leaves no leader.
    g_gameDataBase.party.members = {4, 9};
    g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 1000;
    // The scene's first event number. AUTOPT n runs event number 300 + n, and AUTOPTX, read as 0,
    // runs event 300 itself.
    game->firstEvent = 300;
  }
  int leader(int attribute) { return g_gameDataBase.FindMainManSoul(4)->GetAttribute(attribute); }
  int money() { return g_gameDataBase.party.Money(); }
  // Whether any event of the story has run.
  bool AnyEventRan() const {
    // Scans the fixture's 600 story events, so any event an action started shows up here.
    for (int event = 0; event < kStoryEvents; ++event)
      if (game->eventRunner->RunCountOf(event) != 0) return true;
    return false;
  }
};

// In mode 0, ATTR reads the leader's attribute, AUTOPT reads a run count and MONEY reads the
// money. The mode check at the end shows that no query, not even SHOP1 or GAME1, switched the game
// mode.
TEST_F(GameCommands, QueriesAnswerFromTheGameState) {
  EXPECT_EQ(run(0, "ATTR6"), 50);
  EXPECT_EQ(run(0, "attr12"), 20);  // upper-cased before parsing
  EXPECT_EQ(run(0, "ATTR"), 0);     // attribute 0 is absent
  game->eventRunner->SetRunCount(3, 12);  // event 302 of the story, the scene's third
  EXPECT_EQ(run(0, "AUTOPT3"), 12);
  EXPECT_EQ(run(0, "MONEY"), 1000);
  // The sign and number of a money query are ignored, so +MONEY5 still just reads 1000.
  EXPECT_EQ(run(0, "+MONEY5"), 1000);
  // Flags, shops, rest, fights and mini-games have no query and answer 0, as do unknown and empty
  // texts.
  for (const char* nothing : {"FLAG5", "SHOP1", "REST", "FIGHT2", "GAME1", "WHAT", ""}) EXPECT_EQ(run(0, nothing), 0);
  EXPECT_EQ(game->mode, 13);
}

// The handed-over item is {present, type, id, taken}. ITEM answers 1 only when both the type and
// the id match, so swapping them fails, and a match marks the item taken.
TEST_F(GameCommands, TheHandedOverItemMatchesItsTypeAndIdAndIsTaken) {
  EXPECT_EQ(run(0, "ITEM3_5"), 0);  // nothing handed over
  game->givenItem = {true, 3, 5, false};
  EXPECT_EQ(run(0, "ITEM3_6"), 0);
  EXPECT_EQ(run(0, "ITEM5_3"), 0);
  EXPECT_FALSE(game->givenItem.taken);
  EXPECT_EQ(run(0, "item3_5"), 1);
  EXPECT_TRUE(game->givenItem.taken);
}

// With no sign ATTR sets the value, '+' adds and '-' subtracts, and the result is capped at the
// maximum held in attribute 5. Any second number is ignored.
TEST_F(GameCommands, AttributeChangesSetOrMoveTheLeadersValue) {
  const struct {
    const char* text;
    int value;
    int total;
  } cases[] = {
      {"ATTR6", 70, 70},      // set
      {"+ATTR6", 10, 80},     // add
      {"-ATTR6", 30, 50},     // subtract
      {"+ATTR6", 1000, 100},  // no higher than its maximum
      {"-ATTR6", -2147483647 - 1, 100},
      {"ATTR6_9", 5, 5},
  };
  // The cases run in order on one soul. For example, -ATTR6 with the most negative int starts from
  // 100, and subtracting that value raises the attribute. The result is capped at 100 rather than
  // wrapping.
  for (const auto& c : cases) {
    EXPECT_EQ(run(1, c.text, c.value), 0) << c.text;
    EXPECT_EQ(leader(6), c.total) << c.text;
  }
  // Without members there is no leader: the query answers 0, and the change leaves soul 4 at the 5
  // of the last case.
  g_gameDataBase.party.members.clear();
  EXPECT_EQ(run(0, "ATTR6"), 0);  // no leader
  run(1, "ATTR6", 7);
  EXPECT_EQ(g_gameDataBase.FindMainManSoul(4)->GetAttribute(6), 5);
}

TEST_F(GameCommands, ItemChangesGoThroughThePoolAndLeaveUndefinedItemsAlone) {
  for (auto [type, id] : {std::pair{3, 5}, std::pair{8, 1}}) {
    // The pool changes only items with a definition, so only (3,5) and (8,1) can be held.
    game::GDItemDef item;
    item.values[0] = id;
    item.values[1] = type;
    g_gameDataBase.items.push_back(item);
  }
  // Set, add and subtract all go through the item pool. The first held item takes slot 0 and the
  // next takes slot 1. Subtracting the whole count removes the item and gives it slot -1.
  run(1, "ITEM3_5", 4);
  EXPECT_EQ(game->itemPool->GetItemCount(3, 5), 4);
  EXPECT_EQ(game->itemPool->GetItemSlot(3, 5), 0);
  run(1, "ITEM3_5", 3);  // sets the count
  EXPECT_EQ(game->itemPool->GetItemCount(3, 5), 3);
  run(1, "+ITEM3_5", 2);
  EXPECT_EQ(game->itemPool->GetItemCount(3, 5), 5);
  run(1, "+ITEM8_1", 1);
  EXPECT_EQ(game->itemPool->GetItemSlot(8, 1), 1);
  run(1, "-ITEM3_5", 5);
  EXPECT_EQ(game->itemPool->GetItemCount(3, 5), 0);
  EXPECT_EQ(game->itemPool->GetItemSlot(3, 5), -1);
  // An undefined id or type changes nothing, so (3,6) stays at 0.
  run(1, "+ITEM3_6", 2);  // no such item
  run(1, "ITEM9_1", 2);   // no such type
  EXPECT_EQ(game->itemPool->GetItemCount(3, 6), 0);
}

// Only the value passed counts, not the number in the text. Money stays within 0 to 999999. For
// example, subtracting the most negative int from 0 raises the money, and the result is capped at
// 999999.
TEST_F(GameCommands, MoneyStaysWithinItsRange) {
  const struct {
    const char* text;
    int value;
    int money;
  } cases[] = {
      {"MONEY", 500, 500},       {"+MONEY100", 30, 530},  // the value counts, not the number
      {"-MONEY", 1000, 0},       {"+MONEY", 2000000, 999999},
      {"+MONEY", 2147483647, 999999}, {"MONEY", -5, 0},
      {"-MONEY", -2147483647 - 1, 999999},
  };
  for (const auto& c : cases) {
    run(1, c.text, c.value);
    EXPECT_EQ(money(), c.money) << c.text << " " << c.value;
  }
}

// FLAG sets the flag for any nonzero value and clears it for 0, ignoring any sign. Flags 0 to 511
// are accepted. The 512 and -1 cases below change nothing, and TestFlag reports false for both.
TEST_F(GameCommands, StoryFlagsAreSetAndClearedByTheValue) {
  const struct {
    const char* text;
    int value;
    int flag;
    bool set;
  } cases[] = {
      {"FLAG101", 1, 101, true}, {"FLAG101", 0, 101, false}, {"FLAG102", 5, 102, true},
      {"FLAG99", 1, 99, true},   {"FLAG511", -1, 511, true}, {"+FLAG0", 1, 0, true},
  };
  for (const auto& c : cases) {
    run(1, c.text, c.value);
    EXPECT_EQ(game->TestFlag(c.flag), c.set) << c.text;
  }
  run(1, "FLAG512", 1);
  run(1, "FLAG-1", 1);
  EXPECT_FALSE(game->TestFlag(512));
  EXPECT_FALSE(game->TestFlag(-1));
}

// AUTOPT7 ran event number 307, SHOP4 switched the mode to 5, REST filled 6 and 8 to their
// maximums 100 and 40, and GAME2 switched the mode to 2 with the mini-game in state 1.
TEST_F(GameCommands, ActionsRunTheirGameOperations) {
  run(2, "AUTOPT7");
  EXPECT_EQ(RunsOfEventNumber(307), 1);  // the scene's event 7 ran
  run(2, "AUTOPTX");
  EXPECT_EQ(RunsOfEventNumber(300), 1);
  run(2, "SHOP4");
  EXPECT_EQ(game->mode, 5);
  run(2, "REST");
  EXPECT_EQ(leader(6), 100);
  EXPECT_EQ(leader(8), 40);
  run(2, "GAME2");
  EXPECT_EQ(game->mode, 2);
  EXPECT_EQ(game->miniGame.state, 1);
  // Ends the mini-game GAME2 started before TearDown destroys the game object.
  game->miniGame.End();
}

// Changes run only in mode 1 and actions only in mode 2. Every other mode, negative ones included,
// leaves the state untouched, and the game mode stays at 13 as in the query test.
TEST_F(GameCommands, CommandsOutsideTheirModesDoNothing) {
  for (int mode : {2, 3, -1}) {
    run(mode, "ATTR6", 1);
    run(mode, "MONEY", 1);
    run(mode, "ITEM3_5", 1);
    run(mode, "FLAG101", 1);
  }
  EXPECT_EQ(leader(6), 50);
  EXPECT_EQ(money(), 1000);
  EXPECT_EQ(game->itemPool->GetItemCount(3, 5), 0);
  EXPECT_FALSE(game->TestFlag(101));
  for (int mode : {1, 3}) {
    run(mode, "AUTOPT2");
    run(mode, "SHOP2");
    run(mode, "REST");
    run(mode, "GAME2");
  }
  EXPECT_EQ(leader(6), 50);
  EXPECT_FALSE(AnyEventRan());
  EXPECT_EQ(game->mode, 13);
}

// Without a record, or even without a text, a call still answers 0.
TEST(GameCommandsWithoutGame, AnswerZeroAndAcceptNoRecord) {
  char text[] = "money";
  EXPECT_EQ(game::ExecuteGameCommand(nullptr, 0, text, 0).first, 0);
  EXPECT_EQ(game::ExecuteGameCommand(nullptr, 0, nullptr, 0).first, 0);
}

// The find and hint sounds play through the game's music player, which keeps the last three.
TEST(GameCommandSounds, FindAndHintSoundsPlayThroughTheMusicPlayer) {
  // Writes the two wave files the commands play into the folder's waves directory, each holding
  // 8000 samples of value 100.
  testing_support::TempFolder folder(true);
  for (const char* name : {"waves/findbox.wav", "waves/info.wav"})
    folder.write(name, formats::writeWave({1, 8000, 16}, formats::pcm16(std::vector<std::int16_t>(8000, 100))));
  testing_support::EngineSession engine;
  ASSERT_TRUE(engine.started);
  QxDirSetWaves((folder.path / "waves").string().c_str());
  data_test::MessageBoxes boxes;
  data_test::ClearGameDataBase();
  game::CGameMain game;
  g_gameDataBase.items.push_back(data_test::ItemDef(3, 5));
  ASSERT_NE(game.music, nullptr);
  // None of these five calls plays a sound, as the slot count right after them shows.
  game.ChangeMoney(2, 1);
  game.ChangeItem(3, 5, 0, 0);
  game.ChangeItem(3, 5, 2, 1);
  game.SetFlag(102, 1);
  game.SetFlag(103, 0);
  EXPECT_EQ(game.music->UsedSoundSlots(), 0);  // none of these plays a sound
  // This is the first call that plays, and it fills slot 0 with findbox.wav.
  game.ChangeMoney(1, 1);
  ASSERT_EQ(testing_support::SoundSlotNames(*game.music), std::vector<std::string>{"findbox.wav"});
  EXPECT_EQ(QxWaveIsPlaying(game.music->SoundSlot(0)), 1);
  // Gaining the item plays findbox.wav again. Setting flag 103 plays info.wav, while setting flag
  // 102 above played nothing.
  game.ChangeItem(3, 5, 1, 1);
  game.SetFlag(103, 1);
  EXPECT_EQ(testing_support::SoundSlotNames(*game.music),
            (std::vector<std::string>{"findbox.wav", "findbox.wav", "info.wav"}));
  EXPECT_EQ(QxWaveIsPlaying(game.music->SoundSlot(2)), 1);
  // Clears the global database this test filled, since it uses no fixture.
  data_test::ClearGameDataBase();
}

}  // namespace
