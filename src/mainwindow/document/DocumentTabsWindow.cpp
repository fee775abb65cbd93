#include "DocumentTabsWindow.h"

#include "FormMapsWindow.h"

#include "FormVexaState.h"
#include "TTimer.h"

#include "Colours.h"
#include "ControlTag.h"
#include "PlainText.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRemoveTabDelayMs = 500;

// A document's caption as the tab strip shows it: the name as it is, its
// "&" doubled so that the strip does not take it for an access-key mark.
QString TabText(const QString &caption)
{
    return QString(caption).replace(u'&', QStringLiteral("&&"));
}

} // namespace

DocumentTabsWindow::DocumentTabsWindow(FormVexaState &state, Services &services, QTabWidget *PageControl1,
                                       QWidget *PanelLogo, TTimer *TimerRemoveTab)
    : QObject(PageControl1), TimerRemoveTab(TimerRemoveTab), state_(state), services_(services),
      PageControl1_(PageControl1), PanelLogo_(PanelLogo), tabs_(state, services, *this)
{
    if (!this->TimerRemoveTab) {
        this->TimerRemoveTab = new TTimer(this);
        this->TimerRemoveTab->setObjectName(QStringLiteral("TimerRemoveTab"));
        this->TimerRemoveTab->setInterval(kRemoveTabDelayMs);
    }
    // One shot: the handler switches it off before it removes the tab.
    connect(this->TimerRemoveTab, &QTimer::timeout, this, [this] {
        this->TimerRemoveTab->stop();
        tabs_.TimerRemoveTabTimer(this->TimerRemoveTab->Tag);
    });

    PageControl1_->setMovable(true);
    PageControl1_->setDocumentMode(true);
    connect(PageControl1_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!updating_ && index >= 0)
            tabs_.TabShown(TabNumberAt(index));
    });
    connect(PageControl1_, &QTabWidget::tabCloseRequested, this,
            [this](int index) { tabs_.SPClose1Click(TabNumberAt(index)); });
    connect(PageControl1_->tabBar(), &QTabBar::tabMoved, this, [this](int from, int to) {
        if (!updating_)
            tabs_.TabMoved(from, to);
    });
}

DocumentTabsWindow::~DocumentTabsWindow() = default;

int DocumentTabsWindow::TabNumberAt(int index) const
{
    return TagOf(PageControl1_->widget(index));
}

int DocumentTabsWindow::IndexOf(int tabNumber) const
{
    for (int i = 0; i < PageControl1_->count(); ++i) {
        if (TabNumberAt(i) == tabNumber)
            return i;
    }
    return -1;
}

TFormMapsWindow *DocumentTabsWindow::Window(int tabNumber) const
{
    const int index = IndexOf(tabNumber);
    if (index < 0)
        return nullptr;
    return PageControl1_->widget(index)->findChild<TFormMapsWindow *>(
        QStringLiteral("FormMaps_") + QString::number(tabNumber), Qt::FindDirectChildrenOnly);
}

void DocumentTabsWindow::ShowTabStrip(bool shown)
{
    PageControl1_->setVisible(shown);
    if (PanelLogo_)
        PanelLogo_->setVisible(!shown);
}

TFormMaps *DocumentTabsWindow::AddSheet(int tabNumber, const QString &caption, bool closeGlyph)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet") + QString::number(tabNumber));
    SetTag(sheet, tabNumber);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *window = new TFormMapsWindow(state_, services_, tabs_, tabNumber, sheet);
    layout->addWidget(window);

    const QScopedValueRollback<bool> quiet(updating_, true);
    PageControl1_->setTabsClosable(closeGlyph);
    if (closeGlyph) {
        // The colours of the owner-drawn tabs: active, under the mouse, others.
        // The sheet is the tab bar's alone: on the tab control it would style
        // every widget of every document too (a style-sheet polish and rule
        // cache each, and the whole tree polished again on each new tab).
        const QString sheet =
            QStringLiteral("QTabBar::tab { background: %1; } QTabBar::tab:hover { background: %2; } "
                           "QTabBar::tab:selected { background: %3; }")
                .arg(ColorToWebColor(state_.clInactiveTab), ColorToWebColor(state_.clMouseTab),
                     ColorToWebColor(state_.clActiveTab));
        if (PageControl1_->tabBar()->styleSheet() != sheet)
            PageControl1_->tabBar()->setStyleSheet(sheet);
    }
    PageControl1_->addTab(sheet, TabText(caption));
    return &window->Document();
}

void DocumentTabsWindow::RemoveSheet(int tabNumber)
{
    const int index = IndexOf(tabNumber);
    if (index < 0)
        return;
    QWidget *sheet = PageControl1_->widget(index);
    const QScopedValueRollback<bool> quiet(updating_, true);
    PageControl1_->removeTab(index);
    sheet->hide();
    sheet->deleteLater();
}

void DocumentTabsWindow::SetActiveSheet(int tabNumber)
{
    const int index = IndexOf(tabNumber);
    if (index < 0)
        return;
    const QScopedValueRollback<bool> quiet(updating_, true);
    PageControl1_->setCurrentIndex(index);
}

void DocumentTabsWindow::SetCaption(int tabNumber, const QString &caption)
{
    const int index = IndexOf(tabNumber);
    if (index >= 0)
        PageControl1_->setTabText(index, TabText(caption));
}

void DocumentTabsWindow::SetToolTip(int tabNumber, const QString &toolTip)
{
    const int index = IndexOf(tabNumber);
    if (index >= 0)
        PageControl1_->setTabToolTip(index, PlainToolTip(toolTip)); // a file's path, as it stands
}

void DocumentTabsWindow::SetTabVisible(int tabNumber, bool visible)
{
    const int index = IndexOf(tabNumber);
    if (index < 0)
        return;
    PageControl1_->setTabVisible(index, visible);
    // Tabs shown again would leave the strip scrolled as it was with fewer
    // tabs, the current one out of view: the strip brings it into view, as
    // it does when it is resized.
    if (visible) {
        QTabBar *strip = PageControl1_->tabBar();
        QResizeEvent resized(strip->size(), strip->size());
        QCoreApplication::sendEvent(strip, &resized);
    }
}

void DocumentTabsWindow::SetCloseGlyphVisible(int tabNumber, bool visible)
{
    const int index = IndexOf(tabNumber);
    if (index < 0)
        return;
    if (QWidget *glyph = PageControl1_->tabBar()->tabButton(index, QTabBar::RightSide))
        glyph->setVisible(visible);
}

void DocumentTabsWindow::FreeBrowser(int tabNumber)
{
    if (TFormMapsWindow *window = Window(tabNumber))
        window->FreeBrowser();
}

void DocumentTabsWindow::StartTimerRemoveTab(int tabNumber)
{
    TimerRemoveTab->Tag = tabNumber;
    TimerRemoveTab->start();
}

void DocumentTabsWindow::Repaint()
{
    PageControl1_->update();
}

void DocumentTabsWindow::ShowDocument(int tabNumber)
{
    if (TFormMapsWindow *window = Window(tabNumber))
        window->ShowDocument();
}
