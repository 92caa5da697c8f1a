#pragma once

#include <QString>

// The ribbon layout options of "BxocSetting.ini" in the program folder: every key sits in a group of its
// own name ([add_separator] add_separator=false). Read on every call, never written; a missing or
// unreadable file or key gives the default.
bool bxocSettingBool(const QString& key, bool defaultValue);
int bxocSettingInt(const QString& key, int defaultValue);
