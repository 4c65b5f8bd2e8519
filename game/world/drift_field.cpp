/*
 * Draws drifting particles in a box that follows the camera. SetAmount fills a pool of five
 * particles per quad and builds one mesh holding amount quads. Render then measures the frame
 * time, reads the camera, moves every particle by its own direction and speed plus the wind, and
 * writes the first visible ones as camera-facing quads, limiting drawing to the quads written.
 * SetWind and Enable change state the next Render uses, and the node is destroyed with the field.
 */
#include "game/world/drift_field.h"

#include <cmath>

#include "engine/core/qx_core.h"
#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace game {

namespace {

// Half the side of the square, centred under the eye, in which particles live and wrap.
constexpr float kDriftHalfBox = 500.0f;
constexpr float kDriftQuadHalf = 8.0f;
constexpr float kDriftGrey = 0.8f;
constexpr float kDriftReach = 1000.0f * 0.3f;  // how far above the eye the band reaches, per tan(half view)
constexpr float kDriftInitialTop = 173.20508f;  // tan(30 degrees) x 300, before a camera is known
// The pool holds five particles per drawn quad; only the first visible ones, up to the amount, are
// drawn each frame.
constexpr int kDriftPoolFactor = 5;

// platform::rand() / kRandMax lies in 0..1, so the result spans low..high.
float driftUniform(float low, float high) {
  return low + static_cast<float>(platform::rand()) / static_cast<float>(platform::kRandMax) * (high - low);
}

// Wraps a coordinate that left [low, low + width] round to the other side by its excess.
float driftWrap(float value, float low, float width) {
  // With low 0 and width 1000, -30 becomes 970 and 1030 becomes 30.
  if (value < low) return low + width - std::fmod(low - value, width);
  if (value > low + width) return low + std::fmod(value - low - width, width);
  return value;
}

}  // namespace

DriftField::DriftField() : top_(kDriftInitialTop), lastFrame_(platform::performanceCounter()) {}

DriftField::~DriftField() { QxNodeDestroy(node_); }

void DriftField::InitParticle(Particle& particle) const {
  particle.direction = {driftUniform(-0.5f, 0.5f), driftUniform(-0.5f, 0.5f), -1.0f};
  QxVectorNormalize(particle.direction.data());
  particle.age = 0.0f;
  particle.lifetime = driftUniform(0.05f, 0.2f);
  particle.speed = driftUniform(10.0f, 70.0f);
  // Particles start anywhere in the box and between floor and top, so the whole volume is filled
  // from the start.
  particle.position = {driftUniform(boxCentre_[0] - kDriftHalfBox, boxCentre_[0] + kDriftHalfBox),
                       driftUniform(boxCentre_[1] - kDriftHalfBox, boxCentre_[1] + kDriftHalfBox),
                       driftUniform(floor_, top_)};
  particle.direction = {driftUniform(-0.5f, 0.5f), driftUniform(-0.5f, 0.5f), driftUniform(-1.0f, 1.0f)};
  particle.speed = driftUniform(10.0f, 70.0f);
  particle.lifetime = driftUniform(0.05f, 0.2f);
}

void DriftField::NewDownwardDirection(Particle& particle) const {
  particle.direction = {driftUniform(-0.5f, 0.5f), driftUniform(-0.5f, 0.5f), -1.0f};
  QxVectorNormalize(particle.direction.data());
  particle.age = 0.0f;
  particle.lifetime = driftUniform(0.05f, 0.2f);
}

void DriftField::SetAmount(int amount) {
  amount_ = amount > 0 ? amount : 0;
  // Every particle is replaced, and the mesh is rebuilt so it holds exactly amount quads.
  particles_.assign(static_cast<std::size_t>(amount_) * kDriftPoolFactor, Particle{});
  for (Particle& particle : particles_) InitParticle(particle);
  RebuildNode();
}

void DriftField::RebuildNode() {
  // The old node goes first; an amount of 0 leaves no node, and Render then returns early.
  QxNodeDestroy(node_);
  node_ = 0;
  if (amount_ == 0) return;
  const float white[3] = {1.0f, 1.0f, 1.0f};
  const float black[3] = {0.0f, 0.0f, 0.0f};
  const QxHandle material = QxMaterialCreateEx(white, white, black, black, 0.0f, "light104", 0, 1, 0, 1, 0, 0, 0);
  // Each corner holds x, y, z and a texture u, v; the quad lies in the x-z plane, and Render
  // overwrites the positions every frame.
  const float corners[4][5] = {{-kDriftQuadHalf, 0.0f, kDriftQuadHalf, 0.0f, 0.0f},
                               {kDriftQuadHalf, 0.0f, kDriftQuadHalf, 1.0f, 0.0f},
                               {kDriftQuadHalf, 0.0f, -kDriftQuadHalf, 1.0f, 1.0f},
                               {-kDriftQuadHalf, 0.0f, -kDriftQuadHalf, 0.0f, 1.0f}};
  std::vector<float> vertices;
  std::vector<std::int32_t> faces;
  for (int quad = 0; quad < amount_; ++quad) {
    // Each vertex is 8 floats: position, grey colour, texture coordinates.
    for (const auto& corner : corners)
      vertices.insert(vertices.end(), {corner[0], corner[1], corner[2], kDriftGrey, kDriftGrey, kDriftGrey, corner[3],
                                       corner[4]});
    const std::int32_t base = quad * 4;
    const auto handle = static_cast<std::int32_t>(material);
    // Two triangles per quad, (0,1,2) and (0,2,3), each written as a primitive kind, the material,
    // 1 and three vertex indices.
    faces.insert(faces.end(), {kQxPrimitiveTriangle, handle, 1, base, base + 1, base + 2, kQxPrimitiveTriangle, handle,
                               1, base, base + 2, base + 3});
  }
  QxNodeBegin(QX_NODE_MESH);
  QxMeshSetFlags(0, kQxMeshLit);
  QxMeshAppendGeometry(0, vertices.data(), amount_ * 4, faces.data(), static_cast<int>(faces.size()), amount_ * 2, 1);
  node_ = QxNodeCreate(0);
  // Without a node the material has no owner, so it is destroyed here.
  if (!node_) {
    QxMaterialDestroy(material);
    return;
  }
  QxNodeSetRenderOption(node_, 5, 1);
  QxNodeSetRenderOption(node_, 4, 0);
  QxNodeSetRenderOption(node_, 22, 3);
  QxNodeSetRenderOption(node_, 23, 2);
  QxNodeSetRenderOption(node_, 18, 0);
  QxNodeSetAlpha(node_, 0.99f);
  // Nothing is drawn until Render sets the face limit to the quads it filled.
  QxMeshSetFaceLimit(node_, 0);
  QxNodeSetVisible(node_, enabled_ ? 1 : 0);
}

void DriftField::SetWind(const float* direction, float strength) {
  windDirection_ = {direction[0], direction[1], direction[2]};
  QxVectorNormalize(windDirection_.data());
  windStrength_ = strength;
}

void DriftField::Enable(bool on) {
  enabled_ = on;
  QxNodeSetVisible(node_, on ? 1 : 0);
}

void DriftField::TakeCamera() {
  const QxHandle camera = QxViewportGetCurrentCamera();
  if (!camera) return;
  float world[12];
  // The 12 floats are read as the right, up and back axes and the eye position, three each.
  QxNodeGetMatrix(camera, world, 0);
  for (std::size_t axis = 0; axis < 3; ++axis) {
    right_[axis] = world[axis];
    up_[axis] = world[3 + axis];
    back_[axis] = world[6 + axis];
    eye_[axis] = world[9 + axis];
  }
  QxVectorNormalize(right_.data());
  QxVectorNormalize(up_.data());
  QxVectorNormalize(back_.data());
  // The box follows the eye's x and y every frame.
  boxCentre_ = {eye_[0], eye_[1]};
  const float fieldOfView = QxCameraGetFieldOfView(camera);
  // A field of view of zero or less keeps the previous cone and top.
  if (fieldOfView <= 0.0f) return;
  // The view angle is widened by 4/3 before halving: 60 degrees gives a half-angle of 40 degrees
  // and a cosine near 0.766.
  coneCosine_ = std::cos(fieldOfView * 4.0f / 3.0f / 2.0f * kQxDegreesToRadians);
  // With 60 degrees the top is eye height plus tan 30 degrees x 300, about 173 units.
  top_ = eye_[2] + std::tan(fieldOfView / 2.0f * kQxDegreesToRadians) * kDriftReach;
}

void DriftField::MoveParticle(Particle& particle) {
  std::array<float, 3>& p = particle.position;
  // A particle that left the band restarts at the top, at a random spot in the box, with a new
  // speed.
  if (p[2] < floor_ || p[2] > top_) {
    p = {driftUniform(boxCentre_[0] - kDriftHalfBox, boxCentre_[0] + kDriftHalfBox),
         driftUniform(boxCentre_[1] - kDriftHalfBox, boxCentre_[1] + kDriftHalfBox), top_};
    particle.speed = driftUniform(10.0f, 70.0f);
  }
  p[0] = driftWrap(p[0], boxCentre_[0] - kDriftHalfBox, 2.0f * kDriftHalfBox);
  p[1] = driftWrap(p[1], boxCentre_[1] - kDriftHalfBox, 2.0f * kDriftHalfBox);
  // Visibility is tested at the position before this frame's step: the particle counts when the
  // direction to the eye lies within the cone around the back axis.
  float toEye[3] = {eye_[0] - p[0], eye_[1] - p[1], eye_[2] - p[2]};
  QxVectorNormalize(toEye);
  particle.visible = QxVectorDot(toEye, back_.data()) > coneCosine_;
  const float travel = particle.speed * frameSeconds_;
  const float blow = windStrength_ * frameSeconds_;
  for (std::size_t axis = 0; axis < 3; ++axis) p[axis] += particle.direction[axis] * travel;
  // Wind moves particles only across x and y.
  p[0] += windDirection_[0] * blow;
  p[1] += windDirection_[1] * blow;
  particle.age += frameSeconds_;
  // Speed is kept; only the direction, age and lifetime are renewed.
  if (particle.age > particle.lifetime) NewDownwardDirection(particle);
}

void DriftField::Render() {
  const std::int64_t now = platform::performanceCounter();
  // Frame time is taken even while disabled, so re-enabling does not apply the whole pause as one
  // step.
  const double milliseconds =
      static_cast<double>(now - lastFrame_) * 1000.0 / static_cast<double>(platform::performanceFrequency());
  frameSeconds_ = static_cast<float>(milliseconds * 0.001);
  lastFrame_ = now;
  if (!enabled_ || !node_) return;
  TakeCamera();
  visible_ = 0;
  for (Particle& particle : particles_) {
    MoveParticle(particle);
    if (particle.visible) ++visible_;
  }
  float* vertices = QxMeshGetVertices(node_, nullptr, nullptr, nullptr);
  drawn_ = 0;
  if (!vertices) return;
  const float signs[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
  for (const Particle& particle : particles_) {
    // The mesh holds amount quads, so at most that many visible particles are written, in pool
    // order.
    if (drawn_ == amount_) break;
    if (!particle.visible) continue;
    float* quad = vertices + static_cast<std::size_t>(drawn_) * 4 * kQxVertexFloats;
    // The corner signs follow the corner order built in RebuildNode, so each quad keeps its
    // texture coordinates and triangles while facing the camera through its right and up axes.
    for (int corner = 0; corner < 4; ++corner)
      for (std::size_t axis = 0; axis < 3; ++axis)
        quad[corner * kQxVertexFloats + static_cast<int>(axis)] =
            particle.position[axis] + (right_[axis] * signs[corner][0] + up_[axis] * signs[corner][1]) * kDriftQuadHalf;
    ++drawn_;
  }
  // Two faces per filled quad; quads left over from earlier frames are not drawn.
  QxMeshSetFaceLimit(node_, drawn_ * 2);
  // Bounds are refreshed because the positions were rewritten.
  QxMeshUpdateBounds(node_);
}

}  // namespace game
