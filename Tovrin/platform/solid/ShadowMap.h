#pragma once

#include <QMatrix4x4>
#include <QVector3D>

#include <cstdint>
#include <vector>

namespace solid {

class WorkerPool;

// The soft shadow of one omni light. The map looks from the light at the
// shadow casters, fitted to their bounding sphere, so its texels always
// cover the same part of the scene whatever the camera shows; the blur
// radius is given in those texels, a fixed blur in the scene.
//
// Softening is prefiltered, so no per-pixel filtering is needed: both maps
// are blurred once per frame. For the casters themselves (an ear shading
// the neck) the map holds exp(k · depth), and a point's visibility is the
// blurred value over exp(k · its own depth), clamped to 1 (exponential
// shadow maps). A floor lies behind every caster, so its visibility is
// simply the share of the blurred window not covered by a caster: the
// shadow's edge on the floor fades evenly from dark to light.
class ShadowMap {
public:
    // Texels along each side of the map at its finest; the blur radius is
    // given in these texels.
    static constexpr int size = 512;

    struct Plane {
        QVector3D point;
        QVector3D normal;
    };

    // The shadow casters: meshes whose vertices lie in one list of world
    // positions, from `first` on. Of a closed, one-sided surface only the
    // faces toward the light can be nearest to it; open, two-sided ones
    // count with both faces. Triangles with an index beyond the mesh's
    // vertices are skipped.
    struct Casters {
        struct Mesh {
            const std::vector<uint32_t>* indices;
            uint32_t first;
            uint32_t count;
            bool twoSided;
        };
        const std::vector<QVector3D>* positions = nullptr;
        std::vector<Mesh> meshes;
    };

    // Builds the map for a light at `light` from the casters and the floors.
    // Without casters, or with the light inside their bounds, the map
    // lights everything.
    void build(const QVector3D& light, const Casters& casters, const std::vector<Plane>& floors,
               float blurRadius, WorkerPool& pool);

    // 1 where a point of the scene is fully lit, 0 where fully shadowed.
    float visibility(const QVector3D& point) const;
    // The same for a point of a floor.
    float floorVisibility(const QVector3D& point) const;
    // floorVisibility of `count` points of a floor evenly spaced along a
    // line, `first` + i `step`, into out[i].
    void floorVisibilities(const QVector3D& first, const QVector3D& step, int count,
                           float* out) const;

    bool isActive() const { return m_active; }

private:
    void rasterize(const Casters& casters, const std::vector<Plane>& floors, WorkerPool& pool);
    void blur(std::vector<float>& map, int radius, WorkerPool& pool);
    struct Texel {
        int x, y;     // the top-left of the four texels to blend
        float fx, fy; // and the weights toward the others
        float depth;  // normalised
    };
    bool locate(const QVector3D& point, Texel& texel) const;
    float sample(const std::vector<float>& map, const Texel& texel) const;

    bool m_active = false;
    int m_size = size;      // texels along each side as drawn
    QMatrix4x4 m_lightView; // the scene's space into the light's, looking down -Z
    float m_tanHalf = 1;    // of the map's half angle
    float m_border = 0;     // texels along the edges that no shadow reaches
    float m_near = 0;       // depths normalised over [near, near + range]
    float m_range = 1;
    std::vector<float> m_map;   // exp(k (d - 1)), blurred
    std::vector<float> m_cover; // 1 where a caster stands in front of the floors, blurred
    std::vector<float> m_work;  // the blur's other buffer

    // Kept between frames to reuse their memory.
    struct Setup {
        int32_t x[3], y[3]; // snapped, in positive-area order
        int minX, minY, maxX, maxY;
        float w0, dwdx, dwdy; // 1 / depth at vertex 0 and its slopes, per texel
        float x0, y0;
    };
    std::vector<float> m_u, m_v, m_invW;
    // Mesh i's triangles from m_firstSetup[i] on, m_setupCount[i] of them.
    std::vector<Setup> m_setups;
    std::vector<size_t> m_firstSetup, m_setupCount;
    std::vector<std::vector<const Setup*>> m_bins; // per band of rows
};

} // namespace solid
