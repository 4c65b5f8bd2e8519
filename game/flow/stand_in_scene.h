// What the game shows until its own stages exist: a lit cube turning in the default viewport.
#pragma once

namespace game {

// Builds the camera, the light and the cube and points the current viewport's camera at them.
void buildStandInScene();
// Turns the cube one step and renders the current viewport.
void renderStandInScene();

}  // namespace game
