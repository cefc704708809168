#include "model/QSettingsStore.h"

#include "model/TolerantIniReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <mutex>

namespace {

// The damaged files kept as found, by every store of them in this process:
// the updater and the preferences open stores of their own on the same file.
std::mutex keptFilesMutex;
QSet<QString>& keptFiles() {
    static QSet<QString> files;
    return files;
}

bool isWrittenWhole(QSaveFile& file, const QByteArray& bytes) {
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// QSettings writes UTF-8 text with every control character escaped.
bool holdsForeignBytes(const QByteArray& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t') {
            return true;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = utf8(text);
    return utf8.hasError();
}

// Copies a damaged settings file beside itself, once: a copy of the same
// bytes made earlier (by another store on the same file, or at an earlier
// start) is used again. Empty when no copy could be written.
QString keepCopy(const QString& fileName, const QByteArray& text) {
    const QFileInfo info(fileName);
    const QDir folder = info.dir();
    const QString prefix = info.fileName() + QStringLiteral(".unreadable-");
    const QStringList earlier =
        folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : earlier) {
        QFile copy(folder.filePath(name));
        if (copy.size() == text.size() && copy.open(QIODevice::ReadOnly) &&
            copy.readAll() == text) {
            return copy.fileName();
        }
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = prefix + stamp;
    for (int n = 2; QFileInfo::exists(folder.filePath(name)); ++n) {
        name = prefix + stamp + QLatin1Char('-') + QString::number(n);
    }
    QSaveFile copy(folder.filePath(name));
    if (!isWrittenWhole(copy, text)) {
        return {};
    }
    // The copy is as private as the file it keeps.
    QFile::setPermissions(copy.fileName(), info.permissions());
    return copy.fileName();
}

} // namespace

QSettingsStore::QSettingsStore() : settings_(open()) {
    inspect();
}

QSettingsStore::QSettingsStore(const QString& iniPath) : path_(iniPath), settings_(open()) {
    inspect();
}

std::unique_ptr<QSettings> QSettingsStore::open() const {
    auto settings = path_.isEmpty() ? std::make_unique<QSettings>()
                                    : std::make_unique<QSettings>(path_, QSettings::IniFormat);
    // QSettings reads its file at the first access: read it now, so that
    // status() tells how the reading went.
    settings->allKeys();
    return settings;
}

// Runs before any write can reach the file.
void QSettingsStore::inspect() {
    file_ = settings_->fileName();
    if (!QFileInfo::exists(file_)) {
        return;
    }
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly) || settings_->status() == QSettings::AccessError) {
        condition_ = Condition::unreadable;
        return;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        condition_ = Condition::unreadable;
        return;
    }
    bool damaged = settings_->status() != QSettings::NoError || holdsForeignBytes(text);
    const QMap<QString, QByteArray> dataLines = TolerantIniReader::dataValues(text);
    for (auto it = dataLines.cbegin(); !damaged && it != dataLines.cend(); ++it) {
        damaged = settings_->value(it.key()).typeId() != QMetaType::QByteArray;
    }
    if (!damaged) {
        return;
    }
    keptCopy_ = keepCopy(file_, text);
    if (keptCopy_.isEmpty()) {
        // Without a copy the file is left exactly as found.
        condition_ = Condition::unreadable;
        return;
    }
    condition_ = Condition::damaged;
    damagedText_ = text;
}

// An INI file keeps only text: byte arrays come back as byte arrays, but
// integers and Booleans come back as their text, which the typed reads accept.
QVariant QSettingsStore::stored(const QString& key) const {
    if (condition_ == Condition::unreadable || (pending_.contains(key) && keptAsFound())) {
        return pending_.value(key);
    }
    return settings_->value(key);
}

bool QSettingsStore::contains(const QString& key) const {
    if (condition_ == Condition::unreadable || (pending_.contains(key) && keptAsFound())) {
        return pending_.value(key).isValid();
    }
    return settings_->contains(key);
}

void QSettingsStore::keepFileAsFound() {
    if (condition_ != Condition::damaged) {
        return;
    }
    const std::lock_guard<std::mutex> lock(keptFilesMutex);
    keptFiles().insert(QFileInfo(file_).absoluteFilePath());
}

bool QSettingsStore::keptAsFound() const {
    if (condition_ != Condition::damaged) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(keptFilesMutex);
    return keptFiles().contains(QFileInfo(file_).absoluteFilePath());
}

bool QSettingsStore::leavesFileAlone() const {
    return condition_ == Condition::unreadable || keptAsFound();
}

std::optional<QByteArray> QSettingsStore::damagedText() const {
    return condition_ == Condition::damaged ? std::optional<QByteArray>(damagedText_)
                                            : std::nullopt;
}

void QSettingsStore::write(const QString& key, const QVariant& value) {
    pending_[key] = value;
    // A QSettings object writes its changes out by itself (from the event
    // loop, when it goes): changes to a file that must be left alone must
    // never reach one.
    if (leavesFileAlone()) {
        return;
    }
    if (value.isValid()) {
        settings_->setValue(key, value);
    } else {
        settings_->remove(key);
    }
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

void QSettingsStore::replayPending() {
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) {
        if (it.value().isValid()) {
            settings_->setValue(it.key(), it.value());
        } else {
            settings_->remove(it.key());
        }
    }
}

bool QSettingsStore::holdsPending() const {
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) {
        const QVariant& wanted = it.value();
        const QVariant found = settings_->value(it.key());
        if (!wanted.isValid()) {
            if (found.isValid()) {
                return false;
            }
        } else if (wanted.typeId() == QMetaType::QByteArray) {
            if (found.typeId() != QMetaType::QByteArray ||
                found.toByteArray() != wanted.toByteArray()) {
                return false;
            }
        } else if (found.toString() != wanted.toString()) {
            return false;
        }
    }
    return true;
}

bool QSettingsStore::sync() {
    if (leavesFileAlone()) {
        return false;
    }
    // Writes through a temporary file and a rename, never in place.
    settings_->setAtomicSyncRequired(true);
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
        // QSettings keeps reporting the first error it met for good, also one
        // met while reading a damaged file before a write that went well. The
        // file read afresh tells whether this write reached it, and the fresh
        // object starts clean, given again what is not on disk yet.
        settings_ = open();
        if (settings_->status() != QSettings::NoError || !holdsPending()) {
            replayPending();
            return false;
        }
    }
    pending_.clear();
    return true;
}

QString QSettingsStore::fileName() const {
    return file_;
}

QString QSettingsStore::sideCopyFileName(const QString& key) const {
    const QFileInfo info(file_);
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + key);
}

std::optional<QByteArray> QSettingsStore::sideCopy(const QString& key) const {
    QFile file(sideCopyFileName(key));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

bool QSettingsStore::setSideCopy(const QString& key, const QByteArray& value) {
    if (leavesFileAlone()) {
        return false;
    }
    QSaveFile file(sideCopyFileName(key));
    return isWrittenWhole(file, value);
}
