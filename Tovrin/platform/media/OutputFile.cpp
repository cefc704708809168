/*
 * Writes a file through a QSaveFile, which replaces the target only on commit, or through a plain
 * QFile when the path names a device or pipe. Calls go open, write and then commit or cancel; the
 * destructor cancels anything still open.
 */
#include "platform/media/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace media {

OutputFile::OutputFile(const QString& path) : m_path(path) {
    const QFileInfo info(path);
    // A path that exists but is neither a regular file nor a directory is a device or pipe; a
    // missing path goes through a save file.
    m_direct = info.exists() && !info.isFile() && !info.isDir();
    if (m_direct) {
        m_device = std::make_unique<QFile>(path);
    } else {
        m_device = std::make_unique<QSaveFile>(path);
    }
}

OutputFile::~OutputFile() {
    cancel();
}

bool OutputFile::open() {
    if (m_device->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return true;
    }
    m_lastError = m_device->errorString();
    return false;
}

bool OutputFile::write(const char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const qint64 written = m_device->write(data + done, size - done);
        // A zero count would otherwise loop forever, so it ends the write as a failure.
        if (written <= 0) {
            m_lastError = m_device->errorString();
            return false;
        }
        done += written;
    }
    return true;
}

bool OutputFile::commit() {
    // QSaveFile::commit closes the device, so a later cancel() finds it closed and does nothing.
    if (!m_direct) {
        if (static_cast<QSaveFile&>(*m_device).commit()) {
            return true;
        }
        m_lastError = m_device->errorString();
        return false;
    }
    // For a device, errors from closing are checked only after close() returns.
    m_device->close();
    if (m_device->error() != QFileDevice::NoError) {
        m_lastError = m_device->errorString();
        return false;
    }
    return true;
}

void OutputFile::cancel() {
    if (!m_device || !m_device->isOpen()) {
        return;
    }
    if (!m_direct) {
        // Replacing the device leaves a fresh, closed one, so the object can be opened again.
        static_cast<QSaveFile&>(*m_device).cancelWriting();
    }
    // Closing an unfinished save file removes its temporary file.
    m_device = m_direct ? std::unique_ptr<QFileDevice>(std::make_unique<QFile>(m_path))
                        : std::unique_ptr<QFileDevice>(std::make_unique<QSaveFile>(m_path));
}

QString OutputFile::errorString() const {
    // After cancel() the device is new and has no error, so a saved message takes priority.
    return m_lastError.isEmpty() ? m_device->errorString() : m_lastError;
}

} // namespace media
