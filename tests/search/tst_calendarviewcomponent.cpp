/*
 * Builds the calendar view from QML text, shows it in a window and checks what it draws and what
 * it writes to standard output while it scrolls. The delegates in that QML carry a kind and a
 * date, so the helpers can walk the item tree, find a month by its object name and pick out its
 * cells by those two properties. A test creates the view, lets it settle, and only then reads
 * sizes or moves the content. The scrolling tests open their capture after settling, so only lines
 * written from then on are compared.
 */
#include "QuickHarness.h"
#include "StdoutCapture.h"
#include "TestEnvironment.h"

#include <QLocale>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using tarvo::test::QuickHarness;
using tarvo::test::StdoutCapture;

namespace {

// Plain delegates: each records which builder drew it and for which date.
QByteArray calendarQml(const QByteArray &months, int firstDayOfWeek)
{
    // The months text is pasted in as a QML expression, so it must be valid JavaScript; the week
    // start goes in as a number, 0 for Sunday and 1 for Monday. The kind strings must match those
    // passed to drawnBy. The Text inside a day's Rectangle has no kind, so a day is counted once.
    return R"(
import QtQuick
import Tarvo
CalendarViewComponent {
    months: )"
           + months + R"(
    firstDayOfWeek: )"
           + QByteArray::number(firstDayOfWeek) + R"(
    titleDelegate: Text {
        required property date date
        property string kind: "title"
        text: Qt.formatDate(date, "MMMM yyyy")
        font.pixelSize: 20
        font.bold: true
    }
    headerDelegate: Text {
        required property date date
        property string kind: "header"
        text: Qt.formatDate(date, "ddd")
        font.pixelSize: 13
        color: "#6b6b70"
    }
    dayDelegate: Rectangle {
        required property date date
        property string kind: "day"
        width: 36; height: 36; radius: 18
        color: "#e8f0fe"
        Text { anchors.centerIn: parent; text: parent.date.getDate(); font.pixelSize: 15 }
    }
    trailingDelegate: Text {
        required property date date
        property string kind: "trailing"
        width: 36; height: 36
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        text: date.getDate()
        font.pixelSize: 15
        color: "#c7c7cc"
    }
}
)";
}

// JavaScript counts months from 0, so these are 15 January, 3 February and 31 March. None is the
// first moment of its month, so a title that merely passed its entry through would fail.
const QByteArray threeMonths =
    "[new Date(2025, 0, 15, 10, 30), new Date(2025, 1, 3), new Date(2025, 2, 31, 23, 0)]";

// Goes depth first through the visual children, and also below an item it has just taken. It
// appends to out without clearing it, so callers start with an empty list.
void collect(QQuickItem *item, const std::function<bool(QQuickItem *)> &take,
             QList<QQuickItem *> &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (take(child))
            out.append(child);
        collect(child, take, out);
    }
}

// Returns null when the list has no item of that name, so callers must check before using the
// result. Index 2 looks for "calendarMonth_2".
QQuickItem *monthItem(QQuickItem *list, int index)
{
    QList<QQuickItem *> found;
    const QString name = u"calendarMonth_"_s + QString::number(index);
    collect(
        list, [&](QQuickItem *i) { return i->objectName() == name; }, found);
    return found.isEmpty() ? nullptr : found.constFirst();
}

// An item without a kind property yields an empty string here and so never matches a real kind.
QList<QQuickItem *> drawnBy(QQuickItem *month, const QString &kind)
{
    QList<QQuickItem *> found;
    collect(
        month, [&](QQuickItem *i) { return i->property("kind").toString() == kind; }, found);
    // The order of items in the tree need not follow the calendar. Sorting by date lets the tests
    // treat the first and last entries as the earliest and latest days.
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->property("date").toDateTime() < b->property("date").toDateTime();
    });
    return found;
}

// Writes the shortest digits that read back as the same double and adds ".0" to whole values, so
// 270 becomes "270.0" and 270.5 stays as it is.
QString number(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    return text.contains(u'.') ? text : text + u".0"_s;
}

} // namespace

class TestCalendarViewComponent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Away from UTC, a local time built with the zone's offset makes Qt warn for every day.
    void init() { QTest::failOnWarning(QRegularExpression(u"Ignoring offset"_s)); }
    // Kept in a member rather than a local, so that the settings object lasts through all test
    // functions and not just this call.
    void initTestCase() { m_settings = std::make_unique<tarvo::test::IsolatedSettings>(); }

    void delegatesPerDay_data()
    {
        QTest::addColumn<int>("firstDayOfWeek");
        QTest::addColumn<QDate>("firstHeaderDay");
        // 1 January 2025 is a Wednesday, so its week begins two days earlier on Monday 30
        // December, or three days earlier on Sunday 29 December.
        QTest::newRow("monday first") << 1 << QDate(2024, 12, 30);
        QTest::newRow("sunday first") << 0 << QDate(2024, 12, 29);
    }
    void delegatesPerDay()
    {
        QFETCH(int, firstDayOfWeek);
        QFETCH(QDate, firstHeaderDay);
        QuickHarness harness;
        auto *list = harness.create<QQuickItem>(calendarQml(threeMonths, firstDayOfWeek));
        QVERIFY(list);
        // The months are looked up as drawn items, so the window has to be shown and laid out
        // first.
        QVERIFY(harness.showAndSettle());

        // January starts on a Wednesday, February and March on a Saturday; March needs six
        // weeks with either week start.
        const QList<QDate> monthStarts{QDate(2025, 1, 1), QDate(2025, 2, 1), QDate(2025, 3, 1)};
        // Days of neighbouring months on both sides, which is the grid's cells less the month's
        // days: 35 - 31 = 4, 35 - 28 = 7 and 42 - 31 = 11. The sums are the same for both week
        // starts.
        const QList<int> trailingCounts{4, 7, 11};
        // Height of a month below its title and the gap after it. The sixth week makes March
        // taller than the two months with five.
        const QList<qreal> blockHeights{270, 270, 300};
        qreal stacked = 0;
        for (int m = 0; m < 3; ++m) {
            QQuickItem *month = monthItem(list, m);
            // A failed check returns from the test, so the null month is not used below.
            QVERIFY2(month, qPrintable(u"month %1 not drawn"_s.arg(m)));
            const QDate start = monthStarts[m];

            const QList<QQuickItem *> titles = drawnBy(month, u"title"_s);
            QCOMPARE(titles.size(), 1);
            // The title gets the month's first moment, whatever instant the entry was.
            QCOMPARE(titles[0]->property("date").toDateTime(), start.startOfDay());

            const QList<QQuickItem *> days = drawnBy(month, u"day"_s);
            QCOMPARE(days.size(), start.daysInMonth());
            // The first day is compared as a full instant, which also proves that it begins at
            // midnight; for the last day the date is enough.
            QCOMPARE(days.constFirst()->property("date").toDateTime(), start.startOfDay());
            QCOMPARE(days.constLast()->property("date").toDate(),
                     start.addDays(start.daysInMonth() - 1));

            const QList<QQuickItem *> trailing = drawnBy(month, u"trailing"_s);
            QCOMPARE(trailing.size(), trailingCounts[m]);
            for (QQuickItem *t : trailing) {
                const QDate d = t->property("date").toDate();
                QVERIFY2(d.month() != start.month(), qPrintable(d.toString(Qt::ISODate)));
            }

            // One header cell per weekday: the dates of the first grid week.
            const QList<QQuickItem *> header = drawnBy(month, u"header"_s);
            QCOMPARE(header.size(), 7);
            const QDate firstCell = header[0]->property("date").toDate();
            // QDate counts Monday as 1 and Sunday as 7, while the component takes Sunday as 0.
            QCOMPARE(firstCell.dayOfWeek(), firstDayOfWeek == 0 ? 7 : firstDayOfWeek);
            if (m == 0)
                QCOMPARE(firstCell, firstHeaderDay);
            // When the month starts in mid-week, the earliest filler cell and the first header
            // cell stand for the same day.
            if (!trailing.isEmpty() && firstCell < start)
                QCOMPARE(trailing[0]->property("date").toDate(), firstCell);

            const qreal titleHeight = titles[0]->height();
            // The title's height depends on the font, so it is measured instead of written down; 8
            // is the gap beneath it.
            QCOMPARE(month->height(), titleHeight + 8 + blockHeights[m]);
            stacked += month->height();
        }
        // Three months have two gaps of 8 between them, with nothing extra above the first or
        // below the last.
        QCOMPARE(list->property("contentHeight").toReal(), stacked + 2 * 8);
        if (firstDayOfWeek == 1)
            harness.screenshot(u"calendarviewcomponent_top"_s);
    }

    void scrollLines_data()
    {
        QTest::addColumn<QByteArray>("months");
        QTest::addColumn<QString>("to");       // "middle", "bottom", "above", a number
        QTest::addColumn<QString>("edgeLine"); // empty: no third line
        // The month after the first, whose date was made on the local clock, written in UTC.
        const QString bottom = u"User has reached the bottom of the ScrollView. "_s
                               + QDateTime(QDate(2025, 2, 15), QTime(10, 30))
                                     .toUTC()
                                     .toString(u"yyyy-MM-dd HH:mm:ss"_s)
                               + u" +0000"_s;
        QTest::newRow("middle") << threeMonths << u"middle"_s << u"not reached."_s;
        QTest::newRow("exactly at the bottom") << threeMonths << u"bottom"_s << bottom;
        QTest::newRow("pulled above the top")
            << threeMonths << u"above"_s << u"User has reached the top of the ScrollView."_s;
        // Content shorter than the view has its bottom in sight already, so an offset of 10 counts
        // as the bottom.
        QTest::newRow("one month shorter than the view")
            << QByteArray("[new Date(2025, 0, 15, 10, 30)]") << u"10"_s << bottom;
        // Without a first month there is no date to name, so only the offset and height lines are
        // expected.
        QTest::newRow("no months") << QByteArray("[]") << u"10"_s << QString();
    }
    void scrollLines()
    {
        QFETCH(QByteArray, months);
        QFETCH(QString, to);
        QFETCH(QString, edgeLine);
        QuickHarness harness;
        auto *list = harness.create<QQuickItem>(calendarQml(months, 1));
        QVERIFY(list);
        QVERIFY(harness.showAndSettle());

        const qreal contentHeight = list->property("contentHeight").toReal();
        // A list's content need not begin at 0. The offset in the output is counted from originY,
        // so it is added when contentY is set and left out of the expected text.
        const qreal originY = list->property("originY").toReal();
        qreal offset = 0;
        if (to == u"middle")
            offset = 100;
        else if (to == u"bottom")
            offset = contentHeight - list->height();
        else if (to == u"above")
            offset = -20;
        else
            offset = to.toDouble();

        // Opened just before the move, so that lines written during loading and layout do not
        // count.
        StdoutCapture capture;
        list->setProperty("contentY", originY + offset);
        QStringList expected{u"offset: "_s + number(offset), u"height: "_s + number(contentHeight)};
        if (!edgeLine.isEmpty())
            expected.append(edgeLine);
        // The whole list is compared, so a second report for the one move would fail as well.
        QCOMPARE(capture.lines(), expected);

        if (to == u"bottom") {
            harness.screenshot(u"calendarviewcomponent_bottom"_s);
            // Back to the top by hand: every step writes its lines, the last one the top.
            StdoutCapture back;
            list->setProperty("contentY", originY);
            const QStringList lines = back.lines();
            QCOMPARE(lines, (QStringList{u"offset: 0.0"_s, u"height: "_s + number(contentHeight),
                                         u"User has reached the top of the ScrollView."_s}));
        }
    }

    void dragWritesThreeLinesPerStep()
    {
        QuickHarness harness;
        auto *list = harness.create<QQuickItem>(calendarQml(threeMonths, 1));
        QVERIFY(list);
        QVERIFY(harness.showAndSettle());

        StdoutCapture capture;
        // Twelve steps of 20 carry the pointer from y 700 up to 460, which pulls the content
        // upwards and makes contentY grow.
        QPoint point(195, 700);
        QTest::mousePress(&harness.window(), Qt::LeftButton, {}, point);
        for (int i = 0; i < 12; ++i) {
            point.ry() -= 20;
            QTest::mouseMove(&harness.window(), point, 16);
        }
        QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, point, 16);
        // The list may glide on after the release and keep writing, so the lines are read only
        // once it has come to rest.
        QTRY_VERIFY(!list->property("moving").toBool());
        const QStringList lines = capture.lines();

        QVERIFY(list->property("contentY").toReal() > 0);
        QVERIFY(!lines.isEmpty());
        // Each report is an offset line, a height line and at most one edge line.
        int i = 0;
        // The number of reports depends on the gesture, so only their shape is checked. Each round
        // takes two lines, and a third if the next one does not begin a new report.
        while (i < lines.size()) {
            QVERIFY2(lines[i].startsWith(u"offset: "_s), qPrintable(lines[i]));
            // Output that ends after an offset line fails here instead of reading past the end of
            // the list.
            QVERIFY(i + 1 < lines.size());
            QVERIFY2(lines[i + 1].startsWith(u"height: "_s), qPrintable(lines[i + 1]));
            i += 2;
            if (i < lines.size() && !lines[i].startsWith(u"offset: "_s)) {
                QVERIFY2(lines[i] == u"not reached."_s
                             || lines[i].startsWith(u"User has reached the "_s),
                         qPrintable(lines[i]));
                ++i;
            }
        }
    }

private:
    std::unique_ptr<tarvo::test::IsolatedSettings> m_settings;
};

// Supplies main with an application object that can open windows. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCalendarViewComponent)
#include "tst_calendarviewcomponent.moc"
