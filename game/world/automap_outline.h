// The outline of a scene's walkable ground for the automap: the mesh edges that belong to one
// face only, joined into closed rings wherever their ends meet exactly in x and y.
#pragma once

#include <optional>
#include <vector>

#include "engine/scene/qx_scene.h"

namespace game {

struct AutomapOutlinePoint {
  float x = 0, y = 0, z = 0;
};
using AutomapOutlineRing = std::vector<AutomapOutlinePoint>;

struct AutomapOutline {
  std::vector<AutomapOutlineRing> rings;  // each closes from its last point to its first
  float greatestY = 0, greatestX = 0, smallestY = 0, smallestX = 0;
};

// The outline of the triangles (three vertex indices each) over the positions (x, y, z every
// `stride` floats); triangles naming a vertex beyond the count are left out.
AutomapOutline OutlineOfTriangles(const std::vector<int>& triangleIndices, const float* positions, int vertexCount,
                                  int stride);

// The outline of a mesh node's triangles; none when the node is no mesh with faces.
std::optional<AutomapOutline> ExtractTerrainOutline(QxNodeHandle ground);

}  // namespace game
