#pragma once

#include "model/Breed.h"

#include <QMessageBox>

#include <optional>

// The alert that asks before the active companion is replaced: "Keep …"
// (cancel) only closes it; "Return & adopt" confirms.
class AdoptionAlert : public QMessageBox {
    Q_OBJECT
public:
    AdoptionAlert(const std::optional<QString>& companionName, const Breed& selected,
                  QWidget* parent);

    QAbstractButton* keepButton() const { return keep_; }
    QAbstractButton* adoptButton() const { return adopt_; }
    bool adoptionChosen() const { return clickedButton() == adopt_; }

    static QString title();
    // "Keep " and the companion's name, or "Keep my pet".
    static QString keepTitle(const std::optional<QString>& companionName);
    static QString message(const std::optional<QString>& companionName, const Breed& selected);

private:
    QAbstractButton* keep_;
    QAbstractButton* adopt_;
};
