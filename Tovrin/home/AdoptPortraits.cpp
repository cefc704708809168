#include "home/AdoptPortraits.h"

#include <QWidget>

QWidget* AdoptPortraits::kitten() {
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("kittenPortrait"));
    return view;
}

QWidget* AdoptPortraits::puppyStill() {
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("puppyStill"));
    return view;
}
