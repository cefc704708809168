/*
 * Runs one byte document through two checks and returns the first broken rule as text, or nothing.
 * The codec first decodes it, and checkRoundTrip requires that anything it decodes can be encoded
 * and decoded again into an equal household. The raw bytes are then stored under
 * PetStore::householdKey in a fresh MemorySettingsStore. A PetStore is built on that store with
 * its clock pinned to fixedNow, and runOperations drives it through care, shop, nap and adoption
 * calls. Last, checkStorage compares what the store left in the settings with whether the document
 * decoded.
 */
#include "HouseholdExercise.h"

#include "model/Breed.h"
#include "model/HouseholdCodec.h"
#include "model/MemorySettingsStore.h"
#include "model/PetStore.h"
#include "model/ShopItem.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

// A hunger moment, so the hunger rule runs its whole way.
Instant fixedNow() {
    // A function-local static is built once, so the environment's clock lambda and runOperations
    // read the same instant on every call and every run.
    static const Instant now =
        Instant::fromDateTime(QDateTime(QDate(2027, 1, 5), QTime(13, 0, 20), QTimeZone::utc()));
    return now;
}

// A document that does not decode passes here, because checkStorage judges how the store treated
// it. One that does decode must survive encode and then decode unchanged, so decoding is undone
// exactly by encoding.
std::optional<QString> checkRoundTrip(const std::optional<Household>& decoded) {
    if (!decoded) {
        return std::nullopt;
    }
    const std::optional<QByteArray> encoded = HouseholdCodec::encode(*decoded);
    if (!encoded) {
        return QStringLiteral("a document that reads cannot be written back");
    }
    const std::optional<Household> again = HouseholdCodec::decode(*encoded);
    if (!again) {
        // The failure text carries the encoded bytes, so a report shows the written document
        // itself.
        return QStringLiteral("the written document does not read: ") + QString::fromUtf8(*encoded);
    }
    if (!(*again == *decoded)) {
        return QStringLiteral("reading the written document gives another household: ") +
               QString::fromUtf8(*encoded);
    }
    return std::nullopt;
}

void runOperations(PetStore& store) {
    const Instant now = fixedNow();
    // Every operation after the hunger check uses this later moment, 90 * 60.0 = 5400 past now.
    const Instant later = now + 90 * 60.0;
    // The hunger slot is checked at now, before refresh moves the store's time to later.
    store.checkHungerSlot(now, QTimeZone::utc(), true);
    store.isSpecialMealReady();
    store.nextSpecialMealDate();
    store.refresh(later);
    store.pet(later);
    store.greet();
    store.giveWater(later);
    store.finishCare();
    store.serveMeal(false, later);
    store.finishCare();
    // Return values are ignored throughout. Only the settings the store leaves behind are judged,
    // in checkStorage.
    for (const ShopItem& item : ShopItem::catalog()) {
        store.buy(item.id);
    }
    store.claimDailyGift(later);
    for (const ShopItem& item : ShopItem::catalog()) {
        store.useItem(item.id);
        store.finishCare();
    }
    store.startNap();
    store.wake();
    // Adoption always saves, so afterwards the saved copy must be the store's.
    store.adopt(Breed::tabby(), QStringLiteral("Doodle"), later + 60);
}

// A decodable document must leave storage unpaused with an empty notice. An undecodable one must
// pause storage and show a notice. Any other pairing fails at once.
std::optional<QString> checkStorage(const QByteArray& document, bool readable,
                                    const PetStore& store, const MemorySettingsStore& settings) {
    if (readable == store.isStoragePaused() || readable != store.storageNotice().isEmpty()) {
        return QStringLiteral("the storage notice does not match the document: ") +
               store.storageNotice();
    }
    const std::optional<QByteArray> saved = settings.data(PetStore::householdKey);
    const std::optional<QByteArray> backup = settings.data(PetStore::householdBackupKey);
    // For an unreadable document the stored bytes must be exactly the input, with no backup key
    // and no side copy written.
    if (!readable) {
        if (saved != document || settings.contains(PetStore::householdBackupKey) ||
            settings.sideCopy(PetStore::householdKey)) {
            return QStringLiteral("an unreadable document was not left as found");
        }
        return std::nullopt;
    }
    // A missing backup is allowed, but a backup that is present must decode.
    if (backup && !HouseholdCodec::decode(*backup)) {
        return QStringLiteral("an unreadable document was kept as the backup");
    }
    // A missing saved document and one that does not decode both fail here.
    const std::optional<Household> savedHousehold =
        saved ? HouseholdCodec::decode(*saved) : std::nullopt;
    if (!savedHousehold) {
        return QStringLiteral("the store saved a document that does not read");
    }
    if (!(*savedHousehold == store.household())) {
        return QStringLiteral("the saved household is not the store's");
    }
    // Both sides are optionals, so a missing side copy fails whenever a saved document exists.
    if (settings.sideCopy(PetStore::householdKey) != saved) {
        return QStringLiteral("the separate copy is not the saved household");
    }
    if (store.message() == PetStore::saveFailedMessage) {
        return QStringLiteral("a save failed: ") + QString::fromUtf8(*saved);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> HouseholdExercise::run(const QByteArray& document) {
    const std::optional<Household> decoded = HouseholdCodec::decode(document);
    if (std::optional<QString> failure = checkRoundTrip(decoded)) {
        return failure;
    }

    // The raw bytes go in whether or not they decode, so the store loads exactly the fuzz input.
    auto settings = std::make_shared<MemorySettingsStore>();
    settings->setData(PetStore::householdKey, document);
    PetStoreEnvironment environment{settings, [] { return fixedNow(); }, QTimeZone::utc(),
                                    QLocale::c()};
    PetStore store(std::move(environment));
    runOperations(store);
    // decoded.has_value() picks which set of storage rules checkStorage applies.
    return checkStorage(document, decoded.has_value(), store, *settings);
}
