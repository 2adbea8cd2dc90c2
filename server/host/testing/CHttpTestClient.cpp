/*
 * Acts as a blocking HTTP client over loopback. Get and Post write HTTP/1.1 requests by hand with
 * Connection: close and the stored cookies, then hand them to Raw. Raw connects, optionally from a
 * chosen local address, reads until the server closes or the timeout passes, and Parse splits the
 * bytes into status, headers and body. KeepCookies stores each Set-Cookie pair, so one client
 * object carries its cookies from reply to request.
 */
#include "server/host/testing/CHttpTestClient.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

QByteArray CHttpTestReply::Header(const QByteArray& name) const
{
    const QList<QByteArray> all = Headers(name);
    // The first matching header, or an empty array when there is none.
    return all.isEmpty() ? QByteArray() : all.first();
}

QList<QByteArray> CHttpTestReply::Headers(const QByteArray& name) const
{
    QList<QByteArray> values;
    // Names compare case-insensitively; repeated headers are all returned, in reply order.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    return values;
}

CHttpTestReply CHttpTestClient::Get(const QByteArray& target, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    // Connection: close lets Raw treat the server closing the socket as the end of the reply.
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers)
        request += name + ": " + value + "\r\n";
    // CookieHeader brings its own CRLF or nothing; this CRLF ends the header block.
    request += CookieHeader() + "\r\n";
    const CHttpTestReply reply = Raw(request);
    KeepCookies(reply);
    return reply;
}

CHttpTestReply CHttpTestClient::Post(const QByteArray& target, const QByteArray& contentType, const QByteArray& body,
                                     const QList<QPair<QByteArray, QByteArray>>& headers)
{
    // Content-Length is the body's size in bytes.
    QByteArray request = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                         + "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size())
                         + "\r\n";
    for (const auto& [name, value] : headers)
        request += name + ": " + value + "\r\n";
    request += CookieHeader() + "\r\n" + body;
    const CHttpTestReply reply = Raw(request);
    KeepCookies(reply);
    return reply;
}

CHttpTestReply CHttpTestClient::Raw(const QByteArray& request, int timeoutMs)
{
    QTcpSocket socket;
    // Binding first makes the request leave from m_from; a bind or connect failure returns an
    // empty reply with status 0.
    if (!m_from.isEmpty() && !socket.bind(QHostAddress(m_from)))
        return {};
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(request);
    socket.waitForBytesWritten(timeoutMs);
    QByteArray bytes;
    QElapsedTimer clock;
    clock.start();
    // Polls in 100 ms steps until no data arrives and the socket is no longer connected, or
    // timeoutMs passes in total; a server that keeps the connection open costs the full timeout.
    while (clock.elapsed() < timeoutMs) {
        if (socket.waitForReadyRead(100))
            bytes += socket.readAll();
        else if (socket.state() != QAbstractSocket::ConnectedState)
            break;
    }
    // Picks up bytes that arrived together with the close.
    bytes += socket.readAll();
    return Parse(bytes);
}

CHttpTestReply CHttpTestClient::Parse(const QByteArray& bytes)
{
    CHttpTestReply reply;
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    // Without a status line and a complete head the reply keeps status 0.
    if (!bytes.startsWith("HTTP/1.") || headEnd < 0)
        return reply;
    // Splitting on '\n' leaves '\r' at line ends; the header parts are trimmed below.
    const QList<QByteArray> lines = bytes.left(headEnd).split('\n');
    // "HTTP/1.1 200 OK" gives "200", so 200.
    reply.status = lines.first().split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // Lines with no colon, or one in first position, are skipped.
        if (colon > 0)
            reply.headers.append({lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
    }
    // Everything after the blank line, undecoded and unchecked against Content-Length.
    reply.body = bytes.mid(headEnd + 4);
    return reply;
}

QByteArray CHttpTestClient::CookieHeader() const
{
    if (m_cookies.isEmpty())
        return QByteArray();
    QList<QByteArray> pairs;
    for (auto it = m_cookies.constBegin(); it != m_cookies.constEnd(); ++it)
        pairs.append(it.key() + '=' + it.value());
    // Cookies come out in name order, e.g. "Cookie: a=1; b=2".
    return "Cookie: " + pairs.join("; ") + "\r\n";
}

void CHttpTestClient::KeepCookies(const CHttpTestReply& reply)
{
    for (const QByteArray& cookie : reply.Headers("Set-Cookie")) {
        // "sid=abc; Path=/" keeps only sid=abc; a later cookie with the same name overwrites the
        // stored value.
        const QByteArray pair = cookie.split(';').first();
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0)
            m_cookies.insert(pair.left(equals), pair.mid(equals + 1));
    }
}
