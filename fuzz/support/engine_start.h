// The engine started once per fuzzing process on the headless backend, its data directories
// in a folder of its own (the working folder stays where libFuzzer reads its corpus from).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/assets/qx_assets.h"
#include "engine/core/app_frame.h"
#include "engine/core/qx_core.h"
#include "platform/clock.h"
#include "platform/debug_trace.h"
#include "platform/headless/headless.h"
#include "platform/message_box.h"

class FuzzEngine {
 public:
  // hardware: 1 the 3D device, 0 the software rasteriser.
  explicit FuzzEngine(int hardware = 1)
      : root_(std::filesystem::temp_directory_path() / ("calvadrine-fuzz-engine-" + std::to_string(::getpid()))) {
    for (const char* folder : {"texture", "image", "model", "extra"}) std::filesystem::create_directories(root_ / folder);
    platform::setMessageBoxSink([](const std::string&, const std::string&) {});
    platform::setDebugTraceSink([](const std::string&) {});
    platform::headless::install();
    platform::useManualClock(true);
    QxEngineSelectRenderer(hardware);
    QxAppRegisterWindowClass();
    if (QxEngineInit(1, "Fuzz", 640, 480, 16) != 1) __builtin_trap();
    QxDirSetTexture((root_ / "texture").c_str());
    QxDirSetImage((root_ / "image").c_str());
    QxDirSetModel((root_ / "model").c_str());
    QxDirSetExtra((root_ / "extra").c_str());
  }
  ~FuzzEngine() {
    QxEngineShutdown(1);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;

  // Writes a data file into one of the data directories ("texture/t.lbt", "model/m.qx3" ...).
  void write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
    if (std::FILE* out = std::fopen((root_ / relative).c_str(), "wb")) {
      if (size) std::fwrite(data, 1, size, out);
      std::fclose(out);
    }
  }
  void remove(const std::string& relative) const {
    std::error_code ignored;
    std::filesystem::remove(root_ / relative, ignored);
  }

 private:
  std::filesystem::path root_;
};
