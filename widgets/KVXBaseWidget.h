#pragma once

#include "KVXUIStyleExport.h"

#include <QWidget>

// Widget base with the edit-command hooks that the application framework queries.
class KVXUISTYLE_EXPORT KVXBaseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KVXBaseWidget(QWidget* parent = nullptr);
    // Makes a new widget without parent; widgets themselves cannot be copied.
    KVXBaseWidget(const KVXBaseWidget& other);
    ~KVXBaseWidget() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual bool canCopy();
    virtual bool canPaste();
    virtual bool canCut();
    virtual void doCopy();
    virtual void doPaste();
    virtual void doCut();
    virtual bool QueryEnable();
    virtual bool QueryVisible();

signals:
    void sigActived(QWidget* widget);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void connectToParent(QWidget* parent);
};
