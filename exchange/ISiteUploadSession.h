#pragma once

#include <QString>

#include <memory>

class CDaoDatabase;
class CHttp;

// What a phase of the site upload needs of the upload that runs it: the
// project, a client for the shop with the merchant's account, the progress
// sink and the cancel flag. The files phase works through it alone.
class ISiteUploadSession
{
public:
    virtual ~ISiteUploadSession() = default;

    // Without the trailing "/".
    virtual QString ProjectFolder() const = 0;
    virtual CDaoDatabase& Database() const = 0;
    // A client that reports its transfers to the progress sink.
    virtual std::unique_ptr<CHttp> NewClient() const = 0;
    virtual void AddAccount(CHttp& http) const = 0;
    virtual bool PostExpectingOk(CHttp& http, const QString& page, const QString& title) = 0;
    virtual bool Cancelled() const = 0;
    virtual void Update(int command, qint64 number = 0, const QString& text = QString()) const = 0;
    virtual void Report(const QString& text, int icon, const QString& title = QString()) const = 0;
};
