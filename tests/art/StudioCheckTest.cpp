// The studio pictures' checks: each drawn picture passes, and each doctored copy that
// breaks a rule its player relies on fails, naming the rule.
#include "StudioCheck.h"
#include "PortraitLayers.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

namespace {

QPoint bodyPixel(QPointF uv, const QRect& box) {
    return QPointF(box.left() + uv.x() * box.width(), box.top() + (1 - uv.y()) * box.height())
        .toPoint();
}

const QImage& layers() {
    static const QImage pic = PortraitLayers::picture();
    return pic;
}

} // namespace

TEST(StudioCheck, PortraitLayers) {
    EXPECT_EQ(StudioCheck::checkLayers(layers(), nullptr), QStringList());

    // Doctored copies: each must fail with a message holding `rule`.
    struct Case {
        const char* rule;
        std::function<void(QPainter&, const QRect& body)> doctor;
    };
    const Case cases[] = {
        {"outside its lid",
         [](QPainter& p, const QRect& body) {
             // A dark smudge joined to the left eye, running out of its ellipse.
             const QPoint eye = bodyPixel(PortraitLayers::kEyes[0], body);
             p.fillRect(QRect(eye, QSize(70, 8)), QColor(30, 20, 15));
         }},
        {"not plain coat",
         [](QPainter& p, const QRect& body) {
             const QPoint fur = bodyPixel(PortraitLayers::kEyes[1] + QPointF(0, 0.077), body);
             p.fillRect(QRect(fur - QPoint(3, 3), QSize(6, 6)), QColor(89, 61, 26));
         }},
        {"no open eye",
         [](QPainter& p, const QRect& body) {
             const QPoint eye = bodyPixel(PortraitLayers::kEyes[1], body);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(235, 161, 69));
             p.drawEllipse(eye, 40, 40);
         }},
        {"face",
         [](QPainter& p, const QRect& body) {
             p.fillRect(QRect(bodyPixel({0.5, 0.4}, body), QSize(5, 5)), Qt::black);
         }},
        {"tail's base",
         [](QPainter& p, const QRect& body) {
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             p.fillRect(QRect(bodyPixel(PortraitLayers::kTailBase, body), QSize(4, 4)),
                        Qt::transparent);
         }},
        {"700 at least",
         [](QPainter& p, const QRect& body) {
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             p.fillRect(QRect(body.left(), body.top(), body.width(), body.height() - 690),
                        Qt::transparent);
         }},
    };
    // The body's box as the check finds it: the left half's visible box.
    QRect body;
    {
        const QImage half = layers().copy(0, 0, layers().width() / 2, layers().height());
        int l = half.width(), r = -1, t = half.height(), b = -1;
        for (int y = 0; y < half.height(); ++y) {
            for (int x = 0; x < half.width(); ++x) {
                if (qAlpha(half.pixel(x, y)) > 20) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                    t = std::min(t, y);
                    b = std::max(b, y);
                }
            }
        }
        body = QRect(QPoint(l, t), QPoint(r, b));
    }
    for (const Case& c : cases) {
        QImage doctored = layers().copy();
        QPainter p(&doctored);
        c.doctor(p, body);
        p.end();
        const QStringList fails = StudioCheck::checkLayers(doctored, nullptr);
        EXPECT_TRUE(fails.join('\n').contains(c.rule))
            << c.rule << ": " << fails.join('\n').toStdString();
    }
}
