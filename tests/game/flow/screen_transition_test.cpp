/*
 * Tests for the screen transition: a grab of the back surface, a start with an effect type, 31
 * steps and then an end, covering cameras, the loading panel, materials, refusals, and missing
 * scene or sound files. It also tests the pixel helpers on their own: widening 16-bit pixels to
 * RGB, shrinking by area average, and reducing to a palette. The fixture starts a headless engine
 * with the 16-bit format it is given. It then writes the effect scenes and four short waves into a
 * temporary folder, and only after that constructs the transition in place. Each test must call
 * Grab before Start for a run to begin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/core/pools.h"
#include "engine/core/qx_core.h"
#include "engine/core/qx_unloadable.h"
#include "engine/render/qx_render.h"
#include "engine_session.h"
#include "game/flow/screen_transition.h"
#include "game/flow/screen_transition_texture.h"
#include "platform/debug_trace.h"
#include "platform/headless/headless.h"
#include "temp_folder.h"
#include "tools/formats/image_writer.h"
#include "tools/formats/piece_scene_writer.h"
#include "tools/formats/wave_writer.h"

namespace {

using game::ScreenTransition;

class ScreenTransitionTest : public ::testing::Test {
 protected:
  // The chosen format is given to the headless driver through the session's setup callback. The
  // 555 fixture passes its own format here.
  explicit ScreenTransitionTest(platform::PixelFormat format = platform::formats::Rgb565)
      : session(1, [format] { platform::headless::machine().drivers[0].format16 = format; }) {}

  void SetUp() override {
    ASSERT_TRUE(session.started);
    folder.write("scenes/3deffect.sb", formats::pieceSceneBytes(16, 13));  // the groups, the boxes and a few more
    folder.write("scenes/2_sided.sb", formats::pieceSceneBytes(7, 2));
    QxDirSetWaves((folder.path / "waves").string().c_str());
    // Each sound is 64 samples of a constant value, which makes a short valid PCM16 wave.
    for (const char* sound : {"movebreak", "break", "move", "fbr"})
      folder.write(std::string("waves/") + sound + ".wav",
                   formats::writeWave({}, formats::pcm16(std::vector<std::int16_t>(64, 100))));
    // Built only after the session and the files are ready, which is why the transition is held in
    // an optional.
    transition.emplace();
  }

  // Fills the back surface with one colour through viewport 0's clear.
  void PaintScreen(float r, float g, float b) {
    QxViewportSetBackground(0, r, g, b);
    QxViewportRender(0, 1, 1);
  }

  testing_support::EngineSession session;
  testing_support::TempFolder folder{true};
  std::optional<ScreenTransition> transition;
};

TEST_F(ScreenTransitionTest, EveryEffectSteps31TimesThenEndsWithThePanelAt32Thirtieths) {
  PaintScreen(0.2f, 0.4f, 0.6f);
  // One grab serves every type below, so a finished run does not use it up.
  transition->Grab();
  const QxHandle fieldCamera = QxViewportGetCamera(0);
  for (int type = 0; type < ScreenTransition::kTypeCount; ++type) {
    SCOPED_TRACE(type);
    ASSERT_EQ(transition->Start(type), 0);
    ASSERT_FALSE(transition->Finished());
    ASSERT_NE(transition->Running()->GetCamera(), 0u);
    // While an effect runs, viewport 0 uses the effect's camera. The check at 538 expects the
    // field camera back once the run ends.
    EXPECT_EQ(QxViewportGetCamera(0), transition->Running()->GetCamera());
    for (int step = 1; step <= 31; ++step) {
      ASSERT_EQ(transition->Step(), 0) << step;
      // The panel's alpha grows by 1/30 per step, so at step 31 it is already above 1.
      EXPECT_FLOAT_EQ(transition->PanelAlpha(), static_cast<float>(step) / 30.0f);
      if (step == 16) transition->Draw();  // one frame of each effect (a render is slow here)
    }
    // The 32nd step ends the run with -2. Any step after that, with nothing running, gives -3.
    EXPECT_EQ(transition->Step(), -2);
    EXPECT_FLOAT_EQ(transition->PanelAlpha(), 32.0f / 30.0f);
    EXPECT_TRUE(transition->Finished());
    EXPECT_EQ(transition->PanelNode(), 0u);
    EXPECT_EQ(QxViewportGetCamera(0), fieldCamera);
    EXPECT_EQ(transition->Step(), -3);
  }
}

// The "loadt" panel fades in over the bottom right of the breaking screen and stays in view.
TEST_F(ScreenTransitionTest, TheLoadingPanelShowsOverTheBreakingScreen) {
  // An all-white 8 × 8 24-bit picture, so the panel corner must read as near white.
  formats::Picture white{8, 8, 24, {}, std::vector<std::uint8_t>(8 * 8 * 3, 255)};
  folder.write("texture/loadt.bmp", formats::bmpImage(white));
  QxDirSetTexture((folder.path / "texture").string().c_str());
  PaintScreen(0.0f, 0.0f, 0.0f);
  transition->Grab();
  ASSERT_EQ(transition->Start(1), 0);
  for (int step = 1; step <= 30; ++step) ASSERT_EQ(transition->Step(), 0);
  transition->Draw();
  ScreenTransition screen;
  screen.Grab();  // what the frame shows
  // Row 470, column 615 of the 640-wide grab lies at the bottom right, where the panel is drawn.
  const std::uint16_t panelCorner = screen.GrabPixels()[470 * 640 + 615];
  std::uint8_t rgb[3];
  game::ExpandScreenPixels(&panelCorner, 1, QxDisplayGetPixelFormat(), rgb);
  // Above 600 for the sum of three channels means each one averages over 200.
  EXPECT_GT(rgb[0] + rgb[1] + rgb[2], 600);
}

TEST_F(ScreenTransitionTest, RunsLeaveNoMaterialBehind) {
  transition->Grab();
  ASSERT_EQ(transition->Start(1), 0);
  // Runs the first transition to its end before counting, so materials that are kept after a first
  // run are not counted as left behind.
  while (transition->Step() >= 0) {
  }
  const int live = g_materials.live;
  for (const int type : {1, 5}) {
    ASSERT_EQ(transition->Start(type), 0);
    while (transition->Step() >= 0) {
    }
  }
  EXPECT_EQ(g_materials.live, live);
}

TEST_F(ScreenTransitionTest, StartRefusesWithoutAGrabAndAnUnknownType) {
  // Without a grab, Start and StartRandom give -1 and Step gives -3.
  EXPECT_EQ(transition->Start(1), -1);
  EXPECT_EQ(transition->Step(), -3);
  EXPECT_EQ(transition->StartRandom(), -1);

  transition->Grab();
  // Type numbers outside the known range give -2, and no run is left in progress.
  for (const int type : {-1, 7}) EXPECT_EQ(transition->Start(type), -2) << type;
  EXPECT_TRUE(transition->Finished());
}

// An effect scene missing or cut short is told as the effect is first made in a run, and the
// effect runs its 31 steps all the same, without pieces; a missing sound leaves the effect as it
// is, in silence, and is not told. Either way the transition ends on time, each time.
TEST_F(ScreenTransitionTest, AnEffectWithoutItsSceneOrItsSoundStillRunsItsStepsAndEnds) {
  // The loading panel is present, so in each case only the damaged file is missing.
  folder.write("texture/loadt.bmp", formats::bmpImage(formats::Picture{8, 8, 24, {}, std::vector<std::uint8_t>(8 * 8 * 3, 255)}));
  QxDirSetTexture((folder.path / "texture").string().c_str());
  transition->Grab();
  const std::vector<std::uint8_t> whole = formats::pieceSceneBytes(7, 2);
  struct Case {
    const char* what;
    int type;
    std::function<void()> damage;
    std::vector<std::string> told;
  } cases[] = {
      {"the scene missing", 5, [&] { std::filesystem::remove(folder.path / "scenes" / "2_sided.sb"); },
       {"Error to load scenes\\2_sided.sb!"}},
      {"the scene cut short", 6,
       [&] { folder.write("scenes/2_sided.sb", std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)); },
       {"Error to load scenes\\2_sided.sb!"}},
      {"the sound missing", 1, [&] { std::filesystem::remove(folder.path / "waves" / "break.wav"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    // The told-once record is reset and the boxes cleared only per case, not per run. Expecting
    // the same list after run 2 therefore shows that the second Start adds no new message.
    QxForgetFilesToldOnce();  // each case a run of its own
    session.boxes.boxes.clear();
    for (int run = 1; run <= 2; ++run) {
      ASSERT_EQ(transition->Start(c.type), 0);
      std::vector<std::string> told;
      for (const auto& box : session.boxes.boxes) told.push_back(box.text);
      EXPECT_EQ(told, c.told) << run;
      for (int step = 1; step <= 31; ++step) ASSERT_EQ(transition->Step(), 0) << step;
      transition->Draw();
      EXPECT_EQ(transition->Step(), -2);
      EXPECT_TRUE(transition->Finished());
    }
  }
}

TEST_F(ScreenTransitionTest, UniformScreenGivesAUniformTexture) {
  PaintScreen(1.0f, 0.5f, 0.25f);
  transition->Grab();
  ASSERT_TRUE(transition->HasGrab());
  // Every grabbed pixel must equal the first one before the texture is checked.
  const std::uint16_t pixel = transition->GrabPixels()[0];
  ASSERT_TRUE(std::all_of(transition->GrabPixels().begin(), transition->GrabPixels().end(),
                          [pixel](std::uint16_t p) { return p == pixel; }));
  ASSERT_EQ(transition->Start(2), 0);
  const std::vector<std::uint8_t>& texture = transition->LastTexture();
  // The texture is always 256 × 256 RGB, whatever the screen size.
  ASSERT_EQ(texture.size(), 256u * 256u * 3u);
  std::uint8_t expected[3];
  game::ExpandScreenPixels(&pixel, 1, QxDisplayGetPixelFormat(), expected);
  EXPECT_EQ(expected[0], 255);
  // The tolerances allow for the 16-bit quantisation of 0.5 and 0.25.
  EXPECT_NEAR(expected[1], 128, 4);
  EXPECT_NEAR(expected[2], 64, 8);
  for (std::size_t i = 0; i < texture.size(); ++i) ASSERT_EQ(texture[i], expected[i % 3]) << i;
}

class ScreenTransition555Test : public ScreenTransitionTest {
 protected:
  ScreenTransition555Test() : ScreenTransitionTest(platform::formats::Rgb555) {}
};

TEST_F(ScreenTransition555Test, GrabOfA555DisplayIsReadAs555) {
  // The 555 format is reported as pixel format 3, and 565 as 1 (see 663 and 669).
  ASSERT_EQ(QxDisplayGetPixelFormat(), 3);
  PaintScreen(0.0f, 1.0f, 0.0f);
  transition->Grab();
  ASSERT_EQ(transition->Start(1), 0);
  // Pure green must come out as green, which shows the grab is read as 5-5-5 rather than 5-6-5.
  EXPECT_EQ(transition->LastTexture()[0], 0);
  EXPECT_EQ(transition->LastTexture()[1], 255);
  EXPECT_EQ(transition->LastTexture()[2], 0);
}

// The widening by byte tables against the plain per-pixel formula, over every pixel value.
TEST(ScreenGrabTexture, ExpandsEvery565And555PixelAsThePlainFormula) {
  std::vector<std::uint16_t> pixels(65536);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(i);
  std::vector<std::uint8_t> rgb(pixels.size() * 3);
  // Copies the top bits into the freed low bits, so full channels reach 255: for 5 bits, 31 << 3 |
  // 31 >> 2 = 248 | 7 = 255; for 6 bits, 63 gives 252 | 3 = 255.
  const auto widen = [](unsigned v, int bits) { return static_cast<std::uint8_t>(v << (8 - bits) | v >> (2 * bits - 8)); };
  ASSERT_TRUE(game::ExpandScreenPixels(pixels.data(), 65536, 1, rgb.data()));
  for (unsigned p = 0; p < 65536; ++p) {
    ASSERT_EQ(rgb[p * 3], widen(p >> 11, 5)) << p;
    ASSERT_EQ(rgb[p * 3 + 1], widen((p >> 5) & 63, 6)) << p;
    ASSERT_EQ(rgb[p * 3 + 2], widen(p & 31, 5)) << p;
  }
  ASSERT_TRUE(game::ExpandScreenPixels(pixels.data(), 65536, 3, rgb.data()));
  for (unsigned p = 0; p < 65536; ++p) {
    // In 555 the top bit is ignored, and each channel has 5 bits.
    ASSERT_EQ(rgb[p * 3], widen((p >> 10) & 31, 5)) << p;
    ASSERT_EQ(rgb[p * 3 + 1], widen((p >> 5) & 31, 5)) << p;
    ASSERT_EQ(rgb[p * 3 + 2], widen(p & 31, 5)) << p;
  }
}

TEST(ScreenGrabTexture, OtherFormatsGiveBlackAndTheDebugText) {
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&traces](const std::string& text) { traces.push_back(text); });
  const std::uint16_t pixels[2] = {0xFFFF, 0x1234};
  std::uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
  // Each unsupported format returns false, zeroes the output and sends one trace.
  for (const int format : {0, 2, 4, 6}) EXPECT_FALSE(game::ExpandScreenPixels(pixels, 2, format, rgb));
  platform::setDebugTraceSink({});
  EXPECT_TRUE(std::all_of(std::begin(rgb), std::end(rgb), [](std::uint8_t v) { return v == 0; }));
  ASSERT_EQ(traces.size(), 4u);
  EXPECT_EQ(traces[0], "Not supported pixel format !\n");
}

TEST(ScreenGrabTexture, AreaAverageWeighsPartlyCoveredPixels) {
  // Five pixels into two: each new pixel covers two and a half old ones.
  const std::vector<std::uint8_t> row = {0, 0, 0, 10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40};
  const std::vector<std::uint8_t> shrunk = game::ResizeAreaAverage(row.data(), 5, 1, 2, 1);
  // The first target pixel is (0 + 10 + 0.5 × 20) / 2.5 = 8. The second is (0.5 × 20 + 30 + 40) /
  // 2.5 = 32.
  EXPECT_EQ(shrunk, (std::vector<std::uint8_t>{8, 8, 8, 32, 32, 32}));

  // A 640 x 480 picture against the mean over each target pixel's exact area.
  std::vector<std::uint8_t> picture(640 * 480 * 3);
  // Values mixed from the index, so neighbouring pixels differ and any weighting error shows.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
  const std::vector<std::uint8_t> small = game::ResizeAreaAverage(picture.data(), 640, 480, 256, 256);
  ASSERT_EQ(small.size(), 256u * 256u * 3u);
  for (const auto& [tx, ty] : {std::pair{0, 0}, std::pair{255, 255}, std::pair{101, 37}, std::pair{3, 200}}) {
    for (int channel = 0; channel < 3; ++channel) {
      double sum = 0.0;
      // Each target pixel spans 640 / 256 = 2.5 source columns and 480 / 256 = 1.875 rows.
      const double x0 = tx * 2.5, x1 = x0 + 2.5, y0 = ty * 1.875, y1 = y0 + 1.875;
      for (int y = static_cast<int>(y0); y < y1; ++y) {
        for (int x = static_cast<int>(x0); x < x1; ++x) {
          // The area of the overlap between source pixel (x, y) and the target's exact rectangle.
          const double cover = (std::min<double>(x + 1, x1) - std::max<double>(x, x0)) *
                               (std::min<double>(y + 1, y1) - std::max<double>(y, y0));
          sum += cover * picture[(static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 3 +
                                 static_cast<std::size_t>(channel)];
        }
      }
      EXPECT_NEAR(small[(static_cast<std::size_t>(ty) * 256 + static_cast<std::size_t>(tx)) * 3 +
                        static_cast<std::size_t>(channel)],
                  sum / (2.5 * 1.875), 0.51)
          << tx << "," << ty;
    }
  }
}

TEST(ScreenGrabTexture, PaletteReductionKeepsUniformColoursUniformAndClose) {
  const std::vector<std::uint8_t> rgb = {200, 100, 30, 200, 100, 30, 0, 0, 0, 255, 255, 255};
  const game::PaletteTexture texture = game::ReduceToPalette(rgb);
  ASSERT_EQ(texture.texels.size(), 4u);
  // Equal input colours must map to one and the same palette index.
  EXPECT_EQ(texture.texels[0], texture.texels[1]);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint8_t* entry = &texture.palette[texture.texels[i] * 3u];
    // Each palette entry must stay within 26, 22 and 26 of the source colour.
    EXPECT_NEAR(entry[0], rgb[i * 3], 26);
    EXPECT_NEAR(entry[1], rgb[i * 3 + 1], 22);
    EXPECT_NEAR(entry[2], rgb[i * 3 + 2], 26);
  }
}

}  // namespace
