#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// The shop's server end on this machine, for the SMS requests' tests: it
// takes each connection and reads its request, then answers the n-th
// request with the n-th reply, or says nothing at all when that reply is
// empty or the list has run out. It serves on the thread that made it.
class ScriptedSmsShop
{
public:
    explicit ScriptedSmsShop(QList<QByteArray> replies) : m_replies(std::move(replies))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            const qsizetype request = m_requests++;
            auto* buffer = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket, request, buffer] {
                const QByteArray bytes = socket->readAll();
                m_received += bytes;
                const bool headWasIn = buffer->contains("\r\n\r\n");
                *buffer += bytes;
                if (headWasIn || !buffer->contains("\r\n\r\n"))
                    return;
                const QByteArray reply = m_replies.value(request);
                if (reply.isEmpty())
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                              + QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
            });
        });
    }

    quint16 Port() const { return m_server.serverPort(); }
    // Whatever the desk sent so far, every request one after the other.
    const QByteArray& Received() const { return m_received; }

private:
    QTcpServer m_server;
    QList<QByteArray> m_replies;
    QByteArray m_received;
    qsizetype m_requests = 0;
};
