/*
 * Draws the art resources in parallel and then verifies them. run computes the kitten scale,
 * builds the puppy and kitten clip scripts, and pre-renders small flattened kitten frames in a
 * first pool pass. A second pass queues every still, clip, flow, walk flow and studio picture as a
 * job. The flow jobs read the pre-rendered frames, so the first pass must finish before the second
 * starts. Each job reports through a QString pointer; any error is printed and stops the run
 * before OutputCheck. Pictures go through savePicture, which writes beside the target and renames
 * into place.
 */
#include "ArtGenerator.h"

#include "FlowPicture.h"
#include "KittenClips.h"
#include "OutputCheck.h"
#include "Puppet.h"
#include "PuppyClips.h"
#include "Scenery.h"
#include "StudioArt.h"
#include "WalkFlows.h"
#include "WorkPool.h"

#include "platform/media/MovWriter.h"
#include "platform/media/OpticalFlow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Side of the square frames the kitten flows are measured on; also printed as the field size.
constexpr int kFlowSize = 128;

// Opaque rows of a picture: {first, last}, or {-1, -1} when empty.
std::pair<int, int> opaqueRows(const QImage& img) {
    int top = -1;
    int bottom = -1;
    // Rows are scanned top to bottom, so top is set once and bottom keeps moving down. The scan
    // line is read as QRgb, so the picture must be a 32-bit format, as heightOf's is.
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // A row counts when any pixel's alpha exceeds 40. The inner loop breaks at the first
            // such pixel, since only the row matters.
            if (qAlpha(row[x]) > 40) {
                if (top < 0) {
                    top = y;
                }
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

// The flow is measured on the picture flattened onto a light ground, so the dark
// outline and the pet's silhouette both carry the motion.
QImage flowInput(const QImage& frame) {
    // Aspect is ignored: every frame becomes exactly 128 x 128, so both pictures of a flow pair
    // have equal field sizes.
    QImage small =
        frame.scaled(kFlowSize, kFlowSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage flat(kFlowSize, kFlowSize, QImage::Format_ARGB32_Premultiplied);
    // Filling before drawing makes the result opaque; transparent parts of the frame show this
    // grey.
    flat.fill(QColor(214, 214, 214));
    QPainter p(&flat);
    p.drawImage(0, 0, small);
    p.end();
    return flat;
}

} // namespace

ArtGenerator::ArtGenerator(QString resourceDir, QString reviewDir, int threads)
    : out_(std::move(resourceDir)), review_(std::move(reviewDir)), threads_(threads) {}

double ArtGenerator::kittenScale() {
    // Visible height at rest must match: puppy px * 0.5227 == kitten px * 255.716 / N.
    const double puppyPoints = 0.92 * 300.0 / 528.0;
    const double kittenPoints = 255.71577847439917 / KittenClips::kSize;
    auto heightOf = [](const PetStyle& style, const Pose& pose) {
        QImage img(1000, 1000, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        // Flips y and puts the puppet's origin at (500, 900), so puppet units grow upward from 100
        // pixels above the bottom edge.
        p.setTransform(QTransform(1, 0, 0, -1, 500, 900));
        Puppet(style).draw(p, pose);
        p.end();
        auto rows = opaqueRows(img);
        // An empty picture gives rows {-1, -1} and so a height of 1, not 0.
        return double(rows.second - rows.first + 1);
    };
    double hp = heightOf(PetStyle::golden(), PuppyClips::idle(0));
    double hk = heightOf(PetStyle::tabby(), KittenClips::idle(0));
    // Makes the kitten's visible height times kittenPoints equal the puppy's times puppyPoints: hp
    // * puppyPoints / (kittenPoints * hk).
    return hp * puppyPoints / kittenPoints / hk;
}

bool ArtGenerator::savePicture(const QImage& img, const QString& rel, QString* error,
                               int quality) const {
    // error must not be null, since failures write into it.
    QString path = out_ + "/" + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The new picture is written to a ".part" file first. A failed write leaves any existing
    // picture at path untouched; the old file is removed only after the new one is complete.
    QString tmp = path + ".part";
    // The format follows the extension: ".jpg" gives JPEG, anything else PNG.
    QImageWriter w(tmp, rel.endsWith(".jpg") ? "jpg" : "png");
    // A quality of -1 leaves the writer's default.
    if (quality >= 0) {
        w.setQuality(quality);
    }
    if (!w.write(img)) {
        *error = rel + ": " + w.errorString();
        return false;
    }
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        *error = rel + ": cannot move into place";
        return false;
    }
    return true;
}

bool ArtGenerator::writeClip(const ClipScript& clip, QString* error) const {
    Puppet puppet(clip.kitten ? PetStyle::tabby() : PetStyle::golden());
    // Picture sequences and one-frame clips become separate pictures named by framePath.
    // Everything else becomes one MOV at 24 fps.
    if (clip.isSequence() || clip.frames == 1) {
        for (int f = 0; f < clip.frames; ++f) {
            if (!savePicture(clip.render(puppet, f), clip.framePath(f), error)) {
                return false;
            }
        }
        return true;
    }
    const QString path = out_ + "/" + clip.file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    media::MovWriter writer;
    QString err;
    if (!writer.open(path, clip.size, 24, &err)) {
        *error = clip.file + ": " + err;
        return false;
    }
    for (int f = 0; f < clip.frames; ++f) {
        // The pet's head (ears and crown included) must stay inside the picture.
        double top = clip.origin.y() - (puppet.headCentre(clip.pose(f)).y() + 100) * clip.scale;
        // The check runs before the frame is written, so the first offending frame ends the clip
        // with an error and finish is never called.
        if (top < 0) {
            *error = clip.file + QString(": frame %1 cuts the pet's head off at the top").arg(f);
            return false;
        }
        if (!writer.write(clip.render(puppet, f), &err)) {
            *error = clip.file + QString(": frame %1: ").arg(f) + err;
            return false;
        }
    }
    if (!writer.finish(&err)) {
        *error = clip.file + ": " + err;
        return false;
    }
    return true;
}

bool ArtGenerator::writeFlows(int action, const std::vector<QImage>& idleSmall,
                              const std::vector<QImage>& actionSmall, QString* error) const {
    // action indexes both KittenClips::actions() and actionSmall, so the two must have the same
    // size.
    const auto& a = KittenClips::actions()[size_t(action)];
    const QImage& act = actionSmall[size_t(action)];
    float largest = 0;
    // One flow pair per idle loop frame: from the action's first frame to idle frame i, and back.
    for (int i = 0; i < KittenClips::kIdleLoop; ++i) {
        QString err;
        auto a2e = media::OpticalFlow::compute(act, idleSmall[size_t(i)], &err);
        auto e2a =
            a2e ? media::OpticalFlow::compute(idleSmall[size_t(i)], act, &err) : std::nullopt;
        if (!a2e || !e2a) {
            *error = QString("PuppyVideo/%1: flow %2: %3").arg(a.flowFolder).arg(i).arg(err);
            return false;
        }
        // Tracks the largest absolute component over both fields of every pair, for the printed
        // report.
        for (const auto* field : {&*a2e, &*e2a}) {
            for (size_t k = 0; k < field->dx.size(); ++k) {
                largest = std::max({largest, std::abs(field->dx[k]), std::abs(field->dy[k])});
            }
        }
        QImage pic = FlowPicture::encode(*a2e, *e2a);
        if (!savePicture(
                pic,
                QString("PuppyVideo/%1/flow-%2.png").arg(a.flowFolder).arg(i, 3, 10, QChar('0')),
                error)) {
            return false;
        }
    }
    // The pictures hold up to 12.7 pixels of a 128-pixel field; larger moves are clipped.
    std::printf("art: %s: largest entry move %.1f of %d pixels\n", qPrintable(a.flowFolder),
                double(largest), kFlowSize);
    return true;
}

bool ArtGenerator::writeStills(int which, QString* error) const {
    // Values 0 to 3 draw one room each. Any other value draws the remaining stills in order, and
    // && stops at the first failure.
    switch (which) {
    case 0:
        // Only the day room is JPEG, at quality 88.
        return savePicture(Scenery::room(false, false), "Rooms/day.jpg", error, 88);
    case 1:
        return savePicture(Scenery::room(false, true), "Rooms/night.png", error);
    case 2:
        return savePicture(Scenery::room(true, false), "Rooms/kitten-day.png", error);
    case 3:
        return savePicture(Scenery::room(true, true), "Rooms/kitten-night.png", error);
    default:
        break;
    }
    return savePicture(Scenery::logo(512), "FennowLogo.png", error) &&
           savePicture(Scenery::productSheet(), "ShopProducts.png", error) &&
           savePicture(Scenery::freshWater(), "FreshWater.png", error) &&
           savePicture(Scenery::portraitSheet(), "PetPortraits-v2.png", error) &&
           savePicture(Scenery::avatar(false), "Rooms/puppy-avatar.png", error) &&
           savePicture(Scenery::avatar(true), "Rooms/kitten-avatar.png", error) &&
           writeClip(PuppyClips::seatedStill(), error);
}

bool ArtGenerator::run() {
    QElapsedTimer timer;
    timer.start();
    QDir().mkpath(out_);
    WorkPool pool(threads_);

    // Computed once, before any job runs, and passed to the kitten scripts.
    const double kScale = kittenScale();
    std::vector<ClipScript> puppy = PuppyClips::scripts();
    std::vector<ClipScript> kitten = KittenClips::scripts(kScale);

    // Small flattened frames for the kitten's entry flows: idle frames 0..118 and the
    // first frame of every action.
    std::vector<QImage> idleSmall(KittenClips::kIdleLoop);
    std::vector<QImage> actionSmall(KittenClips::actions().size());
    {
        std::vector<WorkPool::Job> jobs;
        // The kitten scripts are read by position: kitten[0] is the idle loop, and kitten[k + 1]
        // supplies action k's first frame.
        const ClipScript& idle = kitten[0];
        for (int i = 0; i < KittenClips::kIdleLoop; ++i) {
            // Each job writes only its own slot of a presized vector, so parallel jobs never
            // resize the vector or share an element.
            jobs.push_back([&, i](QString*) {
                idleSmall[size_t(i)] = flowInput(idle.render(Puppet(PetStyle::tabby()), i));
                return true;
            });
        }
        for (size_t k = 0; k < actionSmall.size(); ++k) {
            jobs.push_back([&, k](QString*) {
                actionSmall[k] = flowInput(kitten[k + 1].render(Puppet(PetStyle::tabby()), 0));
                return true;
            });
        }
        // This pass must finish here, because the flow jobs below read idleSmall and actionSmall.
        pool.run(jobs);
    }

    std::vector<WorkPool::Job> jobs;
    // Longest jobs first so the pool ends together.
    for (int r = 0; r < 4; ++r) {
        jobs.push_back([this, r](QString* e) { return writeStills(r, e); });
    }
    for (const ClipScript& c : puppy) {
        // The job keeps a reference to c inside puppy, which stays alive until run returns.
        jobs.push_back([this, &c](QString* e) { return writeClip(c, e); });
    }
    for (const ClipScript& c : kitten) {
        jobs.push_back([this, &c](QString* e) { return writeClip(c, e); });
    }
    for (size_t k = 0; k < KittenClips::actions().size(); ++k) {
        jobs.push_back([this, k, &idleSmall, &actionSmall](QString* e) {
            return writeFlows(int(k), idleSmall, actionSmall, e);
        });
    }
    jobs.push_back([this](QString* e) {
        // savePicture is passed as a callback, so walk flows land in the same folder and get the
        // same ".part" rename.
        return WalkFlows::write(
            out_,
            [this](const QImage& img, const QString& file, QString* err) {
                return savePicture(img, file, err);
            },
            e);
    });
    for (const StudioArt::Picture& pic : StudioArt::all()) {
        jobs.push_back([this, &pic](QString* e) { return savePicture(pic.draw(), pic.file, e); });
    }
    // Stills 4 and up run as the last job.
    jobs.push_back([this](QString* e) { return writeStills(4, e); });
    // All failed jobs' messages are printed before the run gives up.
    std::vector<QString> errors = pool.run(jobs);
    for (const QString& e : errors) {
        std::fprintf(stderr, "art: %s\n", qPrintable(e));
    }
    // The checks run only when every resource was drawn.
    if (!errors.empty()) {
        return false;
    }
    std::printf("art: drew the resources in %.1f s\n", timer.elapsed() / 1000.0);

    // OutputCheck gets the same folders and thread count, and its result becomes run's result.
    OutputCheck check(out_, review_, threads_);
    bool ok = check.run();
    std::printf("art: generation and checks took %.1f s on %d threads\n", timer.elapsed() / 1000.0,
                threads_);
    return ok;
}
