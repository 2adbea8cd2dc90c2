// The dialogs and the view forward to their cores: one test each that a
// widget runs its job or rule, and that "Annulla" stops a run.

#include "desktop/catalogue/CAggiornamentoListiniDlg.h"
#include "desktop/catalogue/CCategorieView.h"
#include "desktop/shell/controls/CIdDragTree.h"
#include "desktop/catalogue/CImportDatiDlg.h"
#include "desktop/catalogue/COrdinamentoIndiceDlg.h"
#include "desktop/catalogue/CTabellaProdottiView.h"
#include "desktop/catalogue/tests/CatalogueFixture.h"
#include "desktop/shell/app/CCloseProtocol.h"
#include "desktop/shell/settings/CParGenViewCore.h"
#include "desktop/shell/controls/CGridCtrl.h"
#include "desktop/shell/controls/CMessageBoxScript.h"
#include "desktop/shell/controls/CValidatedEdit.h"
#include "platform/dao/CDaoException.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Checks that the catalogue dialogs and the category view drive their cores: the import dialog's
// field rules, preview and run; the bulk price update's checks and confirmation; the index
// ordering; the price table's save on close; the category tree's editing; and how the job runner
// handles a thrown exception. Each fixture test starts from one project holding category 3 named
// "Sedie" and product 1 "P1", whose Italian row 11 costs 50. Message boxes go through
// CMessageBoxScript, so the tests read their texts and icons and script their answers. A run
// started by a dialog ends on its worker, so a test waits in UntilJobEnds before it reads the
// database.
class CatalogueDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.AddCategory(3);
        f.AddCategoryName(3, QStringLiteral("it"), QStringLiteral("Sedie"));
        f.AddProduct(1, QStringLiteral("P1"), 10);
        f.AddProductLanguage(11, 1, QStringLiteral("it"), 50.0, QStringLiteral("Sedia"));
        f.AddLink(1, 3, 1);
        // Done after the seeding, so every seeded row starts with Modificato at 0 and only the
        // code under test sets it.
        f.ClearModified();
    }

    QString WriteFile(const QByteArray& content)
    {
        // Every call writes the same name in the project folder, and Truncate makes a second call
        // in one test replace the content rather than append to it.
        const QString path = f.Folder() + QStringLiteral("/prodotti.txt");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return path;
    }

    CatalogueFixture f;
    // Records each box the code under test shows, with its text and icon, and gives the answers a
    // test scripts; LastText and Shown read it, and Clear empties it.
    CMessageBoxScript boxes;
};

// The job runs on its worker; the dialog's loop goes on until its end has
// been handled.
void UntilJobEnds(CCatalogueJobRunner& jobs)
{
    QEventLoop loop;
    // Queued, so a Finished emitted after the connect but before exec still quits the loop once it
    // starts.
    QObject::connect(&jobs, &CCatalogueJobRunner::Finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // A job that has already ended emitted Finished before the connect, and waiting then would
    // never return.
    if (jobs.IsRunning())
        loop.exec();
}

TEST_F(CatalogueDialogsTest, ImportDialogKeepsMandatoryFieldsAndRunsFromAvvio)
{
    // The last two arguments are the two language codes; both are "it" here.
    CImportDatiDlg dialog(f.Db(), f.Folder(), QStringLiteral("it"), QStringLiteral("it"));
    EXPECT_EQ(dialog.LanguageCombo()->currentText(), QStringLiteral("Italiano"));
    // With no file chosen there is nothing to start, and the delete choice stays off until the
    // obsolete box is ticked.
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    EXPECT_FALSE(dialog.DeleteRadio()->isEnabled());

    // The uncheck is refused: the item is checked again and the reason is shown.
    dialog.FieldList()->item(1)->setCheckState(Qt::Unchecked);   // "Codice"
    EXPECT_EQ(dialog.FieldList()->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Il campo Codice deve essere necessariamente importato!"));
    dialog.FieldList()->item(3)->setCheckState(Qt::Unchecked);   // the only description
    EXPECT_EQ(boxes.LastText(), QStringLiteral("E' necessario importare almeno una descrizione!"));

    // A bad sixth line passes the preview, which reads five.
    dialog.SetFile(WriteFile("3|A1|Uno|b|1|22\n3|A2|Due|b|2|22\n"));
    EXPECT_TRUE(dialog.StartButton()->isEnabled());
    // Three rows: the header ("Cat." at 0,0) and the two file lines, so the code "A2" of the
    // second line sits at row 2, column 1.
    EXPECT_EQ(dialog.PreviewGrid()->GetRowCount(), 3);
    EXPECT_EQ(dialog.PreviewGrid()->GetCellText(0, 0), QStringLiteral("Cat."));
    EXPECT_EQ(dialog.PreviewGrid()->GetCellText(2, 1), QStringLiteral("A2"));

    // Ticking the obsolete box picks the delete choice; unticking it leaves neither choice
    // selected.
    dialog.ObsoleteCheck()->setChecked(true);
    EXPECT_TRUE(dialog.DeleteRadio()->isChecked());
    dialog.ObsoleteCheck()->setChecked(false);
    EXPECT_FALSE(dialog.DeleteRadio()->isChecked());
    EXPECT_FALSE(dialog.DeactivateRadio()->isChecked());

    // Cleared so that LastText can only be the run's own result.
    boxes.Clear();
    dialog.StartButton()->click();
    UntilJobEnds(dialog.Jobs());
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Operazione effettuata con successo."));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT COUNT(*) FROM Prodotti WHERE Codice IN ('A1', 'A2')")).toInt(), 2);
    EXPECT_EQ(dialog.StatusLabel()->text(), QStringLiteral("Import linea 2 / 2 in corso..."));
}

TEST_F(CatalogueDialogsTest, ImportPreviewRefusesABadLine)
{
    CImportDatiDlg dialog(f.Db(), f.Folder(), QStringLiteral("it"), QStringLiteral("it"));
    // The second line has "x" where the first has a number, so the preview refuses the file.
    dialog.SetFile(WriteFile("3|A1|Uno|b|1|22\n3|A2|Due|b|x|22\n"));
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Il file selezionato non rispetta il formato dei campi da importare."));
    // Only the header row is left in the grid.
    EXPECT_EQ(dialog.PreviewGrid()->GetRowCount(), 1);
}

TEST_F(CatalogueDialogsTest, ImportDialogAnnullaStopsTheRunAndChangesNothing)
{
    QByteArray lines;
    // 200 lines (codes X1 to X200), so the run is still going when "Annulla" is clicked.
    for (int i = 1; i <= 200; ++i)
        lines += QStringLiteral("3|X%1|Nome|b|1|22\n").arg(i).toUtf8();
    CImportDatiDlg dialog(f.Db(), f.Folder(), QStringLiteral("it"), QStringLiteral("it"));
    dialog.SetFile(WriteFile(lines));
    // DatabaseBytes checkpoints before it reads, so comparing the whole file shows that a
    // cancelled run left no write behind.
    const QByteArray before = f.DatabaseBytes();
    dialog.StartButton()->click();
    // The click returns with the job still running on its worker.
    EXPECT_TRUE(dialog.Jobs().IsRunning());
    dialog.CancelButton()->click();
    UntilJobEnds(dialog.Jobs());
    EXPECT_TRUE(boxes.LastText().startsWith(QStringLiteral("Operazione non completata.")));
    EXPECT_EQ(f.DatabaseBytes(), before);
}

// A line skipped on the merchant's word: the run goes through, and the
// dialog says how many lines were left out and that the obsolete products
// were left alone, from the job's counts.
TEST_F(CatalogueDialogsTest, APartialImportSaysWhatWasSkippedAndThatObsoleteProductsWereLeftAlone)
{
    CImportDatiDlg dialog(f.Db(), f.Folder(), QStringLiteral("it"), QStringLiteral("it"));
    // Six lines; the sixth names category 9, which the fixture never created.
    dialog.SetFile(WriteFile("3|A1|Uno|b|1|22\n3|A2|Due|b|2|22\n3|A3|Tre|b|3|22\n3|A4|Quattro|b|4|22\n"
                             "3|A5|Cinque|b|5|22\n9|A6|Sei|b|6|22\n"));
    // The obsolete box is ticked, yet P1, which the file does not list, must still be there at the
    // end.
    dialog.ObsoleteCheck()->setChecked(true);
    boxes.Clear();
    dialog.StartButton()->click();   // the unknown category: skip the line
    UntilJobEnds(dialog.Jobs());
    ASSERT_EQ(boxes.Shown().size(), 2);
    EXPECT_TRUE(boxes.Shown().at(0).text.startsWith(QStringLiteral("Categoria prodotto errata alla linea 6.")));
    // 6 lines read and 1 skipped gives "1 linee su 6".
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Operazione effettuata con successo.\n"
                                               "1 linee su 6 non sono state importate.\n"
                                               "I prodotti obsoleti non sono stati modificati: il file non li "
                                               "elenca tutti."));
    EXPECT_EQ(boxes.Shown().last().icon, CMessageBox::Exclamation);
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT COUNT(*) FROM Prodotti WHERE Codice='P1'")).toInt(), 1);
    // The five lines with a known category were imported.
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT COUNT(*) FROM Prodotti WHERE Codice LIKE 'A%'")).toInt(), 5);
}

TEST_F(CatalogueDialogsTest, BulkUpdateDialogAsksForTheMissingFieldsThenRuns)
{
    CAggiornamentoListiniDlg dialog(f.Db(), f.Folder(), QStringLiteral("it"), QStringLiteral("it"));
    // With neither the list nor the percent set, the start is refused.
    dialog.StartButton()->click();
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Campo obbligatorio!"));
    // A percent alone is still not enough: the list is missing too, and the price stays at 50.
    dialog.PercentEdit()->SetValue(-10.0);
    boxes.Clear();
    dialog.StartButton()->click();
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Campo obbligatorio!"));
    EXPECT_DOUBLE_EQ(f.Scalar(QStringLiteral("SELECT Prezzo FROM ProdottiLingue WHERE ID=11")).toDouble(), 50.0);

    // List index 1 is the one stored in Prezzo, as the checks below read.
    dialog.ListCombo()->setCurrentIndex(1);
    dialog.ChooseCategory(3, QStringLiteral("Sedie"));
    dialog.StartButton()->click();
    UntilJobEnds(dialog.Jobs());
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Aggiornamento completato."));
    // 50 less 10% is 45.
    EXPECT_DOUBLE_EQ(f.Scalar(QStringLiteral("SELECT Prezzo FROM ProdottiLingue WHERE ID=11")).toDouble(), 45.0);
}

// "-10,5" typed the Italian way is a decrease of 10.5% (it was read as
// -105% and made every price negative, reported as a success); the change is
// confirmed first, and one that would make prices negative is refused.
TEST_F(CatalogueDialogsTest, BulkUpdateReadsTheTypedPercentAndAsksFirst)
{
    CAggiornamentoListiniDlg dialog(f.Db(), f.Folder(), QStringLiteral("it"), QStringLiteral("it"));
    dialog.ListCombo()->setCurrentIndex(1);
    // Typed key by key with a comma decimal, as a user would type it.
    QTest::keyClicks(dialog.PercentEdit(), QStringLiteral("-10,5"));
    // The confirmation is answered No, so the run must not start.
    boxes.Answer(QMessageBox::No);
    dialog.StartButton()->click();
    // Only the question was shown: no run, no result box.
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].icon, CMessageBox::Question);
    // The question quotes the percent as it was typed.
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("-10,5%"))) << boxes.LastText().toStdString();
    EXPECT_DOUBLE_EQ(f.Scalar(QStringLiteral("SELECT Prezzo FROM ProdottiLingue WHERE ID=11")).toDouble(), 50.0);

    // With the recorded answers cleared, the next click goes ahead to the end of the run.
    boxes.Clear();
    dialog.StartButton()->click();
    UntilJobEnds(dialog.Jobs());
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Aggiornamento completato."));
    // 50 less 10.5% is 44.75.
    EXPECT_DOUBLE_EQ(f.Scalar(QStringLiteral("SELECT Prezzo FROM ProdottiLingue WHERE ID=11")).toDouble(), 44.75);
}

TEST_F(CatalogueDialogsTest, BulkUpdateRefusesAPercentThatDoesNotRead)
{
    CAggiornamentoListiniDlg dialog(f.Db(), f.Folder(), QStringLiteral("it"), QStringLiteral("it"));
    dialog.ListCombo()->setCurrentIndex(0);
    // setText skips typing, so the text "10%" reaches the check as it is and does not read as a
    // number.
    dialog.PercentEdit()->setText(QStringLiteral("10%"));
    dialog.StartButton()->click();
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Numero non corretto!"));
    EXPECT_DOUBLE_EQ(f.Scalar(QStringLiteral("SELECT Prezzo FROM ProdottiLingue WHERE ID=11")).toDouble(), 50.0);
}

TEST_F(CatalogueDialogsTest, BulkUpdateRefusesADecreaseBeyondAll)
{
    CAggiornamentoListiniDlg dialog(f.Db(), f.Folder(), QStringLiteral("it"), QStringLiteral("it"));
    dialog.ListCombo()->setCurrentIndex(0);
    // -105% would take every price below zero, so it is refused with a Stop box before anything
    // runs.
    QTest::keyClicks(dialog.PercentEdit(), QStringLiteral("-105"));
    dialog.StartButton()->click();
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].icon, CMessageBox::Stop);
    // The lowest price is still 50, so no row was changed.
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT MIN(Prezzo) FROM ProdottiLingue")).toDouble(), 50.0);
}

TEST_F(CatalogueDialogsTest, OrderingDialogRunsTheOrdering)
{
    // Called with no parent widget; ordering by name copies the product name "Sedia" into Sort.
    EXPECT_TRUE(COrdinamentoIndiceDlg::RunOrdering(nullptr, f.Db(), f.Folder(), COrdinamentoIndice::Name));
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT Sort FROM ProdottiLingue WHERE ID=11")).toString(), QStringLiteral("Sedia"));
}

// The general parameters run the ordering while their row is being edited,
// and save the row after it.
TEST_F(CatalogueDialogsTest, OrderingUnderAnEditedSettingsRowKeepsTheRowSavable)
{
    CParGenViewCore settings(f.Db());
    ParGenForm form = settings.Load();
    form.ordinamento = COrdinamentoIndice::Name;
    CParGenViewCore::Failure failure;
    // On failure the assertion prints the last box, which holds the reason.
    ASSERT_TRUE(settings.SaveRecord(form, &failure)) << boxes.LastText().toStdString();
    // Ordering by name is stored as 2 in Configurazione.
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT TipoOrdinamento FROM Configurazione")).toInt(), 2);
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT Sort FROM ProdottiLingue WHERE ID=11")).toString(), QStringLiteral("Sedia"));
}

TEST_F(CatalogueDialogsTest, PriceTableSavesOnCloseAndAFailedSaveKeepsItOpen)
{
    CTabellaProdottiView view(f.Db(), QStringLiteral("it"), QStringLiteral("it"));
    view.resize(700, 400);
    view.show();
    // The protocol is built with no parent and an empty list; MayClose asks the view to save
    // before it lets it close.
    CCloseProtocol protocol(nullptr, {});
    // A price typed into the cell's editor, not yet committed.
    view.Grid()->Click(view.Grid()->CellRect(1, 3).center());
    // The click on cell 1,3 opened the editor, and the core's current row follows the grid's.
    ASSERT_TRUE(view.Grid()->IsEditing());
    EXPECT_EQ(view.Core().CurRow(), 1);
    view.Grid()->Editor().SetWindowText(QStringLiteral("61"));

    // The trigger aborts every update of ProdottiLingue, so the save that MayClose runs fails with
    // the trigger's text.
    f.Db().Execute(QStringLiteral("CREATE TRIGGER nosave BEFORE UPDATE ON ProdottiLingue "
                                  "BEGIN SELECT RAISE(ABORT, 'bloccato'); END"));
    EXPECT_FALSE(protocol.MayClose(view));
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("bloccato")));
    // After the failed save the cursor stays on the edited cell, so the typed price is not lost.
    EXPECT_EQ(view.Grid()->GetCurRow(), 1);
    EXPECT_EQ(view.Grid()->GetCurCol(), 3);

    f.Db().Execute(QStringLiteral("DROP TRIGGER nosave"));
    // Without the trigger the same close saves, and column 3 lands in Prezzo2.
    EXPECT_TRUE(protocol.MayClose(view));
    EXPECT_DOUBLE_EQ(f.Scalar(QStringLiteral("SELECT Prezzo2 FROM ProdottiLingue WHERE ID=11")).toDouble(), 61.0);
}

} // namespace

namespace {

TEST_F(CatalogueDialogsTest, CategoryViewEditsOnASecondClickAndInsertsUnderTheSelection)
{
    CCategorieView view(f.Db(), f.Folder(), QStringLiteral("it"), QStringLiteral("it"));
    view.resize(700, 400);
    view.show();
    QTreeWidgetItem* sedie = view.Tree()->topLevelItem(0);
    ASSERT_TRUE(sedie);
    EXPECT_EQ(sedie->text(0), QStringLiteral("Sedie"));
    const QPoint at = view.Tree()->visualItemRect(sedie).center();
    // The first click only selects: the core holds the category id 3 and is not editing.
    QTest::mouseClick(view.Tree()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(view.Core().Selected(), 3);
    EXPECT_FALSE(view.Core().IsEditing());
    // A second click on the selected item starts editing and fills the name field.
    QTest::mouseClick(view.Tree()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(view.Core().IsEditing());
    EXPECT_EQ(view.NomeEdit()->text(), QStringLiteral("Sedie"));
    EXPECT_TRUE(view.Button(CCategorieView::Save)->isEnabled());
    // While a row is being edited, Save is on and Insert is off.
    EXPECT_FALSE(view.Button(CCategorieView::Insert)->isEnabled());

    // A cancelled picture choice deletes nothing.
    view.m_choosePicture = [] { return QString(); };
    view.Button(CCategorieView::Picture)->click();
    EXPECT_TRUE(boxes.Shown().isEmpty());

    view.NomeEdit()->SetValue(QStringLiteral("Sedute"));
    view.Button(CCategorieView::Save)->click();
    EXPECT_EQ(view.Tree()->topLevelItem(0)->text(0), QStringLiteral("Sedute"));
    // Saving ends the edit, and the selection falls back to 0.
    EXPECT_EQ(view.Core().Selected(), 0);

    view.Tree()->setCurrentItem(view.Tree()->topLevelItem(0));
    view.NomeEdit()->SetValue(QStringLiteral("Imbottite"));
    // Insert adds the typed name as a child of the current item.
    view.Button(CCategorieView::Insert)->click();
    ASSERT_EQ(view.Tree()->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(view.Tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Imbottite"));

    view.NomeEdit()->SetValue(QString());
    // An empty name is refused with the same message as the other mandatory fields.
    view.Button(CCategorieView::Insert)->click();
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Campo obbligatorio!"));
}

// A catalogue job that throws halfway, after it changed its copy: each
// kind of exception ends the run as failed with its text, on the worker,
// and the project is as it was.
struct Thrown
{
    // Used by PrintTo and as the suffix of each test's name.
    const char* name;
    // Throws when it is called; every value given below throws.
    std::function<void()> raise;
    // The text the job's Error must hold after the run.
    QString text;
};

class ThrowingCatalogueJob : public CCatalogueJob
{
public:
    ThrowingCatalogueJob(CDaoDatabase& project, const QString& folder, std::function<void()> raise)
        : CCatalogueJob(project, folder), m_raise(std::move(raise))
    {
    }

protected:
    Result WorkOnCopy(CDaoDatabase& copy, ICatalogueProgress& progress) override
    {
        // Every product is deleted from the copy first, so a copy that reached the project would
        // show as a missing P1.
        copy.Execute(QStringLiteral("DELETE FROM Prodotti"));
        progress.SetTotal(1);
        m_raise();
        // Reached only if m_raise returns.
        return Done;
    }

private:
    std::function<void()> m_raise;
};

// Lets gtest print a parameter by its name.
void PrintTo(const Thrown& thrown, std::ostream* out) { *out << thrown.name; }

class CatalogueJobThrows : public ::testing::TestWithParam<Thrown>
{
};

TEST_P(CatalogueJobThrows, FailsWithItsTextAndChangesNothing)
{
    // A fixture of its own, since this suite does not derive from CatalogueDialogsTest.
    CatalogueFixture f;
    f.AddProduct(1, QStringLiteral("P1"));
    const QByteArray before = f.DatabaseBytes();
    RecordingProgress shown;
    CCatalogueJobRunner jobs(shown);
    ThrowingCatalogueJob job(f.Db(), f.Folder(), GetParam().raise);
    // Starts as Done, so the check below proves that Finished delivered Failed.
    CCatalogueJob::Result result = CCatalogueJob::Done;
    QObject::connect(&jobs, &CCatalogueJobRunner::Finished, [&](CCatalogueJob::Result ended) { result = ended; });
    // Start accepts the job; the run goes on in the worker.
    ASSERT_TRUE(jobs.Start(job));
    UntilJobEnds(jobs);
    EXPECT_EQ(result, CCatalogueJob::Failed);
    EXPECT_EQ(job.Error(), GetParam().text);
    // The project file is byte for byte as before, and P1 is still there.
    EXPECT_EQ(f.DatabaseBytes(), before);
    EXPECT_EQ(f.Scalar(QStringLiteral("SELECT COUNT(*) FROM Prodotti")).toInt(), 1);
}

// A database exception and a standard one keep their own text; anything else gets "Errore
// imprevisto.". The names become the suffixes of the test names.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CatalogueJobThrows,
    ::testing::Values(Thrown{"Database", [] { throw CDaoException(QStringLiteral("no such table: Listini")); },
                             QStringLiteral("no such table: Listini")},
                      Thrown{"Standard", [] { throw std::runtime_error("guasto"); }, QStringLiteral("guasto")},
                      Thrown{"Other", [] { throw 42; }, QStringLiteral("Errore imprevisto.")}),
    [](const ::testing::TestParamInfo<Thrown>& info) { return std::string(info.param.name); });

} // namespace
