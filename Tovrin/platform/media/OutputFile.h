#pragma once

#include <QFileDevice>
#include <QString>

#include <memory>

namespace media {

// A file the exporters write. Its bytes go to a temporary file beside it,
// which replaces the file only on commit(): a run that stops early leaves an
// older file as it was. A path that names a device or a pipe (/dev/null,
// /dev/full) is written directly instead, since such a thing cannot be
// replaced by a file and must not be.
//
// Writes are unbuffered and complete: a disk that takes only part of a write
// (full, or the file at its size limit) is asked for the rest, so that its
// refusal, with the system's reason, shows in errorString() at the write it
// refuses and not at some later flush.
class OutputFile {
public:
    explicit OutputFile(const QString& path);
    // Drops what was written unless committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open();
    // All `size` bytes at the current position, or false.
    bool write(const char* data, qint64 size);
    // Puts the file in place (or finishes writing the device).
    bool commit();
    // Drops what was written; a device keeps what it was given.
    void cancel();

    bool isOpen() const { return m_device && m_device->isOpen(); }
    // For positioning (seek, pos, size).
    QFileDevice& device() { return *m_device; }
    const QString& path() const { return m_path; }
    QString errorString() const;

private:
    QString m_path;
    bool m_direct = false;
    std::unique_ptr<QFileDevice> m_device;
    QString m_lastError; // kept past cancel()
};

} // namespace media
