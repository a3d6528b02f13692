/*
 * Turns errors into readable text, as bytes for what() or as a QString for display.
 */
#include "Error.h"

namespace tarvo {

const char *Error::what() const noexcept
{
    // The member keeps the bytes alive after the return.
    m_what = message().toUtf8();
    return m_what.constData();
}

QString describe(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace tarvo
