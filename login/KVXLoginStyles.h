#pragma once

#include <QString>

// The style sheets the login window's pages share.
namespace KVXLoginStyles {

// The round, blue-outlined main button of a page.
inline QString roundButton()
{
    return QStringLiteral(
        "QPushButton{font-size:14px;font-family: Arial;border: 1px solid #1392FF;color: "
        "#1392FF;border-radius:16px;"
        "background: transparent; }"
        // Reached with Tab: a thicker outline shows where the keyboard is.
        "QPushButton:focus{border: 2px solid #1392FF; }"
        "QPushButton:hover{background-color: #44a8ff;border-radius: 16px; color: "
        "white; }"
        "QPushButton:pressed{background-color: #3a91db;border-radius: 16px; color: white; }");
}

// An edit drawn as an underline.
inline QString underlinedEdit()
{
    return QStringLiteral("QLineEdit{ border: none; border-bottom: 1px solid #1392FF;color: #535353; }");
}

// A password edit drawn as an underline.
inline QString underlinedPassword()
{
    return QStringLiteral(
        "border: 0 solid;border-bottom: 1px solid #1392FF; background-color:transparent;color: #535353;");
}

} // namespace KVXLoginStyles
