// The text scene form: sections introduced by keywords at the start of a line, read token by
// token. Counts outside what the binary form can hold (0 to 32,767) and data that end early
// drop the item being read; the rest of its lines are then passed over as unknown words.
#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/math/qx_math.h"
#include "engine/scene/qx_scene.h"
#include "game/components/geometry.h"
#include "game/data/ascii_text.h"
#include "game/world/scene_data.h"
#include "game/world/scene_geometry.h"
#include "game/world/scene_names.h"
#include "game/components/text_token_reader.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

constexpr std::int32_t kSceneTextCountMax = 32767;
// Version thresholds. version_ starts at 0 and only a BeginVersion section changes it, so a file
// without one is read with the oldest layouts: no vertex-format fields, no frame numbers on
// material lines and no texture-coordinate flag on morph lines.
constexpr float kSceneOldVersion = 0.999f;
constexpr float kSceneVertexLineVersion = 1.0f;
constexpr float kSceneFramedMaterialVersion = 1.299f;
constexpr float kSceneMorphFlagVersion = 2.099f;
constexpr std::size_t kScenePointNumberAt = 5;  // "Point12": the number begins at the sixth character

using SceneWord = char[TextTokenReader::kWordSize];

// Used on every count before it sizes a loop or buffer, so a negative count never turns into a
// huge unsigned size.
bool sceneCountValid(std::int32_t count) { return count >= 0 && count <= kSceneTextCountMax; }

// Whether a word begins with a number as the reader converts one (a sign, then digits, a point and
// digits, or an infinity or NaN spelled out); a word such as "red" does not.
bool sceneWordIsNumber(std::string_view word) {
  // One leading sign is dropped because std::from_chars rejects '+'; a second sign then refuses
  // words such as "--3", which from_chars would otherwise read as -3 once the first sign was gone.
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.remove_prefix(1);
  if (word.empty() || word.front() == '+' || word.front() == '-') return false;
  double value = 0.0;
  // Only invalid_argument counts as no number: a value out of range, such as "1e999", still begins
  // with a number, and trailing text as in "2.5cm" is ignored.
  return std::from_chars(word.data(), word.data() + word.size(), value).ec != std::errc::invalid_argument;
}

}  // namespace

// Reads one text scene into a SceneData, appending its records in file order; it holds references
// to the scene and the token reader, so it must not outlive either.
class SceneTextReader {
 public:
  SceneTextReader(SceneData& scene, TextTokenReader& in) : scene_(scene), in_(in) {}

  // Each section begins with a keyword at the start of a line; any other line is passed over.
  void Read() {
    using Section = void (SceneTextReader::*)();
    // How the keyword is passed: to the next token, or with the rest of its line.
    static constexpr struct {
      const char* keyword;
      Section read;
      // Only BeginPeople passes its whole line, because its position lies on the following line.
      int pass = kSkipToNextToken;
    } kSections[] = {
        {"BeginVersion", &SceneTextReader::ReadVersion},
        {"BeginObject", &SceneTextReader::ReadObject},
        {"BeginDummy", &SceneTextReader::ReadDummy},
        {"BeginCamera", &SceneTextReader::ReadCamera},
        {"BeginLight", &SceneTextReader::ReadLight},
        {"BeginPoint", &SceneTextReader::ReadPoints},
        {"BeginAnimateExtend", &SceneTextReader::ReadArea},
        {"BeginTrigger", &SceneTextReader::ReadTrigger},
        {"BeginPortal", &SceneTextReader::ReadPortal},
        {"BeginMorphdata", &SceneTextReader::ReadMorph},
        {"BeginPeople", &SceneTextReader::ReadStartPosition, kSkipToNextLine},
    };
    for (;;) {
      in_.SkipBlanks(1);
      if (in_.AtEnd()) return;
      // The keyword is peeked, not read, so an unmatched line is skipped whole and a matched one
      // is passed as its pass field says.
      const std::string word = Peek();
      const auto* section = std::find_if(std::begin(kSections), std::end(kSections),
                                         [&](const auto& s) { return WordMatchesKeyword(word.c_str(), s.keyword); });
      if (section == std::end(kSections)) {
        in_.Skip(kSkipToNextLine);
        continue;
      }
      // A section reader may stop mid-item after bad data; the loop then resumes from there, so a
      // dropped item's remaining lines are passed over one by one as unknown.
      in_.Skip(section->pass);
      (this->*section->read)();
    }
  }

 private:
  // Int, Float and Word read one value and return it; the mode says where the cursor goes
  // afterwards, which throughout is the next token within a line and the next line after a line's
  // last value.
  std::int32_t Int(int mode) {
    std::int32_t value = 0;
    in_.ReadInt(&value, mode);
    return value;
  }
  float Float(int mode) {
    float value = 0.0f;
    in_.ReadFloat(&value, mode);
    return value;
  }
  std::string Word(int mode) {
    SceneWord word;
    in_.ReadWord(word, mode);
    return word;
  }
  // The word at the cursor, left unread.
  std::string Peek() { return Word(kPeek); }
  // A value of a light's colour, intensity or range: a word that is no number (or none, where the
  // data end) gives NaN, which the scene's check of its lights leaves out.
  float LightValue() {
    // The word is peeked before Float consumes it, so both look at the same token: "0.8" gives
    // 0.8, while "white" gives NaN.
    const bool number = sceneWordIsNumber(Peek());
    const float value = Float(kSkipToNextToken);
    return number ? value : std::numeric_limits<float>::quiet_NaN();
  }

  // Up to eight region vertices (x, y, z each, read in sequence): x, y of the first four,
  // the lowest z from the first and the highest from the fifth.
  void ReadRegion(int vertexCount, QuadRegion& region) {
    // Unread vertices leave zeros: with four vertices the corners are filled but zMax, the fifth
    // vertex's z at values[14], is 0; a negative count reads nothing and leaves an all-zero
    // region.
    float values[24] = {};
    const int count = std::clamp(vertexCount, 0, 8);
    if (count > 0) in_.ReadFloats(values, kSkipToNextLine, count * 3);
    for (int corner = 0; corner < 4; ++corner) {
      region.corners[static_cast<std::size_t>(corner * 2)] = values[corner * 3];
      region.corners[static_cast<std::size_t>(corner * 2 + 1)] = values[corner * 3 + 1];
    }
    region.zMin = values[2];
    region.zMax = values[14];
  }

  void ReadVersion() {
    version_ = Float(kSkipToNextLine);
    if (version_ < kSceneOldVersion) platform::debugTrace("Old Scenefile version: " + std::to_string(version_));
  }

  // The line after the keyword's holds the position.
  void ReadStartPosition() {
    in_.ReadFloats(scene_.startPosition.data(), kSkipToNextLine, 3);
  }

  // ---- Objects ----

  void ReadObject() {
    // Counts every BeginObject section, at-sign and dropped objects included, so positions stay as
    // the file numbers them for clone sources.
    const int filePosition = fileObjects_++;
    // One more token precedes the name on the keyword line.
    in_.Skip(kSkipToNextToken);
    SceneObject object;
    const std::string fullName = Word(kSkipToNextLine);
    object.name = BoundedName(fullName, kSceneNameMax);
    ApplyNameRules(object);

    if (!fullName.empty() && fullName[0] == '@') {
      // Recorded 1-based and in file order, so the list stays ascending, which ReadCloneLine
      // relies on to stop early.
      removedAtSignObjects_.push_back(filePosition + 1);
      ReadAtSignObject(object, fullName.c_str() + 1);
      return;
    }
    // For a mesh this word is consumed and not inspected further; ReadMesh starts after it.
    const std::string next = Word(kSkipToNextToken);
    const bool clone = WordMatchesKeyword(next.c_str(), "Clone");
    SceneObjectGeometry geometry;
    if (clone ? !ReadCloneLine(object, geometry) : !ReadMesh(object, geometry)) {
      platform::debugTrace("Scene object " + object.name + " ends early or has a bad count; it is left out");
      return;
    }
    // Only names beginning with an underscore may carry an Animate block; for an empty name the
    // test sees the terminating zero.
    if (object.name[0] == '_') ReadAnimation(object.animation, nullptr);
    // An animation overrides the kind set from the name or by the vertex line, such as terrain,
    // morphing or spinning.
    if (object.animation) object.kind = kSceneKindAnimated;
    // The limit is checked only after the object's data were read, so the cursor is past them and
    // the Read loop continues at the next section.
    if (static_cast<int>(scene_.objects.size()) >= kSceneObjectLimit) {
      platform::debugTrace("Scene object " + object.name + " is beyond the 600 a scene may hold; it is left out");
      return;
    }
    if (clone) {
      object.node = BuildClone(object, geometry);
    } else {
      // Checked after the animation test, so for a non-clone a billboard material wins over an
      // animation.
      if (!object.materials.empty() && object.materials[0].frameCount != 0) object.kind = kSceneKindBillboard;
      object.node = scene_.BuildObjectMesh(object, geometry);
    }
    scene_.objects.push_back(std::move(object));
  }

  static void ApplyNameRules(SceneObject& object) {
    const char* name = object.name.c_str();
    if (WordMatchesKeyword(name, "terrain")) object.kind = kSceneKindTerrain;
    if (WordMatchesKeyword(name, "M_")) object.kind = kSceneKindMorphing;
    if (WordMatchesKeyword(name, "sky")) object.objectFlags |= kSceneObjectSky;
    if (WordMatchesKeyword(name, "mountain")) object.objectFlags |= kSceneObjectMountain;
  }

  // At-sign objects never enter the table: "@ScaleBack" is passed over, "@Scale" gives the
  // scale box, "@ShadowArea" the shadow outlines; any other is passed over.
  void ReadAtSignObject(SceneObject& object, const char* special) {
    // ScaleBack is tested before Scale; as keywords match by their beginning, the reverse order
    // would let the Scale test take it.
    if (WordMatchesKeyword(special, "ScaleBack")) {
      in_.FindKeyword("EndObject", kSkipToNextLine);
    } else if (WordMatchesKeyword(special, "Scale")) {
      ReadScaleBox();
      in_.FindKeyword("EndObject", kSkipToNextLine);
    } else if (WordMatchesKeyword(special, "ShadowArea")) {
      // Consumes the word after the name line, as the normal object path does before ReadMesh.
      Word(kSkipToNextToken);
      SceneObjectGeometry geometry;
      object.kind = kSceneKindShadowArea;
      // A bad mesh drops the shadow area; its remaining lines fall to the Read loop.
      if (!ReadMesh(object, geometry)) return;
      // Only the outlines are kept; the mesh goes.
      const QxHandle node = scene_.BuildObjectMesh(object, geometry);
      if (node) CollectMeshOutlineChains(node, scene_.shadowChains);
      QxNodeDestroy(node);
    } else {
      in_.FindKeyword("EndObject", kSkipToNextLine);
    }
  }

  void ReadScaleBox() {
    // Without a Vertices keyword the scale box stays as it was.
    if (in_.FindKeyword("Vertices", kSkipToNextToken) < 0) return;
    const std::int32_t count = Int(kSkipToNextLine);
    if (!sceneCountValid(count)) return;
    float minX = 0.0f, maxX = 0.0f, maxY = 0.0f, firstZ = 0.0f;
    for (int i = 0; i < count && !in_.AtEnd(); ++i) {
      float v[3];
      in_.ReadFloats(v, kSkipToNextLine, 3);
      if (i == 0) {
        minX = maxX = v[0];
        maxY = v[1];
        firstZ = v[2];
      }
      minX = std::min(minX, v[0]);
      maxX = std::max(maxX, v[0]);
      maxY = std::max(maxY, v[1]);
    }
    // Worked example: vertices (-2, 1, 5) and (3, 4, 0) give {-2, 4, 5, 5}, the least x, the
    // greatest y, the first z and the x extent; a count of 0 leaves the box unchanged.
    if (count > 0) scene_.scaleBox = {minX, maxY, firstZ, maxX - minX};
  }

  // The material line, the optional option lines and the colour lines of one material.
  void ReadMaterial(SceneObject& object, bool extended) {
    SceneMaterial material;
    // Two tokens precede the texture name on the material line.
    in_.Skip(kSkipToNextToken);
    in_.Skip(kSkipToNextToken);
    material.texture = BoundedName(Word(kSkipToNextToken), kSceneNameMax);
    std::int32_t key[3];
    const bool framed = version_ >= kSceneFramedMaterialVersion;
    // From version 1.299 on, frame count and interval follow the key on the same line, so the key
    // read must not end the line then.
    in_.ReadInts(key, framed ? kSkipToNextToken : kSkipToNextLine, 3);
    // Each key component keeps only its low 8 bits.
    for (std::size_t i = 0; i < 3; ++i) material.key[i] = static_cast<std::uint8_t>(key[i]);
    if (framed) {
      material.frameCount = static_cast<std::uint8_t>(Int(kSkipToNextToken));
      material.frameInterval = static_cast<std::uint8_t>(Int(kSkipToNextLine));
    }
    if (IsKeyedTexture(material.texture)) {
      object.meshFlags |= kSceneMeshKeyed;
      if (material.key == std::array<std::uint8_t, 3>{0, 0, 255}) object.meshFlags |= kSceneMeshKeyBlue;
    }
    // Extended materials carry five option lines, each starting with a label token: specular
    // power, a float option, opacity with blend type, a second float option, and the face option.
    if (extended) {
      in_.Skip(kSkipToNextToken);
      material.specularPower = Float(kSkipToNextLine);
      in_.Skip(kSkipToNextToken);
      material.floatOption = Float(kSkipToNextLine);
      in_.Skip(kSkipToNextToken);
      material.opacity = Float(kSkipToNextToken);
      material.blendType = Int(kSkipToNextLine);
      in_.Skip(kSkipToNextToken);
      material.secondFloatOption = Float(kSkipToNextLine);
      in_.Skip(kSkipToNextToken);
      material.faceOption = static_cast<std::uint16_t>(Int(kSkipToNextLine));
    }
    // Three colour lines follow in the order ambient, diffuse, specular, each a label token then
    // three floats.
    for (std::array<float, 3>* colour : {&material.ambient, &material.diffuse, &material.specular}) {
      in_.Skip(kSkipToNextToken);
      in_.ReadFloats(colour->data(), kSkipToNextLine, 3);
    }
    object.materials.push_back(std::move(material));
  }

  // Materials, vertices and faces, the cursor after the word that follows the name line;
  // false when a count is out of range or the data end before the faces are read.
  bool ReadMesh(SceneObject& object, SceneObjectGeometry& geometry) {
    geometry.textForm = true;
    // The material count, a label token and the extended flag share one line; the count is checked
    // only after the whole line is read.
    const std::int32_t materialCount = Int(kSkipToNextToken);
    in_.Skip(kSkipToNextToken);
    const std::int32_t extended = Int(kSkipToNextLine);
    if (!sceneCountValid(materialCount)) return false;
    for (int i = 0; i < materialCount; ++i) {
      if (in_.AtEnd()) return false;
      ReadMaterial(object, extended != 0);
    }
    // Only the first material keeps the extended flag; with no materials it is not stored at all.
    if (!object.materials.empty()) object.materials[0].extendedFlag = static_cast<std::uint8_t>(extended);

    in_.Skip(kSkipToNextToken);
    const std::int32_t vertexCount = Int(kSkipToNextToken);
    // The vertex-count line goes on with the format fields ReadVertexFormat reads, so reading the
    // count stays on the line.
    if (!sceneCountValid(vertexCount) || !ReadVertexFormat(object, geometry)) return false;
    const bool texCoords = object.meshFlags & kSceneMeshTexCoords;
    const bool colours = object.meshFlags & kSceneMeshColours;
    // Each vertex takes kSceneVertexFloats floats: position at 0 to 2, colour at 3 to 5 and
    // texture coordinates at 6 and 7; absent parts stay zero.
    geometry.vertices.assign(static_cast<std::size_t>(vertexCount) * kSceneVertexFloats, 0.0f);
    for (int i = 0; i < vertexCount; ++i) {
      if (in_.AtEnd()) return false;
      float* vertex = geometry.vertices.data() + static_cast<std::size_t>(i) * kSceneVertexFloats;
      // The file orders each vertex as position, texture coordinates, colour; whichever part comes
      // last ends the line.
      in_.ReadFloats(vertex, texCoords || colours ? kSkipToNextToken : kSkipToNextLine, 3);
      if (texCoords) in_.ReadFloats(vertex + 6, colours ? kSkipToNextToken : kSkipToNextLine, 2);
      if (colours) in_.ReadFloats(vertex + 3, kSkipToNextLine, 3);
    }

    // Data ending right after the vertices drop the object, as the face count is missing.
    if (in_.AtEnd()) return false;
    in_.Skip(kSkipToNextToken);
    const std::int32_t faceCount = Int(kSkipToNextLine);
    if (!sceneCountValid(faceCount)) return false;
    geometry.faces.resize(static_cast<std::size_t>(faceCount));
    for (SceneObjectGeometry::Face& face : geometry.faces) {
      if (in_.AtEnd()) return false;
      // Each face line holds a label token, the material index and three vertex indices, kept as
      // read.
      in_.Skip(kSkipToNextToken);
      face.material = Int(kSkipToNextToken);
      in_.ReadInts(face.corners.data(), kSkipToNextLine, 3);
    }
    return true;
  }

  // The rest of the vertex line and an optional "Matrix" line.
  bool ReadVertexFormat(SceneObject& object, SceneObjectGeometry& geometry) {
    // Files before version 1.0 have no format fields: the rest of the line is passed and no
    // texture, colour, scrolling, spinning or matrix settings are made.
    if (version_ < kSceneVertexLineVersion) {
      in_.Skip(kSkipToNextLine);
      return true;
    }
    // Any format word starting with T means texture coordinates.
    if (Word(kSkipToNextToken).starts_with('T')) object.meshFlags |= kSceneMeshTexCoords;
    if (Int(kSkipToNextToken)) object.meshFlags |= kSceneMeshColours;
    // Scroll speeds are read in any case to keep the cursor in step, but kept only when scrolling
    // is on.
    const std::int32_t scrolling = Int(kSkipToNextToken);
    const float scrollU = Float(kSkipToNextToken);
    const float scrollV = Float(kSkipToNextToken);
    if (scrolling) {
      object.objectFlags |= kSceneObjectScrolling;
      object.scrollU = scrollU;
      object.scrollV = scrollV;
    }
    // Peeked: a non-zero value marks a spinning mesh and the parameter follows it; zero ends the
    // line unread.
    if (Int(kPeek)) {
      in_.Skip(kSkipToNextToken);
      object.parameter = Float(kSkipToNextLine);
      object.kind = kSceneKindSpinning;
    } else {
      in_.Skip(kSkipToNextLine);
    }
    // The optional Matrix line gives 12 floats and sets both the geometry's matrix and the
    // object's matrix flag.
    if (WordMatchesKeyword(Peek().c_str(), "Matrix")) {
      in_.Skip(kSkipToNextToken);
      in_.ReadFloats(geometry.matrix.data(), kSkipToNextLine, 12);
      geometry.hasMatrix = true;
      object.meshFlags |= kSceneMeshMatrix;
    }
    // False when the data end here, before any vertex.
    return !in_.AtEnd();
  }

  // "Clone" source and matrix. The source counts every object of the file, each removed
  // at-sign object recorded as its position counted from 1.
  bool ReadCloneLine(SceneObject& object, SceneObjectGeometry& geometry) {
    if (in_.AtEnd()) return false;
    std::int32_t source = Int(kSkipToNextToken);
    // The 12-float matrix follows the source on the same line.
    in_.ReadFloats(geometry.matrix.data(), kSkipToNextLine, 12);
    // Each removed at-sign position at or below the running source lowers it by one, and a source
    // equal to one has none. With removed positions 2 and 5 and source 4: 2 lowers it to 3, then 5
    // exceeds 3 and the walk stops, giving 3; source 2 gives kSceneCloneNoSource.
    for (int removed : removedAtSignObjects_) {
      if (removed == source) {
        source = kSceneCloneNoSource;
        break;
      }
      if (removed > source) break;
      --source;
    }
    object.objectFlags |= kSceneObjectClone;
    // A negative source or one of 0x8000 and above is stored as kSceneCloneNoSource, since
    // meshFlags holds 16 bits and that value marks no source.
    object.meshFlags = static_cast<std::uint16_t>(source >= 0 && source < kSceneCloneNoSource ? source : kSceneCloneNoSource);
    return true;
  }

  // A clone of an earlier object with a node: a copy for names beginning "_", else an
  // instance; its local matrix is the clone's matrix times the source's.
  QxHandle BuildClone(const SceneObject& object, const SceneObjectGeometry& geometry) const {
    // Only objects already in the table can be sources, so a clone naming a later, dropped or
    // nodeless object gets no node but is still stored.
    const std::size_t source = object.meshFlags;
    if (source >= scene_.objects.size() || !scene_.objects[source].node) return 0;
    const QxHandle original = scene_.objects[source].node;
    const QxHandle node = object.name[0] == '_' ? QxNodeCopy(original) : QxNodeInstance(original);
    if (!node) return 0;
    float sourceLocal[12], local[12];
    QxNodeGetMatrix(original, sourceLocal, 1);
    QxMatrixMultiply(local, geometry.matrix.data(), sourceLocal);
    QxNodeSetMatrix(node, local, 0);
    return node;
  }

  // ---- Animation blocks ----

  template <typename Key, typename ReadKey>
  bool ReadKeyList(SceneAnimation& animation, SceneKeyList<Key>& list, ReadKey readKey) {
    // Header line: a label token, first frame, last frame and key count.
    in_.Skip(kSkipToNextToken);
    list.first = Int(kSkipToNextToken);
    list.last = Int(kSkipToNextToken);
    const std::int32_t count = Int(kSkipToNextLine);
    if (!sceneCountValid(count)) return false;
    // The animation's frame range widens with each list, even one whose keys are cut short; lists
    // 0-40 and 10-60 give 0 and 60, and the 9999 start lets the first list's lower frame replace
    // it.
    animation.firstFrame = static_cast<std::int16_t>(std::min<std::int32_t>(animation.firstFrame, list.first));
    animation.lastFrame = static_cast<std::int16_t>(std::max<std::int32_t>(animation.lastFrame, list.last));
    // A repeated list of the same kind replaces the earlier keys, but its frames still widen the
    // range.
    list.keys.clear();
    // Stops at the end of the data, so a list may hold fewer keys than its count.
    for (int i = 0; i < count && !in_.AtEnd(); ++i) list.keys.push_back(readKey());
    return true;
  }

  SceneVectorKey ReadVectorKey() {
    SceneVectorKey key;
    key.frame = Int(kSkipToNextToken);
    in_.ReadFloats(key.value.data(), kSkipToNextLine, 3);
    return key;
  }

  SceneScalarKey ReadScalarKey() {
    SceneScalarKey key;
    key.frame = Int(kSkipToNextToken);
    key.value = Float(kSkipToNextLine);
    return key;
  }

  SceneRotationKey ReadRotationKey() {
    SceneRotationKey key;
    key.frame = Int(kSkipToNextToken);
    // The file gives an angle and then the axis; they are turned into the stored quaternion here.
    const float angle = Float(kSkipToNextToken);
    float axis[3];
    in_.ReadFloats(axis, kSkipToNextLine, 3);
    QuatFromAxisAngle(angle, axis[0], axis[1], axis[2], key.quaternion.data());
    return key;
  }

  // An "Animate" block with its key lists and properties; the dummy takes the NPC, "Hide"
  // and "FollowKey" properties. Nothing is read unless the next word begins "Animate".
  void ReadAnimation(std::unique_ptr<SceneAnimation>& out, SceneDummy* dummy) {
    if (!WordMatchesKeyword(Peek().c_str(), "Animate")) return;
    in_.Skip(kSkipToNextToken);
    // An Animate word alone yields an animation, even without lists, and so makes the object
    // animated.
    auto animation = std::make_unique<SceneAnimation>();
    bool listsValid = true;
    // Lists come in any order until another word; a bad list count stops the lists and passes over
    // the Properties block, but the partial animation is still stored.
    while (listsValid && !in_.AtEnd()) {
      const std::string word = Peek();
      if (WordMatchesKeyword(word.c_str(), "KeyPos")) {
        listsValid = ReadKeyList(*animation, animation->positions, [this] { return ReadVectorKey(); });
      } else if (WordMatchesKeyword(word.c_str(), "KeyScale")) {
        listsValid = ReadKeyList(*animation, animation->scales, [this] { return ReadVectorKey(); });
      } else if (WordMatchesKeyword(word.c_str(), "KeyRotate")) {
        listsValid = ReadKeyList(*animation, animation->rotations, [this] { return ReadRotationKey(); });
      } else if (WordMatchesKeyword(word.c_str(), "KeyVisibility")) {
        listsValid = ReadKeyList(*animation, animation->visibility, [this] { return ReadScalarKey(); });
      } else {
        break;
      }
    }
    if (listsValid && WordMatchesKeyword(Peek().c_str(), "Properties")) {
      in_.Skip(kSkipToNextToken);
      ReadAnimationProperties(*animation, dummy);
    }
    out = std::move(animation);
  }

  void ReadAnimationProperties(SceneAnimation& animation, SceneDummy* dummy) {
    // Each property line starts with a label token, then the keyword, then any value.
    const std::int32_t count = Int(kSkipToNextLine);
    if (!sceneCountValid(count)) return;
    std::uint8_t mode = kScenePlayNone;
    std::int32_t sound = 0, link = 0, items = 0;
    bool triggerLink = false;
    for (int i = 0; i < count && !in_.AtEnd(); ++i) {
      in_.Skip(kSkipToNextToken);
      const std::string keyword = Peek();
      const char* word = keyword.c_str();
      // Now, Past, Npc, Hide and FollowKey take no value, so their line is ended at once; the
      // others move on to their value. Without a dummy, Npc, Hide and FollowKey lines are thus
      // simply passed over.
      const bool valued = !WordMatchesKeyword(word, "Now") && !WordMatchesKeyword(word, "Past") &&
                          !WordMatchesKeyword(word, "Npc") && !WordMatchesKeyword(word, "Hide") &&
                          !WordMatchesKeyword(word, "FollowKey");
      in_.Skip(valued ? kSkipToNextToken : kSkipToNextLine);
      if (WordMatchesKeyword(word, "Once") || WordMatchesKeyword(word, "Bounce")) {
        // The last Once or Bounce line decides the repeat kind and value.
        animation.repeatKind = WordMatchesKeyword(word, "Bounce") ? 1 : 0;
        animation.onceBounceValue = static_cast<std::uint16_t>(Int(kSkipToNextLine));
      } else if (WordMatchesKeyword(word, "Random")) {
        // The last play-mode keyword wins; without one the mode stays None.
        mode = kScenePlayRandom;
        animation.randomValue = static_cast<std::uint16_t>(Int(kSkipToNextLine));
      } else if (WordMatchesKeyword(word, "Now")) {
        mode = kScenePlayNow;
      } else if (WordMatchesKeyword(word, "Past")) {
        mode = kScenePlayPast;
      } else if (WordMatchesKeyword(word, "Sound")) {
        sound = Int(kSkipToNextLine);
      } else if (WordMatchesKeyword(word, "key")) {
        animation.keyNumber = static_cast<std::uint8_t>(Int(kSkipToNextLine));
      } else if (WordMatchesKeyword(word, "portal")) {
        link = Int(kSkipToNextLine);
      } else if (WordMatchesKeyword(word, "trigger")) {
        link = Int(kSkipToNextLine);
        triggerLink = true;
      } else if (WordMatchesKeyword(word, "Item")) {
        // Three items are kept; a further one replaces the third.
        std::int32_t values[3];
        in_.ReadInts(values, kSkipToNextLine, 3);
        SceneAnimationItem& item = animation.items[static_cast<std::size_t>(std::min(items, 2))];
        item = {static_cast<std::uint16_t>(values[0]), static_cast<std::uint8_t>(values[1]),
                static_cast<std::uint8_t>(values[2])};
        items = std::min(items + 1, 3);
      } else if (dummy && WordMatchesKeyword(word, "Npc")) {
        dummy->npcMarker = 0;
      } else if (dummy && WordMatchesKeyword(word, "Hide")) {
        dummy->flags |= kSceneDummyHide;
      } else if (dummy && WordMatchesKeyword(word, "FollowKey")) {
        dummy->flags |= kSceneDummyFollowKey;
      } else if (valued) {
        in_.Skip(kSkipToNextLine);
      }
    }
    // Packing example: Random with Sound 3 gives 2 | 3 << 5 = 98; sounds above 7 lose their high
    // bits in the byte.
    animation.playMode = static_cast<std::uint8_t>((mode & 0x0F) | (sound << 5));
    // Example: two items and trigger 5 give 2 | 4 | 5 << 3 = 46; only link numbers 0 to 31 fit the
    // five bits, and a portal line after a trigger line keeps the trigger bit.
    animation.links = static_cast<std::uint8_t>(items | (triggerLink ? kSceneLinkTrigger : 0) | (link << 3));
  }

  // ---- The other sections ----

  void ReadDummy() {
    SceneDummy dummy;
    // The name word loses its first character before being cut to 8; the keyword line ends after
    // it.
    const std::string word = Word(kSkipToNextLine);
    if (!word.empty()) dummy.name = BoundedName(word.substr(1), kSceneDummyNameMax);
    // Position and direction share the next line.
    in_.ReadFloats(dummy.position.data(), kSkipToNextToken, 3);
    in_.ReadFloats(dummy.direction.data(), kSkipToNextLine, 3);
    ReadAnimation(dummy.animation, &dummy);
    // Dummies have no limit and are stored even when their animation was cut short.
    scene_.dummies.push_back(std::move(dummy));
  }

  void ReadCamera() {
    SceneCamera camera;
    camera.name = BoundedName(Word(kSkipToNextLine), kSceneNameMax);
    in_.ReadFloats(camera.position.data(), kSkipToNextToken, 3);
    in_.ReadFloats(camera.target.data(), kSkipToNextToken, 3);
    camera.fieldOfView = Float(kSkipToNextToken);
    Float(kSkipToNextToken);  // near and far planes: always 10 and 12,500
    Float(kSkipToNextLine);
    // Key lists follow until any other word, whose line is passed over.
    for (;;) {
      const std::string word = Peek();
      const char* keyword = word.c_str();
      const bool vectors = WordMatchesKeyword(keyword, "KeyPos") || WordMatchesKeyword(keyword, "KeyTarget");
      const bool scalars = WordMatchesKeyword(keyword, "KeyFov") || WordMatchesKeyword(keyword, "KeyRoll");
      if (!vectors && !scalars) {
        in_.Skip(kSkipToNextLine);
        break;
      }
      in_.Skip(kSkipToNextToken);
      std::int32_t header[3];
      in_.ReadInts(header, kSkipToNextLine, 3);
      // A bad count drops the whole camera, leaving the cursor inside its data for the Read loop
      // to pass over line by line.
      if (!sceneCountValid(header[2])) {
        platform::debugTrace("Scene camera " + camera.name + " has a bad key count; it is left out");
        return;
      }
      if (vectors) {
        auto& list = WordMatchesKeyword(keyword, "KeyPos") ? camera.positions : camera.targets;
        // A repeated list replaces the earlier one.
        list = {header[0], header[1], {}};
        for (int i = 0; i < header[2] && !in_.AtEnd(); ++i) list.keys.push_back(ReadVectorKey());
      } else {
        const bool roll = WordMatchesKeyword(keyword, "KeyRoll");
        auto& list = roll ? camera.rollKeys : camera.fieldOfViewKeys;
        list = {header[0], header[1], {}};
        for (int i = 0; i < header[2] && !in_.AtEnd(); ++i) list.keys.push_back(ReadScalarKey());
        // The first roll key sets the roll the camera starts with.
        if (roll && !list.keys.empty()) camera.initialRoll = list.keys[0].value;
      }
    }
    // The limit is checked after all the camera's lines were read.
    if (static_cast<int>(scene_.cameras.size()) >= kSceneCameraLimit) {
      platform::debugTrace("Scene camera " + camera.name + " is beyond the 24 a scene may hold; it is left out");
      return;
    }
    scene_.cameras.push_back(std::move(camera));
  }

  void ReadLight() {
    SceneLight light;
    light.name = BoundedName(Word(kSkipToNextLine), kSceneNameMax);
    light.type = Int(kSkipToNextToken);
    in_.ReadFloats(light.position.data(), kSkipToNextToken, 3);
    in_.ReadFloats(light.direction.data(), kSkipToNextLine, 3);
    // Colour, intensity and range may be words; the cone angles are always read as numbers.
    for (float& component : light.colour) component = LightValue();
    light.intensity = LightValue();
    light.range = LightValue();
    light.innerCone = Float(kSkipToNextToken);
    light.outerCone = Float(kSkipToNextLine);
    if (static_cast<int>(scene_.lights.size()) >= kSceneLightLimit) {
      platform::debugTrace("Scene light " + light.name + " is beyond the 10 a scene may hold; it is left out");
      return;
    }
    scene_.lights.push_back(std::move(light));
  }

  void ReadPoints() {
    const std::int32_t count = Int(kSkipToNextLine);
    if (!sceneCountValid(count)) return;
    for (int i = 0; i < count && !in_.AtEnd(); ++i) {
      ScenePoint point;
      const std::string word = Word(kSkipToNextToken);
      // The id is the decimal after the fifth character: "Point12" gives 12, and a word of five
      // characters or fewer gives 0.
      point.id = word.size() > kScenePointNumberAt ? LeadingDecimal(word.c_str() + kScenePointNumberAt) : 0;
      in_.ReadFloats(point.position.data(), kSkipToNextToken, 3);
      in_.ReadFloats(point.direction.data(), kSkipToNextLine, 3);
      // Points have no limit.
      scene_.points.push_back(point);
    }
  }

  // The "Properties" word and its count; a missing word passes over the rest of its line.
  std::int32_t PropertyCount() {
    // With a count out of range no property line is read; those lines then fall to the Read loop
    // as unknown.
    if (!WordMatchesKeyword(Peek().c_str(), "Properties")) {
      in_.Skip(kSkipToNextLine);
      return 0;
    }
    in_.Skip(kSkipToNextToken);
    const std::int32_t count = Int(kSkipToNextLine);
    return sceneCountValid(count) ? count : 0;
  }

  void ReadArea() {
    SceneArea area;
    area.name = BoundedName(Word(kSkipToNextToken), kSceneNameMax);
    // Eight vertices are read whatever count the file gives.
    Int(kSkipToNextToken);  // the vertex count: always eight are read
    ReadRegion(8, area.region);
    const std::int32_t count = PropertyCount();
    for (int i = 0; i < count && !in_.AtEnd(); ++i) {
      in_.Skip(kSkipToNextToken);
      const std::string keyword = Peek();
      const char* word = keyword.c_str();
      // Kind words have no value and end their line; the last one given wins.
      if (WordMatchesKeyword(word, "LEAF_FALL") || WordMatchesKeyword(word, "GRASS_SWING")) {
        area.kind = WordMatchesKeyword(word, "LEAF_FALL") ? kSceneAreaFallingLeaves : kSceneAreaSwayingGrass;
        in_.Skip(kSkipToNextLine);
        continue;
      }
      // Passes the keyword to reach its value.
      in_.Skip(kSkipToNextToken);
      if (WordMatchesKeyword(word, "Count") || WordMatchesKeyword(word, "Density"))
        area.count = Int(kSkipToNextLine);
      else if (WordMatchesKeyword(word, "Object"))
        area.objectName = BoundedName(Word(kSkipToNextLine), kSceneNameMax);
      else
        in_.Skip(kSkipToNextLine);
    }
    scene_.areas.push_back(std::move(area));
  }

  void ReadTrigger() {
    SceneTrigger trigger;
    trigger.name = BoundedName(Word(kSkipToNextToken), kSceneNameMax);
    // Unlike areas, triggers read as many vertices as the file gives, clamped to 0 to 8.
    ReadRegion(Int(kSkipToNextToken), trigger.region);
    const std::int32_t count = PropertyCount();
    for (int i = 0; i < count && !in_.AtEnd(); ++i) {
      in_.Skip(kSkipToNextToken);
      const std::string keyword = Peek();
      const char* word = keyword.c_str();
      // Drop takes no value.
      if (WordMatchesKeyword(word, "Drop")) {
        trigger.kind = kSceneTriggerDrop;
        in_.Skip(kSkipToNextLine);
        continue;
      }
      in_.Skip(kSkipToNextToken);
      ReadTriggerProperty(trigger, word);
    }
    scene_.triggers.push_back(std::move(trigger));
  }

  void ReadTriggerProperty(SceneTrigger& trigger, const char* word) {
    // Numbered kinds set the kind and take the value that follows.
    static constexpr struct {
      const char* keyword;
      SceneTriggerKind kind;
    } kNumbered[] = {{"Switch", kSceneTriggerSwitch}, {"Block", kSceneTriggerBlock}, {"Auto", kSceneTriggerAuto},
                     {"Game", kSceneTriggerGame},     {"Talk", kSceneTriggerTalk}};
    for (const auto& numbered : kNumbered) {
      if (!WordMatchesKeyword(word, numbered.keyword)) continue;
      trigger.kind = numbered.kind;
      trigger.value = Int(kSkipToNextLine);
      // A block's number is also kept in the value's second byte.
      if (numbered.kind == kSceneTriggerBlock) trigger.value = (trigger.value & ~0xFF00) | ((trigger.value & 0xFF) << 8);
      return;
    }
    if (WordMatchesKeyword(word, "Jump")) {
      trigger.kind = kSceneTriggerJump;
      const std::string target = Word(kSkipToNextLine);
      // The target word loses its first character and the rest is read as a decimal number.
      trigger.value = target.empty() ? 0 : LeadingDecimal(target.c_str() + 1);
    } else if (WordMatchesKeyword(word, "Level") && trigger.kind != kSceneTriggerSound) {
      trigger.level = Int(kSkipToNextLine);
    } else if (WordMatchesKeyword(word, "Sound")) {
      trigger.kind = kSceneTriggerSound;
      trigger.wave = BoundedName(Word(kSkipToNextLine), kSceneNameMax);
      // Sound clears any value and level set before it.
      trigger.value = trigger.level = 0;
    } else if (WordMatchesKeyword(word, "Object")) {
      // Every Object line is kept, cut to 12 characters.
      trigger.objectNames.push_back(BoundedName(Word(kSkipToNextLine), kSceneTriggerObjectNameMax));
    } else {
      in_.Skip(kSkipToNextLine);
    }
  }

  void ReadPortal() {
    ScenePortal portal;
    portal.name = BoundedName(Word(kSkipToNextToken), kSceneNameMax);
    std::int16_t target = 0;
    // The target is read as a 16-bit number.
    in_.ReadShort(&target, kSkipToNextToken);
    portal.target = target;
    ReadRegion(Int(kSkipToNextToken), portal.region);
    scene_.portals.push_back(std::move(portal));
  }

  // Frames 1 onwards; frame 0 is the mesh itself, filled by the running world. A morph
  // without frames, with a negative interval or with counts beyond the binary form's is
  // left out, as is one whose data end early.
  void ReadMorph() {
    SceneMorph morph;
    // From version 2.099 the header line adds the texture-coordinate flag.
    const bool flagged = version_ >= kSceneMorphFlagVersion;
    morph.id = Int(kSkipToNextToken);
    morph.frameCount = Int(kSkipToNextToken);
    morph.vertexCount = Int(kSkipToNextToken);
    morph.frameInterval = Int(flagged ? kSkipToNextToken : kSkipToNextLine);
    if (flagged) morph.texCoordFlag = Int(kSkipToNextLine);
    // A frame count of 1 passes and keeps frame 0 only.
    if (morph.frameCount < 1 || morph.frameCount > kSceneTextCountMax || !sceneCountValid(morph.vertexCount) ||
        morph.frameInterval < 0) {
      platform::debugTrace("Scene morph " + std::to_string(morph.id) + " has bad counts; it is left out");
      return;
    }
    // Floats per frame: 5 per vertex with texture coordinates, else 3.
    const std::size_t frameFloats = static_cast<std::size_t>(morph.vertexCount) * (morph.texCoordFlag ? 5 : 3);
    // Frame 0 is reserved as zeros; the world fills it.
    morph.frames.assign(frameFloats, 0.0f);
    for (int frame = 1; frame < morph.frameCount; ++frame) {
      if (in_.AtEnd()) {
        platform::debugTrace("Scene morph " + std::to_string(morph.id) + " ends early; it is left out");
        return;
      }
      in_.Skip(kSkipToNextToken);
      // Example: 4 vertices with texture coordinates and 3 frames give 20 floats a frame; frames 1
      // and 2 fill floats 20 to 59.
      morph.frames.resize(morph.frames.size() + frameFloats);
      // Each frame line starts with a label token, then all its floats.
      in_.ReadFloats(morph.frames.data() + frame * frameFloats, kSkipToNextLine, static_cast<int>(frameFloats));
    }
    scene_.morphs.push_back(std::move(morph));
  }

  SceneData& scene_;
  TextTokenReader& in_;
  // Stays 0 until a BeginVersion section is read, and applies only to sections after it.
  float version_ = 0.0f;
  int fileObjects_ = 0;
  // Ascending 1-based file positions of at-sign objects, used to renumber clone sources.
  std::vector<int> removedAtSignObjects_;
};

void SceneData::ReadText(const std::string& path) {
  TextTokenReader in;
  // A file that does not open marks the scene refused and leaves its records untouched.
  if (in.Open(path.c_str()) < 0) {
    refused_ = true;
    return;
  }
  // The reader is a temporary; all results land in this SceneData.
  SceneTextReader(*this, in).Read();
}

}  // namespace game
