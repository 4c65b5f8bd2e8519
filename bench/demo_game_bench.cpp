// The whole game on the demo data set, headless, through the game's own entry points: the
// demo's first stage loaded until its first frame is drawn; the field frame with the hero and
// the elder in view, on the software rasteriser (pinned to one core) and on the device; and
// the resident memory after a minute of play (1,800 ticks of walking and talking).
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/app_frame.h"
#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "game/flow/game_main.h"
#include "game/flow/game_object.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/message_box.h"
#include "platform/run_options.h"
#include "tools/demo/demo_files.h"

namespace {

// The demo written once per process into a folder of its own.
const std::filesystem::path& DemoBenchFolder() {
  static const std::filesystem::path folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("calvadrine_demo_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    demo::WriteDemoFolder(demo::BuildDemoFiles(), path);
    return path;
  }();
  return folder;
}

// The game object on the headless engine, in the demo folder, on the device (hardware 1) or
// the software rasteriser, as the game's main builds it. Every message box counts as a fault.
class DemoBenchGame {
 public:
  explicit DemoBenchGame(int hardware, const platform::RunOptions& run = DemoBenchRun()) {
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(DemoBenchFolder());
    platform::setMessageBoxSink([this](const std::string&, const std::string&) { ++messageBoxes; });
    platform::setRunOptions(run);
    platform::headless::install();
    QxAppRegisterWindowClass();
    QxEngineSetQuit(0);
    game::Hardware3DValue = game::ChooseRenderer(2, hardware ? hardwareArguments_ : softwareArguments_);
    QxDisplaySelectDriver(1);
    QxCdSetEnabled(0);
    started_ = QxEngineInit(1, "Demo benchmark", 640, 480, 16) == 1;
    if (!started_) return;
    if (game::Hardware3DValue)
      game::Hardware3DValue = game::HardwareValueFromTextureMemory(QxDisplayGetFreeTextureMemory());
    else
      QxDisplaySetSoftwareQuality(1, 0);
    game::SetDataDirectories();
    gameMain = std::make_unique<game::CGameMain>(2, hardware ? hardwareArguments_ : softwareArguments_);
  }
  ~DemoBenchGame() {
    gameMain.reset();
    QxEngineShutdown(1);
    QxEngineSetQuit(0);
    QxAppUnregisterWindowClass();
    platform::setMessageBoxSink({});
    platform::setRunOptions(platform::RunOptions{});
    platform::useManualClock(false);
    std::filesystem::current_path(previousFolder_);
  }
  DemoBenchGame(const DemoBenchGame&) = delete;
  DemoBenchGame& operator=(const DemoBenchGame&) = delete;

  // Why the game cannot be measured, or empty.
  std::string Fault() const {
    if (!started_) return "the engine did not start";
    if (gameMain->DataRefused()) return "the demo's data was refused";
    if (messageBoxes) return "the game showed a message box";
    return {};
  }

  // A new game with the first hero, its opening cut-scene ended: the field at the start point.
  void EnterField() {
    gameMain->NewGame(0);
    gameMain->EndCutScene();
    for (int tick = 0; tick < 30; ++tick) Tick();
  }
  // One tick of play: the clock, the mode step and the frame.
  void Tick() {
    platform::advanceManualClock(platform::performanceFrequency() / 30);
    gameMain->Step(1);
    gameMain->OnFrame(1);
  }

  std::unique_ptr<game::CGameMain> gameMain;
  int messageBoxes = 0;

 private:
  static platform::RunOptions DemoBenchRun() {
    platform::RunOptions run;
    run.manualClock = true;
    return run;
  }

  std::filesystem::path previousFolder_;
  char programName_[16] = "calvadrine";
  char hardwareLetter_[2] = "H";
  char softwareLetter_[2] = "S";
  char* hardwareArguments_[3] = {programName_, hardwareLetter_, nullptr};
  char* softwareArguments_[3] = {programName_, softwareLetter_, nullptr};
  bool started_ = false;
};

// The share of the last presented frame's pixels that are not black: a frame that shows the
// stage is far from 0.
double DemoBenchLitShare() {
  const platform::Image frame = platform::headless::lastFrame();
  if (frame.rgb.empty()) return 0.0;
  std::size_t lit = 0;
  for (std::size_t i = 0; i + 2 < frame.rgb.size(); i += 3) lit += (frame.rgb[i] | frame.rgb[i + 1] | frame.rgb[i + 2]) != 0;
  return static_cast<double>(lit) / static_cast<double>(frame.rgb.size() / 3);
}

// Resident memory of this process in MB (VmRSS), 0 when unknown.
double DemoBenchResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "VmRSS:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024.0;
    }
  return 0.0;
}

// Keeps the calling thread on the first core it may run on while it lives.
class DemoBenchPinnedToOneCore {
 public:
  DemoBenchPinnedToOneCore() {
    pinned_ = sched_getaffinity(0, sizeof previous_, &previous_) == 0;
    if (!pinned_) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &previous_)) {
        CPU_SET(cpu, &one);
        break;
      }
    pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~DemoBenchPinnedToOneCore() {
    if (pinned_) sched_setaffinity(0, sizeof previous_, &previous_);
  }
  DemoBenchPinnedToOneCore(const DemoBenchPinnedToOneCore&) = delete;
  DemoBenchPinnedToOneCore& operator=(const DemoBenchPinnedToOneCore&) = delete;

 private:
  cpu_set_t previous_{};
  bool pinned_ = false;
};

// The demo's two stages loaded in turn (each at the elder's entry point) and one frame drawn.
void BM_DemoStageLoad(benchmark::State& state) {
  DemoBenchGame bench(1);
  if (const std::string fault = bench.Fault(); !fault.empty()) return state.SkipWithError(fault.c_str());
  bench.EnterField();
  const char* stages[2] = {demo::kDemoSecondStage, demo::kDemoFirstStage};
  int next = 0;
  for (auto _ : state) {
    bench.gameMain->LoadStage(stages[next], demo::kDemoNpcEntryPoint);
    bench.gameMain->OnFrame(1);
    next ^= 1;
  }
  if (const std::string fault = bench.Fault(); !fault.empty()) state.SkipWithError(fault.c_str());
  state.counters["lit"] = DemoBenchLitShare();
}
BENCHMARK(BM_DemoStageLoad)->Unit(benchmark::kMillisecond);

// The field frame at the start point, where the hero and the elder stand in view.
void DemoBenchFieldFrame(benchmark::State& state, int hardware) {
  DemoBenchGame bench(hardware);
  if (const std::string fault = bench.Fault(); !fault.empty()) return state.SkipWithError(fault.c_str());
  bench.EnterField();
  for (auto _ : state) {
    state.PauseTiming();
    platform::advanceManualClock(platform::performanceFrequency() / 30);
    bench.gameMain->Step(1);
    state.ResumeTiming();
    bench.gameMain->OnFrame(1);
  }
  state.counters["lit"] = DemoBenchLitShare();
}

void BM_DemoFieldFrameSoftware(benchmark::State& state) {
  const DemoBenchPinnedToOneCore pinned;
  DemoBenchFieldFrame(state, 0);
}
BENCHMARK(BM_DemoFieldFrameSoftware)->Unit(benchmark::kMillisecond);

void BM_DemoFieldFrameDevice(benchmark::State& state) { DemoBenchFieldFrame(state, 1); }
BENCHMARK(BM_DemoFieldFrameDevice)->Unit(benchmark::kMillisecond);

// A minute of play through the engine's own loop: a new game, its opening's lines clicked on
// and its question answered, then walking and talking to the elder (Enter) in turns; the
// resident memory when the loop ends at tick 1,800.
constexpr const char* kDemoBenchMinuteScript =
    "2000 mouse_down left 320 300\n2100 mouse_up left 320 300\n"
    "4000 mouse_down left 320 300\n4100 mouse_up left 320 300\n"
    "6000 mouse_move 65 435\n6100 mouse_down left 65 435\n6200 mouse_up left 65 435\n"
    "7000 key_down 0x20\n7100 key_up 0x20\n"
    "8000 mouse_down left 320 300\n8100 mouse_up left 320 300\n";

void BM_DemoMinuteResidentMemory(benchmark::State& state) {
  const std::filesystem::path script = DemoBenchFolder() / "minute_input.txt";
  {
    std::ofstream out(script);
    out << kDemoBenchMinuteScript;
    // Walk 3 s, talk (Enter, then Space and a click to continue), turn, and again.
    for (int start = 10000; start < 58000; start += 8000) {
      const char* walkKey = (start / 8000) % 2 ? "0x57" : "0x53";
      out << start << " key_down " << walkKey << '\n' << start + 3000 << " key_up " << walkKey << '\n';
      out << start + 3500 << " key_down 0x0D\n" << start + 3600 << " key_up 0x0D\n";
      out << start + 5000 << " key_down 0x20\n" << start + 5100 << " key_up 0x20\n";
      out << start + 6500 << " mouse_down left 320 300\n" << start + 6600 << " mouse_up left 320 300\n";
    }
  }
  // The input script is read on the engine loop's first look at the queue, once per process.
  setenv("CALVADRINE_INPUT_SCRIPT", script.c_str(), 1);
  platform::RunOptions run;
  run.manualClock = true;
  run.tickLimit = 1800;
  double megabytes = 0;
  std::string fault;
  for (auto _ : state) {
    DemoBenchGame bench(1, run);
    fault = bench.Fault();
    if (!fault.empty()) break;
    bench.gameMain->NewGame(0);
    QxEngineRun(1);
    megabytes = DemoBenchResidentMegabytes();
    fault = bench.Fault();
  }
  unsetenv("CALVADRINE_INPUT_SCRIPT");
  if (!fault.empty()) return state.SkipWithError(fault.c_str());
  state.counters["rss_mb"] = megabytes;
}
BENCHMARK(BM_DemoMinuteResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
