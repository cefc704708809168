/*
 * Checks TolerantIniReader::dataValues, which pulls the @ByteArray values of the top-level section
 * out of raw INI text line by line. It also checks how QSettingsStore judges a file. One test
 * writes values with QSettings and expects each one back byte for byte. The other feeds hand-made
 * damaged text and checks what the key still yields.
 */
#include "model/TolerantIniReader.h"
#include "model/QSettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// All 256 byte values in order, so every escape QSettings may write has to be read back.
QByteArray everyByte() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        bytes += char(b);
    }
    return bytes;
}
} // namespace

// Whatever bytes QSettings writes as a data value, the reader gives back, and
// a file QSettings wrote counts as sound: no copy of it is made.
TEST(TolerantIniReader, ReadsBackWhatQSettingsWrote) {
    // The escape.then.hex literal is split so a hex escape does not run into the hex digits after
    // it, and the length 7 keeps its embedded zero byte.
    const QMap<QString, QByteArray> written = {
        {"household.v1", R"({"active":{"name":"Pip \"2\", the; best","id":"A-B"},"memories":[]})"},
        {"every.byte", everyByte()},
        {"escape.then.hex", QByteArray("\x01"
                                       "1f\x7f"
                                       "a\0b",
                                       7)},
        {"spaces", "  both ends  "},
        {"brackets", "[General]\n[x]=y"},
        {"empty", ""},
        {"caf\xc3\xa9 key", "caf\xc3\xa9"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    {
        QSettings settings(path, QSettings::IniFormat);
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            settings.setValue(it.key(), it.value());
        }
        // A plain string and a value inside a group: neither is a top-level data value, so the
        // reader must leave both out.
        settings.setValue("text", "not data");
        settings.setValue("group/inner", QByteArray("elsewhere"));
    }
    // The QSettings scope has ended, so its destructor has written the file before it is opened
    // here.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QMap<QString, QByteArray> read = TolerantIniReader::dataValues(file.readAll());
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        EXPECT_EQ(read.value(it.key()), it.value()) << qPrintable(it.key());
    }
    EXPECT_FALSE(read.contains("text"));
    EXPECT_FALSE(read.contains("inner")) << "only the top-level section";

    QSettingsStore store(path);
    EXPECT_EQ(store.condition(), SettingsStore::Condition::sound);
    EXPECT_EQ(store.keptCopy(), "");
    // A file QSettings wrote itself is judged sound, so no copy is kept and nothing is salvaged.
    EXPECT_FALSE(store.salvagedData("household.v1"));
}

// Each line stands on its own: what a damaged line or its neighbours do to
// QSettings does not reach the lines that are whole.
TEST(TolerantIniReader, KeepsWhatADamagedFileStillHolds) {
    const struct {
        const char* what;
        QByteArray text;
        QByteArray expected; // under "key"; empty: none
    } cases[] = {
        {"a quote left open on the line before", "a=1\"\nkey=@ByteArray(x)\n", "x"},
        {"a quote left open on its own line", "key=\"@ByteArray(x\\\"y)\n", "x\"y"},
        {"junk joined to the section header", "\x01\x02 junk[General]\nkey=@ByteArray(x)\n", "x"},
        {"cut before the closing parenthesis", "key=\"@ByteArray({\\\"a\\\":1}", "{\"a\":1}"},
        {"Windows line ends", "[General]\r\nkey=@ByteArray(x)\r\n", "x"},
        {"written twice: the last one", "key=@ByteArray(x)\nkey=@ByteArray(y)\n", "y"},
        {"comments and lines without a value", "; key=@ByteArray(no)\nkey\nkey=@ByteArray(x)\n",
         "x"},
        {"escapes", "key=@ByteArray(\\x41\\102\\n\\q\\x)", "AB\n"},
        {"another section", "[Other]\nkey=@ByteArray(x)\n", ""},
        {"plain text", "key=x\n", ""},
    };
    // A quote left open does not spread to later lines. Junk before a header and Windows line ends
    // are tolerated. A repeated key keeps its last value, and a value cut before its closing
    // parenthesis is still kept. For escapes, \x41 and octal \102 give A and B, and \n gives a
    // newline, while \q and a bare \x are dropped.
    for (const auto& c : cases) {
        const QMap<QString, QByteArray> values = TolerantIniReader::dataValues(c.text);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(values.contains("key")) << c.what;
        } else {
            EXPECT_EQ(values.value("key"), c.expected) << c.what;
        }
    }
}
