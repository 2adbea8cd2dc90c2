#pragma once

#include <QString>

#include <exception>

// What the merchant reads of an exception that ended a step: a database
// error's own message, else what() of a standard exception, else a general
// text. Used wherever an exception is caught to be shown (a long job's
// worker, the program's last boundary).
class CExceptionText
{
public:
    static QString Of(std::exception_ptr error);
    // Of the exception being handled.
    static QString Current() { return Of(std::current_exception()); }
};
