#pragma once

#include "desktop/customers/SmsSettings.h"
#include "desktop/shell/controls/CJobRunner.h"

#include <QDialog>

#include <atomic>
#include <functional>

class CDaoDatabase;
class QLabel;
class QProgressBar;
class QPushButton;

// "Credito SMS": asks the shop server for the SMS credit as it opens and
// shows the answer in one line. The request is a long job on a worker:
// the window keeps answering while the shop is silent, "Annulla", Escape
// and the close button abort the request in flight and the dialog goes
// once the worker has ended; whatever the job throws is shown in the line.
class CCreditoSMSDlg : public QDialog
{
    Q_OBJECT
public:
    // What the worker runs to get the line; a test puts a stand-in here.
    using Request = std::function<QString(const SmsSettings&, const std::atomic<bool>& cancel)>;
    static void SetRequest(Request request);

    CCreditoSMSDlg(CDaoDatabase& db, QWidget* parent = nullptr);
    ~CCreditoSMSDlg() override;

    QString Text() const;
    bool IsAsking() const { return m_runner.IsRunning(); }
    QPushButton* CancelButton() const { return m_pCancel; }
    QPushButton* OkButton() const { return m_pOk; }

public slots:
    void reject() override;

signals:
    // The line is in (tests wait for it).
    void Answered();

private:
    void Ask(const SmsSettings& settings);
    void OnEnded();

    QLabel* m_pText;
    QProgressBar* m_pBusy;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QString m_strAnswer;   // written by the worker, read once it has ended
    CJobRunner m_runner;
};
