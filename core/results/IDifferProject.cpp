/*
 * Gives the project interface's virtual destructor one out-of-line, defaulted definition.
 */
#include "results/IDifferProject.h"

IDifferProject::~IDifferProject() = default;
