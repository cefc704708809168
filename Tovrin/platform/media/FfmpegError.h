#pragma once

#include <QString>

namespace media {

// Readable text for an FFmpeg error code (a negative AVERROR value).
QString ffmpegErrorText(int code);

} // namespace media
