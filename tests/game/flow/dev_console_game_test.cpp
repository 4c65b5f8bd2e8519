// The developer console in the running game: lines typed with Shift held in the field of a
// written new game reach the game object and its parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../world/world_test_scenes.h"
#include "engine/core/qx_core.h"
#include "game/data/game_database.h"
#include "game/data/game_records.h"
#include "game/data/item_pool.h"
#include "game/data/main_man_soul.h"
#include "game/data/party_data.h"
#include "game/data/party_leader.h"
#include "game/flow/debug_overlay.h"
#include "game/flow/dev_console.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/flow/game_services.h"
#include "game/flow/message_board.h"
#include "game/world/automap.h"
#include "game/world/scene_environment.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "platform/debug_trace.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/story_tables_writer.h"
#include "mini_game_panel.h"
#include "walker_battle_data.h"
#include "walker_field_fixture.h"

namespace {

// A new game of the first hero on stage "a004" (day, ground rising along x, random encounters of
// the walker on every step), a second stage "b001" (night) in the same area, four events of the
// first scene, and boss entry 1, the walker, fought on the first stage's arena. The leader has
// the records "Sword" and "Wind Step"; msoul text 16 leads the board's line for a learned one.
class ConsoleInGameTest : public flow_test::WalkerFieldTest {
 protected:
  static constexpr float kFirstGroundSide = 600.0f;
  static constexpr float kFirstGroundSlope = 0.05f;
  static constexpr int kSceneEvents = 4;
  static constexpr int kLearnedText = 16;

  void WriteData() override {
    formats::StoryTables story;
    story.events.resize(kSceneEvents);
    formats::StorySceneEncounters walkers;
    walkers.enemyIds = {101};
    walkers.battleStages = {1, 0};
    walkers.rate = 100;
    walkers.countFactor = 1;
    std::vector<std::string> texts(kLearnedText + 1);
    texts[kLearnedText] = "Learned";
    formats::ResWriter msoul = StoryWriter({{"A004", 1, 1, 0, 0}, {"B001", 2, 1, 0, 0}}, story, {walkers});
    folder.write("resource/msoul.res", formats::addMissingStoryTables(msoul.texts(texts)).build());
    formats::SbScene first;
    formats::SbObject slope = world_test::FlatSquare("terrain01", 0.0f, 0.0f, kFirstGroundSide);
    for (auto& vertex : slope.vertices) vertex.position[2] = vertex.position[0] * kFirstGroundSlope;
    first.objects.push_back(slope);
    first.start = formats::SbVector{0, 0, 0};
    folder.write("scenes/a004.SB", formats::sbBinaryScene(first));
    formats::SbScene second = flow_test::GroundStage();
    second.start = formats::SbVector{300, 200, 0};
    folder.write("scenes/b001.SB", formats::sbBinaryScene(second));
    WriteWalker();
    flow_test::WriteWalkerBattleData(folder);
    folder.write("Image/_back.bmp", flow_test::MiniGamePanelPicture());  // the picture GAME 1 opens
  }
  void SetUp() override {
    WalkerFieldTest::SetUp();
    if (HasFatalFailure()) return;
    for (const std::string name : {"Sword", "Wind Step"}) {
      game::GDItemDef record;
      std::copy(name.begin(), name.end(), record.name.begin());
      Leader().records.push_back(record);
    }
    ConsoleType("V_CROW");
    ASSERT_TRUE(game->console->CheatMode());
    game->overlay->message.clear();
  }

  static void ConsoleKey(std::uint32_t message, int key) {
    platform::headless::inject(QxAppGetWindow(), message, static_cast<std::uintptr_t>(key), 0);
    QxAppPumpMessages();
  }
  static void ConsoleStroke(int key) {
    ConsoleKey(platform::msg::KeyDown, key);
    ConsoleKey(platform::msg::KeyUp, key);
  }
  // Types a line with Shift held, as a player does: "-" with Ctrl, "_" and "." on their keys.
  static void ConsoleType(const std::string& line) {
    ConsoleKey(platform::msg::KeyDown, platform::vk::Shift);
    for (const char c : line) {
      if (c == '-') ConsoleKey(platform::msg::KeyDown, platform::vk::Control);
      ConsoleStroke(c == '-' || c == '_' ? 189 : c == '.' ? 190 : c);
      if (c == '-') ConsoleKey(platform::msg::KeyUp, platform::vk::Control);
    }
    ConsoleStroke(platform::vk::Return);
    ConsoleKey(platform::msg::KeyUp, platform::vk::Shift);
  }

  std::array<float, 3> LeaderPosition() const {
    std::array<float, 3> position{};
    game->party.GetLeaderPlacement(position.data(), nullptr);
    return position;
  }
  static game::CGDMainManSoul& Leader() { return *game::FindPartyLeader(game::g_gameDataBase); }
  unsigned Effects() const { return game->currentScene->world->Environment()->GetEffects(); }
  const game::RevealGrid& AutomapGrid() const { return *game->currentScene->automap->Core().CurrentGrid(); }
  int ExploredCells() const {
    const game::RevealGrid& grid = AutomapGrid();
    int explored = 0;
    for (int row = 0; row < grid.rows; ++row)
      for (int column = 0; column < grid.columns; ++column) explored += grid.IsExplored(column, row) ? 1 : 0;
    return explored;
  }
  // How the game stands: what any console line could change.
  struct ConsoleGameState {
    int mode, frameSkip, fieldInputState, battleNumber, money, debugWord, encounterMask, pendingLeaderKind;
    std::string scene, message, flags, board;
    std::array<float, 3> leader;
    std::vector<std::uint8_t> runCounts;
    std::vector<std::int32_t> learned;
    unsigned effects;
    std::size_t progress;
    int explored;
    bool operator==(const ConsoleGameState&) const = default;
  };
  ConsoleGameState State() const {
    const auto runs = game->eventRunner->RunCounts();
    return {game->mode,
            game->frameSkip,
            game->fieldInputState,
            game->battleNumber,
            game->GetMoney(),
            game->debugWord,
            game->encounterMask,
            game->pendingLeaderKind,
            game->currentScene->sceneName,
            game->overlay->message,
            game->storyFlags.to_string(),
            game->messageBoard.lastMessage,
            LeaderPosition(),
            std::vector<std::uint8_t>(runs.begin(), runs.end()),
            Leader().unlocked,
            Effects(),
            Leader().progress.size(),
            ExploredCells()};
  }
};

TEST_F(ConsoleInGameTest, FieldCommandsChangeWhatTheirLinesName) {
  const int explored = ExploredCells();
  ASSERT_LT(explored, AutomapGrid().columns * AutomapGrid().rows);
  const std::size_t progress = Leader().progress.size();
  const int money = game->GetMoney();
  const auto hasProgress = [](int ability) {
    const game::AbilityProgress* entry = Leader().FindProgress(ability);
    return entry && entry->progress == 100 && entry->maximum == 100;
  };
  // The leader's second record learned, and the message board naming it.
  const auto learnedWindStep = [&] {
    return Leader().unlocked == std::vector<std::int32_t>{2} && game->messageBoard.lastMessage == "Learned Wind Step";
  };
  struct Row {
    const char* line;
    const char* message;  // what the overlay then shows
    std::function<bool()> changed;
  };
  const Row rows[] = {
      {"POSITION 150.5 -40 900", "",
       [&] {
         const std::array<float, 3> leader = LeaderPosition();
         return leader[0] == 150.5f && leader[1] == -40.0f && std::abs(leader[2] - 150.5f * kFirstGroundSlope) < 1e-3f;
       }},
      {"POTENTIAL 7", "", [&] { return Leader().progress.size() == progress + 1 && hasProgress(7); }},
      {"POTENTIALALL", "", [&] { return Leader().progress.size() == progress + 32 && hasProgress(31); }},
      {"GREEN STONE DOOR", "", [&] { return ExploredCells() == AutomapGrid().columns * AutomapGrid().rows; }},
      {"FUNCTION", "", [&] { return game->debugWord == 2; }},
      {"FOGON", "", [&] { return Effects() == 1u; }},
      {"RAINON", "", [&] { return Effects() == 3u; }},
      {"SNOWON", "", [&] { return Effects() == 7u; }},
      {"FLAREON", "", [&] { return Effects() == 15u; }},
      {"FOGOFF", "", [&] { return Effects() == 14u; }},
      {"RAINOFF", "", [&] { return Effects() == 12u; }},
      {"SNOWOFF", "", [&] { return Effects() == 8u; }},
      {"FLAREOFF", "", [&] { return Effects() == 0u; }},
      {"FIGHTOFF", "Disable Fight!!",
       [&] { return !game->interactions.encounter.Enabled() && game->encounterMask == 0 && game->fightEnabled == 0; }},
      {"FIGHTON", "Enable Fight!!",
       [&] { return game->interactions.encounter.Enabled() && game->encounterMask == 1 && game->fightEnabled == 1; }},
      {"FLAG 17", "FLAG 17 On", [&] { return game->TestFlag(17); }},
      {"FLAG -17", "FLAG 17 Off", [&] { return !game->TestFlag(17); }},
      {"AUTOFLAG 2", "", [&] { return game->GetAutoEventCount(2) == 1; }},
      {"AUTOFLAG -2", "", [&] { return game->GetAutoEventCount(2) == 0; }},
      {"DAY", "It is Day now!", [] { return true; }},
      {"MONEY 50", "", [&] { return game->GetMoney() == money + 50; }},
      {"MAN 3", "", [&] { return game->pendingLeaderKind == 3; }},
      {"FENCE 2", "", learnedWindStep},
      {"FENCE 2", "", learnedWindStep},  // learned already: kept once
      {"GAME 1", "", [&] { return game->mode == game::kModeMiniGame && game->miniGame.Puzzle(); }},
  };
  for (const Row& row : rows) {
    game->overlay->message.clear();
    ConsoleType(row.line);
    EXPECT_TRUE(row.changed()) << row.line;
    EXPECT_EQ(game->overlay->message, row.message) << row.line;
  }
}

// Each such line is reported in the developer trace, and the game stays as it was.
TEST_F(ConsoleInGameTest, ALineNamingWhatDoesNotExistIsTracedAndChangesNothing) {
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&traces](const std::string& text) { traces.push_back(text); });
  const char* lines[] = {
      "TELEPORT",           // no such command
      "AUTO 9",             // the scene has four events
      "ITEM 1 9999",        // no such item
      "ITEM 1 9999 -1",
      "LEVEL 0",            // no such level
      "MAN 12",             // no such leader kind
      "SYSQHP",             // not a game-command form
      "POSITION 9000 0 0",  // no ground there
      "GO NOWHERE.SB",      // no such scene
      "BOSS 2",             // the boss table has entry 1 only
      "BOSS",               // no number
      "FLAG 600",           // beyond the 512 story flags
      "FLAG X",             // malformed number
      "AUTOFLAG 5",         // the scene has four events
      "AUTOFLAG 0",
      "FIGHT 3",            // the scene table has two scenes
      "POTENTIAL 32",
      "GAME X",
      "FOGON 1X",           // not the exact word
      "FENCE 3",            // the leader has two records
  };
  for (const char* line : lines) {
    const ConsoleGameState before = State();
    const std::size_t weapons = game::g_gameDataBase.party.categories[3].size();  // items of type 1
    traces.clear();
    ConsoleType(line);
    EXPECT_TRUE(State() == before) << line;
    EXPECT_EQ(game::g_gameDataBase.party.categories[3].size(), weapons) << line;
    EXPECT_EQ(game->console->Line(), "") << line;
    EXPECT_EQ(traces.size(), 1u) << line;
  }
  platform::setDebugTraceSink({});
}

// Numbers at the ends of the int range overflow nothing: a money change beyond the money's own
// range does what that whole range does; an attribute value outside its event command's 16-bit
// operand, and an item count or a money change beyond the int range, are refused.
TEST_F(ConsoleInGameTest, NumbersAtTheEndsOfTheIntRangeAreClampedOrRefused) {
  constexpr int kHerbType = 7, kHerbId = 21, kMagic = 8, kMostMagic = 7;
  game::GDItemDef herb;
  herb.values[0] = kHerbId;
  herb.values[1] = kHerbType;
  game::g_gameDataBase.items.push_back(herb);
  const int magic = 10, most = 50;
  game->ChangeLeaderAttribute(kMostMagic, 0, most);
  game->ChangeLeaderAttribute(kMagic, 0, magic);
  const auto herbs = [this] { return game->itemPool->GetItemCount(kHerbType, kHerbId); };
  const auto magicNow = [] { return Leader().FindAttribute(kMagic)->Total(); };
  ASSERT_EQ(magicNow(), magic);
  struct Row {
    const char* line;
    int money, magic, herbs;
  };
  const Row rows[] = {
      {"MONEY -2147483648", 0, magic, 0},
      {"MONEY 2147483647", game::kMoneyLimit, magic, 0},
      {"MONEY -2147483649", game::kMoneyLimit, magic, 0},
      {"ATTR 1 8 -2147483648", game::kMoneyLimit, magic, 0},
      {"ATTR 2 8 2147483647", game::kMoneyLimit, magic, 0},
      {"ATTR 3 8 -2147483648", game::kMoneyLimit, magic, 0},
      {"ATTR 2 8 32767", game::kMoneyLimit, most, 0},
      {"ATTR 1 8 -32768", game::kMoneyLimit, -32768, 0},
      {"ITEM 7 21 2147483647", game::kMoneyLimit, -32768, game::kPartyItemMaximum},
      {"ITEM 7 21 -2147483648", game::kMoneyLimit, -32768, game::kPartyItemMaximum},
      {"ITEM -2147483648 21", game::kMoneyLimit, -32768, game::kPartyItemMaximum},
      {"ITEM -7 21 2147483647", game::kMoneyLimit, -32768, 0},
  };
  for (const Row& row : rows) {
    ConsoleType(row.line);
    EXPECT_EQ(game->GetMoney(), row.money) << row.line;
    EXPECT_EQ(magicNow(), row.magic) << row.line;
    EXPECT_EQ(herbs(), row.herbs) << row.line;
  }
}

TEST_F(ConsoleInGameTest, GoChangesTheStageAndTheDayFollowsTheScene) {
  ConsoleType("GO B001.SB");
  ModeSteps(3);
  EXPECT_EQ(game->currentScene->sceneName, "B001.SB");
  EXPECT_EQ(game->mode, game::kModeField);
  const std::array<float, 3> leader = LeaderPosition();
  EXPECT_FLOAT_EQ(leader[0], 300.0f);
  EXPECT_FLOAT_EQ(leader[1], 200.0f);
  ConsoleType("DAY");
  EXPECT_EQ(game->overlay->message, "It is Night now!");

  ConsoleType("EXIT");
  EXPECT_EQ(game->mode, game::kModeQuit);
  EXPECT_EQ(game->frameSkip, 1);
}

TEST_F(ConsoleInGameTest, BossAndFightStartBattlesAndWinEndsThem) {
  ConsoleType("BOSS 1");
  EXPECT_EQ(game->mode, game::kModeBattle);
  EXPECT_EQ(game->battleNumber, 1);
  ModeSteps(5);
  ASSERT_EQ(game->mode, game::kModeBattle);
  ConsoleType("WIN");
  ModeSteps(3);
  ASSERT_EQ(game->mode, game::kModeField);

  // Fight with a scene's number draws that scene's encounter and fights it at once.
  ConsoleType("FIGHTOFF");
  ConsoleType("FIGHT 1");
  EXPECT_EQ(game->mode, game::kModeBattle);
  EXPECT_EQ(game->battleNumber, 0);
  EXPECT_TRUE(game->interactions.encounter.Enabled());  // the line switched the encounters on
  const auto& drawn = game->interactions.encounter.drawn;
  EXPECT_GE(game->interactions.encounter.drawnCount, 1);
  EXPECT_TRUE(std::all_of(drawn.begin(), drawn.begin() + game->interactions.encounter.drawnCount,
                          [](int id) { return id == 101; }));
}

TEST_F(ConsoleInGameTest, NoFightKeepsTheWalkingLeaderOutOfRandomEncounters) {
  const auto walk = [this] {
    ConsoleKey(platform::msg::KeyDown, 'W');
    ModeSteps(3);
    ConsoleKey(platform::msg::KeyUp, 'W');
  };
  ConsoleType("NOFIGHT");
  EXPECT_EQ(game->debugWord, 1);
  const std::array<float, 3> start = LeaderPosition();
  walk();
  EXPECT_NE(LeaderPosition(), start);
  EXPECT_EQ(game->mode, game::kModeField);

  ConsoleType("NOFIGHT");
  walk();
  EXPECT_EQ(game->mode, game::kModeBattle);
}

}  // namespace
