#include "ButtonChecks.h"
#include "Direction.h"
#include "PanelInStack.h"
#include "QuickHarness.h"
#include "Reading.h"
#include "ResultsTestData.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include "features/results/ResultsViewModel.h"
#include "features/search/SearchViewModel.h"
#include "models/availability/SearchCriteria.h"
#include "shell/ConfigViewModel.h"
#include "shell/JourneyEnvironment.h"
#include "shell/Localized.h"
#include "shell/UserDefaultsService.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <functional>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

// The left and right edges of `item` in window coordinates.
QRectF inWindow(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

// The journey as a keyboard user and a right-to-left reader meet it: the search panel, the
// results and their sheets in the navigator's StackView, with the stand-in behind them.
class TestJourneyKeysAndDirection : public QObject
{
    Q_OBJECT

    test::QuickHarness *m_harness = nullptr;
    // Every control the keyboard walk passed, with its accessible name.
    QStringList m_passed;

    QQuickItem *item(const QString &name)
    {
        return test::QuickHarness::findItem(m_harness->window().contentItem(), name);
    }
    QQuickItem *waitForItem(const QString &name, int ms = 20'000)
    {
        QQuickItem *found = nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((found = item(name)), ms); }();
        return found;
    }
    // Until every transition is over and the screen holds still.
    void settle() { QVERIFY2(m_harness->waitUntilStill(), "the screen kept moving"); }
    void key(Qt::Key key) { QTest::keyClick(&m_harness->window(), key); }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(&m_harness->window(), c.toLatin1());
    }

    // Presses Tab until the focus reaches a control that `wanted` accepts; every control on the
    // way must have an accessible name. Returns the control, or null after `limit` presses.
    QQuickItem *tabUntil(const std::function<bool(QQuickItem *)> &wanted, int limit = 60)
    {
        for (int i = 0; i < limit; ++i) {
            key(Qt::Key_Tab);
            QQuickItem *focused = m_harness->window().activeFocusItem();
            if (!focused)
                continue;
            const QString name = accessibleName(focused);
            m_passed.append(focused->objectName() + u": "_s + name);
            if (name.isEmpty()) {
                qWarning() << "no accessible name on" << focused;
                return nullptr;
            }
            if (wanted(focused))
                return focused;
        }
        return nullptr;
    }
    // Tabs to the row named `prefix`... whose caption is `label`; true when it is announced by
    // that caption.
    bool tabToRow(const QString &prefix, const QString &label)
    {
        QQuickItem *row = tabUntil([&](QQuickItem *focused) {
            return focused->objectName().startsWith(prefix)
                   && focused->property("label").toString() == label;
        });
        return row && accessibleName(row) == label;
    }

    // The journey as a host shows it, on the stand-in.
    struct Journey
    {
        test::IsolatedSettings settings;
        test::StandinFixture standin;
        test::QuickHarness harness;
        JourneyEnvironment *environment = nullptr;
    };
    // Shows the search panel with its configuration fetched; false when it fails.
    bool start(Journey &journey)
    {
        test::useHostFont();
        UserDefaultsService::shared().setPtid(u"journey-tests"_s);
        m_harness = &journey.harness;
        journey.standin.routeEngine(journey.harness.engine());
        if (!journey.harness.create(tarvo::test::searchPanelInStack)
            || !journey.harness.showAndSettle() || !waitForItem(u"panel"_s))
            return false;
        journey.environment = test::journeyEnvironment(journey.harness);
        if (!journey.environment)
            return false;
        [&] {
            QTRY_COMPARE_WITH_TIMEOUT(journey.environment->config()->status(), u"SUCCESS"_s, 5000);
        }();
        return !QTest::currentTestFailed();
    }

    QQuickItem *tabTo(const QString &objectName)
    {
        return tabUntil([&](QQuickItem *focused) { return focused->objectName() == objectName; });
    }

private Q_SLOTS:
    void initTestCase()
    {
        SearchCriteria::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 15)); });
    }
    void cleanupTestCase() { SearchCriteria::setClock({}); }
    void cleanup()
    {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        Localized::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        m_harness = nullptr;
    }

    // From the search panel to the filtered results with Tab, Space, Return and Escape alone;
    // each control on the way is named for assistive technology.
    void keyboardOnlyJourney()
    {
        Journey journey;
        QVERIFY(start(journey));
        test::QuickHarness &harness = journey.harness;
        SearchViewModel *search = journey.environment->search();
        ResultsViewModel *results = journey.environment->results();
        m_passed.clear();

        // The pick-up place: Return opens the list, whose search field takes the typing.
        QQuickItem *field = tabTo(u"pickupLocationField"_s);
        QVERIFY2(field, qPrintable(m_passed.join(u'\n')));
        QCOMPARE(accessibleName(field), u"Pick-up & drop-off location"_s);
        key(Qt::Key_Return);
        QVERIFY(waitForItem(u"locationSearchBar"_s));
        settle();
        QTRY_VERIFY(harness.window().activeFocusItem()
                    && harness.window().activeFocusItem()->objectName()
                           != u"pickupLocationField"_s);
        type(u"Dub"_s);
        QTRY_VERIFY_WITH_TIMEOUT(search->groupedLocations()->count() > 0, 5000);
        settle();
        QVERIFY2(tabToRow(u"location_"_s, u"Dublin Airport"_s), qPrintable(m_passed.join(u'\n')));
        key(Qt::Key_Return);
        QTRY_COMPARE(search->pickupLocationName(), u"Dublin Airport"_s);
        QTRY_VERIFY(!item(u"locationSearchBar"_s));
        settle();

        // Search: Return pushes the results.
        QQuickItem *searchButton = tabTo(u"searchButton"_s);
        QVERIFY2(searchButton, qPrintable(m_passed.join(u'\n')));
        QCOMPARE(accessibleName(searchButton), u"Search"_s);
        key(Qt::Key_Return);
        QVERIFY(waitForItem(u"resultsList"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!results->isLoading(), 10000);
        QVERIFY(waitForItem(u"carCard_0"_s));
        settle();
        const int offered = results->filteredVehicles()->count();
        QVERIFY(offered > 0);

        // The filters-and-sort sheet: Return opens it, Space sorts by price and ticks the
        // manual cars, Return on "Show results" applies them and closes it.
        QQuickItem *filterButton = tabTo(u"filterButton"_s);
        QVERIFY2(filterButton, qPrintable(m_passed.join(u'\n')));
        QVERIFY(!accessibleName(filterButton).isEmpty());
        key(Qt::Key_Return);
        QVERIFY(waitForItem(u"filtersSheet"_s));
        settle();
        QQuickItem *close = tabTo(u"filtersCloseButton"_s);
        QVERIFY2(close, qPrintable(m_passed.join(u'\n')));
        QCOMPARE(accessibleName(close), u"Close"_s);
        QQuickItem *byPrice = tabTo(u"sort_Price"_s);
        QVERIFY2(byPrice, qPrintable(m_passed.join(u'\n')));
        QCOMPARE(accessibleName(byPrice), u"Price"_s);
        key(Qt::Key_Space);
        QCOMPARE(results->selectedSortOption(), u"Price"_s);
        QVERIFY2(tabToRow(u"option_transmissionType_"_s, u"Manual"_s),
                 qPrintable(m_passed.join(u'\n')));
        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(
            results->filteredResultsCount() > 0 && results->filteredResultsCount() < offered, 5000);
        const int expected = results->filteredResultsCount();
        QQuickItem *show = tabTo(u"showResultsButton"_s);
        QVERIFY2(show, qPrintable(m_passed.join(u'\n')));
        QCOMPARE(accessibleName(show), u"Show results"_s);
        // "Reset filters" came on the way, once a filter was ticked.
        QVERIFY2(m_passed.contains(u"resetFiltersButton: Reset filters"_s),
                 qPrintable(m_passed.join(u'\n')));
        key(Qt::Key_Return);
        QTRY_VERIFY(!item(u"filtersSheet"_s));
        QTRY_COMPARE(results->filteredVehicles()->count(), expected);
        settle();

        // Opened again, Escape closes it without changing the list.
        QVERIFY(tabTo(u"filterButton"_s));
        key(Qt::Key_Return);
        QVERIFY(waitForItem(u"filtersSheet"_s));
        settle();
        key(Qt::Key_Escape);
        QTRY_VERIFY(!item(u"filtersSheet"_s));
        QCOMPARE(results->filteredVehicles()->count(), expected);
        settle();

        // Back, by keyboard, to the search panel.
        QQuickItem *back = tabTo(u"resultsBackButton"_s);
        QVERIFY2(back, qPrintable(m_passed.join(u'\n')));
        QCOMPARE(accessibleName(back), u"Back"_s);
        key(Qt::Key_Return);
        QTRY_VERIFY(!item(u"resultsList"_s));
        QVERIFY(item(u"panel"_s));
    }

    // From the search panel, by taps, to the filters-and-sort sheet of Dublin's offers.
    bool openFilters(Journey &journey)
    {
        SearchViewModel *search = journey.environment->search();
        ResultsViewModel *results = journey.environment->results();
        [&] {
            QVERIFY(m_harness->tap(u"pickupLocationField"_s));
            QVERIFY(waitForItem(u"locationSearchBar"_s));
            settle();
            type(u"Dub"_s);
            QTRY_VERIFY_WITH_TIMEOUT(search->groupedLocations()->count() > 0, 5000);
            settle();
            QVERIFY(m_harness->tap(u"location_1"_s));
            QTRY_COMPARE(search->pickupLocationName(), u"Dublin Airport"_s);
            settle();
            QVERIFY(m_harness->tap(u"searchButton"_s));
            QVERIFY(waitForItem(u"resultsList"_s));
            QTRY_VERIFY_WITH_TIMEOUT(!results->isLoading(), 10000);
            QVERIFY(waitForItem(u"carCard_0"_s));
            settle();
            QVERIFY(m_harness->tap(u"filterButton"_s));
            QVERIFY(waitForItem(u"filtersSheet"_s));
            settle();
        }();
        return !QTest::currentTestFailed();
    }
    // The results, by way of the filter sheet, put away again; false when it fails.
    bool showResults(Journey &journey)
    {
        [&] {
            QVERIFY(openFilters(journey));
            QVERIFY(m_harness->tap(u"filtersCloseButton"_s));
            QTRY_VERIFY(!item(u"filtersSheet"_s));
            settle();
        }();
        return !QTest::currentTestFailed();
    }
    QString focusedName()
    {
        QQuickItem *focused = m_harness->window().activeFocusItem();
        return focused ? focused->objectName() : u"(none)"_s;
    }

    // In the filters-and-sort sheet, a choice by key keeps the focus on the option chosen, with
    // its ring, and Tab goes on to the next; each option is one stop for Tab.
    void aChoiceByKeyKeepsTheFocus_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("sort") << u"sort_"_s;
        QTest::newRow("filters") << u"option_"_s;
    }
    void aChoiceByKeyKeepsTheFocus()
    {
        QFETCH(QString, prefix);
        Journey journey;
        QVERIFY(start(journey));
        QVERIFY(openFilters(journey));
        ResultsViewModel *results = journey.environment->results();
        QQuickItem *sheet = item(u"filtersSheet"_s);
        // The options of the list, in order: the enabled ones, as Tab meets them.
        QList<QQuickItem *> options;
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *at) {
            for (QQuickItem *child : at->childItems()) {
                if (!child->isVisible())
                    continue;
                if (child->objectName().startsWith(prefix) && child->isEnabled())
                    options.append(child);
                collect(child);
            }
        };
        collect(sheet);
        QVERIFY2(options.size() >= 2, qPrintable(QString::number(options.size())));

        // One stop per option, and what follows the last; each option Tab reaches scrolls into
        // sight, above the bar over the sheet's bottom edge.
        QQuickItem *scroller = item(u"filtersScroller"_s);
        QQuickItem *bar = item(u"filtersBar"_s);
        QVERIFY(scroller && bar);
        const auto inSight = [&](QQuickItem *option) {
            QRectF seen = test::sceneRectOf(scroller);
            seen.setBottom(test::sceneRectOf(bar).top());
            return seen.adjusted(-0.5, -0.5, 0.5, 0.5).contains(test::sceneRectOf(option));
        };
        options.first()->forceActiveFocus(Qt::TabFocusReason);
        for (qsizetype i = 1; i < options.size(); ++i) {
            key(Qt::Key_Tab);
            QVERIFY2(
                m_harness->window().activeFocusItem() == options.at(i),
                qPrintable(options.at(i)->objectName() + u" wanted, focus on "_s + focusedName()));
            QTRY_VERIFY2(inSight(options.at(i)), qPrintable(options.at(i)->objectName()));
        }
        key(Qt::Key_Tab);
        QQuickItem *follower = m_harness->window().activeFocusItem();
        QVERIFY(follower && !options.contains(follower));
        for (qsizetype i = options.size(); i > 1; --i)
            key(Qt::Key_Backtab);
        QQuickItem *chosen = options.at(1);
        QCOMPARE(m_harness->window().activeFocusItem(), chosen);
        const QString label = chosen->property("label").toString();

        key(Qt::Key_Space);
        if (prefix == u"sort_"_s) {
            QCOMPARE(results->selectedSortOption(), label);
        } else {
            QTRY_VERIFY(chosen->property("checked").toBool());
            QTRY_VERIFY_WITH_TIMEOUT(results->filteredResultsCount() > 0, 5000);
        }
        settle();
        QQuickItem *kept = item(chosen->objectName());
        QVERIFY2(m_harness->window().activeFocusItem() == kept,
                 qPrintable(u"focus on "_s + focusedName()));
        QVERIFY(kept->property("visualFocus").toBool());
        QCOMPARE(kept->property("label").toString(), label);
        m_harness->screenshot(u"filters_choice_by_key_"_s
                              + QString::fromLatin1(QTest::currentDataTag()));
        key(Qt::Key_Tab);
        QQuickItem *next = options.size() > 2 ? item(options.at(2)->objectName()) : follower;
        QVERIFY2(m_harness->window().activeFocusItem() == next,
                 qPrintable(u"focus on "_s + focusedName()));
    }

    // Ticked by key near the bottom of the filters, a supplier stays in sight with its ring
    // above the bar, which grows with the count and "Reset filters" as the tick comes and keeps
    // them and "Show results" whole in the window.
    void aTickByKeyStaysAboveTheGrowingBar_data()
    {
        test::Reading::addColumns();
        // Which supplier: the last (1), whose row ends the sheet, or the one before it (2).
        QTest::addColumn<int>("fromEnd");
        QTest::newRow("last, text at 1") << 1.0 << false << false << 1;
        QTest::newRow("last, text at 2") << 2.0 << false << false << 1;
        QTest::newRow("last but one, text at 1") << 1.0 << false << false << 2;
        QTest::newRow("last but one, text at 2") << 2.0 << false << false << 2;
        // The longer German words make the bar taller still; the ring is mirrored.
        QTest::newRow("last, text at 2, German, right to left") << 2.0 << true << true << 1;
        QTest::newRow("last but one, text at 2, German, right to left") << 2.0 << true << true << 2;
    }
    void aTickByKeyStaysAboveTheGrowingBar()
    {
        QFETCH(int, fromEnd);
        const auto reading = test::Reading::ofThisRow();
        Journey journey;
        QVERIFY(start(journey));
        QVERIFY(showResults(journey));
        ResultsViewModel *results = journey.environment->results();
        QVERIFY(tabTo(u"filterButton"_s));
        key(Qt::Key_Return);
        QVERIFY(waitForItem(u"filtersSheet"_s));
        settle();
        // Down the sheet from its first control to the last supplier.
        QStringList suppliers;
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *at) {
            for (QQuickItem *child : at->childItems()) {
                if (!child->isVisible())
                    continue;
                if (child->objectName().startsWith(u"option_vendorName_"_s) && child->isEnabled())
                    suppliers.append(child->objectName());
                collect(child);
            }
        };
        collect(item(u"filtersSheet"_s));
        QVERIFY(suppliers.size() >= fromEnd);
        QQuickItem *last = tabTo(suppliers.at(suppliers.size() - fromEnd));
        QVERIFY2(last, qPrintable(m_passed.join(u'\n')));
        QQuickItem *scroller = item(u"filtersScroller"_s);
        QQuickItem *bar = item(u"filtersBar"_s);
        QVERIFY(scroller && bar);
        const qreal barBefore = bar->height();
        // The whole ring, in the view and clear of the bar.
        const auto inSight = [&]() -> QString {
            const QRectF ring = test::sceneRectOf(last).adjusted(-3, -3, 3, 3);
            QRectF seen = test::sceneRectOf(scroller);
            seen.setBottom(test::sceneRectOf(bar).top());
            if (seen.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ring))
                return {};
            return u"ring %1..%2, seen %3..%4"_s.arg(ring.top())
                .arg(ring.bottom())
                .arg(seen.top())
                .arg(seen.bottom());
        };
        QTRY_COMPARE(inSight(), QString());
        key(Qt::Key_Space);
        QTRY_VERIFY(last->property("checked").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(results->filteredResultsCount() > 0, 5000);
        settle();
        QVERIFY2(bar->height() > barBefore,
                 qPrintable(u"%1 -> %2"_s.arg(barBefore).arg(bar->height())));
        QCOMPARE(m_harness->window().activeFocusItem(), last);
        QVERIFY(last->property("visualFocus").toBool());
        QCOMPARE(inSight(), QString());
        QCOMPARE(test::focusRingCut(last), QString());
        // The bar holds the count, "Reset filters" and "Show results" whole in the window, none
        // over another.
        const QRectF window(QPointF(0, 0), QSizeF(m_harness->window().size()));
        QList<QRectF> parts;
        for (const QString &name :
             {u"filteredCount"_s, u"resetFiltersButton"_s, u"showResultsButton"_s}) {
            QQuickItem *part = item(name);
            QVERIFY2(part, qPrintable(name));
            const QRectF box = test::sceneRectOf(part);
            QVERIFY2(window.contains(box),
                     qPrintable(u"%1 at %2..%3 in a window %4 wide"_s.arg(name)
                                    .arg(box.left())
                                    .arg(box.right())
                                    .arg(window.width())));
            for (const QRectF &other : std::as_const(parts))
                QVERIFY2(!other.intersects(box), qPrintable(name + u" over another"_s));
            parts.append(box);
        }
        m_harness->screenshot(u"filters_tick_by_key_%1_from_end"_s.arg(fromEnd) + reading.suffix());
    }

    // The sort options answer the arrows as a group of radio buttons does: Up and Down, and
    // Left and Right as the lines read, move the choice and the focus to the option before or
    // after, and stop at the ends.
    void sortOptionsAnswerTheArrows_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("ltr") << false;
        QTest::newRow("rtl") << true;
    }
    void sortOptionsAnswerTheArrows()
    {
        QFETCH(bool, rightToLeft);
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        Journey journey;
        QVERIFY(start(journey));
        QVERIFY(openFilters(journey));
        ResultsViewModel *results = journey.environment->results();
        const QStringList sorts = results->availableSortOptions();
        QVERIFY2(sorts.size() >= 2, qPrintable(sorts.join(u", "_s)));
        const auto option = [&](int i) { return item(u"sort_"_s + sorts.at(i)); };
        QCOMPARE(results->selectedSortOption(), sorts.first());
        QVERIFY(tabTo(u"sort_"_s + sorts.first()));
        const auto at = [&](int i) {
            QCOMPARE(m_harness->window().activeFocusItem(), option(i));
            QVERIFY(option(i)->property("visualFocus").toBool());
            QCOMPARE(results->selectedSortOption(), sorts.at(i));
            QVERIFY(option(i)->property("isSelected").toBool());
        };
        const Qt::Key onwards = rightToLeft ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key back = rightToLeft ? Qt::Key_Right : Qt::Key_Left;
        // At the first, the keys back go nowhere.
        key(Qt::Key_Up);
        at(0);
        key(back);
        at(0);
        key(Qt::Key_Down);
        at(1);
        settle();
        m_harness->screenshot(u"filters_sort_arrows_"_s
                              + QString::fromLatin1(QTest::currentDataTag()));
        key(Qt::Key_Up);
        at(0);
        key(onwards);
        at(1);
        key(back);
        at(0);
        for (int i = 1; i < sorts.size(); ++i)
            key(Qt::Key_Down);
        at(int(sorts.size()) - 1);
        // At the last, the keys onwards go nowhere.
        key(Qt::Key_Down);
        key(onwards);
        at(int(sorts.size()) - 1);
        QVERIFY(!option(0)->property("isSelected").toBool());
    }

    // The currency list opened by key and closed with Escape: the focus goes back to the
    // currency button, which shows its ring. Back by key from the results, which a tap asked
    // for, gives the focus to the search button with its ring; Back by pointer shows none.
    void leftByKeyRingsTheOpener()
    {
        Journey journey;
        QVERIFY(start(journey));
        QVERIFY(showResults(journey));
        auto focused = [&] { return m_harness->window().activeFocusItem(); };
        QQuickItem *button = tabTo(u"currencyButton"_s);
        QVERIFY2(button, qPrintable(m_passed.join(u'\n')));
        key(Qt::Key_Return);
        QQuickItem *list = waitForItem(u"currencyList"_s);
        QVERIFY(list);
        settle();
        key(Qt::Key_Escape);
        QTRY_VERIFY(!item(u"currencyList"_s));
        QTRY_COMPARE(focused(), button);
        QVERIFY(button->property("visualFocus").toBool());
        settle();
        m_harness->screenshot(u"results_currency_left_by_key"_s);

        QQuickItem *back = tabTo(u"resultsBackButton"_s);
        QVERIFY2(back, qPrintable(m_passed.join(u'\n')));
        key(Qt::Key_Return);
        QTRY_VERIFY(!item(u"resultsList"_s));
        settle();
        QQuickItem *search = item(u"searchButton"_s);
        QVERIFY(search);
        QTRY_COMPARE(focused(), search);
        QVERIFY(search->property("visualFocus").toBool());
        m_harness->screenshot(u"search_back_by_key"_s);

        // Gone back by pointer, no ring shows.
        QVERIFY(m_harness->tap(u"searchButton"_s));
        QVERIFY(waitForItem(u"carCard_0"_s));
        settle();
        QVERIFY(m_harness->tap(u"resultsBackButton"_s));
        QTRY_VERIFY(!item(u"resultsList"_s));
        settle();
        QVERIFY(!search->property("visualFocus").toBool());
    }

    // A sheet of the results opened with Return shows where the keys act: the focus is on the
    // row of the currency the prices are in, or on the sheet's first control, with its ring,
    // and the keys act there at once.
    void aSheetOpenedByKeyShowsItsFocus_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("focus");
        test::Reading::addColumns();
        const struct
        {
            const char *name;
            QString opener;
            QString sheet;
            QString focus;
        } sheets[] = {
            {"currency", u"currencyButton"_s, u"currencyList"_s, u"currency_"_s},
            {"filters", u"filterButton"_s, u"filtersSheet"_s, u"filtersCloseButton"_s},
            {"recommended cars", u"recommendedCarsBox"_s, u"disclaimerSheet"_s,
             u"disclaimerCloseButton"_s},
            {"important info", u"importantInfoButton"_s, u"importantInfoSheet"_s,
             u"importantInfoCloseButton"_s},
        };
        for (const auto &[name, opener, sheet, focus] : sheets) {
            QTest::newRow(name) << opener << sheet << focus << 1.0 << false << false;
            QTest::addRow("%s, text at 2, German, right to left", name)
                << opener << sheet << focus << 2.0 << true << true;
        }
    }
    void aSheetOpenedByKeyShowsItsFocus()
    {
        QFETCH(QString, opener);
        QFETCH(QString, sheet);
        QFETCH(QString, focus);
        const auto reading = test::Reading::ofThisRow();
        Journey journey;
        QVERIFY(start(journey));
        QVERIFY(showResults(journey));
        ResultsViewModel *results = journey.environment->results();
        QQuickItem *button = tabTo(opener);
        QVERIFY2(button, qPrintable(m_passed.join(u'\n')));
        key(Qt::Key_Return);
        QQuickItem *opened = waitForItem(sheet);
        QVERIFY(opened);
        settle();
        const auto ringed = [&](QQuickItem *control) {
            QQuickItem *ring =
                control ? test::QuickHarness::findItem(control, u"focusRing"_s) : nullptr;
            return control && control->property("visualFocus").toBool() && ring && ring->isVisible()
                   && test::focusRingCut(control).isEmpty();
        };
        QQuickItem *focused = m_harness->window().activeFocusItem();
        QVERIFY2(focused && focused->objectName().startsWith(focus),
                 qPrintable(u"focus on "_s + focusedName()));
        QVERIFY(test::QuickHarness::findAll(opened, focused->objectName()).contains(focused));
        QVERIFY2(ringed(focused), qPrintable(test::focusRingCut(focused)));
        m_harness->screenshot(u"results_sheet_by_key_"_s + sheet + reading.suffix());
        if (sheet != u"currencyList"_s) {
            key(Qt::Key_Escape);
            QTRY_VERIFY(!item(sheet));
            QTRY_COMPARE(m_harness->window().activeFocusItem(), button);
            return;
        }
        // The currency the prices are in, and the arrows and Return act on the list at once.
        const QString shown = item(u"headerControls"_s)->property("currencyLabel").toString();
        QCOMPARE(focused->property("label").toString(), shown);
        const int row = focused->property("index").toInt();
        const int count = opened->property("count").toInt();
        QVERIFY(count >= 2);
        const Qt::Key step = row + 1 < count ? Qt::Key_Down : Qt::Key_Up;
        key(step);
        QQuickItem *next = m_harness->window().activeFocusItem();
        QVERIFY2(next && next != focused && next->objectName().startsWith(focus),
                 qPrintable(u"focus on "_s + focusedName()));
        QVERIFY(ringed(next));
        const QString code = next->property("code").toString();
        key(Qt::Key_Return);
        QTRY_VERIFY(!item(sheet));
        QTRY_COMPARE(results->selectedCurrency().value_or(Currency()).code, code);
    }

    // In the currency list, Up and Down move the focus from currency to currency with its ring,
    // from the first key on.
    void currencyListAnswersTheArrows()
    {
        Journey journey;
        QVERIFY(start(journey));
        QVERIFY(showResults(journey));
        QVERIFY(m_harness->tap(u"currencyButton"_s));
        QQuickItem *list = waitForItem(u"currencyList"_s);
        QVERIFY(list);
        QTRY_VERIFY(list->property("count").toInt() >= 2);
        settle();
        const auto row = [&](int index) {
            QQuickItem *found = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, found),
                                      Q_ARG(int, index));
            return found;
        };
        const auto ringed = [&](int index) {
            QQuickItem *at = row(index);
            QQuickItem *ring = at ? test::QuickHarness::findItem(at, u"focusRing"_s) : nullptr;
            return at && m_harness->window().activeFocusItem() == at
                   && at->property("visualFocus").toBool() && ring && ring->isVisible();
        };
        // Tapped open, the list shows the first currency, the one the prices are in, with the
        // focus for the arrows but no ring.
        QCOMPARE(m_harness->window().activeFocusItem(), row(0));
        QVERIFY(!row(0)->property("visualFocus").toBool());
        // The prices come in another currency meanwhile: the focus stays where the keys put
        // it, by Tab or by the arrows.
        const int count = list->property("count").toInt();
        key(Qt::Key_Tab);
        QVERIFY2(ringed(1), qPrintable(u"focus on "_s + focusedName()));
        list->setProperty("shownRow", count - 1);
        QVERIFY2(ringed(1), qPrintable(u"focus on "_s + focusedName()));
        key(Qt::Key_Up);
        QVERIFY2(ringed(0), qPrintable(u"focus on "_s + focusedName()));
        key(Qt::Key_Down);
        QVERIFY2(ringed(1), qPrintable(u"focus on "_s + focusedName()));
        list->setProperty("shownRow", 0);
        QVERIFY2(ringed(1), qPrintable(u"focus on "_s + focusedName()));
        settle();
        m_harness->screenshot(u"results_currency_arrows"_s);
        key(Qt::Key_Up);
        QVERIFY2(ringed(0), qPrintable(u"focus on "_s + focusedName()));
        // Up at the first stays there.
        key(Qt::Key_Up);
        QVERIFY(ringed(0));
    }

    // The journey's screens in both directions (and the filter sheet in German): right to left,
    // set only on the application, the panel, the results and their sheets mirror.
    void screensInBothDirections_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("german");
        QTest::newRow("ltr") << false << false;
        QTest::newRow("rtl") << true << false;
        QTest::newRow("ltr-de") << false << true;
    }
    void screensInBothDirections()
    {
        QFETCH(bool, rightToLeft);
        QFETCH(bool, german);
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        if (german)
            Localized::setLocale(QLocale(QLocale::German, QLocale::Germany));
        const QString suffix = QString::fromLatin1(QTest::currentDataTag());
        Journey journey;
        QVERIFY(start(journey));
        test::QuickHarness &harness = journey.harness;
        SearchViewModel *search = journey.environment->search();
        ResultsViewModel *results = journey.environment->results();
        const qreal width = harness.window().width();
        // Whether `item` hugs the edge where lines start: the left, or the right when mirrored.
        const auto atStartEdge = [&](QQuickItem *item) {
            const QRectF rect = inWindow(item);
            return rightToLeft ? rect.right() > width - 60 : rect.left() < 60;
        };
        const int startAlignment = rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        const auto alignmentOf = [](QQuickItem *text) {
            return text->property("effectiveHorizontalAlignment").toInt();
        };
        settle();

        // The panel: the toggles' boxes sit at the start of their rows.
        QQuickItem *toggle = item(u"differentLocationToggle"_s);
        QVERIFY(toggle);
        QQuickItem *box = test::QuickHarness::findItem(toggle, u"box"_s);
        QVERIFY(box);
        QCOMPARE(atStartEdge(box), true);
        harness.screenshot(u"direction_panel_"_s + suffix);

        // The calendar and the time picker.
        QVERIFY(harness.tap(u"pickupDateField"_s));
        QVERIFY(waitForItem(u"dateCalendar"_s));
        settle();
        harness.screenshot(u"direction_calendar_"_s + suffix);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!item(u"dateCalendar"_s));
        settle();
        QVERIFY(harness.tap(u"pickupTimeField"_s));
        settle();
        // Tapped open, the wheel has the focus for the arrows, without a ring; opened by key,
        // it shows the ring.
        QQuickItem *wheel = item(u"timeWheel"_s);
        QVERIFY(wheel);
        QCOMPARE(harness.window().activeFocusItem(), wheel);
        QVERIFY(!wheel->property("visualFocus").toBool());
        harness.screenshot(u"direction_time_picker_"_s + suffix);
        key(Qt::Key_Escape);
        settle();
        QQuickItem *timeField = item(u"pickupTimeField"_s);
        QCOMPARE(harness.window().activeFocusItem(), timeField);
        key(Qt::Key_Return);
        settle();
        QCOMPARE(harness.window().activeFocusItem(), item(u"timeWheel"_s));
        QVERIFY(item(u"timeWheel"_s)->property("visualFocus").toBool());
        harness.screenshot(u"direction_time_picker_keys_"_s + suffix);
        key(Qt::Key_Escape);
        settle();
        QVERIFY(timeField->property("visualFocus").toBool());

        // The location list: its section titles start where its rows do.
        QVERIFY(harness.tap(u"pickupLocationField"_s));
        QVERIFY(waitForItem(u"locationSearchBar"_s));
        settle();
        type(u"Dub"_s);
        QTRY_VERIFY_WITH_TIMEOUT(search->groupedLocations()->count() > 0, 5000);
        QQuickItem *title = waitForItem(u"sectionTitle"_s);
        QVERIFY(title);
        QCOMPARE(alignmentOf(title), startAlignment);
        QQuickItem *back = item(u"backButton"_s);
        QVERIFY(back);
        QCOMPARE(atStartEdge(back), true);
        settle();
        harness.screenshot(u"direction_location_list_"_s + suffix);
        QVERIFY(harness.tap(u"location_1"_s));
        QTRY_COMPARE(search->pickupLocationName(), u"Dublin Airport"_s);
        settle();

        // The results: the back button at the start edge, the heading aligned with it.
        QVERIFY(harness.tap(u"searchButton"_s));
        QVERIFY(waitForItem(u"resultsList"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!results->isLoading(), 10000);
        QVERIFY(waitForItem(u"carCard_0"_s));
        settle();
        test::verifyHeaderDirection(harness.window().contentItem(), u"results"_s, rightToLeft);
        harness.screenshot(u"direction_results_"_s + suffix);
        // The back button's ring, as Tab leaves it, is drawn whole inside the window.
        QQuickItem *resultsBack = item(u"resultsBackButton"_s);
        QVERIFY(resultsBack);
        resultsBack->forceActiveFocus(Qt::TabFocusReason);
        QQuickItem *ring = test::QuickHarness::findItem(resultsBack, u"focusRing"_s);
        QVERIFY(ring);
        const QRectF window(0, 0, harness.window().width(), harness.window().height());
        QVERIFY2(
            window.adjusted(1, 1, -1, -1).contains(inWindow(ring)),
            qPrintable(u"ring at %1,%2"_s.arg(inWindow(ring).left()).arg(inWindow(ring).top())));
        harness.screenshot(u"direction_results_back_focus_"_s + suffix);

        // The filter sheet: group titles aligned with their rows; the count of a ticked filter
        // stays on one line beside "Show results".
        QVERIFY(harness.tap(u"filterButton"_s));
        QVERIFY(waitForItem(u"filtersSheet"_s));
        settle();
        QQuickItem *group = waitForItem(u"group_transmissionType"_s);
        QVERIFY(group);
        QCOMPARE(alignmentOf(group), startAlignment);
        QQuickItem *tick = item(u"option_transmissionType_0"_s);
        QVERIFY(tick);
        QQuickItem *tickBox = test::QuickHarness::findItem(tick, u"box"_s);
        QVERIFY(tickBox);
        QCOMPARE(atStartEdge(tickBox), true);
        QVERIFY(harness.tap(u"option_transmissionType_0"_s));
        QTRY_VERIFY(item(u"filteredCount"_s));
        QTRY_VERIFY_WITH_TIMEOUT(results->filteredResultsCount() > 0, 5000);
        settle();
        QQuickItem *count = item(u"filteredCount"_s);
        if (german)
            QVERIFY2(count->property("text")
                         .toString()
                         .remove(QChar(0x00AD))
                         .contains(u"Fahrzeuge verfügbar"_s),
                     qPrintable(count->property("text").toString()));
        // The count wraps within its narrow column rather than pushing the button.
        QVERIFY(count->width() <= 100);
        QCOMPARE(atStartEdge(count), true);
        QCOMPARE(atStartEdge(item(u"showResultsButton"_s)), false);
        harness.scrollIntoView(group);
        settle();
        harness.screenshot(u"direction_filter_sheet_"_s + suffix);
        QVERIFY(harness.tap(u"filtersCloseButton"_s));
        QTRY_VERIFY(!item(u"filtersSheet"_s));
        settle();
        if (german)
            return;

        // The currency list.
        QVERIFY(harness.tap(u"currencyButton"_s));
        QVERIFY(waitForItem(u"currency_USD"_s));
        settle();
        harness.screenshot(u"direction_currency_list_"_s + suffix);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!item(u"currencyList"_s));
        settle();

        // The important information: its texts start where its icons are.
        QVERIFY(harness.tap(u"importantInfoButton"_s));
        QQuickItem *row = waitForItem(u"importantInfoRow"_s);
        QVERIFY(row);
        settle();
        int aligned = 0;
        std::function<void(QQuickItem *)> check = [&](QQuickItem *parent) {
            for (QQuickItem *child : parent->childItems()) {
                // Symbols (an Icon is a text with a `name`) stay centred in their box.
                if (child->inherits("QQuickText") && child->isVisible()
                    && !child->property("name").isValid()) {
                    QCOMPARE(alignmentOf(child), startAlignment);
                    ++aligned;
                }
                check(child);
            }
        };
        check(row);
        QVERIFY(aligned >= 2);
        harness.screenshot(u"direction_important_info_"_s + suffix);
    }
};

QTEST_MAIN(TestJourneyKeysAndDirection)
#include "tst_journeykeysanddirection.moc"
