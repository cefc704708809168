/*
 * Runs one update cycle at a time through the phases idle, checking and downloading. A timer or
 * the user starts fetchFeed. feedFinished parses the feed and either offers a newer release
 * through the presenter or, for a background check with automatic downloads on, calls download at
 * once. downloadFinished verifies the file and shows it as ready. Only one reply is under way,
 * held in m_reply, with m_refusal, m_feed, m_part and m_received as its shared state. get puts the
 * same redirect and size checks on every request, and callbacks given to the presenter carry a
 * generation number so that stale ones do nothing.
 */
#include "app/update/AppcastUpdater.h"

#include "app/update/UpdateSignature.h"
#include "app/update/UpdateUrlPolicy.h"

#include <QDesktopServices>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>

const QString AppcastUpdater::automaticChecksKey = QStringLiteral("fennow.update.automaticChecks");
const QString AppcastUpdater::automaticDownloadsKey =
    QStringLiteral("fennow.update.automaticDownloads");
const QString AppcastUpdater::lastCheckKey = QStringLiteral("fennow.update.lastCheck");

namespace {

constexpr int maxRedirects = 5;
// One day in seconds, the unit of clock().seconds and of the stored last-check time.
constexpr double day = 24 * 60 * 60;
constexpr double firstCheckDelay = 60; // seconds after start: never in the way of launching

} // namespace

// m_network reads m_ownNetwork, which works because m_ownNetwork is declared first. The two
// automatic settings are read from the store once, here, and are off when unset.
AppcastUpdater::AppcastUpdater(Configuration configuration, Environment environment,
                               QObject* parent)
    : UpdateFramework(parent), m_configuration(std::move(configuration)),
      m_environment(std::move(environment)),
      m_ownNetwork(m_environment.network ? nullptr : std::make_unique<QNetworkAccessManager>()),
      m_network(m_environment.network ? m_environment.network : m_ownNetwork.get()),
      m_key(UpdateSignature::publicKey(m_configuration.publicKey)),
      m_current(AppcastFeed::version(m_configuration.currentVersion)),
      m_automaticChecks(m_environment.settings->boolean(automaticChecksKey).value_or(false)),
      m_automaticDownloads(m_environment.settings->boolean(automaticDownloadsKey).value_or(false)) {
    // Every piece is needed: a feed address the policy allows, a key that decodes, a dotted
    // current version and a download folder. Otherwise canCheckForUpdates stays false and no check
    // ever starts.
    m_configured = !m_configuration.feedUrl.isEmpty() &&
                   UpdateUrlPolicy::allows(m_configuration.feedUrl) && m_key && m_current &&
                   !m_configuration.downloadFolder.isEmpty();
    if (!m_environment.clock) {
        m_environment.clock = systemClock();
    }
    if (!m_environment.openFolder) {
        m_environment.openFolder = [](const QUrl& folder) { QDesktopServices::openUrl(folder); };
    }
    // Single-shot: feedFinished re-arms it through schedule after each check, and that gives the
    // daily rhythm.
    m_schedule.setSingleShot(true);
    connect(&m_schedule, &QTimer::timeout, this, &AppcastUpdater::checkInBackground);
}

// Disconnecting first keeps the finished signal that abort can send from reaching feedFinished or
// downloadFinished during destruction. An open .part file means a download was cut short, so it is
// removed.
AppcastUpdater::~AppcastUpdater() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
    if (m_part.isOpen()) {
        m_part.remove();
    }
}

// False before startUpdater and while a fetch or a download is under way, so only one request runs
// at a time.
bool AppcastUpdater::canCheckForUpdates() const {
    return m_configured && m_started && m_phase == Phase::idle;
}

// Signals only when the phase change flips whether a check can start, for example idle to
// checking, not checking to downloading.
void AppcastUpdater::setPhase(Phase phase) {
    const bool could = canCheckForUpdates();
    m_phase = phase;
    if (could != canCheckForUpdates()) {
        emit canCheckForUpdatesChanged(canCheckForUpdates());
    }
}

void AppcastUpdater::setAutomaticallyChecksForUpdates(bool on) {
    m_automaticChecks = on;
    m_environment.settings->setBoolean(automaticChecksKey, on);
    m_environment.settings->sync();
    emit automaticallyChecksForUpdatesChanged(on);
    // Turning checks on arms the timer; turning them off stops it, because schedule stops the
    // timer first.
    schedule();
}

void AppcastUpdater::setAutomaticallyDownloadsUpdates(bool on) {
    m_automaticDownloads = on;
    m_environment.settings->setBoolean(automaticDownloadsKey, on);
    m_environment.settings->sync();
    emit automaticallyDownloadsUpdatesChanged(on);
}

// A second call does nothing, so the first check is never pushed back.
void AppcastUpdater::startUpdater() {
    if (m_started) {
        return;
    }
    const bool could = canCheckForUpdates();
    m_started = true;
    if (could != canCheckForUpdates()) {
        emit canCheckForUpdatesChanged(canCheckForUpdates());
    }
    schedule();
}

void AppcastUpdater::schedule() {
    m_schedule.stop();
    if (!m_started || !m_configured || !m_automaticChecks) {
        return;
    }
    const double now = m_environment.clock().seconds;
    const double last = m_environment.settings->number(lastCheckKey).value_or(now - day);
    // The wait is clamped between 60 s and a day. Never checked: last is now minus a day, the wait
    // is 0 and becomes 60 s. Checked 2 hours ago: 22 hours. Overdue by days: 60 s. A last check in
    // the future, after a clock change: one day.
    const double wait = std::clamp(last + day - now, firstCheckDelay, day);
    m_schedule.start(std::chrono::milliseconds(qint64(wait * 1000)));
}

void AppcastUpdater::checkForUpdates() {
    if (!canCheckForUpdates()) {
        return;
    }
    m_environment.presenter->showChecking();
    fetchFeed(true);
}

void AppcastUpdater::checkInBackground() {
    if (canCheckForUpdates()) {
        fetchFeed(false);
    }
}

// UserVerifiedRedirectPolicy holds each redirect until redirectAllowed is sent. A refused redirect
// aborts the reply with m_refusal set, and replyFailure reports that reason before the generic
// network error. Storing the reply in m_reply makes it the one the finished handlers read.
QNetworkReply* AppcastUpdater::get(const QUrl& url, qint64 limit) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setTransferTimeout(m_configuration.transferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Fennow/") + m_configuration.currentVersion);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    // Cleared so that a refusal left by the previous reply is not reported for this one.
    m_refusal.clear();
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (UpdateUrlPolicy::allowsRedirect(reply->url(), target)) {
            emit reply->redirectAllowed();
        } else {
            m_refusal = tr("The update server sent Fennow to an address that is not secure.");
            reply->abort();
        }
    });
    // A declared Content-Length above the limit stops the transfer before the body comes. A body
    // with no declared length is capped by the readyRead handlers.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, limit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit) {
            m_refusal = tr("The update server sent more than Fennow expected.");
            reply->abort();
        }
    });
    return reply;
}

void AppcastUpdater::fetchFeed(bool userInitiated) {
    m_userInitiated = userInitiated;
    m_feed.clear();
    setPhase(Phase::checking);
    QNetworkReply* reply = get(m_configuration.feedUrl, m_configuration.maxFeedBytes);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // Asks for at most one byte past the cap, so going over is seen without buffering more.
        // With a 1 MiB cap and 1 MiB already held, the read asks for 1 byte, and any byte that
        // arrives aborts.
        m_feed += reply->read(m_configuration.maxFeedBytes + 1 - m_feed.size());
        if (m_feed.size() > m_configuration.maxFeedBytes) {
            m_refusal = tr("The update server sent more than Fennow expected.");
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &AppcastUpdater::feedFinished);
}

// Checked in order: our own refusal, then any HTTP status other than 200 (for example "status
// 404"), then a network error. Status 0 means no HTTP answer, and it fails through the second test
// even without a reported error.
std::optional<QString> AppcastUpdater::replyFailure(QNetworkReply* reply,
                                                    const QString& networkFailure) const {
    if (!m_refusal.isEmpty()) {
        return m_refusal;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && status != 200) {
        return tr("The update server answered with status %1.").arg(status);
    }
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        return networkFailure.arg(reply->errorString());
    }
    return std::nullopt;
}

// Always returns to idle, so a check can start again; only the message is optional.
void AppcastUpdater::fail(const QString& message, bool show) {
    setPhase(Phase::idle);
    if (show) {
        m_environment.presenter->showFailure(message);
    }
}

// The guard ignores a finished signal once m_reply is cleared or the reply is gone. The last-check
// time is stored before the result is judged, so a failing server is also tried again only a day
// later.
void AppcastUpdater::feedFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply) {
        return;
    }
    reply->deleteLater();
    m_reply = nullptr;
    const bool show = m_userInitiated;
    m_environment.settings->setNumber(lastCheckKey, m_environment.clock().seconds);
    m_environment.settings->sync();
    schedule();

    if (const auto failure =
            replyFailure(reply, tr("Fennow could not reach the update server: %1"))) {
        fail(*failure, show);
        return;
    }
    QString error;
    const auto feed = AppcastFeed::parse(m_feed, m_configuration.maxDownloadBytes, &error);
    m_feed.clear();
    if (!feed) {
        fail(tr("The update feed could not be read (%1).").arg(error), show);
        return;
    }
    // m_current is set here: canCheckForUpdates needs m_configured, and m_configured needs a
    // version.
    const auto release = feed->newerThan(*m_current);
    setPhase(Phase::idle);
    if (!release) {
        if (show) {
            m_environment.presenter->showUpToDate(m_configuration.currentVersion);
        }
        return;
    }
    // A background find with automatic downloads on is downloaded and verified before anything is
    // shown.
    if (!show && m_automaticDownloads) {
        download(*release, false);
        return;
    }
    // The offer acts only while no later offer or download has bumped the generation, the updater
    // is idle and still exists (the QPointer).
    const quint64 generation = ++m_generation;
    m_environment.presenter->showOffer(
        *release, m_configuration.currentVersion,
        [self = QPointer<AppcastUpdater>(this), release = *release, generation] {
            if (self && self->m_generation == generation && self->m_phase == Phase::idle) {
                self->download(release, true);
            }
        });
}

QString AppcastUpdater::downloadPath(const AppcastItem& release) const {
    // Only the last part of the address, and only plain characters: the
    // feed must not choose where in the file system the download lands.
    QString name = release.url.fileName();
    // For example, "Fennow 1.2+x.tar.gz" becomes "Fennow_1.2_x.tar.gz". A name such as ".." or
    // ".hidden" falls back to the name built from the version, which gets the same replacement.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) {
        name = QStringLiteral("Fennow-%1.update").arg(release.displayVersion);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    }
    return QDir(m_configuration.downloadFolder).filePath(name);
}

void AppcastUpdater::download(AppcastItem release, bool userInitiated) {
    // Bumped first so that any offer still on screen stops working once a download begins.
    ++m_generation;
    m_userInitiated = userInitiated;
    // This refusal is always shown, even for a background download.
    if (!UpdateUrlPolicy::allows(release.url)) {
        fail(tr("The update's download address is not secure, so nothing was downloaded."), true);
        return;
    }
    if (!QDir().mkpath(m_configuration.downloadFolder)) {
        fail(tr("The update could not be saved: the folder %1 could not be made.")
                 .arg(QDir::toNativeSeparators(m_configuration.downloadFolder)),
             userInitiated);
        return;
    }
    m_part.setFileName(downloadPath(release) + QStringLiteral(".part"));
    // Owner-only permissions while the file is partial; the final permissions are set after the
    // rename.
    if (!m_part.open(QIODevice::WriteOnly | QIODevice::Truncate,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        fail(tr("The update could not be saved: %1").arg(m_part.errorString()), userInitiated);
        return;
    }
    m_release = release;
    m_received = 0;
    setPhase(Phase::downloading);
    if (userInitiated) {
        m_environment.presenter->showDownloading(release, 0);
    }
    QNetworkReply* reply = get(release.url, release.length);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // The same cap as the feed, one byte past the announced length. A body larger than
        // announced is refused before that extra byte is written.
        const QByteArray chunk = reply->read(m_release->length + 1 - m_received);
        m_received += chunk.size();
        if (m_received > m_release->length) {
            m_refusal = tr("The download was larger than announced and was deleted.");
            reply->abort();
            return;
        }
        if (m_part.write(chunk) != chunk.size()) {
            m_refusal = tr("The update could not be saved: %1").arg(m_part.errorString());
            reply->abort();
            return;
        }
        if (m_userInitiated) {
            m_environment.presenter->showDownloading(*m_release, m_received);
        }
    });
    connect(reply, &QNetworkReply::finished, this, &AppcastUpdater::downloadFinished);
}

void AppcastUpdater::downloadFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply || !m_release) {
        return;
    }
    reply->deleteLater();
    m_reply = nullptr;
    const AppcastItem release = *m_release;
    m_release.reset();
    const bool show = m_userInitiated;
    // flush is called before close so that a failed write of buffered data is caught. The file
    // must be closed before it can be renamed.
    const bool written = m_part.flush();
    m_part.close();
    const auto discard = [this](const QString& message, bool showIt) {
        m_part.remove();
        fail(message, showIt);
    };

    if (const auto failure = replyFailure(reply, tr("The download failed: %1"))) {
        discard(*failure, show);
        return;
    }
    // A body shorter than announced counts as incomplete, even when the reply reported success.
    if (!written || m_received != release.length) {
        discard(tr("The download was incomplete and was deleted."), show);
        return;
    }
    // Checked before anything is offered; a bad download is reported even
    // when it was fetched in the background.
    if (!UpdateSignature::verifiesFile(m_part.fileName(), release.signature, *m_key)) {
        discard(tr("The downloaded update could not be verified and was deleted."), true);
        return;
    }
    const QString path = downloadPath(release);
    // The old file is removed first because QFile::rename does not overwrite an existing file, so
    // an earlier download of the same name would make the rename fail.
    QFile::remove(path);
    if (!m_part.rename(path)) {
        discard(tr("The update could not be saved: %1").arg(m_part.errorString()), show);
        return;
    }
    // Readable, never executable.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    setPhase(Phase::idle);
    // A new generation so that the ready window's open-folder action goes stale once anything
    // newer starts.
    const quint64 generation = ++m_generation;
    const QUrl folder = QUrl::fromLocalFile(m_configuration.downloadFolder);
    m_environment.presenter->showReady(release, path,
                                       [self = QPointer<AppcastUpdater>(this), folder, generation] {
                                           if (self && self->m_generation == generation) {
                                               self->m_environment.openFolder(folder);
                                           }
                                       });
}
