/*
 * Checks how the shop handles an order posted offline from a CD edition's viewer. SetUp starts the
 * shop with prices net of VAT, one product, one member, and a stored fingerprint of that member's
 * credential. Post sends a form to aggiornaordinicd.asp with the member ID and credential in front
 * of the caller's own fields, and returns the reply text. The test posts an order header and a
 * line full of made-up payment, invoice, price and VAT values. It then checks that the shop kept
 * its own values and priced the line from its catalogue, and that a later line is refused once the
 * order is paid.
 */
#include "platform/utilities/QtrCipher.h"
#include "server/host/testing/CHttpTestClient.h"
#include "tests/road/RoadShop.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QUrlQuery>

namespace {

// Only the SHA-256 hex of this text is stored on the shop (CredenzialiCD.Impronta), so the plain
// credential appears only in the posted forms.
const QString kCredential = QStringLiteral("credenziale-cd-di-ada-0001");

// An order taken offline in a CD edition's viewer reaches the shop
// through its page aggiornaordinicd.asp: the member holds his CD's
// credential and posts whatever columns he likes.
class OfflineOrderRoad : public testing::Test
{
protected:
    void SetUp() override
    {
        shop.Start();
        // Prices net of VAT; a mug at 24.90 with 22 percent VAT.
        shop.Execute("UPDATE Configurazione SET FlagBonifico=1, FlagPrezziIvaCompresa=0, IVASpedizioni=22");
        shop.Execute("INSERT INTO Prodotti (ID, IDProdottoBase, Codice, Ordine, IVA, Peso, Attivo) "
                     "VALUES (701, 0, 'TAZ701', 1, 22, 0.4, 1)");
        // The product name is stored through Encrypt, as the shop keeps its text columns, while
        // the order line's Nome at the end is compared as plain text.
        shop.Execute("INSERT INTO ProdottiLingue (ID, IDProdotto, CodiceLingua, Nome, Prezzo) VALUES (701, 701, 'it', ?, 24.90)",
                     {Encrypt("Tazza grande")});
        shop.Execute("INSERT INTO Clienti (ID, IDGruppo, TipoUtente, UserID, Nome) VALUES (77, 0, 1, 'ada', 'Ada')");
        shop.Execute("INSERT INTO CredenzialiCD (ID, IDCliente, Impronta) VALUES (1, 77, ?)",
                     {QString::fromLatin1(QCryptographicHash::hash(kCredential.toUtf8(), QCryptographicHash::Sha256).toHex())});
    }

    // Returns the reply body; the member ID and credential always come first, followed by the
    // caller's fields in their given order.
    QString Post(const QList<QPair<QString, QString>>& fields)
    {
        QUrlQuery form;
        form.addQueryItem("PF_IDUtente", "77");
        form.addQueryItem("PF_Credenziale", kCredential);
        for (const auto& [name, value] : fields)
            form.addQueryItem(name, value);
        CHttpTestClient viewer(shop.Port());
        const CHttpTestReply reply = viewer.Post("/aggiornaordinicd.asp", "application/x-www-form-urlencoded",
                                                 form.toString(QUrl::FullyEncoded).replace("+", "%2B").toUtf8());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_EQ(reply.status, 200);
        return QString::fromUtf8(reply.body);
    }

    double Number(const QString& sql, const QVariantList& params = {}) const { return shop.Value(sql, params).toDouble(); }

    RoadShop shop;
};

TEST_F(OfflineOrderRoad, TheShopPricesTheOrderItselfAndTakesNoPaymentFromTheViewer)
{
    const QString order = Post({{"PF_TableName", "Ordini"}, {"IDCliente", "77"}, {"Nome", "Ada"},
                                {"TipoPagamento", "Bonifico"}, {"Data", "01/12/2026 10:00:00"},
                                {"Pagato", "1"}, {"AutorizzazioneCartaCredito", "AUT-OFFLINE-1"},
                                {"NumeroFattura", "12"}, {"Stati", "3"}, {"SpeseSpedizione", "0"},
                                {"ImportoMerci", "0.1"}, {"ImportoTotale", "0.1"}, {"ImportoTotaleInEuro", "0.1"}});
    ASSERT_TRUE(order.startsWith("OK ")) << order.toStdString();
    // The reply reads "OK <id>"; mid(3, 10) takes up to ten digits, e.g. "OK 1000000011" gives
    // 1000000011, which must lie in the shop's own range above one billion.
    const qint32 id = order.mid(3, 10).toInt();
    ASSERT_GT(id, 1000000000);
    // Every value here except the product and quantity is made up; the shop must replace the
    // price, VAT and name from its catalogue and ignore QuantitaEvasa.
    const QString line = Post({{"PF_TableName", "OrdiniDettaglio"}, {"IDOrdine", QString::number(id)},
                               {"IDProdotto", "701"}, {"Quantita", "10"}, {"Prezzo", "0.01"}, {"Iva", "0"},
                               {"Nome", "Regalo"}, {"QuantitaEvasa", "10"}});
    ASSERT_TRUE(line.startsWith("OK ")) << line.toStdString();

    // What the viewer may not say is the shop's own.
    EXPECT_EQ(Number("SELECT COALESCE(Pagato, 0) FROM Ordini WHERE ID=?", {id}), 0);
    EXPECT_EQ(shop.Value("SELECT COALESCE(AutorizzazioneCartaCredito, '') FROM Ordini WHERE ID=?", {id}).toString(), "");
    EXPECT_EQ(Number("SELECT COALESCE(NumeroFattura, 0) FROM Ordini WHERE ID=?", {id}), 0);
    EXPECT_EQ(shop.Value("SELECT COALESCE(Stati, '') FROM Ordini WHERE ID=?", {id}).toString(), "");
    EXPECT_EQ(shop.Value("SELECT Nome FROM Ordini WHERE ID=?", {id}).toString(), "Ada");
    // The line at the catalogue's price and name, the figures worked out
    // from it: 10 x 24.90 = 249.00, VAT 22 percent 54.78.
    EXPECT_DOUBLE_EQ(Number("SELECT Prezzo FROM OrdiniDettaglio WHERE IDOrdine=?", {id}), 24.90);
    EXPECT_DOUBLE_EQ(Number("SELECT Quantita FROM OrdiniDettaglio WHERE IDOrdine=?", {id}), 10);
    EXPECT_DOUBLE_EQ(Number("SELECT Iva FROM OrdiniDettaglio WHERE IDOrdine=?", {id}), 22);
    EXPECT_DOUBLE_EQ(Number("SELECT COALESCE(QuantitaEvasa, 0) FROM OrdiniDettaglio WHERE IDOrdine=?", {id}), 0);
    EXPECT_EQ(shop.Value("SELECT Nome FROM OrdiniDettaglio WHERE IDOrdine=?", {id}).toString(), "Tazza grande");
    EXPECT_DOUBLE_EQ(Number("SELECT ImportoMerci FROM Ordini WHERE ID=?", {id}), 249.00);
    // Shipping is read back from the shop, not fixed. With 5.00 shipping the expected VAT would be
    // 54.78 + 1.10 = 55.88, and the 0.006 tolerance absorbs cent rounding.
    const double spedizione = Number("SELECT ImportoSpedizione FROM Ordini WHERE ID=?", {id});
    EXPECT_NEAR(Number("SELECT ImportoIVA FROM Ordini WHERE ID=?", {id}), 54.78 + spedizione * 0.22, 0.006);
    EXPECT_NEAR(Number("SELECT ImportoTotale FROM Ordini WHERE ID=?", {id}),
                249.00 + spedizione + Number("SELECT ImportoIVA FROM Ordini WHERE ID=?", {id}), 0.006);

    // Once the shop marks it paid, the CD adds nothing to it.
    shop.Execute("UPDATE Ordini SET Pagato=1 WHERE ID=?", {id});
    const QString late = Post({{"PF_TableName", "OrdiniDettaglio"}, {"IDOrdine", QString::number(id)},
                               {"IDProdotto", "701"}, {"Quantita", "1"}});
    EXPECT_TRUE(late.startsWith("Richiesta rifiutata")) << late.toStdString();
    // The count stays at the one line accepted earlier, so the refusal wrote nothing.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM OrdiniDettaglio WHERE IDOrdine=?", {id}), 1);
}

} // namespace
