// Level-of-detail group lists as the shutdown reaches them.
#pragma once

// Frees the world's two group lists, clearing the group references of their members.
void QxLodListsFree();
