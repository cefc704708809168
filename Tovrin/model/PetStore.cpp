/*
 * Keeps the household in memory and applies every change the user makes to it. It ages the
 * companion's needs over time and persists the result through a SettingsStore. Each public action
 * opens an Operation, changes state only through setters that emit changed, and calls save, which
 * writes the document, a backup of the last readable one and a separate side copy. At start
 * loadSaved picks the first readable copy or pauses storage, after which migrations run and, when
 * persisting, a one-minute timer keeps calling refresh. While storage is paused, save writes
 * nothing and most actions refuse.
 */
#include "model/PetStore.h"

#include "model/DateText.h"
#include "model/HouseholdCodec.h"
#include "model/MemorySettingsStore.h"
#include "model/PetName.h"
#include "model/ShopItem.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

// loadSaved and save read and write these exact keys, so a renamed key would no longer find the
// saved household.
const QString PetStore::householdKey = QStringLiteral("household.v1");
const QString PetStore::householdBackupKey = QStringLiteral("household.v1.backup");
const QString PetStore::sizeLevelKey = QStringLiteral("puppy.sizeLevel");
const QString PetStore::recoveredNotice = QStringLiteral("Your pet was recovered from a backup.");
const QString PetStore::unreadableNotice = QStringLiteral(
    "Saved pet data could not be read. It has been preserved. Adoption and care are paused.");
const QString PetStore::saveFailedMessage =
    QStringLiteral("Your changes could not be saved. They are kept and will be saved again.");

namespace {
constexpr double secondsPerDay = 86400.0;
constexpr double secondsPerHour = 3600.0;
constexpr int refreshIntervalMs = 60 * 1000;

// Caps a need at 100 and does not clamp it from below: a need raised by 30 from 85 becomes 100.
double raise(double need, double amount) {
    return std::min(need + amount, 100.0);
}

// The entry Memories keeps for a companion that left the household.
PetMemory memoryOf(const Companion& companion, Instant returnedAt, double ageDays) {
    PetMemory memory;
    memory.id = companion.id;
    memory.name = companion.name;
    memory.breedID = companion.breedID;
    memory.adoptedAt = companion.adoptedAt;
    memory.returnedAt = returnedAt;
    memory.ageDays = ageDays;
    return memory;
}

const QString kibbleId = QStringLiteral("kibble");
const QString treatsId = QStringLiteral("treats");
const QString tabbyId = QStringLiteral("tabby");
const QString goldenId = QStringLiteral("golden");
} // namespace

// Marks one public operation. A save that fails anywhere inside it is reported
// once the outermost operation ends, after the operation's own message, so the
// user always learns that the change is not on disk yet.
class PetStore::Operation {
public:
    // Nested operations, for example adopt calling refresh and save, share one depth count, so the
    // failure message is set only when the outermost operation ends.
    explicit Operation(PetStore& store) : store_(store) { ++store_.operationDepth_; }
    ~Operation() {
        // The flag is cleared before setMessage, and the save-failed text replaces whatever
        // message the operation set.
        if (--store_.operationDepth_ == 0 && store_.saveFailed_) {
            store_.saveFailed_ = false;
            store_.setMessage(PetStore::saveFailedMessage);
        }
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    PetStore& store_;
};

PetStore::PetStore(PetStoreEnvironment environment, std::optional<Household> household,
                   std::optional<Instant> now, bool persist, std::optional<bool> developmentMode,
                   QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {
    // Without settings or a clock, the store falls back to memory-only settings and the system
    // clock.
    if (!environment_.settings) {
        environment_.settings = std::make_shared<MemorySettingsStore>();
    }
    if (!environment_.clock) {
        environment_.clock = systemClock();
    }
    // Opened before anything is loaded, so a failed save during start-up is still reported once
    // construction ends.
    Operation operation(*this);
    const Instant start = now.value_or(environment_.clock());

    puppySizeLevel_ = storedSizeLevel(*environment_.settings);
    now_ = start;
    motionLabel_ = PetMotion(PetMotion::idle).rawValue();
    developmentMode_ = developmentMode.value_or(false);
    persistEnabled_ = persist;

    // A household passed in skips loadSaved, and with it any recovery or pause notice.
    setHousehold(household ? *household : loadSaved());
    applyMigrations(start);
    if (persistEnabled_) {
        // Runs only when persisting. It needs applyMigrations first, so that the old placeholder
        // name is already replaced before a companion is carried over.
        migrateUnsupportedBreed(start);
        timer_ = new QTimer(this);
        timer_->setInterval(refreshIntervalMs);
        connect(timer_, &QTimer::timeout, this, [this] { refresh(environment_.clock()); });
        timer_->start();
    }
    // Ages the loaded companion to the start time and saves it, which also rewrites a recovered
    // household that has a companion.
    refresh(start);
    // A household recovered from outside the settings file's entries is
    // written back at once, also without a companion (which the refresh
    // leaves unsaved): the copy it came from may not last.
    if (recoveredFromOutsideTheFile_ && !household_.active) {
        save();
    }
}

PetStore::~PetStore() = default;

// ---------------------------------------------------------------- published

void PetStore::setPuppySizeLevel(int level) {
    Operation operation(*this);
    puppySizeLevel_ = level;
    emit changed(Field::puppySizeLevel);
    // The level is stored as given. Only storedSizeLevel and puppyScale clamp it.
    environment_.settings->setInteger(sizeLevelKey, level);
    if (!environment_.settings->sync()) {
        saveFailed_ = true;
    }
}

void PetStore::setMessage(const QString& message) {
    message_ = message;
    emit changed(Field::message);
}

void PetStore::setMotionLabel(const QString& label) {
    motionLabel_ = label;
    emit changed(Field::motionLabel);
}

void PetStore::setPlaying(bool playing) {
    isPlaying_ = playing;
    emit changed(Field::isPlaying);
}

void PetStore::setHousehold(Household household) {
    household_ = std::move(household);
    emit changed(Field::household);
}

void PetStore::setNow(Instant now) {
    now_ = now;
    emit changed(Field::now);
}

void PetStore::setCareInProgress(bool value) {
    careInProgress_ = value;
    emit changed(Field::careInProgress);
}

void PetStore::setSleeping(bool value) {
    isSleeping_ = value;
    emit changed(Field::isSleeping);
}

void PetStore::writeBackCompanion(const Companion& companion) {
    // The household is copied whole with one part replaced, so each change emits a single
    // household change.
    Household next = household_;
    next.active = companion;
    setHousehold(std::move(next));
}

void PetStore::writeBackShop(const ShopState& shop) {
    Household next = household_;
    next.shop = shop;
    setHousehold(std::move(next));
}

// ---------------------------------------------------------------- storage

bool PetStore::isStoragePaused() const {
    // Paused is derived from the notice text: only unreadableNotice contains "could not", while
    // recoveredNotice does not, so changing either text changes when storage is paused.
    return storageNotice_.contains(QLatin1String("could not"));
}

Household PetStore::loadSaved() {
    using Condition = SettingsStore::Condition;
    const SettingsStore& settings = *environment_.settings;
    // A file that cannot be read is left alone, and the pet in it waits.
    if (settings.condition() == Condition::unreadable) {
        return pauseStorage();
    }
    // The normal case: the main entry decodes, and no notice is shown.
    if (const std::optional<QByteArray> saved = settings.data(householdKey)) {
        if (std::optional<Household> household = HouseholdCodec::decode(*saved)) {
            return *household;
        }
    }
    const auto readable = [](const std::optional<QByteArray>& bytes) {
        return bytes ? HouseholdCodec::decode(*bytes) : std::nullopt;
    };
    // A sound file with no household entry is a first run, unless the side copy still holds a
    // household.
    if (settings.condition() == Condition::sound && !settings.contains(householdKey)) {
        // No household was saved here, unless its copy of its own says the
        // file lost it (emptied, or put back from before the first adoption).
        if (std::optional<Household> household = readable(settings.sideCopy(householdKey))) {
            recoveredFromOutsideTheFile_ = true;
            return recovered(*household);
        }
        return Household();
    }
    // A household is there but does not read as one (not data, a cut
    // document), or the file is damaged: a household is never taken for
    // absent. The copies from the nearest to the farthest: what the damaged
    // file's own text still holds, the backup entry, the copy of its own.
    if (std::optional<Household> household = readable(settings.salvagedData(householdKey))) {
        recoveredFromOutsideTheFile_ = true;
        return recovered(*household);
    }
    // The damaged file's backup text comes before the file's own backup entry.
    if (std::optional<Household> household = readable(settings.salvagedData(householdBackupKey))) {
        recoveredFromOutsideTheFile_ = true;
        return recovered(*household);
    }
    if (std::optional<Household> household = readable(settings.data(householdBackupKey))) {
        // The backup entry lives inside the file's own entries, so this recovery leaves
        // recoveredFromOutsideTheFile_ false.
        return recovered(*household);
    }
    if (std::optional<Household> household = readable(settings.sideCopy(householdKey))) {
        recoveredFromOutsideTheFile_ = true;
        return recovered(*household);
    }
    // Nothing is readable anywhere, so storage pauses rather than starting an empty household over
    // the old data.
    return pauseStorage();
}

Household PetStore::recovered(Household household) {
    storageNotice_ = recoveredNotice;
    emit changed(Field::storageNotice);
    return household;
}

Household PetStore::pauseStorage() {
    // The pet's data is only in the damaged file: nothing may rewrite it
    // without the pet, or the next start would begin a new household.
    environment_.settings->keepFileAsFound();
    storageNotice_ = unreadableNotice;
    emit changed(Field::storageNotice);
    // The empty household keeps the pet out of view, but save refuses to write while paused.
    return Household();
}

void PetStore::applyMigrations(Instant now) {
    Household next = household_;
    // Only a document written before the shop existed can carry the old
    // placeholder name; a pet the user named "Buddy" later keeps its name.
    const bool legacy = !next.shop.has_value();
    // A legacy marker without a period start begins a new three-day period at load time.
    if (!next.lastSpecialMealAt && next.usedSpecialSlot) {
        next.lastSpecialMealAt = now;
    }
    if (!next.shop) {
        next.shop = ShopState();
    }
    // Only the tabby and golden breeds get new names. A legacy "Buddy" of another breed keeps its
    // name here.
    if (legacy && next.active && next.active->name == QLatin1String("Buddy")) {
        if (next.active->breedID == tabbyId) {
            next.active->name = QStringLiteral("Doodle");
        } else if (next.active->breedID == goldenId) {
            next.active->name = QStringLiteral("Cookie");
        }
    }
    // Nothing is saved here: the refresh that follows in the constructor saves a household that
    // has a companion.
    setHousehold(std::move(next));
    setSleeping(household_.resting.value_or(false));
}

void PetStore::save() {
    Operation operation(*this);
    if (!persistEnabled_) {
        return;
    }
    // While the saved data is unreadable it stays exactly as found.
    if (isStoragePaused()) {
        return;
    }
    const std::optional<QByteArray> encoded = HouseholdCodec::encode(household_);
    if (!encoded) {
        saveFailed_ = true;
        return;
    }
    SettingsStore& settings = *environment_.settings;
    // The previous document becomes the backup only if it decodes, so a damaged entry never
    // overwrites a good backup.
    if (const std::optional<QByteArray> current = settings.data(householdKey)) {
        if (HouseholdCodec::decode(*current)) {
            settings.setData(householdBackupKey, *current);
        }
    }
    settings.setData(householdKey, *encoded);
    // A failed sync leaves the new document in memory. The outermost Operation reports it, and a
    // later save tries again.
    if (!settings.sync()) {
        saveFailed_ = true;
        return;
    }
    // The household is saved; its copy of its own only guards against a
    // broken settings file, so a copy that cannot be written is no failed save.
    if (!settings.setSideCopy(householdKey, *encoded)) {
        qWarning("The household's separate copy could not be written.");
    }
}

int PetStore::storedSizeLevel(const SettingsStore& settings) {
    // A missing or non-integer level reads as 0. Out-of-range values clamp, so 5 gives 0 and -7
    // gives -2.
    const qint64 level = settings.integer(sizeLevelKey).value_or(0);
    return static_cast<int>(std::clamp<qint64>(level, -2, 0));
}

double PetStore::puppyScale() const {
    // Level -2, -1 and 0 map to 0.8, 0.9 and 1.0. The clamp is repeated because setPuppySizeLevel
    // stores any value.
    const qint64 index = std::clamp<qint64>(static_cast<qint64>(puppySizeLevel_) + 2, 0, 2);
    static constexpr double scales[] = {0.8, 0.9, 1.0};
    return scales[index];
}

void PetStore::migrateUnsupportedBreed(Instant now) {
    Operation operation(*this);
    auto unsupported = [this] {
        return household_.active && household_.active->breedID != goldenId &&
               household_.active->breedID != tabbyId;
    };
    if (!unsupported() || isStoragePaused()) {
        return;
    }
    // A life that has already run its course goes to Memories as a completed
    // life; only a companion that is still alive is replaced.
    refresh(now);
    if (!unsupported()) {
        return;
    }
    // The new golden puppy takes the old companion's name, and adopt moves the old companion to
    // Memories as replaced.
    if (adopt(Breed::golden(), household_.active->name, now)) {
        setMessage(QStringLiteral("Your golden puppy is ready. Your earlier companion’s story is "
                                  "safe in Memories."));
    }
}

// ---------------------------------------------------------------- time model

void PetStore::refresh(Instant now) {
    Operation operation(*this);
    setNow(now);
    if (!household_.active) {
        return;
    }
    Companion companion = *household_.active;
    // In development mode lifespans never end, and needs only decay.
    if (!developmentMode_) {
        const double lifespan = companion.breed().lifespanDays();
        if (now - companion.adoptedAt >= lifespan * secondsPerDay) {
            endLife(companion);
            return;
        }
    }
    // Decay per hour: satiety 4, hydration 6, happiness 2. After 3 hours satiety drops by 12,
    // hydration by 18 and happiness by 6, each floored at 0.
    double hours = (now - companion.lastCareUpdate) / secondsPerHour;
    // A clock set back, or a NaN difference, decays nothing.
    if (!(hours >= 0)) {
        hours = 0;
    }
    companion.satiety = std::max(companion.satiety - 4 * hours, 0.0);
    companion.hydration = std::max(companion.hydration - 6 * hours, 0.0);
    companion.happiness = std::max(companion.happiness - 2 * hours, 0.0);
    // Never moves backwards, so time already counted is not counted again after the clock goes
    // back.
    companion.lastCareUpdate = std::max(companion.lastCareUpdate, now);
    writeBackCompanion(companion);
    // Saves on every refresh with a companion, which includes each timer tick.
    save();
}

void PetStore::endLife(const Companion& companion) {
    const double lifespan = companion.breed().lifespanDays();
    // The end is dated at adoption plus lifespan, not at the time the refresh noticed it, and the
    // age is the full lifespan.
    PetMemory memory =
        memoryOf(companion, companion.adoptedAt + lifespan * secondsPerDay, lifespan);
    memory.completedLife = true;

    // A fresh household keeps only memories, the special-meal state and the shop. The companion
    // goes, and resting is cleared.
    Household next;
    next.memories = household_.memories;
    next.memories.prepend(memory);
    next.usedSpecialSlot = household_.usedSpecialSlot;
    next.lastSpecialMealAt = household_.lastSpecialMealAt;
    next.shop = household_.shop;
    next.resting = false;
    setHousehold(std::move(next));
    setSleeping(false);
    setCareInProgress(false);
    emit playRequests(false);
    emit sleepRequests(false);
    const QString text =
        companion.name +
        QStringLiteral("’s time with you is complete. Their story is safe in Memories.");
    setMessage(text);
    emit notices(text);
    save();
}

bool PetStore::checkHungerSlot(bool notify) {
    // Uses the live clock and the zone read at this moment.
    return checkHungerSlot(environment_.clock(), environment_.timeZone.current(), notify);
}

bool PetStore::checkHungerSlot(Instant now, const QTimeZone& calendar, bool notify) {
    Operation operation(*this);
    if (!household_.active) {
        return false;
    }
    const double minute = std::floor(now.unixSeconds() / 60);
    // Skips the work already done for this UTC minute in the same zone, so repeated checks within
    // a minute return quickly.
    if (minute == quietMinute_ && calendar == quietZone_) {
        return false;
    }
    const QDateTime local = now.toDateTime().toTimeZone(calendar);
    if (!local.isValid()) {
        return false;
    }
    const QTime time = local.time();
    const int hour = time.hour();
    // Hunger slots are 09:00, 13:00 and 18:00 local time, and only during the :00 minute.
    if ((hour != 9 && hour != 13 && hour != 18) || time.minute() != 0) {
        // With an offset of whole minutes, local minutes turn with UTC's.
        if (local.offsetFromUtc() % 60 == 0) {
            quietMinute_ = minute;
            quietZone_ = calendar;
        }
        return false;
    }
    // Start of this minute: step back over its seconds, which keeps the
    // right moment even when a clock change repeats the local hour.
    const qint64 intoMinuteMs = time.second() * 1000LL + time.msec();
    const Instant slot = Instant::fromUnixSeconds(
        static_cast<double>(local.toMSecsSinceEpoch() - intoMinuteMs) / 1000.0);

    Companion companion = *household_.active;
    // Each slot is recorded once. A second check in the same local minute finds it equal and
    // returns false.
    if (companion.lastHungerSlot == slot) {
        return false;
    }
    companion.lastHungerSlot = slot;
    writeBackCompanion(companion);
    // The slot is recorded and saved even when no notification follows.
    save();

    // Projects satiety to now without applying the decay. For example, satiety 70 and 3 hours
    // since the last update project to 58, below 60.
    const double projected =
        companion.satiety - 4 * std::max((now - companion.lastCareUpdate) / secondsPerHour, 0.0);
    // A companion never fed counts from adoption, so an hour must pass from either before a
    // notification.
    const Instant lastMeal = companion.lastFoodAt.value_or(companion.adoptedAt);
    return notify && projected < 60 && now - lastMeal >= secondsPerHour && !isSleeping_ &&
           !careInProgress_ && !isPlaying_;
}

Instant PetStore::nextSpecialMealDate() const {
    // Without a recorded special meal, the period is counted from the store's current time.
    const Instant base = household_.lastSpecialMealAt.value_or(now_);
    const QTimeZone zone = environment_.timeZone.current();
    const QDateTime local = base.toDateTime().toTimeZone(zone);
    if (local.isValid()) {
        // Calendar days: a daylight-saving change in between keeps midnight.
        const QDateTime start = local.date().addDays(3).startOfDay(zone);
        if (start.isValid()) {
            return Instant::fromDateTime(start);
        }
    }
    // Falls back to 72 elapsed hours when the local date or midnight cannot be formed.
    return base + 3 * secondsPerDay;
}

bool PetStore::isSpecialMealReady() const {
    if (developmentMode_ || !household_.lastSpecialMealAt) {
        return true;
    }
    return now_ >= nextSpecialMealDate();
}

// ---------------------------------------------------------------- care

bool PetStore::isInteractionBlocked() const {
    // Care in progress blocks interaction only outside development mode.
    return careInProgress_ && !developmentMode_;
}

void PetStore::wake() {
    Operation operation(*this);
    if (!isSleeping_) {
        return;
    }
    setSleeping(false);
    // The resting flag is saved so that a restart does not bring the pet back asleep.
    Household next = household_;
    next.resting = false;
    setHousehold(std::move(next));
    save();
    emit sleepRequests(false);
}

void PetStore::pet(Instant now) {
    Operation operation(*this);
    if (!household_.active || isStoragePaused() || isInteractionBlocked()) {
        return;
    }
    wake();
    if (!household_.active) {
        return;
    }
    // Happiness rises by 8 at most once per 8 seconds. The reaction and the request counter still
    // fire on every petting.
    if (now - lastAffection_ > 8.0) {
        Companion companion = *household_.active;
        companion.happiness = raise(companion.happiness, 8);
        writeBackCompanion(companion);
        lastAffection_ = now;
        save();
    }
    ++affectionRequest_;
    emit changed(Field::affectionRequest);
    emit reactions(PetMotion::love);
    if (household_.active) {
        setMessage(household_.active->name + QStringLiteral(" loves a little attention."));
    }
}

void PetStore::greet() {
    Operation operation(*this);
    if (!household_.active || isInteractionBlocked()) {
        return;
    }
    wake();
    ++greetingRequest_;
    emit changed(Field::greetingRequest);
    emit reactions(PetMotion::excited);
    if (household_.active) {
        setMessage(household_.active->name + QStringLiteral(" is excited to see you!"));
    }
}

void PetStore::play() {
    Operation operation(*this);
    if (!household_.active || isInteractionBlocked()) {
        return;
    }
    wake();
    emit playRequests(true);
}

void PetStore::stopPlay() {
    emit playRequests(false);
}

void PetStore::giveTreat(Instant now) {
    Operation operation(*this);
    // Refreshes first so the treat's gain lands on needs that are already aged, and the refresh
    // may end the life.
    refresh(now);
    if (!household_.active) {
        return;
    }
    Companion companion = *household_.active;
    companion.lastFoodAt = now;
    companion.satiety = raise(companion.satiety, 20);
    companion.happiness = raise(companion.happiness, 4);
    writeBackCompanion(companion);
    save();
}

void PetStore::giveWater(Instant now) {
    Operation operation(*this);
    if (isStoragePaused()) {
        return;
    }
    refresh(now);
    if (!household_.active) {
        return;
    }
    // The refresh and aging above have already run; only a blocked companion is refused, with a
    // message.
    if (isInteractionBlocked()) {
        setMessage(QStringLiteral("Let ") + household_.active->name +
                   QStringLiteral(" finish the bowl first."));
        return;
    }
    wake();
    Companion companion = *household_.active;
    // Gives +40 hydration. Care stays in progress until finishCare is called, which blocks other
    // interactions meanwhile.
    companion.hydration = raise(companion.hydration, 40);
    writeBackCompanion(companion);
    setMessage(QStringLiteral("Fresh water for ") + companion.name + QStringLiteral("."));
    save();
    emit reactions(PetMotion::drink);
    setCareInProgress(true);
}

bool PetStore::serveMeal(bool special, Instant now) {
    // The special meal is never served from the pantry.
    if (special) {
        return false;
    }
    Operation operation(*this);
    if (isStoragePaused()) {
        return false;
    }
    refresh(now);
    if (!household_.active) {
        setMessage(QStringLiteral("Adopt a pet to prepare a meal."));
        return false;
    }
    const QString name = household_.active->name;
    // Outside development mode, care in progress refuses the meal. In development mode the meal is
    // served anyway.
    if (careInProgress_) {
        if (!developmentMode_) {
            setMessage(QStringLiteral("Let ") + name + QStringLiteral(" finish the bowl first."));
            return false;
        }
        wake();
    } else if (!developmentMode_) {
        // A satiety of 95 or more counts as full, and the user is told through both the message
        // and a notice.
        if (household_.active->satiety >= 95) {
            const QString text = name + QStringLiteral(" is full and isn’t hungry right now.");
            setMessage(text);
            emit notices(text);
            return false;
        }
        const qint64 stock = pantryCount(kibbleId);
        if (stock == 0) {
            setMessage(QStringLiteral("Your pantry needs a refill. Pick up food in Shop."));
            return false;
        }
        wake();
        ShopState shop = shopInUse();
        // One kibble is used per meal, and only outside development mode.
        shop.inventory[kibbleId] = stock - 1;
        writeBackShop(shop);
    } else {
        wake();
    }
    if (!household_.active) {
        return false;
    }
    Companion companion = *household_.active;
    companion.lastFoodAt = now;
    // Gives +30 satiety and records the feeding time that the hunger check counts from.
    companion.satiety = raise(companion.satiety, 30);
    writeBackCompanion(companion);
    setMessage(QStringLiteral("Dinner is served, ") + companion.name + QStringLiteral("!"));
    save();
    emit reactions(PetMotion::eat);
    setCareInProgress(true);
    return true;
}

void PetStore::recordCare(bool drink, bool play, Instant now) {
    Operation operation(*this);
    if (isStoragePaused()) {
        return;
    }
    refresh(now);
    if (!household_.active) {
        return;
    }
    Companion companion = *household_.active;
    // A drink gives +40 hydration and +3 happiness. Anything else gives +10 happiness for play and
    // +8 otherwise.
    if (drink) {
        companion.hydration = raise(companion.hydration, 40);
        companion.happiness = raise(companion.happiness, 3);
    } else {
        companion.happiness = raise(companion.happiness, play ? 10 : 8);
    }
    writeBackCompanion(companion);
    save();
}

void PetStore::finishCare() {
    setCareInProgress(false);
}

// ---------------------------------------------------------------- adoption

bool PetStore::adopt(const Breed& breed, const QString& name, Instant now) {
    Operation operation(*this);
    if (isStoragePaused()) {
        return false;
    }
    // Refreshes first, so a companion whose lifespan already ended goes to Memories as a completed
    // life, not as a replaced one.
    refresh(now);

    // The whole new household is built first and saved once, so no saved
    // document ever holds the old companion both as active and in Memories.
    Household next = household_;
    if (next.active) {
        const Companion& old = *next.active;
        // A companion still alive is kept as replaced: it leaves now, its age is taken now, and
        // completedLife stays absent.
        next.memories.prepend(memoryOf(old, now, old.ageDays(now)));
    }
    QString newName = PetName::normalized(name);
    if (isSleeping_) {
        setSleeping(false);
        next.resting = false;
        emit sleepRequests(false);
    }
    setCareInProgress(false);
    if (newName.isEmpty()) {
        // A name that is empty after trimming gets the breed's default: Doodle for the tabby,
        // Cookie for any other breed.
        newName = breed.id == tabbyId ? QStringLiteral("Doodle") : QStringLiteral("Cookie");
    }
    Companion companion;
    companion.breedID = breed.id;
    companion.name = newName;
    companion.adoptedAt = now;
    companion.lastCareUpdate = now;
    next.active = companion;
    setHousehold(std::move(next));
    setMessage(QStringLiteral("Welcome home, ") + newName + QStringLiteral("!"));
    save();
    return true;
}

bool PetStore::rename(const QString& name) {
    Operation operation(*this);
    const QString newName = PetName::normalized(name);
    // A name that is blank after trimming is refused without a message.
    if (newName.isEmpty() || !household_.active) {
        return false;
    }
    Companion companion = *household_.active;
    companion.name = newName;
    writeBackCompanion(companion);
    setMessage(QStringLiteral("Say hello to ") + newName + QStringLiteral("."));
    save();
    return true;
}

// ---------------------------------------------------------------- shop

ShopState PetStore::shopInUse() const {
    // Without a shop, readers see a default ShopState. Writers store the copy back through
    // writeBackShop.
    return household_.shop.value_or(ShopState());
}

qint64 PetStore::coins() const {
    return shopInUse().coins;
}

QString PetStore::selectedToy() const {
    return shopInUse().selectedToy;
}

std::optional<QString> PetStore::selectedBed() const {
    return shopInUse().selectedBed;
}

qint64 PetStore::pantryCount(const QString& itemId) const {
    // A missing item counts 0, and a negative count read from a document also counts 0.
    return std::max<qint64>(shopInUse().inventory.value(itemId, 0), 0);
}

bool PetStore::buy(const QString& itemId) {
    Operation operation(*this);
    if (isStoragePaused()) {
        return false;
    }
    const ShopItem* item = ShopItem::item(itemId);
    if (!item) {
        return false;
    }
    if (!developmentMode_) {
        // Non-food items can be owned once. A second purchase is refused before any coin is taken.
        if (!item->isFood() && pantryCount(itemId) > 0) {
            setMessage(QStringLiteral("You already own ") + item->name + QStringLiteral("."));
            return false;
        }
        if (itemId == treatsId) {
            if (!isSpecialMealReady()) {
                // The refusal names the day the period ends in the user's local zone and locale.
                const QDate day = nextSpecialMealDate()
                                      .toDateTime()
                                      .toTimeZone(environment_.timeZone.current())
                                      .date();
                setMessage(QStringLiteral("Special treats return ") +
                           DateText::abbreviated(day, environment_.locale) + QStringLiteral("."));
                return false;
            }
            if (pantryCount(treatsId) > 0) {
                setMessage(QStringLiteral("A special meal is already in your pantry."));
                return false;
            }
        }
    }
    ShopState shop = shopInUse();
    if (!developmentMode_ && shop.coins < item->price) {
        setMessage(QStringLiteral("A few more coins will do it. Come back for your daily gift."));
        return false;
    }
    // A count that cannot grow any further is refused before any coin is taken.
    qint64 stock = 0;
    // Refused without a message when the count would overflow 64 bits.
    if (__builtin_add_overflow(pantryCount(itemId), item->quantity, &stock)) {
        return false;
    }
    if (!developmentMode_) {
        // In development mode items are free.
        shop.coins -= item->price;
    }
    shop.inventory[itemId] = stock;
    writeBackShop(shop);
    save();
    setMessage(item->name + QStringLiteral(" is now in your things."));
    return true;
}

bool PetStore::useItem(const QString& itemId) {
    Operation operation(*this);
    const ShopItem* item = ShopItem::item(itemId);
    if (!household_.active || !item) {
        return false;
    }
    // In development mode items may be used without owning any.
    if (!developmentMode_ && pantryCount(itemId) == 0) {
        return false;
    }
    if (isInteractionBlocked()) {
        return false;
    }
    if (item->isFood()) {
        // Treats go in as a special meal, and serveMeal refuses any special meal.
        return serveMeal(itemId == treatsId, environment_.clock());
    }
    ShopState shop = shopInUse();
    // A bed is selected, saved and slept in. Any other non-food item is treated as a toy and
    // starts play.
    if (item->category == ShopCategory::beds) {
        shop.selectedBed = itemId;
        writeBackShop(shop);
        save();
        startNap();
        return true;
    }
    shop.selectedToy = itemId;
    writeBackShop(shop);
    save();
    setMessage(QStringLiteral("Let’s play with ") + item->name + QStringLiteral("!"));
    play();
    return true;
}

void PetStore::startNap() {
    Operation operation(*this);
    // The tabby naps without a bed. Every other breed needs a selected bed that is owned, unless
    // in development mode.
    if (household_.active && household_.active->breedID == tabbyId) {
        if (isSleeping_ || isInteractionBlocked()) {
            return;
        }
        nap();
        return;
    }
    const std::optional<QString> bed = selectedBed();
    const bool ready = household_.active && bed && (developmentMode_ || pantryCount(*bed) > 0) &&
                       !isInteractionBlocked();
    if (!ready) {
        setMessage(QStringLiteral("Choose a cozy bed from Shop to start a nap."));
        return;
    }
    nap();
}

void PetStore::nap() {
    setSleeping(true);
    Household next = household_;
    next.resting = true;
    setHousehold(std::move(next));
    save();
    // Resting is saved before the view is asked to show sleep, so a restart resumes the nap.
    emit sleepRequests(true);
    if (household_.active) {
        setMessage(QStringLiteral("Sweet dreams, ") + household_.active->name +
                   QStringLiteral("."));
    }
}

bool PetStore::isDailyGiftAvailable() const {
    const std::optional<Instant> last = shopInUse().lastDailyGift;
    if (developmentMode_ || !last) {
        return true;
    }
    const QTimeZone zone = environment_.timeZone.current();
    // Compares local calendar dates against the store's now_. A gift at 23:50 makes another one
    // available at 00:10 the next day.
    return last->toDateTime().toTimeZone(zone).date() != now_.toDateTime().toTimeZone(zone).date();
}

bool PetStore::claimDailyGift(Instant now) {
    Operation operation(*this);
    // now_ is set first because isDailyGiftAvailable compares against it.
    setNow(now);
    if (!isDailyGiftAvailable()) {
        return false;
    }
    ShopState shop = shopInUse();
    qint64 coins = 0;
    // A negative balance counts as 0 before the 40 coins are added, and a sum past the 64-bit
    // limit stays at the maximum.
    if (__builtin_add_overflow(std::max<qint64>(shop.coins, 0), 40, &coins)) {
        coins = std::numeric_limits<qint64>::max();
    }
    shop.coins = coins;
    shop.lastDailyGift = now;
    writeBackShop(shop);
    save();
    setMessage(QStringLiteral("A little thank-you for visiting: +40 coins."));
    return true;
}
