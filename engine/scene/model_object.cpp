// Model objects of both kinds: destruction and detaching attached nodes.
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/scene/node.h"
#include "engine/scene/terrain.h"
#include "engine/scene/transform.h"

namespace {
// Every object forgets the node before it goes, so a node held twice is destroyed once.
void destroyNode(QxNode* node) {
  if (!node) return;
  QxModelsForgetNode(node);
  QxNodeDestroy(QxNodeHandleOf(node));
}

// The root node, then every part with its node and blocks; the shared blocks are released
// (freed when no copy of the object still holds them).
void destroyContents(QxModelRecord& model) {
  destroyNode(model.root);
  for (const QxModelPart& part : model.parts) destroyNode(part.node);
  model.parts.clear();
  model.sharedBlocks.clear();
  for (QxModelBlock& block : model.extraBlocks) block.reset();
}

void forgetIn(QxModelRecord& model, const QxNode* node) {
  if (model.root == node) model.root = nullptr;
  for (QxModelPart& part : model.parts)
    if (part.node == node) part.node = nullptr;
}
}  // namespace

void QxModelDestroy(QxModelHandle handle) {
  QxModelObject* model = g_qx.ready ? QxModelLookup(handle) : nullptr;
  if (!model) return;
  destroyContents(*model);
  g_models.vacate(model->slot);
  delete model;
}

void QxAttachModelDestroy(QxAttachModelHandle handle) {
  QxAttachModel* model = g_qx.ready ? QxAttachModelLookup(handle) : nullptr;
  if (!model) return;
  destroyContents(*model);
  g_attachModels.vacate(model->slot);
  delete model;
}

int QxAttachModelDetachNode(QxHandle handle, QxNode* node) {
  QxAttachModel* model = QxAttachModelLookup(handle);
  if (!model || !node) return 0;
  const int before = static_cast<int>(model->attached.size());
  for (std::size_t entry = 0; entry < model->attached.size(); ++entry) {
    if (model->attached[entry] != node) continue;
    QxNodeLink(node, nullptr);
    model->attached[entry] = nullptr;
    if (entry + 1 == model->attached.size()) {
      model->attached.pop_back();
      break;
    }
  }
  return before;
}

void QxModelsForgetNode(const QxNode* node) {
  for (QxModelObject* model : g_models.slots)
    if (model) forgetIn(*model, node);
  for (QxAttachModel* model : g_attachModels.slots)
    if (model) forgetIn(*model, node);
}
