#include "model/QSettingsStore.h"

#include <cmath>

namespace {
bool isIntegerType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
} // namespace

QSettingsStore::QSettingsStore() : settings_(std::make_unique<QSettings>()) {}

QSettingsStore::QSettingsStore(const QString& iniPath)
    : path_(iniPath), settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

// An INI file keeps only text: byte arrays come back as byte arrays, but
// integers and Booleans come back as their text, so reads accept both forms.
std::optional<QByteArray> QSettingsStore::data(const QString& key) const {
    const QVariant value = settings_->value(key);
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    return value.toByteArray();
}

std::optional<qint64> QSettingsStore::integer(const QString& key) const {
    const QVariant value = settings_->value(key);
    if (isIntegerType(value.typeId())) {
        return value.toLongLong();
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 parsed = value.toString().toLongLong(&ok, 10);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::optional<double> QSettingsStore::number(const QString& key) const {
    const QVariant value = settings_->value(key);
    if (isIntegerType(value.typeId()) || value.typeId() == QMetaType::Double ||
        value.typeId() == QMetaType::Float) {
        return value.toDouble();
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double parsed = value.toString().toDouble(&ok);
        if (ok && std::isfinite(parsed)) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::optional<bool> QSettingsStore::boolean(const QString& key) const {
    const QVariant value = settings_->value(key);
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("true")) {
            return true;
        }
        if (text == QLatin1String("false")) {
            return false;
        }
    }
    return std::nullopt;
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
