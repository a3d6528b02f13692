// The demo's command line: its own options beside Qt's, which pass on to Qt; and the fonts its
// first frame looks up.

#include "StandinServer.h"
#include "components/SymbolIcons.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

class TestDemoArguments : public QObject
{
    Q_OBJECT

private:
    // Runs the demo against the stand-in, with settings of its own and Qt's `loggingRules`, until
    // it quits. The event loop turns meanwhile, so that the stand-in answers it.
    Run runDemo(const QStringList &arguments, const QString &loggingRules = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.insert(QString::fromLatin1(name), m_home.path());
        if (!loggingRules.isEmpty())
            environment.insert(u"QT_LOGGING_RULES"_s, loggingRules);
        QProcess demo;
        demo.setProcessEnvironment(environment);
        demo.start(QStringLiteral(TARVO_DEMO_PROGRAM), arguments);
        Run run;
        if (!demo.waitForStarted(10'000))
            return run;
        if (!QTest::qWaitFor([&demo] { return demo.state() == QProcess::NotRunning; }, 90'000)) {
            demo.kill();
            demo.waitForFinished();
            return run;
        }
        run.exitCode = demo.exitStatus() == QProcess::NormalExit ? demo.exitCode() : -1;
        run.out = demo.readAllStandardOutput();
        run.err = demo.readAllStandardError();
        return run;
    }

    QStringList standinArguments(const QByteArray &pin) const
    {
        return {u"--standin"_s, m_standin.baseUrl().toString(), u"--standin-key-pin"_s,
                QString::fromLatin1(pin)};
    }

    static QByteArray keyPin()
    {
        return QCryptographicHash::hash("the stand-in's key", QCryptographicHash::Sha256)
            .toBase64();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_standin.listen() != 0);
    }

    // Qt takes its own arguments out once the application object exists; before that, the
    // demo reads its options for the web engine from the whole command line.
    void qtArgumentsPassToQt_data()
    {
        QTest::addColumn<QStringList>("qtArguments");
        QTest::newRow("right to left") << QStringList{u"-reverse"_s};
        QTest::newRow("with a value") << QStringList{u"-qwindowtitle"_s, u"Tarvo"_s};
        QTest::newRow("two of them") << QStringList{u"-reverse"_s, u"-qwindowtitle"_s, u"Tarvo"_s};
    }

    void qtArgumentsPassToQt()
    {
        QFETCH(QStringList, qtArguments);
        const Run run =
            runDemo(qtArguments + standinArguments(keyPin()) + QStringList{u"--first-frame"_s});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.startsWith("first frame"), run.out.constData());
    }

    // A pin that is no hash is still refused, with Qt's arguments or without.
    void badKeyPinIsRefused_data()
    {
        QTest::addColumn<QStringList>("qtArguments");
        QTest::newRow("alone") << QStringList();
        QTest::newRow("right to left") << QStringList{u"-reverse"_s};
    }

    void badKeyPinIsRefused()
    {
        QFETCH(QStringList, qtArguments);
        const Run run =
            runDemo(qtArguments + standinArguments("not-a-hash") + QStringList{u"--first-frame"_s});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("--standin-key-pin needs a base64 SHA-256"), run.err.constData());
    }

    // Started and quit at its first frame, the demo looks up only the families it draws: its own,
    // which it names to the kit and makes the application's font, and the kit's icons. Matching
    // any other, such as the system's font, costs start-up time and draws nothing.
    void firstFrameLooksUpOnlyTheFamiliesItDraws_data()
    {
        QTest::addColumn<QStringList>("qtArguments");
        QTest::newRow("left to right") << QStringList();
        QTest::newRow("right to left") << QStringList{u"-reverse"_s};
    }

    void firstFrameLooksUpOnlyTheFamiliesItDraws()
    {
        QFETCH(QStringList, qtArguments);
        // Qt logs each font request it matches, with the family asked for.
        const Run run =
            runDemo(qtArguments + standinArguments(keyPin()) + QStringList{u"--first-frame"_s},
                    u"qt.text.font.match.debug=true"_s);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        static const QRegularExpression request(u"^ +family: (.+) \\[[^]]*\\], script:"_s,
                                                QRegularExpression::MultilineOption);
        QSet<QString> families;
        for (const QRegularExpressionMatch &match : request.globalMatch(QString::fromUtf8(run.err)))
            families.insert(match.captured(1));
        const QString demoFamily = u"Lato"_s;
        // The log is there to be read: the demo's own family is looked up.
        QVERIFY2(families.contains(demoFamily), run.err.left(2000).constData());
        const QSet<QString> others =
            families - QSet<QString>{demoFamily, tarvo::SymbolIcons::iconFontFamily()};
        QVERIFY2(others.isEmpty(), qPrintable(u"also looked up: "_s + others.values().join(u", ")));
    }

    // -reverse reaches Qt: the first screen is laid out right to left, unlike without it.
    void reverseShowsTheFirstScreenMirrored()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(TARVO_SCREENSHOT_DIR)));
        QList<QImage> shots;
        for (const QString &name : {u"demo_left_to_right"_s, u"demo_reverse"_s}) {
            const QString path = QStringLiteral(TARVO_SCREENSHOT_DIR "/") + name + u".png"_s;
            QFile::remove(path);
            QStringList arguments =
                standinArguments(keyPin()) + QStringList{u"--screenshot"_s, path};
            if (name == u"demo_reverse"_s)
                arguments.prepend(u"-reverse"_s);
            const Run run = runDemo(arguments);
            QVERIFY2(run.exitCode == 0, run.err.constData());
            shots.append(QImage(path));
            QVERIFY(!shots.last().isNull());
        }
        QCOMPARE(shots[0].size(), shots[1].size());
        QVERIFY(shots[0] != shots[1]);
    }

private:
    QTemporaryDir m_home;
    tarvo::standin::StandinServer m_standin;
};

// An application with fonts, to know the family the kit registers its icons under.
QTEST_MAIN(TestDemoArguments)
#include "tst_demoarguments.moc"
