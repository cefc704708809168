/*
 * Turns a DrawList into an RGB32 picture seen through an orthographic camera, by tiled
 * rasterisation. First, one parallel pass per item transforms the vertices and sets up the visible
 * triangles. Infinite floors become affine depth planes, and each shadow-casting omni light gets a
 * shadow map. Triangles are then binned into 32-pixel tiles. Each tile depth-tests 1 or 4 samples
 * a pixel, then resolves by shading every distinct surface of a pixel once. Frame keeps the
 * buffers between calls. A sample id below the triangle count indexes f.tris, an id from that
 * count on indexes f.floors, and `nothing` is background.
 */
#include "platform/solid/Renderer.h"

#include "platform/solid/FastMath.h"
#include "platform/solid/LinearColor.h"
#include "platform/solid/Scene.h"
#include "platform/solid/ShadowMap.h"
#include "platform/solid/Transaction.h"
#include "platform/solid/TriangleSetup.h"
#include "platform/solid/WorkerPool.h"

#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace solid {

namespace {

// Tiles are 32 pixels square; the per-row arrays in shadeFloorRun and the resolve hold one tile
// row, so they rely on this bound.
constexpr int tileSize = 32;
// The id of a sample no surface covers; every tile's id buffer starts filled with it.
constexpr uint32_t nothing = std::numeric_limits<uint32_t>::max();

// Sample positions in 1/256 pixel from the pixel's top-left corner: the
// centre for one sample, a rotated grid for four.
constexpr std::array<int, 4> sampleX4 = {128 - 32, 128 + 96, 128 - 96, 128 + 32};
// In the four-sample grid, the x values 96, 224, 32 and 160 and the y values 32, 96, 160 and 224
// put each sample in its own quarter-pixel column and its own quarter-pixel row.
constexpr std::array<int, 4> sampleY4 = {128 - 96, 128 - 32, 128 + 32, 128 + 96};

// A triangle ready to draw: snapped picture coordinates in the order of a
// positive area, its vertices in that order, its item and its depth plane.
struct Tri {
    // Positions in TriangleSetup's fixed-point units, taken from the setup after any swap of
    // vertices 1 and 2.
    int32_t x[3], y[3];
    // Indices into the frame's vertex arrays, already offset by the item's firstVertex.
    uint32_t v[3];
    uint32_t item;
    float z0, dzdx, dzdy; // depth = z0 + dzdx * x + dzdy * y, in pixels
    // The inclusive pixel box, clamped to the picture; binning and the per-tile clipping both use
    // it.
    int minX, minY, maxX, maxY;
};

// An infinite floor as the picture sees it: depth along the camera's axis
// is affine in the pixel.
struct FloorPlane {
    uint32_t item;
    float z0, dzdx, dzdy;
    // Unit length, in the scene's space; shading turns it toward the viewer.
    QVector3D normal;
};

// Plain float vector maths for the per-pixel work (QVector3D's own length
// goes through a careful, slower hypotenuse).
inline float dot(const QVector3D& a, const QVector3D& b) {
    return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}
inline QVector3D unit(const QVector3D& v) {
    const float lengthSquared = dot(v, v);
    // A near-zero vector is returned as it is, so the estimated inverse root is never taken of a
    // value close to 0.
    return lengthSquared > 1e-30f ? v * inverseSqrt(lengthSquared) : v;
}

// What the shader needs of an item.
struct Surface {
    // Linear RGB, converted from the material's sRGB diffuse colour.
    QVector3D albedo;
    float highlight; // strength
    float exponent;  // sharpness
    bool doubleSided;
    // Set when the mesh has no normals; shading then uses the triangle's face normal.
    bool flat; // no vertex normals
};

// One tile's buffers: depth and item of every sample, row after row.
struct TileSamples {
    float* depth;
    uint32_t* ids;
    int x0, y0;     // the tile's top-left pixel
    // Equal to tileWidth * S, so sample s of pixel (x, y) is at (y - y0) * rowSamples + (x - x0) *
    // S + s.
    int rowSamples; // samples per row of the tile
    float zNear, zFar;
};

// Draws one triangle's samples over pixels [xa, xb] x [ya, yb] of a tile:
// its depth where nearer than what the sample holds. Edge values start
// from the corner of pixel (xa, ya) and must fit `Int` there: 32 bits for
// the many small triangles, whose four samples a pixel are then tested
// side by side in vector registers without a branch, 64 bits for the rest.
// The arithmetic is exact either way, so both give the same samples.
template <typename Int, int S>
void drawSamples(const TriangleSetup& setup, const Tri& tri, uint32_t id, int xa, int xb, int ya,
                 int yb, const int* sampleX, const int* sampleY, const float* zOffset,
                 const TileSamples& tile) {
    // Edge k at sample s of pixel x in row y is rowEdge[k] + step[k] * (x - xa) + offset[k][s],
    // where rowEdge moves by down[k] per row.
    Int step[3], down[3], rowEdge[3], offset[3][S];
    for (int k = 0; k < 3; ++k) {
        // a and b change an edge per fixed-point unit, so one whole pixel moves it by a * one
        // along x and by b * one down a row.
        step[k] = static_cast<Int>(setup.a[k] * TriangleSetup::one);
        down[k] = static_cast<Int>(setup.b[k] * TriangleSetup::one);
        rowEdge[k] =
            static_cast<Int>(setup.edge(k, xa * TriangleSetup::one, ya * TriangleSetup::one));
        for (int s = 0; s < S; ++s) {
            // The sample's place inside the pixel and the setup's bias are folded in here once, so
            // the inner loop only adds.
            offset[k][s] =
                static_cast<Int>(setup.a[k] * sampleX[s] + setup.b[k] * sampleY[s] + setup.bias[k]);
        }
    }
    const float zNear = tile.zNear, zFar = tile.zFar;
    for (int y = ya; y <= yb; ++y) {
        Int e0 = rowEdge[0], e1 = rowEdge[1], e2 = rowEdge[2];
        // Depth at the pixel's corner; zOffset[s] adds the sample's place inside the pixel.
        float zRow = tri.z0 + tri.dzdx * xa + tri.dzdy * y;
        const size_t first =
            static_cast<size_t>((y - tile.y0) * tile.rowSamples + (xa - tile.x0) * S);
        float* depth = tile.depth + first;
        uint32_t* ids = tile.ids + first;
#if defined(__SSE2__)
        // Only 32-bit edges with four samples take the vector path: the four lanes are the pixel's
        // four samples.
        if constexpr (std::is_same_v<Int, int32_t> && S == 4) {
            const auto lanes = [](const Int* v) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
            };
            __m128i edge0 = _mm_add_epi32(_mm_set1_epi32(e0), lanes(offset[0]));
            __m128i edge1 = _mm_add_epi32(_mm_set1_epi32(e1), lanes(offset[1]));
            __m128i edge2 = _mm_add_epi32(_mm_set1_epi32(e2), lanes(offset[2]));
            const __m128i step0 = _mm_set1_epi32(step[0]);
            const __m128i step1 = _mm_set1_epi32(step[1]);
            const __m128i step2 = _mm_set1_epi32(step[2]);
            const __m128 offsets = _mm_loadu_ps(zOffset);
            const __m128 nearLimit = _mm_set1_ps(zNear), farLimit = _mm_set1_ps(zFar);
            const __m128i item = _mm_set1_epi32(static_cast<int>(id));
            for (int x = xa; x <= xb; ++x, depth += S, ids += S) {
                // A sample is outside when any edge value is negative.
                const __m128i outside =
                    _mm_srai_epi32(_mm_or_si128(_mm_or_si128(edge0, edge1), edge2), 31);
                const __m128 z = _mm_add_ps(_mm_set1_ps(zRow), offsets);
                const __m128 held = _mm_loadu_ps(depth);
                // A lane wins when it is inside, between zNear and zFar, and strictly nearer. At
                // equal depth the triangle drawn earlier keeps the sample.
                const __m128 nearer = _mm_andnot_ps(
                    _mm_castsi128_ps(outside),
                    _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(z, nearLimit), _mm_cmple_ps(z, farLimit)),
                               _mm_cmplt_ps(z, held)));
                // Loads and stores are skipped when no lane wins, which is common where the
                // triangle misses the pixel or lies behind.
                if (_mm_movemask_ps(nearer) != 0) {
                    // A bitwise blend: the new depth where the mask is set, the held depth
                    // elsewhere. The ids are blended the same way just below.
                    _mm_storeu_ps(depth,
                                  _mm_or_ps(_mm_and_ps(nearer, z), _mm_andnot_ps(nearer, held)));
                    auto* idLanes = reinterpret_cast<__m128i*>(ids);
                    const __m128i taken = _mm_castps_si128(nearer);
                    _mm_storeu_si128(
                        idLanes, _mm_or_si128(_mm_and_si128(taken, item),
                                              _mm_andnot_si128(taken, _mm_loadu_si128(idLanes))));
                }
                edge0 = _mm_add_epi32(edge0, step0);
                edge1 = _mm_add_epi32(edge1, step1);
                edge2 = _mm_add_epi32(edge2, step2);
                zRow += tri.dzdx;
            }
        } else
#endif
        {
            for (int x = xa; x <= xb; ++x, depth += S, ids += S) {
                for (int s = 0; s < S; ++s) {
                    // Only the OR of three non-negative values is non-negative, so one test covers
                    // all three edges.
                    if (((e0 + offset[0][s]) | (e1 + offset[1][s]) | (e2 + offset[2][s])) >= 0) {
                        const float z = zRow + zOffset[s];
                        if (z >= zNear && z <= zFar && z < depth[s]) {
                            depth[s] = z;
                            ids[s] = id;
                        }
                    }
                }
                e0 += step[0];
                e1 += step[1];
                e2 += step[2];
                zRow += tri.dzdx;
            }
        }
        // The next row starts again from column xa, one row down.
        rowEdge[0] += down[0];
        rowEdge[1] += down[1];
        rowEdge[2] += down[2];
    }
}

} // namespace

// Holds the worker pool and the per-frame arrays. Keeping them between calls keeps their capacity,
// so a frame of the same size allocates nothing.
struct Renderer::Frame {
    explicit Frame(int threads) : pool(threads) {}

    WorkerPool pool;

    // Per frame, kept to reuse their memory.
    std::vector<uint32_t> firstVertex;
    std::vector<QVector3D> world;
    // Filled only for items with vertex normals.
    std::vector<QVector3D> normals;
    // Picture pixels with y down, and depth as -z in camera space, so points in front of the
    // camera have positive depth.
    std::vector<float> screenX, screenY, depth;
    // Each item's triangles from firstTri[i] on, triUsed[i] of them.
    std::vector<uint32_t> firstTri, triUsed;
    // Only ever grows; the used slots are listed per item by firstTri and triUsed.
    std::vector<Tri> tris;
    // One list per tile, holding indices into tris.
    std::vector<std::vector<uint32_t>> bins;
    ShadowMap::Casters casters;
    // Indexed by lamp; entries for lamps that cast no shadow are never built.
    std::vector<ShadowMap> shadows;
    std::vector<Surface> surfaces;
    std::vector<FloorPlane> floors;
};

// At least one thread, whatever is asked for.
Renderer::Renderer(int threads) : m_frame(std::make_unique<Frame>(std::max(1, threads))) {}

Renderer::~Renderer() = default;

int Renderer::defaultThreadCount() {
    // The machine's ideal thread count, kept between 1 and 4.
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

int Renderer::threadCount() const {
    return m_frame->pool.threadCount();
}

QImage Renderer::render(const Scene& scene, const Node& pointOfView, QSize pixelSize, int samples) {
    DrawList list;
    {
        // The transaction is held only while the scene is copied; rasterising runs after it ends.
        Transaction transaction(scene);
        list = DrawList::capture(scene, &pointOfView);
    }
    return rasterize(list, pixelSize, samples);
}

QImage Renderer::rasterize(const DrawList& list, QSize pixelSize, int samples) {
    // A picture with no pixels gives a null image.
    if (pixelSize.isEmpty()) {
        return QImage();
    }
    const int width = pixelSize.width();
    const int height = pixelSize.height();
    QImage image(pixelSize, QImage::Format_RGB32);
    // The alpha byte is forced to opaque.
    const QRgb background = list.background().rgb() | 0xff000000u;
    // With no camera, or a scale that is not positive (NaN included, since the test is written as
    // !(x > 0)), the picture is the background alone.
    if (!list.hasCamera() || !(list.camera().orthographicScale > 0)) {
        image.fill(background);
        return image;
    }
    Frame& f = *m_frame;
    // Any request above one sample gives four: for example, samples = 2 draws the four-sample
    // grid.
    const int sampleCount = samples > 1 ? 4 : 1;
    const auto& items = list.items();
    const size_t itemCount = items.size();

    // Camera: picture pixels per scene unit, and the picture's centre.
    const Camera& camera = list.camera();
    // orthographicScale spans half the picture's height: a height of 600 with a scale of 5 gives
    // 600 / 10 = 60 pixels per unit.
    const float pixelsPerUnit = static_cast<float>(height / (2.0 * camera.orthographicScale));
    const float centreX = width / 2.0f;
    const float centreY = height / 2.0f;
    const auto zNear = static_cast<float>(camera.zNear);
    const auto zFar = static_cast<float>(camera.zFar);
    const QMatrix4x4& view = list.viewMatrix();
    const QMatrix4x4 cameraToWorld = view.inverted();
    // The camera looks down its -Z, so its +Z mapped into the scene points from surfaces back
    // toward the viewer.
    const QVector3D towardViewer = cameraToWorld.mapVector(QVector3D(0, 0, 1)).normalized();

    // Vertices: into the scene, and into the picture.
    f.firstVertex.assign(itemCount + 1, 0);
    for (size_t i = 0; i < itemCount; ++i) {
        const size_t count = items[i].mesh ? items[i].mesh->positions().size() : 0;
        f.firstVertex[i + 1] = f.firstVertex[i] + static_cast<uint32_t>(count);
    }
    const size_t vertexCount = f.firstVertex[itemCount];
    f.world.resize(vertexCount);
    f.normals.resize(vertexCount);
    f.screenX.resize(vertexCount);
    f.screenY.resize(vertexCount);
    f.depth.resize(vertexCount);
    f.surfaces.resize(itemCount);
    // Every item writes its triangles straight into its own stretch of
    // one list, room for all of them; the ones skipped leave gaps.
    f.firstTri.assign(itemCount + 1, 0);
    f.triUsed.assign(itemCount, 0);
    for (size_t i = 0; i < itemCount; ++i) {
        const size_t count = items[i].mesh ? items[i].mesh->indices().size() / 3 : 0;
        f.firstTri[i + 1] = f.firstTri[i] + static_cast<uint32_t>(count);
    }
    // Grown but never shrunk; slots past the current total are left stale and never read.
    if (f.tris.size() < f.firstTri[itemCount]) {
        f.tris.resize(f.firstTri[itemCount]);
    }
    // Each item writes only its own ranges of the vertex arrays and tris and its own surface, so
    // the workers share no written memory.
    f.pool.run(static_cast<int>(itemCount), [&](int index) {
        const DrawList::Item& item = items[static_cast<size_t>(index)];
        Surface& surface = f.surfaces[static_cast<size_t>(index)];
        // Roughness is kept in [0.02, 1] and squared. The exponent 2 / alpha^2 - 2 is at least 1:
        // roughness 0.5 gives alpha 0.25 and an exponent of 30, and roughness 1 gives exponent 1.
        const float roughness = std::clamp(item.material.roughness, 0.02f, 1.0f);
        const float alpha = roughness * roughness;
        surface.albedo = LinearColor::fromSrgb(item.material.diffuse);
        surface.exponent = std::max(1.0f, 2.0f / (alpha * alpha) - 2.0f);
        const float gloss = 1.0f - roughness;
        // The (n + 8) / 8 factor makes sharper highlights brighter. At roughness 0.5, (0.04 + 0.25
        // * 0.25) * 38 / 8 gives about 0.487.
        surface.highlight = (0.04f + 0.25f * gloss * gloss) * (surface.exponent + 8.0f) / 8.0f;
        surface.doubleSided = item.material.doubleSided;
        surface.flat = false;
        Tri* const out = f.tris.data() + f.firstTri[static_cast<size_t>(index)];
        // Counted here and stored once at the end: the counts of all items
        // share a cache line, which the threads would otherwise fight over.
        uint32_t used = 0;
        // A floor fills its surface but has no triangles, and its triUsed keeps the 0 it was given
        // above.
        if (!item.mesh) {
            return;
        }
        const TriangleMesh& mesh = *item.mesh;
        surface.flat = !mesh.hasNormals();
        const uint32_t first = f.firstVertex[static_cast<size_t>(index)];
        const QMatrix4x4 toCamera = view * item.world;
        const auto& positions = mesh.positions();
        for (size_t k = 0; k < positions.size(); ++k) {
            const size_t at = first + k;
            f.world[at] = item.world.map(positions[k]);
            const QVector3D c = toCamera.map(positions[k]);
            // Rows run downward, so camera y is subtracted from the centre.
            f.screenX[at] = centreX + c.x() * pixelsPerUnit;
            f.screenY[at] = centreY - c.y() * pixelsPerUnit;
            f.depth[at] = -c.z();
            if (!surface.flat) {
                f.normals[at] = DrawList::mapNormal(item.normalMatrix, mesh.normals()[k]);
            }
        }
        // Triangles: skip the degenerate, the unseen and (single-sided)
        // the back faces; keep the vertices in positive-area order.
        const auto& indices = mesh.indices();
        const size_t positionCount = positions.size();
        // Only whole triples are read; a trailing one or two indices are ignored.
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            uint32_t v[3] = {indices[t], indices[t + 1], indices[t + 2]};
            // A triangle with an index beyond the mesh's positions is dropped.
            if (v[0] >= positionCount || v[1] >= positionCount || v[2] >= positionCount) {
                continue;
            }
            float px[3], py[3], pz[3];
            for (int j = 0; j < 3; ++j) {
                // From here on, v holds indices into the frame-wide vertex arrays.
                v[j] += first;
                px[j] = f.screenX[v[j]];
                py[j] = f.screenY[v[j]];
                pz[j] = f.depth[v[j]];
            }
            if (!std::isfinite(pz[0]) || !std::isfinite(pz[1]) || !std::isfinite(pz[2])) {
                continue;
            }
            // Only triangles lying wholly before zNear or wholly beyond zFar are dropped; one that
            // crosses a limit is cut sample by sample by the depth test.
            if (std::max({pz[0], pz[1], pz[2]}) < zNear || std::min({pz[0], pz[1], pz[2]}) > zFar) {
                continue;
            }
            // Counter-clockwise with y up (the front) is clockwise with y
            // down: a negative area. Back faces of one-sided surfaces go
            // before the exact setup (NaN fails the test too).
            const float roughArea =
                (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
            if (!surface.doubleSided && !(roughArea < 0)) {
                continue;
            }
            // A float box entirely off the picture is dropped before the fixed-point setup runs.
            if (std::max({px[0], px[1], px[2]}) < 0 || std::max({py[0], py[1], py[2]}) < 0 ||
                std::min({px[0], px[1], px[2]}) > float(width) ||
                std::min({py[0], py[1], py[2]}) > float(height)) {
                continue;
            }
            TriangleSetup setup;
            // Triangles the setup refuses are dropped.
            if (!setup.set(px, py)) {
                continue;
            }
            // The exact setup swaps exactly the front faces.
            if (!setup.swapped && !surface.doubleSided) {
                continue;
            }
            // The snapped box is tested again, since snapping can move a triangle off the picture.
            if (setup.maxX < 0 || setup.maxY < 0 || setup.minX >= width || setup.minY >= height) {
                continue;
            }
            // The swap mirrors the setup's own swap of vertices 1 and 2, so that v, the depths and
            // the snapped x and y stay in step.
            if (setup.swapped) {
                std::swap(v[1], v[2]);
                std::swap(px[1], px[2]);
                std::swap(py[1], py[2]);
                std::swap(pz[1], pz[2]);
            }
            Tri tri;
            for (int j = 0; j < 3; ++j) {
                tri.x[j] = static_cast<int32_t>(setup.x[j]);
                tri.y[j] = static_cast<int32_t>(setup.y[j]);
                tri.v[j] = v[j];
            }
            tri.item = static_cast<uint32_t>(index);
            // Cramer's rule solves z = z0 + dzdx * x + dzdy * y through the three vertices. For
            // (0,0,1), (10,0,2) and (0,10,1): den = 100, dzdx = 10 / 100 = 0.1, dzdy = 0 and z0 =
            // 1.
            const float dx1 = px[1] - px[0], dy1 = py[1] - py[0];
            const float dx2 = px[2] - px[0], dy2 = py[2] - py[0];
            const float den = dx1 * dy2 - dx2 * dy1;
            // A zero or NaN determinant gives no depth plane.
            if (!(std::abs(den) > 0)) {
                continue;
            }
            const float dz1 = pz[1] - pz[0], dz2 = pz[2] - pz[0];
            tri.dzdx = (dz1 * dy2 - dz2 * dy1) / den;
            tri.dzdy = (dz2 * dx1 - dz1 * dx2) / den;
            tri.z0 = pz[0] - tri.dzdx * px[0] - tri.dzdy * py[0];
            if (!std::isfinite(tri.z0) || !std::isfinite(tri.dzdx) || !std::isfinite(tri.dzdy)) {
                continue;
            }
            tri.minX = std::max(0, setup.minX);
            tri.minY = std::max(0, setup.minY);
            tri.maxX = std::min(width - 1, setup.maxX);
            tri.maxY = std::min(height - 1, setup.maxY);
            // Written to the item's own stretch; slots left unused stay as gaps.
            out[used++] = tri;
        }
        // Stored once, after the loop, as the comment at the top of the lambda explains.
        f.triUsed[static_cast<size_t>(index)] = used;
    });

    // Floors: depth along the camera's axis where the pixel's ray meets
    // the plane, affine in the pixel.
    f.floors.clear();
    {
        const QVector3D origin = cameraToWorld.map(QVector3D(0, 0, 0));
        const QVector3D right = cameraToWorld.mapVector(QVector3D(1, 0, 0));
        const QVector3D up = cameraToWorld.mapVector(QVector3D(0, 1, 0));
        const QVector3D forward = -towardViewer;
        for (size_t i = 0; i < itemCount; ++i) {
            if (items[i].mesh) {
                continue;
            }
            // The node's origin lies on its plane y = 0.
            const QVector3D point = items[i].world.map(QVector3D(0, 0, 0));
            // The plane's normal is the node's Y axis through the inverse transpose.
            const float* m = items[i].normalMatrix.constData();
            const QVector3D normal = QVector3D(m[3], m[4], m[5]).normalized();
            // The cosine between the plane and the view direction; every depth below is divided by
            // it.
            const float facing = QVector3D::dotProduct(normal, forward);
            if (normal.isNull() || std::abs(facing) < 1e-6f) {
                continue; // edge-on: a line of no width
            }
            // Pixel (x, y) is the scene point origin + right * (x - cx) / ppu
            // + up * (cy - y) / ppu; its ray runs along `forward`.
            const float base = QVector3D::dotProduct(normal, point - origin);
            const float perX = QVector3D::dotProduct(normal, right) / pixelsPerUnit;
            const float perY = -QVector3D::dotProduct(normal, up) / pixelsPerUnit;
            FloorPlane plane;
            plane.item = static_cast<uint32_t>(i);
            plane.dzdx = -perX / facing;
            plane.dzdy = -perY / facing;
            plane.z0 = (base + perX * centreX + perY * centreY) / facing;
            plane.normal = normal;
            f.floors.push_back(plane);
        }
    }

    // Shadow maps, one per omni light that casts shadows, from every
    // triangle (both faces) of every mesh.
    const auto& lamps = list.lamps();
    // The colours of all ambient lamps, summed, light every surface evenly.
    QVector3D ambient;
    // Sized to the lamp count, so lamp l reads shadow map l.
    f.shadows.resize(lamps.size());
    bool anyShadow = false;
    for (const auto& lamp : lamps) {
        if (lamp.type == Light::Type::Ambient) {
            ambient += lamp.color;
        }
        anyShadow = anyShadow || lamp.castsShadow;
    }
    if (anyShadow) {
        // Casters refer to the scene positions in f.world, each mesh by its index list, first
        // vertex, vertex count and two-sidedness.
        f.casters.positions = &f.world;
        f.casters.meshes.clear();
        for (size_t i = 0; i < itemCount; ++i) {
            if (items[i].mesh) {
                f.casters.meshes.push_back(
                    {&items[i].mesh->indices(), f.firstVertex[i],
                     static_cast<uint32_t>(items[i].mesh->positions().size()),
                     items[i].material.doubleSided});
            }
        }
        std::vector<ShadowMap::Plane> floorPlanes;
        for (const FloorPlane& plane : f.floors) {
            // Each floor is given to the shadow maps as a point on it (its node's origin) and its
            // unit normal.
            floorPlanes.push_back({items[plane.item].world.map(QVector3D(0, 0, 0)), plane.normal});
        }
        for (size_t l = 0; l < lamps.size(); ++l) {
            if (lamps[l].castsShadow) {
                // Built one after another; each build is given the worker pool.
                f.shadows[l].build(lamps[l].position, f.casters, floorPlanes, lamps[l].shadowRadius,
                                   f.pool);
            }
        }
    }

    // Bin the triangles into tiles, in the items' order.
    const int tilesX = (width + tileSize - 1) / tileSize;
    const int tilesY = (height + tileSize - 1) / tileSize;
    // Resized to the tile count, and each list cleared, so earlier frames leave nothing behind.
    f.bins.resize(static_cast<size_t>(tilesX * tilesY));
    for (auto& bin : f.bins) {
        bin.clear();
    }
    // Triangles are binned in the items' order. Together with the strict depth test, this lets the
    // earlier item keep a sample when two items have equal depth.
    for (size_t i = 0; i < itemCount; ++i) {
        for (uint32_t index = f.firstTri[i]; index < f.firstTri[i] + f.triUsed[i]; ++index) {
            const Tri& tri = f.tris[index];
            // A box from x 30 to 70 covers tile columns 30 / 32 = 0 through 70 / 32 = 2.
            for (int ty = tri.minY / tileSize; ty <= tri.maxY / tileSize; ++ty) {
                for (int tx = tri.minX / tileSize; tx <= tri.maxX / tileSize; ++tx) {
                    f.bins[static_cast<size_t>(ty * tilesX + tx)].push_back(index);
                }
            }
        }
    }
    // Sample ids below this are triangles, the floors' come after.
    const uint32_t triCount = f.firstTri[itemCount];

    // Shading of one visible surface point.
    const QVector3D viewer = towardViewer;
    // Pixel (x, y) maps to pictureOrigin + pictureRight * (x - cx) + pictureDown * (y - cy), moved
    // back along the view by its depth.
    const QVector3D pictureOrigin = cameraToWorld.map(QVector3D(0, 0, 0));
    const QVector3D pictureRight = cameraToWorld.mapVector(QVector3D(1, 0, 0)) / pixelsPerUnit;
    const QVector3D pictureDown = -cameraToWorld.mapVector(QVector3D(0, 1, 0)) / pixelsPerUnit;
    // Gives the linear colour of surface `id` at picture point (px, py); the callers pass pixel
    // centres.
    auto shade = [&](uint32_t id, float px, float py) -> QVector3D {
        QVector3D position;
        QVector3D normal;
        const Surface* surface;
        if (id < triCount) {
            const Tri& tri = f.tris[id];
            surface = &f.surfaces[tri.item];
            // Weights of the vertices at the point, kept inside the
            // triangle for pixels it only partly covers.
            constexpr float perStep = 1.0f / TriangleSetup::one;
            float w[3];
            float sum = 0;
            for (int k = 0; k < 3; ++k) {
                const int n = (k + 1) % 3;
                const float xk = tri.x[k] * perStep, yk = tri.y[k] * perStep;
                const float xn = tri.x[n] * perStep, yn = tri.y[n] * perStep;
                // Edge k → n's value at the point becomes the weight of the vertex opposite that
                // edge. Clamping negatives to 0 keeps a centre that falls outside a partly covered
                // triangle on the triangle.
                const float e = (xn - xk) * (py - yk) - (yn - yk) * (px - xk);
                w[(k + 2) % 3] = std::max(0.0f, e);
                sum += w[(k + 2) % 3];
            }
            // When every weight is clamped to 0, the triangle's centroid is used.
            if (sum <= 0) {
                w[0] = w[1] = w[2] = 1.0f / 3.0f;
            } else {
                const float scale = reciprocal(sum);
                w[0] *= scale;
                w[1] *= scale;
                w[2] *= scale;
            }
            position =
                f.world[tri.v[0]] * w[0] + f.world[tri.v[1]] * w[1] + f.world[tri.v[2]] * w[2];
            if (surface->flat) {
                // The face normal, from the scene positions of the three vertices.
                normal = QVector3D::crossProduct(f.world[tri.v[1]] - f.world[tri.v[0]],
                                                 f.world[tri.v[2]] - f.world[tri.v[0]]);
            } else {
                // Vertex normals are blended with the same weights and normalised just below.
                normal = f.normals[tri.v[0]] * w[0] + f.normals[tri.v[1]] * w[1] +
                         f.normals[tri.v[2]] * w[2];
            }
            normal = unit(normal);
        } else {
            const FloorPlane& plane = f.floors[id - triCount];
            surface = &f.surfaces[plane.item];
            const float t = plane.z0 + plane.dzdx * px + plane.dzdy * py;
            position = pictureOrigin + pictureRight * (px - centreX) +
                       pictureDown * (py - centreY) - viewer * t;
            normal = plane.normal; // already of unit length
        }
        // Double-sided surfaces and floors (both of whose faces are seen) shade with the normal
        // turned toward the viewer.
        if (dot(normal, viewer) < 0 && (surface->doubleSided || id >= triCount)) {
            normal = -normal;
        }
        QVector3D light = ambient;
        QVector3D highlight;
        for (size_t l = 0; l < lamps.size(); ++l) {
            const DrawList::Lamp& lamp = lamps[l];
            if (lamp.type != Light::Type::Omni) {
                continue;
            }
            // Omni lights do not fall off, so only the direction to the light matters.
            const QVector3D toLight = unit(lamp.position - position);
            const float lambert = dot(normal, toLight);
            if (lambert <= 0) {
                continue;
            }
            // Floors and triangles each ask the shadow map their own way; a lamp without shadows
            // sees everything.
            const float visible = !lamp.castsShadow ? 1.0f
                                  : id >= triCount  ? f.shadows[l].floorVisibility(position)
                                                    : f.shadows[l].visibility(position);
            if (visible <= 0) {
                continue;
            }
            light += lamp.color * (lambert * visible);
            // The Blinn half-vector between the light and the viewer sets the highlight.
            const float facing = std::max(0.0f, dot(normal, unit(toLight + viewer)));
            // At exponent 1 the power is the value itself, so the call is skipped.
            const float shine =
                surface->exponent == 1.0f ? facing : fastPow(facing, surface->exponent);
            const float sheen = surface->highlight * shine * lambert * visible;
            highlight += lamp.color * sheen;
        }
        // The albedo tints ambient and diffuse light; the highlight keeps the lamp's colour.
        return surface->albedo * light + highlight;
    };

    // Runs of pixels that show only one floor are shaded together, a row
    // at a time in plain arrays the compiler can vectorise: the floor fills
    // most of a picture, and only its shadow needs a look-up per pixel.
    auto shadeFloorRun = [&](const FloorPlane& plane, int y, int first, int count, QVector3D* out) {
        const Surface& surface = f.surfaces[plane.item];
        QVector3D n = plane.normal;
        // A floor is seen from both sides, so its normal is turned toward the viewer, as in
        // shade().
        if (dot(n, viewer) < 0) {
            n = -n;
        }
        float px[tileSize], py[tileSize], pz[tileSize];
        float ar[tileSize], ag[tileSize], ab[tileSize];
        float sr[tileSize], sg[tileSize], sb[tileSize];
        float lit[tileSize], shine[tileSize];
        // Pixel centres, the same points that shade() is given.
        const float fy = y + 0.5f;
        // One pixel to the right on the floor.
        const QVector3D runStep = pictureRight - viewer * plane.dzdx;
        for (int i = 0; i < count; ++i) {
            const float fx = float(first + i) + 0.5f;
            const float t = plane.z0 + plane.dzdx * fx + plane.dzdy * fy;
            const float dx = fx - centreX, dy = fy - centreY;
            px[i] =
                pictureOrigin.x() + pictureRight.x() * dx + pictureDown.x() * dy - viewer.x() * t;
            py[i] =
                pictureOrigin.y() + pictureRight.y() * dx + pictureDown.y() * dy - viewer.y() * t;
            pz[i] =
                pictureOrigin.z() + pictureRight.z() * dx + pictureDown.z() * dy - viewer.z() * t;
            ar[i] = ambient.x();
            ag[i] = ambient.y();
            ab[i] = ambient.z();
            sr[i] = sg[i] = sb[i] = 0;
        }
        for (size_t l = 0; l < lamps.size(); ++l) {
            const DrawList::Lamp& lamp = lamps[l];
            if (lamp.type != Light::Type::Omni) {
                continue;
            }
            for (int i = 0; i < count; ++i) {
                const float lx = lamp.position.x() - px[i];
                const float ly = lamp.position.y() - py[i];
                const float lz = lamp.position.z() - pz[i];
                // The tiny term keeps the division finite when a lamp sits on the floor.
                const float inverse = 1.0f / std::sqrt(lx * lx + ly * ly + lz * lz + 1e-30f);
                const float lambert =
                    std::max(0.0f, (n.x() * lx + n.y() * ly + n.z() * lz) * inverse);
                const float hx = lx * inverse + viewer.x();
                const float hy = ly * inverse + viewer.y();
                const float hz = lz * inverse + viewer.z();
                const float facing =
                    std::max(0.0f, (n.x() * hx + n.y() * hy + n.z() * hz) /
                                       std::sqrt(hx * hx + hy * hy + hz * hz + 1e-30f));
                lit[i] = lambert;
                shine[i] = facing;
            }
            // At exponent 1 the power is the value itself, so the pass is skipped.
            if (surface.exponent != 1.0f) {
                for (int i = 0; i < count; ++i) {
                    shine[i] = fastPow(shine[i], surface.exponent);
                }
            }
            if (lamp.castsShadow) {
                float visible[tileSize];
                // The run's points start at the first pixel and move by runStep, so the shadow map
                // can step along them instead of looking each one up afresh.
                f.shadows[l].floorVisibilities(QVector3D(px[0], py[0], pz[0]), runStep, count,
                                               visible);
                for (int i = 0; i < count; ++i) {
                    lit[i] *= visible[i];
                }
            }
            const QVector3D c = lamp.color;
            const QVector3D ch = lamp.color * surface.highlight;
            for (int i = 0; i < count; ++i) {
                ar[i] += c.x() * lit[i];
                ag[i] += c.y() * lit[i];
                ab[i] += c.z() * lit[i];
                // The highlight is scaled by the shadowed diffuse term, so it vanishes in shadow
                // just as the diffuse light does.
                const float k = shine[i] * lit[i];
                sr[i] += ch.x() * k;
                sg[i] += ch.y() * k;
                sb[i] += ch.z() * k;
            }
        }
        for (int i = 0; i < count; ++i) {
            out[i] =
                QVector3D(surface.albedo.x() * ar[i] + sr[i], surface.albedo.y() * ag[i] + sg[i],
                          surface.albedo.z() * ab[i] + sb[i]);
        }
    };

    // Draw the tiles.
    const QVector3D backgroundLinear = LinearColor::fromSrgb(list.background());
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    int sampleX[4], sampleY[4];
    for (int s = 0; s < sampleCount; ++s) {
        // One sample sits at the pixel centre (128); four use the rotated grid.
        sampleX[s] = sampleCount == 1 ? 128 : sampleX4[static_cast<size_t>(s)];
        sampleY[s] = sampleCount == 1 ? 128 : sampleY4[static_cast<size_t>(s)];
    }
    // Tiles are independent: each one writes only its own pixels of the image.
    f.pool.run(tilesX * tilesY, [&](int tileIndex) {
        const int tileX = tileIndex % tilesX;
        const int tileY = tileIndex / tilesX;
        const int x0 = tileX * tileSize, y0 = tileY * tileSize;
        // Edge tiles are cut to the picture: a width of 100 gives four tile columns, the last
        // covering x 96 to 99.
        const int x1 = std::min(width, x0 + tileSize), y1 = std::min(height, y0 + tileSize);
        const int tileWidth = x1 - x0;
        // Each worker thread keeps its own buffers, so their memory is reused from tile to tile.
        thread_local std::vector<float> depthBuffer;
        thread_local std::vector<uint32_t> idBuffer;
        const size_t sampleTotal = static_cast<size_t>(tileWidth * (y1 - y0) * sampleCount);
        depthBuffer.assign(sampleTotal, std::numeric_limits<float>::infinity());
        idBuffer.assign(sampleTotal, nothing);
        const TileSamples samples{depthBuffer.data(),      idBuffer.data(), x0,  y0,
                                  tileWidth * sampleCount, zNear,           zFar};
        auto at = [&](int x, int y) {
            return static_cast<size_t>(((y - y0) * tileWidth + (x - x0)) * sampleCount);
        };
        float offsetX[4], offsetY[4];
        for (int s = 0; s < sampleCount; ++s) {
            // The sample's place inside the pixel, in pixels: its 1/256-pixel position divided by
            // TriangleSetup::one.
            offsetX[s] = sampleX[s] / float(TriangleSetup::one);
            offsetY[s] = sampleY[s] / float(TriangleSetup::one);
        }

        // Floors are drawn first, over the whole tile, in their own order; the triangles then
        // depth-test against them.
        for (size_t p = 0; p < f.floors.size(); ++p) {
            const FloorPlane& plane = f.floors[p];
            const uint32_t id = triCount + static_cast<uint32_t>(p);
            float zOffset[4];
            for (int s = 0; s < sampleCount; ++s) {
                zOffset[s] = plane.dzdx * offsetX[s] + plane.dzdy * offsetY[s];
            }
            for (int y = y0; y < y1; ++y) {
                float* depth = depthBuffer.data() + at(x0, y);
                uint32_t* ids = idBuffer.data() + at(x0, y);
                // Depth at the pixel's corner, as for triangles; zOffset adds the sample's place.
                const float zRow = plane.z0 + plane.dzdy * y;
                for (int x = x0; x < x1; ++x, depth += sampleCount, ids += sampleCount) {
                    const float zPixel = zRow + plane.dzdx * x;
                    for (int s = 0; s < sampleCount; ++s) {
                        const float z = zPixel + zOffset[s];
                        // The buffers are clear for the first floor.
                        const bool nearer = z >= zNear && z <= zFar && (p == 0 || z < depth[s]);
                        // Both depth and id are written as selects rather than branches.
                        depth[s] = nearer ? z : depth[s];
                        ids[s] = nearer ? id : ids[s];
                    }
                }
            }
        }

        for (uint32_t id : f.bins[static_cast<size_t>(tileIndex)]) {
            const Tri& tri = f.tris[id];
            // The triangle's box is cut to this tile; a box that misses the tile is skipped.
            const int xa = std::max(x0, tri.minX), xb = std::min(x1 - 1, tri.maxX);
            const int ya = std::max(y0, tri.minY), yb = std::min(y1 - 1, tri.maxY);
            if (xa > xb || ya > yb) {
                continue;
            }
            TriangleSetup setup;
            const int64_t fx[3] = {tri.x[0], tri.x[1], tri.x[2]};
            const int64_t fy[3] = {tri.y[0], tri.y[1], tri.y[2]};
            // The edge setup is rebuilt from the stored snapped coordinates, so every tile tests
            // exactly the same edges.
            if (!setup.setFixed(fx, fy)) {
                continue;
            }
            float zOffset[4];
            for (int s = 0; s < sampleCount; ++s) {
                zOffset[s] = tri.dzdx * offsetX[s] + tri.dzdy * offsetY[s];
            }
            // Over a triangle's box (and a pixel beyond) an edge value is at
            // most |a| times the box's width plus |b| times its height, in
            // 1/256 pixels: under 2^30 for triangles up to 64 pixels across.
            constexpr int64_t small = int64_t(1) << 14;
            // The 32-bit path is taken only if every a and b is below 2^14.
            bool fits = true;
            for (int k = 0; k < 3; ++k) {
                fits = fits && std::abs(setup.a[k]) < small && std::abs(setup.b[k]) < small;
            }
            // The 32-bit path needs four samples; one sample always takes the 64-bit scalar path.
            if (sampleCount == 4) {
                if (fits) {
                    drawSamples<int32_t, 4>(setup, tri, id, xa, xb, ya, yb, sampleX, sampleY,
                                            zOffset, samples);
                } else {
                    drawSamples<int64_t, 4>(setup, tri, id, xa, xb, ya, yb, sampleX, sampleY,
                                            zOffset, samples);
                }
            } else {
                drawSamples<int64_t, 1>(setup, tri, id, xa, xb, ya, yb, sampleX, sampleY, zOffset,
                                        samples);
            }
        }

        // Resolve: shade each surface a pixel shows once, weigh by samples.
        QVector3D floorColours[tileSize];
        // Each row is resolved on its own, and floorColours holds one run of it at a time.
        for (int y = y0; y < y1; ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + bytesPerLine * y);
            // Which pixels show one floor alone (its id), else `nothing`.
            uint32_t floorOf[tileSize];
            for (int x = x0; x < x1; ++x) {
                const uint32_t* ids = idBuffer.data() + at(x, y);
                bool uniform = true;
                for (int s = 1; s < sampleCount; ++s) {
                    uniform = uniform && ids[s] == ids[0];
                }
                // A pixel joins a floor run only when all its samples show that same floor.
                floorOf[x - x0] =
                    uniform && ids[0] >= triCount && ids[0] != nothing ? ids[0] : nothing;
            }
            for (int x = x0; x < x1;) {
                const uint32_t floorId = floorOf[x - x0];
                if (floorId != nothing) {
                    int end = x + 1;
                    // Neighbouring pixels of the same floor extend the run: for floorOf = F, F, F,
                    // T the first three pixels are shaded by one call.
                    while (end < x1 && floorOf[end - x0] == floorId) {
                        ++end;
                    }
                    shadeFloorRun(f.floors[floorId - triCount], y, x, end - x, floorColours);
                    for (int i = x; i < end; ++i) {
                        const QVector3D& c = floorColours[i - x];
                        // toSrgbByte clamps each channel to 0 ... 1 itself.
                        line[i] =
                            qRgb(LinearColor::toSrgbByte(c.x()), LinearColor::toSrgbByte(c.y()),
                                 LinearColor::toSrgbByte(c.z()));
                    }
                    x = end;
                    continue;
                }
                const uint32_t* ids = idBuffer.data() + at(x, y);
                bool onlyBackground = true;
                for (int s = 0; s < sampleCount; ++s) {
                    onlyBackground = onlyBackground && ids[s] == nothing;
                }
                if (onlyBackground) {
                    line[x] = background; // its own colour, exactly
                    ++x;
                    continue;
                }
                // Average the samples in linear light, each clamped to what a
                // screen can show first, so one blown-out surface does not
                // spill over its pixel.
                auto shown = [&](uint32_t id) {
                    const QVector3D c =
                        id == nothing ? backgroundLinear : shade(id, x + 0.5f, y + 0.5f);
                    return QVector3D(std::clamp(c.x(), 0.0f, 1.0f), std::clamp(c.y(), 0.0f, 1.0f),
                                     std::clamp(c.z(), 0.0f, 1.0f));
                };
                // Each distinct id is shaded once and weighted by its sample count: ids A, A, B,
                // nothing give (2 × A + B + background) / 4.
                QVector3D sum;
                for (int s = 0; s < sampleCount; ++s) {
                    const uint32_t id = ids[s];
                    bool seen = false;
                    // An id already met at an earlier sample has been counted with it.
                    for (int d = 0; d < s; ++d) {
                        seen = seen || ids[d] == id;
                    }
                    if (seen) {
                        continue;
                    }
                    int count = 0;
                    // Counting starts at s, since no earlier sample holds this id.
                    for (int t = s; t < sampleCount; ++t) {
                        count += ids[t] == id ? 1 : 0;
                    }
                    sum += shown(id) * float(count);
                }
                sum /= float(sampleCount);
                line[x] = qRgb(LinearColor::toSrgbByte(sum.x()), LinearColor::toSrgbByte(sum.y()),
                               LinearColor::toSrgbByte(sum.z()));
                ++x;
            }
        }
    });
    return image;
}

} // namespace solid
