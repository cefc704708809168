/*
 * Checks the pictures the art generator wrote against the rules the player relies on, and can draw
 * a review picture of each. Each rule gets its own function: rest stills, seated, rest, scratch,
 * stretch and greeting sheets, walk parts, walk sheet, flow atlases and portrait layers. Each
 * returns readable failure strings and, when given a QImage pointer, fills it with the picture
 * plus overlays and magenta crosses on offending pixels. The shared helpers in the anonymous
 * namespace do the common work: flood fills, visible-pixel boxes, paw offsets, placed frame
 * differences and review sheets. run() pairs file names with these checks and hands them to a
 * WorkPool, which reads the files from the resource folder. It gathers the prefixed failures under
 * a mutex and saves each review into the review folder.
 */
#include "StudioCheck.h"

#include "IdleSheets.h"
#include "OutputCheck.h"
#include "PetStyle.h"
#include "PortraitLayers.h"
#include "RestStills.h"
#include "WalkArt.h"
#include "WalkFlows.h"
#include "WorkPool.h"

#include "studio/cutting/FlowAtlas.h"
#include "studio/cutting/FrameAlignment.h"
#include "studio/cutting/GreetingTrim.h"
#include "studio/cutting/LayerHalves.h"
#include "studio/cutting/PartsSegmentation.h"
#include "studio/cutting/SheetCells.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <set>

namespace {

// Integer luma: the weights 77 + 150 + 29 sum to 256, so the shift by 8 divides by that sum. White
// (255, 255, 255) gives 255 and black gives 0.
int luma(QRgb c) {
    return (qRed(c) * 77 + qGreen(c) * 150 + qBlue(c) * 29) >> 8;
}

// The eyes, nose and pupils are darker than the outline.
constexpr int kEyeDark = 55;

// How far (per channel, 0-255) the portrait's lid fill may stray from the fur round the eye.
constexpr double kLidShade = 2.5;

// Only near-opaque pixels (alpha 250 or more) can match. Red, green and blue must each lie within
// `tolerance` of the wanted colour, so with 40 a channel that is 40 off passes and one that is 41
// off fails.
bool nearColour(QRgb c, const QColor& want, int tolerance) {
    return qAlpha(c) >= 250 && std::abs(qRed(c) - want.red()) <= tolerance &&
           std::abs(qGreen(c) - want.green()) <= tolerance &&
           std::abs(qBlue(c) - want.blue()) <= tolerance;
}

// A box's normalised coordinates (u right, v up) and the picture's pixels.
struct UvBox {
    QRect box;
    // Maps u across the box and flips v so that v = 1 is the box's top row. For a box at (100,
    // 200) of 400 x 800, (0.5, 0.25) goes to (300, 800).
    QPointF pixel(QPointF uv) const {
        return {box.left() + uv.x() * box.width(), box.top() + (1 - uv.y()) * box.height()};
    }
    // Inverse of pixel(), measured at the pixel's centre, hence the + 0.5. The box's left column
    // therefore maps to u = 0.5 / width, not to 0.
    QPointF uv(int x, int y) const {
        return {(x + 0.5 - box.left()) / box.width(), 1 - (y + 0.5 - box.top()) / box.height()};
    }
};

// The 4-connected pixels darker than the outline that reach a seed area (an eye's middle:
// its highlights are not dark).
std::vector<QPoint> darkBlob(const QImage& pic, const std::vector<QPoint>& seeds) {
    // Breadth-first flood fill in which `out` is also the queue: index i walks through it while
    // new neighbours are appended to its end.
    std::vector<QPoint> out;
    // A point counts only if it is inside the picture, mostly opaque (alpha over 200) and darker
    // than kEyeDark. Neighbours off the picture are refused, so seeds may lie past the edge.
    auto dark = [&](QPoint p) {
        if (!pic.rect().contains(p)) {
            return false;
        }
        const QRgb c = pic.pixel(p);
        return qAlpha(c) > 200 && luma(c) < kEyeDark;
    };
    // `seen` is keyed on coordinates, so a seed listed twice, or reached again through a
    // neighbour, enters `out` only once.
    std::set<std::pair<int, int>> seen;
    // Light seeds, such as an eye's highlight, are skipped rather than failing. If every seed is
    // light, the blob comes back empty.
    for (const QPoint& s : seeds) {
        if (dark(s) && seen.insert({s.x(), s.y()}).second) {
            out.push_back(s);
        }
    }
    // Growth stops once 200000 pixels are collected. This bounds the work if the dark area joins a
    // large dark region.
    for (size_t i = 0; i < out.size() && out.size() < 200000; ++i) {
        for (QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
            const QPoint n = out[i] + d;
            if (dark(n) && seen.insert({n.x(), n.y()}).second) {
                out.push_back(n);
            }
        }
    }
    return out;
}

// Broken rules show as magenta crosses on the review picture.
void markBad(QPainter& p, const std::vector<QPoint>& bad) {
    // Each pixel gets a 7 x 7 diagonal cross centred on it. The cross is drawn in the painter's
    // current transform, so callers pass points in whatever coordinates that transform expects.
    p.setPen(QPen(QColor(255, 0, 255), 1));
    for (const QPoint& b : bad) {
        p.drawLine(b - QPoint(3, 3), b + QPoint(3, 3));
        p.drawLine(b - QPoint(3, -3), b + QPoint(3, -3));
    }
}

// Straight alpha: colours read with pixel() are the pixel's own, not darkened by its alpha.
QImage straight(const QImage& img) {
    // The image is converted only when its format differs. Non-premultiplied ARGB32 keeps each
    // colour channel independent of alpha, so coat and luma tests see the drawn colour.
    return img.format() == QImage::Format_ARGB32 ? img : img.convertToFormat(QImage::Format_ARGB32);
}

// Labels the 4-connected regions of a mask (row-major): 0 outside, 1.. inside.
std::vector<int> regions(const std::vector<char>& mask, int w, int h, int* count) {
    // Each mask pixel not yet labelled starts a new region, and a breadth-first fill spreads its
    // label through 4-neighbours. The queue vector is reused from one region to the next.
    std::vector<int> label(mask.size(), 0);
    std::vector<int> queue;
    int n = 0;
    for (int i = 0; i < w * h; ++i) {
        if (!mask[size_t(i)] || label[size_t(i)]) {
            continue;
        }
        // Labels start at 1, so 0 keeps meaning outside, and a caller can index arrays of count +
        // 1 entries by label.
        label[size_t(i)] = ++n;
        queue.assign(1, i);
        for (size_t q = 0; q < queue.size(); ++q) {
            // Converts a row-major index back to coordinates: with w = 768, index 1540 is x = 4, y
            // = 2.
            const int x = queue[q] % w, y = queue[q] / w;
            const int nb[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& b : nb) {
                if (b[0] < 0 || b[0] >= w || b[1] < 0 || b[1] >= h) {
                    continue;
                }
                // A neighbour is labelled when it is queued, not when it is popped, so no pixel
                // can be queued twice.
                const size_t j = size_t(b[1]) * size_t(w) + size_t(b[0]);
                if (mask[j] && !label[j]) {
                    label[j] = n;
                    queue.push_back(int(j));
                }
            }
        }
    }
    *count = n;
    return label;
}

// Largest absolute difference over all four channels, alpha included. A pixel that only fades in
// or out therefore also counts as differing.
int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// The rest shader's look at one swing and blink, sampled at pixel centres, for review.
QImage restPreview(const QImage& master, const QImage& blink, double wag, double amount) {
    using R = RestStills;
    // Nearest-pixel read at a unit-space point. The pixel coordinate is floored, and reads that
    // fall off the picture return transparent, so rotated or shifted samples past the edge add
    // nothing.
    auto at = [](const QImage& img, QPointF unit) -> QColor {
        const QPointF px = R::pixelOf(unit);
        const QPoint p(int(std::floor(px.x())), int(std::floor(px.y())));
        return img.rect().contains(p) ? img.pixelColor(p) : QColor(0, 0, 0, 0);
    };
    // Smoothstep: 0 at or below a, 1 at or above b, and 3t^2 - 2t^3 between them. For example,
    // smooth(0.8, 1.2, 1.0) has t = 0.5 and returns 0.5.
    auto smooth = [](double a, double b, double x) {
        const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
        return t * t * (3 - 2 * t);
    };
    // Premultiplied RGBA in 0..1, so the blends below mix colour and coverage together before the
    // final division by alpha.
    auto premul = [](const QColor& c) {
        return std::array<double, 4>{c.redF() * c.alphaF(), c.greenF() * c.alphaF(),
                                     c.blueF() * c.alphaF(), c.alphaF()};
    };
    QImage out(master.size(), QImage::Format_ARGB32);
    // Rotation angle in radians for the swung tail; the review's wag of 0.169 gives about -0.22.
    const double angle = -wag * 1.30;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            // Each output pixel is taken into unit space; all the shader's shapes, pivots and eye
            // centres are given in those units.
            const QPointF p = R::unitOf(QPointF(x, y));
            const auto base = premul(master.pixelColor(x, y));
            auto colour = base;
            // A wag of practically zero leaves the tail as drawn and skips the rotation entirely.
            if (std::abs(wag) > 1e-6) {
                const QPointF d = p - R::kTailPivot;
                // Rotates this pixel's unit point about kTailPivot to find which master point
                // lands here. Sampling backwards like this leaves no holes in the swung tail.
                const QPointF s =
                    R::kTailPivot + QPointF(std::cos(angle) * d.x() - std::sin(angle) * d.y(),
                                            std::sin(angle) * d.x() + std::cos(angle) * d.y());
                auto moving = premul(at(master, s));
                // Only points inside the tail shape may move; body pixels picked up by the
                // rotation are dropped.
                if (!R::inTailShape(s)) {
                    moving = {0, 0, 0, 0};
                }
                const QPointF j((p.x() - R::kTailRoot.x()) / R::kTailRootRadii.x(),
                                (p.y() - R::kTailRoot.y()) / R::kTailRootRadii.y());
                // `attach` is 1 within 0.8 of the root ellipse's squared normalised radius and 0
                // beyond 1.2. `erase` therefore removes the still tail inside its shape but keeps
                // the root drawn in place.
                const double attach = 1 - smooth(0.8, 1.2, j.x() * j.x() + j.y() * j.y());
                const double erase = (R::inTailShape(p) ? 1 : 0) * (1 - attach);
                for (int k = 0; k < 4; ++k) {
                    colour[size_t(k)] = base[size_t(k)] * (1 - erase);
                }
                // The swung tail goes underneath what is left of the fixed picture, weighted by 1
                // - fixedAlpha, so opaque body pixels hide it.
                const double fixedAlpha = colour[3];
                for (int k = 0; k < 4; ++k) {
                    colour[size_t(k)] += moving[size_t(k)] * (1 - fixedAlpha);
                }
                // Within unit x < 266 and y > 106, visible master pixels outside the tail shape
                // are restored exactly. The swung tail then adds nothing behind them there.
                if (p.x() < 266 && p.y() > 106 && base[3] > 0 && !R::inTailShape(p)) {
                    colour = base;
                }
            }
            // Each of the two eyes is blended only while the blink amount is above zero.
            for (int e = 0; e < 2 && amount > 0; ++e) {
                const QPointF c = R::kOpenEyes[e];
                const QPointF q((p.x() - c.x()) / R::kEyeRadii.x(),
                                (p.y() - c.y()) / R::kEyeRadii.y());
                // The mask is full within 0.8 of the eye ellipse's squared radius and fades to
                // nothing by 1.15. It is further multiplied by a ramp that is 0 below unit y 168
                // and 1 above 173.
                const double mask = (1 - smooth(0.8, 1.15, q.x() * q.x() + q.y() * q.y())) *
                                    smooth(168, 173, p.y());
                if (mask <= 0) {
                    continue;
                }
                // The open eye is squashed toward its centre by reading rows farther out,
                // stretched by 1 / (1 - 0.78 amount), with 0.22 as the smallest divisor. For
                // amount 0.5 the divisor is 0.61, so rows are read about 1.64 times as far from
                // the centre, clamped to unit rows 170..199.
                const double sy = std::clamp(
                    c.y() + (p.y() - c.y()) / std::max(0.22, 1 - amount * 0.78), 170.0, 199.0);
                const auto open = premul(at(master, QPointF(p.x(), sy)));
                // The shut lid is read from the blink picture at the same offset from
                // kClosedEyes[e] as this pixel has from the open eye's centre.
                const auto shut = premul(at(blink, p - c + R::kClosedEyes[e]));
                // `m` cross-fades from open to shut as amount rises from 0.25 to 0.95. The result
                // is blended in by mask times amount, so at amount 0.5 at most half of it shows.
                const double m = smooth(0.25, 0.95, amount);
                for (int k = 0; k < 4; ++k) {
                    const double eye = open[size_t(k)] + (shut[size_t(k)] - open[size_t(k)]) * m;
                    colour[size_t(k)] += (eye - colour[size_t(k)]) * mask * amount;
                }
            }
            // Converts back to straight colour by dividing by alpha. Pixels with no alpha become
            // transparent black, so nothing is divided by zero.
            const double a = std::clamp(colour[3], 0.0, 1.0);
            out.setPixelColor(x, y,
                              a > 0 ? QColor::fromRgbF(float(std::clamp(colour[0] / a, 0.0, 1.0)),
                                                       float(std::clamp(colour[1] / a, 0.0, 1.0)),
                                                       float(std::clamp(colour[2] / a, 0.0, 1.0)),
                                                       float(a))
                                    : QColor(0, 0, 0, 0));
        }
    }
    return out;
}

// A sheet's 24 cells, or a failure.
std::vector<QRect> sheetCells(const QImage& sheet, QStringList* fails) {
    // The cut must give kFrames cells, each kCell x kCell. The failure message is worded for 24
    // cells of 256.
    std::vector<QRect> cells = SheetCells::rects(sheet.size());
    if (cells.size() != size_t(IdleSheets::kFrames) ||
        cells.front().size() != QSize(IdleSheets::kCell, IdleSheets::kCell)) {
        *fails << QString("%1 x %2 pixels do not cut into 24 cells of 256")
                      .arg(sheet.width())
                      .arg(sheet.height());
        // An empty list tells every caller to stop after this single failure.
        cells.clear();
    }
    return cells;
}

// Box of the pixels with alpha above `alpha` in a rectangle of a picture, in the
// rectangle's coordinates; null when there are none.
QRect visibleBox(const QImage& img, const QRect& area, int alpha) {
    // Starts from an inverted box (left at the width, right at -1), so the first qualifying pixel
    // sets all four edges. A right edge still at -1 afterwards means no pixel qualified.
    int l = area.width(), r = -1, t = area.height(), b = -1;
    for (int y = 0; y < area.height(); ++y) {
        // Rows are read as raw QRgb values, so callers pass ARGB32 or premultiplied ARGB32 images;
        // alpha reads the same in either.
        const auto* row =
            reinterpret_cast<const QRgb*>(img.constScanLine(area.top() + y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            if (qAlpha(row[x]) > alpha) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
        }
    }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// Every frame's whole puppy (any visible pixel) stays `margin` pixels clear of its cell.
void checkClear(const QImage& sheet, const std::vector<QRect>& cells, int margin,
                QStringList* fails) {
    // A frame with no visible pixel fails as empty. Otherwise its box must leave `margin` clear
    // pixels on each side: with margin 3 in a 256-pixel cell, the box may span columns 3..252.
    for (size_t i = 0; i < cells.size(); ++i) {
        const QRect b = visibleBox(sheet, cells[i], 0);
        if (b.isNull()) {
            *fails << QString("frame %1 is empty").arg(i);
        } else if (b.left() < margin || b.top() < margin ||
                   b.right() > cells[i].width() - 1 - margin ||
                   b.bottom() > cells[i].height() - 1 - margin) {
            *fails
                << QString("frame %1 comes within %2 pixels of its cell's edge").arg(i).arg(margin);
        }
    }
}

// Two frames as a player places them: each moved by its offset, rounded to pixels.
double placedDifference(const QImage& a, const QRect& ca, QPointF oa, const QImage& b,
                        const QRect& cb, QPointF ob) {
    // Copies both cells out of their sheets and rounds both offsets to whole pixels, then leaves
    // the comparison to OutputCheck::canvasDifference.
    return OutputCheck::canvasDifference(a.copy(ca), oa.toPoint(), b.copy(cb), ob.toPoint());
}

// The paw band's offsets of every frame must stay within a pixel: the front paws stand on
// one centre and one ground line.
std::vector<QPointF> pawOffsets(const QImage& sheet, const std::vector<QRect>& cells,
                                QStringList* fails) {
    // Every frame's offset is kept even when that frame fails, so callers can still place frames
    // by it.
    std::vector<QPointF> out;
    for (size_t i = 0; i < cells.size(); ++i) {
        const QPointF o = FrameAlignment::pawOffset(sheet, cells[i]);
        // Each axis is tested on its own: (1, -1) passes, while (1.2, 0) fails.
        if (std::abs(o.x()) > 1 || std::abs(o.y()) > 1) {
            *fails << QString("frame %1: paw offset (%2, %3) is more than a pixel")
                          .arg(i)
                          .arg(o.x(), 0, 'f', 2)
                          .arg(o.y(), 0, 'f', 2);
        }
        out.push_back(o);
    }
    return out;
}

// The sheet flattened on a light ground for review, with per-cell overlays drawn by
// `overlay` in the cell's coordinates.
QImage sheetReview(const QImage& sheet, const std::vector<QRect>& cells,
                   const std::function<void(QPainter&, int)>& overlay) {
    // The light backdrop goes under the sheet, so transparent areas show as a known grey in the
    // saved review.
    QImage out(sheet.size(), QImage::Format_ARGB32);
    out.fill(QColor(236, 239, 243));
    QPainter p(&out);
    p.drawImage(0, 0, sheet);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (size_t i = 0; i < cells.size(); ++i) {
        // save and restore stop each cell's translation, pen and brush from leaking into the next
        // cell. The outline is shrunk by one pixel so it stays inside the cell.
        p.save();
        p.translate(cells[i].topLeft());
        p.setPen(QPen(QColor(200, 204, 212), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(0, 0), cells[i].size()).adjusted(0, 0, -1, -1));
        overlay(p, int(i));
        p.restore();
    }
    return out;
}

// Draws a dashed box for the band's area. When the band found paw pixels, it also draws two
// verticals at its left and right columns, down to the frame's bottom, and a line along its bottom
// row.
void drawBand(QPainter& p, const FrameAlignment::PawBand& band) {
    p.setPen(QPen(QColor(40, 120, 220), 1, Qt::DashLine));
    p.drawRect(band.area.adjusted(0, 0, -1, -1));
    if (band.any) {
        p.setPen(QPen(QColor(220, 40, 160), 1));
        p.drawLine(band.left, band.area.top(), band.left, band.frame.height() - 1);
        p.drawLine(band.right, band.area.top(), band.right, band.frame.height() - 1);
        p.drawLine(band.area.left(), band.bottom, band.area.right(), band.bottom);
    }
}

// A failed read returns a null image and writes the reader's message to *error; a good read leaves
// *error untouched.
QImage readPicture(const QString& path, QString* error) {
    QImageReader r(path);
    QImage img = r.read();
    if (img.isNull()) {
        *error = r.errorString();
    }
    return img;
}

} // namespace

// out_ is the folder run() reads pictures from, and review_ is the folder it writes review
// pictures to.
StudioCheck::StudioCheck(QString resourceDir, QString reviewDir)
    : out_(std::move(resourceDir)), review_(std::move(reviewDir)) {}

QStringList StudioCheck::checkLayers(const QImage& picture, QImage* review) {
    // A straight-alpha copy, so the colour tests against the coat see unmultiplied values.
    const QImage pic = straight(picture);
    QStringList fails;
    std::vector<QPoint> bad; // pixels that broke a rule, marked on the review
    // The picture must cut into exactly two layers, the first treated as the body and the second
    // as the tail. Any other count ends the check at once, and no review is drawn.
    const std::vector<QRect> halves = LayerHalves::rects(pic);
    if (halves.size() != 2) {
        fails << QString("%1 layers cut, 2 expected").arg(halves.size());
        return fails;
    }
    const UvBox body{halves[0]};
    const UvBox tail{halves[1]};
    // The size limits are in pixels of each layer's box; falling short adds a failure, but the
    // remaining checks still run.
    if (body.box.height() < 700) {
        fails << QString("the body is %1 pixels high, 700 at least").arg(body.box.height());
    }
    if (tail.box.height() < 200) {
        fails << QString("the tail is %1 pixels high, 200 at least").arg(tail.box.height());
    }
    const QColor coat = PetStyle::golden().coat;
    const QPointF r = PortraitLayers::kEyeRadius;
    for (int k = 0; k < 2; ++k) {
        const QPointF c = PortraitLayers::kEyes[k];
        // The open eye is the dark blob at the ellipse's centre (the nose and mouth are
        // blobs of their own); all of it must lie where the lid covers.
        std::vector<QPoint> middle;
        // The seeds cover the middle 40 % of the eye's radii. With r.x = 0.05 on a 1000-pixel-wide
        // body, that is 20 pixels either side of the centre.
        const QPointF centre = body.pixel(c);
        const double rx = 0.4 * r.x() * body.box.width();
        const double ry = 0.4 * r.y() * body.box.height();
        for (int y = int(centre.y() - ry); y <= int(centre.y() + ry); ++y) {
            for (int x = int(centre.x() - rx); x <= int(centre.x() + rx); ++x) {
                middle.emplace_back(x, y);
            }
        }
        const std::vector<QPoint> eye = darkBlob(pic, middle);
        int outside = 0;
        for (const QPoint& e : eye) {
            // Blob pixels are measured in the eye ellipse's normalised units. Beyond 0.95 of its
            // squared radius they count as outside the lid and are marked.
            const QPointF q = body.uv(e.x(), e.y()) - c;
            if (std::pow(q.x() / r.x(), 2) + std::pow(q.y() / r.y(), 2) > 0.95) {
                ++outside;
                bad.push_back(e);
            }
        }
        // The whole ellipse's area in pixels is pi times both radii. A blob smaller than a fifth
        // of it fails, and so does the empty blob left when every seed was light.
        const double lidArea = M_PI * r.x() * body.box.width() * r.y() * body.box.height();
        if (eye.size() < lidArea / 5) {
            fails << QString("eye %1: no open eye inside its lid (%2 dark pixels)")
                         .arg(k)
                         .arg(eye.size());
        }
        if (outside > 0) {
            fails << QString("eye %1 reaches %2 pixels outside its lid").arg(k).arg(outside);
        }
        // The lid is the fur just above the eye, read column by column (the columns the
        // lid covers by more than a sliver).
        const double furV = c.y() + PortraitLayers::kFurAbove * r.y();
        // The test row lies kFurAbove eye radii off the eye's centre in v. Its columns span 0.9 of
        // the radius either side, the left end rounded up and the right truncated, so both stay
        // within that span.
        const int y = int(body.pixel({0, furV}).y());
        const int x0 = int(std::ceil(body.pixel({c.x() - 0.9 * r.x(), 0}).x()));
        const int x1 = int(body.pixel({c.x() + 0.9 * r.x(), 0}).x());
        int notCoat = 0;
        for (int x = x0; x <= x1; ++x) {
            // Each column whose pixel is not within 40 of the coat, or not near-opaque, is counted
            // and marked.
            if (!nearColour(pic.pixel(x, y), coat, 40)) {
                ++notCoat;
                bad.emplace_back(x, y);
            }
        }
        if (notCoat > 0) {
            fails << QString("eye %1: the fur above it is not plain coat in %2 of %3 columns")
                         .arg(k)
                         .arg(notCoat)
                         .arg(x1 - x0 + 1);
        }
        // While the lid is shut that row fills the eye: it must be the shade of the fur round
        // the eye, or the blink flashes a pale or dark oval. The fur round it is the coat
        // just outside the lid's ellipse (not the muzzle, the blush or the outline).
        std::array<double, 3> lid{}, around{};
        int lidCount = 0, aroundCount = 0;
        // The lid's mean sums every column of the row, whether or not it passed the coat test.
        for (int x = x0; x <= x1; ++x) {
            const QRgb px = pic.pixel(x, y);
            lid = {lid[0] + qRed(px), lid[1] + qGreen(px), lid[2] + qBlue(px)};
            ++lidCount;
        }
        // A box 1.5 radii each way round the eye. v runs upward, so the top-left corner takes +1.5
        // r.y.
        const QRect ring = QRectF(body.pixel(c + QPointF(-1.5 * r.x(), 1.5 * r.y())),
                                  body.pixel(c + QPointF(1.5 * r.x(), -1.5 * r.y())))
                               .toAlignedRect();
        for (int py = ring.top(); py <= ring.bottom(); ++py) {
            for (int px = ring.left(); px <= ring.right(); ++px) {
                const QPointF q = body.uv(px, py) - c;
                const double d = std::pow(q.x() / r.x(), 2) + std::pow(q.y() / r.y(), 2);
                const QRgb colour = pic.pixel(px, py);
                // Samples only coat-coloured pixels between 1.1 and 1.4 radii; d is a squared
                // distance, hence the squared bounds.
                if (d > 1.1 * 1.1 && d < 1.4 * 1.4 && nearColour(colour, coat, 40)) {
                    around = {around[0] + qRed(colour), around[1] + qGreen(colour),
                              around[2] + qBlue(colour)};
                    ++aroundCount;
                }
            }
        }
        double worst = 0;
        // The worst per-channel gap between the two means. It stays 0 when either sample is empty,
        // so an empty ring is caught by the aroundCount test instead.
        for (int ch = 0; ch < 3 && lidCount > 0 && aroundCount > 0; ++ch) {
            worst = std::max(
                worst, std::abs(lid[size_t(ch)] / lidCount - around[size_t(ch)] / aroundCount));
        }
        // For example, a lid mean red of 201.0 against a ring mean of 198.0 gives 3.0, which is
        // over kLidShade's 2.5 and fails.
        if (aroundCount == 0 || worst > kLidShade) {
            fails << QString("eye %1: the lid's fill differs from the fur round the eye by %2")
                         .arg(k)
                         .arg(worst, 0, 'f', 1);
        }
    }
    // The breathing chest holds no face and no paw: nothing darker than the outline.
    int features = 0;
    for (int y = body.box.top(); y <= body.box.bottom(); ++y) {
        for (int x = body.box.left(); x <= body.box.right(); ++x) {
            const QPointF uv = body.uv(x, y);
            // The chest box is u 0.15..0.85 by v 0.18..0.65 of the body layer. Any opaque pixel
            // darker than kEyeDark inside it is counted.
            if (uv.x() > 0.15 && uv.x() < 0.85 && uv.y() > 0.18 && uv.y() < 0.65) {
                const QRgb px = pic.pixel(x, y);
                if (qAlpha(px) > 200 && luma(px) < kEyeDark) {
                    ++features;
                    bad.emplace_back(x, y);
                }
            }
        }
    }
    if (features > 0) {
        fails << QString("the chest's box holds %1 pixels of face").arg(features);
    }
    // The tail's base sits behind opaque fur.
    const QPointF base = body.pixel(PortraitLayers::kTailBase);
    // A disc round kTailBase with a radius of 4 % of the body's height. A pixel fails when its
    // centre lies in the disc and its alpha is under 250.
    const double radius = 0.04 * body.box.height();
    int holes = 0;
    for (int y = int(base.y() - radius); y <= int(base.y() + radius); ++y) {
        for (int x = int(base.x() - radius); x <= int(base.x() + radius); ++x) {
            if (std::hypot(x + 0.5 - base.x(), y + 0.5 - base.y()) <= radius &&
                qAlpha(pic.pixel(x, y)) < 250) {
                ++holes;
                bad.emplace_back(x, y);
            }
        }
    }
    if (holes > 0) {
        fails << QString("%1 pixels are not opaque where the tail's base sits").arg(holes);
    }
    const QPointF anchor = tail.pixel(PortraitLayers::kTailAnchor);
    // The anchor is rounded to its nearest pixel, and that single pixel must be near-opaque.
    if (qAlpha(pic.pixel(anchor.toPoint())) < 250) {
        fails << "the tail's anchor is not on the tail";
    }

    // The review draws the layer boxes, each eye's lid ellipse and its fur row, the dashed chest
    // box, and the tail-base disc with an anchor ring. The crosses for bad pixels go on last.
    if (review) {
        *review = pic.copy();
        QPainter p(review);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(40, 120, 220), 3));
        p.drawRect(body.box);
        p.drawRect(tail.box);
        p.setPen(QPen(QColor(220, 40, 160), 3));
        for (int k = 0; k < 2; ++k) {
            const QPointF c = body.pixel(PortraitLayers::kEyes[k]);
            p.drawEllipse(c, r.x() * body.box.width(), r.y() * body.box.height());
            const QPointF fur = body.pixel(PortraitLayers::kEyes[k] +
                                           QPointF(0, PortraitLayers::kFurAbove * r.y()));
            p.drawLine(fur - QPointF(r.x() * body.box.width(), 0),
                       fur + QPointF(r.x() * body.box.width(), 0));
        }
        p.setPen(QPen(QColor(40, 170, 90), 3, Qt::DashLine));
        // v 0.65 maps to the upper row, so this corner pair gives the chest box's top-left and
        // bottom-right.
        p.drawRect(QRectF(body.pixel({0.15, 0.65}), body.pixel({0.85, 0.18})));
        p.setPen(QPen(QColor(230, 60, 40), 3));
        p.drawEllipse(base, radius, radius);
        p.drawEllipse(anchor, 8, 8);
        markBad(p, bad);
    }
    return fails;
}

QStringList StudioCheck::checkRest(const QImage& masterPicture, const QImage& blinkPicture,
                                   QImage* review) {
    using R = RestStills;
    // Both pictures get one format, so their pixels can be compared channel by channel.
    const QImage master = masterPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage blink = blinkPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QStringList fails;
    std::vector<QPoint> bad;
    const QSize size(R::kWidth, R::kHeight);
    // Both pictures must be exactly kWidth x kHeight, and the message names 768 x 512. A size
    // mismatch ends the check with no review.
    if (master.size() != size || blink.size() != size) {
        fails << "the pictures are not 768 x 512 pixels";
        return fails;
    }
    const int w = size.width(), h = size.height();
    // Paws on the seated still's ground.
    const int lowest = FrameAlignment::lowestOpaqueRow(master);
    // Unit y runs up while rows run down, hence height minus the ground in pixels minus one. The
    // lowest opaque row may miss this row by one.
    const int groundRow = h - int(R::kGround * R::kPixelsPerUnit) - 1;
    if (std::abs(lowest - groundRow) > 1) {
        fails << QString("the paws stand on row %1, not %2").arg(lowest).arg(groundRow);
    }
    // Outside the root's ellipse the tail's region holds the whole tail and nothing else:
    // no visible region crosses its edge.
    std::vector<char> visible(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QPointF u = R::unitOf(QPointF(x, y));
            visible[size_t(y) * size_t(w) + size_t(x)] =
                qAlpha(master.pixel(x, y)) > 20 && !R::inTailRoot(u);
        }
    }
    int count = 0;
    const std::vector<int> label = regions(visible, w, h, &count);
    // Counts, per region label, the pixels inside and outside the tail shape. A region with pixels
    // on both sides crosses the shape's edge.
    std::vector<int> inside(size_t(count) + 1, 0), outside(size_t(count) + 1, 0);
    for (int i = 0; i < w * h; ++i) {
        if (label[size_t(i)]) {
            const bool in = R::inTailShape(R::unitOf(QPointF(i % w, i / w)));
            (in ? inside : outside)[size_t(label[size_t(i)])]++;
        }
    }
    int tailPixels = 0;
    for (int i = 0; i < w * h; ++i) {
        const int l = label[size_t(i)];
        if (!l) {
            continue;
        }
        const bool in = R::inTailShape(R::unitOf(QPointF(i % w, i / w)));
        // Pixels inside the tail shape that belong to such a crossing region are marked as body
        // reaching into the tail.
        if (inside[size_t(l)] && outside[size_t(l)] && in) {
            bad.emplace_back(i % w, i / w); // a region of the body reaching into the tail's
        }
        // Only regions lying wholly inside the tail shape count as tail.
        if (in && !outside[size_t(l)]) {
            ++tailPixels;
            // Swung either way about its pivot, the tail stays in the picture.
            const QPointF d = R::unitOf(QPointF(i % w, i / w)) - R::kTailPivot;
            // Each tail pixel, rotated by -kSwing and by +kSwing about the pivot, must stay more
            // than one unit inside the picture's unit bounds. Every pixel that leaves adds the
            // same message, and the duplicates are removed below.
            for (double a : {-R::kSwing, R::kSwing}) {
                const QPointF s =
                    R::kTailPivot + QPointF(std::cos(a) * d.x() - std::sin(a) * d.y(),
                                            std::sin(a) * d.x() + std::cos(a) * d.y());
                if (s.x() < 1 || s.x() > w / R::kPixelsPerUnit - 1 || s.y() < 1 ||
                    s.y() > h / R::kPixelsPerUnit - 1) {
                    bad.emplace_back(i % w, i / w);
                    fails << "the swung tail leaves the picture";
                    break;
                }
            }
        }
    }
    // Without a swing failure, `bad` holds only crossing pixels, and its size is the count
    // reported. After a swing failure this message is left out.
    if (!bad.empty() && !fails.contains("the swung tail leaves the picture")) {
        fails << QString("%1 pixels of the tail's region belong to the body").arg(bad.size());
    }
    fails.removeDuplicates();
    // Fewer than 2000 pixels means the tail region is nearly empty, or mostly taken by body
    // regions.
    if (tailPixels < 2000) {
        fails << QString("the tail's region holds %1 pixels of tail").arg(tailPixels);
    }
    const QPointF pivot = R::pixelOf(R::kTailPivot);
    // The pivot pixel, rounded from unit space, must be near-opaque.
    if (qAlpha(master.pixel(pivot.toPoint())) < 250) {
        fails << "the tail's pivot is not covered";
    }
    // The eyes: where the shader reads the blink picture, it shows shut lids over the open
    // eyes and the master's coat around them; the master and what the shader reads differ
    // only where the eye's mask is whole.
    for (int k = 0; k < 2; ++k) {
        const QPointF c = R::kOpenEyes[k];
        // The open-to-shut offset in pixels. Its y is subtracted when reading the blink picture,
        // because unit y runs up while rows run down.
        const QPoint shift = ((R::kClosedEyes[k] - c) * R::kPixelsPerUnit).toPoint();
        int differ = 0, darkOpen = 0, darkShut = 0;
        const QPointF cp = R::pixelOf(c);
        // Scans 73 x 81 pixels round the eye's centre. Pixels beyond 1.2 of the squared ellipse
        // radius, or more than 6 units below kEyeFloor, are skipped.
        for (int y = int(cp.y()) - 40; y <= int(cp.y()) + 40; ++y) {
            for (int x = int(cp.x()) - 36; x <= int(cp.x()) + 36; ++x) {
                const QPointF u = R::unitOf(QPointF(x, y));
                const QPointF q((u.x() - c.x()) / R::kEyeRadii.x(),
                                (u.y() - c.y()) / R::kEyeRadii.y());
                const double qq = q.x() * q.x() + q.y() * q.y();
                if (qq > 1.2 || u.y() < R::kEyeFloor - 6) {
                    continue; // the shader's mask does not reach here
                }
                // `whole` is the mask's full-strength core: within 0.8 of the squared radius and
                // at or above kEyeFloor.
                const bool whole = qq <= 0.8 && u.y() >= R::kEyeFloor;
                const QRgb open = master.pixel(x, y);
                const QRgb shut = blink.pixel(x + shift.x(), y - shift.y());
                // Every difference over 12 on any channel is counted. Outside the core, each such
                // pixel is also marked and fails.
                if (channelDifference(open, shut) > 12) {
                    ++differ;
                    if (!whole) {
                        bad.emplace_back(x, y);
                        fails << QString("eye %1: the open and shut eyes differ outside the lid")
                                     .arg(k);
                    }
                }
                if (whole) {
                    // "Dark" here means opaque with luma under 90, a looser bound than kEyeDark.
                    darkOpen += qAlpha(open) > 200 && luma(open) < 90;
                    darkShut += qAlpha(shut) > 200 && luma(shut) < 90;
                }
            }
        }
        // The open eye needs at least 200 differing and 200 dark pixels. The shut lid needs some
        // dark pixels but at most half the open eye's count, so 500 dark open pixels allow 1 to
        // 250 shut.
        if (differ < 200 || darkOpen < 200) {
            fails << QString("eye %1: no open eye in the master (%2 pixels differ, %3 dark)")
                         .arg(k)
                         .arg(differ)
                         .arg(darkOpen);
        }
        if (darkShut == 0 || darkShut > darkOpen / 2) {
            fails << QString(
                         "eye %1: the blink picture shows no shut lid (%2 dark pixels, %3 open)")
                         .arg(k)
                         .arg(darkShut)
                         .arg(darkOpen);
        }
    }
    // Each failing pixel outside a lid added the same message, so this leaves one per eye.
    fails.removeDuplicates();

    if (review) {
        // Four panels: the master with the tail's region and the eyes' lids, the blink
        // picture with its shut centres, and the shader's look swung both ways.
        const std::array<QImage, 4> panels = {master.convertToFormat(QImage::Format_ARGB32),
                                              blink.convertToFormat(QImage::Format_ARGB32),
                                              restPreview(master, blink, 0.169, 1.0),
                                              restPreview(master, blink, -0.169, 0.5)};
        *review = QImage(2 * w + 24, 2 * h + 24, QImage::Format_ARGB32);
        review->fill(QColor(238, 241, 245));
        QPainter p(review);
        p.setRenderHint(QPainter::Antialiasing, true);
        for (int i = 0; i < 4; ++i) {
            const QPoint at((i % 2) * (w + 8) + 8, (i / 2) * (h + 8) + 8);
            p.drawImage(at, panels[size_t(i)]);
            p.save();
            p.translate(at);
            p.setBrush(Qt::NoBrush);
            const double s = R::kPixelsPerUnit;
            if (i == 0) {
                QPolygonF edge;
                // Traces the tail shape's outline: its edge x at every 2 units of height, closed
                // along x = 384.
                for (double y = R::kTailBottom; y <= R::kTailTop; y += 2) {
                    edge << R::pixelOf({R::tailEdge(y), y});
                }
                edge << R::pixelOf({384, R::kTailTop}) << R::pixelOf({384, R::kTailBottom});
                p.setPen(QPen(QColor(40, 120, 220), 2));
                p.drawPolygon(edge);
                p.drawEllipse(R::pixelOf(R::kTailRoot), R::kTailRootRadii.x() * s,
                              R::kTailRootRadii.y() * s);
                p.drawEllipse(R::pixelOf(R::kTailPivot), 3, 3);
                p.setPen(QPen(QColor(40, 170, 90), 1, Qt::DashLine));
                p.drawLine(R::pixelOf({0, R::kGround}), R::pixelOf({384, R::kGround}));
                p.drawLine(R::pixelOf({120, R::kEyeFloor}), R::pixelOf({240, R::kEyeFloor}));
            }
            if (i < 2) {
                p.setPen(QPen(QColor(220, 40, 160), 1));
                // Lid ellipses drawn at sqrt(0.8) of the radii, the edge of the `whole` core
                // tested above.
                for (const QPointF& c : i == 0 ? R::kOpenEyes : R::kClosedEyes) {
                    p.drawEllipse(R::pixelOf(c), R::kEyeRadii.x() * s * std::sqrt(0.8),
                                  R::kEyeRadii.y() * s * std::sqrt(0.8));
                }
            }
            if (i == 0) {
                markBad(p, bad);
            }
            p.restore();
        }
    }
    return fails;
}

QStringList StudioCheck::checkSeated(const QImage& sheetPicture, const QImage& withoutTail,
                                     QImage* review) {
    const QImage sheet = sheetPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage bare = withoutTail.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QStringList fails;
    // Failures from the cut end the check early. So does a tailless sheet of another size, since
    // the tail mask compares the two sheets pixel for pixel.
    const std::vector<QRect> cells = sheetCells(sheet, &fails);
    if (cells.empty()) {
        return fails;
    }
    if (bare.size() != sheet.size()) {
        fails << "the sheet without its tail is not the sheet's size";
        return fails;
    }
    checkClear(sheet, cells, 3, &fails);
    // The player puts frame 0's box mid-preview; the wagging tail moves the box's edge, so
    // the frames hold still by their paws: the lowest rows, which only the paws reach.
    const QRect first = visibleBox(sheet, cells[0], 128);
    if (std::abs((first.left() + first.right() + 1) / 2.0 - IdleSheets::kSeatedCentre) > 2) {
        fails << QString("frame 0's box is centred at %1, not %2")
                     .arg((first.left() + first.right() + 1) / 2.0)
                     .arg(IdleSheets::kSeatedCentre);
    }
    // The paw band is the 13 rows from kGroundRow - 12 down to kGroundRow in each cell.
    constexpr int pawRows = 12;
    std::vector<QRect> paws;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Each frame's lowest opaque row may miss kGroundRow by at most one row.
        const int lowest = FrameAlignment::lowestOpaqueRow(sheet, cells[i]);
        if (std::abs(lowest - IdleSheets::kGroundRow) > 1) {
            fails << QString("frame %1 stands on row %2, not %3")
                         .arg(i)
                         .arg(lowest)
                         .arg(IdleSheets::kGroundRow);
        }
        const QRect band(cells[i].left(), cells[i].top() + IdleSheets::kGroundRow - pawRows,
                         cells[i].width(), pawRows + 1);
        // The box comes back in band coordinates, so it is shifted into cell coordinates for the
        // centre test and the review overlay.
        paws.push_back(visibleBox(sheet, band, 128).translated(0, band.top() - cells[i].top()));
        const double centre = (paws.back().left() + paws.back().right() + 1) / 2.0;
        // Compared with frame 0's paw centre, so frame 0 always passes and every other frame must
        // stay within one pixel of it.
        const double want = (paws[0].left() + paws[0].right() + 1) / 2.0;
        if (std::abs(centre - want) > 1) {
            fails << QString("frame %1's paws are centred at %2, frame 0's at %3")
                         .arg(i)
                         .arg(centre)
                         .arg(want);
        }
    }
    // The wag is seen: in every frame the tail shows beside the body (the pixels that differ
    // from the sheet drawn without it), and the frames it swings between show it in
    // different places.
    std::vector<std::vector<char>> tails;
    const int side = IdleSheets::kCell;
    for (const QRect& cell : cells) {
        // A pixel belongs to the tail when the sheet and the tailless sheet differ there by more
        // than 48 on some channel.
        std::vector<char> tail(size_t(side * side), 0);
        int seen = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QRgb a = sheet.pixel(cell.left() + x, cell.top() + y);
                const QRgb b = bare.pixel(cell.left() + x, cell.top() + y);
                if (channelDifference(a, b) > 48) {
                    tail[size_t(y * side + x)] = 1;
                    ++seen;
                }
            }
        }
        // tails.size() is still this frame's index here, because the mask is appended only
        // afterwards.
        if (seen < kSeatedTailShown) {
            fails << QString("frame %1 shows %2 pixels of tail, %3 at least")
                         .arg(tails.size())
                         .arg(seen)
                         .arg(kSeatedTailShown);
        }
        tails.push_back(std::move(tail));
    }
    int swing = 0;
    // For every ordered pair of frames, counts the pixels of i's tail missing from j's. The swing
    // is the largest such count, so one pair far enough apart is enough to pass.
    for (size_t i = 0; i < tails.size(); ++i) {
        for (size_t j = 0; j < tails.size(); ++j) {
            int only = 0;
            for (size_t k = 0; k < tails[i].size(); ++k) {
                only += tails[i][k] && !tails[j][k];
            }
            swing = std::max(swing, only);
        }
    }
    if (swing < kSeatedTailSwing) {
        fails << QString("the tail hardly wags: at most %1 of its pixels move, %2 at least")
                     .arg(swing)
                     .arg(kSeatedTailSwing);
    }
    // The loop's seam is no bigger a step than the loop's own (frames 0 to 22).
    double step = 0;
    // The largest step between neighbouring frames, from 1 -> 0 up to 22 -> 21.
    for (size_t i = 0; i + 1 < cells.size() - 1; ++i) {
        step = std::max(step, placedDifference(sheet, cells[i + 1], {}, sheet, cells[i], {}));
    }
    // The seam is the worse of 23 against 0 and 23 against 22, so frame 23 must fit both
    // neighbours. A largest step of 4.0 allows a seam of up to 6.0.
    const double seam = std::max(placedDifference(sheet, cells[23], {}, sheet, cells[0], {}),
                                 placedDifference(sheet, cells[23], {}, sheet, cells[22], {}));
    if (seam > 1.5 * step) {
        fails << QString("loop seam 23 -> 0 differs by %1").arg(seam);
    }
    if (review) {
        *review = sheetReview(sheet, cells, [&](QPainter& p, int i) {
            p.setPen(QPen(QColor(40, 120, 220), 1));
            p.drawRect(paws[size_t(i)]);
            p.setPen(QPen(QColor(40, 170, 90), 1, Qt::DashLine));
            p.drawLine(0, IdleSheets::kGroundRow, IdleSheets::kCell, IdleSheets::kGroundRow);
            p.drawLine(QPointF(IdleSheets::kSeatedCentre, 0),
                       QPointF(IdleSheets::kSeatedCentre, IdleSheets::kCell));
            // The tail's visible pixels, tinted.
            const std::vector<char>& tail = tails[size_t(i)];
            // Tail pixels are tinted one point at a time in translucent blue, in cell coordinates.
            p.setPen(QColor(40, 120, 220, 90));
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    if (tail[size_t(y * side + x)]) {
                        p.drawPoint(x, y);
                    }
                }
            }
        });
    }
    return fails;
}

QStringList StudioCheck::checkRestSheet(const QImage& sheetPicture, QImage* review) {
    const QImage sheet = sheetPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QStringList fails;
    const std::vector<QRect> cells = sheetCells(sheet, &fails);
    if (cells.empty()) {
        return fails;
    }
    checkClear(sheet, cells, 3, &fails);
    // Later comparisons place each frame by the paw offset found here.
    const std::vector<QPointF> offsets = pawOffsets(sheet, cells, &fails);
    auto diff = [&](int a, int b) {
        return placedDifference(sheet, cells[size_t(a)], offsets[size_t(a)], sheet,
                                cells[size_t(b)], offsets[size_t(b)]);
    };
    // The schedule's hand-overs: the wag's loop, into and out of a blink, and back from a
    // stretch (0 -> 12).
    const int seams[][2] = {{15, 0}, {6, 16}, {16, 0}, {0, 12}};
    // Both frames are placed by their paw offsets, and any hand-over that differs by more than
    // kSeam fails.
    for (const auto& s : seams) {
        const double d = diff(s[0], s[1]);
        if (d > kSeam) {
            fails << QString("hand-over %1 -> %2 differs by %3").arg(s[0]).arg(s[1]).arg(d);
        }
    }
    // The blink closes on frame 0's pose: frames 16-20 differ from it only at the eyes,
    // frames 21-23 not at all.
    const QImage first = sheet.copy(cells[0]);
    std::vector<QPoint> bad;
    // Differences of 12 or less are ignored. Frames 16-20 may differ only where a pixel's centre
    // lies in a restEye box, and frames 21-23 may not differ anywhere.
    for (int f = 16; f < 24; ++f) {
        const QImage frame = sheet.copy(cells[size_t(f)]);
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (channelDifference(frame.pixel(x, y), first.pixel(x, y)) <= 12) {
                    continue;
                }
                const bool atEyes = f <= 20 && (IdleSheets::restEye(0).contains(x + 0.5, y + 0.5) ||
                                                IdleSheets::restEye(1).contains(x + 0.5, y + 0.5));
                if (!atEyes) {
                    bad.emplace_back(x, y);
                    // A frame gives the same message for every failing pixel, so removeDuplicates
                    // below leaves one per frame.
                    fails << QString("frame %1 differs from frame 0 %2")
                                 .arg(f)
                                 .arg(f <= 20 ? "away from the eyes" : "");
                }
            }
        }
    }
    fails.removeDuplicates();
    if (review) {
        *review = sheetReview(sheet, cells, [&](QPainter& p, int i) {
            drawBand(p, FrameAlignment::pawBand(sheet, cells[size_t(i)]));
            if (i >= 16 && i <= 20) {
                p.setPen(QPen(QColor(40, 170, 90), 1));
                p.drawRect(IdleSheets::restEye(0));
                p.drawRect(IdleSheets::restEye(1));
            }
        });
    }
    return fails;
}

QStringList StudioCheck::checkScratch(const QImage& sheetPicture, const QImage& restPicture,
                                      QImage* review) {
    const QImage sheet = sheetPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage rest = restPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QStringList fails;
    const std::vector<QRect> cells = sheetCells(sheet, &fails);
    // The rest sheet's cut failures are kept apart and reported only when one of the two cuts
    // fails.
    QStringList restFails;
    const std::vector<QRect> restCells = sheetCells(rest, &restFails);
    if (cells.empty() || restCells.empty()) {
        // `fails << restFails` appends to fails and returns it, so both lists come back together.
        return fails << restFails;
    }
    checkClear(sheet, cells, 3, &fails);
    const std::vector<QPointF> offsets = pawOffsets(sheet, cells, &fails);
    // Paw-offset failures in the rest sheet are dropped here; checkRestSheet reports them.
    QStringList ignored;
    const std::vector<QPointF> restOffsets = pawOffsets(rest, restCells, &ignored);
    // As placed, the scratch starts on the rest loop's frame 3 and ends on its frame 0.
    const int pairs[][2] = {{0, 3}, {23, 0}};
    // Both frames are placed by their paw offsets; a difference over kMatch fails.
    for (const auto& pr : pairs) {
        const double d = placedDifference(sheet, cells[size_t(pr[0])], offsets[size_t(pr[0])], rest,
                                          restCells[size_t(pr[1])], restOffsets[size_t(pr[1])]);
        if (d > kMatch) {
            fails << QString("frame %1 is not rest frame %2 as placed (%3)")
                         .arg(pr[0])
                         .arg(pr[1])
                         .arg(d);
        }
    }
    if (review) {
        *review = sheetReview(sheet, cells, [&](QPainter& p, int i) {
            drawBand(p, FrameAlignment::pawBand(sheet, cells[size_t(i)]));
        });
    }
    return fails;
}

QStringList StudioCheck::checkStretch(const QImage& sheetPicture, const QImage& restPicture,
                                      QImage* review) {
    const QImage sheet = sheetPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage rest = restPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QStringList fails;
    const std::vector<QRect> cells = sheetCells(sheet, &fails);
    QStringList restFails;
    const std::vector<QRect> restCells = sheetCells(rest, &restFails);
    if (cells.empty() || restCells.empty()) {
        return fails << restFails;
    }
    checkClear(sheet, cells, 3, &fails);
    std::vector<QPointF> offsets;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Unlike the other sheets, each stretch frame must stand on kGroundRow exactly, with no
        // row of slack.
        const int lowest = FrameAlignment::lowestOpaqueRow(sheet, cells[i]);
        if (lowest != IdleSheets::kGroundRow) {
            fails << QString("frame %1's lowest row is %2, not %3")
                         .arg(i)
                         .arg(lowest)
                         .arg(IdleSheets::kGroundRow);
        }
        // Stretch frames are placed by FrameAlignment::groundOffset, while the rest frames they
        // meet are placed by their paw offsets.
        offsets.push_back(FrameAlignment::groundOffset(sheet, cells[i]));
    }
    QStringList ignored;
    const std::vector<QPointF> restOffsets = pawOffsets(rest, restCells, &ignored);
    // As placed (no sideways offset), the stretch starts on rest frame 7 and ends on 0.
    const int pairs[][2] = {{0, 7}, {19, 0}};
    for (const auto& pr : pairs) {
        const double d = placedDifference(sheet, cells[size_t(pr[0])], offsets[size_t(pr[0])], rest,
                                          restCells[size_t(pr[1])], restOffsets[size_t(pr[1])]);
        if (d > kMatch) {
            fails << QString("frame %1 is not rest frame %2 as placed (%3)")
                         .arg(pr[0])
                         .arg(pr[1])
                         .arg(d);
        }
    }
    if (review) {
        *review = sheetReview(sheet, cells, [&](QPainter& p, int) {
            p.setPen(QPen(QColor(40, 170, 90), 1, Qt::DashLine));
            p.drawLine(0, IdleSheets::kGroundRow, IdleSheets::kCell, IdleSheets::kGroundRow);
        });
    }
    return fails;
}

QStringList StudioCheck::checkGreeting(const QImage& sheetPicture, QImage* review) {
    const QImage sheet = sheetPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QStringList fails;
    const std::vector<QRect> cells = sheetCells(sheet, &fails);
    if (cells.empty()) {
        return fails;
    }
    // The greeting gets a margin of only 1 pixel, against 3 for the other sheets.
    checkClear(sheet, cells, 1, &fails);
    std::vector<QRect> boxes;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Boxes take pixels with alpha over 24, so faint edges widen them. The centre must lie
        // within a pixel of half the cell: 128 in a 256-pixel cell.
        boxes.push_back(visibleBox(sheet, cells[i], 24));
        const QRect& b = boxes.back();
        const double centre = (b.left() + b.right() + 1) / 2.0;
        if (std::abs(centre - IdleSheets::kCell / 2.0) > 1) {
            fails << QString("frame %1's box is centred at %2, off the body's axis")
                         .arg(i)
                         .arg(centre);
        }
        if (b.height() > IdleSheets::kGreetingHeight) {
            fails << QString("frame %1 is %2 pixels high, %3 at most")
                         .arg(i)
                         .arg(b.height())
                         .arg(IdleSheets::kGreetingHeight);
        }
        // Each frame's box bottom must lie within one row of frame 0's.
        if (std::abs(b.bottom() - boxes.front().bottom()) > 1) {
            fails << QString("frame %1's paws are at row %2, frame 0's at %3")
                         .arg(i)
                         .arg(b.bottom())
                         .arg(boxes.front().bottom());
        }
        // GreetingTrim::rect returns an optional, and an empty one means the frame cannot be
        // trimmed.
        if (!GreetingTrim::rect(sheet, cells[i])) {
            fails << QString("frame %1 cannot be trimmed").arg(i);
        }
    }
    // Frame 23 must equal frame 0 pixel for pixel, compared as copied images.
    if (sheet.copy(cells[23]) != sheet.copy(cells[0])) {
        fails << "frame 23 is not frame 0";
    }
    if (review) {
        *review = sheetReview(sheet, cells, [&](QPainter& p, int i) {
            p.setPen(QPen(QColor(40, 120, 220), 1));
            p.drawRect(boxes[size_t(i)]);
            p.setPen(QPen(QColor(220, 40, 160), 1, Qt::DashLine));
            p.drawLine(IdleSheets::kCell / 2, 0, IdleSheets::kCell / 2, IdleSheets::kCell);
            const std::optional<QRect> trim = GreetingTrim::rect(sheet, cells[size_t(i)]);
            if (trim) {
                p.setPen(QPen(QColor(40, 170, 90), 1, Qt::DotLine));
                p.drawRect(trim->translated(-cells[size_t(i)].topLeft()));
            }
        });
    }
    return fails;
}

QStringList StudioCheck::checkWalkParts(const QImage& sheetPicture, QImage* review) {
    const QImage sheet = sheetPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QStringList fails;
    // Exactly eight regions large enough to be parts, nothing in between, apart.
    const std::vector<PartsSegmentation::Region> all = PartsSegmentation::regions(sheet);
    std::vector<QRect> big;
    for (const auto& r : all) {
        if (r.pixels >= 5000) {
            big.push_back(r.box);
        } else if (r.pixels > PartsSegmentation::kSmallest) {
            fails << QString("a region of %1 pixels at (%2, %3) is neither a part nor a speck")
                         .arg(r.pixels)
                         .arg(r.box.x())
                         .arg(r.box.y());
        }
    }
    if (big.size() != size_t(PartsSegmentation::kPartCount)) {
        fails << QString("%1 regions of 5000 pixels or more, 8 expected").arg(big.size());
    }
    for (size_t i = 0; i < big.size(); ++i) {
        for (size_t j = i + 1; j < big.size(); ++j) {
            // The gap between two boxes on each axis; touching boxes give 0 and overlapping ones a
            // negative value. Parts are apart when either gap is 3 or more: a right edge at 100
            // and a left edge at 104 give exactly 3.
            const int gapX =
                std::max(big[j].left() - big[i].right(), big[i].left() - big[j].right()) - 1;
            const int gapY =
                std::max(big[j].top() - big[i].bottom(), big[i].top() - big[j].bottom()) - 1;
            if (std::max(gapX, gapY) < 3) {
                fails << QString("parts at (%1, %2) and (%3, %4) are less than 3 pixels apart")
                             .arg(big[i].x())
                             .arg(big[i].y())
                             .arg(big[j].x())
                             .arg(big[j].y());
            }
        }
    }
    const PartsSegmentation::Result cut = PartsSegmentation::cut(sheet);
    const auto& layout = WalkArt::layout();
    std::vector<QPoint> bad;
    // The per-part checks need one cut part for each layout part; otherwise only the count fails.
    if (cut.parts.size() == size_t(WalkArt::PartCount)) {
        for (int i = 0; i < WalkArt::PartCount; ++i) {
            const QImage& part = cut.parts[size_t(i)];
            const QRect box = cut.kept[size_t(i)].box;
            const QSizeF sprite = layout[size_t(i)].sprite;
            // In sheet order, where the layout put it.
            if (!layout[size_t(i)].box.toAlignedRect().adjusted(-2, -2, 2, 2).contains(box)) {
                fails << QString("part %1 sorts out of its place (%2, %3, %4 x %5)")
                             .arg(i)
                             .arg(box.x())
                             .arg(box.y())
                             .arg(box.width())
                             .arg(box.height());
            }
            const bool leg = i == WalkArt::Leg || i == WalkArt::SpareLeg;
            const double aspect = double(part.width()) / part.height();
            const double want = sprite.width() / sprite.height();
            // Legs need only be at least 1.5 times as tall as wide. Other parts must match their
            // sprite's aspect within 3 %, so a 40 x 20 sprite wants 2.0 and allows 1.94 to 2.06.
            if (leg ? part.height() < 1.5 * part.width() : std::abs(aspect / want - 1) > 0.03) {
                fails << QString("part %1 is %2 x %3 pixels, not shaped as its %4 x %5 sprite")
                             .arg(i)
                             .arg(part.width())
                             .arg(part.height())
                             .arg(sprite.width())
                             .arg(sprite.height());
            }
            // At least 3 pixels per point both ways: a 40 x 20 sprite needs 120 x 60 pixels or
            // more.
            if (part.width() < 3 * sprite.width() || part.height() < 3 * sprite.height()) {
                fails << QString("part %1 has less than 3 pixels a point").arg(i);
            }
        }
        // The rig cuts its knee patches from the leg and the rump patch from the torso:
        // both must be solid fur.
        auto solid = [&](int index, QRectF square, const char* what) {
            const QImage& part = cut.parts[size_t(index)];
            // The square is clipped to the part. A square that had to be clipped also fails, since
            // part of it lay off the part.
            const QRect r = square.toAlignedRect().intersected(part.rect());
            int holes = 0;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    if (qAlpha(part.pixel(x, y)) < 250) {
                        ++holes;
                        // Marked in sheet coordinates by adding the origin of the part's kept box.
                        bad.push_back(cut.kept[size_t(index)].box.topLeft() + QPoint(x, y));
                    }
                }
            }
            if (holes > 0 || r != square.toAlignedRect()) {
                fails << QString("the %1 square is not solid (%2 pixels)").arg(what).arg(holes);
            }
        };
        const QImage& leg = cut.parts[WalkArt::Leg];
        const QImage& torso = cut.parts[WalkArt::Torso];
        // The knee square is 0.6 of the leg's width on each side, set 0.2 of the width in and 0.32
        // of the height down. The rump square is 0.42 of the torso's height on each side, set at
        // 0.55 of the width and 0.25 of the height.
        solid(WalkArt::Leg,
              QRectF(0.2 * leg.width(), 0.32 * leg.height(), 0.6 * leg.width(), 0.6 * leg.width()),
              "knee");
        solid(WalkArt::Torso,
              QRectF(0.55 * torso.width(), 0.25 * torso.height(), 0.42 * torso.height(),
                     0.42 * torso.height()),
              "rump");
        // The tail turns about its root, the paw meets the leg: both anchors on the part.
        auto anchored = [&](int index, QPointF anchor, const char* what) {
            const QImage& part = cut.parts[size_t(index)];
            // Anchors are normalised with v up, so the row is (1 - v) times the height. The pixel
            // there must be near-opaque.
            const QPoint at(int(anchor.x() * part.width()), int((1 - anchor.y()) * part.height()));
            if (qAlpha(part.pixel(at)) < 250) {
                fails << QString("the %1's anchor is not on it").arg(what);
            }
        };
        anchored(WalkArt::Tail, WalkArt::kTailAnchor, "tail");
        anchored(WalkArt::Paw, WalkArt::kPawAnchor, "paw");
        // The far ear hangs behind the head: every pixel of it lies on opaque head, or it
        // sticks out of the forehead.
        const QImage& head = cut.parts[WalkArt::Head];
        const QImage& ear = cut.parts[WalkArt::Ear];
        const QSizeF headSize = layout[WalkArt::Head].sprite;
        const QSizeF earSize = layout[WalkArt::Ear].sprite;
        int showing = 0;
        for (int y = 0; y < ear.height(); ++y) {
            for (int x = 0; x < ear.width(); ++x) {
                // Only ear pixels with alpha over 128 are tested.
                if (qAlpha(ear.pixel(x, y)) <= 128) {
                    continue;
                }
                // Mirrored about its top middle, in points from the head's centre.
                const QPointF at(
                    WalkArt::kFarEar.x() - ((x + 0.5) / ear.width() - 0.5) * earSize.width(),
                    WalkArt::kFarEar.y() - (y + 0.5) / ear.height() * earSize.height());
                const QPoint h(int((at.x() / headSize.width() + 0.5) * head.width()),
                               int((0.5 - at.y() / headSize.height()) * head.height()));
                // A pixel counts as showing when it falls off the head or on a head pixel with
                // alpha under 250.
                if (!head.rect().contains(h) || qAlpha(head.pixel(h)) < 250) {
                    ++showing;
                }
            }
        }
        if (showing > 0) {
            fails << QString("%1 pixels of the far ear show past the head").arg(showing);
        }
    } else {
        fails << QString("the sheet cuts into %1 parts").arg(cut.parts.size());
    }
    if (review) {
        *review = QImage(sheet.size(), QImage::Format_ARGB32);
        review->fill(QColor(236, 239, 243));
        QPainter p(review);
        p.drawImage(0, 0, sheet);
        p.setBrush(Qt::NoBrush);
        for (size_t i = 0; i < cut.kept.size(); ++i) {
            const QRect box = cut.kept[i].box;
            p.setPen(QPen(QColor(40, 120, 220), 2));
            p.drawRect(box);
            // Draws the same knee and rump squares, scaled to each kept box, and anchor rings over
            // the boxes of every cut part.
            if (i == WalkArt::Leg || i == WalkArt::Torso) {
                const QRectF sq = i == WalkArt::Leg
                                      ? QRectF(0.2 * box.width(), 0.32 * box.height(),
                                               0.6 * box.width(), 0.6 * box.width())
                                      : QRectF(0.55 * box.width(), 0.25 * box.height(),
                                               0.42 * box.height(), 0.42 * box.height());
                p.setPen(QPen(QColor(40, 170, 90), 2, Qt::DashLine));
                p.drawRect(sq.translated(box.topLeft()));
            }
            if (i == WalkArt::Tail || i == WalkArt::Paw) {
                const QPointF a = i == WalkArt::Tail ? WalkArt::kTailAnchor : WalkArt::kPawAnchor;
                p.setPen(QPen(QColor(230, 60, 40), 3));
                p.drawEllipse(QPointF(box.left() + a.x() * box.width(),
                                      box.top() + (1 - a.y()) * box.height()),
                              6, 6);
            }
        }
        markBad(p, bad);
    }
    return fails;
}

QStringList StudioCheck::checkWalk(const QImage& sheetPicture, QImage* review) {
    const QImage sheet = sheetPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QStringList fails;
    // The walk sheet is cut as a 4 x 2 grid, and it must give eight frames of at least 251 x 381
    // pixels each.
    const std::vector<QRect> cells = SheetCells::rects(sheet.size(), 4, 2);
    if (cells.size() != size_t(WalkArt::kWalkFrames) || cells.front().width() < 251 ||
        cells.front().height() < 381) {
        fails << "the sheet does not cut into eight frames of 251 x 381 pixels or more";
        return fails;
    }
    checkClear(sheet, cells, 3, &fails);
    std::vector<QRect> boxes;
    // The ground is frame 0's lowest opaque row, and every frame must stand within one row of it.
    const int ground = FrameAlignment::lowestOpaqueRow(sheet, cells[0]);
    for (size_t i = 0; i < cells.size(); ++i) {
        boxes.push_back(visibleBox(sheet, cells[i], 128));
        const int lowest = FrameAlignment::lowestOpaqueRow(sheet, cells[i]);
        if (std::abs(lowest - ground) > 1) {
            fails << QString("frame %1 stands on row %2, frame 0 on %3")
                         .arg(i)
                         .arg(lowest)
                         .arg(ground);
        }
        // One scale: the puppy is as tall in every frame (the body bobs a little).
        if (std::abs(boxes.back().height() - boxes.front().height()) >
            0.03 * boxes.front().height()) {
            fails << QString("frame %1 is %2 pixels tall, frame 0 %3")
                         .arg(i)
                         .arg(boxes.back().height())
                         .arg(boxes.front().height());
        }
    }
    double step = 0;
    // Steps run from 1 -> 0 up to 6 -> 5; the seam then tests frame 7 against both 0 and 6 and may
    // be at most 1.5 times the largest step.
    for (size_t i = 0; i + 1 < cells.size() - 1; ++i) {
        step = std::max(step, placedDifference(sheet, cells[i + 1], {}, sheet, cells[i], {}));
    }
    const double seam = std::max(placedDifference(sheet, cells[7], {}, sheet, cells[0], {}),
                                 placedDifference(sheet, cells[7], {}, sheet, cells[6], {}));
    if (seam > 1.5 * step) {
        fails << QString("loop seam 7 -> 0 differs by %1").arg(seam);
    }
    if (review) {
        *review = sheetReview(sheet, cells, [&](QPainter& p, int i) {
            p.setPen(QPen(QColor(40, 120, 220), 1));
            p.drawRect(boxes[size_t(i)]);
            p.setPen(QPen(QColor(40, 170, 90), 1, Qt::DashLine));
            p.drawLine(0, ground, WalkArt::kCell, ground);
        });
    }
    return fails;
}

QStringList StudioCheck::checkFlows(const QImage& forward, const QImage& backward,
                                    const QImage& walk, QImage* review) {
    QStringList fails;
    // Each atlas must be 4 x 2 walk cells in size.
    const QSize size(4 * WalkArt::kCell, 2 * WalkArt::kCell);
    const QImage atlases[2] = {forward.convertToFormat(QImage::Format_ARGB32),
                               backward.convertToFormat(QImage::Format_ARGB32)};
    for (int d = 0; d < 2; ++d) {
        const QString name = d == 0 ? "forward" : "backward";
        if (atlases[d].size() != size) {
            fails << QString("the %1 atlas is not %2 x %3 pixels")
                         .arg(name)
                         .arg(size.width())
                         .arg(size.height());
            // An atlas of the wrong size skips its pixel and re-bake checks, but it is still drawn
            // in the review.
            continue;
        }
        int wrong = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb c = atlases[d].pixel(x, y);
                // Every pixel must be fully opaque with blue exactly 128; a pixel failing either
                // test counts once.
                wrong += qAlpha(c) != 255 || qBlue(c) != 128;
            }
        }
        if (wrong > 0) {
            fails << QString("%1 pixels of the %2 atlas are not opaque with blue 128")
                         .arg(wrong)
                         .arg(name);
        }
        // The same bake from the walk sheet gives the same bytes: the cells are the flows
        // of their pairs, in their direction.
        QString error;
        // Re-bakes the atlas from the walk sheet in the same direction, and requires exactly equal
        // pixels once both are converted to ARGB32.
        const QImage again = WalkFlows::bake(walk, d == 0, &error);
        if (again.isNull()) {
            fails << error;
        } else if (again.convertToFormat(QImage::Format_ARGB32) != atlases[d]) {
            fails << QString("the %1 atlas is not the walk sheet's flow").arg(name);
        }
    }
    if (review) {
        // Both atlases, one above the other, with the cells' grid.
        *review = QImage(size.width(), 2 * size.height() + 8, QImage::Format_ARGB32);
        review->fill(Qt::white);
        QPainter p(review);
        for (int d = 0; d < 2; ++d) {
            p.drawImage(0, d * (size.height() + 8), atlases[d]);
            p.setPen(QPen(QColor(40, 40, 40), 1));
            for (const QRect& r : FlowAtlas::cells(size)) {
                p.drawRect(r.translated(0, d * (size.height() + 8)).adjusted(0, 0, -1, -1));
            }
        }
    }
    return fails;
}

QStringList StudioCheck::run(int threads) {
    using Pictures = std::vector<QImage>;
    // Each job names the files to read from the resource folder, in the order its check takes
    // them.
    struct Job {
        QStringList files; // the first names the review sheet
        std::function<QStringList(const Pictures&, QImage*)> check;
    };
    const std::vector<Job> jobs = {
        {{"GoldenRestMaster.png", "GoldenRestBlink.png"},
         [](const Pictures& p, QImage* r) { return checkRest(p[0], p[1], r); }},
        {{"GoldenPuppySeated-v2.png"},
         [](const Pictures& p, QImage* r) {
             // The tailless comparison sheet is drawn fresh by IdleSheets::seated(false) rather
             // than read from a file.
             return checkSeated(p[0], IdleSheets::seated(false), r);
         }},
        {{"GoldenPuppyRest.png"},
         [](const Pictures& p, QImage* r) { return checkRestSheet(p[0], r); }},
        {{"GoldenPuppyScratch.png", "GoldenPuppyRest.png"},
         [](const Pictures& p, QImage* r) { return checkScratch(p[0], p[1], r); }},
        {{"GoldenPuppyStretch.png", "GoldenPuppyRest.png"},
         [](const Pictures& p, QImage* r) { return checkStretch(p[0], p[1], r); }},
        {{"GoldenPuppyGreeting.png"},
         [](const Pictures& p, QImage* r) { return checkGreeting(p[0], r); }},
        {{"GoldenPuppyWalkParts.png"},
         [](const Pictures& p, QImage* r) { return checkWalkParts(p[0], r); }},
        {{"GoldenPuppyWalk.png"}, [](const Pictures& p, QImage* r) { return checkWalk(p[0], r); }},
        {{"GoldenWalkFlowForward.png", "GoldenWalkFlowBackward.png", "GoldenPuppyWalk.png"},
         [](const Pictures& p, QImage* r) { return checkFlows(p[0], p[1], p[2], r); }},
        {{"GoldenPuppyLayers-collar.png"},
         [](const Pictures& p, QImage* r) { return checkLayers(p[0], r); }},
    };
    QDir().mkpath(review_);
    std::mutex mutex;
    QStringList fails;
    std::vector<WorkPool::Job> work;
    for (const Job& j : jobs) {
        // Each task copies its job and shares the mutex, the failure list and the folders by
        // reference.
        work.push_back([&, j](QString* error) {
            Pictures pictures;
            for (const QString& file : j.files) {
                // The first file that cannot be read ends the job: its name is prefixed to the
                // reader's message, and the task returns false to the pool.
                pictures.push_back(readPicture(out_ + "/" + file, error));
                if (pictures.back().isNull()) {
                    *error = file + ": " + *error;
                    return false;
                }
            }
            QImage review;
            const QStringList f = j.check(pictures, &review);
            // Saved as studio- plus the first file's name without .png. A check that returned
            // before drawing leaves this review null.
            review.save(review_ + "/studio-" + QString(j.files.front()).remove(".png") + ".png");
            // Tasks may run on several threads, so appending to the shared list is done under the
            // mutex. Each failure is prefixed with the job's first file.
            std::lock_guard<std::mutex> lock(mutex);
            for (const QString& s : f) {
                fails << j.files.front() + ": " + s;
            }
            return true;
        });
    }
    // The errors returned by the pool's run, such as unreadable files, are appended after the
    // checks' own failures.
    for (const QString& e : WorkPool(threads).run(work)) {
        fails << e;
    }
    return fails;
}
