// The shopper's catalogue as a page reads it, on both engines: product
// pages, the product record, categories, colours and variants, random
// lists, photos and the script's view. It stays in one file because every
// case runs on the one small shop the fixture below builds, and each
// family reads best beside the others it leans on.
#include "server/core/CAdoSqlSession.h"
#include "server/core/CacheNegozio.h"
#include "server/core/Generale.h"
#include "server/core/catalogo/Catalogo.h"
#include "server/core/catalogo/CatalogoEstrazione.h"
#include "server/core/catalogo/CatalogoFinestra.h"
#include "server/core/testing/CQtrTestShop.h"

#include "platform/utilities/QtrCipher.h"
#include "recordset/schema/QtrDataGeneration.h"

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Midnight of the day `giorni` from today, in the text form the date columns are written with:
// Giorno(0) is today at 00:00:00, Giorno(-1) yesterday and Giorno(1) tomorrow. The offer and tier
// cases use these as validity bounds around today.
QString Giorno(int giorni)
{
    return QDate::currentDate().addDays(giorni).toString("yyyy-MM-dd 00:00:00");
}

// A shop with a small catalogue: categories 1 (top) > 3 > 7, category 2
// (top), and products in them, each with Italian texts and prices.
class CatalogoDb : public ::testing::TestWithParam<CAdoConnection::Engine>
{
protected:
    // Set once for the whole suite, before any case runs, so that text built through QLocale's
    // default, such as the expected "12.20", reads the same on every machine.
    static void SetUpTestSuite() { QLocale::setDefault(QLocale::c()); }

    // Each case gets a fresh shop on the engine of its parameter, so IDs and counters start over.
    // The tree is 1 > 3 > 7, with 2 as a second top category; the last argument orders siblings,
    // so Abiti comes before Scarpe.
    void SetUp() override
    {
        m_shop = std::make_unique<CQtrTestShop>(GetParam());
        m_shop->AddBasics();
        Categoria(1, 0, "ABITI", "Abiti", 1);
        Categoria(3, 1, "GONNE", "Gonne", 1);
        Categoria(7, 3, "MINI", "Minigonne", 1);
        Categoria(2, 0, "SCARPE", "Scarpe", 2);
        Sessione();
    }

    // The Session of a visitor as the set-up leaves it.
    void Sessione()
    {
        // PageSize 12 and TipoOrdinamento 0 are the defaults that cases change with Set.
        // TipoOrdinamento 0 is the merchant's order, since ApriPagina takes any nonzero value as
        // the language order. Conversion factors of 1.0 keep prices as written, and ShareConn
        // false lets the catalogue reach the database without SetConn.
        auto& s = m_shop->Host().Session();
        s.SetValue("DbPath", m_shop->DbFolder());
        s.SetValue("ShareConn", false);
        s.SetValue("CodiceLingua", "it");
        s.SetValue("CodiceLinguaPredefinita", "it");
        s.SetValue("IDListino", 0);
        s.SetValue("PageSize", 12);
        s.SetValue("TipoOrdinamento", 0);
        s.SetValue("FCListino2Euro", 1.0);
        s.SetValue("FCEuro2Web", 1.0);
        s.SetValue("Arrotondamento", 0.01);
        s.SetValue("ArrotondamentoListino", 0.01);
        s.SetValue("SimboloValuta", "€");
        s.SetValue("URLPaginaCategorie", "categorie.asp");
        s.SetValue("URLPaginaProdotti", "prodotti.asp");
        s.SetValue("FlagCalNumProCat", 1);
    }

    void Set(const char* chiave, const QVariant& valore) { m_shop->Host().Session().SetValue(chiave, valore); }
    QVariant Session(const char* chiave) { return m_shop->Host().Session().Value(chiave); }

    // Writes the category row and, unless `nome` is Null, one Italian text row that reuses the
    // category's ID. The description is "Tutti i " plus the name, which
    // TheCategoryPathLinksTheAncestors expects; a Null name leaves the category with no texts at
    // all.
    void Categoria(int id, int padre, const QString& codice, const QVariant& nome, int ordine)
    {
        m_shop->Insert("Categorie", {{"ID", id}, {"IDCategoriaPadre", padre}, {"Codice", codice}, {"Ordine", ordine}});
        if (!nome.isNull())
            m_shop->Insert("CategorieLingue", {{"ID", id}, {"IDCategoria", id}, {"CodiceLingua", "it"},
                                               {"Nome", Encrypt(nome.toString())},
                                               {"Descrizione", Encrypt("Tutti i " + nome.toString())}});
    }

    // Fills in the columns a case leaves out: active, a base product (IDProdottoBase 0), and
    // Ordine equal to the ID, so the merchant's order follows the IDs unless a case sets one. A
    // nonzero `categoria` is linked. CodiceLingua "nessuna" writes no text row; otherwise one row
    // is written, in Italian unless the case says otherwise, named "Prodotto <id>" and priced
    // `prezzo`.
    void Prodotto(int id, int categoria, double prezzo, QVariantMap colonne = {}, QVariantMap lingua = {})
    {
        colonne.insert("ID", id);
        if (!colonne.contains("Attivo"))
            colonne.insert("Attivo", 1);
        // Keeps an IDProdottoBase the case gave (a variant) and writes 0 only when none was given.
        colonne.insert("IDProdottoBase", colonne.value("IDProdottoBase", 0));
        colonne.insert("Ordine", colonne.value("Ordine", id));
        m_shop->Insert("Prodotti", colonne);
        if (categoria)
            Collega(id, categoria);
        if (lingua.value("CodiceLingua") == "nessuna")
            return;
        // The text row's ID is taken before ID and IDProdotto are added to the map. Product 11
        // with only Sort given gets 111, with nothing given 110. Rows inserted by hand use 500 +
        // id, which stays clear of these.
        lingua.insert("ID", id * 10 + lingua.size());
        lingua.insert("IDProdotto", id);
        if (!lingua.contains("CodiceLingua"))
            lingua.insert("CodiceLingua", "it");
        if (!lingua.contains("Nome"))
            lingua.insert("Nome", Encrypt(QString("Prodotto %1").arg(id)));
        if (!lingua.contains("Prezzo"))
            lingua.insert("Prezzo", prezzo);
        m_shop->Insert("ProdottiLingue", lingua);
    }

    void Collega(int prodotto, int categoria)
    {
        // Link IDs count up from 1 in each case. A product linked to two categories gets two rows,
        // which the counting and category-walk cases use.
        m_shop->Insert("CategorieProdotti", {{"ID", ++m_legami}, {"IDProdotto", prodotto}, {"IDCategoria", categoria}});
    }

    void Permesso(int tipo, int record, const char* chi, int id)
    {
        // `chi` names the column, IDGruppo or IDUtente, that the row is for. The cases pass 1 as
        // tipo for a product's row and 0 for a category's, as their own comments say.
        m_shop->Insert("Permessi", {{"ID", ++m_permessi}, {"Tipo", tipo}, {"IDRecord", record}, {chi, id}});
    }

    void Sconto(QVariantMap colonne)
    {
        // Fills whatever a case leaves out as the discount editor holds it: no customer and no
        // group as -1, no product and no category as 0.
        colonne.insert("ID", ++m_sconti);
        for (const char* c : {"IDUtente", "IDGruppo"})
            if (!colonne.contains(c))
                colonne.insert(c, -1);
        for (const char* c : {"IDProdotto", "IDCategoria"})
            if (!colonne.contains(c))
                colonne.insert(c, 0);
        // The discount editor writes Null into every field left empty.
        QStringList vuote = {"PrezzoPromoPredefinito", "PrezzoPromoPeriodo"};
        for (int n = 1; n <= 9; ++n)
            vuote << QString("Quantita%1").arg(n) << QString("PrezzoPromo%1").arg(n);
        for (const QString& c : vuote)
            if (!colonne.contains(c))
                colonne.insert(c, QVariant(QMetaType(QMetaType::Double)));
        m_shop->Insert("ScontiProdotto", colonne);
    }

    Catalogo* Pagina()
    {
        // Makes a new page on each call, with its own request. Query strings added through m_page
        // belong to the latest page, and the cases stop using a Catalogo from an earlier call once
        // they call this again.
        m_page = m_shop->NewPage();
        return m_page->Create<Catalogo>("QTR50.Catalogo");
    }

    QStringList Nomi(Catalogo* c, bool aperta)
    {
        // The first name is the product the opening call stepped onto, then one more per
        // LeggiProdottoSuccessivo until it returns false. An opening call that failed gives an
        // empty list, so its result can be passed straight in.
        QStringList nomi;
        for (bool ok = aperta; ok; ok = c->LeggiProdottoSuccessivo())
            nomi << c->NomeProdotto;
        return nomi;
    }

    // m_shop is made anew in each SetUp. The three counters give the link, permission and discount
    // rows their IDs, starting from 1 in each case.
    std::unique_ptr<CQtrTestShop> m_shop;
    std::unique_ptr<CAspTestPage> m_page;
    int m_legami = 0;
    int m_permessi = 0;
    int m_sconti = 0;
};

// ------------------------------------------------------------ product pages

TEST_P(CatalogoDb, ProductPagesAreCutByPageSize)
{
    // Five products in category 3 with 2 to a page make 3 pages (5/2 rounded up). Page 2 starts at
    // the list's third row, Prodotto 13.
    for (int id = 11; id <= 15; ++id)
        Prodotto(id, 3, 10);
    Set("PageSize", 2);
    Catalogo* c = Pagina();
    m_page->TestRequest().AddQueryString("IDCategoria", "3");
    m_page->TestRequest().AddQueryString("Page", "2");
    // Walking on from a page runs past its end into the rest of the list through LeggiResto. So
    // page 2 yields 13, 14 and 15, not just its own two.
    EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti()), QStringList({"Prodotto 13", "Prodotto 14", "Prodotto 15"}));
    EXPECT_EQ(c->LunghezzaPaginaProdotti, 2);
    EXPECT_EQ(c->PaginaCorrenteProdotti, 2);
    EXPECT_EQ(c->TotalePagineProdotti, 3);
    // Page 2 of 3 is neither the first nor the last page. The request's category and page are both
    // kept in the Session for the pages that follow.
    EXPECT_FALSE(c->ControlloPrimaPaginaProdotti());
    EXPECT_FALSE(c->ControlloUltimaPaginaProdotti());
    EXPECT_EQ(Session("IDCategoriaProdotti").toInt(), 3);
    EXPECT_EQ(Session("PaginaCorrenteProdotti").toInt(), 2);

    // After walking to the list's end, LeggiPrimoProdotto comes back to the first product of the
    // page shown, not the first of the list.
    EXPECT_TRUE(c->LeggiPrimoProdotto());
    EXPECT_EQ(c->NomeProdotto, "Prodotto 13");
    c->ChiudiPaginaProdotti();

    // The next page without a request shows the same category and page.
    Set("PageSize", 12);
    // Same Session and no request, so category 3 and page 2 come from the Session. With 12 to a
    // page and only 5 rows, the length is cut to 5 and there is one page; page 2 of one is shown
    // as page 1, the last.
    c = Pagina();
    EXPECT_TRUE(c->ApriPaginaProdotti());
    EXPECT_EQ(c->LunghezzaPaginaProdotti, 5);
    EXPECT_EQ(c->TotalePagineProdotti, 1);
    EXPECT_EQ(c->PaginaCorrenteProdotti, 1);   // page 2 of one: the last
    EXPECT_TRUE(c->ControlloPrimaPaginaProdotti());
    EXPECT_TRUE(c->ControlloUltimaPaginaProdotti());
}

// A page reads its own rows; walking on from it still reaches every
// product after it, in the list's order, whatever the page length, in the
// merchant's order and in the language's.
TEST_P(CatalogoDb, EveryPageWalksOnThroughTheRestOfTheList)
{
    QStringList tutti;
    // 23 products whose Ordine is (id*7)%5, so many share a value and fall back to the ID: 11, 16,
    // 21, 26 and 31 all have Ordine 2. Sort "s" + (99 - id) runs opposite to the IDs, from s88 for
    // 11 down to s66 for 33.
    for (int id = 11; id <= 33; ++id) {
        // The merchant's order is not the IDs'; ties fall back to them.
        Prodotto(id, 3, 10, {{"Ordine", (id * 7) % 5}}, {{"Sort", QString("s%1").arg(99 - id)}});
    }
    Catalogo* c = Pagina();
    // PageSize is read from the Session when a list opens, not when the page is made, so setting
    // it after Pagina() still counts.
    Set("PageSize", 1000);
    // For each order, the reference list is read as one page of 1000 and must hold all 23
    // products. Every page opened after it must match that list's tail from the page's first row.
    for (const int ordinamento : {0, 1}) {
        Set("TipoOrdinamento", ordinamento);
        const QStringList elenco = Nomi(c, c->ApriPaginaProdotti(1, 3));
        ASSERT_EQ(elenco.size(), 23);
        for (const int lunghezza : {1, 4, 23, 30}) {
            Set("PageSize", lunghezza);
            // The page count comes from the length actually used, which is never more than the 23
            // rows. Length 1 gives 23 pages, 4 gives 6, and 23 or 30 give 1.
            const int pagine = (23 + qMin(lunghezza, 23) - 1) / qMin(lunghezza, 23);
            // One page past the last is asked for too, and shows the last page. With 4 to a page,
            // page 7 shows page 6, which starts at row 20 and holds three products.
            for (int pagina = 1; pagina <= pagine + 1; ++pagina) {
                c = Pagina();
                const int mostrata = qMin(pagina, pagine);
                EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti(pagina, 3)), elenco.mid((mostrata - 1) * qMin(lunghezza, 23)))
                    << ordinamento << " " << lunghezza << " " << pagina;
                EXPECT_EQ(c->TotalePagineProdotti, pagine);
                EXPECT_EQ(c->PaginaCorrenteProdotti, mostrata);
                EXPECT_EQ(c->ControlloUltimaPaginaProdotti(), mostrata == pagine);
                // Back to the page's first product after walking past it.
                EXPECT_TRUE(c->LeggiPrimoProdotto());
                EXPECT_EQ(c->NomeProdotto, elenco.at((mostrata - 1) * qMin(lunghezza, 23)));
            }
        }
        Set("PageSize", 1000);
    }
}

// LeggiPrimoProdotto goes to the page the property names, which a page may
// set.
TEST_P(CatalogoDb, LeggiPrimoProdottoTakesThePageThePropertyNames)
{
    // Seven products at 3 to a page make pages 1 to 3, with page 3 holding only Prodotto 17.
    for (int id = 11; id <= 17; ++id)
        Prodotto(id, 3, 10);
    Set("PageSize", 3);
    Catalogo* c = Pagina();
    ASSERT_TRUE(c->ApriPaginaProdotti(1, 3));
    // The property now differs from the page the cursor holds, so Primo moves the cursor with
    // VaiAPagina before stepping onto that page's first row.
    c->PaginaCorrenteProdotti = 3;
    EXPECT_EQ(Nomi(c, c->LeggiPrimoProdotto()), QStringList({"Prodotto 17"}));
    c->PaginaCorrenteProdotti = 2;
    EXPECT_EQ(Nomi(c, c->LeggiPrimoProdotto()), QStringList({"Prodotto 14", "Prodotto 15", "Prodotto 16", "Prodotto 17"}));
    // Opening shows the last page for one past it, but moving to page 4 reads no rows, so
    // LeggiPrimoProdotto returns false.
    c->PaginaCorrenteProdotti = 4;
    EXPECT_FALSE(c->LeggiPrimoProdotto());
}

TEST_P(CatalogoDb, ArgumentsWinOverTheRequestAndCodesNameCategories)
{
    // The arguments win over the request only when the category argument is not zero. A category
    // is looked up by code as well as by ID.
    Prodotto(11, 3, 10);
    Prodotto(12, 2, 10);
    Catalogo* c = Pagina();
    m_page->TestRequest().AddQueryString("IDCategoria", "3");
    // SCARPE resolves to category 2 although the request names 3, and its ID is what the Session
    // keeps.
    EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti(1, "SCARPE")), QStringList{"Prodotto 12"});
    EXPECT_EQ(Session("IDCategoriaProdotti").toInt(), 2);
    // Neither an unknown code nor an unknown ID opens a page. ApriPagina returns before touching
    // the Session, so 2 stays.
    EXPECT_FALSE(c->ApriPaginaProdotti(1, "NESSUNA"));
    EXPECT_FALSE(c->ApriPaginaProdotti(1, 99));
    EXPECT_EQ(Session("IDCategoriaProdotti").toInt(), 2);   // kept
}

TEST_P(CatalogoDb, RequestValuesNeverBecomeSql)
{
    Prodotto(11, 3, 10);
    Catalogo* c = Pagina();
    // A request category that names no category fails the lookup, giving no page and no Session
    // value.
    m_page->TestRequest().AddQueryString("IDCategoria", "x' OR '1'='1");
    EXPECT_FALSE(c->ApriPaginaProdotti());
    EXPECT_FALSE(Session("IDCategoriaProdotti").isValid());

    c = Pagina();
    m_page->TestRequest().AddQueryString("IDCategoria", "3");
    // A page number that is not a number throws. It is checked before the category is looked up
    // and kept, so even the valid category 3 is never stored.
    m_page->TestRequest().AddQueryString("Page", "2 OR 1=1");
    EXPECT_THROW(c->ApriPaginaProdotti(), std::runtime_error);
    EXPECT_FALSE(Session("IDCategoriaProdotti").isValid());   // nothing kept

    c = Pagina();
    m_page->TestRequest().AddQueryString("IDProdotto", "11 OR 1=1");
    // LeggiProdotto checks its ID the same way and throws before any query runs.
    EXPECT_THROW(c->LeggiProdotto(), std::runtime_error);
}

TEST_P(CatalogoDb, AVisitorWithoutACategorySeesAnEmptyPage)
{
    Prodotto(11, 3, 10);
    Catalogo* c = Pagina();
    // There is no category in the request or in the Session. ApriPagina gets no IdSessione value
    // and returns false without opening a list.
    EXPECT_FALSE(c->ApriPaginaProdotti());
}

TEST_P(CatalogoDb, DisattivaCategorieActsOnOneCallOnly)
{
    Prodotto(11, 3, 10);
    Prodotto(12, 2, 10);
    Set("IDCategoriaProdotti", 2);
    Catalogo* c = Pagina();
    // The switch is a flag, not a count, so two calls act like one. The opening call that reads
    // the flag clears it, so the second opening lists the Session's category 2 again.
    c->DisattivaCategorie();
    c->DisattivaCategorie();
    // With categories off, every active base product shows, whatever category the Session holds.
    EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti()), QStringList({"Prodotto 11", "Prodotto 12"}));
    EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti()), QStringList{"Prodotto 12"});
}

TEST_P(CatalogoDb, RightsHideProductsFromGroupsAndUsers)
{
    // Products 11 to 15 are in category 3, and 14 is also in 7. Product 16 (inactive) and 17 (a
    // variant of 11) never reach the list, which asks only for active base products.
    for (int id = 11; id <= 15; ++id)
        Prodotto(id, 3, 10);
    Collega(14, 7);
    Prodotto(16, 3, 10, {{"Attivo", 0}});
    Prodotto(17, 3, 10, {{"IDProdottoBase", 11}});
    Permesso(1, 12, "IDGruppo", 4);   // product 12 hidden from group 4
    Permesso(1, 13, "IDUtente", 8);   // product 13 hidden from user 8
    Permesso(0, 7, "IDGruppo", 4);    // category 7 hidden: product 14 goes
    Permesso(1, 15, "IDGruppo", 5);   // another group's row
    // The visitor is customer 8 of group 4, so 12, 13 and 14 go. The row on 15 belongs to group 5,
    // so the list is 11 and 15.
    Set("IDGruppo", 4);
    Set("IDUtente", 8);
    Set("IDCategoriaProdotti", 3);
    // A few rows reach the query as IDs, many as lookups: the same products
    // go.
    for (const int altre : {0, 600}) {
        // The rows pile up across passes: the first pass adds none, the second adds 600 group-4
        // product rows on IDs 5000 to 5599, which match no product.
        for (int n = 0; n < altre; ++n)
            Permesso(1, 5000 + n, "IDGruppo", 4);
        Catalogo* c = Pagina();
        EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti()), QStringList({"Prodotto 11", "Prodotto 15"})) << altre;
        EXPECT_FALSE(c->LeggiProdotto(12));
        EXPECT_FALSE(c->LeggiProdotto(14));
        // LeggiProdotto asks only for the ID and the visitor's rights, with no Attivo or
        // base-product clause. So the inactive 16 and the variant 17 are both found.
        EXPECT_TRUE(c->LeggiProdotto(16));   // by ID even inactive
        EXPECT_TRUE(c->LeggiProdotto(17));
    }
}

TEST_P(CatalogoDb, NoveltyAndOfferSwitchesFilterTheList)
{
    // 11 is new. The offer on 12 runs today only, 13's ended yesterday, 14's starts tomorrow and
    // 15's has no bounds, so an offers page keeps 12 and 15.
    Prodotto(11, 3, 10, {{"Novita", 1}});
    Prodotto(12, 3, 10, {{"Offerta", 1}, {"ValiditaScontoDal", Giorno(0)}, {"ValiditaScontoAl", Giorno(0)}});
    Prodotto(13, 3, 10, {{"Offerta", 1}, {"ValiditaScontoAl", Giorno(-1)}});
    Prodotto(14, 3, 10, {{"Offerta", 1}, {"ValiditaScontoDal", Giorno(1)}});
    Prodotto(15, 3, 10, {{"Offerta", 1}});
    Set("IDCategoriaProdotti", 3);
    Catalogo* c = Pagina();
    // ImpostaPaginaNovita(1) keeps only new products; -1 keeps all the others, four products on a
    // single page of 12.
    c->ImpostaPaginaNovita(1);
    EXPECT_EQ(c->FlagNovita, 1);
    EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti()), QStringList{"Prodotto 11"});
    c->ImpostaPaginaNovita(-1);
    EXPECT_EQ(c->ApriPaginaProdotti() ? c->TotalePagineProdotti : 0, 1);
    EXPECT_EQ(Nomi(c, c->LeggiPrimoProdotto()).size(), 4);
    c->ImpostaPaginaNovita(0);
    c->ImpostaPaginaOfferte(1);
    EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti()), QStringList({"Prodotto 12", "Prodotto 15"}));
    // Offers at -1, with novelties back at 0, keep only the product that is no offer at all, 11.
    c->ImpostaPaginaOfferte(-1);
    EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti()), QStringList{"Prodotto 11"});

    // An empty text only refreshes the property from the Session.
    Set("FlagOfferte", 1);
    // An empty text sets nothing, and the property is read back from the Session's value of 1.
    c->ImpostaPaginaOfferte("");
    EXPECT_EQ(c->FlagOfferte, 1);
    EXPECT_EQ(Session("FlagOfferte").toInt(), 1);
    // A text that is not a number throws and leaves the Session's FlagNovita at the 0 written by
    // the earlier call.
    EXPECT_THROW(c->ImpostaPaginaNovita("tutte"), std::runtime_error);
    EXPECT_EQ(Session("FlagNovita").toInt(), 0);
}

TEST_P(CatalogoDb, LanguageOrderingListsOnlyTranslatedProductsAndHonoursTheSelection)
{
    // 13 has only an English text. The language order joins only the texts of the visitor's
    // language (it), so 13 is left out and the rest sort by Sort: A12, then B11.
    Prodotto(11, 3, 10, {}, {{"Sort", "B11"}});
    Prodotto(12, 3, 10, {}, {{"Sort", "A12"}});
    Prodotto(13, 3, 10, {}, {{"Sort", "B13"}, {"CodiceLingua", "en"}});
    Set("IDCategoriaProdotti", 3);
    Set("TipoOrdinamento", 1);
    Catalogo* c = Pagina();
    EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti()), QStringList({"Prodotto 12", "Prodotto 11"}));
    // The selection becomes Sort LIKE 'B%', so only B11 is left.
    c->ImpostaSelezioneCustom("B");
    EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti()), QStringList{"Prodotto 11"});
    // In the merchant's order no texts are joined and the LIKE clause is not added. All three
    // show, though the selection is still in the Session.
    Set("TipoOrdinamento", 0);
    EXPECT_EQ(Nomi(c, c->ApriPaginaProdotti()).size(), 3);   // the selection needs the language order
}

// ------------------------------------------------------------ product record

TEST_P(CatalogoDb, TheRecordCarriesTextsFiguresAndAmounts)
{
    // Size tables are pipe-separated. The product's range from 1 to 2 gives it two sizes, and
    // LeggiTaglia(2) is expected to be "L".
    m_shop->Insert("ValoriTaglie", {{"ID", 1}, {"Valori", "S|M|L|XL|"}});
    // VAT at 22% on a price of 10 gives a tax of 2.2 and, with prices shown VAT included, a price
    // of 12.2, formatted as "12.20". Zero packs reads as 1, and Prezzo3 is left Null.
    Prodotto(15, 3, 10,
             {{"Codice", "P15"}, {"IVA", 22.0}, {"Peso", 1.5}, {"Confezioni", 0}, {"IDTabellaTaglie", 1},
              {"DATaglia", 1}, {"ATaglia", 2}},
             {{"DescrizioneBreve", Encrypt("Breve")}, {"UM", "pz"}, {"CampiCustom", "A|1|B|2|"},
              {"Prezzo3", QVariant(QMetaType(QMetaType::Double))}});
    // Of the product's two colours, only the active one counts, so NumeroColori is 1.
    m_shop->Insert("ProdottiColori", {{"ID", 1}, {"IDProdotto", 15}, {"Codice", "R"}, {"Attivo", 1}});
    m_shop->Insert("ProdottiColori", {{"ID", 2}, {"IDProdotto", 15}, {"Codice", "V"}, {"Attivo", 0}});
    Set("AttivaPrezziIvaCompresa", true);
    Catalogo* c = Pagina();
    ASSERT_TRUE(c->LeggiProdotto(15));
    EXPECT_EQ(c->IDProdotto, 15);
    EXPECT_EQ(c->CodiceProdotto, "P15");
    EXPECT_EQ(c->NomeProdotto, "Prodotto 15");
    EXPECT_EQ(c->DescrizioneBreveProdotto, "Breve");
    EXPECT_EQ(c->DescrizioneEstesaProdotto, "");
    EXPECT_EQ(c->UMProdotto, "pz");
    EXPECT_FLOAT_EQ(c->ConfezioneProdotto, 1);
    EXPECT_FLOAT_EQ(c->PesoProdotto, 1.5);
    EXPECT_DOUBLE_EQ(c->ImpostaProdottoVL, 2.2);
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 12.2);
    EXPECT_EQ(c->FPrezzoProdotto, "12.20");
    EXPECT_EQ(c->SimboloValuta, "€");
    EXPECT_EQ(c->NumeroColori, 1);
    EXPECT_EQ(c->NumeroTaglie, 2);
    EXPECT_EQ(c->LeggiTaglia(2), "L");
    EXPECT_EQ(c->NumeroCampiCustom, 2);
    EXPECT_EQ(c->LeggiCampoCustom("B"), "2");
    // With no offer start in the row, the date reads as 1900-01-01.
    EXPECT_EQ(c->ValiditaScontoDal().date(), QDate(1900, 1, 1));

    // IDListino 2 picks the Null Prezzo3, so the list price and the final price both come out 0.
    Set("IDListino", 2);   // the third price list, empty on this product
    ASSERT_TRUE(c->LeggiProdotto(15));
    EXPECT_DOUBLE_EQ(c->PrezzoListino, 0);
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 0);
}

TEST_P(CatalogoDb, TextsFallBackToTheDefaultLanguageOrStayEmpty)
{
    // 15 has an Italian text only and 16 has none. The visitor reads in English, with Italian as
    // the default language.
    Prodotto(15, 3, 10);
    Prodotto(16, 3, 10, {}, {{"CodiceLingua", "nessuna"}});
    Set("CodiceLingua", "en");
    Catalogo* c = Pagina();
    // With no English row, the name and price come from the default language's row.
    ASSERT_TRUE(c->LeggiProdotto(15));
    EXPECT_EQ(c->NomeProdotto, "Prodotto 15");
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 10);
    ASSERT_TRUE(c->LeggiProdotto(16));
    // With no text row in either language, the name is empty and the price is 0.
    EXPECT_EQ(c->NomeProdotto, "");
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 0);

    // An unknown language is not the visitor's language.
    Set("CodiceLingua", "xx' OR 'a'='a");
    // A language code that matches no language reads as the default language, so the Italian name
    // still shows.
    ASSERT_TRUE(c->LeggiProdotto(15));
    EXPECT_EQ(c->NomeProdotto, "Prodotto 15");
}

TEST_P(CatalogoDb, TheProductsOfferComesBeforeTheCustomersDiscount)
{
    // The offer price of 80 is valid through today and replaces the list price of 100 as the
    // starting price. The customer's default 10% then applies to it: 80 less 10% is 72.
    Prodotto(15, 3, 100, {{"Offerta", 1}, {"Sconto", 0}, {"ValiditaScontoAl", Giorno(0)}}, {{"PrezzoPromozione", 80.0}});
    Prodotto(16, 3, 100, {{"Offerta", 1}, {"Sconto", 0}});   // no offer price: the price stays
    m_shop->Insert("Clienti", {{"ID", 8}, {"IDGruppo", 0}, {"ScontoPredefinito", "10"}});
    Set("IDUtente", 8);
    Catalogo* c = Pagina();
    ASSERT_TRUE(c->LeggiProdotto(15));
    EXPECT_DOUBLE_EQ(c->PrezzoListino, 100);
    EXPECT_DOUBLE_EQ(c->PrezzoInizialeVL, 80);
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 72);
    EXPECT_EQ(c->Sconto(), "10");
    ASSERT_TRUE(c->LeggiProdotto(16));
    EXPECT_DOUBLE_EQ(c->PrezzoInizialeVL, 100);
    EXPECT_TRUE(c->Offerta());
}

TEST_P(CatalogoDb, DiscountsAreFoundInTheDatabaseInTheirOrder)
{
    // Group 4's default of 5% applies to a product with no row for the customer or the group. That
    // is product 14, at 95.
    m_shop->Insert("Gruppi", {{"ID", 4}, {"ScontoPredefinito", "5"}});
    m_shop->Insert("Clienti", {{"ID", 8}, {"IDGruppo", 4}});
    Prodotto(11, 3, 100);   // own product row
    Prodotto(12, 3, 100);   // the group's product row with tiers
    Prodotto(13, 7, 100);   // the customer's category rows
    Prodotto(14, 2, 100);   // nothing but the group's record
    // Product 11 has a customer row at 20% and a group row at 50%. The expected 80 is the
    // customer's figure.
    Sconto({{"IDUtente", 8}, {"IDProdotto", 11}, {"ScontoPredefinito", "20"}});
    Sconto({{"IDGruppo", 4}, {"IDProdotto", 11}, {"ScontoPredefinito", "50"}});
    // Group 4's row on 12 sets a promotional price of 60 and one tier, from quantity 10 at 55,
    // valid today. With FCEuro2Web at 2 the formatted promotional price is 120.00 and PrezzoPromo1
    // is 110, while PrezzoProdottoVL stays 60.
    Sconto({{"IDGruppo", 4}, {"IDProdotto", 12}, {"PrezzoPromoPredefinito", 60.0}, {"Quantita1", 10.0},
            {"PrezzoPromo1", 55.0}, {"ValiditaQuantitaDal", Giorno(0)}, {"ValiditaQuantitaAl", Giorno(0)}});
    // Two customer rows on category 7 reach product 13. The expected 90 and "10" are those of the
    // second row, the one with the higher ID.
    Sconto({{"IDUtente", 8}, {"IDCategoria", 7}, {"ScontoPredefinito", "5+5"}});
    Sconto({{"IDUtente", 8}, {"IDCategoria", 7}, {"ScontoPredefinito", "10"}});
    Set("IDUtente", 8);
    Set("IDGruppo", 4);
    Set("FCEuro2Web", 2.0);
    Catalogo* c = Pagina();
    ASSERT_TRUE(c->LeggiProdotto(11));
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 80);
    ASSERT_TRUE(c->LeggiProdotto(12));
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 60);
    EXPECT_EQ(c->FPrezzoPromozionale(), "120.00");
    EXPECT_TRUE(c->FlagScontoQuantitaAttivo());
    EXPECT_FLOAT_EQ(c->LimiteQuantita1(), 10);
    EXPECT_DOUBLE_EQ(c->PrezzoPromo1(), 110);
    ASSERT_TRUE(c->LeggiProdotto(13));
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 90);
    EXPECT_EQ(c->Sconto(), "10");
    EXPECT_FALSE(c->FlagScontoQuantitaAttivo());   // not 12's tiers
    EXPECT_FLOAT_EQ(c->LimiteQuantita1(), 0);
    ASSERT_TRUE(c->LeggiProdotto(14));
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 95);
}

// A page reads its products' texts, colours and discount rows together:
// each product of the page, and those read after it, shows what reading it
// alone shows: the visitor's language else the default one, its active
// colours, the discounts of the customer and of his group, by product and
// by category, a Null in a row matching nothing.
TEST_P(CatalogoDb, APageShowsItsProductsAsTheyShowAlone)
{
    // Every product from 11 to 17 is also in category 9, so at 4 to a page its pages are 11–14 and
    // 15–17. Odd IDs are in 3 and even ones in 7; 16 is also in 2, and 17 is also linked to
    // category 0. Prices are 100 + id.
    m_shop->Insert("Gruppi", {{"ID", 4}, {"ScontoPredefinito", "5"}});
    m_shop->Insert("Clienti", {{"ID", 8}, {"IDGruppo", 4}});
    Categoria(9, 0, "TUTTO", "Tutto", 3);
    for (int id = 11; id <= 17; ++id) {
        Prodotto(id, id % 2 ? 3 : 7, 100 + id, {}, id == 15 ? QVariantMap{{"CodiceLingua", "nessuna"}} : QVariantMap{});
        Collega(id, 9);
    }
    // Only 12, 14 and 16 get English texts, priced 200 + id. In English the others fall back to
    // Italian, and 15 has neither.
    for (int id : {12, 14, 16})
        m_shop->Insert("ProdottiLingue", {{"ID", 500 + id}, {"IDProdotto", id}, {"CodiceLingua", "en"},
                                          {"Nome", Encrypt(QString("Product %1").arg(id))}, {"Prezzo", 200 + id}});
    int colore = 0;
    // Active colours: two for 11, one for 14, and none for 17, whose only colour is off.
    for (auto [prodotto, attivo] : {std::pair{11, 1}, {11, 0}, {11, 1}, {14, 1}, {17, 0}})
        m_shop->Insert("ProdottiColori", {{"ID", ++colore}, {"IDProdotto", prodotto}, {"Codice", "C"}, {"Attivo", attivo}});
    Collega(16, 2);
    Collega(17, 0);
    Sconto({{"IDUtente", 8}, {"IDProdotto", 11}, {"ScontoPredefinito", "20"}});
    Sconto({{"IDGruppo", 4}, {"IDProdotto", 12}, {"ScontoPredefinito", "50"}});
    Sconto({{"IDUtente", 8}, {"IDCategoria", 7}, {"ScontoPredefinito", "5+5"}});
    Sconto({{"IDGruppo", 4}, {"IDCategoria", 2}, {"ScontoPredefinito", "30"}});
    Sconto({{"IDUtente", 8}, {"IDCategoria", 3}, {"IDProdotto", 13}, {"ScontoPredefinito", "15"}});
    // A row whose product and category are both Null matches no product, so its 90% shows nowhere.
    Sconto({{"IDUtente", 8}, {"IDProdotto", QVariant(QMetaType(QMetaType::Int))},
            {"IDCategoria", QVariant(QMetaType(QMetaType::Int))}, {"ScontoPredefinito", "90"}});
    Sconto({{"IDUtente", 8}, {"IDProdotto", 17}, {"ScontoPredefinito", "7"}});
    Sconto({{"IDUtente", 9}, {"IDProdotto", 14}, {"ScontoPredefinito", "40"}});   // another customer's
    Sconto({{"IDGruppo", 5}, {"IDCategoria", 9}, {"ScontoPredefinito", "40"}});   // another group's
    Set("IDUtente", 8);
    Set("IDGruppo", 4);
    Set("PageSize", 4);
    // As the preview reads them, and with the shop's data kept, as the
    // shop server does.
    for (const bool tenuti : {false, true})
    for (const char* lingua : {"it", "en"}) {
        // Four passes: with and without the shop's data kept, each in Italian and in English. Each
        // pass starts from an emptied store.
        CacheNegozio::Svuota();
        CacheNegozio::SetEnabled(tenuti);
        Set("CodiceLingua", lingua);
        const auto scheda = [](Catalogo* c) {
            return QString("%1 %2: %3 %4, %5 colori")
                .arg(c->IDProdotto)
                .arg(c->NomeProdotto)
                .arg(c->PrezzoProdottoVL())
                .arg(c->Sconto())
                .arg(c->NumeroColori);
        };
        QStringList soli;
        Catalogo* c = Pagina();
        // The reference: each product read alone by its ID.
        for (int id = 11; id <= 17; ++id) {
            ASSERT_TRUE(c->LeggiProdotto(id));
            soli << scheda(c);
        }
        // Page 1, walked on, reaches all seven products; page 2 reaches the last three. Each
        // product must read exactly as it does alone, although its texts, colours and discounts
        // are read for the page together.
        for (int pagina = 1; pagina <= 2; ++pagina) {
            CacheNegozio::NuovaPagina();
            c = Pagina();
            QStringList elenco;
            for (bool ok = c->ApriPaginaProdotti(pagina, 9); ok; ok = c->LeggiProdottoSuccessivo())
                elenco << scheda(c);
            EXPECT_EQ(elenco, soli.mid((pagina - 1) * 4)) << lingua << " " << pagina << " " << tenuti;
        }
    }
    // The store of the shop's data is reached through static calls and outlives the case, so it is
    // switched off and emptied for the cases that follow.
    CacheNegozio::SetEnabled(false);
    CacheNegozio::Svuota();
}

// With the shop's data kept, as on the shop server, a list's colours and
// the categories that bring its products a discount are those of the
// data's generation: an upload reaches the next page, never a price from
// before it.
TEST_P(CatalogoDb, AListKeptWithTheShopsDataShowsAnUploadOnItsNextPage)
{
    // Customer 8 has a 25% row on category 2, while product 11 is only in 3, so the first page
    // shows 100 and no colours.
    CacheNegozio::Svuota();
    CacheNegozio::SetEnabled(true);
    m_shop->Insert("Clienti", {{"ID", 8}, {"IDGruppo", 0}});
    Prodotto(11, 3, 100);
    Sconto({{"IDUtente", 8}, {"IDCategoria", 2}, {"ScontoPredefinito", "25"}});
    Set("IDUtente", 8);
    const auto elenco = [&] {
        CacheNegozio::NuovaPagina();
        Catalogo* c = Pagina();
        EXPECT_TRUE(c->ApriPaginaProdotti(1, 3));
        return QString("%1, %2 colori").arg(c->PrezzoProdottoVL()).arg(c->NumeroColori);
    };
    EXPECT_EQ(elenco(), "100, 0 colori");
    // A colour, and a link to category 2, written while the data are kept change nothing until the
    // generation rises. The next page then shows 100 less 25%, which is 75, and one colour.
    m_shop->Insert("ProdottiColori", {{"ID", 1}, {"IDProdotto", 11}, {"Codice", "R"}, {"Attivo", 1}});
    Collega(11, 2);
    CAdoSqlSession sessione(m_shop->Db());
    QtrDataGeneration::Raise(sessione);
    EXPECT_EQ(elenco(), "75, 1 colori");
    CacheNegozio::SetEnabled(false);
    CacheNegozio::Svuota();
}

// The session set-up makes the Clienti row 0 the anonymous visitor; its
// discounts, and its group's, are his.
TEST_P(CatalogoDb, TheAnonymousVisitorIsTheCustomerRowZero)
{
    Prodotto(15, 3, 100);
    // The Session is emptied and Generale's Inizializza sets it up as for a new visitor. With no
    // Clienti row 0 there is no discount, and the list price stays.
    m_shop->Host().Session().Clear();
    auto paginaGenerale = m_shop->NewPage();
    paginaGenerale->Create<Generale>("QTR50.Generale")->Inizializza();
    Catalogo* c = Pagina();
    ASSERT_TRUE(c->LeggiProdotto(15));
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 100);   // no row: the list price
    EXPECT_EQ(c->Sconto(), "");

    m_shop->Insert("Gruppi", {{"ID", 3}, {"ScontoPredefinito", "10"}});
    // Now row 0 exists with group 3 at 10%. The set-up gives the visitor ID 0, and 100 less 10% is
    // 90.
    m_shop->Insert("Clienti", {{"ID", 0}, {"TipoUtente", 0}, {"IDGruppo", 3}});
    m_shop->Host().Session().Clear();
    paginaGenerale = m_shop->NewPage();
    paginaGenerale->Create<Generale>("QTR50.Generale")->Inizializza();
    ASSERT_EQ(Session("IDUtente").toInt(), 0);
    c = Pagina();
    ASSERT_TRUE(c->LeggiProdotto(15));
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 90);
    EXPECT_EQ(c->Sconto(), "10");
}

// A group's row names no customer: whether it says so with -1, as the
// discount editor writes it, or with 0, as a row written without that
// column holds it, it never becomes the anonymous visitor's (customer 0).
TEST_P(CatalogoDb, AGroupsProductRowIsNeverTheAnonymousVisitors)
{
    // Both of group 4's rows, one of them with IDUtente 0, are for a group the visitor (customer
    // 0, group 0) is not in. The price stays 100 with no discount.
    Prodotto(16, 3, 100);
    m_shop->Insert("Gruppi", {{"ID", 4}, {"ScontoPredefinito", "0"}});
    m_shop->Insert("Clienti", {{"ID", 0}, {"TipoUtente", 0}, {"IDGruppo", 0}});
    Sconto({{"IDUtente", 0}, {"IDGruppo", 4}, {"IDProdotto", 16}, {"ScontoPredefinito", "30"}});
    Sconto({{"IDGruppo", 4}, {"IDCategoria", 3}, {"ScontoPredefinito", "40"}});
    Set("IDUtente", 0);
    Set("IDGruppo", 0);
    Catalogo* c = Pagina();
    ASSERT_TRUE(c->LeggiProdotto(16));
    EXPECT_DOUBLE_EQ(c->PrezzoProdottoVL(), 100);
    EXPECT_EQ(c->Sconto(), "");
}

TEST_P(CatalogoDb, LeggiProdottoTakesTheRequestsProduct)
{
    Prodotto(15, 3, 10);
    Catalogo* c = Pagina();
    // A zero argument takes the request's IDProdotto.
    m_page->TestRequest().AddQueryString("IDProdotto", "15");
    EXPECT_TRUE(c->LeggiProdotto(0));
    EXPECT_EQ(c->IDProdotto, 15);
    // An ID that finds no row skips Carica, so the fields of product 15 stay as they were.
    EXPECT_FALSE(c->LeggiProdotto(99));
    EXPECT_EQ(c->IDProdotto, 15);   // the previous product stays
}

// ------------------------------------------------------------ categories

TEST_P(CatalogoDb, CategoryPagesListVisibleSubcategories)
{
    // Category 4, hidden from group 6, is a third top category. The top list shows only Abiti and
    // Scarpe, in their order.
    Categoria(4, 0, "BORSE", "Borse", 3);
    Permesso(0, 4, "IDGruppo", 6);
    Set("IDGruppo", 6);
    Catalogo* c = Pagina();
    QStringList nomi;
    for (bool ok = c->ApriPaginaCategorie(0); ok; ok = c->LeggiCategoriaSuccessiva())
        nomi << c->NomeCategoria;
    EXPECT_EQ(nomi, QStringList({"Abiti", "Scarpe"}));
    c->ChiudiPaginaCategorie();
    // Opened by code, ABITI's page stands on its first child, GONNE, which has a child of its own.
    EXPECT_TRUE(c->ApriPaginaCategorie("ABITI"));
    EXPECT_EQ(c->CodiceCategoria, "GONNE");
    EXPECT_TRUE(c->FlagSottoCategorie);
    EXPECT_FALSE(c->ApriPaginaCategorie("NESSUNA"));
    EXPECT_FALSE(c->LeggiCategoria(4));   // hidden

    // Category 5 under Scarpe is hidden from the visitor. Scarpe's page therefore opens on no
    // child at all.
    Categoria(5, 2, "STIVALI", "Stivali", 1);
    Permesso(0, 5, "IDGruppo", 6);
    ASSERT_TRUE(c->LeggiCategoria("SCARPE"));
    EXPECT_TRUE(c->FlagSottoCategorie);   // a hidden child still counts
    EXPECT_FALSE(c->ApriPaginaCategorie(2));
}

TEST_P(CatalogoDb, TheCategoryPathLinksTheAncestors)
{
    Catalogo* c = Pagina();
    // The path links each ancestor, top first, to the categories page and leaves out the category
    // itself. A top category has an empty path.
    ASSERT_TRUE(c->LeggiCategoria(7));
    EXPECT_EQ(c->NomeCategoria, "Minigonne");
    EXPECT_EQ(c->DescrizioneCategoria, "Tutti i Minigonne");
    EXPECT_EQ(c->PercorsoCategorie, "<a href=\"categorie.asp?IDCategoria=1\">Abiti</a> | "
                                    "<a href=\"categorie.asp?IDCategoria=3\">Gonne</a>");
    ASSERT_TRUE(c->LeggiCategoria(1));
    EXPECT_EQ(c->PercorsoCategorie, "");
    // An ancestor at any depth counts, given by ID or by code. A category is not its own parent,
    // and 2 is not above 7.
    EXPECT_TRUE(c->ControlloCategoriaPadre(7, 1));
    EXPECT_TRUE(c->ControlloCategoriaPadre("MINI", "ABITI"));
    EXPECT_FALSE(c->ControlloCategoriaPadre(7, 7));
    EXPECT_FALSE(c->ControlloCategoriaPadre(7, 2));
    // With one argument, the second is the current category, 1, from the last read.
    EXPECT_TRUE(c->ControlloCategoriaPadre(3));   // below the current category 1
}

TEST_P(CatalogoDb, ACategoryWithoutTextsOrAncestorStillLoads)
{
    // Parent 99 does not exist and no text is written. The category still loads, with an empty
    // name and path.
    Categoria(8, 99, "ORFANA", QVariant(), 1);
    Catalogo* c = Pagina();
    ASSERT_TRUE(c->LeggiCategoria(8));
    EXPECT_EQ(c->NomeCategoria, "");
    EXPECT_EQ(c->PercorsoCategorie, "");
}

TEST_P(CatalogoDb, TheProductCountTakesInTheSubcategoriesOnce)
{
    // Category 1 counts across 3 and 7. 11 (in 7) and 12 (in both) count once each, 13 is in 2 and
    // 14 is inactive, so the count is 2.
    Prodotto(11, 7, 10);
    Prodotto(12, 3, 10);
    Collega(12, 7);
    Prodotto(13, 2, 10);
    Prodotto(14, 7, 10, {{"Attivo", 0}});
    Catalogo* c = Pagina();
    ASSERT_TRUE(c->LeggiCategoria(1));
    EXPECT_EQ(c->NumeroProdottiCategoria, 2);
    // With counting off, reading category 2 leaves the last count, 2, in place of its own count of
    // 1.
    c->ImpostaCalcoloNumeroProdottiCategoria(0);
    ASSERT_TRUE(c->LeggiCategoria(2));
    EXPECT_EQ(c->NumeroProdottiCategoria, 2);   // not counted again
}

TEST_P(CatalogoDb, AProductsCategoriesAreWalkedWithTheirPaths)
{
    // 15 is in 7 and in 2, and 2 is hidden from group 6, so LeggiProdotto refuses the product.
    Prodotto(15, 7, 10);
    Collega(15, 2);
    Permesso(0, 2, "IDGruppo", 6);
    Set("IDGruppo", 6);
    Catalogo* c = Pagina();
    EXPECT_FALSE(c->LeggiProdotto(15));   // one of its categories is hidden
    // With the ID set by hand, the product's categories can still be walked: 7 comes first, and
    // its path ends with a link to itself.
    c->IDProdotto = 15;
    ASSERT_TRUE(c->LeggiPrimaCategoriaProdotto());
    EXPECT_EQ(c->NomeCategoria, "Minigonne");
    EXPECT_TRUE(c->PercorsoCategorie.endsWith("IDCategoria=7\">Minigonne</a>"));
    // Category 2 is hidden, so the ID moves to it but its texts are not read and the name stays
    // Minigonne. The path links to the products page with Action=I.
    ASSERT_TRUE(c->LeggiCategoriaProdottoSuccessiva());
    EXPECT_EQ(c->IDCategoria, 2);
    EXPECT_EQ(c->NomeCategoria, "Minigonne");   // hidden: not loaded
    EXPECT_EQ(c->PercorsoCategorie, "<a href=\"prodotti.asp?Action=I&IDCategoria=2\">Scarpe</a>");
    EXPECT_FALSE(c->LeggiCategoriaProdottoSuccessiva());
}

// ------------------------------------------------------------ colours, variants, random list

TEST_P(CatalogoDb, ColoursAndVariants)
{
    // 10 has variants 21 and 22, ordered by Ordine with 22 first, and an inactive 23 that no walk
    // shows. Of its three colours, R and B are active.
    Prodotto(10, 3, 10);
    Prodotto(21, 0, 12, {{"IDProdottoBase", 10}, {"Ordine", 2}});
    Prodotto(22, 0, 11, {{"IDProdottoBase", 10}, {"Ordine", 1}});
    Prodotto(23, 0, 11, {{"IDProdottoBase", 10}, {"Attivo", 0}});
    m_shop->Insert("ProdottiColori", {{"ID", 1}, {"IDProdotto", 10}, {"Codice", "R"}, {"Attivo", 1}});
    m_shop->Insert("ProdottiColori", {{"ID", 2}, {"IDProdotto", 10}, {"Codice", "V"}, {"Attivo", 0}});
    m_shop->Insert("ProdottiColori", {{"ID", 3}, {"IDProdotto", 10}, {"Codice", "B"}, {"Attivo", 1}});
    Catalogo* c = Pagina();
    ASSERT_TRUE(c->LeggiProdotto(10));
    QStringList codici;
    for (bool ok = c->LeggiPrimoColore(); ok; ok = c->LeggiColoreSuccessivo())
        codici << c->CodiceColoreProdotto;
    EXPECT_EQ(codici, QStringList({"R", "B"}));
    // A colour read by ID is loaded even when inactive, and the product stays 10.
    EXPECT_TRUE(c->LeggiColore(2));   // inactive, but by ID
    EXPECT_EQ(c->CodiceColoreProdotto, "V");
    EXPECT_EQ(c->IDProdotto, 10);
    EXPECT_TRUE(c->LeggiColore(0));   // no request: the first colour
    EXPECT_EQ(c->CodiceColoreProdotto, "R");

    QStringList varianti;
    for (bool ok = c->LeggiPrimaVariante(0); ok; ok = c->LeggiVarianteSuccessiva())
        varianti << QString::number(c->IDProdotto) + "=" + c->FPrezzoProdotto;
    EXPECT_EQ(varianti, QStringList({"22=11.00", "21=12.00"}));
    // 22 is itself a variant and has no variants of its own.
    EXPECT_FALSE(c->LeggiPrimaVariante(22));
}

TEST_P(CatalogoDb, TheRandomListWrapsAround)
{
    // Five products in GONNE (category 3) and one in category 2.
    for (int id = 11; id <= 15; ++id)
        Prodotto(id, 3, 10);
    Prodotto(16, 2, 10);
    Catalogo* c = Pagina();
    ASSERT_TRUE(c->ApriListaProdottiCasuali("GONNE"));
    QList<int> visti = {c->IDProdotto};
    // Five steps after the first product bring the walk back to it. Each step goes to the next ID,
    // and from 15 back to 11.
    for (int i = 0; i < 5; ++i) {
        c->LeggiProdottoCasualeSuccessivo();
        visti << c->IDProdotto;
    }
    EXPECT_EQ(visti.first(), visti.last());
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(visti[i], visti[i - 1] == 15 ? 11 : visti[i - 1] + 1);
    c->ChiudiListaProdottiCasuali();
    // An unknown category, by ID or by code, opens nothing. ApriCasuali returns before it closes
    // the cursor.
    EXPECT_FALSE(c->ApriListaProdottiCasuali(99));
    EXPECT_FALSE(c->ApriListaProdottiCasuali("NESSUNA"));
    // Category 2 holds only product 16.
    ASSERT_TRUE(c->ApriListaProdottiCasuali(2));
    EXPECT_EQ(c->IDProdotto, 16);
}

// A catalogue grown by SQL: products 1001 onwards in category 3, with no
// texts of their own, in the merchant's order 7 x i modulo their number
// (ties by ID); the first `inDue` of them also in category 2.
void Cresci(CAdoConnection& db, int quanti, int inDue = 0)
{
    // A temporary table holding 1 to quanti, filled by a recursive query, lets each insert below
    // run as a single statement.
    db.Execute(QStringLiteral("CREATE TEMP TABLE Numeri (i INTEGER)"));
    db.Execute(QStringLiteral("INSERT INTO Numeri (i) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < ?) SELECT i FROM n"),
               {quanti});
    // With quanti at 2100, the merchant's order (i*7)%2100 repeats every 300 products, so i and i
    // + 300 tie and fall back to the ID. With 600 there are no ties, since 7 and 600 share no
    // factor.
    db.Execute(QStringLiteral("INSERT INTO Prodotti (ID, IDProdottoBase, Attivo, Ordine) SELECT 1000 + i, 0, 1, "
                              "(i * 7) % ? FROM Numeri"),
               {quanti});
    // Link IDs from 5001 and from 9001 stay apart as long as quanti is at most 4000.
    db.Execute(QStringLiteral("INSERT INTO CategorieProdotti (ID, IDCategoria, IDProdotto) SELECT 5000 + i, 3, 1000 + i "
                              "FROM Numeri"));
    db.Execute(QStringLiteral("INSERT INTO CategorieProdotti (ID, IDCategoria, IDProdotto) SELECT 9000 + i, 2, 1000 + i "
                              "FROM Numeri WHERE i <= ?"),
               {inDue});
    db.Execute(QStringLiteral("DROP TABLE Numeri"));
}

// A draw reads the list's count and the keys it starts from, then a few
// rows from its own key: never the whole list, however long. Walked on,
// the list still goes round every product once, in their IDs' order,
// from the last back to the first.
TEST_P(CatalogoDb, ADrawReadsAFewRowsAndWalksTheWholeListRound)
{
    // 600 products, all in category 3 (GONNE).
    const int quanti = 600;
    Cresci(m_shop->Db(), quanti);
    Catalogo* c = Pagina();
    QSet<int> primi;
    for (int estrazione = 0; estrazione < 40; ++estrazione) {
        // The difference in RowsRead before and after is what one draw costs in rows read through
        // recordsets.
        const quint64 prima = CAdoRecordset::RowsRead();
        ASSERT_TRUE(c->ApriListaProdottiCasuali("GONNE"));
        // The count and keys (3 rows), a window, and what the product's
        // record reads for itself.
        EXPECT_LT(CAdoRecordset::RowsRead() - prima, 40u) << "a draw reads the list";
        ASSERT_GT(c->IDProdotto, 1000);
        ASSERT_LE(c->IDProdotto, 1000 + quanti);
        primi.insert(c->IDProdotto);
        c->ChiudiListaProdottiCasuali();
    }
    // The forty draws must start on more than one product, and at least once past the first kept
    // key, 1000 + kPasso.
    EXPECT_GT(primi.size(), 1) << "every draw started on the same product";
    EXPECT_TRUE(std::any_of(primi.begin(), primi.end(), [](int id) { return id > 1000 + CatalogoEstrazione::kPasso; }))
        << "no draw started past the first kept key";

    ASSERT_TRUE(c->ApriListaProdottiCasuali(3));
    const int primo = c->IDProdotto;
    int atteso = primo;
    // 600 steps go round the whole list once. Each step moves to the next ID, from 1600 back to
    // 1001, and the walk ends on the product it began with.
    for (int passo = 0; passo < quanti; ++passo) {
        c->LeggiProdottoCasualeSuccessivo();
        atteso = atteso == 1000 + quanti ? 1001 : atteso + 1;
        ASSERT_EQ(c->IDProdotto, atteso) << "step " << passo;
    }
    EXPECT_EQ(c->IDProdotto, primo);
    c->ChiudiListaProdottiCasuali();
}

// A category longer than a short list is walked in the list's order and a
// short one read from its own rows and sorted: either way each page holds
// the products of the merchant's order that fall on it.
TEST_P(CatalogoDb, LongAndShortCategoriesPageInTheMerchantsOrder)
{
    // 2100 rows is more than kElencoBreve (2000), so category 3 is walked in the list's order. 300
    // rows is within it, so category 2 is read from its own rows and sorted.
    const int lunga = static_cast<int>(CatalogoFinestra::kElencoBreve) + 100;
    const int breve = 300;
    Cresci(m_shop->Db(), lunga, breve);
    Set("PageSize", 50);
    for (const auto& [categoria, quanti] : {std::pair{3, lunga}, std::pair{2, breve}}) {
        // The expected order is (Ordine, ID) sorted, with Ordine computed as Cresci does; Cresci
        // ran with quanti equal to lunga for both categories.
        QList<std::pair<int, int>> ordine;   // (Ordine, ID)
        for (int i = 1; i <= quanti; ++i)
            ordine << std::pair{(i * 7) % lunga, 1000 + i};
        std::sort(ordine.begin(), ordine.end());
        // 42 pages for 2100 rows and 6 for 300. The first, a middle and the last page of each are
        // checked.
        const int pagine = (quanti + 49) / 50;
        for (const int pagina : {1, pagine / 2, pagine}) {
            Catalogo* c = Pagina();
            ASSERT_TRUE(c->ApriPaginaProdotti(pagina, categoria));
            EXPECT_EQ(c->TotalePagineProdotti, pagine);
            QList<int> letti;
            // At most the page's length is read, since walking on would run into the rest of the
            // list.
            for (int i = 0; i < c->LunghezzaPaginaProdotti; ++i) {
                letti << c->IDProdotto;
                if (!c->LeggiProdottoSuccessivo())
                    break;
            }
            QList<int> attesi;
            // Page p holds rows (p-1)*50 up to p*50 of the sorted list, fewer on the last page.
            for (int i = (pagina - 1) * 50; i < qMin(pagina * 50, quanti); ++i)
                attesi << ordine.at(i).second;
            EXPECT_EQ(letti, attesi) << "category " << categoria << ", page " << pagina;
            c->ChiudiPaginaProdotti();
        }
    }
}

// How many products a list holds is counted once for the shop's data as
// they stand: a product the synchronisation adds counts from the next
// page after the generation rises, never from the middle of one.
TEST_P(CatalogoDb, AListIsCountedOnceForEachGenerationOfTheShopsData)
{
    CacheNegozio::Svuota();
    CacheNegozio::SetEnabled(true);
    // Four products at 2 to a page make 2 pages.
    for (int id = 11; id <= 14; ++id)
        Prodotto(id, 3, 10);
    Set("PageSize", 2);
    const auto pagine = [&] {
        CacheNegozio::NuovaPagina();
        Catalogo* c = Pagina();
        EXPECT_TRUE(c->ApriPaginaProdotti(1, 3));
        const int totale = c->TotalePagineProdotti;
        c->ChiudiPaginaProdotti();
        return totale;
    };
    EXPECT_EQ(pagine(), 2);
    // A fifth product added within the same generation leaves the count already made unchanged.
    Prodotto(15, 3, 10);
    EXPECT_EQ(pagine(), 2) << "counted again within one generation";
    CAdoSqlSession sessione(m_shop->Db());
    QtrDataGeneration::Raise(sessione);
    // Once the generation rises, the list is counted again: 5 products at 2 to a page make 3
    // pages.
    EXPECT_EQ(pagine(), 3);
    CacheNegozio::SetEnabled(false);
    CacheNegozio::Svuota();
}

// ------------------------------------------------------------ photos and files

TEST_P(CatalogoDb, PhotoAndFileChecks)
{
    m_shop->WriteSiteFile("/images/prodotti/15.gif");
    m_shop->WriteSiteFile("/images/prodotti/16.jpg");
    m_shop->WriteSiteFile("/images/prodotti/16.gif");
    m_shop->WriteSiteFile("/images/prodotti/files/a15_manuale.pdf");
    m_shop->WriteSiteFile("/images/categorie/it/3.jpg");
    Catalogo* c = Pagina();
    // 15 has a GIF, so the photo is found, and the thumbnail path is the same file name under th/.
    c->IDProdotto = 15;
    EXPECT_TRUE(c->ControlloFotoProdotti());
    EXPECT_EQ(c->PercorsoFotoProdotto, "/images/prodotti/15.gif");
    EXPECT_EQ(c->PercorsoThumbnailProdotto, "/images/prodotti/th/15.gif");
    // 16 has both a JPG and a GIF; the JPG is the one expected.
    c->IDProdotto = 16;
    EXPECT_TRUE(c->ControlloFotoProdotti());
    EXPECT_EQ(c->PercorsoFotoProdotto, "/images/prodotti/16.jpg");
    // 17 has no photo, so the check returns false and the path of the last photo found stays.
    c->IDProdotto = 17;
    EXPECT_FALSE(c->ControlloFotoProdotti());
    EXPECT_EQ(c->PercorsoFotoProdotto, "/images/prodotti/16.jpg");

    c->IDProdotto = 15;
    // The file name is asked for in capitals and found in lower case, after "a" and the product's
    // ID.
    EXPECT_TRUE(c->ControlloFileProdotti("MANUALE"));
    EXPECT_EQ(c->PercorsoFileProdotto, "/images/prodotti/files/a15_manuale.pdf");
    // A name that climbs out of the folder finds nothing and clears the path.
    EXPECT_FALSE(c->ControlloFileProdotti("../manuale"));
    EXPECT_EQ(c->PercorsoFileProdotto, "");

    // There is no English icon for category 3, so the default language's icon is taken.
    c->IDCategoria = 3;
    Set("CodiceLingua", "en");
    EXPECT_TRUE(c->ControlloFotoCategorie());   // the default language's icon
    EXPECT_EQ(c->PercorsoFotoCategoria, "/images/categorie/it/3.jpg");
    c->PercorsoFotoCategoria.clear();
    // Language codes that climb out of the folder find no icon.
    Set("CodiceLingua", "../../prodotti");
    Set("CodiceLinguaPredefinita", "../../prodotti");
    EXPECT_FALSE(c->ControlloFotoCategorie());
}

// ------------------------------------------------------------ frame and script

TEST_P(CatalogoDb, ASharedConnectionMustBeHandedOver)
{
    // With a shared connection the catalogue has none of its own. Reading throws until SetConn
    // hands one over, and freeing twice leaves that connection open.
    Prodotto(15, 3, 10);
    Set("ShareConn", true);
    Catalogo* c = Pagina();
    EXPECT_THROW(c->LeggiProdotto(15), std::runtime_error);
    c->SetConn(&m_shop->Db());
    EXPECT_TRUE(c->LeggiProdotto(15));
    c->Free();
    c->Free();
    EXPECT_TRUE(m_shop->Db().IsOpen());
}

TEST_P(CatalogoDb, PagesReachTheCatalogueByItsNames)
{
    Prodotto(15, 3, 10);
    Set("IDCategoriaProdotti", 3);
    Catalogo* c = Pagina();
    // The script reaches the catalogue by its member names. CppOwnership keeps the engine from
    // deleting the object the test still holds.
    QJSEngine engine;
    QJSEngine::setObjectOwnership(c, QJSEngine::CppOwnership);
    engine.globalObject().setProperty("Catalogo", engine.newQObject(c));
    const QJSValue risultato = engine.evaluate(
        "var righe = [];"
        "if (Catalogo.ApriPaginaProdotti()) {"
        "  do { righe.push(Catalogo.NomeProdotto + ' ' + Catalogo.FPrezzoProdotto + ' ' + Catalogo.LimiteQuantita1"
        "                  + ' ' + Catalogo.PrezzoPromo1); }"
        "  while (Catalogo.LeggiProdottoSuccessivo());"
        "  Catalogo.ChiudiPaginaProdotti(); }"
        "Catalogo.IDProdotto = 15;"
        "righe.join(';') + '|' + Catalogo.ControlloFotoProdotti() + '|' + Catalogo.LeggiTaglia(1)");
    ASSERT_FALSE(risultato.isError()) << risultato.toString().toStdString();
    // One product with no tiers, so LimiteQuantita1 is 0 and PrezzoPromo1 is -1. No photo and no
    // size table give false and an empty text.
    EXPECT_EQ(risultato.toString(), "Prodotto 15 10.00 0 -1|false|");
}

// Every case runs once on SQLite and once on PostgreSQL, named after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, CatalogoDb,
                         ::testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                         [](const auto& info) { return CAdoTestDatabase::EngineName(info.param); });

} // namespace
