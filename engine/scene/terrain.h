// Terrains and model objects. Internal to the engine.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/qx_core.h"

struct QxNode;

struct QxTerrain {
  std::int32_t slot = 0;
  QxNode* mesh = nullptr;  // the ground mesh node
};
// A part of a model object owns one node.
struct QxModelPart {
  QxNode* node = nullptr;
};
struct QxModelObject {
  std::int32_t slot = 0;
  std::vector<QxModelPart> parts;
};
struct QxAttachModel {
  std::int32_t slot = 0;
  std::vector<QxModelPart> parts;
  std::vector<QxNode*> attached;  // attached nodes; an entry is null once detached
};

int QxTerrainDestroy(QxHandle terrain, int destroyMesh);  // 0 for an unknown handle
void QxModelDestroy(QxHandle model);
void QxAttachModelDestroy(QxHandle model);
// Removes node from the model's attached nodes: the node becomes a root node and its entry is
// cleared (the table shrinks when it was the last entry). Returns the attached count before the
// call, 0 for an unknown model.
int QxAttachModelDetachNode(QxHandle model, QxNode* node);
