#pragma once

#include "HarlLibExport.h"

#include <QStringList>
#include <QWidget>

class QSplitter;

// What the three compare workspaces share: the two file views side by side above the overlay of both,
// in a vertical splitter that starts with both halves alike, and the switches that show either part.
class HARLLIB_EXPORT CompareWidgetsBase : public QWidget
{
    Q_OBJECT
public:
    ~CompareWidgetsBase() override;

    // One comparison of the two opened files; logged when asked.
    virtual void compare(bool needUpdateLog) = 0;
    // The files the views show (none of a view that is empty).
    virtual QStringList openedFiles() const { return {}; }

    QWidget* sideBySideContainer() const { return m_sideBySide; }
    QSplitter* splitter() const { return m_splitter; }
    bool sideBySideVisible() const;
    void setSideBySideVisible(bool visible);
    void setOverlayVisible(bool visible);
    // Whether each part is switched on, also while the workspace itself is not on screen.
    bool sideBySideShown() const;
    bool overlayShown() const;

protected:
    explicit CompareWidgetsBase(QWidget* parent);
    // Places the views; called once, by the constructor of the workspace that made them.
    void layOutViews(QWidget* view1, QWidget* view2, QWidget* overlay);
    // The side-by-side part or the overlay was switched on or off: the views change their sizes.
    virtual void viewsLayoutChanged() {}

private:
    QWidget* m_sideBySide = nullptr;
    QWidget* m_overlay = nullptr;
    QSplitter* m_splitter = nullptr;
};
