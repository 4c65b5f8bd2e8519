// The authoring text form of creature models: keyword sections ("BeginBase", "BeginObject",
// "BeginRelationship", "BeginPose", "BeginMove", "BeginFrame", "BeginMorphdata") found as the
// first word of a line, case-blind over the keyword's length; other lines are skipped, and
// labels between values are skipped token by token. Each value is checked as it is read.
#pragma once

#include <optional>
#include <string>

#include "game/components/mcb_description.h"

namespace game {

// nullopt when the file cannot be opened, ends inside a section, misses "BeginBase" or a
// rigid part's frames, or names parts, parents, materials, vertices or keys that do not exist.
std::optional<McbDescription> ReadMcbText(const std::string& path);

}  // namespace game
