#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// Everything the desktop pet can be seen doing. Each motion's raw value is the
// status text shown while it plays.
class PetMotion {
public:
    enum Value {
        kittenChin,
        kittenYawn,
        kittenWater,
        kittenTailChase,
        kittenTreat,
        kittenSelfPlay,
        kittenYarn,
        kittenScratch,
        sniffWalk,
        bubbles,
        roll,
        hungry,
        treats,
        grooming,
        ballVideo,
        ballVideoAlternate,
        sleep,
        idle,
        look,
        walk,
        love,
        excited,
        eat,
        drink,
        chase,
        fetch,
        bat,
    };

    constexpr PetMotion() : value_(idle) {}
    constexpr PetMotion(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The status text, e.g. "Relaxing" for idle.
    QString rawValue() const;
    // Exact, case-sensitive match against the 27 texts.
    static std::optional<PetMotion> fromRawValue(const QString& text);
    // The 27 motions in declaration order.
    static const QList<PetMotion>& allCases();
    // True for the eight motions of the kitten's own clips.
    bool isKittenMotion() const { return value_ <= kittenScratch; }

private:
    Value value_;
};

size_t qHash(PetMotion motion, size_t seed = 0);

Q_DECLARE_METATYPE(PetMotion)
