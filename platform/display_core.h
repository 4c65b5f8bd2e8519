// State shared by a display and every object made from it. Internal to platform/.
#pragma once

#include <mutex>
#include <set>

#include "platform/display.h"

namespace platform::detail {

struct DisplayCore {
  explicit DisplayCore(const DriverHardware& hardware) : driver(hardware) {}

  std::recursive_mutex mutex;  // guards the fields below
  DriverHardware driver;
  std::int64_t videoUsed = 0;
  std::set<Surface*> surfaces;
  Surface* primary = nullptr;
  WindowHandle window = 0;  // the window of the cooperative level
  CooperativeLevel level = CooperativeLevel::Normal;
  DisplayMode mode;  // a full-screen mode, or width 0 for the desktop's
};

}  // namespace platform::detail
