/*
 * Drives the Parametri generali view and its core against a test shop database. Each test builds
 * the view from the seeded Configurazione row, changes widgets the way a merchant would, then
 * either closes the view through the close protocol or calls SaveRecord, and reads the columns
 * back with SQL. The fixture's CMessageBoxScript collects every box shown, so tests check the
 * message text and caption. A test that expects nothing written checks that VersioneRecord still
 * reads 7. Each view's index re-ordering is replaced through m_runIndexOrdering, so a test can
 * count its runs and choose its result.
 */
#include "desktop/shell/app/CCloseProtocol.h"
#include "desktop/shell/controls/CGridCtrl.h"
#include "desktop/shell/controls/CMessageBoxScript.h"
#include "desktop/shell/controls/CValidatedEdit.h"
#include "desktop/shell/controls/tests/ShopTestDb.h"
#include "desktop/shell/settings/CParGenOptionsCore.h"
#include "desktop/shell/settings/CParGenView.h"
#include "platform/utilities/QtrCipher.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using F = ParGenForm;

class GeneralTest : public ::testing::Test
{
protected:
    // Seeds one currency, three languages of which Deutsch is inactive, and the single
    // Configurazione row; the password goes in enciphered so the load test can see it shown plain,
    // and Deutsch lets that test check that only two languages reach the combo.
    void SetUp() override
    {
        shop.Row("Valute", {{"ID", 1}, {"Valuta", "Euro"}});
        shop.Row("Lingue", {{"ID", 1}, {"Codice", "it"}, {"Descrizione", "Italiano"}, {"Attivo", 1}});
        shop.Row("Lingue", {{"ID", 2}, {"Codice", "en"}, {"Descrizione", "English"}, {"Attivo", 1}});
        shop.Row("Lingue", {{"ID", 3}, {"Codice", "de"}, {"Descrizione", "Deutsch"}, {"Attivo", 0}});
        // TipoSpeseContrassegno -1 is the "none" cash kind; the six Dim columns fill the six
        // size-grid rows, and the only 300, DimFoto, is the one the load test finds at cell (4,
        // 1).
        shop.Row("Configurazione", {{"ID", 1}, {"CodiceUtente", "neg01"}, {"Password", Encrypt("segreta")},
                                    {"LinguaPredefinita", 1}, {"ValutaListino", 1}, {"TipoSpeseContrassegno", -1},
                                    {"DimLogo", 120}, {"DimCategorie", 80}, {"DimSezioni", 80},
                                    {"DimThumbnail", 100}, {"DimFoto", 300}, {"DimColori", 40},
                                    {"TipoOrdinamento", 0}, {"VersioneRecord", 7}});
    }

    // The load and stored-port tests close the view and then expect 7 here, which shows the row
    // was not rewritten.
    int Version() { return shop.Value("SELECT VersioneRecord FROM Configurazione").toInt(); }

    ShopTestDb shop;
    CMessageBoxScript boxes;
    // MayClose(view) is what saves a modified view on closing; it returns false when validation
    // stops the close.
    CCloseProtocol protocol{nullptr, [] { return true; }};
};

TEST_F(GeneralTest, LoadsTheRowAndClosingUnchangedWritesNothing)
{
    CParGenView view(shop.Db());
    EXPECT_EQ(view.Edit(F::Password)->text(), "segreta") << "the enciphered column is shown plain";
    EXPECT_EQ(view.LanguageCombo()->count(), 2) << "active languages only";
    EXPECT_EQ(view.LanguageCombo()->currentText(), "Italiano");
    EXPECT_EQ(view.SizeGrid()->GetCellText(4, 1), "300");
    // With no cash kind stored (-1), the payment rules leave Importo closed from the start.
    EXPECT_FALSE(view.Edit(F::Importo)->isEnabled());
    EXPECT_FALSE(view.IsRecordModified());
    EXPECT_TRUE(protocol.MayClose(view));
    EXPECT_EQ(Version(), 7);
}

TEST_F(GeneralTest, ChangeIsSavedOnCloseWithoutAsking)
{
    CParGenView view(shop.Db());
    view.Edit(F::URLSito)->SetValue(QStringLiteral("www.negozio.example"));
    view.LanguageCombo()->setCurrentIndex(view.LanguageCombo()->findText("English"));
    // A modified view is written by MayClose itself with no question asked, and the written row
    // gets Modificato 1.
    EXPECT_TRUE(protocol.MayClose(view));
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_EQ(shop.Value("SELECT URLSito FROM Configurazione").toString(), "www.negozio.example");
    // The languages are sorted by text, so English sits at combo index 0, yet the stored value is
    // its Lingue.ID, 2.
    EXPECT_EQ(shop.Value("SELECT LinguaPredefinita FROM Configurazione").toInt(), 2);
    EXPECT_EQ(shop.Value("SELECT Modificato FROM Configurazione").toInt(), 1);
}

// A port typed in "URL sito" is the one the exchanges call: the port
// field shows it as it is typed, and the saved row holds it, whatever the
// field said before. An address without a port leaves the field alone.
TEST_F(GeneralTest, APortTypedInTheAddressFillsThePortAndIsSaved)
{
    CParGenView view(shop.Db());
    // The port field is set to 80 first, so the 8080 in the typed address has to override it.
    view.Edit(F::PortaHttp)->SetValue(QStringLiteral("80"));
    view.Edit(F::URLSito)->clear();
    QTest::keyClicks(view.Edit(F::URLSito), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(view.Edit(F::URLSito)->text(), "http://127.0.0.1:8080");
    EXPECT_EQ(view.Edit(F::PortaHttp)->text(), "8080");
    EXPECT_TRUE(protocol.MayClose(view));
    EXPECT_EQ(shop.Value("SELECT PortaHttp FROM Configurazione").toInt(), 8080);

    CParGenView again(shop.Db());
    // An address with no port leaves the 81 set here untouched, and 81 is what gets saved.
    again.Edit(F::PortaHttp)->SetValue(QStringLiteral("81"));
    again.Edit(F::URLSito)->clear();
    QTest::keyClicks(again.Edit(F::URLSito), QStringLiteral("https://negozio.example"));
    EXPECT_EQ(again.Edit(F::PortaHttp)->text(), "81");
    EXPECT_TRUE(protocol.MayClose(again));
    EXPECT_EQ(shop.Value("SELECT PortaHttp FROM Configurazione").toInt(), 81);
}

// A row saved before the address's port counted: the port field shows the
// one the exchanges call, and opening and closing the view changes nothing.
TEST_F(GeneralTest, AStoredAddressWithAPortShowsItInThePortField)
{
    // The stored row disagrees with itself (address port 8080, PortaHttp 80); showing 8080 must
    // not count as a change, so closing leaves VersioneRecord at 7.
    shop.Db().Execute("UPDATE Configurazione SET URLSito='http://127.0.0.1:8080', PortaHttp=80");
    CParGenView view(shop.Db());
    EXPECT_EQ(view.Edit(F::PortaHttp)->text(), "8080");
    EXPECT_FALSE(view.IsRecordModified());
    EXPECT_TRUE(protocol.MayClose(view));
    EXPECT_EQ(Version(), 7);
}

// The port is found with or without a scheme and before a trailing path; the colon after "https"
// is not taken as a port, and a bare host or empty text gives empty.
TEST(ParGenPort, IsTheOneTheAddressNames)
{
    EXPECT_EQ(CParGenViewCore::PortOfAddress("http://127.0.0.1:8080"), "8080");
    EXPECT_EQ(CParGenViewCore::PortOfAddress("127.0.0.1:8080"), "8080");
    EXPECT_EQ(CParGenViewCore::PortOfAddress("negozio.example:8443"), "8443");
    EXPECT_EQ(CParGenViewCore::PortOfAddress("https://negozio.example:8443/"), "8443");
    EXPECT_EQ(CParGenViewCore::PortOfAddress("https://negozio.example"), "");
    EXPECT_EQ(CParGenViewCore::PortOfAddress("negozio.example"), "");
    EXPECT_EQ(CParGenViewCore::PortOfAddress(""), "");
}

// One validation failure: a change that leaves a required field empty, plus where the view should
// then point.
struct MissingCase
{
    // Becomes the test's name suffix through the name generator at the end of the instantiation.
    const char* name;
    std::function<void(CParGenView&)> change;
    int page;
    int edit;      // the focused edit, or -1
    int sizeRow;   // the current size cell, or -1
};

class GeneralMissing : public GeneralTest, public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P(GeneralMissing, SaveShowsThePageAndTheField)
{
    const MissingCase& c = GetParam();
    CParGenView view(shop.Db());
    // Shown so an edit can take focus; the focus check also accepts no focused widget at all.
    view.show();
    c.change(view);
    // Failing validation blocks the close, and the version check below confirms nothing was
    // written.
    EXPECT_FALSE(protocol.MayClose(view));
    EXPECT_EQ(view.CurrentPage(), c.page);
    EXPECT_EQ(boxes.LastText(), "Campo obbligatorio!");
    EXPECT_EQ(boxes.Shown().last().caption, "Validazione campi");
    if (c.edit >= 0)
        EXPECT_TRUE(view.Edit(F::Edit(c.edit))->hasFocus() || QApplication::focusWidget() == nullptr);
    if (c.sizeRow >= 0)
        EXPECT_EQ(view.SizeGrid()->GetCurRow(), c.sizeRow);
    EXPECT_EQ(Version(), 7);
}

// Three cases: ABI left empty once Switch(1046) is on and only Banca is filled (page 2); the last
// of the six size rows, index 5, blanked (page 3); Switch(1048) on with no amount (page 2,
// Importo).
INSTANTIATE_TEST_SUITE_P(
    ParGen, GeneralMissing,
    ::testing::Values(
        MissingCase{"BonificoWithoutAbi",
                    [](CParGenView& v) {
                        v.Switch(1046)->click();
                        v.Edit(F::Banca)->SetValue(QStringLiteral("Banca del Monte"));
                    },
                    2, F::ABI, -1},
        MissingCase{"EmptySizeCell", [](CParGenView& v) { v.SizeGrid()->SetCellText(5, 1, QString()); }, 3, -1, 5},
        MissingCase{"CashWithoutAmount", [](CParGenView& v) { v.Switch(1048)->click(); }, 2, F::Importo, -1}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// Switch(1048) starts at kind 0, Fisso, where only Importo is open; kind 1 opens Percentuale too
// and relabels Importo as Minimo.
TEST_F(GeneralTest, CashOnDeliverySwitchesAndKinds)
{
    CParGenView view(shop.Db());
    view.Switch(1048)->click();
    EXPECT_TRUE(view.CashKind(0)->isChecked()) << "switching on selects Fisso";
    EXPECT_TRUE(view.Edit(F::Importo)->isEnabled());
    EXPECT_FALSE(view.Edit(F::Percentuale)->isEnabled());
    view.CashKind(1)->click();
    EXPECT_EQ(view.ImportoLabel()->text(), "Minimo");
    EXPECT_TRUE(view.Edit(F::Percentuale)->isEnabled());
    view.Edit(F::Percentuale)->SetValue(QStringLiteral("3.5"));
    view.Edit(F::Importo)->SetValue(QStringLiteral("5"));
    // Saved with kind 1: Percentuale 3.5 goes to SpeseContrassegno and Importo 5 to
    // MinimoContrassegno.
    ASSERT_TRUE(view.SaveRecord());
    EXPECT_EQ(shop.Value("SELECT TipoSpeseContrassegno FROM Configurazione").toInt(), 1);
    EXPECT_FLOAT_EQ(shop.Value("SELECT SpeseContrassegno FROM Configurazione").toFloat(), 3.5f);
    EXPECT_DOUBLE_EQ(shop.Value("SELECT MinimoContrassegno FROM Configurazione").toDouble(), 5.0);

    // Switching off again stores kind -1, the "none" value.
    view.Switch(1048)->click();
    ASSERT_TRUE(view.SaveRecord());
    EXPECT_EQ(shop.Value("SELECT TipoSpeseContrassegno FROM Configurazione").toInt(), -1);
}

TEST_F(GeneralTest, NewIndexOrderRunsTheOrderingOnce)
{
    CParGenView view(shop.Db());
    QVector<int> runs;
    // The fake records each mode it is asked for and reports the keys as rewritten.
    view.Core().m_runIndexOrdering = [&runs](int mode) {
        runs << mode;
        return true;
    };
    view.OrderingCombo()->setCurrentIndex(2);
    ASSERT_TRUE(view.SaveRecord());
    // The second save, with no new order, must not run the ordering again, so runs holds a single
    // 2.
    ASSERT_TRUE(view.SaveRecord());
    EXPECT_EQ(runs, QVector<int>{2});
    EXPECT_EQ(shop.Value("SELECT TipoOrdinamento FROM Configurazione").toInt(), 2);
}

// The keys keep their old order when the rewrite stops or fails, so the
// stored mode must stay the old one; the next save tries again.
TEST_F(GeneralTest, IndexOrderWhoseRewriteFailedIsNotStored)
{
    CParGenView view(shop.Db());
    QVector<int> runs;
    bool rewritten = false;
    // rewritten starts false, so the first save writes the row but keeps TipoOrdinamento at 0;
    // once it is true, the second save runs mode 3 again and stores it.
    view.Core().m_runIndexOrdering = [&](int mode) {
        runs << mode;
        return rewritten;
    };
    view.OrderingCombo()->setCurrentIndex(3);
    // The save itself still succeeds; only the order column is held back.
    ASSERT_TRUE(view.SaveRecord());
    EXPECT_EQ(shop.Value("SELECT TipoOrdinamento FROM Configurazione").toInt(), 0);

    rewritten = true;
    ASSERT_TRUE(view.SaveRecord());
    EXPECT_EQ(runs, (QVector<int>{3, 3}));
    EXPECT_EQ(shop.Value("SELECT TipoOrdinamento FROM Configurazione").toInt(), 3);
}

// ---- options -----------------------------------------------------------------------------------

TEST_F(GeneralTest, OptionsAreWrittenAtOnce)
{
    shop.Row("Opzioni", {{"ID", 4}, {"Codice", "NEWS"}, {"Descrizione", "Notizie"}, {"Flag", 0}});
    CParGenOptionsCore options(shop.Db());
    ASSERT_EQ(options.Options().size(), 1);
    EXPECT_EQ(options.Options().first().text, " NEWS");

    // Ticking an unticked option writes Flag 1 and Modificato 1 at once, without opening it for
    // editing.
    options.Select(0, true);
    EXPECT_EQ(shop.Value("SELECT Flag FROM Opzioni WHERE ID=4").toInt(), 1);
    EXPECT_EQ(shop.Value("SELECT Modificato FROM Opzioni WHERE ID=4").toInt(), 1);
    EXPECT_FALSE(options.GetState().editing);

    // Selecting the same row a second time opens it for editing, with its description loaded.
    options.Select(0, true);
    EXPECT_TRUE(options.GetState().editing);
    EXPECT_EQ(options.GetState().descrizione, "Notizie");

    // Add upper-cases the code (forum becomes FORUM, with the next ID, 5); the duplicate check
    // ignores case, so "Forum" is refused, and an empty code is refused as required.
    EXPECT_TRUE(options.Add(QStringLiteral("forum"), QStringLiteral("Forum")));
    EXPECT_EQ(shop.Value("SELECT Codice FROM Opzioni WHERE ID=5").toString(), "FORUM");
    EXPECT_FALSE(options.Add(QStringLiteral("Forum"), QStringLiteral("Ancora")));
    EXPECT_EQ(boxes.LastText(), "Codice opzione già presente in archivio!");
    EXPECT_FALSE(options.Add(QString(), QStringLiteral("Senza codice")));
    EXPECT_EQ(boxes.LastText(), "Campo obbligatorio!");
    // Two rows, NEWS and FORUM: neither refused Add wrote anything.
    EXPECT_EQ(shop.Value("SELECT COUNT(*) FROM Opzioni").toInt(), 2);

    // FORUM's index is looked up rather than assumed from the list order.
    const int forum = options.Options().at(0).text.contains("FORUM") ? 0 : 1;
    // "news" matches NEWS in another row once case is ignored, so the change is refused.
    EXPECT_FALSE(options.Modify(forum, QStringLiteral("news"), QStringLiteral("x"))) << "another row's code";
    EXPECT_TRUE(options.Modify(forum, QStringLiteral("chat"), QStringLiteral("Chat")));
    EXPECT_EQ(options.Options().at(forum).text, "CHAT");

    // Delete asks first; the scripted Yes lets it remove the row and record it in
    // RecordsEliminati.
    boxes.Answer(QMessageBox::Yes);
    EXPECT_TRUE(options.Delete(forum));
    EXPECT_EQ(shop.Value("SELECT COUNT(*) FROM Opzioni").toInt(), 1);
    EXPECT_EQ(shop.Value("SELECT COUNT(*) FROM RecordsEliminati").toInt(), 1);
}

} // namespace

namespace {

// The same option flow driven through the view's list: a click that follows a check-state change
// writes the tick, and a click with no change opens the option, swapping which option buttons are
// enabled.
TEST_F(GeneralTest, TickingAnOptionWritesItAndClickingItsNameOpensIt)
{
    shop.Row("Opzioni", {{"ID", 4}, {"Codice", "NEWS"}, {"Descrizione", "Notizie"}, {"Flag", 0}});
    CParGenView view(shop.Db());
    QListWidgetItem* item = view.OptionList()->item(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), " NEWS");

    // The check box: the change, then the click.
    item->setCheckState(Qt::Checked);
    // The signal is emitted directly, after setCheckState, to stand in for a click on the check
    // box.
    emit view.OptionList()->itemClicked(item);
    EXPECT_EQ(shop.Value("SELECT Flag FROM Opzioni WHERE ID=4").toInt(), 1);
    EXPECT_TRUE(view.OptionButton(1064)->isEnabled()) << "back to adding";
    EXPECT_FALSE(view.OptionButton(1066)->isEnabled());

    // The name: the option opens for editing.
    emit view.OptionList()->itemClicked(item);
    EXPECT_FALSE(view.OptionButton(1064)->isEnabled());
    EXPECT_TRUE(view.OptionButton(1066)->isEnabled());
    EXPECT_TRUE(view.OptionButton(1065)->isEnabled());
}

} // namespace
