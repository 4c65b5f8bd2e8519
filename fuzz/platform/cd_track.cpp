// A CD track file played as the CD player plays it: its length asked, then played from its
// start and from a later frame, each mixed out for a few seconds of sound.
#include <cstdint>
#include <memory>

#include "platform/cd_audio.h"
#include "platform/sound.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  static platform::SoundMixer mixer;
  static platform::SilentSoundOutput* output = [] {
    auto silent = std::make_unique<platform::SilentSoundOutput>(false);
    platform::SilentSoundOutput* raw = silent.get();
    if (!mixer.attachOutput(std::move(silent)) || !mixer.setFormat({2, 22050, 16})) __builtin_trap();
    return raw;
  }();
  const std::string music = folder.write("track02.wav", data, size);
  platform::CdAudio cd(mixer, music.substr(0, music.rfind('/')));
  const auto length = cd.trackLength(2);
  for (int from : {0, 30}) {
    if (!cd.play(2, from, length ? *length : 1000)) continue;
    for (int block = 0; block < 16 && cd.mode() == platform::CdMode::Playing; ++block) output->render(4096);
    cd.stop();
  }
  return 0;
}
