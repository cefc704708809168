#include "model/MemorySettingsStore.h"

#include <cmath>

std::optional<QByteArray> MemorySettingsStore::data(const QString& key) const {
    const QVariant value = values_.value(key);
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    return value.toByteArray();
}

std::optional<qint64> MemorySettingsStore::integer(const QString& key) const {
    const QVariant value = values_.value(key);
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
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

std::optional<double> MemorySettingsStore::number(const QString& key) const {
    const QVariant value = values_.value(key);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::Int) {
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

std::optional<bool> MemorySettingsStore::boolean(const QString& key) const {
    const QVariant value = values_.value(key);
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    if (value.typeId() == QMetaType::QString) {
        if (value.toString() == QLatin1String("true")) {
            return true;
        }
        if (value.toString() == QLatin1String("false")) {
            return false;
        }
    }
    return std::nullopt;
}

bool MemorySettingsStore::contains(const QString& key) const {
    return values_.contains(key);
}

void MemorySettingsStore::setData(const QString& key, const QByteArray& value) {
    values_[key] = value;
}

void MemorySettingsStore::setInteger(const QString& key, qint64 value) {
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
    if (failSync) {
        return false;
    }
    ++syncCount;
    return true;
}
