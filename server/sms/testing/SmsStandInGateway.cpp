/*
 * Runs a fake SMS gateway: a TCP server on loopback, owned by a worker object that lives on its
 * own thread. The worker rebuilds each HTTP request from its socket and passes a POST to the send
 * page on to Answer. Answer decodes the XML form field, records the parsed message under the
 * mutex, and returns either the raw body that was set or a generated SMSGateway document. Test
 * threads set the answer and delay, and read Messages and Billed, through the same mutex. Start
 * must run before any request arrives, and the destructor deletes the worker on its own thread
 * before stopping that thread.
 */
#include "server/sms/testing/SmsStandInGateway.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrlQuery>
#include <QXmlStreamReader>

namespace {

// The reply a gateway takes of its request: a form body whose XML field
// holds the document.
QString FormField(const QByteArray& body, const QString& name)
{
    // Takes the first pair whose key equals name; keys are compared without percent-decoding, so
    // the field must arrive named literally. For example, body "a=1&XML=%3C%3Fx+y" gives "<?x y".
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0 || QString::fromUtf8(pair.left(equals)) != name)
            continue;
        QByteArray value = pair.mid(equals + 1);
        // Plus signs become spaces before percent-decoding, so only a plus sent as %2B comes back
        // as '+'.
        value.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    }
    // A missing field gives an empty document, which Read records as not well-formed.
    return QString();
}

SmsStandInGateway::Messaggio Read(const QString& documento)
{
    SmsStandInGateway::Messaggio m;
    m.documento = documento;
    // The gateway's declaration is written "<?XML": a reader for XML takes
    // the document after it.
    const QString declaration = QStringLiteral("<?XML version=\"1.0\"?>");
    // Without this exact prefix, the message is still recorded, with only documento set and
    // wellFormed left false.
    if (!documento.startsWith(declaration))
        return m;
    // The declaration is cut off, so the reader starts at the root element.
    QXmlStreamReader xml(documento.mid(declaration.size()));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        // Elements are matched by name at any depth, so a later element with the same name
        // overwrites the earlier value. Unlisted elements are skipped but still parsed.
        QString* field = name == QLatin1String("Username")         ? &m.username
                       : name == QLatin1String("Password")         ? &m.password
                       : name == QLatin1String("Originator")       ? &m.originator
                       : name == QLatin1String("Recipient")        ? &m.recipient
                       : name == QLatin1String("MessageType")      ? &m.messageType
                       : name == QLatin1String("MessageText")      ? &m.text
                       : name == QLatin1String("DeliveryReport")   ? &m.deliveryReport
                                                                   : nullptr;
        // By default, readElementText raises an error when the element holds child elements.
        // Injected tags inside MessageText therefore make wellFormed false.
        if (field)
            *field = xml.readElementText();
    }
    // Any parse error, such as unbalanced or trailing tags, clears wellFormed, which is what the
    // relay tests check.
    m.wellFormed = !xml.hasError();
    return m;
}

} // namespace

// After moveToThread, the server, sockets and buffers are used only from the worker thread's event
// loop.
class SmsStandInGateway::Worker : public QObject
{
public:
    explicit Worker(SmsStandInGateway& owner) : m_owner(owner) {}

    quint16 Listen()
    {
        m_server = new QTcpServer(this);
        // Port 0 lets the system pick a free port, which serverPort then reports.
        m_server->listen(QHostAddress::LocalHost, 0);
        // Drains every pending connection each time the signal fires.
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                Serve(socket);
        });
        return m_server->serverPort();
    }

private:
    void Serve(QTcpSocket* socket)
    {
        // The socket is deleted once it disconnects, whether the peer closes or the server does
        // after answering.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A request may arrive in pieces, so bytes pile up per socket until the headers and
        // Content-Length bytes are all present. For example, with the header end at offset 100 and
        // Content-Length 50, it waits for 154 bytes.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray& buffer = m_buffers[socket];
            buffer += socket->readAll();
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // The header name is matched case-insensitively, mid(15) skips "content-length:", and
            // a missing header means an empty body.
            qsizetype length = 0;
            for (const QByteArray& line : buffer.left(end).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (buffer.size() < end + 4 + length)
                return;
            const QByteArray head = buffer.left(end);
            const QByteArray body = buffer.mid(end + 4, length);
            // The buffer is dropped once the request is complete; each connection gets one answer
            // and is then closed.
            m_buffers.remove(socket);
            // Only this method and path reach Answer and get recorded; anything else gets 404.
            const bool rightPage = head.startsWith("POST /xml/sendsms.cfm ");
            const QByteArray answer = rightPage ? m_owner.Answer(body) : QByteArray("<p>pagina sconosciuta</p>");
            socket->write((rightPage ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                          + QByteArray("Content-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: ")
                          + QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
            // disconnectFromHost closes only after pending data has been written, so the answer is
            // sent whole.
            socket->disconnectFromHost();
        });
    }

    SmsStandInGateway& m_owner;
    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

SmsStandInGateway::SmsStandInGateway() = default;

SmsStandInGateway::~SmsStandInGateway()
{
    if (m_thread) {
        // The worker is deleted on its own thread by a blocking call, before the event loop stops,
        // so the server and sockets die where they live. An unstarted gateway has no thread and
        // skips this.
        QMetaObject::invokeMethod(m_worker, [this] { delete m_worker; }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
    }
}

QString SmsStandInGateway::Start()
{
    m_thread = std::make_unique<QThread>();
    // The thread runs before the blocking invoke below; without a running loop, that invoke would
    // never return.
    m_thread->start();
    m_worker = new Worker(*this);
    m_worker->moveToThread(m_thread.get());
    QMetaObject::invokeMethod(m_worker, [this] { m_port = m_worker->Listen(); }, Qt::BlockingQueuedConnection);
    // m_port is read only after the blocking call has returned, so it holds the listening port.
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void SmsStandInGateway::SetAnswer(int status, const QString& message)
{
    QMutexLocker lock(&m_mutex);
    m_status = status;
    m_message = message;
    // Clearing the raw body brings the SMSGateway document back after a SetRawAnswer.
    m_raw.clear();
}

void SmsStandInGateway::SetRawAnswer(const QByteArray& body)
{
    QMutexLocker lock(&m_mutex);
    // An empty body means the document is answered instead (see Answer).
    m_raw = body;
}

void SmsStandInGateway::SetDelayMs(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_delayMs = ms;
}

QList<SmsStandInGateway::Messaggio> SmsStandInGateway::Messages() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy taken under the lock.
    return m_messages;
}

int SmsStandInGateway::Billed() const
{
    // The characters that count twice in a plain text.
    const QString doubled = QStringLiteral("^{}\\[]~|");
    int billed = 0;
    for (const Messaggio& message : Messages()) {
        qsizetype units = 0;
        bool plain = true;
        for (const QChar c : message.text) {
            // One non-ASCII character or backtick makes the whole text non-plain: 70 per part,
            // counted in UTF-16 units. For example, 71 U+0436 characters give length 71 and 2
            // parts.
            plain = plain && c.unicode() < 128 && c != QLatin1Char('`');
            units += doubled.contains(c) ? 2 : 1;
        }
        const qsizetype length = plain ? units : message.text.size();
        const qsizetype perPart = plain ? 160 : 70;
        // Ceiling division with a minimum of one part: 161 'a' gives (161+159)/160 = 2, and an
        // empty text gives 1.
        const qsizetype parts = qMax<qsizetype>(1, (length + perPart - 1) / perPart);
        qsizetype numbers = 0;
        // Blank entries are ignored, and a list with no numbers is still billed once.
        for (const QString& number : message.recipient.split(QRegularExpression(QStringLiteral("[,;]"))))
            numbers += number.trimmed().isEmpty() ? 0 : 1;
        // For example, 1600 'a' to ten numbers is 10 parts times 10 numbers, which is 100.
        billed += int(parts * qMax<qsizetype>(1, numbers));
    }
    return billed;
}

QByteArray SmsStandInGateway::Answer(const QByteArray& request)
{
    // Parsing happens outside the lock. A message is recorded even when it is malformed or the
    // answer is raw.
    const Messaggio message = Read(FormField(request, QStringLiteral("XML")));
    int delay = 0;
    QByteArray answer;
    {
        QMutexLocker lock(&m_mutex);
        m_messages.append(message);
        delay = m_delayMs;
        // MessageID is the count after appending, so the IDs of each gateway start at 1. The
        // message text is HTML-escaped so that "<" or "&" keeps the document valid.
        answer = !m_raw.isEmpty()
                     ? m_raw
                     : QStringLiteral("<?xml version=\"1.0\"?>\n<SMSGateway>\n  <Status>%1</Status>\n  <MessageID>%2</MessageID>\n"
                                      "  <Message>%3</Message>\n</SMSGateway>\n")
                           .arg(m_status)
                           .arg(m_messages.size())
                           .arg(m_message.toHtmlEscaped())
                           .toUtf8();
    }
    // The sleep blocks the worker's single event loop, so while a delay is set, concurrent
    // requests are answered one after another.
    if (delay > 0)
        QThread::msleep(delay);
    return answer;
}
