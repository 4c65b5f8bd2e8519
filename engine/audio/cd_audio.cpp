/*
 * Plays CD audio tracks through a platform device opened on the system mixer, with the last
 * track's start and end kept as packed positions in one shared state. QxCdOpen must succeed before
 * play, pause, resume or the track query can answer anything but 0. QxCdPlayTrack turns a track's
 * length in frames into an end position. With looping on, a one-second timer restarts the track
 * whenever it has stopped and is not paused.
 */
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/audio/qx_sound.h"
#include "engine/core/world.h"
#include "platform/cd_audio.h"

namespace {

// Positions in track/minute/second/frame form: the track in the low byte, then minute,
// second and frame (75 to the second).
constexpr std::uint32_t tmsf(int track, int minute, int second, int frame) {
  // Each field is masked to a byte, so a minute past 255 wraps; tmsf(3, 2, 5, 10) packs to
  // 0x0A050203.
  return static_cast<std::uint32_t>(track & 0xFF) | static_cast<std::uint32_t>(minute & 0xFF) << 8 |
         static_cast<std::uint32_t>(second & 0xFF) << 16 | static_cast<std::uint32_t>(frame & 0xFF) << 24;
}
int trackOf(std::uint32_t position) { return static_cast<int>(position & 0xFF); }
// The frame count from the track's start that a position names.
int framesOf(std::uint32_t position) {
  const int minute = static_cast<int>(position >> 8 & 0xFF);
  const int second = static_cast<int>(position >> 16 & 0xFF);
  const int frame = static_cast<int>(position >> 24 & 0xFF);
  // With kCdFramesPerSecond at 75, tmsf(3, 2, 5, 10) gives (2 x 60 + 5) x 75 + 10 = 9385 frames.
  return (minute * 60 + second) * platform::kCdFramesPerSecond + frame;
}

struct CdState {
  std::unique_ptr<platform::CdAudio> device;  // null = closed
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  int loop = 0;
  int paused = 0;
};
CdState cd;

int playFromTo(std::uint32_t from, std::uint32_t to) {
  if (!g_qx.ready || !cd.device) return 0;
  return cd.device->play(trackOf(from), framesOf(from), framesOf(to)) ? 1 : 0;
}

// Timer slot 6, once a second while a track loops: a track that ended starts again.
void pollLoop(int) {
  // Clearing slot 6 with no callback is how looping ends: QxCdPlayTrack without looping and
  // QxCdStop only clear the flag, and the next tick stops the polling.
  if (!cd.loop) {
    QxTimerSet(6, 1.0f, nullptr, 0);
    return;
  }
  if (cd.paused) return;
  if (!QxCdIsPlaying()) playFromTo(cd.start, cd.end);
}

}  // namespace

int QxCdOpenDefault() { return QxCdOpen(0); }

int QxCdOpen(int) {
  if (!g_qx.ready || cd.device) return 0;
  // The tracks play through the mixer, so the sound output must run for them too.
  if (!platform::openSystemSoundOutput()) return 0;
  cd.device = std::make_unique<platform::CdAudio>(platform::systemMixer());
  return 1;
}

int QxCdClose() {
  if (!cd.device) return 0;
  cd.device->stop();
  cd.device.reset();
  return 1;
}

int QxCdPlayTrack(int track, int loop) {
  if (!cd.device) return 0;
  const auto length = cd.device->trackLength(track);
  if (!length) return 0;
  // At 75 frames a second, a length of 13000 frames is 173 seconds, so the end is minute 2, second
  // 53, frame 25, which framesOf turns back into 13000.
  const int seconds = *length / platform::kCdFramesPerSecond;
  const std::uint32_t start = tmsf(track, 0, 0, 0);
  const std::uint32_t end = tmsf(track, seconds / 60, seconds % 60, *length % platform::kCdFramesPerSecond);
  if (!playFromTo(start, end)) return 0;
  // Stored only after a successful play, so a failed call keeps the previous track's positions.
  cd.start = start;
  cd.end = end;
  // Only the low 24 bits are compared, so 0x1000001 also loops.
  if ((loop & 0xFFFFFF) == 1) {
    cd.loop = 1;
    cd.paused = 0;
    QxTimerSet(6, 1.0f, pollLoop, 1);
  } else {
    cd.loop = 0;
  }
  return 1;
}

int QxCdPause() {
  if (!cd.device || !QxCdIsPlaying()) return 0;
  cd.paused = 1;
  return cd.device->pause() ? 1 : 0;
}

int QxCdResume() {
  if (!g_qx.ready || !cd.device || !cd.paused || QxCdIsPlaying()) return 0;
  cd.paused = 0;
  return cd.device->resume(framesOf(cd.end)) ? 1 : 0;
}

int QxCdStop() {
  // Cleared even with no device open, so QxCdGetTrack answers 0 afterwards.
  cd.loop = 0;
  cd.paused = 0;
  cd.start = cd.end = 0;
  if (!cd.device) return 0;
  cd.device->stop();
  return 1;
}

int QxCdIsPlaying() {
  if (!g_qx.ready || !cd.device) return 0;
  return cd.device->mode() == platform::CdMode::Playing ? 1 : 0;
}

int QxCdGetTrack() {
  if (!cd.device || (!cd.paused && !QxCdIsPlaying())) return 0;
  return trackOf(cd.start);
}

void QxCdSetVolume(float volume) { QxMixerSetVolume(std::clamp(volume, 0.0f, 1.0f), 0); }

float QxCdGetVolume() {
  float volume = 0.0f;
  return QxMixerGetVolume(&volume, 0) == 0 ? volume : -1.0f;
}
