/*
 * Turns whatever a store holds under a key into the typed values callers ask for. Each reader
 * fetches the raw entry through stored() and accepts it only when its kind matches or its text
 * parses; otherwise it returns nothing. salvagedData() instead reparses a damaged file's raw text
 * with TolerantIniReader, apart from anything stored() gives.
 */
#include "model/SettingsStore.h"

#include "model/TolerantIniReader.h"

#include <cmath>

namespace {
// Each signed and unsigned integral kind counts; integer() converts them with toLongLong, and
// number() accepts them too.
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

std::optional<QByteArray> SettingsStore::data(const QString& key) const {
    const QVariant value = stored(key);
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    return value.toByteArray();
}

std::optional<qint64> SettingsStore::integer(const QString& key) const {
    const QVariant value = stored(key);
    if (isIntegerType(value.typeId())) {
        return value.toLongLong();
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // Base 10 only, and the whole text must parse: "42" gives 42, while "42x" or "4.2" give
        // nothing.
        const qint64 parsed = value.toString().toLongLong(&ok, 10);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::optional<double> SettingsStore::number(const QString& key) const {
    const QVariant value = stored(key);
    if (isIntegerType(value.typeId()) || value.typeId() == QMetaType::Double ||
        value.typeId() == QMetaType::Float) {
        return value.toDouble();
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double parsed = value.toString().toDouble(&ok);
        // Texts that parse to infinity or NaN are refused, so only finite numbers come back.
        if (ok && std::isfinite(parsed)) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::optional<bool> SettingsStore::boolean(const QString& key) const {
    const QVariant value = stored(key);
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        // Only the exact lower-case words count; "True" or "1" give nothing.
        if (text == QLatin1String("true")) {
            return true;
        }
        if (text == QLatin1String("false")) {
            return false;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> SettingsStore::salvagedData(const QString& key) const {
    const std::optional<QByteArray> text = damagedText();
    if (!text) {
        return std::nullopt;
    }
    // The whole damaged text is parsed again on every call; a key absent from it, or one without a
    // data value, gives nothing.
    const QMap<QString, QByteArray> values = TolerantIniReader::dataValues(*text);
    const auto found = values.constFind(key);
    return found == values.cend() ? std::nullopt : std::optional<QByteArray>(*found);
}
