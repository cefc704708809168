#include "platform/stage/CropNode.h"

// CropNode holds only its mask; the renderer and the hit test use it.
