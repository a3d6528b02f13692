#pragma once

#include <QByteArray>
#include <QStringList>

namespace tarvo::demo {

// The host names of the kit's addresses that the stand-in answers for, as patterns of the web
// engine's host rules: the booking service with its deployments (the names LoopbackRedirect
// sends to the stand-in) and the host of the platform's documents.
QStringList standinHostPatterns();

// Whether `pin` reads as the base64 SHA-256 of a public key.
bool isKeyPin(const QByteArray &pin);

// Chromium switches for a web engine that opens the kit's documents from the stand-in on
// loopback `port`, which serves HTTPS under the service's own host names: those names resolve
// to the stand-in and no other name resolves, as for the kit's own requests. The stand-in's
// certificate is accepted by its public key `keyPin` (base64 SHA-256 of its
// SubjectPublicKeyInfo), since no authority of the system issued it; every other certificate is
// checked as usual. Empty when `keyPin` is no such hash or `port` is 0.
QByteArray standinWebEngineFlags(quint16 port, const QByteArray &keyPin);

// Call before the application object exists, as the web engine reads its settings when it
// starts. Turns its sandbox off when the process runs as root, which Chromium refuses to do with
// the sandbox on, and appends `flags` to QTWEBENGINE_CHROMIUM_FLAGS.
void prepareWebEngine(const QByteArray &flags);

} // namespace tarvo::demo
