/*
 * Appends an axis-aligned box to a rigid part as six faces, each with its own four vertices and
 * two triangles on material 0.
 */
#include "tools/demo/demo_box.h"

#include <cstddef>

namespace demo {

void AddDemoBox(formats::McbRigidPart& part, std::array<float, 3> centre, std::array<float, 3> half) {
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      // u and v are the other two axes in cyclic order, so the corners below run counter-clockwise
      // seen from the positive side of `axis`.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      // Faces index the part's whole vertex list, so this face's four vertices start after any
      // already there.
      const int first = static_cast<int>(part.vertices.size());
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const auto& c : corners) {
        formats::McbVertex vertex;
        for (int i = 0; i < 3; ++i) vertex.position[i] = centre[static_cast<std::size_t>(i)];
        vertex.position[axis] += static_cast<float>(sign) * half[static_cast<std::size_t>(axis)];
        vertex.position[u] += c[0] * half[static_cast<std::size_t>(u)];
        vertex.position[v] += c[1] * half[static_cast<std::size_t>(v)];
        vertex.normal[axis] = static_cast<float>(sign);
        vertex.uv[0] = (c[0] + 1) / 2;
        // The texture's v is flipped: c[1] = 1 gives 0 and c[1] = -1 gives 1.
        vertex.uv[1] = (1 - c[1]) / 2;
        part.vertices.push_back(vertex);
      }
      // Counter-clockwise seen from outside.
      const bool outwards = sign > 0;
      part.faces.push_back({0, {first, first + (outwards ? 1 : 2), first + (outwards ? 2 : 1)}});
      part.faces.push_back({0, {first, first + (outwards ? 2 : 3), first + (outwards ? 3 : 2)}});
    }
}

}  // namespace demo
