// Lens geometry and view-volume planes of camera nodes. Internal to the engine.
#pragma once

struct QxCameraPayload;

constexpr float kQxTwiceInchesPerMm = 0.07874016f;  // 2 / 25.4: film widths are inches, lenses mm

// Edges of the view at the near plane for a lens, film width, near distance and aspect,
// cut to the viewing window (x start, y start, x span, y span in -1..1).
struct QxLensBounds {
  float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
};
void QxLensExtents(float lens, float film, float nearZ, float aspect, const float* window, QxLensBounds* out);

// Fills the six view-volume planes of a camera payload from its kind, lens and clip distances.
void QxCameraUpdatePlanes(QxCameraPayload* camera);
