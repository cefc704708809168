/*
 * Runs the loopback test server: it listens on a free localhost port, and for each connection
 * collects the bytes of the request until its header block ends, answers once from the route
 * table, and closes. Request bytes and the answered flag live as dynamic properties on each
 * socket, so every connection keeps its own state without a separate map.
 */
#include "LoopbackHttpServer.h"

#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer() {
    // Port 0 lets the system choose a free port, and url() reads it back from serverPort(); if
    // listening fails, listening() reports false.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, since one newConnection signal may cover several.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            // Each socket is deleted once its peer disconnects.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl LoopbackHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(m_server.serverPort()) +
                path);
}

void LoopbackHttpServer::answer(QTcpSocket* socket) {
    // A request may arrive over several readyRead calls, so the bytes are appended to what was
    // stored on the socket; for example "GET /a HTTP/1.1\r\n" followed by "\r\n" completes it only
    // on the second call.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // Waits for the blank line that ends the headers, and answers only once even if more bytes
    // arrive later.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool()) {
        return;
    }
    socket->setProperty("answered", true);
    // The path is the second space-separated token of the request line: "GET /feed HTTP/1.1" gives
    // "/feed", and a line without a space gives an empty path. Paths are recorded whether or not
    // they have a route.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
    m_requests << path;

    Response response(404, "not here");
    if (const auto route = m_routes.constFind(path); route != m_routes.constEnd()) {
        response = *route;
    }
    // The reason phrase is "Status" whatever the code.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    for (const auto& header : response.headers) {
        head += header.first + ": " + header.second + "\r\n";
    }
    if (response.sendLength) {
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    }
    // disconnectFromHost lets the written bytes go out before closing, which also ends a body sent
    // without Content-Length.
    head += "Connection: close\r\n\r\n";
    socket->write(head + response.body);
    socket->disconnectFromHost();
}
