#include "BookingStandin.h"
#include "ButtonChecks.h"
#include "Direction.h"
#include "DriverFormTyping.h"
#include "FitChecks.h"
#include "PanelInStack.h"
#include "QuickHarness.h"
#include "Reading.h"
#include "SheetFocus.h"
#include "TestEnvironment.h"

#include "features/checkout/CheckoutViewModel.h"
#include "features/options/SelectionViewModel.h"
#include "features/summary/CostsViewModel.h"
#include "models/availability/VehicleResponse.h"
#include "network/Json.h"
#include "shell/JourneyEnvironment.h"
#include "shell/Localized.h"
#include "shell/TarvoKit.h"
#include "shell/UserDefaultsService.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QRawFont>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <QtMath>

#include <algorithm>
#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tarvo;

namespace {

// The journey as a host shows it, with the search panel kept off screen: it would fetch the
// configuration, and with it a new session, when shown.
const QByteArray journeyInStack = R"(
import QtQuick
import QtQuick.Controls
import Tarvo

StackView {
    id: stack
    initialItem: JourneyNavigator {
        objectName: "navigator"
        stack: stack
    }
}
)";

Vehicle offer(const test::BookingStandin &booking, int index)
{
    const QJsonObject json = booking.avail[u"vehicles"_s][index].toObject();
    return Vehicle(
        json::decode<VehicleResponse>(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}

// The journey up to the checkout: a car chosen, its costs fetched, the pre-reservation made
// against the stand-in, and the checkout screen pushed by the navigator.
struct CheckoutJourney
{
    explicit CheckoutJourney(bool rightToLeft = false, QSize size = {390, 844})
        : direction(rightToLeft)
        , harness(size)
    {
        UserDefaultsService::shared().setTarvoSessionId(booking.session);
        UserDefaultsService::shared().setPtid(booking.ptid);
        selection.selectVehicle(offer(booking, index), nullptr);
        test::await(costs.fetchCosts(booking.referenceAvail, booking.offerReference(index)));
        selection.updateCosts(&costs);
        test::await(checkout.preReservation(booking.referenceAvail, selection.bundlePriceId(),
                                            selection.selectedExtras(),
                                            selection.totalCost()->amount));

        root = harness.create(journeyInStack);
        JourneyEnvironment *environment = test::journeyEnvironment(harness);
        environment->setSelection(&selection);
        environment->setCosts(&costs);
        environment->setCheckout(&checkout);
        harness.showAndSettle();
        QObject *navigator = harness.findItem(harness.window().contentItem(), u"navigator"_s);
        QMetaObject::invokeMethod(navigator, "showCheckout",
                                  Q_ARG(QVariant, QVariant::fromValue(navigator)));
        // The stack takes no taps while its push transition runs, and a slow machine (or a
        // sanitized build) can still be running it long after any fixed wait.
        const bool settled =
            harness.waitFor(u"driverForm"_s) && harness.waitFor(u"bookButton"_s)
            && QTest::qWaitFor([this] { return !root->property("busy").toBool(); }, 20'000);
        screen = settled ? stackTop() : nullptr;
    }

    QQuickItem *stackTop() const { return root->property("currentItem").value<QQuickItem *>(); }
    QQuickItem *item(const QString &name)
    {
        return test::QuickHarness::findItem(harness.window().contentItem(), name);
    }
    QQuickItem *field(DriverDetailsField which) { return typing.field(which); }
    QString errorOf(DriverDetailsField which)
    {
        return field(which)->property("errorMessage").toString();
    }
    // Whether the Book button books: enabled, and not dimmed as it is while a booking it holds
    // the focus for is on its way.
    bool bookEnabled()
    {
        QQuickItem *book = item(u"bookButton"_s);
        if (!book)
            qWarning("no visible Book button");
        return book && book->isEnabled()
               && book->property("background").value<QQuickItem *>()->opacity() == 1.0;
    }

    void tapField(DriverDetailsField which) { typing.tapField(which); }
    void type(const QString &text) { typing.type(text); }
    void key(Qt::Key key) { typing.key(key); }
    void tapBeside() { typing.tapBeside(); }
    void fillDriver() { typing.fillDriver(); }
    void consent()
    {
        harness.tap(u"termsBox"_s);
        if (checkout.showsPrivacyConsent())
            harness.tap(u"privacyBox"_s);
    }
    QList<standin::RecordedRequest> reservations() const
    {
        return booking.requestsTo(u"/makeRes"_s);
    }

    // A point of `text` whose link is `address`, in window coordinates.
    std::optional<QPoint> linkPoint(const QString &textName, const QString &address)
    {
        QQuickItem *text = item(textName);
        test::QuickHarness::scrollIntoView(text);
        for (int y = 2; y < text->height(); y += 4) {
            for (int x = 2; x < text->width(); x += 4) {
                QString link;
                QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link),
                                          Q_ARG(qreal, x), Q_ARG(qreal, y));
                if (link == address)
                    return text->mapToScene(QPointF(x, y)).toPoint();
            }
        }
        return std::nullopt;
    }
    bool tapLink(const QString &textName, const QString &address)
    {
        const auto at = linkPoint(textName, address);
        if (!at)
            return false;
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, *at);
        return true;
    }

    // The control of the link to `address` in the sentence `textName`, or null.
    QQuickItem *linkControl(const QString &textName, const QString &address)
    {
        const QVariantList links = item(textName)->property("links").toList();
        for (int i = 0; i < links.size(); ++i) {
            if (links.at(i).toMap().value(u"address"_s).toString() == address)
                return item(textName + u"Link_"_s + QString::number(i));
        }
        return nullptr;
    }
    QQuickItem *focused() { return harness.window().activeFocusItem(); }
    qreal scrolled() { return item(u"checkoutContent"_s)->property("contentY").toReal(); }

    // First made, last gone: the whole journey runs in this direction.
    test::ApplicationDirection direction;
    test::BookingStandin booking;
    const int index = 1;
    SelectionViewModel selection;
    CostsViewModel costs;
    CheckoutService service;
    CheckoutViewModel checkout{service};
    test::QuickHarness harness;
    test::DriverFormTyping typing{harness};
    QObject *root = nullptr;
    QQuickItem *screen = nullptr;
};

// Every place where the sentence of the text edit `text` breaks a word between two lines
// without a hyphen: a line that ends between two letters.
QStringList wordsBrokenIn(QQuickItem *text)
{
    QStringList found;
    const QTextDocument *document =
        text->property("textDocument").value<QQuickTextDocument *>()->textDocument();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int end = block.position() + line.textStart() + line.textLength();
            const QChar last = document->characterAt(end - 1);
            const QChar next = document->characterAt(end);
            if (last.isLetterOrNumber() && next.isLetterOrNumber())
                found.append(u"%1 breaks \"%2 / %3\""_s.arg(
                    text->objectName(), block.text().left(end - block.position()).section(u' ', -1),
                    block.text().mid(end - block.position()).section(u' ', 0, 0)));
        }
    }
    return found;
}

// Every line of the text edit `text` where a link's underline does not run under the link's
// characters as the document draws them there, from the first to the last, the hyphen of a word
// the line breaks included; and every underline under no link. The characters are measured by
// the glyphs the document's layout draws, not as the text places its underlines.
QStringList underlinesAmiss(QQuickItem *text)
{
    const QTextDocument *document =
        text->property("textDocument").value<QQuickTextDocument *>()->textDocument();
    QList<QRectF> underlines;
    const QList<QQuickItem *> items = test::QuickHarness::findAll(text, u"linkUnderline"_s);
    for (const QQuickItem *item : items) {
        if (item->isVisible())
            underlines.append(
                item->mapRectToItem(text, QRectF(0, 0, item->width(), item->height())));
    }
    QList<bool> matched(underlines.size(), false);
    // The document is drawn inside the padding.
    const QPointF origin(text->property("leftPadding").toReal(),
                         text->property("topPadding").toReal());
    QStringList found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QString words = block.text();
        // The links of the block, from where to where in it.
        QList<std::pair<int, int>> links;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor())
                continue;
            const int start = fragment.position() - block.position();
            if (!links.isEmpty() && links.constLast().second == start)
                links.last().second += fragment.length();
            else
                links.append({start, start + fragment.length()});
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int end = line.textStart() + line.textLength();
            const QPointF at = origin + layout->position() + QPointF(0, line.y());
            // A blank is not shown, nor is a soft hyphen but where the line breaks at it.
            const auto shown = [&words, end](int c) {
                return !words.at(c).isSpace() && (words.at(c) != QChar::SoftHyphen || c + 1 == end);
            };
            for (const auto &[start, stop] : std::as_const(links)) {
                int first = -1;
                int last = -1;
                for (int c = qMax(start, line.textStart()); c < qMin(stop, end); ++c) {
                    if (shown(c)) {
                        first = first < 0 ? c : first;
                        last = c;
                    }
                }
                if (first < 0)
                    continue;
                qreal left = qInf();
                qreal right = -qInf();
                for (const QGlyphRun &run : line.glyphRuns(first, last + 1 - first)) {
                    const QList<QPointF> places = run.positions();
                    const QList<QPointF> advances =
                        run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
                    for (qsizetype g = 0; g < places.size(); ++g) {
                        left = qMin(left, places.at(g).x());
                        right = qMax(right, places.at(g).x() + advances.at(g).x());
                    }
                }
                left += at.x();
                right += at.x();
                // As read on the line: a soft hyphen only where it shows.
                QString shownWords = words.mid(first, last + 1 - first);
                const bool hyphenated = shownWords.endsWith(QChar::SoftHyphen);
                shownWords.remove(QChar::SoftHyphen);
                if (hyphenated)
                    shownWords += u'-';
                qsizetype under = -1;
                for (qsizetype u = 0; u < underlines.size(); ++u) {
                    const QRectF &underline = underlines.at(u);
                    if (underline.center().y() > at.y()
                        && underline.center().y() < at.y() + line.height()
                        && underline.right() > left && underline.left() < right)
                        under = u;
                }
                if (under < 0) {
                    found.append(
                        u"%1: \"%2\" is not underlined"_s.arg(text->objectName(), shownWords));
                    continue;
                }
                matched[under] = true;
                const QRectF &underline = underlines.at(under);
                if (qAbs(underline.left() - left) > 1 || qAbs(underline.right() - right) > 1)
                    found.append(
                        u"%1: \"%2\" is underlined from %3 to %4, drawn from %5 to %6"_s.arg(
                            text->objectName(), shownWords, QString::number(underline.left()),
                            QString::number(underline.right()), QString::number(left),
                            QString::number(right)));
            }
        }
    }
    for (qsizetype u = 0; u < underlines.size(); ++u) {
        if (!matched.at(u))
            found.append(u"%1: an underline at %2, %3 is under no link"_s.arg(
                text->objectName(), QString::number(underlines.at(u).x()),
                QString::number(underlines.at(u).y())));
    }
    return found;
}

// How much of `colour` a pixel painted over `background` shows (0 none, 1 all), and how far the
// pixel lies from that blend.
std::pair<qreal, qreal> shareOf(QColor pixel, QColor colour, QColor background)
{
    const qreal towards[] = {colour.redF() - background.redF(),
                             colour.greenF() - background.greenF(),
                             colour.blueF() - background.blueF()};
    const qreal seen[] = {pixel.redF() - background.redF(), pixel.greenF() - background.greenF(),
                          pixel.blueF() - background.blueF()};
    const qreal length =
        towards[0] * towards[0] + towards[1] * towards[1] + towards[2] * towards[2];
    const qreal share =
        (seen[0] * towards[0] + seen[1] * towards[1] + seen[2] * towards[2]) / length;
    qreal off = 0;
    for (int c = 0; c < 3; ++c)
        off += qPow(seen[c] - share * towards[c], 2);
    return {share, qSqrt(off)};
}

// Every line of the text edit `text` that `shot` (the window grabbed) draws elsewhere than the
// document lays it out, or away from the side the direction aligns it to (the right when
// `rightToLeft`); and every line where words in the links' tint are drawn over none of the
// underlines the text places. Only lines wholly in `viewport` (a scene rectangle) are read. The
// letters are found by their ink above the baseline, where no underline runs: a pixel at least
// half of the text's colour or the tint over the colour most of the text's box shows.
QStringList drawnAmiss(QQuickItem *text, const QImage &shot, const QRectF &viewport,
                       bool rightToLeft)
{
    const QTextDocument *document =
        text->property("textDocument").value<QQuickTextDocument *>()->textDocument();
    const QColor ink = text->property("color").value<QColor>();
    QList<QRectF> underlines;
    QColor tint;
    const QList<QQuickItem *> items = test::QuickHarness::findAll(text, u"linkUnderline"_s);
    for (const QQuickItem *item : items) {
        if (!item->isVisible())
            continue;
        underlines.append(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        tint = item->property("color").value<QColor>();
    }
    const QRectF box = test::sceneRectOf(text);
    QHash<QRgb, int> shown;
    const QRect pixels = box.toAlignedRect() & shot.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++shown[shot.pixel(x, y)];
    }
    const auto most = std::max_element(shown.cbegin(), shown.cend());
    const QColor paper = most == shown.cend() ? QColor(Qt::white) : QColor(most.key());
    const qreal start = box.left() + text->property("leftPadding").toReal();
    const qreal end = box.right() - text->property("rightPadding").toReal();
    // Side bearings and the antialiasing of the first and last glyphs, which grow with the type.
    const qreal slack = qMax(2.0, text->property("font").value<QFont>().pixelSize() / 5.0);
    const QPointF origin = text->mapToScene(
        QPointF(text->property("leftPadding").toReal(), text->property("topPadding").toReal()));
    QStringList found;
    int read = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QString words = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QPointF at = origin + layout->position() + QPointF(0, line.y());
            const int top = qCeil(at.y());
            const int baseline = qFloor(at.y() + line.ascent()) - 1;
            if (top < viewport.top() || at.y() + line.height() > viewport.bottom())
                continue;
            ++read;
            const int first = line.textStart();
            const int stop = line.textStart() + line.textLength();
            qreal laidLeft = qInf();
            qreal laidRight = -qInf();
            for (const QGlyphRun &run : line.glyphRuns(first, stop - first)) {
                const QList<QPointF> places = run.positions();
                const QList<QPointF> advances =
                    run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
                for (qsizetype g = 0; g < places.size(); ++g) {
                    if (advances.at(g).x() <= 0)
                        continue;
                    laidLeft = qMin(laidLeft, places.at(g).x() + at.x());
                    laidRight = qMax(laidRight, places.at(g).x() + advances.at(g).x() + at.x());
                }
            }
            // The columns the line's letters take, and those its tinted letters take.
            QList<int> inked;
            QList<int> tinted;
            for (int x = qFloor(box.left()); x < qCeil(box.right()); ++x) {
                bool any = false;
                bool inTint = false;
                for (int y = top; y <= baseline; ++y) {
                    const QColor pixel = shot.pixelColor(x, y);
                    const auto [ofInk, offInk] = shareOf(pixel, ink, paper);
                    const auto [ofTint, offTint] =
                        tint.isValid() ? shareOf(pixel, tint, paper) : std::pair(0.0, qInf());
                    any = any || ofInk >= 0.5 || ofTint >= 0.5;
                    inTint = inTint || (ofTint >= 0.5 && offTint < offInk);
                }
                if (any)
                    inked.append(x);
                if (inTint)
                    tinted.append(x);
            }
            const QString where = u"%1, line %2 (\"%3\")"_s.arg(
                text->objectName(), QString::number(i),
                words.mid(first, stop - first).remove(QChar::SoftHyphen).trimmed());
            if (inked.isEmpty()) {
                found.append(where + u": nothing drawn"_s);
                continue;
            }
            if (qAbs(inked.constFirst() - laidLeft) > slack
                || qAbs(inked.constLast() + 1 - laidRight) > slack)
                found.append(u"%1: drawn from %2 to %3, laid out from %4 to %5"_s.arg(
                    where, QString::number(inked.constFirst()),
                    QString::number(inked.constLast() + 1), QString::number(laidLeft),
                    QString::number(laidRight)));
            const qreal aligned =
                rightToLeft ? inked.constLast() + 1 - end : inked.constFirst() - start;
            if (qAbs(aligned) > slack)
                found.append(u"%1: drawn from %2 to %3 in %4 to %5, not at the %6"_s.arg(
                    where, QString::number(inked.constFirst()),
                    QString::number(inked.constLast() + 1), QString::number(start),
                    QString::number(end), rightToLeft ? u"right"_s : u"left"_s));
            for (const int x : std::as_const(tinted)) {
                const bool under = std::any_of(
                    underlines.cbegin(), underlines.cend(), [&](const QRectF &underline) {
                        return underline.center().y() > at.y()
                               && underline.center().y() < at.y() + line.height()
                               && x >= underline.left() - slack && x < underline.right() + slack;
                    });
                if (!under) {
                    found.append(u"%1: tinted words at %2 over no underline"_s.arg(
                        where, QString::number(x)));
                    break;
                }
            }
        }
    }
    if (read == 0)
        found.append(text->objectName() + u": no line in view"_s);
    return found;
}

// What assistive technology reads from an item: its name and role.
std::pair<QString, QAccessible::Role> announced(QQuickItem *item)
{
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? std::pair(face->text(QAccessible::Name), face->role())
                : std::pair(QString(), QAccessible::NoRole);
}

} // namespace

class TestCheckoutScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The traveller fills the form with keys and focus changes; each field's message shows
    // once it is left, and the book button follows the messages and the consent.
    void fillValidateConsentAndBookOnce_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void fillValidateConsentAndBookOnce()
    {
        QFETCH(bool, rightToLeft);
        const QString suffix = rightToLeft ? u"_rtl"_s : u"_ltr"_s;
        CheckoutJourney journey(rightToLeft);
        QVERIFY(journey.screen);
        for (DriverDetailsField f : allDriverDetailsFields()) {
            if (QQuickItem *row = journey.field(f))
                QCOMPARE(row->property("text").toString(), QString());
        }
        QVERIFY(!journey.field(DriverDetailsField::City));
        QVERIFY(!journey.bookEnabled());
        // Each field asks for the keyboard that fits it.
        const auto hints = [&journey](DriverDetailsField f) {
            return journey.field(f)->property("inputMethodHints").value<Qt::InputMethodHints>();
        };
        QCOMPARE(hints(DriverDetailsField::Email),
                 Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
        QCOMPARE(hints(DriverDetailsField::PhoneNo), Qt::ImhPreferNumbers);
        QCOMPARE(hints(DriverDetailsField::FirstName), Qt::ImhNone);
        // Every row's Return key reads "next", the last row's too.
        int rows = 0;
        for (DriverDetailsField f : allDriverDetailsFields()) {
            QQuickItem *row = journey.field(f);
            if (!row)
                continue;
            ++rows;
            auto *input = row->property("input").value<QQuickItem *>();
            QVERIFY(input);
            QCOMPARE(input->inputMethodQuery(Qt::ImEnterKeyType).toInt(), int(Qt::EnterKeyNext));
        }
        QCOMPARE(rows, 6);
        // The header and the rows mirrored right to left: the box before its sentence, the
        // days before the price.
        test::verifyHeaderDirection(journey.screen, u"checkout"_s, rightToLeft);
        test::verifyReadingOrder(journey.item(u"termsBox"_s), journey.item(u"termsText"_s),
                                 rightToLeft);
        test::verifyReadingOrder(journey.item(u"payLaterDays"_s), journey.item(u"totalPrice"_s),
                                 rightToLeft);
        journey.harness.screenshot(u"checkout_empty"_s + suffix);

        // Leaving fields empty or wrong shows their messages.
        journey.tapField(DriverDetailsField::FirstName);
        journey.key(Qt::Key_Return);
        journey.key(Qt::Key_Return);
        journey.type(u"anne@"_s);
        journey.key(Qt::Key_Return);
        journey.type(u"87a"_s);
        journey.tapBeside();
        QTRY_COMPARE(journey.errorOf(DriverDetailsField::FirstName),
                     localizedMessage(DriverDetailsFormErrorMessage::FirstNameRequired));
        QCOMPARE(journey.errorOf(DriverDetailsField::LastName),
                 localizedMessage(DriverDetailsFormErrorMessage::LastNameRequired));
        QCOMPARE(journey.errorOf(DriverDetailsField::Email),
                 localizedMessage(DriverDetailsFormErrorMessage::InvalidEmail));
        QCOMPARE(journey.errorOf(DriverDetailsField::PhoneNo),
                 localizedMessage(DriverDetailsFormErrorMessage::InvalidPhoneNo));
        QCOMPARE(journey.errorOf(DriverDetailsField::DialingCode), QString());
        journey.consent();
        QVERIFY(!journey.bookEnabled());
        test::QuickHarness::scrollIntoView(journey.field(DriverDetailsField::FirstName));
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_errors"_s + suffix);

        // Mended field by field.
        journey.tapField(DriverDetailsField::FirstName);
        journey.type(u"Anne"_s);
        journey.key(Qt::Key_Return);
        journey.type(u"Byrne"_s);
        journey.key(Qt::Key_Return);
        journey.key(Qt::Key_End);
        journey.type(u"example.ie"_s);
        journey.key(Qt::Key_Return);
        journey.key(Qt::Key_End);
        journey.key(Qt::Key_Backspace);
        journey.type(u"1234567"_s);
        journey.tapField(DriverDetailsField::DialingCode);
        journey.type(u"353"_s);
        journey.tapField(DriverDetailsField::FlightDetail);
        journey.type(u"EI 123"_s);
        QVERIFY(journey.bookEnabled()); // consent given above; the last field not left yet
        journey.tapBeside();
        QTRY_COMPARE(journey.checkout.errorState()->count(), 0);
        QVERIFY(journey.checkout.isDriverFormValid());
        QVERIFY(journey.bookEnabled());

        // Loyalty numbers are kept as typed and never sent.
        QVERIFY(journey.harness.tap(u"partnerLoyaltyField"_s));
        journey.type(u" ff-12 "_s);
        QCOMPARE(journey.checkout.partnerLoyaltyNumber(), u" ff-12 "_s);
        journey.tapBeside();
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_valid"_s + suffix);
        test::QuickHarness::scrollIntoView(journey.item(u"bookButton"_s));
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_valid_bottom"_s + suffix);

        // Two taps while the answer is on its way book once.
        journey.booking.standin.server.setDelay(300ms);
        QSignalSpy booked(&journey.checkout, &CheckoutViewModel::reservationMade);
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QVERIFY(!journey.bookEnabled());
        QTest::mouseClick(&journey.harness.window(), Qt::LeftButton, {},
                          test::QuickHarness::centreOf(journey.item(u"bookButton"_s)));
        QVERIFY(booked.wait(20'000));
        QVERIFY(journey.harness.waitUntilStill());
        QCOMPARE(booked.count(), 1);
        const auto sent = journey.reservations();
        QCOMPARE(sent.size(), 1);
        const QString preReserved =
            test::bodyOf(journey.booking.requestsTo(u"/preRes"_s).at(0))[u"reference"_s].toString();
        const QJsonObject expected{
            {u"referenceAvail"_s, journey.booking.referenceAvail},
            {u"reference"_s, preReserved},
            {u"firstName"_s, u"Anne"_s},
            {u"lastName"_s, u"Byrne"_s},
            {u"email"_s, u"anne@example.ie"_s},
            {u"dialingCode"_s, u"353"_s},
            {u"phoneNo"_s, u"871234567"_s},
            {u"flightDetail"_s, u"EI 123"_s},
        };
        QCOMPARE(test::bodyOf(sent[0]), expected);
        QVERIFY(!journey.bookEnabled());
    }

    // A refused reservation says so on the screen and the button books again; an answer that
    // cannot be read after a 2xx shows the booking as made and never books again.
    void failedAndUnreadableAnswers()
    {
        CheckoutJourney journey;
        QVERIFY(journey.screen);
        journey.fillDriver();
        journey.consent();
        QTRY_VERIFY_WITH_TIMEOUT(journey.bookEnabled(), 20'000);
        QSignalSpy booked(&journey.checkout, &CheckoutViewModel::reservationMade);

        journey.booking.standin.server.setNextStatus(500, "{\"message\":\"ledger down\"}");
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QQuickItem *message = journey.harness.waitFor(u"bookingMessage"_s);
        QVERIFY(message);
        QTRY_VERIFY_WITH_TIMEOUT(journey.bookEnabled(), 20'000);
        QCOMPARE(message->property("text").toString(),
                 u"We could not make your booking. Please try again."_s);
        QCOMPARE(booked.count(), 0);
        test::QuickHarness::scrollIntoView(journey.item(u"bookButton"_s));
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_failed"_s);

        journey.booking.standin.server.setNextStatus(200, "<html>ok</html>");
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QVERIFY(booked.wait(20'000));
        QTRY_VERIFY(
            message->property("text").toString().startsWith(u"Your booking has been made"_s));
        QVERIFY(!journey.bookEnabled());
        QCOMPARE(journey.reservations().size(), 2);
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_booked_unreadable"_s);
    }

    // Each sheet and each document viewer, opened as a traveller would.
    // Tab walks the whole column from the first field to the book button; every control it
    // stops at is scrolled fully into sight, labels and messages included.
    void tabKeepsTheFocusedControlInSight_data() { fillValidateConsentAndBookOnce_data(); }
    void tabKeepsTheFocusedControlInSight()
    {
        QFETCH(bool, rightToLeft);
        // The application's direction, which every pushed screen follows.
        const test::ApplicationDirection direction(rightToLeft);
        CheckoutJourney journey;
        QVERIFY(journey.screen);
        QQuickItem *content = journey.item(u"checkoutContent"_s);
        QVERIFY(content);
        const QRectF viewport =
            content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
        auto *contentItem = content->property("contentItem").value<QQuickItem *>();
        journey.field(DriverDetailsField::FirstName)->forceActiveFocus();

        QQuickWindow &window = journey.harness.window();
        QSet<QQuickItem *> stops;
        QQuickItem *termsBox = journey.item(u"termsBox"_s);
        QQuickItem *termsText = journey.item(u"termsText"_s);
        QVERIFY(termsBox && termsText);
        qreal lowest = 0;
        qreal deepest = 0;
        for (int i = 0; i < 60; ++i) {
            QQuickItem *focused = window.activeFocusItem();
            QVERIFY(focused);
            // The control Tab stopped at: the field around a text input.
            QQuickItem *control = focused;
            bool inColumn = false;
            for (QQuickItem *p = focused; p; p = p->parentItem()) {
                if (p == contentItem) {
                    inColumn = true;
                    break;
                }
                if (control == focused && p->activeFocusOnTab())
                    control = p;
            }
            // Past the last control of the column the focus leaves it (the header's back
            // button, or the book button while it is disabled).
            if (!inColumn || stops.contains(control))
                break;
            const QRectF box =
                control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
            QVERIFY2(viewport.contains(box),
                     qPrintable(u"%1 at %2..%3 outside %4..%5"_s.arg(control->objectName())
                                    .arg(box.top())
                                    .arg(box.bottom())
                                    .arg(viewport.top())
                                    .arg(viewport.bottom())));
            // The consent box shows with the whole sentence it ticks.
            if (control == termsBox) {
                const QRectF sentence = termsText->mapRectToScene(
                    QRectF(0, 0, termsText->width(), termsText->height()));
                QVERIFY2(viewport.contains(sentence),
                         qPrintable(
                             u"the terms at %1..%2"_s.arg(sentence.top()).arg(sentence.bottom())));
            }
            lowest = std::max(lowest, content->property("contentY").toReal());
            deepest = std::max(
                deepest, control->mapRectToItem(contentItem, control->boundingRect()).bottom());
            stops.insert(control);
            QTest::keyClick(&window, Qt::Key_Tab);
        }
        // The walk went down the column to controls that lay below the first screenful, and the
        // column scrolled to show them.
        QVERIFY2(stops.size() > 6, qPrintable(QString::number(stops.size())));
        QVERIFY(stops.contains(termsBox));
        // Each link of the consent was a stop of its own.
        for (int i = 0; i < termsText->property("linkCount").toInt(); ++i)
            QVERIFY(stops.contains(journey.item(u"termsTextLink_%1"_s.arg(i))));
        QVERIFY2(deepest > content->height(), qPrintable(QString::number(deepest)));
        QVERIFY(lowest > deepest - content->height());
        journey.harness.screenshot(u"checkout_tab_focus"_s + (rightToLeft ? u"_rtl"_s : u"_ltr"_s));
    }

    // The fields show the focus ring when the keys bring the focus (Tab, Return from the field
    // before), round the row and inside the box of the rows; a tap into a field shows none. The
    // heading over them is read whole, at any text size.
    void textFieldsRingByKey_data()
    {
        test::Reading::addColumns();
        QTest::newRow("left to right") << 1.0 << false << false;
        QTest::newRow("right to left") << 1.0 << false << true;
        // The rows twice as tall, the German captions longer.
        QTest::newRow("text at 2, German, right to left") << 2.0 << true << true;
    }
    void textFieldsRingByKey()
    {
        const auto reading = test::Reading::ofThisRow();
        CheckoutJourney journey(reading.rightToLeft());
        QVERIFY(journey.screen);
        // The heading over the fields is read whole, inside the window.
        QQuickItem *heading = journey.item(u"driverDetailsTitle"_s);
        QVERIFY(heading);
        const QRectF headingBox = test::sceneRectOf(heading);
        QVERIFY2(heading->property("contentWidth").toReal() <= heading->width() + 0.5
                     && headingBox.left() >= 0
                     && headingBox.right() <= journey.harness.window().width(),
                 qPrintable(u"%1 wide in %2..%3"_s.arg(heading->property("contentWidth").toReal())
                                .arg(headingBox.left())
                                .arg(headingBox.right())));
        const auto ringed = [&journey](QQuickItem *row) {
            auto *input = row->property("input").value<QQuickItem *>();
            auto *ring = row->findChild<QQuickItem *>(u"focusRing"_s);
            return journey.focused() == input && row->property("visualFocus").toBool() && ring
                   && ring->isVisible() && test::focusRingCut(row).isEmpty();
        };
        const auto bare = [&journey](QQuickItem *row) {
            auto *ring = row->findChild<QQuickItem *>(u"focusRing"_s);
            return !row->property("visualFocus").toBool() && ring && !ring->isVisible();
        };
        QQuickItem *first = journey.field(DriverDetailsField::FirstName);
        QQuickItem *last = journey.field(DriverDetailsField::LastName);
        QQuickItem *email = journey.field(DriverDetailsField::Email);
        journey.tapField(DriverDetailsField::FirstName);
        QTRY_VERIFY(first->property("focused").toBool());
        QVERIFY(bare(first));
        journey.key(Qt::Key_Return);
        QTRY_VERIFY(ringed(last));
        QVERIFY(bare(first));
        journey.key(Qt::Key_Tab);
        QTRY_VERIFY(ringed(email));
        QVERIFY(bare(last));
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_field_ring_by_key"_s + reading.suffix());
        QQuickItem *loyalty = journey.item(u"partnerLoyaltyField"_s);
        QVERIFY(loyalty);
        for (int i = 0; i < 10 && !loyalty->hasActiveFocus(); ++i)
            journey.key(Qt::Key_Tab);
        QVERIFY(ringed(loyalty));
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_loyalty_ring_by_key"_s + reading.suffix());
        // A tap into the field the keys reached: the focus stays, its ring goes.
        QVERIFY(journey.harness.tap(u"partnerLoyaltyField"_s));
        QCOMPARE(journey.focused(), loyalty->property("input").value<QQuickItem *>());
        QTRY_VERIFY(bare(loyalty));
        QTest::keyClick(&journey.harness.window(), Qt::Key_Backtab, Qt::ShiftModifier);
        journey.key(Qt::Key_Tab);
        QTRY_VERIFY(ringed(loyalty));
        // A tap into another field, after the keys: no ring.
        journey.tapField(DriverDetailsField::FirstName);
        QTRY_VERIFY(first->property("focused").toBool());
        QVERIFY(bare(first));
        QVERIFY(bare(loyalty));
    }

    // Every field label of the driver and the loyalty programme keeps the traveller's text size:
    // one too long for its row ("Treueprogramm des Vermieters") wraps, within the row, and the
    // row grows so its first line stays clear of the top border and its last clear of what is
    // typed. "(optional)" follows the last word of "Flight number", on its line, as far beside it
    // as the other marks from their texts, on the side the label reads to. Nothing on the
    // checkout breaks a word without a hyphen (the car's name, the protection's name).
    void fieldLabelsWrapAtTheTextSize_data() { test::Reading::addRowsAtEachWidth(); }
    void fieldLabelsWrapAtTheTextSize()
    {
        QFETCH(int, width);
        QFETCH(qreal, scale);
        const auto reading = test::Reading::ofThisRow();
        CheckoutJourney journey(reading.rightToLeft(), QSize(width, 844));
        QVERIFY(journey.screen);
        QList<QQuickItem *> fields = test::QuickHarness::findAll(journey.screen, u"label"_s);
        fields.removeIf([](QQuickItem *label) {
            return !label->parentItem() || label->parentItem()->objectName() != u"labelGroup"_s;
        });
        QVERIFY(fields.size() >= 8);
        QQuickItem *supplier = journey.item(u"supplierLoyaltyField"_s);
        QVERIFY(supplier);
        // Filled, each label has risen above what was typed. The empty row keeps its height as
        // its label rises and shrinks, whatever its lines.
        journey.fillDriver();
        test::QuickHarness::scrollIntoView(supplier);
        QVERIFY(journey.harness.waitUntilStill());
        const qreal resting = supplier->height();
        QVERIFY(journey.harness.tap(u"supplierLoyaltyField"_s));
        for (int look = 0; look < 15; ++look) {
            QCOMPARE(supplier->height(), resting);
            QTest::qWait(20);
        }
        journey.type(u"X1"_s);
        journey.tapBeside();
        test::QuickHarness::scrollIntoView(supplier);
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_loyalty_labels"_s + reading.suffix()
                                   + u"_%1"_s.arg(width));
        for (QQuickItem *label : std::as_const(fields)) {
            QQuickItem *field = label->parentItem()->parentItem()->parentItem();
            const QString text = label->property("text").toString();
            const QFont font = label->property("font").value<QFont>();
            const int lines = label->property("lineCount").toInt();
            // Drawn at its font's size, not set smaller to fit.
            const qreal lineHeight = label->property("contentHeight").toReal() / qMax(1, lines);
            QVERIFY2(qAbs(lineHeight - QFontMetricsF(font).height()) < 1,
                     qPrintable(u"\"%1\" in lines of %2 at %3 px"_s.arg(text)
                                    .arg(lineHeight)
                                    .arg(font.pixelSize())));
            const bool risen = !field->property("text").toString().isEmpty();
            QCOMPARE(font.pixelSize(), qRound((risen ? 14 : 16) * scale));
            const QRectF letters = test::lettersOf(label);
            const QRectF row = test::sceneRectOf(field);
            auto *input = field->property("input").value<QQuickItem *>();
            const QRectF typed = test::lettersOf(input);
            QVERIFY2(label->property("contentWidth").toReal() <= label->width() + 0.5
                         && row.contains(letters) && letters.top() >= row.top() + 4 * scale
                         && (!risen || letters.bottom() <= typed.top()),
                     qPrintable(u"\"%1\" at %2..%3 in a row at %4..%5, typed at %6"_s.arg(text)
                                    .arg(letters.top())
                                    .arg(letters.bottom())
                                    .arg(row.top())
                                    .arg(row.bottom())
                                    .arg(typed.top())));
        }
        QQuickItem *flight = journey.field(DriverDetailsField::FlightDetail);
        QQuickItem *marker = test::QuickHarness::findItem(flight, u"optionalMarker"_s);
        QQuickItem *flightLabel = test::QuickHarness::findItem(flight, u"label"_s);
        QVERIFY(marker && flightLabel);
        test::QuickHarness::scrollIntoView(flight);
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_flight_label"_s + reading.suffix()
                                   + u"_%1"_s.arg(width));
        // Beside the label's last line, laid out as the text item lays it out.
        const QString shown = flightLabel->property("text").toString();
        QTextLayout layout(shown, flightLabel->property("font").value<QFont>());
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        qreal lastLine = 0;
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(flightLabel->width());
            lastLine = line.naturalTextWidth();
            ++lines;
        }
        layout.endLayout();
        QCOMPARE(lines, flightLabel->property("lineCount").toInt());
        const QRectF mark = test::lettersOf(marker);
        const QRectF label = test::sceneRectOf(flightLabel);
        const qreal gap = reading.rightToLeft() ? label.right() - lastLine - mark.right()
                                                : mark.left() - label.left() - lastLine;
        QVERIFY2(qAbs(gap - 8) < 0.5, qPrintable(u"(optional) %1 from its label"_s.arg(gap)));
        const QRectF letters = test::lettersOf(flightLabel);
        const qreal lineHeight = letters.height() / lines;
        QVERIFY2(mark.center().y() > letters.bottom() - lineHeight
                     && mark.center().y() < letters.bottom(),
                 qPrintable(u"(optional) at %1 beside a label whose last line is %2..%3"_s
                                .arg(mark.center().y())
                                .arg(letters.bottom() - lineHeight)
                                .arg(letters.bottom())));

        const QStringList broken = test::wordsBroken(journey.screen);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u";\n"_s)));
    }

    // Booked by Return, the book button keeps the focus and its ring while the booking is on
    // its way, inert: Return there books no second time. When the hold has lapsed the focus goes
    // to "Hold again and book", and from there back to the book button while the car is held
    // and booked again.
    void theFocusStaysOnAControlWhileBooking_data()
    {
        test::Reading::addColumns();
        QTest::newRow("text at 1") << 1.0 << false << false;
        // The buttons' labels wrap, and "Hold again and book" comes as a taller button.
        QTest::newRow("text at 2, German, right to left") << 2.0 << true << true;
    }
    void theFocusStaysOnAControlWhileBooking()
    {
        const auto reading = test::Reading::ofThisRow();
        CheckoutJourney journey(reading.rightToLeft());
        QVERIFY(journey.screen);
        journey.fillDriver();
        journey.consent();
        QTRY_VERIFY_WITH_TIMEOUT(journey.bookEnabled(), 20'000);
        QQuickItem *book = journey.item(u"bookButton"_s);
        for (int i = 0; i < 40 && journey.focused() != book; ++i)
            journey.key(Qt::Key_Tab);
        QCOMPARE(journey.focused(), book);
        const auto ringed = [&journey](QQuickItem *control) {
            auto *ring = control->findChild<QQuickItem *>(u"focusRing"_s);
            return journey.focused() == control && control->property("visualFocus").toBool() && ring
                   && ring->isVisible() && test::focusRingCut(control).isEmpty();
        };
        QVERIFY(ringed(book));
        // What a screen reader says of the button: its label, and while it stays on, inert,
        // under the booking, that the booking is on its way.
        const auto described = [](QQuickItem *control) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
            return face ? face->text(QAccessible::Description) : u"(not accessible)"_s;
        };
        const QString onItsWay =
            reading.german() ? u"Ihre Buchung ist unterwegs."_s : u"Your booking is on its way."_s;
        QCOMPARE(described(book), QString());

        // The answer is held until the keys below have been pressed, however slowly the machine
        // runs.
        journey.booking.standin.server.setNextStatus(409, "{\"message\":\"hold gone\"}");
        journey.booking.standin.server.holdAnswers();
        journey.key(Qt::Key_Return);
        QVERIFY(journey.checkout.isLoading());
        QVERIFY2(ringed(book), qPrintable(QDebug::toString(journey.focused())));
        QVERIFY(!journey.bookEnabled());
        QVERIFY(book->isEnabled());
        QCOMPARE(described(book), onItsWay);
        QCOMPARE(QAccessible::queryAccessibleInterface(book)->text(QAccessible::Name),
                 book->property("text").toString());
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_booking_by_key"_s + reading.suffix());
        journey.key(Qt::Key_Return);
        journey.key(Qt::Key_Space);
        QVERIFY(journey.checkout.isLoading());
        journey.booking.standin.server.releaseAnswers();
        QTRY_COMPARE_WITH_TIMEOUT(journey.checkout.bookingState(),
                                  CheckoutViewModel::BookingState::HoldLapsed, 20'000);
        QCOMPARE(journey.reservations().size(), 1);
        QVERIFY(journey.checkout.canHoldAgain());
        QQuickItem *holdAgain = journey.item(u"holdAgainButton"_s);
        QVERIFY(holdAgain);
        QTRY_VERIFY2(ringed(holdAgain),
                     qPrintable(QDebug::toString(journey.focused())
                                + QString::number(holdAgain->property("visualFocus").toBool())
                                + test::focusRingCut(holdAgain)));
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_hold_again_by_key"_s + reading.suffix());

        QSignalSpy booked(&journey.checkout, &CheckoutViewModel::reservationMade);
        journey.key(Qt::Key_Return);
        QTRY_COMPARE(journey.checkout.bookingState(), CheckoutViewModel::BookingState::Booking);
        book = journey.item(u"bookButton"_s);
        QVERIFY(book);
        QTRY_VERIFY2(ringed(book), qPrintable(QDebug::toString(journey.focused())));
        QCOMPARE(described(book), onItsWay);
        QVERIFY(booked.wait(20'000));
        QCOMPARE(journey.reservations().size(), 2);
        QCOMPARE(described(book), QString());
    }

    void sheetsAndDocuments_data() { fillValidateConsentAndBookOnce_data(); }
    void sheetsAndDocuments()
    {
        QFETCH(bool, rightToLeft);
        const QString suffix = rightToLeft ? u"_rtl"_s : u"_ltr"_s;
        CheckoutJourney journey(rightToLeft);
        QVERIFY(journey.screen);
        QVERIFY(journey.harness.waitUntilStill());

        QVERIFY(journey.harness.tap(u"payOnArrivalRow"_s));
        QVERIFY(journey.harness.waitFor(u"payLaterSheet"_s));
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_paylater_sheet"_s + suffix);
        journey.key(Qt::Key_Escape);
        QTRY_VERIFY(!journey.item(u"payLaterSheet"_s));

        QVERIFY(journey.selection.hasSelectedBundle());
        QVERIFY(journey.harness.tap(u"bundleInfoButton"_s));
        QVERIFY(journey.harness.waitFor(u"protectionSheet"_s));
        QCOMPARE(journey.item(u"protectionBundleName"_s)->property("text").toString(),
                 journey.selection.selectedBundle()->text.name);
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_protection_sheet"_s + suffix);
        QVERIFY(journey.harness.tap(u"protectionCloseButton"_s));
        QTRY_VERIFY(!journey.item(u"protectionSheet"_s));

        // The vendor's terms: two documents, so their list.
        QSignalSpy shown(&journey.checkout, &CheckoutViewModel::documentRequested);
        QVERIFY(journey.tapLink(u"termsText"_s, u"VendorTC://"_s));
        QVERIFY(journey.harness.waitFor(u"vendorTermsSheet"_s));
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_vendor_terms_sheet"_s + suffix);
        QCOMPARE(shown.count(), 0);
        // The kit's language changes while the list is open: its rows follow, and back.
        const auto rowText = [&](int row) {
            return journey.item(u"vendorTermsRow_%1"_s.arg(row))->property("text").toString();
        };
        const QList<PrivacyTerms> listed = journey.costs.costs()->referredTerms;
        QVERIFY(listed.size() > 1);
        const auto rows = [&] {
            QStringList texts;
            for (int row = 0; row < listed.size(); ++row)
                texts.append(rowText(row));
            return texts;
        };
        const QStringList english = rows();
        QStringList german;
        for (const PrivacyTerms &document : listed)
            german.append(document.informationType == u"SPECIFIC"_s
                              ? u"Geschäftsbedingungen"_s
                              : u"Allgemeine Mietbedingungen"_s);
        {
            const auto restore = qScopeGuard([] { Localized::setLocale(QLocale()); });
            Localized::setLocale(QLocale(QLocale::German, QLocale::Germany));
            QTRY_COMPARE(rows(), german);
        }
        QTRY_COMPARE(rows(), english);

        // The PDF among them opens in the PDF viewer, above the list.
        const QList<PrivacyTerms> documents = journey.costs.costs()->referredTerms;
        QCOMPARE(documents.at(0).content, u"PDF"_s);
        QVERIFY(journey.harness.tap(u"vendorTermsRow_0"_s));
        QQuickItem *pdf = journey.harness.waitFor(u"pdfDocument"_s);
        QVERIFY(pdf);
        QCOMPARE(pdf->property("url").toString(), documents.at(0).url);
        QTRY_VERIFY_WITH_TIMEOUT(pdf->property("pageCount").toInt() > 0, 10'000);
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_document_pdf"_s + suffix);
        // Tab goes round the close button and the pages, each seen whole with its ring.
        test::walkSheet(journey.harness, journey.item(u"termsDocumentSheet"_s),
                        u"checkout_document_pdf_keys"_s + suffix);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(journey.harness.tap(u"documentCloseButton"_s));
        QTRY_VERIFY(!journey.item(u"termsDocumentSheet"_s));
        QVERIFY(journey.item(u"vendorTermsSheet"_s));

        // The same document while its host cannot give it: the sheet says so, not a blank.
        // Faults are keyed by the path below the service's prefix.
        const QString path = QUrl(documents.at(0).url).path();
        const QString pdfPath = path.mid(path.indexOf(u"/documents/"_s));
        journey.booking.standin.server.setFault(pdfPath, standin::FaultMode::serverErrorBare);
        QVERIFY(journey.harness.tap(u"vendorTermsRow_0"_s));
        QQuickItem *failure = journey.harness.waitFor(u"documentFailureMessage"_s);
        QVERIFY(failure);
        QCOMPARE(failure->property("text").toString(), u"The document could not be loaded."_s);
        QCOMPARE(failure->property("effectiveHorizontalAlignment").toInt(),
                 int(rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_document_pdf_failed"_s + suffix);
        journey.booking.standin.server.setFault(pdfPath, standin::FaultMode::none);
        QVERIFY(journey.harness.tap(u"documentCloseButton"_s));
        QTRY_VERIFY(!journey.item(u"termsDocumentSheet"_s));

        // The web page among them opens in the web view.
        QVERIFY(journey.harness.tap(u"vendorTermsRow_1"_s));
        QQuickItem *web = journey.harness.waitFor(u"webDocument"_s);
        QVERIFY(web);
        QCOMPARE(web->property("url").toString(), documents.at(1).url);
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_document_web"_s + suffix);
        QVERIFY(journey.harness.tap(u"documentCloseButton"_s));
        QTRY_VERIFY(!journey.item(u"termsDocumentSheet"_s));
        journey.key(Qt::Key_Escape);
        QTRY_VERIFY(!journey.item(u"vendorTermsSheet"_s));

        // The platform's terms of use: a page on the document host, in the web view.
        QVERIFY(journey.tapLink(u"termsText"_s, u"TarvoTU://"_s));
        web = journey.harness.waitFor(u"webDocument"_s);
        QVERIFY(web);
        QVERIFY(web->property("url").toString().startsWith(
            u"https://docs.booking.tarvo.test/tncs/TermsAndConditionsPlatform-"_s));
        QVERIFY(journey.harness.waitUntilStill());
        QVERIFY(journey.harness.tap(u"documentCloseButton"_s));
        QTRY_VERIFY(!journey.item(u"termsDocumentSheet"_s));
    }

    // The links of the consent by keyboard alone: Tab reaches each, the arrows go from one to
    // the next, the ring goes round the words of the one with the focus, and Return or Space
    // opens it. Closed by Escape, the sheet gives the focus back to that link, ring and all,
    // and the page stays where it was.
    void consentLinksByKeyboard_data() { fillValidateConsentAndBookOnce_data(); }
    void consentLinksByKeyboard()
    {
        QFETCH(bool, rightToLeft);
        const QString suffix = rightToLeft ? u"_rtl"_s : u"_ltr"_s;
        CheckoutJourney journey(rightToLeft);
        QVERIFY(journey.screen);
        QQuickItem *sentence = journey.item(u"termsText"_s);
        QQuickItem *vendorTerms = journey.linkControl(u"termsText"_s, u"VendorTC://"_s);
        QQuickItem *platformTerms = journey.linkControl(u"termsText"_s, u"TarvoTU://"_s);
        QQuickItem *platformPrivacy = journey.linkControl(u"termsText"_s, u"TarvoPP://"_s);
        QVERIFY(sentence && vendorTerms && platformTerms && platformPrivacy);
        QCOMPARE(sentence->property("linkCount").toInt(), 3);
        QCOMPARE(announced(vendorTerms),
                 std::pair(u"Brookway Rentalsterms and conditions"_s, QAccessible::Link));
        QCOMPARE(announced(platformTerms),
                 std::pair(u"Tarvo Platform terms of use"_s, QAccessible::Link));
        QCOMPARE(announced(platformPrivacy),
                 std::pair(u"Tarvo Privacy Policy"_s, QAccessible::Link));

        // Tab from the box goes into its sentence, link by link.
        QQuickItem *box = journey.item(u"termsBox"_s);
        journey.field(DriverDetailsField::FlightDetail)->forceActiveFocus(Qt::TabFocusReason);
        for (int i = 0; i < 20 && journey.focused() != box; ++i)
            journey.key(Qt::Key_Tab);
        QCOMPARE(journey.focused(), box);
        journey.key(Qt::Key_Tab);
        QCOMPARE(journey.focused(), vendorTerms);
        QVERIFY(vendorTerms->property("visualFocus").toBool());
        journey.key(Qt::Key_Tab);
        QCOMPARE(journey.focused(), platformTerms);
        journey.key(Qt::Key_Tab);
        QCOMPARE(journey.focused(), platformPrivacy);
        journey.key(Qt::Key_Backtab);
        QCOMPARE(journey.focused(), platformTerms);

        // The arrows follow the reading direction and stop at the sentence's ends.
        const Qt::Key onwards = rightToLeft ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key back = rightToLeft ? Qt::Key_Right : Qt::Key_Left;
        journey.key(back);
        QCOMPARE(journey.focused(), vendorTerms);
        journey.key(back);
        QCOMPARE(journey.focused(), vendorTerms);
        journey.key(onwards);
        QCOMPARE(journey.focused(), platformTerms);
        journey.key(Qt::Key_Down);
        QCOMPARE(journey.focused(), platformPrivacy);
        journey.key(Qt::Key_Up);
        QCOMPARE(journey.focused(), platformTerms);

        // The ring goes round the link's words: inside the sentence, over the link alone.
        QVERIFY(platformTerms->property("visualFocus").toBool());
        const QList<QQuickItem *> rings =
            test::QuickHarness::findAll(platformTerms, u"focusRing"_s);
        QVERIFY(!rings.isEmpty());
        const QRectF words = platformTerms->mapRectToScene(
            QRectF(0, 0, platformTerms->width(), platformTerms->height()));
        const QRectF whole =
            sentence->mapRectToScene(QRectF(0, 0, sentence->width(), sentence->height()));
        QVERIFY(whole.contains(words));
        QVERIFY(words.width() < whole.width() || words.height() < whole.height());
        QQuickItem *content = journey.item(u"checkoutContent"_s);
        const QRectF viewport =
            content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
        for (QQuickItem *ring : rings)
            QVERIFY(viewport.contains(ring->mapRectToScene(ring->boundingRect())));
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_consent_link_focus"_s + suffix);

        // Return opens the platform's terms; Escape gives the focus back to the link.
        const qreal at = journey.scrolled();
        journey.key(Qt::Key_Return);
        QQuickItem *web = journey.harness.waitFor(u"webDocument"_s);
        QVERIFY(web);
        QVERIFY(web->property("url").toString().contains(u"/tncs/TermsAndConditionsPlatform-"_s));
        QVERIFY(journey.harness.waitUntilStill());
        journey.key(Qt::Key_Escape);
        QTRY_VERIFY(!journey.item(u"termsDocumentSheet"_s));
        QTRY_COMPARE(journey.focused(), platformTerms);
        QVERIFY(platformTerms->property("visualFocus").toBool());
        QCOMPARE(journey.scrolled(), at);

        // Space on the vendor's terms lists its two documents.
        journey.key(back);
        QCOMPARE(journey.focused(), vendorTerms);
        journey.key(Qt::Key_Space);
        QVERIFY(journey.harness.waitFor(u"vendorTermsSheet"_s));
        QVERIFY(journey.harness.waitUntilStill());
        journey.key(Qt::Key_Escape);
        QTRY_VERIFY(!journey.item(u"vendorTermsSheet"_s));
        QTRY_COMPARE(journey.focused(), vendorTerms);
        QVERIFY(vendorTerms->property("visualFocus").toBool());
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_consent_focus_back"_s + suffix);
        QVERIFY(!journey.checkout.termsAndConditionChecked());
    }

    // The contact number typed, the page scrolled on (the consent mid-screen, or down to it), a
    // consent link tapped and its document closed by Close or by Escape: the page stays where
    // it was, and Book with it.
    void aClosedDocumentLeavesThePageInPlace_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<bool>("sentenceAtBottom");
        QTest::newRow("Close, consent mid-screen") << false << false;
        QTest::newRow("Escape, consent mid-screen") << true << false;
        QTest::newRow("Close, consent at the bottom") << false << true;
        QTest::newRow("Escape, consent at the bottom") << true << true;
    }
    void aClosedDocumentLeavesThePageInPlace()
    {
        QFETCH(bool, byEscape);
        QFETCH(bool, sentenceAtBottom);
        CheckoutJourney journey;
        QVERIFY(journey.screen);
        journey.tapField(DriverDetailsField::PhoneNo);
        journey.type(u"871234"_s);
        QCOMPARE(journey.checkout.driver().phoneNo, u"871234"_s);
        QQuickItem *content = journey.item(u"checkoutContent"_s);
        QQuickItem *sentence = journey.item(u"termsText"_s);
        QVERIFY(content && sentence);
        if (sentenceAtBottom) {
            test::QuickHarness::scrollIntoView(sentence);
        } else {
            // As a finger leaves it: the consent in the middle of the screen, or as near to it
            // as the page goes, the field gone over the top.
            const qreal top =
                sentence
                    ->mapToItem(content->property("contentItem").value<QQuickItem *>(),
                                QPointF(0, 0))
                    .y();
            const qreal lowest = content->property("contentHeight").toReal() - content->height();
            content->setProperty("contentY", std::min(top - content->height() / 2, lowest));
        }
        QVERIFY(journey.harness.waitUntilStill());
        const qreal at = journey.scrolled();
        QQuickItem *phone = journey.field(DriverDetailsField::PhoneNo);
        QVERIFY(test::sceneRectOf(phone).bottom() < test::sceneRectOf(content).top());
        QQuickItem *book = journey.item(u"bookButton"_s);
        QVERIFY(book);
        const QRectF bookBox = test::sceneRectOf(book);

        QVERIFY(journey.tapLink(u"termsText"_s, u"TarvoTU://"_s));
        QVERIFY(journey.harness.waitFor(u"webDocument"_s));
        QVERIFY(journey.harness.waitUntilStill());
        if (byEscape)
            journey.key(Qt::Key_Escape);
        else
            QVERIFY(journey.harness.tap(u"documentCloseButton"_s));
        QTRY_VERIFY(!journey.item(u"termsDocumentSheet"_s));
        QVERIFY(journey.harness.waitUntilStill());
        QCOMPARE(journey.scrolled(), at);
        QCOMPARE(test::sceneRectOf(book), bookBox);
        // The typing has ended: a key types into no field.
        journey.type(u"5"_s);
        QCOMPARE(journey.checkout.driver().phoneNo, u"871234"_s);
        QCOMPARE(journey.scrolled(), at);
    }

    // The traveller types the contact number, then taps a link of the consent far below and
    // closes the document: the page stays at the consent, the focus is on the link that was
    // tapped (without its ring, as no key was used), and the next key types into no field.
    void closingADocumentKeepsThePlace()
    {
        CheckoutJourney journey;
        QVERIFY(journey.screen);
        journey.tapField(DriverDetailsField::PhoneNo);
        journey.type(u"871234"_s);
        QCOMPARE(journey.checkout.driver().phoneNo, u"871234"_s);
        QQuickItem *sentence = journey.item(u"termsText"_s);
        test::QuickHarness::scrollIntoView(sentence);
        QVERIFY(journey.harness.waitUntilStill());
        const qreal at = journey.scrolled();
        QVERIFY(at > 200);

        QVERIFY(journey.tapLink(u"termsText"_s, u"TarvoTU://"_s));
        QVERIFY(journey.harness.waitFor(u"webDocument"_s));
        QVERIFY(journey.harness.waitUntilStill());
        QVERIFY(journey.harness.tap(u"documentCloseButton"_s));
        QTRY_VERIFY(!journey.item(u"termsDocumentSheet"_s));
        QVERIFY(journey.harness.waitUntilStill());

        QQuickItem *link = journey.linkControl(u"termsText"_s, u"TarvoTU://"_s);
        QCOMPARE(journey.focused(), link);
        QVERIFY(!link->property("visualFocus").toBool());
        QVERIFY(qAbs(journey.scrolled() - at) < 1);
        journey.type(u"5"_s);
        QCOMPARE(journey.checkout.driver().phoneNo, u"871234"_s);
        QVERIFY(qAbs(journey.scrolled() - at) < 1);

        // Back in the field, a tap beside the fields down here ends the typing where it is:
        // on a text, or on the words of the consent that are no link.
        const auto tapBeside = [&journey](QQuickItem *text, QPointF at) {
            journey.tapField(DriverDetailsField::PhoneNo);
            QVERIFY(journey.harness.waitUntilStill());
            test::QuickHarness::scrollIntoView(text);
            QVERIFY(journey.harness.waitUntilStill());
            const qreal below = journey.scrolled();
            QVERIFY(below > 200);
            QTest::mouseClick(&journey.harness.window(), Qt::LeftButton, {},
                              text->mapToScene(at).toPoint());
            QVERIFY(journey.harness.waitUntilStill());
            QVERIFY(!journey.field(DriverDetailsField::PhoneNo)->property("focused").toBool());
            QVERIFY(qAbs(journey.scrolled() - below) < 1);
        };
        QQuickItem *days = journey.item(u"payLaterDays"_s);
        tapBeside(days, QPointF(10, days->height() / 2));
        // The sentence's last line ends in plain words.
        const QPointF plain(sentence->width() - 10, sentence->height() - 8);
        QString linked;
        QMetaObject::invokeMethod(sentence, "linkAt", Q_RETURN_ARG(QString, linked),
                                  Q_ARG(qreal, plain.x()), Q_ARG(qreal, plain.y()));
        QVERIFY(linked.isEmpty());
        tapBeside(sentence, plain);
        QCOMPARE(journey.checkout.driver().phoneNo, u"871234"_s);
    }

    void consentAtEveryWidth_data()
    {
        test::Reading::addColumns();
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("switched");
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            for (const bool german : {false, true}) {
                for (const bool rightToLeft : {false, true}) {
                    for (const int width : {320, 360, 390})
                        QTest::addRow("at %.1f, %s, %s, %d wide", scale,
                                      german ? "German" : "English",
                                      rightToLeft ? "right to left" : "left to right", width)
                            << scale << german << rightToLeft << width << false;
                }
            }
        }
        // The direction changes while the checkout is on screen: the host's language changes,
        // or the host sets it.
        const std::tuple<qreal, bool, int> switchedAt[] = {{1.0, false, 390}, {2.0, true, 320}};
        for (const auto &[scale, german, width] : switchedAt) {
            for (const bool rightToLeft : {false, true})
                QTest::addRow("at %.1f, %s, switched to %s, %d wide", scale,
                              german ? "German" : "English",
                              rightToLeft ? "right to left" : "left to right", width)
                    << scale << german << rightToLeft << width << true;
        }
    }
    // The consent at each text size, language, direction and phone width, and after the
    // direction changed on screen. Each line is drawn where the sentence lays it out, aligned to
    // the side the direction reads from, and the links' words over their underlines. Scrolled in
    // steps down to the end of the checkout, a sentence looks the same wherever it lies, so no
    // line is drawn over its words but the underline under each link's own; each link's
    // underline runs under all of its characters on every line, to the hyphen a line ends in;
    // and a word too long for a line breaks with a hyphen.
    void consentAtEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, switched);
        const test::Reading reading = test::Reading::ofThisRow();
        CheckoutJourney journey(reading.rightToLeft() != switched, QSize(width, 844));
        QVERIFY(journey.screen);
        if (switched)
            test::ApplicationDirection::set(reading.rightToLeft());
        QQuickItem *content = journey.item(u"checkoutContent"_s);
        QVERIFY(content);
        QList<QQuickItem *> sentences;
        for (const QString &name : {u"termsText"_s, u"privacyText"_s}) {
            if (QQuickItem *sentence = journey.item(name))
                sentences.append(sentence);
        }
        QVERIFY(!sentences.isEmpty());
        const QString suffix =
            reading.suffix() + (switched ? u"_switched_"_s : u"_"_s) + QString::number(width);
        const QRect viewport = test::sceneRectOf(content).toAlignedRect();

        test::QuickHarness::scrollIntoView(sentences.constFirst());
        // Laid out again once the language's patterns have been read.
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"checkout_consent"_s + suffix);
        for (QQuickItem *sentence : std::as_const(sentences)) {
            const QStringList broken = wordsBrokenIn(sentence);
            QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u"; "_s)));
            const QStringList amiss = underlinesAmiss(sentence);
            QVERIFY2(amiss.isEmpty(), qPrintable(amiss.join(u"; "_s)));
            test::QuickHarness::scrollIntoView(sentence);
            QVERIFY(journey.harness.waitUntilStill());
            const QStringList drawn = drawnAmiss(sentence, journey.harness.window().grabWindow(),
                                                 viewport, reading.rightToLeft());
            QVERIFY2(drawn.isEmpty(), qPrintable(drawn.join(u"; "_s)));
        }

        // Every step over the last screenful, coarser above, until the sentences are gone.
        const qreal lowest = content->property("contentHeight").toReal() - content->height();
        QImage before;
        qreal previous = lowest;
        for (qreal y = lowest; y >= 0; y -= y > lowest - viewport.height() ? 6 : 24) {
            content->setProperty("contentY", y);
            const QImage shot = journey.harness.window().grabWindow();
            bool inView = false;
            for (QQuickItem *sentence : std::as_const(sentences)) {
                const QRect at = test::sceneRectOf(sentence).toAlignedRect();
                inView = inView || at.intersects(viewport);
                if (before.isNull())
                    continue;
                // The part of the sentence in view at both places, each where it lay then.
                const int shift = qRound(y - previous);
                const QRect both = at & viewport & viewport.translated(0, -shift);
                if (both.isEmpty())
                    continue;
                if (shot.copy(both) != before.copy(both.translated(0, shift))) {
                    const QString path =
                        journey.harness.screenshot(u"checkout_consent_differs"_s + suffix);
                    before.save(QString(path).replace(u".png"_s, u"_before.png"_s));
                    QFAIL(qPrintable(u"%1 drawn otherwise scrolled to %2 than to %3"_s.arg(
                        sentence->objectName(), QString::number(y), QString::number(previous))));
                }
            }
            if (!inView)
                break;
            if (before.isNull())
                journey.harness.screenshot(u"checkout_consent_end"_s + suffix);
            before = shot;
            previous = y;
        }
    }
};

int main(int argc, char **argv)
{
    tarvo::test::IsolatedSettings settings;
    tarvo::TarvoKit::initialize();
    QGuiApplication app(argc, argv);
    TestCheckoutScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_checkoutscreen.moc"
