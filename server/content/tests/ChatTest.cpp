#include "server/content/Chat.h"
#include "server/content/ChatOrologio.h"
#include "server/content/tests/ContenutiFixture.h"
#include "server/core/QtrLimitiVisitatori.h"

#include <vector>

namespace {

// Chat rooms 1 Piazza > 2 Angolo, 3 Bar; forum topic 8. The clock is the
// test's: 10 December 2026 at noon, moved by Avanti.
class ChatDb : public ContenutiFixture
{
protected:
    void SetUp() override
    {
        ContenutiFixture::SetUp();
        ChatOrologio::Imposta([this] { return m_adesso; });
        Argomento(1, 1, 0, "Piazza");
        Argomento(2, 1, 1, "Angolo");
        Argomento(3, 1, 0, "Bar");
        Argomento(8, 0, 0, "Forum");
        m_shop->AddMessage(1, "ERRNONICK", {{"it", "Scegli un nome"}});
        m_shop->AddMessage(2, "ERRNICKGIAPRESENTE", {{"it", "Nome già presente"}});
        m_shop->AddMessage(3, "PMTNICKADMINCHAT", {{"it", "Bottega"}});
        m_shop->AddMessage(4, "MSGBENVENUTOCHAT", {{"it", "benvenuto!"}});
        m_shop->AddMessage(5, "ERRSTANZACHAT", {{"it", "Stanza sconosciuta"}});
        m_shop->AddMessage(6, "ERRTESTOLUNGO", {{"it", "Testo oltre [LUNGHEZZA] caratteri"}});
        m_shop->AddMessage(7, "ERRLIMITECHAT", {{"it", "Troppi messaggi: riprova tra [MINUTI] min."}});
    }

    void TearDown() override { ChatOrologio::Imposta(nullptr); }

    void Avanti(int secondi) { m_adesso = m_adesso.addSecs(secondi); }

    // A page of the visitor whose Session is the host's one; Nuovo gives
    // the next pages to a second visitor.
    Chat* Pagina(const QList<QPair<QString, QString>>& query = {}, const QString& indirizzo = QStringLiteral("192.0.2.7"))
    {
        m_page = m_shop->NewPage();
        m_page->TestRequest().SetServerVariable("REMOTE_ADDR", indirizzo);
        for (const auto& [k, v] : query)
            m_page->TestRequest().AddQueryString(k, v);
        return m_page->Create<Chat>("QTR50.Chat");
    }

    bool Entra(const QString& nick, const QString& stanza)
    {
        Chat* c = Pagina({{"Nickname", nick}, {"IDArgomento", stanza}});
        const bool entrato = c->IngressoUtente();
        m_errore = c->Errore;
        return entrato;
    }

    // Another visitor: a fresh Session.
    void AltroVisitatore() { m_shop->Host().Session().SetValue("IDUtenteChat", QVariant()); }

    std::vector<std::string> Messaggi()
    {
        std::vector<std::string> testi;
        Chat* c = Pagina();
        if (c->ApriPaginaInterventi()) {
            do
                testi.push_back((c->Nickname + "> " + c->TestoIntervento).toStdString());
            while (c->LeggiInterventoSuccessivo());
        }
        return testi;
    }

    int Utenti() { return Valore("SELECT COUNT(*) FROM UtentiChat").toInt(); }

    QDateTime m_adesso{QDate(2026, 12, 10), QTime(12, 0)};
    QString m_errore;
    std::unique_ptr<CAspTestPage> m_page;
};

TEST(ChatOrologio, SecondsFromTheFirstOfDecember2002)
{
    EXPECT_EQ(ChatOrologio::Secondi(QDateTime(QDate(2002, 12, 1), QTime(0, 0))), 0);
    EXPECT_EQ(ChatOrologio::Secondi(QDateTime(QDate(2002, 12, 2), QTime(0, 1, 5))), 86465);
}

TEST_P(ChatDb, AVisitorEntersIsGreetedAndChats)
{
    ASSERT_TRUE(Entra("Ada", "1"));
    EXPECT_EQ(Session("Nickname").toString(), "");
    EXPECT_GT(Session("IDUtenteChat").toLongLong(), 1000000000);
    Avanti(1);
    Pagina({{"Testo", "ciao a tutti"}})->AggiornaMessaggi();
    EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Ada> ciao a tutti", "Bottega> Ada: benvenuto!"}));
    EXPECT_EQ(Valore("SELECT IndirizzoIP FROM InterventiChat WHERE Nickname='Ada'").toString(), "192.0.2.7");
}

TEST_P(ChatDb, NicknamesAreUniqueWithinARoomWhileTheirUserIsPresent)
{
    EXPECT_FALSE(Entra("", "1"));
    EXPECT_EQ(m_errore, "Scegli un nome");
    ASSERT_TRUE(Entra("Ada", "1"));
    AltroVisitatore();
    EXPECT_FALSE(Entra("Ada", "1"));
    EXPECT_EQ(m_errore, "Nome già presente");
    EXPECT_EQ(Session("Nickname").toString(), "Ada");
    EXPECT_TRUE(Entra("Ada", "3"));
    AltroVisitatore();
    EXPECT_TRUE(Entra("  ", "1"));
    AltroVisitatore();
    EXPECT_TRUE(Entra("ada", "1"));
    AltroVisitatore();
    EXPECT_FALSE(Entra("Bea", "8"));   // a forum topic is no room
    EXPECT_FALSE(Entra("Bea", "1 OR 1=1"));
    EXPECT_EQ(m_errore, "Stanza sconosciuta");
    // Once the first Ada is gone as idle, her name is free again.
    Avanti(31);
    EXPECT_TRUE(Entra("Ada", "1"));
}

// Refresh every 10 s: a user last seen 31 s ago is gone at the next entry
// or room count, one seen 29 s ago stays. Messages live 600 s.
TEST_P(ChatDb, PresenceAndMessagesExpireOnTheClock)
{
    ASSERT_TRUE(Entra("Ada", "2"));
    AltroVisitatore();
    Avanti(2);
    ASSERT_TRUE(Entra("Bea", "1"));
    Avanti(29);
    Chat* c = Pagina();
    ASSERT_TRUE(c->LeggiArgomento(1));
    EXPECT_EQ(c->NumeroUtentiArgomento, 1);   // Bea; Ada in the room below has gone
    EXPECT_EQ(Utenti(), 1);

    Avanti(599 - 29);
    EXPECT_EQ(Messaggi().size(), 1u);   // Bea's welcome, 599 s old
    Avanti(2);
    EXPECT_EQ(Messaggi().size(), 0u);
}

TEST_P(ChatDb, RoomCountsIncludeDescendantRooms)
{
    ASSERT_TRUE(Entra("Ada", "2"));
    AltroVisitatore();
    ASSERT_TRUE(Entra("Bea", "1"));
    AltroVisitatore();
    ASSERT_TRUE(Entra("Cid", "3"));
    Chat* c = Pagina();
    std::vector<std::pair<int, int>> stanze;
    ASSERT_TRUE(c->ApriPaginaArgomenti());
    do
        stanze.emplace_back(c->IDArgomento, c->NumeroUtentiArgomento);
    while (c->LeggiArgomentoSuccessivO());
    EXPECT_EQ(stanze, (std::vector<std::pair<int, int>>{{1, 2}, {3, 1}}));
}

// Who speaks is the Session's chat user: a request cannot name another.
TEST_P(ChatDb, ChatIdentityLivesInTheSession)
{
    ASSERT_TRUE(Entra("Ada", "1"));
    const QVariant ada = Session("IDUtenteChat");
    AltroVisitatore();
    Pagina({{"Testo", "sono Ada"}, {"IDUtente", ada.toString()}})->AggiornaMessaggi();
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM InterventiChat WHERE Testo='sono Ada'").toInt(), 0);
    EXPECT_FALSE(Pagina({{"IDUtente", ada.toString()}})->ApriPaginaInterventi());
    // Empty text writes nothing and renews nothing.
    Set("IDUtenteChat", ada);
    Avanti(25);
    Pagina({{"Testo", ""}})->AggiornaMessaggi();
    Avanti(6);
    ASSERT_TRUE(Entra("Zoe", "3"));   // purges Ada: her last sign of life is 31 s old
    Set("IDUtenteChat", ada);
    EXPECT_FALSE(Pagina()->ApriPaginaInterventi());
    EXPECT_EQ(Session("IDUtenteChat").toInt(), 0);
}

// A nickname is cut to what the server keeps; a line longer than the
// form's is refused with the dictionary's text, one as long is stored as
// typed.
TEST_P(ChatDb, HostileTextsAreStoredAsTextAndLongLinesRefused)
{
    ASSERT_TRUE(Entra("<b>Ada'); DROP TABLE UtentiChat; --" + QString(40, 'x'), "1"));
    EXPECT_EQ(Valore("SELECT Nickname FROM UtentiChat").toString().size(), Chat::kNickname);
    const QString riga = "<script>alert(1)</script>" + QString(Chat::kTesto - 25, 'y');
    Chat* c = Pagina({{"Testo", riga + "y"}});
    EXPECT_FALSE(c->AggiornaMessaggi());
    EXPECT_EQ(c->Errore, "Testo oltre 1000 caratteri");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM InterventiChat WHERE Testo LIKE '<script>%'").toInt(), 0);
    EXPECT_TRUE(Pagina({{"Testo", riga}})->AggiornaMessaggi());
    EXPECT_EQ(Valore("SELECT Testo FROM InterventiChat WHERE Testo LIKE '<script>%'").toString(), riga);
}

// Twenty lines a minute from one address, the greeting on entering
// included: the 21st is refused, says when to try again and is not kept;
// another address still speaks, and after the minute he does again.
TEST_P(ChatDb, AVisitorsLinesAreLimitedPerMinute)
{
    qint64 adesso = QDateTime::currentMSecsSinceEpoch();
    QtrLimiteFrequenza::ImpostaOrologio([&] { return adesso; });
    ASSERT_TRUE(Entra("Ada", "1"));
    int prese = 0;
    for (int i = 0; i < 20; ++i)
        prese += Pagina({{"Testo", QString("riga %1").arg(i)}})->AggiornaMessaggi();
    EXPECT_EQ(prese, 19);
    Chat* c = Pagina({{"Testo", "ancora"}});
    EXPECT_FALSE(c->AggiornaMessaggi());
    EXPECT_EQ(c->Errore, "Troppi messaggi: riprova tra 1 min.");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM InterventiChat WHERE Nickname='Ada'").toInt(), 19);
    EXPECT_TRUE(Pagina({{"Testo", "da un altro indirizzo"}}, "192.0.2.8")->AggiornaMessaggi());
    // Another nickname from the same address is the same visitor.
    AltroVisitatore();
    EXPECT_FALSE(Entra("Bea", "1"));
    adesso += 60 * 1000;
    EXPECT_TRUE(Entra("Bea", "1"));
    EXPECT_TRUE(Pagina({{"Testo", "ancora"}})->AggiornaMessaggi());
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM InterventiChat WHERE Testo='ancora'").toInt(), 1);
    QtrLimiteFrequenza::ImpostaOrologio(nullptr);
}

// A room keeps its newest lines only, and a refresh reads no more than a
// page of them, never more than the configured most.
TEST_P(ChatDb, ARoomKeepsItsNewestLinesAndARefreshReadsAPage)
{
    QtrLimitiVisitatori::Regole regole;
    regole.chatRigheStanza = 6;
    regole.chatRigheLette = 4;
    QtrLimitiVisitatori::Imposta(regole);
    ASSERT_TRUE(Entra("Ada", "1"));
    for (int i = 0; i < 9; ++i) {
        Avanti(1);
        ASSERT_TRUE(Pagina({{"Testo", QString("riga %1").arg(i)}})->AggiornaMessaggi());
    }
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM InterventiChat WHERE IDArgomento=1").toInt(), 6);
    EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Ada> riga 8", "Ada> riga 7", "Ada> riga 6", "Ada> riga 5"}));
    Set("MessagesPageSize", 2);
    EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Ada> riga 8", "Ada> riga 7"}));
    QtrLimitiVisitatori::Imposta({});
}

INSTANTIATE_TEST_SUITE_P(Engines, ChatDb, ::testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                         [](const auto& info) { return CAdoTestDatabase::EngineName(info.param); });

} // namespace
