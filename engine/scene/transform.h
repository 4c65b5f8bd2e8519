// Node transforms and links on node records. Internal to the engine.
#pragma once

struct QxNode;

// The world matrix (3x4): the local matrices from the node up to its root, each node whose
// chain flag is 0 left out.
void QxNodeWorldMatrix(const QxNode* node, float* out);

// Combines a 3x4 matrix into the local matrix by mode (0 replace, 1 m x local, 2 local x m;
// any other mode changes nothing) and marks the matrix changed.
void QxNodeApplyMatrix(QxNode* node, const float* m, int mode);
void QxNodeTranslateRecord(QxNode* node, float x, float y, float z, int mode);
void QxNodeRotateRecord(QxNode* node, int axis, float degrees, int mode);
// Moves along the node's own axis (3-5: the negative axes); nothing for other axes.
void QxNodeMoveAlongAxis(QxNode* node, int axis, float distance);
// Turns about the node's own axis (3-5: the same axes, the other way).
void QxNodeTurnAboutAxis(QxNode* node, int axis, float degrees);

// Moves the node to the end of parent's children (null: makes it a root). Refuses, returning
// false, when parent is the node or one of its descendants.
bool QxNodeLink(QxNode* node, QxNode* parent);
void QxNodeUnlinkFromParent(QxNode* node);
// Turns every child of the node into a root node.
void QxNodeReleaseChildren(QxNode* node);
