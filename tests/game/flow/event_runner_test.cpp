#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/qx_unloadable.h"
#include "engine_session.h"
#include "game/data/msoul_resource.h"
#include "game/flow/event_runner.h"
#include "platform/debug_trace.h"
#include "temp_folder.h"
#include "tools/formats/story_tables_writer.h"

namespace {

using formats::StoryEntry;
using formats::StoryEvent;
using game::EventRunner;

// Every call the runner hands to the game, as one line each.
class RecordingEventActions : public game::EventActions {
 public:
  std::vector<std::string> log;
  int money = 0;
  int heroChoice = 1;
  int itemCount = 0;
  std::vector<int> members{1};
  EventRunner* refusingBattlesOf = nullptr;

  void StartTalk(const std::string& entry, int value) override { Note("talk " + entry + " " + std::to_string(value)); }
  void StartCutScene(const std::string& name) override { Note("cut scene " + name); }
  void StartMiniGame(int game) override { Note("mini-game " + std::to_string(game)); }
  void StartBattle(int kind, int number) override {
    Note("battle " + std::to_string(kind) + " " + std::to_string(number));
    if (refusingBattlesOf) refusingBattlesOf->AbandonRun();  // as the game does with a refused fight
  }
  void SetFrameSkip() override { Note("frame skip"); }
  void SetFlag(int flag, int on) override { Note("flag " + std::to_string(flag) + " " + std::to_string(on)); }
  void ChangeMoney(int sign, int amount) override { Note("money " + std::to_string(sign) + " " + std::to_string(amount)); }
  int Money() override { return money; }
  int ItemCount(int, int) override { return itemCount; }
  bool IsPartyMember(int hero) override { return std::find(members.begin(), members.end(), hero) != members.end(); }
  void GiveOrTake(int kind, int id, int count) override {
    Note("give " + std::to_string(kind) + " " + std::to_string(id) + " " + std::to_string(count));
  }
  void LeaderLearns(int entry) override { Note("learn " + std::to_string(entry)); }
  void ChangeLeaderKind(int kind) override { Note("kind " + std::to_string(kind)); }
  void AddLeaderAttribute(int attribute, int value) override {
    Note("attribute " + std::to_string(attribute) + " " + std::to_string(value));
  }
  void ChangeScene(int scene, int entry) override { Note("scene " + std::to_string(scene) + " " + std::to_string(entry)); }
  void BeginFade(int out) override { Note("fade " + std::to_string(out)); }
  void SetSwitch(int number, bool on) override { Note("switch " + std::to_string(number) + " " + std::to_string(on)); }
  void EnableEffect(int bit, bool on) override { Note("effect " + std::to_string(bit) + " " + std::to_string(on)); }
  void StopParty() override { Note("stop party"); }
  int HeroChoice() override { return heroChoice; }
  void EndTalk() override { Note("end talk"); }
  bool GameEnding() override { return false; }

 private:
  void Note(const std::string& line) { log.push_back(line); }
};

// A msoul resource written with the story tables, and a runner over them.
class EventRunnerTest : public ::testing::Test {
 protected:
  EventRunnerTest() {
    platform::setDebugTraceSink([this](const std::string& text) { debugTexts.push_back(text); });
  }
  ~EventRunnerTest() override { platform::setDebugTraceSink({}); }

  EventRunner& Load(const formats::StoryTables& tables, const std::vector<formats::StoryObjectEvents>& objectEvents = {}) {
    formats::ResWriter writer;
    formats::addStoryTables(writer, tables, {{"a004", 0, 1, 0, 0}});
    if (!objectEvents.empty()) formats::addObjectEventTable(writer, objectEvents);
    folder.write("Resource/msoul.res", formats::addMissingStoryTables(writer).build());
    resource = std::make_unique<game::CMsoulResource>("msoul.res");
    runner = std::make_unique<EventRunner>(game::EventTablesOf(*resource, &firstEvent, &firstObjectEvent), flags, &actions);
    return *runner;
  }
  static StoryEvent Event(std::vector<StoryEntry> commands, std::vector<StoryEntry> conditions = {}, std::string name = "") {
    StoryEvent event;
    event.name = std::move(name);
    event.commands = std::move(commands);
    event.conditions = std::move(conditions);
    return event;
  }
  std::vector<std::string> Log() { return std::exchange(actions.log, {}); }

  testing_support::TempFolder folder{true};
  std::unique_ptr<game::CMsoulResource> resource;
  game::StoryFlagSet flags;
  std::uint16_t firstEvent = 0;
  std::uint16_t firstObjectEvent = 0;
  RecordingEventActions actions;
  std::unique_ptr<EventRunner> runner;
  std::vector<std::string> debugTexts;
  testing_support::MessageBoxCapture boxes;
};

TEST_F(EventRunnerTest, AnEventsCommandsRunInTableOrderAndCountOneRun) {
  EventRunner& run = Load({{Event({StoryEntry::of(3, 5), StoryEntry::of(4, 100), StoryEntry::of(3, -6),
                                   StoryEntry::of(4, -30), StoryEntry::of(17, 300, 1)})}});
  EXPECT_EQ(run.PushEvent(0), 1);
  EXPECT_EQ(run.StackCount(), 5);
  EXPECT_EQ(run.NextOpcode(), 3);
  run.RunStack();
  EXPECT_EQ(Log(), (std::vector<std::string>{"flag 5 1", "money 1 100", "flag 6 0", "money 2 30", "switch 300 1"}));
  EXPECT_EQ(run.StackCount(), 0);
  EXPECT_EQ(run.NextOpcode(), -1);
  EXPECT_EQ(run.RunCountOf(0), 1);
  EXPECT_EQ(run.GetRunCount(1), 1);  // n counts from the scene's first event, from 1
}

TEST_F(EventRunnerTest, TheRunCountStopsAtFifteenSoAConditionOfTwentyRunsNeverFails) {
  EventRunner& run = Load({{Event({}, {StoryEntry::of(1, 20)}), Event({}, {StoryEntry::of(1, 3)})}});
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(run.CheckConditions(0), 1) << i;
    run.PushEvent(0);
  }
  EXPECT_EQ(run.RunCountOf(0), 15);
  for (int i = 0; i < 3; ++i) run.PushEvent(1);
  EXPECT_EQ(run.CheckConditions(1), 0);  // at most three runs
}

TEST_F(EventRunnerTest, ATalkCommandStopsTheRunAndStartsItsEventOnlyWhenTheConditionsPass) {
  EventRunner& run = Load({{Event({StoryEntry::of(2, 1), StoryEntry::of(3, 9)}),
                            Event({StoryEntry::of(4, 7)}, {StoryEntry::of(3, 40)}, "talk01")}});
  run.PushEvent(0);
  run.RunStack();
  EXPECT_TRUE(Log().empty());  // flag 40 is clear: nothing started, flag 9 not reached
  EXPECT_EQ(run.StackCount(), 1);
  EXPECT_EQ(run.RunCountOf(1), 0);

  run.RunStack();
  flags.set(40);
  run.PushEvent(0);
  Log();
  run.RunStack();
  EXPECT_EQ(Log(), (std::vector<std::string>{"talk talk01 0"}));
  EXPECT_EQ(run.NextOpcode(), 4);  // the talk's own commands lie above the rest of the first event
  run.RunStack();
  EXPECT_EQ(Log(), (std::vector<std::string>{"money 1 7", "flag 9 1"}));
}

TEST_F(EventRunnerTest, AfterWaitingForALossOnlyWaitCommandsActUntilTheOutcomeMatches) {
  EventRunner& run = Load({{Event({StoryEntry::of(13), StoryEntry::of(3, 1), StoryEntry::of(4, 10),
                                   StoryEntry::of(15, 2, 1), StoryEntry::of(7), StoryEntry::of(14), StoryEntry::of(3, 2),
                                   StoryEntry::of(9, 2306), StoryEntry::of(3, 3)})}});
  run.outcome = EventRunner::kOutcomeWon;
  run.PushEvent(0);
  run.RunStack();
  EXPECT_EQ(Log(), (std::vector<std::string>{"flag 2 1"}));
  EXPECT_EQ(run.outcome, 0);  // both words cleared once the stack ran empty
  EXPECT_EQ(run.wait, 0);
}

TEST_F(EventRunnerTest, TheSixtyFourthEntryIsStoredAndTheRestDroppedOnOverflow) {
  EventRunner& run = Load({{Event(std::vector<StoryEntry>(70, StoryEntry::of(3, 1))),
                            Event({StoryEntry::of(3, 2), StoryEntry::of(3, 3)})}});
  EXPECT_EQ(run.PushEvent(1), 1);
  EXPECT_EQ(run.PushEvent(0), 0);
  EXPECT_EQ(run.StackCount(), EventRunner::kStackSize);
  EXPECT_EQ(run.PushEvent(1), 0);  // a full stack takes nothing more
  EXPECT_EQ(run.StackCount(), EventRunner::kStackSize);
  EXPECT_EQ(debugTexts, (std::vector<std::string>{"Event statck over flow !", "Event statck over flow !"}));
  run.RunStack();
  const auto log = Log();
  ASSERT_EQ(log.size(), 64u);
  EXPECT_EQ(log[62], "flag 2 1");
  EXPECT_EQ(log.back(), "flag 3 1");  // event 1's last command, pushed first
}

TEST_F(EventRunnerTest, IndicesOutsideTheTablesAreRefusedWithADebugText) {
  StoryEvent pastEntries = Event({StoryEntry::of(3, 1)});
  pastEntries.commandCountOverride = 200;
  StoryEvent negativeFirst = Event({StoryEntry::of(3, 1)});
  negativeFirst.firstEntryOverride = 0x8000;
  EventRunner& run = Load({{pastEntries, negativeFirst,
                            Event({StoryEntry::of(2, 99), StoryEntry::of(6, -1), StoryEntry::of(3, 600),
                                   StoryEntry::of(3, -32768), StoryEntry::of(17, 2048, 1), StoryEntry::of(17, -1, 1),
                                   StoryEntry::of(15, -3, 1)},
                                  {StoryEntry::of(2, 500, 1), StoryEntry::of(3, -700)})}});
  for (int event : {0, 1, 3, -1, 40000}) {
    EXPECT_EQ(run.PushEvent(event), 0) << event;
    EXPECT_EQ(run.CheckConditions(event), 0) << event;
  }
  EXPECT_EQ(run.StackCount(), 0);
  EXPECT_EQ(debugTexts.size(), 5u);  // the push and the check of one event refused, traced once
  EXPECT_EQ(run.CheckConditions(2), 1);  // a run-count reference past the table reads 0; flag 700 reads clear
  EXPECT_EQ(debugTexts.size(), 7u);
  debugTexts.clear();
  for (int index = 4; index < 11; ++index) run.RunCommand(index);  // event 2's seven commands
  run.RunCommand(-1);
  run.RunCommand(5000);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(debugTexts.size(), 8u);  // event -1, traced before, is not again
  EXPECT_EQ(run.GetRunCount(0), 0);
  EXPECT_EQ(run.GetRunCount(-5), 0);
  run.SetRunCount(100, 3);
  EXPECT_EQ(run.GetRunCount(100), 0);
}

TEST_F(EventRunnerTest, ConditionsPassOrFailByTheirType) {
  actions.money = 50;
  actions.itemCount = 2;
  actions.members = {1, 3};
  struct Case {
    StoryEntry condition;
    int expected;
  };
  const Case cases[] = {
      {StoryEntry::of(1, 0), 1},   {StoryEntry::of(1, 1), 0},        {StoryEntry::of(2, 0, 0), 1},
      {StoryEntry::of(2, 0, 1), 0}, {StoryEntry::of(6, 1, 0), 0},    {StoryEntry::of(6, 1, 1), 1},
      {StoryEntry::of(3, 12), 1},  {StoryEntry::of(3, 13), 0},       {StoryEntry::of(3, -12), 0},
      {StoryEntry::of(3, -13), 1}, {StoryEntry::of(4, 50), 1},       {StoryEntry::of(4, 51), 0},
      {StoryEntry::of(4, -51), 1}, {StoryEntry::of(4, -50), 0},      {StoryEntry::item(8, 1, 5, 2), 1},
      {StoryEntry::item(8, 1, 5, 3), 0}, {StoryEntry::item(8, 255, 5, 3), 1}, {StoryEntry::item(8, 255, 5, 2), 0},
      {StoryEntry::of(11, 3), 1},  {StoryEntry::of(11, 2), 0},       {StoryEntry::of(11, -2), 1},
      {StoryEntry::of(11, -3), 0}, {StoryEntry::of(5, 1), 1},        {StoryEntry::of(7, 1), 1},
      {StoryEntry::of(9, 1), 1},   {StoryEntry::of(10, 1), 1},       {StoryEntry::of(77, 1), 1},
  };
  for (const Case& c : cases) {
    // Event 0 has run once; event 1 does not exist, so it reads as never run.
    EventRunner& run = Load({{Event({StoryEntry::of(3, 1)}, {c.condition})}});
    run.PushEvent(0);
    run.RunStack();
    flags.set(12);
    EXPECT_EQ(run.CheckConditions(0), c.expected)
        << "type " << int(c.condition.opcode) << " byte " << int(c.condition.small) << " value " << c.condition.value;
  }
}

TEST_F(EventRunnerTest, TheMoneyConditionLeavesItsFlagAsTheGameReadsIt) {
  EventRunner& run = Load({{Event({}, {StoryEntry::of(4, 60)}), Event({}, {StoryEntry::of(4, -60)}),
                            Event({}, {StoryEntry::of(4, -10)})}});
  actions.money = 50;
  EXPECT_EQ(run.CheckConditions(0), 0);
  EXPECT_EQ(run.moneyConditionMet, 0);
  EXPECT_EQ(run.CheckConditions(1), 1);
  EXPECT_EQ(run.moneyConditionMet, 0);
  EXPECT_EQ(run.CheckConditions(2), 0);
  EXPECT_EQ(run.moneyConditionMet, 1);
}

TEST_F(EventRunnerTest, TheItemOperandMapsLowIdsOfKindsSevenAndEight) {
  struct Case {
    int kindByte, id, count;
    game::EventItemOperand expected;
  };
  const Case cases[] = {
      {1, 5, 3, {1, 5, 3, false}},      {7, 79, 2, {7, 335, 1, false}},  {7, 80, 2, {7, 80, 2, false}},
      {8, 39, 1, {8, 295, 0, false}},   {8, 40, 1, {8, 40, 1, false}},   {249, 10, 4, {7, 266, 3, true}},
      {128, 200, -3, {128, 200, -3, true}},
  };
  for (const Case& c : cases) {
    const StoryEntry entry = StoryEntry::item(8, c.kindByte, c.id, c.count);
    const auto item = game::DecodeEventItemOperand({entry.opcode, entry.small, entry.value});
    EXPECT_EQ(item.kind, c.expected.kind) << c.kindByte;
    EXPECT_EQ(item.id, c.expected.id) << c.kindByte;
    EXPECT_EQ(item.count, c.expected.count) << c.kindByte;
    EXPECT_EQ(item.inverted, c.expected.inverted) << c.kindByte;
  }
}

TEST_F(EventRunnerTest, EachCommandReachesTheGameWithItsOperands) {
  EventRunner& run = Load({{Event({}), Event({}, {}, "opening")}});
  struct Case {
    StoryEntry command;
    std::vector<std::string> log;
    int result;
  };
  const Case cases[] = {
      {StoryEntry::of(5, 4), {"frame skip", "mini-game 4"}, 1},
      {StoryEntry::of(6, 1), {"frame skip", "cut scene opening"}, 1},
      {StoryEntry::of(7), {"battle 0 0"}, 1},
      {StoryEntry::item(8, 250, 30, 2), {"give 6 30 -2"}, 0},
      {StoryEntry::of(10, 17), {"learn 17"}, 0},
      {StoryEntry::of(11, 2), {"kind 2"}, 0},
      {StoryEntry::of(12, 0, 9), {"frame skip", "battle 1 9"}, 1},
      {StoryEntry::of(15, 3, 2), {"scene 3 2"}, 1},
      {StoryEntry::of(16, 5), {"fade 1"}, 0},
      {StoryEntry::of(16, 0), {"fade 0"}, 0},
      {StoryEntry::of(17, 8, 0), {"switch 8 0"}, 0},
      {StoryEntry::of(18, 1), {"effect 2 1"}, 0},
      {StoryEntry::of(19, 0), {"effect 4 0"}, 0},
      {StoryEntry::of(20, 1), {"effect 8 1"}, 0},
      {StoryEntry::of(21, 1), {"effect 1 1"}, 0},
      {StoryEntry::of(22, -3, 9 * 4 + 2), {"attribute 9 -3"}, 0},
      {StoryEntry::of(1, 5), {}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run.RunCommand({c.command.opcode, c.command.small, c.command.value}), c.result) << int(c.command.opcode);
    EXPECT_EQ(Log(), c.log) << int(c.command.opcode);
  }
  EXPECT_EQ(run.cutSceneEvent, 1);
  EXPECT_EQ(run.RunCountOf(1), 1);  // the cut scene's event was pushed
}

TEST_F(EventRunnerTest, AOneShotRunEndsTheTalkOnTheFollowingStep) {
  EventRunner& run = Load({{Event({StoryEntry::of(3, 4)})}});
  run.oneShot = 1;
  run.PushEvent(0);
  run.RunStack();
  EXPECT_EQ(run.StackCount(), -1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"flag 4 1"}));
  run.RunStack();
  EXPECT_EQ(run.StackCount(), 0);
  EXPECT_EQ(run.oneShot, 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"end talk"}));
}

// Event 0 plays event 1's cut-scene, then sets flag 7; event 1 sets flag 5 and asks for a
// battle whose win gives money; event 2 is only a battle. A refused battle gives up the run:
// nothing after it runs, what ran before it stays done, and every event it cut short counts
// the runs it had before, so the same trigger starts it again.
TEST_F(EventRunnerTest, ARefusedBattleGivesUpTheRunAndUncountsTheEventsItCutShort) {
  EventRunner& run =
      Load({{Event({StoryEntry::of(6, 1), StoryEntry::of(3, 7)}, {StoryEntry::of(1, 1)}),
             Event({StoryEntry::of(3, 5), StoryEntry::of(12, 0, 1), StoryEntry::of(14), StoryEntry::of(4, 50)}, {},
                   "meet"),
             Event({StoryEntry::of(12, 0, 2)})}});
  actions.refusingBattlesOf = &run;
  run.oneShot = 1;  // started by an NPC
  for (int ask = 0; ask < 2; ++ask) {
    ASSERT_EQ(run.CheckConditions(0), 1) << ask;  // at most one run, and none counted
    run.PushEvent(0);
    run.RunStack();  // the cut-scene
    EXPECT_EQ(run.RunCountOf(1), 1) << ask;
    run.outcome = EventRunner::kOutcomeWon;  // what an earlier fight left must not decide this one
    run.RunStack();
    EXPECT_EQ(Log(), (std::vector<std::string>{"frame skip", "cut scene meet", "flag 5 1", "frame skip", "battle 1 1"}))
        << ask;
    EXPECT_EQ(run.RunCountOf(0), 0) << ask;
    EXPECT_EQ(run.RunCountOf(1), 0) << ask;
    EXPECT_EQ(run.outcome, 0) << ask;
    EXPECT_EQ(run.StackCount(), -1) << ask;  // the NPC's interaction ends on the next step
    run.RunStack();
    EXPECT_EQ(Log(), (std::vector<std::string>{"end talk"})) << ask;
    run.oneShot = 1;
  }

  for (int runs : {3, EventRunner::kMaxRunCount}) {  // the battle is the event's last command
    run.oneShot = 0;
    run.SetRunCountOf(2, runs);
    run.PushEvent(2);
    run.RunStack();
    EXPECT_EQ(run.RunCountOf(2), runs);
    EXPECT_EQ(run.StackCount(), 0);
  }
}

TEST_F(EventRunnerTest, TriggeredSceneEventsAreSplitBetweenTheHeroesAndRunAtOnce) {
  std::vector<StoryEvent> events(1702, Event({}));
  events[1499] = Event({StoryEntry::of(3, 7)}, {}, "hero1cut");
  events[1500] = Event({StoryEntry::of(3, 8)}, {}, "hero2cut");
  events[1700] = Event({}, {StoryEntry::of(3, 30)}, "guarded");
  firstEvent = 0;
  EventRunner& run = Load({events});
  actions.heroChoice = 1;
  EXPECT_EQ(run.Trigger(6, 1500), 1);  // number base + 1500 (event 1499): the first hero's last one
  EXPECT_EQ(Log(), (std::vector<std::string>{"stop party", "frame skip", "cut scene hero1cut"}));
  EXPECT_EQ(run.Trigger(6, 1501), 0);
  actions.heroChoice = 2;
  EXPECT_EQ(run.Trigger(6, 1500), 0);
  EXPECT_EQ(run.Trigger(6, 1501), 1);
  EXPECT_EQ(run.cutSceneEvent, 1500);
  Log();
  EXPECT_EQ(run.Trigger(6, 1701), 0);  // its condition fails
  EXPECT_EQ(run.Trigger(2, 0), 0);     // no event -1
  EXPECT_EQ(run.Trigger(2, 5000), 0);
  EXPECT_TRUE(Log().empty());
  firstEvent = 200;  // the split moves with the scene's base
  EXPECT_EQ(run.Trigger(6, 1501), 0);
}

TEST_F(EventRunnerTest, AnObjectStartsTheFirstEventOfItsRangeWhoseConditionsPass) {
  EventRunner& run = Load({{Event({}, {StoryEntry::of(3, 5)}), Event({}), Event({}), Event({})}},
                          {{0, 0}, {0, 2}, {2, 9}, {-1, 1}});
  EXPECT_EQ(run.FirstPassingObjectEvent(1), 1);  // event 0 waits for flag 5
  flags.set(5);
  EXPECT_EQ(run.FirstPassingObjectEvent(1), 0);
  firstObjectEvent = 1;  // the numbers move with the scene's base
  EXPECT_EQ(run.FirstPassingObjectEvent(0), 0);
  firstObjectEvent = 0;
  EXPECT_TRUE(debugTexts.empty());
  EXPECT_EQ(run.FirstPassingObjectEvent(0), -1);  // an empty range
  EXPECT_TRUE(debugTexts.empty());
  // A range past the events, a negative first event, a number past the table or below 0.
  for (const int object : {2, 3, 4, -1}) EXPECT_EQ(run.FirstPassingObjectEvent(object), -1) << object;
  EXPECT_EQ(debugTexts.size(), 4u);
}

// A msoul.res whose tables count fewer records than the story asks for: each lookup that finds
// nothing is traced once, however often the field asks again, and the file is told once a run
// with the game's box; a negative index, which no count explains, is traced and not told.
TEST_F(EventRunnerTest, ARecordTheTablesLackIsTracedOnceAndItsFileToldOnceARun) {
  QxForgetFilesToldOnce();
  EventRunner& run = Load({{Event({StoryEntry::of(3, 1)})}}, {{-1, 0}, {0, 4}});
  for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(run.FirstPassingObjectEvent(0), -1);
  EXPECT_EQ(debugTexts, std::vector<std::string>{"Event table: range of object event 0 refused"});
  EXPECT_TRUE(boxes.boxes.empty());
  for (int tick = 0; tick < 3; ++tick) {
    EXPECT_EQ(run.FirstPassingObjectEvent(1), -1);  // events 0 to 3 of a table of one
    EXPECT_EQ(run.FirstPassingObjectEvent(2), -1);  // past the two ranges
    EXPECT_EQ(run.PushEvent(1), 0);
  }
  EXPECT_EQ(debugTexts, (std::vector<std::string>{"Event table: range of object event 0 refused",
                                                  "Event table: range of object event 1 refused",
                                                  "Event table: object event 2 refused", "Event table: event 1 refused"}));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Error to load Resource\\msoul.res!");
  QxForgetFilesToldOnce();  // a new run of the program tells it again
  EXPECT_EQ(run.CheckConditions(1), 0);
  EXPECT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(debugTexts.size(), 4u);
  run.Reset();  // a new game traces its own refusals once
  for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(run.FirstPassingObjectEvent(0), -1);
  EXPECT_EQ(debugTexts.size(), 5u);
  EXPECT_EQ(debugTexts.back(), "Event table: range of object event 0 refused");
}

TEST_F(EventRunnerTest, ResetClearsTheSavedStoryState) {
  EventRunner& run = Load({{Event({StoryEntry::of(3, 4)})}});
  run.PushEvent(0);
  run.ToggleSwitch(2047);
  flags.set(511);
  run.outcome = 13;
  run.oneShot = 1;
  run.Reset();
  EXPECT_EQ(run.RunCountOf(0), 0);
  EXPECT_EQ(run.TestSwitch(2047), 0);
  EXPECT_EQ(run.TestFlag(511), 0);
  EXPECT_EQ(run.StackCount(), 0);
  EXPECT_EQ(run.outcome, 0);
  EXPECT_EQ(run.oneShot, 0);
  run.ToggleSwitch(2048);
  EXPECT_EQ(run.TestSwitch(2048), 0);
}

}  // namespace
