// Virtual-key codes as the system numbers them (0..255); they are stored in the settings
// file, so backends translate their native keys to these numbers.
#pragma once

#include <cstdint>

namespace platform::vk {
constexpr std::uint8_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11,
                       Menu = 0x12, Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20,
                       Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26,
                       Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E, Numpad0 = 0x60,
                       Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F,
                       F1 = 0x70, F12 = 0x7B, OemSemicolon = 0xBA, OemPlus = 0xBB, OemComma = 0xBC,
                       OemMinus = 0xBD, OemPeriod = 0xBE, OemSlash = 0xBF, OemTilde = 0xC0,
                       OemOpenBracket = 0xDB, OemBackslash = 0xDC, OemCloseBracket = 0xDD,
                       OemQuote = 0xDE;
// Digits and letters are their ASCII capitals: '0'..'9' = 0x30..0x39, 'A'..'Z' = 0x41..0x5A.
}  // namespace platform::vk
