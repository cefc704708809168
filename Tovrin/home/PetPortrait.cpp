/*
 * Shows one PetView in preview mode, filling the widget. apply() copies the values into the view
 * and its scene. The view's last* fields remember the reaction and the two request counters, so
 * each change triggers at most one scene reaction. The sleep state is synced before any reaction,
 * and a reaction that arrives while sleeping is recorded but not played.
 */
#include "home/PetPortrait.h"

#include "app/PetView.h"
#include "model/PetMotion.h"

#include <QVBoxLayout>

PetPortrait::PetPortrait(const Values& values, QSize size, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("petPortrait"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view is a child of this widget, so it is destroyed with the portrait.
    view_ = new PetView(QSizeF(size), this);
    view_->setPreview(true);
    layout->addWidget(view_);
    apply(values);
}

PetPortrait::~PetPortrait() = default;

void PetPortrait::apply(const Values& values) {
    view_->setBreed(values.breed);
    view_->setGrowth(values.growth);
    view_->onAffection = values.onPet;
    view_->allowWindowDrag = false;
    view_->onExcitement = values.onGreeting;

    // Whether a petting callback is set decides the accessible name, the tab focus and whether the
    // portrait takes mouse events.
    const bool offered = static_cast<bool>(values.onPet);
    view_->setAccessibleName(offered ? values.breed.name : QString());
    view_->setFocusPolicy(offered ? Qt::TabFocus : Qt::NoFocus);
    // Without petting, clicks reach what lies behind the portrait.
    setAttribute(Qt::WA_TransparentForMouseEvents, !offered);

    LivingPetScene& scene = *view_->scene();
    // sleep and wakeUp are called only when the scene's state differs, so repeated apply calls do
    // not restart them.
    if (values.sleeping && !scene.isSleeping) {
        scene.sleep(values.bedID);
    } else if (!values.sleeping && scene.isSleeping) {
        scene.wakeUp();
    }

    // The new value is recorded even when it is not played, so a reaction received during sleep
    // does not play on waking.
    if (values.reaction != view_->lastReaction) {
        view_->lastReaction = values.reaction;
        const std::optional<PetMotion> motion = PetMotion::fromRawValue(values.reaction);
        // Only eat, drink and look are played from the reaction string; any other motion or an
        // unknown raw value is just recorded.
        if (motion &&
            (*motion == PetMotion::eat || *motion == PetMotion::drink ||
             *motion == PetMotion::look) &&
            !values.sleeping) {
            scene.react(*motion);
        }
    }
    if (values.affectionRequest != view_->lastAffectionRequest) {
        view_->lastAffectionRequest = values.affectionRequest;
        // A change to zero or below is recorded without a reaction.
        if (values.affectionRequest > 0 && !values.sleeping) {
            scene.react(PetMotion::love);
        }
    }
    if (values.greetingRequest != view_->lastGreetingRequest) {
        view_->lastGreetingRequest = values.greetingRequest;
        if (values.greetingRequest > 0 && !values.sleeping) {
            scene.react(PetMotion::excited);
        }
    }
}
