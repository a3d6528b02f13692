/*
 * Gets the message out of a stored exception by rethrowing it, as an exception_ptr cannot be read
 * directly.
 */
#include "CollectionLoadingState.h"

#include <stdexcept>

namespace tarvo::shimmer {

QString QmlLoadingState::describe(const std::exception_ptr &failure)
{
    // Rethrowing a null pointer would be undefined behaviour.
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

} // namespace tarvo::shimmer
