#pragma once

#include <QUrl>

// Where the updater may fetch from: HTTPS anywhere, plain HTTP only to this
// machine (a test's loopback server). A redirect is followed only to a place
// it may fetch from, and never from HTTPS down to HTTP.
class UpdateUrlPolicy {
public:
    UpdateUrlPolicy() = delete;

    static bool allows(const QUrl& url);
    static bool allowsRedirect(const QUrl& from, const QUrl& to);
    static bool isLoopback(const QString& host);
};
