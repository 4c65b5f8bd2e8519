// The engine's one state record and its process-wide flags. Internal to the engine.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/device_objects.h"
#include "engine/core/qx_core.h"
#include "platform/device3d.h"
#include "platform/display.h"

struct QxJoystick;
struct QxViewport;
struct QxUiWindow;
struct QxLodGroup;
struct QxMaterial;
struct QxNode;

struct QxKeyRecord {
  std::int32_t autoRepeat = 0;  // non-zero: every key-down calls the handler
  std::int32_t pressed = 0;
  QxKeyHandler handler = nullptr;
  std::int32_t keyCode = 0;
};

struct QxMouseButtonRecord {
  QxMouseHandler onPress = nullptr;
  QxMouseHandler onDrag = nullptr;
  QxMouseHandler onRelease = nullptr;
  QxMouseHandler onDoubleClick = nullptr;
};

// First and last node of the world's draw list.
struct QxDrawListHead {
  QxNode* first = nullptr;
  QxNode* last = nullptr;
};

struct QxRgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct QxWorld {
  char title[80] = {};
  QxKeyRecord* keys[256] = {};
  QxMouseButtonRecord* mouseButtons[2] = {};  // left, right

  std::int32_t joystickCount = 0;
  QxJoystick* joysticks[8] = {};
  std::int32_t deviceLightCount = 0;
  std::unique_ptr<QxDeviceLight> deviceLights[64];
  std::unique_ptr<QxLightCompanion> deviceLightCompanions[64];

  std::int32_t windowX = 0, windowY = 0;  // client-area position, updated on Move
  std::int32_t displayWidth = 0, displayHeight = 0;

  QxDrawListHead* drawList = nullptr;

  std::int32_t compositionSwitch = 1;  // 1 = interface composition off
  QxUiWindow* uiWindows = nullptr;     // head of the interface window list
  std::int32_t reserved7 = 0;

  std::int32_t screenX = 0, screenY = 0, screenWidth = 0, screenHeight = 0;
  QxRgb8 colour{180, 180, 180};
  std::int32_t compositionMode = 0;
  float compositionOpacity = 1.0f;

  QxViewport* currentViewport = nullptr;
  std::int32_t reserved10 = 0;
  QxLodGroup* lodGroupsFirst[2] = {};
  QxLodGroup* lodGroupsLast[2] = {};

  // Display objects; the display's presence is the engine's display-ready test. In full
  // screen the back surface is the flipping primary's back buffer.
  platform::WindowHandle window = 0;
  std::shared_ptr<platform::Display> display;
  std::shared_ptr<platform::Surface> primary;
  std::shared_ptr<platform::Surface> back;
  std::shared_ptr<platform::Surface> interfaceBuffer;
  std::shared_ptr<platform::Clipper> clipper;
  std::uint32_t interfaceTransparentPixel = 0;
  std::int32_t reserved11 = 0;
  QxRgb8 interfaceTransparentColour{};
  std::int32_t backInVideoMemory = 0;
  std::int32_t driverHas3d = 0;

  // Scene settings.
  std::int32_t fogOn = 0;
  std::int32_t fogSecond = 0;
  float* fogColour = nullptr;  // three floats
  float fogStart = 50.0f;
  float fogEnd = 200.0f;
  float fogFactor = 1.0f;
  std::int32_t reserved12 = 0;
  std::int32_t zBufferPresent = 0;

  // Handlers bound by game code.
  QxMouseHandler onMouseMove = nullptr;
  QxInputLanguageHandler onInputLanguage = nullptr;
  QxCharHandler onChar = nullptr;

  // Device objects.
  std::unique_ptr<QxDeviceMaterial> defaultMaterial;         // hardware path
  std::shared_ptr<QxMaterial> softwareDefaultMaterial;       // software path, with its ramp
  float ambient[3] = {};
  std::int32_t zBufferInVideoMemory = 0;
  std::shared_ptr<platform::Direct3D> direct3d;
  std::shared_ptr<platform::Device3D> device;
  std::shared_ptr<platform::Surface> zBuffer;
  float softwareAmbient = 0.0f;
};

// Process-wide engine flags and settings (all zero at load unless said).
struct QxEngineState {
  std::int32_t ready = 0;
  std::int32_t quit = 0;
  std::int32_t active = 0;
  std::int32_t fullScreen = 0;
  std::int32_t hardwareRendering = 1;
  std::int32_t joysticksPresent = 0;
  std::int32_t joystickPolling = 0;

  std::int32_t allowInputLanguageChange = 0;
  std::int32_t gameMouseDrag = 0;
  std::int32_t cdEnabled = 1;
  std::int32_t selectedDriver = -1;
  std::int32_t softwareHalfHeight = 0;
  std::int32_t softwareInterlaced = 0;
  std::int32_t spriteLockPitch = 0;
  std::int32_t renderPassSetting = 0;
  std::int32_t destroyingWindow = 0;  // the engine itself is destroying the window

  // The display request of QxEngineInit.
  std::int32_t requestedBitsPerPixel = 0;
  std::int32_t requestedWidth = 0;
  std::int32_t requestedHeight = 0;

  // Display state read back by the getters; set by the display set-up.
  std::int32_t displayBitsPerPixel = 0;
  std::int32_t pixelFormatCode = 0;

  // Per-frame render counters.
  std::int32_t statPolygons = 0;
  std::int32_t statSecond = 0;
  std::int32_t statVertices = 0;

  platform::WindowHandle mainWindow = 0;
};

extern QxEngineState g_qx;
extern QxWorld* g_world;

// The engine's standard entry test: ready and a world exists.
inline bool QxEngineHasWorld() { return g_qx.ready && g_world; }

// Frees a world record and what it owns (key and mouse-button records, fog colour, draw-list head).
void QxWorldDelete(QxWorld* world);
