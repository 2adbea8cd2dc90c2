/*
 * Runs the Aggiornamento endpoint's offline-CD methods through simulated POST pages, once on
 * SQLite and once on PostgreSQL. OfflineShop seeds three customers, products, permissions, orders,
 * credentials and photos. Post invokes one endpoint method by name with the customer and
 * credential fields, and Fetched repeats ScaricaDatiCD, following record versions, to list every
 * ID a customer receives. OfflineSync checks what each customer may see and how offline orders are
 * priced and numbered. OfflineHostile sends each bad request in kHostile and checks that no "OK"
 * comes back and that no row counts change.
 */
#include "platform/testing/QtPrinters.h"
#include "recordset/sync/CSyncTags.h"
#include "server/core/testing/CQtrTestShop.h"
#include "server/sync/Aggiornamento.h"
#include "server/sync/AggiornamentoCD.h"
#include "server/sync/AggiornamentoRecord.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace {

using Fields = QList<QPair<QString, QString>>;

// Only their Impronta is stored in CredenzialiCD; the texts are sent in PF_Credenziale.
const QString kRossi = QStringLiteral("credenziale-di-rossi-0001");
const QString kAgente = QStringLiteral("credenziale-dell-agente-02");
const QString kBianchi = QStringLiteral("credenziale-di-bianchi-003");

// The offline catalogue of two customers: Rossi (10, group 1) and the agent
// 30 who serves Bianchi (20, group 2). Product 101 is hidden from group 1,
// product 102 lies in category 2 (hidden from group 2) and in category 1.
class OfflineShop
{
public:
    explicit OfflineShop(CAdoConnection::Engine engine) : m_shop(engine)
    {
        m_shop.AddBasics();
        auto add = [this](const char* table, QVariantMap row) { m_shop.Insert(table, row); };
        // Rossi's stored Password, "hash-rossi", is what NoCredentialColumnEverLeaves makes sure
        // is never sent.
        add("Clienti", {{"ID", 10}, {"IDGruppo", 1}, {"UserID", "rossi"}, {"Password", "hash-rossi"}, {"VersioneRecord", 3}});
        add("Clienti", {{"ID", 30}, {"IDGruppo", 1}, {"TipoUtente", 3}, {"UserID", "agente"}, {"VersioneRecord", 5}});
        // IDAgente 30 lets the agent both see Bianchi's rows and post on Bianchi's behalf.
        add("Clienti", {{"ID", 20}, {"IDGruppo", 2}, {"IDAgente", 30}, {"UserID", "bianchi"}, {"VersioneRecord", 4}});
        for (int id : {1, 2})
            add("Categorie", {{"ID", id}, {"VersioneRecord", id}});
        for (int id : {100, 101, 102})
            add("Prodotti", {{"ID", id}, {"Codice", QString("P%1").arg(id)}, {"VersioneRecord", id - 90},
                             {"VersioneFoto", id - 99}});
        int link = 1;
        // Product 102 is linked to both categories, so a block on category 2 alone does not hide
        // it.
        for (auto [c, p] : {std::pair{1, 100}, {1, 101}, {1, 102}, {2, 102}})
            add("CategorieProdotti", {{"ID", link++}, {"IDCategoria", c}, {"IDProdotto", p}, {"VersioneRecord", 1}});
        add("Permessi", {{"ID", 1}, {"Tipo", 1}, {"IDRecord", 101}, {"IDGruppo", 1}, {"IDUtente", -1}, {"VersioneRecord", 1}});
        add("Permessi", {{"ID", 2}, {"Tipo", 0}, {"IDRecord", 2}, {"IDGruppo", 2}, {"IDUtente", -1}, {"VersioneRecord", 1}});
        // Orders 900 and 901 are not Modificato, so they act as orders already downloaded and take
        // no new lines.
        add("Ordini", {{"ID", 900}, {"IDCliente", 10}, {"NumOrdine", "A900"}, {"VersioneRecord", 1}});
        add("Ordini", {{"ID", 901}, {"IDCliente", 20}, {"NumOrdine", "A901"}, {"VersioneRecord", 2}});
        // Rossi's order as the CD sent it, and one the shop has since marked paid.
        add("Ordini", {{"ID", 902}, {"IDCliente", 10}, {"NumOrdine", "A902"}, {"Modificato", 1}, {"VersioneRecord", 2}});
        add("Ordini", {{"ID", 903}, {"IDCliente", 10}, {"NumOrdine", "A903"}, {"Modificato", 1}, {"Pagato", 1},
                       {"VersioneRecord", 3}});
        // Product 100 sells at 24.90 net, VAT 22 percent.
        m_shop.Db().Execute("UPDATE Prodotti SET Attivo=1, IVA=22, Peso=0.5, IDProdottoBase=0");
        for (int id : {100, 101, 102})
            add("ProdottiLingue", {{"ID", id}, {"IDProdotto", id}, {"CodiceLingua", "it"}, {"Prezzo", 24.90}});
        // The fingerprint of each credential is stored, never the text sent in the requests.
        add("CredenzialiCD", {{"ID", 1}, {"IDCliente", 10}, {"Impronta", AggiornamentoCD::Impronta(kRossi)}});
        add("CredenzialiCD", {{"ID", 2}, {"IDCliente", 30}, {"Impronta", AggiornamentoCD::Impronta(kAgente)}});
        add("CredenzialiCD", {{"ID", 3}, {"IDCliente", 20}, {"Impronta", AggiornamentoCD::Impronta(kBianchi)}});
        // Each credential column gets a recognisable value, so a leak would show up in the
        // downloaded text.
        m_shop.Db().Execute("UPDATE Configurazione SET CodiceUtente='negozio', Password='x', CodiceEsercente='M', "
                            "TID='T', UserIDProxy='u', PasswordProxy='p', RagioneSociale='Bottega', VersioneRecord=1, "
                            "FlagPrezziIvaCompresa=0");
        // A 2050-byte photo of 'j' bytes and a 100-byte thumbnail of 't' bytes, so the tests can
        // tell the two apart by size and content.
        m_shop.WriteSiteFile("/images/prodotti/100.jpg", QByteArray(2050, 'j'));
        m_shop.WriteSiteFile("/images/prodotti/th/100.jpg", QByteArray(100, 't'));
    }

    QByteArray Post(const char* method, qint32 customer, const QString& credential, const Fields& fields)
    {
        // Each request uses a fresh page, so no form field or response carries over between calls.
        auto page = m_shop.NewPage();
        page->TestRequest().SetMethod("POST");
        page->TestRequest().AddForm("PF_IDUtente", QString::number(customer));
        page->TestRequest().AddForm("PF_Credenziale", credential);
        for (const auto& [name, value] : fields)
            page->TestRequest().AddForm(name, value);
        // The endpoint is created by its registered name and the method called by name; the EXPECT
        // fails if that method does not exist.
        auto* endpoint = page->Create<Aggiornamento>("QTR50.Aggiornamento");
        EXPECT_TRUE(QMetaObject::invokeMethod(endpoint, method));
        // Freed before the response is read, so its output is complete.
        endpoint->Free();
        return page->TestResponse().Bytes();
    }

    // Every ID ScaricaDatiCD hands out for the table, following versions.
    QStringList Fetched(qint32 customer, const QString& credential, const QString& table)
    {
        QStringList ids;
        QString version = "0";
        // Limited to 20 requests, so a server that keeps answering "OK" cannot hang the test.
        for (int guard = 0; guard < 20; ++guard) {
            QString reply = QString::fromUtf8(Post("ScaricaDatiCD", customer, credential,
                                                   {{"PF_TableName", table}, {"PF_VersioneRecord", version}}));
            // Any other reply, such as "EOF", ends the listing.
            if (!reply.startsWith("OK"))
                break;
            QString id, name, value;
            // Each reply carries one record; its VersioneRecord becomes the next request's
            // PF_VersioneRecord.
            CSyncTags::GetTagValue(reply, "IDRec", &id);
            ids << id;
            while (CSyncTags::GetTagValue(reply, "FieldName", &name) && CSyncTags::GetTagValue(reply, "FieldValue", &value))
                if (name == "VersioneRecord")
                    version = value;
        }
        return ids;
    }

    QVariant Value(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery query = m_shop.Db().Run(sql, params);
        // A query that returns no row yields a null QVariant.
        return query.next() ? query.value(0) : QVariant();
    }

    CQtrTestShop m_shop;
};

class OfflineSync : public testing::TestWithParam<CAdoConnection::Engine>, public OfflineShop
{
protected:
    OfflineSync() : OfflineShop(GetParam()) {}
};

TEST_P(OfflineSync, EachCustomerGetsOnlyTheRowsItMaySee)
{
    // Rossi's group 1 is denied product 101.
    EXPECT_EQ(Fetched(10, kRossi, "Prodotti"), QStringList({"100", "102"}));
    EXPECT_EQ(Fetched(10, kRossi, "Ordini"), QStringList({"900", "902", "903"}));
    EXPECT_EQ(Fetched(10, kRossi, "Clienti"), QStringList({"10"}));
    // The agent sees for its customers: Bianchi's group may see 101, and
    // 102 through category 1.
    EXPECT_EQ(Fetched(30, kAgente, "Clienti"), QStringList({"20", "30"}));
    EXPECT_EQ(Fetched(30, kAgente, "Prodotti"), QStringList({"100", "101", "102"}));
    // The agent's only customer is Bianchi, so Rossi's orders are not sent.
    EXPECT_EQ(Fetched(30, kAgente, "Ordini"), QStringList({"901"}));
    EXPECT_EQ(Fetched(30, kAgente, "Categorie"), QStringList({"1", "2"}));
    // EliminaDatiCD is expected to answer with the same visible IDs, comma-separated after "OK".
    EXPECT_EQ(QString::fromUtf8(Post("EliminaDatiCD", 10, kRossi, {{"PF_TableName", "Prodotti"}, {"PF_StartID", "0"}})),
              "OK100,102");
}

TEST_P(OfflineSync, NoCredentialColumnEverLeaves)
{
    const QString settings = QString::fromUtf8(Post("ScaricaDatiCD", 10, kRossi, {{"PF_TableName", "Configurazione"}, {"PF_VersioneRecord", "0"}}));
    ASSERT_TRUE(settings.startsWith("OK")) << settings.toStdString();
    EXPECT_TRUE(settings.contains("Bottega"));
    // "Password" and "TID" are searched inside their FieldName tags, so other text containing
    // those letters does not trigger a false match.
    for (const char* column : {"CodiceUtente", "<FieldName>Password<", "CodiceEsercente", "<FieldName>TID<", "UserIDProxy", "PasswordProxy"})
        EXPECT_FALSE(settings.contains(column)) << column;
    const QString customer = QString::fromUtf8(Post("ScaricaDatiCD", 10, kRossi, {{"PF_TableName", "Clienti"}, {"PF_VersioneRecord", "0"}}));
    EXPECT_TRUE(customer.contains("rossi"));
    EXPECT_FALSE(customer.contains("hash-rossi"));
    // Tables that are never sent answer "EOF", as an empty table would.
    for (const char* never : {"CredenzialiCD", "StatoOrdini", "PagamentiCarta", "RecordsEliminati"})
        EXPECT_EQ(Post("ScaricaDatiCD", 10, kRossi, {{"PF_TableName", never}, {"PF_VersioneRecord", "0"}}), "EOF") << never;
}

TEST_P(OfflineSync, PhotosGoInWholeBlocksOfTheirOwnBytes)
{
    // Bianchi sees product 102 through category 1, but one hidden category
    // withholds its photo: 100 and 101 go.
    EXPECT_EQ(Fetched(20, kBianchi, "Prodotti"), QStringList({"100", "101", "102"}));
    const QByteArray reply = Post("ScaricaImmagini", 20, kBianchi, {{"PF_Immagine", "Prodotti"}, {"PF_VersioneRecord", "0"}});
    ASSERT_TRUE(reply.startsWith("OK ")) << reply.left(80).toStdString();
    EXPECT_EQ(reply.mid(3, 40), "0000000002000000010000000000010000002050");
    // The reply is 43 bytes of "OK " and its header, then the photo padded to whole blocks of 1025
    // bytes: three blocks for the 2050-byte photo.
    EXPECT_EQ(reply.size(), 43 + 3 * 1025);
    EXPECT_EQ(reply.mid(43, 2050), QByteArray(2050, 'j'));
    // The padding after the photo's own bytes is zero bytes only.
    EXPECT_EQ(reply.mid(43 + 2050), QByteArray(1025 * 3 - 2050, '\0'));
    const QByteArray thumb = Post("ScaricaImmagini", 10, kRossi, {{"PF_Immagine", "ProdottiTh"}, {"PF_VersioneRecord", "0"}});
    // The 100-byte thumbnail fits in one block.
    EXPECT_EQ(thumb.size(), 43 + 1025);
}

TEST_P(OfflineSync, AnOfflineOrderAndItsLineGetNewIdsInOneGo)
{
    // The posted ID 5 is the CD's own number; the shop hands out a fresh one.
    const QString order = QString::fromUtf8(Post("AggiornaOrdiniDaCD", 10, kRossi,
        {{"PF_TableName", "Ordini"}, {"ID", "5"}, {"IDCliente", "10"}, {"Data", "15/03/2004 10:00:00"}, {"Nome", "Ada"}}));
    ASSERT_TRUE(order.startsWith("OK ")) << order.toStdString();
    const QStringList words = order.split(' ');
    ASSERT_EQ(words.size(), 3);
    const qint64 id = words[1].toLongLong();
    EXPECT_EQ(words[1].size(), 10);
    EXPECT_GT(id, 1000000000) << "offline orders are the shop's rows";
    // The order number is the year and month of the posted Data followed by the new ID.
    EXPECT_EQ(words[2], "200403" + QString::number(id));
    // Modificato stays 1, so the order still takes lines from the CD.
    EXPECT_EQ(Value("SELECT Modificato FROM Ordini WHERE ID=?", {id}).toInt(), 1);
    EXPECT_EQ(Value("SELECT NumOrdine FROM Ordini WHERE ID=?", {id}).toString(), words[2]);

    const QString line = QString::fromUtf8(Post("AggiornaOrdiniDaCD", 10, kRossi,
        {{"PF_TableName", "OrdiniDettaglio"}, {"IDOrdine", QString::number(id)}, {"IDProdotto", "100"}, {"Quantita", "2"}}));
    ASSERT_TRUE(line.startsWith("OK ")) << line.toStdString();
    // A line's reply has no order number: just "OK" and the line's ID.
    EXPECT_EQ(line.split(' ').size(), 2);
    const QString second = QString::fromUtf8(Post("AggiornaOrdiniDaCD", 10, kRossi,
        {{"PF_TableName", "Ordini"}, {"IDCliente", "10"}}));
    // A second order gets an ID of its own.
    EXPECT_NE(second.split(' ').value(1), words[1]);
}

// The viewer may say what the customer chose; payment, authorisation,
// invoice, states, prices and amounts are the shop's own, and each line
// prices the whole order again as the basket does.
TEST_P(OfflineSync, TheShopPricesAnOfflineOrderAndTakesNoPaymentFromIt)
{
    const QString order = QString::fromUtf8(Post("AggiornaOrdiniDaCD", 10, kRossi,
        {{"PF_TableName", "Ordini"}, {"IDCliente", "10"}, {"TipoPagamento", "Bonifico"}, {"Pagato", "1"},
         {"AutorizzazioneCartaCredito", "AUT-OFFLINE-1"}, {"NumeroFattura", "7"}, {"Stati", "2"},
         {"ImportoTotale", "0.1"}, {"SpeseSpedizione", "0"}, {"Cambio", "9"}}));
    ASSERT_TRUE(order.startsWith("OK ")) << order.toStdString();
    const qint64 id = order.split(' ').value(1).toLongLong();
    EXPECT_EQ(Value("SELECT COALESCE(Pagato, 0) FROM Ordini WHERE ID=?", {id}).toInt(), 0);
    EXPECT_EQ(Value("SELECT COALESCE(AutorizzazioneCartaCredito, '') FROM Ordini WHERE ID=?", {id}).toString(), "");
    EXPECT_EQ(Value("SELECT COALESCE(NumeroFattura, 0) FROM Ordini WHERE ID=?", {id}).toInt(), 0);
    EXPECT_EQ(Value("SELECT COALESCE(Stati, '') FROM Ordini WHERE ID=?", {id}).toString(), "");
    // The posted Cambio of 9 is dropped and the shop's own value is stored instead.
    EXPECT_DOUBLE_EQ(Value("SELECT Cambio FROM Ordini WHERE ID=?", {id}).toDouble(), 1.0);
    // With no lines yet, the order's total is zero whatever amount was posted.
    EXPECT_DOUBLE_EQ(Value("SELECT ImportoTotale FROM Ordini WHERE ID=?", {id}).toDouble(), 0.0);

    // Each of the two lines prices the whole order again, so the totals cover quantities 10 and 2.
    for (const char* quantity : {"10", "2"}) {
        const QString line = QString::fromUtf8(Post("AggiornaOrdiniDaCD", 10, kRossi,
            {{"PF_TableName", "OrdiniDettaglio"}, {"IDOrdine", QString::number(id)}, {"IDProdotto", "100"},
             {"Quantita", quantity}, {"Prezzo", "0.01"}, {"Iva", "0"}, {"QuantitaEvasa", quantity}}));
        ASSERT_TRUE(line.startsWith("OK ")) << line.toStdString();
    }
    // Both lines are stored at the shop's price and VAT, not at the posted Prezzo and Iva, and
    // QuantitaEvasa is dropped.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OrdiniDettaglio WHERE IDOrdine=? AND Prezzo>24.89 AND Prezzo<24.91 "
                    "AND Iva=22 AND COALESCE(QuantitaEvasa, 0)=0", {id}).toInt(), 2);
    // 12 x 24.90 = 298.80; VAT 22 percent 65.74.
    EXPECT_DOUBLE_EQ(Value("SELECT ImportoMerci FROM Ordini WHERE ID=?", {id}).toDouble(), 298.80);
    EXPECT_NEAR(Value("SELECT ImportoIVA FROM Ordini WHERE ID=?", {id}).toDouble(), 65.74, 0.001);
    // 298.80 plus 65.736 rounded to 65.74 gives 364.54.
    EXPECT_NEAR(Value("SELECT ImportoTotale FROM Ordini WHERE ID=?", {id}).toDouble(), 364.54, 0.001);
    EXPECT_EQ(Value("SELECT COALESCE(Pagato, 0) FROM Ordini WHERE ID=?", {id}).toInt(), 0);
}

TEST_P(OfflineSync, AShopDatabaseOlderThanTheCredentialsTakesThemFromTheSiteUpdate)
{
    // Without the table, no credential can be checked and every request is refused.
    m_shop.Db().Execute("DROP TABLE CredenzialiCD");
    EXPECT_EQ(Post("ScaricaDatiCD", 10, kRossi, {{"PF_TableName", "Prodotti"}}), "Credenziale non valida");
    // Writing the row through AggiornamentoRecord, as a site update does, makes the credential
    // work again.
    AggiornamentoRecord(m_shop.Db()).Aggiorna(
        "CredenzialiCD", {{"ID", "7"}, {"IDCliente", "10"}, {"Impronta", AggiornamentoCD::Impronta(kRossi)}});
    EXPECT_TRUE(Post("ScaricaDatiCD", 10, kRossi, {{"PF_TableName", "Prodotti"}}).startsWith("OK"));
}

// Requests that must change nothing and get no "OK".
struct HostileCase
{
    const char* name;
    const char* method;
    qint32 customer;
    const char* credential;
    Fields fields;
};

// Kept as a const char* copy of kRossi because HostileCase holds plain C strings.
const char* const kRossiText = "credenziale-di-rossi-0001";

const HostileCase kHostile[] = {
    {"NoCredential", "ScaricaDatiCD", 10, "", {{"PF_TableName", "Prodotti"}}},
    {"WrongCredential", "ScaricaDatiCD", 10, "credenziale-sbagliata-0000", {{"PF_TableName", "Prodotti"}}},
    {"AnotherCustomersCredential", "ScaricaDatiCD", 20, kRossiText, {{"PF_TableName", "Ordini"}}},
    {"CustomerNotANumber", "ScaricaDatiCD", -1, kRossiText, {{"PF_TableName", "Ordini"}}},
    {"UnknownTable", "ScaricaDatiCD", 10, kRossiText, {{"PF_TableName", "Utenti"}}},
    {"TableAsSql", "EliminaDatiCD", 10, kRossiText, {{"PF_TableName", "Prodotti; DELETE FROM Prodotti"}, {"PF_StartID", "0"}}},
    {"StartIdAsSql", "EliminaDatiCD", 10, kRossiText, {{"PF_TableName", "Prodotti"}, {"PF_StartID", "0 OR 1=1"}}},
    {"VersionAsSql", "ScaricaDatiCD", 10, kRossiText, {{"PF_TableName", "Prodotti"}, {"PF_VersioneRecord", "0) OR (1=1"}}},
    {"OrderForAnotherCustomer", "AggiornaOrdiniDaCD", 10, kRossiText, {{"PF_TableName", "Ordini"}, {"IDCliente", "20"}}},
    {"LineOnAnotherCustomersOrder", "AggiornaOrdiniDaCD", 10, kRossiText, {{"PF_TableName", "OrdiniDettaglio"}, {"IDOrdine", "901"}}},
    {"RowOfAnotherTable", "AggiornaOrdiniDaCD", 10, kRossiText, {{"PF_TableName", "Clienti"}, {"IDGruppo", "1"}}},
    {"UnknownColumn", "AggiornaOrdiniDaCD", 10, kRossiText, {{"PF_TableName", "Ordini"}, {"IDCliente", "10"}, {"Inesistente", "1"}}},
    // A line goes only to an order still as the CD sent it, for a product
    // the customer may buy, in a quantity the basket takes.
    {"LineOnAPaidOrder", "AggiornaOrdiniDaCD", 10, kRossiText,
     {{"PF_TableName", "OrdiniDettaglio"}, {"IDOrdine", "903"}, {"IDProdotto", "100"}, {"Quantita", "1"}}},
    {"LineOnAnOrderDownloaded", "AggiornaOrdiniDaCD", 10, kRossiText,
     {{"PF_TableName", "OrdiniDettaglio"}, {"IDOrdine", "900"}, {"IDProdotto", "100"}, {"Quantita", "1"}}},
    {"LineOfAProductHiddenFromTheCustomer", "AggiornaOrdiniDaCD", 10, kRossiText,
     {{"PF_TableName", "OrdiniDettaglio"}, {"IDOrdine", "902"}, {"IDProdotto", "101"}, {"Quantita", "1"}}},
    {"LineOfNoQuantity", "AggiornaOrdiniDaCD", 10, kRossiText,
     {{"PF_TableName", "OrdiniDettaglio"}, {"IDOrdine", "902"}, {"IDProdotto", "100"}, {"Quantita", "0"}}},
    {"PhotoKindUnknown", "ScaricaImmagini", 10, kRossiText, {{"PF_Immagine", "../../db"}, {"PF_VersioneRecord", "0"}}},
};

// Gives each case its own name in gtest's output.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class OfflineHostile : public testing::TestWithParam<std::tuple<CAdoConnection::Engine, HostileCase>>,
                       public OfflineShop
{
protected:
    OfflineHostile() : OfflineShop(std::get<0>(GetParam())) {}
};

TEST_P(OfflineHostile, IsRefusedAndChangesNothing)
{
    const HostileCase& c = std::get<1>(GetParam());
    // The counts are taken before the request, so any insert or delete it caused shows up as a
    // difference.
    const qint64 orders = Value("SELECT COUNT(*) FROM Ordini").toLongLong();
    const qint64 customers = Value("SELECT COUNT(*) FROM Clienti").toLongLong();
    const qint64 lines = Value("SELECT COUNT(*) FROM OrdiniDettaglio").toLongLong();
    const QByteArray reply = Post(c.method, c.customer, QString::fromUtf8(c.credential), c.fields);
    EXPECT_FALSE(reply.startsWith("OK")) << reply.toStdString();
    // A refusal must not reveal the other orders' IDs either.
    EXPECT_FALSE(reply.contains("900") || reply.contains("901")) << reply.toStdString();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Ordini").toLongLong(), orders);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Clienti").toLongLong(), customers);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OrdiniDettaglio").toLongLong(), lines);
    // The three products must survive, including against the SQL posted as a table name.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Prodotti").toLongLong(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, OfflineSync, testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                         [](const auto& info) { return CAdoTestDatabase::EngineName(info.param); });
INSTANTIATE_TEST_SUITE_P(Requests, OfflineHostile,
                         testing::Combine(testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                                          testing::ValuesIn(kHostile)),
                         [](const auto& info) {
                             // Each test is named after its case and engine, for example
                             // "NoCredential_" followed by the engine's name.
                             return std::string(std::get<1>(info.param).name) + "_"
                                    + CAdoTestDatabase::EngineName(std::get<0>(info.param));
                         });

} // namespace
