#include "ScreenIncubator.h"

#include "network/Logging.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tarvo {

class ScreenIncubator::Incubator : public QQmlIncubator
{
public:
    Incubator(ScreenIncubator *owner, QQuickItem *parent, Mode mode)
        : QQmlIncubator(mode)
        , m_owner(owner)
        , m_parent(parent)
    {
    }

protected:
    // The screen joins its parent before its bindings first run, so that they see the size and
    // the direction it is shown with.
    void setInitialState(QObject *object) override
    {
        if (!m_parent)
            return;
        object->setParent(m_parent);
        if (auto *item = qobject_cast<QQuickItem *>(object))
            item->setParentItem(m_parent);
    }

    void statusChanged(Status status) override
    {
        if (status == Ready || status == Error)
            QMetaObject::invokeMethod(m_owner, &ScreenIncubator::finish, Qt::QueuedConnection);
    }

private:
    ScreenIncubator *m_owner;
    QPointer<QQuickItem> m_parent;
};

ScreenIncubator::ScreenIncubator(QObject *parent)
    : QObject(parent)
{
}

ScreenIncubator::~ScreenIncubator()
{
    cancel();
}

bool ScreenIncubator::start(QQmlComponent *component, const QVariantMap &properties,
                            QQuickItem *parent)
{
    if (m_incubator || !component || !component->isReady())
        return false;
    QQmlEngine *engine = qmlEngine(component);
    if (!engine)
        engine = qmlEngine(this);
    if (!engine)
        return false;
    // A host that shows the kit in a window it made itself may not have handed the engine a
    // controller; without one nothing would ever be built, so the window's own steps in.
    if (!engine->incubationController() && parent && parent->window())
        engine->setIncubationController(parent->window()->incubationController());
    const QQmlIncubator::IncubationMode mode =
        engine->incubationController() ? QQmlIncubator::Asynchronous : QQmlIncubator::Synchronous;
    m_incubator = std::make_unique<Incubator>(this, parent, mode);
    m_incubator->setInitialProperties(properties);
    Q_EMIT incubatingChanged();
    component->create(*m_incubator);
    return true;
}

void ScreenIncubator::cancel()
{
    if (!m_incubator)
        return;
    std::unique_ptr<Incubator> incubator = std::move(m_incubator);
    // A finished screen that nobody took is ours to drop; clear() leaves it standing.
    QObject *finished = incubator->isReady() ? incubator->object() : nullptr;
    incubator->clear();
    if (finished)
        finished->deleteLater();
    if (!QCoreApplication::closingDown())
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
    Q_EMIT ready(screen);
}

} // namespace tarvo
