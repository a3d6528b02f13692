#include "Localized.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QThread>

namespace tarvo {

namespace {

QString withText(const char *key, const char *englishDefault, const QString &argument)
{
    return KitTexts::format(KitTexts::text(key, englishDefault), {argument});
}

QString withNumber(const char *key, const char *englishDefault, qint64 argument)
{
    return KitTexts::format(KitTexts::text(key, englishDefault), {argument});
}

} // namespace

Localized *Localized::instance()
{
    static Localized *localized = [] {
        auto *l = new Localized;
        QQmlEngine::setObjectOwnership(l, QQmlEngine::CppOwnership);
        KitTexts::setLookupObserver([] { instance()->follow(); });
        l->watchTranslators();
        return l;
    }();
    return localized;
}

Localized *Localized::create(QQmlEngine *engine, QJSEngine *)
{
    followIn(engine);
    return instance();
}

void Localized::followIn(QQmlEngine *engine)
{
    Localized *localized = instance();
    // A host that set the kit's language before it made its application is heard from here.
    localized->watchTranslators();
    localized->m_engines.removeAll(nullptr);
    if (!localized->m_engines.contains(engine))
        localized->m_engines.append(engine);
}

void Localized::retellOnLanguageChange(QAbstractItemModel *model, QList<int> roles)
{
    connect(instance(), &Localized::revisionChanged, model, [model, roles = std::move(roles)] {
        const int rows = model->rowCount();
        if (rows > 0)
            Q_EMIT model->dataChanged(model->index(0, 0), model->index(rows - 1, 0), roles);
    });
}

void Localized::setLocale(const QLocale &locale)
{
    KitTexts::setLocale(locale);
    instance()->changeLanguage();
}

void Localized::changeLanguage()
{
    // Queued: the texts on screen are made again once the binding that noticed is done, and a
    // change from another thread reaches the screens on theirs. Several at once (a host that
    // installs its translators one by one) make the texts again once.
    if (m_changePending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_changePending = false;
            ++m_revision;
            Q_EMIT revisionChanged();
        },
        Qt::QueuedConnection);
}

void Localized::watchTranslators()
{
    // Qt tells the application alone of a translator installed or removed.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app == m_watchedApplication || app->thread() != thread())
        return;
    app->installEventFilter(this);
    m_watchedApplication = app;
}

bool Localized::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
        changeLanguage();
    return false;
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

QString Localized::termsAndConditionsLinksVendorPrivacyPolicyLink(const QString &vendor) const
{
    return withText("termsAndConditionsLinks-#vendorPrivacyPolicyLink", "%@Privacy Policy", vendor);
}

QString Localized::vehicleSpecLabelDoorCount(qint64 doors) const
{
    return withNumber("vehicleSpecLabel-door-count", "%lld doors", doors);
}

QString Localized::vehicleSpecLabelPassenger(qint64 seats) const
{
    return withNumber("vehicleSpecLabel-passenger", "%lld seats", seats);
}

QString Localized::resultsFromPriceLabel(qint64 days) const
{
    return withNumber("resultsFromPriceLabel", "Price for %lld days", days);
}

QString Localized::checkoutPageTotalPriceLabelPostpay(qint64 days) const
{
    return withNumber("checkoutPageTotalPriceLabel-postpay", "Pay later for %lld days", days);
}

QString Localized::totalFilteredResults(qint64 cars) const
{
    return withNumber("totalFilteredResults", "%lld cars available", cars);
}

QString Localized::summaryTotalFromPriceLabel(qint64 days) const
{
    return withNumber("summaryTotalFromPriceLabel", "Price for %lld days", days);
}

QString Localized::confirmationPageTitleSubText(const QString &email) const
{
    return withText("confirmationPageTitleSubText",
                    "We\u2019re sending your confirmation email to <strong>%@</strong>",
                    email.toHtmlEscaped());
}

QString Localized::vendorBookedApp(const QString &vendor) const
{
    return withText("vendorBookedApp", "Download the %@app", vendor);
}

QString Localized::searchBarDriversAgeCheckboxLabel(const QString &lowest,
                                                    const QString &highest) const
{
    return KitTexts::format(
        KitTexts::text("searchBarDriversAgeCheckboxLabel", "Driver aged between %@- %@"),
        {lowest, highest});
}

QString Localized::vendorSelectedTitle(const QString &vendor) const
{
    return withText("vendorSelectedTitle", "Supplied by %@for you", vendor);
}

QString Localized::termsAndConditionsLinksVendorTermsAndConditions(const QString &vendor) const
{
    return withText("termsAndConditionsLinksVendorTermsAndConditions", "%@terms and conditions",
                    vendor);
}

QString Localized::tr(const QString &key, const QString &englishDefault) const
{
    const QByteArray k = key.toUtf8();
    const QByteArray d = englishDefault.toUtf8();
    return KitTexts::text(k.constData(), d.constData());
}

} // namespace tarvo
