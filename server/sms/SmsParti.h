#pragma once

#include <QString>
#include <QStringList>

// What a text costs at the gateway, which bills every part of it to every
// number it goes to: a part holds 160 characters of the GSM alphabet (the
// characters of its extension table, such as "€" or "[", take two), or 70
// when the text has any character outside it.
class SmsParti
{
public:
    static constexpr int kCaratteriGsm = 160;
    static constexpr int kCaratteriUnicode = 70;

    SmsParti() = delete;

    // The parts of the text; an empty text is still one message.
    static int Parti(const QString& testo);
    static bool SoloGsm(const QString& testo);
    // The numbers of a recipient field: a list separated by commas or
    // semicolons; each number as written, blanks inside included.
    static QStringList Destinatari(const QString& recipient);
};
