/*
 * Decodes a movie file picture by picture with FFmpeg. open resolves the name, picks the best
 * picture stream and, when it decodes, the best sound stream, and keeps one packet, two frames and
 * a scaler in State. nextFrame reads packets until the picture decoder gives a frame, passing
 * sound packets into a MovieSound queue on the way, then scales the frame to RGB565 and copies its
 * rows out. The mixer drains that queue through read while nextFrame fills it, so both sides lock
 * it. endedShort reads the ended, failed and pictures values that nextFrame leaves behind.
 */
#include "platform/movie_decoder.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/ffmpeg_media.h"
#include "platform/files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace platform {
namespace {

// The movie's sound: decoded ahead by the picture loop, read by the mixer.
class MovieSound final : public SoundStream {
 public:
  explicit MovieSound(int rate) : rate_(rate) {}
  int rate() const override { return rate_; }
  std::size_t read(float* stereo, std::size_t frames) override {
    std::lock_guard lock(mutex_);
    // queue_ holds interleaved left and right floats, so it holds size / 2 whole frames. For
    // example, 5 floats queued and 4 frames asked give a count of 2, and the odd float waits for
    // the next read.
    const std::size_t count = std::min(frames, queue_.size() / 2);
    std::copy_n(queue_.begin(), count * 2, stereo);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count * 2));
    return count;
  }
  bool idle() const override {
    std::lock_guard lock(mutex_);
    return queue_.empty();
  }
  void push(const std::vector<float>& stereo) {
    std::lock_guard lock(mutex_);
    queue_.insert(queue_.end(), stereo.begin(), stereo.end());
  }

 private:
  int rate_;
  mutable std::mutex mutex_;
  std::deque<float> queue_;
};

}  // namespace

// Holds everything FFmpeg owns for one open movie. ~State frees the frames and the scaler, so a
// State dropped half-built by a failed open releases whatever it had.
struct MovieDecoder::State {
  std::unique_ptr<ffmpeg::Container> container;
  // Each index is -1 until a stream is chosen. audioStream also goes back to -1 when the sound
  // cannot be decoded, so nextFrame then drops those packets like any other stream's.
  int videoStream = -1;
  int audioStream = -1;
  std::unique_ptr<ffmpeg::Decoder> video;
  std::unique_ptr<ffmpeg::AudioDecoder> audio;
  std::shared_ptr<MovieSound> sound;
  ffmpeg::Packet packet;
  AVFrame* frame = nullptr;
  // The converted picture: lines padded to the converter's alignment, since it writes whole
  // aligned lines; the rows are copied out of it.
  AVFrame* converted = nullptr;
  SwsContext* scaler = nullptr;
  std::vector<float> decodedSound;
  // Set once the container has no packets left and the decoders have been sent their null end
  // packet; after that nextFrame only drains frames still inside the picture decoder.
  bool ended = false;
  bool failed = false;
  // Counts the pictures handed out, which endedShort compares with the count the file declares.
  std::int64_t pictures = 0;

  ~State() {
    av_frame_free(&frame);
    av_frame_free(&converted);
    sws_freeContext(scaler);
  }

  // A null packet flushes the sound decoder. A packet that fails to decode is dropped, so the
  // movie goes on without that stretch of sound.
  void feedSound(const AVPacket* packet) {
    decodedSound.clear();
    if (audio->decode(packet, decodedSound) && !decodedSound.empty()) sound->push(decodedSound);
  }
};

// Each step that fails returns null with error set, and the unique_ptr frees the partly built
// State.
std::unique_ptr<MovieDecoder> MovieDecoder::open(std::string_view name, std::string* error) {
  const auto path = resolvePath(name);
  if (!path) {
    if (error) *error = "file not found";
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->container = ffmpeg::Container::open(*path, error);
  if (!state->container) return nullptr;
  state->videoStream = state->container->bestStream(AVMEDIA_TYPE_VIDEO);
  if (state->videoStream < 0) {
    if (error) *error = "no picture stream";
    return nullptr;
  }
  AVStream* const* streams = state->container->context()->streams;
  state->video = ffmpeg::Decoder::open(streams[state->videoStream], error);
  if (!state->video) return nullptr;
  const int width = state->video->context()->width;
  const int height = state->video->context()->height;
  if (width <= 0 || height <= 0) {
    if (error) *error = "no picture size";
    return nullptr;
  }
  state->audioStream = state->container->bestStream(AVMEDIA_TYPE_AUDIO);
  if (state->audioStream >= 0) {
    // No error string is passed, since a failure here only makes the movie play silent.
    state->audio = ffmpeg::AudioDecoder::open(streams[state->audioStream], nullptr);
    if (state->audio)
      state->sound = std::make_shared<MovieSound>(state->audio->rate());
    else
      state->audioStream = -1;  // a movie whose sound cannot be decoded plays silent
  }
  state->packet = ffmpeg::makePacket();
  state->frame = av_frame_alloc();
  // The converted frame keeps the decoder's declared size. Every picture is scaled into it,
  // whatever size that picture has.
  state->converted = av_frame_alloc();
  if (state->converted) {
    state->converted->format = AV_PIX_FMT_RGB565LE;
    state->converted->width = width;
    state->converted->height = height;
  }
  // av_frame_get_buffer with alignment 0 lets FFmpeg choose the padded line size.
  if (!state->packet || !state->frame || !state->converted || av_frame_get_buffer(state->converted, 0) < 0) {
    if (error) *error = "out of memory";
    return nullptr;
  }
  // The constructor is private, so make_unique cannot be used here.
  std::unique_ptr<MovieDecoder> decoder(new MovieDecoder);
  decoder->state_ = std::move(state);
  decoder->width_ = width;
  decoder->height_ = height;
  return decoder;
}

MovieDecoder::~MovieDecoder() = default;

std::shared_ptr<SoundStream> MovieDecoder::sound() const { return state_->sound; }

bool MovieDecoder::nextFrame(std::vector<std::uint16_t>& pixels, double& seconds) {
  State& s = *state_;
  // receive fails while the decoder needs more input, so packets are read until a frame comes out.
  // Once ended is set, a failing receive means the decoder is empty.
  while (!s.video->receive(s.frame)) {
    if (s.ended) return false;
    AVPacket* packet = s.packet.get();
    if (s.container->readPacket(packet)) {
      bool good = true;
      if (packet->stream_index == s.videoStream)
        good = s.video->send(packet);
      else if (packet->stream_index == s.audioStream)
        s.feedSound(packet);
      // Unreferencing the packet lets the same packet be reused for the next read.
      ffmpeg::unrefPacket(packet);
      if (!good) {
        s.failed = true;
        return false;
      }
    } else {
      // The null packets switch the decoders to draining, so the frames they still hold come out
      // on the following receives.
      s.video->send(nullptr);
      if (s.audio) s.feedSound(nullptr);
      s.ended = true;
    }
  }
  // A picture of the movie's own size is only converted: the bilinear filter would blend the
  // rows of a picture one pixel wide.
  const bool ownSize = s.frame->width == width_ && s.frame->height == height_;
  // sws_getCachedContext keeps the existing scaler unless the source size, format or flags change,
  // so a picture of a new size gets a new scaler.
  s.scaler = sws_getCachedContext(s.scaler, s.frame->width, s.frame->height, static_cast<AVPixelFormat>(s.frame->format),
                                  width_, height_, AV_PIX_FMT_RGB565LE, ownSize ? SWS_POINT : SWS_BILINEAR, nullptr,
                                  nullptr, nullptr);
  if (!s.scaler) {
    s.failed = true;
    return false;
  }
  sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, s.converted->data, s.converted->linesize);
  const std::size_t rowPixels = static_cast<std::size_t>(width_);
  pixels.resize(rowPixels * static_cast<std::size_t>(height_));
  // Copies width × 2 bytes of each row and skips the padding at the end of each converted line;
  // for example, width 321 copies 642 bytes from each padded line.
  for (int y = 0; y < height_; ++y)
    std::memcpy(pixels.data() + rowPixels * static_cast<std::size_t>(y),
                s.converted->data[0] + static_cast<std::ptrdiff_t>(y) * s.converted->linesize[0], rowPixels * 2);
  const AVRational base = s.container->context()->streams[s.videoStream]->time_base;
  const std::int64_t stamp = s.frame->best_effort_timestamp;
  // The stamp is counted in units of the stream's time base. For example, stamp 3003 with base
  // 1/30000 gives 0.1001 s, and a frame with no stamp gets 0.
  seconds = stamp == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(stamp) * av_q2d(base);
  // Unreferencing the frame empties it so that the next receive can fill it again.
  av_frame_unref(s.frame);
  ++s.pictures;
  return true;
}

bool MovieDecoder::endedShort() const {
  const State& s = *state_;
  const std::int64_t declared = s.container->context()->streams[s.videoStream]->nb_frames;
  // When nb_frames is 0 (no declared count), only a decoding failure counts as ending short.
  return s.failed || (s.ended && declared > 0 && s.pictures < declared);
}

}  // namespace platform
