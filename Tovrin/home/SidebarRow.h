#pragma once

#include "home/HomePage.h"

#include <QAbstractButton>

// One row of the sidebar: the page's symbol (19, in a 24-wide frame) and its
// title (rounded 15; semibold for the current page, medium otherwise), 13 of
// padding, on white at 0.14 in a rounded rectangle of radius 14 while
// current; the whole rounded row is clickable. White, at 0.85 unless current.
class SidebarRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit SidebarRow(HomePage page, QWidget* parent = nullptr);

    HomePage page() const { return page_; }
    bool isCurrent() const { return current_; }
    void setCurrent(bool current);
    QColor foreground() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    HomePage page_;
    bool current_ = false;
};
