#include "game/flow/scene_behaviours.h"

#include <array>
#include <string>

#include "game/flow/game_object.h"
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

void SceneSpecials::InstallCountdown(const Countdown& countdown) {
  timers = std::make_unique<CAutoTimerSet>();
  timers->AddTimer(std::to_string(countdown.targetEvent), countdown.ticks - elapsed);
  behaviour = Behaviour::kCountdown;
}

void SceneSpecials::Leave(int scene) {
  if (CountdownFor(scene)) timers.reset();
  // A menu that paused the mover may close over another scene: its wait must not stay paused.
  mover.Pause(false);
  elapsed = 0;
  behaviour = Behaviour::kNone;
  // The mover has reached nobody in the scene that comes next.
  moverState = 0;
}

void SceneSpecials::OnFieldStep(int frames) {
  switch (behaviour) {
    case Behaviour::kMover:
      if (moverHalted) return;
      moverState = mover.Update();
      if (mover.PollDone() == 1) {
        moverPolls = 0;
        mover.Reset();
      }
      return;
    case Behaviour::kCountdown:
      elapsed += frames;
      if (timers) timers->Update();
      return;
    case Behaviour::kNone:
      return;
  }
}

void SceneSpecials::OnPause(int paused) {
  switch (behaviour) {
    case Behaviour::kMover:
      mover.Pause(paused != 0);
      return;
    case Behaviour::kCountdown:
      if (!timers) return;
      if (paused)
        timers->PauseTimer(0);
      else
        timers->ResumeTimer(0);
      return;
    case Behaviour::kNone:
      return;
  }
}

void SceneSpecials::HaltMover() {
  moverHalted = true;
  moverState = 0;
  mover.Halt();
}

void CGameMain::InstallSceneSpecials(int sceneIndex) {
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
    if (state.moverActive) state.InstallMover();
    return;
  }
  const SceneSpecials::Countdown* countdown = SceneSpecials::CountdownFor(sceneIndex);
  if (!countdown) return;
  if (eventRunner->GetRunCount(countdown->gateEvent) != 1 || eventRunner->GetRunCount(countdown->targetEvent) != 0) return;
  state.InstallCountdown(*countdown);
}

void CGameMain::LeaveSceneSpecials(int sceneIndex) {
  specials->Leave(sceneIndex);
  // The pause a menu put on them goes with them: the next scene's, started afresh, is not
  // resumed when the field comes back.
  screenOpenedInBattle = 0;
}

}  // namespace game
