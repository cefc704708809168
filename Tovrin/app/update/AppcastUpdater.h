#pragma once

#include "app/update/AppcastFeed.h"
#include "app/update/UpdateFramework.h"
#include "app/update/UpdatePresenter.h"
#include "model/Clock.h"
#include "model/SettingsStore.h"

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVersionNumber>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Fennow's own update framework. It reads an update feed (see AppcastFeed)
// over HTTPS, offers a newer release in its window, downloads it into a
// folder of its own and verifies its Ed25519 signature before the release is
// offered as ready; a download that fails verification is deleted. Nothing
// downloaded is ever opened, made executable or run: the user is shown the
// folder and installs the release themselves.
//
// Fetches go only where UpdateUrlPolicy allows (a refused address is never
// contacted), follow at most five redirects, each allowed by that policy, and
// stop at a size cap. With automatic checks on (off by default, as are
// automatic downloads) it checks a minute after it starts and then once a
// day; a background check shows nothing unless it finds a release, which
// with automatic downloads on is fetched and verified before it is shown.
class AppcastUpdater : public UpdateFramework {
    Q_OBJECT
public:
    struct Configuration {
        QUrl feedUrl;      // empty: no checks at all
        QString publicKey; // Ed25519, Base64
        QString currentVersion;
        QString downloadFolder;
        qint64 maxFeedBytes = 1 << 20;
        qint64 maxDownloadBytes = qint64(1) << 30;
        int transferTimeoutMs = 30000;
    };
    struct Environment {
        std::shared_ptr<SettingsStore> settings;
        std::unique_ptr<UpdatePresenter> presenter;
        QNetworkAccessManager* network = nullptr; // not owned; nullptr: one of its own
        Clock clock;
        std::function<void(const QUrl&)> openFolder; // default: the desktop's file manager
    };

    static const QString automaticChecksKey;    // "fennow.update.automaticChecks"
    static const QString automaticDownloadsKey; // "fennow.update.automaticDownloads"
    static const QString lastCheckKey;          // "fennow.update.lastCheck"

    AppcastUpdater(Configuration configuration, Environment environment, QObject* parent = nullptr);
    ~AppcastUpdater() override;

    // Whether the feed address and key make checking possible at all.
    bool isConfigured() const override { return m_configured; }

    bool canCheckForUpdates() const override;
    bool automaticallyChecksForUpdates() const override { return m_automaticChecks; }
    void setAutomaticallyChecksForUpdates(bool on) override;
    bool automaticallyDownloadsUpdates() const override { return m_automaticDownloads; }
    void setAutomaticallyDownloadsUpdates(bool on) override;
    void startUpdater() override;
    void checkForUpdates() override;

    // The scheduled check: silent unless a newer release is found.
    void checkInBackground();

private:
    enum class Phase { idle, checking, downloading };

    void setPhase(Phase phase);
    void schedule();
    void fetchFeed(bool userInitiated);
    void feedFinished();
    // By value: the offer that asks for it may be gone once the window moves on.
    void download(AppcastItem release, bool userInitiated);
    void downloadFinished();
    QNetworkReply* get(const QUrl& url, qint64 limit);
    // Why a finished reply brought nothing usable (a refusal of ours, a
    // status other than 200, a network error, `networkFailure` with %1 for
    // the reason); nothing when it succeeded.
    std::optional<QString> replyFailure(QNetworkReply* reply, const QString& networkFailure) const;
    void fail(const QString& message, bool show);
    QString downloadPath(const AppcastItem& release) const;

    Configuration m_configuration;
    Environment m_environment;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    QNetworkAccessManager* m_network;
    std::optional<QByteArray> m_key;
    std::optional<QVersionNumber> m_current;
    bool m_configured = false;
    bool m_started = false;
    bool m_automaticChecks;
    bool m_automaticDownloads;
    Phase m_phase = Phase::idle;
    QTimer m_schedule;

    // The request under way.
    QPointer<QNetworkReply> m_reply;
    bool m_userInitiated = false;
    QString m_refusal; // why the reply was stopped, when it was
    QByteArray m_feed;
    std::optional<AppcastItem> m_release;
    QFile m_part;
    qint64 m_received = 0;
    // Bumped for every new offer or download: older callbacks do nothing.
    quint64 m_generation = 0;
};
