// The field's scene cameras on the running game's stage society: the society reads
// "camera\fcamera.sc", and moves with camera kinds 1, 2 and 4, played here on the leader's body
// (a member of that society), take the view through the cameras of that file or of the move's
// own, which follow their keys as the game steps. The game itself plays no move on a member of
// the society: the party plays actions on the leader, the battle plays battle actions on its
// fighters, and the creatures of visual effects, which do play moves, belong to no society.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "game/components/society_ext.h"
#include "game/components/pelthorn.h"
#include "game/flow/game_mode.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/world/fcameras.h"
#include "game/world/scene_manager.h"
#include "tools/formats/camera_path_writer.h"
#include "tools/formats/fn_writer.h"
#include "tools/formats/scene_writer.h"
#include "walker_field_fixture.h"

namespace {

using Point = std::array<float, 3>;

// Camera n of a file slides 300 along x over 30 frames, from (100 n, y, z), looking at the
// origin.
formats::ScCamera SlidingSceneCamera(int number, float y, float z) {
  formats::ScCamera camera;
  camera.name = "Camera" + std::string(number < 10 ? "0" : "") + std::to_string(number);
  camera.position = {100.0f * static_cast<float>(number), y, z};
  camera.target = {0.0f, 0.0f, 0.0f};
  camera.positionTrack.keys = {{0, camera.position}, {30, {camera.position[0] + 300.0f, y, z}}};
  return camera;
}

// Where camera n of such a file stands, in its parent's frame, after f frames.
Point SlidingSceneEye(int number, float y, float z, int frame) {
  return {100.0f * static_cast<float>(number) + 10.0f * static_cast<float>(frame), y, z};
}

// A new game of the first hero on stage "a004" (a second stage "A013" lies in the same area),
// whose leader "Walk01" has three moves of
// 20 frames: index 0 with camera kind 1, 1 with kind 2, 2 (id 44) with kind 4. The field's
// camera file holds cameras 8 to 13 (those kinds 1 and 2 draw from) of 13; move 44 has a
// camera file of its own.
class FieldSceneCamerasTest : public flow_test::WalkerFieldTest {
 protected:
  static constexpr float kFieldY = -600.0f, kFieldZ = 300.0f;
  static constexpr float kMoveY = -300.0f, kMoveZ = 100.0f;
  static constexpr int kMoveFrames = 20;

  void WriteData() override {
    WriteWalkerStage({{"A004", 0, 1, 0, 0}, {"A013", 0, 1, 0, 0}});
    folder.write("scenes/A013.SB", formats::sbBinaryScene(flow_test::GroundStage()));

    formats::FnFile moves;
    std::vector<formats::FnMove> table;
    for (const std::uint32_t kind : {1u, 2u, 4u}) {
      formats::FnMove move;
      move.id = static_cast<std::int32_t>(40 + kind);
      move.flags = kind << 28;
      formats::FnStep step;
      step.action = 1;
      step.length = kMoveFrames;
      move.steps = {step};
      table.push_back(move);
      moves.trees.push_back(formats::FnTree{static_cast<std::int32_t>(100 + kind), -1, {}});
    }
    moves.tables = {table};
    folder.write("creature/Walk01.fn", formats::fnFile(moves));

    formats::ScFile field;
    field.total = 13;
    for (int number = 8; number <= 13; ++number) field.cameras.push_back(SlidingSceneCamera(number, kFieldY, kFieldZ));
    WriteText("camera/fcamera.sc", formats::cameraPathText(field));
    formats::ScFile own;
    own.cameras = {SlidingSceneCamera(1, kMoveY, kMoveZ)};
    WriteText("camera/Walk01f44.sc", formats::cameraPathText(own));
  }
  void SetUp() override {
    WalkerFieldTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(game->society, nullptr);
    leader = game->party.Body();
    ASSERT_NE(leader, nullptr);
    ASSERT_EQ(leader->Society(), game->society.get());
    followCamera = game->currentScene->followCamera->CameraNode();
    ASSERT_EQ(QxViewportGetCamera(0), followCamera);
    boxes.boxes.clear();  // those of the data this game goes without (the battle's files)
  }
  void WriteText(const std::string& path, const std::string& text) {
    folder.write(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  game::CFCameras* SceneCameras() const { return dynamic_cast<game::CFCameras*>(game->society->Cameras()); }
  // The point of the camera's parent frame (none: the world) in the world.
  static Point InWorld(QxNodeHandle parent, const Point& local) {
    if (!parent) return local;
    float matrix[12], wide[16];
    QxNodeGetMatrix(parent, matrix, 0);
    Mat43ToMat44(matrix, wide);
    Point world{};
    QxVectorTransform4(world.data(), local.data(), wide);
    return world;
  }
  static Point Eye(QxNodeHandle camera) {
    Point eye{};
    QxNodeGetWorldFrame(camera, eye.data(), nullptr, nullptr);
    return eye;
  }

  game::CMPelthorn* leader = nullptr;
  QxNodeHandle followCamera = 0;
  testing_support::MessageBoxCapture boxes;
};

TEST_F(FieldSceneCamerasTest, MovesShowTheirSceneCameraFollowingItsKeysUntilTheyEnd) {
  game::CFCameras* field = SceneCameras();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->CameraCount(), 13);
  EXPECT_EQ(field->Society(), game->society.get());

  struct Case {
    int move, kind;
    int firstCamera, lastCamera;  // the numbers the kind draws from
    bool ownFile;
  };
  for (const Case& c : {Case{0, 1, 11, 13, false}, Case{1, 2, 8, 10, false}, Case{2, 4, 1, 1, true}}) {
    SCOPED_TRACE("camera kind " + std::to_string(c.kind));
    ASSERT_EQ(leader->PlayMove(c.move, nullptr, 0), 1);
    EXPECT_EQ(leader->LastCameraKind(), c.kind);
    game::CFCameras* playing = SceneCameras();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing != field, c.ownFile);
    ASSERT_TRUE(playing->IsPlaying());
    const int number = playing->CurrentCamera() + 1;
    EXPECT_GE(number, c.firstCamera);
    EXPECT_LE(number, c.lastCamera);
    const QxNodeHandle camera = playing->CameraNode();
    ASSERT_NE(camera, 0);
    EXPECT_EQ(QxViewportGetCamera(0), camera);
    EXPECT_EQ(game->society->CameraNode(), camera);
    // Kind 2 rides a copy of the leader's root, the move's own file a node turned with a
    // leader that faces away from -y; kind 1 stands in the world.
    float facing[3] = {};
    leader->GetRootTransform(nullptr, facing, nullptr);
    const QxNodeHandle parent = QxNodeGetParent(camera);
    EXPECT_EQ(parent != 0, c.kind == 2 || (c.kind == 4 && facing[1] > 0.0f));
    const float y = c.ownFile ? kMoveY : kFieldY, z = c.ownFile ? kMoveZ : kFieldZ;
    for (int frame = 0; frame <= 5; ++frame) {
      const Point expected = InWorld(parent, SlidingSceneEye(number, y, z, frame));
      const Point eye = Eye(camera);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(eye[i], expected[i], 1e-2f) << "frame " << frame << " axis " << i;
      ModeSteps(1);
    }

    ModeSteps(kMoveFrames);
    EXPECT_FALSE(leader->IsMoveRunning());
    EXPECT_FALSE(field->IsPlaying());
    EXPECT_EQ(QxViewportGetCamera(0), followCamera);
    EXPECT_EQ(game->society->CameraNode(), followCamera);
    EXPECT_EQ(SceneCameras(), field);
    EXPECT_EQ(field->Society(), game->society.get());
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

// Camera files that name what does not exist: the moves play, silently, and the view, the
// society's cameras and its members stay as they were.
TEST_F(FieldSceneCamerasTest, CameraFilesNamingWhatIsNotThereChangeNothing) {
  struct Case {
    const char* what;
    const char* fieldText;  // null: no "camera\fcamera.sc"
    bool ownFile;
  };
  const std::vector<Case> cases = {
      {"no files", nullptr, false},
      {"cameras out of range, the move's own file empty",
       "TotalCamera 3\nBeginCamera Camera01\n0 0 0\n0 0 1\n1 0 0 0\nEndCamera 0 0\n", true},
      {"the drawn cameras' blocks damaged",
       "TotalCamera 13\nBeginCamera Camera01\n0 0 0\n0 0 1\n1 0 0 0\nEndCamera 0 0\n"
       "BeginCamera Camera08\n0 0 0\n0 0 1\n1 0 0 0\nKeyPos\n0 30 9\n0 1 1 1\nEndCamera 0 0\n"
       "BeginCamera Camera12\n0 0 0\n0 0 1\nKeyPos 0 30 2\n",
       false},
      {"binary noise", "\x01\x7f\xff TotalCamera\x00\x02", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder.path / "camera/fcamera.sc");
    std::filesystem::remove(folder.path / "camera/Walk01f44.sc");
    if (c.fieldText) WriteText("camera/fcamera.sc", c.fieldText);
    if (c.ownFile) WriteText("camera/Walk01f44.sc", "");
    ASSERT_EQ(game->society->LoadCameras(game::CSocietyExt::kFieldCameraFile), 1);
    game::CFCameras* field = SceneCameras();
    ASSERT_NE(field, nullptr);
    const int members = game->society->MemberCount();
    for (int move = 0; move < 3; ++move) {
      SCOPED_TRACE("move " + std::to_string(move));
      ASSERT_EQ(leader->PlayMove(move, nullptr, 0), 1);
      ASSERT_NE(SceneCameras(), nullptr);
      EXPECT_FALSE(SceneCameras()->IsPlaying());
      ModeSteps(1);
      EXPECT_EQ(QxViewportGetCamera(0), followCamera);
      EXPECT_EQ(game->society->CameraNode(), followCamera);
      ModeSteps(kMoveFrames);
      EXPECT_FALSE(leader->IsMoveRunning());
      EXPECT_EQ(SceneCameras(), field);
      EXPECT_EQ(game->society->MemberCount(), members);
    }
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

// The stage's society lives from the first stage on: after a change to the second stage it still
// sees through the field's follow camera, and the leader's moves still take the view through
// the scene cameras and give it back.
TEST_F(FieldSceneCamerasTest, InTheSecondStageTheSocietyStillViewsThroughTheFollowCamera) {
  game::CSocietyExt* society = game->society.get();
  game::CFCameras* field = SceneCameras();
  game->ChangeStage("A013.SB", -1);
  ASSERT_EQ(game->currentScene->sceneName, "A013.SB");
  for (int step = 0; step < 20 && game->mode != game::kModeField; ++step) ModeSteps(1);
  ASSERT_EQ(game->mode, game::kModeField);
  ASSERT_EQ(game->society.get(), society);
  const QxNodeHandle view = game->currentScene->followCamera->CameraNode();
  EXPECT_EQ(society->CameraNode(), view);
  EXPECT_EQ(QxViewportGetCamera(0), view);
  EXPECT_EQ(leader->Society(), society);
  ASSERT_EQ(SceneCameras(), field);
  EXPECT_EQ(field->Society(), society);

  ASSERT_EQ(leader->PlayMove(0, nullptr, 0), 1);
  ASSERT_TRUE(field->IsPlaying());
  EXPECT_EQ(society->CameraNode(), field->CameraNode());
  EXPECT_EQ(QxViewportGetCamera(0), field->CameraNode());
  ModeSteps(kMoveFrames + 6);
  EXPECT_FALSE(field->IsPlaying());
  EXPECT_EQ(society->CameraNode(), view);
  EXPECT_EQ(QxViewportGetCamera(0), view);
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
