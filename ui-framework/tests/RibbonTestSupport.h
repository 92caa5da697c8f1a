#pragma once

// Shared pieces of the ribbon-building tests: a frame's action container and a text dump of a kit ribbon.
#include "VNLAction.h"
#include "VNLActionContainer.h"

#include "RibbonBar.h"
#include "RibbonGroup.h"
#include "RibbonPage.h"

#include <QAction>
#include <QStringList>
#include <QWidgetAction>
#include <QtMessageHandler>

#include <memory>

namespace RibbonTest {

// A command whose enabled flag a test can switch.
class SwitchableAction : public VNLAction
{
public:
    using VNLAction::VNLAction;
    void setEnabledFlag(bool enabled) { m_bEnabled = enabled; }
};

// A container with one action per name (caption = name).
inline std::unique_ptr<VNLActionContainer> makeContainer(const QStringList& names)
{
    auto container = std::make_unique<VNLActionContainer>();
    for (const QString& name : names)
        container->addAction(new SwitchableAction(name, name, QString()));
    return container;
}

inline SwitchableAction* vnlAction(VNLActionContainer* container, const QString& name)
{
    return static_cast<SwitchableAction*>(container->findAction(name));
}

inline QString describe(QAction* action)
{
    if (action->isSeparator())
        return QStringLiteral("|");
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
        return QStringLiteral("[%1]").arg(
            widgetAction->defaultWidget() ? widgetAction->defaultWidget()->objectName() : QString());
    return action->objectName().isEmpty() ? action->text() : action->objectName();
}

// "Page{Group(a,b,|,[w])...}" for every page, group and action of the ribbon, in order.
inline QString dump(HarloRibbon::RibbonBar* bar)
{
    QStringList pages;
    for (int p = 0; p < bar->getPageCount(); ++p) {
        HarloRibbon::RibbonPage* page = bar->getPage(p);
        QStringList groups;
        for (int g = 0; g < page->groupCount(); ++g) {
            HarloRibbon::RibbonGroup* group = page->getGroup(g);
            QStringList actions;
            for (QAction* action : group->actions())
                actions << describe(action);
            groups << QStringLiteral("%1(%2)").arg(group->title(), actions.join(QLatin1Char(',')));
        }
        pages << QStringLiteral("%1{%2}").arg(page->title(), groups.join(QLatin1Char(' ')));
    }
    return pages.join(QLatin1Char(' '));
}

// Counts the warnings that contain a text while it lives.
class WarningCounter
{
public:
    explicit WarningCounter(const QString& text)
    {
        s_text = text;
        s_count = 0;
        m_previous = qInstallMessageHandler(&WarningCounter::handle);
    }
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg && message.contains(s_text))
            ++s_count;
    }
    QtMessageHandler m_previous = nullptr;
    static inline QString s_text;
    static inline int s_count = 0;
};

} // namespace RibbonTest
