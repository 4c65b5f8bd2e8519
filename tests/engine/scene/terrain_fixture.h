// Ground meshes for the terrain and movement tests.
#pragma once

#include <array>
#include <vector>

#include "engine/scene/terrain.h"
#include "scene_fixture.h"

namespace terrain_test {

using scene_test::Position;
using Face = std::array<std::int32_t, 3>;

// A mesh node of the given triangles (counter-clockwise from +z to be walkable ground).
inline QxNodeHandle createGround(const std::vector<Position>& vertices, const std::vector<Face>& faces) {
  scene_test::MeshShape shape;
  shape.frames = {vertices};
  for (const Face& face : faces) shape.primitives.push_back(scene_test::triangle(-1, face[0], face[1], face[2]));
  return scene_test::createMesh(shape);
}

// The square -10..10 in x and y at z = 0 as two faces: 0 below the diagonal from (-10, -10)
// to (10, 10), 1 above it.
inline QxNodeHandle createSquareGround() {
  return createGround({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}}, {{0, 1, 2}, {0, 2, 3}});
}

inline QxTerrain* terrainOf(QxTerrainHandle handle) { return QxTerrainLookup(handle); }

// The neighbour entry of a face as a list of face indices.
inline std::vector<std::int32_t> neighboursOf(const QxTerrain* terrain, int face) {
  const std::int32_t* entry = QxTerrainNeighbours(*terrain, face);
  return entry ? std::vector<std::int32_t>(entry + 1, entry + 1 + entry[0]) : std::vector<std::int32_t>{};
}

}  // namespace terrain_test
