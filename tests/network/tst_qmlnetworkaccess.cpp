// Pictures that the QML views load go through the access manager handed to the kit, with the
// kit's redirect policy and size cap.

#include "StandinFixture.h"
#include "network/NetworkManager.h"
#include "network/QmlNetworkAccess.h"
#include "shell/TarvoKit.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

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
    // engine's destructor in a way that can crash the process (see PictureThreadEnd.h). By the
    // time the engine deletes its children the thread has ended, whatever started it; and what
    // Qt leaves of it goes with it (the sanitized build checks that nothing is left over).
    void pictureThreadEndsBeforeItsEngineGoes_data()
    {
        QTest::addColumn<bool>("fromTheNetwork");
        QTest::newRow("a picture from the network") << true;
        QTest::newRow("a picture on disk, loaded asynchronously") << false;
    }
    void pictureThreadEndsBeforeItsEngineGoes()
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

        QPointer<QThread> thread;
        const auto threads = engine->findChildren<QThread *>(Qt::FindDirectChildrenOnly);
        for (QThread *t : threads) {
            if (t->inherits("QQuickPixmapReader"))
                thread = t;
        }
        QVERIFY2(thread, "Qt Quick no longer loads pictures on a thread of the engine's");
        QVERIFY(thread->isRunning());
        bool endedFirst = false;
        // Connected after the kit's own: sees the engine as the kit leaves it to its destructor.
        connect(engine.get(), &QObject::destroyed, this,
                [&] { endedFirst = thread && thread->isFinished(); });
        engine.reset();
        QVERIFY(endedFirst);
        QVERIFY(!thread);
    }
};

QTEST_MAIN(TestQmlNetworkAccess)
#include "tst_qmlnetworkaccess.moc"
