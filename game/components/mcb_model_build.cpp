// Turns a checked creature-model description into engine nodes: the base node, one material
// per material record, one mesh node (or axis marker) per part under the base node, the text
// form's parent links and the normals of its morph keys.
#include <algorithm>

#include "engine/render/qx_render.h"
#include "game/components/mcb_model_data.h"
#include "game/flow/game_services.h"

namespace game {

namespace {

// Stands for a material the engine did not create; faces and the clean-up in Build both test for
// it.
constexpr QxHandle kMcbNoMaterial = static_cast<QxHandle>(-1);
constexpr int kMcbOptionFilter = 3;
constexpr int kMcbOptionStageAddress = 10;
constexpr int kMcbClampAddress = 2;

bool mcbOnHardware() { return Hardware3DValue != 0; }

// Ambient is always white; the emissive colour is white on the software renderer and, on
// hardware, black for the binary form and the record's grey level for the text form.
QxHandle createMcbMaterial(const McbMaterial& material, bool textForm) {
  // On software the level is 1 for both forms. On hardware it is 0 for the binary form, and for
  // the text form a grey of 0.3 gives the emissive colour (0.3, 0.3, 0.3).
  const float level = mcbOnHardware() ? (textForm ? material.emissiveGrey : 0.0f) : 1.0f;
  const float emissive[3] = {level, level, level};
  const QxHandle handle = QxMaterialCreate(
      material.ambient, material.diffuse, material.specular, emissive, material.power,
      material.texture.empty() ? nullptr : material.texture.c_str(), material.textureFrames,
      material.colourKeyed() ? 1 : 0, material.keyRed(), material.keyGreen(), material.keyBlue());
  // A zero handle becomes kMcbNoMaterial, so faces and the unused list never hold 0.
  return handle == 0 ? kMcbNoMaterial : handle;
}

QxNodeHandle buildMcbMesh(const McbPartGeometry& geometry, const std::vector<McbMaterial>& materials,
                          QxNodeHandle base) {
  if (geometry.dummy) {
    // A marker is 4 units along each axis and hangs under the base. It gets no faces and, in
    // applyMcbPartSettings, no settings.
    const QxNodeHandle marker = CreateDummyNode(4.0f, 4.0f, 4.0f);
    if (marker) QxNodeSetParent(marker, base);
    return marker;
  }
  QxNodeBegin(QX_NODE_MESH);
  if (geometry.prelit) QxMeshSetFlags(0, kQxMeshLit);
  // The faces are copied because Build later reads the original material indices to find unused
  // materials. Only word 1 of each six-word face is swapped for the engine handle, and -1 stays
  // -1.
  std::vector<std::int32_t> words = geometry.faces;
  for (std::size_t at = 1; at < words.size(); at += kMcbFaceWords)
    words[at] = words[at] < 0 ? -1 : static_cast<std::int32_t>(materials[static_cast<std::size_t>(words[at])].handle);
  const int vertexCount = static_cast<int>(geometry.vertices.size() / kQxVertexFloats);
  // A part with neither vertices nor faces appends nothing but still gets a node.
  if (vertexCount > 0 || !words.empty())
    QxMeshAppendGeometry(0, geometry.vertices.data(), vertexCount, words.data(), static_cast<int>(words.size()),
                         static_cast<int>(words.size() / kMcbFaceWords), 1);
  // Each part starts under the base node; Build's parent links may move it later.
  const QxNodeHandle node = QxNodeCreate(base);
  if (node && geometry.computeNormals) QxMeshComputeNormals(node, 1);
  return node;
}

// The part's alpha: that of its display material (1 without one).
float applyMcbPartSettings(QxNodeHandle node, const McbPartGeometry& geometry,
                           const std::vector<McbMaterial>& materials, bool scrolls) {
  if (geometry.dummy) return 1.0f;
  // Parts without a texture scroll get clamped addressing on stage option 10, while scrolled parts
  // keep the engine's default.
  if (!scrolls) QxNodeSetRenderOption(node, kMcbOptionStageAddress, kMcbClampAddress);
  if (geometry.displayMaterial < 0) return 1.0f;
  const McbMaterial& material = materials[static_cast<std::size_t>(geometry.displayMaterial)];
  QxNodeSetAlpha(node, material.alpha);
  if (material.blueKeyed()) QxNodeSetRenderOption(node, kMcbOptionFilter, 0);
  // The blend is set after the alpha, so SetPartBlend's kind 3 overrides the material alpha on the
  // node, while partAlphas_ still records the material's.
  if (mcbOnHardware()) SetPartBlend(node, material.blendKind);
  return material.alpha;
}

// Text-form keys are whole mesh vertices: key 0 becomes the built mesh itself, every further
// key takes key 0's normal slots (colours on pre-lit parts) and, unless pre-lit, the normals
// the engine computes for the key's positions over the part's faces.
void finishMcbTextKeys(VAPart& part, bool prelit) {
  int count = 0;
  float* live = QxMeshGetVertices(part.node, &count, nullptr, nullptr);
  // The keys stay as read when the built mesh has a different vertex count or the part has no
  // keys. Otherwise keyFloats must hold keyCount times count vertices.
  if (!live || count != part.vertexCount || part.keyCount == 0) return;
  const std::size_t floats = static_cast<std::size_t>(count) * kQxVertexFloats;
  // Key 0 takes the engine's built vertices, not the read ones.
  std::copy_n(live, floats, part.keyFloats.begin());
  const std::vector<float> built(live, live + floats);
  for (int k = 1; k < part.keyCount; ++k) {
    float* key = part.keyFloats.data() + static_cast<std::size_t>(k) * floats;
    // Floats 3 to 5 of key 0 go into every key, which gives pre-lit keys the built colours.
    for (std::size_t v = 0; v < floats; v += kQxVertexFloats) std::copy_n(&built[v + 3], 3, key + v + 3);
    if (prelit) continue;
    // The key's positions are written into the live mesh so the engine computes normals over the
    // part's faces; the normals are then read back into the key.
    std::copy_n(key, floats, live);
    QxMeshComputeNormals(part.node, 1);
    for (std::size_t v = 0; v < floats; v += kQxVertexFloats) std::copy_n(live + v + 3, 3, key + v + 3);
  }
  // The live mesh goes back to key 0 as built.
  std::copy(built.begin(), built.end(), live);
}

}  // namespace

void SetPartBlend(QxNodeHandle node, int kind) {
  // Only kinds 0, 1 and 3 change the node; any other kind leaves it as it is.
  switch (kind) {
    case 0:
      QxNodeSetRenderOption(node, 23, 4);
      QxNodeSetRenderOption(node, 22, 1);
      break;
    case 1:
      QxNodeSetRenderOption(node, 5, 1);
      break;
    case 3:
      QxNodeSetAlpha(node, 0.75f);
      QxNodeSetRenderOption(node, 23, 4);
      QxNodeSetRenderOption(node, 22, 2);
      break;
    default:
      break;
  }
}

QxNodeHandle CreateBaseNode(float size) {
  // The box spans -size to size in x and z, and -size to 9 * size in y. Size 4 gives y from -4 to
  // 36.
  const float x[2] = {-size, size}, y[2] = {-size, 9.0f * size}, z[2] = {-size, size};
  std::vector<float> vertices;
  // Corner 6 (bits 110) is (-size, 9 * size, size).
  for (int i = 0; i < 8; ++i) vertices.insert(vertices.end(), {x[i & 1], y[(i >> 1) & 1], z[i >> 2], 0, 0, 0, 0, 0});
  // Two triangles per side of the box; corner i has x bit 0, y bit 1, z bit 2.
  const int sides[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  std::vector<std::int32_t> words;
  for (const auto& side : sides) {
    words.insert(words.end(), {kQxPrimitiveTriangle, -1, 0, side[0], side[1], side[2]});
    words.insert(words.end(), {kQxPrimitiveTriangle, -1, 0, side[0], side[2], side[3]});
  }
  QxNodeBegin(QX_NODE_MESH);
  // 8 corners, 12 triangles of six words each, 72 words in all, with no material (-1).
  QxMeshAppendGeometry(0, vertices.data(), 8, words.data(), static_cast<int>(words.size()), 12, 1);
  // Parent 0 puts the base at the top of the scene.
  return QxNodeCreate(0);
}

QxNodeHandle CreateDummyNode(float x, float y, float z) {
  const float grey[3] = {0.8f, 0.8f, 0.8f};
  const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const float lengths[3] = {x, y, z};
  QxNodeBegin(QX_NODE_MESH);
  for (int axis = 0; axis < 3; ++axis) {
    // One material per axis, its diffuse colour being red for x, green for y and blue for z.
    const QxHandle material = QxMaterialCreate(grey, colours[axis], grey, grey, 0.8f, nullptr, 0, 0, 0, 0, 0);
    float points[6] = {};
    // Each line runs from the origin to the given length along its own axis.
    points[3 + axis] = lengths[axis];
    QxMeshAddLine(0, points, nullptr, material == 0 ? kMcbNoMaterial : material);
  }
  const QxNodeHandle node = QxNodeCreate(0);
  QxNodeSetVisible(node, 1);
  return node;
}

bool McbModelData::Build(McbDescription description) {
  // Free clears everything first, so a failed build leaves the model empty.
  Free();
  McbModelTables& tables = description.tables;
  std::vector<McbMaterial>& materials = description.materials;
  // Materials are made before any mesh, because buildMcbMesh swaps face indices for these handles.
  for (McbMaterial& material : materials) material.handle = createMcbMaterial(material, description.textForm);
  std::vector<QxNodeHandle> made;
  const QxNodeHandle base = CreateBaseNode(4.0f);
  // Without a base node, `made` stays empty, every part is skipped, and the count check below
  // fails.
  if (base) made.push_back(base);
  auto buildPart = [&](QxNodeHandle& node, const McbPartGeometry& geometry, int kind, std::size_t index) {
    if (made.empty()) return;
    node = buildMcbMesh(geometry, materials, base);
    if (!node) return;
    made.push_back(node);
    // partAlphas_ holds the rigid parts in order, then the morph parts.
    partAlphas_.push_back(applyMcbPartSettings(node, geometry, materials, FindMcbScroll(tables, kind, static_cast<int>(index), nullptr, nullptr) != 0));
  };
  for (std::size_t i = 0; i < tables.rigid.size(); ++i) buildPart(tables.rigid[i].node, description.rigidGeometry[i], 0, i);
  for (std::size_t i = 0; i < tables.morph.size(); ++i) buildPart(tables.morph[i].node, description.morphGeometry[i], 1, i);
  // The count must be the base node plus one node per part; a single missing node undoes the whole
  // build.
  if (made.size() != 1 + tables.rigid.size() + tables.morph.size()) {
    // Destroying the nodes frees the materials on their faces; the rest go one by one.
    for (QxNodeHandle node : made) QxNodeDestroy(node);
    for (const McbMaterial& material : materials) QxMaterialDestroy(material.handle);
    partAlphas_.clear();
    return false;
  }

  // Parent links of the text form, by part number.
  auto nodeOf = [&](int number) {
    // Numbers are 1-based: part number 3 reads numbers[2].
    const McbPartRef& part = description.numbers[static_cast<std::size_t>(number - 1)];
    return part.morph ? tables.morph[static_cast<std::size_t>(part.index)].node
                      : tables.rigid[static_cast<std::size_t>(part.index)].node;
  };
  auto link = [&](QxNodeHandle node, QxNodeHandle& parent, int number) {
    // Number 0 keeps the part under the base, and its parent field keeps 0.
    if (number <= 0) return;
    parent = nodeOf(number);
    QxNodeSetParent(node, parent);
  };
  for (std::size_t i = 0; i < tables.rigid.size(); ++i)
    link(tables.rigid[i].node, tables.rigid[i].parent, description.rigidGeometry[i].parentNumber);
  for (std::size_t i = 0; i < tables.morph.size(); ++i)
    link(tables.morph[i].node, tables.morph[i].parent, description.morphGeometry[i].parentNumber);
  // Only text-form keys are whole mesh vertices that need the built mesh and engine normals.
  if (tables.keyForm == McbKeyForm::MeshVertices)
    for (std::size_t i = 0; i < tables.morph.size(); ++i) finishMcbTextKeys(tables.morph[i], description.morphGeometry[i].prelit);

  // No face holds materials missing from this list, so destroying nodes does not free them; Free
  // destroys them from unusedMaterials_.
  std::vector<bool> used(materials.size(), false);
  for (const auto* geometries : {&description.rigidGeometry, &description.morphGeometry})
    for (const McbPartGeometry& geometry : *geometries)
      for (std::size_t at = 1; at < geometry.faces.size(); at += kMcbFaceWords)
        if (geometry.faces[at] >= 0) used[static_cast<std::size_t>(geometry.faces[at])] = true;
  for (std::size_t m = 0; m < materials.size(); ++m)
    if (!used[m] && materials[m].handle != kMcbNoMaterial) unusedMaterials_.push_back(materials[m].handle);
  baseNode_ = base;
  // The tables move in with the node handles from buildPart and the parents from link.
  tables_ = std::move(tables);
  return true;
}

}  // namespace game
