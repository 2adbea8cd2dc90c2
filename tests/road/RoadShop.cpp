/*
 * Sets up a shop server in a temporary folder. The constructor makes the folders, writes the
 * config, and registers the shop and its password through the server's command line. Start
 * rewrites the config from the setters and launches the process. The helpers open the shop's or
 * the host's database file directly, or send a single GET.
 */
#include "tests/road/RoadShop.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/testing/CTestDatabaseFile.h"
#include "server/host/testing/CHttpTestClient.h"

#include <QDir>
#include <QProcess>

#include <stdexcept>

RoadShop::RoadShop()
{
    // These folders match the relative archives path and db entries that WriteConfig writes.
    QDir().mkpath(m_temp.FilePath("archivi"));
    QDir().mkpath(m_temp.FilePath("host/db"));
    WriteConfig();
    QByteArray output;
    // m_port is still 0 in the config written here and on the first Start; Start stores the port
    // it got, so later starts write that one.
    if (CQtr50dProcess::Run({"--config", Config(), "--add-shop", "negozio", "negozio"}, &output) != 0)
        throw std::runtime_error("--add-shop failed: " + output.toStdString());
    QProcess password;
    password.start(CQtr50dProcess::Program(), {"--config", Config(), "--set-password", "negozio"});
    // The password goes on standard input, and closing the write channel sends end of input.
    password.write("pa&ss=1\n");
    password.closeWriteChannel();
    // A run past 30 seconds or a nonzero exit throws with the child's standard error.
    if (!password.waitForFinished(30000) || password.exitCode() != 0)
        throw std::runtime_error("--set-password failed: " + password.readAllStandardError().toStdString());
}

RoadShop::~RoadShop() { Stop(); }

void RoadShop::WriteConfig() const
{
    // A zero mail port writes 25. The [login] section appears only when a pause is set, e.g.
    // SetLoginPause(5) appends first_pause=5. The three-argument arg fills %3, %4 and %5 in order.
    m_temp.WriteFile("qtr50d.ini", QStringLiteral("[server]\n"
                                                  "listen=127.0.0.1\n"
                                                  "port=%1\n"
                                                  "threads=2\n"
                                                  "[archives]\n"
                                                  "path=archivi\n"
                                                  "db=host/db\n"
                                                  "[hosts]\n"
                                                  "negozio=127.0.0.1 localhost\n"
                                                  "[mail]\n"
                                                  "server=127.0.0.1\n"
                                                  "port=%2\n"
                                                  "[sms]\n"
                                                  "gateway=%3\n"
                                                  "user=gtorvel\n"
                                                  "password=gufeno\n"
                                                  "timeout=10\n"
                                                  "[payment]\n"
                                                  "bank=%4\n"
                                                  "[logs]\n"
                                                  "error=error.log\n"
                                                  "%5")
                                       .arg(m_port)
                                       .arg(m_mailPort ? m_mailPort : 25)
                                       .arg(m_smsGateway, m_bank,
                                            m_loginPause ? QStringLiteral("[login]\nfirst_pause=%1\n").arg(m_loginPause)
                                                         : QString())
                                       .toUtf8());
}

void RoadShop::Start()
{
    // Rewriting first makes setters called since the last start take effect.
    WriteConfig();
    m_server = std::make_unique<CQtr50dProcess>();
    if (!m_server->Start(Config()))
        throw std::runtime_error("qtr50d did not start: " + m_server->StandardError().toStdString());
    m_port = m_server->Port();
}

void RoadShop::Stop()
{
    // Without a server Stop only resets, so calling it before Start or a second time, as the
    // destructor may, does nothing.
    if (m_server)
        m_server->Terminate();
    m_server.reset();
}

QVariant RoadShop::Value(const QString& sql, const QVariantList& params) const
{
    return CTestDatabaseFile::FirstValue(ShopDatabase(), sql, params);
}

void RoadShop::Execute(const QString& sql, const QVariantList& params) const
{
    // Opens and closes the file on each call, so no connection stays open between statements.
    CDaoDatabase db;
    db.Open(ShopDatabase());
    db.Execute(sql, params);
    db.Close();
}

void RoadShop::ExecuteOnHost(const QString& sql, const QVariantList& params) const
{
    CDaoDatabase db;
    db.Open(m_temp.FilePath("host/db/database.mdb"));
    db.Execute(sql, params);
    db.Close();
}

QVariant RoadShop::HostValue(const QString& sql, const QVariantList& params) const
{
    return CTestDatabaseFile::FirstValue(m_temp.FilePath("host/db/database.mdb"), sql, params);
}

QString RoadShop::Page(const QString& pathAndQuery) const
{
    CHttpTestClient visitor(m_port);
    // Uses a fresh client per call; the status is dropped and only the body, decoded as UTF-8, is
    // returned.
    return QString::fromUtf8(visitor.Get(pathAndQuery.toUtf8()).body);
}

int RoadShop::Status(const QString& pathAndQuery) const
{
    CHttpTestClient visitor(m_port);
    return visitor.Get(pathAndQuery.toUtf8()).status;
}
