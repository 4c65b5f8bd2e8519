// The engine text font as the shutdown reaches it.
#pragma once

// Deletes the engine font when one exists.
void QxFontRelease();
