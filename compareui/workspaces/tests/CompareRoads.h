#pragma once
// The user's roads through drawing compare windows, shared by the workspace tests: two tabs over the one
// compare list, a pair's record or run chosen in the list, the close button of a view, a comparison
// cancelled in its progress box, and the check-info file as stored.

#include "workspaces/tests/CompareWorkspaceFixture.h"

#include "KVXPushButton.h"

#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDDifferFrame.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GDifferItemTree.h"
#include "workspaces/shared/HDCompareProgressDialog.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace cmpws {

// Delivers the answer of the alignment too: it is posted before its thread counts as finished.
inline bool waitForAlignment(HDCompareWidgets* widgets, int ms = 15000)
{
    const bool ended = QTest::qWaitFor([&] { return !widgets->isAligning(); }, ms);
    QCoreApplication::sendPostedEvents();
    return ended;
}

// One tab of a compare window over the one compare list, as the host makes it.
struct Tab
{
    Tab()
    {
        frame.reset(dynamic_cast<HDDifferFrame*>(createHDDifferFrame()));
        frame->resize(1000, 600);
        frame->show();
    }
    ~Tab()
    {
        if (frame)
            frame->diffItemForm()->clear();
    }
    HDCompareWidgets* widgets() const { return frame->compareWidgets(); }
    void open(const QString& a, const QString& b)
    {
        widgets()->getView1()->open(a, false, QStringLiteral("Model"));
        widgets()->getView2()->open(b, false, QStringLiteral("Model"));
    }
    std::unique_ptr<HDDifferFrame> frame;
};

// The list's row of the pair's record, or of its run number `run` (0 the first).
inline QTreeWidgetItem* rowOfPair(HDCompareLogWidget* log, const QString& file1, const QString& file2,
                                  bool run, int number = 0)
{
    QTreeWidget* tree = log->treeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        const HDCompareRecord record = log->recordOfItem(row);
        if (record.getFile1() == file1 && record.getFile2() == file2)
            return run ? row->child(number) : row;
    }
    return nullptr;
}

// Opens the pair's run from its row of the compare list as the user does it: a click, then a double-click.
inline void chooseRunRow(HDCompareLogWidget* log, const QString& file1, const QString& file2, int number = 0)
{
    QTreeWidget* list = log->treeWidget();
    QTreeWidgetItem* run = rowOfPair(log, file1, file2, true, number);
    ASSERT_NE(run, nullptr);
    list->scrollToItem(run);
    const QPoint at = list->visualItemRect(run).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The x in a view's title bar, as the user presses it.
inline void pressClose(HDFileViewWidget* view)
{
    for (KVXPushButton* button : view->findChildren<KVXPushButton*>()) {
        if (button->objectName() != QLatin1String("KVXPushButton_0")) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no close button";
}

// Starts a comparison and presses Escape in its progress box once it is up; the comparison's thread goes on
// as the caller's hook lets it.
inline void compareThenEscape(HDCompareWidgets* widgets)
{
    widgets->setProgressDialogDelay(0);
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [widgets, &escape]() {
        const auto dialogs = widgets->findChildren<HDCompareProgressDialog*>();
        if (dialogs.isEmpty())
            return;
        escape.stop();
        QTest::keyClick(dialogs.first(), Qt::Key_Escape);
    });
    escape.start(0);
    widgets->compare(true);
}

// The entity's row in the difference list (beneath its group).
inline QTreeWidgetItem* rowOf(GDiffItemForm* form, ICadEdo* edo)
{
    GDifferItemTree* tree = form->tree();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        for (int e = 0; e < group->childCount(); ++e) {
            if (GDiffItemForm::getItemEdoData(group->child(e)) == edo)
                return group->child(e);
        }
    }
    return nullptr;
}

// The entries of a check-info file as "model1 <id> checked=<0|1> remark=<text>".
inline QStringList checkInfoEntries(const QString& path)
{
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return {QStringLiteral("unreadable %1").arg(path)};
    QStringList entries;
    const QDomNodeList edos = doc.elementsByTagName(QStringLiteral("edo"));
    for (int i = 0; i < edos.size(); ++i) {
        const QDomElement edo = edos.at(i).toElement();
        entries << QStringLiteral("%1 %2 checked=%3 remark=%4")
                       .arg(edo.parentNode().nodeName(), edo.attribute(QStringLiteral("id")),
                            edo.firstChildElement(QStringLiteral("checked")).text(),
                            edo.firstChildElement(QStringLiteral("remark")).text());
    }
    return entries;
}

} // namespace cmpws
