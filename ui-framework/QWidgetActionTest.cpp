/*
 * Logs the action's text on destruction, while the base class is still intact.
 */
#include "QWidgetActionTest.h"

#include <QtDebug>

QWidgetActionTest::QWidgetActionTest(QObject* parent) : QWidgetAction(parent) {}

QWidgetActionTest::~QWidgetActionTest()
{
    qDebug() << text();
}
