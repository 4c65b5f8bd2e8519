// The engine started once per fuzzing process on the headless backend, in a folder of its own
// that is the working folder (the data root), with the game's data directories inside it.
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
    std::filesystem::create_directories(root_ / "texture");
    std::filesystem::create_directories(root_ / "image");
    std::filesystem::current_path(root_);
    platform::setMessageBoxSink([](const std::string&, const std::string&) {});
    platform::setDebugTraceSink([](const std::string&) {});
    platform::headless::install();
    platform::useManualClock(true);
    QxEngineSelectRenderer(hardware);
    QxAppRegisterWindowClass();
    if (QxEngineInit(1, "Fuzz", 640, 480, 16) != 1) __builtin_trap();
    QxDirSetTexture(".\\texture");
    QxDirSetImage(".\\image");
  }
  ~FuzzEngine() {
    QxEngineShutdown(1);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;

  // Writes a data file under the working folder ("/" separated); returns nothing, a missing
  // file is what the loaders then find.
  void write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
    if (std::FILE* out = std::fopen((root_ / relative).c_str(), "wb")) {
      if (size) std::fwrite(data, 1, size, out);
      std::fclose(out);
    }
  }

 private:
  std::filesystem::path root_;
};
