/*
 * Builds numbered file names from a small printf-style format, opens a run of such PNG files as
 * PictureFile headers, and writes PNGs. Writing encodes into a byte array first, then writes
 * through an OutputFile whose commit makes the file appear. At each failing step the path and the
 * reason go into error.
 */
#include "platform/media/PictureSequence.h"

#include "platform/media/OutputFile.h"
#include "platform/media/PictureFile.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>

namespace media {

QString PictureSequence::fileName(const QString& nameFormat, int index) {
    // A tiny printf subset, parsed here rather than handed to a formatting
    // function, so a format text can never read arguments that are not there.
    QString result;
    // Counts integer fields; none or a second one makes the result empty.
    int fields = 0;
    for (qsizetype i = 0; i < nameFormat.size(); ++i) {
        const QChar c = nameFormat[i];
        if (c != u'%') {
            result += c;
            continue;
        }
        // "%%" gives a literal percent sign and uses no field.
        if (i + 1 < nameFormat.size() && nameFormat[i + 1] == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        int width = 0;
        bool zeroPad = false;
        // Accepted: %d, %Nd, %0d, %0Nd with N a single digit. "feed_%03d" with index 7 sets
        // zeroPad and width 3, giving "feed_007"; "%12d" fails because only one width digit is
        // read, leaving '2' where 'd' must be.
        if (j < nameFormat.size() && nameFormat[j] == u'0') {
            zeroPad = true;
            ++j;
        }
        if (j < nameFormat.size() && nameFormat[j].isDigit()) {
            width = nameFormat[j].digitValue();
            ++j;
        }
        // Any other conversion, a trailing '%', or a second field ends the parse with empty text.
        if (j >= nameFormat.size() || nameFormat[j] != u'd' || ++fields > 1) {
            return QString();
        }
        // The width only pads and never cuts: "%03d" with 1234 gives "1234".
        result += QStringLiteral("%1").arg(index, width, 10, QChar(zeroPad ? u'0' : u' '));
        i = j;
    }
    return fields == 1 ? result : QString();
}

std::optional<std::vector<stage::CompactImagePtr>>
PictureSequence::open(const QString& folder, const QString& nameFormat, int count, QString* error) {
    // Index 0 only tests the format, since a format that works for one index works for every
    // index.
    if (fileName(nameFormat, 0).isEmpty() || count < 0) {
        if (error) {
            *error = QStringLiteral("%1: invalid picture sequence \"%2\" of %3 pictures")
                         .arg(folder, nameFormat)
                         .arg(count);
        }
        return std::nullopt;
    }
    const QDir dir(folder);
    std::vector<stage::CompactImagePtr> pictures;
    pictures.reserve(static_cast<size_t>(count));
    // The first file that fails stops the whole sequence, with the message naming that file;
    // pictures already opened are dropped.
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(fileName(nameFormat, i) + QStringLiteral(".png"));
        std::shared_ptr<const PictureFile> picture = PictureFile::open(path, error, i);
        if (!picture) {
            return std::nullopt;
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

bool PictureSequence::writeFrame(const QString& folder, int index, const QImage& frame,
                                 QString* error) {
    // Index 7 gives frame_0007.png; past 9999 the number simply grows wider.
    return writePng(QDir(folder).filePath(fileName(QStringLiteral("frame_%04d"), index) +
                                          QStringLiteral(".png")),
                    frame, error);
}

std::optional<QByteArray> PictureSequence::encodePng(const QImage& image, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The short-circuit keeps a null image from ever reaching the writer.
    if (image.isNull() || !writer.write(image)) {
        if (error) {
            *error = image.isNull()
                         ? QStringLiteral("no picture to write")
                         : QStringLiteral("cannot encode the PNG: %1").arg(writer.errorString());
        }
        return std::nullopt;
    }
    return bytes;
}

bool PictureSequence::writePng(const QString& path, const QImage& image, QString* error) {
    // Encoded in memory first: the encoder then never meets a failing disk,
    // whose reason it would lose (and print on its own), and the file's own
    // error says why a write failed.
    QString why;
    const std::optional<QByteArray> png = encodePng(image, &why);
    if (!png) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(path, why);
        }
        return false;
    }
    OutputFile file(path);
    // The same errorString covers a failed open and a failed write.
    if (!file.open() || !file.write(png->constData(), png->size())) {
        if (error) {
            *error = QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
        }
        return false;
    }
    // Only commit makes the finished file appear at path, so its failure is reported separately as
    // "cannot save".
    if (!file.commit()) {
        if (error) {
            *error = QStringLiteral("%1: cannot save: %2").arg(path, file.errorString());
        }
        return false;
    }
    return true;
}

} // namespace media
