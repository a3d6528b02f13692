#include "ScreenIncubator.h"

#include "LayoutRepair.h"
#include "network/Logging.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tarvo {

class ScreenIncubator::Incubator : public QQmlIncubator
{
public:
    Incubator(ScreenIncubator *owner, IncubationMode mode)
        : QQmlIncubator(mode)
        , m_owner(owner)
    {
    }

protected:
    // Until it is pushed, the screen belongs to the object that builds it.
    void setInitialState(QObject *object) override { object->setParent(m_owner); }

    void statusChanged(Status status) override
    {
        if (status == Ready || status == Error)
            QMetaObject::invokeMethod(m_owner, &ScreenIncubator::finish, Qt::QueuedConnection);
    }

private:
    ScreenIncubator *m_owner;
};

ScreenIncubator::ScreenIncubator(QObject *parent)
    : QObject(parent)
{
}

ScreenIncubator::~ScreenIncubator()
{
    drop();
}

bool ScreenIncubator::start(QQmlComponent *component, const QVariantMap &properties)
{
    if (m_incubator || !component || !component->isReady())
        return false;
    QQmlEngine *engine = qmlEngine(component);
    if (!engine)
        return false;
    // A host that shows the kit in a window it made itself may not have handed the engine a
    // controller; without one nothing would ever be built, so the window's own steps in.
    const auto *owner = qobject_cast<QQuickItem *>(parent());
    if (!engine->incubationController() && owner && owner->window())
        engine->setIncubationController(owner->window()->incubationController());
    const QQmlIncubator::IncubationMode mode =
        engine->incubationController() ? QQmlIncubator::Asynchronous : QQmlIncubator::Synchronous;
    m_incubator = std::make_unique<Incubator>(this, mode);
    m_incubator->setInitialProperties(properties);
    Q_EMIT incubatingChanged();
    // Inline components of files with bound behaviour are built only in the context they
    // were declared in.
    component->create(*m_incubator, component->creationContext());
    return true;
}

bool ScreenIncubator::drop()
{
    if (!m_incubator)
        return false;
    std::unique_ptr<Incubator> incubator = std::move(m_incubator);
    // A finished screen that nobody took is ours to drop; clear() leaves it standing, and
    // deletes one still being built.
    QObject *finished = incubator->isReady() ? incubator->object() : nullptr;
    incubator->clear();
    if (finished)
        finished->deleteLater();
    return true;
}

void ScreenIncubator::cancel()
{
    if (drop())
        Q_EMIT incubatingChanged();
}

void ScreenIncubator::finish()
{
    if (!m_incubator || m_incubator->isLoading() || m_incubator->isNull())
        return;
    std::unique_ptr<Incubator> incubator = std::move(m_incubator);
    Q_EMIT incubatingChanged();
    if (incubator->isError()) {
        QStringList errors;
        for (const QQmlError &error : incubator->errors())
            errors.append(error.toString());
        qCWarning(lcUi) << "Cannot build the next screen:" << errors;
        Q_EMIT failed(errors.join(u'\n'));
        return;
    }
    auto *screen = qobject_cast<QQuickItem *>(incubator->object());
    if (!screen) {
        if (QObject *object = incubator->object())
            object->deleteLater();
        Q_EMIT failed(QStringLiteral("not an item"));
        return;
    }
    QQmlEngine::setObjectOwnership(screen, QQmlEngine::JavaScriptOwnership);
    // A nested layout changed by its own arrangement while the layouts around it complete can be
    // left ignoring its items; built over several turns, a screen also takes pictures and
    // answers between its objects, which change its layouts as they complete.
    LayoutRepair::settle(screen);
    Q_EMIT ready(screen);
}

} // namespace tarvo
