// The kinds of cut-scene actor: their type ids and the keywords that name them in the
// cut-scene files. Ids also order the player's actors and tracks.
#pragma once

namespace game {

enum SceneActorType : int {
  kActorDialog = 1,
  kActorCreature = 2,
  kActorCamera = 3,
  kActorTargetCamera = 4,
  kActorMusic = 5,
  kActorViewport = 6,
  kActorSoundEffect = 7,
  kActorWaveSystem = 8,
  kActorWave = 9,
  kActorBoard = 10,
  kActorFade = 11,
  kActorSprite = 12,
};

// The id of a keyword compared as a whole, case-sensitive word; -1 for any other word.
int ActorTypeFromKeyword(const char* keyword);
// The keyword of an id; "NULL" for an unknown id.
const char* ActorKeywordFromType(int type);

}  // namespace game
