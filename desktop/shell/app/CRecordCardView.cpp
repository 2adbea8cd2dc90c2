/*
 * Answers the frame's questions for a record card by forwarding them to its core. Before every
 * question that may read the form, Pull copies what was typed into the core. Each save, language
 * leave or command runs inside Guard. Guard shows a CDaoException under the card's error caption
 * and always calls Refresh afterwards. A step that throws leaves its result at false.
 */
#include "desktop/shell/app/CRecordCardView.h"

CRecordCardView::CRecordCardView(CRecordCardCore& card, const QString& errorCaption, QWidget* parent)
    : QWidget(parent), m_card(card), m_strErrorCaption(errorCaption)
{
}

bool CRecordCardView::IsRecordModified()
{
    Pull();
    return m_card.IsRecordModified();
}

bool CRecordCardView::SaveRecord()
{
    Pull();
    bool saved = false;
    // saved starts false, so a save interrupted by a database error reports failure and the frame
    // keeps the window.
    Guard([&] { saved = m_card.SaveRecord(); });
    return saved;
}

bool CRecordCardView::CanChangeLanguage()
{
    Pull();
    bool left = false;
    Guard([&] { left = m_card.LeaveLanguage(); });
    return left;
}

bool CRecordCardView::IsViewCommandEnabled(int id)
{
    return m_card.IsCommandEnabled(id);
}

bool CRecordCardView::IsViewCommandChecked(int id)
{
    return m_card.IsCommandChecked(id);
}

void CRecordCardView::OnViewCommand(int id)
{
    Pull();
    Guard([&] { m_card.OnCommand(id); });
}
