/*
 * Declares a frame that joins four KVXIpPartLineEdit fields and three dot labels into one address
 * widget. Callers read and write the address as one string through ipText and setIpText, or take a
 * single field with part.
 */
#pragma once

#include "KVXUIStyleExport.h"

#include <QFrame>

class KVXIpPartLineEdit;
class QLabel;

// IPv4 address field: four number parts separated by dots.
class KVXUISTYLE_EXPORT KVXIpAddrLineEdit : public QFrame
{
    Q_OBJECT
public:
    explicit KVXIpAddrLineEdit(QWidget* parent = nullptr);

    void setIpText(const QString& text, bool check = true);
    // Not const, so unlike part it cannot be called on a const field.
    QString ipText(bool fill = false);
    void setUnitStyleSheet(const QString& sheet);
    void setIpEnabled(bool enabled);

    // The class is only forward-declared here, so callers that use the result must include
    // KVXIpPartLineEdit.h.
    KVXIpPartLineEdit* part(int index) const;

signals:
    void textChanged(const QString& text);
    void textEdited(const QString& text);
    void showMessageBox(const QString& text);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void textChangedSlot(const QString& text);
    void textEditedSlot(const QString& text);

private:
    void setupUi();
    QList<QWidget*> units() const;
    QString dottedText() const;

    KVXIpPartLineEdit* m_part1 = nullptr;
    KVXIpPartLineEdit* m_part2 = nullptr;
    KVXIpPartLineEdit* m_part3 = nullptr;
    KVXIpPartLineEdit* m_part4 = nullptr;
    QLabel* m_dot1 = nullptr;
    QLabel* m_dot2 = nullptr;
    QLabel* m_dot3 = nullptr;
};
