// Scene nodes: the record, its payloads and the helpers the engine's Parts share.
// Internal to the engine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/qx_soft_raster.h"
#include "engine/scene/qx_scene.h"

struct QxLodGroup;
struct QxTerrain;
struct QxTextureRecord;

// A payload is shared by the instances of a node and lives while one node holds it.
struct QxPayload {
  virtual ~QxPayload() = default;
};

struct QxLightPayload : QxPayload {
  std::int32_t kind = 2;
  float colour[3] = {1.0f, 1.0f, 1.0f};
  float intensity = 0.8f;
  float range = 1000.0f;
  // Degrees on the hardware path; cosines of the half angles on the software path.
  float innerCone = 0.0f;
  float outerCone = 0.0f;
  float falloff = 1.0f;
};

struct QxCameraPayload : QxPayload {
  std::int32_t projectionKind = 1;  // 1 perspective, anything else orthographic
  float aspect = 1.33f;
  float fieldOfView = 0.0f;  // degrees, full horizontal angle
  float lens = 50.0f;        // mm
  float film = 0.86f;        // inches
  float nearZ = 2.0f;
  float farZ = 5000.0f;
  float orthoWidth = 1.0f;
  float projection[16] = {};
  float window[4] = {-1.0f, -1.0f, 2.0f, 2.0f};  // x start, y start, x span, y span
  // Near, far, top, bottom, left, right as {distance, normal x, y, z}: p is inside when
  // normal . p >= distance.
  float planes[6][4] = {};
};

struct QxBoxPayload : QxPayload {
  float size[3] = {1.0f, 1.0f, 1.0f};  // full edge lengths
};

// The lightmap of a model mesh: a copy of the four corners of each lightmapped quad, once as the
// mesh has them and once with the lightmap corners (0,0), (1,0), (1,1), (0,1) as texture
// coordinates, the quads, and the page textures (released with the set).
struct QxLightMapQuad {
  std::int32_t material = -1;  // slot
  std::int32_t page = 0;
  std::int32_t twoSided = 0;
  std::int32_t corners[4] = {0, 1, 2, 3};  // into the quad's own four vertices
};
struct QxLightMapSet {
  QxLightMapSet() = default;
  QxLightMapSet(const QxLightMapSet&) = delete;
  QxLightMapSet& operator=(const QxLightMapSet&) = delete;
  ~QxLightMapSet();
  std::int32_t vertexCount = 0;  // 4 per quad
  std::vector<float> baseVertices;      // 8 floats per vertex
  std::vector<float> lightMapVertices;  // the same with the lightmap corners as u, v
  std::vector<QxLightMapQuad> quads;
  std::vector<QxTextureRecord*> pages;
};

struct QxMeshPayload : QxPayload {
  std::uint32_t flags = 0;
  std::int32_t kindSummary = -1;  // 0 only triangles, 1 only kind-2 records, 2 both
  std::int32_t materialCount = 0;
  std::string name = "model";
  std::int32_t vertexCount = 0;  // per frame
  // frameCount frames one after another, each `capacity` vertices of 8 floats.
  std::vector<float> vertices;
  std::int32_t currentFrame = 0;
  std::int32_t frameCount = 1;
  std::int32_t capacity = 0;  // vertices per frame the array has room for
  std::int32_t primitiveCount = 0;
  std::int32_t drawLimit = 0;   // primitives drawn, from the start of the list
  std::int32_t listLength = 0;  // words of `primitives` in use; its size is the capacity
  std::vector<std::int32_t> primitives;
  std::vector<std::uint16_t> softwareVertices;  // software rendering only, one per vertex
  std::vector<float> secondTexCoords;           // optional, 4 floats per vertex
  std::uint32_t reserved = 0;                   // kept as a model file gives it
  std::shared_ptr<QxLightMapSet> lightMap;      // model meshes only; shared by copies

  // The vertices of a frame, or null when the frame or the array is missing.
  float* frameVertices(int frame);
  float* currentVertices() { return frameVertices(currentFrame); }
};

struct QxBillboardPayload : QxPayload {
  std::int32_t material = -1;  // material slot, -1 = none
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
};

// One particle of a set, 16 words.
struct QxParticle {
  std::int32_t state = 0;  // 1: live, drawn as a point
  std::int32_t word1 = 0;
  std::int32_t word2 = 0;
  float word3 = 1.0f;
  float position[3] = {0.0f, 0.0f, 0.0f};  // words 4-6
  std::int32_t words7To15[9] = {};
};
static_assert(sizeof(QxParticle) == 64, "a particle record is 16 words");

struct QxParticlesPayload : QxPayload {
  std::vector<QxParticle> particles;  // the particle count is its size
  std::int32_t afterCount = 0;        // kept by copies
  std::int32_t afterRecords = 0;      // kept by copies
  float colour[3] = {1.0f, 1.0f, 1.0f};
  std::uint32_t packedColour = 0xFFFFFFFFu;  // the colour with the node's opacity (opaque white)
  std::int32_t afterColour = 0;              // kept by copies
  std::int32_t last = 1;                     // 1 at creation; a copy starts again at 1
};

// Switches the render pass reads; the numbers are the render options of QxNodeSetRenderOption.
struct QxRenderOptions {
  std::int32_t fog = 1;          // 4
  std::int32_t zTest = 1;        // 1
  std::int32_t zWrite = 1;       // 19
  std::int32_t filter = 1;       // 3
  std::int32_t perspective = 1;  // 2: 1 on the hardware path, 0 on the software path
  std::int32_t shading = 1;      // 6
  std::int32_t dither = 1;       // 7
  std::int32_t antialias = 0;    // 8
  std::int32_t specular = 0;     // 9
  // 10-17: address mode of each texture stage, 1 wrap, 2 clamp.
  std::int32_t stageAddress[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  std::int32_t lighting = 1;     // 18
  std::int32_t winding = 0;      // 21
  std::int32_t blendSource = 5;  // 22
  std::int32_t blendDest = 6;    // 23
  float opacity = 1.0f;
  std::int32_t opacityByte = 255;
};

// The box of one vertex frame of a mesh.
struct QxFrameBox {
  float centre[3] = {};
  float box[6] = {};  // min x, max x, min y, max y, min z, max z
};

struct QxBounds {
  float centre[3] = {0.0f, 0.0f, 0.0f};
  float radiusSq = 1.0f;  // (half the largest box extent) squared
  float box[6] = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};
  float scale[3] = {1.0f, 1.0f, 1.0f};
  std::vector<QxFrameBox> frameBoxes;  // meshes: one per vertex frame
};

struct QxNode;

// An entry of a node's collision list: the partner and how this node takes part in the test
// (1 as its bounding box, 2 as its mesh triangles).
struct QxCollisionEntry {
  std::int32_t kind = 0;
  QxNode* partner = nullptr;
};

struct QxNode {
  std::int32_t slot = -1;  // -1 while under construction
  std::uint32_t type = 0;
  float local[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  float view[16] = {};            // into the space of the camera being rendered
  std::int32_t viewComputed = 0;  // set by the render pass
  std::int32_t matrixChanged = 0;
  std::int64_t stopwatch = 0;  // performance counter value at QxNodeStartClock
  std::int32_t changedSinceRender = 0;  // the changed flag as the last render pass left it
  std::int32_t drawn = 0;               // drawn by the last render pass
  std::int32_t chain = 1;  // 0: the local matrix is left out of world matrices
  std::int32_t visible = 1;
  std::int32_t cullTest = 1;
  std::int32_t drawMode = 0;  // 0 normal, 1 untextured, 2 wireframe
  std::shared_ptr<QxPayload> payload;
  QxBounds bounds;
  std::int32_t drawBox = 0;
  std::int32_t drawVertexPoints = 0;
  std::int32_t up = QX_AXIS_POS_Z;
  std::int32_t forward = QX_AXIS_NEG_Y;
  void (*drawCallback)() = nullptr;  // box nodes
  QxRenderOptions options;
  QxNode* parent = nullptr;
  QxNode* nextSibling = nullptr;
  QxNode* firstChild = nullptr;
  QxNode* drawNext = nullptr;  // world draw list (types 5-8)
  QxNode* drawPrev = nullptr;
  float depthKey = 0.0f;
  QxTerrain* terrain = nullptr;
  std::int32_t face = -1;
  float height = 0.0f;
  std::vector<QxCollisionEntry> collisions;
  QxNode* collidedPartner = nullptr;
  std::int32_t contact = -1;
  QxNode* lodOwner = nullptr;
  QxLodGroup* lodGroup = nullptr;
  // Software rendering: one transformed vertex per mesh vertex, kept between frames, never shrunk.
  std::vector<QxSoftVertex> softVertices;
};

// The resolved node of a handle; null while the engine is not ready.
QxNode* QxNodeResolve(QxNodeHandle handle);
// The node named as a parent: handle 0 names none, any other handle the pool slot in its
// low 24 bits (its kind bits are not checked).
QxNode* QxNodeParentFromHandle(QxNodeHandle handle);
QxNodeHandle QxNodeHandleOf(const QxNode* node);  // 0 for null or a node without slot

// The typed payload of a node of that type, or null.
QxLightPayload* QxNodeLight(const QxNode* node);
QxCameraPayload* QxNodeCamera(const QxNode* node);
QxBoxPayload* QxNodeBox(const QxNode* node);
QxMeshPayload* QxNodeMesh(const QxNode* node);
QxBillboardPayload* QxNodeBillboard(const QxNode* node);
QxParticlesPayload* QxNodeParticles(const QxNode* node);
// The material slot the node's payload names (billboards), or -1.
int QxNodePayloadMaterial(const QxNode& node);
// Types 5-8 are kept in the world's draw list.
bool QxNodeInDrawList(const QxNode& node);

// Frees the node under construction, if any (engine shutdown).
void QxNodeDiscardUnderConstruction();
// A new record of type 1-8 with the allocation defaults and no payload, appended to the world's
// draw list when of types 5-8; null for any other type.
QxNode* QxNodeAllocRecord(std::uint32_t type);
// Unlinks a record without children, parent or slot from the draw list and frees it.
void QxNodeFreeRecord(QxNode* node);
// Frees what a payload owns beyond itself (the materials of mesh primitives and billboards) and
// drops the node's reference; called for the last node that holds the payload.
void QxNodeFreePayload(QxNode& node);

// ---- Camera payload ----
// Field of view in degrees of a lens (mm) on a film width (inches).
float QxCameraFieldOfViewFromLens(float lens, float film);
// Rebuilds the projection (perspective when forced or of kind 1, else orthographic) and the planes.
void QxCameraRebuild(QxCameraPayload& camera, bool forcePerspective);

// ---- World draw list (types 5-8; opaque nodes first, translucent ones last) ----
void QxDrawListAppend(QxNode* node);
void QxDrawListUnlink(QxNode* node);
// Step 1 moves one place later (earlier); step 0 to the end (front). Nothing when already last (first).
void QxDrawListMoveLater(QxNode* node, int step);
void QxDrawListMoveEarlier(QxNode* node, int step);

// ---- Bounds ----
// Bounds of a node from its payload: box nodes their size, meshes their vertex frames,
// others centre 0 and box -1..1.
void QxNodeComputeBounds(QxNode& node);
// Squared radius: the square of half the largest box extent.
void QxBoundsUpdateRadius(QxBounds& bounds);
void QxMeshRecomputeBounds(QxNode& node);

// ---- Mesh payload ----
// Walks the primitive records that fit in the list (at most the primitive count); stops at
// a record of unknown kind or one that runs past the list. QxForEachPrimitiveRecord walks any
// list of `length` words the same way.
struct QxPrimitiveRecord {
  std::int32_t* words;  // the record; words[0] kind, words[1] material slot
  int offset;           // in words from the start of the list
  int length;           // in words
};
template <typename Visit>
void QxForEachPrimitiveRecord(std::int32_t* list, int length, int count, Visit visit);
template <typename Visit>
void QxMeshForEachPrimitive(QxMeshPayload& mesh, Visit visit);
// Visits the records the mesh draws: the first drawLimit of its list.
template <typename Visit>
void QxMeshForEachDrawnPrimitive(QxMeshPayload& mesh, Visit visit);
// Counts the distinct material slots and sets the primitive-kind summary.
void QxMeshCountMaterials(QxMeshPayload& mesh);
// Sets the per-frame vertex capacity, keeping each frame's vertices.
void QxMeshSetCapacity(QxMeshPayload& mesh, int capacity);
// The dynamic arrays: room for 1024 vertices per frame and 4096 words of primitives.
void QxMeshInitDynamic(QxMeshPayload& mesh);
void QxMeshGrowVertices(QxMeshPayload& mesh, int count);
void QxMeshGrowPrimitives(QxMeshPayload& mesh, int words);
void QxMeshSortPayload(QxMeshPayload& mesh);

// ---- Vertex colours (lit layout: slot 3 reserved, 4 the packed colour, 5 zero) ----
constexpr int kQxVertexColourSlot = 4;
// alpha << 24 | red << 16 | green << 8 | blue from 0..1 floats, each channel x 255 truncated
// and kept within 0..255.
std::uint32_t QxPackColor(float r, float g, float b, float alpha);
void QxVertexSetColour(float* vertex, std::uint32_t colour);
std::uint32_t QxVertexColour(const float* vertex);
// Packs the r, g, b floats of slots 3-5 of each vertex into its colour slot with alpha and
// zeroes slot 5.
void QxVerticesColorFromFloats(float* vertices, int count, float alpha);
// Rewrites the alpha byte of every vertex colour of every frame.
void QxMeshSetVertexAlpha(QxMeshPayload& mesh, int alpha);

// ---- Render options and opacity ----
void QxNodeApplyRenderOption(QxNode& node, int option, int value);
// Stores the opacity (float and byte), carries it into lit vertex colours and particle colours,
// then sets option 19 and (unless the node is under construction) the draw-list place.
void QxNodeApplyAlpha(QxNode& node, float opacity);

template <typename Visit>
void QxForEachPrimitiveRecord(std::int32_t* list, int length, int count, Visit visit) {
  int offset = 0;
  for (int index = 0; index < count && offset + 3 <= length; ++index) {
    std::int32_t* words = list + offset;
    int size = 0;
    if (words[0] == kQxPrimitiveTriangle)
      size = 6;
    else if (words[0] == kQxPrimitivePairs && words[2] >= 0 && words[2] <= (length - offset - 3) / 2)
      size = 2 * words[2] + 3;
    if (size == 0 || offset + size > length) return;
    visit(QxPrimitiveRecord{words, offset, size});
    offset += size;
  }
}

template <typename Visit>
void QxMeshForEachPrimitive(QxMeshPayload& mesh, Visit visit) {
  const int length = std::min<int>(mesh.listLength, static_cast<int>(mesh.primitives.size()));
  QxForEachPrimitiveRecord(mesh.primitives.data(), length, mesh.primitiveCount, visit);
}

template <typename Visit>
void QxMeshForEachDrawnPrimitive(QxMeshPayload& mesh, Visit visit) {
  const int length = std::min<int>(mesh.listLength, static_cast<int>(mesh.primitives.size()));
  QxForEachPrimitiveRecord(mesh.primitives.data(), length, mesh.drawLimit, visit);
}
