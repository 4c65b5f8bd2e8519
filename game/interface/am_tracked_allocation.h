// The toolkit's tracked allocation: every toolkit object made with `new` lives in a block that
// the registry records until it is deleted, so that whatever is left at program exit can be
// destroyed in one sweep. CAmObject routes its `new` and `delete` here.
#pragma once

#include <cstddef>

namespace game {

class CAmObject;

// Allocates a block and appends it to the registry.
void* AmTrackedNew(std::size_t size);
// Removes the first registry entry of the block (the others keep their order) and frees it.
void AmTrackedDelete(void* block);
// Deletes a toolkit object through its virtual destructor (null is ignored). Owners delete
// their parts with it, so that a part the exit sweep already destroyed is not destroyed again.
void AmDelete(CAmObject* object);

// The exit sweep (also run at program exit): destroys the window manager when one is left,
// then every object still in the registry through its virtual destructor, in registry order,
// each once, and frees the blocks. While the engine is not running the objects make no engine
// calls on the way out (their sprites went with the engine).
void AmSweepTrackedObjects();
// The number of blocks in the registry.
std::size_t AmTrackedBlockCount();
// Whether toolkit objects may call the engine as they are destroyed (false only during a sweep
// after the engine stopped).
bool AmEngineCallsAllowed();

// Ties a block to the object constructed in it (called by CAmObject's constructors; an object
// outside every block, on the stack or inside another, is not tracked).
void AmTrackedAdopt(CAmObject* object);

}  // namespace game
