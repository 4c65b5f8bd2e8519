// .QX3 text models: one keyword per line (case-blind), "#" comment lines, objects with their
// materials, vertices (with morph frames), lines, faces as fans and lightmap quads, dummy
// nodes and parent links. Every object number, material number, count and vertex index is
// checked; a line that breaks one refuses the whole model.
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/model_readers.h"
#include "engine/scene/node.h"

namespace {

using Tokens = std::vector<std::string_view>;

Tokens splitAtBlanks(std::string_view line) {
  Tokens tokens;
  std::size_t start = 0;
  while ((start = line.find_first_not_of(' ', start)) != std::string_view::npos) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    tokens.push_back(line.substr(start, end - start));
    start = end;
  }
  return tokens;
}

bool is(std::string_view token, std::string_view word) { return QxExtEquals(token, word, 1) == 1; }

// Decimal numbers as the C library reads them: leading digits count, anything else reads as 0.
int toInt(std::string_view token) {
  const std::string text(token);
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return value < 0 ? INT_MIN : INT_MAX;
  return static_cast<int>(value);
}
float toFloat(std::string_view token) { return std::strtof(std::string(token).c_str(), nullptr); }
bool isNumber(std::string_view token) {
  return !token.empty() && (token[0] == '-' || token[0] == '+' || token[0] == '.' || (token[0] >= '0' && token[0] <= '9'));
}

// The tokens of one line read from the front; a token that is missing reads as 0.
class Fields {
 public:
  explicit Fields(const Tokens& tokens) : tokens_(tokens) {}
  bool more() const { return next_ < tokens_.size(); }
  std::size_t left() const { return tokens_.size() - next_; }
  std::string_view peek() const { return more() ? tokens_[next_] : std::string_view(); }
  std::string_view word() { return more() ? tokens_[next_++] : std::string_view(); }
  int integer() { return toInt(word()); }
  float number() { return toFloat(word()); }
  void numbers(float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = number();
  }

 private:
  const Tokens& tokens_;
  std::size_t next_ = 0;
};

// A vertex as the line gives it; laid out when its object is finished.
struct LineVertex {
  float position[4] = {};
  float triple[3] = {};  // normal, or colour
  float texture[2] = {};
};

class Qx3Reader {
 public:
  Qx3Reader() { table_.fill(-1); }
  bool readLine(const Tokens& tokens);
  bool finishAtEnd();
  QxModelDescription model;

 private:
  enum class Open { None, Mesh, Dummy };

  bool startMesh();
  bool material(Fields& in);
  bool vertex(Fields& in);
  bool lineList(Fields& in);
  bool face(Fields& in);
  std::int32_t materialWord(int number);
  bool finishMesh(int object);

  Open open_ = Open::None;
  int object_ = 1;  // the last object number read
  int frames_ = 1;
  bool smooth_ = true;
  QxModelMesh mesh_;
  std::vector<LineVertex> vertices_;
  std::vector<QxModelMaterial> definitions_;  // of the open object, in file order
  std::array<int, kQxModelMaterials> table_{};  // material number -> definition, -1 none
};

bool validObject(int number) { return number >= 0 && number < kQxModelObjects; }

bool Qx3Reader::startMesh() {
  if (open_ == Open::Dummy) return false;
  if (open_ == Open::None) {
    open_ = Open::Mesh;
    smooth_ = true;
    mesh_.flags = 0;
  }
  return true;
}

bool Qx3Reader::readLine(const Tokens& tokens) {
  Fields in(tokens);
  const std::string_view keyword = in.word();
  if (is(keyword, "BeginObject")) {
    // Lines before it that needed a mesh have started this object already.
    const int number = in.integer();
    if (open_ == Open::Dummy || !validObject(number)) return false;
    open_ = Open::Mesh;
    object_ = number;
    smooth_ = true;
    mesh_.flags = 0;
    if (in.more()) {
      mesh_.named = true;
      mesh_.name = std::string(in.word());
    }
    return true;
  }
  if (is(keyword, "EndObject")) return open_ != Open::Mesh || finishMesh(object_);
  if (is(keyword, "Lite_Vertex") || is(keyword, "Transformed_Vertex")) {
    if (!startMesh()) return false;
    mesh_.flags |= is(keyword, "Lite_Vertex") ? kQxMeshLit : kQxMeshScreenSpace;
    smooth_ = false;
    return true;
  }
  if (is(keyword, "Normal_Smooth")) {
    smooth_ = is(in.word(), "TRUE");
    return true;
  }
  if (is(keyword, "Morph")) {
    frames_ = in.integer();
    return frames_ >= 1;
  }
  if (is(keyword, "BeginDummy")) {
    const int number = in.integer();
    if (open_ != Open::None || !validObject(number)) return false;
    open_ = Open::Dummy;
    object_ = number;
    return true;
  }
  if (is(keyword, "EndDummy")) {
    if (open_ != Open::Dummy) return true;
    QxModelStep step;
    step.kind = QxModelStep::Dummy;
    step.object = object_;
    model.steps.push_back(std::move(step));
    open_ = Open::None;
    return true;
  }
  if (is(keyword, "o")) {
    QxModelStep step;
    step.kind = QxModelStep::Link;
    step.child = in.integer();
    step.parent = in.integer();
    if (!validObject(step.child) || !validObject(step.parent)) return false;
    model.steps.push_back(std::move(step));
    return true;
  }
  if (is(keyword, "Material")) return startMesh() && material(in);
  if (is(keyword, "LightMap")) {
    if (open_ == Open::Mesh) mesh_.lightMap = std::string(in.word());
    return true;
  }
  if (is(keyword, "v")) return startMesh() && vertex(in);
  if (is(keyword, "l")) return startMesh() && lineList(in);
  if (is(keyword, "f")) return startMesh() && face(in);
  return true;  // "BeginRelationship", "EndRelationship" and unknown keywords
}

bool Qx3Reader::material(Fields& in) {
  const int number = in.integer();
  if (number < 0 || number >= kQxModelMaterials) return false;
  QxModelMaterial made;
  std::string_view texture = in.word();
  if (is(texture, "MultipleTexture")) {
    texture = in.word();
    made.frames = in.integer();
  }
  made.textured = !texture.empty() && texture != "NULL";
  if (made.textured) made.texture = std::string(texture);
  while (in.more()) {
    const std::string_view attribute = in.word();
    if (is(attribute, "AMBIENT"))
      in.numbers(made.ambient, 3);
    else if (is(attribute, "DIFFUSE"))
      in.numbers(made.diffuse, 3);
    else if (is(attribute, "SPECULAR"))
      in.numbers(made.specular, 3);
    else if (is(attribute, "EMISSIVE"))
      in.numbers(made.emissive, 3);
    else if (is(attribute, "SHINENESS"))
      made.power = in.number();
    else if (is(attribute, "MipMap"))
      made.mipLevels = in.integer();
    else if (is(attribute, "TextureKeyRGB")) {
      made.colourKey = 1;
      if (isNumber(in.peek()))
        for (int& channel : made.key) channel = in.integer();
    }
  }
  // A number defined again names the new definition from then on, for the lines before it too.
  int& entry = table_[static_cast<std::size_t>(number)];
  if (entry >= 0) {
    definitions_[static_cast<std::size_t>(entry)] = std::move(made);
  } else {
    entry = static_cast<int>(definitions_.size());
    definitions_.push_back(std::move(made));
  }
  return true;
}

bool Qx3Reader::vertex(Fields& in) {
  LineVertex vertex;
  in.numbers(vertex.position, 3);
  if (mesh_.flags & kQxMeshScreenSpace) vertex.position[3] = in.number();
  while (in.more()) {
    const std::string_view tag = in.word();
    if (is(tag, "vn")) {
      in.numbers(vertex.triple, 3);
      smooth_ = false;
    } else if (is(tag, "vc")) {
      in.numbers(vertex.triple, 3);
      smooth_ = false;
      mesh_.flags |= kQxMeshLit;
    } else if (is(tag, "vt")) {
      in.numbers(vertex.texture, 2);
    }
  }
  vertices_.push_back(vertex);
  return true;
}

// The definition a material number names now (-1: none, or a negative number).
std::int32_t Qx3Reader::materialWord(int number) {
  if (number < 0) return -1;
  return table_[static_cast<std::size_t>(number)];
}

bool Qx3Reader::lineList(Fields& in) {
  const int segments = in.integer();
  const int number = in.integer();
  if (segments < 0 || number >= kQxModelMaterials || static_cast<std::size_t>(segments) > in.left() / 2) return false;
  mesh_.primitives.insert(mesh_.primitives.end(), {kQxPrimitivePairs, materialWord(number), segments});
  for (int i = 0; i < 2 * segments; ++i) mesh_.primitives.push_back(in.integer());
  ++mesh_.primitiveCount;
  return true;
}

bool Qx3Reader::face(Fields& in) {
  const int corners = in.integer();
  const int number = in.integer();
  if (corners < 0 || number >= kQxModelMaterials || static_cast<std::size_t>(corners) > in.left()) return false;
  std::vector<std::int32_t> indices(static_cast<std::size_t>(corners));
  for (std::int32_t& index : indices) index = in.integer();
  std::int32_t twoSided = 0;
  int page = -1;
  while (in.more()) {
    const std::string_view word = in.word();
    if (is(word, "BOTH"))
      twoSided = 1;
    else if (is(word, "L") && (page = in.integer()) < 0)
      return false;
  }
  const std::int32_t material = materialWord(number);
  for (int k = 1; k + 1 < corners; ++k) {
    mesh_.primitives.insert(mesh_.primitives.end(),
                            {kQxPrimitiveTriangle, material, twoSided, indices[0], indices[k], indices[k + 1]});
    ++mesh_.primitiveCount;
  }
  if (corners == 4 && page >= 0)
    mesh_.lightMapQuads.push_back({material, page, twoSided, {indices[0], indices[1], indices[2], indices[3]}});
  return true;
}

// The words of a vertex in the mesh's layout: model (normal), lit (colour packed into slot 4,
// red kept in slot 3) or screen-space (x, y, z, w, packed colour, 0, u, v).
void layOut(const LineVertex& vertex, std::uint32_t flags, float* out) {
  std::copy(vertex.position, vertex.position + 3, out);
  if (flags & kQxMeshScreenSpace) {
    out[3] = vertex.position[3];
    QxVertexSetColour(out, QxPackColor(vertex.triple[0], vertex.triple[1], vertex.triple[2], 1.0f));
    out[5] = 0.0f;
  } else {
    std::copy(vertex.triple, vertex.triple + 3, out + 3);
    if (flags & kQxMeshLit) QxVerticesColorFromFloats(out, 1, 1.0f);
  }
  out[6] = vertex.texture[0];
  out[7] = vertex.texture[1];
}

bool Qx3Reader::finishMesh(int object) {
  // Frames without vertices would still each cost the mesh a box.
  const int total = static_cast<int>(vertices_.size());
  if (total % frames_ != 0 || (total == 0 && frames_ > 1)) return false;
  const int perFrame = total / frames_;
  bool indicesValid = true;
  QxForEachPrimitiveRecord(mesh_.primitives.data(), static_cast<int>(mesh_.primitives.size()), mesh_.primitiveCount,
                           [&](const QxPrimitiveRecord& record) {
                             for (int i = 3; i < record.length; ++i)
                               if (record.words[i] < 0 || record.words[i] >= perFrame) indicesValid = false;
                           });
  for (const QxModelLightMapQuad& quad : mesh_.lightMapQuads)
    for (std::int32_t corner : quad.corners)
      if (corner < 0 || corner >= perFrame) indicesValid = false;
  if (!indicesValid) return false;

  // Only the materials a line or a face uses are kept, in the order they were defined.
  std::vector<int> kept(definitions_.size(), -1);
  auto eachMaterialWord = [&](auto visit) {
    QxForEachPrimitiveRecord(mesh_.primitives.data(), static_cast<int>(mesh_.primitives.size()),
                             mesh_.primitiveCount, [&](const QxPrimitiveRecord& record) {
                               if (record.words[1] >= 0) visit(record.words[1]);
                             });
  };
  eachMaterialWord([&](std::int32_t& word) { kept[static_cast<std::size_t>(word)] = 0; });
  for (std::size_t d = 0; d < definitions_.size(); ++d)
    if (kept[d] == 0) {
      kept[d] = static_cast<int>(mesh_.materials.size());
      mesh_.materials.push_back(definitions_[d]);
    }
  eachMaterialWord([&](std::int32_t& word) { word = kept[static_cast<std::size_t>(word)]; });
  if (mesh_.lightMap.empty()) mesh_.lightMapQuads.clear();
  for (QxModelLightMapQuad& quad : mesh_.lightMapQuads)
    if (quad.material >= 0) quad.material = kept[static_cast<std::size_t>(quad.material)];
  if (!QxModelMaterialsValid(mesh_)) return false;

  mesh_.frames = frames_;
  mesh_.vertexCount = perFrame;
  mesh_.smoothNormals = smooth_;
  mesh_.vertices.resize(vertices_.size() * kQxVertexFloats);
  for (std::size_t i = 0; i < vertices_.size(); ++i)
    layOut(vertices_[i], mesh_.flags, mesh_.vertices.data() + i * kQxVertexFloats);

  QxModelStep step;
  step.object = object;
  step.mesh = std::move(mesh_);
  model.steps.push_back(std::move(step));
  mesh_ = QxModelMesh();
  vertices_.clear();
  definitions_.clear();
  table_.fill(-1);
  open_ = Open::None;
  frames_ = 1;
  return true;
}

// An object still open at the end is finished as object 1; a dummy still open is made as if
// its end line had been read.
bool Qx3Reader::finishAtEnd() {
  if (open_ == Open::Mesh) return finishMesh(1);
  if (open_ == Open::Dummy) return readLine({"EndDummy"});
  return true;
}

}  // namespace

std::optional<QxModelDescription> QxQx3Read(std::string_view text) {
  Qx3Reader reader;
  std::size_t position = 0;
  std::string line;
  while (QxTextReadLine(text, position, line) >= 0) {
    QxTextTrim(line);
    if (line.empty() || line[0] == '#') continue;
    if (!reader.readLine(splitAtBlanks(line))) return std::nullopt;
  }
  if (!reader.finishAtEnd()) return std::nullopt;
  return std::move(reader.model);
}
