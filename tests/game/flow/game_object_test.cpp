/*
 * Tests the game object and what it drives. Covered are building and tearing down its resource,
 * database and published globals; the frame loop's quit and skipped frames; loading a save inside
 * the loading screen; the battle agency reaching the item pool; shifted field keys typing into the
 * console; the force-feedback mouse against a recording fake device; and the debug overlay's
 * message. GameFlowTest supplies a running game, its arguments and a temp folder. Tests that build
 * CGameMain themselves write RiZiri.res and msoul.res first, since the constructor reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/qx_core.h"
#include "engine/core/qx_unloadable.h"
#include "engine_session.h"
#include "game/battle/battle_agency.h"
#include "game/data/item_pool.h"
#include "game/interface/screen_records.h"
#include "game/data/game_database.h"
#include "game/data/msoul_resource.h"
#include "game/flow/cd_music.h"
#include "game/flow/debug_overlay.h"
#include "game/flow/dev_console.h"
#include "game/flow/force_feedback_mouse.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/flow/loading_thread.h"
#include "game/interface/am_window_manager.h"
#include "game/interface/game_ui_controller.h"
#include "game_flow_fixture.h"
#include "platform/debug_trace.h"
#include "platform/keys.h"
#include "platform/presentation.h"
#include "temp_folder.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/save_writer.h"
#include "tools/formats/story_tables_writer.h"

namespace {

TEST(GameObject, BuildsTheResourceAndTheDatabaseAndPublishesItself) {
  testing_support::TempFolder folder(true);
  formats::RiZiriContent content;
  // Set 0 starts with 250 money and one entry (type 8, id 3, count 2) matching the herb below. The
  // 999 set is there to show that set 0, not a later one, is applied.
  content.startSets = {{250, {{8, 3, 2}}}, {999, {}}};
  formats::ResItemRecord herb;
  herb.values = {3, 8};
  content.items = {herb};
  folder.write("resource/RiZiri.res", formats::writeRiZiri(content));
  folder.write("resource/msoul.res",
               formats::addMissingStoryTables(formats::ResWriter().texts({"face", "", "hello"})).build());

  // Held in an optional so reset() can destroy the object mid-test and the globals can be checked
  // after.
  std::optional<game::CGameMain> gameMain;
  gameMain.emplace();
  EXPECT_EQ(game::g_gameMain, &*gameMain);
  ASSERT_NE(gameMain->msoulResource.get(), nullptr);
  EXPECT_EQ(game::PublishedMsoulResource(), gameMain->msoulResource.get());
  EXPECT_STREQ(game::GetMsoulText(2), "hello");
  EXPECT_EQ(game::g_gameDataBase.party.Money(), 250);  // start set 0
  EXPECT_NE(game::g_gameDataBase.FindItemDef(8, 3), nullptr);

  // Destruction must withdraw both published pointers and empty the shared party, or every later
  // test would start on this one's state.
  gameMain.reset();
  EXPECT_EQ(game::g_gameMain, nullptr);
  EXPECT_EQ(game::PublishedMsoulResource(), nullptr);
  EXPECT_EQ(game::g_gameDataBase.party.Money(), 0);
  EXPECT_TRUE(game::g_gameDataBase.party.categories[0].empty());
}



// The least "msoul.res" its reader reads, its base numbers and texts without the story tables:
// the game object starts, the file told once as lacking them. Its music player is there from the
// start, whatever its data: the data's commands play their sounds through it (money given here),
// also on a game object refused for want of the file.
TEST(GameObject, StartsOnTheLeastResourceAndGivesMoneyWithItsSound) {
  testing_support::TempFolder folder(true);
  testing_support::EngineSession session;
  ASSERT_TRUE(session.started);
  formats::RiZiriContent content;
  content.startSets = {{250, {}}};
  folder.write("resource/RiZiri.res", formats::writeRiZiri(content));
  char program[] = "calvadrine";
  char* arguments[] = {program, nullptr};
  // Once with msoul.res present and once with it removed. Each case must raise exactly one box,
  // and the two expected texts differ only in the capital "R", which tells the two paths apart.
  for (const bool resource : {true, false}) {
    SCOPED_TRACE(resource);
    if (resource)
      folder.write("resource/msoul.res",
                   formats::ResWriter().integer(28, 3).integer(29, 0).texts({"face", "", "hello"}).build());
    else
      std::filesystem::remove(folder.path / "resource" / "msoul.res");
    // Cleared each pass so the count below covers only this construction.
    session.boxes.boxes.clear();
    auto gameMain = std::make_unique<game::CGameMain>(1, arguments);
    EXPECT_EQ(gameMain->DataRefused(), !resource);
    const std::string told = resource ? "Error to load resource\\msoul.res!" : "Error to load Resource\\msoul.res!";
    EXPECT_EQ(std::count_if(session.boxes.boxes.begin(), session.boxes.boxes.end(),
                            [&told](const auto& box) { return box.text == told; }),
              1);
    if (resource) {
      EXPECT_STREQ(game::GetMsoulText(2), "hello");
      EXPECT_EQ(gameMain->msoulResource->Value(28), 3);
    }
    // 250 from start set 0 plus 10 gives 260, in both passes.
    gameMain->ChangeMoney(1, 10);
    EXPECT_EQ(gameMain->GetMoney(), 260);
  }
}

using flow_test::GameFlowTest;

// Closes the title's start menu as its buttons would, with the command they choose.
void CloseStartMenu(int command, int slot) {
  // Written before the close request, so the frame that handles the closing window finds this
  // command and slot.
  game::g_gameUIController->startResult.command = command;
  game::g_gameUIController->startResult.slot = slot;
  if (game::CAmWnd* top = game::AmGetTopWindow()) game::AmCurrentWindowManager()->RequestClose(top);
}

// Quitting spans two frames. The first switches to kModeQuit, sets frameSkip to 1 and still
// presents one frame; the second presents nothing and only then raises the engine's quit flag.
TEST_F(GameFlowTest, QuitPresentsItsOwnFrameAndEndsTheLoopOnTheNextFrame) {
  game->OpenTitle(arguments);
  EXPECT_EQ(game->mode, game::kModeScreen);
  CloseStartMenu(game::StartMenuResult::kQuit, -1);
  const long before = platform::presentedFrameCount();
  game->OnFrame(1);
  EXPECT_EQ(game->mode, game::kModeQuit);
  EXPECT_EQ(game->frameSkip, 1);
  EXPECT_EQ(platform::presentedFrameCount(), before + 1);
  EXPECT_EQ(QxEngineIsQuitting(), 0);
  game->OnFrame(1);
  EXPECT_EQ(platform::presentedFrameCount(), before + 1);
  EXPECT_EQ(QxEngineIsQuitting(), 1);
  EXPECT_EQ(game::g_gameMain, game.get());  // destroyed by main once the loop has ended
}

// A skipped frame in field mode presents nothing and leaves frameSkip at 1 rather than consuming
// it. The quit flag rises only from kModeQuit.
TEST_F(GameFlowTest, ASkippedFrameOutsideQuitDrawsNothingAndLeavesTheFlag) {
  game->mode = game::kModeField;
  game->frameSkip = 1;
  const long before = platform::presentedFrameCount();
  game->OnFrame(1);
  EXPECT_EQ(platform::presentedFrameCount(), before);
  EXPECT_EQ(game->frameSkip, 1);
  EXPECT_EQ(QxEngineIsQuitting(), 0);
}

// Slot 3 holds money 12345 and scene 0, which the load refuses. The sink records, at the moment of
// refusal, that the loading thread runs and that money is still the new game's 250, so nothing
// from the slot took hold.
TEST_F(GameFlowTest, LoadingASavedGameRunsInsideTheLoadingScreen) {
  formats::SaveSummarySpec summary;
  summary.money = 12345;
  summary.sceneIndex = 0;  // which no slot can enter
  folder.write("save/GhSave03.sav", formats::slotFile(summary, {1}, {}, {}));
  // The load tells why it refuses the slot: at that moment the loading animation runs.
  std::vector<std::pair<bool, int>> refusals;  // (animation running, money)
  platform::setDebugTraceSink([&](const std::string& text) {
    if (text.starts_with("Save file refused"))
      refusals.push_back({game->loadingAnimation && game->loadingAnimation->ThreadRunning(), game->GetMoney()});
  });
  game->OpenTitle(arguments);
  CloseStartMenu(game::StartMenuResult::kLoad, 3);
  game->OnFrame(1);
  // Cleared before the captured vector goes out of scope, so no later trace writes into it.
  platform::setDebugTraceSink({});
  EXPECT_EQ(refusals, (std::vector<std::pair<bool, int>>{{true, 250}}));
  EXPECT_EQ(game->loadingAnimation, nullptr);
  EXPECT_EQ(game->loadingShown, 0);
  EXPECT_EQ(game->mode, game::kModeScreen);  // the refused slot goes back to the title
}

// Two starts in a row keep the same animation and present one frame between them. SetLoading(0, 1)
// then frees the animation and clears loadingShown.
TEST_F(GameFlowTest, TheLoadingScreenStartsOnceAndShowsAFrameAtOnce) {
  const long before = platform::presentedFrameCount();
  game->SetLoading(1, 0);
  const game::LoadingAnimation* animation = game->loadingAnimation.get();
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->ThreadRunning());
  game->SetLoading(1, 0);
  EXPECT_EQ(game->loadingAnimation.get(), animation);
  EXPECT_EQ(platform::presentedFrameCount(), before + 1);
  game->SetLoading(0, 1);
  EXPECT_EQ(game->loadingShown, 0);
  EXPECT_EQ(game->loadingAnimation, nullptr);
}

// The herb definition (id 3, type 8) is pushed first so the pool knows the item. It is cleared at
// the end because g_gameDataBase is shared with other tests.
TEST_F(GameFlowTest, TheBattleReachesThePartysItemsThroughItsAgency) {
  game::GDItemDef herb;
  herb.values[0] = 3;  // id
  herb.values[1] = 8;  // type
  game::g_gameDataBase.items.push_back(herb);
  game::BattleAgency& agency = *game::BattleAgency::Instance();
  agency.AddItem({8, 3, 2});
  EXPECT_EQ(game->itemPool->GetItemCount(8, 3), 2);
  // Until givenItem names an item, the agency reports -1. After givenItem names one, it reports
  // that item's id and its count in the pool, and UseItem(1) takes 2 down to 1.
  EXPECT_EQ(agency.GetSelectedItem(), -1);  // nothing handed over yet
  game->givenItem = {true, 8, 3, false};
  EXPECT_EQ(agency.GetSelectedItem(), 3);
  EXPECT_EQ(agency.GetItemCount(), 2);
  agency.UseItem(1);
  EXPECT_EQ(game->itemPool->GetItemCount(8, 3), 1);
  game::g_gameDataBase.items.clear();
}

TEST_F(GameFlowTest, FieldKeysWithShiftHeldTypeIntoTheConsole) {
  // Key set 1 with Shift held sends letter presses to the console line, not to movement, so
  // movementBits stays 0.
  game->BindFieldKeySet(1);
  QxInputKeyDown(platform::vk::Shift);
  for (const int key : {int{'G'}, int{'O'}}) {
    QxInputKeyDown(key);
    QxInputKeyUp(key);
  }
  QxInputKeyUp(platform::vk::Shift);
  EXPECT_EQ(game->console->Line(), "GO");
  EXPECT_EQ(game->fieldInput.movementBits, 0);
}

// A device that starts and records what its effects were asked.
struct TestEffectLog {
  int created = 0;
  int started = 0;
  int changed = 0;
  bool failCreate = false;
  unsigned status = 0;
};

class TestEffect : public game::ForceMouseEffect {
 public:
  explicit TestEffect(TestEffectLog& log) : log_(log) {}
  bool GetStatus(unsigned* status) override {
    *status = log_.status;
    return true;
  }
  // The pre-increment is always above 0, so every call counts and succeeds.
  bool ChangeParameters(int, int, int) override { return ++log_.changed > 0; }
  bool Start() override { return ++log_.started > 0; }
  void Stop() override {}

 private:
  TestEffectLog& log_;
};

class TestDevice : public game::ForceMouseDevice {
 public:
  TestDevice(TestEffectLog& log, bool starts) : log_(log), starts_(starts) {}
  bool Initialize(platform::WindowHandle) override { return starts_; }
  std::unique_ptr<game::ForceMouseEffect> CreatePeriodicEffect(int, int, int) override {
    // A null effect here is what makes Play answer -1 below.
    if (log_.failCreate) return nullptr;
    ++log_.created;
    return std::make_unique<TestEffect>(log_);
  }

 private:
  TestEffectLog& log_;
  bool starts_;
};

// With no device factory: Play before Init gives -3, Init gives -1, State stays -1, and Play after
// the failed Init gives -2.
TEST(ForceMouse, RefusesBeforeInitAndAfterAFailedInit) {
  game::ForceMouse absent;
  EXPECT_EQ(absent.Play(50000, 100, 300), -3);
  EXPECT_EQ(absent.Init(0), -1);
  EXPECT_EQ(absent.State(), -1);
  EXPECT_EQ(absent.Play(50000, 100, 300), -2);
}

// Traced: Init gives 0, a second Init gives -3. With the playing bit set, each Play creates an
// effect (created 2, started 2). With status 0, the third Play reuses an idle effect (changed 1,
// started 3, created still 2). Playing plus failCreate gives -1 and leaves two effects.
TEST(ForceMouse, ReusesAnEffectThatIsNotPlayingAndMakesANewOneOtherwise) {
  TestEffectLog log;
  game::ForceMouse mouse([&] { return std::make_unique<TestDevice>(log, true); });
  ASSERT_EQ(mouse.Init(0), 0);
  EXPECT_EQ(mouse.Init(0), -3);
  log.status = game::ForceMouse::kPlayingBit;
  EXPECT_EQ(mouse.Play(50000, 100, 1000), 0);
  EXPECT_EQ(mouse.Play(50000, 5, 100), 0);  // the first still plays
  EXPECT_EQ(log.created, 2);
  log.status = 0;
  EXPECT_EQ(mouse.Play(50000, 50, 100), 0);
  EXPECT_EQ(log.created, 2);
  EXPECT_EQ(log.changed, 1);
  EXPECT_EQ(log.started, 3);
  log.status = game::ForceMouse::kPlayingBit;
  log.failCreate = true;
  EXPECT_EQ(mouse.Play(50000, 50, 300), -1);
  EXPECT_EQ(mouse.EffectCount(), 2u);
}

}  // namespace

namespace {

// "scene " plus 1000 x's is cut to 255 characters. The countdown starts at 60: after 59 draws it
// reads 1, and the 60th brings it to 0.
TEST(DebugOverlay, AMessageIsCutToItsBufferAndShownFor60Frames) {
  game::DebugOverlay overlay(nullptr);
  const std::string longName(1000, 'x');
  overlay.ShowMessage("scene %s", longName.c_str());
  EXPECT_EQ(overlay.message.size(), 255u);
  EXPECT_EQ(overlay.message.substr(0, 7), "scene x");
  for (int frame = 0; frame < 59; ++frame) overlay.Draw();
  EXPECT_EQ(overlay.messageCountdown, 1);
  overlay.Draw();
  EXPECT_EQ(overlay.messageCountdown, 0);
}

}  // namespace
