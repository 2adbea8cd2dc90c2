/*
 * A googletest fixture, run once per database engine, that builds a fresh members' shop for every
 * test and routes its mail to one local SMTP test server shared by the whole suite. SetUpTestSuite
 * starts that server and points the mail settings at it before any SetUp runs; TearDownTestSuite
 * points them away again. Each SetUp clears the received mail and the process-wide counters of
 * sign-in attempts, visitor limits and recovery requests, so no test inherits another's history.
 * The helpers then open request pages, sign in, and read rows back from the shop's database so
 * that tests can compare state before and after a request.
 */
#pragma once

#include "server/core/Funzioni.h"
#include "server/core/Generale.h"
#include "server/core/QtrLimitiVisitatori.h"
#include "server/core/QtrTentativiAccesso.h"
#include "server/core/QtrVisitatore.h"
#include "server/core/testing/CQtrTestShop.h"
#include "server/members/AreaRiservata.h"
#include "server/members/RecuperoCredenziali.h"

#include "platform/ado/CAdoRecordset.h"
#include "platform/mail/tests/SmtpTestServer.h"
#include "platform/password/CPasswordHash.h"
#include "platform/utilities/QtrCipher.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

#include <memory>

// A members' shop on one engine, with a test SMTP server for its mails:
// group 7 "Rivenditori" (third price list, default discount "10", a period
// discount "5" through 2026), customer 10 anna (private, group 7, password
// "Lago-2024", interest 2), customer 20 bruno of agent 30 marco, customer
// 21 carla of agent 31, mailing-only member 40 lia, consignees 11 and 12
// of anna; interests 1 to 3 (3 with an English text only). Every message
// code the members' area uses reads "T:" followed by the code.
class MembriProva : public ::testing::TestWithParam<CAdoConnection::Engine>
{
protected:
    static void SetUpTestSuite()
    {
        // Makes every QLocale-based formatting the same on any machine the suite runs on.
        QLocale::setDefault(QLocale::c());
        s_smtp = std::make_unique<SmtpTestServer>();
        // Start reports success with an empty string; any other text is the error and fails the
        // suite setup.
        ASSERT_EQ(s_smtp->Start(), "");
        Funzioni::ImpostaServerPosta("127.0.0.1", s_smtp->Port());
    }
    static void TearDownTestSuite()
    {
        // Points the mail settings back at a default host before the server is destroyed, so code
        // run later in the process does not send to its closed port.
        Funzioni::ImpostaServerPosta("localhost", 25);
        s_smtp.reset();
    }

    void SetUp() override
    {
        // Stops the test if the suite setup never created the server.
        ASSERT_TRUE(s_smtp);
        s_smtp->Clear();
        // These stores live for the whole process; forgetting them here keeps attempt and mail
        // counts from leaking between tests.
        QtrTentativiAccesso::Membri().Dimentica();
        // The limits are first set to an empty set, then their recorded usage is forgotten.
        QtrLimitiVisitatori::Imposta({});
        QtrLimitiVisitatori::Dimentica();
        RecuperoCredenziali::Richieste().Dimentica();
        // A new shop on the engine given by the test parameter, so rows from one test never reach
        // the next.
        m_shop = std::make_unique<CQtrTestShop>(GetParam());
        m_shop->AddBasics();
        m_shop->Insert("Gruppi", {{"ID", 7}, {"Nome", "Rivenditori"}, {"IDListino", 2}, {"ScontoPredefinito", "10"},
                                  {"ScontoPeriodo", "5"}, {"ValiditaDal", "2026-01-01 00:00:00"},
                                  {"ValiditaAl", "2026-12-31 00:00:00"}});
        Cliente(10, "anna", "Lago-2024", 1, 0, 7,
                {{"RagioneSociale", "Casa Anna"}, {"Nome", "Anna"}, {"Indirizzo", "Via Lago 1"}, {"Cap", "22100"},
                 {"Localita", "Como"}, {"Provincia", "CO"}, {"Stato", "Italia"}, {"Email", "anna@esempio.test"},
                 {"CFPI", "RSSNNA80A41C933X"}});
        Cliente(20, "bruno", "altra", 0, 30, 0, {{"RagioneSociale", "Bruno srl"}, {"Localita", "Lecco"}});
        Cliente(21, "carla", "altra", 0, 31);
        Cliente(30, "marco", "Agente!", 3, 0);
        Cliente(40, "lia", "Posta", 2, 0, 0, {{"Email", "lia@esempio.test"}});
        m_shop->Insert("Clienti", {{"ID", 11}, {"Cognome", "Bianchi"}, {"RagioneSociale", "Zeta"}, {"IDCliente", 10},
                                   {"TipoUtente", 4}, {"Indirizzo", "Via Porto 3"}});
        m_shop->Insert("Clienti", {{"ID", 12}, {"Cognome", "Rossi"}, {"RagioneSociale", "Alfa"}, {"IDCliente", 10},
                                   {"TipoUtente", 4}});
        Interesse(1, 2, {{"it", "Novità"}});
        Interesse(2, 1, {{"it", "Offerte"}, {"en", "Offers"}});
        Interesse(3, 3, {{"en", "Recipes"}});
        m_shop->Insert("InteressiUtenti", {{"ID", 5}, {"IDUtente", 10}, {"IDInteresse", 2}});
        int id = 1;
        for (const char* codice :
             {"ERRINTERESSI", "ERRNOTE", "ERRWEB", "ERREMAIL", "ERREMAILDUP", "ERRLUNGHPASSWORD", "ERRLUNGMINPSWD",
              "ERRPASSWORDNUMERICA", "ERRCONFERMAPASSWORD", "ERRCELLULARE", "ERRFAX", "ERRTELEFONO", "ERRCFPI",
              "ERRECFPIDUP", "ERRSTATO", "ERRPROVINCIA", "ERRLOCALITA", "ERRCAP", "ERRINDIRIZZO", "ERRCOGNOME",
              "ERRNOME", "ERRRAGIONESOCIALE", "ERRRECPSWD", "ERRINVIO", "PMTRICHIESTANONVALIDA", "PMTINTRORECPSWD",
              "PMTNOMEUTENTE", "PMTPASSWORD", "PMTFIRMARECPSWD", "MSGOGGRECPSWD", "MSGCONFERMAREG",
              "MSGCONFERMAMODREG", "MSGOGGETTOCONFREG", "MSGFIRMACONFERMAREG", "PMTRAGIONESOCIALE", "PMTCOGNOME",
              "PMTNOME", "PMTINDIRIZZO", "PMTCAP", "PMTLOCALITA", "PMTPROVINCIA", "PMTSTATO", "PMTCODICEFISCALE",
              "PMTTELEFONO", "PMTFAX", "PMTCELLULARE", "PMTEMAIL", "PMTWEB", "ERRTROPPIINVII"}) {
            // Two codes keep a placeholder so the tests can see it replaced, for example "T:almeno
            // 6" and "T:riprova tra 60 min.".
            const QString testo = QString::fromLatin1(codice) == QLatin1String("ERRLUNGMINPSWD")
                ? QStringLiteral("T:almeno [LUNGHEZZA]")
                : QString::fromLatin1(codice) == QLatin1String("ERRTROPPIINVII")
                ? QStringLiteral("T:riprova tra [MINUTI] min.")
                : QStringLiteral("T:") + QLatin1String(codice);
            // Message IDs run from 1 in list order, each with an Italian text only.
            m_shop->AddMessage(id++, QLatin1String(codice), {{"it", testo}});
        }
        // DbPath is in the Session before Generale is created and initialised on the first page;
        // the shop's address, used as the sender of the recovery mail, and the languages are set
        // afterwards.
        auto& s = m_shop->Host().Session();
        s.SetValue("DbPath", m_shop->DbFolder());
        m_page = m_shop->NewPage();
        m_page->Create<Generale>("QTR50.Generale")->Inizializza();
        s.SetValue("EmailInfo", "info@bottega.test");
        s.SetValue("CodiceLingua", "it");
        s.SetValue("CodiceLinguaPredefinita", "it");
    }

    void Cliente(int id, const QString& user, const QString& password, int tipo, int agente, int gruppo = 0,
                 const QVariantMap& altro = {})
    {
        // The password is stored only as a hash, and Cognome defaults to the user name (carla's
        // row has Cognome "carla").
        QVariantMap riga = {{"ID", id},         {"UserID", user},    {"Password", CPasswordHash::Hash(password)},
                            {"TipoUtente", tipo}, {"IDAgente", agente}, {"IDGruppo", gruppo},
                            {"Cognome", user},  {"IDListino", 0}};
        // Values in altro replace the defaults with the same key, for example anna's own
        // RagioneSociale and Email.
        for (auto it = altro.begin(); it != altro.end(); ++it)
            riga.insert(it.key(), it.value());
        m_shop->Insert("Clienti", riga);
    }

    void Interesse(int id, int ordine, const QVariantMap& nomi)
    {
        m_shop->Insert("Interessi", {{"ID", id}, {"Ordine", ordine}});
        int riga = 0;
        // QVariantMap iterates in key order, so for interest 2 the "en" row gets ID 21 and "it"
        // gets 22.
        for (auto it = nomi.begin(); it != nomi.end(); ++it)
            m_shop->Insert("InteressiLingue", {{"ID", id * 10 + ++riga}, {"IDInteresse", id},
                                               {"CodiceLingua", it.key()}, {"Nome", Encrypt(it.value().toString())},
                                               {"Descrizione", Encrypt("Su " + it.value().toString())}});
    }

    // A new page of the visitor with its request; the members' object on it.
    AreaRiservata* Pagina(const QList<QPair<QString, QString>>& campi = {}, const QString& metodo = "POST",
                          const QString& indirizzo = QStringLiteral("192.0.2.1"))
    {
        // Replaces the previous page, so each call starts from a request with only these fields.
        m_page = m_shop->NewPage();
        m_page->TestRequest().SetMethod(metodo);
        m_page->TestRequest().SetServerVariable("REMOTE_ADDR", indirizzo);
        for (const auto& [k, v] : campi) {
            // A GET puts the fields in the query string; any other method posts them as a form.
            if (metodo == "GET")
                m_page->TestRequest().AddQueryString(k, v);
            else
                m_page->TestRequest().AddForm(k, v);
        }
        return m_page->Create<AreaRiservata>("QTR50.AreaRiservata");
    }

    bool Accedi(const QString& user, const QString& password)
    {
        return Pagina({{"UserID", user}, {"Password", password}})->ValidazioneUtente();
    }

    IAspSession& Sessione() { return m_shop->Host().Session(); }
    QVariant Session(const QString& chiave) { return Sessione().Value(chiave); }

    QVariant Valore(const QString& sql, const QVariantList& params, const QString& colonna)
    {
        CAdoRecordset rs;
        rs.Open(sql, &m_shop->Db(), params);
        // Parameters are bound; with no matching row the result is a null QVariant.
        return rs.IsEOF() ? QVariant() : rs.Field(colonna);
    }
    QVariant Colonna(qint32 id, const QString& colonna)
    {
        return Valore("SELECT * FROM Clienti WHERE ID=?", {id}, colonna);
    }
    int Conta(const QString& tabella, const QString& condizione = "1=1")
    {
        // Table and condition are joined into the SQL text unbound, so callers pass fixed text;
        // Conta("Permessi") counts every row through "1=1".
        return Valore("SELECT COUNT(*) AS N FROM " + tabella + " WHERE " + condizione, {}, "N").toInt();
    }
    // Every customer row as text, to compare before and after a request.
    QStringList Clienti()
    {
        QStringList righe;
        CAdoRecordset rs;
        // Ordered by ID so two snapshots line up row by row.
        rs.Open("SELECT * FROM Clienti ORDER BY ID", &m_shop->Db());
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList valori;
            for (int i = 0; i < rs.FieldCount(); ++i)
                valori << rs.Field(rs.FieldName(i)).toString();
            // Each row's values, as text, joined with '|': equal lists mean no value of any row
            // changed.
            righe << valori.join('|');
        }
        return righe;
    }

    // One server for the suite, shared by every test and reached from static members.
    static inline std::unique_ptr<SmtpTestServer> s_smtp;
    std::unique_ptr<CQtrTestShop> m_shop;
    std::unique_ptr<CAspTestPage> m_page;
};

// A header of a mail the test server received.
inline QString Intestazione(const QJsonObject& mail, const QString& nome)
{
    // The server reports headers as an array of [name, value] pairs; the first name matching
    // without regard to case wins, and a missing header gives an empty string.
    for (const QJsonValue& riga : mail.value("headers").toArray()) {
        const QJsonArray coppia = riga.toArray();
        if (coppia.at(0).toString().compare(nome, Qt::CaseInsensitive) == 0)
            return coppia.at(1).toString();
    }
    return QString();
}

inline std::string Nome(const ::testing::TestParamInfo<CAdoConnection::Engine>& info)
{
    // Names each instantiated test after its engine.
    return CAdoTestDatabase::EngineName(info.param);
}
