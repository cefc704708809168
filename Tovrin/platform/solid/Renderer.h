#pragma once

#include "platform/solid/DrawList.h"

#include <QImage>
#include <QSize>

#include <memory>

namespace solid {

class Node;
class Scene;

// Draws a scene from a point of view into an opaque picture over the
// scene's background, in software: a z-buffer, per-pixel lighting (Lambert
// plus a broad highlight set by the roughness, clamped; no reflections),
// soft shadows of omni lights, and multisampling (4 samples per pixel, each
// pixel shaded once per triangle it shows).
//
// The picture is drawn tile by tile on a small pool of threads. Every tile
// depends only on the draw list, so the same input gives the same bytes
// whatever the number of threads. Zero-area, non-finite or out-of-range
// triangles are skipped. No application object or display is needed.
//
// A renderer keeps its working buffers between frames; it draws one frame
// at a time (use one renderer per thread).
class Renderer {
public:
    // `threads` including the calling one; at least 1.
    explicit Renderer(int threads = defaultThreadCount());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A few threads, never more than the machine has.
    static int defaultThreadCount();
    int threadCount() const;

    // Copies what to draw inside the scene's transaction, then draws it
    // outside. `samples` is 1 or 4 (any value above 1 gives 4). An empty
    // size gives a null picture.
    QImage render(const Scene& scene, const Node& pointOfView, QSize pixelSize, int samples = 4);
    QImage rasterize(const DrawList& list, QSize pixelSize, int samples = 4);

private:
    struct Frame;
    std::unique_ptr<Frame> m_frame;
};

} // namespace solid
