/*
 * Builds a horizontal row of icon buttons from a table of looks, storing each button in the
 * caller's array and sending every click to one callback.
 */
#include "desktop/shell/controls/CIconButtons.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

QHBoxLayout* CIconButtons::Make(QWidget* parent, const Look* looks, int count, QToolButton** buttons,
                                const std::function<void(int)>& clicked)
{
    auto* row = new QHBoxLayout;
    for (int i = 0; i < count; ++i) {
        buttons[i] = new QToolButton(parent);
        buttons[i]->setIcon(parent->style()->standardIcon(looks[i].icon));
        buttons[i]->setIconSize(QSize(16, 16));
        buttons[i]->setToolTip(QString::fromUtf8(looks[i].tip));
        // The lambda copies both the callback and i, so each button reports its own index after
        // Make has returned.
        QObject::connect(buttons[i], &QToolButton::clicked, parent, [clicked, i] { clicked(i); });
        row->addWidget(buttons[i]);
    }
    row->addStretch();
    return row;
}
