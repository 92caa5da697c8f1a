#pragma once

#include "VNLWorkSpaceFrame.h"

// A start page for a document window: one large button that asks for a new project. Offered for a host
// that wants a start page before any drawing is open; the host handles newProject().
class ContravaStartupFrame : public VNLWorkSpaceFrame
{
    Q_OBJECT

public:
    ContravaStartupFrame();
    ~ContravaStartupFrame() override;

signals:
    void newProject();
};
