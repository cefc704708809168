/*
 * Shared helpers for building PetStore instances in memory. Instants are written as wall-clock
 * text, and companions and households get fixed defaults. StoreFixture bundles an in-memory
 * settings store, a clock set by hand, a time zone and a locale, and can decode what was saved.
 * EventLog turns the store's signals into one list of strings.
 */
#pragma once

#include "model/HouseholdCodec.h"
#include "model/MemorySettingsStore.h"
#include "model/PetStore.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <memory>

// Instants written as local wall-clock times in a named zone.
inline Instant localInstant(const QString& isoLocal, const QTimeZone& zone) {
    // The text carries no offset, so parsing it and then calling setTimeZone keeps the wall-clock
    // reading and places it in zone.
    QDateTime dt = QDateTime::fromString(isoLocal, Qt::ISODateWithMs);
    dt.setTimeZone(zone);
    return Instant::fromDateTime(dt);
}

inline Instant utcInstant(const QString& iso) {
    return localInstant(iso, QTimeZone::utc());
}

// These durations are in seconds, for adding to an Instant.
constexpr double kDay = 86400.0;
constexpr double kHour = 3600.0;

inline Companion makeCompanion(Instant adoptedAt, const QString& breed = QStringLiteral("golden"),
                               const QString& name = QStringLiteral("Cookie")) {
    Companion companion;
    companion.breedID = breed;
    companion.name = name;
    companion.adoptedAt = adoptedAt;
    // Setting lastCareUpdate to adoptedAt means no care time has passed since adoption.
    companion.lastCareUpdate = adoptedAt;
    return companion;
}

inline Household householdWith(const Companion& companion) {
    Household household;
    household.active = companion;
    // The household gets the starting shop, so it reads like a document that already has one.
    household.shop = ShopState();
    return household;
}

// Everything a store needs, in memory: settings, a clock moved by hand, New
// York time and US English.
struct StoreFixture {
    std::shared_ptr<MemorySettingsStore> settings = std::make_shared<MemorySettingsStore>();
    Instant clockNow = utcInstant(QStringLiteral("2027-01-05T15:00:00"));
    QTimeZone zone{"America/New_York"};

    PetStoreEnvironment environment() {
        // The clock lambda captures this and reads clockNow at every call, so a test can move time
        // forward. The fixture must therefore outlive every store it makes.
        return {settings, [this] { return clockNow; }, zone, QLocale(QStringLiteral("en_US"))};
    }
    std::unique_ptr<PetStore> make(std::optional<Household> household, Instant now,
                                   bool persist = true, std::optional<bool> development = {}) {
        return std::make_unique<PetStore>(environment(), std::move(household), now, persist,
                                          development);
    }
    std::optional<Household> saved(const QString& key = PetStore::householdKey) const {
        const std::optional<QByteArray> bytes = settings->data(key);
        // Returns an empty optional when the key is absent or its bytes do not decode.
        return bytes ? HouseholdCodec::decode(*bytes) : std::nullopt;
    }
};

// Records the store's four event streams in the order they arrive.
struct EventLog {
    QStringList events;
    explicit EventLog(PetStore& store) {
        // These connections have no context object, so they stay in place until the store is
        // destroyed.
        QObject::connect(&store, &PetStore::reactions, [this](PetMotion m) {
            events << QStringLiteral("reaction:") + m.rawValue();
        });
        QObject::connect(&store, &PetStore::notices,
                         [this](const QString& t) { events << QStringLiteral("notice:") + t; });
        QObject::connect(&store, &PetStore::sleepRequests, [this](bool on) {
            events << QStringLiteral("sleep:") + (on ? "true" : "false");
        });
        QObject::connect(&store, &PetStore::playRequests, [this](bool on) {
            events << QStringLiteral("play:") + (on ? "true" : "false");
        });
    }
};
