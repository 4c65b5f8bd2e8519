// The demo data set, built into a fresh folder and read back through the game's own readers:
// every file opens and reads without a refusal, and holds what the demo's story needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "demo_run_fixture.h"
#include "engine/assets/qx_assets.h"
#include "engine/assets/qx_images.h"
#include "engine/assets/texture.h"
#include "engine/audio/qx_sound.h"
#include "engine/core/pools.h"
#include "engine/core/qx_core.h"
#include "engine/core/display_format.h"
#include "engine/core/qx_display.h"
#include "engine/math/qx_math.h"
#include "engine/core/world.h"
#include "engine/movie/qx_movie.h"
#include "engine/render/qx_render.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "engine/twod/qx_sprites.h"
#include "engine/twod/sprite_image.h"
#include "engine_session.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_files.h"
#include "game/battle/battle_phases.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/fighting_man.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/components/fence_moves.h"
#include "game/components/mix_creature.h"
#include "game/components/pelthorn.h"
#include "game/components/society_ext.h"
#include "game/cutscene/actor_types.h"
#include "game/cutscene/dialog_file.h"
#include "game/cutscene/scene_actor.h"
#include "game/cutscene/scene_player.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/data/boss_appear_info.h"
#include "game/data/game_commands.h"
#include "game/data/game_database.h"
#include "game/data/main_man_soul.h"
#include "game/data/msoul_resource.h"
#include "game/data/soul_res_reader.h"
#include "game/data/system_config.h"
#include "game/effects/efficacy_set.h"
#include "game/effects/player_hero.h"
#include "game/flow/cd_music.h"
#include "game/flow/battle_control.h"
#include "game/flow/event_runner.h"
#include "game/flow/field_interactions.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_links.h"
#include "game/flow/game_main.h"
#include "game/flow/game_mode.h"
#include "game/flow/dev_console.h"
#include "game/flow/game_object.h"
#include "game/flow/message_board.h"
#include "game/flow/party.h"
#include "game/flow/screen_transition.h"
#include "game/flow/screen_transition_effects.h"
#include "game/flow/stages.h"
#include "game/flow/world_map.h"
#include "game/interface/am_window.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/gm_board.h"
#include "game/interface/menu_agency.h"
#include "game/interface/save_slot_list.h"
#include "game/talk/script_diagnostics.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "game/talk/talk_player_base.h"
#include "game/world/camera_path_file.h"
#include "game/world/scene_file.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_manager_table.h"
#include "game/world/scene_sound_pool.h"
#include "library/latcamera.h"
#include "library/matrix.h"
#include "mixer_output.h"
#include "platform/debug_trace.h"
#include "platform/headless/headless.h"
#include "platform/input_script.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "platform/wave_file.h"
#include "sound_slots.h"
#include "temp_folder.h"
#include "tools/demo/demo_battle_moves.h"
#include "tools/demo/demo_files.h"
#include "tools/demo/demo_pictures.h"
#include "tools/formats/battle_files_writer.h"
#include "tools/formats/image_writer.h"

namespace {

using namespace demo_testing;

// A talk player that only walks the tree.
class DemoTalkWalker : public game::CBaseTalkPlayer {
 public:
  void ShowSentence() override {
    CBaseTalkPlayer::ShowSentence();
    shown.push_back(static_cast<game::CSentence*>(currentNode)->text);
    speakers.push_back(currentNode->speaker);
  }
  void ShowChoices(int) override { ++choices; }
  std::vector<std::string> shown;
  std::vector<std::string> speakers;
  int choices = 0;
};

TEST_F(DemoData, TheBuilderMakesTheSameBytesEveryRunUnderTheNamesTheGameOpens) {
  ASSERT_TRUE(written);
  EXPECT_EQ(demo::BuildDemoFiles(), DemoSet());
  const std::vector<std::string> named = {"starting.avi",
                                          "music/track02.wav",
                                          "music/track03.wav",
                                          "resource/msoul.res",
                                          "resource/RiZiri.res",
                                          "resource/talk.pt",
                                          "resource/bi.dat",
                                          "scenes/a004.SB",
                                          "scenes/a013.SB",
                                          "creature/Walk01.MCB",
                                          "creature/Walk02.MCB",
                                          "camera/fcamera.sc",
                                          "environment.dat",
                                          "image/ui.qxo",
                                          "image/loading.bmp",
                                          "scripts/start.spb",
                                          "scripts/f_start.spb",
                                          "creature/battle/gbs.acb",
                                          "creature/battle/HitVertice.txt",
                                          "creature/battle/sbe.sc",
                                          "creature/battle/scriptdata.txt",
                                          "creature/battle/camcon.cc",
                                          "waves/findbox.wav",
                                          "waves/info.wav",
                                          "waves/brook.wav",
                                          "image/MsgBoard.bmp"};
  for (const std::string& name : named) EXPECT_TRUE(std::filesystem::is_regular_file(folder.path / name)) << name;
}

TEST_F(DemoData, TheDatabasesHoldBothHeroesTheEnemiesTheItemsAndTheStory) {
  ASSERT_TRUE(session.started);
  const game::CMsoulResource msoul("msoul.res");
  EXPECT_EQ(msoul.Table(24).count, 3);
  EXPECT_EQ(msoul.Table(22).bytes.size(), 80u);  // the NPC table: the elder and the well
  EXPECT_EQ(msoul.Table(1).count, 2);  // two events, 18 bytes each
  EXPECT_EQ(msoul.Table(1).bytes.size(), 36u);
  EXPECT_EQ(msoul.Table(2).count, 12);  // their conditions and commands
  // The elder (object 1 of the stages, whose numbers start at 0) starts his talk, once.
  const auto firstNumbers = game::SceneEventBases(msoul, 1);
  EXPECT_EQ(firstNumbers, (std::array<std::uint16_t, 2>{0, 0}));
  game::StoryFlagSet flags;
  game::EventRunner runner(game::EventTablesOf(msoul, &firstNumbers[0], &firstNumbers[1]), flags, nullptr);
  ASSERT_EQ(runner.FirstPassingObjectEvent(1), 0);
  EXPECT_EQ(runner.EventName(0), demo::kDemoTalkName);
  EXPECT_EQ(runner.EventName(1), demo::kDemoCutscene);
  runner.PushEvent(0);
  EXPECT_EQ(runner.FirstPassingObjectEvent(1), -1);
  // Both field stages fight on the battle stage: the village only when the story says so, the
  // forest its own slime as soon as the party has walked far enough.
  struct StageEncounters {
    int scene, enemy, rate;
  };
  for (const StageEncounters& stage : {StageEncounters{1, demo::kDemoEnemyId, 0},
                                       StageEncounters{2, demo::kDemoForestEnemyId, 100}}) {
    game::EncounterTable encounters;
    game::ReadSceneEncounters(encounters, game::SceneTableRecord(msoul, stage.scene));
    EXPECT_EQ(encounters.enemyIds, std::vector<int>{stage.enemy}) << stage.scene;
    EXPECT_EQ(game::SceneFileOfEntry(msoul, encounters.battleStages[0] - 1), std::string("B001.SB")) << stage.scene;
    EXPECT_EQ(encounters.rate, stage.rate) << stage.scene;
  }
  ASSERT_NE(msoul.Text(2), nullptr);
  EXPECT_EQ(std::string(msoul.Text(2)), demo::Big5("開始"));
  ASSERT_NE(msoul.Text(demo::kDemoLearnedText), nullptr);
  EXPECT_EQ(std::string(msoul.Text(demo::kDemoLearnedText)), demo::Big5("習得"));

  for (int startSet : {0, 1}) {
    const game::CSoulResReader reader(startSet);
    EXPECT_EQ(game::g_gameDataBase.heroSouls.size(), 2u);
    ASSERT_NE(game::g_gameDataBase.FindEnemySoul(demo::kDemoEnemyId), nullptr);
    ASSERT_NE(game::g_gameDataBase.FindEnemySoul(demo::kDemoFierceEnemyId), nullptr);
    ASSERT_NE(game::g_gameDataBase.FindEnemySoul(demo::kDemoForestEnemyId), nullptr);
    ASSERT_NE(game::g_gameDataBase.FindItemDef(8, 1), nullptr);
    EXPECT_EQ(std::string(game::g_gameDataBase.FindItemDef(1, 1)->name.data()), demo::Big5("長劍"));
  }
  const game::GhAppearBossInfo bosses;
  ASSERT_EQ(bosses.Entries().size(), 2u);
  EXPECT_EQ(bosses.Entries()[0].endOfGame, 0);
  EXPECT_EQ(bosses.Entries()[1].endOfGame, 1);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

TEST_F(DemoData, TheElderTalkOffersAChoiceThatSetsAVariable) {
  game::ScriptDiagnosticCapture diagnostics;
  for (int answer : {0, 1}) {
    DemoTalkWalker player;
    ASSERT_EQ(player.Load((folder.path / "resource/talk.pt").string()), 1);
    ASSERT_NE(player.StartTalk(demo::kDemoTalkName), nullptr);
    while (player.Poll() == game::kTalkShowing) player.ContinueText();
    ASSERT_EQ(player.state, game::kTalkChoosing);
    EXPECT_EQ(player.choices, 1);
    ASSERT_EQ(player.SelectChoice(answer), 1);
    while (player.Poll() == game::kTalkShowing) player.ContinueText();
    EXPECT_EQ(player.state, game::kTalkFinished);
    EXPECT_EQ(player.FindVariable("helped")->Value(), answer + 1);
    // The greeting, then the elder's thanks to a helper or the player's own words to him (the
    // question shows with its options).
    ASSERT_EQ(player.shown.size(), 2u);
    EXPECT_EQ(player.shown.front(), demo::Big5("旅人，你好。森林裡出現了怪物。"));
    EXPECT_EQ(player.shown.back(), demo::Big5(answer == 0 ? "謝謝，小心。" : "抱歉，我還得想一想。"));
    EXPECT_EQ(player.speakers.back(), answer == 0 ? demo::Big5("村長") : player.playerName);
    const auto* greeting = static_cast<const game::CSentence*>(player.FindName(demo::kDemoTalkName)->GetChild(0));
    EXPECT_EQ(greeting->audio, demo::kDemoVoice);
  }
  EXPECT_TRUE(diagnostics.messages.empty()) << ::testing::PrintToString(diagnostics.messages);
}

// The village holds the elder and his talk, the well, its entrance and the point beside its
// exit, and that exit to the forest's entry point; the forest holds nobody, its brook's sound, its entry
// point and the exit back to the point beside the village's exit.
TEST_F(DemoData, BothStagesLoadWithTheirPeopleEntryPointsSoundsAndExits) {
  ASSERT_TRUE(session.started);
  std::optional<game::CGameMain> gameMain;
  gameMain.emplace();
  gameMain->society = std::make_unique<game::CSocietyExt>(0);
  EXPECT_EQ(game::CCameraPathFile("camera\\fcamera.sc").Count(), 1);
  struct DemoStage {
    const char* file;
    int actors, sounds;
    std::vector<int> points;
    std::string exit;  // the stage the exit leads to
    int exitEntry;
  };
  const DemoStage stages[] = {
      {demo::kDemoFirstStage, 2, 0, {demo::kDemoNpcEntryPoint, demo::kDemoVillageReturnPoint}, "a013",
       demo::kDemoNpcEntryPoint},
      {demo::kDemoSecondStage, 0, 1, {demo::kDemoNpcEntryPoint}, "a004", demo::kDemoVillageReturnPoint}};
  for (const DemoStage& stage : stages) {
    SCOPED_TRACE(stage.file);
    game::MScene scene(stage.file, gameMain->msoulResource.get());
    ASSERT_NE(scene.world, nullptr);
    EXPECT_NE(scene.world->Terrain(), 0);
    EXPECT_GT(scene.sceneIndex, 0);
    ASSERT_EQ(scene.world->ActorCount(), stage.actors);
    for (int actor = 0; actor < stage.actors; ++actor) {
      ASSERT_NE(scene.world->Actor(actor).Body(), nullptr);
      EXPECT_NE(scene.world->Actor(actor).Body()->BaseNode(), 0);  // found in the NPC table, model loaded
    }
    const game::SceneSoundPool* sounds = scene.world->SoundPool();
    EXPECT_EQ(sounds ? static_cast<int>(sounds->Slots().size()) : 0, stage.sounds);
    for (const int point : stage.points) {
      float position[3] = {}, direction[3] = {};
      EXPECT_EQ(scene.sceneData->FindPoint(point, position, direction), 1) << point;
    }
    ASSERT_EQ(scene.sceneData->portals.size(), 1u);
    EXPECT_EQ(scene.sceneData->portals[0].name, stage.exit);
    EXPECT_EQ(scene.sceneData->portals[0].target, stage.exitEntry);
  }
  const auto battle = game::SceneFile::OpenBattleScene(demo::kDemoBattleStage);
  EXPECT_NE(battle->BuildWorld().TerrainNode(), 0);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The first stage rendered headless through a camera at the field's lens: the ground shows its
// grass in front of the viewer, and a tree shows its picture, not a blank card.
TEST_F(DemoData, TheStageShowsItsGroundAndItsTreesTextured) {
  ASSERT_TRUE(session.started);
  std::optional<game::CGameMain> gameMain;
  gameMain.emplace();
  gameMain->society = std::make_unique<game::CSocietyExt>(0);
  {
    game::MScene scene(demo::kDemoFirstStage, gameMain->msoulResource.get());
    ASSERT_NE(scene.world, nullptr);
    const QxHandle camera = QxCameraCreate(0, 1.3333334f, 10.922f / std::tan(65.0f * 3.14159265f / 360.0f), 0.86f,
                                           10.0f, 7500.0f);
    QxViewportSetCamera(0, camera);
    struct View {
      const char* what;
      std::array<float, 3> eye, direction;
      int x, y;  // the pixel that must show grass or leaves
    };
    const View views[] = {{"ground ahead", {0, -900, 150}, {0, 1, -0.5f}, 320, 400},
                          {"tree02", {700, -700, 100}, {0, 1, 0}, 320, 240}};
    for (const View& view : views) {
      const float up[3] = {0, 0, 1};
      QxNodeMatrixFromPlacement(camera, view.eye.data(), view.direction.data(), up);
      QxViewportRender(0, 1, 1);
      ASSERT_EQ(QxWorldPresent(), 0);
      const platform::Image frame = platform::headless::lastFrame();
      ASSERT_EQ(frame.width, 640);
      const std::size_t at = static_cast<std::size_t>(view.y * frame.width + view.x) * 3;
      const int r = frame.rgb[at], g = frame.rgb[at + 1], b = frame.rgb[at + 2];
      EXPECT_GT(g, r + 20) << view.what << ": " << r << " " << g << " " << b;
      EXPECT_GT(g, b + 20) << view.what << ": " << r << " " << g << " " << b;
    }
    QxNodeDestroy(camera);
  }
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The house stands on a hole in the walking ground: the leader, walking at it from every side,
// stops at its walls, while the village street up to the elder still carries him.
TEST_F(DemoData, TheHouseStopsTheLeaderWhereTheStreetCarriesHim) {
  ASSERT_TRUE(session.started);
  // The walls as the stage draws them.
  constexpr float houseX0 = -730, houseX1 = -270, houseY0 = 270, houseY1 = 480;
  const auto distanceFromTheHouse = [](const std::array<float, 3>& at) {
    const float dx = std::max({houseX0 - at[0], 0.0f, at[0] - houseX1});
    const float dy = std::max({houseY0 - at[1], 0.0f, at[1] - houseY1});
    return std::hypot(dx, dy);
  };
  std::optional<game::CGameMain> gameMain;
  gameMain.emplace();
  gameMain->society = std::make_unique<game::CSocietyExt>(0);
  {
    game::MScene scene(demo::kDemoFirstStage, gameMain->msoulResource.get());
    ASSERT_NE(scene.world, nullptr);
    game::Party& party = gameMain->party;
    ASSERT_EQ(party.SetLeaderModel(1, 1), 1);
    ASSERT_EQ(party.SetLeaderKind(1, &*gameMain), 1);
    party.busy = 0;
    const auto walk = [&](std::array<float, 3> from, std::array<float, 3> facing, int steps) {
      party.Place(game::kPartyForward, from.data(), facing.data(), scene.world->Terrain());
      std::vector<std::array<float, 3>> path;
      for (int step = 0; step < steps; ++step) {
        party.SetMoveState(game::kPartyForward);
        party.Step(1, 1);
        path.emplace_back();
        party.GetLeaderPlacement(path.back().data(), nullptr);
      }
      return path;
    };

    struct Approach {
      const char* what;
      std::array<float, 3> from, facing;
    };
    const Approach approaches[] = {{"from the street", {-500, 100, 0}, {0, 1, 0}},
                                   {"from the east", {-100, 375, 0}, {-1, 0, 0}},
                                   {"from the north", {-500, 650, 0}, {0, -1, 0}},
                                   {"from the west", {-900, 375, 0}, {1, 0, 0}},
                                   {"at a corner", {-100, 100, 0}, {-400, 275, 0}}};
    for (const Approach& approach : approaches) {
      // 150 steps (650 units) would carry him through the house.
      const auto path = walk(approach.from, approach.facing, 150);
      for (const auto& at : path)
        ASSERT_GT(distanceFromTheHouse(at), 0.0f) << approach.what << " at " << at[0] << ", " << at[1];
      EXPECT_LT(distanceFromTheHouse(path.back()), 25.0f) << approach.what << ": stopped short of the wall";
    }

    const auto street = walk({0, -600, 0}, {0, 1, 0}, 80);
    EXPECT_NEAR(street.back()[0], 0.0f, 1e-3f);
    EXPECT_GT(street.back()[1], -270.0f);  // past where the elder's reach begins
  }
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

TEST_F(DemoData, TheCreaturesLoadWithTheirActionsMovesAndHitEffect) {
  ASSERT_TRUE(session.started);
  // Idle, walk and fight; the battle models add their moves (the heroes the song first).
  struct DemoCreatureActions {
    std::string name, directory;
    int actions;
  };
  const std::vector<DemoCreatureActions> creatures = {
      {std::string(demo::kDemoNpcModel) + ".MCB", "creature", 3},
      {std::string(demo::kDemoEnemyModel) + ".MCB", "creature\\battle", demo::kSlimeMotionCount},
      {"m001.mcb", "creature\\battle", demo::kHeroMotionCount},
      {"m004.mcb", "creature\\battle", demo::kHeroMotionCount}};
  for (const auto& [name, directory, actions] : creatures) {
    game::CGCBMixCreature creature(name.c_str(), 1, directory.c_str());
    ASSERT_NE(creature.BaseNode(), 0) << name;
    for (int action = 0; action < actions; ++action)
      EXPECT_NE(creature.StartAction(action, 1, 0), 0) << name << " " << action;
    EXPECT_EQ(creature.StartAction(actions, 1, 0), 0) << name;
  }
  for (const char* hero : {"m001", "m004"}) {
    const auto moves = game::LoadFenceMoves("creature\\battle", hero);
    ASSERT_TRUE(moves.has_value()) << hero;
    EXPECT_EQ(moves->MoveCount(), 2) << hero;
  }
  game::EfficacySet hit;
  ASSERT_EQ(hit.Load(demo::kDemoHitEffect, 0, 0, nullptr, 0), 1);
  EXPECT_EQ(hit.FrameCount(), 6);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// ---- The demo's figures hold together ----

using DemoFigurePoint = std::array<float, 3>;

// p through a 3x4 matrix (rows: the three axes, then the position), as the engine places a vertex.
DemoFigurePoint DemoFigureTransform(const DemoFigurePoint& p, const float* m) {
  DemoFigurePoint out;
  for (std::size_t c = 0; c < 3; ++c) out[c] = p[0] * m[c] + p[1] * m[3 + c] + p[2] * m[6 + c] + m[9 + c];
  return out;
}

// A part's mesh through its node's matrix: where the creature shows its vertices in the frame it
// has set, in the creature's own space.
std::vector<DemoFigurePoint> DemoFigurePosed(QxNodeHandle node) {
  float matrix[12];
  QxNodeGetMatrix(node, matrix, 1);
  int count = 0, stride = 0;
  const float* vertices = QxMeshGetVertices(node, &count, nullptr, &stride);
  std::vector<DemoFigurePoint> posed;
  for (int v = 0; vertices && v < count; ++v) {
    const float* at = &vertices[v * stride];
    posed.push_back(DemoFigureTransform({at[0], at[1], at[2]}, matrix));
  }
  return posed;
}

DemoFigurePoint DemoFigureCentre(const std::vector<DemoFigurePoint>& posed, const std::vector<std::size_t>& face) {
  DemoFigurePoint sum{};
  for (std::size_t v : face)
    for (std::size_t c = 0; c < 3; ++c) sum[c] += posed[v][c] / static_cast<float>(face.size());
  return sum;
}

// A limb of a figure: its node, and the vertices (by number) of its end that joins the body.
struct DemoFigureLimb {
  std::string name;
  QxNodeHandle node = 0;
  std::vector<std::size_t> jointFace;
  DemoFigurePoint anchor{};  // the body's point the joint sits on, in the body's own mesh space
};

// Every demo creature, in every frame of every action, keeps its limbs on its body: an arm
// hangs from the middle of its highest face (the shoulder), a shin likewise (the hip), and the
// head sits on the middle of its lowest face (the neck). Where each joint lies in the rest pose
// (the first frame) gives the body's point under it, the nearest point of the body's box; as the
// figure moves, the joint must stay within a few units of that point carried by the body.
TEST_F(DemoData, EveryFrameOfEveryDemoCreatureKeepsItsLimbsOnItsBody) {
  ASSERT_TRUE(session.started);
  constexpr float kJointReach = 5.0f;
  const std::vector<std::pair<std::string, std::string>> figures = {
      {"Walk01.MCB", "creature"},
      {"Walk02.MCB", "creature"},
      {std::string(demo::kDemoNpcModel) + ".MCB", "creature"},
      {std::string(demo::kDemoEnemyModel) + ".MCB", "creature\\battle"},
      {"m001.mcb", "creature\\battle"},
      {"m004.mcb", "creature\\battle"}};
  for (const auto& [file, directory] : figures) {
    game::CGCBMixCreature figure(file.c_str(), 1, directory.c_str());
    ASSERT_NE(figure.Model(), nullptr) << file;
    const game::McbModelTables& tables = figure.Model()->Tables();
    const QxNodeHandle body = figure.FindPart("body");
    ASSERT_NE(body, 0u) << file;
    ASSERT_EQ(figure.SetFrame(0), 1) << file;

    // The body's box and matrix in the rest pose.
    float rest[12], rest16[16], undo16[16], undo[12];
    QxNodeGetMatrix(body, rest, 1);
    Mat43ToMat44(rest, rest16);
    QxMatrix4Invert(rest16, undo16);
    ::vkt::M16ToM12(undo16, undo);
    int bodyCount = 0, bodyStride = 0;
    const float* bodyVertices = QxMeshGetVertices(body, &bodyCount, nullptr, &bodyStride);
    ASSERT_GT(bodyCount, 0) << file;
    DemoFigurePoint low{bodyVertices[0], bodyVertices[1], bodyVertices[2]}, high = low;
    for (int v = 0; v < bodyCount; ++v)
      for (std::size_t c = 0; c < 3; ++c) {
        low[c] = std::min(low[c], bodyVertices[v * bodyStride + static_cast<int>(c)]);
        high[c] = std::max(high[c], bodyVertices[v * bodyStride + static_cast<int>(c)]);
      }

    std::vector<DemoFigureLimb> limbs;
    const auto addLimb = [&](const std::string& name, QxNodeHandle node) {
      if (name == "body") return;
      DemoFigureLimb limb{name, node, {}, {}};
      const std::vector<DemoFigurePoint> posed = DemoFigurePosed(node);
      if (posed.empty()) return;
      const bool sitsOnIt = name == "head";
      float end = posed[0][2];
      for (const DemoFigurePoint& p : posed) end = sitsOnIt ? std::min(end, p[2]) : std::max(end, p[2]);
      for (std::size_t v = 0; v < posed.size(); ++v)
        if (std::abs(posed[v][2] - end) < 0.01f) limb.jointFace.push_back(v);
      const DemoFigurePoint joint = DemoFigureTransform(DemoFigureCentre(posed, limb.jointFace), undo);
      for (std::size_t c = 0; c < 3; ++c) limb.anchor[c] = std::clamp(joint[c], low[c], high[c]);
      limbs.push_back(limb);
    };
    for (std::size_t i = 0; i < tables.rigid.size(); ++i) addLimb(tables.rigid[i].name, figure.RigidNodes()[i]);
    for (std::size_t i = 0; i < tables.morph.size(); ++i) addLimb(tables.morph[i].name, figure.MorphNodes()[i]);
    EXPECT_EQ(limbs.size(), 5u) << file << ": two arms, two shins and a head";

    // The farthest each joint gets from its point of the body, and where.
    struct DemoFigureWorst {
      float apart = 0.0f;
      std::size_t action = 0;
      int frame = 0;
    };
    std::vector<DemoFigureWorst> worst(limbs.size());
    for (std::size_t action = 0; action < tables.actions.size(); ++action) {
      for (int frame = tables.actions[action].first; frame <= tables.actions[action].last; ++frame) {
        ASSERT_EQ(figure.SetFrame(frame), 1) << file << " frame " << frame;
        float carried[12];
        QxNodeGetMatrix(body, carried, 1);
        for (std::size_t l = 0; l < limbs.size(); ++l) {
          const DemoFigurePoint joint = DemoFigureCentre(DemoFigurePosed(limbs[l].node), limbs[l].jointFace);
          const DemoFigurePoint under = DemoFigureTransform(limbs[l].anchor, carried);
          const float apart = std::hypot(joint[0] - under[0], joint[1] - under[1], joint[2] - under[2]);
          if (apart > worst[l].apart) worst[l] = {apart, action, frame};
        }
      }
    }
    for (std::size_t l = 0; l < limbs.size(); ++l)
      EXPECT_LE(worst[l].apart, kJointReach)
          << file << ": " << limbs[l].name << " in action " << worst[l].action << ", frame " << worst[l].frame;
  }
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The party plays its move state as the action of the leader's body: standing holds the
// figure's rest pose (the idle's first frame) and the four walking states swing the legs; none
// of them lunges as the figure does in a fight.
TEST_F(DemoData, TheHeroesFieldBodiesRestStandingAndSwingTheirLegsWalking) {
  ASSERT_TRUE(session.started);
  struct DemoWalkerFrames {
    int state, first, last;
  };
  const DemoWalkerFrames expected[] = {{game::kPartyStand, 0, 0},
                                       {game::kPartyForward, 10, 29},
                                       {game::kPartySideLeft, 10, 29},
                                       {game::kPartySideRight, 10, 29},
                                       {game::kPartyBackward, 10, 29}};
  for (const char* name : {"Walk01.MCB", "Walk02.MCB"}) {
    game::CGCBMixCreature body(name, 1, "creature");
    ASSERT_NE(body.BaseNode(), 0) << name;
    for (const DemoWalkerFrames& state : expected) {
      ASSERT_EQ(body.StartAction(state.state, 2, game::CGCBMixCreature::kStartNow), 1) << name << " " << state.state;
      std::set<int> shown;
      for (int tick = 0; tick < 45; ++tick) {
        shown.insert(body.GetFrame());
        body.Update(1);
      }
      EXPECT_EQ(*shown.begin(), state.first) << name << " " << state.state;
      EXPECT_EQ(*shown.rbegin(), state.last) << name << " " << state.state;  // and loops there
    }
  }
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// A game saved on the demo's first stage while its leader stands and loaded again: the leader
// stands where he stood, facing the same way, in the same rest pose.
TEST_F(DemoData, ALoadPutsTheLeaderBackWhereHeStoodInTheSameStand) {
  ASSERT_TRUE(session.started);
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  gameMain->EnterFirstStage(demo::kDemoFirstStage);
  game::SetupLeader(*gameMain);
  gameMain->PlaceParty(-1);
  game::Party& party = gameMain->party;
  ASSERT_NE(party.Body(), nullptr);
  const float place[3] = {40.0f, -500.0f, 0.0f}, facing[3] = {1.0f, 1.0f, 0.0f};
  party.Place(game::kPartyStand, place, facing, party.Terrain());
  party.SetMoveState(game::kPartyForward);
  party.SetMoveState(game::kPartyStand);
  auto placement = [&party] {
    std::array<float, 6> values{};
    party.GetLeaderPlacement(values.data(), values.data() + 3);
    return values;
  };
  const std::array<float, 6> saved = placement();
  const int savedAction = party.Body()->CurrentAction();

  // The main window that saves keeps the leader's placement when it opens.
  gameMain->savedLeaderPlacement = {{saved[0], saved[1], saved[2]}, {saved[3], saved[4], saved[5]}};
  ASSERT_EQ(gameMain->SaveGame(1, game::BuildSaveSummary(game::g_gameDataBase, gameMain->sceneNumber, "demo")), 1);
  const float elsewhere[3] = {-200.0f, 100.0f, 0.0f}, away[3] = {0.0f, -1.0f, 0.0f};
  party.Place(game::kPartyStand, elsewhere, away, party.Terrain());
  ASSERT_EQ(gameMain->LoadGame(1), 1);

  const std::array<float, 6> loaded = placement();
  for (std::size_t i = 0; i < loaded.size(); ++i) EXPECT_NEAR(loaded[i], saved[i], 0.01f) << i;
  ASSERT_NE(party.Body(), nullptr);
  EXPECT_EQ(party.Body()->CurrentAction(), savedAction);
  std::set<int> shown;
  for (int tick = 0; tick < 12; ++tick) {
    shown.insert(party.Body()->GetFrame());
    party.Body()->Update(1);
  }
  EXPECT_EQ(shown, std::set<int>{0});  // the rest pose, held
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The elder's story in a game on the demo: the leader walks up to him and he talks; once the
// talk has ended (and the cut-scene it starts is over) the leader walks through the elder's
// place and back again, and nobody stops him there.
TEST_F(DemoData, AfterTheEldersTalkTheLeaderWalksThroughHisPlaceAndBack) {
  ASSERT_TRUE(session.started);
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  auto leaderY = [&gameMain] {
    float position[3];
    gameMain->party.GetLeaderPlacement(position, nullptr);
    return position[1];
  };
  // Steps the game while `going` holds (at most `limit` steps), ending cut-scenes as if they had
  // played out unanswered and answering the elder's talk "yes"; the number of steps taken.
  auto stepWhile = [&](const std::function<bool()>& going, int limit) {
    int steps = 0;
    for (; steps < limit && going(); ++steps) {
      if (gameMain->mode == game::kModeCutScene) gameMain->EndCutScene();
      if (gameMain->mode == game::kModeTalk) {
        game::CTalkPlayer& talk = *gameMain->talkRunner->Player();
        if (talk.state == game::kTalkShowing) talk.ContinueText();
        if (talk.state == game::kTalkChoosing) talk.SelectChoice(0);
      }
      game::GameModeStepCallback(1);
    }
    return steps;
  };
  const auto inField = [&gameMain] { return gameMain->mode == game::kModeField; };

  gameMain->NewGame(0);
  stepWhile([&] { return !inField(); }, 300);  // the opening cut-scene
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_LT(leaderY(), -400.0f);  // at the village entrance, the elder further on at y -200
  const std::array<float, 3> elder = gameMain->currentScene->world->Actor(0).Position();
  Key(platform::msg::KeyDown, 'W');
  stepWhile(inField, 300);
  Key(platform::msg::KeyUp, 'W');
  ASSERT_EQ(gameMain->mode, game::kModeApproachNpc);  // he stopped the leader
  stepWhile([&] { return !inField(); }, 600);  // his talk, then the cut-scene it starts
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(gameMain->eventRunner->RunCountOf(0), 1);

  // The leader turned to the elder's place, beside the street; how far he is along that way.
  float start[3];
  gameMain->party.GetLeaderPlacement(start, nullptr);
  const float toward[3] = {elder[0] - start[0], elder[1] - start[1], 0.0f};
  const float toElder = std::hypot(toward[0], toward[1]);
  gameMain->party.Place(game::kPartyStand, start, toward, gameMain->currentScene->world->Terrain());
  const auto along = [&] {
    float at[3];
    gameMain->party.GetLeaderPlacement(at, nullptr);
    return ((at[0] - start[0]) * toward[0] + (at[1] - start[1]) * toward[1]) / toElder;
  };
  Key(platform::msg::KeyDown, 'W');
  EXPECT_LT(stepWhile([&] { return inField() && along() < toElder + 100.0f; }, 200), 200);
  Key(platform::msg::KeyUp, 'W');
  EXPECT_EQ(gameMain->mode, game::kModeField);
  EXPECT_GE(along(), toElder + 100.0f);  // past the elder's place
  Key(platform::msg::KeyDown, 'S');
  stepWhile([&] { return inField() && along() > 0.0f; }, 200);
  Key(platform::msg::KeyUp, 'S');
  EXPECT_EQ(gameMain->mode, game::kModeField);
  EXPECT_LE(along(), 0.0f);  // back where the talk had left him
  gameMain.reset();
}

// The village's exit, on foot: the leader, walking back from the village entrance, passes through
// it into the forest at its entry point. There the brook's positional sound plays while the
// view is near the brook and stops when the leader stands far from it. The music is taken away
// so that only the field's own sounds reach the mixer.
TEST_F(DemoData, TheVillagesExitLeadsIntoTheForestWhoseBrookIsHeardOnlyNearIt) {
  ASSERT_TRUE(session.started);
  std::filesystem::remove_all(folder.path / "music");
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const auto steps = [](int count) {
    for (int step = 0; step < count; ++step) game::GameModeStepCallback(1);
  };
  const auto inTheVillage = [&gameMain] { return gameMain->currentScene->sceneIndex == 1; };
  Key(platform::msg::KeyDown, 'S');
  for (int step = 0; step < 300 && inTheVillage(); ++step) steps(1);
  Key(platform::msg::KeyUp, 'S');
  ASSERT_EQ(gameMain->currentScene->sceneIndex, 2) << "the leader never left the village";
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoSecondStage);
  for (int step = 0; step < 60 && gameMain->mode != game::kModeField; ++step) steps(1);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  float at[3] = {}, entry[3] = {}, facing[3] = {};
  gameMain->party.GetLeaderPlacement(at, nullptr);
  ASSERT_EQ(gameMain->currentScene->sceneData->FindPoint(demo::kDemoNpcEntryPoint, entry, facing), 1);
  EXPECT_NEAR(at[0], entry[0], 1.0f);
  EXPECT_NEAR(at[1], entry[1], 1.0f);

  game::SceneSoundPool* brook = gameMain->currentScene->world->SoundPool();
  ASSERT_NE(brook, nullptr);
  steps(32);  // the pool switches its sounds by distance every 16 ticks
  EXPECT_EQ(brook->Slots()[0].flags & 1u, 1u);
  EXPECT_GT(testing_support::LoudestMixerOutput(), 0) << "the brook near the forest's entry point";

  const float farAway[3] = {1500.0f, 1500.0f, 0.0f};
  gameMain->party.Place(game::kPartyStand, farAway, facing, gameMain->party.Terrain());
  gameMain->ResetFollowCameraOnLeader();  // as the game does when it re-places the party
  steps(32);
  EXPECT_EQ(brook->Slots()[0].flags & 1u, 0u);
  EXPECT_EQ(testing_support::LoudestMixerOutput(), 0) << "the brook 1,500 units away";
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The village's exit as the player walks up to it: within 200 units its marker shows over it
// and the exit is listed near the party, so the cursor in the middle of the view offers it;
// walking back away hides the marker and empties the list.
TEST_F(DemoData, WalkingUpToTheVillagesExitShowsItsMarkerAndTheCursorOffersIt) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const game::PortalMarkerSet& markers = *gameMain->currentScene->portalMarkers;
  ASSERT_EQ(markers.Count(), 1);

  WalkUpToTheVillagesExit(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_GT(LeaderY(*gameMain), -900.0f) << "walked into the exit";
  EXPECT_TRUE(markers.IsNear(0));
  EXPECT_EQ(QxNodeLookup(markers.Marker(0))->visible, 1);
  ASSERT_EQ(gameMain->nearObjects.Entries().size(), 1u);
  EXPECT_EQ(gameMain->nearObjects.Entries()[0].object, markers.Region(0));
  EXPECT_EQ(gameMain->interactions.cursorKind, game::FieldInteractions::kPickNearObject);
  EXPECT_EQ(gameMain->interactions.pickedIndex, 0);

  BackAwayFromTheVillagesExit(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_FALSE(markers.IsNear(0));
  EXPECT_EQ(QxNodeLookup(markers.Marker(0))->visible, 0);
  EXPECT_TRUE(gameMain->nearObjects.Entries().empty());
  EXPECT_EQ(gameMain->interactions.cursorKind, game::FieldInteractions::kPickNone);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// An exit whose record names a stage the data lacks: walking into it tells the player of the
// missing file, once though every step in it meets the exit again, writes the developer trace,
// and the leader walks on in the village, which stays loaded, its marker shown.
TEST_F(DemoData, AnExitNamingAMissingStageIsTracedAndTheLeaderWalksOn) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  gameMain->currentScene->sceneData->portals[0].name = "a999";
  game::Party& party = gameMain->party;
  const float nearTheExit[3] = {0.0f, -880.0f, 0.0f}, south[3] = {0.0f, -1.0f, 0.0f};
  party.Place(game::kPartyStand, nearTheExit, south, party.Terrain());
  gameMain->ResetFollowCameraOnLeader();
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&traces](const std::string& text) { traces.push_back(text); });
  Key(platform::msg::KeyDown, 'W');
  for (int step = 0; step < 10; ++step) game::GameModeStepCallback(1);
  Key(platform::msg::KeyUp, 'W');
  platform::setDebugTraceSink({});
  float at[3];
  party.GetLeaderPlacement(at, nullptr);
  EXPECT_LT(at[1], -900.0f) << "the leader did not walk into the exit";
  EXPECT_NE(std::find(traces.begin(), traces.end(), "Stage change refused: no stage a999.SB"), traces.end())
      << ::testing::PrintToString(traces);
  EXPECT_GE(std::count(traces.begin(), traces.end(), "Still cannot load scenes\\a999.SB"), 2);
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoFirstStage);
  EXPECT_EQ(gameMain->mode, game::kModeField);
  EXPECT_TRUE(gameMain->currentScene->portalMarkers->IsNear(0));
  gameMain.reset();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error message: Error to load scenes\\a999.SB!"});
}

// The leader with his back to a tree by the exit: its trunk stands in a hole of the walking
// ground, and the camera behind him, whose view of him passes through the trunk, comes in to
// the near side of it.
// The nearer the leader stands to the trunk, the nearer the camera, and the field step fades him
// by the camera's distance: half seen at 10 units or less, whole from 20 on.
TEST_F(DemoData, TheLeaderFadesAsATreesTrunkPullsTheCameraInBehindHim) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  game::Party& party = gameMain->party;
  game::CMPelthorn* body = party.CurrentLeader();
  ASSERT_NE(body, nullptr);
  std::vector<QxNodeHandle> parts;
  body->CollectPartNodes(parts, 1);
  ASSERT_FALSE(parts.empty());
  const game::FollowCamera& camera = *gameMain->currentScene->followCamera;
  constexpr float kTrunkX = -300.0f, kTrunkNorthSide = -990.0f;  // the tree west of the exit
  struct Stand {
    float gap;  // north of the trunk, facing north
    float alphaAtLeast, alphaAtMost;
  };
  const Stand stands[] = {{200.0f, 1.0f, 1.0f}, {1.0f, 0.55f, 0.7f}, {6.0f, 0.75f, 0.95f}, {200.0f, 1.0f, 1.0f}};
  for (const Stand& stand : stands) {
    SCOPED_TRACE(stand.gap);
    const float at[3] = {kTrunkX, kTrunkNorthSide + stand.gap, 0.0f}, north[3] = {0.0f, 1.0f, 0.0f};
    party.Place(game::kPartyStand, at, north, party.Terrain());
    gameMain->ResetFollowCameraOnLeader();
    game::GameModeStepCallback(1);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    const float distance = camera.EffectiveDistance();
    const float expected = std::clamp(0.5f + (distance - 10.0f) * 0.05f, 0.5f, 1.0f);
    EXPECT_NEAR(party.LeaderAlpha(), expected, 1e-5f) << "camera " << distance << " units away";
    EXPECT_GE(party.LeaderAlpha(), stand.alphaAtLeast);
    EXPECT_LE(party.LeaderAlpha(), stand.alphaAtMost);
    for (const QxNodeHandle part : parts) EXPECT_NEAR(QxNodeLookup(part)->options.opacity, expected, 1e-5f);
  }
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// A fight behind the mode machine that is won as soon as it is polled.
class DemoWonFight : public game::BattleControl {
 public:
  bool Start(const game::BattleStart&) override { return true; }
  bool Running() override { return false; }
  int Outcome() override { return 1; }
  void End() override {}
  void Resume() override {}
  game::SceneWorld* StageWorld() override { return nullptr; }
};

// The elder's lesson in a game on the demo: his cut-scene's question answered "yes" starts the
// slime's battle; once it is won the leader learns his song, and the message board shows the
// msoul text before the record's name until its countdown ends.
TEST_F(DemoData, TheSlimesBattleWonTheLeaderLearnsTheSongAndTheBoardShowsIt) {
  ASSERT_TRUE(session.started);
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  gameMain->ReplaceBattleControlForTest(std::make_unique<DemoWonFight>());
  gameMain->NewGame(0);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  // Story event 1 (scene event number 2) plays the cut-scene "meet"; its answer "yes".
  ASSERT_EQ(gameMain->TriggerEvent(game::kSceneEventKind, gameMain->SceneEventNumber(2)), 1);
  ASSERT_EQ(gameMain->mode, game::kModeCutScene);
  gameMain->EndCutScene();
  gameMain->eventRunner->outcome = game::EventRunner::kCutSceneOutcomeBase;
  game::MessageBoard& board = gameMain->messageBoard;
  for (int step = 0; step < 200 && !board.Board(); ++step) game::GameModeStepCallback(1);
  ASSERT_NE(board.Board(), nullptr) << "no board after the battle";
  EXPECT_EQ(board.lastMessage, demo::Big5("習得") + " " + demo::Big5(demo::kDemoLearnedRecordName));
  EXPECT_EQ(QxSpriteIsShown(board.Board()->Overlay()), 1);
  const game::CGDMainManSoul* leader = game::g_gameDataBase.FindMainManSoul(1);
  ASSERT_NE(leader, nullptr);
  EXPECT_TRUE(leader->IsRecordUnlocked(demo::kDemoLearnedRecord));
  for (int step = 0; step < game::MessageBoard::kShowFrames && board.Board(); ++step) game::GameModeStepCallback(1);
  EXPECT_EQ(board.Board(), nullptr);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// ---- The game's sounds: the music player's three slots ----

// A hint set as a talk's game command sets it.
void SetHintFlagByCommand() {
  char command[] = "FLAG101";
  game::ExecuteGameCommand(nullptr, 1, command, 1);
}

// The elder's story with the battle won: speaking to him, the battle his lesson starts and the
// money it wins each play their sound through the music player, filling its three slots; a
// hint then frees the oldest. The music is taken away so that only these sounds are heard.
TEST_F(DemoData, TheGamesSoundsFillTheMusicPlayersThreeSlotsAndTheFourthFreesTheOldest) {
  ASSERT_TRUE(session.started);
  std::filesystem::remove_all(folder.path / "music");
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  gameMain->ReplaceBattleControlForTest(std::make_unique<DemoWonFight>());
  const game::CdMusic& player = *gameMain->music;
  gameMain->NewGame(0);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_EQ(player.UsedSoundSlots(), 0);
  const int money = game::g_gameDataBase.party.Money();

  WalkUpToTheElder(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeApproachNpc);
  EXPECT_EQ(testing_support::SoundSlotNames(player), std::vector<std::string>{"TalkToNpc.wav"});
  EXPECT_EQ(QxWaveIsPlaying(player.SoundSlot(0)), 1);
  EXPECT_GT(testing_support::LoudestMixerOutput(), 0);

  // His talk, then his cut-scene's question answered "yes": the battle, won, and its money.
  for (int step = 0; step < 600 && player.UsedSoundSlots() < 3; ++step) {
    if (gameMain->mode == game::kModeCutScene) {
      gameMain->EndCutScene();
      gameMain->eventRunner->outcome = game::EventRunner::kCutSceneOutcomeBase;
    }
    if (gameMain->mode == game::kModeTalk) {
      game::CTalkPlayer& talk = *gameMain->talkRunner->Player();
      if (talk.state == game::kTalkShowing) talk.ContinueText();
      if (talk.state == game::kTalkChoosing) talk.SelectChoice(0);
    }
    game::GameModeStepCallback(1);
  }
  EXPECT_EQ(testing_support::SoundSlotNames(player),
            (std::vector<std::string>{"TalkToNpc.wav", "boom005.wav", "findbox.wav"}));
  EXPECT_EQ(game::g_gameDataBase.party.Money(), money + 50);

  SetHintFlagByCommand();
  EXPECT_EQ(testing_support::SoundSlotNames(player),
            (std::vector<std::string>{"boom005.wav", "findbox.wav", "info.wav"}));
  EXPECT_EQ(QxWaveIsPlaying(player.SoundSlot(2)), 1);
  gameMain.reset();
  // The demo has no picture of the new-hint window, told as the window opens.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error message: Error to load image\\p087!"});
}

// With the settings' sound volume at 0, as the system page's bar sets it, the game loads and
// plays none of its sounds.
TEST_F(DemoData, AtSoundVolumeZeroTheGamePlaysNoneOfItsSounds) {
  ASSERT_TRUE(session.started);
  std::filesystem::remove_all(folder.path / "music");
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  gameMain->settings->SetSoundVolume(0);
  gameMain->NewGame(0);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  WalkUpToTheElder(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeApproachNpc);
  SetHintFlagByCommand();
  gameMain->ChangeMoney(1, 10);
  EXPECT_EQ(gameMain->music->UsedSoundSlots(), 0);
  EXPECT_EQ(testing_support::LoudestMixerOutput(), 0);
  gameMain.reset();
}

// The game object as the program builds it on the demo links every operation its flow hands out,
// and keeps them linked through a new game into the field.
TEST_F(DemoData, EveryOperationTheGameFlowHandsOutIsLinked) {
  ASSERT_TRUE(session.started);
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  EXPECT_EQ(game::UnlinkedOperations(*gameMain), std::vector<std::string>{});
  gameMain->NewGame(0);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(game::UnlinkedOperations(*gameMain), std::vector<std::string>{});
  gameMain.reset();
}

TEST_F(DemoData, TheBattleFilesRead) {
  std::vector<game::HitVertexRecord> hitVertices;
  ASSERT_TRUE(game::ReadHitVertexFile(".\\creature\\battle\\HitVertice.txt", hitVertices));
  ASSERT_EQ(hitVertices.size(), 3u);
  EXPECT_EQ(hitVertices[0].key, std::to_string(demo::kDemoEnemyId));
  EXPECT_EQ(hitVertices[1].key, std::to_string(demo::kDemoFierceEnemyId));
  EXPECT_EQ(hitVertices[2].key, std::to_string(demo::kDemoForestEnemyId));
  game::CBattleScriptData script;
  ASSERT_EQ(script.Load(".\\creature\\battle\\sbe.sc"), 1);
  EXPECT_EQ(script.items.size(), 5u);
  EXPECT_EQ(script.expressions.size(), 2u);
  // Each slime's first place, and the fierce slime neither stunned nor frightened.
  EXPECT_EQ(script.limits.size(), 5u);
  game::BattleThrowData throws;
  ASSERT_EQ(game::ReadThrowDataFile(".\\creature\\battle\\scriptdata.txt", throws), 1);
  EXPECT_EQ(throws.points.size(), 2u);
  std::vector<game::BattleActionSet> actions;
  ASSERT_EQ(game::LoadActionTable(actions), 1);
  ASSERT_NE(game::FindActionSet(actions, 1), nullptr);
  ASSERT_NE(game::FindActionSet(actions, 2), nullptr);
  ASSERT_NE(game::FindActionSet(actions, demo::kDemoEnemyId), nullptr);
  ASSERT_NE(game::FindActionSet(actions, demo::kDemoFierceEnemyId), nullptr);
  ASSERT_NE(game::FindActionSet(actions, demo::kDemoForestEnemyId), nullptr);
  // Every move the heroes' keys, command buttons and reactions start and every move the
  // enemies' behaviours use is in the fighters' sets; the blows land on a key frame within the
  // frames they play.
  const auto ids = [](std::initializer_list<std::pair<int, int>> spans) {
    std::vector<int> out;
    for (const auto& [first, last] : spans)
      for (int id = first; id <= last; ++id) out.push_back(id);
    return out;
  };
  const std::vector<int> heroMoves = ids({{11, 11}, {101, 109}, {113, 120}, {210, 210}, {300, 305}, {320, 320},
                                          {400, 400}, {601, 601}, {900, 900}});
  struct DemoMoveSet {
    int key;
    std::vector<int> moves, blows;
  };
  std::vector<DemoMoveSet> sets = {{1, heroMoves, ids({{201, 204}, {451, 453}})},
                                   {2, heroMoves, ids({{221, 223}, {451, 453}})}};
  sets[0].moves.insert(sets[0].moves.end(), {410, 421, 422});
  for (const int enemy : {demo::kDemoEnemyId, demo::kDemoFierceEnemyId, demo::kDemoForestEnemyId})
    sets.push_back({enemy,
                    ids({{11, 12}, {97, 97}, {101, 110}, {115, 116}, {121, 124}, {171, 171}, {173, 173}, {175, 175},
                         {177, 177}, {187, 187}, {511, 516}, {521, 526}}),
                    ids({{131, 133}})});
  // The forest slime bashes with its club, and reels as the grab wrests it from it.
  sets.back().moves.insert(sets.back().moves.end(), {181, 183, 185});
  sets.back().blows.insert(sets.back().blows.end(), {141, 142, 143});
  for (const DemoMoveSet& set : sets) {
    const auto& owned = game::FindActionSet(actions, set.key)->actions;
    const auto find = [&owned](int id) {
      return std::find_if(owned.begin(), owned.end(), [id](const game::BattleActionWords& words) { return words[0] == id; });
    };
    for (const int move : set.moves) EXPECT_NE(find(move), owned.end()) << set.key << " " << move;
    for (const int blow : set.blows) {
      const auto found = find(blow);
      ASSERT_NE(found, owned.end()) << set.key << " " << blow;
      EXPECT_EQ((*found)[game::CFightingMan::kWordKeyFrameCount], 1) << set.key << " " << blow;
      EXPECT_GE((*found)[game::CFightingMan::kWordFirstKeyFrame], (*found)[game::CFightingMan::kWordStartFrame]);
      EXPECT_LE((*found)[game::CFightingMan::kWordFirstKeyFrame], (*found)[game::CFightingMan::kWordEndFrame]);
    }
  }
  vkt::CCameraController controllers;
  ASSERT_EQ(controllers.LoadController(".\\creature\\battle\\camcon.cc"), 1);
  EXPECT_NE(controllers.SelectController(101), 0);
}

// Starts a battle on the demo's arena against one enemy, on the society: the hero is placed.
::testing::AssertionResult StartDemoBattle(game::CBattleSys& battle, game::CSocietyExt& society, int enemyId) {
  battle.AttachToSociety(&society);
  game::BattleStartInfo info;
  info.enemyIds = {enemyId};
  info.sceneName = demo::kDemoBattleStage;
  if (battle.StartBattle(info) != 1) return ::testing::AssertionFailure() << "the battle did not start";
  if (!battle.Hero()) return ::testing::AssertionFailure() << "the battle has no hero";
  return ::testing::AssertionSuccess();
}

TEST_F(DemoData, TheBattleStartsOnTheDemoArenaWithTheHeroAndTheEnemy) {
  ASSERT_TRUE(session.started);
  const game::CSoulResReader reader(0);
  game::g_gameDataBase.party.members = {1};
  game::CSocietyExt society(0);
  game::CMenuAgency window;
  {
    game::CBattleSys battle(&window);
    ASSERT_TRUE(StartDemoBattle(battle, society, demo::kDemoEnemyId));
    battle.EndBattle();
  }
  game::g_gameDataBase.party.members.clear();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// Each demo hero in the game's reckoning of a won battle against the forest slime: the result
// gives the experience he still needs for the next level (attribute 3 less attribute 2, their
// base values), a positive figure above what the slime gives; given experience up to one short
// of the threshold, the next win takes him over it and he gains that one level with its gains,
// the following level's threshold ahead of him again.
TEST_F(DemoData, AWonBattleShowsTheExperienceStillNeededAndReachingItGainsOneLevel) {
  ASSERT_TRUE(session.started);
  for (const int heroId : {1, 2}) {
    SCOPED_TRACE(heroId);
    const game::CSoulResReader reader(heroId - 1);
    game::g_gameDataBase.party.members = {heroId};
    game::CGDMainManSoul* soul = game::g_gameDataBase.FindMainManSoul(heroId);
    ASSERT_NE(soul, nullptr);
    const auto neededByBase = [soul] {
      int experience = 0, next = 0;
      soul->GetAttribute(2, &experience);
      soul->GetAttribute(3, &next);
      return next - experience;
    };
    game::CSocietyExt society(0);
    game::CMenuAgency window;
    game::CBattleSys battle(&window);
    battle.AttachToSociety(&society);
    game::BattleStartInfo info;
    info.enemyIds = {demo::kDemoForestEnemyId};
    info.sceneName = demo::kDemoBattleStage;
    ASSERT_EQ(battle.StartBattle(info), 1);
    ASSERT_EQ(battle.enemyList.size(), 1u);
    battle.enemyList[0].endMark = game::CBattleSys::kEndDead;

    const int needed = neededByBase();
    const game::BattleResult first = game::CSysState::SettleResult(&battle);
    EXPECT_EQ(first.level, 1);
    EXPECT_GT(first.experience, 0);
    EXPECT_EQ(first.toNext, needed);
    EXPECT_GT(first.toNext, first.experience) << "one slime must not be worth a level";
    EXPECT_EQ(first.newLevel, 0);

    soul->AddAttributeBonus(2, soul->GetAttribute(3) - soul->GetAttribute(2) - 1);
    const int lifeBefore = soul->GetAttribute(5);
    const game::BattleResult second = game::CSysState::SettleResult(&battle);
    EXPECT_EQ(second.newLevel, 2);
    EXPECT_EQ(soul->GetAttribute(1), 2);
    EXPECT_GT(soul->GetAttribute(5), lifeBefore);
    EXPECT_EQ(second.hp, soul->GetAttribute(5)) << "life filled to the new maximum";
    EXPECT_GT(soul->GetAttribute(3), soul->GetAttribute(2)) << "the next threshold lies ahead";

    const game::BattleResult third = game::CSysState::SettleResult(&battle);
    EXPECT_EQ(third.level, 2);
    EXPECT_GT(third.toNext, 0);
    EXPECT_EQ(third.newLevel, 0);
    battle.EndBattle();
  }
  game::BattleAgency::Release();
  game::g_gameDataBase.party.Clear();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The first hero's battle against one enemy on the demo's arena, started on the society with a
// battle item lent for his shots, its opening run until the hero has control.
void StartDemoBattleInControl(game::CBattleSys& battle, game::CSocietyExt& society, game::CMenuAgency& window,
                              int enemyId) {
  battle.AttachToSociety(&society);
  game::BattleAgency::Instance()->SetItemCountProc([] { return 3; });
  game::BattleAgency::Instance()->SetSelectedItemProc([] { return 1; });
  game::SetMenuInputTarget(&window);
  game::BattleStartInfo info;
  info.enemyIds = {enemyId};
  info.sceneName = demo::kDemoBattleStage;
  ASSERT_EQ(battle.StartBattle(info), 1);
  for (int frame = 0; frame < 1000 && battle.stateCode != game::CMasterState::kNormal; ++frame) society.UpdateMembers(1);
  ASSERT_EQ(battle.stateCode, game::CMasterState::kNormal) << "the opening ends in the hero's control";
}

// Steps a battle started so until it reaches its victory (600 frames at most) and ends it; its
// outcome as the battle gives it.
int EndDemoBattleInControl(game::CBattleSys& battle, game::CSocietyExt& society) {
  for (int frame = 0; frame < 600 && battle.stateCode < game::CSysState::kVictory; ++frame) society.UpdateMembers(1);
  int outcome = 0;
  battle.IsInBattle(&outcome);
  battle.EndBattle();
  game::SetMenuInputTarget(nullptr);
  return outcome;
}

// The first hero against the slime on the demo's battle files, models and souls, with a battle
// item lent for his shots and a script that is won only when every enemy is down: the player
// turns the level view the battle opens with until the slime is marked under the cross-hair (the
// view not raised: the slime stands higher than the eye), clicks to aim
// and clicks the target circle, until the slime is down. The hero's blows land and take what his
// sword weighs with his skill and attack.
TEST_F(DemoData, TheFirstHerosAimedShotsBringTheSlimeDown) {
  ASSERT_TRUE(session.started);
  formats::BattleScriptFile script;
  script.items = {{0xFFFF, 0x40001, 0, 0}, {0x10000, 0x40001, 0, 0}};
  // The slime comes out where the demo's script puts it, behind the hero's left.
  script.limits = {{0, demo::kDemoEnemyId, 0x20005, 150 << 16 | 40}};
  script.expressions = {{0, 1, "0"}, {0, 2, "1"}};
  std::ofstream(folder.path / "creature/battle/sbe.sc") << formats::battleScriptText(script);
  const game::CSoulResReader reader(0);
  game::g_gameDataBase.party.members = {1};
  game::g_gameDataBase.party.ChangeItemCount(1, 1, 1);  // the sword
  game::CSocietyExt society(0);
  game::CMenuAgency window;
  int shots = 0, outcome = 0;
  std::vector<int> lives = {30};  // the slime's life after each blow
  {
    game::CBattleSys battle(&window);
    StartDemoBattleInControl(battle, society, window, demo::kDemoEnemyId);
    if (HasFatalFailure()) return;
    game::CFEnemy& slime = *battle.Enemy(0);
    for (int frame = 0; frame < 3000 && !(slime.statusFlags & game::CFightingMan::kOutOfFight); ++frame) {
      const int phase = battle.stateCode;
      if (phase == game::CMasterState::kNormal) {
        if (game::CMasterState::IsHighlighted(slime)) {
          DemoClick(320, 240);
        } else {
          int x = 0, y = 0;
          QxMouseGetPosition(&x, &y);
          DemoInput("0 mouse_move " + std::to_string(x - 8) + " " + std::to_string(y) + "\n");
        }
      } else if (phase == game::CMasterState::kAimChoose) {
        for (int i = 0; i < game::CUIManager::kCircleCount; ++i) {
          game::vkt::CSpButton& circle = battle.display.TargetCircle(i);
          if (!circle.Has(game::vkt::CSpriteWnd::kVisible)) continue;
          int x = 0, y = 0;
          circle.GetScreenOffset(&x, &y);
          DemoClick(x + circle.Width() / 2, y + circle.Height() / 2);
          break;
        }
      }
      society.UpdateMembers(1);
      const int life = slime.soul ? slime.soul->GetAttribute(6) : 0;
      if (life != lives.back()) lives.push_back(life);
      if (phase != game::CMasterState::kShotPlaying && battle.stateCode == game::CMasterState::kShotPlaying && life > 0)
        ++shots;
    }
    outcome = EndDemoBattleInControl(battle, society);
  }
  game::BattleAgency::Release();
  game::g_gameDataBase.party.Clear();
  // A blow takes 14 (2000 x 0.0001 x 40 + (103 - 40) / 10), or 13 where the slime's side is
  // better guarded, until the slime is down.
  ASSERT_GE(lives.size(), 4u) << ::testing::PrintToString(lives);
  EXPECT_EQ(lives.back(), 0);
  for (std::size_t blow = 1; blow + 1 < lives.size(); ++blow) {
    EXPECT_GE(lives[blow - 1] - lives[blow], 13) << ::testing::PrintToString(lives);
    EXPECT_LE(lives[blow - 1] - lives[blow], 14) << ::testing::PrintToString(lives);
  }
  EXPECT_EQ(shots, static_cast<int>(lives.size()) - 1) << "every shot lands";
  EXPECT_EQ(outcome, 1);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The first hero's song special against the forest slime, on the demo's battle files, models,
// souls and camera controllers, with the herbs handed over for it: the right button opens the
// command menu, whose song button starts the special; the player turns the level view until the
// slime is marked under the cross-hair and clicks it, which ends the marking. While
// the song plays the battle camera follows its controller, looking at the hero, and swings round
// from behind him to his front; its blow brings the slime down and the battle is won.
TEST_F(DemoData, TheFirstHerosSongTakesItsCameraAndBringsTheForestSlimeDown) {
  ASSERT_TRUE(session.started);
  const game::CSoulResReader reader(0);
  game::g_gameDataBase.party.members = {1};
  game::g_gameDataBase.party.ChangeItemCount(1, 1, 1);  // the sword
  game::CSocietyExt society(0);
  game::CMenuAgency window;
  int outcome = 0, songFrames = 0, framesOnTheHero = 0;
  bool slimeDown = false, songEffectShown = false, hitEffectShown = false;
  float lastSide = 0.0f;  // the song camera's last eye along the hero's facing, from the hero
  {
    game::CBattleSys battle(&window);
    StartDemoBattleInControl(battle, society, window, demo::kDemoForestEnemyId);
    if (HasFatalFailure()) return;
    DemoInput("0 mouse_down right 320 240\n0 mouse_up right 320 240\n");
    society.UpdateMembers(1);
    ASSERT_EQ(battle.stateCode, game::CMasterState::kMenu);
    game::vkt::CSpButton& song = battle.display.CommandButton(0);
    int x = 0, y = 0;
    song.GetScreenOffset(&x, &y);
    DemoClick(x + song.Width() / 2, y + song.Height() / 2);
    for (int frame = 0; frame < 100 && battle.stateCode != game::CMasterState::kSongMarking; ++frame) society.UpdateMembers(1);
    ASSERT_EQ(battle.stateCode, game::CMasterState::kSongMarking) << "the song button did not start the special";
    game::CFEnemy& slime = *battle.Enemy(0);
    game::CBattleCamera& camera = *game::CBattleCamera::Instance();
    for (int frame = 0; frame < 3000 && battle.stateCode < game::CSysState::kVictory; ++frame) {
      if (battle.stateCode == game::CMasterState::kSongMarking) {
        if (game::CMasterState::IsHighlighted(slime)) {
          DemoClick(320, 240);
        } else {
          QxMouseGetPosition(&x, &y);
          DemoInput("0 mouse_move " + std::to_string(x - 8) + " " + std::to_string(y) + "\n");
        }
      }
      society.UpdateMembers(1);
      slimeDown = slimeDown || (slime.statusFlags & game::CFightingMan::kOutOfFight) != 0;
      songEffectShown = songEffectShown || battle.hero->creature->IsEffectRunning();
      hitEffectShown = hitEffectShown || (slime.creature && slime.creature->IsEffectRunning());
      if (camera.mode != game::CBattleCamera::kController) continue;
      ++songFrames;
      // The hero's chest where the song's camera shows it.
      float chest[3] = {}, facing[3] = {}, eye[3] = {}, onScreen[3] = {};
      QxNodeGetWorldFrame(battle.hero->ModelNode(), chest, facing, nullptr);
      QxNodeGetWorldFrame(camera.engineCamera, eye, nullptr, nullptr);
      lastSide = (eye[0] - chest[0]) * facing[0] + (eye[1] - chest[1]) * facing[1];
      chest[2] += 27.0f;
      if (QxViewportProject(0, chest, onScreen, 2, 0) && std::abs(onScreen[0] - 320.0f) < 60.0f &&
          std::abs(onScreen[1] - 240.0f) < 60.0f)
        ++framesOnTheHero;
    }
    outcome = EndDemoBattleInControl(battle, society);
  }
  game::BattleAgency::Release();
  game::g_gameDataBase.party.Clear();
  EXPECT_GT(songFrames, 10) << "the song's camera never took the view";
  // The controller's first frame still shows the orbit's level view, over the hero's head.
  EXPECT_EQ(framesOnTheHero, songFrames - 1) << "the song's camera looked away from the hero";
  EXPECT_GT(lastSide, 50.0f) << "the song's camera ended behind the hero";
  EXPECT_TRUE(slimeDown);
  EXPECT_TRUE(songEffectShown) << "the song's effect set never played on the hero";
  EXPECT_TRUE(hitEffectShown) << "the slime's hit effect never played";
  EXPECT_EQ(outcome, 1);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

TEST_F(DemoData, TheCutsceneLoadsWithItsActorsAndItsDialogue) {
  ASSERT_TRUE(session.started);
  game::DialogFile dialog;
  ASSERT_TRUE(dialog.Open((folder.path / "resource" / demo::kDemoDialogFile).string()));
  ASSERT_GE(dialog.Find("ask"), 0);
  const auto question = dialog.ReadText(dialog.Find("ask"));
  ASSERT_TRUE(question.has_value());
  EXPECT_NE(question->find("#A:"), std::string::npos);

  for (const char* name : {demo::kDemoCutscene, "start", "f_start"}) {
    game::ScenePlayerHolder holder;
    holder.CreatePlayer(640, 480, nullptr, 0);
    holder.SetDirectories("creature", "resource", "waves", "texture", "scripts");
    holder.LoadScene(name, 1);
    game::ScenePlayer* player = holder.Player();
    ASSERT_NE(player, nullptr);
    for (const auto& [type, actor] : std::vector<std::pair<int, const char*>>{{game::kActorCreature, "elder"},
                                                                              {game::kActorTargetCamera, "cam"},
                                                                              {game::kActorViewport, "view"},
                                                                              {game::kActorFade, "fade"},
                                                                              {game::kActorDialog, "talk"},
                                                                              {game::kActorMusic, "music"}})
      EXPECT_NE(player->FindActor(type, actor), nullptr) << name << " " << actor;
    // The screen fades in from black over the first 20 frames: half way, half covered.
    const game::SActor* fade = player->FindActor(game::kActorFade, "fade");
    ASSERT_NE(fade, nullptr);
    for (int frame = 0; frame < 10; ++frame) player->Tick();
    EXPECT_NEAR(static_cast<const game::SVisual*>(fade)->GetAlpha(), 0.5f, 0.1f) << name;
  }
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

TEST_F(DemoData, ThePicturesSoundsMusicAndMovieOpen) {
  ASSERT_TRUE(session.started);
  QxPackageOpenImage(".\\image\\ui.qxo");
  for (const char* picture : {"if_m00", "if_mb0100", "if_mb0400", "ifsv02", "ifsh202", "ghCursor00", "ifi0100",
                              "ifi0500", "ifbtn00", "ifsr000", "ifib05001"}) {
    QxImagePtr image = QxImageNew();
    EXPECT_TRUE(QxImageLoad(*image, picture, 0)) << picture;
  }
  QxPackageOpenImage(nullptr);
  // The battle display's buttons have a picture for each of their states ("00" normal, "01"
  // disabled, "02" hovered, "03" pressed, "04" checked).
  for (const char* picture : {"loading", "bif50100", "bif0300", "bif0301", "bif0203", "bifvgx", "bicon", "circle00",
                              "circleb04", "MsgBoard"}) {
    QxImagePtr image = QxImageNew();
    EXPECT_TRUE(QxImageLoad(*image, picture, 0)) << picture;
  }

  for (const char* texture :
       {"ground", "wall", "roof", "ktree00", "hero1", "hero2", "elder", "slime", "spark", "shadow1", "DialBGS",
        "DBordVL1", "ifi0100_t"}) {
    QxTextureRecord* record = QxTextureLoad(texture, 0, 0, 0, 0);
    EXPECT_NE(record, nullptr) << texture;
    if (record) QxTextureRelease(record);
  }

  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path)) {
    if (entry.path().extension() != ".wav") continue;
    const auto bytes = Bytes(std::filesystem::relative(entry.path(), folder.path).string());
    std::string error;
    EXPECT_TRUE(platform::parseWave(bytes, &error).has_value()) << entry.path() << ": " << error;
  }
  const QxHandle voice = QxWaveLoad(demo::kDemoVoice);  // as the talk box loads a sentence's voice
  EXPECT_NE(voice, 0);
  // The title's and the field's music, and the battles' own, on the disc the engine opened.
  for (const int track : {game::kTitleMusicTrack, game::kBattleMusicTrack}) {
    EXPECT_EQ(QxCdPlayTrack(track, 1), 1) << track;
    EXPECT_EQ(QxCdGetTrack(), track);
    QxCdStop();
  }
  const QxHandle movie = QxMovieOpen("starting.avi");
  EXPECT_NE(movie, 0);
  if (movie) QxMovieClose(movie);
}

// The screen transition into a battle: every effect a battle may pick finds its scene, with
// pieces enough for its groups, its sound and the panel, and runs to its end without a complaint.
TEST_F(DemoData, EveryTransitionABattleMayPickRunsOnTheDemosPieces) {
  ASSERT_TRUE(session.started);
  EXPECT_GE(game::TransitionScene("3deffect.sb").Count(), 8 * 24 + 2);  // the falling groups, the late boxes
  EXPECT_GE(game::TransitionScene("2_sided.sb").Count(), 2 + 2 * 6);    // the panel's sides, six pairs
  QxTextureRecord* panel = QxTextureLoad("loadt", 0, 0, 0, 0);  // the panel that fades in meanwhile
  EXPECT_NE(panel, nullptr);
  if (panel) QxTextureRelease(panel);

  std::vector<std::string> traces;
  platform::setDebugTraceSink([&traces](const std::string& text) { traces.push_back(text); });
  QxViewportRender(0, 1, 1);
  game::ScreenTransition transition;
  transition.Grab();
  for (int type = 0; type < game::ScreenTransition::kRandomTypes; ++type) {
    ASSERT_EQ(transition.Start(type), 0) << type;
    int steps = 1;
    while (transition.Step() == 0) ++steps;
    EXPECT_EQ(steps, game::STransEffect::kSteps + 1) << type;
  }
  platform::setDebugTraceSink({});
  EXPECT_EQ(traces, std::vector<std::string>{});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// ---- The second hero's sword ----

// The second hero's battle on the demo: the battle loads his sword and hangs it on his right
// arm through his attachments, so that it stays in his hand and hides and fades with him.
TEST_F(DemoData, TheSecondHeroFightsWithHisSwordInHisRightHand) {
  ASSERT_TRUE(session.started);
  const game::CSoulResReader reader(0);
  game::g_gameDataBase.party.members = {2};
  game::CSocietyExt society(0);
  game::CMenuAgency window;
  {
    game::CBattleSys battle(&window);
    ASSERT_TRUE(StartDemoBattle(battle, society, demo::kDemoForestEnemyId));
    game::CGrenholt& hero = *battle.Hero()->Creature();
    EXPECT_EQ(hero.ModelName(), "m004.mcb");
    game::CGCBMixCreature* sword = hero.HeldWeapon();
    ASSERT_NE(sword, nullptr);
    ASSERT_EQ(sword->RigidNodes().size(), 1u) << "the sword's model loads";
    EXPECT_EQ(hero.Attached(1), sword);
    const QxNodeHandle blade = sword->RigidNodes()[0];
    const QxNodeHandle arm = hero.FindPart("_rarm");
    ASSERT_NE(arm, 0u);
    EXPECT_EQ(QxNodeGetParent(blade), arm);
    // Through the opening the sword stays in his hand: it takes the arm's frame wherever it is.
    for (int frame = 0; frame < 20; ++frame) {
      society.UpdateMembers(1);
      float armMatrix[12], bladeMatrix[12];
      QxNodeGetMatrix(arm, armMatrix, 2);
      QxNodeGetMatrix(blade, bladeMatrix, 2);
      for (int i = 0; i < 12; ++i) ASSERT_NEAR(bladeMatrix[i], armMatrix[i], 1e-3f) << "frame " << frame << " " << i;
    }
    EXPECT_EQ(sword->IsVisible(), 1);
    hero.SetTransparency(0.5f);
    EXPECT_FLOAT_EQ(QxNodeResolve(blade)->options.opacity, 0.5f);
    hero.Show(0);
    EXPECT_EQ(sword->IsVisible(), 0);
    battle.EndBattle();
  }
  game::g_gameDataBase.party.members.clear();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// ---- The developer console on the screen, and an open screen around cut-scenes ----

// Pixels of the same rectangle in two frames that have a text colour in the second and did not
// have it in the first: what was drawn over the field, which itself moves a little.
int DemoInkAdded(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after,
                 const std::function<bool(std::uint32_t)>& ink) {
  int added = 0;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) added += ink(after[i]) && !ink(before[i]) ? 1 : 0;
  return added;
}

// How many sprites of a toolkit object and everything on it are shown.
int DemoShownSprites(const game::CAmObject& object) {
  int shown = object.Sprite() && QxSpriteIsShown(object.Sprite()) ? 1 : 0;
  for (const game::CAmObject* child : object.Children()) shown += DemoShownSprites(*child);
  return shown;
}

// Keys typed into the console as a player types them, with Shift held.
void DemoConsoleKeys(const std::vector<int>& keys) {
  const auto key = [](std::uint32_t message, int code) {
    platform::headless::inject(QxAppGetWindow(), message, static_cast<std::uintptr_t>(code), 0);
    QxAppPumpMessages();
  };
  key(platform::msg::KeyDown, platform::vk::Shift);
  for (const int code : keys) {
    key(platform::msg::KeyDown, code);
    key(platform::msg::KeyUp, code);
  }
  key(platform::msg::KeyUp, platform::vk::Shift);
}

std::vector<int> DemoConsoleLetters(const std::string& text) { return {text.begin(), text.end()}; }

// In the field of a new game the console's line is drawn, in the frame the game object draws,
// only once the cheat code has been accepted: before it, a typed line leaves the frame as it
// was; the code's reply shows in red beside the line's place, then the typed line in white.
TEST_F(DemoData, TheConsolesLineAndRepliesAreDrawnOnlyOnceTheCheatCodeIsAccepted) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  constexpr int kLineLeft = 5, kLineRight = 250, kReplyLeft = 260, kReplyRight = 460, kTop = 456, kBottom = 480;
  const auto frame = [&gameMain] { gameMain->OnFrame(1); };
  const auto linePlace = [] { return DemoShownPixels(kLineLeft, kTop, kLineRight, kBottom); };
  const auto replyPlace = [] { return DemoShownPixels(kReplyLeft, kTop, kReplyRight, kBottom); };
  const auto topPlace = [] { return DemoShownPixels(5, 5, 200, 21); };
  const auto colour = [](int r, int g, int b) {
    return [packed = QxColorPackDisplay(r, g, b)](std::uint32_t pixel) { return pixel == packed; };
  };
  // The reply's red pulses: any pure red of the 5-6-5 display.
  ASSERT_EQ(QxColorPackDisplay(255, 0, 0), 0xF800u);
  const auto red = [](std::uint32_t pixel) { return pixel != 0 && (pixel & 0x07FFu) == 0; };
  frame();
  const std::vector<std::uint32_t> lineBefore = linePlace(), replyBefore = replyPlace(), topBefore = topPlace();

  DemoConsoleKeys({'V', 189, 'C', 'R', 'O', 'W'});
  ASSERT_EQ(gameMain->console->Line(), "V_CROW");
  frame();
  EXPECT_EQ(DemoInkAdded(lineBefore, linePlace(), colour(255, 255, 255)), 0) << "a line before the code";

  DemoConsoleKeys({platform::vk::Return});
  ASSERT_TRUE(gameMain->console->CheatMode());
  frame();
  EXPECT_GT(DemoInkAdded(replyBefore, replyPlace(), red), 40) << "no \"Cheat Mode On\"";

  DemoConsoleKeys(DemoConsoleLetters("FRAMERATE"));
  frame();
  EXPECT_GT(DemoInkAdded(lineBefore, linePlace(), colour(255, 255, 255)), 40) << "no typed line";
  DemoConsoleKeys({platform::vk::Return});
  frame();
  EXPECT_GT(DemoInkAdded(topBefore, topPlace(), colour(0, 0, 255)), 40) << "no frame-rate line";
  gameMain.reset();
}

// The main window open over the field when a cut-scene starts (as the developer console or a
// talk's command starts one while it is open) is hidden with everything on it while the
// cut-scene plays, and comes back when it ends; the game is then in the screen mode again,
// and closing the window gives the field back. The world map likewise hides it until a
// destination is chosen.
TEST_F(DemoData, AScreenOpenWhenACutSceneStartsIsHiddenDuringItAndShownAgainAfter) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  gameMain->OpenMainMenu();
  ASSERT_EQ(gameMain->mode, game::kModeScreen);
  const auto window = [] { return game::g_gameUIController->mainResult.window; };
  game::CAmWnd* open = window();
  ASSERT_NE(open, nullptr);
  gameMain->OnFrame(1);  // the manager takes the window on
  const int shown = DemoShownSprites(*open);
  ASSERT_GT(shown, 0);

  gameMain->StartCutScene("start", -1);
  ASSERT_EQ(gameMain->mode, game::kModeCutScene);
  for (int step = 0; step < 10; ++step) {
    game::GameModeStepCallback(1);
    gameMain->OnFrame(1);
  }
  ASSERT_EQ(gameMain->mode, game::kModeCutScene);
  ASSERT_EQ(window(), open);
  EXPECT_EQ(DemoShownSprites(*open), 0);

  gameMain->cutSceneSkip = 1;  // Escape
  for (int step = 0; step < 10 && gameMain->mode == game::kModeCutScene; ++step) game::GameModeStepCallback(1);
  EXPECT_EQ(gameMain->mode, game::kModeScreen);
  ASSERT_EQ(window(), open);
  EXPECT_EQ(DemoShownSprites(*open), shown);

  // The world map's pictures of its area 1, which the demo does not ship; the area leads to
  // "b001.SB", which the demo lacks, so the player is told and the village stays.
  formats::Picture picture;
  picture.width = 8;
  picture.height = 6;
  picture.bitsPerPixel = 24;
  picture.pixels.assign(8 * 6 * 3, 120);
  for (const std::string look : {"d", "n"})
    for (const std::string state : {"1", "2", "3"}) folder.write("image/mp_" + look + "01" + state + ".bmp", formats::bmpImage(picture));
  gameMain->ChangeStage("map", 1);
  ASSERT_EQ(gameMain->mode, game::kModeWorldMap);
  EXPECT_EQ(DemoShownSprites(*open), 0);
  gameMain->worldMap->SetArea(1, 1, 0, 1);
  gameMain->worldMap->OnMousePress(500, 60);
  for (int step = 0; step < 100 && gameMain->mode == game::kModeWorldMap; ++step) game::GameModeStepCallback(1);
  EXPECT_EQ(gameMain->mode, game::kModeScreen);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error message: Error to load scenes\\b001.SB!"});
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoFirstStage);
  ASSERT_EQ(window(), open);
  EXPECT_EQ(DemoShownSprites(*open), shown);

  game::GameUICloseScreen();
  gameMain->OnFrame(1);  // the screen closed: play resumes
  for (int step = 0; step < 10 && gameMain->mode != game::kModeField; ++step) game::GameModeStepCallback(1);
  EXPECT_EQ(gameMain->mode, game::kModeField);
  gameMain.reset();
}

// The software path reads only 8-bit textures: every texture the demo ships is one.
TEST(DemoTextures, EveryTextureLoadsOnTheSoftwarePath) {
  struct SoftwarePath {
    SoftwarePath() { QxEngineSelectRenderer(0); }
    ~SoftwarePath() { QxEngineSelectRenderer(1); }
  } software;
  testing_support::TempFolder folder{true};
  ASSERT_TRUE(demo::WriteDemoFolder(DemoSet(), folder.path));
  testing_support::EngineSession session;
  ASSERT_TRUE(session.started);
  game::SetDataDirectories();
  int textures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path / "texture")) {
    ++textures;
    const std::string name = entry.path().stem().string();
    QxTextureRecord* record = QxTextureLoad(name.c_str(), 0, 0, 0, 0);
    EXPECT_NE(record, nullptr) << name;
    if (record) QxTextureRelease(record);
  }
  EXPECT_GT(textures, 0);
}

// ---- The words the screens' pictures carry ----

// A picture of the interface package as the game's image reader takes it from the package.
std::optional<QxDib> DemoScreenPicture(const char* name) {
  std::string extension;
  const int index = QxPackageFind(kQxPackageImage, name, extension, kQxAssetImage);
  const std::optional<QxFileSpan> member = QxPackageMember(kQxPackageImage, index);
  return member ? QxImageReadBmp(*member) : std::nullopt;
}

// True when the words' ink lies somewhere inside the area of the picture, in one colour that
// none of the other pixels of the words' box has: the word as the font draws it, whole.
bool DemoPictureShowsWords(const QxDib& picture, const demo::DemoWords& words, int x, int y, int width, int height) {
  const auto colourAt = [&picture](int px, int py) {
    const std::uint8_t* pixel = picture.rowFromTop(py) + 3 * px;
    return pixel[0] | pixel[1] << 8 | pixel[2] << 16;
  };
  int firstX = 0;  // the first inked pixel of the top row, whose colour is the ink's
  while (firstX < words.width && !words.InkAt(firstX, 0)) ++firstX;
  for (int top = y; top + words.height <= y + height; ++top)
    for (int left = x; left + words.width <= x + width; ++left) {
      const int ink = colourAt(left + firstX, top);
      bool shown = true;
      for (int wy = 0; wy < words.height && shown; ++wy)
        for (int wx = 0; wx < words.width && shown; ++wx)
          shown = words.InkAt(wx, wy) == (colourAt(left + wx, top + wy) == ink);
      if (shown) return true;
    }
  return false;
}

// Each button carries its word in every state row of its picture, inside the state (its hit
// area), as the interface's face draws it; the hero choice, the confirmations and the pages
// carry theirs where the screen leaves room.
TEST_F(DemoData, TheTitleAndTheScreensShowTheirWordsInEveryState) {
  ASSERT_TRUE(session.started);
  struct Shown {
    const char* picture;
    const char* words;  // UTF-8; Big5 in the picture
    int size;
    int x, y, width, height;  // the area of the first state
    int states;               // further states follow one below the other
  };
  const Shown cases[] = {
      {"if_mb0100", "新遊戲", 20, 0, 0, 180, 33, 2}, {"if_mb0200", "繼續", 20, 0, 0, 180, 33, 2},
      {"if_mb0300", "設定", 20, 0, 0, 180, 33, 2},   {"if_mb0400", "離開", 20, 0, 0, 180, 33, 2},
      {"ifsr001", demo::kDemoFirstHeroName, 20, 0, 0, 132, 163, 2},
      {"ifsr002", demo::kDemoSecondHeroName, 20, 0, 0, 112, 163, 2},
      {"ifsr003", "確定", 16, 0, 0, 52, 29, 2},       {"ifsr004", "取消", 16, 0, 0, 52, 29, 2},
      {"ifbtn01", "確定", 12, 0, 0, 38, 19, 2},       {"ifbtn00", "取消", 12, 0, 0, 38, 19, 2},
      {"if05b300", "儲存", 14, 0, 0, 86, 21, 2},      {"if05b100", "刪除", 14, 0, 0, 86, 21, 2},
      {"if05b200", "讀取", 14, 0, 0, 86, 21, 2},      {"ifib1000", "關閉", 14, 0, 0, 96, 21, 2},
      {"if6b0300", "儲存進度", 14, 0, 0, 96, 21, 2},  {"ifib03001", "確定", 14, 0, 0, 96, 21, 2},
      // Pictures that show a word in one place: the questions above the confirmations' buttons,
      // the hero choice's heading, the system page's words for its levels and switches (each
      // switch's "on" and "off" on its outer side), the role page's defence of each part of the
      // body, the second hero's badge.
      {"ifi5100", "確定要離開遊戲嗎？", 14, 0, 0, 188, 44, 1},
      {"ifi0600", "透視", 14, 400, 76, 56, 22, 1},    {"ifi0600", "開", 14, 452, 76, 24, 22, 1},
      {"ifi0600", "關", 14, 560, 54, 24, 22, 1},
      {"ifi0100", "防禦", 14, 444, 256, 52, 26, 1},   {"ifi0100", "身體", 12, 559, 256, 28, 26, 1},
      {"ifi0100", "左腳", 12, 493, 298, 28, 26, 1},
      {"ifnfee", "受僱同行", 14, 0, 0, 128, 20, 1},
      {"ifi5500", "刪除這個進度嗎？", 14, 0, 0, 188, 44, 1}, {"ifsr000", "選擇主角", 16, 0, 0, 300, 26, 1},
  };
  QxPackageOpenImage(".\\image\\ui.qxo");
  for (const Shown& shown : cases) {
    const demo::DemoWords words = demo::DrawDemoWords(demo::Big5(shown.words), shown.size);
    ASSERT_GT(words.width, 0) << "no font draws " << shown.words;
    const std::optional<QxDib> picture = DemoScreenPicture(shown.picture);
    ASSERT_TRUE(picture && picture->bitsPerPixel == 24) << shown.picture;
    ASSERT_GE(std::abs(picture->height), shown.y + shown.states * shown.height) << shown.picture;
    for (int state = 0; state < shown.states; ++state)
      EXPECT_TRUE(DemoPictureShowsWords(*picture, words, shown.x, shown.y + state * shown.height, shown.width,
                                        shown.height))
          << shown.picture << " state " << state << " lacks " << shown.words;
  }
  // A word is told from another: the title's first button does not show its last one's word.
  const std::optional<QxDib> newGame = DemoScreenPicture("if_mb0100");
  ASSERT_TRUE(newGame);
  EXPECT_FALSE(DemoPictureShowsWords(*newGame, demo::DrawDemoWords(demo::Big5("離開"), 20), 0, 0, 180, 33));
  QxPackageOpenImage(nullptr);
}

// The battle display's pictures and the game-over picture, loose in "image", say what they are:
// each command button its glyph in each of its states, the result window each hero's name and
// the words of its values, the level-up window its heading and the words of its values, the mode
// icon each mode's word lit and dark, the game-over picture its words.
TEST_F(DemoData, TheBattlesPicturesAndTheGameOverPictureShowTheirWords) {
  ASSERT_TRUE(session.started);
  struct Shown {
    std::string file;  // in "image", without ".bmp"
    const char* words;
    int size;
    int x, y, width, height;
  };
  std::vector<Shown> cases = {
      {"bifvgx", demo::kDemoFirstHeroName, 20, 0, 0, 240, 60},
      {"bifvgx", demo::kDemoSecondHeroName, 20, 240, 0, 240, 60},
      {"bifvgx", "等級", 16, 0, 55, 140, 28},
      {"bifvgx", "經驗", 16, 0, 83, 140, 28},
      {"bifvgx", "升級", 16, 0, 111, 140, 28},
      {"bifvgx", "金錢", 16, 240, 139, 140, 28},
      {"bifvgx", "戰利品", 16, 0, 170, 200, 30},
      {"levelup0", "等級提升", 20, 0, 0, 232, 40},
      {"levelup0", "等級", 16, 20, 36, 80, 24},
      {"levelup0", "攻擊", 16, 20, 116, 80, 24},
      {"levelup0", "頭部", 16, 46, 162, 44, 24},
      {"levelup0", "右腳", 16, 124, 202, 44, 24},
      {"end", "遊戲結束", 32, 0, 0, 300, 160},
  };
  // The mode icon's columns: the song special, the ground strike, the lunge, the grab, the run.
  constexpr const char* kModes[] = {"聖歌", "震地", "突刺", "擒抓", "奔跑"};
  for (int column = 0; column < 5; ++column)
    for (int row = 0; row < 2; ++row) cases.push_back({"bicon", kModes[column], 16, 48 * column, 44 * row, 48, 44});
  constexpr const char* kButtons[][2] = {{"bif03", "歌"}, {"bif04", "物"}, {"bif05", "震"},
                                         {"bif06", "刺"}, {"bif01", "抓"}, {"bif02", "奔"}};
  for (const auto& [button, glyph] : kButtons)
    for (const char* state : {"00", "01", "02", "03"}) cases.push_back({std::string(button) + state, glyph, 20, 0, 0, 40, 39});
  for (const Shown& shown : cases) {
    const std::optional<QxDib> picture = DemoBmpPicture(folder.path / "image" / (shown.file + ".bmp"));
    ASSERT_TRUE(picture && picture->bitsPerPixel == 24) << shown.file;
    EXPECT_TRUE(DemoPictureShowsWords(*picture, demo::DrawDemoWords(demo::Big5(shown.words), shown.size), shown.x,
                                      shown.y, shown.width, shown.height))
        << shown.file << " lacks " << shown.words;
  }
}

}  // namespace
