#pragma once

#include "KVXUIStyleExport.h"

#include <QString>

class QWidget;

// Loads a skin's style sheet and applies it to the application or to one widget.
class KVXUISTYLE_EXPORT KVXStyleHelper
{
public:
    static KVXStyleHelper* getInstance();

    KVXStyleHelper(const KVXStyleHelper& other);
    KVXStyleHelper& operator=(const KVXStyleHelper& other);

    void setStyle(const QString& name);
    void setStyle(QWidget* widget, const QString& name);
    QString currentStyle();
    void FormInCenter(QWidget* widget);

private:
    KVXStyleHelper();
    ~KVXStyleHelper();

    bool loadSheet(const QString& name, QString* sheet);

    QString m_currentStyle;
};
