#pragma once
// Watches the busy window ("FormBusy") while a road runs: for each busy
// window shown, the text its label showed when it was first painted (empty
// while it has not been painted); and which busy windows stand now.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>

class BusyWindowWatch final : public QObject
{
public:
    BusyWindowWatch() { qApp->installEventFilter(this); }
    ~BusyWindowWatch() override { qApp->removeEventFilter(this); }
    BusyWindowWatch(const BusyWindowWatch &) = delete;
    BusyWindowWatch &operator=(const BusyWindowWatch &) = delete;

    QStringList shown;

    // How many busy windows stand on the screen now.
    static int standing()
    {
        int count = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            count += window->objectName() == u"FormBusy" && window->isVisible();
        return count;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && widget->objectName() == u"FormBusy") {
            shown.append(QString());
            painted_ = false;
        } else if (event->type() == QEvent::Paint && !painted_ && !shown.isEmpty() &&
                   widget->objectName() == u"Label1" && widget->window()->objectName() == u"FormBusy") {
            shown.last() = static_cast<QLabel *>(widget)->text();
            painted_ = true;
        }
        return false;
    }

private:
    bool painted_ = false;
};
