/*
 * Keeps settings in a QMap of QVariants, so each value keeps the kind it was stored with. sync,
 * setSideCopy and damagedText act on the test-controlled fields, so tests can play a full disk, a
 * damaged file or an unreadable file without touching any file.
 */
#include "model/MemorySettingsStore.h"

QVariant MemorySettingsStore::stored(const QString& key) const {
    return values_.value(key);
}

bool MemorySettingsStore::contains(const QString& key) const {
    return values_.contains(key);
}

void MemorySettingsStore::setData(const QString& key, const QByteArray& value) {
    values_[key] = value;
}

void MemorySettingsStore::setInteger(const QString& key, qint64 value) {
    // Stored as qlonglong so that an integer read back keeps its 64-bit integer kind.
    values_[key] = QVariant::fromValue<qlonglong>(value);
}

void MemorySettingsStore::setNumber(const QString& key, double value) {
    values_[key] = value;
}

void MemorySettingsStore::setBoolean(const QString& key, bool value) {
    values_[key] = value;
}

void MemorySettingsStore::remove(const QString& key) {
    values_.remove(key);
}

bool MemorySettingsStore::sync() {
    // An unreadable file refuses every sync just as failSync does. syncCount counts only
    // successful syncs.
    if (failSync || found == Condition::unreadable) {
        return false;
    }
    ++syncCount;
    return true;
}

std::optional<QByteArray> MemorySettingsStore::damagedText() const {
    // The found text is reported only while the condition is damaged, so setting foundText alone
    // has no effect.
    return found == Condition::damaged ? std::optional<QByteArray>(foundText) : std::nullopt;
}

std::optional<QByteArray> MemorySettingsStore::sideCopy(const QString& key) const {
    const auto copy = sideCopies.constFind(key);
    return copy == sideCopies.cend() ? std::nullopt : std::optional<QByteArray>(*copy);
}

bool MemorySettingsStore::setSideCopy(const QString& key, const QByteArray& value) {
    // Side copies fail under the same conditions as sync and are kept apart from the regular
    // values.
    if (failSync || found == Condition::unreadable) {
        return false;
    }
    sideCopies[key] = value;
    return true;
}
