// The field view and input switches every mode change uses, the loading screen, the movies and
// the blocking screen transition.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "engine/core/qx_unloadable.h"
#include "engine/movie/qx_movie.h"
#include "engine/scene/qx_scene.h"
#include "engine/twod/qx_sprites.h"
#include "game/components/pelthorn.h"
#include "game/data/system_config.h"
#include "game/flow/force_feedback_mouse.h"
#include "game/flow/game_mode.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/flow/screen_transition.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/gm_board.h"
#include "game/interface/menu_agency.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "game/world/world_entry_flags.h"
#include "platform/debug_trace.h"

namespace game {

namespace {
constexpr int kViewScreenCentreX = 320;
constexpr int kViewScreenCentreY = 240;
constexpr int kMovieX = 0;
constexpr int kMovieY = 60;
constexpr double kTransitionStepSeconds = 1.0 / 30.0;
constexpr int kTransitionMaxSteps = 60;  // two seconds
// The render options the display settings switch on the leader and the scene's objects.
constexpr int kViewSeeThroughState = 16;
constexpr int kViewOpaqueState = 2;
constexpr int kViewSpecularOption = 9;

// Waits until `seconds` after `start` on the engine's counter; gives up waiting for good once
// the counter is seen standing still (the manual clock), as the movie loop does.
void WaitForTransitionStep(double start, double seconds, bool& clockMoves) {
  while (clockMoves) {
    const double ahead = seconds - QxTimeSince(start);
    if (ahead <= 0.0) return;
    const double before = QxTimeNow();
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(ahead, 0.01)));
    clockMoves = QxTimeNow() != before;
  }
}
}  // namespace

void CGameMain::SetFieldInput(int state) {
  if (state == 1) {
    SetCursorMode(0, 0);
    // Locked at the centre: the widget, the kept position and the mouse all go there.
    if (input.cursor) input.cursor->MoveTo(kViewScreenCentreX, kViewScreenCentreY);
    input.cursorLocked = 1;
    QxMouseSetPosition(kViewScreenCentreX, kViewScreenCentreY);
    input.cursorX = kViewScreenCentreX;
    input.cursorY = kViewScreenCentreY;
  } else if (state == 2) {
    input.cursorLocked = 0;
    SetCursorMode(1, 0);
    if (fieldInputState != 2) {
      QxMouseSetPosition(kViewScreenCentreX, kViewScreenCentreY);
      input.cursorX = kViewScreenCentreX;
      input.cursorY = kViewScreenCentreY;
    }
  }
  fieldInputState = state;
}

void CGameMain::SetCursorMode(int kind, int value) {
  if (kind == 0) input.cursorIndex = 0;
  if (kind == 1) input.cursorIndex = value;
  if (input.cursor && (kind == 0 || kind == 1)) input.cursor->SetShape(input.cursorIndex);
  ShowCursorWidget(kind == 1 ? 1 : 0);
  // Mouse look gives the mouse to the scene's follow camera; a pointer, shown or hidden, takes
  // it away, so that moving the pointer does not turn the view behind it.
  if (FollowCamera* camera = SceneCamera()) camera->EnableMouse(kind == 0 ? 1 : 0);
}

void CGameMain::ShowAimKind(int kind) {
  input.cursorIndex = kind;
  if (input.cursor) input.cursor->SetShape(kind);
  ShowCursorWidget(kind != 0 ? 1 : 0);
}

void CGameMain::ShowCursorWidget(int on) {
  input.cursorShown = on;
  if (input.cursor) input.cursor->Show(on && !GameUIPointerShown() ? 1 : 0);
}

void CGameMain::SetCursorPos(int x, int y) {
  if (input.cursorLocked) return;
  input.cursorX = x;
  input.cursorY = y;
  if (input.cursor) input.cursor->MoveTo(x, y);
}

void CGameMain::SetFieldVisible(int on, int keepSounds) {
  if (!currentScene) return;
  SceneEnvironment* environment = currentScene->world ? currentScene->world->Environment() : nullptr;
  if (on == 0) {
    if (environment) environment->SetEffects(0);
    SetMenuInputTarget(menuAgency);
    if (currentScene->automap) currentScene->automap->Show(0);
    TheForceMouse().Play(50000, 100, 300);
    if (currentScene->locateMarker) currentScene->locateMarker->SetVisible(0);
  } else {
    SetMenuInputTarget(nullptr);
    ApplyDisplaySettings();
  }
  ShowLeaderBody(on);
  if (!keepSounds) {
    currentScene->SetVisible(on, on);
  } else {
    if (currentScene->portalMarkers) currentScene->portalMarkers->SetVisible(on);
    if (currentScene->world && currentScene->world->SoundPool()) currentScene->world->SoundPool()->SetPlaying(on != 0);
  }
}

void CGameMain::ShowLeaderBody(int on) {
  // What the player sees of the leader is the party's own body, whatever the kind: the separate
  // body of kinds 6 and 9 stays hidden.
  CMPelthorn* body = party.Body();
  if (!body) return;
  QxNodeSetVisible(body->BaseNode(), on);
  body->Show(on);
}

void CGameMain::ApplyDisplaySettings() {
  if (!currentScene || !currentScene->world) return;
  SceneWorld& world = *currentScene->world;
  SceneEnvironment* environment = world.Environment();
  // The scene's whole environment, not its fog alone: a battle's arena sets the engine's ambient
  // light and fog for itself, and the field it gives back is lit by its own again.
  if (environment) environment->Refresh();
  if (!settings) {
    if (environment) environment->SetEffects(static_cast<std::uint32_t>(stageEffectBits));
    return;
  }
  if (currentScene->followCamera) currentScene->followCamera->SetMouseSensitivity(settings->StoredLevelA());
  CMPelthorn* leader = party.CurrentLeader();
  // The leader and every enabled object of the scene take the same render mode.
  const auto renderOption = [&](int option, int value) {
    if (leader) leader->SetPartsRenderOption(option, value);
    for (int i = 0; i < world.ObjectCount(); ++i)
      if (!(world.Box(i).flags & kWorldEntryDisabled)) QxNodeSetRenderOption(world.Object(i).node, option, value);
  };
  if (settings->softwareRendering) {
    // The software rasteriser draws no effects and no specular light.
    if (environment) environment->SetEffects(0);
    renderOption(kViewSpecularOption, 0);
  } else {
    if (environment) environment->SetEffects(static_cast<std::uint32_t>(stageEffectBits));
    if (mode != kModeCutScene) {
      currentScene->seeThrough = settings->switchB;
      renderOption(settings->switchB ? kViewSeeThroughState : kViewOpaqueState, 1);
      renderOption(kViewSpecularOption, 1);
    }
  }
  ApplyViewRange();
}

void CGameMain::ApplyViewRange() {
  if (currentScene && settings) currentScene->viewRange = settings->StoredLevelB();
}

void CGameMain::SetLoading(int on, int status) {
  if (on) {
    if (currentScene) SetFieldInput(2);
    ShowLeaderBody(0);
    ShowCursorWidget(0);
    if (loadingShown) return;
    loadingShown = 1;
    // The frame is drawn before the animation's thread starts, so the two never draw at once.
    OnFrame(1);
    RunLoadingAnimation(true);
    return;
  }
  if (loadingShown) RunLoadingAnimation(false);
  loadingShown = 0;
  if (!status) ShowLeaderBody(1);
}

void CGameMain::PlayMovie(const char* name) {
  char path[160];
  std::snprintf(path, sizeof path, "%s.avi", name);
  // The movies lie apart from the game's data (on its disc): a copy without them goes straight
  // on to what follows, untold. One that is there and cannot be played is told.
  const QxOptionalFiles movieMayBeAbsent;
  const QxHandle movie = QxMovieOpen(path);
  if (!movie) return;
  QxMoviePlay(movie, kMovieX, kMovieY, 0, 0, 0);
  QxMovieClose(movie);
}

int RunTransitionSteps(const std::function<int()>& step, const std::function<void()>& draw) {
  bool clockMoves = true;
  const double start = QxTimeNow();
  int steps = 0;
  while (steps < kTransitionMaxSteps) {
    WaitForTransitionStep(start, (steps + 1) * kTransitionStepSeconds, clockMoves);
    QxSpriteDrawAll(0, 0);
    const int result = step();
    ++steps;
    if (result < 0) break;  // -2 is the end; any other negative answer a failure
    draw();
    QxWorldPresent();
  }
  return steps;
}

void CGameMain::RunTransition(int on) {
  if (!on) {
    SetLoading(0, 1);
    return;
  }
  bool started = false;
  if (transition) {
    transition->Grab();
    started = transition->StartRandom() == 0;
  } else {
    platform::debugTrace("Screen transition: no transition driver\n");
  }
  SetFieldVisible(0, 0);
  if (started) RunTransitionSteps([this] { return transition->Step(); }, [this] { transition->Draw(); });
  SetLoading(1, 0);
}

}  // namespace game
