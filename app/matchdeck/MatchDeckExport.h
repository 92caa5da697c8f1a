#pragma once

// MatchDeck is loaded by name and reached only through its plain export getUIPluginFacade; everything
// else stays hidden.
#define MATCHDECK_EXPORT __attribute__((visibility("default")))
