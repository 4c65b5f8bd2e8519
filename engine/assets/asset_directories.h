// The data directories as the assets area reads them.
#pragma once

#include <string>

enum class QxDirectory { Texture, Image, Model, Creature, Waves, Scenes, Extra, General1, General2, General3 };

// The stored setting, trailing "\" included.
const std::string& QxDirectoryPath(QxDirectory which);
