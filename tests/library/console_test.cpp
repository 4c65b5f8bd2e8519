/*
 * Checks that a console object writes text only between CreateConsole and CloseConsole, keeps the
 * title, width and height it was given until it is closed, and sends every write to the sink
 * installed with SetConsoleSink, or to standard error when no sink is set. The fixture installs a
 * sink that appends to `written` before each test and removes it afterwards, so each test sees
 * only its own output.
 */
#include "library/console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vkt::CWinColsole;

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink appends exactly `length` bytes, so the expectations compare the raw bytes, CR LF
    // included.
    vkt::SetConsoleSink([this](const char* text, std::size_t length) { written.append(text, length); });
  }
  void TearDown() override { vkt::SetConsoleSink({}); }
  std::string written;
};

TEST_F(Console, KeepsItsTitleAndSizeAndWritesTextsUnchanged) {
  CWinColsole console;
  // This write comes before CreateConsole, so it never reaches the sink.
  console.WriteConsoleA("before");
  console.CreateConsole("Debug output", 80, 25);
  EXPECT_STREQ(console.GetTitle(), "Debug output");
  EXPECT_EQ(console.GetWidth(), 80);
  EXPECT_EQ(console.GetHeight(), 25);
  console.WriteConsoleA("frame 1");
  console.WriteConsoleA(" ok\r\n");
  console.WriteConsoleA(nullptr);
  EXPECT_EQ(written, "frame 1 ok\r\n");

  console.CloseConsole();
  console.WriteConsoleA("after");
  EXPECT_EQ(written, "frame 1 ok\r\n");
  EXPECT_STREQ(console.GetTitle(), "");
  EXPECT_EQ(console.GetWidth(), 0);
}

TEST_F(Console, CopiesShareTheOneConsole) {
  CWinColsole console;
  console.CreateConsole("Shared", 80, 25);
  CWinColsole copy;
  // The copy shares the console, so closing the original also stops the copy's writes.
  copy = console;
  copy.WriteConsoleA("from the copy");
  EXPECT_EQ(written, "from the copy");
  console.CloseConsole();
  copy.WriteConsoleA(" dropped");
  EXPECT_EQ(written, "from the copy");
  EXPECT_STREQ(copy.GetTitle(), "");
}

TEST_F(Console, SizesAreSixteenBitCounts) {
  CWinColsole console;
  // Only the low sixteen bits are kept: 0x10050 becomes 0x50 = 80 and 0x10019 becomes 0x19 = 25; a
  // null title reads back as empty.
  console.CreateConsole(nullptr, 0x10050, 0x10019);
  EXPECT_STREQ(console.GetTitle(), "");
  EXPECT_EQ(console.GetWidth(), 80);
  EXPECT_EQ(console.GetHeight(), 25);
}

TEST_F(Console, WritesToStandardErrorWithoutASink) {
  vkt::SetConsoleSink({});
  CWinColsole console;
  console.CreateConsole("stderr", 80, 25);
  ::testing::internal::CaptureStderr();
  console.WriteConsoleA("to standard error");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to standard error");
}

}  // namespace
