/*
 * Checks the settings stores, the stored font family and the computed font sizes. Each test starts
 * with its own IsolatedSettings and then works through the shared UserDefaultsService, TarvoStyles
 * and TarvoFont, often reading the result back through plain QSettings or the file's permissions.
 * The binary has two roles: main() runs the tests, unless TARVO_CHILD_SETTINGS is set, in which
 * case it prints the stored family and exits. The test of the last given name starts the second
 * role to prove that the value reached the disk.
 */
#include "TestEnvironment.h"
#include "shell/TarvoFont.h"
#include "shell/TarvoStyles.h"
#include "shell/UserDefaultsService.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

QSettings kitSettings()
{
    // QSettings cannot be copied; returning it like this works because the object is built
    // directly in the caller's place. Reading through it checks the file without going through the
    // service under test.
    return QSettings(QSettings::IniFormat, QSettings::UserScope,
                     QString::fromLatin1(UserDefaultsService::kitSettingsOrganization),
                     QString::fromLatin1(UserDefaultsService::kitSettingsName));
}

// Runs this test binary again as a fresh process that prints the stored font family.
QString familyReadByAnotherProcess(const QString &settingsPath)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child inherits the whole environment plus this one variable, which makes its main()
    // print the family instead of running the tests again.
    env.insert(u"TARVO_CHILD_SETTINGS"_s, settingsPath);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    child.waitForFinished(10'000);
    // The child ends its output with a newline, which trimmed() takes off so that the name
    // compares equal.
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

} // namespace

class TestStylesAndStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_settings = std::make_unique<test::IsolatedSettings>(); }

    void freshStoreReadsEmpty()
    {
        QCOMPARE(UserDefaultsService::shared().ptid(), QString());
        QCOMPARE(UserDefaultsService::shared().tarvoSessionId(), QString());
        // With std::nullopt no name is given, so the getter can only report what is stored, here
        // nothing.
        QCOMPARE(TarvoStyles(std::nullopt).tarvoFontFamilyName(), QString());
    }

    void identifiersLiveInTheirOwnStores()
    {
        auto &store = UserDefaultsService::shared();
        store.setPtid(u"host-a"_s);
        // Setting one identifier must not make the other one appear.
        QCOMPARE(store.tarvoSessionId(), QString());
        store.setTarvoSessionId(u"session-1"_s);
        QCOMPARE(store.ptid(), u"host-a"_s);

        // A default-constructed QSettings opens the application's own store, as opposed to the
        // kit's store from kitSettings(). The ptid belongs in the kit's, the session id in the
        // application's, and each is also checked to be absent from the other.
        QSettings standard;
        QCOMPARE(kitSettings().value(u"tarvoPTID"_s).toString(), u"host-a"_s);
        QVERIFY(!standard.contains(u"tarvoPTID"_s));
        QCOMPARE(standard.value(u"tarvoSessionId"_s).toString(), u"session-1"_s);
        QVERIFY(!kitSettings().contains(u"tarvoSessionId"_s));

        // Files holding identifiers are for their owner's eyes only.
        const QFile::Permissions othersMayRead =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        for (const QString &file : {standard.fileName(), kitSettings().fileName()}) {
            const QFile::Permissions permissions = QFile::permissions(file);
            // testFlags() needs both bits, so a file that its owner can read but not write fails
            // too.
            QVERIFY(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
            QCOMPARE(permissions & othersMayRead, QFile::Permissions());
        }
    }

    // Under the most permissive umask, so that any file made with a default mode would show.
    void settingsAreOwnerOnlyFromCreation()
    {
        // A umask of 0 takes no bits away: a file created with mode 0666 would stay readable and
        // writable for everyone, and the checks below would see it.
        const mode_t previous = ::umask(0);
        // The umask belongs to the whole process, and a failing QCOMPARE returns early, so a guard
        // puts it back on every way out.
        auto restore = qScopeGuard([previous] { ::umask(previous); });
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

        // The mode at creation, before any value is in the file.
        const QString probe = m_settings->path() + u"/probe/settings.ini"_s;
        // Nothing in this test makes the "probe" folder first, so the call is expected to cope
        // with that.
        QVERIFY(UserDefaultsService::createOwnerOnly(probe));
        QCOMPARE(QFileInfo(probe).size(), 0);
        QCOMPARE(QFile::permissions(probe) & others, QFile::Permissions());
        // A second call for the same path must report false, because the file now exists.
        QVERIFY(!UserDefaultsService::createOwnerOnly(probe));

        // Both stores, at their first write and at a later one that replaces the file.
        auto &store = UserDefaultsService::shared();
        for (const QString &value : {u"first"_s, u"second"_s}) {
            store.setPtid(value);
            store.setTarvoSessionId(value);
            for (const QString &file : {QSettings().fileName(), kitSettings().fileName()}) {
                QVERIFY2(QFile::permissions(file).testFlags(QFile::ReadOwner | QFile::WriteOwner),
                         qPrintable(file));
                QCOMPARE(QFile::permissions(file) & others, QFile::Permissions());
            }
        }
        QCOMPARE(store.ptid(), u"second"_s);
        QCOMPARE(store.tarvoSessionId(), u"second"_s);
    }

    void stylesKeepTheLastGivenName()
    {
        // A given name is stored by the constructor; std::nullopt on the next line leaves the
        // stored one as it is.
        const TarvoStyles first(u"DejaVu Serif"_s);
        const TarvoStyles second(std::nullopt);
        QCOMPARE(second.tarvoFontFamilyName(), u"DejaVu Serif"_s);
        QCOMPARE(QSettings().value(u"tarvoFontFamilyName"_s).toString(), u"DejaVu Serif"_s);
        // A new process has none of this one's memory, so the right answer can only come from the
        // settings on disk.
        QCOMPARE(familyReadByAnotherProcess(m_settings->path()), u"DejaVu Serif"_s);

        const TarvoStyles third(u"Noto Sans"_s);
        // The older object reports the newer name: the family is shared by all instances, not held
        // by each.
        QCOMPARE(first.tarvoFontFamilyName(), u"Noto Sans"_s);
        // An empty name counts as given, unlike std::nullopt. It replaces "Noto Sans", and the key
        // stays in the store with an empty value.
        const TarvoStyles empty(u""_s);
        QCOMPARE(first.tarvoFontFamilyName(), QString());
        QVERIFY(QSettings().contains(u"tarvoFontFamilyName"_s));
    }

    void baseSizes_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<qreal>("explicitSize");
        QTest::addColumn<qreal>("expected");
        // An explicit size of -1 means none was asked for, so the style decides. The last two rows
        // show the other cases: a size of 20 wins over the style, and the unknown style 99 falls
        // back to 14, the size of Body.
        QTest::newRow("body") << int(TarvoFont::Body) << -1.0 << 14.0;
        QTest::newRow("largeTitle") << int(TarvoFont::LargeTitle) << -1.0 << 31.0;
        QTest::newRow("title2") << int(TarvoFont::Title2) << -1.0 << 19.0;
        QTest::newRow("callout") << int(TarvoFont::Callout) << -1.0 << 13.0;
        QTest::newRow("caption2") << int(TarvoFont::Caption2) << -1.0 << 11.0;
        QTest::newRow("caption with size 20") << int(TarvoFont::Caption) << 20.0 << 20.0;
        QTest::newRow("unknown style") << 99 << -1.0 << 14.0;
    }

    void baseSizes()
    {
        QFETCH(int, style);
        QFETCH(qreal, explicitSize);
        QFETCH(qreal, expected);
        QCOMPARE(TarvoFont::instance()->baseSizeFor(style, explicitSize), expected);
    }

    void textScaleAppliesOnce()
    {
        TarvoFont &font = *TarvoFont::instance();
        const TarvoStyles styles(u"DejaVu Sans"_s);
        font.setTextScale(1.2);
        QCOMPARE(font.scaledSize(font.baseSizeFor(TarvoFont::Body)), 14 * 1.2);
        const QFont body = font.font(TarvoFont::Body, QFont::DemiBold);
        QCOMPARE(body.pixelSize(), 17); // 16.8, once; twice would give 20
        QCOMPARE(body.weight(), QFont::DemiBold);
        QCOMPARE(body.family(), u"DejaVu Sans"_s);
        // 16 * 1.2 is 19.2, which becomes 19 whole pixels.
        QCOMPARE(font.defaultFont().pixelSize(), 19); // 16 * 1.2
        // The font object is shared by the process, so the scale goes back to 1.0; LargeTitle then
        // has its plain 31 again.
        font.setTextScale(1.0);
        QCOMPARE(font.font(TarvoFont::LargeTitle).pixelSize(), 31);
    }

private:
    std::unique_ptr<test::IsolatedSettings> m_settings;
};

int main(int argc, char **argv)
{
    // The child half of the restart test: read the family the parent stored, as a new process.
    const QByteArray childSettings = qgetenv("TARVO_CHILD_SETTINGS");
    // Decided before any application object exists, since the child needs only a QCoreApplication
    // and the tests need a QGuiApplication for QFont.
    if (!childSettings.isEmpty()) {
        QCoreApplication app(argc, argv);
        const QString path = QString::fromLocal8Bit(childSettings);
        // Each format has its own path, and setPath() does not affect QSettings objects that
        // already exist, so both calls come before TarvoStyles reads anything.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
        std::printf("%s\n", qPrintable(TarvoStyles(std::nullopt).tarvoFontFamilyName()));
        return 0;
    }
    QGuiApplication app(argc, argv);
    TestStylesAndStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stylesandstore.moc"
