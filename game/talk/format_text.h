// printf-style formatting into a std::string of whatever length the text needs.
#pragma once

#include <cstdarg>
#include <string>

namespace game {

std::string FormatTextList(const char* format, va_list arguments);

}  // namespace game
