/*
 * Verifies the generated art in the resource folder against the manifest and the clip tables, then
 * writes contact sheets for review. run first loads each manifest entry on a pool thread through
 * readEntry, which stores the file's per-frame outlines, prop centres, selected full-size frames
 * and thumbnails in kept_ under a mutex. Any load error ends the run there. Only then do the check
 * methods run, reading kept_ by path and recording problems through fail, which is mutex-guarded
 * because checkRooms reports from pool threads. The pixel helpers place frames on a shared canvas
 * via puppyOffset and reduce them to numbers that the checks compare against thresholds.
 */
#include "OutputCheck.h"

#include "ContactSheet.h"
#include "KittenClips.h"
#include "Manifest.h"
#include "Scenery.h"
#include "StudioCheck.h"
#include "WorkPool.h"

#include "model/ShopArtwork.h"
#include "platform/media/MovieReader.h"
#include "scene/ClipTransitionTable.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <set>

namespace {

// Each puppy clip's file and its row of the clip table, whose first, last and idle
// frames are the hand-overs to check.
struct PuppyHandOver {
    // Manifest path of the clip; readEntry matches it exactly against the entry path to decide
    // which full-size frames to keep.
    const char* file;
    // Name passed to clipTransition to get the row's first, last and idle frame numbers.
    const char* clip;
};
// The food entry is a numbered picture sequence, so its file carries the %03d pattern exactly as
// the manifest writes it.
const PuppyHandOver kPuppyClips[] = {
    {"PuppyVideo/excited.mov", "excited"},
    {"PuppyVideo/petting.mov", "petting"},
    {"PuppyVideo/grooming.mov", "grooming"},
    {"PuppyVideo/treat.mov", "treats"},
    {"PuppyVideo/water.mov", "water"},
    {"PuppyVideo/fetch.mov", "fetching"},
    {"PuppyVideo/fetch-alternate.mov", "fetch-alternate"},
    {"PuppyVideo/hungry.mov", "hungry"},
    {"PuppyVideo/roll.mov", "roll"},
    {"PuppyVideo/bubbles.mov", "bubbles"},
    {"PuppyVideo/sniff-aligned.mov", "sniff-walk"},
    {"PuppyVideo/self-play.mov", "look"},
    {"GoldenFeedingContinuous/feed_%03d.png", "food"},
};

// Looks the row up by clip name on each call; readEntry and checkContinuity call it per clip
// rather than keeping the row.
const CookieClipTransition& rowOf(const PuppyHandOver& h) {
    return clipTransition(QString::fromLatin1(h.clip));
}

constexpr double kMatch = 0.02; // frames that must be the same picture
constexpr double kClose = 0.10; // frames that must be close (a pose, not a picture)
constexpr double kSeam = 0.05;  // neighbouring frames across a loop seam
// Both idle paths make readEntry keep every full-size frame, because the seam check and each
// clip's hand-over idle frame index them at any frame number.
const char* kPuppyIdle = "PuppyVideo/idle.mov";
const char* kKittenIdle = "PuppyVideo/kitten-idle.mov";

// Used by outline, so both the edge count and the column runs ignore pixels at or below this
// alpha.
constexpr int kOpaque = 40; // alpha above the faintest edge of an outline

// Pet movies: every clip, and the feeding pictures (not the flow pictures).
bool isPetMovie(const Manifest::Entry& e) {
    // Other picture sequences and single pictures skip the edge and turning checks in checkFrames.
    return e.type == Manifest::Type::Movie || e.path.startsWith("GoldenFeedingContinuous/");
}

// "3, 7-9, 12": frame numbers in ranges, for messages.
QString frameList(const std::vector<int>& frames) {
    // Walks the list once, extending j while the next number is exactly one more, so each stretch
    // of consecutive frames becomes one part; the callers collect frames in ascending order.
    QStringList parts;
    for (size_t i = 0; i < frames.size();) {
        size_t j = i;
        while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1) {
            ++j;
        }
        parts << (i == j ? QString::number(frames[i])
                         : QString("%1-%2").arg(frames[i]).arg(frames[j]));
        i = j + 1;
    }
    return parts.join(", ");
}

// The balls thrown in the fetch clips, told apart from the puppy by their colour: the red
// ball is redder than anything on the golden coat, the tennis ball greener.
struct TrackedProp {
    // Manifest path of the fetch clip; readEntry records a prop centre for each frame only for
    // these paths.
    const char* file;
    // Colour test that propCentre applies to opaque pixels.
    bool (*isProp)(QRgb);
};
const TrackedProp kTrackedProps[] = {
    {"PuppyVideo/fetch.mov",
     [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }},
    {"PuppyVideo/fetch-alternate.mov",
     [](QRgb c) { return qGreen(c) > 170 && qGreen(c) > qRed(c) + 10 && qBlue(c) < 130; }},
};
constexpr double kPropStep = 40; // pixels a prop may move from one frame to the next

QString seqPath(const QString& pattern, int i) {
    // Fills the %03d slot with the frame number through printf formatting, so the pattern
    // feed_%03d.png and frame 7 give feed_007.png.
    return QString::asprintf(pattern.toUtf8().constData(), i);
}

} // namespace

// threads_ is passed to both WorkPools and to StudioCheck.
OutputCheck::OutputCheck(QString resourceDir, QString reviewDir, int threads)
    : out_(std::move(resourceDir)), review_(std::move(reviewDir)), threads_(threads) {}

// Called from pool threads by checkRooms, so appends go through mutex_; each message is prefixed
// with the file or picture it concerns.
void OutputCheck::fail(const QString& what, const QString& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back(what + ": " + message);
}

// Places a clip frame of height h on a shared canvas by its bottom: the top is 524 minus a bottom
// margin minus h. Frames taller than 360 get margin 12; otherwise idle, sleep, sniff, self-play
// and feeding frames get 82 and other clips 90. Example: the 360-pixel idle frame sits at (12,
// 82); a 400-pixel frame outside that group sits at (14, 112).
QPoint OutputCheck::puppyOffset(const QString& file, int h) {
    bool idleGroup = file.contains("/idle.") || file.contains("/sleep.") ||
                     file.contains("sniff-aligned") || file.contains("self-play") ||
                     file.contains("GoldenFeeding");
    int x = idleGroup ? 12 : 14;
    int y = h > 360 ? 12 : (idleGroup ? 82 : 90);
    return QPoint(x, 524 - y - h);
}

// Reduces a frame to its opaque shape: the bounding box of pixels with alpha above kOpaque, how
// many of them lie within kRing of any border, and the widest run of adjacent columns holding at
// least one such pixel. bottom is assigned directly because rows are scanned top to bottom.
OutputCheck::Outline OutputCheck::outline(const QImage& img) {
    Outline o;
    const int w = img.width();
    const int h = img.height();
    std::vector<char> column(size_t(std::max(w, 0)), 0);
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        // Reads pixels as 32-bit QRgb straight from the scanline, so the image must be in a 32-bit
        // format.
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        const bool edgeRow = y < kRing || y >= h - kRing;
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) <= kOpaque) {
                continue;
            }
            column[size_t(x)] = 1;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
            if (edgeRow || x < kRing || x >= w - kRing) {
                ++o.edgePixels;
            }
        }
    }
    // A frame with no opaque pixel keeps a default, null box, which checkFrames skips.
    if (right >= 0) {
        o.box = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    // Second pass over the marked columns: the strict comparison keeps the leftmost of equally
    // wide runs. Example: marked columns 10-19 and 30-59 give runLeft 30 and runRight 59.
    for (int x = 0; x < w;) {
        if (!column[size_t(x)]) {
            ++x;
            continue;
        }
        int end = x;
        while (end + 1 < w && column[size_t(end + 1)]) {
            ++end;
        }
        if (end - x + 1 > o.runWidth()) {
            o.runLeft = x;
            o.runRight = end;
        }
        x = end + 1;
    }
    return o;
}

// Returns an empty string when all frames pass, otherwise a message about the first failing frame.
// A frame fails if its widest column run is below minWidth, or if, compared with the previous
// frame, all four edges (both run ends and both box sides) moved more than maxShift in the same
// direction.
QString OutputCheck::turnFault(const std::vector<Outline>& frames, int minWidth, int maxShift) {
    for (size_t f = 0; f < frames.size(); ++f) {
        const Outline& o = frames[f];
        if (o.runWidth() < minWidth) {
            return QString("frame %1 shows the pet as a sliver %2 pixels wide (at least %3)")
                .arg(f)
                .arg(o.runWidth())
                .arg(minWidth);
        }
        if (f == 0) {
            continue;
        }
        // A prop joining or leaving the pet moves one end of the run, or props on both
        // sides move both ends; only the pet itself moves the whole picture with them.
        const Outline& before = frames[f - 1];
        const int shifts[] = {o.runLeft - before.runLeft, o.runRight - before.runRight,
                              o.box.left() - before.box.left(), o.box.right() - before.box.right()};
        const int least = *std::min_element(std::begin(shifts), std::end(shifts));
        const int most = *std::max_element(std::begin(shifts), std::end(shifts));
        // least above maxShift means all four moved right; most below -maxShift means all four
        // moved left. Example: shifts 45, 50, 42, 60 with maxShift 40 fail and report 42; shifts
        // 45, 2, 50, 60 pass because one edge stayed put.
        if (least > maxShift || most < -maxShift) {
            return QString("frame %1 jumps %2 pixels sideways")
                .arg(f)
                .arg(std::min(std::abs(least), std::abs(most)));
        }
    }
    return {};
}

// Averages the positions of opaque pixels that the colour test accepts; returns nothing when fewer
// than kSeen match, so a mostly hidden ball counts as not seen rather than as a jump.
std::optional<QPointF> OutputCheck::propCentre(const QImage& img,
                                               const std::function<bool(QRgb)>& isProp) {
    constexpr int kSeen = 24; // pixels: less is a sliver peeking out from behind the pet
    double sx = 0, sy = 0;
    long n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Opaque pixels only: premultiplied colours of faint edges are darker.
            if (qAlpha(row[x]) > 200 && isProp(row[x])) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    if (n < kSeen) {
        return std::nullopt;
    }
    return QPointF(sx / n, sy / n);
}

// Frames where the prop was not seen are skipped, and the allowed distance grows with the gap
// since the last frame where it was seen. Example: with the prop seen at frames 10 and 13 and
// maxStep 40, it may move up to 120 pixels. Returns empty when no step is too long.
QString OutputCheck::pathFault(const std::vector<std::optional<QPointF>>& path, double maxStep) {
    std::optional<QPointF> last;
    size_t lastFrame = 0;
    for (size_t f = 0; f < path.size(); ++f) {
        if (!path[f]) {
            continue;
        }
        if (last) {
            const QPointF d = *path[f] - *last;
            const double step = std::hypot(d.x(), d.y());
            if (step > maxStep * double(f - lastFrame)) {
                return QString("frame %1: the prop jumps %2 pixels from where it was in frame %3")
                    .arg(f)
                    .arg(int(step))
                    .arg(lastFrame);
            }
        }
        last = path[f];
        lastFrame = f;
    }
    return {};
}

// Gives the idle frame's rectangle in the clip's own frame coordinates: the idle offset minus the
// clip offset, sized 760 x 360. Example: a 400-pixel-tall frame outside the idle group sits at
// (14, 112) and the idle frame at (12, 82), so the box starts at (-2, -30).
QRect OutputCheck::referenceBox(const QString& file, int height) {
    const QPoint clip = puppyOffset(file, height);
    const QPoint idle = puppyOffset("PuppyVideo/idle.mov", 360);
    return QRect(idle - clip, QSize(760, 360));
}

// Places both frames on one canvas at their offsets and counts the pixels in the union of the two
// rectangles where any channel differs by more than kRounding. Where only one frame covers a
// pixel, the other counts as transparent zero, so a pet drawn in only one frame counts in full.
long OutputCheck::differingPixels(const QImage& a0, QPoint oa, const QImage& b0, QPoint ob) {
    const QImage a = a0.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = b0.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect ra(oa, a.size());
    const QRect rb(ob, b.size());
    const QRect u = ra.united(rb);
    constexpr int kRounding = 3; // a premultiplied pixel read back through another format
    long count = 0;
    for (int y = u.top(); y <= u.bottom(); ++y) {
        for (int x = u.left(); x <= u.right(); ++x) {
            const QRgb pa = ra.contains(x, y) ? a.pixel(x - oa.x(), y - oa.y()) : 0;
            const QRgb pb = rb.contains(x, y) ? b.pixel(x - ob.x(), y - ob.y()) : 0;
            if (std::abs(qRed(pa) - qRed(pb)) > kRounding ||
                std::abs(qGreen(pa) - qGreen(pb)) > kRounding ||
                std::abs(qBlue(pa) - qBlue(pb)) > kRounding ||
                std::abs(qAlpha(pa) - qAlpha(pb)) > kRounding) {
                ++count;
            }
        }
    }
    return count;
}

// Mean absolute channel difference over the union of both placed frames, scaled to 0..1 by
// dividing by four channels times 255. Pixels transparent in both frames are left out, so empty
// margins do not dilute the result, and two wholly transparent frames give 0. Example: a single
// pixel differing by 51 in every channel gives 0.2.
double OutputCheck::canvasDifference(const QImage& a0, QPoint oa, const QImage& b0, QPoint ob) {
    QImage a = a0.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage b = b0.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect ra(oa, a.size());
    QRect rb(ob, b.size());
    QRect u = ra.united(rb);
    double sum = 0;
    long count = 0;
    for (int y = u.top(); y <= u.bottom(); ++y) {
        for (int x = u.left(); x <= u.right(); ++x) {
            QRgb pa = ra.contains(x, y) ? a.pixel(x - oa.x(), y - oa.y()) : 0;
            QRgb pb = rb.contains(x, y) ? b.pixel(x - ob.x(), y - ob.y()) : 0;
            if (qAlpha(pa) == 0 && qAlpha(pb) == 0) {
                continue;
            }
            sum += std::abs(qRed(pa) - qRed(pb)) + std::abs(qGreen(pa) - qGreen(pb)) +
                   std::abs(qBlue(pa) - qBlue(pb)) + std::abs(qAlpha(pa) - qAlpha(pb));
            ++count;
        }
    }
    return count == 0 ? 0 : sum / (count * 4.0 * 255.0);
}

// Loads one manifest entry on a pool thread. It returns false with *error set if the file won't
// open, the frame count is wrong, a frame fails to decode, the size changes between frames or the
// size breaks the manifest rule. On success it stores a Kept under the manifest path.
bool OutputCheck::readEntry(size_t index, QString* error) {
    const Manifest::Entry& e = Manifest::entries()[index];
    Kept kept;
    std::set<int> keep; // full-size frames the checks compare
    const bool puppyIdle = e.path == kPuppyIdle;
    const bool kittenIdle = e.path == kKittenIdle;
    if (puppyIdle || kittenIdle) {
        for (int f = 0; f < e.frames; ++f) {
            keep.insert(f);
        }
    }
    // Frame 0 and the last frame are kept for every entry, and frame 8 too, which checkContinuity
    // reads from the sleep clip.
    keep.insert(0);
    keep.insert(e.frames - 1);
    keep.insert(8);
    // Puppy clips also keep the first and last frames named by their clip-table row, which
    // checkContinuity compares with the idle loop.
    for (const auto& h : kPuppyClips) {
        if (e.path == h.file) {
            keep.insert(int(rowOf(h).first));
            keep.insert(int(rowOf(h).last));
        }
    }
    // Kitten actions that return to the idle loop keep every frame from rephaseFrame on, because
    // each of those frames is matched to an idle frame.
    for (const auto& a : KittenClips::actions()) {
        if (e.path == "PuppyVideo/" + a.movie + ".mov" && a.rephaseFrame >= 0) {
            for (int f = a.rephaseFrame; f < a.frames; ++f) {
                keep.insert(f);
            }
        }
    }
    std::vector<int> samples = ContactSheet::sampleFrames(e.frames);
    // Called for frames in order, so outlines, and props for a tracked file, get one element per
    // frame and can be indexed by frame number. Frame 0 fixes the size that all later frames must
    // share.
    auto take = [&](int f, const QImage& img) -> bool {
        if (f == 0) {
            kept.size = img.size();
        } else if (img.size() != kept.size) {
            *error = e.path + QString(": frame %1 has another size").arg(f);
            return false;
        }
        kept.outlines.push_back(outline(img));
        for (const TrackedProp& t : kTrackedProps) {
            if (e.path == t.file) {
                kept.props.push_back(propCentre(img, t.isProp));
            }
        }

        if (keep.count(f)) {
            kept.frames[f] = img;
        }
        // Contact-sheet thumbnails are at most 240 pixels wide and keep their frame number with
        // them.
        if (std::find(samples.begin(), samples.end(), f) != samples.end()) {
            kept.samples.emplace_back(
                f, img.scaledToWidth(std::min(240, img.width()), Qt::SmoothTransformation));
        }
        return true;
    };

    // A movie must report exactly the manifest's frame count before any frame is decoded.
    if (e.type == Manifest::Type::Movie) {
        QString err;
        auto movie = media::MovieReader::open(out_ + "/" + e.path, &err);
        if (!movie) {
            *error = e.path + ": " + err;
            return false;
        }
        kept.count = movie->frameCount();
        if (kept.count != e.frames) {
            *error = e.path + QString(": %1 frames, %2 expected").arg(kept.count).arg(e.frames);
            return false;
        }
        for (int f = 0; f < kept.count; ++f) {
            auto img = movie->frames()[size_t(f)]->decode(&err);
            if (!img) {
                *error = e.path + QString(": frame %1 does not decode: %2").arg(f).arg(err);
                return false;
            }
            if (!take(f, *img)) {
                return false;
            }
        }
    } else {
        // Pictures and sequences are read file by file: a single picture uses its one path, and a
        // sequence fills the frame number into its pattern. A missing file is reported apart from
        // one that exists but fails to read.
        kept.count = e.frames;
        for (int f = 0; f < e.frames; ++f) {
            QString path = e.type == Manifest::Type::Sequence ? seqPath(e.path, f) : e.path;
            QImageReader r(out_ + "/" + path);
            QImage img = r.read();
            if (img.isNull()) {
                *error =
                    path + ": " +
                    (QFileInfo::exists(out_ + "/" + path) ? r.errorString() : QString("missing"));
                return false;
            }
            // Converted to premultiplied ARGB so that outline and propCentre can read 32-bit
            // scanlines.
            if (!take(f, img.convertToFormat(QImage::Format_ARGB32_Premultiplied))) {
                return false;
            }
        }
    }
    // Manifest size rules: a zero width or minHeight turns that rule off, and the height must lie
    // between minHeight and maxHeight inclusive.
    const QSize s = kept.size;
    if ((e.width > 0 && s.width() != e.width) ||
        (e.minHeight > 0 && (s.height() < e.minHeight || s.height() > e.maxHeight)) ||
        (e.square && s.width() != s.height())) {
        *error =
            e.path +
            QString(": %1 x %2 pixels is not the size it must have").arg(s.width()).arg(s.height());
        return false;
    }
    // kept_ is shared by all loading threads, so the insertion is guarded.
    std::lock_guard<std::mutex> lock(mutex_);
    kept_[e.path] = std::move(kept);
    return true;
}

// Compares hand-over frames: each puppy clip's ends against the idle loop on the shared canvas,
// and each kitten action, frame by frame, against the kitten idle loop.
void OutputCheck::checkContinuity() {
    // Puppy: the idle loop's seam, every clip's first and last frames, the sleep clip.
    const Kept& idle = kept_.at(kPuppyIdle);
    const QPoint idleOff = puppyOffset(kPuppyIdle, idle.size.height());
    double seam = canvasDifference(idle.frames.at(119), idleOff, idle.frames.at(0), idleOff);
    double step = canvasDifference(idle.frames.at(1), idleOff, idle.frames.at(0), idleOff);
    // The seam may differ more than an ordinary step, up to the larger of kSeam and two and a half
    // times the 0 -> 1 step. Example: a step of 0.01 allows 0.05, and a step of 0.04 allows 0.1.
    if (seam > std::max(kSeam, 2.5 * step)) {
        fail(kPuppyIdle, QString("loop seam 119 -> 0 differs by %1").arg(seam));
    }
    for (const auto& h : kPuppyClips) {
        const Kept& k = kept_.at(h.file);
        const int hFirst = int(rowOf(h).first), hLast = int(rowOf(h).last),
                  hIdle = int(rowOf(h).idle);
        // Clip and idle frames are both placed by puppyOffset, so frames of different heights
        // still line up on the canvas.
        QPoint off = puppyOffset(h.file, k.size.height());
        double first = canvasDifference(k.frames.at(hFirst), off, idle.frames.at(0), idleOff);
        // The clip fades out over its idle frame: any difference shows as a ghost.
        long last = differingPixels(k.frames.at(hLast), off, idle.frames.at(hIdle), idleOff);
        if (first > kClose) {
            fail(h.file,
                 QString("first frame %1 is not the seated pose (%2)").arg(hFirst).arg(first));
        }
        // The last frame must equal its idle frame pixel for pixel within rounding, and one
        // differing pixel fails; the first frame only has to be within kClose.
        if (last > 0) {
            fail(h.file, QString("last frame %1 differs from idle frame %2 in %3 pixels")
                             .arg(hLast)
                             .arg(hIdle)
                             .arg(last));
        }
    }
    // Frame 8 of the sleep clip must be close to the seated idle pose.
    const Kept& sleep = kept_.at("PuppyVideo/sleep.mov");
    double s8 = canvasDifference(sleep.frames.at(8),
                                 puppyOffset("PuppyVideo/sleep.mov", sleep.size.height()),
                                 idle.frames.at(0), idleOff);
    if (s8 > kClose) {
        fail("PuppyVideo/sleep.mov", QString("frame 8 is not the seated pose (%1)").arg(s8));
    }

    // Kitten: the loop seam 118 -> 0, every action's first frame and its re-phased end.
    const Kept& kidle = kept_.at(kKittenIdle);
    // Kitten frames share one canvas with no offset, so both sides are placed at the origin.
    double kseam = canvasDifference(kidle.frames.at(118), {}, kidle.frames.at(0), {});
    double kstep = canvasDifference(kidle.frames.at(1), {}, kidle.frames.at(0), {});
    if (kseam > std::max(kSeam, 2.5 * kstep)) {
        fail(kKittenIdle, QString("loop seam 118 -> 0 differs by %1").arg(kseam));
    }
    for (const auto& a : KittenClips::actions()) {
        QString file = "PuppyVideo/" + a.movie + ".mov";
        const Kept& k = kept_.at(file);
        // Each action must start on its entry idle frame, within kMatch.
        double d0 = canvasDifference(k.frames.at(0), {}, kidle.frames.at(a.entryIdle), {});
        if (d0 > kMatch) {
            fail(file, QString("frame 0 is not idle frame %1 (%2)").arg(a.entryIdle).arg(d0));
        }
        if (a.rephaseFrame < 0) {
            continue;
        }
        // From rephaseFrame on, frame c must match the idle frame the loop would show had it kept
        // running: idleAtRephase plus the frames since rephaseFrame, wrapped by kIdleLoop.
        // Example: idleAtRephase 110 and rephaseFrame 40 map frame 50 to idle frame 120 mod
        // kIdleLoop. Only the first mismatch is reported.
        for (int c = a.rephaseFrame; c < a.frames; ++c) {
            int n = (a.idleAtRephase + c - a.rephaseFrame) % KittenClips::kIdleLoop;
            double d = canvasDifference(k.frames.at(c), {}, kidle.frames.at(n), {});
            if (d > kMatch) {
                fail(file,
                     QString("frame %1 does not match idle frame %2 (%3)").arg(c).arg(n).arg(d));
                break;
            }
        }
    }
}

// Checks each pet movie for frames that touch the border and for the pet turning too thin or
// jumping sideways, then checks that two clips stay inside the idle frame's rectangle.
void OutputCheck::checkFrames() {
    // The panel shows a clip's whole frame, so the frame's edge lies inside the panel:
    // whatever touches it is cut by a straight line.
    const int puppyRest = kept_.at(kPuppyIdle).outlines.front().runWidth();
    const int kittenRest = kept_.at(kKittenIdle).outlines.front().runWidth();
    constexpr double kNarrowest = 0.4; // of the resting pet's width, turning included
    constexpr int kLargestShift = 40;  // pixels from one frame to the next
    for (const auto& e : Manifest::entries()) {
        if (!isPetMovie(e)) {
            continue;
        }
        const Kept& k = kept_.at(e.path);
        std::vector<int> cut;
        for (size_t f = 0; f < k.outlines.size(); ++f) {
            if (k.outlines[f].edgePixels > 0) {
                cut.push_back(int(f));
            }
        }
        if (!cut.empty()) {
            fail(e.path, QString("%1 frames touch the frame's edge: %2")
                             .arg(cut.size())
                             .arg(frameList(cut)));
        }
        // The butterfly movie draws the puppy at its own scale, resting in frame 0.
        const int rest = e.path.contains("butterfly") ? k.outlines.front().runWidth()
                         : e.path.contains("kitten-") ? kittenRest
                                                      : puppyRest;
        // Example: a resting run of 500 pixels allows no frame narrower than 200 pixels, and no
        // jump of more than 40.
        const QString turn = turnFault(k.outlines, int(kNarrowest * rest), kLargestShift);
        if (!turn.isEmpty()) {
            fail(e.path, turn);
        }
    }
    // The studio's card and the reference exports show the idle frame's rectangle only.
    for (const char* file : {"PuppyVideo/excited.mov", "PuppyVideo/petting.mov"}) {
        const Kept& k = kept_.at(file);
        const QRect shown =
            referenceBox(file, k.size.height()).adjusted(kRing, kRing, -kRing, -kRing);
        std::vector<int> out;
        for (size_t f = 0; f < k.outlines.size(); ++f) {
            const QRect& b = k.outlines[f].box;
            // Frames without an opaque pixel have a null box and are not counted.
            if (!b.isNull() && !shown.contains(b)) {
                out.push_back(int(f));
            }
        }
        if (!out.empty()) {
            fail(file, QString("%1 frames leave the 760 x 360 reference box: %2")
                           .arg(out.size())
                           .arg(frameList(out)));
        }
    }
}

// The prop centres come from readEntry, one per frame, and are empty where the ball was not seen.
void OutputCheck::checkProps() {
    // A thrown ball keeps one path: it does not jump into a mouth or onto the pet.
    for (const TrackedProp& t : kTrackedProps) {
        const QString fault = pathFault(kept_.at(t.file).props, kPropStep);
        if (!fault.isEmpty()) {
            fail(t.file, fault);
        }
    }
}

// Checks where the resting pets stand and how tall they are, and whether the sleeping and
// butterfly clips fit the resting puppy; some of the measurements are also printed for the review.
void OutputCheck::checkPlacement() {
    // Ground line: the lowest opaque row of every resting frame.
    const Kept& idle = kept_.at(kPuppyIdle);
    for (size_t f = 0; f < idle.outlines.size(); ++f) {
        // Rows below the lowest opaque row, added to the idle frame's bottom margin of 82 from
        // puppyOffset, give the canvas row the feet stand on. Example: a 360-pixel frame whose box
        // ends at row 337 has 22 rows below it, so it stands on canvas row 104. Only the first
        // failing frame is reported.
        int fromBottom = idle.size.height() - 1 - idle.outlines[f].box.bottom();
        int canvasRow = 82 + fromBottom;
        if (std::abs(canvasRow - 104) > 2) {
            fail(kPuppyIdle,
                 QString("frame %1 stands on canvas row %2, not 104").arg(f).arg(canvasRow));
            break;
        }
    }
    const Kept& kidle = kept_.at(kKittenIdle);
    // The kitten's ground is a distance from the frame's bottom, given by KittenClips, with a
    // tolerance of 2.5 pixels; again only the first failure is reported.
    const double kGround = KittenClips::groundPixels();
    for (size_t f = 0; f < kidle.outlines.size(); ++f) {
        double fromBottom = kidle.size.height() - 1 - kidle.outlines[f].box.bottom();
        if (std::abs(fromBottom - kGround) > 2.5) {
            fail(kKittenIdle, QString("frame %1 stands %2 px above the bottom, not %3")
                                  .arg(f)
                                  .arg(fromBottom)
                                  .arg(kGround));
            break;
        }
    }
    // Equal visible heights at rest.
    QRect pb = idle.outlines.front().box;
    QRect kb = kidle.outlines.front().box;
    // Both heights are turned into points by fixed factors, and the kitten must be within 3
    // percent of the puppy. Example: a puppy box 300 pixels tall gives 300 x 0.92 x 300 / 528 =
    // 156.8 points, so the kitten may measure between about 152.1 and 161.5 points.
    double puppyPts = pb.height() * 0.92 * 300.0 / 528.0;
    double kittenPts = kb.height() * 255.71577847439917 / kidle.size.height();
    if (std::abs(puppyPts - kittenPts) > 0.03 * puppyPts) {
        fail("PuppyVideo/kitten-idle.mov",
             QString("resting height %1 points, the puppy's is %2").arg(kittenPts).arg(puppyPts));
    }
    std::printf("art: resting heights: puppy %.1f points, kitten %.1f points\n", puppyPts,
                kittenPts);
    // The sleeping puppy lies on a bed 148 points wide.
    const Kept& sleep = kept_.at("PuppyVideo/sleep.mov");
    // The outline box of sleep frame 119 is converted with the puppy's factor and may exceed the
    // bed's 148 points by up to 12 percent, that is 165.76 points.
    QRect sb = sleep.outlines.at(119).box;
    double sleepPts = sb.width() * 0.92 * 300.0 / 528.0;
    std::printf("art: sleeping puppy %.1f points wide (bed 148)\n", sleepPts);
    if (sleepPts > 148 * 1.12) {
        fail("PuppyVideo/sleep.mov",
             QString("sleeping pose is %1 points wide, the bed 148").arg(sleepPts));
    }
    // The butterfly chase begins and ends where the resting puppy sits.
    const Kept& bf = kept_.at("PuppyVideo/butterfly.mov");
    // Scales the resting puppy's box into the butterfly frame by k. Frames 0 and 191 must match it
    // in ground distance within 3 pixels, in horizontal centre within 4 and in height within 4.
    const double k = bf.size.width() / 564.0 * 0.98272727;
    QPointF restCentre((pb.center().x() + 12 - 392) * k + bf.size.width() / 2.0, 0);
    for (int f : {0, 191}) {
        QRect b = bf.outlines.at(size_t(f)).box;
        double ground = bf.size.height() - 1 - b.bottom();
        double want = 126.34 * bf.size.width() / 564.0;
        if (std::abs(ground - want) > 3 || std::abs(b.center().x() - restCentre.x()) > 4 ||
            std::abs(b.height() - pb.height() * k) > 4) {
            fail("PuppyVideo/butterfly.mov",
                 QString("frame %1 is not the resting puppy (ground %2 for %3, centre %4 for %5, "
                         "height %6 for %7)")
                     .arg(f)
                     .arg(ground)
                     .arg(want)
                     .arg(b.center().x())
                     .arg(restCentre.x())
                     .arg(b.height())
                     .arg(pb.height() * k));
        }
    }
}

// Cuts the shop sheet with ShopArtwork and compares each cut picture with the grid cell it should
// come from. A wrong count stops the check before any cell is compared.
void OutputCheck::checkShop() {
    QList<QImage> cut = ShopArtwork::loadSheet(out_);
    if (cut.size() != 8) {
        fail("ShopProducts.png", QString("%1 pictures cut, 8 expected").arg(cut.size()));
        return;
    }
    QImage sheet = kept_.at("ShopProducts.png").frames.at(0);
    // The sheet is a 4 by 2 grid: cell c lies in column c % 4 and row c / 4, so cell 5 starts at a
    // quarter of the width and half the height.
    for (int c = 0; c < 8; ++c) {
        QRect cell(sheet.width() * (c % 4) / 4, sheet.height() * (c / 4) / 2, sheet.width() / 4,
                   sheet.height() / 2);
        QImage cellImg = sheet.copy(cell);
        QRect trim = ShopArtwork::trimRect(cellImg);
        int inside = 0;
        int all = 0;
        for (int y = 0; y < cellImg.height(); ++y) {
            for (int x = 0; x < cellImg.width(); ++x) {
                if (qAlpha(cellImg.pixel(x, y)) > 40) {
                    ++all;
                    inside += trim.contains(x, y);
                }
            }
        }
        // A cell fails if it is empty, if any pixel with alpha above 40 lies outside the trim
        // rectangle, or if the cut picture's size differs from the trim.
        if (all == 0 || inside < all || cut[c].size() != trim.size()) {
            fail("ShopProducts.png", QString("cell %1 is not one connected picture").arg(c));
        }
        // Cells 6 and 7 are checked as beds: their trim, less 8 pixels each way, must be 1.3 to
        // 2.2 times as wide as it is tall. Example: a 208 x 128 trim gives 200 / 120 = 1.67.
        if (c >= 6) {
            double ratio = double(trim.width() - 8) / (trim.height() - 8);
            if (ratio < 1.3 || ratio > 2.2) {
                fail("ShopProducts.png", QString("bed %1 is %2 to 1").arg(c).arg(ratio));
            }
        }
    }
}

// Finds the pet in each room picture by comparing it with the same room rendered without a pet,
// then checks that the pet lies where the Home page leaves the room free. The four rooms run as
// pool jobs that report through fail and return true.
void OutputCheck::checkRooms() {
    struct Room {
        const char* file;
        bool kitten;
        bool night;
    };
    const Room rooms[] = {{"Rooms/day.jpg", false, false},
                          {"Rooms/night.png", false, true},
                          {"Rooms/kitten-day.png", true, false},
                          {"Rooms/kitten-night.png", true, true}};
    // The Home window at its usual and at its smallest size.
    const QRectF usual = Scenery::freeRoomArea(QSizeF(1180, 850));
    const QRectF smallest = Scenery::freeRoomArea(QSizeF(1100, 760));
    // The pet must lie inside both free areas, so only their overlap counts.
    const QRectF free = usual.intersected(smallest);
    std::vector<WorkPool::Job> jobs;
    for (const Room& r : rooms) {
        // Captures the room by value and only reads kept_, which no longer changes once loading
        // has finished.
        jobs.push_back([this, r, free](QString*) {
            const QImage drawn = kept_.at(r.file).frames.at(0);
            // The same room without its pet, through the same file format, so that only
            // the pet (and its shadow) differ.
            QImage empty = Scenery::room(r.kitten, r.night, false);
            // A JPEG room is compared with an empty room that has itself been through JPEG at
            // quality 88, so compression noise alone does not mark pixels as pet.
            if (QString(r.file).endsWith(".jpg")) {
                QBuffer buffer;
                buffer.open(QIODevice::WriteOnly);
                empty.save(&buffer, "jpg", 88);
                empty = QImage::fromData(buffer.data(), "jpg");
            }
            empty = empty.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            int left = drawn.width(), right = -1, top = drawn.height(), bottom = -1;
            for (int y = 0; y < drawn.height(); ++y) {
                const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
                const auto* b = reinterpret_cast<const QRgb*>(empty.constScanLine(y));
                for (int x = 0; x < drawn.width(); ++x) {
                    const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])),
                                            std::abs(qGreen(a[x]) - qGreen(b[x])),
                                            std::abs(qBlue(a[x]) - qBlue(b[x]))});
                    // A pixel belongs to the pet when any colour channel differs by more than 24;
                    // the bounding box of such pixels is taken as the pet, shadow included.
                    if (d > 24) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            }
            if (right < 0) {
                fail(r.file, "the room holds no pet");
                return true;
            }
            const QRect pet(QPoint(left, top), QPoint(right, bottom));
            std::printf("art: %s: pet at x %d-%d, y %d-%d (free x %.0f-%.0f, y %.0f-%.0f)\n",
                        r.file, left, right, top, bottom, free.left(), free.right(), free.top(),
                        free.bottom());
            if (!free.contains(QRectF(pet))) {
                fail(r.file, QString("the pet (x %1-%2, y %3-%4) is not where the Home page "
                                     "leaves the room free (x %5-%6, y %7-%8)")
                                 .arg(left)
                                 .arg(right)
                                 .arg(top)
                                 .arg(bottom)
                                 .arg(free.left())
                                 .arg(free.right())
                                 .arg(free.top())
                                 .arg(free.bottom()));
            }
            // The feet row must be within 40 pixels, and the height within 60, of the Scenery
            // values.
            if (std::abs(bottom - Scenery::kRoomPetFeet) > 40 ||
                std::abs(pet.height() - Scenery::kRoomPetHeight) > 60) {
                fail(r.file, QString("the pet stands at row %1 and is %2 pixels tall")
                                 .arg(bottom)
                                 .arg(pet.height()));
            }
            return true;
        });
    }
    WorkPool(threads_).run(jobs);
}

void OutputCheck::writeSheets() {
    QDir().mkpath(review_);
    std::vector<std::pair<int, QImage>> pictures;
    std::vector<QString> names;
    int n = 0;
    for (const auto& e : Manifest::entries()) {
        const Kept& k = kept_.at(e.path);
        if (e.type == Manifest::Type::Picture) {
            // Each picture adds its first thumbnail, or a null image if it has none, with its path
            // and size as the caption.
            pictures.emplace_back(n++, k.samples.empty() ? QImage() : k.samples.front().second);
            names.push_back(e.path + QString(" %1 x %2").arg(k.size.width()).arg(k.size.height()));
            continue;
        }
        QString name = QString(e.path).replace("%03d", "N").remove(".mov").remove(".png");
        name.replace('/', '-');
        ContactSheet::make(e.path + QString(" (%1 frames, %2 x %3)")
                                        .arg(k.count)
                                        .arg(k.size.width())
                                        .arg(k.size.height()),
                           k.samples)
            .save(review_ + "/" + name + ".png");
    }
    ContactSheet::make("All pictures", pictures, 4, 240, names).save(review_ + "/pictures.png");
}

// Loading must succeed for every entry before any check runs, because the checks read kept_
// entries by path; the checks then run one after another on this thread.
bool OutputCheck::run() {
    WorkPool pool(threads_);
    std::vector<WorkPool::Job> jobs;
    const auto& entries = Manifest::entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        jobs.push_back([this, i](QString* e) { return readEntry(i, e); });
    }
    std::vector<QString> errors = pool.run(jobs);
    for (const QString& e : errors) {
        std::fprintf(stderr, "art: %s\n", qPrintable(e));
    }
    if (!errors.empty()) {
        return false;
    }
    checkContinuity();
    checkFrames();
    checkProps();
    checkPlacement();
    checkShop();
    checkRooms();
    // StudioCheck runs after all pools are done, so its failures are appended without the lock.
    for (const QString& f : StudioCheck(out_, review_).run(threads_)) {
        failures_.push_back(f);
    }
    // Sheets are written whether or not any check failed.
    writeSheets();
    for (const QString& f : failures_) {
        std::fprintf(stderr, "art: %s\n", qPrintable(f));
    }
    return failures_.empty();
}
