#include "desktop/design/CGraphicArchiveImport.h"

#include "desktop/design/CFileMoves.h"
#include "platform/zip/CZipContainer.h"
#include "platform/zip/CZipEntryInfo.h"
#include "platform/zip/CZipEntryName.h"
#include "platform/zip/CZipException.h"
#include "recordset/schema/QtrSchemaCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kDatabaseFolder = QStringLiteral("db");
const QString kPagesFolder = QStringLiteral("website/asp");
const QString kImagesFolder = QStringLiteral("website/images");
const QString kDatabaseName = QStringLiteral("progettografico.mdb");
const QString kUnchanged = QStringLiteral(" Il progetto grafico non è stato cambiato.");
// The longest name one step of a path may have on the file systems a
// project lives on.
constexpr int kLongestStep = 255;

QString Outside(const QString& name)
{
    return QStringLiteral("L'archivio contiene \"%1\": il nome porterebbe fuori dalle cartelle del progetto.").arg(name)
           + kUnchanged;
}

// Why the extracted database is not a graphic project; empty when it is.
QString DatabaseRefusal(const QString& path, const QString& name)
{
    QStringList missing;
    QString why;
    if (!QtrSchemaCheck::MissingInFile(path, QtrDbFile::Graphic, &missing, &why))
        return QStringLiteral("Il file \"%1\" dell'archivio non è un database%2.")
                   .arg(name, why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')'))
               + kUnchanged;
    if (missing.isEmpty())
        return {};
    constexpr int kShown = 6;
    QString list = missing.mid(0, kShown).join(QStringLiteral(", "));
    if (missing.size() > kShown)
        list += QStringLiteral(" e altri %1").arg(missing.size() - kShown);
    return QStringLiteral("Il file \"%1\" dell'archivio non è il database di un progetto grafico: mancano %2.")
               .arg(name, list)
           + kUnchanged;
}

// Creates the missing folders of path, the outermost first, noting each.
bool MakeFolders(const QString& path, QStringList* made)
{
    QStringList missing;
    for (QString at = QDir::cleanPath(path); !QFileInfo(at).isDir(); at = QFileInfo(at).path()) {
        if (QFileInfo(at).exists() || QFileInfo(at).isSymLink() || missing.contains(at))
            return false;
        missing.prepend(at);
    }
    for (const QString& folder : missing) {
        if (!QDir().mkdir(folder))
            return false;
        made->append(folder);
    }
    return true;
}

} // namespace

CGraphicArchiveImport::CGraphicArchiveImport(const QString& projectFolder) : m_strProjectFolder(projectFolder) {}

QString CGraphicArchiveImport::NotAProjectText()
{
    return QStringLiteral("Il file selezionato non contiene un progetto grafico.");
}

QStringList CGraphicArchiveImport::FolderFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString CGraphicArchiveImport::ProjectPath(const QString& relative) const
{
    return QDir(m_strProjectFolder).filePath(relative);
}

QString CGraphicArchiveImport::TargetFolder(const QString& name)
{
    const QString last = name.right(4).toLower();
    if (last == QLatin1String(".mdb"))
        return kDatabaseFolder;
    if (last == QLatin1String(".asp") || last == QLatin1String(".asa"))
        return kPagesFolder;
    return kImagesFolder;
}

QString CGraphicArchiveImport::TargetFolder(const CZipEntryInfo& info)
{
    const QString mark = info.comment.trimmed();
    return SiteFolders().contains(mark) ? mark : TargetFolder(info.name);
}

QStringList CGraphicArchiveImport::SiteFolders() { return {kPagesFolder, kImagesFolder}; }

QString CGraphicArchiveImport::Refusal(const CZipEntryInfo& info)
{
    const QString& name = info.name;
    const QString relative = CZipEntryName::SafeRelativePath(name, true);
    if (relative.isEmpty())
        return Outside(name);
    // A colon or a control character makes a name another system cannot
    // give back, and a step longer than a file system holds fails half-way.
    static const QRegularExpression unfit(QStringLiteral("[:\\x00-\\x1f\\x7f]"));
    bool tooLong = false;
    for (const QString& step : relative.split(QLatin1Char('/')))
        tooLong = tooLong || QFile::encodeName(step).size() > kLongestStep;
    if (name.contains(unfit) || tooLong)
        return QStringLiteral("L'archivio contiene \"%1\": un nome che non può essere dato a un file.").arg(name)
               + kUnchanged;
    if (info.IsLink())
        return QStringLiteral("L'archivio contiene \"%1\": un collegamento, che potrebbe portare fuori dal progetto.")
                   .arg(name)
               + kUnchanged;
    if (TargetFolder(info) == kDatabaseFolder
        && (info.IsFolder() || relative.compare(kDatabaseName, Qt::CaseInsensitive) != 0))
        return QStringLiteral("L'archivio contiene il database \"%1\": un progetto grafico porta solo \"%2\".")
                   .arg(name, kDatabaseName)
               + kUnchanged;
    if (info.IsEncrypted())
        return QStringLiteral("L'archivio contiene \"%1\" cifrato con una password.").arg(name) + kUnchanged;
    return {};
}

// The folders a path recreates must be folders of the project, not links
// that could lead out of it nor files in their way.
QString CGraphicArchiveImport::ProjectRefusal(const Planned& entry, const QString& name) const
{
    const QStringList steps = entry.path.split(QLatin1Char('/'));
    QString at = ProjectPath(entry.folder);
    for (int i = 0; i + 1 < steps.size(); ++i) {
        at += QLatin1Char('/') + steps[i];
        const QFileInfo info(at);
        if (info.isSymLink())
            return Outside(name);
        if (!info.exists())
            break;
        if (!info.isDir())
            return QStringLiteral("L'archivio contiene \"%1\", ma nel progetto %2 è un file, non una cartella.")
                       .arg(name, entry.folder + QLatin1Char('/') + steps.mid(0, i + 1).join(QLatin1Char('/')))
                   + kUnchanged;
    }
    return {};
}

bool CGraphicArchiveImport::Plan(const CZipContainer& zip, QList<Planned>* plan, QString* error) const
{
    const int count = zip.CountEntries();
    for (int i = 0; i < count; ++i) {
        CZipEntryInfo info;
        if (!zip.GetEntryInfo(info, i)) {
            *error = CZipException(CZipException::Damaged, QString()).GetText() + kUnchanged;
            return false;
        }
        QString refusal = Refusal(info);
        if (!refusal.isEmpty()) {
            *error = refusal;
            return false;
        }
        // Folders made elsewhere by their own name would land apart from the
        // files below them (a folder "moduli/" among the images, its pages
        // among the pages): the files bring the folders they need.
        if (info.IsFolder())
            continue;
        const QString folder = TargetFolder(info);
        const QString path = folder == kDatabaseFolder ? kDatabaseName : CZipEntryName::SafeRelativePath(info.name, true);
        const Planned entry{i, folder, path};
        refusal = ProjectRefusal(entry, info.name);
        if (!refusal.isEmpty()) {
            *error = refusal;
            return false;
        }
        plan->append(entry);
    }
    return true;
}

bool CGraphicArchiveImport::Extract(CZipContainer& zip, const QList<Planned>& plan, const QString& staging,
                                    QString* error)
{
    for (const Planned& entry : plan) {
        const QString folder = staging + QLatin1Char('/') + entry.folder;
        QString why;
        bool extracted = false;
        try {
            extracted = QDir().mkpath(folder) && zip.ExtractEntry(entry.index, folder, true, entry.path);
        } catch (const CZipException& e) {
            why = QStringLiteral(": ") + e.GetText();
        }
        if (!extracted) {
            *error = QStringLiteral("Impossibile estrarre \"%1\" dall'archivio%2.").arg(entry.path, why) + kUnchanged;
            return false;
        }
        if (entry.folder == kDatabaseFolder) {
            *error = DatabaseRefusal(folder + QLatin1Char('/') + entry.path, entry.path);
            if (!error->isEmpty())
                return false;
        }
    }
    return true;
}

// What the import takes away (relative to the project): the database with
// its log files, every file of the two site folders, and the files in their
// subfolders that an entry's path replaces.
QStringList CGraphicArchiveImport::FilesToReplace(const QList<Planned>& plan) const
{
    QStringList olds;
    const QString database = kDatabaseFolder + QLatin1Char('/') + kDatabaseName;
    for (const QString& file : {database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm")}) {
        if (QFileInfo(ProjectPath(file)).isFile())
            olds << file;
    }
    for (const QString& folder : SiteFolders()) {
        for (const QString& name : FolderFiles(ProjectPath(folder)))
            olds << folder + QLatin1Char('/') + name;
    }
    for (const Planned& entry : plan) {
        const QFileInfo there(ProjectPath(entry.Relative()));
        if ((there.isFile() || there.isSymLink()) && !olds.contains(entry.Relative()))
            olds << entry.Relative();
    }
    return olds;
}

// The project's files go aside, the extracted ones take their place; the
// old ones are dropped only once every new file stands. Taken back, the
// folders made for the new files go before the old files return.
bool CGraphicArchiveImport::Swap(const QList<Planned>& plan, const QString& staging, QString* error) const
{
    const QString fresh = staging + QStringLiteral("/new/");
    const QString aside = staging + QStringLiteral("/old/");
    CFileMoves movedAside;
    CFileMoves movedIn;
    QStringList made;
    bool ok = true;
    for (const QString& folder : SiteFolders())
        ok = ok && QDir().mkpath(ProjectPath(folder));
    for (const QString& old : FilesToReplace(plan)) {
        ok = ok && QDir().mkpath(QFileInfo(aside + old).path()) && movedAside.Move(ProjectPath(old), aside + old);
    }
    for (const Planned& entry : plan) {
        const QString relative = entry.Relative();
        ok = ok && MakeFolders(QFileInfo(ProjectPath(relative)).path(), &made);
        // An archive may hold a name twice: the last one extracted stands,
        // and was moved in with the first.
        if (!QFileInfo::exists(fresh + relative) && QFileInfo::exists(ProjectPath(relative)))
            continue;
        ok = ok && movedIn.Move(fresh + relative, ProjectPath(relative));
    }
    if (!ok) {
        movedIn.Undo();
        for (auto folder = made.crbegin(); folder != made.crend(); ++folder)
            QDir().rmdir(*folder);
        movedAside.Undo();
        *error = QStringLiteral("Impossibile sostituire i file del progetto grafico.") + kUnchanged;
    }
    return ok;
}

CGraphicArchiveImport::Result CGraphicArchiveImport::Run(const QString& archivePath, QString* error)
{
    QString ignored;
    QString& message = error ? *error : ignored;
    CZipContainer zip;
    try {
        zip.OpenContainer(archivePath, CZipContainer::OpenReadOnly);
        zip.SetSortedLookup(true);
        if (zip.FindEntry(QStringLiteral("global.asa"), false) < 0) {
            zip.CloseContainer();
            message = NotAProjectText();
            return Result::Refused;
        }
        QList<Planned> plan;
        if (!Plan(zip, &plan, &message))
            return Result::Refused;
        // Inside the project, on its disk: the last step is a rename.
        QTemporaryDir staging(ProjectPath(QStringLiteral(".importazione-XXXXXX")));
        if (!staging.isValid()) {
            message = QStringLiteral("Impossibile creare una cartella nel progetto.") + kUnchanged;
            return Result::Refused;
        }
        if (!Extract(zip, plan, staging.path() + QStringLiteral("/new"), &message))
            return Result::Refused;
        zip.CloseContainer();
        if (!Swap(plan, staging.path(), &message))
            return Result::Refused;
        for (const Planned& entry : plan) {
            if (entry.folder == kDatabaseFolder)
                return Result::WithDatabase;
        }
        return Result::SiteOnly;
    } catch (const CZipException& e) {
        zip.CloseContainer(true);
        message = e.GetText() + kUnchanged;
        return Result::Refused;
    }
}
