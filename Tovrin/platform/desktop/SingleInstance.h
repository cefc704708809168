#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace desktop {

// Keeps the desktop application to one process per user: the first launch
// takes a lock file and listens on a local socket beside it (both in the
// user-only runtime folder); a later launch finds the lock held, sends the
// running one a fixed request to open its main window and ends.
//
// A lock is stale only when its process is gone (its age never counts): a
// killed owner's lock and socket are taken over by the next launch.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        owner,     // this process runs the application
        secondary, // another one does and has been asked to open
        failed,    // neither: the lock could not be taken or the owner did not answer
    };

    // `folder`: where the lock and the socket live (the runtime folder by
    // default); `name`: their base name.
    explicit SingleInstance(QString folder = QString(), QString name = QStringLiteral("fennow"));
    ~SingleInstance() override;

    // Takes the lock and listens, or hands the request to the owner (trying
    // to reach it for up to `connectSeconds` while it starts).
    Role start(double connectSeconds = 2.0);

    QString lockPath() const;
    QString socketPath() const;
    // The only message an owner acts on.
    static QByteArray openRequest();
    QString errorString() const { return error_; }

signals:
    // Another launch asked this one to open.
    void openRequested();

private:
    bool listen();
    bool sendOpenRequest(double connectSeconds);
    void accept();

    QString folder_;
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    QString error_;
};

} // namespace desktop
