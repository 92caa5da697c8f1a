/*
 * The special members are defaulted out of line, so the exported type has them compiled here;
 * copies take every field.
 */
#include "KVXHttpClientConfiguration.h"

KVXHttpClientConfiguration::KVXHttpClientConfiguration() = default;
KVXHttpClientConfiguration::KVXHttpClientConfiguration(const KVXHttpClientConfiguration& other) = default;
KVXHttpClientConfiguration&
KVXHttpClientConfiguration::operator=(const KVXHttpClientConfiguration& other) = default;
KVXHttpClientConfiguration::~KVXHttpClientConfiguration() = default;
