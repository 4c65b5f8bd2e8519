// Scripted runs of the program itself: a fresh copy of the demo, the program started in it
// headless on the manual clock, driven by an input script from tests/demo/runs/, ended by its
// tick limit. Each run must end with status 0; the stable frames it captures are compared with
// the project's own renderings (tests/fixtures/images/demo_*.png), the rest is checked through
// the files the run leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/png_reader.h"
#include "platform/presentation.h"
#include "reference_image.h"
#include "temp_folder.h"
#include "tools/demo/demo_files.h"

extern char** environ;

namespace {

// What one run is given.
struct DemoRunSetup {
  std::string script;                     // a file of tests/demo/runs/
  long ticks = 0;                         // CALVADRINE_TICK_LIMIT
  std::vector<long> frames;               // the frames captured
  std::vector<std::string> arguments;     // the program's arguments
};

class DemoRun : public ::testing::Test {
 protected:
  DemoRun() {
    static const demo::DemoFiles files = demo::BuildDemoFiles();
    written_ = demo::WriteDemoFolder(files, DemoFolder());
  }

  std::filesystem::path DemoFolder() const { return folder_.path / "demo"; }
  std::filesystem::path CaptureFolder() const { return folder_.path / "capture"; }

  // Starts the program in the demo folder and waits for it: its exit status, or -1 when it
  // could not be started or did not exit by itself.
  int Run(const DemoRunSetup& setup) {
    if (!written_) return -1;
    std::string frames;
    for (const long frame : setup.frames) frames += (frames.empty() ? "" : ",") + std::to_string(frame);
    std::map<std::string, std::string> variables = {
        {"CALVADRINE_HEADLESS", "1"},
        {"CALVADRINE_MANUAL_CLOCK", "1"},
        {"CALVADRINE_TICK_LIMIT", std::to_string(setup.ticks)},
        {"CALVADRINE_INPUT_SCRIPT", std::string(CALVADRINE_DEMO_RUNS) + "/" + setup.script},
        {"CALVADRINE_CAPTURE_DIR", CaptureFolder().string()},
        {"CALVADRINE_CAPTURE_FRAMES", frames},
        // Only one copy of the program runs per user and lock folder: each run has its own.
        {"XDG_RUNTIME_DIR", folder_.path.string()}};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('='));
      if (!variables.contains(name) && name != "CALVADRINE_FRAME_LIMIT") environment.push_back(text);
    }
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    std::vector<std::string> argumentTexts = {CALVADRINE_PROGRAM};
    argumentTexts.insert(argumentTexts.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<char*> argv, envp;
    for (std::string& text : argumentTexts) argv.push_back(text.data());
    argv.push_back(nullptr);
    for (std::string& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);
    const std::string workingFolder = DemoFolder().string();

    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
      if (::chdir(workingFolder.c_str()) == 0) ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // A captured frame; an empty image when it was not captured.
  platform::Image Frame(long number) const {
    const std::string name = "frame_" + std::string(6 - std::to_string(number).size(), '0') + std::to_string(number) + ".png";
    platform::Image image;
    platform::readPng((CaptureFolder() / name).string(), image);
    return image;
  }

  ::testing::AssertionResult FrameMatches(long number, const std::string& reference) const {
    const platform::Image image = Frame(number);
    if (image.rgb.empty()) return ::testing::AssertionFailure() << "frame " << number << " was not captured";
    return testing_support::MatchesReference(image, reference, 24, 640 * 480 / 50);
  }

 private:
  testing_support::TempFolder folder_;
  bool written_ = false;
};

// The title, New game, and the first stage's opening cut-scene.
TEST_F(DemoRun, TitleToANewGameReachesTheFirstStagesOpeningCutScene) {
  constexpr long kTitleFrame = 60, kCutSceneFrame = 110;
  ASSERT_EQ(Run({"new_game.txt", kCutSceneFrame + 10, {kTitleFrame, kCutSceneFrame}, {}}), 0);
  EXPECT_TRUE(FrameMatches(kTitleFrame, "demo_title.png"));
  EXPECT_TRUE(FrameMatches(kCutSceneFrame, "demo_opening_cutscene.png"));
}

// Run 1 as far as the game carries it now: after the opening cut-scene the leader walks up to
// the elder, whose talk offers a choice; "yes" sets the talk's variable, so the elder thanks the
// hero (a line shown only then); the talk's end starts the cut-scene "meet".
TEST_F(DemoRun, WalkingUpToTheElderTalksAndTheChoiceStartsTheCutScene) {
  constexpr long kChoiceFrame = 640, kThanksFrame = 690, kMeetFrame = 765;
  ASSERT_EQ(Run({"talk_choice.txt", kMeetFrame + 5, {kChoiceFrame, kThanksFrame, kMeetFrame}, {}}), 0);
  EXPECT_TRUE(FrameMatches(kChoiceFrame, "demo_talk_choice.png"));
  EXPECT_TRUE(FrameMatches(kThanksFrame, "demo_talk_thanks.png"));
  EXPECT_TRUE(FrameMatches(kMeetFrame, "demo_meet_cutscene.png"));
}

}  // namespace
