/*
 * Defines the logging category under the name that filter rules use.
 */
#include "KVXWidgetsLog.h"

Q_LOGGING_CATEGORY(lcKvxWidgets, "contrava.widgets")
