// The engine's core: handles, engine-wide flags and settings, error boxes, the application
// frame (entry, window procedure, message pump, key and mouse tables), engine start and
// shutdown, the main loop and its eight timer slots. Every operation tests the engine's
// ready flag first and returns its failure value (0, null, -1 or -1.0) when it is clear.
#pragma once

#include <cstdint>

#include "platform/window.h"

using QxHandle = std::uint32_t;

// Handle kinds (top byte) and the three families that or a tag into the slot.
constexpr QxHandle kQxKindFrameChain = 0x01000000;
constexpr QxHandle kQxKindNode = 0x02000000;
constexpr QxHandle kQxKindMaterial = 0x03000000;
constexpr QxHandle kQxKindViewport = 0x04000000;
constexpr QxHandle kQxKindModel = 0x05000000;
constexpr QxHandle kQxKindTerrain = 0x06000000;
constexpr QxHandle kQxKindUiWindow = 0x09000000;
constexpr QxHandle kQxKindUiFrame = 0x0A000000;
constexpr QxHandle kQxKindUiGroup = 0x0B000000;
constexpr QxHandle kQxKindAttachModel = 0x11000000;
constexpr QxHandle kQxTagWave = 0x0E000000;
constexpr QxHandle kQxTagMovie = 0x0F000000;
constexpr QxHandle kQxTagSprite = 0x10000000;

// The handle with its 24 slot bits cleared.
QxHandle QxHandleKind(QxHandle handle);

// ---- Error boxes ----
// Flips to the desktop surface when a display exists, then shows an OK box; returns its result.
int QxMessageBox(const char* caption, const char* text);
// Formats (at most 255 characters) and shows the box "Error message"; the engine goes on.
void QxErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats and shows the box "Fatal message", then shuts the engine down (QxEngineShutdown(0)).
void QxFatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Engine-wide setters and getters ----
void QxAppAllowInputLanguageChange(int allow);    // lets input-language change requests through
platform::WindowHandle QxAppGetWindow();          // the main window, 0 before it exists
int QxCpuHasSse();                                // start-up probe results
int QxCpuHasSse2();
void QxDisplaySetSoftwareQuality(int halfHeight, int interlaced);
void QxDisplaySelectDriver(int index);            // driver for the next display set-up; -1 = first 3D one
int QxDisplayGetPixelFormat();                    // 0 at 8 bits, the 16-bit format code, else 6
QxHandle QxViewportGetCamera(QxHandle viewport);  // camera node handle of a viewport (0 = current), or 0
QxHandle QxViewportGetCurrentCamera();
float QxCameraGetFieldOfView(QxHandle node);      // -1.0 when not ready or not a camera with a payload
void QxGetRenderStats(int* polygons, int* second, int* vertices);
QxHandle QxNodeGetMaterial(QxHandle node);        // material handle of the node's payload, or 0
void QxAppSetGameMouseDrag(int flag);             // a double click also starts a held-button state
void QxCdSetEnabled(int flag);                    // whether sound start-up opens CD audio
int QxSpriteGetLockPitch();                       // row pitch of the sprite frame last locked

// ---- Application frame ----
// The game's main function, called once by the entry with the argument table.
using QxGameMain = int (*)(int argumentCount, char** arguments);
// The process entry: registers the window class "Qx3DCVEXO", builds the argument table
// (at most 32 entries, the program name first), calls the game's main, cleans up; returns 0.
int QxAppEntry(int argc, const char* const* argv, QxGameMain gameMain);
// The window procedure of the class "Qx3DCVEXO".
std::intptr_t QxAppWindowProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam);
// Offered every message first; 1 when it consumed the message.
int QxAppMessageHook(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// Dispatches every pending message; Quit sets the quit flag.
void QxAppPumpMessages();

using QxKeyHandler = void (*)(int key, int down);
using QxMouseHandler = void (*)(int x, int y);
using QxCharHandler = void (*)(int character);
using QxInputLanguageHandler = void (*)();

// Binds a handler to key % 256 (pressed state cleared); 0 when not ready or no world.
int QxKeyBind(int key, QxKeyHandler handler, int autoRepeat);
// The pressed state of key % 256; 0 when unbound, not ready or no world.
int QxKeyIsDown(int key);
// Button 0 left, 1 right (others ignored): replaces all four handlers.
void QxMouseSetButtonHandlers(int button, QxMouseHandler onPress, QxMouseHandler onDrag, QxMouseHandler onRelease,
                              QxMouseHandler onDoubleClick);
void QxMouseSetMoveHandler(QxMouseHandler handler);
// The stored mouse position in client pixels (each output optional; nothing before the engine is ready).
void QxMouseGetPosition(int* x, int* y);
// Stores the position and moves the system pointer there; 1, or 0 before the engine is ready.
int QxMouseSetPosition(int x, int y);
void QxWorldSetCharHandler(QxCharHandler handler);
void QxWorldSetInputLanguageHandler(QxInputLanguageHandler handler);

// ---- Engine start, main loop and timer slots ----
void QxEngineSelectRenderer(int hardware);  // before init: 1 Direct3D-style device, 0 software rasteriser
// Starts the engine and creates the world and its window; 1 when ready, 0 on failure.
int QxEngineInit(int fullScreen, const char* title, int width, int height, int bitsPerPixel);
// The main loop: pumps messages and runs the timer slots until the quit flag is set.
void QxEngineRun(int runTimers);
void QxEngineSetQuit(int flag);
int QxEngineIsQuitting();        // 1 also when the engine is not ready
void QxEngineSetActive(int inactive);
int QxEngineIsReady();
// Tears everything down; does nothing when not ready or without a world.
void QxEngineShutdown(int closeWindow);

using QxTimerCallback = void (*)(int periods);
// Slot 0-7 (others ignored): arms the slot at `rate` calls per second.
void QxTimerSet(int slot, float rate, QxTimerCallback callback, int catchUp);
// One pass over the eight slots.
void QxTimerRunSlots();
double QxTimeNow();           // the performance counter, in counter units
double QxTimeSince(double t); // seconds since t

struct QxWorld;
QxWorld* QxWorldGet();  // the world record, null when none exists
QxWorld* QxWorldCreate(const char* title, int x, int y, int width, int height);
QxWorld* QxWorldAlloc(const char* title, int x, int y, int width, int height);
void QxWorldFree(int closeWindow);
