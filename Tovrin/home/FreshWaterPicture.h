#pragma once

#include <QImage>
#include <QWidget>

// The fresh-water bowl, fitted inside the widget's frame (its contents
// rectangle) and scaled by 1.15 about the centre; without the picture, the
// symbol "drop.fill" at 66 in the panel fill.
class FreshWaterPicture : public QWidget {
    Q_OBJECT
public:
    explicit FreshWaterPicture(QWidget* parent = nullptr);

    // "FreshWater.png" of the resource folder, read once and kept (also when
    // missing: a null image).
    static const QImage& picture();

    static constexpr double scale = 1.15;
    static constexpr int symbolSize = 66;

protected:
    void paintEvent(QPaintEvent* event) override;
};
