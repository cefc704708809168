#pragma once

#include "home/WeatherCurrent.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// One GET of the forecast: an answer counts only with HTTP status 200 exactly
// and a body that decodes strictly; everything else (transport error, time-out
// after `transferTimeout` without data, another status, a redirect, a bad
// body) is a failure. A finished fetch reports once and deletes itself later;
// cancelling, or destroying the fetch, aborts the request and reports nothing.
class WeatherFetch : public QObject {
    Q_OBJECT
public:
    // The decoded reading, or none for a failure.
    using Completion = std::function<void(std::optional<WeatherCurrent>)>;

    WeatherFetch(QNetworkAccessManager& network, const QUrl& url,
                 std::chrono::milliseconds transferTimeout, Completion completion,
                 QObject* parent = nullptr);
    ~WeatherFetch() override;

    void cancel();
    bool isRunning() const { return m_reply != nullptr; }

    // The process-wide network access, made on first use and ended with the
    // application object.
    static QNetworkAccessManager& sharedNetwork();

private:
    void replyFinished();

    QPointer<QNetworkReply> m_reply;
    Completion m_completion;
};
