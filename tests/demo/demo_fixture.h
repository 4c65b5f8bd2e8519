// What the demo data tests share: the demo set built once, a fixture that writes it into a
// fresh working folder with the engine started headless, and input as a player gives it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/qx_core.h"
#include "engine/core/world.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "game/flow/game_main.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/interface/am_button.h"
#include "game/interface/am_window_manager.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/start_menu.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "main_window_hand_over.h"
#include "platform/headless/headless.h"
#include "platform/input_script.h"
#include "platform/window.h"
#include "temp_folder.h"
#include "tools/demo/demo_files.h"
#include "tools/demo/demo_screens.h"

namespace demo_testing {

// The demo set, made once for all the tests.
inline const demo::DemoFiles& DemoSet() {
  static const demo::DemoFiles files = demo::BuildDemoFiles();
  return files;
}

// The demo written into a folder that is the working folder while a test runs, with the
// engine started headless; every message box a reader shows is kept.
class DemoData : public ::testing::Test {
 protected:
  DemoData() {
    written = demo::WriteDemoFolder(DemoSet(), folder.path);
    game::SetDataDirectories();  // as the game sets them at start-up
  }

  std::vector<std::uint8_t> Bytes(const std::string& relative) const {
    std::ifstream in(folder.path / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The game object as the program makes it at start-up, in the demo folder.
  static std::unique_ptr<game::CGameMain> StartGame() {
    static char program[] = "calvadrine";
    static char* arguments[] = {program, nullptr};
    return std::make_unique<game::CGameMain>(1, arguments);
  }
  // Steps a new game through its opening cut-scene (ended as if played out unanswered) into the
  // field; at most `limit` steps.
  static void EnterTheField(game::CGameMain& gameMain, int limit = 300) {
    for (int step = 0; step < limit && gameMain.mode != game::kModeField; ++step) {
      if (gameMain.mode == game::kModeCutScene) gameMain.EndCutScene();
      game::GameModeStepCallback(1);
    }
  }
  // A new game as the program starts one, stepped into the field; the caller checks it got there.
  static std::unique_ptr<game::CGameMain> NewGameInTheField() {
    auto gameMain = StartGame();
    EXPECT_FALSE(gameMain->DataRefused());
    gameMain->NewGame(0);
    EnterTheField(*gameMain);
    return gameMain;
  }
  static void Key(std::uint32_t message, int code) {
    platform::headless::inject(QxAppGetWindow(), message, static_cast<std::uintptr_t>(code), 0);
    QxAppPumpMessages();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : session.boxes.boxes) texts.push_back(box.caption + ": " + box.text);
    return texts;
  }

  testing_support::TempFolder folder{true};
  testing_support::EngineSession session;
  bool written = false;
};

// Walks the leader from the village entrance up to the elder, who stops him; the steps ended
// there.
inline void WalkUpToTheElder(game::CGameMain& gameMain) {
  platform::headless::inject(QxAppGetWindow(), platform::msg::KeyDown, 'W', 0);
  QxAppPumpMessages();
  for (int step = 0; step < 300 && gameMain.mode == game::kModeField; ++step) game::GameModeStepCallback(1);
  platform::headless::inject(QxAppGetWindow(), platform::msg::KeyUp, 'W', 0);
  QxAppPumpMessages();
}

// The leader behind the elder, out of his reach, facing him (north), the camera set behind the
// leader.
inline void StandBehindTheElder(game::CGameMain& gameMain) {
  const std::array<float, 3>& elder = gameMain.currentScene->world->Actor(0).Position();
  const float behind[3] = {elder[0], elder[1] - 170.0f, 0.0f}, north[3] = {0.0f, 1.0f, 0.0f};
  gameMain.party.Place(game::kPartyStand, behind, north, gameMain.party.Terrain());
  gameMain.ResetFollowCameraOnLeader();
}

// The leader's place along the village's street, from its entrance (south) to the elder (north).
inline float LeaderY(const game::CGameMain& gameMain) {
  float at[3];
  gameMain.party.GetLeaderPlacement(at, nullptr);
  return at[1];
}

// Holds the key while `going` holds (at most 200 steps), lets it go, and takes one more step,
// in which the field's pick looks at the middle of the view.
inline void HoldKeyWhile(int key, const std::function<bool()>& going) {
  platform::headless::inject(QxAppGetWindow(), platform::msg::KeyDown, static_cast<std::uintptr_t>(key), 0);
  QxAppPumpMessages();
  for (int step = 0; step < 200 && going(); ++step) game::GameModeStepCallback(1);
  platform::headless::inject(QxAppGetWindow(), platform::msg::KeyUp, static_cast<std::uintptr_t>(key), 0);
  QxAppPumpMessages();
  game::GameModeStepCallback(1);
}

// Turns the leader round at the village entrance to face the exit, south, and walks him up to
// it, within its reach (200 units) and short of walking into it.
inline void WalkUpToTheVillagesExit(game::CGameMain& gameMain) {
  const float entrance[3] = {0.0f, -700.0f, 0.0f}, south[3] = {0.0f, -1.0f, 0.0f};
  gameMain.party.Place(game::kPartyStand, entrance, south, gameMain.party.Terrain());
  gameMain.ResetFollowCameraOnLeader();
  HoldKeyWhile('W', [&gameMain] { return LeaderY(gameMain) > -830.0f; });
}

// Walks the leader backwards from the village's exit, still facing it, out of its reach.
inline void BackAwayFromTheVillagesExit(game::CGameMain& gameMain) {
  HoldKeyWhile('S', [&gameMain] { return LeaderY(gameMain) < -780.0f; });
}

// The index of the animated object of that name, or -1.
inline int DemoAnimatedIndex(const game::SceneWorld& world, const std::string& name) {
  for (std::size_t i = 0; i < world.Animated().size(); ++i)
    if (world.Object(world.Animated()[i].objectIndex).name == name) return static_cast<int>(i);
  return -1;
}

// The height of a node's own place.
inline float DemoNodeHeight(QxHandle node) {
  float matrix[12];
  QxNodeGetMatrix(node, matrix, 1);
  return matrix[11];
}

inline float DemoLeaderX(const game::CGameMain& gameMain) {
  float at[3];
  gameMain.party.GetLeaderPlacement(at, nullptr);
  return at[0];
}

// West of the village's entrance the stone plate lies across the way, its east edge at x -580;
// its walk-in area raises the post beside the way.
constexpr float kDemoPlateEastEdge = -580.0f;
constexpr const char* kDemoPostName = "_post01";

// Turns the leader west at the village entrance and walks him up to the plate, short of it.
inline void WalkUpToThePlate(game::CGameMain& gameMain) {
  const float entrance[3] = {0.0f, -600.0f, 0.0f}, west[3] = {-1.0f, 0.0f, 0.0f};
  gameMain.party.Place(game::kPartyStand, entrance, west, gameMain.party.Terrain());
  gameMain.ResetFollowCameraOnLeader();
  HoldKeyWhile('W', [&gameMain] { return DemoLeaderX(gameMain) > kDemoPlateEastEdge + 5.0f; });
}

// Walks the leader on from there onto the plate.
inline void StepOntoThePlate(game::CGameMain& gameMain) {
  HoldKeyWhile('W', [&gameMain] { return DemoLeaderX(gameMain) > kDemoPlateEastEdge - 20.0f; });
}

// Input to the engine's window as an input script gives it.
inline void DemoInput(const std::string& script) {
  const auto events = platform::parseInputScript(script);
  ASSERT_TRUE(events.has_value());
  for (const platform::ScriptedEvent& event : *events) {
    platform::headless::inject(QxAppGetWindow(), event.message.id, event.message.wParam, event.message.lParam);
    QxAppPumpMessages();
  }
}

inline void DemoClick(int x, int y) {
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  DemoInput("0 mouse_down left " + at + "\n0 mouse_up left " + at + "\n");
}

// The pixels of a rectangle of the frame last presented: the full-screen primary's front after
// its flip.
inline std::vector<std::uint32_t> DemoShownPixels(int left, int top, int right, int bottom) {
  std::vector<std::uint32_t> pixels;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) pixels.push_back(g_world->primary->pixelAt(x, y));
  return pixels;
}

// A line typed into the developer console as a player types it, Shift held, and entered.
inline void DemoConsoleLine(const std::string& line) {
  constexpr int kShift = 16, kEnter = 13, kUnderscore = 189, kFullStop = 190;  // typed without Ctrl
  const auto key = [](std::uint32_t message, int code) {
    platform::headless::inject(QxAppGetWindow(), message, static_cast<std::uintptr_t>(code), 0);
    QxAppPumpMessages();
  };
  key(platform::msg::KeyDown, kShift);
  for (char c : line) {
    const int code = c == '_' ? kUnderscore : c == '.' ? kFullStop : c;
    key(platform::msg::KeyDown, code);
    key(platform::msg::KeyUp, code);
  }
  key(platform::msg::KeyDown, kEnter);
  key(platform::msg::KeyUp, kEnter);
  key(platform::msg::KeyUp, kShift);
}

// Clicks an interface object's middle as the player clicks it, and updates the interface.
inline int ClickOn(const game::CAmObject& object) {
  const game::AmRect rect = object.GetScreenRect();
  DemoClick((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  return game::GameUIUpdate(1);
}

// Clicks an interface object's middle as the player clicks it, and lets the game act on the
// screen's answer for two frames.
inline void ClickOnAndPlay(game::CGameMain& gameMain, const game::CAmObject& object) {
  const game::AmRect rect = object.GetScreenRect();
  DemoClick((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  gameMain.RunFrameCommand(1);
  gameMain.RunFrameCommand(1);
}

// The title's answer to "new game": true when it offers the hero choice (the second hero is then
// chosen), false when it starts the first hero's game at once. Either way the menu has closed.
inline bool TitleOffersHeroChoice() {
  auto* menu = dynamic_cast<game::CStartMenuWnd*>(game::AmGetTopWindow());
  EXPECT_NE(menu, nullptr) << "no start menu";
  if (!menu) return false;
  game::GameUIUpdate(1);  // the window manager takes the menu on
  if (ClickOn(*menu->Button(0)) == game::kUINewGame) {
    EXPECT_EQ(game::GameUIGetChosenHero(), 0);
    return false;
  }
  game::GHSelHeroDlg* heroes = menu->HeroDialog();
  if (!heroes) {
    ADD_FAILURE() << "new game neither started nor offered the hero choice";
    return false;
  }
  ClickOn(*heroes->HeroButton(1));
  EXPECT_EQ(ClickOn(*heroes->FirstButton()), game::kUINewGame);
  EXPECT_EQ(game::GameUIGetChosenHero(), 1);
  return true;
}

// Steps the mode machine `steps` times.
inline void DemoSteps(int steps) {
  for (int step = 0; step < steps; ++step) game::GameModeStepCallback(1);
}

// Steps until the field is back (at most 60 steps).
inline void StepBackToTheField(const game::CGameMain& gameMain) {
  for (int step = 0; step < 60 && gameMain.mode != game::kModeField; ++step) game::GameModeStepCallback(1);
}

// The demo's herbs are items of type 8.
inline constexpr int kDemoHerbType = 8;

// The main window opened over the field closes with the herbs handed over, and the field is back.
inline void HandTheHerbsOver(game::CGameMain& gameMain) {
  gameMain.OpenMainMenu();
  ASSERT_EQ(gameMain.mode, game::kModeScreen);
  gameMain.RunFrameCommand(1);
  testing_support::CloseTheMainWindowHandingOver(kDemoHerbType, demo::kDemoHerbId);
  gameMain.RunFrameCommand(1);
  StepBackToTheField(gameMain);
  ASSERT_EQ(gameMain.mode, game::kModeField);
  ASSERT_TRUE(gameMain.givenItem.held);
}

}  // namespace demo_testing
