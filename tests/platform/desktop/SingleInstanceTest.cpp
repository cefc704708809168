/*
 * Tests SingleInstance, each test in a fresh temporary folder. The first instance's start() must
 * make it the owner of a lock file and a local socket in that folder. A later instance's start()
 * sends the open request over the socket and reports secondary, and the owner then emits
 * openRequested. The other cases check that stray bytes are ignored, that a lock held by a live
 * process is kept even when its file time is old, that a dead pid's lock and leftover socket file
 * are taken over, and that a folder path naming a regular file fails.
 */
#include "platform/desktop/SingleInstance.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using desktop::SingleInstance;

namespace {

// A pid that names no running process.
qint64 deadPid() {
    // kill with signal 0 sends nothing and only tests the pid. The first pid, counting down, for
    // which it fails is returned. If none fails the result is 0, and the caller asserts against
    // that.
    for (qint64 pid = 4000000; pid > 3000000; --pid) {
        if (::kill(static_cast<pid_t>(pid), 0) != 0) {
            return pid;
        }
    }
    return 0;
}

// Opens one connection per payload, writes it, waits up to two seconds for the write, then
// disconnects. A failed connect ends only this helper and marks the test as failed.
void send(const QString& path, const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(path);
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(bytes);
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
}

// QTemporaryDir gives every test an empty folder of its own and removes it afterwards.
class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(SingleInstanceTest, ASecondLaunchAsksTheFirstToOpen) {
    SingleInstance owner(dir.path());
    ASSERT_EQ(owner.start(), SingleInstance::Role::owner) << qPrintable(owner.errorString());
    QSignalSpy opened(&owner, &SingleInstance::openRequested);

    SingleInstance second(dir.path());
    // The second instance returns as soon as its request is sent. The owner's signal comes only
    // once its event loop runs, hence the wait.
    EXPECT_EQ(second.start(0.5), SingleInstance::Role::secondary);
    EXPECT_TRUE(opened.wait(5000));
    EXPECT_EQ(opened.count(), 1);

    // The socket is the user's alone.
    const QFileInfo socket(owner.socketPath());
    EXPECT_TRUE(socket.exists());
    // Group and other read/write bits must all be clear.
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                         QFile::WriteOther));
}

TEST_F(SingleInstanceTest, AnythingButTheOpenRequestIsIgnored) {
    SingleInstance owner(dir.path());
    ASSERT_EQ(owner.start(), SingleInstance::Role::owner);
    QSignalSpy opened(&owner, &SingleInstance::openRequested);
    // The payloads are an unrelated line, a look-alike command, a single byte and nothing at all,
    // each sent over its own connection.
    for (const QByteArray& bytes : {QByteArray("hello, fennow\n"), QByteArray("fennow:quit\n"),
                                    QByteArray("x"), QByteArray()}) {
        send(owner.socketPath(), bytes);
    }
    send(owner.socketPath(), SingleInstance::openRequest());
    ASSERT_TRUE(opened.wait(5000));
    // Running events after the first emission lets any late emission from the earlier payloads
    // show up in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.count(), 1) << "only the real request opens";
}

TEST_F(SingleInstanceTest, ALiveOwnersOldLockIsNotTakenOver) {
    // A live owner that does not answer (this very process holds the lock).
    SingleInstance probe(dir.path());
    // The lock names this running process, so its owner is alive but never answers on a socket.
    QLockFile held(probe.lockPath());
    ASSERT_TRUE(held.tryLock(0));
    QFile lock(probe.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    // The lock's modification time is set back an hour, so age alone would call it old. The owner
    // being alive must still keep it from being taken.
    lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    lock.close();

    SingleInstance second(dir.path());
    EXPECT_EQ(second.start(0.3), SingleInstance::Role::failed);
    EXPECT_TRUE(held.isLocked());
    EXPECT_FALSE(second.errorString().isEmpty());
}

TEST_F(SingleInstanceTest, AKilledOwnersLockAndSocketAreTakenOver) {
    SingleInstance instance(dir.path());
    const qint64 pid = deadPid();
    ASSERT_NE(pid, 0);
    QFile lock(instance.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The lock names the dead pid on this host, so the pid can be checked here.
    lock.write(QByteArray::number(pid) + "\nfennow\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QFile socket(instance.socketPath()); // what a killed owner leaves behind
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    // To listen, start has to replace the socket file left behind.
    ASSERT_EQ(instance.start(), SingleInstance::Role::owner) << qPrintable(instance.errorString());
    QSignalSpy opened(&instance, &SingleInstance::openRequested);
    send(instance.socketPath(), SingleInstance::openRequest());
    EXPECT_TRUE(opened.wait(5000));
}

TEST_F(SingleInstanceTest, AFolderThatCannotHoldTheLockFails) {
    // A regular file where the folder should be.
    const QString blocked = dir.filePath("not-a-folder");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The lock cannot be created inside a path that is a regular file.
    SingleInstance instance(blocked);
    EXPECT_EQ(instance.start(0.1), SingleInstance::Role::failed);
    EXPECT_FALSE(instance.errorString().isEmpty());
}

} // namespace
