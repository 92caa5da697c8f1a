#pragma once

// Symbols of the CAD importer library that the comparison core links against.
#if defined(WQCADIMPORTER_BUILD)
#define WQCADIMPORTER_EXPORT __attribute__((visibility("default")))
#else
#define WQCADIMPORTER_EXPORT
#endif
