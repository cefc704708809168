/*
 * Makes new portrait widgets without a parent for the two candidates, each with an object name to
 * find it by; the caller takes ownership.
 */
#include "home/AdoptPortraits.h"

#include "home/KittenIdlePortrait.h"
#include "home/StudioAnimationPreview.h"

QWidget* AdoptPortraits::kitten() {
    auto* view = new KittenIdlePortrait();
    view->setObjectName(QStringLiteral("kittenPortrait"));
    return view;
}

QWidget* AdoptPortraits::puppyStill() {
    // The first idle frame, never advanced.
    auto* view = new StudioAnimationPreview(StudioAnimation::idle, 0, false);
    view->setObjectName(QStringLiteral("puppyStill"));
    return view;
}
