// Pictures that the QML views load go through the access manager handed to the kit, with the
// kit's redirect policy and size cap.

#include "PictureThread.h"
#include "StandinFixture.h"
#include "network/NetworkManager.h"
#include "network/QmlNetworkAccess.h"
#include "shell/TarvoKit.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

QByteArray png()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pngAnswer(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A host's own pictures, each of which takes a while on the engine's picture thread.
class SlowPictures : public QQuickImageProvider
{
public:
    SlowPictures(std::chrono::milliseconds each, std::atomic<int> &started)
        : QQuickImageProvider(Image, ForceAsynchronousImageLoading)
        , each(each)
        , started(started)
    {
    }

    QImage requestImage(const QString &, QSize *size, const QSize &) override
    {
        ++started;
        std::this_thread::sleep_for(each);
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        *size = image.size();
        return image;
    }

private:
    const std::chrono::milliseconds each;
    std::atomic<int> &started;
};

} // namespace

class TestQmlNetworkAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A host's console carries only what the kit means to print: no warning of Qt's, as
        // from aborting a reply that failed already. Qt Quick's Image notes each load that
        // failed itself, whatever the access manager does.
        QTest::failOnWarning(QRegularExpression(u"^(?!.*QML Image: )"_s));
    }

    void pictures_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("loads");
        using P = test::RawHttpPeer;
        QTest::newRow("picture") << pngAnswer(png()) << true;
        QTest::newRow("redirect to another host")
            << P::redirect(302, "http://127.0.0.1:%OTHER%/pic.png") << false;
        QTest::newRow("over the cap")
            << pngAnswer(png() + QByteArray(QmlNetworkAccessFactory::imageLimits.maxBody, '\0'))
            << false;
        QTest::newRow("404") << P::answer(404, "missing") << false;
    }

    void pictures()
    {
        QFETCH(QByteArray, response);
        QFETCH(bool, loads);
        test::RawHttpPeer elsewhere(pngAnswer(png()));
        response.replace("%OTHER%", QByteArray::number(elsewhere.serverPort()));
        test::RawHttpPeer peer(response);
        auto host = peer.makeRedirect();
        TarvoKit::setNetworkAccessManager(host.get());
        auto cleanup = qScopeGuard([] { TarvoKit::setNetworkAccessManager(nullptr); });

        QQmlEngine engine;
        TarvoKit::registerWith(engine);
        QQmlComponent component(&engine);
        // A fresh address per row: pictures are cached by address across engines.
        const QString address = u"https://uat-booking.tarvo.test/media/car.png?row="_s
                                + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        component.setData(
            "import QtQuick\nImage { cache: false; source: \"" + address.toUtf8() + "\" }", QUrl());
        std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image, qPrintable(component.errorString()));
        // 1: Image.Ready, 3: Image.Error.
        QTRY_VERIFY_WITH_TIMEOUT(image->property("status").toInt() % 2 == 1, 20'000);
        QCOMPARE(image->property("status").toInt(), loads ? 1 : 3);
        if (loads)
            QCOMPARE(image->property("sourceSize").toSize(), QSize(4, 3));

        // The picture went through the host's access manager, and nowhere else.
        QCOMPARE(host->sent().size(), 1);
        QCOMPARE(host->sent()[0].url.toString(), address);
        QCOMPARE(elsewhere.connections(), 0);
    }

    // Qt Quick loads an engine's pictures on a thread of the engine's, which Qt 6.4 ends from the
    // engine's destructor in a way that can crash the process (see PictureThreadEnd.h). The
    // thread ends with its engine, whatever started it; and what Qt leaves of it goes with it
    // (the sanitized build checks that nothing is left over).
    void pictureThreadEndsWithItsEngine_data()
    {
        QTest::addColumn<bool>("fromTheNetwork");
        QTest::newRow("a picture from the network") << true;
        QTest::newRow("a picture on disk, loaded asynchronously") << false;
    }
    void pictureThreadEndsWithItsEngine()
    {
        QFETCH(bool, fromTheNetwork);
        test::RawHttpPeer peer(pngAnswer(png()));
        auto host = peer.makeRedirect();
        TarvoKit::setNetworkAccessManager(host.get());
        auto cleanup = qScopeGuard([] { TarvoKit::setNetworkAccessManager(nullptr); });
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(u"car.png"_s);
        QVERIFY(QImage::fromData(png()).save(file));
        const QString address = fromTheNetwork
                                    ? u"https://uat-booking.tarvo.test/media/thread.png"_s
                                    : QUrl::fromLocalFile(file).toString();

        auto engine = std::make_unique<QQmlEngine>();
        TarvoKit::registerWith(*engine);
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nImage { asynchronous: true; cache: false; source: \""
                              + address.toUtf8() + "\" }",
                          QUrl());
        std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image, qPrintable(component.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1, 20'000);
        image.reset();

        QPointer<QThread> thread = test::pictureThread(*engine);
        QVERIFY2(thread, "Qt Quick no longer loads pictures on a thread of the engine's");
        QVERIFY(thread->isRunning());
        bool finished = false;
        connect(
            thread, &QThread::finished, this, [&] { finished = true; }, Qt::DirectConnection);
        engine.reset();
        QVERIFY(finished);
        QVERIFY(!thread);
    }

    // Pictures queued on an engine's picture thread and not started yet are dropped when the
    // engine goes, as Qt Quick drops them: deleting the engine waits for the picture being loaded
    // only. The items outlive their engine here, as a view's delegates deleted later do, so
    // their pictures are still queued when it goes.
    void queuedPicturesAreDroppedWithTheirEngine()
    {
        constexpr auto each = 500ms;
        std::atomic<int> started = 0;
        auto engine = std::make_unique<QQmlEngine>();
        TarvoKit::registerWith(*engine);
        engine->addImageProvider(u"slow"_s, new SlowPictures(each, started));
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nItem { Repeater { model: 3; Image { cache: false; "
                          "source: \"image://slow/\" + index } } }",
                          QUrl());
        std::unique_ptr<QObject> pictures(component.create());
        QVERIFY2(pictures, qPrintable(component.errorString()));
        QTRY_VERIFY(started > 0);

        const int startedBefore = started;
        QElapsedTimer timer;
        timer.start();
        engine.reset();
        // The picture being loaded, or the next one should it just have begun; never the rest.
        QCOMPARE_LE(started, startedBefore + 1);
        // The count above shows the queue dropped; this only catches a wait far beyond those
        // two, with room for a sanitized build on a busy machine.
        QCOMPARE_LT(timer.elapsed(), (3 * each).count());
        pictures.reset();
    }
};

QTEST_MAIN(TestQmlNetworkAccess)
#include "tst_qmlnetworkaccess.moc"
