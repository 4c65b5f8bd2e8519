#include "game/flow/game_main.h"

#include <cstdio>

#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "game/flow/stand_in_scene.h"
#include "platform/window.h"

namespace game {

const char* windowTitle() {
  static char title[80];
  if (!title[0]) std::snprintf(title, sizeof title, "%s %s", "Grenholt", "Ver 1.00.04");
  return title;
}

namespace {
// "H"/"h" or no argument: hardware; "S"/"s": software; anything else keeps the probe's answer.
void selectRenderer(int argumentCount, char** arguments) {
  if (argumentCount < 2 || !arguments[1]) {
    QxEngineSelectRenderer(1);
    return;
  }
  const char* choice = arguments[1];
  if ((choice[0] == 'H' || choice[0] == 'h') && choice[1] == '\0') QxEngineSelectRenderer(1);
  if ((choice[0] == 'S' || choice[0] == 's') && choice[1] == '\0') QxEngineSelectRenderer(0);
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
  selectRenderer(argumentCount, arguments);
  QxDisplaySelectDriver(1);
  QxCdSetEnabled(0);
  if (QxEngineInit(1, title, 640, 480, 16)) {
    buildStandInScene();
    QxTimerSet(1, 30.0f, presentFrame, 1);
    QxEngineRun(1);
  }
  QxEngineShutdown(1);
  platform::releaseInstanceLock();
  return 0;
}

}  // namespace game
