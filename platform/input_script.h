// The input script for unattended runs: a text file named by CALVADRINE_INPUT_SCRIPT whose
// lines are "<milliseconds> <event> <arguments>", timed from the first look at the queue:
//   key_down <vk>  key_up <vk>  char <code>  mouse_move <x> <y>
//   mouse_down left|right <x> <y>  mouse_up left|right <x> <y>  double_click left|right <x> <y>
//   close  quit
// Numbers may be decimal or 0x-hexadecimal; "#" starts a comment. Events go to the first
// window that exists when they fall due.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

struct ScriptedEvent {
  double milliseconds = 0;
  Message message;  // window 0: the first window at delivery
};

// Parses a script; nullopt (with the line number in `error`) for a malformed line.
std::optional<std::vector<ScriptedEvent>> parseInputScript(const std::string& text, std::string* error = nullptr);

// Posts every scripted event that has fallen due; loads the script on first call.
void postDueScriptedEvents();

}  // namespace platform
