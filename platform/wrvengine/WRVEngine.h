#pragma once

#include "WRVEngineExport.h"
#include "WRVParser.h"

#include <QString>

namespace contrava::expr {

// A named expression engine; it makes parsers that are configured alike. Engines live until the process
// ends. Each parser belongs to one thread at a time; different parsers may run on different threads.
class WRVENGINE_EXPORT WRVEngine
{
public:
    explicit WRVEngine(const QString& name);
    WRVEngine(const WRVEngine&) = delete;
    WRVEngine& operator=(const WRVEngine&) = delete;
    ~WRVEngine();

    QString name() const { return m_name; }
    WRVParser createParser() const;

private:
    QString m_name;
};

// The engine of that name, made on first use (thread-safe).
WRVENGINE_EXPORT WRVEngine* wrvEngine(const QString& name);

} // namespace contrava::expr
