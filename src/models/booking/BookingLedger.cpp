#include "BookingLedger.h"

#include "CheckoutService.h"
#include "network/NetworkError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// A gateway in front of the service answers these when the service did not answer it in time
// or not in a way it could read: the service may have booked all the same.
bool isGatewayFailure(int status)
{
    return status == 502 || status == 504;
}

// Whether a failed reservation may still have been booked: it went out, and no answer of the
// service came back to say otherwise. A failure before the request could reach the service (no
// host, no connection, a refused certificate, a request the kit would not send) booked nothing.
bool reachedService(const UrlError &error)
{
    using Code = UrlError::Code;
    if (const std::optional<int> status = error.answerStatus())
        return isGatewayFailure(*status);
    switch (error.code()) {
    case Code::badURL:
    case Code::unsupportedURL:
    case Code::cannotFindHost:
    case Code::cannotConnectToHost:
    case Code::notConnectedToInternet:
    case Code::secureConnectionFailed:
    case Code::serverCertificateUntrusted:
    case Code::redirectRefused:
        return false;
    default:
        return true;
    }
}

// The service's own error body: its envelope names the error and says what went wrong. A
// gateway's page in front of it does neither.
bool isServiceErrorBody(const QString &text)
{
    const QJsonObject body = QJsonDocument::fromJson(text.toUtf8()).object();
    return body.value(u"name"_s).isString() && body.value(u"message"_s).isString();
}

} // namespace

BookingConfirmation::BookingConfirmation(std::optional<ReservationResponse> reservation,
                                         QString confirmationId, KitText message,
                                         std::optional<CostsSummary> costs, QObject *parent)
    : QObject(parent)
    , m_reservation(std::move(reservation))
    , m_confirmationId(std::move(confirmationId))
    , m_message(std::move(message))
    , m_costs(std::move(costs))
{
}

BookingLedger::BookingLedger(QObject *parent)
    : QObject(parent)
{
}

BookingLedger::~BookingLedger() = default;

BookingLedger &BookingLedger::shared()
{
    return CheckoutService::shared().ledger();
}

BookingLedger *BookingLedger::create(QQmlEngine *, QJSEngine *)
{
    BookingLedger *ledger = &shared();
    QQmlEngine::setObjectOwnership(ledger, QQmlEngine::CppOwnership);
    return ledger;
}

BookingLedger::Verdict BookingLedger::judge(const std::exception_ptr &failure)
{
    if (isErrorStatus(failure, 409))
        return Verdict::HoldLapsed;
    try {
        std::rethrow_exception(failure);
    } catch (const UrlError &e) {
        return reachedService(e) ? Verdict::Unknown : Verdict::Refused;
    } catch (const NetworkError &e) {
        switch (e.kind()) {
        case NetworkError::Kind::serverError:
            if (isGatewayFailure(e.statusCode()) && !isServiceErrorBody(e.text()))
                return Verdict::Unknown;
            return Verdict::Refused;
        case NetworkError::Kind::unknownError:
            // An answer that is no HTTP answer says nothing of the booking, and nor does a
            // gateway's; the service's error status does.
            return e.statusCode() == 0 || isGatewayFailure(e.statusCode()) ? Verdict::Unknown
                                                                           : Verdict::Refused;
        case NetworkError::Kind::urlError:
            return e.urlError() && reachedService(*e.urlError()) ? Verdict::Unknown
                                                                 : Verdict::Refused;
        default:
            return Verdict::Refused;
        }
    } catch (...) {
        return Verdict::Refused;
    }
}

quint64 BookingLedger::begin(const QString &car, QObject *journey)
{
    const quint64 attempt = ++m_attempts;
    const bool wasUnderWay = isBookingUnderWay();
    m_underWay.insert(attempt, {car, journey});
    if (!wasUnderWay)
        Q_EMIT bookingUnderWayChanged();
    return attempt;
}

void BookingLedger::end(quint64 attempt, bool booked)
{
    const auto found = m_underWay.constFind(attempt);
    if (found == m_underWay.constEnd())
        return;
    const QString car = found->car;
    m_underWay.erase(found);
    // Told to wait, a traveller hears of the booking that was waited for where it booked the
    // car, whatever became of the checkout that said to wait.
    for (auto told = m_told.begin(); told != m_told.end();) {
        if (booked && told->waitingFor.contains(car) && !told->asking.contains(car))
            told->asking.insert(car, {false, std::nullopt, false});
        if (!isBookingUnderWay())
            told->waitingFor.clear();
        told = forgetIfDone(told);
    }
    if (!isBookingUnderWay())
        Q_EMIT bookingUnderWayChanged();
    Q_EMIT attemptEnded(attempt, car, booked);
}

BookingConfirmation *BookingLedger::confirm(quint64 attempt,
                                            std::optional<ReservationResponse> reservation,
                                            QString confirmationId, KitText message,
                                            std::optional<CostsSummary> costs)
{
    const Attempt made = m_underWay.value(attempt);
    const QString &car = made.car;
    auto *confirmation = new BookingConfirmation(std::move(reservation), std::move(confirmationId),
                                                 std::move(message), std::move(costs), this);
    confirmation->m_journey = made.journey;
    m_confirmations.append(confirmation);
    m_owedConfirmations.append(confirmation);
    m_doubts.remove(car);
    if (!car.isEmpty())
        m_booked.insert(car, confirmation->m_confirmationId);
    Q_EMIT doubtsChanged();
    Q_EMIT owedChanged();
    end(attempt, true);
    return confirmation;
}

void BookingLedger::fail(quint64 attempt, Verdict verdict, const KitText &message, bool told)
{
    const QString car = m_underWay.value(attempt).car;
    // A refusal of this attempt says nothing of an earlier one that may have booked the car:
    // only a confirmation settles that. An attempt without an answer may have booked the car
    // anew, and the booking ID an earlier confirmation named would read as its own; a refused
    // one booked nothing and leaves that booking known.
    if (verdict == Verdict::Unknown && !car.isEmpty() && !m_doubts.contains(car)) {
        m_doubts.insert(car);
        m_booked.remove(car);
        Q_EMIT doubtsChanged();
    }
    if (!told && !message.isEmpty()) {
        m_owedFailures.append({attempt, message});
        Q_EMIT owedChanged();
    }
    end(attempt, false);
}

void BookingLedger::failureTold(quint64 attempt)
{
    const auto before = m_owedFailures.size();
    m_owedFailures.removeIf([attempt](const OwedFailure &owed) { return owed.attempt == attempt; });
    if (m_owedFailures.size() != before)
        Q_EMIT owedChanged();
}

BookingLedger::Told &BookingLedger::toldIn(const QObject *view)
{
    auto found = m_told.find(view);
    if (found == m_told.end()) {
        // A view that goes takes what its traveller was told with it.
        const QMetaObject::Connection gone =
            connect(view, &QObject::destroyed, this, [this, view] { m_told.remove(view); });
        found = m_told.insert(view, {{}, {}, gone});
    }
    return *found;
}

void BookingLedger::recordToldMayBeBooked(const QString &car, const QObject *view)
{
    if (view)
        toldIn(view).asking.insert(car, {});
}

void BookingLedger::recordToldToWait(const QString &car, const QObject *view)
{
    if (view && isBookingUnderWay())
        toldIn(view).waitingFor.insert(car);
}

QHash<const QObject *, BookingLedger::Told>::iterator
BookingLedger::forgetIfDone(QHash<const QObject *, Told>::iterator told)
{
    if (!told->asking.isEmpty() || !told->waitingFor.isEmpty())
        return std::next(told);
    disconnect(told->gone);
    return m_told.erase(told);
}

void BookingLedger::answer(const QString &car, const QObject *view)
{
    const auto found = m_told.find(view);
    if (found == m_told.end())
        return;
    // An answer leaves what the traveller was told as it was: a doubt, or a booking known.
    if (const auto told = found->asking.find(car); told != found->asking.end())
        *told = {true, bookedAs(car), told->mayBeBooked};
}

void BookingLedger::settle(const QString &car, const QObject *view)
{
    const auto found = m_told.find(view);
    if (found != m_told.end() && found->asking.remove(car))
        forgetIfDone(found);
}

bool BookingLedger::isAsking(const QString &car, const QObject *view) const
{
    const auto found = m_told.constFind(view);
    if (found == m_told.constEnd())
        return false;
    const auto told = found->asking.constFind(car);
    // An answer covers what the traveller knew when giving it: a booking of the car confirmed
    // since, by another view, is news to be told and asked about afresh.
    return told != found->asking.constEnd()
           && (!told->given || told->knownBooking != bookedAs(car));
}

bool BookingLedger::wasTold(const QString &car, const QObject *view) const
{
    const auto found = m_told.constFind(view);
    return found != m_told.constEnd() && found->asking.contains(car);
}

bool BookingLedger::wasToldMayBeBooked(const QString &car, const QObject *view) const
{
    const auto found = m_told.constFind(view);
    if (found == m_told.constEnd())
        return false;
    const auto told = found->asking.constFind(car);
    return told != found->asking.constEnd() && told->mayBeBooked;
}

BookingConfirmation *BookingLedger::owedConfirmation() const
{
    return m_owedConfirmations.isEmpty() ? nullptr : m_owedConfirmations.first();
}

bool BookingLedger::isJourneyShown(const QObject *journey) const
{
    return std::any_of(m_shownJourneys.cbegin(), m_shownJourneys.cend(),
                       [journey](const ShownJourney &shown) { return shown.journey == journey; });
}

bool BookingLedger::isAnyJourneyShown() const
{
    return std::any_of(m_shownJourneys.cbegin(), m_shownJourneys.cend(),
                       [](const ShownJourney &shown) { return !shown.journey.isNull(); });
}

void BookingLedger::setJourneyShown(QObject *journey, bool shown)
{
    if (!journey || isJourneyShown(journey) == shown)
        return;
    if (shown) {
        // A journey taken away unannounced leaves the others to show what it would have.
        const QMetaObject::Connection gone = connect(journey, &QObject::destroyed, this, [this] {
            m_shownJourneys.removeIf([](const ShownJourney &shown) { return !shown.journey; });
            Q_EMIT journeysChanged();
        });
        m_shownJourneys.append({journey, gone});
    } else {
        m_shownJourneys.removeIf([journey](const ShownJourney &hidden) {
            if (hidden.journey != journey)
                return false;
            disconnect(hidden.gone);
            return true;
        });
        // Unseen, it leaves what it was putting on screen to the others.
        for (BookingConfirmation *owed : std::as_const(m_owedConfirmations)) {
            if (owed->m_claimedBy == journey)
                owed->m_claimedBy = nullptr;
        }
    }
    Q_EMIT journeysChanged();
}

BookingConfirmation *BookingLedger::owedConfirmationFor(QObject *journey) const
{
    if (!journey || !isJourneyShown(journey))
        return nullptr;
    for (BookingConfirmation *owed : m_owedConfirmations) {
        // Another journey's push of it is on its way.
        if (owed->m_claimedBy && owed->m_claimedBy != journey && isJourneyShown(owed->m_claimedBy))
            continue;
        // The journey that made it shows it, while the traveller sees that one.
        if (owed->m_journey && owed->m_journey != journey && isJourneyShown(owed->m_journey))
            continue;
        return owed;
    }
    return nullptr;
}

void BookingLedger::claim(BookingConfirmation *confirmation, QObject *journey)
{
    if (confirmation && isOwed(confirmation))
        confirmation->m_claimedBy = journey;
}

bool BookingLedger::isClaimedBy(BookingConfirmation *confirmation, QObject *journey) const
{
    return confirmation && isOwed(confirmation) && confirmation->m_claimedBy == journey;
}

void BookingLedger::unclaim(BookingConfirmation *confirmation, QObject *journey)
{
    if (!confirmation || !m_confirmations.contains(confirmation)
        || confirmation->m_claimedBy != journey)
        return;
    confirmation->m_claimedBy = nullptr;
    Q_EMIT journeysChanged();
}

void BookingLedger::confirmationShown(BookingConfirmation *confirmation, QObject *screen)
{
    if (!m_owedConfirmations.removeOne(confirmation))
        return;
    confirmation->m_claimedBy = nullptr;
    if (screen) {
        confirmation->m_screens.append(screen);
    } else {
        // Shown by no screen of the kit's: nothing holds what it holds.
        m_confirmations.removeOne(confirmation);
        confirmation->deleteLater();
    }
    Q_EMIT owedChanged();
}

QString BookingLedger::owedFailure() const
{
    return m_owedFailures.isEmpty() ? QString() : m_owedFailures.first().message.toString();
}

KitText BookingLedger::owedFailureOf(quint64 attempt) const
{
    for (const OwedFailure &owed : m_owedFailures) {
        if (owed.attempt == attempt)
            return owed.message;
    }
    return {};
}

void BookingLedger::release(BookingConfirmation *confirmation, QObject *screen)
{
    // Only one of its own, only once its confirmation has been put on screen, and only by a
    // screen that showed it: one built for it and dropped before its push held nothing.
    if (!m_confirmations.contains(confirmation) || m_owedConfirmations.contains(confirmation)
        || !confirmation->m_screens.removeOne(screen) || !confirmation->m_screens.isEmpty())
        return;
    m_confirmations.removeOne(confirmation);
    confirmation->deleteLater();
}

void BookingLedger::failureShown()
{
    if (m_owedFailures.isEmpty())
        return;
    m_owedFailures.removeFirst();
    Q_EMIT owedChanged();
}

} // namespace tarvo
