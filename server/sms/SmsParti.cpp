#include "server/sms/SmsParti.h"

namespace {

// The GSM 03.38 default alphabet, and its extension table (two septets each).
const QString kAlfabeto = QStringLiteral(
    "@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?"
    "¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà");
const QString kEstensione = QStringLiteral("\f^{}\\[~]|€");

// Septets of a text of the GSM alphabet; -1 when a character is outside it.
qsizetype Settetti(const QString& testo)
{
    qsizetype settetti = 0;
    for (const QChar c : testo) {
        if (kAlfabeto.contains(c))
            settetti += 1;
        else if (kEstensione.contains(c))
            settetti += 2;
        else
            return -1;
    }
    return settetti;
}

qsizetype Parti(qsizetype lunghezza, int perParte) { return qMax<qsizetype>(1, (lunghezza + perParte - 1) / perParte); }

} // namespace

bool SmsParti::SoloGsm(const QString& testo) { return Settetti(testo) >= 0; }

int SmsParti::Parti(const QString& testo)
{
    const qsizetype settetti = Settetti(testo);
    // Outside the alphabet the text goes as UTF-16: a character beyond the
    // first plane takes two of the 70.
    const qsizetype parti = settetti >= 0 ? ::Parti(settetti, kCaratteriGsm) : ::Parti(testo.size(), kCaratteriUnicode);
    return int(qMin<qsizetype>(parti, 1 << 30));
}

QStringList SmsParti::Destinatari(const QString& recipient)
{
    QStringList numeri;
    QString numero;
    for (const QChar c : recipient) {
        if (c == QLatin1Char(',') || c == QLatin1Char(';')) {
            if (!numero.trimmed().isEmpty())
                numeri << numero;
            numero.clear();
        } else {
            numero += c;
        }
    }
    if (!numero.trimmed().isEmpty())
        numeri << numero;
    return numeri;
}
