/*
 * Tests PictureSequence's numbered file names, reading a numbered series, and writing frames as
 * PNG, including writing into a pipe. Also tests PictureFile, which opens a single picture lazily.
 * Pictures come back as CompactImage handles whose size is known when opened and whose pixels are
 * decoded on request into premultiplied ARGB. Errors are expected to name the file involved.
 */
#include "platform/media/PictureFile.h"
#include "platform/media/PictureSequence.h"

#include "TestFrames.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace media;
using media::test::drawFrame;
using media::test::readAll;
using media::test::writeAll;

TEST(PictureSequence, FileNamesFollowTheNumberFormat) {
    const struct {
        const char* format;
        int index;
        const char* expected;
    } cases[] = {
        {"feed_%03d", 7, "feed_007"},
        {"feed_%03d", 240, "feed_240"},
        {"flow-%03d", 118, "flow-118"},
        {"frame_%04d", 431, "frame_0431"},
        {"%d", 12, "12"},
        {"100%%_%d", 3, "100%_3"},
        {"feed", 1, ""},
        {"%s", 1, ""},
        {"%d_%d", 1, ""},
        {"%x", 1, ""},
        {"feed_%", 1, ""},
        {"%04", 1, ""},
    };
    // A format needs exactly one %d with an optional zero-padded width, and %% gives a literal %.
    // Any other format gives an empty name: "%d_%d" has two conversions, and "%04" lacks its d.
    for (const auto& c : cases) {
        EXPECT_EQ(PictureSequence::fileName(QString::fromLatin1(c.format), c.index),
                  QString::fromLatin1(c.expected))
            << c.format;
    }
}

TEST(PictureSequence, ReadsNumberedPicturesInOrderAndNamesAMissingOne) {
    QTemporaryDir dir;
    for (int i = 0; i < 3; ++i) {
        // arg(i, 3, 10, '0') gives 000, 001 and 002, which matches feed_%03d.
        ASSERT_TRUE(PictureSequence::writePng(
            dir.filePath(QStringLiteral("feed_%1.png").arg(i, 3, 10, QLatin1Char('0'))),
            drawFrame(i), nullptr));
    }
    QString error;
    auto pictures = PictureSequence::open(dir.path(), QStringLiteral("feed_%03d"), 3, &error);
    ASSERT_TRUE(pictures) << error.toStdString();
    ASSERT_EQ(pictures->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const stage::CompactImagePtr& picture = (*pictures)[i];
        EXPECT_EQ(picture->index(), i);
        EXPECT_EQ(picture->pixelSize(), QSize(64, 48));
        EXPECT_TRUE(picture->sourceName().endsWith(QStringLiteral("feed_00%1.png").arg(i)));
        std::optional<QImage> image = picture->decode(&error);
        ASSERT_TRUE(image) << error.toStdString();
        EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(*image, drawFrame(i));
    }

    // Asking for four pictures fails at the first missing one, and the error names it.
    EXPECT_FALSE(PictureSequence::open(dir.path(), QStringLiteral("feed_%03d"), 4, &error));
    EXPECT_TRUE(error.contains(dir.filePath("feed_003.png"))) << error.toStdString();
    EXPECT_FALSE(PictureSequence::open(dir.path(), QStringLiteral("feed"), 3, &error));
}

TEST(PictureSequence, WritesFourDigitFramesKeepingTransparency) {
    QTemporaryDir dir;
    writeAll(dir.filePath("frame_0012.png"), QByteArray("old"));
    writeAll(dir.filePath("notes.txt"), QByteArray("keep me"));
    QString error;
    // writeFrame names files frame_%04d.png, so 12 becomes frame_0012.png, which replaces the old
    // file, while notes.txt is left as it was.
    ASSERT_TRUE(PictureSequence::writeFrame(dir.path(), 12, drawFrame(3), &error))
        << error.toStdString();
    ASSERT_TRUE(PictureSequence::writeFrame(dir.path(), 431, drawFrame(4), &error));
    QImage read(dir.filePath("frame_0012.png"));
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32_Premultiplied), drawFrame(3));
    EXPECT_TRUE(QFile::exists(dir.filePath("frame_0431.png")));
    EXPECT_EQ(readAll(dir.filePath("notes.txt")), QByteArray("keep me"));

    // A missing folder fails, and the error carries the full frame path.
    EXPECT_FALSE(PictureSequence::writeFrame(dir.filePath("missing"), 0, drawFrame(0), &error));
    EXPECT_TRUE(error.contains("missing/frame_0000.png")) << error.toStdString();
}

TEST(PictureSequence, APipeIsWrittenIntoNotReplaced) {
    // A path that names a pipe or a device (/dev/null) cannot be replaced by
    // a file, and must not be: the picture goes into it.
    QTemporaryDir dir;
    const QString pipe = dir.filePath("picture.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Open for reading first, without waiting for a writer; the picture is
    // small enough for the pipe's buffer, so writing it does not wait either.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    QString error;
    EXPECT_TRUE(PictureSequence::writePng(pipe, drawFrame(2), &error)) << error.toStdString();
    QByteArray received(64 * 1024, '\0');
    const ssize_t length = ::read(reader, received.data(), std::size_t(received.size()));
    ::close(reader);
    // A failed read returns -1, which is clamped to an empty buffer so the image comparison fails
    // rather than resizing to a negative length.
    received.resize(std::max<qsizetype>(length, 0));
    EXPECT_EQ(
        QImage::fromData(received, "png").convertToFormat(QImage::Format_ARGB32_Premultiplied),
        drawFrame(2));
    // QDir::System lists the pipe itself. It must be the only entry, so no file replaced it and
    // nothing else was left beside it.
    EXPECT_FALSE(QFileInfo(pipe).isFile());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"picture.png"});
}

TEST(PictureFile, SizeComesFromTheHeaderAndDecodingIsDeferred) {
    QTemporaryDir dir;
    const QString png = dir.filePath("still.png");
    // A 40 x 30 PNG with alpha and a 50 x 20 opaque JPEG cover both kinds of file.
    ASSERT_TRUE(PictureSequence::writePng(png, drawFrame(1, QSize(40, 30)), nullptr));
    QImage opaque(50, 20, QImage::Format_RGB32);
    opaque.fill(QColor(10, 200, 30));
    const QString jpeg = dir.filePath("room.jpg");
    ASSERT_TRUE(opaque.save(jpeg, "JPEG"));

    QString error;
    auto jpegPicture = PictureFile::open(jpeg, &error);
    ASSERT_TRUE(jpegPicture) << error.toStdString();
    EXPECT_EQ(jpegPicture->pixelSize(), QSize(50, 20));
    // Even an opaque JPEG decodes into the premultiplied format.
    EXPECT_EQ(jpegPicture->decode()->format(), QImage::Format_ARGB32_Premultiplied);

    // Damage everything after the header: opening still works, drawing fails.
    QByteArray bytes = readAll(png);
    const int data = bytes.indexOf("IDAT");
    ASSERT_GT(data, 0);
    // Everything after the IDAT type is overwritten with the same length of filler, leaving the
    // header that holds the size intact.
    bytes.replace(data + 4, bytes.size() - data - 4, QByteArray(bytes.size() - data - 4, '\x5a'));
    writeAll(png, bytes);
    auto picture = PictureFile::open(png, &error);
    ASSERT_TRUE(picture) << error.toStdString();
    EXPECT_EQ(picture->pixelSize(), QSize(40, 30));
    EXPECT_EQ(picture->index(), 0);
    EXPECT_FALSE(picture->decode(&error));
    EXPECT_TRUE(error.contains(png)) << error.toStdString();
}

TEST(PictureFile, OpenErrorsNameTheFile) {
    QTemporaryDir dir;
    writeAll(dir.filePath("notes.png"), QByteArray("not a picture at all"));
    for (const char* name : {"missing.png", "notes.png"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QString error;
        // A missing file and a file that is not a picture must both fail, with the path in the
        // error.
        EXPECT_FALSE(PictureFile::open(path, &error)) << name;
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(PictureFile::open(dir.path(), &error)); // a folder is not a picture
}
