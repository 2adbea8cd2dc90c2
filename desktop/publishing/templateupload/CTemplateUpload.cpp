/*
 * Uploads the project's website folder to the shop with HTTP POST requests and keeps a stamp per
 * file, so that a later run sends only the files that changed. Run drives the whole sequence. It
 * binds the progress sink and the cancel flag, loads the stamps and checks the address. Then, on
 * one CHttp client, it empties the shop when there are no stamps, deletes on the shop the stamped
 * files that are gone locally, and sends each folder from Folders in turn. Every request carries
 * the AddAccount fields and succeeds only when the reply equals SyncProtocol's OK text; the first
 * failure stops the rest. The stamps reach disk only when everything succeeded and no cancel came.
 */
#include "desktop/publishing/templateupload/CTemplateUpload.h"

#include "exchange/CHttp.h"
#include "exchange/CSiteAccount.h"
#include "exchange/CSiteAddress.h"
#include "exchange/IExchangeProgress.h"
#include "recordset/CLingueSet.h"
#include "recordset/sync/SyncProtocol.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kPagesStatus = QStringLiteral("Cartella home: aggiornamento pagina %1/%2 in corso...");
const QString kImagesStatus = QStringLiteral("Cartella Generale: aggiornamento immagine %1/%2 in corso...");
const QString kLanguageStatus = QStringLiteral("Cartella %1: aggiornamento immagine %2/%3 in corso...");

// A language code names a folder of the project and of the site.
bool IsFolderName(const QString& code)
{
    // Rejects any slash, backslash, colon or control character; together with the empty, "." and
    // ".." checks below, a code must name exactly one folder level below images.
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:\\x00-\\x1f]"));
    return !code.isEmpty() && code != QLatin1String(".") && code != QLatin1String("..") && !code.contains(unsafe);
}

} // namespace

CTemplateUpload::CTemplateUpload(const QString& projectFolder)
    : m_strProjectFolder(QDir::cleanPath(projectFolder) + QLatin1Char('/'))
{
}

QString CTemplateUpload::Title() { return QStringLiteral("Aggiornamento modello grafico sito"); }

QString CTemplateUpload::Website() const { return m_strProjectFolder + QStringLiteral("website/"); }

QString CTemplateUpload::StateFile() const { return Website() + QStringLiteral("lastupd.qtr"); }

bool CTemplateUpload::HasTemplate() const { return QFileInfo::exists(Website() + QStringLiteral("asp/default.asp")); }

void CTemplateUpload::Load(CDaoDatabase* database)
{
    m_settings = CSiteAccount::Read(database);

    // Cleared first so that a second Load replaces the languages instead of appending to them.
    m_languages.clear();
    CLingueSet lingue(database);
    lingue.m_strFilter = QStringLiteral("Attivo=TRUE");
    lingue.Open();
    for (; !lingue.IsEOF(); lingue.MoveNext())
        m_languages.append({lingue.m_Codice, lingue.m_Descrizione});
}

QList<CTemplateUpload::Folder> CTemplateUpload::Folders() const
{
    // Pages go first with an empty site path (the home folder), then the general images to
    // "images", then one entry per valid active language in recordset order.
    QList<Folder> folders{{QStringLiteral("website/asp"), QString(), kPagesStatus},
                          {QStringLiteral("website/images"), QStringLiteral("images"), kImagesStatus}};
    for (const Language& language : m_languages) {
        if (!IsFolderName(language.code))
            continue;
        QString status = kLanguageStatus;
        // The shop path uses backslashes. The replacements must run in this order: %1 becomes the
        // description, then %2 and %3 shift down to %1 and %2. For example, "Inglese" gives
        // "Cartella Inglese: aggiornamento immagine %1/%2 in corso...", which SendFolder fills
        // like the other two templates.
        folders.append({QStringLiteral("website/images/") + language.code, QStringLiteral("images\\") + language.code,
                        status.replace(QStringLiteral("%1"), language.description)
                            .replace(QStringLiteral("%2"), QStringLiteral("%1"))
                            .replace(QStringLiteral("%3"), QStringLiteral("%2"))});
    }
    return folders;
}

void CTemplateUpload::Report(const QString& text, int icon)
{
    // Without a progress sink the message is dropped.
    if (m_progress)
        m_progress->Message(Title(), text, IExchangeProgress::Icon(icon));
}

// The password goes with every request: over plain http to another
// machine only when the merchant says so.
bool CTemplateUpload::AddressAccepted()
{
    // An address that IsPlainRemote does not flag goes ahead without a question.
    if (!CSiteAddress::IsPlainRemote(m_settings.host))
        return true;
    if (m_progress && m_progress->Ask(Title(), CSiteAddress::PlainQuestion(m_settings.host)))
        return true;
    // With no sink there is nobody to ask, so the run is refused without a message.
    if (!m_progress)
        return false;
    // Reported here so that Run keeps its rule that a failure is told before it returns.
    Report(CSiteAddress::PlainRefusal(m_settings.host), IExchangeProgress::Error);
    return false;
}

void CTemplateUpload::AddAccount(CHttp& http, const QString& sitePath) const
{
    // Every request starts with these three fields; the path is the shop-side folder, empty for
    // the home folder, and callers add their own fields after it.
    http.AddToPOSTFields(QString(SyncProtocol::kUserCode), m_settings.userCode, 1);
    http.AddToPOSTFields(QString(SyncProtocol::kPassword), m_settings.password, 0);
    http.AddToPOSTFields(QString(SyncProtocol::kPath), sitePath, 0);
}

bool CTemplateUpload::PostExpectingOk(CHttp& http, const QString& page)
{
    QString header;
    QString reply;
    // A transport failure becomes the server-unreachable text, so it is reported exactly like an
    // error reply from the shop.
    if (!http.Post(page, &header, &reply))
        reply = QString(SyncProtocol::kServerUnreachable);
    if (reply == SyncProtocol::kOk)
        return true;
    // A request cut by the cancel failed for no fault of the shop's.
    if (!Cancelled())
        Report(QStringLiteral("ERRORE:\n\n") + reply, IExchangeProgress::Exclamation);
    return false;
}

bool CTemplateUpload::EmptySite(CHttp& http)
{
    AddAccount(http, QString());
    // The image folder is emptied only when emptying the home folder succeeded.
    if (!PostExpectingOk(http, QString(SyncProtocol::kPageEmptyHome)))
        return false;
    AddAccount(http, QStringLiteral("images"));
    return PostExpectingOk(http, QString(SyncProtocol::kPageEmptyPhotoFolder));
}

// A file sent before and gone now leaves the site too: its place there is
// its path below website/, without the leading asp/ of the pages.
bool CTemplateUpload::Deletions(CHttp& http)
{
    // Deletion example with Website() "/p/website/": path "/p/website/images/en/logo.jpg" gives
    // relative "images/en/logo.jpg", slash 9, site path "images\en" and file name "logo.jpg". Path
    // "/p/website/asp/default.asp" gives "default.asp", slash -1, an empty site path and the whole
    // name.
    for (const QString& path : m_state.Paths()) {
        if (QFileInfo::exists(path))
            continue;
        // Taking mid(Website().size()) assumes that every stamped path begins with Website().
        QString relative = path.mid(Website().size());
        if (relative.startsWith(QLatin1String("asp/")))
            relative.remove(0, 4);
        const int slash = relative.lastIndexOf(QLatin1Char('/'));
        QString sitePath = slash < 0 ? QString() : relative.left(slash);
        sitePath.replace(QLatin1Char('/'), QLatin1Char('\\'));
        AddAccount(http, sitePath);
        http.AddToPOSTFields(QString(SyncProtocol::kFileName), relative.mid(slash + 1), 0);
        if (!PostExpectingOk(http, QString(SyncProtocol::kPageDeleteFile)))
            return false;
        // The stamp goes only after the shop confirms. The state is saved only at a good end, so a
        // run that fails later keeps the stamp on disk and the next run asks the shop to delete
        // the file again.
        m_state.Remove(path);
        // Cancel is checked between files; a request already in flight is cut by the client's own
        // cancel hook.
        if (Cancelled())
            return false;
    }
    return true;
}

bool CTemplateUpload::SendFile(CHttp& http, const QString& path, const QString& sitePath)
{
    // Every file, pages included, goes with this same content type and a base64 body.
    AddAccount(http, sitePath);
    http.AddToPOSTFields(QString(SyncProtocol::kFileName), QFileInfo(path).fileName(), 0);
    http.SetPOSTFile(path);
    http.SetContentType(QStringLiteral("image/pjpeg"));
    QString header;
    QString reply;
    if (!http.PostFileBase64(QString(SyncProtocol::kPageUpdateFile), &header, &reply))
        reply = QString(SyncProtocol::kServerUnreachable);
    if (reply == SyncProtocol::kOk)
        return true;
    // A request cut by the cancel failed for no fault of the shop's.
    if (!Cancelled())
        Report(QStringLiteral("ERRORE:\n\n") + reply, IExchangeProgress::Exclamation);
    return false;
}

// Only the folder's own files: its subfolders are never visited.
bool CTemplateUpload::SendFolder(CHttp& http, const Folder& folder)
{
    // An absent folder yields no entries, so the folder counts as done. Name order keeps the
    // n/total numbering in step with the files.
    const QFileInfoList files = QDir(m_strProjectFolder + folder.local).entryInfoList(QDir::Files, QDir::Name);
    const int total = int(files.size());
    if (m_progress)
        m_progress->Update(IExchangeProgress::UPDUI_TABLE_RANGE, total);
    int count = 0;
    for (const QFileInfo& file : files) {
        ++count;
        if (m_progress) {
            // For example, the fifth of twelve pages shows "Cartella home: aggiornamento pagina
            // 5/12 in corso...".
            m_progress->Update(IExchangeProgress::UPDUI_TABLE_TEXT, 0, folder.status.arg(count).arg(total));
            m_progress->Update(IExchangeProgress::UPDUI_TABLE_POS, count);
        }
        const QDateTime modified = file.lastModified();
        const QString path = file.absoluteFilePath();
        // Empty files are neither sent nor stamped, so each run looks at them again.
        if (!m_state.IsUpToDate(path, modified) && file.size() > 0) {
            if (!SendFile(http, path, folder.sitePath))
                return false;
            // The stamp is kept only in memory here; Run writes it to disk only at a good end.
            m_state.Stamp(path, modified);
        }
        if (Cancelled())
            return false;
    }
    return true;
}

CTemplateUpload::Result CTemplateUpload::Run(IExchangeProgress* progress, const std::atomic<bool>& cancel)
{
    m_progress = progress;
    m_cancel = &cancel;
    // The loaded stamps decide whether the shop is emptied first and which files Deletions looks
    // at.
    m_state.Load(StateFile(), Website());
    bool ok = AddressAccepted();
    if (ok) {
        CHttp http(m_settings.host, m_settings.proxy, m_settings.port, m_settings.proxyUser, m_settings.proxyPassword,
                   progress);
        // Lets the cancel cut a request that is still waiting for the shop, not only stop between
        // files.
        http.SetCancel([this] { return Cancelled(); });
        // With stamps the emptying is skipped. With none, Deletions has nothing to visit.
        // Short-circuiting stops at the first step that fails.
        ok = (!m_state.IsEmpty() || EmptySite(http)) && Deletions(http);
        for (const Folder& folder : Folders()) {
            if (!ok || Cancelled())
                break;
            ok = SendFolder(http, folder);
        }
    }
    // A cancel that lands after the last file still counts as a cancel, so no stamp is saved.
    if (ok && Cancelled())
        ok = false;
    if (ok && !m_state.Save(StateFile())) {
        Report(QStringLiteral("Impossibile scrivere %1.").arg(StateFile()), IExchangeProgress::Error);
        ok = false;
    }
    if (ok)
        return Result::Done;
    // A set cancel flag wins over any failure, since a request cut by the cancel also fails.
    return Cancelled() ? Result::Cancelled : Result::Failed;
}
