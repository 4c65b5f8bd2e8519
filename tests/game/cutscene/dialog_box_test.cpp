// The dialogue actor on the game's own dialogue box: a stop count holds the box (its clicks
// wait) before the scene waits for it.
#include "cutscene_fixture.h"
#include "game/cutscene/dialog_box_link.h"
#include "tools/formats/dialog_writer.h"

namespace cutscene_test {
namespace {

TEST_F(CutsceneTest, TheGameDialogueBoxIsHeldThenWaitedFor) {
  write("resource/talk.dlg", formats::dialogFile({{"E01", "Keeper:Hello there#/"}}));
  holder = std::make_unique<game::ScenePlayerHolder>();  // with the game's own box
  SpActor talker = actor(game::kActorDialog, "talker", {SpKey{150, 1, {"E01", 0, 2}}, SpKey{250, 0, {10, 20, 30}}});
  talker.file = "talk.dlg";
  SpScene scene;
  scene.finalFrame = 20;
  scene.actors = {talker};
  game::ScenePlayer& player = play(scene);
  auto& dialog = find<game::SDialog>(player, game::kActorDialog, "talker");
  auto* box = dynamic_cast<game::CutsceneDialogPlayer*>(dialog.Box());
  ASSERT_NE(box, nullptr);
  player.Tick();
  EXPECT_EQ(box->Box().Layout().defaultColour, (std::array<int, 3>{10, 20, 30}));
  player.Tick();  // frame 1: the talk starts, held for two more ticks
  EXPECT_EQ(box->IsBusy(), 1);
  EXPECT_EQ(box->Box().waitingMark, 1);
  EXPECT_EQ(player.IsPaused(), 0);
  for (int i = 0; i < 3; ++i) player.Tick();
  EXPECT_EQ(player.IsPaused(), 1);
  EXPECT_EQ(player.Frame(), 3);
  EXPECT_EQ(box->Box().waitingMark, 0);
  EXPECT_EQ(player.GetResult(), -1);
  holder->DestroyPlayer();
  expectNothingLeft();
}

}  // namespace
}  // namespace cutscene_test
