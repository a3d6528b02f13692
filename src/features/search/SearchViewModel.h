#pragma once

#include "LocationGroupsModel.h"
#include "models/availability/Location.h"
#include "models/availability/SearchCriteria.h"
#include "shell/ConfigViewModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvo {

// The search panel's state: the criteria its fields edit, and the location search of the
// location list (one request a second after the traveller stops typing, from three characters
// on), whose answer it keeps both as a list and grouped by kind.
class SearchViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchedLocationText READ searchedLocationText WRITE setSearchedLocationText
                   NOTIFY searchedLocationTextChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(tarvo::LocationGroupsModel *groupedLocations READ groupedLocations CONSTANT)
    Q_PROPERTY(
        tarvo::SearchCriteria searchCriteria READ searchCriteria NOTIFY searchCriteriaChanged)
    Q_PROPERTY(QString pickupLocationName READ pickupLocationName NOTIFY searchCriteriaChanged)
    Q_PROPERTY(QString dropoffLocationName READ dropoffLocationName NOTIFY searchCriteriaChanged)
    Q_PROPERTY(QString pickupDateText READ pickupDateText NOTIFY searchCriteriaChanged)
    Q_PROPERTY(QString dropoffDateText READ dropoffDateText NOTIFY searchCriteriaChanged)
    Q_PROPERTY(QString pickupTime READ pickupTime WRITE setPickupTime NOTIFY searchCriteriaChanged)
    Q_PROPERTY(
        QString dropoffTime READ dropoffTime WRITE setDropoffTime NOTIFY searchCriteriaChanged)
    Q_PROPERTY(qint64 driverAge READ driverAge WRITE setDriverAge NOTIFY searchCriteriaChanged)
    Q_PROPERTY(QString countryCode READ countryCode NOTIFY searchCriteriaChanged)
    // The configuration whose countries name the residency.
    Q_PROPERTY(tarvo::ConfigViewModel *config READ config WRITE setConfig NOTIFY configChanged)
    // What the residency row shows: the configured country of the criteria's code, else the
    // configuration's preset country, else nothing.
    Q_PROPERTY(QString residencyName READ residencyName NOTIFY residencyNameChanged)

public:
    // One location search for a text; throws on failure.
    using LocationSearch = std::function<QCoro::Task<QList<Location>>(QString searchText)>;

    // The pause after the last keystroke before the locations are searched.
    static constexpr int defaultDebounceMs = 1000;
    static constexpr int minimumSearchLength = 3;

    explicit SearchViewModel(QObject *parent = nullptr);

    // Replaces the location service (tests); an empty function restores it.
    void setLocationSearch(LocationSearch search);
    int debounceInterval() const { return m_searchTimer.interval(); }
    // Tests shorten the pause; the traveller always gets the default.
    void setDebounceInterval(int ms) { m_searchTimer.setInterval(ms); }

    QString searchedLocationText() const { return m_searchedLocationText; }
    void setSearchedLocationText(const QString &text);
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    const QList<Location> &locations() const { return m_locations; }
    LocationGroupsModel *groupedLocations() const { return m_groups; }

    const SearchCriteria &searchCriteria() const { return m_searchCriteria; }
    void setSearchCriteria(const SearchCriteria &criteria);

    QString pickupLocationName() const;
    QString dropoffLocationName() const;
    QString pickupDateText() const;
    QString dropoffDateText() const;
    QString pickupTime() const { return m_searchCriteria.pickupTime; }
    void setPickupTime(const QString &time);
    QString dropoffTime() const { return m_searchCriteria.dropoffTime; }
    void setDropoffTime(const QString &time);
    qint64 driverAge() const { return m_searchCriteria.driverAge; }
    void setDriverAge(qint64 age);
    QString countryCode() const { return m_searchCriteria.countryCode; }

    ConfigViewModel *config() const { return m_config; }
    void setConfig(ConfigViewModel *config);
    QString residencyName() const;

    // Every change of the location list's search text: stores it and restarts the one-second
    // wait before a search.
    Q_INVOKABLE void searchTextChanged(const QString &text);
    // The search the wait ends in: only from three characters on.
    QCoro::Task<> searchIfNeeded();
    // One search; its answer, or its error's message, lands in the fields. Never throws.
    QCoro::Task<> fetchLocations(QString text);

    void setLocation(const Location &location, bool isDropOff);
    // The place on row `row` of the grouped list.
    Q_INVOKABLE void setLocationAt(int row, bool isDropOff);
    Q_INVOKABLE void clearDropoffLocation();
    Q_INVOKABLE void setPickupDate(const QDateTime &date);
    Q_INVOKABLE void setDropoffDate(const QDateTime &date);
    // The residency selector's pick: the code becomes the country code and the residency.
    Q_INVOKABLE void setResidencyCountryCode(const QString &code);

    // The driver-age input: keeps the first two characters of `text` and, when they read as a
    // whole number, takes it as the age. Returns the text to show.
    Q_INVOKABLE QString driverAgeTextChanged(const QString &text);
    static std::optional<qint64> parseDriverAge(const QString &text);

    // User-perceived characters.
    static int characterCount(const QString &text);
    static QString firstCharacters(const QString &text, int count);

Q_SIGNALS:
    void searchedLocationTextChanged();
    void errorMessageChanged();
    void locationsChanged();
    void searchCriteriaChanged();
    void configChanged();
    void residencyNameChanged();

private:
    void setLocations(const QList<Location> &locations);
    void criteriaUpdated();
    void adoptConfiguredResidency();
    QCoro::Task<> runSearchIfNeeded();

    QString m_searchedLocationText;
    std::optional<QString> m_errorMessage;
    QList<Location> m_locations;
    LocationGroupsModel *m_groups;
    SearchCriteria m_searchCriteria;
    QTimer m_searchTimer;
    LocationSearch m_locationSearch;
    QPointer<ConfigViewModel> m_config;
    // Searches are numbered; an answer older than the one shown is dropped.
    quint64 m_lastSearch = 0;
    quint64 m_shownSearch = 0;
};

} // namespace tarvo
