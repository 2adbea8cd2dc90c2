#pragma once

#include "platform/ado/CAdoRecordset.h"
#include "server/core/CQtrServerObject.h"
#include "server/core/catalogo/CatalogoSql.h"

#include <QDate>

// The shop's keyword search: the records whose keyword list holds every
// word typed, in the visitor's language, active and within their dates,
// that the visitor may see, handed to the page one at a time, a page of
// results at a time. The words are bound into the query, compared without
// regard to case, and taken as plain text ("%" and "_" are no wildcards).
// The results are counted and read a page at a time by the database: a
// search that finds the whole catalogue costs a page what one that finds
// ten does, bar the count.
class Ricerca : public CQtrServerObject
{
    Q_OBJECT
    Q_PROPERTY(qint16 TipoRecord MEMBER TipoRecord)
    Q_PROPERTY(qint32 IDRecord MEMBER IDRecord)
    Q_PROPERTY(qint16 LunghezzaPagina MEMBER LunghezzaPagina)
    Q_PROPERTY(qint32 PaginaCorrente MEMBER PaginaCorrente)
    Q_PROPERTY(qint32 TotalePagine MEMBER TotalePagine)
    Q_PROPERTY(qint32 NumeroRisultati MEMBER NumeroRisultati)

public:
    explicit Ricerca(QObject* parent = nullptr);
    ~Ricerca() override;

    qint16 TipoRecord = 0;
    qint32 IDRecord = 0;
    qint16 LunghezzaPagina = 0;
    qint32 PaginaCorrente = 0;
    qint32 TotalePagine = 0;
    qint32 NumeroRisultati = 0;

    Q_INVOKABLE bool ApriPaginaRisultati();
    // Past the page's last result the next page's are read, so a page
    // that walks on sees every result in turn.
    Q_INVOKABLE bool LeggiRisultatoSuccessivo();
    Q_INVOKABLE void ChiudiPaginaRisultati();
    Q_INVOKABLE bool ControlloPrimaPagina();
    Q_INVOKABLE bool ControlloUltimaPagina();
    Q_INVOKABLE void SetConn(QObject* Connect);

    // The day the date windows are judged on; today unless a test fixes it.
    void ImpostaOggi(const QDate& oggi) { m_oggi = oggi; }

protected:
    void ReleaseRecordsets() override;

private:
    QString TestoRicerca();
    CatalogoSql Filtro(const QString& testo);
    bool IndiceRestringe(const QString& trigrammi);
    qint64 Conta() const;
    void LeggiPagina(qint32 pagina);
    void RigaCorrente();

    CAdoRecordset m_rs;
    CatalogoSql m_filtro;
    qint32 m_paginaLetta = 0;   // the page whose rows m_rs holds
    QDate m_oggi;
};
