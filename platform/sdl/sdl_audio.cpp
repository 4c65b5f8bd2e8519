#include <SDL.h>

#include <memory>

#include "platform/sound.h"

namespace platform {
namespace {

// The sound device: SDL's audio thread pulls the mix in the mixer's output format, which
// the device is opened with (SDL converts it to what the hardware takes).
class SdlSoundOutput final : public SoundOutput {
 public:
  ~SdlSoundOutput() override {
    stop();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool start(SoundMixer& mixer, const PcmFormat& format) override {
    stop();
    mixer_ = &mixer;
    frameBytes_ = format.bytesPerFrame();
    SDL_AudioSpec wanted{};
    wanted.freq = format.samplesPerSecond;
    wanted.format = format.bitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_U8;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = 1024;
    wanted.callback = &SdlSoundOutput::pull;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void stop() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
  }

 private:
  static void pull(void* self, Uint8* stream, int length) {
    auto* output = static_cast<SdlSoundOutput*>(self);
    output->mixer_->render(stream, static_cast<std::size_t>(length / output->frameBytes_));
  }

  SoundMixer* mixer_ = nullptr;
  int frameBytes_ = 4;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<SoundOutput> makeDeviceSoundOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  // A driver that lists no device at all has none to open (opening the default one anyway
  // only fills standard error); -1 means it cannot list them, so the default is tried.
  if (SDL_GetNumAudioDevices(0) == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlSoundOutput>();
}

}  // namespace platform
