// The one export of the compare plug-in: the program's UI facade looks it up by name after loading
// libMatchDeck.so from the program folder.
#include "IVNLUIPluginFacade.h"
#include "MatchDeckExport.h"
#include "MatchDeckUIPluginFacade.h"

extern "C" MATCHDECK_EXPORT IVNLUIPluginFacade* getUIPluginFacade()
{
    // Function-local: made on first call, alive as long as the library.
    static MatchDeckUIPluginFacade facade;
    return &facade;
}
