// The drawing target of the 2D routines: the locked interface surface. Internal to the engine.
#pragma once

#include <cstdint>

#include "engine/core/engine_lock.h"
#include "engine/core/qx_core.h"
#include "engine/twod/canvas.h"

// The locked interface surface as a canvas (no pixels while it is not locked).
QxCanvas QxDrawCanvas();
// Puts the pen of QxDrawMoveTo and QxDrawLineTo at (0, 0), as locking the surface does.
void QxDrawResetPen();
// The first frame of a frame chain, keyed by the interface colour key (nothing for handle 0).
void QxDrawImageOn(const QxCanvas& canvas, int x, int y, QxHandle chain);

// Holds the engine lock and the interface surface locked for drawing during its scope.
class QxDrawSession {
 public:
  QxDrawSession();
  ~QxDrawSession();
  QxDrawSession(const QxDrawSession&) = delete;
  QxDrawSession& operator=(const QxDrawSession&) = delete;
  const QxCanvas& canvas() const { return canvas_; }

 private:
  QxEngineLock engineLock_;
  QxCanvas canvas_;
};
