/*
 * Checks OpticalFlow::compute on pairs of textured pictures that differ only by a whole-pixel
 * shift. Away from the borders, the median vector must equal the shift within 0.2 pixels. Repeated
 * runs must give identical fields, and pictures that differ in size, are null or are tiny are
 * refused.
 */
#include "platform/media/OpticalFlow.h"

#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

using namespace media;

namespace {

// A picture with texture everywhere, so every patch has something to follow;
// `offset` moves the whole drawing.
QImage texturedPicture(QPoint offset, QSize size = QSize(160, 120)) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(90, 90, 90));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(offset);
    // The fixed seed draws the same ellipses on every call, so two pictures differ only by their
    // offset.
    QRandomGenerator random(7);
    for (int i = 0; i < 260; ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv(random.bounded(360), 180, 60 + random.bounded(190)));
        // Centres reach 20 pixels past each edge, so shapes cut by the border still give texture
        // there.
        const QPointF centre(random.bounded(-20, size.width() + 20),
                             random.bounded(-20, size.height() + 20));
        painter.drawEllipse(centre, 3 + random.bounded(6), 3 + random.bounded(6));
    }
    return image;
}

double median(std::vector<float> values) {
    // nth_element places the middle value without a full sort; with an even count it takes the
    // upper of the two middle values.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

TEST(OpticalFlow, AShiftedPictureGivesItsOffset) {
    const struct { QPoint shift; } cases[] = {{QPoint(5, -3)}, {QPoint(-2, 4)}, {QPoint(0, 0)}};
    for (const auto& c : cases) {
        QString error;
        std::optional<FlowField> flow =
            OpticalFlow::compute(texturedPicture(QPoint()), texturedPicture(c.shift), &error);
        ASSERT_TRUE(flow) << error.toStdString();
        ASSERT_EQ(flow->width, 160);
        ASSERT_EQ(flow->height, 120);
        // Away from the borders, where content enters or leaves the picture.
        std::vector<float> dx;
        std::vector<float> dy;
        // A 20-pixel margin leaves 120 x 80 = 9600 samples per axis, clear of shifts of up to 5
        // pixels.
        for (int y = 20; y < 100; ++y) {
            for (int x = 20; x < 140; ++x) {
                dx.push_back(static_cast<float>(flow->at(x, y).x()));
                dy.push_back(static_cast<float>(flow->at(x, y).y()));
            }
        }
        EXPECT_NEAR(median(dx), c.shift.x(), 0.2) << c.shift.x() << "," << c.shift.y();
        EXPECT_NEAR(median(dy), c.shift.y(), 0.2) << c.shift.x() << "," << c.shift.y();
    }
}

TEST(OpticalFlow, IsDeterministic) {
    const QImage a = texturedPicture(QPoint());
    const QImage b = texturedPicture(QPoint(3, 2));
    std::optional<FlowField> first = OpticalFlow::compute(a, b, nullptr);
    std::optional<FlowField> second = OpticalFlow::compute(a, b, nullptr);
    ASSERT_TRUE(first && second);
    // Equality is exact rather than within a tolerance: the same inputs must give bit-identical
    // fields.
    EXPECT_EQ(first->dx, second->dx);
    EXPECT_EQ(first->dy, second->dy);
}

TEST(OpticalFlow, RefusesPicturesItCannotCompare) {
    const QImage picture = texturedPicture(QPoint());
    QString error;
    EXPECT_FALSE(OpticalFlow::compute(picture, texturedPicture(QPoint(), QSize(80, 60)), &error));
    EXPECT_TRUE(error.contains("differ in size")) << error.toStdString();
    EXPECT_FALSE(OpticalFlow::compute(picture, QImage(), &error));
    const QImage tiny = texturedPicture(QPoint(), QSize(4, 4));
    EXPECT_FALSE(OpticalFlow::compute(tiny, tiny, &error));
}
