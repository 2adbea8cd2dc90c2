/*
 * Crawls the shop breadth-first. Walk asks each queued path with one test client, records its
 * status, and passes redirect targets and HTML bodies to Links, which yields the shop's own
 * path-plus-query targets. A seen set queues each path only once. Failures then lists the visits
 * that were neither 200 nor a redirect.
 */
#include "tests/road/RoadCrawl.h"

#include "server/host/testing/CHttpTestClient.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

bool OwnHost(const QUrl& url)
{
    if (url.isRelative())
        return true;
    const QString host = url.host().toLower();
    return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost"));
}

} // namespace

QStringList RoadCrawl::Links(const QString& path, const QString& html)
{
    static const QRegularExpression href(QStringLiteral("\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QUrl base(QStringLiteral("http://127.0.0.1") + path);
    QStringList links;
    for (auto match = href.globalMatch(html); match.hasNext();) {
        const auto found = match.next();
        // Group 1 holds a double-quoted value and group 2 a single-quoted one; only one of them
        // matched, so the null check picks it.
        QString link = found.captured(1).isNull() ? found.captured(2) : found.captured(1);
        link.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        link = link.trimmed();
        if (link.isEmpty() || link.startsWith(QLatin1Char('#')))
            continue;
        const QUrl url(link);
        if (!url.isValid() || !OwnHost(url))
            continue;
        // From /shop/a.asp?x=1, "b.asp#top" becomes /shop/b.asp and "?p=2" becomes
        // /shop/a.asp?p=2, with the fragment dropped below.
        QUrl resolved = base.resolved(url);
        resolved.setFragment(QString());
        const QString target = resolved.path(QUrl::FullyEncoded)
                               + (resolved.hasQuery() ? QLatin1Char('?') + resolved.query(QUrl::FullyEncoded) : QString());
        if (!links.contains(target))
            links.append(target);
    }
    return links;
}

QList<RoadCrawl::Visit> RoadCrawl::Walk(const QString& start)
{
    CHttpTestClient visitor(m_port);
    QList<Visit> queue{{start, 0, QString()}};
    QSet<QString> seen{start};
    QList<Visit> visits;
    // The cap counts visits made, so at most m_maxPages requests go out; the start path was marked
    // seen beforehand, so a link back to it is not asked again.
    while (!queue.isEmpty() && visits.size() < m_maxPages) {
        Visit visit = queue.takeFirst();
        const CHttpTestReply reply = visitor.Get(visit.path.toUtf8());
        visit.status = reply.status;
        visits.append(visit);
        QStringList next;
        if (reply.status >= 300 && reply.status < 400) {
            const QUrl location(QString::fromUtf8(reply.Header("Location")));
            // Wrapped in an anchor, the Location is resolved and filtered exactly like a link of
            // the redirecting page.
            if (OwnHost(location))
                next = Links(visit.path, QStringLiteral("<a href=\"%1\">").arg(location.toString()));
        } else if (reply.status == 200 && reply.Header("Content-Type").startsWith("text/html")) {
            next = Links(visit.path, QString::fromUtf8(reply.body));
        }
        for (const QString& link : next) {
            if (seen.contains(link))
                continue;
            seen.insert(link);
            queue.append({link, 0, visit.path});
        }
    }
    return visits;
}

QStringList RoadCrawl::Failures(const QList<Visit>& visits)
{
    QStringList failures;
    // For example "/x.asp <- /default.asp: 404"; the start visit's from is empty.
    for (const Visit& visit : visits)
        if (visit.status != 200 && !(visit.status >= 300 && visit.status < 400))
            failures << QStringLiteral("%1 <- %2: %3").arg(visit.path, visit.from).arg(visit.status);
    return failures;
}
