#pragma once

#include "model/Breed.h"
#include "model/Household.h"
#include "model/Instant.h"
#include "model/PetMotion.h"
#include "model/PetStoreEnvironment.h"

#include <QObject>
#include <QString>
#include <QTimeZone>

#include <limits>
#include <optional>

class QTimer;

// The one store of the household: it publishes the state the desktop and the
// Home window show, applies every care, adoption and shop rule, lets the pet
// age in real time and saves the household after every accepted change.
//
// Every assignment of a published field emits changed(field), also when the
// value repeats. The four event signals reach their receivers synchronously,
// inside the operation that sends them (connect them directly).
class PetStore : public QObject {
    Q_OBJECT

public:
    enum class Field {
        puppySizeLevel,
        household,
        now,
        message,
        motionLabel,
        isPlaying,
        careInProgress,
        isSleeping,
        affectionRequest,
        greetingRequest,
        storageNotice,
    };
    Q_ENUM(Field)

    static const QString householdKey;       // "household.v1"
    static const QString householdBackupKey; // "household.v1.backup"
    static const QString sizeLevelKey;       // "puppy.sizeLevel"

    static const QString recoveredNotice;
    static const QString unreadableNotice;
    static const QString saveFailedMessage;

    // household: the household to start from, or nothing to load the saved one.
    // now: the construction instant, or nothing for the clock's.
    // persist: only a persisting store saves, re-adopts an unsupported breed
    // and runs the 60-second refresh timer.
    PetStore(PetStoreEnvironment environment, std::optional<Household> household = std::nullopt,
             std::optional<Instant> now = std::nullopt, bool persist = true,
             std::optional<bool> developmentMode = std::nullopt, QObject* parent = nullptr);
    ~PetStore() override;

    // --- published state ---
    int puppySizeLevel() const { return puppySizeLevel_; }
    // Publishes the level, then writes it (unclamped) under "puppy.sizeLevel".
    void setPuppySizeLevel(int level);
    const Household& household() const { return household_; }
    Instant now() const { return now_; }
    QString message() const { return message_; }
    void setMessage(const QString& message);
    QString motionLabel() const { return motionLabel_; }
    void setMotionLabel(const QString& label);
    bool isPlaying() const { return isPlaying_; }
    void setPlaying(bool playing);
    bool careInProgress() const { return careInProgress_; }
    bool isSleeping() const { return isSleeping_; }
    qint64 affectionRequest() const { return affectionRequest_; }
    qint64 greetingRequest() const { return greetingRequest_; }
    QString storageNotice() const { return storageNotice_; }
    Instant lastAffection() const { return lastAffection_; }
    bool developmentMode() const { return developmentMode_; }
    bool persistEnabled() const { return persistEnabled_; }
    bool hasTimer() const { return timer_ != nullptr; }
    const PetStoreEnvironment& environment() const { return environment_; }

    // --- storage ---
    // Writes the household (with the previous readable copy as backup). Does
    // nothing when not persisting or while storage is paused.
    void save();
    // The saved size level, clamped to -2...0 (0 when missing).
    static int storedSizeLevel(const SettingsStore& settings);
    // 0.8, 0.9 or 1.0 for the levels -2, -1 and 0.
    double puppyScale() const;
    // Storage is paused while the notice says the saved data could not be read.
    bool isStoragePaused() const;
    // Replaces an active companion of a breed that is no longer offered by a
    // golden puppy of the same name (after bringing the household up to date).
    void migrateUnsupportedBreed(Instant now);

    // --- time model ---
    // Ends a life that has run its course, applies the hourly decay and saves.
    void refresh(Instant now);
    // Handles a hunger moment (09:00, 13:00, 18:00 in the zone); true when the
    // pet should show it is hungry now.
    bool checkHungerSlot(Instant now, const QTimeZone& calendar, bool notify);
    // The same at the clock's instant in the store's time zone.
    bool checkHungerSlot(bool notify);
    bool isSpecialMealReady() const;
    Instant nextSpecialMealDate() const;

    // --- care ---
    const std::optional<Companion>& companion() const { return household_.active; }
    bool isInteractionBlocked() const;
    void wake();
    void pet(Instant now);
    void greet();
    void play();
    void stopPlay();
    void giveTreat(Instant now);
    void giveWater(Instant now);
    bool serveMeal(bool special, Instant now);
    void recordCare(bool drink, bool play, Instant now);
    void finishCare();

    // --- adoption and naming ---
    bool adopt(const Breed& breed, const QString& name, Instant now);
    bool rename(const QString& name);

    // --- shop and belongings ---
    qint64 coins() const;
    QString selectedToy() const;
    std::optional<QString> selectedBed() const;
    qint64 pantryCount(const QString& itemId) const;
    bool buy(const QString& itemId);
    bool useItem(const QString& itemId);
    void startNap();
    bool isDailyGiftAvailable() const;
    bool claimDailyGift(Instant now);

signals:
    void changed(PetStore::Field field);
    void reactions(PetMotion motion);
    void notices(const QString& text);
    void sleepRequests(bool sleep);
    void playRequests(bool play);

private:
    class Operation;
    friend class Operation;

    ShopState shopInUse() const;
    void setHousehold(Household household);
    void setNow(Instant now);
    void setCareInProgress(bool value);
    void setSleeping(bool value);
    void writeBackCompanion(const Companion& companion);
    void writeBackShop(const ShopState& shop);
    void applyMigrations(Instant now);
    Household loadSaved();
    Household recovered(Household household);
    Household pauseStorage();
    void endLife(const Companion& companion);
    void reportSaveFailure();
    void wakeWithoutSaving();
    void nap();

    PetStoreEnvironment environment_;
    int puppySizeLevel_ = 0;
    Household household_;
    Instant now_;
    QString message_;
    QString motionLabel_;
    bool isPlaying_ = false;
    bool careInProgress_ = false;
    bool isSleeping_ = false;
    Instant lastAffection_ = Instant::distantPast();
    qint64 affectionRequest_ = 0;
    qint64 greetingRequest_ = 0;
    QString storageNotice_;
    bool developmentMode_ = false;
    bool persistEnabled_ = true;
    QTimer* timer_ = nullptr;

    int operationDepth_ = 0;
    // The last UTC minute found to be no hunger moment in `quietZone_`: the
    // shell asks at every frame, and the answer changes only with the minute.
    double quietMinute_ = std::numeric_limits<double>::quiet_NaN();
    QTimeZone quietZone_;
    bool saveFailed_ = false;
    bool recoveredFromOutsideTheFile_ = false;
};
