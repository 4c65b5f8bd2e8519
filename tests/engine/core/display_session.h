// Starts the engine on a headless machine that the test describes first, and puts every
// engine-wide display choice back afterwards.
#pragma once

#include <string>
#include <vector>

#include "engine/core/app_frame.h"
#include "engine/core/display_state.h"
#include "engine/core/qx_core.h"
#include "engine_session.h"
#include "platform/clock.h"
#include "platform/display_result.h"
#include "platform/headless/headless.h"

namespace testing_support {

// Installs the headless platform and a manual clock in its constructor, so a test can shape the
// machine and inject faults before calling start; the destructor shuts the engine down first and
// then resets renderer, driver choice, driver count, faults and clock.
class DisplaySession {
 public:
  DisplaySession() {
    platform::headless::install();
    platform::useManualClock(true);
    platform::setManualClock(1'000'000);
    QxAppRegisterWindowClass();
    QxEngineSetQuit(0);
  }
  ~DisplaySession() {
    QxEngineShutdown(1);
    QxEngineSetQuit(0);
    QxAppUnregisterWindowClass();
    QxEngineSelectRenderer(1);
    QxDisplaySelectDriver(-1);
    // A zero driver count makes the next start enumerate the drivers again.
    g_display.driverCount = 0;
    platform::clearDisplayFaults();
    platform::useManualClock(false);
  }
  DisplaySession(const DisplaySession&) = delete;
  DisplaySession& operator=(const DisplaySession&) = delete;

  platform::DisplayHardware& machine() { return platform::headless::machine(); }
  platform::DriverHardware& driver(int index = 0) { return machine().drivers[static_cast<std::size_t>(index)]; }
  // Adds a second 3D driver like the first.
  void addDriver(bool hardware3d) {
    platform::DriverHardware second = driver();
    second.info.primary = false;
    // Each added driver gets a different last GUID byte, so no two drivers are identical.
    second.info.guid.bytes[15] = static_cast<std::uint8_t>(0x20 + machine().drivers.size());
    second.info.name = "second";
    second.info.hardware3d = hardware3d;
    second.caps.hardware3d = hardware3d;
    machine().drivers.push_back(second);
  }

  bool start(int fullScreen, int hardware = 1, int driverIndex = -1, int width = 640, int height = 480,
             int bits = 16) {
    QxEngineSelectRenderer(hardware);
    QxDisplaySelectDriver(driverIndex);
    // Forces a fresh enumeration so drivers the test has changed are seen.
    g_display.driverCount = 0;
    started = QxEngineInit(fullScreen, "Display test", width, height, bits) == 1;
    // Handles the messages queued during start before the test checks any state.
    QxAppPumpMessages();
    return started;
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const auto& box : boxes.boxes) all.push_back(box.text);
    return all;
  }

  MessageBoxCapture boxes;
  bool started = false;
};

}  // namespace testing_support
