// The event commands: what one 4-byte entry does when the runner pops it.
#include "game/flow/event_runner.h"

namespace game {

namespace {

enum EventOpcode : int {
  kCmdTalk = 2, kCmdFlag = 3, kCmdMoney = 4, kCmdMiniGame = 5, kCmdCutScene = 6, kCmdRandomBattle = 7,
  kCmdGiveOrTake = 8, kCmdWaitFor = 9, kCmdLearn = 10, kCmdLeaderKind = 11, kCmdScriptedBattle = 12,
  kCmdWaitLost = 13, kCmdWaitWon = 14, kCmdChangeScene = 15, kCmdFade = 16, kCmdSwitch = 17,
  kCmdRain = 18, kCmdSun = 19, kCmdLensFlare = 20, kCmdFog = 21, kCmdLeaderAttribute = 22,
};

}  // namespace

int EventRunner::RunCommand(const EventCommand& command) {
  const int value = command.value;
  switch (command.opcode) {
    case kCmdWaitFor: wait = value; return 0;
    case kCmdWaitLost: wait = kOutcomeLost; return 0;
    case kCmdWaitWon: wait = kOutcomeWon; return 0;
    default: break;
  }
  if (wait != 0 && wait != outcome) return 0;
  if (!actions_) return 0;
  EventActions& act = *actions_;
  switch (command.opcode) {
    case kCmdTalk:
      if (CheckConditions(value)) {
        act.StartTalk(EventName(value), 0);
        PushEvent(value);
      }
      return 1;
    case kCmdCutScene:
      if (CheckConditions(value)) {
        act.SetFrameSkip();
        cutSceneEvent = value;
        act.StartCutScene(EventName(value));
        PushEvent(value);
      }
      return 1;
    case kCmdFlag: {
      const int flag = value >= 0 ? value : -value;
      if (flag >= kStoryFlagTotal)
        ReportBadEvent("flag", value);
      else
        act.SetFlag(flag, value >= 0 ? 1 : 0);
      return 0;
    }
    case kCmdMoney:
      if (value >= 1)
        act.ChangeMoney(1, value);
      else
        act.ChangeMoney(2, -value);
      return 0;
    case kCmdMiniGame:
      act.SetFrameSkip();
      act.StartMiniGame(value);
      return 1;
    case kCmdRandomBattle:
      act.StartBattle(0, 0);
      return 1;
    case kCmdGiveOrTake: {
      const EventItemOperand item = DecodeEventItemOperand(command);
      act.GiveOrTake(item.kind, item.id, item.inverted ? -item.count : item.count);
      return 0;
    }
    case kCmdLearn: act.LeaderLearns(value); return 0;
    case kCmdLeaderKind: act.ChangeLeaderKind(value); return 0;
    case kCmdScriptedBattle:
      wait = 0;
      act.SetFrameSkip();
      act.StartBattle(1, command.small);
      return 1;
    case kCmdChangeScene:
      if (value < 0) {
        ReportBadEvent("scene", value);
        return 0;
      }
      act.ChangeScene(value, command.small);
      return 1;
    case kCmdFade: act.BeginFade(value != 0 ? 1 : 0); return 0;
    case kCmdSwitch:
      if (value < 0 || value >= kSwitchCount)
        ReportBadEvent("switch", value);
      else
        act.SetSwitch(value, command.small > 0);
      return 0;
    case kCmdRain: act.EnableEffect(2, value != 0); return 0;
    case kCmdSun: act.EnableEffect(4, value != 0); return 0;
    case kCmdLensFlare: act.EnableEffect(8, value != 0); return 0;
    case kCmdFog: act.EnableEffect(1, value != 0); return 0;
    case kCmdLeaderAttribute: act.AddLeaderAttribute(command.small / 4, value); return 0;
    default: return 0;
  }
}

}  // namespace game
