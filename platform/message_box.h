// Message boxes: always written to standard error; shown in a window by the SDL backend
// when the program runs windowed for a player. Never blocks a headless run.
#pragma once

#include <functional>
#include <string>

namespace platform {

constexpr int kMessageBoxOk = 1;

// The caption a system message box carries when its caller gives none.
inline constexpr char kMessageBoxDefaultCaption[] = "Error";

// Shows caption and text with one OK button; returns kMessageBoxOk.
int messageBox(const std::string& caption, const std::string& text);
// A box shown without a caption: the text under kMessageBoxDefaultCaption.
int messageBox(const std::string& text);

// Tests capture boxes here; an empty function restores the default. While a sink is set,
// nothing is written to standard error or shown.
using MessageBoxSink = std::function<void(const std::string& caption, const std::string& text)>;
void setMessageBoxSink(MessageBoxSink sink);

}  // namespace platform
