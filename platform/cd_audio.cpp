/*
 * Plays CD tracks from files through a mixer. CdAudio finds a track's file and opens it with
 * FFmpeg, then wraps it in a TrackStream that the mixer reads as interleaved stereo floats.
 * TrackStream turns CD frames into sample counts at the decoder's rate, drops the samples before
 * the start frame, and stops at the end sample or at the file's end. The control calls pump the
 * mixer, then read or change the stream's mode and end under the mixer's lock.
 */
#include "platform/cd_audio.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/ffmpeg_media.h"
#include "platform/files.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace platform {
namespace {

// An opened track file with its audio stream.
struct OpenTrack {
  std::unique_ptr<ffmpeg::Container> container;
  int stream = -1;
};

// Returns nullopt when there is no name, the name does not resolve, the container fails to open,
// or it has no audio stream.
std::optional<OpenTrack> openTrack(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  const auto path = resolvePath(*name);
  if (!path) return std::nullopt;
  OpenTrack track;
  track.container = ffmpeg::Container::open(*path, nullptr);
  if (!track.container) return std::nullopt;
  track.stream = track.container->bestStream(AVMEDIA_TYPE_AUDIO);
  if (track.stream < 0) return std::nullopt;
  return track;
}

// Length in samples from the stream's duration, or the container's when the stream has none.
std::int64_t lengthInSamples(const OpenTrack& track) {
  const AVFormatContext* context = track.container->context();
  const AVStream* stream = context->streams[track.stream];
  const int rate = stream->codecpar->sample_rate;
  if (rate <= 0) return 0;
  // The stream duration is in the stream's own time base. The container duration is in
  // AV_TIME_BASE units: for example, 2,000,000 at 44100 Hz gives 88200 samples.
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    return av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
  if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
    return av_rescale(context->duration, rate, AV_TIME_BASE);
  return 0;
}

}  // namespace

// One play of a track: decodes as the mixer reads, until the end frame. Its state is
// guarded by the mixer's lock.
class CdAudio::TrackStream final : public SoundStream {
 public:
  static std::shared_ptr<TrackStream> open(OpenTrack track, int number, int from, int to) {
    std::string error;
    auto audio = ffmpeg::AudioDecoder::open(track.container->context()->streams[track.stream], &error);
    if (!audio) return nullptr;
    auto stream = std::shared_ptr<TrackStream>(new TrackStream);
    stream->number_ = number;
    stream->rate_ = audio->rate();
    stream->track_ = std::move(track);
    stream->audio_ = std::move(audio);
    stream->packet_ = ffmpeg::makePacket();
    // End in samples: to=750 at 44100 Hz gives 441000.
    stream->endSample_ = static_cast<std::int64_t>(to) * stream->rate_ / kCdFramesPerSecond;
    stream->mode_ = CdMode::Playing;
    // Starting later in the track: decode up to the start and drop it.
    const std::int64_t start = static_cast<std::int64_t>(from) * stream->rate_ / kCdFramesPerSecond;
    // The buffer has room for 4096 stereo frames. A short read means the end sample or the file's
    // end came before the start, and the whole open fails.
    std::vector<float> skipped(4096 * 2);
    while (stream->delivered_ < start) {
      const auto want = static_cast<std::size_t>(std::min<std::int64_t>(4096, start - stream->delivered_));
      if (stream->read(skipped.data(), want) < want) return nullptr;
    }
    return stream;
  }

  int rate() const override { return rate_; }
  bool idle() const override { return mode_ != CdMode::Playing; }

  // Fills up to `frames` stereo frames and returns how many it wrote. Fewer means the stream
  // stopped; a paused or stopped stream returns 0 without decoding.
  std::size_t read(float* stereo, std::size_t frames) override {
    std::size_t written = 0;
    while (written < frames && mode_ == CdMode::Playing) {
      // Reaching the end sample or running out of decoded data sets the mode to Stopped, which
      // also ends later reads.
      if (delivered_ >= endSample_) {
        mode_ = CdMode::Stopped;
        break;
      }
      if (offset_ == decoded_.size() && !decodeMore()) {
        mode_ = CdMode::Stopped;
        break;
      }
      const std::size_t available = (decoded_.size() - offset_) / 2;
      // decoded_ and offset_ count floats, two per frame. The count is capped by the request, the
      // buffered frames, and the frames left before the end sample.
      const auto count = std::min({frames - written, available, static_cast<std::size_t>(endSample_ - delivered_)});
      std::copy_n(decoded_.data() + offset_, count * 2, stereo + written * 2);
      offset_ += count * 2;
      written += count;
      delivered_ += static_cast<std::int64_t>(count);
    }
    return written;
  }

  CdMode mode_ = CdMode::Stopped;
  int number_ = 0;
  std::int64_t endSample_ = 0;
  // CD frame of the read position, counting the skipped start. For example, 88200 samples
  // delivered at 44100 Hz is frame 150.
  int frame() const { return static_cast<int>(delivered_ * kCdFramesPerSecond / rate_); }

 private:
  TrackStream() = default;

  // Decodes packets until some frames come out; false at the end of the file.
  bool decodeMore() {
    decoded_.clear();
    offset_ = 0;
    while (decoded_.empty()) {
      if (ended_) return false;
      if (track_.container->readPacket(packet_.get())) {
        const bool ours = packet_->stream_index == track_.stream;
        // Packets of other streams are dropped and count as good. A decode failure ends the track
        // after anything it already produced.
        const bool good = !ours || audio_->decode(packet_.get(), decoded_);
        ffmpeg::unrefPacket(packet_.get());
        if (!good) ended_ = true;
      } else {
        // At the file's end, a null packet drains the decoder and its last frames are returned.
        // The next call then finds ended_ set and returns false.
        audio_->decode(nullptr, decoded_);
        ended_ = true;
      }
    }
    return true;
  }

  int rate_ = 0;
  OpenTrack track_;
  std::unique_ptr<ffmpeg::AudioDecoder> audio_;
  ffmpeg::Packet packet_;
  // Decoded interleaved stereo samples, consumed from offset_.
  std::vector<float> decoded_;
  std::size_t offset_ = 0;
  // Sample frames delivered since the start of the track, skipped ones included.
  std::int64_t delivered_ = 0;
  bool ended_ = false;
};

CdAudio::CdAudio(SoundMixer& mixer, std::string folder) : mixer_(mixer), folder_(std::move(folder)) {}

CdAudio::~CdAudio() {
  // Takes the stream out of the mixer so it is no longer read.
  if (streamId_) mixer_.removeStream(streamId_);
}

std::optional<std::string> CdAudio::trackFile(int track) const {
  // Track 1 and tracks above 99 have no file. For example, track 5 in the default folder is tried
  // as music\track05.ogg, then .flac, .mp3 and .wav. The first name that resolves is returned as
  // the name itself, not the resolved path.
  if (track < 2 || track > 99) return std::nullopt;
  char base[16];
  std::snprintf(base, sizeof base, "track%02d", track);
  for (const char* extension : {".ogg", ".flac", ".mp3", ".wav"}) {
    const std::string name = folder_ + "\\" + base + extension;
    if (resolvePath(name)) return name;
  }
  return std::nullopt;
}

std::optional<int> CdAudio::trackLength(int track) const {
  const auto opened = openTrack(trackFile(track));
  if (!opened) return std::nullopt;
  // rate is positive here, because lengthInSamples returns 0 for a non-positive rate. For example,
  // 441000 samples at 44100 Hz give 750 frames.
  const int rate = opened->container->context()->streams[opened->stream]->codecpar->sample_rate;
  const std::int64_t samples = lengthInSamples(*opened);
  if (samples <= 0) return std::nullopt;
  return static_cast<int>(samples * kCdFramesPerSecond / rate);
}

bool CdAudio::play(int track, int from, int to) {
  auto opened = openTrack(trackFile(track));
  // The range is checked and the new stream fully opened before the old one is removed, so any
  // failure keeps the current play.
  if (!opened || from < 0 || from >= to) return false;
  auto stream = TrackStream::open(std::move(*opened), track, from, to);
  if (!stream) return false;
  if (streamId_) mixer_.removeStream(streamId_);
  stream_ = stream;
  streamId_ = mixer_.addStream(std::move(stream), MixerLine::Cd);
  return streamId_ != 0;
}

bool CdAudio::pause() {
  mixer_.pump();
  auto lock = mixer_.lock();
  // Only a Playing stream pauses; a Paused or Stopped one answers false.
  if (!stream_ || stream_->mode_ != CdMode::Playing) return false;
  stream_->mode_ = CdMode::Paused;
  return true;
}

bool CdAudio::resume(int to) {
  mixer_.pump();
  auto lock = mixer_.lock();
  if (!stream_) return false;
  const std::int64_t end = static_cast<std::int64_t>(to) * stream_->rate() / kCdFramesPerSecond;
  // Works from Paused or Stopped. It fails when `to` is at or before the current frame. For
  // example, paused at frame 300, resume(600) at 44100 Hz sets the end to 352800 samples.
  if (end <= 0 || stream_->frame() >= to) return false;
  stream_->endSample_ = end;
  stream_->mode_ = CdMode::Playing;
  return true;
}

void CdAudio::stop() {
  mixer_.pump();
  auto lock = mixer_.lock();
  // Only the mode changes; the decoder and position stay, so resume can continue from here.
  if (stream_) stream_->mode_ = CdMode::Stopped;
}

CdMode CdAudio::mode() const {
  mixer_.pump();
  auto lock = mixer_.lock();
  return stream_ ? stream_->mode_ : CdMode::Stopped;
}

CdPosition CdAudio::position() const {
  mixer_.pump();
  auto lock = mixer_.lock();
  // Reports track 0, frame 0 until something has played.
  return stream_ ? CdPosition{stream_->number_, stream_->frame()} : CdPosition{};
}

}  // namespace platform
