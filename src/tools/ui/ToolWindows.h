#pragma once
// The windows of the route planning tools as the other subsystems open them
// (Services::Planning): the information text and properties of the current
// document, the map search window with its results window, and the look of
// the other open documents' routes, the split window and the touristic
// round trips.

#include "ToolsServices.h"

#include <QPointer>

class TFormMaps;
class TFormSearch;
class TFormSearchResults;

class ToolWindowsServices : public ToolsServices
{
public:
    ToolWindowsServices(FormVexaState &state, Services &services);
    ~ToolWindowsServices() override;

    void ShowFormRouteInfo() override;
    void ShowFormProperties() override;
    void ShowFormSearch() override;
    bool FormSearchShown() override;
    void EnableFormSearch(bool on) override;
    void ShowFormSearchResults(const TSearchResultsFill &fill) override;
    void CloseSearchWindows() override;
    void ShowFormOtherRoutesColor(const QString &preferencesLanguage) override;
    // The itineraries window on its page; opened from the Preferences dialog
    // it speaks the language chosen there and keeps that dialog's display
    // switch in step.
    void ShowFormTracksDisplay(int page) override;
    void ShowFormAlpinePasses() override;
    // The split window for the current route, with the job window open for
    // its distance page.
    void ShowFormSplitRoute() override;
    void ShowFormTouristicRoutes(bool roundTrip) override;

    // The open search window; nullptr while there is none.
    TFormSearch *FormSearch() const;

private:
    QWidget *MainWindow() const;

    QPointer<TFormSearch> formSearch_;
    QPointer<TFormSearchResults> formSearchResults_;
};

// Marks the document modified (the main window's flag and the tab's).
void MarkDocumentModified(FormVexaState &state, const TFormMaps &document);
