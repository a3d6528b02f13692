#include "CheckoutService.h"

#include "RateReference.h"
#include "network/ApiEnvironment.h"
#include "network/BackgroundDecode.h"
#include "network/Logging.h"
#include "network/NetworkManager.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

Headers identityHeaders(const QString &sessionId, const QString &ptid)
{
    Headers headers;
    headers.insert(u"tarvoSessionId"_s, sessionId);
    headers.insert(u"ptid"_s, ptid);
    return headers;
}

// An optional driver text goes out only when it holds something.
std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    if (text && !text->isEmpty())
        return text;
    return std::nullopt;
}

// The booking identifier of an answer that failed to decode as a whole, when it still names a
// short one of printable characters.
std::optional<QString> readConfirmationId(const QByteArray &answer)
{
    constexpr qsizetype maxLength = 64;
    const QJsonValue id = QJsonDocument::fromJson(answer).object().value(u"confirmationId"_s);
    const QString text = id.toString().trimmed();
    if (text.isEmpty() || text.size() > maxLength)
        return std::nullopt;
    for (const QChar c : text) {
        if (!c.isPrint())
            return std::nullopt;
    }
    return text;
}

// Clears the in-flight mark however the reservation ends.
struct InFlight
{
    explicit InFlight(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~InFlight() { m_flag = false; }
    bool &m_flag;
};

} // namespace

CheckoutError::CheckoutError(Kind kind, std::exception_ptr cause,
                             std::optional<QString> confirmationId)
    : m_kind(kind)
    , m_cause(std::move(cause))
    , m_confirmationId(std::move(confirmationId))
{
}

QString CheckoutError::message() const
{
    switch (m_kind) {
    case Kind::NoPreReservation:
        return u"No pre-reservation was made, so there is nothing to book."_s;
    case Kind::ReservationInFlight:
        return u"A reservation is already under way."_s;
    case Kind::AlreadyBooked:
        return u"This offer has already been booked; make a new pre-reservation to book again."_s;
    case Kind::HoldReplaced:
        return u"A later pre-reservation replaced this one; hold the offer again to book it."_s;
    case Kind::BookingOutcomeUnknown:
        return u"The booking may have been made, but its confirmation could not be read ("_s
               + describe(m_cause) + u"). Check your e-mail before booking again."_s;
    }
    return {};
}

CheckoutService &CheckoutService::shared()
{
    static CheckoutService instance;
    return instance;
}

QCoro::Task<PreReservationResponse>
CheckoutService::preReservation(QString referenceAvail, std::optional<QString> reference,
                                QList<Extra> extras, double totalAmount, QString sessionId,
                                QString ptid)
{
    QUrl url = endpointUrl(preResURL());

    // Recorded before anything can fail, so a failed pre-reservation never leaves the previous
    // offer behind for a later reservation to book.
    m_state = PreReservationState{referenceAvail, reference, extras, totalAmount};
    ++m_generation;

    PreReservationRequest body;
    body.reference = injectExtraReferences(reference, makeExtraReferencesPayload(extras));
    body.referenceAvail = std::move(referenceAvail);
    body.totalAmount = totalAmount;

    Headers headers = identityHeaders(sessionId, ptid);
    QByteArray method("POST");
    // The service records a pre-reservation on each arrival: it goes out once.
    QByteArray bytes = co_await NetworkManager::shared().sendJSONRequest(
        std::move(url), method, headers, body, Resend::refused);
    auto decode = [](QByteArrayView data) { return json::decode<PreReservationResponse>(data); };
    co_return co_await decodeInBackground(std::move(bytes), decode);
}

ReservationRequestBody CheckoutService::makeReservationRequestBody(
    const DriverDetails &driver, const QString &referenceAvail,
    const std::optional<QString> &reference, const QList<Extra> &extras)
{
    const QJsonArray payload = makeExtraReferencesPayload(extras);
    const std::optional<QString> patched = injectExtraReferences(reference, payload);

    ReservationRequestBody body;
    body.referenceAvail = referenceAvail;
    // A pre-reservation without protection and extras sent no reference, but the reservation
    // must name one: the same rewrite with nothing chosen, so the service books the offer it
    // priced, as it held it.
    body.reference = patched.value_or(referenceOfExtrasOnly(payload));
    body.firstName = driver.firstName;
    body.lastName = driver.lastName;
    body.email = driver.email;
    body.dialingCode = driver.dialingCode;
    body.phoneNo = driver.phoneNo;
    body.addressLine1 = nonEmpty(driver.addressLine1);
    body.city = nonEmpty(driver.city);
    body.state = nonEmpty(driver.state);
    body.postCode = nonEmpty(driver.postCode);
    body.flightDetail = nonEmpty(driver.flightDetail);
    return body;
}

QCoro::Task<ReservationResponse> CheckoutService::makeReservation(DriverDetails driver,
                                                                  QString sessionId, QString ptid,
                                                                  std::optional<quint64> hold)
{
    using Kind = CheckoutError::Kind;
    QUrl url = endpointUrl(makeResURL());
    if (m_generation == 0)
        throw CheckoutError(Kind::NoPreReservation);
    if (m_reservationInFlight)
        throw CheckoutError(Kind::ReservationInFlight);
    if (hold && *hold == m_bookedGeneration)
        throw CheckoutError(Kind::AlreadyBooked);
    if (hold && *hold != m_generation)
        throw CheckoutError(Kind::HoldReplaced);
    if (m_bookedGeneration == m_generation)
        throw CheckoutError(Kind::AlreadyBooked);

    const quint64 generation = m_generation;
    const ReservationRequestBody body = makeReservationRequestBody(
        driver, m_state.searchId, m_state.selectedBundleReference, m_state.selectedExtras);

    // The service lives for the process, so `this` outlives the request.
    const InFlight inFlight(m_reservationInFlight);
    Headers headers = identityHeaders(sessionId, ptid);
    QByteArray method("POST");
    QByteArray bytes;
    std::exception_ptr cutOff;
    try {
        // Sent once: a second arrival would be a second booking.
        bytes = co_await NetworkManager::shared().sendJSONRequest(std::move(url), method, headers,
                                                                  body, Resend::refused);
    } catch (const UrlError &error) {
        // A 2xx whose body was cut off or over its cap is a booking made all the same: told
        // "failed", the traveller would book a second time.
        const int status = error.answerStatus().value_or(0);
        if (status < 200 || status > 299)
            throw;
        cutOff = std::current_exception();
    }

    // A 2xx answer means the service took the booking, whatever its body holds.
    m_bookedGeneration = generation;
    qCInfo(lcBooking) << "reservation accepted";
    if (cutOff)
        throw CheckoutError(Kind::BookingOutcomeUnknown, cutOff, std::nullopt);

    std::exception_ptr unreadable;
    const QByteArray answer = bytes;
    try {
        auto decode = [](QByteArrayView data) { return json::decode<ReservationResponse>(data); };
        co_return co_await decodeInBackground(std::move(bytes), decode);
    } catch (...) {
        unreadable = std::current_exception();
    }
    throw CheckoutError(Kind::BookingOutcomeUnknown, unreadable, readConfirmationId(answer));
}

} // namespace tarvo
