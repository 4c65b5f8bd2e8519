#include "game/flow/scene_behaviours.h"

#include <array>
#include <string>

#include "game/flow/game_services.h"
#include "game/world/scene_manager.h"

namespace game {

namespace {

constexpr std::array<SceneSpecials::Countdown, 3> kSpecialCountdowns{{
    {24, 351, 350, 900},
    {46, 365, 101, 900},
    {125, 235, 237, 600},
}};

// The index of the world's actor whose dummy carries the NPC number, or -1.
int SpecialActorIndex(const SceneWorld& world, int npcNumber) {
  for (int i = 0; i < world.ActorCount(); ++i) {
    const SceneDummy* dummy = world.Actor(i).Dummy();
    if (dummy && dummy->npcNumber == npcNumber) return i;
  }
  return -1;
}

}  // namespace

const SceneSpecials::Countdown* SceneSpecials::CountdownFor(int scene) {
  for (const Countdown& countdown : kSpecialCountdowns)
    if (countdown.scene == scene) return &countdown;
  return nullptr;
}

void SceneSpecials::HaltMover() {
  moverHalted = true;
  moverState = 0;
  mover.Halt();
}

void CGameMain::InstallSceneSpecials(int sceneIndex) {
  if (!specials) specials = std::make_unique<SceneSpecials>();
  SceneSpecials& state = *specials;
  MScene* scene = currentScene;
  if (sceneIndex == SceneSpecials::kMoverScene && scene && scene->world) {
    SceneWorld& world = *scene->world;
    const int actor = SpecialActorIndex(world, SceneSpecials::kMoverActorId);
    if (actor < 0) return;
    state.mover.Start(world, world.Actor(actor).Node(), party.leaderNode, world.Terrain(), actor);
    world.EnableNpcActor(SceneSpecials::kMoverActorId, true);
    state.moverHalted = false;
    state.moverActive = heroChoice == 1;
    if (!state.moverActive) return;
    fieldHook = [this](int) {
      SceneSpecials& s = *specials;
      if (s.moverHalted) return;
      s.moverState = s.mover.Update();
      if (s.mover.PollDone() == 1) {
        s.moverPolls = 0;
        s.mover.Reset();
      }
    };
    pauseHook = [](int) {};
    return;
  }
  const SceneSpecials::Countdown* countdown = SceneSpecials::CountdownFor(sceneIndex);
  if (!countdown || !eventRunner) return;
  if (eventRunner->GetRunCount(countdown->gateEvent) != 1 || eventRunner->GetRunCount(countdown->targetEvent) != 0) return;
  state.timers = std::make_unique<CAutoTimerSet>();
  state.timers->AddTimer(std::to_string(countdown->targetEvent), countdown->ticks - state.elapsed);
  fieldHook = [this](int frames) {
    SceneSpecials& s = *specials;
    s.elapsed += frames;
    if (s.timers) s.timers->Update();
  };
  pauseHook = [this](int paused) {
    SceneSpecials& s = *specials;
    if (!s.timers) return;
    if (paused)
      s.timers->PauseTimer(0);
    else
      s.timers->ResumeTimer(0);
  };
}

void CGameMain::LeaveSceneSpecials(int sceneIndex) {
  if (!specials) return;
  if (SceneSpecials::CountdownFor(sceneIndex)) specials->timers.reset();
  specials->elapsed = 0;
  fieldHook = [](int) {};
  pauseHook = [](int) {};
}

}  // namespace game
