#include "model/QSettingsStore.h"

QSettingsStore::QSettingsStore() : settings_(std::make_unique<QSettings>()) {}

QSettingsStore::QSettingsStore(const QString& iniPath)
    : path_(iniPath), settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

// An INI file keeps only text: byte arrays come back as byte arrays, but
// integers and Booleans come back as their text, which the typed reads accept.
QVariant QSettingsStore::stored(const QString& key) const {
    return settings_->value(key);
}

bool QSettingsStore::contains(const QString& key) const {
    return settings_->contains(key);
}

void QSettingsStore::write(const QString& key, const QVariant& value) {
    if (value.isValid()) {
        settings_->setValue(key, value);
    } else {
        settings_->remove(key);
    }
    pending_[key] = value;
}

void QSettingsStore::setData(const QString& key, const QByteArray& value) {
    write(key, value);
}

void QSettingsStore::setInteger(const QString& key, qint64 value) {
    write(key, QVariant::fromValue<qlonglong>(value));
}

void QSettingsStore::setNumber(const QString& key, double value) {
    write(key, value);
}

void QSettingsStore::setBoolean(const QString& key, bool value) {
    write(key, value);
}

void QSettingsStore::remove(const QString& key) {
    write(key, QVariant());
}

bool QSettingsStore::sync() {
    if (failed_) {
        // QSettings keeps reporting its first error for good: start over on
        // the same file and replay what has not reached it yet.
        settings_ = path_.isEmpty() ? std::make_unique<QSettings>()
                                    : std::make_unique<QSettings>(path_, QSettings::IniFormat);
        for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) {
            if (it.value().isValid()) {
                settings_->setValue(it.key(), it.value());
            } else {
                settings_->remove(it.key());
            }
        }
    }
    // Writes through a temporary file and a rename, never in place.
    settings_->setAtomicSyncRequired(true);
    settings_->sync();
    failed_ = settings_->status() != QSettings::NoError;
    if (!failed_) {
        pending_.clear();
    }
    return !failed_;
}

QString QSettingsStore::fileName() const {
    return settings_->fileName();
}
