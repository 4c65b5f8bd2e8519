// .LB3 binary models: a mesh stored field by field as the engine keeps it in memory. Every count,
// length and index is checked against the bytes the file has before anything is kept.
#include <cstring>

#include "engine/assets/model_readers.h"

namespace {

constexpr int kNameMax = 63;
constexpr std::uint64_t kVertexBytes = 4 * kQxVertexFloats;
constexpr std::uint64_t kSecondTexCoordBytes = 16;

// Reads fields one after another, remembering the first failure.
class FieldReader {
 public:
  explicit FieldReader(const QxFileSpan& file) : file_(file) {}

  bool ok() const { return ok_; }
  std::uint64_t left() const { return ok_ ? file_.size() - offset_ : 0; }

  std::int32_t i32() {
    std::int32_t value = 0;
    take(file_.readI32(offset_, value), 4);
    return value;
  }
  float f32() {
    const std::int32_t bits = i32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  void floats(float* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = f32();
  }
  void bytes(void* out, std::size_t count) { take(file_.read(offset_, out, count), count); }

 private:
  void take(bool read, std::uint64_t count) {
    if (ok_ && read)
      offset_ += count;
    else
      ok_ = false;
  }
  const QxFileSpan& file_;
  std::uint64_t offset_ = 0;
  bool ok_ = true;
};

bool readMaterial(FieldReader& in, QxModelMaterial& material) {
  in.floats(material.ambient, 3);
  in.floats(material.diffuse, 3);
  in.floats(material.specular, 3);
  in.floats(material.emissive, 3);
  material.power = in.f32();
  const std::int32_t frames = in.i32();
  if (!in.ok() || frames <= 0) return in.ok();
  const std::int32_t length = in.i32();
  // An animation's stored name ends in the first frame's two-digit number, dropped here.
  const std::int32_t dropped = frames >= 2 ? 2 : 0;
  if (!in.ok() || length < dropped || length > kNameMax) return false;
  std::string name(static_cast<std::size_t>(length), '\0');
  in.bytes(name.data(), name.size());
  name.resize(static_cast<std::size_t>(length - dropped));
  material.textured = true;
  material.texture = name.substr(0, name.find('\0'));
  material.frames = frames >= 2 ? frames : 0;
  material.colourKey = in.i32() != 0;
  std::uint8_t key[3] = {};
  in.bytes(key, sizeof key);
  for (int channel = 0; channel < 3; ++channel) material.key[channel] = key[channel];
  return in.ok();
}

// One primitive record appended to the list (a negative material number: none); its vertex
// indices must name vertices of a frame.
bool readPrimitive(FieldReader& in, QxModelMesh& mesh, std::size_t listWords) {
  std::vector<std::int32_t>& list = mesh.primitives;
  const std::int32_t kind = in.i32();
  const std::int32_t material = in.i32();
  if (!in.ok()) return false;
  list.insert(list.end(), {kind, material < 0 ? -1 : material});
  std::uint64_t corners = 0;
  if (kind == kQxPrimitiveTriangle) {
    list.push_back(in.i32());  // two-sided word
    corners = 3;
  } else if (kind == kQxPrimitivePairs) {
    const std::int32_t pairs = in.i32();
    if (!in.ok() || pairs < 0 || static_cast<std::uint64_t>(pairs) > in.left() / 8) return false;
    list.push_back(pairs);
    corners = 2 * static_cast<std::uint64_t>(pairs);
  } else {
    return false;
  }
  if (list.size() + corners > listWords) return false;
  for (std::uint64_t i = 0; i < corners && in.ok(); ++i) {
    const std::int32_t index = in.i32();
    if (index < 0 || index >= mesh.vertexCount) return false;
    list.push_back(index);
  }
  return in.ok();
}

}  // namespace

std::optional<QxModelMesh> QxLb3Read(const QxFileSpan& file) {
  char magic[4];
  if (!file.read(0, magic, sizeof magic) || std::memcmp(magic, "LB3", 4) != 0) return std::nullopt;
  FieldReader in(file);
  in.bytes(magic, sizeof magic);
  QxModelMesh mesh;
  mesh.reserved = static_cast<std::uint32_t>(in.i32());
  const std::int32_t materials = in.i32();
  // The rule of QxModelMaterialsValid, checked before anything is made for the materials.
  if (!in.ok() || materials < 0 || materials > kQxModelMaterials) return std::nullopt;
  mesh.materials.resize(static_cast<std::size_t>(materials));
  for (QxModelMaterial& material : mesh.materials)
    if (!readMaterial(in, material)) return std::nullopt;

  const std::int32_t frames = in.i32();
  const std::int32_t perFrame = in.i32();
  // Frames without vertices would still each cost the mesh a box.
  if (!in.ok() || frames < 1 || perFrame < 0 || (perFrame == 0 && frames > 1) ||
      static_cast<std::uint64_t>(perFrame) > in.left() / kVertexBytes / static_cast<std::uint64_t>(frames))
    return std::nullopt;
  mesh.frames = frames;
  mesh.vertexCount = perFrame;
  mesh.vertices.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(perFrame) * kQxVertexFloats);
  in.floats(mesh.vertices.data(), mesh.vertices.size());

  const std::int32_t primitives = in.i32();
  const std::int32_t words = in.i32();
  // Each record takes as many words in memory as it has in the file.
  if (!in.ok() || primitives < 0 || words < 0 || static_cast<std::uint64_t>(words) > in.left() / 4 ||
      static_cast<std::uint64_t>(primitives) > static_cast<std::uint64_t>(words) / 3)
    return std::nullopt;
  mesh.primitiveCount = primitives;
  mesh.primitives.reserve(static_cast<std::size_t>(words));
  for (std::int32_t i = 0; i < primitives; ++i)
    if (!readPrimitive(in, mesh, static_cast<std::size_t>(words))) return std::nullopt;
  if (mesh.primitives.size() != static_cast<std::size_t>(words)) return std::nullopt;

  if (!QxModelMaterialsValid(mesh)) return std::nullopt;
  // The flag word of the second texture coordinates may be missing.
  if (in.left() < 4) return mesh;
  if (in.i32() != 0) {
    if (static_cast<std::uint64_t>(perFrame) > in.left() / kSecondTexCoordBytes) return std::nullopt;
    mesh.secondTexCoords.resize(static_cast<std::size_t>(perFrame) * 4);
    in.floats(mesh.secondTexCoords.data(), mesh.secondTexCoords.size());
  }
  if (!in.ok()) return std::nullopt;
  return mesh;
}
