#include "Await.h"
#include "StandinFixture.h"
#include "network/ApiEnvironment.h"
#include "network/NetworkManager.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// The minimal configuration `openssl req` and `openssl ca` need: one issuing authority per
// folder, server certificates that copy their host names from the request, and a section for
// the authorities themselves.
constexpr auto caConfig = R"(
[ca]
default_ca = issuing
[issuing]
dir = .
database = $dir/index.txt
new_certs_dir = $dir
serial = $dir/serial
certificate = $dir/ca.pem
private_key = $dir/ca.key
default_md = sha256
policy = anything
copy_extensions = copy
unique_subject = no
x509_extensions = server
[anything]
commonName = supplied
[server]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
[req]
distinguished_name = dn
[dn]
[authority]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
)";

// A server certificate with the private key that matches it; a TLS server needs both to complete a
// handshake.
struct Issued
{
    QSslCertificate certificate;
    QSslKey key;
};

// Certificate authorities and server certificates made for this run only, with the openssl
// tool, in a temporary folder per authority. `openssl ca` is used because it alone, in
// OpenSSL 3.0, sets any validity period, an expired one included.
class TestAuthority
{
public:
    // Nothing is thrown when a step fails: the outcome stays in m_ok and m_certificate, so check
    // isValid() before relying on the authority.
    explicit TestAuthority(const QString &name)
    {
        QFile config(m_dir.filePath(u"ca.cnf"_s));
        QFile index(m_dir.filePath(u"index.txt"_s));
        QFile serial(m_dir.filePath(u"serial"_s));
        // `openssl ca` needs its database file to exist, even empty, so opening index.txt for
        // writing is enough to create it. The serial file holds the first serial number in hex,
        // and openssl advances it with each certificate it signs.
        m_ok = m_dir.isValid() && config.open(QIODevice::WriteOnly) && config.write(caConfig) > 0
               && index.open(QIODevice::WriteOnly) && serial.open(QIODevice::WriteOnly)
               && serial.write("1000\n") > 0;
        // Closing flushes the buffered text to disk; otherwise the openssl process could read
        // empty files. Nothing was written to the index, so it has nothing to flush.
        config.close();
        serial.close();
        // Makes the self-signed root. The `authority` section marks it as a CA, without which
        // certificates it signs would be rejected, and -nodes leaves the key unencrypted so that
        // no passphrase is asked for.
        m_ok = m_ok
               && run({u"req"_s, u"-x509"_s, u"-config"_s, u"ca.cnf"_s, u"-extensions"_s,
                       u"authority"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                       u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-keyout"_s, u"ca.key"_s,
                       u"-out"_s, u"ca.pem"_s, u"-subj"_s, u"/CN="_s + name, u"-days"_s, u"2"_s});
        // An unreadable or missing file gives an empty list, and value(0) then gives a null
        // certificate, which isValid() reports.
        m_certificate = certificates(u"ca.pem"_s).value(0);
    }

    bool isValid() const { return m_ok && !m_certificate.isNull(); }
    QSslCertificate certificate() const { return m_certificate; }

    // A server certificate for `host`, valid from `notBefore` to `notAfter`.
    std::optional<Issued> issue(const QString &host, const QDateTime &notBefore,
                                const QDateTime &notAfter)
    {
        // Numbered names keep the files of successive certificates apart: the first call writes
        // server1.key, server1.csr and server1.pem, the second server2 and so on.
        const QString name = u"server%1"_s.arg(++m_issued);
        // The form openssl takes for dates, with a two-digit year: 2 January 2030, 03:04:05 UTC
        // becomes 300102030405Z. The Z is literal text, so the time has to be converted to UTC
        // first.
        const auto utcTime = [](const QDateTime &at) {
            return at.toUTC().toString(u"yyMMddHHmmss'Z'"_s);
        };
        // The first command makes a key and a request carrying the host as subjectAltName; the
        // second signs it, keeping that name through copy_extensions. -batch answers the
        // confirmation prompts that would otherwise hold the process up. Since unique_subject is
        // off, one authority can sign for the same host repeatedly.
        const bool made =
            run({u"req"_s, u"-new"_s, u"-config"_s, u"ca.cnf"_s, u"-newkey"_s, u"ec"_s,
                 u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-keyout"_s,
                 name + u".key"_s, u"-out"_s, name + u".csr"_s, u"-subj"_s, u"/CN="_s + host,
                 u"-addext"_s, u"subjectAltName=DNS:"_s + host})
            && run({u"ca"_s, u"-batch"_s, u"-config"_s, u"ca.cnf"_s, u"-notext"_s, u"-in"_s,
                    name + u".csr"_s, u"-out"_s, name + u".pem"_s, u"-startdate"_s,
                    utcTime(notBefore), u"-enddate"_s, utcTime(notAfter)});
        QFile keyFile(m_dir.filePath(name + u".key"_s));
        if (!made || !keyFile.open(QIODevice::ReadOnly))
            return std::nullopt;
        // The algorithm given here has to match the `-newkey ec` above, or the key reads as null
        // and the call returns nullopt.
        Issued issued{certificates(name + u".pem"_s).value(0), QSslKey(&keyFile, QSsl::Ec)};
        if (issued.certificate.isNull() || issued.key.isNull())
            return std::nullopt;
        return issued;
    }

private:
    // Runs one openssl command to its end and returns whether it succeeded, logging its output if
    // not.
    bool run(const QStringList &arguments) const
    {
        QProcess openssl;
        // The bare file names in the arguments and `dir = .` in the configuration resolve against
        // this folder.
        openssl.setWorkingDirectory(m_dir.path());
        // openssl reports errors on stderr; merging the channels brings them into the readAll() of
        // the warning.
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral(TARVO_OPENSSL), arguments);
        // waitForFinished() is also false when the program could not start. The exit status is
        // tested before the code because the code means nothing after a crash.
        if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit
            || openssl.exitCode() != 0) {
            qWarning().noquote() << "openssl" << arguments.value(0)
                                 << "failed:" << openssl.readAll();
            return false;
        }
        return true;
    }

    QList<QSslCertificate> certificates(const QString &file) const
    {
        return QSslCertificate::fromPath(m_dir.filePath(file), QSsl::Pem);
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
    QSslCertificate m_certificate;
    int m_issued = 0;
};

// The URL, method and headers are locals of the coroutine, so they stay alive in its frame until
// the awaited request ends. trustedAuthorityIsAccepted() looks for the same ptid header in what
// was sent.
QCoro::Task<QByteArray> getConfig()
{
    const QUrl url(configURL());
    QByteArray method("GET");
    Headers headers{{u"ptid"_s, u"tls-host"_s}};
    co_return co_await NetworkManager::shared().sendJSONRequest(url, method, headers);
}

} // namespace

// The kit's request function against the stand-in serving HTTPS under the service's own host
// name: accepted only with a certificate the host's trusted authorities vouch for, for that
// host, and in date. A refused certificate ends the request before any HTTP is sent.
class TestTls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QSslSocket::supportsSsl())
            QFAIL("this Qt has no TLS backend");
        QVERIFY(m_trusted.isValid());
        QVERIFY(m_unknown.isValid());
        // Read before the change below, as cleanupTestCase() puts this configuration back.
        m_hostDefaults = QSslConfiguration::defaultConfiguration();
        // As a host would trust its own authority: in the default configuration, which the
        // kit's requests use.
        QSslConfiguration trusting = m_hostDefaults;
        // m_unknown is deliberately not added, which is what makes its certificates untrusted.
        trusting.addCaCertificate(m_trusted.certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    void cleanupTestCase() { QSslConfiguration::setDefaultConfiguration(m_hostDefaults); }

    void trustedAuthorityIsAccepted()
    {
        const QString host = QUrl(configURL()).host();
        // A day's margin on either side keeps the certificate in date throughout the run.
        const auto issued = m_trusted.issue(host, now().addDays(-1), now().addDays(1));
        QVERIFY(issued);
        test::StandinFixture standin({issued->certificate}, issued->key);
        QCOMPARE(standin.server.baseUrl().scheme(), u"https"_s);

        const QByteArray body = test::await(getConfig());
        QVERIFY(body.contains("\"tarvoSessionId\""));

        const auto sent = standin.redirect->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].url.toString(), configURL());
        QCOMPARE(sent[0].method, "GET"_ba);
        // Compares the whole list, so a header added to or missing from the one getConfig() sets
        // fails the test.
        QCOMPARE(sent[0].headers, (QList<QPair<QByteArray, QByteArray>>{{"ptid", "tls-host"}}));
        const auto arrived = standin.server.requests();
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived[0].path, QUrl(configURL()).path());
        QCOMPARE(arrived[0].status, 200);
    }

    void refusedCertificatesSendNothing_data()
    {
        QTest::addColumn<bool>("trustedIssuer");
        QTest::addColumn<QString>("host"); // empty: the service's own
        QTest::addColumn<int>("validFromDays");
        QTest::addColumn<int>("validToDays");
        QTest::addColumn<QSslError::SslError>("reason");
        // Each row breaks one condition and keeps the other two, so the reason reported can be
        // tied to it. Here the host and dates are good and the issuer is not.
        QTest::newRow("untrusted authority")
            << false << QString() << -1 << 1 << QSslError::UnableToGetLocalIssuerCertificate;
        QTest::newRow("another host's name")
            << true << u"elsewhere.tarvo.test"_s << -1 << 1 << QSslError::HostNameMismatch;
        // Valid for nine days, the last of which ended a day ago.
        QTest::newRow("expired") << true << QString() << -10 << -1 << QSslError::CertificateExpired;
    }

    void refusedCertificatesSendNothing()
    {
        QFETCH(bool, trustedIssuer);
        QFETCH(QString, host);
        QFETCH(int, validFromDays);
        QFETCH(int, validToDays);
        QFETCH(QSslError::SslError, reason);
        TestAuthority &issuer = trustedIssuer ? m_trusted : m_unknown;
        const auto issued = issuer.issue(host.isEmpty() ? QUrl(configURL()).host() : host,
                                         now().addDays(validFromDays), now().addDays(validToDays));
        QVERIFY(issued);
        test::StandinFixture standin({issued->certificate}, issued->key);

        // Stays empty if the request succeeds, so the check after the catch fails when a bad
        // certificate is accepted.
        std::optional<UrlError> error;
        try {
            test::await(getConfig());
        } catch (const UrlError &e) {
            error = e;
        }
        QVERIFY(error);
        QCOMPARE(error->code(), UrlError::Code::serverCertificateUntrusted);
        QVERIFY2(error->message().contains(u"the server's certificate is not trusted"_s),
                 qPrintable(error->message()));
        // The detail names what is wrong with the certificate.
        const QString why = QSslError(reason).errorString();
        // The expected text comes from Qt itself and not from a literal, so the test does not
        // depend on Qt's wording.
        QVERIFY2(error->detail().contains(why), qPrintable(error->detail() + u" / "_s + why));

        // The kit asked for exactly its production request, and no byte of HTTP reached the
        // peer.
        const auto sent = standin.redirect->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].url.toString(), configURL());
        QVERIFY(standin.server.requests().isEmpty());
    }

private:
    static QDateTime now() { return QDateTime::currentDateTimeUtc(); }

    // Both authorities are generated while the test object is constructed, before initTestCase()
    // checks that they are valid.
    TestAuthority m_trusted{u"Tarvo Test Authority"_s};
    TestAuthority m_unknown{u"Unknown Authority"_s};
    QSslConfiguration m_hostDefaults;
};

QTEST_GUILESS_MAIN(TestTls)
#include "tst_tls.moc"
