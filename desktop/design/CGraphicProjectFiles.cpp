/*
 * Implements CGraphicProjectFiles on top of two file helpers: SameContent tells whether a target
 * already holds a source's bytes, and CopyOver writes through QSaveFile so a failed copy leaves
 * the old target whole. CopyFolderFiles joins them: it skips unchanged files, so their
 * modification times stay as they were. Each path is built by joining a relative path onto the
 * install or project folder given to the constructor. The project's archive import and export are
 * handed on whole to CGraphicArchiveImport and CGraphicArchiveExport, each built fresh for the
 * call.
 */
#include "desktop/design/CGraphicProjectFiles.h"

#include "desktop/design/CGraphicArchiveExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// kDatabase, kPages and kImages are used below the project folder; kSystem and kStartImages are
// read only from the installation.
const QString kDatabase = QStringLiteral("db/progettografico.mdb");
const QString kPages = QStringLiteral("website/asp");
const QString kImages = QStringLiteral("website/images");
const QString kSystem = QStringLiteral("template/system");
// The starting style sheet and pictures the starting pages link.
const QString kStartImages = QStringLiteral("template/images");

// A page the same as the one to copy keeps its file time, so the next
// template upload does not send it again.
bool SameContent(const QString& source, const QString& target)
{
    // Sizes are compared first: if either file cannot be opened, the result is false and the
    // caller copies. A missing target has size 0, so an empty source still reaches the open step,
    // which fails.
    QFile a(source);
    QFile b(target);
    if (a.size() != b.size() || !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    // The sizes are equal, so reading 64 KiB at a time keeps both files in step. Two empty files
    // never enter the loop and count as the same.
    while (!a.atEnd()) {
        if (a.read(1 << 16) != b.read(1 << 16))
            return false;
    }
    return true;
}

// Written aside and renamed over the target, so a copy cut short leaves
// the older file whole.
bool CopyOver(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Impossibile copiare %1 in %2.").arg(source, target);
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        // An empty chunk before the end of the file is a read error. cancelWriting discards the
        // file written aside, so the target keeps its old content.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            *error = QStringLiteral("Impossibile copiare %1 in %2.").arg(source, target);
            return false;
        }
    }
    if (!out.commit()) {
        *error = QStringLiteral("Impossibile scrivere %1.").arg(target);
        return false;
    }
    return true;
}

} // namespace

CGraphicProjectFiles::CGraphicProjectFiles(const QString& installFolder, const QString& projectFolder)
    : m_strInstallFolder(installFolder), m_strProjectFolder(projectFolder)
{
}

QString CGraphicProjectFiles::ProjectPath(const QString& relative) const
{
    return QDir(m_strProjectFolder).filePath(relative);
}

QString CGraphicProjectFiles::InstallPath(const QString& relative) const
{
    return QDir(m_strInstallFolder).filePath(relative);
}

QString CGraphicProjectFiles::NotAProjectText()
{
    return CGraphicArchiveImport::NotAProjectText();
}

bool CGraphicProjectFiles::HasGraphicProject() const
{
    return QFileInfo::exists(ProjectPath(kDatabase));
}

QStringList CGraphicProjectFiles::FolderFiles(const QString& folder)
{
    return CGraphicArchiveImport::FolderFiles(folder);
}

bool CGraphicProjectFiles::CopyFolderFiles(const QString& source, const QString& target, const QStringList& except,
                                           QString* error)
{
    if (!QDir().mkpath(target)) {
        *error = QStringLiteral("Impossibile creare la cartella %1.").arg(target);
        return false;
    }
    // Only the files directly in source are taken, not its subfolders. A target file that already
    // matches is left untouched, so its time does not change.
    for (const QString& name : FolderFiles(source)) {
        if (except.contains(name, Qt::CaseInsensitive))
            continue;
        if (SameContent(QDir(source).filePath(name), QDir(target).filePath(name)))
            continue;
        if (!CopyOver(QDir(source).filePath(name), QDir(target).filePath(name), error))
            return false;
    }
    return true;
}

bool CGraphicProjectFiles::DeleteFolderFiles(const QString& folder, QString* error)
{
    for (const QString& name : FolderFiles(folder)) {
        if (!QFile::remove(QDir(folder).filePath(name))) {
            *error = QStringLiteral("Impossibile eliminare %1.").arg(QDir(folder).filePath(name));
            return false;
        }
    }
    return true;
}

bool CGraphicProjectFiles::ResetProjectFiles(QString* error)
{
    // A null error still has a place to write, through message.
    QString ignored;
    QString& message = error ? *error : ignored;
    // Nothing is deleted for a new project the installation cannot give.
    const QString empty = InstallPath(QStringLiteral("db/progettografico.mdb"));
    // This check comes before any deletion. The && chain then stops at the first step that fails,
    // so the steps before it stay done. The asp folder is not made here; CopyFolderFiles creates
    // it.
    if (!QFileInfo(empty).isFile()) {
        message = QStringLiteral("Manca il progetto grafico vuoto dell'installazione (%1).").arg(empty);
        return false;
    }
    return DeleteFolderFiles(ProjectPath(kPages), &message) && DeleteFolderFiles(ProjectPath(kImages), &message)
           && QDir().mkpath(ProjectPath(QStringLiteral("db"))) && QDir().mkpath(ProjectPath(kImages))
           && CopyOver(empty, ProjectPath(kDatabase), &message)
           && CopyFolderFiles(InstallPath(kSystem), ProjectPath(kPages), {}, &message)
           && CopyFolderFiles(InstallPath(kStartImages), ProjectPath(kImages), {}, &message);
}

bool CGraphicProjectFiles::CopySystemPages(QString* error)
{
    QString ignored;
    // default.asp is left out so the regenerated home page stays as it is.
    return CopyFolderFiles(InstallPath(kSystem), ProjectPath(kPages), {QStringLiteral("default.asp")},
                           error ? error : &ignored);
}

CGraphicProjectFiles::ImportResult CGraphicProjectFiles::ImportProject(const QString& archivePath, QString* error)
{
    return CGraphicArchiveImport(m_strProjectFolder).Run(archivePath, error);
}

bool CGraphicProjectFiles::ExportProject(const QString& archivePath, bool preview, QString* error)
{
    // Run is given the negation of preview. The tests check that a preview archive has no
    // progettografico.mdb.
    return CGraphicArchiveExport(m_strProjectFolder).Run(archivePath, !preview, error);
}

QString CGraphicProjectFiles::ProposedArchiveName() const
{
    // cleanPath removes the trailing "/" first; without that, QFileInfo would give an empty file
    // name.
    return QStringLiteral("pg") + QFileInfo(QDir::cleanPath(m_strProjectFolder)).fileName() + QStringLiteral(".zip");
}
