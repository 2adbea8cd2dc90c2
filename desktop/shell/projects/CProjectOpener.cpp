/*
 * Opens a project folder in a fixed order: it waits out a sync lock, restores a leftover backup,
 * checks the schema and offers the upgrade, sets the title, offers an external import, opens the
 * shared database and builds the search index, then loads the languages. Each step that fails
 * stops the opening and returns false, most of them after a stop message shown on the UI's dialog
 * parent. The caller's folder string is rewritten with a trailing slash only once the schema is up
 * to date.
 */
#include "desktop/shell/projects/CProjectOpener.h"

#include "desktop/shell/controls/CMessageBox.h"
#include "desktop/shell/projects/CDatabaseBackup.h"
#include "desktop/shell/projects/CProjectFolder.h"
#include "desktop/shell/projects/CProjectUpgrade.h"
#include "desktop/shell/projects/IProjectUi.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "recordset/CDaoSqlSession.h"
#include "recordset/schema/QtrIndiceRicerca.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QString kNotUpgraded = QStringLiteral("Il progetto non è stato aggiornato e pertanto non può essere aperto.");

} // namespace

CProjectOpener::CProjectOpener(CDaoDatabase& database, IProjectUi& ui, const QString& installFolder)
    : m_database(database), m_ui(ui), m_strInstallFolder(installFolder)
{
}

bool CProjectOpener::OpenProject(QString& projectFolder)
{
    const QString folder = CProjectFolder::WithoutSlash(projectFolder);
    // Both a refused lock wait and the external-data step clear m_bStartOk; the other failures
    // leave it as it was, and this one shows no message here.
    if (QFileInfo::exists(CProjectFolder::LockPath(folder)) && !m_ui.WaitForSyncLock(CProjectFolder::LockPath(folder))) {
        m_bStartOk = false;
        return false;
    }
    QString error;
    // A failing restore stops the opening before the schema is looked at, with its own error text.
    if (!CDatabaseBackup(m_database, folder).RestoreLeftover(&error)) {
        ReportError(error);
        return false;
    }
    if (!UpgradeIfNeeded(folder))
        return false;
    // The title and the slashed folder are set only after the schema check and any upgrade have
    // gone through.
    m_ui.SetTitle(CProjectFolder::Title(folder));
    projectFolder = CProjectFolder::WithSlash(folder);
    if (!CheckExternalData(projectFolder)) {
        m_bStartOk = false;
        return false;
    }
    if (!OpenDatabase(projectFolder))
        return false;
    // No active language doesn't stop the opening: the merchant is warned, sent to the languages
    // view, and true is still returned.
    if (!m_ui.LoadLanguages()) {
        CMessageBox::Show(m_ui.DialogParent(),
                          QStringLiteral("Nessuna lingua attiva.\nE' necessario attivare almeno una lingua per poter proseguire."),
                          QString(), CMessageBox::Exclamation);
        m_ui.OpenLanguagesView();
    }
    return true;
}

bool CProjectOpener::UpgradeIfNeeded(const QString& projectFolder)
{
    QString error;
    switch (CProjectUpgrade::CheckProjectSchema(m_strInstallFolder, projectFolder, &error)) {
    case CProjectUpgrade::UpToDate:
        return true;
    case CProjectUpgrade::NeedsUpgrade:
        return AskUpgradeProject(projectFolder);
    // Falls out of the switch to the report below.
    case CProjectUpgrade::CheckFailed:
        break;
    }
    // A database that opens and has the Configurazione table gets the check's own error; otherwise
    // the damaged-project message, with that error as its detail.
    ReportError(IsReadable(projectFolder) ? error : DamagedMessage(projectFolder, error));
    return false;
}

bool CProjectOpener::IsReadable(const QString& projectFolder)
{
    try {
        // A separate local connection, closed before returning, so m_database is left as it was.
        CDaoDatabase database;
        database.Open(CProjectFolder::DatabasePath(projectFolder));
        const bool readable = database.TableExists(QStringLiteral("Configurazione"));
        database.Close();
        return readable;
    } catch (const CDaoException&) {
        return false;
    }
}

// Says which project, what is wrong and what the merchant can do; the
// engine's own words come last, for whoever helps.
QString CProjectOpener::DamagedMessage(const QString& projectFolder, const QString& detail)
{
    const QString folder = CProjectFolder::WithoutSlash(projectFolder);
    // The last path part is the project's name: "C:/Progetti/Negozio" gives "Negozio"; with no
    // slash lastIndexOf gives -1 and the whole string is kept.
    const QString name = folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
    QString text = QStringLiteral("Il progetto \"%1\" non può essere aperto: il suo archivio dati è danneggiato "
                                  "o illeggibile.\n\n"
                                  "Ripristinare l'archivio da una copia di sicurezza (%2), oppure scegliere o "
                                  "creare un altro progetto con File, Apri.")
                       .arg(name, QDir::toNativeSeparators(CProjectFolder::DatabasePath(folder)));
    // An empty detail adds no "Dettagli" section.
    if (!detail.isEmpty())
        text += QStringLiteral("\n\nDettagli: ") + detail;
    return text;
}

bool CProjectOpener::AskUpgradeProject(const QString& projectFolder)
{
    QWidget* parent = m_ui.DialogParent();
    const auto answer = CMessageBox::Show(
        parent,
        QStringLiteral("Il progetto è stato creato con una versione precedente di Quintaro\ned è pertanto "
                       "necessario aggiornarlo alla nuova versione.\n\nVuoi farlo ora?"),
        QString(), CMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // The upgrade replaces the file; nothing may hold it open.
        m_database.Close();
        CProjectUpgrade upgrade(m_strInstallFolder, projectFolder);
        switch (m_ui.RunUpgrade(upgrade)) {
        case CProjectUpgrade::Upgraded:
            CMessageBox::Show(parent, QStringLiteral("Aggiornamento effettuato con successo."), QString(),
                              CMessageBox::Information);
            return true;
        case CProjectUpgrade::Failed:
            CMessageBox::Show(parent, upgrade.Error() + QStringLiteral("\n\n") + kNotUpgraded, QString(),
                              CMessageBox::Stop);
            return false;
        // A cancelled upgrade, like a No answer, ends with the plain notice that the project was
        // not upgraded.
        case CProjectUpgrade::Cancelled:
            break;
        }
    }
    CMessageBox::Show(parent, kNotUpgraded, QString(), CMessageBox::Exclamation);
    return false;
}

QString CProjectOpener::ExternalDataFolder(const QString& projectFolder)
{
    // Only the first line of path.ini counts, trimmed; a missing file or an empty line means no
    // outside data.
    QFile file(CProjectFolder::WithSlash(projectFolder) + QStringLiteral("path.ini"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString line = QTextStream(&file).readLine().trimmed();
    if (line.isEmpty())
        return QString();
    const QDir folder(line);
    // Without QDir::CaseSensitive the pattern matches "G..." as well, as it
    // did where the outside data comes from.
    return folder.entryList({QStringLiteral("g*")}, QDir::Files).isEmpty() ? QString() : line;
}

bool CProjectOpener::CheckExternalData(const QString& projectFolder)
{
    // No question is asked when the UI can't import or no outside data is found.
    if (!m_ui.CanRunExternalImport() || ExternalDataFolder(projectFolder).isEmpty())
        return true;
    const auto answer = CMessageBox::Show(m_ui.DialogParent(),
                                          QStringLiteral("Sono disponibili dati esterni da importare\n\nVuoi farlo ora?"),
                                          QString(), CMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    // Answering No goes on with the opening; after Yes the import's result decides.
    return answer != QMessageBox::Yes || m_ui.RunExternalImport(CProjectFolder::WithSlash(projectFolder));
}

bool CProjectOpener::OpenDatabase(const QString& projectFolder)
{
    try {
        // An error from opening or from building the index is reported as a damaged project, with
        // the engine's text as detail.
        m_database.Open(CProjectFolder::DatabasePath(projectFolder));
        // A project made before the search index gets it now, from its rows.
        CDaoSqlSession session(m_database);
        QtrIndiceRicerca::Assicura(session);
    } catch (const CDaoException& e) {
        ReportError(DamagedMessage(projectFolder, e.GetErrorMessage()));
        return false;
    }
    return true;
}

void CProjectOpener::ReportError(const QString& text)
{
    CMessageBox::Show(m_ui.DialogParent(), text, QString(), CMessageBox::Stop);
}
