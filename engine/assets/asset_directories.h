// The data directories as the assets area reads them.
#pragma once

#include <string>
#include <string_view>

enum class QxDirectory { Texture, Image, Model, Creature, Waves, Scenes, Extra, General1, General2, General3 };

// The stored setting, trailing "\" included.
const std::string& QxDirectoryPath(QxDirectory which);

// True when a data name denotes an existing file inside the working folder or one of the data
// directories (links followed): names read from data files reach nothing else on disk.
bool QxInsideDataFolders(std::string_view name);
