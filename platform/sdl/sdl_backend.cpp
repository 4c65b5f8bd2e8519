/*
 * Runs the engine's windows on SDL, one SDL window per engine handle, whose renderer and streaming
 * texture are made when the first frame is shown. Frames presented on the constructing thread are
 * drawn at once. Frames from other threads wait in a single pending slot that gatherEvents draws
 * after turning SDL events into engine messages. Pointer positions are scaled between the shown
 * size and the engine's size, and PointerWarp gives back a warp's exact position for the motion it
 * causes.
 */
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/pointer_warp.h"
#include "platform/run_options.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

// The machine SDL runs on: the reference machine at the real desktop's size and depth.
DisplayHardware describeMachine() {
  DisplayHardware machine = referenceDisplayHardware();
  SDL_DisplayMode desktop;
  // If SDL cannot report the desktop, the reference hardware is returned unchanged.
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return machine;
  DriverHardware& driver = machine.drivers.front();
  const int bits = SDL_BITSPERPIXEL(desktop.format);
  // A 15-bit desktop reports depth 16 with the 555 format; 24-bit and deeper desktops report depth
  // 32 with Xrgb8888.
  driver.desktop = DisplayMode{desktop.w, desktop.h, bits <= 16 ? 16 : 32};
  driver.desktopFormat = bits == 15 ? formats::Rgb555 : bits == 16 ? formats::Rgb565 : formats::Xrgb8888;
  for (int depth : {8, 16, 32}) {
    const DisplayMode mode{desktop.w, desktop.h, depth};
    // Desktop-size modes at 8, 16 and 32 bits are added only when not already listed.
    if (std::find(driver.modes.begin(), driver.modes.end(), mode) == driver.modes.end()) driver.modes.push_back(mode);
  }
  return machine;
}

// A real window per engine window; SDL events become the engine's messages. Pointer
// positions are scaled from the window to the size the engine asked for, since a window
// may be shown larger than the 640x480 picture it presents. Frames are drawn on the main
// thread; one presented from another thread is shown at the next gathering of events.
class SdlBackend final : public Backend {
 public:
  // The constructing thread counts as the main thread: present draws immediately only there, so
  // the backend has to be made on the thread that gathers events.
  SdlBackend() : machine_(describeMachine()), mainThread_(std::this_thread::get_id()) {}

  ~SdlBackend() override {
    // Only Wait and Cross cursors are created by this class; SDL's default arrow is not freed.
    for (auto& [sdlCursor, made] : cursors_) SDL_FreeCursor(made);
    for (auto& [handle, window] : windows_) destroy(window);
    // Balances the SDL_InitSubSystem call in makeSdlBackend.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  const char* name() const override { return "sdl"; }

  bool openWindow(WindowHandle window, const std::string& title, WindowStyle style, int width,
                  int height) override {
    // Windows start hidden until showWindow, and the user can resize any of them, which is why
    // pointer positions are scaled.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (style == WindowStyle::Popup) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, flags);
    if (!sdl) return false;
    // The requested size becomes the engine's coordinate space; renderer and texture stay null
    // until show needs them.
    windows_[window] = OpenWindow{sdl, width, height, nullptr, nullptr, 0, 0, FrameLayout::Rgb24};
    return true;
  }

  void showWindow(WindowHandle window) override {
    if (auto* open = find(window)) {
      SDL_ShowWindow(open->sdl);
      SDL_RaiseWindow(open->sdl);
      // Focus events follow from SDL; a window manager that gives none still starts the game.
      postMessage(window, msg::ActivateApp, 1, 0);
      postMessage(window, msg::SetFocus, 0, 0);
    }
  }

  void resizeWindow(WindowHandle window, int width, int height) override {
    if (auto* open = find(window)) {
      open->width = width;
      open->height = height;
      SDL_SetWindowSize(open->sdl, width, height);
    }
  }

  void closeWindow(WindowHandle window) override {
    if (auto* open = find(window)) {
      // The SDL objects are destroyed while the map entry still holds them; erasing it first would
      // lose them.
      destroy(*open);
      windows_.erase(window);
    }
  }

  void gatherEvents() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event);
    std::optional<Pending> pending;
    {
      std::lock_guard lock(pendingMutex_);
      // Swapping under the lock empties the slot and lets the drawing below run without blocking a
      // presenting thread.
      pending.swap(pending_);
    }
    // Only the latest frame from another thread is drawn; frames it replaced are never shown.
    if (pending) show(pending->window, pending->frame.view());
    postQuitWhenLimitReached();
  }

  const DisplayHardware& displayHardware() const override { return machine_; }

  void present(WindowHandle window, const FrameView& frame) override {
    if (std::this_thread::get_id() == mainThread_) {
      show(window, frame);
      return;
    }
    std::lock_guard lock(pendingMutex_);
    // The slot's Frame is reassigned rather than rebuilt, so its pixel storage is reused from one
    // off-thread frame to the next.
    if (!pending_) pending_.emplace();
    pending_->window = window;
    pending_->frame.assign(frame);
  }

  void setSystemCursor(SystemCursor cursor) override {
    if (cursor == SystemCursor::None) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    SDL_Cursor* shown = SDL_GetDefaultCursor();  // the arrow
    if (cursor != SystemCursor::Arrow) {
      const SDL_SystemCursor id = cursor == SystemCursor::Wait ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_CROSSHAIR;
      // Each cursor kind is created once and cached; if SDL cannot create it, the default arrow is
      // shown instead.
      SDL_Cursor*& made = cursors_[id];
      if (!made) made = SDL_CreateSystemCursor(id);
      if (made) shown = made;
    }
    if (shown) SDL_SetCursor(shown);
    SDL_ShowCursor(SDL_ENABLE);
  }

  void setCursorPosition(WindowHandle window, int x, int y) override {
    auto* open = find(window);
    if (!open || open->width <= 0 || open->height <= 0) return;
    int shownWidth = 0, shownHeight = 0;
    SDL_GetWindowSize(open->sdl, &shownWidth, &shownHeight);
    // Engine 640x480 shown at 960x720: x 101 becomes 151, which scales back to 100, so the record
    // below lets the motion report 101.
    const int shownX = x * shownWidth / open->width, shownY = y * shownHeight / open->height;
    // Recorded before warping, so the motion event SDL sends for this warp can be claimed in
    // translate.
    warp_.record(window, shownX, shownY, x, y);
    SDL_WarpMouseInWindow(open->sdl, shownX, shownY);
  }

  bool translatesPrintableKeys() const override { return false; }

  void showMessageBox(const std::string& caption, const std::string& text) override {
    const RunOptions& run = runOptions();
    // With no window open, or with a frame or tick limit set, the box is skipped, since it would
    // wait until dismissed.
    if (windows_.empty() || run.frameLimit > 0 || run.tickLimit > 0) return;  // unattended runs never wait on a box
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
  }

 private:
  struct OpenWindow {
    SDL_Window* sdl;
    int width;
    int height;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    int textureWidth;
    int textureHeight;
    FrameLayout textureLayout;
  };
  struct Pending {
    WindowHandle window = 0;
    Frame frame;
  };

  static void destroy(OpenWindow& window) {
    if (window.texture) SDL_DestroyTexture(window.texture);
    if (window.renderer) SDL_DestroyRenderer(window.renderer);
    SDL_DestroyWindow(window.sdl);
  }

  static Uint32 textureFormatOf(FrameLayout layout) {
    switch (layout) {
      case FrameLayout::Rgb565: return SDL_PIXELFORMAT_RGB565;
      case FrameLayout::Rgb555: return SDL_PIXELFORMAT_RGB555;
      case FrameLayout::Rgb24: break;
    }
    return SDL_PIXELFORMAT_RGB24;
  }

  // Draws a frame into the window, scaled to it with its proportions kept; the frame's
  // 16-bit rows go to a texture of their own layout as they stand.
  void show(WindowHandle window, const FrameView& frame) {
    auto* open = find(window);
    // A frame for an unknown handle goes to the first window in the map, if any is open.
    if (!open && !windows_.empty()) open = &windows_.begin()->second;
    if (!open || frame.width <= 0 || frame.height <= 0) return;
    // If the renderer cannot be created, the frame is dropped and creation is tried again with the
    // next frame.
    if (!open->renderer) open->renderer = SDL_CreateRenderer(open->sdl, -1, 0);
    if (!open->renderer) return;
    // The texture is rebuilt only when size or layout changes, e.g. when 565 rows give way to
    // converted Rgb24.
    if (!open->texture || open->textureWidth != frame.width || open->textureHeight != frame.height ||
        open->textureLayout != frame.layout) {
      if (open->texture) SDL_DestroyTexture(open->texture);
      open->texture = SDL_CreateTexture(open->renderer, textureFormatOf(frame.layout), SDL_TEXTUREACCESS_STREAMING,
                                        frame.width, frame.height);
      open->textureWidth = frame.width;
      open->textureHeight = frame.height;
      open->textureLayout = frame.layout;
      // The logical size makes SDL scale the frame to the window with its proportions kept; the
      // black clear below fills any bars.
      SDL_RenderSetLogicalSize(open->renderer, frame.width, frame.height);
    }
    if (!open->texture) return;
    // The frame's own pitch is passed, so surface rows with padding are read without repacking.
    SDL_UpdateTexture(open->texture, nullptr, frame.pixels, frame.pitch);
    SDL_SetRenderDrawColor(open->renderer, 0, 0, 0, 255);
    SDL_RenderClear(open->renderer);
    SDL_RenderCopy(open->renderer, open->texture, nullptr, nullptr);
    SDL_RenderPresent(open->renderer);
  }

  OpenWindow* find(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
  }

  WindowHandle handleOf(Uint32 sdlId) const {
    // A linear search; an event for an unknown SDL window goes to the first engine window, or to
    // handle 0 when none is open.
    for (const auto& [handle, window] : windows_)
      if (SDL_GetWindowID(window.sdl) == sdlId) return handle;
    return windows_.empty() ? 0 : windows_.begin()->first;
  }

  std::intptr_t scaledPoint(WindowHandle handle, int x, int y) {
    auto* open = find(handle);
    if (open) {
      int shownWidth = 0, shownHeight = 0;
      SDL_GetWindowSize(open->sdl, &shownWidth, &shownHeight);
      if (shownWidth > 0 && shownHeight > 0) {
        // Division truncates: at 1280 shown over 640 engine width, shown x 201 becomes 100.
        x = x * open->width / shownWidth;
        y = y * open->height / shownHeight;
      }
    }
    return packPoint(x, y);
  }

  void translate(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        // A request to quit the application becomes a Close for every open window.
        for (const auto& [handle, window] : windows_) postMessage(handle, msg::Close, 0, 0);
        break;
      case SDL_WINDOWEVENT: {
        const WindowHandle handle = handleOf(event.window.windowID);
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE: postMessage(handle, msg::Close, 0, 0); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            postMessage(handle, msg::ActivateApp, 1, 0);
            postMessage(handle, msg::SetFocus, 0, 0);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            postMessage(handle, msg::KillFocus, 0, 0);
            postMessage(handle, msg::ActivateApp, 0, 0);
            break;
          case SDL_WINDOWEVENT_MOVED:
            postMessage(handle, msg::Move, 0, packPoint(event.window.data1, event.window.data2));
            break;
          case SDL_WINDOWEVENT_EXPOSED: postMessage(handle, msg::Paint, 0, 0); break;
          default: break;
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const std::uint8_t key = sdl::virtualKeyOf(event.key.keysym.sym);
        if (!key) break;
        // A key pressed with Alt held becomes a system-key message, except key 0x12 itself, which
        // stays an ordinary key message.
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0 && key != 0x12;
        const bool down = event.type == SDL_KEYDOWN;
        const std::uint32_t id = down ? (alt ? msg::SysKeyDown : msg::KeyDown) : (alt ? msg::SysKeyUp : msg::KeyUp);
        postMessage(handleOf(event.key.windowID), id, key, event.key.repeat ? kKeyWasDown : 0);
        break;
      }
      case SDL_TEXTINPUT:
        // Typed text reaches the game in its stored encoding, one character message a byte:
        // a double-byte character as its lead byte, then its trail byte. Characters Big5 lacks
        // and control characters are left out.
        for (const char32_t code : utf8ToUnicode(event.text.text)) {
          if (code < 0x20 || code == 0x7F) continue;
          for (const char byte : unicodeToText(code, TextEncoding::Big5))
            postMessage(handleOf(event.text.windowID), msg::Char, static_cast<unsigned char>(byte), 0);
        }
        break;
      case SDL_MOUSEMOTION: {
        const WindowHandle handle = handleOf(event.motion.windowID);
        // A motion that lands exactly on the recorded warp reports the warp's engine position and
        // uses up the record; any other motion is scaled.
        const auto warped = warp_.claim(handle, event.motion.x, event.motion.y);
        postMessage(handle, msg::MouseMove, 0,
                    warped ? packPoint(warped->first, warped->second) : scaledPoint(handle, event.motion.x, event.motion.y));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool left = event.button.button == SDL_BUTTON_LEFT;
        if (!left && event.button.button != SDL_BUTTON_RIGHT) break;
        const WindowHandle handle = handleOf(event.button.windowID);
        std::uint32_t id;
        // A release always gives the plain up message; a press with an SDL click count of two or
        // more gives the double-click message instead of a down.
        if (event.type == SDL_MOUSEBUTTONUP)
          id = left ? msg::LButtonUp : msg::RButtonUp;
        else if (event.button.clicks >= 2)
          id = left ? msg::LButtonDblClk : msg::RButtonDblClk;
        else
          id = left ? msg::LButtonDown : msg::RButtonDown;
        postMessage(handle, id, 0, scaledPoint(handle, event.button.x, event.button.y));
        break;
      }
      default: break;
    }
  }

  DisplayHardware machine_;
  std::thread::id mainThread_;
  std::unordered_map<WindowHandle, OpenWindow> windows_;
  std::unordered_map<SDL_SystemCursor, SDL_Cursor*> cursors_;
  // Guards only pending_, the one member that present touches off the main thread.
  std::mutex pendingMutex_;
  std::optional<Pending> pending_;
  // The last pointer warp, claimed by the first motion event that lands exactly on it.
  PointerWarp warp_;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // Text input is started so that typed characters arrive as SDL_TEXTINPUT events, which become
  // the Char messages.
  SDL_StartTextInput();
  return std::make_unique<SdlBackend>();
}

}  // namespace platform
