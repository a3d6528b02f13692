#include <QtQml/qqmlextensionplugin.h>

// The inner module's types come with this library: an engine that imports Tarvo.Shimmer finds
// Tarvo.Shimmer.impl, which its QML uses, without a plugin file of its own.
Q_IMPORT_QML_PLUGIN(Tarvo_Shimmer_implPlugin)
