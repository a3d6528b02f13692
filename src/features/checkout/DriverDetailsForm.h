#pragma once

#include "models/booking/DriverDetails.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

// The driver form's vocabulary: its fields in display order and the messages it shows.
namespace DriverForm {
Q_NAMESPACE
QML_NAMED_ELEMENT(DriverForm)

enum class DriverDetailsField {
    FirstName,
    LastName,
    Email,
    DialingCode,
    PhoneNo,
    AddressLine1,
    City,
    State,
    PostCode,
    FlightDetail,
};
Q_ENUM_NS(DriverDetailsField)

enum class DriverDetailsFormErrorMessage {
    InvalidFirstName,
    FirstNameRequired,
    InvalidLastName,
    LastNameRequired,
    InvalidEmail,
    EmailRequired,
    PhoneNoRequired,
    InvalidPhoneNo,
    AddressRequired,
    CityRequired,
    StateRequired,
    PostCodeRequired,
};
Q_ENUM_NS(DriverDetailsFormErrorMessage)

} // namespace DriverForm

using DriverDetailsField = DriverForm::DriverDetailsField;
using DriverDetailsFormErrorMessage = DriverForm::DriverDetailsFormErrorMessage;

// The ten fields in the order the form shows them.
const QList<DriverDetailsField> &allDriverDetailsFields();

// The field's label, looked up on every call so that a change of language reaches it; the
// dialing code's label is never translated.
QString label(DriverDetailsField field);

// Reads and writes one field of a driver. An absent optional field reads as empty and is
// created by a write.
QString fieldText(const DriverDetails &driver, DriverDetailsField field);
void setFieldText(DriverDetails &driver, DriverDetailsField field, const QString &text);

// The message's text in the current language, looked up on every call.
QString localizedMessage(DriverDetailsFormErrorMessage message);
// The message's name as written in code ("invalidFirstName"), and back; another text gives none.
QString rawValue(DriverDetailsFormErrorMessage message);
std::optional<DriverDetailsFormErrorMessage> messageFromRawValue(const QString &raw);

// The message a field's rule records for `text`, or none when the text passes or the field has
// no rule.
std::optional<DriverDetailsFormErrorMessage> checkField(DriverDetailsField field,
                                                        const QString &text);

// The recorded error of each field, announced on every change so the form's validity follows.
class ErrorState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the checkout view model")
    Q_PROPERTY(int count READ count NOTIFY fieldErrorsChanged)

public:
    using QObject::QObject;

    const QHash<DriverDetailsField, DriverDetailsFormErrorMessage> &fieldErrors() const
    {
        return m_errors;
    }
    int count() const { return int(m_errors.size()); }
    std::optional<DriverDetailsFormErrorMessage> error(DriverDetailsField field) const;

    void insert(DriverDetailsField field, DriverDetailsFormErrorMessage message);
    void remove(DriverDetailsField field);

    // The text shown under a field: its message, or "" when it has none.
    Q_INVOKABLE QString message(tarvo::DriverForm::DriverDetailsField field) const;

Q_SIGNALS:
    void fieldErrorsChanged();

private:
    QHash<DriverDetailsField, DriverDetailsFormErrorMessage> m_errors;
};

// The two consent check boxes.
struct FormState
{
    bool termsAndConditionChecked = false;
    bool privacyConditionsChecked = false;
    friend bool operator==(const FormState &, const FormState &) = default;
};

} // namespace tarvo
