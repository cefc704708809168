/*
 * A soft-fill card holding one word-wrapped callout label with 16 of padding, empty until
 * setNotice(); notice() and setNotice() read and write that label's text directly.
 */
#include "home/StorageNoticeBanner.h"

#include "home/HomeFont.h"
#include "home/HomeText.h"

#include <QLabel>
#include <QVBoxLayout>

StorageNoticeBanner::StorageNoticeBanner(QWidget* parent)
    : CardBackground(HomePalette::Color::softFill, parent) {
    setObjectName(QStringLiteral("storageNotice"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    label_ = HomeText::label(QString(), HomeFont::style(HomeFont::Style::callout));
    label_->setWordWrap(true);
    layout->addWidget(label_);
}

QString StorageNoticeBanner::notice() const {
    return label_->text();
}

void StorageNoticeBanner::setNotice(const QString& notice) {
    label_->setText(notice);
}
