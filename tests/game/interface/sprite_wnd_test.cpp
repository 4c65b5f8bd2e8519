// The sprite-window kernel, windows and controls on the headless engine: the battle display's
// wiring (the engine's left button and moves to the kernel's plain functions), input as window
// messages, the kernel's update once per frame.
#include <memory>
#include <vector>

#include "engine/audio/qx_sound.h"
#include "engine/core/qx_display.h"
#include "engine/twod/qx_sprites.h"
#include "game/battle/battle_services.h"
#include "game/interface/sp_control.h"
#include "game/interface/sp_frame_procs.h"
#include "game/interface/sp_image.h"
#include "game/interface/sp_key_cheat.h"
#include "game/interface/sp_progress_bar.h"
#include "interface_fixture.h"
#include "reference_image.h"
#include "tools/formats/qxo_writer.h"
#include "tools/formats/wave_writer.h"

namespace {

namespace spw = game::vkt;
using interface_test::Rgb;

// A control that records the reports of its children.
class RecordingControl : public spw::CSpControl {
 public:
  // Collects only reports whose code lies from kMsgControlClicked to kMsgControl14, as the code
  // paired with value1, which the tests compare with the button identifier (12 for the button
  // created with identifier 12). It then hands every message to CSpControl::WindowProc, so the
  // control's own handling still runs.
  int WindowProc(int code, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3) override {
    if (code >= spw::kMsgControlClicked && code <= spw::kMsgControl14) reports.push_back({code, value1});
    return CSpControl::WindowProc(code, value1, value2, value3);
  }
  // Reports in arrival order, so the tests can compare the whole sequence of pressed, clicked and
  // released at once.
  std::vector<std::pair<int, std::intptr_t>> reports;
};

// Adds to the toolkit fixture the kernel's mouse wiring and the pictures the tests build their
// windows from.
class SpriteWndTest : public interface_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // Routes the engine's left button down, move and up to the kernel's plain functions, so that
    // press, release, click and moveTo in the tests come to the windows as kernel input.
    QxMouseSetButtonHandlers(0, spw::SpKernelMouseDown, spw::SpKernelMouseMove, spw::SpKernelMouseUp, nullptr);
    QxMouseSetMoveHandler(spw::SpKernelMouseMove);
    // "panel" is one solid 200 by 100 picture. The loop makes btn00 to btn04, each 60 by 20, with
    // red 40 * state + 20 (20, 60, 100, 140, 180), so every state picture differs from the others.
    picture("panel", 200, 100, [](int, int) { return Rgb{80, 90, 100}; });
    for (int state = 0; state < 5; ++state)
      picture("btn0" + std::to_string(state), 60, 20,
              [state](int, int) { return Rgb{static_cast<std::uint8_t>(40 * state + 20), 70, 70}; });
  }
  // Clears both handlers before the base teardown, so input after this test no longer reaches the
  // kernel.
  void TearDown() override {
    QxMouseSetButtonHandlers(0, nullptr, nullptr, nullptr, nullptr);
    QxMouseSetMoveHandler(nullptr);
    ToolkitTest::TearDown();
  }
  // Starts at -1, so a window the kernel does not write a layer for reads as -1 rather than as a
  // real layer.
  static int layerOf(const spw::CSpriteWnd& window) {
    int layer = -1;
    spw::SpKernelGetLayer(&window, &layer);
    return layer;
  }
  // The kernel is one shared object that lives across tests, so the layer tests measure from its
  // current TopLayer and not from fixed numbers.
  spw::CSpKernel& kernel() { return spw::SpKernel(); }
};

TEST_F(SpriteWndTest, KernelLayersCloseUpOnRemovalAndOneWindowHoldsTheTop) {
  spw::CSpriteWnd first, second, third;
  // Read before any Create because earlier tests may have left the shared counter above zero;
  // every expected layer is an offset from it.
  const int counter = kernel().TopLayer();
  ASSERT_EQ(first.Create("panel", 0, 0, 200, 100, 2, nullptr), 1);
  ASSERT_EQ(second.Create("panel", 0, 0, 200, 100, 2, nullptr), 1);
  ASSERT_EQ(third.Create("panel", 0, 0, 200, 100, 2, nullptr), 1);
  // Create has already registered the window, so adding it a second time is refused with 0.
  EXPECT_EQ(spw::SpKernelAddWindow(&second), 0);
  EXPECT_EQ(layerOf(third), counter + 3);
  // The draw key carries the layer in its top byte. With counter 4, third is at layer 7 and its
  // key is 7 << 24 = 0x07000000.
  EXPECT_EQ(third.GetDrawKey(), (counter + 3) << 24);
  // The first removal succeeds and the second returns 0, because the window is no longer
  // registered.
  EXPECT_EQ(spw::SpKernelRemoveWindow(&second), 1);
  EXPECT_EQ(spw::SpKernelRemoveWindow(&second), 0);
  // Layers close up over the gap: first keeps counter + 1, third drops from counter + 3 to counter
  // + 2, and both the window's own Layer() and the kernel's TopLayer follow.
  EXPECT_EQ(layerOf(first), counter + 1);
  EXPECT_EQ(layerOf(third), counter + 2);
  EXPECT_EQ(third.Layer(), counter + 2);
  EXPECT_EQ(kernel().TopLayer(), counter + 2);

  spw::CSpriteWnd onTop, newOnTop;
  // Flags 0x22 place the window at kTopMostLayer instead of the next ordinary layer.
  ASSERT_EQ(onTop.Create("panel", 0, 0, 200, 100, 0x22, nullptr), 1);
  EXPECT_EQ(layerOf(onTop), spw::kTopMostLayer);
  // A second always-on-top window takes kTopMostLayer; the earlier one becomes ordinary at counter
  // + 3, one above third, and its draw key follows.
  ASSERT_EQ(newOnTop.Create("panel", 0, 0, 200, 100, 0x22, nullptr), 1);
  EXPECT_EQ(layerOf(newOnTop), spw::kTopMostLayer);
  EXPECT_EQ(layerOf(onTop), counter + 3);  // gives up the top to become the top ordinary window
  EXPECT_EQ(onTop.GetDrawKey(), (counter + 3) << 24);
  // Removing the always-on-top window moves nobody.
  newOnTop.DestroyTree();
  // Destroying the window at kTopMostLayer closes up no ordinary layer, so first, third, onTop and
  // TopLayer all keep their values.
  EXPECT_EQ(layerOf(first), counter + 1);
  EXPECT_EQ(layerOf(third), counter + 2);
  EXPECT_EQ(layerOf(onTop), counter + 3);
  EXPECT_EQ(kernel().TopLayer(), counter + 3);
}

// Earlier sits at (100,100) and later at (150,120). Earlier's button at (60,30) and later's at
// (10,10) therefore cover the same screen box from (160,130) to (220,150).
TEST_F(SpriteWndTest, TheLaterRegisteredOfTwoOverlappingWindowsGetsTheClick) {
  RecordingControl earlier, later;
  spw::CSpButton inEarlier, inLater;
  ASSERT_EQ(earlier.Create("panel", 100, 100, 200, 100, 2, nullptr), 1);
  ASSERT_EQ(later.Create("panel", 150, 120, 200, 100, 2, nullptr), 1);
  ASSERT_EQ(inEarlier.CreateButton("btn", 1, 60, 30, 60, 20, 2, 11, &earlier), 1);
  ASSERT_EQ(inLater.CreateButton("btn", 1, 10, 10, 60, 20, 2, 12, &later), 1);
  // Only later's button answers. It reports pressed, clicked and released with its identifier 12,
  // in that order, and the kernel ends with later hovered and kMsgLButtonUp as the last message.
  click(170, 135);  // inside both buttons
  EXPECT_TRUE(earlier.reports.empty());
  EXPECT_EQ(later.reports, (std::vector<std::pair<int, std::intptr_t>>{
                               {spw::kMsgControlPressed, 12}, {spw::kMsgControlClicked, 12}, {spw::kMsgControlReleased, 12}}));
  EXPECT_EQ(kernel().Hovered(), &later);
  EXPECT_EQ(kernel().Last().code, spw::kMsgLButtonUp);
  // A hidden window takes no click.
  later.Show(0);
  later.reports.clear();
  // With later hidden, the same click reaches earlier's button and gives its three reports.
  click(170, 135);
  EXPECT_TRUE(later.reports.empty());
  EXPECT_EQ(earlier.reports.size(), 3u);
  // Destroyed windows are forgotten as hovered.
  earlier.DestroyTree();
  // Earlier was hovered after the second click; destroying it must clear the kernel's hovered
  // pointer.
  EXPECT_EQ(kernel().Hovered(), nullptr);
}

// The button with mask 0xF lies at (20,20) to (80,40) in a panel at the origin, so (30,30) is
// inside it and (400,400) is outside every window.
TEST_F(SpriteWndTest, PressLeaveAndReleaseElsewhereClearThePressedBitWithoutAClick) {
  RecordingControl panel;
  spw::CSpButton button;
  ASSERT_EQ(panel.Create("panel", 0, 0, 200, 100, 2, nullptr), 1);
  ASSERT_EQ(button.CreateButton("btn", 0xF, 20, 20, 60, 20, 2, 5, &panel), 1);
  moveTo(30, 30);
  press(30, 30);
  EXPECT_TRUE(button.Has(spw::CSpriteWnd::kPressed));
  EXPECT_EQ(button.Shown(), button.StateImage(spw::CSpButton::kImagePressed));
  // After the pointer leaves the window while the button is down, the button loses kHovered but
  // stays registered as the kernel's release window.
  moveTo(400, 400);  // off every window
  EXPECT_FALSE(button.Has(spw::CSpriteWnd::kHovered));
  EXPECT_EQ(spw::SpKernelGetReleaseWindow(), &button);
  EXPECT_EQ(kernel().Hovered(), nullptr);
  // The release outside clears kPressed and the registration. The panel has then seen only the
  // pressed report: no click and no released report.
  release(400, 400);
  EXPECT_FALSE(button.Has(spw::CSpriteWnd::kPressed));
  EXPECT_EQ(spw::SpKernelGetReleaseWindow(), nullptr);
  EXPECT_EQ(panel.reports, (std::vector<std::pair<int, std::intptr_t>>{{spw::kMsgControlPressed, 5}}));

  // Coming back while pressed takes the registration back; the release inside clicks.
  press(30, 30);
  // Leaving and coming back while still pressed clears the release-window registration again, so
  // the later release happens over the button itself.
  moveTo(150, 80);
  moveTo(30, 30);
  EXPECT_EQ(spw::SpKernelGetReleaseWindow(), nullptr);
  release(30, 30);
  // The click is the second-to-last report; one more report follows it after the release.
  EXPECT_EQ(panel.reports[panel.reports.size() - 2], (std::pair<int, std::intptr_t>{spw::kMsgControlClicked, 5}));
  // A window destroyed while registered for the release is forgotten.
  press(30, 30);
  moveTo(150, 80);
  ASSERT_EQ(spw::SpKernelGetReleaseWindow(), &button);
  // The button is the registered release window when it is destroyed. DestroyTree clears that
  // registration and also takes the button out of its parent's children.
  button.DestroyTree();
  EXPECT_EQ(spw::SpKernelGetReleaseWindow(), nullptr);
  EXPECT_TRUE(panel.Children().empty());
}

// The mask picks which state pictures load: 0x1 gives only the normal image, and 0x1F gives five
// state images.
TEST_F(SpriteWndTest, ButtonImagesFollowTheMaskAndTheState) {
  spw::CSpriteWnd panel;
  ASSERT_EQ(panel.Create("panel", 0, 0, 200, 100, 2, nullptr), 1);
  spw::CSpButton plain, full;
  ASSERT_EQ(plain.CreateButton("btn", 0x1, 0, 0, 60, 20, 2, 1, &panel), 1);
  ASSERT_EQ(full.CreateButton("btn", 0x1F, 70, 0, 60, 20, 0x20002, 2, &panel), 1);
  // plain itself is created again with identifier 1 in the same panel, and the call returns 0.
  EXPECT_EQ(plain.CreateButton("btn", 0x1, 0, 50, 60, 20, 2, 1, &panel), 0);  // identifier taken
  const QxHandle normal = full.StateImage(0x1), disabled = full.StateImage(0x2), hovered = full.StateImage(0x4),
                 pressed = full.StateImage(0x8), extra = full.StateImage(0x10);
  ASSERT_TRUE(normal && disabled && hovered && pressed && extra);
  // With mask 0x1 there is no disabled image, so StateImage(0x2) is 0.
  EXPECT_EQ(plain.StateImage(0x2), 0u);
  EXPECT_EQ(full.Shown(), normal);
  // full spans x 70 to 130 and y 0 to 20, so (80,5) hovers over it. The shown image then goes
  // hovered, pressed while down, and back to hovered after the release while the pointer is still
  // over it.
  moveTo(80, 5);
  EXPECT_EQ(full.Shown(), hovered);
  press(80, 5);
  EXPECT_EQ(full.Shown(), pressed);
  release(80, 5);
  EXPECT_EQ(full.Shown(), hovered);
  // A checked button shows the pressed image without being pressed.
  full.SetChecked(1);
  EXPECT_EQ(full.Shown(), pressed);
  press(80, 5);  // a checked button ignores presses
  EXPECT_FALSE(full.Has(spw::CSpriteWnd::kPressed));
  release(80, 5);
  full.SetChecked(0);
  // A disabled button shows only the disabled image; all four other state sprites are hidden, and
  // Show(0) hides the disabled one as well.
  full.SetEnabled(0);
  EXPECT_EQ(full.Shown(), disabled);
  EXPECT_EQ(QxSpriteIsShown(disabled), 1);
  EXPECT_EQ(QxSpriteIsShown(normal) + QxSpriteIsShown(hovered) + QxSpriteIsShown(pressed) + QxSpriteIsShown(extra), 0);
  full.Show(0);
  EXPECT_EQ(QxSpriteIsShown(disabled), 0);

  // With only "%s00" every state shows it.
  for (const auto& [x, y, act] : std::vector<std::tuple<int, int, int>>{{5, 5, 0}, {5, 5, 1}, {5, 5, 2}}) {
    // Hover, press and disable are applied in turn, and plain keeps showing its main image after
    // each one, because it has no other state image.
    if (act == 0) moveTo(x, y);
    if (act == 1) press(x, y);
    if (act == 2) plain.SetEnabled(0);
    EXPECT_EQ(plain.Shown(), plain.MainImage());
    EXPECT_EQ(QxSpriteIsShown(plain.MainImage()), 1);
  }
  // Ends the press started in the loop, so no button is left down.
  release(5, 5);
}

// The panel is 200 wide, so a 210-wide child fails. A top-level window at x = -1 fails too.
TEST_F(SpriteWndTest, AChildMustFitItsParentAndDrawsAboveIt) {
  spw::CSpriteWnd panel, child, tooWide, grandChild;
  ASSERT_EQ(panel.Create("panel", 10, 10, 200, 100, 2, nullptr), 1);
  EXPECT_EQ(tooWide.Create("", 0, 0, 210, 50, 2, &panel), 0);
  EXPECT_EQ(tooWide.Create("", -1, 0, 10, 10, 2, nullptr), 0);
  ASSERT_EQ(child.Create("", 20, 30, 100, 50, 2, &panel), 1);
  ASSERT_EQ(grandChild.Create("", 5, 5, 10, 10, 2, &child), 1);
  // A child's layer is the layer argument it was created with (2), not a kernel layer.
  EXPECT_EQ(child.Layer(), 2);
  // Each level adds its layer one byte lower in the draw key: the child adds 2 << 16 to the
  // panel's key, and the grandchild adds 2 << 8 to the child's key.
  EXPECT_EQ(child.GetDrawKey(), panel.GetDrawKey() + (2 << 16));
  EXPECT_EQ(grandChild.GetDrawKey(), child.GetDrawKey() + (2 << 8));
  int x = 0, y = 0, depth = 0;
  QxSpriteGetDrawPosition(grandChild.MainImage(), &x, &y, &depth);
  // Positions add up through the parents: panel (10,10) + child (20,30) + grandchild (5,5) =
  // (35,45).
  EXPECT_EQ(std::tuple(x, y, depth), std::tuple(35, 45, grandChild.GetDrawKey()));
  spw::CSpriteText* text = child.CreateText(0, 0, 100, 50);
  ASSERT_NE(text, nullptr);
  QxSpriteGetDrawPosition(text->Image(), nullptr, nullptr, &depth);
  // The text area draws just above its window, at the window's key + (1 << 8).
  EXPECT_EQ(depth, child.GetDrawKey() + (1 << 8));
  // 50 + 60 = 110 is past the child's width of 100.
  EXPECT_EQ(child.CreateText(50, 0, 60, 10), nullptr);  // wider than the window
  // Moving the panel by (-10,-10) moves the grandchild's drawn image from (35,45) to (25,35).
  panel.MoveTo(0, 0);
  QxSpriteGetDrawPosition(grandChild.MainImage(), &x, &y, nullptr);
  EXPECT_EQ(std::pair(x, y), std::pair(25, 35));
}

// A picture smaller than its window (in width or in height) holds no whole cell of the window's
// size and cannot be drawn: it makes no image and is told once a run by its file. The window is
// made without it, as without a missing picture, and holds its lines. A picture as large as the
// window, or holding several cells of its size, is its picture, untold.
TEST_F(SpriteWndTest, AWindowWhosePictureIsSmallerIsMadeWithoutItAndThePictureToldOnceARun) {
  // Each case is a picture's name and size, and whether a 200 by 100 window can draw it.
  struct Case {
    const char* picture;
    int width, height;
    bool drawn;
  };
  spw::CSpriteWnd screen;
  ASSERT_EQ(screen.Create("", 0, 0, 640, 480, 2, nullptr), 1);
  // narrow is 1 pixel wide and short is 99 pixels high, so both are smaller than the window. whole
  // is exactly 200 by 100, and twocells at 400 wide holds two cells.
  for (const Case& c : {Case{"narrow", 1, 100, false}, Case{"short", 200, 99, false}, Case{"whole", 200, 100, true},
                        Case{"twocells", 400, 100, true}}) {
    SCOPED_TRACE(c.picture);
    picture(c.picture, c.width, c.height, [](int, int) { return Rgb{200, 180, 120}; });
    // Cleared for each picture, so the count below covers only this picture's two rounds.
    engine.boxes.boxes.clear();
    for (int window = 1; window <= 2; ++window) {
      // made is destroyed at the end of each round, which is why the screen has no children left
      // afterwards.
      spw::CSpriteWnd made;
      EXPECT_EQ(made.Create(c.picture, 20, 30, 200, 100, 2, &screen), 1);
      EXPECT_EQ(made.Parent(), &screen);
      EXPECT_EQ(made.MainImage() != 0, c.drawn);
      // The text area is still made when the picture is missing.
      EXPECT_NE(made.CreateText(0, 0, 200, 100), nullptr);
      spw::CSpriteWnd alone;
      // A window without a parent still gets a kernel layer above zero, picture or not.
      EXPECT_EQ(alone.Create(c.picture, 0, 0, 200, 100, 2, nullptr), 1);
      EXPECT_GT(layerOf(alone), 0);
    }
    EXPECT_EQ(screen.Children().size(), 0u);
    if (c.drawn) {
      EXPECT_TRUE(engine.boxes.boxes.empty());
    } else {
      ASSERT_EQ(engine.boxes.boxes.size(), 1u);
      // Two rounds with a failing picture give one message, worded "Error to load <name>.bmp!".
      EXPECT_EQ(engine.boxes.boxes[0].text, "Error to load " + std::string(c.picture) + ".bmp!");
    }
  }
}

// A picture of the image package is told as the package, the file the player has, as the engine
// opened it; a button whose own picture or state picture is smaller is made without it.
TEST_F(SpriteWndTest, SmallerPicturesOfPackagesAndButtons) {
  // Package pictures are a multiple of 4 pixels wide.
  const std::vector<std::uint8_t> thin = interface_test::bitmap(4, 20, [](int, int) { return Rgb{9, 9, 9}; });
  // The package holds thin.bmp at 4 by 20, narrower than the 60 by 20 window created from it.
  folder.write("image/pics.qxo", formats::qxoPackage({{"thin.bmp", thin}}));
  QxDirSetImage(".\\image");
  QxPackageOpenImage("pics");  // found in the image directory
  spw::CSpriteWnd fromPackage;
  EXPECT_EQ(fromPackage.Create("thin", 0, 0, 60, 20, 2, nullptr), 1);
  EXPECT_EQ(fromPackage.MainImage(), 0u);
  // Closes the package and restores the image directory, so the pictures below load from the test
  // folder.
  QxPackageOpenImage(nullptr);
  QxDirSetImage(".");
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  // The message names the package path with the image directory in front and a backslash between,
  // not thin.bmp.
  EXPECT_EQ(engine.boxes.boxes[0].text, "Error to load image\\pics.qxo!");

  spw::CSpriteWnd panel;
  ASSERT_EQ(panel.Create("panel", 0, 0, 200, 100, 2, nullptr), 1);
  // thin00 and thin01 are 1 pixel wide. half01 is 30 wide, while half00 and half02 are the full
  // 60.
  picture("thin00", 1, 20, [](int, int) { return Rgb{9, 9, 9}; });
  picture("thin01", 1, 20, [](int, int) { return Rgb{9, 9, 9}; });
  picture("half01", 30, 20, [](int, int) { return Rgb{9, 9, 9}; });
  for (const char* state : {"half00", "half02"}) picture(state, 60, 20, [](int, int) { return Rgb{99, 9, 9}; });
  spw::CSpButton strip, partial;
  // With mask 0x3 both pictures fail, so strip has neither a main image nor a disabled image, but
  // it is still created.
  EXPECT_EQ(strip.CreateButton("thin", 0x3, 0, 0, 60, 20, 2, 1, &panel), 1);
  EXPECT_EQ(strip.MainImage(), 0u);
  EXPECT_EQ(strip.StateImage(0x2), 0u);
  ASSERT_EQ(partial.CreateButton("half", 0x7, 0, 0, 60, 20, 2, 2, &panel), 1);
  // State bits map to picture suffixes: 0x1 to 00, 0x2 to 01, 0x4 to 02. Only the too-narrow
  // half01 leaves its state without an image.
  EXPECT_NE(partial.StateImage(0x1), 0u);
  EXPECT_EQ(partial.StateImage(0x2), 0u);
  EXPECT_NE(partial.StateImage(0x4), 0u);
  partial.SetEnabled(0);
  // Disabled with no disabled image, partial falls back to its main image.
  EXPECT_EQ(partial.Shown(), partial.MainImage());
  std::vector<std::string> told;
  // One message for each failed picture, in load order, each failed file told once.
  for (const auto& box : engine.boxes.boxes) told.push_back(box.text);
  EXPECT_EQ(told, (std::vector<std::string>{"Error to load image\\pics.qxo!", "Error to load thin00.bmp!",
                                            "Error to load thin01.bmp!", "Error to load half01.bmp!"}));
}

// The panel's text area is 200 by 60; every line below is 100 wide and 20 high.
TEST_F(SpriteWndTest, LinesAlignByTheirFlagsAndMustFitTheirArea) {
  spw::CSpriteWnd panel;
  ASSERT_EQ(panel.Create("panel", 0, 0, 200, 100, 2, nullptr), 1);
  ASSERT_NE(panel.CreateText(0, 0, 200, 60), nullptr);
  struct Case {
    int flags, x, width, expectedX;
  };
  for (const Case& c : {Case{0x14, 0, 100, 69}, Case{0xC, 0, 100, 64}, Case{0x4, 10, 100, 10}, Case{0x10, 10, 100, 10}}) {
    spw::CSpriteText::TEXTDESC line;
    line.id = 7;
    line.x = c.x;
    line.width = c.width;
    line.height = 20;
    line.flags = c.flags;
    // Each case reuses id 7, and FindLine(7) returns the values of the line just added.
    ASSERT_EQ(panel.AddTextLine("abcd", line), 1);
    const auto* record = panel.TextAreas()[0]->FindLine(7);
    EXPECT_EQ(record->drawX, c.expectedX) << c.flags;
    // With y left at its default and height 20, every flag combination gives drawY 20.
    EXPECT_EQ(record->drawY, 20);
  }
  spw::CSpriteText::TEXTDESC tooLow;
  tooLow.id = 8;
  tooLow.width = 100;
  tooLow.height = 15;  // lower than the 16-pixel font
  EXPECT_EQ(panel.AddTextLine("x", tooLow), 0);
  tooLow.height = 20;
  tooLow.y = 50;  // past the area's bottom
  // 50 + 20 = 70 is past the area's height of 60.
  EXPECT_EQ(panel.AddTextLine("x", tooLow), 0);
  // SetTextString finds the line by id: 7 exists, 99 does not.
  EXPECT_EQ(panel.SetTextString("changed", 7), 1);
  EXPECT_EQ(panel.SetTextString("changed", 99), 0);
  // The same font name and sizes give the same handle back. A different last size gives a
  // different handle.
  EXPECT_EQ(spw::SpKernelGetFont("Arial", 16, 16), spw::SpKernelGetFont("Arial", 16, 16));
  EXPECT_NE(spw::SpKernelGetFont("Arial", 16, 16), spw::SpKernelGetFont("Arial", 16, 14));
}

TEST_F(SpriteWndTest, FrameProceduresRunOncePerKernelUpdate) {
  spw::CSpriteWnd hiding, blinking;
  ASSERT_EQ(hiding.Create("panel", 0, 0, 200, 100, 2, nullptr), 1);
  ASSERT_EQ(blinking.Create("panel", 0, 0, 200, 100, 2, nullptr), 1);
  // A timer with no procedure is refused.
  EXPECT_EQ(hiding.AddTimer({1, 30, nullptr}), 0);
  ASSERT_EQ(hiding.AddTimer({1, 30, spw::SpFrameHideAfter90}), 1);
  // A second timer with id 1 on the same window is refused.
  EXPECT_EQ(hiding.AddTimer({1, 30, spw::SpFrameBlink}), 0);
  // Only id 1 was added to hiding, so starting id 2 fails.
  EXPECT_EQ(hiding.StartTimer(2), 0);
  ASSERT_EQ(hiding.StartTimer(1), 1);
  ASSERT_EQ(blinking.AddTimer({3, 30, spw::SpFrameBlink}), 1);
  ASSERT_EQ(blinking.StartTimer(3), 1);
  // A shared counter, so only its increase during this test is checked.
  const int eventsBefore = game::FirstHeroRightButtonCount();
  std::vector<int> shownFrom150;
  for (int frame = 1; frame <= 245; ++frame) {
    spw::SpKernelUpdate(3);  // one call whatever the frame count
    // SpFrameHideAfter90 keeps the window visible through update 90 and hides it at update 91,
    // where the window's frame state becomes kFrameFinished.
    if (frame == 90) {
      EXPECT_TRUE(hiding.Has(spw::CSpriteWnd::kVisible));
    } else if (frame == 91) {
      EXPECT_FALSE(hiding.Has(spw::CSpriteWnd::kVisible));
      EXPECT_EQ(hiding.FrameStateValue(), spw::CSpriteWnd::kFrameFinished);
    }
    // Samples the blinking sprite once per update from update 150 to update 170, 21 values.
    if (frame >= 150 && frame <= 170) shownFrom150.push_back(QxSpriteIsShown(blinking.MainImage()));
  }
  // Over those updates the sprite is shown 5 times, hidden 6, shown 4, hidden 6.
  EXPECT_EQ(shownFrom150, (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(game::FirstHeroRightButtonCount() - eventsBefore, 21);  // calls 220 to 240
  EXPECT_EQ(blinking.FrameStateValue(), spw::CSpriteWnd::kFrameFinished);
  // The procedure ran on 241 of the 245 updates; the last 4 updates did not call it after it
  // finished.
  EXPECT_EQ(blinking.CallCount(), 241);
}

TEST_F(SpriteWndTest, SwapAt90ShowsTheSecondWindowItsParentHolds) {
  // Holder gives the swap procedure its second window through SwapWindow. It is set after Create,
  // before the first update.
  struct Holder : spw::CSpControl, spw::CSpSwapHolder {
    spw::CSpriteWnd* SwapWindow() override { return second; }
    spw::CSpriteWnd* second = nullptr;
  } holder;
  spw::CSpriteWnd first, second;
  ASSERT_EQ(holder.Create("panel", 0, 0, 200, 100, 2, nullptr), 1);
  ASSERT_EQ(first.Create("", 0, 0, 50, 50, 2, &holder), 1);
  ASSERT_EQ(second.Create("", 50, 0, 50, 50, 0, &holder), 1);
  holder.second = &second;
  first.AddTimer({1, 0, spw::SpFrameSwapAt90});
  first.StartTimer(1);
  // After 89 updates first is still visible; the 90th update hides first and shows second.
  for (int frame = 1; frame <= 89; ++frame) spw::SpKernelUpdate(1);
  EXPECT_TRUE(first.Has(spw::CSpriteWnd::kVisible));
  spw::SpKernelUpdate(1);
  EXPECT_FALSE(first.Has(spw::CSpriteWnd::kVisible));
  EXPECT_TRUE(second.Has(spw::CSpriteWnd::kVisible));
  // By update 150 the swap procedure has hidden second as well and marked first finished.
  for (int frame = 91; frame <= 150; ++frame) spw::SpKernelUpdate(1);
  EXPECT_FALSE(second.Has(spw::CSpriteWnd::kVisible));
  EXPECT_EQ(first.FrameStateValue(), spw::CSpriteWnd::kFrameFinished);
}

TEST_F(SpriteWndTest, AProgressBarShowsItsShareAndMatchesItsReference) {
  // A gradient, so a wrong source rectangle shows up in the reference comparison.
  picture("bar", 100, 20, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(60 + x * 19 / 10), static_cast<std::uint8_t>(200 - y * 5), 40};
  });
  spw::CSpriteWnd panel;
  spw::CSpProgressBar bar;
  ASSERT_EQ(panel.Create("panel", 200, 200, 200, 100, 2, nullptr), 1);
  // The last argument, 30, is kept as the bar's ExtraValue.
  ASSERT_EQ(bar.CreateBar("bar", 50, 40, 100, 20, 2, &panel, 30), 1);
  EXPECT_EQ(bar.ExtraValue(), 30);
  bar.SetPercent(0);
  bar.Show(1);
  // At 0 percent the bar image stays hidden even after Show(1).
  EXPECT_EQ(QxSpriteIsShown(bar.MainImage()), 0);
  bar.SetPercent(50);
  int x = 0, y = 0, width = 0, height = 0;
  QxSpriteGetSourceRect(bar.MainImage(), &x, &y, &width, &height);
  // 50 percent of the 100-pixel picture is a 50 by 20 source rectangle from the left edge.
  EXPECT_EQ(std::tuple(x, y, width, height), std::tuple(0, 0, 50, 20));
  EXPECT_EQ(QxSpriteIsShown(bar.MainImage()), 1);
  EXPECT_EQ(bar.IsComplete(), 0);
  // 101 is refused and the percent stays at 50; only 100 makes IsComplete return 1.
  bar.SetPercent(101);
  EXPECT_EQ(bar.Percent(), 50);
  bar.SetPercent(100);
  EXPECT_EQ(bar.IsComplete(), 1);
  bar.SetPercent(37);

  // Draws every sprite and presents the frame at 37 percent, the frame compared with
  // sp_progress_bar.png.
  QxSpriteDrawAll(0, 1);
  ASSERT_EQ(QxWorldPresent(), 0);
  EXPECT_TRUE(testing_support::MatchesReference(platform::headless::lastFrame(), "sp_progress_bar.png", 8, 0));
}

TEST_F(SpriteWndTest, KernelSoundsPlayOneAtATime) {
  // One second of silent 44100-byte wave data, enough for LoadSound to find a real file.
  folder.write("beep.wav", formats::writeWave(formats::WaveLayout{}, std::vector<std::uint8_t>(44100, 0)));
  // A kernel of its own, so the sounds do not touch the shared kernel.
  spw::CSpKernel local;
  // No missing.wav exists, so loading fails with 0.
  EXPECT_EQ(local.LoadSound("missing", 1), 0);
  ASSERT_EQ(local.LoadSound("beep", 1), 1);
  // The same file may be loaded under a second slot.
  ASSERT_EQ(local.LoadSound("beep", 2), 1);
  EXPECT_EQ(local.PlaySound(1, 0), 1);
  EXPECT_EQ(local.PlaySound(2, 0), 1);
  EXPECT_EQ(local.PlaySound(3, 0), 0);  // stops the one playing first
  // The local kernel also makes its own key entry window.
  EXPECT_NE(local.KeyEntryWindow(), nullptr);
  int rgb[4];
  spw::SplitColor(0x80112233, rgb, 4);
  // SplitColor writes the lowest byte first: 0x80112233 becomes 0x33, 0x22, 0x11, 0x80.
  EXPECT_EQ(std::vector<int>(rgb, rgb + 4), (std::vector<int>{0x33, 0x22, 0x11, 0x80}));
}

TEST_F(SpriteWndTest, TheKeyEntryWindowAndTheImageWrapper) {
  spw::CKeyCheat keys;
  ASSERT_EQ(keys.Create("panel", 0, 0, 200, 100, 2, nullptr), 1);
  EXPECT_EQ(keys.Caret().Id(), spw::CKeyCheat::kCaretId);
  EXPECT_EQ(keys.Caret().BlinkPeriod(), 20);
  ASSERT_NE(keys.Text(), nullptr);
  EXPECT_NE(keys.Text()->FindLine(spw::CKeyCheat::kLineId), nullptr);
  // The key entry window takes 31 keys and refuses the 32nd.
  for (int i = 0; i < 31; ++i) ASSERT_EQ(keys.AddKey('a'), 1);
  EXPECT_EQ(keys.AddKey('b'), 0);
  EXPECT_EQ(keys.Keys().size(), 31u);

  // The grid picture "cells" is 16 by 16 cells, 4 across and 2 down.
  grid("cells", 16, 16, 4, 2);
  game::CSpImage image;
  // A null name, an empty name, a 32-character name and a missing picture are all refused.
  EXPECT_EQ(image.Create(nullptr, 16, 16, 0, 0), 0);
  EXPECT_EQ(image.Create("", 16, 16, 0, 0), 0);
  EXPECT_EQ(image.Create(std::string(32, 'n').c_str(), 16, 16, 0, 0), 0);
  EXPECT_EQ(image.Create("missing", 16, 16, 0, 0), 0);
  ASSERT_EQ(image.Create("cells", 16, 16, 0, 0), 1);
  // A created image starts hidden.
  EXPECT_EQ(QxSpriteIsShown(image.Image()), 0);
  image.SetCentred(1);
  image.SetPosition(100, 100);
  image.SetVisible(1);
  // The low 16 bits pick the column and the high bits the row: 2 | 1 << 16 gives column 2, row 1.
  image.SetFrame(2 | 1 << 16);
  image.Update();
  int x = 0, y = 0, column = 0, row = 0;
  QxSpriteGetPosition(image.Image(), &x, &y);
  QxSpriteGetFrame(image.Image(), nullptr, &column, &row);
  // Centred at (100,100), the 16 by 16 image draws from 100 - 8 = 92 on each axis.
  EXPECT_EQ(std::tuple(x, y, column, row), std::tuple(92, 92, 2, 1));
  EXPECT_EQ(QxSpriteIsShown(image.Image()), 1);
  image.SetLocked(1);
  image.SetPosition(5, 5);
  // After locking, the position change is not taken, so X stays 100, yet frame -1 still hides the
  // image on Update.
  image.SetFrame(-1);
  image.Update();
  EXPECT_EQ(QxSpriteIsShown(image.Image()), 0);
  EXPECT_EQ(image.X(), 100);
}

}  // namespace
