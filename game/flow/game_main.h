// The game's main function, called once by the engine's entry.
#pragma once

namespace game {

// Runs the whole game; returns 0, also at once when another instance is running.
int main(int argumentCount, char** arguments);

// The window title: "Grenholt Ver 1.00.04".
const char* windowTitle();

// The 3D-hardware value once the engine runs on the hardware path: the free texture memory in
// bytes, 1 when there is none, at most the largest int.
int HardwareValueFromTextureMemory(long long freeBytes);

// The renderer by the first character of the first argument: none, "H" or "h" hardware (1),
// "S" or "s" software (0), each selected in the engine; any other keeps the display probe's
// answer and selects nothing. The hardware flag.
int ChooseRenderer(int argumentCount, char** arguments);

// Points the engine at the game's six data directories.
void SetDataDirectories();

}  // namespace game
