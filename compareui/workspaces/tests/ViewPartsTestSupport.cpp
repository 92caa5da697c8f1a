/*
 * Gives widget tests an application object that by default needs no screen, closes message boxes
 * that would otherwise wait for a user, and counts dark pixels in spin box buttons. The
 * application must exist before a MessageCatcher or a widget is made. The catcher polls the
 * top-level widgets from a timer, so it acts only while an event loop runs, the nested one of a
 * modal box included.
 */
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "RibbonStyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>

namespace viewparts {

void ensureApp()
{
    if (QCoreApplication::instance())
        return;
    // Must come before the application is constructed, which is when Qt picks its platform; a
    // value set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "HarlLib_workspaces_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QString testDataFile(const QString& relative)
{
    return QDir(QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data")).filePath(relative);
}

MessageCatcher::MessageCatcher() : m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &MessageCatcher::poll);
    m_timer->start(5);
}

MessageCatcher::~MessageCatcher() = default;

void MessageCatcher::poll()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // accept() hides a box but may not delete it, so skipping hidden ones keeps a box from
        // being recorded again on the next poll.
        if (!box || !box->isVisible())
            continue;
        titles << box->windowTitle();
        texts << box->text();
        box->accept();
    }
}

QStringList spinArrowPixels(QWidget* panel)
{
    // The program's style draws plain button faces: an arrow there comes from the panel's own rules.
    const QString previous = QApplication::style()->objectName();
    // setStyle() deletes the style it replaces, which is why the old one is remembered by name and
    // created anew.
    QApplication::setStyle(new HarloRibbon::RibbonStyle);
    const auto restore = qScopeGuard([&] { QApplication::setStyle(QStyleFactory::create(previous)); });
    panel->show();
    (void)QTest::qWaitForWindowExposed(panel);
    QStringList counts;
    for (QAbstractSpinBox* box : panel->findChildren<QAbstractSpinBox*>()) {
        if (!box->isVisible())
            continue;
        const QImage shot = box->grab().toImage();
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.subControls = QStyle::SC_All;
        for (QStyle::SubControl button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
            const QRect face = box->style()->subControlRect(QStyle::CC_SpinBox, &option, button, box);
            // The middle of the button, away from its own edges.
            const QRect area =
                face.adjusted(face.width() / 4, face.height() / 4, -face.width() / 4, -face.height() / 4);
            int dark = 0;
            // QRect's bottom() and right() lie inside the rectangle, hence <=. A 16x12 face leaves
            // an 8x6 area.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    dark += shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) < 100;
            counts << QStringLiteral("%1 %2: %3")
                          .arg(box->metaObject()->className(), button == QStyle::SC_SpinBoxUp ? "up" : "down")
                          .arg(dark);
        }
    }
    panel->hide();
    return counts;
}

} // namespace viewparts
