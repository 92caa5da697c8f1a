/*
 * Gives callers four numbered HTTP methods and translates them into the HTTP layer's own
 * constants, taking a plain int so that out-of-range numbers are handled too.
 */
#pragma once

#include "KVXHttp.h"

class KVXNetworkHttpMethod
{
public:
    enum Method : int
    {
        GET = 0,
        POST = 1,
        PUT = 2,
        DELETE = 3,
    };

    // Any value outside the four becomes GET.
    static KVXHttp::KVXHttpMethod toHttpMethod(int method)
    {
        switch (method) {
        case POST:
            return KVXHttp::HTTP_POST;
        case PUT:
            return KVXHttp::HTTP_PUT;
        case DELETE:
            return KVXHttp::HTTP_DELETE;
        default:
            return KVXHttp::HTTP_GET;
        }
    }
};
