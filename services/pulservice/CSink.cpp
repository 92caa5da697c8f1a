/*
 * Turns a numbered event with a loose argument list into a call of the matching virtual handler,
 * whose empty default lets a subclass override just the ones it needs.
 */
#include "CSink.h"

#include <iostream>

namespace {

// value() yields an invalid QVariant for an index past the end, so a missing argument becomes an
// empty string.
std::string utf8(const QVariantList& arguments, int index)
{
    return arguments.value(index).toString().toStdString();
}

} // namespace

CSink::~CSink() = default;

long CSink::Invoke(int dispId, const QVariantList& arguments)
{
    switch (dispId) {
    case ConnectionStatusChanged:
        onConnectionStatusChanged(long(arguments.value(0).toInt()));
        break;
    case LocalMessage:
        onLocalMessage(utf8(arguments, 0), utf8(arguments, 1), utf8(arguments, 2));
        break;
    case ServerMessage:
        onServerMessage(utf8(arguments, 0));
        break;
    case UserMessage:
        onUserMessage(utf8(arguments, 0), utf8(arguments, 1));
        break;
    default:
        std::wcout << L"Invalid interface." << std::endl;
        break;
    }
    return 0;
}

void CSink::onLocalMessage(const std::string&, const std::string&, const std::string&) {}
void CSink::onUserMessage(const std::string&, const std::string&) {}
void CSink::onServerMessage(const std::string&) {}
void CSink::onConnectionStatusChanged(long) {}
