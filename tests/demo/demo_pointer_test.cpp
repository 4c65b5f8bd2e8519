// The game's own pointer on the demo: its picture as the game loads it, the shape it shows in
// the field over the village's exit, and the hints the main window's band shows for what the
// mouse is over.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "engine/render/qx_render.h"
#include "engine/twod/qx_sprites.h"
#include "engine/twod/qx_twod.h"
#include "game/data/msoul_resource.h"
#include "game/flow/field_interactions.h"
#include "game/interface/am_text.h"
#include "game/interface/am_text_layout.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/gm_board.h"
#include "game/interface/main_window.h"
#include "game/interface/system_page.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_screens.h"

namespace {

using namespace demo_testing;

constexpr int kPointerCentreX = 320, kPointerCentreY = 240;

// Every shape of the picture the game loaded points where its hot spot says, in every step of
// its animation: the hot spot's own pixel is inked, or, for the speech bubble, whose hot spot
// lies below its cell, the tail's tip comes down to the cell's bottom row above it.
TEST_F(DemoData, EveryShapeOfThePointerInkedWhereItsHotSpotPoints) {
  ASSERT_TRUE(session.started);
  auto gameMain = StartGame();
  const QxHandle image = gameMain->input.cursor->Image();
  ASSERT_NE(image, 0) << "no picture GhCursor01";
  int columns = 0, rows = 0, width = 0, height = 0;
  QxSpriteGetFrameCounts(image, nullptr, &columns, &rows);
  QxSpriteGetSize(image, &width, &height);
  EXPECT_EQ(columns, demo::kPointerSteps);
  ASSERT_EQ(rows, game::CGMMouse::kShapeCount);
  EXPECT_EQ(width, game::CGMMouse::kCellSize);
  EXPECT_EQ(height, game::CGMMouse::kCellSize);

  const auto* pixels = static_cast<const std::uint16_t*>(QxSpriteFrameLock(image, 0));
  ASSERT_NE(pixels, nullptr);
  const int pitch = QxSpriteGetLockPitch() / 2;
  const auto key = static_cast<std::uint16_t>(QxColorMake(0, 0, 255));
  constexpr int cell = game::CGMMouse::kCellSize;
  for (int shape = 0; shape < rows; ++shape) {
    const auto [hotX, hotY] = game::CGMMouse::HotSpot(shape);
    for (int step = 0; step < columns; ++step) {
      const auto inked = [&](int x, int y) { return pixels[(shape * cell + y) * pitch + step * cell + x] != key; };
      if (hotY < cell) {
        EXPECT_TRUE(inked(hotX, hotY)) << "shape " << shape << " step " << step;
        continue;
      }
      int tip = -1;
      for (int x = 0; x < cell && tip < 0; ++x)
        if (inked(x, cell - 1)) tip = x;
      EXPECT_GE(tip, 0) << "shape " << shape << " step " << step << " ends above the cell's bottom";
      EXPECT_LE(std::abs(tip - hotX), 3) << "shape " << shape << " step " << step;
    }
  }
  QxSpriteFrameUnlock(image, 0);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// Walking up to the village's exit, the pointer shows the exit's shape in the middle of the
// view, where the pick looks, its tip on the very point; walking away hides it again. The
// mouse was left in a corner during the opening cut-scene: the field holds the pointer at the
// centre whatever the mouse did before.
TEST_F(DemoData, OverTheVillagesExitThePointerShowsTheExitsShapeOnTheViewsCentre) {
  ASSERT_TRUE(session.started);
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  gameMain->NewGame(0);
  ASSERT_EQ(gameMain->mode, game::kModeCutScene);
  DemoInput("0 mouse_move 52 417\n");
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  game::CGMMouse& pointer = *gameMain->input.cursor;
  const QxHandle image = pointer.Image();
  EXPECT_EQ(QxSpriteIsShown(image), 0) << "over nothing to pick";

  WalkUpToTheVillagesExit(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_EQ(gameMain->interactions.cursorKind, game::FieldInteractions::kPickNearObject);
  EXPECT_EQ(QxSpriteIsShown(image), 1);
  int row = -1, x = 0, y = 0;
  QxSpriteGetFrame(image, nullptr, nullptr, &row);
  EXPECT_EQ(row, game::FieldInteractions::kPickNearObject);
  EXPECT_EQ(pointer.Shape(), game::FieldInteractions::kPickNearObject);
  const auto [hotX, hotY] = game::CGMMouse::HotSpot(pointer.Shape());
  QxSpriteGetAbsolutePosition(image, &x, &y);
  EXPECT_EQ(x + hotX, kPointerCentreX);
  EXPECT_EQ(y + hotY, kPointerCentreY);
  // Drawn over the field: the arrow's light tip on the centre, its dark outline just below.
  gameMain->OnFrame(1);
  EXPECT_EQ(DemoShownPixels(kPointerCentreX, kPointerCentreY, kPointerCentreX + 1, kPointerCentreY + 1)[0],
            QxColorMake(250, 236, 196));
  EXPECT_EQ(DemoShownPixels(kPointerCentreX, kPointerCentreY + 1, kPointerCentreX + 1, kPointerCentreY + 2)[0],
            QxColorMake(36, 24, 12));

  BackAwayFromTheVillagesExit(*gameMain);
  EXPECT_EQ(gameMain->interactions.cursorKind, game::FieldInteractions::kPickNone);
  EXPECT_EQ(QxSpriteIsShown(image), 0);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// Standing behind the elder, out of his reach, with the view raised until he is in its middle,
// the pointer shows the talking shape, its hot spot on the centre; a click then starts his talk
// (the leader stops first) as walking up to him does.
TEST_F(DemoData, OverTheElderThePointerShowsTheTalkingShapeAndAClickStartsHisTalk) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  StandBehindTheElder(*gameMain);
  DemoInput("0 mouse_move 320 204\n");
  for (int step = 0; step < 5; ++step) game::GameModeStepCallback(1);
  ASSERT_EQ(gameMain->mode, game::kModeField) << "out of the elder's reach";
  ASSERT_EQ(gameMain->interactions.cursorKind, game::FieldInteractions::kPickNpc);
  game::CGMMouse& pointer = *gameMain->input.cursor;
  EXPECT_EQ(QxSpriteIsShown(pointer.Image()), 1);
  EXPECT_EQ(pointer.Shape(), game::FieldInteractions::kPickNpc);
  int x = 0, y = 0;
  QxSpriteGetAbsolutePosition(pointer.Image(), &x, &y);
  const auto [hotX, hotY] = game::CGMMouse::HotSpot(pointer.Shape());
  EXPECT_EQ(x + hotX, kPointerCentreX);
  EXPECT_EQ(y + hotY, kPointerCentreY);

  DemoClick(kPointerCentreX, kPointerCentreY);
  EXPECT_EQ(gameMain->mode, game::kModeApproachNpc);
  for (int step = 0; step < 30 && gameMain->mode != game::kModeTalk; ++step) game::GameModeStepCallback(1);
  EXPECT_EQ(gameMain->mode, game::kModeTalk);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// One pointer follows the mouse: while the main window is open the toolkit shows its own and the
// game's is hidden, wherever the field had it; once the window has closed the game's is back
// over the exit it was showing.
TEST_F(DemoData, WhileAScreenShowsItsOwnPointerTheGamesIsHidden) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  WalkUpToTheVillagesExit(*gameMain);
  ASSERT_EQ(gameMain->interactions.cursorKind, game::FieldInteractions::kPickNearObject);
  const QxHandle pointer = gameMain->input.cursor->Image();
  ASSERT_EQ(QxSpriteIsShown(pointer), 1);

  gameMain->OpenMainMenu();
  ASSERT_EQ(gameMain->mode, game::kModeScreen);
  for (int frame = 0; frame < 3; ++frame) {
    gameMain->OnFrame(1);
    ASSERT_EQ(game::GameUIPointerShown(), 1) << "the window shows the toolkit's pointer";
    EXPECT_EQ(QxSpriteIsShown(pointer), 0) << "frame " << frame;
  }

  game::GameUICloseScreen();
  gameMain->OnFrame(1);
  EXPECT_EQ(game::GameUIPointerShown(), 0);
  for (int step = 0; step < 10 && gameMain->mode != game::kModeField; ++step) game::GameModeStepCallback(1);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  game::GameModeStepCallback(1);
  gameMain->OnFrame(1);
  EXPECT_EQ(gameMain->interactions.cursorKind, game::FieldInteractions::kPickNearObject);
  EXPECT_EQ(QxSpriteIsShown(pointer), 1);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// Each of the demo's texts fits the place that shows it, drawn at its glyph size: the money's
// unit after a four-digit price the price's 60 pixels; a hint's title the band's 156 and its line
// the band's 440; the count of an item sold without limit its 16-pixel label; the item notice's
// line of money its 160; the new-record row its 190-pixel column; the name offered for a new
// record the name dialog's 190, within its 10 characters. A toolkit label, which cuts its text
// into lines of two bytes a cell (a glyph and its spacing), shows its text on its one line.
TEST_F(DemoData, TheScreensTextsFitTheirPlaces) {
  ASSERT_TRUE(session.started);
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  const auto text = [](int n) {
    const char* found = game::GetMsoulText(n);
    return std::string(found ? found : "");
  };
  struct Shown {
    std::string what;  // for the messages
    std::string text;
    std::string line;  // the text as the screen shows it
    int glyph, width;
    int lineBytes;  // a label's line; 0 where no label cuts it
  };
  const auto numbered = [&](int n, const std::string& before, const std::string& after, int glyph, int width,
                            int lineBytes) {
    return Shown{"text " + std::to_string(n), text(n), before + text(n) + after, glyph, width, lineBytes};
  };
  constexpr int kUnit = 51, kFirstTitle = 52, kLastLine = 79;
  std::vector<Shown> cases = {numbered(kUnit, "9999 ", "", 16, 60, 0), numbered(80, "", "", 12, 16, 2),
                              numbered(124, "", " 9999" + text(kUnit), 20, 160, 14),
                              numbered(125, "", "", 15, 190, 0), numbered(126, "", " 99", 15, 190, 10)};
  for (int n = kFirstTitle; n <= kLastLine; ++n) cases.push_back(numbered(n, "", "", 14, n % 2 == 0 ? 156 : 440, 0));
  // The system page's key names, by every code its table names: a label of 80 pixels, a line of
  // four glyphs of 16. The number pad's separator (108) is left out: its text, 50, is the
  // toolkit's face, which the demo leaves to the font layer's own.
  for (int code = 1; code < 256; ++code) {
    const std::string name = game::KeyName(code);
    if (code != 108 && name != std::string(1, static_cast<char>(code)))
      cases.push_back({"key " + std::to_string(code), name, name, 16, 80, 8});
  }
  for (const Shown& shown : cases) {
    if (shown.text.empty()) {
      ADD_FAILURE() << shown.what << " is missing";
      continue;
    }
    const demo::DemoWords words = demo::DrawDemoWords(shown.line, shown.glyph);
    ASSERT_GT(words.width, 0) << "no font draws " << shown.what;
    EXPECT_LE(words.width, shown.width) << shown.what;
    if (shown.lineBytes > 0) {
      EXPECT_EQ(game::AmLabelLineLength(shown.line, 0, shown.lineBytes), shown.line.size())
          << shown.what << " runs past its label's line";
    }
  }
}

// Over the main window's tabs and the pages' buttons, the band shows the title and the line of
// the hint for each, from the demo's texts; no two of them alike, so each shows what its own
// hover brought.
TEST_F(DemoData, HoveringTheMainWindowsTabsAndButtonsShowsTheirHintsInTheBand) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  gameMain->OpenMainMenu();
  ASSERT_EQ(gameMain->mode, game::kModeScreen);
  gameMain->OnFrame(1);  // the manager takes the window on
  auto* window = dynamic_cast<game::CVunMainWnd*>(game::g_gameUIController->mainResult.window);
  ASSERT_NE(window, nullptr);
  const auto hover = [&](int x, int y) {
    DemoInput("0 mouse_move " + std::to_string(x) + " " + std::to_string(y) + "\n");
    gameMain->OnFrame(1);
  };
  struct Hint {
    int page;  // the page the window shows
    int x, y;  // the mouse
    int title;
  };
  const Hint hints[] = {
      {game::CVunMainWnd::kRolePage, 518, 43, 54},    // the event notes' tab
      {game::CVunMainWnd::kRolePage, 518, 65, 56},    // the system page's tab
      {game::CVunMainWnd::kRolePage, 518, 87, 58},    // the fourth button
      {game::CVunMainWnd::kRolePage, 411, 320, 66},   // the (empty) accessory's place
      {game::CVunMainWnd::kRolePage, 243, 330, 68},   // the sort button
      {game::CVunMainWnd::kSystemPage, 518, 21, 52},  // the role page's tab
      {game::CVunMainWnd::kSystemPage, 557, 295, 78}, // Save
      {game::CVunMainWnd::kSystemPage, 557, 321, 60}, // Quit
      {game::CVunMainWnd::kSystemPage, 260, 322, 76}, // the defaults
  };
  for (const Hint& hint : hints) {
    if (window->CurrentPage() != hint.page) {
      window->SelectPage(hint.page);
      gameMain->OnFrame(1);
    }
    const char* title = game::GetMsoulText(hint.title);
    const char* line = game::GetMsoulText(hint.title + 1);
    ASSERT_TRUE(title && line) << hint.title;
    hover(hint.x, hint.y);
    EXPECT_EQ(window->BandText(0)->Text(), title) << hint.title;
    EXPECT_EQ(window->BandText(2)->Text(), line) << hint.title;
  }
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

}  // namespace
