// Builds scene files (.SB) from one plain description, in the text form and in the binary
// form, so that a scene and its binary twin hold the same content. The writer does what the
// scene exporter does: it derives object kinds, flags, billboard sizes and the scale box from
// the description.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formats {

using SbVector = std::array<float, 3>;
using SbMatrix = std::array<float, 12>;  // three axis rows, then the position

struct SbRegion {
  std::array<float, 8> corners{};  // x, y of four corners
  float zMin = 0.0f;
  float zMax = 0.0f;
};

struct SbMaterial {
  std::string texture = "NULL";  // a "k" texture is colour-keyed
  std::array<std::uint8_t, 3> key{};
  int frames = 0;  // non-zero in the first material: the object is a billboard
  int interval = 0;
  // The options below reach a text file only for an object with extended options (its
  // materials otherwise get these defaults).
  float power = 0.25f;
  float floatOption = 0.05f;
  float opacity = 1.0f;
  int blend = 2;
  float secondFloatOption = 0.0f;
  int faceOption = 0;
  SbVector ambient{1.0f, 1.0f, 1.0f};
  SbVector diffuse{1.0f, 1.0f, 1.0f};
  SbVector specular{0.0f, 0.0f, 0.0f};
};

struct SbVertex {
  SbVector position{};
  std::array<float, 2> uv{};  // written when the object has texture coordinates (1/256 steps in binary)
  SbVector colour{};          // written when the object has vertex colours (bytes in binary)
};

struct SbFace {
  int material = 0;
  std::array<int, 3> corners{};
};

struct SbVectorKey {
  int frame = 0;
  SbVector value{};
};
struct SbRotationKey {
  int frame = 0;
  float angle = 0.0f;  // radians, about the axis
  SbVector axis{0.0f, 0.0f, 1.0f};
};
struct SbScalarKey {
  int frame = 0;
  float value = 0.0f;
};

struct SbItem {
  int id = 0;
  int first = 0;
  int second = 0;
};

// Play modes: 0 "Past", 1 "Now", 2 "Random", 3 none given.
struct SbAnimation {
  std::vector<SbVectorKey> positions;
  std::vector<SbRotationKey> rotations;
  std::vector<SbVectorKey> scales;
  std::vector<SbScalarKey> visibility;
  int playMode = 3;
  int randomValue = 0;
  bool bounce = false;  // repeat kind "Bounce" (else "Once")
  int repeatValue = 0;
  int sound = 0;
  int key = 0;
  int portal = 0;   // link number of a portal (when trigger is 0)
  int trigger = 0;  // link number of a trigger
  std::vector<SbItem> items;  // at most three
  // Dummies only.
  bool npc = false;
  bool hide = false;
  bool followKey = false;
};

struct SbClone {
  int source = 0;  // table index of the source object (the text form writes clones before any at-sign object)
  SbMatrix matrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};

struct SbObject {
  std::string name;  // "terrain..." ground, "M_..." morphing, "sky..." and "mountain..." flagged, "_..." animated
  std::optional<SbClone> clone;
  std::vector<SbMaterial> materials;
  bool extendedOptions = false;
  bool texCoords = false;
  bool colours = false;
  std::optional<std::array<float, 2>> scroll;  // texture scroll speeds u, v
  std::optional<float> parameter;              // a spinning object's degrees per update
  std::optional<SbMatrix> matrix;
  std::vector<SbVertex> vertices;  // a billboard: its four corners
  std::vector<SbFace> faces;
  std::optional<SbAnimation> animation;
};

struct SbTrigger {
  std::string name;
  int kind = 0;  // 0 Switch, 1 Jump, 2 Drop, 3 Sound, 4 Game, 5 Auto, 6 Talk, 7 Block
  int value = 0;
  std::string wave;  // Sound
  std::optional<int> level;
  std::vector<std::string> objectNames;
  SbRegion region;
};

struct SbPortal {
  std::string name;
  int target = 0;
  SbRegion region;
};

struct SbArea {
  std::string name;
  int kind = 1;  // 1 falling leaves, 2 swaying grass
  int count = 0;
  std::string objectName;
  SbRegion region;
};

struct SbDummy {
  std::string name;  // at most 8 characters
  SbVector position{};
  SbVector direction{};
  std::optional<SbAnimation> animation;
};

struct SbPoint {
  int id = 0;
  SbVector position{};
  SbVector direction{};
};

struct SbCamera {
  std::string name;
  SbVector position{};
  SbVector target{};
  float fieldOfView = 45.0f;
  std::vector<SbVectorKey> positions;
  std::vector<SbScalarKey> fieldOfViews;
  std::vector<SbScalarKey> rolls;  // the first one's value is the initial roll
  std::vector<SbVectorKey> targets;
};

struct SbLight {
  std::string name;
  int type = 0;
  SbVector position{};
  SbVector direction{};
  SbVector colour{1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  float range = 3000.0f;
  float innerCone = 0.0f;
  float outerCone = 0.0f;
};

struct SbMorph {
  int id = 0;
  int frames = 1;
  int vertexCount = 0;
  int interval = 0;
  bool texCoords = false;
  // Frames 1 to frames - 1 (frame 0 is the mesh itself): vertexCount x 5 floats each with
  // texture coordinates (position, u, v), else 3.
  std::vector<float> data;
};

struct SbScene {
  float textVersion = 2.1f;
  int binaryVersion = 513;
  std::vector<SbObject> objects;
  std::vector<SbDummy> dummies;
  std::vector<SbCamera> cameras;
  std::vector<SbLight> lights;
  std::vector<SbPoint> points;
  std::vector<SbArea> areas;
  std::vector<SbTrigger> triggers;
  std::vector<SbPortal> portals;
  std::vector<SbMorph> morphs;
  std::optional<SbVector> start;      // "BeginPeople"
  std::vector<SbVector> scaleVertices;  // the "@Scale" object; none: the scene has no scale box
  // The shadow area's outlines, each a convex polygon (the text form writes them as the
  // "@ShadowArea" mesh, fanned into triangles).
  std::vector<std::vector<SbVector>> shadowOutlines;
};

std::string sbTextScene(const SbScene& scene);
std::vector<std::uint8_t> sbBinaryScene(const SbScene& scene);

}  // namespace formats
