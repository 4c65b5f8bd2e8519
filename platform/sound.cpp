/*
 * Implements a software mixer for PCM buffers and pulled streams, plus a silent output that mixes
 * by the clock. Buffers are converted to float samples when created and kept, with streams, in
 * id-keyed maps guarded by one mutex. An output calls render, which sums playing buffers and
 * streams into a stereo float mix. Rate changes use linear interpolation, and the sum is encoded
 * in the output format. Most operations call pump first, unlocked, so a clock-following silent
 * output catches up before state changes. 3D settings stay pending until commit3D.
 */
#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/clock.h"
#include "platform/device_choice.h"

namespace platform {

bool isPlayablePcm(const PcmFormat& format) {
  // Rejects anything but 1 or 2 channels, 8 or 16 bits, and rates from kMinSampleRate to
  // kMaxSampleRate; createBuffer and setFormat rely on it.
  return (format.channels == 1 || format.channels == 2) && (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
         format.samplesPerSecond >= kMinSampleRate && format.samplesPerSecond <= kMaxSampleRate;
}

// Samples as floats, interleaved in the buffer's own channel count; shared by duplicates.
struct SoundMixer::Samples {
  int channels = 1;
  int rate = 0;
  std::size_t frames = 0;
  std::vector<float> values;
};

struct SoundMixer::Buffer {
  std::shared_ptr<const Samples> samples;
  bool positional = false;
  bool playing = false;
  bool looping = false;
  double cursor = 0.0;  // frames, fractional while the frequency differs from the output's
  float volume = 1.0f;
  float pan = 0.0f;
  int frequency = 0;
  // The 3D setters write pending; commit3D copies it to committed, from which distanceGain and
  // sidePan are derived.
  SoundPlacement pending, committed;
  float distanceGain = 1.0f;  // from the committed placement
  float sidePan = 0.0f;
};

struct SoundMixer::StreamSlot {
  std::shared_ptr<SoundStream> stream;
  MixerLine line = MixerLine::Wave;
  std::vector<float> pending;  // stereo frames read ahead; the first is the one at the cursor
  // Position within pending in stream frames; whole frames are dropped after each mix, so only a
  // fraction stays.
  double cursor = 0.0;
};

namespace {

float dot(SoundVector a, SoundVector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
SoundVector minus(SoundVector a, SoundVector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
SoundVector cross(SoundVector a, SoundVector b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Left and right gains of a pan: the far side fades, the near side stays whole.
void panGains(float pan, float gain, float& left, float& right) {
  // Pan 0.5 at gain 1 gives left 0.5, right 1; pan 0 leaves both whole.
  left = gain * (pan > 0.0f ? 1.0f - pan : 1.0f);
  right = gain * (pan < 0.0f ? 1.0f + pan : 1.0f);
}

// Maps 0..65535 linearly to 0..1; 32768 gives about 0.5.
float lineGain(int value) { return static_cast<float>(value - kMixerLineMinimum) / (kMixerLineMaximum - kMixerLineMinimum); }

void encode(const float* mix, std::size_t frames, const PcmFormat& format, std::uint8_t* out) {
  for (std::size_t i = 0; i < frames; ++i) {
    float channel[2] = {mix[2 * i], mix[2 * i + 1]};
    // Mono output averages the two mixed channels.
    if (format.channels == 1) channel[0] = (channel[0] + channel[1]) * 0.5f;
    for (int c = 0; c < format.channels; ++c) {
      const float value = channel[c];
      if (format.bitsPerSample == 16) {
        // A mix of 1.0 scales to 32768 and is clamped to 32767; the word is written low byte
        // first.
        const long sample = std::clamp(std::lrint(value * 32768.0f), -32768L, 32767L);
        const auto word = static_cast<std::uint16_t>(sample);
        *out++ = static_cast<std::uint8_t>(word & 0xFF);
        *out++ = static_cast<std::uint8_t>(word >> 8);
      } else {
        *out++ = static_cast<std::uint8_t>(std::clamp(std::lrint(value * 128.0f) + 128L, 0L, 255L));
      }
    }
  }
}

}  // namespace

// ---- Silent output ----

bool SilentSoundOutput::start(SoundMixer& mixer, const PcmFormat& format) {
  // Counting starts now, so pump mixes only time passed after start; it accepts any format.
  mixer_ = &mixer;
  format_ = format;
  clockOrigin_ = performanceCounter();
  framesByClock_ = 0;
  return true;
}

void SilentSoundOutput::stop() { mixer_ = nullptr; }

void SilentSoundOutput::pump() {
  if (!followClock_ || !mixer_) return;
  const std::int64_t now = performanceCounter();
  if (now < clockOrigin_) {  // a clock set back: count again from here
    clockOrigin_ = now;
    framesByClock_ = 0;
    return;
  }
  // With a counter frequency of 1,000,000, 0.5 s elapsed and 44100 Hz, 22050 frames are due.
  const auto due = static_cast<std::size_t>((now - clockOrigin_) * format_.samplesPerSecond / performanceFrequency());
  if (due <= framesByClock_) return;
  // Silence that nobody keeps need not be mixed (a long quiet stretch costs nothing).
  if (capture_ || mixer_->busy()) render(due - framesByClock_);
  // The count advances even when nothing was mixed, so skipped silence is never mixed later.
  framesByClock_ = due;
}

void SilentSoundOutput::render(std::size_t frames) {
  if (!mixer_) return;
  constexpr std::size_t kChunk = 4096;
  // One chunk of up to 4096 frames in the output format, reused for every pass.
  std::vector<std::uint8_t> chunk(kChunk * static_cast<std::size_t>(format_.bytesPerFrame()));
  while (frames > 0) {
    const std::size_t count = std::min(frames, kChunk);
    // The mixer locks itself here; pump reaches this unlocked, from the mixer's own pump.
    mixer_->render(chunk.data(), count);
    if (capture_)
      captured_.insert(captured_.end(), chunk.begin(),
                       chunk.begin() + static_cast<std::ptrdiff_t>(count * static_cast<std::size_t>(format_.bytesPerFrame())));
    framesMixed_ += count;
    frames -= count;
  }
}

void SilentSoundOutput::setCapture(bool on) {
  capture_ = on;
  // Turning capture off discards what was kept.
  if (!on) captured_.clear();
}

// Leaves captured_ empty for the next capture.
std::vector<std::uint8_t> SilentSoundOutput::takeCaptured() { return std::exchange(captured_, {}); }

// ---- Mixer ----

SoundMixer::SoundMixer() = default;
// Stops the output before the buffers and streams it reads are destroyed.
SoundMixer::~SoundMixer() { detachOutput(); }

bool SoundMixer::attachOutput(std::unique_ptr<SoundOutput> output) {
  // The old output goes even if the new one fails, leaving none.
  detachOutput();
  if (!output || !output->start(*this, format_)) return false;
  output_ = std::move(output);
  return true;
}

void SoundMixer::detachOutput() {
  // Unlocked: stopping a device output waits for its thread, which may be mixing.
  if (output_) output_->stop();
  output_.reset();
}

bool SoundMixer::setFormat(const PcmFormat& format) {
  if (!isPlayablePcm(format)) return false;
  const PcmFormat previous = this->format();
  if (format == previous) return true;
  if (output_) output_->stop();
  {
    std::lock_guard lock(mutex_);
    // The output is stopped before the format changes under the lock.
    format_ = format;
  }
  if (!output_ || output_->start(*this, format)) return true;
  {
    std::lock_guard lock(mutex_);
    format_ = previous;
  }
  // If it cannot restart in the previous format either, the output is dropped.
  if (!output_->start(*this, previous)) output_.reset();
  return false;
}

PcmFormat SoundMixer::format() const {
  std::lock_guard lock(mutex_);
  return format_;
}

void SoundMixer::pump() {
  if (output_) output_->pump();
}

// Silent output uses this to skip mixing stretches with nothing to play.
bool SoundMixer::busy() const {
  std::lock_guard lock(mutex_);
  for (const auto& [id, buffer] : buffers_)
    if (buffer->playing) return true;
  for (const auto& [id, slot] : streams_)
    if (!slot->pending.empty() || !slot->stream->idle()) return true;
  return false;
}

// Caller holds mutex_; null for an unknown id.
SoundMixer::Buffer* SoundMixer::find(SoundBufferId id) {
  auto it = buffers_.find(id);
  return it == buffers_.end() ? nullptr : it->second.get();
}

SoundBufferId SoundMixer::createBuffer(const PcmFormat& format, const std::vector<std::uint8_t>& samples,
                                       bool positional) {
  if (!isPlayablePcm(format)) return 0;
  const auto frameBytes = static_cast<std::size_t>(format.bytesPerFrame());
  // For 16-bit stereo a frame is 4 bytes, so 10 bytes give 0.
  if (samples.empty() || samples.size() % frameBytes != 0) return 0;
  auto data = std::make_shared<Samples>();
  data->channels = format.channels;
  data->rate = format.samplesPerSecond;
  data->frames = samples.size() / frameBytes;
  data->values.reserve(data->frames * static_cast<std::size_t>(format.channels));
  if (format.bitsPerSample == 16) {
    // Signed little-endian words: bytes 0x00, 0x80 give -32768, which becomes -1.0.
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
      const auto word = static_cast<std::int16_t>(samples[i] | samples[i + 1] << 8);
      data->values.push_back(static_cast<float>(word) / 32768.0f);
    }
  } else {
    // Unsigned 8-bit centred on 128: 128 gives 0, 0 gives -1.0, 255 about 0.992.
    for (std::uint8_t byte : samples) data->values.push_back(static_cast<float>(byte - 128) / 128.0f);
  }
  auto buffer = std::make_unique<Buffer>();
  buffer->samples = std::move(data);
  buffer->positional = positional;
  // Conversion happens before pump and the lock, so mixing is not held up by it.
  pump();
  std::lock_guard lock(mutex_);
  // Buffers and streams draw from one counter, so no id names both.
  const SoundBufferId id = nextId_++;
  buffers_[id] = std::move(buffer);
  return id;
}

SoundBufferId SoundMixer::duplicateBuffer(SoundBufferId source) {
  pump();
  std::lock_guard lock(mutex_);
  const Buffer* original = find(source);
  if (!original) return 0;
  // The copy shares the samples pointer and keeps volume, pan, frequency, both placements and the
  // derived gains.
  auto copy = std::make_unique<Buffer>(*original);
  copy->playing = false;
  copy->looping = false;
  copy->cursor = 0.0;
  const SoundBufferId id = nextId_++;
  buffers_[id] = std::move(copy);
  return id;
}

bool SoundMixer::releaseBuffer(SoundBufferId buffer) {
  pump();
  std::lock_guard lock(mutex_);
  return buffers_.erase(buffer) == 1;
}

bool SoundMixer::play(SoundBufferId id, bool loop) {
  pump();
  std::lock_guard lock(mutex_);
  Buffer* buffer = find(id);
  if (!buffer) return false;
  buffer->playing = true;
  buffer->looping = loop;
  return true;
}

bool SoundMixer::stop(SoundBufferId id) {
  pump();
  std::lock_guard lock(mutex_);
  Buffer* buffer = find(id);
  if (!buffer) return false;
  buffer->playing = false;
  return true;
}

bool SoundMixer::setPosition(SoundBufferId id, std::size_t frame) {
  pump();
  std::lock_guard lock(mutex_);
  Buffer* buffer = find(id);
  // Only a frame inside the data is accepted; the cursor lands on a whole frame.
  if (!buffer || frame >= buffer->samples->frames) return false;
  buffer->cursor = static_cast<double>(frame);
  return true;
}

std::optional<SoundBufferStatus> SoundMixer::status(SoundBufferId id) {
  pump();
  std::lock_guard lock(mutex_);
  const Buffer* buffer = find(id);
  if (!buffer) return std::nullopt;
  // Looping is reported only while playing; the fractional cursor is truncated to a frame.
  return SoundBufferStatus{buffer->playing, buffer->playing && buffer->looping,
                           static_cast<std::size_t>(buffer->cursor)};
}

bool SoundMixer::setVolume(SoundBufferId id, float gain) {
  pump();
  std::lock_guard lock(mutex_);
  Buffer* buffer = find(id);
  if (!buffer) return false;
  buffer->volume = std::clamp(gain, 0.0f, 1.0f);
  return true;
}

bool SoundMixer::setPan(SoundBufferId id, float pan) {
  pump();
  std::lock_guard lock(mutex_);
  Buffer* buffer = find(id);
  if (!buffer) return false;
  buffer->pan = std::clamp(pan, -1.0f, 1.0f);
  return true;
}

bool SoundMixer::setFrequency(SoundBufferId id, int samplesPerSecond) {
  // 0 restores the buffer's own rate; other values must lie between 100 and 200000.
  if (samplesPerSecond != 0 && (samplesPerSecond < 100 || samplesPerSecond > 200000)) return false;
  pump();
  std::lock_guard lock(mutex_);
  Buffer* buffer = find(id);
  if (!buffer) return false;
  buffer->frequency = samplesPerSecond;
  return true;
}

bool SoundMixer::setPosition3D(SoundBufferId id, SoundVector position) {
  // No pump: only pending state changes, and mixing ignores it until commit3D.
  std::lock_guard lock(mutex_);
  Buffer* buffer = find(id);
  if (!buffer || !buffer->positional) return false;
  buffer->pending.position = position;
  return true;
}

bool SoundMixer::setConeOrientation(SoundBufferId id, SoundVector orientation) {
  std::lock_guard lock(mutex_);
  Buffer* buffer = find(id);
  if (!buffer || !buffer->positional) return false;
  buffer->pending.coneOrientation = orientation;
  return true;
}

bool SoundMixer::setDistances(SoundBufferId id, float minimum, float maximum) {
  // Written as !(x > 0) so NaN is rejected too.
  if (!(minimum > 0.0f) || !(maximum > 0.0f)) return false;
  std::lock_guard lock(mutex_);
  Buffer* buffer = find(id);
  if (!buffer || !buffer->positional) return false;
  buffer->pending.minDistance = minimum;
  buffer->pending.maxDistance = maximum;
  return true;
}

bool SoundMixer::setMaxDistance(SoundBufferId id, float maximum) {
  if (!(maximum > 0.0f)) return false;
  std::lock_guard lock(mutex_);
  Buffer* buffer = find(id);
  if (!buffer || !buffer->positional) return false;
  buffer->pending.maxDistance = maximum;
  return true;
}

void SoundMixer::setListenerPosition(SoundVector position) {
  std::lock_guard lock(mutex_);
  pendingListener_.position = position;
}

void SoundMixer::setListenerOrientation(SoundVector front, SoundVector top) {
  std::lock_guard lock(mutex_);
  pendingListener_.front = front;
  pendingListener_.top = top;
}

// Distance gain falls as minDistance over distance. With minimum 1 and maximum 100, distance 4
// gives 0.25, 500 is held at 100 for 0.01, and 0.5 gives 1. sidePan is the cosine between the
// offset and the listener's right: 1 straight right, 0 ahead. It is 0 when the source sits on the
// listener or the orientation is degenerate.
void SoundMixer::applyPlacement(Buffer& buffer) {
  const SoundPlacement& place = buffer.committed;
  const SoundVector offset = minus(place.position, listener_.position);
  const float distance = std::sqrt(dot(offset, offset));
  const float heard = std::min(distance, place.maxDistance);
  buffer.distanceGain = heard <= place.minDistance ? 1.0f : place.minDistance / heard;
  // Left-handed axes: the listener's right is top x front.
  const SoundVector right = cross(listener_.top, listener_.front);
  const float rightLength = std::sqrt(dot(right, right));
  buffer.sidePan = distance > 0.0f && rightLength > 0.0f
                       ? std::clamp(dot(offset, right) / (distance * rightLength), -1.0f, 1.0f)
                       : 0.0f;
}

void SoundMixer::commit3D() {
  pump();
  std::lock_guard lock(mutex_);
  // The listener is updated first so each placement is computed against the new one.
  listener_ = pendingListener_;
  for (auto& [id, buffer] : buffers_) {
    if (!buffer->positional) continue;
    buffer->committed = buffer->pending;
    applyPlacement(*buffer);
  }
}

std::optional<SoundPlacement> SoundMixer::placement(SoundBufferId id) {
  std::lock_guard lock(mutex_);
  const Buffer* buffer = find(id);
  if (!buffer || !buffer->positional) return std::nullopt;
  return buffer->committed;
}

SoundListener SoundMixer::listener() {
  std::lock_guard lock(mutex_);
  return listener_;
}

int SoundMixer::lineValue(MixerLine line) {
  std::lock_guard lock(mutex_);
  return lines_[static_cast<int>(line)];
}

void SoundMixer::setLineValue(MixerLine line, int value) {
  pump();
  std::lock_guard lock(mutex_);
  lines_[static_cast<int>(line)] = std::clamp(value, kMixerLineMinimum, kMixerLineMaximum);
}

SoundStreamId SoundMixer::addStream(std::shared_ptr<SoundStream> stream, MixerLine line) {
  if (!stream || stream->rate() < kMinSampleRate || stream->rate() > kMaxSampleRate) return 0;
  pump();
  std::lock_guard lock(mutex_);
  auto slot = std::make_unique<StreamSlot>();
  slot->stream = std::move(stream);
  slot->line = line;
  const SoundStreamId id = nextId_++;
  streams_[id] = std::move(slot);
  return id;
}

void SoundMixer::removeStream(SoundStreamId stream) {
  pump();
  std::lock_guard lock(mutex_);
  streams_.erase(stream);
}

void SoundMixer::mixBuffer(Buffer& buffer, float* mix, std::size_t frames, float line) {
  const Samples& samples = *buffer.samples;
  // Source rate over output rate: a 22050 Hz buffer played at 44100 steps 0.5, so each source
  // frame spans two output frames.
  const double step = static_cast<double>(buffer.frequency ? buffer.frequency : samples.rate) / format_.samplesPerSecond;
  float left, right;
  // Positional buffers take their pan from placement and ignore the plain pan setting.
  if (buffer.positional)
    panGains(buffer.sidePan, buffer.volume * buffer.distanceGain * line, left, right);
  else
    panGains(buffer.pan, buffer.volume * line, left, right);
  const auto length = static_cast<double>(samples.frames);
  const auto channels = static_cast<std::size_t>(samples.channels);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto index = static_cast<std::size_t>(buffer.cursor);
    const auto fraction = static_cast<float>(buffer.cursor - static_cast<double>(index));
    std::size_t next = index + 1;
    // At the last frame a looping buffer interpolates toward frame 0; otherwise the last frame is
    // held.
    if (next >= samples.frames) next = buffer.looping ? 0 : index;
    const float* a = &samples.values[index * channels];
    const float* b = &samples.values[next * channels];
    const float l = a[0] + (b[0] - a[0]) * fraction;
    // A mono buffer feeds both sides.
    const float r = channels == 2 ? a[1] + (b[1] - a[1]) * fraction : l;
    mix[2 * i] += l * left;
    mix[2 * i + 1] += r * right;
    buffer.cursor += step;
    // Looping wraps the overshoot: length 100 and cursor 100.5 give 0.5. A one-shot buffer stops,
    // rewinds and adds nothing more to this block.
    if (buffer.cursor >= length) {
      if (buffer.looping) {
        buffer.cursor = std::fmod(buffer.cursor, length);
      } else {
        buffer.playing = false;
        buffer.cursor = 0.0;
        return;
      }
    }
  }
}

void SoundMixer::mixStream(StreamSlot& slot, float* mix, std::size_t frames, float line) {
  const double step = static_cast<double>(slot.stream->rate()) / format_.samplesPerSecond;
  // Enough frames for the last output frame and, when it falls between two, the next one;
  // nothing more is read ahead, so a stream that pauses is not heard past its pause.
  const auto needed = static_cast<std::size_t>(std::ceil(slot.cursor + static_cast<double>(frames - 1) * step)) + 1;
  std::size_t have = slot.pending.size() / 2;
  if (have < needed) {
    slot.pending.resize(needed * 2);
    // The stream may supply fewer; pending shrinks to what was actually read.
    have += slot.stream->read(slot.pending.data() + have * 2, needed - have);
    slot.pending.resize(have * 2);
  }
  for (std::size_t i = 0; i < frames; ++i) {
    const auto index = static_cast<std::size_t>(slot.cursor);
    // The stream ran short; the rest of this block gets nothing from it.
    if (index >= have) break;
    // When the following frame is not read yet, the current one is held rather than read ahead.
    const std::size_t next = index + 1 < have ? index + 1 : index;
    const auto fraction = static_cast<float>(slot.cursor - static_cast<double>(index));
    for (std::size_t c = 0; c < 2; ++c) {
      const float a = slot.pending[index * 2 + c];
      const float b = slot.pending[next * 2 + c];
      mix[2 * i + c] += (a + (b - a) * fraction) * line;
    }
    slot.cursor += step;
  }
  // Whole frames passed are dropped and the cursor keeps its fraction. Continuing the example, the
  // cursor ends at 2.25, so 2 frames go and 0.25 remains with one frame pending.
  const std::size_t consumed = std::min(static_cast<std::size_t>(slot.cursor), have);
  slot.pending.erase(slot.pending.begin(), slot.pending.begin() + static_cast<std::ptrdiff_t>(consumed * 2));
  slot.cursor -= static_cast<double>(consumed);
}

void SoundMixer::render(std::uint8_t* out, std::size_t frames) {
  // Returns before locking; mixStream's frames - 1 needs at least one frame.
  if (frames == 0) return;
  std::lock_guard lock(mutex_);
  // Stereo float accumulator reused between calls.
  mix_.assign(frames * 2, 0.0f);
  const float waveLine = lineGain(lines_[static_cast<int>(MixerLine::Wave)]);
  for (auto& [id, buffer] : buffers_)
    if (buffer->playing) mixBuffer(*buffer, mix_.data(), frames, waveLine);
  for (auto& [id, slot] : streams_)
    mixStream(*slot, mix_.data(), frames, lineGain(lines_[static_cast<int>(slot->line)]));
  // The summed mix may exceed ±1; encode clamps it.
  encode(mix_.data(), frames, format_, out);
}

// ---- The system mixer ----

SoundMixer& systemMixer() {
  // Built on first use and kept for the process, so line values persist across outputs.
  static SoundMixer mixer;
  return mixer;
}

bool openSystemSoundOutput() {
  SoundMixer& mixer = systemMixer();
  // An existing output is kept as it is.
  if (mixer.output()) return true;
  if (showsWindows())
    if (auto device = makeDeviceSoundOutput(); device && mixer.attachOutput(std::move(device))) return true;
  return mixer.attachOutput(std::make_unique<SilentSoundOutput>(true));
}

void closeSystemSoundOutput() { systemMixer().detachOutput(); }

// Null when the output is the device or there is none.
SilentSoundOutput* systemSilentOutput() { return dynamic_cast<SilentSoundOutput*>(systemMixer().output()); }

#ifndef CALVADRINE_HAVE_SDL
// Without SDL, no device exists, so openSystemSoundOutput falls back to silent output.
std::unique_ptr<SoundOutput> makeDeviceSoundOutput() { return nullptr; }
#endif

}  // namespace platform
