/*
 * Wraps the delivery of events in a try block, so that an exception leaving a handler becomes a
 * message box instead of ending the program. notify counts the deliveries of its thread, lets
 * HoldKeyWhileBusy take the event first, and passes the rest to QApplication. What is thrown goes
 * through DemangledTypeName and AppExceptionText to AppException, whose Reporting flag keeps a
 * second box from opening over the first.
 */
#include "VexaApplication.h"

#include "Dialogs.h"
#include "HeldKeys.h"

#include <QPointer>

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>

namespace {

// True while a report shows; an error in its own event loop is not reported
// again.
bool Reporting = false;

// The deliveries of events in progress in this thread (HeldKeys.h): other
// threads deliver their own objects' events.
thread_local int Deliveries = 0;

class Delivery
{
public:
    Delivery() { ++Deliveries; }
    ~Delivery() { --Deliveries; }
    Delivery(const Delivery &) = delete;
    Delivery &operator=(const Delivery &) = delete;
};

} // namespace

int EventHandlersRunning()
{
    return Deliveries;
}

VexaApplication::VexaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool VexaApplication::notify(QObject *receiver, QEvent *event)
{
    // Read before Delivery raises the count, so it tells how many deliveries this one runs inside:
    // 0 from the main event loop, 1 from a loop that a handler started.
    const int outside = Deliveries;
    const Delivery delivery;
    if (HoldKeyWhileBusy(receiver, event, outside))
        return true;
    // A handler may delete its receiver before it throws; the QPointer is then null and the report
    // names the application's class instead.
    QPointer<QObject> sender(receiver);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        AppException(sender.data(), QString::fromLocal8Bit(error.what()), DemangledTypeName(typeid(error)));
    } catch (...) {
        const std::type_info *type = abi::__cxa_current_exception_type();
        AppException(sender.data(), QString(), type ? DemangledTypeName(*type) : QStringLiteral("unknown"));
    }
    return false;
}

QString DemangledTypeName(const std::type_info &type)
{
    int status = 0;
    // __cxa_demangle allocates the text with malloc, so free has to release it, not delete.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? QString::fromLatin1(name.get()) : QString::fromLatin1(type.name());
}

QString AppExceptionText(const QString &message, const QString &typeName, const QObject *sender)
{
    QString text = QStringLiteral("Error:\n\r") + message + QStringLiteral("\r\n\r\nType:\n\r") + typeName +
                   QStringLiteral("\n\r\n\rSender:\r\n");
    if (sender)
        return text + sender->objectName() + QStringLiteral(" [") +
               QLatin1String(sender->metaObject()->className()) + u']';
    const QCoreApplication *application = QCoreApplication::instance();
    return text + (application ? QLatin1String(application->metaObject()->className()) : QLatin1String(""));
}

void AppException(const QObject *sender, const QString &message, const QString &typeName)
{
    const QString text = AppExceptionText(message, typeName, sender);
    if (Reporting) {
        qWarning("%s", qPrintable(text));
        return;
    }
    Reporting = true;
    try {
        myMessageBox(text, MsgBox::Ok | MsgBox::IconError);
    } catch (...) {
        qWarning("%s", qPrintable(text));
    }
    Reporting = false;
}
