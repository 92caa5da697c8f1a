#pragma once

#include "HarloRibbonExport.h"

#include <QIcon>
#include <QString>
#include <QVariant>

namespace HarloRibbon {

// One entry of a ribbon gallery: a picture with a caption, a tool tip and data of the caller.
class HARLORIBBON_EXPORT RibbonGalleryItem
{
public:
    RibbonGalleryItem(const QIcon& icon, const QString& caption) : m_icon(icon), m_caption(caption) {}

    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon& icon) { m_icon = icon; }
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    // The caption unless a tool tip of its own was set.
    QString toolTip() const { return m_toolTip.isEmpty() ? m_caption : m_toolTip; }
    void setToolTip(const QString& toolTip) { m_toolTip = toolTip; }
    QVariant data() const { return m_data; }
    void setData(const QVariant& data) { m_data = data; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    QIcon m_icon;
    QString m_caption;
    QString m_toolTip;
    QVariant m_data;
    bool m_enabled = true;
};

} // namespace HarloRibbon
