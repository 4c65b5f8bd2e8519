/*
 * Maps SDL key codes to the virtual-key numbers in vk, returning 0 for keys it does not know.
 * Contiguous SDL ranges are mapped by offset. Letters, digits, F1 to F12 and keypad 1 to 9 work
 * this way. Every other key is matched one by one. Left and right modifiers both map to one value,
 * and keypad Enter maps to the same value as Return.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/keys.h"

namespace platform::sdl {

std::uint8_t virtualKeyOf(SDL_Keycode key) {
  // SDL letter codes are lowercase; SDLK_c gives 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint8_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint8_t>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<std::uint8_t>(vk::F1 + (key - SDLK_F1));
  // Keypad 1 to 9 land one past Numpad0, so SDLK_KP_3 gives Numpad0 + 3. SDL numbers keypad 0
  // after keypad 9, so it is handled in the switch.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<std::uint8_t>(vk::Numpad0 + 1 + (key - SDLK_KP_1));
  switch (key) {
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return vk::Return;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL: case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT: case SDLK_RALT: return vk::Menu;
    case SDLK_PAUSE: return vk::Pause;
    case SDLK_CAPSLOCK: return vk::Capital;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_KP_0: return vk::Numpad0;
    case SDLK_KP_MULTIPLY: return vk::Multiply;
    case SDLK_KP_PLUS: return vk::Add;
    case SDLK_KP_MINUS: return vk::Subtract;
    case SDLK_KP_PERIOD: return vk::Decimal;
    case SDLK_KP_DIVIDE: return vk::Divide;
    case SDLK_SEMICOLON: return vk::OemSemicolon;
    case SDLK_EQUALS: return vk::OemPlus;
    case SDLK_COMMA: return vk::OemComma;
    case SDLK_MINUS: return vk::OemMinus;
    case SDLK_PERIOD: return vk::OemPeriod;
    case SDLK_SLASH: return vk::OemSlash;
    case SDLK_BACKQUOTE: return vk::OemTilde;
    case SDLK_LEFTBRACKET: return vk::OemOpenBracket;
    case SDLK_BACKSLASH: return vk::OemBackslash;
    case SDLK_RIGHTBRACKET: return vk::OemCloseBracket;
    case SDLK_QUOTE: return vk::OemQuote;
    // No virtual-key number; callers read 0 as unmapped.
    default: return 0;
  }
}

}  // namespace platform::sdl
