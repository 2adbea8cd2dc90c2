/*
 * Fills a shop database, which begins as a copy of a reference database, with the demo records of
 * the data file, all inside one transaction. Write runs one step per group of tables in a fixed
 * order: settings, languages, categories, products, colours, sizes, shipping, groups, customers,
 * interests, discounts, company pages, dictionary texts, and finally DemoShopContenuti. Every step
 * shares the database and the data by reference. Most steps add rows through
 * DemoShopRighe::AddRow, using either the record's own ID or the next one from a NextIds counter.
 * Languages and dictionary codes are looked up first and edited in place when found. Languages(),
 * with the default code first, decides which languages get per-language rows.
 */
#include "server/demo/DemoShopWriter.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/password/CPasswordHash.h"
#include "recordset/CCategorieGenSet.h"
#include "recordset/CCategorieLinSet.h"
#include "recordset/CCategorieProdottiSet.h"
#include "recordset/CChiSiamoSet.h"
#include "recordset/CClientiSet.h"
#include "recordset/CConfigurazioneSet.h"
#include "recordset/CDizionarioGenSet.h"
#include "recordset/CDizionarioLinSet.h"
#include "recordset/CGruppiSet.h"
#include "recordset/CInteressiLingueSet.h"
#include "recordset/CInteressiSet.h"
#include "recordset/CLingueSet.h"
#include "recordset/CProdottiColoriSet.h"
#include "recordset/CProdottiGeneraleSet.h"
#include "recordset/CProdottiLingueSet.h"
#include "recordset/CProductKeywords.h"
#include "recordset/CSSpedizioneSet.h"
#include "recordset/CScontiProdottoSet.h"
#include "recordset/CValoriTaglieSet.h"
#include "recordset/schema/ShopSchema.h"
#include "server/demo/DemoShopContenuti.h"
#include "server/demo/DemoShopRighe.h"

namespace {

// A value of the data file in the form its column takes: a text column
// keeps what looks like a number ("01234560139") as it was written.
QVariant ColumnValue(const QString& table, const QString& column, const QString& text)
{
    // Only a column that the schema marks as Text or EText keeps the text as written. An unknown
    // table or column gives index -1 and falls through to number parsing. For example,
    // "01234560139" stays a string in a Text column, but in any other column it would become the
    // integer 1234560139 and lose its leading zero.
    const QtrTableDef* def = ShopSchema::Find(table);
    const int index = def ? def->ColumnIndex(column) : -1;
    if (index >= 0 && (def->columns[index].kind == QtrColumnKind::Text || def->columns[index].kind == QtrColumnKind::EText))
        return text;
    bool whole = false;
    const qint32 number = text.toInt(&whole);
    if (whole)
        return number;
    bool real = false;
    const double value = text.toDouble(&real);
    return real ? QVariant(value) : QVariant(text);
}

// Midnight at the start of the given day, for the date columns.
QDateTime Day(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

} // namespace

DemoShopWriter::DemoShopWriter(CDaoDatabase& database, const DemoShopData& data) : m_database(database), m_data(data) {}

void DemoShopWriter::Write()
{
    // Every step runs inside this one transaction. The catch rolls everything back and rethrows
    // the same exception, so the caller sees the original DemoDataError or CDaoException and no
    // demo rows remain.
    m_database.BeginTrans();
    try {
        WriteShop();
        WriteLanguages();
        WriteCategories();
        WriteProducts();
        WriteColours();
        WriteSizes();
        WriteShipping();
        WriteGroups();
        WriteCustomers();
        WriteInterests();
        WriteDiscounts();
        WriteCompanyPages();
        WriteTexts();
        // The contents step runs last, once every table it may refer to has been written, and it
        // is handed the same ordered language list.
        DemoShopContenuti(m_database, m_data, Languages()).Write();
    } catch (...) {
        m_database.Rollback();
        throw;
    }
    // Commit is reached only when every step has returned without throwing.
    m_database.CommitTrans();
}

// The list is rebuilt from the Lingua records on each call. A flagged language is moved to the
// front. Records en then it (flagged) give "it","en". If two languages were flagged, the later one
// would end up first.
QStringList DemoShopWriter::Languages() const
{
    QStringList codes;
    for (const DemoRecord& language : m_data.Records(QStringLiteral("Lingua"))) {
        if (language.Flag(QStringLiteral("Predefinita")))
            codes.prepend(language.key);
        else
            codes.append(language.key);
    }
    return codes;
}

QString DemoShopWriter::InLanguage(const DemoRecord& record, const QString& name, const QString& language) const
{
    // Passes the ordered list along, so its first entry, the default language, is the one
    // available for the fallback.
    return DemoShopRighe::InLanguage(record, name, language, Languages());
}

// The settings row keeps what the reference gave it; the data file names
// the columns it sets.
void DemoShopWriter::WriteShop()
{
    const QList<DemoRecord> shops = m_data.Records(QStringLiteral("Negozio"));
    // Zero [Negozio] blocks and more than one both stop the whole write.
    if (shops.size() != 1)
        throw DemoDataError("il file dei dati deve avere un solo blocco [Negozio]");
    CConfigurazioneSet settings(&m_database);
    DemoShopRighe::OpenUntracked(settings);
    // The settings row must already come from the reference. This step only edits it and never
    // adds one.
    if (settings.IsEOF())
        throw DemoDataError("il database di riferimento non ha la riga di Configurazione");
    settings.Edit();
    // Each key of the block must name an existing column. An unknown key throws and quotes the
    // block's position in the data file (where).
    for (auto it = shops.first().values.cbegin(); it != shops.first().values.cend(); ++it) {
        if (!settings.HasField(it.key()))
            throw DemoDataError((shops.first().where + QStringLiteral(": Configurazione non ha la colonna ") + it.key())
                                    .toStdString());
        // The value goes through ColumnValue, so a text column such as a phone number keeps its
        // leading zero, as the language test checks on the company page.
        settings.SetFieldValue(it.key(), ColumnValue(QStringLiteral("Configurazione"), it.key(), it.value()));
    }
    // The row is written once, after every column has been set.
    settings.Update();
}

void DemoShopWriter::WriteLanguages()
{
    CLingueSet languages(&m_database);
    DemoShopRighe::OpenUntracked(languages);
    CConfigurazioneSet settings(&m_database);
    // The settings set is opened once, before the loop, so that the default-language edit below
    // can reuse it.
    DemoShopRighe::OpenUntracked(settings);
    for (const DemoRecord& language : m_data.Records(QStringLiteral("Lingua"))) {
        // This id serves for a newly added row and for LinguaPredefinita. A code the reference
        // already holds is edited in place instead.
        const qint32 id = language.Integer(QStringLiteral("ID"));
        // A single fill lambda serves both the edit path and the add path, so both paths set the
        // same columns.
        const auto fill = [&](CLingueSet& set) {
            set.m_Codice = language.key;
            set.m_Descrizione = language.Text(QStringLiteral("Descrizione"));
            // Currency 1 is passed as the fallback when the record gives no Valuta.
            set.m_IDValuta = language.Integer(QStringLiteral("Valuta"), 1);
            set.m_Attivo = true;
        };
        // A language is matched by its code, so running against a reference that already holds
        // "it" updates that row instead of duplicating it.
        if (languages.FindFirst(QStringLiteral("Codice=?"), {language.key})) {
            languages.Edit();
            fill(languages);
            languages.Update();
        } else {
            DemoShopRighe::AddRow(languages, id, fill);
        }
        // The default language's id is also written into the settings row, with one Edit/Update
        // for each flagged language.
        if (language.Flag(QStringLiteral("Predefinita"))) {
            settings.Edit();
            settings.m_LinguaPredefinita = id;
            settings.Update();
        }
    }
}

void DemoShopWriter::WriteCategories()
{
    CCategorieGenSet categories(&m_database);
    CCategorieLinSet texts(&m_database);
    // WriteNamed writes the general category rows and their per-language text rows, linking each
    // text row through m_IDCategoria. It is given the same ordered language list as the other
    // steps.
    DemoShopRighe::WriteNamed(categories, texts, &CCategorieLinSet::m_IDCategoria,
                              m_data.Records(QStringLiteral("Categoria")), Languages(),
                              [](const DemoRecord& category, CCategorieGenSet& set) {
                                  set.m_Codice = category.Text(QStringLiteral("Codice"));
                                  // Ordine falls back to the category's own ID, so categories
                                  // without an explicit order sort by ID.
                                  set.m_Ordine = category.Integer(QStringLiteral("Ordine"), category.Id());
                                  set.m_IDCategoriaPadre = category.Integer(QStringLiteral("Padre"));
                              });
}

void DemoShopWriter::WriteProducts()
{
    CProdottiGeneraleSet products(&m_database);
    CProdottiLingueSet texts(&m_database);
    CCategorieProdottiSet links(&m_database);
    DemoShopRighe::OpenUntracked(products);
    DemoShopRighe::OpenUntracked(texts);
    DemoShopRighe::OpenUntracked(links);
    // The counters are made once, after the sets are opened, and shared by every product. Text and
    // link IDs therefore keep rising across the whole loop instead of restarting with each
    // product.
    DemoShopRighe::NextIds textIds(texts);
    DemoShopRighe::NextIds linkIds(links);
    for (const DemoRecord& product : m_data.Records(QStringLiteral("Prodotto")))
        WriteProduct(product, products, texts, textIds, links, linkIds);
}

void DemoShopWriter::WriteProduct(const DemoRecord& product, CQTRDaoRecordset& products, CQTRDaoRecordset& texts,
                                  DemoShopRighe::NextIds& textIds, CQTRDaoRecordset& links, DemoShopRighe::NextIds& linkIds)
{
    // base is 0 for a base product, and a variant carries its base's ID. The category link at the
    // end depends on this value.
    const qint32 id = product.Id();
    const qint32 base = product.Integer(QStringLiteral("Base"));
    CProductKeywords keywords(m_database);
    keywords.m_bTracking = false;
    // The parameters are declared as the base recordset type. These casts rely on WriteProducts
    // passing the matching concrete sets in this order.
    DemoShopRighe::AddRow(static_cast<CProdottiGeneraleSet&>(products), id, [&](CProdottiGeneraleSet& set) {
        set.m_IDProdottoBase = base;
        set.m_Codice = product.Text(QStringLiteral("Codice"));
        // 22 is passed as the VAT fallback. The product pages in the tests show prices with 22%
        // VAT added.
        set.m_IVA = static_cast<float>(product.Number(QStringLiteral("IVA"), 22));
        set.m_Peso = static_cast<float>(product.Number(QStringLiteral("Peso")));
        set.m_Attivo = true;
        set.m_Novita = product.Flag(QStringLiteral("Novita"));
        set.m_Offerta = product.Flag(QStringLiteral("Offerta"));
        set.m_Sconto = static_cast<float>(product.Number(QStringLiteral("Sconto")));
        // An offer runs from the day it was made until it is withdrawn.
        set.m_ValiditaScontoDal = Day(QDate(2000, 1, 1));
        set.m_ValiditaScontoAl = Day(QDate(2099, 12, 31));
        set.m_Ordine = product.Integer(QStringLiteral("Ordine"), id);
        // The fallbacks passed here are 10 for availability and 1 for packs.
        set.m_Disponibilita = static_cast<float>(product.Number(QStringLiteral("Disponibilita"), 10));
        set.m_Confezioni = 1;
        // Sold in the sizes of a size table, from position DaTaglia to ATaglia.
        if (product.Has(QStringLiteral("Taglie"))) {
            set.SetFieldValue(QStringLiteral("IDTabellaTaglie"), product.Integer(QStringLiteral("Taglie")));
            set.SetFieldValue(QStringLiteral("DATaglia"), product.Integer(QStringLiteral("DaTaglia")));
            set.SetFieldValue(QStringLiteral("ATaglia"), product.Integer(QStringLiteral("ATaglia")));
        }
    });
    // One text row and one keyword entry are written per shop language, in order with the default
    // first. Each text row takes the next shared text ID.
    for (const QString& language : Languages()) {
        DemoShopRighe::AddRow(static_cast<CProdottiLingueSet&>(texts), textIds(), [&](CProdottiLingueSet& set) {
            set.m_IDProdotto = id;
            set.m_CodiceLingua = language;
            set.m_Nome = InLanguage(product, QStringLiteral("Nome"), language);
            // The invoice description and the sort key both copy the name already resolved for
            // this language.
            set.m_DescrizioneFattura = set.m_Nome;
            set.m_DescrizioneBreve = InLanguage(product, QStringLiteral("Breve"), language);
            set.m_DescrizioneEstesa = InLanguage(product, QStringLiteral("Descrizione"), language);
            set.m_UM = InLanguage(product, QStringLiteral("UM"), language);
            set.m_Sort = set.m_Nome;
            set.m_Prezzo = product.Number(QStringLiteral("Prezzo"));
            // When the record has no Prezzo2, the second price equals the first.
            set.m_Prezzo2 = product.Number(QStringLiteral("Prezzo2"), set.m_Prezzo);
            set.m_PrezzoPromozione = product.Number(QStringLiteral("PrezzoPromozione"));
        });
        // Searchable as a product made on the card is.
        const QString name = InLanguage(product, QStringLiteral("Nome"), language);
        // The keywords are written from the code, the name (twice), the short description and the
        // long description. That is why the search test finds product 102 by a word of its name or
        // by its code.
        keywords.Write(id, language, product.Text(QStringLiteral("Codice")),
                       {name, name, InLanguage(product, QStringLiteral("Breve"), language),
                        InLanguage(product, QStringLiteral("Descrizione"), language)},
                       true);
    }
    // A variant is listed through its base product, never on its own.
    if (base != 0)
        return;
    // Only a base product gets a category link. The home-page test checks that variant 109 is not
    // shown as a tile of its own.
    DemoShopRighe::AddRow(static_cast<CCategorieProdottiSet&>(links), linkIds(), [&](CCategorieProdottiSet& set) {
        set.m_IDCategoria = product.Integer(QStringLiteral("Categoria"));
        set.m_IDProdotto = id;
    });
}

void DemoShopWriter::WriteColours()
{
    CProdottiColoriSet colours(&m_database);
    DemoShopRighe::OpenUntracked(colours);
    for (const DemoRecord& colour : m_data.Records(QStringLiteral("Colore"))) {
        // A colour keeps the data file's ID, which the product pages use in the ?IDColore=
        // argument and in the colour photo file names.
        DemoShopRighe::AddRow(colours, colour.Id(), [&](CProdottiColoriSet& set) {
            set.m_IDProdotto = colour.Integer(QStringLiteral("Prodotto"));
            set.m_Codice = colour.Text(QStringLiteral("Codice"));
            set.m_Descrizione = colour.Text(QStringLiteral("Descrizione"));
            set.m_Attivo = true;
        });
    }
}

void DemoShopWriter::WriteSizes()
{
    CValoriTaglieSet sizes(&m_database);
    DemoShopRighe::OpenUntracked(sizes);
    for (const DemoRecord& table : m_data.Records(QStringLiteral("Taglie"))) {
        // Columns are set by name. The size list is stored as the single Valori text.
        DemoShopRighe::AddRow(sizes, table.Id(), [&](CValoriTaglieSet& set) {
            set.SetFieldValue(QStringLiteral("Descrizione"), table.Text(QStringLiteral("Descrizione")));
            set.SetFieldValue(QStringLiteral("Valori"), table.Text(QStringLiteral("Valori")));
        });
    }
}

// A shipping option's weight bands: band n up to Limite<n> kg (0: no
// limit) at Prezzo<n> before VAT.
void DemoShopWriter::WriteShipping()
{
    CSSpedizioneSet options(&m_database);
    DemoShopRighe::OpenUntracked(options);
    for (const DemoRecord& option : m_data.Records(QStringLiteral("Spedizione"))) {
        DemoShopRighe::AddRow(options, option.Id(), [&](CSSpedizioneSet& set) {
            set.SetFieldValue(QStringLiteral("Descrizione"), option.Text(QStringLiteral("Descrizione")));
            // All five bands are written for every option, whether or not the data gives them.
            for (int band = 1; band <= 5; ++band) {
                const QString n = QString::number(band);
                set.SetFieldValue(QStringLiteral("Limite") + n, option.Number(QStringLiteral("Limite") + n));
                set.SetFieldValue(QStringLiteral("Prezzo") + n, option.Number(QStringLiteral("Prezzo") + n));
            }
            set.SetFieldValue(QStringLiteral("EsenzioneIVA"), option.Flag(QStringLiteral("EsenzioneIVA")));
        });
    }
}

void DemoShopWriter::WriteGroups()
{
    CGruppiSet groups(&m_database);
    DemoShopRighe::OpenUntracked(groups);
    for (const DemoRecord& group : m_data.Records(QStringLiteral("Gruppo"))) {
        DemoShopRighe::AddRow(groups, group.Id(), [&](CGruppiSet& set) {
            set.m_Nome = group.Text(QStringLiteral("Nome"));
            // The discount is stored as text, as ScontoPredefinito is for customers.
            set.m_ScontoPredefinito = group.Text(QStringLiteral("Sconto"));
            set.m_IDListino = group.Integer(QStringLiteral("Listino"));
        });
    }
}

void DemoShopWriter::WriteCustomers()
{
    CClientiSet customers(&m_database);
    DemoShopRighe::OpenUntracked(customers);
    for (const DemoRecord& customer : m_data.Records(QStringLiteral("Cliente"))) {
        DemoShopRighe::AddRow(customers, customer.Id(), [&](CClientiSet& set) {
            set.m_RagioneSociale = customer.Text(QStringLiteral("RagioneSociale"));
            set.m_Cognome = customer.Text(QStringLiteral("Cognome"));
            set.m_Nome = customer.Text(QStringLiteral("Nome"));
            set.m_Indirizzo = customer.Text(QStringLiteral("Indirizzo"));
            set.m_Cap = customer.Text(QStringLiteral("Cap"));
            set.m_Localita = customer.Text(QStringLiteral("Localita"));
            set.m_Provincia = customer.Text(QStringLiteral("Provincia"));
            set.m_Stato = customer.Text(QStringLiteral("Stato"));
            set.m_Telefono = customer.Text(QStringLiteral("Telefono"));
            set.m_Email = customer.Text(QStringLiteral("Email"));
            set.m_UserID = customer.Text(QStringLiteral("UserID"));
            // Kept as its hash, as the shop keeps every password.
            if (customer.Has(QStringLiteral("Password")))
                set.m_Password = CPasswordHash::Hash(customer.Text(QStringLiteral("Password")));
            set.m_CodiceLingua = customer.Text(QStringLiteral("Lingua"));
            set.m_IDGruppo = customer.Integer(QStringLiteral("Gruppo"));
            set.m_TipoUtente = customer.Integer(QStringLiteral("Tipo"));
            set.m_IDAgente = customer.Integer(QStringLiteral("Agente"));
            set.m_IDCliente = customer.Integer(QStringLiteral("Cliente"));
            // A customer's own default discount is text, like the group's.
            set.m_ScontoPredefinito = customer.Text(QStringLiteral("Sconto"));
        });
    }
}

// The mailing topics a member may choose, with their texts by language.
void DemoShopWriter::WriteInterests()
{
    CInteressiSet interests(&m_database);
    CInteressiLingueSet texts(&m_database);
    DemoShopRighe::OpenUntracked(interests);
    DemoShopRighe::OpenUntracked(texts);
    // Interest text IDs come from a single counter shared across every interest and language.
    DemoShopRighe::NextIds textIds(texts);
    for (const DemoRecord& interest : m_data.Records(QStringLiteral("Interesse"))) {
        // Ordine equals the interest's ID, so the interests list in ID order.
        DemoShopRighe::AddRow(interests, interest.Id(), [&](CInteressiSet& set) { set.m_Ordine = interest.Id(); });
        for (const QString& language : Languages()) {
            DemoShopRighe::AddRow(texts, textIds(), [&](CInteressiLingueSet& set) {
                set.m_IDInteresse = interest.Id();
                set.m_CodiceLingua = language;
                // These texts come straight from the "Nome.<code>" and "Descrizione.<code>" keys,
                // not through InLanguage.
                set.m_Nome = interest.Text(QStringLiteral("Nome.") + language);
                set.m_Descrizione = interest.Text(QStringLiteral("Descrizione.") + language);
            });
        }
    }
}

void DemoShopWriter::WriteDiscounts()
{
    CScontiProdottoSet discounts(&m_database);
    DemoShopRighe::OpenUntracked(discounts);
    for (const DemoRecord& discount : m_data.Records(QStringLiteral("Sconto"))) {
        DemoShopRighe::AddRow(discounts, discount.Id(), [&](CScontiProdottoSet& set) {
            // The four targets (customer, group, product, category) are written for every discount
            // row. Only the terms below are optional.
            set.SetFieldValue(QStringLiteral("IDUtente"), discount.Integer(QStringLiteral("Cliente")));
            set.SetFieldValue(QStringLiteral("IDGruppo"), discount.Integer(QStringLiteral("Gruppo")));
            set.SetFieldValue(QStringLiteral("IDProdotto"), discount.Integer(QStringLiteral("Prodotto")));
            set.SetFieldValue(QStringLiteral("IDCategoria"), discount.Integer(QStringLiteral("Categoria")));
            // Only the terms the data gives are written; the rest stay NULL,
            // which is "not set" for a discount row.
            if (discount.Has(QStringLiteral("Sconto")))
                set.SetFieldValue(QStringLiteral("ScontoPredefinito"), discount.Text(QStringLiteral("Sconto")));
            // There are nine quantity tiers, each written only when its key is present. A tier's
            // quantity and its discount are checked independently.
            for (int tier = 1; tier <= 9; ++tier) {
                const QString n = QString::number(tier);
                if (discount.Has(QStringLiteral("Quantita") + n))
                    set.SetFieldValue(QStringLiteral("Quantita") + n, discount.Number(QStringLiteral("Quantita") + n));
                if (discount.Has(QStringLiteral("Sconto") + n))
                    set.SetFieldValue(QStringLiteral("Sconto") + n, discount.Text(QStringLiteral("Sconto") + n));
            }
        });
    }
}

void DemoShopWriter::WriteCompanyPages()
{
    CChiSiamoSet pages(&m_database);
    DemoShopRighe::OpenUntracked(pages);
    DemoShopRighe::NextIds ids(pages);
    for (const DemoRecord& page : m_data.Records(QStringLiteral("ChiSiamo"))) {
        // There is one row per ChiSiamo block. The block's key is taken as the language code, and
        // row IDs come from the counter.
        DemoShopRighe::AddRow(pages, ids(), [&](CChiSiamoSet& set) {
            set.m_CodiceLingua = page.key;
            set.m_Testo = page.Text(QStringLiteral("Testo"));
        });
    }
}

// Codes the reference already holds get the languages they lack; new
// codes are added after the reference's.
void DemoShopWriter::WriteTexts()
{
    CDizionarioGenSet codes(&m_database);
    CDizionarioLinSet texts(&m_database);
    DemoShopRighe::OpenUntracked(codes);
    DemoShopRighe::OpenUntracked(texts);
    DemoShopRighe::NextIds codeIds(codes);
    DemoShopRighe::NextIds textIds(texts);
    for (const DemoRecord& text : m_data.Records(QStringLiteral("Testo"))) {
        // The code is upper-cased before lookup and storage, so "benvenuto" and "BENVENUTO" share
        // one dictionary row.
        const QString code = text.key.toUpper();
        qint32 id = 0;
        // A code the reference already holds keeps its ID, and its texts hang off that ID. A new
        // code takes the next counter value.
        if (codes.FindFirst(QStringLiteral("Codice=?"), {code})) {
            id = codes.m_ID;
        } else {
            id = codeIds();
            DemoShopRighe::AddRow(codes, id, [&](CDizionarioGenSet& set) { set.m_Codice = code; });
        }
        for (const QString& language : Languages()) {
            // Languages the block does not give are skipped, leaving any text the reference
            // already has for them.
            if (!text.Has(language))
                continue;
            // An existing text for this code and language is overwritten with the data file's
            // text. Only a missing one is added as a new row.
            if (texts.FindFirst(QStringLiteral("IDCodice=? AND CodiceLingua=?"), {id, language})) {
                texts.Edit();
                texts.m_Testo = text.Text(language);
                texts.Update();
                continue;
            }
            DemoShopRighe::AddRow(texts, textIds(), [&](CDizionarioLinSet& set) {
                set.m_IDCodice = id;
                set.m_CodiceLingua = language;
                set.m_Testo = text.Text(language);
            });
        }
    }
}
