// The grid and quad meshes of engine_helpers.h and the edits of quad vertices.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/qx_render.h"
#include "game/components/engine_helpers.h"

namespace game {

namespace {

// Used as the quad's default corner colour and as all four colours of its material.
constexpr float kWhiteColour[3] = {1.0f, 1.0f, 1.0f};

void AppendMeshVertex(std::vector<float>& vertices, float x, float y, float u, float v) {
  // Eight floats per vertex: x, y, a zero z, then 0, 0, 1 in floats 3 to 5, then u and v.
  vertices.insert(vertices.end(), {x, y, 0.0f, 0.0f, 0.0f, 1.0f, u, v});
}

void AppendMeshTriangle(std::vector<std::int32_t>& words, QxHandle material, std::int32_t first) {
  // Six words per triangle: primitive kind, material, a zero, then three consecutive vertex
  // indices starting at `first`.
  words.insert(words.end(), {kQxPrimitiveTriangle, static_cast<std::int32_t>(material), 0, first, first + 1, first + 2});
}

QxHandle CreateGridMaterial(const char* textureName, int renderTarget, int textureSize) {
  const float ambient[3] = {0.4f, 0.4f, 0.4f};
  const float diffuse[3] = {0.2f, 0.2f, 0.2f};
  const float specular[3] = {0.1f, 0.1f, 0.1f};
  const float emissive[3] = {0.2f, 0.2f, 0.2f};
  constexpr float kPower = 32.0f;
  if (!renderTarget) return QxMaterialCreate(ambient, diffuse, specular, emissive, kPower, textureName, 0, 0, 0, 0, 0);
  const QxHandle material = QxMaterialCreateRenderTexture(ambient, diffuse, specular, emissive, kPower, textureName,
                                                          textureSize, textureSize);
  // A render-target material is prepared only when its creation succeeded. Its texture is square,
  // textureSize on each side.
  if (material) QxMaterialPrepareRenderTarget(material);
  return material;
}

// Calls edit(x, y) on every vertex of the node's current frame.
template <typename Edit>
void EditVerticesXY(QxNodeHandle node, Edit edit) {
  int count = 0;
  int stride = 0;
  float* vertices = QxMeshGetVertices(node, &count, nullptr, &stride);
  if (!vertices) return;
  // The stride is in floats, so x sits at offset 0 and y at offset 1 of each vertex. A node
  // without vertices is left alone.
  for (int i = 0; i < count; ++i) edit(vertices[i * stride], vertices[i * stride + 1]);
}

}  // namespace

QxNodeHandle CreateGridMesh(int columns, int rows, float width, float depth, const char* textureName,
                            int renderTarget, int textureSize) {
  // Columns and rows count vertices along each side, so each needs at least 2. For example, 5
  // columns over a width of 8 make 4 cells, each 2 wide, from -4 to 4.
  if (columns < 2 || rows < 2 || width * depth == 0.0f) return 0;
  const int cellsAcross = columns - 1;
  const int cellsDown = rows - 1;
  const float cellWidth = width / static_cast<float>(cellsAcross);
  const float cellDepth = depth / static_cast<float>(cellsDown);
  const QxHandle material = CreateGridMaterial(textureName, renderTarget, textureSize);

  std::vector<float> vertices;
  std::vector<std::int32_t> words;
  // No vertices are shared: each cell adds 6 vertices and 2 triangles of 6 words.
  vertices.reserve(static_cast<std::size_t>(cellsAcross) * cellsDown * 6 * kMeshVertexFloats);
  words.reserve(static_cast<std::size_t>(cellsAcross) * cellsDown * 2 * 6);
  for (int row = 0; row < cellsDown; ++row) {
    for (int column = 0; column < cellsAcross; ++column) {
      const float x0 = -0.5f * width + static_cast<float>(column) * cellWidth;
      // The grid is centred on the origin, with the depth laid along y.
      const float y0 = -0.5f * depth + static_cast<float>(row) * cellDepth;
      const float x1 = x0 + cellWidth;
      const float y1 = y0 + cellDepth;
      // The texture spans the whole grid once. Column 1 of 4 covers u from 0.25 to 0.5.
      const float u0 = static_cast<float>(column) / static_cast<float>(cellsAcross);
      const float v0 = static_cast<float>(row) / static_cast<float>(cellsDown);
      const float u1 = static_cast<float>(column + 1) / static_cast<float>(cellsAcross);
      const float v1 = static_cast<float>(row + 1) / static_cast<float>(cellsDown);
      // Counter-clockwise seen from +z.
      const auto first = static_cast<std::int32_t>(vertices.size() / kMeshVertexFloats);
      AppendMeshVertex(vertices, x0, y0, u0, v0);
      AppendMeshVertex(vertices, x1, y0, u1, v0);
      AppendMeshVertex(vertices, x1, y1, u1, v1);
      AppendMeshTriangle(words, material, first);
      AppendMeshVertex(vertices, x0, y0, u0, v0);
      AppendMeshVertex(vertices, x1, y1, u1, v1);
      AppendMeshVertex(vertices, x0, y1, u0, v1);
      AppendMeshTriangle(words, material, first + 3);
    }
  }
  QxNodeBegin(QX_NODE_MESH);
  // The triangle count passed is the word count divided by 6.
  QxMeshAppendGeometry(0, vertices.data(), static_cast<int>(vertices.size() / kMeshVertexFloats), words.data(),
                       static_cast<int>(words.size()), static_cast<int>(words.size() / 6), 1);
  return QxNodeCreate(0);
}

QxNodeHandle CreateTexturedQuadNode(float x, float y, float width, float height, float depth,
                                    const char* textureName, const float* cornerColour, int frames, int firstLevel,
                                    int levelCount, int flipHorizontal, int flipVertical) {
  // A null corner colour falls back to white.
  const float* colour = cornerColour ? cornerColour : kWhiteColour;
  const QxHandle material = QxMaterialCreateEx(kWhiteColour, kWhiteColour, kWhiteColour, kWhiteColour, 32.0f,
                                               textureName, frames, firstLevel, levelCount, 0, 0, 0, 0);
  // A flip swaps the 0 and 1 texture coordinates on that axis.
  const float left = flipHorizontal ? 1.0f : 0.0f;
  const float top = flipVertical ? 1.0f : 0.0f;
  // Screen-space corners (x, y, depth and reciprocal w) in kQuadCorners order, whose turn
  // the renderer takes for a front face.
  float points[16];
  float texcoords[8];
  for (int i = 0; i < 4; ++i) {
    const float cornerX = kQuadCorners[i][0], cornerY = kQuadCorners[i][1];
    const float corner[4] = {x + cornerX * width, y + cornerY * height, depth, 1.0f};
    std::copy_n(corner, 4, points + 4 * i);
    texcoords[2 * i] = cornerX == 0 ? left : 1.0f - left;
    texcoords[2 * i + 1] = cornerY == 0 ? top : 1.0f - top;
  }
  const float colours[12] = {colour[0], colour[1], colour[2], colour[0], colour[1], colour[2],
                             colour[0], colour[1], colour[2], colour[0], colour[1], colour[2]};
  QxNodeBegin(QX_NODE_MESH);
  QxMeshSetFlags(0, kQxMeshScreenSpace);
  QxMeshAddPolygon(0, points, colours, texcoords, 4, material, 0);
  const QxNodeHandle node = QxNodeCreate(0);
  QxNodeSetRenderOption(node, 4, 0);
  return node;
}

void MeshOffsetVerticesXY(QxNodeHandle node, float dx, float dy) {
  EditVerticesXY(node, [dx, dy](float& x, float& y) {
    x += dx;
    y += dy;
  });
}

void MeshScaleVerticesXY(QxNodeHandle node, float sx, float sy) {
  EditVerticesXY(node, [sx, sy](float& x, float& y) {
    x *= sx;
    y *= sy;
  });
}

void MeshRotateVerticesXY(QxNodeHandle node, float radians, float cx, float cy) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  EditVerticesXY(node, [=](float& x, float& y) {
    const float dx = x - cx;
    const float dy = y - cy;
    // Vertices within about 0.0003 of the centre, where the squared distance is under 1e-7, are
    // left where they are.
    if (dx * dx + dy * dy < 1e-7f) return;
    // A 2D rotation about (cx, cy): at 90 degrees, (cx + 1, cy) moves to (cx, cy + 1).
    x = cx + dx * c - dy * s;
    y = cy + dx * s + dy * c;
  });
}

float* MeshSetQuadUV(QxNodeHandle node, float u, float v, float width, float height) {
  int count = 0;
  int stride = 0;
  float* vertices = QxMeshGetVertices(node, &count, nullptr, &stride);
  // At least four vertices are needed, and only the first four get new texture coordinates in
  // floats 6 and 7. The vertex array is returned so the caller can edit further, or nullptr when
  // nothing changed.
  if (!vertices || count < 4) return nullptr;
  for (int i = 0; i < 4; ++i) {
    vertices[i * stride + 6] = u + kQuadCorners[i][0] * width;
    vertices[i * stride + 7] = v + kQuadCorners[i][1] * height;
  }
  return vertices;
}

}  // namespace game
