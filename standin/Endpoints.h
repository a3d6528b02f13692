#pragma once

#include "EndpointSupport.h"

#include <QHttpServerRequest>
#include <span>

namespace tarvo::standin {

// An endpoint answers one method on one path below kPathPrefix. The server has already
// checked the method and the "ptid" header before calling it.
using EndpointHandler = Reply (*)(const QHttpServerRequest &request, StandinServer &server);

struct Endpoint
{
    QHttpServerRequest::Method method;
    const char *path; // below kPathPrefix, e.g. "/config"; "/images/" serves all below it
    EndpointHandler handler;
    bool needsPtid = true; // false for what image loaders fetch, which carry no identifiers
    bool atRoot = false;   // true for a path at the root of the host, not below kPathPrefix
};

// One function per endpoint, each in endpoints/<Name>Endpoint.cpp.
Reply configEndpoint(const QHttpServerRequest &request, StandinServer &server);
Reply locationsEndpoint(const QHttpServerRequest &request, StandinServer &server);
Reply availEndpoint(const QHttpServerRequest &request, StandinServer &server);
Reply imagesEndpoint(const QHttpServerRequest &request, StandinServer &server);
Reply tilesEndpoint(const QHttpServerRequest &request, StandinServer &server);
Reply costsEndpoint(const QHttpServerRequest &request, StandinServer &server);
Reply documentsEndpoint(const QHttpServerRequest &request, StandinServer &server);
Reply platformDocumentsEndpoint(const QHttpServerRequest &request, StandinServer &server);
Reply preResEndpoint(const QHttpServerRequest &request, StandinServer &server);
Reply makeResEndpoint(const QHttpServerRequest &request, StandinServer &server);

// The routing table; add a row here for every new endpoint.
std::span<const Endpoint> endpoints();

} // namespace tarvo::standin
