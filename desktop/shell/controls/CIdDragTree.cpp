/*
 * Shows a CIdTree as a one-column widget tree whose items hold record IDs under Qt::UserRole, and
 * turns presses and drops into signals that carry those IDs. ShowNodes rebuilds every item from
 * the tree and restores open branches by ID, because clear() destroys the old items. The same
 * Accepts rule decides both while a drag hovers and when it drops. A drop then asks for copy or
 * move through ChooseCommand and only emits UM_TREE_DROP, leaving the items where they are.
 */
#include "desktop/shell/controls/CIdDragTree.h"

#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QTreeWidgetItemIterator>

#include <functional>

CIdDragTree::CIdDragTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

qint32 CIdDragTree::IdOf(const QTreeWidgetItem* item)
{
    // A null item gives 0, the root's ID.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

QTreeWidgetItem* CIdDragTree::ShowNodes(const CIdTree& tree, qint32 selectedId)
{
    // Open branches are remembered by ID, since clear() deletes the items but the IDs stay the
    // same across the rebuild.
    QSet<qint32> expanded;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded())
            expanded.insert(IdOf(*it));
    clear();
    const QVector<CIdTree::Node>& nodes = tree.Nodes();
    QVector<QTreeWidgetItem*> items(nodes.size(), nullptr);
    QTreeWidgetItem* selected = nullptr;
    // Each node's items come after its parent's, whatever the node order.
    std::function<void(int)> add = [&](int index) {
        for (int child : nodes.at(index).children) {
            const CIdTree::Node& node = nodes.at(child);
            // Index 0 is the root, which gets no item of its own, so its children become top-level
            // items.
            QTreeWidgetItem* parent = index > 0 ? items.at(index) : nullptr;
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
            item->setText(0, node.strName);
            item->setData(0, Qt::UserRole, node.nId);
            items[child] = item;
            if (node.nId == selectedId)
                selected = item;
            add(child);
        }
    };
    add(0);
    // Starts at 1 because the root has no item; a node never reached from the root keeps a null
    // item and is skipped.
    for (int i = 1; i < nodes.size(); ++i)
        if (items.at(i) && expanded.contains(nodes.at(i).nId))
            items.at(i)->setExpanded(true);
    return selected;
}

void CIdDragTree::mousePressEvent(QMouseEvent* event)
{
    // Both are taken before the base class moves the selection, so wasSelected compares against
    // the state before this press.
    QTreeWidgetItem* before = currentItem();
    QTreeWidgetItem* hit = itemAt(event->position().toPoint());
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A press on empty space clears the current item and reports ID 0.
    if (!hit)
        setCurrentItem(nullptr);
    emit ItemPressed(IdOf(hit), hit && hit == before);
}

// No drop onto the item itself, into its own subtree or onto its present
// parent.
bool CIdDragTree::Accepts(const QTreeWidgetItem* source, const QTreeWidgetItem* target) const
{
    if (!source || !target || source == target || source->parent() == target)
        return false;
    for (const QTreeWidgetItem* up = target; up; up = up->parent())
        if (up == source)
            return false;
    return true;
}

void CIdDragTree::dragMoveEvent(QDragMoveEvent* event)
{
    // Only drags started in this widget are taken, and the dragged item is taken to be the current
    // one.
    if (event->source() != this || !Accepts(currentItem(), itemAt(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void CIdDragTree::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* source = currentItem();
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // The tree is rebuilt from the database: Qt must not move the item.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (!Accepts(source, target))
        return;
    // QMenu::exec takes global coordinates, so the drop point is mapped out of the widget first.
    const int command = ChooseCommand(mapToGlobal(event->position().toPoint()));
    if (command == kCopy || command == kMove)
        emit UM_TREE_DROP(IdOf(source), IdOf(target), command);
}

int CIdDragTree::ChooseCommand(const QPoint& globalPos) const
{
    if (m_chooseDropCommand)
        return m_chooseDropCommand(globalPos);
    QMenu menu;
    QAction* copy = menu.addAction(QStringLiteral("Copia"));
    QAction* move = menu.addAction(QStringLiteral("Sposta"));
    QAction* chosen = menu.exec(globalPos);
    // A menu closed without a choice gives nullptr and so 0, which dropEvent ignores.
    return chosen == copy ? kCopy : chosen == move ? kMove : 0;
}
