// Saving and loading the running game: a slot written from the game's owners and read back
// into them, refused slots that change nothing, failed writes that keep the old files, and
// the super save between the two heroes' games.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../components/mcb_sample.h"
#include "engine/core/qx_unloadable.h"
#include "engine_session.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/flow/save_event_state.h"
#include "game/flow/scene_behaviours.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/save_slot_list.h"
#include "game/interface/shop_sale_list.h"
#include "game/talk/talk_runner.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_manager.h"
#include "game/world/screen_capture.h"
#include "game/world/world_test_scenes.h"
#include "leader_body_shown.h"
#include "platform/debug_trace.h"
#include "platform/files.h"
#include "temp_folder.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/save_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/story_tables_writer.h"

namespace {

using SavedBytes = std::vector<std::uint8_t>;

// The whole game object over written data: two scenes of one area ("A004", shown as "Inn", from
// event 10, "C001" from event 30), each with the NPC "guard", 60 events, the walker as every leader's and NPC's body,
// two heroes and a talk script with one variable.
class SaveGameTest : public ::testing::Test {
 protected:
  SaveGameTest() {
    platform::setDebugTraceSink([this](const std::string& text) { traces.push_back(text); });
    formats::StoryTables story;
    story.events.resize(60);
    formats::ResWriter writer;
    std::vector<std::uint8_t> guard(40, 0);  // the NPC table: model "nobody", id "guard"
    std::memcpy(&guard[12], "nobody", 6);
    std::memcpy(&guard[24], "guard", 5);
    formats::addStoryTables(writer, story, {{"A004", 0, 1, 10, 0, "Inn"}, {"C001", 0, 1, 30, 0}}).plain(22, 1, guard);
    folder.write("resource/msoul.res", formats::addMissingStoryTables(writer).build());
    formats::RiZiriContent content;
    content.startSets = {{250, {}}};
    folder.write("resource/RiZiri.res", formats::writeRiZiri(content));
    folder.write("resource/talk.pt", TextBytes("<define>int courage = 5</define>"));
    formats::SbScene scene;
    scene.objects.push_back(world_test::Ground());
    scene.start = formats::SbVector{-40, 0, 0};
    scene.dummies.push_back({"guard", {300, 0, 0}, {0, 1, 0}, std::nullopt});
    for (const char* name : {"scenes/A004.SB", "scenes/C001.SB"}) folder.write(name, formats::sbBinaryScene(scene));
    folder.write("creature/nobody.mcb", formats::mcbBinary(mcb_sample::walker()));
    for (int kind = 1; kind <= 9; ++kind) {
      char name[32];
      std::snprintf(name, sizeof name, "creature/Walk%02d.MCB", kind);
      folder.write(name, formats::mcbBinary(mcb_sample::walker()));
    }

    game = std::make_unique<game::CGameMain>(1, arguments);
    game::g_gameDataBase.heroSouls = {Hero(1), Hero(2)};
    game->EnterFirstStage("A004.SB");
    game::SetupLeader(*game);
    game->PlaceParty(-1);
    boxes.boxes.clear();  // the battle files this data lacks, told as the game is built
  }
  ~SaveGameTest() override {
    platform::setDebugTraceSink({});
    game.reset();
    game::g_gameDataBase.heroSouls.clear();
    game::g_gameDataBase.party.Clear();
  }

  static SavedBytes TextBytes(const std::string& text) { return {text.begin(), text.end()}; }
  static game::CGDMainManSoul Hero(int id) {
    game::CGDMainManSoul soul;
    soul.id = id;
    soul.headValue = id;  // its leader kind
    soul.attributes = {{1, 3, 0}, {43, 100, 0}};
    return soul;
  }

  int Save(int slot, const std::string& name = "inn") {
    return game->SaveGame(slot, game::BuildSaveSummary(game::g_gameDataBase, game->sceneNumber, name));
  }
  SavedBytes FileBytes(const std::string& name) const {
    std::ifstream in(folder.path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string SceneName() const { return game->currentScene ? game->currentScene->sceneName : std::string(); }
  int TalkValue() const { return game->talkRunner->Player()->FindVariable("courage")->Value(); }
  std::array<float, 3> LeaderPosition() const {
    std::array<float, 3> position{};
    game->party.GetLeaderPlacement(position.data(), nullptr);
    return position;
  }
  // One walking step of two ticks along +x from (x, y): false when something stood in the way.
  bool WalksAlongXFrom(float x, float y) {
    const float at[3] = {x, y, 0.0f}, ahead[3] = {1.0f, 0.0f, 0.0f};
    game->party.Place(game::kPartyForward, at, ahead, game->party.Terrain());
    game->party.Step(1, 2);
    return LeaderPosition()[0] > x + 8.0f;
  }

  char programName[16] = "calvadrine";
  char* arguments[2] = {programName, nullptr};
  testing_support::TempFolder folder{true};
  testing_support::EngineSession session;
  // The fixture's data lacks many of the game's pictures, models and textures: their absence is
  // not what these tests look at, so it is not told.
  const QxOptionalFiles partialData_;
  testing_support::MessageBoxCapture boxes;
  std::unique_ptr<game::CGameMain> game;
  std::vector<std::string> traces;
};

// The boxes that tell the player a file could not be loaded, and a save not written.
std::string ErrorBox(const std::string& file) { return "Error to load " + file + "!"; }
std::string SaveErrorBox(const std::string& file) { return "Error to save " + file + "!"; }

// What the round trip changes and compares, taken from the game's owners.
struct SaveGameSnapshot {
  std::int32_t money = 0, ticks = 0;
  std::vector<std::int32_t> members;
  std::vector<std::array<std::int32_t, 3>> herbs;  // id, count, type
  int heroLevel = 0;
  bool flag300 = false, switch5 = false;
  int runCount = 0;
  std::array<int, 4> eventState{};
  int elapsed = 0;
  std::vector<std::pair<int, int>> pending;
  std::vector<game::ShopSaleEntry> shop;
  int storedSceneStates = 0;
};

TEST_F(SaveGameTest, EverySectionComesBackFromItsSlotAndTheLeaderLoadsAlone) {
  ASSERT_TRUE(session.started);
  ASSERT_EQ(SceneName(), "A004.SB");
  game::EventRunner& runner = *game->eventRunner;
  game::CGDPartyData& party = game::g_gameDataBase.party;
  auto snapshot = [&] {
    SaveGameSnapshot s;
    s.money = party.Money();
    s.ticks = party.values[2];
    s.members = party.members;
    for (const game::PartyItem& item : party.categories[3]) s.herbs.push_back({item.id, item.count, item.type});
    s.heroLevel = game::g_gameDataBase.FindMainManSoul(1)->GetAttribute(1);
    s.flag300 = game->TestFlag(300);
    s.switch5 = runner.TestSwitch(5) != 0;
    s.runCount = runner.GetRunCount(3);
    s.eventState = {runner.outcome, runner.wait, runner.moneyConditionMet, runner.cutSceneEvent};
    s.elapsed = game->specials ? game->specials->elapsed : 0;
    s.pending = game->pendingSwitches;
    s.shop = game->shopSales;
    const auto stored = game->currentScene->stateStore->Find(7);
    s.storedSceneStates = stored ? static_cast<int>(stored->size()) : -1;
    return s;
  };

  party.values[party.kMoney] = 4321;
  party.values[2] = 777;
  party.members = {1, 2};
  party.ChangeItemCount(12, 3, 1);
  game->itemPool->RebuildSlots();
  game::g_gameDataBase.FindMainManSoul(1)->attributes[0].base = 9;
  game->SetFlag(300, 1);
  runner.ToggleSwitch(5);
  runner.SetRunCount(3, 2);
  runner.outcome = 14;
  runner.wait = 2;
  runner.moneyConditionMet = 0;
  runner.cutSceneEvent = 33;
  game->specials->elapsed = 120;
  game->pendingSwitches = {{7, 1}};
  game->shopSales = {{3, 8, 2}};
  game->talkRunner->Player()->FindVariable("courage")->Assign(9);
  const std::vector<game::SceneStateEntry> states = {{4, 1, 0, 2}, {6, 0, 1, 3}};
  ASSERT_TRUE(game->currentScene->stateStore->Save(7, states));
  game->savedLeaderPlacement = {{55.0f, 25.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
  const SaveGameSnapshot saved = snapshot();

  ASSERT_EQ(Save(2, "a name of 21 letters!"), 1);
  game::CGameMain::SaveSummary summary{};
  ASSERT_EQ(game->ReadSaveSummary(summary, 2), 1);
  EXPECT_EQ(summary[76 + 20], 0);  // the name ends within its 21 bytes
  EXPECT_TRUE(std::filesystem::exists(folder.path / "save/GhSave02.map"));

  // Another scene, and every part of the game changed.
  game->currentScene->automap->Clear();
  game->EnterFirstStage("C001.SB");
  party.values[party.kMoney] = 1;
  party.values[2] = 5;
  party.members = {2};
  party.categories = {};
  game::g_gameDataBase.FindMainManSoul(1)->attributes[0].base = 1;
  game->SetFlag(300, 0);
  runner.Reset();
  runner.moneyConditionMet = 1;
  runner.cutSceneEvent = 0;
  game->specials->elapsed = 0;
  game->pendingSwitches.clear();
  game->shopSales.clear();
  game->talkRunner->Player()->FindVariable("courage")->Assign(0);

  ASSERT_EQ(game->LoadGame(2), 1);
  EXPECT_EQ(SceneName(), "A004.SB");
  EXPECT_EQ(game->sceneNumber, 1);
  const SaveGameSnapshot loaded = snapshot();
  EXPECT_EQ(loaded.money, saved.money);
  EXPECT_EQ(loaded.ticks, saved.ticks);
  EXPECT_EQ(loaded.members, std::vector<std::int32_t>{1});  // the leader alone
  EXPECT_EQ(loaded.herbs, saved.herbs);
  EXPECT_EQ(loaded.heroLevel, saved.heroLevel);
  EXPECT_TRUE(loaded.flag300);
  EXPECT_TRUE(loaded.switch5);
  EXPECT_EQ(loaded.runCount, 2);
  EXPECT_EQ(loaded.eventState, saved.eventState);
  EXPECT_EQ(loaded.elapsed, 120);
  EXPECT_EQ(loaded.pending, saved.pending);
  EXPECT_EQ(loaded.shop, saved.shop);
  EXPECT_EQ(loaded.storedSceneStates, 2);
  EXPECT_EQ(TalkValue(), 9);
  const auto position = LeaderPosition();
  EXPECT_NEAR(position[0], 55.0f, 0.01f);
  EXPECT_NEAR(position[1], 25.0f, 0.01f);
  EXPECT_EQ(game->party.LeaderKind(), 1);
  EXPECT_EQ(game->mode, game::kModeEvents);
  EXPECT_EQ(game->sceneBanner.text, "Inn");  // re-entered through the scene switch
  const game::AutomapCore& automap = game->currentScene->automap->Core();
  EXPECT_TRUE(automap.HasGrid("A004.SB"));  // the explored grids of the slot's automap
  EXPECT_FALSE(automap.HasGrid("C001.SB"));
}

TEST_F(SaveGameTest, TheNpcStatesKeptWhileTheMenuIsOpenGoBackOntoTheScenesActors) {
  ASSERT_TRUE(session.started);
  ASSERT_EQ(game->currentScene->world->ActorCount(), 1);
  game::CGameMain::SavedNpcState guard;
  guard.position = {120.0f, 40.0f, 0.0f};
  guard.direction = {1.0f, 0.0f, 0.0f};
  game->savedNpcs = {guard};
  ASSERT_EQ(Save(5), 1);
  game->savedNpcs.clear();

  game->EnterFirstStage("C001.SB");
  ASSERT_EQ(game->LoadGame(5), 1);
  const game::NpcActor& actor = game->currentScene->world->Actor(0);
  EXPECT_NEAR(actor.Position()[0], 120.0f, 0.01f);  // not at its dummy (300, 0)
  EXPECT_NEAR(actor.Position()[1], 40.0f, 0.01f);
  EXPECT_GT(actor.Facing()[0], 0.99f);
  // The party walks against the guard where the load put him, not where he stood before.
  EXPECT_FALSE(WalksAlongXFrom(100.0f, 40.0f));
  EXPECT_TRUE(WalksAlongXFrom(280.0f, 0.0f));
}

TEST_F(SaveGameTest, ALoadFromTheTitleThatTheMenuOpenedShowsTheLeadersBody) {
  ASSERT_TRUE(session.started);
  ASSERT_EQ(Save(1), 1);
  game->mode = game::kModeField;
  game->OpenMainMenu();
  ASSERT_EQ(game->mode, game::kModeScreen);
  // The main window's Quit: the role page lets go of its figure and the title opens.
  game::GameUICloseScreen();
  game->OpenTitle(nullptr);
  ASSERT_EQ(game->LoadGame(1), 1);
  EXPECT_TRUE(flow_test::LeaderBodyShown(game->party));
}

// The loaded slot is the game from then on: an item handed over, a menu's kept NPC states and a
// message shown in the game played before it are gone.
TEST_F(SaveGameTest, ALoadLeavesNothingOfTheGamePlayedBeforeIt) {
  ASSERT_TRUE(session.started);
  ASSERT_EQ(Save(1), 1);
  game->givenItem = {true, 8, 1, false};
  game->savedNpcs.resize(3);
  game->messageBoard.ShowMessage("%s", "before the load");
  ASSERT_EQ(game->LoadGame(1), 1);
  EXPECT_FALSE(game->givenItem.held);
  EXPECT_TRUE(game->savedNpcs.empty());
  EXPECT_EQ(game->messageBoard.Board(), nullptr);
}

TEST_F(SaveGameTest, EveryTruncationOfASlotIsRefusedWithTheGameUnchanged) {
  ASSERT_TRUE(session.started);
  game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 900;
  game::g_gameDataBase.party.members = {1, 2};
  game->SetFlag(12, 1);
  ASSERT_EQ(Save(1), 1);
  const SavedBytes whole = FileBytes("save/GhSave01.sav");
  ASSERT_GT(whole.size(), 132u);

  game->EnterFirstStage("C001.SB");
  game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 5;
  game->SetFlag(12, 0);
  game->SetFlag(13, 1);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    folder.write("save/GhSave01.sav", SavedBytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    traces.clear();
    ASSERT_EQ(game->LoadGame(1), 0) << size;
    ASSERT_FALSE(traces.empty()) << size;
    ASSERT_EQ(boxes.boxes.size(), size + 1) << size;
    ASSERT_EQ(boxes.boxes.back().text, ErrorBox("save\\GhSave01.sav")) << size;
    ASSERT_EQ(SceneName(), "C001.SB") << size;
    ASSERT_EQ(game::g_gameDataBase.party.Money(), 5) << size;
    ASSERT_EQ(game::g_gameDataBase.party.members.size(), 2u) << size;
    ASSERT_TRUE(game->TestFlag(13) && !game->TestFlag(12)) << size;
  }
  EXPECT_EQ(game->LoadGame(9), 0);  // no such slot
  EXPECT_EQ(boxes.boxes.back().text, ErrorBox("save\\GhSave09.sav"));
  folder.write("save/GhSave01.sav", whole);
  EXPECT_EQ(game->LoadGame(1), 1);
  EXPECT_EQ(game::g_gameDataBase.party.Money(), 900);
  EXPECT_TRUE(game->TestFlag(12) && !game->TestFlag(13));
}

// A slot whose summary counts fewer sections than its table lists would load without the
// sections past the count (the story, the items, the talks), and a save made then would lose them
// for good: it is refused, told by its file, the game and the file as they were. A section
// omitted by an entry of element size 0, within the count or past it, is passed over and the
// slot loads.
TEST_F(SaveGameTest, ASlotWhoseSummaryCountsFewerSectionsThanItsTableListsIsRefused) {
  ASSERT_TRUE(session.started);
  game->SetFlag(300, 1);
  game->talkRunner->Player()->FindVariable("courage")->Assign(9);
  ASSERT_EQ(Save(1), 1);
  const SavedBytes whole = FileBytes("save/GhSave01.sav");
  constexpr int kTalkEntry = 9, kShopEntry = 10;
  struct Case {
    const char* what;
    SavedBytes slot;
    bool loads;
    int courage;  // the talk variable once loaded: 9 from the slot, 5 the script's own
  } cases[] = {
      {"counting 1", formats::withSummarySectionCount(whole, 1), false, 0},
      {"counting 3", formats::withSummarySectionCount(whole, 3), false, 0},
      {"counting 11", formats::withSummarySectionCount(whole, 11), true, 9},
      {"the talks omitted", formats::withSectionOmitted(whole, kTalkEntry), true, 5},
      {"counting 10, the shop omitted",
       formats::withSectionOmitted(formats::withSummarySectionCount(whole, 10), kShopEntry), true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game->EnterFirstStage("C001.SB");
    game->SetFlag(300, 0);
    game->talkRunner->Player()->FindVariable("courage")->Assign(0);
    folder.write("save/GhSave01.sav", c.slot);
    boxes.boxes.clear();
    traces.clear();
    EXPECT_EQ(game->LoadGame(1), c.loads ? 1 : 0);
    EXPECT_EQ(FileBytes("save/GhSave01.sav"), c.slot);
    if (!c.loads) {
      EXPECT_EQ(traces, std::vector<std::string>{"Save file refused: its summary counts fewer sections than its "
                                                 "table lists"});
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].text, ErrorBox("save\\GhSave01.sav"));
      EXPECT_EQ(SceneName(), "C001.SB");
      EXPECT_FALSE(game->TestFlag(300));
      EXPECT_EQ(TalkValue(), 0);
      continue;
    }
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(SceneName(), "A004.SB");
    EXPECT_TRUE(game->TestFlag(300));
    EXPECT_EQ(TalkValue(), c.courage);
  }
}

TEST_F(SaveGameTest, ASlotOfMoreHeroSoulsThanTheDatabaseHoldsIsRefused) {
  ASSERT_TRUE(session.started);
  game->EnterFirstStage("C001.SB");
  formats::SaveSummarySpec summary;
  summary.sceneIndex = 1;  // "A004"
  // 32,767 empty souls: 3.4 MB of file, two heroes in the database.
  std::vector<std::vector<std::uint8_t>> souls(32767, formats::heroSoulRecord(1, 1, {}));
  folder.write("save/GhSave02.sav", formats::slotFile(summary, {1}, souls, {}));
  traces.clear();
  EXPECT_EQ(game->LoadGame(2), 0);
  EXPECT_EQ(SceneName(), "C001.SB");
  EXPECT_EQ(traces, std::vector<std::string>{"Save file refused: more hero souls than the database holds"});
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, ErrorBox("save\\GhSave02.sav"));

  souls.resize(2);
  folder.write("save/GhSave02.sav", formats::slotFile(summary, {1}, souls, {}));
  EXPECT_EQ(game->LoadGame(2), 1);
  EXPECT_EQ(SceneName(), "A004.SB");
}

// The leader leads as the kind his soul keeps: a slot whose leader has none of the kinds (a
// damaged record) is refused before anything changes, as no body could lead.
TEST_F(SaveGameTest, ASlotWhoseLeaderHasNoLeaderKindIsRefused) {
  ASSERT_TRUE(session.started);
  game->EnterFirstStage("C001.SB");
  formats::SaveSummarySpec summary;
  summary.sceneIndex = 1;  // "A004"
  for (const int kind : {0, 10, -1}) {
    folder.write("save/GhSave02.sav", formats::slotFile(summary, {1}, {formats::heroSoulRecord(1, kind, {})}, {}));
    traces.clear();
    EXPECT_EQ(game->LoadGame(2), 0) << kind;
    EXPECT_EQ(SceneName(), "C001.SB") << kind;
    EXPECT_EQ(traces, std::vector<std::string>{"Save file refused: its leader's kind"}) << kind;
    EXPECT_EQ(boxes.boxes.back().text, ErrorBox("save\\GhSave02.sav")) << kind;
  }
  EXPECT_EQ(boxes.boxes.size(), 3u);
  folder.write("save/GhSave02.sav", formats::slotFile(summary, {1}, {formats::heroSoulRecord(1, 2, {})}, {}));
  EXPECT_EQ(game->LoadGame(2), 1);
  EXPECT_EQ(game->party.LeaderKind(), 2);
}

// The owners that read their own sections from the slot are checked with the rest, before
// anything changes: an item pool whose block runs past its section, a shop list counting more
// sales than it holds, talk variables without their tag. Loaded, the party would lose its items,
// its sales or its talks; the slot is refused, told by its file, the game as it was.
TEST_F(SaveGameTest, ASlotWhoseOwnersSectionsDoNotFitThemIsRefused) {
  ASSERT_TRUE(session.started);
  ASSERT_EQ(Save(1), 1);
  const SavedBytes whole = FileBytes("save/GhSave01.sav");
  constexpr int kItemPoolEntry = 7, kTalkEntry = 9, kShopEntry = 10;
  const auto sectionLength = [&whole](int entry) { return whole[12 * entry + 6] | whole[12 * entry + 7] << 8; };
  // The slot with the int32 that opens a section (the item pool's size, the talks' tag, the shop
  // list's count) set to `value`.
  const auto withOpeningWord = [&whole](int entry, std::int32_t value) {
    SavedBytes slot = whole;
    std::int32_t offset = 0;
    std::memcpy(&offset, &slot[12 * entry + 8], 4);
    std::memcpy(&slot[static_cast<std::size_t>(offset)], &value, 4);
    return slot;
  };
  const std::pair<const char*, SavedBytes> cases[] = {
      {"the item pool's block past its section", withOpeningWord(kItemPoolEntry, sectionLength(kItemPoolEntry) - 3)},
      {"the shop list's count past its section", withOpeningWord(kShopEntry, (sectionLength(kShopEntry) - 4) / 12 + 1)},
      {"the talk variables without their tag", withOpeningWord(kTalkEntry, 0)},
  };
  game->EnterFirstStage("C001.SB");
  const SavedBytes items = game->itemPool->BuildSaveBlock();
  game->talkRunner->Player()->FindVariable("courage")->Assign(8);
  for (const auto& [what, slot] : cases) {
    SCOPED_TRACE(what);
    folder.write("save/GhSave01.sav", slot);
    boxes.boxes.clear();
    traces.clear();
    EXPECT_EQ(game->LoadGame(1), 0);
    EXPECT_EQ(traces, std::vector<std::string>{"Save file refused: a section of the items, talks or shops"});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, ErrorBox("save\\GhSave01.sav"));
    EXPECT_EQ(SceneName(), "C001.SB");
    EXPECT_EQ(game->itemPool->BuildSaveBlock(), items);
    EXPECT_EQ(TalkValue(), 8);
  }
}

TEST_F(SaveGameTest, ARefusedLoadFromTheTitleGoesBackToTheTitle) {
  ASSERT_TRUE(session.started);
  game.reset();
  game = std::make_unique<game::CGameMain>(1, arguments);  // no stage loaded
  folder.write("save/GhSave03.sav", TextBytes("not a slot"));
  EXPECT_EQ(game->LoadGame(3), 0);
  EXPECT_EQ(game->currentScene, nullptr);
  EXPECT_EQ(game->mode, game::kModeScreen);
}

// A slot whose scene is missing is told by the scene's file, each time it is loaded, and the
// player is left where he asked: in the field, or at the title that a game's main window opened
// (the old game's scene still loaded behind it).
TEST_F(SaveGameTest, ASlotWhoseSceneIsMissingIsToldWhereverTheLoadWasAsked) {
  ASSERT_TRUE(session.started);
  ASSERT_EQ(Save(5), 1);
  game->EnterFirstStage("C001.SB");
  std::filesystem::remove(folder.path / "scenes" / "A004.SB");
  const SavedBytes slot = FileBytes("save/GhSave05.sav");
  for (const bool atTitle : {false, true}) {
    if (atTitle) game->OpenTitle(nullptr);
    for (int asked = 1; asked <= 2; ++asked) {
      boxes.boxes.clear();
      EXPECT_EQ(game->LoadGame(5), 0);
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].text, ErrorBox("scenes\\A004.SB"));
      EXPECT_EQ(game->mode, atTitle ? game::kModeScreen : game::kModeEvents) << atTitle;
      EXPECT_EQ(SceneName(), "C001.SB");
    }
  }
  EXPECT_EQ(FileBytes("save/GhSave05.sav"), slot);
}

TEST_F(SaveGameTest, AFailedWriteKeepsTheOldSlotAndCompanionsByteForByte) {
  ASSERT_TRUE(session.started);
  game->screenCapture = std::make_unique<game::ScreenCapture>(8, 6);
  game->screenCapture->Grab(0, 0, 640, 480);
  game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 100;
  ASSERT_EQ(Save(4), 1);
  const SavedBytes oldSlot = FileBytes("save/GhSave04.sav");
  const SavedBytes oldMap = FileBytes("save/GhSave04.map");
  const SavedBytes oldThumbnail = FileBytes("save/GhSave04.bmp");
  ASSERT_EQ(oldThumbnail.size(), 54u + 8 * 6 * 3);
  game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 200;
  // A directory where a temporary file must go makes its write fail, even for root. The player
  // is told the save was not written.
  for (const char* blocked : {"save/GhSave04.sav.tmp", "save/GhSave04.map.tmp", "save/GhSave04.bmp.tmp"}) {
    std::filesystem::create_directory(folder.path / blocked);
    boxes.boxes.clear();
    EXPECT_EQ(Save(4), 0) << blocked;
    ASSERT_EQ(boxes.boxes.size(), 1u) << blocked;
    EXPECT_EQ(boxes.boxes[0].text, SaveErrorBox("save\\GhSave04.sav")) << blocked;
    EXPECT_EQ(FileBytes("save/GhSave04.sav"), oldSlot) << blocked;
    EXPECT_EQ(FileBytes("save/GhSave04.map"), oldMap) << blocked;
    EXPECT_EQ(FileBytes("save/GhSave04.bmp"), oldThumbnail) << blocked;
    for (const char* temporary : {"save/GhSave04.sav.tmp", "save/GhSave04.map.tmp", "save/GhSave04.bmp.tmp"}) {
      if (temporary != std::string(blocked)) {
        EXPECT_FALSE(std::filesystem::exists(folder.path / temporary)) << blocked;
      }
    }
    std::filesystem::remove(folder.path / blocked);
  }
  EXPECT_EQ(Save(4), 1);
  EXPECT_NE(FileBytes("save/GhSave04.sav"), oldSlot);

  // Without a grabbed screen the slot keeps no thumbnail of an older save.
  game->screenCapture.reset();
  EXPECT_EQ(Save(4), 1);
  EXPECT_FALSE(std::filesystem::exists(folder.path / "save/GhSave04.bmp"));
}

// A slot is written only when the game's own load would take it. In a stage the scene table
// lacks the summary cannot name the stage, and a leader of no leader kind could not lead: each
// save is refused and told as a save not written, naming the file at fault (the table's, the
// slot's), the slot and its companions on disk left byte for byte as they were. Back in a stage of the table the save is written and loads.
TEST_F(SaveGameTest, ASaveItsOwnLoadWouldRefuseIsToldAndKeepsTheOldSlot) {
  ASSERT_TRUE(session.started);
  game->screenCapture = std::make_unique<game::ScreenCapture>(8, 6);
  game->screenCapture->Grab(0, 0, 640, 480);
  ASSERT_EQ(Save(6), 1);
  const SavedBytes oldSlot = FileBytes("save/GhSave06.sav"), oldMap = FileBytes("save/GhSave06.map"),
                   oldThumbnail = FileBytes("save/GhSave06.bmp");
  ASSERT_FALSE(oldMap.empty());
  folder.write("scenes/D009.SB", FileBytes("scenes/A004.SB"));
  game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 321;  // played on since
  struct Case {
    const char* stage;
    int leaderKind;
    const char* why;
    const char* told;
  };
  for (const Case& c : {Case{"D009.SB", 1, "the scene index", "resource\\msoul.res"},
                        Case{"A004.SB", 0, "its leader's kind", "save\\GhSave06.sav"}}) {
    SCOPED_TRACE(c.stage);
    game->EnterFirstStage(c.stage);
    game::SetupLeader(*game);
    game::g_gameDataBase.heroSouls[0].headValue = c.leaderKind;
    boxes.boxes.clear();
    traces.clear();
    for (int asked = 1; asked <= 2; ++asked) EXPECT_EQ(Save(6), 0);
    EXPECT_EQ(traces, std::vector<std::string>(2, std::string("Save file refused: ") + c.why));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, SaveErrorBox(c.told));
    EXPECT_EQ(boxes.boxes[1].text, SaveErrorBox(c.told));
    EXPECT_EQ(FileBytes("save/GhSave06.sav"), oldSlot);
    EXPECT_EQ(FileBytes("save/GhSave06.map"), oldMap);
    EXPECT_EQ(FileBytes("save/GhSave06.bmp"), oldThumbnail);
  }
  game::g_gameDataBase.heroSouls[0].headValue = 1;
  ASSERT_EQ(Save(6), 1);
  game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 0;
  ASSERT_EQ(game->LoadGame(6), 1);
  EXPECT_EQ(game::g_gameDataBase.party.Money(), 321);
}

TEST(SaveEventState, AShorterSectionRestoresTheFieldsItHoldsWhole) {
  game::StoryFlagSet flags;
  game::EventRunner saved(flags);
  saved.outcome = 14;
  saved.wait = -3;
  saved.moneyConditionMet = 0;
  saved.cutSceneEvent = 2306;
  const SavedBytes bytes = game::EncodeEventState(saved, 450);
  ASSERT_EQ(bytes.size(), game::kEventStateBytes);
  struct Case {
    std::size_t length;
    std::array<int, 5> expected;  // outcome, wait, money flag, cut-scene event, elapsed
  };
  for (const Case& c : {Case{16, {14, -3, 0, 2306, 450}}, Case{12, {14, -3, 0, 2306, -1}}, Case{5, {14, -3, 1, 0, -1}},
                        Case{0, {0, 0, 1, 0, -1}}}) {
    game::StoryFlagSet otherFlags;
    game::EventRunner runner(otherFlags);
    int elapsed = -1;
    game::RestoreEventState(std::span<const std::uint8_t>(bytes).first(c.length), runner, elapsed);
    EXPECT_EQ((std::array<int, 5>{runner.outcome, runner.wait, runner.moneyConditionMet, runner.cutSceneEvent, elapsed}),
              c.expected)
        << c.length;
  }
}

}  // namespace

namespace {

TEST_F(SaveGameTest, TheSuperSaveCarriesTheFirstHerosStoryIntoTheSecondHerosGame) {
  ASSERT_TRUE(session.started);
  game::EventRunner& runner = *game->eventRunner;
  game->heroChoice = 2;
  EXPECT_EQ(game->WriteSuperSave(), 0);  // only the first hero's game writes it
  EXPECT_EQ(game->CheckSuperSave(), 0);

  game->heroChoice = 1;
  game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 500;
  runner.ToggleSwitch(9);
  runner.SetRunCount(3, 4);
  game->pendingSwitches = {{40, 1}};
  game->mode = game::kModeEnding;  // the ending writes it before the credits
  game->Step(1);
  EXPECT_EQ(game->CheckSuperSave(), 1);
  const SavedBytes file = FileBytes("save/GhSSave00.sav");
  ASSERT_GE(file.size(), 60u + 100u);
  EXPECT_EQ(file[60 + 48] | file[60 + 49] << 8, 500);  // the summary's money

  runner.Reset();
  game->pendingSwitches.clear();
  EXPECT_EQ(game->ReadSuperSave(), 1);
  EXPECT_TRUE(runner.TestSwitch(9));
  EXPECT_EQ(runner.GetRunCount(3), 4);
  EXPECT_EQ(game->pendingSwitches, (std::vector<std::pair<int, int>>{{40, 1}}));

  // A damaged super save is neither valid nor read.
  SavedBytes damaged = file;
  damaged[60 + 100] ^= 0x20;  // a letter of the header text in the other case stays valid
  folder.write("save/GhSSave00.sav", damaged);
  EXPECT_EQ(game->CheckSuperSave(), 1);
  damaged[60 + 100] ^= 0x01;
  folder.write("save/GhSSave00.sav", damaged);
  EXPECT_EQ(game->CheckSuperSave(), 0);
  runner.Reset();
  folder.write("save/GhSSave00.sav", SavedBytes(file.begin(), file.begin() + 70));
  EXPECT_EQ(game->ReadSuperSave(), 0);
  EXPECT_FALSE(runner.TestSwitch(9));
}

}  // namespace
