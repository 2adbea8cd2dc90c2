// The SMS notice of a new order state as a long job, against a shop that
// answers as a test scripts it: silent, or "OK".

#include "desktop/customers/testing/ScriptedSmsShop.h"
#include "desktop/orders/CInvioSmsDlg.h"
#include "desktop/orders/COrdineNotificaSms.h"
#include "desktop/orders/COrdineNotificaSmsJob.h"
#include "desktop/orders/COrdineStatoDlg.h"
#include "desktop/orders/COrdiniView.h"
#include "desktop/orders/INotificaSmsProgress.h"
#include "desktop/orders/testing/OrdersFixture.h"
#include "desktop/shell/controls/CMessageBoxScript.h"
#include "desktop/shell/controls/CValidatedEdit.h"
#include "platform/dao/CDaoException.h"
#include "recordset/CConfigurazioneSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The shop answers the notice with reply, or keeps silent when it is empty.
class ScriptedShop : public ScriptedSmsShop
{
public:
    explicit ScriptedShop(QByteArray reply) : ScriptedSmsShop({std::move(reply)}) {}
};

// What a run reported, in order.
class RecordedProgress : public INotificaSmsProgress
{
public:
    void SetLabel(const QString& text) override { Note(QStringLiteral("label ") + text); }
    void SetRange(int lower, int upper) override { Note(QStringLiteral("range %1 %2").arg(lower).arg(upper)); }
    void SetPos(int position) override { Note(QStringLiteral("pos %1").arg(position)); }
    QStringList Steps() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_steps;
    }

private:
    void Note(const QString& step)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_steps << step;
    }
    mutable std::mutex m_mutex;
    QStringList m_steps;
};

SmsSettings ShopAt(quint16 port)
{
    SmsSettings settings;
    settings.strUserCode = QStringLiteral("negozio");
    settings.strPassword = QStringLiteral("segreta");
    settings.strServer = QStringLiteral("127.0.0.1");
    settings.nPort = port;
    return settings;
}

// Runs the job on a worker as the dialog does; the test's thread serves
// the shop meanwhile.
class JobOnWorker
{
public:
    JobOnWorker(COrdineNotificaSmsJob& job, RecordedProgress& progress)
        : m_thread(QThread::create([this, &job, &progress] { m_result = job.Run(progress); }))
    {
        m_thread->start();
    }
    ~JobOnWorker() { m_thread->wait(); }
    bool WaitEnd(int ms) { return QTest::qWaitFor([this] { return m_thread->isFinished(); }, ms); }
    COrdineNotificaSmsJob::Result Result() const { return m_result; }

private:
    COrdineNotificaSmsJob::Result m_result = COrdineNotificaSmsJob::Failed;
    std::unique_ptr<QThread> m_thread;
};

COrdineNotificaSmsJob NoticeTo(const ScriptedShop& shop)
{
    return COrdineNotificaSmsJob(ShopAt(shop.Port()), QStringLiteral("Bottega"), QStringLiteral("3331234567"),
                                 QStringLiteral("Bottega Ordine n. 1 Spedito"));
}

TEST(NotificaSmsJob, AShopThatAnswersOkHasTheNoticeSent)
{
    ScriptedShop shop("OK");
    COrdineNotificaSmsJob job = NoticeTo(shop);
    RecordedProgress progress;
    JobOnWorker worker(job, progress);
    ASSERT_TRUE(worker.WaitEnd(20000));
    EXPECT_EQ(worker.Result(), COrdineNotificaSmsJob::Done);
    EXPECT_TRUE(shop.Received().contains("recipient=3331234567")) << shop.Received().toStdString();
    EXPECT_EQ(progress.Steps(), (QStringList{"label Invio SMS al numero 3331234567", "range 0 1", "pos 0", "pos 1"}));
}

// The shop takes the request and keeps silent; the cancel ends the run at
// once, as cancelled, not failed, long before the request would time out.
TEST(NotificaSmsJob, ACancelEndsTheRequestToASilentShop)
{
    ScriptedShop shop("");
    COrdineNotificaSmsJob job = NoticeTo(shop);
    RecordedProgress progress;
    JobOnWorker worker(job, progress);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shop.Received().contains("messagetext="); }, 20000));
    EXPECT_FALSE(worker.WaitEnd(300));   // the shop is silent: the request waits
    QElapsedTimer cancelled;
    cancelled.start();
    job.Cancel();
    ASSERT_TRUE(worker.WaitEnd(5000));
    EXPECT_LT(cancelled.elapsed(), 5000);
    EXPECT_EQ(worker.Result(), COrdineNotificaSmsJob::Cancelled);
    EXPECT_EQ(progress.Steps(), (QStringList{"label Invio SMS al numero 3331234567", "range 0 1", "pos 0"}));
}

TEST(NotificaSmsJob, ACancelBeforeTheRequestSendsNothing)
{
    ScriptedShop shop("OK");
    COrdineNotificaSmsJob job = NoticeTo(shop);
    job.Cancel();
    RecordedProgress progress;
    JobOnWorker worker(job, progress);
    ASSERT_TRUE(worker.WaitEnd(5000));
    EXPECT_EQ(worker.Result(), COrdineNotificaSmsJob::Cancelled);
    QTest::qWait(100);
    EXPECT_TRUE(shop.Received().isEmpty());
}

// A step of the notice that throws, of each kind: the run ends as failed
// on its worker with the error's text, nothing reaches the shop, and the
// merchant reads that text alone (not an unreachable shop).
struct ThrownCase
{
    const char* name;
    std::function<void()> raise;
    QString text;
};

void PrintTo(const ThrownCase& c, std::ostream* os) { *os << c.name; }

class ThrowingProgress : public RecordedProgress
{
public:
    explicit ThrowingProgress(std::function<void()> raise) : m_raise(std::move(raise)) {}
    void SetLabel(const QString&) override { m_raise(); }

private:
    std::function<void()> m_raise;
};

class NotificaSmsThrows : public ::testing::TestWithParam<ThrownCase>
{
};

TEST_P(NotificaSmsThrows, FailsWithTheTextOnItsWorker)
{
    CMessageBoxScript boxes;
    ScriptedShop shop("OK");
    COrdineNotificaSmsJob job = NoticeTo(shop);
    ThrowingProgress progress(GetParam().raise);
    JobOnWorker worker(job, progress);
    ASSERT_TRUE(worker.WaitEnd(5000));
    EXPECT_EQ(worker.Result(), COrdineNotificaSmsJob::Failed);
    EXPECT_EQ(job.Error(), GetParam().text);
    COrdineNotificaSms::Report(job, worker.Result());
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown().first().text, QStringLiteral("ERRORE:\n\n") + GetParam().text);
    QTest::qWait(100);
    EXPECT_TRUE(shop.Received().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotificaSmsThrows,
    ::testing::Values(ThrownCase{"Database", [] { throw CDaoException(QStringLiteral("no such table: Configurazione")); },
                                 QStringLiteral("no such table: Configurazione")},
                      ThrownCase{"Standard", [] { throw std::runtime_error("guasto"); }, QStringLiteral("guasto")},
                      ThrownCase{"Other", [] { throw 42; }, QStringLiteral("Errore imprevisto.")}),
    [](const ::testing::TestParamInfo<ThrownCase>& info) { return std::string(info.param.name); });

// The merchant adds a state and accepts the notice; the shop keeps silent.
// The window's own timers keep firing on time while the notice waits, the
// dialog shows what it does, and "Annulla" ends it with nothing to report.
TEST(NotificaSmsDialog, TheWindowAnswersWhileTheShopIsSilentAndAnnullaEndsIt)
{
    OrdersFixture f;
    CMessageBoxScript boxes;
    ScriptedShop shop("");
    {
        CConfigurazioneSet config(&f.Db());
        config.m_bTracking = false;
        config.Open();
        config.Edit();
        config.m_CodiceUtente = QStringLiteral("negozio");
        config.m_Password = QStringLiteral("segreta");
        config.m_URLSito = QStringLiteral("127.0.0.1");
        config.m_PortaHttp = shop.Port();
        config.Update();
    }
    COrdiniView view(f.Db(), f.Folder(), QStringLiteral("it"));
    view.show();
    COrdineStatoDlg* page = view.StatePage();
    page->FreeText()->SetValue(QStringLiteral("Imballato"));
    boxes.Answer(QMessageBox::Yes);

    QElapsedTimer clock;
    clock.start();
    qint64 tickAt = -1;
    QTimer::singleShot(300, [&] { tickAt = clock.elapsed(); });
    QString label, count;
    bool requestArrived = false;
    qint64 annullaAt = -1;
    QTimer::singleShot(1500, [&] {
        auto* dialog = qobject_cast<CInvioSmsDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        label = dialog->Label()->text();
        count = dialog->CountText();
        requestArrived = shop.Received().contains("messagetext=");
        annullaAt = clock.elapsed();
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    });
    page->AddState();
    const qint64 ended = clock.elapsed();

    EXPECT_GE(tickAt, 300);
    EXPECT_LT(tickAt, 1000);   // fired while the notice was waiting, not after it
    EXPECT_TRUE(requestArrived);
    EXPECT_EQ(label, QStringLiteral("Invio SMS al numero 3331234567"));
    EXPECT_EQ(count, QStringLiteral("0 / 1"));
    ASSERT_GE(annullaAt, 0);
    EXPECT_LT(ended - annullaAt, 5000);   // the request's own timeout is a minute
    // The question only: a cancelled notice is no failure to report.
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown().first().text, QStringLiteral("Vuoi inviare notifica SMS ?"));
    EXPECT_EQ(page->Entries().size(), 3);
}

} // namespace
