#pragma once

#include <QHash>
#include <QPoint>
#include <QString>

// What an owner asks of a drawing viewer: screen positions, the selected item's attributes, texts.
class IG2DViewerProxy
{
public:
    virtual ~IG2DViewerProxy() = default;
    virtual bool WorldPtToScreenPt(double x, double y, QPoint& out)
    {
        Q_UNUSED(x);
        Q_UNUSED(y);
        Q_UNUSED(out);
        return true;
    }
    virtual QHash<QString, QString> getAttributes(const QString& key)
    {
        Q_UNUSED(key);
        return {};
    }
    virtual void loadFirstText(int) = 0;
};
