/*
 * Formats half-hour times and day/month texts with asprintf, whose digits do not follow the
 * locale.
 */
#include "SearchFormats.h"

namespace tarvo {

QStringList SearchFormats::timeSlots()
{
    QStringList slotTexts;
    slotTexts.reserve(48);
    for (int minutes = 0; minutes < 24 * 60; minutes += 30)
        slotTexts.append(QString::asprintf("%02d:%02d", minutes / 60, minutes % 60));
    return slotTexts;
}

QString SearchFormats::dayMonth(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    // Converted first: 23:30 UTC may already be the next day locally.
    const QDate day = date.toLocalTime().date();
    return QString::asprintf("%02d/%02d", day.day(), day.month());
}

} // namespace tarvo
