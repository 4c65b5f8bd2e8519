// The per-face data of a terrain: inverse areas, normals, neighbour lists and boundary edges.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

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
bool nearFaces(const Face& f, const Face& g, float reach, float tolerance) {
  bool level = false;
  bool close = false;
  for (const float* a : f.corners)
    for (const float* b : g.corners) {
      level = level || std::abs(a[2] - b[2]) < tolerance;
      close = close || QxVectorDistanceN(a, b, 2) < reach;
    }
  return level && close;
}

// The faces that may lie within reach of a face, found through a grid of square cells a
// little wider than reach over the vertices' x, y: two vertices closer than reach lie in the
// same or in touching cells. The grid only narrows the search; nearFaces still decides.
// Every face is a candidate when reach is infinite or the vertices lie so many cells apart
// that a cell number would lose its precision; none is when reach is not positive.
class TerrainReachGrid {
 public:
  enum class Search { None, Grid, Everything };

  TerrainReachGrid(const std::vector<Face>& faces, float reach) {
    if (!(reach > 0.0f)) return;
    search_ = Search::Everything;
    if (!std::isfinite(reach)) return;
    cellSize_ = static_cast<double>(reach) * (1.0 + 1e-6);
    for (std::size_t f = 0; f < faces.size(); ++f)
      for (const float* corner : faces[f].corners) {
        Cell at;
        if (!cellOf(corner, at)) continue;  // a vertex with an infinite or lost coordinate is never within reach
        if (std::abs(at.column) > kMaxCellNumber || std::abs(at.row) > kMaxCellNumber) {
          cells_.clear();
          return;
        }
        std::vector<std::int32_t>& cell = cells_[keyOf(at.column, at.row)];
        if (cell.empty() || cell.back() != static_cast<std::int32_t>(f)) cell.push_back(static_cast<std::int32_t>(f));
      }
    search_ = Search::Grid;
  }

  Search search() const { return search_; }

  // The faces with a vertex in a cell touching the cell of one of face's vertices, in
  // ascending order, each once.
  void candidates(const Face& face, std::vector<std::int32_t>& out) const {
    out.clear();
    for (const float* corner : face.corners) {
      Cell at;
      if (!cellOf(corner, at)) continue;
      for (std::int64_t column = at.column - 1; column <= at.column + 1; ++column)
        for (std::int64_t row = at.row - 1; row <= at.row + 1; ++row) {
          const auto found = cells_.find(keyOf(column, row));
          if (found != cells_.end()) out.insert(out.end(), found->second.begin(), found->second.end());
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }

 private:
  struct Cell {
    std::int64_t column = 0, row = 0;
  };
  // Far below the cell numbers at which x / cell size loses the precision that keeps two
  // vertices within reach in touching cells.
  static constexpr std::int64_t kMaxCellNumber = 1000000;

  static std::int64_t keyOf(std::int64_t column, std::int64_t row) { return column * 4 * kMaxCellNumber + row; }

  bool cellOf(const float* corner, Cell& at) const {
    const double column = std::floor(static_cast<double>(corner[0]) / cellSize_);
    const double row = std::floor(static_cast<double>(corner[1]) / cellSize_);
    if (!std::isfinite(column) || !std::isfinite(row)) return false;
    const double limit = 2.0 * static_cast<double>(kMaxCellNumber);
    at.column = static_cast<std::int64_t>(std::clamp(column, -limit, limit));
    at.row = static_cast<std::int64_t>(std::clamp(row, -limit, limit));
    return true;
  }

  Search search_ = Search::None;
  double cellSize_ = 0.0;
  std::unordered_map<std::int64_t, std::vector<std::int32_t>> cells_;
};

void buildNeighbours(QxTerrain& terrain, const std::vector<Face>& faces, float reach,
                     const std::vector<std::vector<std::int32_t>>& facesOfVertex) {
  const int count = static_cast<int>(faces.size());
  std::vector<int> listedFor(faces.size(), -1);  // the face whose entry already lists a face
  terrain.neighbourOffsets.resize(faces.size());
  terrain.neighbours.reserve(faces.size() * 8);
  const TerrainReachGrid grid(faces, reach);
  std::vector<std::int32_t> candidates;
  if (grid.search() == TerrainReachGrid::Search::Everything) {
    candidates.resize(faces.size());
    for (int g = 0; g < count; ++g) candidates[static_cast<std::size_t>(g)] = g;
  }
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
    if (grid.search() == TerrainReachGrid::Search::Grid) grid.candidates(face, candidates);
    for (const std::int32_t g : candidates)
      if (g != f && listedFor[static_cast<std::size_t>(g)] != f &&
          nearFaces(face, faces[static_cast<std::size_t>(g)], reach, terrain.tolerance))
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
