/*
 * Maps keywords to ids by position in the table: entry i has id i + 1. The table order must
 * therefore match SceneActorType.
 */
#include "game/cutscene/actor_types.h"

#include <cstring>

namespace game {
namespace {

constexpr const char* kSceneActorKeywords[] = {"DIALOG",  "CREATURE",   "CAMERA", "TCAMERA", "MUSIC", "VIEWPORT",
                                               "SEFFECT", "WAVESYSTEM", "WAVE",   "BOARD",   "FADE",  "SPRITE"};
constexpr int kSceneActorKeywordCount = static_cast<int>(sizeof(kSceneActorKeywords) / sizeof(kSceneActorKeywords[0]));

}  // namespace

int ActorTypeFromKeyword(const char* keyword) {
  if (!keyword) return -1;
  for (int i = 0; i < kSceneActorKeywordCount; ++i)
    if (std::strcmp(keyword, kSceneActorKeywords[i]) == 0) return i + 1;
  return -1;
}

const char* ActorKeywordFromType(int type) {
  // Ids 0 and 13, like any out of 1..12, fall back to "NULL".
  return type >= 1 && type <= kSceneActorKeywordCount ? kSceneActorKeywords[type - 1] : "NULL";
}

}  // namespace game
