#include "CheckoutViewModel.h"

#include "models/booking/RateReference.h"
#include "network/Logging.h"
#include "network/NetworkError.h"
#include "shell/Localized.h"
#include "shell/SessionGate.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// The driver the form starts with: every field empty, the optional ones present.
DriverDetails emptyDriver()
{
    DriverDetails driver;
    driver.addressLine1 = QString();
    driver.city = QString();
    driver.state = QString();
    driver.postCode = QString();
    driver.flightDetail = QString();
    return driver;
}

QString checkoutErrorKind(const CheckoutError &error)
{
    switch (error.kind()) {
    case CheckoutError::Kind::NoPreReservation:
        return u"noPreReservation"_s;
    case CheckoutError::Kind::ReservationInFlight:
        return u"reservationInFlight"_s;
    case CheckoutError::Kind::AlreadyBooked:
        return u"alreadyBooked"_s;
    case CheckoutError::Kind::HoldReplaced:
        return u"holdReplaced"_s;
    case CheckoutError::Kind::BookingOutcomeUnknown:
        return u"bookingOutcomeUnknown"_s;
    }
    return u"checkoutError"_s;
}

// What a log line may say about a failure: its kind and status, never a body or a driver's
// details (a server error's text is the answer's body).
QString errorKind(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CheckoutError &e) {
        return checkoutErrorKind(e);
    } catch (const RateReferenceError &) {
        return u"rateReferenceError"_s;
    } catch (...) {
        return failureKind(failure);
    }
}

KitText bookingFailedMessage()
{
    return KitText([] {
        return Localized::text("checkoutPageBookingFailedMessage",
                               "We could not make your booking. Please try again.");
    });
}

KitText bookingOutcomeUnknownMessage()
{
    return KitText([] {
        return Localized::text("checkoutPageBookingOutcomeUnknownMessage",
                               "We could not tell whether your booking was made. Please check "
                               "your email for a confirmation before you try again.");
    });
}

KitText holdLapsedMessage(bool maybeBookedBefore)
{
    return KitText([maybeBookedBefore] {
        if (maybeBookedBefore)
            return Localized::text("checkoutPageHoldLapsedAfterUnknownMessage",
                                   "This car is no longer held for you. Your earlier attempt may "
                                   "have booked it: check your email for a confirmation before "
                                   "you hold it again.");
        return Localized::text("checkoutPageHoldLapsedMessage",
                               "This car is no longer held for you. Hold it again to book it.");
    });
}

KitText holdAgainFailedMessage()
{
    return KitText([] {
        return Localized::text("checkoutPageHoldAgainFailedMessage",
                               "We could not hold this car for you again. Please try again.");
    });
}

QString bookingMadeUnreadableText()
{
    return Localized::text("checkoutPageBookingMadeMessage",
                           "Your booking has been made, but its details could not be shown. "
                           "Your confirmation email has them.");
}

// What the checkout says of a booking made once its confirmation has gone: that it is made,
// and its reference wherever the answer named one.
KitText bookedMessage(bool readable, const QString &confirmationId)
{
    return KitText([readable, confirmationId] {
        if (readable) {
            return Localized::format(Localized::text("checkoutPageBookingMadeWithIdMessage",
                                                     "Your booking has been made. Booking ID: %@"),
                                     {confirmationId});
        }
        if (confirmationId.isEmpty())
            return bookingMadeUnreadableText();
        return bookingMadeUnreadableText() + u'\n'
               + Localized::text("confirmationPageBookingIDLabel", "Booking ID: ") + confirmationId;
    });
}

KitText bookingUnderWayMessage()
{
    return KitText([] {
        return Localized::text("checkoutPageBookingUnderWayMessage",
                               "Another booking is on its way. Please wait for its outcome "
                               "before you book again.");
    });
}

KitText bookAgainQuestion()
{
    return KitText([] {
        return Localized::text("checkoutPageBookAgainQuestion",
                               "Your earlier attempt may have booked this car already. Book it "
                               "again only if no confirmation has reached your email.");
    });
}

// That the car the checkout asks about has been booked, with the booking's ID where its answer
// named one.
KitText carBookedMessage(const QString &confirmationId)
{
    return KitText([confirmationId] {
        if (confirmationId.isEmpty())
            return Localized::text("checkoutPageCarBookedMessage", "This car has been booked.");
        return Localized::format(Localized::text("checkoutPageCarBookedWithIdMessage",
                                                 "This car has been booked: booking ID %@."),
                                 {confirmationId});
    });
}

// How long after the question a tap is taken for a decision rather than the rest of the tap,
// the double tap or the held key that asked it.
constexpr std::chrono::milliseconds kBookAgainPause{1000};
std::chrono::milliseconds bookAgainPause = kBookAgainPause;

// Numbers the checkouts that were told no car, so that each is a car of its own to the ledger.
quint64 nextOwnKey()
{
    static quint64 checkouts = 0;
    return ++checkouts;
}

} // namespace

CheckoutViewModel::CheckoutViewModel(QObject *parent)
    : CheckoutViewModel(CheckoutService::shared(), parent)
{
}

CheckoutViewModel::CheckoutViewModel(CheckoutService &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_ledger(service.ledger())
    , m_driver(emptyDriver())
    , m_errorState(new ErrorState(this))
    , m_vendorTermsModel(new VendorTermsListModel(this))
{
    // The book button follows the errors shown, so every change of them is announced.
    connect(m_errorState, &ErrorState::fieldErrorsChanged, this,
            &CheckoutViewModel::isDriverFormValidChanged);
    connect(this, &CheckoutViewModel::driverChanged, this,
            &CheckoutViewModel::isDriverFormValidChanged);
    connect(this, &CheckoutViewModel::formStateChanged, this,
            &CheckoutViewModel::areTermsAcceptedChanged);
    connect(this, &CheckoutViewModel::vendorTermsAndConditionsChanged, this,
            &CheckoutViewModel::areTermsAcceptedChanged);
    connect(this, &CheckoutViewModel::vendorTermsAndConditionsChanged, this,
            &CheckoutViewModel::consentTextsChanged);
    connect(this, &CheckoutViewModel::vendorNameChanged, this,
            &CheckoutViewModel::consentTextsChanged);
    connect(this, &CheckoutViewModel::bookingStateChanged, this, &CheckoutViewModel::wayOnChanged);
    connect(this, &CheckoutViewModel::canHoldAgainChanged, this, &CheckoutViewModel::wayOnChanged);
    const auto announceCanBook = [this] {
        const bool now = canBook();
        if (now == m_lastCanBook)
            return;
        m_lastCanBook = now;
        Q_EMIT canBookChanged();
    };
    connect(this, &CheckoutViewModel::isDriverFormValidChanged, this, announceCanBook);
    connect(this, &CheckoutViewModel::areTermsAcceptedChanged, this, announceCanBook);
    connect(this, &CheckoutViewModel::bookingStateChanged, this, announceCanBook);
    connect(this, &CheckoutViewModel::bookingStateChanged, this,
            &CheckoutViewModel::confirmationOwedChanged);
    connect(this, &CheckoutViewModel::bookingStateChanged, this,
            &CheckoutViewModel::canHoldAgainChanged);
    connect(this, &CheckoutViewModel::mayBeBookedChanged, this,
            &CheckoutViewModel::canHoldAgainChanged);
    connect(this, &CheckoutViewModel::bookingStateChanged, this,
            &CheckoutViewModel::knownBookedChanged);
    connect(this, &CheckoutViewModel::bookingShownChanged, this,
            &CheckoutViewModel::confirmationOwedChanged);
    connect(this, &CheckoutViewModel::confirmationOwedChanged, this,
            &CheckoutViewModel::confirmationComingChanged);
    connect(&m_ledger, &BookingLedger::journeysChanged, this,
            &CheckoutViewModel::confirmationComingChanged);
    connect(&m_ledger, &BookingLedger::doubtsChanged, this, &CheckoutViewModel::refreshDoubt);
    // The booking this checkout waited for ended: this one may book now, and says what became
    // of the car where the traveller waits for it. A booking of it is said as a booking known is
    // where the traveller was told the car may be booked (the ledger keeps it for the view), and
    // asked about before this view's traveller books the car; a refusal, in the words its own
    // checkout has for one, and one not seen there yet counts as seen once said here in front of
    // the traveller; an answer lost, as the doubt it leaves (see refreshDoubt). Another car's
    // outcome is not this checkout's to tell, and waits for its own checkout or the search
    // panel.
    connect(&m_ledger, &BookingLedger::attemptEnded, this,
            [this](quint64 attempt, const QString &car, bool booked) {
                if (m_bookingState != BookingState::Waiting || m_ledger.isBookingUnderWay())
                    return;
                KitText failure;
                if (car == carKey() && !booked) {
                    failure = m_isShown ? m_ledger.owedFailureOf(attempt) : KitText();
                    if (failure.isEmpty())
                        failure = bookingFailedMessage();
                    else
                        m_ledger.failureTold(attempt);
                }
                setBookingState(failure.isEmpty() ? BookingState::Idle : BookingState::Failed,
                                failure);
                refreshDoubt();
            });
    // Its confirmation put on the stack, by whichever view: the booking has been shown.
    connect(&m_ledger, &BookingLedger::owedChanged, this, [this] {
        if (m_confirmation && !m_ledger.isOwed(m_confirmation))
            setBookingShown(true);
    });
    m_ownKey = u"checkout %1"_s.arg(nextOwnKey());
}

CheckoutViewModel::~CheckoutViewModel() = default;

bool CheckoutViewModel::isDriverFormValid() const
{
    return m_driver.isValid(false) && m_errorState->count() == 0;
}

void CheckoutViewModel::setTermsAndConditionChecked(bool checked)
{
    if (m_formState.termsAndConditionChecked == checked)
        return;
    m_formState.termsAndConditionChecked = checked;
    Q_EMIT formStateChanged();
}

void CheckoutViewModel::setPrivacyConditionsChecked(bool checked)
{
    if (m_formState.privacyConditionsChecked == checked)
        return;
    m_formState.privacyConditionsChecked = checked;
    Q_EMIT formStateChanged();
}

bool CheckoutViewModel::areTermsAccepted() const
{
    if (m_vendorTerms && m_vendorTerms->privacyPolicyOptIn)
        return m_formState.termsAndConditionChecked && m_formState.privacyConditionsChecked;
    return m_formState.termsAndConditionChecked;
}

void CheckoutViewModel::setVendorName(const QString &name)
{
    if (m_vendorName == name)
        return;
    m_vendorName = name;
    Q_EMIT vendorNameChanged();
}

QList<ConsentRun> CheckoutViewModel::termsRuns() const
{
    return termsSentence(ConsentPieces::localized(m_vendorName),
                         m_vendorTerms && m_vendorTerms->privacyPolicyOptIn);
}

QList<ConsentRun> CheckoutViewModel::privacyRuns() const
{
    return privacySentence(ConsentPieces::localized(m_vendorName),
                           m_vendorTerms && m_vendorTerms->privacyTerms);
}

void CheckoutViewModel::setCostsViewModel(CostsViewModel *costs)
{
    if (m_costs == costs)
        return;
    if (m_costs)
        disconnect(m_costs, nullptr, this, nullptr);
    m_costs = costs;
    if (m_costs) {
        connect(m_costs, &CostsViewModel::costsChanged, this,
                &CheckoutViewModel::refreshVendorDocuments);
    }
    refreshVendorDocuments();
    Q_EMIT costsViewModelChanged();
}

void CheckoutViewModel::refreshVendorDocuments()
{
    const bool known = m_costs && m_costs->costs();
    m_vendorTermsModel->setDocuments(known ? m_costs->costs()->referredTerms
                                           : QList<PrivacyTerms>());
}

void CheckoutViewModel::setPartnerLoyaltyNumber(const QString &number)
{
    if (m_loyaltyAccounts.partnerLoyalty.value == number)
        return;
    m_loyaltyAccounts.partnerLoyalty.value = number;
    Q_EMIT loyaltyAccountsChanged();
}

void CheckoutViewModel::setSupplierLoyaltyNumber(const QString &number)
{
    if (m_loyaltyAccounts.supplierLoyalty.value == number)
        return;
    m_loyaltyAccounts.supplierLoyalty.value = number;
    Q_EMIT loyaltyAccountsChanged();
}

bool CheckoutViewModel::canBook() const
{
    // Once booked, this pre-reservation is never booked again; once its hold lapsed, only
    // holding the car again can book it.
    return isDriverFormValid() && areTermsAccepted() && m_bookingState != BookingState::Booking
           && m_bookingState != BookingState::Booked && m_bookingState != BookingState::HoldLapsed
           && m_bookingState != BookingState::AskingToHoldAgain;
}

QString CheckoutViewModel::fieldText(DriverDetailsField field) const
{
    return tarvo::fieldText(m_driver, field);
}

void CheckoutViewModel::setFieldText(DriverDetailsField field, const QString &text)
{
    if (tarvo::fieldText(m_driver, field) == text)
        return;
    tarvo::setFieldText(m_driver, field, text);
    Q_EMIT driverChanged();
}

void CheckoutViewModel::validate(DriverDetailsField field, const QString &value)
{
    m_errorState->remove(field);
    QString examined = value;
    if (field == DriverDetailsField::FirstName)
        examined = m_driver.firstName;
    else if (field == DriverDetailsField::LastName)
        examined = m_driver.lastName;
    if (const auto message = checkField(field, examined))
        m_errorState->insert(field, *message);
}

QString CheckoutViewModel::fieldLabel(DriverDetailsField field) const
{
    return label(field);
}

void CheckoutViewModel::openConsentLink(const QString &address)
{
    ConsentLinkContext context;
    if (m_costs && m_costs->costs())
        context.vendorDocuments = m_costs->costs()->referredTerms;
    if (m_vendorTerms)
        context.vendorPrivacy = m_vendorTerms->privacyTerms;
    context.preferredLanguages = QLocale().uiLanguages();

    const ConsentLinkAction action = routeConsentLink(address, context);
    switch (action.kind) {
    case ConsentLinkAction::Kind::Nothing:
        break;
    case ConsentLinkAction::Kind::ShowDocument:
        Q_EMIT documentRequested(action.document);
        break;
    case ConsentLinkAction::Kind::ShowVendorLinks:
        Q_EMIT vendorLinksRequested();
        break;
    }
}

void CheckoutViewModel::selectVendorDocument(int row)
{
    const QList<PrivacyTerms> &documents = m_vendorTermsModel->documents();
    if (row >= 0 && row < documents.size())
        Q_EMIT documentRequested(documents.at(row));
}

QCoro::Task<> CheckoutViewModel::preReservation(QString referenceAvail,
                                                std::optional<QString> reference,
                                                QList<Extra> extras, double totalAmount)
{
    QPointer<CheckoutViewModel> self(this);
    CheckoutService *service = &m_service;
    const PreReservationState asked{referenceAvail, reference, extras, totalAmount};
    // The generation of the pre-reservation this call asks for, read as it is asked: the
    // service counts them as they start.
    auto hold = std::make_shared<quint64>(0);
    const SessionRequest<PreReservationResponse> send = [service, asked, hold](QString sessionId,
                                                                               QString ptid) {
        auto request = service->preReservation(asked.searchId, asked.selectedBundleReference,
                                               asked.selectedExtras, asked.selectedTotalAmount,
                                               sessionId, ptid);
        *hold = service->generation();
        return request;
    };
    PreReservationResponse answer = co_await withSession<PreReservationResponse>(this, send);
    if (!self)
        co_return;
    m_held = asked;
    m_hold = *hold;
    m_confirmation = nullptr;
    // A new booking to make: how the last one ended is no longer this checkout's to tell.
    m_attempt = 0;
    m_vendorTerms = VendorTermsAndConditions{answer.privacyPolicyOptIn, answer.privacyTerms};
    Q_EMIT vendorTermsAndConditionsChanged();
    // A new pre-reservation is a new booking to make; one of a car that an earlier try may have
    // booked keeps saying so until a confirmation settles it or the traveller told so answers,
    // as booking it is booking the same car again.
    if (m_bookingState != BookingState::Idle && m_bookingState != BookingState::Booking)
        setBookingState(BookingState::Idle);
    refreshDoubt();
    // Only once the booking before is no longer the state: never a booking made and not shown.
    setBookingShown(false);
}

void CheckoutViewModel::continueToCheckout(const QString &referenceAvail, const QVariant &reference,
                                           const QVariantList &extras, double totalAmount)
{
    QList<Extra> chosen;
    for (const QVariant &extra : extras)
        chosen.append(qvariant_cast<Extra>(extra));
    // Only a missing reference is none: an empty one is the bundle's and goes as it is.
    std::optional<QString> rate;
    if (reference.typeId() == QMetaType::QString)
        rate = reference.toString();
    preReserveDroppingError(referenceAvail, std::move(rate), std::move(chosen), totalAmount);
}

QCoro::Task<> CheckoutViewModel::preReserveDroppingError(QString referenceAvail,
                                                         std::optional<QString> reference,
                                                         QList<Extra> extras, double totalAmount)
{
    QPointer<CheckoutViewModel> self(this);
    std::exception_ptr failure;
    try {
        co_await preReservation(std::move(referenceAvail), std::move(reference), std::move(extras),
                                totalAmount);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qCWarning(lcBooking).noquote()
            << "Error during checkout: POST /preRes," << errorKind(failure);
    if (self)
        Q_EMIT preReservationFinished(!failure);
}

void CheckoutViewModel::setBookingState(BookingState state, KitText message)
{
    // Told that the car may be booked, the traveller is asked until answering, in whichever
    // checkout of the car the view shows next; a booking made here answers it too. Asked only
    // because the traveller heard of a booking of the car, the question leaves what was told as
    // it was. Told to wait for another booking, the traveller hears how it ended (the ledger
    // keeps the wait for the view).
    const bool asking =
        state == BookingState::AskingToBookAgain || state == BookingState::AskingToHoldAgain;
    const bool saysMayBeBooked =
        state == BookingState::OutcomeUnknown
        || ((asking || state == BookingState::HoldLapsed) && mayBeBooked());
    if (saysMayBeBooked)
        m_ledger.recordToldMayBeBooked(carKey(), toldView());
    else if (state == BookingState::Booked)
        m_ledger.settle(carKey(), toldView());
    else if (state == BookingState::Waiting)
        m_ledger.recordToldToWait(carKey(), toldView());
    if (m_bookingState == state && m_bookingMessage.toString() == message.toString())
        return;
    m_bookingState = state;
    m_bookingMessage = std::move(message);
    Q_EMIT bookingStateChanged();
}

void CheckoutViewModel::setReservation(std::optional<ReservationResponse> reservation,
                                       QString confirmationId)
{
    m_reservation = std::move(reservation);
    m_confirmationId = std::move(confirmationId);
    Q_EMIT reservationChanged();
}

QCoro::Task<> CheckoutViewModel::makeReservation()
{
    QPointer<CheckoutViewModel> self(this);
    CheckoutService *service = &m_service;
    BookingLedger *ledger = &m_ledger;
    const DriverDetails driver = m_driver;
    const std::optional<quint64> hold =
        m_hold > 0 ? std::optional<quint64>(m_hold) : std::optional<quint64>();
    // A refused session is renewed and the reservation sent once more: a 401 booked nothing.
    const SessionRequest<ReservationResponse> send = [service, driver, hold](QString sessionId,
                                                                             QString ptid) {
        return service->makeReservation(driver, sessionId, ptid, hold);
    };
    // A reservation already under way keeps its own state, and a booking made stays made: the
    // service refuses both without sending anything.
    if (!m_service.isReservationInFlight() && m_bookingState != BookingState::Booked)
        setBookingState(BookingState::Booking);
    // The booking is the kit's from here: it goes on and is told whatever becomes of this view
    // model and its screens. The costs go with it for its confirmation.
    const QString car = carKey();
    const quint64 attempt = ledger->begin(car, m_journey);
    m_attempt = attempt;
    std::optional<CostsSummary> costs = m_costs ? m_costs->costs() : std::nullopt;

    std::optional<ReservationResponse> answer;
    std::exception_ptr failure;
    try {
        answer = co_await withSession<ReservationResponse>(ledger, send);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && m_costs && m_costs->costs())
        costs = m_costs->costs();

    if (!failure) {
        const QString id = answer->confirmationID;
        BookingConfirmation *confirmation =
            ledger->confirm(attempt, answer, id, KitText(), std::move(costs));
        if (!self)
            co_return;
        m_confirmation = confirmation;
        setReservation(std::move(answer), id);
        setBookingState(BookingState::Booked, bookedMessage(true, id));
        Q_EMIT reservationMade();
        co_return;
    }

    CheckoutError::Kind refusedHere = CheckoutError::Kind::NoPreReservation;
    bool checkoutRefused = false;
    try {
        std::rethrow_exception(failure);
    } catch (const CheckoutError &e) {
        checkoutRefused = true;
        refusedHere = e.kind();
        if (e.kind() == CheckoutError::Kind::BookingOutcomeUnknown) {
            // The service took the booking; only its confirmation could not be read.
            qCWarning(lcBooking).noquote()
                << "Reservation answer unreadable: POST /makeRes," << errorKind(failure);
            const QString id = e.confirmationId().value_or(QString());
            BookingConfirmation *confirmation = ledger->confirm(
                attempt, std::nullopt, id, KitText(bookingMadeUnreadableText), std::move(costs));
            if (!self)
                co_return;
            m_confirmation = confirmation;
            setReservation(std::nullopt, id);
            setBookingState(BookingState::Booked, bookedMessage(false, id));
            Q_EMIT reservationMade();
            co_return;
        }
    } catch (...) {
    }

    if (checkoutRefused) {
        // Nothing was sent: the booking that stands, or the one under way, decides the outcome.
        BookingState state = BookingState::Failed;
        KitText message = bookingFailedMessage();
        switch (refusedHere) {
        case CheckoutError::Kind::ReservationInFlight:
            state = BookingState::Waiting;
            message = bookingUnderWayMessage();
            break;
        case CheckoutError::Kind::AlreadyBooked:
            state = BookingState::Booked;
            message = KitText();
            break;
        case CheckoutError::Kind::HoldReplaced:
            state = BookingState::HoldLapsed;
            message = holdLapsedMessage(ledger->mayHaveBooked(car));
            break;
        default:
            break;
        }
        ledger->fail(attempt, BookingLedger::Verdict::Refused, message, self && m_isShown);
        if (self) {
            if (state == BookingState::Booked)
                message = bookedMessage(m_reservation.has_value(), m_confirmationId);
            setBookingState(state, message);
        }
        std::rethrow_exception(failure);
    }

    qCWarning(lcBooking).noquote()
        << "Reservation failed with error: POST /makeRes," << errorKind(failure);
    const BookingLedger::Verdict verdict = BookingLedger::judge(failure);
    KitText message;
    switch (verdict) {
    case BookingLedger::Verdict::HoldLapsed:
        message = holdLapsedMessage(ledger->mayHaveBooked(car));
        break;
    case BookingLedger::Verdict::Unknown:
        // Told "failed", the traveller would book again what may be booked already.
        message = bookingOutcomeUnknownMessage();
        break;
    case BookingLedger::Verdict::Refused:
        // A refusal of this attempt says nothing of an earlier one that may have booked the car.
        message =
            ledger->mayHaveBooked(car) ? bookingOutcomeUnknownMessage() : bookingFailedMessage();
        break;
    }
    ledger->fail(attempt, verdict, message, self && m_isShown);
    if (self) {
        switch (verdict) {
        case BookingLedger::Verdict::HoldLapsed:
            setBookingState(BookingState::HoldLapsed, message);
            break;
        case BookingLedger::Verdict::Unknown:
            setBookingState(BookingState::OutcomeUnknown, message);
            break;
        case BookingLedger::Verdict::Refused:
            setBookingState(mayBeBooked() ? BookingState::OutcomeUnknown : BookingState::Failed,
                            message);
            break;
        }
    }
    std::rethrow_exception(failure);
}

void CheckoutViewModel::book()
{
    if (!canBook())
        return;
    // Booking a car that may be booked already could book it twice: the traveller decides that
    // knowingly, in a step of its own.
    if (asksFirst() && !answered(BookingState::AskingToBookAgain))
        return;
    m_ledger.answer(carKey(), toldView());
    bookDroppingError();
}

bool CheckoutViewModel::answered(BookingState asking)
{
    if (m_bookingState != asking) {
        setBookingState(asking, bookAgainQuestion());
        m_askedToBookAgain.start();
        return false;
    }
    return std::chrono::milliseconds(m_askedToBookAgain.elapsed()) >= bookAgainPause;
}

QCoro::Task<> CheckoutViewModel::bookDroppingError()
{
    try {
        co_await makeReservation();
    } catch (...) {
        // Logged and shown as the booking state.
    }
}

bool CheckoutViewModel::canHoldAgain() const
{
    // After a try that may have booked, the refusal may mean just that: holding the car again
    // would book it twice.
    return (m_bookingState == BookingState::HoldLapsed
            || m_bookingState == BookingState::AskingToHoldAgain)
           && !mayBeBooked() && m_hold > 0;
}

CheckoutViewModel::WayOn CheckoutViewModel::wayOn() const
{
    if (m_bookingState != BookingState::HoldLapsed
        && m_bookingState != BookingState::AskingToHoldAgain)
        return WayOn::OfferBook;
    return canHoldAgain() ? WayOn::OfferHoldAgain : WayOn::OfferWayBack;
}

void CheckoutViewModel::holdAgainAndBook()
{
    if (!canHoldAgain())
        return;
    // Told that the car may be booked, the traveller holds it again as knowingly as it books.
    if (asksFirst() && !answered(BookingState::AskingToHoldAgain))
        return;
    m_ledger.answer(carKey(), toldView());
    // The hold that took this one's place may be the booking on its way.
    if (m_service.isReservationInFlight()) {
        setBookingState(BookingState::Waiting, bookingUnderWayMessage());
        return;
    }
    holdAgainDroppingError();
}

bool CheckoutViewModel::mayBeBooked() const
{
    return m_ledger.mayHaveBooked(carKey());
}

bool CheckoutViewModel::asksFirst() const
{
    return mayBeBooked() || m_ledger.isAsking(carKey(), toldView());
}

QString CheckoutViewModel::knownBookedMessage() const
{
    // Said where the traveller was told, also once answered while the answer has not booked
    // the car; not beside a booking on its way, whose outcome is still to come.
    if (m_bookingState == BookingState::Booking || m_bookingState == BookingState::Booked
        || !m_ledger.wasTold(carKey(), toldView()))
        return QString();
    const std::optional<QString> id = m_ledger.bookedAs(carKey());
    return id ? carBookedMessage(*id).toString() : QString();
}

void CheckoutViewModel::setCar(const QString &car)
{
    if (m_car == car)
        return;
    m_car = car;
    Q_EMIT carChanged();
    refreshDoubt();
}

QString CheckoutViewModel::carKey() const
{
    return m_car.isEmpty() ? m_ownKey : m_car;
}

const QObject *CheckoutViewModel::toldView() const
{
    return m_view ? m_view.data() : m_journey ? m_journey.data() : this;
}

void CheckoutViewModel::refreshDoubt()
{
    Q_EMIT mayBeBookedChanged();
    Q_EMIT knownBookedChanged();
    // Nothing to say over an outcome of this checkout's own that is on screen: a booking made,
    // one on its way, or a hold that lapsed. A question asked stays asked, though another
    // view's confirmation settles the doubt meanwhile. Asked only because the traveller heard
    // of a booking of the car made, it says that booking (knownBookedMessage), not a doubt.
    const bool askedInDoubt = m_ledger.isAsking(carKey(), toldView())
                              && m_ledger.wasToldMayBeBooked(carKey(), toldView());
    if (!mayBeBooked() && !askedInDoubt)
        return;
    // Before the car is held, only to a traveller of this view told of it and asked still: a
    // checkout made anew after a detour says, where the car is held again, what the one kept
    // would. Another view's doubt is told once the car is held.
    if (m_hold == 0) {
        if (m_bookingState == BookingState::Idle && askedInDoubt)
            setBookingState(BookingState::OutcomeUnknown, bookingOutcomeUnknownMessage());
        return;
    }
    switch (m_bookingState) {
    case BookingState::Idle:
    case BookingState::Failed:
    case BookingState::Waiting:
        setBookingState(BookingState::OutcomeUnknown, bookingOutcomeUnknownMessage());
        break;
    case BookingState::HoldLapsed:
        setBookingState(BookingState::HoldLapsed, holdLapsedMessage(true));
        break;
    case BookingState::AskingToHoldAgain:
        // Another attempt at the car went without an answer meanwhile: holding it again is no
        // longer offered, and the question gives way to what a lapsed hold in doubt says, with
        // its way on.
        if (!canHoldAgain())
            setBookingState(BookingState::HoldLapsed, holdLapsedMessage(true));
        break;
    default:
        break;
    }
}

void CheckoutViewModel::setBookAgainPause(std::optional<std::chrono::milliseconds> pause)
{
    bookAgainPause = pause.value_or(kBookAgainPause);
}

void CheckoutViewModel::setJourney(QObject *journey)
{
    if (m_journey == journey)
        return;
    m_journey = journey;
    Q_EMIT journeyChanged();
}

void CheckoutViewModel::setView(QObject *view)
{
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
    // What the view's traveller was told stands in this checkout from now on.
    refreshDoubt();
}

void CheckoutViewModel::setIsShown(bool shown)
{
    if (m_isShown == shown)
        return;
    m_isShown = shown;
    // Back in front of the traveller, the checkout shows how its booking ended. The question
    // whether to book again is not left open behind it: the screens it goes to say what is
    // known of the car, and a return asks again. A question put only over a booking known
    // leaves that booking to be said, and no doubt.
    const bool inDoubt = mayBeBooked() || m_ledger.wasToldMayBeBooked(carKey(), toldView());
    if (m_isShown)
        outcomeSeen();
    else if (m_bookingState == BookingState::AskingToBookAgain)
        inDoubt ? setBookingState(BookingState::OutcomeUnknown, bookingOutcomeUnknownMessage())
                : setBookingState(BookingState::Idle);
    else if (m_bookingState == BookingState::AskingToHoldAgain)
        setBookingState(BookingState::HoldLapsed, holdLapsedMessage(inDoubt));
    Q_EMIT isShownChanged();
}

void CheckoutViewModel::outcomeSeen()
{
    if (m_attempt > 0 && !m_ledger.isUnderWay(m_attempt))
        m_ledger.failureTold(m_attempt);
}

void CheckoutViewModel::setBookingShown(bool shown)
{
    if (m_bookingShown == shown)
        return;
    m_bookingShown = shown;
    Q_EMIT bookingShownChanged();
}

QCoro::Task<> CheckoutViewModel::holdAgainDroppingError()
{
    QPointer<CheckoutViewModel> self(this);
    // What the checkout shows is what its last pre-reservation carried: the same again.
    const PreReservationState held = m_held;
    setBookingState(BookingState::Booking);
    try {
        co_await preReservation(held.searchId, held.selectedBundleReference, held.selectedExtras,
                                held.selectedTotalAmount);
    } catch (...) {
        qCWarning(lcBooking).noquote()
            << "Error during checkout: POST /preRes," << errorKind(std::current_exception());
        // Still not held: the same way on stays open.
        if (self)
            setBookingState(BookingState::HoldLapsed, holdAgainFailedMessage());
        co_return;
    }
    if (!self)
        co_return;
    // The new hold may ask for consent the traveller has not given yet, and a reservation of
    // another checkout may be under way: then the book button takes it from here.
    // A car that came into doubt meanwhile is not booked without asking.
    if (!isDriverFormValid() || !areTermsAccepted() || m_service.isReservationInFlight()
        || asksFirst()) {
        setBookingState(BookingState::Idle);
        refreshDoubt();
        co_return;
    }
    co_await bookDroppingError();
}

} // namespace tarvo
