// The menu agency and its widgets on the headless engine: the registry, input distribution
// with capture, modal widgets and the hook, the per-frame update, event sounds on the silent
// output and timed moves; the mouse arrives as window messages through the engine's handlers.
#include <memory>
#include <vector>

#include "engine/audio/qx_sound.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/gm_widget.h"
#include "game/interface/menu_agency.h"
#include "interface_fixture.h"
#include "tools/formats/wave_writer.h"

namespace {

// A widget that records what reaches it; it hits inside a rectangle.
class ProbeWidget : public game::CGMBase {
 public:
  // By default the probe has kind 7 and a hit area that covers the whole 640x480 screen.
  explicit ProbeWidget(std::vector<std::string>* log = nullptr, int kind = 7, int left = 0, int top = 0,
                       int right = 640, int bottom = 480)
      : CGMBase(kind), log_(log), left_(left), top_(top), right_(right), bottom_(bottom) {}
  // Logging "deleted" lets tests see when the agency itself destroys a widget, as it does with a
  // modal.
  ~ProbeWidget() override {
    if (log_) log_->push_back("deleted");
  }
  int Update(int frames) override {
    updates.push_back(frames);
    return 0;
  }
  // The hit area is half-open: left and top count, right and bottom do not.
  int HitTest(int x, int y) override { return x >= left_ && x < right_ && y >= top_ && y < bottom_; }
  int OnLButtonDown(int x, int y) override { return record("down", x, y); }
  int OnLButtonUp(int x, int y) override { return record("up", x, y); }
  int OnMouseMove(int x, int y) override { return record("move", x, y); }
  int OnKey(int key, int flag) override { return record("key", key, flag); }
  void AttachImage(QxHandle image) { image_ = image; }

  std::vector<int> updates;

 private:
  // Each handler logs "name a,b" and returns 5.
  int record(const char* what, int a, int b) {
    if (log_) log_->push_back(std::string(what) + " " + std::to_string(a) + "," + std::to_string(b));
    return 5;
  }
  std::vector<std::string>* log_;
  int left_, top_, right_, bottom_;
};

class MenuAgencyTest : public interface_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // Engine mouse and key input is routed to the agency, a fixture member. TearDown clears the
    // route before the base teardown, so the route is gone before the agency is.
    game::SetMenuInputTarget(&agency);
  }
  void TearDown() override {
    game::SetMenuInputTarget(nullptr);
    ToolkitTest::TearDown();
  }
  void wave(const char* name) {
    // Writes a wave in the default layout with 800 zero bytes.
    folder.write(std::string(name) + ".wav", formats::writeWave(formats::WaveLayout{}, std::vector<std::uint8_t>(800, 0)));
  }

  game::CMenuAgency agency;
};

TEST_F(MenuAgencyTest, RemovalMovesTheLastWidgetIntoTheGapAndTheRegistryHoldsTwoHundred) {
  std::vector<std::unique_ptr<ProbeWidget>> widgets;
  for (int i = 0; i < 201; ++i) widgets.push_back(std::make_unique<ProbeWidget>());
  for (int i = 0; i < 3; ++i) ASSERT_EQ(widgets[i]->AttachReceiver(&agency), 1);
  EXPECT_EQ(agency.AddWidget(widgets[1].get()), 0);  // already registered
  EXPECT_EQ(agency.AddWidget(nullptr), 0);
  // Detaching widget 0 moves the last entry, widget 2, into its slot and updates that widget's
  // Index. The order goes from [0,1,2] to [2,1].
  EXPECT_EQ(widgets[0]->DetachReceiver(), 1);
  EXPECT_EQ(agency.WidgetCount(), 2);
  EXPECT_EQ(agency.Widget(0), widgets[2].get());
  EXPECT_EQ(widgets[2]->Index(), 0);
  EXPECT_EQ(widgets[0]->IsAttached(), 0);
  EXPECT_EQ(agency.RemoveWidget(widgets[0].get()), 0);  // no longer registered

  for (int i = 3; i < 201; ++i) widgets[i]->AttachReceiver(&agency);
  // The two widgets still attached plus 198 more make 200, which is the most the registry takes.
  EXPECT_EQ(agency.WidgetCount(), 200);
  EXPECT_EQ(widgets[0]->AttachReceiver(&agency), 0);  // the 201st
  EXPECT_EQ(widgets[0]->IsAttached(), 0);
  // The widget's destructor takes it out of the registry.
  widgets[5].reset();  // a destroyed widget leaves the registry
  EXPECT_EQ(agency.WidgetCount(), 199);
  agency.RemoveAllWidgets();
  EXPECT_EQ(agency.WidgetCount(), 0);
}

TEST_F(MenuAgencyTest, AMessageSenderForwardsPressReleaseAndMovesFromTheEngine) {
  struct Target : game::CGMMsgTarget {
    void OnSenderPress(int x, int y) override { events.push_back("press " + std::to_string(x) + "," + std::to_string(y)); }
    void OnSenderRelease(int x, int y) override {
      events.push_back("release " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnSenderMove(int x, int y) override { events.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    std::vector<std::string> events;
  } target;
  game::CGMMsgSender sender(1234);
  sender.SetTarget(&target);
  ASSERT_EQ(sender.AttachReceiver(&agency), 1);
  moveTo(30, 40);
  click(300, 200);
  // The move arrives first. A click then sends press and release at the same spot.
  EXPECT_EQ(target.events, std::vector<std::string>({"move 30,40", "press 300,200", "release 300,200"}));
  sender.SetDisabled(1);
  click(10, 10);
  EXPECT_EQ(target.events.size(), 3u);
  // With no input target set, the engine's callbacks are removed, so even the re-enabled sender
  // hears nothing.
  game::SetMenuInputTarget(nullptr);  // the callbacks are cleared
  sender.SetDisabled(0);
  click(10, 10);
  EXPECT_EQ(target.events.size(), 3u);
}

TEST_F(MenuAgencyTest, PressesGoToHitWidgetsOrOnlyToTheModalWhichAClickInsideCloses) {
  std::vector<std::string> left, right, modalLog, captured;
  ProbeWidget leftWidget(&left, 7, 0, 0, 100, 100), rightWidget(&right, 7, 100, 0, 200, 100);
  leftWidget.AttachReceiver(&agency);
  rightWidget.AttachReceiver(&agency);
  // A press reaches only widgets that are hit, while a release reaches every visible widget.
  click(50, 50);
  EXPECT_EQ(left, std::vector<std::string>({"down 50,50", "up 50,50"}));
  EXPECT_EQ(right, std::vector<std::string>({"up 50,50"}));  // releases need no hit
  rightWidget.SetVisible(0);
  click(150, 50);
  EXPECT_EQ(right.size(), 1u);  // an invisible widget takes no press or release

  // A capture widget registers as the cursor does: as the capture, outside the registry.
  struct CaptureProbe : ProbeWidget {
    using ProbeWidget::ProbeWidget;
    int AttachReceiver(game::CMenuAgency* receiver) override {
      receiver_ = receiver;
      return receiver->SetCapture(this);
    }
  };
  // The capture widget is allocated here and deleted by the test below. The modal is deleted by
  // the agency, as its log shows.
  auto* capture = new CaptureProbe(&captured, 8, 300, 300, 400, 400);
  capture->AttachReceiver(&agency);
  auto* modal = new ProbeWidget(&modalLog, 9, 200, 200, 300, 300);
  agency.SetModal(modal);
  left.clear();
  moveTo(10, 10);
  press(10, 10);  // outside the modal: nothing for it, nothing for the others
  EXPECT_TRUE(left.empty());
  // While a modal is set, moves still reach the modal and the capture. The press outside the modal
  // reached no widget at all.
  EXPECT_EQ(modalLog, std::vector<std::string>({"move 10,10"}));
  EXPECT_EQ(captured, std::vector<std::string>({"move 10,10"}));
  press(250, 250);
  // A press inside the modal goes to it, and then the agency deletes it and clears Modal.
  EXPECT_EQ(modalLog, std::vector<std::string>({"move 10,10", "down 250,250", "deleted"}));
  EXPECT_EQ(agency.Modal(), nullptr);
  release(250, 250);
  // With the modal gone, the release reaches the left widget even though it is not hit; the right
  // widget is still invisible.
  EXPECT_EQ(left, std::vector<std::string>({"up 250,250"}));
  delete capture;  // a destroyed capture widget is forgotten
  EXPECT_EQ(agency.Capture(), nullptr);
}

TEST_F(MenuAgencyTest, TheHookSeesEveryEventAndTakesTheQueuedCallsAtTheUpdate) {
  std::vector<std::array<std::intptr_t, 4>> calls;
  agency.SetHook([&](std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
    calls.push_back({a, b, c, d});
    return 42;
  });
  ProbeWidget widget;
  widget.AttachReceiver(&agency);
  // The hook's return value becomes the handler's result.
  EXPECT_EQ(agency.OnLButtonDown(3, 2), 42);
  keyDown(0x25);
  ASSERT_EQ(calls.size(), 2u);
  // Coordinates are packed with x in the low 16 bits and y above them: 3 | 2 << 16 = 131075.
  EXPECT_EQ(calls[0], (std::array<std::intptr_t, 4>{16, 3 | 2 << 16, 0, 0}));
  EXPECT_EQ(calls[1], (std::array<std::intptr_t, 4>{22, 0x25, 1, 0}));
  keyUp(0x25);
  calls.clear();

  EXPECT_EQ(widget.Notify(1, 2, 3), 42);
  // Notify passes the widget's address to the hook as the fourth value.
  EXPECT_EQ(calls.back()[3], reinterpret_cast<std::intptr_t>(&widget));
  calls.clear();
  // Forwarded calls are queued rather than sent. The queue takes 200, the 201st is refused with 0,
  // and none reaches the hook before the update.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(widget.ForwardToReceiver(i, 0, 0, 0), 1);
  EXPECT_EQ(widget.ForwardToReceiver(200, 0, 0, 0), 0);
  EXPECT_TRUE(calls.empty());
  // The update drains the queue into the hook in order, ending with call 199 and leaving the queue
  // empty.
  agency.UpdateWidgets(7);
  EXPECT_EQ(widget.updates, std::vector<int>({3}));
  ASSERT_EQ(calls.size(), 200u);
  EXPECT_EQ(calls[199][0], 199);
  EXPECT_EQ(agency.QueuedCalls(), 0);
}

TEST_F(MenuAgencyTest, TheTimerDrivesTheUpdateUnlessPaused) {
  // This local agency shadows the fixture's agency, and its timer runs on the test's manual clock.
  game::CMenuAgency agency;  // its timer on the test's clock rate
  ProbeWidget widget;
  widget.AttachReceiver(&agency);
  platform::advanceManualClock(kCountsPerSecond / 30 * 2);
  // Two thirtieths of a second elapsed, so the update reports 2 frames.
  EXPECT_EQ(agency.Update(), 2);
  // SetPaused returns 1 when the state changes and 0 when the agency is already paused.
  EXPECT_EQ(agency.SetPaused(1), 1);
  EXPECT_EQ(agency.SetPaused(1), 0);
  platform::advanceManualClock(kCountsPerSecond / 30);
  EXPECT_EQ(agency.Update(), 1);
  widget.SetDisabled(1);
  agency.SetPaused(0);
  platform::advanceManualClock(kCountsPerSecond / 30);
  agency.Update();
  // Only the first update reached the widget: the paused update still counted frames but updated
  // no widget, and the disabled widget was skipped.
  EXPECT_EQ(widget.updates, std::vector<int>({2}));
}

TEST_F(MenuAgencyTest, EventSoundsLoadOnFirstUseAndOverlapThemselvesThroughClones) {
  wave("MM_hover");
  // Event 4 has no sound, so nothing is played or loaded.
  EXPECT_EQ(agency.PlayEventSound(4, 0), 0);  // no such event
  EXPECT_EQ(agency.SoundWave(4), 0u);
  EXPECT_EQ(agency.PlayEventSound(0, 0), 0);  // "MM_onbut" is missing: nothing loaded
  EXPECT_EQ(agency.SoundWave(0), 0u);
  EXPECT_EQ(agency.PlayEventSound(1, 0), 1);
  EXPECT_EQ(agency.PlayEventSound(1, 0), 1);
  const QxHandle own = agency.SoundWave(1);
  ASSERT_NE(own, 0u);
  // Each of the two plays went through its own clone, so both sound together while the agency's
  // own wave stays silent.
  EXPECT_EQ(agency.CloneCount(), 2);  // both still sounding, side by side
  EXPECT_EQ(QxWaveIsPlaying(own), 0);
  platform::advanceManualClock(kCountsPerSecond);
  // After a second both clones have finished. This call, with the flag 0x1000000, frees them and
  // plays the agency's own wave.
  EXPECT_EQ(agency.PlayEventSound(1, 0x1000000), 1);  // finished clones are freed first
  EXPECT_EQ(agency.CloneCount(), 0);
  EXPECT_EQ(QxWaveIsPlaying(own), 1);
  EXPECT_EQ(agency.StopEventSound(1), 1);
  EXPECT_EQ(QxWaveIsPlaying(own), 0);

  // A widget's own sound, else the receiver's.
  wave("click");
  ProbeWidget widget;
  widget.AttachReceiver(&agency);
  EXPECT_EQ(widget.AddSound("missing", 5), 0);
  EXPECT_EQ(widget.AddSound("click", 5), 1);
  // A sound the widget added itself plays on the widget's own wave.
  EXPECT_EQ(widget.PlayWidgetSound(5, 0), 1);
  EXPECT_EQ(QxWaveIsPlaying(widget.SoundWave(5)), 1);
  // The widget has no sound 1, so the receiver plays its event sound, here through one clone.
  EXPECT_EQ(widget.PlayWidgetSound(1, 0), 1);
  EXPECT_EQ(agency.CloneCount(), 1);
}

TEST_F(MenuAgencyTest, TimedMovesFollowTheirModesWithThePositionBeforeTheProgress) {
  picture("piece", 10, 10, [](int, int) { return interface_test::Rgb{1, 2, 3}; });
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetImage("piece", 0, 0, 0);
  const QxHandle image = QxSpriteCreateEnd(0);
  ASSERT_NE(image, 0u);
  ProbeWidget widget;
  widget.AttachImage(image);
  widget.MoveTo(100, 60);
  // A move with duration 0 is refused.
  EXPECT_EQ(widget.StartMove(1, 0, 0, 0), 0);
  ASSERT_EQ(widget.StartMove(1, 20, 10, 10), 1);
  const auto position = [&] {
    int x = 0, y = 0;
    QxSpriteGetPosition(image, &x, &y);
    return std::pair{x, y};
  };
  // Starting a move places the image at the target before any update.
  EXPECT_EQ(position(), (std::pair{20, 10}));  // at the target at once
  std::vector<std::pair<int, int>> path;
  for (int i = 0; i < 6; ++i) {
    widget.UpdateAnimation(3);
    path.push_back(position());
  }
  // u = 1 - progress / 10 over progress 0, 3, 6, 9, 10: start - u^2 (start - target), truncated.
  EXPECT_EQ(path, (std::vector<std::pair<int, int>>{{20, 10}, {60, 35}, {87, 52}, {99, 59}, {100, 60}, {100, 60}}));
  EXPECT_FALSE(widget.IsMoving());

  // Mode 0 places the image at t x (start - target).
  widget.MoveTo(100, 60);
  widget.StartMove(0, 20, 10, 4);
  widget.UpdateAnimation(2);
  widget.UpdateAnimation(2);
  // The second update positions at progress 2 of 4, so t = 0.5 gives 0.5 x 80 = 40 and 0.5 x 50 =
  // 25.
  EXPECT_EQ(position(), (std::pair{40, 25}));
  QxSpriteDestroy(image);
}

}  // namespace
