#pragma once

#include "BookingLedger.h"
#include "CostsRecords.h"
#include "DriverDetails.h"
#include "PreReservation.h"
#include "Reservation.h"
#include "network/Error.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <optional>

namespace tarvo {

// What the last pre-reservation was asked to hold; the reservation is built from it.
struct PreReservationState
{
    QString searchId;                               // the availability reference
    std::optional<QString> selectedBundleReference; // the rate reference as handed in
    QList<Extra> selectedExtras;
    double selectedTotalAmount = 0.0;
};

// A booking step the checkout service refuses, or whose outcome it cannot tell.
class CheckoutError : public Error
{
public:
    enum class Kind {
        NoPreReservation,     // a reservation needs a pre-reservation first; nothing was sent
        ReservationInFlight,  // a reservation is already under way; nothing was sent
        AlreadyBooked,        // this pre-reservation was booked already; nothing was sent
        HoldReplaced,         // a later pre-reservation took this one's place; nothing was sent
        BookingOutcomeUnknown // the service accepted the booking but its answer is unreadable
    };

    explicit CheckoutError(Kind kind, std::exception_ptr cause = {},
                           std::optional<QString> confirmationId = std::nullopt);
    Kind kind() const { return m_kind; }
    std::exception_ptr cause() const { return m_cause; }
    // For BookingOutcomeUnknown: the booking's identifier when the answer still names one.
    std::optional<QString> confirmationId() const { return m_confirmationId; }
    QString message() const override;

private:
    Kind m_kind;
    std::exception_ptr m_cause;
    std::optional<QString> m_confirmationId;
};

// The two calls that end a booking: POST "/preRes" and POST "/makeRes". It keeps what the
// last pre-reservation recorded, and books each pre-reservation at most once. Its ledger keeps
// what the bookings left behind for the screens.
class CheckoutService
{
public:
    // The one instance the checkout flow shares. Tests make their own.
    static CheckoutService &shared();
    CheckoutService() = default;
    CheckoutService(const CheckoutService &) = delete;
    CheckoutService &operator=(const CheckoutService &) = delete;

    // Records the offer, extras and total (also when the request then fails) and sends them,
    // the extras written into the rate reference (absent when no protection was chosen). Throws
    // RateReferenceError when the extras cannot be written into the reference; a total that is
    // not finite is refused (NetworkError::decodingError) and nothing is sent.
    QCoro::Task<PreReservationResponse> preReservation(QString referenceAvail,
                                                       std::optional<QString> reference,
                                                       QList<Extra> extras, double totalAmount,
                                                       QString sessionId, QString ptid);

    // Books the last pre-reservation for `driver`. Loyalty numbers, consent and payment are
    // never sent. Refused (CheckoutError, nothing sent) before any pre-reservation, while
    // another reservation is under way, and once this pre-reservation got a 2xx answer. With
    // `hold` (a generation() read when that pre-reservation was asked for), refused too when a
    // later pre-reservation has taken its place: the service would book that one's offer.
    QCoro::Task<ReservationResponse> makeReservation(DriverDetails driver, QString sessionId,
                                                     QString ptid,
                                                     std::optional<quint64> hold = std::nullopt);

    // The body of a reservation: the stored reference rewritten afresh with the stored
    // extras (without a reference, an object holding only the extras, an empty list included),
    // the driver's texts as they stand, empty optional texts left out.
    static ReservationRequestBody
    makeReservationRequestBody(const DriverDetails &driver, const QString &referenceAvail,
                               const std::optional<QString> &reference, const QList<Extra> &extras);

    PreReservationState preReservationState() const { return m_state; }
    bool isReservationInFlight() const { return m_reservationInFlight; }
    // Counts the pre-reservations asked for; read it right after asking for one to name it.
    quint64 generation() const { return m_generation; }
    BookingLedger &ledger() { return m_ledger; }

private:
    BookingLedger m_ledger{nullptr};
    PreReservationState m_state;
    // Counts pre-reservations, so a reservation knows which one it booked.
    quint64 m_generation = 0;
    quint64 m_bookedGeneration = 0;
    bool m_reservationInFlight = false;
};

} // namespace tarvo
