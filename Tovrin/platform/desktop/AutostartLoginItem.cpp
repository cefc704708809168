/*
 * Manages an autostart entry file under the configuration folder. status() reads the file, takes
 * the keys of its [Desktop Entry] group, and counts the item as enabled only when Exec equals
 * execValue() for this executable and no switch-off key is set. registerItem() creates the
 * autostart folder and writes entryText() whole through QSaveFile, and unregisterItem() deletes
 * the file. Each failure is returned as a translated message that shows the path with shownPath().
 */
#include "platform/desktop/AutostartLoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace desktop {

namespace {

const QString autostartFolder = QStringLiteral("autostart");
const QString entryFileName = QStringLiteral("fennow.desktop");

// The keys of the [Desktop Entry] group of an entry's text; values are kept
// as written (still escaped).
QMap<QString, QString> desktopEntryKeys(const QString& text) {
    QMap<QString, QString> keys;
    // Tracks whether the current line falls inside [Desktop Entry]; any other group header
    // switches this off.
    bool inGroup = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // An equals sign at position 0, or none at all, skips the line. The first occurrence of a
        // key wins, so with "Exec=a" followed by "Exec=b" the value is "a".
        if (inGroup && equals > 0 && !keys.contains(line.left(equals).trimmed())) {
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
    }
    return keys;
}

QString translated(const char* text) {
    return QCoreApplication::translate("AutostartLoginItem", text);
}

} // namespace

QString AutostartLoginItem::shownPath(const QString& path) {
    const QString home = QDir::cleanPath(QDir::homePath());
    // The trailing slash stops "/home/uv/x" from matching home "/home/u". With that home,
    // "/home/u/.config/x" becomes "~/.config/x". A home of "/" is excluded so that not every path
    // is shortened.
    if (home != QDir::rootPath() && path.startsWith(home + QLatin1Char('/'))) {
        return QStringLiteral("~") + path.mid(home.size());
    }
    return QDir::toNativeSeparators(path);
}

AutostartLoginItem::AutostartLoginItem(QString executable, QString configHome)
    : m_executable(std::move(executable)), m_configHome(std::move(configHome)) {}

AutostartLoginItem AutostartLoginItem::forThisApplication() {
    return AutostartLoginItem(QCoreApplication::applicationFilePath(), userConfigHome());
}

QString AutostartLoginItem::userConfigHome() {
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) {
        return configured;
    }
    return QDir::homePath() + QStringLiteral("/.config");
}

QString AutostartLoginItem::entryPath() const {
    return m_configHome + QLatin1Char('/') + autostartFolder + QLatin1Char('/') + entryFileName;
}

QString AutostartLoginItem::execValue(const QString& program) {
    // One argument, quoted whole.
    QString quoted = QStringLiteral("\"");
    // For example, /opt/run$ becomes "/opt/run\$", and the later string escaping doubles the
    // backslash to give "/opt/run\\$".
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // A literal % would start a field code.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The key's value is a string: its own escapes apply on top.
    QString value;
    for (const QChar c : quoted) {
        // Only backslash, newline, tab and carriage return are escaped; every other character
        // passes through unchanged.
        switch (c.unicode()) {
        case '\\':
            value += QStringLiteral("\\\\");
            break;
        case '\n':
            value += QStringLiteral("\\n");
            break;
        case '\t':
            value += QStringLiteral("\\t");
            break;
        case '\r':
            value += QStringLiteral("\\r");
            break;
        default:
            value += c;
        }
    }
    return value;
}

QString AutostartLoginItem::entryText() const {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Fennow\n"
                          "Comment=Your cozy desktop companion\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execValue(m_executable));
}

LoginItemService::Status AutostartLoginItem::status() const {
    QFile file(entryPath());
    // A missing or unreadable file reads as not registered.
    if (!file.open(QIODevice::ReadOnly)) {
        return Status::notRegistered;
    }
    // At most the first 64 KiB are read and decoded as UTF-8.
    const QMap<QString, QString> keys = desktopEntryKeys(QString::fromUtf8(file.read(1 << 16)));
    // An exact string comparison, so an entry for another path, or one whose Exec line was edited,
    // does not count as ours.
    const bool ours = keys.value(QStringLiteral("Exec")) == execValue(m_executable);
    const bool switchedOff =
        keys.value(QStringLiteral("Hidden")) == QStringLiteral("true") ||
        keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) == QStringLiteral("false");
    // A switched-off entry, or one that is not ours, also reports notRegistered; no separate
    // disabled state exists.
    return ours && !switchedOff ? Status::enabled : Status::notRegistered;
}

// Each failure names the entry and why it could not be written or removed,
// so the user can put it right.
LoginItemService::Failure AutostartLoginItem::registerItem() {
    const auto failed = [this](const QString& why) {
        return translated("Could not write %1: %2").arg(shownPath(entryPath()), why);
    };
    const QString folder = m_configHome + QLatin1Char('/') + autostartFolder;
    const QFileInfo folderInfo(folder);
    // A file sitting where the folder should be is reported by name before any attempt to create
    // it.
    if (folderInfo.exists() && !folderInfo.isDir()) {
        return failed(translated("%1 is not a folder.").arg(shownPath(folder)));
    }
    // Made here rather than with QDir::mkpath, which does not say why it failed.
    std::error_code error;
    // create_directories reports no error when the folder already exists.
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), error);
    if (error) {
        return failed(QString::fromLocal8Bit(error.message()));
    }
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves any
    // earlier entry untouched.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(file.errorString());
    }
    // The result of write is not checked here; a write error makes commit fail, and that failure
    // is reported below.
    file.write(entryText().toUtf8());
    if (!file.commit()) {
        return failed(file.errorString());
    }
    return std::nullopt;
}

LoginItemService::Failure AutostartLoginItem::unregisterItem() {
    QFile file(entryPath());
    // A missing file already means unregistered, so it counts as success.
    if (!file.exists() || file.remove()) {
        return std::nullopt;
    }
    return translated("Could not remove %1: %2").arg(shownPath(entryPath()), file.errorString());
}

} // namespace desktop
