#include "workspaces/tests/CompareRoads.h"
#include "workspaces/tests/CompareWorkspaceFixture.h"
#include "workspaces/tests/RasterTestSupport.h"

#include "model/ICadEdo.h"
#include "model/ICadModel.h"
#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"
#include "results/HDDataFolder.h"
#include "results/HDDrawingStamp.h"
#include "workspaces/drawing/HDCompareParameterWidget.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDDifferFrame.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GDifferItemTree.h"
#include "workspaces/shared/HDCompareProgressDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

// A named namespace: the test sources are built together, where file-local names of other files meet.
namespace comparewalk {

// A grid of texts "<prefix><n>", six to a row, from (x0, y0) upwards.
QByteArray textTable(double x0, double y0, const char* prefix, int count)
{
    QByteArray body;
    for (int i = 0; i < count; ++i)
        body +=
            cmpws::text(x0 + 30 * (i % 6), y0 + 8 * (i / 6), 2.5, QByteArray(prefix) + QByteArray::number(i));
    return body;
}

QByteArray sheetFrame()
{
    return line(0, 0, 600, 0) + line(600, 0, 600, 300) + line(600, 300, 0, 300) + line(0, 300, 0, 0);
}

// A revision whose table of texts moved and grew: drawing 1 has it first (its texts take the numbers that
// drawing 2 gives to texts both drawings share), drawing 2 last, elsewhere and with twelve texts more.
QByteArray tableBefore()
{
    return dxfEntities(sheetFrame() + textTable(20, 20, "T", 29) + textTable(20, 200, "C", 40) +
                       line(400, 200, 500, 200) + line(400, 220, 480, 220));
}

QByteArray tableAfter(const QByteArray& more = QByteArray())
{
    return dxfEntities(sheetFrame() + textTable(20, 200, "C", 40) + textTable(320, 20, "T", 41) +
                       line(400, 200, 500, 200) + line(400, 230, 480, 230) + more);
}

// The same drawing saved again with its entities in another order: their numbers name other entities.
QByteArray tableAfterReordered()
{
    return dxfEntities(line(400, 230, 480, 230) + line(400, 200, 500, 200) + textTable(320, 20, "T", 41) +
                       textTable(20, 200, "C", 40) + sheetFrame());
}

enum class Act
{
    Open,       // the user opens a pair in the views of the tab shown
    Compare,    // Compare
    Apply,      // Apply in the parameter panel
    TickRow,    // a tick on an entity's row, or off
    TickGroup,  // a tick on a group's row, or off
    CheckAll,   // a click on "Check All"
    Remark,     // a remark written in a row
    RunRow,     // a run of a pair chosen in the compare list
    PairRow,    // a pair's row chosen in the compare list
    RunTwice,   // a run chosen, and another choice, a tick or Compare while its drawings are read
    SwitchTab,  // the other tab shown
    CloseView,  // a view's close button
    Cancel,     // a comparison cancelled in its progress dialog
    Restart,    // the program started again: new tabs, the log read from its file
    ViewerRoad, // the viewer hands a pair over for comparison
    Resave,     // the program closed, the moved table's second drawing saved with its entities in another
                // order (or the earlier file put back), the program started again
};

const char* nameOf(Act act)
{
    static const char* const names[] = {
        "Open",    "Compare",  "Apply",     "TickRow",   "TickGroup", "CheckAll", "Remark",     "RunRow",
        "PairRow", "RunTwice", "SwitchTab", "CloseView", "Cancel",    "Restart",  "ViewerRoad", "Resave"};
    return names[static_cast<int>(act)];
}

struct Step
{
    Act act;
    int pair; // 0: the moved table, 1: the same files swapped, 2: a small unrelated pair, 3: a later revision
    int pick; // which row, run or view
};

QString textOf(const QList<Step>& steps)
{
    QStringList parts;
    for (const Step& s : steps)
        parts << QStringLiteral("{Act::%1, %2, %3}").arg(nameOf(s.act)).arg(s.pair).arg(s.pick);
    return parts.join(QStringLiteral(", "));
}

// resaves: the walk also saves a drawing again in another order (the walks of the seeds walked before it
// came stay as they were).
QList<Step> randomWalk(unsigned seed, bool resaves)
{
    std::mt19937 random(seed);
    const std::pair<Act, int> weights[] = {
        {Act::Open, 3},      {Act::Compare, 3},  {Act::Apply, 2},      {Act::TickRow, 4},
        {Act::TickGroup, 2}, {Act::CheckAll, 2}, {Act::Remark, 2},     {Act::RunRow, 3},
        {Act::PairRow, 2},   {Act::RunTwice, 1}, {Act::SwitchTab, 2},  {Act::CloseView, 1},
        {Act::Cancel, 1},    {Act::Restart, 1},  {Act::ViewerRoad, 2}, {Act::Resave, resaves ? 2 : 0}};
    int total = 0;
    for (const auto& w : weights)
        total += w.second;
    QList<Step> steps;
    const int length = 30 + static_cast<int>(random() % 31);
    for (int i = 0; i < length; ++i) {
        int at = static_cast<int>(random() % total);
        Act act = Act::Open;
        for (const auto& w : weights) {
            if (at < w.second) {
                act = w.first;
                break;
            }
            at -= w.second;
        }
        steps.append({act, static_cast<int>(random() % 4), static_cast<int>(random() % 1000)});
    }
    return steps;
}

// A mark as an entity carries it.
struct Mark
{
    bool ticked = false;
    QString remark;
};

// The compare window of the walk: two tabs over the one compare list, one of them shown. Every step is one
// thing the user does; after each the window has settled (no drawing read, no alignment or comparison under
// way).
class Walk
{
public:
    Walk(const QTemporaryDir& dir, std::function<HDCompareLogWidget*()> log,
         std::function<void()> restartTheLog)
        : m_dir(dir), m_log(std::move(log)), m_restart(std::move(restartTheLog))
    {
        const QString a = cmpws::writeFile(dir, "table-before.dxf", tableBefore());
        const QString b = cmpws::writeFile(dir, "table-after.dxf", tableAfter());
        const QString c = cmpws::writeFile(dir, "small-a.dxf", cmpws::drawingA());
        const QString d = cmpws::writeFile(dir, "small-b.dxf", cmpws::drawingB());
        const QString e = cmpws::writeFile(dir, "table-later.dxf", tableAfter(line(400, 260, 480, 260)));
        m_pairs = {{a, b}, {b, a}, {c, d}, {a, e}};
    }
    ~Walk() { m_tabs.clear(); }

    // The steps from a new compare log on; the first breach of the rules, or empty.
    // largeRoads: the roads of large drawings (the views' scenes built away from the window, the progress
    // dialog shown at once).
    QString run(const QList<Step>& steps, bool verbose, bool largeRoads)
    {
        m_largeRoads = largeRoads;
        startAfresh();
        for (int i = 0; i < steps.size(); ++i) {
            if (verbose)
                std::cerr << "step " << i << ": " << nameOf(steps[i].act) << " " << steps[i].pair << " "
                          << steps[i].pick << std::endl;
            const int tab = m_shown;
            const bool compared = take(steps[i]);
            settle();
            noteMarksOfOtherTabs(steps[i].act, compared ? tab : -1);
            const QString broken = breaches(compared ? tab : -1);
            if (!broken.isEmpty())
                return QStringLiteral("after step %1 (%2): %3").arg(i).arg(nameOf(steps[i].act), broken);
        }
        return QString();
    }

private:
    HDDifferFrame* frame() const { return m_tabs[m_shown]->frame.get(); }
    HDCompareWidgets* widgets() const { return frame()->compareWidgets(); }

    void startAfresh()
    {
        m_tabs.clear();
        if (m_reordered)
            cmpws::writeFile(m_dir, QStringLiteral("table-after.dxf"), tableAfter());
        m_reordered = false;
        // A log of its own: nothing of an earlier walk is in it.
        HDDataFolder::setPath(m_dir.filePath(QStringLiteral("walk%1").arg(++m_walks)));
        m_restart();
        newTabs();
    }

    void newTabs()
    {
        m_log()->resize(300, 400);
        m_log()->show();
        for (int i = 0; i < 2; ++i) {
            m_tabs.push_back(std::make_unique<cmpws::Tab>());
            // Counts the comparisons' threads, which write the marks and states until they end.
            auto running = m_running;
            HDCompareWidgets* w = m_tabs.back()->widgets();
            w->setBeforeComparing([running]() { countThread(running); });
            if (m_largeRoads) {
                w->setThreadedScenesFrom(0);
                w->setProgressDialogDelay(0);
            }
        }
        m_shown = 1;
        show(0);
        m_marksFrom[0] = m_marksFrom[1] = {};
    }

    static void countThread(const std::shared_ptr<std::atomic<int>>& running)
    {
        ++*running;
        QObject::connect(QThread::currentThread(), &QThread::finished, [running]() { --*running; });
    }

    void show(int tab)
    {
        if (tab == m_shown)
            return;
        m_tabs[m_shown]->frame->deactivate();
        m_shown = tab;
        frame()->activate();
        // The host hands the compare list's choices to the window shown.
        QObject::disconnect(m_replay);
        m_replay = QObject::connect(m_log(), &HDCompareLogWidget::recordChanged, widgets(),
                                    &HDCompareWidgets::onLogRecordChanged);
    }

    bool logged(int pair) const
    {
        return cmpws::rowOfPair(m_log(), m_pairs[pair].first, m_pairs[pair].second, false) != nullptr;
    }

    QList<QTreeWidgetItem*> rows(bool groups) const
    {
        QList<QTreeWidgetItem*> out;
        GDifferItemTree* tree = frame()->diffItemForm()->tree();
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = tree->topLevelItem(g);
            if (groups)
                out << group;
            else
                for (int e = 0; e < group->childCount(); ++e)
                    out << group->child(e);
        }
        return out;
    }

    static void toggle(QTreeWidgetItem* row)
    {
        const bool on = row->checkState(GDiffItemForm::CheckedColumn) != Qt::Checked;
        row->setCheckState(GDiffItemForm::CheckedColumn, on ? Qt::Checked : Qt::Unchecked);
    }

    void cancelComparison()
    {
        HDCompareWidgets* w = widgets();
        if (!w->getView1()->hasOpend() || !w->getView2()->hasOpend())
            return;
        auto go = std::make_shared<QSemaphore>();
        auto running = m_running;
        w->setBeforeComparing([go, running]() {
            countThread(running);
            go->tryAcquire(1, 60000);
        });
        cmpws::compareThenEscape(w);
        w->setBeforeComparing([running]() { countThread(running); });
        w->setProgressDialogDelay(m_largeRoads ? 0 : 500);
        go->release();
    }

    // A run chosen, and while its drawings are read: the same run chosen again, a run of another pair
    // chosen, a tick in the list still shown, Compare, the other tab shown, or "Check All".
    void chooseRunAndMeanwhile(const QString& a, const QString& b, int number, int pick)
    {
        HDCompareWidgets* w = widgets();
        HDDifferFrame* f = frame();
        bool done = false;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&]() {
            if (done || !(w->getView1()->isLoading() || w->getView2()->isLoading()))
                return;
            done = true;
            switch (pick % 6) {
            case 0:
                cmpws::chooseRunRow(m_log(), a, b, number);
                break;
            case 1: {
                const auto& other = m_pairs[(pick / 6) % m_pairs.size()];
                if (cmpws::rowOfPair(m_log(), other.first, other.second, true))
                    cmpws::chooseRunRow(m_log(), other.first, other.second);
                break;
            }
            case 2: {
                const QList<QTreeWidgetItem*> all = rows(false);
                if (!all.isEmpty())
                    toggle(all[(pick / 6) % all.size()]);
                break;
            }
            case 3:
                w->compare(true);
                break;
            case 4:
                show(1 - m_shown);
                break;
            default:
                f->diffItemForm()->checkAllBox()->click();
                break;
            }
        });
        timer.start();
        cmpws::chooseRunRow(m_log(), a, b, number);
        timer.stop();
    }

    // The program closed and started again: new tabs, the log read from its file.
    void restart(const std::function<void()>& whileClosed = {})
    {
        QObject::disconnect(m_replay);
        m_tabs.clear();
        if (whileClosed)
            whileClosed();
        m_restart();
        newTabs();
    }

    // Takes the step; true when it compares (a Compare, an Apply, a run chosen).
    bool take(const Step& step)
    {
        const QString a = m_pairs[step.pair].first;
        const QString b = m_pairs[step.pair].second;
        HDCompareWidgets* w = widgets();
        switch (step.act) {
        case Act::Open:
            w->getView1()->open(a, true, QStringLiteral("Model"));
            w->getView2()->open(b, true, QStringLiteral("Model"));
            cmpws::waitForAlignment(w);
            return false;
        case Act::Compare:
            w->compare(true);
            return true;
        case Act::Apply:
            frame()->parameterWidget()->applyButton()->click();
            return true;
        case Act::TickRow:
        case Act::TickGroup: {
            const QList<QTreeWidgetItem*> all = rows(step.act == Act::TickGroup);
            if (!all.isEmpty())
                toggle(all[step.pick % all.size()]);
            return false;
        }
        case Act::CheckAll:
            frame()->diffItemForm()->checkAllBox()->click();
            return false;
        case Act::Remark: {
            QList<QTreeWidgetItem*> all = rows(true) + rows(false);
            if (!all.isEmpty())
                all[step.pick % all.size()]->setText(GDiffItemForm::RemarkColumn,
                                                     QStringLiteral("r%1").arg(step.pick));
            return false;
        }
        case Act::RunRow:
        case Act::RunTwice: {
            QTreeWidgetItem* record = cmpws::rowOfPair(m_log(), a, b, false);
            if (!record || record->childCount() == 0)
                return false;
            const int number = step.pick % record->childCount();
            if (step.act == Act::RunRow)
                cmpws::chooseRunRow(m_log(), a, b, number);
            else
                chooseRunAndMeanwhile(a, b, number, step.pick);
            return true;
        }
        case Act::PairRow:
            if (logged(step.pair))
                rastertest::doubleClickPairRow(m_log(), a, b);
            return false;
        case Act::SwitchTab:
            show(1 - m_shown);
            return false;
        case Act::CloseView: {
            HDFileViewWidget* view = step.pick % 2 ? w->getView2() : w->getView1();
            if (view->hasOpend())
                cmpws::pressClose(view);
            return false;
        }
        case Act::Cancel:
            cancelComparison();
            return false;
        case Act::Restart:
            restart();
            return false;
        case Act::ViewerRoad:
            w->getView1()->open(a, false, QStringLiteral("Model"));
            w->getView2()->open(b, false, QStringLiteral("Model"));
            hdDifferFrameAlign(frame());
            cmpws::waitForAlignment(w);
            return false;
        case Act::Resave:
            // Saved while the program is closed: the tabs of the next start read the other version.
            restart([this]() {
                m_reordered = !m_reordered;
                cmpws::writeFile(m_dir, QStringLiteral("table-after.dxf"),
                                 m_reordered ? tableAfterReordered() : tableAfter());
            });
            return false;
        }
        return false;
    }

    bool settled() const
    {
        if (m_running->load() > 0)
            return false;
        for (const auto& tab : m_tabs) {
            HDCompareWidgets* w = tab->widgets();
            if (w->isAligning() || w->getView1()->isLoading() || w->getView2()->isLoading() ||
                tab->frame->diffItemForm()->isFilling())
                return false;
        }
        return true;
    }

    void settle()
    {
        QTest::qWaitFor([this]() { return settled(); }, 60000);
        // What the threads posted on their way out.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    static QHash<qint32, Mark> marksOf(ICadModel* model)
    {
        QHash<qint32, Mark> marks;
        for (ICadEdo* edo : cmpws::entities(model)) {
            if (edo->isChecked() || !edo->getRemark().isEmpty())
                marks.insert(edo->getId(), {edo->isChecked(), edo->getRemark()});
        }
        return marks;
    }

    // The part of the pair's check-info file that holds the marks of this version of drawing 1 ("model1")
    // or 2: the drawing's own part when they were made on it (or before versions were stamped), else the
    // part kept aside for it.
    static QDomElement partOfVersion(const QDomDocument& doc, bool drawing1, const HDDrawingStamp& shown)
    {
        const QString section = drawing1 ? QStringLiteral("model1") : QStringLiteral("model2");
        const QDomElement root = doc.documentElement();
        const QDomElement own = root.firstChildElement(section);
        const HDDrawingStamp madeOn = HDDrawingStamp::fromElement(own);
        if (!own.isNull() && (madeOn.isNull() || madeOn == shown))
            return own;
        for (QDomElement aside = root.firstChildElement(QStringLiteral("superseded")); !aside.isNull();
             aside = aside.nextSiblingElement(QStringLiteral("superseded"))) {
            if (aside.attribute(QStringLiteral("model")) == section &&
                HDDrawingStamp::fromElement(aside) == shown)
                return aside;
        }
        return QDomElement();
    }

    // The marks of this version of drawing 1 or 2 as the pair's check-info file holds them.
    static QHash<qint32, Mark> storedMarks(HDCompareRecord& record, bool drawing1,
                                           const HDDrawingStamp& shown)
    {
        QHash<qint32, Mark> marks;
        if (record.isNull())
            return marks;
        QFile file(record.getCheckInfoFile());
        QDomDocument doc;
        if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
            return marks;
        const QDomElement part = partOfVersion(doc, drawing1, shown);
        for (QDomElement edo = part.firstChildElement(QStringLiteral("edo")); !edo.isNull();
             edo = edo.nextSiblingElement(QStringLiteral("edo"))) {
            Mark mark;
            mark.ticked = edo.firstChildElement(QStringLiteral("checked")).text() == QLatin1String("1");
            mark.remark = edo.firstChildElement(QStringLiteral("remark")).text();
            marks.insert(edo.attribute(QStringLiteral("id")).toInt(), mark);
        }
        return marks;
    }

    std::pair<QString, QString> pairOf(int tab) const
    {
        HDCompareWidgets* w = m_tabs[tab]->widgets();
        if (!w->getView1()->hasOpend() || !w->getView2()->hasOpend())
            return {};
        return {w->getView1()->fileName(), w->getView2()->fileName()};
    }

    // A tab shows the marks of its pair as they were when it last compared it: marks made since in another
    // tab of the same pair reach it at its next comparison.
    void noteMarksOfOtherTabs(Act act, int compared)
    {
        if (compared >= 0 && compared < static_cast<int>(m_tabs.size()))
            m_marksFrom[compared] = {};
        const bool marks = act == Act::TickRow || act == Act::TickGroup || act == Act::CheckAll ||
                           act == Act::Remark || act == Act::RunTwice;
        if (!marks || m_tabs.size() < 2)
            return;
        const int other = 1 - m_shown;
        if (pairOf(other) == pairOf(m_shown) && !pairOf(other).first.isEmpty())
            m_marksFrom[other] = pairOf(other);
    }

    bool mayShowOlderMarks(int tab) const
    {
        return !m_marksFrom[tab].first.isEmpty() && m_marksFrom[tab] == pairOf(tab);
    }

    bool showsSamePairAsAnother(int tab) const
    {
        HDCompareWidgets* w = m_tabs[tab]->widgets();
        HDCompareWidgets* other = m_tabs[1 - tab]->widgets();
        return other->getView1()->hasOpend() && other->getView2()->hasOpend() &&
               HDCompareLog::sameFile(w->getView1()->fileName(), other->getView1()->fileName()) &&
               HDCompareLog::sameFile(w->getView2()->fileName(), other->getView2()->fileName());
    }

    // compared: the tab that compared in the step (-1: none).
    QString breaches(int compared) const
    {
        QStringList found;
        for (int t = 0; t < static_cast<int>(m_tabs.size()); ++t) {
            const QString broken = breachesOfTab(t, t == compared);
            if (!broken.isEmpty())
                found << QStringLiteral("tab %1: %2").arg(t).arg(broken);
        }
        return found.join(QStringLiteral("; "));
    }

    QString breachesOfTab(int tab, bool compared) const
    {
        HDDifferFrame* f = m_tabs[tab]->frame.get();
        HDCompareWidgets* w = f->compareWidgets();
        QStringList found;
        QHash<ICadEdo*, int> shown; // entity -> its drawing
        const bool both = w->getView1()->hasOpend() && w->getView2()->hasOpend();
        ICadModel* models[2] = {w->getView1()->hasOpend() ? w->getView1()->model() : nullptr,
                                w->getView2()->hasOpend() ? w->getView2()->model() : nullptr};
        for (int d = 0; d < 2; ++d)
            for (ICadEdo* edo : cmpws::entities(models[d]))
                shown.insert(edo, d + 1);
        // Another tab of the same pair may have changed the file since this one read it.
        const bool ownMarks = !showsSamePairAsAnother(tab) && !mayShowOlderMarks(tab);
        // Every row names an entity of a drawing shown, by its own number, once.
        QSet<ICadEdo*> listed;
        GDifferItemTree* tree = f->diffItemForm()->tree();
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = tree->topLevelItem(g);
            for (int e = 0; e < group->childCount(); ++e) {
                QTreeWidgetItem* row = group->child(e);
                ICadEdo* edo = GDiffItemForm::getItemEdoData(row);
                const QString text = row->text(GDiffItemForm::GroupColumn);
                if (!shown.contains(edo)) {
                    found << QStringLiteral("row %1 of group %2 names no entity of the drawings shown")
                                 .arg(text, group->text(GDiffItemForm::GroupColumn));
                    continue;
                }
                if (text != QString::number(edo->getId()))
                    found << QStringLiteral("row %1 names drawing %2's entity %3")
                                 .arg(text)
                                 .arg(shown.value(edo))
                                 .arg(edo->getId());
                if (listed.contains(edo))
                    found << QStringLiteral("drawing %1's entity %2 listed twice")
                                 .arg(shown.value(edo))
                                 .arg(text);
                listed.insert(edo);
                const bool rowTicked = row->checkState(GDiffItemForm::CheckedColumn) == Qt::Checked;
                if (ownMarks && (rowTicked != edo->isChecked() ||
                                 row->text(GDiffItemForm::RemarkColumn) != edo->getRemark()))
                    found << QStringLiteral("row %1 shows %2 '%3', drawing %4's entity carries %5 '%6'")
                                 .arg(text)
                                 .arg(rowTicked)
                                 .arg(row->text(GDiffItemForm::RemarkColumn))
                                 .arg(shown.value(edo))
                                 .arg(edo->isChecked())
                                 .arg(edo->getRemark());
            }
        }
        if (!both) {
            // A drawing without its partner carries no mark of a pair.
            for (int d = 0; d < 2; ++d) {
                if (!marksOf(models[d]).isEmpty())
                    found << QStringLiteral("drawing %1 alone carries marks").arg(d + 1);
            }
            return found.join(QStringLiteral("; "));
        }
        HDCompareRecord record = m_log()->loggedRecord(QStringLiteral("dwg"), w->getView1()->fileName(),
                                                       w->getView2()->fileName());
        for (int d = 0; d < 2; ++d) {
            const QHash<qint32, Mark> inMemory = marksOf(models[d]);
            HDFileViewWidget* view = d == 0 ? w->getView1() : w->getView2();
            const QHash<qint32, Mark> stored = storedMarks(record, d == 0, view->drawingStamp());
            if (ownMarks) {
                for (auto it = inMemory.constBegin(); it != inMemory.constEnd(); ++it) {
                    const Mark kept = stored.value(it.key());
                    if (!stored.contains(it.key()) || kept.ticked != it->ticked || kept.remark != it->remark)
                        found << QStringLiteral("drawing %1's entity %2 carries %3 '%4', its file %5")
                                     .arg(d + 1)
                                     .arg(it.key())
                                     .arg(it->ticked)
                                     .arg(it->remark)
                                     .arg(stored.contains(it.key())
                                              ? QStringLiteral("%1 '%2'").arg(kept.ticked).arg(kept.remark)
                                              : QStringLiteral("nothing"));
                }
            }
            if (!compared)
                continue;
            // A comparison shows every stored mark, and lists every ticked entity.
            QHash<qint32, ICadEdo*> byId;
            for (ICadEdo* edo : cmpws::entities(models[d]))
                byId.insert(edo->getId(), edo);
            for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
                ICadEdo* edo = byId.value(it.key());
                if (edo && (edo->isChecked() != it->ticked || edo->getRemark() != it->remark))
                    found << QStringLiteral("after a comparison drawing %1's entity %2 carries %3 '%4', "
                                            "its file %5 '%6'")
                                 .arg(d + 1)
                                 .arg(it.key())
                                 .arg(edo->isChecked())
                                 .arg(edo->getRemark())
                                 .arg(it->ticked)
                                 .arg(it->remark);
            }
            for (ICadEdo* edo : cmpws::entities(models[d])) {
                if (edo->isChecked() && !listed.contains(edo))
                    found << QStringLiteral("drawing %1's ticked entity %2 is not listed")
                                 .arg(d + 1)
                                 .arg(edo->getId());
            }
        }
        return found.join(QStringLiteral("; "));
    }

    const QTemporaryDir& m_dir;
    std::function<HDCompareLogWidget*()> m_log;
    std::function<void()> m_restart;
    QList<std::pair<QString, QString>> m_pairs;
    std::vector<std::unique_ptr<cmpws::Tab>> m_tabs;
    int m_shown = 0;
    int m_walks = 0;
    bool m_largeRoads = false;
    bool m_reordered = false;                   // the moved table's second drawing is saved in another order
    std::pair<QString, QString> m_marksFrom[2]; // the pair whose marks another tab changed since
    QMetaObject::Connection m_replay;
    std::shared_ptr<std::atomic<int>> m_running = std::make_shared<std::atomic<int>>(0);
};

// A road as textOf writes it.
QList<Step> roadOf(const QString& text)
{
    QList<Step> steps;
    const QRegularExpression step(QStringLiteral("\\{Act::(\\w+), (\\d+), (\\d+)\\}"));
    for (auto it = step.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (int a = 0; a <= static_cast<int>(Act::Resave); ++a) {
            if (m.captured(1) == QLatin1String(nameOf(static_cast<Act>(a))))
                steps.append({static_cast<Act>(a), m.captured(2).toInt(), m.captured(3).toInt()});
        }
    }
    return steps;
}

// The second drawing of the moved table marked, saved again in another order and marked anew, then put
// back and marked again, with both pairs that hold it.
QList<Step> resavedDrawingRoad()
{
    return {{Act::Open, 0, 0},       {Act::Compare, 0, 0},   {Act::CheckAll, 0, 0}, {Act::TickRow, 0, 17},
            {Act::Remark, 0, 5},     {Act::Resave, 0, 0},    {Act::RunRow, 0, 0},   {Act::TickRow, 0, 40},
            {Act::Remark, 0, 8},     {Act::Open, 1, 0},      {Act::Compare, 1, 0},  {Act::TickRow, 1, 3},
            {Act::Resave, 0, 0},     {Act::RunRow, 0, 0},    {Act::CheckAll, 0, 0}, {Act::SwitchTab, 0, 0},
            {Act::RunRow, 1, 0},     {Act::TickRow, 1, 7},   {Act::Resave, 0, 0},   {Act::RunRow, 1, 0},
            {Act::Compare, 1, 0},    {Act::SwitchTab, 0, 0}, {Act::RunRow, 0, 0},   {Act::Resave, 0, 0},
            {Act::ViewerRoad, 0, 0}, {Act::Compare, 0, 0}};
}

struct Seed
{
    unsigned seed;
    bool resaves; // the walk saves a drawing again in another order too
};

// The seeds walked: CONTRAVA_WALK_SEEDS="first-last" walks others, each with drawings saved again.
QList<Seed> seeds()
{
    const QString asked = qEnvironmentVariable("CONTRAVA_WALK_SEEDS");
    // 4247 opens a small pair while a cancelled large comparison's scenes are rebuilt; 5 and 6 save a drawing
    // again too.
    if (asked.isEmpty())
        return {{1, false}, {2, false}, {3, false}, {4, false}, {4247, false}, {5, true}, {6, true}};
    const QStringList ends = asked.split(QLatin1Char('-'));
    QList<Seed> out;
    for (unsigned s = ends.first().toUInt(); s <= ends.last().toUInt(); ++s)
        out.append({s, true});
    return out;
}

class CompareWalkTest : public cmpws::LogFixture
{
};

} // namespace comparewalk

using comparewalk::CompareWalkTest;

// The user's roads through two compare tabs in a random order: after every step each row of a difference
// list names an entity of a drawing its tab shows, by that entity's number, once; a mark on an entity is
// the one its drawing's part of the check-info file holds; and a comparison shows every stored mark and
// lists every ticked entity. A breach is shrunk to a short road and printed.
TEST_F(CompareWalkTest, MarksStayWithTheirEntitiesOnEveryRoad)
{
    using namespace comparewalk;
    Walk walk(
        dir, [this]() { return logWidget.get(); }, [this]() { restartTheLog(); });
    const bool verbose = !qEnvironmentVariableIsEmpty("CONTRAVA_WALK_VERBOSE");
    const QString road = qEnvironmentVariable("CONTRAVA_WALK_ROAD");
    if (!road.isEmpty()) {
        const QString broken =
            walk.run(roadOf(road), verbose, qEnvironmentVariableIsSet("CONTRAVA_WALK_LARGE"));
        EXPECT_TRUE(broken.isEmpty()) << broken.toStdString();
        return;
    }
    if (qEnvironmentVariableIsEmpty("CONTRAVA_WALK_SEEDS")) {
        const QString broken = walk.run(resavedDrawingRoad(), verbose, false);
        EXPECT_TRUE(broken.isEmpty()) << "the resaved drawing's road: " << broken.toStdString();
    }
    for (const Seed& walked : seeds()) {
        const unsigned seed = walked.seed;
        QList<Step> steps = randomWalk(seed, walked.resaves);
        const bool largeRoads = seed % 2 == 1;
        if (verbose)
            std::cerr << "seed " << seed << std::endl;
        QString broken = walk.run(steps, verbose, largeRoads);
        if (broken.isEmpty())
            continue;
        // Shrunk: a step goes when the road without it still breaks a rule.
        for (int i = steps.size() - 1; i >= 0; --i) {
            QList<Step> shorter = steps;
            shorter.removeAt(i);
            const QString again = walk.run(shorter, false, largeRoads);
            if (!again.isEmpty()) {
                steps = shorter;
                broken = again;
            }
        }
        ADD_FAILURE() << "seed " << seed << ": " << broken.toStdString()
                      << "\nroad: " << textOf(steps).toStdString();
        return;
    }
}
