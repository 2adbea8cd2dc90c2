#pragma once

#include "desktop/shell/app/CRecordCardCore.h"
#include "desktop/shell/app/ITindaView.h"
#include "desktop/shell/controls/CMessageBox.h"
#include "platform/dao/CDaoException.h"

#include <QWidget>

// What every record card's window answers its frame (the product card,
// the article card): what was typed goes into the card's core before each
// question, the record commands are the core's, a save or a language
// change that fails keeps the window as it is, and a database error is
// shown under the card's caption before the card is shown again.
class CRecordCardView : public QWidget, public ITindaView
{
    Q_OBJECT
public:
    // The card's controls into the core's form, and the core's state onto
    // the controls.
    virtual void Pull() = 0;
    virtual void Refresh() = 0;

    CloseRule GetCloseRule() const override { return CloseInsertGuarded; }
    bool IsInsertingRecord() const override { return m_card.IsInserting(); }
    bool IsRecordModified() override;
    bool SaveRecord() override;
    bool CanChangeLanguage() override;
    bool IsViewCommandEnabled(int id) override;
    bool IsViewCommandChecked(int id) override;
    void OnViewCommand(int id) override;

protected:
    // card is the derived window's own core: only kept here, it is used
    // once the window stands.
    CRecordCardView(CRecordCardCore& card, const QString& errorCaption, QWidget* parent);

    template <typename F>
    void Guard(F&& step)
    {
        try {
            step();
        } catch (const CDaoException& error) {
            CMessageBox::Show(this, error.GetErrorMessage(), m_strErrorCaption, CMessageBox::Stop);
        }
        Refresh();
    }

private:
    CRecordCardCore& m_card;
    QString m_strErrorCaption;
};
