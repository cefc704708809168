#include "tools/OutputFolders.h"

#include <QDir>
#include <QFileInfo>

OutputFolders::~OutputFolders() {
    if (m_kept) {
        return;
    }
    // Innermost first; rmdir leaves a folder that holds anything.
    for (auto it = m_made.crbegin(); it != m_made.crend(); ++it) {
        QDir().rmdir(*it);
    }
}

bool OutputFolders::make(const QString& folder) {
    QStringList missing;
    for (QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); !QFileInfo::exists(f);
         f = QFileInfo(f).path()) {
        missing.prepend(f);
        if (QFileInfo(f).path() == f) {
            break;
        }
    }
    const bool made = QDir().mkpath(folder) && QFileInfo(folder).isDir();
    // What mkpath made before it failed is still ours to remove.
    for (const QString& f : missing) {
        if (QFileInfo(f).isDir()) {
            m_made << f;
        }
    }
    return made;
}

void OutputFolders::keep() {
    m_kept = true;
}
