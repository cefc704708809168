#pragma once

#include "model/SettingsStore.h"

#include <QMap>
#include <QVariant>

// Settings held in memory, for tests and for runs that must not touch the
// user's file. Values keep their kind; setRaw stores a value of any kind,
// failSync makes every sync report an error, and `found` with `foundText`
// play a file found damaged or unreadable.
class MemorySettingsStore : public SettingsStore {
public:
    bool contains(const QString& key) const override;

    void setData(const QString& key, const QByteArray& value) override;
    void setInteger(const QString& key, qint64 value) override;
    void setNumber(const QString& key, double value) override;
    void setBoolean(const QString& key, bool value) override;
    void remove(const QString& key) override;

    bool sync() override;

    Condition condition() const override { return found; }
    std::optional<QByteArray> sideCopy(const QString& key) const override;
    bool setSideCopy(const QString& key, const QByteArray& value) override;

    Condition found = Condition::sound;
    // The raw text of a file found damaged.
    QByteArray foundText;
    QMap<QString, QByteArray> sideCopies;

    void setRaw(const QString& key, const QVariant& value) { values_[key] = value; }
    QVariant raw(const QString& key) const { return values_.value(key); }
    // While set, every sync() reports an error (a full disk, a read-only file).
    bool failSync = false;
    // Successful syncs so far.
    int syncCount = 0;

protected:
    QVariant stored(const QString& key) const override;
    std::optional<QByteArray> damagedText() const override;

private:
    QMap<QString, QVariant> values_;
};
