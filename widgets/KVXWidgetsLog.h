#pragma once

#include <QLoggingCategory>

// Warnings of the widget library (missing skins and images); private to the library.
Q_DECLARE_LOGGING_CATEGORY(lcKvxWidgets)
