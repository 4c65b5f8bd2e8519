// The screens' pictures, shared by the interface package and the loose image files.
#pragma once

#include <string_view>
#include <vector>

#include "tools/demo/demo_files.h"
#include "tools/demo/demo_pictures.h"
#include "tools/formats/qxo_writer.h"

namespace demo {

// The picture's colours with the words it carries drawn over them (unchanged when it carries
// none): with `everyState`, into each state of a button, each stateWidth x stateHeight and
// one above the other.
DemoColours WithScreenWords(std::string_view picture, int stateWidth, int stateHeight, bool everyState,
                            DemoColours colourAt);

// Adds the screens' members of the interface package "image\ui.qxo".
void AddScreenPictures(std::vector<formats::QxoMember>& package);
// Adds the battle display's pictures and the dialogue box's textures.
void AddScreenFiles(DemoFiles& files);

}  // namespace demo
