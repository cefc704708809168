#pragma once

#include <QString>

namespace media {

// Readable text for an FFmpeg error code (a negative AVERROR value).
QString ffmpegErrorText(int code);

// FFmpeg's libraries print progress and statistics on standard error by
// default; this layer reports failures through its own messages, so only the
// libraries' errors are let through. Called before any FFmpeg work.
void limitFfmpegLogging();

} // namespace media
