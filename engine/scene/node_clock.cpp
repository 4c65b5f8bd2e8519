// The node stopwatch: a performance counter value kept on the node.
#include "engine/core/qx_core.h"
#include "engine/core/world.h"
#include "engine/scene/node.h"
#include "platform/clock.h"

void QxNodeStartClock(QxNodeHandle handle) {
  QxNode* node = QxEngineHasWorld() ? QxNodeResolve(handle) : nullptr;
  if (node) node->stopwatch = platform::performanceCounter();
}

float QxNodeGetClock(QxNodeHandle handle) {
  const QxNode* node = QxEngineHasWorld() ? QxNodeResolve(handle) : nullptr;
  if (!node) return 0.0f;
  return static_cast<float>(QxTimeSince(static_cast<double>(node->stopwatch)));
}
