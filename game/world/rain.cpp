/*
 * Animates rain as a pool of mesh nodes: drop 0 is a hidden one-triangle template and every later
 * drop is an instance of it, so reshaping the template in Follow reshapes all streaks. Create or
 * SetActive must make the template before Tick adds drops, since new drops instance drops_[0].
 * Each Tick moves drops down by the step and respawns those at or below the floor around the spawn
 * centre.
 */
#include "game/world/rain.h"

#include <cmath>

#include "engine/math/qx_math.h"
#include "engine/scene/qx_scene.h"
#include "platform/random.h"

namespace game {

namespace {

constexpr float kRainStepLength = 6.0f;
constexpr float kRainStreakShare = 5.0f / 6.0f;  // of the fall step
constexpr float kRainHeadHalfWidth = 0.0075f;
constexpr float kRainTailOffset = 0.0375f;
constexpr float kRainGrey = 0.55f;
constexpr float kRainAhead = 80.0f;
constexpr float kRainAbove = 60.0f;
constexpr float kRainSpread = 0.0054933f;  // (rand - 16,383.5) x this: about +-90 units

// The direction (1, 0, 2) has length about 2.236, which gives a step of about (2.68, 0, 5.37).
std::array<float, 3> rainScaledStep(const float* direction) {
  std::array<float, 3> step{direction[0], direction[1], direction[2]};
  QxVectorNormalize(step.data());
  for (float& component : step) component *= kRainStepLength;
  return step;
}

float rainSpread() { return (static_cast<float>(platform::rand()) - 16383.5f) * kRainSpread; }

}  // namespace

CQRain::CQRain() {
  const float initial[3] = {1.0f, 0.0f, 2.0f};
  step_ = rainScaledStep(initial);
}

CQRain::~CQRain() {
  // Every node is destroyed here, including the template's.
  for (const Drop& drop : drops_) QxNodeDestroy(drop.node);
}

void CQRain::SetFallDirection(const float* direction) { step_ = rainScaledStep(direction); }

void CQRain::SetActive(bool on) {
  if (on) {
    if (drops_.empty()) Create(nullptr, nullptr);
    active_ = true;
    stopping_ = false;
  } else if (active_) {
    stopping_ = true;
  }
}

void CQRain::Create(const float* eye, const float* viewDirection) {
  if (drops_.empty()) {
    const float vertices[3 * kQxVertexFloats] = {};
    // This is one triangle over vertices 0, 1 and 2. The vertices start at zero and are shaped by
    // ShapeTemplate.
    const std::int32_t face[6] = {kQxPrimitiveTriangle, -1, 0, 0, 1, 2};
    QxNodeBegin(QX_NODE_MESH);
    QxMeshSetFlags(0, kQxMeshLit);
    QxMeshAppendGeometry(0, vertices, 3, face, 6, 1, 1);
    Drop streak;
    streak.node = QxNodeCreate(0);
    QxNodeSetVisible(streak.node, 0);
    drops_.push_back(streak);
    const float sideways[3] = {0.0f, 1.0f, 0.0f};
    ShapeTemplate(sideways);
  }
  if (eye && viewDirection) Follow(eye, viewDirection);
}

void CQRain::Follow(const float* eye, const float* viewDirection) {
  // An eye at (0, 0, 0) looking along (1, 0, 0) puts the centre at (80, 0, 60).
  for (std::size_t i = 0; i < 3; ++i) centre_[i] = eye[i] + kRainAhead * viewDirection[i];
  centre_[2] += kRainAbove;
  if (!drops_.empty()) ShapeTemplate(viewDirection);
}

// The streak: a narrow head at the drop's position and a tail 5/6 of a fall step behind it,
// its width across the view.
void CQRain::ShapeTemplate(const float* viewDirection) {
  const float up[3] = {0.0f, 0.0f, 1.0f};
  float side[3];
  QxVectorCrossNormalized(side, viewDirection, up);
  const QxHandle streak = drops_[0].node;
  float* vertices = QxMeshGetVertices(streak, nullptr, nullptr, nullptr);
  if (!vertices) return;
  const float offsets[3] = {-kRainHeadHalfWidth, kRainHeadHalfWidth, kRainTailOffset};
  for (int v = 0; v < 3; ++v) {
    float* vertex = vertices + v * kQxVertexFloats;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      // Floats 0 to 2 of each vertex are its position and floats 3 to 5 its colour, which is set
      // to grey.
      vertex[axis] = side[axis] * offsets[v] + (v == 2 ? step_[axis] * kRainStreakShare : 0.0f);
      vertex[3 + axis] = kRainGrey;
    }
  }
  QxMeshUpdateBounds(streak);
}

void CQRain::Respawn(Drop& drop) {
  drop.position[0] = centre_[0] + rainSpread();
  drop.position[1] = centre_[1] + rainSpread();
  drop.position[2] = centre_[2];
}

void CQRain::Tick(float floorHeight) {
  if (!active_) return;
  for (Drop& drop : drops_) {
    // Falling subtracts the step, so a step with positive z moves drops down. The template falls
    // and respawns too, though it stays hidden.
    if (drop.position[2] > floorHeight) {
      for (std::size_t axis = 0; axis < 3; ++axis) drop.position[axis] -= step_[axis];
    } else {
      Respawn(drop);
    }
    QxNodeTranslate(drop.node, drop.position[0], drop.position[1], drop.position[2], 0);
  }
  if (!stopping_) {
    // At most one drop is added per tick, and only when the random value's low two bits are zero.
    if (static_cast<int>(drops_.size()) < kMaxDrops && (platform::rand() & 3) == 0) {
      Drop drop;
      drop.node = QxNodeInstance(drops_[0].node);
      Respawn(drop);
      QxNodeTranslate(drop.node, drop.position[0], drop.position[1], drop.position[2], 0);
      QxNodeSetVisible(drop.node, 1);
      drops_.push_back(drop);
    }
  } else if (drops_.size() > 1) {
    if ((platform::rand() & 3) == 0) {
      QxNodeDestroy(drops_.back().node);
      drops_.pop_back();
    }
  } else {
    active_ = false;
    stopping_ = false;
  }
}

}  // namespace game
