#include "game/flow/game_main.h"

#include <climits>
#include <cstdio>

#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "game/flow/game_services.h"
#include "game/flow/stand_in_scene.h"
#include "platform/window.h"

namespace game {

const char* windowTitle() {
  static char title[80];
  if (!title[0]) std::snprintf(title, sizeof title, "%s %s", "Grenholt", "Ver 1.00.04");
  return title;
}

int HardwareValueFromTextureMemory(long long freeBytes) {
  if (freeBytes <= 0) return 1;
  return freeBytes > INT_MAX ? INT_MAX : static_cast<int>(freeBytes);
}

namespace {
// "H"/"h" or no argument: hardware; "S"/"s": software; anything else keeps the probe's
// answer (whether a display driver has 3D hardware). Returns 1 for hardware.
int selectRenderer(int argumentCount, char** arguments) {
  int hardware = 1;
  if (argumentCount >= 2 && arguments[1]) {
    const char* choice = arguments[1];
    const bool single = choice[0] != '\0' && choice[1] == '\0';
    if (single && (choice[0] == 'H' || choice[0] == 'h'))
      hardware = 1;
    else if (single && (choice[0] == 'S' || choice[0] == 's'))
      hardware = 0;
    else
      hardware = QxDisplayEnumDrivers(nullptr);
  }
  QxEngineSelectRenderer(hardware);
  return hardware;
}
// The per-frame callback: until the game's own frame exists it renders and presents the
// stand-in scene.
void presentFrame(int) {
  renderStandInScene();
  QxWorldPresent();
}
}  // namespace

int main(int argumentCount, char** arguments) {
  const char* title = windowTitle();
  if (!platform::acquireInstanceLock(title)) return 0;
  Hardware3DValue = selectRenderer(argumentCount, arguments);
  QxDisplaySelectDriver(1);
  QxCdSetEnabled(0);
  if (QxEngineInit(1, title, 640, 480, 16)) {
    if (Hardware3DValue) Hardware3DValue = HardwareValueFromTextureMemory(QxDisplayGetFreeTextureMemory());
    buildStandInScene();
    QxTimerSet(1, 30.0f, presentFrame, 1);
    QxEngineRun(1);
  }
  QxEngineShutdown(1);
  platform::releaseInstanceLock();
  return 0;
}

}  // namespace game
