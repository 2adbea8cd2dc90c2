/*
 * Writes a demo shop's content into its database tables: sections, forms with their fields and
 * options, articles with their section links, article links and files, forum topics and posts.
 * Write runs these steps one after another, and each step opens its own recordsets, which are
 * released when the step returns. Each step opens its tables untracked through DemoShopRighe, adds
 * one main row per record under that record's own ID, and adds one text row per shop language
 * under an ID taken from a NextIds counter. InLanguage fills each text row and falls back to the
 * first language's text. WriteFiles is static and separate: it puts the files' contents on disk
 * rather than in the database.
 */
#include "server/demo/DemoShopContenuti.h"

#include "platform/dao/CDaoDatabase.h"
#include "server/demo/DemoShopRighe.h"
#include "recordset/CArgomentiLingueSet.h"
#include "recordset/CArgomentiSet.h"
#include "recordset/CArticoliFilesLingueSet.h"
#include "recordset/CArticoliFilesSet.h"
#include "recordset/CArticoliGenSet.h"
#include "recordset/CArticoliLinSet.h"
#include "recordset/CArticoliLinkLingueSet.h"
#include "recordset/CArticoliLinkSet.h"
#include "recordset/CInterventiForumSet.h"
#include "recordset/CModuliCampiLingueSet.h"
#include "recordset/CModuliCampiSet.h"
#include "recordset/CModuliLingueSet.h"
#include "recordset/CModuliOpzioniLingueSet.h"
#include "recordset/CModuliOpzioniSet.h"
#include "recordset/CModuliSet.h"
#include "recordset/CSezioniArticoliSet.h"
#include "recordset/CSezioniLingueSet.h"
#include "recordset/CSezioniSet.h"

#include <QDir>
#include <QFile>

namespace {

// An absent field gives a null QDateTime, so the column is left empty. A present field must be an
// ISO yyyy-MM-dd date; anything else throws DemoDataError, naming the record's place and the
// field.
QDateTime Day(const DemoRecord& record, const QString& name)
{
    if (!record.Has(name))
        return QDateTime();
    const QDate date = QDate::fromString(record.Text(name), Qt::ISODate);
    if (!date.isValid())
        throw DemoDataError((record.where + ": data non valida in " + name).toStdString());
    // The time is set to midnight, so only the day is carried.
    return QDateTime(date, QTime(0, 0));
}

// Puts the time of day on a fixed base day, so the value holds only a time. A missing field, or a
// text that does not parse as HH:mm, gives noon rather than an error.
QDateTime Hour(const DemoRecord& record, const QString& name)
{
    const QTime time = QTime::fromString(record.Text(name), QStringLiteral("HH:mm"));
    return QDateTime(QDate(1899, 12, 30), time.isValid() ? time : QTime(12, 0));
}

} // namespace

// Keeps references to the database and the data, so both must outlive this writer. The languages
// are copied, and their first entry serves as the fallback language.
DemoShopContenuti::DemoShopContenuti(CDaoDatabase& database, const DemoShopData& data, const QStringList& languages)
    : m_database(database), m_data(data), m_languages(languages)
{
}

QString DemoShopContenuti::InLanguage(const DemoRecord& record, const QString& name, const QString& language) const
{
    // Looks up "name.language", for example "Titolo.en". If the record lacks it, the text under
    // the first of m_languages is used instead.
    return DemoShopRighe::InLanguage(record, name, language, m_languages);
}

// Sections and forms are written before the articles that name them by ID, and topics before the
// posts that point at them.
void DemoShopContenuti::Write()
{
    WriteSections();
    WriteForms();
    WriteArticles();
    WriteLinksAndFiles();
    WriteTopics();
    WritePosts();
}

void DemoShopContenuti::WriteSections()
{
    CSezioniSet sections(&m_database);
    CSezioniLingueSet texts(&m_database);
    // WriteNamed opens both sets untracked and seeds the text IDs from the largest ID the text
    // table already holds. For each record it writes the section row and then a Nome and
    // Descrizione row in every language.
    DemoShopRighe::WriteNamed(sections, texts, &CSezioniLingueSet::m_IDSezione,
                              m_data.Records(QStringLiteral("Sezione")), m_languages,
                              [](const DemoRecord& r, CSezioniSet& s) {
                                  s.m_Codice = r.Text(QStringLiteral("Codice"));
                                  s.m_IDSezionePadre = r.Integer(QStringLiteral("Padre"));
                                  // When the record gives no Ordine, the section is ordered by its
                                  // own ID.
                                  s.m_Ordine = r.Integer(QStringLiteral("Ordine"), r.Id());
                                  // Every demo section is written as active.
                                  s.m_Attivo = true;
                                  s.m_Stampa = r.Flag(QStringLiteral("Stampa"));
                                  s.m_Segnalazione = r.Flag(QStringLiteral("Segnalazione"));
                                  s.m_Voto = r.Flag(QStringLiteral("Voto"));
                                  s.m_DataPubblicazione = r.Flag(QStringLiteral("DataPubblicazione"));
                              });
}

void DemoShopContenuti::WriteArticles()
{
    CArticoliGenSet articles(&m_database);
    CArticoliLinSet texts(&m_database);
    CSezioniArticoliSet links(&m_database);
    DemoShopRighe::OpenUntracked(articles);
    DemoShopRighe::OpenUntracked(texts);
    DemoShopRighe::OpenUntracked(links);
    // Default-constructed counters do not scan the table. Their first call returns 1, then 2, and
    // so on, one shared run across all articles.
    DemoShopRighe::NextIds textId, linkId;
    for (const DemoRecord& r : m_data.Records(QStringLiteral("Articolo"))) {
        DemoShopRighe::AddRow(articles, r.Id(), [&](CArticoliGenSet& a) {
            a.m_Codice = r.Text(QStringLiteral("Codice"));
            a.m_Ordine = r.Integer(QStringLiteral("Ordine"), r.Id());
            a.m_Attivo = true;
            a.m_Novita = r.Flag(QStringLiteral("Novita"));
            a.m_DataPubblicazione = Day(r, QStringLiteral("DataPubblicazione"));
            // The three flags default to 2 when the record does not give them.
            a.m_FlagStampa = quint8(r.Integer(QStringLiteral("FlagStampa"), 2));
            a.m_FlagSegnalazione = quint8(r.Integer(QStringLiteral("FlagSegnalazione"), 2));
            a.m_FlagVoto = quint8(r.Integer(QStringLiteral("FlagVoto"), 2));
            a.m_NumeroVotanti = r.Integer(QStringLiteral("NumeroVotanti"));
            a.m_Voti = r.Integer(QStringLiteral("Voti"));
            a.m_IDModulo = r.Integer(QStringLiteral("Modulo"));
            a.m_IDArticoloRispostaModulo = r.Integer(QStringLiteral("Risposta"));
        });
        for (const QString& language : m_languages)
            DemoShopRighe::AddRow(texts, textId(), [&](CArticoliLinSet& t) {
                t.m_IDArticolo = r.Id();
                t.m_CodiceLingua = language;
                t.m_Titolo = InLanguage(r, QStringLiteral("Titolo"), language);
                t.m_Sottotitolo = InLanguage(r, QStringLiteral("Sottotitolo"), language);
                t.m_Testo = InLanguage(r, QStringLiteral("Testo"), language);
                t.m_Autore = InLanguage(r, QStringLiteral("Autore"), language);
            });
        // Sezioni is a comma list. For example, "3, 5" gives two link rows, to sections 3 and 5,
        // with each part trimmed before toInt. An empty list gives no link at all.
        for (const QString& section : r.Text(QStringLiteral("Sezioni")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            DemoShopRighe::AddRow(links, linkId(), [&](CSezioniArticoliSet& l) {
                l.m_IDSezione = section.trimmed().toInt();
                l.m_IDArticolo = r.Id();
            });
    }
}

void DemoShopContenuti::WriteForms()
{
    CModuliSet forms(&m_database);
    CModuliLingueSet formTexts(&m_database);
    CModuliCampiSet fields(&m_database);
    CModuliCampiLingueSet fieldTexts(&m_database);
    CModuliOpzioniSet options(&m_database);
    CModuliOpzioniLingueSet optionTexts(&m_database);
    // All six sets are opened untracked before any row is added, so no row of these tables gets a
    // record version or update marker.
    for (CQTRDaoRecordset* set : std::initializer_list<CQTRDaoRecordset*>{&forms, &formTexts, &fields, &fieldTexts,
                                                                          &options, &optionTexts})
        DemoShopRighe::OpenUntracked(*set);
    // Each counter starts from zero, so the first text row of each table gets ID 1.
    DemoShopRighe::NextIds formTextId, fieldTextId, optionTextId;
    for (const DemoRecord& r : m_data.Records(QStringLiteral("Modulo"))) {
        DemoShopRighe::AddRow(forms, r.Id(), [&](CModuliSet& m) {
            m.m_Codice = r.Text(QStringLiteral("Codice"));
            m.m_OggettoMail = r.Text(QStringLiteral("OggettoMail"));
            m.m_Email = r.Text(QStringLiteral("Email"));
        });
        for (const QString& language : m_languages)
            DemoShopRighe::AddRow(formTexts, formTextId(), [&](CModuliLingueSet& t) {
                t.m_IDModulo = r.Id();
                t.m_CodiceLingua = language;
                t.m_Nome = InLanguage(r, QStringLiteral("Nome"), language);
                t.m_Descrizione = InLanguage(r, QStringLiteral("Descrizione"), language);
            });
    }
    // Fields are written after every form and point to their form through Modulo, which is a form
    // record's ID.
    for (const DemoRecord& r : m_data.Records(QStringLiteral("Campo"))) {
        DemoShopRighe::AddRow(fields, r.Id(), [&](CModuliCampiSet& c) {
            c.m_IDModulo = r.Integer(QStringLiteral("Modulo"));
            c.m_Ordine = r.Integer(QStringLiteral("Ordine"), r.Id());
            c.m_Tipo = quint8(r.Integer(QStringLiteral("Tipo")));
            c.m_Lunghezza = qint16(r.Integer(QStringLiteral("Lunghezza")));
        });
        for (const QString& language : m_languages)
            DemoShopRighe::AddRow(fieldTexts, fieldTextId(), [&](CModuliCampiLingueSet& t) {
                t.m_IDCampo = r.Id();
                t.m_CodiceLingua = language;
                t.m_Nome = InLanguage(r, QStringLiteral("Nome"), language);
            });
    }
    // Options point to their field through Campo, so they are written after all fields.
    for (const DemoRecord& r : m_data.Records(QStringLiteral("Opzione"))) {
        DemoShopRighe::AddRow(options, r.Id(), [&](CModuliOpzioniSet& o) {
            o.m_IDCampo = r.Integer(QStringLiteral("Campo"));
            o.m_Ordine = r.Integer(QStringLiteral("Ordine"), r.Id());
        });
        for (const QString& language : m_languages)
            DemoShopRighe::AddRow(optionTexts, optionTextId(), [&](CModuliOpzioniLingueSet& t) {
                t.m_IDOpzione = r.Id();
                t.m_CodiceLingua = language;
                // An option's text in each language comes from the record's Nome entries.
                t.m_Opzione = InLanguage(r, QStringLiteral("Nome"), language);
            });
    }
}

void DemoShopContenuti::WriteLinksAndFiles()
{
    CArticoliLinkSet links(&m_database);
    CArticoliLinkLingueSet linkTexts(&m_database);
    CArticoliFilesSet files(&m_database);
    CArticoliFilesLingueSet fileTexts(&m_database);
    DemoShopRighe::OpenUntracked(links);
    DemoShopRighe::OpenUntracked(linkTexts);
    DemoShopRighe::OpenUntracked(files);
    DemoShopRighe::OpenUntracked(fileTexts);
    DemoShopRighe::NextIds linkTextId, fileTextId;
    // A link row names its article through the record's Articolo integer, which is not checked
    // here against the articles written.
    for (const DemoRecord& r : m_data.Records(QStringLiteral("Link"))) {
        DemoShopRighe::AddRow(links, r.Id(), [&](CArticoliLinkSet& l) {
            l.m_IDArticolo = r.Integer(QStringLiteral("Articolo"));
            l.m_URL = r.Text(QStringLiteral("URL"));
            l.m_Ordine = r.Integer(QStringLiteral("Ordine"), r.Id());
            l.m_Esterno = r.Flag(QStringLiteral("Esterno"));
        });
        for (const QString& language : m_languages)
            DemoShopRighe::AddRow(linkTexts, linkTextId(), [&](CArticoliLinkLingueSet& t) {
                t.m_IDLink = r.Id();
                t.m_CodiceLingua = language;
                t.m_Titolo = InLanguage(r, QStringLiteral("Titolo"), language);
                t.m_Descrizione = InLanguage(r, QStringLiteral("Descrizione"), language);
            });
    }
    // Only the file's metadata goes into the tables here; its content is written to disk by
    // WriteFiles.
    for (const DemoRecord& r : m_data.Records(QStringLiteral("File"))) {
        DemoShopRighe::AddRow(files, r.Id(), [&](CArticoliFilesSet& f) {
            f.m_IDArticolo = r.Integer(QStringLiteral("Articolo"));
            f.m_Codice = r.Text(QStringLiteral("Codice"));
            f.m_Ordine = r.Integer(QStringLiteral("Ordine"), r.Id());
        });
        for (const QString& language : m_languages)
            DemoShopRighe::AddRow(fileTexts, fileTextId(), [&](CArticoliFilesLingueSet& t) {
                t.m_IDFiles = r.Id();
                t.m_CodiceLingua = language;
                t.m_Titolo = InLanguage(r, QStringLiteral("Titolo"), language);
                t.m_Descrizione = InLanguage(r, QStringLiteral("Descrizione"), language);
            });
    }
}

void DemoShopContenuti::WriteTopics()
{
    CArgomentiSet topics(&m_database);
    CArgomentiLingueSet texts(&m_database);
    DemoShopRighe::WriteNamed(topics, texts, &CArgomentiLingueSet::m_IDArgomento,
                              m_data.Records(QStringLiteral("Argomento")), m_languages,
                              [](const DemoRecord& r, CArgomentiSet& a) {
                                  a.m_Tipo = quint8(r.Integer(QStringLiteral("Tipo")));
                                  a.m_IDArgomentoPadre = r.Integer(QStringLiteral("Padre"));
                                  a.m_Ordine = r.Integer(QStringLiteral("Ordine"), r.Id());
                                  a.m_Codice = r.Text(QStringLiteral("Codice"));
                              });
}

void DemoShopContenuti::WritePosts()
{
    CInterventiForumSet posts(&m_database);
    DemoShopRighe::OpenUntracked(posts);
    for (const DemoRecord& r : m_data.Records(QStringLiteral("Intervento"))) {
        DemoShopRighe::AddRow(posts, r.Id(), [&](CInterventiForumSet& p) {
            p.m_IDArgomento = r.Integer(QStringLiteral("Argomento"));
            // Risponde is stored as the ID of the post this one answers.
            p.m_IDIntervento = r.Integer(QStringLiteral("Risponde"));
            p.m_Data = Day(r, QStringLiteral("Data"));
            // A post without a valid Ora is stamped at noon, as Hour decides.
            p.m_Ora = Hour(r, QStringLiteral("Ora"));
            p.m_Mittente = r.Text(QStringLiteral("Mittente"));
            p.m_Oggetto = r.Text(QStringLiteral("Oggetto"));
            p.m_Testo = r.Text(QStringLiteral("Testo"));
            // A post is active unless its record sets Attivo otherwise.
            p.m_Attivo = r.Flag(QStringLiteral("Attivo"), true);
        });
    }
}

// Static: it needs no database, only the data and the shop's folder.
void DemoShopContenuti::WriteFiles(const DemoShopData& data, const QString& shopFolder)
{
    const QDir folder(QDir(shopFolder).filePath(QStringLiteral("images/articoli/files")));
    // mkpath creates every missing folder on the way to images/articoli/files, and it does nothing
    // if they already exist.
    QDir().mkpath(folder.path());
    for (const DemoRecord& r : data.Records(QStringLiteral("File"))) {
        // The file is named after its record's ID and extension. For example, record 7 with
        // Estensione "pdf" becomes "7.pdf", replacing any earlier file of that name.
        QFile file(folder.filePath(QString::number(r.Id()) + QLatin1Char('.') + r.Text(QStringLiteral("Estensione"))));
        // The content is written as UTF-8 text. A file that cannot be opened, or a failed write,
        // throws DemoDataError and stops the remaining files.
        if (!file.open(QIODevice::WriteOnly) || file.write(r.Text(QStringLiteral("Contenuto")).toUtf8()) < 0)
            throw DemoDataError(("impossibile scrivere " + file.fileName()).toStdString());
    }
}
