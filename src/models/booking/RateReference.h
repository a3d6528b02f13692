#pragma once

#include "CostsRecords.h"
#include "network/Error.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo {

// The offer's rate reference (base64 of a JSON object the booking service defines) cannot
// carry the chosen extras without losing the offer: sending it would book something else.
class RateReferenceError : public Error
{
public:
    enum class Reason { NotBase64, NotJson, NotAnObject };

    explicit RateReferenceError(Reason reason)
        : m_reason(reason)
    {
    }
    Reason reason() const { return m_reason; }
    QString message() const override;

private:
    Reason m_reason;
};

// One {"quantity", "reference"} object per extra, in order: a missing quantity is 0, a
// missing reference null. No extras, no entries.
QJsonArray makeExtraReferencesPayload(const QList<Extra> &extras);

// The reference to send. Without extras it is the reference as received, whatever it holds.
// With extras it is the received object with "extraReferences" set to the payload, compact
// JSON in standard base64; an absent reference (no protection chosen) or an empty one gives an
// object holding only "extraReferences". Throws RateReferenceError when there are extras and a
// reference that holds something other than base64 of a JSON object: dropping the offer from it
// is never an option.
std::optional<QString> injectExtraReferences(const std::optional<QString> &reference,
                                             const QJsonArray &extraReferences);

// Compact JSON of an object holding only "extraReferences", in standard base64.
QString referenceOfExtrasOnly(const QJsonArray &extraReferences);

} // namespace tarvo
