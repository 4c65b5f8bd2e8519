// The reader of "RiZiri.res", which fills the game database: the start sets, the item
// definitions, the hero and enemy souls, the shops, the status and ability definitions. The
// game flow creates one when the game object is built and again for a new game.
#pragma once

#include <vector>

#include "game/data/soul_res_records.h"

namespace game {

class CSoulResReader {
 public:
  // Reads ".\resource\RiZiri.res" into the database (replacing what it held), puts the chosen
  // start set's money and items into the party (none for an index outside the list) and sets
  // up every hero: 44 attributes raised to the stored level, filled, equipment worn. A file
  // that does not open or is damaged is refused with an error box naming it and leaves the
  // database as it was.
  explicit CSoulResReader(int startSet);
  // Resets every hero soul and empties the party, when this reader filled the database.
  ~CSoulResReader();
  CSoulResReader(const CSoulResReader&) = delete;
  CSoulResReader& operator=(const CSoulResReader&) = delete;

  // False when the file was refused.
  bool FilledDatabase() const { return filledDatabase_; }

  std::vector<StartSet> startSets;

 private:
  bool filledDatabase_ = false;
};

}  // namespace game
