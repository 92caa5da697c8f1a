#pragma once

#include "HarlLibExport.h"
#include "scene/GSceneNode.h"

#include <QRect>
#include <QRegion>
#include <QVector>

// A pixel region kept in painter coordinates (y negated); its renderer draws nothing.
class HARLLIB_EXPORT GRegionSceneNode : public GSceneNode
{
public:
    explicit GRegionSceneNode(const QRegion& region);
    ~GRegionSceneNode() override;

    GSceneNodeRenderer* createRenderer() override;

    const QRegion& getRegion() const { return m_region; }
    const QVector<QRect>& getRects() const { return m_rects; }

private:
    QRegion m_region;
    QVector<QRect> m_rects;
};
