#pragma once

class QQmlEngine;

namespace tarvo {

// What a host calls to use the kit.
namespace TarvoKit {

// Before the application object exists: prepares the web view backend the kit's document
// viewers use.
void initialize();

// Once per QML engine that shows a TarvoView: makes the "Tarvo" module importable.
void registerWith(QQmlEngine &engine);

} // namespace TarvoKit

} // namespace tarvo
