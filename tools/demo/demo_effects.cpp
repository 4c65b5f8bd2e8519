// The screen transition into a battle: the effect scenes whose pieces carry the grabbed
// screen, the sounds of the effects a battle may pick, and the "loadt" panel's texture.
#include <cmath>
#include <numbers>
#include <cstdint>
#include <vector>

#include "tools/demo/demo_files.h"
#include "tools/demo/demo_pictures.h"
#include "tools/formats/piece_scene_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/wave_writer.h"

namespace demo {
namespace {

constexpr int kEffectSoundRate = 22050;
// The breaking effects move groups of 24 pieces: 8 groups, the two late box pieces and more.
constexpr int kBreakColumns = 16, kBreakRows = 13;
// The turning panel: its two sides, then six pairs of small pieces that fly off it.
constexpr int kTurnPairColumns = 6, kTurnPairRows = 2;

std::vector<std::uint8_t> TwoSidedPanelScene() {
  formats::SbScene scene;
  scene.objects.push_back(formats::wholePanel("front"));
  scene.objects.push_back(formats::wholePanel("back", true));
  formats::addPanelPieces(scene, kTurnPairColumns, kTurnPairRows);
  return formats::sbBinaryScene(scene);
}

// A crash: repeatable noise over a low rumble, dying away over `ms` milliseconds.
std::vector<std::uint8_t> EffectCrash(int ms, float rumbleHz, int seed) {
  const int count = kEffectSoundRate * ms / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    const float noise = (static_cast<float>(DemoNoise(i, i / 256, seed)) - 127.5f) / 127.5f;
    const float rumble = std::sin(2.0f * std::numbers::pi_v<float> * rumbleHz * static_cast<float>(i) / kEffectSoundRate);
    samples[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(9000.0f * (1 - t) * (1 - t) * (0.7f * noise + 0.3f * rumble));
  }
  return formats::writeWave({1, kEffectSoundRate, 16}, formats::pcm16(samples));
}

// The panel that fades in while the screen breaks: dark, with a row of light dashes.
std::vector<std::uint8_t> LoadPanelTexture() {
  return DemoTexture(256, 128, [](int x, int y) {
    if (y >= 56 && y < 72 && x % 32 >= 8 && x % 32 < 22) return DemoRgb{240, 220, 160};
    return DemoRgb{20, 20, 30};
  });
}

}  // namespace

void AddEffectFiles(DemoFiles& files) {
  files["scenes/3deffect.sb"] = formats::pieceSceneBytes(kBreakColumns, kBreakRows);
  files["scenes/2_sided.sb"] = TwoSidedPanelScene();
  files["waves/movebreak.wav"] = EffectCrash(900, 70.0f, 31);
  files["waves/break.wav"] = EffectCrash(700, 110.0f, 32);
  files["waves/move.wav"] = EffectCrash(600, 55.0f, 33);
  files["texture/loadt.bmp"] = LoadPanelTexture();
}

}  // namespace demo
