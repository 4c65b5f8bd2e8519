// Moving and turning nodes over terrains: snapping, walks and checked turns.
#include <cmath>

#include "engine/core/axis_table.h"
#include "engine/core/pools.h"
#include "engine/scene/movement.h"
#include "engine/scene/node.h"
#include "engine/scene/terrain.h"
#include "engine/scene/transform.h"

namespace {

// The terrain a node follows when asked to: it stands on a face of a terrain with a mesh.
QxTerrain* followedTerrain(const QxNode* node) {
  // The node must stand on a face (index 0 or more) of a terrain that has a mesh.
  return node->terrain && node->terrain->mesh && node->face >= 0 ? node->terrain : nullptr;
}

// Normals are stored three floats per face, and the face index is not checked here.
const float* faceNormal(const QxTerrain& terrain, int face) {
  return terrain.normals.data() + static_cast<std::size_t>(face) * 3;
}

// The height is interpolated with the face's precomputed inverse area. It fails when the corners
// can't be fetched or the point is not over the face.
bool heightOver(const QxTerrain& terrain, int face, const float* point, float* height) {
  const float* corners[3];
  return QxTerrainFaceCorners(terrain, face, corners) &&
         QxTriangleHeightAt(corners, point, terrain.inverseAreas[static_cast<std::size_t>(face)], height);
}

// The face under point, searched from the node's face: that face, its neighbours in order,
// then every face in order; -1 when none.
int faceUnder(const QxTerrain& terrain, int face, const float* point, float* height) {
  if (heightOver(terrain, face, point, height)) return face;
  if (const std::int32_t* entry = QxTerrainNeighbours(terrain, face))
    for (std::int32_t i = 1; i <= entry[0]; ++i)
      if (heightOver(terrain, entry[i], point, height)) return entry[i];
  // When neither the face nor its neighbours are under the point, QxTerrainFaceUnder does the
  // wider search.
  return QxTerrainFaceUnder(terrain, point, height);
}

struct Walk {
  int axis;  // the local axis moved along
  int kind;  // the corners the ground check looks at
};

// Moves along walk.axis; see QxNodeWalkForward. A refused walk leaves the node as it found it.
int walk(QxNodeHandle handle, bool sideways, float distance, int follow, float height, int tilt, int collide) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return kQxMoveFailed;
  // A sideways walk moves along the axis QxAxisTableAt gives for up and forward, and checks the
  // side that the distance's sign points to. A forward walk checks ahead, or behind for a negative
  // distance.
  const Walk step =
      sideways ? Walk{QxAxisTableAt(node->up, node->forward), distance >= 0.0f ? kQxCheckSide : kQxCheckOtherSide}
               : Walk{node->forward, distance < 0.0f ? kQxCheckBehind : kQxCheckAhead};
  QxTerrain* terrain = follow ? followedTerrain(node) : nullptr;
  const int startFace = node->face;
  // The move is made first and undone on refusal, so every check sees the node where it would end
  // up.
  QxNodeMoveAlongAxis(node, step.axis, distance);
  float correction = 0.0f;
  float position[3] = {};
  float forward[3] = {};
  float up[3] = {};
  if (terrain) {
    QxNodeWorldFrameOf(node, position, forward, up);
    float ground = 0.0f;
    // Failing the corner ground check skips the face search, so either failure gives face −1.
    const int face = QxNodeGroundCheck(node, *terrain, position, forward, step.kind)
                         ? faceUnder(*terrain, node->face, position, &ground)
                         : -1;
    if (face < 0) {
      // With no ground the move is reversed, and the walk returns QxTerrainFindExitEdge's result
      // for the old position and the check direction.
      QxNodeMoveAlongAxis(node, step.axis, -distance);
      QxNodeWorldFrameOf(node, position, forward, nullptr);
      float direction[3];
      QxGroundCheckDirection(step.kind, forward, direction);
      return QxTerrainFindExitEdge(*terrain, node->face, position, direction);
    }
    node->face = face;
    // Lifts the node so its z sits height above the ground found. Example: ground 10, z 12 and
    // height 1 give a correction of −1.
    correction = ground - position[2] + height;
    QxNodeMoveAlongAxis(node, node->up, correction);
  }
  // Collision is tested after the height snap. On contact both moves are undone in reverse order
  // and the start face is restored; no tilt is applied and node->height is left unchanged.
  if (collide && QxNodeCollidesWithPartners(node)) {
    QxNodeMoveAlongAxis(node, node->up, -correction);
    QxNodeMoveAlongAxis(node, step.axis, -distance);
    node->face = startFace;
    return kQxMoveBlocked;
  }
  // The tilt pivots on the position and up read before the height correction.
  if (terrain && tilt) QxNodeTiltToNormal(node, position, up, faceNormal(*terrain, node->face));
  node->height = height;
  return kQxMoveDone;
}

// Rotates about up, then undoes the rotation when any of the eight box corners lacks ground or a
// partner collides. Ground failure returns QxTerrainFindExitEdge's result for the original
// heading.
int turn(QxNodeHandle handle, float degrees, int follow, int collide) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return kQxMoveFailed;
  QxNodeTurnAboutAxis(node, node->up, degrees);
  if (QxTerrain* terrain = follow ? followedTerrain(node) : nullptr) {
    float position[3];
    float forward[3];
    QxNodeWorldFrameOf(node, position, forward, nullptr);
    if (!QxNodeGroundCheck(node, *terrain, position, forward, kQxCheckAll)) {
      QxNodeTurnAboutAxis(node, node->up, -degrees);
      QxNodeWorldFrameOf(node, position, forward, nullptr);
      return QxTerrainFindExitEdge(*terrain, node->face, position, forward);
    }
  }
  if (collide && QxNodeCollidesWithPartners(node)) {
    QxNodeTurnAboutAxis(node, node->up, -degrees);
    return kQxMoveBlocked;
  }
  return kQxMoveDone;
}

}  // namespace

// Over every face under the node's x, y, picks the one whose height is closest to the node's z,
// then moves the node to that height plus offset. A terrain handle of 0 keeps the node's current
// terrain. The face is reset to −1 before anything can fail, so a failed snap leaves the node
// without a face.
int QxNodeSnapToTerrain(QxNodeHandle handle, QxTerrainHandle terrainHandle, float offset, int tilt) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return kQxMoveFailed;
  const QxMeshPayload* mesh = QxNodeMesh(node);
  // Meshes flagged as screen-space are refused.
  if (mesh && (mesh->flags & kQxMeshScreenSpace)) return kQxMoveFailed;
  QxTerrain* terrain = terrainHandle == 0 ? node->terrain : QxTerrainLookup(terrainHandle);
  node->terrain = terrain;
  node->face = -1;
  if (!terrain || !terrain->mesh) return kQxMoveFailed;

  float position[3];
  QxNodeWorldFrameOf(node, position, nullptr, nullptr);
  int best = -1;
  float bestGround = 0.0f;
  // bestGap starts at 1e6, so a face more than that far from the node vertically is never chosen.
  float bestGap = 1000000.0f;
  for (int face = 0; face < terrain->faceCount; ++face) {
    float ground;
    if (!heightOver(*terrain, face, position, &ground)) continue;
    const float gap = std::abs(position[2] - ground);
    if (gap < bestGap) {
      bestGap = gap;
      best = face;
      bestGround = ground;
    }
  }
  if (best < 0) return kQxMoveFailed;
  node->face = best;
  QxNodeMoveAlongAxis(node, node->up, bestGround - position[2] + offset);
  if (tilt) {
    float up[3];
    QxNodeWorldFrameOf(node, position, nullptr, up);
    QxNodeTiltToNormal(node, position, up, faceNormal(*terrain, best));
  }
  return kQxMoveDone;
}

// With check 0 the move is never tested or undone.
int QxNodeShiftUp(QxNodeHandle handle, float distance, int check) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return kQxMoveFailed;
  QxNodeMoveAlongAxis(node, node->up, distance);
  if (check && QxNodeCollidesWithPartners(node)) {
    QxNodeMoveAlongAxis(node, node->up, -distance);
    return kQxMoveBlocked;
  }
  return kQxMoveDone;
}

int QxNodeWalkForward(QxNodeHandle node, float distance, int follow, float height, int tilt, int collide) {
  return walk(node, false, distance, follow, height, tilt, collide);
}

int QxNodeWalkSideways(QxNodeHandle node, float distance, int follow, float height, int tilt, int collide) {
  return walk(node, true, distance, follow, height, tilt, collide);
}

int QxNodeTurnChecked(QxNodeHandle node, float degrees, int follow, int collide) {
  return turn(node, degrees, follow, collide);
}

int QxNodeTurnBackChecked(QxNodeHandle node, float degrees, int follow, int collide) {
  return turn(node, -degrees, follow, collide);
}
