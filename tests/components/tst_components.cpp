#include "Direction.h"
#include "FitChecks.h"
#include "FixtureNetwork.h"
#include "HeldKey.h"
#include "LogCapture.h"
#include "QuickHarness.h"
#include "Redaction.h"
#include "TestEnvironment.h"

#include "components/Corners.h"
#include "components/RoundedCornerClip.h"
#include "components/ShadowView.h"
#include "features/search/DateCalendarModel.h"
#include "network/NetworkManager.h"
#include "shell/Localized.h"
#include "shell/TarvoFont.h"
#include "shell/UserDefaultsService.h"

#include <QAccessible>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

using namespace Qt::StringLiterals;
using tarvo::test::QuickHarness;
namespace test = tarvo::test;

namespace {

QByteArray qml(const char *body)
{
    return QByteArray("import QtQuick\nimport Tarvo\n") + body;
}

// A long page: a field at the top, far below it a button and a text that open a sheet, the
// sheet, and the view kept on the focused control.
const char *const sheetPage = R"qml(
            Item {
                id: page
                property alias sheet: sheet
                LayoutMirroring.enabled: TarvoTheme.rightToLeft
                LayoutMirroring.childrenInherit: true
                Flickable {
                    id: view
                    objectName: "view"
                    anchors.fill: parent
                    contentWidth: width
                    contentHeight: column.height
                    Column {
                        id: column
                        x: 16
                        width: view.width - 32
                        spacing: 900
                        TextFieldView { objectName: "field"; width: parent.width; placeholder: "Phone" }
                        Column {
                            width: parent.width
                            PrimaryButton {
                                objectName: "opener"
                                width: parent.width
                                text: "Terms"
                                onClicked: sheet.isShowing = true
                            }
                            Text {
                                objectName: "textOpener"
                                width: parent.width
                                height: 48
                                horizontalAlignment: Text.AlignLeft
                                verticalAlignment: Text.AlignVCenter
                                text: "Privacy"
                                TapHandler { onTapped: sheet.isShowing = true }
                            }
                        }
                        Item { width: 1; height: 1 }
                    }
                }
                ScrollToFocus { flickable: view }
                BottomSheetView {
                    id: sheet
                    content: Component {
                        PrimaryButton {
                            objectName: "sheetDone"
                            text: "Done"
                            onClicked: sheet.isShowing = false
                        }
                    }
                }
            }
)qml";

template<typename T = QQuickItem>
T *child(QObject *root, const QString &name)
{
    return root->findChild<T *>(name);
}

void tap(QuickHarness &harness, QQuickItem *item)
{
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QuickHarness::centreOf(item));
}

// Presses at `from`, moves to `to` in steps as a finger would, and lifts there.
void drag(QuickHarness &harness, QPoint from, QPoint to)
{
    QWindow *window = &harness.window();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, from + (to - from) * i / steps, 10);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to, 10);
}

QRectF sceneBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void type(QuickHarness &harness, const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(&harness.window(), c.toLatin1());
}

QColor colorOf(QObject *object, const char *property = "color")
{
    return object->property(property).value<QColor>();
}

QByteArray galleryQml()
{
    QFile file(QStringLiteral(COMPONENTS_TEST_DIR "/gallery/ComponentGallery.qml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What assistive technology reads from an item.
struct Announced
{
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    bool checked = false;
};

Announced announced(QQuickItem *item)
{
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!face)
        return {};
    return {face->text(QAccessible::Name), face->role(), bool(face->state().checked)};
}

// The window's pixels around `item`, a few points beyond its edges (where a focus ring goes).
QImage around(QQuickWindow &window, QQuickItem *item)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return window.grabWindow().copy(box.adjusted(-6, -6, 6, 6).toAlignedRect());
}

// Whether two colours are the same to the eye: each channel within 2 of 255.
bool sameColor(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2
           && qAbs(a.blue() - b.blue()) <= 2;
}

// How far (x, y) lies outside the rectangle of `size` with `corners` rounded with `radius`
// (limited to half the shorter side); negative inside.
qreal outsideRoundedRect(QSizeF size, qreal radius, int corners, qreal x, qreal y)
{
    const qreal r = std::max(0.0, std::min({radius, size.width() / 2, size.height() / 2}));
    const bool left = x < r;
    const bool right = x > size.width() - r;
    const bool top = y < r;
    const bool bottom = y > size.height() - r;
    int corner = 0;
    if (top && left)
        corner = tarvo::Corners::TopLeft;
    else if (top && right)
        corner = tarvo::Corners::TopRight;
    else if (bottom && left)
        corner = tarvo::Corners::BottomLeft;
    else if (bottom && right)
        corner = tarvo::Corners::BottomRight;
    if (r <= 0 || !(corners & corner))
        return -1;
    const qreal cx = left ? r : size.width() - r;
    const qreal cy = top ? r : size.height() - r;
    return std::hypot(x - cx, y - cy) - r;
}

} // namespace

class TestComponents : public QObject
{
    Q_OBJECT

    // Pictures of the sample car are asked of this, never of the network: a lookup still
    // under way when the test ends would outlive it.
    test::FixtureNetwork m_network;

private Q_SLOTS:
    void initTestCase() { tarvo::NetworkManager::shared().setAccessManager(&m_network); }
    void cleanupTestCase() { tarvo::NetworkManager::shared().setAccessManager(nullptr); }

    void textFieldLabelAndFocusStates()
    {
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Item {
                property alias field: field
                property var edits: []
                TextFieldView {
                    id: field
                    width: 300
                    placeholder: "First name"
                    errorMessage: "First name is required."
                    onEditingChanged: editing => parent.edits.push(editing)
                }
            })qml"));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *field = root->property("field").value<QQuickItem *>();
        auto *input = field->property("input").value<QQuickItem *>();
        auto *labelGroup = child(field, u"labelGroup"_s);
        auto *label = child(field, u"label"_s);
        auto *errorRow = child(field, u"errorRow"_s);

        // Empty: the label stands on the centre line at 16, the input is invisible, the error
        // line shows.
        QCOMPARE(field->height(), 68.0);
        QCOMPARE(labelGroup->property("anchors")
                     .value<QObject *>()
                     ->property("verticalCenterOffset")
                     .toReal(),
                 0.0);
        QCOMPARE(input->opacity(), 0.0);
        QCOMPARE(label->property("font").value<QFont>().pixelSize(), 16);
        QVERIFY(errorRow->isVisible());
        QVERIFY(!child(field, u"optionalMarker"_s)->isVisible());

        // A tap gives focus: the error line goes at once, label rises and shrinks over 0.2 s,
        // still black while empty.
        tap(harness, field);
        QVERIFY(field->property("focused").toBool());
        QVERIFY(!errorRow->isVisible());
        QVERIFY(input->opacity() < 1.0);
        QTRY_COMPARE(input->opacity(), 1.0);
        QCOMPARE(labelGroup->property("anchors")
                     .value<QObject *>()
                     ->property("verticalCenterOffset")
                     .toReal(),
                 -16.0);
        QCOMPARE(label->property("font").value<QFont>().pixelSize(), 14);
        QCOMPARE(colorOf(label).alphaF(), 1.0);

        type(harness, u"Ana"_s);
        QCOMPARE(field->property("text").toString(), u"Ana"_s);
        QVERIFY(qAbs(colorOf(label).alphaF() - 0.3) < 0.01);

        // Losing focus with text: filled, the error line is back.
        input->setFocus(false);
        root->forceActiveFocus();
        QVERIFY(!field->property("focused").toBool());
        QVERIFY(errorRow->isVisible());
        QCOMPARE(root->property("edits").toList(), (QVariantList{true, false}));

        // Text set by the owner while unfocused takes effect at once, without the animation.
        field->setProperty("text", QString());
        QTRY_COMPARE(input->opacity(), 0.0);
        field->setProperty("text", u"Bo"_s);
        QCOMPARE(input->opacity(), 1.0);
    }

    void textFieldOptionalMarkerAndNoError()
    {
        QuickHarness harness;
        auto *field = harness.create<QQuickItem>(
            qml("TextFieldView { placeholder: \"Flight\"; optional: true }"));
        QVERIFY(field);
        QVERIFY(harness.showAndSettle());
        auto *marker = child(field, u"optionalMarker"_s);
        QVERIFY(marker->isVisible());
        QCOMPARE(marker->property("text").toString(), u"(optional)"_s);
        QVERIFY(!child(field, u"errorRow"_s)->isVisible());
    }

    void textFieldCommitsOnReturn()
    {
        QuickHarness harness;
        auto *field = harness.create<QQuickItem>(qml("TextFieldView { placeholder: \"Name\" }"));
        QVERIFY(field);
        QVERIFY(harness.showAndSettle());
        QSignalSpy commits(field, SIGNAL(commit()));
        tap(harness, field);
        QTest::keyClick(&harness.window(), Qt::Key_Return);
        QCOMPARE(commits.count(), 1);
    }

    void searchBarReportsChangesAndClears()
    {
        QuickHarness harness;
        auto *bar = harness.create<QQuickItem>(qml(R"qml(
            SearchBarView {
                property var changes: []
                text: "Lis"
                onChangeText: t => changes.push(t)
            })qml"));
        QVERIFY(bar);
        QVERIFY(harness.showAndSettle());
        // The bar takes the focus when shown; the value it started with is not reported.
        QTRY_VERIFY(bar->property("focused").toBool());
        QCOMPARE(bar->property("changes").toList(), QVariantList());
        auto *clear = child(bar, u"clearButton"_s);
        QVERIFY(clear->isVisible());

        type(harness, u"b"_s);
        QCOMPARE(bar->property("changes").toList(), QVariantList{u"Lisb"_s});
        tap(harness, clear);
        QCOMPARE(bar->property("text").toString(), QString());
        QCOMPARE(bar->property("changes").toList(), (QVariantList{u"Lisb"_s, QString()}));
        QVERIFY(!clear->isVisible());

        // One blank is text: the clear button shows. Text set by the owner is reported too.
        bar->setProperty("text", u" "_s);
        QVERIFY(clear->isVisible());
        QCOMPARE(bar->property("changes").toList().constLast().toString(), u" "_s);

        QSignalSpy back(bar, SIGNAL(dismissRequested()));
        tap(harness, child(bar, u"backButton"_s));
        QCOMPARE(back.count(), 1);
        QCOMPARE(bar->property("text").toString(), u" "_s);
    }

    // However the hint wraps, at any text size and width, the first letter typed over it and
    // the clear button that comes with it leave the bar's height as it was.
    void searchBarKeepsItsHeightAsTheHintGoes_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QString>("hint");
        for (const qreal scale : {1.0, 1.5, 2.0, 3.0}) {
            for (const QString &hint : {u"Search"_s, u"Search for a country"_s})
                QTest::addRow("%s at %.1f", qPrintable(hint), scale) << scale << hint;
        }
    }
    void searchBarKeepsItsHeightAsTheHintGoes()
    {
        QFETCH(qreal, scale);
        QFETCH(QString, hint);
        tarvo::TarvoFont::instance()->setTextScale(scale);
        const auto unscaled = qScopeGuard([] { tarvo::TarvoFont::instance()->setTextScale(1.0); });
        QuickHarness harness;
        auto *bar = harness.create<QQuickItem>(qml("SearchBarView { width: 280 }"));
        QVERIFY(bar);
        bar->setProperty("placeholder", hint);
        QVERIFY(harness.showAndSettle());
        QStringList changed;
        for (int width = 280; width <= 370; width += 2) {
            bar->setWidth(width);
            bar->setProperty("text", QString());
            QVERIFY(QQuickTest::qWaitForPolish(&harness.window()));
            // The harness sizes the bar to its window: the height the bar asks for is the one
            // its owner gives it.
            const qreal empty = bar->implicitHeight();
            bar->setProperty("text", u"i"_s);
            QVERIFY(QQuickTest::qWaitForPolish(&harness.window()));
            if (bar->implicitHeight() != empty)
                changed.append(
                    u"%1 wide: %2 -> %3"_s.arg(width).arg(empty).arg(bar->implicitHeight()));
        }
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u"; "_s)));
    }

    void searchBarDefaultPlaceholder()
    {
        QuickHarness harness;
        auto *bar = harness.create<QQuickItem>(qml("SearchBarView { }"));
        QVERIFY(bar);
        QCOMPARE(bar->property("placeholder").toString(), u"Search"_s);
    }

    void labelInputKeepsAnyTextAndShortRule()
    {
        QuickHarness harness;
        auto *view = harness.create<QQuickItem>(
            qml("LabelInputView { width: 320; label: \"Driver's age\" }"));
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        auto *rule = child(view, u"underline"_s);
        QCOMPARE(rule->width(), 25.0);
        QCOMPARE(rule->height(), 1.0);
        view->setProperty("inputValue", u"3a!"_s);
        QCOMPARE(view->property("inputValue").toString(), u"3a!"_s);
        view->setWidth(120);
        QCOMPARE(rule->width(), 25.0);
    }

    void pressableFieldValueAndPlaceholder_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("grey");
        QTest::newRow("value wins") << u"Lisbon"_s << u"Search…"_s << u"Lisbon"_s << false;
        QTest::newRow("placeholder in grey") << QString() << u"Search…"_s << u"Search…"_s << true;
        QTest::newRow("neither") << QString() << QString() << QString() << true;
    }
    void pressableFieldValueAndPlaceholder()
    {
        QFETCH(QString, value);
        QFETCH(QString, placeholder);
        QFETCH(QString, shown);
        QFETCH(bool, grey);
        QuickHarness harness;
        auto *row =
            harness.create<QQuickItem>(qml("PressableFieldView { width: 300; label: \"Pick-up\" }"),
                                       {{u"value"_s, value}, {u"placeholder"_s, placeholder}});
        QVERIFY(row);
        QVERIFY(harness.showAndSettle());
        auto *valueText = child(row, u"valueText"_s);
        QCOMPARE(valueText->property("text").toString(), shown);
        QCOMPARE(colorOf(valueText) != QColor(Qt::black), grey);

        QSignalSpy clicks(row, SIGNAL(clicked()));
        tap(harness, row);
        QCOMPARE(clicks.count(), 1);
    }

    void pressableFieldWithoutIconStartsAtTheEdge()
    {
        QuickHarness harness;
        auto *row = harness.create<QQuickItem>(
            qml("PressableFieldView { width: 300; label: \"Time\"; value: \"10:00\" }"));
        QVERIFY(row);
        QVERIFY(harness.showAndSettle());
        QCOMPARE(child(row, u"valueText"_s)->mapToItem(row, QPointF(0, 0)).x(), 0.0);
    }

    void selectorShowsChevronWithEmptyValue()
    {
        QuickHarness harness;
        auto *row = harness.create<QQuickItem>(qml("SelectorView { label: \"Residence\" }"));
        QVERIFY(row);
        QVERIFY(harness.showAndSettle());
        auto *chevron = child(row, u"chevron"_s);
        QVERIFY(chevron->isVisible());
        QVERIFY(chevron->width() > 0);
    }

    // A selector narrower than its caption, value and chevron on one line puts the value under
    // the caption, wrapping a long country name at its words, with the chevron after it inside
    // the row, at the leading edge in either direction; one wide enough keeps them on a line.
    void selectorTooNarrowWrapsUnderItsCaption_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<bool>("valueWraps");
        const QString longName = u"Vereinigte Staaten von Amerika"_s;
        QTest::newRow("wide enough") << u"Ireland"_s << 400 << false << true << false;
        QTest::newRow("short value") << u"Ireland"_s << 256 << false << false << false;
        QTest::newRow("short value, right to left")
            << u"Ireland"_s << 256 << true << false << false;
        QTest::newRow("long value") << longName << 256 << false << false << true;
        QTest::newRow("long value, right to left") << longName << 256 << true << false << true;
        QTest::newRow("no value") << QString() << 150 << false << false << false;
    }
    void selectorTooNarrowWrapsUnderItsCaption()
    {
        QFETCH(QString, value);
        QFETCH(int, width);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, oneLine);
        QFETCH(bool, valueWraps);
        tarvo::TarvoFont::instance()->setTextScale(2.0);
        test::ApplicationDirection::set(rightToLeft);
        const auto restore = qScopeGuard([] {
            test::ApplicationDirection::set(false);
            tarvo::TarvoFont::instance()->setTextScale(1.0);
        });
        // The row as wide as the window, as the panel's row is as wide as its card.
        QuickHarness harness(QSize(width, 300));
        auto *row = harness.create<QQuickItem>(qml(R"qml(
            SelectorView {
                LayoutMirroring.enabled: TarvoTheme.rightToLeft
                LayoutMirroring.childrenInherit: true
                label: "Ich wohne in"
            })qml"),
                                               {{u"value"_s, value}});
        QVERIFY(row);
        QVERIFY(harness.showAndSettle());
        QCOMPARE(row->property("oneLine").toBool(), oneLine);

        auto *chevron = child(row, u"chevron"_s);
        QVERIFY(chevron->isVisible());
        const QRectF rowRect = test::sceneRectOf(row);
        const QRectF chevronRect = test::sceneRectOf(chevron);
        QVERIFY2(rowRect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(chevronRect),
                 qPrintable(u"chevron at %1..%2, row at %3..%4"_s.arg(chevronRect.left())
                                .arg(chevronRect.right())
                                .arg(rowRect.left())
                                .arg(rowRect.right())));
        // The chevron follows the value's words, however they wrap, 8 px after them.
        QQuickItem *valueText = child(chevron->parentItem(), u"valueText"_s);
        QCOMPARE(valueText->property("text").toString(), value);
        QCOMPARE(valueText->property("lineCount").toInt() > 1, valueWraps);
        if (!value.isEmpty()) {
            const QRectF letters = test::lettersOf(valueText);
            const qreal gap = rightToLeft ? letters.left() - chevronRect.right()
                                          : chevronRect.left() - letters.right();
            QVERIFY2(std::abs(gap - 8) <= 1, qPrintable(u"%1 px between"_s.arg(gap)));
        }
        const QStringList broken = test::wordsBroken(row);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u"; "_s)));
        // Shown under the caption, the value starts the line at the row's leading edge.
        if (!oneLine) {
            const QRectF line = test::sceneRectOf(chevron->parentItem());
            QCOMPARE(rightToLeft ? line.right() : line.left(),
                     rightToLeft ? rowRect.right() : rowRect.left());
            QVERIFY(line.top() > rowRect.top());
        }
        harness.screenshot(
            u"selector_"_s
            + QString::fromLatin1(QTest::currentDataTag()).remove(u',').replace(u' ', u'_'));
    }

    // However its row's width jumps, in either font and at every text size, the selector picks
    // its layout once per width: nothing it does reaches the host's log (a binding loop among
    // them, which would leave it laid out by whichever pass ran last).
    void selectorWidthJumpsLogNothing_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QList<int>>("widths"); // the row's, one after the other
        QList<int> narrowing;
        for (int width = 130; width >= 40; width -= 3)
            narrowing.append(width);
        const std::pair<const char *, QList<int>> jumps[] = {
            {"from a tablet to a phone", {900, 121}},
            {"from a phone to a wide phone", {120, 445}},
            {"from a tablet to almost nothing", {700, 60}},
            {"from almost nothing to a tablet", {60, 700}},
            {"narrowing step by step", narrowing},
            {"widening step by step", {narrowing.crbegin(), narrowing.crend()}},
        };
        for (const QString &family : {u"Lato"_s, u"DejaVu Sans"_s}) {
            for (const qreal scale : {1.0, 1.5, 2.0}) {
                for (const auto &[name, widths] : jumps)
                    QTest::addRow("%s, %s at %.1f", name, qPrintable(family), scale)
                        << family << scale << widths;
            }
        }
    }
    void selectorWidthJumpsLogNothing()
    {
        QFETCH(QString, family);
        QFETCH(qreal, scale);
        QFETCH(QList<int>, widths);
        const QString familyBefore = tarvo::UserDefaultsService::shared().fontFamilyName();
        tarvo::UserDefaultsService::shared().setFontFamilyName(family);
        tarvo::TarvoFont::instance()->familyNameStored();
        tarvo::TarvoFont::instance()->setTextScale(scale);
        const auto restore = qScopeGuard([familyBefore] {
            tarvo::TarvoFont::instance()->setTextScale(1.0);
            tarvo::UserDefaultsService::shared().setFontFamilyName(familyBefore);
            tarvo::TarvoFont::instance()->familyNameStored();
        });
        QuickHarness harness(QSize(920, 400));
        QStringList logged;
        {
            test::LogCapture log;
            auto *row = harness.create<QQuickItem>(qml(R"qml(
                Item {
                    property alias selector: selector
                    SelectorView {
                        id: selector
                        label: "Ich wohne in"
                        value: "Vereinigte Staaten von Amerika"
                    }
                })qml"),
                                                   {{u"width"_s, widths.constFirst()}});
            QVERIFY(row);
            auto *selector = row->property("selector").value<QQuickItem *>();
            selector->setWidth(widths.constFirst());
            QVERIFY(harness.showAndSettle());
            for (const int width : std::as_const(widths)) {
                selector->setWidth(width);
                QVERIFY(QQuickTest::qWaitForPolish(&harness.window()));
            }
            logged = log.lines();
        }
        QVERIFY2(logged.isEmpty(), qPrintable(logged.join(u'\n')));
    }

    // The box flips on every tap, then toggled() runs; isEnabled: false only greys the label.
    void toggleFlipsEvenWhenMarkedDisabled_data()
    {
        QTest::addColumn<bool>("isEnabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("label greyed, still toggles") << false;
    }
    void toggleFlipsEvenWhenMarkedDisabled()
    {
        QFETCH(bool, isEnabled);
        QuickHarness harness;
        auto *row = harness.create<QQuickItem>(qml(R"qml(
            ToggleView {
                property var seen: []
                width: 300
                label: "Driver aged 30 to 65"
                onToggled: seen.push(checked)
            })qml"),
                                               {{u"isEnabled"_s, isEnabled}});
        QVERIFY(row);
        QVERIFY(harness.showAndSettle());
        auto *label = child(row, u"label"_s);
        const QColor labelColor = colorOf(label);
        if (isEnabled) {
            QCOMPARE(labelColor, QColor(Qt::black));
        } else {
            QVERIFY(qAbs(labelColor.alphaF() - 0.4) < 0.01);
        }

        tap(harness, row);
        QCOMPARE(row->property("checked").toBool(), true);
        tap(harness, row);
        QCOMPARE(row->property("checked").toBool(), false);
        // The callback sees the state after the flip.
        QCOMPARE(row->property("seen").toList(), (QVariantList{true, false}));
        QTRY_COMPARE(child(row, u"checkmark"_s)->opacity(), 0.0);
        QCOMPARE(colorOf(child(row, u"boxFill"_s)), QColor(Qt::white));
    }

    void toggleBoxAloneAndInert()
    {
        QuickHarness harness;
        auto *row = harness.create<QQuickItem>(qml("ToggleView { }"));
        QVERIFY(row);
        QVERIFY(harness.showAndSettle());
        QCOMPARE(row->implicitWidth(), 20.0);
        QCOMPARE(row->implicitHeight(), 20.0);
        tap(harness, row);
        QVERIFY(row->property("checked").toBool());
        // The platform's disabled state makes the row inert.
        row->setEnabled(false);
        tap(harness, row);
        QVERIFY(row->property("checked").toBool());
    }

    void toggleTrailingWithoutLabelFollowsTheBox()
    {
        QuickHarness harness;
        auto *row = harness.create<QQuickItem>(qml("ToggleView { width: 300; trailing: \"€12\" }"));
        QVERIFY(row);
        QVERIFY(harness.showAndSettle());
        QCOMPARE(child(row, u"trailing"_s)->mapToItem(row, QPointF(0, 0)).x(), 30.0);
    }

    // A tap only reports; the owner selects. animate flips when the row becomes selected.
    void radioTapsReportAndAnimateFlips()
    {
        QuickHarness harness;
        auto *row = harness.create<QQuickItem>(qml(R"qml(
            RadioButtonView { width: 300; label: "Full protection"; isSelected: true })qml"));
        QVERIFY(row);
        QVERIFY(harness.showAndSettle());
        QSignalSpy clicks(row, SIGNAL(clicked()));
        tap(harness, child(row, u"indicator"_s));
        tap(harness, row);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(row->property("isSelected").toBool(), true);
        QCOMPARE(row->property("animate").toBool(), false);
        QCOMPARE(child(row, u"ring"_s)->width(), 22.0);
        QVERIFY(qAbs(child(row, u"dot"_s)->width() - 13.2) < 0.01);
        QCOMPARE(child(row, u"indicator"_s)->width(), 20.0); // the layout keeps its size

        row->setProperty("isSelected", false);
        QCOMPARE(row->property("animate").toBool(), false);
        QCOMPARE(child(row, u"ring"_s)->width(), 20.0);
        row->setProperty("isSelected", true);
        QCOMPARE(row->property("animate").toBool(), true);
    }

    void radioWithoutLabelIsTheIndicator()
    {
        QuickHarness harness;
        auto *row = harness.create<QQuickItem>(qml("RadioButtonView { }"));
        QVERIFY(row);
        QCOMPARE(row->implicitWidth(), 20.0);
        QCOMPARE(row->implicitHeight(), 20.0);
    }

    void buttonsDimWhilePressed()
    {
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Column {
                PrimaryButton { objectName: "primary"; text: "Continue"; width: 300 }
                OutlinedButton { objectName: "outlined"; text: "Back"; width: 300 }
                PrimaryButton { objectName: "narrow"; text: "Apply"; fullWidth: false }
            })qml"));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        for (const auto &[name, pressedAlpha, restAlpha] :
             {std::tuple{u"primary"_s, 0.7, 1.0}, std::tuple{u"outlined"_s, 0.1, 1.0}}) {
            auto *button = child(root, name);
            auto *fill = child<QObject>(button, u"fill"_s);
            QCOMPARE(colorOf(fill).alphaF(), restAlpha);
            QTest::mousePress(&harness.window(), Qt::LeftButton, {},
                              QuickHarness::centreOf(button));
            QVERIFY2(qAbs(colorOf(fill).alphaF() - pressedAlpha) < 0.01, qPrintable(name));
            QTest::mouseRelease(&harness.window(), Qt::LeftButton, {},
                                QuickHarness::centreOf(button));
        }
        auto *narrow = child(root, u"narrow"_s);
        QVERIFY(narrow->width() < 150);
    }

    void bottomSheetClosesOnTheDimmerAndEscape_data()
    {
        QTest::addColumn<QByteArray>("pragma");
        QTest::newRow("plain caller") << QByteArray();
        // Screens declare their components bound; the sheet must still build them.
        QTest::newRow("bound caller") << "pragma ComponentBehavior: Bound\n"_ba;
    }

    void bottomSheetClosesOnTheDimmerAndEscape()
    {
        QFETCH(QByteArray, pragma);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(pragma + qml(R"qml(
            Item {
                property alias sheet: sheet
                BottomSheetView {
                    id: sheet
                    content: Component {
                        Rectangle { objectName: "sheetContent"; property int taps: 0; implicitHeight: 120; color: "lightgrey" }
                    }
                }
            })qml"));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        QVERIFY(!sheet->property("visible").toBool());

        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto *content = sheet->property("contentObject").value<QQuickItem *>();
        QVERIFY(content);
        QCOMPARE(content->objectName(), u"sheetContent"_s);
        if (pragma.isEmpty())
            harness.screenshot(u"components-bottom-sheet"_s);
        // Only the top corners are round (flags from C++: compiled QML misreads QML enums).
        auto *panel = child(sheet, u"panel"_s);
        QVERIFY(panel);
        QCOMPARE(panel->property("corners").toInt(), 3);
        QCOMPARE(panel->property("_bl").toReal(), 0.0);
        QCOMPARE(panel->property("_tl").toReal(), 16.0);

        // A tap on the panel keeps it.
        tap(harness, content);
        // Once the screen holds still, a close it had started would have ended.
        QVERIFY(harness.waitUntilStill());
        QVERIFY(sheet->property("isShowing").toBool());
        QVERIFY(sheet->property("visible").toBool());

        // A new identity builds the content anew.
        content->setProperty("taps", 3);
        sheet->setProperty("sheetID", u"second"_s);
        content = sheet->property("contentObject").value<QQuickItem *>();
        QVERIFY(content);
        QCOMPARE(content->property("taps").toInt(), 0);

        // A tap on the dimmed area closes it.
        QSignalSpy dismissed(sheet, SIGNAL(dismissed()));
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QPoint(195, 100));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(sheet->property("isShowing").toBool(), false);
        QCOMPARE(dismissed.size(), 1);

        // A sheet that covers the screen leaves a dimmed strip at the top, and a tap there
        // closes it too.
        sheet->setProperty("coversScreen", true);
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto *sheetPanel = sheet->property("panel").value<QQuickItem *>();
        QCOMPARE(sheetPanel->height(), harness.window().height() - 24.0);
        QCOMPARE(sheetPanel->mapToScene(QPointF(0, 0)).y(), 24.0);
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QPoint(195, 10));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(sheet->property("isShowing").toBool(), false);
        QCOMPARE(dismissed.size(), 2);

        // So does Escape.
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QTest::keyClick(&harness.window(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(sheet->property("isShowing").toBool(), false);
        QCOMPARE(dismissed.size(), 3);
    }

    // What the content draws at the sheet's top corners is cut off there, so the dimmed screen
    // shows through them; the bottom corners stay square.
    void bottomSheetCutsItsContentAtTheTopCorners_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("ltr") << false;
        QTest::newRow("rtl") << true;
    }
    void bottomSheetCutsItsContentAtTheTopCorners()
    {
        QFETCH(bool, rightToLeft);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Rectangle {
                property bool rightToLeft
                property alias sheet: sheet
                color: "lime"
                LayoutMirroring.enabled: rightToLeft
                LayoutMirroring.childrenInherit: true
                BottomSheetView {
                    id: sheet
                    sheetHeight: 300
                    content: Component {
                        Item {
                            // A picture larger than its place, reaching into the corners.
                            Rectangle {
                                x: -40
                                y: -40
                                width: parent.width + 80
                                height: parent.height + 80
                                color: "red"
                            }
                        }
                    }
                }
            })qml"),
                                                {{u"rightToLeft"_s, rightToLeft}});
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QVERIFY(harness.waitUntilStill());
        auto *panel = sheet->property("panel").value<QQuickItem *>();
        QVERIFY(panel);
        const QImage shot = harness.window().grabWindow();
        const auto at = [&](qreal x, qreal y) {
            return shot.pixelColor(panel->mapToScene(QPointF(x, y)).toPoint());
        };
        const qreal w = panel->width();
        const qreal h = panel->height();
        for (const QPointF corner : {QPointF(1, 1), QPointF(w - 2, 1)}) {
            const QColor dimmed = at(corner.x(), corner.y());
            QVERIFY2(dimmed.red() < 40 && dimmed.green() > 120 && dimmed.green() < 230,
                     qPrintable(dimmed.name()));
        }
        for (const QPointF inside : {QPointF(w / 2, 1), QPointF(7, 7), QPointF(w - 8, 7),
                                     QPointF(1, h - 2), QPointF(w - 2, h - 2)})
            QVERIFY2(sameColor(at(inside.x(), inside.y()), Qt::red),
                     qPrintable(at(inside.x(), inside.y()).name()));
        harness.screenshot(rightToLeft ? u"components-bottom-sheet-corners-rtl"_s
                                       : u"components-bottom-sheet-corners-ltr"_s);

        // Dragged down, the panel takes what it holds along and still keeps it to its own
        // rectangle: where the panel rested, the dimmed screen shows.
        const qreal rest = sceneBox(panel).top();
        const QPoint grip(int(w / 2), int(rest) + 8);
        QTest::mousePress(&harness.window(), Qt::LeftButton, {}, grip);
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(&harness.window(), grip + QPoint(0, 8 * i), 10);
        QTRY_VERIFY(sceneBox(panel).top() > rest + 40);
        const qreal moved = sceneBox(panel).top() - rest;
        const QImage dragged = harness.window().grabWindow();
        const QColor above = dragged.pixelColor(int(w / 2), int(rest + moved / 2));
        QVERIFY2(above.red() < 40 && above.green() > 120 && above.green() < 230,
                 qPrintable(above.name()));
        const QColor held = dragged.pixelColor(int(w / 2), int(rest + moved + 2));
        QVERIFY2(sameColor(held, Qt::red), qPrintable(held.name()));
        QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, grip + QPoint(0, 48), 10);
        QTRY_COMPARE(sceneBox(panel).top(), rest);
    }

    // A host window with its own toolbar and tab bar around the StackView that holds the kit's
    // screen: the sheet dims and covers that screen alone, the host's bars stay bright and
    // answer taps. However the sheet closes, the field that was being typed in gets the keyboard
    // back and the typing goes on there.
    void bottomSheetKeepsToTheKitsScreenAndGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("its own button") << u"button"_s << false;
        QTest::newRow("Escape") << u"escape"_s << false;
        QTest::newRow("dimmed area") << u"dimmer"_s << false;
        QTest::newRow("the screen's flag") << u"flag"_s << false;
        QTest::newRow("its own button, right to left") << u"button"_s << true;
    }

    void bottomSheetKeepsToTheKitsScreenAndGivesTheFocusBack()
    {
        QFETCH(QString, way);
        QFETCH(bool, rightToLeft);
        const test::ApplicationDirection direction(rightToLeft);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(R"qml(
            import QtQuick
            import QtQuick.Controls
            import Tarvo
            Item {
                id: host
                property alias sheet: sheet
                property int toolbarTaps: 0
                property int tabTaps: 0
                Rectangle {
                    objectName: "hostToolbar"
                    width: host.width
                    height: 56
                    color: "navy"
                    MouseArea { anchors.fill: parent; onClicked: host.toolbarTaps++ }
                }
                StackView {
                    objectName: "hostStack"
                    y: 56
                    width: host.width
                    height: host.height - 56 - 50
                    initialItem: Rectangle {
                        color: "white"
                        LayoutMirroring.enabled: TarvoTheme.rightToLeft
                        LayoutMirroring.childrenInherit: true
                        TextFieldView {
                            objectName: "field"
                            y: 20
                            width: parent.width
                            placeholder: "Name"
                        }
                        BottomSheetView {
                            id: sheet
                            content: Component {
                                Column {
                                    spacing: 8
                                    Text { text: "A sheet over the kit screen only" }
                                    PrimaryButton {
                                        objectName: "sheetAction"
                                        text: "Done"
                                        onClicked: sheet.isShowing = false
                                    }
                                }
                            }
                        }
                    }
                }
                Rectangle {
                    objectName: "hostTabBar"
                    y: host.height - 50
                    width: host.width
                    height: 50
                    color: "green"
                    MouseArea { anchors.fill: parent; onClicked: host.tabTaps++ }
                }
            })qml");
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        auto *field = QuickHarness::findItem(root, u"field"_s);
        auto *stack = QuickHarness::findItem(root, u"hostStack"_s);
        QVERIFY(sheet && field && stack);

        tap(harness, field);
        QTRY_VERIFY(field->property("focused").toBool());
        type(harness, u"ab"_s);
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QVERIFY(!field->property("focused").toBool());

        // Dimmer and panel cover the stack's page and nothing else.
        const QRectF page = stack->mapRectToScene(QRectF(0, 0, stack->width(), stack->height()));
        auto *dimmer = QuickHarness::findItem(harness.window().contentItem(), u"dimmer"_s);
        QVERIFY(dimmer);
        QCOMPARE(dimmer->mapRectToScene(QRectF(0, 0, dimmer->width(), dimmer->height())), page);
        auto *panel = sheet->property("panel").value<QQuickItem *>();
        const QRectF panelBox =
            panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        QCOMPARE(panelBox.bottom(), page.bottom());
        QVERIFY(panelBox.top() > page.top());
        const QImage shot = harness.window().grabWindow();
        harness.screenshot(u"components-bottom-sheet-in-host"_s
                           + (rightToLeft ? u"-rtl"_s : QString()));
        QCOMPARE(shot.pixelColor(10, 20), QColor(u"navy"_s));
        QCOMPARE(shot.pixelColor(10, shot.height() - 20), QColor(u"green"_s));
        QVERIFY(shot.pixelColor(10, 120).lightness() < 200); // the dimmed page
        // The host's bars still answer, and the sheet stays.
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QPoint(10, 20));
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
                          QPoint(10, harness.window().height() - 20));
        QCOMPARE(root->property("toolbarTaps").toInt(), 1);
        QCOMPARE(root->property("tabTaps").toInt(), 1);
        QVERIFY(sheet->property("isShowing").toBool());

        if (way == u"button") {
            QTest::keyClick(&harness.window(), Qt::Key_Tab);
            QCOMPARE(harness.window().activeFocusItem()->objectName(), u"sheetAction"_s);
            QTest::keyClick(&harness.window(), Qt::Key_Return);
        } else if (way == u"escape") {
            QTest::keyClick(&harness.window(), Qt::Key_Escape);
        } else if (way == u"dimmer") {
            QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QPoint(10, 120));
        } else {
            sheet->setProperty("isShowing", false);
        }
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QVERIFY(!sheet->property("isShowing").toBool());
        QTRY_VERIFY(field->property("focused").toBool());
        type(harness, u"c"_s);
        QCOMPARE(field->property("text").toString(), u"abc"_s);
    }

    // The content sits inside the sheet's margins however the sheet is sized (wider at the
    // bottom); a sheet that stands for the system's own gives its content the whole width,
    // below the strip where its grabber shows when it asks for one.
    void bottomSheetMargins_data()
    {
        QTest::addColumn<QByteArray>("sizing");
        QTest::addColumn<bool>("edgeToEdge");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("as high as its content") << QByteArray() << false << false;
        QTest::newRow("given a height, framed")
            << "sheetHeight: 300; systemSheet: false"_ba << false << false;
        QTest::newRow("covering the screen, framed")
            << "coversScreen: true; systemSheet: false"_ba << false << false;
        QTest::newRow("covering the screen, framed rtl")
            << "coversScreen: true; systemSheet: false"_ba << false << true;
        QTest::newRow("system sheet, given a height") << "sheetHeight: 180"_ba << true << false;
        QTest::newRow("system sheet with its drag indicator")
            << "sheetHeight: 180; dragIndicator: true"_ba << true << false;
        QTest::newRow("system sheet, covering") << "coversScreen: true"_ba << true << false;
        QTest::newRow("system sheet, covering rtl") << "coversScreen: true"_ba << true << true;
    }
    void bottomSheetMargins()
    {
        QFETCH(QByteArray, sizing);
        QFETCH(bool, edgeToEdge);
        QFETCH(bool, rightToLeft);
        const test::ApplicationDirection direction(rightToLeft);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Item {
                property alias sheet: sheet
                BottomSheetView {
                    id: sheet
                    )qml" + sizing + R"qml(
                    content: Component {
                        Rectangle {
                            implicitHeight: 120
                            color: "lightgrey"
                            Text { anchors.left: parent.left; text: "Leading edge" }
                        }
                    }
                }
            })qml"));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QVERIFY(harness.waitUntilStill());
        auto *contentItem = sheet->property("contentObject").value<QQuickItem *>();
        const QRectF text = sceneBox(contentItem->childItems().constFirst());
        const QRectF panel = sceneBox(sheet->property("panel").value<QQuickItem *>());
        const QRectF content = sceneBox(sheet->property("contentObject").value<QQuickItem *>());
        QCOMPARE(panel.bottom(), harness.window().height() * 1.0);
        QCOMPARE(content.top(), panel.top() + 16);
        if (edgeToEdge) {
            QCOMPARE(content.left(), 0.0);
            QCOMPARE(content.right(), panel.right());
            QCOMPARE(content.bottom(), panel.bottom());
            // Only a sheet that asks for it shows the grabber.
            QCOMPARE(child(sheet->property("panel").value<QObject *>(), u"grabber"_s)->isVisible(),
                     sizing.contains("dragIndicator: true"));
        } else {
            QCOMPARE(content.left(), 16.0);
            QCOMPARE(content.right(), panel.right() - 16);
            QCOMPARE(content.bottom(), panel.bottom() - 32);
            QVERIFY(!child(sheet->property("panel").value<QObject *>(), u"grabber"_s)->isVisible());
        }
        // The content's leading edge is on the right in right-to-left layouts.
        if (rightToLeft)
            QCOMPARE(text.right(), content.right());
        else
            QCOMPARE(text.left(), content.left());
        if (sizing.isEmpty())
            QCOMPARE(content.height(), 120.0);
        if (sizing.startsWith("sheetHeight"))
            QCOMPARE(panel.height(), sizing.contains("180") ? 180.0 : 300.0);
        QString name = QString::fromLatin1(QTest::currentDataTag());
        name.remove(u',').replace(u' ', u'-');
        harness.screenshot(u"components-bottom-sheet-margins-"_s + name);
    }

    // A sheet as high as its content takes no more than all but the strip at the top: content
    // taller than that gets the room left and scrolls through the rest; shorter content keeps
    // its own height, with no empty band above it.
    void bottomSheetFitsItsContentUpToTheScreen_data()
    {
        QTest::addColumn<int>("contentHeight");
        QTest::newRow("shorter than the screen") << 200;
        QTest::newRow("taller than the screen") << 2000;
    }
    void bottomSheetFitsItsContentUpToTheScreen()
    {
        QFETCH(int, contentHeight);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Item {
                id: page
                property alias sheet: sheet
                property int contentHeight
                BottomSheetView {
                    id: sheet
                    content: Component {
                        Flickable {
                            objectName: "scrolling"
                            contentWidth: width
                            contentHeight: column.height
                            implicitHeight: contentHeight
                            clip: true
                            Rectangle {
                                id: column
                                width: parent.width
                                height: page.contentHeight
                                gradient: Gradient {
                                    GradientStop { position: 0; color: "lightgrey" }
                                    GradientStop { position: 1; color: "steelblue" }
                                }
                            }
                        }
                    }
                }
            })qml"));
        QVERIFY(root);
        root->setProperty("contentHeight", contentHeight);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QVERIFY(harness.waitUntilStill());
        const qreal screen = harness.window().height();
        const QRectF panel = sceneBox(sheet->property("panel").value<QQuickItem *>());
        auto *content = sheet->property("contentObject").value<QQuickItem *>();
        QCOMPARE(panel.bottom(), screen);
        if (contentHeight < screen) {
            QCOMPARE(panel.height(), contentHeight + 48.0);
            QCOMPARE(content->height(), qreal(contentHeight));
        } else {
            QCOMPARE(panel.top(), 24.0);
            QCOMPARE(content->height(), screen - 24 - 48);
            // A drag up on the content scrolls it.
            const QPoint from = QuickHarness::centreOf(content);
            drag(harness, from, from - QPoint(0, 300));
            QTRY_VERIFY(content->property("contentY").toReal() > 100);
            QVERIFY(sheet->property("isShowing").toBool());
        }
        harness.screenshot(u"components-bottom-sheet-fits-"_s + QString::number(contentHeight));
    }

    // A sheet opened from a long page while a field far above still holds the keyboard: closed,
    // it gives the focus to the control that opened it, not to the field, so the page stays
    // where it was and the next key reaches no field. The ring shows on that control when the
    // sheet was closed by key. Opened from text that takes no focus, the page keeps the focus
    // itself.
    void bottomSheetGivesTheFocusBackToItsOpener_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("button tapped, Escape") << u"tap"_s << u"escape"_s << false;
        QTest::newRow("button tapped, dimmed area") << u"tap"_s << u"dimmer"_s << false;
        QTest::newRow("button by keys, its Done by keys") << u"keys"_s << u"done"_s << false;
        QTest::newRow("button by keys, dimmed area") << u"keys"_s << u"dimmer"_s << false;
        QTest::newRow("text tapped, Escape") << u"text"_s << u"escape"_s << false;
        QTest::newRow("text tapped, dimmed area") << u"text"_s << u"dimmer"_s << false;
        QTest::newRow("button by keys, Escape, right to left") << u"keys"_s << u"escape"_s << true;
        QTest::newRow("text tapped, Escape, right to left") << u"text"_s << u"escape"_s << true;
    }
    void bottomSheetGivesTheFocusBackToItsOpener()
    {
        QFETCH(QString, opening);
        QFETCH(QString, closing);
        QFETCH(bool, rightToLeft);
        const test::ApplicationDirection direction(rightToLeft);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(sheetPage));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        QQuickItem *field = QuickHarness::findItem(root, u"field"_s);
        QQuickItem *opener = QuickHarness::findItem(root, u"opener"_s);
        QQuickItem *view = QuickHarness::findItem(root, u"view"_s);
        QVERIFY(sheet && field && opener && view);
        QQuickWindow &window = harness.window();

        tap(harness, field);
        QTRY_VERIFY(field->property("focused").toBool());
        type(harness, u"08"_s);
        if (opening == u"keys") {
            // Tab scrolls the button into sight; Return opens the sheet.
            QTest::keyClick(&window, Qt::Key_Tab);
            QCOMPARE(window.activeFocusItem(), opener);
        } else {
            QuickHarness::scrollIntoView(opener);
        }
        QVERIFY(harness.waitUntilStill());
        const qreal scrolled = view->property("contentY").toReal();
        QVERIFY(scrolled > 100);
        // Within the pixel a flick rounds to.
        const auto stays = [&] { return qAbs(view->property("contentY").toReal() - scrolled) < 1; };
        if (opening == u"keys")
            QTest::keyClick(&window, Qt::Key_Return);
        else if (opening == u"tap")
            tap(harness, opener);
        else
            tap(harness, QuickHarness::findItem(root, u"textOpener"_s));
        QTRY_VERIFY(sheet->property("opened").toBool());

        if (closing == u"escape") {
            QTest::keyClick(&window, Qt::Key_Escape);
        } else if (closing == u"done") {
            QTest::keyClick(&window, Qt::Key_Tab);
            QCOMPARE(window.activeFocusItem()->objectName(), u"sheetDone"_s);
            QTest::keyClick(&window, Qt::Key_Return);
        } else {
            QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(10, 20));
        }
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QVERIFY(harness.waitUntilStill());

        const bool byKey = closing != u"dimmer";
        if (opening == u"text") {
            QVERIFY(!field->property("focused").toBool());
            QVERIFY(window.activeFocusItem() != opener);
        } else {
            QCOMPARE(window.activeFocusItem(), opener);
            QCOMPARE(opener->property("visualFocus").toBool(), byKey);
            QCOMPARE(child(opener, u"focusRing"_s)->isVisible(), byKey);
        }
        QVERIFY(stays());
        if (opening != u"text" && byKey) {
            harness.screenshot(u"components-sheet-focus-back"_s
                               + (rightToLeft ? u"-rtl"_s : u"-ltr"_s));
        }
        // The next key reaches no field, and the page stays.
        type(harness, u"9"_s);
        QCOMPARE(field->property("text").toString(), u"08"_s);
        QVERIFY(stays());
    }

    // The same page in a host's ApplicationWindow, which gives the focus back to its content as
    // a sheet closes, before the sheet hands it on: the field typed in far above takes no part
    // in that, so the page does not scroll towards it and stays where it was.
    void bottomSheetInAnApplicationWindowLeavesThePageInPlace_data()
    {
        QTest::addColumn<bool>("fromText");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("button tapped, Escape") << false << true;
        QTest::newRow("button tapped, dimmed area") << false << false;
        QTest::newRow("text tapped, Escape") << true << true;
        QTest::newRow("text tapped, dimmed area") << true << false;
    }
    void bottomSheetInAnApplicationWindowLeavesThePageInPlace()
    {
        QFETCH(bool, fromText);
        QFETCH(bool, byEscape);
        QuickHarness harness;
        QQmlComponent component(&harness.engine());
        component.setData(QByteArray("import QtQuick\nimport QtQuick.Controls\nimport Tarvo\n"
                                     "ApplicationWindow {\n width: 390; height: 844\n"
                                     " StackView { anchors.fill: parent; initialItem: ")
                              + sheetPage + "\n }\n}\n",
                          QUrl(u"qrc:/tests/appwindow.qml"_s));
        std::unique_ptr<QObject> object(component.create());
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY2(window, qPrintable(component.errorString()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *view = nullptr;
        QTRY_VERIFY((view = QuickHarness::findItem(window->contentItem(), u"view"_s)));
        auto *sheet = view->parentItem()->property("sheet").value<QObject *>();
        QQuickItem *field = QuickHarness::findItem(window->contentItem(), u"field"_s);
        QQuickItem *opener =
            QuickHarness::findItem(window->contentItem(), fromText ? u"textOpener"_s : u"opener"_s);
        QVERIFY(sheet && field && opener);

        QTest::mouseClick(window, Qt::LeftButton, {}, QuickHarness::centreOf(field));
        QTRY_VERIFY(field->property("focused").toBool());
        QTest::keyClick(window, '0');
        // The opener mid-screen, the field out of sight above.
        auto *content = view->property("contentItem").value<QQuickItem *>();
        view->setProperty("contentY",
                          opener->mapToItem(content, QPointF(0, 0)).y() - window->height() / 2);
        QTRY_VERIFY(QuickHarness::centreOf(opener).y() < window->height());
        const qreal scrolled = view->property("contentY").toReal();
        QVERIFY(scrolled > 100);
        QTest::mouseClick(window, Qt::LeftButton, {}, QuickHarness::centreOf(opener));
        QTRY_VERIFY(sheet->property("opened").toBool());
        if (byEscape)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 20));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QTest::qWait(100);
        QCOMPARE(view->property("contentY").toReal(), scrolled);
        QVERIFY(!field->property("focused").toBool());
        QTest::keyClick(window, '9');
        QCOMPARE(field->property("text").toString(), u"0"_s);
        QCOMPARE(view->property("contentY").toReal(), scrolled);
    }

    // When the content grows, the panel grows with it over a fifth of a second, not at once.
    void bottomSheetAnimatesItsHeight()
    {
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Item {
                property alias sheet: sheet
                BottomSheetView {
                    id: sheet
                    content: Component {
                        Rectangle { objectName: "grows"; implicitHeight: 120; color: "lightgrey" }
                    }
                }
            })qml"));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto *panel = sheet->property("panel").value<QQuickItem *>();
        // Opening comes up at the content's height straight away.
        QCOMPARE(panel->height(), 120.0 + 48);

        QList<qreal> heights;
        connect(panel, &QQuickItem::heightChanged, panel,
                [&heights, panel] { heights.append(panel->height()); });
        QElapsedTimer clock;
        clock.start();
        sheet->property("contentObject").value<QQuickItem *>()->setProperty("implicitHeight", 320);
        QTRY_COMPARE(panel->height(), 320.0 + 48);
        QVERIFY2(clock.elapsed() >= 150, qPrintable(QString::number(clock.elapsed())));
        // A height on the way shows it grew rather than jumped; how many frames a loaded
        // machine draws on the way is not the sheet's to promise.
        const auto between = std::count_if(heights.cbegin(), heights.cend(),
                                           [](qreal h) { return h > 168 && h < 368; });
        QVERIFY2(between >= 1, qPrintable(QString::number(between)));
        // The bottom edge stays on the screen's edge while it grows.
        QCOMPARE(sceneBox(panel).bottom(), harness.window().height() * 1.0);
    }

    // A sheet that may be dragged away follows the finger down: a short drag springs back,
    // a long one closes it. A sheet that may not stays where it is.
    void bottomSheetDraggedAway()
    {
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Item {
                property alias sheet: sheet
                BottomSheetView {
                    id: sheet
                    coversScreen: true
                    content: Component {
                        Rectangle { implicitHeight: 120; color: "lightgrey" }
                    }
                }
            })qml"));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        QSignalSpy dismissed(sheet, SIGNAL(dismissed()));
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto *panel = sheet->property("panel").value<QQuickItem *>();
        const qreal rest = sceneBox(panel).top();
        const QPoint grip(195, int(rest) + 8);

        // A short drag: the panel follows, then springs back and stays open.
        QTest::mousePress(&harness.window(), Qt::LeftButton, {}, grip);
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(&harness.window(), grip + QPoint(0, 8 * i), 10);
        QTRY_VERIFY(sceneBox(panel).top() > rest + 40);
        harness.screenshot(u"components-bottom-sheet-dragged"_s);
        QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, grip + QPoint(0, 64), 10);
        QTRY_COMPARE(sceneBox(panel).top(), rest);
        QVERIFY(harness.waitUntilStill());
        QVERIFY(sheet->property("isShowing").toBool());
        QCOMPARE(dismissed.size(), 0);

        // A long one closes it.
        drag(harness, grip, grip + QPoint(0, 300));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(sheet->property("isShowing").toBool(), false);
        QCOMPARE(dismissed.size(), 1);

        // Opened again, it is back at rest; the kit's own sheet does not move with a drag.
        sheet->setProperty("systemSheet", false);
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(sceneBox(panel).top(), rest);
        drag(harness, grip, grip + QPoint(0, 300));
        QVERIFY(harness.waitUntilStill());
        QCOMPARE(sceneBox(panel).top(), rest);
        QVERIFY(sheet->property("isShowing").toBool());
    }

    // A covering sheet hides an item of its screen only while all of it lies under the panel:
    // moved up by itself or with its parent, its size unchanged, until a strip of it shows
    // above the panel, it is no longer hidden; moved back under, it is again.
    void bottomSheetHidesOnlyAnItemWhollyUnderIt_data()
    {
        QTest::addColumn<QString>("moving");
        QTest::newRow("the item moves") << u"list"_s;
        QTest::newRow("its parent moves") << u"holder"_s;
    }
    void bottomSheetHidesOnlyAnItemWhollyUnderIt()
    {
        QFETCH(QString, moving);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Item {
                id: page
                property alias sheet: sheet
                readonly property bool listHidden: sheet.hides(list)
                Item {
                    objectName: "holder"
                    width: page.width
                    height: page.height
                    Rectangle {
                        id: list
                        objectName: "list"
                        y: 40
                        width: page.width
                        height: page.height - 40
                        visible: !page.listHidden
                        color: "steelblue"
                    }
                }
                BottomSheetView {
                    id: sheet
                    coversScreen: true
                    content: Component { Rectangle { implicitHeight: 120; color: "lightgrey" } }
                }
            })qml"));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(root->property("listHidden").toBool());
        // Left out of the drawing, the list is found by its object only.
        auto *list = root->findChild<QQuickItem *>(u"list"_s);
        const qreal panelTop = sceneBox(sheet->property("panel").value<QQuickItem *>()).top();
        QCOMPARE(sceneBox(list).top(), panelTop + 16);

        auto *mover = root->findChild<QQuickItem *>(moving);
        QVERIFY(mover);
        mover->setY(mover->y() - 24);
        QVERIFY(!root->property("listHidden").toBool());
        QVERIFY(harness.waitUntilStill());
        harness.screenshot(u"components-bottom-sheet-strip-above-"_s + moving);
        mover->setY(mover->y() + 24);
        QVERIFY(root->property("listHidden").toBool());
    }

    // The panel leaves the scene with each closing and comes back with the next opening; the
    // renderer must draw it anew each time (a Qt Quick Shapes panel crashed within a few).
    // The frames are the render loop's own, drawn as the sheet slides in and out.
    void bottomSheetOpensManyTimes()
    {
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Item {
                property alias sheet: sheet
                BottomSheetView {
                    id: sheet
                    content: Component { Rectangle { implicitHeight: 80; color: "lightgrey" } }
                }
            })qml"));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        constexpr int openings = 50;
        for (int i = 0; i < openings; ++i) {
            sheet->setProperty("isShowing", true);
            QTRY_VERIFY(sheet->property("opened").toBool());
            sheet->setProperty("isShowing", false);
            QTRY_VERIFY(!sheet->property("visible").toBool());
        }
    }

    void iconsMirrorOnlyRightToLeftAndOnlyWhenAsked()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"No icon for the symbol name"_s));
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Item {
                LayoutMirroring.childrenInherit: true
                Row {
                    Icon { objectName: "mirrored"; name: "arrow.forward"; mirrored: true }
                    Icon { objectName: "plain"; name: "arrow.forward" }
                    Icon { objectName: "unknown"; name: "no.such.symbol" }
                }
            })qml"));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto xScale = [&](const QString &name) {
            auto *icon = child(root, name);
            return icon->mapToScene(QPointF(icon->width(), 0)).x()
                           < icon->mapToScene(QPointF(0, 0)).x()
                       ? -1
                       : 1;
        };
        QCOMPARE(xScale(u"mirrored"_s), 1);
        QQmlProperty(root, u"LayoutMirroring.enabled"_s, qmlContext(root)).write(true);
        QCOMPARE(xScale(u"mirrored"_s), -1);
        QCOMPARE(xScale(u"plain"_s), 1);
        auto *unknown = child(root, u"unknown"_s);
        QCOMPARE(unknown->property("text").toString(), QString());
        QVERIFY(!unknown->isVisible());
    }

    // While active, every text and picture shown is covered by a block where it is drawn, and
    // the blocks follow the layout; hidden and empty texts and plain shapes are left alone, and
    // a button under a block still takes a tap.
    void placeholderRedactionCoversTextsAndPictures_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void placeholderRedactionCoversTextsAndPictures()
    {
        QFETCH(bool, rightToLeft);
        QuickHarness harness;
        auto *page = harness.create<QQuickItem>(qml(R"qml(
            Rectangle {
                id: page
                property bool rightToLeft: false
                property bool active: false
                property int taps: 0
                color: "white"
                LayoutMirroring.enabled: page.rightToLeft
                LayoutMirroring.childrenInherit: true
                Column {
                    id: content
                    x: 16; y: 16; width: page.width - 32
                    spacing: 12
                    Text { objectName: "leading"; width: parent.width; text: "Dublin Airport"; font.pixelSize: 16 }
                    Text { objectName: "trailing"; width: parent.width; text: "€42.00"; font.pixelSize: 16; horizontalAlignment: Text.AlignRight }
                    Text { objectName: "wrapped"; width: 160; wrapMode: Text.Wrap; font.pixelSize: 16; text: "A portable navigation unit with European maps" }
                    Icon { objectName: "symbol"; name: "xmark"; size: 24 }
                    Text { objectName: "hidden"; text: "Hidden"; visible: false }
                    Text { objectName: "empty"; text: "" }
                    Rectangle { objectName: "outline"; width: 100; height: 40; color: "transparent"; border.color: "gray" }
                    RemoteImageSlot { objectName: "picture"; width: 120; height: 60 }
                    PrimaryButton { objectName: "button"; width: parent.width; text: "Continue"; onClicked: page.taps++ }
                }
                PlaceholderRedaction {
                    objectName: "redaction"
                    anchors.fill: content
                    target: content
                    active: page.active
                }
            })qml"),
                                                {{u"rightToLeft"_s, rightToLeft}});
        QVERIFY(page);
        QVERIFY(harness.showAndSettle());
        auto *redaction = child(page, u"redaction"_s);
        QVERIFY(test::redactionBlocks(redaction).isEmpty());

        page->setProperty("active", true);
        auto *button = child(page, u"button"_s);
        auto *label = button->property("contentItem").value<QQuickItem *>();
        const QList<QQuickItem *> covered = {child(page, u"leading"_s), child(page, u"trailing"_s),
                                             child(page, u"wrapped"_s), child(page, u"symbol"_s),
                                             child(page, u"picture"_s), label};
        QTRY_COMPARE(test::redactionBlocks(redaction).size(), covered.size());
        for (QQuickItem *item : covered)
            QVERIFY2(test::redacts(redaction, item), qPrintable(item->objectName()));
        // Drawn over them, not under.
        const QImage shot = harness.window().grabWindow();
        for (const char *name : {"leading", "trailing", "wrapped"})
            QVERIFY2(test::hiddenUnderBlock(shot, child(page, QString::fromLatin1(name))), name);
        QVERIFY(!test::touchedByRedaction(redaction, child(page, u"outline"_s)));
        harness.screenshot(rightToLeft ? u"components_redaction_rtl"_s : u"components_redaction"_s);

        // A longer text, and the rows below it moved down: the blocks follow.
        auto *wrapped = child(page, u"wrapped"_s);
        wrapped->setProperty("text", wrapped->property("text").toString() + u" and a charger"_s);
        child(page, u"leading"_s)->setProperty("text", u"Dublin Airport, Terminal 2"_s);
        QTRY_VERIFY(test::redacts(redaction, wrapped)
                    && test::redacts(redaction, child(page, u"leading"_s))
                    && test::redacts(redaction, child(page, u"picture"_s))
                    && test::redacts(redaction, label));
        QCOMPARE(test::redactionBlocks(redaction).size(), covered.size());

        tap(harness, button);
        QCOMPARE(page->property("taps").toInt(), 1);

        page->setProperty("active", false);
        QTRY_VERIFY(test::redactionBlocks(redaction).isEmpty());
    }

    // Editable texts and a field's placeholder text are covered where their lines are drawn,
    // inside the field's padding, and a BorderImage as a whole: none shows in clear.
    void placeholderRedactionCoversEditsAndBorderImages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("showsText");
        QTest::newRow("TextInput") << QByteArray(
            R"(TextInput { objectName: "shown"; width: 200; text: "Dublin Airport"; font.pixelSize: 16 })")
                                   << true;
        QTest::newRow("TextEdit") << QByteArray(
            R"(TextEdit { objectName: "shown"; width: 200; text: "Dublin\nAirport"; font.pixelSize: 16 })")
                                  << true;
        QTest::newRow("TextField") << QByteArray(
            R"(T.TextField { objectName: "shown"; width: 200; height: 44; padding: 10; text: "Dublin Airport"; font.pixelSize: 16 })")
                                   << true;
        QTest::newRow("TextField, its placeholder") << QByteArray(
            R"(TextField { objectName: "field"; width: 200; placeholderText: "Pick-up location"; font.pixelSize: 16 })")
                                                    << false;
        QTest::newRow("TextArea") << QByteArray(
            R"(T.TextArea { objectName: "shown"; width: 200; height: 80; padding: 8; text: "Dublin\nAirport"; horizontalAlignment: TextEdit.AlignRight; font.pixelSize: 16 })")
                                  << true;
        QTest::newRow("TextArea, its placeholder") << QByteArray(
            R"(TextArea { objectName: "field"; width: 200; placeholderText: "A note"; font.pixelSize: 16 })")
                                                   << false;
        QTest::newRow("BorderImage") << QByteArray(
            R"(BorderImage { objectName: "shown"; width: 120; height: 40; border { left: 4; right: 4; top: 4; bottom: 4 } })")
                                     << false;
    }
    void placeholderRedactionCoversEditsAndBorderImages()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, showsText);
        QuickHarness harness;
        QByteArray page = R"qml(
            Rectangle {
                color: "white"
                Column {
                    id: content
                    x: 16; y: 16; width: 240
                    ITEM
                }
                PlaceholderRedaction {
                    objectName: "redaction"
                    anchors.fill: content
                    target: content
                    active: true
                }
            })qml";
        page.replace("ITEM", body);
        auto *root = harness.create<QQuickItem>(
            "import QtQuick.Controls\nimport QtQuick.Templates as T\n" + qml(page.constData()));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *redaction = child(root, u"redaction"_s);
        QQuickItem *shown = child(root, u"shown"_s);
        if (!shown) {
            // A field without text shows its placeholder text, a Text of its own.
            const auto texts = child(root, u"field"_s)->findChildren<QQuickItem *>();
            for (QQuickItem *text : texts)
                if (text->isVisible() && text->inherits("QQuickText")
                    && !text->property("text").toString().isEmpty())
                    shown = text;
        }
        QVERIFY(shown);
        QTRY_VERIFY(test::redacts(redaction, shown));
        QCOMPARE(test::redactionBlocks(redaction).size(), 1);
        if (showsText || shown->inherits("QQuickText"))
            QVERIFY(test::hiddenUnderBlock(harness.window().grabWindow(), shown));
    }

    // After a change of language the texts on screen speak the new one, as the texts made
    // after the change do: one view speaks one language, whether the kit was given the locale
    // or the default locale changed under it.
    void textsOnScreenFollowTheLanguage_data()
    {
        QTest::addColumn<bool>("byDefaultLocale");
        QTest::newRow("the kit's locale") << false;
        QTest::newRow("the default locale") << true;
    }
    void textsOnScreenFollowTheLanguage()
    {
        QFETCH(bool, byDefaultLocale);
        const QLocale before;
        const auto restore = qScopeGuard([&] {
            QLocale::setDefault(before);
            tarvo::Localized::setLocale(before);
        });
        QuickHarness harness;
        auto *page = harness.create<QQuickItem>(qml(R"qml(
            Column {
                property alias later: later
                FiltersAndSortButtonsView { objectName: "before"; width: 358 }
                Text {
                    objectName: "transmission"
                    text: ResultsDisplay.transmissionLabel(ResultsDisplay.sampleVehicle)
                }
                Loader {
                    id: later
                    active: false
                    sourceComponent: FiltersAndSortButtonsView { objectName: "after"; width: 358 }
                }
            })qml"));
        QVERIFY(page);
        QVERIFY(harness.showAndSettle());
        auto filterLabel = [&](const QString &view) -> QString {
            QQuickItem *found = child(page, view);
            const auto texts = found ? found->findChildren<QQuickItem *>() : QList<QQuickItem *>();
            for (const QQuickItem *text : texts) {
                const QString shown = text->property("text").toString();
                if (text->inherits("QQuickText") && shown.contains(u"sort"_s))
                    return shown;
            }
            return {};
        };
        QCOMPARE(filterLabel(u"before"_s), u"Filter & sort"_s);

        const QLocale german(QLocale::German, QLocale::Germany);
        if (byDefaultLocale)
            QLocale::setDefault(german);
        else
            tarvo::Localized::setLocale(german);
        // A view made after the change speaks German at once, and the one on screen follows.
        page->property("later").value<QObject *>()->setProperty("active", true);
        QCOMPARE(filterLabel(u"after"_s), u"Filtern & sortieren"_s);
        QTRY_COMPARE(filterLabel(u"before"_s), u"Filtern & sortieren"_s);
        // So do the texts a screen's C++ makes in a binding.
        QCOMPARE(child(page, u"transmission"_s)->property("text").toString(), u"Schaltgetriebe"_s);
        harness.screenshot(byDefaultLocale ? u"components_language_default"_s
                                           : u"components_language_kit"_s);
    }

    // Where the kit draws in gray, it is the system gray; gray text below the large sizes is a
    // darker grey that small text can be read in.
    void graysAreTheSystemGray_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QColor>("color");
        const QColor gray(0x8e, 0x8e, 0x93);
        const QColor readable(0x6b, 0x6b, 0x70);
        QColor faint = gray;
        faint.setAlphaF(0.1);
        QTest::newRow("close symbol")
            << QByteArray("IconButton { iconName: \"xmark\"; text: \"Close\" }") << u"symbol"_s
            << QByteArray("color") << gray;
        QTest::newRow("feature chip symbol")
            << QByteArray("CarDetailsItem { icon: \"car\"; text: \"5 doors\" }") << u"chipSymbol"_s
            << QByteArray("color") << gray;
        QTest::newRow("price slider track") << QByteArray("RangedSliderView { width: 300 }")
                                            << u"track"_s << QByteArray("color") << gray;
        QTest::newRow("car card outline")
            << QByteArray("CarResultCard { width: 358; vehicle: ResultsDisplay.sampleVehicle }")
            << u"cardOutline"_s << QByteArray("border.color") << gray;
        QTest::newRow("filter and currency symbols")
            << QByteArray("FiltersAndSortButtonsView { width: 358; currencyLabel: \"Euro (EUR)\" }")
            << u"buttonSymbol"_s << QByteArray("color") << gray;
        QTest::newRow("search bar")
            << QByteArray("SearchBarView {}") << QString() << QByteArray("color") << faint;
        QTest::newRow("or similar")
            << QByteArray("SelectedCarView { width: 358; vehicle: ResultsDisplay.sampleVehicle }")
            << u"carSimilar"_s << QByteArray("color") << readable;
        QTest::newRow("optional marker")
            << QByteArray("TextFieldView { width: 358; placeholder: \"Flight\"; optional: true }")
            << u"optionalMarker"_s << QByteArray("color") << readable;
        QTest::newRow("check-box count")
            << QByteArray("ToggleView { width: 358; label: \"Diesel\"; trailing: \"12\" }")
            << u"trailing"_s << QByteArray("color") << readable;
        QTest::newRow("field placeholder") << QByteArray(
            "PressableFieldView { width: 358; label: \"Pick-up\"; placeholder: \"Where from?\" }")
                                           << u"valueText"_s << QByteArray("color") << readable;
    }
    void graysAreTheSystemGray()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        QFETCH(QByteArray, property);
        QFETCH(QColor, color);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(body.constData()));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        QObject *drawn = root;
        if (name == u"symbol"_s)
            drawn = root->property("contentItem").value<QObject *>();
        else if (!name.isEmpty())
            drawn = child<QObject>(root, name);
        QVERIFY2(drawn, qPrintable(name));
        QVariant value;
        QObject *holder = drawn;
        const QList<QByteArray> path = property.split('.');
        for (qsizetype i = 0; i + 1 < path.size(); ++i)
            holder = holder->property(path.at(i).constData()).value<QObject *>();
        value = holder->property(path.last().constData());
        const QColor shown = value.value<QColor>();
        QVERIFY2(sameColor(shown, color) && qAbs(shown.alphaF() - color.alphaF()) < 0.01,
                 qPrintable(u"%1, not %2"_s.arg(shown.name(QColor::HexArgb),
                                                color.name(QColor::HexArgb))));
    }

    // Tab walks the gallery in this order; every stop shows that it has the focus, is announced
    // by its caption, and a button or row is pressed by Return, Enter and Space alike.
    void keyboardWalk_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("presses");
        const int text = QAccessible::EditableText;
        const int button = QAccessible::Button;
        // Qt 6.4 takes a button's role from the control itself (Button, or CheckBox when
        // checkable): the radio rows report themselves through their checked state.
        const int radio = QAccessible::Button;
        const int box = QAccessible::CheckBox;
        const struct
        {
            const char *name;
            int role;
            bool checked;
            bool presses;
        } stops[] = {
            {"First name", text, false, false},
            {"Last name", text, false, false},
            {"E-mail", text, false, false},
            {"Phone", text, false, false},
            {"Flight", text, false, false},
            {"City", text, false, false},
            {"Back", button, false, true},
            {"Search", text, false, false},
            {"Clear text", button, false, false},
            {"Driver's age", text, false, false},
            {"Residence", button, false, true},
            {"Pick-up & drop-off location", button, false, true},
            {"Pick-up date", button, false, true},
            {"Time", button, false, true},
            {"Driver aged between 30 and 65", box, true, true},
            {"Disabled label, the box still works", box, false, true},
            {"Internationalization of accommodation regulations", box, false, true},
            {"Full protection", radio, true, true},
            {"Basic protection with a long explanation that wraps below its first line", radio,
             false, true},
            {"Continue", button, false, true},
            {"Back", button, false, true},
            {"Close", button, false, true},
            {"Minimum price", QAccessible::Slider, false, false},
            {"Maximum price", QAccessible::Slider, false, false},
        };
        int tabs = 1;
        for (const auto &stop : stops) {
            QTest::addRow("%d %s", tabs, stop.name) << tabs << QString::fromUtf8(stop.name)
                                                    << stop.role << stop.checked << stop.presses;
            ++tabs;
        }
    }
    void keyboardWalk()
    {
        QFETCH(int, tabs);
        QFETCH(int, role);
        QFETCH(bool, presses);
        QuickHarness harness(QSize(390, 1200));
        auto *gallery = harness.create<QQuickItem>(galleryQml());
        QVERIFY(gallery);
        QVERIFY(harness.showAndSettle());
        // The search bar takes the focus when shown; start the walk from the page itself.
        QTest::qWait(50);
        gallery->forceActiveFocus();
        QTest::qWait(300);

        QQuickItem *stop = nullptr;
        QImage unfocused;
        for (int i = 0; i < tabs; ++i) {
            QTest::keyClick(&harness.window(), Qt::Key_Tab);
            stop = harness.window().activeFocusItem();
            QVERIFY(stop);
            if (i == tabs - 1) {
                // The same pixels without the focus, for the comparison below.
                gallery->forceActiveFocus();
                QTest::qWait(300); // the text fields' label animation
                unfocused = around(harness.window(), stop);
                stop->forceActiveFocus(Qt::TabFocusReason);
                QTest::qWait(300);
            }
        }
        QCOMPARE(harness.window().activeFocusItem(), stop);
        const Announced seen = announced(stop);
        QTEST(seen.name, "name");
        QCOMPARE(int(seen.role), role);
        QTEST(seen.checked, "checked");
        QVERIFY2(around(harness.window(), stop) != unfocused, "no sign of the focus");

        if (!presses)
            return;
        QSignalSpy clicks(stop, SIGNAL(clicked()));
        const bool checkable = stop->property("checkable").toBool();
        const bool wasChecked = stop->property("checked").toBool();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(&harness.window(), key);
        QCOMPARE(clicks.count(), 3);
        if (checkable)
            QCOMPARE(stop->property("checked").toBool(), !wasChecked);
        QCOMPARE(harness.window().activeFocusItem(), stop);
    }

    // A key held on a button presses it once, however its repeats arrive, also when the button
    // hands the focus on as it acts: the button that then has the focus is not pressed by the
    // key held from before. Nor is it when the key went down on a control that is no button of
    // the kit, one that hands the focus to a button as it acts (as a picker's wheel closes its
    // sheet onto the field that opened it). Lifted and pressed again, the key presses again. So
    // too when the events carry no times, as those a host makes itself may not.
    void aHeldKeyPressesOnce_data()
    {
        test::addHeldKeyRows({Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space},
                             {"on a button", "on another control", "on a button, unstamped",
                              "on another control, unstamped"});
    }
    void aHeldKeyPressesOnce()
    {
        QFETCH(Qt::Key, key);
        QFETCH(test::KeyRepeats, form);
        QFETCH(QString, start);
        const auto times =
            start.endsWith(u", unstamped"_s) ? test::KeyTimes::Unstamped : test::KeyTimes::Stamped;
        start = start.section(u", "_s, 0, 0);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Column {
                property int firstClicks: 0
                property int nextClicks: 0
                PrimaryButton {
                    objectName: "on a button"; text: "Continue"; width: 300
                    // A click that takes a while, as on a slow device: the held key's repeats
                    // follow the end of it.
                    onClicked: {
                        const end = Date.now() + 60
                        while (Date.now() < end) {}
                        parent.firstClicks++
                        next.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
                Item {
                    objectName: "on another control"; width: 300; height: 40
                    Keys.onPressed: event => {
                        event.accepted = true
                        next.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
                PrimaryButton {
                    id: next
                    objectName: "next"; text: "Book"; width: 300
                    onClicked: parent.nextClicks++
                }
            })qml"));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        QQuickWindow &window = harness.window();
        child(root, start)->forceActiveFocus(Qt::TabFocusReason);

        test::holdKey(&window, key, form, 5, 30, times);
        QCOMPARE(root->property("firstClicks").toInt(), start == u"on a button"_s ? 1 : 0);
        QCOMPARE(root->property("nextClicks").toInt(), 0);
        QCOMPARE(window.activeFocusItem(), child(root, u"next"_s));
        QVERIFY(!child(root, u"next"_s)->property("down").toBool());
        QTest::qWait(100);
        test::holdKey(&window, key, form, 5, 30, times);
        QCOMPARE(root->property("nextClicks").toInt(), 1);
        QCOMPARE(window.activeFocusItem(), child(root, u"next"_s));
        QVERIFY(!child(root, u"next"_s)->property("down").toBool());
    }

    // Two presses of a key in quick succession are two presses, also when the first one's click
    // takes a while and the second arrives, already lifted, while it runs: the events keep the
    // times the hand gave them.
    void aQuickSecondPressPressesAgain_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("Enter") << Qt::Key_Enter;
        QTest::newRow("Space") << Qt::Key_Space;
    }
    void aQuickSecondPressPressesAgain()
    {
        QFETCH(Qt::Key, key);
        QuickHarness harness;
        auto *button = harness.create<QQuickItem>(qml(R"qml(
            PrimaryButton {
                property int clicks: 0
                text: "Continue"; width: 300
                // A click that takes a while, as on a slow device.
                onClicked: {
                    const end = Date.now() + 200
                    while (Date.now() < end) {}
                    clicks++
                }
            })qml"));
        QVERIFY(button);
        QVERIFY(harness.showAndSettle());
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::qWait(100);

        // Two taps 60 ms apart, each 30 ms down.
        test::strikeKey(&harness.window(), key, {{true, 0}, {false, 30}, {true, 60}, {false, 90}});
        QCOMPARE(button->property("clicks").toInt(), 2);
        QVERIFY(!button->property("down").toBool());
    }

    // Each knob of the price slider takes the keyboard; the arrows move it a whole price, and
    // right to left the arrows follow the mirrored track.
    void sliderKnobsFollowTheArrows_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("ltr") << false;
        QTest::newRow("rtl") << true;
    }
    void sliderKnobsFollowTheArrows()
    {
        QFETCH(bool, rightToLeft);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Item {
                property alias slider: slider
                property bool rightToLeft: false
                LayoutMirroring.enabled: rightToLeft
                LayoutMirroring.childrenInherit: true
                RangedSliderView {
                    id: slider
                    x: 20; y: 20; width: 300
                    lowerBound: 0; upperBound: 100; lowerValue: 20; upperValue: 80
                    onRangeEdited: (lower, upper) => { lowerValue = lower; upperValue = upper }
                }
            })qml"),
                                                {{u"rightToLeft"_s, rightToLeft}});
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *slider = root->property("slider").value<QQuickItem *>();
        auto *lower = child(slider, u"lowerKnob"_s);
        auto *upper = child(slider, u"upperKnob"_s);
        // The lower price sits at the track's start: the left, or the right when mirrored.
        QCOMPARE(lower->x() < upper->x(), !rightToLeft);

        const Qt::Key up = rightToLeft ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key down = rightToLeft ? Qt::Key_Right : Qt::Key_Left;
        root->forceActiveFocus();
        QTest::keyClick(&harness.window(), Qt::Key_Tab);
        QCOMPARE(harness.window().activeFocusItem(), lower);
        QVERIFY(child(lower, u"focusRing"_s)->isVisible());
        QTest::keyClick(&harness.window(), up);
        QTest::keyClick(&harness.window(), up);
        QTest::keyClick(&harness.window(), down);
        QCOMPARE(slider->property("lowerValue").toDouble(), 21.0);
        QTest::keyClick(&harness.window(), Qt::Key_Tab);
        QCOMPARE(harness.window().activeFocusItem(), upper);
        QTest::keyClick(&harness.window(), Qt::Key_Down);
        QCOMPARE(slider->property("upperValue").toDouble(), 79.0);
        QCOMPARE(announced(upper).name, u"Maximum price"_s);
        QCOMPARE(upper->property("value").toDouble(), 79.0);
    }

    // Open, a sheet holds the keyboard: Tab reaches its content, Return presses a button in
    // it, and Escape closes it as a tap on the dimmed area does.
    void bottomSheetTakesTheKeyboardAndClosesOnEscape()
    {
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Item {
                property alias sheet: sheet
                property int presses: 0
                PrimaryButton { objectName: "under"; text: "Under the sheet" }
                BottomSheetView {
                    id: sheet
                    content: Component {
                        PrimaryButton { objectName: "inSheet"; text: "Apply"; onClicked: presses++ }
                    }
                }
            })qml"));
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QTest::keyClick(&harness.window(), Qt::Key_Tab);
        QCOMPARE(harness.window().activeFocusItem()->objectName(), u"inSheet"_s);
        QTest::keyClick(&harness.window(), Qt::Key_Return);
        QCOMPARE(root->property("presses").toInt(), 1);
        QTest::keyClick(&harness.window(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(sheet->property("isShowing").toBool(), false);
    }

    // Escape is the sheet's only while the keyboard focus is in the kit: typed into a host's own
    // field outside the kit, it reaches that field and leaves the sheet open.
    void bottomSheetLeavesEscapeToTheHostsField()
    {
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(R"qml(
            import QtQuick
            import QtQuick.Controls
            import Tarvo
            Item {
                id: host
                property alias sheet: sheet
                TextField {
                    objectName: "hostField"
                    width: host.width
                    height: 48
                }
                StackView {
                    y: 56
                    width: host.width
                    height: host.height - 56
                    initialItem: Rectangle {
                        color: "white"
                        BottomSheetView {
                            id: sheet
                            content: Component {
                                PrimaryButton { objectName: "sheetAction"; text: "Done" }
                            }
                        }
                    }
                }
            })qml");
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *sheet = root->property("sheet").value<QObject *>();
        auto *hostField = QuickHarness::findItem(root, u"hostField"_s);
        QVERIFY(sheet && hostField);
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());

        tap(harness, hostField);
        QTRY_VERIFY(hostField->hasActiveFocus());
        QTest::keyClick(&harness.window(), Qt::Key_Escape);
        // A key typed after it reaches the field, so the Escape has been dealt with: the sheet
        // stays, not even on its way out.
        QTest::keyClick(&harness.window(), Qt::Key_X);
        QTRY_COMPARE(hostField->property("text").toString(), u"x"_s);
        QVERIFY(sheet->property("isShowing").toBool());
        QVERIFY(sheet->property("opened").toBool());

        // Back in the sheet, Escape closes it.
        QQuickItem *action =
            QuickHarness::findItem(harness.window().contentItem(), u"sheetAction"_s);
        QVERIFY(action);
        action->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&harness.window(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QVERIFY(!sheet->property("isShowing").toBool());
        QCOMPARE(hostField->property("text").toString(), u"x"_s);
    }

    // A range from a Friday to the next Wednesday: the band runs from disc to disc, and the
    // week row's end stops where a disc would, short of the screen's edge.
    // The clip keeps what lies inside the rounded outline and cuts what lies beyond it, the
    // rim of a rounded fill (a point wide) aside, for any size and set of corners.
    void roundedCornerClipFollowsTheArcs_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<int>("corners");
        QTest::newRow("sheet's top corners") << QSizeF(390, 500) << 16.0 << 3;
        QTest::newRow("all four") << QSizeF(200, 120) << 30.0 << 15;
        QTest::newRow("top left alone") << QSizeF(200, 120) << 16.0 << 1;
        QTest::newRow("bottom right alone") << QSizeF(200, 120) << 16.0 << 8;
        QTest::newRow("left side") << QSizeF(200, 120) << 16.0 << 5;
        QTest::newRow("radius past half the height") << QSizeF(200, 40) << 60.0 << 15;
        QTest::newRow("no corner") << QSizeF(200, 120) << 16.0 << 0;
        QTest::newRow("radius 0") << QSizeF(200, 120) << 0.0 << 15;
    }
    void roundedCornerClipFollowsTheArcs()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, radius);
        QFETCH(int, corners);
        tarvo::RoundedCornerClip clip;
        clip.setSize(size);
        clip.setRadius(radius);
        clip.setCorners(corners);
        for (qreal y = 0.25; y < size.height(); y += 0.5) {
            for (qreal x = 0.25; x < size.width(); x += 0.5) {
                const qreal outside = outsideRoundedRect(size, radius, corners, x, y);
                if (outside > -0.1 && outside < 1.1)
                    continue;
                QVERIFY2(clip.keeps(x, y) == (outside < 0),
                         qPrintable(u"(%1, %2)"_s.arg(x).arg(y)));
            }
        }
        // Whatever it cuts, the content lies where the clip does, unsheared and whole.
        const QTransform toClip = clip.contentItem()->itemTransform(&clip, nullptr);
        QCOMPARE(toClip.type(), QTransform::TxNone);
        QCOMPARE(clip.contentItem()->size(), size);
    }

    // On screen: the rounded corners show what lies under the clip, also after that changes,
    // and pass taps on to it; the square corners keep the content. Corners are the screen's,
    // in either reading direction.
    void roundedCornerClipCutsTheCornersOnScreen_data()
    {
        QTest::addColumn<int>("corners");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("top corners") << 3 << false;
        QTest::newRow("top corners, right to left") << 3 << true;
        QTest::newRow("top left alone, right to left") << 1 << true;
        QTest::newRow("bottom right alone") << 8 << false;
        QTest::newRow("all four, right to left") << 15 << true;
        QTest::newRow("none") << 0 << false;
    }
    void roundedCornerClipCutsTheCornersOnScreen()
    {
        QFETCH(int, corners);
        QFETCH(bool, rightToLeft);
        QuickHarness harness;
        auto *root =
            harness.create<QQuickItem>(qml(R"qml(
            Item {
                id: root
                property int corners
                property bool rightToLeft
                property alias clipper: clipper
                property alias backdrop: backdrop
                property int contentTaps: 0
                property int backdropTaps: 0
                LayoutMirroring.enabled: root.rightToLeft
                LayoutMirroring.childrenInherit: true
                Rectangle {
                    id: backdrop
                    anchors.fill: parent
                    color: "lime"
                    MouseArea { anchors.fill: parent; onClicked: root.backdropTaps++ }
                }
                RoundedCornerClip {
                    id: clipper
                    x: 40; y: 60; width: 200; height: 120
                    radius: 16
                    corners: root.corners
                    // Opaque, as a picture or a plain fill is.
                    Rectangle {
                        anchors.fill: parent
                        color: "red"
                        MouseArea { anchors.fill: parent; onClicked: root.contentTaps++ }
                    }
                }
            })qml"),
                                       {{u"corners"_s, corners}, {u"rightToLeft"_s, rightToLeft}});
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *clip = root->property("clipper").value<QQuickItem *>();
        const struct
        {
            int corner;
            QPointF at;
        } spots[] = {{tarvo::Corners::TopLeft, {1, 1}},
                     {tarvo::Corners::TopRight, {198, 1}},
                     {tarvo::Corners::BottomLeft, {1, 118}},
                     {tarvo::Corners::BottomRight, {198, 118}}};
        // Where the window does not show `under` at the cut corners and the content elsewhere
        // (empty when it does).
        const auto mismatches = [&](QColor under) {
            const QImage shot = harness.window().grabWindow();
            QStringList wrong;
            const auto expect = [&](QPointF local, QColor expected) {
                const QColor actual = shot.pixelColor(clip->mapToScene(local).toPoint());
                if (!sameColor(actual, expected))
                    wrong.append(u"(%1, %2) %3"_s.arg(local.x()).arg(local.y()).arg(actual.name()));
            };
            for (const auto &spot : spots) {
                expect(spot.at, (corners & spot.corner) ? under : QColor(Qt::red));
                // Just inside the arc the content shows.
                expect(QPointF(spot.at.x() < 100 ? 6 : 193, spot.at.y() < 60 ? 6 : 113), Qt::red);
            }
            expect(QPointF(100, 60), Qt::red);
            return wrong.join(u", "_s);
        };
        harness.screenshot(u"components-corner-clip-"_s
                           + QString::fromLatin1(QTest::currentDataTag())
                                 .replace(u", "_s, u"-"_s)
                                 .replace(u' ', u'-'));
        QString wrong = mismatches(Qt::green);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // What lies underneath changes: the cut corners follow it.
        root->property("backdrop").value<QObject *>()->setProperty("color", QColor(Qt::blue));
        QTRY_VERIFY2((wrong = mismatches(Qt::blue)).isEmpty(), qPrintable(wrong));

        for (const auto &spot : spots) {
            const int contentTaps = root->property("contentTaps").toInt();
            const int backdropTaps = root->property("backdropTaps").toInt();
            QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
                              clip->mapToScene(spot.at).toPoint());
            const bool cut = corners & spot.corner;
            QCOMPARE(root->property("contentTaps").toInt(), contentTaps + (cut ? 0 : 1));
            QCOMPARE(root->property("backdropTaps").toInt(), backdropTaps + (cut ? 1 : 0));
        }
    }

    // A shadow blurs its shape with a Gaussian of the given radius as standard deviation:
    // across a long straight edge it falls off as the normal distribution does, at any pixel
    // density, however coarse the grid its blur runs on.
    void shadowFallsOffAcrossAnEdge_data()
    {
        QTest::addColumn<qreal>("sigma");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("panel") << 20.0 << 1.0;
        QTest::newRow("panel, twice the pixels") << 20.0 << 2.0;
        QTest::newRow("knob") << 8.0 << 1.0;
        QTest::newRow("knob, 1.5 the pixels") << 8.0 << 1.5;
        QTest::newRow("blurred pixel by pixel") << 3.0 << 1.0;
    }
    void shadowFallsOffAcrossAnEdge()
    {
        QFETCH(qreal, sigma);
        QFETCH(qreal, scale);
        const QImage shadow =
            tarvo::ShadowView::render(QSizeF(400, 300), 0, sigma, QColor(0, 0, 0, 255), scale);
        const qreal reach = tarvo::ShadowView::reach(sigma);
        QCOMPARE(reach, std::ceil(3 * sigma));
        QCOMPARE(shadow.size(), (QSizeF(400 + 2 * reach, 300 + 2 * reach) * scale).toSize());
        // Down the middle of the top edge, from two deviations inside to two outside: each
        // pixel as the normal distribution has it at the pixel's centre.
        const int column = int((reach + 200) * scale);
        for (qreal outward = -2 * sigma; outward <= 2 * sigma; outward += sigma / 2) {
            const int row = int((reach - outward) * scale);
            const qreal centre = reach - (row + 0.5) / scale;
            const qreal expected = 0.5 * std::erfc(centre / (sigma * std::numbers::sqrt2));
            const qreal alpha = shadow.pixelColor(column, row).alphaF();
            QVERIFY2(qAbs(alpha - expected) < 0.03,
                     qPrintable(u"%1 out: %2, not %3"_s.arg(centre).arg(alpha).arg(expected)));
        }
        const auto alphaAt = [&](qreal outward) {
            return shadow.pixelColor(column, int((reach - outward) * scale)).alphaF();
        };
        // Nothing is left at the picture's edge, and the middle is the full colour.
        QVERIFY(alphaAt(reach) < 0.01);
        QCOMPARE(shadow.pixelColor(shadow.width() / 2, shadow.height() / 2).alpha(), 255);
    }

    // The shadow as drawn: under its shape, shifted down, fading out with the distance and
    // gone beyond its reach; the software renderer shows it.
    void shadowDrawsBlurredUnderItsShape_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("ltr") << false;
        QTest::newRow("rtl") << true;
    }
    void shadowDrawsBlurredUnderItsShape()
    {
        QFETCH(bool, rightToLeft);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Rectangle {
                property bool rightToLeft
                property alias card: card
                color: "white"
                LayoutMirroring.enabled: rightToLeft
                LayoutMirroring.childrenInherit: true
                ShadowView {
                    anchors.fill: card
                    cornerRadius: 30
                    radius: 20
                    offsetY: 5
                    color: TarvoTheme.panelShadow
                }
                Rectangle { id: card; x: 80; y: 300; width: 230; height: 120; radius: 30 }
            })qml"),
                                                {{u"rightToLeft"_s, rightToLeft}});
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *card = root->property("card").value<QQuickItem *>();
        const QImage shot = harness.window().grabWindow();
        // How much darker than white the window is `d` points beyond the card's top edge (0),
        // bottom edge (1) or left edge (2), halfway along it.
        const auto darkness = [&](int side, int d) {
            const QPoint at = side == 0   ? QPoint(195, 300 - d)
                              : side == 1 ? QPoint(195, 420 + d)
                                          : QPoint(80 - d, 360);
            return 255 - shot.pixelColor(at).green();
        };
        for (int side : {0, 1, 2}) {
            QVERIFY(darkness(side, 2) >= 20);
            QVERIFY(darkness(side, 2) > darkness(side, 15));
            QVERIFY(darkness(side, 15) > darkness(side, 30));
            QVERIFY(darkness(side, 30) > darkness(side, 45));
            QCOMPARE(darkness(side, 70), 0);
        }
        // Cast downwards: darker under the card than over it.
        QVERIFY(darkness(1, 10) > darkness(0, 10) + 5);
        // The card itself stays white.
        QCOMPARE(shot.pixelColor(card->mapToScene(QPointF(150, 60)).toPoint()), QColor(Qt::white));
        harness.screenshot(rightToLeft ? u"components-shadow-rtl"_s : u"components-shadow-ltr"_s);
    }

    // A long shape's shadow, drawn from the picture of a short one, is the picture its own
    // size would give, whatever its width and height, and when it changes: within the two
    // levels in 255 that filtering the stretched middle may round to.
    void shadowOfAnySizeIsItsOwnPicture_data()
    {
        QTest::addColumn<QSizeF>("first");
        QTest::addColumn<QSizeF>("then");
        QTest::addColumn<qreal>("cornerRadius");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("bar, taller") << QSizeF(560, 80) << QSizeF(560, 130) << 30.0 << 20.0;
        QTest::newRow("bar, narrower") << QSizeF(560, 80) << QSizeF(300, 80) << 30.0 << 20.0;
        QTest::newRow("just long enough") << QSizeF(190, 60) << QSizeF(187, 60) << 30.0 << 20.0;
        QTest::newRow("too short to stretch") << QSizeF(180, 60) << QSizeF(40, 40) << 30.0 << 20.0;
        QTest::newRow("knob") << QSizeF(24, 24) << QSizeF(300, 24) << 12.0 << 8.0;
        QTest::newRow("square corners") << QSizeF(400, 50) << QSizeF(420, 50) << 0.0 << 5.0;
    }
    void shadowOfAnySizeIsItsOwnPicture()
    {
        QFETCH(QSizeF, first);
        QFETCH(QSizeF, then);
        QFETCH(qreal, cornerRadius);
        QFETCH(qreal, radius);
        const QColor color = QColor::fromRgbF(0.2, 0.3, 0.4, 0.7);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(qml(R"qml(
            Rectangle {
                property alias shadow: shadow
                width: 700
                height: 360
                color: "white"
                ShadowView { id: shadow; x: 70; y: 80 }
            })qml"));
        QVERIFY(root);
        auto *shadow = root->property("shadow").value<QQuickItem *>();
        shadow->setProperty("cornerRadius", cornerRadius);
        shadow->setProperty("radius", radius);
        shadow->setProperty("offsetY", 5);
        shadow->setProperty("color", color);
        QVERIFY(harness.showAndSettle());
        for (const QSizeF &size : {first, then}) {
            shadow->setSize(size);
            QVERIFY(harness.waitUntilStill());
            const QImage shot =
                harness.window().grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QImage expected(shot.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::white);
            {
                QPainter painter(&expected);
                const qreal reach = tarvo::ShadowView::reach(radius);
                painter.drawImage(QPointF(70 - reach, 80 + 5 - reach),
                                  tarvo::ShadowView::render(size, cornerRadius, radius, color));
            }
            int worst = 0;
            QPoint worstAt;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QRgb a = shot.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    const int d =
                        std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
                    if (d > worst) {
                        worst = d;
                        worstAt = QPoint(x, y);
                    }
                }
            }
            QVERIFY2(worst <= 2, qPrintable(u"%1 x %2: off by %3 at (%4, %5)"_s.arg(size.width())
                                                .arg(size.height())
                                                .arg(worst)
                                                .arg(worstAt.x())
                                                .arg(worstAt.y())));
        }
    }

    void calendarBandAcrossAWeek()
    {
        tarvo::DateCalendarModel calendar;
        calendar.setNow(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        calendar.setFirstDayOfWeek(Qt::Monday);
        calendar.setSelectedStartDate(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        calendar.setSelectedEndDate(QDateTime(QDate(2026, 12, 23), QTime(10, 0)));
        QuickHarness harness;
        auto *view = harness.create<QQuickItem>(qml(R"qml(
            DateCalendarView {
                property int dismissals: 0
                focus: true
                onDismissRequested: dismissals++
            })qml"),
                                                {{u"calendar"_s, QVariant::fromValue(&calendar)}});
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        QVERIFY(harness.waitUntilStill());
        harness.screenshot(u"components-calendar-band"_s);

        auto day = [&](int d) {
            return QuickHarness::findItem(view, u"day_2026_12_"_s + QString::number(d));
        };
        auto bandBox = [&](int d) {
            auto *band = child(day(d), u"band"_s);
            return band->mapRectToScene(QRectF(0, 0, band->width(), band->height()));
        };
        auto discBox = [&](QQuickItem *cell) {
            const qreal r = std::min(cell->width(), cell->height()) / 2;
            const QPointF c = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2));
            return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
        };
        for (int d : {18, 19, 20, 21, 22, 23})
            QVERIFY2(child(day(d), u"band"_s)->isVisible(), qPrintable(QString::number(d)));
        auto near = [](qreal a, qreal b) { return qAbs(a - b) < 0.01; };
        // The ends go no further than the discs.
        QVERIFY(near(bandBox(18).left(), discBox(day(18)).left()));
        QVERIFY(near(bandBox(23).right(), discBox(day(23)).right()));
        QVERIFY(near(bandBox(22).right(), bandBox(23).left())); // no notch before the end
        // Sunday closes the row at the disc's edge, not at the window's.
        QVERIFY(near(bandBox(20).right(), discBox(day(20)).right()));
        QVERIFY(bandBox(20).right() < harness.window().width() - 4);
        QVERIFY(near(bandBox(21).left(), discBox(day(21)).left()));

        QTest::keyClick(&harness.window(), Qt::Key_Escape);
        QCOMPARE(view->property("dismissals").toInt(), 1);
    }

    // Right to left, text with room to spare starts at the right edge, as its row does.
    void textsFollowTheReadingDirection_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("text");
        // Where the text's box ends: the row's right edge, or left of the indicator there.
        QTest::addColumn<qreal>("end");
        QTest::newRow("pressable field value")
            << "PressableFieldView { width: 300; label: \"Time\"; value: \"10:00\" }"_ba
            << u"valueText"_s << 300.0;
        QTest::newRow("check-box label")
            << "ToggleView { width: 300; label: \"Driver aged 30 to 65\" }"_ba << u"label"_s
            << 270.0;
        QTest::newRow("radio label")
            << "RadioButtonView { width: 300; label: \"Full\" }"_ba << u"label"_s << 270.0;
    }
    void textsFollowTheReadingDirection()
    {
        QFETCH(QByteArray, control);
        QFETCH(QString, text);
        QuickHarness harness;
        auto *root = harness.create<QQuickItem>(
            qml("Item { LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true\n")
            + control + "\n}");
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *label = child(root, text);
        QVERIFY(label);
        QCOMPARE(label->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
        QTEST(label->mapToScene(QPointF(label->width(), 0)).x(), "end");
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("ltr") << false;
        QTest::newRow("rtl") << true;
    }
    // Every control in its main states, saved for a look in both reading directions.
    void gallery()
    {
        QFETCH(bool, rightToLeft);
        QuickHarness harness(QSize(390, 1200));
        auto *gallery = harness.create<QQuickItem>(galleryQml(), {{u"rightToLeft"_s, rightToLeft}});
        QVERIFY(gallery);
        QVERIFY(harness.showAndSettle());
        auto *focused = child(gallery, u"focusedField"_s);
        QTest::qWait(50);
        focused->forceActiveFocus();
        QTest::qWait(400);
        harness.screenshot(rightToLeft ? u"components-gallery-rtl"_s : u"components-gallery-ltr"_s);
        // The focus ring, as Tab leaves it on a button.
        child(gallery, u"continueButton"_s)->forceActiveFocus(Qt::TabFocusReason);
        QTest::qWait(300);
        harness.screenshot(rightToLeft ? u"components-gallery-focus-rtl"_s
                                       : u"components-gallery-focus-ltr"_s);
    }
};

int main(int argc, char **argv)
{
    tarvo::test::IsolatedSettings settings;
    // Hyphenation follows the locale; the gallery shows English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QGuiApplication app(argc, argv);
    // As a host does: the family the kit's texts use.
    tarvo::UserDefaultsService::shared().setFontFamilyName(u"DejaVu Sans"_s);
    TestComponents test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_components.moc"
