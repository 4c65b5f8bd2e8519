// Interim: materials and lightmaps of models arrive with the material and texture calls.
#include "engine/assets/model_data.h"

std::int32_t QxModelMaterialCreate(const QxModelMaterial&, bool) { return -1; }
bool QxModelAttachLightMap(QxMeshPayload&, const QxModelMesh&, const std::vector<std::int32_t>&) { return true; }
