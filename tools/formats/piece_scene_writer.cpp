/*
 * Builds flat rectangular pieces of a 150 by 112.5 panel centred on the origin, each one an object
 * with one material, four vertices and two triangles. wholePanel and addPanelPieces both build
 * their pieces through panelPiece, and pieceSceneBytes cuts a panel into a new empty scene and
 * serializes it with sbBinaryScene.
 */
#include "tools/formats/piece_scene_writer.h"

#include <string>
#include <utility>

namespace formats {
namespace {
constexpr float kPieceSceneWidth = 150.0f;
constexpr float kPieceSceneHeight = 112.5f;
}  // namespace

SbObject panelPiece(const std::string& name, float x0, float y0, float width, float height, bool facingBack) {
  SbObject piece;
  piece.name = name;
  piece.materials.resize(1);
  piece.texCoords = true;
  for (const auto& corner : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}}) {
    SbVertex vertex;
    const float x = x0 + static_cast<float>(corner.first) * width;
    const float y = y0 + static_cast<float>(corner.second) * height;
    vertex.position = {x, y, 0};
    // u and v map the panel's extent to 0..1, with v flipped so that the top edge (y = 56.25) gets
    // v = 0; the bottom-left corner (-75, -56.25) gives u = 0, v = 1.
    vertex.uv = {(x + kPieceSceneWidth / 2) / kPieceSceneWidth, 1.0f - (y + kPieceSceneHeight / 2) / kPieceSceneHeight};
    piece.vertices.push_back(vertex);
  }
  // The corners run counter-clockwise when seen from +z, and the back-facing variant reverses the
  // winding of each triangle.
  piece.faces = facingBack ? std::vector<SbFace>{{0, {0, 2, 1}}, {0, {0, 3, 2}}}
                           : std::vector<SbFace>{{0, {0, 1, 2}}, {0, {0, 2, 3}}};
  return piece;
}

SbObject wholePanel(const std::string& name, bool facingBack) {
  return panelPiece(name, -kPieceSceneWidth / 2, -kPieceSceneHeight / 2, kPieceSceneWidth, kPieceSceneHeight, facingBack);
}

void addPanelPieces(SbScene& scene, int columns, int rows) {
  const float width = kPieceSceneWidth / static_cast<float>(columns);
  const float height = kPieceSceneHeight / static_cast<float>(rows);
  const std::size_t first = scene.objects.size();
  // Names count only the pieces added here, starting at piece0. In a 2 x 2 cut each piece is 75 by
  // 56.25, and piece n sits at row n / 2, column n % 2.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      scene.objects.push_back(panelPiece("piece" + std::to_string(scene.objects.size() - first),
                                         -kPieceSceneWidth / 2 + static_cast<float>(c) * width,
                                         -kPieceSceneHeight / 2 + static_cast<float>(r) * height, width, height));
}

std::vector<std::uint8_t> pieceSceneBytes(int columns, int rows) {
  SbScene scene;
  addPanelPieces(scene, columns, rows);
  return sbBinaryScene(scene);
}

}  // namespace formats
