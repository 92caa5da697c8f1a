// panelshot: compares a revision pair and writes PNGs of the compare frames' panels with its results:
// the difference list, the layer panel and the compare list (on a data folder of its own).
//   panelshot drawing.a.dxf drawing.b.dxf out-folder
#include "compare/GDWGCompareOptions.h"
#include "results/HDDataFolder.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GDifferItemTree.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include "workspaces/tests/ComparedPair.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

bool save(QWidget* widget, const QString& path)
{
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Settings of this run (the compare log's folder among them) go to Qt's test locations, never the user's:
    // a data folder set below would otherwise stay the user's after the run, pointing at a removed folder.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: panelshot drawing.a.dxf drawing.b.dxf out-folder\n");
        return 2;
    }
    const QString file1 = QString::fromLocal8Bit(argv[1]);
    const QString file2 = QString::fromLocal8Bit(argv[2]);
    const QDir out(QString::fromLocal8Bit(argv[3]));
    QDir().mkpath(out.path());
    if (!file1.endsWith(QLatin1String(".a.dxf")) || file2 != file1.left(file1.size() - 6) + ".b.dxf") {
        std::fprintf(stderr, "panelshot: give a revision pair, name.a.dxf and name.b.dxf\n");
        return 2;
    }
    ComparedPair pair;
    if (!pair.load(file1.left(file1.size() - 6))) {
        std::fprintf(stderr, "panelshot: cannot read or compare the drawings\n");
        return 1;
    }
    GDWGCompareOptions options;
    options.setOffset(pair.items->getOffset());
    options.setScale(pair.items->getScale());

    // The compare list works on a data folder of its own, never the user's.
    QTemporaryDir data;
    HDDataFolder::setPath(data.path());

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* log = new HDCompareLogWidget({}, nullptr, VNLAbstractNavigator::Left);
    HDCompareLogTreeNavigator::getInstance()->setLogWidget(log);
    log->rebuild();
    auto* differences = new GDiffItemForm;
    auto* layers = new GLayerForm;
    layout->addWidget(log);
    layout->addWidget(differences, 1);
    layout->addWidget(layers);
    window.resize(1100, 520);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "panelshot: the window was not exposed\n");

    const QString name =
        QStringLiteral("[dwg]%1<->%2").arg(QFileInfo(file1).fileName(), QFileInfo(file2).fileName());
    GDWGCompareOptions whole1 = options;
    log->add(name, file1, file2, whole1, true);
    GDWGCompareOptions area = options;
    HarlDiffer::Box2d rect;
    rect.minx = 10;
    rect.miny = 10;
    rect.maxx = 120;
    rect.maxy = 80;
    area.setSelectRect(rect);
    log->add(name, file1, file2, area, true);
    log->add(QStringLiteral("[img]plan-a.png<->plan-b.png"), "/plans/plan-a.png", "/plans/plan-b.png", whole1,
             false);

    differences->build(pair.items.get());
    if (differences->tree()->topLevelItemCount() > 1) {
        QTreeWidgetItem* second = differences->tree()->topLevelItem(1);
        second->child(0)->setCheckState(GDiffItemForm::CheckedColumn, Qt::Checked);
        second->setText(GDiffItemForm::RemarkColumn, QStringLiteral("flange bolt moved"));
    }
    layers->build(pair.model1->getLayers(), pair.model2->getLayers());
    if (layers->table()->rowCount() > 0)
        layers->onCellClicked(0, 0);
    QTest::qWait(100);

    bool ok = save(&window, out.filePath("panels.png"));
    ok = save(differences, out.filePath("difference_list.png")) && ok;
    ok = save(log, out.filePath("compare_list.png")) && ok;
    ok = save(layers, out.filePath("layer_panel.png")) && ok;
    std::printf("%d difference groups, %d layers, %d compare records\n",
                differences->tree()->topLevelItemCount(), layers->table()->rowCount(),
                log->treeWidget()->topLevelItemCount());

    // The panels point into the models: empty them before the models go.
    differences->clear();
    layers->clear();
    HDCompareLogTreeNavigator::delInstance();
    return ok && differences->tree()->topLevelItemCount() == 0 ? 0 : 1;
}
