// The behaviour of the products view's core, one family of cases per
// operation the merchant starts; it stays in one file because every case
// shares the fixture below and reads best beside the others of its class.
#include "desktop/catalogue/CProdottiViewCore.h"
#include "desktop/catalogue/CProdottoRighe.h"
#include "desktop/catalogue/tests/CatalogueFixture.h"
#include "desktop/shell/app/TindaCommandIds.h"
#include "desktop/shell/controls/CMessageBoxScript.h"
#include "platform/dao/CDaoException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Core = CProdottiViewCore;

// Language codes shared by the cases; kIt is always passed as the default language to
// SetLanguages.
const QString kIt = QStringLiteral("it");
const QString kEn = QStringLiteral("en");

// Italian (in the reference database) is the default language, English
// another. Categories 1 "Sedie"
// and 2 "Tavoli". Products P7 "Sedia" (price 10, in Sedie) and P8
// "Tavolo" (price 20), both with their Italian rows only.
class ProdottiCoreTest : public ::testing::Test
{
protected:
    // English is added beside the reference Italian; both products get IVA 22 and a short
    // description 'x' so they pass validation as they stand, and the 'x' rows let later cases
    // count whether a save wrote anything. AddLink ties product 7 to category 1; the modified
    // flags are cleared last so every case starts from 0.
    void SetUp() override
    {
        f.AddLanguage(2, kEn);
        f.AddCategory(1, 0, 1);
        f.AddCategory(2, 0, 2);
        f.AddCategoryName(1, kIt, QStringLiteral("Sedie"));
        f.AddCategoryName(2, kIt, QStringLiteral("Tavoli"));
        f.AddProduct(7, QStringLiteral("P7"), 1);
        f.AddProduct(8, QStringLiteral("P8"), 2);
        f.AddProductLanguage(1, 7, kIt, 10, QStringLiteral("Sedia"));
        f.AddProductLanguage(2, 8, kIt, 20, QStringLiteral("Tavolo"));
        f.Db().Execute(QStringLiteral("UPDATE Prodotti SET IVA=22"));
        f.Db().Execute(QStringLiteral("UPDATE ProdottiLingue SET DescrizioneBreve='x'"));
        f.AddLink(1, 1, 7);
        f.ClearModified();
    }

    // Builds a core on a base product ID (0 for the plain products view, a product ID for its
    // variants), sets the editing and default languages, and only then starts it, so the first
    // record loads in that language.
    std::unique_ptr<Core> Open(const QString& language = kIt, qint32 base = 0)
    {
        auto core = std::make_unique<Core>(f.Db(), f.Folder(), base);
        core->SetLanguages(language, kIt);
        core->Start();
        return core;
    }

    // A form the save accepts.
    static void Fill(ProdottoForm& form, const QString& code, const QString& name, double price)
    {
        form.codice = code;
        form.nome = name;
        form.descrizioneBreve = QStringLiteral("Breve di ") + name;
        form.iva = 22.0;
        // prezzi[0] is the first price, the one validation requires in the default language.
        form.prezzi[0] = price;
    }

    QVariant Scalar(const QString& sql, const QVariantList& params = {}) { return f.Scalar(sql, params); }
    int Count(const QString& sql, const QVariantList& params = {}) { return Scalar(sql, params).toInt(); }
    // Path of a product picture: the full size under website/images/prodotti, the thumbnail under
    // its th subfolder, both named by ID with .jpg.
    QString Picture(qint32 id, bool thumbnail = false) const
    {
        return f.Folder() + (thumbnail ? QStringLiteral("/website/images/prodotti/th/")
                                       : QStringLiteral("/website/images/prodotti/"))
               + QString::number(id) + QStringLiteral(".jpg");
    }
    // Writes a solid-colour PNG of the given size to scelta.png in the fixture folder; each call
    // overwrites the same file, so the colour is what makes two pictures differ in bytes.
    QString SourceImage(int width, int height, QRgb colour = qRgb(200, 30, 30))
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = f.Folder() + QStringLiteral("/scelta.png");
        image.save(path, "PNG");
        return path;
    }

    CatalogueFixture f;
    // Scripted message boxes: records every box shown and replies with the answer set by Answer.
    CMessageBoxScript boxes;
};

TEST_F(ProdottiCoreTest, OpensOnTheFirstProductInItsLanguage)
{
    auto core = Open();
    EXPECT_EQ(core->RecordCount(), 2);
    EXPECT_EQ(core->CurrentID(), 7);
    EXPECT_EQ(core->Form().nome, QStringLiteral("Sedia"));
    EXPECT_DOUBLE_EQ(core->Form().prezzi[0].toDouble(), 10.0);
    EXPECT_EQ(core->PositionText(), QStringLiteral("1 / 2"));
    EXPECT_EQ(core->Ticked(), QSet<qint32>{1});
    // The filter lists category 0 beside each ticked category, here only category 1 of product 7.
    EXPECT_EQ(core->CustomCategoryFilter(), QStringLiteral("IDCategoria=0 OR IDCategoria=1"));
    EXPECT_FALSE(core->IsRecordModified());
    // The first of two records: previous is disabled, next enabled.
    EXPECT_FALSE(core->IsCommandEnabled(ID_RECORD_PREV));
    EXPECT_TRUE(core->IsCommandEnabled(ID_RECORD_NEXT));
}

TEST_F(ProdottiCoreTest, InsertTakesTheReservedIdAndWritesProductLanguageAndWords)
{
    auto core = Open();
    core->OnCommand(ID_RECORD_INSERT);
    ASSERT_TRUE(core->IsInserting());
    // The ID is taken when the insertion starts, above the highest existing product (8), so links
    // can be written before the save.
    const qint32 id = core->ReservedID();
    EXPECT_GT(id, 8);
    EXPECT_EQ(core->Form().attivo, ProdottoForm::Checked);
    // A click during insertion writes the link at once under the reserved ID, checked on the next
    // line before any save.
    core->ClickCategory(2);   // written at once, for the reserved ID
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CategorieProdotti WHERE IDProdotto=?"), {id}), 1);
    Fill(core->Form(), QStringLiteral("P9"), QStringLiteral("Poltrona"), 99.5);
    core->OnCommand(ID_RECORD_SAVE);

    EXPECT_FALSE(core->IsInserting());
    EXPECT_EQ(core->CurrentID(), id);
    EXPECT_EQ(core->RecordCount(), 3);
    // A new product's Ordine is set to its own ID.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Ordine FROM Prodotti WHERE ID=?"), {id}).toInt(), id);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Modificato FROM Prodotti WHERE ID=?"), {id}).toInt(), 1);
    EXPECT_GT(Scalar(QStringLiteral("SELECT VersioneRecord FROM Prodotti WHERE ID=?"), {id}).toInt(), 0);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT Prezzo FROM ProdottiLingue WHERE IDProdotto=? AND CodiceLingua='it'"),
                            {id}).toDouble(), 99.5);
    EXPECT_EQ(core->Form().nome, QStringLiteral("Poltrona"));
    const QString words =
        Scalar(QStringLiteral("SELECT Keywords FROM ParoleChiave WHERE Tipo=1 AND IDRecord=? AND CodiceLingua='it'"), {id})
            .toString();
    // The keyword text begins with the code and a slash and carries the name; the indexed word
    // table gets one row for "poltrona".
    EXPECT_TRUE(words.startsWith(QStringLiteral("P9/"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("poltrona"), Qt::CaseInsensitive)) << words.toStdString();
    EXPECT_EQ(f.IndexedKeywordRows(QStringLiteral("poltrona")), 1);
    EXPECT_EQ(core->Ticked(), QSet<qint32>{2});
}

TEST_F(ProdottiCoreTest, InsertStartsInTheDefaultLanguage)
{
    // Opened in English: starting an insertion calls the hook that switches the view to the
    // default language and warns with a box.
    auto core = Open(kEn);
    bool selected = false;
    core->m_selectDefaultLanguage = [&] { selected = true; };
    core->OnCommand(ID_RECORD_INSERT);
    EXPECT_TRUE(selected);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("ATTENZIONE: L'inserimento avviene sempre nella lingua predefinita."));
    Fill(core->Form(), QStringLiteral("P9"), QStringLiteral("Poltrona"), 5);
    ASSERT_TRUE(core->SaveNew());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ProdottiLingue WHERE IDProdotto=? AND CodiceLingua='it'"),
                    {core->CurrentID()}), 1);
}

// Another language chosen during an insertion is refused: the product is
// written in the default language, with its price check.
TEST_F(ProdottiCoreTest, AnInsertionRefusesAnotherLanguage)
{
    auto core = Open();
    core->OnCommand(ID_RECORD_INSERT);
    boxes.Clear();
    // LeaveLanguage refuses while inserting, so the later RefreshLanguage to English leaves the
    // insertion and the form in place.
    EXPECT_FALSE(core->LeaveLanguage());
    EXPECT_EQ(boxes.LastText(), QStringLiteral("ATTENZIONE: L'inserimento avviene sempre nella lingua predefinita."));
    core->RefreshLanguage(kEn, kIt);
    ASSERT_TRUE(core->IsInserting());

    Fill(core->Form(), QStringLiteral("P9"), QStringLiteral("Poltrona"), 5);
    // Emptying the first price makes SaveNew fail: the row is written in the default language,
    // whose price is required even with English shown.
    core->Form().prezzi[0] = QVariant();
    EXPECT_FALSE(core->SaveNew()) << "the default language's price is required";
    core->Form().prezzi[0] = 5.0;
    ASSERT_TRUE(core->SaveNew());
    const qint32 id = core->CurrentID();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ProdottiLingue WHERE IDProdotto=? AND CodiceLingua='it'"), {id}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ProdottiLingue WHERE IDProdotto=? AND CodiceLingua='en'"), {id}), 0);
}

TEST_F(ProdottiCoreTest, CancelledInsertDeletesTheCategoriesTickedMeanwhile)
{
    auto core = Open();
    core->OnCommand(ID_RECORD_INSERT);
    const qint32 id = core->ReservedID();
    core->ClickCategory(1);
    core->ClickCategory(2);
    // Issuing insert again while inserting asks whether to cancel; answering Yes drops the
    // reserved product, both links ticked for it, and goes back to product 7.
    boxes.Answer(QMessageBox::Yes);
    core->OnCommand(ID_RECORD_INSERT);
    EXPECT_FALSE(core->IsInserting());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CategorieProdotti WHERE IDProdotto=?"), {id}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Prodotti WHERE ID=?"), {id}), 0);
    EXPECT_EQ(core->CurrentID(), 7);
}

// Saving in a language: its own row is edited; the default language's row
// shown as fallback is left alone and a row of the editing language is
// added with what was typed.
struct LanguageCase
{
    // One save case: the editing language, whether product 7 already has an English row, how many
    // Italian and English rows it should have after the save, and the Italian price then.
    const char* name;
    const char* language;
    bool englishRowExists;
    int itRowsAfter;
    int enRowsAfter;
    // 15 when Italian is edited; 10 otherwise, because an English save leaves the Italian row
    // alone.
    double itPriceAfter;
};

class ProdottiSaveLanguage : public ProdottiCoreTest, public ::testing::WithParamInterface<LanguageCase>
{
};

TEST_P(ProdottiSaveLanguage, WritesTheRowOfTheEditingLanguage)
{
    const LanguageCase& c = GetParam();
    if (c.englishRowExists)
        f.AddProductLanguage(3, 7, kEn, 12, QStringLiteral("Chair"));
    auto core = Open(QString::fromLatin1(c.language));
    // Without an English row the view shows the Italian row as fallback: its name, but price 0.
    if (QString::fromLatin1(c.language) == kEn && !c.englishRowExists) {
        EXPECT_TRUE(core->IsFallbackRow());
        EXPECT_EQ(core->Form().nome, QStringLiteral("Sedia"));
        EXPECT_DOUBLE_EQ(core->Form().prezzi[0].toDouble(), 0.0) << "a fallback row shows no prices";
    }
    core->Form().nome = QStringLiteral("Nuovo nome");
    core->Form().descrizioneBreve = QStringLiteral("breve");
    core->Form().prezzi[0] = 15.0;
    ASSERT_TRUE(core->IsRecordModified());
    ASSERT_TRUE(core->SaveRecord());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ProdottiLingue WHERE IDProdotto=7 AND CodiceLingua='it'")),
              c.itRowsAfter);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ProdottiLingue WHERE IDProdotto=7 AND CodiceLingua='en'")),
              c.enRowsAfter);
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral("SELECT Prezzo FROM ProdottiLingue WHERE IDProdotto=7 AND CodiceLingua='it'")).toDouble(),
        c.itPriceAfter);
    // Whichever language was edited, its own row now holds the typed price 15.
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT Prezzo FROM ProdottiLingue WHERE IDProdotto=7 AND CodiceLingua=?"),
                            {QString::fromLatin1(c.language)}).toDouble(), 15.0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Modificato FROM Prodotti WHERE ID=7")).toInt(), 1);
    // A second save edits the row the first one made.
    core->Form().nome = QStringLiteral("Ancora");
    // The row count does not grow on the second save, so the row the first save made is edited,
    // not duplicated.
    ASSERT_TRUE(core->SaveRecord());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ProdottiLingue WHERE IDProdotto=7")),
              c.itRowsAfter + c.enRowsAfter);
    EXPECT_FALSE(core->IsRecordModified());
}

INSTANTIATE_TEST_SUITE_P(Languages, ProdottiSaveLanguage,
                         ::testing::Values(LanguageCase{"DefaultLanguageRowEdited", "it", false, 1, 0, 15.0},
                                           LanguageCase{"FallbackAddsAnEnglishRow", "en", false, 1, 1, 10.0},
                                           LanguageCase{"OwnEnglishRowEdited", "en", true, 1, 1, 10.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first missing field is reported and nothing is written.
struct MissingCase
{
    const char* name;
    const char* language;
    std::function<void(ProdottoForm&)> blank;
    // Page -1 means the case does not check which tab is in front.
    int control;   // CProdottiViewCore::Control, 0 when the save goes through
    int page;
};

// Lets gtest print a case by its name instead of its bytes, which include a std::function.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class ProdottiValidation : public ProdottiCoreTest, public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P(ProdottiValidation, ReportsTheFirstMissingField)
{
    const MissingCase& c = GetParam();
    auto core = Open(QString::fromLatin1(c.language));
    // Failure is filled only through m_showFailure; when the save goes through it keeps its
    // default, whose control is 0.
    Core::Failure shown;
    core->m_showFailure = [&](const Core::Failure& failure) { shown = failure; };
    Fill(core->Form(), QStringLiteral("P7"), QStringLiteral("Sedia"), 10);
    // Both stored short descriptions are 'x', so a save that went through would leave fewer than
    // two 'x' rows.
    core->Form().descrizioneBreve = QStringLiteral("cambiata");
    c.blank(core->Form());
    const bool saved = core->SaveRecord();
    EXPECT_EQ(saved, c.control == 0);
    EXPECT_EQ(shown.control, c.control);
    if (c.control != 0) {
        EXPECT_EQ(shown.page, c.page);
        EXPECT_EQ(boxes.LastText(), QStringLiteral("Campo obbligatorio!"));
        EXPECT_EQ(boxes.Shown().last().caption, QStringLiteral("Validazione campi"));
        // Both rows still 'x' and Modificato still 0 show that a refused save wrote nothing.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ProdottiLingue WHERE DescrizioneBreve='x'")), 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT Modificato FROM Prodotti WHERE ID=7")), 0);
        if (c.page >= 0)
            EXPECT_EQ(core->CurrentTab(), c.page);
    }
}

// Fill leaves the invoice and long descriptions empty, so clearing the short one leaves all three
// empty and the report names the invoice description. A name of one space counts as missing. The
// code has no page to bring in front (-1); name and descriptions are on page 0, VAT, prices and
// the offer fields on page 1.
INSTANTIATE_TEST_SUITE_P(
    Fields, ProdottiValidation,
    ::testing::Values(
        MissingCase{"Codice", "it", [](ProdottoForm& f) { f.codice.clear(); }, Core::CtlCodice, -1},
        MissingCase{"Nome", "it", [](ProdottoForm& f) { f.nome = QStringLiteral(" "); }, Core::CtlNome, 0},
        MissingCase{"EveryDescription", "it", [](ProdottoForm& f) { f.descrizioneBreve.clear(); },
                    Core::CtlDescrizioneFattura, 0},
        MissingCase{"Iva", "it", [](ProdottoForm& f) { f.iva = QVariant(); }, Core::CtlIva, 1},
        MissingCase{"PriceInTheDefaultLanguage", "it", [](ProdottoForm& f) { f.prezzi[0] = QVariant(); },
                    Core::CtlPrezzo, 1},
        // Prices are asked only in the default language.
        MissingCase{"PriceInAnotherLanguageIsNotRequired", "en", [](ProdottoForm& f) { f.prezzi[0] = QVariant(); }, 0,
                    -1},
        MissingCase{"PromotionalPriceOfAnOffer", "it",
                    [](ProdottoForm& f) {
                        f.offerta = ProdottoForm::Checked;
                        // Switches the offer to a promotional price without giving one, so that
                        // price is the missing field.
                        Core::EnableOffer(f, true, ProdottoForm::PromotionalPrice);
                    },
                    Core::CtlPrezzoPromozione, 1},
        MissingCase{"PercentageOfAnOffer", "it",
                    [](ProdottoForm& f) {
                        f.offerta = ProdottoForm::Checked;
                        // Same with a percentage discount, leaving the discount empty.
                        Core::EnableOffer(f, true, ProdottoForm::Percentage);
                    },
                    Core::CtlSconto, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProdottiCoreTest, LeavingAChangedProductSavesItOrStays)
{
    auto core = Open();
    core->Form().nome = QStringLiteral("Sedia rossa");
    // Moving away saves the change first: product 7 is flagged Modificato and, on return, shows
    // the saved name.
    core->OnCommand(ID_RECORD_NEXT);
    EXPECT_EQ(core->CurrentID(), 8);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Prodotti WHERE ID=7 AND Modificato=1")), 1);
    core->OnCommand(ID_RECORD_FIRST);
    EXPECT_EQ(core->Form().nome, QStringLiteral("Sedia rossa"));

    core->Form().codice.clear();
    // An empty code makes the save fail, so the move is refused and the product stays on screen
    // with the warning shown.
    core->OnCommand(ID_RECORD_NEXT);
    EXPECT_EQ(core->CurrentID(), 7) << "a save that fails keeps the product";
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Campo obbligatorio!"));
    // Undo reloads the stored record, bringing back the code and clearing the modified state.
    core->OnCommand(ID_RECORD_UNDO);
    EXPECT_EQ(core->Form().codice, QStringLiteral("P7"));
    EXPECT_FALSE(core->IsRecordModified());
}

TEST_F(ProdottiCoreTest, AnotherLanguageShowsItsTextsAfterSavingWhatWasTyped)
{
    f.AddProductLanguage(3, 7, kEn, 12, QStringLiteral("Chair"));
    auto core = Open();
    core->Form().nome = QStringLiteral("Sedia rossa");
    // Changing language first saves the typed Italian name (the Italian row is flagged), then
    // loads the English texts and price, 12.
    core->RefreshLanguage(kEn, kIt);
    EXPECT_EQ(core->Form().nome, QStringLiteral("Chair"));
    EXPECT_DOUBLE_EQ(core->Form().prezzi[0].toDouble(), 12.0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ProdottiLingue WHERE IDProdotto=7 AND CodiceLingua='it' "
                                    "AND Modificato=1")).toInt(), 1);
    core->RefreshLanguage(kIt, kIt);
    EXPECT_EQ(core->Form().nome, QStringLiteral("Sedia rossa"));
}

// Mend: when what was typed could not be saved, the language changed anyway
// and the typed edits were replaced by the other language's texts.
TEST_F(ProdottiCoreTest, ALanguageChangeWhoseSaveFailsKeepsTheLanguageAndTheTyping)
{
    f.AddProductLanguage(3, 7, kEn, 12, QStringLiteral("Chair"));
    auto core = Open();
    core->Form().nome = QStringLiteral("Sedia rossa");
    core->Form().codice.clear();
    // The save behind LeaveLanguage fails on the empty code, so it returns false and the following
    // RefreshLanguage keeps the typed name and the empty code instead of loading English.
    EXPECT_FALSE(core->LeaveLanguage());
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Campo obbligatorio!"));
    core->RefreshLanguage(kEn, kIt);
    EXPECT_EQ(core->Form().nome, QStringLiteral("Sedia rossa"));
    EXPECT_TRUE(core->Form().codice.isEmpty());
    core->Form().codice = QStringLiteral("P7");
    // Once the code is given back the save passes and English loads.
    EXPECT_TRUE(core->LeaveLanguage());
    core->RefreshLanguage(kEn, kIt);
    EXPECT_EQ(core->Form().nome, QStringLiteral("Chair"));
}

// Mend: with the sizes page in front a save wrote the sizes only, and what
// the merchant had typed on the other pages was lost without a word.
TEST_F(ProdottiCoreTest, SaveWithTheSizesPageInFrontWritesEveryChangedField)
{
    auto core = Open();
    ASSERT_TRUE(core->SelectTab(Core::TabTaglie));
    // The sizes 3, 2, 5 are stored as IDTabellaTaglie, DATaglia and ATaglia, read back as "3/2/5".
    core->Taglie() = TaglieProdotto{3, 2, 5};
    core->Form().nome = QStringLiteral("Sedia alta");
    core->Form().prezzi[0] = 11.0;
    ASSERT_TRUE(core->IsRecordModified());
    ASSERT_TRUE(core->SaveRecord());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IDTabellaTaglie || '/' || DATaglia || '/' || ATaglia FROM Prodotti WHERE ID=7"))
                  .toString(),
              QStringLiteral("3/2/5"));
    // A second core opened on the same database shows the name and price were written by the same
    // save as the sizes.
    CProdottiViewCore reread(f.Db(), f.Folder());
    reread.SetLanguages(kIt, kIt);
    reread.Start();
    EXPECT_EQ(reread.Form().nome, QStringLiteral("Sedia alta"));
    EXPECT_DOUBLE_EQ(reread.Form().prezzi[0].toDouble(), 11.0);
}

TEST_F(ProdottiCoreTest, DeleteTakesTheRowsAndFilesOfTheProduct)
{
    const QString folder = f.Folder() + QStringLiteral("/website/images/prodotti/");
    // Empty files for product 7's picture, thumbnail and attached manual, and one for product 8
    // that must survive.
    for (const QString& name : {QStringLiteral("7.jpg"), QStringLiteral("th/7.jpg"), QStringLiteral("files/m7_manuale.pdf"),
                                QStringLiteral("8.jpg")}) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    f.Db().Execute(QStringLiteral("INSERT INTO ParoleChiave (ID, Tipo, IDRecord, CodiceLingua, Keywords) VALUES "
                                  "(1, 1, 7, 'it', 'P7/sedia')"));
    auto core = Open();
    // Answering No leaves product 7 in place; the box carries the single-product caption.
    boxes.Answer(QMessageBox::No);
    core->OnCommand(ID_RECORD_DELETE);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Prodotti WHERE ID=7")), 1);
    EXPECT_EQ(boxes.Shown().last().caption, QStringLiteral("Cancellazione prodotto"));

    boxes.Answer(QMessageBox::Yes);
    // A confirmed delete removes the language rows, the category links, the keyword rows and their
    // indexed words, logs the product in RecordsEliminati and deletes the files named for ID 7
    // only; the view moves to product 8.
    core->OnCommand(ID_RECORD_DELETE);
    for (const char* table : {"ProdottiLingue", "CategorieProdotti"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDProdotto=7").arg(QLatin1String(table))), 0)
            << table;
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ParoleChiave WHERE IDRecord=7")), 0);
    EXPECT_EQ(f.IndexedKeywordRows(QStringLiteral("sedia")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RecordsEliminati WHERE NomeTabella='Prodotti' AND IDRecord=7")), 1);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("7.jpg")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("th/7.jpg")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("files/m7_manuale.pdf")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("8.jpg")));
    EXPECT_EQ(core->CurrentID(), 8);
    EXPECT_EQ(core->RecordCount(), 1);

    boxes.Answer(QMessageBox::Yes);
    // Deleting the last product says the archive is empty, disables editing and refuses the tabs.
    core->OnCommand(ID_RECORD_DELETE);
    EXPECT_EQ(boxes.LastText(), QString::fromUtf8("L'archivio prodotti ora è vuoto."));
    EXPECT_FALSE(core->IsEditingEnabled());
    EXPECT_FALSE(core->SelectTab(Core::TabPrezzi));
}

TEST_F(ProdottiCoreTest, DeletingTheLastFilteredProductCancelsTheFilter)
{
    auto core = Open();
    // The filter command enters filter mode, the code P8 is typed in the form, and moving to the
    // first record applies it, leaving one record.
    core->OnCommand(ID_RECORD_FILTER);
    core->Form().codice = QStringLiteral("P8");
    core->OnCommand(ID_RECORD_FIRST);
    ASSERT_EQ(core->GetFilterMode(), Core::FilterActive);
    ASSERT_EQ(core->RecordCount(), 1);
    boxes.Answer(QMessageBox::Yes);
    core->OnCommand(ID_RECORD_DELETE);
    EXPECT_EQ(core->GetFilterMode(), Core::FilterNone);
    // Deleting the only filtered product cancels the filter and shows all that is left, product 7;
    // the box carries the plural caption.
    EXPECT_EQ(boxes.Shown().at(boxes.Shown().size() - 1).caption, QStringLiteral("Cancellazione prodotti"));
    EXPECT_EQ(core->RecordCount(), 1);
    EXPECT_EQ(core->CurrentID(), 7);
}

// Mend: the code typed into the filter is bound and its "_" and "%" are
// plain characters, not wildcards.
struct FilterCase
{
    const char* name;
    std::function<void(ProdottoForm&, Core&)> set;
    // Expected IDs in browsing order.
    QList<qint32> shown;   // empty: the filter selects nothing and is cancelled
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class ProdottiFilter : public ProdottiCoreTest, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(ProdottiFilter, SelectsWhatWasAskedFor)
{
    // Codes holding "_" and "%" test that they are matched literally; Novita is set on 8 and 21
    // and a barcode on 22.
    f.AddProduct(20, QStringLiteral("A_1"), 3);
    f.AddProduct(21, QStringLiteral("AB1"), 4);
    f.AddProduct(22, QStringLiteral("A%2"), 5);
    f.Db().Execute(QStringLiteral("UPDATE Prodotti SET Novita=1 WHERE ID IN (8, 21)"));
    f.Db().Execute(QStringLiteral("UPDATE Prodotti SET CodiceABarre='8001234' WHERE ID=22"));
    auto core = Open();
    core->OnCommand(ID_RECORD_FILTER);
    ASSERT_EQ(core->GetFilterMode(), Core::FilterEntering);
    // Filter entry starts every check box as indeterminate, which adds no condition.
    EXPECT_EQ(core->Form().attivo, ProdottoForm::Indeterminate);
    GetParam().set(core->Form(), *core);
    // Moving to the first record applies the filter; one that selects nothing is cancelled with a
    // box.
    core->OnCommand(ID_RECORD_FIRST);
    QList<qint32> shown;
    if (core->GetFilterMode() == Core::FilterActive) {
        // Collects the IDs of the filtered records by walking them in order.
        for (int i = 0; i < core->RecordCount(); ++i) {
            shown << core->CurrentID();
            core->MoveNext();
        }
    } else {
        EXPECT_EQ(boxes.LastText(),
                  QStringLiteral("Il filtro impostato non seleziona alcun record e viene pertanto annullato."));
        // After the cancel all five products are shown again.
        EXPECT_EQ(core->RecordCount(), 5);
    }
    EXPECT_EQ(shown, GetParam().shown);
}

// Codes are prefix matches in any case: "A" finds A_1, AB1 and A%2, "ab" finds AB1, while "A_"
// finds only A_1 because the underscore must match itself, not any character. The quoted text is
// taken as a code prefix and matches nothing. Unchecked Novita with code "A" drops 21. Category 2
// has no linked product, so that filter is cancelled.
INSTANTIATE_TEST_SUITE_P(
    Filters, ProdottiFilter,
    ::testing::Values(
        FilterCase{"IndeterminateChecksAddNothing", [](ProdottoForm&, Core&) {}, {7, 8, 20, 21, 22}},
        FilterCase{"UnderscoreIsNoWildcard", [](ProdottoForm& f, Core&) { f.codice = QStringLiteral("A_"); }, {20}},
        FilterCase{"PercentIsNoWildcard", [](ProdottoForm& f, Core&) { f.codice = QStringLiteral("A%"); }, {22}},
        FilterCase{"CodeInAnyCase", [](ProdottoForm& f, Core&) { f.codice = QStringLiteral("ab"); }, {21}},
        FilterCase{"QuoteIsText", [](ProdottoForm& f, Core&) { f.codice = QStringLiteral("P' OR 1=1 --"); }, {}},
        FilterCase{"CodePrefix", [](ProdottoForm& f, Core&) { f.codice = QStringLiteral("A"); }, {20, 21, 22}},
        FilterCase{"BarCodePrefix", [](ProdottoForm& f, Core&) { f.codiceABarre = QStringLiteral("800"); }, {22}},
        FilterCase{"NovitaChecked", [](ProdottoForm& f, Core&) { f.novita = ProdottoForm::Checked; }, {8, 21}},
        FilterCase{"NovitaUncheckedAndCode",
                   [](ProdottoForm& f, Core&) {
                       f.novita = ProdottoForm::Unchecked;
                       f.codice = QStringLiteral("A");
                   },
                   {20, 22}},
        FilterCase{"Category", [](ProdottoForm&, Core& core) { core.ClickCategory(1); }, {7}},
        FilterCase{"CategoryWithoutProducts", [](ProdottoForm&, Core& core) { core.ClickCategory(2); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Variants carry their base product's categories, down every level.
TEST_F(ProdottiCoreTest, CategoriesGoIntoTheVariantsOnceEach)
{
    // Product 70 is a variant of 7 and 71 a variant of 70, two levels down.
    f.AddProduct(70, QStringLiteral("P7-R"));
    f.AddProduct(71, QStringLiteral("P7-R-XL"));
    f.Db().Execute(QStringLiteral("UPDATE Prodotti SET IDProdottoBase=7 WHERE ID=70"));
    f.Db().Execute(QStringLiteral("UPDATE Prodotti SET IDProdottoBase=70 WHERE ID=71"));
    f.AddLink(2, 2, 70);   // the first variant already has "Tavoli"
    auto core = Open();
    // Ticking category 2 on product 7 adds it to 7 and to 71; 70, which already had it, keeps one
    // link, so only the two new links are flagged Modificato.
    core->ClickCategory(2);
    // Mend: a variant that has the category gets no second link.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CategorieProdotti WHERE IDCategoria=2 AND IDProdotto=70")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CategorieProdotti WHERE IDCategoria=2 AND IDProdotto=71")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CategorieProdotti WHERE IDCategoria=2 AND IDProdotto=7")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CategorieProdotti WHERE IDCategoria=2 AND Modificato=1")), 2);
    EXPECT_TRUE(core->Ticked().contains(2));

    // Unticking removes the link from all three products and logs three deletions.
    core->ClickCategory(2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CategorieProdotti WHERE IDCategoria=2")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RecordsEliminati WHERE NomeTabella='CategorieProdotti'")), 3);
    EXPECT_FALSE(core->Ticked().contains(2));
}

TEST_F(ProdottiCoreTest, AVariantMadeInTheVariantsWindowTakesTheBaseCategories)
{
    // With base 7 the view lists only its variants: none yet, so editing is off, but insertion
    // still starts.
    auto core = Open(kIt, 7);
    EXPECT_EQ(core->RecordCount(), 0);
    EXPECT_FALSE(core->IsEditingEnabled());
    core->OnCommand(ID_RECORD_INSERT);
    const qint32 id = core->ReservedID();
    Fill(core->Form(), QStringLiteral("P7-B"), QStringLiteral("Sedia blu"), 12);
    ASSERT_TRUE(core->SaveNew());
    // The saved product records 7 as its base and takes the base's category 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IDProdottoBase FROM Prodotti WHERE ID=?"), {id}).toInt(), 7);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CategorieProdotti WHERE IDProdotto=? AND IDCategoria=1"), {id}),
              1);
    EXPECT_EQ(core->RecordCount(), 1);
    EXPECT_EQ(core->Form().nome, QStringLiteral("Sedia blu"));
}

TEST_F(ProdottiCoreTest, APictureIsSavedWithItsThumbnailAndFlagsTheRow)
{
    // Pictures are scaled to fit 40 and thumbnails 10: an 80x60 source becomes 40x30, and 10x7 for
    // the thumbnail, where 60*10/80 = 7.5 ends as 7.
    f.Db().Execute(QStringLiteral("UPDATE Configurazione SET DimFoto=40, DimThumbnail=10"));
    auto core = Open();
    QString error;
    ASSERT_TRUE(core->Foto().Load(SourceImage(80, 60), &error)) << error.toStdString();
    ASSERT_TRUE(core->IsRecordModified()) << "a new picture alone is a change";
    ASSERT_TRUE(core->SaveRecord());
    const QImage foto(Picture(7));
    const QImage thumbnail(Picture(7, true));
    EXPECT_EQ(foto.size(), QSize(40, 30));
    EXPECT_EQ(thumbnail.size(), QSize(10, 7));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ModificataFoto FROM Prodotti WHERE ID=7")).toInt(), 1);
    const int version = Scalar(QStringLiteral("SELECT VersioneFoto FROM Prodotti WHERE ID=7")).toInt();
    EXPECT_GT(version, 0);
    // After the save the picture is no longer pending but stays shown, read back from the stored
    // file.
    EXPECT_FALSE(core->Foto().IsChanged());
    EXPECT_FALSE(core->IsRecordModified());
    EXPECT_FALSE(core->Foto().Image().isNull()) << "the stored picture is shown";
}

TEST_F(ProdottiCoreTest, AnnullaModificheDropsANewPictureToo)
{
    auto core = Open();
    QString error;
    ASSERT_TRUE(core->Foto().Load(SourceImage(30, 30), &error));
    // Undo drops the loaded picture before it is written, so moving on leaves no file for product
    // 7.
    core->OnCommand(ID_RECORD_UNDO);
    EXPECT_FALSE(core->IsRecordModified());
    EXPECT_TRUE(core->Foto().Image().isNull());
    core->OnCommand(ID_RECORD_NEXT);
    EXPECT_FALSE(QFileInfo::exists(Picture(7)));
}

// Mend: a picture is replaced only once the new one is written; a choice
// that can't be read keeps the old one; a removal flags the row too.
TEST_F(ProdottiCoreTest, APictureIsReplacedOnlyOnceTheNewOneIsWritten)
{
    auto core = Open();
    QString error;
    ASSERT_TRUE(core->Foto().Load(SourceImage(50, 50, qRgb(0, 0, 255)), &error));
    ASSERT_TRUE(core->SaveRecord());
    // The flag is reset so later steps show whether a save set it again.
    f.Db().Execute(QStringLiteral("UPDATE Prodotti SET ModificataFoto=0"));
    const QByteArray before = [&] {
        QFile file(Picture(7));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    QFile broken(f.Folder() + QStringLiteral("/rotta.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // A file that is not an image fails to load and leaves the current picture shown and
    // unchanged.
    EXPECT_FALSE(core->Foto().Load(broken.fileName(), &error));
    EXPECT_FALSE(core->Foto().IsChanged());
    EXPECT_FALSE(core->Foto().Image().isNull());

    // The thumbnail can't be written: a folder stands in its place.
    ASSERT_TRUE(QFile::remove(Picture(7, true)));
    // A folder at the thumbnail's path makes that write fail, so the save fails, the old full-size
    // file keeps its bytes, the flag stays 0 and the picture is still pending.
    ASSERT_TRUE(QDir().mkpath(Picture(7, true)));
    ASSERT_TRUE(core->Foto().Load(SourceImage(50, 50, qRgb(0, 255, 0)), &error));
    EXPECT_FALSE(core->SaveRecord());
    EXPECT_EQ(boxes.Shown().last().caption, QStringLiteral("Immagine prodotto"));
    QFile kept(Picture(7));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ModificataFoto FROM Prodotti WHERE ID=7")).toInt(), 0);
    EXPECT_TRUE(core->IsRecordModified()) << "the new picture is still to be saved";

    ASSERT_TRUE(QDir(Picture(7, true)).removeRecursively());
    // Removing the picture and saving deletes its file and flags the row.
    core->Foto().Remove();
    ASSERT_TRUE(core->SaveRecord());
    EXPECT_FALSE(QFileInfo::exists(Picture(7)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ModificataFoto FROM Prodotti WHERE ID=7")).toInt(), 1);
}

// The upload sends a product picture by its row's flag: the flag and the
// picture are committed together. A picture that cannot go in place fails
// the save with the flag unset; one whose flag cannot be written stays out.
TEST_F(ProdottiCoreTest, APictureGoesInPlaceWithItsFlagOrNotAtAll)
{
    auto core = Open();
    QString error;
    ASSERT_TRUE(core->Foto().Load(SourceImage(50, 50, qRgb(0, 0, 255)), &error));
    ASSERT_TRUE(core->SaveRecord());
    f.Db().Execute(QStringLiteral("UPDATE Prodotti SET ModificataFoto=0"));
    const auto bytes = [&](const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    const QByteArray before = bytes(Picture(7));

    // The flag cannot be written.
    f.Db().Execute(QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE ON Prodotti BEGIN SELECT RAISE(ABORT, 'bloccato'); END"));
    ASSERT_TRUE(core->Foto().Load(SourceImage(50, 50, qRgb(0, 255, 0)), &error));
    EXPECT_ANY_THROW(core->SaveRecord());
    EXPECT_EQ(bytes(Picture(7)), before);
    f.Db().Execute(QStringLiteral("DROP TRIGGER blocca"));

    // The picture's place is taken while the rows are written: whatever
    // the outcome, the flag says what the folder holds.
    core->m_customText = [&] {
        QFile::remove(Picture(7));
        QDir().mkpath(Picture(7));
        QFile inside(Picture(7) + QStringLiteral("/x"));
        inside.open(QIODevice::WriteOnly);
        return QString();
    };
    bool saved = false;
    // The save may throw CDaoException; it is caught so the flag and the file can still be
    // compared.
    try {
        saved = core->SaveRecord();
    } catch (const CDaoException&) {
    }
    const bool flagged = Scalar(QStringLiteral("SELECT ModificataFoto FROM Prodotti WHERE ID=7")).toInt() == 1;
    const bool placed = QFileInfo(Picture(7)).isFile() && bytes(Picture(7)) != before;
    EXPECT_EQ(flagged, placed);
    EXPECT_EQ(saved, placed);
}

struct TabCase
{
    const char* name;
    std::function<void(Core&)> state;
    int tab;
    // Text of the box shown when the page is refused.
    const char* refusal;   // nullptr when the page opens
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class ProdottiTabs : public ProdottiCoreTest, public ::testing::WithParamInterface<TabCase>
{
};

TEST_P(ProdottiTabs, RefusesThePagesThatCannotOpenNow)
{
    auto core = Open();
    GetParam().state(*core);
    const bool opened = core->SelectTab(GetParam().tab);
    EXPECT_EQ(opened, GetParam().refusal == nullptr);
    if (GetParam().refusal)
        EXPECT_EQ(boxes.LastText(), QString::fromUtf8(GetParam().refusal));
    // A refused page leaves the first tab, 0, in front.
    EXPECT_EQ(core->CurrentTab(), opened ? GetParam().tab : 0);
}

// During insertion prices and the picture can be opened but not sizes; while entering a filter
// prices open but the picture does not.
INSTANTIATE_TEST_SUITE_P(
    Tabs, ProdottiTabs,
    ::testing::Values(
        TabCase{"BrowsingOpensColours", [](Core&) {}, Core::TabColori, nullptr},
        TabCase{"InsertingOpensPrices", [](Core& c) { c.ToggleInsert(); }, Core::TabPrezzi, nullptr},
        TabCase{"InsertingOpensTheImage", [](Core& c) { c.ToggleInsert(); }, Core::TabImmagine, nullptr},
        TabCase{"InsertingRefusesSizes", [](Core& c) { c.ToggleInsert(); }, Core::TabTaglie,
                "ATTENZIONE: durante l'inserimento non è possibile accedere\nai moduli taglie, colori, custom, files."},
        TabCase{"FilterOpensPrices", [](Core& c) { c.Filter(); }, Core::TabPrezzi, nullptr},
        TabCase{"FilterRefusesTheImage", [](Core& c) { c.Filter(); }, Core::TabImmagine,
                "ATTENZIONE: durante l'impostazione di un filtro non è possibile accedere\nai moduli immagine, taglie, "
                "colori, custom, files."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProdottiCoreTest, TheCustomTextAndTheSortKeyAreSavedWithTheRecord)
{
    // Sort type 2 makes the Sort key the product name, here "Sedia".
    f.Db().Execute(QStringLiteral("UPDATE Configurazione SET TipoOrdinamento=2"));
    auto core = Open();
    QString grid = QStringLiteral("Colore|rosso|Materiale|legno|");
    // The custom text counts as a change on its own and is stored in CampiCustom as given.
    core->m_customText = [&] { return grid; };
    ASSERT_TRUE(core->IsRecordModified());
    ASSERT_TRUE(core->SaveRecord());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CampiCustom FROM ProdottiLingue WHERE ID=1")).toString(), grid);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Sort FROM ProdottiLingue WHERE ID=1")).toString(), QStringLiteral("Sedia"));
    const QString words = Scalar(QStringLiteral("SELECT Keywords FROM ParoleChiave WHERE IDRecord=7")).toString();
    // The keywords join the values of the name and value pairs, "rosso" and "legno", into
    // "rossolegno", indexed as one word.
    EXPECT_TRUE(words.contains(QStringLiteral("rossolegno"))) << words.toStdString();
    EXPECT_EQ(f.IndexedKeywordRows(QStringLiteral("rossolegno")), 1);
    // With no separator after the last pair, only the first value, "1", is returned.
    EXPECT_EQ(CProdottoRighe::CustomWords(QStringLiteral("a|1|b|2")), QStringLiteral("1"));
}

} // namespace
