// Node movement on terrains and the collision tests, on node records. Internal to the engine.
#pragma once

struct QxNode;
struct QxTerrain;

// Which box corners a ground check looks at: those ahead of the node along its forward
// direction, behind it, to its side (along forward x up), to the other side, or all of them.
enum QxGroundCheckKind { kQxCheckAhead = 1, kQxCheckBehind, kQxCheckSide, kQxCheckOtherSide, kQxCheckAll };

// The node's world position, unit forward and up directions and box corners (each optional;
// corners in the order of QxNodeGetWorldBox), also for the node under construction.
void QxNodeWorldFrameOf(QxNode* node, float* position, float* forward, float* up);
void QxNodeWorldBoxOf(QxNode* node, float* centre, float* corners);
// The horizontal direction of a check kind from the forward direction (z = 0; the forward
// direction itself for kQxCheckAll).
void QxGroundCheckDirection(int kind, const float* forward, float* out);
// 1 when every box corner of the kind (horizontally on the side of position that the kind
// names) lies over the node's face, a neighbour of it or a face with a vertex within the
// terrain's height tolerance of the corner.
int QxNodeGroundCheck(QxNode* node, const QxTerrain& terrain, const float* position, const float* forward, int kind);
// Turns the node (in its parent's frame) about the line through point along up x normal so
// that up comes onto normal; nothing when they already agree.
void QxNodeTiltToNormal(QxNode* node, const float* point, const float* up, const float* normal);

// 1 when a and b touch, taking part as kind 1 (the bounding box) or 2 (the mesh triangles);
// mesh against mesh writes the indices of the touching triangles into both contact words.
int QxNodesTouch(QxNode* a, int kindA, QxNode* b, int kindB);
// 1 when the node touches one of the partners of its collision list (partners then set).
int QxNodeCollidesWithPartners(QxNode* node);
