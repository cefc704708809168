#include "model/TolerantIniReader.h"

#include <algorithm>

namespace {

const QByteArray dataPrefix = QByteArrayLiteral("@ByteArray(");

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

char simpleEscape(char c) {
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

// Keys and section names escape what is not plain: %XX for a Latin-1
// character, %UXXXX for any other.
QString unescapedName(const QByteArray& name) {
    const QByteArray text = name.trimmed();
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool wide = text.at(i) == '%' && i + 1 < text.size() && text.at(i + 1) == 'U';
        const qsizetype digits = wide ? 4 : 2;
        const qsizetype first = i + (wide ? 2 : 1);
        unsigned code = 0;
        bool escaped = text.at(i) == '%' && first + digits <= text.size();
        for (qsizetype d = first; escaped && d < first + digits; ++d) {
            escaped = hexDigit(text.at(d)) >= 0;
            code = (code << 4) | unsigned(std::max(hexDigit(text.at(d)), 0));
        }
        if (escaped) {
            result += QChar(char16_t(code));
            i = first + digits;
        } else {
            result += QLatin1Char(text.at(i));
            ++i;
        }
    }
    return result;
}

// One value, up to the end of its line. Each escape stands for one byte (its
// value's low byte, as QSettings's Latin-1 byte arrays have it); every other
// byte stands for itself.
QByteArray unescapedValue(const QByteArray& text) {
    QByteArray value;
    value.reserve(text.size());
    bool quoted = false;
    qsizetype keep = 0; // bytes at the end that trailing spaces may not take
    qsizetype i = 0;
    while (i < text.size() && isSpace(text.at(i))) {
        ++i;
    }
    while (i < text.size()) {
        const char c = text.at(i++);
        if (c == '"') {
            quoted = !quoted;
            keep = value.size();
            continue;
        }
        if (c != '\\') {
            value += c;
            if (quoted) {
                keep = value.size();
            }
            continue;
        }
        if (i >= text.size()) {
            break;
        }
        const char e = text.at(i++);
        if (const char simple = simpleEscape(e)) {
            value += simple;
        } else if (e == 'x') {
            unsigned code = 0;
            const qsizetype digits = i;
            while (i < text.size() && hexDigit(text.at(i)) >= 0) {
                code = ((code << 4) | unsigned(hexDigit(text.at(i++)))) & 0xFFFF;
            }
            if (i > digits) {
                value += char(code & 0xFF);
            }
        } else if (e >= '0' && e <= '7') {
            unsigned code = unsigned(e - '0');
            while (i < text.size() && text.at(i) >= '0' && text.at(i) <= '7') {
                code = ((code << 3) | unsigned(text.at(i++) - '0')) & 0xFFFF;
            }
            value += char(code & 0xFF);
        }
        // Any other escaped character is dropped, as QSettings drops it.
        keep = value.size();
    }
    qsizetype end = value.size();
    while (end > keep && isSpace(value.at(end - 1))) {
        --end;
    }
    value.truncate(end);
    return value;
}

} // namespace

QMap<QString, QByteArray> TolerantIniReader::dataValues(const QByteArray& text) {
    QMap<QString, QByteArray> values;
    bool topLevel = true;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        qsizetype start = 0;
        while (start < line.size() && isSpace(line.at(start))) {
            ++start;
        }
        if (start == line.size() || line.at(start) == ';') {
            continue;
        }
        const qsizetype equals = line.indexOf('=', start);
        // A section header, also one that junk in front of it has joined.
        const bool joined = equals < 0 && line.endsWith(']') && line.contains('[');
        if (line.at(start) == '[' || joined) {
            const qsizetype open = joined ? line.lastIndexOf('[') : start;
            const qsizetype close = line.indexOf(']', open);
            if (close > open) {
                const QString section = unescapedName(line.mid(open + 1, close - open - 1));
                topLevel = section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0;
            }
            continue;
        }
        if (!topLevel || equals < 0) {
            continue;
        }
        const QString key = unescapedName(line.mid(start, equals - start));
        QByteArray value = unescapedValue(line.mid(equals + 1));
        if (key.isEmpty() || !value.startsWith(dataPrefix)) {
            continue;
        }
        value.remove(0, dataPrefix.size());
        // A file cut short loses the closing parenthesis, not the data before it.
        if (value.endsWith(')')) {
            value.chop(1);
        }
        values.insert(key, value);
    }
    return values;
}
