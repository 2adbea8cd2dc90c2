/*
 * Gathers, from the database, what the printed invoice and the shipping label of one order show.
 * LoadCompany fills the company block from the first configuration row, then the list currency's
 * symbol, exchange rate and rounding. Fattura reads the order's header, recipient and detail
 * lines. It adds a shipping line, and a cash-on-delivery line when one applies, prices every line,
 * and computes the totals through COrdineTotali from the shipped quantities. Etichetta starts from
 * Fattura's result and only swaps the recipient for the consignee. The formatting helpers turn
 * minor-unit amounts and quantities into printed text with apostrophe grouping and a decimal
 * comma.
 */
#include "desktop/orders/COrdineStampa.h"

#include "recordset/CConfigurazioneSet.h"
#include "recordset/CLingueSet.h"
#include "recordset/COrdiniDettaglioSet.h"
#include "recordset/COrdiniGeneraleSet.h"
#include "recordset/CValuteSet.h"

namespace {

// Only the first dot is replaced, so "1'234.50" becomes "1'234,50". Text without a dot comes back
// unchanged.
QString DecimalComma(QString text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        text[dot] = QLatin1Char(',');
    return text;
}

// The company name, when present, takes its own line above "nome cognome". The space between name
// and surname is always added, so three empty fields give " ".
QString NameBlock(const QString& ragione, const QString& nome, const QString& cognome)
{
    return ragione + (ragione.isEmpty() ? QString() : QStringLiteral("\n")) + nome + QLatin1Char(' ') + cognome;
}

QString DateText(const QDateTime& date)
{
    return date.date().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The integer digits get an apostrophe before each digit whose count of remaining digits is a
// multiple of three. "1234567.5" gives "1'234'567.5" and "-1234" gives "-1'234".
QString COrdineStampa::FormatThousands(const QString& number)
{
    if (number.isEmpty())
        return number;
    // Surrounding blanks are trimmed before the sign is looked for, so " -5000" keeps its minus
    // sign.
    QString text = number.trimmed();
    QString sign;
    if (text.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        text.remove(0, 1);
    }
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // A dot at index 0 to 3 means at most three integer digits, so there is nothing to group:
    // "-12.50" returns "-12.50". Without a dot, a short number still goes through the loop, but
    // the i > 0 check adds no apostrophe.
    if (dot >= 0 && dot < 4)
        return sign + text;
    const QString integer = dot >= 0 ? text.left(dot) : text;
    const QString decimals = dot >= 0 ? text.mid(dot) : QString();
    QString grouped;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped += QLatin1Char('\'');
        grouped += integer.at(i);
    }
    return sign + grouped + decimals;
}

QString COrdineStampa::Importo(qint64 minor) const
{
    // Grouping runs before the comma swap, because FormatThousands splits the text on the dot.
    return DecimalComma(FormatThousands(importi.Text(minor)));
}

QString COrdineStampa::Quantita(float quantity)
{
    // The "%6.2f" format pads to six characters and keeps two decimals, so 3 prints as "  3,00".
    return DecimalComma(QString::asprintf("%6.2f", double(quantity)));
}

QString COrdineStampa::TotaleEuro() const
{
    // With no exchange rate loaded, the converted total is left blank instead of dividing by zero.
    if (cambio == 0)
        return QString();
    // The total is held in minor units. It is scaled to whole units only for a two-decimal
    // currency (12345 becomes 123.45) and then divided by cambio, so a cambio of 4 prints "
    // 30,86".
    const double units = double(totali.totale) / (importi.Decimals() == 2 ? 100.0 : 1.0);
    return DecimalComma(QString::asprintf("%10.2f", units / cambio));
}

void COrdineStampa::SetRecipient(const QStringList& f)
{
    // Fields are taken by position. value() yields an empty string for any position missing from a
    // short list.
    strNome = NameBlock(f.value(0), f.value(1), f.value(2));
    strVia = f.value(3);
    strCapDest = f.value(4);
    strLocalitaDest = f.value(5);
    strProvinciaDest = f.value(6);
    strStatoDest = f.value(7);
}

void COrdineStampa::LoadCompany(CDaoDatabase& db)
{
    CConfigurazioneSet c(&db);
    c.Open();
    // When there is no configuration row, valuta stays 0 and the currency search below looks for
    // ID 0.
    qint32 valuta = 0;
    if (!c.IsEOF()) {
        strRagioneSociale = c.m_RagioneSociale;
        strIndirizzo = c.m_Indirizzo;
        strCap = c.m_Cap;
        strLocalita = c.m_Localita;
        strProvincia = c.m_Provincia;
        strStato = c.m_Stato;
        strTelefono = c.m_TelefonoOrdini;
        strFax = c.m_Fax;
        strPartitaIVA = c.m_PartitaIVA;
        strRegistroImprese = c.m_RegistroImprese;
        strEmail = c.m_EmailOrdini;
        strURLSito = c.m_URLSito;
        strBanca = c.m_Banca;
        strABI = c.m_ABI;
        strCAB = c.m_CAB;
        strCCBancario = c.m_CCBancario;
        strSerie = c.m_SerieFatturazione;
        valuta = c.m_ValutaListino;
    }
    CLingueSet lingue(&db);
    lingue.Open();
    if (!lingue.IsEOF())
        strLingua = lingue.m_Codice;
    CValuteSet valute(&db);
    valute.Open();
    // When no currency matches, strSimbolo stays empty, cambio stays 0 and importi keeps its
    // two-decimal default.
    if (valute.FindFirst(QStringLiteral("ID=?"), {valuta})) {
        strSimbolo = valute.m_Simbolo;
        cambio = valute.m_Cambio;
        importi = COrdineTotali(COrdineTotali::DecimalsOf(valute.m_Arrotondamento));
    }
}

COrdineStampa COrdineStampa::Fattura(CDaoDatabase& db, qint32 id)
{
    COrdineStampa s;
    s.LoadCompany(db);
    COrdiniGeneraleSet o(&db);
    o.Open();
    // For an unknown order id, the result carries only the company data.
    if (!o.FindFirst(QStringLiteral("ID=?"), {id}))
        return s;
    s.SetRecipient({o.m_RagioneSociale, o.m_Nome, o.m_Cognome, o.m_Indirizzo, o.m_Cap, o.m_Localita, o.m_Provincia,
                    o.m_Stato});
    // The reference reads "Vs. ordine:", then "n. <order number> del <dd/MM/yyyy>" on its own
    // line.
    s.strRiferimento = QStringLiteral("Vs. ordine:\nn. %1 del %2").arg(o.m_NumOrdine, DateText(o.m_Data));
    s.strDataFattura = DateText(o.m_DataFattura);
    s.strCFPI = o.m_CFPI;
    s.strNumeroFattura = QString::number(o.m_NumeroFattura);
    s.strPagamento = o.m_TipoPagamento == QLatin1String("CCPostale")      ? QStringLiteral("Conto corrente postale")
                     : o.m_TipoPagamento == QLatin1String("CartaCredito") ? QStringLiteral("Carta di credito")
                                                                          : o.m_TipoPagamento;
    s.nColli = o.m_NColli;
    s.bEsenzioneIVA = o.m_EsenzioneIVA;

    COrdiniDettaglioSet d(&db);
    d.m_strFilter = QStringLiteral("IDOrdine=?");
    d.m_filterParams = {id};
    d.Open();
    QList<COrdineTotali::Riga> figures;
    // This flag stays true only while every line's shipped quantity reaches its ordered quantity.
    // An order with no lines counts as shipped.
    bool shipped = true;
    for (; !d.IsEOF(); d.MoveNext()) {
        shipped = shipped && d.m_QuantitaEvasa >= d.m_Quantita;
        // Invoice lines carry the shipped quantity, not the ordered one. Their amount is filled in
        // after all lines are listed.
        s.righe.append({d.m_Descrizione, d.m_QuantitaEvasa, d.m_Prezzo, d.m_Iva, 0});
        figures.append({d.m_Prezzo, d.m_QuantitaEvasa, d.m_Iva});
        // The plain sum of the lines' weights, as the desk always printed it.
        s.peso += d.m_Peso;
    }
    // The shipping line is always listed with quantity 1, even when its cost is zero.
    s.righe.append({QStringLiteral("Spese di spedizione"), 1, o.m_SpeseSpedizione, o.m_IVASpedizioni, 0});
    // A cash-on-delivery fee stored on an order paid otherwise is still in
    // its total: the invoice lists it too.
    if (o.m_TipoPagamento == QLatin1String("Contrassegno") || s.importi.ToMinor(o.m_SpeseContrassegno) != 0)
        s.righe.append({QStringLiteral("Spese di contrassegno"), 1, o.m_SpeseContrassegno, o.m_IVASpedizioni, 0});
    // Amounts are computed once all lines are present, so the shipping and cash-on-delivery lines
    // get theirs too.
    for (Riga& riga : s.righe)
        riga.importo = s.importi.Importo({riga.prezzo, riga.quantita, riga.iva});
    // The goods figures are passed alone. Shipping, cash on delivery, their VAT rate and the
    // exemption are passed separately, together with what Addebitati derives from the order and
    // the exchange rate.
    s.totali = s.importi.Calcola(figures, {o.m_SpeseSpedizione, o.m_SpeseContrassegno, o.m_IVASpedizioni, o.m_EsenzioneIVA},
                                 s.importi.Addebitati(o, s.cambio), shipped);
    return s;
}

COrdineStampa COrdineStampa::Etichetta(CDaoDatabase& db, qint32 id)
{
    COrdineStampa s = Fattura(db, id);
    // The order is read again because Fattura's recordset is gone and the consignee columns are
    // needed here.
    COrdiniGeneraleSet o(&db);
    o.Open();
    if (!o.FindFirst(QStringLiteral("ID=?"), {id}))
        return s;
    // The concatenation is empty only when every consignee field is empty. A single filled field
    // makes the label use the consignee.
    const bool consignee = !(o.m_DRagioneSociale + o.m_DNome + o.m_DCognome + o.m_DIndirizzo + o.m_DCap + o.m_DLocalita
                             + o.m_DProvincia + o.m_DStato)
                                .isEmpty();
    if (consignee)
        s.SetRecipient({o.m_DRagioneSociale, o.m_DNome, o.m_DCognome, o.m_DIndirizzo, o.m_DCap, o.m_DLocalita,
                        o.m_DProvincia, o.m_DStato});
    return s;
}
