#pragma once
// A walk through the accessibility tree of a window, as a screen reader sees it: every
// node with its role, name and state. Problems() lists what a reader could not use: a
// control or text without a name, a child whose parent does not know it, an item outside
// its control. Any page can be walked, the pages still to come included:
//
//   wizard.ShowPage(9);                                   // inside scripts/netns for pages
//   const QStringList p = AccessibilityWalk::Problems(wizard.CurrentPage());  // that talk
//   QVERIFY2(p.isEmpty(), qPrintable(p.join('\n')));                          // to devices

#include "AccessibleSource.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>
#include <QStringList>

#include <functional>

namespace AccessibilityWalk {

struct Node {
    QString path; // from the root: "CHomeDlg/start", items as "footer[2]"
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString value;
    QAccessible::State state;
    QAccessibleInterface* iface = nullptr;
};

inline QString RoleName(QAccessible::Role role) {
    return QString::number(int(role), 16);
}

// Roles that only hold others: they need no name of their own.
inline bool IsContainer(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Border:
    case QAccessible::Footer:
    case QAccessible::ScrollBar:
    case QAccessible::Separator:
    case QAccessible::Whitespace:
        return true;
    default:
        return false;
    }
}

inline QString StepName(QAccessibleInterface* iface, int index) {
    if (QObject* o = iface->object()) {
        QString n = o->objectName();
        if (n.isEmpty()) n = QString::fromLatin1(o->metaObject()->className());
        return n;
    }
    return QStringLiteral("[%1]").arg(index);
}

// Depth first from root; visit sees each node with its parent (null for the root).
inline void Walk(QObject* root,
                 const std::function<void(const Node&, const Node* parent, int index)>& visit) {
    std::function<void(QAccessibleInterface*, const Node*, int, const QString&)> go =
        [&](QAccessibleInterface* iface, const Node* parent, int index, const QString& path) {
            Node n;
            n.iface = iface;
            n.path = path;
            n.role = iface->role();
            n.name = iface->text(QAccessible::Name);
            n.value = iface->text(QAccessible::Value);
            n.state = iface->state();
            visit(n, parent, index);
            for (int i = 0; i < iface->childCount(); ++i)
                if (QAccessibleInterface* child = iface->child(i))
                    go(child, &n, i, path + QLatin1Char('/') + StepName(child, i));
        };
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(root))
        go(iface, nullptr, 0, StepName(iface, 0));
}

inline QList<Node> Nodes(QObject* root) {
    QList<Node> all;
    Walk(root, [&](const Node& n, const Node*, int) { all.append(n); });
    return all;
}

// Everything a reader could not use; empty when the window reads well. Hidden nodes
// (and what they hold) are left out, as readers leave them out.
inline QStringList Problems(QObject* root) {
    QStringList problems;
    QList<QAccessibleInterface*> hidden;
    Walk(root, [&](const Node& n, const Node* parent, int index) {
        if (parent && hidden.contains(parent->iface)) {
            hidden.append(n.iface);
            return;
        }
        if (n.state.invisible) {
            hidden.append(n.iface);
            return;
        }
        const QString where = n.path + QStringLiteral(" (role 0x") + RoleName(n.role) + QLatin1Char(')');
        if (!n.iface->isValid()) problems << where + QStringLiteral(": not valid");
        const auto* source = dynamic_cast<const AccessibleSource*>(n.iface->object());
        const bool decorative = source && source->IsDecorative();
        if (n.name.trimmed().isEmpty() && !IsContainer(n.role) && !decorative)
            problems << where + QStringLiteral(": no name");
        if (n.role == QAccessible::NoRole) problems << where + QStringLiteral(": no role");
        if (parent) {
            QAccessibleInterface* up = n.iface->parent();
            if (!up || QAccessible::uniqueId(up) != QAccessible::uniqueId(parent->iface))
                problems << where + QStringLiteral(": its parent does not lead back");
            if (parent->iface->indexOfChild(n.iface) != index)
                problems << where + QStringLiteral(": its parent does not know its place");
            // An item (no object of its own) lies inside its control, unless scrolled away.
            if (!n.iface->object() && !n.state.offscreen && !parent->iface->rect().contains(n.iface->rect()))
                problems << where + QStringLiteral(": lies outside its control");
        }
    });
    return problems;
}

} // namespace AccessibilityWalk
