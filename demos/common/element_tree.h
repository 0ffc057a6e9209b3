#pragma once
// The element tree both demo programs show beside the picture: one node per element of
// a document, depth first, each carrying its element.

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace velk {

class TSVGElement;

// "title - id(type)" for an element with a title, else "id(type)": an untitled path
// with id path3 reads "path3(path)".
QString ElementCaption(const TSVGElement& E);

// Empties Tree and fills it with the elements below Root (Root itself has no node),
// top-level elements at the tree's root. The tree's signals are blocked meanwhile, so a
// selection handler does not run for the nodes as they come and go.
void FillElementTree(QTreeWidget& Tree, const TSVGElement& Root);

// The element a node of FillElementTree carries (nil for nil). Valid until the
// document's elements change: the programs fill the tree again after every load.
TSVGElement* ElementOfNode(const QTreeWidgetItem* Node);

} // namespace velk
