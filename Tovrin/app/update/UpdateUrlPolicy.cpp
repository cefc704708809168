/*
 * Decides from a URL's scheme and host whether the updater may fetch it or follow a redirect to
 * it.
 */
#include "app/update/UpdateUrlPolicy.h"

#include <QHostAddress>

bool UpdateUrlPolicy::isLoopback(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool UpdateUrlPolicy::allows(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("https") ||
           (scheme == QStringLiteral("http") && isLoopback(url.host()));
}

bool UpdateUrlPolicy::allowsRedirect(const QUrl& from, const QUrl& to) {
    // A redirect from https to http is refused even when allows would accept the loopback target.
    const bool downgrade = from.scheme().toLower() == QStringLiteral("https") &&
                           to.scheme().toLower() != QStringLiteral("https");
    return allows(to) && !downgrade;
}
