/*
 * Parses the text form of a creature model into an McbDescription, or gives nullopt. McbTextInput
 * wraps the token reader and makes failure sticky: once a read runs past the end or a check fails,
 * every later read returns zero or an empty word without touching the file. McbTextReader peeks at
 * the first word of each line, hands known sections to their readers and skips every other line.
 * The sections share the frame count from "BeginBase", the map from object numbers to parts, and
 * the parent links. finish() then checks them all together and fills the default frame weights.
 */
#include "game/components/mcb_text_reader.h"

#include <cstdint>
#include <map>
#include <vector>

#include "game/components/text_token_reader.h"

namespace game {

namespace {

// The most frames a model may have (the binary form counts them in 16 bits).
constexpr int kMcbTextMaxFrames = 32767;

// Token reads that fail once the data end before the value they want.
class McbTextInput {
 public:
  explicit McbTextInput(const std::string& path) : in_(path.c_str()) {
    // Only an opened reader is advanced, since read() checks open() before anything else.
    if (in_.IsOpen()) in_.SkipBlanks(1);
  }
  bool open() const { return in_.IsOpen(); }
  bool ok() const { return ok_; }
  bool atEnd() const { return in_.AtEnd(); }
  void fail() { ok_ = false; }

  std::string word(int mode = kSkipToNextToken) {
    char text[TextTokenReader::kWordSize] = {};
    // The zero-filled buffer makes a failed read yield the empty string, so a caller's `word()[0]`
    // then sees the terminating null character rather than 'T'.
    if (available()) in_.ReadWord(text, mode);
    return text;
  }
  void label() { word(); }
  std::int32_t integer() {
    std::int32_t value = 0;
    // After a failure this stays 0. A later check can therefore pass on a zeroed value, which is
    // why read() and the section readers also test ok().
    if (available()) in_.ReadInt(&value, kSkipToNextToken);
    return value;
  }
  float real() {
    float value = 0.0f;
    if (available()) in_.ReadFloat(&value, kSkipToNextToken);
    return value;
  }
  void reals(float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = real();
  }
  // The next word, left unread.
  std::string peek() {
    char text[TextTokenReader::kWordSize] = {};
    // This tests AtEnd directly instead of available(), so peeking at the end of the data never
    // marks the read failed.
    if (!in_.AtEnd()) in_.ReadWord(text, kPeek);
    return text;
  }
  // This reads in the skip-to-next-line mode, so the rest of an unknown line is passed over as a
  // whole.
  void skipLine() { word(kSkipToNextLine); }

 private:
  bool available() {
    // The failure is sticky: once ok_ is false, no later call reaches the underlying reader.
    if (in_.AtEnd()) ok_ = false;
    return ok_;
  }
  TextTokenReader in_;
  bool ok_ = true;
};

// Keeps at most the first 15 characters, so a 20-character name loses its last 5 and still fits a
// 16-byte field with its terminator.
std::string fieldName(const std::string& word) { return word.substr(0, kMcbNameMax); }

class McbTextReader {
 public:
  explicit McbTextReader(const std::string& path) : in_(path) {}

  std::optional<McbDescription> read() {
    if (!in_.open()) return std::nullopt;
    model_.textForm = true;
    model_.tables.keyForm = McbKeyForm::MeshVertices;
    // The loop stops at the end of the data or at the first failed read, whichever comes first.
    while (in_.ok() && !in_.atEnd()) {
      const std::string word = in_.peek();
      const char* keyword = word.c_str();
      if (WordMatchesKeyword(keyword, "BeginBase")) {
        // Consumes the keyword that the peek left in place, so the section reader starts at the
        // first value.
        in_.label();
        readBase();
      } else if (WordMatchesKeyword(keyword, "BeginObject")) {
        in_.label();
        readObject();
      } else if (WordMatchesKeyword(keyword, "BeginRelationship")) {
        in_.label();
        readRelationship();
      } else if (WordMatchesKeyword(keyword, "BeginPose")) {
        in_.label();
        readPose();
      } else if (WordMatchesKeyword(keyword, "BeginMove")) {
        in_.label();
        readMove();
      } else if (WordMatchesKeyword(keyword, "BeginFrame")) {
        in_.label();
        readFrame();
      } else if (WordMatchesKeyword(keyword, "BeginMorphdata")) {
        in_.label();
        readMorphData();
      } else {
        in_.skipLine();
      }
    }
    // A file without "BeginBase" is refused even when nothing else in it failed. finish() runs
    // only after a clean read.
    if (!in_.ok() || !haveBase_ || !finish()) return std::nullopt;
    return std::move(model_);
  }

 private:
  // Every section but the base needs the frame count.
  bool needBase() {
    if (!haveBase_) in_.fail();
    return haveBase_;
  }

  void readBase() {
    // A second "BeginBase" fails the read.
    if (haveBase_) return in_.fail();
    const std::int32_t frames = in_.integer();
    model_.tables.baseName = fieldName(in_.word());
    // This integer, word and real are read only to get past them.
    in_.integer();
    in_.word();
    in_.real();
    // The range is checked after all five values are read. For example, 40000 frames fails, while
    // 0 frames is accepted.
    if (frames < 0 || frames > kMcbTextMaxFrames) return in_.fail();
    model_.tables.frameCount = frames;
    // Zero-filled at 3 floats per frame, so a file without "BeginMove" keeps no root movement, and
    // readMove writes into place.
    model_.tables.rootMovement.assign(static_cast<std::size_t>(frames) * 3, 0.0f);
    haveBase_ = true;
  }

  std::size_t frameCount() const { return static_cast<std::size_t>(model_.tables.frameCount); }

  void readObject() {
    if (!needBase()) return;
    const std::int32_t number = in_.integer();
    const std::string name = fieldName(in_.word());
    const std::string type = in_.word();
    // Object numbers must be at least 1 and unique. Whether they run without gaps is checked in
    // finish().
    if (!in_.ok() || number < 1 || numbered_.count(number)) return in_.fail();
    McbModelTables& tables = model_.tables;
    const bool morph = WordMatchesKeyword(type.c_str(), "Morph");
    // The index is taken before the push, so it is the new part's position in its own table. For
    // example, objects 1 Rigid, 2 Morph and 3 Rigid map to rigid 0, morph 0 and rigid 1.
    numbered_[number] = {morph, static_cast<int>(morph ? tables.morph.size() : tables.rigid.size())};
    // Any type word other than "Morph" or "Dummy" gives a rigid part with geometry.
    if (WordMatchesKeyword(type.c_str(), "Dummy")) {
      SPart part;
      part.name = name;
      part.flags = kMcbMarkedPart;
      tables.rigid.push_back(part);
      McbPartGeometry geometry;
      geometry.dummy = true;
      model_.rigidGeometry.push_back(geometry);
      return;
    }
    McbPartGeometry geometry;
    geometry.computeNormals = true;
    const std::optional<McbTextureScroll> scroll = readGeometry(geometry);
    // The part is not added on failure. The number stays mapped, but the whole read is refused
    // anyway.
    if (!in_.ok()) return;
    if (!morph) {
      SPart part;
      part.name = name;
      tables.rigid.push_back(part);
      model_.rigidGeometry.push_back(std::move(geometry));
    } else {
      VAPart part;
      part.name = name;
      part.vertexCount = static_cast<int>(geometry.vertices.size() / kQxVertexFloats);
      part.keyCount = 1;
      // The mesh vertices themselves become key 0. readMorphData later copies them as the base of
      // every further key.
      part.keyFloats = geometry.vertices;
      tables.morph.push_back(std::move(part));
      model_.morphGeometry.push_back(std::move(geometry));
    }
    if (scroll) {
      McbTextureScroll entry = *scroll;
      entry.kind = morph ? 1 : 0;
      // The scroll's index is that of the part just pushed.
      entry.index = static_cast<std::int16_t>(morph ? tables.morph.size() - 1 : tables.rigid.size() - 1);
      tables.scrolls.push_back(entry);
    }
  }

  void readMaterial(bool colourValues) {
    McbMaterial material;
    in_.label();
    in_.label();
    material.texture = fieldName(in_.word());
    // Only a lowercase 'k' as the first letter is raised.
    if (!material.texture.empty() && material.texture[0] == 'k') material.texture[0] = 'K';
    for (int channel = 0; channel < 3; ++channel)
      material.keyWord |= static_cast<std::uint32_t>(in_.integer() & 0xFF) << (8 * channel);
    material.textureFrames = static_cast<std::int8_t>(in_.integer());
    material.keptByte = static_cast<std::uint8_t>(in_.integer());
    material.colourValues = colourValues ? 1 : 0;
    material.power = 0.25f;
    material.keptFloat = 0.05f;
    // These defaults stand only for objects without colour values. Otherwise the labelled values
    // below replace them.
    material.blendKind = 2;
    if (colourValues) {
      float* values[] = {&material.power, &material.keptFloat, &material.alpha};
      for (float* value : values) {
        in_.label();
        *value = in_.real();
      }
      in_.label();
      material.blendKind = in_.integer();
      in_.label();
      material.emissiveGrey = in_.real();
      in_.label();
      material.faceValue = static_cast<std::int16_t>(in_.integer());
    }
    float ambient[3];
    in_.label();
    in_.reals(ambient, 3);  // replaced: models are lit by the material's other colours
    in_.label();
    in_.reals(material.diffuse, 3);
    in_.label();
    in_.reals(material.specular, 3);
    model_.materials.push_back(material);
  }

  // Materials, vertices and faces of a rigid or morph object; its scroll speeds when it has them.
  std::optional<McbTextureScroll> readGeometry(McbPartGeometry& geometry) {
    in_.label();
    const std::int32_t materials = in_.integer();
    in_.label();
    // The one colour-values flag applies to every material of this object.
    const bool colourValues = in_.integer() != 0;
    if (materials < 0) {
      in_.fail();
      return std::nullopt;
    }
    // Face material numbers are local to the object. Adding `first` turns them into indices of the
    // model-wide material list.
    const auto first = static_cast<std::int32_t>(model_.materials.size());
    for (std::int32_t m = 0; m < materials && in_.ok(); ++m) readMaterial(colourValues);

    in_.label();
    const std::int32_t vertices = in_.integer();
    const bool textured = in_.word()[0] == 'T';
    geometry.prelit = in_.integer() != 0;
    std::optional<McbTextureScroll> scroll;
    if (in_.integer() != 0) {
      scroll = McbTextureScroll();
      scroll->u = in_.real();
      scroll->v = in_.real();
    }
    if (vertices < 0) in_.fail();
    for (std::int32_t v = 0; v < vertices && in_.ok(); ++v) {
      float vertex[kQxVertexFloats] = {};
      in_.reals(vertex, 3);
      if (textured) in_.reals(vertex + 6, 2);
      // Floats 0 to 2 take the position, 6 and 7 the texture coordinates, and 3 to 5 the prelit
      // colour. Any float left unread stays zero.
      if (geometry.prelit) in_.reals(vertex + 3, 3);
      geometry.vertices.insert(geometry.vertices.end(), vertex, vertex + kQxVertexFloats);
    }

    in_.label();
    const std::int32_t faces = in_.integer();
    if (faces < 0) in_.fail();
    for (std::int32_t f = 0; f < faces && in_.ok(); ++f) {
      std::int32_t material = in_.integer();
      if (material == -1) material = 0;
      std::int32_t corners[3];
      for (std::int32_t& corner : corners) corner = in_.integer();
      // The -1 to 0 mapping comes before the range check, so an object with no materials refuses
      // every face.
      if (material < 0 || material >= materials) in_.fail();
      for (std::int32_t corner : corners)
        if (corner < 0 || corner >= vertices) in_.fail();
      if (!in_.ok()) break;
      // Holding a reference is possible because no material is added while the faces are read.
      const McbMaterial& record = model_.materials[static_cast<std::size_t>(first + material)];
      // Each face takes six words: primitive kind, global material, the material's face value,
      // then three corners that index this part's own vertices.
      geometry.faces.insert(geometry.faces.end(), {kQxPrimitiveTriangle, first + material, record.faceValue,
                                                   corners[0], corners[1], corners[2]});
      // The last face's material wins. With no faces the geometry keeps its default.
      geometry.displayMaterial = first + material;
    }
    return scroll;
  }

  void readRelationship() {
    // This section needs no frame count. Parts 1 to count get their parents in order, a later
    // section overwrites the same numbers, and finish() validates them.
    const std::int32_t count = in_.integer();
    if (count < 0) return in_.fail();
    for (std::int32_t part = 1; part <= count && in_.ok(); ++part) parents_[part] = in_.integer();
  }

  void readPose() {
    if (!needBase()) return;
    const std::int32_t count = in_.integer();
    if (count < 0) return in_.fail();
    for (std::int32_t i = 0; i < count && in_.ok(); ++i) {
      McbAction action;
      action.first = in_.integer();
      action.last = in_.integer();
      action.third = in_.integer();
      action.loopFirst = in_.integer();
      action.loopLast = in_.integer();
      // The subtraction is done in 64 bits so that extreme values cannot overflow. For example,
      // first 10 and last 19 give 10 frames. The loop values are kept as read.
      action.frameCount = static_cast<int>(static_cast<std::int64_t>(action.last) - action.first + 1);
      model_.tables.actions.push_back(action);
    }
  }

  void readMove() {
    if (!needBase()) return;
    for (std::size_t f = 0; f < frameCount() && in_.ok(); ++f) {
      // Each frame line is a leading integer, read and dropped, then three floats. Exactly
      // frameCount lines are read.
      in_.integer();
      in_.reals(&model_.tables.rootMovement[f * 3], 3);
    }
  }

  // The part a section names by number, of the kind it needs; null (and the read failed)
  // when there is none.
  const McbPartRef* numberedPart(std::int32_t number, bool morph) {
    const auto found = numbered_.find(number);
    // A kind mismatch also fails: "BeginFrame" naming a Morph object, for instance.
    if (found == numbered_.end() || found->second.morph != morph) {
      in_.fail();
      return nullptr;
    }
    return &found->second;
  }

  void readFrame() {
    if (!needBase()) return;
    const McbPartRef* ref = numberedPart(in_.integer(), false);
    if (!ref) return;
    SPart& part = model_.tables.rigid[static_cast<std::size_t>(ref->index)];
    in_.reals(part.pivot, 3);
    part.flags = static_cast<std::uint32_t>(in_.integer());
    // A non-zero second flag sets the marked bit on top of the stored flags.
    if (in_.integer() != 0) part.flags |= kMcbMarkedPart;
    // Clearing makes a repeated section replace the frames instead of appending. That keeps
    // finish()'s size check exact.
    part.frames.clear();
    for (std::size_t f = 0; f < frameCount() && in_.ok(); ++f) {
      float matrix[kMcbMatrixFloats];
      in_.reals(matrix, kMcbMatrixFloats);
      part.frames.insert(part.frames.end(), matrix, matrix + kMcbMatrixFloats);
    }
  }

  // Keys after the first, each one line per vertex: a position and, with "T", texture
  // coordinates; the rest of each key vertex is the first key's.
  void readMorphData() {
    if (!needBase()) return;
    const McbPartRef* ref = numberedPart(in_.integer(), true);
    if (!ref) return;
    VAPart& part = model_.tables.morph[static_cast<std::size_t>(ref->index)];
    const std::int32_t keys = in_.integer();
    if (WordMatchesKeyword(in_.peek().c_str(), "FrameWeight")) {
      in_.label();
      part.frameWeights.clear();
      for (std::size_t f = 0; f < frameCount() && in_.ok(); ++f) part.frameWeights.push_back(in_.real());
    }
    const std::int32_t vertices = in_.integer();
    const bool textured = in_.word()[0] == 'T';
    // The vertex count must equal the count from "BeginObject".
    if (!in_.ok() || keys < 1 || vertices != part.vertexCount) return in_.fail();
    const std::size_t floats = static_cast<std::size_t>(vertices) * kQxVertexFloats;
    // This trims the part to key 0, dropping keys from any earlier section for this part.
    part.keyFloats.resize(floats);
    part.keyCount = 1;
    // A part without vertices has keys that hold nothing.
    const std::vector<float> first = part.keyFloats;
    for (std::int32_t k = 1; k < keys && floats != 0 && in_.ok(); ++k) {
      part.keyFloats.insert(part.keyFloats.end(), first.begin(), first.end());
      // The pointer is taken only after the insert, which may reallocate.
      float* key = part.keyFloats.data() + static_cast<std::size_t>(k) * floats;
      for (std::int32_t v = 0; v < vertices && in_.ok(); ++v) {
        in_.reals(key + v * kQxVertexFloats, 3);
        if (textured) in_.reals(key + v * kQxVertexFloats + 6, 2);
      }
    }
    // keyCount changes only after every key was read. A part with zero vertices still takes the
    // stated count.
    if (in_.ok()) part.keyCount = keys;
  }

  // The parts are numbered 1 to their count; every rigid part has its frames, every parent
  // link names another part without closing a loop, every frame weight an existing key.
  bool finish() {
    McbModelTables& tables = model_.tables;
    const int parts = static_cast<int>(numbered_.size());
    // numbered_ is ordered and holds unique numbers of at least 1, so a largest number equal to
    // the count means exactly 1 to count. For example, {1, 2, 4} has size 3 but largest 4, and
    // fails.
    if (!numbered_.empty() && numbered_.rbegin()->first != parts) return false;
    // Pushed in number order, so numbers[n - 1] describes part n.
    for (const auto& [number, ref] : numbered_) model_.numbers.push_back(ref);
    for (const SPart& part : tables.rigid)
      if (part.frames.size() != frameCount() * kMcbMatrixFloats) return false;
    for (const auto& [part, parent] : parents_) {
      // Parts start at 1 because readRelationship numbers from 1. Parent 0 is the base node.
      if (part > parts || parent < 0 || parent > parts || parent == part) return false;
      const McbPartRef& ref = model_.numbers[static_cast<std::size_t>(part - 1)];
      (ref.morph ? model_.morphGeometry : model_.rigidGeometry)[static_cast<std::size_t>(ref.index)].parentNumber = parent;
    }
    if (hasParentLoop(parts)) return false;
    for (VAPart& part : tables.morph) {
      // Without "FrameWeight" frame i shows key i.
      if (part.frameWeights.empty()) {
        // Without weights, each frame needs its own key: 4 frames and 3 keys fail.
        if (static_cast<std::size_t>(part.keyCount) < frameCount()) return false;
        for (std::size_t f = 0; f < frameCount(); ++f) part.frameWeights.push_back(static_cast<float>(f));
      }
      for (float weight : part.frameWeights)
        if (!(weight >= 0.0f && weight < static_cast<float>(part.keyCount))) return false;
    }
    return true;
  }

  // Walks up from each part until it meets a part already walked, so that every part is
  // visited once: a walk that meets its own path has found a loop. `parents_` is checked:
  // every part and parent lies in 0 to `parts`.
  bool hasParentLoop(int parts) const {
    enum class Walk : std::uint8_t { Unseen, OnPath, Done };
    // Parts without a link keep parent 0, and marking 0 as Done ends every chain at the base.
    std::vector<int> parentOf(static_cast<std::size_t>(parts) + 1, 0);
    for (const auto& [part, parent] : parents_) parentOf[static_cast<std::size_t>(part)] = parent;
    std::vector<Walk> walk(parentOf.size(), Walk::Unseen);
    walk[0] = Walk::Done;  // no parent
    std::vector<int> path;
    for (int start = 1; start <= parts; ++start) {
      int at = start;
      // A walk stops at any part already seen, so each part is pushed once over all starts.
      while (walk[static_cast<std::size_t>(at)] == Walk::Unseen) {
        walk[static_cast<std::size_t>(at)] = Walk::OnPath;
        path.push_back(at);
        at = parentOf[static_cast<std::size_t>(at)];
      }
      // For example, with 1→2 and 2→1 the walk from 1 marks 1 and 2, then returns to 1 while it is
      // OnPath. A walk that ends at a Done part, such as 3→1 after 1 is finished, is no loop.
      if (walk[static_cast<std::size_t>(at)] == Walk::OnPath) return true;
      for (int walked : path) walk[static_cast<std::size_t>(walked)] = Walk::Done;
      path.clear();
    }
    return false;
  }

  McbTextInput in_;
  McbDescription model_;
  bool haveBase_ = false;
  std::map<std::int32_t, McbPartRef> numbered_;
  std::map<std::int32_t, std::int32_t> parents_;  // part number -> parent number
};

}  // namespace

// Each call builds a fresh reader, so no state carries over between files.
std::optional<McbDescription> ReadMcbText(const std::string& path) { return McbTextReader(path).read(); }

}  // namespace game
