/*
 * Builds the Chromium switches that send the service's host names to a loopback port, and hands
 * them over through the environment. The host patterns become mapping rules, joined with the key
 * pin into one string, which prepareWebEngine() then adds to the variable.
 */
#include "StandinWebEngine.h"

#include "features/checkout/ConsentLinks.h"
#include "network/ApiEnvironment.h"

#include <QRegularExpression>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarvo::demo {

QStringList standinHostPatterns()
{
    const QString service = serviceHost();
    QStringList patterns{service, u"*-"_s + service, u"*."_s + service};
    const QString documents = PlatformDocuments::documentHost();
    // With service "a.example", a document host "docs.a.example" already matches "*.a.example" and
    // needs no pattern.
    if (!documents.endsWith(u'.' + service))
        patterns.append(documents);
    return patterns;
}

bool isKeyPin(const QByteArray &pin)
{
    // 32 bytes of hash make 43 base64 digits and one "=" of padding.
    static const QRegularExpression sha256(u"^[A-Za-z0-9+/]{43}=$"_s);
    return sha256.match(QString::fromLatin1(pin)).hasMatch();
}

QByteArray standinWebEngineFlags(quint16 port, const QByteArray &keyPin)
{
    if (port == 0 || !isKeyPin(keyPin))
        return {};
    // The patterns come from build settings; anything but a host name could break the rule list.
    static const QRegularExpression hostPattern(u"^[A-Za-z0-9*.-]+$"_s);
    QStringList rules;
    for (const QString &pattern : standinHostPatterns()) {
        if (hostPattern.match(pattern).hasMatch())
            rules.append(u"MAP %1 127.0.0.1:%2"_s.arg(pattern).arg(port));
    }
    // The first matching rule wins, so the catch-all must come last.
    rules.append(u"MAP * ~NOTFOUND"_s);
    // The web engine splits its flags at blanks outside double quotes.
    return "--host-resolver-rules=\"" + rules.join(u", "_s).toLatin1() + '"'
           + " --ignore-certificate-errors-spki-list=" + keyPin;
}

void prepareWebEngine(const QByteArray &flags)
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (flags.isEmpty())
        return;
    const QByteArray before = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
    // Switches already in the environment are kept, ahead of the new ones.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", before.isEmpty() ? flags : before + ' ' + flags);
}

} // namespace tarvo::demo
