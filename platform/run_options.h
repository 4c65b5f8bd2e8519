// Settings for unattended runs, read once from the environment:
//   CALVADRINE_FRAME_LIMIT=n   quit after n presented frames
//   CALVADRINE_TICK_LIMIT=n    quit after n ticks (thirtieths of a second of counter time)
//   CALVADRINE_CAPTURE_DIR=d   write every presented frame to d/frame_NNNNNN.png (NNNNNN is
//                              the frame's number, counted from 1)
//   CALVADRINE_CAPTURE_FRAMES=n,n,...  with a capture folder, write only the frames of these
//                              numbers (entries that are not positive numbers are ignored)
//   CALVADRINE_MANUAL_CLOCK=1  headless: the counter stands still and advances one tick
//                              each time the loop looks for events, so a run is exact and
//                              as fast as the machine allows
// A limit that is reached posts Quit, so the program ends through its ordinary path.
#pragma once

#include <set>
#include <string>

namespace platform {

struct RunOptions {
  long frameLimit = 0;  // 0: none
  long tickLimit = 0;   // 0: none
  std::string captureDir;
  bool captureEveryFrame = true;  // false: only the frames in captureFrames
  std::set<long> captureFrames;
  bool manualClock = false;
};

const RunOptions& runOptions();
// The options as the environment gives them now (runOptions reads them once, at first use).
RunOptions runOptionsFromEnvironment();
// Tests replace the options; the environment is not read again afterwards.
void setRunOptions(const RunOptions& options);

// Counts a presented frame; at the frame limit a quit becomes due. Returns the frame's
// number (from 1) when it is to be captured; 0 when there is no capture folder, the frame is
// not among the chosen ones, or it comes past the limit (shown while the quit is on its way).
long noteFramePresented();
// Called by the backends when they gather events (on the main thread): posts Quit once
// when a limit has been reached.
void postQuitWhenLimitReached();

}  // namespace platform
