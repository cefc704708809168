#pragma once

#include "model/Breed.h"

#include <QString>
#include <QWidget>

#include <functional>

class PetView;

// A live portrait of a pet: the desktop pet's scene in a PetView in preview
// mode. apply() hands new values to the view: breed and growth, the petting
// and greeting callbacks, sleep, and the reaction and the two request
// counters, each played once when it changes (and the pet is awake). Without
// a petting callback clicks pass through the portrait and it is no
// accessibility element.
class PetPortrait : public QWidget {
    Q_OBJECT
public:
    struct Values {
        Breed breed;
        double growth = 1;
        // A motion's raw value, or empty.
        QString reaction;
        bool sleeping = false;
        QString bedID = QStringLiteral("nest");
        std::function<void()> onPet;
        qint64 affectionRequest = 0;
        std::function<void()> onGreeting;
        qint64 greetingRequest = 0;
    };

    explicit PetPortrait(const Values& values, QSize size = QSize(180, 165),
                         QWidget* parent = nullptr);
    ~PetPortrait() override;

    void apply(const Values& values);
    PetView* petView() const { return view_; }

private:
    PetView* view_;
};
