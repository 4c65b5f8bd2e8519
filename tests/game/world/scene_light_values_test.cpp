// A scene light's colour, intensity and range, in both scene forms: a light that cannot light (a
// value no number or negative) is left out, the scene's other lights kept, and the file told once
// a run; one whose colour goes beyond 1 lights, untold.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "scene_test_support.h"
#include "tools/formats/scene_writer.h"

namespace {

using SceneLightValues = scene_testing::SceneTest;

// The values of the second of two lights, as words of the text form.
struct LampValues {
  const char* what;
  std::array<const char*, 3> colour;
  const char* intensity;
  const char* range;
  bool lights;       // kept as a light of the scene
  bool binary = true;  // the binary form can hold it (it has no words)
};

const LampValues kLampValues[] = {
    {"a plain lamp", {"1", "0.9", "0.8"}, "1", "3000", true},
    {"dark and reaching nowhere", {"0", "0", "0"}, "0", "0", true},
    {"white, strong and far", {"1", "1", "1"}, "1000", "1e30", true},
    {"negative intensity", {"1", "1", "1"}, "-1", "3000", false},
    {"intensity not a number", {"1", "1", "1"}, "nan", "3000", false},
    {"infinite intensity", {"1", "1", "1"}, "inf", "3000", false},
    {"a colour not a number", {"1", "nan", "1"}, "1", "3000", false},
    {"an infinite colour", {"inf", "1", "1"}, "1", "3000", false},
    {"a negative colour", {"1", "1", "-0.25"}, "1", "3000", false},
    {"a warm sun, its red beyond 1", {"1.5", "1", "0.8"}, "1", "3000", true},
    {"a strong lamp, its colour beyond 1", {"2", "2", "2"}, "4", "3000", true},
    {"a colour times the intensity beyond every number", {"1", "1e30", "1"}, "1e30", "3000", false},
    {"a negative range", {"1", "1", "1"}, "1", "-1", false},
    {"a range not a number", {"1", "1", "1"}, "1", "nan", false},
    {"an infinite range", {"1", "1", "1"}, "1", "inf", false},
    {"a word in a colour", {"1", "red", "1"}, "1", "3000", false, false},
    {"a word for the intensity", {"1", "1", "1"}, "bright", "3000", false, false},
    {"a word for the range", {"1", "1", "1"}, "1", "far", false, false},
    {"the range's word cut off by the end", {"1", "1", "1"}, "1", "", false, false},
};

// A sun over the ground, then a lamp with the values given.
formats::SbScene TwoLights(const LampValues& lamp) {
  const auto value = [](const char* word) { return std::strtof(word, nullptr); };
  formats::SbScene scene;
  scene.lights = {{"sun", 0, {0, 0, 500}, {0, 0, -1}, {1, 1, 1}, 1, 5000, 0, 0},
                  {"lamp", 1, {10, 20, 100}, {0, 0, -1},
                   {value(lamp.colour[0]), value(lamp.colour[1]), value(lamp.colour[2])}, value(lamp.intensity),
                   value(lamp.range), 20, 40}};
  return scene;
}

std::string TwoLightsText(const LampValues& lamp) {
  formats::SbScene sun = TwoLights(lamp);
  sun.lights.pop_back();
  return formats::sbTextScene(sun) + "BeginLight lamp\n1 10 20 100 0 0 -1\n" + lamp.colour[0] + " " + lamp.colour[1] +
         " " + lamp.colour[2] + " " + lamp.intensity + " " + lamp.range + (*lamp.range ? " 20 40\n" : "");
}

TEST_F(SceneLightValues, ALightThatCannotLightIsLeftOutAndTheFileTold) {
  int file = 0;
  for (const LampValues& lamp : kLampValues) {
    for (const bool text : {true, false}) {
      if (!text && !lamp.binary) continue;
      SCOPED_TRACE(std::string(lamp.what) + (text ? " (text)" : " (binary)"));
      // A file of its own for each case: each is told once a run.
      const std::string name = "lamp" + std::to_string(++file) + (text ? ".sbs" : ".sb");
      session.boxes.boxes.clear();
      const auto scene = text ? LoadText(TwoLightsText(lamp), name) : LoadBinary(formats::sbBinaryScene(TwoLights(lamp)), name);
      ASSERT_EQ(scene->lights.size(), lamp.lights ? 2u : 1u);
      EXPECT_EQ(scene->lights[0].name, "sun");
      if (lamp.lights) {
        EXPECT_EQ(scene->lights[1].name, "lamp");
        EXPECT_EQ(scene->lights[1].intensity, std::strtof(lamp.intensity, nullptr));
        EXPECT_EQ(scene->lights[1].colour[0], std::strtof(lamp.colour[0], nullptr));
        EXPECT_TRUE(session.boxes.boxes.empty());
      } else {
        ASSERT_EQ(session.boxes.boxes.size(), 1u);
        EXPECT_EQ(session.boxes.boxes[0].text, "Error to load scenes\\" + name + "!");
      }
    }
  }
}

// However often the scene loads, its dark lamp is told once a run; with a sun that stands nowhere
// beside it, the file is told once for the load, as a misplaced record is.
TEST_F(SceneLightValues, ALightThatCannotLightIsToldOnceARun) {
  const LampValues dark{"negative intensity", {"1", "1", "1"}, "-1", "3000", false};
  formats::SbScene scene = TwoLights(dark);
  for (int load = 1; load <= 2; ++load) EXPECT_EQ(LoadBinary(formats::sbBinaryScene(scene))->lights.size(), 1u);
  EXPECT_EQ(session.boxes.boxes.size(), 1u);

  scene.lights[0].position[2] = std::strtof("nan", nullptr);
  session.boxes.boxes.clear();
  EXPECT_TRUE(LoadBinary(formats::sbBinaryScene(scene), "nowhere.sb")->lights.empty());
  EXPECT_EQ(session.boxes.boxes.size(), 1u);
}

// A light far from a small stage (a sun placed far off) lights from its direction or not at all:
// it is kept, untold; one whose place is no number is not.
TEST_F(SceneLightValues, ALightFarFromTheStageIsKept) {
  formats::SbObject ground;
  ground.name = "ground";
  ground.materials.resize(1);
  ground.vertices = {{{0, 0, 0}, {}, {}}, {{10, 0, 0}, {}, {}}, {{0, 10, 0}, {}, {}}};
  ground.faces = {{0, {0, 1, 2}}};
  formats::SbScene scene;
  scene.objects = {ground};
  scene.lights = {{"far sun", 2, {0, 0, 1e6f}, {0, 0, -1}, {1, 1, 1}, 1, 5000, 0, 0},
                  {"nowhere", 2, {0, std::strtof("nan", nullptr), 100}, {0, 0, -1}, {1, 1, 1}, 1, 5000, 0, 0}};
  const auto loaded = LoadBinary(formats::sbBinaryScene(scene));
  ASSERT_EQ(loaded->lights.size(), 1u);
  EXPECT_EQ(loaded->lights[0].name, "far sun");
  EXPECT_EQ(session.boxes.boxes.size(), 1u);
}

}  // namespace
