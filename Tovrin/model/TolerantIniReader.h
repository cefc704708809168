#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Reads the data values (written "@ByteArray(...)") out of the raw text of a
// settings file that QSettings could not read whole. QSettings lets one stray
// quote carry a value across line breaks and over every line after it; this
// reader takes each line on its own and keeps what it can parse, so a damaged
// line costs only itself.
//
// Within a line it follows the INI value syntax that QSettings writes: quoted
// runs, backslash escapes (\" \\ \n \xhh, octal...) and spaces trimmed around
// unquoted text. It forgives what QSettings would not: a quote left open, a
// missing closing parenthesis (a file cut short), stray bytes.
class TolerantIniReader {
public:
    // Every key of the top-level ("General") section that holds a data value,
    // with its bytes; a key written twice keeps its last value, as in QSettings.
    static QMap<QString, QByteArray> dataValues(const QByteArray& text);
};
