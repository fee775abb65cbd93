#pragma once
// One route document in the current tab, with the map page logged
// (LoggingPage) and the editing service's snapshots logged instead of taken:
// the fixture of the editing tests on the document model.
#include "DocumentRows.h"
#include "EditingServices.h"
#include "LoggingPage.h"
#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

// The main window as far as the editing reaches its menu items: components
// found by name among the children of `owner`.
class NamedItemsWindow : public ServicesMainWindow
{
public:
    QObject owner;
    QObject *Component(const QString &name) override { return owner.findChild<QObject *>(name); }
};

// Editing: the editing service the test installs (SnapshotLog or a class
// derived from it that logs more).
template <class Editing>
class PointDocumentWith : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    LoggingPage *page = nullptr;
    Editing *editing = nullptr;
    TFormMaps doc{1};

    void SetUp() override
    {
        auto standIn = std::make_unique<LoggingPage>();
        page = standIn.get();
        services.MapPage.replace(std::move(standIn));
        auto log = std::make_unique<Editing>(state, services);
        editing = log.get();
        services.Editing.replace(std::move(log));
        state.growPerTabArrays(1);
        SetKind(".itn");
        state.PageControl1.Visible = true;
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
    }

    void SetKind(const QString &ext) { state.SetDocumentEnding(doc, ext); }
    static void Options(std::initializer_list<std::pair<const char *, const char *>> values)
    {
        for (const auto &[key, value] : values)
            WriteMyProfileString("Options", key, value);
    }
    void Clear()
    {
        for (TListView *l :
             {&state.ListView1, &doc.ListView1, &doc.ListView2, &doc.ListViewNotes, &doc.ListViewSounds})
            l->Clear();
    }
    void Select(const QList<int> &rows)
    {
        for (TListView *l : {&state.ListView1, &doc.ListView1, &doc.ListView2, &doc.ListViewNotes})
            for (int i = 0; i < l->Count(); ++i)
                l->Items(i).Selected = rows.contains(i);
    }
    QList<int> Selected() const
    {
        QList<int> rows;
        for (int i = 0; i < state.ListView1.Count(); ++i)
            if (state.ListView1.Items(i).Selected)
                rows.append(i);
        return rows;
    }
    int TypeOf(int row) const
    {
        TPointLine p;
        EXPECT_TRUE(ReadPointLine(doc.ListView1.Items(row).Caption, &p));
        return p.Type;
    }
    // "name:type:icon" a row, the name and icon as the visible list shows them.
    QString Rows() const
    {
        QStringList rows;
        for (int i = 0; i < doc.ListView1.Count(); ++i)
            rows.append(QStringLiteral("%1:%2:%3")
                            .arg(state.ListView1.Items(i).Caption)
                            .arg(TypeOf(i))
                            .arg(state.ListView1.Items(i).ImageIndex));
        return rows.join(u' ');
    }
};

// The fixture of the tests that add points in bulk: POI documents save as ".vxp".
class PointDocument : public PointDocumentWith<SnapshotLog>
{
protected:
    void SetUp() override
    {
        PointDocumentWith::SetUp();
        state.DefaultExt2 = ".vxp";
    }
};
