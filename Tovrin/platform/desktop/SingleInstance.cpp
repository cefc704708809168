/*
 * Decides at start-up whether this process runs the application. An immediate attempt on a lock
 * file either makes this process the owner, which then serves a local socket, or sends the fixed
 * open request to the owner's socket. Owner and secondary share nothing but the two paths built
 * from the folder and the name, so both launches must use the same ones. The owner's accept()
 * turns each well-formed request into openRequested().
 */
#include "platform/desktop/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace desktop {

namespace {
// A client gets this long to say what it wants before it is dropped.
constexpr int kClientPatienceMs = 2000;
} // namespace

// An empty folder falls back to the runtime location; if that is empty too, start() fails.
SingleInstance::SingleInstance(QString folder, QString name)
    : folder_(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                               : std::move(folder)),
      name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath() const {
    return QDir(folder_).filePath(name_ + QStringLiteral(".lock"));
}

QString SingleInstance::socketPath() const {
    return QDir(folder_).filePath(name_ + QStringLiteral(".socket"));
}

QByteArray SingleInstance::openRequest() {
    return QByteArrayLiteral("fennow:open\n");
}

SingleInstance::Role SingleInstance::start(double connectSeconds) {
    if (folder_.isEmpty() || !QDir().mkpath(folder_)) {
        error_ = QStringLiteral("no runtime folder to keep the instance lock in");
        return Role::failed;
    }
    lock_ = std::make_unique<QLockFile>(lockPath());
    // Stale only when the process that holds it is gone, however old it is.
    lock_->setStaleLockTime(0);
    // A zero timeout makes one attempt without waiting; a lock whose holder is gone counts as
    // stale and is taken here.
    if (lock_->tryLock(0)) {
        return listen() ? Role::owner : Role::failed;
    }
    // LockFailedError means another live process holds the lock; any other error, such as missing
    // permission, leaves no owner to ask.
    if (lock_->error() != QLockFile::LockFailedError) {
        error_ = QStringLiteral("cannot create the instance lock %1").arg(lockPath());
        return Role::failed;
    }
    if (sendOpenRequest(connectSeconds)) {
        return Role::secondary;
    }
    error_ = QStringLiteral("another Fennow holds %1 but did not answer").arg(lockPath());
    return Role::failed;
}

bool SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left there belongs to a dead owner.
    QLocalServer::removeServer(socketPath());
    if (!server_->listen(socketPath())) {
        error_ =
            QStringLiteral("cannot listen on %1: %2").arg(socketPath(), server_->errorString());
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The timer belongs to the socket, so it dies with it; a client that has sent fewer bytes
        // than the request is cut off after two seconds.
        QTimer::singleShot(kClientPatienceMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray request = openRequest();
            // The whole request may arrive over several readyRead signals, so reading waits until
            // all of it is there.
            if (socket->bytesAvailable() < request.size()) {
                return;
            }
            // Exactly one request per connection; anything else is ignored.
            const QByteArray received = socket->read(request.size());
            socket->abort();
            if (received == request) {
                emit openRequested();
            }
        });
    }
}

bool SingleInstance::sendOpenRequest(double connectSeconds) {
    const QDeadlineTimer deadline(static_cast<qint64>(connectSeconds * 1000));
    // As a do-while loop, a zero or negative allowance still makes one attempt. Each failed
    // attempt costs up to 150 ms (100 to connect plus the 50 ms pause), so 2 seconds allow about
    // 13 attempts.
    do {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(100)) {
            socket.write(openRequest());
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        // The owner may still be starting up.
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace desktop
