// Windows and their message queue: the part of the backend that the engine's
// application frame talks to. Message numbers and the packing of their two
// words follow the classic desktop conventions the engine was designed on.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using WindowHandle = std::uintptr_t;  // 0 = no window
using WindowProc = std::intptr_t (*)(WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam);

namespace msg {
constexpr std::uint32_t Create = 0x0001;
constexpr std::uint32_t Destroy = 0x0002;
constexpr std::uint32_t Move = 0x0003;  // lParam: client x (low 16 bits), y (high 16 bits)
constexpr std::uint32_t Size = 0x0005;
constexpr std::uint32_t SetFocus = 0x0007;
constexpr std::uint32_t KillFocus = 0x0008;
constexpr std::uint32_t Paint = 0x000F;
constexpr std::uint32_t Close = 0x0010;
constexpr std::uint32_t Quit = 0x0012;
constexpr std::uint32_t ActivateApp = 0x001C;  // wParam: 1 activated, 0 deactivated
constexpr std::uint32_t InputLangChangeRequest = 0x0050;
constexpr std::uint32_t KeyDown = 0x0100;  // wParam: virtual-key code; lParam bit 30: key was down
constexpr std::uint32_t KeyUp = 0x0101;
constexpr std::uint32_t Char = 0x0102;  // wParam: character code (a byte of the stored encoding)
constexpr std::uint32_t DeadChar = 0x0103;
constexpr std::uint32_t SysKeyDown = 0x0104;
constexpr std::uint32_t SysKeyUp = 0x0105;
constexpr std::uint32_t Command = 0x0111;
constexpr std::uint32_t MouseMove = 0x0200;  // lParam: x (low 16 bits), y (high 16 bits)
constexpr std::uint32_t LButtonDown = 0x0201;
constexpr std::uint32_t LButtonUp = 0x0202;
constexpr std::uint32_t LButtonDblClk = 0x0203;
constexpr std::uint32_t RButtonDown = 0x0204;
constexpr std::uint32_t RButtonUp = 0x0205;
constexpr std::uint32_t RButtonDblClk = 0x0206;
constexpr std::uint32_t MouseWheel = 0x020A;
constexpr std::uint32_t FirstRegistered = 0xC000;  // registerWindowMessage hands out numbers from here
}  // namespace msg

// Packs a client position the way mouse and move messages carry it.
constexpr std::intptr_t packPoint(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y) & 0xFFFFu) << 16 |
                                    (static_cast<std::uint32_t>(x) & 0xFFFFu));
}
// lParam bit 30 of a key-down: the key was already down (keyboard auto-repeat).
constexpr std::intptr_t kKeyWasDown = std::intptr_t{1} << 30;

struct Message {
  WindowHandle window = 0;
  std::uint32_t id = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

enum class WindowStyle { Popup, Overlapped };

struct WindowClass {
  std::string name;
  WindowProc proc = nullptr;
  std::uint32_t style = 0;
  std::uint32_t background = 0;  // 0x00BBGGRR
};

// Registers a class by name; false when the name is taken or the procedure is null.
bool registerWindowClass(const WindowClass& windowClass);
// Forgets a class; false when it is unknown or a window of it still exists.
bool unregisterWindowClass(const std::string& name);

// Creates a hidden window of a registered class; the procedure receives Create before this
// returns. Returns 0 when the class is unknown or the backend cannot make a window.
WindowHandle createWindow(const std::string& className, const std::string& title, WindowStyle style,
                          int x, int y, int width, int height);
// Shows a window; the backend then delivers focus and activation as messages.
void showWindow(WindowHandle window);
// Resizes a window's outer frame (the headless backend only records it).
void setWindowSize(WindowHandle window, int width, int height);
// Sends Destroy to the window's procedure, then forgets the window; false when unknown.
bool destroyWindow(WindowHandle window);
bool windowExists(WindowHandle window);
std::string windowTitle(WindowHandle window);
// The oldest window that still exists, or 0.
WindowHandle firstWindow();
// Client-area size of the window as the backend shows it (the window size when headless).
void windowClientSize(WindowHandle window, int& width, int& height);

// Takes the next message of the thread's queue, gathering the backend's native events
// first; false when the queue is empty. Never blocks.
bool peekMessage(Message& message);
// Posts the character messages a key-down produces (a no-op for other messages).
void translateMessage(const Message& message);
// Calls the procedure of the message's window; 0 for a message without a live window.
std::intptr_t dispatchMessage(const Message& message);
// Calls the window's procedure at once.
std::intptr_t sendMessage(WindowHandle window, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);
// Appends a message to the queue.
void postMessage(WindowHandle window, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);
// Appends Quit to the queue.
void postQuitMessage(int exitCode);
// Default processing: Close destroys the window; everything else answers 0.
std::intptr_t defWindowProc(WindowHandle window, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);
// The same name always yields the same number, at or above msg::FirstRegistered.
std::uint32_t registerWindowMessage(const std::string& name);

// Mouse capture: while set, pointer events keep coming when the pointer leaves the window.
void setCapture(WindowHandle window);
void releaseCapture();
WindowHandle capturedWindow();

// Single-instance test: takes a per-user lock named after the title for the rest of the
// process. Returns false when another holder has it (another instance is running).
bool acquireInstanceLock(const std::string& title);
// The lock file of a title (under the user's runtime folder).
std::string instanceLockPath(const std::string& title);
// Gives the lock back (tests, and a second engine run in the same process).
void releaseInstanceLock();

// The description of the input method of the current keyboard layout in the stored encoding
// (Big5), as an input-method bar shows it; empty when the backend knows none.
std::string inputMethodDescription();

}  // namespace platform
