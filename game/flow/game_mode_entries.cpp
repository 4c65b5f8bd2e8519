// How the modes are entered and left: battles and their end, game over, cut-scenes, talks, the
// main menu, the title and an NPC's events.
#include <string>

#include "engine/core/qx_core.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "engine/twod/qx_sprites.h"
#include "game/battle/battle_agency.h"
#include "game/components/pelthorn.h"
#include "game/components/society_ext.h"
#include "game/cutscene/cutscene_scene.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/data/boss_appear_info.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/msoul_resource.h"
#include "game/data/system_config.h"
#include "game/flow/battle_control.h"
#include "game/flow/field_input.h"
#include "game/flow/game_mode.h"
#include "game/flow/cd_music.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/flow/scene_behaviours.h"
#include "game/flow/stages.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/menu_agency.h"
#include "game/interface/save_slot_list.h"
#include "game/talk/talk_runner.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "game/world/screen_capture.h"
#include "platform/debug_trace.h"

namespace game {

namespace {
constexpr int kBattleLost = -1;
constexpr int kOutcomeLost = 13;
constexpr int kOutcomeWon = 14;
constexpr int kCutSceneOutcomeBase = 2305;
constexpr int kEntryInputOff = 2;
constexpr int kEntryInputOn = 1;
constexpr int kNpcEventCommand = 2;  // a talk with the event's name
constexpr float kBattleStageOrigin[3] = {0.0f, 0.0f, 0.0f};
constexpr int kBattleSkyMoveSteps = 32;  // the battle's sky follows its camera this seldom

// The cut-scene player's view of the field scene.
class FieldCutsceneScene : public CutsceneScene {
 public:
  explicit FieldCutsceneScene(MScene& scene) : scene_(scene) {}
  QxNodeHandle GroundMesh() const override { return scene_.GetGroundNode(); }
  QxTerrainHandle Terrain() const override { return scene_.GetTerrain(); }
  int LightCount() const override { return scene_.GetLightCount(); }
  QxNodeHandle LightNode(int index) const override { return scene_.GetLightHandle(index); }
  int LightValue(int index) const override { return scene_.GetLightValue(index); }
  void UpdateWorld(int ticks) override { scene_.UpdateForViewportCamera(ticks); }

 private:
  MScene& scene_;
};
}  // namespace

void CGameMain::StartBattle(int scripted, int number) {
  // A fight starts from the field or the events it runs. Over a fight, a cut-scene or the game
  // over it would be drawn under them and outlive what ends them.
  if (mode == kModeBattle || mode == kModeCutScene || mode == kModeAreaTransition || mode == kModeGameOver) {
    platform::debugTrace("StartBattle: refused in mode " + std::to_string(mode) + "\n");
    return;
  }
  BattleStart start;
  if (scripted) {
    start.enemyListFile = GhAppearBossInfo::kShownName;
    if (const BossAppearEntry* entry = bossTable ? bossTable->Entry(number) : nullptr)
      start.enemies.assign(entry->bossIds.begin(), entry->bossIds.end());
    // The story means every battle of the boss table to be fought: a number the table lacks, or
    // a line that names no id, is refused before anything has changed, the table told (as the
    // battle tells it for a line that names an enemy the records lack).
    if (start.enemies.empty()) {
      platform::debugTrace("StartBattle: no enemy for battle " + std::to_string(number) + "\n");
      TellUnloadableFile(start.enemyListFile);
      eventRunner->AbandonRun();
      return;
    }
  }
  const int fieldTrack = music ? music->Track() : -1;
  SetFieldInput(kEntryInputOff);
  FillEncounter(start, scripted);
  if (music) {
    music->Stop();
    music->PlaySound("boom005.wav");
  }
  RunTransition(1);
  mode = kModeBattle;
  if (settings) {
    // The battle's key slots 0-3 take the settings' keys 2, 3, 1, 0.
    start.keys = {settings->keys[2], settings->keys[3], settings->keys[1], settings->keys[0]};
    start.precision = settings->GetLevelA() / 20 + 1;
    start.modeWord = settings->switchB ? BattleAgency::kModelFlagsSeeThrough : BattleAgency::kModelFlagsSolid;
  }
  start.musicTrack = kBattleMusicTrack;
  battleNumber = scripted ? number : 0;
  // The field's keys go first: the battle binds Escape to itself as it starts, and taking the
  // field's Escape away afterwards would leave the player no way out of a fight.
  ClearMovementBits();
  BindBattleKeys();
  const bool started = battle_->Start(start);
  RunTransition(0);
  if (currentScene && currentScene->portalMarkers) currentScene->portalMarkers->SetVisible(0);
  if (!started) RefuseBattle(fieldTrack);
}

void CGameMain::RefuseBattle(int fieldTrack) {
  // Unfought, the fight has no outcome: the run of events that asked for it is given up before
  // its commands after the fight could read one, and the field comes back as a battle's end
  // brings it back, with the party's state and the music as they were.
  eventRunner->AbandonRun();
  if (music) music->SetTrack(fieldTrack);
  ReturnFromBattle();
}

void CGameMain::StepBattle(int frames) {
  UpdateSociety(frames);
  MenuAgency().Update();
  if (battle_->Running()) {
    StepBattleStage();
    ++modeCounter;
    return;
  }
  EndBattle(battle_->Outcome());
}

void CGameMain::StepBattleStage() {
  SceneWorld* stage = battle_->StageWorld();
  const QxHandle camera = QxViewportGetCurrentCamera();
  if (!stage || !camera) return;
  float eye[3], forward[3];
  QxNodeGetWorldFrame(camera, eye, forward, nullptr);
  stage->FadeOccluders(eye, kBattleStageOrigin);
  stage->TickSkyEffects(0, kBattleStageOrigin);
  if (modeCounter % kBattleSkyMoveSteps == 0) stage->UpdateSkyEffects(eye, forward);
}

void CGameMain::EndBattle(int outcome) {
  g_gameDataBase.party.ClearMembersStatus();
  if (battleNumber) eventRunner->outcome = outcome == kBattleLost ? kOutcomeLost : kOutcomeWon;
  if (outcome == kBattleLost) {
    if (!battleNumber) {
      EnterGameOver();
      return;
    }
    if (const BossAppearEntry* entry = bossTable ? bossTable->Entry(battleNumber) : nullptr) {
      if (entry->autoEventNumber > 0) {
        pendingBattleEvent = entry->endOfGame;
        SetFieldVisible(1, 0);
        TriggerEvent(kSceneEventKind, SceneEventNumber(entry->autoEventNumber));
        // The lost fight's event goes on in its cut-scene. One that does not start (its
        // conditions fail, it has already run) leaves the loss as if the fight had no event:
        // staying in the battle's mode with no battle would keep the screen black for good.
        if (mode != kModeBattle) return;
      }
      if (entry->endOfGame) {
        EnterGameOver();
        return;
      }
    }
  }
  ReturnFromBattle();
}

void CGameMain::ReturnFromBattle() {
  mode = kModeEvents;
  SetFieldVisible(1, 0);
  if (currentScene && currentScene->followCamera) currentScene->followCamera->Update();
  modeCounter = 0;
}

void CGameMain::EnterGameOver() {
  SetFieldInput(kEntryInputOff);
  if (mode == kModeBattle) battle_->End();
  if (mode == kModeGameOver) return;
  mode = kModeGameOver;
  modeCounter = 0;
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetImage("end", 0, 300, 160);
  gameOverSprite = QxSpriteCreateEnd(0);
  if (gameOverSprite) {
    QxSpriteSetPosition(gameOverSprite, 170, 140);
    QxSpriteShow(gameOverSprite, 1);
  }
  SetFieldVisible(0, 0);
  if (music) music->Stop();
  specials->StopFieldSteps();
  pendingBattleEvent = 0;
}

void CGameMain::StartCutScene(const char* name, int eventNumber) {
  if (!cutscenes) {
    platform::debugTrace(std::string("Cut-scene ") + name + ": no cut-scene holder\n");
    return;
  }
  // A screen open over the field steps aside; the menu had hidden the field, on which the
  // cut-scene plays.
  PutOpenScreenAside();
  if (screenAside) SetFieldVisible(1, 0);
  SetCursorMode(2, 0);
  if (talkRunner && talkRunner->Player()) talkRunner->Player()->Finish();
  if (talkRunner) talkRunner->SetVisible(0, 0);
  cutSceneSkip = 0;
  lastCutSceneEvent = eventNumber >= 0 ? eventNumber - firstEvent + 1 : -1;
  cutsceneScene_.reset();
  if (currentScene) cutsceneScene_ = std::make_unique<FieldCutsceneScene>(*currentScene);
  cutscenes->CreatePlayer(640, 480, nullptr, 0);
  cutscenes->AttachScene(cutsceneScene_.get());
  cutscenes->SetDirectories("creature", "resource", "waves", "texture", "scripts");
  cutscenes->LoadScene(name, 1);
  mode = kModeCutScene;
  SetFieldVisible(0, 1);
  SetFieldInput(kEntryInputOff);
  BindCutSceneKeys();
  if (currentScene && currentScene->world) currentScene->world->ShowNpcActors(false);
  ApplyDisplaySettings();
  if (currentScene && currentScene->automap) currentScene->automap->Show(0);
  if (currentScene && currentScene->portalMarkers) currentScene->portalMarkers->SetVisible(0);
}

void CGameMain::EndCutScene() {
  SetFieldVisible(1, 0);
  const int result = cutscenes ? cutscenes->GetResult() : -1;
  if (result >= 0) eventRunner->outcome = kCutSceneOutcomeBase + result;
  mode = kModeEvents;
  if (cutscenes) cutscenes->DestroyPlayer();
  cutsceneScene_.reset();
  // The cut-scene's cameras are gone with its player: the field's view gets its camera back.
  if (currentScene && currentScene->followCamera) {
    currentScene->followCamera->ReapplyView();
    currentScene->followCamera->Update();
  }
}

void CGameMain::StartTalk(const char* entry, int number) {
  if (!talkRunner) {
    platform::debugTrace(std::string("Talk ") + entry + ": no talk runner\n");
    return;
  }
  SetPartyIdle(0);
  mode = kModeTalk;
  if (CTalkPlayer* player = talkRunner->Player()) {
    player->Finish();
    player->Resume();  // a talk that a shop paused leaves no pause on the next one
  }
  SetFieldInput(kEntryInputOff);
  talkRunner->gameValue = number;
  talkRunner->StartTalk(entry);
  BindTalkKeys();
}

void CGameMain::EndTalk() {
  if (givenItem.held) {
    if (givenItem.taken) itemPool->RemoveItem(givenItem.type, givenItem.id, 1);
    givenItem = {};
  }
  mode = kModeEvents;
  SetPartyIdle(1);
  if (talkingNpc) {
    talkingNpc->ClearHeld();
    talkingNpc->SetAction(talkingNpcAction, 1);
    talkingNpc->SetPlacement(talkingNpcPlacement.position.data(), talkingNpcPlacement.direction.data());
    talkingNpc = nullptr;
  }
  eventRunner->oneShot = 0;
}

void CGameMain::SaveFieldForMenu() {
  party.GetLeaderPlacement(savedLeaderPlacement.position.data(), savedLeaderPlacement.direction.data());
  party.SetMoveState(kPartyStand);
  const CMPelthorn* leader = party.CurrentLeader();
  leaderShownBeforeMenu = leader && leader->IsVisible();
  savedNpcs.clear();
  if (currentScene && currentScene->world) {
    for (int i = 0; i < currentScene->world->ActorCount(); ++i) {
      const NpcActor& actor = currentScene->world->Actor(i);
      savedNpcs.push_back({actor.Action(), actor.Flags(), {actor.PathState(), actor.Direction()}, actor.Position(),
                           actor.Facing(), {actor.FrameCounter(), actor.KeyIndex()}});
    }
  }
  fieldSavedForMenu = true;
}

void CGameMain::RestoreFieldAfterMenu() {
  if (!fieldSavedForMenu) return;
  fieldSavedForMenu = false;
  if (party.leaderNode)
    party.Place(kPartyStand, savedLeaderPlacement.position.data(), savedLeaderPlacement.direction.data(), party.Terrain());
  if (CMPelthorn* leader = party.CurrentLeader()) leader->Show(leaderShownBeforeMenu ? 1 : 0);
  party.RestartMoveAction();  // the role page played its own actions on the body
  PutNpcsBack(savedNpcs);
  savedNpcs.clear();
}

void CGameMain::PutNpcsBack(const std::vector<SavedNpcState>& states) {
  SceneWorld* world = currentScene ? currentScene->world.get() : nullptr;
  // A scene changed meanwhile has actors of its own.
  if (!world || world->ActorCount() != static_cast<int>(states.size())) return;
  for (int i = 0; i < world->ActorCount(); ++i) {
    const SavedNpcState& saved = states[static_cast<std::size_t>(i)];
    NpcActor& actor = world->Actor(i);
    actor.Flags() = saved.flags;
    actor.SetAction(saved.action, 1);
    actor.SetPlacement(saved.position.data(), saved.direction.data());
    actor.SetPathProgress(static_cast<std::uint8_t>(saved.states[0]), static_cast<std::uint8_t>(saved.states[1]),
                          saved.pathProgress[0], saved.pathProgress[1]);
  }
}

int CGameMain::MainWindowKind() const {
  // Leaders without a body of their own (kinds 7 and 8) open the window without the role page.
  const int kind = party.LeaderKind();
  const bool bodiless = kind == 7 || kind == 8;
  if (savedMode == kModeLook) return bodiless ? 3 : 2;
  return bodiless ? 1 : 0;
}

void CGameMain::OpenMainMenu() {
  if ((mode != kModeField && mode != kModeLook) || !GameUIIsIdle()) return;
  specials->OnPause(1);
  screenOpenedInBattle = 1;
  screenCapture = std::make_unique<ScreenCapture>(kThumbnailWidth, kThumbnailHeight);
  screenCapture->Grab(0, 0, 640, 480);
  SaveFieldForMenu();
  savedMode = mode;
  SetFieldInput(kEntryInputOff);
  SetFieldVisible(0, 0);
  if (music && settings) music->SetMusicVolume(settings->MusicVolume());
  const int windowKind = MainWindowKind();
  CMPelthorn* leader = party.CurrentLeader();
  if ((windowKind == 0 || windowKind == 2) && leader) {
    // The role page turns the leader's own body.
    leader->Show(1);
    party.SetHighlight(0);
    party.SetLeaderAlpha(1.0f);
    GameUISetContext(static_cast<CGCBMixCreature*>(leader));
  }
  GameUIOpenMainWnd(windowKind);
  mode = kModeScreen;
}

void CGameMain::OpenTitle(char** arguments) {
  titleArguments_ = arguments;
  atTitle_ = true;
  mode = kModeScreen;
  SetFieldVisible(0, 0);
  if (music) {
    if (settings) music->SetMusicVolume(settings->MusicVolume());
    music->PlayTrack(kTitleMusicTrack);
  }
  // A further argument on the command line, or a valid super save left by the first hero's
  // ending, lets a new game choose its hero.
  const bool further = arguments && arguments[0] && arguments[1];
  const int heroChoiceOffered = further || CheckSuperSave() ? 1 : 0;
  GameUIOpenStartMenu(&heroChoiceOffered);
}

void CGameMain::ResetAfterMenu() {
  RestoreFieldAfterMenu();
  SetFieldVisible(1, 0);
  mode = kModeEvents;
}

void CGameMain::StartNpcEvents(int object) {
  // Without an event to run the NPC is given back at once; EndTalk leaves for event mode.
  if (!StartObjectEvents(object)) EndTalk();
}

int CGameMain::StartObjectEvents(int object) {
  const int event = eventRunner->FirstPassingObjectEvent(object);
  if (event < 0) return 0;
  // A one-shot run: the talk ends when its stack has run empty.
  eventRunner->oneShot = 1;
  return TriggerEvent(kNpcEventCommand, static_cast<std::uint16_t>(event + 1));
}

void CGameMain::FillEncounter(BattleStart& start, int scripted) const {
  const EncounterTable& table = interactions.encounter;
  const int stage = ChooseBattleStage(table, scripted != 0);
  // An arena the scene table does not name (the stage's encounters name none, or an entry the
  // table lacks) leaves the fight without a stage, which the battle refuses unfought: the table
  // is told.
  const std::string file = SceneFileOfEntry(*msoulResource, stage - 1);
  if (file.empty()) TellSceneTableLacks(*msoulResource, "battle stage " + std::to_string(stage));
  start.stage = file.substr(0, file.size() >= 3 ? file.size() - 3 : 0);  // without ".SB"
  if (scripted) return;
  start.enemies.assign(table.drawn.begin(), table.drawn.begin() + table.drawnCount);
  start.enemyListFile = msoulResource->Path();
}

}  // namespace game
