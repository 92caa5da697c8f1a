/*
 * Holds plain frame pointers without owning them; VNLDockArea adds a frame when an item floats and
 * removes it before deleting the frame.
 */
#pragma once

#include "hxDockPanelExport.h"

#include <QList>
#include <QObject>

class GDockFrame;

// Keeps the floating frames of one dock area.
class HXDOCKPANEL_EXPORT GDockManager : public QObject
{
    Q_OBJECT
public:
    explicit GDockManager(QObject* parent) : QObject(parent) {}
    QList<GDockFrame*> floating_frames() const { return m_frames; }
    void addFrame(GDockFrame* frame) { m_frames << frame; }
    void removeFrame(GDockFrame* frame) { m_frames.removeAll(frame); }

private:
    QList<GDockFrame*> m_frames;
};
