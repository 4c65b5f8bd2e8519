/*
 * Serializes two model formats: lb3Model writes the binary form field by field through
 * BinaryWriter, taking each count from the contents unless its optional override is set, and
 * qx3Model writes the keyword text form, one object block per object and then an optional
 * relationship block. The helpers above it hold the per-record layouts, and nothing is checked, so
 * mismatched counts or sizes are written exactly as given.
 */
#include "tools/formats/model_writer.h"

#include <sstream>

#include "tools/formats/binary_writer.h"

namespace formats {

namespace {

void colour(BinaryWriter& out, const float (&rgb)[3]) {
  for (float channel : rgb) out.f32(channel);
}

// Four RGB colours of three floats each come first, then power and frame count. A frame count of 0
// or less ends the record there; otherwise the name length (or its override), the name bytes, the
// colour key int and its three key bytes follow.
void material(BinaryWriter& out, const Lb3Material& m) {
  colour(out, m.ambient);
  colour(out, m.diffuse);
  colour(out, m.specular);
  colour(out, m.emissive);
  out.f32(m.power).i32(m.frames);
  if (m.frames <= 0) return;
  out.i32(m.nameLength.value_or(static_cast<std::int32_t>(m.name.size()))).bytes(m.name);
  out.i32(m.colourKey).u8(m.key[0]).u8(m.key[1]).u8(m.key[2]);
}

// A vertex tag and its numbers, when the vertex has them.
void tag(std::ostringstream& out, const char* name, const std::optional<std::vector<float>>& values) {
  if (!values) return;
  out << ' ' << name;
  // Values use the stream's default formatting of six significant digits, so 0.1234567 is written
  // as 0.123457.
  for (float value : *values) out << ' ' << value;
}

void object(std::ostringstream& out, const Qx3Object& o) {
  if (o.dummy) {
    out << "BeginDummy " << o.number << "\nEndDummy\n";
    return;
  }
  out << "BeginObject " << o.number;
  if (!o.name.empty()) out << ' ' << o.name;
  out << '\n';
  // A morph value of 1 is left implicit; any other value gets its own line.
  if (o.morph != 1) out << "Morph " << o.morph << '\n';
  for (const std::string& line : o.materials) out << "Material " << line << '\n';
  if (!o.lightMap.empty()) out << "LightMap " << o.lightMap << '\n';
  for (const Qx3Vertex& v : o.vertices) {
    out << "v " << v.position[0] << ' ' << v.position[1] << ' ' << v.position[2];
    tag(out, "vn", v.normal);
    tag(out, "vc", v.colour);
    tag(out, "vt", v.texture);
    out << '\n';
  }
  for (const Qx3Face& f : o.faces) {
    // Each face line starts with its corner count, so faces of any size share one form: a triangle
    // with material 2 and corners 0 1 2 reads "f 3 2 0 1 2".
    out << "f " << f.corners.size() << ' ' << f.material;
    for (int corner : f.corners) out << ' ' << corner;
    if (f.bothSides) out << " BOTH";
    if (f.lightMapPage >= 0) out << " L " << f.lightMapPage;
    out << '\n';
  }
  out << "EndObject\n";
}

}  // namespace

std::vector<std::uint8_t> lb3Model(const Lb3Model& model) {
  BinaryWriter out;
  out.bytes(std::string_view(model.magic, sizeof model.magic)).u32(model.reserved);
  out.i32(model.materialCount.value_or(static_cast<std::int32_t>(model.materials.size())));
  for (const Lb3Material& m : model.materials) material(out, m);
  out.i32(model.frames).i32(model.perFrame);
  for (float value : model.vertices) out.f32(value);
  // The word count sums every int32 of every record, kind and material included, so two kind-1
  // triangle records of 6 words each give 12.
  std::size_t words = 0;
  for (const auto& record : model.primitives) words += record.size();
  out.i32(model.primitiveCount.value_or(static_cast<std::int32_t>(model.primitives.size())));
  out.i32(model.wordCount.value_or(static_cast<std::int32_t>(words)));
  for (const auto& record : model.primitives)
    for (std::int32_t word : record) out.i32(word);
  // A zero flag is written on its own, and secondTexCoords is then ignored.
  if (model.secondTexCoordFlag) {
    out.i32(*model.secondTexCoordFlag);
    if (*model.secondTexCoordFlag != 0)
      for (float value : model.secondTexCoords) out.f32(value);
  }
  return out.data();
}

std::string qx3Model(const std::vector<Qx3Object>& objects, const std::vector<Qx3Link>& links) {
  std::ostringstream out;
  for (const Qx3Object& o : objects) object(out, o);
  if (!links.empty()) {
    out << "BeginRelationship\n";
    for (const Qx3Link& link : links) out << "o " << link.child << ' ' << link.parent << '\n';
    out << "EndRelationship\n";
  }
  return out.str();
}

}  // namespace formats
