#pragma once

#include "home/HomeFill.h"

#include <QWidget>

// A small label on a capsule: the text verbatim (callers pass capitals) in the
// system font 11, semibold, 10 of padding left and right and 6 above and
// below, on a capsule of the given fill. The text takes the foreground of its
// surroundings.
class CapsuleTag : public QWidget {
    Q_OBJECT
public:
    CapsuleTag(const QString& text, HomeFill fill, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    const HomeFill& fill() const { return fill_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    HomeFill fill_;
};

// The capsule tag as the pages name it.
inline CapsuleTag* capsuleTag(const QString& text, HomeFill fill, QWidget* parent = nullptr) {
    return new CapsuleTag(text, std::move(fill), parent);
}
