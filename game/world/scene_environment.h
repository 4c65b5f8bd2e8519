// A scene's environment: ambient light, fog and three sky effects (rain, drifting particles,
// lens flare), set from the scene's record in "environment.dat" (found under the data root)
// and switched by effect bits.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/world/drift_field.h"
#include "game/world/lens_flare.h"
#include "game/world/rain.h"

namespace game {

// Effect bits.
constexpr std::uint32_t kEnvironmentFog = 0x1;
constexpr std::uint32_t kEnvironmentRain = 0x2;
constexpr std::uint32_t kEnvironmentDrift = 0x4;
constexpr std::uint32_t kEnvironmentFlare = 0x8;

class SceneEnvironment {
 public:
  // Ambient (110, 110, 110), no effects; then the scene's record, if any, is applied.
  explicit SceneEnvironment(std::string_view sceneName);
  ~SceneEnvironment() = default;
  SceneEnvironment(const SceneEnvironment&) = delete;
  SceneEnvironment& operator=(const SceneEnvironment&) = delete;

  // EnableEffect for bits 1, 2, 4 and 8 in that order, each on or off.
  void SetEffects(std::uint32_t bits);
  // Sets or clears the bit and switches its effect: fog, rain, drifting particles (500 of them
  // when switched on without an amount) or lens flare.
  void EnableEffect(std::uint32_t bit, bool on);
  int HasEffect(std::uint32_t bits) const { return (effects_ & bits) ? 1 : 0; }
  std::uint32_t GetEffects() const { return effects_; }
  // Stores the colour (0-255) and gives it to the engine's world.
  void SetAmbient(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // Stores the fog values; on hardware also gives them to the engine.
  void SetFog(std::uint8_t intensity, std::uint8_t red, std::uint8_t green, std::uint8_t blue, float start, float end);
  // Fog switch and values again.
  void ApplyFog();
  // Everything again, after the display was rebuilt: the effects' own states, ambient, fog.
  void Refresh();

  const std::array<std::uint8_t, 3>& Ambient() const { return ambient_; }
  std::uint8_t FogIntensity() const { return fogIntensity_; }
  const std::array<std::uint8_t, 3>& FogColour() const { return fogColour_; }
  float FogStart() const { return fogStart_; }
  float FogEnd() const { return fogEnd_; }
  DriftField& Drift() { return drift_; }
  CQRain& Rain() { return rain_; }
  CAJFlare& Flare() { return flare_; }

 private:
  void ReadRecord(std::string_view sceneName);

  std::array<std::uint8_t, 3> ambient_{110, 110, 110};
  std::uint32_t effects_ = 0;
  DriftField drift_;
  CQRain rain_;
  CAJFlare flare_;
  std::uint8_t fogIntensity_ = 0;
  std::array<std::uint8_t, 3> fogColour_{};
  float fogStart_ = 0.0f;
  float fogEnd_ = 0.0f;
};

}  // namespace game
