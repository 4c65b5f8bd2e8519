// A lit, textured cube through the whole software pass, compared with its reference image.
#include <gtest/gtest.h>

#include "lit_cube_scene.h"
#include "reference_image.h"
#include "soft_pass_fixture.h"

namespace {

using soft_pass_test::SoftPass;

TEST_F(SoftPass, ALitTexturedCubeMatchesItsReference) {
  lit_cube_scene::Build();
  Render();
  const platform::Image image = platform::renderArea(*g_world->back, platform::Rect{0, 0, 640, 480});
  EXPECT_TRUE(testing_support::MatchesReference(image, "soft_lit_cube.png", 8, 40));
}

}  // namespace
