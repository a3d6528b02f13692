#pragma once

#include "ConsentLinks.h"
#include "ConsentText.h"
#include "DriverDetailsForm.h"
#include "VendorTermsListModel.h"
#include "features/summary/CostsViewModel.h"
#include "models/booking/CheckoutService.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <optional>

namespace tarvo {

// The checkout: the driver being typed and its field errors, the consent boxes, the loyalty
// numbers, the vendor's privacy terms from the pre-reservation, and the booking with its outcome.
// Both booking calls go through the checkout service, which refuses a second reservation while
// one runs and any reservation once the pre-reservation was booked. What a booking leaves
// behind (the booking on its way, a confirmation or a failure not yet seen, a car that may be
// booked) goes to the service's ledger, which outlives this view model and its screens; this
// view model shows it.
class CheckoutViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(tarvo::DriverDetails driver READ driver NOTIFY driverChanged)
    Q_PROPERTY(tarvo::ErrorState *errorState READ errorState CONSTANT)
    Q_PROPERTY(bool isDriverFormValid READ isDriverFormValid NOTIFY isDriverFormValidChanged)

    Q_PROPERTY(bool termsAndConditionChecked READ termsAndConditionChecked WRITE
                   setTermsAndConditionChecked NOTIFY formStateChanged)
    Q_PROPERTY(bool privacyConditionsChecked READ privacyConditionsChecked WRITE
                   setPrivacyConditionsChecked NOTIFY formStateChanged)
    Q_PROPERTY(bool areTermsAccepted READ areTermsAccepted NOTIFY areTermsAcceptedChanged)

    Q_PROPERTY(bool hasVendorTermsAndConditions READ hasVendorTermsAndConditions NOTIFY
                   vendorTermsAndConditionsChanged)
    Q_PROPERTY(tarvo::VendorTermsAndConditions vendorTermsAndConditions READ
                   vendorTermsAndConditionsValue NOTIFY vendorTermsAndConditionsChanged)
    Q_PROPERTY(
        bool showsPrivacyConsent READ showsPrivacyConsent NOTIFY vendorTermsAndConditionsChanged)

    Q_PROPERTY(QString vendorName READ vendorName WRITE setVendorName NOTIFY vendorNameChanged)
    Q_PROPERTY(QString termsText READ termsText NOTIFY consentTextsChanged)
    Q_PROPERTY(QString privacyText READ privacyText NOTIFY consentTextsChanged)
    Q_PROPERTY(tarvo::CostsViewModel *costsViewModel READ costsViewModel WRITE setCostsViewModel
                   NOTIFY costsViewModelChanged)
    Q_PROPERTY(tarvo::VendorTermsListModel *vendorTermsModel READ vendorTermsModel CONSTANT)

    Q_PROPERTY(
        tarvo::LoyaltyAccounts loyaltyAccounts READ loyaltyAccounts NOTIFY loyaltyAccountsChanged)
    Q_PROPERTY(QString partnerLoyaltyNumber READ partnerLoyaltyNumber WRITE setPartnerLoyaltyNumber
                   NOTIFY loyaltyAccountsChanged)
    Q_PROPERTY(QString supplierLoyaltyNumber READ supplierLoyaltyNumber WRITE
                   setSupplierLoyaltyNumber NOTIFY loyaltyAccountsChanged)

    Q_PROPERTY(BookingState bookingState READ bookingState NOTIFY bookingStateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY bookingStateChanged)
    Q_PROPERTY(QString bookingMessage READ bookingMessage NOTIFY bookingStateChanged)
    Q_PROPERTY(bool canBook READ canBook NOTIFY canBookChanged)
    Q_PROPERTY(bool hasReservation READ hasReservation NOTIFY reservationChanged)
    Q_PROPERTY(
        tarvo::ReservationResponse reservation READ reservationValue NOTIFY reservationChanged)
    Q_PROPERTY(QString confirmationId READ confirmationId NOTIFY reservationChanged)
    Q_PROPERTY(bool canHoldAgain READ canHoldAgain NOTIFY canHoldAgainChanged)
    Q_PROPERTY(tarvo::CheckoutViewModel::WayOn wayOn READ wayOn NOTIFY wayOnChanged)
    // The confirmation of the booking made has been put on screen; a new pre-reservation clears
    // it.
    Q_PROPERTY(bool bookingShown READ bookingShown WRITE setBookingShown NOTIFY bookingShownChanged)
    // A booking made whose confirmation has not been on screen yet.
    Q_PROPERTY(bool confirmationOwed READ confirmationOwed NOTIFY confirmationOwedChanged)
    // The confirmation owed is on its way to the screen: a journey the traveller sees puts it
    // there. Owed while no journey is seen, it is on its way nowhere, and holds nothing: a host
    // may show the kit where the kit cannot tell, and its traveller must not be held there.
    Q_PROPERTY(bool confirmationComing READ confirmationComing NOTIFY confirmationComingChanged)
    // Whether the traveller may go back from the screens of this checkout (the checkout and the
    // protection options): not while its booking is on its way, nor while its confirmation is
    // on its way to the screen. Shares the signal of confirmationComing, which every change of
    // the booking state announces.
    Q_PROPERTY(bool canLeave READ canLeave NOTIFY confirmationComingChanged)
    // A reservation of this car went out with no answer, and no confirmation of it has come
    // since: the car may be booked already.
    Q_PROPERTY(bool mayBeBooked READ mayBeBooked NOTIFY mayBeBookedChanged)
    // Said in a view whose traveller was told the car may be booked, or waited for another
    // booking of it that was made, until a booking of it is made there, once a confirmation of
    // the car has come: that the car is booked, and the booking's ID. Empty otherwise, and while
    // this checkout's booking is on its way or made.
    Q_PROPERTY(QString knownBookedMessage READ knownBookedMessage NOTIFY knownBookedChanged)
    // The car this checkout books, for the same place and dates whichever search found it (see
    // CheckoutDisplay::carKey). Without one the checkout is a car of its own.
    Q_PROPERTY(QString car READ car WRITE setCar NOTIFY carChanged)
    // The checkout screen is in front of the traveller: an outcome shown now is seen.
    Q_PROPERTY(bool isShown READ isShown WRITE setIsShown NOTIFY isShownChanged)
    // The journey that shows this checkout: the booking's confirmation goes there first.
    Q_PROPERTY(QObject *journey READ journey WRITE setJourney NOTIFY journeyChanged)
    // The view whose traveller this checkout tells what it knows of the car (the TarvoView the
    // journey fills): it outlives the journey, which a change of flow builds anew. Without one,
    // the journey stands for it.
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)

public:
    enum class BookingState {
        Idle,              // nothing booked yet
        Booking,           // a reservation (or holding the car again for one) is under way
        Booked,            // the service took the booking (its answer may have been unreadable)
        Failed,            // the service refused the last reservation; booking may be tried again
        OutcomeUnknown,    // the last reservation went out and no answer came: it may be booked
        HoldLapsed,        // the service no longer holds the car; holdAgainAndBook() goes on
        Waiting,           // another booking is on its way; nothing was sent
        AskingToBookAgain, // the car may be booked already: the next book() sends, nothing yet
        AskingToHoldAgain, // the same, once the hold lapsed: the next holdAgainAndBook() holds
    };
    Q_ENUM(BookingState)

    // What the checkout offers the traveller to go on with, one thing in every booking state:
    // a state without a way on here says that the way on is back.
    enum class WayOn {
        OfferBook,      // Book (or "Book again", as the answer to the question)
        OfferHoldAgain, // "Hold again and book"
        OfferWayBack,   // the hint to go back and hold the car again: nothing to press here
    };
    Q_ENUM(WayOn)

    // Books through the shared checkout service, and keeps what it leaves behind in its ledger.
    explicit CheckoutViewModel(QObject *parent = nullptr);
    CheckoutViewModel(CheckoutService &service, QObject *parent = nullptr);
    ~CheckoutViewModel() override;

    const DriverDetails &driver() const { return m_driver; }
    ErrorState *errorState() const { return m_errorState; }
    bool isDriverFormValid() const;

    const FormState &formState() const { return m_formState; }
    bool termsAndConditionChecked() const { return m_formState.termsAndConditionChecked; }
    void setTermsAndConditionChecked(bool checked);
    bool privacyConditionsChecked() const { return m_formState.privacyConditionsChecked; }
    void setPrivacyConditionsChecked(bool checked);
    bool areTermsAccepted() const;

    const std::optional<VendorTermsAndConditions> &vendorTermsAndConditions() const
    {
        return m_vendorTerms;
    }
    bool hasVendorTermsAndConditions() const { return m_vendorTerms.has_value(); }
    VendorTermsAndConditions vendorTermsAndConditionsValue() const
    {
        return m_vendorTerms.value_or(VendorTermsAndConditions());
    }
    // The privacy box is asked for whenever the vendor opts in, with or without a document.
    bool showsPrivacyConsent() const { return m_vendorTerms && m_vendorTerms->privacyPolicyOptIn; }

    QString vendorName() const { return m_vendorName; }
    void setVendorName(const QString &name);
    QList<ConsentRun> termsRuns() const;
    QList<ConsentRun> privacyRuns() const;
    QString termsText() const { return styledText(termsRuns()); }
    QString privacyText() const { return styledText(privacyRuns()); }
    CostsViewModel *costsViewModel() const { return m_costs; }
    void setCostsViewModel(CostsViewModel *costs);
    VendorTermsListModel *vendorTermsModel() const { return m_vendorTermsModel; }

    const LoyaltyAccounts &loyaltyAccounts() const { return m_loyaltyAccounts; }
    QString partnerLoyaltyNumber() const { return m_loyaltyAccounts.partnerLoyalty.value; }
    void setPartnerLoyaltyNumber(const QString &number);
    QString supplierLoyaltyNumber() const { return m_loyaltyAccounts.supplierLoyalty.value; }
    void setSupplierLoyaltyNumber(const QString &number);

    BookingState bookingState() const { return m_bookingState; }
    bool isLoading() const { return m_bookingState == BookingState::Booking; }
    QString bookingMessage() const { return m_bookingMessage.toString(); }
    bool canBook() const;
    const std::optional<ReservationResponse> &reservation() const { return m_reservation; }
    bool hasReservation() const { return m_reservation.has_value(); }
    ReservationResponse reservationValue() const
    {
        return m_reservation.value_or(ReservationResponse());
    }
    QString confirmationId() const { return m_confirmationId; }

    // The driver form's access to one field, and its check when the field is left: the name
    // rules read the name held in the driver, the others `value`.
    Q_INVOKABLE QString fieldText(tarvo::DriverForm::DriverDetailsField field) const;
    Q_INVOKABLE void setFieldText(tarvo::DriverForm::DriverDetailsField field, const QString &text);
    Q_INVOKABLE void validate(tarvo::DriverForm::DriverDetailsField field, const QString &value);
    Q_INVOKABLE QString fieldLabel(tarvo::DriverForm::DriverDetailsField field) const;

    // A tap on a link of the consent texts. The four in-kit addresses ask for a document or the
    // vendor's list of documents; any other address does nothing.
    Q_INVOKABLE void openConsentLink(const QString &address);
    // A row of the vendor's terms list, by position.
    Q_INVOKABLE void selectVendorDocument(int row);

    // "/preRes" for the chosen offer. On success the vendor's privacy terms are kept; a failure
    // changes nothing and is rethrown.
    QCoro::Task<> preReservation(QString referenceAvail, std::optional<QString> reference,
                                 QList<Extra> extras, double totalAmount);
    // The same for a screen: the outcome arrives as preReservationFinished(). `reference` is the
    // chosen bundle's rate reference as a string, or null for none.
    Q_INVOKABLE void continueToCheckout(const QString &referenceAvail, const QVariant &reference,
                                        const QVariantList &extras, double totalAmount);

    // "/makeRes" for the driver as it stands now. Returns once booked (also when the service
    // took the booking but its answer was unreadable); otherwise rethrows.
    QCoro::Task<> makeReservation();
    // The book button: does nothing unless booking is possible; the outcome shows in the state.
    // While the car may be booked already, or the traveller of this view was told so, or of a
    // booking of it, and has not answered since (whatever another view's confirmation settled
    // meanwhile), the first call only asks (AskingToBookAgain) and a later one sends; one that
    // follows the question too closely to have been decided on after reading it (the second tap
    // of a double tap, a held key) does nothing.
    Q_INVOKABLE void book();
    // Tests only: the pause after the question within which book() does nothing (1 s unless
    // told; nullopt restores it).
    static void setBookAgainPause(std::optional<std::chrono::milliseconds> pause);
    // Once the hold has lapsed: holds the same offer with the same choices and total again, as
    // the last pre-reservation asked, and books it when the driver and consent still stand.
    // Does nothing unless canHoldAgain. Asks first as book() does (AskingToHoldAgain).
    Q_INVOKABLE void holdAgainAndBook();
    bool canHoldAgain() const;
    WayOn wayOn() const;
    bool bookingShown() const { return m_bookingShown; }
    void setBookingShown(bool shown);
    bool confirmationOwed() const
    {
        return m_bookingState == BookingState::Booked && !m_bookingShown;
    }
    bool confirmationComing() const { return confirmationOwed() && m_ledger.isAnyJourneyShown(); }
    bool canLeave() const { return !isLoading() && !confirmationComing(); }
    bool mayBeBooked() const;
    // Whether Book and "Hold again and book" ask before they send: the car may be booked, or
    // the traveller of this view was told so, or of a booking of it, and has not answered.
    Q_INVOKABLE bool asksFirst() const;
    QString knownBookedMessage() const;
    QString car() const { return m_car; }
    void setCar(const QString &car);
    bool isShown() const { return m_isShown; }
    void setIsShown(bool shown);
    QObject *journey() const { return m_journey; }
    void setJourney(QObject *journey);
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    // How this checkout's last booking ended is in front of the traveller, on a screen other
    // than the checkout: it is no longer owed.
    Q_INVOKABLE void outcomeSeen();

Q_SIGNALS:
    void driverChanged();
    void isDriverFormValidChanged();
    void formStateChanged();
    void areTermsAcceptedChanged();
    void vendorTermsAndConditionsChanged();
    void vendorNameChanged();
    void consentTextsChanged();
    void costsViewModelChanged();
    void loyaltyAccountsChanged();
    void bookingStateChanged();
    void canBookChanged();
    void reservationChanged();
    void bookingShownChanged();
    void confirmationOwedChanged();
    void confirmationComingChanged();
    void mayBeBookedChanged();
    void knownBookedChanged();
    void canHoldAgainChanged();
    void wayOnChanged();
    void carChanged();
    void isShownChanged();
    void journeyChanged();
    void viewChanged();

    // A document to show, and the vendor's list of terms documents to show.
    void documentRequested(const tarvo::PrivacyTerms &document);
    void vendorLinksRequested();
    void preReservationFinished(bool succeeded);
    // The service took the booking; `hasReservation` tells whether its answer can be shown.
    void reservationMade();

private:
    void setBookingState(BookingState state, KitText message = {});
    void setReservation(std::optional<ReservationResponse> reservation, QString confirmationId);
    void refreshVendorDocuments();
    // The key the ledger knows this checkout's car by.
    QString carKey() const;
    // Whom the ledger keeps what this checkout told its traveller for: its view, its journey
    // without one, or itself when no journey shows it.
    const QObject *toldView() const;
    // Says, while nothing settles the booking here, that the car may be booked already.
    void refreshDoubt();
    // The first call of an action that asks first puts the question (`asking`) and returns
    // false; a later one returns true, the traveller's answer; one on the question's heels
    // neither asks nor answers.
    bool answered(BookingState asking);
    QCoro::Task<> bookDroppingError();
    QCoro::Task<> holdAgainDroppingError();
    QCoro::Task<> preReserveDroppingError(QString referenceAvail, std::optional<QString> reference,
                                          QList<Extra> extras, double totalAmount);

    CheckoutService &m_service;
    BookingLedger &m_ledger;
    DriverDetails m_driver;
    ErrorState *m_errorState;
    FormState m_formState;
    std::optional<VendorTermsAndConditions> m_vendorTerms;
    QString m_vendorName;
    QPointer<CostsViewModel> m_costs;
    VendorTermsListModel *m_vendorTermsModel;
    LoyaltyAccounts m_loyaltyAccounts;
    BookingState m_bookingState = BookingState::Idle;
    // Made at every ask: the message on screen follows a change of language.
    KitText m_bookingMessage;
    std::optional<ReservationResponse> m_reservation;
    QString m_confirmationId;
    bool m_lastCanBook = false;
    bool m_bookingShown = false;
    bool m_isShown = false;
    QString m_car;
    QPointer<QObject> m_journey;
    QPointer<QObject> m_view;
    // A key of its own for a checkout that was told no car.
    QString m_ownKey;
    // What this checkout's last successful pre-reservation held, and its generation at the
    // service: a later one of another checkout must not be booked from here.
    PreReservationState m_held;
    quint64 m_hold = 0;
    // This checkout's last booking attempt in the ledger, and the booking it made.
    quint64 m_attempt = 0;
    QPointer<BookingConfirmation> m_confirmation;
    // Since when the traveller has been asked whether to book a car that may be booked already.
    QElapsedTimer m_askedToBookAgain;
};

} // namespace tarvo
