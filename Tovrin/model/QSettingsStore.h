#pragma once

#include "model/SettingsStore.h"

#include <QMap>
#include <QSettings>

#include <memory>

// Settings kept in an INI file through QSettings. QSettings replaces the whole
// file through a temporary file and a rename on every sync, so a process killed
// while saving leaves either the old or the new file.
//
// QSettings reads a damaged file without a word, or with only a status, and
// its next sync writes back what little it understood. So the store looks at
// the file before anything can write: a file that is badly formed, or whose
// text holds a data value that did not come back as data, is copied beside
// itself ("<file>.unreadable-<date and time>") and its text kept for
// salvagedData(); a file that is there but cannot be read is never written.
class QSettingsStore : public SettingsStore {
public:
    // The application's default user settings.
    QSettingsStore();
    // An INI file at this path (tests use a temporary file).
    explicit QSettingsStore(const QString& iniPath);

    bool contains(const QString& key) const override;

    void setData(const QString& key, const QByteArray& value) override;
    void setInteger(const QString& key, qint64 value) override;
    void setNumber(const QString& key, double value) override;
    void setBoolean(const QString& key, bool value) override;
    void remove(const QString& key) override;

    bool sync() override;

    Condition condition() const override { return condition_; }
    // A damaged file only; call it before anything is written to this store.
    void keepFileAsFound() override;
    // In "<settings file's name without its extension>.<key>" beside it.
    std::optional<QByteArray> sideCopy(const QString& key) const override;
    bool setSideCopy(const QString& key, const QByteArray& value) override;

    QString fileName() const;
    // Where the damaged file was copied; empty when it was not damaged.
    QString keptCopy() const { return keptCopy_; }
    QString sideCopyFileName(const QString& key) const;

protected:
    QVariant stored(const QString& key) const override;
    std::optional<QByteArray> damagedText() const override;

private:
    std::unique_ptr<QSettings> open() const;
    void inspect();
    void write(const QString& key, const QVariant& value);
    // Whether nothing may reach the file: unreadable, or kept as found.
    bool leavesFileAlone() const;
    bool keptAsFound() const;
    void replayPending();
    bool holdsPending() const;

    QString path_; // empty: the default user settings
    QString file_; // the file QSettings reads and writes
    std::unique_ptr<QSettings> settings_;
    // Changes not yet known to be on disk; an invalid value is a removal.
    QMap<QString, QVariant> pending_;
    Condition condition_ = Condition::sound;
    QByteArray damagedText_;
    QString keptCopy_;
};
