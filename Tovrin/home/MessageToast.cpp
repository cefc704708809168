/*
 * Shows one line of message text after a sparkle symbol on a translucent muted fill. The toast
 * starts hidden; setMessage() alone decides whether it shows and also copies the text into the
 * accessible name.
 */
#include "home/MessageToast.h"

#include "home/ElidedLabel.h"
#include "home/HomeFont.h"
#include "home/HomePalette.h"
#include "home/HomeSymbol.h"
#include "home/HomeText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

MessageToast::MessageToast(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("careMessage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(30, 12, 30, 12);
    row->setSpacing(6);
    auto* sparkle = new HomeSymbol(QStringLiteral("sparkle"), 12);
    row->addWidget(sparkle);
    label_ = HomeText::elided(QString(), HomeFont::system(12, QFont::Medium));
    label_->setObjectName(QStringLiteral("careMessageText"));
    row->addWidget(label_, 1);
    setVisible(false);
}

QString MessageToast::message() const {
    return label_->text();
}

void MessageToast::setMessage(const QString& message) {
    label_->setText(message);
    setAccessibleName(message);
    // An empty message hides the whole toast, sparkle included, rather than leaving an empty bar.
    setVisible(!message.isEmpty());
}

void MessageToast::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The fill colour is looked up at each paint, so it follows the widget's current palette.
    painter.fillRect(rect(), HomePalette::withOpacity(
                                 HomePalette::color(HomePalette::Color::mutedFill, this), 0.35));
}
