#pragma once

#include "model/SettingsStore.h"

#include <QMap>
#include <QSettings>

#include <memory>

// Settings kept in an INI file through QSettings. QSettings replaces the whole
// file through a temporary file and a rename on every sync, so a process killed
// while saving leaves either the old or the new file.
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

    QString fileName() const;

protected:
    QVariant stored(const QString& key) const override;

private:
    void write(const QString& key, const QVariant& value);

    QString path_; // empty: the default user settings
    std::unique_ptr<QSettings> settings_;
    // Changes not yet known to be on disk; an invalid value is a removal.
    QMap<QString, QVariant> pending_;
    bool failed_ = false;
};
