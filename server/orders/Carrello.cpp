/*
 * Keeps a shop basket as text in the visitor's Session and turns page calls into changes to it and
 * to the priced figures a page prints. Each call reads the basket afresh through Oggetti and
 * writes it back through Salva, which also updates the DimBasket count. EseguiOperazione takes the
 * operation from the page's arguments, the query string or the form, and Applica carries it out.
 * CalcolaTotali then prices every line through Prezza, dropping those the catalogue no longer
 * allows, and folds the lines and the chosen shipping option into m_totali. Every catalogue lookup
 * opens its own Catalogo, which is freed when its scope ends.
 */
#include "server/orders/Carrello.h"

#include "server/core/LettoreNumeri.h"
#include "platform/ado/CAdoRecordset.h"
#include "platform/asp/CAspObjectRegistry.h"
#include "platform/asp/IAspRequest.h"
#include "server/core/catalogo/Catalogo.h"
#include "server/core/catalogo/CatalogoTesti.h"
#include "server/core/QtrValori.h"
#include "server/core/catalogo/CatalogoValori.h"
#include "server/orders/CarrelloPrezzoOggetto.h"
#include "server/orders/CarrelloRichiesta.h"

#include <cmath>
#include <stdexcept>

QTR_ASP_REGISTER(Carrello)

namespace {

// Notes put in Messaggio when a request is refused or a line is dropped; the page shows them to
// the visitor.
const QString kNonDisponibile = QStringLiteral("Il prodotto richiesto non è disponibile.");
const QString kQuantitaNonValida = QStringLiteral("La quantità richiesta non è valida.");
const QString kTolto = QStringLiteral("Un prodotto non più disponibile è stato tolto dal carrello.");
const QString kSpedizioneNonValida = QStringLiteral("L'opzione di spedizione scelta non è disponibile.");
const QString kCarrelloPieno = QStringLiteral("Il carrello è pieno: per altri prodotti invia prima questo ordine.");
const QString kCampiTroppi = QStringLiteral("Le indicazioni per il prodotto sono troppe o troppo lunghe.");

// A line holds at least one unit, so no quantity prices it to nothing.
bool QuantitaValida(float quantita)
{
    // Both ends are inclusive: 1 and 99999 pass, while 0.5 and 100000 fail. isfinite turns away
    // infinities and NaN before the range test.
    return std::isfinite(quantita) && quantita >= 1 && quantita <= Carrello::kQuantitaMassima;
}

// An empty list passes. More than kCampiUtenteMassimi pairs fails, and so does any name or value
// longer than kLunghezzaCampoUtente UTF-16 units. With the declared limits, 20 pairs of 500
// characters pass, but a 21st pair or a 501-character value does not.
bool CampiUtenteValidi(const QList<QPair<QString, QString>>& campi)
{
    if (campi.size() > Carrello::kCampiUtenteMassimi)
        return false;
    for (const auto& [nome, valore] : campi)
        if (nome.size() > Carrello::kLunghezzaCampoUtente || valore.size() > Carrello::kLunghezzaCampoUtente)
            return false;
    return true;
}

// A catalogue object started for the page and freed when it goes.
class CatalogoOggetto
{
public:
    // The destructor frees the catalogue on every way out of the scope, including an exception
    // thrown inside a Guard lambda, so callers never call Free themselves.
    Catalogo catalogo;
    ~CatalogoOggetto() { catalogo.Free(); }
};

} // namespace

Carrello::Carrello(QObject* parent) : CQtrServerObject(parent) {}

Carrello::~Carrello() = default;

// ---------------------------------------------------------------- frame

void Carrello::Start()
{
    CQtrServerObject::Start();
    // The count comes straight from the stored lines, before any line is checked against the
    // catalogue, so it can include lines that CalcolaTotali later drops.
    NumeroOggettiNelCarrello = static_cast<qint16>(Oggetti().size());
    // The custom shipping pair is copied from the Session into the properties;
    // ImpostaSpeseSpedizione writes it back.
    AttivaSpeseSpedizionePersonalizzate = SessionFlag(QStringLiteral("SpedizioniPersonalizzate"));
    ImportoSpeseSpedizionePersonalizzate = SessionReale("ImportoSpedizioniPersonalizzate");
    // Start resets the one-shot switch that DisattivaCalcoloTotali clears.
    m_calcoloTotali = true;
    // With a shared connection, totals wait for SetConn. Pricing opens catalogues on this object's
    // connection and LeggiSpedizione queries it, and that connection only arrives in SetConn.
    if (!SessionFlag(QStringLiteral("ShareConn")))
        CalcolaTotali();
}

void Carrello::SetConn(QObject* Connect)
{
    // The connection is taken before totals are computed, so the catalogue reads and the shipping
    // query in CalcolaTotali use it.
    Guard([&] {
        UseConnection(Connect);
        CalcolaTotali();
    });
}

double Carrello::SessionReale(const char* chiave) const
{
    // A missing or non-numeric Session value reads as 0, which callers treat as not set; for
    // example, IDSpese 0 means no shipping choice.
    return LettoreNumeri::Decimale(SessionValue(QLatin1String(chiave))).value_or(0);
}

CatalogoCambi Carrello::Cambi() const
{
    // The exchange and rounding factors are read fresh from the Session on each call.
    CatalogoCambi cambi;
    cambi.fcListino2Euro = SessionReale("FCListino2Euro");
    cambi.fcEuro2Web = SessionReale("FCEuro2Web");
    cambi.arrotondamento = SessionReale("Arrotondamento");
    cambi.arrotondamentoListino = SessionReale("ArrotondamentoListino");
    return cambi;
}

CarrelloImpostazioni Carrello::Impostazioni() const
{
    CarrelloImpostazioni i;
    i.cambi = Cambi();
    i.ivaCompresa = SessionFlag(QStringLiteral("AttivaPrezziIvaCompresa"));
    // Session numbers are doubles and the cast keeps only the whole part, so a stored 2.7 gives 2.
    i.tipoPesoImballo = static_cast<qint32>(SessionReale("TipoPesoImballo"));
    i.pesoImballo = SessionReale("PesoImballo");
    i.ivaSpedizioni = SessionReale("IvaSpedizioni");
    i.tipoSpeseContrassegno = static_cast<qint32>(SessionReale("TipoSpeseContrassegno"));
    i.speseContrassegno = SessionReale("SpeseContrassegno");
    i.minimoContrassegno = SessionReale("MinimoContrassegno");
    // Custom shipping comes from the properties, not the Session, so an amount set by
    // ImpostaSpeseSpedizione earlier in this request is the one used.
    i.spedizionePersonalizzata = AttivaSpeseSpedizionePersonalizzate;
    i.importoSpedizionePersonalizzata = ImportoSpeseSpedizionePersonalizzate;
    return i;
}

// ---------------------------------------------------------------- the Session's basket

QList<CarrelloOggetto> Carrello::Oggetti() const
{
    // The text is parsed anew on every call, so each caller sees what the Session holds at that
    // moment, including writes made by Salva earlier in the same request.
    return CarrelloTesto::Leggi(SessionText(QStringLiteral("Basket")));
}

void Carrello::Salva(const QList<CarrelloOggetto>& oggetti)
{
    // The text, the count property and DimBasket are written together. CalcolaTotali compares
    // DimBasket with the parsed list to decide whether a rewrite is needed.
    SetSession(QStringLiteral("Basket"), CarrelloTesto::Componi(oggetti));
    NumeroOggettiNelCarrello = static_cast<qint16>(oggetti.size());
    SetSession(QStringLiteral("DimBasket"), static_cast<int>(oggetti.size()));
}

// ---------------------------------------------------------------- operations

void Carrello::EseguiOperazione(const QVariant& ParOp, const QVariant& ParIdx, const QVariant& ParIDProdotto,
                                const QVariant& ParQta, const QVariant& ParIDCol, const QVariant& ParTaglia,
                                const QVariant& ParPrezzo, const QVariant& ParIDSpese, const QVariant& ParUserFields)
{
    Guard([&] {
        CarrelloOperazione operazione;
        // The source is chosen in this order: a non-empty ParOp means the page's own arguments;
        // otherwise a GET request reads the query string, and any other method reads the form.
        if (!ParOp.toString().isEmpty())
            operazione = CarrelloRichiesta::DaArgomenti(ParOp, ParIdx, ParIDProdotto, ParQta, ParIDCol, ParTaglia,
                                                        ParPrezzo, ParIDSpese, ParUserFields);
        else if (Request()->ServerVariable(QStringLiteral("REQUEST_METHOD")) == QLatin1String("GET"))
            operazione = CarrelloRichiesta::DaQueryString(*Request());
        else
            operazione = CarrelloRichiesta::DaForm(*Request());
        // The requested item is copied to the properties before it is applied, so the page can
        // show what was asked even when Applica refuses it.
        IDProdotto = operazione.oggetto.idProdotto;
        Quantita = operazione.oggetto.quantita;
        IDColore = operazione.oggetto.idColore;
        Taglia = operazione.oggetto.taglia;
        Prezzo = operazione.oggetto.prezzo;
        Applica(operazione);
        // DisattivaCalcoloTotali skips totals for one operation only, because the flag is set back
        // to true right after.
        if (m_calcoloTotali)
            CalcolaTotali();
        m_calcoloTotali = true;
    });
}

void Carrello::Applica(const CarrelloOperazione& operazione)
{
    // This list serves the modifica and elimina branches; aggiungi and svuota read and write the
    // Session themselves.
    QList<CarrelloOggetto> oggetti = Oggetti();
    NumeroOggettiNelCarrello = static_cast<qint16>(oggetti.size());
    const QString& parola = operazione.parola;
    // The page's index is 1-based. With three lines, 1 to 3 are in the list, while 0 or 4 make
    // modifica and elimina do nothing; an unknown word also does nothing.
    const bool inLista = operazione.indice >= 1 && operazione.indice <= oggetti.size();
    if (parola == QLatin1String("spese")) {
        // A positive id must name an existing row. Zero or a negative id clears the choice, stored
        // as 0 through qMax, so -3 becomes 0.
        if (operazione.idSpese > 0 && !LeggiSpedizione(operazione.idSpese)) {
            Messaggio = kSpedizioneNonValida;
            return;
        }
        SetSession(QStringLiteral("IDSpese"), qMax(operazione.idSpese, 0));
    } else if (parola == QLatin1String("svuota")) {
        Svuota();
    } else if (parola == QLatin1String("aggiungi")) {
        Aggiungi(operazione.oggetto);
    } else if (parola == QLatin1String("modifica") && inLista && operazione.oggetto.quantita == 0) {
        // A quantity of 0 takes the line away.
        oggetti.removeAt(operazione.indice - 1);
        Salva(oggetti);
    } else if (parola == QLatin1String("modifica") && inLista) {
        // Only the quantity changes here; the line is checked against the catalogue again when
        // CalcolaTotali next prices it.
        if (!QuantitaValida(operazione.oggetto.quantita)) {
            Messaggio = kQuantitaNonValida;
            return;
        }
        oggetti[operazione.indice - 1].quantita = operazione.oggetto.quantita;
        Salva(oggetti);
    } else if (parola == QLatin1String("elimina") && inLista) {
        oggetti.removeAt(operazione.indice - 1);
        Salva(oggetti);
    }
}

// Only what the visitor can buy goes in: a product he may see and that is
// on sale, a colour of that product, a size it is sold in.
QString Carrello::Rifiuto(const CarrelloOggetto& oggetto)
{
    // These checks need no database: a quantity from 1 to kQuantitaMassima, a finite price of at
    // least 0 (a price of 0 passes), and texts within the limits.
    if (!QuantitaValida(oggetto.quantita) || !std::isfinite(oggetto.prezzo) || oggetto.prezzo < 0)
        return kQuantitaNonValida;
    if (!CampiUtenteValidi(oggetto.campiUtente) || oggetto.taglia.size() > kLunghezzaCampoUtente)
        return kCampiTroppi;
    // An empty string is the accepted answer, which callers test with isEmpty.
    return QString();
}

bool Carrello::Aggiungi(CarrelloOggetto oggetto)
{
    // The cheap checks run first, then the line limit, and only then the catalogue, so a refused
    // item costs no query.
    const QString rifiuto = Rifiuto(oggetto);
    if (!rifiuto.isEmpty()) {
        Messaggio = rifiuto;
        return false;
    }
    // With 100 lines stored the next item is refused. The list is read again below, after the
    // catalogue check.
    if (Oggetti().size() >= kRigheMassime) {
        Messaggio = kCarrelloPieno;
        return false;
    }
    {
        // The inner scope frees the catalogue before the Session is written.
        CatalogoOggetto c;
        ApriCatalogo(c.catalogo);
        if (!LeggiDalCatalogo(c.catalogo, oggetto)) {
            Messaggio = kNonDisponibile;
            return false;
        }
        // The product id is taken from the catalogue, so an item given only by colour is stored
        // with the product that colour led to.
        oggetto.idProdotto = c.catalogo.IDProdotto;
    }
    QList<CarrelloOggetto> oggetti = Oggetti();
    oggetti << oggetto;
    Salva(oggetti);
    return true;
}

void Carrello::Svuota()
{
    Guard([&] {
        // Salva also sets DimBasket and the count to 0, and the shipping choice is cleared along
        // with the lines.
        Salva({});
        SetSession(QStringLiteral("IDSpese"), 0);
        // The basket that went with an order is gone: an empty basket is
        // already sent, and the same lines put in again are a new order.
        SetSession(QStringLiteral("CarrelloOrdinato"), QString());
    });
}

void Carrello::DisattivaCalcoloTotali()
{
    // Call this before EseguiOperazione to skip totals for that one call.
    m_calcoloTotali = false;
}

// ---------------------------------------------------------------- items

void Carrello::ApriCatalogo(Catalogo& catalogo)
{
    // Each catalogue object is started with this page's context, and it reuses this object's
    // connection only when ShareConn is set.
    catalogo.OnStartPage(Context());
    if (SessionFlag(QStringLiteral("ShareConn")))
        catalogo.SetConn(Connection());
}

bool Carrello::LeggiDalCatalogo(Catalogo& catalogo, const CarrelloOggetto& oggetto)
{
    // A product is named in one of two ways. By colour, the colour row decides the product, and
    // any product id given must agree with it. Otherwise the product id alone is used and must be
    // positive. For example, idColore 0 with idProdotto 0 is refused at once, without a query.
    if (oggetto.idColore != 0) {
        // A colour row that is gone, or that now belongs to another
        // product, never prices the item.
        if (oggetto.idColore < 0 || !catalogo.LeggiColore(oggetto.idColore))
            return false;
        // A product id of 0 accepts whatever product the colour row leads to.
        if (oggetto.idProdotto != 0 && catalogo.IDProdotto != oggetto.idProdotto)
            return false;
        if (!catalogo.LeggiProdotto(catalogo.IDProdotto))
            return false;
    } else if (oggetto.idProdotto <= 0 || !catalogo.LeggiProdotto(oggetto.idProdotto)) {
        return false;
    }
    // A product that is found but not Attivo is refused the same as a missing one.
    if (!catalogo.Attivo)
        return false;
    // An empty size always passes. Otherwise the size must match one of the entries that
    // CatalogoTesti::Voci reads from the product's Taglie text.
    return oggetto.taglia.isEmpty() || CatalogoTesti::Voci(catalogo.Taglie).contains(oggetto.taglia);
}

bool Carrello::Prezza(QList<CarrelloOggetto>& oggetti, qsizetype i)
{
    // The item is copied out before the list can change below.
    const CarrelloOggetto oggetto = oggetti.at(i);
    CatalogoOggetto c;
    ApriCatalogo(c.catalogo);
    if (!LeggiDalCatalogo(c.catalogo, oggetto)) {
        // On a false result the caller keeps the same index, since the next line has moved into
        // slot i.
        oggetti.removeAt(i);
        Salva(oggetti);
        Messaggio = kTolto;
        return false;
    }
    // From here the current-item properties describe line i. A page reads them after LeggiOggetto,
    // and CalcolaTotali reads ImportoProdotto, IVAProdotto, PesoProdotto and Quantita from them.
    IDProdotto = oggetto.idProdotto;
    Quantita = oggetto.quantita;
    IDColore = oggetto.idColore;
    Taglia = oggetto.taglia;
    m_campiUtente = oggetto.campiUtente;
    // The count is clamped to the qint16 range so that a longer list cannot wrap negative.
    NumeroCampiUtente = static_cast<qint16>(qMin<qsizetype>(m_campiUtente.size(), 32767));
    CopiaProdotto(c.catalogo);

    const Catalogo& k = c.catalogo;
    CarrelloListino listino;
    listino.prezzoProdottoVL = k.PrezzoProdottoVL();
    listino.prezzoProdotto = k.PrezzoProdotto;
    listino.prezzoProdottoInEuro = k.PrezzoProdottoInEuro;
    listino.impostaProdottoVL = k.ImpostaProdottoVL;
    listino.impostaProdotto = k.ImpostaProdotto;
    listino.impostaProdottoInEuro = k.ImpostaProdottoInEuro;
    listino.prezzoInizialeVL = k.PrezzoInizialeVL;
    listino.iva = k.IVAProdotto;
    listino.flagScontoQuantitaAttivo = k.FlagScontoQuantitaAttivo();
    // The quantity tiers come from numbered catalogue properties. For n = 0 the names are
    // LimiteQuantita1, Sconto1, PrezzoPromo1 and PrezzoPromo1VL, and so on up to kFasceQuantita.
    for (int n = 0; n < kFasceQuantita; ++n) {
        const QByteArray i1 = QByteArray::number(n + 1);
        CatalogoFascia& f = listino.fasce[n];
        f.limite = k.property("LimiteQuantita" + i1).toFloat();
        f.sconto = k.property("Sconto" + i1).toString();
        f.prezzoPromo = k.property("PrezzoPromo" + i1).toDouble();
        f.prezzoPromoVL = k.property("PrezzoPromo" + i1 + "VL").toDouble();
    }
    // The line's stored price, the Session's exchange factors and the VAT-included flag go in with
    // the catalogue figures; the result fills every price, tax and amount property below.
    const CarrelloPrezzoOggetto p = CarrelloPrezzoOggetto::Calcola(
        listino, oggetto.quantita, oggetto.prezzo, Cambi(), SessionFlag(QStringLiteral("AttivaPrezziIvaCompresa")));
    Prezzo = p.prezzo;
    PrezzoProdottoVL = p.prezzoProdottoVL;
    PrezzoProdotto = p.prezzoProdotto;
    PrezzoProdottoInEuro = p.prezzoProdottoInEuro;
    ImpostaProdottoVL = p.impostaProdottoVL;
    ImpostaProdotto = p.impostaProdotto;
    ImpostaProdottoInEuro = p.impostaProdottoInEuro;
    ImportoProdottoVL = p.importoProdottoVL;
    ImportoProdotto = p.importoProdotto;
    ImportoProdottoInEuro = p.importoProdottoInEuro;
    FPrezzoProdottoVL = p.fPrezzoProdottoVL;
    FPrezzoProdotto = p.fPrezzoProdotto;
    FPrezzoProdottoInEuro = p.fPrezzoProdottoInEuro;
    FImpostaProdottoVL = p.fImpostaProdottoVL;
    FImpostaProdotto = p.fImpostaProdotto;
    FImpostaProdottoInEuro = p.fImpostaProdottoInEuro;
    FImportoProdottoVL = p.fImportoProdottoVL;
    FImportoProdotto = p.fImportoProdotto;
    FImportoProdottoInEuro = p.fImportoProdottoInEuro;
    return true;
}

void Carrello::CopiaProdotto(const Catalogo& k)
{
    SimboloValuta = k.SimboloValuta;
    IDCategoria = k.IDCategoria;
    CodiceProdotto = k.CodiceProdotto;
    CodiceABarreProdotto = k.CodiceABarreProdotto;
    NomeProdotto = k.NomeProdotto;
    DescrizioneFatturaProdotto = k.DescrizioneFatturaProdotto;
    DescrizioneBreveProdotto = k.DescrizioneBreveProdotto;
    DescrizioneEstesaProdotto = k.DescrizioneEstesaProdotto;
    UMProdotto = k.UMProdotto;
    IVAProdotto = k.IVAProdotto;
    PesoProdotto = k.PesoProdotto;
    // The stock figure is rounded to a whole number with nearbyint, which in the default rounding
    // mode sends ties to even: 4.5 gives 4 and 5.5 gives 6.
    DisponibilitaProdotto = static_cast<qint32>(std::nearbyint(k.DisponibilitaProdotto));
    ConfezioneProdotto = k.ConfezioneProdotto;
    Attivo = k.Attivo;
    Novita = k.Novita;
    Offerta = k.Offerta();
    ValiditaScontoDal = k.ValiditaScontoDal();
    ValiditaScontoAl = k.ValiditaScontoAl();
    ScontoProdotto = k.ScontoProdotto();
    CodiceColoreProdotto = k.CodiceColoreProdotto;
    DescrizioneColoreProdotto = k.DescrizioneColoreProdotto;
}

void Carrello::LeggiOggetto(const QVariant& Idx)
{
    Guard([&] {
        // A missing or non-numeric index, or one outside 1 to the line count, leaves the
        // current-item properties as they were.
        const std::optional<qint32> indice = CatalogoValori::Id(Idx, "Indice dell'oggetto");
        QList<CarrelloOggetto> oggetti = Oggetti();
        if (!indice || *indice < 1 || *indice > oggetti.size())
            return;
        // Prezza may drop the line and set Messaggio if its product can no longer be bought.
        Prezza(oggetti, *indice - 1);
    });
}

void Carrello::ContaCampiUtente()
{
    // This recounts m_campiUtente with the same qint16 clamp that Prezza uses.
    NumeroCampiUtente = static_cast<qint16>(qMin<qsizetype>(m_campiUtente.size(), 32767));
}

// By position (a number) it also names the field in NomeCampoUtente; by
// name it finds the first field whose name ends with the text given.
QString Carrello::LeggiCampoUtente(const QVariant& Parametro)
{
    return Guard([&]() -> QString {
        // By position, an index above the count clears NomeCampoUtente and returns empty, while 0
        // or a negative index returns empty and keeps the previous name. With fields (A, x) and
        // (B, y), 2 gives y and sets NomeCampoUtente to B.
        if (const std::optional<qint32> n = CatalogoValori::Numero(Parametro)) {
            if (*n > NumeroCampiUtente || *n > m_campiUtente.size()) {
                NomeCampoUtente.clear();
                return QString();
            }
            if (*n <= 0)
                return QString();
            NomeCampoUtente = m_campiUtente.at(*n - 1).first;
            return m_campiUtente.at(*n - 1).second;
        }
        const QString nome = Parametro.toString();
        // By name, the search stops at the first match. An empty name matches the first field,
        // since every string ends with the empty string.
        for (const auto& [campo, valore] : m_campiUtente) {
            if (campo.endsWith(nome))
                return valore;
        }
        return QString();
    });
}

// ---------------------------------------------------------------- images

template <class Controllo>
bool Carrello::ControlloImmagine(Controllo controllo)
{
    // Each check opens its own catalogue inside Guard and runs the given test on it; the catalogue
    // is freed when the lambda returns.
    return Guard([&] {
        CatalogoOggetto c;
        ApriCatalogo(c.catalogo);
        return controllo(c.catalogo);
    });
}

bool Carrello::ControlloFotoProdotti()
{
    return ControlloImmagine([&](Catalogo& k) {
        // The product id is set on the catalogue directly, without reading the product row.
        k.IDProdotto = IDProdotto;
        const bool trovata = k.ControlloFotoProdotti();
        PercorsoFotoProdotto = k.PercorsoFotoProdotto;
        PercorsoThumbnailProdotto = k.PercorsoThumbnailProdotto;
        return trovata;
    });
}

// An item without a colour has no colour images.
bool Carrello::ControlloFotoColore()
{
    return ControlloImmagine([&](Catalogo& k) {
        const bool trovata = IDColore > 0 && k.LeggiColore(IDColore) && k.ControlloFotoColore();
        // The paths are cleared when nothing is found, so a page never keeps the images of a
        // previous item.
        PercorsoFotoColore = trovata ? k.PercorsoFotoColore : QString();
        PercorsoThumbnailColore = trovata ? k.PercorsoThumbnailColore : QString();
        return trovata;
    });
}

bool Carrello::ControlloDettaglioColore()
{
    return ControlloImmagine([&](Catalogo& k) {
        const bool trovata = IDColore > 0 && k.LeggiColore(IDColore) && k.ControlloDettaglioColore();
        PercorsoDettaglioColore = trovata ? k.PercorsoDettaglioColore : QString();
        return trovata;
    });
}

// ---------------------------------------------------------------- shipping and totals

std::optional<CarrelloSpedizione> Carrello::LeggiSpedizione(qint32 id)
{
    CAdoRecordset rs;
    // The id goes in as a query parameter rather than being joined into the SQL text.
    rs.Open(QStringLiteral("SELECT * FROM SpeseSpedizione WHERE ID=?"), Connection(), {id});
    if (rs.IsEOF())
        return std::nullopt;
    CarrelloSpedizione s;
    // The five tiers are read from Limite1 to Limite5 and Prezzo1 to Prezzo5 into indexes 0 to 4.
    for (int k = 0; k < 5; ++k) {
        s.limite[k] = rs.Field(QStringLiteral("Limite%1").arg(k + 1)).toDouble();
        s.prezzo[k] = rs.Field(QStringLiteral("Prezzo%1").arg(k + 1)).toDouble();
    }
    s.esenzioneIVA = QtrValori::Vero(rs.Field(QStringLiteral("EsenzioneIVA")));
    return s;
}

void Carrello::CalcolaTotali()
{
    QList<CarrelloOggetto> oggetti = Oggetti();
    QList<CarrelloRiga> righe;
    // i advances only when the line is priced, because a dropped line moves the next one into slot
    // i. With lines A, B and C where B is gone, A is priced at 0, B is removed at 1, and then C is
    // priced at 1.
    for (qsizetype i = 0; i < oggetti.size();) {
        if (Prezza(oggetti, i)) {
            righe.append({ImportoProdotto, IVAProdotto, PesoProdotto, Quantita});
            ++i;
        }
    }
    NumeroOggettiNelCarrello = static_cast<qint16>(oggetti.size());
    // The basket is rewritten only when the parsed list and the stored DimBasket disagree; Prezza
    // has already saved after each removal.
    if (SessionReale("DimBasket") != oggetti.size())
        Salva(oggetti);

    std::optional<CarrelloSpedizione> spedizione;
    const qint32 idSpese = static_cast<qint32>(SessionReale("IDSpese"));
    if (idSpese > 0) {
        spedizione = LeggiSpedizione(idSpese);
        // An option the merchant has since deleted is no choice at all.
        if (!spedizione) {
            SetSession(QStringLiteral("IDSpese"), 0);
            Messaggio = kSpedizioneNonValida;
        }
    }
    // The previous totals are passed in along with the priced lines, the settings and the optional
    // shipping row.
    m_totali = CarrelloTotali::Calcola(righe, Impostazioni(), spedizione, m_totali);
}

void Carrello::ImpostaSpeseSpedizione(const QVariant& Importo)
{
    Guard([&] {
        // -1 stands for no amount. A missing or null argument therefore turns custom shipping off,
        // and a number below 0 does the same and stores 0.
        double importo = -1;
        if (Importo.isValid() && !Importo.isNull()) {
            const std::optional<double> letto = LettoreNumeri::Decimale(Importo);
            // Text that is not a number throws instead of reading as 0, so neither the properties
            // nor the Session change.
            if (!letto)
                throw std::invalid_argument("ImpostaSpeseSpedizione: importo non numerico");
            importo = *letto;
        }
        AttivaSpeseSpedizionePersonalizzate = importo >= 0;
        ImportoSpeseSpedizionePersonalizzate = importo >= 0 ? importo : 0;
        SetSession(QStringLiteral("SpedizioniPersonalizzate"), AttivaSpeseSpedizionePersonalizzate);
        SetSession(QStringLiteral("ImportoSpedizioniPersonalizzate"), ImportoSpeseSpedizionePersonalizzate);
        CalcolaTotali();
    });
}

bool Carrello::SpeseSpedizioneOk()
{
    // This only tests that a choice is stored. Whether the row still exists is checked by
    // CalcolaTotali.
    return Guard([&] { return static_cast<qint32>(SessionReale("IDSpese")) != 0; });
}

QString Carrello::OpzioniSpeseSpedizione(const QVariant& Prompt)
{
    return Guard([&] {
        // Each element ends with a carriage return only.
        const QString fine = QStringLiteral("\r");
        const qint32 scelta = static_cast<qint32>(SessionReale("IDSpese"));
        QString html = QStringLiteral("<select name=IDSpese size=1>") + fine;
        // The prompt option has value 0, which Applica and CalcolaTotali read as no shipping; it
        // is selected when no choice is stored.
        html += QStringLiteral("<option ") + (scelta == 0 ? QStringLiteral("selected ") : QString())
            + QStringLiteral("value=0>") + Prompt.toString() + QStringLiteral("</option>") + fine;
        CAdoRecordset rs;
        // Options follow Descrizione order, and the stored choice is marked selected only if its
        // row still exists.
        for (rs.Open(QStringLiteral("SELECT * FROM SpeseSpedizione ORDER BY Descrizione"), Connection()); !rs.IsEOF();
             rs.MoveNext()) {
            const qint32 id = rs.Field(QStringLiteral("ID")).toInt();
            html += QStringLiteral("<option ") + (id == scelta ? QStringLiteral("selected ") : QString())
                + QStringLiteral("value=") + QString::number(id) + QLatin1Char('>')
                + rs.Field(QStringLiteral("Descrizione")).toString() + QStringLiteral("</option>") + fine;
        }
        html += QStringLiteral("</select>") + fine;
        return html;
    });
}
