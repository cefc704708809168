/*
 * Builds an unparented-or-parented header widget of three stacked labels, 9 apart with no margins,
 * named "eyebrow", "title" and "subtitle" so each can be found by object name.
 */
#include "home/SectionHeader.h"

#include "home/HomeFont.h"
#include "home/HomeText.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

QWidget* sectionHeader(const QString& eyebrow, const QString& title, const QString& subtitle,
                       QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("sectionHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);
    // The eyebrow is upper-cased here, so callers may pass it in any case; the title is shown as
    // given.
    QLabel* eyebrowLabel = HomeText::label(
        eyebrow.toUpper(), HomeFont::tracked(HomeFont::system(10, QFont::Bold), 1.7));
    eyebrowLabel->setObjectName(QStringLiteral("eyebrow"));
    QLabel* titleLabel = HomeText::label(title, HomeFont::rounded(33, QFont::Bold));
    titleLabel->setObjectName(QStringLiteral("title"));
    // The subtitle is a paragraph with 3 of line spacing in the placeholder colour.
    QLabel* subtitleLabel =
        HomeText::paragraph(subtitle, HomeFont::system(14), 3, QPalette::PlaceholderText);
    subtitleLabel->setObjectName(QStringLiteral("subtitle"));
    column->addWidget(eyebrowLabel);
    column->addWidget(titleLabel);
    column->addWidget(subtitleLabel);
    return header;
}
