// Mesh primitive lists, particles, node boxes and vertex points as draw calls of the 3D
// device. Triangles are submitted third, second, first vertex (and first, second, third as
// well when two-sided); primitives of one material are batched into one draw. No draw ever
// addresses more vertices than 16-bit indices reach: larger meshes go in several batches.
// Primitives naming vertices the frame does not have are skipped. Internal to the engine.
#pragma once

#include <cstdint>

namespace platform {
class Device3D;
}
struct QxMeshPayload;
struct QxNode;
struct QxParticlesPayload;

// The member of the submission family for the mesh's flags, primitive kinds and draw mode.
void QxHwDrawMesh(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags);
// Two passes per lightmapped quad: the material's texture, then the lightmap page multiplied
// in. A quad naming a page the set does not have is drawn without its second pass.
void QxHwMeshLightmapped(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags);

// Turns a copied vertex into a lit one of the line colour (diffuse and specular), keeping its
// position and texture coordinates.
void QxHwLineColour(float* vertex);
// Draws a kind-2 record's segments (ends outside the frame's `count` vertices skipped) as one
// line list of copied vertices; recoloured ones become lit vertices in the line colour.
void QxHwDrawSegments(platform::Device3D& device, const std::int32_t* words, const float* vertices, int count,
                      std::uint32_t format, bool recolour, std::uint32_t flags);

// The family, one member per case (the flags are the device's draw flags).
void QxHwMeshWireTL(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags);
void QxHwMeshTL(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags);
void QxHwMeshWireLit(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags);
void QxHwMeshWire(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags);
void QxHwMeshTrianglesLit(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags);
void QxHwMeshTriangles(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags);
void QxHwMeshLinesLit(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags);
void QxHwMeshLines(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags);
void QxHwMeshMixedLit(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags);
void QxHwMeshMixed(platform::Device3D& device, QxMeshPayload& mesh, int drawMode, std::uint32_t flags);

// The node's scaled box as 24 line segments in the line colour, without lighting.
void QxHwDrawNodeBox(platform::Device3D& device, const QxNode& node, std::uint32_t flags);
// The current frame's vertices as one point list.
void QxHwDrawVertexPoints(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags);
// The live particles as one point list in the set's packed colour.
void QxHwDrawParticles(platform::Device3D& device, const QxParticlesPayload& set, std::uint32_t flags);
