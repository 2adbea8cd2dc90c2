/*
 * Tests the Forum page object against a shop database seeded by the fixture, once per database
 * engine. ForumDb builds a topic tree and the dictionary's error texts. Pagina makes a fresh test
 * page with a request address, method and values, then creates the Forum on it; Discussioni
 * collects the thread IDs of one page. The cases cover topic statistics over descendants,
 * newest-first paging and reading only active posts. They also cover refusing incomplete,
 * overlong, too frequent or malformed posts, and how a stored post is truncated and kept inactive.
 */
#include "server/content/Forum.h"
#include "server/content/tests/ContenutiFixture.h"
#include "server/core/QtrLimitiVisitatori.h"
#include "server/core/QtrVisitatore.h"

#include <vector>

namespace {

// Forum topics 1 Generale > 2 Cucina > 3 Ricette, 4 Giardino; chat room
// 9. Posts are added by each test.
class ForumDb : public ContenutiFixture
{
protected:
    void SetUp() override
    {
        ContenutiFixture::SetUp();
        // The third argument is the parent topic: 2 sits under 1 and 3 under 2, so topic 1's
        // counts take in both; "GEN" is the code the first test opens topic 1 by.
        Argomento(1, 0, 0, "Generale", "GEN");
        Argomento(2, 0, 1, "Cucina");
        Argomento(3, 0, 2, "Ricette");
        Argomento(4, 0, 0, "Giardino");
        Argomento(9, 1, 0, "Stanza");
        // The error texts the post checks give back; [LUNGHEZZA] and [MINUTI] are filled with
        // numbers, as the length and frequency tests expect.
        m_shop->AddMessage(1, "ERRNOMITTINT", {{"it", "Manca il mittente"}});
        m_shop->AddMessage(2, "ERRNOOGGINT", {{"it", "Manca l'oggetto"}});
        m_shop->AddMessage(3, "ERRNOTESTOINT", {{"it", "Manca il testo"}});
        m_shop->AddMessage(4, "ERRARGOMENTOINT", {{"it", "Argomento sconosciuto"}});
        m_shop->AddMessage(5, "ERRTESTOLUNGO", {{"it", "Testo oltre [LUNGHEZZA] caratteri"}});
        m_shop->AddMessage(6, "ERRLIMITEINTERVENTI", {{"it", "Limite raggiunto: riprova tra [MINUTI] min."}});
    }

    Forum* Pagina(const QList<QPair<QString, QString>>& valori = {}, bool post = false,
                  const QString& indirizzo = QStringLiteral("192.0.2.1"))
    {
        // Each call replaces m_page, and the tests use a Forum only until their next call to
        // Pagina.
        m_page = m_shop->NewPage();
        // The address is the key of the per-address post limit, so the limit test passes a
        // different one where it needs a fresh key.
        m_page->TestRequest().SetServerVariable("REMOTE_ADDR", indirizzo);
        // With POST the values go in as form fields; otherwise they go in the query string.
        if (post)
            m_page->TestRequest().SetMethod("POST");
        for (const auto& [k, v] : valori) {
            if (post)
                m_page->TestRequest().AddForm(k, v);
            else
                m_page->TestRequest().AddQueryString(k, v);
        }
        return m_page->Create<Forum>("QTR50.Forum");
    }

    std::vector<int> Discussioni(Forum* f, const QVariant& pagina, const QVariant& argomento)
    {
        std::vector<int> ids;
        if (f->ApriPaginaDiscussioni(pagina, argomento)) {
            ids.push_back(f->IDIntervento);
            // ApriPaginaDiscussioni already holds the first thread, so the loop reads at most
            // LunghezzaPaginaDiscussioni - 1 more.
            for (int i = 1; i < f->LunghezzaPaginaDiscussioni && f->LeggiDiscussioneSuccessiva(); ++i)
                ids.push_back(f->IDIntervento);
        }
        return ids;
    }

    std::unique_ptr<CAspTestPage> m_page;
    QString m_errore;
};

TEST_P(ForumDb, TopicsCountActiveThreadsAndPostsOverTheirDescendants)
{
    // Topic 1 totals: threads 10 and 13 are active (14 is not), posts 10, 11 and 13 are active (12
    // and 14 are not), giving 2 and 3; topic 4 has 15 alone.
    Intervento(10, 3, 0, true);
    Intervento(11, 3, 10, true);
    Intervento(12, 3, 10, false);
    Intervento(13, 2, 0, true);
    Intervento(14, 2, 0, false);
    Intervento(15, 4, 0, true);
    Forum* f = Pagina();
    std::vector<std::tuple<int, int, int, bool>> letti;
    // Only the root topics 1 and 4 are listed; chat room 9 is not among them.
    ASSERT_TRUE(f->ApriPaginaArgomenti());
    do
        letti.emplace_back(f->IDArgomento, f->NumeroDiscussioniArgomento, f->NumeroInterventiArgomento,
                           f->FlagSottoArgomenti);
    while (f->LeggiArgomentoSuccessivO());
    EXPECT_EQ(letti, (std::vector<std::tuple<int, int, int, bool>>{{1, 2, 3, true}, {4, 1, 1, false}}));

    ASSERT_TRUE(f->ApriPaginaArgomenti("GEN"));
    EXPECT_EQ(f->IDArg, 1);
    EXPECT_EQ(f->NumeroDiscussioniArgomento, 2);
    // Topic 3 counts only its own thread 10.
    ASSERT_TRUE(f->LeggiArgomento(3));
    EXPECT_EQ(f->NumeroDiscussioniArgomento, 1);
    // The path lists topic 3's ancestors, root first, without topic 3 itself.
    EXPECT_EQ(f->PercorsoArgomenti, "<a href=\"/forum.asp?IDArgomento=1\">Generale</a> | "
                                    "<a href=\"/forum.asp?IDArgomento=2\">Cucina</a>");
    // Switched off, the counts keep what they held.
    f->ImpostaCalcoloStatisticheArgomento(0);
    ASSERT_TRUE(f->LeggiArgomento(4));
    EXPECT_EQ(f->NumeroDiscussioniArgomento, 1);
    EXPECT_FALSE(Pagina()->ApriPaginaArgomenti(4));
}

// One paging case: how many active threads topic 4 gets, the page asked for (a number or text),
// the IDs expected first, and the page length and page count read back.
struct PaginaCaso
{
    const char* nome;
    int discussioni;
    QVariant pagina;
    std::vector<int> primi;   // the first IDs of the page
    int lunghezza, totale;
};

TEST_P(ForumDb, ThreadsComeNewestFirstPageByPage)
{
    // Threads are numbered from 100 upwards, one minute apart. With 25 of them, page 3 holds the
    // five oldest (104 down to 100), while the length stays 10 and there are 3 pages; page 4 lies
    // past the end and reads nothing.
    const std::vector<PaginaCaso> casi = {
        {"three threads", 3, 1, {102, 101, 100}, 3, 1},
        {"third page of 25", 25, "3", {104, 103, 102, 101, 100}, 10, 3},
        {"past the end", 25, 4, {}, 0, 0},
        {"none", 0, 1, {}, 0, 0},
    };
    for (const PaginaCaso& k : casi) {
        SCOPED_TRACE(k.nome);
        // Each case starts from an empty table, so an earlier case's threads do not shift the
        // order.
        m_shop->Db().Execute("DELETE FROM InterventiForum");
        // One per minute on the same day: the order is the hour's.
        for (int i = 0; i < k.discussioni; ++i)
            Intervento(100 + i, 4, 0, true, 0, QTime(9, 0).addSecs(60 * i).toString("HH:mm:ss"));
        // Thread 99 is inactive and must appear on no page.
        Intervento(99, 4, 0, false, 1);
        Forum* f = Pagina();
        const std::vector<int> letti = Discussioni(f, k.pagina, 4);
        // Only the first entries of the page are compared, as many as the case lists.
        EXPECT_EQ(std::vector<int>(letti.begin(), letti.begin() + std::min(letti.size(), k.primi.size())), k.primi);
        // For an empty page the length and page count are not checked.
        if (k.primi.empty())
            continue;
        EXPECT_EQ(f->LunghezzaPaginaDiscussioni, k.lunghezza);
        EXPECT_EQ(f->TotalePagineDiscussioni, k.totale);
        EXPECT_EQ(f->ControlloUltimaPaginaDiscussioni(), true);
    }
}

TEST_P(ForumDb, AVisitorReadsOnlyActivePosts)
{
    // 21 is an active reply and 22 an inactive one under thread 20; 23 is an inactive thread.
    Intervento(20, 4, 0, true);
    Intervento(21, 4, 20, true, 0, "11:00:00");
    Intervento(22, 4, 20, false, 0, "12:00:00");
    Intervento(23, 4, 0, false);
    Forum* f = Pagina();
    EXPECT_TRUE(f->LeggiIntervento(20));
    EXPECT_FALSE(f->LeggiIntervento(22));
    // With no argument LeggiIntervento takes the ID from the query string.
    EXPECT_FALSE(Pagina({{"IDIntervento", "23"}})->LeggiIntervento());
    std::vector<int> risposte;
    Forum* r = Pagina({{"IDIntervento", "20"}});
    // Here ApriPaginaRisposte too takes the thread from the query string.
    if (r->ApriPaginaRisposte()) {
        do
            risposte.push_back(r->IDIntervento);
        while (r->LeggiRispostaSuccessiva());
    }
    EXPECT_EQ(risposte, std::vector<int>{21});
    EXPECT_EQ(r->NomeArgomento, "Giardino");
}

TEST_P(ForumDb, AMissingFieldRefusesThePost)
{
    struct Caso { const char* mittente; const char* oggetto; const char* testo; const char* errore; };
    // Fields are checked sender first, then subject, then text: the last case has subject and text
    // yet fails on the sender.
    for (const Caso& k : {Caso{"", "", "", "Manca il mittente"}, Caso{"Ugo", "", "", "Manca l'oggetto"},
                          Caso{"Ugo", "Ciao", "", "Manca il testo"}, Caso{"", "Ciao", "x", "Manca il mittente"}}) {
        Forum* f = Pagina({{"Mittente", k.mittente}, {"Oggetto", k.oggetto}, {"Testo", k.testo},
                           {"IDArgomentoPadre", "4"}, {"IDInterventoPadre", "0"}},
                          true);
        EXPECT_FALSE(f->InvioIntervento());
        EXPECT_EQ(f->Errore, k.errore);
    }
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM InterventiForum").toInt(), 0);
    // The form comes back on the next page.
    EXPECT_EQ(Pagina()->OggettoIntervento, "Ciao");
}

TEST_P(ForumDb, APostIsStoredInactiveWithAnIdOfTheShopsRange)
{
    Intervento(30, 3, 0, true);
    // Sender, e-mail and subject are longer than the 50, 80 and 250 characters stored; the text,
    // with its spaces and markup, is stored as sent.
    Forum* f = Pagina({{"Mittente", QString(60, 'm')}, {"EmailMittente", QString(90, 'e')},
                       {"Oggetto", QString(300, 'o')}, {"Testo", "  <b>ciao</b>  "}, {"IDArgomentoPadre", "4"},
                       {"IDInterventoPadre", "30"}},
                      true);
    ASSERT_TRUE(f->InvioIntervento());
    QSqlQuery q = m_shop->Db().Run("SELECT ID, IDArgomento, IDIntervento, Mittente, EmailMittente, Oggetto, Testo, "
                                   "Attivo, Modificato FROM InterventiForum WHERE ID<>30");
    ASSERT_TRUE(q.next());
    // New post IDs lie above 1,000,000,000, clear of the small IDs the fixture gives.
    EXPECT_GT(q.value(0).toLongLong(), 1000000000);
    EXPECT_EQ(q.value(1).toInt(), 3);   // the parent's topic, not the one the request named
    EXPECT_EQ(q.value(2).toInt(), 30);
    EXPECT_EQ(q.value(3).toString().size(), 50);
    EXPECT_EQ(q.value(4).toString().size(), 80);
    EXPECT_EQ(q.value(5).toString().size(), 250);
    EXPECT_EQ(q.value(6).toString(), "  <b>ciao</b>  ");
    EXPECT_EQ(q.value(7).toInt(), 0);
    EXPECT_EQ(q.value(8).toInt(), 1);
    // A stored post clears the subject kept in the Session.
    EXPECT_EQ(Session("OggettoIntervento").toString(), "");
    // Not shown until the merchant publishes it.
    EXPECT_EQ(Discussioni(Pagina(), 1, 3), std::vector<int>{30});
    // The new reply is inactive, so thread 30 has no replies to open.
    EXPECT_FALSE(Pagina()->ApriPaginaRisposte(1, 30));
}

// The form holds 10,000 characters: one more is refused with the
// dictionary's text, and nothing is stored; the Session keeps no more
// than the form holds.
TEST_P(ForumDb, ATextLongerThanTheFormIsRefused)
{
    const auto invia = [&](const QString& testo) {
        Forum* f = Pagina({{"Mittente", "Ugo"}, {"Oggetto", "Lungo"}, {"Testo", testo}, {"IDArgomentoPadre", "4"},
                           {"IDInterventoPadre", "0"}},
                          true);
        const bool preso = f->InvioIntervento();
        m_errore = f->Errore;
        return preso;
    };
    // Forum::kTesto + 1 characters is one over the limit.
    EXPECT_FALSE(invia(QString(Forum::kTesto + 1, 't')));
    EXPECT_EQ(m_errore, "Testo oltre 10000 caratteri");
    // The Session keeps the text cut to kTesto characters.
    EXPECT_EQ(Session("TestoIntervento").toString().size(), Forum::kTesto);
    EXPECT_FALSE(invia(QString(400000, 't')));
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM InterventiForum").toInt(), 0);
    // Exactly kTesto characters is accepted and stored whole.
    EXPECT_TRUE(invia(QString(Forum::kTesto, 't')));
    EXPECT_EQ(Valore("SELECT LENGTH(Testo) FROM InterventiForum").toInt(), Forum::kTesto);
}

// Three posts a minute and thirty a day from one address, and from one
// member whatever his address; the refused post is the one past the
// limit, stores nothing and says when to try again.
TEST_P(ForumDb, PostsAreLimitedPerAddressAndPerMember)
{
    qint64 adesso = QDateTime::currentMSecsSinceEpoch();
    // The clock is replaced so that minutes pass without waiting; it goes back to the real one at
    // the end.
    QtrLimiteFrequenza::ImpostaOrologio([&] { return adesso; });
    const auto invia = [&](const QString& indirizzo) {
        Forum* f = Pagina({{"Mittente", "Ugo"}, {"Oggetto", "O"}, {"Testo", "T"}, {"IDArgomentoPadre", "4"},
                           {"IDInterventoPadre", "0"}},
                          true, indirizzo);
        const bool preso = f->InvioIntervento();
        m_errore = f->Errore;
        return preso;
    };
    const auto conta = [&] { return Valore("SELECT COUNT(*) FROM InterventiForum").toInt(); };
    // Three at one instant fill the one-minute window: the fourth waits 60,000 ms, shown as 1 min.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(invia("198.51.100.1")) << i;
    EXPECT_FALSE(invia("198.51.100.1"));
    EXPECT_EQ(m_errore, "Limite raggiunto: riprova tra 1 min.");
    EXPECT_EQ(conta(), 3);
    // The table now holds 4 posts.
    EXPECT_TRUE(invia("198.51.100.2"));   // another address, nobody signed in

    // A member signed in: his fourth in the minute is refused from a fresh address.
    QtrVisitatore::Collega(m_shop->Host().Session(), 50, 5, 0, 0);
    // The member's key is his number, so fresh addresses do not help: three pass, the fourth
    // fails, and 3 + 1 + 3 = 7 are stored.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(invia(QString("203.0.113.%1").arg(i))) << i;
    EXPECT_FALSE(invia("203.0.113.9"));
    EXPECT_EQ(conta(), 7);

    // One a minute for a day: the member's 30th passes, the 31st waits.
    Set("UtenteCollegato", false);
    int presi = 0;
    // A minute apart, each post has left the one-minute window before the next, so only the day
    // window of 30 binds.
    for (int i = 0; i < 30; ++i) {
        adesso += 60 * 1000;
        presi += invia("192.0.2.200");
    }
    EXPECT_EQ(presi, 30);
    adesso += 60 * 1000;
    // Trace: the first of the 30 was at start + 1 min and now is start + 31 min; it leaves the
    // 1440-minute window at start + 1441 min, which is 1410 min from now.
    EXPECT_FALSE(invia("192.0.2.200"));
    EXPECT_EQ(m_errore, "Limite raggiunto: riprova tra 1410 min.");
    QtrLimiteFrequenza::ImpostaOrologio(nullptr);
}

// Each request value of the forum's pages, hostile.
TEST_P(ForumDb, HostileRequestsStoreNothingAndFindNothing)
{
    Intervento(40, 4, 0, true);
    // Arithmetic, SQL text, a quote, the chat room 9, a negative, a number too large, exponent
    // notation and empty text.
    const QStringList ostili = {"4 OR 1=1", "4; DELETE FROM InterventiForum", "' OR ''='", "9", "-1", "99999999999",
                                "4e0", ""};
    for (const QString& v : ostili) {
        SCOPED_TRACE(v.toStdString());
        EXPECT_FALSE(Pagina({{"Mittente", "Ugo"}, {"Oggetto", "O"}, {"Testo", "T"}, {"IDArgomentoPadre", v},
                             {"IDInterventoPadre", "0"}},
                            true)
                         ->InvioIntervento());
        if (!v.isEmpty())
            EXPECT_FALSE(Pagina({{"Mittente", "Ugo"}, {"Oggetto", "O"}, {"Testo", "T"}, {"IDArgomentoPadre", "4"},
                                 {"IDInterventoPadre", v}},
                                true)
                             ->InvioIntervento());
        EXPECT_FALSE(Pagina({{"IDIntervento", v}})->LeggiIntervento());
        // Empty text becomes "x" for the page number and the topic code.
        EXPECT_FALSE(Pagina({{"IDArgomento", "4"}, {"Page", v.isEmpty() ? "x" : v}})->ApriPaginaDiscussioni());
        EXPECT_FALSE(Pagina()->ApriPaginaArgomenti(v.isEmpty() ? "x" : v));
    }
    // Only thread 40 is left: no value stored a post, and the DELETE text deleted nothing.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM InterventiForum").toInt(), 1);
}

// Every test runs once on SQLite and once on PostgreSQL, named after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, ForumDb, ::testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                         [](const auto& info) { return CAdoTestDatabase::EngineName(info.param); });

} // namespace
