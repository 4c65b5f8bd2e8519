// The interface toolkit on the headless 640 x 480 display: the window manager's frame update
// over a window holding a 100-row text list with its scroll bar (idle, and scrolling a row each
// frame, which clips every row again), and one label rendered with the engine font and with a
// system font through the smoothed text drawing. Time per frame or per render.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/qx_assets.h"
#include "engine/core/app_frame.h"
#include "engine/core/qx_core.h"
#include "game/interface/am_container.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/am_text.h"
#include "game/interface/am_text_list.h"
#include "game/interface/am_window.h"
#include "game/interface/am_window_manager.h"
#include "platform/headless/headless.h"
#include "tools/formats/image_writer.h"
#include "tools/formats/save_bytes.h"

namespace {

// A flat picture of the given size, as a 24-bit .BMP file.
void WritePicture(const std::filesystem::path& file, int width, int height) {
  formats::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.bitsPerPixel = 24;
  picture.pixels.assign(static_cast<std::size_t>(width * height * 3), 150);
  formats::saveBytes(file.string(), formats::bmpImage(picture));
}

// The engine with a window manager and the toolkit's pictures in a scratch folder.
struct ToolkitEngine {
  ToolkitEngine() : folder(std::filesystem::temp_directory_path() / ("calvadrine-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
    WritePicture(folder / "panel.bmp", 320, 400);
    WritePicture(folder / "arrow.bmp", 18, 66);
    WritePicture(folder / "thumb.bmp", 18, 14);
    platform::headless::install();
    QxAppRegisterWindowClass();
    started = QxEngineInit(1, "Interface benchmark", 640, 480, 16) == 1;
    QxDirSetImage(folder.string().c_str());
    game::SetToolkitColorKey(255, 0, 255);
    game::AmCreateWindowManager();
  }
  ~ToolkitEngine() {
    game::AmSweepTrackedObjects();
    QxEngineShutdown(1);
    QxEngineSetQuit(0);
    QxAppUnregisterWindowClass();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  bool started = false;
};

int ScrollBarStyleIndex() {
  game::ScrollBarStyle style;
  style.backImage = style.forwardImage = "arrow";
  style.thumbImage = "thumb";
  style.buttonWidth = 18;
  style.buttonHeight = 22;
  style.thumbWidth = 18;
  style.thumbHeight = 14;
  style.trackInset = 2;
  style.trackExtension = 3;
  return game::AddScrollBarStyle(style);
}

// Frame updates of a window with a 100-row list; with scrolling, the bar reports a new
// position every frame, as a held arrow or a dragged thumb does.
void ManagerUpdateOver100RowList(benchmark::State& state) {
  ToolkitEngine engine;
  if (!engine.started) {
    state.SkipWithError("the engine did not start");
    return;
  }
  auto* window = new game::CAmWnd("panel", 320, 400, 0, nullptr);
  new game::CAmContainerAgency(0, window);
  auto* list = new game::CAmTextListView(nullptr, 300, 380, 0, window);
  const int widths[] = {200, 80};
  list->SetColumnWidths(2, widths);
  list->SetViewRect(0, 0, 280, 380);
  list->AddScrollBar(ScrollBarStyleIndex(), 282, 0, 336);
  for (int row = 0; row < 100; ++row) {
    const std::string name = "Item " + std::to_string(row), count = std::to_string(row * 3);
    list->AddCell(0, name.c_str(), 0, 1, 0);
    list->AddCell(1, count.c_str(), 0, 1, 0);
  }
  game::AmUpdateWindows(1);
  const bool scrolling = state.range(0) == 1;
  game::CAmScrollBar* bar = list->ScrollBar();
  int position = 0;
  for (auto _ : state) {
    if (scrolling) {
      position = (position + 1) % bar->Positions();
      bar->PostMessage(game::AMM_SCROLLING, position, 0, bar);
    }
    game::AmUpdateWindows(1);
  }
  state.SetLabel(scrolling ? "scrolling a row a frame" : "idle");
}
BENCHMARK(ManagerUpdateOver100RowList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One line rendered into a label: 0 with the engine font, 1 with a system font (smoothed).
void LabelRender(benchmark::State& state) {
  ToolkitEngine engine;
  if (!engine.started) {
    state.SkipWithError("the engine did not start");
    return;
  }
  auto* window = new game::CAmWnd("panel", 320, 400, 0, nullptr);
  auto* label = new game::CAmText(300, 20, 0, window, nullptr);
  const bool systemFont = state.range(0) == 1;
  const char* texts[] = {"Save the game", "Load the game"};
  int which = 0;
  for (auto _ : state) {
    game::TextBudget = game::kTextBudgetPerFrame;
    label->SetSystemFontMode(systemFont ? 1 : 0);
    label->SetText(texts[which ^= 1]);
  }
  if (systemFont && !label->IsSystemRendered()) state.SkipWithError("the label did not use a system font");
  state.SetLabel(systemFont ? "system font" : "engine font");
}
BENCHMARK(LabelRender)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
