/*
 * Builds a lens flare from a fixed table of sixteen billboard elements and keeps them placed as
 * the view moves. The constructor copies the table into per-element arrays and sets a default
 * light direction. Enable or Create then makes the billboards once through the engine. Update
 * finds where the light direction meets a plane ahead of the eye and strings the elements along
 * the line from that point through the plane's centre. All elements are shown or hidden together,
 * and only when the light point's projection result changes.
 */
#include "game/world/lens_flare.h"

#include <cmath>

#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"

namespace game {

namespace {

struct FlareElement {
  int kind;        // 0 "flare0", 1 "flare1", 2 "light103", others "light105"
  float size;      // width and height
  float position;  // factor along the flare axis: 1 on the light's point, 0 mid-view
};

// Positions above 1 lie beyond the light's point and negative ones lie past the plane's centre;
// position -1 mirrors the light's point about that centre.
constexpr FlareElement kFlareElements[CAJFlare::kElementCount] = {
    {1, 17.0f, 1.562f},  {1, 7.0f, 1.56f},    {1, 2.0f, 1.281f},   {3, 4.0f, 1.0f},
    {1, 1.0f, 0.5f},     {1, 3.0f, 0.4375f},  {1, 1.5f, 0.406f},   {1, 1.0f, 0.1875f},
    {2, 0.4f, 0.0f},     {2, 0.6f, -0.25f},   {1, 2.0f, -0.406f},  {1, 3.5f, -0.4375f},
    {1, 1.0f, -0.5f},    {1, 1.5f, -0.625f},  {1, 4.5f, -1.0f},    {0, 9.0f, -1.3125f},
};

// Any kind outside 0..2 gets the default texture.
const char* flareTexture(int kind) {
  switch (kind) {
    case 0:
      return "flare0";
    case 1:
      return "flare1";
    case 2:
      return "light103";
    default:
      return "light105";
  }
}

constexpr float kFlareDepth = 20.0f;  // the flare lies on a plane this far ahead of the eye
// Below this absolute cosine between view and light, the light's point would lie more than 20 /
// 0.01 = 2000 units away, so Update leaves the elements where they were.
constexpr float kFlareGrazing = 0.01f;

}  // namespace

CAJFlare::CAJFlare() {
  for (int i = 0; i < kElementCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    kinds_[at] = kFlareElements[i].kind;
    sizes_[at] = kFlareElements[i].size;
    positions_[at] = kFlareElements[i].position;
  }
  const float initial[3] = {1.0f, 1.0f, 0.0f};
  // SetDirection normalises this, so the stored direction is about (0.7071, 0.7071, 0).
  SetDirection(initial);
}

CAJFlare::~CAJFlare() {
  // Create makes all nodes together, so an empty first handle means there is nothing to destroy.
  if (!nodes_[0]) return;
  for (QxHandle& node : nodes_) {
    QxNodeDestroy(node);
    node = 0;
  }
}

void CAJFlare::SetDirection(const float* direction) {
  direction_ = {direction[0], direction[1], direction[2]};
  QxVectorNormalize(direction_.data());
}

void CAJFlare::Enable(bool on) {
  if (on == enabled_) return;
  if (on && !nodes_[0]) Create(nullptr, nullptr);
  enabled_ = on;
  ShowAll(on);
}

void CAJFlare::Create(const float* eye, const float* viewDirection) {
  // A second call while enabled neither creates nor places anything.
  if (enabled_) return;
  // Billboards made once are kept: enabling again only shows them.
  if (!nodes_[0]) {
    for (int i = 0; i < kElementCount; ++i) {
      const auto at = static_cast<std::size_t>(i);
      nodes_[at] = QxBillboardCreate(0, flareTexture(kinds_[at]), 0, sizes_[at], sizes_[at], 0, 0, 0, 0);
      QxNodeSetRenderOption(nodes_[at], 5, 1);
    }
  }
  enabled_ = true;
  // Update relies on a unit view direction, so it gets a normalised copy; without an eye,
  // placement waits for the first Update.
  if (eye && viewDirection) {
    float view[3] = {viewDirection[0], viewDirection[1], viewDirection[2]};
    QxVectorNormalize(view);
    Update(eye, view);
  }
}

void CAJFlare::Update(const float* eye, const float* viewDirection) {
  if (!enabled_) return;
  float ahead[3], light[3], axis[3];
  for (int i = 0; i < 3; ++i) ahead[i] = eye[i] + kFlareDepth * viewDirection[i];
  // The absolute value keeps a light behind the viewer from giving a negative distance; whether
  // its point shows is left to the viewport projection.
  const float facing = std::fabs(QxVectorDot(viewDirection, direction_.data()));
  if (facing < kFlareGrazing) return;
  for (int i = 0; i < 3; ++i) {
    // Dividing by the cosine puts the point on the plane 20 units along the view: with a cosine of
    // 0.5 the point lies 40 units along the light direction.
    light[i] = eye[i] + kFlareDepth / facing * direction_[static_cast<std::size_t>(i)];
    axis[i] = light[i] - ahead[i];
  }
  float projected[3];
  const int visible = QxViewportProject(0, light, projected, 2, 0) ? 1 : 0;
  // visibleState_ starts at a value that is neither 0 nor 1, so the first result always sets
  // visibility.
  if (visible != visibleState_) {
    ShowAll(visible);
    visibleState_ = visible;
  }
  if (!visible) return;
  for (int e = 0; e < kElementCount; ++e) {
    const float along = positions_[static_cast<std::size_t>(e)];
    // Element p sits at ahead + p * axis, so p = 1 lands on the light's point and p = 0 on the
    // plane's centre.
    QxNodeTranslate(nodes_[static_cast<std::size_t>(e)], ahead[0] + axis[0] * along, ahead[1] + axis[1] * along,
                    ahead[2] + axis[2] * along, 0);
  }
}

void CAJFlare::ShowAll(bool shown) {
  for (QxHandle node : nodes_) QxNodeSetVisible(node, shown ? 1 : 0);
}

}  // namespace game
