#include "game/components/mcb_model_data.h"

#include <algorithm>
#include <optional>

#include "engine/core/qx_unloadable.h"
#include "engine/render/qx_render.h"
#include "game/components/data_file_bytes.h"
#include "game/components/mcb_binary_reader.h"
#include "game/components/mcb_text_reader.h"
#include "platform/debug_trace.h"
#include "platform/files.h"

namespace game {

namespace {

bool endsInMcb(const std::string& path) {
  if (path.size() < 3) return false;
  const std::string tail = path.substr(path.size() - 3);
  for (std::size_t i = 0; i < 3; ++i)
    if ((tail[i] | 0x20) != "mcb"[i]) return false;
  return true;
}

// Every action plays frames of the model: its first and last frame, in order. A last frame equal
// to the frame count, which a frame range may name, is the model's last frame. Its loop section
// may lie anywhere: an action whose loop section is outside its frames has none.
bool actionsPlayFrames(McbModelTables& tables) {
  for (McbAction& action : tables.actions) {
    if (action.first < 0 || action.first > action.last || action.last > tables.frameCount) return false;
    action.last = std::min(action.last, tables.frameCount - 1);
    if (action.first > action.last) return false;
    action.frameCount = action.last - action.first + 1;
  }
  return true;
}

}  // namespace

McbModelData::McbModelData(std::string path) : path_(std::move(path)) { Load(); }

McbModelData::~McbModelData() { Free(); }

std::optional<McbDescription> McbModelData::ReadDescription(const std::string& path) {
  if (!platform::resolvePath(path)) return std::nullopt;
  std::optional<McbDescription> description;
  if (!endsInMcb(path))
    description = ReadMcbText(path);
  else if (const auto bytes = ReadDataFileBytes(path))
    description = ReadMcbBinary(*bytes);
  if (description && !actionsPlayFrames(description->tables)) return std::nullopt;
  return description;
}

void McbModelData::Load() {
  Free();
  // The creature is left out and the game goes on: the model is told once a run, one not found
  // only when its caller cannot do without it. A caller whose ask a model refuses (the leader's
  // walking body) tells the file again each time it is asked.
  if (!platform::resolvePath(path_)) {
    QxTellMissingFileOnce(path_);
    return;
  }
  std::optional<McbDescription> description = ReadDescription(path_);
  if (!description) {
    QxTellUnloadableFileOnce(path_);
    return;
  }
  if (!Build(std::move(*description))) platform::debugTrace("Invalid creature model: " + path_);
}

void McbModelData::Free() {
  for (const SPart& part : tables_.rigid) QxNodeDestroy(part.node);
  for (const VAPart& part : tables_.morph) QxNodeDestroy(part.node);
  QxNodeDestroy(baseNode_);
  for (QxHandle material : unusedMaterials_) QxMaterialDestroy(material);
  unusedMaterials_.clear();
  baseNode_ = 0;
  tables_ = McbModelTables();
  partAlphas_.clear();
}

McbNodeSet McbModelData::Nodes() const {
  McbNodeSet nodes;
  nodes.base = baseNode_;
  for (const SPart& part : tables_.rigid) nodes.rigid.push_back(part.node);
  for (const VAPart& part : tables_.morph) nodes.morph.push_back(part.node);
  return nodes;
}

McbNodeSet McbModelData::CopyNodes(const McbNodeSet& from) const {
  McbNodeSet copy;
  copy.base = QxNodeCopy(from.base);
  auto copyParts = [&](const std::vector<QxNodeHandle>& parts, std::vector<QxNodeHandle>& out, int kind) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      out.push_back(QxNodeCopy(parts[i]));
      if (!FindMcbScroll(tables_, kind, static_cast<int>(i), nullptr, nullptr)) QxNodeSetRenderOption(out.back(), 10, 2);
    }
  };
  copyParts(from.rigid, copy.rigid, 0);
  copyParts(from.morph, copy.morph, 1);
  // A parent names one of the model's part nodes: its copy is the copy of the same part.
  auto copyOfParent = [&](QxNodeHandle parent) {
    for (std::size_t i = 0; i < tables_.rigid.size() && i < copy.rigid.size(); ++i)
      if (parent != 0 && tables_.rigid[i].node == parent) return copy.rigid[i];
    for (std::size_t i = 0; i < tables_.morph.size() && i < copy.morph.size(); ++i)
      if (parent != 0 && tables_.morph[i].node == parent) return copy.morph[i];
    return copy.base;
  };
  for (std::size_t i = 0; i < copy.rigid.size() && i < tables_.rigid.size(); ++i)
    QxNodeSetParent(copy.rigid[i], copyOfParent(tables_.rigid[i].parent));
  for (std::size_t i = 0; i < copy.morph.size() && i < tables_.morph.size(); ++i)
    QxNodeSetParent(copy.morph[i], copyOfParent(tables_.morph[i].parent));
  return copy;
}

std::unique_ptr<McbModelData> McbModelData::Clone() const {
  auto copy = std::make_unique<McbModelData>();
  copy->path_ = path_;
  copy->tables_ = tables_;
  copy->partAlphas_ = partAlphas_;
  const McbNodeSet nodes = CopyNodes(Nodes());
  copy->baseNode_ = nodes.base;
  McbModelTables& tables = copy->tables_;
  // A part hung under another part names its parent's copy.
  for (std::size_t i = 0; i < tables.rigid.size(); ++i) {
    tables.rigid[i].node = nodes.rigid[i];
    if (tables.rigid[i].parent != 0) tables.rigid[i].parent = QxNodeGetParent(nodes.rigid[i]);
  }
  for (std::size_t i = 0; i < tables.morph.size(); ++i) {
    tables.morph[i].node = nodes.morph[i];
    if (tables.morph[i].parent != 0) tables.morph[i].parent = QxNodeGetParent(nodes.morph[i]);
  }
  return copy;
}

void McbModelData::ScrollUV(int ticks, std::span<const QxNodeHandle> rigidNodes,
                            std::span<const QxNodeHandle> morphNodes) const {
  for (const McbTextureScroll& scroll : tables_.scrolls) {
    const std::span<const QxNodeHandle> nodes = scroll.kind == 0 ? rigidNodes : morphNodes;
    if (scroll.index < 0 || static_cast<std::size_t>(scroll.index) >= nodes.size()) continue;
    const float times = scroll.kind == 0 ? 1.0f : static_cast<float>(ticks);
    int count = 0;
    float* vertices = QxMeshGetVertices(nodes[static_cast<std::size_t>(scroll.index)], &count, nullptr, nullptr);
    if (!vertices) continue;
    for (int v = 0; v < count; ++v, vertices += kQxVertexFloats) {
      vertices[6] += scroll.u * times;
      vertices[7] += scroll.v * times;
    }
  }
}

}  // namespace game
