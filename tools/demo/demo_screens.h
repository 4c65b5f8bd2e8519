// The screens' pictures, shared by the interface package and the loose image files.
#pragma once

#include <cstdint>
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

// Adds the screens' members of the interface package "image\ui.qxo", the items' icons too.
void AddScreenPictures(std::vector<formats::QxoMember>& package);

// The items' icons in the interface package, 46 x 46, named by the items' records.
inline constexpr const char* kDemoSwordPicture = "item0101";
inline constexpr const char* kDemoRapierPicture = "item0106";
inline constexpr const char* kDemoClothPicture = "item0201";
inline constexpr const char* kDemoHerbPicture = "item0801";
inline constexpr const char* kDemoPuzzlePrizePicture = "item07266";
void AddItemPictures(std::vector<formats::QxoMember>& package);
// The icon of the medicine (the items of type 8, which the battle's item box shows by their
// id) with the given id at (x, y) of its 46 x 46 picture, ink or outline; false where the icon
// is clear or no medicine has the id. The demo's one medicine is the herbs.
inline constexpr int kDemoItemIconSide = 46;
inline constexpr int kDemoHerbId = 1;
bool MedicineIconPixel(int id, int x, int y, DemoRgb& colour);

// Adds the battle display's pictures, the dialogue box's textures, the field's pointer, the
// backdrop of the hero's figure on the role page and the medicine puzzle's panel.
void AddScreenFiles(DemoFiles& files);

// The medicine puzzle's panel "_back", loose in "image" (the mini-game opens "Image\_back"):
// 640 x 120, a place for each of the puzzle's texts.
std::vector<std::uint8_t> MedicinePanelPicture();

// The game's own pointer "GhCursor01", which the game opens as a loose picture before the
// interface package: a row of 24 x 24 cells for each of its six shapes, a column for each
// step of its animation.
inline constexpr int kPointerSteps = 4;
std::vector<std::uint8_t> PointerPicture();

}  // namespace demo
