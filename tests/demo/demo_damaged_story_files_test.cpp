// Damaged story files in a copy of the demo, played through the game object: the elder placed
// where no one can stand in the village's "a004.SB", a member of the interface package "ui.qxo"
// that the file lacks and the battle's result picture cut short, each told with the game's error
// box naming the file, once for each load of it; and a colour of "talk.pt" that is no number,
// which the script's load reads untold. What is whole in the file is used, and the game
// goes on with the saves and the settings as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "demo_damaged_files_fixture.h"
#include "engine/core/qx_unloadable.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/main_window.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "game/world/world_entry_flags.h"

namespace {

class DemoDamagedStoryFiles : public demo_testing::DemoDamagedFilesGoingOn {
 protected:
  // The first dummy record of a binary scene: past its 20-byte header, its section table of
  // 16-byte entries and the four sections before the dummies, each as long as its entry says.
  static std::size_t FirstDummyAt(const std::vector<std::uint8_t>& scene) {
    const std::size_t sections = scene[18] | static_cast<std::size_t>(scene[19]) << 8;
    std::size_t at = 20 + 16 * sections;
    for (std::size_t section = 0; section < 4; ++section) at += FileWord(scene, 20 + 16 * section + 12);
    return at;
  }
};

// The elder's dummy, the village's first, at a place that is not finite and at one far outside
// the village: his record is refused at each new game and the file told once a run, the first
// time the village loads; the well, whole, stands where it stood, and the party walks the village.
TEST_F(DemoDamagedStoryFiles, AnElderPlacedWhereNoOneCanStandIsRefusedAndToldOnceARun) {
  const std::vector<std::uint8_t> village = Bytes("scenes/a004.SB");
  const std::size_t elder = FirstDummyAt(village);
  ASSERT_LT(elder + 52, village.size());
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(&village[elder])), demo::kDemoNpcId);
  auto gameMain = StartGame();
  for (const float x : {std::numeric_limits<float>::quiet_NaN(), 1.0e30f}) {
    SCOPED_TRACE(x);
    std::vector<std::uint8_t> damaged = village;
    std::memcpy(&damaged[elder + 24], &x, sizeof x);
    folder.write("scenes/a004.SB", damaged);
    gameMain->NewGame(0);
    EnterTheField(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("scenes\\a004.SB")});
    const game::SceneWorld& world = *gameMain->currentScene->world;
    ASSERT_EQ(world.ActorCount(), 2);
    EXPECT_EQ(world.Actor(0).Body(), nullptr);  // no elder anywhere, nor one to meet
    EXPECT_FALSE(game::IsWorldEntryActive(world.Actor(0).Flags()));
    EXPECT_NE(world.Actor(1).Body(), nullptr);
    EXPECT_TRUE(game::IsWorldEntryActive(world.Actor(1).Flags()));
  }
  const float up[3] = {0.0f, -600.0f, 0.0f}, north[3] = {0.0f, 1.0f, 0.0f};
  gameMain->party.Place(game::kPartyStand, up, north, gameMain->party.Terrain());
  demo_testing::WalkUpToTheElder(*gameMain);  // where he stood: nothing stops the leader
  EXPECT_EQ(gameMain->mode, game::kModeField);
  EXPECT_GT(demo_testing::LeaderY(*gameMain), -200.0f);
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// "ui.qxo" whose role-page list cells ("ifib05001.bmp") the directory places past the file's
// end: the title shows what is whole, untold; the main window, which asks for the cells, tells
// the package once a run however often it opens. Cut to half its length (as a new run would
// meet it), the package is told as the screens meet what was lost, and the game goes on.
TEST_F(DemoDamagedStoryFiles, AMemberTheInterfacePackageLacksIsToldOnceARunAsAScreenAsksForIt) {
  const std::string path = "image/ui.qxo";
  std::vector<std::uint8_t> package = Bytes(path);
  const std::size_t cells = PackageEntryAt(package, "ifib05001.bmp");
  ASSERT_NE(cells, 0u);
  const std::uint32_t past = static_cast<std::uint32_t>(package.size());
  std::memcpy(&package[cells + 40], &past, sizeof past);
  folder.write(path, package);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  for (int opened = 1; opened <= 2; ++opened) {
    OpenAndCloseTheMainWindow(*gameMain);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("image\\ui.qxo")}) << opened;
  }

  CutShort(path);
  QxForgetFilesToldOnce();
  OpenAndCloseTheMainWindow(*gameMain);
  const std::vector<std::string> boxes = BoxTextsSince(1);
  EXPECT_FALSE(boxes.empty());
  EXPECT_EQ(boxes, std::vector<std::string>(boxes.size(), ErrorBox("image\\ui.qxo")));
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The battle's result picture cut short: it is told as the game builds the battle display, once,
// and the game goes on into the field.
TEST_F(DemoDamagedStoryFiles, AResultPictureCutShortIsToldAsTheBattleDisplayIsBuilt) {
  CutShort("image/bifvgx.bmp");
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("image\\bifvgx.bmp")});
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// "talk.pt" with a value of its talk box's colour that is no number, bare and within a text: the
// colour takes the values given, as the script reads them, and the script loads whole and untold
// at each new game; the elder's talk comes, its box drawn.
TEST_F(DemoDamagedStoryFiles, ATalkColourThatIsNoNumberLoadsUntoldAndTheTalkIsDrawn) {
  const std::vector<std::uint8_t> whole = Bytes("resource/talk.pt");
  const std::string script(whole.begin(), whole.end());
  const std::string colour = "bgcolor = 16 24 48";
  ASSERT_NE(script.find(colour), std::string::npos);
  auto gameMain = StartGame();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* damaged;
    game::StyleColor read;
  };
  for (const Case& c : {Case{"bgcolor = nan 24 48", {nan, 0, 0}}, Case{"bgcolor = \"16,nan,48\"", {16, nan, 48}}}) {
    SCOPED_TRACE(c.damaged);
    std::string text = script;
    text.replace(text.find(colour), colour.size(), c.damaged);
    folder.write("resource/talk.pt", std::vector<std::uint8_t>(text.begin(), text.end()));
    gameMain->NewGame(0);
    EnterTheField(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    EXPECT_EQ(gameMain->talkRunner->Player()->Messages(), std::vector<std::string>{});  // a load without fault
    EXPECT_THAT(gameMain->talkRunner->Player()->style.bgcolor,
                ::testing::Pointwise(::testing::NanSensitiveFloatEq(), c.read));
  }
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  demo_testing::WalkUpToTheElder(*gameMain);
  StepWhile(60, [&gameMain] { return gameMain->mode != game::kModeTalk; });
  EXPECT_EQ(gameMain->mode, game::kModeTalk);
  const QxHandle text = gameMain->talkRunner->Player()->TextSprite();
  StepWhile(120, [text] { return QxSpriteIsShown(text) != 1; });
  EXPECT_EQ(QxSpriteIsShown(text), 1);
  for (int frame = 0; frame < 10; ++frame) gameMain->OnFrame(1);
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

}  // namespace
