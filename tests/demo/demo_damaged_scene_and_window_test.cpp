// Unusual and damaged files of the demo that change what the player sees, played through the game
// object: a light of the village's "a004.SB" that cannot light (intensity -1, a colour that is no
// number), told once a run and left out, the village lit by its other lights; a sun warmer than
// white (a red of 1.5), which lights untold; and the level-up picture "levelup0" one pixel wide,
// told once, the battle won with a level-up settled, its window made without the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "demo_battle_steps.h"
#include "game/data/game_database.h"
#include "platform/presentation.h"
#include "platform/random.h"
#include "tools/formats/image_writer.h"

namespace {

using demo_testing::BattleKind;

// A binary scene's light records: 72 bytes each, their colour at 44 (three floats), their
// intensity at 56.
constexpr std::size_t kLightBytes = 72;
constexpr std::size_t kLightColourAt = 44;
constexpr std::size_t kLightIntensityAt = 56;
constexpr std::size_t kLightSection = 7;
// The steps past the field's fade-in.
constexpr int kFadeInSteps = 60;

void SetFloat(std::vector<std::uint8_t>& bytes, std::size_t at, float value) {
  std::memcpy(&bytes[at], &value, sizeof value);
}

class DemoDamagedSceneAndWindow : public demo_testing::DemoBattleEnds {
 protected:
  // The entry of a section in a binary scene's table: 16 bytes from byte 20.
  static std::size_t SectionEntry(std::size_t section) { return 20 + 16 * section; }
  // The first light record: past the header, the table and the sections before the lights, each
  // as long as its entry says.
  static std::size_t FirstLightAt(const std::vector<std::uint8_t>& scene) {
    const std::size_t sections = scene[18] | static_cast<std::size_t>(scene[19]) << 8;
    std::size_t at = SectionEntry(sections);
    for (std::size_t section = 0; section < kLightSection; ++section) at += FileWord(scene, SectionEntry(section) + 12);
    return at;
  }
  // The village with a second sun, a copy of its own that `damage` changes.
  std::vector<std::uint8_t> VillageWithASecondSun(void (*damage)(std::vector<std::uint8_t>& sun)) {
    std::vector<std::uint8_t> village = Bytes("scenes/a004.SB");
    const std::size_t sun = FirstLightAt(village);
    EXPECT_EQ(village[SectionEntry(kLightSection) + 2], 1) << "the village has one light";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&village[sun])), "sun");
    std::vector<std::uint8_t> copy(village.begin() + static_cast<std::ptrdiff_t>(sun),
                                   village.begin() + static_cast<std::ptrdiff_t>(sun + kLightBytes));
    damage(copy);
    village.insert(village.begin() + static_cast<std::ptrdiff_t>(sun + kLightBytes), copy.begin(), copy.end());
    village[SectionEntry(kLightSection) + 2] = 2;
    const std::uint32_t bytes = 2 * kLightBytes;
    std::memcpy(&village[SectionEntry(kLightSection) + 12], &bytes, sizeof bytes);
    return village;
  }
  // The village without its light, as a file that has none.
  static std::vector<std::uint8_t> WithoutItsSun(std::vector<std::uint8_t> village) {
    const auto sun = village.begin() + static_cast<std::ptrdiff_t>(FirstLightAt(village));
    village.erase(sun, sun + static_cast<std::ptrdiff_t>(kLightBytes));
    village[SectionEntry(kLightSection) + 2] = 0;
    std::memset(&village[SectionEntry(kLightSection) + 12], 0, 4);
    return village;
  }
  // A new game in the field, the game's random sequence started as the game object starts it, and
  // the frame it then shows, as 8-bit RGB.
  std::vector<std::uint8_t> FieldFrame(game::CGameMain& gameMain) {
    platform::srand(1);
    gameMain.NewGame(0);
    EnterTheField(gameMain);
    EXPECT_EQ(gameMain.mode, game::kModeField);
    demo_testing::DemoSteps(kFadeInSteps);
    gameMain.OnFrame(1);
    return platform::renderArea(*g_world->primary, platform::Rect{0, 0, 640, 480}).rgb;
  }
};

// A damage done to a copy of the village's sun record.
struct SunDamage {
  const char* what;
  void (*damage)(std::vector<std::uint8_t>& sun);
};

void PrintTo(const SunDamage& damage, std::ostream* out) { *out << damage.what; }

class DemoDamagedVillageLight : public DemoDamagedSceneAndWindow, public ::testing::WithParamInterface<SunDamage> {};

// A second sun in the village, a copy of its own with intensity -1 or with a colour that is no
// number: it is left out, the village lit by its sun alone as the whole file lights it, and the
// file is told once a run, however often the village loads.
TEST_P(DemoDamagedVillageLight, IsLeftOutAndToldOnceARun) {
  auto gameMain = StartGame();
  const std::vector<std::uint8_t> lit = FieldFrame(*gameMain);
  ASSERT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  folder.write("scenes/a004.SB", VillageWithASecondSun(GetParam().damage));
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    EXPECT_EQ(FieldFrame(*gameMain), lit) << "the village is not lit as its sun lights it";
    EXPECT_EQ(gameMain->currentScene->world->Lights().size(), 1u);
    EXPECT_EQ(gameMain->currentScene->GetLightCount(), 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("scenes\\a004.SB")});
  }
  ExpectTheFieldToTakeInput(*gameMain);
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoDamagedVillageLight,
    ::testing::Values(
        SunDamage{"intensity -1",
                  [](std::vector<std::uint8_t>& sun) { SetFloat(sun, kLightIntensityAt, -1); }},
        SunDamage{"a colour that is no number", [](std::vector<std::uint8_t>& sun) {
                    SetFloat(sun, kLightColourAt + 4, std::numeric_limits<float>::quiet_NaN());
                  }}));

// The village's own sun with intensity -1: left out and told, the village shown as a village
// without lights shows, lit by the world's ambient light, not darkened by the sun.
TEST_F(DemoDamagedSceneAndWindow, TheVillagesOwnSunDarkIsLeftOut) {
  std::vector<std::uint8_t> dark = Bytes("scenes/a004.SB");
  auto gameMain = StartGame();
  folder.write("scenes/a004.SB", WithoutItsSun(dark));
  const std::vector<std::uint8_t> unlit = FieldFrame(*gameMain);
  ASSERT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  SetFloat(dark, FirstLightAt(dark) + kLightIntensityAt, -1);
  folder.write("scenes/a004.SB", dark);
  EXPECT_EQ(FieldFrame(*gameMain), unlit) << "the dark sun darkens the village";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("scenes\\a004.SB")});
  EXPECT_TRUE(gameMain->currentScene->world->Lights().empty());
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The village's sun with a red of 1.5, a warm light: it loads untold, each time the village
// loads, the village is drawn lit (not as a village without its sun), and the engine's light
// holds the red as given, lighting by its colour times its intensity.
TEST_F(DemoDamagedSceneAndWindow, AWarmSunLightsTheVillageUntold) {
  std::vector<std::uint8_t> village = Bytes("scenes/a004.SB");
  auto gameMain = StartGame();
  folder.write("scenes/a004.SB", WithoutItsSun(village));
  const std::vector<std::uint8_t> unlit = FieldFrame(*gameMain);
  SetFloat(village, FirstLightAt(village) + kLightColourAt, 1.5f);
  folder.write("scenes/a004.SB", village);
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    EXPECT_NE(FieldFrame(*gameMain), unlit) << "the warm sun does not light the village";
    ASSERT_EQ(gameMain->currentScene->world->Lights().size(), 1u);
    float colour[3] = {};
    QxLightGetParams(gameMain->currentScene->world->Lights()[0], nullptr, colour, nullptr);
    EXPECT_EQ(colour[0], 1.5f);
    EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  }
  ExpectTheFieldToTakeInput(*gameMain);
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The level-up picture one pixel wide, where its window is 232 x 250: it cannot be drawn, and is
// told once as the battle display is built; the window is made without it. A battle won with a
// level-up settles, the level-up's values shown where its window stands without the picture, its
// click passes, and the field follows.
TEST_F(DemoDamagedSceneAndWindow, ALevelUpPictureOnePixelWideIsToldAndTheWindowMadeWithoutIt) {
  formats::Picture strip;
  strip.width = 1;
  strip.height = 250;
  strip.bitsPerPixel = 24;
  strip.pixels.assign(static_cast<std::size_t>(strip.height) * 3, 200);
  folder.write("image/levelup0.bmp", formats::bmpImage(strip));
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("image\\levelup0.bmp")});
  game::CBattleSys& battle = *gameMain->battleSystem;
  const game::vkt::CSpriteWnd& levelUp = battle.display.LevelUpWindow();
  EXPECT_EQ(levelUp.MainImage(), 0u);
  ASSERT_FALSE(levelUp.TextAreas().empty());
  EXPECT_NE(levelUp.Parent(), nullptr);

  game::CGDMainManSoul& leader = *game::g_gameDataBase.FindMainManSoul(1);
  gameMain->ChangeLeaderAttribute(2, 0, 95);  // five short of the next level
  ASSERT_NO_FATAL_FAILURE(AskForTheBattle(*gameMain, BattleKind::kConsoleFight));
  ASSERT_EQ(gameMain->mode, game::kModeBattle);
  ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
  FellTheEnemies(battle);
  ASSERT_NO_FATAL_FAILURE(StepToTheVictoryPhase(battle, game::CSysState::kResultShown, true));
  EXPECT_TRUE(battle.display.ResultWindow().Has(game::vkt::CSpriteWnd::kVisible));
  demo_testing::DemoClick(320, 240);
  EXPECT_TRUE(levelUp.Has(game::vkt::CSpriteWnd::kVisible));
  EXPECT_EQ(QxSpriteIsShown(levelUp.TextAreas().front()->Image()), 1) << "the level-up's values are not shown";
  ClickThrough(*gameMain, 3000);
  StepToARestingScreen(*gameMain);
  ExpectTheFieldToTakeInput(*gameMain);
  EXPECT_EQ(leader.GetAttribute(1), 2);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("image\\levelup0.bmp")});
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

}  // namespace
