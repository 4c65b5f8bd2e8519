// Effect scenes of flat square pieces: a 150 x 112.5 panel (the 4:3 screen) cut into pieces,
// each its own object, for the screen transitions that break the grabbed screen apart.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/scene_writer.h"

namespace formats {

// One flat rectangle from (x0, y0), facing +z (or -z when `facingBack`), with the texture
// coordinates of the panel area it covers: u = 0 on the left edge, v = 0 on the top edge.
SbObject panelPiece(const std::string& name, float x0, float y0, float width, float height, bool facingBack = false);

// The whole panel as one piece.
SbObject wholePanel(const std::string& name, bool facingBack = false);

// Appends the panel cut into columns x rows pieces, row by row from the bottom.
void addPanelPieces(SbScene& scene, int columns, int rows);

// The binary scene of the panel cut into columns x rows pieces.
std::vector<std::uint8_t> pieceSceneBytes(int columns, int rows);

}  // namespace formats
