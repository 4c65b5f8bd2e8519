/*
 * Keeps a camera's lens, film, field of view, aspect and clip distances, and rebuilds its
 * projection matrix and view planes after every change. Lens and field of view are kept
 * consistent: setting either one derives the other. The lens and field-of-view setters always
 * build a perspective projection. The kind and clip setters build perspective only when
 * projectionKind is 1, and orthographic otherwise.
 */
#include <cmath>

#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/math/view_volume.h"
#include "engine/scene/node.h"

namespace {
constexpr float kInchesPerMm = 0.03937008f;
// Half the film width of 0.86 inches in mm: lens = this / tan(half the field of view).
constexpr float kHalfFilmMm = 10.922f;
constexpr float kStandardFilm = 0.86f;

QxCameraPayload* cameraOf(QxNodeHandle node) { return QxNodeCamera(QxNodeResolve(node)); }
}  // namespace

float QxCameraFieldOfViewFromLens(float lens, float film) {
  // Film is in inches and lens in mm: lens 10.922 with film 0.86 gives 0.86 / (2 * 0.43) = 1, so
  // atan is 45 degrees and the field of view is 90.
  return 2.0f * std::atan(film / (2.0f * lens * kInchesPerMm)) * kQxRadiansToDegrees;
}

void QxCameraRebuild(QxCameraPayload& camera, bool forcePerspective) {
  // forcePerspective overrides an orthographic kind.
  if (forcePerspective || camera.projectionKind == 1)
    QxMatrix4Perspective(camera.projection, camera.aspect, camera.lens, camera.film, camera.nearZ, camera.farZ,
                         camera.window[0], camera.window[1], camera.window[2], camera.window[3]);
  else
    QxMatrix4Ortho(camera.projection, camera.aspect, camera.nearZ, camera.farZ, camera.orthoWidth);
  QxCameraUpdatePlanes(&camera);
}

void QxCameraSetProjectionKind(QxNodeHandle node, int kind) {
  QxCameraPayload* camera = cameraOf(node);
  if (!camera) return;
  camera->projectionKind = kind;
  QxCameraRebuild(*camera, false);
}

void QxCameraSetLens(QxNodeHandle node, float aspect, float lens, float film) {
  QxCameraPayload* camera = cameraOf(node);
  if (!camera) return;
  camera->aspect = aspect;
  camera->lens = lens;
  camera->film = film;
  camera->fieldOfView = QxCameraFieldOfViewFromLens(lens, film);
  QxCameraRebuild(*camera, true);
}

void QxCameraSetFieldOfView(QxNodeHandle node, float aspect, float degrees) {
  QxCameraPayload* camera = cameraOf(node);
  if (!camera) return;
  camera->aspect = aspect;
  camera->fieldOfView = degrees;
  camera->film = kStandardFilm;
  // For 90 degrees, tan(45) = 1, giving a lens of 10.922 mm with the standard 0.86-inch film.
  camera->lens = kHalfFilmMm / std::tan(degrees * kQxHalfDegreesToRadians);
  QxCameraRebuild(*camera, true);
}

void QxCameraSetClipPlanes(QxNodeHandle node, float nearZ, float farZ) {
  QxCameraPayload* camera = cameraOf(node);
  if (!camera) return;
  // Without hardware rendering the near plane is held at 1 or more; the negated test also replaces
  // NaN.
  if (!g_qx.hardwareRendering && !(nearZ > 1.0f)) nearZ = 1.0f;
  camera->nearZ = nearZ;
  camera->farZ = farZ;
  QxCameraRebuild(*camera, false);
}
