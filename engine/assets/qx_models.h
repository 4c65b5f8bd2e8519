// Models: .QX3 text models (mesh objects with materials, morph frames, lines, faces and
// lightmaps, dummy nodes and parent links) and .LB3 binary models (one mesh node), loaded
// under a parent node. A model whose file is missing, damaged or out of bounds is refused
// whole: the load returns 0 and leaves no node, node under construction or material behind.
#pragma once

#include "engine/assets/qx_assets.h"
#include "engine/scene/qx_scene.h"

// Finds the model in the model package (".lb3" before ".qx3"), else as a loose file (the
// name, then name + ".lb3" and + ".qx3" in the override directory, then in the model
// directory; a loose file in the override directory wins over the package) and loads it by
// its extension. The model's node, or 0. A model not found is told as missing, "(M01)" after
// its name (or the package, when its damage or absence defeated the lookup); a member the
// package lists and cannot give, or that its reader refuses, tells the package and is not looked
// for loose. Each is told once a run: the game goes on without the model.
QxNodeHandle QxModelLoad(QxNodeHandle parent, const char* name);
// A loose text model; a file that does not open or is damaged shows "Error to load %s!(M01)"
// once a run.
// The first object's node (lowest object number from 1), else the last node made or named.
QxNodeHandle QxModelLoadText(QxNodeHandle parent, const char* path);
// A text model held by a package member, read up to the member's size.
QxNodeHandle QxModelLoadTextFromPackage(QxNodeHandle parent, const QxFileSpan& member);
// A loose binary model; messages as for QxModelLoadText. The mesh node, or 0.
QxNodeHandle QxModelLoadBinary(QxNodeHandle parent, const char* path);
// A binary model held by a package member.
QxNodeHandle QxModelLoadBinaryFromPackage(QxNodeHandle parent, const QxFileSpan& member);
