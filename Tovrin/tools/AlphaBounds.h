#pragma once

#include "platform/stage/Texture.h"

#include <QImage>
#include <QRect>

// The box of a picture's visible pixels (alpha 13 or more), in pixels with
// its origin at the picture's bottom left: x from the left, y from the
// bottom. An empty rectangle when no pixel is visible.
QRect alphaBounds(const QImage& picture);
QRect alphaBounds(const stage::TexturePtr& texture);
