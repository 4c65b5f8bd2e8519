#include "game/components/mcb_model_data.h"

#include <cstdio>
#include <optional>

#include "engine/render/qx_render.h"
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

std::optional<std::vector<std::uint8_t>> readMcbFileBytes(const std::string& path) {
  std::FILE* file = platform::openFile(path, "rb");
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[16384];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  return bytes;
}

}  // namespace

McbModelData::McbModelData(std::string path) : path_(std::move(path)) { Load(); }

McbModelData::~McbModelData() { Free(); }

void McbModelData::Load() {
  Free();
  if (!platform::resolvePath(path_)) return;
  std::optional<McbDescription> description;
  if (!endsInMcb(path_))
    description = ReadMcbText(path_);
  else if (const auto bytes = readMcbFileBytes(path_))
    description = ReadMcbBinary(*bytes);
  if (!description || !Build(std::move(*description))) platform::debugTrace("Invalid creature model: " + path_);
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

std::unique_ptr<McbModelData> McbModelData::Clone() const {
  auto copy = std::make_unique<McbModelData>();
  copy->path_ = path_;
  copy->tables_ = tables_;
  copy->partAlphas_ = partAlphas_;
  copy->baseNode_ = QxNodeCopy(baseNode_);
  std::vector<std::pair<QxNodeHandle, QxNodeHandle>> copies;  // original, copy
  auto copyPart = [&](QxNodeHandle& node, int kind, std::size_t index) {
    const QxNodeHandle original = node;
    node = QxNodeCopy(original);
    copies.emplace_back(original, node);
    if (!FindMcbScroll(tables_, kind, static_cast<int>(index), nullptr, nullptr)) QxNodeSetRenderOption(node, 10, 2);
  };
  for (std::size_t i = 0; i < copy->tables_.rigid.size(); ++i) copyPart(copy->tables_.rigid[i].node, 0, i);
  for (std::size_t i = 0; i < copy->tables_.morph.size(); ++i) copyPart(copy->tables_.morph[i].node, 1, i);
  auto hang = [&](QxNodeHandle node, QxNodeHandle& parent) {
    for (const auto& [original, made] : copies)
      if (parent != 0 && original == parent) {
        parent = made;
        QxNodeSetParent(node, parent);
        return;
      }
    parent = 0;
    QxNodeSetParent(node, copy->baseNode_);
  };
  for (SPart& part : copy->tables_.rigid) hang(part.node, part.parent);
  for (VAPart& part : copy->tables_.morph) hang(part.node, part.parent);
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
