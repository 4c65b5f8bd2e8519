/*
 * Reports whether the backend in use is anything other than the one named headless.
 */
#include "platform/device_choice.h"

#include <string_view>

#include "platform/backend.h"

namespace platform {

bool showsWindows() { return std::string_view(backend().name()) != "headless"; }

}  // namespace platform
