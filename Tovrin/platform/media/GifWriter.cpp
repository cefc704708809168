#include "platform/media/GifWriter.h"

#include "platform/media/EncodedFileWriter.h"
#include "platform/media/FfmpegError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>

namespace media {

// The palette graph: each frame is split, one copy makes its palette and the
// other is mapped onto that palette with dithering.
struct GifWriter::Filters {
    AVFilterGraph* graph = nullptr;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    AVFrame* frame = nullptr;
    ~Filters() {
        avfilter_graph_free(&graph);
        av_frame_free(&frame);
    }
};

GifWriter::GifWriter() : m_writer(std::make_unique<EncodedFileWriter>()) {}

GifWriter::~GifWriter() = default;

int GifWriter::centiseconds(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds * 100.0)));
}

bool GifWriter::fail(QString* error, const QString& what, int code) {
    if (error) {
        QString text = QStringLiteral("%1: %2").arg(m_writer->path(), what);
        if (code < 0) {
            text += QStringLiteral(" (%1)").arg(ffmpegErrorText(code));
        }
        *error = text;
    }
    m_writer->abort();
    m_filters.reset();
    return false;
}

bool GifWriter::open(const QString& path, QSize size, QString* error) {
    m_filters.reset();
    m_time = 0;
    m_lastDelay = 0;
    m_frames = 0;
    m_size = size;

    EncodedFileWriter::Settings settings;
    settings.path = path;
    settings.muxer = "gif";
    settings.encoder = "gif";
    settings.size = size;
    settings.pixelFormat = AV_PIX_FMT_PAL8;
    settings.timeBaseDen = 100;
    settings.bitExact = true;
    if (!m_writer->open(settings, error)) {
        return false;
    }

    auto filters = std::make_unique<Filters>();
    filters->graph = avfilter_graph_alloc();
    filters->frame = av_frame_alloc();
    if (!filters->graph || !filters->frame) {
        return fail(error, QStringLiteral("out of memory"));
    }
    filters->graph->nb_threads = 1;
    const QByteArray sourceArgs = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/100:"
                                                 "pixel_aspect=1/1")
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(int(AV_PIX_FMT_BGRA))
                                      .toLatin1();
    int rc = avfilter_graph_create_filter(&filters->source, avfilter_get_by_name("buffer"), "in",
                                          sourceArgs.constData(), nullptr, filters->graph);
    if (rc >= 0) {
        rc = avfilter_graph_create_filter(&filters->sink, avfilter_get_by_name("buffersink"), "out",
                                          nullptr, nullptr, filters->graph);
    }
    if (rc < 0) {
        return fail(error, QStringLiteral("cannot set up the palette filters"), rc);
    }
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    if (!outputs || !inputs) {
        avfilter_inout_free(&outputs);
        avfilter_inout_free(&inputs);
        return fail(error, QStringLiteral("out of memory"));
    }
    outputs->name = av_strdup("in");
    outputs->filter_ctx = filters->source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = filters->sink;
    rc = avfilter_graph_parse_ptr(filters->graph,
                                  "split[a][b];"
                                  "[a]palettegen=stats_mode=single:reserve_transparent=0[p];"
                                  "[b][p]paletteuse=new=1:dither=sierra2_4a",
                                  &inputs, &outputs, nullptr);
    avfilter_inout_free(&outputs);
    avfilter_inout_free(&inputs);
    if (rc >= 0) {
        rc = avfilter_graph_config(filters->graph, nullptr);
    }
    if (rc < 0) {
        return fail(error, QStringLiteral("cannot set up the palette filters"), rc);
    }
    m_filters = std::move(filters);
    return true;
}

bool GifWriter::pull(QString* error) {
    for (;;) {
        AVFrame* frame = m_filters->frame;
        const int rc = av_buffersink_get_frame(m_filters->sink, frame);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
            return true;
        }
        if (rc < 0) {
            return fail(error, QStringLiteral("palette filters failed"), rc);
        }
        const bool ok = m_writer->encode(frame, error);
        av_frame_unref(frame);
        if (!ok) {
            m_filters.reset();
            return false;
        }
    }
}

bool GifWriter::write(const QImage& frame, double delaySeconds, QString* error) {
    if (!m_filters) {
        if (error) {
            *error = QStringLiteral("%1: the GIF is not open").arg(m_writer->path());
        }
        return false;
    }
    if (!std::isfinite(delaySeconds) || delaySeconds < 0 || delaySeconds > 655.35) {
        if (error) {
            *error = QStringLiteral("%1: invalid frame delay %2 s")
                         .arg(m_writer->path())
                         .arg(delaySeconds);
        }
        return false;
    }
    if (frame.size() != m_size) {
        if (error) {
            *error = QStringLiteral("%1: frame %2 is %3 x %4, the GIF is %5 x %6")
                         .arg(m_writer->path())
                         .arg(m_frames)
                         .arg(frame.width())
                         .arg(frame.height())
                         .arg(m_size.width())
                         .arg(m_size.height());
        }
        return false;
    }
    const QImage bgra = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    AVFrame* av = av_frame_alloc();
    if (!av) {
        return fail(error, QStringLiteral("out of memory"));
    }
    av->format = AV_PIX_FMT_BGRA;
    av->width = m_size.width();
    av->height = m_size.height();
    av->data[0] = const_cast<uint8_t*>(bgra.constBits());
    av->linesize[0] = static_cast<int>(bgra.bytesPerLine());
    av->pts = m_time;
    // Copies the picture: the graph may hold it after this call returns.
    const int rc = av_buffersrc_write_frame(m_filters->source, av);
    av_frame_free(&av);
    if (rc < 0) {
        return fail(error, QStringLiteral("palette filters failed"), rc);
    }
    m_lastDelay = centiseconds(delaySeconds);
    m_time += m_lastDelay;
    ++m_frames;
    return pull(error);
}

bool GifWriter::finish(QString* error) {
    if (!m_filters) {
        if (error) {
            *error = QStringLiteral("%1: the GIF is not open").arg(m_writer->path());
        }
        return false;
    }
    if (m_frames == 0) {
        return fail(error, QStringLiteral("a GIF needs at least one frame"));
    }
    const int rc = av_buffersrc_add_frame_flags(m_filters->source, nullptr, 0);
    if (rc < 0) {
        return fail(error, QStringLiteral("palette filters failed"), rc);
    }
    if (!pull(error)) {
        return false;
    }
    m_filters.reset();
    // The muxer takes each delay from the next frame's time; the last one has
    // no next frame and is given here.
    const int lastDelay = m_lastDelay;
    return m_writer->finish(error, [lastDelay](AVFormatContext* format) {
        av_opt_set_int(format->priv_data, "final_delay", lastDelay, 0);
    });
}

} // namespace media
