/*
 * Opens the route planning windows for the rest of the program. Most are built on the stack and
 * run through CurrentDialogSeam(), so they are gone when the call returns; the search window lives
 * on the heap and stays open after its call. Two QPointers track it and its results window, and
 * closing goes through the results first. Windows that work on a route take state_.CurrentFormMaps
 * and are not opened when it is null.
 */
#include "ToolWindows.h"

#include "FormAlpinePasses.h"
#include "FormOtherRoutesColor.h"
#include "FormProperties.h"
#include "FormRouteInfo.h"
#include "FormSearch.h"
#include "FormTracksDisplay.h"
#include "FormSplitRoute.h"
#include "FormTouristicRoutes.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"
#include "WindowTranslation.h"

#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

// The main flag is set in every case, the tab's flag only when Tag is a valid index into PerTab.
// With three tabs, a Tag of 3 or -1 leaves the tab flags alone.
void MarkDocumentModified(FormVexaState &state, const TFormMaps &document)
{
    state.DataGewijzigd = 1;
    if (document.Tag >= 0 && document.Tag < state.PerTab.length())
        state.PerTab[document.Tag].myDataGewijzigd = 1;
}

ToolWindowsServices::ToolWindowsServices(FormVexaState &state, Services &services) : ToolsServices(state, services)
{
    // An open map search window follows a language chosen in the Preferences.
    RegisterWindowTranslator(QStringLiteral("FormSearch"), [this] {
        if (!formSearch_)
            return;
        FormInTaal(formSearch_, false);
        formSearch_->ExtraTaal();
    });
}

ToolWindowsServices::~ToolWindowsServices()
{
    // The registered function holds this, so an empty one replaces it before the members go; a
    // later language change would otherwise call into a destroyed object.
    RegisterWindowTranslator(QStringLiteral("FormSearch"), {});
    delete formSearchResults_.data();
    delete formSearch_.data();
}

TFormSearch *ToolWindowsServices::FormSearch() const
{
    return formSearch_.data();
}

QWidget *ToolWindowsServices::MainWindow() const
{
    // A component that is not a widget gives nullptr here, and the dialogs are then built with a
    // null parent.
    return qobject_cast<QWidget *>(services_.MainWindow->Component(QStringLiteral("FormVexa")));
}

void ToolWindowsServices::ShowFormRouteInfo()
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    TFormRouteInfo window(state_, services_, *form, MainWindow());
    CurrentDialogSeam()->execModal(&window, window.objectName());
}

void ToolWindowsServices::ShowFormProperties()
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    TFormProperties window(state_, services_, *form, MainWindow());
    CurrentDialogSeam()->execModal(&window, window.objectName());
    // Runs after the modal loop, however the dialog was closed, while the window still exists.
    window.FormClose();
}

void ToolWindowsServices::ShowFormSearch()
{
    // A second call only brings the existing window forward, even when no document is current; a
    // new window needs a document.
    if (formSearch_) {
        formSearch_->show();
        formSearch_->raise();
        formSearch_->activateWindow();
        return;
    }
    if (!state_.CurrentFormMaps)
        return;
    // The finished handler clears this pointer at once instead of waiting for the deletion, so the
    // next call can build a fresh window.
    formSearch_ = new TFormSearch(state_, services_, MainWindow());
    // Closed is gone: the window frees itself once the event loop runs.
    QObject::connect(formSearch_, &QDialog::finished, formSearch_, [this] { formSearch_ = nullptr; });
    // The results window closes first.
    formSearch_->BeforeClose = [this] {
        if (formSearchResults_)
            formSearchResults_->reject();
    };
    formSearch_->show();
    formSearch_->activateWindow();
}

bool ToolWindowsServices::FormSearchShown()
{
    return !formSearch_.isNull();
}

void ToolWindowsServices::EnableFormSearch(bool on)
{
    if (formSearch_)
        formSearch_->setEnabled(on);
}

void ToolWindowsServices::ShowFormSearchResults(const TSearchResultsFill &fill)
{
    if (formSearchResults_)
        return;
    TFormSearchResults window(state_, services_, fill, MainWindow());
    // Lets BeforeClose and CloseSearchWindows reach this stack window while execModal is still
    // running, and makes a nested second call return at once.
    formSearchResults_ = &window;
    CurrentDialogSeam()->execModal(&window, window.objectName());
    formSearchResults_ = nullptr;
}

void ToolWindowsServices::CloseSearchWindows()
{
    if (formSearchResults_)
        formSearchResults_->reject();
    if (formSearch_)
        formSearch_->close();
}

void ToolWindowsServices::ShowFormOtherRoutesColor(const QString &preferencesLanguage)
{
    // Declared before the window, so it is destroyed after it and stays in place for the window's
    // whole life.
    LanguagePreview preview;
    preview.Begin(state_.BezigMetVoorkeuren == 1, preferencesLanguage);
    TFormOtherRoutesColor window(state_, services_, DialogOwner(MainWindow()));
    CurrentDialogSeam()->execModal(&window, window.objectName());
}

namespace {

// The open Preferences dialog; nullptr when there is none.
QWidget *PreferencesDialog()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"FormOptions")
            return window;
    }
    return nullptr;
}

} // namespace

void ToolWindowsServices::ShowFormTracksDisplay(int page)
{
    // Stays nullptr unless the Preferences are being edited and both their dialog and its switch
    // are found by object name.
    QCheckBox *preferencesSwitch = nullptr;
    QString preferencesLanguage;
    if (state_.BezigMetVoorkeuren == 1) {
        if (QWidget *preferences = PreferencesDialog()) {
            preferencesSwitch = preferences->findChild<QCheckBox *>(QStringLiteral("CheckBox34"));
            if (const auto *language = preferences->findChild<QComboBox *>(QStringLiteral("ComboBox1")))
                preferencesLanguage = language->currentText();
        }
    }
    LanguagePreview preview;
    preview.Begin(state_.BezigMetVoorkeuren == 1, preferencesLanguage);
    TFormTracksDisplay window(state_, services_, page, preferencesSwitch, DialogOwner(MainWindow()));
    CurrentDialogSeam()->execModal(&window, window.objectName());
}

void ToolWindowsServices::ShowFormAlpinePasses()
{
    TFormAlpinePasses window(state_, services_, false, MainWindow());
    CurrentDialogSeam()->execModal(&window, window.objectName());
}

void ToolWindowsServices::ShowFormSplitRoute()
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    const bool opened = services_.PageJobs->OpenJobWindow(true);
    {
        // The inner scope destroys the split window before the job window is closed.
        TFormSplitRoute window(state_, services_, *form, MainWindow());
        CurrentDialogSeam()->execModal(&window, window.objectName());
    }
    if (opened)
        services_.PageJobs->OpenJobWindow(false);
}

void ToolWindowsServices::ShowFormTouristicRoutes(bool roundTrip)
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    TFormTouristicRoutes window(state_, services_, *form, roundTrip, MainWindow());
    CurrentDialogSeam()->execModal(&window, window.objectName());
}
