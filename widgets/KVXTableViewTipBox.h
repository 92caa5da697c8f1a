#pragma once

#include "KVXUIStyleExport.h"

#include <QWidget>

class QLabel;

// A compact error tip for table cells: a 16-pixel error icon beside a text broken into lines of at most 286
// px.
class KVXUISTYLE_EXPORT KVXTableViewTipBox : public QWidget
{
    Q_OBJECT
public:
    explicit KVXTableViewTipBox(QString text, QWidget* parent = nullptr);

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }

    // Rewrites text as escaped words joined by "&nbsp;" with "<br>" where a line is full; returns the height.
    static int calculateTipBoxHeight(QString& text, const QFont& font);

private:
    QLabel* m_iconLabel;
    QLabel* m_textLabel;
};
