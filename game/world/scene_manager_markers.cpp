/*
 * Builds the scene manager's marker nodes through the engine's node calls. A shared helper packs
 * triangles into primitive words and appends them to a new mesh node, and both the textured square
 * and the portal double pyramid are made through it. LocateMarker owns one square that each Update
 * moves and then fades once Start is called, until the marker hides itself. PortalMarkerSet keeps
 * a reference to the portal list, so that list must outlive the set. UpdateNearby sets the near
 * flags that SetVisible and Animate read, and it refills the game's near-object list with the
 * set's region nodes.
 */
#include "game/world/scene_manager_markers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/qx_unloadable.h"
#include "engine/render/qx_render.h"
#include "game/components/geometry.h"
#include "game/flow/game_services.h"

namespace game {
namespace {

constexpr float kLocateSinkStep = 1.2f;
constexpr float kLocateFadeStep = 0.07f;
constexpr float kLocateEnd = 0.01f;
constexpr float kPortalMarkerLift = 3.0f;
constexpr float kPortalMarkerOpacity = 0.6f;

// A mesh of the vertices and triangles with one material. A pre-lit mesh holds colours in its
// normal slots, which the engine packs as the vertices are appended.
QxNodeHandle CreateMarkerMeshNode(const std::vector<float>& vertices, const std::vector<std::array<int, 3>>& triangles,
                                  QxHandle material, bool preLit) {
  // Six words per triangle: the primitive type, the material handle, a zero, then the three vertex
  // indices.
  std::vector<std::int32_t> words;
  for (const auto& t : triangles)
    words.insert(words.end(), {kQxPrimitiveTriangle, static_cast<std::int32_t>(material), 0, t[0], t[1], t[2]});
  QxNodeBegin(QX_NODE_MESH);
  if (preLit) QxMeshSetFlags(0, kQxMeshLit);
  // Every vertex list built in this file gives eight floats per vertex: position, then normal (or
  // colour for a pre-lit mesh), then texture coordinates.
  QxMeshAppendGeometry(0, vertices.data(), static_cast<int>(vertices.size() / kQxVertexFloats), words.data(),
                       static_cast<int>(words.size()), static_cast<int>(triangles.size()), 1);
  return QxNodeCreate(0);
}

}  // namespace

QxNodeHandle CreateTexturedSquareNode(const char* texture, float halfSize) {
  const float white[3] = {1.0f, 1.0f, 1.0f};
  const QxHandle material = QxMaterialCreate(white, white, white, nullptr, 0.25f, texture, 0, 0, 0, 0, 0);
  const float h = halfSize;
  // Corners run counter-clockwise seen from +z, from (-h,-h) to (-h,h), each with normal +z; v = 1
  // lies on the bottom edge, and the triangles 0-1-2 and 0-2-3 cover the square.
  const std::vector<float> vertices = {-h, -h, 0, 0, 0, 1, 0, 1, h, -h, 0, 0, 0, 1, 1, 1,
                                       h,  h,  0, 0, 0, 1, 1, 0, -h, h, 0, 0, 0, 1, 0, 0};
  const QxNodeHandle node = CreateMarkerMeshNode(vertices, {{0, 1, 2}, {0, 2, 3}}, material, false);
  // Only the software path computes normals here, but LocateMarker computes them again on both
  // paths.
  if (Hardware3DValue == 0) QxMeshComputeNormals(node, 1);
  QxNodeSetVisible(node, 0);
  return node;
}

namespace {
// The locate marker's square; it shows untextured without its picture, so one missing is not told.
QxNodeHandle CreateLocateSquare() {
  // The guard is held while the square is created and ends when the function returns.
  const QxOptionalFiles pictureOptional;
  return CreateTexturedSquareNode("locate", 1.0f);
}
}  // namespace

LocateMarker::LocateMarker() : node_(CreateLocateSquare()) {
  QxMeshComputeNormals(node_, 1);
  QxNodeSetRenderOption(node_, 23, 2);
  QxNodeSetRenderOption(node_, 22, 5);
  QxNodeTranslate(node_, 0.0f, 0.0f, 0.0f, 0);
  QxNodeSetVisible(node_, 0);
}

LocateMarker::~LocateMarker() {
  if (node_) QxNodeDestroy(node_);
}

void LocateMarker::SetVisible(int show) { QxNodeSetVisible(node_, show ? 1 : 0); }

// Start neither shows nor moves the node: SetVisible shows it, and the position is first written
// on the next Update.
void LocateMarker::Start(float firstValue, float opacity) {
  firstValue_ = firstValue;
  opacity_ = opacity;
  active_ = true;
  QxNodeSetAlpha(node_, opacity_);
}

// Example: started at 5.0 with opacity 1, calls write 5.0, 3.8, 2.6, 1.4 and 0.2. After the fifth
// call the value is -1.0, so that call and each later one also lower the opacity by 0.07 while the
// value keeps falling. The fifteenth fading call leaves 1 - 15 x 0.07 = -0.05 and hides the
// marker.
void LocateMarker::Update() {
  if (!active_) return;
  float local[12];
  // The whole local matrix is read back so that only its fourth value changes when it is written.
  QxNodeGetMatrix(node_, local, 1);
  local[3] = firstValue_;
  QxNodeSetMatrix(node_, local, 0);
  firstValue_ -= kLocateSinkStep;
  if (firstValue_ >= kLocateEnd) return;
  opacity_ -= kLocateFadeStep;
  QxNodeSetAlpha(node_, opacity_);
  if (opacity_ < kLocateEnd) {
    active_ = false;
    QxNodeSetVisible(node_, 0);
  }
}

PortalMarkerSet::PortalMarkerSet(float size, const std::vector<ScenePortal>& portals, QxHandle terrain)
    : portals_(portals), near_(portals.size(), 0), disabled_(portals.size(), 0) {
  // A double pyramid: three rim points at 30, 150 and 270 degrees, tips above and below.
  const float radius = size - 1.5f;
  std::vector<float> vertices;
  const auto addVertex = [&vertices](float x, float y, float z) {
    // The colour (1, 0.9, 0.2) fills the normal slots and the texture coordinates are zero; on the
    // software path normals are computed afterwards instead.
    vertices.insert(vertices.end(), {x, y, z, 1.0f, 0.9f, 0.2f, 0.0f, 0.0f});
  };
  for (const float degrees : {30.0f, 150.0f, 270.0f}) {
    const float radians = degrees * 3.14159265f / 180.0f;
    addVertex(radius * std::cos(radians), radius * std::sin(radians), 0.0f);
  }
  addVertex(0.0f, 0.0f, size);
  addVertex(0.0f, 0.0f, -size);
  const float yellow[3] = {1.0f, 0.9f, 0.2f};
  const QxHandle material = QxMaterialCreate(yellow, yellow, yellow, nullptr, 8.0f, nullptr, 0, 0, 0, 0, 0);
  // Drawn in hardware the markers show their vertex colours as they are; the software path
  // lights them from their normals.
  const bool preLit = Hardware3DValue != 0;
  // Faces 0-1-3, 1-2-3 and 2-0-3 form the upper pyramid to tip 3, and the reversed orders 1-0-4,
  // 2-1-4 and 0-2-4 form the lower one to tip 4.
  mesh_ = CreateMarkerMeshNode(vertices, {{0, 1, 3}, {1, 2, 3}, {2, 0, 3}, {1, 0, 4}, {2, 1, 4}, {0, 2, 4}}, material,
                               preLit);
  if (!preLit) QxMeshComputeNormals(mesh_, 1);
  QxNodeSetVisible(mesh_, 0);

  const float facing[3] = {0.0f, -1.0f, 0.0f};
  for (std::size_t i = 0; i < portals.size(); ++i) {
    // The first portal's marker is the pyramid mesh itself, and the others are instances of it.
    const QxNodeHandle marker = i == 0 ? mesh_ : QxNodeInstance(mesh_);
    const auto& corners = portals[i].region.corners;
    // The mean of the four (x, y) pairs in corners[0..7]; the base is the terrain height there
    // when one is found, else 0, and the lift of 3 is added.
    float place[3] = {(corners[0] + corners[2] + corners[4] + corners[6]) / 4,
                      (corners[1] + corners[3] + corners[5] + corners[7]) / 4, 0.0f};
    float ground = 0.0f;
    if (terrain && QxTerrainGetHeight(terrain, place, &ground)) place[2] = ground;
    place[2] += kPortalMarkerLift;
    QxNodeMatrixFromPlacement(marker, place, facing, nullptr);
    // Only hardware drawing makes the markers translucent; in software they stay opaque.
    if (Hardware3DValue != 0) QxNodeSetAlpha(marker, kPortalMarkerOpacity);
    QxNodeSetVisible(marker, 0);
    markers_.push_back(marker);
    // The prism takes the eight corner values followed by zMin and zMax.
    float quad[kQuadRegionFloats];
    std::copy(corners.begin(), corners.end(), quad);
    quad[8] = portals[i].region.zMin;
    quad[9] = portals[i].region.zMax;
    regions_.push_back(BuildQuadPrismMesh(quad, nullptr));
  }
}

PortalMarkerSet::~PortalMarkerSet() {
  // The near-object list names this set's region nodes, which go with it.
  if (NearObjectList* nearObjects = GameNearObjects()) nearObjects->Clear();
  for (const QxNodeHandle region : regions_)
    if (region) QxNodeDestroy(region);
  // Index 0 is mesh_ itself, so the loop stops at 1 and the mesh is destroyed last, after all of
  // its instances.
  for (std::size_t i = markers_.size(); i-- > 1;)
    if (markers_[i]) QxNodeDestroy(markers_[i]);
  if (mesh_) QxNodeDestroy(mesh_);
}

// Distance is horizontal only: a marker at (100, 150) and a point at (0, 0) give 32500 < 40000, so
// that marker is near. Disabled or refused portals are never near, so their markers hide. The
// point must hold at least two floats.
int PortalMarkerSet::UpdateNearby(const float* point) {
  NearObjectList* nearObjects = GameNearObjects();
  if (nearObjects) nearObjects->Clear();
  for (int i = 0; i < Count(); ++i) {
    float place[3] = {0, 0, 0};
    QxNodeGetWorldFrame(markers_[static_cast<std::size_t>(i)], place, nullptr, nullptr);
    const float dx = place[0] - point[0], dy = place[1] - point[1];
    const bool near = IsPortalEnabled(i) && dx * dx + dy * dy < kNearDistance * kNearDistance;
    SetNear(i, near);
    QxNodeSetVisible(markers_[static_cast<std::size_t>(i)], near ? 1 : 0);
    if (near && nearObjects) nearObjects->Add(i, regions_[static_cast<std::size_t>(i)]);
  }
  return Count();
}

void PortalMarkerSet::SetVisible(int show) {
  for (int i = 0; i < Count(); ++i)
    if (IsNear(i)) QxNodeSetVisible(markers_[static_cast<std::size_t>(i)], show ? 1 : 0);
}

void PortalMarkerSet::Animate() {
  // cycle_ runs from 0 to 30 and wraps. Steps 0 to 9 give 0 down to -4.5 in steps of 0.5, and
  // steps 10 to 30 give -0.25 x (30 - cycle), rising from -5 back to 0.
  cycle_ = cycle_ >= kCycleLength ? 0 : cycle_ + 1;
  const float offset = cycle_ <= 9 ? -0.5f * static_cast<float>(cycle_) : -0.25f * static_cast<float>(kCycleLength - cycle_);
  for (int i = 0; i < Count(); ++i) {
    if (!IsNear(i)) continue;
    const QuadRegion& region = portals_[static_cast<std::size_t>(i)].region;
    float local[12];
    QxNodeGetMatrix(markers_[static_cast<std::size_t>(i)], local, 1);
    // The twelfth matrix value gets the middle of the portal's z range plus the offset; the other
    // values are written back unchanged.
    local[11] = (region.zMin + region.zMax) / 2 + offset;
    QxNodeSetMatrix(markers_[static_cast<std::size_t>(i)], local, 0);
  }
}

bool PortalMarkerSet::IsPortalEnabled(int index) const {
  // An out-of-range index is never enabled, and neither is a portal whose disabled flag or refused
  // field is set.
  return Valid(index) && disabled_[static_cast<std::size_t>(index)] == 0 && !portals_[static_cast<std::size_t>(index)].refused;
}

// Only the disabled flag changes here; the near flag and the marker's visibility follow on the
// next UpdateNearby.
void PortalMarkerSet::SetPortalEnabled(int index, int enabled) {
  if (Valid(index)) disabled_[static_cast<std::size_t>(index)] = enabled ? 0 : 1;
}

void PortalMarkerSet::SetNear(int index, bool near) {
  if (Valid(index)) near_[static_cast<std::size_t>(index)] = near ? 1 : 0;
}

bool PortalMarkerSet::IsNear(int index) const { return Valid(index) && near_[static_cast<std::size_t>(index)] != 0; }

}  // namespace game
