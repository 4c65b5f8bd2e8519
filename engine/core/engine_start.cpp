/*
 * Starts, runs and stops the engine and owns the global world. QxEngineInit records the request,
 * resets pools, timers and asset directories, creates the world only if the probe succeeds, then
 * brings up sprites, sound, COM and joysticks. QxEngineRun loops on messages and timers until
 * quitting. QxEngineShutdown destroys each pool's records in a fixed order before QxWorldFree
 * releases the viewport, display and world. The ready flag gates most entry points, and quit, once
 * set, blocks a later QxEngineInit.
 */
#include <cstring>

#include "engine/assets/qx_assets.h"
#include "engine/assets/texture.h"
#include "engine/audio/qx_sound.h"
#include "engine/core/display.h"
#include "engine/core/joystick.h"
#include "engine/core/axis_table.h"
#include "engine/core/pools.h"
#include "engine/core/qx_unloadable.h"
#include "engine/core/timer_slots.h"
#include "engine/core/world.h"
#include "engine/movie/qx_movie.h"
#include "engine/render/material.h"
#include "engine/render/viewport.h"
#include "engine/scene/frame_chain.h"
#include "engine/scene/lod.h"
#include "engine/scene/node.h"
#include "engine/scene/terrain.h"
#include "engine/twod/qx_font.h"
#include "engine/twod/qx_sprite_system.h"
#include "engine/twod/ui_window.h"

QxEngineState g_qx;
QxWorld* g_world = nullptr;

namespace {
int soundStarted = 0;

// Destroys every live record of a pool through its destroyer, by handle.
template <typename Pool, typename Destroy>
void destroyAll(Pool& pool, QxHandle kind, Destroy destroy) {
  // A handle is the slot number ORed with the pool's kind bits: slot 5 of g_models goes out as 5 |
  // kQxKindModel.
  for (std::size_t slot = 0; slot < Pool::kSize; ++slot)
    if (pool.slots[slot]) destroy(static_cast<QxHandle>(slot) | kind);
  pool.clear();
}
}  // namespace

int QxEngineIsReady() { return g_qx.ready; }

void QxEngineSelectRenderer(int hardware) {
  if (!g_qx.ready) g_qx.hardwareRendering = hardware != 0;
}

void QxEngineSetQuit(int flag) { g_qx.quit = flag; }
// Reports quitting whenever the engine is not ready, so QxEngineRun's loop also ends once shutdown
// clears ready.
int QxEngineIsQuitting() { return g_qx.ready ? g_qx.quit : 1; }

// A nonzero argument means inactive: only 0 makes the engine active, and anything else keeps
// QxEngineRun from running the timer slots.
void QxEngineSetActive(int inactive) {
  if (g_qx.ready) g_qx.active = inactive == 0;
}

int QxEngineInit(int fullScreen, const char* title, int width, int height, int bitsPerPixel) {
  // Once quit is set, here or by QxEngineShutdown(1), initialisation fails; an engine that is
  // already ready returns 1 untouched.
  if (g_qx.quit) return 0;
  if (g_qx.ready) return 1;
  g_qx.requestedBitsPerPixel = bitsPerPixel;
  g_qx.fullScreen = fullScreen;
  g_qx.requestedWidth = width;
  g_qx.requestedHeight = height;
  // The world is cleared and ready is set before QxWorldCreate, which refuses while a world exists
  // or the engine is not ready.
  g_world = nullptr;
  QxPoolsClear();
  QxForgetFilesToldOnce();
  QxAxisTableFill();
  g_qx.quit = 0;
  g_qx.ready = 1;
  g_qx.renderPassSetting = 8;
  for (auto* setter : {QxDirSetTexture, QxDirSetImage, QxDirSetModel, QxDirSetCreature, QxDirSetWaves,
                       QxDirSetScenes, QxDirSetExtra, QxDirSetGeneral1, QxDirSetGeneral2, QxDirSetGeneral3})
    setter(".");
  QxPackageResetAll();
  // Without a successful probe no world is created, so ready drops back to 0 and 0 is returned.
  const int probed = QxEngineProbe();
  for (int slot = 0; slot < 8; ++slot) QxTimerReset(slot, 30.0f, nullptr, 0);
  if (probed) QxWorldCreate(title, 0, 0, width, height);
  if (!g_world) {
    g_qx.ready = 0;
    return 0;
  }
  QxSpriteSystemStart();
  soundStarted = QxSoundInit();
  QxComInit();
  std::fill(std::begin(g_world->joysticks), std::end(g_world->joysticks), nullptr);
  g_qx.joysticksPresent = QxJoystickInit() ? 1 : 0;
  QxTimerReset(7, 30.0f, nullptr, 1);
  g_world->lodGroupsFirst[0] = g_world->lodGroupsFirst[1] = nullptr;
  g_world->lodGroupsLast[0] = g_world->lodGroupsLast[1] = nullptr;
  QxCursorSelect(0);
  return g_qx.ready;
}

void QxEngineRun(int runTimers) {
  if (!g_qx.ready || g_qx.quit) return;
  // Each pass pumps messages, polls joysticks only when present and polling, and runs timers only
  // when asked and active; otherwise every slot is marked to restart.
  while (!QxEngineIsQuitting()) {
    QxAppPumpMessages();
    if (g_qx.joysticksPresent && g_qx.joystickPolling) QxJoystickPollAll();
    if (runTimers && g_qx.active)
      QxTimerRunSlots();
    else
      QxTimerMarkAllRestart();
  }
}

void QxEngineShutdown(int closeWindow) {
  if (!g_qx.ready || !g_world) return;
  // Closing the window also sets quit, which ends QxEngineRun and makes a later QxEngineInit fail.
  if (closeWindow) g_qx.quit = 1;
  QxJoystickReleaseAll();
  g_qx.joysticksPresent = 0;
  g_qx.joystickPolling = 0;
  QxFontRelease();
  QxBufferRecordsFree();
  // Records are nulled after deletion, so the later deletes in QxWorldFree and QxWorldDelete see
  // null and do nothing.
  for (auto*& key : g_world->keys) {
    delete key;
    key = nullptr;
  }
  for (auto*& button : g_world->mouseButtons) {
    delete button;
    button = nullptr;
  }
  for (int slot = 0; slot < 8; ++slot) QxTimerReset(slot, 30.0f, nullptr, 0);
  for (std::size_t slot = 0; slot < decltype(g_viewports)::kSize; ++slot)
    if (g_viewports.slots[slot]) QxViewportDestroy(static_cast<QxHandle>(slot) | kQxKindViewport);
  // Teardown runs from UI frames, groups and windows through scene objects to materials and
  // textures, then sprites, sound and packages, and the world last.
  destroyAll(g_uiFrames, kQxKindUiFrame, [](QxHandle h) { QxUiDestroyFrame(h, 0); });
  destroyAll(g_uiGroups, kQxKindUiGroup, [](QxHandle h) { QxUiDestroyGroup(h, 0); });
  destroyAll(g_uiWindows, kQxKindUiWindow, QxUiDestroyWindow);
  QxLodListsFree();
  destroyAll(g_models, kQxKindModel, QxModelDestroy);
  destroyAll(g_attachModels, kQxKindAttachModel, QxAttachModelDestroy);
  destroyAll(g_terrains, kQxKindTerrain, [](QxHandle h) { QxTerrainDestroy(h, 1); });
  QxNodeDiscardUnderConstruction();
  destroyAll(g_nodes, kQxKindNode, [](QxHandle h) { QxNodeDestroy(h); });
  destroyAll(g_frameChains, kQxKindFrameChain, QxFrameChainDestroy);
  destroyAll(g_materials, kQxKindMaterial, QxMaterialDestroy);
  QxTexturesFreeAll();
  QxSpriteSystemStop();
  if (soundStarted) QxSoundShutdown();
  soundStarted = 0;
  QxPackageCloseAll();
  // QxWorldFree needs ready still set, so ready is cleared only after it.
  QxWorldFree(closeWindow);
  g_world = nullptr;
  g_qx.ready = 0;
}

QxWorld* QxWorldCreate(const char* title, int x, int y, int width, int height) {
  if (!g_qx.ready || g_world) return nullptr;
  QxWorld* world = QxDisplayCreateWindow(title, x, y, width, height);
  if (!world) {
    QxErrorBox("Can't create the game world (W01)");
    return nullptr;
  }
  g_world = world;
  return world;
}

QxWorld* QxWorldAlloc(const char* title, int x, int y, int width, int height) {
  // The title is cut to fit and always terminated; the fog colour starts black and is freed with
  // delete[] in QxWorldDelete.
  auto* world = new QxWorld;
  if (title) {
    std::strncpy(world->title, title, sizeof world->title - 1);
    world->title[sizeof world->title - 1] = '\0';
  }
  world->windowX = x;
  world->windowY = y;
  world->displayWidth = width;
  world->displayHeight = height;
  world->drawList = new QxDrawListHead;
  world->screenWidth = width;
  world->screenHeight = height;
  world->fogColour = new float[3]{0.0f, 0.0f, 0.0f};
  return world;
}

void QxWorldDelete(QxWorld* world) {
  if (!world) return;
  for (auto* key : world->keys) delete key;
  for (auto* button : world->mouseButtons) delete button;
  delete[] world->fogColour;
  delete world->drawList;
  delete world;
}

void QxWorldFree(int closeWindow) {
  if (!g_qx.ready || !g_world) return;
  QxWorld* world = g_world;
  for (auto*& key : world->keys) {
    delete key;
    key = nullptr;
  }
  if (QxViewport* current = world->currentViewport) {
    QxViewportReleaseDevice(current);
    g_viewports.vacate(current->slot);
    delete current;
    world->currentViewport = nullptr;
  }
  QxDisplayRelease(world);
  if (closeWindow) QxDisplayDestroyWindow(world);
  QxWorldDelete(world);
  g_world = nullptr;
}
