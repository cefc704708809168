#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 for tests: it answers each request by
// its path from a table of canned responses (404 for the rest), closes the
// connection after each answer, and records the paths asked for.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    struct Response {
        Response(int status = 200, QByteArray body = {}, Headers headers = {},
                 bool sendLength = true)
            : status(status), body(std::move(body)), headers(std::move(headers)),
              sendLength(sendLength) {}
        int status;
        QByteArray body;
        Headers headers;
        bool sendLength; // false: no Content-Length, the body ends at the close
    };

    LoopbackHttpServer();
    bool listening() const { return m_server.isListening(); }
    // The address of a path on this server.
    QUrl url(const QString& path) const;

    void serve(const QString& path, Response response) { m_routes[path] = std::move(response); }
    QStringList requests() const { return m_requests; }

private:
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    QMap<QString, Response> m_routes;
    QStringList m_requests;
};
