#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlIncubator>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

QT_BEGIN_NAMESPACE
class QQmlComponent;
class QQuickItem;
QT_END_NAMESPACE

namespace tarvo {

// Builds one screen at a time from its component a few objects per frame, so that creating a
// screen never holds the GUI thread for a whole frame, and hands the finished screen over with
// `ready`. The screen is built out of any window, with its initial properties set at creation
// as a synchronous creation would set them. Its layouts are arranged once more when it is
// finished, each taking its items as they are then, and never while it is half built.
class ScreenIncubator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool incubating READ isIncubating NOTIFY incubatingChanged)

public:
    explicit ScreenIncubator(QObject *parent = nullptr);
    ~ScreenIncubator() override;

    bool isIncubating() const { return bool(m_incubator); }

    // Starts building `component` a few objects per frame; false if a screen is already being
    // built or the component cannot be built.
    Q_INVOKABLE bool start(QQmlComponent *component, const QVariantMap &properties);
    // Drops the screen under way, partly built or finished but not yet handed over.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void incubatingChanged();
    // The finished screen, still owned by this object until the receiver gives it a parent
    // item or destroys it.
    void ready(QQuickItem *screen);
    void failed(const QString &errors);

private:
    class Incubator;
    void finish();
    bool drop();

    std::unique_ptr<Incubator> m_incubator;
};

} // namespace tarvo
