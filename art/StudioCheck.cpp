#include "StudioCheck.h"

#include "PetStyle.h"
#include "PortraitLayers.h"
#include "WorkPool.h"

#include "studio/cutting/LayerHalves.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <mutex>
#include <set>

namespace {

int luma(QRgb c) {
    return (qRed(c) * 77 + qGreen(c) * 150 + qBlue(c) * 29) >> 8;
}

// The eyes, nose and pupils are darker than the outline.
constexpr int kEyeDark = 55;

bool nearColour(QRgb c, const QColor& want, int tolerance) {
    return qAlpha(c) >= 250 && std::abs(qRed(c) - want.red()) <= tolerance &&
           std::abs(qGreen(c) - want.green()) <= tolerance &&
           std::abs(qBlue(c) - want.blue()) <= tolerance;
}

// A box's normalised coordinates (u right, v up) and the picture's pixels.
struct UvBox {
    QRect box;
    QPointF pixel(QPointF uv) const {
        return {box.left() + uv.x() * box.width(), box.top() + (1 - uv.y()) * box.height()};
    }
    QPointF uv(int x, int y) const {
        return {(x + 0.5 - box.left()) / box.width(), 1 - (y + 0.5 - box.top()) / box.height()};
    }
};

// The 4-connected pixels darker than the outline that reach a seed area (an eye's middle:
// its highlights are not dark).
std::vector<QPoint> darkBlob(const QImage& pic, const std::vector<QPoint>& seeds) {
    std::vector<QPoint> out;
    auto dark = [&](QPoint p) {
        if (!pic.rect().contains(p)) {
            return false;
        }
        const QRgb c = pic.pixel(p);
        return qAlpha(c) > 200 && luma(c) < kEyeDark;
    };
    std::set<std::pair<int, int>> seen;
    for (const QPoint& s : seeds) {
        if (dark(s) && seen.insert({s.x(), s.y()}).second) {
            out.push_back(s);
        }
    }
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
    p.setPen(QPen(QColor(255, 0, 255), 1));
    for (const QPoint& b : bad) {
        p.drawLine(b - QPoint(3, 3), b + QPoint(3, 3));
        p.drawLine(b - QPoint(3, -3), b + QPoint(3, -3));
    }
}

// Straight alpha: colours read with pixel() are the pixel's own, not darkened by its alpha.
QImage straight(const QImage& img) {
    return img.format() == QImage::Format_ARGB32 ? img : img.convertToFormat(QImage::Format_ARGB32);
}

QImage readPicture(const QString& path, QString* error) {
    QImageReader r(path);
    QImage img = r.read();
    if (img.isNull()) {
        *error = r.errorString();
    }
    return img;
}

} // namespace

StudioCheck::StudioCheck(QString resourceDir, QString reviewDir)
    : out_(std::move(resourceDir)), review_(std::move(reviewDir)) {}

QStringList StudioCheck::checkLayers(const QImage& picture, QImage* review) {
    const QImage pic = straight(picture);
    QStringList fails;
    std::vector<QPoint> bad; // pixels that broke a rule, marked on the review
    const std::vector<QRect> halves = LayerHalves::rects(pic);
    if (halves.size() != 2) {
        fails << QString("%1 layers cut, 2 expected").arg(halves.size());
        return fails;
    }
    const UvBox body{halves[0]};
    const UvBox tail{halves[1]};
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
            const QPointF q = body.uv(e.x(), e.y()) - c;
            if (std::pow(q.x() / r.x(), 2) + std::pow(q.y() / r.y(), 2) > 0.95) {
                ++outside;
                bad.push_back(e);
            }
        }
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
        const int y = int(body.pixel({0, furV}).y());
        const int x0 = int(std::ceil(body.pixel({c.x() - 0.9 * r.x(), 0}).x()));
        const int x1 = int(body.pixel({c.x() + 0.9 * r.x(), 0}).x());
        int notCoat = 0;
        for (int x = x0; x <= x1; ++x) {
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
    }
    // The breathing chest holds no face and no paw: nothing darker than the outline.
    int features = 0;
    for (int y = body.box.top(); y <= body.box.bottom(); ++y) {
        for (int x = body.box.left(); x <= body.box.right(); ++x) {
            const QPointF uv = body.uv(x, y);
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
    if (qAlpha(pic.pixel(anchor.toPoint())) < 250) {
        fails << "the tail's anchor is not on the tail";
    }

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
        p.drawRect(QRectF(body.pixel({0.15, 0.65}), body.pixel({0.85, 0.18})));
        p.setPen(QPen(QColor(230, 60, 40), 3));
        p.drawEllipse(base, radius, radius);
        p.drawEllipse(anchor, 8, 8);
        markBad(p, bad);
    }
    return fails;
}

QStringList StudioCheck::run(int threads) {
    struct Job {
        QString file;
        std::function<QStringList(const QImage&, QImage*)> check;
    };
    const std::vector<Job> jobs = {
        {"GoldenPuppyLayers-collar.png", checkLayers},
    };
    QDir().mkpath(review_);
    std::mutex mutex;
    QStringList fails;
    std::vector<WorkPool::Job> work;
    for (const Job& j : jobs) {
        work.push_back([&, j](QString* error) {
            QImage pic = readPicture(out_ + "/" + j.file, error);
            if (pic.isNull()) {
                *error = j.file + ": " + *error;
                return false;
            }
            QImage review;
            const QStringList f = j.check(pic, &review);
            review.save(review_ + "/studio-" + QString(j.file).remove(".png") + ".png");
            std::lock_guard<std::mutex> lock(mutex);
            for (const QString& s : f) {
                fails << j.file + ": " + s;
            }
            return true;
        });
    }
    for (const QString& e : WorkPool(threads).run(work)) {
        fails << e;
    }
    return fails;
}
