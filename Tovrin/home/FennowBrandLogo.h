#pragma once

#include <QImage>
#include <QWidget>

// The product logo, stretched to the widget's frame with high-quality
// filtering; nothing at all when the picture is missing.
class FennowBrandLogo : public QWidget {
    Q_OBJECT
public:
    explicit FennowBrandLogo(QWidget* parent = nullptr);

    // "FennowLogo.png" of the resource folder, read once and kept (also when
    // missing: a null image).
    static const QImage& picture();

protected:
    void paintEvent(QPaintEvent* event) override;
};
