/*
 * Keeps one engine per name in a process-wide map and creates independent parsers, each with its
 * own state.
 */
#include "WRVEngine.h"
#include "WRVParserImpl.h"

#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <memory>

namespace contrava::expr {

WRVEngine::WRVEngine(const QString& name) : m_name(name) {}

WRVEngine::~WRVEngine() = default;

WRVParser WRVEngine::createParser() const
{
    return WRVParser(std::make_unique<WRVParser::Impl>());
}

WRVEngine* wrvEngine(const QString& name)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<WRVEngine>> engines;
    QMutexLocker lock(&mutex);
    // operator[] inserts a null pointer for a new name; the lock covers this and the creation
    // below.
    std::unique_ptr<WRVEngine>& engine = engines[name];
    if (!engine)
        engine = std::make_unique<WRVEngine>(name);
    return engine.get();
}

} // namespace contrava::expr
