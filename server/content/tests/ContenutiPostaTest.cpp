/*
 * Tests how content pages send mail. Form submissions (InviaModulo) and article referrals
 * (SegnalazioneArticolo) are posted through a test page to a local SMTP test server. The messages
 * it captured are then checked for envelope sender, recipient, Reply-To, subject and body. The
 * PostaDb fixture seeds form 9 with its fields and option, customer 50 and the message texts. It
 * also points the mail server setting at the test server, and TearDown points it back at
 * localhost:25. Each Pagina call builds a fresh request while the Session carries over, and
 * NuovaSessione clears the Session's send count.
 */
#include "server/content/Contenuti.h"
#include "server/content/ContenutiPosta.h"
#include "server/content/tests/ContenutiFixture.h"
#include "server/core/Funzioni.h"
#include "server/core/QtrLimitiVisitatori.h"

#include "platform/mail/tests/SmtpTestServer.h"

#include <QJsonArray>

namespace {

// Headers arrive as [name, value] pairs; the first pair whose name matches without regard to case
// wins, and a missing header gives an empty QString.
QString Intestazione(const QJsonObject& messaggio, const QString& nome)
{
    for (const auto& h : messaggio["headers"].toArray())
        if (h.toArray()[0].toString().compare(nome, Qt::CaseInsensitive) == 0)
            return h.toArray()[1].toString();
    return QString();
}

QString Corpo(const QJsonObject& messaggio)
{
    QString corpo = messaggio["body"].toString();
    // SMTP bodies use CRLF; turning them into LF lets the expected texts be written with plain \n.
    return corpo.replace("\r\n", "\n");
}

// The form of article 90 (fields 41 label Colore, 42-43 radios Rosso and
// Verde, 44 Note, 45 drop-down Taglia with option 1 S) and the referral
// texts, mailed to a test SMTP server.
class PostaDb : public ContenutiFixture
{
protected:
    void SetUp() override
    {
        ContenutiFixture::SetUp();
        // Start reports failure as a non-empty string, and the ASSERT stops the fixture before any
        // test can send.
        ASSERT_EQ(m_smtp.Start(), "");
        // Every send made during the test goes to the test server's port on the loopback address.
        Funzioni::ImpostaServerPosta("127.0.0.1", m_smtp.Port());
        // Clears the kept visitor limits, so the per-address and per-mailbox counts of one test do
        // not refuse mail in the next.
        QtrLimitiVisitatori::Dimentica();
        // The subject and the recipient of the form are stored encrypted, as the code under test
        // reads them.
        m_shop->Insert("Moduli", {{"ID", 9}, {"Codice", "INFO"}, {"OggettoMail", Encrypt("Richiesta dal sito")},
                                  {"Email", Encrypt("moduli@bottega.test")}});
        m_shop->Insert("ModuliLingue", {{"ID", 9}, {"IDModulo", 9}, {"CodiceLingua", "it"},
                                        {"Nome", Encrypt("Richiesta")}, {"Descrizione", Encrypt("Scrivici")}});
        // Ordine is set equal to the ID, so the fields reach the body in ID order: 41 to 45.
        for (const auto& [id, tipo, nome] : {std::tuple{41, 10, "Colore"}, std::tuple{42, 12, "Rosso"},
                                             std::tuple{43, 12, "Verde"}, std::tuple{44, 0, "Note"},
                                             std::tuple{45, 13, "Taglia"}}) {
            m_shop->Insert("ModuliCampi", {{"ID", id}, {"IDModulo", 9}, {"Ordine", id}, {"Tipo", tipo}});
            m_shop->Insert("ModuliCampiLingue", {{"ID", id}, {"IDCampo", id}, {"CodiceLingua", "it"}, {"Nome", nome}});
        }
        m_shop->Insert("ModuliOpzioni", {{"ID", 1}, {"IDCampo", 45}, {"Ordine", 1}});
        m_shop->Insert("ModuliOpzioniLingue", {{"ID", 1}, {"IDOpzione", 1}, {"CodiceLingua", "it"}, {"Opzione", "S"}});
        m_shop->Insert("Clienti", {{"ID", 50}, {"Nome", "Ada"}, {"Cognome", "Neri"}, {"Email", "ada@cliente.test"}});
        // Each message code gets the next number from 1, keeping the twelve entries distinct.
        int codice = 1;
        for (const auto& [c, testo] :
             {std::pair{"PMTDATIUTENTE", "Dati utente"}, {"PMTNOME", "Nome: "}, {"PMTCOGNOME", "Cognome: "},
              {"PMTRAGIONESOCIALE", "Ragione sociale: "}, {"ERRMODULONONVALIDO", "Modulo non valido"},
              {"ERRTROPPIINVII", "Troppi invii: riprova tra [MINUTI] min."}, {"ERRNOMAILDESTSEGN", "Manca l'indirizzo dell'amico"},
              {"ERRNOMAILMITTSEGN", "Manca il tuo indirizzo"}, {"MSGTESTOSEGN", "Ti segnalo questa pagina:"},
              {"MSGFIRMASEGN", "La Bottega"}, {"MSGOGGETTOMAILSEGN", "Una pagina per te"},
              {"OGGETTOMAILSEGN", "Segnalazione"}})
            m_shop->AddMessage(codice++, c, {{"it", testo}});
        m_shop->Db().Execute("UPDATE Configurazione SET URLSito='www.bottega.test'");
    }

    void TearDown() override { Funzioni::ImpostaServerPosta("localhost", 25); }

    // Each call replaces m_page with a new POST request. SERVER_NAME differs from the shop's site,
    // so the sender and the link cannot come from the request host. URL is the page used when a
    // referral's own path is refused.
    Contenuti* Pagina(const QList<QPair<QString, QString>>& form, const QString& indirizzo = "192.0.2.1")
    {
        m_page = m_shop->NewPage();
        m_page->TestRequest().SetMethod("POST");
        m_page->TestRequest().SetServerVariable("REMOTE_ADDR", indirizzo);
        m_page->TestRequest().SetServerVariable("SERVER_NAME", "altro.test");
        m_page->TestRequest().SetServerVariable("URL", "/segnala.asp");
        for (const auto& [k, v] : form)
            m_page->TestRequest().AddForm(k, v);
        return m_page->Create<Contenuti>("QTR50.Contenuti");
    }

    // Only the Session's send count is reset; the address and mailbox counts kept by the limits
    // carry on.
    void NuovaSessione() { m_shop->Host().Session().SetValue("PostaContenutiInviata", 0); }

    SmtpTestServer m_smtp;
    std::unique_ptr<CAspTestPage> m_page;
};

// The envelope sender is the shop's info address, not the member's. Reply-To carries the logged-in
// customer's address. In the body, the label Colore shows the chosen radio's name (FLD42=43 gives
// Verde), markup is passed as typed, and option 1 prints as S.
TEST_P(PostaDb, AFormIsMailedFromTheShopWithTheMemberToAnswer)
{
    Set("UtenteCollegato", true);
    Contenuti* c = Pagina({{"IDModulo", "9"}, {"FLD42", "43"}, {"FLD44", "ciao <b>"}, {"FLD45", "1"}});
    ASSERT_TRUE(c->InviaModulo()) << c->Errore.toStdString();
    const auto messaggi = m_smtp.WaitForMessages(1);
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_EQ(messaggi[0]["mail_from"].toString(), "info@bottega.test");
    EXPECT_EQ(messaggi[0]["rcpt_tos"].toArray().first().toString(), "moduli@bottega.test");
    EXPECT_EQ(Intestazione(messaggi[0], "Reply-To"), "ada@cliente.test");
    EXPECT_EQ(Intestazione(messaggi[0], "Subject"), "Richiesta dal sito");
    const QString corpo = Corpo(messaggi[0]);
    EXPECT_TRUE(corpo.contains("Dati utente\nNome: Ada\nCognome: Neri\nRichiesta\nScrivici\n\n\nColore: Verde\n\n"
                               "Note: ciao <b>\nTaglia: S"))
        << corpo.toStdString();
}

// Posted choices are looked up within the form: a forged one names
// nothing, and an unknown form sends nothing.
TEST_P(PostaDb, FormRequestsNameOnlyTheFormsOwnChoices)
{
    // 44 is a field, not a radio of group 42, and 41 is not an option of field 45. So the label
    // prints bare and both values come out empty.
    Contenuti* c = Pagina({{"IDModulo", "9"}, {"FLD42", "44 OR 1=1"}, {"FLD45", "41"}});
    ASSERT_TRUE(c->InviaModulo());
    const QString corpo = Corpo(m_smtp.WaitForMessages(1).value(0));
    EXPECT_TRUE(corpo.contains("\n\nColore\nNote: \nTaglia: ")) << corpo.toStdString();
    EXPECT_TRUE(m_smtp.Messages().value(0)["headers"].toArray().size() > 0);
    // No one is logged in here, so there is no Reply-To.
    EXPECT_EQ(Intestazione(m_smtp.Messages().value(0), "Reply-To"), "");
    // An empty id, a non-numeric one, an unknown form and an injected condition all fail the same
    // way.
    for (const QString& id : {"", "x", "8", "9 OR 1=1"}) {
        Contenuti* rifiutato = Pagina({{"IDModulo", id}});
        EXPECT_FALSE(rifiutato->InviaModulo()) << id.toStdString();
        EXPECT_EQ(rifiutato->Errore, "Modulo non valido");
    }
    // Two addresses in the form's Email field make the send fail. The message count staying at 1
    // shows nothing was sent.
    m_shop->Db().Execute("UPDATE Moduli SET Email=?", {Encrypt("a@bottega.test, b@altro.test")});
    EXPECT_FALSE(Pagina({{"IDModulo", "9"}})->InviaModulo());
    EXPECT_EQ(m_smtp.Messages().size(), 1);
}

// A referral makes two messages: the first goes to the friend, with the member as Reply-To; the
// second goes to the shop's own address. The link is the site URL plus the posted path. The note
// is echoed unchanged and kept in the Session.
TEST_P(PostaDb, AReferralGoesToOneFriendFromTheShopWithTheShopsLink)
{
    Contenuti* c = Pagina({{"Mittente", "Ugo"}, {"EmailMittente", "ugo@cliente.test"},
                           {"EmailDestinatario", "eva@amica.test"}, {"Note", "Guarda <i>qui</i>"},
                           {"URL", "/articolo.asp?IDArticolo=5"}});
    ASSERT_TRUE(c->SegnalazioneArticolo()) << c->Errore.toStdString();
    const auto messaggi = m_smtp.WaitForMessages(2);
    ASSERT_EQ(messaggi.size(), 2);
    EXPECT_EQ(messaggi[0]["mail_from"].toString(), "info@bottega.test");
    EXPECT_EQ(messaggi[0]["rcpt_tos"].toArray().first().toString(), "eva@amica.test");
    EXPECT_EQ(Intestazione(messaggi[0], "Reply-To"), "ugo@cliente.test");
    EXPECT_EQ(Corpo(messaggi[0]).trimmed(), "Ugo\nugo@cliente.test\n\nTi segnalo questa pagina:\n\n"
                                            "http://www.bottega.test/articolo.asp?IDArticolo=5\n\nGuarda <i>qui</i>\n\n"
                                            "La Bottega");
    EXPECT_EQ(messaggi[1]["rcpt_tos"].toArray().first().toString(), "info@bottega.test");
    EXPECT_EQ(Session("NoteSegnalazione").toString(), "Guarda <i>qui</i>");
}

TEST_P(PostaDb, RefusedReferralsSendNothing)
{
    struct Caso { const char* mittente; const char* amico; const char* errore; };
    // The sender is checked first, so with both addresses empty the sender's error is shown.
    // Several recipients, CR/LF header injection in either field, and an address in angle brackets
    // are all refused.
    for (const Caso& k : {Caso{"", "", "Manca il tuo indirizzo"}, Caso{"ugo@cliente.test", "", "Manca l'indirizzo dell'amico"},
                          Caso{"ugo@cliente.test", "a@x.test, b@y.test", "Manca l'indirizzo dell'amico"},
                          Caso{"ugo@cliente.test", "a@x.test\r\nBcc: c@z.test", "Manca l'indirizzo dell'amico"},
                          Caso{"ugo@cliente.test\nBcc: c@z.test", "a@x.test", "Manca il tuo indirizzo"},
                          Caso{"<ugo@cliente.test>", "a@x.test", "Manca il tuo indirizzo"}}) {
        Contenuti* c = Pagina({{"EmailMittente", k.mittente}, {"EmailDestinatario", k.amico}});
        EXPECT_FALSE(c->SegnalazioneArticolo()) << k.mittente << " " << k.amico;
        EXPECT_EQ(c->Errore, k.errore);
    }
    EXPECT_EQ(m_smtp.Messages().size(), 0);
}

// A link elsewhere is replaced by the page the referral was sent from.
TEST(ContenutiPosta, TheLinkTakesOnlyAPathOfTheShop)
{
    struct Caso { const char* percorso; const char* atteso; };
    // Only a path that starts with a single slash and holds no line break is joined to the base. A
    // protocol-relative path, an absolute URL, a path without a leading slash or one with CR/LF
    // falls back to the third argument.
    for (const Caso& k : {Caso{"/articolo.asp?IDArticolo=5", "https://www.bottega.test/articolo.asp?IDArticolo=5"},
                          Caso{"//male.test/x", "https://www.bottega.test/segnala.asp"},
                          Caso{"http://male.test/", "https://www.bottega.test/segnala.asp"},
                          Caso{"@male.test", "https://www.bottega.test/segnala.asp"},
                          Caso{"/a\r\nb", "https://www.bottega.test/segnala.asp"}})
        EXPECT_EQ(ContenutiPosta::Collegamento("https://www.bottega.test", k.percorso, "/segnala.asp"), k.atteso)
            << k.percorso;
}

// A Session sends a few; one network address (an IPv6 one by its /64) a
// few an hour, whatever Session it uses; one friend's mailbox a few an
// hour, whoever writes. The refused one is the one past the limit, and
// says when to try again.
TEST_P(PostaDb, MailsAreLimitedPerSessionAddressAndMailbox)
{
    const auto segnalazione = [](const QString& amico) {
        return QList<QPair<QString, QString>>{{"EmailMittente", "ugo@cliente.test"}, {"EmailDestinatario", amico}};
    };
    qint64 adesso = QDateTime::currentMSecsSinceEpoch();
    QtrLimiteFrequenza::ImpostaOrologio([&] { return adesso; });
    int inviate = 0;
    // Each send uses its own remote address and friend, so only the per-session limit applies; the
    // next one, from yet another address, is refused.
    for (int i = 0; i < ContenutiPosta::kPerSessione; ++i)
        inviate += Pagina(segnalazione(QString("amico%1@amica.test").arg(i)), "192.0.2." + QString::number(i))
                       ->SegnalazioneArticolo();
    EXPECT_EQ(inviate, ContenutiPosta::kPerSessione);
    Contenuti* c = Pagina(segnalazione("altro@amica.test"), "192.0.2.99");
    EXPECT_FALSE(c->SegnalazioneArticolo());
    // The wait is filled into the [MINUTI] placeholder of ERRTROPPIINVII.
    EXPECT_EQ(c->Errore, "Troppi invii: riprova tra 20 min.");

    // The counter keeps every friend distinct across both perIndirizzo calls, so the per-mailbox
    // limit never interferes.
    int amico = 0;
    // Sends postaOra referrals from primo, each in a fresh Session, then one more from altro. That
    // last one must be refused with an hour's wait, showing the limit is kept per address and not
    // per Session.
    const auto perIndirizzo = [&](const QString& primo, const QString& altro) {
        int inviate = 0;
        for (int i = 0; i < QtrLimitiVisitatori::Regole{}.postaOra; ++i) {
            NuovaSessione();
            inviate += Pagina(segnalazione(QString("a%1@amica.test").arg(++amico)), primo)->SegnalazioneArticolo();
        }
        EXPECT_EQ(inviate, QtrLimitiVisitatori::Regole{}.postaOra) << primo.toStdString();
        NuovaSessione();
        Contenuti* oltre = Pagina(segnalazione("z@amica.test"), altro);
        EXPECT_FALSE(oltre->SegnalazioneArticolo()) << altro.toStdString();
        EXPECT_EQ(oltre->Errore, "Troppi invii: riprova tra 60 min.");
    };
    perIndirizzo("198.51.100.1", "198.51.100.1");
    // Both addresses share the /64 2001:db8:5:6::, so the second counts against the first.
    perIndirizzo("2001:db8:5:6::1", "2001:db8:5:6:aaaa::2");

    inviate = 0;
    // The same friend mailbox is written from a different address and Session each time, leaving
    // only the per-mailbox limit. The refused one differs only in letter case, so mailboxes
    // compare without regard to case.
    for (int i = 0; i < QtrLimitiVisitatori::Regole{}.postaOra; ++i) {
        NuovaSessione();
        inviate += Pagina(segnalazione("eva@amica.test"), "203.0.113." + QString::number(i))->SegnalazioneArticolo();
    }
    EXPECT_EQ(inviate, QtrLimitiVisitatori::Regole{}.postaOra);
    NuovaSessione();
    EXPECT_FALSE(Pagina(segnalazione("Eva@Amica.test"), "203.0.113.50")->SegnalazioneArticolo());

    // One hour later, both the address and the mailbox that were refused accept mail again.
    adesso += 3600 * 1000;
    NuovaSessione();
    EXPECT_TRUE(Pagina(segnalazione("z@amica.test"), "198.51.100.1")->SegnalazioneArticolo());
    EXPECT_TRUE(Pagina(segnalazione("eva@amica.test"), "203.0.113.50")->SegnalazioneArticolo());
    QtrLimiteFrequenza::ImpostaOrologio(nullptr);
}

// Every PostaDb test runs once per database engine, named after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, PostaDb, ::testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                         [](const auto& info) { return CAdoTestDatabase::EngineName(info.param); });

} // namespace
