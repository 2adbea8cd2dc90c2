/*
 * These tests exercise start-up, the command table, closing, the language selector and the
 * remaining main-frame behaviour, using the real application and main frame. Project dialogs are
 * answered by ScriptedProjectUi and message boxes by CMessageBoxScript. SetUp points the user
 * settings at a temporary folder. TearDown destroys the application and unregisters the test
 * command ids, so registrations and settings do not carry over between tests. Start builds a fresh
 * application and installs the scripted dialogs before InitInstance, so a test's script must set
 * the answers before start-up asks for them.
 */
#include "desktop/shell/app/CChildFrame.h"
#include "desktop/shell/app/CCommandRegistrar.h"
#include "desktop/shell/app/CCommandTable.h"
#include "desktop/shell/app/CMainFrame.h"
#include "desktop/shell/app/CTindaApp.h"
#include "desktop/shell/controls/CNumberText.h"
#include "desktop/shell/app/CTindaProjectUi.h"
#include "desktop/shell/app/TindaCommandIds.h"
#include "desktop/shell/app/tests/FakeView.h"
#include "desktop/shell/app/tests/TestProject.h"
#include "desktop/shell/controls/CJobRunner.h"
#include "desktop/shell/controls/CMessageBoxScript.h"
#include "platform/testing/TempFolder.h"
#include "platform/utilities/QtrUtilities.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QToolBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Ids for the commands the tests register; TearDown unregisters these three.
constexpr int kFakeViewCommand = 40010;
constexpr int kOtherViewCommand = 40011;
// This is a real command id reused by one test, so it too must be unregistered afterwards.
constexpr int kCdCommand = ID_CREAZIONE_CD_ROM;

// The project dialogs answered by the test; the main-frame parts are real.
class ScriptedProjectUi : public CTindaProjectUi
{
public:
    using CTindaProjectUi::CTindaProjectUi;

    // Records the call and the recent list it was offered. By default it returns false with no
    // folder, which the tests treat as "Annulla" in the project dialog.
    bool ChooseProject(const QStringList& recent, bool* createNew, QString* folder) override
    {
        ++chooseCalls;
        offeredRecent = recent;
        *createNew = chooseNew;
        *folder = chosenFolder;
        return chooseOk;
    }

    // Fails when no folder was scripted or when mkdir fails, for example because the folder
    // already exists.
    bool AskNewProject(const QString&, QString* folder) override
    {
        ++askNewCalls;
        if (newFolder.isEmpty() || !QDir().mkdir(newFolder))
            return false;
        *folder = newFolder;
        return true;
    }

    bool WaitForSyncLock(const QString&) override { return true; }

    // Counters and recorded arguments the tests check afterwards; the answer fields are set inside
    // Start's script.
    int chooseCalls = 0;
    int askNewCalls = 0;
    QStringList offeredRecent;
    bool chooseOk = false;
    bool chooseNew = false;
    QString chosenFolder;
    QString newFolder;
};

class TindaAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Test mode keeps standard paths away from the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        // User-scope native settings now live in the test's own folder, so the recent list and
        // window state start empty in every test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.Path());
    }

    void TearDown() override
    {
        // The application is destroyed before the unregistering, while the commands it built menus
        // from are still registered.
        app.reset();
        for (int id : {kFakeViewCommand, kOtherViewCommand, kCdCommand})
            CCommandTable::Instance().Unregister(id);
    }

    // Starts the program as at launch, with the dialogs answered by ui.
    bool Start(std::function<void(ScriptedProjectUi&)> script = {})
    {
        // Any previous instance is destroyed first, so two applications never share the global
        // state at once.
        app.reset();
        app = std::make_unique<CTindaApp>();
        app->m_strInstallFolder = TestProject::InstallFolder();
        // The raw pointer is taken before ownership moves into the application, and it stays valid
        // as long as app lives.
        auto scripted = std::make_unique<ScriptedProjectUi>(*app);
        if (script)
            script(*scripted);
        ui = scripted.get();
        app->SetProjectUi(std::move(scripted));
        // Returns InitInstance's own result. A start in which the project dialog is cancelled
        // still returns true.
        return app->InitInstance();
    }

    // Starts with project as the newest recent project, so it opens.
    void StartOn(const TestProject& project)
    {
        // Writes a single entry, so this folder is the one opened at start.
        SetRecent({project.Folder()});
        ASSERT_TRUE(Start());
        ASSERT_TRUE(app->m_bProjectOpen);
    }

    // Clears the group and writes Project1..ProjectN in the order given; for example, {a, b} gives
    // Project1=a and Project2=b.
    void SetRecent(const QStringList& folders)
    {
        QSettings settings(QStringLiteral("Morvella"), QStringLiteral("Quintaro50"));
        settings.remove(QStringLiteral("LRUProjects"));
        for (int i = 0; i < folders.size(); ++i)
            settings.setValue(QStringLiteral("LRUProjects/Project%1").arg(i + 1), folders.at(i));
    }

    // Reads Project1 through Project4 and skips empty entries, so an emptied list comes back as an
    // empty QStringList.
    QStringList Recent()
    {
        QSettings settings(QStringLiteral("Morvella"), QStringLiteral("Quintaro50"));
        QStringList folders;
        for (int i = 1; i <= 4; ++i) {
            const QString value = settings.value(QStringLiteral("LRUProjects/Project%1").arg(i)).toString();
            if (!value.isEmpty())
                folders << value;
        }
        return folders;
    }

    // Two view commands under the same popup. Each factory marks the frame with m_bChat and
    // creates a FakeView. openedView is a QPointer, so it turns null once the view is deleted.
    void RegisterFakeViews()
    {
        for (int id : {kFakeViewCommand, kOtherViewCommand}) {
            CCommandInfo info;
            info.nId = id;
            info.strPopup = QStringLiteral("&Configurazione");
            info.strCaption = QStringLiteral("Prova %1").arg(id);
            info.strTitle = QStringLiteral("Vista di prova");
            info.createView = [this](CChildFrame& frame) {
                frame.m_bChat = true;
                openedView = new FakeView;
                return static_cast<QWidget*>(openedView.data());
            };
            CCommandTable::Instance().Register(info);
        }
        // The menus are built at start, so commands registered later appear only after they are
        // rebuilt.
        app->GetMainFrame()->RebuildMenus();
    }

    // Opens an editor through its command; the view is openedView.
    void OpenFakeEditor()
    {
        RegisterFakeViews();
        ASSERT_TRUE(app->GetMainFrame()->RunCommand(kFakeViewCommand));
        ASSERT_TRUE(openedView);
    }

    // Reads the enabled state the main frame last set on the command's action.
    bool Enabled(int id) { return app->GetMainFrame()->GetAction(id)->isEnabled(); }

    QStringList MenuTitles()
    {
        QStringList titles;
        for (QAction* action : app->GetMainFrame()->menuBar()->actions())
            titles << action->text();
        return titles;
    }

    QStringList ComboTexts()
    {
        QComboBox* combo = app->GetMainFrame()->GetLanguageCombo();
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }

    TempFolder settingsFolder;
    CMessageBoxScript boxes;
    std::unique_ptr<CTindaApp> app;
    ScriptedProjectUi* ui = nullptr;
    QPointer<FakeView> openedView;
};

// ---- start-up ----------------------------------------------------------------

TEST_F(TindaAppTest, FirstStartOffersProgettiAndAnnullaLeavesNoProject)
{
    EXPECT_TRUE(Start());

    // With no recent projects, start-up asks once and offers an empty list; the cancelled answer
    // leaves the window with the bare title and no languages.
    EXPECT_EQ(ui->chooseCalls, 1);
    EXPECT_TRUE(ui->offeredRecent.isEmpty());
    EXPECT_FALSE(app->m_bProjectOpen);
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), QStringLiteral("Quintaro"));
    EXPECT_EQ(app->GetMainFrame()->GetLanguageCombo()->count(), 0);
    EXPECT_TRUE(Enabled(ID_FILE_NEW));
    EXPECT_TRUE(Enabled(ID_FILE_OPEN));
    EXPECT_TRUE(Enabled(ID_APP_ABOUT));
    QSettings settings(QStringLiteral("Morvella"), QStringLiteral("Quintaro50"));
    // Start-up writes the installation folder into the same settings scope the tests use.
    EXPECT_EQ(settings.value(QStringLiteral("CartellaInstallazione")).toString(), TestProject::InstallFolder());
}

TEST_F(TindaAppTest, NewProjectIsMadeOpenedAndReopenedAtTheNextStart)
{
    TempFolder projects;
    const QString folder = projects.Path() + QStringLiteral("/negozio1");
    // Choosing "new" leads to AskNewProject, which creates the folder; the project's databases and
    // site folders are then expected inside it.
    ASSERT_TRUE(Start([&](ScriptedProjectUi& ui) {
        ui.chooseOk = true;
        ui.chooseNew = true;
        ui.newFolder = folder;
    }));

    EXPECT_EQ(ui->askNewCalls, 1);
    EXPECT_TRUE(app->m_bProjectOpen);
    EXPECT_TRUE(app->m_db.IsOpen());
    // The stored project folder carries a trailing slash, and the host reports the same string.
    EXPECT_EQ(app->m_strProjectFolder, folder + QLatin1Char('/'));
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), QStringLiteral("Quintaro - [negozio1]"));
    for (const char* path : {"db/database.mdb", "db/progettografico.mdb", "website/asp",
                             "website/images/prodotti/colori/dettagli", "website/demo/prodotti/th"})
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(path))) << path;
    EXPECT_EQ(ComboTexts(), QStringList{QStringLiteral("Italiano")});
    EXPECT_EQ(app->GetMainFrame()->GetCurrentLanguage(), QStringLiteral("it"));
    EXPECT_EQ(Recent(), QStringList{folder});
    EXPECT_EQ(QtrHost()->GetProjectDatabase(), &app->m_db);
    EXPECT_EQ(QtrHost()->GetProjectFolder(), folder + QLatin1Char('/'));
    // After ExitInstance the folder is in the recent list, so the second start opens it without
    // asking.
    app->ExitInstance();

    ASSERT_TRUE(Start());
    EXPECT_EQ(ui->chooseCalls, 0);
    EXPECT_TRUE(app->m_bProjectOpen);
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), QStringLiteral("Quintaro - [negozio1]"));
    EXPECT_EQ(ComboTexts(), QStringList{QStringLiteral("Italiano")});
}

TEST_F(TindaAppTest, NewestRecentProjectOpensWithoutDialog)
{
    TestProject older(QStringLiteral("vecchio"));
    TestProject newer(QStringLiteral("nuovo"));
    // older is written as Project1 and newer as Project2; the test expects newer to open with no
    // dialog.
    SetRecent({older.Folder(), newer.Folder()});

    ASSERT_TRUE(Start());
    EXPECT_EQ(ui->chooseCalls, 0);
    EXPECT_EQ(app->m_strProjectFolder, newer.Folder() + QLatin1Char('/'));
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), QStringLiteral("Quintaro - [nuovo]"));
}

TEST_F(TindaAppTest, MissingRecentProjectLeavesTheListWithoutProgetti)
{
    TempFolder gone;
    const QString folder = gone.Path() + QStringLiteral("/sparito");
    SetRecent({folder});

    // A missing folder is reported, removed from the recent list, and the project dialog is not
    // offered in its place.
    EXPECT_TRUE(Start());
    EXPECT_EQ(ui->chooseCalls, 0);
    EXPECT_FALSE(app->m_bProjectOpen);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Il progetto non esiste più nella cartella specificata."));
    EXPECT_TRUE(Recent().isEmpty());
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), QStringLiteral("Quintaro"));
}

// ---- command table -------------------------------------------------------------

TEST_F(TindaAppTest, CommandsOfMissingViewsAreNotOffered)
{
    EXPECT_TRUE(Start());
    EXPECT_FALSE(MenuTitles().contains(QStringLiteral("&Configurazione")));
    EXPECT_TRUE(MenuTitles().contains(QStringLiteral("&File")));
    EXPECT_TRUE(MenuTitles().contains(QStringLiteral("&Aiuto")));
    // ID_ANTEPRIMA has no registered view, so its action is hidden and RunCommand refuses it.
    EXPECT_FALSE(app->GetMainFrame()->GetAction(ID_ANTEPRIMA)->isVisible());
    EXPECT_FALSE(app->GetMainFrame()->RunCommand(ID_ANTEPRIMA));
    // The record buttons are always there, for whichever editor is active.
    EXPECT_TRUE(app->GetMainFrame()->GetAction(ID_RECORD_SAVE)->isVisible());
    // The record buttons exist even with no editor open, but they stay disabled.
    EXPECT_FALSE(Enabled(ID_RECORD_SAVE));

    RegisterFakeViews();
    EXPECT_TRUE(MenuTitles().contains(QStringLiteral("&Configurazione")));
}

TEST_F(TindaAppTest, OneEditorAtATime)
{
    TestProject project;
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    RegisterFakeViews();
    CCommandInfo cd;
    cd.nId = kCdCommand;
    // The rule also needs the CD viewer, which the test installation folder lacks, so the command
    // stays disabled even with a project open.
    cd.rule = CommandRule::ProjectAndCdViewer;
    cd.run = [] {};
    CCommandTable::Instance().Register(cd);
    app->GetMainFrame()->RebuildMenus();

    EXPECT_TRUE(Enabled(kFakeViewCommand));
    EXPECT_FALSE(Enabled(kCdCommand)) << "the installation has no cdviewer";
    ASSERT_TRUE(app->GetMainFrame()->RunCommand(kFakeViewCommand));
    ASSERT_TRUE(openedView);
    EXPECT_TRUE(app->m_bViewOpen);
    // The first MDI subwindow is the frame the command opened; its title comes from strTitle.
    QMdiSubWindow* frame = app->GetMainFrame()->GetMdiArea()->subWindowList().value(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Vista di prova"));
    EXPECT_TRUE(static_cast<CChildFrame*>(frame)->m_bChat);

    // While an editor is open, every view command, File Nuovo and File Apri are disabled and
    // RunCommand refuses them; Aiuto stays available.
    for (int id : {kFakeViewCommand, kOtherViewCommand, int(ID_FILE_NEW), int(ID_FILE_OPEN)})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(ID_APP_ABOUT));
    EXPECT_FALSE(app->GetMainFrame()->RunCommand(kOtherViewCommand));

    // Closing the frame clears m_bViewOpen and enables the commands again.
    ASSERT_TRUE(frame->close());
    EXPECT_FALSE(app->m_bViewOpen);
    for (int id : {kFakeViewCommand, kOtherViewCommand, int(ID_FILE_NEW), int(ID_FILE_OPEN)})
        EXPECT_TRUE(Enabled(id)) << id;
}

// Numbers are shown and read in the merchant's region: Italian unless the
// settings name another, whatever locale the program started in.
TEST_F(TindaAppTest, NumbersFollowTheRegionOfTheSettings)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    CNumberText::SetRegion(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(Start());
    EXPECT_EQ(CNumberText::Display(QStringLiteral("24.9"), false), QStringLiteral("24,9"));
    app.reset();

    QSettings(QStringLiteral("Morvella"), QStringLiteral("Quintaro50")).setValue(QStringLiteral("Regione"), "en_US");
    EXPECT_TRUE(Start());
    EXPECT_EQ(CNumberText::Display(QStringLiteral("24.9"), false), QStringLiteral("24.9"));
    QSettings(QStringLiteral("Morvella"), QStringLiteral("Quintaro50")).remove(QStringLiteral("Regione"));
    CNumberText::SetRegion(QLocale(QLocale::Italian, QLocale::Italy));
    QLocale::setDefault(QLocale::c());
}

TEST_F(TindaAppTest, ProjectCommandsNeedAProject)
{
    EXPECT_TRUE(Start());
    RegisterFakeViews();
    EXPECT_FALSE(Enabled(kFakeViewCommand));
    EXPECT_FALSE(app->GetMainFrame()->RunCommand(kFakeViewCommand));
    EXPECT_FALSE(app->m_bViewOpen);
}

// Each editor counts once, whatever window opened it: a project stays
// fixed while any of them is open, and File Apri does nothing meanwhile.
TEST_F(TindaAppTest, EveryOpenEditorHoldsTheProject)
{
    TestProject project;
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    ASSERT_NO_FATAL_FAILURE(OpenFakeEditor());
    auto* frame = static_cast<CChildFrame*>(app->GetMainFrame()->GetMdiArea()->subWindowList().value(0));
    frame->m_nBaseProductID = 7;
    // A second holder of the project alongside the frame, as a job's modal dialog would be.
    app->SetViewOpen(true);   // a job's dialog, modal on the same project
    ASSERT_TRUE(frame->close());
    // The second close must not release the holder again; otherwise m_bViewOpen would drop while
    // the job's hold remains.
    ASSERT_TRUE(frame->close()) << "a frame closed twice counts once";
    EXPECT_TRUE(app->m_bViewOpen);
    EXPECT_FALSE(Enabled(ID_FILE_OPEN));
    const QString folder = app->m_strProjectFolder;
    // With a view still counted open, OnFileOpen leaves the project folder unchanged.
    app->OnFileOpen();
    EXPECT_EQ(app->m_strProjectFolder, folder);
    app->SetViewOpen(false);
    EXPECT_FALSE(app->m_bViewOpen);
    EXPECT_TRUE(Enabled(ID_FILE_OPEN));
}

// ---- closing ---------------------------------------------------------------------

TEST_F(TindaAppTest, EditorWhoseSaveFailsKeepsTheProgramOpen)
{
    TestProject project;
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    ASSERT_NO_FATAL_FAILURE(OpenFakeEditor());
    // Under the strict rule a modified record is saved on close. A failed save keeps the editor,
    // and with it the main window, open.
    openedView->rule = ITindaView::CloseRecordStrict;
    openedView->recordModified = true;
    openedView->saveRecordOk = false;

    EXPECT_FALSE(app->GetMainFrame()->close());
    EXPECT_TRUE(openedView);
    // The view is asked whether the record is modified and then to save it, in that order and
    // nothing more.
    EXPECT_EQ(openedView->calls, (QStringList{"IsRecordModified", "SaveRecord"}));
    EXPECT_EQ(app->GetMainFrame()->GetMdiArea()->subWindowList().size(), 1);

    openedView->saveRecordOk = true;
    EXPECT_TRUE(app->GetMainFrame()->close());
    // The save changed no site-update marker here, so the close shows no question.
    EXPECT_TRUE(boxes.Shown().isEmpty()) << "no site-update marker, no question";
}

// A long job still running when the program is closed: the merchant is
// asked first; "No" keeps the program and the job; "Sì" stops the job and
// the program goes once its worker has ended.
TEST_F(TindaAppTest, ClosingWithAJobRunningAsksThenStopsItAndGoes)
{
    TestProject project;
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    CJobRunner runner;
    std::atomic<bool> started{false};
    // The worker spins until it is cancelled, sleeping 5 ms per check, so it is still running when
    // close is attempted.
    runner.Start([&] {
        started = true;
        while (!runner.IsCancelled())
            QThread::msleep(5);
    });
    // close must find the job already running, so the test waits for the worker to start.
    while (!started)
        QThread::yieldCurrentThread();

    // Answering "No" to the single question refuses the close and leaves the job running and
    // uncancelled.
    boxes.Answer(QMessageBox::No);
    EXPECT_FALSE(app->GetMainFrame()->close());
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown().first().icon, CMessageBox::Question);
    EXPECT_EQ(boxes.Shown().first().text,
              QStringLiteral("È in corso un'operazione.\n\nVuoi interromperla e chiudere il programma?"));
    EXPECT_TRUE(runner.IsRunning());
    EXPECT_FALSE(runner.IsCancelled());

    // After "Sì", close returns only once the worker has ended, so no job is running afterwards.
    boxes.Answer(QMessageBox::Yes);
    EXPECT_TRUE(app->GetMainFrame()->close());
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_FALSE(CJobRunner::AnyRunning());
}

TEST_F(TindaAppTest, SiteUpdateMarkerAsksBeforeClosing)
{
    TestProject project;
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    // Raises the marker that makes the close ask about the site update.
    AlertUpd(app->m_strProjectFolder);

    // Answering "Sì" keeps the window open; the next close with "No" lets it go.
    boxes.Answer(QMessageBox::Yes);
    EXPECT_FALSE(app->GetMainFrame()->close());
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown().first().caption, QStringLiteral("Aggiornamento sito"));
    EXPECT_EQ(boxes.Shown().first().text,
              QStringLiteral("E' stato modificato l'archivio dati ed e' pertanto necessario aggiornare il sito.\n\n"
                             "Vuoi farlo ora?"));

    boxes.Answer(QMessageBox::No);
    EXPECT_TRUE(app->GetMainFrame()->close());
}

TEST_F(TindaAppTest, EditorSavedOnExitRaisesTheSiteUpdateQuestion)
{
    TestProject project;
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    ASSERT_NO_FATAL_FAILURE(OpenFakeEditor());
    openedView->rule = ITindaView::CloseRecordStrict;
    openedView->recordModified = true;
    const QString folder = app->m_strProjectFolder;
    // A save writes through a table class, which raises the marker.
    openedView->onSave = [folder] { AlertUpd(folder); };
    ASSERT_FALSE(IsAlertUpd(folder));

    boxes.Answer(QMessageBox::Yes);
    EXPECT_FALSE(app->GetMainFrame()->close());
    // By the time the single question is asked the editor has saved and closed, which shows that
    // editors close before the marker is checked.
    EXPECT_EQ(app->GetMainFrame()->GetMdiArea()->subWindowList().size(), 0) << "the editor saved and closed first";
    EXPECT_EQ(boxes.Shown().size(), 1);
}

// ---- language selector -----------------------------------------------------------

TEST_F(TindaAppTest, SelectorListsTheProjectsLanguagesAndRefreshesTheEditor)
{
    TestProject project;
    // Three languages with id 1 as the default; the one whose last field is false is not expected
    // in the selector.
    project.SetLanguages({{1, "it", "Italiano", true}, {2, "en", "English", true}, {3, "de", "Deutsch", false}}, 1);
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    RegisterFakeViews();

    // Index 0 is English and index 1 Italiano; the selection starts on the default language.
    EXPECT_EQ(ComboTexts(), (QStringList{"English", "Italiano"}));
    EXPECT_EQ(app->GetMainFrame()->GetLanguageCombo()->currentText(), QStringLiteral("Italiano"));
    EXPECT_EQ(app->GetMainFrame()->GetDefaultLanguage(), QStringLiteral("it"));

    ASSERT_TRUE(app->GetMainFrame()->RunCommand(kFakeViewCommand));
    // Selecting index 0 makes "en" current while "it" stays the default, and the open editor is
    // refreshed once.
    app->GetMainFrame()->SelectLanguage(0);
    EXPECT_EQ(openedView->refreshCount, 1);
    EXPECT_EQ(app->GetMainFrame()->GetCurrentLanguage(), QStringLiteral("en"));
    EXPECT_EQ(app->GetMainFrame()->GetDefaultLanguage(), QStringLiteral("it"));
    EXPECT_FALSE(app->GetMainFrame()->IsDefaultLanguageSelected());

    // An editor whose typing cannot be saved keeps the language it shows.
    openedView->languageLeft = false;
    // When the view refuses to leave its language, the current language, the combo text and the
    // refresh count all stay unchanged.
    app->GetMainFrame()->SelectLanguage(1);
    EXPECT_EQ(openedView->refreshCount, 1);
    EXPECT_EQ(app->GetMainFrame()->GetCurrentLanguage(), QStringLiteral("en"));
    EXPECT_EQ(app->GetMainFrame()->GetLanguageCombo()->currentText(), QStringLiteral("English"));
}

TEST_F(TindaAppTest, FileOpenClosesTheProjectAndEmptiesTheSelector)
{
    TestProject project;
    ASSERT_NO_FATAL_FAILURE(StartOn(project));

    // RunCommand returns true even though the dialog is cancelled; the open project is closed all
    // the same, with its database, languages and title.
    ASSERT_TRUE(app->GetMainFrame()->RunCommand(ID_FILE_OPEN));   // "Progetti" answered Annulla
    EXPECT_EQ(ui->chooseCalls, 1);
    EXPECT_FALSE(app->m_bProjectOpen);
    EXPECT_FALSE(app->m_db.IsOpen());
    EXPECT_EQ(app->GetMainFrame()->GetLanguageCombo()->count(), 0);
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), QStringLiteral("Quintaro"));
}

// ---- the rest ----------------------------------------------------------------------

TEST_F(TindaAppTest, RecordVersionCounterAdvances)
{
    TestProject project;
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    // With the counter table emptied, versions start again at 1 and increase by one on each call.
    app->m_db.Execute(QStringLiteral("DELETE FROM ProgressivoVersioneRecord"));

    EXPECT_EQ(CChildFrame::GetNextRecordVersion(), 1);
    EXPECT_EQ(CChildFrame::GetNextRecordVersion(), 2);
}

TEST_F(TindaAppTest, MissingHelpFileIsReported)
{
    EXPECT_TRUE(Start());
    // A folder with no help/help.pdf in it, so the help file is missing.
    TempFolder withoutHelp;   // the build's own folder has help/help.pdf
    app->m_strInstallFolder = withoutHelp.Path();
    bool opened = false;
    // Replaced so that no real URL is opened; opened records whether it was called.
    app->m_openUrl = [&](const QUrl&) { opened = true; return true; };
    // The command runs, but a missing file is reported instead of opened.
    ASSERT_TRUE(app->GetMainFrame()->RunCommand(ID_HELP_INDEX));
    EXPECT_FALSE(opened);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Impossibile aprire il file di help!"));

    // The web pages have no real address: their commands are not offered.
    for (int id : {ID_PRODUCT_WEB, ID_MAKER_WEB, ID_SUPPORT_WEB})
        EXPECT_FALSE(app->GetMainFrame()->RunCommand(id)) << id;
    EXPECT_FALSE(opened);
}

TEST_F(TindaAppTest, HelpFileBesideTheProgramOpensWithF1)
{
    TempFolder install;
    // The file only needs to exist; the command opens it as a local-file URL.
    install.WriteFile(QStringLiteral("help/help.pdf"), "%PDF-1.4");
    EXPECT_TRUE(Start());
    app->m_strInstallFolder = install.Path();
    QUrl openedUrl;
    app->m_openUrl = [&](const QUrl& url) { openedUrl = url; return true; };
    QAction* help = app->GetMainFrame()->GetAction(ID_HELP_INDEX);
    ASSERT_NE(help, nullptr);
    // The help and exit actions carry the platform's standard shortcuts.
    EXPECT_EQ(help->shortcut(), QKeySequence(QKeySequence::HelpContents));
    EXPECT_EQ(app->GetMainFrame()->GetAction(ID_APP_EXIT)->shortcut(), QKeySequence(QKeySequence::Quit));
    help->trigger();
    EXPECT_EQ(openedUrl, QUrl::fromLocalFile(install.Path() + QStringLiteral("/help/help.pdf")));
}

TEST_F(TindaAppTest, WindowSizeAndPlaceAreRememberedAcrossRuns)
{
    EXPECT_TRUE(Start());
    app->GetMainFrame()->setGeometry(40, 50, 700, 500);
    // Closing saves the geometry and the tool-bar state; the next start restores both.
    app->GetMainFrame()->GetToolBar()->hide();
    ASSERT_TRUE(app->GetMainFrame()->close());

    EXPECT_TRUE(Start());
    EXPECT_EQ(app->GetMainFrame()->size(), QSize(700, 500));
    // isVisibleTo is used because the window itself is never shown during the test.
    EXPECT_FALSE(app->GetMainFrame()->GetToolBar()->isVisibleTo(app->GetMainFrame()));
}

// ---- registration from a view library ----------------------------------------------

namespace registered {
constexpr int kId = 40100;
// Counts how many times the registered command's run function is called.
int runs = 0;
CCommandInfo Command()
{
    CCommandInfo info;
    info.nId = kId;
    // The Always rule enables the command with no project open.
    info.rule = CommandRule::Always;
    info.strPopup = QStringLiteral("&Aiuto");
    info.strCaption = QStringLiteral("Prova registrata");
    info.run = [] { ++runs; };
    return info;
}
// As a view library does it: at load time, before the program starts.
const CCommandRegistrar s_commands({Command()});
}

// The command was registered during static initialisation, before any start, so the start-up menus
// already hold it without a rebuild.
TEST_F(TindaAppTest, CommandRegisteredAtLoadTimeIsOffered)
{
    EXPECT_TRUE(Start());
    QAction* action = app->GetMainFrame()->GetAction(registered::kId);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Prova registrata"));
    EXPECT_TRUE(action->isVisible());
    ASSERT_TRUE(app->GetMainFrame()->RunCommand(registered::kId));
    EXPECT_EQ(registered::runs, 1);
}

TEST_F(TindaAppTest, ViewFactoryThatMakesNothingOpensNoEditor)
{
    TestProject project;
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    CCommandInfo info;
    info.nId = kFakeViewCommand;
    info.strPopup = QStringLiteral("&Configurazione");
    // The factory returns no view: RunCommand still reports success, but no frame is kept and the
    // view count stays closed.
    info.createView = [](CChildFrame&) { return static_cast<QWidget*>(nullptr); };
    CCommandTable::Instance().Register(info);
    app->GetMainFrame()->RebuildMenus();

    EXPECT_TRUE(app->GetMainFrame()->RunCommand(kFakeViewCommand));
    EXPECT_FALSE(app->m_bViewOpen);
    EXPECT_TRUE(app->GetMainFrame()->GetMdiArea()->subWindowList().isEmpty());
}

} // namespace
