// Result codes of the display and 3D-device layer, and the failure injection that lets
// tests make any of its calls answer any code.
#pragma once

#include <cstdint>

namespace platform {

enum class Result : std::int32_t {
  Ok = 0,
  StillDrawing,      // the surface is busy with an earlier operation; try again
  SurfaceLost,       // the surface's memory was taken away; restore it
  OutOfVideoMemory,  // not enough video memory for the surface
  Unsupported,       // the driver or device cannot do this (format, mode, object)
  InvalidArgument,   // bad size, rectangle, state or pairing of objects
  Busy,              // the surface is locked
  Failed,            // any other failure
};

const char* resultName(Result result);

// The calls that can be made to fail, each counted.
enum class DisplayCall : int {
  OpenDisplay,
  GetCaps,
  SetCooperativeLevel,
  SetDisplayMode,
  CreatePrimary,        // a primary surface without back buffer
  CreateFlippingChain,  // a primary surface with its back buffer
  CreateOffscreen,
  CreateZBuffer,
  CreateClipper,
  SetClipper,
  AttachZBuffer,
  OpenDirect3D,
  CreateDevice,
  CreateViewport,
  AddViewport,
  SetViewport,
  CreateLight,
  CreateMaterial,
  Lock,
  Fill,
  Blit,
  Flip,
  Restore,
  DeviceContext,
  BeginScene,
  LoadTexture,
  Count
};

// After `skip` further calls of `call` succeed, the next `times` answer `result` (and do
// nothing else).
void injectDisplayFault(DisplayCall call, Result result, int times = 1, int skip = 0);
// Forgets every injected fault and resets the call counts.
void clearDisplayFaults();
// How often `call` was made since the last clear.
int displayCallCount(DisplayCall call);
// Counts one call of `call`; answers the injected fault, or Ok. Internal to platform/.
Result takeDisplayFault(DisplayCall call);

// Objects of the display layer currently alive (displays, surfaces, clippers, 3D objects);
// tests use it to see that a failed set-up leaves nothing behind.
int liveDisplayObjects();

// Base of every display-layer object; keeps the live count.
class DisplayObject {
 public:
  DisplayObject();
  DisplayObject(const DisplayObject&);
  DisplayObject& operator=(const DisplayObject&) = default;
  ~DisplayObject();
};

}  // namespace platform
