// Toolkit tests on the real engine, headless: a window manager with its input bound, pictures
// written as .BMP files into a scratch working folder, input sent as window messages through
// the engine's window procedure, and time moved by hand one frame (1/30 s) at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/twod/qx_sprites.h"
#include "engine_session.h"
#include "game/interface/am_object.h"
#include "game/interface/am_text.h"
#include "game/interface/am_window.h"
#include "game/interface/am_window_manager.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "temp_folder.h"
#include "tools/formats/image_writer.h"

namespace interface_test {

struct Rgb {
  std::uint8_t r, g, b;
};

// A 24-bit .BMP of a colour per pixel (x, y from the top-left).
inline std::vector<std::uint8_t> bitmap(int width, int height, const std::function<Rgb(int, int)>& colourAt) {
  formats::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.bitsPerPixel = 24;
  for (int row = height - 1; row >= 0; --row)
    for (int x = 0; x < width; ++x) {
      const Rgb c = colourAt(x, row);
      picture.pixels.insert(picture.pixels.end(), {c.b, c.g, c.r});
    }
  return formats::bmpImage(picture);
}

// One message a window received.
struct Received {
  int id;
  std::intptr_t p1, p2;
  game::CAmObject* sender;
};

// A window that records what reaches it and reports everything handled.
class RecordingWnd : public game::CAmWnd {
 public:
  RecordingWnd(int value, game::CAmObject* owner, std::vector<std::string>* deaths = nullptr)
      : CAmWnd("plain", 200, 100, value, owner), deaths_(deaths) {}
  ~RecordingWnd() override {
    if (deaths_) deaths_->push_back("window " + std::to_string(Value()));
  }
  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, game::CAmObject* sender) override {
    received.push_back({id, p1, p2, sender});
    return 1;
  }
  int OnKey(int key, int down) override {
    keys.push_back(key * (down ? 1 : -1));
    return 0;
  }
  void OnLButtonDown(int x, int y) override { presses.push_back({x, y}); }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const Received& message : received) ids.push_back(message.id);
    return ids;
  }

  std::vector<Received> received;
  std::vector<int> keys;
  std::vector<std::pair<int, int>> presses;

 private:
  std::vector<std::string>* deaths_;
};

class ToolkitTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kCountsPerSecond = 3'000'000;  // whole counts a frame and a tick

  void SetUp() override {
    ASSERT_TRUE(engine.started);
    platform::setManualFrequency(kCountsPerSecond);
    QxDirSetImage(".");
    QxDirSetWaves(".");
    picture("plain", 200, 100, [](int, int) { return Rgb{90, 120, 160}; });
    game::SetToolkitColorKey(255, 0, 255);
    game::TextBudget = game::kTextBudgetPerFrame;
    game::AmCreateWindowManager();
    game::AmEnableInput(1);
    // The engine's mouse state outlives a session: let go of any button an earlier test held.
    release(0, 0);
    mouse(platform::msg::RButtonUp, 0, 0);
  }
  void TearDown() override {
    game::AmDestroyWindowManager();
    game::AmSweepTrackedObjects();
    platform::setManualFrequency(0);
  }

  // Writes a picture file "<name>.bmp" into the working folder.
  void picture(const std::string& name, int width, int height, const std::function<Rgb(int, int)>& colourAt) {
    folder.write(name + ".bmp", bitmap(width, height, colourAt));
  }
  // A picture of `rows` x `columns` cells, each cell one flat colour that names it.
  void grid(const std::string& name, int cellWidth, int cellHeight, int columns, int rows) {
    picture(name, cellWidth * columns, cellHeight * rows, [=](int x, int y) {
      return Rgb{static_cast<std::uint8_t>(40 + 60 * (x / cellWidth)), static_cast<std::uint8_t>(40 + 60 * (y / cellHeight)),
                 100};
    });
  }

  void send(std::uint32_t id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    platform::headless::inject(QxAppGetWindow(), id, wParam, lParam);
    QxAppPumpMessages();
  }
  void mouse(std::uint32_t id, int x, int y) { send(id, 0, platform::packPoint(x, y)); }
  void press(int x, int y) { mouse(platform::msg::LButtonDown, x, y); }
  void release(int x, int y) { mouse(platform::msg::LButtonUp, x, y); }
  void click(int x, int y) {
    press(x, y);
    release(x, y);
  }
  void moveTo(int x, int y) { mouse(platform::msg::MouseMove, x, y); }
  void keyDown(int key, bool repeat = false) { send(platform::msg::KeyDown, key, repeat ? platform::kKeyWasDown : 0); }
  void keyUp(int key) { send(platform::msg::KeyUp, key); }
  void typeByte(int byte) { send(platform::msg::Char, static_cast<std::uintptr_t>(byte)); }

  // Moves the clock by `frames` frames and runs the manager's update.
  void frame(int frames = 1) {
    platform::advanceManualClock(kCountsPerSecond / 30 * frames);
    game::AmUpdateWindows(frames);
  }

  testing_support::EngineSession engine;
  testing_support::TempFolder folder{true};
};

}  // namespace interface_test
