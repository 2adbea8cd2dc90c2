/*
 * Rethrows the stored error so the handlers, tried in order, pick its text: a CDaoException's
 * message comes before any std::exception's what().
 */
#include "platform/dao/CExceptionText.h"

#include "platform/dao/CDaoException.h"

QString CExceptionText::Of(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CDaoException& e) {
        return e.GetErrorMessage();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Errore imprevisto.");
    }
}
