/*
 * Runs one forecast GET through a given network manager and hands the decoded reading, or none, to
 * a completion callback. The reply is parented to the fetch and tracked by a guarded pointer.
 * Clearing that pointer before either teardown marks the fetch as finished or cancelled, so the
 * other path then does nothing.
 */
#include "home/WeatherFetch.h"

#include "home/WeatherForecast.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

WeatherFetch::WeatherFetch(QNetworkAccessManager& network, const QUrl& url,
                           std::chrono::milliseconds transferTimeout, Completion completion,
                           QObject* parent)
    : QObject(parent), m_completion(std::move(completion)) {
    QNetworkRequest request(url);
    request.setTransferTimeout(int(transferTimeout.count()));
    // A redirect is not the answer: only the forecast's own 200 counts, and a
    // loopback test host can never send the request elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    m_reply = network.get(request);
    // Parenting ties the reply's lifetime to the fetch if the fetch is destroyed before
    // deleteLater runs.
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::finished, this, &WeatherFetch::replyFinished);
}

WeatherFetch::~WeatherFetch() {
    cancel();
}

void WeatherFetch::cancel() {
    m_completion = nullptr;
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        // Disconnecting before abort keeps the finished signal that abort emits from reaching
        // replyFinished.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void WeatherFetch::replyFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply) {
        return;
    }
    m_reply = nullptr;
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    std::optional<WeatherCurrent> result;
    if (reply->error() == QNetworkReply::NoError && status.isValid() && status.toInt() == 200) {
        result = WeatherForecast::decode(reply->readAll());
    }
    // Exchanging first clears the stored callback, so a completion that cancels or re-enters
    // cannot run it twice.
    if (Completion completion = std::exchange(m_completion, nullptr)) {
        completion(result);
    }
    deleteLater();
}

QNetworkAccessManager& WeatherFetch::sharedNetwork() {
    static QPointer<QNetworkAccessManager> network;
    if (!network) {
        network = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return *network;
}
