#pragma once

#include "CostsSummary.h"
#include "Reservation.h"
#include "resources/KitTexts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// A booking the service took, with what its confirmation shows: kept apart from the screens and
// the checkout that made it, which the host may have taken away since.
class BookingConfirmation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The booking ledger records the bookings made.")
    Q_PROPERTY(bool hasReservation READ hasReservation CONSTANT)
    Q_PROPERTY(tarvo::ReservationResponse reservation READ reservationValue CONSTANT)
    Q_PROPERTY(QString confirmationId READ confirmationId CONSTANT)
    // What to say of a booking whose answer could not be read; empty otherwise. Constant in
    // meaning: its words are made at each read, in the language of the moment.
    Q_PROPERTY(QString message READ message CONSTANT)
    // The costs fetched for the offer before it was booked, whose important information the
    // confirmation lists.
    Q_PROPERTY(bool hasCosts READ hasCosts CONSTANT)
    Q_PROPERTY(tarvo::CostsSummary costs READ costsValue CONSTANT)

public:
    BookingConfirmation(std::optional<ReservationResponse> reservation, QString confirmationId,
                        KitText message, std::optional<CostsSummary> costs, QObject *parent);

    bool hasReservation() const { return m_reservation.has_value(); }
    ReservationResponse reservationValue() const
    {
        if (m_reservation)
            return *m_reservation;
        return ReservationResponse();
    }
    QString confirmationId() const { return m_confirmationId; }
    QString message() const { return m_message.toString(); }
    bool hasCosts() const { return m_costs.has_value(); }
    CostsSummary costsValue() const
    {
        if (m_costs)
            return *m_costs;
        return CostsSummary();
    }

private:
    friend class BookingLedger;

    std::optional<ReservationResponse> m_reservation;
    QString m_confirmationId;
    KitText m_message;
    std::optional<CostsSummary> m_costs;
    // The journey whose checkout made the booking, the one whose push of it is on its way, and
    // the screens that show it.
    QPointer<QObject> m_journey;
    QPointer<QObject> m_claimedBy;
    QList<QObject *> m_screens;
};

// What the bookings leave behind, for as long as the kit runs, whatever views and screens come
// and go: a booking on its way, the confirmations and the failures the traveller has not seen
// yet, and the cars that an attempt without an answer may have booked. It judges whether a
// failed reservation settles the booking; the screens only show what it keeps.
class BookingLedger : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isBookingUnderWay READ isBookingUnderWay NOTIFY bookingUnderWayChanged)
    // The oldest booking made whose confirmation has not been put on screen; null when none.
    Q_PROPERTY(
        tarvo::BookingConfirmation *owedConfirmation READ owedConfirmation NOTIFY owedChanged)
    // The oldest failure of a booking that came while its checkout was not on screen.
    Q_PROPERTY(bool hasOwedFailure READ hasOwedFailure NOTIFY owedChanged)
    Q_PROPERTY(QString owedFailure READ owedFailure NOTIFY owedChanged)

public:
    // What a reservation that did not end in a booking tells of it.
    enum class Verdict {
        Refused,    // the service answered that it booked nothing
        HoldLapsed, // the service no longer holds the car (409): nothing booked
        Unknown,    // it went out and no answer of the service's came: it may be booked
    };

    // No default: QML would make a ledger of its own with one, in place of the shared one.
    explicit BookingLedger(QObject *parent);
    ~BookingLedger() override;

    // The ledger of the checkout service the screens share.
    static BookingLedger &shared();
    static BookingLedger *create(QQmlEngine *, QJSEngine *);

    static Verdict judge(const std::exception_ptr &failure);

    // An attempt to book `car` from the checkout of `journey` begins; returns its number.
    quint64 begin(const QString &car, QObject *journey = nullptr);
    // The service took attempt `attempt`: its confirmation is owed until put on screen, and the
    // car is no longer in doubt.
    BookingConfirmation *confirm(quint64 attempt, std::optional<ReservationResponse> reservation,
                                 QString confirmationId, KitText message,
                                 std::optional<CostsSummary> costs);
    // Attempt `attempt` failed with `verdict`. `message` is owed unless `told`: it was said where
    // the traveller sees it.
    void fail(quint64 attempt, Verdict verdict, const KitText &message, bool told);
    // The failure of `attempt` has been seen after all (its checkout came back on screen, or one
    // that waited for it said it): it is no longer owed.
    void failureTold(quint64 attempt);

    bool isBookingUnderWay() const { return !m_underWay.isEmpty(); }
    bool isUnderWay(quint64 attempt) const { return m_underWay.contains(attempt); }
    // Whether an attempt to book `car` went out without an answer, and no confirmation of the
    // car has come since.
    bool mayHaveBooked(const QString &car) const { return m_doubts.contains(car); }
    // The booking ID of the latest confirmation of `car`, empty when its answer named none;
    // nullopt while no confirmation of the car has come since the last attempt at it without
    // an answer.
    std::optional<QString> bookedAs(const QString &car) const
    {
        const auto found = m_booked.constFind(car);
        return found == m_booked.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }

    // Records that the traveller of `view` (a TarvoView, whichever journey it shows; a journey
    // shown without one; or a checkout that no journey shows) has been told that `car` may be
    // booked already: every checkout of the car there asks before it books until that traveller
    // answers, though a confirmation settles the doubt meanwhile, and says what is known of the
    // car until a booking of it is made there. The ledger is the views' and the checkouts'
    // alike: what was told outlives the checkout that told it, and the journey too.
    void recordToldMayBeBooked(const QString &car, const QObject *view);
    // Records that the traveller of `view` was told to wait for the outcome of the booking on
    // its way before booking `car`. Should that booking book the car, the traveller is told of
    // it, whether or not the checkout that said to wait is still there: the checkouts of the car
    // there ask, and say what is known of it, as where the traveller was told that it may be
    // booked; but nothing there says that it may be. The wait ends once no booking is on its way.
    void recordToldToWait(const QString &car, const QObject *view);
    // The traveller of `view` answered, knowing of the car's booking confirmed then if any: the
    // next booking of `car` there goes without asking while no other booking of it is known.
    void answer(const QString &car, const QObject *view);
    // A booking of `car` was made from `view`: what was told there no longer stands.
    void settle(const QString &car, const QObject *view);
    // Whether the traveller of `view` was told that `car` may be booked and has not answered, or
    // answered before the booking of it now known was confirmed.
    bool isAsking(const QString &car, const QObject *view) const;
    // Whether the traveller of `view` was told so, or told of a booking of the car, answered or
    // not, and no booking of the car has been made there since.
    bool wasTold(const QString &car, const QObject *view) const;
    // Whether what the traveller of `view` was told, and has not seen settled by a booking made
    // there, is that `car` may be booked.
    bool wasToldMayBeBooked(const QString &car, const QObject *view) const;

    BookingConfirmation *owedConfirmation() const;
    bool isOwed(BookingConfirmation *confirmation) const
    {
        return m_owedConfirmations.contains(confirmation);
    }

    // Each confirmation is put on screen by one journey: the one that made the booking while
    // the traveller sees it, otherwise the first one seen. A journey says whether it is seen.
    Q_INVOKABLE void setJourneyShown(QObject *journey, bool shown);
    // Whether the traveller sees any journey, one of which puts each owed confirmation on screen.
    bool isAnyJourneyShown() const;
    // The oldest owed confirmation that `journey` is to put on screen now; null when none.
    Q_INVOKABLE tarvo::BookingConfirmation *owedConfirmationFor(QObject *journey) const;
    // `journey` is putting `confirmation` on screen, or no longer is (its push was dropped).
    Q_INVOKABLE void claim(tarvo::BookingConfirmation *confirmation, QObject *journey);
    Q_INVOKABLE void unclaim(tarvo::BookingConfirmation *confirmation, QObject *journey);
    // Whether `journey`'s push of `confirmation` is still the one to put it on screen: another
    // journey takes it over when this one is no longer seen.
    Q_INVOKABLE bool isClaimedBy(tarvo::BookingConfirmation *confirmation, QObject *journey) const;
    // The confirmation is on the stack, in `screen`: a host's move no longer takes it from the
    // traveller, and what it holds stays until the last screen that shows it has gone. Without
    // a screen, nothing holds it.
    Q_INVOKABLE void confirmationShown(tarvo::BookingConfirmation *confirmation,
                                       QObject *screen = nullptr);
    bool hasOwedFailure() const { return !m_owedFailures.isEmpty(); }
    QString owedFailure() const;
    // What the failure of `attempt` says, while it is owed; empty otherwise.
    KitText owedFailureOf(quint64 attempt) const;
    // `screen`, which showed the confirmation, has gone: once no screen shows it, what it held
    // (the driver's details among it) goes too.
    Q_INVOKABLE void release(tarvo::BookingConfirmation *confirmation, QObject *screen);
    // The oldest owed failure has been seen.
    Q_INVOKABLE void failureShown();

Q_SIGNALS:
    void bookingUnderWayChanged();
    void owedChanged();
    // A car came into doubt or out of it, or a confirmation of it came.
    void doubtsChanged();
    // Attempt `attempt`, which booked `car`, ended by a booking (`booked`) or a failure.
    void attemptEnded(quint64 attempt, const QString &car, bool booked);
    // Which journeys are seen, or which puts a confirmation on screen, changed: the journeys
    // look again for one to show.
    void journeysChanged();

private:
    struct Told;

    void end(quint64 attempt, bool booked);
    // What the traveller of `view` was told, kept from now on until the view goes.
    Told &toldIn(const QObject *view);
    // Drops what was told in a view once nothing told there stands any more; returns the view
    // after it.
    QHash<const QObject *, Told>::iterator
    forgetIfDone(QHash<const QObject *, Told>::iterator told);
    bool isJourneyShown(const QObject *journey) const;

    struct Attempt
    {
        QString car;
        QPointer<QObject> journey;
    };

    quint64 m_attempts = 0;
    // Attempts under way, with the car each books and the journey that books it.
    QHash<quint64, Attempt> m_underWay;
    // The journeys the traveller sees now.
    struct ShownJourney
    {
        QPointer<QObject> journey;
        QMetaObject::Connection gone;
    };
    QList<ShownJourney> m_shownJourneys;
    QSet<QString> m_doubts;
    // The traveller's answer about one car: none yet, or given knowing of the booking ID the car
    // was confirmed with then (nullopt while none was known); and whether what the traveller
    // was told is that the car may be booked, rather than only that a booking of it was made.
    struct Answer
    {
        bool given = false;
        std::optional<QString> knownBooking;
        bool mayBeBooked = true;
    };
    // Per view whose traveller was told that a car may be booked, or of a booking of it, the
    // cars told of, each with its answer; the cars it was told to wait to hear of; and the end
    // of the view, which takes them.
    struct Told
    {
        QHash<QString, Answer> asking;
        QSet<QString> waitingFor;
        QMetaObject::Connection gone;
    };
    QHash<const QObject *, Told> m_told;
    // The cars confirmed booked, with the booking ID of each one's latest confirmation.
    QHash<QString, QString> m_booked;
    QList<BookingConfirmation *> m_owedConfirmations;
    // Every confirmation it made that has not been released.
    QList<BookingConfirmation *> m_confirmations;
    struct OwedFailure
    {
        quint64 attempt;
        KitText message;
    };
    QList<OwedFailure> m_owedFailures;
};

} // namespace tarvo
