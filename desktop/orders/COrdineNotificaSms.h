#pragma once

#include "desktop/orders/COrdineNotificaSmsJob.h"
#include "desktop/orders/COrdineStati.h"

#include <QString>

#include <memory>

class CDaoDatabase;

// The SMS that tells a customer the new state of the order, offered when
// the merchant adds a state by hand and the customer has a mobile number.
// It goes out through the shop's server as a job of its own
// (COrdineNotificaSmsJob); questions and failures go through CMessageBox.
class COrdineNotificaSms
{
public:
    COrdineNotificaSms(CDaoDatabase& db, const QString& defaultLanguage);

    // Header, order number, date, time and state in one line; the requests
    // cut it to 160 characters.
    static QString Text(const QString& header, const QString& orderNumber, const COrdineStati::Entry& entry);

    // Asks "Vuoi inviare notifica SMS ?" and on Yes prepares the notice to
    // mobile, to be run; nothing when mobile is empty, the merchant says
    // No or the shop's account is not set.
    std::unique_ptr<COrdineNotificaSmsJob> Offer(const QString& mobile, const QString& orderNumber,
                                                 const QString& orderLanguage, const COrdineStati::Entry& entry);

    // Tells the merchant how a notice that ran went: nothing when it was
    // sent or cancelled, else why it was not sent.
    static void Report(const COrdineNotificaSmsJob& job, COrdineNotificaSmsJob::Result result);

private:
    CDaoDatabase& m_db;
    QString m_strDefaultLanguage;
};
