#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QStyle>
#include <QStyleFactory>

// Counts the Show and Hide events a widget receives.
class ShowHideCounter : public QObject
{
public:
    explicit ShowHideCounter(QObject* watched) { watched->installEventFilter(this); }
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

// The tests run on the offscreen platform with the Fusion look the demo uses.
inline void useFusion()
{
    if (QApplication::style()->objectName().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}
