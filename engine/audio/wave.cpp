#include "engine/audio/wave.h"

#include "engine/assets/asset_directories.h"
#include "engine/assets/qx_assets.h"
#include "engine/core/qx_unloadable.h"
#include "engine/core/world.h"
#include "platform/debug_trace.h"
#include "platform/wave_file.h"

namespace {

constexpr int kWaveSlots = 255;  // slot 0 is never handed out
std::array<QxWave*, kWaveSlots> table{};
int highWater = 0;

platform::SoundMixer& mixer() { return platform::systemMixer(); }

// The data names a wave is looked for under: the name itself when it has a drive or a
// directory, else its copy in the override directory and then in the wave directory.
std::vector<std::string> candidateNames(const char* name) {
  QxPathParts parts = QxPathSplit(name);
  if (parts.extension.empty()) parts.extension = ".wav";
  if (!parts.drive.empty() || !parts.directory.empty()) return {QxPathJoin(parts)};
  const std::string file = parts.base + parts.extension;
  return {QxDirectoryPath(QxDirectory::Extra) + file, QxDirGetWaves() + file};
}

int lowestFreeSlot() {
  for (int slot = 1; slot < kWaveSlots; ++slot)
    if (!table[static_cast<std::size_t>(slot)]) return slot;
  return 0;
}

QxHandle store(QxWave* wave) {
  const int slot = lowestFreeSlot();
  if (!slot) {
    delete wave;
    return 0;
  }
  table[static_cast<std::size_t>(slot)] = wave;
  if (slot > highWater) highWater = slot;
  return static_cast<QxHandle>(slot) | kQxTagWave;
}

// A plain wave loaded by exactly this name (case counts), or 0.
QxHandle findLoaded(const char* name) {
  for (int slot = 1; slot < kWaveSlots; ++slot) {
    const QxWave* wave = table[static_cast<std::size_t>(slot)];
    if (wave && wave->is3d == 0 && wave->name == name) return static_cast<QxHandle>(slot) | kQxTagWave;
  }
  return 0;
}

}  // namespace

QxWave* QxWaveLookup(QxHandle handle) {
  if (QxHandleKind(handle) != kQxTagWave) return nullptr;
  const QxHandle slot = handle & 0x00FFFFFF;
  if (slot > static_cast<QxHandle>(highWater)) return nullptr;
  return table[slot];
}

int QxWaveHighWater() { return highWater; }

void QxWaveTableClear() {
  for (QxWave*& wave : table) {
    delete wave;
    wave = nullptr;
  }
  highWater = 0;
}

QxWave* QxWaveLoadFile(const char* name, int is3d) {
  if (!QxSoundOutputReady() || !name || !*name) return nullptr;
  std::optional<platform::WaveFile> file;
  std::string found;
  for (const std::string& candidate : candidateNames(name)) {
    if (!QxFileExists(candidate)) continue;
    found = candidate;
    file = platform::readWaveFile(candidate);
    break;
  }
  // The game plays on in silence without a sound: a wave not found is not told; one found that
  // cannot be read, or whose sound the mixer cannot play, is told once a run.
  if (!file) {
    if (!found.empty()) QxTellUnloadableFileOnce(found);
    return nullptr;
  }
  // A data chunk plays as its whole samples, a partial one at its end dropped. One without a whole
  // sample makes no sound buffer: that is traced, not told.
  const auto format = platform::pcmFormatOf(file->format);
  std::vector<std::uint8_t>& samples = file->samples;
  if (format) samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(format->bytesPerFrame()));
  const platform::SoundBufferId buffer =
      format && !samples.empty() ? mixer().createBuffer(*format, samples, is3d != 0) : 0;
  if (!buffer) {
    platform::debugTrace("CreateSoundBuffer error");
    if (!format || !samples.empty()) QxTellUnloadableFileOnce(found);
    return nullptr;
  }
  return new QxWave(is3d ? 1 : 0, name, buffer);
}

QxWave* QxWaveCloneRecord(const QxWave& source) {
  const platform::SoundBufferId buffer = mixer().duplicateBuffer(source.buffer);
  if (!buffer) return nullptr;
  return new QxWave(source.is3d, source.name, buffer);
}

QxWave::~QxWave() {
  mixer().stop(buffer);
  mixer().releaseBuffer(buffer);
}

int QxWavePlayRecord(QxWave& wave, int flags) {
  if (!QxSoundOutputReady() || !wave.buffer) return 0;
  if (flags & 0x1000000) {
    mixer().stop(wave.buffer);
    mixer().setPosition(wave.buffer, 0);
  }
  return mixer().play(wave.buffer, (flags & 0xFFFFFF) == 1) ? 1 : 0;
}

int QxWaveStopRecord(QxWave& wave) {
  if (!mixer().status(wave.buffer)) return 0;
  mixer().stop(wave.buffer);
  mixer().setPosition(wave.buffer, 0);
  return 1;
}

QxHandle QxWaveLoad(const char* name) {
  if (!g_qx.ready || !name) return 0;
  if (const QxHandle loaded = findLoaded(name)) return QxWaveClone(loaded);
  QxWave* wave = QxWaveLoadFile(name, 0);
  return wave ? store(wave) : 0;
}

QxHandle QxWaveClone(QxHandle handle) {
  if (!g_qx.ready) return 0;
  const QxWave* source = QxWaveLookup(handle);
  if (!source) return 0;
  QxWave* clone = QxWaveCloneRecord(*source);
  return clone ? store(clone) : 0;
}

int QxWaveFree(QxHandle handle) {
  if (!g_qx.ready) return 0;
  QxWave* wave = QxWaveLookup(handle);
  if (!wave) return 0;
  delete wave;
  table[handle & 0x00FFFFFF] = nullptr;
  while (highWater > 0 && !table[static_cast<std::size_t>(highWater)]) --highWater;
  return 1;
}

int QxWavePlay(QxHandle handle, int flags) {
  if (!g_qx.ready) return 0;
  QxWave* wave = QxWaveLookup(handle);
  return wave ? QxWavePlayRecord(*wave, flags) : 0;
}

int QxWavePause(QxHandle handle) {
  if (!g_qx.ready) return 0;
  const QxWave* wave = QxWaveLookup(handle);
  return wave && mixer().stop(wave->buffer) ? 1 : 0;
}

int QxWaveStop(QxHandle handle) {
  if (!g_qx.ready) return 0;
  QxWave* wave = QxWaveLookup(handle);
  return wave ? QxWaveStopRecord(*wave) : 0;
}

int QxWaveIsPlaying(QxHandle handle) {
  if (!g_qx.ready) return 0;
  const QxWave* wave = QxWaveLookup(handle);
  if (!wave) return 0;
  const auto status = mixer().status(wave->buffer);
  return status && status->playing ? 1 : 0;
}
