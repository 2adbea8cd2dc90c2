/*
 * Posts requests through a Qt network manager, each blocking call running a local event loop until
 * its reply finishes or the cancel fires. Added fields are drained by TakeFormBody into every form
 * post, so each request starts from an empty list. Queue starts posts without waiting; their
 * finished handler moves each reply from m_queued to m_arrived, which Next drains in arrival
 * order. PostFileBase64 takes its header from the added fields and sends the file in pieces while
 * the shop keeps answering OK.
 */
#include "exchange/CHttp.h"

#include "exchange/IExchangeProgress.h"
#include "recordset/sync/CSyncFileBody.h"
#include "recordset/sync/SyncProtocol.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

CHttp::CHttp(const QString& host, const QString& proxy, int port, const QString& proxyUser,
             const QString& proxyPassword, IExchangeProgress* progress)
    : m_network(new QNetworkAccessManager), m_port(PortFor(host, port)), m_progress(progress)
{
    // Only an address naming https is called over https; any other scheme, or none, becomes http.
    // When no host can be parsed, the raw string is used as the host.
    const QUrl url = QUrl::fromUserInput(host);
    m_scheme = url.scheme() == QLatin1String("https") ? QStringLiteral("https") : QStringLiteral("http");
    m_host = url.host().isEmpty() ? host : url.host();
    if (!proxy.isEmpty()) {
        const QUrl proxyUrl = QUrl::fromUserInput(proxy);
        // The proxy is always an HTTP proxy, on port 8080 when its address names none; with no
        // proxy set, NoProxy keeps the application-wide proxy from being used.
        m_network->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxyUrl.host(), quint16(proxyUrl.port(8080)),
                                          proxyUser, proxyPassword));
    } else {
        m_network->setProxy(QNetworkProxy::NoProxy);
    }
}

CHttp::~CHttp()
{
    // Posts still in flight are dropped with the client.
    for (QNetworkReply* reply : m_queued.keys())
        reply->abort();
    delete m_network;
}

int CHttp::PortFor(const QString& host, int port)
{
    const QUrl url = QUrl::fromUserInput(host.trimmed());
    const int named = url.port();
    if (named > 0)
        return named;
    if (port > 0)
        return port;
    return url.scheme() == QLatin1String("https") ? 443 : 80;
}

void CHttp::AddToPOSTFields(const QString& name, const QString& value, int) { m_fields.append({name, value}); }

void CHttp::ErasePostFields() { m_fields.clear(); }

void CHttp::SetPOSTFile(const QString& path) { m_file = path; }

void CHttp::SetContentType(const QString& contentType) { m_contentType = contentType; }

QString CHttp::Field(const QString& name) const
{
    for (const auto& [key, value] : m_fields) {
        if (key == name)
            return value;
    }
    return QString();
}

QNetworkRequest CHttp::Request(const QString& page, const QString& contentType) const
{
    QUrl url;
    url.setScheme(m_scheme);
    url.setHost(m_host);
    url.setPort(m_port);
    url.setPath(page);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // Qt aborts the transfer when no data moves for this long; the default 120 seconds becomes
    // 120000 ms.
    request.setTransferTimeout(m_timeoutSeconds * 1000);
    return request;
}

CHttp::Answer CHttp::Read(QNetworkReply* reply)
{
    Answer answer;
    // Any HTTP status, an error page too, counts as answered; a failed connection or an abort
    // leaves no status. deleteLater frees the reply once control is back in the event loop.
    answer.answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (answer.answered)
        answer.reply = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    return answer;
}

void CHttp::Await(QEventLoop& loop, QNetworkReply* single)
{
    if (!m_cancelled) {
        loop.exec();
        return;
    }
    // The shop may never answer: the cancel is looked at while waiting,
    // not only at the request's own timeout.
    if (m_cancelled()) {
        AbortAll(single);
        return;
    }
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, &loop, [this, &loop, single] {
        if (!m_cancelled())
            return;
        AbortAll(single);
        loop.quit();
    });
    watch.start();
    loop.exec();
}

// Every queued post ends as not answered, whether or not its reply says
// so before the next wait.
void CHttp::AbortAll(QNetworkReply* single)
{
    // Send's own reply is not in m_queued; aborted, it has no status, so Read reports it as not
    // answered.
    if (single)
        single->abort();
    for (QNetworkReply* reply : m_queued.keys()) {
        reply->abort();
        // Abort may emit finished at once, and Queue's handler has then already taken the reply
        // and recorded its Answer; otherwise disconnecting keeps a later finished from recording a
        // second one.
        if (!m_queued.contains(reply))
            continue;   // its end was told already
        reply->disconnect();
        Answer answer;
        answer.ticket = m_queued.take(reply);
        m_arrived.append(answer);
        reply->deleteLater();
    }
}

bool CHttp::Send(const QNetworkRequest& request, const QByteArray& body, QString* reply)
{
    QNetworkReply* answer = m_network->post(request, body);
    QEventLoop loop;
    QObject::connect(answer, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    Await(loop, answer);
    const Answer read = Read(answer);
    if (read.answered && reply)
        *reply = read.reply;
    return read.answered;
}

QByteArray CHttp::TakeFormBody()
{
    QByteArray body;
    for (const auto& [name, value] : m_fields) {
        if (!body.isEmpty())
            body += '&';
        body += name.toUtf8().toPercentEncoding() + '=' + value.toUtf8().toPercentEncoding();
    }
    m_fields.clear();
    return body;
}

bool CHttp::Post(const QString& page, QString*, QString* reply)
{
    const QByteArray body = TakeFormBody();
    return Send(Request(page, QStringLiteral("application/x-www-form-urlencoded; charset=utf-8")), body, reply);
}

int CHttp::Queue(const QString& page)
{
    const int ticket = m_nextTicket++;
    QNetworkReply* reply =
        m_network->post(Request(page, QStringLiteral("application/x-www-form-urlencoded; charset=utf-8")), TakeFormBody());
    m_queued.insert(reply, ticket);
    // The reply is the handler's context, so the connection ends when the reply is deleted;
    // quitting m_waiting wakes a Next that is blocked.
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
        Answer answer = Read(reply);
        answer.ticket = m_queued.take(reply);
        m_arrived.append(answer);
        if (m_waiting)
            m_waiting->quit();
    });
    return ticket;
}

CHttp::Answer CHttp::Next()
{
    // The loop returns after the first arrival; with nothing queued and nothing arrived, the
    // default Answer (ticket -1, not answered) comes back.
    if (m_arrived.isEmpty() && !m_queued.isEmpty()) {
        QEventLoop loop;
        m_waiting = &loop;
        Await(loop, nullptr);
        m_waiting = nullptr;
    }
    return m_arrived.isEmpty() ? Answer() : m_arrived.takeFirst();
}

bool CHttp::PostFileBase64(const QString& page, QString*, QString* reply)
{
    CSyncFileBody::Header header;
    header.userCode = Field(QString(SyncProtocol::kUserCode));
    header.password = Field(QString(SyncProtocol::kPassword));
    header.path = Field(QString(SyncProtocol::kPath));
    header.fileName = Field(QString(SyncProtocol::kFileName));
    m_fields.clear();
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reply)
            *reply = QStringLiteral("Impossibile leggere il file %1").arg(m_file);
        // True with this text as the reply: the caller sees an answer that is not OK rather than a
        // lost connection.
        return true;
    }
    header.totalBytes = file.size();
    const QString contentType = m_contentType.isEmpty() ? QStringLiteral("application/octet-stream") : m_contentType;
    if (m_progress)
        m_progress->TransferRange(header.totalBytes);
    qint64 sent = 0;
    header.flagFirst = 1;
    // An empty file still sends one empty piece. Example: a 10 MiB file with 4 MiB pieces goes at
    // offsets 0, 4194304 and 8388608, the last piece 2 MiB.
    do {
        const QByteArray piece = file.read(m_pieceSize);
        header.offset = sent;   // lets the shop recognise a piece sent again
        if (!Send(Request(page, contentType), CSyncFileBody::Build(header, piece), reply))
            return false;
        sent += piece.size();
        if (m_progress)
            m_progress->TransferPos(sent);
        // Any reply other than OK ends the transfer with true, the reply left for the caller;
        // without a reply pointer only the first piece is sent.
        if (!reply || *reply != SyncProtocol::kOk)
            return true;
        header.flagFirst = 0;
    } while (sent < header.totalBytes);
    return true;
}
