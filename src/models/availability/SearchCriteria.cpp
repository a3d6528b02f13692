/*
 * Gives a new search its default values and holds the replaceable clock from which the default
 * dates are computed.
 */
#include "SearchCriteria.h"

#include <QMutex>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

QMutex clockMutex;
SearchCriteria::Clock &clock()
{
    static SearchCriteria::Clock instance;
    return instance;
}

// Calendar days in local time; an instant the calendar cannot reach leaves `from` unchanged.
QDateTime addCalendarDays(const QDateTime &from, int days)
{
    const QDateTime moved = from.addDays(days);
    return moved.isValid() ? moved : from;
}

} // namespace

void SearchCriteria::setClock(Clock clock_)
{
    const QMutexLocker lock(&clockMutex);
    clock() = std::move(clock_);
}

QDateTime SearchCriteria::now()
{
    Clock current;
    {
        // The clock is copied under the lock but called after its release. QMutex is not
        // recursive, so a clock function that itself used now() or setClock() would otherwise
        // deadlock.
        const QMutexLocker lock(&clockMutex);
        current = clock();
    }
    return current ? current() : QDateTime::currentDateTime();
}

SearchCriteria::SearchCriteria()
    : pickupDate(addCalendarDays(now(), 1))
    , pickupTime(u"10:00"_s)
    , dropoffDate(addCalendarDays(now(), 4))
    , dropoffTime(u"10:00"_s)
    , driverAge(30)
    , residency(u"IE"_s)
    , currencyCode(u"EUR"_s)
    , countryCode(u"IE"_s)
{
}

} // namespace tarvo
