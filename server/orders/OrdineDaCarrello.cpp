/*
 * Turns the basket into an order's lines and figures. Prezza walks the items, copies each current
 * item through Riga, and then takes the charge from the basket's totals.
 */
#include "server/orders/OrdineDaCarrello.h"

#include "platform/asp/IAspSession.h"
#include "server/core/QtrValori.h"
#include "server/orders/Carrello.h"

OrdineRiga OrdineDaCarrello::Riga(Carrello& c)
{
    OrdineRiga r;
    r.idProdotto = c.IDProdotto;
    r.codiceProdotto = c.CodiceProdotto;
    r.nomeProdotto = c.NomeProdotto;
    r.descrizioneFattura = c.DescrizioneFatturaProdotto;
    r.descrizioneBreve = c.DescrizioneBreveProdotto;
    r.idColore = c.IDColore;
    r.codiceColore = c.CodiceColoreProdotto;
    r.taglia = c.Taglia;
    r.um = c.UMProdotto;
    r.quantita = c.Quantita;
    r.prezzo = c.PrezzoProdotto;
    r.imposta = c.ImpostaProdotto;
    r.iva = c.IVAProdotto;
    r.peso = c.PesoProdotto;
    // User fields are numbered from 1. Each pair takes NomeCampoUtente as it stands after
    // LeggiCampoUtente(j), and a count of zero adds no fields.
    for (int j = 1; j <= c.NumeroCampiUtente; ++j) {
        const QString valore = c.LeggiCampoUtente(j);
        r.campiUtente.append({c.NomeCampoUtente, valore});
    }
    r.fPrezzo = c.FPrezzoProdotto;
    r.fPrezzoInEuro = c.FPrezzoProdottoInEuro;
    r.fImporto = c.FImportoProdotto;
    r.fImportoInEuro = c.FImportoProdottoInEuro;
    return r;
}

void OrdineDaCarrello::Prezza(OrdineDati& d, Carrello& carrello, const IAspSession& session)
{
    d.fcEuro2Web = session.Value(QStringLiteral("FCEuro2Web")).toDouble();
    d.fcListino2Euro = session.Value(QStringLiteral("FCListino2Euro")).toDouble();
    d.arrotondamento = session.Value(QStringLiteral("Arrotondamento")).toDouble();
    d.ivaSpedizioni = session.Value(QStringLiteral("IvaSpedizioni")).toDouble();
    d.prezziIvaCompresa = QtrValori::Vero(session.Value(QStringLiteral("AttivaPrezziIvaCompresa")));
    d.speseSpedizioneVL = carrello.ImportoSpeseSpedizioneVL();
    d.speseContrassegnoVL = carrello.SpeseContrassegnoVL();
    d.esenzioneIVA = carrello.EsenzioneIVA();
    // Cleared first so that pricing the same dati twice does not repeat its lines.
    d.righe.clear();
    for (int i = 1; i <= carrello.NumeroOggettiNelCarrello; ++i) {
        // Riga reads the basket's current item, so each item must be selected before it is copied.
        carrello.LeggiOggetto(i);
        d.righe.append(Riga(carrello));
    }
    d.addebito = OrdineAddebito::DaCarrello(carrello.Totali(), d.arrotondamento, d.fcEuro2Web, d.ivaSpedizioni,
                                            d.tipoPagamento == QLatin1String("Contrassegno"));
}
