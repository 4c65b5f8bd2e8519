// The window manager: the stack and its pending slot, closing, the frame update's order,
// input to the top window, key binding, sounds, dialogs and the input-method bar.
#include "engine/audio/qx_sound.h"
#include "game/interface/am_button.h"
#include "game/interface/am_ime_bar.h"
#include "game/interface/am_mouse.h"
#include "game/interface/am_page.h"
#include "interface_fixture.h"
#include "tools/formats/wave_writer.h"

namespace {

using game::CAmWndManager;
using interface_test::RecordingWnd;

class AmWindowManagerTest : public interface_test::ToolkitTest {
 protected:
  CAmWndManager& manager() { return *game::AmCurrentWindowManager(); }
  std::vector<std::string> deaths;
};

// Records the frames each update passes.
class FrameCounter : public game::CAmObject {
 public:
  explicit FrameCounter(CAmObject* parent) : CAmObject(nullptr, 4, 4, 0, parent, 0) {}
  void Update(int frames) override { seen.push_back(frames); }
  std::vector<int> seen;
};

// Each window built within one frame takes the single pending slot, so building the second
// displaces the first. The top-window query already answers with the pending window while the
// stack is empty, and its StackIndex is 0.
TEST_F(AmWindowManagerTest, OnlyTheLastOfTwoWindowsBuiltInOneFrameEntersTheStackAndTheOtherGoes) {
  auto* first = new RecordingWnd(1, nullptr, &deaths);
  auto* second = new RecordingWnd(2, nullptr, &deaths);
  EXPECT_EQ(game::AmGetTopWindow(), second);  // pending, with the stack still empty
  EXPECT_EQ(second->StackIndex, 0);
  (void)first;
  // This frame's update moves the pending window onto the stack and destroys the displaced one,
  // which is why deaths holds only "window 1".
  frame();
  EXPECT_EQ(manager().Stack(), std::vector<game::CAmWnd*>({second}));
  EXPECT_EQ(deaths, std::vector<std::string>({"window 1"}));
}

// Each window gets its own frame, so all four enter the stack at indices 0 to 3, and each is
// parented to the one before it.
TEST_F(AmWindowManagerTest, ClosingTheSecondOfFourDeletesItAndEveryWindowAboveInOrder) {
  std::vector<RecordingWnd*> windows;
  for (int value = 1; value <= 4; ++value) {
    windows.push_back(new RecordingWnd(value, windows.empty() ? nullptr : windows.back(), &deaths));
    frame();
  }
  EXPECT_EQ(windows[3]->StackIndex, 3);
  // Close only records a request; deletion waits for the end of the next update, and then the
  // closed window and every window above it die bottom-up.
  windows[1]->Close();
  EXPECT_TRUE(deaths.empty());  // not before the end of the update
  frame();
  EXPECT_EQ(deaths, std::vector<std::string>({"window 2", "window 3", "window 4"}));
  EXPECT_EQ(game::AmGetTopWindow(), windows[0]);
  // Once windows 2 to 4 are gone the bottom window is the top again, so the press reaches it.
  press(5, 5);
  EXPECT_EQ(windows[0]->presses.size(), 1u);
}

// Requests arrive for index 2, then 1, then 2 again; the lowest requested window decides, so
// windows 2 and 3 die and the repeated request adds nothing.
TEST_F(AmWindowManagerTest, OfSeveralCloseRequestsTheLowestWindowDecides) {
  std::vector<RecordingWnd*> windows;
  for (int value = 1; value <= 3; ++value) {
    windows.push_back(new RecordingWnd(value, nullptr, &deaths));
    frame();
  }
  windows[2]->Close();
  windows[1]->Close();
  windows[2]->Close();
  frame();
  EXPECT_EQ(deaths, std::vector<std::string>({"window 2", "window 3"}));
}

TEST_F(AmWindowManagerTest, ADeletedWindowLeavesTheStackThePendingSlotAndTheCloseRequest) {
  auto* bottom = new RecordingWnd(1, nullptr);
  frame();
  auto* top = new RecordingWnd(2, nullptr);
  frame();
  top->Close();
  // Deleting by hand removes the window from the stack at once and withdraws its close request, so
  // the next frame finds nothing more to delete.
  delete top;  // deleted by hand before the end of the frame
  EXPECT_EQ(manager().Stack(), std::vector<game::CAmWnd*>({bottom}));
  frame();
  EXPECT_EQ(manager().Stack(), std::vector<game::CAmWnd*>({bottom}));
  // Building and deleting a window at once also empties the pending slot, so the next frame adds
  // nothing and the stack keeps one window.
  delete new RecordingWnd(3, nullptr);
  EXPECT_EQ(manager().PendingWindow(), nullptr);
  frame();
  EXPECT_EQ(manager().Stack().size(), 1u);
}

TEST_F(AmWindowManagerTest, UpdatesGetAtMostThreeFramesAndAnEmptyStackStopsEarly) {
  auto* poster = new game::CAmObject(4);
  poster->PostMessage(game::AMM_USER, 7, 0, poster);
  // The budget is zeroed to show that an update with an empty stack returns before refilling it.
  game::TextBudget = 0;
  frame(2);  // nothing on the stack: the message waits and the budget stays spent
  EXPECT_EQ(manager().PendingMessages(), 1u);
  EXPECT_EQ(game::TextBudget, 0);
  auto* window = new RecordingWnd(1, nullptr);
  auto* counter = new FrameCounter(window);
  // Attaching the poster to the window gives the queued message somewhere to go once a stack
  // exists.
  poster->AttachTo(window, 0);
  // Five frames are asked for but the child sees 3, so each update is capped at three frames. The
  // waiting message then arrives with p1 == 7, and the budget is refilled to kTextBudgetPerFrame.
  game::AmUpdateWindows(5);
  EXPECT_EQ(counter->seen, std::vector<int>({3}));
  ASSERT_EQ(window->received.size(), 1u);
  EXPECT_EQ(window->received[0].p1, 7);
  EXPECT_EQ(game::TextBudget, game::kTextBudgetPerFrame);
}

TEST_F(AmWindowManagerTest, InputGoesToTheTopWindowThenTheCursor) {
  // The cursor image is a 2 by 2 grid of 8x8 cells; building CAmMouse makes it the current cursor.
  grid("cursor", 8, 8, 2, 2);
  auto* cursor = new game::CAmMouse("cursor", 8, 8, 4, 2);
  EXPECT_EQ(game::AmGetCursor(), cursor);
  auto* lower = new RecordingWnd(1, nullptr);
  frame();
  auto* upper = new RecordingWnd(2, nullptr);
  // The upper window is still pending, so the press goes to the lower window, the stack's top.
  press(3, 4);  // the upper window is still pending: the lower one gets it
  frame();
  press(5, 6);
  // The double-click is routed like a press to the top window, which records both (5,6) and (7,8).
  mouse(platform::msg::LButtonDblClk, 7, 8);  // the fourth hook counts as a press
  EXPECT_EQ(lower->presses, (std::vector<std::pair<int, int>>{{3, 4}}));
  EXPECT_EQ(upper->presses, (std::vector<std::pair<int, int>>{{5, 6}, {7, 8}}));
  moveTo(40, 50);
  int x = 0, y = 0;
  QxSpriteGetPosition(cursor->Sprite(), &x, &y);
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({40, 50}));
  int depth = 0;
  QxSpriteGetDrawPosition(cursor->Sprite(), nullptr, nullptr, &depth);
  EXPECT_EQ(depth, game::CAmMouse::kCursorDepth);
  // Shape 3 shows the grid's column 1, row 1.
  cursor->SetShape(3);
  int column = -1, row = -1;
  QxSpriteGetFrame(cursor->Sprite(), nullptr, &column, &row);
  EXPECT_EQ(std::vector<int>({column, row}), std::vector<int>({1, 1}));
}

// 0x22 is Page Down, as the test name says. Auto-repeated downs (second argument true) of it reach
// the window each time, but a repeated 'A' is dropped, and no key-up is ever delivered.
TEST_F(AmWindowManagerTest, HeldPageDownRepeatsButHeldLettersDoNot) {
  auto* window = new RecordingWnd(1, nullptr);
  frame();
  keyDown(0x22);
  keyDown(0x22, true);
  keyDown(0x22, true);
  keyUp(0x22);
  keyDown('A');
  keyDown('A', true);
  keyUp('A');
  EXPECT_EQ(window->keys, std::vector<int>({0x22, 0x22, 0x22, 'A'}));  // key-ups never reach it
}

TEST_F(AmWindowManagerTest, UnbindingKeepsLettersWithTheToolkitButGivesBackTheArrows) {
  auto* window = new RecordingWnd(1, nullptr);
  frame();
  // With input unbound, letters such as 'Q' still reach the window, while Left, Enter and mouse
  // presses do not.
  game::AmEnableInput(0);
  keyDown('Q');
  keyDown(0x25);  // Left
  keyDown(0x0D);  // Enter
  press(1, 1);
  EXPECT_EQ(window->keys, std::vector<int>({'Q'}));
  EXPECT_TRUE(window->presses.empty());
}

TEST_F(AmWindowManagerTest, SoundsPlayByIdAndAMissingWaveChangesNothing) {
  folder.write("press.wav", formats::writeWave(formats::WaveLayout{}, std::vector<std::uint8_t>(800, 0)));
  // A failed load returns 0 and leaves the slot empty. After a successful load, a later failed
  // load keeps the existing wave.
  EXPECT_EQ(game::AmLoadSound(3, "missing"), 0);
  EXPECT_EQ(manager().SoundWave(3), 0u);
  EXPECT_EQ(game::AmLoadSound(3, "press"), 1);
  const QxHandle wave = manager().SoundWave(3);
  ASSERT_NE(wave, 0u);
  EXPECT_EQ(game::AmLoadSound(3, "missing"), 0);
  EXPECT_EQ(manager().SoundWave(3), wave);
  manager().PlaySound(4);  // no such id: nothing
  auto* button = new game::CAmButton("plain", 20, 20, 0, 3, 0, nullptr);
  // The button plays through the manager's table, so id 3's wave starts.
  button->PlaySound(3);
  EXPECT_EQ(QxWaveIsPlaying(wave), 1);
  // Reloading an id that already has a wave frees the old one: the handle changes and the old wave
  // stops playing.
  EXPECT_EQ(game::AmLoadSound(3, "press"), 1);  // replaced: the old wave is freed
  EXPECT_NE(manager().SoundWave(3), wave);
  EXPECT_EQ(QxWaveIsPlaying(wave), 0);
}

TEST_F(AmWindowManagerTest, ADialogCompletesOnAReleaseAnywhereAndItsOwnerHearsTheResult) {
  class ConfirmingDlg : public game::CAmDlg {
   public:
    // OnConfirm counts confirmations through a pointer to a local, so the test can see that it ran
    // exactly once.
    ConfirmingDlg(CAmObject* owner, int* confirmed) : CAmDlg("plain", 200, 100, owner, 1), confirmed_(confirmed) {}
    void OnConfirm() override { ++*confirmed_; }

   private:
    int* confirmed_;
  };
  auto* owner = new RecordingWnd(1, nullptr, &deaths);
  frame();
  int confirmed = 0;
  auto* dialog = new ConfirmingDlg(owner, &confirmed);
  dialog->MoveTo(100, 100);
  dialog->CreateFirstButton("plain", 40, 20, 10, 60, 0, 0);
  dialog->CreateSecondButton("plain", 40, 20, 120, 60, 0, 0);
  frame();
  // The press lands on the first button and the release comes far outside it. The dialog still
  // completes, is removed, and leaves only the owner on the stack.
  press(115, 165);
  release(400, 400);
  frame();
  // The press is no business of the dialog's and goes on to its owner; the result follows.
  EXPECT_EQ(owner->Ids(), std::vector<int>({game::AMM_BUTTONDOWN, game::AMM_ONBUTTON_OK}));
  EXPECT_EQ(owner->received[1].sender, dialog);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(manager().Stack(), std::vector<game::CAmWnd*>({owner}));
}

TEST_F(AmWindowManagerTest, TheInputMethodBarShowsTheDescriptionOnlyWhenThereIsOne) {
  game::CAmIMEBar& bar = *manager().ImeBar();
  EXPECT_EQ(QxSpriteIsShown(bar.Sprite()), 0);
  // The bar stays hidden until the description is non-empty. An input-language change request
  // makes it re-read the description and show it in its label at absolute (10,450), depth 10000.
  platform::headless::setInputMethodDescription("\xAA\x60\xAD\xB5");
  send(platform::msg::InputLangChangeRequest);
  EXPECT_EQ(QxSpriteIsShown(bar.Sprite()), 1);
  EXPECT_EQ(QxSpriteIsShown(bar.Label()->Sprite()), 1);
  EXPECT_EQ(bar.Label()->Text(), "\xAA\x60\xAD\xB5");
  int x = 0, y = 0, depth = 0;
  QxSpriteGetAbsolutePosition(bar.Sprite(), &x, &y);
  QxSpriteGetDrawPosition(bar.Label()->Sprite(), nullptr, nullptr, &depth);
  EXPECT_EQ(std::vector<int>({x, y, depth}), std::vector<int>({10, 450, 10000}));
  // An empty description hides the bar again.
  platform::headless::setInputMethodDescription("");
  send(platform::msg::InputLangChangeRequest);
  EXPECT_EQ(QxSpriteIsShown(bar.Sprite()), 0);
}

// A page that builds one child on its first opening.
class OnePage : public game::CAmPage {
 public:
  explicit OnePage(game::CAmWnd* owner) : CAmPage("plain", 100, 50, owner) {}
  // OnFirstOpen runs only on the first Open, so reopening after Close does not rebuild the child
  // (builds stays 1).
  void OnFirstOpen() override {
    ++builds;
    child = new game::CAmObject(nullptr, 10, 10, 0, this, 0);
  }
  int builds = 0;
  game::CAmObject* child = nullptr;
};

TEST_F(AmWindowManagerTest, APageJoinsItsWindowWhenOpenAndLeavesItWhenClosed) {
  auto* window = new RecordingWnd(1, nullptr);
  frame();
  // A page is owned by its window but not parented to it until it is opened.
  auto* page = new OnePage(window);
  EXPECT_EQ(page->Parent(), nullptr);
  EXPECT_EQ(QxSpriteIsShown(page->Sprite()), 0);
  page->Open();
  page->Close();
  page->Open();
  EXPECT_EQ(page->builds, 1);
  EXPECT_EQ(page->Parent(), window);
  EXPECT_EQ(page->Depth(), 1);
  EXPECT_EQ(QxSpriteIsShown(page->Sprite()), 1);
  // Closing detaches the page from its window and hides both the page and its child.
  page->Close();
  EXPECT_EQ(page->Parent(), nullptr);
  EXPECT_EQ(QxSpriteIsShown(page->Sprite()), 0);
  EXPECT_EQ(QxSpriteIsShown(page->child->Sprite()), 0);
}

}  // namespace
