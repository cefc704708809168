/*
 * Builds the welcome card as one column: a heading, a paragraph of limited width and a
 * left-aligned button. The button switches the given HomeView to the adopt page. A stretch takes
 * the leftover height, and a drop shadow covers the whole card.
 */
#include "home/WelcomeCard.h"

#include "home/CachedShadowEffect.h"
#include "home/CozyActionButton.h"
#include "home/HomeFont.h"
#include "home/HomePalette.h"
#include "home/HomeText.h"
#include "home/HomeView.h"

#include <QLabel>
#include <QVBoxLayout>

WelcomeCard::WelcomeCard(HomeView& view, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("welcomeCard"));
    HomeText::setColor(this, Qt::white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 110, 0, 0);
    column->setSpacing(20);
    column->addWidget(
        HomeText::label(tr("Welcome to Fennow"), HomeFont::rounded(38, QFont::DemiBold)));
    QLabel* invitation = HomeText::paragraph(
        tr("A little joy in every workday. Explore your pantry, make yourself at home, and meet "
           "your companion whenever you’re ready."),
        HomeFont::system(17), 5);
    // Caps the paragraph's width so its text wraps within 440 pixels.
    invitation->setMaximumWidth(440);
    column->addWidget(invitation);
    meet_ = new CozyActionButton(tr("Meet the pets"), QColor::fromRgbF(0.34f, 0.24f, 0.16f));
    meet_->setObjectName(QStringLiteral("meetThePetsButton"));
    // The lambda captures view by reference, so the view must outlive this card and its button.
    connect(meet_, &QAbstractButton::clicked, this, [&view] { view.showPage(HomePage::adopt); });
    column->addWidget(meet_, 0, Qt::AlignLeft);
    column->addStretch(1);

    setGraphicsEffect(
        new CachedShadowEffect(QColor::fromRgbF(0, 0, 0, 0.5f), 20, QPointF(0, 2), this));
}
