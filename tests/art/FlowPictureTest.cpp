#include "FlowPicture.h"

#include "platform/media/OpticalFlow.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kM = 128;

QImage disc(QPointF centre) {
    QImage img(kM, kM, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(214, 214, 214));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(40, 40, 60), 3));
    p.setBrush(QColor(230, 150, 60));
    p.drawEllipse(centre, 16, 16);
    p.setBrush(QColor(60, 90, 200));
    p.drawEllipse(centre + QPointF(-5, -4), 5, 5);
    p.end();
    return img;
}

// Samples a picture the way the entry shader does: at p - weight * flow, where the flow
// is read from one half of the flow picture in texture units with y up.
QImage warp(const QImage& src, const QImage& flow, bool rightHalf, double weight) {
    QImage out(kM, kM, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kM; ++y) {
        for (int x = 0; x < kM; ++x) {
            QPointF f = FlowPicture::decode(flow, x, y, rightHalf);
            double u = (x + 0.5) / kM - weight * f.x();
            double v = 1 - (y + 0.5) / kM - weight * f.y();
            int sx = std::clamp(int(std::floor(u * kM)), 0, kM - 1);
            int sy = std::clamp(int(std::floor((1 - v) * kM)), 0, kM - 1);
            out.setPixel(x, y, src.pixel(sx, sy));
        }
    }
    return out;
}

// Centre of the orange pixels.
QPointF orangeCentre(const QImage& img) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < kM; ++y) {
        for (int x = 0; x < kM; ++x) {
            QColor c = img.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 120 && c.green() < 180 && c.blue() < 100) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

} // namespace

TEST(FlowPicture, BytesStandForTextureUnits) {
    EXPECT_EQ(FlowPicture::toByte(0), 128);
    EXPECT_EQ(FlowPicture::toByte(1.0), 255); // clamped
    EXPECT_EQ(FlowPicture::toByte(-1.0), 0);
    EXPECT_NEAR(FlowPicture::fromByte(255), 127.0 / 255 * 128 / 640, 1e-12);
    for (int b : {0, 17, 127, 128, 129, 200, 255}) {
        EXPECT_EQ(FlowPicture::toByte(FlowPicture::fromByte(b)), b);
    }
}

TEST(FlowPicture, EntryWarpCarriesAShiftedDiscOntoTheAction) {
    // The fields hold at most about 0.1 texture units (12.7 pixels at 128) each way.
    const QImage entry = disc(QPointF(54, 60));
    const QImage action = disc(QPointF(64, 66));
    QString err;
    auto a2e = media::OpticalFlow::compute(action, entry, &err);
    auto e2a = media::OpticalFlow::compute(entry, action, &err);
    ASSERT_TRUE(a2e && e2a) << err.toStdString();
    QImage pic = FlowPicture::encode(*a2e, *e2a);
    ASSERT_EQ(pic.size(), QSize(2 * kM, kM));
    EXPECT_EQ(qAlpha(pic.pixel(3, 3)), 255);
    EXPECT_EQ(qBlue(pic.pixel(3, 3)), 128);

    // At blend 1 the entry picture, warped along the left field, lies on the action.
    QPointF onAction = orangeCentre(warp(entry, pic, false, 1.0));
    EXPECT_NEAR(onAction.x(), 64, 2.0);
    EXPECT_NEAR(onAction.y(), 66, 2.0);
    // At blend 0 the action, warped back along the right field, lies on the entry.
    QPointF onEntry = orangeCentre(warp(action, pic, true, 1.0));
    EXPECT_NEAR(onEntry.x(), 54, 2.0);
    EXPECT_NEAR(onEntry.y(), 60, 2.0);
}
