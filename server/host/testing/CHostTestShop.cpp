/*
 * Builds a throwaway shop for a test in a temporary folder: a site folder with db and images
 * subfolders, a copy of the installation's database and a set of default settings. A test adds
 * pages with WriteFile and changes settings with Set; Start then turns the settings into an INI
 * file and launches the server on it, so settings must be set before Start or followed by Restart.
 * The static helpers fill SQLite files through a temporary named connection, one of them producing
 * the host's account table.
 */
#include "server/host/testing/CHostTestShop.h"

#include "platform/password/CPasswordHash.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

CHostTestShop::CHostTestShop()
{
    QDir().mkpath(m_temp.FilePath(QStringLiteral("site/db")));
    QDir().mkpath(m_temp.FilePath(QStringLiteral("site/images")));
    // The source is the database shipped in the db folder beside the test executable, so every
    // shop begins from the installation's database.
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/db/database.mdb"),
                m_temp.FilePath(QStringLiteral("site/db/database.mdb")));
    // The listening port is read back from the running process by Port(), not from these settings.
    m_settings = {
        {QStringLiteral("server/listen"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("server/port"), QStringLiteral("0")},
        {QStringLiteral("server/threads"), QStringLiteral("4")},
        {QStringLiteral("limits/script_timeout"), QStringLiteral("10")},
        {QStringLiteral("shop/folder"), m_temp.FilePath(QStringLiteral("site"))},
        {QStringLiteral("shop/locale"), QStringLiteral("it_IT")},
        {QStringLiteral("logs/access"), m_temp.FilePath(QStringLiteral("access.log"))},
        {QStringLiteral("logs/error"), m_temp.FilePath(QStringLiteral("error.log"))},
    };
}

void CHostTestShop::WriteFile(const QString& sitePath, const QByteArray& content)
{
    // Both "/segnala.asp" and "segnala.asp" become "site/segnala.asp".
    const QString relative = QStringLiteral("site/") + (sitePath.startsWith(QLatin1Char('/')) ? sitePath.mid(1) : sitePath);
    // Parent folders are made first, so a nested path such as "a/b/page.asp" can be written.
    QDir().mkpath(QFileInfo(m_temp.FilePath(relative)).path());
    m_temp.WriteFile(relative, content);
}

// Written by hand rather than through QSettings, so that the file reads as
// a merchant's would.
QString CHostTestShop::WriteConfig() const
{
    QMap<QString, QStringList> sections;
    for (auto it = m_settings.constBegin(); it != m_settings.constEnd(); ++it) {
        // For "server/port" = "0" the section is "server" and the line is "port=0"; everything
        // after the first slash is the key.
        const QString section = it.key().section(QLatin1Char('/'), 0, 0);
        sections[section].append(it.key().section(QLatin1Char('/'), 1) + QLatin1Char('=') + it.value());
    }
    QByteArray text;
    // QMap iterates in key order, so sections come out alphabetically, each followed by a blank
    // line.
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it)
        text += "[" + it.key().toUtf8() + "]\n" + it.value().join(QLatin1Char('\n')).toUtf8() + "\n\n";
    m_temp.WriteFile(QStringLiteral("qtr50d.ini"), text);
    return m_temp.FilePath(QStringLiteral("qtr50d.ini"));
}

bool CHostTestShop::Start()
{
    // Any earlier process object is replaced.
    m_server = std::make_unique<CQtr50dProcess>();
    // The INI is rewritten on every start, so settings changed before a Restart take effect.
    return m_server->Start(WriteConfig());
}

bool CHostTestShop::Restart()
{
    // Without an earlier Start this just starts.
    if (m_server)
        m_server->Terminate();
    return Start();
}

void CHostTestShop::RunSql(const QString& file, const QStringList& statements)
{
    {
        // The enclosing block destroys db and query before removeDatabase, which must not run
        // while the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preparazione"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("preparazione"));
}

void CHostTestShop::WriteHostAccounts(const QString& dbFolder, const QMap<QString, QString>& folderOfAccount,
                                      const QString& password)
{
    QDir().mkpath(dbFolder);
    // Hashed once; every account gets the same hash.
    const QString hash = CPasswordHash::Hash(password);
    QStringList statements{QStringLiteral("CREATE TABLE Utenti (CodiceUtente TEXT, Password TEXT, Directory TEXT)")};
    // Keys are account codes, values their shop folders.
    for (auto it = folderOfAccount.constBegin(); it != folderOfAccount.constEnd(); ++it)
        statements << QStringLiteral("INSERT INTO Utenti VALUES ('%1', '%2', '%3')").arg(it.key(), hash, it.value());
    RunSql(dbFolder + QStringLiteral("/database.mdb"), statements);
}
