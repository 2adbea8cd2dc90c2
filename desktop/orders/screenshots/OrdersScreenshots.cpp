// Pictures of the orders desk on a project with downloaded orders.

#include "desktop/orders/COrdinePrinter.h"
#include "desktop/orders/COrdineStampa.h"
#include "desktop/orders/COTPSellaView.h"
#include "desktop/orders/COrdiniView.h"
#include "desktop/orders/CStatiPredefinitiDlg.h"
#include "desktop/orders/testing/OrdersFixture.h"
#include "desktop/shell/app/CMainFrame.h"
#include "desktop/shell/app/testing/CTindaTestProject.h"
#include "desktop/shell/app/TindaCommandIds.h"
#include "desktop/shell/controls/CGridCtrl.h"

#include <QApplication>
#include <QDir>
#include <QPdfWriter>
#include <QTabWidget>
#include <QToolBar>
#include <QTextStream>
#include <QThread>

#include <functional>

namespace {

// Shows the widget, then spins the event loop ten times with 20 ms pauses (about 200 ms) so that
// layout and painting settle before the grab. It then saves the picture and prints its path to
// stdout, one path per line.
void Save(QWidget& widget, const QString& path)
{
    widget.show();
    // A single processEvents call can leave deferred layouts or repaints pending, so the grab
    // would catch a half-drawn widget.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    widget.grab().save(path);
    QTextStream(stdout) << path << "\n";
}

// An A4 page from the printable area's corner, as the tests print it.
void WritePdf(const QString& path, const std::function<void(QPdfWriter&)>& print)
{
    {
        // The writer lives only in this inner block, so it is destroyed, and its file closed,
        // before the path is printed below.
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Zero margins put the painter's origin at the page corner, which is where the printer
        // draws from.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        print(writer);
    }
    QTextStream(stdout) << path << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The first argument names the output folder; without one the pictures go to the system temp
    // folder. mkpath also creates any missing parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(out);
    OrdersFixture project;
    project.Db().Execute(QStringLiteral("UPDATE OrdiniDettaglio SET QuantitaEvasa=Quantita WHERE ID=1"));
    COrdiniView view(project.Db(), project.Folder(), QStringLiteral("it"));
    view.resize(820, 680);
    Save(view, out + QStringLiteral("/ordini-generale.png"));
    // Switching tabs changes only what is shown; the same order stays current for these three
    // pictures.
    view.Tabs()->setCurrentIndex(1);
    Save(view, out + QStringLiteral("/ordini-cliente.png"));
    view.Tabs()->setCurrentIndex(3);
    Save(view, out + QStringLiteral("/ordini-stato.png"));
    // Moving to the next order before returning to the first tab gives the cash-on-delivery
    // picture its order.
    view.OnViewCommand(ID_RECORD_NEXT);
    view.Tabs()->setCurrentIndex(0);
    Save(view, out + QStringLiteral("/ordini-contrassegno.png"));
    {
        CStatiPredefinitiDlg states(project.Db(), QStringLiteral("it"), QStringLiteral("it"));
        states.resize(420, 360);
        Save(states, out + QStringLiteral("/stati-predefiniti.png"));
    }
    {
        COTPSellaView otp(project.Db());
        Save(otp, out + QStringLiteral("/otp-banca-sella.png"));
    }
    {
        // tinda's window with the desk on an invoiced order: the toolbar's
        // print button is enabled.
        CTindaTestProject tinda;
        // When the project cannot be created or started, the window pictures are skipped without a
        // message and the run goes on to the PDFs.
        if (tinda.Create()) {
            tinda.Execute(QStringLiteral("INSERT INTO Ordini (ID, NumOrdine, IDCliente, Nome, NumeroFattura, DataFattura) "
                                         "VALUES (1000000001, 'N1', 0, 'Ada', 1, '2024-03-12 09:00:00')"));
            CTindaApp tindaApp;
            if (tinda.Start(tindaApp)) {
                CMainFrame* frame = tindaApp.GetMainFrame();
                frame->resize(1100, 700);
                frame->RunCommand(ID_ARCHIVIO_ORDINI);
                // Commands are updated before the grab so that the toolbar shows the enabled state
                // for the order just opened.
                frame->UpdateCommands();
                Save(*frame, out + QStringLiteral("/tinda-ordini.png"));
                // The toolbar is grabbed on its own and bypasses Save, so its path is printed here
                // by hand.
                frame->GetToolBar()->grab().save(out + QStringLiteral("/tinda-ordini-toolbar.png"));
                QTextStream(stdout) << out << "/tinda-ordini-toolbar.png\n";
                // Editors are closed while the frame still exists, before the application instance
                // exits.
                frame->CloseEditors();
            }
            tindaApp.ExitInstance();
        }
    }
    // The invoice and the label of the first order, as PDF (pdftoppm turns them into pictures).
    project.Db().Execute(QStringLiteral("UPDATE Ordini SET NumeroFattura=5, DataFattura='2024-03-12 09:00:00'"));
    // The flag chooses between the two documents: true prints the label, false the invoice, both
    // for the first order.
    const std::pair<const char*, bool> documents[] = {{"/fattura.pdf", false}, {"/etichetta.pdf", true}};
    for (const auto& [name, label] : documents)
        WritePdf(out + QLatin1String(name), [&](QPdfWriter& writer) {
            COrdinePrinter printer(project.Folder());
            if (label)
                printer.PrintLabel(writer, COrdineStampa::Etichetta(project.Db(), OrdersFixture::kFirst));
            else
                printer.PrintInvoice(writer, COrdineStampa::Fattura(project.Db(), OrdersFixture::kFirst));
        });
    // The three kinds of invoice totals, every line shipped: shipping only,
    // cash on delivery, VAT exempt with shipping.
    project.Db().Execute(QStringLiteral("UPDATE OrdiniDettaglio SET QuantitaEvasa=Quantita"));
    // Only the third order gets a shipping charge and shipping VAT. This gives the exempt invoice
    // a shipping line.
    project.Db().Execute(QStringLiteral("UPDATE Ordini SET SpeseSpedizione=6, IVASpedizioni=22 WHERE ID=?"),
                         {OrdersFixture::kThird});
    // Each entry pairs a file with the fixture order whose invoice it holds, in the order of the
    // comment above.
    const std::pair<const char*, qint32> invoices[] = {{"/fattura-spedizione.pdf", OrdersFixture::kFirst},
                                                       {"/fattura-contrassegno.pdf", OrdersFixture::kSecond},
                                                       {"/fattura-esente.pdf", OrdersFixture::kThird}};
    for (const auto& [name, id] : invoices)
        WritePdf(out + QLatin1String(name), [&](QPdfWriter& writer) {
            COrdinePrinter(project.Folder()).PrintInvoice(writer, COrdineStampa::Fattura(project.Db(), id));
        });
    // The result is 0 even when a step was skipped; a missing picture shows only as a path absent
    // from the output.
    return 0;
}
