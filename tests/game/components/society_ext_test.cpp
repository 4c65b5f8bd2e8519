/*
 * Checks how CSocietyExt owns its scene camera set, limits its shadow lights, and moves its camera
 * and listener nodes. RecordingCameras logs when it is stopped or deleted. RecordingCamerasMaker
 * builds these sets and is either passed to a society or installed as the global maker, which
 * TearDown removes again. The engine tests run a real session and check that SetCameraNode
 * switches the viewport camera and re-parents the listener, and that the sound listener's position
 * is committed before members update.
 */
#include "game/components/society_ext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/qx_core.h"
#include "engine/render/qx_render.h"
#include "engine_session.h"
#include "platform/debug_trace.h"
#include "platform/sound.h"

namespace {

using game::CSceneCamerasBase;
using game::CSocietyExt;

// A camera set that records what the society does with it.
class RecordingCameras : public CSceneCamerasBase {
 public:
  // The path is kept so the tests can tell which file a set was made for, and it goes into every
  // log line.
  explicit RecordingCameras(std::string path, std::vector<std::string>* log) : path(std::move(path)), log_(log) {}
  // A "deleted" entry tells the tests the society destroyed this set rather than handing it back.
  ~RecordingCameras() override { log_->push_back("deleted " + path); }
  int Update(int) override { return 1; }
  bool IsPlaying() const override { return playing; }
  // Stopping clears `playing`, which is how the test sees that SetCameras stops a set it hands
  // back.
  int Stop() override {
    playing = false;
    log_->push_back("stopped " + path);
    return 1;
  }
  // The society never plays or steers its cameras itself: these record nothing.
  int CameraCount() const override { return 0; }
  int PlayCamera(int, QxNodeHandle, int, QxNodeHandle, const float*) override { return 0; }
  void SetLooping(int) override {}
  int MoveToward(const float*, float) override { return -1; }
  int FollowNode(QxNodeHandle, float, const float*, QxNodeHandle) override { return -1; }
  int TurnToward(const float*, float) override { return -1; }
  int TurnTowardBlend(QxNodeHandle, QxNodeHandle, float, float) override { return -1; }
  int TurnTowardNode(QxNodeHandle, float, const float*) override { return -1; }

  std::string path;
  bool playing = false;

 private:
  // Points at the test's vector without owning it, so the log must outlive every set that writes
  // to it.
  std::vector<std::string>* log_;
};

// Makes recording camera sets that write into the test's log.
class RecordingCamerasMaker : public game::SceneCamerasMaker {
 public:
  explicit RecordingCamerasMaker(std::vector<std::string>* log) : log_(log) {}
  // Each set made here shares the maker's log, so loaded and replaced sets all write to one place.
  std::unique_ptr<CSceneCamerasBase> Make(const char* path) const override {
    return std::make_unique<RecordingCameras>(path, log_);
  }

 private:
  std::vector<std::string>* log_;
};

class SocietyExtTest : public ::testing::Test {
 protected:
  // Clearing the installed maker stops one test's maker from leaking into a later society built
  // without one.
  void TearDown() override { game::InstallSceneCamerasMaker(nullptr); }
  // Returns null when the society has no cameras, as the bare society below shows.
  RecordingCameras* camerasOf(const CSocietyExt& society) { return dynamic_cast<RecordingCameras*>(society.Cameras()); }

  std::vector<std::string> log;
  RecordingCamerasMaker maker{&log};
};

// A society given a maker loads "camera\fcamera.sc" while it is being built and makes that set its
// only member. LoadCameras then deletes the old set without stopping it, as the log shows.
TEST_F(SocietyExtTest, LoadsTheFieldCamerasAsAMember) {
  CSocietyExt society(0, maker);
  ASSERT_NE(camerasOf(society), nullptr);
  EXPECT_EQ(camerasOf(society)->path, "camera\\fcamera.sc");
  EXPECT_EQ(camerasOf(society)->Society(), &society);
  EXPECT_EQ(society.LoadCameras("camera\\other.sc"), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"deleted camera\\fcamera.sc"}));
  EXPECT_EQ(camerasOf(society)->path, "camera\\other.sc");
  EXPECT_EQ(society.MemberCount(), 1);
}

// A society built without a maker of its own takes the installed one; with none installed it
// says so and has no cameras, and every later request for cameras says so again.
TEST_F(SocietyExtTest, TheInstalledMakerOrATraceWithoutCameras) {
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&traces](const std::string& text) { traces.push_back(text); });
  // Nothing is installed here because TearDown cleared the maker, so the constructor, LoadCameras
  // and MakeCameras each leave one trace.
  CSocietyExt bare(0);
  EXPECT_EQ(bare.Cameras(), nullptr);
  EXPECT_EQ(bare.MemberCount(), 0);
  EXPECT_EQ(bare.LoadCameras("camera\\other.sc"), 0);
  EXPECT_EQ(bare.MakeCameras("camera\\move.sc"), nullptr);
  platform::setDebugTraceSink({});
  EXPECT_EQ(traces, (std::vector<std::string>{
                        "Scene cameras: no maker for \"camera\\fcamera.sc\"; the society has none",
                        "Scene cameras: no maker for \"camera\\other.sc\"; the society has none",
                        "Scene cameras: no maker for \"camera\\move.sc\"; the society has none"}));

  game::InstallSceneCamerasMaker(&maker);
  CSocietyExt installed(0);
  ASSERT_NE(camerasOf(installed), nullptr);
  EXPECT_EQ(camerasOf(installed)->path, "camera\\fcamera.sc");
  EXPECT_EQ(camerasOf(installed)->Society(), &installed);
  // A society keeps the maker it was built with.
  game::InstallSceneCamerasMaker(nullptr);
  ASSERT_NE(installed.MakeCameras("camera\\move.sc"), nullptr);
}

// SetCameras stops the set it replaces, takes it out of the society and returns it, so the log
// records a stop but no deletion.
TEST_F(SocietyExtTest, SetCamerasHandsThePreviousSetBackStopped) {
  CSocietyExt society(0, maker);
  RecordingCameras* field = camerasOf(society);
  field->playing = true;
  std::unique_ptr<CSceneCamerasBase> returned =
      society.SetCameras(std::make_unique<RecordingCameras>("camera\\move.sc", &log));
  ASSERT_EQ(returned.get(), field);
  EXPECT_FALSE(field->playing);
  EXPECT_EQ(field->Society(), nullptr);
  EXPECT_EQ(camerasOf(society)->path, "camera\\move.sc");
  EXPECT_EQ(camerasOf(society)->Society(), &society);
  EXPECT_EQ(log, (std::vector<std::string>{"stopped camera\\fcamera.sc"}));

  // The set in use handed in again: nothing changes and the society keeps it.
  CSceneCamerasBase* inUse = society.Cameras();
  // Handing in the set already in use returns null and leaves that set in place.
  EXPECT_EQ(society.SetCameras(std::unique_ptr<CSceneCamerasBase>(inUse)), nullptr);
  EXPECT_EQ(society.Cameras(), inUse);

  // Swapping the returned field set back in gives the move set back to the caller.
  returned = society.SetCameras(std::move(returned));
  EXPECT_EQ(dynamic_cast<RecordingCameras*>(returned.get())->path, "camera\\move.sc");
  EXPECT_EQ(society.Cameras(), field);
}

// The value starts at 3, a negative value is refused with 0, and zero is accepted.
TEST_F(SocietyExtTest, ShadowLightLimit) {
  CSocietyExt society(0);
  EXPECT_EQ(society.GetIntValue(), 3);
  EXPECT_EQ(society.SetIntValue(-1), 0);
  EXPECT_EQ(society.GetIntValue(), 3);
  EXPECT_EQ(society.SetIntValue(0), 1);
  EXPECT_EQ(society.GetIntValue(), 0);
}

class SocietyExtEngineTest : public SocietyExtTest {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.started); }
  testing_support::EngineSession engine;
};

TEST_F(SocietyExtEngineTest, SetCameraNodeMovesTheViewAndTheListener) {
  const QxNodeHandle first = QxCameraCreate(0, 1.33f, 18.0f, 0.86f, 1.0f, 10000.0f);
  const QxNodeHandle second = QxCameraCreate(0, 1.33f, 18.0f, 0.86f, 1.0f, 10000.0f);
  CSocietyExt society(first);
  QxNodeBegin(QX_NODE_GROUP);
  const QxNodeHandle listener = QxNodeCreate(first);
  society.SetListenerNode(listener);
  // SetCameraNode returns 0 when the node is already in force; otherwise it returns the previous
  // node, makes the new one viewport 0's camera and moves the listener under it.
  EXPECT_EQ(society.SetCameraNode(first), 0) << "already in force";
  EXPECT_EQ(society.SetCameraNode(second), first);
  EXPECT_EQ(society.CameraNode(), second);
  EXPECT_EQ(QxViewportGetCamera(0), second);
  EXPECT_EQ(QxNodeGetParent(listener), second);
}

// A member that reads where the 3D-sound listener stands when it is updated.
class ListenerProbe : public game::CGCBase {
 public:
  int Update(int) override {
    seen.push_back(platform::systemMixer().listener().position.x);
    return 1;
  }
  std::vector<float> seen;
};

// Until SetListenerFollow(1) is called, the listener keeps the position from the first update.
// After that each pass reads the node again before updating members, so the probe sees the new x.
// A ratio of 500/300 shows that x tracks the node's world x up to one scale factor.
TEST_F(SocietyExtEngineTest, ListenerIsCommittedBeforeEveryUpdate) {
  QxNodeBegin(QX_NODE_GROUP);
  const QxNodeHandle listener = QxNodeCreate(0);
  CSocietyExt society(0);
  society.SetListenerNode(listener);
  ListenerProbe probe;
  ASSERT_EQ(probe.AttachToSociety(&society), 1);
  QxNodeTranslate(listener, 200, 0, 0, 0);
  society.UpdateMembers(1);
  QxNodeTranslate(listener, 300, 0, 0, 0);
  society.UpdateMembers(1);
  EXPECT_EQ(probe.seen[0], probe.seen[1]) << "the listener does not follow until told to";
  society.SetListenerFollow(1);
  society.UpdateMembers(1);
  QxNodeTranslate(listener, 500, 0, 0, 0);
  society.UpdateMembers(1);
  ASSERT_EQ(probe.seen.size(), 4u);
  EXPECT_NE(probe.seen[2], probe.seen[1]);
  EXPECT_FLOAT_EQ(probe.seen[3] / probe.seen[2], 500.0f / 300.0f) << "scaled world x, committed before the update";
}

}  // namespace
