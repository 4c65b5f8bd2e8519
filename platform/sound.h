// Sound: a software mixer of PCM buffers and decoded streams, sent to an output (the sound
// device through SDL audio, or a silent output that tests read back). The mixer also keeps
// the two volume lines the engine adjusts: the wave line (buffers, movie sound) and the
// compact-disc line (CD tracks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

struct PcmFormat {
  int channels = 2;             // 1 or 2
  int samplesPerSecond = 44100;  // 100 to 200000
  int bitsPerSample = 16;       // 8 (unsigned) or 16 (signed, little-endian)
  int bytesPerFrame() const { return channels * bitsPerSample / 8; }
  bool operator==(const PcmFormat&) const = default;
};
// The sample rates the mixer plays, buffers and streams alike: converting from a rate far
// beyond them would take the mixer more memory than any sound needs.
constexpr int kMinSampleRate = 100;
constexpr int kMaxSampleRate = 200000;
// Whether the mixer can play buffers of this format and send its mix out in it.
bool isPlayablePcm(const PcmFormat& format);

struct SoundVector {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

enum class MixerLine { Cd = 0, Wave = 1 };
constexpr int kMixerLineMinimum = 0;
constexpr int kMixerLineMaximum = 65535;

using SoundBufferId = std::uint32_t;  // 0 = none
using SoundStreamId = std::uint32_t;  // 0 = none

// A source that produces its sound as it plays (a CD track, a movie's sound).
class SoundStream {
 public:
  virtual ~SoundStream() = default;
  // Its sample rate; constant while attached.
  virtual int rate() const = 0;
  // Writes up to `frames` stereo frames (interleaved floats, -1..1); returns how many.
  // Fewer means it has nothing more for now. Called with the mixer locked.
  virtual std::size_t read(float* stereo, std::size_t frames) = 0;
  // True while it has nothing to play (so time may pass without mixing it).
  virtual bool idle() const { return false; }
};

struct SoundBufferStatus {
  bool playing = false;
  bool looping = false;
  std::size_t position = 0;  // frames from the start
};

// The placement of a positional buffer as last committed.
struct SoundPlacement {
  SoundVector position;
  SoundVector coneOrientation{0.0f, 0.0f, 1.0f};
  float minDistance = 1.0f;
  float maxDistance = 1.0e9f;
};

struct SoundListener {
  SoundVector position;
  SoundVector front{0.0f, 0.0f, 1.0f};
  SoundVector top{0.0f, 1.0f, 0.0f};
};

class SoundMixer;

// Where the mix goes. An output pulls frames from its mixer in the mixer's format.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Starts pulling in `format`; false when the output cannot play it.
  virtual bool start(SoundMixer& mixer, const PcmFormat& format) = 0;
  virtual void stop() = 0;
  // Mixes whatever has fallen due (outputs fed by a device thread do nothing). Called by
  // the mixer, unlocked, before each of its operations.
  virtual void pump() {}
};

// An output without a device. Following the clock, it mixes as much as the performance
// counter says has played since it started; otherwise only `render` mixes. While capture
// is on it keeps what it mixed (in the output format) for tests to read.
class SilentSoundOutput final : public SoundOutput {
 public:
  explicit SilentSoundOutput(bool followClock) : followClock_(followClock) {}
  bool start(SoundMixer& mixer, const PcmFormat& format) override;
  void stop() override;
  void pump() override;
  // Mixes `frames` frames now.
  void render(std::size_t frames);
  void setCapture(bool on);
  // The captured bytes so far; clears them.
  std::vector<std::uint8_t> takeCaptured();
  std::size_t framesMixed() const { return framesMixed_; }

 private:
  SoundMixer* mixer_ = nullptr;
  PcmFormat format_;
  bool followClock_;
  bool capture_ = false;
  std::int64_t clockOrigin_ = 0;
  std::size_t framesMixed_ = 0;
  std::size_t framesByClock_ = 0;  // frames mixed by pump since the origin
  std::vector<std::uint8_t> captured_;
};

class SoundMixer {
 public:
  SoundMixer();
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  // ---- Output ----
  // Replaces the output and starts it in the current format; false (no output) when it
  // cannot start.
  bool attachOutput(std::unique_ptr<SoundOutput> output);
  void detachOutput();
  SoundOutput* output() const { return output_.get(); }
  // The output format; restarts the output in it. False (nothing changed) when the format
  // is not playable or the output refuses it.
  bool setFormat(const PcmFormat& format);
  PcmFormat format() const;

  // ---- Buffers ----
  // A buffer holding `samples` (interleaved frames of `format`); 0 when the format is not
  // playable or the data is not a whole, non-zero number of frames.
  SoundBufferId createBuffer(const PcmFormat& format, const std::vector<std::uint8_t>& samples, bool positional);
  // A buffer sharing the source's samples with its own cursor, stopped at 0, with the
  // source's volume, pan, frequency and placement; 0 for an unknown source.
  SoundBufferId duplicateBuffer(SoundBufferId source);
  bool releaseBuffer(SoundBufferId buffer);
  // Plays from the current position, once or looping; a buffer played to its end stops
  // and rewinds to 0.
  bool play(SoundBufferId buffer, bool loop);
  // Stops, keeping the position.
  bool stop(SoundBufferId buffer);
  bool setPosition(SoundBufferId buffer, std::size_t frame);  // false beyond the end
  std::optional<SoundBufferStatus> status(SoundBufferId buffer);
  bool setVolume(SoundBufferId buffer, float gain);  // 0..1, linear
  bool setPan(SoundBufferId buffer, float pan);      // -1 left .. 1 right
  bool setFrequency(SoundBufferId buffer, int samplesPerSecond);  // 0 = the buffer's own rate

  // ---- 3D: every setting waits for commit3D ----
  bool setPosition3D(SoundBufferId buffer, SoundVector position);  // false for a plain buffer
  bool setConeOrientation(SoundBufferId buffer, SoundVector orientation);
  bool setDistances(SoundBufferId buffer, float minimum, float maximum);  // false unless both > 0
  bool setMaxDistance(SoundBufferId buffer, float maximum);  // keeps the minimum; false unless > 0
  void setListenerPosition(SoundVector position);
  void setListenerOrientation(SoundVector front, SoundVector top);
  // Applies the pending settings: positional buffers are attenuated by distance beyond
  // their minimum (up to their maximum) and panned by their side of the listener.
  void commit3D();
  std::optional<SoundPlacement> placement(SoundBufferId buffer);
  SoundListener listener();

  // ---- Volume lines ----
  int lineValue(MixerLine line);
  void setLineValue(MixerLine line, int value);  // clamped to the line's range

  // ---- Streams ----
  // 0 (not added) for a stream whose rate is outside kMinSampleRate..kMaxSampleRate.
  SoundStreamId addStream(std::shared_ptr<SoundStream> stream, MixerLine line);
  void removeStream(SoundStreamId stream);
  // The lock streams are read under; hold it to change a stream's state.
  std::unique_lock<std::mutex> lock() const { return std::unique_lock<std::mutex>(mutex_); }

  // ---- For outputs ----
  // Mixes `frames` frames into `out` in the output format.
  void render(std::uint8_t* out, std::size_t frames);
  // Lets the output mix what has fallen due.
  void pump();
  // Whether a buffer plays or a stream has something to play.
  bool busy() const;

 private:
  struct Samples;
  struct Buffer;
  struct StreamSlot;

  Buffer* find(SoundBufferId id);
  void applyPlacement(Buffer& buffer);
  void mixBuffer(Buffer& buffer, float* mix, std::size_t frames, float lineGain);
  void mixStream(StreamSlot& slot, float* mix, std::size_t frames, float lineGain);

  mutable std::mutex mutex_;
  std::unique_ptr<SoundOutput> output_;
  PcmFormat format_;
  std::map<SoundBufferId, std::unique_ptr<Buffer>> buffers_;
  std::map<SoundStreamId, std::unique_ptr<StreamSlot>> streams_;
  std::uint32_t nextId_ = 1;
  SoundListener listener_, pendingListener_;
  int lines_[2] = {kMixerLineMaximum, kMixerLineMaximum};
  std::vector<float> mix_;
};

// The process's one mixer, used by the engine; its lines keep their values across engine
// starts as a desktop mixer does.
SoundMixer& systemMixer();
// Gives the system mixer an output if it has none: the sound device when the program
// shows a window and one can be opened, else a silent output following the clock.
// False only when no output could start at all.
bool openSystemSoundOutput();
void closeSystemSoundOutput();
// The system mixer's silent output, or null when it plays through the device.
SilentSoundOutput* systemSilentOutput();

// The sound device through SDL audio; null when SDL is not built in or no device opens.
std::unique_ptr<SoundOutput> makeDeviceSoundOutput();

}  // namespace platform
