/*
 * Builds the fixed-width sidebar: a brand header, then one SidebarRow per sidebar page, whose
 * clicks are re-emitted as pageSelected. setCurrentPage marks the row that matches a page.
 * paintEvent lays the material over the whole widget and draws a faint line on the right edge. The
 * sidebar forces the dark scheme on itself, so its colours ignore the desktop appearance.
 */
#include "home/HomeSidebar.h"

#include "home/FennowBrandLogo.h"
#include "home/HomeFont.h"
#include "home/HomeMaterial.h"
#include "home/HomePalette.h"
#include "home/HomeText.h"
#include "home/SidebarRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

QWidget* brandHeader() {
    auto* header = new QWidget();
    header->setObjectName(QStringLiteral("brandHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 48, 0, 12);
    row->setSpacing(14);
    auto* logo = new FennowBrandLogo();
    logo->setFixedSize(48, 48);
    row->addWidget(logo, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout();
    names->setSpacing(5);
    names->addWidget(HomeText::label(QStringLiteral("Fennow"), HomeFont::brand(25)));
    QLabel* tagline = HomeText::label(QObject::tr("Your cozy companion"), HomeFont::system(10));
    // The tagline keeps a fixed white at 0.8 in every group instead of following the palette's
    // text role.
    HomeText::setColor(tagline, QColor::fromRgbF(1, 1, 1, 0.8f));
    names->addWidget(tagline);
    row->addLayout(names);
    row->setAlignment(names, Qt::AlignVCenter);
    row->addStretch(1);
    return header;
}

} // namespace

HomeSidebar::HomeSidebar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(width);
    // Set on the sidebar itself, so the header and rows added below inherit the dark palette
    // through propagation.
    HomePalette::force(this, HomePalette::Scheme::dark);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(30);
    column->addWidget(brandHeader());
    auto* list = new QVBoxLayout();
    list->setSpacing(7);
    for (const HomePage page : HomePage::sidebarPages()) {
        auto* row = new SidebarRow(page);
        // Each lambda captures its own page by value, so a click emits the page of that row.
        connect(row, &QAbstractButton::clicked, this, [this, page] { emit pageSelected(page); });
        rows_.append(row);
        list->addWidget(row);
    }
    column->addLayout(list);
    column->addStretch(1);
}

void HomeSidebar::setCurrentPage(HomePage page) {
    for (SidebarRow* row : rows_) {
        // Comparing every row marks at most the matching row; a page the sidebar does not list,
        // such as Shop, leaves no row current.
        row->setCurrent(row->page() == page);
    }
}

void HomeSidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterPath all;
    all.addRect(rect());
    HomeMaterial::paint(painter, this, all, HomeMaterial::Kind::regular);
    // The line fills x = width - 1, the last pixel column of the fixed 220-pixel width, over the
    // full height.
    painter.fillRect(QRectF(width - 1, 0, 1, height()), QColor::fromRgbF(1, 1, 1, 0.25f));
}
