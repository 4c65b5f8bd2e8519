// The files of the numbered save slots as a whole: slot n is "save\\GhSave%02d.sav" with its
// companions ".map" and ".bmp".
#pragma once

namespace game {

// Deletes slot n's files and moves every following slot (up to the first gap, at most slot
// 400) one down, companions alike. -1 when slot n's ".sav" is missing, or when a removal or
// rename fails or would overwrite a file (the renumbering stops there); else 0.
int DeleteSaveSlotFiles(int slot);

}  // namespace game
