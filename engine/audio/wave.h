// Wave records, the wave table and the sound-output state they share. Internal to the engine.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/audio/qx_sound.h"
#include "engine/scene/node.h"
#include "platform/sound.h"

// A loaded wave; a sound node's payload is its positional wave. Freeing the record stops
// its sound and releases its buffer.
struct QxWave : QxPayload {
  QxWave(std::int32_t positional, std::string loadedBy, platform::SoundBufferId soundBuffer)
      : is3d(positional), name(std::move(loadedBy)), buffer(soundBuffer) {}
  ~QxWave() override;
  QxWave(const QxWave&) = delete;
  QxWave& operator=(const QxWave&) = delete;

  std::int32_t is3d = 0;  // 1: positional (a sound node's wave)
  std::string name;       // as it was loaded by
  platform::SoundBufferId buffer = 0;
};

// Whether the sound output is running (every play operation needs it).
bool QxSoundOutputReady();

// Loads a wave file (".wav" added to a name without extension); null without a sound
// output, without the file, or when its sound cannot be played.
QxWave* QxWaveLoadFile(const char* name, int is3d);
// A record sharing the source's sound data, with the same name and 3D flag; null on failure.
QxWave* QxWaveCloneRecord(const QxWave& source);
// Plays a record with QxWavePlay's flags; 1 when it plays.
int QxWavePlayRecord(QxWave& wave, int flags);
// Stops and rewinds a record.
int QxWaveStopRecord(QxWave& wave);

// The wave a handle names, or null.
QxWave* QxWaveLookup(QxHandle wave);
// Frees every wave of the table; empties it.
void QxWaveTableClear();
int QxWaveHighWater();
