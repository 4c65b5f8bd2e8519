// A lit, textured cube through the whole device path into the back surface, compared with its
// reference image.
#include "hw_fixture.h"
#include "lit_cube_scene.h"
#include "platform/presentation.h"
#include "reference_image.h"

namespace {

class HwImage : public hw_test::HwScene {};

TEST_F(HwImage, ALitTexturedCubeMatchesItsReference) {
  QxCameraSetFieldOfView(camera, 640.0f / 480.0f, 90.0f);
  lit_cube_scene::Build();
  QxViewportRender(0, 1, 1);
  const platform::Image image = platform::renderArea(*g_world->back, platform::Rect{0, 0, 640, 480});
  EXPECT_TRUE(testing_support::MatchesReference(image, "hw_lit_cube.png", 8, 40));
  int polygons = 0;
  QxGetRenderStats(&polygons, nullptr, nullptr);
  EXPECT_EQ(polygons, 12);
}

}  // namespace
