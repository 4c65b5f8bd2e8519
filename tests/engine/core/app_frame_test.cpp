/*
 * Feeds window messages to the engine's frame window through the headless platform and checks how
 * it routes them: key records and their auto-repeat, text-entry focus, character translation,
 * mouse button records with capture and drag, signed coordinates, focus, input language, move,
 * close and quit. Each message is injected and then pumped, so its handlers have run before the
 * next step. Handlers are plain functions that append a line to the shared `calls` list, which
 * SetUp clears, and a test compares that list in order against what it expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/twod/ui_window.h"
#include "engine_session.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"

using testing_support::EngineSession;
namespace msg = platform::msg;

namespace {

// Shared by the handler functions, which take no context; cleared in SetUp so each test sees only
// its own calls.
std::vector<std::string> calls;

void keyHandler(int key, int down) { calls.push_back("key " + std::to_string(key) + " " + std::to_string(down)); }
void onPress(int x, int y) { calls.push_back("press " + std::to_string(x) + "," + std::to_string(y)); }
void onDrag(int x, int y) { calls.push_back("drag " + std::to_string(x) + "," + std::to_string(y)); }
void onRelease(int x, int y) { calls.push_back("release " + std::to_string(x) + "," + std::to_string(y)); }
void onDouble(int x, int y) { calls.push_back("double " + std::to_string(x) + "," + std::to_string(y)); }
void onRightPress(int x, int y) { calls.push_back("right press " + std::to_string(x) + "," + std::to_string(y)); }
void onMove(int x, int y) { calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
void onChar(int c) { calls.push_back("char " + std::to_string(c)); }
void onLanguage() { calls.push_back("language"); }

class AppFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    ASSERT_TRUE(engine.started);
  }
  // Pumping right after injecting delivers the message at once, so state checks between sends see
  // its effect.
  void send(std::uint32_t id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    platform::headless::inject(QxAppGetWindow(), id, wParam, lParam);
    QxAppPumpMessages();
  }
  // Mouse messages carry the point packed into lParam and nothing in wParam.
  void mouse(std::uint32_t id, int x, int y) { send(id, 0, platform::packPoint(x, y)); }

  EngineSession engine;
};

TEST_F(AppFrame, KeyWithoutAutoRepeatCallsOncePerPress) {
  QxKeyBind('A', keyHandler, 0);
  send(msg::KeyDown, 'A');
  // kKeyWasDown marks a repeat of a key already held; without auto-repeat these two repeats make
  // no calls.
  send(msg::KeyDown, 'A', platform::kKeyWasDown);
  send(msg::KeyDown, 'A', platform::kKeyWasDown);
  EXPECT_EQ(QxKeyIsDown('A'), 1);
  send(msg::KeyUp, 'A');
  EXPECT_EQ(QxKeyIsDown('A'), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"key 65 1", "key 65 0"}));
}

TEST_F(AppFrame, KeyWithAutoRepeatCallsForEveryRepeat) {
  QxKeyBind('A' + 256, keyHandler, 1);  // taken modulo 256
  send(msg::KeyDown, 'A');
  // With auto-repeat on, the repeat calls the handler again with down 1.
  send(msg::KeyDown, 'A', platform::kKeyWasDown);
  send(msg::KeyUp, 'A');
  EXPECT_EQ(calls, (std::vector<std::string>{"key 65 1", "key 65 1", "key 65 0"}));
}

TEST_F(AppFrame, UnboundKeysAreIgnoredAndRebindingClearsPressed) {
  send(msg::KeyDown, 'B');
  // An unbound key is not tracked at all.
  EXPECT_EQ(QxKeyIsDown('B'), 0);
  // Binding with no handler tracks the key's state but calls nothing.
  QxKeyBind('B', nullptr, 0);
  send(msg::KeyDown, 'B');
  EXPECT_EQ(QxKeyIsDown('B'), 1);
  QxKeyBind('B', keyHandler, 0);
  // Rebinding resets the pressed state although no key-up came.
  EXPECT_EQ(QxKeyIsDown('B'), 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(AppFrame, SystemKeysGoToKeyRecordsAndNeverCloseTheWindow) {
  QxKeyBind(platform::vk::F1 + 3, keyHandler, 0);  // F4
  send(msg::SysKeyDown, platform::vk::F1 + 3);
  send(msg::SysKeyUp, platform::vk::F1 + 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"key 115 1", "key 115 0"}));
  // The system key press leaves the window and the engine running.
  EXPECT_TRUE(platform::windowExists(QxAppGetWindow()));
  EXPECT_EQ(QxEngineIsReady(), 1);
}

TEST_F(AppFrame, FocusedTextEntryTakesOnlyEditingKeysButKeyUpsStillRun) {
  QxKeyBind('A', keyHandler, 0);
  QxKeyBind(platform::vk::Left, keyHandler, 0);
  QxUiWindow entry;
  entry.type = kQxUiTextEntry;
  QxUiFocusTextEntry(&entry);
  // With a text entry focused, neither key down reaches its handler, and 'A' is not marked down.
  send(msg::KeyDown, 'A');
  send(msg::KeyDown, platform::vk::Left);
  EXPECT_EQ(QxKeyIsDown('A'), 0);
  // The key-up still reaches the handler.
  send(msg::KeyUp, 'A');
  EXPECT_EQ(calls, (std::vector<std::string>{"key 65 0"}));
  // Drops the focus so the engine no longer points at this local entry.
  QxUiCancelTextEntry();
}

TEST_F(AppFrame, KeyDownsTranslateToCharacters) {
  QxWorldSetCharHandler(onChar);
  send(msg::KeyDown, 'Q');
  // Shift is held between its down and up, so the second 'Q' gives 81 instead of 113; Return gives
  // 13.
  send(msg::KeyDown, platform::vk::Shift);
  send(msg::KeyDown, 'Q');
  send(msg::KeyUp, platform::vk::Shift);
  send(msg::KeyDown, platform::vk::Return);
  EXPECT_EQ(calls, (std::vector<std::string>{"char 113", "char 81", "char 13"}));
}

TEST_F(AppFrame, PressDragReleaseOutsideInterfaceWindows) {
  QxMouseSetButtonHandlers(0, onPress, onDrag, onRelease, onDouble);
  QxMouseSetMoveHandler(onMove);
  mouse(msg::MouseMove, 5, 6);
  mouse(msg::LButtonDown, 10, 20);
  // Pressing captures the mouse to the frame window, and the release frees it.
  EXPECT_EQ(platform::capturedWindow(), QxAppGetWindow());
  mouse(msg::MouseMove, 11, 21);
  mouse(msg::MouseMove, 12, 22);
  mouse(msg::LButtonUp, 13, 23);
  EXPECT_EQ(platform::capturedWindow(), 0u);
  // After the release a move is a plain move again, not a drag.
  mouse(msg::MouseMove, 14, 24);
  EXPECT_EQ(calls, (std::vector<std::string>{"move 5,6", "press 10,20", "drag 11,21", "drag 12,22", "release 13,23",
                                             "move 14,24"}));
}

TEST_F(AppFrame, RightButtonUsesItsOwnRecord) {
  QxMouseSetButtonHandlers(0, onPress, onDrag, onRelease, onDouble);
  QxMouseSetButtonHandlers(1, onRightPress, nullptr, nullptr, nullptr);
  QxMouseSetButtonHandlers(2, onPress, onPress, onPress, onPress);  // ignored
  mouse(msg::RButtonDown, 1, 2);
  mouse(msg::MouseMove, 3, 4);  // the right button has no drag handler; the left is not dragging
  mouse(msg::RButtonUp, 3, 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"right press 1,2"}));
}

TEST_F(AppFrame, DoubleClickHoldsOnlyWhenGameMouseDragIsOn) {
  QxMouseSetButtonHandlers(0, onPress, onDrag, onRelease, onDouble);
  // A double click arrives as down, up, double click, up.
  mouse(msg::LButtonDown, 1, 1);
  mouse(msg::LButtonUp, 1, 1);
  mouse(msg::LButtonDblClk, 1, 1);
  EXPECT_EQ(platform::capturedWindow(), 0u);  // a double click does not capture
  mouse(msg::MouseMove, 2, 2);
  // Without game mouse drag the move after a double click is not a drag, but the up still reports
  // a release.
  mouse(msg::LButtonUp, 2, 2);
  QxAppSetGameMouseDrag(1);
  // With it on, the double click starts a drag, so the move reports "drag 4,4".
  mouse(msg::LButtonDblClk, 3, 3);
  mouse(msg::MouseMove, 4, 4);
  mouse(msg::LButtonUp, 4, 4);
  // Turned off again since the setting is engine-wide and would reach later tests.
  QxAppSetGameMouseDrag(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"press 1,1", "release 1,1", "double 1,1", "release 2,2", "double 3,3",
                                             "drag 4,4", "release 4,4"}));
}

TEST_F(AppFrame, CoordinatesLeftOfTheClientAreaAreNegative) {
  QxMouseSetMoveHandler(onMove);
  // The halves are read as signed 16-bit values: low 0xFFFF gives x = -1 and high 0xFFF6 gives y =
  // -10, while 0x7FFE gives x = 32766 and y = 0.
  send(msg::MouseMove, 0, 0xFFFF | (0xFFF6 << 16));
  send(msg::MouseMove, 0, 0x7FFE);
  EXPECT_EQ(calls, (std::vector<std::string>{"move -1,-10", "move 32766,0"}));
}

TEST_F(AppFrame, InputLanguageChangeIsRefusedUnlessAllowed) {
  QxWorldSetInputLanguageHandler(onLanguage);
  const auto window = QxAppGetWindow();
  // Returning 0 refuses the request, and the handler is not called.
  EXPECT_EQ(QxAppWindowProc(window, msg::InputLangChangeRequest, 0, 0), 0);
  EXPECT_TRUE(calls.empty());
  QxAppAllowInputLanguageChange(1);
  QxAppWindowProc(window, msg::InputLangChangeRequest, 0, 0);
  // Reset since the setting is engine-wide.
  QxAppAllowInputLanguageChange(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"language"}));
}

TEST_F(AppFrame, MoveMessageStoresTheClientPosition) {
  send(msg::Move, 0, platform::packPoint(120, 45));
  EXPECT_EQ(g_world->windowX, 120);
  EXPECT_EQ(g_world->windowY, 45);
}

TEST_F(AppFrame, AutoPlayQueryIsConsumed) {
  const auto query = platform::registerWindowMessage("QueryCancelAutoPlay");
  // The registered autoplay query is answered 1, as consumed; other messages get 0.
  EXPECT_EQ(QxAppMessageHook(query, 0, 0), 1);
  EXPECT_EQ(QxAppMessageHook(msg::Paint, 0, 0), 0);
}

TEST_F(AppFrame, FocusDrivesTheActiveFlagInFullScreen) {
  EXPECT_EQ(g_qx.active, 1);  // the shown window received the focus
  send(msg::KillFocus);
  EXPECT_EQ(g_qx.active, 0);
  send(msg::SetFocus);
  EXPECT_EQ(g_qx.active, 1);
}

TEST_F(AppFrame, ClosingTheWindowShutsTheEngineDown) {
  send(msg::Close);
  // Closing leaves no world and marks the engine as quitting, and the main window is destroyed.
  EXPECT_EQ(QxEngineIsReady(), 0);
  EXPECT_EQ(g_world, nullptr);
  EXPECT_EQ(QxEngineIsQuitting(), 1);
  EXPECT_FALSE(platform::windowExists(g_qx.mainWindow));
}

TEST_F(AppFrame, QuitMessageEndsTheMainLoop) {
  platform::postQuitMessage(0);
  QxEngineRun(1);  // returns because the pump sets the quit flag
  EXPECT_EQ(QxEngineIsQuitting(), 1);
}

}  // namespace
