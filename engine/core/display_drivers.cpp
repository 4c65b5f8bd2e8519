/*
 * Fills g_display.drivers with the display drivers, opening each one briefly to read whether it
 * has 3D hardware. Returns 1 when any driver does. The table is cleared first and holds at most
 * kMaxDrivers entries. Drivers that cannot be opened or whose caps cannot be read are skipped, so
 * the entries stay contiguous.
 */
#include <algorithm>
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/display_state.h"
#include "platform/display.h"

QxDisplayState g_display;

namespace {

template <std::size_t N>
void copyBounded(char (&field)[N], const std::string& text) {
  // The field is zeroed first and at most N-1 characters are copied, so it always ends in a
  // terminator. Longer text is cut off.
  std::memset(field, 0, N);
  std::strncpy(field, text.c_str(), N - 1);
}

}  // namespace

int QxDisplayEnumDrivers(int* count) {
  g_display.driverCount = 0;
  for (auto& driver : g_display.drivers) driver = QxDisplayDriver{};
  int any3d = 0;
  for (const platform::DriverInfo& info : platform::enumerateDisplayDrivers()) {
    if (g_display.driverCount >= QxDisplayState::kMaxDrivers) break;
    std::shared_ptr<platform::Display> display;
    platform::DisplayCaps caps;
    if (platform::Display::open(info.primary ? nullptr : &info.guid, display) != platform::Result::Ok) continue;
    const bool capsRead = display->getCaps(caps) == platform::Result::Ok;
    display.reset();
    if (!capsRead) continue;
    QxDisplayDriver& entry = g_display.drivers[g_display.driverCount++];
    entry.valid = 1;
    entry.has3d = caps.hardware3d ? 1 : 0;
    entry.hasGuid = info.primary ? 0 : 1;
    entry.guid = info.guid;
    copyBounded(entry.name, info.name);
    copyBounded(entry.description, info.description);
    if (entry.has3d) any3d = 1;
  }
  if (count) *count = g_display.driverCount;
  return any3d;
}
