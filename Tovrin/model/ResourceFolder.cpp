/*
 * Keeps one process-wide resource folder behind a mutex. path() fills an empty setting with the
 * default on first read and returns it; setPath() replaces it, so an empty text set later is
 * refilled by the next path().
 */
#include "model/ResourceFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {

QMutex& folderMutex() {
    static QMutex mutex;
    return mutex;
}

QString& folderSetting() {
    static QString folder;
    return folder;
}

QString defaultFolder() {
    // Without an application object there is no executable folder to look beside, so only the
    // fallbacks apply.
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../resources");
        if (QFileInfo(beside).isDir()) {
            return QDir::cleanPath(beside);
        }
    }
#ifdef TOVRIN_RESOURCE_DIR_DEFAULT
    return QStringLiteral(TOVRIN_RESOURCE_DIR_DEFAULT);
#else
    return QDir::currentPath() + QStringLiteral("/resources");
#endif
}

} // namespace

QString ResourceFolder::path() {
    QMutexLocker lock(&folderMutex());
    if (folderSetting().isEmpty()) {
        folderSetting() = defaultFolder();
    }
    return folderSetting();
}

void ResourceFolder::setPath(const QString& folder) {
    QMutexLocker lock(&folderMutex());
    folderSetting() = folder;
}
