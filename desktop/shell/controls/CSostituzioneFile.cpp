/*
 * Records each file it moves aside and each new file it puts in place, so that Confirm can delete
 * the kept copies and Restore can undo both lists. KeepAside is the only step that moves an
 * existing file. Replace, Place and Remove differ only in how the new file arrives.
 */
#include "desktop/shell/controls/CSostituzioneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

CSostituzioneFile::~CSostituzioneFile()
{
    Restore();
}

QString CSostituzioneFile::AsideName(const QString& path)
{
    const QFileInfo info(path);
    // Example: /img/it/5.jpg is kept as /img/it/.5.jpg.old.
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".old");
}

bool CSostituzioneFile::KeepAside(const QString& path, QString* error)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString aside = AsideName(path);
    // A kept copy left over from an earlier run would block the rename, so it is removed first.
    QFile::remove(aside);
    if (!QFile::rename(path, aside)) {
        *error = QStringLiteral("Impossibile sostituire l'immagine %1.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    m_aside.emplace_back(path, aside);
    return true;
}

bool CSostituzioneFile::Replace(QSaveFile& file, QString* error)
{
    const QString path = file.fileName();
    if (!KeepAside(path, error)) {
        // Drops the temporary write, so nothing new is placed when the old file could not be
        // moved.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = QStringLiteral("Impossibile scrivere l'immagine %1.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    m_placed << path;
    return true;
}

bool CSostituzioneFile::Place(const QString& written, const QString& target, QString* error)
{
    if (!KeepAside(target, error))
        return false;
    if (!QFile::rename(written, target)) {
        *error = QStringLiteral("Impossibile scrivere l'immagine %1.").arg(QDir::toNativeSeparators(target));
        return false;
    }
    m_placed << target;
    return true;
}

bool CSostituzioneFile::Remove(const QString& path, QString* error)
{
    return KeepAside(path, error);
}

void CSostituzioneFile::Confirm()
{
    for (const auto& [path, aside] : m_aside) {
        // Whatever existed at the path was renamed, so a kept copy may be a folder.
        if (QFileInfo(aside).isDir())
            QDir(aside).removeRecursively();
        else
            QFile::remove(aside);
    }
    m_aside.clear();
    m_placed.clear();
}

void CSostituzioneFile::Restore()
{
    // New files go first so that the renames back find their names free; the renames then run in
    // the reverse of the order they were made.
    for (const QString& path : std::as_const(m_placed))
        QFile::remove(path);
    for (auto it = m_aside.rbegin(); it != m_aside.rend(); ++it)
        QFile::rename(it->second, it->first);
    m_aside.clear();
    m_placed.clear();
}
