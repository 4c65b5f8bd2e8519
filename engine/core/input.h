// The window procedure's handling of keys, characters and the mouse. Internal to the engine.
#pragma once

#include <cstdint>

struct QxUiWindow;

// Pointer state kept across mouse messages.
struct QxMouseState {
  int x = 0, y = 0;
  QxUiWindow* pointer = nullptr;   // window under the pointer
  QxUiWindow* previous = nullptr;  // window under the pointer at the last move
  QxUiWindow* pressed = nullptr;   // window that received the press
  int pressOnInterface = 0;
  int leftDrag = 0;
  int rightDrag = 0;
  int held = 0;
};

extern QxMouseState g_mouse;

void QxInputKeyDown(int key);
void QxInputKeyUp(int key);
void QxInputChar(int character);
// Handles one mouse message (move, button down/up, double click); lParam carries the point.
void QxInputMouse(std::uint32_t message, std::intptr_t lParam);
// Clears the pointer, previous and pressed window references.
void QxInputForgetWindows();
