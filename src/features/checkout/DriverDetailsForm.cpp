/*
 * Reads, writes, labels and checks the driver's details one field at a time, chosen by enumerator,
 * and keeps the errors found. Two constant tables hold the texts of fields and messages, indexed
 * by enumerator value. Reading and writing share two lookups that return a pointer to the member,
 * one for plain strings and one for optional ones. checkField only returns its finding; the caller
 * stores it in an ErrorState or removes it there, and ErrorState gets the text from
 * localizedMessage.
 */
#include "DriverDetailsForm.h"

#include "StringRules.h"
#include "shell/Localized.h"

#include <QMetaEnum>

#include <array>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// A translation key with its English text. A null key marks a text that is not looked up, which
// only label() allows for; localizedMessage passes the key on unchecked.
struct LocalizedText
{
    const char *key;
    const char *english;
};

// The address line has no label of its own: it shares the city's, as the address rows are
// shown only with prepayment, which the checkout never asks for.
constexpr std::array<LocalizedText, 10> kLabels{{
    {"checkoutPageDriverDetailsFirstNameLabel", "First name"},
    {"checkoutPageDriverDetailsLastNameLabel", "Last name"},
    {"checkoutPageDriverDetailsEmailLabel", "Email"},
    {nullptr, "Dialing code"},
    {"checkoutPageDriverDetailsPhoneNumberLabel", "Contact number"},
    {"checkoutPageDriverDetailsAddressCityLabel", "City"},
    {"checkoutPageDriverDetailsAddressCityLabel", "City"},
    {"checkoutPageDriverDetailsAddressStateLabel", "State"},
    {"checkoutPageDriverDetailsAddressPostCodeLabel", "Post code"},
    {"checkoutPageDriverFlightDetailsLabel", "Flight number"},
}};

// The position is the enumerator's value, so the order must follow DriverDetailsFormErrorMessage;
// swapped rows would still compile and show the wrong text. The size also bounds the search in
// messageFromRawValue.
constexpr std::array<LocalizedText, 12> kMessages{{
    {"validationFirstNameRequired", "Enter a first name."},
    {"validationFirstNameRequired", "Enter a first name."},
    {"validationLastNameRequired", "Enter a last name."},
    {"validationLastNameRequired", "Enter a last name."},
    {"validationEmailInvalid", "Enter a valid email address."},
    {"validationEmailRequired", "Enter an email."},
    {"validationPhoneNumberRequired", "Enter a contact number."},
    {"validationPhoneNumberInvalid", "Enter a valid contact number."},
    {"validationAddressLineRequired", "Enter an address."},
    {"validationCityTypeRequired", "Enter a city."},
    {"validationStateTypeRequired", "Enter a state."},
    {"validationPostCodeRequired", "Enter a post code."},
}};

// A template so that one switch serves both const and mutable drivers: the return type takes its
// constness from the argument. Null means the field is not an optional member.
template<typename Driver>
auto optionalField(Driver &driver, DriverDetailsField field) -> decltype(&driver.city)
{
    switch (field) {
    case DriverDetailsField::AddressLine1:
        return &driver.addressLine1;
    case DriverDetailsField::City:
        return &driver.city;
    case DriverDetailsField::State:
        return &driver.state;
    case DriverDetailsField::PostCode:
        return &driver.postCode;
    case DriverDetailsField::FlightDetail:
        return &driver.flightDetail;
    default:
        return nullptr;
    }
}

// The counterpart for members that are plain strings. A field belongs in just one of the two
// switches, as callers try this one first and the other on null.
template<typename Driver>
auto requiredField(Driver &driver, DriverDetailsField field) -> decltype(&driver.firstName)
{
    switch (field) {
    case DriverDetailsField::FirstName:
        return &driver.firstName;
    case DriverDetailsField::LastName:
        return &driver.lastName;
    case DriverDetailsField::Email:
        return &driver.email;
    case DriverDetailsField::DialingCode:
        return &driver.dialingCode;
    case DriverDetailsField::PhoneNo:
        return &driver.phoneNo;
    default:
        return nullptr;
    }
}

bool isValidName(const QString &name)
{
    return !name.isEmpty() && !StringRules::containsNonLetters(name);
}

} // namespace

const QList<DriverDetailsField> &allDriverDetailsFields()
{
    // Built once, at the first call. The length comes from the label table, so a new field appears
    // here only after its label is added, and the enumerators must run from 0 without gaps.
    static const QList<DriverDetailsField> fields = [] {
        QList<DriverDetailsField> all;
        for (std::size_t i = 0; i < kLabels.size(); ++i)
            all.append(DriverDetailsField(i));
        return all;
    }();
    return fields;
}

QString label(DriverDetailsField field)
{
    // Looked up at every ask, not kept: the kit's language may change while it runs.
    const auto index = std::size_t(field);
    if (index >= kLabels.size())
        return {};
    const LocalizedText &text = kLabels[index];
    // The dialing code has no key, so its English label is used in every language.
    return text.key ? Localized::text(text.key, text.english) : QString::fromLatin1(text.english);
}

QString fieldText(const DriverDetails &driver, DriverDetailsField field)
{
    if (const QString *text = requiredField(driver, field))
        return *text;
    // An absent value and a stored empty string both read as empty text here.
    if (const std::optional<QString> *text = optionalField(driver, field))
        return text->value_or(QString());
    return {};
}

void setFieldText(DriverDetails &driver, DriverDetailsField field, const QString &text)
{
    // Writing to an optional field always leaves it holding a value, even for empty text; it is
    // never reset to absent. A field that neither lookup knows is ignored.
    if (QString *required = requiredField(driver, field))
        *required = text;
    else if (std::optional<QString> *optional = optionalField(driver, field))
        *optional = text;
}

QString localizedMessage(DriverDetailsFormErrorMessage message)
{
    const auto index = std::size_t(message);
    if (index >= kMessages.size())
        return {};
    return Localized::text(kMessages[index].key, kMessages[index].english);
}

QString rawValue(DriverDetailsFormErrorMessage message)
{
    // Gives null for a value that is not a declared enumerator, which then yields an empty string.
    // InvalidEmail becomes "invalidEmail".
    const char *key = QMetaEnum::fromType<DriverDetailsFormErrorMessage>().valueToKey(int(message));
    if (!key)
        return {};
    // The enumerators are capitalised for QML; the raw values are the lowerCamelCase names.
    QString name = QString::fromLatin1(key);
    name[0] = name[0].toLower();
    return name;
}

// Compares with each message's raw value in turn, case included, so "InvalidEmail" finds nothing.
// The texts could not serve as identifiers, since several messages share one.
std::optional<DriverDetailsFormErrorMessage> messageFromRawValue(const QString &raw)
{
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        const auto message = DriverDetailsFormErrorMessage(i);
        if (rawValue(message) == raw)
            return message;
    }
    return std::nullopt;
}

// No value means there is nothing to report. Of the messages in the table only the four Invalid
// ones named here are returned, so an empty name also counts as invalid.
std::optional<DriverDetailsFormErrorMessage> checkField(DriverDetailsField field,
                                                        const QString &text)
{
    using Message = DriverDetailsFormErrorMessage;
    switch (field) {
    case DriverDetailsField::FirstName:
        return isValidName(text) ? std::nullopt : std::optional(Message::InvalidFirstName);
    case DriverDetailsField::LastName:
        return isValidName(text) ? std::nullopt : std::optional(Message::InvalidLastName);
    case DriverDetailsField::Email:
        return StringRules::isValidEmail(text) ? std::nullopt
                                               : std::optional(Message::InvalidEmail);
    case DriverDetailsField::PhoneNo:
        // Emptiness is tested separately, so the outcome does not hang on how isDigitsOnly treats
        // an empty string.
        return !text.isEmpty() && StringRules::isDigitsOnly(text)
                   ? std::nullopt
                   : std::optional(Message::InvalidPhoneNo);
    // The dialing code, the address fields and the flight detail are accepted as they are, empty
    // or not.
    default:
        return std::nullopt;
    }
}

std::optional<DriverDetailsFormErrorMessage> ErrorState::error(DriverDetailsField field) const
{
    const auto found = m_errors.constFind(field);
    if (found == m_errors.constEnd())
        return std::nullopt;
    return *found;
}

// A field holds one message, so a new one replaces the old. The signal follows the change, letting
// listeners read the new state, and is sent even if the same message was already stored.
void ErrorState::insert(DriverDetailsField field, DriverDetailsFormErrorMessage message)
{
    m_errors.insert(field, message);
    Q_EMIT fieldErrorsChanged();
}

void ErrorState::remove(DriverDetailsField field)
{
    // Removing a field that has no error stays silent, so clearing repeatedly causes no needless
    // updates.
    if (m_errors.remove(field))
        Q_EMIT fieldErrorsChanged();
}

QString ErrorState::message(DriverDetailsField field) const
{
    // The enumerator is stored rather than its text, so each call looks the text up afresh.
    const auto found = error(field);
    return found ? localizedMessage(*found) : QString();
}

} // namespace tarvo
