#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct AVIOContext;

namespace media {

class OutputFile;

// One video stream, encoded by a libavcodec encoder and muxed by a libavformat
// muxer into a file. The bytes go through an OutputFile, so the file at the
// destination appears only when finish() succeeds and a run that stops early
// (an error, a crash, a kill) leaves any older file of that name untouched.
class EncodedFileWriter {
public:
    struct Settings {
        QString path;
        const char* muxer = nullptr;   // libavformat short name ("mov", "mp4", "gif")
        const char* encoder = nullptr; // libavcodec encoder name ("png", "libx264", "gif")
        QSize size;
        int pixelFormat = -1; // AVPixelFormat of the frames handed to encode()
        int timeBaseNum = 1;  // time base of the frames' timestamps
        int timeBaseDen = 1;
        bool bitExact = false; // no encoder strings, creation times or other variable bytes
        // Called after the basic fields are set and before the encoder opens.
        std::function<void(AVCodecContext*)> configure;
    };

    EncodedFileWriter();
    ~EncodedFileWriter();
    EncodedFileWriter(const EncodedFileWriter&) = delete;
    EncodedFileWriter& operator=(const EncodedFileWriter&) = delete;

    bool open(const Settings& settings, QString* error);
    bool isOpen() const { return m_codec != nullptr; }

    // Encodes one frame whose pts (and duration) are in the settings' time base.
    bool encode(AVFrame* frame, QString* error);
    // Drains the encoder, writes the trailer and moves the file into place.
    // `beforeTrailer` may adjust the muxer (e.g. options only read at the end).
    bool finish(QString* error, const std::function<void(AVFormatContext*)>& beforeTrailer = {});
    // finish() in two steps, for files that must appear together: complete()
    // writes every byte (the destination is still untouched), commit() then
    // moves the file into place.
    bool complete(QString* error, const std::function<void(AVFormatContext*)>& beforeTrailer = {});
    bool commit(QString* error);
    // Drops everything written so far; the destination is left as it was.
    void abort();

    const QString& path() const { return m_path; }

    // Whether the writer is open and a picture has the size it was opened
    // with; if not, says so in `error`. `kind` names the file ("movie", "GIF").
    bool acceptsFrame(QSize frameSize, int index, const QString& kind, QString* error) const;
    // A frame in the writer's size and pixel format, with a pixel buffer of its
    // own when `withBuffer`; null (and "out of memory" in `error`) on failure.
    // The caller frees it with av_frame_free.
    AVFrame* newFrame(bool withBuffer, QString* error) const;

private:
    bool drain(QString* error);
    bool fail(QString* error, const QString& what, int code = 0);
    // Keeps the file's reason for the first write or seek it refused.
    void noteFileFailure();
    static int writeCallback(void* opaque, uint8_t* buffer, int size);
    static int64_t seekCallback(void* opaque, int64_t offset, int whence);

    QString m_path;
    QSize m_size;
    int m_pixelFormat = -1;
    std::unique_ptr<OutputFile> m_file;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVStream* m_stream = nullptr;
    AVPacket* m_packet = nullptr;
    bool m_complete = false;
    QString m_fileFailure; // why the file refused bytes, as the system says it
};

} // namespace media
