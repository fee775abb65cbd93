#pragma once
// One open document in tab 1 whose map page is page 1 of a FakePages, with
// empty settings and an empty data folder.

#include "FakePages.h"
#include "PageFiles.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DocumentFixture : public ::testing::Test
{
protected:
    QTemporaryDir dataFolder;
    FakePages pages;
    FormVexaState state;
    Services services;
    TFormMaps doc{1};

    void SetUp() override
    {
        ClearSettings();
        RemovableDevice = 0;
        PadDocCaption = dataFolder.path() + "/";
        state.growPerTabArrays(1);
        state.SetDocumentEnding(doc, ".itn");
        state.PageControl1.Visible = true;
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        doc.Chromium1 = FakePages::Page(1);
    }
    void TearDown() override
    {
        // Every field the document's page was asked for is one the tab page has.
        const QSet<QString> listed = ListedFields(PageSource("fields.txt"), "Vexa.html");
        for (const QString &field : pages.fieldsOf(1))
            EXPECT_TRUE(listed.contains(field)) << field.toStdString();
        PadDocCaption.clear();
    }

    static void ClearSettings() { QFile::remove(platform::Registry::DefaultFilePath()); }
    static void Set(const QString &section, const QString &key, const QString &value)
    {
        ASSERT_TRUE(WriteMyProfileString(section, key, value));
    }
    void SetExtension(const QString &ext) { state.SetDocumentEnding(doc, ext); }
    void AddPoints(int count)
    {
        for (int i = 0; i < count; ++i)
            doc.ListView1.Add().Caption = QString("%1|%1|P|0|").arg(i);
    }
};
