#include "Endpoints.h"

namespace tarvo::standin {

namespace {
constexpr Endpoint kEndpoints[] = {
    {QHttpServerRequest::Method::Get, "/config", &configEndpoint},
};
} // namespace

std::span<const Endpoint> endpoints() {
    return kEndpoints;
}

} // namespace tarvo::standin
