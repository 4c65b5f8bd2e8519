// The engine started once on the headless backend for a fuzz target, so that the scene
// readers build their nodes and materials as in the game.
#pragma once

#include "engine/core/app_frame.h"
#include "engine/core/pools.h"
#include "engine/core/qx_core.h"
#include "platform/debug_trace.h"
#include "platform/headless/headless.h"
#include "platform/message_box.h"

inline void StartFuzzEngine() {
  static const bool started = [] {
    platform::headless::install();
    platform::setDebugTraceSink([](const std::string&) {});
    platform::setMessageBoxSink([](const std::string&, const std::string&) {});
    QxAppRegisterWindowClass();
    return QxEngineInit(1, "Scene fuzzing", 640, 480, 16) == 1;
  }();
  (void)started;
}
