#pragma once

#include "KVXCWProjectList.h"

// A project list whose server operations do nothing: what is left is the list's own behaviour.
class StubProjectList : public KVXCWProjectList
{
public:
    bool refresh() override { return true; }
    bool createProject(const QString&, TProjectsType) override { return false; }
    bool openProject(const QString&) override { return false; }
    bool lockProject(const QString&) override { return false; }
    bool unlockProject(const QString&) override { return false; }
    bool saveProject(const QString&) override { return false; }
    bool closeProject(const QString&) override { return false; }
    bool uploadProject(const QString&) override { return false; }
    bool downloadProject(const QString&) override { return false; }

    // Adds a project to the group of its kind; the list owns it from then on.
    void add(KVXProjectInfo* project, TProjectsType type)
    {
        QWriteLocker lock(&m_lock);
        m_projectGroups[groupKey(type)].append(project);
    }
};
