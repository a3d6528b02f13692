#include "Localized.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QMutex>
#include <QQmlEngine>
#include <QThread>
#include <QTranslator>

#include <optional>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

constexpr auto tableName = "Localizable";

// The kit's own translator. It is never installed in the application, so neither the host's
// translations reach the kit's texts nor the kit's reach the host's.
//
// A text is looked up in the locale current when it is made: the table follows the default
// locale, and is loaded again when that has changed since the last load. A locale given to
// Localized::setLocale holds until the default locale changes.
struct Table
{
    QMutex mutex;
    QTranslator translator;
    // The default locale when the table was last loaded; none before the first load.
    std::optional<QLocale> defaultAtLoad;

    void load(const QLocale &locale)
    {
        // An empty translator answers nothing, so every text falls back to English.
        (void)translator.load(locale, u"tarvo"_s, u"_"_s, u":/Tarvo/i18n"_s);
        defaultAtLoad = QLocale();
    }

    void followDefault()
    {
        // QLocale() shares the default's data: making and comparing it is cheap, as a lookup
        // runs for every text on screen.
        const QLocale current;
        if (defaultAtLoad != current)
            load(current);
    }
};

Table &table()
{
    static Table t;
    return t;
}

QString lookup(const char *key, const char *englishDefault)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    t.followDefault();
    const QString translated = t.translator.translate(tableName, key);
    return translated.isEmpty() ? QString::fromUtf8(englishDefault) : translated;
}

QString withText(const char *key, const char *englishDefault, const QString &argument)
{
    return Localized::format(lookup(key, englishDefault), {argument});
}

QString withNumber(const char *key, const char *englishDefault, qint64 argument)
{
    return Localized::format(lookup(key, englishDefault), {argument});
}

} // namespace

Localized *Localized::instance()
{
    static Localized *localized = [] {
        auto *l = new Localized;
        QQmlEngine::setObjectOwnership(l, QQmlEngine::CppOwnership);
        return l;
    }();
    return localized;
}

Localized *Localized::create(QQmlEngine *engine, QJSEngine *)
{
    Localized *localized = instance();
    localized->m_engines.removeAll(nullptr);
    localized->m_engines.append(engine);
    return localized;
}

void Localized::setLocale(const QLocale &locale)
{
    {
        Table &t = table();
        QMutexLocker lock(&t.mutex);
        t.load(locale);
    }
    instance()->changeLanguage();
}

void Localized::changeLanguage()
{
    // Queued: the texts on screen are made again once the binding that noticed is done, and a
    // change from another thread reaches the screens on theirs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            ++m_revision;
            Q_EMIT revisionChanged();
        },
        Qt::QueuedConnection);
}

void Localized::follow() const
{
    // QML asks on the thread the singleton lives in; a C++ caller elsewhere binds nothing.
    if (QThread::currentThread() != thread())
        return;
    const QLocale current;
    if (m_seenDefault && *m_seenDefault != current)
        const_cast<Localized *>(this)->changeLanguage();
    m_seenDefault = current;
    static const QMetaProperty revision =
        staticMetaObject.property(staticMetaObject.indexOfProperty("revision"));
    for (const QPointer<QQmlEngine> &engine : m_engines)
        if (engine)
            engine->captureProperty(const_cast<Localized *>(this), revision);
}

QString Localized::text(const char *key, const char *englishDefault)
{
    return lookup(key, englishDefault);
}

QString Localized::format(const QString &pattern, const QVariantList &arguments)
{
    QString out;
    out.reserve(pattern.size() + 16 * arguments.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const QStringView rest = QStringView(pattern).mid(i + 1);
        if (rest.startsWith(u'@')) {
            out += next < arguments.size() ? arguments[next++].toString() : QString();
            i += 1;
        } else if (rest.startsWith(u"lld")) {
            out += next < arguments.size() ? QString::number(arguments[next++].toLongLong())
                                           : QString();
            i += 3;
        } else if (rest.startsWith(u'%')) {
            out += u'%';
            i += 1;
        } else {
            out += c;
        }
    }
    return out;
}

QString Localized::hostText(const QString &text)
{
    const QByteArray key = text.toUtf8();
    return QCoreApplication::translate(tableName, key.constData());
}

QString Localized::termsAndConditionsLinksVendorPrivacyPolicyLink(const QString &vendor) const
{
    follow();
    return withText("termsAndConditionsLinks-#vendorPrivacyPolicyLink", "%@Privacy Policy", vendor);
}

QString Localized::vehicleSpecLabelDoorCount(qint64 doors) const
{
    follow();
    return withNumber("vehicleSpecLabel-door-count", "%lld doors", doors);
}

QString Localized::vehicleSpecLabelPassenger(qint64 seats) const
{
    follow();
    return withNumber("vehicleSpecLabel-passenger", "%lld seats", seats);
}

QString Localized::resultsFromPriceLabel(qint64 days) const
{
    follow();
    return withNumber("resultsFromPriceLabel", "Price for %lld days", days);
}

QString Localized::checkoutPageTotalPriceLabelPostpay(qint64 days) const
{
    follow();
    return withNumber("checkoutPageTotalPriceLabel-postpay", "Pay later for %lld days", days);
}

QString Localized::totalFilteredResults(qint64 cars) const
{
    follow();
    return withNumber("totalFilteredResults", "%lld cars available", cars);
}

QString Localized::summaryTotalFromPriceLabel(qint64 days) const
{
    follow();
    return withNumber("summaryTotalFromPriceLabel", "Price for %lld days", days);
}

QString Localized::confirmationPageTitleSubText(const QString &email) const
{
    follow();
    return withText("confirmationPageTitleSubText",
                    "We\u2019re sending your confirmation email to <strong>%@</strong>",
                    email.toHtmlEscaped());
}

QString Localized::vendorBookedApp(const QString &vendor) const
{
    follow();
    return withText("vendorBookedApp", "Download the %@app", vendor);
}

QString Localized::searchBarDriversAgeCheckboxLabel(const QString &lowest,
                                                    const QString &highest) const
{
    follow();
    return format(lookup("searchBarDriversAgeCheckboxLabel", "Driver aged between %@- %@"),
                  {lowest, highest});
}

QString Localized::vendorSelectedTitle(const QString &vendor) const
{
    follow();
    return withText("vendorSelectedTitle", "Supplied by %@for you", vendor);
}

QString Localized::termsAndConditionsLinksVendorTermsAndConditions(const QString &vendor) const
{
    follow();
    return withText("termsAndConditionsLinksVendorTermsAndConditions", "%@terms and conditions",
                    vendor);
}

QString Localized::tr(const QString &key, const QString &englishDefault) const
{
    follow();
    const QByteArray k = key.toUtf8();
    const QByteArray d = englishDefault.toUtf8();
    return lookup(k.constData(), d.constData());
}

} // namespace tarvo
