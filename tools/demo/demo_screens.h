// The screens' pictures, shared by the interface package and the loose image files.
#pragma once

#include <vector>

#include "tools/demo/demo_files.h"
#include "tools/formats/qxo_writer.h"

namespace demo {

// Adds the screens' members of the interface package "image\ui.qxo".
void AddScreenPictures(std::vector<formats::QxoMember>& package);
// Adds the battle display's pictures and the dialogue box's textures.
void AddScreenFiles(DemoFiles& files);

}  // namespace demo
