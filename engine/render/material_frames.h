// The texture frames of materials: loading and chaining them, sharing them between clones,
// releasing them, and stepping the current frame. Internal to the engine.
#pragma once

#include <functional>

struct QxMaterial;
struct QxTextureRecord;

// Loads one frame by name (null when it does not load).
using QxFrameLoader = std::function<QxTextureRecord*(const char* name)>;
// frames > 0: loads "<name>00", "<name>01", ... and chains them, stopping at the first that
// does not load or whose name does not fit 23 characters; otherwise the name itself. Sets
// first, current and the frame count; returns the count.
int QxMaterialLoadFrames(QxMaterial& material, const char* name, int frames, const QxFrameLoader& load);
// Gives `clone` the source's chain (each frame's count raised), current = first.
void QxMaterialShareFrames(QxMaterial& clone, const QxMaterial& source);
// Releases each frame of the chain; a frame freed by it is skipped by every other material
// (first and current move on to its successor). Leaves the material without frames.
void QxMaterialReleaseFrames(QxMaterial& material);
// n = 0: the first frame. Mode 1: n frames on, the first frame past the last; mode 0: n frames
// on while a frame is current, none past the last; other modes change nothing. 1 when a frame
// is current afterwards.
int QxMaterialStepFrames(QxMaterial& material, int n, int mode);
