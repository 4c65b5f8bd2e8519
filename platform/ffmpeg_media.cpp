/*
 * Wraps FFmpeg's demuxer, decoder and resampler in owning classes: Container reads packets,
 * Decoder turns them into frames, and AudioDecoder passes each frame through a resampler into
 * interleaved float pairs at the stream's rate. Each factory builds its object before the steps
 * that can fail, so the destructor frees whatever was made. A caller reads packets, hands each to
 * decode, then passes null to flush.
 */
#include "platform/ffmpeg_media.h"

#include "platform/sound.h"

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
// A null of the factory's type, with the reason filled in only when the caller asked for one.
template <typename T>
std::unique_ptr<T> failWith(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return nullptr;
}
}  // namespace

// ---- Container ----

std::unique_ptr<Container> Container::open(const std::string& path, std::string* error) {
  // Silences FFmpeg's logging for the whole process, at every open.
  av_log_set_level(AV_LOG_QUIET);
  std::unique_ptr<Container> container(new Container);
  // The context lives in the object from the start, so the destructor closes it when stream
  // probing fails.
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
  // End-of-file answers a send after the flush was already sent, which is no decoding failure.
  return result >= 0 || result == AVERROR_EOF;
}

bool Decoder::receive(AVFrame* frame) { return avcodec_receive_frame(context_, frame) >= 0; }

// ---- Audio ----

namespace {
// The channel layout of a frame or codec: its own, or the default one for its channel count.
void layoutOf(const AVChannelLayout& given, AVChannelLayout& out) {
  // An unspecified order carries only a channel count, so the default layout for that count is
  // used.
  if (given.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&out, given.nb_channels);
  else
    av_channel_layout_copy(&out, &given);
}
}  // namespace

std::unique_ptr<AudioDecoder> AudioDecoder::open(const AVStream* stream, std::string* error) {
  std::unique_ptr<AudioDecoder> audio(new AudioDecoder);
  audio->decoder_ = Decoder::open(stream, error);
  if (!audio->decoder_) return nullptr;
  AVCodecContext* codec = audio->decoder_->context();
  audio->rate_ = codec->sample_rate;
  // The stream's rate is checked first, as every later conversion outputs at it.
  if (audio->rate_ < kMinSampleRate || audio->rate_ > kMaxSampleRate || codec->ch_layout.nb_channels <= 0)
    return failWith<AudioDecoder>(error, "no sound format");
  // Mono stays mono here and is copied to both sides afterwards: a converter would lower it
  // by 3 dB on its way to stereo.
  audio->mono_ = codec->ch_layout.nb_channels == 1;
  // mono_ is set before this call because the converter's output layout depends on it.
  if (!audio->setUpResampler(codec->sample_fmt, audio->rate_, codec->ch_layout))
    return failWith<AudioDecoder>(error, "no sound conversion");
  audio->frame_ = av_frame_alloc();
  if (!audio->frame_) return failWith<AudioDecoder>(error, "out of memory");
  return audio;
}

AudioDecoder::~AudioDecoder() {
  av_frame_free(&frame_);
  swr_free(&resampler_);
  av_channel_layout_uninit(&inputLayout_);
}

bool AudioDecoder::setUpResampler(int format, int rate, const AVChannelLayout& layout) {
  // The old converter goes first, so a failed set-up leaves none and inputFormat_ at -1, and the
  // next frame tries again.
  swr_free(&resampler_);
  av_channel_layout_uninit(&inputLayout_);
  inputFormat_ = -1;  // matches no frame until a converter is made
  if (rate < kMinSampleRate || rate > kMaxSampleRate || layout.nb_channels <= 0 || format < 0) return false;
  layoutOf(layout, inputLayout_);
  AVChannelLayout output;
  av_channel_layout_default(&output, mono_ ? 1 : 2);
  const int result = swr_alloc_set_opts2(&resampler_, &output, AV_SAMPLE_FMT_FLT, rate_, &inputLayout_,
                                         static_cast<AVSampleFormat>(format), rate, 0, nullptr);
  if (result < 0 || swr_init(resampler_) < 0) {
    swr_free(&resampler_);
    return false;
  }
  inputFormat_ = format;
  inputRate_ = rate;
  return true;
}

bool AudioDecoder::convert(const AVFrame* frame, std::vector<float>& stereo) {
  // A frame that says nothing of its rate has the stream's.
  const int rate = frame->sample_rate > 0 ? frame->sample_rate : inputRate_;
  AVChannelLayout layout;
  layoutOf(frame->ch_layout, layout);
  // A frame matching the last one's format, rate and layout reuses the converter.
  const bool same = frame->format == inputFormat_ && rate == inputRate_ &&
                    av_channel_layout_compare(&layout, &inputLayout_) == 0;
  const bool ready = same || setUpResampler(frame->format, rate, layout);
  av_channel_layout_uninit(&layout);
  if (!ready) return false;
  // An upper bound on the frames this input plus the converter's buffered samples can give; room
  // for two samples each also fits the mono spread.
  const int room = swr_get_out_samples(resampler_, frame->nb_samples);
  if (room <= 0) return true;
  const std::size_t at = stereo.size();
  stereo.resize(at + static_cast<std::size_t>(room) * 2);
  auto* out = reinterpret_cast<std::uint8_t*>(stereo.data() + at);
  const int got = swr_convert(resampler_, &out, room, const_cast<const std::uint8_t**>(frame->extended_data),
                              frame->nb_samples);
  const auto frames = static_cast<std::size_t>(got > 0 ? got : 0);
  // With 3 mono frames: i=2 copies at+2 to at+4 and at+5, i=1 copies at+1 to at+2 and at+3, i=0
  // copies at+0 to at+1; each source is read before anything overwrites it.
  if (mono_)  // spread in place from the back: frame i moves from at + i to at + 2i
    for (std::size_t i = frames; i-- > 0;) stereo[at + 2 * i] = stereo[at + 2 * i + 1] = stereo[at + i];
  // Trims the unused part of the bound back to the frames actually produced.
  stereo.resize(at + frames * 2);
  return true;
}

bool AudioDecoder::decode(const AVPacket* packet, std::vector<float>& stereo) {
  if (!decoder_->send(packet)) return false;
  bool good = true;
  // Every frame is drained and unreferenced even after a failed conversion, so the decoder is
  // ready for the next packet while the failure still shows in the result.
  while (decoder_->receive(frame_)) {
    good = good && convert(frame_, stereo);
    av_frame_unref(frame_);
  }
  return good;
}

// ---- Packets ----

void PacketDeleter::operator()(AVPacket* packet) const { av_packet_free(&packet); }
Packet makePacket() { return Packet(av_packet_alloc()); }
// Drops the packet's data but keeps the packet, so readPacket can fill it again.
void unrefPacket(AVPacket* packet) { av_packet_unref(packet); }

}  // namespace platform::ffmpeg
