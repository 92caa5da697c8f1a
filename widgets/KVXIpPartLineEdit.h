#pragma once

#include "KVXUIStyleExport.h"

#include <QLineEdit>

// One number of the IPv4 address field; moves the cursor to its neighbours and checks its value.
class KVXUISTYLE_EXPORT KVXIpPartLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit KVXIpPartLineEdit(QWidget* parent);

    void setNeighbours(KVXIpPartLineEdit* previous, KVXIpPartLineEdit* next);

signals:
    void invalidInput(int value);
    void showMessageBox(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private slots:
    void textEdited(const QString& text);
    void onEditingFinished();

private:
    KVXIpPartLineEdit* m_next = nullptr;
    KVXIpPartLineEdit* m_previous = nullptr;
};
