// The process entry: the engine's entry runs the game's main function.
#include "engine/core/qx_core.h"
#include "game/flow/game_main.h"

int main(int argc, char** argv) { return QxAppEntry(argc, argv, game::main); }
