#include "home/AdoptionAlert.h"

#include "home/HomePalette.h"

#include <QPushButton>

namespace {

// A button shows "&" only doubled: a single one marks the next letter as its
// shortcut and disappears.
QString literalText(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

AdoptionAlert::AdoptionAlert(const std::optional<QString>& companionName, const Breed& selected,
                             QWidget* parent)
    : QMessageBox(parent) {
    // A window of its own takes no colours from the page it sits on: give it
    // the page's scheme.
    if (parent) {
        setPalette(HomePalette::palette(HomePalette::scheme(parent)));
    }
    setObjectName(QStringLiteral("adoptionAlert"));
    setWindowTitle(QStringLiteral("Fennow"));
    setIcon(QMessageBox::Question);
    setText(title());
    setInformativeText(message(companionName, selected));
    keep_ = addButton(literalText(keepTitle(companionName)), QMessageBox::RejectRole);
    keep_->setObjectName(QStringLiteral("keepButton"));
    adopt_ = addButton(literalText(tr("Return & adopt")), QMessageBox::AcceptRole);
    adopt_->setObjectName(QStringLiteral("returnAndAdoptButton"));
    setDefaultButton(qobject_cast<QPushButton*>(adopt_));
    setEscapeButton(keep_);
    setWindowModality(Qt::WindowModal);
}

QString AdoptionAlert::title() {
    return tr("Welcome a new little friend?");
}

QString AdoptionAlert::keepTitle(const std::optional<QString>& companionName) {
    return tr("Keep ") + companionName.value_or(tr("my pet"));
}

QString AdoptionAlert::message(const std::optional<QString>& companionName, const Breed& selected) {
    return companionName.value_or(tr("Your pet")) + tr(" stays in Memories. Your new ") +
           selected.name + tr(" starts as a ") +
           (selected.species == QStringLiteral("Dog") ? tr("puppy") : tr("kitten")) +
           tr(" at day zero. Your belongings stay with you.");
}
