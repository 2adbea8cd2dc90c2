#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A visitor who follows the shop's own links from a page: every link to
// the shop's host (relative, or absolute to 127.0.0.1 or localhost) is
// asked once, as one visitor with his cookies, up to a number of pages.
// Redirects are followed as links of the page that gave them.
class RoadCrawl
{
public:
    struct Visit
    {
        QString path;   // path and query as asked
        int status = 0;
        QString from;   // the page whose link led here
    };

    RoadCrawl(quint16 port, int maxPages) : m_port(port), m_maxPages(maxPages) {}

    QList<Visit> Walk(const QString& start);
    // "path <- from: status" of every visit that answered neither 200 nor
    // a redirect (whose target is asked in its turn).
    static QStringList Failures(const QList<Visit>& visits);
    // The shop's links of an HTML page asked as path.
    static QStringList Links(const QString& path, const QString& html);

private:
    quint16 m_port;
    int m_maxPages;
};
