#pragma once

#include "desktop/orders/COrdineNotificaSmsJob.h"
#include "desktop/orders/INotificaSmsProgress.h"
#include "desktop/shell/controls/CJobRunner.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "Invio SMS": the SMS notice runs on a worker thread while this dialog is
// shown modal, so the window keeps painting and answering while the shop
// is silent; "Annulla", Escape and the close button end the request in
// flight, and the dialog goes once the worker has ended.
class CInvioSmsDlg : public QDialog, public INotificaSmsProgress
{
    Q_OBJECT
public:
    explicit CInvioSmsDlg(QWidget* parent = nullptr);
    ~CInvioSmsDlg() override;

    COrdineNotificaSmsJob::Result RunTask(COrdineNotificaSmsJob& job);

    void SetLabel(const QString& text) override;
    void SetRange(int lower, int upper) override;
    void SetPos(int position) override;

    QPushButton* CancelButton() const { return m_pCancel; }
    QLabel* Label() const { return m_pLabel; }
    // "n / m", as the other long jobs show their count.
    QString CountText() const;

public slots:
    void reject() override;

private:
    QLabel* m_pLabel = nullptr;
    QProgressBar* m_pBar = nullptr;
    QLabel* m_pCount = nullptr;
    QPushButton* m_pCancel = nullptr;
    CJobRunner m_runner;
};
