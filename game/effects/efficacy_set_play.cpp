// Playing an effect set: each step lets every object's current key act on it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/qx_sound.h"
#include "engine/math/qx_math.h"
#include "game/effects/effect_math.h"
#include "game/effects/efficacy_set.h"
#include "platform/random.h"

namespace game {

namespace {

constexpr int kEfcBlendSourceOption = 22;
constexpr int kEfcBlendDestinationOption = 23;

// Blend modes 1-5 of model and particle keys: source factor, destination factor, opacity.
void EfcSetBlendMode(ModelVirtualClass& object, int mode) {
  struct Blend {
    int source, destination;
    float alpha;
  };
  // The table is indexed by mode minus one, so mode 1 takes the first row. Modes outside 1-5,
  // including 0, return early and leave the object's current blend as it is.
  static constexpr Blend kEfcBlends[] = {{5, 6, 1.0f}, {5, 6, 0.5f}, {2, 2, 0.999f}, {3, 2, 0.999f}, {1, 4, 0.999f}};
  if (mode < 1 || mode > 5) return;
  const Blend& blend = kEfcBlends[mode - 1];
  object.SetBlendStates(kEfcBlendSourceOption, blend.source, kEfcBlendDestinationOption, blend.destination,
                        blend.alpha);
}

void EfcSetColours(ModelVirtualClass& object, const float (*colours)[3]) {
  for (int kind = 1; kind <= 4; ++kind)
    object.SetMaterialColor(kind, colours[kind - 1][0], colours[kind - 1][1], colours[kind - 1][2]);
}

// The four colours in the order of the keys: diffuse, specular, ambient, emissive.
void EfcGetColours(ModelVirtualClass& object, float (*colours)[3]) {
  // GetMaterialColors fills ambient, diffuse, specular and emissive, so the slots are reordered to
  // match EfcSetColours' kinds 1-4. A get, add and set round trip therefore keeps each colour on
  // its own kind.
  object.GetMaterialColors(colours[2], colours[0], colours[1], colours[3]);
}

// p rotated about centre by angle (radians) around axis (unit length).
void EfcRotateAbout(float* p, const float* centre, const float* axis, float angle, float* turnedAxis = nullptr) {
  // The rotation is built from a quaternion of half the angle and applied to the offset from
  // centre, then centre is added back, so centre itself stays fixed. When turnedAxis is given, it
  // is turned as a plain vector about the origin.
  const float half = angle * 0.5f, s = std::sin(half);
  const float q[4] = {std::cos(half), s * axis[0], s * axis[1], s * axis[2]};
  float matrix[12], wide[16];
  QxQuaternionToMatrix(q, matrix);
  Mat43ToMat44(matrix, wide);
  float offset[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
  EffectTransformPoint(offset, wide, offset);
  for (int c = 0; c < 3; ++c) p[c] = offset[c] + centre[c];
  if (turnedAxis) EffectTransformPoint(turnedAxis, wide, turnedAxis);
}

}  // namespace

// Only sections, trails, particles, creatures and lights have their visibility set; cameras and
// sounds are left alone. Rebuild runs only on an off-to-on change with an owner, and frame_ goes
// back to 0 whether the set is shown or hidden.
void EfficacySet::Show(int on) {
  for (auto& entry : sections_) entry.object->SetVisible(on);
  for (auto& entry : trails_) entry.object->SetVisible(on);
  for (auto& entry : particles_) entry.object->SetVisible(on);
  for (auto& entry : creatures_) entry.object->SetVisible(on);
  for (auto& entry : lights_) entry.object->SetVisible(on);
  if (on && !running_ && ownerObject_) Rebuild();
  running_ = on;
  frame_ = 0;
}

int EfficacySet::Update() {
  if (!running_ || frameCount_ == 0) return 0;
  int result = 1;
  // The last frame index is never played. With frameCount_ 10, the calls at frames 0-8 play and
  // return 1. The call at frame 9 clears the set, or rebuilds it, plays frame 0 and returns 0.
  if (frame_ >= frameCount_ - 1) {
    if (!loop_) {
      Clear();
      return 0;
    }
    Rebuild();
    frame_ = 0;
    result = 0;
  }
  // Kinds are stepped in a fixed order, and each object gets its keys applied before
  // AdvanceFrame(0). For trails, ReadTrailPoints runs first.
  for (auto& entry : sections_) {
    ApplyModelKeys(*entry.object, entry.record.header, entry.record.keys);
    entry.object->AdvanceFrame(0);
  }
  for (auto& entry : trails_) {
    ReadTrailPoints(entry.record);
    ApplyModelKeys(*entry.object, entry.record.header, entry.record.keys);
    entry.object->AdvanceFrame(0);
  }
  for (auto& entry : particles_) {
    ApplyParticleKeys(*entry.object, entry.record);
    entry.object->AdvanceFrame(0);
  }
  for (auto& entry : lights_) {
    ApplyLightKeys(*entry.object, entry.record);
    entry.object->AdvanceFrame(0);
  }
  for (auto& entry : cameras_) {
    ApplyCameraKeys(*entry.object, entry.record);
    entry.object->AdvanceFrame(0);
  }
  for (auto& entry : creatures_) {
    ApplyCreatureKeys(*entry.object, entry.record);
    entry.object->AdvanceFrame(0);
  }
  for (const SoundEntry& sound : sounds_) ApplySoundKeys(sound);
  ++frame_;
  return result;
}

template <typename Key>
int EfficacySet::FindKey(ModelVirtualClass& object, const EfcObjectHeader& header, const std::vector<Key>& keys) {
  // Keys are walked in stored order, and the first key beyond frame_ ends the walk, so the result
  // is the last key at or before frame_. Keys at 0, 5 and 10 with frame_ 7 give index 1; a first
  // key at 3 with frame_ 1 gives -1. Visibility changes only on a key's exact frame.
  if (keys.empty()) return -1;
  int current = static_cast<int>(keys.size()) - 1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].frame > frame_) {
      current = static_cast<int>(i) - 1;
      break;
    }
    if (keys[i].frame == frame_) {
      if (keys[i].hidden)
        object.SetVisible(0);
      else if (!object.IsVisible())
        object.SetVisible(1);
    }
  }
  // A hidden object also gets -1, so no key acts on it.
  if (current < 0 || !object.IsVisible()) return -1;
  ModelVirtualClass* reference = FindObject(header.reference);
  if (keys[static_cast<std::size_t>(current)].attached && reference) {
    // An attached key either aligns the object to the reference or parents it to the reference's
    // node, or to its named part when the header has a payload. SetParent is called only when the
    // parent would change.
    if (header.attachKind == kEfcAlignToPart) {
      AlignToReference(object, header, *reference);
    } else {
      const QxNodeHandle node = reference->GetNode(header.hasPayload ? header.partName.c_str() : nullptr);
      if (node != object.GetParent()) object.SetParent(node);
    }
  } else if (object.GetParent()) {
    // Detached where it stands.
    float matrix[16], position[3];
    // The world matrix and position are read before unparenting and written back afterwards, so
    // the object keeps its world placement.
    object.GetMatrix(matrix, 2);
    object.GetPosition(position);
    object.SetParent(0);
    object.SetMatrix(matrix, 0);
    object.MoveTo(position[0], position[1], position[2]);
  }
  return current;
}

void EfficacySet::MoveByKey(ModelVirtualClass& object, QxNodeHandle frameNode, float speed,
                            const float* rotationStep) {
  // Speed moves the object along the direction GetFrame reports for frameNode, added in parent
  // space. Rotations are then applied about axis 1, then 0, then 2, and the order matters because
  // rotations do not commute.
  float direction[3] = {};
  object.GetFrame(frameNode, nullptr, direction, nullptr);
  if (speed != 0.0f) object.Translate(direction[0] * speed, direction[1] * speed, direction[2] * speed, 2);
  if (rotationStep[1] != 0.0f) object.Rotate(1, rotationStep[1], 1);
  if (rotationStep[0] != 0.0f) object.Rotate(0, rotationStep[0], 1);
  if (rotationStep[2] != 0.0f) object.Rotate(2, rotationStep[2], 1);
}

void EfficacySet::ScaleByKey(ModelVirtualClass& object, EfcObjectHeader& header, const float* scaleStep) {
  // header.scale accumulates: a scale of 1 with a step of 0.1 becomes 1.1, 1.2 and 1.3 over three
  // frames, each written as an absolute scale. All-zero steps skip the call.
  if (scaleStep[0] == 0.0f && scaleStep[1] == 0.0f && scaleStep[2] == 0.0f) return;
  for (int c = 0; c < 3; ++c) header.scale[c] += scaleStep[c];
  object.Scale(header.scale[0], header.scale[1], header.scale[2], 0);
}

void EfficacySet::ApplyModelKeys(ModelVirtualClass& object, EfcObjectHeader& header,
                                 const std::vector<EfcModelKey>& keys) {
  const int index = FindKey(object, header, keys);
  if (index < 0) return;
  const EfcModelKey& key = keys[static_cast<std::size_t>(index)];
  // Movement is skipped while the key is attached. Scale, scroll and colour steps act on every
  // frame the key is current, while set colours and the blend mode act only on the key's own
  // frame.
  if (!key.attached) MoveByKey(object, 0, key.speed, key.rotationStep);
  ScaleByKey(object, header, key.scaleStep);
  if (key.scroll[0] != 0.0f || key.scroll[1] != 0.0f) object.ScrollTexture(key.scroll[0], key.scroll[1]);
  if (key.setColours && frame_ == key.frame) EfcSetColours(object, key.colours);
  if (key.stepColours) {
    float colours[4][3];
    EfcGetColours(object, colours);
    for (int k = 0; k < 4; ++k)
      for (int c = 0; c < 3; ++c) colours[k][c] += key.colourSteps[k][c];
    EfcSetColours(object, colours);
  }
  if (frame_ == key.frame) EfcSetBlendMode(object, key.blendMode);
}

void EfficacySet::ApplyParticleKeys(A_Particle& particle, const EfcParticleRecord& record) {
  const int index = FindKey(particle, record.header, record.keys);
  if (index < 0) return;
  const EfcParticleKey& key = record.keys[static_cast<std::size_t>(index)];
  // Emitter settings and the blend mode change only on the key's own frame. The single colour, or
  // its step, goes to all four material kinds on every frame the key is current.
  if (frame_ == key.frame) {
    EfcSetBlendMode(particle, key.blendMode);
    particle.SetMotion(key.motion);
    particle.SetSpread(key.spread);
    particle.SetEmitCount(key.emitCount);
    particle.SetSpin(key.spin);
  }
  if (key.setColour) {
    const float colours[4][3] = {{key.colour[0], key.colour[1], key.colour[2]},
                                 {key.colour[0], key.colour[1], key.colour[2]},
                                 {key.colour[0], key.colour[1], key.colour[2]},
                                 {key.colour[0], key.colour[1], key.colour[2]}};
    EfcSetColours(particle, colours);
  }
  if (key.stepColour) {
    float colours[4][3];
    EfcGetColours(particle, colours);
    for (auto& colour : colours)
      for (int c = 0; c < 3; ++c) colour[c] += key.colourStep[c];
    EfcSetColours(particle, colours);
  }
}

void EfficacySet::ApplyLightKeys(A_LightingModel& light, const EfcLightRecord& record) {
  const int index = FindKey(light, record.header, record.keys);
  if (index < 0) return;
  const EfcLightKey& key = record.keys[static_cast<std::size_t>(index)];
  // The colour is set only on the key's own frame. Random intensity, colour steps and intensity
  // steps act on every frame, and stepped intensity is kept within 0-1.
  if (frame_ == key.frame && key.setColour) light.SetColor(key.colour[0], key.colour[1], key.colour[2]);
  if (key.randomIntensity) {
    // The whole part of the range, kept within what an int holds.
    const double span = std::clamp(std::trunc(static_cast<double>(key.highest) - key.lowest), -1.0, 2147483647.0);
    const long long range = std::isnan(span) ? 0 : static_cast<long long>(span);
    // The draw is the low 12 bits of rand() modulo the range. With lowest 20 and highest 80 the
    // range is 60, draws run 0-59 and intensities run 0.20-0.79. A range of 0 or less draws 0,
    // leaving lowest alone.
    const float draw = range > 0 ? static_cast<float>((platform::rand() & 0xFFF) % range) : 0.0f;
    light.SetIntensity((draw + key.lowest) * 0.01f);
  }
  if (key.stepColour) {
    float colour[3];
    light.GetColor(&colour[0], &colour[1], &colour[2]);
    light.SetColor(colour[0] + key.colourStep[0], colour[1] + key.colourStep[1], colour[2] + key.colourStep[2]);
  }
  if (key.stepIntensity) {
    float intensity = 0.0f;
    light.GetIntensity(&intensity);
    light.SetIntensity(std::clamp(intensity + key.intensityStep, 0.0f, 1.0f));
  }
}

void EfficacySet::ApplyCameraKeys(A_Camera& camera, EfcCameraRecord& record) {
  const int index = FindKey(camera, record.header, record.keys);
  if (index < 0) return;
  EfcCameraKey& key = record.keys[static_cast<std::size_t>(index)];
  float part[3] = {};
  // The part's world position is read on every frame. On the key's own frame it becomes the follow
  // baseline and the working orbit axis is reset, so the first follow step moves nothing.
  if (key.partNode) camera.GetFrame(key.partNode, part, nullptr, nullptr);
  if (frame_ == key.frame) {
    if (key.place) camera.LookAt(key.eye, key.target, 0.0f);
    std::copy(key.orbitAxis, key.orbitAxis + 3, key.workingOrbitAxis);
    if (key.partNode) std::copy(part, part + 3, key.lastPartPosition);
  }
  // Follow shifts the camera by the part's movement since the last frame, then stores the new
  // position.
  if (key.follow && key.partNode) {
    camera.Translate(part[0] - key.lastPartPosition[0], part[1] - key.lastPartPosition[1],
                     part[2] - key.lastPartPosition[2], 2);
    std::copy(part, part + 3, key.lastPartPosition);
  }
  // A motion over no frames (or fewer) moves nothing.
  const long long span = static_cast<long long>(key.endFrame) - key.frame;
  if (span > 0) {
    // Angles and translation are spread evenly: an orbitAngle of 1.0 over endFrame - frame = 10
    // gives 0.1 on each frame the key is current.
    const float n = static_cast<float>(span);
    const float orbit = key.orbitAngle / n, turn = key.turnAngle / n;
    const float step[3] = {key.translation[0] / n, key.translation[1] / n, key.translation[2] / n};
    if (orbit != 0.0f) {
      // With a part, the eye circles it about the normalised working axis and looks back at it.
      // Without a part, the orbit is a rotation about X that is pre-multiplied into the matrix.
      if (key.partNode) {
        float eye[3], axis[3] = {key.workingOrbitAxis[0], key.workingOrbitAxis[1], key.workingOrbitAxis[2]};
        QxVectorNormalize(axis);
        camera.GetPosition(eye);
        EfcRotateAbout(eye, part, axis, orbit);
        camera.LookAt(eye, part, 0.0f);
      } else {
        float rotation[16];
        EffectRotationX(orbit, rotation);
        camera.SetMatrix(rotation, 1);
      }
    }
    if (turn != 0.0f) {
      // Turning about the vertical through the part also turns the working orbit axis, so a later
      // orbit in this key uses the turned axis. Without a part, the camera is moved to the origin,
      // rotated about Z and moved back, so it turns in place.
      if (key.partNode) {
        const float vertical[3] = {0.0f, 1.0f, 0.0f};
        float eye[3];
        camera.GetPosition(eye);
        EfcRotateAbout(eye, part, vertical, turn, key.workingOrbitAxis);
        camera.LookAt(eye, part, 0.0f);
      } else {
        float here[3], rotation[16];
        camera.GetPosition(here);
        camera.MoveTo(0.0f, 0.0f, 0.0f);
        EffectRotationZ(turn, rotation);
        camera.SetMatrix(rotation, 2);
        camera.MoveTo(here[0], here[1], here[2]);
      }
    }
    if (step[0] != 0.0f || step[1] != 0.0f || step[2] != 0.0f) camera.Translate(step[0], step[1], step[2], 2);
  }
  // With neither orbit nor turn authored, a part-bound camera keeps facing the part from where it
  // is.
  if (key.orbitAngle == 0.0f && key.turnAngle == 0.0f && key.partNode) camera.LookAtFromHere(part);
}

void EfficacySet::ApplyCreatureKeys(A_MCObject& creature, EfcCreatureRecord& record) {
  const int index = FindKey(creature, record.header, record.keys);
  if (index < 0) return;
  const EfcCreatureKey& key = record.keys[static_cast<std::size_t>(index)];
  if (!key.attached) MoveByKey(creature, creature.GetNode(nullptr), key.speed, key.rotationStep);
  ScaleByKey(creature, record.header, key.scaleStep);
  if (frame_ == key.frame && key.setBrightness) creature.SetBrightness(key.brightness);
  if (key.stepBrightness) creature.AddBrightness(key.brightnessStep);
}

void EfficacySet::ApplySoundKeys(const SoundEntry& sound) {
  // Only the first key on this frame acts. Bit 0x01 or 0x10 stops the wave, 0x04 pauses it, and
  // 0x02 plays it, passing 1 when 0x08 is set; these are checked in that order.
  for (const EfcSoundKey& key : sound.record.keys) {
    if (key.frame != frame_) continue;
    if (key.flags & 0x11) QxWaveStop(sound.wave);
    if (key.flags & 0x04) QxWavePause(sound.wave);
    if (key.flags & 0x02) QxWavePlay(sound.wave, (key.flags & 0x08) ? 1 : 0);
    return;
  }
}

}  // namespace game
