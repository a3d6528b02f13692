/*
 * Drives a CheckoutViewModel the way the driver form does and checks what it reports back. Writing
 * and validating are separate steps: setFieldText changes the driver, while validate adds or
 * removes that field's entry in errorState. isDriverFormValid depends on both, as it needs a
 * driver that passes the rules and an errorState without entries. The remaining tests cover the
 * change signals, the label and message tables, and the loyalty numbers, which stay outside
 * validation.
 */
#include "features/checkout/CheckoutViewModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;

using Field = DriverDetailsField;
using Message = DriverDetailsFormErrorMessage;

// Lets the optional message be stored as a test data column. The macro specialises a Qt template,
// so it stands at global scope, with the full type name, ahead of the first use.
Q_DECLARE_METATYPE(std::optional<tarvo::DriverDetailsFormErrorMessage>)

namespace {

// A checkout whose driver passes every rule.
void fillValidDriver(CheckoutViewModel &checkout)
{
    // Only writes and never validates, so it leaves the error entries as they are. Tests can
    // therefore start from a valid driver with no messages.
    checkout.setFieldText(Field::FirstName, u"Anne"_s);
    checkout.setFieldText(Field::LastName, u"Byrne"_s);
    checkout.setFieldText(Field::Email, u"anne@example.ie"_s);
    checkout.setFieldText(Field::DialingCode, u"353"_s);
    checkout.setFieldText(Field::PhoneNo, u"871234567"_s);
}

} // namespace

// Holds no state of its own; each test that needs a view model builds a fresh one, so entries and
// signals cannot leak from one test into another.
class TestDriverDetailsForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validationPerField_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Message>>("expected");
        QTest::addColumn<QString>("shown");

        // An empty optional means that the field has no entry, and such rows expect an empty
        // message text with it.
        const std::optional<Message> passes;
        const QString firstName = u"Enter a first name."_s;
        const QString lastName = u"Enter a last name."_s;
        const QString email = u"Enter a valid email address."_s;
        const QString phone = u"Enter a valid contact number."_s;
        const auto row = [](const char *name, Field field, const QString &text,
                            std::optional<Message> expected, const QString &shown) {
            QTest::newRow(name) << field << text << expected << shown;
        };
        // A name needs at least one letter and may hold nothing but unaccented letters, so
        // "Anne-Marie" and "Zoë" both fail. An empty name gives the same Invalid message as a
        // malformed one, not the Required variant.
        row("first name: letters", Field::FirstName, u"Anne"_s, passes, {});
        row("first name: empty", Field::FirstName, u""_s, Message::InvalidFirstName, firstName);
        row("first name: hyphen", Field::FirstName, u"Anne-Marie"_s, Message::InvalidFirstName,
            firstName);
        row("first name: space", Field::FirstName, u"Anne Marie"_s, Message::InvalidFirstName,
            firstName);
        row("first name: apostrophe", Field::FirstName, u"O'Neill"_s, Message::InvalidFirstName,
            firstName);
        row("first name: digit", Field::FirstName, u"Anne2"_s, Message::InvalidFirstName,
            firstName);
        row("first name: accent", Field::FirstName, u"Zoë"_s, Message::InvalidFirstName, firstName);
        row("last name: letters", Field::LastName, u"Byrne"_s, passes, {});
        row("last name: empty", Field::LastName, u""_s, Message::InvalidLastName, lastName);
        // The text is not trimmed before the check, so a single trailing blank is enough to fail.
        // The same holds for the email address further down.
        row("last name: trailing blank", Field::LastName, u"Byrne "_s, Message::InvalidLastName,
            lastName);
        // Covers the accepted characters in one address: dot, underscore, percent, plus and hyphen
        // before the @, then a hyphen and several dots in the domain.
        row("email: lower case", Field::Email, u"anne.b_1%x+y-z@mail-host.example.ie"_s, passes,
            {});
        row("email: upper case", Field::Email, u"ANNE@EXAMPLE.IE"_s, passes, {});
        // The last part of the domain needs more than one letter: ".i" fails where ".ie" passes.
        row("email: one-letter end", Field::Email, u"anne@example.i"_s, Message::InvalidEmail,
            email);
        row("email: no dot in domain", Field::Email, u"anne@example"_s, Message::InvalidEmail,
            email);
        row("email: blank inside", Field::Email, u"anne @example.ie"_s, Message::InvalidEmail,
            email);
        row("email: trailing blank", Field::Email, u"anne@example.ie "_s, Message::InvalidEmail,
            email);
        row("email: empty", Field::Email, u""_s, Message::InvalidEmail, email);
        row("phone: digits", Field::PhoneNo, u"0871234567"_s, passes, {});
        // There is no upper limit on the length; 40 digits pass.
        row("phone: many digits", Field::PhoneNo, QString(40, u'9'), passes, {});
        // Digits of other scripts count as digits here, whereas the name rule turns down an
        // accented letter.
        row("phone: other script's digits", Field::PhoneNo, u"٠١٢٣"_s, passes, {});
        // A plus sign fails because only digits are accepted; the country part has its own field,
        // which takes any text.
        row("phone: plus", Field::PhoneNo, u"+353871234567"_s, Message::InvalidPhoneNo, phone);
        row("phone: inner blank", Field::PhoneNo, u"087 1234567"_s, Message::InvalidPhoneNo, phone);
        row("phone: dash", Field::PhoneNo, u"087-1234567"_s, Message::InvalidPhoneNo, phone);
        row("phone: empty", Field::PhoneNo, u""_s, Message::InvalidPhoneNo, phone);
        // The fields from here on have no rule, so neither empty text nor odd characters create an
        // entry.
        row("dialing code: anything", Field::DialingCode, u"+3 53x"_s, passes, {});
        row("address: anything", Field::AddressLine1, u""_s, passes, {});
        row("city: anything", Field::City, u"!!"_s, passes, {});
        row("state: anything", Field::State, u""_s, passes, {});
        row("post code: anything", Field::PostCode, u"D02 X285"_s, passes, {});
        row("flight: anything", Field::FlightDetail, u"EI 123"_s, passes, {});
    }

    // The form writes the field, then validates it with the same text when it is left.
    void validationPerField()
    {
        QFETCH(Field, field);
        QFETCH(QString, text);
        QFETCH(std::optional<Message>, expected);
        QFETCH(QString, shown);

        CheckoutViewModel checkout;
        // The write has to come first, because the name rules look at the driver and not at the
        // text given to validate.
        checkout.setFieldText(field, text);
        checkout.validate(field, checkout.fieldText(field));
        QCOMPARE(checkout.errorState()->error(field), expected);
        QCOMPARE(checkout.errorState()->message(field), shown);
        // The view model is new, so the total also proves that validating one field created no
        // entry for another.
        QCOMPARE(checkout.errorState()->count(), expected ? 1 : 0);
    }

    void namesAreReadFromTheDriverNotTheValue()
    {
        CheckoutViewModel checkout;
        checkout.setFieldText(Field::FirstName, u"Anne"_s);
        // The text passed in would fail, but the driver holds "Anne", so no error appears. The
        // last name below shows the reverse: "Byrne" is passed in, yet the stored "Mc Gee" fails
        // because of its blank. A caller that validates a name before writing it would judge the
        // old one.
        checkout.validate(Field::FirstName, u"not a name"_s);
        QVERIFY(!checkout.errorState()->error(Field::FirstName));
        checkout.setFieldText(Field::LastName, u"Mc Gee"_s);
        checkout.validate(Field::LastName, u"Byrne"_s);
        QCOMPARE(checkout.errorState()->error(Field::LastName), Message::InvalidLastName);
    }

    // An error stays until its own field is validated again; other fields never touch it.
    void errorsBelongToTheirField()
    {
        CheckoutViewModel checkout;
        fillValidDriver(checkout);
        checkout.setFieldText(Field::Email, u"anne@"_s);
        checkout.validate(Field::Email, checkout.fieldText(Field::Email));
        // Unlike the names, the phone number is judged by the text passed in: the driver still
        // holds valid digits, yet "x" creates an entry. Together with the email this makes two.
        checkout.validate(Field::PhoneNo, u"x"_s);
        QCOMPARE(checkout.errorState()->count(), 2);

        // Writing a corrected text does not remove the entry; only validating the email again
        // does.
        checkout.setFieldText(Field::Email, u"anne@example.ie"_s);
        checkout.validate(Field::FirstName, checkout.fieldText(Field::FirstName));
        // The dialing code has no rule, so validating it passes, and that success must not clear
        // the entries of other fields.
        checkout.validate(Field::DialingCode, u"353"_s);
        QCOMPARE(checkout.errorState()->error(Field::Email), Message::InvalidEmail);
        QVERIFY(!checkout.isDriverFormValid()); // corrected, not yet validated again

        checkout.validate(Field::Email, checkout.fieldText(Field::Email));
        QVERIFY(!checkout.errorState()->error(Field::Email));
        // Clearing the email's entry leaves the phone's entry in place.
        QCOMPARE(checkout.errorState()->error(Field::PhoneNo), Message::InvalidPhoneNo);
    }

    // A failing field loses its entry and gets it back: two announced changes, so the book
    // button follows every message shown.
    void everyChangeOfTheErrorsIsAnnounced()
    {
        CheckoutViewModel checkout;
        fillValidDriver(checkout);
        // The spies are created after the driver is filled in, so the changes made by those writes
        // are not counted.
        QSignalSpy errors(checkout.errorState(), &ErrorState::fieldErrorsChanged);
        QSignalSpy validity(&checkout, &CheckoutViewModel::isDriverFormValidChanged);
        // No entry exists yet, so the first failure is a single change: the entry is added.
        checkout.validate(Field::PhoneNo, u"+1"_s);
        QCOMPARE(errors.count(), 1);
        // The old entry is removed and a new one added, which takes the count from 1 to 3 although
        // the message ends up the same.
        checkout.validate(Field::PhoneNo, u"+1"_s);
        QCOMPARE(errors.count(), 3);
        // The stored phone number is still valid, so validity follows the entry alone: false when
        // it is added, true when it is removed, false when it is added again.
        QCOMPARE(validity.count(), 3);
        checkout.validate(Field::City, u"Dublin"_s); // no entry, nothing changes
        QCOMPARE(errors.count(), 3);
    }

    void formValidityNeedsTheRulesAndNoErrors()
    {
        CheckoutViewModel checkout;
        QVERIFY(!checkout.isDriverFormValid()); // the form starts empty
        QCOMPARE(checkout.driver().firstName, QString());
        // The city starts as an optional that holds an empty string; an optional without a value
        // would not compare equal.
        QCOMPARE(checkout.driver().city, std::optional<QString>(QString()));
        QVERIFY(checkout.driver() != DriverDetails::sample());

        fillValidDriver(checkout);
        QVERIFY(checkout.isDriverFormValid());
        // The blank breaks the name rule at once, without a call to validate. The form turns
        // invalid while the error count stays 0, so no message appears while the user is still
        // typing.
        checkout.setFieldText(Field::FirstName, u"Anne Marie"_s); // typed, not yet left
        QVERIFY(!checkout.isDriverFormValid());
        QCOMPARE(checkout.errorState()->count(), 0);
    }

    void labels()
    {
        QStringList labels;
        // Comparing the whole list checks the order in which the fields are delivered as well as
        // their wording.
        for (Field field : allDriverDetailsFields())
            labels.append(label(field));
        QCOMPARE(labels, (QStringList{u"First name"_s, u"Last name"_s, u"Email"_s,
                                      u"Dialing code"_s, u"Contact number"_s, u"City"_s, u"City"_s,
                                      u"State"_s, u"Post code"_s, u"Flight number"_s}));
    }

    void messages_data()
    {
        QTest::addColumn<Message>("message");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("text");
        const auto row = [](Message message, const QString &raw, const QString &text) {
            // The raw value also serves as the row's name, so a failure report shows which message
            // is affected.
            QTest::newRow(qPrintable(raw)) << message << raw << text;
        };
        // The Invalid and Required variants of a name share one text and differ only in the raw
        // value, so the text cannot identify the message. For email and phone the two texts
        // differ.
        row(Message::InvalidFirstName, u"invalidFirstName"_s, u"Enter a first name."_s);
        row(Message::FirstNameRequired, u"firstNameRequired"_s, u"Enter a first name."_s);
        row(Message::InvalidLastName, u"invalidLastName"_s, u"Enter a last name."_s);
        row(Message::LastNameRequired, u"lastNameRequired"_s, u"Enter a last name."_s);
        row(Message::InvalidEmail, u"invalidEmail"_s, u"Enter a valid email address."_s);
        row(Message::EmailRequired, u"emailRequired"_s, u"Enter an email."_s);
        row(Message::PhoneNoRequired, u"phoneNoRequired"_s, u"Enter a contact number."_s);
        row(Message::InvalidPhoneNo, u"invalidPhoneNo"_s, u"Enter a valid contact number."_s);
        row(Message::AddressRequired, u"addressRequired"_s, u"Enter an address."_s);
        row(Message::CityRequired, u"cityRequired"_s, u"Enter a city."_s);
        row(Message::StateRequired, u"stateRequired"_s, u"Enter a state."_s);
        row(Message::PostCodeRequired, u"postCodeRequired"_s, u"Enter a post code."_s);
    }

    void messages()
    {
        QFETCH(Message, message);
        QFETCH(QString, raw);
        QFETCH(QString, text);
        QCOMPARE(localizedMessage(message), text);
        QCOMPARE(rawValue(message), raw);
        // Reading the raw value back has to give the same message, so the two conversions must be
        // changed together.
        QCOMPARE(messageFromRawValue(raw), message);
    }

    void unknownRawValueGivesNoMessage()
    {
        // Matching is case-sensitive: this differs from a known raw value only in its first letter
        // and is still unknown. Empty and unlisted values give no message either, rather than a
        // default one.
        QCOMPARE(messageFromRawValue(u"InvalidFirstName"_s), std::nullopt);
        QCOMPARE(messageFromRawValue(u""_s), std::nullopt);
        QCOMPARE(messageFromRawValue(u"invalidFlight"_s), std::nullopt);
    }

    // Loyalty numbers are kept as typed: no pattern decides anything, so no service pattern is
    // ever run on them, and they never touch the form's validity or its messages.
    void loyaltyNumbersAreKeptAsTyped()
    {
        CheckoutViewModel checkout;
        fillValidDriver(checkout);
        QSignalSpy loyalty(&checkout, &CheckoutViewModel::loyaltyAccountsChanged);
        // A leading blank, an inner blank, a hyphen and more than 5000 characters must all
        // survive, so the number is neither trimmed nor cut.
        const QString odd = u" AB-12 34 "_s + QString(5000, u'a');
        checkout.setPartnerLoyaltyNumber(odd);
        // This reads like a regular expression with nested repeats, but it is stored as plain text
        // like any other number.
        checkout.setSupplierLoyaltyNumber(u"(((a+)+)+)$"_s);
        // Each setter announces its change once, so two writes give two signals.
        QCOMPARE(loyalty.count(), 2);
        QCOMPARE(checkout.loyaltyAccounts().partnerLoyalty.value, odd);
        QCOMPARE(checkout.loyaltyAccounts().supplierLoyalty.value, u"(((a+)+)+)$"_s);
        QVERIFY(!checkout.loyaltyAccounts().partnerLoyalty.disabled);
        QVERIFY(checkout.isDriverFormValid());
        QCOMPARE(checkout.errorState()->count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDriverDetailsForm)
#include "tst_driverdetailsform.moc"
