// The files of the numbered save slots as a whole: slot n is "save\\GhSave%02d.sav" with its
// companions ".map" and ".bmp".
#pragma once

#include <string>

namespace game {

// Deletes slot n's files and moves every following slot (up to the first gap, at most slot
// 400) one down, companions alike. -1 when slot n's ".sav" is missing, or when a removal or
// rename fails or would overwrite a file (the renumbering stops there), `fileAtFault` then
// naming the file that is missing or did not go; else 0.
int DeleteSaveSlotFiles(int slot, std::string& fileAtFault);

// The player told, with the game's error box, that a slot was not changed as he asked: "Error to
// save <file>!" for a save not written (the file at fault the slot, or the table that could not
// name its stage), "Error to delete <file>!" for a slot not deleted or not renumbered. The file
// is named as the box of a file that could not be loaded names it.
void TellSaveNotWritten(const std::string& file);
void TellSlotNotDeleted(const std::string& file);

}  // namespace game
