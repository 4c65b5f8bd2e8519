#include "game/flow/game_main.h"

#include <climits>
#include <cstdio>
#include <memory>

#include "engine/assets/qx_assets.h"
#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "game/flow/game_object.h"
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

int ChooseRenderer(int argumentCount, char** arguments) {
  int hardware = QxDisplayEnumDrivers(nullptr);
  const char first = argumentCount >= 2 && arguments[1] ? arguments[1][0] : '\0';
  if (argumentCount < 2 || first == 'H' || first == 'h') {
    hardware = 1;
    QxEngineSelectRenderer(1);
  } else if (first == 'S' || first == 's') {
    hardware = 0;
    QxEngineSelectRenderer(0);
  }
  return hardware;
}

void SetDataDirectories() {
  QxDirSetTexture(".\\texture");
  QxDirSetScenes(".\\scenes");
  QxDirSetCreature(".\\creature");
  QxDirSetImage(".\\image");
  QxDirSetWaves(".\\waves");
  QxDirSetExtra(".\\extra");
}

int main(int argumentCount, char** arguments) {
  const char* title = windowTitle();
  if (!platform::acquireInstanceLock(title)) return 0;
  Hardware3DValue = ChooseRenderer(argumentCount, arguments);
  QxDisplaySelectDriver(1);
  QxCdSetEnabled(0);
  if (QxEngineInit(1, title, 640, 480, 16)) {
    if (Hardware3DValue)
      Hardware3DValue = HardwareValueFromTextureMemory(QxDisplayGetFreeTextureMemory());
    else
      QxDisplaySetSoftwareQuality(1, 0);
    SetDataDirectories();
    auto gameMain = std::make_unique<CGameMain>(argumentCount, arguments);
    // A data file refused has been named in the reader's box; once it is closed the program ends
    // as a quit ends it.
    if (!gameMain->DataRefused()) {
      gameMain->PlayMovie("starting");
      gameMain->OpenTitle(arguments);
      QxEngineRun(1);
    }
    // The game is destroyed here, outside every timer slot; its end shuts the engine down.
    gameMain.reset();
  }
  QxEngineShutdown(1);
  platform::releaseInstanceLock();
  return 0;
}

}  // namespace game
