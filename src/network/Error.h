#pragma once

#include <QString>

#include <exception>

namespace tarvo {

// Every failure the kit throws derives from Error, so view models can describe whatever a
// service passed on without knowing its type.
class Error : public std::exception
{
public:
    virtual QString message() const = 0;
    const char *what() const noexcept override;

private:
    mutable QByteArray m_what;
};

// A readable text for any thrown error, for status fields and debug lines.
QString describe(const std::exception_ptr &error);

} // namespace tarvo
