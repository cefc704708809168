#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// The user's key-value settings (the household documents, the size level, the
// panel position and the preferences). Reads return nothing when the entry is
// missing or does not hold the asked kind of value. Every store reads by the
// same rules; a store only says what it holds under a key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // A byte-array entry; entries of any other kind count as missing.
    std::optional<QByteArray> data(const QString& key) const;
    // An integer entry, or a text that parses as a whole integer (an INI file
    // gives integers back as text).
    std::optional<qint64> integer(const QString& key) const;
    // A number entry, or a text that parses as a finite number.
    std::optional<double> number(const QString& key) const;
    // A Boolean entry, or the text "true" or "false".
    std::optional<bool> boolean(const QString& key) const;
    virtual bool contains(const QString& key) const = 0;

    virtual void setData(const QString& key, const QByteArray& value) = 0;
    virtual void setInteger(const QString& key, qint64 value) = 0;
    virtual void setNumber(const QString& key, double value) = 0;
    virtual void setBoolean(const QString& key, bool value) = 0;
    virtual void remove(const QString& key) = 0;

    // Writes pending changes to storage; false when they could not be written.
    virtual bool sync() = 0;

    // How the store found its file when it opened it.
    enum class Condition {
        sound,      // it read as written, or there was none
        damaged,    // badly formed, or it lost data values it holds; a copy was kept
        unreadable, // there but not readable: nothing is written to it, sync() fails
    };
    virtual Condition condition() const { return Condition::sound; }
    // Keeps a damaged file exactly as it was found, from now on and for every
    // store of that file in this process: changes stay in memory and sync()
    // fails. For a household that could not be read back from it, so that the
    // next start finds it again instead of a file rewritten without it.
    virtual void keepFileAsFound() {}
    // A data value read from a damaged file's own text line by line, where the
    // file's reader lost or mangled it; nothing for a file that read whole.
    std::optional<QByteArray> salvagedData(const QString& key) const;

    // One more copy of an entry, in a file of its own beside the settings, so
    // that one broken settings file cannot take every copy. Written whole or
    // not at all; false when it could not be written.
    virtual std::optional<QByteArray> sideCopy(const QString& key) const = 0;
    virtual bool setSideCopy(const QString& key, const QByteArray& value) = 0;

protected:
    // The entry as stored, of whatever kind; invalid when there is none.
    virtual QVariant stored(const QString& key) const = 0;
    // The raw text of a damaged file as it was found; nothing otherwise.
    virtual std::optional<QByteArray> damagedText() const { return std::nullopt; }
};
