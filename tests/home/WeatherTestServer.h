#pragma once

// A loopback HTTP server for the weather card: it records every request's
// target and answers from a queue of prepared replies (status and body), or
// holds the connection open without answering. Nothing leaves the machine.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <deque>

class WeatherTestServer : public QTcpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool hold = false; // never answer
    };

    WeatherTestServer() {
        connect(this, &QTcpServer::newConnection, this, &WeatherTestServer::accept);
        listen(QHostAddress::LocalHost, 0);
    }

    static QByteArray body(double temperature, int code, int isDay) {
        return QStringLiteral(R"({"latitude":52.52,"current_units":{"temperature_2m":"°C"},)"
                              R"("current":{"time":"2026-01-05T15:45","interval":900,)"
                              R"("temperature_2m":%1,"weather_code":%2,"is_day":%3}})")
            .arg(temperature)
            .arg(code)
            .arg(isDay)
            .toUtf8();
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    // Replies for the next requests, in order; without one a request is held.
    void queue(Reply reply) { m_replies.push_back(std::move(reply)); }
    void queue(int status, QByteArray body) { queue(Reply{status, std::move(body), false}); }
    void queueHold() { queue(Reply{200, {}, true}); }

    // The targets of the requests received so far ("/v1/forecast?...").
    const QStringList& targets() const { return m_targets; }
    int requestCount() const { return int(m_targets.size()); }
    // Held connections that the client has closed.
    int abandoned() const { return m_abandoned; }
    // Answers every held request now with this reply.
    void releaseHeld(int status, const QByteArray& body) {
        for (const QPointer<QTcpSocket>& socket : std::exchange(m_held, {})) {
            if (socket) {
                answer(socket, Reply{status, body, false});
            }
        }
    }

private:
    void accept() {
        while (QTcpSocket* socket = nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                const QByteArray received =
                    socket->property("received").toByteArray() + socket->readAll();
                socket->setProperty("received", received);
                if (!received.contains("\r\n\r\n") || socket->property("seen").toBool()) {
                    return;
                }
                socket->setProperty("seen", true);
                const QByteArray line = received.left(received.indexOf("\r\n"));
                const QList<QByteArray> parts = line.split(' ');
                m_targets << QString::fromLatin1(parts.value(1));
                Reply reply;
                reply.hold = true;
                if (!m_replies.empty()) {
                    reply = m_replies.front();
                    m_replies.pop_front();
                }
                if (reply.hold) {
                    m_held << socket;
                    return;
                }
                answer(socket, reply);
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                if (m_held.contains(socket)) {
                    ++m_abandoned;
                    m_held.removeAll(socket);
                }
                socket->deleteLater();
            });
        }
    }

    static void answer(QTcpSocket* socket, const Reply& reply) {
        QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + " Answer\r\n";
        response += "Content-Type: application/json\r\n";
        response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        response += "Connection: close\r\n\r\n";
        response += reply.body;
        socket->write(response);
        socket->disconnectFromHost();
    }

    std::deque<Reply> m_replies;
    QStringList m_targets;
    QList<QPointer<QTcpSocket>> m_held;
    int m_abandoned = 0;
};
