/*
 * Drives positional sound for scene nodes. A sound node's payload holds a 3D QxWave, and its
 * buffer takes distances, position and cone direction from the node's world frame, while the
 * listener follows a group node. Engine coordinates are converted by swapping y and z, and
 * positions and distances are multiplied by the stored distance scale; directions are not scaled.
 */
#include <memory>

#include "engine/audio/wave.h"
#include "engine/core/world.h"

namespace {

// Engine distances times this are the sound output's distances.
float distanceScale = 0.01f;

platform::SoundMixer& mixer() { return platform::systemMixer(); }

QxNode* soundNode(QxHandle handle) {
  QxNode* node = QxNodeResolve(handle);
  return node && node->type == QX_NODE_SOUND ? node : nullptr;
}

QxWave* nodeWave(QxHandle handle) {
  const QxNode* node = soundNode(handle);
  return node ? static_cast<QxWave*>(node->payload.get()) : nullptr;
}

// The engine's z is up; the sound output's y is up: y and z change places.
platform::SoundVector exchanged(const float* v, float scale) { return {v[0] * scale, v[2] * scale, v[1] * scale}; }

}  // namespace

int QxSoundNodeLoadWave(QxHandle handle, const char* name) {
  QxNode* node = soundNode(handle);
  if (!node) return 0;
  // The old wave is freed before loading, so a failed load leaves the node with none.
  node->payload.reset();
  QxWave* wave = QxWaveLoadFile(name, 1);
  if (!wave) return 0;
  node->payload = std::shared_ptr<QxWave>(wave);
  return 1;
}

int QxSoundNodePlay(QxHandle handle, int flags) {
  QxWave* wave = nodeWave(handle);
  return wave ? QxWavePlayRecord(*wave, flags) : 0;
}

int QxSoundNodeStop(QxHandle handle) {
  QxWave* wave = nodeWave(handle);
  return wave ? QxWaveStopRecord(*wave) : 0;
}

int QxSoundNodeSetDistances(QxHandle handle, float minimum, float maximum) {
  const QxWave* wave = nodeWave(handle);
  if (!wave) return 0;
  // A minimum of exactly 0 changes only the maximum distance.
  if (minimum == 0.0f) return mixer().setMaxDistance(wave->buffer, distanceScale * maximum) ? 1 : 0;
  return mixer().setDistances(wave->buffer, distanceScale * minimum, distanceScale * maximum) ? 1 : 0;
}

int QxSoundNodeUpdatePosition(QxHandle handle) {
  const QxWave* wave = nodeWave(handle);
  if (!wave) return 0;
  float position[3], forward[3];
  QxNodeGetWorldFrame(handle, position, forward, nullptr);
  // Both calls run even if the cone call fails; the result is 1 only when both succeed.
  const bool cone = mixer().setConeOrientation(wave->buffer, exchanged(forward, 1.0f));
  // With the default scale, engine position (100, 200, 300) is placed at (1, 3, 2).
  const bool placed = mixer().setPosition3D(wave->buffer, exchanged(position, distanceScale));
  return cone && placed ? 1 : 0;
}

int QxSoundListenerFollowNode(QxHandle handle) {
  const QxNode* node = QxNodeResolve(handle);
  if (!node || node->type != QX_NODE_GROUP || !QxSoundOutputReady()) return 0;
  float position[3], forward[3], up[3];
  QxNodeGetWorldFrame(handle, position, forward, up);
  mixer().setListenerOrientation(exchanged(forward, 1.0f), exchanged(up, 1.0f));
  mixer().setListenerPosition(exchanged(position, distanceScale));
  return 1;
}

int QxSoundCommit3D() {
  if (!g_qx.ready || !QxSoundOutputReady()) return 0;
  mixer().commit3D();
  return 1;
}

int QxSoundConfigure(int channels, int samplesPerSecond, int bits, float scale) {
  if (!g_qx.ready) return 0;
  // Stored even when the format is refused; it affects only positions and distances set later.
  distanceScale = scale;
  return QxSoundSetPrimaryFormat(channels, samplesPerSecond, bits);
}
