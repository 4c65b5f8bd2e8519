// The event commands: what one 4-byte entry does when the runner pops it.
#include "game/flow/event_runner.h"

#include <string>

#include "platform/debug_trace.h"

namespace game {

namespace {

enum EventOpcode : int {
  kEventCmdTalk = 2, kEventCmdFlag = 3, kEventCmdMoney = 4, kEventCmdMiniGame = 5, kEventCmdCutScene = 6, kEventCmdRandomBattle = 7,
  kEventCmdGiveOrTake = 8, kEventCmdWaitFor = 9, kEventCmdLearn = 10, kEventCmdLeaderKind = 11, kEventCmdScriptedBattle = 12,
  kEventCmdWaitLost = 13, kEventCmdWaitWon = 14, kEventCmdChangeScene = 15, kEventCmdFade = 16, kEventCmdSwitch = 17,
  kEventCmdRain = 18, kEventCmdSun = 19, kEventCmdLensFlare = 20, kEventCmdFog = 21, kEventCmdLeaderAttribute = 22,
};

}  // namespace

int EventRunner::RunCommand(const EventCommand& command) {
  // A command of an event cut short by the game's end would start what the end must not see.
  if (actions_ && actions_->GameEnding()) return 1;
  const int value = command.value;
  switch (command.opcode) {
    case kEventCmdWaitFor: wait = value; return 0;
    case kEventCmdWaitLost: wait = kOutcomeLost; return 0;
    case kEventCmdWaitWon: wait = kOutcomeWon; return 0;
    default: break;
  }
  if (wait != 0 && wait != outcome) return 0;
  if (!actions_) {
    platform::debugTrace("Event command " + std::to_string(command.opcode) + ": the runner has no game to act on\n");
    return 0;
  }
  EventActions& act = *actions_;
  switch (command.opcode) {
    case kEventCmdTalk:
      if (CheckConditions(value)) {
        act.StartTalk(EventName(value), 0);
        PushEvent(value);
      }
      return 1;
    case kEventCmdCutScene:
      if (CheckConditions(value)) {
        act.SetFrameSkip();
        cutSceneEvent = value;
        act.StartCutScene(EventName(value));
        PushEvent(value);
      }
      return 1;
    case kEventCmdFlag: {
      const int flag = value >= 0 ? value : -value;
      if (flag >= kStoryFlagTotal)
        ReportBadEvent("flag", value);
      else
        act.SetFlag(flag, value >= 0 ? 1 : 0);
      return 0;
    }
    case kEventCmdMoney:
      if (value >= 1)
        act.ChangeMoney(1, value);
      else
        act.ChangeMoney(2, -value);
      return 0;
    case kEventCmdMiniGame:
      act.SetFrameSkip();
      act.StartMiniGame(value);
      return 1;
    case kEventCmdRandomBattle:
      act.StartBattle(0, 0);
      return 1;
    case kEventCmdGiveOrTake: {
      const EventItemOperand item = DecodeEventItemOperand(command);
      act.GiveOrTake(item.kind, item.id, item.inverted ? -item.count : item.count);
      return 0;
    }
    case kEventCmdLearn: act.LeaderLearns(value); return 0;
    case kEventCmdLeaderKind: act.ChangeLeaderKind(value); return 0;
    case kEventCmdScriptedBattle:
      wait = 0;
      act.SetFrameSkip();
      act.StartBattle(1, command.small);
      return 1;
    case kEventCmdChangeScene:
      if (value < 0) {
        ReportBadEvent("scene", value);
        return 0;
      }
      act.ChangeScene(value, command.small);
      return 1;
    case kEventCmdFade: act.BeginFade(value != 0 ? 1 : 0); return 0;
    case kEventCmdSwitch:
      if (value < 0 || value >= kSwitchCount)
        ReportBadEvent("switch", value);
      else
        act.SetSwitch(value, command.small > 0);
      return 0;
    case kEventCmdRain: act.EnableEffect(2, value != 0); return 0;
    case kEventCmdSun: act.EnableEffect(4, value != 0); return 0;
    case kEventCmdLensFlare: act.EnableEffect(8, value != 0); return 0;
    case kEventCmdFog: act.EnableEffect(1, value != 0); return 0;
    case kEventCmdLeaderAttribute: act.AddLeaderAttribute(command.small / 4, value); return 0;
    default: return 0;
  }
}

}  // namespace game
