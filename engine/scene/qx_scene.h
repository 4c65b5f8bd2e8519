// Scene nodes: building, camera, light, box and mesh payloads, transforms and hierarchy.
// Nodes are named by handles (slot | 0x02000000); handle 0 names the node under
// construction between QxNodeBegin and QxNodeCreate. Every operation does nothing (or
// returns 0 / null) while the engine is not ready or when the handle does not resolve to a
// node of the type it needs. Angles are degrees; matrices follow engine/math/qx_math.h.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/qx_core.h"

using QxNodeHandle = QxHandle;

enum QxNodeType : std::uint32_t {
  QX_NODE_SOUND = 1,
  QX_NODE_GROUP = 2,
  QX_NODE_LIGHT = 3,
  QX_NODE_CAMERA = 4,
  QX_NODE_BOX = 5,
  QX_NODE_MESH = 6,
  QX_NODE_BILLBOARD = 7,
  QX_NODE_PARTICLES = 8,
};

// Axis indices of a node's up, forward and side directions.
enum QxAxis : int { QX_AXIS_POS_X, QX_AXIS_POS_Y, QX_AXIS_POS_Z, QX_AXIS_NEG_X, QX_AXIS_NEG_Y, QX_AXIS_NEG_Z };

// Mesh flags: lit vertices carry a packed colour and keep their normals slots as given;
// screen-space vertices are drawn untransformed (and are always lit).
constexpr std::uint32_t kQxMeshLit = 0x01;
constexpr std::uint32_t kQxMeshScreenSpace = 0x10;
// Primitive records of a mesh: a triangle is {1, material slot or -1, two-sided, i0, i1, i2};
// a kind-2 record is {2, material slot or -1, n, then n index pairs}.
constexpr std::int32_t kQxPrimitiveTriangle = 1;
constexpr std::int32_t kQxPrimitivePairs = 2;
constexpr int kQxVertexFloats = 8;

// ---- Building ----
// Parks a new node of type 1-8 with its defaults as the node under construction; nothing
// when there is no world, the type is unknown or a node is already under construction.
void QxNodeBegin(std::uint32_t type);
// Computes the bounds of the node under construction, links it as the last child of parent
// (0: a root node) and stores it; its handle, or 0 when no node is under construction. A
// full pool is fatal ("No more node available. (N01)").
QxNodeHandle QxNodeCreate(QxNodeHandle parent);
// Destroys a created node: its children become root nodes, and every viewport, terrain, model
// object and collision partner forgets it; the payload (with its materials) is freed when no
// instance shares it. The freed slot, 0 for handle 0 or an unknown handle.
int QxNodeDestroy(QxNodeHandle node);

// ---- Creators (each returns the new handle, or 0 when another node is under construction) ----
QxNodeHandle QxCameraCreate(QxNodeHandle parent, float aspect, float lens, float film, float nearZ, float farZ);
// colour: three floats, or null to keep white. The light's range is 3000.
QxNodeHandle QxLightCreate(QxNodeHandle parent, int kind, float intensity, const float* colour);
// size: three edge lengths, or null for a unit box.
QxNodeHandle QxBoxCreate(QxNodeHandle parent, const float* size);
void QxBoxSetSize(QxNodeHandle node, const float* size);
// A billboard of width x height showing the texture `name` (frames as QxMaterialCreateEx);
// 0 when another node is under construction.
QxNodeHandle QxBillboardCreate(QxNodeHandle parent, const char* name, int frames, float width, float height,
                               int keyFlag, int keyRed, int keyGreen, int keyBlue);
// Stores the size; with a name the billboard's material is replaced by a new one showing it
// (none when it cannot be made) and its texture is clamped at the edges.
void QxBillboardSetImage(QxNodeHandle node, const char* name, int frames, float width, float height, int keyFlag,
                         int keyRed, int keyGreen, int keyBlue);
// The material's n-th frame from the first becomes current (none past the last).
void QxBillboardSetFrame(QxNodeHandle node, int n);
// As QxMaterialNextFrame on the billboard's material; 0 without one.
int QxBillboardNextFrame(QxNodeHandle node, int n, int mode);

// ---- Camera and light payloads ----
// Stores the kind (1 perspective, anything else orthographic) and rebuilds the projection and
// the view-volume planes.
void QxCameraSetProjectionKind(QxNodeHandle node, int kind);
// Stores aspect, lens (mm) and film width (inches), derives the field of view and rebuilds a
// perspective projection and the view-volume planes.
void QxCameraSetLens(QxNodeHandle node, float aspect, float lens, float film);
// Stores aspect and the full horizontal field of view (degrees), sets film 0.86 and the lens
// that gives that view, and rebuilds a perspective projection and the planes.
void QxCameraSetFieldOfView(QxNodeHandle node, float aspect, float degrees);
// Stores the clip distances (software rendering raises a near distance not above 1 to 1)
// and rebuilds the projection of the camera's kind.
void QxCameraSetClipPlanes(QxNodeHandle node, float nearZ, float farZ);
// Copies the camera's 4x4 projection into out (16 floats); nothing for any other node.
void QxCameraGetProjection(QxNodeHandle node, float* out);
void QxLightSetKind(QxNodeHandle node, int kind);
void QxLightSetIntensity(QxNodeHandle node, float intensity);
void QxLightSetColor(QxNodeHandle node, float r, float g, float b);
void QxLightSetRange(QxNodeHandle node, float range);
// Intensity, colour (three floats) and range; each output optional.
void QxLightGetParams(QxNodeHandle node, float* intensity, float* colour, float* range);
// Cone angles in degrees: the hardware path stores them, the software path the cosines of
// their halves; the falloff is stored as given.
void QxLightSetSpotCone(QxNodeHandle node, float inner, float outer, float falloff);

// ---- Fog and ambient light (world settings) ----
// The three fog setters store their values and apply the fog again (Direct3D path only).
void QxWorldSetFogRange(float start, float end);
void QxWorldSetFogColor(float r, float g, float b);
void QxWorldSetFogIntensity(float factor);  // scales the fog colour
// Stores the fog switch only; it takes effect the next time fog is applied.
void QxWorldEnableFog(int on);
// Stores the ambient light colour in the world and sets it on the device (Direct3D) or as the
// ambient luminance 0.299 r + 0.587 g + 0.114 b (software path).
void QxWorldSetAmbientLight(float r, float g, float b);

// ---- Render options ----
// Options 1-23 (see QxRenderOptions in the engine's node record); others change nothing.
void QxNodeSetRenderOption(QxNodeHandle node, int option, int value);
void QxNodeSetFillMode(QxNodeHandle node, int mode);  // 0 normal, 1 without textures, 2 wireframe
void QxNodeSetCulling(QxNodeHandle node, int on);     // test against the view volume before drawing
void QxNodeSetVisible(QxNodeHandle node, int on);
// Opacity clamped to 0..1; a created node below full opacity moves to the end of the draw list
// and stops writing depth, an opaque one moves to the front and writes depth.
void QxNodeSetAlpha(QxNodeHandle node, float opacity);

// ---- Instances and copies (refused while a node is under construction) ----
// A new root node drawing the same payload (billboards get their own material clone); 0 on failure.
QxNodeHandle QxNodeInstance(QxNodeHandle node);
// A new root node with its own copy of the payload and the local matrix; 0 on failure.
QxNodeHandle QxNodeCopy(QxNodeHandle node);

// ---- Meshes ----
void QxMeshSetName(QxNodeHandle node, const char* name);
// Stores the flag word (0x10 forces 0x01).
void QxMeshSetFlags(QxNodeHandle node, std::uint32_t flags);
// The primitive list (live) and the number of primitives in it.
std::int32_t* QxMeshGetFaces(QxNodeHandle node, int* count);
// The current frame's vertices (live), with the vertices per frame, the frame count and the
// stride in floats (8); each output optional.
float* QxMeshGetVertices(QxNodeHandle node, int* perFrame, int* frames, int* stride);
// Installs a vertex array of at least (capacity x frames x 8) floats and returns the
// previous one; a smaller array is refused and handed back.
std::vector<float> QxMeshSetVertexBuffer(QxNodeHandle node, std::vector<float> vertices);
// Groups the primitives by material, groups in order of first appearance, order kept inside.
void QxMeshSortByMaterial(QxNodeHandle node);
// The number of primitives drawn, from the start of the list: 0 for a negative limit, else at
// most the primitive count.
void QxMeshSetFaceLimit(QxNodeHandle node, int limit);
// Recomputes the per-frame boxes, the current box and the radius from the vertices.
void QxMeshUpdateBounds(QxNodeHandle node);
// Mode 1: each vertex gets the mean normal of its triangles; other modes: vertices at the
// same position (within 0.01) share the mean of their normals. Lit meshes are left alone.
void QxMeshComputeNormals(QxNodeHandle node, int mode);

// ---- Appending geometry (meshes with at most one frame; arrays grow as needed) ----
// Appends vertexCount vertices (8 floats each) and wordCount words holding primitiveCount
// records. Materials are stored as slots (0 and -1 as -1), vertex indices are offset by the
// vertices already there, lit vertices get their colour slots packed. With exact the arrays
// end up exactly as large as their contents. A pointer just past the last primitive record,
// or null when nothing was appended (not a mesh, several frames, bad counts, no memory).
std::int32_t* QxMeshAppendGeometry(QxNodeHandle node, const float* vertices, int vertexCount,
                                   const std::int32_t* words, int wordCount, int primitiveCount, int exact);
// Appends a polygon of count points as a triangle fan. points: 3 floats each (4 for
// screen-space meshes: x, y, depth, w); colours (optional) 3 floats each; texcoords
// (optional) 2 floats each; material a handle, 0 or -1; option the two-sided word. Nearly
// collinear and repeated points are dropped from model-form polygons. 1 when a fan of at
// least one triangle was appended, else 0.
int QxMeshAddPolygon(QxNodeHandle node, const float* points, const float* colours, const float* texcoords, int count,
                     QxHandle material, int option);
// Appends one line segment: two points (3 floats each, 4 for screen-space meshes),
// texcoords (optional) u, v of each end, material a handle or -1. 1 when appended, else 0.
int QxMeshAddLine(QxNodeHandle node, const float* points, const float* texcoords, QxHandle material);

// ---- Picking (viewport 0 = the current one; candidates are the nodes given, or else the
// ---- world's draw list; a node is a candidate when its visible flag differs from key) ----
// The mesh face nearest to the camera under the screen point; 1 on a hit with the node, the
// world hit point, the primitive index and the world face normal (each output optional).
int QxViewportPickNode(QxHandle viewport, const QxNodeHandle* nodes, int nodeCount, int key, int x, int y,
                       QxNodeHandle* outNode, float* outPoint, int* outFace, float* outNormal);
// The last candidate mesh whose box lies under the screen point; 1 on a hit.
int QxViewportPickBox(QxHandle viewport, const QxNodeHandle* nodes, int nodeCount, int key, int x, int y,
                      QxNodeHandle* outNode);
// 1 when the screen point lies strictly inside the billboard's projected rectangle; 0 for
// any node that is not a billboard.
int QxViewportHitBillboard(QxHandle viewport, QxNodeHandle node, int x, int y);

// ---- Frame chains ----
// Clears every viewport overlay that shows the chain and frees it.
void QxFrameChainDestroy(QxHandle chain);

// ---- Transforms (mode 0 replaces the local matrix, 1 acts in the node's own frame,
// ---- 2 in its parent's frame) ----
void QxNodeTranslate(QxNodeHandle node, float x, float y, float z, int mode);
// axis 0-2 x, y, z; 3-5 the same axes turning the other way.
void QxNodeRotate(QxNodeHandle node, int axis, float degrees, int mode);
void QxNodeScale(QxNodeHandle node, float sx, float sy, float sz, int mode);
void QxNodeSetQuaternion(QxNodeHandle node, const float* q, int mode);
void QxNodeSetMatrix(QxNodeHandle node, const float* m, int mode);  // m: 3x4
// which 1: the local matrix; any other value: the world matrix (3x4).
void QxNodeGetMatrix(QxNodeHandle node, float* out, int which);
// Points the node's forward axis along direction (default -z) and its up axis towards up
// (optional) at position; returns the node's local matrix, null when there is no node.
const float* QxNodeMatrixFromPlacement(QxNodeHandle node, const float* position, const float* direction,
                                       const float* up);
// Stores each axis index that is at most 5.
void QxNodeSetAxes(QxNodeHandle node, int forward, int up);
// World position and unit forward and up directions; each output optional.
void QxNodeGetWorldFrame(QxNodeHandle node, float* position, float* forward, float* up);
// Starts the node's stopwatch at the performance counter's present value.
void QxNodeStartClock(QxNodeHandle node);
// Seconds since the node's stopwatch was started; 0 for an unknown node.
float QxNodeGetClock(QxNodeHandle node);
// min x, max x, min y, max y, min z, max z of the box, scaled.
void QxNodeGetBoxExtents(QxNodeHandle node, float* out);
// World centre, the eight world corners (24 floats: (max,max,min), (min,max,min),
// (min,max,max), (max,max,max), (max,min,min), (min,min,min), (min,min,max), (max,min,max))
// and the box scale; each output optional.
void QxNodeGetWorldBox(QxNodeHandle node, float* centre, float* corners, float* scale);

// ---- Hierarchy ----
QxNodeHandle QxNodeGetParent(QxNodeHandle node);  // 0 for a root node
// Moves the node to the end of parent's children (0: makes it a root); refuses the node
// itself or one of its descendants as parent.
void QxNodeSetParent(QxNodeHandle node, QxNodeHandle parent);

// ---- Level of detail ----
// Gives the node a group of count level nodes shown in its place beyond the switch distances
// (given farthest first); a group it owned is dissolved first. Levels that do not resolve,
// are the node itself or already belong to a group are left out.
void QxNodeLodCreate(QxNodeHandle node, const QxNodeHandle* levels, const float* distances, int count);
// Takes the node out of level-of-detail handling (a level leaves its group, an owner
// dissolves its group); 1 when the node resolved, else 0.
int QxNodeLodRemove(QxNodeHandle node);

// ---- Axes ----
// The unit vector of an axis index (n = 4 adds a fourth component 1.0); 0 for a bad index.
int QxAxisVector(int index, int n, float* out);
// The 4x4 quarter-turn rotation that carries axis first onto +z and axis second onto +y
// (only the first when the two are parallel).
void QxAxisAlignMatrix(float* out, int first, int second);
// The 4x4 rotation that carries the axis pair (forwardA, upA) onto (forwardB, upB).
void QxAxisConventionMatrix(float* out, int forwardA, int upA, int forwardB, int upB);

// ==== Terrains, model objects and movement ====
// A terrain makes a mesh node walkable ground: heights run along +z, its faces are the
// mesh's triangles seen from above (counter-clockwise from +z), and it keeps per face a
// neighbour list and the mesh's boundary edges, each with an edge value (0 at creation).
// Movement calls answer with codes: -3 done, -2 blocked by a collision and undone, -1 bad
// handle or no ground, 0 or more: the move would leave the terrain and was undone; the value
// is that of the boundary edge it would cross (0 for none).
using QxTerrainHandle = QxHandle;
using QxModelHandle = QxHandle;
using QxAttachModelHandle = QxHandle;

constexpr int kQxMoveDone = -3;
constexpr int kQxMoveBlocked = -2;
constexpr int kQxMoveFailed = -1;

// ---- Terrains ----
// A terrain on a mesh node whose primitive list holds only triangles naming vertices of its
// current frame (anything else gives 0). reach: the greatest x, y distance between vertices
// of faces that count as neighbours without sharing a vertex (strictly less); tolerance: the
// greatest height difference for such neighbours and for the walks' ground tests. Switches
// the mesh's view-volume test off. The 25th terrain is fatal ("No more terrain available. (T01)").
QxTerrainHandle QxTerrainCreate(QxNodeHandle meshNode, float reach, float tolerance);
// 1 when a face lies under point's x, y (the first face in list order wins; point's z is not
// consulted); height (optional) receives the ground height there.
int QxTerrainGetHeight(QxTerrainHandle terrain, const float* point, float* height);
// Frees the terrain; every node standing on it forgets it (keeping its face index). With
// destroyMesh the mesh node is destroyed too. 0 for an unknown handle, else 1.
int QxTerrainDestroy(QxTerrainHandle terrain, int destroyMesh);
// The boundary edges (vertex a, vertex b, edge value per edge; the values may be written) and
// their number; null with count 0 for an unknown terrain or one without boundary edges.
std::int32_t* QxTerrainGetEdges(QxTerrainHandle terrain, int* count);
// Appends the corners (9 floats each, mesh coordinates) of the terrain face the node stands on,
// then of that face's neighbours in list order; the number of triangles appended, 0 when the
// node has no terrain or no face (a neighbour no longer readable is left out).
int QxNodeGetGroundTriangles(QxNodeHandle node, std::vector<float>& out);

// ---- Model objects (kind 0x05; kind 0x11 carries attached nodes) ----
// Destroy the root node and every part's node, and free the blocks the object holds alone.
void QxModelDestroy(QxModelHandle model);
void QxAttachModelDestroy(QxAttachModelHandle model);
// Sets the visible flag of the model's root node and of every part's node.
void QxModelSetVisible(QxModelHandle model, int visible);
// The root's world position and its negated, normalised z axis; each output optional.
void QxModelGetWorldFrame(QxModelHandle model, float* position, float* direction);

// ---- Movement on terrains (node 0 = the node under construction) ----
// Places the node on the face of the terrain (0: its current one) under it whose height is
// nearest to its z, plus offset along its up axis; tilt also turns its up axis to the face's
// normal. Remembers terrain and face. -3, or -1 (no node, a screen-space mesh, no terrain, no
// face under it).
int QxNodeSnapToTerrain(QxNodeHandle node, QxTerrainHandle terrain, float offset, int tilt);
// Moves along the node's up axis; with check a move that collides is undone (-2). -3 or -1.
int QxNodeShiftUp(QxNodeHandle node, float distance, int check);
// Moves along the node's forward axis. With follow, on a node standing on a terrain face, the
// move must keep the node's box over ground and the node is then set height above the ground
// (tilt also turns it to the face); else it is undone and the result is the edge code. With
// collide a move that touches a registered partner is undone (-2). -3 when done, -1 no node.
int QxNodeWalkForward(QxNodeHandle node, float distance, int follow, float height, int tilt, int collide);
// The same along the node's side axis.
int QxNodeWalkSideways(QxNodeHandle node, float distance, int follow, float height, int tilt, int collide);
// Turns about the node's up axis; with follow a turn that takes a box corner off the ground is
// undone (edge code); with collide a turn that touches a partner is undone (-2). -3 or -1.
int QxNodeTurnChecked(QxNodeHandle node, float degrees, int follow, int collide);
int QxNodeTurnBackChecked(QxNodeHandle node, float degrees, int follow, int collide);  // by -degrees
// The nearest boundary edge (near the node's ground level) that a horizontal ray from the node
// through a box corner ahead (behind when ahead is 0) crosses: out = its direction (x, y, and z
// when components is 3) turned along the node's heading; 1 when it lies within degrees of
// that heading. 0 when there is no terrain, no face, no such edge or it is too steep.
int QxNodeFindTerrainEdge(QxNodeHandle node, float* out, int components, int ahead, float degrees);

// ---- Collision (kind 1: a node takes part as its bounding box, 2: as its mesh triangles) ----
// Registers the pair for the collision-checked moves: each node's list names the other with the
// kind it takes part as (a pair already registered gets the new kinds). 0 for handle 0, an
// unknown node, a node paired with itself or a kind other than 1 or 2.
int QxNodeCollisionAdd(QxNodeHandle node, int kind, QxNodeHandle partner, int partnerKind);
// Removes the pair from both lists; 1 when it was registered.
int QxNodeCollisionRemove(QxNodeHandle node, QxNodeHandle partner);
// 1 when the node touches one of its registered partners; both then name each other as the
// partner last touched.
int QxNodeCollides(QxNodeHandle node);
// 1 when the two nodes touch, tested as the given kinds (other kinds never touch).
int QxNodePairCollide(QxNodeHandle a, int kindA, QxNodeHandle b, int kindB);
// The same for objects: a node handle, or a model handle (kind 0x05) standing for its parts'
// nodes; 1 as soon as one pair touches.
int QxObjectsCollide(QxHandle a, int kindA, QxHandle b, int kindB);
