#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarvo {

// What the document viewers accept as an address, and the lines they print.
namespace DocumentAddress {

enum class Verdict {
    NotAnAddress, // empty or unreadable: nothing is loaded and nothing is printed
    Refused,      // readable, but not an absolute https address: refused with the failure line
    Accepted,
};

struct Resolved
{
    Verdict verdict = Verdict::NotAnAddress;
    QUrl url;
};

// A web document's address. Characters that may not stand in an address are percent-encoded;
// escapes already in the text and a "#" fragment are kept as they are (no double encoding).
Resolved forWebDocument(const QString &text);

// A PDF document's address, read strictly as written.
Resolved forPdfDocument(const QString &text);

// Writes one line to standard output and flushes it: these lines are part of what the viewers
// promise, not diagnostics.
void printLine(const QString &line);

} // namespace DocumentAddress

} // namespace tarvo
