/*
 * Builds and reads the demos' element tree. FillElementTree clears the widget and recurses through
 * AddChildren, which stores each element's pointer in its node under Qt::UserRole as a void*.
 * ElementOfNode casts that pointer back.
 */
#include "demos/common/element_tree.h"

#include "svg/core/element.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace velk {

namespace {

void AddChildren(QTreeWidget& Tree, QTreeWidgetItem* Parent, const TSVGElement& Element)
{
    for (int i = 0; i < Element.Count(); ++i) {
        TSVGElement* child = Element.Child(i);
        // A null Parent makes a top-level node, attached to the tree itself.
        auto* node = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(&Tree);
        node->setText(0, ElementCaption(*child));
        node->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(child)));
        AddChildren(Tree, node, *child);
    }
}

} // namespace

QString ElementCaption(const TSVGElement& E)
{
    const QString idAndType = E.ID() + u'(' + E.SVGTypeName() + u')';
    return E.Title().isEmpty() ? idAndType : E.Title() + u" - "_qs + idAndType;
}

void FillElementTree(QTreeWidget& Tree, const TSVGElement& Root)
{
    const QSignalBlocker blocker(Tree);
    // Updates are off during the rebuild, so the tree is not redrawn node by node.
    Tree.setUpdatesEnabled(false);
    Tree.clear();
    AddChildren(Tree, nullptr, Root);
    Tree.setUpdatesEnabled(true);
}

TSVGElement* ElementOfNode(const QTreeWidgetItem* Node)
{
    return Node ? static_cast<TSVGElement*>(Node->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

} // namespace velk
