#pragma once

#include <QString>

// Names shared by every unit of the UI framework: reserved ribbon places, the separator of frame URLs and
// menu paths, the root of frame-extension URLs, a frame state and the application desktop's files.

// Root of a frame extension's URL: root, separator, [extension text, separator,] frame URL.
inline const QString g_sExtensionUrlRoot = QStringLiteral("pqw4://Extension");
// Separates the segments of a frame URL ("parent|child") and of a menu path.
inline const QString g_sUrlSeparator = QStringLiteral("|");

// Page names that the ribbon-bar builder sends elsewhere instead of making a page.
inline const QString g_sMenuFilePage = QStringLiteral("MenuFile");
inline const QString g_sQuickAccessBarPage = QStringLiteral("QuickAccessBar");
inline const QString g_sOptionsPage = QStringLiteral("Options");

// State a frame holds while it is being created; a workspace frame does not change its item meanwhile.
inline const QString g_sCreatingState = QStringLiteral("Creating");

// The application desktop: <program>/Desktop/<name>/ with its settings and documents.
inline const QString g_sDesktopFolder = QStringLiteral("Desktop");
inline const QString g_sDefaultDesktop = QStringLiteral("DefaultDesktop");
inline const QString g_sDesktopIni = QStringLiteral("Desktop.ini");
inline const QString g_sWMTSettingFile = QStringLiteral("WMTSetting.xml");
inline const QString g_sColorSettingFile = QStringLiteral("ColorSetting.xml");
// Joins the desktop names; "/" on this platform.
inline const QString g_sDesktopSeparator = QStringLiteral("/");
// State of the frame that has the focus of its document.
inline const QString g_sActiveState = QStringLiteral("Active");
// The recent-file list kept in the desktop folder.
inline const QString g_sRecentDocXMLFile = QStringLiteral("RecentDocXMLFile.xml");
// The framework's integer constant beside the names above.
inline const int g_nFrameworkConst = 129;
