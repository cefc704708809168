#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace solid {

// A triangle in picture coordinates snapped to 1/256 pixel, with exact
// integer edge functions: two triangles that share an edge cover every
// sample along it exactly once (top-left rule), so a closed surface shows
// no cracks and no sample is drawn twice, whatever the triangles' order.
//
// Edge k runs from vertex k to vertex k + 1; E_k(p) = a[k] x + b[k] y + c[k]
// (p in 1/256 pixels) is positive inside and, divided by `area`, is the
// weight of the vertex opposite the edge (vertex k + 2). A sample is covered
// when every E_k(p) + bias[k] >= 0.
struct TriangleSetup {
    static constexpr int subpixelBits = 8;
    static constexpr int64_t one = int64_t(1) << subpixelBits;
    // Beyond this many pixels from the origin a triangle is not drawn: the
    // exact edge functions would overflow.
    static constexpr float limit = float(1 << 18);

    int64_t x[3], y[3];
    int64_t a[3], b[3], c[3];
    int64_t bias[3];
    int64_t area;
    // Whether vertices 1 and 2 were swapped to give a positive area: then
    // the triangle winds clockwise with y down, counter-clockwise with y up.
    bool swapped;
    // Covered pixels lie in [minX, maxX] x [minY, maxY].
    int minX, minY, maxX, maxY;

    // False for a non-finite, too distant or zero-area triangle.
    bool set(const float* px, const float* py) {
        int64_t fx[3], fy[3];
        for (int i = 0; i < 3; ++i) {
            if (!(std::abs(px[i]) < limit) || !(std::abs(py[i]) < limit)) {
                return false; // also catches NaN
            }
            // Round to nearest (even on ties), the same on every thread.
            fx[i] = static_cast<int64_t>(std::lrint(double(px[i]) * one));
            fy[i] = static_cast<int64_t>(std::lrint(double(py[i]) * one));
        }
        return setFixed(fx, fy);
    }

    // The same from coordinates already snapped.
    bool setFixed(const int64_t* fx, const int64_t* fy) {
        for (int i = 0; i < 3; ++i) {
            x[i] = fx[i];
            y[i] = fy[i];
        }
        area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        if (area == 0) {
            return false;
        }
        swapped = area < 0;
        if (swapped) {
            std::swap(x[1], x[2]);
            std::swap(y[1], y[2]);
            area = -area;
        }
        for (int k = 0; k < 3; ++k) {
            const int n = (k + 1) % 3;
            const int64_t dx = x[n] - x[k];
            const int64_t dy = y[n] - y[k];
            a[k] = -dy;
            b[k] = dx;
            c[k] = dy * x[k] - dx * y[k];
            // Antisymmetric, so of two triangles sharing an edge exactly one
            // takes the samples on it.
            const bool takesEdge = dy > 0 || (dy == 0 && dx < 0);
            bias[k] = takesEdge ? 0 : -1;
        }
        // Pixel p's samples lie within (p, p + 1).
        minX = static_cast<int>(std::min({x[0], x[1], x[2]}) >> subpixelBits);
        minY = static_cast<int>(std::min({y[0], y[1], y[2]}) >> subpixelBits);
        maxX = static_cast<int>(std::max({x[0], x[1], x[2]}) >> subpixelBits);
        maxY = static_cast<int>(std::max({y[0], y[1], y[2]}) >> subpixelBits);
        return true;
    }

    int64_t edge(int k, int64_t px, int64_t py) const { return a[k] * px + b[k] * py + c[k]; }
};

} // namespace solid
