// The orders desk's commands as tinda runs them: registered by the
// library, in the menus, opening their views on the open project.

#include "desktop/orders/COTPSellaView.h"
#include "desktop/orders/COrderTextView.h"
#include "desktop/orders/COrdiniView.h"
#include "desktop/orders/COrdiniViewCore.h"
#include "desktop/shell/app/CChildFrame.h"
#include "desktop/shell/app/CMainFrame.h"
#include "desktop/shell/app/CSplashWnd.h"
#include "desktop/shell/app/CTindaApp.h"
#include "desktop/shell/app/TindaCommandIds.h"
#include "desktop/shell/app/testing/CTindaTestProject.h"
#include "desktop/shell/controls/CMessageBoxScript.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// The four order commands must exist as actions and be enabled right after start; each command
// must then open its own view type as the active MDI view.
TEST(OrdersCommandsTest, TheOrdersDeskOpensFromTindasMenus)
{
    // Boxes records the message boxes the project shows, so a failed start can report the text of
    // its last box.
    CTindaTestProject project;
    ASSERT_TRUE(project.Create());
    CMessageBoxScript& boxes = project.Boxes();
    // A single uninvoiced order, so the orders view has exactly one record to open on; its ID is
    // checked once the view is open.
    project.Execute(QStringLiteral("INSERT INTO Ordini (ID, NumOrdine, IDCliente, Nome) VALUES (1000000001, 'N1', 0, 'Ada')"));

    CTindaApp app;
    ASSERT_TRUE(project.Start(app)) << boxes.LastText().toStdString();
    CMainFrame* frame = app.GetMainFrame();
    // Each ID is streamed into the failure message, so a missing or disabled action names its
    // command.
    for (int id : {ID_ARCHIVIO_ORDINI, ID_CONDIZIONI_VENDITA, ID_NOTIFICA_CLIENTE, ID_OTP_BANCA_SELLA}) {
        ASSERT_TRUE(frame->GetAction(id)) << id;
        EXPECT_TRUE(frame->GetAction(id)->isEnabled()) << id;
    }

    // The view a command opens becomes the active MDI view, which is why GetActiveView is cast
    // right after.
    ASSERT_TRUE(frame->RunCommand(ID_ARCHIVIO_ORDINI));
    auto* orders = dynamic_cast<COrdiniView*>(frame->GetActiveView());
    ASSERT_TRUE(orders);
    // The orders view opens on the only order inserted above.
    EXPECT_EQ(orders->Core().CurrentID(), 1000000001);
    EXPECT_EQ(frame->GetMdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Archivio ordini"));
    // This checks only that an action for the invoice command exists while the orders view is
    // open.
    ASSERT_TRUE(frame->GetAction(ID_EMETTI_FATTURA));
    // Closing every view before the next command means the active view after it can only be the
    // one that command opened.
    ASSERT_TRUE(frame->CloseEditors());

    ASSERT_TRUE(frame->RunCommand(ID_NOTIFICA_CLIENTE));
    EXPECT_TRUE(dynamic_cast<COrderTextView*>(frame->GetActiveView()));
    EXPECT_EQ(frame->GetMdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Testo notifica cliente"));
    ASSERT_TRUE(frame->CloseEditors());

    ASSERT_TRUE(frame->RunCommand(ID_OTP_BANCA_SELLA));
    EXPECT_TRUE(dynamic_cast<COTPSellaView*>(frame->GetActiveView()));
    ASSERT_TRUE(frame->CloseEditors());
    app.ExitInstance();
}

// Renders the icon at one size and one pixel format, so QImage equality and pixelColor compare
// like with like whichever source drew the icon.
QImage IconPicture(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The desktop theme for one test: a theme of its own with a red
// document-print, or one without any print icon.
class IconTheme
{
public:
    // QIcon's theme path and name are application-wide, so they are saved here and put back by the
    // destructor: the theme lasts only as long as this object.
    explicit IconTheme(bool withPrint) : m_paths(QIcon::themeSearchPaths()), m_name(QIcon::themeName())
    {
        // index.theme declares a single fixed 32-pixel actions directory, which is where a lookup
        // of document-print searches.
        m_folder.WriteFile(QStringLiteral("prova/index.theme"),
                           "[Icon Theme]\nName=Prova\nDirectories=32x32/actions\n\n"
                           "[32x32/actions]\nSize=32\nType=Fixed\n");
        if (withPrint) {
            QImage red(32, 32, QImage::Format_ARGB32);
            red.fill(Qt::red);
            // QImage::save does not create missing folders, so the actions directory is made
            // first.
            QDir().mkpath(m_folder.FilePath(QStringLiteral("prova/32x32/actions")));
            red.save(m_folder.FilePath(QStringLiteral("prova/32x32/actions/document-print.png")));
        }
        // The theme search paths are replaced by the temporary folder alone, so the "prova" theme
        // is found there; without withPrint it has no document-print icon.
        QIcon::setThemeSearchPaths({m_folder.Path()});
        QIcon::setThemeName(QStringLiteral("prova"));
    }
    ~IconTheme()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_name);
    }

private:
    // Holds the theme's files; they go with the object.
    TempFolder m_folder;
    QStringList m_paths;
    QString m_name;
};

// "Stampa" is found where a merchant looks for it: the theme's printer on
// the toolbar (a printer drawn by the program when the theme has none,
// never the information sign), Ctrl+P, and enabled only while the orders
// desk shows an invoiced order.
TEST(OrdersCommandsTest, PrintIsAPrinterOnTheToolbarWithCtrlP)
{
    // The same checks run once with a themed print icon and once without, each with a fresh theme,
    // project and application.
    for (const bool themed : {true, false}) {
        SCOPED_TRACE(themed ? "theme with a print icon" : "theme without");
        // The theme is set up before the application starts, so the print action can pick up its
        // icon from it.
        const IconTheme theme(themed);
        CTindaTestProject project;
        ASSERT_TRUE(project.Create());
        project.Execute(QStringLiteral("INSERT INTO Ordini (ID, NumOrdine, IDCliente, Nome) VALUES (1000000001, 'N1', 0, 'Ada')"));
        // The second order carries an invoice number and date: it is the invoiced order that
        // enables printing.
        project.Execute(QStringLiteral("INSERT INTO Ordini (ID, NumOrdine, IDCliente, Nome, NumeroFattura, DataFattura) "
                                       "VALUES (1000000002, 'N2', 0, 'Bea', 1, '2024-03-12 09:00:00')"));
        CTindaApp app;
        ASSERT_TRUE(project.Start(app)) << project.Boxes().LastText().toStdString();
        CMainFrame* frame = app.GetMainFrame();
        QAction* print = frame->GetAction(ID_FILE_PRINT);
        ASSERT_TRUE(print);
        EXPECT_TRUE(frame->GetToolBar()->actions().contains(print));
        EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
        EXPECT_EQ(print->statusTip(), QStringLiteral("Stampa il documento attivo"));
        const QImage picture = IconPicture(print->icon());
        ASSERT_FALSE(picture.isNull());
        // In both passes the icon must differ from the style's information icon.
        EXPECT_NE(picture, IconPicture(frame->style()->standardIcon(QStyle::SP_FileDialogInfoView)));
        // The centre pixel is red only when the theme supplies the icon; without it the icon shown
        // is not the theme's red square.
        if (themed)
            EXPECT_EQ(picture.pixelColor(16, 16), QColor(Qt::red));
        else
            EXPECT_NE(picture.pixelColor(16, 16), QColor(Qt::red));

        // Enabled states are refreshed only by UpdateCommands, so it is called before each check.
        frame->UpdateCommands();
        EXPECT_FALSE(print->isEnabled());   // no view open
        ASSERT_TRUE(frame->RunCommand(ID_ARCHIVIO_ORDINI));
        auto* orders = dynamic_cast<COrdiniView*>(frame->GetActiveView());
        ASSERT_TRUE(orders);
        frame->UpdateCommands();
        EXPECT_FALSE(print->isEnabled());   // an order still to be invoiced
        // Moving to the next record reaches the invoiced second order.
        ASSERT_TRUE(frame->RunCommand(ID_RECORD_NEXT));
        frame->UpdateCommands();
        EXPECT_TRUE(print->isEnabled());

        int asked = 0;
        // A stub stands in for the view's document choice: it counts calls and returns false, so
        // the shortcut can be traced to the view's printing without a real dialog.
        orders->m_chooseDocuments = [&asked](bool*, bool*) {
            ++asked;
            return false;
        };
        // The start's splash goes first: it holds the focus while it lives.
        CSplashWnd::Hide();
        // Pending deferred deletions are delivered now, so nothing left from the splash is still
        // around when the frame asks for focus.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame->show();
        frame->activateWindow();
        // Key clicks go to the active window; without this wait Ctrl+P might not reach the frame's
        // shortcut.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier);
        // One press must reach the document choice exactly once.
        EXPECT_EQ(asked, 1);
        ASSERT_TRUE(frame->CloseEditors());
        // The application is shut down before the next pass builds a new project and application.
        app.ExitInstance();
    }
}

} // namespace
