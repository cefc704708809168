/*
 * Turns the raw bytes of an update feed into checked releases in two passes. The XML pass walks
 * rss, then the first channel, then each item, and collects each item's strings unchanged through
 * readItem. The second pass converts every collected item into an AppcastItem. It rejects the
 * whole feed at the first item that fails a check, so a caller gets all releases or none, with the
 * reason written through fail. newerThan then chooses among the releases that were accepted.
 */
#include "app/update/AppcastFeed.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

const QString AppcastFeed::sparkleNamespace =
    QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

namespace {

// An item's text as read, before any conversion. hasEnclosure tells a missing enclosure apart from
// one whose attributes were all absent or empty.
struct RawItem {
    QString title;
    QString notes;
    QString version;
    QString shortVersion;
    QString url;
    QString length;
    QString signature;
    bool hasEnclosure = false;
};

// Returns false so callers can use it in a return, though parse calls it and then returns nullopt.
// A null error pointer drops the text.
bool fail(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
    return false;
}

// Reads one item's children up to its end tag. Plain title, description and enclosure count only
// without a namespace; version and shortVersionString count only in the Sparkle namespace, so a
// bare <version> is skipped. Returns false on a second enclosure or a reader error; parse tells
// the two apart with hasError.
bool readItem(QXmlStreamReader& xml, RawItem& item) {
    while (xml.readNextStartElement()) {
        const bool sparkle = xml.namespaceUri() == AppcastFeed::sparkleNamespace;
        const QStringView name = xml.name();
        if (xml.namespaceUri().isEmpty() && name == u"title") {
            item.title = xml.readElementText().trimmed();
        } else if (xml.namespaceUri().isEmpty() && name == u"description") {
            item.notes = xml.readElementText().trimmed();
        } else if (sparkle && name == u"version") {
            item.version = xml.readElementText().trimmed();
        } else if (sparkle && name == u"shortVersionString") {
            item.shortVersion = xml.readElementText().trimmed();
        } else if (xml.namespaceUri().isEmpty() && name == u"enclosure") {
            if (item.hasEnclosure) {
                return false; // which one would be the release?
            }
            item.hasEnclosure = true;
            const QXmlStreamAttributes attributes = xml.attributes();
            item.url = attributes.value(QString(), QStringLiteral("url")).toString();
            item.length = attributes.value(QString(), QStringLiteral("length")).toString();
            item.signature =
                attributes.value(AppcastFeed::sparkleNamespace, QStringLiteral("edSignature"))
                    .toString();
            const QString version =
                attributes.value(AppcastFeed::sparkleNamespace, QStringLiteral("version"))
                    .toString();
            // The enclosure attribute fills in only an empty version. A <sparkle:version> element
            // after the enclosure still replaces it, because that branch assigns without checking.
            if (item.version.isEmpty()) {
                item.version = version.trimmed();
            }
            // Skips the enclosure's children so the loop resumes at the item's next sibling.
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    // False here means the reader failed partway through the item, for example on a mismatched
    // tag.
    return !xml.hasError();
}

} // namespace

std::optional<QVersionNumber> AppcastFeed::version(const QString& text) {
    // One to four dot-separated groups of 1 to 9 digits: "1.2.3" matches; "v1.2", "1.2-beta",
    // "1..2" and "" do not. Nine digits stay below the int range of a version segment.
    static const QRegularExpression dotted(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"));
    if (!dotted.match(text).hasMatch()) {
        return std::nullopt;
    }
    return QVersionNumber::fromString(text);
}

std::optional<AppcastFeed> AppcastFeed::parse(const QByteArray& document, qint64 maxLength,
                                              QString* error) {
    QXmlStreamReader xml(document);
    std::vector<RawItem> raw;
    // Only the local name is checked, for rss here and for channel and item below.
    if (!xml.readNextStartElement() || xml.name() != u"rss") {
        fail(error, QStringLiteral("not an RSS document"));
        return std::nullopt;
    }
    bool sawChannel = false;
    while (xml.readNextStartElement()) {
        // Only the first channel is read. Later channels and other children of rss are skipped
        // whole.
        if (xml.name() != u"channel" || sawChannel) {
            xml.skipCurrentElement();
            continue;
        }
        sawChannel = true;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"item") {
                xml.skipCurrentElement();
                continue;
            }
            RawItem item;
            if (!readItem(xml, item)) {
                fail(error, xml.hasError() ? xml.errorString()
                                           : QStringLiteral("a release with two downloads"));
                return std::nullopt;
            }
            raw.push_back(item);
        }
    }
    // Whatever follows the document must be nothing but white space.
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
    }
    if (xml.hasError()) {
        fail(error, xml.errorString());
        return std::nullopt;
    }
    // A channel with no items is accepted and gives an empty feed.
    if (!sawChannel) {
        fail(error, QStringLiteral("no channel"));
        return std::nullopt;
    }

    AppcastFeed feed;
    for (const RawItem& item : raw) {
        AppcastItem release;
        // A missing version reads as empty text, which the pattern rejects, so it fails here too.
        const auto number = version(item.version);
        if (!number) {
            fail(error, QStringLiteral("a release without a version"));
            return std::nullopt;
        }
        release.version = *number;
        // For example, shortVersion "1.2" with version "102" shows "1.2"; without a short version
        // "102" is shown.
        release.displayVersion = item.shortVersion.isEmpty() ? item.version : item.shortVersion;
        release.title = item.title;
        release.notes = item.notes;
        // StrictMode makes a URL with disallowed characters invalid. A relative one such as
        // "Fennow.zip" is refused below, since nothing resolves it against the feed's address.
        release.url = QUrl(item.url, QUrl::StrictMode);
        bool lengthOk = false;
        // lengthOk stays false for empty or non-numeric text such as "12kB".
        release.length = item.length.toLongLong(&lengthOk);
        // On a Base64 error the result is empty rather than partly decoded, so the 64-byte check
        // below rejects it.
        release.signature = QByteArray::fromBase64(item.signature.toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors);
        if (!item.hasEnclosure || !release.url.isValid() || release.url.isRelative()) {
            fail(error, QStringLiteral("a release without a download"));
            return std::nullopt;
        }
        // With a maxLength of 1 GiB, lengths of "0", "-5" or 2 GiB are all refused.
        if (!lengthOk || release.length <= 0 || release.length > maxLength) {
            fail(error, QStringLiteral("a release of no size or too large"));
            return std::nullopt;
        }
        // An Ed25519 signature is 64 bytes. Only the size is checked here; the signature itself is
        // checked against the downloaded file.
        if (release.signature.size() != 64) {
            fail(error, QStringLiteral("a release without a signature"));
            return std::nullopt;
        }
        feed.m_items.push_back(release);
    }
    return feed;
}

std::optional<AppcastItem> AppcastFeed::newerThan(const QVersionNumber& current) const {
    const AppcastItem* newest = nullptr;
    for (const AppcastItem& item : m_items) {
        if (!newest || item.version > newest->version) {
            newest = &item;
        }
    }
    if (!newest || newest->version <= current) {
        return std::nullopt;
    }
    return *newest;
}
