// Scripted runs of the program itself: a fresh copy of the demo, the program started in it
// headless on the manual clock, driven by an input script from tests/demo/runs/, ended by its
// tick limit. Each run must end with status 0; the stable frames it captures are compared with
// the project's own renderings (tests/fixtures/images/demo_*.png), the rest is checked through
// the files the run leaves.
#include <gtest/gtest.h>

#include "demo_run_fixture.h"

namespace {

using namespace demo_testing;

// The title, New game, and the first stage's opening cut-scene.
TEST_F(DemoRun, TitleToANewGameReachesTheFirstStagesOpeningCutScene) {
  constexpr long kTitleFrame = 60, kCutSceneFrame = 110;
  ASSERT_EQ(Run({"new_game.txt", kCutSceneFrame + 10, {kTitleFrame, kCutSceneFrame}, {}}), 0);
  EXPECT_TRUE(FrameMatches(kTitleFrame, "demo_title.png"));
  EXPECT_TRUE(FrameMatches(kCutSceneFrame, "demo_opening_cutscene.png"));
}

TEST_F(DemoRun, TalkBattleSaveAndLoadOnTheDevicePath) {
  constexpr DemoRunOneFrames at = {60, 1350, 640, 690, 760, 1182, 1269, 1880, 2440};
  ASSERT_EQ(Run({"talk_battle_save_load.txt", at.loaded + 5,
                 {at.title, at.field, at.choice, at.thanks, at.meet, at.battle, at.board, at.saved, at.loaded},
                 {}}),
            0);
  CheckTalkBattleSaveLoadRun(at, "demo_");
}

// Run 2 is run 1 on the software path; the hero choice opens first. The field fades in after
// the opening cut-scene: its black cover, whole for the first quarter of the fade, then a
// checkerboard (the rasteriser's translucency) for its middle half, then gone. The talk's
// translucent box lies over the leader's body. The cut-scene's line and its question are
// compared too, each in its bar, the elder standing on the ground with his blob shadow.
TEST_F(DemoRun, TalkBattleSaveAndLoadOnTheSoftwarePath) {
  constexpr long kHeroChoiceFrame = 90, kCoveredFrame = 391, kHalfCoveredFrame = 402, kUncoveredFrame = 415,
                 kMeetLineFrame = 896, kMeetQuestionFrame = 996;
  constexpr DemoRunOneFrames at = {60, 1350, 640, 722, 770, 1213, 1290, 1910, 2440};
  ASSERT_EQ(Run({"software_talk_battle_save_load.txt", at.loaded + 5,
                 {at.title, kHeroChoiceFrame, kCoveredFrame, kHalfCoveredFrame, kUncoveredFrame, at.field, at.choice,
                  at.thanks, at.meet, kMeetLineFrame, kMeetQuestionFrame, at.battle, at.board, at.saved, at.loaded},
                 {"S"}}),
            0);
  EXPECT_TRUE(FrameMatches(kHeroChoiceFrame, "demo_soft_hero_choice.png"));
  EXPECT_TRUE(FrameMatches(kHalfCoveredFrame, "demo_soft_field_fade_in.png"));
  // The cover, pixel by pixel: the whole screen black; then, over the ground left of the leader
  // (whose drawn rows show no black of their own), every pixel of the checkerboard's cells
  // black (x + row odd, a drawn row being every second row of the screen) and none of the
  // others; then none.
  const auto black = [](const std::uint8_t* rgb) { return rgb[0] < 8 && rgb[1] < 8 && rgb[2] < 8; };
  // The pixels with `ink` on the drawn rows of a rectangle whose top is a drawn row, either in
  // the translucency's checkerboard cells (x + drawn row odd) or in the others.
  const auto stippleInk = [](const platform::Image& frame, bool (*ink)(const std::uint8_t*), int left, int top,
                             int right, int bottom, bool cells) {
    int count = 0;
    for (int y = top; y < bottom; y += 2)
      for (int x = left; x < right; ++x)
        if (((x + y / 2) % 2 == 1) == cells) count += DemoInkPixels(frame, nullptr, x, y, x + 1, y + 1, ink);
    return count;
  };
  constexpr int kGroundRight = 220, kGroundTop = 100;
  const auto coverCells = [&](const platform::Image& frame, bool cells) {
    return stippleInk(frame, black, 0, kGroundTop, kGroundRight, 480, cells);
  };
  EXPECT_EQ(DemoInkPixels(Frame(kCoveredFrame), nullptr, 0, 0, 640, 480, black), 640 * 480) << "covered";
  const platform::Image halfCovered = Frame(kHalfCoveredFrame), uncovered = Frame(kUncoveredFrame);
  EXPECT_EQ(coverCells(halfCovered, true), (480 - kGroundTop) / 2 * kGroundRight / 2) << "the checkerboard's cells";
  EXPECT_EQ(coverCells(halfCovered, false), 0) << "the others";
  EXPECT_EQ(coverCells(uncovered, true) + coverCells(uncovered, false), 0) << "uncovered";
  CheckTalkBattleSaveLoadRun(at, "demo_soft_");
  // The talk's box, drawn without the depth test, covers the leader's body under it as it
  // covers the ground: over his chest every pixel of the checkerboard's cells has the box's
  // dark blue, and none of the others.
  const auto boxBlue = [](const std::uint8_t* rgb) { return rgb[0] < 32 && rgb[1] < 40 && rgb[2] > 36 && rgb[2] < 64; };
  constexpr int kChestLeft = 270, kChestTop = 330, kChestRight = 350, kChestBottom = 380;
  for (const long frame : {at.choice, at.thanks}) {
    const platform::Image talk = Frame(frame);
    EXPECT_EQ(stippleInk(talk, boxBlue, kChestLeft, kChestTop, kChestRight, kChestBottom, true),
              (kChestBottom - kChestTop) / 2 * (kChestRight - kChestLeft) / 2)
        << "the box over the leader at frame " << frame;
    EXPECT_EQ(stippleInk(talk, boxBlue, kChestLeft, kChestTop, kChestRight, kChestBottom, false), 0)
        << "the leader between the box's cells at frame " << frame;
  }
  EXPECT_TRUE(FrameMatches(kMeetLineFrame, "demo_soft_meet_line.png"));
  EXPECT_TRUE(FrameMatches(kMeetQuestionFrame, "demo_soft_meet_question.png"));

  // What the references' allowance could miss: the bars beside the line and beside the question
  // (10 x 80 pixels each, every second row drawn at half height), the elder's small blob shadow
  // under his feet, and any of the shadow's dark checkerboard over the ground round him. Dark
  // ink is looked for on the drawn rows only.
  const platform::Image line = Frame(kMeetLineFrame), question = Frame(kMeetQuestionFrame);
  const auto lineBar = [](const std::uint8_t* rgb) {
    return rgb[0] > 100 && rgb[1] > 60 && rgb[1] < 120 && rgb[2] < 80;
  };
  const auto questionBar = [](const std::uint8_t* rgb) { return rgb[0] < 100 && rgb[1] > 100 && rgb[2] > 110; };
  const auto dark = [](const std::uint8_t* rgb) { return rgb[0] < 40 && rgb[1] < 40 && rgb[2] < 40; };
  const auto besideTheBox = [](const platform::Image& frame, bool (*ink)(const std::uint8_t*)) {
    return DemoInkPixels(frame, nullptr, 0, 396, 10, 480, ink) + DemoInkPixels(frame, nullptr, 630, 396, 640, 480, ink);
  };
  const auto onDrawnRows = [&dark](const platform::Image& frame, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top + top % 2; y < bottom; y += 2) count += DemoInkPixels(frame, nullptr, left, y, right, y + 1, dark);
    return count;
  };
  EXPECT_EQ(besideTheBox(line, lineBar), 2 * 10 * 40) << "the line's bars";
  EXPECT_EQ(besideTheBox(question, questionBar), 2 * 10 * 40) << "the question's bars";
  EXPECT_GT(onDrawnRows(line, 60, 230, 170, 262), 40) << "the elder's shadow";
  EXPECT_EQ(onDrawnRows(line, 180, 60, 640, 390) + onDrawnRows(line, 0, 262, 180, 340), 0)
      << "the shadow over the ground round the elder";
}

// Run 3: the cut-scene's question answered "no" starts the fierce slime's battle. Its opening
// plays through, each camera shot clear of the hero and the slime: the shot of the hero, the
// shot of the slime (the one that means to roll the horizon) and the view over the field. With
// the view turned to the slime, level, as the battle opens it, the hero lunges at it and later
// grabs at it under the cross-hair, as the command menu's buttons bid him, and it shakes both
// off (the fierce slime can be neither stunned nor disarmed); its blows shorten
// the bar of his life while he recoils; he runs. The mode icon names each of his modes. When his
// life is gone he falls, the battle is lost: the defeat view circles him where he lies, all of
// him in view; the game is over and, after the game-over picture, the title opens.
TEST_F(DemoRun, TheFierceSlimeBeatsTheHeroDownAndTheGameIsOver) {
  constexpr long kHeroShotFrame = 1100, kSlimeShotFrame = 1190, kOverviewFrame = 1227, kLungeFrame = 1334,
                 kBeforeBlowFrame = 1360, kStruckFrame = 1372, kGrabFrame = 1414, kRunFrame = 1492,
                 kFallenFrame = 1740, kDefeatEndFrame = 2260, kGameOverFrame = 2298, kTitleFrame = 2370;
  std::vector<long> frames = {kHeroShotFrame, kSlimeShotFrame, kOverviewFrame, kLungeFrame, kBeforeBlowFrame,
                              kStruckFrame,   kGrabFrame,      kRunFrame,      kGameOverFrame, kTitleFrame};
  std::vector<long> defeat;
  for (long frame = kFallenFrame; frame <= kDefeatEndFrame; frame += 30) defeat.push_back(frame);
  frames.insert(frames.end(), defeat.begin(), defeat.end());
  ASSERT_EQ(Run({"battle_lost.txt", kTitleFrame + 5, frames, {}}), 0);
  EXPECT_TRUE(FrameMatches(kHeroShotFrame, "demo_opening_hero_shot.png"));
  EXPECT_TRUE(FrameMatches(kSlimeShotFrame, "demo_opening_slime_shot.png"));
  EXPECT_TRUE(FrameMatches(kOverviewFrame, "demo_opening_overview.png"));
  EXPECT_TRUE(FrameMatches(kLungeFrame, "demo_lunge.png"));
  EXPECT_TRUE(FrameMatches(kStruckFrame, "demo_fierce_slime_strikes.png"));
  EXPECT_TRUE(FrameMatches(kGrabFrame, "demo_grab.png"));
  EXPECT_TRUE(FrameMatches(kRunFrame, "demo_run.png"));
  // The mode icon names the hero's mode, lunge, grab and run: compared pixel by pixel.
  for (const auto& [frame, reference] : {std::pair{kLungeFrame, "demo_lunge.png"}, std::pair{kGrabFrame, "demo_grab.png"},
                                         std::pair{kRunFrame, "demo_run.png"}})
    EXPECT_TRUE(RegionMatchesReference(frame, reference, 5, 7, 53, 51)) << reference;
  EXPECT_TRUE(FrameMatches(kFallenFrame, "demo_hero_fallen.png"));
  // The defeat view: much of the fallen hero in every thirtieth frame of its round, bare or seen
  // through the see-through slime where it stands between him and the eye (least of him as the
  // view looks along his body, from his feet).
  for (const long frame : defeat)
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 0, 640, 480, DemoHeroSeen), 4000) << "frame " << frame;
  EXPECT_TRUE(FrameMatches(kGameOverFrame, "demo_game_over.png"));
  EXPECT_TRUE(FrameMatches(kTitleFrame, "demo_title.png"));
  // The blow's share of the life bar is too small for the references' allowance: the bar is
  // measured before and after it. 40 of the hero's 140 take 23 of its 80 pixels.
  EXPECT_EQ(DemoLifeBarLength(Frame(kBeforeBlowFrame)), 80);
  EXPECT_NEAR(DemoLifeBarLength(Frame(kStruckFrame)), 57, 2);
}

// Run 4: the herbs handed over in the village (the first frame of the hand-over, where the window
// has gone, shows the herbs' icon on black and nothing of the hero's figure), the leader walks
// through the village's exit into the forest and stands by its brook; on over the brook the forest slime comes out. In the
// battle the item box shows the herbs' count, and shows it again once the command menu (its
// buttons each with its glyph) and its item window have opened and closed. With the view turned
// to the slime, level, the first hero strikes the ground, which frightens the slime off; turned
// after it a little, his song special marks it under the cross-hair, the song's camera swings
// round to his side and the blow brings the slime down: it is in view from the blow until it
// lies, in the song's camera and then in the view behind him; the battle is won and its result
// shows.
TEST_F(DemoRun, TheForestsSlimeFallsToTheSongUnderItsCamera) {
  constexpr long kHandOverFrame = 428, kForestFrame = 672, kItemBoxFrame = 992, kCommandMenuFrame = 1000,
                 kItemWindowClosedFrame = 1060,
                 kItemBoxBackFrame = 1062, kGroundStrikeFrame = 1114, kSongFrame = 1216, kSongBlowFrame = 1246,
                 kResultFrame = 1335;
  // The song's blow lands on the slime, which dies; it has fallen and lies when the fight ends.
  constexpr long kSlimeDiesFrame = 1212, kSlimeLiesFrame = 1280;
  std::vector<long> frames = {kHandOverFrame, kForestFrame, kItemBoxFrame - 3, kItemBoxFrame, kItemBoxFrame + 4,
                              kCommandMenuFrame - 2, kCommandMenuFrame, kCommandMenuFrame + 4, kItemWindowClosedFrame,
                              kItemBoxBackFrame - 1, kItemBoxBackFrame, kItemBoxBackFrame + 2, kGroundStrikeFrame,
                              kSongBlowFrame, kResultFrame - 6, kResultFrame, kResultFrame + 6};
  for (long frame = kSlimeDiesFrame; frame <= kSlimeLiesFrame; frame += 4) frames.push_back(frame);
  ASSERT_EQ(Run({"forest_song_battle.txt", kResultFrame + 10, frames, {}}), 0);
  EXPECT_TRUE(FrameMatches(kForestFrame, "demo_forest.png"));
  EXPECT_TRUE(FrameMatches(kItemBoxFrame, "demo_item_box.png"));
  EXPECT_TRUE(FramesMatch(kItemBoxFrame - 3, kItemBoxFrame + 4));
  // The command menu: each of its six buttons shows the glyph of what it bids.
  EXPECT_TRUE(FrameMatches(kCommandMenuFrame, "demo_command_buttons.png"));
  EXPECT_TRUE(FramesMatch(kCommandMenuFrame - 2, kCommandMenuFrame + 4));
  const auto glyphInk = [](const std::uint8_t* rgb) { return rgb[0] > 230 && rgb[1] > 220 && rgb[2] > 180; };
  constexpr int kCommandButtons[6][4] = {{8, 368, 44, 39},  {10, 413, 44, 39}, {49, 432, 44, 39},
                                         {90, 412, 44, 43}, {89, 369, 44, 42}, {52, 349, 40, 43}};
  for (const auto& [x, y, width, height] : kCommandButtons)
    EXPECT_GE(DemoInkPixels(Frame(kCommandMenuFrame), nullptr, x + 4, y + 4, x + width - 4, y + height - 4, glyphInk), 20)
        << "no glyph on the button at (" << x << ", " << y << ")";
  EXPECT_TRUE(FrameMatches(kItemBoxBackFrame, "demo_item_box_back.png"));
  EXPECT_TRUE(FramesMatch(kItemBoxBackFrame - 1, kItemBoxBackFrame + 2));
  // The frame whose click closes the window shows the battle alone, no trace of the window's figure,
  // and the hero as lit in the frames after it, not brighter under the figure's light.
  EXPECT_TRUE(FramesMatch(kItemWindowClosedFrame, kItemBoxBackFrame));
  EXPECT_TRUE(RegionsMatch(kItemWindowClosedFrame, kItemBoxBackFrame - 1, 150, 60, 400, 480)) << "the hero";
  // The hand-over's first frame: the herbs' icon over black, where the field's view would have
  // drawn a small copy of the figure in its backdrop.
  const auto lit = [](const std::uint8_t* rgb) { return rgb[0] > 20 || rgb[1] > 20 || rgb[2] > 20; };
  EXPECT_EQ(DemoInkPixels(Frame(kHandOverFrame), nullptr, 100, 0, 500, 480, lit), 0) << "the figure left in the field";
  EXPECT_GT(DemoInkPixels(Frame(kHandOverFrame), nullptr, 28, 52, 77, 101, lit), 200) << "no herbs' icon";
  EXPECT_TRUE(FrameMatches(kGroundStrikeFrame, "demo_ground_strike.png"));
  EXPECT_TRUE(FrameMatches(kSongFrame, "demo_song_camera.png"));
  EXPECT_TRUE(FrameMatches(kSongBlowFrame, "demo_song_blow.png"));
  for (long frame = kSlimeDiesFrame; frame <= kSlimeLiesFrame; frame += 4)
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 0, 640, 480, DemoSlimeSeen), 4000) << "frame " << frame;
  EXPECT_TRUE(FrameMatches(kResultFrame, "demo_forest_battle_result.png"));
  EXPECT_TRUE(FramesMatch(kResultFrame - 6, kResultFrame + 6));
  // The herbs' icon and their count "03" are too small for the references' allowance: the item
  // box is compared pixel by pixel, before the item window and after it.
  for (const long frame : {kItemBoxFrame, kItemBoxBackFrame})
    EXPECT_TRUE(RegionMatchesReference(frame, "demo_item_box.png", 0, 0, kDemoItemBoxRight, kDemoItemBoxBottom));
}

// Run 5: the developer console. In the village, with Shift held, a typed line shows nothing
// until the cheat code is accepted; then its reply shows in red at the bottom, the line typed
// next in white at the bottom left, and the entered "SCENENAME" shows the scene's name.
TEST_F(DemoRun, TheConsolesLineAndRepliesShowOnceTheCheatCodeIsAccepted) {
  constexpr long kFieldFrame = 385, kCodeTypedFrame = 402, kLineFrame = 452, kNameFrame = 500;
  ASSERT_EQ(Run({"console_cheat_line.txt", kNameFrame + 5, {kFieldFrame, kCodeTypedFrame, kLineFrame, kNameFrame}, {}}),
            0);
  EXPECT_TRUE(FrameMatches(kLineFrame, "demo_console_line.png"));
  EXPECT_TRUE(FrameMatches(kNameFrame, "demo_console_scene_name.png"));
  // The reference's tolerance would pass a frame without the console's few hundred pixels:
  // they are looked for where they are drawn, over the field the run showed before.
  const auto white = [](const std::uint8_t* rgb) { return rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255; };
  const auto red = [](const std::uint8_t* rgb) { return rgb[0] >= 120 && rgb[1] == 0 && rgb[2] == 0; };
  const auto green = [](const std::uint8_t* rgb) { return rgb[0] == 0 && rgb[1] == 255 && rgb[2] == 0; };
  EXPECT_EQ(InkAdded(kFieldFrame, kCodeTypedFrame, 0, 440, 640, 480, white), 0) << "a line before the code";
  EXPECT_GT(InkAdded(kFieldFrame, kLineFrame, 5, 458, 250, 478, white), 40) << "no typed line";
  EXPECT_GT(InkAdded(kFieldFrame, kLineFrame, 260, 458, 460, 478, red), 40) << "no \"Cheat Mode On\"";
  EXPECT_GT(InkAdded(kFieldFrame, kNameFrame, 5, 20, 200, 38, green), 20) << "no scene name";
}

// Run 6: in the village the leader walks towards the exit, whose marker shows over it once he
// is within reach of it; then, backed against a tree's trunk, he fades as the camera comes in
// close behind him (it stands within his head, and what shows of him is see-through).
TEST_F(DemoRun, TheExitsMarkerShowsNearItAndTheLeaderFadesWithTheCameraClose) {
  constexpr long kMarkerFrame = 480, kFadedFrame = 700;
  ASSERT_EQ(Run({"village_exit_marker_fade.txt",
                 kFadedFrame + 25,
                 {kMarkerFrame - 10, kMarkerFrame, kMarkerFrame + 10, kFadedFrame, kFadedFrame + 20},
                 {}}),
            0);
  EXPECT_TRUE(FrameMatches(kMarkerFrame, "demo_exit_marker.png"));
  EXPECT_TRUE(FramesMatch(kMarkerFrame - 10, kMarkerFrame + 10));
  // The marker is too small for the references' allowance to miss: its yellow is looked for
  // above the leader's head, where it bobs.
  EXPECT_GE(DemoInkPixels(Frame(kMarkerFrame), nullptr, 280, 40, 360, 160, DemoMarkerYellow), 40);
  EXPECT_TRUE(FrameMatches(kFadedFrame, "demo_leader_faded.png"));
  EXPECT_TRUE(FramesMatch(kFadedFrame, kFadedFrame + 20));
}

// Run 7: the game's own pointer, the main window's hints, a key's name and the record window's
// rows. In the village the leader walks up the street, short of the elder's reach, and the view
// is turned to the elder, beside the street, and raised until he is in its middle: the pointer
// shows the talking shape. Turned round, the leader walks towards the exit until it lies ahead
// of him within reach: the pointer shows the exit's shape. In the main window the band at the
// bottom shows the hint of the event notes' tab under the mouse, and on the system page that of
// its Save button. The forward key is given Space, whose name its label shows. Save offers the
// new record the default name with its number and lists it, named so, above the new-record row.
TEST_F(DemoRun, ThePointersShapesTheWindowsHintsAKeysNameAndTheSavedRecordsRowsShow) {
  constexpr long kElderFrame = 465, kExitFrame = 657, kWindowFrame = 695, kTabHintFrame = 735,
                 kButtonHintFrame = 825, kKeyNameFrame = 900, kRecordsFrame = 1005, kNameFrame = 1080,
                 kSavedFrame = 1200;
  ASSERT_EQ(Run({"pointer_shapes_hints.txt",
                 kSavedFrame + 15,
                 {kElderFrame, kElderFrame + 10, kExitFrame, kWindowFrame, kTabHintFrame, kButtonHintFrame,
                  kKeyNameFrame, kKeyNameFrame + 20, kRecordsFrame, kNameFrame, kSavedFrame, kSavedFrame + 10},
                 {}}),
            0);
  EXPECT_TRUE(FrameMatches(kElderFrame, "demo_pointer_elder.png"));
  EXPECT_TRUE(FramesMatch(kElderFrame, kElderFrame + 10));
  EXPECT_TRUE(FrameMatches(kExitFrame, "demo_pointer_exit.png"));
  EXPECT_TRUE(FrameMatches(kTabHintFrame, "demo_hint_event_tab.png"));
  EXPECT_TRUE(FrameMatches(kButtonHintFrame, "demo_hint_save_button.png"));
  EXPECT_TRUE(FrameMatches(kKeyNameFrame, "demo_key_name.png"));
  EXPECT_TRUE(FramesMatch(kKeyNameFrame, kKeyNameFrame + 20));
  EXPECT_TRUE(FrameMatches(kNameFrame, "demo_record_name_offered.png"));
  EXPECT_TRUE(FrameMatches(kSavedFrame, "demo_record_saved.png"));
  EXPECT_TRUE(FramesMatch(kSavedFrame, kSavedFrame + 10));

  // The pointer is small beside the references' allowance: its cell at the view's centre is
  // compared with the demo's picture of each shape.
  const std::optional<QxDib> pointer = DemoBmpPicture(DemoFolder() / "image" / "GhCursor01.bmp");
  ASSERT_TRUE(pointer.has_value());
  EXPECT_EQ(DemoPointerShapesShown(Frame(kElderFrame), *pointer), std::vector<int>{game::FieldInteractions::kPickNpc});
  EXPECT_EQ(DemoPointerShapesShown(Frame(kExitFrame), *pointer),
            std::vector<int>{game::FieldInteractions::kPickNearObject});

  // So are the words: they are looked for where they are drawn. The hints' dark words in the
  // band, where the window showed none before; the key's name in its label, where the letter W
  // stood; the name offered, in the name dialog's red, its word before the number; the saved
  // record's name in the chosen row's orange, its word before the number, and the new-record row
  // below it, where the window listed nothing before the save.
  const auto dark = [](const std::uint8_t* rgb) { return rgb[0] < 80 && rgb[1] < 80 && rgb[2] < 80; };
  const auto black = [](const std::uint8_t* rgb) { return rgb[0] < 20 && rgb[1] < 20 && rgb[2] < 20; };
  const auto red = [](const std::uint8_t* rgb) { return rgb[0] > 150 && rgb[1] < 80 && rgb[2] < 100; };
  const auto orange = [](const std::uint8_t* rgb) { return rgb[0] > 200 && rgb[1] < 100 && rgb[2] < 60; };
  EXPECT_GT(InkAdded(kWindowFrame, kTabHintFrame, 36, 370, 476, 455, dark), 300) << "no hint of the tab";
  EXPECT_GT(InkAdded(kWindowFrame, kButtonHintFrame, 36, 370, 476, 455, dark), 300) << "no hint of Save";
  EXPECT_GT(InkAdded(kButtonHintFrame, kKeyNameFrame, 220, 144, 308, 162, black), 100) << "no name of Space";
  EXPECT_GT(DemoInkPixels(Frame(kNameFrame), nullptr, 228, 120, 262, 142, red), 100) << "no name offered";
  EXPECT_GT(DemoInkPixels(Frame(kSavedFrame), nullptr, 86, 60, 120, 80, orange), 100) << "no record's name";
  EXPECT_GT(InkAdded(kRecordsFrame, kSavedFrame, 86, 90, 170, 112, black), 150) << "no new-record row";
}

// Run 8: in the village the leader, turned east, walks up to the well standing on the open
// ground; it stops him at its kerb, where he stands once the key is let go, though he walked
// for longer than the way to it takes.
TEST_F(DemoRun, TheLeaderWalkingAtTheVillagesWellStopsAgainstIt) {
  constexpr long kStoppedFrame = 600;
  ASSERT_EQ(Run({"village_well.txt", kStoppedFrame + 25, {kStoppedFrame, kStoppedFrame + 20}, {}}), 0);
  EXPECT_TRUE(FrameMatches(kStoppedFrame, "demo_well_stopped.png"));
  EXPECT_TRUE(FramesMatch(kStoppedFrame, kStoppedFrame + 20));
}

// Run 9: the second hero. The hero choice with the second hero picked; the new game's opening
// cut-scene in the forest; there the second hero stands in its own figure, then walks until the
// forest slime comes out. In the battle the view turns to the slime, level; the slime comes up
// and strikes, shortening the bar of his life while he recoils, the sword in his right hand, and
// shows over his head in every frame of the close fight. His strike brings it down: the death camera looks at it from the
// point before it, through him standing there see-through, the ground in view, and, as he
// springs aside, it is seen falling over. The result of the won battle shows.
TEST_F(DemoRun, TheSecondHeroWalksTheForestAndStrikesTheSlimeDown) {
  constexpr long kChoiceFrame = 97, kOpeningFrame = 300, kForestFrame = 435, kCloseFightFrame = 840,
                 kBeforeBlowFrame = 850, kStruckFrame = 864, kStrikeFrame = 975, kFallFrame = 1044,
                 kResultFrame = 1380;
  // The strike lands and the slime dies; it has fallen and lies when its death ends.
  constexpr long kSlimeDiesFrame = 970, kSlimeLiesFrame = 1126;
  std::vector<long> frames = {kChoiceFrame - 6, kChoiceFrame, kChoiceFrame + 7, kOpeningFrame - 30, kOpeningFrame,
                              kOpeningFrame + 28, kForestFrame - 13, kForestFrame, kForestFrame + 13, kStrikeFrame,
                              kFallFrame, kResultFrame - 13, kResultFrame, kResultFrame + 15};
  std::vector<long> closeFight;
  for (long frame = kCloseFightFrame; frame < kStrikeFrame - 7; ++frame) closeFight.push_back(frame);
  frames.insert(frames.end(), closeFight.begin(), closeFight.end());
  for (long frame = kSlimeDiesFrame; frame <= kSlimeLiesFrame; frame += 4) frames.push_back(frame);
  ASSERT_EQ(Run({"second_hero_forest_battle.txt", kResultFrame + 20, frames, {"H"}}), 0);
  EXPECT_TRUE(FrameMatches(kChoiceFrame, "demo_second_hero_choice.png"));
  EXPECT_TRUE(FramesMatch(kChoiceFrame - 6, kChoiceFrame + 7));
  EXPECT_TRUE(FrameMatches(kOpeningFrame, "demo_second_hero_opening.png"));
  EXPECT_TRUE(FramesMatch(kOpeningFrame - 30, kOpeningFrame + 28));
  EXPECT_TRUE(FrameMatches(kForestFrame, "demo_second_hero_forest.png"));
  EXPECT_TRUE(FramesMatch(kForestFrame - 13, kForestFrame + 13));
  EXPECT_TRUE(FrameMatches(kStruckFrame, "demo_second_hero_struck.png"));
  EXPECT_TRUE(FrameMatches(kStrikeFrame, "demo_second_hero_strike.png"));
  EXPECT_TRUE(FrameMatches(kFallFrame, "demo_slime_falls.png"));
  EXPECT_TRUE(FrameMatches(kResultFrame, "demo_second_hero_result.png"));
  EXPECT_TRUE(FramesMatch(kResultFrame - 13, kResultFrame + 15));
  // The blow's share of the life bar is too small for the references' allowance: the bar is
  // measured before and after it. 14 of his 120 take 9 of its 80 pixels.
  EXPECT_EQ(DemoLifeBarLength(Frame(kBeforeBlowFrame)), 80);
  EXPECT_NEAR(DemoLifeBarLength(Frame(kStruckFrame)), 71, 2);
  // The sword is too small for the references' allowance to miss: the blade's blue-grey is looked
  // for at the hero's right hand, raised as he recoils.
  const auto blade = [](const std::uint8_t* rgb) {
    return rgb[0] > 90 && rgb[2] > 90 && std::abs(rgb[0] - rgb[1]) < 16 && rgb[2] + 8 >= rgb[0];
  };
  EXPECT_GE(DemoInkPixels(Frame(kStruckFrame), nullptr, 295, 290, 330, 370, blade), 100) << "no sword in hand";
  // The close fight in the view the battle opens with, turned toward the slime and level: in
  // every frame from the slime's coming up to the hero's strike, the slime shows over his head,
  // above the horizon, where only the night sky lies behind it (the slime green, lit by a blow's
  // flash or marked red; the hero's cloth left out, and the life bar over the slime too small to
  // count).
  const auto overTheHorizon = [](const std::uint8_t* rgb) {
    const bool heroCloth = rgb[0] > rgb[1] + 30 && rgb[2] > rgb[1] + 5;
    return rgb[0] + rgb[1] + rgb[2] > 40 && !heroCloth;
  };
  for (const long frame : closeFight)
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 60, 640, 250, overTheHorizon), 3000) << "frame " << frame;
  // The camera looks down through the hero at the falling slime: the frame's bottom rows show
  // the ground's green about his legs.
  const auto ground = [](const std::uint8_t* rgb) { return rgb[1] > 40 && rgb[1] > rgb[0] && rgb[1] > rgb[2]; };
  EXPECT_GT(DemoInkPixels(Frame(kStrikeFrame), nullptr, 0, 400, 640, 480, ground), 5000) << "no ground in view";
  // The slime in view in every fourth frame of its death, from the strike until it lies, under
  // the hero's see-through body or beside him, marked or not (the gauges above the view left out).
  for (long frame = kSlimeDiesFrame; frame <= kSlimeLiesFrame; frame += 4)
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 60, 640, 480, DemoSlimeAnyTint), 10000) << "frame " << frame;
  // The result window shows its second cell, the second hero's, under her name: small beside the
  // allowance, it is compared where it is drawn.
  EXPECT_TRUE(RegionMatchesReference(kResultFrame, "demo_second_hero_result.png", 200, 103, 440, 131))
      << "not the second hero's result";
}

// The console's change of leader (console_leader_change_elder_talk.txt): in the village the
// cheat code and "MAN 3" make the second hero the leader (kind 3) in the first hero's place; she
// stands there in her own figure with the camera behind her, walks up to the elder, and her
// answer "no" to his question shows her own words under her name, msoul text 128.
TEST_F(DemoRun, TheConsolesLeaderChangeIsFollowedAndTheNewLeaderSpeaksUnderHerName) {
  constexpr long kLeaderFrame = 460, kAnswerFrame = 800;
  ASSERT_EQ(Run({"console_leader_change_elder_talk.txt",
                 kAnswerFrame + 25,
                 {kLeaderFrame - 15, kLeaderFrame, kLeaderFrame + 15, kAnswerFrame - 20, kAnswerFrame,
                  kAnswerFrame + 20},
                 {}}),
            0);
  EXPECT_TRUE(FrameMatches(kLeaderFrame, "demo_console_leader_change.png"));
  EXPECT_TRUE(FramesMatch(kLeaderFrame - 15, kLeaderFrame + 15));
  EXPECT_TRUE(FrameMatches(kAnswerFrame, "demo_leader_answers_elder.png"));
  EXPECT_GT(DemoInkPixels(Frame(kAnswerFrame), nullptr, kDemoElderLeft, kDemoElderTop, kDemoElderRight,
                          kDemoElderBottom, DemoElderGrey),
            kDemoElderLeastPixels)
      << "the elder in view";
  EXPECT_TRUE(FramesMatch(kAnswerFrame - 20, kAnswerFrame + 20));
  // The speaker's name is small beside the allowance: it is compared where it is drawn, before
  // the colon (the first hero's name or the placeholder would stand there otherwise).
  EXPECT_TRUE(RegionMatchesReference(kAnswerFrame, "demo_leader_answers_elder.png", 0, 312, 48, 340));
}

// The main window over the field: the role page with the other tabs and the Leave button over it,
// the items' icons in the list and the worn sword and cloth in their places, the hero's figure in
// its window; the event notes' page and the system page reached by their tabs, where switch B
// set off leaves the window open; Leave closes it.
TEST_F(DemoRun, TheMainWindowsTabsIconsAndFigureShowAndItsTabsSwitchAndLeaveWork) {
  constexpr long kRoleFrame = 400, kEventFrame = 460, kSwitchOffFrame = 555, kLeftFrame = 625;
  ASSERT_EQ(Run({"main_window_pages_tabs_figure.txt",
                 kLeftFrame + 15,
                 {kRoleFrame - 10, kRoleFrame, kRoleFrame + 10, kEventFrame - 10, kEventFrame, kEventFrame + 10,
                  kSwitchOffFrame - 10, kSwitchOffFrame, kSwitchOffFrame + 10, kLeftFrame - 10, kLeftFrame,
                  kLeftFrame + 10},
                 {}}),
            0);
  for (const auto& [frame, reference] : {std::pair{kRoleFrame, "demo_main_window_role.png"},
                                         std::pair{kEventFrame, "demo_main_window_events.png"},
                                         std::pair{kSwitchOffFrame, "demo_main_window_switch_off.png"},
                                         std::pair{kLeftFrame, "demo_main_window_left.png"}}) {
    EXPECT_TRUE(FrameMatches(frame, reference));
    EXPECT_TRUE(FramesMatch(frame - 10, frame + 10));
  }

  // The tabs, icons and switches are small beside the references' allowance: their colours are
  // looked for where they are drawn. A tab button's dark face; the lit face of the tab a page
  // shows as its own and of a pressed switch; the herb's green, the sword's blade and the
  // cloth's blue; the hero's blue figure over the brown backdrop.
  const auto tabFace = [](const std::uint8_t* rgb) {
    return rgb[0] >= 55 && rgb[0] <= 85 && rgb[1] >= 40 && rgb[1] <= 60 && rgb[2] >= 25 && rgb[2] <= 45;
  };
  const auto litFace = [](const std::uint8_t* rgb) {
    return rgb[0] > 140 && rgb[1] >= 80 && rgb[1] <= 120 && rgb[2] < 60;
  };
  const auto herb = [](const std::uint8_t* rgb) {
    return rgb[1] > 120 && rgb[1] > rgb[0] + 50 && rgb[1] > rgb[2] + 50;
  };
  const auto blade = [](const std::uint8_t* rgb) {
    return rgb[0] > 130 && rgb[2] > 150 && std::abs(rgb[0] - rgb[1]) < 20 && rgb[2] >= rgb[0];
  };
  const auto cloth = [](const std::uint8_t* rgb) { return rgb[2] > 150 && rgb[0] < 100 && rgb[1] < 130; };
  const auto blue = [](const std::uint8_t* rgb) { return rgb[2] > rgb[0] + 40 && rgb[2] > rgb[1] + 30; };
  const platform::Image role = Frame(kRoleFrame), events = Frame(kEventFrame), switchOff = Frame(kSwitchOffFrame),
                        left = Frame(kLeftFrame);
  constexpr int kTabLeft = 510, kTabRight = 522, kTabTop = 11, kTabPitch = 22, kTabHeight = 20;
  const auto tabInk = [&](const platform::Image& frame, int tab, bool (*ink)(const std::uint8_t*)) {
    const int top = kTabTop + tab * kTabPitch;
    return DemoInkPixels(frame, nullptr, kTabLeft, top, kTabRight, top + kTabHeight, ink);
  };
  EXPECT_GE(tabInk(role, 0, litFace), 40) << "the role page shows no tab of its own";
  for (int tab : {1, 2, 3})
    EXPECT_GE(tabInk(role, tab, tabFace), 40) << "no tab button " << tab << " over the role page";
  EXPECT_GE(tabInk(events, 1, litFace), 40) << "the event notes' page shows no tab of its own";
  EXPECT_GE(tabInk(events, 0, tabFace), 40) << "no role tab over the event notes";
  EXPECT_GE(tabInk(switchOff, 2, litFace), 40) << "the system page shows no tab of its own";
  EXPECT_GE(tabInk(switchOff, 3, tabFace), 40) << "no Leave button over the system page";
  for (int tab = 0; tab < 4; ++tab) EXPECT_EQ(tabInk(left, tab, tabFace), 0) << "tab " << tab << " left over the field";
  // The list's first three cells: the herbs, the sword, the cloth; the weapon's and the armour's
  // places: the sword and the cloth.
  EXPECT_GE(DemoInkPixels(role, nullptr, 28, 52, 77, 101, herb), 200) << "no herb in the first cell";
  EXPECT_GE(DemoInkPixels(role, nullptr, 77, 52, 126, 101, blade), 100) << "no sword in the second cell";
  EXPECT_GE(DemoInkPixels(role, nullptr, 126, 52, 175, 101, cloth), 300) << "no cloth in the third cell";
  EXPECT_GE(DemoInkPixels(role, nullptr, 288, 297, 337, 346, blade), 100) << "no sword worn";
  EXPECT_GE(DemoInkPixels(role, nullptr, 338, 297, 387, 346, cloth), 300) << "no cloth worn";
  EXPECT_GE(DemoInkPixels(role, nullptr, 292, 66, 434, 285, blue), 5000) << "no figure in its window";
  // Switch B off pressed, its "on" released.
  EXPECT_GE(DemoInkPixels(switchOff, nullptr, 544, 79, 560, 94, litFace), 100) << "switch B not off";
  EXPECT_EQ(DemoInkPixels(switchOff, nullptr, 476, 79, 492, 94, litFace), 0) << "switch B still on";
  // The tabs' bar between the switches, each switch on its plate with its "on" or "off" on its
  // outer side, compared pixel by pixel.
  EXPECT_TRUE(RegionMatchesReference(kSwitchOffFrame, "demo_main_window_switch_off.png", 400, 0, 600, 100));
}

// The village's stone plate: the leader, turned west, walks up to it and stops short of it,
// where only the top of the sunk post beyond it shows; stepped on, the plate raises the post,
// which stops once it stands and stays so, though its frames go on to sink it.
TEST_F(DemoRun, ThePlateRaisesItsPostOnlyOnceTheLeaderStepsOnIt) {
  constexpr long kBeforeFrame = 540, kRisingFrame = 600, kStandingFrame = 680;
  ASSERT_EQ(Run({"village_plate_post.txt",
                 kStandingFrame + 45,
                 {kBeforeFrame - 20, kBeforeFrame, kBeforeFrame + 20, kRisingFrame, kStandingFrame - 40,
                  kStandingFrame, kStandingFrame + 40},
                 {}}),
            0);
  EXPECT_TRUE(FrameMatches(kBeforeFrame, "demo_plate_before.png"));
  EXPECT_TRUE(FramesMatch(kBeforeFrame - 20, kBeforeFrame + 20));
  EXPECT_TRUE(FrameMatches(kStandingFrame, "demo_plate_post_standing.png"));
  EXPECT_TRUE(FramesMatch(kStandingFrame - 40, kStandingFrame + 40));
  // The post's grey stone, where it stands right of the leader: none above its sunk top before
  // the plate, some while it rises, most once it stands.
  const auto stone = [](const std::uint8_t* rgb) {
    return rgb[0] > 50 && rgb[0] < 220 && std::abs(rgb[0] - rgb[1]) <= 16 && std::abs(rgb[1] - rgb[2]) <= 16;
  };
  const int rising = InkAdded(kBeforeFrame, kRisingFrame, 430, 0, 570, 310, stone);
  const int standing = InkAdded(kBeforeFrame, kStandingFrame, 430, 0, 570, 310, stone);
  EXPECT_GT(rising, 4000) << "no post rising";
  EXPECT_GT(standing, rising + 8000) << "no post standing";
}

}  // namespace
