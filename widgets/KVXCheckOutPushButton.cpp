/*
 * Shows one of three preloaded images as the button's icon and passes clicks on together with the
 * button itself. The images are loaded once in the constructor and owned by the button. No icon
 * appears until setCheckState is called.
 */
#include "KVXCheckOutPushButton.h"

#include "KVXUIResource.h"
#include "KVXWidgetsLog.h"

#include <QIcon>
#include <QPixmap>

// Never returns a null pointer: a missing file gives an empty pixmap and a warning, so
// setCheckState can dereference the result. The caller owns it.
QPixmap* KVXCheckOutPushButton::loadImage(const QString& file)
{
    const QString path = KVXUIResource::getAppAbsPath() + QStringLiteral("/images/checkOut/") + file;
    auto* pixmap = new QPixmap(path);
    if (pixmap->isNull())
        qCWarning(lcKvxWidgets) << "check-out image not found:" << path;
    return pixmap;
}

KVXCheckOutPushButton::KVXCheckOutPushButton(QWidget* parent)
    : QPushButton(parent), m_checkOut(loadImage(QStringLiteral("checkOut.png"))),
      m_checkIn(loadImage(QStringLiteral("checkIn.png"))),
      m_otherCheckOut(loadImage(QStringLiteral("otherCheckOut.png")))
{
    setStyleSheet(QStringLiteral("border:0px;"));
    connect(this, &QPushButton::clicked, this, &KVXCheckOutPushButton::onClicked);
}

KVXCheckOutPushButton::~KVXCheckOutPushButton()
{
    delete m_checkOut;
    delete m_checkIn;
    delete m_otherCheckOut;
}

void KVXCheckOutPushButton::setCheckState(KVXCheckOutType state)
{
    switch (state) {
    case CheckOut:
        setIcon(QIcon(*m_checkOut));
        break;
    case CheckIn:
        setIcon(QIcon(*m_checkIn));
        break;
    case OtherCheckOut:
        setIcon(QIcon(*m_otherCheckOut));
        break;
    // A value outside the enum clears the icon.
    default:
        setIcon(QIcon(QPixmap()));
        break;
    }
}

void KVXCheckOutPushButton::setId(int id)
{
    m_id = id;
}
int KVXCheckOutPushButton::getId()
{
    return m_id;
}

void KVXCheckOutPushButton::onClicked()
{
    // The sender goes along, so one slot can serve many buttons and tell them apart by getId.
    emit checkInOutClicked(this);
}
