/*
 * Exercises the headless window layer: class registration, window creation and the messages it
 * sends, close handling, registered message ids and the input-method description. Alongside these
 * are the per-title instance lock, the manual performance clock, the seeded rand sequence and the
 * message-box sink. Window tests record every message id their class procedure sees in `received`,
 * which SetUp clears.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "platform/window.h"

namespace msg = platform::msg;

namespace {

std::vector<std::uint32_t> received;
// Records the id and then lets the default procedure act, so the default close still destroys the
// window.
std::intptr_t recordingProc(platform::WindowHandle window, std::uint32_t id, std::uintptr_t w, std::intptr_t l) {
  received.push_back(id);
  return platform::defWindowProc(window, id, w, l);
}

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::install();
    received.clear();
    ASSERT_TRUE(platform::registerWindowClass({"TestClass", recordingProc, 0, 0}));
  }
  // Unregistering here lets the next SetUp register the class again, since a second registration
  // under the same name is refused.
  void TearDown() override { platform::unregisterWindowClass("TestClass"); }
};

TEST_F(Windows, CreateSendsCreateAndShowDeliversFocus) {
  const auto window = platform::createWindow("TestClass", "title", platform::WindowStyle::Popup, 0, 0, 640, 480);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(platform::windowTitle(window), "title");
  // Refused while any window of the class exists.
  EXPECT_FALSE(platform::unregisterWindowClass("TestClass"));  // a window still uses it
  platform::showWindow(window);
  platform::Message message;
  while (platform::peekMessage(message)) platform::dispatchMessage(message);
  EXPECT_EQ(received, (std::vector<std::uint32_t>{msg::Create, msg::Move, msg::ActivateApp, msg::SetFocus}));
  EXPECT_TRUE(platform::destroyWindow(window));
  EXPECT_FALSE(platform::windowExists(window));
}

TEST_F(Windows, DefaultCloseDestroysTheWindow) {
  const auto window = platform::createWindow("TestClass", "t", platform::WindowStyle::Overlapped, 0, 0, 10, 10);
  // Drops the creation messages so that only the close's messages are compared.
  received.clear();
  // The message is delivered at once, and the default close sends Destroy within the same call.
  platform::sendMessage(window, msg::Close, 0, 0);
  EXPECT_EQ(received, (std::vector<std::uint32_t>{msg::Close, msg::Destroy}));
  EXPECT_FALSE(platform::windowExists(window));
  // Dispatching to a window that no longer exists returns 0.
  EXPECT_EQ(platform::dispatchMessage({window, msg::Paint, 0, 0}), 0);
}

TEST_F(Windows, UnknownClassGivesNoWindow) {
  EXPECT_EQ(platform::createWindow("Nope", "t", platform::WindowStyle::Popup, 0, 0, 1, 1), 0u);
  EXPECT_FALSE(platform::registerWindowClass({"TestClass", recordingProc, 0, 0}));
  // A class without a procedure is refused.
  EXPECT_FALSE(platform::registerWindowClass({"NoProc", nullptr, 0, 0}));
}

TEST_F(Windows, RegisteredMessagesAreStablePerName) {
  const auto a = platform::registerWindowMessage("First");
  EXPECT_GE(a, msg::FirstRegistered);
  EXPECT_EQ(platform::registerWindowMessage("First"), a);
  EXPECT_NE(platform::registerWindowMessage("Second"), a);
}

TEST_F(Windows, TheInputMethodDescriptionIsEmptyUntilTheBackendKnowsOne) {
  EXPECT_EQ(platform::inputMethodDescription(), "");
  // The backend's bytes come back unchanged.
  platform::headless::setInputMethodDescription("\xAA\x60\xAD\xB5");
  EXPECT_EQ(platform::inputMethodDescription(), "\xAA\x60\xAD\xB5");
  platform::headless::install();  // a fresh backend knows none
  EXPECT_EQ(platform::inputMethodDescription(), "");
}

TEST(InstanceLock, SecondHolderIsRefused) {
  // The process id in the title keeps concurrent test runs from sharing a lock file.
  const std::string title = "Calvadrine lock test " + std::to_string(::getpid());
  ASSERT_TRUE(platform::acquireInstanceLock(title));
  EXPECT_TRUE(platform::acquireInstanceLock(title));  // the holder itself may ask again
  // Another process (a second instance) opens the same lock file and is refused while
  // the lock is held.
  const auto otherInstanceGetsLock = [&title] {
    // flock locks belong to the open file description, so this second open conflicts with the held
    // lock even within the same process.
    const int fd = ::open(platform::instanceLockPath(title).c_str(), O_RDWR | O_CREAT, 0600);
    const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Closing drops any lock taken here, so the probe never keeps it.
    if (fd >= 0) ::close(fd);
    return locked;
  };
  EXPECT_FALSE(otherInstanceGetsLock());
  platform::releaseInstanceLock();
  EXPECT_TRUE(otherInstanceGetsLock());
  EXPECT_TRUE(platform::acquireInstanceLock(title));
  platform::releaseInstanceLock();
}

TEST(Clock, ManualClockMovesOnlyByHand) {
  EXPECT_GT(platform::performanceFrequency(), 0);
  platform::useManualClock(true);
  platform::setManualClock(100);
  EXPECT_EQ(platform::performanceCounter(), 100);
  // A negative step moves the counter back: 100 − 30 = 70.
  platform::advanceManualClock(-30);
  EXPECT_EQ(platform::performanceCounter(), 70);
  platform::useManualClock(false);
  // With the manual clock off, successive readings must not decrease.
  const auto a = platform::performanceCounter();
  EXPECT_LE(a, platform::performanceCounter());
}

TEST(Random, FollowsTheClassicRuntimeSequence) {
  platform::srand(1);
  // Seeding with 1 fixes these first three values, and reseeding repeats them.
  EXPECT_EQ(platform::rand(), 41);
  EXPECT_EQ(platform::rand(), 18467);
  EXPECT_EQ(platform::rand(), 6334);
  platform::srand(1);
  EXPECT_EQ(platform::rand(), 41);
}

TEST(MessageBoxes, SinkReceivesCaptionAndText) {
  std::vector<std::string> seen;
  platform::setMessageBoxSink([&](const std::string& c, const std::string& t) { seen.push_back(c + "|" + t); });
  EXPECT_EQ(platform::messageBox("Error message", "text"), platform::kMessageBoxOk);
  // The sink is reset before the comparison, so a failed expectation cannot leave later boxes
  // captured into `seen`.
  platform::setMessageBoxSink({});
  EXPECT_EQ(seen, (std::vector<std::string>{"Error message|text"}));
}

}  // namespace
