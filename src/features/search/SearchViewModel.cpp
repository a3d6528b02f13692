/*
 * Holds the search form's state: the location text with its results, and the criteria that the
 * form's setters fill in. Typed text restarts a timer; when it runs out, a long enough text goes
 * to the location search, whose answer fills the location list and the grouped model, or sets the
 * error message on failure. Several searches can be under way at once, and numbering keeps an
 * older answer from replacing a newer one. The configuration supplies the residency name and, when
 * its list lacks the chosen country, the country itself.
 */
#include "SearchViewModel.h"

#include "SearchFormats.h"
#include "models/availability/SearchServices.h"
#include "network/Error.h"
#include "network/Logging.h"
#include "network/NetworkError.h"
#include "shell/ConfigViewModel.h"
#include "shell/SessionGate.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

QCoro::Task<QList<Location>> searchWithService(QString text)
{
    const SessionRequest<QList<Location>> search = [text](QString sessionId, QString ptid) {
        // An empty search code and no kind filter: only the text goes out.
        const std::optional<QString> searchCode = QString();
        const std::optional<QString> typeFilter;
        return SearchServices::shared().searchLocations(text, sessionId, ptid, searchCode,
                                                        typeFilter);
    };
    // Awaiting here, rather than returning the task, keeps `search` alive in this coroutine's
    // frame until the session request is done.
    co_return co_await withSession<QList<Location>>(nullptr, search);
}

} // namespace

SearchViewModel::SearchViewModel(QObject *parent)
    : QObject(parent)
    , m_groups(new LocationGroupsModel(this))
{
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(defaultDebounceMs);
    m_searchTimer.setTimerType(Qt::PreciseTimer);
    // The timer belongs to this object, so a wait still pending when it goes ends with it.
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { runSearchIfNeeded(); });
}

void SearchViewModel::setLocationSearch(LocationSearch search)
{
    m_locationSearch = std::move(search);
}

void SearchViewModel::setSearchedLocationText(const QString &text)
{
    if (text == m_searchedLocationText)
        return;
    m_searchedLocationText = text;
    Q_EMIT searchedLocationTextChanged();
}

void SearchViewModel::searchTextChanged(const QString &text)
{
    setSearchedLocationText(text);
    // Starting a running timer begins the wait anew, so a burst of typing leads to one search,
    // after the last change.
    m_searchTimer.start();
}

// A QCoro task starts at once and runs on when its handle is dropped, so the timer's handler can
// call this without awaiting it.
QCoro::Task<> SearchViewModel::runSearchIfNeeded()
{
    co_await searchIfNeeded();
}

QCoro::Task<> SearchViewModel::searchIfNeeded()
{
    // The text at the moment the wait ends, not the one that started it.
    const QString text = m_searchedLocationText;
    // A text that is too short sends nothing and leaves the locations already found in place.
    if (characterCount(text) < minimumSearchLength)
        co_return;
    co_await fetchLocations(text);
}

QCoro::Task<> SearchViewModel::fetchLocations(QString text)
{
    // The object may be destroyed while the search is suspended; the pointer then reads null, and
    // no member may be touched after the await before checking it.
    QPointer<SearchViewModel> self(this);
    const quint64 search = ++m_lastSearch;
    // The copy keeps the callable alive across the await, even if setLocationSearch() replaces the
    // member meanwhile.
    const LocationSearch locationSearch = m_locationSearch ? m_locationSearch : searchWithService;
    try {
        QList<Location> found = co_await locationSearch(text);
        // With searches 1 and 2 under way, an answer to 2 sets m_shownSearch to 2 and a later
        // answer to 1 is dropped. If 1 answers first it is shown, then replaced by 2.
        if (!self || search < m_shownSearch)
            co_return;
        m_shownSearch = search;
        setLocations(found);
    } catch (...) {
        const QString message = describe(std::current_exception());
        const QString kind = failureKind(std::current_exception());
        if (!self || search < m_shownSearch)
            co_return;
        qCDebug(lcAvailability) << "location search failed:" << kind;
        m_errorMessage = message;
        Q_EMIT errorMessageChanged();
    }
}

void SearchViewModel::setLocations(const QList<Location> &locations)
{
    m_locations = locations;
    // The grouped rows are refreshed before the signal, so its listeners find both in step.
    m_groups->setLocations(m_locations);
    Q_EMIT locationsChanged();
}

void SearchViewModel::setSearchCriteria(const SearchCriteria &criteria)
{
    m_searchCriteria = criteria;
    criteriaUpdated();
}

void SearchViewModel::criteriaUpdated()
{
    Q_EMIT searchCriteriaChanged();
    // The name is looked up from the criteria's country code, so a change to the criteria may
    // change it too.
    Q_EMIT residencyNameChanged();
}

QString SearchViewModel::pickupLocationName() const
{
    return m_searchCriteria.pickupLocation ? m_searchCriteria.pickupLocation->nameText()
                                           : QString();
}

QString SearchViewModel::dropoffLocationName() const
{
    return m_searchCriteria.dropoffLocation ? m_searchCriteria.dropoffLocation->nameText()
                                            : QString();
}

QString SearchViewModel::pickupDateText() const
{
    return SearchFormats::dayMonth(m_searchCriteria.pickupDate);
}

QString SearchViewModel::dropoffDateText() const
{
    return SearchFormats::dayMonth(m_searchCriteria.dropoffDate);
}

void SearchViewModel::setPickupTime(const QString &time)
{
    if (time == m_searchCriteria.pickupTime)
        return;
    m_searchCriteria.pickupTime = time;
    criteriaUpdated();
}

void SearchViewModel::setDropoffTime(const QString &time)
{
    if (time == m_searchCriteria.dropoffTime)
        return;
    m_searchCriteria.dropoffTime = time;
    criteriaUpdated();
}

void SearchViewModel::setDriverAge(qint64 age)
{
    if (age == m_searchCriteria.driverAge)
        return;
    m_searchCriteria.driverAge = age;
    criteriaUpdated();
}

void SearchViewModel::setLocation(const Location &location, bool isDropOff)
{
    if (isDropOff)
        m_searchCriteria.dropoffLocation = location;
    else
        m_searchCriteria.pickupLocation = location;
    criteriaUpdated();
}

void SearchViewModel::setLocationAt(int row, bool isDropOff)
{
    // A row that yields no location leaves the criteria as they were.
    if (const auto location = m_groups->locationAt(row))
        setLocation(*location, isDropOff);
}

void SearchViewModel::clearDropoffLocation()
{
    m_searchCriteria.dropoffLocation.reset();
    criteriaUpdated();
}

void SearchViewModel::setPickupDate(const QDateTime &date)
{
    if (!date.isValid())
        return;
    m_searchCriteria.pickupDate = date;
    criteriaUpdated();
}

void SearchViewModel::setDropoffDate(const QDateTime &date)
{
    if (!date.isValid())
        return;
    m_searchCriteria.dropoffDate = date;
    criteriaUpdated();
}

void SearchViewModel::setResidencyCountryCode(const QString &code)
{
    m_searchCriteria.countryCode = code;
    criteriaUpdated();
    m_searchCriteria.residency = code;
    criteriaUpdated();
}

void SearchViewModel::setConfig(ConfigViewModel *config)
{
    if (config == m_config)
        return;
    // Drops both connections to the former configuration, which could otherwise still change the
    // criteria's country.
    if (m_config)
        disconnect(m_config, nullptr, this, nullptr);
    m_config = config;
    if (m_config) {
        connect(m_config, &ConfigViewModel::configResponseChanged, this,
                &SearchViewModel::adoptConfiguredResidency);
        connect(m_config, &ConfigViewModel::residencyCountryChanged, this,
                &SearchViewModel::adoptConfiguredResidency);
    }
    Q_EMIT configChanged();
    // Run once directly, because the new configuration may already hold its countries and preset.
    adoptConfiguredResidency();
}

QString SearchViewModel::residencyName() const
{
    if (!m_config)
        return {};
    const QList<Country> countries = m_config->countries();
    for (const Country &country : countries) {
        if (country.countryCode == m_searchCriteria.countryCode)
            return country.name;
    }
    // Reached when no listed country has the criteria's code; adoptConfiguredResidency() turns to
    // the same preset, so the name shown and the code sent agree.
    return m_config->residencyCountry() ? m_config->residencyCountry()->name : QString();
}

void SearchViewModel::adoptConfiguredResidency()
{
    // The row falls back to the configuration's preset country when the list lacks the
    // criteria's country; the search must then send that country too, not the one hidden.
    if (m_config && m_config->residencyCountry()) {
        const QList<Country> countries = m_config->countries();
        // A listed choice is kept. With criteria "FR", a list of "DE" and "IT" and the preset
        // "DE", both codes become "DE"; an empty list lists nothing, so the preset is taken then
        // as well.
        const bool listed =
            std::any_of(countries.begin(), countries.end(), [this](const Country &c) {
                return c.countryCode == m_searchCriteria.countryCode;
            });
        if (!listed) {
            const QString code = m_config->residencyCountry()->countryCode;
            m_searchCriteria.countryCode = code;
            m_searchCriteria.residency = code;
            Q_EMIT searchCriteriaChanged();
        }
    }
    // Sent even when the code stays, since a new configuration can give the same code another
    // name.
    Q_EMIT residencyNameChanged();
}

QString SearchViewModel::driverAgeTextChanged(const QString &text)
{
    // Text "345" is cut to "34" and sets the age to 34. An empty text or "4a" comes back as it is
    // and the former age stays.
    const QString kept = firstCharacters(text, 2);
    if (const auto age = parseDriverAge(kept))
        setDriverAge(*age);
    return kept;
}

std::optional<qint64> SearchViewModel::parseDriverAge(const QString &text)
{
    // Checked before converting because toLongLong() by itself skips spaces around the number.
    static const QRegularExpression wholeNumber(u"^[+-]?[0-9]+$"_s);
    if (!wholeNumber.match(text).hasMatch())
        return std::nullopt;
    // Digits alone do not ensure a value: 9223372036854775808 is one above the qint64 range,
    // clears `ok` and gives none.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

int SearchViewModel::characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Counts what a reader sees as one character: a letter followed by a combining accent is two
    // code units but counts once. The finder returns -1 past the end, so an empty text gives 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString SearchViewModel::firstCharacters(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // A position in UTF-16 code units, moved only from one boundary to the next, so the cut cannot
    // split a surrogate pair or part an accent from its letter. When the text has fewer than
    // `count` characters, it stops at the text's end and the whole text is returned.
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

} // namespace tarvo
