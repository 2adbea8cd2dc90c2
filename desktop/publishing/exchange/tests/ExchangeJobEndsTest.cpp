#include "desktop/publishing/exchange/CAggiornamentoDatiDlg.h"
#include "desktop/publishing/exchange/CImportAutomaticoDlg.h"
#include "desktop/publishing/exchange/CScaricamentoOrdiniDlg.h"
#include "desktop/shell/controls/CMessageBoxScript.h"
#include "exchange/COrderDownload.h"
#include "exchange/CSiteUpload.h"
#include "exchange/IExchangeJobs.h"
#include "exchange/QtrUpdDatiState.h"
#include "exchange/tests/ExchangeProject.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/testing/QtPrinters.h"
#include "platform/utilities/QtrCipher.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <ostream>
#include <stdexcept>

namespace {

// ---------------------------------------------------------------- a job that throws

const char* const kFault = "Nessuna tabella: CredenzialiCD";

// Each exchange job as its dialog runs it, throwing halfway instead of
// returning: something no job of ours means to do, and which ended the
// program while nothing caught on the worker.
struct ThrowingKind
{
    const char* name;
    std::function<std::unique_ptr<CExchangeDlg>()> dialog;
    std::function<void(CExchangeDlg&)> start;
};

class ThrowingUpload : public ISiteUploadJob
{
public:
    void InitVar(IExchangeProgress*, const QString&, CDaoDatabase*) override {}
    int Init() override { return 1; }
    void Start() override { throw std::runtime_error(kFault); }
    void ChiudiDatabase() override {}
};

class ThrowingDownload : public IOrderDownloadJob
{
public:
    void InitVarDwLoad(IExchangeProgress*, const QString&, CDaoDatabase*) override {}
    void StartDwLoad() override { throw std::runtime_error(kFault); }
};

class ThrowingImport : public IImportJob
{
public:
    void InitVarImport(IExchangeProgress*, const QString&) override {}
    void StartImport(unsigned int, long) override { throw std::runtime_error(kFault); }
    void Cancel() override {}
};

const ThrowingKind kThrowingKinds[] = {
    {"SiteUpload",
     [] { return std::make_unique<CAggiornamentoDatiDlg>(std::make_unique<ThrowingUpload>(), "/tmp/progetto", nullptr); },
     [](CExchangeDlg& dialog) {
         QTimer::singleShot(0, &dialog, [&] { static_cast<CAggiornamentoDatiDlg&>(dialog).StartButton()->click(); });
         dialog.exec();
     }},
    {"OrderDownload",
     [] {
         return std::make_unique<CScaricamentoOrdiniDlg>(std::make_unique<ThrowingDownload>(), "/tmp/progetto", nullptr,
                                                         [] { return QString("it"); });
     },
     [](CExchangeDlg& dialog) {
         QTimer::singleShot(0, &dialog, [&] { static_cast<CScaricamentoOrdiniDlg&>(dialog).StartButton()->click(); });
         dialog.exec();
     }},
    {"AutomaticImport",
     [] { return std::make_unique<CImportAutomaticoDlg>(std::make_unique<ThrowingImport>(), "/tmp/progetto"); },
     [](CExchangeDlg& dialog) { static_cast<CImportAutomaticoDlg&>(dialog).RunTask(); }},
};

void PrintTo(const ThrowingKind& kind, std::ostream* out) { *out << kind.name; }

class ThrowingJob : public ::testing::TestWithParam<ThrowingKind>
{
};

// Records the boxes; with QTR_SCREENSHOT_DIR set it also shows the first
// one for real over its dialog and saves the screen as a picture.
class RecordedBoxes
{
public:
    explicit RecordedBoxes(QWidget& dialog)
    {
        m_previous = CMessageBox::SetAnswerer([this, &dialog](const CMessageBox::Request& request) {
            shown << request;
            const QByteArray folder = qgetenv("QTR_SCREENSHOT_DIR");
            if (folder.isEmpty() || shown.size() > 1)
                return QMessageBox::Ok;
            QMessageBox box(QMessageBox::Critical, request.caption, request.text, QMessageBox::Ok, &dialog);
            QTimer::singleShot(500, &box, [&box, folder] {
                box.screen()->grabWindow(0).save(QString::fromUtf8(folder) + "/errore-lavoro.png");
                box.accept();
            });
            box.exec();
            return QMessageBox::Ok;
        });
    }
    ~RecordedBoxes() { CMessageBox::SetAnswerer(m_previous); }

    QList<CMessageBox::Request> shown;

private:
    CMessageBox::Answerer m_previous;
};

// The error reaches the merchant in the job's dialog, the dialog closes
// as after any end, and the program goes on (this test with it).
TEST_P(ThrowingJob, IsCaughtOnItsWorkerAndToldInItsDialog)
{
    std::unique_ptr<CExchangeDlg> dialog = GetParam().dialog();
    const QString title = dialog->windowTitle();
    RecordedBoxes boxes(*dialog);
    GetParam().start(*dialog);
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QString("ERRORE:\n\n") + kFault);
    EXPECT_EQ(boxes.shown[0].caption, title);
    EXPECT_EQ(boxes.shown[0].icon, CMessageBox::Stop);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ThrowingJob, ::testing::ValuesIn(kThrowingKinds),
                         [](const ::testing::TestParamInfo<ThrowingKind>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- a shop that never answers

// A shop on loopback that takes every connection and never answers it.
class SilentShop : public QObject
{
public:
    SilentShop()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Reached once the request has come in whole or in part.
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    socket->readAll();
                    if (m_reached)
                        return;
                    m_reached = true;
                    if (onRequest)
                        onRequest();
                });
            }
        });
    }

    quint16 Port() const { return m_server.serverPort(); }
    bool Reached() const { return m_reached; }
    std::function<void()> onRequest;

private:
    QTcpServer m_server;
    bool m_reached = false;
};

// A project whose shop is the silent one, with something to upload.
class SilentShopProject : public ExchangeProject
{
public:
    SilentShopProject(const QString& address, int port)
    {
        Value("UPDATE Configurazione SET URLSito=?, PortaHttp=?, CodiceUtente='negozio', Password=?",
              {address, port, Encrypt("segreta")});
        Value("UPDATE Lingue SET Modificato=1");
        PasswordUpd.clear();
        PasswordDwn.clear();
    }

    int Marked() const { return Value("SELECT COUNT(*) FROM Lingue WHERE Modificato=1").toInt(); }
};

// The two jobs that talk to the shop, each in its dialog on the project.
struct NetworkJob
{
    const char* name;
    std::function<std::unique_ptr<CExchangeDlg>(const ExchangeProject&, CDaoDatabase&)> dialog;
    std::function<QPushButton*(CExchangeDlg&)> start;
    std::function<QPushButton*(CExchangeDlg&)> cancel;
};

const NetworkJob kNetworkJobs[] = {
    {"SiteUpload",
     [](const ExchangeProject& project, CDaoDatabase& database) -> std::unique_ptr<CExchangeDlg> {
         return std::make_unique<CAggiornamentoDatiDlg>(std::make_unique<CSiteUpload>(), project.Folder(), &database);
     },
     [](CExchangeDlg& dialog) { return static_cast<CAggiornamentoDatiDlg&>(dialog).StartButton(); },
     [](CExchangeDlg& dialog) { return static_cast<CAggiornamentoDatiDlg&>(dialog).CancelButton(); }},
    {"OrderDownload",
     [](const ExchangeProject& project, CDaoDatabase& database) -> std::unique_ptr<CExchangeDlg> {
         return std::make_unique<CScaricamentoOrdiniDlg>(std::make_unique<COrderDownload>(), project.Folder(), &database,
                                                         [] { return QString("it"); });
     },
     [](CExchangeDlg& dialog) { return static_cast<CScaricamentoOrdiniDlg&>(dialog).StartButton(); },
     [](CExchangeDlg& dialog) { return static_cast<CScaricamentoOrdiniDlg&>(dialog).CancelButton(); }},
};

// How the job is stopped: its dialog's "Annulla", or the main window's
// close, which cancels every running job and waits for its worker without
// an event loop.
enum class Stop { Annulla, ProgramClose };

struct SilentCase
{
    NetworkJob job;
    Stop stop;
};

std::string SilentCaseName(const ::testing::TestParamInfo<SilentCase>& info)
{
    return std::string(info.param.job.name) + (info.param.stop == Stop::Annulla ? "Annulla" : "ProgramClose");
}

void PrintTo(const SilentCase& silent, std::ostream* out)
{
    *out << silent.job.name << (silent.stop == Stop::Annulla ? " Annulla" : " ProgramClose");
}

class CancelInFlight : public ::testing::TestWithParam<SilentCase>
{
};

// The request waits for a shop that never answers; the cancel cuts it at
// once instead of at the request's own timeout of 120 s, and the project
// is as it was: nothing fetched, no upload mark cleared. The bound below
// is far from the timeout and far above the cut's real time.
TEST_P(CancelInFlight, EndsTheJobAtOnceAndLeavesTheDataAsItWas)
{
    constexpr qint64 kWellBeforeTheTimeout = 15000;
    CMessageBoxScript boxes;
    SilentShop shop;
    SilentShopProject project("127.0.0.1", shop.Port());
    const QByteArray before = project.DatabaseBytes();
    const int marked = project.Marked();
    ASSERT_GT(marked, 0);
    CDaoDatabase database;
    database.Open(project.Database());
    std::unique_ptr<CExchangeDlg> dialog = GetParam().job.dialog(project, database);
    QElapsedTimer sinceCancel;
    qint64 toStop = -1;
    shop.onRequest = [&] {
        sinceCancel.start();
        if (GetParam().stop == Stop::Annulla) {
            GetParam().job.cancel(*dialog)->click();
        } else {
            CJobRunner::CancelAndWaitAll();
            toStop = sinceCancel.elapsed();
        }
    };
    // Should the request never come, the test ends instead of hanging.
    QTimer::singleShot(30000, dialog.get(), [&] { GetParam().job.cancel(*dialog)->click(); });
    QTimer::singleShot(0, dialog.get(), [&] { GetParam().job.start(*dialog)->click(); });
    dialog->exec();
    const qint64 toEnd = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
    ASSERT_TRUE(shop.Reached()) << "the request never reached the shop";
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_GE(toEnd, 0);
    EXPECT_LT(toEnd, kWellBeforeTheTimeout);
    if (GetParam().stop == Stop::ProgramClose) {
        EXPECT_GE(toStop, 0);
        EXPECT_LT(toStop, kWellBeforeTheTimeout);
    }
    dialog.reset();
    EXPECT_TRUE(database.IsOpen());
    database.Close();
    EXPECT_EQ(project.Marked(), marked);
    if (std::string(GetParam().job.name) == "OrderDownload")
        EXPECT_EQ(project.DatabaseBytes(), before);
    EXPECT_FALSE(QFile::exists(project.Folder() + "/db/tempdb.mdb"));
    for (const CMessageBox::Request& box : boxes.Shown())
        EXPECT_FALSE(box.text.contains("Impossibile contattare il server.")) << "a cancel is no failure of the shop";
}

INSTANTIATE_TEST_SUITE_P(Jobs, CancelInFlight,
                         ::testing::Values(SilentCase{kNetworkJobs[0], Stop::Annulla},
                                           SilentCase{kNetworkJobs[0], Stop::ProgramClose},
                                           SilentCase{kNetworkJobs[1], Stop::Annulla},
                                           SilentCase{kNetworkJobs[1], Stop::ProgramClose}),
                         SilentCaseName);

// ---------------------------------------------------------------- the port in the address

struct PortCase
{
    NetworkJob job;
    int portaHttp;   // what the project holds beside the address
};

void PrintTo(const PortCase& port, std::ostream* out) { *out << port.job.name << " PortaHttp=" << port.portaHttp; }

class PortInTheAddress : public ::testing::TestWithParam<PortCase>
{
};

// "http://127.0.0.1:<port>" is called at that port, whatever PortaHttp
// says: the shop hears the request.
TEST_P(PortInTheAddress, IsTheOneCalled)
{
    CMessageBoxScript boxes;
    SilentShop shop;
    SilentShopProject project(QString("http://127.0.0.1:%1").arg(shop.Port()), GetParam().portaHttp);
    CDaoDatabase database;
    database.Open(project.Database());
    std::unique_ptr<CExchangeDlg> dialog = GetParam().job.dialog(project, database);
    shop.onRequest = [&] { GetParam().job.cancel(*dialog)->click(); };
    QTimer::singleShot(30000, dialog.get(), [&] { GetParam().job.cancel(*dialog)->click(); });
    QTimer::singleShot(0, dialog.get(), [&] { GetParam().job.start(*dialog)->click(); });
    dialog->exec();
    EXPECT_TRUE(shop.Reached()) << "the request went elsewhere";
    for (const CMessageBox::Request& box : boxes.Shown())
        EXPECT_FALSE(box.text.contains("Impossibile contattare il server.")) << box.text.toStdString();
    dialog.reset();
    database.Close();
}

INSTANTIATE_TEST_SUITE_P(Jobs, PortInTheAddress,
                         ::testing::Values(PortCase{kNetworkJobs[0], 0}, PortCase{kNetworkJobs[0], 80},
                                           PortCase{kNetworkJobs[1], 0}, PortCase{kNetworkJobs[1], 80}),
                         [](const ::testing::TestParamInfo<PortCase>& info) {
                             return std::string(info.param.job.name) + "PortaHttp" + std::to_string(info.param.portaHttp);
                         });

} // namespace
