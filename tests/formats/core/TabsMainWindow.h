#pragma once
// The main window's tab operations for tests, done by the document tabs
// (the tab removal and showing are recorded too); the rest records.

#include "document/DocumentTabs.h"
#include "ServicesMainWindow.h"

class TabsMainWindow : public ServicesMainWindow
{
public:
    explicit TabsMainWindow(DocumentTabs &tabs) : tabs_(tabs) {}
    int AddTab(bool wait) override { return tabs_.AddTab(wait); }
    void RemoveTab(int n) override
    {
        record("RemoveTab", n);
        tabs_.RemoveTab(n);
    }
    void ShowTab(int n) override
    {
        record("ShowTab", n);
        tabs_.ShowTab(n);
    }
    void ActivateTab(TTabSheet *sheet) override
    {
        if (sheet)
            tabs_.ActivateTab(sheet->Tag);
    }
    void SetTabCaption(int n, const QString &caption) override { tabs_.SetCaption(n, caption); }

private:
    DocumentTabs &tabs_;
};
