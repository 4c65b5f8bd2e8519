// The particle emitter of an effect set: an emitter node that moves and spins by itself and
// shows its own animated billboard, and while emitting drops particles (instances of a
// billboard) along its path, each living a fixed number of frames.
#pragma once

#include <cstdint>
#include <vector>

#include "game/effects/a_model.h"

namespace game {

// How a node moves each frame: motion (m0, m1, m2), spin about X, Y, Z (radians), and the
// steps subtracted from those six every frame.
struct ParticleMotion {
  float motion[3] = {};
  float spin[3] = {};
  float steps[6] = {};
};

// The emitter record (28 words in the effect file's terms).
struct ParticleEmitterRecord {
  ParticleMotion emitter;             // words 0-11
  std::int32_t emitCount = 0;         // word 12: -1 unlimited, 0 none, n counts down
  std::int32_t slotCount = 0;         // word 13
  std::int32_t spread = 0;            // word 14
  ParticleMotion particle;            // words 15-26: a new particle's state
  std::int32_t lifetime = 0;          // word 27, in frames
};

class A_Particle : public A_Model {
 public:
  ~A_Particle() override;

  // The emitter node (an empty node) with its billboard under it.
  void CreateBillboard(const char* textureName, int frames, float width, float height);
  // A billboard of the particles' own, with no parent, hidden.
  void CreateParticleBillboard(const char* textureName, int frames, float width, float height);
  // The particles show an instance of the emitter's billboard.
  void ShareBillboard();
  // Copies the record, makes one hidden particle node per slot and notes where the emitter is.
  void SetEmitter(const ParticleEmitterRecord& record);
  void SetMotion(const float* motion);
  void SetSpin(const float* spin);
  void SetEmitCount(int count);
  void SetSpread(int spread);

  void SetMaterialColor(int kind, float r, float g, float b) override;
  void GetMaterialColors(float* ambient, float* diffuse, float* specular, float* emissive) override;
  void SetBlendStates(int srcOption, int srcValue, int dstOption, int dstValue, float alpha) override;
  void SetVisible(int flag) override;
  void SetPaused(int flag) override { paused_ = flag; }
  // Ages, moves and frees particles, emits a new one and moves the emitter.
  int AdvanceFrame(int n) override;

  const ParticleEmitterRecord* Emitter() const { return hasEmitter_ ? &emitter_ : nullptr; }
  int LiveParticles() const;
  QxNodeHandle Billboard() const { return billboard_; }

 private:
  struct Slot {
    QxNodeHandle node = 0;  // 0: free
    int age = 0;
    ParticleMotion state;
  };
  // Moves a node by a motion state, lowers the state by its steps and steps its billboard.
  static void MoveByState(QxNodeHandle node, QxNodeHandle billboard, ParticleMotion& state);
  void Emit(Slot& slot, QxNodeHandle node);
  void FreeParticles();
  void DestroyParticleNodes();

  QxNodeHandle billboard_ = 0;
  QxNodeHandle particleTemplate_ = 0;
  ParticleEmitterRecord emitter_;
  bool hasEmitter_ = false;
  std::vector<Slot> slots_;
  std::vector<QxNodeHandle> particleNodes_;
  int paused_ = 0;
  float lastPosition_[3] = {};
};

}  // namespace game
