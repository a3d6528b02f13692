/*
 * Puts the chosen extras into an offer's rate reference by unpacking it, setting one key and
 * packing it again. The extras are first turned into a JSON array, which is then merged into the
 * received object or, when there is none, wrapped in a new one. A reference that cannot be
 * unpacked ends in a RateReferenceError that names the step that failed.
 */
#include "RateReference.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace tarvo {

QString RateReferenceError::message() const
{
    const QString lead = u"The chosen extras cannot be added to the offer: "_s;
    switch (m_reason) {
    case Reason::NotBase64:
        return lead + u"its rate reference is not base64."_s;
    case Reason::NotJson:
        return lead + u"its rate reference does not hold JSON."_s;
    case Reason::NotAnObject:
        return lead + u"its rate reference does not hold a JSON object."_s;
    }
    // Reached only by a value outside the three enumerators. The switch has no default label, so
    // compilers can warn when a new reason lacks a text.
    return lead;
}

QJsonArray makeExtraReferencesPayload(const QList<Extra> &extras)
{
    QJsonArray payload;
    for (const Extra &extra : extras) {
        QJsonObject entry;
        entry.insert(u"quantity"_s, QJsonValue(extra.quantity.value_or(0)));
        entry.insert(u"reference"_s,
                     extra.reference ? QJsonValue(*extra.reference) : QJsonValue(QJsonValue::Null));
        payload.append(entry);
    }
    return payload;
}

std::optional<QString> injectExtraReferences(const std::optional<QString> &reference,
                                             const QJsonArray &extraReferences)
{
    if (extraReferences.isEmpty())
        return reference;

    using Reason = RateReferenceError::Reason;
    // No protection chosen, or one whose price carries an empty reference: either holds no
    // offer to lose, so the offer is the one priced, and only the extras need saying.
    if (!reference || reference->isEmpty())
        return referenceOfExtrasOnly(extraReferences);

    // Strict: a character outside the alphabet (a line break too) rejects the whole text.
    const auto decoded = QByteArray::fromBase64Encoding(reference->toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // A wrong length or wrong padding ends here too, as does any other status but Ok.
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        throw RateReferenceError(Reason::NotBase64);

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(decoded.decoded, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw RateReferenceError(Reason::NotJson);
    // Valid JSON can still be an array: "[1]" parses without error and is refused here, since it
    // has no keys to add to.
    if (!document.isObject())
        throw RateReferenceError(Reason::NotAnObject);

    QJsonObject object = document.object();
    // Replaces an "extraReferences" value that is already there, so extras are not added up when a
    // patched reference is patched again. The other keys stay.
    object.insert(u"extraReferences"_s, extraReferences);
    const QByteArray compact = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(compact.toBase64());
}

QString referenceOfExtrasOnly(const QJsonArray &extraReferences)
{
    // One extra with quantity 1 and reference "A" gives
    // {"extraReferences":[{"quantity":1,"reference":"A"}]} before the base64 step.
    const QJsonObject object{{u"extraReferences"_s, extraReferences}};
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

} // namespace tarvo
