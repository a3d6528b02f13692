/*
 * Holds the routing table as a constant array and hands it out as a read-only view.
 */
#include "Endpoints.h"

namespace tarvo::standin {

namespace {
// The trailing flags are positional, needsPtid then atRoot, so a row must spell out the first to
// set the second.
constexpr Endpoint kEndpoints[] = {
    {QHttpServerRequest::Method::Get, "/config", &configEndpoint},
    {QHttpServerRequest::Method::Get, "/locations", &locationsEndpoint},
    {QHttpServerRequest::Method::Post, "/avail", &availEndpoint},
    {QHttpServerRequest::Method::Get, "/images/", &imagesEndpoint, false},
    {QHttpServerRequest::Method::Get, "/tiles/", &tilesEndpoint, false},
    {QHttpServerRequest::Method::Post, "/costs", &costsEndpoint},
    {QHttpServerRequest::Method::Get, "/documents/", &documentsEndpoint, false},
    {QHttpServerRequest::Method::Post, "/preRes", &preResEndpoint},
    {QHttpServerRequest::Method::Post, "/makeRes", &makeResEndpoint},
    {QHttpServerRequest::Method::Get, "/tncs/", &platformDocumentsEndpoint, false, true},
};
} // namespace

std::span<const Endpoint> endpoints()
{
    // The array has static storage, so the span stays valid after the return.
    return kEndpoints;
}

} // namespace tarvo::standin
