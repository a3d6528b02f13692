// The journey at the traveller's large text sizes, on a phone-wide window: every screen and
// sheet, driven by taps at that size, in English and German, left to right and right to left,
// keeps all it shows within the window's width and its frames, shows no text over another and no
// word broken without a hyphen, and lays itself out once and for all; every check box on them
// has its focus ring the one distance clear of its box. Walked with Tab at the narrowest and a
// usual phone width, each sheet keeps the control with the focus in sight.

#include "ButtonChecks.h"
#include "Direction.h"
#include "FitChecks.h"
#include "JourneyDriver.h"
#include "SheetFocus.h"

#include "features/results/VehicleListModel.h"
#include "models/availability/SearchCriteria.h"
#include "models/booking/CheckoutService.h"
#include "shell/Localized.h"
#include "shell/TarvoFont.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>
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

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// A language and a direction the journey is read in: English left to right at every text size,
// the others at twice the standard size, where the longer words and the mirrored layout are
// the tightest fit.
struct Reading
{
    bool german = false;
    bool rightToLeft = false;

    QString rowSuffix() const
    {
        return QString(german ? u", German"_s : QString())
               + (rightToLeft ? u", right to left"_s : QString());
    }
    QString fileSuffix() const
    {
        return QString(german ? u"_de"_s : QString()) + (rightToLeft ? u"_rtl"_s : QString());
    }
    void apply() const
    {
        QLocale::setDefault(german ? kGerman : kEnglish);
        Localized::setLocale(german ? kGerman : kEnglish);
        test::ApplicationDirection::set(rightToLeft);
    }
    bool operator==(const Reading &) const = default;
};
const Reading kReadings[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// The sheets each screen opens, by the control that opens them (a link's address for a link of
// the checkout's terms), and an item of each sheet. The fit check leaves out the sheets marked
// `walkedOnly`: the maps, whose tiles lie past the window by design, the list of places, which
// is the "locations" screen, and the confirmation's features, the sheet it checks on the rental
// screen.
struct Sheet
{
    const char16_t *screen;
    const char16_t *opener;
    const char16_t *item;
    bool walkedOnly = false;
};
const Sheet kSheets[] = {
    {u"panel", u"pickupDateField", u"dateCalendar"},
    {u"panel", u"pickupTimeField", u"timeWheel"},
    {u"panel", u"residencyRow", u"residencySearchBar"},
    {u"locations", nullptr, u"locationSearchBar", true},
    {u"results", u"filterButton", u"filtersSheet"},
    {u"results", u"currencyButton", u"currencyList"},
    {u"results", u"recommendedCarsBox", u"disclaimerSheet"},
    {u"results", u"importantInfoButton", u"importantInfoSheet"},
    {u"rental", u"importantInfoLink", u"importantInfoSheet"},
    {u"rental", u"showMoreButton", u"featuresSheet"},
    {u"options", u"bundleInfoButton", u"selectedProtectionSheet"},
    {u"options", u"showMoreExtrasButton", u"extrasSheet"},
    {u"options", u"mapButton", u"optionsMapSheet", true},
    {u"checkout", u"payOnArrivalRow", u"payLaterSheet"},
    {u"checkout", u"bundleInfoButton", u"protectionSheet"},
    {u"checkout", u"VendorTC://", u"vendorTermsSheet"},
    {u"confirmation", u"importantInfoLink", u"importantInfoSheet"},
    {u"confirmation", u"mapButton", u"mapCloseButton", true},
    {u"confirmation", u"showMoreButton", u"featuresSheet", true},
};

// The widths, text sizes and readings the keyboard walks through the sheets at.
struct Walk
{
    int width;
    qreal scale;
    bool german;
    bool rightToLeft;
};
const Walk kWalks[] = {{320, 1.0, false, false},
                       {320, 2.0, false, false},
                       {320, 2.0, true, true},
                       {390, 1.0, false, false},
                       {390, 2.0, false, false}};

// Every item on show at `root` or below that reaches past the window's left or right edge.
QStringList pastTheEdge(const QQuickItem *root, qreal width)
{
    QStringList found;
    const auto children = root->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible() || child->opacity() == 0 || test::scrollsSideways(child))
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

// Whether `item` shows: visible and not faded out, itself or through what holds it.
bool shows(const QQuickItem *item)
{
    if (!item->isVisible())
        return false;
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (at->opacity() < 0.01)
            return false;
    }
    return true;
}

// Where the letters of a text or an input lie, in the scene: its content at its alignment.
QRectF lettersOf(const QQuickItem *text)
{
    const qreal width = text->property("contentWidth").toReal();
    const qreal height = text->property("contentHeight").toReal();
    const int horizontal = text->property("effectiveHorizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    qreal x = 0;
    if (horizontal & Qt::AlignRight)
        x = text->width() - width;
    else if (horizontal & Qt::AlignHCenter)
        x = (text->width() - width) / 2;
    qreal y = 0;
    if (vertical & Qt::AlignBottom)
        y = text->height() - height;
    else if (vertical & Qt::AlignVCenter)
        y = (text->height() - height) / 2;
    return test::shownRect(text, text->mapRectToScene(QRectF(x, y, width, height)));
}

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput")
           || item->inherits("QQuickTextEdit");
}

void collectTexts(const QQuickItem *root, QList<const QQuickItem *> &texts)
{
    const auto children = root->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible() || child->opacity() < 0.01)
            continue;
        if (isText(child) && !child->property("text").toString().isEmpty())
            texts.append(child);
        collectTexts(child, texts);
    }
}

// An opaque rectangle at `item` or below that hides all of `rect` (in the scene).
bool hidesAll(const QQuickItem *item, const QRectF &rect)
{
    if (!item->isVisible() || item->opacity() < 1)
        return false;
    if (item->inherits("QQuickRectangle")
        && item->property("color").value<QColor>().alpha() == 255) {
        // Its rounded corners hide nothing.
        const qreal radius = item->property("radius").toReal();
        const QRectF shown = test::shownRect(item, test::sceneRectOf(item));
        if (shown.adjusted(radius, 0, -radius, 0).contains(rect)
            || shown.adjusted(0, radius, 0, -radius).contains(rect))
            return true;
    }
    const auto children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&](const QQuickItem *child) { return hidesAll(child, rect); });
}

// Whether something drawn over `text` hides all of `rect` of it: a bar that lies over a list,
// with the list's rows scrolled under it.
bool hiddenUnder(const QQuickItem *text, const QRectF &rect)
{
    return test::drawnOver(text, [&](const QQuickItem *item) { return hidesAll(item, rect); });
}

// Every two texts on show at `root` or below, in one screen or sheet, whose letters lie over
// each other where neither is hidden under what is drawn over it.
QStringList textsOverEachOther(const QQuickItem *root)
{
    QList<const QQuickItem *> texts;
    collectTexts(root, texts);
    QStringList found;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QRectF a = lettersOf(texts.at(i));
        if (a.isEmpty() || !shows(texts.at(i)))
            continue;
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            if (test::sheetOf(texts.at(i)) != test::sheetOf(texts.at(j)) || !shows(texts.at(j)))
                continue;
            const QRectF both = a & lettersOf(texts.at(j));
            // Lines set one under the other may share a pixel of their leading.
            if (both.width() > 1 && both.height() > 1 && !hiddenUnder(texts.at(i), both)
                && !hiddenUnder(texts.at(j), both))
                found.append(u"\"%1\" over \"%2\" by %3 x %4"_s
                                 .arg(texts.at(i)->property("text").toString(),
                                      texts.at(j)->property("text").toString())
                                 .arg(both.width())
                                 .arg(both.height()));
        }
    }
    return found;
}

// Every text on show at `root` or below cut short with an ellipsis.
QStringList elidedTexts(const QQuickItem *root)
{
    QStringList found;
    const auto children = root->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible() || child->opacity() < 0.01)
            continue;
        if (child->inherits("QQuickText") && child->property("truncated").toBool())
            found.append(
                u"%1 \"%2\""_s.arg(child->objectName(), child->property("text").toString()));
        found.append(elidedTexts(child));
    }
    return found;
}

// Every text on show at `root` or below set smaller than its font to fit its bounds (a label at
// 23 px among the others at 32): the traveller's text size undone.
QStringList shrunkTexts(const QQuickItem *root)
{
    QStringList found;
    const auto children = root->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible() || child->opacity() < 0.01)
            continue;
        const QFont font = child->property("font").value<QFont>();
        const qreal lineHeight = child->property("contentHeight").toReal()
                                 / qMax(1, child->property("lineCount").toInt());
        if (child->inherits("QQuickText") && child->property("fontSizeMode").toInt() != 0
            && lineHeight < QFontMetricsF(font).height() - 1)
            found.append(u"%1 \"%2\" in lines of %3 at %4 px"_s
                             .arg(child->objectName(), child->property("text").toString())
                             .arg(lineHeight)
                             .arg(font.pixelSize()));
        found.append(shrunkTexts(child));
    }
    return found;
}

// Every text on show at `root` or below that, read right to left, keeps its lines at the left
// of its box (wrapped, or narrower than the box): its alignment follows its own (Latin) letters,
// not the mirrored layout. A text aligned to the trailing edge on purpose is mirrored with the
// layout and is not listed.
QStringList alignedAgainstTheReading(const QQuickItem *root)
{
    QStringList found;
    if (QGuiApplication::layoutDirection() != Qt::RightToLeft)
        return found;
    const auto children = root->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible() || child->opacity() < 0.01)
            continue;
        if (isText(child) && !child->property("text").toString().isEmpty()
            && child->property("horizontalAlignment").toInt() == Qt::AlignLeft
            && child->property("effectiveHorizontalAlignment").toInt() == Qt::AlignLeft
            && (child->property("lineCount").toInt() > 1
                || child->property("contentWidth").toReal() < child->width() - 2))
            found.append(u"%1 \"%2\" %3 wide in %4"_s
                             .arg(child->objectName(), child->property("text").toString())
                             .arg(child->property("contentWidth").toReal())
                             .arg(child->width()));
        found.append(alignedAgainstTheReading(child));
    }
    return found;
}

// Everything the window shows at `root` or below fits: the window's width, each text its
// bounds and each frame what it frames, no text over another, no word broken without a hyphen,
// no text cut short or set smaller; and right to left, the texts stand at the right.
void verifyFits(const QQuickItem *root, qreal width)
{
    const QStringList past = pastTheEdge(root, width);
    QVERIFY2(past.isEmpty(), qPrintable(past.join(u";\n"_s)));
    const QStringList overrun = overrunTexts(root);
    QVERIFY2(overrun.isEmpty(), qPrintable(overrun.join(u";\n"_s)));
    const QStringList framed = test::pastTheFrame(root);
    QVERIFY2(framed.isEmpty(), qPrintable(framed.join(u";\n"_s)));
    const QStringList over = textsOverEachOther(root);
    QVERIFY2(over.isEmpty(), qPrintable(over.join(u";\n"_s)));
    const QStringList broken = test::wordsBroken(root);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u";\n"_s)));
    const QStringList elided = elidedTexts(root);
    QVERIFY2(elided.isEmpty(), qPrintable(elided.join(u";\n"_s)));
    const QStringList shrunk = shrunkTexts(root);
    QVERIFY2(shrunk.isEmpty(), qPrintable(shrunk.join(u";\n"_s)));
    const QStringList against = alignedAgainstTheReading(root);
    QVERIFY2(against.isEmpty(), qPrintable(against.join(u";\n"_s)));
}

// The check boxes on show at `root` or below, at least `atLeast` of them, each with its focus
// ring the kit's one distance clear of its box and cut by nothing at its sides.
void verifyCheckBoxRings(QQuickItem *root, int atLeast)
{
    int found = 0;
    const QStringList amiss = test::checkBoxRingsAmiss(root, found);
    QVERIFY2(amiss.isEmpty(), qPrintable(amiss.join(u";\n"_s)));
    QVERIFY2(found >= atLeast, qPrintable(u"%1 check boxes"_s.arg(found)));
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

Q_DECLARE_METATYPE(Reading)

class TestLargeText : public QObject
{
    Q_OBJECT

    std::unique_ptr<Journey> m_journey;
    qreal m_scale = 0;
    Reading m_reading;
    int m_width = 390;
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
        // The checkout's row may have filled the driver in already.
        return (journey.checkout()->canBook() || journey.fillDriverAndConsent())
               && journey.harness.tap(u"bookButton"_s) && journey.settled(6)
               && journey.waitForItem(u"confirmationHeader"_s);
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

    // The text size, the language and the direction of `reading`, for the journeys made next.
    void readAt(qreal scale, const Reading &reading)
    {
        m_journey.reset();
        TarvoFont::instance()->setTextScale(scale);
        reading.apply();
        m_scale = scale;
        m_reading = reading;
        m_reached = -1;
    }

    // The journey at `scale` in `reading`, on `screen`, in a window `width` wide: the one kept
    // from the row before when it is read the same way at that width and not past that screen
    // yet.
    Journey *journeyAt(qreal scale, const Reading &reading, const QString &screen, int width = 390)
    {
        const qsizetype wanted = kScreens.indexOf(screen);
        if (!m_journey || m_scale != scale || !(m_reading == reading) || m_width != width
            || m_reached >= wanted) {
            readAt(scale, reading);
            m_width = width;
            m_journey = std::make_unique<Journey>(nullptr, QSize(width, 844));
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

    // Every card of the results, each scrolled into view in turn down to the last, fits.
    static void verifyEveryCard(Journey &journey, const QString &suffix)
    {
        QQuickItem *list = journey.item(u"resultsList"_s);
        QVERIFY(list);
        const qsizetype count = journey.results()->filteredVehicles()->vehicles().size();
        QVERIFY(count > 1);
        QQuickWindow &window = journey.harness.window();
        for (int row = 0; row < count; ++row) {
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
            QQuickItem *card = journey.harness.waitFor(u"carCard_%1"_s.arg(row));
            QVERIFY(card);
            test::QuickHarness::scrollIntoView(card);
            QVERIFY(journey.harness.waitUntilStill());
            if (suffix.endsWith(u"200"_s) || suffix.contains(u"200_"_s))
                journey.harness.screenshot(u"largetext_card_%1_%2"_s.arg(row).arg(suffix));
            const QString which = u"card %1 of %2"_s.arg(row).arg(count);
            verifyFits(card, window.width());
            if (QTest::currentTestFailed())
                qWarning().noquote() << which;
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(which));
        }
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QVERIFY(journey.harness.waitUntilStill());
    }

    // The driver fields, each left with what it cannot take, say why in full beneath it; then
    // emptied again.
    static void verifyDriverErrors(Journey &journey, const QString &suffix)
    {
        const DriverDetailsField fields[] = {
            DriverDetailsField::FirstName, DriverDetailsField::LastName, DriverDetailsField::Email,
            DriverDetailsField::PhoneNo};
        for (const DriverDetailsField field : fields) {
            journey.typing.tapField(field);
            journey.typing.type(u"1@"_s);
            journey.typing.tapBeside();
        }
        QVERIFY(journey.harness.waitUntilStill());
        int told = 0;
        for (const DriverDetailsField field : fields) {
            QQuickItem *error =
                test::QuickHarness::findItem(journey.typing.field(field), u"errorText"_s);
            QVERIFY(error);
            if (error->isVisible() && !error->property("text").toString().isEmpty())
                ++told;
        }
        QCOMPARE(told, int(std::size(fields)));
        QQuickWindow &window = journey.harness.window();
        test::QuickHarness::scrollIntoView(journey.item(u"driverForm"_s));
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"largetext_checkout_errors_%1"_s.arg(suffix));
        verifyFits(window.contentItem(), window.width());
        if (QTest::currentTestFailed())
            return;
        for (const DriverDetailsField field : fields) {
            journey.typing.tapField(field);
            QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(&window, Qt::Key_Backspace);
        }
        journey.typing.tapBeside();
        QVERIFY(journey.harness.waitUntilStill());
    }

    // Opens `sheet` with a tap on its opener, or from the keyboard on a link of the checkout's
    // terms (whose words may wrap round its middle); false when it does not come.
    static bool openSheet(Journey &journey, const Sheet &sheet)
    {
        const QString opener = QString::fromUtf16(sheet.opener);
        const QString name = QString::fromUtf16(sheet.item);
        if (!opener.contains(u"://"_s))
            return journey.harness.tap(opener) && journey.waitForItem(name)
                   && journey.harness.waitUntilStill();
        QQuickItem *text = journey.item(u"termsText"_s);
        const QVariantList links = text ? text->property("links").toList() : QVariantList();
        for (qsizetype i = 0; i < links.size(); ++i) {
            if (links.at(i).toMap().value(u"address"_s).toString() != opener)
                continue;
            QQuickItem *link = journey.item(u"termsTextLink_%1"_s.arg(i));
            if (!link)
                return false;
            link->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&journey.harness.window(), Qt::Key_Return);
            return journey.waitForItem(name) && journey.harness.waitUntilStill();
        }
        return false;
    }
    // Tabs round the open sheet whose item is called `name`.
    static void walkSheet(Journey &journey, const QString &name, const QString &suffix)
    {
        test::walkSheet(journey.harness, journey.item(name),
                        u"largetext_keys_%1_%2"_s.arg(name, suffix));
    }

    // Each sheet `screen` opens, opened as openSheet() does and closed with Escape, fits.
    static void verifySheets(Journey &journey, const QString &screen, const QString &suffix)
    {
        QQuickWindow &window = journey.harness.window();
        for (const Sheet &sheet : kSheets) {
            if (screen != QStringView(sheet.screen) || sheet.walkedOnly)
                continue;
            const QString name = QString::fromUtf16(sheet.item);
            QVERIFY2(openSheet(journey, sheet), qPrintable(name));
            journey.harness.screenshot(u"largetext_sheet_%1_%2"_s.arg(name, suffix));
            verifyFits(window.contentItem(), window.width());
            if (!QTest::currentTestFailed())
                verifyCheckBoxRings(window.contentItem(), name == u"filtersSheet"_s ? 1 : 0);
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(name));
            // The first letter typed over a hint on two lines moves nothing below the bar.
            if (name == u"residencySearchBar"_s) {
                QQuickItem *bar = journey.item(name);
                const qreal height = bar->height();
                QTest::keyClick(&window, Qt::Key_I);
                QTRY_COMPARE(bar->property("text").toString(), u"i"_s);
                QVERIFY(journey.harness.waitUntilStill());
                QCOMPARE(bar->height(), height);
                QTest::keyClick(&window, Qt::Key_Backspace);
            }
            QTest::keyClick(&window, Qt::Key_Escape);
            QTRY_VERIFY2(!journey.item(name), qPrintable(name));
            QVERIFY(journey.harness.waitUntilStill());
        }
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
    void init()
    {
        QTest::failOnWarning(QRegularExpression(
            u"(Polish|Binding|anchor) loop detected|polish\\(\\) loop|recursive rearrange"_s,
            QRegularExpression::CaseInsensitiveOption));
    }
    void cleanupTestCase()
    {
        readAt(1.0, Reading{});
        QLocale::setDefault(QLocale::system());
        Localized::setLocale(QLocale::system());
        SearchCriteria::setClock({});
    }

    void screenFitsTheWindow_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<QString>("screen");
        for (const Reading &reading : kReadings) {
            for (const qreal scale : kScales) {
                if (scale != 2.0 && !(reading == Reading{}))
                    continue;
                for (const QString &screen : kScreens)
                    QTest::addRow("%s at %.2f%s", qPrintable(screen), scale,
                                  qPrintable(reading.rowSuffix()))
                        << scale << reading << screen;
            }
        }
    }
    // Each screen as the traveller reaches it at that text size: nothing it shows, above or
    // below the part scrolled into view, reaches past the window's edges or its frame, nor lies
    // over another text. At twice the standard size, so do its sheets, and every card of the
    // results.
    void screenFitsTheWindow()
    {
        QFETCH(qreal, scale);
        QFETCH(Reading, reading);
        QFETCH(QString, screen);
        Journey *journey = journeyAt(scale, reading, screen);
        QVERIFY2(journey, "the journey did not reach the screen");
        QVERIFY(journey->harness.waitUntilStill());
        QQuickWindow &window = journey->harness.window();
        QCOMPARE(window.width(), 390);
        const QString suffix = QString::number(int(scale * 100)) + reading.fileSuffix();
        journey->harness.screenshot(u"largetext_%1_%2"_s.arg(screen, suffix));
        verifyFits(window.contentItem(), window.width());
        if (QTest::currentTestFailed())
            return;
        // The journey's check boxes: two on the panel, the consent at the checkout.
        verifyCheckBoxRings(window.contentItem(),
                            screen == u"panel"_s ? 2 : (screen == u"checkout"_s ? 1 : 0));
        if (QTest::currentTestFailed())
            return;

        if (scale == 2.0) {
            verifySheets(*journey, screen, suffix);
            if (QTest::currentTestFailed())
                return;
        }
        if (screen == u"results") {
            verifyEveryCard(*journey, suffix);
            if (QTest::currentTestFailed())
                return;
        }

        // Lower down: the mileage plans take a tap on their choice, and the pick-up and drop-off
        // stops wrap beside their line.
        if (screen == u"rental") {
            QQuickItem *plan = journey->item(u"mileagePlan_1"_s);
            QQuickItem *radio = test::QuickHarness::findItem(plan, u"planRadio"_s);
            QVERIFY(radio);
            test::QuickHarness::scrollIntoView(plan);
            QVERIFY(journey->harness.waitUntilStill());
            journey->harness.screenshot(u"largetext_rental_plans_%1"_s.arg(suffix));
            verifyFits(window.contentItem(), window.width());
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
                // And beside each other, as stacked only where they cannot share the line.
                const QRectF info = test::sceneRectOf(journey->item(u"importantInfoLink"_s));
                const QRectF more = test::sceneRectOf(journey->item(u"showMoreButton"_s));
                QVERIFY2(info.top() < more.bottom() && more.top() < info.bottom(),
                         qPrintable(u"links at %1 and %2"_s.arg(info.top()).arg(more.top())));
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
            journey->harness.screenshot(u"largetext_options_stops_%1"_s.arg(suffix));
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
            if (scale == 2.0) {
                verifyDriverErrors(*journey, suffix);
                if (QTest::currentTestFailed())
                    return;
            }
            // Filled in, each field's label stands above what was typed in it.
            QVERIFY(journey->fillDriverAndConsent());
            test::QuickHarness::scrollIntoView(journey->item(u"driverForm"_s));
            QVERIFY(journey->harness.waitUntilStill());
            journey->harness.screenshot(u"largetext_checkout_filled_%1"_s.arg(suffix));
            verifyFits(window.contentItem(), window.width());
        }
    }

    void sheetsKeepTheFocusInSight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<QString>("screen");
        for (const Walk &walk : kWalks) {
            const Reading reading{walk.german, walk.rightToLeft};
            for (const QString &screen : kScreens) {
                QTest::addRow("%s, %d wide at %.2f%s", qPrintable(screen), walk.width, walk.scale,
                              qPrintable(reading.rowSuffix()))
                    << walk.width << walk.scale << reading << screen;
            }
        }
    }
    // Tab round each sheet of each screen, at the narrowest and a usual phone width, at the
    // standard and twice the text size, and right to left: every control the focus reaches
    // scrolls into sight whole with its ring, inside the window and the sheet and clear of the
    // sheet's own buttons over its list.
    void sheetsKeepTheFocusInSight()
    {
        QFETCH(int, width);
        QFETCH(qreal, scale);
        QFETCH(Reading, reading);
        QFETCH(QString, screen);
        Journey *journey = journeyAt(scale, reading, screen, width);
        QVERIFY2(journey, "the journey did not reach the screen");
        // A row that fails leaves its sheet open: the next row starts a journey of its own.
        const auto restart = qScopeGuard([this] {
            if (QTest::currentTestFailed())
                m_journey.reset();
        });
        QVERIFY(journey->harness.waitUntilStill());
        const QString suffix = u"%1_%2"_s.arg(width).arg(int(scale * 100)) + reading.fileSuffix();
        for (const Sheet &sheet : kSheets) {
            if (screen != QStringView(sheet.screen))
                continue;
            const QString name = QString::fromUtf16(sheet.item);
            if (sheet.opener)
                QVERIFY2(openSheet(*journey, sheet), qPrintable(name));
            walkSheet(*journey, name, screen + u'_' + suffix);
            if (QTest::currentTestFailed())
                return;
            // Gone, it has closed: the screen takes the next tap.
            if (sheet.opener) {
                QTest::keyClick(&journey->harness.window(), Qt::Key_Escape);
                QTRY_VERIFY2(!journey->item(name), qPrintable(name));
            }
        }
    }

    void checkoutStatesFit_data()
    {
        QTest::addColumn<Reading>("reading");
        for (const Reading &reading : kReadings)
            QTest::addRow("at 2.00%s", qPrintable(reading.rowSuffix())) << reading;
    }
    // What the checkout says of a booking that did not end as booked, at twice the standard
    // size: that its outcome is unknown; the hint to go back once the hold lapsed after that;
    // "Hold again and book" after a hold lapsed; and the sheet that tells of a booking that
    // failed out of sight, whose close button Tab reaches in sight.
    void checkoutStatesFit()
    {
        QFETCH(Reading, reading);
        readAt(2.0, reading);
        const QString suffix = u"200"_s + reading.fileSuffix();
        const QDate today(2026, 12, 13);
        const auto restore = qScopeGuard([today] {
            test::forgetOwedBookings();
            SearchCriteria::setClock([today] { return QDateTime(today, QTime(8, 15)); });
        });
        {
            // Dates of its own, whose car no row before left in doubt.
            test::searchFromTheNextWeek(today);
            Journey journey;
            QVERIFY(journey.open());
            QVERIFY(test::toCheckout(journey));
            QQuickWindow &window = journey.harness.window();
            journey.setFault(u"/makeRes"_s, standin::Fault{standin::FaultMode::resetAfterActing});
            QVERIFY(journey.harness.tap(u"bookButton"_s));
            QTRY_COMPARE_WITH_TIMEOUT(journey.checkout()->bookingState(),
                                      CheckoutViewModel::BookingState::OutcomeUnknown, 20'000);
            journey.clearFaults();
            QTRY_VERIFY(journey.item(u"bookButton"_s)->isEnabled());
            QVERIFY(journey.showWhole(u"bookingMessage"_s));
            journey.harness.screenshot(u"largetext_checkout_unknown_%1"_s.arg(suffix));
            verifyFits(window.contentItem(), window.width());
            if (QTest::currentTestFailed())
                return;

            journey.standin.server.forgetPreReservations();
            QVERIFY(journey.bookAgainKnowingly());
            QTRY_COMPARE_WITH_TIMEOUT(journey.checkout()->bookingState(),
                                      CheckoutViewModel::BookingState::HoldLapsed, 20'000);
            QVERIFY(journey.waitForItem(u"bookingNextStep"_s));
            QVERIFY(journey.showWhole(u"bookingNextStep"_s));
            journey.harness.screenshot(u"largetext_checkout_hint_%1"_s.arg(suffix));
            verifyFits(window.contentItem(), window.width());
            if (QTest::currentTestFailed())
                return;
        }
        {
            test::searchFromTheNextWeek(today);
            Journey journey;
            QVERIFY(journey.open());
            QVERIFY(test::toCheckout(journey));
            QQuickWindow &window = journey.harness.window();
            journey.standin.server.forgetPreReservations();
            QVERIFY(journey.harness.tap(u"bookButton"_s));
            QVERIFY(journey.waitForItem(u"holdAgainButton"_s));
            QVERIFY(journey.showWhole(u"holdAgainButton"_s));
            journey.harness.screenshot(u"largetext_checkout_hold_again_%1"_s.arg(suffix));
            verifyFits(window.contentItem(), window.width());
            if (QTest::currentTestFailed())
                return;
        }
        {
            // A booking the service refused while no view was on screen is told by the next
            // view: the host takes the view away while the answer is on its way, then shows a
            // new one.
            test::searchFromTheNextWeek(today);
            Journey journey;
            QVERIFY(test::openInHost(journey));
            QVERIFY(test::toCheckout(journey));
            QVERIFY(test::refusedWhileNoViewIsShown(journey));
            QVERIFY(journey.waitForItem(u"bookingFailureMessage"_s));
            QVERIFY(journey.harness.waitUntilStill());
            journey.harness.screenshot(u"largetext_booking_failure_%1"_s.arg(suffix));
            QQuickWindow &window = journey.harness.window();
            verifyFits(window.contentItem(), window.width());
            if (QTest::currentTestFailed())
                return;
            walkSheet(journey, u"bookingFailureMessage"_s, suffix);
        }
    }
};

QTEST_MAIN(TestLargeText)
#include "tst_largetext.moc"
