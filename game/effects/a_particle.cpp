/*
 * Runs a particle emitter. CreateBillboard makes the emitter node and its billboard,
 * CreateParticleBillboard or ShareBillboard makes the hidden template, and SetEmitter then
 * instances one hidden node per slot. The template must therefore exist before SetEmitter, or
 * every slot holds 0 and nothing is emitted. Each AdvanceFrame ages live slots, moves them by
 * their own motion state and hides expired ones, then emits into the last free slot, which also
 * moves the emitter one step. Once the emit count reaches 0 and no particle is live, the emitter
 * hides itself.
 */
#include "game/effects/a_particle.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "game/effects/effect_math.h"
#include "platform/random.h"

namespace game {

namespace {
constexpr float kParticleOpacity = 0.9f;
constexpr float kParticleMinimumTravel = 0.00001f;

void ParticleBillboardOptions(QxNodeHandle node) {
  // Sets option 5 to 1, option 19 to 0 and a fixed alpha of 0.9. These are the option numbers that
  // A_Model names additive and depth-write.
  QxNodeSetRenderOption(node, 5, 1);
  QxNodeSetRenderOption(node, 19, 0);
  QxNodeSetAlpha(node, kParticleOpacity);
}
}  // namespace

A_Particle::~A_Particle() {
  // Particle instances are destroyed before the template and billboard they were made from.
  DestroyParticleNodes();
  if (particleTemplate_) QxNodeDestroy(particleTemplate_);
  if (billboard_) QxNodeDestroy(billboard_);
}

void A_Particle::CreateBillboard(const char* textureName, int frames, float width, float height) {
  QxNodeBegin(QX_NODE_BOX);
  // node_ is the emitter's root; if its creation fails, no billboard is made and billboard_ stays
  // 0.
  node_ = QxNodeCreate(0);
  if (!node_) return;
  billboard_ = QxBillboardCreate(node_, textureName, frames, width, height, 0, 0, 0, 0);
  if (billboard_) ParticleBillboardOptions(billboard_);
}

void A_Particle::CreateParticleBillboard(const char* textureName, int frames, float width, float height) {
  particleTemplate_ = QxBillboardCreate(0, textureName, frames, width, height, 0, 0, 0, 0);
  if (!particleTemplate_) return;
  QxNodeSetVisible(particleTemplate_, 0);
  ParticleBillboardOptions(particleTemplate_);
}

void A_Particle::ShareBillboard() {
  // With no emitter billboard, the template stays 0.
  particleTemplate_ = billboard_ ? QxNodeInstance(billboard_) : 0;
  if (particleTemplate_) QxNodeSetVisible(particleTemplate_, 0);
}

void A_Particle::DestroyParticleNodes() {
  for (QxNodeHandle node : particleNodes_)
    if (node) QxNodeDestroy(node);
  particleNodes_.clear();
  slots_.clear();
}

void A_Particle::SetEmitter(const ParticleEmitterRecord& record) {
  DestroyParticleNodes();
  emitter_ = record;
  hasEmitter_ = true;
  // Only the emitter's own motion is reordered: spin Y and Z swap, and steps 4 and 5 (the steps of
  // those two spins) swap with them, so each spin keeps its step. The record's particle state is
  // used as read.
  std::swap(emitter_.emitter.spin[1], emitter_.emitter.spin[2]);
  std::swap(emitter_.emitter.steps[4], emitter_.emitter.steps[5]);
  // A negative slot count gives no slots.
  const int slots = std::max(0, emitter_.slotCount);
  slots_.assign(static_cast<std::size_t>(slots), Slot{});
  for (int i = 0; i < slots; ++i) {
    const QxNodeHandle node = particleTemplate_ ? QxNodeInstance(particleTemplate_) : 0;
    if (node) QxNodeSetVisible(node, 0);
    particleNodes_.push_back(node);
  }
  // Seeds lastPosition_ with the emitter's current effect position.
  GetPosition(lastPosition_);
}

void A_Particle::SetMotion(const float* motion) {
  // Ignored until SetEmitter has run; motion must point to three floats.
  if (hasEmitter_) std::copy(motion, motion + 3, emitter_.emitter.motion);
}

void A_Particle::SetSpin(const float* spin) {
  if (hasEmitter_) std::copy(spin, spin + 3, emitter_.emitter.spin);
}

void A_Particle::SetEmitCount(int count) {
  if (hasEmitter_) emitter_.emitCount = count;
}

void A_Particle::SetSpread(int spread) {
  if (hasEmitter_) emitter_.spread = spread;
}

void A_Particle::SetMaterialColor(int kind, float r, float g, float b) {
  SetMaterialColorOf(QxNodeGetMaterial(billboard_), kind, r, g, b);
  // The emitter's billboard and every particle node get the colour; SetMaterialColorOf skips null
  // materials.
  for (QxNodeHandle node : particleNodes_) SetMaterialColorOf(QxNodeGetMaterial(node), kind, r, g, b);
}

void A_Particle::GetMaterialColors(float* ambient, float* diffuse, float* specular, float* emissive) {
  QxMaterialGetInfo(QxNodeGetMaterial(billboard_), ambient, diffuse, specular, emissive);
}

void A_Particle::SetBlendStates(int srcOption, int srcValue, int dstOption, int dstValue, float alpha) {
  // The billboard is handled together with the particle nodes, and null handles are skipped.
  std::vector<QxNodeHandle> nodes = particleNodes_;
  nodes.push_back(billboard_);
  for (QxNodeHandle node : nodes) {
    if (!node) continue;
    QxNodeSetAlpha(node, alpha);
    if (alpha == 1.0f) {
      QxNodeSetRenderOption(node, 19, 1);
      continue;
    }
    QxNodeSetRenderOption(node, dstOption, dstValue);
    QxNodeSetRenderOption(node, srcOption, srcValue);
    QxNodeSetRenderOption(node, 19, 0);
  }
}

void A_Particle::FreeParticles() {
  for (Slot& slot : slots_) {
    // Nodes are hidden and their slots freed, but they stay in particleNodes_ for reuse.
    if (slot.node) QxNodeSetVisible(slot.node, 0);
    slot.node = 0;
  }
}

void A_Particle::SetVisible(int flag) {
  if (!flag) FreeParticles();
  visible_ = flag;
  if (billboard_) QxNodeSetVisible(billboard_, flag);
}

int A_Particle::LiveParticles() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.node != 0; }));
}

void A_Particle::MoveByState(QxNodeHandle node, QxNodeHandle billboard, ParticleMotion& state) {
  // Translation uses (m0, -m2, m1) in mode 1. Spins are applied about engine axis 1, then 0, then
  // 2, each only when nonzero.
  QxNodeTranslate(node, state.motion[0], -state.motion[2], state.motion[1], 1);
  if (state.spin[2] != 0.0f) QxNodeRotate(node, 1, state.spin[2] * kEffectRadiansToDegrees, 1);
  if (state.spin[0] != 0.0f) QxNodeRotate(node, 0, state.spin[0] * kEffectRadiansToDegrees, 1);
  if (state.spin[1] != 0.0f) QxNodeRotate(node, 2, state.spin[1] * kEffectRadiansToDegrees, 1);
  for (int i = 0; i < 3; ++i) {
    // Motion and spin fall linearly by their steps with no floor: motion 1.0 with step 0.25 gives
    // 1.0, 0.75, 0.5, 0.25, 0 and -0.25 on successive calls.
    state.motion[i] -= state.steps[i];
    state.spin[i] -= state.steps[3 + i];
  }
  QxBillboardNextFrame(billboard, 1, 1);
}

void A_Particle::Emit(Slot& slot, QxNodeHandle node) {
  slot.node = node;
  slot.age = 0;
  slot.state = emitter_.particle;
  QxNodeSetVisible(node, 1);
  GetPosition(lastPosition_);
  MoveByState(node_, billboard_, emitter_.emitter);
  float p[3];
  GetPosition(p);
  float target[3] = {p[0], p[1], p[2]};
  // d points from the new emitter position back to where it was, opposite to its travel.
  float d[3] = {lastPosition_[0] - p[0], lastPosition_[1] - p[1], lastPosition_[2] - p[2]};
  // Scatters only when spread is nonzero and the squared travel exceeds 0.00001; otherwise the
  // particle lands on the emitter.
  if (emitter_.spread != 0 && d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > kParticleMinimumTravel) {
    QxVectorNormalize(d);
    const float x = d[0], y = d[1], z = d[2];
    // u and v are both perpendicular to d (u·d = zx - xz = 0, v·d = -x²y + y(x²+z²) - yz² = 0), so
    // the scatter stays in the plane across the path.
    const float u[3] = {z, 0.0f, -x};
    const float v[3] = {-x * y, x * x + z * z, -y * z};
    const long long spread = std::llabs(static_cast<long long>(emitter_.spread));
    const long long r1a = platform::rand() % spread, r1b = platform::rand() % spread;
    const long long r2a = platform::rand() % spread, r2b = platform::rand() % spread;
    // Each factor is the difference of two values in 0..|spread|-1, so spread 3 gives -2..2,
    // centred on 0.
    const float r1 = static_cast<float>(r1a - r1b), r2 = static_cast<float>(r2a - r2b);
    for (int i = 0; i < 3; ++i) target[i] = p[i] + r1 * u[i] + r2 * v[i];
  }
  std::copy(p, p + 3, lastPosition_);
  float here[3] = {};
  QxNodeGetWorldFrame(node, here, nullptr, nullptr);
  EffectSwapYZ(here);
  // The offset from the particle to its target is taken in effect order and swapped back for the
  // engine's translate.
  float delta[3] = {target[0] - here[0], target[1] - here[1], target[2] - here[2]};
  EffectSwapYZ(delta);
  QxNodeTranslate(node, delta[0], delta[1], delta[2], 2);
  // Restarts the particle's billboard animation at frame 0.
  QxBillboardSetFrame(node, 0);
}

int A_Particle::AdvanceFrame(int n) {
  if (!visible_ || paused_ || !hasEmitter_) return 0;
  int freeSlot = -1;
  // After the loop, freeSlot is the highest-index free slot, including any slot freed this frame.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.node) {
      ++slot.age;
      // With lifetime 3, a particle is moved at ages 1 and 2 and freed at age 3.
      if (slot.age < emitter_.lifetime) {
        MoveByState(slot.node, slot.node, slot.state);
        continue;
      }
      QxNodeSetVisible(slot.node, 0);
      slot.node = 0;
    }
    freeSlot = static_cast<int>(i);
  }
  // While emitting, the emitter moves once per frame, either inside Emit or here when no free node
  // exists. A count of -1 never counts down, so emission never ends.
  if (emitter_.emitCount != 0) {
    const QxNodeHandle node = freeSlot >= 0 ? particleNodes_[static_cast<std::size_t>(freeSlot)] : 0;
    if (node)
      Emit(slots_[static_cast<std::size_t>(freeSlot)], node);
    else
      MoveByState(node_, billboard_, emitter_.emitter);
    if (emitter_.emitCount > 0) --emitter_.emitCount;
  }
  // On the call that hides the emitter, A_Model::AdvanceFrame returns 0, since visible_ is then 0.
  if (emitter_.emitCount == 0 && LiveParticles() == 0) SetVisible(0);
  return A_Model::AdvanceFrame(n);
}

}  // namespace game
