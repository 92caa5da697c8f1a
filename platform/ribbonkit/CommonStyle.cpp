/*
 * Ties the Fusion-based style to the private object it owns, and splits labels over two lines.
 */
#include "CommonStyle.h"

#include "CommonPaintManager.h"
#include "CommonStylePrivate.h"

#include <QStyleFactory>

namespace HarloRibbon {

CommonStyle::CommonStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setStylePrivate(new CommonStylePrivate);
}

CommonStyle::~CommonStyle()
{
    delete m_d;
}

CommonPaintManager* CommonStyle::paintManager() const
{
    return m_d ? m_d->paintManager() : nullptr;
}

void CommonStyle::setStylePrivate(CommonStylePrivate* d)
{
    if (!d || d == m_d)
        return;
    delete m_d;
    m_d = d;
    // m_d is set already, because modifyColors finds the colour table through stylePrivate(). The
    // style must be known before createPaintManager passes it on.
    m_d->setBaseStyle(this);
    m_d->createPaintManager();
    m_d->initialization();
}

void CommonStyle::splitString(const QString& text, QString& first, QString& second)
{
    const QString simplified = text.simplified();
    first = simplified;
    second.clear();
    // "Page Setup Options" has 18 characters, so middle is 9; the blanks at 4 and 10 lie 5 and 1
    // away, and 10 wins. On a tie the earlier blank stays.
    const int middle = simplified.size() / 2;
    int best = -1;
    for (int i = 0; i < simplified.size(); ++i) {
        if (simplified.at(i) == QLatin1Char(' ') && (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
            best = i;
    }
    if (best < 0)
        return;
    first = simplified.left(best);
    second = simplified.mid(best + 1);
}

} // namespace HarloRibbon
