#pragma once

#include "KVXUIStyleExport.h"

#include <QPushButton>

class QPixmap;

// Shows whether a project is checked out (by us or by another user) or checked in.
class KVXUISTYLE_EXPORT KVXCheckOutPushButton : public QPushButton
{
    Q_OBJECT
public:
    enum KVXCheckOutType
    {
        CheckOut = 1,
        CheckIn = 2,
        OtherCheckOut = 3
    };

    explicit KVXCheckOutPushButton(QWidget* parent = nullptr);
    ~KVXCheckOutPushButton() override;

    void setCheckState(KVXCheckOutType state);
    void setId(int id);
    int getId();

signals:
    void checkInOutClicked(KVXCheckOutPushButton* button);

private slots:
    void onClicked();

private:
    static QPixmap* loadImage(const QString& file);

    QPixmap* m_checkOut;
    QPixmap* m_checkIn;
    QPixmap* m_otherCheckOut;
    int m_id = 0;
};
