/*
 * Computes dense per-pixel motion from one picture to another. compute() rejects empty, mismatched
 * or too-small pictures, turns both into 8-bit luminance, runs OpenCV's DIS optical flow on them
 * and copies the two-channel result into the separate dx and dy arrays of a FlowField.
 */
#include "platform/media/OpticalFlow.h"

#include <opencv2/core.hpp>
#include <opencv2/video/tracking.hpp>

namespace media {

namespace {

// 8-bit luminance of the picture's premultiplied colours (over black).
cv::Mat luminance(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cv::Mat gray(argb.height(), argb.width(), CV_8UC1);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* out = gray.ptr<uchar>(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = in[x];
            // The weights add up to 256, so the shift divides by 256 with rounding; white (255,
            // 255, 255) gives (255 * 256 + 128) >> 8 = 255.
            out[x] =
                static_cast<uchar>((qRed(p) * 77 + qGreen(p) * 150 + qBlue(p) * 29 + 128) >> 8);
        }
    }
    return gray;
}

// DIS works on patches of 8 pixels and pyramids of them.
constexpr int minimumSide = 16;

} // namespace

std::optional<FlowField> OpticalFlow::compute(const QImage& from, const QImage& to,
                                              QString* error) {
    const auto failed = [&](const QString& why) -> std::optional<FlowField> {
        if (error) {
            *error = QStringLiteral("optical flow: %1").arg(why);
        }
        return std::nullopt;
    };
    if (from.isNull() || to.isNull()) {
        return failed(QStringLiteral("a picture is empty"));
    }
    if (from.size() != to.size()) {
        return failed(QStringLiteral("the pictures differ in size (%1 x %2 and %3 x %4)")
                          .arg(from.width())
                          .arg(from.height())
                          .arg(to.width())
                          .arg(to.height()));
    }
    // Both pictures have the same size by now, so checking `from` is enough.
    if (from.width() < minimumSide || from.height() < minimumSide) {
        return failed(
            QStringLiteral("the pictures are smaller than %1 x %1 pixels").arg(minimumSide));
    }

    cv::Mat flow;
    try {
        cv::Ptr<cv::DISOpticalFlow> dis =
            cv::DISOpticalFlow::create(cv::DISOpticalFlow::PRESET_MEDIUM);
        // OpenCV reports failures by throwing cv::Exception, which is turned into an error message
        // here.
        dis->calc(luminance(from), luminance(to), flow);
    } catch (const cv::Exception& e) {
        return failed(QString::fromStdString(e.what()));
    }
    // Anything other than one float pair per input pixel is treated as a failure.
    if (flow.type() != CV_32FC2 || flow.cols != from.width() || flow.rows != from.height()) {
        return failed(QStringLiteral("no flow was computed"));
    }

    FlowField field;
    field.width = flow.cols;
    field.height = flow.rows;
    // Rows follow one another, so pixel (x, y) lands at y * width + x; at width 640, pixel (3, 2)
    // is at 1283.
    const size_t count = static_cast<size_t>(field.width) * static_cast<size_t>(field.height);
    field.dx.resize(count);
    field.dy.resize(count);
    size_t i = 0;
    for (int y = 0; y < flow.rows; ++y) {
        const auto* row = flow.ptr<cv::Vec2f>(y);
        for (int x = 0; x < flow.cols; ++x, ++i) {
            field.dx[i] = row[x][0];
            field.dy[i] = row[x][1];
        }
    }
    return field;
}

} // namespace media
