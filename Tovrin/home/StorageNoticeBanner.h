#pragma once

#include "home/CardBackground.h"

class QLabel;

// The storage notice above every page but Home: the notice, verbatim, in the
// callout font with 16 of padding, on the card look in the soft fill.
class StorageNoticeBanner : public CardBackground {
    Q_OBJECT
public:
    explicit StorageNoticeBanner(QWidget* parent = nullptr);

    QString notice() const;
    void setNotice(const QString& notice);

private:
    QLabel* label_;
};
