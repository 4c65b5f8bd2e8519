// The fixture of the scripted runs of the program itself (the demo_runs*_test.cpp files): a fresh
// copy of the demo, the program started in it headless on the manual clock, driven by an input
// script from tests/demo/runs/, ended by its tick limit; its captured frames compared with the
// project's own renderings (tests/fixtures/images/demo_*.png) and the files it leaves read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/assets/qx_images.h"
#include "game/components/byte_cursor.h"
#include "game/flow/field_interactions.h"
#include "game/flow/save_file_format.h"
#include "game/flow/save_party_sections.h"
#include "game/interface/gm_board.h"
#include "game/talk/talk_player_base.h"
#include "platform/png_reader.h"
#include "platform/presentation.h"
#include "program_run.h"
#include "reference_image.h"
#include "temp_folder.h"
#include "tools/demo/demo_files.h"

namespace demo_testing {

// A save slot the run left, read as the game reads it: its sections in table order.
struct DemoSavedSlot {
  std::vector<std::uint8_t> file;
  std::vector<game::SaveFileSection> sections;

  explicit DemoSavedSlot(std::vector<std::uint8_t> bytes) : file(std::move(bytes)) {
    if (auto visited = game::VisitSaveSections(file, game::kSlotSectionCount)) sections = std::move(visited->sections);
  }

  std::span<const std::uint8_t> Section(int type) const {
    for (const game::SaveFileSection& section : sections)
      if (section.entry.type == type) return section.bytes;
    return {};
  }

  // A 16-bit field of the summary; -1 without one.
  int SummaryField(std::size_t offset) const {
    const std::span<const std::uint8_t> summary = Section(game::kSaveSummarySection);
    if (summary.size() != game::kSaveSummaryLength) return -1;
    game::ByteCursor cursor(summary);
    cursor.Skip(offset);
    return cursor.I16();
  }

  // An attribute of a hero as the slot's hero souls keep it; -1 when the section is refused or
  // lacks the hero.
  int HeroAttribute(int heroId, int attribute) const {
    for (const game::SaveFileSection& section : sections) {
      if (section.entry.type != game::kSaveHeroSouls) continue;
      if (const auto souls = game::DecodeHeroSouls(section.bytes, section.entry.count))
        for (const game::CGDMainManSoul& soul : *souls)
          if (soul.id == heroId) return soul.GetAttribute(attribute);
    }
    return -1;
  }

  // The party's money; -1 when the party section is refused.
  int PartyMoney() const {
    const auto party = game::DecodePartySection(Section(game::kSavePartySection));
    return party ? party->Money() : -1;
  }

  // The value a talk variable takes when a talk player reads the slot's "Talk Data"; -1 when
  // the section is refused or lacks the variable.
  int TalkVariable(const std::string& name) const {
    const std::span<const std::uint8_t> section = Section(game::kSaveTalkData);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::tmpfile(), &std::fclose);
    if (!stream || section.empty() || std::fwrite(section.data(), 1, section.size(), stream.get()) != section.size())
      return -1;
    std::rewind(stream.get());
    game::CBaseTalkPlayer player;
    if (player.LoadVariables(stream.get()) <= 0) return -1;
    game::CVarExpr* variable = player.FindVariable(name);
    return variable ? variable->Evaluate() : -1;
  }
};

// The pixels of a rectangle (right and bottom excluded) of `frame` that have `ink`, leaving out
// those that had it in `before` too, when given: what was drawn over a picture; -1 when a frame
// is missing or the two differ in size.
inline int DemoInkPixels(const platform::Image& frame, const platform::Image* before, int left, int top, int right,
                  int bottom, bool (*ink)(const std::uint8_t* rgb)) {
  if (frame.rgb.empty() || (before && (before->width != frame.width || before->height != frame.height)))
    return -1;
  int count = 0;
  for (int y = top; y < bottom && y < frame.height; ++y)
    for (int x = left; x < right && x < frame.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 3;
      count += ink(&frame.rgb[at]) && !(before && ink(&before->rgb[at])) ? 1 : 0;
    }
  return count;
}

// An exit marker's yellow.
inline bool DemoMarkerYellow(const std::uint8_t* rgb) {
  const int r = rgb[0], g = rgb[1], b = rgb[2];
  return r > 100 && g > 90 && b < 60 && r > 2 * b;
}

// The elder's grey figure, lit or in shade: neither the field's green, the heroes' colours nor
// the sky's black.
inline bool DemoElderGrey(const std::uint8_t* rgb) {
  const int high = std::max({rgb[0], rgb[1], rgb[2]}), low = std::min({rgb[0], rgb[1], rgb[2]});
  return high > 30 && high - low < 30;
}
// Where the elder stands in the view of his talk: ahead of the leader, right of his body. Every
// frame of the talk shows thousands of the figure's pixels there, none when the leader's body
// hides him.
constexpr int kDemoElderLeft = 400, kDemoElderTop = 80, kDemoElderRight = 560, kDemoElderBottom = 300;
constexpr int kDemoElderLeastPixels = 1000;

// The battle display's gauges: the hero's life bar (the top one) and the item box, in the
// upper left corner.
constexpr int kDemoLifeBarLeft = 544, kDemoLifeBarTop = 11, kDemoLifeBarRight = 624, kDemoLifeBarBottom = 16;
constexpr int kDemoItemBoxRight = 46, kDemoItemBoxBottom = 45;

// A gauge bar's red.
inline bool DemoGaugeRed(const std::uint8_t* rgb) { return rgb[0] > 150 && rgb[1] < 110 && rgb[2] < 90; }

// The length of the life bar in a frame: the columns that show its red.
inline int DemoLifeBarLength(const platform::Image& frame) {
  int length = 0;
  for (int x = kDemoLifeBarLeft; x < kDemoLifeBarRight; ++x)
    length += DemoInkPixels(frame, nullptr, x, kDemoLifeBarTop, x + 1, kDemoLifeBarBottom, DemoGaugeRed) > 0 ? 1 : 0;
  return length;
}

// The first hero's blue.
inline bool DemoHeroBlue(const std::uint8_t* rgb) { return rgb[2] > rgb[0] + 40 && rgb[2] > rgb[1] + 30; }
// The first hero's blue, bare or under the see-through slime's green: blue well over its red and
// not far under its green (the bare slime's green lies far over its blue).
inline bool DemoHeroSeen(const std::uint8_t* rgb) { return rgb[2] + 15 > rgb[1] && rgb[2] > rgb[0] + 20; }
// The night sky over the battle's field.
inline bool DemoSkyBlack(const std::uint8_t* rgb) { return rgb[0] < 20 && rgb[1] < 20 && rgb[2] < 20; }
// The slime, bare or seen through the hero's see-through body: green over its red, and bluer
// than the field's grass, whose blue lies under its red.
inline bool DemoSlimeSeen(const std::uint8_t* rgb) { return rgb[1] > rgb[0] + 30 && rgb[2] > rgb[0]; }
// The slime in any of its looks where the heroes' red or blue, the grass and the sky are not: its
// green, bare or seen through a see-through hero, or tinted the red of the mark the second
// hero's facing puts on it (brown over its green), or its club (the red gauges left to the
// caller).
inline bool DemoSlimeAnyTint(const std::uint8_t* rgb) {
  const int r = rgb[0], g = rgb[1], b = rgb[2];
  return (g > r + 30 && b > r) || (r > g && g >= b && r < 200);
}
// The slime seen through the hero's see-through body on the device path: its green with the
// hero's blue laid over it, bluer than the bare slime.
inline bool DemoSlimeThroughHero(const std::uint8_t* rgb) {
  return rgb[1] > rgb[0] + 20 && rgb[2] > rgb[0] + 20 && 10 * rgb[2] > 7 * rgb[1];
}

// The pixels of a frame with `ink` whose right-hand neighbour has `next`: the software path's
// stipple, which shows a see-through surface as every other pixel of it over what lies behind.
inline int DemoStipplePairs(const platform::Image& frame, bool (*ink)(const std::uint8_t* rgb),
                            bool (*next)(const std::uint8_t* rgb)) {
  int count = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x + 1 < frame.width; ++x) {
      const std::uint8_t* at = &frame.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                           static_cast<std::size_t>(x)) * 3];
      count += ink(at) && next(at + 3) ? 1 : 0;
    }
  return count;
}

// The slime seen through the hero's see-through body: blended on the device path, through the
// stipple on the software path (the slime's pixels beside his).
inline int DemoSlimeThroughHeroPixels(const platform::Image& frame, bool software) {
  return software ? DemoStipplePairs(frame, DemoSlimeSeen, DemoHeroBlue)
                  : DemoInkPixels(frame, nullptr, 0, 0, frame.width, frame.height, DemoSlimeThroughHero);
}

// A picture file of the demo as the game's image reader takes it; nullopt when it is missing or
// refused.
inline std::optional<QxDib> DemoBmpPicture(const std::filesystem::path& file) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.c_str(), "rb"), &std::fclose);
  const std::optional<QxFileSpan> span = stream ? QxFileSpan::rest(stream.get()) : std::nullopt;
  return span ? QxImageReadBmp(*span) : std::nullopt;
}

// The pointer's shapes that a frame shows at the view's centre: each whose cell, laid with its
// hot spot on the centre, is in the frame at some step of its animation, every pixel of the
// picture but its colour key (pure blue) within the 16-bit display's rounding.
inline std::vector<int> DemoPointerShapesShown(const platform::Image& frame, const QxDib& picture) {
  constexpr int kCell = game::CGMMouse::kCellSize, kRounding = 8, kCentreX = 320, kCentreY = 240;
  if (frame.rgb.empty() || picture.bitsPerPixel != 24 || std::abs(picture.height) < game::CGMMouse::kShapeCount * kCell)
    return {};
  const auto near = [](int a, int b) { return std::abs(a - b) <= kRounding; };
  const auto stepShown = [&](int shape, int step, int left, int top) {
    for (int y = 0; y < kCell; ++y) {
      const std::uint8_t* row = picture.rowFromTop(shape * kCell + y);
      for (int x = 0; x < kCell; ++x) {
        const std::uint8_t* bgr = row + 3 * (step * kCell + x);
        if (bgr[0] == 255 && bgr[1] == 0 && bgr[2] == 0) continue;
        const int frameX = left + x, frameY = top + y;
        if (frameX < 0 || frameX >= frame.width || frameY < 0 || frameY >= frame.height) return false;
        const std::uint8_t* rgb = &frame.rgb[(static_cast<std::size_t>(frameY) * static_cast<std::size_t>(frame.width) +
                                              static_cast<std::size_t>(frameX)) * 3];
        if (!near(rgb[0], bgr[2]) || !near(rgb[1], bgr[1]) || !near(rgb[2], bgr[0])) return false;
      }
    }
    return true;
  };
  std::vector<int> shown;
  for (int shape = 0; shape < game::CGMMouse::kShapeCount; ++shape) {
    const auto [hotX, hotY] = game::CGMMouse::HotSpot(shape);
    for (int step = 0; (step + 1) * kCell <= picture.width; ++step)
      if (stepShown(shape, step, kCentreX - hotX, kCentreY - hotY)) {
        shown.push_back(shape);
        break;
      }
  }
  return shown;
}

// Frames of the run of the talk, the battle, the save and the load; where the run allows, each
// lies in a stretch of frames that all show the same picture, so a frame more or less does not
// matter.
// field: the party set down at the village entrance after the battle (right after the new
// game's stage load the leader already walks); board: there, the message board showing the song
// the leader has just learned.
struct DemoRunOneFrames {
  long title, field, choice, thanks, meet, battle, board, saved, loaded;
};
// Frames of a run of the first hero's killing shot: his aim at its large circle, the death
// camera on the slime, the slime tipping over, the last of its death (lying), and the victory
// view.
struct DemoShotKillFrames {
  long aim, killed, fall, fallEnd, victory;
};
// Frames of a run of the first hero's aim cut short by Escape: the aim at its large circle, the
// game-over picture, the title, and the next game's opening cut-scene and village.
struct DemoAimEscapedFrames {
  long aim, gameOver, title, opening, village;
};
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
    std::vector<std::string> arguments = {CALVADRINE_PROGRAM};
    arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
    return demo_testing::RunProgram(std::move(arguments), DemoFolder(), variables);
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
    return testing_support::MatchesReference(image, reference, kDemoRunTolerance, kDemoRunAllowedPixels);
  }

  // Two captured frames show the same picture, within the references' tolerance.
  ::testing::AssertionResult FramesMatch(long first, long second) const {
    const platform::Image a = Frame(first), b = Frame(second);
    if (a.rgb.empty() || b.rgb.empty())
      return ::testing::AssertionFailure() << "frame " << (a.rgb.empty() ? first : second) << " was not captured";
    const int differing = testing_support::CountDifferingPixels(a, b, kDemoRunTolerance);
    if (differing >= 0 && differing <= kDemoRunAllowedPixels) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frames " << first << " and " << second << ": " << differing
                                         << " pixels differ";
  }

  // A rectangle (right and bottom excluded) of a captured frame shows what the reference shows
  // there, every pixel within the tolerance: for what is too small for a frame's allowance.
  // The main window's role page at `frame` as the reference shows it, the frames 10 before and
  // after alike, its level, experience and money compared pixel by pixel.
  void ExpectTheRolePage(long frame, const std::string& reference) {
    EXPECT_TRUE(FrameMatches(frame, reference));
    EXPECT_TRUE(FramesMatch(frame - 10, frame + 10));
    EXPECT_TRUE(RegionMatchesReference(frame, reference, 524, 60, 600, 122))
        << "the level, the experience and the next level's";
    EXPECT_TRUE(RegionMatchesReference(frame, reference, 505, 318, 560, 342)) << "the money";
  }
  ::testing::AssertionResult RegionMatchesReference(long number, const std::string& reference, int left, int top,
                                                    int right, int bottom) const {
    const platform::Image image = Frame(number);
    platform::Image expected;
    if (image.rgb.empty() || !platform::readPng(std::string(CALVADRINE_FIXTURES) + "/images/" + reference, expected) ||
        expected.width != image.width || expected.height != image.height)
      return ::testing::AssertionFailure() << "frame " << number << " or " << reference << " missing";
    const int differing = DifferingPixelsIn(image, expected, left, top, right, bottom);
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels of frame " << number << " differ from " << reference
                                         << " in (" << left << ", " << top << ") - (" << right << ", " << bottom << ")";
  }

  // A rectangle of two captured frames shows the same, every pixel within the tolerance.
  ::testing::AssertionResult RegionsMatch(long first, long second, int left, int top, int right, int bottom) const {
    const platform::Image a = Frame(first), b = Frame(second);
    if (a.rgb.empty() || b.rgb.empty() || a.width != b.width || a.height != b.height)
      return ::testing::AssertionFailure() << "frame " << (a.rgb.empty() ? first : second) << " was not captured";
    const int differing = DifferingPixelsIn(a, b, left, top, right, bottom);
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels of frames " << first << " and " << second
                                         << " differ in (" << left << ", " << top << ") - (" << right << ", " << bottom
                                         << ")";
  }

  // The bytes of a file the run left in the demo folder (a relative path of '/' parts).
  std::vector<std::uint8_t> FileBytes(const std::string& relative) const {
    std::ifstream in(DemoFolder() / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Run 1 (and, with its own references, run 2 on the software path): after the title and the
  // opening cut-scene the leader walks up to the elder, whose talk offers a choice; "yes" sets the
  // talk's variable, so the elder thanks the hero (a line shown only then); the talk's end starts
  // the cut-scene "meet", whose question answered "yes" starts the slime's battle, which the hero
  // wins; the party is back at the village entrance, where the message board shows the song the
  // leader learned for it. The game is saved into the first record, the title opened from the
  // main window and the record loaded from the title.
  void CheckTalkBattleSaveLoadRun(const DemoRunOneFrames& at, const std::string& referencePrefix) const {
    EXPECT_TRUE(FrameMatches(at.title, "demo_title.png"));
    EXPECT_TRUE(FrameMatches(at.field, referencePrefix + "field.png"));
    EXPECT_TRUE(FrameMatches(at.choice, referencePrefix + "talk_choice.png"));
    EXPECT_TRUE(FrameMatches(at.thanks, referencePrefix + "talk_thanks.png"));
    // The elder stays in view through his talk, beside the leader.
    for (const long frame : {at.choice, at.thanks})
      EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, kDemoElderLeft, kDemoElderTop, kDemoElderRight, kDemoElderBottom,
                              DemoElderGrey),
                kDemoElderLeastPixels)
          << "the elder at frame " << frame;
    EXPECT_TRUE(FrameMatches(at.meet, referencePrefix + "meet_cutscene.png"));
    EXPECT_TRUE(FrameMatches(at.battle, referencePrefix + "battle_start.png"));
    EXPECT_TRUE(FrameMatches(at.board, referencePrefix + "learned_board.png"));
    EXPECT_TRUE(FrameMatches(at.loaded, referencePrefix + "field_loaded.png"));
    // The load puts back what the save kept: the same picture of the field.
    EXPECT_TRUE(FramesMatch(at.saved, at.loaded));

    // The first record holds the demo's first stage (scene-table entry 1) with the first hero
    // leading, and the talk's variable as the answer set it.
    const DemoSavedSlot slot(FileBytes("save/GhSave00.sav"));
    ASSERT_FALSE(slot.sections.empty()) << "no readable first record";
    EXPECT_EQ(slot.SummaryField(game::SaveSummaryField::kSceneIndex), 1);
    EXPECT_EQ(slot.SummaryField(game::SaveSummaryField::kLeaderId), 1);
    EXPECT_EQ(slot.TalkVariable("helped"), 1);
  }

  // Runs 16 and 19 (the device and the software path): the first hero's aim, taken with the view
  // turned toward the slime and level, shows the slime under the large circle; the death camera
  // looks at it from the point before it, through the hero who stands there: the slime in view
  // all through its death, from the blow until it lies gone over, lower than it stood; the
  // victory view shows the hero. (The camera turns down after the creature step by step: no two
  // frames of the death show the same picture.) The software path draws every other row, and a
  // see-through body as a stipple over what lies behind: a quarter of a device frame's pixels
  // show the slime through the hero. The
  // slime, higher than the orbit's eye so that the level view finds it, fills much of the death
  // camera's view until it has gone over.
  void CheckShotKillRun(const DemoShotKillFrames& at, const std::string& referencePrefix, bool software) const {
    EXPECT_TRUE(FrameMatches(at.aim, referencePrefix + "shot_aim.png"));
    EXPECT_TRUE(FramesMatch(at.aim - 14, at.aim + 16));
    EXPECT_TRUE(FrameMatches(at.killed, referencePrefix + "shot_kill.png"));
    EXPECT_TRUE(FrameMatches(at.fall, referencePrefix + "shot_slime_falls.png"));
    EXPECT_TRUE(FrameMatches(at.victory, referencePrefix + "shot_victory.png"));
    const int rows = software ? 2 : 1;
    // The slime under the circle the script clicks, and much of it in the aim's view.
    const platform::Image aim = Frame(at.aim);
    EXPECT_GT(DemoInkPixels(aim, nullptr, kShotCircleX - 20, kShotCircleY - 20, kShotCircleX + 20, kShotCircleY + 20,
                            DemoSlimeSeen),
              600 / rows);
    EXPECT_GT(DemoInkPixels(aim, nullptr, 0, 0, 640, 480, DemoSlimeSeen), 25000 / rows);
    // In every fourth frame of its death: the slime, much of it seen through the hero; at its
    // end it lies, showing far less of itself than as it was struck.
    const int throughHero = software ? 4 : 1;
    for (long frame = at.killed; frame <= at.fallEnd; frame += 4) {
      const platform::Image death = Frame(frame);
      EXPECT_GT(DemoInkPixels(death, nullptr, 0, 0, 640, 480, DemoSlimeSeen), 15000 / rows) << "frame " << frame;
      EXPECT_GT(DemoSlimeThroughHeroPixels(death, software), 10000 / throughHero) << "frame " << frame;
    }
    EXPECT_LT(DemoInkPixels(Frame(at.fallEnd), nullptr, 0, 0, 640, 480, DemoSlimeSeen) * 2,
              DemoInkPixels(Frame(at.killed), nullptr, 0, 0, 640, 480, DemoSlimeSeen));
    EXPECT_GT(DemoInkPixels(Frame(at.victory), nullptr, 0, 0, 640, 480, DemoHeroBlue), 2000 / rows);
  }
  // The frames CheckShotKillRun looks at.
  static std::vector<long> ShotKillCapturedFrames(const DemoShotKillFrames& at) {
    std::vector<long> frames = {at.aim - 14, at.aim, at.aim + 16, at.fall, at.victory};
    for (long frame = at.killed; frame <= at.fallEnd; frame += 4) frames.push_back(frame);
    return frames;
  }
  // Runs 21 and 22 (the device and the software path): the first hero's aim shows its large
  // circle (compared with the aim of runs 16 and 19); Escape while it is up ends the battle, a
  // loss: the game-over picture and the title (2D screens, the same on both paths), the next
  // game's opening cut-scene and its village show nothing of the battle (each compared; the
  // opening and the village show what a first new game shows); the circle, small beside the
  // frames' allowance, is looked for by its yellow where it stood.
  void CheckAimEscapedRun(const DemoAimEscapedFrames& at, const std::string& referencePrefix) const {
    EXPECT_TRUE(FrameMatches(at.aim, referencePrefix + "shot_aim.png"));
    EXPECT_TRUE(FrameMatches(at.gameOver, "demo_aim_escaped_game_over.png"));
    EXPECT_TRUE(FrameMatches(at.title, "demo_aim_escaped_title.png"));
    EXPECT_TRUE(FrameMatches(at.opening, referencePrefix + "opening_cutscene.png"));
    EXPECT_TRUE(FramesMatch(at.opening - 6, at.opening + 6));
    EXPECT_TRUE(FrameMatches(at.village, referencePrefix + "new_game_village.png"));
    EXPECT_TRUE(FramesMatch(at.village - 10, at.village + 10));
    const auto circleYellow = [this](long frame) {
      return DemoInkPixels(Frame(frame), nullptr, kShotCircleX - 30, kShotCircleY - 30, kShotCircleX + 30,
                           kShotCircleY + 30, DemoMarkerYellow);
    };
    EXPECT_GT(circleYellow(at.aim), 100);
    for (const long frame : {at.gameOver, at.title, at.opening, at.village})
      EXPECT_EQ(circleYellow(frame), 0) << "the circle at frame " << frame;
  }
  // The frames CheckAimEscapedRun looks at.
  static std::vector<long> AimEscapedCapturedFrames(const DemoAimEscapedFrames& at) {
    return {at.aim,         at.gameOver,      at.title,   at.opening - 6, at.opening,
            at.opening + 6, at.village - 10, at.village, at.village + 10};
  }

  // Runs 15 and 20 (the device and the software path, the software run `offset` frames later,
  // its hero choice first): the forest slime comes up on the first hero's left in the level view
  // the battle opens with and strikes him, in view in every frame of the close fight; the right
  // button while he recovers opens the command menu once he has recovered, the view still level
  // (the sky looked for right of the slime); after his run the slime stands at his back,
  // see-through, without blinking: he is seen under it in every second frame. Turned round to it
  // (the slime in view in every frame while it strikes him), he lunges and stuns it: it stands
  // in its stunned pose, and the fight is won, the victory view showing him without it. In the
  // next fight he grabs at it as it comes up: it reels in every second frame of the grab as its
  // club is wrested from it, and that fight is won too.
  void CheckRecoveryLungeGrabRun(long offset, const std::string& referencePrefix, bool software) const {
    const int rows = software ? 2 : 1;
    const auto at = [offset](long deviceFrame) { return deviceFrame + offset; };
    const auto inkIn = [this](long frame, bool (*ink)(const std::uint8_t*)) {
      return DemoInkPixels(Frame(frame), nullptr, 0, 0, 640, 480, ink);
    };
    EXPECT_TRUE(FrameMatches(at(kRecoveryMenuFrame), referencePrefix + "recovery_menu.png"));
    EXPECT_TRUE(FramesMatch(at(kRecoveryMenuFrame - 4), at(kRecoveryMenuFrame + 4)));
    EXPECT_TRUE(FrameMatches(at(kRecoveryBehindFrame), referencePrefix + "slime_behind_after_run.png"));
    EXPECT_TRUE(FramesMatch(at(kRecoveryBehindFrame - 10), at(kRecoveryBehindFrame + 20)));
    for (const long frame : {kRecoveringFrame, kRecoveryMenuFrame})
      EXPECT_GT(DemoInkPixels(Frame(at(frame)), nullptr, 400, 60, 640, 150, DemoSkyBlack), 18000 / rows)
          << "frame " << at(frame);
    for (const auto& [first, last] : {std::pair{kRecoveryCloseFightFrame, kRecoveringFrame - 2},
                                      std::pair{kRecoveryTurnedFrame, kRecoveryLungeFrame - 4}})
      for (long frame = first; frame <= last; ++frame)
        EXPECT_GT(inkIn(at(frame), DemoSlimeSeen), 20000 / rows) << "the slime in the close fight, frame " << at(frame);
    for (long frame = kRecoveryStandingBehindFrame; frame <= kRecoveryLastBehindFrame; frame += 2)
      EXPECT_GT(inkIn(at(frame), DemoHeroSeen), 2500 / rows) << "the hero under the slime, frame " << at(frame);
    EXPECT_TRUE(FrameMatches(at(kRecoveryStunnedFrame), referencePrefix + "lunge_stuns.png"));
    for (long frame = kRecoveryLungeFrame + 2; frame < kRecoveryLungeVictoryFrame; frame += 2)
      EXPECT_GT(inkIn(at(frame), DemoSlimeSeen), 15000 / rows) << "the stunned slime, frame " << at(frame);
    EXPECT_TRUE(FrameMatches(at(kRecoveryGrabFrame), referencePrefix + "grab_wrests_club.png"));
    for (long frame = kRecoveryGrabStartFrame; frame < kRecoveryGrabVictoryFrame; frame += 2)
      EXPECT_GT(inkIn(at(frame), DemoSlimeSeen), 8000 / rows) << "the reeling slime, frame " << at(frame);
    EXPECT_TRUE(FrameMatches(at(kRecoveryVictoryFrame), referencePrefix + "grab_victory.png"));
    // Each fight won: its victory view, from the fight's end on, shows the hero cheering and
    // nothing of the slime, which a fight that went on would show beside him.
    for (const long start : {kRecoveryLungeVictoryFrame, kRecoveryGrabVictoryFrame})
      for (long frame = start + 2; frame <= start + 30; frame += 4) {
        EXPECT_LT(inkIn(at(frame), DemoSlimeSeen), 50) << "the slime after the fight, frame " << at(frame);
        EXPECT_GT(inkIn(at(frame), DemoHeroBlue), 500 / rows) << "the hero after the fight, frame " << at(frame);
      }
  }
  // The frames CheckRecoveryLungeGrabRun looks at, on the device path.
  static std::vector<long> RecoveryLungeGrabCapturedFrames(long offset) {
    std::vector<long> frames = {kRecoveryMenuFrame - 4,   kRecoveryMenuFrame + 4,     kRecoveryBehindFrame - 10,
                                kRecoveryBehindFrame,     kRecoveryBehindFrame + 20,  kRecoveryStunnedFrame,
                                kRecoveryGrabFrame,       kRecoveryVictoryFrame};
    for (long frame = kRecoveryCloseFightFrame; frame <= kRecoveryMenuFrame; ++frame) frames.push_back(frame);
    for (long frame = kRecoveryTurnedFrame; frame <= kRecoveryLungeFrame - 4; ++frame) frames.push_back(frame);
    for (long frame = kRecoveryStandingBehindFrame; frame <= kRecoveryLastBehindFrame; frame += 2) frames.push_back(frame);
    for (long frame = kRecoveryLungeFrame + 2; frame <= kRecoveryLungeVictoryFrame + 30; frame += 2) frames.push_back(frame);
    for (long frame = kRecoveryGrabStartFrame; frame <= kRecoveryGrabVictoryFrame + 30; frame += 2) frames.push_back(frame);
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    for (long& frame : frames) frame += offset;
    return frames;
  }
  // Run 15's frames: the slime near in the opening's view; the hero recovering from its blow;
  // the command menu open; the slime standing behind him from a third of a second after it
  // stepped into the way, compared there, until the view turns him round; turned to it; the
  // lunge, the stunned slime, the victory view's first frames; the grab's start, the reel, the
  // victory view's first frames and the victory view compared. (The runs capture every second
  // frame of the lunge and the grab, their checks look at even frames.)
  static constexpr long kRecoveryCloseFightFrame = 680, kRecoveringFrame = 705, kRecoveryMenuFrame = 712,
                        kRecoveryStandingBehindFrame = 840, kRecoveryBehindFrame = 900,
                        kRecoveryLastBehindFrame = 1000, kRecoveryTurnedFrame = 1100, kRecoveryLungeFrame = 1146,
                        kRecoveryStunnedFrame = 1154, kRecoveryLungeVictoryFrame = 1164,
                        kRecoveryGrabStartFrame = 1508, kRecoveryGrabFrame = 1522,
                        kRecoveryGrabVictoryFrame = 1542, kRecoveryVictoryFrame = 1600;

  // Where the shot's scripts click the large circle.
  static constexpr int kShotCircleX = 190, kShotCircleY = 250;

  // Pixels of a rectangle (right and bottom excluded) that have `ink` in the second frame and
  // did not have it in the first: what was drawn over the same picture; -1 when a frame is
  // missing.
  int InkAdded(long first, long second, int left, int top, int right, int bottom,
               bool (*ink)(const std::uint8_t* rgb)) const {
    const platform::Image before = Frame(first);
    if (before.rgb.empty()) return -1;
    return DemoInkPixels(Frame(second), &before, left, top, right, bottom, ink);
  }

  static constexpr int kDemoRunTolerance = 24, kDemoRunAllowedPixels = 640 * 480 / 50;

 private:
  // The pixels of a rectangle of two pictures of one size that differ beyond the tolerance.
  static int DifferingPixelsIn(const platform::Image& a, const platform::Image& b, int left, int top, int right,
                               int bottom) {
    int differing = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x)) * 3;
        for (std::size_t channel = 0; channel < 3; ++channel)
          if (std::abs(a.rgb[at + channel] - b.rgb[at + channel]) > kDemoRunTolerance) {
            ++differing;
            break;
          }
      }
    return differing;
  }

  testing_support::TempFolder folder_;
  bool written_ = false;
};

}  // namespace demo_testing
