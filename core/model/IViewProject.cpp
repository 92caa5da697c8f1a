/*
 * Defines the project interface's destructor; the scene service is deleted by GViewProject's own
 * destructor.
 */
#include "model/IViewProject.h"

IViewProject::~IViewProject() = default;
