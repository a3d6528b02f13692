#pragma once

#include "EndpointSupport.h"

#include <QHttpServerRequest>
#include <span>

namespace tarvo::standin {

// An endpoint answers one method on one path below kPathPrefix. The server has already
// checked the method and the "ptid" header before calling it.
using EndpointHandler = Reply (*)(const QHttpServerRequest &request, StandinServer &server);

struct Endpoint {
    QHttpServerRequest::Method method;
    const char *path; // below kPathPrefix, e.g. "/config"
    EndpointHandler handler;
};

// One function per endpoint, each in endpoints/<Name>Endpoint.cpp.
Reply configEndpoint(const QHttpServerRequest &request, StandinServer &server);

// The routing table; add a row here for every new endpoint.
std::span<const Endpoint> endpoints();

} // namespace tarvo::standin
