// Scene environments from "environment.dat": matching a scene's record, ambient light, fog
// (sent to the engine only on hardware), the effect switches and damaged files.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/qx_unloadable.h"
#include "engine/core/world.h"
#include "engine_session.h"
#include "game/flow/game_services.h"
#include "game/world/scene_environment.h"
#include "temp_folder.h"
#include "tools/formats/environment_writer.h"

namespace {

using namespace game;

class Environment : public ::testing::Test {
 protected:
  ~Environment() override { Hardware3DValue = 0; }
  void Write(const std::vector<formats::EnvironmentEntry>& entries) {
    folder.write("environment.dat", formats::environmentFile(entries));
  }
  void WriteBytes(const std::vector<std::uint8_t>& bytes) { folder.write("environment.dat", bytes); }

  testing_support::EngineSession session;
  testing_support::TempFolder folder{true};
};

formats::EnvironmentEntry Entry(const std::string& name, std::uint8_t red) {
  formats::EnvironmentEntry entry;
  entry.name = name;
  entry.record.ambient = {red, 20, 30};
  return entry;
}

TEST_F(Environment, WithoutAFileTheDefaultsStay) {
  const SceneEnvironment environment("field01.sb");
  const SceneEnvironment next("field02.sb");
  ASSERT_EQ(session.boxes.boxes.size(), 1u);  // told once a run: the scenes' lighting is not what it should be
  EXPECT_EQ(session.boxes.boxes[0].text, "Error to load environment.dat!");
  EXPECT_EQ(environment.Ambient(), (std::array<std::uint8_t, 3>{110, 110, 110}));
  EXPECT_EQ(environment.GetEffects(), 0u);
  EXPECT_NEAR(g_world->ambient[0], 110.0f / 255.0f, 1e-6);
}

TEST_F(Environment, TheSceneNameMatchesItsEntryWithoutExtensionAndLetterCase) {
  Write({Entry("field01x", 1), Entry("FIELD01", 2), Entry("field01", 3), Entry("field0", 4)});
  const SceneEnvironment environment("Field01.sbs");
  EXPECT_EQ(environment.Ambient()[0], 2);  // the first entry of equal name and length
  EXPECT_NEAR(g_world->ambient[2], 30.0f / 255.0f, 1e-6);
  const SceneEnvironment other("field");
  EXPECT_EQ(other.Ambient()[0], 110);
}

TEST_F(Environment, TwelveCharacterNamesNeedNoTerminator) {
  Write({Entry("twelvechars1", 9)});
  EXPECT_EQ(SceneEnvironment("twelvechars1.sb").Ambient()[0], 9);
  EXPECT_EQ(SceneEnvironment("twelvechars").Ambient()[0], 110);
}

TEST_F(Environment, DriftingSwitchedOnWithoutAnAmountMakesFiveHundred) {
  formats::EnvironmentEntry entry = Entry("rainy", 0);
  entry.record.effects = kEnvironmentRain | kEnvironmentFlare;
  Write({entry});
  SceneEnvironment environment("rainy");
  EXPECT_EQ(environment.GetEffects(), kEnvironmentRain | kEnvironmentFlare);
  EXPECT_TRUE(environment.Rain().IsActive());
  EXPECT_TRUE(environment.Flare().IsEnabled());
  EXPECT_EQ(environment.Drift().Amount(), 0);
  environment.EnableEffect(kEnvironmentDrift, true);
  EXPECT_EQ(environment.HasEffect(kEnvironmentDrift), 1);
  EXPECT_EQ(environment.Drift().Amount(), 500);
  EXPECT_EQ(environment.Drift().PoolSize(), 2500);
  EXPECT_TRUE(environment.Drift().IsEnabled());
  environment.SetEffects(0);
  EXPECT_EQ(environment.GetEffects(), 0u);
  EXPECT_TRUE(environment.Rain().IsStopping());
  EXPECT_FALSE(environment.Flare().IsEnabled());
  EXPECT_FALSE(environment.Drift().IsEnabled());
}

TEST_F(Environment, ALongRecordSetsTheDriftAndTheFlareDirection) {
  formats::EnvironmentEntry entry = Entry("windy", 0);
  entry.record.effects = kEnvironmentDrift;
  entry.record.flareDirection = std::array<std::int8_t, 3>{0, -50, 0};
  entry.record.driftAmount = 3;
  entry.record.windStrength = 40;
  entry.record.windDirection = {127, 0, 0};
  Write({entry});
  SceneEnvironment environment("windy");
  EXPECT_EQ(environment.Drift().Amount(), 30);
  EXPECT_EQ(environment.Drift().PoolSize(), 150);
  EXPECT_EQ(environment.Flare().Direction(), (std::array<float, 3>{0, -1, 0}));
}

TEST_F(Environment, AShortRecordKeepsTheFlaresDefaultDirection) {
  Write({Entry("plain", 5)});
  SceneEnvironment environment("plain");
  const float half = std::sqrt(0.5f);
  EXPECT_NEAR(environment.Flare().Direction()[0], half, 1e-6);
  EXPECT_NEAR(environment.Flare().Direction()[1], half, 1e-6);
  EXPECT_EQ(environment.Ambient()[0], 5);
}

class EnvironmentFog : public Environment, public ::testing::WithParamInterface<int> {};

TEST_P(EnvironmentFog, FogReachesTheEngineOnlyOnHardware) {
  Hardware3DValue = GetParam();
  formats::EnvironmentEntry entry = Entry("misty", 0);
  entry.record.effects = kEnvironmentFog;
  entry.record.fogIntensity = 255;
  entry.record.fogColour = {255, 0, 0};
  entry.record.fogStart = 100.0f;
  entry.record.fogEnd = 900.0f;
  Write({entry});
  const SceneEnvironment environment("misty");
  EXPECT_EQ(environment.FogStart(), 100.0f);  // kept either way
  EXPECT_EQ(environment.FogColour()[0], 255);
  EXPECT_EQ(g_world->fogOn, 1);
  EXPECT_EQ(g_world->fogStart, GetParam() ? 100.0f : 50.0f);
  EXPECT_EQ(g_world->fogEnd, GetParam() ? 900.0f : 200.0f);
}

INSTANTIATE_TEST_SUITE_P(HardwareValues, EnvironmentFog, ::testing::Values(0, 1));

// Damaged files: counts beyond the file, records beyond it or shorter than 20 bytes there. Each
// is told once for each scene that reads it; what lies whole in it is used.
// A damaged table refuses nothing the player asked: it leaves the defaults where it fails and is
// told once a run, however many scenes read it.
TEST_F(Environment, DamagedFilesLeaveTheDefaultsAndAreTold) {
  const std::vector<std::uint8_t> good = formats::environmentFile({Entry("cave", 7)});
  auto patched = [&](std::size_t at, std::uint32_t value) {
    std::vector<std::uint8_t> bytes = good;
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
  };
  const struct {
    const char* damage;
    std::vector<std::uint8_t> bytes;
    std::uint8_t ambient;
  } cases[] = {
      {"no entry count", std::vector<std::uint8_t>(good.begin(), good.begin() + 30), 110},
      {"the entry cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 55), 110},
      {"not even a header", std::vector<std::uint8_t>(good.end() - 1 - 19, good.end()), 110},
      {"a record offset beyond the file", patched(52, 0xFFFFFFF0u), 110},
      {"a record of 12 bytes", patched(56, 12), 110},
      {"19 of its bytes in the file", std::vector<std::uint8_t>(good.begin(), good.end() - 1), 110},
      {"a count far beyond the file", patched(32, 0x7FFFFFFF), 7},  // its entries read as far as they go
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    WriteBytes(c.bytes);
    QxForgetFilesToldOnce();  // each damage a run of its own
    session.boxes.boxes.clear();
    for (const char* scene : {"cave", "cave.sb"}) EXPECT_EQ(SceneEnvironment(scene).Ambient()[0], c.ambient);
    ASSERT_EQ(session.boxes.boxes.size(), 1u);
    EXPECT_EQ(session.boxes.boxes[0].text, "Error to load environment.dat!");
  }
  WriteBytes(good);
  QxForgetFilesToldOnce();
  session.boxes.boxes.clear();
  EXPECT_EQ(SceneEnvironment("cave").Ambient()[0], 7);
  EXPECT_EQ(SceneEnvironment("other").Ambient()[0], 110);  // a scene it does not list
  EXPECT_TRUE(session.boxes.boxes.empty());
}

TEST_F(Environment, ARecordLongerThanTheFileUsesWhatLiesInItAndIsTold) {
  formats::EnvironmentEntry entry = Entry("edge", 8);
  entry.record.flareDirection = std::array<std::int8_t, 3>{100, 0, 0};
  std::vector<std::uint8_t> bytes = formats::environmentFile({entry});
  bytes.resize(bytes.size() - 5);  // 23 bytes of 28 left: the direction is there, the drift not
  WriteBytes(bytes);
  SceneEnvironment environment("edge");
  EXPECT_EQ(session.boxes.boxes.size(), 1u);
  EXPECT_EQ(environment.Ambient()[0], 8);
  EXPECT_EQ(environment.Flare().Direction(), (std::array<float, 3>{1, 0, 0}));
}

}  // namespace
