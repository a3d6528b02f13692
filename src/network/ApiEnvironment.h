#pragma once

#include <QString>

namespace tarvo {

// The deployments of the booking service. The kit's build fixes which one it talks to.
enum class APIEnvironment { production, preProd, uat, dev };

QString prefix(APIEnvironment environment);

// The environment of this build, fixed on first use.
APIEnvironment currentAPIEnvironment();

// Host name of the production deployment; the others live at "<prefix>-<host>".
QString serviceHost();

QString baseURL(APIEnvironment environment, const QString &host);
// The base address of the current environment, computed on every read.
QString baseURL();

// The six endpoint addresses, each built once on first use.
const QString &configURL();
const QString &locationsURL();
const QString &availURL();
const QString &costsURL();
const QString &preResURL();
const QString &makeResURL();

} // namespace tarvo
