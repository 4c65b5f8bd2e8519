#include "platform/ffmpeg_media.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace platform::ffmpeg {

std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

namespace {
template <typename T>
std::unique_ptr<T> failWith(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return nullptr;
}
}  // namespace

// ---- Container ----

std::unique_ptr<Container> Container::open(const std::string& path, std::string* error) {
  av_log_set_level(AV_LOG_QUIET);
  std::unique_ptr<Container> container(new Container);
  int result = avformat_open_input(&container->context_, path.c_str(), nullptr, nullptr);
  if (result < 0) return failWith<Container>(error, errorText(result));
  result = avformat_find_stream_info(container->context_, nullptr);
  if (result < 0) return failWith<Container>(error, errorText(result));
  return container;
}

Container::~Container() { avformat_close_input(&context_); }

int Container::bestStream(int mediaType) const {
  const int index = av_find_best_stream(context_, static_cast<AVMediaType>(mediaType), -1, -1, nullptr, 0);
  return index < 0 ? -1 : index;
}

bool Container::readPacket(AVPacket* packet) { return av_read_frame(context_, packet) >= 0; }

// ---- Decoder ----

std::unique_ptr<Decoder> Decoder::open(const AVStream* stream, std::string* error) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return failWith<Decoder>(error, "no decoder for the stream");
  std::unique_ptr<Decoder> decoder(new Decoder);
  decoder->context_ = avcodec_alloc_context3(codec);
  if (!decoder->context_) return failWith<Decoder>(error, "out of memory");
  int result = avcodec_parameters_to_context(decoder->context_, stream->codecpar);
  if (result >= 0) {
    decoder->context_->pkt_timebase = stream->time_base;
    result = avcodec_open2(decoder->context_, codec, nullptr);
  }
  if (result < 0) return failWith<Decoder>(error, errorText(result));
  return decoder;
}

Decoder::~Decoder() { avcodec_free_context(&context_); }

bool Decoder::send(const AVPacket* packet) {
  const int result = avcodec_send_packet(context_, packet);
  return result >= 0 || result == AVERROR_EOF;
}

bool Decoder::receive(AVFrame* frame) { return avcodec_receive_frame(context_, frame) >= 0; }

// ---- Audio ----

std::unique_ptr<AudioDecoder> AudioDecoder::open(const AVStream* stream, std::string* error) {
  std::unique_ptr<AudioDecoder> audio(new AudioDecoder);
  audio->decoder_ = Decoder::open(stream, error);
  if (!audio->decoder_) return nullptr;
  AVCodecContext* codec = audio->decoder_->context();
  audio->rate_ = codec->sample_rate;
  if (audio->rate_ <= 0 || codec->ch_layout.nb_channels <= 0) return failWith<AudioDecoder>(error, "no sound format");
  AVChannelLayout input;
  if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&input, codec->ch_layout.nb_channels);
  else
    av_channel_layout_copy(&input, &codec->ch_layout);
  // Mono stays mono here and is copied to both sides afterwards: a converter would lower it
  // by 3 dB on its way to stereo.
  audio->mono_ = codec->ch_layout.nb_channels == 1;
  AVChannelLayout output;
  av_channel_layout_default(&output, audio->mono_ ? 1 : 2);
  const int result = swr_alloc_set_opts2(&audio->resampler_, &output, AV_SAMPLE_FMT_FLT, audio->rate_, &input,
                                         codec->sample_fmt, audio->rate_, 0, nullptr);
  av_channel_layout_uninit(&input);
  if (result < 0 || swr_init(audio->resampler_) < 0) return failWith<AudioDecoder>(error, "no sound conversion");
  audio->frame_ = av_frame_alloc();
  if (!audio->frame_) return failWith<AudioDecoder>(error, "out of memory");
  return audio;
}

AudioDecoder::~AudioDecoder() {
  av_frame_free(&frame_);
  swr_free(&resampler_);
}

bool AudioDecoder::decode(const AVPacket* packet, std::vector<float>& stereo) {
  if (!decoder_->send(packet)) return false;
  while (decoder_->receive(frame_)) {
    const int room = swr_get_out_samples(resampler_, frame_->nb_samples);
    if (room > 0) {
      const std::size_t at = stereo.size();
      stereo.resize(at + static_cast<std::size_t>(room) * 2);
      auto* out = reinterpret_cast<std::uint8_t*>(stereo.data() + at);
      const int got = swr_convert(resampler_, &out, room, const_cast<const std::uint8_t**>(frame_->extended_data),
                                  frame_->nb_samples);
      const auto frames = static_cast<std::size_t>(got > 0 ? got : 0);
      if (mono_)  // spread in place from the back: frame i moves from at + i to at + 2i
        for (std::size_t i = frames; i-- > 0;) stereo[at + 2 * i] = stereo[at + 2 * i + 1] = stereo[at + i];
      stereo.resize(at + frames * 2);
    }
    av_frame_unref(frame_);
  }
  return true;
}

// ---- Packets ----

void PacketDeleter::operator()(AVPacket* packet) const { av_packet_free(&packet); }
Packet makePacket() { return Packet(av_packet_alloc()); }
void unrefPacket(AVPacket* packet) { av_packet_unref(packet); }

}  // namespace platform::ffmpeg
