// Read-outs and limits on nodes: how many triangles a mesh draws and a camera's projection.
#include <algorithm>

#include "engine/scene/node.h"

void QxMeshSetFaceLimit(QxNodeHandle node, int limit) {
  QxMeshPayload* mesh = QxNodeMesh(QxNodeResolve(node));
  if (mesh) mesh->drawLimit = limit < 0 ? 0 : std::min(limit, mesh->primitiveCount);
}

void QxCameraGetProjection(QxNodeHandle node, float* out) {
  const QxCameraPayload* camera = QxNodeCamera(QxNodeResolve(node));
  if (camera && out) std::copy(std::begin(camera->projection), std::end(camera->projection), out);
}
