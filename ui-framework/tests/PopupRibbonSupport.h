#pragma once

// A ribbon main window narrowed until groups reduce, with a group record over every kit group, and the
// application marker of the product's ribbon style switched on for a test's lifetime.
#include "VNLGroup.h"
#include "VNLGroupReduceMgr.h"

#include "RibbonBar.h"
#include "RibbonDefaultGroupButton.h"
#include "RibbonGroup.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QVariant>

#include <memory>
#include <vector>

namespace PopupTest {

class StyleMarker
{
public:
    explicit StyleMarker(bool on) { qApp->setProperty("VNLHWMRibbonStyle", on); }
    ~StyleMarker() { qApp->setProperty("VNLHWMRibbonStyle", QVariant()); }
};

inline QAction* command(QObject* owner, const QString& name)
{
    auto* action = new QAction(name, owner);
    action->setObjectName(name);
    return action;
}

// Sends an event of the type the popups follow the mouse with, with the cursor at a global point.
inline void moveCursorAndSend(QWidget* to, const QPoint& global, QEvent::Type type)
{
    QCursor::setPos(global);
    QEvent event(type);
    QApplication::sendEvent(to, &event);
}

struct ReducedRibbon
{
    static constexpr int kGroups = 4;

    explicit ReducedRibbon(QMainWindow* existing = nullptr)
    {
        if (existing) {
            window = qobject_cast<HarloRibbon::RibbonMainWindow*>(existing);
        } else {
            owned = std::make_unique<HarloRibbon::RibbonMainWindow>();
            window = owned.get();
        }
        page = window->ribbonBar()->addPage(QStringLiteral("Home"));
        other = window->ribbonBar()->addPage(QStringLiteral("View"));
        for (int g = 0; g < kGroups; ++g) {
            HarloRibbon::RibbonGroup* group = page->addGroup(QStringLiteral("Group %1").arg(g));
            records.push_back(std::make_unique<VNLGroup>(false, group, nullptr));
            records.back()->addAction(command(&actions, QStringLiteral("Large %1").arg(g)), QString(),
                                      Qt::ToolButtonTextUnderIcon, 0, QString(), false);
            for (int b = 0; b < 3; ++b)
                records.back()->addAction(command(&actions, QStringLiteral("Command %1.%2").arg(g).arg(b)),
                                          QString(), Qt::ToolButtonTextBesideIcon, 0, QString(), false);
        }
        window->move(0, 0);
        window->resize(1600, 300);
        window->show();
        exposed = QTest::qWaitForWindowExposed(window);
    }
    ~ReducedRibbon()
    {
        records.clear();
        owned.reset();
    }

    // Narrows the window until the last group is reduced.
    void reduceLast()
    {
        const int width = last()->ribbonGroup()->x() + 40;
        window->resize(width, 300);
        // The resize itself is delivered at once; what it posted (layout requests, the window system's
        // answer) arrives before the page lays itself out again.
        QCoreApplication::processEvents();
        page->relayout();
        // Reduced, with the page button shown and known to the group's manager.
        (void)QTest::qWaitFor(
            [&] {
                return lastKit()->isReduced() && pageButton() && pageButton()->isVisible() &&
                       last()->reduceManager()->pageButton() == pageButton();
            },
            30000);
    }
    VNLGroup* last() const { return records.back().get(); }
    HarloRibbon::RibbonGroup* lastKit() const { return last()->ribbonGroup(); }
    QToolButton* pageButton() const { return lastKit()->reducedButton(); }

    QObject actions;
    std::unique_ptr<HarloRibbon::RibbonMainWindow> owned;
    HarloRibbon::RibbonMainWindow* window = nullptr;
    HarloRibbon::RibbonPage* page = nullptr;
    HarloRibbon::RibbonPage* other = nullptr;
    std::vector<std::unique_ptr<VNLGroup>> records;
    bool exposed = false;
};

} // namespace PopupTest
