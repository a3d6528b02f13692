// The journey at the traveller's large text sizes, on a phone-wide window: every screen,
// driven by taps at that size, keeps all it shows within the window's width and lays itself out
// once and for all.

#include "Direction.h"
#include "JourneyDriver.h"

#include "features/results/VehicleListModel.h"
#include "models/availability/SearchCriteria.h"
#include "shell/TarvoFont.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <memory>

using namespace tarvo;
using namespace Qt::StringLiterals;
using test::Journey;

namespace {

// The journey's screens in the order the traveller meets them.
const QStringList kScreens{u"panel"_s,   u"locations"_s, u"results"_s,     u"rental"_s,
                           u"options"_s, u"checkout"_s,  u"confirmation"_s};

// The text sizes the kit is checked at: the standard size, the steps the traveller's setting
// goes through, and twice the standard size.
constexpr qreal kScales[] = {1.0, 1.3, 1.5, 1.75, 2.0};

// Whether `item` lies in a list that scrolls sideways, where what lies past the edge is reached
// by scrolling.
bool scrollsSideways(const QQuickItem *item)
{
    for (const QQuickItem *outer = item->parentItem(); outer; outer = outer->parentItem()) {
        if (outer->inherits("QQuickFlickable")
            && outer->property("contentWidth").toReal() > outer->width() + 0.5)
            return true;
    }
    return false;
}

// Every item on show at `root` or below that reaches past the window's left or right edge.
QStringList pastTheEdge(const QQuickItem *root, qreal width)
{
    QStringList found;
    const auto children = root->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible() || child->opacity() == 0 || scrollsSideways(child))
            continue;
        const QRectF rect = test::sceneRectOf(child);
        const bool before = rect.left() < -0.5;
        const bool beyond = rect.right() > width + 0.5;
        // A backdrop reaches past both edges (a sheet's shadow): what it holds is looked at.
        if (child->width() > 0 && child->height() > 0 && before != beyond) {
            const QString text = child->property("text").toString();
            found.append(u"%1 %2%3 at %4..%5"_s
                             .arg(QString::fromLatin1(child->metaObject()->className()),
                                  child->objectName(),
                                  text.isEmpty() ? QString() : u" \""_s + text + u'"')
                             .arg(rect.left())
                             .arg(rect.right()));
            // What lies within it is past the edge with it.
            continue;
        }
        found.append(pastTheEdge(child, width));
    }
    return found;
}

// Every text on show at `root` or below whose lines run past its own bounds, over what stands
// beside it or under the window's edge: a text neither wraps nor elides there.
QStringList overrunTexts(const QQuickItem *root)
{
    QStringList found;
    const auto children = root->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible() || child->opacity() == 0)
            continue;
        if (child->inherits("QQuickText") && child->width() > 0
            && child->property("contentWidth").toReal() > child->width() + 0.5)
            found.append(u"%1 \"%2\" %3 wide in %4"_s
                             .arg(child->objectName(), child->property("text").toString())
                             .arg(child->property("contentWidth").toReal())
                             .arg(child->width()));
        found.append(overrunTexts(child));
    }
    return found;
}

// A symbol drawn at `points` scaled by the text size, give or take the rounding.
void verifySymbolSize(QQuickItem *holder, const QString &symbol, qreal points, qreal scale)
{
    QVERIFY2(holder, qPrintable(symbol));
    QQuickItem *icon = test::QuickHarness::findSymbol(holder, symbol);
    QVERIFY2(icon, qPrintable(symbol));
    const qreal size = icon->property("size").toReal();
    QVERIFY2(qAbs(size - points * scale) <= 1,
             qPrintable(u"%1 drawn at %2"_s.arg(symbol).arg(size)));
}

} // namespace

class TestLargeText : public QObject
{
    Q_OBJECT

    std::unique_ptr<Journey> m_journey;
    qreal m_scale = 0;
    // How far the kept journey came: an index into kScreens.
    qsizetype m_reached = -1;

    // The one step that takes the journey from the screen before `screen` on to it.
    bool stepTo(Journey &journey, const QString &screen)
    {
        if (screen == u"panel")
            return journey.open();
        if (screen == u"locations") {
            if (!journey.openLocations())
                return false;
            journey.typeLocation(u"Dub"_s);
            return QTest::qWaitFor([&] { return journey.item(u"location_1"_s) != nullptr; });
        }
        if (screen == u"results")
            return journey.pickDublinAirport() && journey.searchCars();
        if (screen == u"rental")
            return viewLimitedMileageDeal(journey);
        if (screen == u"options")
            return journey.continueToProtection();
        // The choices grow the screen below the part in view (the chosen bundle lists what it
        // adds): the button is looked for once it stands still.
        if (screen == u"checkout")
            return journey.harness.waitUntilStill() && journey.chooseOptions()
                   && journey.harness.waitUntilStill() && journey.continueToCheckout();
        return journey.fillDriverAndConsent() && journey.harness.tap(u"bookButton"_s)
               && journey.settled(6) && journey.waitForItem(u"confirmationHeader"_s);
    }
    // "View deal" on an offer with limited mileage, whose rental screen lists mileage plans.
    static bool viewLimitedMileageDeal(Journey &journey)
    {
        const QList<VehicleResponse> offers = journey.results()->filteredVehicles()->vehicles();
        qsizetype row = 0;
        while (row < offers.size() && !offers.at(row).limitedMileage.value_or(false))
            ++row;
        QQuickItem *list = journey.item(u"resultsList"_s);
        if (row == offers.size() || !list)
            return false;
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, int(row)), Q_ARG(int, 0));
        QQuickItem *card = nullptr;
        if (!QTest::qWaitFor([&] { return (card = journey.item(u"carCard_%1"_s.arg(row))); }))
            return false;
        QQuickItem *button = test::QuickHarness::findItem(card, u"viewDealButton"_s);
        if (!button)
            return false;
        test::QuickHarness::scrollIntoView(button);
        QTest::mouseClick(&journey.harness.window(), Qt::LeftButton, {},
                          test::QuickHarness::centreOf(button));
        return journey.settled(3)
               && QTest::qWaitFor([&] { return journey.costs() && journey.costs()->hasCosts(); },
                                  10'000)
               && journey.waitForItem(u"mileagePlan_1"_s);
    }

    // The journey at `scale`, on `screen`: the one kept from the row before when it is at the
    // same scale and not past that screen yet.
    Journey *journeyAt(qreal scale, const QString &screen)
    {
        const qsizetype wanted = kScreens.indexOf(screen);
        if (!m_journey || m_scale != scale || m_reached >= wanted) {
            m_journey.reset();
            TarvoFont::instance()->setTextScale(scale);
            m_journey = std::make_unique<Journey>();
            m_scale = scale;
            m_reached = -1;
        }
        while (m_reached < wanted) {
            const QString next = kScreens.at(m_reached + 1);
            if (!stepTo(*m_journey, next)) {
                qWarning().noquote() << "the journey stopped on its way to" << next;
                m_journey.reset();
                return nullptr;
            }
            ++m_reached;
        }
        return m_journey.get();
    }

private Q_SLOTS:
    void initTestCase()
    {
        SearchCriteria::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 15)); });
        // A blinking cursor would keep a screen with a focused field from standing still.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    // A layout that never settles, or a binding that feeds itself, leaves a screen laid out by
    // whichever pass ran last.
    void init() { QTest::failOnWarning(QRegularExpression(u"(Polish|Binding) loop detected"_s)); }
    void cleanupTestCase()
    {
        m_journey.reset();
        TarvoFont::instance()->setTextScale(1.0);
        SearchCriteria::setClock({});
    }

    void screenFitsTheWindow_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QString>("screen");
        for (const qreal scale : kScales) {
            for (const QString &screen : kScreens)
                QTest::addRow("%s at %.2f", qPrintable(screen), scale) << scale << screen;
        }
    }
    // Each screen as the traveller reaches it at that text size: nothing it shows, above or
    // below the part scrolled into view, reaches past the window's edges.
    void screenFitsTheWindow()
    {
        QFETCH(qreal, scale);
        QFETCH(QString, screen);
        Journey *journey = journeyAt(scale, screen);
        QVERIFY2(journey, "the journey did not reach the screen");
        QVERIFY(journey->harness.waitUntilStill());
        QQuickWindow &window = journey->harness.window();
        QCOMPARE(window.width(), 390);
        const QStringList past = pastTheEdge(window.contentItem(), window.width());
        journey->harness.screenshot(u"largetext_%1_%2"_s.arg(screen).arg(int(scale * 100)));
        QVERIFY2(past.isEmpty(), qPrintable(past.join(u";\n"_s)));
        const QStringList overrun = overrunTexts(window.contentItem());
        QVERIFY2(overrun.isEmpty(), qPrintable(overrun.join(u";\n"_s)));

        // Lower down: the mileage plans take a tap on their choice, and the pick-up and drop-off
        // stops wrap beside their line.
        if (screen == u"rental") {
            QQuickItem *plan = journey->item(u"mileagePlan_1"_s);
            QQuickItem *radio = test::QuickHarness::findItem(plan, u"planRadio"_s);
            QVERIFY(radio);
            test::QuickHarness::scrollIntoView(plan);
            QVERIFY(journey->harness.waitUntilStill());
            journey->harness.screenshot(u"largetext_rental_plans_%1"_s.arg(int(scale * 100)));
            QTest::mouseClick(&window, Qt::LeftButton, {}, test::QuickHarness::centreOf(radio));
            QTRY_VERIFY(plan->property("chosen").toBool());
            // Made to wrap when there is no room, the links keep to one line where there is.
            if (scale == 1.0) {
                for (const QString &link : {u"importantInfoLink"_s, u"showMoreButton"_s}) {
                    QQuickItem *button = journey->item(link);
                    QVERIFY2(button, qPrintable(link));
                    int labels = 0;
                    for (const QQuickItem *label : button->findChildren<QQuickItem *>()) {
                        if (!label->inherits("QQuickText"))
                            continue;
                        ++labels;
                        QVERIFY2(label->property("lineCount").toInt() <= 1,
                                 qPrintable(link + u": "_s + label->property("text").toString()));
                    }
                    QVERIFY(labels > 0);
                }
            }
        }
        if (screen == u"options") {
            test::QuickHarness::scrollIntoView(journey->item(u"dropoffStop"_s));
            QVERIFY(journey->harness.waitUntilStill());
            // The line beside the stops runs along them, not below them.
            const QRectF stops = test::sceneRectOf(journey->item(u"stops"_s));
            const QRectF line = test::sceneRectOf(journey->item(u"timelineBar"_s));
            QVERIFY2(line.top() >= stops.top() && line.bottom() <= stops.bottom(),
                     qPrintable(u"line %1..%2 beside stops %3..%4"_s.arg(line.top())
                                    .arg(line.bottom())
                                    .arg(stops.top())
                                    .arg(stops.bottom())));
            journey->harness.screenshot(u"largetext_options_stops_%1"_s.arg(int(scale * 100)));
        }

        // The symbols that stand for a text grow with it.
        if (screen == u"locations")
            verifySymbolSize(journey->item(u"locationSearchBar"_s), u"chevron.left"_s, 17, scale);
        if (screen == u"checkout") {
            QQuickItem *terms = journey->item(u"termsBox"_s);
            verifySymbolSize(terms, u"checkmark"_s, 16, scale);
            QQuickItem *box = test::QuickHarness::findItem(terms, u"box"_s);
            QVERIFY(box);
            QVERIFY(test::sceneRectOf(box).contains(
                test::sceneRectOf(test::QuickHarness::findSymbol(box, u"checkmark"_s))));
        }
    }
};

QTEST_MAIN(TestLargeText)
#include "tst_largetext.moc"
