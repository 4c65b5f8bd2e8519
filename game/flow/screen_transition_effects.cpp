#include "game/flow/screen_transition_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/qx_unloadable.h"
#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "game/world/scene_file.h"
#include "platform/random.h"

namespace game {
namespace {

constexpr const char* kTransitionSceneDirectory = "scenes";
constexpr float kTransFocus = 10000.0f;
// The pieces stand where a 150-unit-high panel fills the camera's 45-degree view.
const float kTransPieceDepth = -kTransFocus - 75.0f / std::tan(22.5f * 3.14159265f / 180.0f);
constexpr int kTransGroupSize = 24;
constexpr int kTransGroupCount = 8;
constexpr float kTransFallScale = 0.6f;
constexpr int kTransFbrHalf = 15;

constexpr const char* kTransitionSounds[ScreenTransition::kTypeCount] = {"movebreak", "break", "break", "break",
                                                                         "break",     "move",  "fbr"};

// rand() mod n as a float.
float TransRandom(int n) { return static_cast<float>(platform::rand() % n); }
// 0.1 x (rand() mod 11) with a random sign.
float TransSignedTenths() {
  const float v = 0.1f * TransRandom(11);
  return platform::rand() % 2 ? -v : v;
}

// The fall of a group in its e-th step: the growth of the square of its elapsed steps.
float TransFall(int elapsed) { return kTransFallScale * static_cast<float>(2 * elapsed - 1); }

}  // namespace

TransitionScene::TransitionScene(const char* name) : file_(std::make_unique<SceneFile>(name, kTransitionSceneDirectory)) {
  // A scene that cannot be read leaves the effect without pieces: it runs its steps over the
  // bare screen, which refuses the player nothing, so the scene is told once a run.
  if (const SceneData& data = file_->Data(); data.Refused()) QxTellUnloadableFileOnce(data.directory + data.name);
  for (const SceneObject& object : file_->Data().objects) {
    if (!object.node) continue;
    float box[6] = {0, 0, 0, 0, 0, 0};
    QxNodeGetBoxExtents(object.node, box);
    pieces_.push_back(object.node);
    centres_.push_back({(box[0] + box[1]) / 2, (box[2] + box[3]) / 2, (box[4] + box[5]) / 2});
  }
}

TransitionScene::~TransitionScene() = default;

void TransitionScene::Show(int on) const {
  for (const QxHandle piece : pieces_) QxNodeSetVisible(piece, on);
}

STransEffect::STransEffect(const char* sceneName, float aspect, float lens, QxHandle material) : scene_(sceneName) {
  camera_ = QxCameraCreate(0, aspect, lens, 0.86f, 2.0f, 5000.0f);
  QxCameraSetFieldOfView(camera_, 4.0f / 3.0f, 45.0f);
  for (int i = 0; i < scene_.Count(); ++i) {
    // The pieces' own materials are dropped: destroying a piece frees only what it shows.
    QxHandle own[64];
    int count = 64;
    QxMeshListMaterials(scene_.Piece(i), own, &count);
    QxNodeSetMaterial(scene_.Piece(i), -2, material);
    for (int m = 0; m < count; ++m)
      if (own[m] != material) QxMaterialDestroy(own[m]);
  }
}

STransEffect::~STransEffect() {
  if (camera_) QxNodeDestroy(camera_);
}

void STransEffect::Begin() {
  for (int i = 0; i < scene_.Count(); ++i) QxNodeTranslate(scene_.Piece(i), kTransFocus, kTransFocus, kTransPieceDepth, 0);
  const float eye[3] = {kTransFocus, kTransFocus, -kTransFocus}, view[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  QxNodeMatrixFromPlacement(camera_, eye, view, up);
  count_ = kSteps;
}

int STransEffect::Step() {
  if (count_ <= 0) {
    count_ = -1;
    scene_.Show(0);
    return -2;
  }
  --count_;
  if (scene_.Count() > 0) Move();
  return 0;
}

void STransEffect::GiveRandomMotions(float angularBase) {
  motions_.resize(static_cast<std::size_t>(scene_.Count()));
  for (PieceMotion& motion : motions_) {
    motion.direction[0] = TransSignedTenths();
    motion.direction[1] = TransSignedTenths();
    motion.direction[2] = -0.1f * TransRandom(11);
    motion.speed = 4.0f + TransRandom(3);
    motion.axis = {TransSignedTenths(), TransSignedTenths(), 0.0f};
    QxVectorNormalize(motion.axis.data());
    if (motion.axis[0] == 0.0f && motion.axis[1] == 0.0f) motion.axis = {0.0f, 0.0f, 1.0f};
    motion.angularStep = angularBase + TransRandom(10);
  }
}

void STransEffect::Fly(int i) {
  const PieceMotion& motion = motions_[static_cast<std::size_t>(i)];
  QxNodeTranslate(scene_.Piece(i), motion.direction[0] * motion.speed, motion.direction[1] * motion.speed,
                  motion.direction[2] * motion.speed, 2);
  Turn(i, motion.axis, motion.angularStep);
}

void STransEffect::Turn(int i, const std::array<float, 3>& axis, float degrees) const {
  float rotation[12];
  QxMatrixRotateAboutLine(rotation, scene_.Centre(i).data(), axis.data(), degrees);
  QxNodeSetMatrix(scene_.Piece(i), rotation, 1);
}

namespace {

// The pieces fly apart; the camera turns about its vertical axis.
class STrans1 : public STransEffect {
 public:
  explicit STrans1(QxHandle material) : STransEffect("3deffect.sb", 1.33f, 16.99f, material) { GiveRandomMotions(1); }

 protected:
  void Move() override {
    for (int i = 0; i < scene_.Count(); ++i) Fly(i);
    QxNodeRotate(camera_, 1, 2.0f, 1);
  }
};

// As STrans1, the camera turning more slowly and pulling back ever less.
class STrans2 : public STransEffect {
 public:
  explicit STrans2(QxHandle material) : STransEffect("3deffect.sb", 1.0f, 28.0f, material) { GiveRandomMotions(1); }

 protected:
  void Move() override {
    for (int i = 0; i < scene_.Count(); ++i) Fly(i);
    QxNodeRotate(camera_, 1, 1.5f, 1);
    QxNodeTranslate(camera_, 0, 0, static_cast<float>(count_ + 90), 1);
  }
};

// The panel moves away whole, then breaks apart and fades while the camera follows.
class STransMoveExplode : public STransEffect {
 public:
  explicit STransMoveExplode(QxHandle material) : STransEffect("3deffect.sb", 1.33f, 16.99f, material) {
    GiveRandomMotions(1);
  }

 protected:
  void Move() override {
    if (count_ > 20) {
      const float along = motions_[0].speed * motions_[0].direction[2];
      for (int i = 0; i < scene_.Count(); ++i) QxNodeTranslate(scene_.Piece(i), 0, 0, along, 2);
      return;
    }
    for (int i = 0; i < scene_.Count(); ++i) {
      Fly(i);
      if (count_ < 5) QxNodeSetAlpha(scene_.Piece(i), static_cast<float>(count_) * 0.2f);
    }
    QxNodeTranslate(camera_, 0, 0, -15.0f, 1);
  }
};

// Groups of 24 pieces fall one after another (all at once when `together`), drifting sideways.
class STransFalling : public STransEffect {
 public:
  STransFalling(QxHandle material, bool together)
      : STransEffect("3deffect.sb", 1.0f, 28.0f, material), together_(together) {
    GiveRandomMotions(1);
  }

 protected:
  void Move() override {
    const int elapsed = kSteps - count_;
    const int started = together_ ? kTransGroupCount : std::min(elapsed, kTransGroupCount);
    const int pieces = std::min(scene_.Count(), started * kTransGroupSize);
    for (int i = 0; i < pieces; ++i) {
      const int groupElapsed = together_ ? elapsed : elapsed - i / kTransGroupSize;
      const PieceMotion& motion = motions_[static_cast<std::size_t>(i)];
      QxNodeTranslate(scene_.Piece(i), motion.direction[0] * motion.speed, -TransFall(groupElapsed), 0, 2);
    }
    if (together_) MoveLatePieces();
  }

 private:
  // The two box nodes after the groups, and the pieces after them, join the fall late.
  void MoveLatePieces() {
    constexpr int first = kTransGroupCount * kTransGroupSize;
    struct Late {
      int from, to, remaining;  // pieces [from, to) fall once fewer than `remaining` steps remain
    };
    const Late late[] = {{first, first + 1, 25}, {first + 1, first + 2, 20}, {first + 2, scene_.Count(), 12}};
    for (const Late& part : late) {
      if (count_ >= part.remaining) continue;
      const int elapsed = part.remaining - count_;
      for (int i = part.from; i < std::min(part.to, scene_.Count()); ++i)
        QxNodeTranslate(scene_.Piece(i), 0, -TransFall(elapsed), 0, 2);
    }
  }

  bool together_;
};

class STrans3 : public STransFalling {
 public:
  explicit STrans3(QxHandle material) : STransFalling(material, false) {}
};

// All groups fall together; the two box nodes and the pieces after them follow later.
class STransExplodeDrop : public STransFalling {
 public:
  explicit STransExplodeDrop(QxHandle material) : STransFalling(material, true) {}
};

// A two-sided panel turns over while six pairs of small pieces fly off it one after another.
class STransRotate : public STransEffect {
 public:
  static constexpr int kPairs = 6;

  explicit STransRotate(QxHandle material) : STransEffect("2_sided.sb", 1.0f, 28.0f, material) {
    GiveRandomMotions(20);
    for (int i = 2; i < scene_.Count(); ++i) QxNodeSetVisible(scene_.Piece(i), 0);
  }

  int Draw(int pass) override {
    // The panel viewport shows only the "loadt" panel.
    const int show = pass == 0 ? 0 : 1;
    for (int i = 0; i < scene_.Count(); ++i) {
      const bool flying = i >= 2 && i < 2 + 2 * kPairs && pairCounts_[static_cast<std::size_t>((i - 2) / 2)] > 0;
      QxNodeSetVisible(scene_.Piece(i), show && (i < 2 || flying) ? 1 : 0);
    }
    return 1;
  }

 protected:
  void Move() override {
    if (released_ < kPairs) pairCounts_[static_cast<std::size_t>(released_++)] = kSteps;
    const PieceMotion& halves = motions_[0];
    for (int i = 0; i < std::min(2, scene_.Count()); ++i) Turn(i, halves.axis, halves.angularStep);
    for (int i = 2; i < std::min(2 + 2 * kPairs, scene_.Count()); ++i) {
      int& left = pairCounts_[static_cast<std::size_t>((i - 2) / 2)];
      if (left <= 0) continue;
      Fly(i);
      Turn(i, halves.axis, halves.angularStep);
      if (i % 2 == 1) --left;
    }
  }

 private:
  std::array<int, kPairs> pairCounts_{};
  int released_ = 0;
};

// One piece falls back and turns, then flies off to the side.
class STransFBR : public STransEffect {
 public:
  explicit STransFBR(QxHandle material)
      : STransEffect("2_sided.sb", 1.0f, 28.0f, material), sign_(platform::rand() % 2 ? -1.0f : 1.0f) {}

 protected:
  void Move() override {
    if (scene_.Count() == 0) return;
    const QxHandle piece = scene_.Piece(0);
    const std::array<float, 3> vertical{0, 1, 0};
    if (count_ > kTransFbrHalf) {
      QxNodeTranslate(piece, 0, 0, -10, 2);
      Turn(0, vertical, 2 * sign_);
    } else {
      QxNodeTranslate(piece, 10, 0, 10, 2);
      Turn(0, vertical, 15 * sign_);
    }
  }

 private:
  float sign_;
};

}  // namespace

std::unique_ptr<STransEffect> MakeTransitionEffect(int type, QxHandle material) {
  switch (type) {
    case 0: return std::make_unique<STransMoveExplode>(material);
    case 1: return std::make_unique<STrans1>(material);
    case 2: return std::make_unique<STrans2>(material);
    case 3: return std::make_unique<STrans3>(material);
    case 4: return std::make_unique<STransExplodeDrop>(material);
    case 5: return std::make_unique<STransRotate>(material);
    case 6: return std::make_unique<STransFBR>(material);
    default: return nullptr;
  }
}

const char* TransitionSoundName(int type) { return kTransitionSounds[type]; }

}  // namespace game
