// What the game shows and plays around the field: the start movie "starting", the title
// and the screens' pictures of the interface package "image\ui.qxo", the loading picture, the
// menu, field and battle sounds, a voice, the forest's brook, the first hero's song special,
// and the music tracks "music\track02.wav" (the title and the field) and "music\track03.wav"
// (battles).
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tools/demo/demo_files.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_screens.h"
#include "tools/formats/avi_writer.h"
#include "tools/formats/qxo_writer.h"
#include "tools/formats/wave_writer.h"

namespace demo {

namespace {

constexpr int kMediaRate = 22050;

std::uint8_t Clamped(int value) { return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

// The title: a dusk sky over dark hills, a pale moon, and the buttons' panel on the left.
DemoRgb TitleAt(int x, int y) {
  const int hill = 330 + static_cast<int>(40 * std::sin(static_cast<float>(x) / 90.0f) +
                                          20 * std::sin(static_cast<float>(x) / 37.0f));
  if (y > hill) return {Clamped(25 + DemoNoise(x, y, 5) / 32), Clamped(35 + (y - hill) / 6), 30};
  const int dx = x - 480, dy = y - 110;
  if (dx * dx + dy * dy < 38 * 38) return {235, 230, 200};
  return {Clamped(40 + y / 3), Clamped(30 + y / 4), Clamped(90 + y / 5)};
}

// A title button: two states of 180 x 33 (normal above, pressed below) carrying its word.
std::vector<std::uint8_t> ButtonPicture(const std::string& name, int index) {
  const auto colours = [index](int x, int y) {
    const bool pressed = y >= 33;
    const int row = y % 33;
    if (x < 2 || x >= 178 || row < 2 || row >= 31) return DemoRgb{230, 210, 150};
    return pressed ? DemoRgb{150, 90, 40} : DemoRgb{static_cast<std::uint8_t>(50 + 10 * index), 40, 30};
  };
  return DemoBitmap(180, 66, WithScreenWords(name, 180, 33, true, colours));
}

// A flat picture with a light border, for the scroll-bar parts.
std::vector<std::uint8_t> PartPicture(int width, int height, DemoRgb fill) {
  return DemoBitmap(width, height, [=](int x, int y) {
    return x == 0 || y == 0 || x == width - 1 || y == height - 1 ? DemoRgb{220, 210, 180} : fill;
  });
}

// The cursor: three 24 x 24 frames of an arrow, magenta around it.
std::vector<std::uint8_t> CursorPicture() {
  return DemoBitmap(72, 24, [](int x, int y) {
    const int cx = x % 24;
    const int shade = 200 + 20 * (x / 24);
    if (cx <= y && cx + y < 30 && y < 20) return DemoRgb{Clamped(shade), Clamped(shade), 255};
    return DemoRgb{255, 0, 255};
  });
}

std::vector<std::uint8_t> InterfacePackage() {
  std::vector<formats::QxoMember> members;
  members.push_back({"if_m00.bmp", DemoBitmap(640, 480, TitleAt)});
  for (int i = 0; i < 4; ++i) {
    const std::string name = "if_mb0" + std::to_string(i + 1) + "00";
    members.push_back({name + ".bmp", ButtonPicture(name, i)});
  }
  const DemoRgb barFill{90, 70, 50};
  for (const char* name : {"ifsv00", "ifsv01"})
    members.push_back({std::string(name) + ".bmp", PartPicture(20, 22, barFill)});
  members.push_back({"ifsv02.bmp", PartPicture(20, 14, barFill)});
  for (const char* name : {"ifsh00", "ifsh01"})
    members.push_back({std::string(name) + ".bmp", PartPicture(24, 18, barFill)});
  members.push_back({"ifsh02.bmp", PartPicture(16, 18, barFill)});
  for (const char* name : {"ifsh200", "ifsh201"})
    members.push_back({std::string(name) + ".bmp", PartPicture(20, 22, barFill)});
  members.push_back({"ifsh202.bmp", PartPicture(16, 22, barFill)});
  members.push_back({"ghCursor00.bmp", CursorPicture()});
  AddScreenPictures(members);
  return formats::qxoPackage(members);
}

// "Loading": a band with a row of lit squares.
std::vector<std::uint8_t> LoadingPicture() {
  return DemoBitmap(420, 128, [](int x, int y) {
    if (y >= 56 && y < 72 && x % 40 >= 10 && x % 40 < 26) return DemoRgb{240, 220, 160};
    return DemoRgb{20, 20, 30};
  });
}

// A tone of `ms` milliseconds: frequency sliding from `from` to `to` Hz, fading out.
std::vector<std::uint8_t> MediaTone(float from, float to, int ms, float loudness) {
  const int count = kMediaRate * ms / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  float phase = 0;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    phase += 2 * std::numbers::pi_v<float> * (from + (to - from) * t) / kMediaRate;
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(loudness * 32767 * (1 - t) * std::sin(phase));
  }
  return formats::writeWave({1, kMediaRate, 16}, formats::pcm16(samples));
}

// A voice: a short murmur of three syllables.
std::vector<std::uint8_t> MediaVoice() {
  const int count = kMediaRate * 6 / 10;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kMediaRate;
    const float envelope = std::fabs(std::sin(t * 5 * std::numbers::pi_v<float>));
    const float pitch = 140 + 30 * std::sin(t * 7);
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
        9000 * envelope * (std::sin(2 * std::numbers::pi_v<float> * pitch * t) + 0.4f * std::sin(6 * std::numbers::pi_v<float> * pitch * t)));
  }
  return formats::writeWave({1, kMediaRate, 16}, formats::pcm16(samples));
}

// The brook: four seconds of running water, which loops: noise gently filtered, its level
// swelling with a few slow ripples whose periods divide the loop.
std::vector<std::uint8_t> BrookSound() {
  const int count = kMediaRate * 4;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  float low = 0;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    const float noise = (static_cast<float>(DemoNoise(i, i / 512, 41)) - 127.5f) / 127.5f;
    low += 0.25f * (noise - low);
    const float ripple = 0.6f + 0.25f * std::sin(2 * std::numbers::pi_v<float> * 3 * t) +
                         0.15f * std::sin(2 * std::numbers::pi_v<float> * 7 * t);
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(14000 * ripple * low);
  }
  return formats::writeWave({1, kMediaRate, 16}, formats::pcm16(samples));
}

// A chord of the given frequencies that swells and dies away over `ms` milliseconds, each note
// with a soft second harmonic: the song special's music and its voice.
std::vector<std::uint8_t> MediaChord(const std::vector<float>& notes, int ms, float loudness) {
  const int count = kMediaRate * ms / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kMediaRate;
    const float at = static_cast<float>(i) / static_cast<float>(count);
    const float envelope = std::sin(std::numbers::pi_v<float> * at);
    float value = 0;
    for (const float note : notes)
      value += std::sin(2 * std::numbers::pi_v<float> * note * t) + 0.3f * std::sin(4 * std::numbers::pi_v<float> * note * t);
    samples[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(loudness * 32767 * envelope * value / (1.3f * static_cast<float>(notes.size())));
  }
  return formats::writeWave({1, kMediaRate, 16}, formats::pcm16(samples));
}

// Notes one after another, each `noteMs` long and dying away, then `restMs` of silence: a
// jingle, which the battle loops.
std::vector<std::uint8_t> MediaNotes(const std::vector<float>& notes, int noteMs, int restMs, float loudness) {
  const int noteCount = kMediaRate * noteMs / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(noteCount) * notes.size() +
                                    static_cast<std::size_t>(kMediaRate * restMs / 1000));
  for (std::size_t n = 0; n < notes.size(); ++n)
    for (int i = 0; i < noteCount; ++i) {
      const float t = static_cast<float>(i) / kMediaRate;
      const float decay = 1 - static_cast<float>(i) / static_cast<float>(noteCount);
      const float wave = std::sin(2 * std::numbers::pi_v<float> * notes[n] * t) +
                         0.3f * std::sin(4 * std::numbers::pi_v<float> * notes[n] * t);
      samples[n * static_cast<std::size_t>(noteCount) + static_cast<std::size_t>(i)] =
          static_cast<std::int16_t>(loudness * 32767 * decay * wave / 1.3f);
    }
  return formats::writeWave({1, kMediaRate, 16}, formats::pcm16(samples));
}

// The music: eight seconds of a slow stereo arpeggio, which loops.
std::vector<std::uint8_t> MusicTrack() {
  constexpr int kMusicRate = 22050;
  const float notes[8] = {220.0f, 277.2f, 329.6f, 440.0f, 329.6f, 277.2f, 246.9f, 293.7f};
  const int noteLength = kMusicRate;
  std::vector<std::int16_t> samples;
  samples.reserve(static_cast<std::size_t>(noteLength * 8 * 2));
  for (int n = 0; n < 8; ++n)
    for (int i = 0; i < noteLength; ++i) {
      const float t = static_cast<float>(i) / kMusicRate;
      const float envelope = std::exp(-2.5f * t);
      const float left = std::sin(2 * std::numbers::pi_v<float> * notes[n] * t), right = std::sin(2 * std::numbers::pi_v<float> * notes[n] * 1.5f * t);
      samples.push_back(static_cast<std::int16_t>(8000 * envelope * left));
      samples.push_back(static_cast<std::int16_t>(6000 * envelope * right));
    }
  return formats::writeWave({2, kMusicRate, 16}, formats::pcm16(samples));
}

// The battle music: four seconds of a quick minor figure over a beating drum, which loops;
// faster and harder than the field's track.
std::vector<std::uint8_t> BattleTrack() {
  constexpr int kBattleRate = 22050;
  const float notes[16] = {220.0f, 261.6f, 329.6f, 261.6f, 220.0f, 261.6f, 311.1f, 261.6f,
                           196.0f, 246.9f, 293.7f, 246.9f, 207.7f, 246.9f, 329.6f, 246.9f};
  const int noteLength = kBattleRate / 4;
  std::vector<std::int16_t> samples;
  samples.reserve(static_cast<std::size_t>(noteLength * 16 * 2));
  for (int n = 0; n < 16; ++n)
    for (int i = 0; i < noteLength; ++i) {
      const float t = static_cast<float>(i) / kBattleRate;
      const float pluck = std::exp(-9.0f * t);
      // A square-ish lead, and on every other note a low thump that drops in pitch.
      const float lead = std::sin(2 * std::numbers::pi_v<float> * notes[n] * t) > 0 ? 1.0f : -1.0f;
      const float drum = n % 2 == 0 ? std::exp(-30.0f * t) * std::sin(2 * std::numbers::pi_v<float> * (90.0f - 200.0f * t) * t) : 0.0f;
      samples.push_back(static_cast<std::int16_t>(4500 * pluck * lead + 9000 * drum));
      samples.push_back(static_cast<std::int16_t>(3000 * pluck * lead + 9000 * drum));
    }
  return formats::writeWave({2, kBattleRate, 16}, formats::pcm16(samples));
}

// The start movie: one second of the title's moon rising over the hills, with a chime.
std::vector<std::uint8_t> StartMovie() {
  formats::AviMovie movie;
  movie.width = 320;
  movie.height = 240;
  movie.framesPerSecond = 15;
  for (int f = 0; f < 15; ++f) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(movie.width * movie.height));
    for (int y = 0; y < movie.height; ++y)
      for (int x = 0; x < movie.width; ++x) {
        // The title scaled down, the moon lower the earlier the frame.
        const DemoRgb c = TitleAt(x * 2, std::min(479, y * 2 - (f - 14) * 6));
        frame[static_cast<std::size_t>(y * movie.width + x)] = static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b;
      }
    movie.frames.push_back(std::move(frame));
  }
  movie.sound = {1, 11025, 16};
  std::vector<std::int16_t> chime(11025);
  for (std::size_t i = 0; i < chime.size(); ++i) {
    const float t = static_cast<float>(i) / 11025.0f;
    chime[i] = static_cast<std::int16_t>(7000 * std::exp(-3 * t) * std::sin(2 * std::numbers::pi_v<float> * 660 * t));
  }
  movie.soundSamples = formats::pcm16(chime);
  return formats::writeAvi(movie);
}

}  // namespace

void AddMediaFiles(DemoFiles& files) {
  files["starting.avi"] = StartMovie();
  files["music/track02.wav"] = MusicTrack();
  files["music/track03.wav"] = BattleTrack();
  files["image/ui.qxo"] = InterfacePackage();
  files["image/loading.bmp"] = LoadingPicture();
  AddScreenFiles(files);
  // The interface's sounds: press, hover, open, close, warning.
  files["waves/if001.wav"] = MediaTone(880, 660, 80, 0.3f);
  files["waves/if002.wav"] = MediaTone(1200, 1200, 30, 0.15f);
  files["waves/if003.wav"] = MediaTone(440, 880, 120, 0.3f);
  files["waves/if006.wav"] = MediaTone(660, 330, 120, 0.3f);
  files["waves/if008.wav"] = MediaTone(220, 200, 250, 0.4f);
  // The field's sounds: a found item, a new hint, speaking to someone, a chest, a page.
  files["waves/findbox.wav"] = MediaTone(523, 1046, 300, 0.35f);
  files["waves/info.wav"] = MediaTone(784, 988, 200, 0.3f);
  files["waves/TalkToNpc.wav"] = MediaTone(600, 700, 90, 0.25f);
  files["waves/OpenBox.wav"] = MediaTone(200, 120, 200, 0.4f);
  files["waves/flip.wav"] = MediaTone(2000, 1500, 40, 0.2f);
  files[std::string("waves/") + kDemoVoice] = MediaVoice();
  // A battle breaking in.
  files["waves/boom005.wav"] = MediaTone(110, 40, 400, 0.45f);
  // The battle display's sounds: a button pressed, a sword drawn.
  files["waves/bdown.wav"] = MediaTone(500, 400, 60, 0.3f);
  files["waves/swordsfs.wav"] = MediaTone(3000, 800, 250, 0.25f);
  files[std::string("waves/") + kDemoBrookWave + ".wav"] = BrookSound();
  // The first hero's song special: a target marked, his voice as it begins, the song that
  // takes the music's place, and the cry of the last enemy going down.
  files["waves/SpecialS.wav"] = MediaTone(1320, 1760, 150, 0.3f);
  files["waves/VunS01.wav"] = MediaChord({196.0f, 246.9f}, 700, 0.35f);
  files["waves/HolySong.wav"] = MediaChord({261.6f, 329.6f, 392.0f, 523.3f}, 3000, 0.4f);
  files["waves/enemydie.wav"] = MediaTone(400, 90, 600, 0.4f);
  // The first hero's cries: as he sets off running, as a blow strikes him and as he wards it off.
  files["waves/Run01.wav"] = MediaTone(330, 440, 220, 0.3f);
  files["waves/MajorHurt.wav"] = MediaTone(300, 170, 180, 0.35f);
  files["waves/MajorDef.wav"] = MediaTone(1500, 1350, 110, 0.3f);
  // The battle's jingles, each looped until the battle ends: won, a rising fanfare; lost, a
  // falling lament.
  files["waves/victory.wav"] = MediaNotes({523.3f, 659.3f, 784.0f, 1046.5f}, 180, 1500, 0.35f);
  files["waves/majorDie.wav"] = MediaNotes({440.0f, 392.0f, 349.2f, 293.7f}, 450, 1200, 0.3f);
}

}  // namespace demo
