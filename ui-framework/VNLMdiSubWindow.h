#pragma once

#include <QMdiSubWindow>

class IVNLMDIChild;
class IVNLSubWindowObject;

// A document sub-window of the main window: it carries the application's associated object and its
// document (the IVNLMDIChild widget). The main window follows activation changes of these only.
class VNLMdiSubWindow : public QMdiSubWindow
{
    Q_OBJECT

public:
    explicit VNLMdiSubWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~VNLMdiSubWindow() override;

    // Not owned.
    void setAssociatedObject(IVNLSubWindowObject* object) { m_object = object; }
    IVNLSubWindowObject* associatedObject() const { return m_object; }
    // The widget as a document, or null.
    IVNLMDIChild* mdiChild() const;

private:
    IVNLSubWindowObject* m_object = nullptr;
};
