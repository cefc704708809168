/*
 * Drives the update checker end to end against a local HTTP server: each test builds an updater
 * through make(), serves a feed and release bytes, and reads the events a recording presenter
 * collects. Feeds are signed with a fresh libsodium key pair, and the fixture gives the updater
 * that public key, an in-memory settings store, a network manager that logs every request and a
 * callback that records folder openings. settle() runs the event loop until the updater is idle
 * and has shown enough events, so a test checks, settles, answers the presenter's stored callback,
 * then settles again.
 */
#include "LoopbackHttpServer.h"

#include "app/update/AppcastUpdater.h"
#include "model/MemorySettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sodium.h>

namespace {

// Records every request handed to the network, so a test can tell that a
// refused address was never contacted.
class RecordingNetwork : public QNetworkAccessManager {
public:
    // Every URL handed to this manager, in order; it is never cleared, so it accumulates over all
    // updaters of one test.
    QList<QUrl> requested;

protected:
    // Every request the manager sends passes through this override; the URL is logged before the
    // base class builds the reply, so a request counts even if it then fails.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* data) override {
        requested << request.url();
        return QNetworkAccessManager::createRequest(operation, request, data);
    }
};

// What the updater showed, one line per event, and the user's answers. Like
// the window, each new state drops the answers of the one before, so an
// answer that outlives itself is caught.
class RecordingPresenter : public UpdatePresenter {
public:
    // One string per state change, in order; tests compare them exactly or by prefix.
    QStringList events;
    // Stored by showOffer and showReady; moveOn empties both, so each can be called only while its
    // state is the latest.
    std::function<void()> download;
    std::function<void()> showInFolder;
    QString readyPath;

    void showChecking() override { moveOn(QStringLiteral("checking")); }
    void showUpToDate(const QString& version) override { moveOn("up to date " + version); }
    void showOffer(const AppcastItem& release, const QString& current,
                   std::function<void()> answer) override {
        moveOn("offer " + release.displayVersion + " over " + current);
        download = std::move(answer);
    }
    // Progress may be reported many times; only the first report in a row is recorded, so a
    // download adds one event however many reports arrive and settle counts stay fixed (checking,
    // offer, downloading, ready is four). A repeat also skips moveOn.
    void showDownloading(const AppcastItem&, qint64) override {
        if (events.isEmpty() || events.last() != QStringLiteral("downloading")) {
            moveOn(QStringLiteral("downloading"));
        }
    }
    void showReady(const AppcastItem& release, const QString& path,
                   std::function<void()> answer) override {
        moveOn("ready " + release.displayVersion);
        // moveOn does not clear this, so the saved path survives later events.
        readyPath = path;
        showInFolder = std::move(answer);
    }
    void showFailure(const QString& message) override { moveOn("failure: " + message); }

    // The user answers (a copy: the answer may move the presenter on).
    void answer(const std::function<void()>& given) {
        // ASSERT_TRUE in a void helper returns only from this helper, so a missing answer fails
        // the test while the caller carries on.
        ASSERT_TRUE(given);
        const std::function<void()> copy = given;
        copy();
    }

private:
    // Every state change goes through here, so stale answers are dropped before the new state
    // stores its own.
    void moveOn(const QString& event) {
        events << event;
        download = nullptr;
        showInFolder = nullptr;
    }
};

// A fresh Ed25519 key pair per instance, so a temporary Keys() signs with a key the updater was
// never given.
struct Keys {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    Keys() {
        // sodium_init returns 0 on first success and 1 when already initialised; only a negative
        // value is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey, secretKey);
    }
    QString publicBase64() const {
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(publicKey), sizeof publicKey).toBase64());
    }
    // Returns the base64 of the 64-byte detached signature over data, the form the feed's
    // edSignature attribute carries.
    QByteArray sign(const QByteArray& data) const {
        QByteArray signature(crypto_sign_BYTES, 0);
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(data.constData()), data.size(),
                             secretKey);
        return signature.toBase64();
    }
};

// Builds a two-item feed: an older 0.0.9 item first, then the item under test with %1 to %4 filled
// by version, download URL, length and signature. Since 0.0.9 is below the configured 0.1.0, an
// offer of the second item shows the updater looks past the first one.
QByteArray feed(const QString& version, const QUrl& url, qint64 length,
                const QByteArray& signature) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<rss version=\"2.0\" "
               "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
               "<channel><title>Fennow</title>\n"
               "<item><title>Fennow 0.0.9</title><sparkle:version>0.0.9</sparkle:version>\n"
               "<enclosure url=\"https://example.org/old.tar.xz\" length=\"10\" "
               "sparkle:edSignature=\"%5\"/></item>\n"
               "<item><title>Fennow %1</title><sparkle:version>%1</sparkle:version>\n"
               "<description>Cozier naps.</description>\n"
               "<enclosure url=\"%2\" length=\"%3\" type=\"application/octet-stream\" "
               "sparkle:edSignature=\"%4\"/></item>\n"
               "</channel></rss>\n")
        .arg(version, url.toString(QUrl::FullyEncoded), QString::number(length),
             QString::fromLatin1(signature), QString::fromLatin1(QByteArray(64, 'x').toBase64()))
        .toUtf8();
}

// 4,800 bytes: a 24-byte sentence repeated 200 times, served as the release and signed.
const QByteArray payload = QByteArray("Fennow release archive. ").repeated(200);

class AppcastUpdaterTest : public ::testing::Test {
protected:
    // Every test talks to this server; if it could not bind, nothing else can pass.
    void SetUp() override { ASSERT_TRUE(server.listening()); }

    // A null key (the default {}) means the fixture's public key; an explicit empty string is not
    // null, so it reaches the updater as an empty key. 1 << 20 is a feed limit of 1,048,576 bytes.
    std::unique_ptr<AppcastUpdater> make(const QUrl& feedUrl, QString key = {},
                                         qint64 maxFeedBytes = 1 << 20) {
        AppcastUpdater::Configuration configuration;
        configuration.feedUrl = feedUrl;
        configuration.publicKey = key.isNull() ? keys.publicBase64() : key;
        configuration.currentVersion = QStringLiteral("0.1.0");
        configuration.downloadFolder = folder.filePath(QStringLiteral("updates"));
        configuration.maxFeedBytes = maxFeedBytes;
        configuration.transferTimeoutMs = 10000;
        AppcastUpdater::Environment environment;
        environment.settings = settings;
        auto recording = std::make_unique<RecordingPresenter>();
        // Raw pointer to the presenter the updater now owns; valid only while that updater lives,
        // and replaced by the next make().
        presenter = recording.get();
        environment.presenter = std::move(recording);
        environment.network = &network;
        // Records instead of opening anything, so tests can tell whether and what was opened.
        environment.openFolder = [this](const QUrl& url) { opened << url; };
        auto updater = std::make_unique<AppcastUpdater>(configuration, std::move(environment));
        // Without this the updater cannot check even when configured, as the unstarted case below
        // shows.
        updater->startUpdater();
        return updater;
    }

    // Waits until the updater is idle again and has shown `count` events.
    bool settle(AppcastUpdater& updater, int count) {
        // qWaitFor keeps processing events until the predicate holds or 15 seconds pass; requiring
        // idle as well as the count keeps a test from answering while the updater is still busy.
        // With count 0 it waits only for idle.
        return QTest::qWaitFor(
            [&] { return updater.canCheckForUpdates() && presenter->events.size() >= count; },
            15000);
    }

    void serveFeed(const QString& version, const QString& downloadPath, qint64 length,
                   const QByteArray& signature) {
        server.serve(QStringLiteral("/feed"),
                     {200, feed(version, server.url(downloadPath), length, signature)});
    }

    QStringList downloadedFiles() const {
        // Hidden files are listed too, so a dot-prefixed leftover is still seen; QDir yields an
        // empty list while the folder does not exist.
        return QDir(folder.filePath(QStringLiteral("updates")))
            .entryList(QDir::Files | QDir::Hidden);
    }

    LoopbackHttpServer server;
    RecordingNetwork network;
    QTemporaryDir folder;
    // Shared so it outlives each updater and a second updater reads what the first stored.
    std::shared_ptr<MemorySettingsStore> settings = std::make_shared<MemorySettingsStore>();
    Keys keys;
    RecordingPresenter* presenter = nullptr;
    QList<QUrl> opened;
};

} // namespace

TEST_F(AppcastUpdaterTest, ACheckShowsWhatTheFeedSays) {
    struct Case {
        const char* what;
        LoopbackHttpServer::Response response;
        qint64 maxFeedBytes;
        QString shown; // the event after "checking"
    };
    const QByteArray signature = keys.sign(payload);
    const QUrl download = server.url(QStringLiteral("/Fennow.tar.xz"));
    // The 5,000 leading spaces alone exceed the 4,096-byte limit of the oversize cases, whatever
    // the feed adds.
    const QByteArray large = QByteArray(5000, ' ') + feed("0.2.0", download, 10, signature);
    // 'next' cannot be read as a version, and that fails the whole feed rather than skipping its
    // item. The streamed oversize case differs from the announced one only in the response's last
    // field.
    const Case cases[] = {
        {"newer", {200, feed("0.2.0", download, 10, signature)}, 1 << 20, "offer 0.2.0 over 0.1.0"},
        {"the same", {200, feed("0.1.0", download, 10, signature)}, 1 << 20, "up to date 0.1.0"},
        {"older", {200, feed("0.0.1", download, 10, signature)}, 1 << 20, "up to date 0.1.0"},
        {"malformed",
         {200, "<rss><channel><item>"},
         1 << 20,
         "failure: The update feed could not be read"},
        {"no version",
         {200, feed("next", download, 10, signature)},
         1 << 20,
         "failure: The update feed could not be read"},
        {"unsigned",
         {200, feed("0.2.0", download, 10, "")},
         1 << 20,
         "failure: The update feed could not be read"},
        {"not found",
         {404, "gone"},
         1 << 20,
         "failure: The update server answered with status 404."},
        {"oversize, announced",
         {200, large},
         4096,
         "failure: The update server sent more than Fennow expected."},
        {"oversize, streamed",
         {200, large, {}, false},
         4096,
         "failure: The update server sent more than Fennow expected."},
        {"redirected to plain HTTP elsewhere",
         {302, "", {{"Location", "http://example.invalid/feed"}}},
         1 << 20,
         "failure: The update server sent Fennow to an address that is not secure."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Re-served before each case, so the one server answers each new updater with that case's
        // feed.
        server.serve(QStringLiteral("/feed"), c.response);
        const auto updater = make(server.url(QStringLiteral("/feed")), {}, c.maxFeedBytes);
        ASSERT_TRUE(updater->canCheckForUpdates());
        updater->checkForUpdates();
        // The check runs asynchronously: the call returns at once and the updater stays busy until
        // a result is shown.
        EXPECT_FALSE(updater->canCheckForUpdates()); // busy until the answer
        ASSERT_TRUE(settle(*updater, 2));
        ASSERT_EQ(presenter->events.size(), 2);
        EXPECT_EQ(presenter->events[0], QStringLiteral("checking"));
        // A prefix match, so a failure message may carry more detail after the expected text.
        EXPECT_TRUE(presenter->events[1].startsWith(c.shown)) << presenter->events[1].toStdString();
        // A check alone writes nothing to the download folder, whatever it finds.
        EXPECT_TRUE(downloadedFiles().isEmpty());
    }
}

TEST_F(AppcastUpdaterTest, RedirectsOnThisMachineAreFollowed) {
    // The redirect target is on the same server; the request log then shows both hops, in order.
    server.serve(QStringLiteral("/moved"),
                 {301, "", {{"Location", server.url(QStringLiteral("/feed")).toEncoded()}}});
    serveFeed(QStringLiteral("0.3.0"), QStringLiteral("/x"), 10, keys.sign(payload));
    const auto updater = make(server.url(QStringLiteral("/moved")));
    updater->checkForUpdates();
    ASSERT_TRUE(settle(*updater, 2));
    EXPECT_EQ(presenter->events.last(), QStringLiteral("offer 0.3.0 over 0.1.0"));
    EXPECT_EQ(server.requests(), (QStringList{"/moved", "/feed"}));
}

TEST_F(AppcastUpdaterTest, OnlyAFeedItMayFetchCanBeChecked) {
    struct Case {
        const char* what;
        QUrl feed;
        QString key;
    };
    // Each case is unconfigured for one reason: the feed cases keep the fixture's key and the key
    // cases keep the local feed.
    const Case cases[] = {
        {"no feed", QUrl(), QString()},
        {"plain HTTP elsewhere", QUrl(QStringLiteral("http://example.org/feed")), QString()},
        {"not a web address", QUrl(QStringLiteral("file:///tmp/feed")), QString()},
        {"no key", server.url(QStringLiteral("/feed")), QStringLiteral("")},
        {"a short key", server.url(QStringLiteral("/feed")), QStringLiteral("c2hvcnQ=")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto updater = make(c.feed, c.key);
        EXPECT_FALSE(updater->isConfigured());
        EXPECT_FALSE(updater->canCheckForUpdates());
        updater->checkForUpdates();
        updater->checkInBackground();
        // Neither a foreground nor a background check shows anything while unconfigured.
        EXPECT_TRUE(presenter->events.isEmpty());
    }
    // Checked once after the loop; the shared manager accumulates, so this covers every case.
    EXPECT_TRUE(network.requested.isEmpty());
    // Configured, but not yet started.
    AppcastUpdater::Configuration configuration;
    configuration.feedUrl = server.url(QStringLiteral("/feed"));
    configuration.publicKey = keys.publicBase64();
    configuration.currentVersion = QStringLiteral("0.1.0");
    configuration.downloadFolder = folder.path();
    AppcastUpdater::Environment environment;
    environment.settings = settings;
    environment.presenter = std::make_unique<RecordingPresenter>();
    environment.network = &network;
    // Built without startUpdater: configured, yet it cannot check until started.
    AppcastUpdater unstarted(configuration, std::move(environment));
    EXPECT_TRUE(unstarted.isConfigured());
    EXPECT_FALSE(unstarted.canCheckForUpdates());
}

TEST_F(AppcastUpdaterTest, AVerifiedDownloadWaitsInItsFolderNeverExecutable) {
    struct Case {
        QString path;     // where the server has the release
        QString fileName; // what it is saved as
    };
    // Saved names come from the last path segment: the encoded slashes in ..%2F..%2Fescape.sh stay
    // inside the folder as escape.sh, and a dot-prefixed name is replaced by one built from the
    // version.
    const Case cases[] = {
        {QStringLiteral("/files/Fennow-0.2.0.tar.xz"), QStringLiteral("Fennow-0.2.0.tar.xz")},
        {QStringLiteral("/files/..%2F..%2Fescape.sh"), QStringLiteral("escape.sh")},
        {QStringLiteral("/files/.hidden"), QStringLiteral("Fennow-0.2.0.update")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        server.serve(c.path, {200, payload});
        // The declared length equals the served size and the signature covers those exact bytes,
        // so verification passes.
        serveFeed(QStringLiteral("0.2.0"), c.path, payload.size(), keys.sign(payload));
        const auto updater = make(server.url(QStringLiteral("/feed")));
        updater->checkForUpdates();
        ASSERT_TRUE(settle(*updater, 2));
        // Answering the offer starts the download; settling on 4 waits for checking, offer,
        // downloading and ready.
        presenter->answer(presenter->download);
        ASSERT_TRUE(settle(*updater, 4));
        EXPECT_EQ(presenter->events.mid(2), (QStringList{"downloading", "ready 0.2.0"}));
        const QFileInfo file(presenter->readyPath);
        EXPECT_EQ(file.absolutePath(),
                  QDir(folder.filePath(QStringLiteral("updates"))).absolutePath());
        EXPECT_EQ(file.fileName(), c.fileName);
        EXPECT_EQ(downloadedFiles(), QStringList{c.fileName});
        QFile saved(presenter->readyPath);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), payload);
        // No execute bit for owner, user, group or others.
        EXPECT_EQ(file.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                        QFileDevice::ExeGroup | QFileDevice::ExeOther),
                  QFileDevice::Permissions());
        // Only the folder is ever opened, and only when asked.
        EXPECT_TRUE(opened.isEmpty());
        presenter->answer(presenter->showInFolder);
        // The URL of the folder, not of the file, and only after the answer.
        EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(folder.filePath("updates"))});
        opened.clear();
        // Cases share the fixture folder, so each removes its file before the next case's one-file
        // check.
        QFile::remove(presenter->readyPath);
    }
}

TEST_F(AppcastUpdaterTest, ABadDownloadIsDeletedAndReported) {
    const QByteArray other = QByteArray("Someone else's archive. ").repeated(200);
    struct Case {
        const char* what;
        QByteArray served;
        qint64 declared;
        QByteArray signature;
        QString failure;
    };
    // 'signed by another key' uses a temporary Keys with its own pair, which the fixture's public
    // key rejects; 'another file' keeps a valid signature over payload but serves other bytes. The
    // declared payload.size() - 1 is 4,799, one byte short of what is served.
    const Case cases[] = {
        {"signed by another key", payload, payload.size(), Keys().sign(payload),
         "The downloaded update could not be verified and was deleted."},
        {"another file", other, other.size(), keys.sign(payload),
         "The downloaded update could not be verified and was deleted."},
        {"larger than announced", payload, payload.size() - 1, keys.sign(payload),
         "The update server sent more than Fennow expected."},
        {"not found",
         {},
         payload.size(),
         keys.sign(payload),
         "The update server answered with status 404."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The not-found case leaves served as the null QByteArray from {}, which isNull tells
        // apart from served content.
        if (!c.served.isNull()) {
            server.serve(QStringLiteral("/release.tar.xz"), {200, c.served});
        } else {
            server.serve(QStringLiteral("/release.tar.xz"), {404, "gone"});
        }
        serveFeed(QStringLiteral("0.2.0"), QStringLiteral("/release.tar.xz"), c.declared,
                  c.signature);
        const auto updater = make(server.url(QStringLiteral("/feed")));
        updater->checkForUpdates();
        ASSERT_TRUE(settle(*updater, 2));
        presenter->answer(presenter->download);
        ASSERT_TRUE(settle(*updater, 4));
        EXPECT_EQ(presenter->events.last(), "failure: " + c.failure);
        // Hidden files count too, so no partial download may remain.
        EXPECT_TRUE(downloadedFiles().isEmpty()) << downloadedFiles().join(' ').toStdString();
    }
}

TEST_F(AppcastUpdaterTest, APlainHttpDownloadElsewhereIsRefusedUnsent) {
    // The feed itself is fetched locally; only its item points to plain HTTP on another host.
    server.serve(
        QStringLiteral("/feed"),
        {200, feed(QStringLiteral("0.2.0"), QUrl(QStringLiteral("http://example.org/f.tar.xz")),
                   payload.size(), keys.sign(payload))});
    const auto updater = make(server.url(QStringLiteral("/feed")));
    updater->checkForUpdates();
    ASSERT_TRUE(settle(*updater, 2));
    presenter->answer(presenter->download);
    // Read straight after answering, without settling: the refusal is shown inside the answer
    // call.
    EXPECT_EQ(presenter->events.last(),
              QStringLiteral("failure: The update's download address is not secure, so nothing "
                             "was downloaded."));
    // Only the feed was ever requested; the download address never reached the network.
    EXPECT_EQ(network.requested, QList<QUrl>{server.url(QStringLiteral("/feed"))});
    EXPECT_TRUE(downloadedFiles().isEmpty());
}

TEST_F(AppcastUpdaterTest, BackgroundChecksStayQuietUnlessTheyFindARelease) {
    server.serve(QStringLiteral("/release.tar.xz"), {200, payload});
    struct Case {
        const char* what;
        QString version;
        bool automaticDownloads;
        QStringList events;
    };
    // A background check shows no checking event: nothing when up to date, the offer when
    // downloads are off, and with automatic downloads only the final ready event.
    const Case cases[] = {
        {"nothing new", QStringLiteral("0.1.0"), true, {}},
        {"offered", QStringLiteral("0.2.0"), false, {"offer 0.2.0 over 0.1.0"}},
        {"fetched and verified first", QStringLiteral("0.2.0"), true, {"ready 0.2.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveFeed(c.version, QStringLiteral("/release.tar.xz"), payload.size(), keys.sign(payload));
        const auto updater = make(server.url(QStringLiteral("/feed")));
        updater->setAutomaticallyDownloadsUpdates(c.automaticDownloads);
        updater->checkInBackground();
        EXPECT_FALSE(updater->canCheckForUpdates());
        // For 'nothing new' the count is 0, so this waits only until the updater is idle.
        ASSERT_TRUE(settle(*updater, int(c.events.size())));
        EXPECT_EQ(presenter->events, c.events);
        // The check time is stored under lastCheckKey in the fixture's shared settings store.
        EXPECT_TRUE(settings->number(AppcastUpdater::lastCheckKey).has_value());
        // Fetched files are removed so the next case starts with an empty folder.
        for (const QString& name : downloadedFiles()) {
            QFile::remove(folder.filePath(QStringLiteral("updates/") + name));
        }
    }
}

TEST_F(AppcastUpdaterTest, AutomaticSettingsAreKeptAndOffByDefault) {
    {
        // Fresh settings: both automatic options start off.
        const auto updater = make(server.url(QStringLiteral("/feed")));
        EXPECT_FALSE(updater->automaticallyChecksForUpdates());
        EXPECT_FALSE(updater->automaticallyDownloadsUpdates());
        updater->setAutomaticallyChecksForUpdates(true);
        updater->setAutomaticallyDownloadsUpdates(true);
    }
    // A second updater on the same store reads back both choices the first one stored.
    const auto again = make(server.url(QStringLiteral("/feed")));
    EXPECT_TRUE(again->automaticallyChecksForUpdates());
    EXPECT_TRUE(again->automaticallyDownloadsUpdates());
}
