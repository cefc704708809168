#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

#include <optional>
#include <vector>

// One release in an update feed.
struct AppcastItem {
    QVersionNumber version;
    QString displayVersion; // the short version string, else the version
    QString title;
    QString notes;        // plain text
    QUrl url;             // the download
    qint64 length = 0;    // its size in bytes, as the feed states it
    QByteArray signature; // Ed25519, detached, over the whole download
};

// An update feed: an RSS 2.0 document with Sparkle's namespace, one <item>
// per release, each with an <enclosure url= length= sparkle:edSignature=> and
// a version (<sparkle:version>, or the enclosure's sparkle:version).
class AppcastFeed {
public:
    static const QString sparkleNamespace;

    // The feed's releases; an error text for anything that is not such a
    // document. A release without a numeric version, a download URL, a size
    // from 1 to maxLength or a 64-byte signature makes the feed malformed.
    static std::optional<AppcastFeed> parse(const QByteArray& document, qint64 maxLength,
                                            QString* error = nullptr);
    // A dotted numeric version ("0.1.0", "1.2"); nothing for anything else.
    static std::optional<QVersionNumber> version(const QString& text);

    const std::vector<AppcastItem>& items() const { return m_items; }
    // The newest release, when it is newer than `current`.
    std::optional<AppcastItem> newerThan(const QVersionNumber& current) const;

private:
    std::vector<AppcastItem> m_items;
};
