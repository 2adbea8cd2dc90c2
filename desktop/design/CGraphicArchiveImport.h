#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CZipContainer;
struct CZipEntryInfo;

// A graphic project's zip archive read into the project. Every entry is
// checked before anything is touched: the archive must hold "global.asa";
// a path stored in an entry is recreated below the entry's target folder,
// but a name that would leave it ("..", an absolute or a drive path, a link
// in the archive or in the project), or that a file system cannot hold,
// refuses the whole archive (a folder entry creates nothing itself: the
// folders come with the files below them); "progettografico.mdb" is the only database,
// and it must hold the graphic project's tables and columns. The entries
// are extracted aside first and then take the place of the project's
// files in one set of renames, so an archive that fails at any step leaves
// the project as it was.
class CGraphicArchiveImport
{
public:
    enum class Result { Refused, SiteOnly, WithDatabase };

    explicit CGraphicArchiveImport(const QString& projectFolder);

    // Refused (with NotAProjectText or the reason) leaves the project as it
    // was.
    Result Run(const QString& archivePath, QString* error);

    // The message of an archive without "global.asa".
    static QString NotAProjectText();
    // The files (not the subfolders) of folder, by name; hidden ones too.
    static QStringList FolderFiles(const QString& folder);

    // Where an entry goes by its name's last four characters: "db" for
    // ".mdb", "website/asp" for ".asp" and ".asa", "website/images" else.
    static QString TargetFolder(const QString& name);
    // The same, unless the entry's comment names one of the site folders
    // (our export marks so a file its extension would misplace).
    static QString TargetFolder(const CZipEntryInfo& info);
    // "website/asp" and "website/images".
    static QStringList SiteFolders();
    // Why an entry cannot be imported; empty when it can.
    static QString Refusal(const CZipEntryInfo& info);

private:
    struct Planned
    {
        int index;
        QString folder;   // under the project
        QString path;     // below folder, "/" between its steps

        QString Relative() const { return folder + QLatin1Char('/') + path; }
    };

    bool Plan(const CZipContainer& zip, QList<Planned>* plan, QString* error) const;
    QString ProjectRefusal(const Planned& entry, const QString& name) const;
    static bool Extract(CZipContainer& zip, const QList<Planned>& plan, const QString& staging, QString* error);
    bool Swap(const QList<Planned>& plan, const QString& staging, QString* error) const;
    QStringList FilesToReplace(const QList<Planned>& plan) const;
    QString ProjectPath(const QString& relative) const;

    QString m_strProjectFolder;
};
