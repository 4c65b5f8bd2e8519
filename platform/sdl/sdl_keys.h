// Translation of SDL key codes to the system's virtual-key numbers.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// 0 when the key has no virtual-key number.
std::uint8_t virtualKeyOf(SDL_Keycode key);

}  // namespace platform::sdl
