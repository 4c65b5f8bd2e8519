/*
 * Fills the callback slots of the game object's field interactions, game command hooks and field
 * input with lambdas that call back into that same game object, so those parts can reach the
 * running game through the hooks alone. Each lambda captures the game by reference, so linking has
 * to happen on the game object that will outlive the hooks. Most lambdas check the optional parts
 * they use (scene, world, camera, event runner, specials, talk runner, music) and do nothing when
 * a part is absent.
 */
#include "game/flow/field_game_hooks.h"

#include "game/data/game_database.h"
#include "game/flow/cd_music.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_services.h"
#include "game/flow/scene_behaviours.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/game_ui_controller.h"
#include "game/talk/talk_runner.h"
#include "game/world/automap.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"

namespace game {
namespace {

// The trigger kind passed to TriggerEvent for an NPC object's event.
constexpr int kFieldHooksObjectEventKind = 2;
constexpr int kFieldHooksScreenCentreX = 320;
constexpr int kFieldHooksScreenCentreY = 240;
constexpr int kFieldHooksAutomapHidden = 2;
constexpr int kFieldHooksInputOff = 2;

// The shop whose trade window is open; the window reads it through its context pointer.
int g_fieldHooksShopId = 0;

// The first passing event of the object's range started: 1, else 0.
int StartFieldObjectEvents(CGameMain& game, int object) {
  // Without the npcEvent link, or when it yields a negative event, nothing starts and the result
  // is 0. The event number is narrowed to 16 bits for TriggerEvent.
  const int event = game.links.npcEvent ? game.links.npcEvent(object) : -1;
  return event >= 0 && game.TriggerEvent(kFieldHooksObjectEventKind, static_cast<std::uint16_t>(event)) ? 1 : 0;
}

void ShowFieldAutomap(CGameMain& game, int display) {
  CAutomap* automap = game.currentScene ? game.currentScene->automap.get() : nullptr;
  if (!automap) return;
  // Display 2 only hides the map and keeps the view mode as it was; every other value is taken as
  // a view mode and shows the map.
  if (display == kFieldHooksAutomapHidden) {
    automap->Show(0);
    return;
  }
  automap->SetViewMode(display);
  automap->Show(1);
}

}  // namespace

void LinkFieldInteractionHooks(CGameMain& game) {
  FieldInteractionHooks& hooks = game.interactions.hooks;
  hooks.changeStage = [&game](const std::string& stage, int entry) { game.ChangeStage(stage, entry); };
  hooks.startBattle = [&game](int kind, int number) { game.StartBattle(kind, number); };
  hooks.closeScreen = [] { GameUICloseScreen(); };
  hooks.startObjectEvents = [&game](int object) { return StartFieldObjectEvents(game, object); };
  // Without an event runner every event counts as never run, which keeps door-dependent picks and
  // ran-once encounter checks off.
  hooks.eventRuns = [&game](int event) { return game.eventRunner ? game.eventRunner->RunCountOf(event) : 0; };
  hooks.lookAt = [&game](int actor, bool fromBehind) {
    SceneWorld* world = game.currentScene ? game.currentScene->world.get() : nullptr;
    FollowCamera* camera = game.currentScene ? game.currentScene->followCamera.get() : nullptr;
    // An actor index outside the world's range, or a missing world or camera, leaves the camera as
    // it is; fromBehind becomes the swing's 1 or 0 argument.
    if (world && camera && actor >= 0 && actor < world->ActorCount()) camera->StartSwing(world->Actor(actor).Node(), fromBehind ? 1 : 0);
  };
  hooks.moverArrived = [&game] { return game.specials && game.specials->MoverArrived(); };
  hooks.haltMover = [&game] {
    if (game.specials) game.specials->HaltMover();
  };
  hooks.showAutomap = [&game](int display) { ShowFieldAutomap(game, display); };
  hooks.toggleSwitchBit = [&game](int number) {
    if (game.eventRunner) game.eventRunner->ToggleSwitch(number);
  };
}

void LinkGameCommandHooks(CGameMain& game) {
  CGameMain::Hooks& hooks = game.hooks;
  // An unknown item type or id shows no notice at all; only the first name and count slot of the
  // record is filled.
  hooks.itemNotice = [](int type, int id, int count) {
    const GDItemDef* item = g_gameDataBase.FindItemDef(type, id);
    if (!item) return;
    ItemReceivedRecord record;
    record.names[0] = item->name.data();
    record.counts[0] = count;
    GameUIShowItemInfo(record);
  };
  hooks.moneyNotice = [](int amount) {
    ItemReceivedRecord record;
    record.money = amount;
    GameUIShowItemInfo(record);
  };
  hooks.newHintNotice = [] { GameUIShowNewHint(); };
  hooks.givenItemTaken = [] { GameUICloseScreen(); };
  // The talk box and the field are hidden and field input is switched off before the trade window
  // opens, and the music volume is applied again.
  hooks.openShop = [&game](int shopId) {
    if (game.talkRunner) game.talkRunner->SetVisible(0, 0);
    game.SetFieldInput(kFieldHooksInputOff);
    game.SetFieldVisible(0, 0);
    if (game.music) game.music->ReapplyMusicVolume();
    // The shop id is kept in the file-level variable rather than a local, because the trade window
    // keeps the pointer it is given after this lambda returns.
    g_fieldHooksShopId = shopId;
    GameUIOpenTrade(&g_fieldHooksShopId);
  };
  hooks.sceneObjects = [&game](bool on) { game.SetFieldVisible(on ? 1 : 0, 0); };
}

void LinkFieldInputHooks(CGameMain& game) {
  game.fieldInput.hooks.fieldPointer = [&game](int x, int y) {
    // Mode 0 pins the cursor to the screen centre (320, 240) where the field pick looks, while the
    // camera still turns by the real pointer position.
    const bool centred = game.mode == 0;
    game.SetCursorPos(centred ? kFieldHooksScreenCentreX : x, centred ? kFieldHooksScreenCentreY : y);
    MScene* scene = game.currentScene;
    if (!scene || !scene->followCamera) return;
    scene->followCamera->OnMouseMove(x, y);
    scene->RefreshView(0);
  };
}

}  // namespace game
