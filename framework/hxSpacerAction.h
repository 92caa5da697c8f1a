#pragma once

#include "hxBaseAction.h"

// An empty widget that stretches to fill the free space of a ribbon group.
class KVXFRAMEWORK_EXPORT hxSpacerAction : public hxBaseAction
{
    Q_OBJECT

public:
    hxSpacerAction();
    // For the meta-type system: a new spacer with its own widget; nothing is copied.
    hxSpacerAction(const hxSpacerAction& other);
    // The group that shows the widget owns it; a widget that nobody took is deleted here.
    ~hxSpacerAction() override;

    bool doAction() override;
};
