#include "library/keyinput.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "check_capture.h"

namespace {

using vkt::CGBSControl;

// Keys 100-103 sit in slots 0-3; `held` has bit n set while key 100 + n is down.
int held = 0;
std::vector<int> polled;
int keyDown(int key) {
  polled.push_back(key);
  return key >= 100 && key < 104 && ((held >> (key - 100)) & 1);
}

class KeyInput : public ::testing::Test {
 protected:
  void SetUp() override {
    CGBSControl::CleanClear();
    control = CGBSControl::Instance();
    for (int slot = 0; slot < vkt::MAX_KEYNUM; ++slot) control->DefineKeyBoard(slot, 100 + slot);
    control->BindKeyProc(keyDown);
    held = 0;
  }
  void TearDown() override { CGBSControl::CleanClear(); }

  // Polls once per entry with those keys held; returns each poll's result and action.
  std::vector<std::pair<int, int>> run(const std::vector<int>& heldPerPoll) {
    std::vector<std::pair<int, int>> seen;
    for (int mask : heldPerPoll) {
      held = mask;
      const int result = control->Flip(1);
      seen.emplace_back(result, control->GetActionType());
    }
    return seen;
  }

  CGBSControl* control = nullptr;
};

using Polls = std::vector<std::pair<int, int>>;

TEST_F(KeyInput, SinglePressThenDoublePress) {
  EXPECT_EQ(run({2, 0, 2, 2}), (Polls{{1, 2}, {0, 2}, {1, 0x20000}, {1, 2}}));
}

TEST_F(KeyInput, TheWindowRunsOutOnTheSeventhPollAfterTheRelease) {
  EXPECT_EQ(run({2, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
            (Polls{{1, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {1, 0}, {0, 0}}));
  // A second press on the 7th poll after the release is still a double press.
  EXPECT_EQ(run({8, 0, 0, 0, 0, 0, 0, 0, 8}).back(), (std::pair{1, 0x80000}));
}

TEST_F(KeyInput, CombinationsFollowTheKeysHeld) {
  // Two keys give one mask; letting one go keeps the other pressed; its own release and
  // second press are then a double press of the remaining key.
  EXPECT_EQ(run({5, 4, 0, 4}), (Polls{{1, 5}, {1, 4}, {0, 4}, {1, 0x40000}}));
  // Another combination inside the window is a new single press.
  EXPECT_EQ(run({1, 0, 3, 0}), (Polls{{1, 1}, {0, 1}, {1, 3}, {0, 3}}));
}

TEST_F(KeyInput, EverySlotIsPolledInOrderAndKeysMoveBetweenSlots) {
  control->DefineKeyBoard(2, 100);  // key 100 leaves slot 0
  polled.clear();
  held = 1;
  EXPECT_EQ(control->Flip(1), 1);
  EXPECT_EQ(polled, (std::vector<int>{0, 101, 100, 103}));
  EXPECT_EQ(control->GetActionType(), 4);
}

TEST_F(KeyInput, DelayIgnoresTheKeysAndCancelsTheWindow) {
  EXPECT_EQ(run({1, 0}).back(), (std::pair{0, 1}));
  control->SetDelayTime(5);
  held = 1;
  EXPECT_EQ(control->Flip(2), 0);
  EXPECT_EQ(control->Flip(2), 0);
  EXPECT_EQ(control->Flip(1), 0);  // the elapsed times reach 5
  held = 0;
  // The window was cancelled: waiting lasts until the next press, which is a double press.
  EXPECT_EQ(run({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}).back(), (std::pair{1, 0x10000}));

  control->SetDelayTime(0);
  control->SetDelayTime(-3);
  EXPECT_EQ(run({2}).back(), (std::pair{1, 2}));
}

TEST_F(KeyInput, NothingWithoutAProcedure) {
  control->BindKeyProc(nullptr);
  held = 1;
  EXPECT_EQ(control->Flip(1), 0);
  EXPECT_EQ(control->GetActionType(), 0);
}

TEST_F(KeyInput, SlotsOutsideTheFourAreReportedAndIgnored) {
  CheckCapture checks;
  control->DefineKeyBoard(4, 101);
  control->DefineKeyBoard(-1, 101);
  EXPECT_EQ(checks.reports, (std::vector<std::string>{"keyinput: type<MAX_KEYNUM", "keyinput: type>=0"}));
  EXPECT_EQ(run({2}).back(), (std::pair{1, 2}));  // key 101 is still in slot 1
}

TEST_F(KeyInput, OneInstanceUntilCleared) {
  EXPECT_EQ(CGBSControl::Instance(), control);
  run({1});
  EXPECT_EQ(CGBSControl::CleanClear(), 1);
  EXPECT_EQ(CGBSControl::CleanClear(), 1);
  CGBSControl* fresh = CGBSControl::Instance();
  EXPECT_EQ(fresh->GetActionType(), 0);
  held = 1;
  EXPECT_EQ(fresh->Flip(1), 0);  // no procedure bound and no keys assigned in a new instance
}

}  // namespace
