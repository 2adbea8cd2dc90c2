/*
 * Sets up a test shop on the engine given by the test parameter, together with the Session values
 * that the content, forum and chat classes read. SetUp must run first, because it creates m_shop,
 * which every helper uses. The row helpers fill in defaults only for the columns the caller did
 * not give. Valore then checks results straight from the database.
 */
#pragma once

#include "server/core/QtrLimitiVisitatori.h"
#include "server/core/testing/CQtrTestShop.h"

#include "platform/utilities/QtrCipher.h"

#include <gtest/gtest.h>

#include <QDate>

#include <memory>

// A shop for the content, forum and chat classes on one engine: Italian
// (default) and English, a visitor's Session as the set-up leaves it, and
// helpers that write sections, articles, forms, topics and posts with
// their texts, enciphered where the shop enciphers them.
class ContenutiFixture : public ::testing::TestWithParam<CAdoConnection::Engine>
{
protected:
    void SetUp() override
    {
        // The visitors' limits count per process: each test starts afresh.
        QtrLimitiVisitatori::Imposta({});
        // Both the rules and the counts are reset, so rules that a test set, such as the chat's
        // line limits, do not reach the next test.
        QtrLimitiVisitatori::Dimentica();
        m_shop = std::make_unique<CQtrTestShop>(GetParam());
        m_shop->AddBasics();
        Set("DbPath", m_shop->DbFolder());
        Set("ShareConn", false);
        Set("CodiceLingua", "it");
        Set("CodiceLinguaPredefinita", "it");
        Set("IDUtente", 50);
        Set("IDGruppo", 5);
        Set("EmailInfo", "info@bottega.test");
        Set("FlagSottoSez", 1);
        Set("FlagCalPerSez", 1);
        Set("FlagCalNumArtSez", 1);
        // With the value 1, the forum and chat classes compute their topic counts. Forum reads
        // ThreadPageSize and AnswerPageSize below as its page sizes.
        Set("FlagCalNumIntArg", 1);
        Set("FlagCalNumUteArg", 1);
        Set("ArticlePageSize", 5);
        Set("ThreadPageSize", 10);
        Set("AnswerPageSize", 10);
        Set("MessagesPageSize", 20);
        Set("DurataMessaggiChat", 600);
        Set("FrequenzaAggiornamentoChat", 10);
        Set("URLPaginaSezioni", "/sezione.asp");
        Set("URLPaginaArgomentiForum", "/forum.asp");
        Set("URLPaginaArgomentiChat", "/chat.asp");
    }

    void Set(const QString& chiave, const QVariant& valore) { m_shop->Host().Session().SetValue(chiave, valore); }
    QVariant Session(const QString& chiave) { return m_shop->Host().Session().Value(chiave); }

    static QString Giorno(int giorni)
    {
        // The offset is from the real date, not from any test clock. For example, Giorno(-1) gives
        // yesterday at midnight, in the form that Forum's Data column holds.
        return QDate::currentDate().addDays(giorni).toString("yyyy-MM-dd 00:00:00");
    }

    // ID and IDSezionePadre always come from the arguments. Other columns in colonne override the
    // defaults, and Ordine follows the id unless given. The name and description go into the
    // Italian language row, enciphered.
    void Sezione(int id, int padre, const QString& nome, QVariantMap colonne = {})
    {
        colonne.insert("ID", id);
        colonne.insert("IDSezionePadre", padre);
        if (!colonne.contains("Attivo"))
            colonne.insert("Attivo", 1);
        if (!colonne.contains("Ordine"))
            colonne.insert("Ordine", id);
        if (!colonne.contains("Codice"))
            colonne.insert("Codice", "SEZ" + QString::number(id));
        m_shop->Insert("Sezioni", colonne);
        m_shop->Insert("SezioniLingue", {{"ID", id}, {"IDSezione", id}, {"CodiceLingua", "it"},
                                         {"Nome", Encrypt(nome)}, {"Descrizione", Encrypt("Di " + nome)}});
    }

    // Counters and flags default to 0. Each link to a section gets the ID id*100+section, so
    // article 3 in section 2 becomes 302. These IDs stay unique only while section ids are below
    // 100.
    void Articolo(int id, QList<int> sezioni, const QString& titolo, QVariantMap colonne = {}, const QString& testo = {})
    {
        colonne.insert("ID", id);
        if (!colonne.contains("Attivo"))
            colonne.insert("Attivo", 1);
        if (!colonne.contains("Ordine"))
            colonne.insert("Ordine", id);
        for (const char* c : {"NumeroVotanti", "Voti", "Segnalazioni", "IDTemplate", "IDModulo", "FlagVoto",
                              "FlagStampa", "FlagSegnalazione", "Novita"})
            if (!colonne.contains(c))
                colonne.insert(c, 0);
        m_shop->Insert("Articoli", colonne);
        m_shop->Insert("ArticoliLingue", {{"ID", id}, {"IDArticolo", id}, {"CodiceLingua", "it"},
                                          {"Titolo", Encrypt(titolo)},
                                          {"Testo", Encrypt(testo.isEmpty() ? "Testo di " + titolo : testo)},
                                          {"Visite", 0}});
        for (int s : sezioni)
            m_shop->Insert("SezioniArticoli", {{"ID", id * 100 + s}, {"IDSezione", s}, {"IDArticolo", id}});
    }

    void Permesso(int id, int tipo, int record, int gruppo, int utente)
    {
        m_shop->Insert("Permessi", {{"ID", id}, {"Tipo", tipo}, {"IDRecord", record}, {"IDGruppo", gruppo},
                                    {"IDUtente", utente}});
    }

    // The code defaults to ARG followed by the id, and the order follows the id.
    void Argomento(int id, int tipo, int padre, const QString& nome, const QString& codice = {})
    {
        m_shop->Insert("Argomenti", {{"ID", id}, {"Tipo", tipo}, {"IDArgomentoPadre", padre}, {"Ordine", id},
                                     {"Codice", codice.isEmpty() ? "ARG" + QString::number(id) : codice}});
        m_shop->Insert("ArgomentiLingue", {{"ID", id}, {"IDArgomento", id}, {"CodiceLingua", "it"},
                                           {"Nome", Encrypt(nome)}, {"Descrizione", Encrypt("Su " + nome)}});
    }

    // A post of the day giorni from today at the hour given.
    void Intervento(int id, int argomento, int padre, bool attivo, int giorni = 0, const QString& ora = "10:00:00",
                    const QString& testo = "Testo")
    {
        // Data is the day at midnight and Ora is the time on 1899-12-30, matching what Forum
        // writes. The texts are stored plain, and Modificato is 0.
        m_shop->Insert("InterventiForum", {{"ID", id}, {"IDArgomento", argomento}, {"IDIntervento", padre},
                                           {"Data", Giorno(giorni)}, {"Ora", "1899-12-30 " + ora},
                                           {"Mittente", "Ugo"}, {"Oggetto", "Oggetto " + QString::number(id)},
                                           {"Testo", testo}, {"Attivo", attivo ? 1 : 0}, {"Modificato", 0}});
    }

    QVariant Valore(const QString& sql, const QVariantList& valori = {})
    {
        // Returns the first column of the first row, or an invalid QVariant when the query returns
        // no rows.
        QSqlQuery q = m_shop->Db().Run(sql, valori);
        return q.next() ? q.value(0) : QVariant();
    }

    std::unique_ptr<CQtrTestShop> m_shop;
};
