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

QString bookingFailedMessage()
{
    return Localized::text("checkoutPageBookingFailedMessage",
                           "We could not make your booking. Please try again.");
}

QString bookingOutcomeUnknownMessage()
{
    return Localized::text("checkoutPageBookingOutcomeUnknownMessage",
                           "We could not tell whether your booking was made. Please check your "
                           "email for a confirmation before you try again.");
}

QString holdLapsedMessage(bool maybeBookedBefore)
{
    if (maybeBookedBefore)
        return Localized::text("checkoutPageHoldLapsedAfterUnknownMessage",
                               "This car is no longer held for you. Your earlier attempt may "
                               "have booked it: check your email for a confirmation before you "
                               "hold it again.");
    return Localized::text("checkoutPageHoldLapsedMessage",
                           "This car is no longer held for you. Hold it again to book it.");
}

// Whether a failed reservation may still have been booked: it went out, and no answer came
// back to say otherwise. An answer with an error status is a refusal; a failure before the
// request could reach the service (no host, no connection, a refused certificate, a request
// the kit would not send) booked nothing.
bool mayHaveBooked(const std::exception_ptr &failure)
{
    using Code = UrlError::Code;
    const auto reachedService = [](const UrlError &e) {
        if (e.answerStatus())
            return false;
        switch (e.code()) {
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
    };
    try {
        std::rethrow_exception(failure);
    } catch (const UrlError &e) {
        return reachedService(e);
    } catch (const NetworkError &e) {
        // An answer that is no HTTP answer says nothing of the booking; an error status does.
        if (e.kind() == NetworkError::Kind::unknownError)
            return e.statusCode() == 0;
        return e.kind() == NetworkError::Kind::urlError && e.urlError()
               && reachedService(*e.urlError());
    } catch (...) {
        return false;
    }
}

// Whether the service itself answered, with an error status.
bool answeredWithStatus(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const NetworkError &e) {
        return e.statusCode() > 0;
    } catch (...) {
        return false;
    }
}

QString holdAgainFailedMessage()
{
    return Localized::text("checkoutPageHoldAgainFailedMessage",
                           "We could not hold this car for you again. Please try again.");
}

QString bookingMadeUnreadableMessage()
{
    return Localized::text("checkoutPageBookingMadeMessage",
                           "Your booking has been made, but its details could not be shown. "
                           "Your confirmation email has them.");
}

} // namespace

CheckoutViewModel::CheckoutViewModel(QObject *parent)
    : CheckoutViewModel(CheckoutService::shared(), parent)
{
}

CheckoutViewModel::CheckoutViewModel(CheckoutService &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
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
    connect(this, &CheckoutViewModel::bookingShownChanged, this,
            &CheckoutViewModel::confirmationOwedChanged);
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
           && m_bookingState != BookingState::Booked && m_bookingState != BookingState::HoldLapsed;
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
    const SessionRequest<PreReservationResponse> send =
        [service, referenceAvail, reference, extras, totalAmount](QString sessionId, QString ptid) {
            return service->preReservation(referenceAvail, reference, extras, totalAmount,
                                           sessionId, ptid);
        };
    PreReservationResponse answer = co_await withSession<PreReservationResponse>(this, send);
    if (!self)
        co_return;
    m_vendorTerms = VendorTermsAndConditions{answer.privacyPolicyOptIn, answer.privacyTerms};
    Q_EMIT vendorTermsAndConditionsChanged();
    // A new pre-reservation is a new booking to make; one whose earlier try may have gone
    // through keeps saying so until an answer settles it, as booking it is booking the same car
    // again.
    if (m_maybeBookedBefore && m_bookingState != BookingState::Booking)
        setBookingState(BookingState::OutcomeUnknown, bookingOutcomeUnknownMessage());
    else if (m_bookingState != BookingState::Idle && m_bookingState != BookingState::Booking
             && m_bookingState != BookingState::OutcomeUnknown)
        setBookingState(BookingState::Idle);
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

void CheckoutViewModel::setBookingState(BookingState state, QString message)
{
    if (m_bookingState == state && m_bookingMessage == message)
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
    const DriverDetails driver = m_driver;
    // A refused session is renewed and the reservation sent once more: a 401 booked nothing.
    const SessionRequest<ReservationResponse> send = [service, driver](QString sessionId,
                                                                       QString ptid) {
        return service->makeReservation(driver, sessionId, ptid);
    };
    // A reservation already under way keeps its own state, and a booking made stays made: the
    // service refuses both without sending anything.
    if (!m_service.isReservationInFlight() && m_bookingState != BookingState::Booked)
        setBookingState(BookingState::Booking);

    std::optional<ReservationResponse> answer;
    std::exception_ptr failure;
    try {
        answer = co_await withSession<ReservationResponse>(this, send);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (failure) {
        // An unreadable answer after a 2xx is a booking made, not a failure.
        if (onBookingFailed(failure))
            co_return;
        std::rethrow_exception(failure);
    }
    const QString id = answer->confirmationID;
    setReservation(std::move(answer), id);
    m_maybeBookedBefore = false;
    setBookingState(BookingState::Booked);
    Q_EMIT reservationMade();
}

bool CheckoutViewModel::onBookingFailed(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CheckoutError &e) {
        switch (e.kind()) {
        case CheckoutError::Kind::ReservationInFlight:
            // The reservation under way decides the outcome.
            return false;
        case CheckoutError::Kind::AlreadyBooked:
            setBookingState(BookingState::Booked,
                            m_reservation ? QString() : bookingMadeUnreadableMessage());
            return false;
        case CheckoutError::Kind::BookingOutcomeUnknown:
            // The service took the booking; only its confirmation could not be read.
            qCWarning(lcBooking).noquote()
                << "Reservation answer unreadable: POST /makeRes," << errorKind(failure);
            setReservation(std::nullopt, e.confirmationId().value_or(QString()));
            m_maybeBookedBefore = false;
            setBookingState(BookingState::Booked, bookingMadeUnreadableMessage());
            Q_EMIT reservationMade();
            return true;
        default:
            break;
        }
    } catch (...) {
    }
    qCWarning(lcBooking).noquote()
        << "Reservation failed with error: POST /makeRes," << errorKind(failure);
    // The service answers a reservation of a pre-reservation it no longer holds with 409.
    if (isErrorStatus(failure, 409)) {
        setBookingState(BookingState::HoldLapsed, holdLapsedMessage(m_maybeBookedBefore));
    } else if (mayHaveBooked(failure)) {
        // Told "failed", the traveller would book again what may be booked already.
        m_maybeBookedBefore = true;
        setBookingState(BookingState::OutcomeUnknown, bookingOutcomeUnknownMessage());
    } else {
        // A refusal with the service's own answer settles it: nothing was booked.
        if (answeredWithStatus(failure))
            m_maybeBookedBefore = false;
        setBookingState(BookingState::Failed, bookingFailedMessage());
    }
    return false;
}

void CheckoutViewModel::book()
{
    if (!canBook())
        return;
    bookDroppingError();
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
    return m_bookingState == BookingState::HoldLapsed && !m_maybeBookedBefore
           && m_service.hasPreReservation();
}

void CheckoutViewModel::holdAgainAndBook()
{
    if (!canHoldAgain() || m_service.isReservationInFlight())
        return;
    holdAgainDroppingError();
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
    // What the checkout shows is what the last pre-reservation carried: the same again.
    const PreReservationState held = m_service.preReservationState();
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
    if (!isDriverFormValid() || !areTermsAccepted() || m_service.isReservationInFlight()) {
        setBookingState(BookingState::Idle);
        co_return;
    }
    co_await bookDroppingError();
}

} // namespace tarvo
