#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

// A benchmark's shop project: folder/db/database.mdb, copied from the
// reference database built beside the program and made writable. Returns
// the database's path.
inline QString CopyReferenceDatabase(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/db"));
    const QString path = folder + QStringLiteral("/db/database.mdb");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/db/database.mdb"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}
