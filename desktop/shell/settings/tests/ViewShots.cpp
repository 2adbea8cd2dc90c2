// Pictures of the settings views as a merchant sees them, on a copy of the
// installation's reference database: scripts/screenshot-views.sh runs this
// under a virtual X server and writes one PNG per view.
#include "desktop/shell/app/CMainFrame.h"
#include "desktop/shell/app/CTindaApp.h"
#include "desktop/shell/app/TindaCommandIds.h"
#include "desktop/shell/controls/CMessageBoxScript.h"
#include "desktop/shell/settings/CImpostazioneParametriDlg.h"
#include "desktop/shell/settings/CLingueView.h"
#include "desktop/shell/settings/CParAziView.h"
#include "desktop/shell/settings/CParGenView.h"
#include "desktop/shell/settings/CValuteView.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/testing/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QSqlQuery>
#include <QTimer>

#include <cstdio>

namespace {

// Gives the view at least 640x420, shows it and runs ten event passes before grabbing; prints the
// path for the calling script, then deletes the view, so each call must get a view made with new.
void Shoot(QWidget* view, const QString& title, const QString& path)
{
    view->setWindowTitle(title);
    view->resize(view->sizeHint().expandedTo(QSize(640, 420)));
    view->show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    view->grab().save(path);
    std::printf("%s\n", qPrintable(path));
    delete view;
}

// The program itself on a new project, each view opened by its command.
void ShootProgram(const QString& projects, const QString& out)
{
    // Alive for the whole run, so boxes raised by start-up or by the commands are captured.
    CMessageBoxScript boxes;   // the notice on the new project
    CTindaApp tinda;
    tinda.m_strInstallFolder = QCoreApplication::applicationDirPath();
    // The new project goes in the projects folder passed in, here main's temp folder; if
    // InitInstance fails, the program shots are skipped.
    tinda.m_strStartProject = projects + QStringLiteral("/negozio-nuovo");
    if (!tinda.InitInstance())
        return;
    tinda.GetMainFrame()->resize(1100, 720);
    const struct
    {
        int id;
        const char* file;
    } commands[] = {{ID_PARAMETRI_GENERALI, "program-parametri-generali.png"},
                    {ID_PARAMETRI_AZIENDALI, "program-parametri-aziendali.png"},
                    {ID_LINGUE, "program-lingue.png"},
                    {ID_VALUTE, "program-valute.png"}};
    // Each command opens its view in the main frame; twenty event passes let it appear before the
    // whole frame is grabbed, and every MDI child is then closed so the next shot shows only its
    // own view.
    for (const auto& command : commands) {
        tinda.GetMainFrame()->RunCommand(command.id);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        const QString path = out + QLatin1Char('/') + QLatin1String(command.file);
        tinda.GetMainFrame()->grab().save(path);
        std::printf("%s\n", qPrintable(path));
        for (QMdiSubWindow* frame : tinda.GetMainFrame()->GetMdiArea()->subWindowList())
            frame->close();
    }
    tinda.GetMainFrame()->close();
    tinda.ExitInstance();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Pictures go to the folder given as the first argument, or /tmp without one.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    TempFolder temp;
    const QString folder = temp.Path() + QStringLiteral("/negozio/");
    QDir().mkpath(folder + QStringLiteral("db"));
    QDir().mkpath(folder + QStringLiteral("website/images"));
    const QString install = QCoreApplication::applicationDirPath();
    // Both reference databases are copied into the temp project and made owner-writable, so the
    // updates below change only the copies.
    for (const char* file : {"database.mdb", "progettografico.mdb"}) {
        const QString target = folder + QStringLiteral("db/") + QLatin1String(file);
        QFile::copy(install + QStringLiteral("/db/") + QLatin1String(file), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    CDaoDatabase db;
    db.Open(folder + QStringLiteral("db/database.mdb"));
    // A second active language, English with ID 2, so the language list has more than one entry.
    db.Execute(QStringLiteral("INSERT INTO Lingue (ID, Codice, Descrizione, IDValuta, Attivo) VALUES (2, 'en', 'English', 1, 1)"));
    CDaoDatabase graphic;
    graphic.Open(folder + QStringLiteral("db/progettografico.mdb"));

    Shoot(new CParGenView(db), QStringLiteral("Parametri generali"), out + QStringLiteral("/view-parametri-generali.png"));
    // The same view three more times, each opened on tab page 1, 2 or 3.
    auto* options = new CParGenView(db);
    options->findChild<QTabWidget*>()->setCurrentIndex(1);
    Shoot(options, QStringLiteral("Parametri generali"), out + QStringLiteral("/view-parametri-generali-funzionalita.png"));
    auto* payments = new CParGenView(db);
    payments->findChild<QTabWidget*>()->setCurrentIndex(2);
    Shoot(payments, QStringLiteral("Parametri generali"), out + QStringLiteral("/view-parametri-generali-pagamento.png"));
    // A shop reached on a port of its own, typed in the address: the
    // technical page shows that port.
    db.Execute(QStringLiteral("UPDATE Configurazione SET URLSito='http://127.0.0.1:8080', PortaHttp=80"));
    auto* technical = new CParGenView(db);
    technical->findChild<QTabWidget*>()->setCurrentIndex(3);
    Shoot(technical, QStringLiteral("Parametri generali"), out + QStringLiteral("/view-parametri-generali-tecnici.png"));
    Shoot(new CParAziView(db), QStringLiteral("Parametri aziendali"), out + QStringLiteral("/view-parametri-aziendali.png"));
    Shoot(new CLingueView(db), QStringLiteral("Lingue"), out + QStringLiteral("/view-lingue.png"));
    Shoot(new CValuteView(db), QStringLiteral("Valute"), out + QStringLiteral("/view-valute.png"));
    // A block of site code with one parameter of each kind.
    const int block = 9001;
    // Columns: parameter number, name, kind, value, options; the ID becomes 9000 plus the number
    // and Ordine the number itself, so row "1" is ID 9001 with Ordine 1.
    const char* const rows[][5] = {{"1", "Titolo", "0", "Benvenuti nel negozio", ""},
                                   {"2", "Logo", "2", "/images/logo.jpg", ""},
                                   {"3", "Mostra offerte", "3", "1", ""},
                                   {"4", "Colonne", "4", "1", "Una,Due,Tre"}};
    for (const auto& row : rows)
        graphic.Execute(QStringLiteral("INSERT INTO Parametri (ID, IDCodiceASP, Nome, Descrizione, Ordine, Tipo, Valore, Opzioni) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {9000 + QString::fromLatin1(row[0]).toInt(), block, QString::fromUtf8(row[1]),
                         QStringLiteral("Parametro ") + QString::fromUtf8(row[1]), QString::fromLatin1(row[0]).toInt(),
                         QString::fromLatin1(row[2]).toInt(), QString::fromUtf8(row[3]), QString::fromUtf8(row[4])});
    Shoot(new CImpostazioneParametriDlg(graphic, db, block, folder), QStringLiteral("Impostazione parametri"),
          out + QStringLiteral("/view-impostazione-parametri.png"));
    // Both are closed before the program run, which starts its own new project, negozio-nuovo,
    // beside the copied one in the same temp folder.
    graphic.Close();
    db.Close();
    ShootProgram(temp.Path(), out);
    return 0;
}
