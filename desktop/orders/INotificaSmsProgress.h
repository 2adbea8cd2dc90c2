#pragma once

#include <QString>

// What the SMS notice tells the one watching it: what it is doing and how
// far it got (0 of 1 while the shop is asked, 1 of 1 once it answered).
// The calls come from the job's thread, a worker's when a dialog runs it.
class INotificaSmsProgress
{
public:
    virtual ~INotificaSmsProgress() = default;
    virtual void SetLabel(const QString& text) = 0;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int position) = 0;
};
