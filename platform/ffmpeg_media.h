// Container reading and audio decoding with FFmpeg's libraries, shared by CD tracks and
// movies. Internal to platform/.
#pragma once

#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVPacket;
struct AVFrame;
struct SwrContext;
}

namespace platform::ffmpeg {

// An open media file with its stream information read.
class Container {
 public:
  // Null, with FFmpeg's reason in `error`, when the file cannot be opened or probed.
  static std::unique_ptr<Container> open(const std::string& path, std::string* error);
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  AVFormatContext* context() const { return context_; }
  // The index of the best stream of a media type (AVMEDIA_TYPE_*), or -1.
  int bestStream(int mediaType) const;
  // Reads the next packet into `packet`; false at the end or on an error.
  bool readPacket(AVPacket* packet);

 private:
  Container() = default;
  AVFormatContext* context_ = nullptr;
};

// A decoder for one stream of a container.
class Decoder {
 public:
  static std::unique_ptr<Decoder> open(const AVStream* stream, std::string* error);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  AVCodecContext* context() const { return context_; }
  // Sends a packet (null flushes at the end of the stream); false on a decoding error.
  bool send(const AVPacket* packet);
  // The next decoded frame into `frame`; false when the decoder needs more input.
  bool receive(AVFrame* frame);

 private:
  Decoder() = default;
  AVCodecContext* context_ = nullptr;
};

// Decodes one audio stream into stereo float frames at the stream's own rate.
class AudioDecoder {
 public:
  static std::unique_ptr<AudioDecoder> open(const AVStream* stream, std::string* error);
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  int rate() const { return rate_; }
  // Decodes a packet (null flushes) and appends the frames it yields to `stereo`; false on
  // a decoding error or a frame that cannot be converted.
  bool decode(const AVPacket* packet, std::vector<float>& stereo);
  // Appends one decoded frame, converted to the stream's rate. Decoders may change sample
  // format, rate or channel layout between frames: the converter is made anew for a frame
  // that differs from the last. False, appending nothing, for a frame no converter takes.
  bool convert(const AVFrame* frame, std::vector<float>& stereo);

 private:
  AudioDecoder() = default;
  bool setUpResampler(int format, int rate, const AVChannelLayout& layout);

  std::unique_ptr<Decoder> decoder_;
  SwrContext* resampler_ = nullptr;
  AVFrame* frame_ = nullptr;
  int rate_ = 0;
  bool mono_ = false;
  // What the converter takes: sample format (AVSampleFormat), rate and channel layout.
  int inputFormat_ = -1;
  int inputRate_ = 0;
  AVChannelLayout inputLayout_{};
};

// An owned packet.
struct PacketDeleter {
  void operator()(AVPacket* packet) const;
};
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
Packet makePacket();
void unrefPacket(AVPacket* packet);

// FFmpeg's text for an error code.
std::string errorText(int code);

}  // namespace platform::ffmpeg
