#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/sdl/sdl_keys.h"

namespace platform {
namespace {

// A real window per engine window; SDL events become the engine's messages. Pointer
// positions are scaled from the window to the size the engine asked for, since a window
// may be shown larger than the 640x480 picture it presents.
class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override {
    for (auto& [handle, window] : windows_) SDL_DestroyWindow(window.sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  const char* name() const override { return "sdl"; }

  bool openWindow(WindowHandle window, const std::string& title, WindowStyle style, int width,
                  int height) override {
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (style == WindowStyle::Popup) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, flags);
    if (!sdl) return false;
    windows_[window] = OpenWindow{sdl, width, height};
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
      SDL_DestroyWindow(open->sdl);
      windows_.erase(window);
    }
  }

  void gatherEvents() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event);
  }

  bool translatesPrintableKeys() const override { return false; }

  void showMessageBox(const std::string& caption, const std::string& text) override {
    const char* limit = std::getenv("CALVADRINE_FRAME_LIMIT");
    if (windows_.empty() || (limit && *limit)) return;  // unattended runs never wait on a box
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
  }

 private:
  struct OpenWindow {
    SDL_Window* sdl;
    int width;
    int height;
  };

  OpenWindow* find(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
  }

  WindowHandle handleOf(Uint32 sdlId) const {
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
        x = x * open->width / shownWidth;
        y = y * open->height / shownHeight;
      }
    }
    return packPoint(x, y);
  }

  void translate(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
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
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0 && key != 0x12;
        const bool down = event.type == SDL_KEYDOWN;
        const std::uint32_t id = down ? (alt ? msg::SysKeyDown : msg::KeyDown) : (alt ? msg::SysKeyUp : msg::KeyUp);
        postMessage(handleOf(event.key.windowID), id, key, event.key.repeat ? kKeyWasDown : 0);
        break;
      }
      case SDL_TEXTINPUT:
        // Only single-byte text reaches the game here; wider text needs the font layer's
        // conversion to the stored encoding.
        for (const char* c = event.text.text; *c; ++c)
          if (static_cast<unsigned char>(*c) >= 0x20 && static_cast<unsigned char>(*c) < 0x80)
            postMessage(handleOf(event.text.windowID), msg::Char, static_cast<unsigned char>(*c), 0);
        break;
      case SDL_MOUSEMOTION: {
        const WindowHandle handle = handleOf(event.motion.windowID);
        postMessage(handle, msg::MouseMove, 0, scaledPoint(handle, event.motion.x, event.motion.y));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool left = event.button.button == SDL_BUTTON_LEFT;
        if (!left && event.button.button != SDL_BUTTON_RIGHT) break;
        const WindowHandle handle = handleOf(event.button.windowID);
        std::uint32_t id;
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

  std::unordered_map<WindowHandle, OpenWindow> windows_;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  SDL_StartTextInput();
  return std::make_unique<SdlBackend>();
}

}  // namespace platform
