/*
 * Keeps the windows, their classes and one message queue in a single state made on first use, and
 * hands drawing and native events to the backend. A window is made from a registered class whose
 * procedure is copied into the window's record, so sendMessage, dispatchMessage and defWindowProc
 * all reach the procedure through the handle alone. peekMessage calls postDueScriptedEvents, asks
 * the backend to gather events only when the queue is empty, then takes the front message;
 * translateMessage follows the Shift key and queues Char messages behind key-downs. A per-user
 * lock file held with flock tells whether another instance runs.
 */
#include "platform/window.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <deque>
#include <map>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/input_script.h"
#include "platform/keys.h"

namespace platform {
namespace {

// Width and height come from createWindow or setWindowSize and are what windowClientSize reports.
struct WindowRecord {
  std::string className;
  std::string title;
  WindowProc proc = nullptr;
  int width = 0;
  int height = 0;
};

// All windows and the queue belong to the main thread, as on the original platform.
struct WindowSystem {
  std::map<std::string, WindowClass> classes;
  std::unordered_map<WindowHandle, WindowRecord> windows;
  std::deque<Message> queue;
  std::map<std::string, std::uint32_t> registeredMessages;
  // Handles only grow from 0x100, so 0 keeps meaning no window and a destroyed window's number is
  // not handed out again.
  WindowHandle nextHandle = 0x100;
  WindowHandle capture = 0;
  // Set and cleared by translateMessage on Shift down and up; it picks the case of letters.
  bool shiftDown = false;
};

WindowSystem& system() {
  static WindowSystem instance;
  return instance;
}

WindowRecord* findWindow(WindowHandle window) {
  auto& windows = system().windows;
  auto it = windows.find(window);
  return it == windows.end() ? nullptr : &it->second;
}

// The character a key produces, or 0; letters follow the shift key.
int characterOfKey(std::uint32_t key, bool shift, bool printable) {
  switch (key) {
    case vk::Back: return 8;
    case vk::Tab: return 9;
    case vk::Return: return 13;
    case vk::Escape: return 27;
    default: break;
  }
  if (!printable) return 0;
  // Letter keys arrive as upper case codes: 'A' (65) without Shift gives 65 + 32 = 97, 'a'.
  if (key >= 'A' && key <= 'Z') return shift ? static_cast<int>(key) : static_cast<int>(key) + ('a' - 'A');
  if (key >= '0' && key <= '9') return static_cast<int>(key);
  if (key == vk::Space) return ' ';
  return 0;
}

}  // namespace

bool registerWindowClass(const WindowClass& windowClass) {
  if (!windowClass.proc || windowClass.name.empty()) return false;
  return system().classes.emplace(windowClass.name, windowClass).second;
}

bool unregisterWindowClass(const std::string& name) {
  auto& sys = system();
  for (const auto& [handle, record] : sys.windows)
    if (record.className == name) return false;
  return sys.classes.erase(name) > 0;
}

WindowHandle createWindow(const std::string& className, const std::string& title, WindowStyle style, int x,
                          int y, int width, int height) {
  auto& sys = system();
  auto cls = sys.classes.find(className);
  if (cls == sys.classes.end()) return 0;
  // The number is taken before the backend tries, so a failed open still uses one up.
  const WindowHandle handle = sys.nextHandle++;
  if (!backend().openWindow(handle, title, style, width, height)) return 0;
  sys.windows.emplace(handle, WindowRecord{className, title, cls->second.proc, width, height});
  // The procedure may destroy the window while handling Create, so the record is looked up again
  // before Move and before the handle is returned. Move carries packPoint(x, y): x 10, y 20 gives
  // 0x0014000A.
  sendMessage(handle, msg::Create, 0, 0);
  if (findWindow(handle)) sendMessage(handle, msg::Move, 0, packPoint(x, y));
  return findWindow(handle) ? handle : 0;
}

void showWindow(WindowHandle window) {
  if (findWindow(window)) backend().showWindow(window);
}

void setWindowSize(WindowHandle window, int width, int height) {
  if (auto* record = findWindow(window)) {
    record->width = width;
    record->height = height;
    backend().resizeWindow(window, width, height);
  }
}

bool destroyWindow(WindowHandle window) {
  if (!findWindow(window)) return false;
  // Destroy goes out while the record still exists, so the procedure can still query the window;
  // capture is cleared so capturedWindow never names a forgotten handle.
  sendMessage(window, msg::Destroy, 0, 0);
  auto& sys = system();
  if (sys.capture == window) sys.capture = 0;
  backend().closeWindow(window);
  sys.windows.erase(window);
  return true;
}

bool windowExists(WindowHandle window) { return findWindow(window) != nullptr; }

std::string windowTitle(WindowHandle window) {
  const auto* record = findWindow(window);
  return record ? record->title : std::string();
}

WindowHandle firstWindow() {
  WindowHandle first = 0;
  for (const auto& [handle, record] : system().windows)
    if (!first || handle < first) first = handle;
  return first;
}

void windowClientSize(WindowHandle window, int& width, int& height) {
  const auto* record = findWindow(window);
  width = record ? record->width : 0;
  height = record ? record->height : 0;
}

bool peekMessage(Message& message) {
  auto& sys = system();
  postDueScriptedEvents();
  // The backend is asked only when nothing is queued, so posted messages are taken before new
  // native events.
  if (sys.queue.empty()) backend().gatherEvents();
  if (sys.queue.empty()) return false;
  message = sys.queue.front();
  sys.queue.pop_front();
  return true;
}

void translateMessage(const Message& message) {
  auto& sys = system();
  const bool down = message.id == msg::KeyDown || message.id == msg::SysKeyDown;
  const bool up = message.id == msg::KeyUp || message.id == msg::SysKeyUp;
  if (message.wParam == vk::Shift) {
    if (down) sys.shiftDown = true;
    if (up) sys.shiftDown = false;
  }
  // SysKeyDown still updates Shift above but produces no character.
  if (message.id != msg::KeyDown) return;
  const int character =
      characterOfKey(static_cast<std::uint32_t>(message.wParam), sys.shiftDown, backend().translatesPrintableKeys());
  // The Char goes to the back of the queue with the key's lParam, after whatever was already
  // posted.
  if (character) postMessage(message.window, msg::Char, static_cast<std::uintptr_t>(character), message.lParam);
}

std::intptr_t dispatchMessage(const Message& message) {
  return sendMessage(message.window, message.id, message.wParam, message.lParam);
}

std::intptr_t sendMessage(WindowHandle window, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
  const auto* record = findWindow(window);
  if (!record) return 0;
  return record->proc(window, id, wParam, lParam);
}

void postMessage(WindowHandle window, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
  system().queue.push_back(Message{window, id, wParam, lParam});
}

void postQuitMessage(int exitCode) { postMessage(0, msg::Quit, static_cast<std::uintptr_t>(exitCode), 0); }

std::intptr_t defWindowProc(WindowHandle window, std::uint32_t id, std::uintptr_t, std::intptr_t) {
  if (id == msg::Close) destroyWindow(window);
  return 0;
}

std::uint32_t registerWindowMessage(const std::string& name) {
  auto& registered = system().registeredMessages;
  auto it = registered.find(name);
  if (it != registered.end()) return it->second;
  // Numbers follow the count of names so far: the first name gets 0xC000, the second 0xC001; names
  // are never removed, so each keeps its number.
  const auto id = static_cast<std::uint32_t>(msg::FirstRegistered + registered.size());
  registered.emplace(name, id);
  return id;
}

void setCapture(WindowHandle window) { system().capture = window; }
void releaseCapture() { system().capture = 0; }
WindowHandle capturedWindow() { return system().capture; }

namespace {
int instanceLockFd = -1;
}  // namespace

std::string instanceLockPath(const std::string& title) {
  std::string safe;
  // Every byte other than a letter, digit, '.' or '-' becomes '_': "My Game" gives "My_Game".
  for (unsigned char c : title) safe += (std::isalnum(c) || c == '.' || c == '-') ? static_cast<char>(c) : '_';
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset or empty XDG_RUNTIME_DIR falls back to /tmp; the user id keeps users' locks apart.
  const std::string folder = (runtime && *runtime) ? runtime : "/tmp";
  return folder + "/calvadrine-" + std::to_string(getuid()) + "-" + safe + ".lock";
}

bool acquireInstanceLock(const std::string& title) {
  // Already held by this process: no second open.
  if (instanceLockFd >= 0) return true;
  const int fd = ::open(instanceLockPath(title).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no place for a lock: do not stop the player from running
  // LOCK_NB makes a held lock fail at once instead of waiting; the descriptor stays open to keep
  // the lock, and O_CLOEXEC keeps child processes from inheriting it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  instanceLockFd = fd;
  return true;
}

void releaseInstanceLock() {
  if (instanceLockFd < 0) return;
  ::flock(instanceLockFd, LOCK_UN);
  ::close(instanceLockFd);
  // Reset so a later acquireInstanceLock opens and locks the file again.
  instanceLockFd = -1;
}

std::string inputMethodDescription() { return backend().inputMethodDescription(); }

}  // namespace platform
