/*
 * Pure functions on float arrays: quaternion slerp and conversion, a 3x3 matrix product, vector
 * helpers, and containment and crossing tests for quad prisms, boxes and polygons. Two functions
 * call the scene engine: BuildQuadPrismMesh turns a quad region into a hidden mesh node, and
 * CollectMeshOutlineChains asks a temporary terrain for a mesh's edges and joins them into outline
 * chains. PointInPolygonSet then tests points against those chains. The file-local cross, dot and
 * difference helpers serve the triangle and box tests.
 */
#include "game/components/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "game/components/vector_math.h"

namespace game {

void QuatSlerp(const float* from, const float* to, float t, float* out) {
  // A null from stands for the identity (0, 0, 0, 1), so the dot product reduces to to[3].
  float cosine = from ? from[0] * to[0] + from[1] * to[1] + from[2] * to[2] + from[3] * to[3] : to[3];
  float sign = 1.0f;
  // A negative cosine puts the two on opposite hemispheres; since q and -q give the same rotation,
  // negating to's weight takes the shorter arc.
  if (cosine < 0.0f) {
    sign = -1.0f;
    cosine = -cosine;
  }
  float a, b;
  // a weights from and b weights to in the blend below.
  SlerpWeights(cosine, t, &a, &b);
  b *= sign;
  if (from) {
    for (int i = 0; i < 4; ++i) out[i] = a * from[i] + b * to[i];
  } else {
    // The identity has only a w term, so x, y and z come from to alone and a is added to w.
    for (int i = 0; i < 3; ++i) out[i] = b * to[i];
    out[3] = a + b * to[3];
  }
}

void QuatToMat33(float* out, const float* q) {
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  out[0] = 1.0f - 2.0f * (y * y + z * z);
  out[1] = 2.0f * (x * y - z * w);
  out[2] = 2.0f * (x * z + y * w);
  out[3] = 2.0f * (x * y + z * w);
  out[4] = 1.0f - 2.0f * (x * x + z * z);
  out[5] = 2.0f * (y * z - x * w);
  out[6] = 2.0f * (x * z - y * w);
  out[7] = 2.0f * (y * z + x * w);
  out[8] = 1.0f - 2.0f * (x * x + y * y);
}

void Mat33Multiply(float* out, const float* a, const float* b) {
  // Built in a temporary so out may alias a or b.
  float product[9];
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      product[row * 3 + column] =
          a[row * 3] * b[column] + a[row * 3 + 1] * b[3 + column] + a[row * 3 + 2] * b[6 + column];
  std::copy(product, product + 9, out);
}

void QuatFromAxisAngle(float radians, float x, float y, float z, float* out) {
  // The axis is not normalised here; only a unit axis gives a unit quaternion.
  const float s = std::sin(radians * 0.5f);
  out[0] = s * x;
  out[1] = s * y;
  out[2] = s * z;
  out[3] = std::cos(radians * 0.5f);
}

float Vec3Distance(const float* a, const float* b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

namespace {

// All three components are computed before any is written, so out may alias u or v.
void GeometryCross(float* out, const float* u, const float* v) {
  const float x = u[1] * v[2] - u[2] * v[1];
  const float y = u[2] * v[0] - u[0] * v[2];
  const float z = u[0] * v[1] - u[1] * v[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

float GeometryDot(const float* u, const float* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

void GeometryDifference(float* out, const float* a, const float* b) {
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}

}  // namespace

// Edges b - a and c - a, so the normal follows the right-hand rule over a, b, c.
void TriangleNormal(float* out, const float* a, const float* b, const float* c) {
  float ab[3], ac[3];
  GeometryDifference(ab, b, a);
  GeometryDifference(ac, c, a);
  GeometryCross(out, ab, ac);
}

bool IsSameDirection(const float* u, const float* v) { return GeometryDot(u, v) > 0.0f; }

bool PointInQuadPrism(const float* p, const float* quad) {
  struct Corner {
    float x, y;
  };
  const Corner c0{quad[0], quad[1]}, c1{quad[2], quad[3]}, c2{quad[4], quad[5]}, c3{quad[6], quad[7]};
  const float zMin = quad[8], zMax = quad[9];
  if (!(zMin < p[2] && p[2] < zMax)) return false;
  // The bounding-box test uses corners 2 and 0 for y and corners 3 and 1 for x, rejecting most
  // points before any edge crossing is computed.
  if (!(c2.y < p[1] && p[1] < c0.y) || !(c3.x < p[0] && p[0] < c1.x)) return false;

  // Edges whose drop in y is at most kFlat count as horizontal; dividing by such a height would
  // blow up.
  constexpr float kFlat = 0.00001f;
  // Whether the horizontal line through p crosses the edge from `from` to `to` (over the
  // height h) at a fraction strictly inside it, and whether that crossing lies right of p.
  const auto crossing = [p](Corner from, Corner to, float h, bool* within) {
    // t is the fraction from from.y down to p's row; e.g. from.y 10, p.y 7 and h 6 give t 0.5, so
    // the crossing lies halfway along the edge.
    const float t = (from.y - p[1]) / h;
    *within = t > 0.0f && t < 1.0f;
    return *within && from.x + t * (to.x - from.x) > p[0];
  };
  int count = 0;
  // h1 is the drop from corner 0 to corner 1; the opposite edge from 3 to 2 is parallel, so the
  // same height serves both.
  const float h1 = c0.y - c1.y;
  if (h1 > kFlat) {
    bool firstWithin, secondWithin;
    const bool first = crossing(c0, c1, h1, &firstWithin);
    const bool second = crossing(c3, c2, h1, &secondWithin);
    // When both parallel edges are crossed inside, p lies between them exactly when one crossing
    // is right of p.
    if (firstWithin && secondWithin) return first != second;
    count += first + second;
  }
  const float h2 = c0.y - c3.y;
  // With edges 0-3 and 1-2 flat the point is reported outside.
  if (!(h2 > kFlat)) return false;
  bool within;
  count += crossing(c0, c3, h2, &within);
  count += crossing(c1, c2, h2, &within);
  // An odd number of crossings right of p means inside, as in ray casting.
  return count % 2 == 1;
}

bool SegmentHitsBoxSides(const float* start, const float* end, const float* centre, const float* half) {
  const float x0 = centre[0] - half[0], x1 = centre[0] + half[0];
  const float y0 = centre[1] - half[1], y1 = centre[1] + half[1];
  const float z0 = centre[2] - half[2], z1 = centre[2] + half[2];
  // The faces facing -x, +x, -y and +y, each as four corners going round it.
  const float faces[4][4][3] = {
      {{x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}},
      {{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}},
      {{x0, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}},
      {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}},
  };
  float d[3];
  GeometryDifference(d, end, start);
  for (const auto& face : faces) {
    float normal[3];
    TriangleNormal(normal, face[0], face[1], face[2]);
    // k is the segment's rate along the normal; near zero the segment runs parallel to the face
    // and cannot cross it.
    const float k = GeometryDot(normal, d);
    if (std::abs(k) <= 0.00001f) continue;
    float toFace[3];
    GeometryDifference(toFace, face[0], start);
    // u is the fraction of the segment at which it meets the face's plane: normal·(face[0] -
    // start) / normal·d.
    const float u = GeometryDot(normal, toFace) / k;
    // Near the ends the hit is dropped, so a segment starting or stopping on a face does not
    // count.
    if (!(u >= 0.0001f && u <= 0.9999f)) continue;
    const float hit[3] = {start[0] + u * d[0], start[1] + u * d[1], start[2] + u * d[2]};
    bool onFace = true;
    // The hit is on the face when, for each edge in turn, edge × toHit points along the normal,
    // that is the hit lies on the inner side given the corners' winding.
    for (int j = 0; j < 4 && onFace; ++j) {
      float edge[3], toHit[3], turn[3];
      GeometryDifference(edge, face[(j + 1) % 4], face[j]);
      GeometryDifference(toHit, hit, face[j]);
      GeometryCross(turn, edge, toHit);
      onFace = IsSameDirection(normal, turn);
    }
    if (onFace) return true;
  }
  return false;
}

bool PointInPolygon(int vertexCount, const float* vertices, const float* point) {
  if (vertexCount <= 0 || !vertices) return false;
  const float px = point[0], py = point[1];
  bool inside = false;
  // Starts with the closing edge from the last vertex back to the first.
  const float* previous = vertices + (vertexCount - 1) * 3;
  for (int i = 0; i < vertexCount; ++i) {
    const float* current = vertices + i * 3;
    const float lowY = std::min(previous[1], current[1]);
    const float highY = std::max(previous[1], current[1]);
    // Half-open y range: a vertex shared by two edges counts once, and a horizontal edge, whose
    // range is empty, never counts.
    if (lowY <= py && py < highY) {
      // A point on the edge's left end, or right of the whole edge, is not left of it.
      if (px < std::min(previous[0], current[0])) {
        // Left of both ends: the edge is crossed right of the point without computing where.
        inside = !inside;
      } else if (px < std::max(previous[0], current[0])) {
        // Between the ends' x values the crossing is interpolated on the point's row; the divisor
        // is not zero because the y range is not empty.
        const float edgeX =
            previous[0] + (py - previous[1]) * (current[0] - previous[0]) / (current[1] - previous[1]);
        if (px < edgeX) inside = !inside;
      }
    }
    previous = current;
  }
  return inside;
}

bool PointInPolygonSet(const OutlineList& set, const float* point, int parity) {
  int containing = 0;
  for (const OutlineChain& chain : set.chains) {
    // With parity 0 the first containing chain decides; otherwise every chain is tested and
    // counted.
    if (!PointInPolygon(chain.vertexCount, set.ChainVertices(chain), point)) continue;
    if (!parity) return true;
    ++containing;
  }
  return containing % 2 == 1;
}

QxNodeHandle BuildQuadPrismMesh(const float* quad, const float* colour) {
  static constexpr float kDefaultColour[3] = {0.0f, 1.0f, 1.0f};
  const float* tint = colour ? colour : kDefaultColour;
  float vertices[8 * kMeshVertexFloats] = {};
  for (int level = 0; level < 2; ++level) {
    for (int corner = 0; corner < 4; ++corner) {
      // Vertex level * 4 + corner: corners 0-3 at the z minimum quad[8], 4-7 at the z maximum
      // quad[9]; position first, colour in the next three floats, the rest zero.
      float* vertex = vertices + (level * 4 + corner) * kMeshVertexFloats;
      vertex[0] = quad[corner * 2];
      vertex[1] = quad[corner * 2 + 1];
      vertex[2] = quad[8 + level];
      std::copy(tint, tint + 3, vertex + 3);
    }
  }
  // The corners run clockwise seen from above (greatest y, greatest x, least y, least x):
  // bottom 0-3, top 4-7; every triangle faces outwards.
  std::vector<std::int32_t> words;
  const auto triangle = [&words](std::int32_t a, std::int32_t b, std::int32_t c) {
    // Each triangle is six words ending in its three vertex indices, which is why the triangle
    // count below is the word count over six.
    words.insert(words.end(), {kQxPrimitiveTriangle, -1, 0, a, b, c});
  };
  triangle(0, 1, 2);
  triangle(0, 2, 3);
  triangle(4, 7, 6);
  triangle(4, 6, 5);
  // Each side takes a corner i and the next j = (i + 1) % 4; e.g. i 3 and j 0 give triangles 3-7-4
  // and 3-4-0.
  for (std::int32_t i = 0; i < 4; ++i) {
    const std::int32_t j = (i + 1) % 4;
    triangle(i, 4 + i, 4 + j);
    triangle(i, 4 + j, j);
  }
  QxNodeBegin(QX_NODE_MESH);
  QxMeshSetFlags(0, kQxMeshLit);
  QxMeshAppendGeometry(0, vertices, 8, words.data(), static_cast<int>(words.size()),
                       static_cast<int>(words.size() / 6), 1);
  const QxNodeHandle node = QxNodeCreate(0);
  QxNodeSetVisible(node, 0);
  return node;
}

int CollectMeshOutlineChains(QxNodeHandle mesh, OutlineList& list) {
  // A temporary terrain finds the mesh's boundary edges; it is destroyed without the mesh.
  const QxTerrainHandle terrain = QxTerrainCreate(mesh, 10.0f, 10.0f);
  if (!terrain) return 0;
  int edgeCount = 0;
  const std::int32_t* edgeWords = QxTerrainGetEdges(terrain, &edgeCount);
  int vertexCount = 0;
  int stride = 0;
  const float* meshVertices = QxMeshGetVertices(mesh, &vertexCount, nullptr, &stride);

  std::vector<std::pair<std::int32_t, std::int32_t>> edges;
  // Each edge is three words, the first two its vertex indices; a null edge list gives no edges.
  for (int e = 0; edgeWords && e < edgeCount; ++e) edges.emplace_back(edgeWords[e * 3], edgeWords[e * 3 + 1]);

  // Joins the edges into chains: each edge is followed by a later one that starts where it
  // ends (turned round when it ends there); where none does, the next edge starts a chain.
  std::vector<int> chainLengths;
  if (!edges.empty()) chainLengths.push_back(1);
  // For each k, a later edge touching edge k's end is flipped if needed and moved to slot k + 1,
  // so chains build up in place; e.g. (1,2), (3,2), (3,1) become (1,2), (2,3), (3,1), one chain of
  // three.
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    const std::int32_t joint = edges[k].second;
    bool found = false;
    for (std::size_t j = k + 1; j < edges.size(); ++j) {
      if (edges[j].second == joint) std::swap(edges[j].first, edges[j].second);
      if (edges[j].first == joint) {
        std::swap(edges[j], edges[k + 1]);
        found = true;
        break;
      }
    }
    if (found) {
      ++chainLengths.back();
    } else {
      chainLengths.push_back(1);
    }
  }

  std::size_t edge = 0;
  for (const int length : chainLengths) {
    // Each chain records its length and the position of its first vertex in the shared array
    // (floats over 3), so chains already in the list stay valid.
    list.chains.push_back({length, static_cast<int>(list.vertices.size() / 3)});
    for (int i = 0; i < length; ++i, ++edge) {
      // Only each edge's first vertex is stored, so a chain of n edges gives n vertices and the
      // polygon tests close it back to its first.
      const std::int32_t index = edges[edge].first;
      // An index outside the mesh's vertices, or no vertex array, gives (0, 0, 0) instead of a
      // read outside it.
      const bool valid = meshVertices && index >= 0 && index < vertexCount;
      for (int axis = 0; axis < 3; ++axis)
        list.vertices.push_back(valid ? meshVertices[static_cast<std::size_t>(index) * stride + axis] : 0.0f);
    }
  }
  // The result of destroying the terrain is what the function returns.
  return QxTerrainDestroy(terrain, 0);
}

}  // namespace game
