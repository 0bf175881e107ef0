#pragma once

#include "HttpTestServer.h"

#include <QtCore/QtGlobal>

namespace QuillonUpdatesTest {

// How long a wait for the clients' loopback exchanges may take: a bound, not a pause.
constexpr int settleMilliseconds = 20000;

// The system proxy setting the clients follow must not route loopback
// requests elsewhere.
inline void ClearProxyVariables()
{
    for (const char* name : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
        qunsetenv(name);
}

inline HttpStub::HttpResponse Status(int status, const QByteArray& reason)
{
    HttpStub::HttpResponse response;
    response.status = status;
    response.reason = reason;
    response.body = reason;
    return response;
}

} // namespace QuillonUpdatesTest
