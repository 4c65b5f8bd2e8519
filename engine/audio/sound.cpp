/*
 * Owns the sound output's lifetime and the two mixer volume lines. QxSoundStart opens the output,
 * records both line volumes and resets the listener. QxSoundInit then picks the best primary
 * format the mixer accepts, and QxSoundShutdown puts the recorded volumes back before closing.
 * Volumes pass in and out as 0..1 fractions of each line's range.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/wave.h"
#include "engine/core/world.h"
#include "platform/debug_trace.h"

namespace {

struct SoundState {
  bool output = false;  // the sound output is running
  // True only when both line volumes were read at start, so shutdown restores both or neither.
  bool volumesKept = false;
  float waveVolumeAtStart = 0.5f;
  float cdVolumeAtStart = 0.5f;
};
SoundState sound;

platform::SoundMixer& mixer() { return platform::systemMixer(); }

}  // namespace

bool QxSoundOutputReady() { return sound.output; }

int QxSoundStart() {
  if (sound.output) return 1;
  if (!g_qx.ready) return 0;
  if (!platform::openSystemSoundOutput()) {
    platform::debugTrace("DirectSoundCreate FAILED");
    return 0;
  }
  sound.output = true;
  sound.volumesKept = QxMixerGetVolume(&sound.waveVolumeAtStart, 1) == 0 && QxMixerGetVolume(&sound.cdVolumeAtStart, 0) == 0;
  // A fresh output hears from the origin, facing +z with +y up.
  mixer().setListenerPosition({});
  mixer().setListenerOrientation({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
  mixer().commit3D();
  return 1;
}

int QxSoundInit() {
  QxWaveTableClear();
  const int cd = g_qx.cdEnabled ? QxCdOpenDefault() : 0;
  const int output = QxSoundStart();
  if (output) {
    bool formatSet = false;
    // Tried from best to worst: each rate with stereo 16-bit, stereo 8, mono 16 and mono 8. The
    // first format accepted ends both loops; if none is accepted, the output keeps running.
    for (int rate : {44100, 22050, 11025}) {
      for (auto [channels, bits] : {std::pair{2, 16}, {2, 8}, {1, 16}, {1, 8}})
        if ((formatSet = QxSoundSetPrimaryFormat(channels, rate, bits) == 1)) break;
      if (formatSet) break;
    }
  }
  // Shutdown must undo whatever started, CD audio or not, so the result is not their AND.
  return cd || output ? 1 : 0;
}

int QxSoundShutdown() {
  QxWaveTableClear();
  QxCdClose();
  if (!sound.output) return 0;
  if (sound.volumesKept) {
    QxMixerSetVolume(sound.waveVolumeAtStart, 1);
    QxMixerSetVolume(sound.cdVolumeAtStart, 0);
  }
  platform::closeSystemSoundOutput();
  // Back to defaults, so the next start reads the volumes again.
  sound = SoundState{};
  return 1;
}

int QxSoundSetPrimaryFormat(int channels, int samplesPerSecond, int bits) {
  if (!g_qx.ready || !sound.output) return 0;
  return mixer().setFormat({channels, samplesPerSecond, bits}) ? 1 : 0;
}

namespace {
bool knownLine(int line) { return line == 0 || line == 1; }
// Only called after knownLine, so any line other than 0 maps to the wave line.
platform::MixerLine mixerLine(int line) { return line == 0 ? platform::MixerLine::Cd : platform::MixerLine::Wave; }
constexpr float kLineSpan = platform::kMixerLineMaximum - platform::kMixerLineMinimum;
}  // namespace

// The raw line value is mapped onto 0..1, the line's minimum giving 0 and its maximum 1; -2 when
// the engine is not ready.
int QxMixerGetVolume(float* out, int line) {
  if (!out) return -1;
  if (!g_qx.ready) return -2;
  if (!knownLine(line)) return -3;
  *out = static_cast<float>(mixer().lineValue(mixerLine(line)) - platform::kMixerLineMinimum) / kLineSpan;
  return 0;
}

int QxMixerSetVolume(float value, int line) {
  if (!g_qx.ready) return -1;
  if (!knownLine(line)) return -3;
  // The line holds nothing outside its range, so the value is bounded before the
  // conversion (which a huge or undefined value would overflow).
  const float bounded = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
  // A NaN fails the bounding comparison and writes the minimum. With a span of 100, a value of
  // 0.257 writes the minimum plus 25.
  mixer().setLineValue(mixerLine(line), platform::kMixerLineMinimum + static_cast<int>(std::trunc(kLineSpan * bounded)));
  return 0;
}

void QxSoundSetWaveVolume(float volume) { QxMixerSetVolume(std::clamp(volume, 0.0f, 1.0f), 1); }

float QxSoundGetWaveVolume() {
  float volume = 0.0f;
  return QxMixerGetVolume(&volume, 1) == 0 ? volume : -1.0f;
}
