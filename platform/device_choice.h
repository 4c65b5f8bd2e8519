// Whether the program talks to real devices (sound card, joysticks): only when it shows
// windows through a desktop backend. Headless runs and tests use their stand-ins.
// Internal to platform/.
#pragma once

namespace platform {

bool showsWindows();

}  // namespace platform
