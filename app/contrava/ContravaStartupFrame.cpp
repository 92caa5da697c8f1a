/*
 * Fills the frame with one size-limited button whose click is passed on as newProject(); the
 * button and layout are children of the frame, so Qt deletes them with it.
 */
#include "ContravaStartupFrame.h"

#include <QHBoxLayout>
#include <QPushButton>

ContravaStartupFrame::ContravaStartupFrame() : VNLWorkSpaceFrame()
{
    auto* button = new QPushButton(QStringLiteral("Trelvo"), this);
    button->setObjectName(QStringLiteral("NewProjectButton"));
    button->setMaximumHeight(100);
    connect(button, &QPushButton::clicked, this, &ContravaStartupFrame::newProject);
    auto* layout = new QHBoxLayout();
    layout->addWidget(button);
    button->setMaximumWidth(140);
    setLayout(layout);
}

ContravaStartupFrame::~ContravaStartupFrame() = default;
