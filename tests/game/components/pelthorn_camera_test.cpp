// The fighter's move cameras in a field society whose camera sets record what they are
// asked to do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/components/society_ext.h"
#include "pelthorn_fixture.h"
#include "platform/random.h"

namespace {

using game::CGCBMixCreature;
using game::CMPelthorn;
using game::CSceneCamerasBase;
using game::CSocietyExt;
using pelthorn_test::fighterMove;
using pelthorn_test::fighterStep;

// A camera set that logs every call, one line each.
class LoggingCameras : public CSceneCamerasBase {
 public:
  // Every log line starts with the path the set was made for, so tests can tell the field set from
  // a move's set; the log belongs to the fixture.
  LoggingCameras(std::string path, std::vector<std::string>* log) : path_(std::move(path)), log_(log) {}
  // Logging on destruction lets tests see when the society or the fighter deletes a set.
  ~LoggingCameras() override { note("deleted"); }
  int Update(int) override { return 1; }
  bool IsPlaying() const override { return playing_; }
  int Stop() override {
    playing_ = false;
    note("stop");
    return 1;
  }
  int CameraCount() const override { return 3; }
  // Logs the camera index and whether a parent node and a look point came with it, and keeps the
  // look point for tests to read.
  int PlayCamera(int index, QxNodeHandle parent, int, QxNodeHandle, const float* look) override {
    playing_ = true;
    note("play " + std::to_string(index) + (parent ? " parent" : "") + (look ? " look" : ""));
    if (look) lookPoint.assign(look, look + 3);
    return 1;
  }
  void SetLooping(int looping) override { note("looping " + std::to_string(looping)); }
  // Each camera call logs its damping and returns what note returns, which is 1.
  int MoveToward(const float*, float damping) override { return note("move " + std::to_string(damping)); }
  int FollowNode(QxNodeHandle node, float damping, const float*, QxNodeHandle facing) override {
    return note("follow " + nameOf(node) + " " + std::to_string(damping) + (facing ? " facing" : ""));
  }
  int TurnToward(const float*, float damping) override { return note("turn point " + std::to_string(damping)); }
  int TurnTowardBlend(QxNodeHandle a, QxNodeHandle, float damping, float t) override {
    return note("turn " + nameOf(a) + " " + std::to_string(damping) + " " + std::to_string(t));
  }
  int TurnTowardNode(QxNodeHandle node, float damping, const float*) override {
    return note("turn node " + nameOf(node) + " " + std::to_string(damping));
  }

  std::vector<float> lookPoint;
  std::vector<std::pair<QxNodeHandle, std::string>> names;

 private:
  // Always returns 1, so the camera calls above report success by returning it.
  int note(const std::string& what) {
    log_->push_back(path_ + ": " + what);
    return 1;
  }
  // Nodes not named by the test show up as "?".
  std::string nameOf(QxNodeHandle node) const {
    for (const auto& [handle, name] : names)
      if (handle == node) return name;
    return "?";
  }

  std::string path_;
  std::vector<std::string>* log_;
  bool playing_ = false;
};

// Makes logging camera sets and keeps a note of each one made.
class LoggingCamerasMaker : public game::SceneCamerasMaker {
 public:
  LoggingCamerasMaker(std::vector<std::string>* log, std::vector<LoggingCameras*>* made) : log_(log), made_(made) {}
  // Ownership goes to the caller while the raw pointer stays in made, so those pointers are only
  // valid while the society keeps its sets.
  std::unique_ptr<CSceneCamerasBase> Make(const char* path) const override {
    auto cameras = std::make_unique<LoggingCameras>(path, log_);
    made_->push_back(cameras.get());
    return cameras;
  }

 private:
  std::vector<std::string>* log_;
  std::vector<LoggingCameras*>* made_;
};

class MoveCamera : public pelthorn_test::Fighter {
 protected:
  // Moves 8 on: one per camera kind 0 to 15 (ids 40 + kind), each one step of 6 frames.
  std::unique_ptr<CMPelthorn> makeInSociety() {
    std::vector<formats::FnMove> extra;
    for (std::uint32_t kind = 0; kind < 16; ++kind) {
      formats::FnMove move = fighterMove(static_cast<std::int32_t>(40 + kind), {fighterStep(0, 6)});
      move.flags = kind << 28;
      extra.push_back(move);
    }
    auto fighter = make(extra);
    // The society makes its field cameras through the logging maker at once, so that set is
    // made[0] and is kept as fieldCameras.
    society = std::make_unique<CSocietyExt>(0, maker);
    fieldCameras = society->Cameras();
    EXPECT_EQ(fighter->AttachToSociety(society.get()), 1);

    formats::McbModel model = pelthorn_test::fighterModel();
    // Renamed so that kinds turning toward the target's top find a part named "_top".
    model.rigid[1].name = "_top";
    write("creature/target.MCB", formats::mcbBinary(model));
    target = std::make_unique<CGCBMixCreature>("target.MCB", 1, "creature");
    // The target stands at (30, -60, 0) facing +y; the placed and scene-camera tests rely on these
    // numbers.
    const float there[3] = {30.0f, -60.0f, 0.0f};
    const float facing[3] = {0.0f, 1.0f, 0.0f};
    QxNodeMatrixFromPlacement(target->BaseNode(), there, facing, nullptr);
    return fighter;
  }
  static int kindMove(int kind) { return 8 + kind; }
  // Names the nodes the frame's camera calls may get.
  void nameNodes(CMPelthorn& fighter) {
    for (LoggingCameras* cameras : made)
      cameras->names = {{fighter.BaseNode(), "root"},
                        {target->BaseNode(), "target"},
                        {target->FindPart("_top"), "target top"}};
  }

  std::vector<std::string> log;
  std::vector<LoggingCameras*> made;
  // Members are destroyed in reverse order, so the society and its sets are gone before log, which
  // their destructors still write to.
  LoggingCamerasMaker maker{&log, &made};
  std::unique_ptr<CSocietyExt> society;
  // Not owned; the society holds it, and tests compare it with the society's current set.
  CSceneCamerasBase* fieldCameras = nullptr;
  std::unique_ptr<CGCBMixCreature> target;
};

TEST_F(MoveCamera, KindFifteenNeverRepeatsTheLastKind) {
  auto fighter = makeInSociety();
  // A fixed seed keeps the 200 draws the same on every run.
  platform::srand(7);
  int previous = fighter->LastCameraKind();
  std::vector<int> seen(16, 0);
  // Each draw must land in 5..12 and differ from the one before, and over 200 draws every kind in
  // that range appears.
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(fighter->PlayMove(kindMove(15), target.get(), 0), 1);
    const int kind = fighter->LastCameraKind();
    ASSERT_GE(kind, 5);
    ASSERT_LE(kind, 12);
    ASSERT_NE(kind, previous) << "draw " << i;
    ++seen[static_cast<std::size_t>(kind)];
    previous = kind;
    fighter->EndMove();
  }
  for (int kind = 5; kind <= 12; ++kind) EXPECT_GT(seen[static_cast<std::size_t>(kind)], 0) << kind;
}

TEST_F(MoveCamera, SuppressedMovesShowNoCameraAndNoSocietyNoCamera) {
  auto fighter = makeInSociety();
  // A third argument of 1 plays the move with no camera: kind 0 and no follow mode.
  ASSERT_EQ(fighter->PlayMove(kindMove(6), target.get(), 1), 1);
  EXPECT_EQ(fighter->LastCameraKind(), 0);
  EXPECT_EQ(fighter->FollowMode(), 0);
  fighter->EndMove();

  // Without a society both choosing and playing a move camera return 0.
  fighter->DetachFromSociety();
  ASSERT_EQ(fighter->PlayMove(kindMove(6), target.get(), 0), 1);
  EXPECT_EQ(fighter->ChooseMoveCamera(0), 0);
  EXPECT_EQ(fighter->PlayMoveCamera(6), 0);
}

// Each kind's follow mode and dampings, and what the view camera is asked each frame.
TEST_F(MoveCamera, EachKindFollowsAndTurnsTheViewCameraItsOwnWay) {
  // One kind's expected follow mode and dampings, and the log lines of one frame with that move
  // running.
  struct Case {
    int kind;
    int followMode;
    float followDamping, turnDamping;
    std::vector<std::string> frame;
  };
  // The path of the society's field camera set, which begins each of its log lines.
  const std::string cams = "camera\\fcamera.sc: ";
  const std::vector<Case> cases = {
      {5, 0x03, 0.0f, 2.0f, {cams + "turn target top 2.000000 0.500000"}},
      {6, 0x21, 3.0f, 2.0f, {cams + "follow root 3.000000 facing", cams + "turn target top 2.000000 0.400000"}},
      {7, 0x02, 0.0f, 2.0f, {cams + "turn node root 2.000000"}},
      {8, 0x33, 4.0f, 0.0f, {cams + "move 4.000000", cams + "turn target top 0.000000 0.500000"}},
      {9, 0x32, 2.0f, 1.0f, {cams + "move 2.000000", cams + "turn node root 1.000000"}},
      {10, 0x43, 3.0f, 1.0f, {cams + "move 3.000000", cams + "turn target top 1.000000 0.500000"}},
      {11, 0x31, 2.0f, 1.0f, {cams + "move 2.000000", cams + "turn target top 1.000000 0.400000"}},
      {12, 0x32, 2.0f, 1.0f, {cams + "move 2.000000", cams + "turn node root 1.000000"}},
  };
  for (const Case& c : cases) {
    auto fighter = makeInSociety();
    nameNodes(*fighter);
    ASSERT_EQ(fighter->PlayMove(kindMove(c.kind), target.get(), 0), 1) << c.kind;
    EXPECT_EQ(fighter->LastCameraKind(), c.kind);
    EXPECT_EQ(fighter->FollowMode(), c.followMode) << c.kind;
    EXPECT_EQ(fighter->FollowDamping(), c.followDamping) << c.kind;
    EXPECT_EQ(fighter->TurnDamping(), c.turnDamping) << c.kind;
    // Cleared so the log holds only what this frame asks of the cameras.
    log.clear();
    fighter->UpdateFrame(1);
    EXPECT_EQ(log, c.frame) << c.kind;
    fighter->EndMove();
    log.clear();
    fighter->UpdateFrame(1);  // no move, no camera work
    EXPECT_TRUE(log.empty()) << c.kind;
    // The fighter goes before the society, and made is emptied because its sets die with the
    // society.
    fighter.reset();
    society.reset();
    made.clear();
  }
}

TEST_F(MoveCamera, PlacedKindsPutTheViewCameraWhereTheFightIsSeenBest) {
  auto fighter = makeInSociety();
  // A plain box node stands in for the view camera so its placement can be read back.
  QxNodeBegin(QX_NODE_BOX);
  const QxNodeHandle view = QxNodeCreate(0);
  society->SetCameraNode(view);
  ASSERT_EQ(fighter->PlayMove(kindMove(12), target.get(), 0), 1);
  float position[3], facing[3];
  QxNodeGetWorldFrame(view, position, facing, nullptr);
  // The target stands at x = 30 > 0: from (-160, 140, 30) looking along +x.
  EXPECT_FLOAT_EQ(position[0], -160.0f);
  EXPECT_FLOAT_EQ(position[1], 140.0f);
  EXPECT_FLOAT_EQ(position[2], 30.0f);
  EXPECT_NEAR(facing[0], 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(fighter->FollowPoint()[0], -100.0f);
  fighter->EndMove();

  // Kinds that need a target do nothing without one and still succeed.
  ASSERT_EQ(fighter->PlayMove(kindMove(8), nullptr, 0), 1);
  EXPECT_EQ(fighter->LastCameraKind(), 8);
  EXPECT_EQ(fighter->FollowMode(), 0);
  fighter->EndMove();
  // With the move ended these kinds return 0.
  for (const int kind : {3, 13, 14}) EXPECT_EQ(fighter->PlayMoveCamera(kind), 0) << kind;
  // The test made this node, so it destroys it.
  QxNodeDestroy(view);
}

TEST_F(MoveCamera, SceneCameraKindsPlayALoopingCameraOfTheirRange) {
  auto fighter = makeInSociety();
  platform::srand(3);
  // Over 20 seeded draws kind 1 plays an index from 10 to 12 with a look point, then sets looping,
  // two log lines each time.
  for (int i = 0; i < 20; ++i) {
    log.clear();
    ASSERT_EQ(fighter->PlayMove(kindMove(1), target.get(), 0), 1);
    ASSERT_EQ(log.size(), 2u);
    const int index = std::stoi(log[0].substr(log[0].find("play ") + 5));
    EXPECT_GE(index, 10);
    EXPECT_LE(index, 12);
    EXPECT_NE(log[0].find(" look"), std::string::npos);
    EXPECT_EQ(log[1], "camera\\fcamera.sc: looping 1");
    fighter->EndMove();
  }
  // Between the fighter at the origin and the target at (30, -60).
  EXPECT_EQ(made[0]->lookPoint, (std::vector<float>{15.0f, -30.0f, 0.0f}));

  log.clear();
  // Kind 2 plays its camera with a parent node.
  ASSERT_EQ(fighter->PlayMove(kindMove(2), target.get(), 0), 1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find(" parent"), std::string::npos);
  fighter->EndMove();
  // A move that ends by itself stops the scene cameras.
  ASSERT_EQ(fighter->PlayMove(kindMove(2), target.get(), 0), 1);
  log.clear();
  // Six ticks use up the move's single 6-frame step, so the move ends by itself and the only
  // camera call is stop.
  for (int i = 0; i < 6; ++i) fighter->Update(1);
  ASSERT_FALSE(fighter->IsMoveRunning());
  EXPECT_EQ(log, std::vector<std::string>{"camera\\fcamera.sc: stop"});
}

TEST_F(MoveCamera, CameraFileMoveTakesTheSocietysPlaceUntilItEnds) {
  auto fighter = makeInSociety();
  // Kind 4 loads a second camera set from a file, puts it in the society's place and detaches the
  // field set.
  ASSERT_EQ(fighter->PlayMove(kindMove(4), target.get(), 0), 1);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(society->Cameras(), made[1]);
  EXPECT_TRUE(fighter->HasSetAsideCameras());
  EXPECT_EQ(log.back().rfind("camera\\walkerf44.sc: play ", 0), 0u) << log.back();
  EXPECT_EQ(fieldCameras->Society(), nullptr);

  log.clear();
  // When the move ends its set is stopped and deleted, then the field set is stopped and given
  // back to the society.
  for (int i = 0; i < 6; ++i) fighter->Update(1);
  ASSERT_FALSE(fighter->IsMoveRunning());
  EXPECT_EQ(society->Cameras(), fieldCameras);
  EXPECT_EQ(fieldCameras->Society(), society.get());
  EXPECT_FALSE(fighter->HasSetAsideCameras());
  EXPECT_EQ(log, (std::vector<std::string>{"camera\\walkerf44.sc: stop", "camera\\walkerf44.sc: deleted",
                                           "camera\\fcamera.sc: stop"}));
}

TEST_F(MoveCamera, AFollowUpChoosesItsCameraOnlyWhenItHasACameraFile) {
  auto fighter = makeInSociety();
  // Ticks until the given move is current, at most 12 times, and reports whether it is still
  // running.
  const auto runUntil = [&](int move) {
    for (int i = 0; i < 12 && fighter->CurrentMove() != move; ++i) fighter->Update(1);
    return fighter->CurrentMove() == move && fighter->IsMoveRunning();
  };
  ASSERT_EQ(fighter->PlayMove(kindMove(6), target.get(), 0), 1);
  // Kind 7 is queued as a follow-up of kind 6; when it starts, the kind stays 6 and the field set
  // stays in place.
  ASSERT_EQ(fighter->PlayMove(kindMove(7), target.get(), 0), 1);
  ASSERT_TRUE(runUntil(kindMove(7)));
  EXPECT_EQ(fighter->LastCameraKind(), 6);
  EXPECT_EQ(society->Cameras(), fieldCameras);

  // A follow-up with a camera file does choose its camera, swapping in the file's set.
  ASSERT_EQ(fighter->PlayMove(kindMove(4), target.get(), 0), 1);
  ASSERT_TRUE(runUntil(kindMove(4)));
  EXPECT_EQ(fighter->LastCameraKind(), 4);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(society->Cameras(), made[1]);
}

TEST_F(MoveCamera, DestroyingTheFighterDuringACameraFileMoveGivesTheSocietyItsCamerasBack) {
  auto fighter = makeInSociety();
  ASSERT_EQ(fighter->PlayMove(kindMove(4), target.get(), 0), 1);
  fighter->Update(2);
  ASSERT_NE(society->Cameras(), fieldCameras);
  // Destroying the fighter mid-move hands the field set back and deletes the move's set; the
  // society then holds only its cameras.
  fighter.reset();
  EXPECT_EQ(society->Cameras(), fieldCameras);
  EXPECT_EQ(fieldCameras->Society(), society.get());
  EXPECT_EQ(society->MemberCount(), 1);  // the cameras alone
  EXPECT_EQ(log.back(), "camera\\walkerf44.sc: deleted");
}

}  // namespace
