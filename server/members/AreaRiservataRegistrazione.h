#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class AreaRiservata;
class Dizionario;

// The registration and profile form: what the visitor typed kept in the
// Session, checked, written to his customer row and mailed to the
// merchant and to him.
class AreaRiservataRegistrazione
{
public:
    explicit AreaRiservataRegistrazione(AreaRiservata& area) : m_area(area) {}

    // 0 saved, 1 cancelled, 2 refused (Errore says why).
    int Registra(const QVariant& ulterioriNote, bool generaCredenziali, bool copiaPermessi);

private:
    // The customer row the request may change: 0 for a new one, -1 for a
    // row the visitor may not change.
    qint32 RigaModificabile(const QString& richiesta);
    void InviaRegistrazione(Dizionario& dizionario, const QHash<QString, QString>& campi, const QString& note,
                            const QString& ulterioriNote, bool nuovo, const QString& userID,
                            const QString& password);

    AreaRiservata& m_area;
};
