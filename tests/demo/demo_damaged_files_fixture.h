// What the tests on damaged copies of the demo share: a file cut short, the settings file as the
// game writes it, the save folder's files, an engine tick as the engine runs it, the error box's
// text naming a file, a package's directory entries, the program naming a damaged file and ending
// or going on, the main window opened and closed, and the check that the game went on past the
// damage.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demo_fixture.h"
#include "engine/audio/qx_sound.h"
#include "engine/core/qx_core.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/system_config.h"
#include "game/flow/event_runner.h"
#include "game/interface/main_window.h"
#include "program_run.h"

namespace demo_testing {

// The story's state a refused battle must leave as it found it: the money, the items, the story
// flags, the events' run counts, whether the first hero knows his song, and the music's track.
struct DemoStoryState {
  int money = 0;
  std::vector<std::uint8_t> items;
  game::StoryFlagSet flags;
  std::vector<std::uint8_t> runCounts;
  bool songLearned = false;
  int track = 0;

  explicit DemoStoryState(game::CGameMain& gameMain)
      : money(game::g_gameDataBase.party.Money()), items(gameMain.itemPool->BuildSaveBlock()),
        flags(gameMain.eventRunner->Flags()),
        runCounts(gameMain.eventRunner->RunCounts().begin(), gameMain.eventRunner->RunCounts().end()),
        songLearned(game::g_gameDataBase.FindMainManSoul(1)->IsRecordUnlocked(demo::kDemoLearnedRecord)),
        track(QxCdGetTrack()) {}
  bool operator==(const DemoStoryState&) const = default;
};

// What a refused battle leaves: the story as `before`, but for the events' run counts, which
// read `runCounts`, and the leader within a unit of where he stood.
inline void ExpectTheStoryAsItWas(game::CGameMain& gameMain, const DemoStoryState& before,
                                  const std::vector<std::uint8_t>& runCounts, const float* stood) {
  DemoStoryState after(gameMain);
  EXPECT_EQ(after.runCounts, runCounts);
  after.runCounts = before.runCounts;
  EXPECT_TRUE(after == before) << "money " << after.money << ", song " << after.songLearned << ", track "
                               << after.track;
  float standing[3];
  gameMain.party.GetLeaderPlacement(standing, nullptr);
  EXPECT_NEAR(standing[0], stood[0], 1.0f);
  EXPECT_NEAR(standing[1], stood[1], 1.0f);
}

class DemoDamagedFiles : public DemoData {
 protected:
  // The file cut to half its length, as a copy broken off in the middle leaves it.
  void CutShort(const std::string& relative) {
    std::vector<std::uint8_t> bytes = Bytes(relative);
    ASSERT_GT(bytes.size(), 1u) << relative;
    bytes.resize(bytes.size() / 2);
    folder.write(relative, bytes);
  }
  // The settings file as the game writes it when it ends; its bytes.
  std::vector<std::uint8_t> WrittenSettings() {
    { const game::CSystemConfig defaults(nullptr); }  // written as it goes
    return Bytes("GhSys.cfg");
  }
  // The save folder's files by name with their bytes.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> SaveFiles() const {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    if (!std::filesystem::exists(folder.path / "save")) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path / "save")) {
      const std::string name = entry.path().filename().string();
      files.emplace_back(name, Bytes("save/" + name));
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  // One engine tick as the engine runs it: the mode step (slot 0), then the frame (slot 1);
  // true when the engine's loop has been asked to end.
  static bool TickEndsTheLoop(game::CGameMain& gameMain) {
    game::GameModeStepCallback(1);
    gameMain.OnFrame(1);
    return QxEngineIsQuitting() != 0;
  }
  static std::string ErrorBox(const std::string& file) { return "Error message: Error to load " + file + "!"; }
  static std::uint32_t FileWord(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  }
  // The program itself started in the demo folder, headless on the manual clock, for a damaged
  // file: it names `shown` in one error box; then, for a file it cannot go on without, it ends
  // with status 0 as a quit ends it, without showing a frame (the tick limit only a guard); for
  // one it goes on without, it shows its frames (the 100th captured) until the tick limit.
  void ExpectTheProgramToName(const std::string& shown, bool goesOn) const {
    const std::filesystem::path capture = folder.path / "capture", errors = folder.path / "errors.txt";
    std::filesystem::remove_all(capture);
    std::map<std::string, std::string> variables = {
        {"CALVADRINE_HEADLESS", "1"},         {"CALVADRINE_MANUAL_CLOCK", "1"},
        {"CALVADRINE_TICK_LIMIT", "300"},     {"CALVADRINE_CAPTURE_DIR", capture.string()},
        {"XDG_RUNTIME_DIR", folder.path.string()}};
    if (goesOn) {
      variables["CALVADRINE_TICK_LIMIT"] = "120";
      variables["CALVADRINE_CAPTURE_FRAMES"] = "100";
    }
    EXPECT_EQ(RunProgram({CALVADRINE_PROGRAM}, folder.path, variables, errors), 0);
    std::ifstream in(errors);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("[")) lines.push_back(line);
    EXPECT_EQ(lines, std::vector<std::string>{"[Error message] Error to load " + shown + "!"});
    if (goesOn)
      EXPECT_TRUE(std::filesystem::exists(capture / "frame_000100.png"));
    else
      EXPECT_FALSE(std::filesystem::exists(capture) && !std::filesystem::is_empty(capture));
  }
  // "msoul.res" with a 16-bit field of its directory's entry for the section of `type` set to
  // `value`: the field at `kMsoulEntryCount`, the section's record count, or `kMsoulEntrySize`,
  // its byte size. The directory's 12-byte entries start at byte 48, their number at byte 46,
  // each entry's type in the low 15 bits of its first word.
  static constexpr std::size_t kMsoulEntryCount = 4, kMsoulEntrySize = 6;
  void SetMsoulEntryField(int type, std::size_t field, std::uint16_t value) {
    std::vector<std::uint8_t> bytes = Bytes("resource/msoul.res");
    const std::size_t entries = bytes[46] | std::size_t{bytes[47]} << 8;
    for (std::size_t entry = 48; entry + 12 <= bytes.size() && entry < 48 + 12 * entries; entry += 12) {
      if ((bytes[entry] | (bytes[entry + 1] & 0x7f) << 8) != type) continue;
      bytes[entry + field] = static_cast<std::uint8_t>(value);
      bytes[entry + field + 1] = static_cast<std::uint8_t>(value >> 8);
      folder.write("resource/msoul.res", bytes);
      return;
    }
    ADD_FAILURE() << "msoul.res lists no section of type " << type;
  }
  // The directory entry of a package member by name; 0 when there is none.
  static std::size_t PackageEntryAt(const std::vector<std::uint8_t>& package, const std::string& member) {
    const std::uint32_t count = FileWord(package, 12);
    for (std::size_t entry = 16; entry < 16 + 44 * std::size_t{count}; entry += 44)
      if (std::strcmp(reinterpret_cast<const char*>(&package[entry + 4]), member.c_str()) == 0) return entry;
    return 0;
  }
};

// The same, for damage the game tells and goes on past: the settings as the game writes them and
// the save folder are taken before the test, to be found again once the game has gone.
class DemoDamagedFilesGoingOn : public DemoDamagedFiles {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.started && written);
    settings_ = WrittenSettings();
    ASSERT_FALSE(settings_.empty());
    saves_ = SaveFiles();
  }
  // The game goes on, and once it has gone the saves and the settings are as they were.
  void ExpectTheGameToGoOnAndLeaveSavesAndSettings(std::unique_ptr<game::CGameMain>& gameMain) {
    EXPECT_FALSE(TickEndsTheLoop(*gameMain));
    gameMain.reset();
    EXPECT_EQ(Bytes("GhSys.cfg"), settings_);
    EXPECT_EQ(SaveFiles(), saves_);
  }
  static void StepWhile(int limit, const std::function<bool()>& going) {
    for (int step = 0; step < limit && going(); ++step) game::GameModeStepCallback(1);
  }
  // The main window opened from the field on its role page and closed again.
  static void OpenAndCloseTheMainWindow(game::CGameMain& gameMain) {
    gameMain.OpenMainMenu();
    gameMain.OnFrame(1);  // the manager takes the window on
    auto* window = dynamic_cast<game::CVunMainWnd*>(game::g_gameUIController->mainResult.window);
    ASSERT_NE(window, nullptr);
    window->SelectPage(game::CVunMainWnd::kRolePage);
    gameMain.OnFrame(1);
    game::GameUICloseScreen();
    for (int frame = 0; frame < 3; ++frame) gameMain.OnFrame(1);
    StepWhile(60, [&gameMain] { return gameMain.mode != game::kModeField; });
    EXPECT_EQ(gameMain.mode, game::kModeField);
  }
  // The error boxes shown since `from` of them had been.
  std::vector<std::string> BoxTextsSince(std::size_t from) const {
    const std::vector<std::string> texts = BoxTexts();
    return {texts.begin() + static_cast<std::ptrdiff_t>(std::min(from, texts.size())), texts.end()};
  }

 private:
  std::vector<std::uint8_t> settings_;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> saves_;
};

}  // namespace demo_testing
