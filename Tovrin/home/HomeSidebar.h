#pragma once

#include "home/HomePage.h"

#include <QList>
#include <QWidget>

#include <functional>

class SidebarRow;

// The Home window's sidebar, always in the dark scheme: the brand header
// (logo, "Fennow", "Your cozy companion") and one row per sidebar page, on
// the regular material with a white line at 0.25 along its trailing edge.
class HomeSidebar : public QWidget {
    Q_OBJECT
public:
    explicit HomeSidebar(QWidget* parent = nullptr);

    void setCurrentPage(HomePage page);
    const QList<SidebarRow*>& rows() const { return rows_; }

    static constexpr int width = 220;

signals:
    void pageSelected(HomePage page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<SidebarRow*> rows_;
};
