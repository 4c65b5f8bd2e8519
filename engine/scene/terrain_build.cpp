// The per-face data of a terrain: inverse areas, normals, neighbour lists and boundary edges.
#include <algorithm>
#include <cmath>

#include "engine/math/qx_math.h"
#include "engine/scene/node.h"
#include "engine/scene/terrain.h"

namespace {

struct Face {
  const std::int32_t* indices;  // three vertex indices
  const float* corners[3];
};

// Every face of a mesh that only holds readable triangles; empty when another record is found.
bool readFaces(QxMeshPayload& mesh, std::vector<Face>& faces) {
  const std::size_t count = static_cast<std::size_t>(std::max(mesh.primitiveCount, 0));
  const std::size_t length = std::min(static_cast<std::size_t>(std::max(mesh.listLength, 0)), mesh.primitives.size());
  if (count * kQxTriangleWords > length) return false;
  faces.resize(count);
  for (std::size_t f = 0; f < count; ++f) {
    const std::int32_t* record = mesh.primitives.data() + f * kQxTriangleWords;
    faces[f].indices = record + 3;
    if (!QxMeshTriangleCorners(mesh, record, faces[f].corners)) return false;
  }
  return true;
}

bool holds(const Face& face, std::int32_t vertex) {
  return face.indices[0] == vertex || face.indices[1] == vertex || face.indices[2] == vertex;
}

// Faces without a shared vertex count as neighbours when some vertex heights differ by less
// than tolerance and some vertices lie closer than reach in x, y.
bool near(const Face& f, const Face& g, float reach, float tolerance) {
  bool level = false;
  bool close = false;
  for (const float* a : f.corners)
    for (const float* b : g.corners) {
      level = level || std::abs(a[2] - b[2]) < tolerance;
      close = close || QxVectorDistanceN(a, b, 2) < reach;
    }
  return level && close;
}

void buildNeighbours(QxTerrain& terrain, const std::vector<Face>& faces, float reach,
                     const std::vector<std::vector<std::int32_t>>& facesOfVertex) {
  const int count = static_cast<int>(faces.size());
  std::vector<int> listedFor(faces.size(), -1);  // the face whose entry already lists a face
  terrain.neighbourOffsets.resize(faces.size());
  terrain.neighbours.reserve(faces.size() * 8);
  for (int f = 0; f < count; ++f) {
    const Face& face = faces[static_cast<std::size_t>(f)];
    terrain.neighbourOffsets[static_cast<std::size_t>(f)] = static_cast<std::int32_t>(terrain.neighbours.size());
    const std::size_t countAt = terrain.neighbours.size();
    terrain.neighbours.push_back(0);
    const auto append = [&](int g) {
      if (g == f || listedFor[static_cast<std::size_t>(g)] == f) return;
      listedFor[static_cast<std::size_t>(g)] = f;
      terrain.neighbours.push_back(g);
    };
    for (const std::int32_t vertex : {face.indices[0], face.indices[1], face.indices[2]})
      for (const std::int32_t g : facesOfVertex[static_cast<std::size_t>(vertex)]) append(g);
    for (int g = 0; g < count; ++g)
      if (g != f && listedFor[static_cast<std::size_t>(g)] != f &&
          near(face, faces[static_cast<std::size_t>(g)], reach, terrain.tolerance))
        append(g);
    terrain.neighbours[countAt] = static_cast<std::int32_t>(terrain.neighbours.size() - countAt - 1);
  }
  terrain.neighbours.shrink_to_fit();
}

// An edge is a boundary edge when exactly one face holds both of its vertices.
void buildBoundaryEdges(QxTerrain& terrain, const std::vector<Face>& faces,
                        const std::vector<std::vector<std::int32_t>>& facesOfVertex) {
  for (const Face& face : faces)
    for (int k = 0; k < 3; ++k) {
      const std::int32_t a = face.indices[k];
      const std::int32_t b = face.indices[(k + 1) % 3];
      const auto& candidates = facesOfVertex[static_cast<std::size_t>(a)];
      const auto holders = std::count_if(candidates.begin(), candidates.end(),
                                         [&](std::int32_t g) { return holds(faces[static_cast<std::size_t>(g)], b); });
      if (holders == 1) terrain.edges.insert(terrain.edges.end(), {a, b, 0});
    }
}

}  // namespace

bool QxTerrainBuild(QxTerrain& terrain, QxMeshPayload& mesh, float reach) {
  std::vector<Face> faces;
  if (!readFaces(mesh, faces)) return false;
  terrain.faceCount = static_cast<std::int32_t>(faces.size());
  terrain.inverseAreas.resize(faces.size());
  terrain.normals.resize(faces.size() * 3);
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const float* const* p = faces[f].corners;
    const float area = QxTriangleArea2XY(p[0], p[1], p[2]);
    terrain.inverseAreas[f] = area != 0.0f ? 1.0f / area : 0.0f;
    const float u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const float v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    QxVectorCrossNormalized(terrain.normals.data() + f * 3, u, v);
  }
  // The faces using each vertex, in list order (a face appears once per vertex it uses).
  std::vector<std::vector<std::int32_t>> facesOfVertex(static_cast<std::size_t>(mesh.vertexCount));
  for (std::size_t f = 0; f < faces.size(); ++f)
    for (int k = 0; k < 3; ++k) {
      auto& list = facesOfVertex[static_cast<std::size_t>(faces[f].indices[k])];
      if (list.empty() || list.back() != static_cast<std::int32_t>(f)) list.push_back(static_cast<std::int32_t>(f));
    }
  buildNeighbours(terrain, faces, reach, facesOfVertex);
  buildBoundaryEdges(terrain, faces, facesOfVertex);
  return true;
}
