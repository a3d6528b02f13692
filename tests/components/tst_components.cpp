#include "QuickHarness.h"
#include "TestEnvironment.h"

#include "shell/UserDefaultsService.h"

#include <QFile>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using tarvo::test::QuickHarness;

namespace {

QByteArray qml(const char *body)
{
    return QByteArray("import QtQuick\nimport Tarvo\n") + body;
}

template<typename T = QQuickItem>
T *child(QObject *root, const QString &name)
{
    return root->findChild<T *>(name);
}

void tap(QuickHarness &harness, QQuickItem *item)
{
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QuickHarness::centreOf(item));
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

} // namespace

class TestComponents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        QCOMPARE(child(row, u"indicator"_s)->scale(), 1.1);

        row->setProperty("isSelected", false);
        QCOMPARE(row->property("animate").toBool(), false);
        QCOMPARE(child(row, u"indicator"_s)->scale(), 1.0);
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

        // A tap on the panel keeps it.
        tap(harness, content);
        QTest::qWait(300);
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

        // So does Escape, also when the sheet covers the screen and the dimmer is out of reach.
        sheet->setProperty("coversScreen", true);
        sheet->setProperty("isShowing", true);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(sheet->property("height").toReal(), harness.window().height() - 24.0);
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QPoint(195, 10));
        QTest::qWait(300);
        QVERIFY(sheet->property("visible").toBool());
        QTest::keyClick(&harness.window(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(sheet->property("isShowing").toBool(), false);
        QCOMPARE(dismissed.size(), 2);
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

    void placeholdersWhileLoading()
    {
        QuickHarness harness;
        auto *view = harness.create<QQuickItem>(qml(R"qml(
            CollectionLoadingView {
                width: 300; height: 200
                placeholder: ["Sample", "Sample"]
                items: ["Fiat 500"]
                content: Component {
                    MouseArea {
                        property var items: []
                        property bool redacted: false
                        property int taps: 0
                        onClicked: taps++
                    }
                }
                empty: Component { Text { text: "No cars" } }
                error: Component { Text { property var failure; text: "Failed: " + failure } }
            })qml"));
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        auto *shimmer = child(view, u"shimmer"_s);

        auto *content = view->property("shownItem").value<QQuickItem *>();
        QCOMPARE(content->property("items").toStringList(),
                 (QStringList{u"Sample"_s, u"Sample"_s}));
        QVERIFY(content->property("redacted").toBool());
        QVERIFY(shimmer->isVisible());
        tap(harness, content);
        QCOMPARE(content->property("taps").toInt(), 0);

        view->setProperty("kind", 1); // Loaded
        content = view->property("shownItem").value<QQuickItem *>();
        QCOMPARE(content->property("items").toStringList(), QStringList{u"Fiat 500"_s});
        QVERIFY(!content->property("redacted").toBool());
        QVERIFY(!shimmer->isVisible());
        QTRY_COMPARE(content->parentItem()->opacity(), 1.0); // the fade
        tap(harness, content);
        QCOMPARE(content->property("taps").toInt(), 1);

        view->setProperty("kind", 3); // Empty
        QCOMPARE(view->property("shownItem").value<QObject *>()->property("text").toString(),
                 u"No cars"_s);
        view->setProperty("failure", u"offline"_s);
        view->setProperty("kind", 2); // Error
        QCOMPARE(view->property("shownItem").value<QObject *>()->property("text").toString(),
                 u"Failed: offline"_s);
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
        QFile file(QStringLiteral(COMPONENTS_TEST_DIR "/gallery/ComponentGallery.qml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QuickHarness harness(QSize(390, 1200));
        auto *gallery =
            harness.create<QQuickItem>(file.readAll(), {{u"rightToLeft"_s, rightToLeft}});
        QVERIFY(gallery);
        QVERIFY(harness.showAndSettle());
        auto *focused = child(gallery, u"focusedField"_s);
        QTest::qWait(50);
        focused->forceActiveFocus();
        QTest::qWait(400);
        harness.screenshot(rightToLeft ? u"components-gallery-rtl"_s : u"components-gallery-ltr"_s);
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
